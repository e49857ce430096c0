// SPDX-License-Identifier: MIT
#pragma once
#include "import/InsertStatement.h"

#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>

class SharedConnection;
struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

// Writes the rows of an import in batches, each batch one transaction, so that a crash
// loses at most the batch being written and other workstations wait at most for one.
//
// Each row is checked as it is queued (its table's key present, whole numbers in the
// integer columns, no NUL character), and each batch before it is written: keys twice in
// the batch or already in the table, found by one query for the whole batch. The rows
// that pass are written by the engine's bulk path, on the connection Qt's driver holds:
// on SQLite one insert prepared through SQLite's own interface and reused for every row
// (a row SQLite refuses is undone alone); on PostgreSQL one COPY ... FROM STDIN through
// libpq. Should the server refuse the COPY all the same (another workstation took a
// key meanwhile, a rule the program does not check), that batch is written again row by
// row, each row under a savepoint, to find the rows refused; the others stay.
class BatchWriter
{
public:
    // Rows per batch. Measured with bench_import (100,000 books into a 图书 of 100,000):
    // each SQLite commit writes every index page its rows touched again, so batches of
    // 1000 took more than twice as long as batches of 10,000.
    static constexpr int kDefaultBatchSize = 10000;

    // A row the database or the checks refused, by the tag the caller gave it.
    struct Refusal {
        int tag = 0;
        QString message;
    };
    // What became of the rows of one batch.
    struct Outcome {
        int inserted = 0;
        QList<Refusal> refused; // in the order the rows were queued
    };
    using Written = std::function<void(const Outcome &)>;

    // `written` is called after each batch, before the next row is queued.
    BatchWriter(const SharedConnection &db, const InsertStatement &statement, const Written &written,
                int batchSize = kDefaultBatchSize);
    ~BatchWriter();
    BatchWriter(const BatchWriter &) = delete;
    BatchWriter &operator=(const BatchWriter &) = delete;

    // Checks a row (values in the statement's order) and queues it; writes the batch
    // when it is full or its first row has waited a second. Returns why the row is
    // refused without being queued, or the empty text.
    QString add(int tag, QVariantList values);
    // Writes the rows queued.
    void flush();
    int queued() const { return int(m_rows.size()); }

private:
    struct Row {
        int tag;
        QVariantList values;
    };

    void refuseDuplicates(QList<Row> &rows, Outcome &outcome);
    // The keys among the rows' that the table holds, folded; false when the query failed
    // (then nothing is refused before the engine sees the rows).
    bool keysInTable(const QList<Row> &rows, QSet<QString> *keys);
    void writeRowByRow(const QList<Row> &rows, Outcome &outcome);
    // SQLite: `count` rows from `from` by a prepared insert of that many rows; the
    // engine's message when refused, and whether the transaction is still as it was (a
    // refused statement is undone alone).
    bool insertRows(sqlite3_stmt *insert, const QList<Row> &rows, int from, int count, QString *message,
                    bool *undoneAlone);
    // PostgreSQL's COPY of the rows inside the open transaction; the engine's message when
    // it refused them.
    QString copyRows(const QList<Row> &rows);
    void appendCopyLine(QByteArray &data, const QVariantList &values) const;

    const SharedConnection &m_db;
    const InsertStatement &m_statement;
    Written m_written;
    int m_batchSize;
    bool m_server;
    QString m_prepareError;
    sqlite3 *m_sqlite = nullptr;
    sqlite3_stmt *m_sqliteInsert = nullptr;
    sqlite3_stmt *m_sqliteInsertMany = nullptr; // several rows a statement
    sqlite3_stmt *m_sqliteKeys = nullptr; // batch-size markers, Null where unused
    int m_autoCheckpoint = -1;            // the connection's own, restored at the end
    pg_conn *m_pg = nullptr;
    QSqlQuery m_insert;    // PostgreSQL, row by row
    int m_keyField = -1;   // the table's unique key among the fields, -1: none
    QString m_keyName;
    QList<bool> m_integer; // per field: an integer column
    QByteArray m_copySql;
    QList<Row> m_rows;
    QElapsedTimer m_firstQueued;
};
