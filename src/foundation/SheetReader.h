// SPDX-License-Identifier: MIT
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// One row of a sheet as read: its number (from 1) and the texts of its cells from
// column 1 up to its last cell (an empty text where the row has no cell).
struct SheetRow {
    int number = 0;
    QStringList cells;

    QString cell(int column) const
    {
        return column >= 1 && column <= cells.size() ? cells.at(column - 1) : QString();
    }
};

// One sheet of a workbook, read for the imports: the active sheet (the first when the
// file names none), read forward one row at a time, so that memory does not grow with
// the rows (an .xls file is read whole by FreeXL).
//
// The used range is taken from A1: its last row is the last row that holds a cell, its
// last column the last column. Cell text: a number in its shortest form ("3", "2.5",
// "12345678901"), a date as "yyyy-MM-dd" ("yyyy-MM-dd hh:mm:ss" with a time of day,
// "hh:mm:ss" for a time alone), a boolean "TRUE" or "FALSE", an empty cell the empty
// text. A .csv file gives its fields as written.
//
// read() takes the whole sheet into memory instead, for the random access of
// rowCount() and cellText(): for small sheets (a written export checked, the header).
class SheetReader
{
public:
    virtual ~SheetReader() = default;

    // Opens the file and reads what comes before the rows (the workbook, its shared
    // strings and styles). Returns the empty text when it went well, else the message
    // for the operator ("无法读取文件: ...").
    virtual QString start(const QString &path) = 0;
    virtual QString sheetName() const = 0;
    // The size of the used range as the file declares it (an .xlsx sheet's <dimension>,
    // the dimensions of an .xls sheet, the records of a .csv file); 0 when it does not.
    virtual int declaredRows() const { return 0; }
    virtual int declaredColumns() const { return 0; }
    // The next row that holds a cell, rows in increasing order. False at the end of the
    // sheet, or when the file turns out damaged: then error() says why.
    virtual bool nextRow(SheetRow *row) = 0;
    QString error() const { return m_error; }

    // Reads the whole sheet (start() and every row); the empty text or the message.
    QString read(const QString &path);
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }
    QString cellText(int row, int column) const;

    // A reader for the file's kind, started: .xlsx (Office Open XML), .xls (BIFF) or
    // .csv (UTF-8, UTF-16 or GBK). A workbook whose content says the other workbook kind
    // than its name is read as what it is. Returns nullptr and sets *error when the file
    // cannot be read.
    static std::unique_ptr<SheetReader> openForward(const QString &path, QString *error = nullptr);
    // The same, read whole.
    static std::unique_ptr<SheetReader> open(const QString &path, QString *error = nullptr);

    // What the import windows show when a sheet is chosen: the used range and row 1.
    struct Outline {
        int rows = 0;
        int columns = 0;
        QStringList header; // the texts of row 1, one per column
    };
    // The size the file declares, else the size found by reading it through once; false
    // with *error when it cannot be read.
    static bool outline(const QString &path, Outline *outline, QString *error);

    // "无法读取文件: <file name>: <reason>".
    static QString readError(const QString &path, const QString &reason);

protected:
    QString m_error;

private:
    QString readRows();

    QList<QStringList> m_table; // read(): the rows by number - 1
    int m_rowCount = 0;
    int m_columnCount = 0;
};
