// SPDX-License-Identifier: MIT
#pragma once
#include "foundation/ConnectionSettings.h"
#include "foundation/SqlDialect.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <map>
#include <optional>
#include <stdexcept>

// An error of the database layer, carrying the engine's own message for the operator.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The one database connection every window uses, over Qt SQL for both engines.
// Statements keep their text; every value is bound. Dates bind as "yyyy-MM-dd",
// date-times as "yyyy-MM-dd hh:mm:ss", yes/no as the engine's boolean.
class SharedConnection
{
public:
    explicit SharedConnection(const QString &connectionName = QStringLiteral("shared"));
    ~SharedConnection();
    SharedConnection(const SharedConnection &) = delete;
    SharedConnection &operator=(const SharedConnection &) = delete;

    // The process-wide connection (the desktop program's and bookctl's).
    static SharedConnection &current();

    // Opens the database the settings name. An embedded file must exist unless
    // createFile is true. Returns false with the engine's message in *error.
    bool open(const ConnectionSettings &settings, QString *error, bool createFile = false);
    void close();
    bool isOpen() const;

    const SqlDialect &dialect() const { return m_dialect; }
    QSqlDatabase database() const;
    const ConnectionSettings &settings() const { return m_settings; }

    // Runs a statement with bound values; throws DatabaseError with the engine's text.
    // The query is the caller's, read forward only. A statement that changes the schema
    // (create, alter, drop) also drops the kept statements below.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {}) const;

    // The same through a statement kept prepared on this connection, one per SQL text.
    // On PostgreSQL a query prepared afresh costs a PREPARE and a DEALLOCATE round trip
    // besides its EXECUTE; a kept one costs the EXECUTE alone (SQLite skips the parse).
    // Each reads what it returns and frees the statement before returning, so these
    // calls nest and interleave freely. Throws DatabaseError with the engine's text.
    //
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;
    // The first row with its field names, or nothing.
    std::optional<QSqlRecord> firstRow(const QString &sql, const QVariantList &values = {}) const;
    // Every row.
    QList<QSqlRecord> rows(const QString &sql, const QVariantList &values = {}) const;
    // An insert, update or delete; the number of rows it changed.
    int change(const QString &sql, const QVariantList &values = {}) const;
    // How many statements are kept (tests).
    int keptStatements() const { return int(m_kept.size()); }

    // Writing transactions: BEGIN IMMEDIATE on SQLite so that a race becomes the
    // program's own refusal rather than "database is locked". Transactions do not nest:
    // begin() inside one throws DatabaseError and leaves the open one as it is.
    void begin() const;
    void commit() const;
    void rollback() const;
    bool inTransaction() const { return m_open; }

    // Savepoints inside a transaction (one per imported row).
    void savepoint(const QString &name) const;
    void releaseSavepoint(const QString &name) const;
    void rollbackToSavepoint(const QString &name) const;

    // Names of the tables and, per table, of the columns as the engine reports them.
    QStringList tableNames() const;

    // A value ready to bind for this engine (dates, date-times, booleans).
    QVariant bindable(const QVariant &value) const;
    // The message refusing values that neither engine takes as text, or empty: a text
    // holding a NUL character (PostgreSQL stores none and Qt's driver cuts the statement
    // there; SQLite's text functions stop at it, so searches would miss it).
    static QString refusedValues(const QVariantList &values);

private:
    void run(const QString &sql) const;
    // The kept statement of sql, executed with values.
    QSqlQuery &kept(const QString &sql, const QVariantList &values) const;

    QString m_name;
    SqlDialect m_dialect;
    ConnectionSettings m_settings;
    mutable bool m_open = false;
    mutable std::map<QString, QSqlQuery> m_kept;
    // Kept statements that failed inside a transaction, prepared anew after it: a
    // server refuses to free a statement in a failed transaction.
    mutable QStringList m_stale;
};

// Begins on construction, rolls back on destruction unless committed. One at a time:
// beginning inside another transaction is refused (SharedConnection::begin). A rollback
// that fails on destruction cannot throw; it is reported on the log with the engine's
// text, and rollback() throws it when called directly.
class Transaction
{
public:
    explicit Transaction(const SharedConnection &db) : m_db(db) { m_db.begin(); }
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();

private:
    const SharedConnection &m_db;
    bool m_done = false;
};
