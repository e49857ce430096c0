// SPDX-License-Identifier: MIT
#pragma once
#include "import/BatchWriter.h"
#include "import/ImportResult.h"
#include "import/InsertStatement.h"
#include "import/MarcFile.h"

#include <QList>
#include <QStringList>

class SharedConnection;

// One row of the MARC import list: the thirteen values of MarcRecord::values() (the first,
// 名称, as the operator may have edited it) and the number its failure line shows.
struct MarcImportRow {
    int row = 0;
    QStringList values;
};

// Inserts the rows of the MARC list into 图书 with the books import's statement, every
// value bound: 编号 numbered from start + 1, 条形码 the ISBN, 页数 the leading number of
// "320页", 入库时间 today, 登记人 the operator.
namespace MarcImport {

// The start number as typed: a whole number (blanks around it allowed) small enough
// that the numbers of a run cannot overflow.
bool parseStart(const QString &text, qint64 *start);
// "请输入合法的数字！"
QString invalidStartMessage();

// The values written for one row, in the statement's order; 入库时间 is `today` (the
// clock's day when invalid).
QList<ImportValue> rowValues(const QStringList &values, qint64 number, const QString &operatorName,
                             const QDate &today = {});
const InsertStatement &statement();

// Inserts the list (the window's, after review). Progress counts list rows from 1; the
// list ends early after the batch being written when *stop becomes true.
ImportResult run(const QList<MarcImportRow> &rows, qint64 start, const QString &operatorName,
                 const SharedConnection &db, const ImportProgress &progress = {},
                 int batchSize = BatchWriter::kDefaultBatchSize, const bool *stop = nullptr);

// Reads the file record by record and inserts the readable ones as they come, numbered
// in file order as the list would number them; the unreadable ones are failed rows by
// their record number, as addUnreadable() counts them. A file that cannot be opened
// gives a result with error set.
ImportResult runFile(const QString &path, qint64 start, const QString &operatorName, const SharedConnection &db,
                     int batchSize = BatchWriter::kDefaultBatchSize);

// Counts the file's records that could not be read as failed rows (by their record number,
// with their reason and no failure line: the window lists them as it reads the file), so
// that the window and bookctl alike account for every record as inserted or failed.
void addUnreadable(ImportResult &result, const QList<MarcFileRecord> &records);

} // namespace MarcImport
