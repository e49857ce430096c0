// SPDX-License-Identifier: MIT
#include "reftables/CodeTableEditor.h"
#include "foundation/DuplicateName.h"
#include "foundation/Schema.h"
#include "foundation/SharedConnection.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

// The editor keeps a reference to db, so the connection must outlive it. The table description is
// moved in.
CodeTableEditor::CodeTableEditor(const SharedConnection &db, CodeTable table, QObject *parent)
    : QAbstractTableModel(parent), m_db(db), m_table(std::move(table))
{
}

// This clears any pending edit, then rereads with no name and fallback 0, so the first row becomes
// current.
void CodeTableEditor::open()
{
    m_pendingRow = -1;
    m_pendingIsNew = false;
    reread(QVariant(), 0);
    setState(State::Browsing);
}

// The method reads the whole table before it touches the model. Each row records its position in
// the result as its order. The model is then reset, the shown columns are rebuilt, the current
// sort is applied again, and a current row is chosen.
void CodeTableEditor::reread(const QVariant &currentName, int fallbackRow)
{
    // If exec throws here, the model and its rows are left as they were, because the reset only
    // begins below.
    QSqlQuery q = m_db.exec(QStringLiteral("select * from ") + m_table.table);
    QStringList fields;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        fields << Schema::spelling(m_table.table, record.fieldName(i));
    QList<Row> rows;
    while (q.next()) {
        Row row{int(rows.size()), {}};
        for (int i = 0; i < fields.size(); ++i)
            row.values << q.value(i);
        rows << row;
    }

    beginResetModel();
    m_fields = fields;
    m_rows = rows;
    m_shown.clear();
    if (m_table.listColumns.isEmpty()) {
        for (int i = 0; i < m_fields.size(); ++i)
            m_shown << i;
    } else {
        // Listed columns that the table lacks are skipped.
        for (const QString &column : m_table.listColumns)
            if (fieldIndex(column) >= 0)
                m_shown << fieldIndex(column);
    }
    applySort();
    endResetModel();

    // The named row is found first. Failing that, the fallback is clamped to the last row: with 5
    // rows, fallback 7 gives row 4 and fallback 2 gives row 2. An empty table gives -1.
    int row = currentName.isValid() ? rowOfName(currentName) : -1;
    if (row < 0)
        row = std::min(fallbackRow, int(m_rows.size()) - 1);
    m_current = -2; // always tell the views after a reread
    moveCurrent(m_rows.isEmpty() ? -1 : std::max(row, 0));
}

// The current row can't move while Editing, and out-of-range rows are ignored. -1 is accepted and
// means no current row.
void CodeTableEditor::setCurrentRow(int row)
{
    if (m_state == State::Editing || row < -1 || row >= m_rows.size())
        return;
    moveCurrent(row);
}

void CodeTableEditor::moveCurrent(int row)
{
    if (row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(row);
}

// There is one text per edited column, in the order of m_table.columns. When there is no current
// row, value() returns an invalid QVariant, which gives empty texts.
QStringList CodeTableEditor::currentValues() const
{
    QStringList texts;
    for (const QString &column : m_table.columns)
        texts << value(m_current, column).toString();
    return texts;
}

// The column name is matched without regard to case. An unknown column or a bad row gives an
// invalid QVariant.
QVariant CodeTableEditor::value(int row, const QString &column) const
{
    const int field = fieldIndex(column);
    if (row < 0 || row >= m_rows.size() || field < 0)
        return QVariant();
    return m_rows[row].values.value(field);
}

// The table is reread first, keeping the current row by its name, so the pending row is appended
// after fresh data. The pending row always goes at the end, whatever the sort. Its cells are
// empty, its order is its index, and the previous current row is kept for cancel().
void CodeTableEditor::add()
{
    if (m_state == State::Editing)
        return;
    const QVariant name = nameOf(m_current);
    reread(name, m_current);
    m_currentBeforeAdd = m_current;
    const int row = int(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append(Row{row, QVariantList(m_fields.size())});
    endInsertRows();
    m_pendingRow = row;
    m_pendingIsNew = true;
    m_pendingKey = QVariant();
    moveCurrent(row);
    setState(State::Editing);
}

// The key is the name as it was read, so the update targets the stored row even after the name box
// has been changed.
void CodeTableEditor::modify()
{
    if (m_state == State::Editing)
        return;
    if (m_current < 0) {
        add();
        return;
    }
    m_pendingRow = m_current;
    m_pendingIsNew = false;
    m_pendingKey = nameOf(m_current);
    setState(State::Editing);
}

// The checks run in this order: empty name, duplicate name, write, and then the engine's unique
// refusal. Any early return leaves the editor in Editing with the pending row kept.
QString CodeTableEditor::save(const QStringList &values)
{
    if (m_state != State::Editing)
        return QString();
    const QString name = values.value(0);
    if (name.isEmpty())
        return QStringLiteral("请填写完整！");
    const QString nameColumn = m_table.columns.value(0);
    // An insert checks the name against all rows. A change passes its old name, so the row may
    // keep its own name.
    if (DuplicateName::taken(m_db, m_table.table, nameColumn, name, m_pendingIsNew ? QVariant() : m_pendingKey))
        return DuplicateName::message(name);

    QVariantList bound;
    QStringList columns;
    for (int i = 0; i < m_table.columns.size(); ++i) {
        const QString text = values.value(i);
        columns << m_table.columns[i];
        // Only optional columns become Null when they are empty. The name is known to be non-empty
        // here. For example, {"A", ""} binds {"A", Null}.
        bound << (i > 0 && text.isEmpty() ? QVariant() : QVariant(text));
    }
    try {
        if (m_pendingIsNew) {
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            m_db.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(m_table.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                      bound);
        } else {
            QStringList sets;
            for (const QString &column : columns)
                sets << column + QStringLiteral(" = ?");
            // keyCondition appends the key after the set values, which matches the order of the
            // placeholders: the set values first, then the where clause.
            const QString where = keyCondition(m_pendingKey, &bound);
            m_db.exec(
                QStringLiteral("update %1 set %2 where %3").arg(m_table.table, sets.join(QStringLiteral(", ")), where),
                bound);
        }
    } catch (const DatabaseError &e) {
        // The name only: the one unique key of a code table.
        if (DuplicateName::isUniqueViolation(e))
            return DuplicateName::message(name);
        // Any other database error propagates while the state is still Editing and the pending row
        // is still present.
        throw;
    }
    // The fallback is used only if the saved name can't be found after the reread. For an insert
    // it is the appended row's index.
    const int fallback = m_pendingIsNew ? int(m_rows.size()) - 1 : m_current;
    m_pendingRow = -1;
    m_pendingIsNew = false;
    setState(State::Browsing);
    reread(name, fallback);
    return QString();
}

// A pending insert removes its row and restores the current row from before the add, clamped to
// the remaining rows. For example, a previous row 3 with 3 rows left gives row 2. A pending change
// only needs the boxes refreshed.
void CodeTableEditor::cancel()
{
    if (m_state != State::Editing)
        return;
    if (m_pendingIsNew && m_pendingRow >= 0 && m_pendingRow < m_rows.size()) {
        beginRemoveRows(QModelIndex(), m_pendingRow, m_pendingRow);
        m_rows.removeAt(m_pendingRow);
        endRemoveRows();
        // -2 matches no row, so moveCurrent always emits.
        m_current = -2;
        moveCurrent(m_rows.isEmpty() ? -1 : std::clamp(m_currentBeforeAdd, 0, int(m_rows.size()) - 1));
    }
    m_pendingRow = -1;
    m_pendingIsNew = false;
    setState(State::Browsing);
    emit currentRowChanged(m_current); // the boxes show the row as stored again
}

QString CodeTableEditor::deleteRefusal() const
{
    // The refusal applies only to exactly one row. An empty list gives no refusal, and
    // removeCurrent then stops because there is no current row.
    return m_rows.size() == 1 ? QStringLiteral("至少留有一个！！") : QString();
}

QString CodeTableEditor::deleteQuestion() const
{
    return QStringLiteral("您是否要删除\" ") + nameOf(m_current).toString() + QStringLiteral("\"");
}

// The method does nothing while Editing or when there is no current row. The reread falls back to
// the same index, so the row that moved into that position becomes current, or the new last row if
// the deleted row was last.
QString CodeTableEditor::removeCurrent()
{
    if (m_state == State::Editing || m_current < 0)
        return QString();
    const QString refusal = deleteRefusal();
    if (!refusal.isEmpty())
        return refusal;
    QVariantList bound;
    const QString where = keyCondition(nameOf(m_current), &bound);
    m_db.exec(QStringLiteral("delete from %1 where %2").arg(m_table.table, where), bound);
    reread(QVariant(), m_current);
    return QString();
}

// A null key gives "is null" and binds nothing, so the number of bound values still matches the
// placeholders.
QString CodeTableEditor::keyCondition(const QVariant &key, QVariantList *values) const
{
    const QString column = m_table.columns.value(0);
    if (key.isNull())
        return column + QStringLiteral(" is null");
    values->append(key);
    return column + QStringLiteral(" = ?");
}

int CodeTableEditor::fieldIndex(const QString &column) const
{
    // This returns the first field whose name matches without regard to case.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant CodeTableEditor::nameOf(int row) const
{
    return value(row, m_table.columns.value(0));
}

// An exact match wins. Otherwise the first match that ignores case is used. With rows "abc" and
// "ABC", searching for "ABC" gives row 1 and searching for "Abc" gives row 0.
int CodeTableEditor::rowOfName(const QVariant &name) const
{
    const QString text = name.toString();
    int loose = -1;
    for (int row = 0; row < m_rows.size(); ++row) {
        const QString other = nameOf(row).toString();
        if (other == text)
            return row;
        if (loose < 0 && other.compare(text, Qt::CaseInsensitive) == 0)
            loose = row;
    }
    return loose;
}

void CodeTableEditor::setState(State state)
{
    // The signal is emitted only on a real change, so setting the same state again tells the views
    // nothing.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

int CodeTableEditor::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CodeTableEditor::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant CodeTableEditor::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_shown.size())
        return QVariant();
    // Only display and tooltip roles give data, and every value is given as text.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    return m_rows[index.row()].values.value(m_shown[index.column()]).toString();
}

QVariant CodeTableEditor::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header numbers rows from 1, and a newly clicked column starts ascending.
    if (role == Qt::InitialSortOrderRole && orientation == Qt::Horizontal)
        return int(Qt::AscendingOrder);
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < m_shown.size() ? m_fields[m_shown[section]] : QVariant();
}

// The sort is refused while Editing. The current row is remembered by its order value, so the same
// record is selected again after the rows are reordered. A column outside the shown ones restores
// table order.
void CodeTableEditor::sort(int column, Qt::SortOrder order)
{
    if (m_state == State::Editing)
        return;
    m_sortColumn = column >= 0 && column < m_shown.size() ? column : -1;
    m_sortOrder = order;
    const int currentOrder = m_current >= 0 ? m_rows[m_current].order : -1;
    emit layoutAboutToBeChanged();
    applySort();
    emit layoutChanged();
    int row = -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].order == currentOrder)
            row = i;
    // -2 forces currentRowChanged, because the index of the current record may have changed.
    m_current = -2;
    moveCurrent(row);
}

void CodeTableEditor::applySort()
{
    if (m_sortColumn < 0 || m_sortColumn >= m_shown.size()) {
        std::sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) { return a.order < b.order; });
        return;
    }
    const int field = m_shown[m_sortColumn];
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    // A stable sort compares text without regard to case, and ties fall back to table order. Equal
    // texts therefore keep table order in both directions.
    std::stable_sort(m_rows.begin(), m_rows.end(), [field, ascending](const Row &a, const Row &b) {
        const int c = QString::compare(a.values.value(field).toString(), b.values.value(field).toString(),
                                       Qt::CaseInsensitive);
        if (c == 0)
            return a.order < b.order;
        return ascending ? c < 0 : c > 0;
    });
}
