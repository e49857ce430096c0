// SPDX-License-Identifier: MIT
#include "web/WebWorker.h"
#include "foundation/ConnectionSettings.h"
#include "foundation/SharedConnection.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace WebWorker {
namespace {
// Guards g_connectionString, which setConnectionString writes while worker threads read it.
std::mutex g_mutex;
QString g_connectionString;
// Gives each opened connection a distinct name, "bookweb-1", "bookweb-2", …, across all threads.
std::atomic<int> g_next{0};
// Each thread owns its connection; it is destroyed when the thread ends.
thread_local std::unique_ptr<SharedConnection> t_db;
} // namespace

void setConnectionString(const QString &connectionString)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_connectionString = connectionString;
}

// An open connection is reused. Otherwise the string is copied under the lock and a newly named
// connection is opened. On failure the pointer is reset, so the next call on this thread tries
// again instead of returning a closed connection.
SharedConnection &db()
{
    if (t_db && t_db->isOpen())
        return *t_db;
    QString connection;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        connection = g_connectionString;
    }
    t_db = std::make_unique<SharedConnection>(QStringLiteral("bookweb-%1").arg(++g_next));
    QString error;
    if (!t_db->open(ConnectionSettings::parse(connection), &error)) {
        t_db.reset();
        throw DatabaseError(error);
    }
    return *t_db;
}

} // namespace WebWorker
