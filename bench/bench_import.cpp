// SPDX-License-Identifier: MIT
// The imports alone, quicker than the whole library benchmark: the book import from
// .xlsx (inline and shared strings) and .csv and the MARC import, each beside the
// engine's own loader for the same rows, into a 图书 that already holds the library's
// books; then the peak memory of bookctl import.
//
//   bench_import [--rows 100000] [--existing 100000] [--engines sqlite,postgresql]
//                [--pg ADMIN-CONNECTION] [--memory 100000,1000000] [--folder DIR]
// Without --pg the server is taken from BOOK_TEST_PG; --memory "" leaves memory out.
#include "ImportBench.h"
#include "LibraryGenerator.h"

#include "foundation/ConnectionSettings.h"
#include "foundation/DayClock.h"
#include "foundation/Schema.h"
#include "foundation/SharedConnection.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// A database of its own for the run: a new SQLite file, or a new server database.
bool openBench(SharedConnection &db, const QString &engine, const QString &folder, const QString &pg,
               QString *serverDatabase, QString *error)
{
    // Each branch only builds the connection string. The one open call at the end serves both
    // engines.
    QString connection;
    if (engine == QLatin1String("SQLite")) {
        const QString file = QDir(folder).filePath(QStringLiteral("import-bench.db"));
        // Deletes the database file together with the -wal and -shm side files that SQLite's
        // write-ahead log mode keeps. Each run therefore starts from a new, empty database.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
        connection = QStringLiteral("Provider=SQLite;Data Source=%1;").arg(file);
    } else {
        SharedConnection admin(QStringLiteral("import-bench-admin"));
        if (!admin.open(ConnectionSettings::parse(pg), error))
            return false;
        *serverDatabase = QStringLiteral("bench_import_%1").arg(QCoreApplication::applicationPid());
        try {
            admin.exec(QStringLiteral("drop database if exists %1").arg(*serverDatabase));
            admin.exec(QStringLiteral("create database %1").arg(*serverDatabase));
        } catch (const DatabaseError &e) {
            *error = e.message();
            return false;
        }
        // The bench connection keeps the admin connection's user, password and Data Source, but
        // points at the new database.
        const ConnectionSettings a = ConnectionSettings::parse(pg);
        connection = ConnectionSettings::serverString(a.password(), a.user(), *serverDatabase,
                                                      a.value(QStringLiteral("Data Source")));
    }
    return db.open(ConnectionSettings::parse(connection), error, true);
}

// Cleanup that cannot fail the run. SQLite runs leave the name empty, so nothing happens.
// Connection and drop errors are swallowed so the table still prints.
void dropServerDatabase(const QString &pg, const QString &name)
{
    if (name.isEmpty())
        return;
    SharedConnection admin(QStringLiteral("import-bench-drop"));
    QString error;
    if (admin.open(ConnectionSettings::parse(pg), &error)) {
        try {
            admin.exec(QStringLiteral("drop database if exists %1").arg(name));
        } catch (const DatabaseError &) {
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("Rows per import."), QStringLiteral("n"),
                                        QStringLiteral("100000"));
    const QCommandLineOption existingOption(QStringLiteral("existing"), QStringLiteral("Books already in 图书."),
                                            QStringLiteral("n"), QStringLiteral("100000"));
    const QCommandLineOption enginesOption(QStringLiteral("engines"), QStringLiteral("sqlite,postgresql"),
                                           QStringLiteral("list"), QStringLiteral("sqlite,postgresql"));
    const QCommandLineOption pgOption(QStringLiteral("pg"), QStringLiteral("Administrative PostgreSQL connection."),
                                      QStringLiteral("connection"));
    const QCommandLineOption memoryOption(QStringLiteral("memory"), QStringLiteral("Row counts of the memory runs."),
                                          QStringLiteral("list"), QStringLiteral("100000,1000000"));
    const QCommandLineOption folderOption(QStringLiteral("folder"), QStringLiteral("Working folder."),
                                          QStringLiteral("dir"));
    parser.addOptions({rowsOption, existingOption, enginesOption, pgOption, memoryOption, folderOption});
    parser.process(app);
    // Both counts are at least 1. The library around 图书 is kept to one periodical, one reader and
    // no loans, so generation time goes to the existing books the imports land beside.
    const int rows = qMax(1, parser.value(rowsOption).toInt());
    LibrarySize existing;
    existing.books = qMax(1, parser.value(existingOption).toInt());
    existing.periodicals = 1;
    existing.readers = 1;
    existing.loans = 0;
    QTemporaryDir temporary;
    // Without --folder the files live in the temporary directory, which is deleted when temporary
    // goes out of scope at the end of main. A folder given by the user keeps them.
    const QString folder = parser.isSet(folderOption) ? parser.value(folderOption) : temporary.path();
    QDir().mkpath(folder);
    const QString pg = parser.isSet(pgOption) ? parser.value(pgOption) : qEnvironmentVariable("BOOK_TEST_PG");

    BenchTable table;
    try {
        std::fprintf(stderr, "writing the files of %d rows\n", rows);
        // The files are written once, with full set so the shared-string workbook and the
        // baselines exist. Every engine then reads the same files.
        const ImportFiles files = ImportBench::writeFiles(QDir(folder).filePath(QStringLiteral("files")), rows, true);
        for (const QString &name : parser.value(enginesOption).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Any name other than "sqlite" is treated as PostgreSQL.
            const QString engine = name == QLatin1String("sqlite") ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
            // With no server connection, the PostgreSQL rows are marked missing and the remaining
            // engines still run.
            if (engine == QLatin1String("PostgreSQL") && pg.isEmpty()) {
                table.missing(QStringLiteral("imports"), engine, QStringLiteral("no server: give --pg or BOOK_TEST_PG"));
                continue;
            }
            SharedConnection db(QStringLiteral("import-bench"));
            QString error, serverDatabase;
            if (!openBench(db, engine, folder, pg, &serverDatabase, &error)) {
                table.missing(QStringLiteral("imports"), engine, error);
                continue;
            }
            std::fprintf(stderr, "%s: %d books already in 图书\n", qPrintable(engine), existing.books);
            // Order matters here: the schema first, then existing.books books, then the
            // comparison. This way every import goes into a 图书 that is already filled.
            Schema::create(db);
            LibraryGenerator::generate(db, existing, DayClock::today());
            ImportBench::compare(table, db, engine, files, QStringLiteral("超级管理员"), folder);
            // The connection is closed before the drop, because PostgreSQL refuses to drop a
            // database that still has open connections.
            db.close();
            dropServerDatabase(pg, serverDatabase);
        }
        QList<int> sizes;
        // --memory "" splits into an empty list and skips the memory runs. A non-numeric entry
        // becomes 0 through toInt.
        for (const QString &n : parser.value(memoryOption).split(QLatin1Char(','), Qt::SkipEmptyParts))
            sizes << n.toInt();
        if (!sizes.isEmpty())
            ImportBench::peakMemory(table, folder, QStringLiteral(BOOKCTL_PATH), sizes);
    } catch (const DatabaseError &e) {
        // A database error anywhere ends the run with status 1, and no table is printed.
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("%s", table.text().toUtf8().constData());
    return 0;
}
