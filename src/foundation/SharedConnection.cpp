// SPDX-License-Identifier: MIT
#include "foundation/SharedConnection.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>

namespace {
// The driver's own text is preferred over Qt's combined text. A generic message is used when both
// are empty.
QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("数据库错误") : text;
}

// More distinct statements than the program's own is text built from what was typed:
// the kept ones are dropped and kept anew.
constexpr std::size_t kKeptLimit = 256;

// A statement that changes the schema: a kept "select *" would keep the old columns
// (PostgreSQL refuses it: "cached plan must not change result type").
bool changesSchema(const QString &sql)
{
    // A statement matches when it starts, after trimming, with create, alter or drop followed by
    // whitespace. For example, "  ALTER table x" matches, while "alterx" and a bare "drop" do not.
    const QStringView s = QStringView(sql).trimmed();
    for (const char *word : {"create", "alter", "drop"}) {
        const QLatin1String w(word);
        if (s.size() > w.size() && s.startsWith(w, Qt::CaseInsensitive) && s.at(w.size()).isSpace())
            return true;
    }
    return false;
}
} // namespace

// The constructor only stores the name; nothing is registered with Qt SQL until open().
SharedConnection::SharedConnection(const QString &connectionName) : m_name(connectionName) {}

SharedConnection::~SharedConnection()
{
    close();
}

SharedConnection &SharedConnection::current()
{
    // Never destroyed: Qt SQL's own registry is gone by the time static objects die;
    // the program closes it before leaving main().
    static SharedConnection *connection = new SharedConnection;
    return *connection;
}

// Any previous connection is closed first, so open() can be called again with the same name. An
// Unknown engine fails before a connection is registered.
bool SharedConnection::open(const ConnectionSettings &settings, QString *error, bool createFile)
{
    close();
    m_settings = settings;
    QString driver;
    switch (settings.engine()) {
    case ConnectionSettings::Engine::SQLite:
        driver = QStringLiteral("QSQLITE");
        m_dialect = SqlDialect(QStringLiteral("a"));
        break;
    case ConnectionSettings::Engine::PostgreSQL:
        driver = QStringLiteral("QPSQL");
        m_dialect = SqlDialect(QStringLiteral("s"));
        break;
    case ConnectionSettings::Engine::Unknown:
        if (error)
            *error = QStringLiteral("无法识别的连接字符串: %1").arg(settings.maskedText());
        return false;
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_name);
    if (settings.engine() == ConnectionSettings::Engine::SQLite) {
        const QString file = settings.databaseFile();
        // QSQLITE creates a file that does not exist, so createFile decides whether a missing file
        // is allowed. An empty name is always refused.
        if (file.isEmpty() || (!createFile && !QFile::exists(file))) {
            if (error)
                *error = QStringLiteral("数据库文件不存在: %1").arg(file);
            // The local handle is released before close() calls removeDatabase, which expects no
            // handle to the connection still in use. The same holds at the two releases below.
            db = QSqlDatabase();
            close();
            return false;
        }
        db.setDatabaseName(file);
        // A locked database is waited on for up to 5000 ms before a statement fails. This matters
        // to begin immediate when another workstation is writing.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        db.setHostName(settings.host());
        db.setPort(settings.port());
        db.setDatabaseName(settings.databaseName());
        db.setUserName(settings.user());
        db.setPassword(settings.password());
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        // numeric values come back as exact decimal text.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }
    if (!db.open()) {
        if (error)
            *error = errorText(db.lastError());
        db = QSqlDatabase();
        close();
        return false;
    }
    db = QSqlDatabase();
    try {
        if (settings.engine() == ConnectionSettings::Engine::SQLite) {
            run(QStringLiteral("pragma journal_mode=wal"));
            run(QStringLiteral("pragma foreign_keys=off"));
            // 64 MB of page cache: the ten indexes of 图书 touch many pages per insert,
            // and the default 2 MB cache spills them to the log within one transaction.
            run(QStringLiteral("pragma cache_size=-65536"));
        } else {
            run(QStringLiteral("set client_encoding to 'UTF8'"));
            run(QStringLiteral("set datestyle to 'ISO, YMD'"));
            // Lists read page by page; keep an unordered table scan in the same order
            // from one page to the next.
            run(QStringLiteral("set synchronize_seqscans to off"));
            run(QStringLiteral("set max_parallel_workers_per_gather to 0"));
        }
    } catch (const DatabaseError &e) {
        if (error)
            *error = e.message();
        close();
        return false;
    }
    return true;
}

void SharedConnection::close()
{
    m_kept.clear(); // before the connection: each kept query deallocates its statement
    m_stale.clear();
    // The inner block ends the handle's life before removeDatabase.
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // The transaction flag is dropped with the connection.
    m_open = false;
}

// Passing false looks the connection up without trying to open it.
bool SharedConnection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase SharedConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

// Dates become the text forms the SQLite checks require: a QDateTime becomes 19 characters with
// milliseconds dropped, and a QDate becomes 10. Booleans become 1 or 0 on the embedded dialect for
// the (0,1) check, and stay bool for PostgreSQL's boolean.
QVariant SharedConnection::bindable(const QVariant &value) const
{
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Bool:
        if (m_dialect.isEmbedded())
            return value.toBool() ? 1 : 0;
        return value;
    default:
        return value;
    }
}

// Only QString values are checked. An empty result means every value may be sent.
QString SharedConnection::refusedValues(const QVariantList &values)
{
    for (const QVariant &v : values)
        if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
            return QStringLiteral("文字中含有空字符 (NUL), 数据库不能保存或查找这样的文字");
    return {};
}

// Each call builds a fresh, uncached query. A schema change first empties the kept cache, so kept
// selects are prepared again against the new columns.
QSqlQuery SharedConnection::exec(const QString &sql, const QVariantList &values) const
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        throw DatabaseError(QStringLiteral("数据库没有连接"));
    const QString refused = refusedValues(values);
    if (!refused.isEmpty())
        throw DatabaseError(refused);
    if (changesSchema(sql))
        m_kept.clear();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Without values the text runs unprepared, exactly as given.
    if (values.isEmpty()) {
        if (!query.exec(sql))
            throw DatabaseError(errorText(query.lastError()));
        return query;
    }
    // Values bind positionally, in list order.
    if (!query.prepare(sql))
        throw DatabaseError(errorText(query.lastError()));
    for (const QVariant &v : values)
        query.addBindValue(bindable(v));
    if (!query.exec())
        throw DatabaseError(errorText(query.lastError()));
    return query;
}

// Queries are cached by exact SQL text. The returned reference points into the map and stays valid
// only until a later kept() clears or erases it.
QSqlQuery &SharedConnection::kept(const QString &sql, const QVariantList &values) const
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        throw DatabaseError(QStringLiteral("数据库没有连接"));
    const QString refused = refusedValues(values);
    if (!refused.isEmpty())
        throw DatabaseError(refused);
    // Statements that failed during a transaction are erased only at the first kept() call made
    // outside one.
    if (!m_open) {
        for (const QString &stale : std::as_const(m_stale))
            m_kept.erase(stale);
        m_stale.clear();
    }
    auto it = m_kept.find(sql);
    if (it == m_kept.end()) {
        // At 256 entries the whole cache is emptied rather than evicting one. For example, the
        // 257th distinct text leaves itself as the only entry.
        if (m_kept.size() >= kKeptLimit)
            m_kept.clear();
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            throw DatabaseError(errorText(query.lastError()));
        it = m_kept.emplace(sql, std::move(query)).first;
    }
    QSqlQuery &query = it->second;
    // A reused query keeps its earlier bindings, so any index not passed here keeps the value from
    // the previous call.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, bindable(values.at(i)));
    if (!query.exec()) {
        // Prepared anew next time: the statement itself may be what failed (its table
        // changed by another connection).
        const QString message = errorText(query.lastError());
        if (m_open)
            m_stale << sql;
        else
            m_kept.erase(it);
        throw DatabaseError(message);
    }
    return query;
}

// The value comes from the first column of the first row, or is a null QVariant when there is no
// row. finish() frees the result while keeping the statement prepared.
QVariant SharedConnection::scalar(const QString &sql, const QVariantList &values) const
{
    QSqlQuery &query = kept(sql, values);
    const QVariant value = query.next() ? query.value(0) : QVariant();
    query.finish();
    return value;
}

// The result is nullopt when the query returns no row.
std::optional<QSqlRecord> SharedConnection::firstRow(const QString &sql, const QVariantList &values) const
{
    QSqlQuery &query = kept(sql, values);
    std::optional<QSqlRecord> row;
    if (query.next())
        row = query.record();
    query.finish();
    return row;
}

QList<QSqlRecord> SharedConnection::rows(const QString &sql, const QVariantList &values) const
{
    QSqlQuery &query = kept(sql, values);
    QList<QSqlRecord> list;
    while (query.next())
        list << query.record();
    // An error while fetching stops next() quietly, so it is read here and thrown after finish().
    const QSqlError error = query.lastError();
    query.finish();
    if (error.isValid())
        throw DatabaseError(errorText(error));
    return list;
}

int SharedConnection::change(const QString &sql, const QVariantList &values) const
{
    QSqlQuery &query = kept(sql, values);
    const int changed = query.numRowsAffected();
    query.finish();
    return changed;
}

// The text runs unprepared, with no open check and no cache clearing. It serves settings and
// transaction control.
void SharedConnection::run(const QString &sql) const
{
    QSqlQuery query(database());
    if (!query.exec(sql))
        throw DatabaseError(errorText(query.lastError()));
}

// On SQLite, begin immediate takes the write lock at once, waiting under the busy timeout. Two
// writers therefore queue at begin instead of failing later.
void SharedConnection::begin() const
{
    if (m_open)
        throw DatabaseError(QStringLiteral("内部错误: 事务中不能再开始事务"));
    run(m_dialect.isEmbedded() ? QStringLiteral("begin immediate") : QStringLiteral("begin"));
    m_open = true;
}

// m_open is cleared only after commit succeeds. If commit throws, the flag stays set and a later
// rollback still runs.
void SharedConnection::commit() const
{
    run(QStringLiteral("commit"));
    m_open = false;
}

// With no open transaction this does nothing. The flag is cleared before running, so a failing
// rollback still leaves it false.
void SharedConnection::rollback() const
{
    if (!m_open)
        return;
    m_open = false;
    run(QStringLiteral("rollback"));
}

// The name is appended unquoted.
void SharedConnection::savepoint(const QString &name) const
{
    run(QStringLiteral("savepoint ") + name);
}

void SharedConnection::releaseSavepoint(const QString &name) const
{
    run(QStringLiteral("release savepoint ") + name);
}

void SharedConnection::rollbackToSavepoint(const QString &name) const
{
    run(QStringLiteral("rollback to savepoint ") + name);
}

// QSql::Tables lists user tables only, without views or system tables.
QStringList SharedConnection::tableNames() const
{
    return database().tables(QSql::Tables);
}

// Unless commit or rollback completed, the transaction is rolled back. A failure is logged rather
// than thrown, since the destructor may run while another exception unwinds the stack.
Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_db.rollback();
    } catch (const DatabaseError &e) {
        qCritical("rollback failed: %s", qUtf8Printable(e.message()));
    }
}

// m_done is set only after the commit succeeds, so a failed commit is rolled back by the
// destructor.
void Transaction::commit()
{
    m_db.commit();
    m_done = true;
}

void Transaction::rollback()
{
    // m_done is set first, so a rollback that throws is not tried again by the destructor.
    m_done = true;
    m_db.rollback();
}
