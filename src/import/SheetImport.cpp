// SPDX-License-Identifier: MIT
#include "import/SheetImport.h"

#include "foundation/DayClock.h"
#include "foundation/Money.h"
#include "foundation/SharedConnection.h"
#include "foundation/SheetReader.h"
#include "import/ImportValues.h"

#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <memory>

namespace {
// A text column takes the empty text, never Null, for an empty cell.
QString nonNull(const QString &text)
{
    // QLatin1String("") converts to an empty but non-null QString, so an empty cell is stored as
    // empty text.
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// Columns of a failed row listed beside it.
constexpr int kListedCells = 20;
} // namespace

// m_today is read once, so every empty date of one run gets the same day even if the run crosses
// midnight.
SheetImport::SheetImport(SheetReader &sheet, const SheetLayout &layout, const SheetImportOptions &options)
    : m_sheet(sheet), m_layout(layout), m_options(options), m_statement(layout.table, layout.statementFields),
      m_today(DayClock::today())
{
    // Each statement field takes the sheet column of that name, else the layout constant with that
    // field name; the assertion requires one of the two.
    for (const QString &field : layout.statementFields) {
        Source s;
        s.column = layout.columnOf(field);
        if (s.column < 0)
            for (int i = 0; i < layout.constants.size(); ++i)
                if (layout.constants.at(i).field == field)
                    s.constant = i;
        Q_ASSERT(s.column >= 0 || s.constant >= 0);
        m_sources << s;
    }
}

ImportValue SheetImport::convert(const SheetColumn &column, const QString &cell) const
{
    ImportValue v;
    switch (column.rule) {
    case CellRule::Text: {
        QString text = column.trimmed ? cell.trimmed() : cell;
        // An empty cell takes the column's emptyText when it is set, even an empty one, else the
        // operator's name and " 导入的" when the column asks for it.
        if (text.isEmpty() && !column.emptyText.isNull())
            text = column.emptyText;
        else if (text.isEmpty() && column.operatorWhenEmpty)
            text = m_options.operatorName + QStringLiteral(" 导入的");
        v.bound = nonNull(text);
        break;
    }
    case CellRule::Integer:
        v.bound = ImportValues::integerOr(cell, column.integerDefault);
        v.form = ShownAs::Bare;
        break;
    case CellRule::Money: {
        Money amount;
        // An amount that does not parse falls back to a default-constructed Money, for both the
        // bound and the shown form.
        if (!Money::parse(cell, &amount))
            amount = Money();
        v.bound = amount.toSql();
        v.shown = amount.toString();
        v.form = ShownAs::Bare;
        break;
    }
    case CellRule::Date:
    case CellRule::DateTime: {
        QDate day = ImportValues::parseDate(cell);
        if (!day.isValid())
            day = column.dateDefault.isValid() ? column.dateDefault : m_today;
        // Bound as text: a QDateTime of local time would look up the time zone each row.
        v.shown = ImportValues::dayText(day);
        // A Date column binds the day text as shown; a DateTime column binds it with " 00:00:00"
        // appended.
        v.bound = column.rule == CellRule::Date ? v.shown : v.shown + QStringLiteral(" 00:00:00");
        v.form = ShownAs::Date;
        break;
    }
    case CellRule::Returned:
        // Only "是" after trimming binds "是"; anything else, an empty cell included, binds "否".
        v.bound = cell.trimmed() == QStringLiteral("是") ? QStringLiteral("是") : QStringLiteral("否");
        break;
    }
    return v;
}

QList<ImportValue> SheetImport::rowValues(const QStringList &cells, const QString &number) const
{
    QList<ImportValue> values;
    values.reserve(m_sources.size());
    for (const Source &s : m_sources) {
        if (s.constant >= 0) {
            const SheetLayout::Constant &c = m_layout.constants.at(s.constant);
            values.append({c.value, c.form, {}});
            continue;
        }
        // Column 0 takes the given number, not the cell, so a renumbered row is reported with the
        // number actually bound.
        const QString cell = s.column == 0 ? number : cells.value(s.column);
        values.append(convert(m_layout.columns.at(s.column), cell));
    }
    return values;
}

QVariantList SheetImport::boundValues(const QStringList &cells, const QString &number) const
{
    QVariantList values;
    values.reserve(m_sources.size());
    for (const Source &s : m_sources) {
        // Same sources and order as rowValues but with the bound parts only; run uses this for
        // each row and rowValues only for failures.
        if (s.constant >= 0)
            values.append(m_layout.constants.at(s.constant).value);
        else
            values.append(std::move(convert(m_layout.columns.at(s.column), s.column == 0 ? number : cells.value(s.column)).bound));
    }
    return values;
}

QString SheetImport::fieldText(const QList<ImportValue> &values, const QString &field) const
{
    const int i = m_layout.statementFields.indexOf(field);
    return i < 0 ? QString() : values.at(i).shownText();
}

bool SheetImport::isBlank(const QStringList &cells) const
{
    // Cells beyond the layout's columns are ignored, so extra cells to the right never make a row
    // non-blank.
    for (int c = 0; c < cells.size() && c < m_layout.columns.size(); ++c)
        if (!cells.at(c).trimmed().isEmpty())
            return false;
    return true;
}

FailedRow SheetImport::failure(int row, const QStringList &cells, const QList<ImportValue> &values,
                               const QString &message, const SqlDialect &dialect) const
{
    FailedRow f;
    f.row = row;
    f.message = message;
    f.statement = m_statement.display(values, dialect);
    // The memo line is the row number, then each memo field's shown text, space-separated: row 7
    // with memo values X and Y gives "7 X Y".
    QStringList memo{QString::number(row)};
    for (const QString &field : m_layout.memoFields)
        memo << fieldText(values, field);
    f.memoLine = memo.join(QLatin1Char(' '));
    // There are always kListedCells entries: missing cells are listed as empty, and cells past the
    // twentieth are dropped.
    for (int c = 0; c < kListedCells; ++c)
        f.cells << cells.value(c);
    return f;
}

ImportResult SheetImport::run(const SharedConnection &db, const ImportProgress &progress)
{
    QElapsedTimer timer;
    timer.start();
    ImportResult result;
    RowNumbering numbering(m_options.numbering);
    // A row count the caller counted wins over the declared size; lastRow feeds the progress total
    // and unreadRows on stop.
    const int lastRow = m_options.rowCount > 0 ? m_options.rowCount : m_sheet.declaredRows();

    // The rows of the batch being filled, to report those the database refuses.
    struct Queued {
        QString number;
        QStringList cells;
    };
    QHash<int, Queued> queued;
    // Runs each time a batch is written. Each refusal is matched to its queued row by tag, which
    // is the sheet row number, and reported. The queue then empties because the batch is done.
    BatchWriter writer(db, m_statement, [&](const BatchWriter::Outcome &o) {
        result.inserted += o.inserted;
        for (const BatchWriter::Refusal &r : o.refused) {
            const Queued &q = queued[r.tag];
            result.failedRows << failure(r.tag, q.cells, rowValues(q.cells, q.number), r.message, db.dialect());
            ++result.failed;
        }
        queued.clear();
    }, m_options.batchSize);

    // One sheet row; false when it ends the import (a reader without number or name).
    const QStringList noCells;
    QList<int> keys; // the key fields among the statement's
    for (const QString &field : m_layout.keyFields)
        keys << int(m_layout.statementFields.indexOf(field));
    auto importRow = [&](int row, const QStringList &cells) {
        if (progress)
            progress(row, lastRow);
        result.lastRow = row;
        if (m_layout.skipsBlankRows && isBlank(cells)) {
            result.skippedRows << row;
            ++result.blankRows;
            return true;
        }
        // A numbered layout gets column 1 from the numbering, which is given the row number and
        // the cell; otherwise the cell stands as it is.
        const QString number = m_layout.numbered ? numbering.next(row, cells.value(0)) : cells.value(0);
        QVariantList values = boundValues(cells, number);
        bool keyMissing = false;
        // A key field with empty bound text counts as missing. The layout then either ends the
        // import or skips the row; under any other setting the row is written.
        for (const int key : keys)
            keyMissing = keyMissing || values.at(key).toString().isEmpty();
        if (keyMissing && m_layout.missingKey == MissingKey::EndsImport) {
            result.endedAtRow = row;
            return false;
        }
        if (keyMissing && m_layout.missingKey == MissingKey::SkipsRow) {
            result.skippedRows << row;
            return true;
        }
        queued.insert(row, {number, cells}); // before add(), which may write the batch
        const QString refused = writer.add(row, std::move(values));
        // A non-empty return is a refusal known at once, so the row leaves the queue and is
        // reported here instead of through the callback.
        if (!refused.isEmpty()) {
            queued.remove(row);
            ++result.failed;
            result.failedRows << failure(row, cells, rowValues(cells, number), refused, db.dialect());
        }
        return true;
    };

    SheetRow row;
    int next = 2; // rows the sheet does not have are blank
    bool going = true;
    // The reader may not return rows it holds nothing for, so the inner loop imports each gap as
    // an empty row first. For example, if rows 2 and 5 are read, rows 3 and 4 go in empty.
    while (going && m_sheet.nextRow(&row)) {
        if (row.number < 2)
            continue; // the header
        for (; going && next < row.number; ++next)
            going = importRow(next, noCells);
        if (going)
            going = importRow(row.number, row.cells);
        next = row.number + 1;
        // Stop is checked after each row the reader returns; with lastRow 100, a stop after row 40
        // gives unreadRows 60.
        if (going && m_options.stop && *m_options.stop) {
            result.stopped = true;
            result.unreadRows = qMax(0, lastRow - row.number);
            break;
        }
    }
    // Writes the last partial batch. Refusals from batches arrive after those reported at once, so
    // failures are sorted by row, and the stable sort keeps same-row entries in order.
    writer.flush();
    // A read error is kept in the result beside whatever was imported before it.
    if (!m_sheet.error().isEmpty())
        result.readFailure = m_sheet.error();
    std::stable_sort(result.failedRows.begin(), result.failedRows.end(),
                     [](const FailedRow &a, const FailedRow &b) { return a.row < b.row; });
    result.elapsedMs = timer.elapsed();
    return result;
}

ImportResult SheetImport::runFile(const QString &path, const SheetLayout &layout, const SheetImportOptions &options,
                                  const SharedConnection &db, const ImportProgress &progress)
{
    QString error;
    // The reader lives in the unique_ptr until run returns, so SheetImport's reference to it stays
    // valid for the whole import.
    const std::unique_ptr<SheetReader> sheet = SheetReader::openForward(path, &error);
    if (!sheet) {
        ImportResult result;
        result.error = error;
        return result;
    }
    return SheetImport(*sheet, layout, options).run(db, progress);
}

bool SheetImport::passwordMatches(const QString &typed)
{
    return typed == QLatin1String("jukx");
}

QString SheetImport::wrongPasswordMessage()
{
    return QStringLiteral("密码错误!");
}
