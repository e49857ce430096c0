// SPDX-License-Identifier: MIT
// The grid's sorting and filtering: head clicks, the head's value menu, the filter bar.
#include "foundation/GridWidget.h"

#include "foundation/GridModel.h"
#include "foundation/Messages.h"
#include "foundation/Schema.h"
#include "foundation/SharedConnection.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>

namespace {

// How a filter value is listed: Null and the empty text named.
QString valueLabel(GridColumn::Kind kind, const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("(空白)");
    // Non-null values are formatted by the column's kind before the empty-text check.
    const QString text = GridFormat::display(kind, v);
    return text.isEmpty() ? QStringLiteral("(空文本)") : text;
}
} // namespace

// --- Sort and filter ---

void GridWidget::sortBy(const QString &field, Qt::SortOrder order)
{
    // Each change works on a copy of m_wanted; apply stores it only after the model has opened it,
    // so a failing statement leaves the previous sort and filters in place.
    if (!m_model->connection())
        return;
    GridQuery query = m_wanted;
    query.setSort(field, order == Qt::AscendingOrder);
    apply(*m_model->connection(), query, Keep::Key);
}

void GridWidget::clearSort()
{
    if (!m_model->connection())
        return;
    GridQuery query = m_wanted;
    query.clearSort();
    apply(*m_model->connection(), query, Keep::Key);
}

// Reports the wanted sort only while the open model's query has a sort; otherwise empty, and
// headerClicked then always starts ascending.
QString GridWidget::sortField() const
{
    return m_model->query().sortField().isEmpty() ? QString() : m_wanted.sortField();
}

Qt::SortOrder GridWidget::sortOrder() const
{
    return m_wanted.sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder;
}

void GridWidget::setFilter(const QString &field, const QVariantList &values)
{
    if (!m_model->connection())
        return;
    GridQuery query = m_wanted;
    query.setFilter(field, values);
    apply(*m_model->connection(), query, Keep::Key);
}

// An empty list makes GridQuery::setFilter remove the filter.
void GridWidget::clearFilter(const QString &field)
{
    setFilter(field, {});
}

void GridWidget::clearFilters()
{
    if (!m_model->connection())
        return;
    GridQuery query = m_wanted;
    query.clearFilters();
    apply(*m_model->connection(), query, Keep::Key);
}

QStringList GridWidget::filteredFields() const
{
    return m_model->query().filteredFields();
}

QVariantList GridWidget::distinctValues(const QString &field, int limit) const
{
    const SharedConnection *db = m_model->connection();
    // The name is resolved against the model first; no connection or an unknown field gives an
    // empty list.
    const QString f = m_model->resolveField(field);
    if (!db || f.isEmpty())
        return {};
    const GridQuery &q = m_model->query();
    // Uses the model's open query, so the values reflect the filters now in effect.
    QSqlQuery query = db->exec(q.distinctSql(f, limit, db->dialect()), q.distinctBindValues(f));
    QVariantList values;
    while (query.next())
        values << query.value(0);
    return values;
}

// The menu is parented to parent, and the caller deletes it. Every action goes through runOrWarn,
// so a failing statement is reported instead of escaping the slot.
QMenu *GridWidget::createFilterMenu(int column, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("gridFilterMenu"));
    const QList<GridColumn> cols = m_model->columns();
    if (column < 0 || column >= cols.size() || !hasField(cols[column].field)) {
        menu->addAction(QStringLiteral("(没有可过滤的值)"))->setEnabled(false);
        return menu;
    }
    const QString field = cols[column].field;
    const GridColumn::Kind kind = cols[column].kind;
    auto run = [this](std::function<void()> change) { return [this, change] { runOrWarn(change); }; };
    connect(menu->addAction(QStringLiteral("升序排列")), &QAction::triggered, this,
            run([this, field] { sortBy(field, Qt::AscendingOrder); }));
    connect(menu->addAction(QStringLiteral("降序排列")), &QAction::triggered, this,
            run([this, field] { sortBy(field, Qt::DescendingOrder); }));
    menu->addSeparator();

    // Filters are keyed by the result's own names, hence the resolved field.
    const QVariantList current = m_model->query().filterValues(m_model->resolveField(field));
    QAction *all = menu->addAction(QStringLiteral("(全部)"));
    all->setCheckable(true);
    all->setChecked(current.isEmpty());
    connect(all, &QAction::triggered, this, run([this, field] { clearFilter(field); }));
    // "Clear all" is offered only if some other field is filtered: more than one filtered field
    // when this one is filtered, at least one otherwise.
    if (filteredFields().size() > (current.isEmpty() ? 0 : 1))
        connect(menu->addAction(QStringLiteral("清除全部过滤")), &QAction::triggered, this,
                run([this] { clearFilters(); }));

    // One more value than is shown is fetched, only to learn whether more exist; if so, a disabled
    // ellipsis entry is added.
    constexpr int kLimit = 500;
    QVariantList values;
    try {
        values = distinctValues(field, kLimit + 1);
    } catch (const DatabaseError &e) {
        menu->addAction(e.message())->setEnabled(false);
    }
    for (int i = 0; i < values.size() && i < kLimit; ++i) {
        const QVariant v = values[i];
        QAction *action = menu->addAction(valueLabel(kind, v));
        action->setCheckable(true);
        action->setData(v);
        bool chosen = false;
        for (const QVariant &c : current)
            chosen = chosen || (c.isNull() == v.isNull() && c.toString() == v.toString());
        action->setChecked(chosen);
        // Choosing a value replaces the field's filter with that single value.
        connect(action, &QAction::triggered, this, run([this, field, v] { setFilter(field, {v}); }));
    }
    if (values.size() > kLimit)
        menu->addAction(QStringLiteral("……"))->setEnabled(false);
    return menu;
}

void GridWidget::runOrWarn(const std::function<void()> &change)
{
    Messages::attempt(this, change);
}

void GridWidget::headerClicked(int column)
{
    const QList<GridColumn> cols = m_model->columns();
    if (column < 0 || column >= cols.size() || !hasField(cols[column].field))
        return;
    const QString field = cols[column].field;
    const bool same = sortField().compare(field, Qt::CaseInsensitive) == 0;
    // Example: with the column sorted ascending a click sorts it descending; any other click,
    // including one on a descending column, sorts ascending.
    const Qt::SortOrder order =
        same && sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    runOrWarn([this, field, order] { sortBy(field, order); });
}

void GridWidget::headerMenu(const QPoint &pos)
{
    QHeaderView *header = m_view->horizontalHeader();
    const int column = header->logicalIndexAt(pos);
    if (column < 0)
        return;
    QMenu *menu = createFilterMenu(column, this);
    // exec blocks until the menu closes, and deleteLater then frees it.
    menu->exec(header->mapToGlobal(pos));
    menu->deleteLater();
}

void GridWidget::updateFilterBar()
{
    const GridQuery &q = m_model->query();
    QStringList parts;
    for (const QString &field : q.filteredFields()) {
        const int column = m_model->columnOf(field);
        // A filtered field missing from the columns is named through Schema::spelling.
        const QString caption = column >= 0 ? m_model->columns()[column].caption : Schema::spelling(field);
        QStringList labels;
        for (const QVariant &v : q.filterValues(field))
            labels << valueLabel(m_model->kindOf(column), v);
        parts << caption + QStringLiteral(" = ") + labels.join(QStringLiteral(" 或 "));
    }
    m_filterLabel->setText(QStringLiteral("过滤: ") + parts.join(QStringLiteral("; ")));
    // The bar is shown only while some filter is in effect.
    m_filterBar->setVisible(!parts.isEmpty());
}

