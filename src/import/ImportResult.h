// SPDX-License-Identifier: MIT
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A row the database refused, as the import windows report it.
struct FailedRow {
    int row = 0;        // the sheet row (the list row of the MARC import)
    QString message;    // the engine's message
    QString statement;  // the statement with its values filled in, for display
    QString memoLine;   // "row 条形码 名称" and the like, for 导入失败的行号
    QStringList cells;  // the row's texts in sheet columns 1 to 20 (spreadsheet imports)
};

// What one run of an import did.
struct ImportResult {
    QString error;            // the file could not be read: nothing was written
    int inserted = 0;
    int failed = 0;
    QList<FailedRow> failedRows;
    QList<int> skippedRows;   // rows left out without a statement (loans without 编号 or
                              // 名称; wholly blank rows of books, periodicals and loans)
    int blankRows = 0;        // how many of the skipped rows were wholly blank
    int endedAtRow = 0;       // readers: the row with an empty key that ended the import
    int lastRow = 0;          // the last row read (sheet row, or list row + 1)
    bool stopped = false;     // the operator pressed 停止
    int unreadRows = 0;       // rows not read because of it
    QString readFailure;      // the file broke off after lastRow; the rows before it stay
    qint64 elapsedMs = 0;

    // "成功导入了N行" and "导入失败了M行".
    QStringList summaryLines() const;
    // What else became of the sheet's rows: "跳过空行N行" when blank rows were skipped, the
    // row that ended a reader import, the rows a stop left unread ("已停止, 未读取 N 行"),
    // and why the file could not be read to its end.
    QStringList noteLines() const;
    // "已停止, 未读取 N 行".
    QString stoppedLine() const;
    // The failure lines, the summary lines, then the note lines: what the window adds to
    // 导入失败的行号. A failed row without a line of its own (a MARC record the window
    // reported as it read the file) adds none.
    QStringList memoLines() const;
    // The statement of the last failed row that has one, empty when none has.
    QString lastFailedStatement() const;
};

// Progress of a run: the row being read and the last row (0 when not known). Called for
// every row.
using ImportProgress = std::function<void(int row, int lastRow)>;
