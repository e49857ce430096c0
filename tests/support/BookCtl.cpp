// SPDX-License-Identifier: MIT
#include "BookCtl.h"
#include "TestDatabase.h"

#include <QJsonDocument>
#include <QProcess>

// Both overloads below without this one add nothing: the empty unset list keeps the whole system
// environment.
BookCtlRun runBookCtl(const QStringList &args)
{
    return runBookCtl(args, {});
}

BookCtlRun runBookCtl(const QStringList &args, const QStringList &unset)
{
    QProcess p;
    // The child starts from this process's environment, so PATH and any test settings pass
    // through, and only the names in unset are dropped.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : unset)
        environment.remove(name);
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(BOOKCTL_PATH), args);
    BookCtlRun r;
    // On a timeout r is returned untouched, so status stays -1 and every output field stays empty.
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitCode();
    // Trimming drops the final line break, so a single JSON object printed on one line parses
    // whole.
    const QByteArray out = p.readAllStandardOutput().trimmed();
    r.out = QString::fromUtf8(out);
    r.err = QString::fromUtf8(p.readAllStandardError());
    // When several objects are printed the whole text is not one JSON document, so json comes out
    // empty and callers read lines instead.
    r.json = QJsonDocument::fromJson(out).object();
    // Blank lines are skipped; a non-empty line that is not JSON still adds an empty object, so
    // entries keep the order of the printed lines.
    for (const QByteArray &line : out.split('\n'))
        if (!line.isEmpty())
            r.lines << QJsonDocument::fromJson(line).object();
    return r;
}

BookCtlRun runBookCtl(const TestDatabase &t, const QStringList &args, const QString &today)
{
    // The connection and the fixed date go before the caller's arguments, e.g. {"--connect",
    // <string>, "--today", "2024-01-31", "marc", ...}.
    return runBookCtl(QStringList{QStringLiteral("--connect"), t.connectionString(), QStringLiteral("--today"), today} +
                      args);
}
