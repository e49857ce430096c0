// SPDX-License-Identifier: MIT
// add-reader, edit-reader, topup, charge, income and readers: the reader and money
// windows' actions.
#include "cli/Cli.h"
#include "foundation/DayClock.h"
#include "foundation/LoginSession.h"
#include "foundation/Schema.h"
#include "foundation/SharedConnection.h"
#include "readers/CardAccount.h"
#include "readers/IncomeJournal.h"
#include "readers/ReaderRegistry.h"
#include "readers/ReaderSearch.h"

#include <QSqlQuery>

namespace {

// The add-reader and edit-reader usages are extended with the form's column list when they are
// printed.
const QString kAddReader = QStringLiteral("add-reader --operator NAME --set 读者编号=… --set 读者姓名=… [--set 列=值 …]");
const QString kEditReader = QStringLiteral("edit-reader --operator NAME --reader R --set 列=值 [--set 列=值 …]");
const QString kTopup = QStringLiteral("topup --operator NAME --reader R --amount X [--refund] [--remark TEXT]");
const QString kCharge = QStringLiteral("charge --operator NAME [--item 租金] [--amount X] [--remark TEXT]");
const QString kIncome = QStringLiteral("income [--from yyyy-mm-dd] [--to yyyy-mm-dd]");
const QString kReaders =
    QStringLiteral("readers --field 读者姓名 --value TEXT [--exact] [--from yyyy-mm-dd --to yyyy-mm-dd]");

// An amount as its box would hold it: digits and points only.
bool amountText(const QString &text)
{
    for (QChar c : text)
        if (!CardAccount::isAmountCharacter(c))
            return false;
    return true;
}

// All --set pairs are parsed and checked before the database is touched. 有效期 starts at
// ReaderRegistry's default and is read as a day; any other column goes through
// ReaderForm::setText, and a column it rejects is a usage error.
int addReader(CliContext &ctx)
{
    // The error output also lists the columns the form takes.
    const QString usage =
        kAddReader + QStringLiteral("  (列: %1, 有效期)").arg(ReaderForm::textColumns().join(QStringLiteral(", ")));
    const QString operatorName = ctx.takeOption(QStringLiteral("--operator"));
    const QStringList sets = ctx.takeAll(QStringLiteral("--set"));
    if (operatorName.isEmpty() || !ctx.args.isEmpty())
        return ctx.usage(usage);
    ReaderForm form;
    form.validUntil = ReaderRegistry::defaultValidUntil();
    for (const QString &set : sets) {
        // The split is at the first '=', so "读者姓名=a=b" gives the column 读者姓名 and the value "a=b".
        // eq <= 0 rejects both a missing '=' and an empty column name.
        const int eq = set.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return ctx.usage(usage);
        const QString column = set.left(eq);
        const QString value = set.mid(eq + 1);
        if (column.compare(QStringLiteral("有效期"), Qt::CaseInsensitive) == 0) {
            if (!readDay(value, &form.validUntil))
                return ctx.usage(usage);
        } else if (!form.setText(column, value)) {
            return ctx.usage(usage);
        }
    }
    LoginSession &session = LoginSession::current();
    try {
        // Needs the qxadddata right. Required fields are checked only after the session is
        // established, and registration charges the opening fee from the session's switches.
        const QString refusal = ctx.actAs(operatorName, &Rights::qxadddata);
        if (!refusal.isEmpty())
            return ctx.refuse(refusal);
        const QString missing = ReaderRegistry::missingRequired(form);
        if (!missing.isEmpty())
            return ctx.refuse(missing);
        const ReaderRegistry::Registration r =
            ReaderRegistry::registerReader(*ctx.db, form, session.switches.开户费, session.OperatorName);
        JsonObject o;
        o.add(QStringLiteral("ok"), true).add(QStringLiteral("读者编号"), r.number).add(QStringLiteral("py"), r.py);
        return ctx.done(o);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

// A row of 读者库 as the commands print it: the password masked.
JsonObject readerRow(const QSqlQuery &q)
{
    JsonObject row;
    for (const Schema::Column &c : Schema::findTable(QStringLiteral("读者库"))->columns) {
        if (c.name == QStringLiteral("密码"))
            row.add(c.name, QStringLiteral("***"));
        else
            row.add(c.name, jsonValue(QStringLiteral("读者库"), c.name, q.value(c.name)));
    }
    return row;
}

// Drains the query from its current position, producing one masked row per result.
QList<JsonObject> readerRows(QSqlQuery &q)
{
    QList<JsonObject> rows;
    while (q.next())
        rows << readerRow(q);
    return rows;
}

// A date-time box's text: yyyy-mm-dd hh:mm:ss, or a day (its midnight); empty is none.
bool readDateTime(const QString &text, QDateTime *at)
{
    if (text.isEmpty()) {
        *at = QDateTime();
        return true;
    }
    *at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QDate day;
    if (!at->isValid() && readDay(text, &day))
        *at = QDateTime(day, QTime(0, 0));
    return at->isValid();
}

// The editing window's "保存" for the reader numbered R: the boxes not set keep what
// the window would show.
int editReader(CliContext &ctx)
{
    const QString usage = kEditReader + QStringLiteral("  (列: %1, 有效期, 登记日期, 密码)")
                                            .arg(ReaderForm::textColumns().join(QStringLiteral(", ")));
    const QString operatorName = ctx.takeOption(QStringLiteral("--operator"));
    const QString reader = ctx.takeOption(QStringLiteral("--reader"));
    const QStringList sets = ctx.takeAll(QStringLiteral("--set"));
    if (operatorName.isEmpty() || reader.isEmpty() || !ctx.args.isEmpty())
        return ctx.usage(usage);
    QList<QPair<QString, QString>> pairs;
    for (const QString &set : sets) {
        const int eq = set.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return ctx.usage(usage);
        const QString column = set.left(eq);
        // The editing window's boxes: the registration's text boxes, the two dates and the password.
        const bool known = ReaderForm::textColumns().contains(column, Qt::CaseInsensitive) ||
                           QStringList{QStringLiteral("有效期"), QStringLiteral("登记日期"), QStringLiteral("密码")}
                               .contains(column, Qt::CaseInsensitive);
        if (!known)
            return ctx.usage(usage);
        pairs.append({column, set.mid(eq + 1)});
    }
    try {
        const QString refusal = ctx.actAs(operatorName, &Rights::qxrdxg);
        if (!refusal.isEmpty())
            return ctx.refuse(refusal);
        ReaderForm form;
        if (!ReaderRegistry::load(*ctx.db, reader, &form))
            return ctx.refuse(QStringLiteral("没有找到对应的记录!"));
        // The original number is kept because update needs it to find the row: if a --set changes
        // 读者编号, update still targets the old row, and the reprint below then looks it up by the
        // new, trimmed number.
        const QString storedNumber = form.number;
        for (const auto &[column, value] : pairs) {
            if (column.compare(QStringLiteral("有效期"), Qt::CaseInsensitive) == 0) {
                // Unlike add-reader, an empty 有效期 clears the date instead of being refused.
                if (value.isEmpty())
                    form.validUntil = QDate();
                else if (!readDay(value, &form.validUntil))
                    return ctx.usage(usage);
            } else if (column.compare(QStringLiteral("登记日期"), Qt::CaseInsensitive) == 0) {
                if (!readDateTime(value, &form.registered))
                    return ctx.usage(usage);
            } else if (column.compare(QStringLiteral("密码"), Qt::CaseInsensitive) == 0) {
                form.password = value;
            } else {
                // setText's result is not needed here, because the column name was already checked
                // against the form's columns.
                form.setText(column, value);
            }
        }
        if (!ReaderRegistry::update(*ctx.db, storedNumber, form))
            return ctx.refuse(QStringLiteral("没有找到对应的记录!"));
        QSqlQuery q = ctx.db->exec(QStringLiteral("select * from 读者库 where 读者编号=?"), {form.number.trimmed()});
        return ctx.doneRows(readerRows(q));
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

// The amount must be present and contain only amount characters. The reader is loaded before any
// money moves, and the top-up uses the number found in the stored record rather than the raw
// --reader text. --refund is passed to CardAccount::amountOf along with the text.
int topup(CliContext &ctx)
{
    const QString operatorName = ctx.takeOption(QStringLiteral("--operator"));
    const QString reader = ctx.takeOption(QStringLiteral("--reader"));
    QString amount;
    const bool amountGiven = ctx.takeOption(QStringLiteral("--amount"), &amount);
    const bool refund = ctx.takeFlag(QStringLiteral("--refund"));
    const QString remark = ctx.takeOption(QStringLiteral("--remark"));
    if (operatorName.isEmpty() || reader.isEmpty() || !amountGiven || !amountText(amount) || !ctx.args.isEmpty())
        return ctx.usage(kTopup);
    LoginSession &session = LoginSession::current();
    try {
        const QString refusal = ctx.actAs(operatorName);
        if (!refusal.isEmpty())
            return ctx.refuse(refusal);
        // The window's lookup comes first, then the amount.
        ReaderForm found;
        if (!ReaderRegistry::load(*ctx.db, reader, &found))
            return ctx.refuse(QStringLiteral("没有找到对应的记录!"));
        const CardAccount::Outcome o = CardAccount::topUp(*ctx.db, found.number, CardAccount::amountOf(amount, refund),
                                                          remark, session.OperatorName);
        if (!o.ok)
            return ctx.refuse(o.message);
        JsonObject out;
        // The new balance is printed as Money's text form.
        out.add(QStringLiteral("ok"), true).add(QStringLiteral("卡内金额"), o.balance.toString());
        return ctx.done(out);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

// --item defaults to the first charge item. --amount may be left out, which the amountText check
// allows.
int charge(CliContext &ctx)
{
    const QString operatorName = ctx.takeOption(QStringLiteral("--operator"));
    QString item;
    if (!ctx.takeOption(QStringLiteral("--item"), &item))
        item = IncomeJournal::chargeItems().first();
    const QString amount = ctx.takeOption(QStringLiteral("--amount"));
    const QString remark = ctx.takeOption(QStringLiteral("--remark"));
    if (operatorName.isEmpty() || !amountText(amount) || !ctx.args.isEmpty())
        return ctx.usage(kCharge);
    LoginSession &session = LoginSession::current();
    try {
        const QString refusal = ctx.actAs(operatorName);
        if (!refusal.isEmpty())
            return ctx.refuse(refusal);
        const Money value = Money::fromText(amount); // no check: empty or 0 journals 0
        IncomeJournal::charge(*ctx.db, item, value, remark, session.OperatorName);
        JsonObject o;
        o.add(QStringLiteral("ok"), true).add(QStringLiteral("项目"), item).add(QStringLiteral("金额"), value.toString());
        return ctx.done(o);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

// Either bound can be given alone; the other keeps its default. The sum is IncomeJournal::sumOf
// over exactly the rows listed.
int income(CliContext &ctx)
{
    // Without dates, the window's range: the first day of the month to today.
    QDate from = DayClock::firstOfMonth();
    QDate to = DayClock::today();
    const QString fromText = ctx.takeOption(QStringLiteral("--from"));
    const QString toText = ctx.takeOption(QStringLiteral("--to"));
    if ((!fromText.isEmpty() && !readDay(fromText, &from)) || (!toText.isEmpty() && !readDay(toText, &to)) ||
        !ctx.args.isEmpty())
        return ctx.usage(kIncome);
    try {
        QSqlQuery q = ctx.db->exec(IncomeJournal::rangeStatement(), IncomeJournal::rangeValues(from, to));
        QList<JsonObject> rows;
        QList<Money> amounts;
        while (q.next()) {
            rows << schemaRow(QStringLiteral("收入"), q);
            amounts << Money::fromVariant(q.value(QStringLiteral("金额")));
        }
        JsonObject o;
        o.add(QStringLiteral("ok"), true)
            .add(QStringLiteral("rows"), rows)
            .add(QStringLiteral("sum"), IncomeJournal::sumOf(amounts).toString());
        return ctx.done(o);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

int readers(CliContext &ctx)
{
    ReaderSearch::Request r;
    r.field = ctx.takeOption(QStringLiteral("--field"));
    r.value = ctx.takeOption(QStringLiteral("--value"));
    r.exact = ctx.takeFlag(QStringLiteral("--exact"));
    // takeDays fills byDate, from and to as a pair; its false result, like any leftover argument,
    // is a usage error.
    if (!ctx.takeDays(QStringLiteral("--from"), QStringLiteral("--to"), &r.byDate, &r.from, &r.to) ||
        !ctx.args.isEmpty())
        return ctx.usage(kReaders);
    // The statement is built before the try block. A refusal from build, for example about the
    // field, is returned without touching the database.
    const ReaderSearch::Statement s = ReaderSearch::build(r);
    if (!s.refusal.isEmpty())
        return ctx.refuse(s.refusal);
    try {
        QSqlQuery q = ctx.db->exec(s.sql, s.values);
        return ctx.doneRows(readerRows(q));
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

} // namespace

// Every command here is registered with NeedsDatabase::Yes, which is what the direct ctx.db uses
// in these functions depend on.
static const CliRegistration registration(QList<CliCommand>{
        {QStringLiteral("add-reader"), kAddReader, NeedsDatabase::Yes, addReader},
        {QStringLiteral("edit-reader"), kEditReader, NeedsDatabase::Yes, editReader},
        {QStringLiteral("topup"), kTopup, NeedsDatabase::Yes, topup},
        {QStringLiteral("charge"), kCharge, NeedsDatabase::Yes, charge},
        {QStringLiteral("income"), kIncome, NeedsDatabase::Yes, income},
        {QStringLiteral("readers"), kReaders, NeedsDatabase::Yes, readers},
});
