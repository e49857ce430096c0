// SPDX-License-Identifier: MIT
#include "foundation/ExcelExport.h"

#include "foundation/GridColumn.h"
#include "foundation/SpreadsheetExport.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

namespace {

// Progress is reported once per this many data rows and once more at the end; for example, 1200
// rows report at 500, at 1000 and then at 1200.
const int progressStep = 500;

// Turns a title into a usable file name. Each character of the forbidden set, and each control
// character below 32, becomes '_'. The result is then trimmed; a blank title falls back to a fixed
// default, and a longer one is cut to 100 characters. For example, "a/b: c" becomes "a_b_ c".
QString cleanFileTitle(QString title)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : title)
        if (forbidden.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    title = title.trimmed();
    return title.isEmpty() ? QStringLiteral("导出") : title.left(100);
}

QString targetPath(const ExcelExportOptions &options)
{
    // An explicit filePath wins and is used as it is. Otherwise a free name is chosen in the given
    // folder or the default one, stamped with options.when or with the current time.
    if (!options.filePath.isEmpty())
        return options.filePath;
    const QString folder = options.folder.isEmpty() ? ExcelExport::defaultFolder() : options.folder;
    return ExcelExport::chooseFilePath(folder, options.title,
                                       options.when.isValid() ? options.when : QDateTime::currentDateTime());
}

// Tells progress; false when the caller cancels.
bool tell(const ExcelExportOptions &options, int done, int total)
{
    // Without a callback the export can never be cancelled.
    return !options.progress || options.progress(done, total);
}

ExcelExportResult cancelled(SpreadsheetExport &sheet, int rows)
{
    // Discarding the partly written sheet is what leaves no file behind. ok stays false and
    // filePath stays empty, while rowsWritten tells how far the export got.
    sheet.discard();
    ExcelExportResult result;
    result.cancelled = true;
    result.rowsWritten = rows;
    result.errorMessage = QStringLiteral("导出已取消");
    return result;
}

ExcelExportResult finish(SpreadsheetExport &sheet, ExcelExportResult result)
{
    // The row count is taken before finish() so it is set even when finishing fails. The path is
    // filled only for a completed file, and ok keeps the caller's value, so an earlier read error
    // still reports failure alongside the written file.
    result.rowsWritten = sheet.dataRows();
    if (!sheet.finish()) {
        result.ok = false;
        result.errorMessage = sheet.errorMessage();
        return result;
    }
    result.filePath = sheet.filePath();
    return result;
}

ExcelExportResult failed(const QString &message)
{
    // A failure before any data row was written gives ok false, no path and zero rows.
    ExcelExportResult result;
    result.errorMessage = message;
    return result;
}

// A field's kind, by the schema's type of a column of that name: a text column stays text
// however its values look (a title "2008-05-01"), a yes/no column gives booleans on both
// engines (SQLite keeps 0 and 1), money and numbers also turn decimal texts into numbers,
// as PostgreSQL gives its numeric values. A field the schema does not know (a count, a
// sum) goes by its type.
SpreadsheetExport::Kind kindOf(const QSqlField &field)
{
    // The schema's kind for the field name decides first. Dates and date-times are written as
    // Auto.
    switch (GridFormat::kindOfField(field.name())) {
    case GridColumn::Kind::Text:
        return SpreadsheetExport::Kind::TextColumn;
    case GridColumn::Kind::YesNo:
        return SpreadsheetExport::Kind::YesNo;
    case GridColumn::Kind::Money:
    case GridColumn::Kind::Number:
        return SpreadsheetExport::Kind::Number;
    case GridColumn::Kind::Date:
    case GridColumn::Kind::DateTime:
        return SpreadsheetExport::Kind::Auto;
    case GridColumn::Kind::Auto:
        break;
    }
    // This is reached only for names the schema does not know: integer and floating types become
    // numbers, and everything else is left to Auto.
    switch (field.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
        return SpreadsheetExport::Kind::Number;
    default:
        return SpreadsheetExport::Kind::Auto;
    }
}
}

ExcelExportResult ExportQueryToExcel(QSqlQuery &query, const ExcelExportOptions &options)
{
    // A query that was never executed or is not a select is refused before any file is created.
    if (!query.isActive() || !query.isSelect())
        return failed(QStringLiteral("导出Excel失败: 没有可以导出的查询结果"));
    const QSqlRecord record = query.record();
    QStringList header;
    QList<SpreadsheetExport::Kind> kinds;
    for (int i = 0; i < record.count(); ++i) {
        // A missing or empty caption at position i falls back to the field name, so captions may
        // be shorter than the record.
        const QString caption = options.captions.value(i);
        header.append(caption.isEmpty() ? record.fieldName(i) : caption);
        kinds.append(kindOf(record.field(i)));
    }
    // The row count, when the query knows it or can move to its end and back.
    int total = query.size();
    // size() is -1 when the driver cannot tell the count, so a scrollable query is moved to its
    // last row to count. For example, last() landing on at() 41 gives 42, and an empty result
    // gives 0. A forward-only query keeps -1.
    if (total < 0 && !query.isForwardOnly())
        total = query.last() ? query.at() + 1 : 0;
    // A forward-only query cannot rewind, so it starts where it stands: before the first row it
    // steps once, otherwise its current row is the first one written. A scrollable query goes back
    // to its first row after counting.
    bool hasRow = query.isForwardOnly() ? (query.at() == QSql::BeforeFirstRow ? query.next() : query.isValid())
                                        : query.first();

    // If opening the file or writing the header fails, the export returns before any data row.
    SpreadsheetExport sheet(targetPath(options));
    if (!sheet.isOpen())
        return failed(sheet.errorMessage());
    sheet.setColumnKinds(kinds);
    if (!sheet.writeHeader(header))
        return failed(sheet.errorMessage());
    ExcelExportResult result;
    result.ok = true;
    QVariantList values;
    // next() refreshes hasRow after each row, so the loop ends at the end of the result or at a
    // fetch error, which lastError then carries.
    for (int done = 0; hasRow; hasRow = query.next()) {
        values.clear();
        // header has one entry per record field, so each field is written in record order.
        for (int i = 0; i < header.size(); ++i)
            values.append(query.value(i));
        if (!sheet.writeRow(values)) {
            result.ok = false;
            result.errorMessage = sheet.errorMessage();
            break;
        }
        // A cancel at a step returns at once and discards the file.
        if (++done % progressStep == 0 && !tell(options, done, total))
            return cancelled(sheet, done);
    }
    if (query.lastError().isValid()) {
        // What was read so far is kept; the database's message is shown.
        result.ok = false;
        result.errorMessage = QStringLiteral("读取数据出错: %1").arg(query.lastError().text());
    }
    // The final report always happens. With an unknown total, the rows written are passed as the
    // total so the report reads complete. Cancelling here still discards the file.
    if (!tell(options, sheet.dataRows(), total < 0 ? sheet.dataRows() : total))
        return cancelled(sheet, sheet.dataRows());
    // A scrollable query is left on its last row, as the header promises; an empty result leaves
    // it where it is.
    if (!query.isForwardOnly() && sheet.dataRows() > 0)
        query.last();
    return finish(sheet, result);
}

ExcelExportResult ExportListToExcel(const QStringList &captions, const QList<QStringList> &items,
                                    const ExcelExportOptions &options)
{
    ExcelExportResult result;
    result.ok = true;
    // An empty list creates no file and returns ok with an empty path.
    if (items.isEmpty())
        return result;
    SpreadsheetExport sheet(targetPath(options));
    if (!sheet.isOpen() || !sheet.writeHeader(captions))
        return failed(sheet.errorMessage());
    const int total = int(items.size());
    for (int done = 0; done < total;) {
        const QStringList &item = items.at(done);
        // Items longer than the captions are cut to that length; shorter items are passed as they
        // are.
        if (!sheet.writeTextRow(item.size() > captions.size() ? item.mid(0, captions.size()) : item)) {
            result.ok = false;
            result.errorMessage = sheet.errorMessage();
            break;
        }
        // No step report is made on the last item because the final report follows at once. For
        // example, 1000 items report at 500 and then once at 1000.
        if (++done % progressStep == 0 && done < total && !tell(options, done, total))
            return cancelled(sheet, done);
    }
    if (!tell(options, sheet.dataRows(), total))
        return cancelled(sheet, sheet.dataRows());
    return finish(sheet, result);
}

namespace ExcelExport {

QString defaultFolder()
{
    // The default is a subfolder of the user's Documents, created when missing. When there is no
    // Documents location, or the folder cannot be made, the working folder is used instead.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty()) {
        const QString folder = QDir(documents).filePath(QStringLiteral("图书管理导出"));
        if (QDir().mkpath(folder))
            return folder;
    }
    return QDir::currentPath();
}

QString chooseFilePath(const QString &folder, const QString &title, const QDateTime &when)
{
    // The stamp has one-second resolution, so two exports of one title within the same second get
    // the same base name; the loop below separates them.
    const QString base = cleanFileTitle(title) + QLatin1Char(' ') + when.toString(QStringLiteral("yyyyMMdd hhmmss"));
    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".xlsx"));
    // The first candidate has no number. Later ones are tried until one is free, for example
    // "X.xlsx", then "X (2).xlsx", then "X (3).xlsx".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).xlsx").arg(base).arg(n));
    return path;
}

QString errorTitle()
{
    return QStringLiteral("错误");
}

QString noProgramForQueryMessage(const QString &filePath)
{
    // Native separators show the path the way the platform writes it.
    return QStringLiteral("系统没有可以打开Excel文件的程序，不能打开导出的Excel！文件已保存在: %1")
        .arg(QDir::toNativeSeparators(filePath));
}

QString noProgramForListMessage(const QString &filePath)
{
    return QStringLiteral("NO excel ！文件已保存在: %1").arg(QDir::toNativeSeparators(filePath));
}
}
