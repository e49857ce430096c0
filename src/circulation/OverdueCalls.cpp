// SPDX-License-Identifier: MIT
#include "circulation/OverdueCalls.h"

#include "foundation/SharedConnection.h"
#include "foundation/SqlDialect.h"
#include "foundation/SqlValues.h"

#include <QSqlQuery>

// Builds the overdue loan list as SQL with bound values and turns its rows into OverdueLoan
// records for notices. OverdueTerms::read supplies the fine rule that query() needs. query() gives
// the full list, and noticeLoans() runs it as a subquery narrowed to loans a day or more overdue.
// loanFromTexts() makes the same record from grid texts instead of a query row, so its indexes
// must follow loanFields().
OverdueTerms OverdueTerms::read(const SharedConnection &db)
{
    OverdueTerms t;
    QSqlQuery q = db.exec(QStringLiteral("select * from 系统设置"));
    // With no settings row the default terms are returned: fines off and empty library details.
    if (!q.next())
        return t;
    t.启用超期罚金 = SqlValues::toBool(q.value(QStringLiteral("启用超期罚金")));
    t.超期每日罚金 = Money::fromVariant(q.value(QStringLiteral("超期每日罚金")));
    t.图书馆名 = q.value(QStringLiteral("图书馆名")).toString();
    t.地址 = q.value(QStringLiteral("地址")).toString();
    t.电话 = q.value(QStringLiteral("电话")).toString();
    return t;
}

namespace OverdueCalls {
namespace {

// Whole days from 应还日期 to the bound day: the one date difference of this statement,
// spelt as each engine subtracts dates (SQLite keeps dates as yyyy-MM-dd text).
QString daysOverdue(const SqlDialect &dialect)
{
    // Both forms take one placeholder for the bound day, so a loan due three days before it gives
    // 3 and one due that day gives 0.
    return dialect.isServer() ? QStringLiteral("(cast(? as date) - 借出记录.应还日期)")
                              : QStringLiteral("cast(julianday(?) - julianday(借出记录.应还日期) as integer)");
}

} // namespace

BoundQuery query(const QDate &today, const OverdueTerms &terms, const SqlDialect &dialect)
{
    const QString days = daysOverdue(dialect);
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    QVariantList values{day};
    QString fine = QStringLiteral("cast(null as numeric)");
    if (terms.启用超期罚金) {
        // days appears twice here, so the fine needs two more day values and then the rate. With a
        // loan 3 days overdue and a rate of 0.50 this gives 1.50, and a loan due today gives 0.
        fine = QStringLiteral("case when %1 > 0 then %1 * cast(? as numeric) else 0 end").arg(days);
        values << day << day << terms.超期每日罚金.toSql();
    }
    // These two fill the where clause: due on or before today, and not returned. With fines off
    // the whole list is day, today, 否.
    values << today << QStringLiteral("否");
    return {QStringLiteral("select 借出记录.*, %1 as 超期天数, %2 as 预计罚金, "
                           "读者库.联系电话, 读者库.单位部门, 读者库.班级 "
                           "from 借出记录 left join 读者库 on 读者库.读者编号 = 借出记录.读者编号 "
                           "where 借出记录.应还日期 <= ? and 借出记录.已还 = ? order by 借出记录.id")
                .arg(days, fine),
            values};
}

QStringList loanFields()
{
    return {QStringLiteral("读者编号"), QStringLiteral("读者姓名"), QStringLiteral("单位部门"), QStringLiteral("班级"),
            QStringLiteral("编号"),     QStringLiteral("名称"),     QStringLiteral("借阅日期"), QStringLiteral("应还日期"),
            QStringLiteral("超期天数")};
}

OverdueLoan loanFromTexts(const QStringList &texts)
{
    // A missing text gives an empty string, which makes an invalid date, and 超期天数 falls to 0.
    const auto at = [&texts](int i) { return texts.value(i); };
    const auto date = [&](int i) { return QDate::fromString(at(i), QStringLiteral("yyyy-MM-dd")); };
    OverdueLoan l;
    l.读者编号 = at(0);
    l.读者姓名 = at(1);
    l.单位部门 = at(2);
    l.班级 = at(3);
    l.编号 = at(4);
    l.名称 = at(5);
    l.借阅日期 = date(6);
    l.应还日期 = date(7);
    l.超期天数 = at(8).toInt();
    return l;
}

QList<OverdueLoan> noticeLoans(const SharedConnection &db, const QDate &today, const OverdueTerms &terms)
{
    const BoundQuery calls = query(today, terms, db.dialect());
    // Wrapping query() drops loans due today (超期天数 0) and sorts by reader, so each reader's loans
    // come together.
    QSqlQuery q = db.exec(QStringLiteral("select * from (%1) as g where 超期天数 >= 1 order by 读者编号, id").arg(calls.sql),
                          calls.values);
    QList<OverdueLoan> loans;
    while (q.next()) {
        const auto text = [&q](const char *field) { return q.value(QString::fromUtf8(field)).toString(); };
        OverdueLoan l;
        l.读者编号 = text("读者编号");
        l.读者姓名 = text("读者姓名");
        l.单位部门 = text("单位部门");
        l.班级 = text("班级");
        l.编号 = text("编号");
        l.名称 = text("名称");
        l.借阅日期 = SqlValues::toDate(q.value(QStringLiteral("借阅日期")));
        l.应还日期 = SqlValues::toDate(q.value(QStringLiteral("应还日期")));
        l.超期天数 = q.value(QStringLiteral("超期天数")).toInt();
        loans << l;
    }
    return loans;
}

} // namespace OverdueCalls
