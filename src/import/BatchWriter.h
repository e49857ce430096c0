// SPDX-License-Identifier: MIT
#pragma once
#include "import/InsertStatement.h"

#include <QElapsedTimer>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>

class SharedConnection;

// Writes the rows of an import in batches, each batch one transaction, so that a crash
// loses at most the batch being written and other workstations wait at most for one.
//
// Each row is checked as it is queued (its table's key present, whole numbers in the
// integer columns, no NUL character), and each batch before it is written: keys twice in
// the batch or already in the table, found by one query for the whole batch. The rows
// that pass are written by the engine's bulk path: on SQLite one prepared insert reused
// for every row; on PostgreSQL one COPY ... FROM STDIN through libpq. Should the engine
// refuse the COPY all the same (another workstation took a key meanwhile, a rule the
// program does not check), that batch is written again row by row, each row under a
// savepoint, to find the rows refused; the others stay.
class BatchWriter
{
public:
    // Rows per batch. Measured with bench_import (100,000 books): on SQLite a commit
    // costs a few milliseconds of file sync, so batches of 100 were about 25 % slower
    // than 1000; on PostgreSQL a COPY of 1000 rows runs at nearly the rate of one COPY
    // of all of them. Larger batches gain little and lose more in a crash.
    static constexpr int kDefaultBatchSize = 1000;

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
    QString add(int tag, const QVariantList &values);
    // Writes the rows queued.
    void flush();
    int queued() const { return int(m_rows.size()); }

private:
    struct Row {
        int tag;
        QVariantList values;
    };

    void refuseDuplicates(QList<Row> &rows, Outcome &outcome);
    void writeRowByRow(const QList<Row> &rows, Outcome &outcome);
    // PostgreSQL's COPY of the rows inside the open transaction; the engine's message when
    // it refused them.
    QString copyRows(const QList<Row> &rows);
    QByteArray copyLine(const QVariantList &values) const;

    const SharedConnection &m_db;
    const InsertStatement &m_statement;
    Written m_written;
    int m_batchSize;
    bool m_server;
    QString m_prepareError;
    QSqlQuery m_insert;
    QSqlQuery m_keysInTable; // the table's keys among a batch's, batch-size markers
    int m_keyField = -1;     // the table's unique key among the fields, -1: none
    QString m_keyName;
    QList<bool> m_integer;   // per field: an integer column
    QByteArray m_copySql;
    QList<Row> m_rows;
    QElapsedTimer m_firstQueued;
};
