// SPDX-License-Identifier: MIT
#include "foundation/SpreadsheetExport.h"

#include "foundation/Money.h"
#include "foundation/SqlValues.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <xlsxwriter.h>

namespace {

// writeText truncates longer texts to this length.
const int maxCellText = 32767;          // the longest text a cell holds
// Applies to integer types. A 16-digit integer such as 1234567890123456 is beyond it and is
// written as text.
const double maxWholeNumber = 999999999999999.0; // 15 digits; longer ones keep their digits as text
// These use the spreadsheet's format codes, where "mm" after "yyyy-" means the month, unlike Qt's
// "MM" used for the fallback texts.
const QString dateFormat = QStringLiteral("yyyy-mm-dd");
const QString dateTimeFormat = QStringLiteral("yyyy-mm-dd hh:mm:ss");

// Code points in these ranges count as two display columns in displayWidth; every other character
// counts as one.
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// A text "yyyy-MM-dd" or "yyyy-MM-dd hh:mm:ss" (or with "T"), as SQLite keeps dates.
// Read by position: every cell of a date column passes here.
bool dateText(const QString &text, QDate *date, QTime *time, bool *hasTime)
{
    // Only the two exact lengths qualify. A text with a one-digit month or with fractional seconds
    // stays plain text.
    if (text.size() != 10 && text.size() != 19)
        return false;
    // 'd' requires an ASCII digit and '?' requires a space or 'T'; any other pattern character
    // must match literally. A 10-character text is checked against only the first 10 pattern
    // characters.
    static const char pattern[] = "dddd-dd-dd?dd:dd:dd";
    for (int i = 0; i < text.size(); ++i) {
        const char p = pattern[i];
        const QChar c = text.at(i);
        if (p == 'd' ? !isAsciiDigit(c) : p == '?' ? (c != QLatin1Char(' ') && c != QLatin1Char('T')) : c != QLatin1Char(p))
            return false;
    }
    // The digits were already checked, so plain arithmetic parses them without any error path.
    auto number = [&text](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i)
            n = n * 10 + (text.at(i).unicode() - '0');
        return n;
    };
    *hasTime = text.size() == 19;
    *date = QDate(number(0, 4), number(5, 2), number(8, 2));
    *time = *hasTime ? QTime(number(11, 2), number(14, 2), number(17, 2)) : QTime(0, 0);
    // A text that fits the pattern but not the calendar, such as month 13 or hour 25, returns
    // false and is written as text.
    return date->isValid() && time->isValid();
}

// A plain decimal text, blanks around it allowed: optional sign, digits, optional
// fraction, at most 15 digits before the point (longer ones keep their digits as text).
bool decimalText(const QString &text, double *value)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from).isSpace())
        ++from;
    while (to > from && text.at(to - 1).isSpace())
        --to;
    // A sign is skipped only at the start. A lone "." or "-" has no digits and is refused; "-.5"
    // is accepted with whole 0; "1e5" and "1,000" are refused.
    qsizetype i = from < to && (text.at(from) == QLatin1Char('-') || text.at(from) == QLatin1Char('+')) ? from + 1 : from;
    int digits = 0, whole = 0;
    bool point = false;
    for (; i < to; ++i) {
        if (isAsciiDigit(text.at(i))) {
            ++digits;
            if (!point)
                ++whole;
        } else if (text.at(i) == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Refusing more than 15 whole digits keeps long codes, such as an 18-digit account number, as
    // text.
    if (digits == 0 || whole > 15)
        return false;
    *value = QStringView(text).sliced(from, to - from).toDouble();
    return true;
}

// The characters of a number as a cell shows it, at most 15 significant digits.
int numberWidth(double value)
{
    char buffer[32];
    // Formats as general with 15 significant digits: 2.5 gives "2.5" (width 3) and 1e20 gives
    // "1e+20" (width 5). If the conversion fails, 15 is assumed.
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return r.ec == std::errc() ? int(r.ptr - buffer) : 15;
}
}

// Holds the libxlsxwriter handles and the bookkeeping. The workbook is written to partPath and
// renamed to target only by finish().
struct SpreadsheetExport::Private
{
    QString target;
    QString partPath;
    QString error;
    lxw_workbook *workbook = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_format *date = nullptr;
    lxw_format *dateTime = nullptr;
    lxw_format *time = nullptr;
    // Column kinds by column index; a column past the list is treated as Auto.
    QList<Kind> kinds;
    // The largest display width seen per column, in characters, applied as column widths in
    // finish().
    QList<int> widths;
    // Zero-based row for the next write. It stays 0 until a header or the first row is written.
    lxw_row_t nextRow = 0;
    bool headerWritten = false;
    bool finished = false;

    void fit(int column, int width)
    {
        if (column >= widths.size())
            widths.resize(column + 1, 0);
        widths[column] = qMax(widths[column], width);
    }

    // A text can widen its column only when twice its length passes the width so far.
    void fitText(int column, const QString &text)
    {
        if (column >= widths.size() || 2 * text.size() > widths.at(column))
            fit(column, displayWidth(text));
    }

    bool check(lxw_error result)
    {
        if (result == LXW_NO_ERROR)
            return true;
        // Only the first failure's message is kept; later failures leave it unchanged.
        if (error.isEmpty())
            error = QStringLiteral("写入Excel单元格出错: %1").arg(QString::fromUtf8(lxw_strerror(result)));
        return false;
    }

    bool writeText(lxw_row_t row, lxw_col_t column, QString text)
    {
        // An empty text writes no cell at all.
        if (text.isEmpty())
            return true;
        // If the last kept character would be a high surrogate, the cut moves one back so no half
        // of a surrogate pair is left.
        if (text.size() > maxCellText)
            text.truncate(text.at(maxCellText - 1).isHighSurrogate() ? maxCellText - 1 : maxCellText);
        fitText(column, text);
        return check(worksheet_write_string(sheet, row, column, text.toUtf8().constData(), nullptr));
    }

    bool writeNumber(lxw_row_t row, lxw_col_t column, double value)
    {
        // NaN and infinity have no cell form, so their Qt text is written instead.
        if (!std::isfinite(value))
            return writeText(row, column, QString::number(value));
        fit(column, numberWidth(value));
        return check(worksheet_write_number(sheet, row, column, value, nullptr));
    }

    bool writeDate(lxw_row_t row, lxw_col_t column, const QDate &d, const QTime &t, bool withTime)
    {
        // Dates outside years 1900 to 9999 become text in the same layout as the date formats.
        if (!d.isValid() || d.year() < 1900 || d.year() > 9999) // outside the spreadsheet's calendar
            return writeText(row, column, withTime ? QDateTime(d, t).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                                   : d.toString(QStringLiteral("yyyy-MM-dd")));
        // Milliseconds become the fraction of the seconds field.
        lxw_datetime value = {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
        fit(column, withTime ? 19 : 10);
        return check(worksheet_write_datetime(sheet, row, column, &value, withTime ? dateTime : date));
    }

    bool writeValue(lxw_row_t row, lxw_col_t column, const QVariant &value)
    {
        if (value.isNull())
            return true;
        const Kind kind = column < kinds.size() ? kinds.at(column) : Kind::Auto;
        // The order matters. Text forces text for every type; YesNo or a bool writes a boolean;
        // TextColumn keeps only strings as text, so dates and numbers in that column still become
        // dates and numbers.
        if (kind == Kind::Text)
            return writeText(row, column, value.toString());
        if (kind == Kind::YesNo || value.metaType().id() == QMetaType::Bool) {
            fit(column, 5);
            return check(worksheet_write_boolean(sheet, row, column, SqlValues::toBool(value), nullptr));
        }
        if (kind == Kind::TextColumn && value.metaType().id() == QMetaType::QString)
            return writeText(row, column, value.toString());
        switch (value.metaType().id()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
        case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong: {
            const double number = value.toDouble();
            return std::fabs(number) > maxWholeNumber ? writeText(row, column, value.toString())
                                                      : writeNumber(row, column, number);
        }
        case QMetaType::Double: case QMetaType::Float:
            return writeNumber(row, column, value.toDouble());
        case QMetaType::QDate:
            return writeDate(row, column, value.toDate(), QTime(0, 0), false);
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            return writeDate(row, column, dt.date(), dt.time(), true);
        }
        case QMetaType::QTime: {
            const QTime t = value.toTime();
            lxw_datetime v = {0, 0, 0, t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
            fit(column, 8);
            return check(worksheet_write_datetime(sheet, row, column, &v, time));
        }
        case QMetaType::QByteArray: // pictures and other binary values have no cell form
            return true;
        case QMetaType::QString:
            // Date texts are always recognised. A decimal text becomes a number only in a Number
            // column.
            return writeString(row, column, value.toString(), kind == Kind::Number);
        default:
            // Money's units are divided by 10000, so 25000 units is written as 2.5.
            if (value.metaType() == QMetaType::fromType<Money>())
                return writeNumber(row, column, double(value.value<Money>().units()) / 10000.0);
            // Another type that converts to a decimal text is a number.
            return writeString(row, column, value.toString(), true);
        }
    }

    bool writeString(lxw_row_t row, lxw_col_t column, const QString &text, bool decimalIsNumber)
    {
        QDate day;
        QTime clock;
        bool hasTime = false;
        // Date detection comes first, so "2024-01-31"-shaped text becomes a date in any non-Text
        // column.
        if (dateText(text, &day, &clock, &hasTime))
            return writeDate(row, column, day, clock, hasTime);
        double number = 0;
        if (decimalIsNumber && decimalText(text, &number))
            return writeNumber(row, column, number);
        return writeText(row, column, text);
    }

    void close()
    {
        // workbook_close writes the part file as well; discard() and the constructor remove it
        // afterwards.
        if (workbook)
            workbook_close(workbook); // also frees it; the caller removes the part file
        workbook = nullptr;
        sheet = nullptr;
    }
};

SpreadsheetExport::SpreadsheetExport(const QString &filePath, const QString &sheetName) : d(new Private)
{
    // The part file sits beside the target under a ".~" prefix, so /out/a.xlsx is written as
    // /out/.~a.xlsx and the final rename stays within one folder.
    d->target = QFileInfo(filePath).absoluteFilePath();
    d->partPath = QFileInfo(d->target).dir().filePath(QStringLiteral(".~") + QFileInfo(d->target).fileName());
    // A missing folder leaves no workbook, so isOpen() is false and every write returns false.
    if (!QFileInfo(d->target).dir().exists()) {
        d->error = QStringLiteral("导出Excel失败: 文件夹不存在: %1").arg(QDir::toNativeSeparators(QFileInfo(d->target).path()));
        return;
    }
    lxw_workbook_options options = {};
    // Constant-memory mode writes rows out as they come, which needs rows in increasing order;
    // nextRow only ever grows.
    options.constant_memory = LXW_TRUE;
    const QByteArray partName = QFile::encodeName(d->partPath);
    d->workbook = workbook_new_opt(partName.constData(), &options);
    QByteArray name = sheetName.toUtf8();
    // An empty or invalid sheet name falls back to "Sheet1".
    if (d->workbook && (name.isEmpty() || workbook_validate_sheet_name(d->workbook, name.constData()) != LXW_NO_ERROR))
        name = QByteArrayLiteral("Sheet1");
    d->sheet = d->workbook ? workbook_add_worksheet(d->workbook, name.constData()) : nullptr;
    if (!d->sheet) {
        d->close();
        QFile::remove(d->partPath);
        d->error = QStringLiteral("导出Excel失败: 不能创建工作簿");
        return;
    }
    // The three formats are created once and shared by every date, date-time and time cell.
    d->date = workbook_add_format(d->workbook);
    format_set_num_format(d->date, dateFormat.toUtf8().constData());
    d->dateTime = workbook_add_format(d->workbook);
    format_set_num_format(d->dateTime, dateTimeFormat.toUtf8().constData());
    d->time = workbook_add_format(d->workbook);
    format_set_num_format(d->time, "hh:mm:ss");
}

SpreadsheetExport::~SpreadsheetExport()
{
    // Without a successful finish(), the part file is removed and any existing target is left as
    // it was.
    if (!d->finished)
        discard();
}

bool SpreadsheetExport::isOpen() const { return d->sheet != nullptr; }
QString SpreadsheetExport::errorMessage() const { return d->error; }
QString SpreadsheetExport::filePath() const { return d->target; }
// The header row, when written, is not counted as a data row.
int SpreadsheetExport::dataRows() const { return int(d->nextRow) - (d->headerWritten ? 1 : 0); }
void SpreadsheetExport::setColumnKinds(const QList<Kind> &kinds) { d->kinds = kinds; }

bool SpreadsheetExport::writeHeader(const QStringList &captions)
{
    // A header is accepted only before any row has been written.
    if (!isOpen() || d->nextRow != 0)
        return false;
    // Columns beyond LXW_COL_MAX are silently dropped, here and in both row writers.
    for (int c = 0; c < captions.size() && c < LXW_COL_MAX; ++c)
        if (!d->writeText(0, lxw_col_t(c), captions.at(c)))
            return false;
    d->headerWritten = true;
    d->nextRow = 1;
    return true;
}

bool SpreadsheetExport::writeRow(const QVariantList &values)
{
    if (!isOpen())
        return false;
    if (d->nextRow >= LXW_ROW_MAX) {
        d->error = QStringLiteral("导出Excel失败: 超过了Excel的最大行数 %1").arg(LXW_ROW_MAX);
        return false;
    }
    for (int c = 0; c < values.size() && c < LXW_COL_MAX; ++c)
        if (!d->writeValue(d->nextRow, lxw_col_t(c), values.at(c)))
            return false;
    ++d->nextRow;
    return true;
}

// Every value is written as text, with no date or number detection.
bool SpreadsheetExport::writeTextRow(const QStringList &texts)
{
    if (!isOpen())
        return false;
    if (d->nextRow >= LXW_ROW_MAX) {
        d->error = QStringLiteral("导出Excel失败: 超过了Excel的最大行数 %1").arg(LXW_ROW_MAX);
        return false;
    }
    for (int c = 0; c < texts.size() && c < LXW_COL_MAX; ++c)
        if (!d->writeText(d->nextRow, lxw_col_t(c), texts.at(c)))
            return false;
    ++d->nextRow;
    return true;
}

bool SpreadsheetExport::finish()
{
    if (!isOpen())
        return false;
    // Each measured width gets 2 characters of padding, bounded to 4 through 100: width 10 becomes
    // 12, and width 150 becomes 100.
    for (int c = 0; c < d->widths.size(); ++c)
        if (d->widths.at(c) > 0)
            worksheet_set_column(d->sheet, lxw_col_t(c), lxw_col_t(c), qBound(4, d->widths.at(c) + 2, 100), nullptr);
    // The handles are cleared whatever the result, since workbook_close frees the workbook;
    // isOpen() is false from here on.
    const lxw_error result = workbook_close(d->workbook);
    d->workbook = nullptr;
    d->sheet = nullptr;
    if (result != LXW_NO_ERROR) {
        QFile::remove(d->partPath);
        d->error = QStringLiteral("导出Excel失败: 不能写入文件 %1(%2)")
                       .arg(QDir::toNativeSeparators(d->target), QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    // QFile::rename does not replace an existing file, so the old target is removed first.
    QFile::remove(d->target);
    if (!QFile::rename(d->partPath, d->target)) {
        QFile::remove(d->partPath);
        d->error = QStringLiteral("导出Excel失败: 不能写入文件 %1(文件可能正被其他程序打开)")
                       .arg(QDir::toNativeSeparators(d->target));
        return false;
    }
    // Marking the export finished stops the destructor from discarding.
    d->finished = true;
    return true;
}

void SpreadsheetExport::discard()
{
    d->close();
    QFile::remove(d->partPath);
}

int SpreadsheetExport::displayWidth(const QString &text)
{
    // Returns the widest line, counting surrogate pairs as one character and the listed wide
    // ranges as two. For example, "ab\n中文字" gives lines of 2 and 6, so 6.
    int longest = 0, current = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (c == U'\n') {
            current = 0;
            continue;
        }
        current += isWide(c) ? 2 : 1;
        longest = qMax(longest, current);
    }
    return longest;
}
