// SPDX-License-Identifier: MIT
// marc and import: the MARC reader and the five imports behind the 数据导入 windows.
#include "cli/Cli.h"
#include "foundation/LoginSession.h"
#include "foundation/SharedConnection.h"
#include "foundation/SqlValues.h"
#include "import/MarcFile.h"
#include "import/MarcImport.h"
#include "import/MarcRecord.h"
#include "import/SheetImport.h"

#include <QJsonArray>
#include <QSqlQuery>

namespace {

const QString kMarcUsage = QStringLiteral("marc FILE");
// Printed for any malformed import. The text states that rows failing to import give exit code 1.
const QString kImportUsage = QStringLiteral(
    "import books|readers|periodicals|loans FILE --operator NAME --password PWD [--numbering clock|start:N]"
    " | import marc FILE --operator NAME --password PWD --start N"
    "  (exit 1 when a row failed)");

// One line per record, as it is read: its thirteen values, or why it could not be read;
// then the count.
int marc(CliContext &ctx)
{
    if (ctx.args.size() != 1)
        return ctx.usage(kMarcUsage);
    const QStringList names = MarcRecord::valueNames();
    MarcFile::Reader file;
    if (!file.open(ctx.args.first()))
        return ctx.refuse(file.error());
    int good = 0, bad = 0;
    MarcFileRecord r;
    // next() returning false means either the end of the file or a read error; the check after the
    // loop tells the two apart.
    while (file.next(&r)) {
        JsonObject o;
        if (r.result.ok()) {
            ++good;
            o.add(QStringLiteral("ok"), true);
            const QStringList values = r.result.record.values();
            for (int i = 0; i < names.size(); ++i)
                o.add(names[i], values[i]);
        } else {
            ++bad;
            o.add(QStringLiteral("ok"), false)
                .add(QStringLiteral("line"), r.number)
                .add(QStringLiteral("message"), r.result.reason);
        }
        ctx.done(o);
    }
    // A read error is refused after the lines already printed, and no summary is given.
    if (!file.error().isEmpty())
        return ctx.refuse(file.error());
    JsonObject summary;
    // The records count holds only good records; "bad" appears only when it is non-zero. Exit code
    // 1 signals any bad record.
    summary.add(QStringLiteral("ok"), bad == 0).add(QStringLiteral("records"), good);
    if (bad > 0)
        summary.add(QStringLiteral("bad"), bad);
    ctx.done(summary);
    return bad == 0 ? 0 : 1;
}

// Turns an ImportResult into one JSON line. The optional fields appear only when they hold
// something. The exit code is 0 only when no row failed and the file was read to the end.
int report(CliContext &ctx, const ImportResult &r)
{
    QList<JsonObject> failed;
    for (const FailedRow &f : r.failedRows) {
        JsonObject o;
        o.add(QStringLiteral("row"), f.row).add(QStringLiteral("message"), f.message);
        failed << o;
    }
    // A file that broke off: what was read before stays written, and is reported.
    const bool complete = r.readFailure.isEmpty();
    JsonObject o;
    o.add(QStringLiteral("ok"), complete);
    if (!complete)
        o.add(QStringLiteral("message"), r.readFailure).add(QStringLiteral("lastRow"), r.lastRow);
    o.add(QStringLiteral("inserted"), r.inserted)
        .add(QStringLiteral("failed"), r.failed)
        .add(QStringLiteral("failedRows"), failed);
    if (!r.skippedRows.isEmpty()) {
        QJsonArray skipped;
        for (const int row : r.skippedRows)
            skipped << row;
        o.add(QStringLiteral("skippedRows"), skipped);
    }
    if (r.blankRows > 0)
        o.add(QStringLiteral("blankRows"), r.blankRows);
    if (r.endedAtRow > 0)
        o.add(QStringLiteral("endedAtRow"), r.endedAtRow);
    ctx.done(o);
    return r.failed == 0 && complete ? 0 : 1;
}

// The MARC file's records as they are read: the readable ones numbered in file order,
// the others reported as failed rows with their record number.
int importMarc(CliContext &ctx, const QString &path, qint64 start, const QString &operatorName)
{
    // result.error refuses the whole import, with no report. Row-level problems go through report
    // instead.
    const ImportResult result = MarcImport::runFile(path, start, operatorName, *ctx.db);
    if (!result.error.isEmpty())
        return ctx.refuse(result.error);
    return report(ctx, result);
}

// The operator must be non-empty, but the password is only tested with isNull, so it is refused
// here only when --password yields a null string.
int import(CliContext &ctx)
{
    const QString operatorName = ctx.takeOption(QStringLiteral("--operator"));
    const QString password = ctx.takeOption(QStringLiteral("--password"));
    const QString numbering = ctx.takeOption(QStringLiteral("--numbering"));
    const QString startText = ctx.takeOption(QStringLiteral("--start"));
    if (ctx.args.size() != 2 || operatorName.isEmpty() || password.isNull())
        return ctx.usage(kImportUsage);
    const QString kind = ctx.args.at(0);
    const QString path = ctx.args.at(1);
    const bool isMarc = kind == QLatin1String("marc");
    // The kind must be "marc" or a layout name that SheetLayouts knows.
    const SheetLayout *layout = SheetLayouts::byName(kind);
    if (!isMarc && !layout)
        return ctx.usage(kImportUsage);

    qint64 start = 0;
    SheetImportOptions options;
    if (isMarc) {
        // A MARC import takes no --numbering, and its --start text is judged by
        // MarcImport::parseStart.
        if (!numbering.isEmpty() || !MarcImport::parseStart(startText, &start))
            return ctx.usage(kImportUsage);
    } else {
        // Sheet imports take no --start, and --numbering only for numbered layouts. The choices
        // are "clock" or "start:N"; mid(6) skips the six characters of "start:", so "start:100"
        // passes "100" to parseStart.
        if (!startText.isEmpty() || (!numbering.isEmpty() && !layout->numbered))
            return ctx.usage(kImportUsage);
        if (numbering == QLatin1String("clock")) {
            options.numbering.clock = true;
        } else if (numbering.startsWith(QLatin1String("start:"))) {
            options.numbering.fromStart = true;
            if (!RowNumbering::parseStart(numbering.mid(6), &options.numbering.start))
                return ctx.usage(kImportUsage);
        } else if (!numbering.isEmpty()) {
            return ctx.usage(kImportUsage);
        }
    }

    LoginSession &session = LoginSession::current();
    try {
        // The session is set up first. The admin right is then checked, and only after that the
        // import password, so an operator without rights is refused before the password is tested.
        const QString refusal = ctx.actAs(operatorName);
        if (!refusal.isEmpty())
            return ctx.refuse(refusal);
        // The main window opens these three imports for administrators only.
        const bool needsAdmin = isMarc || kind == QLatin1String("periodicals") || kind == QLatin1String("loans");
        if (needsAdmin && !session.rights.qxadmin)
            return ctx.refuse(QStringLiteral("没有管理员权限!"));
        if (!SheetImport::passwordMatches(password))
            return ctx.refuse(SheetImport::wrongPasswordMessage());
        // The session's operator name is used, rather than the raw --operator text.
        if (isMarc)
            return importMarc(ctx, path, start, session.OperatorName);
        options.operatorName = session.OperatorName;
        const ImportResult result = SheetImport::runFile(path, *layout, options, *ctx.db);
        if (!result.error.isEmpty())
            return ctx.refuse(result.error);
        return report(ctx, result);
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
}

} // namespace

static const CliRegistration registration(QList<CliCommand>{
    {QStringLiteral("marc"), kMarcUsage, NeedsDatabase::No, marc},
    {QStringLiteral("import"), kImportUsage, NeedsDatabase::Yes, import},
});
