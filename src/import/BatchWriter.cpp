// SPDX-License-Identifier: MIT
#include "import/BatchWriter.h"

#include "foundation/Schema.h"
#include "foundation/SharedConnection.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <algorithm>
#include <libpq-fe.h>
#include <limits>
#include <sqlite3.h>

namespace {
// The savepoint set around each PostgreSQL row in writeRowByRow. One name serves every row,
// because each savepoint is released before the next row sets it again.
const QString kSavepoint = QStringLiteral("import_row");
// A batch is flushed once its first row has waited this long. This is checked only inside add(),
// so a slowly filling batch goes out with the next row that arrives after the wait.
constexpr qint64 kMaxWaitMs = 1000;
// Replaces the connection's wal_autocheckpoint for the writer's lifetime. The destructor puts back
// the value read in the constructor.
constexpr int kImportCheckpointPages = 65536;
// Rows of one SQLite insert statement (times 32 fields: well under its 32,766 markers).
constexpr int kRowsPerInsert = 32;

// Prefers the driver's own text over Qt's combined text, and falls back to a fixed message when
// both are blank, so a refusal never carries an empty reason.
QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("数据库错误") : text;
}

// Keys compare without regard to the case of Latin letters, as both engines compare
// them (SQLite NOCASE, PostgreSQL citext). PostgreSQL may fold further letters; what it
// folds beyond these it refuses itself, and the batch is then written row by row.
QString folded(const QString &key)
{
    // Only A to Z are lowered. For example, ABC-É becomes abc-É, so the in-batch and in-table
    // comparisons agree with NOCASE.
    QString f = key;
    for (QChar &c : f)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return f;
}

// The engine's own handle behind Qt's connection.
template <typename Handle>
Handle *driverHandle(const SharedConnection &db, const char *typeName)
{
    // Qt's driver exposes its native handle as a QVariant holding a pointer. The type-name check
    // stands before the cast, so a different driver yields nullptr rather than a misread pointer.
    const QVariant handle = db.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), typeName) != 0)
        return nullptr;
    return *static_cast<Handle *const *>(handle.constData());
}

QString sqliteMessage(sqlite3 *db)
{
    // Reads the connection's latest error, so it must be called before another call on the same
    // connection replaces it.
    const QString text = QString::fromUtf8(sqlite3_errmsg(db)).trimmed();
    return text.isEmpty() ? QStringLiteral("数据库错误") : text;
}

QString resultMessage(PGconn *connection, const PGresult *result)
{
    // Tries the primary diagnostic field, then the result's full message, then the connection's
    // message, taking the first that is not blank.
    QString text = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)).trimmed();
    if (text.isEmpty())
        text = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    if (text.isEmpty())
        text = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    return text.isEmpty() ? QStringLiteral("数据库错误") : text;
}

// Binds one value: texts as the UTF-16 they are (SQLite converts them), numbers as
// numbers, Null as Null. `keep` holds a text made here until the statement has run.
void bindSqlite(sqlite3_stmt *statement, int index, const QVariant &value, QString *keep)
{
    // Null is tested first, so a null QVariant of any type binds as SQL NULL rather than as zero
    // or an empty text.
    if (value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return;
    case QMetaType::Bool:
        sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Double:
        sqlite3_bind_double(statement, index, value.toDouble());
        return;
    case QMetaType::QString: {
        // The QString inside the variant is used in place, so SQLITE_STATIC depends on `value`
        // living until the statement is reset. Sizes are in bytes, two per UTF-16 unit.
        const QString &text = *static_cast<const QString *>(value.constData());
        sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * 2), SQLITE_STATIC);
        return;
    }
    // Any other type, a date for example, is bound as its string form, held in *keep.
    default:
        *keep = value.toString();
        sqlite3_bind_text16(statement, index, keep->utf16(), int(keep->size() * 2), SQLITE_TRANSIENT);
    }
}

// A value in COPY's text form: \N for Null; a backslash, tab and line break escaped.
void appendCopyValue(QByteArray &line, const QVariant &value)
{
    // \N is COPY's null marker, distinct from an empty field, which COPY reads as an empty string.
    if (value.isNull()) {
        line += "\\N";
        return;
    }
    // Bool goes as t or f, which PostgreSQL reads as boolean. Every other type goes as QVariant's
    // string form.
    if (value.typeId() == QMetaType::Bool) {
        line += value.toBool() ? 't' : 'f';
        return;
    }
    const QByteArray bytes = value.toString().toUtf8();
    // A scan comes first: most values need no escaping and are appended in one piece.
    const bool plain = std::none_of(bytes.cbegin(), bytes.cend(),
                                    [](char c) { return c == '\\' || c == '\t' || c == '\n' || c == '\r'; });
    if (plain) {
        line += bytes;
        return;
    }
    // Example: the text a, tab, b is appended as the four bytes a, backslash, t, b.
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

// markers(3, true) gives $1,$2,$3 for libpq; markers(3, false) gives ?,?,? for SQLite.
QString markers(int count, bool numbered)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << (numbered ? QStringLiteral("$%1").arg(i) : QStringLiteral("?"));
    return list.join(QLatin1Char(','));
}
} // namespace

// A batchSize below 1 becomes 1. A dialect that is not embedded takes the server path (libpq COPY
// and Qt's prepared insert); otherwise the writer uses SQLite's C API directly.
BatchWriter::BatchWriter(const SharedConnection &db, const InsertStatement &statement, const Written &written,
                         int batchSize)
    : m_db(db), m_statement(statement), m_written(written), m_batchSize(qMax(1, batchSize)),
      m_server(!db.dialect().isEmbedded()), m_insert(db.database())
{
    // m_integer records, per field, whether the schema types it Integer, for add()'s conversion.
    // m_keyField becomes the index of the table's unique key among the fields, matched
    // case-insensitively; later code treats a negative value as no key.
    const QStringList &fields = statement.fields();
    const Schema::Table *table = Schema::findTable(statement.table());
    for (int i = 0; i < fields.size(); ++i) {
        m_integer << (Schema::typeOf(statement.table(), fields.at(i)) == Schema::Type::Integer);
        if (table && fields.at(i).compare(table->uniqueKey, Qt::CaseInsensitive) == 0)
            m_keyField = i;
    }
    if (m_keyField >= 0)
        m_keyName = fields.at(m_keyField);
    // A closed connection leaves m_prepareError set, and add() then returns it for every row.
    if (!db.isOpen()) {
        m_prepareError = QStringLiteral("数据库没有连接");
        return;
    }
    // The server keeps Qt's prepared insert for row-by-row writes and builds the COPY command for
    // whole batches. m_pg may be null, which copyRows and keysInTable report as failure.
    if (m_server) {
        m_pg = driverHandle<PGconn>(db, "PGconn*");
        if (!m_insert.prepare(statement.sql()))
            m_prepareError = errorText(m_insert.lastError());
        m_copySql = QStringLiteral("copy %1(%2) from stdin").arg(statement.table(), fields.join(QLatin1Char(','))).toUtf8();
        return;
    }
    m_sqlite = driverHandle<sqlite3>(db, "sqlite3*");
    if (!m_sqlite) {
        m_prepareError = QStringLiteral("数据库没有连接");
        return;
    }
    // Sets m_prepareError on failure. Later prepares run only while it is empty, so the first
    // error is the one kept.
    const auto prepare = [this](const QString &sql, sqlite3_stmt **prepared) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_sqlite, text.constData(), int(text.size()), prepared, nullptr) != SQLITE_OK)
            m_prepareError = sqliteMessage(m_sqlite);
    };
    // Each commit would copy the log back into the database file once it is longer
    // than 1000 pages, writing the index pages of every batch again: the log may grow
    // to 256 MB during the import, and is copied back at its end.
    sqlite3_stmt *setting = nullptr;
    if (sqlite3_prepare_v2(m_sqlite, "pragma wal_autocheckpoint", -1, &setting, nullptr) == SQLITE_OK
        && sqlite3_step(setting) == SQLITE_ROW)
        m_autoCheckpoint = sqlite3_column_int(setting, 0);
    sqlite3_finalize(setting);
    if (m_autoCheckpoint >= 0)
        sqlite3_wal_autocheckpoint(m_sqlite, kImportCheckpointPages);
    // The single-row insert, used for rows past the last full group and to retry a group that
    // SQLite refused.
    prepare(statement.sql(), &m_sqliteInsert);
    QStringList rowsMarkers;
    // Example: with 3 fields, each row is (?,?,?) and the statement repeats it 32 times, giving 96
    // markers that insertRows fills row by row.
    const QString rowMarkers = QLatin1Char('(') + markers(int(fields.size()), false) + QLatin1Char(')');
    for (int i = 0; i < kRowsPerInsert; ++i)
        rowsMarkers << rowMarkers;
    if (m_prepareError.isEmpty())
        prepare(QStringLiteral("insert into %1(%2) values%3")
                    .arg(statement.table(), fields.join(QLatin1Char(',')), rowsMarkers.join(QLatin1Char(','))),
                &m_sqliteInsertMany);
    // Has exactly m_batchSize markers, all bound by keysInTable. add() flushes at m_batchSize
    // rows, so a batch never needs more.
    if (m_keyField >= 0 && m_prepareError.isEmpty())
        prepare(QStringLiteral("select %1 from %2 where %1 in (%3)")
                    .arg(m_keyName, statement.table(), markers(m_batchSize, false)),
                &m_sqliteKeys);
}

// sqlite3_finalize does nothing on a null statement, which is what the server path leaves in all
// three.
BatchWriter::~BatchWriter()
{
    sqlite3_finalize(m_sqliteInsert);
    sqlite3_finalize(m_sqliteInsertMany);
    sqlite3_finalize(m_sqliteKeys);
    // Restores the saved setting. Outside a transaction, a passive checkpoint then copies back the
    // log that grew during the import, without waiting on readers.
    if (m_sqlite && m_autoCheckpoint >= 0) {
        sqlite3_wal_autocheckpoint(m_sqlite, m_autoCheckpoint);
        if (!m_db.inTransaction())
            sqlite3_wal_checkpoint_v2(m_sqlite, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

// Checks a row before queuing it. A returned message refuses this row alone and leaves the queue
// untouched; accepted rows are reported later through m_written when their batch is flushed.
QString BatchWriter::add(int tag, QVariantList checked)
{
    if (!m_prepareError.isEmpty())
        return m_prepareError;
    const QString refused = SharedConnection::refusedValues(checked);
    if (!refused.isEmpty())
        return refused;
    // Only Integer fields that hold text are converted. The loop stops at the shorter of the row
    // and the field list.
    for (int i = 0; i < checked.size() && i < m_integer.size(); ++i) {
        if (!m_integer.at(i) || checked.at(i).typeId() != QMetaType::QString)
            continue;
        // Both engines take a whole number written as text, and refuse anything else.
        const QString text = checked.at(i).toString();
        bool ok = false;
        // Example: " 42 " trims to 42 and is stored as int 42; "4.5" and "3000000000" are refused,
        // naming the field and the text as given.
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            return QStringLiteral("%1必须是整数: %2").arg(m_statement.fields().at(i), text);
        checked[i] = int(n);
    }
    // The key is checked after conversion. A key outside the row reads as a null variant, whose
    // empty text is refused here.
    if (m_keyField >= 0 && checked.value(m_keyField).toString().isEmpty())
        return QStringLiteral("%1不能为空").arg(m_keyName);
    // The timer restarts with the first row of each batch, so kMaxWaitMs counts from the oldest
    // queued row.
    if (m_rows.isEmpty())
        m_firstQueued.start();
    m_rows.append({tag, std::move(checked)});
    if (m_rows.size() >= m_batchSize || m_firstQueued.elapsed() >= kMaxWaitMs)
        flush();
    return {};
}

// Collects, folded, those of the batch's keys that the table already holds. Returns false when the
// query failed, in which case the set is not used.
bool BatchWriter::keysInTable(const QList<Row> &rows, QSet<QString> *keys)
{
    if (m_sqlite) {
        // The markers left over are Null, which match nothing.
        QList<QString> kept(m_batchSize);
        for (int i = 0; i < m_batchSize; ++i) {
            if (i < rows.size())
                bindSqlite(m_sqliteKeys, i + 1, rows.at(i).values.at(m_keyField), &kept[i]);
            else
                sqlite3_bind_null(m_sqliteKeys, i + 1);
        }
        int rc;
        // Each stored key is folded like the batch keys, so a stored abc matches a queued ABC.
        while ((rc = sqlite3_step(m_sqliteKeys)) == SQLITE_ROW) {
            const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(m_sqliteKeys, 0));
            keys->insert(folded(QString::fromUtf16(text, sqlite3_column_bytes16(m_sqliteKeys, 0) / 2)));
        }
        // Reset and clearing the bindings ready the statement for the next batch and drop its
        // pointers into kept before kept is destroyed.
        sqlite3_reset(m_sqliteKeys);
        sqlite3_clear_bindings(m_sqliteKeys);
        return rc == SQLITE_DONE;
    }
    if (!m_pg)
        return false;
    // On PostgreSQL, the query is built per batch with one $n per row. Every key is sent as text,
    // and its type is left to the server.
    const QByteArray sql = QStringLiteral("select %1 from %2 where %1 in (%3)")
                               .arg(m_keyName, m_statement.table(), markers(int(rows.size()), true))
                               .toUtf8();
    QList<QByteArray> texts;
    QList<const char *> values;
    texts.reserve(rows.size());
    for (const Row &r : rows)
        texts << r.values.at(m_keyField).toString().toUtf8();
    for (const QByteArray &t : std::as_const(texts))
        values << t.constData();
    PGresult *result =
        PQexecParams(m_pg, sql.constData(), int(values.size()), nullptr, values.constData(), nullptr, nullptr, 0);
    const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
    if (ok)
        for (int i = 0; i < PQntuples(result); ++i)
            keys->insert(folded(QString::fromUtf8(PQgetvalue(result, i, 0))));
    PQclear(result);
    return ok;
}

// Moves rows whose key repeats an earlier row of the batch, or already exists in the table, into
// outcome.refused. The remaining rows keep their order.
void BatchWriter::refuseDuplicates(QList<Row> &rows, Outcome &outcome)
{
    if (m_keyField < 0 || rows.isEmpty())
        return;
    QHash<QString, int> first; // folded key → tag of the first row with it
    QHash<int, QString> reasons; // by index in rows
    first.reserve(rows.size());
    // Example: keys A, b, a with tags 5, 6, 7. The third folds to a, already seen with tag 5, so
    // tag 7 is refused as repeating row 5.
    for (int i = 0; i < rows.size(); ++i) {
        const QString key = rows.at(i).values.at(m_keyField).toString();
        const auto seen = first.constFind(folded(key));
        if (seen != first.constEnd())
            reasons.insert(i, QStringLiteral("%1与第%2行重复: %3").arg(m_keyName).arg(*seen).arg(key));
        else
            first.insert(folded(key), rows.at(i).tag);
    }
    // One query for the batch's keys. A query that failed checks nothing: the engine's
    // own refusal still holds.
    QSet<QString> inTable;
    // A row already refused as a repeat keeps that reason and is not also reported as existing.
    if (keysInTable(rows, &inTable) && !inTable.isEmpty()) {
        for (int i = 0; i < rows.size(); ++i) {
            const QString key = rows.at(i).values.at(m_keyField).toString();
            if (!reasons.contains(i) && inTable.contains(folded(key)))
                reasons.insert(i, QStringLiteral("%1已存在: %2").arg(m_keyName, key));
        }
    }
    if (reasons.isEmpty())
        return;
    QList<Row> kept;
    kept.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const auto reason = reasons.constFind(i);
        if (reason != reasons.constEnd())
            outcome.refused.append({rows.at(i).tag, *reason});
        else
            kept.append(rows.at(i));
    }
    rows.swap(kept);
}

// Takes the queue first, so m_rows starts empty for the next batch whatever happens below.
void BatchWriter::flush()
{
    if (m_rows.isEmpty())
        return;
    QList<Row> rows;
    rows.swap(m_rows);
    Outcome outcome;
    refuseDuplicates(rows, outcome);
    bool copied = false;
    // On the server, the batch goes in one COPY inside one transaction. If begin or COPY fails,
    // copied stays false and the rows are retried one by one. If the commit fails, the whole batch
    // is refused with its message.
    if (m_server && !rows.isEmpty()) {
        try {
            m_db.begin();
            if (copyRows(rows).isEmpty()) {
                copied = true;
                m_db.commit();
                outcome.inserted += int(rows.size());
            }
        } catch (const DatabaseError &e) {
            if (copied) // the batch is lost as a whole (a check deferred to the commit)
                for (const Row &r : std::as_const(rows))
                    outcome.refused.append({r.tag, e.message()});
        }
        // A transaction is still open only when COPY reported an error or the commit threw. A
        // failing rollback is ignored, because the rows are already refused or retried below.
        if (m_db.inTransaction()) {
            try {
                m_db.rollback();
            } catch (const DatabaseError &) {
            }
        }
    }
    // SQLite batches always come here; server batches come only after COPY did not succeed.
    if (!copied && !rows.isEmpty())
        writeRowByRow(rows, outcome);
    // Refusals from the key checks, COPY and the row writes arrive in different orders. The stable
    // sort reports them in input order.
    std::stable_sort(outcome.refused.begin(), outcome.refused.end(),
                     [](const Refusal &a, const Refusal &b) { return a.tag < b.tag; });
    if (m_written)
        m_written(outcome);
}

// Each value passes through m_db.bindable before formatting, as on the row-by-row path, then
// fields are joined by tabs and the line ends with a line break.
void BatchWriter::appendCopyLine(QByteArray &data, const QVariantList &values) const
{
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            data += '\t';
        appendCopyValue(data, m_db.bindable(values.at(i)));
    }
    data += '\n';
}

// Returns an empty string on success, otherwise the first error message. Either way, every pending
// result is read, so the connection can run its next command.
QString BatchWriter::copyRows(const QList<Row> &rows)
{
    if (!m_pg)
        return QStringLiteral("数据库没有连接");
    PGresult *started = PQexec(m_pg, m_copySql.constData());
    if (PQresultStatus(started) != PGRES_COPY_IN) {
        const QString message = resultMessage(m_pg, started);
        PQclear(started);
        // Reading the remaining results returns the connection to idle after a COPY that never
        // started.
        while (PGresult *rest = PQgetResult(m_pg))
            PQclear(rest);
        return message;
    }
    PQclear(started);
    QByteArray data;
    // Data goes out in chunks of about 1 MiB. After one send fails, the short-circuit skips every
    // later PQputCopyData.
    data.reserve(1 << 20);
    bool sent = true;
    for (const Row &r : rows) {
        appendCopyLine(data, r.values);
        if (data.size() >= (1 << 20)) {
            sent = sent && PQputCopyData(m_pg, data.constData(), int(data.size())) == 1;
            data.truncate(0);
        }
    }
    if (!data.isEmpty())
        sent = sent && PQputCopyData(m_pg, data.constData(), int(data.size())) == 1;
    // Ending with an error message makes the server abort the COPY, so no part of a half-sent
    // batch is kept.
    PQputCopyEnd(m_pg, sent ? nullptr : "import cancelled");
    QString message;
    // Keeps the first non-OK result's message and clears every result.
    while (PGresult *result = PQgetResult(m_pg)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK && message.isEmpty())
            message = resultMessage(m_pg, result);
        PQclear(result);
    }
    if (!sent && message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(m_pg)).trimmed();
    return message;
}

// Binds count rows, starting at from, into the statement's markers in order, runs it once and
// resets it. On failure it sets *message, and *undoneAlone tells whether SQLite undid only this
// statement.
bool BatchWriter::insertRows(sqlite3_stmt *insert, const QList<Row> &rows, int from, int count, QString *message,
                             bool *undoneAlone)
{
    const int fields = int(m_statement.fields().size());
    // One string slot per marker, kept alive until after the step.
    QList<QString> kept(fields * count);
    for (int r = 0; r < count; ++r) {
        const QVariantList &values = rows.at(from + r).values;
        for (int i = 0; i < values.size(); ++i)
            bindSqlite(insert, r * fields + i + 1, values.at(i), &kept[r * fields + i]);
    }
    const int rc = sqlite3_step(insert);
    const bool ok = rc == SQLITE_DONE;
    // Masking the extended code with 0xff gives its primary code, so SQLITE_CONSTRAINT_UNIQUE
    // counts as SQLITE_CONSTRAINT.
    if (!ok) {
        *message = sqliteMessage(m_sqlite);
        // SQLite undoes a statement that breaks a rule (constraint, type, size, range)
        // and keeps the transaction; after any other failure it is in no known state.
        const int code = sqlite3_extended_errcode(m_sqlite) & 0xff;
        *undoneAlone = code == SQLITE_CONSTRAINT || code == SQLITE_MISMATCH || code == SQLITE_TOOBIG
            || code == SQLITE_RANGE;
    }
    // Reset lets the statement run again; the next call binds over the old values.
    sqlite3_reset(insert);
    return ok;
}

// Writes the batch in one transaction so that a refused row is reported alone while the others
// still commit. If the transaction itself is lost, every row written and every row still to come
// is refused with that message.
void BatchWriter::writeRowByRow(const QList<Row> &rows, Outcome &outcome)
{
    try {
        m_db.begin();
    } catch (const DatabaseError &e) {
        for (const Row &r : rows)
            outcome.refused.append({r.tag, e.message()});
        return;
    }
    // Added to outcome only once the commit succeeds.
    int inserted = 0;
    QList<int> written; // tags, should the batch be lost
    // Rolls back, then refuses the rows already written and every row from index `from` on.
    auto abandon = [&](const QString &message, int from) {
        try {
            m_db.rollback();
        } catch (const DatabaseError &) {
        }
        for (const int tag : std::as_const(written))
            outcome.refused.append({tag, message});
        for (int i = from; i < rows.size(); ++i)
            outcome.refused.append({rows.at(i).tag, message});
    };
    // One row by itself; false when the transaction is given up.
    auto writeOne = [&](int i) {
        const Row &r = rows.at(i);
        QString message;
        bool ok = false;
        if (!m_server) {
            bool alone = false;
            ok = insertRows(m_sqliteInsert, rows, i, 1, &message, &alone);
            if (!ok && !alone) {
                abandon(message, i);
                return false;
            }
        } else {
            // PostgreSQL aborts the whole transaction on a failed statement: each row is
            // guarded by a savepoint.
            try {
                // Opens the savepoint that guards this one row.
                m_db.savepoint(kSavepoint);
            } catch (const DatabaseError &e) {
                abandon(e.message(), i);
                return false;
            }
            for (int v = 0; v < r.values.size(); ++v)
                m_insert.bindValue(v, m_db.bindable(r.values.at(v)));
            ok = m_insert.exec();
            if (!ok)
                message = errorText(m_insert.lastError());
            m_insert.finish();
            try {
                if (!ok)
                    m_db.rollbackToSavepoint(kSavepoint);
                m_db.releaseSavepoint(kSavepoint);
            } catch (const DatabaseError &e) {
                // The transaction is in no known state: give the whole batch up.
                if (!ok)
                    outcome.refused.append({r.tag, message});
                // When the failing row was already refused with its own message, abandon starts
                // after it, so no tag is refused twice.
                abandon(e.message(), ok ? i : i + 1);
                return false;
            }
        }
        if (ok) {
            ++inserted;
            written << r.tag;
        } else {
            outcome.refused.append({r.tag, message});
        }
        return true;
    };
    // Example: 70 rows run as two statements of 32 rows each, then 6 single rows.
    int i = 0;
    while (i < rows.size()) {
        // SQLite: several rows a statement, which opens the table and its indexes once for
        // them; should one be refused, SQLite undoes the statement and its rows go one by one.
        if (m_sqliteInsertMany && !qEnvironmentVariableIsSet("XONE") && rows.size() - i >= kRowsPerInsert) {
            QString message;
            bool alone = false;
            // On success, all 32 rows are counted and i moves past them.
            if (insertRows(m_sqliteInsertMany, rows, i, kRowsPerInsert, &message, &alone)) {
                for (const int end = i + kRowsPerInsert; i < end; ++i) {
                    ++inserted;
                    written << rows.at(i).tag;
                }
                continue;
            }
            // A failure that SQLite does not confine to the statement gives up the transaction
            // from row i on.
            if (!alone) {
                abandon(message, i);
                return;
            }
            // SQLite undid all 32 rows, so each is retried alone to find which ones are refused.
            for (const int end = i + kRowsPerInsert; i < end; ++i)
                if (!writeOne(i))
                    return;
            continue;
        }
        if (!writeOne(i))
            return;
        ++i;
    }
    // Only a committed transaction adds its rows to outcome.inserted.
    try {
        m_db.commit();
        outcome.inserted += inserted;
    } catch (const DatabaseError &e) {
        // Passing rows.size() means only the rows already written are refused, with the commit's
        // message.
        abandon(e.message(), int(rows.size()));
    }
}
