// SPDX-License-Identifier: MIT
#include "import/BatchWriter.h"

#include "foundation/Schema.h"
#include "foundation/SharedConnection.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <libpq-fe.h>
#include <algorithm>
#include <limits>

namespace {
const QString kSavepoint = QStringLiteral("import_row");
constexpr qint64 kMaxWaitMs = 1000;

QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("数据库错误") : text;
}

// SQLite undoes a statement that breaks a rule (constraint, type, size, range) and
// keeps the transaction; after any other failure the transaction is in no known state.
bool undoneAlone(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == 18 || code == 19 || code == 20 || code == 25);
}

// Keys compare without regard to the case of Latin letters, as both engines compare
// them (SQLite NOCASE, PostgreSQL citext). PostgreSQL may fold further letters; what it
// folds beyond these it refuses itself, and the batch is then written row by row.
QString folded(const QString &key)
{
    QString f = key;
    for (QChar &c : f)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return f;
}

PGconn *serverConnection(const SharedConnection &db)
{
    const QVariant handle = db.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

QString resultMessage(PGconn *connection, const PGresult *result)
{
    QString text = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)).trimmed();
    if (text.isEmpty())
        text = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    if (text.isEmpty())
        text = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    return text.isEmpty() ? QStringLiteral("数据库错误") : text;
}

// A value in COPY's text form: \N for Null; a backslash, tab and line break escaped.
void appendCopyValue(QByteArray &line, const QVariant &value)
{
    if (value.isNull()) {
        line += "\\N";
        return;
    }
    if (value.typeId() == QMetaType::Bool) {
        line += value.toBool() ? 't' : 'f';
        return;
    }
    const QByteArray bytes = value.toString().toUtf8();
    for (const char c : bytes) {
        switch (c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += c;
        }
    }
}
} // namespace

BatchWriter::BatchWriter(const SharedConnection &db, const InsertStatement &statement, const Written &written,
                         int batchSize)
    : m_db(db), m_statement(statement), m_written(written), m_batchSize(qMax(1, batchSize)),
      m_server(!db.dialect().isEmbedded()), m_insert(db.database()), m_keysInTable(db.database())
{
    const QStringList &fields = statement.fields();
    const Schema::Table *table = Schema::findTable(statement.table());
    for (int i = 0; i < fields.size(); ++i) {
        m_integer << (Schema::typeOf(statement.table(), fields.at(i)) == Schema::Type::Integer);
        if (table && fields.at(i).compare(table->uniqueKey, Qt::CaseInsensitive) == 0)
            m_keyField = i;
    }
    if (!db.isOpen()) {
        m_prepareError = QStringLiteral("数据库没有连接");
        return;
    }
    if (!m_insert.prepare(statement.sql())) {
        m_prepareError = errorText(m_insert.lastError());
        return;
    }
    if (m_keyField >= 0) {
        m_keyName = fields.at(m_keyField);
        QStringList markers;
        for (int i = 0; i < m_batchSize; ++i)
            markers << QStringLiteral("?");
        m_keysInTable.setForwardOnly(true);
        if (!m_keysInTable.prepare(QStringLiteral("select %1 from %2 where %1 in (%3)")
                                       .arg(m_keyName, statement.table(), markers.join(QLatin1Char(',')))))
            m_prepareError = errorText(m_keysInTable.lastError());
    }
    m_copySql = QStringLiteral("copy %1(%2) from stdin").arg(statement.table(), fields.join(QLatin1Char(','))).toUtf8();
}

BatchWriter::~BatchWriter() = default;

QString BatchWriter::add(int tag, const QVariantList &values)
{
    if (!m_prepareError.isEmpty())
        return m_prepareError;
    const QString refused = SharedConnection::refusedValues(values);
    if (!refused.isEmpty())
        return refused;
    QVariantList checked = values;
    for (int i = 0; i < checked.size() && i < m_integer.size(); ++i) {
        if (!m_integer.at(i) || checked.at(i).typeId() != QMetaType::QString)
            continue;
        // Both engines take a whole number written as text, and refuse anything else.
        const QString text = checked.at(i).toString();
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            return QStringLiteral("%1必须是整数: %2").arg(m_statement.fields().at(i), text);
        checked[i] = int(n);
    }
    if (m_keyField >= 0 && checked.value(m_keyField).toString().isEmpty())
        return QStringLiteral("%1不能为空").arg(m_keyName);
    if (m_rows.isEmpty())
        m_firstQueued.start();
    m_rows.append({tag, checked});
    if (m_rows.size() >= m_batchSize || m_firstQueued.elapsed() >= kMaxWaitMs)
        flush();
    return {};
}

void BatchWriter::refuseDuplicates(QList<Row> &rows, Outcome &outcome)
{
    if (m_keyField < 0 || rows.isEmpty())
        return;
    QHash<QString, int> first; // folded key → tag of the first row with it
    QList<bool> refused(rows.size(), false);
    QHash<int, QString> reasons;
    for (int i = 0; i < rows.size(); ++i) {
        const QString key = rows.at(i).values.at(m_keyField).toString();
        const auto seen = first.constFind(folded(key));
        if (seen != first.constEnd()) {
            refused[i] = true;
            reasons.insert(i, QStringLiteral("%1与第%2行重复: %3").arg(m_keyName).arg(*seen).arg(key));
        } else {
            first.insert(folded(key), rows.at(i).tag);
        }
    }
    // One query for the batch's keys; the markers left over are Null, which match nothing.
    for (int i = 0; i < m_batchSize; ++i)
        m_keysInTable.bindValue(i, i < rows.size() ? rows.at(i).values.at(m_keyField) : QVariant());
    QHash<QString, bool> inTable;
    if (m_keysInTable.exec()) {
        while (m_keysInTable.next())
            inTable.insert(folded(m_keysInTable.value(0).toString()), true);
    }
    // A query that failed checks nothing: the engine's own refusal still holds.
    m_keysInTable.finish();
    for (int i = 0; i < rows.size(); ++i) {
        const QString key = rows.at(i).values.at(m_keyField).toString();
        if (!refused.at(i) && inTable.contains(folded(key))) {
            refused[i] = true;
            reasons.insert(i, QStringLiteral("%1已存在: %2").arg(m_keyName, key));
        }
    }
    if (reasons.isEmpty())
        return;
    QList<Row> kept;
    for (int i = 0; i < rows.size(); ++i) {
        if (refused.at(i))
            outcome.refused.append({rows.at(i).tag, reasons.value(i)});
        else
            kept.append(rows.at(i));
    }
    rows = kept;
}

void BatchWriter::flush()
{
    if (m_rows.isEmpty())
        return;
    QList<Row> rows;
    rows.swap(m_rows);
    Outcome outcome;
    refuseDuplicates(rows, outcome);
    bool copied = false;
    if (m_server && !rows.isEmpty()) {
        QString refusal;
        try {
            m_db.begin();
            refusal = copyRows(rows);
            if (refusal.isEmpty()) {
                copied = true;
                m_db.commit();
                outcome.inserted += int(rows.size());
            }
        } catch (const DatabaseError &e) {
            if (copied) // the batch is lost as a whole (a check deferred to the commit)
                for (const Row &r : rows)
                    outcome.refused.append({r.tag, e.message()});
        }
        if (m_db.inTransaction()) {
            try {
                m_db.rollback();
            } catch (const DatabaseError &) {
            }
        }
    }
    if (!copied && !rows.isEmpty())
        writeRowByRow(rows, outcome);
    // Refusals in the order of the rows.
    std::stable_sort(outcome.refused.begin(), outcome.refused.end(),
                     [](const Refusal &a, const Refusal &b) { return a.tag < b.tag; });
    if (m_written)
        m_written(outcome);
}

QByteArray BatchWriter::copyLine(const QVariantList &values) const
{
    QByteArray line;
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += '\t';
        appendCopyValue(line, m_db.bindable(values.at(i)));
    }
    line += '\n';
    return line;
}

QString BatchWriter::copyRows(const QList<Row> &rows)
{
    PGconn *connection = serverConnection(m_db);
    if (!connection)
        return QStringLiteral("数据库没有连接");
    PGresult *started = PQexec(connection, m_copySql.constData());
    if (PQresultStatus(started) != PGRES_COPY_IN) {
        const QString message = resultMessage(connection, started);
        PQclear(started);
        while (PGresult *rest = PQgetResult(connection))
            PQclear(rest);
        return message;
    }
    PQclear(started);
    QByteArray data;
    data.reserve(qsizetype(rows.size()) * 320);
    bool sent = true;
    for (const Row &r : rows) {
        data += copyLine(r.values);
        if (data.size() >= (1 << 20)) {
            sent = sent && PQputCopyData(connection, data.constData(), int(data.size())) == 1;
            data.truncate(0);
        }
    }
    if (!data.isEmpty())
        sent = sent && PQputCopyData(connection, data.constData(), int(data.size())) == 1;
    PQputCopyEnd(connection, sent ? nullptr : "import cancelled");
    QString message;
    while (PGresult *result = PQgetResult(connection)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK && message.isEmpty())
            message = resultMessage(connection, result);
        PQclear(result);
    }
    if (!sent && message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    return message;
}

void BatchWriter::writeRowByRow(const QList<Row> &rows, Outcome &outcome)
{
    try {
        m_db.begin();
    } catch (const DatabaseError &e) {
        for (const Row &r : rows)
            outcome.refused.append({r.tag, e.message()});
        return;
    }
    // PostgreSQL aborts the whole transaction on a failed statement, so each row is
    // guarded by a savepoint there; SQLite undoes the failed statement alone.
    int inserted = 0;
    QList<int> written; // tags, should the batch be lost
    auto abandon = [&](const QString &message, int from) {
        try {
            m_db.rollback();
        } catch (const DatabaseError &) {
        }
        for (const int tag : std::as_const(written))
            outcome.refused.append({tag, message});
        for (int i = from; i < rows.size(); ++i)
            outcome.refused.append({rows.at(i).tag, message});
        inserted = 0;
    };
    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows.at(i);
        try {
            if (m_server)
                m_db.savepoint(kSavepoint);
        } catch (const DatabaseError &e) {
            abandon(e.message(), i);
            return;
        }
        for (int v = 0; v < r.values.size(); ++v)
            m_insert.bindValue(v, m_db.bindable(r.values.at(v)));
        const bool ok = m_insert.exec();
        const QSqlError failure = ok ? QSqlError() : m_insert.lastError();
        m_insert.finish();
        if (!ok && !m_server && !undoneAlone(failure)) {
            abandon(errorText(failure), i);
            return;
        }
        try {
            if (m_server && !ok)
                m_db.rollbackToSavepoint(kSavepoint);
            if (m_server)
                m_db.releaseSavepoint(kSavepoint);
        } catch (const DatabaseError &e) {
            // The transaction is in no known state: give the whole batch up.
            abandon(e.message(), ok ? i : i + 1);
            if (!ok)
                outcome.refused.append({r.tag, errorText(failure)});
            return;
        }
        if (ok) {
            ++inserted;
            written << r.tag;
        } else {
            outcome.refused.append({r.tag, errorText(failure)});
        }
    }
    try {
        m_db.commit();
        outcome.inserted += inserted;
    } catch (const DatabaseError &e) {
        abandon(e.message(), int(rows.size()));
    }
}
