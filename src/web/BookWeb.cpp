// SPDX-License-Identifier: MIT
// bookweb: the readers' web catalogue.
//   bookweb [--db FILE | --connect STRING] [--listen ADDRESS:PORT] [--trusted-proxy ADDRESS]
//           [--tls-cert FILE --tls-key FILE] [--today yyyy-mm-dd]
// It finds de.ini and the database as bookctl does, never creates a database, listens on
// 127.0.0.1:8080 unless told otherwise and stops cleanly on SIGTERM or SIGINT.
#include "foundation/AppConfig.h"
#include "foundation/ConnectionSettings.h"
#include "foundation/DayClock.h"
#include "foundation/Schema.h"
#include "foundation/SharedConnection.h"
#include "web/WebServer.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {

int usage()
{
    std::fprintf(stderr, "用法: bookweb [--db FILE | --connect STRING] [--listen ADDRESS:PORT] [--trusted-proxy ADDRESS] "
                         "[--tls-cert FILE --tls-key FILE] [--today yyyy-mm-dd]\n");
    return 2;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "bookweb: %s\n", message.toUtf8().constData());
    return 1;
}

// The database must exist, be of this program's schema version, and answer.
QString checkDatabase(const QString &connection)
{
    SharedConnection db(QStringLiteral("bookweb-check"));
    QString error;
    if (!db.open(ConnectionSettings::parse(connection), &error))
        return error;
    try {
        if (!Schema::exists(db))
            return QStringLiteral("数据库中没有图书管理系统的表, 请先用 bookctl init 建立.");
        const int version = Schema::storedVersion(db);
        if (version > Schema::kVersion)
            return Schema::newerVersionMessage(version);
        if (version < Schema::kVersion)
            return QStringLiteral("数据库的版本是 %1, 本程序需要版本 %2; 请先用 bookctl init 或桌面程序升级.")
                .arg(version)
                .arg(Schema::kVersion);
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString connection = AppConfig::read(AppConfig::defaultIniPath()).connectionString();
    WebServer::Options options;
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (args.isEmpty())
            return usage();
        const QString value = args.takeFirst();
        if (option == QLatin1String("--db")) {
            connection = QStringLiteral("Provider=SQLite;Data Source=%1;").arg(value);
        } else if (option == QLatin1String("--connect")) {
            connection = value;
        } else if (option == QLatin1String("--listen")) {
            const int colon = value.lastIndexOf(QLatin1Char(':'));
            bool ok = false;
            options.port = value.mid(colon + 1).toInt(&ok);
            if (colon <= 0 || !ok || options.port < 0 || options.port > 65535)
                return usage();
            options.host = value.left(colon);
            if (options.host.startsWith(QLatin1Char('[')) && options.host.endsWith(QLatin1Char(']')))
                options.host = options.host.mid(1, options.host.size() - 2);
        } else if (option == QLatin1String("--trusted-proxy")) {
            options.trustedProxy = value;
        } else if (option == QLatin1String("--tls-cert")) {
            options.tlsCertificate = value;
        } else if (option == QLatin1String("--tls-key")) {
            options.tlsKey = value;
        } else if (option == QLatin1String("--today")) {
            const QDate day = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
            if (!day.isValid())
                return usage();
            DayClock::setToday(day);
        } else {
            return usage();
        }
    }
    if (options.tlsCertificate.isEmpty() != options.tlsKey.isEmpty())
        return usage();
    const QString refused = checkDatabase(connection);
    if (!refused.isEmpty())
        return fail(refused);
    options.connectionString = connection;

    // SIGTERM and SIGINT are taken by one thread that stops the server; every other
    // thread, the workers included, keeps them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    WebServer server(options);
    QString error;
    if (!server.bind(&error))
        return fail(error);
    const QString scheme = options.tlsCertificate.isEmpty() ? QStringLiteral("http") : QStringLiteral("https");
    std::fprintf(stderr, "bookweb: %s://%s:%d/\n", scheme.toUtf8().constData(), options.host.toUtf8().constData(), server.port());
    std::fflush(stderr);

    std::thread waiter([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    server.run();
    // run() also ends when the listening socket fails; the waiter then needs its signal.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    std::fprintf(stderr, "bookweb: 已停止\n");
    return 0;
}
