// SPDX-License-Identifier: MIT
// The export of every book to .xlsx beside a minimal writer: the same select, read
// forward only, its values written as the same typed cells straight through
// libxlsxwriter in constant-memory mode, with no per-value type detection, no column
// widths and no temporary name. Runs alternate between the two; the worksheets of the
// last pair are compared cell for cell.
#include "BenchContext.h"

#include "foundation/ExcelExport.h"
#include "foundation/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <xlsxwriter.h>

namespace {

// The kinds of cell the minimal writer emits. Skip leaves the column with no cell at all, which is
// how picture columns are treated.
enum class Cell { Skip, Text, Number, DateTime, YesNo };

// The cell of each field of 图书, by the schema's type of the column.
QList<Cell> cellsOf(const QSqlRecord &record)
{
    // The list has one entry per field, in record order, so cells.at(c) describes query.value(c).
    // Each field name is first passed through Schema::spelling before its type is looked up for
    // 图书.
    QList<Cell> cells;
    for (int i = 0; i < record.count(); ++i) {
        switch (Schema::typeOf(QStringLiteral("图书"), Schema::spelling(QStringLiteral("图书"), record.fieldName(i)))) {
        case Schema::Type::Integer: case Schema::Type::Money: case Schema::Type::Real: case Schema::Type::Counter:
            cells << Cell::Number;
            break;
        case Schema::Type::Date: case Schema::Type::DateTime:
            cells << Cell::DateTime;
            break;
        case Schema::Type::YesNo:
            cells << Cell::YesNo;
            break;
        case Schema::Type::Picture:
            cells << Cell::Skip;
            break;
        case Schema::Type::Text: case Schema::Type::Memo:
            cells << Cell::Text;
            break;
        }
    }
    return cells;
}

// A date-time as the engine gives it: PostgreSQL a QDateTime, SQLite its text
// "yyyy-MM-dd hh:mm:ss" (or "yyyy-MM-dd"), read by position.
lxw_datetime lxwDateTime(const QVariant &v)
{
    // Any non-string variant goes through QDateTime. Only whole seconds reach the cell, so
    // milliseconds are dropped.
    if (v.typeId() != QMetaType::QString) {
        const QDateTime t = v.toDateTime();
        return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                double(t.time().second())};
    }
    const QString s = v.toString();
    // Reads `length` decimal digits starting at `from` and stops at the end of the text. For
    // "2024-05-07 08:30:15", at(0,4)=2024, at(5,2)=5, at(8,2)=7, at(11,2)=8, at(14,2)=30 and
    // at(17,2)=15.
    auto at = [&s](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length && i < s.size(); ++i)
            n = n * 10 + s.at(i).digitValue();
        return n;
    };
    // A date-only text such as "2024-05-07" has 10 characters, so hour, minute and second stay 0
    // and the cell shows midnight.
    const bool time = s.size() >= 19;
    return {at(0, 4), at(5, 2), at(8, 2), time ? at(11, 2) : 0, time ? at(14, 2) : 0, time ? double(at(17, 2)) : 0.0};
}

// The minimal writer; returns the rows written, -1 when libxlsxwriter failed.
qint64 writeDirectly(QSqlQuery &query, const QString &path)
{
    lxw_workbook_options options = {};
    // In libxlsxwriter's constant-memory mode each row is flushed once a later row is started, and
    // strings are written inline rather than shared. Rows must therefore be written in increasing
    // order, as the loop below does.
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *workbook = workbook_new_opt(file.constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Sheet1");
    // The program's formats, in its order.
    lxw_format *date = workbook_add_format(workbook);
    format_set_num_format(date, "yyyy-mm-dd");
    // Every Cell::DateTime cell uses this format, including the schema's Date columns, so
    // date-only values are shown with 00:00:00.
    lxw_format *dateTime = workbook_add_format(workbook);
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm:ss");
    const QSqlRecord record = query.record();
    const QList<Cell> cells = cellsOf(record);
    // Row 0 holds the field names exactly as the engine reports them.
    for (int c = 0; c < record.count(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), record.fieldName(c).toUtf8().constData(), nullptr);
    // Data starts at row 1 and `row` ends one past the last data row. With 3 records it ends at 4,
    // and the function returns 3.
    lxw_row_t row = 1;
    while (query.next()) {
        for (int c = 0; c < cells.size(); ++c) {
            const QVariant v = query.value(c);
            // A Null value writes no cell, so it cannot show up as an empty string in the
            // comparison.
            if (v.isNull())
                continue;
            switch (cells.at(c)) {
            case Cell::Skip:
                break;
            case Cell::Text: {
                const QByteArray text = v.toString().toUtf8();
                // Empty text is also left out, which makes it the same as Null in the sheet.
                if (!text.isEmpty())
                    worksheet_write_string(sheet, row, lxw_col_t(c), text.constData(), nullptr);
                break;
            }
            case Cell::Number:
                worksheet_write_number(sheet, row, lxw_col_t(c), v.toDouble(), nullptr);
                break;
            case Cell::DateTime: {
                lxw_datetime t = lxwDateTime(v);
                worksheet_write_datetime(sheet, row, lxw_col_t(c), &t, dateTime);
                break;
            }
            case Cell::YesNo:
                worksheet_write_boolean(sheet, row, lxw_col_t(c), v.toBool(), nullptr);
                break;
            }
        }
        ++row;
    }
    // Any failure when closing the workbook gives -1. That can never equal the expected row count,
    // so benchExport reports the writer as failed.
    return workbook_close(workbook) == LXW_NO_ERROR ? qint64(row) - 1 : -1;
}

// The worksheet's cells: its XML without the column widths, which only the program sets.
QByteArray cellsXml(const QString &xlsx)
{
    QProcess unzip;
    // `unzip -p` writes the worksheet part to stdout. A timeout after two minutes, a non-zero exit
    // or a missing part all return an empty array, which benchExport counts as a difference.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    if (!unzip.waitForFinished(120000) || unzip.exitCode() != 0)
        return {};
    QByteArray xml = unzip.readAllStandardOutput();
    const qsizetype from = xml.indexOf("<cols>");
    const qsizetype to = xml.indexOf("</cols>");
    // Removes everything from "<cols>" through the end of "</cols>", where 7 is the length of
    // "</cols>". With from=100 and to=150 this removes 57 bytes.
    if (from >= 0 && to > from)
        xml.remove(from, to + 7 - from);
    return xml;
}

// Where two worksheets part: the cell (its "r" attribute) before the first differing byte.
QString firstDifference(const QByteArray &a, const QByteArray &b)
{
    qsizetype i = 0;
    // `i` stops at the first differing byte, or at the length of the shorter array.
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    // Searches backward from the difference for the start of the enclosing cell element. The same
    // offset is used for `b` because the bytes before `i` are equal, and each side shows 40 bytes
    // past the difference.
    const qsizetype cell = a.lastIndexOf("<c r=\"", i);
    return cell < 0 ? QStringLiteral("at byte %1").arg(i)
                    : QStringLiteral("at %1 / %2").arg(QString::fromUtf8(a.mid(cell, i - cell + 40)),
                                                      QString::fromUtf8(b.mid(cell, i - cell + 40)));
}

// `ratio` is the writer's median time over the program's. With the writer at 700 ms and the
// program at 1000 ms it gives 0.70, which meets a 0.7 goal.
QString ratioNote(double ratio, double goal)
{
    return QStringLiteral("%1 of the writer's rate (goal >= %2)%3")
        .arg(ratio, 0, 'f', 2)
        .arg(goal, 0, 'f', 1)
        .arg(ratio >= goal ? QString() : QStringLiteral(", BELOW the goal"));
}

} // namespace

void benchExport(BenchContext &c)
{
    const QString op = QStringLiteral("export every book to .xlsx (all columns)");
    const QString writer = QStringLiteral("  same cells by libxlsxwriter alone (constant memory)");
    const QString select = QStringLiteral("select * from 图书");
    c.guarded(op, [&] {
        // Both writers must produce exactly this many rows, otherwise the run throws
        // DatabaseError.
        const qint64 rows = c.db.scalar(QStringLiteral("select count(*) from 图书")).toLongLong();
        ExcelExportOptions options;
        options.filePath = QDir(c.folder).filePath(QStringLiteral("export-%1.xlsx").arg(c.engine));
        const QString direct = QDir(c.folder).filePath(QStringLiteral("direct-%1.xlsx").arg(c.engine));
        // Each closure times the select and the writing together, so both writers pay the same
        // query cost.
        auto program = [&] {
            QElapsedTimer t;
            t.start();
            QSqlQuery q = c.db.exec(select);
            const ExcelExportResult r = ExportQueryToExcel(q, options);
            if (!r.ok || r.rowsWritten != rows)
                throw DatabaseError(QStringLiteral("export: ") + r.errorMessage);
            return t.nsecsElapsed() / 1e6;
        };
        auto minimal = [&] {
            QElapsedTimer t;
            t.start();
            QSqlQuery q = c.db.exec(select);
            if (writeDirectly(q, direct) != rows)
                throw DatabaseError(QStringLiteral("the minimal writer failed"));
            return t.nsecsElapsed() / 1e6;
        };
        Measurement mine{op, c.engine, {}, rows, {}};
        Measurement theirs{writer, c.engine, {}, rows, {}};
        // This untimed run is why neither writer gets the first, cold read.
        program(); // warms the engine's cache for both
        // Alternating the two writers spreads any drift in cache or load over both. Three runs
        // each make the median the middle run.
        for (int run = 0; run < 3; ++run) {
            mine.ms << program();
            theirs.ms << minimal();
        }
        mine.note = ratioNote(theirs.median() / mine.median(), 0.7);
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            theirs.note = QStringLiteral("cells not compared (no unzip)");
        else if (const QByteArray a = cellsXml(options.filePath), b = cellsXml(direct); a.isEmpty() || a != b)
            theirs.note = QStringLiteral("the cells DIFFER from the program's (both files kept): %1")
                              .arg(firstDifference(a, b));
        else
            theirs.note = QStringLiteral("the same cells as the program's");
        std::fprintf(stderr, "  %-44s %-10s median %9.0f ms\n", qPrintable(op), qPrintable(c.engine), mine.median());
        std::fprintf(stderr, "  %-44s %-10s median %9.0f ms\n", qPrintable(writer), qPrintable(c.engine),
                     theirs.median());
        c.table.add(mine);
        c.table.add(theirs);
        // The files are deleted unless the cells differed, so differing files stay on disk as the
        // note says.
        if (!theirs.note.contains(QLatin1String("DIFFER"))) {
            QFile::remove(options.filePath);
            QFile::remove(direct);
        }
    });
}
