// SPDX-License-Identifier: MIT
#include "web/WebAccount.h"
#include "circulation/LendingReader.h"
#include "circulation/ReturnFigures.h"
#include "foundation/AdminLog.h"
#include "foundation/DayClock.h"
#include "foundation/LoginSession.h"
#include "foundation/SharedConnection.h"
#include "foundation/SqlValues.h"
#include "session/SignIn.h"
#include "web/WebCatalogue.h"

#include <QSqlQuery>

namespace WebAccount {
namespace {

const QString kNo = QStringLiteral("否");
const QString kYes = QStringLiteral("是");

QString operatorFor(const QString &reader)
{
    return QStringLiteral("网上读者 ") + reader;
}

QString detailFor(const QString &reader, const QString &number)
{
    return QStringLiteral("读者编号:%1,编号:%2").arg(reader, number);
}

QDateTime nowToTheSecond()
{
    const QDateTime now = DayClock::now();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

} // namespace

QString signIn(const SharedConnection &db, const QString &typed, const QString &password)
{
    const QString key = typed.trimmed();
    // A blank typed key, after trimming, or an empty password is refused before any query runs.
    if (key.isEmpty() || password.isEmpty())
        return {};
    // Exactly one reader: by number, else by card number.
    QList<QSqlRecord> found;
    // Card numbers are tried only when no 读者编号 matches. If the key matches several rows in one
    // column, found holds more than one record and the sign-in is refused below, so an ambiguous
    // key never signs anyone in.
    for (const QString &column : {QStringLiteral("读者编号"), QStringLiteral("CardId")}) {
        QSqlQuery q = db.exec(QStringLiteral("select 读者编号, 状态, 密码 from 读者库 where %1=?").arg(column), {key});
        while (q.next())
            found << q.record();
        if (!found.isEmpty())
            break;
    }
    if (found.size() != 1)
        return {};
    const QSqlRecord &r = found.first();
    const QString stored = r.value(QStringLiteral("密码")).toString();
    // The stored password must be non-empty, differ from the factory password and equal password
    // exactly. A reader whose 状态 is not "正常" is refused even with the right password. Every
    // refusal returns the same empty text.
    if (r.value(QStringLiteral("状态")).toString() != QStringLiteral("正常") || stored.isEmpty()
        || stored == factoryPassword() || stored != password)
        return {};
    // The stored 读者编号 is returned, not the typed key, so a sign-in by CardId still yields the
    // reader number.
    return r.value(QStringLiteral("读者编号")).toString();
}

// Reads the first 系统设置 row. With no row, every switch keeps its default: reservations are closed
// and 预定天数 is 3.
ReserveSettings reserveSettings(const SharedConnection &db)
{
    ReserveSettings s;
    QSqlQuery q = db.exec(QStringLiteral("select * from 系统设置"));
    if (!q.next())
        return s;
    const QSqlRecord r = q.record();
    s.启用预定功能 = SqlValues::toBool(r.value(QStringLiteral("启用预定功能")));
    // A database of an older version has neither column: reservations stay closed.
    if (r.indexOf(QStringLiteral("网上预定")) >= 0)
        s.网上预定 = SqlValues::toBool(r.value(QStringLiteral("网上预定")));
    // A null 预定天数 keeps the default of 3 days rather than becoming 0.
    if (r.indexOf(QStringLiteral("预定天数")) >= 0 && !r.value(QStringLiteral("预定天数")).isNull())
        s.预定天数 = r.value(QStringLiteral("预定天数")).toInt();
    return s;
}

// An unknown reader gives an Account whose 读者编号 is empty, so found() is false, and nothing else is
// read.
Account account(const SharedConnection &db, const QString &reader)
{
    Account a;
    QSqlQuery q = db.exec(QStringLiteral("select 读者编号, 读者姓名, 类别, 卡内金额, 有效期, 登记日期 from 读者库 where 读者编号=?"),
                          {reader});
    if (!q.next())
        return a;
    a.读者编号 = q.value(0).toString();
    a.读者姓名 = q.value(1).toString();
    a.类别 = q.value(2).toString();
    a.卡内金额 = Money::fromVariant(q.value(3));
    a.有效期 = SqlValues::toDate(q.value(4));
    const QDateTime registered = SqlValues::toDateTime(q.value(5));

    // A fresh LoginSession is used here only to carry the library's switches. When 启用超期罚金 is off,
    // an empty Money is passed as the daily fine.
    LoginSession session;
    SignIn::loadSwitches(db, session);
    const Money finePerDay = session.switches.启用超期罚金 ? session.switches.超期每日罚金 : Money();
    const QDate today = DayClock::today();
    QSqlQuery loans = db.exec(QStringLiteral("select * from 借出记录 where 读者编号=? and 已还=? order by 应还日期, id"),
                              {reader, kNo});
    while (loans.next()) {
        Loan l;
        l.row = loans.record();
        // ReturnFigures gets the loan's dates, an empty Money and today. Its 超期天数 is clamped at
        // zero, so a loan not yet due shows 0 rather than a negative count.
        const ReturnFigures f = ReturnFigures::compute(SqlValues::toDate(l.row.value(QStringLiteral("借阅日期"))),
                                                       SqlValues::toDate(l.row.value(QStringLiteral("应还日期"))),
                                                       Money(), finePerDay, today);
        l.超期天数 = qMax(0, f.超期天数);
        l.罚金 = f.罚金;
        a.loans << l;
    }
    // Reader numbers are reused: only loans lent since this reader registered are his.
    const QDate since = registered.isValid() ? registered.date() : QDate(1900, 1, 1);
    // The newest returns come first, with id breaking ties between loans returned on the same day.
    QSqlQuery history = db.exec(QStringLiteral("select * from 借出记录 where 读者编号=? and 已还=? and 借阅日期>=? "
                                               "order by 归还日期 desc, id desc limit 50"),
                                {reader, kYes, since});
    while (history.next())
        a.history << history.record();
    // A book counts as reserved by this reader while its 预定到期时间 is null or not yet past. Lapsed
    // reservations are not cleared here, only left out.
    QSqlQuery reserved = db.exec(QStringLiteral("select 编号, 名称, 预定到期时间 from 图书 where 预定状况=? "
                                                "and (预定到期时间 is null or 预定到期时间>=?) order by 编号"),
                                 {reader, nowToTheSecond()});
    while (reserved.next())
        a.reservations << Reservation{reserved.value(0).toString(), reserved.value(1).toString(),
                                      SqlValues::toDateTime(reserved.value(2))};
    return a;
}

QString reserve(const SharedConnection &db, const QString &reader, const QString &kind, const QString &number)
{
    // Only 图书 rows carry reservations, so any other kind is refused before any database work.
    if (kind != WebCatalogue::books())
        return QStringLiteral("只有图书可以预定.");
    const ReserveSettings settings = reserveSettings(db);
    // Both 启用预定功能 and 网上预定 must be on.
    if (!settings.open())
        return QStringLiteral("网上预定没有开放.");
    const QDateTime now = nowToTheSecond();
    // Every early return below leaves tx uncommitted; only the last path calls commit().
    Transaction tx(db);
    // The counter's own checks of the reader: 状态, 有效期 and a category to lend under.
    LoginSession session;
    SignIn::loadSwitches(db, session);
    const LendingReaderLookup::Result who = LendingReaderLookup::find(db, session, reader);
    if (!who.ok)
        return who.message;
    // If the lookup settled on a row with another 读者编号, the refusal is the sign-in one, which
    // tells nothing about that row.
    if (who.reader.读者编号 != reader)
        return WebAccount::signInRefusal();

    // The visibleBooks() condition makes a hidden book answer as not found.
    QSqlQuery b = db.exec(QStringLiteral("select 数量, 状态, 预定状况, 预定到期时间 from 图书 where 编号=? and ")
                              + WebCatalogue::visibleBooks(),
                          {number});
    if (!b.next())
        return QStringLiteral("没有找到该图书.");
    const QString holder = b.value(2).isNull() ? QString() : b.value(2).toString();
    const QDateTime until = SqlValues::toDateTime(b.value(3));
    // A holder counts only while the reservation has no end time or its end is not yet past, so a
    // lapsed reservation lets another reader reserve.
    const bool reserved = !holder.isEmpty() && (!until.isValid() || until >= now);
    // The order of refusals is: 不外借 first, then a live reservation, then copies on the shelf. A
    // book with 数量 above 0 is borrowed at the library, not reserved.
    if (b.value(1).toString() == QStringLiteral("不外借"))
        return QStringLiteral("该资料不外借,请与图书馆管理员联系!");
    if (reserved)
        return holder == reader ? QStringLiteral("您已经预定了该图书.") : QStringLiteral("该图书已经被其他读者预定了.");
    if (b.value(0).toInt() > 0)
        return QStringLiteral("该图书还有在架的,请直接到图书馆借阅.");
    const QVariantList loanKey{reader, number, WebCatalogue::books(), kNo};
    // A reader with an open loan of this very book cannot reserve it.
    if (db.scalar(QStringLiteral("select count(*) from 借出记录 where 读者编号=? and 编号=? and 类别=? and 已还=?"), loanKey).toInt() > 0)
        return QStringLiteral("您已经借了该图书.");
    // Live reservations count against the reader's 借阅数量限制. For example, with a limit of 5 and 5
    // held, the sixth reservation is refused.
    const int held = db.scalar(QStringLiteral("select count(*) from 图书 where 预定状况=? and (预定到期时间 is null or 预定到期时间>=?)"),
                               {reader, now}).toInt();
    if (held >= who.reader.借阅数量限制)
        return QStringLiteral("您的预定数量已经达到借阅数量限制(%1).").arg(who.reader.借阅数量限制);

    // The reservation runs from the later of now and the first copy's due day.
    const QDate due = SqlValues::toDate(db.scalar(QStringLiteral("select min(应还日期) from 借出记录 where 编号=? and 类别=? and 已还=?"),
                                                  {number, WebCatalogue::books(), kNo}));
    // Suppose the earliest open loan is due three days from now. The reservation then starts on
    // that day at the current time of day and ends 预定天数 later. A due day that is already past, or
    // no open loan at all, starts it now.
    QDateTime start = now;
    if (due.isValid() && QDateTime(due, now.time()) > now)
        start = QDateTime(due, now.time());
    const QDateTime end = start.addDays(settings.预定天数);
    // Another reader may have got there since the book was read: the update only takes a
    // book that is still out and free (PostgreSQL re-reads the row under its lock,
    // SQLite's writer lock was taken at begin).
    const int n = db.exec(QStringLiteral("update 图书 set 预定状况=?, 预定到期时间=? where 编号=? and 数量<=0 "
                                         "and (预定状况 is null or 预定状况='' or 预定到期时间<?)"),
                          {reader, end, number, now})
                      .numRowsAffected();
    // n is not 1 when a copy came back to the shelf or another live reservation took the book.
    // Both cases read as taken by another reader.
    if (n != 1)
        return QStringLiteral("该图书已经被其他读者预定了.");
    // The log row is written inside the same transaction as the update, before commit.
    AdminLog(db, QStringLiteral("网上预定"), detailFor(reader, number), operatorFor(reader));
    tx.commit();
    return {};
}

QString cancel(const SharedConnection &db, const QString &reader, const QString &kind, const QString &number)
{
    // Any kind but 图书 answers as if the reservation did not exist.
    if (kind != WebCatalogue::books())
        return QStringLiteral("没有找到您的这个预定.");
    Transaction tx(db);
    // Matching 预定状况 against the reader means only his own reservation is cleared. A lapsed one can
    // still be cancelled, since 预定到期时间 is not checked.
    const int n = db.exec(QStringLiteral("update 图书 set 预定状况=null, 预定到期时间=null where 编号=? and 预定状况=?"),
                          {number, reader})
                      .numRowsAffected();
    if (n != 1)
        return QStringLiteral("没有找到您的这个预定.");
    AdminLog(db, QStringLiteral("取消预定"), detailFor(reader, number), operatorFor(reader));
    tx.commit();
    return {};
}

QString changePassword(const SharedConnection &db, const QString &reader, const QString &oldPassword,
                       const QString &newPassword, const QString &confirmation)
{
    // The new password is checked before the database is touched: it must match the confirmation,
    // have at least 6 characters (QString size counts UTF-16 units) and differ from the factory
    // password.
    if (newPassword != confirmation)
        return QStringLiteral("两次输入的新密码不一致.");
    if (newPassword.size() < 6)
        return QStringLiteral("新密码至少要6个字符.");
    if (newPassword == factoryPassword())
        return QStringLiteral("新密码不能是8316.");
    Transaction tx(db);
    const QVariant stored = db.scalar(QStringLiteral("select 密码 from 读者库 where 读者编号=?"), {reader});
    // An empty old password is always refused. A missing reader gives a null stored value, whose
    // text is empty, and is refused the same way.
    if (oldPassword.isEmpty() || stored.toString() != oldPassword)
        return QStringLiteral("旧密码不正确.");
    db.exec(QStringLiteral("update 读者库 set 密码=? where 读者编号=?"), {newPassword, reader});
    // The log detail names only the reader, never a password.
    AdminLog(db, QStringLiteral("网上改密码"), QStringLiteral("读者编号:") + reader, operatorFor(reader));
    tx.commit();
    return {};
}

} // namespace WebAccount
