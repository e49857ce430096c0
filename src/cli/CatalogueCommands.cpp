// SPDX-License-Identifier: MIT
// add-book, edit-book, books, add-periodical, periodicals and per-operator: the
// catalogue cores behind the registration, editing and management windows.
#include "catalogue/BookEditing.h"
#include "catalogue/BookEntry.h"
#include "catalogue/BookRegistration.h"
#include "catalogue/CallNumber.h"
#include "catalogue/CatalogueSearch.h"
#include "catalogue/PeriodicalRegistration.h"
#include "catalogue/RegistrationList.h"
#include "catalogue/RowEdit.h"
#include "catalogue/RowSet.h"
#include "cli/Cli.h"
#include "foundation/DayClock.h"
#include "foundation/LoginSession.h"
#include "foundation/Money.h"
#include "foundation/SharedConnection.h"

#include <QDate>

namespace {

const QString kAddBook = QStringLiteral(
    "add-book --operator NAME --set 编号=… --set 名称=… [--set COLUMN=VALUE …] [--call-number] [--copies K [--sep .]]");
const QString kEditBook = QStringLiteral("edit-book --operator NAME --item 编号 --set COLUMN=VALUE [--set COLUMN=VALUE …]");
const QString kBooks = QStringLiteral(
    "books --field F --value V [--exact] [--from yyyy-mm-dd --to yyyy-mm-dd] | books --where \"F>=V\" [--where …] "
    "[--order F] [--desc]");
const QString kAddPeriodical = QStringLiteral("add-periodical --operator NAME --set 编号=… [--set COLUMN=VALUE …]");
const QString kPeriodicals = QStringLiteral("periodicals --field F --value V [--exact]");
const QString kPerOperator = QStringLiteral("per-operator --from yyyy-mm-dd --to yyyy-mm-dd");

// Acts for the operator a registration names, who needs the right to add data; empty
// message when found and allowed.
QString loadOperator(const CliContext &ctx, const QString &name)
{
    // Acting as the operator is checked only after the name is known to be non-empty. The right is
    // passed as a member pointer, so actAs also refuses an operator who lacks the right to add
    // data.
    if (name.isEmpty())
        return QStringLiteral("请用 --operator 指定管理员.");
    return ctx.actAs(name, &Rights::qxadddata);
}

// --set COLUMN=VALUE pairs; false when one lacks its "=".
bool splitSets(const QStringList &sets, QList<QPair<QString, QString>> *out)
{
    for (const QString &s : sets) {
        // Only the first "=" splits, so "备注=a=b" gives the value "a=b". The column is trimmed but
        // the value is kept as typed, so "名称 = A" gives "名称" and " A".
        const int eq = s.indexOf(QLatin1Char('='));
        // This rejects a missing "=" (-1) and also an empty column name such as "=x" (0).
        if (eq <= 0)
            return false;
        out->append({s.left(eq).trimmed(), s.mid(eq + 1)});
    }
    return true;
}

// Each row becomes one object keyed by the RowSet's column names in their order. jsonValue picks
// the JSON form from the table and column, not from the value alone.
QList<JsonObject> rowsJson(const RowSet &rows)
{
    QList<JsonObject> list;
    for (int r = 0; r < rows.rowCount(); ++r) {
        JsonObject o;
        for (int c = 0; c < rows.columns().size(); ++c)
            o.add(rows.columns()[c], jsonValue(rows.table(), rows.columns()[c], rows.rows()[r][c]));
        list << o;
    }
    return list;
}

// A failed build is refused with its own message, or with a prompt to fill in the conditions when
// it gives none. A database error while fetching is refused the same way.
int printRows(CliContext &ctx, const QString &table, const SearchBuild &build)
{
    if (!build.ok)
        return ctx.refuse(build.message.isEmpty() ? QStringLiteral("请填写好查询条件!") : build.message);
    try {
        return ctx.doneRows(rowsJson(RowSet::fetch(*ctx.db, table, build.statement)));
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

// The options are taken out of ctx.args one by one, so anything left afterwards is unknown and
// ends in the usage text.
int addBook(CliContext &ctx)
{
    const QString operatorName = ctx.takeOption(QStringLiteral("--operator"));
    QList<QPair<QString, QString>> sets;
    if (!splitSets(ctx.takeAll(QStringLiteral("--set")), &sets))
        return ctx.usage(kAddBook);
    const bool callNumber = ctx.takeFlag(QStringLiteral("--call-number"));
    QString copiesText, sep;
    const bool several = ctx.takeOption(QStringLiteral("--copies"), &copiesText);
    const bool hasSep = ctx.takeOption(QStringLiteral("--sep"), &sep);
    // --sep only makes sense beside --copies, since the separator joins the numbers of several
    // copies.
    if (!ctx.args.isEmpty() || (hasSep && !several))
        return ctx.usage(kAddBook);

    const LoginSession &session = LoginSession::current();
    try {
        const QString who = loadOperator(ctx, operatorName);
        if (!who.isEmpty())
            return ctx.refuse(who);

        // The entry starts from the registration window's defaults. Each --set names a box, which
        // boxColumn maps to a column; an unknown box is refused.
        BookEntry entry = BookEntry::defaults();
        for (const auto &[name, value] : sets) {
            const QString column = BookEntry::boxColumn(name);
            // py is refused here because it is always derived from 名称 below.
            if (column.isEmpty() || column == QLatin1String("py"))
                return ctx.refuse(QStringLiteral("登记窗口没有这个字段: ") + name);
            entry.setValue(column, value);
        }
        // This runs after all the --set pairs, so py follows the final 名称 whatever order the pairs
        // came in.
        entry.setValue(QStringLiteral("py"), BookRegistration::pinyin(entry.value(QStringLiteral("名称"))));
        int copies = 0;
        // When several copies are asked for, check also reads copiesText into copies. Its message
        // refuses the whole command before anything is saved.
        const QString problem = BookRegistration::check(entry, several, copiesText, &copies);
        if (!problem.isEmpty())
            return ctx.refuse(problem);
        // A call number is proposed only for a single copy, from the entry's 分类号. An invalid
        // proposal leaves 索书号 and zch as set or defaulted.
        if (callNumber && !several) {
            const CallNumber proposal = CallNumber::propose(*ctx.db, entry.value(QStringLiteral("分类号")));
            if (proposal.isValid()) {
                entry.setValue(QStringLiteral("索书号"), proposal.callNumber);
                entry.setValue(QStringLiteral("zch"), QString::number(proposal.zch));
            }
        }
        const BookRegistration registration(*ctx.db, session.OperatorName);
        // Each result is either stored, reported under "books", or refused, with its message
        // collected. Stored copies stay stored even when others are refused.
        const QList<BookInsertResult> results =
            registration.save(entry, copies, BookRegistration::separator(sep));
        QList<JsonObject> stored;
        QStringList refusals;
        for (const BookInsertResult &r : results) {
            if (!r.stored) {
                refusals << r.message;
                continue;
            }
            JsonObject b;
            b.add(QStringLiteral("编号"), r.number)
                .add(QStringLiteral("索书号"), r.callNumber)
                .add(QStringLiteral("zch"), r.zch.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(r.zch.toLongLong()))
                .add(QStringLiteral("py"), r.py);
            stored << b;
        }
        JsonObject o;
        // ok is false and the exit status is 1 as soon as one copy was refused, though the stored
        // ones are still listed. "message" holds the first refusal, and "messages" holds all of
        // them.
        o.add(QStringLiteral("ok"), refusals.isEmpty());
        if (!refusals.isEmpty()) {
            o.add(QStringLiteral("message"), refusals.first());
            o.addStrings(QStringLiteral("messages"), refusals);
        }
        o.add(QStringLiteral("books"), stored);
        ctx.done(o);
        return refusals.isEmpty() ? 0 : 1;
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

// The editing window's "保存" on the book numbered 编号: each --set fills a box (入库时间
// takes yyyy-mm-dd, empty for none), the boxes not set keep the row's values.
int editBook(CliContext &ctx)
{
    const QString operatorName = ctx.takeOption(QStringLiteral("--operator"));
    const QString item = ctx.takeOption(QStringLiteral("--item"));
    QList<QPair<QString, QString>> sets;
    // Operator, item and at least a well-formed --set list are required. Nothing may be left over.
    if (!splitSets(ctx.takeAll(QStringLiteral("--set")), &sets) || operatorName.isEmpty() || item.isEmpty() ||
        !ctx.args.isEmpty())
        return ctx.usage(kEditBook);
    const LoginSession &session = LoginSession::current();
    try {
        // No right is named here; BookEditing::save judges the session's rights when it writes.
        const QString who = ctx.actAs(operatorName);
        if (!who.isEmpty())
            return ctx.refuse(who);
        RowEdit row(*ctx.db, QStringLiteral("图书"));
        // The row is loaded by its 编号. Boxes not named by any --set keep the loaded values.
        if (!row.load(item))
            return ctx.refuse(QStringLiteral("没有找到编号为%1的图书.").arg(item));
        for (const auto &[name, value] : sets) {
            QString column;
            // The name is matched without regard to case, and the column takes the list's
            // spelling, so "isbn" can fill a column spelled "ISBN".
            for (const QString &c : BookEditing::editedColumns())
                if (c.compare(name, Qt::CaseInsensitive) == 0)
                    column = c;
            if (column.isEmpty())
                return ctx.refuse(QStringLiteral("编辑窗口没有这个字段: ") + name);
            // boxTakes rejects values a numeric box would not accept, as the refusal text says,
            // before any column is written.
            if (!BookEditing::boxTakes(column, value))
                return ctx.refuse(QStringLiteral("%1只能填写数字和小数点: %2").arg(column, value));
            if (column == QStringLiteral("入库时间")) {
                QDate day;
                // An empty value skips readDay and leaves day as a null QDate, which setDate
                // stores as no date. Otherwise the trimmed text must read as yyyy-mm-dd.
                if (!value.isEmpty() && !readDay(value.trimmed(), &day))
                    return ctx.refuse(QStringLiteral("入库时间不是日期(yyyy-mm-dd): ") + value);
                row.setDate(column, day);
            } else {
                row.setText(column, value);
            }
        }
        // save returns an empty string on success; any other text is refused as it stands.
        const QString problem = BookEditing::save(row, session.rights);
        if (!problem.isEmpty())
            return ctx.refuse(problem);
        // The row is read back from the database by its key, so the output shows what was stored
        // rather than what was typed.
        return ctx.doneRows(rowsJson(RowSet::fetch(*ctx.db, QStringLiteral("图书"),
                                                   ListStatement{QStringLiteral("select * from 图书 where 编号=?"),
                                                                 {row.key()}})));
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

// "编号>=A100": the field, the longest operator of the list at the first comparison
// character, and the value. False when the text holds no operator of the list there.
bool splitCondition(const QString &text, CatalogueSearch::Condition *c)
{
    const int at = int(text.indexOf(QRegularExpression(QStringLiteral("[<>=!]"))));
    // at is -1 when there is no comparison character and 0 when the text starts with one. In both
    // cases there is no field, so the text is rejected.
    if (at <= 0)
        return false;
    // end runs over consecutive comparison characters. For "编号>=A100", at is 2 and end is 4,
    // giving the field "编号", the op ">=" and the value "A100".
    int end = at;
    while (end < text.size() && QStringLiteral("<>=!").contains(text[end]))
        ++end;
    c->field = text.left(at);
    c->op = text.mid(at, end - at);
    c->value = text.mid(end);
    return true;
}

int books(CliContext &ctx)
{
    // With any --where the command works in condition mode and ignores --field and --value.
    // Without one it searches by field.
    const QStringList wheres = ctx.takeAll(QStringLiteral("--where"));
    if (!wheres.isEmpty()) {
        QString order;
        if (!ctx.takeOption(QStringLiteral("--order"), &order))
            order = QStringLiteral("编号");
        const bool desc = ctx.takeFlag(QStringLiteral("--desc"));
        // At most two conditions are taken. With one, second stays default-constructed for
        // booksCombined to handle.
        if (!ctx.args.isEmpty() || wheres.size() > 2)
            return ctx.usage(kBooks);
        CatalogueSearch::Condition first, second;
        for (int i = 0; i < wheres.size(); ++i) {
            // The first --where fills first and the second fills second. Any unsplittable one is
            // refused with its own text.
            CatalogueSearch::Condition &c = i == 0 ? first : second;
            if (!splitCondition(wheres[i], &c))
                return ctx.refuse(QStringLiteral("比较符不正确: %1").arg(wheres[i]));
        }
        const SearchBuild b = CatalogueSearch::booksCombined(first, second, order,
                                                             desc ? QStringLiteral("desc") : QStringLiteral("asc"));
        return printRows(ctx, QStringLiteral("图书"), b);
    }
    CatalogueSearch::BookQuery q;
    q.field = ctx.takeOption(QStringLiteral("--field"));
    q.value = ctx.takeOption(QStringLiteral("--value"));
    q.exact = ctx.takeFlag(QStringLiteral("--exact"));
    // Presence is read before takeOption takes the options out of args, so --from and --to can be
    // required together.
    const bool hasFrom = ctx.args.contains(QStringLiteral("--from"));
    const bool hasTo = ctx.args.contains(QStringLiteral("--to"));
    const QString from = ctx.takeOption(QStringLiteral("--from"));
    const QString to = ctx.takeOption(QStringLiteral("--to"));
    if (!ctx.args.isEmpty() || hasFrom != hasTo)
        return ctx.usage(kBooks);
    q.dateRange = hasFrom;
    // With a range, both ends must read as yyyy-mm-dd, or the command prints its usage.
    if (q.dateRange && (!readDay(from, &q.from) || !readDay(to, &q.to)))
        return ctx.usage(kBooks);
    return printRows(ctx, QStringLiteral("图书"), CatalogueSearch::books(q));
}

int addPeriodical(CliContext &ctx)
{
    const QString operatorName = ctx.takeOption(QStringLiteral("--operator"));
    QList<QPair<QString, QString>> sets;
    if (!splitSets(ctx.takeAll(QStringLiteral("--set")), &sets) || !ctx.args.isEmpty())
        return ctx.usage(kAddPeriodical);
    const LoginSession &session = LoginSession::current();
    try {
        const QString who = loadOperator(ctx, operatorName);
        if (!who.isEmpty())
            return ctx.refuse(who);
        PeriodicalEntry entry = PeriodicalRegistration::defaults();
        // The date is then replaced only by an explicit 出版时间 pair.
        entry.published = DayClock::today(); // where the window's date picker starts
        for (const auto &[name, value] : sets) {
            // 出版时间 is matched without regard to case and read as a date. It bypasses boxColumn
            // because it is held in entry.published, not as a box value.
            if (name.compare(QStringLiteral("出版时间"), Qt::CaseInsensitive) == 0) {
                if (!readDay(value.trimmed(), &entry.published))
                    return ctx.refuse(QStringLiteral("出版时间不是日期(yyyy-mm-dd): ") + value);
                continue;
            }
            const QString column = PeriodicalRegistration::boxColumn(name);
            if (column.isEmpty() || column == QLatin1String("py"))
                return ctx.refuse(QStringLiteral("登记窗口没有这个字段: ") + name);
            entry.setValue(column, value);
        }
        // The pinyin key uses the book registration's routine, recomputed after all pairs as for
        // books.
        entry.setValue(QStringLiteral("py"), BookRegistration::pinyin(entry.value(QStringLiteral("名称"))));
        // save runs only when check found nothing. Either one's message refuses the command.
        QString problem = PeriodicalRegistration::check(entry);
        if (problem.isEmpty())
            problem = PeriodicalRegistration(*ctx.db, session.OperatorName).save(entry);
        if (!problem.isEmpty())
            return ctx.refuse(problem);
        JsonObject o;
        o.add(QStringLiteral("ok"), true)
            .add(QStringLiteral("编号"), entry.value(QStringLiteral("编号")).trimmed())
            .add(QStringLiteral("py"), entry.value(QStringLiteral("py")));
        return ctx.done(o);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

int periodicals(CliContext &ctx)
{
    const QString field = ctx.takeOption(QStringLiteral("--field"));
    const QString value = ctx.takeOption(QStringLiteral("--value"));
    const bool exact = ctx.takeFlag(QStringLiteral("--exact"));
    if (!ctx.args.isEmpty())
        return ctx.usage(kPeriodicals);
    // Field and value are not checked here. CatalogueSearch::periodicals decides, and printRows
    // refuses an unusable build.
    return printRows(ctx, QStringLiteral("期刊"), CatalogueSearch::periodicals(field, value, exact));
}

int perOperator(CliContext &ctx)
{
    QDate from, to;
    // readDay fails on a missing option's empty text, so both dates are required.
    if (!readDay(ctx.takeOption(QStringLiteral("--from")), &from) || !readDay(ctx.takeOption(QStringLiteral("--to")), &to)
        || !ctx.args.isEmpty())
        return ctx.usage(kPerOperator);
    try {
        const RowSet rows = RowSet::fetch(*ctx.db, QStringLiteral("图书"), RegistrationList::perOperator(from, to));
        QList<JsonObject> list;
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QVariant who = rows.value(r, QStringLiteral("登记人"));
            JsonObject o;
            // A null 登记人 stays null in the JSON, so rows without a registrar are not merged into
            // an empty name.
            o.add(QStringLiteral("登记人"), who.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(who.toString()))
                .add(QStringLiteral("记录数"), rows.value(r, QStringLiteral("记录数")).toLongLong())
                .add(QStringLiteral("总价格"), Money::fromVariant(rows.value(r, QStringLiteral("总价格"))).toString());
            list << o;
        }
        return ctx.doneRows(list);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

} // namespace

// A static object, built before main runs. Each entry gives the name bookctl matches after its
// global options, the usage line it prints, and the handler. Every one of these needs the database
// opened first.
static const CliRegistration registration(QList<CliCommand>{
    {QStringLiteral("add-book"), kAddBook, NeedsDatabase::Yes, addBook},
    {QStringLiteral("edit-book"), kEditBook, NeedsDatabase::Yes, editBook},
    {QStringLiteral("books"), kBooks, NeedsDatabase::Yes, books},
    {QStringLiteral("add-periodical"), kAddPeriodical, NeedsDatabase::Yes, addPeriodical},
    {QStringLiteral("periodicals"), kPeriodicals, NeedsDatabase::Yes, periodicals},
    {QStringLiteral("per-operator"), kPerOperator, NeedsDatabase::Yes, perOperator},
});
