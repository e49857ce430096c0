// SPDX-License-Identifier: MIT
#include "foundation/GridWidget.h"

#include "foundation/GridFooterWidget.h"
#include "foundation/GridModel.h"
#include "foundation/Schema.h"
#include "foundation/SharedConnection.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Bounds in pixels for an automatically fitted width; fitColumn adds 8 px of padding before
// clamping. Example: content 20 gives 40, and content 350 gives 300.
constexpr int kMinFittedWidth = 40;
constexpr int kMaxFittedWidth = 300;
} // namespace

GridWidget::GridWidget(QWidget *parent)
    : QWidget(parent), m_model(new GridModel(this)), m_view(new QTableView(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_view->setObjectName(QStringLiteral("gridView"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(false);
    m_view->setSortingEnabled(false); // sorting is the engine's, on a head click
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 6 px.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    QHeaderView *header = m_view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // Fitting a column looks at this many rows, all on the first page.
    header->setResizeContentsPrecision(100);

    m_footer = new GridFooterWidget(m_view, this);

    m_filterBar = new QWidget(this);
    m_filterBar->setObjectName(QStringLiteral("filterBar"));
    m_filterLabel = new QLabel(m_filterBar);
    m_filterLabel->setObjectName(QStringLiteral("filterLabel"));
    m_clearFilter = new QToolButton(m_filterBar);
    m_clearFilter->setObjectName(QStringLiteral("clearFilterButton"));
    m_clearFilter->setText(QStringLiteral("清除过滤"));
    auto *barLayout = new QHBoxLayout(m_filterBar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    barLayout->addWidget(m_filterLabel, 1);
    barLayout->addWidget(m_clearFilter);
    // Stays hidden until updateFilterBar finds a filter.
    m_filterBar->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_filterBar);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // While afterOpen moves the selection this stays quiet, because afterOpen emits
                // the row itself; m_lastRow drops repeated notices for the same row.
                if (m_loading)
                    return;
                const int row = current.isValid() ? current.row() : -1;
                if (row == m_lastRow)
                    return;
                m_lastRow = row;
                emit currentRowChanged(row);
            });
    connect(m_view, &QAbstractItemView::activated, this,
            [this](const QModelIndex &index) { emit rowActivated(index.row()); });
    connect(header, &QHeaderView::sectionClicked, this, &GridWidget::headerClicked);
    connect(header, &QWidget::customContextMenuRequested, this, &GridWidget::headerMenu);
    connect(m_clearFilter, &QToolButton::clicked, this, [this] { runOrWarn([this] { clearFilters(); }); });
}

GridWidget::~GridWidget() = default;

// --- Columns ---

void GridWidget::setColumns(const QList<GridColumn> &columns)
{
    // Clearing m_layoutOf makes the next applyColumnLayout treat the columns as new, so every
    // width is set again.
    m_columns = columns;
    m_model->setColumns(columns);
    m_layoutOf.clear();
}

QList<GridColumn> GridWidget::columns() const
{
    // Before anything is open, the model has no columns and the configured list is returned.
    return m_model->columns().isEmpty() ? m_columns : m_model->columns();
}

void GridWidget::setCaption(const QString &field, const QString &caption)
{
    for (GridColumn &c : m_columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            c.caption = caption;
    // The whole list is pushed to the model, then the caption is also set on the model's column.
    m_model->setColumns(m_columns);
    m_model->setCaption(m_model->columnOf(field), caption);
    updateFooter(); // a sum's caption names its column
}

void GridWidget::setColumnHidden(const QString &field, bool hidden)
{
    for (GridColumn &c : m_columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            c.hidden = hidden;
    // The view is changed directly as well, because applyColumnLayout applies hidden flags only at
    // an open.
    m_model->setColumns(m_columns);
    const int column = m_model->columnOf(field);
    if (column >= 0)
        m_view->setColumnHidden(column, hidden);
    updateFooter();
}

void GridWidget::setKeyField(const QString &field)
{
    m_keyField = field;
    m_model->setKeyField(field);
}

QString GridWidget::keyField() const
{
    return m_keyField;
}

// --- The statement ---

void GridWidget::open(const SharedConnection &db, const QString &sql, const QVariantList &values)
{
    // A new statement keeps the chosen sort and tie-breaker but starts without filters, and
    // selects its first row.
    GridQuery query = m_wanted;
    query.setStatement(sql, values);
    query.clearFilters();
    apply(db, query, Keep::FirstRow);
}

void GridWidget::refresh()
{
    // Reruns the same query: the row with the same key if it is still there, otherwise the same
    // row number.
    if (const SharedConnection *db = m_model->connection())
        apply(*db, m_wanted, Keep::KeyOrPosition);
}

void GridWidget::close()
{
    // afterOpen(-1) clears the selection, footer and filter bar, and reports row -1.
    m_wanted = GridQuery();
    m_model->close();
    afterOpen(-1);
}

bool GridWidget::isOpen() const
{
    return m_model->isOpen();
}

QString GridWidget::statement() const
{
    return m_wanted.statement();
}

QVariantList GridWidget::values() const
{
    return m_wanted.values();
}

void GridWidget::apply(const SharedConnection &db, const GridQuery &query, Keep keep)
{
    // The current key and the column widths are read before reopening, because afterwards the row
    // numbers and columns describe the new result.
    const int row = currentRow();
    QVariant key;
    // A key is sought only when a key field is set, a row is current and the first row was not
    // asked for.
    if (keep != Keep::FirstRow && !m_keyField.isEmpty() && row >= 0)
        key = m_model->value(row, m_keyField);
    QList<int> widths;
    for (int c = 0; c < m_model->columnCount(); ++c)
        widths << m_view->columnWidth(c);

    // If open throws, neither m_wanted nor the view has changed.
    m_model->open(db, query); // throws; nothing changed then
    m_wanted = query;

    int target = 0;
    if (!key.isNull() && key.isValid())
        target = m_model->locate(m_keyField, key);
    // locate gives -1 when the key is gone; KeyOrPosition then falls back to the old row number,
    // otherwise row 0.
    if (target < 0)
        target = keep == Keep::KeyOrPosition ? row : 0;
    // Example: old row 7, key gone, 5 rows left gives 4. With no rows the clamp yields -1, and
    // afterOpen then clears the selection.
    target = qMin(qMax(target, 0), m_model->rowCount() - 1);
    applyColumnLayout(widths);
    afterOpen(target);
}

void GridWidget::applyColumnLayout(const QList<int> &keptWidths)
{
    const QList<GridColumn> cols = m_model->columns();
    QStringList fields;
    for (const GridColumn &c : cols)
        fields << c.field.toLower();
    // The column set is identified by its lower-cased field names in order, so a result with the
    // same fields keeps its widths.
    const QString layoutOf = fields.join(QLatin1Char('\n'));
    const bool sameColumns = layoutOf == m_layoutOf && keptWidths.size() == cols.size()
        && m_fittedWidths.size() == cols.size();
    // The first rows after a grid that showed none: the columns fitted to the heads only
    // are fitted again; a width the operator changed meanwhile stays.
    const bool firstRows = sameColumns && !m_fittedToRows && m_model->rowCount() > 0;
    // For a new column set every visible column's width is set again; -1 marks a width not yet
    // set.
    if (!sameColumns)
        m_fittedWidths = QList<int>(cols.size(), -1); // -1: not given a width yet
    for (int c = 0; c < cols.size(); ++c) {
        m_view->setColumnHidden(c, cols[c].hidden);
        if (cols[c].hidden)
            continue; // given a width when it is shown at an open
        if (sameColumns && m_fittedWidths[c] >= 0) {
            // A width that differs from the one last set was changed by the operator and is kept.
            // Only on the first rows are unchanged widths fitted again, this time to data.
            const bool operatorsWidth = keptWidths[c] != m_fittedWidths[c];
            if (!firstRows || operatorsWidth) {
                m_view->setColumnWidth(c, keptWidths[c]); // the operator's widths stay
                continue;
            }
        }
        // A configured width takes precedence over fitting.
        if (cols[c].width > 0)
            m_view->setColumnWidth(c, cols[c].width);
        else
            fitColumn(c);
        // Remembered so that a later change by the operator can be told apart from this width.
        m_fittedWidths[c] = m_view->columnWidth(c);
    }
    m_layoutOf = layoutOf;
    // Records whether the fitting saw any rows; it is updated only when the widths were actually
    // computed again.
    if (!sameColumns || firstRows)
        m_fittedToRows = m_model->rowCount() > 0;
}

void GridWidget::fitColumn(int column)
{
    // The head and the rows the view looks at (within the first page).
    m_view->resizeColumnToContents(column);
    // Example: content of 100 px becomes 108 px, within the 40–300 range.
    m_view->setColumnWidth(column, qBound(kMinFittedWidth, m_view->columnWidth(column) + 8, kMaxFittedWidth));
}

void GridWidget::afterOpen(int row)
{
    m_loading = true;
    // The current index is put on the first visible column; if every column is hidden, the
    // selection is cleared and -1 is reported.
    int column = 0;
    while (column < m_model->columnCount() && m_view->isColumnHidden(column))
        ++column;
    if (row >= 0 && row < m_model->rowCount() && column < m_model->columnCount()) {
        const QModelIndex index = m_model->index(row, column);
        m_view->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(index);
    } else {
        m_view->selectionModel()->clear();
        row = -1;
    }
    m_loading = false;

    QHeaderView *header = m_view->horizontalHeader();
    // The sort indicator is shown only when the sort field is one of the columns.
    const int sortColumn = m_model->columnOf(m_model->query().sortField());
    header->setSortIndicatorShown(sortColumn >= 0);
    if (sortColumn >= 0)
        header->setSortIndicator(sortColumn, sortOrder());
    updateFooter();
    updateFilterBar();
    m_lastRow = row;
    // Emitted even when the row number is unchanged, since the rows behind it may differ after a
    // reopen.
    emit currentRowChanged(row);
}

void GridWidget::updateFooter()
{
    QList<GridFooterWidget::Item> items;
    const QList<GridColumn> cols = m_model->columns();
    for (int c = 0; c < cols.size(); ++c) {
        if (cols[c].footer == GridColumn::Footer::None)
            continue;
        GridFooterWidget::Item item;
        item.column = c;
        item.value = m_model->footerText(c);
        // Count footers get both a prefix and a suffix; the others get the column caption as their
        // prefix.
        if (cols[c].footer == GridColumn::Footer::Count) {
            item.prefix = QStringLiteral("共 ");
            item.suffix = QStringLiteral(" 条");
        } else {
            item.prefix = cols[c].caption + QStringLiteral("合计 ");
        }
        items << item;
    }
    m_footer->setItems(items);
    // The footer is hidden when no column has one.
    m_footer->setVisible(!items.isEmpty());
}

// --- Rows ---

int GridWidget::rowCount() const
{
    return m_model->rowCount();
}

int GridWidget::currentRow() const
{
    const QModelIndex current = m_view->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void GridWidget::setCurrentRow(int row)
{
    // A row out of range is ignored, leaving the selection as it was.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // qMax turns the -1 of "no current column" into 0; the loop then moves right past hidden
    // columns, but never beyond the last one.
    int column = qMax(0, m_view->currentIndex().column());
    while (column < m_model->columnCount() - 1 && m_view->isColumnHidden(column))
        ++column;
    const QModelIndex index = m_model->index(row, column);
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

bool GridWidget::locate(const QString &field, const QVariant &value)
{
    const int row = m_model->locate(field, value);
    // When no row matches, the current row does not move.
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

bool GridWidget::hasField(const QString &field) const
{
    return m_model->fieldIndex(field) >= 0;
}

QVariant GridWidget::value(const QString &field) const
{
    return value(currentRow(), field);
}

QVariant GridWidget::value(int row, const QString &field) const
{
    return m_model->value(row, field);
}

QString GridWidget::text(const QString &field) const
{
    return text(currentRow(), field);
}

QString GridWidget::text(int row, const QString &field) const
{
    // A negative row, such as no current row, gives empty text.
    return row < 0 ? QString() : m_model->text(row, field);
}

// --- Footers and totals ---

QString GridWidget::footerText(const QString &field) const
{
    return m_model->footerText(m_model->columnOf(field));
}

QString GridWidget::footerLabel(const QString &field) const
{
    const int column = m_model->columnOf(field);
    return column < 0 ? QString() : m_footer->text(column);
}

qint64 GridWidget::count(const QString &field) const
{
    return m_model->count(field);
}

Money GridWidget::moneySum(const QString &field) const
{
    // The model's sum is in whole ten-thousandths, which Money::fromUnits turns back into an
    // amount.
    return Money::fromUnits(m_model->moneySumUnits(field));
}

QVariant GridWidget::sum(const QString &field) const
{
    return m_model->sum(field);
}

// --- Export and print ---

QSqlQuery GridWidget::exportQuery() const
{
    const SharedConnection *db = m_model->connection();
    // Without a connection this throws instead of returning an inactive query.
    if (!db)
        throw DatabaseError(QStringLiteral("没有打开的查询"));
    // Runs the full select, with the same sort and filters the grid shows.
    return db->exec(m_model->query().selectSql(), m_model->query().selectValues());
}

QStringList GridWidget::exportCaptions() const
{
    QStringList names;
    // The captions come from the result's own field names through Schema::spelling, not from the
    // grid's captions, and cover every field of the result.
    const QSqlRecord record = m_model->record();
    for (int i = 0; i < record.count(); ++i)
        names << Schema::spelling(record.fieldName(i));
    return names;
}

QStringList GridWidget::visibleFields() const
{
    // Visibility is read from the view, so a column hidden by any means is left out.
    QStringList fields;
    const QList<GridColumn> cols = m_model->columns();
    for (int c = 0; c < cols.size(); ++c)
        if (!m_view->isColumnHidden(c))
            fields << cols[c].field;
    return fields;
}

QStringList GridWidget::captions(const QStringList &fields) const
{
    const QStringList wanted = fields.isEmpty() ? visibleFields() : fields;
    QStringList captions;
    for (const QString &f : wanted) {
        const int column = m_model->columnOf(f);
        // A field missing from the columns is named through Schema::spelling.
        captions << (column >= 0 ? m_model->columns()[column].caption : Schema::spelling(f));
    }
    return captions;
}

QList<QStringList> GridWidget::rowTexts(const QStringList &fields) const
{
    const QStringList wanted = fields.isEmpty() ? visibleFields() : fields;
    QList<QStringList> rows;
    // Covers the model's rows, with text as the model formats it, in the requested field order.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        QStringList cells;
        for (const QString &f : wanted)
            cells << m_model->text(r, f);
        rows << cells;
    }
    return rows;
}
