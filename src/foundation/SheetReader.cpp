// SPDX-License-Identifier: MIT
#include "foundation/SheetReader.h"

#include "foundation/CsvSheetReader.h"
#include "foundation/XlsSheetReader.h"
#include "foundation/XlsxSheetReader.h"

#include <QFile>
#include <QFileInfo>

namespace {

enum class Kind { Unknown, Xlsx, Xls, Csv };

// The first bytes tell a zip container (xlsx) from a compound file (xls).
Kind kindByContent(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Kind::Unknown;
    const QByteArray head = file.read(8);
    if (head.startsWith("PK\x03\x04"))
        return Kind::Xlsx;
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return Kind::Xls;
    return Kind::Unknown;
}

Kind kindByName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm"))
        return Kind::Xlsx;
    if (suffix == QLatin1String("xls"))
        return Kind::Xls;
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        return Kind::Csv;
    return Kind::Unknown;
}
}

QString SheetReader::readError(const QString &path, const QString &reason)
{
    return QStringLiteral("无法读取文件: %1: %2").arg(QFileInfo(path).fileName(), reason);
}

// Builds the reader for the file's kind and starts it. Every failure returns nullptr; a failure
// found here gets its reason wrapped by readError, while start()'s own message is passed on
// unchanged because it is already written for the operator.
std::unique_ptr<SheetReader> SheetReader::openForward(const QString &path, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = readError(path, reason);
        return nullptr;
    };
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("文件不存在"));
    // The name decides first. For any name except .csv, a recognised signature overrides it: a
    // ".xls" that is really a zip container is read as xlsx, and a ".dat" with a workbook
    // signature still opens. A .csv or .txt name is never checked by content, so a text file that
    // starts with "PK" stays CSV.
    Kind kind = kindByName(path);
    if (kind != Kind::Csv) {
        const Kind content = kindByContent(path);
        if (content != Kind::Unknown)
            kind = content;
    }
    std::unique_ptr<SheetReader> reader;
    switch (kind) {
    case Kind::Xlsx: reader = std::make_unique<XlsxSheetReader>(); break;
    case Kind::Xls: reader = std::make_unique<XlsSheetReader>(); break;
    case Kind::Csv: reader = std::make_unique<CsvSheetReader>(); break;
    case Kind::Unknown:
        return fail(QStringLiteral("不支持的文件类型(请选择 .xls、.xlsx 或 .csv 文件)"));
    }
    const QString message = reader->start(path);
    if (!message.isEmpty()) {
        if (error)
            *error = message;
        return nullptr;
    }
    // A successful open clears *error, so a message variable reused across calls never keeps an
    // older failure.
    if (error)
        error->clear();
    return reader;
}

std::unique_ptr<SheetReader> SheetReader::open(const QString &path, QString *error)
{
    std::unique_ptr<SheetReader> reader = openForward(path, error);
    if (!reader)
        return nullptr;
    // open() reads every row straight away. If reading fails partway, the reader is dropped and
    // only the message comes back.
    const QString message = reader->readRows();
    if (!message.isEmpty()) {
        if (error)
            *error = message;
        return nullptr;
    }
    return reader;
}

QString SheetReader::read(const QString &path)
{
    // read() resets the table, the counts and the error first, so one reader can read a second
    // file.
    m_table.clear();
    m_rowCount = m_columnCount = 0;
    m_error.clear();
    const QString message = start(path);
    return message.isEmpty() ? readRows() : message;
}

QString SheetReader::readRows()
{
    SheetRow row;
    while (nextRow(&row)) {
        // nextRow skips rows without cells, and resize fills the gaps with empty rows. For
        // example, rows 1 and 4 give a table of size 4, rows 2 and 3 empty, and rowCount 4.
        if (m_table.size() < row.number)
            m_table.resize(row.number);
        m_table[row.number - 1] = row.cells;
        m_rowCount = row.number;
        m_columnCount = qMax(m_columnCount, int(row.cells.size()));
    }
    // On damage the rows read so far are dropped, so callers never see half a sheet next to an
    // error.
    if (!m_error.isEmpty()) {
        m_table.clear();
        m_rowCount = m_columnCount = 0;
        return m_error;
    }
    return {};
}

QString SheetReader::cellText(int row, int column) const
{
    // Any position outside the table is empty text, and so is a column past the row's last cell
    // (value() gives an empty string there).
    if (row < 1 || row > m_table.size() || column < 1)
        return {};
    return m_table.at(row - 1).value(column - 1);
}

bool SheetReader::outline(const QString &path, Outline *outline, QString *error)
{
    const std::unique_ptr<SheetReader> reader = openForward(path, error);
    if (!reader)
        return false;
    *outline = Outline();
    SheetRow row;
    // When the file declares a size, only the first row is read. It becomes the header only if it
    // is row 1; a sheet whose first cell is in row 3 keeps an empty header, which is padded below.
    const bool declared = reader->declaredRows() > 0;
    if (declared) {
        outline->rows = reader->declaredRows();
        outline->columns = reader->declaredColumns();
        if (reader->nextRow(&row) && row.number == 1)
            outline->header = row.cells;
    } else {
        // Without a declared size, the whole sheet is read once. rows ends as the last row number,
        // and columns as the widest row.
        while (reader->nextRow(&row)) {
            if (row.number == 1)
                outline->header = row.cells;
            outline->rows = row.number;
            outline->columns = qMax(outline->columns, int(row.cells.size()));
        }
    }
    // The error is checked after both branches, because nextRow returning false can mean either
    // the end or damage.
    if (!reader->error().isEmpty()) {
        if (error)
            *error = reader->error();
        return false;
    }
    // The header is padded to the column count. For example, 5 columns and 3 cells in row 1 gives
    // 2 empty texts appended.
    while (outline->header.size() < outline->columns)
        outline->header << QString();
    return true;
}
