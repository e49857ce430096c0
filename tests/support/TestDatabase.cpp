// SPDX-License-Identifier: MIT
#include "TestDatabase.h"
#include "foundation/Schema.h"

#include <QUuid>

namespace {
// Each open gets a unique connection name; an admin connection reuses the current value under
// another prefix, e.g. the third database uses "test-3" and "test-admin-3".
int g_counter = 0;
}

TestDatabase::TestDatabase(const QString &engine, bool withSchema)
    : m_db(std::make_unique<SharedConnection>(QStringLiteral("test-%1").arg(++g_counter)))
{
    QString error;
    if (engine == QLatin1String("sqlite")) {
        // The file lives in m_dir, which is declared before m_db and so already exists here and
        // outlives the connection.
        m_connectionString = QStringLiteral("Provider=SQLite;Data Source=%1;").arg(m_dir.filePath(QStringLiteral("book.db")));
        if (!m_db->open(ConnectionSettings::parse(m_connectionString), &error, true)) {
            // On any failure m_ok stays false and m_reason explains why, so the test can skip.
            m_reason = error;
            return;
        }
    } else {
        const QString admin = qEnvironmentVariable("BOOK_TEST_PG");
        if (admin.isEmpty()) {
            m_reason = QStringLiteral("BOOK_TEST_PG is not set: no PostgreSQL server for this test");
            return;
        }
        SharedConnection adminDb(QStringLiteral("test-admin-%1").arg(g_counter));
        if (!adminDb.open(ConnectionSettings::parse(admin), &error)) {
            m_reason = QStringLiteral("PostgreSQL: ") + error;
            return;
        }
        // Id128 gives 32 hex digits with no braces or hyphens, so "t_" plus 16 of them is a valid
        // unquoted name that differs on each run.
        m_pgName = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        adminDb.exec(QStringLiteral("create database %1").arg(m_pgName));
        // The admin connection is closed before the test connects to the new database.
        adminDb.close();
        ConnectionSettings a = ConnectionSettings::parse(admin);
        // The admin's user, password and server are kept, and only the database name changes.
        m_connectionString = ConnectionSettings::serverString(
            a.password(), a.user(), m_pgName, a.value(QStringLiteral("Data Source")));
        if (!m_db->open(ConnectionSettings::parse(m_connectionString), &error)) {
            m_reason = error;
            return;
        }
    }
    if (withSchema) {
        try {
            Schema::create(*m_db);
        } catch (const DatabaseError &e) {
            // A schema failure is reported as a skip reason, prefixed so it can be told apart from
            // connection errors.
            m_reason = QStringLiteral("schema: ") + e.message();
            return;
        }
    }
    // This is reached only when every step above succeeded.
    m_ok = true;
}

TestDatabase::~TestDatabase()
{
    // The test connection is closed first, since PostgreSQL will not drop a database that still
    // has a session open.
    m_db->close();
    if (!m_pgName.isEmpty()) {
        SharedConnection adminDb(QStringLiteral("test-admin-drop-%1").arg(++g_counter));
        QString error;
        if (adminDb.open(ConnectionSettings::parse(qEnvironmentVariable("BOOK_TEST_PG")), &error)) {
            try {
                // Errors are swallowed so the destructor never throws during test teardown.
                adminDb.exec(QStringLiteral("drop database if exists %1").arg(m_pgName));
            } catch (const DatabaseError &) {
            }
        }
    }
}

// Call this from a _data function; each test then runs once per engine, reading the "engine"
// column.
void TestDatabase::addEngines()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}
