// SPDX-License-Identifier: MIT
#include "circulation/LendingReader.h"
#include "foundation/DayClock.h"
#include "foundation/LoginSession.h"
#include "foundation/SharedConnection.h"
#include "foundation/SqlValues.h"

#include <QSqlRecord>

namespace LendingReaderLookup {

Result find(const SharedConnection &db, const LoginSession &session, const QString &typed)
{
    const QString v = typed.trimmed();
    Result r;
    // A reader whose number is the text typed comes before one whose card number is.
    // The category comes along in the same statement (one round trip to a server).
    const std::optional<QSqlRecord> row = db.firstRow(
        QStringLiteral("select r.读者编号, r.读者姓名, r.性别, r.类别, r.状态, r.未还数量, r.累计借阅次数, r.卡内金额, "
                       "r.有效期, k.类别名, k.借阅数量限制, k.借阅天数, k.租金 "
                       "from 读者库 r left join 读者类别 k on k.类别名=r.类别 where r.读者编号=? or r.CardId=? "
                       "order by case when r.读者编号=? then 0 else 1 end, r.读者编号"),
        {v, v, v});
    if (!row) {
        r.message = QStringLiteral("没有该编号/卡号的读者资料,请检查输入的是否正确!");
        return r;
    }
    const QSqlRecord &q = *row;
    LendingReader p;
    p.读者编号 = q.value(QStringLiteral("读者编号")).toString();
    p.读者姓名 = q.value(QStringLiteral("读者姓名")).toString();
    p.性别 = q.value(QStringLiteral("性别")).toString();
    p.类别 = q.value(QStringLiteral("类别")).toString();
    p.状态 = q.value(QStringLiteral("状态")).toString();
    p.未还数量 = q.value(QStringLiteral("未还数量")).toInt();
    p.累计借阅次数 = q.value(QStringLiteral("累计借阅次数")).toInt();
    p.卡内金额 = Money::fromVariant(q.value(QStringLiteral("卡内金额")));
    p.有效期 = SqlValues::toDate(q.value(QStringLiteral("有效期")));

    if (p.状态 != QStringLiteral("正常")) {
        r.message = QStringLiteral("该用户状态是\"%1\",所以不能使用,只有状态为\"正常\"的用户才可用!").arg(p.状态);
        return r;
    }
    // A card without an expiry date does not expire; one expiring today still lends.
    if (session.switches.启用读者有效期 && p.有效期.isValid() && p.有效期 < DayClock::today()) {
        r.message = QStringLiteral("该读者有效期是: %1 ,已经超期,不能借阅.")
                        .arg(p.有效期.toString(QStringLiteral("yyyy-MM-dd")));
        return r;
    }
    if (q.isNull(QStringLiteral("类别名"))) {
        r.message = QStringLiteral("读者类别中没有该读者类别,请先去读者类别中设置好对应的类别及其参数");
        return r;
    }
    const QVariant limit = q.value(QStringLiteral("借阅数量限制"));
    const QVariant days = q.value(QStringLiteral("借阅天数"));
    // Without a loan period no due date can be worked out.
    if (days.isNull() || limit.isNull()) {
        r.message = QStringLiteral("读者类别\"%1\"的借阅天数或借阅数量限制没有设置,"
                                   "请先去读者类别中设置好对应的类别及其参数")
                        .arg(p.类别);
        return r;
    }
    p.借阅数量限制 = limit.toInt();
    p.借阅天数 = days.toInt();
    p.租金 = Money::fromVariant(q.value(QStringLiteral("租金")));
    r.ok = true;
    r.reader = p;
    return r;
}

} // namespace LendingReaderLookup
