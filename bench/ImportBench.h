// SPDX-License-Identifier: MIT
#pragma once
#include "BenchTable.h"

#include <QList>
#include <QString>

class SharedConnection;

// The files the import benchmarks read: the 31-column book sheet as .xlsx (inline
// strings, as a writer in constant memory writes them, and a shared-string table, as
// Excel writes it) and as .csv, and as many CNMARC records; beside each, the rows the
// import stores, already converted, as a header-less CSV for the engine's own loader.
struct ImportFiles {
    int rows = 0;
    QString numberPrefix; // every 编号 of the sheets starts with it
    QString xlsxInline;
    QString xlsxShared;   // empty when not written
    QString csv;
    QString booksBaseline; // empty when not written
    QString marc;
    QString marcBaseline;  // empty when not written
    qint64 marcStart = 900000000; // the MARC rows are numbered from here + 1
    QString marcOperator;         // 登记人 of the MARC rows
};

namespace ImportBench {

// Writes the files into folder; `full` adds the shared-string workbook and the baselines.
ImportFiles writeFiles(const QString &folder, int rows, bool full);

// Each import beside its baseline, the engine's bulk path for the same rows: SQLite's
// shell .import of the CSV into a temporary table, PostgreSQL's \copy, then one
// insert ... select into 图书 with its indexes. Three rounds, program and engine
// alternating; the medians, and the program's rate as a share of the baseline's with
// the goal beside it.
void compare(BenchTable &table, const SharedConnection &db, const QString &engine, const ImportFiles &files,
             const QString &operatorName, const QString &folder);

// Peak memory (/usr/bin/time -f %M) of `bookctl import` of each file kind into a new
// SQLite database, for each number of rows.
void peakMemory(BenchTable &table, const QString &folder, const QString &bookctl, const QList<int> &sizes);

} // namespace ImportBench
