// SPDX-License-Identifier: MIT
// lend, return, renew, reservations, clear-reservations, overdue and notices: the counter's cores.
#include "circulation/LendingDesk.h"
#include "circulation/OpenLoans.h"
#include "circulation/OverdueCalls.h"
#include "circulation/OverdueNotices.h"
#include "circulation/ReceiptPrinter.h"
#include "circulation/RenewalDesk.h"
#include "circulation/Reservations.h"
#include "circulation/ReturnDesk.h"
#include "cli/Cli.h"
#include "foundation/DayClock.h"
#include "foundation/LoginSession.h"
#include "foundation/SharedConnection.h"

#include <QSqlQuery>

namespace {

// The prefixes combine only in this order: "期刊:条形码=X" finds a periodical by barcode.
const QString kLend = QStringLiteral("lend --operator NAME --reader R [--print] ITEM…  (ITEM: [期刊:]VALUE or [期刊:]条形码=VALUE)");
const QString kReturn = QStringLiteral(
    "return --operator NAME (--item 编号 | --barcode X | --reader R | --card C) [--condition 完好|破损|丢失] "
    "[--compensation AMOUNT] [--remark TEXT] [--days N] [--rent AMOUNT]");
const QString kRenew = QStringLiteral("renew --reader R --item 编号 --due yyyy-mm-dd");

// Every row of a statement, each column keyed as the schema spells it.
QList<JsonObject> rows(const SharedConnection &db, const QString &table, const BoundQuery &query)
{
    // Columns are keyed and typed by the schema of the given table, whatever the statement
    // selected.
    QSqlQuery q = db.exec(query.sql, query.values);
    return schemaRows(table, q);
}

int lend(CliContext &ctx)
{
    const QString operatorName = ctx.takeOption(QStringLiteral("--operator"));
    const QString readerNo = ctx.takeOption(QStringLiteral("--reader"));
    const bool print = ctx.takeFlag(QStringLiteral("--print"));
    // The operator, the reader and at least one item are required.
    if (operatorName.isEmpty() || readerNo.isEmpty() || ctx.args.isEmpty())
        return ctx.usage(kLend);
    // Items are whatever is left after the options, so anything still starting with "--" is an
    // unknown option.
    for (const QString &a : std::as_const(ctx.args))
        if (a.startsWith(QLatin1String("--")))
            return ctx.usage(kLend);

    LoginSession &session = LoginSession::current();
    QStringList messages;
    LendingDesk::LendResult result;
    try {
        const QString who = ctx.actAs(operatorName, &Rights::qxborrow);
        if (!who.isEmpty())
            return ctx.refuse(who);
        // The desk carries state across calls. The reader is looked up first, then each item is
        // found and admitted, and lend then lends what was admitted.
        LendingDesk desk(*ctx.db, session);
        const QString refused = desk.lookUpReader(readerNo);
        if (!refused.isEmpty())
            return ctx.refuse(refused, {refused});
        for (QString item : std::as_const(ctx.args)) {
            ItemTable table = ItemTable::Book;
            ItemKey key = ItemKey::Number;
            if (item.startsWith(QStringLiteral("期刊:"))) {
                table = ItemTable::Periodical;
                // "期刊:" is three characters, so mid(3) leaves the rest. "条形码=" below is four
                // characters: "期刊:条形码=123" becomes a periodical sought by barcode "123".
                item = item.mid(3);
            }
            if (item.startsWith(QStringLiteral("条形码="))) {
                key = ItemKey::Barcode;
                item = item.mid(4);
            }
            const LendingDesk::Found found = desk.findItems(table, key, item);
            // An item not found only adds its message, and the remaining items are still tried.
            if (found.rows.isEmpty()) {
                messages << found.message;
                continue;
            }
            const LendingDesk::Admission a = desk.admit(found.rows.first()); // several rows: the first
            // Admission messages and warnings are collected, but whether anything is lent is left
            // to lend.
            if (!a.message.isEmpty())
                messages << a.message;
            if (!a.warning.isEmpty())
                messages << a.warning;
        }
        result = desk.lend(print);
        if (!result.message.isEmpty())
            messages << result.message;
    } catch (const DatabaseError &e) {
        // The database error is added to messages, so the list shows it after what was collected
        // before it.
        messages << e.message();
        return ctx.refuse(e.message(), messages);
    }
    if (print)
        ReceiptPrinter::waitForIdle(5000); // before the process ends
    if (!result.ok)
        return ctx.refuse(messages.value(messages.size() - 1, QStringLiteral("没有可借出的物品")), messages);

    QList<JsonObject> loans;
    for (const LentLoan &l : std::as_const(result.loans)) {
        // Each lent loan gives its id, 编号, 类别, due date as yyyy-mm-dd and rent as money text.
        JsonObject o;
        o.add(QStringLiteral("id"), l.id)
            .add(QStringLiteral("编号"), l.编号)
            .add(QStringLiteral("类别"), l.类别)
            .add(QStringLiteral("应还日期"), dayText(l.应还日期))
            .add(QStringLiteral("租金"), l.租金.toString());
        loans << o;
    }
    JsonObject o;
    o.add(QStringLiteral("ok"), true).addStrings(QStringLiteral("messages"), messages).add(QStringLiteral("loans"), loans);
    return ctx.done(o);
}

int returnLoan(CliContext &ctx)
{
    const QString operatorName = ctx.takeOption(QStringLiteral("--operator"));
    QString item, barcode, readerNo, card, condition, compensation, remark, days, rent;
    ctx.takeOption(QStringLiteral("--item"), &item);
    ctx.takeOption(QStringLiteral("--barcode"), &barcode);
    ctx.takeOption(QStringLiteral("--reader"), &readerNo);
    // byCard is kept because a card, when given, replaces --reader below.
    const bool byCard = ctx.takeOption(QStringLiteral("--card"), &card);
    const bool hasCondition = ctx.takeOption(QStringLiteral("--condition"), &condition);
    const bool hasCompensation = ctx.takeOption(QStringLiteral("--compensation"), &compensation);
    const bool hasRemark = ctx.takeOption(QStringLiteral("--remark"), &remark);
    const bool hasDays = ctx.takeOption(QStringLiteral("--days"), &days);
    const bool hasRent = ctx.takeOption(QStringLiteral("--rent"), &rent);
    if (operatorName.isEmpty() || !ctx.args.isEmpty())
        return ctx.usage(kReturn);
    // Any other condition text is a usage error before the database is touched.
    if (hasCondition && !QStringList{QStringLiteral("完好"), QStringLiteral("破损"), QStringLiteral("丢失")}.contains(condition))
        return ctx.usage(kReturn);

    LoginSession &session = LoginSession::current();
    try {
        // The operator needs the right to take returns.
        const QString who = ctx.actAs(operatorName, &Rights::qxreturn);
        if (!who.isEmpty())
            return ctx.refuse(who);
        ReturnDesk desk(*ctx.db, session);
        // An empty --card value skips the lookup, and readerNo keeps whatever --reader gave.
        if (byCard && !card.isEmpty() && !desk.readerOfCard(card, &readerNo))
            return ctx.refuse(QStringLiteral("找不到该卡号的资料!"));
        // A search that cannot run is refused with its message. A search that finds nothing is
        // refused separately.
        const ReturnDesk::Found found = desk.search(item, barcode, readerNo);
        if (!found.ok)
            return ctx.refuse(found.message);
        if (found.rows.isEmpty())
            return ctx.refuse(QStringLiteral("没有找到未还的借阅记录"));
        const LoanRow loan = found.rows.first(); // the lowest id
        // The figures are taken before any override, and they give the overdue days reported
        // below.
        const ReturnFigures figures = desk.figures(loan);
        // The input starts as the window would prefill it. Each option then overrides its part.
        ReturnDesk::Input in = desk.proposal(loan);
        if (hasDays) {
            in.days = days;
            bool whole = false;
            const int n = days.trimmed().toInt(&whole);
            // A whole number of days also recomputes the rent from the loan's daily 租金. A later
            // --rent still wins: with --days 10 --rent 3 the rent is "3".
            if (whole)
                in.rent = ReturnFigures::rentFor(n, loan.租金).toString();
        }
        if (hasRent)
            in.rent = rent;
        if (hasCondition)
            in.condition = condition;
        if (hasCompensation)
            in.compensation = compensation;
        if (hasRemark)
            in.remark = remark;
        const ReturnDesk::Outcome out = desk.returnLoan(loan, in);
        // A refused return is reported with the desk's message, and nothing is printed beyond it.
        if (!out.ok)
            return ctx.refuse(out.message);

        const LibrarySwitches &s = session.switches;
        const QJsonValue null = QJsonValue::Null;
        JsonObject o;
        // 实际租期 comes from the days text as an integer, 0 when it is not one. Rent, overdue days
        // and fine are null when their switch is off. The balance is null when no reader was
        // found.
        o.add(QStringLiteral("ok"), true)
            .add(QStringLiteral("id"), loan.id)
            .add(QStringLiteral("实际租期"), in.days.trimmed().toInt())
            .add(QStringLiteral("实际租金"), s.启用租金功能 ? QJsonValue(Money::fromText(in.rent).toString()) : null)
            .add(QStringLiteral("超期天数"), s.启用超期罚金 ? QJsonValue(figures.超期天数) : null)
            .add(QStringLiteral("罚金"), s.启用超期罚金 ? QJsonValue(in.fine.toString()) : null)
            .add(QStringLiteral("卡内金额"), out.readerFound ? QJsonValue(out.balance.toString()) : null);
        return ctx.done(o);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

int renew(CliContext &ctx)
{
    const QString readerNo = ctx.takeOption(QStringLiteral("--reader"));
    const QString item = ctx.takeOption(QStringLiteral("--item"));
    QDate due;
    const bool dueRead = readDay(ctx.takeOption(QStringLiteral("--due")), &due);
    // The reader, the item and a readable due date are all required.
    if (readerNo.isNull() || item.isNull() || !dueRead || !ctx.args.isEmpty())
        return ctx.usage(kRenew);
    try {
        // The open loan is found first, then renewed by its id. The message is returned on success
        // as well as on refusal.
        const RenewalDesk::Found found = RenewalDesk::find(*ctx.db, readerNo, item);
        if (!found.ok)
            return ctx.refuse(found.message);
        QString message;
        if (!RenewalDesk::renew(*ctx.db, found.loan.id, due, &message))
            return ctx.refuse(message);
        JsonObject o;
        o.add(QStringLiteral("ok"), true)
            .add(QStringLiteral("id"), found.loan.id)
            .add(QStringLiteral("应还日期"), dayText(due))
            .add(QStringLiteral("message"), message);
        return ctx.done(o);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

int reservations(CliContext &ctx)
{
    if (!ctx.args.isEmpty())
        return ctx.usage(QStringLiteral("reservations"));
    try {
        // The statement takes no bound values. Its rows are keyed by the 图书 schema.
        return ctx.doneRows(rows(*ctx.db, QStringLiteral("图书"), {Reservations::listQuery(), {}}));
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

int clearReservations(CliContext &ctx)
{
    if (!ctx.args.isEmpty())
        return ctx.usage(QStringLiteral("clear-reservations"));
    try {
        // The number of reservations cleared is printed.
        const int n = Reservations::clearAll(*ctx.db);
        JsonObject o;
        o.add(QStringLiteral("ok"), true).add(QStringLiteral("cleared"), n);
        return ctx.done(o);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

int overdue(CliContext &ctx)
{
    if (!ctx.args.isEmpty())
        return ctx.usage(QStringLiteral("overdue"));
    try {
        // The loan's columns, then the call list's: days overdue, the fine so far under
        // 系统设置 as read now (null when fines are off) and the reader's contact.
        const OverdueTerms terms = OverdueTerms::read(*ctx.db);
        // Days are counted up to DayClock::today(), so bookctl's --today moves the whole list.
        const BoundQuery calls = OverdueCalls::query(DayClock::today(), terms, ctx.db->dialect());
        QSqlQuery q = ctx.db->exec(calls.sql, calls.values);
        const QString readers = QStringLiteral("读者库");
        QList<JsonObject> out;
        while (q.next()) {
            JsonObject row = schemaRow(QStringLiteral("借出记录"), q);
            // The fine is computed per row from the same terms the query used, and only when fines
            // are on.
            const int days = q.value(QStringLiteral("超期天数")).toInt();
            row.add(QStringLiteral("超期天数"), days)
                .add(QStringLiteral("预计罚金"),
                     terms.启用超期罚金 ? QJsonValue(terms.fineFor(days).toString()) : QJsonValue(QJsonValue::Null));
            // The contact columns are typed by the 读者库 schema, not by 借出记录.
            for (const QString &column : {QStringLiteral("联系电话"), QStringLiteral("单位部门"), QStringLiteral("班级")})
                row.add(column, jsonValue(readers, column, q.value(column)));
            out << row;
        }
        return ctx.doneRows(out);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

const QString kNotices = QStringLiteral("notices --out FILE.pdf");

int notices(CliContext &ctx)
{
    const QString file = ctx.takeOption(QStringLiteral("--out"));
    if (file.isEmpty() || !ctx.args.isEmpty())
        return ctx.usage(kNotices);
    try {
        const QDate today = DayClock::today();
        const OverdueTerms terms = OverdueTerms::read(*ctx.db);
        OverdueNotices report(terms, today);
        report.setLoans(OverdueCalls::noticeLoans(*ctx.db, today, terms));
        // Nothing overdue: nothing to print, and the file stays as it was.
        const int pages = report.readerCount() > 0 ? report.pageCount() : 0;
        // A PDF that cannot be written is refused naming the file. Otherwise the reader, item and
        // page counts are printed.
        if (pages > 0 && !report.renderToPdf(file))
            return ctx.refuse(QStringLiteral("不能写入文件: %1").arg(file));
        JsonObject o;
        o.add(QStringLiteral("ok"), true)
            .add(QStringLiteral("readers"), report.readerCount())
            .add(QStringLiteral("items"), report.itemCount())
            .add(QStringLiteral("pages"), pages);
        return ctx.done(o);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

} // namespace

// The usage text of reservations, clear-reservations and overdue is just the name, since they take
// no arguments.
static const CliRegistration registration(QList<CliCommand>{
    {QStringLiteral("lend"), kLend, NeedsDatabase::Yes, lend},
    {QStringLiteral("return"), kReturn, NeedsDatabase::Yes, returnLoan},
    {QStringLiteral("renew"), kRenew, NeedsDatabase::Yes, renew},
    {QStringLiteral("reservations"), QStringLiteral("reservations"), NeedsDatabase::Yes, reservations},
    {QStringLiteral("clear-reservations"), QStringLiteral("clear-reservations"), NeedsDatabase::Yes, clearReservations},
    {QStringLiteral("overdue"), QStringLiteral("overdue"), NeedsDatabase::Yes, overdue},
    {QStringLiteral("notices"), kNotices, NeedsDatabase::Yes, notices},
});
