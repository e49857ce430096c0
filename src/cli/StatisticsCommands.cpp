// SPDX-License-Identifier: MIT
// loans, ranking, counts and per-class: the loan-record query, the rankings, the
// stock-taking counts and the totals per class.
#include "cli/Cli.h"
#include "foundation/DayClock.h"
#include "foundation/Schema.h"
#include "foundation/SharedConnection.h"
#include "statistics/ClassTotals.h"
#include "statistics/LoanRecordQuery.h"
#include "statistics/Rankings.h"
#include "statistics/StockTaking.h"

#include <QSqlRecord>

namespace {

// The usage texts are shown by ctx.usage when a command's arguments do not fit, and the
// registration at the end lists the same texts beside each command.
const QString kLoansUsage = QStringLiteral(
    "loans [--item 编号] [--title T] [--barcode B] [--reader R] [--name N] [--lent-from D --lent-to D] "
    "[--returned-from D --returned-to D] [--returned 是|否]");
const QString kRankingUsage = QStringLiteral("ranking books|periodicals|readers");
const QString kCountsUsage = QStringLiteral("counts [--from D --to D]");
const QString kPerClassUsage = QStringLiteral("per-class 图书|期刊");

// Builds one JSON object from the row q stands on. Columns come in the record's own order. Each
// field name is given Schema::spelling for the table, and jsonValue is called with that spelling,
// so the key and the value's conversion both follow the table's spelling.
JsonObject rowObject(const QString &table, const QSqlQuery &q)
{
    JsonObject row;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString column = Schema::spelling(table, record.fieldName(i));
        row.add(column, jsonValue(table, column, q.value(i)));
    }
    return row;
}

// Takes every recognised option into LoanConditions, builds one statement from them, then runs it
// twice: once for the rows and once for the sums.
int loans(CliContext &ctx)
{
    LoanConditions c;
    c.item = ctx.takeOption(QStringLiteral("--item"));
    c.title = ctx.takeOption(QStringLiteral("--title"));
    c.barcode = ctx.takeOption(QStringLiteral("--barcode"));
    c.reader = ctx.takeOption(QStringLiteral("--reader"));
    c.name = ctx.takeOption(QStringLiteral("--name"));
    // "--returned" is found by position before it is taken. A trailing "--returned" with no value
    // then gives the usage text: with args ["--returned"], returnedAt is 0 and 0 + 1 >= 1.
    // returnedFlag records that a value was given at all.
    const int returnedAt = int(ctx.args.indexOf(QStringLiteral("--returned")));
    if (returnedAt >= 0) {
        if (returnedAt + 1 >= ctx.args.size())
            return ctx.usage(kLoansUsage);
        c.returnedFlag = true;
        c.returned = ctx.takeOption(QStringLiteral("--returned"));
    }
    // The check for leftover arguments comes last, after both date pairs have been taken. Any
    // argument still present then is not an option of this command.
    if (!ctx.takeDays(QStringLiteral("--lent-from"), QStringLiteral("--lent-to"), &c.lentRange, &c.lentFrom, &c.lentTo)
        || !ctx.takeDays(QStringLiteral("--returned-from"), QStringLiteral("--returned-to"), &c.returnedRange,
                         &c.returnedFrom, &c.returnedTo)
        || !ctx.args.isEmpty())
        return ctx.usage(kLoansUsage);

    // build can turn the conditions down (ok false); its message is then refused and nothing is
    // run.
    const LoanStatement statement = LoanRecords::build(c);
    if (!statement.ok)
        return ctx.refuse(statement.message);
    try {
        QList<JsonObject> rows;
        // "count" in the output is s.count from the sums query, not the number of rows listed. A
        // DatabaseError from either query ends the whole command with a refusal.
        QSqlQuery q = LoanRecords::open(*ctx.db, statement);
        while (q.next())
            rows << rowObject(QStringLiteral("借出记录"), q);
        const LoanSums s = LoanRecords::sums(*ctx.db, statement);
        JsonObject sums;
        // The money sums go out as their toString text, not as JSON numbers.
        sums.add(QStringLiteral("价格"), s.价格.toString())
            .add(QStringLiteral("租金"), s.租金.toString())
            .add(QStringLiteral("赔偿金额"), s.赔偿金额.toString())
            .add(QStringLiteral("实际租金"), s.实际租金.toString())
            .add(QStringLiteral("罚金"), s.罚金.toString());
        JsonObject o;
        o.add(QStringLiteral("ok"), true)
            .add(QStringLiteral("count"), s.count)
            .add(QStringLiteral("rows"), rows)
            .add(QStringLiteral("sums"), sums);
        return ctx.done(o);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

int ranking(CliContext &ctx)
{
    // The map is built on the first call only. Its keys are the only arguments accepted, and
    // exactly one must be given.
    static const QHash<QString, Rankings::Kind> kinds{{QStringLiteral("books"), Rankings::Kind::Books},
                                                      {QStringLiteral("periodicals"), Rankings::Kind::Periodicals},
                                                      {QStringLiteral("readers"), Rankings::Kind::Readers}};
    if (ctx.args.size() != 1 || !kinds.contains(ctx.args[0]))
        return ctx.usage(kRankingUsage);
    const Rankings::Kind kind = kinds.value(ctx.args[0]);
    // The source names the label and value fields, so each kind's rows carry different keys.
    const Rankings::Source &source = Rankings::source(kind);
    try {
        QList<JsonObject> rows;
        for (const Rankings::Row &r : Rankings::rows(*ctx.db, kind)) {
            JsonObject row;
            row.add(source.labelField, r.label).add(source.valueField, r.value);
            rows << row;
        }
        return ctx.doneRows(rows);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

int counts(CliContext &ctx)
{
    // Without dates, the window's first period: the first day of the month to today.
    QDate from = DayClock::firstOfMonth(), to = DayClock::today();
    bool given = false;
    if (!ctx.takeDays(QStringLiteral("--from"), QStringLiteral("--to"), &given, &from, &to) || !ctx.args.isEmpty())
        return ctx.usage(kCountsUsage);
    try {
        JsonObject o;
        o.add(QStringLiteral("ok"), true);
        // The whole-database totals come first, then the counts for from..to. Each one becomes a
        // key of the same flat object as "ok".
        const QList<StockTaking::Count> all =
            StockTaking::totals(*ctx.db) + StockTaking::periodCounts(*ctx.db, from, to);
        for (const StockTaking::Count &c : all) {
            // For example, a caption "X:" becomes the key "X".
            const QString key = c.caption.chopped(1); // without its colon
            // Money amounts are written as text; other counts are written as numbers.
            if (c.isMoney)
                o.add(key, c.amount.toString());
            else
                o.add(key, c.number);
        }
        return ctx.done(o);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

int perClass(CliContext &ctx)
{
    if (ctx.args.size() != 1)
        return ctx.usage(kPerClassUsage);
    QString message;
    // checkTable returns an empty name when the argument is not accepted, and in that case fills
    // message.
    const QString table = ClassTotals::checkTable(ctx.args[0], &message);
    if (table.isEmpty())
        return ctx.refuse(message);
    try {
        QList<JsonObject> rows;
        for (const ClassTotals::Row &r : ClassTotals::rows(*ctx.db, table)) {
            JsonObject row;
            // A class that is null is written as JSON null rather than an empty string, so rows
            // without a class stay distinct.
            row.add(QStringLiteral("分类"), r.分类.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(r.分类))
                .add(QStringLiteral("数量"), r.数量)
                .add(QStringLiteral("金额"), r.金额.toString());
            rows << row;
        }
        JsonObject o;
        // The checked table name is echoed back with its rows.
        o.add(QStringLiteral("ok"), true).add(QStringLiteral("table"), table).add(QStringLiteral("rows"), rows);
        return ctx.done(o);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

} // namespace

// Registered at static initialisation: the four commands, each with its usage text, each needing
// an open database.
static const CliRegistration registration(QList<CliCommand>{
    {QStringLiteral("loans"), kLoansUsage, NeedsDatabase::Yes, loans},
    {QStringLiteral("ranking"), kRankingUsage, NeedsDatabase::Yes, ranking},
    {QStringLiteral("counts"), kCountsUsage, NeedsDatabase::Yes, counts},
    {QStringLiteral("per-class"), kPerClassUsage, NeedsDatabase::Yes, perClass},
});
