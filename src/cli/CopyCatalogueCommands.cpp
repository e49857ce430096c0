// SPDX-License-Identifier: MIT
// z3950 and sru: copy cataloguing, the records of a Z39.50 or SRU server read into the
// thirteen values of the MARC reader, one line per record.
#include "catalogue/CopyCatalogue.h"
#include "catalogue/IsbnForms.h"
#include "catalogue/OnlineTargets.h"
#include "catalogue/TargetTest.h"
#include "catalogue/ZoomLookup.h"
#include "cli/Cli.h"
#include "foundation/ConnectionSettings.h"
#include "foundation/SharedConnection.h"

#include <QFile>

namespace {

// Shared tail of both usage strings. The query source is either one or more of --isbn, --title and
// --author, or --isbn-file alone with a non-empty path; lookUp enforces this when it checks the
// options.
const QString kOptions = QStringLiteral(
    "[--syntax unimarc|usmarc] [--format cnmarc|marc21] [--charset gbk|utf-8|marc-8] [--timeout S] [--max N]"
    " (--isbn X | --title T | --author A | --isbn-file FILE) [--save FILE.mrc]");
// Used both for usage errors inside lookUp and as the help text registered for z3950 at the bottom
// of the file.
const QString kZ3950Usage = QStringLiteral("z3950 (--target HOST:PORT/DATABASE | --name NAME) ") + kOptions;
const QString kSruUsage = QStringLiteral("sru (--url URL | --name NAME) ") + kOptions;

// The ISBNs of a file, one a line; blank lines are left out.
bool readIsbnFile(const QString &path, QStringList *isbns, QString *error)
{
    // On failure the list is left as it was, and the error names the path together with Qt's own
    // reason.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取文件%1: %2").arg(path, file.errorString());
        return false;
    }
    // The whole file is read at once and split on '\n'; trimmed() also drops the '\r' of CRLF
    // lines. Order and duplicates are kept, so an ISBN listed twice is searched twice.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString isbn = QString::fromUtf8(line).trimmed();
        if (!isbn.isEmpty())
            isbns->append(isbn);
    }
    return true;
}

// Builds the JSON line for one fetched record. A record that could not be read carries only
// ok=false, the target label and the reason; a readable one pairs the i-th value name with the
// i-th value, so values() must list its values in the same order as valueNames().
JsonObject recordLine(const CopyRecord &record, const QString &target)
{
    JsonObject o;
    if (!record.read.ok()) {
        o.add(QStringLiteral("ok"), false)
            .add(QStringLiteral("target"), target)
            .add(QStringLiteral("message"), record.read.reason);
        return o;
    }
    o.add(QStringLiteral("ok"), true);
    const QStringList names = MarcRecord::valueNames();
    const QStringList values = record.read.record.values();
    for (int i = 0; i < names.size(); ++i)
        o.add(names[i], values[i]);
    o.add(QStringLiteral("target"), target);
    return o;
}

// Common body of z3950 and sru. The protocol changes only the address option (--url or --target)
// and the usage text. Every option is validated before the database is touched or a target is
// contacted, and the return value is the code that ctx.usage, ctx.refuse or ctx.done gives back.
int lookUp(CliContext &ctx, CopyProtocol protocol)
{
    const bool sru = protocol == CopyProtocol::Sru;
    const QString &usage = sru ? kSruUsage : kZ3950Usage;
    QString address, name, syntax, format, charset, timeout, max, isbn, title, author, isbnFile, save;
    const bool hasAddress = ctx.takeOption(sru ? QStringLiteral("--url") : QStringLiteral("--target"), &address);
    const bool hasName = ctx.takeOption(QStringLiteral("--name"), &name);
    const bool hasSyntax = ctx.takeOption(QStringLiteral("--syntax"), &syntax);
    const bool hasFormat = ctx.takeOption(QStringLiteral("--format"), &format);
    const bool hasCharset = ctx.takeOption(QStringLiteral("--charset"), &charset);
    const bool hasTimeout = ctx.takeOption(QStringLiteral("--timeout"), &timeout);
    const bool hasMax = ctx.takeOption(QStringLiteral("--max"), &max);
    ctx.takeOption(QStringLiteral("--isbn"), &isbn);
    ctx.takeOption(QStringLiteral("--title"), &title);
    ctx.takeOption(QStringLiteral("--author"), &author);
    const bool hasIsbnFile = ctx.takeOption(QStringLiteral("--isbn-file"), &isbnFile);
    const bool hasSave = ctx.takeOption(QStringLiteral("--save"), &save);

    CopyQuery single{isbn.trimmed(), title.trimmed(), author.trimmed()};
    // hasAddress == hasName rejects both "both given" and "neither given". An --isbn-file cannot
    // be combined with --isbn, --title or --author, and --save needs a non-empty name.
    if (!ctx.args.isEmpty() || hasAddress == hasName || (hasIsbnFile && (!single.isEmpty() || isbnFile.isEmpty()))
        || (!hasIsbnFile && single.isEmpty()) || (hasSave && save.isEmpty()))
        return ctx.usage(usage);

    ZoomLookup::Options options;
    if (hasTimeout) {
        bool ok = false;
        const double seconds = timeout.toDouble(&ok);
        if (!ok || seconds <= 0 || seconds > 3600)
            return ctx.usage(usage);
        // Seconds become milliseconds, rounded, with a floor of 1 ms. For example, 2.5 becomes
        // 2500, while 0.0004 rounds to 0 and is raised to 1.
        options.timeoutMs = qMax(1, qRound(seconds * 1000));
    }
    if (hasMax) {
        bool ok = false;
        // toInt fails on anything that is not a whole number, for example "5x". The accepted range
        // is 1 to 10000.
        options.maxRecords = max.toInt(&ok);
        if (!ok || options.maxRecords < 1 || options.maxRecords > 10000)
            return ctx.usage(usage);
    }
    // Written only by parseFormat, and read only when --format was given, so the default matters
    // only when parseFormat succeeds without setting it.
    MarcFormat chosenFormat = MarcFormat::Cnmarc;
    const QString plainSyntax = syntax.trimmed().toLower();
    // Syntax is compared trimmed and lower-cased. A charset must be non-blank and known to
    // CopyTarget. These checks run before the database is opened.
    if ((hasSyntax && plainSyntax != QLatin1String("unimarc") && plainSyntax != QLatin1String("usmarc"))
        || (hasFormat && !CopyTarget::parseFormat(format, &chosenFormat))
        || (hasCharset && (charset.trimmed().isEmpty() || !CopyTarget::knownCharset(charset))))
        return ctx.usage(usage);

    // The database, when there is one: the stored target and the publishers' ISBN prefixes.
    SharedConnection &db = SharedConnection::current();
    QString dbError;
    // A failed open is tolerated unless --name needs the stored target. Without a database the
    // search simply runs without publisher prefixes.
    const bool haveDb = db.open(ConnectionSettings::parse(ctx.connectionString), &dbError);
    if (hasName && !haveDb)
        return ctx.refuse(dbError);

    CopyTarget target;
    // A DatabaseError ends the command only with --name. Otherwise it is swallowed and the lookup
    // goes on with whatever prefixes options already held.
    try {
        if (hasName) {
            const std::optional<OnlineTarget> stored = OnlineTargets::find(db, name);
            if (!stored)
                return ctx.refuse(QStringLiteral("没有名为“%1”的联机目标").arg(name));
            target = copyTargetOf(*stored);
        } else {
            QString error;
            if (!(sru ? CopyTarget::parseUrl(address, &target, &error)
                      : CopyTarget::parseAddress(address, &target, &error)))
                return ctx.refuse(error);
            // A target given by address starts as CNMARC; a stored target keeps the format
            // copyTargetOf gives it.
            target.format = MarcFormat::Cnmarc;
        }
        if (haveDb)
            options.publisherPrefixes = IsbnForms::publisherPrefixes(db);
    } catch (const DatabaseError &e) {
        if (hasName)
            return ctx.refuse(e.message());
    }
    // Command-line settings override the chosen target. --syntax sets both the syntax and the
    // format that goes with it, then --format, applied after it, wins. For example, --syntax
    // usmarc --format cnmarc ends with format CNMARC.
    if (hasSyntax) {
        target.syntax = plainSyntax;
        target.format = CopyTarget::formatOfSyntax(plainSyntax);
    }
    if (hasFormat)
        target.format = chosenFormat;
    if (hasCharset)
        target.charset = charset.trimmed().toLower();

    // In batch mode each ISBN becomes its own query with an empty title and author.
    QList<CopyQuery> queries;
    if (hasIsbnFile) {
        QStringList isbns;
        QString error;
        if (!readIsbnFile(isbnFile, &isbns, &error))
            return ctx.refuse(error);
        for (const QString &i : isbns)
            queries.append(CopyQuery{i, QString(), QString()});
    } else {
        queries.append(single);
    }

    // Opened and truncated before any search, so an unwritable path fails before the target is
    // asked. Without --save the QFile is never opened.
    QFile saveFile(save);
    if (hasSave && !saveFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return ctx.refuse(QStringLiteral("无法写入文件%1: %2").arg(save, saveFile.errorString()));

    // The lookup holds exactly one target, so its answer list is read at index 0; value(0) yields
    // a default-constructed answer if the list is empty.
    ZoomLookup lookup({target}, options);
    int hits = 0;
    int records = 0;
    for (const CopyQuery &query : queries) {
        const TargetAnswer answer = lookup.search(query).value(0);
        switch (answer.status) {
        case AnswerStatus::Found:
            // hits adds up the counts the target reports. records counts only readable records, so
            // it can be lower than the number of record lines printed. --save writes the raw MARC
            // of every record, each followed by '\n'.
            hits += answer.hits;
            for (const CopyRecord &record : answer.records) {
                ctx.done(recordLine(record, answer.targetLabel));
                records += record.read.ok() ? 1 : 0;
                if (hasSave)
                    saveFile.write(record.marc + '\n');
            }
            break;
        // In batch mode each ISBN without records gets its own ok=false line and the loop goes on.
        // A single search with no hits falls through to the summary with zero hits, while a single
        // failed search is refused.
        case AnswerStatus::NoHits:
        case AnswerStatus::Failed:
            // In a batch each ISBN is accounted for; a single search without hits is no failure.
            if (hasIsbnFile)
                ctx.done(JsonObject()
                             .add(QStringLiteral("ok"), false)
                             .add(QStringLiteral("isbn"), query.isbn)
                             .add(QStringLiteral("message"), answer.message));
            else if (answer.status == AnswerStatus::Failed)
                return ctx.refuse(answer.message);
            break;
        // Stops even in the middle of a batch; lines already printed for earlier ISBNs stay
        // printed.
        default: // the target cannot be asked: the command ends here
            return ctx.refuse(answer.message);
        }
    }
    // Flushing here makes a buffered write error surface before the summary reports success.
    if (hasSave && !saveFile.flush())
        return ctx.refuse(QStringLiteral("无法写入文件%1: %2").arg(save, saveFile.errorString()));
    // The summary is always the last line, after every record line.
    return ctx.done(JsonObject()
                        .add(QStringLiteral("ok"), true)
                        .add(QStringLiteral("hits"), hits)
                        .add(QStringLiteral("records"), records));
}

int z3950(CliContext &ctx)
{
    return lookUp(ctx, CopyProtocol::Z3950);
}

int sru(CliContext &ctx)
{
    return lookUp(ctx, CopyProtocol::Sru);
}

} // namespace

// Both commands are registered with NeedsDatabase::No because lookUp opens the database itself,
// and only needs it for --name and the ISBN prefixes.
static const CliRegistration registration(QList<CliCommand>{
        {QStringLiteral("z3950"), kZ3950Usage, NeedsDatabase::No, z3950},
        {QStringLiteral("sru"), kSruUsage, NeedsDatabase::No, sru},
});
