// SPDX-License-Identifier: MIT
#include "foundation/GridModel.h"

#include "foundation/Schema.h"
#include "foundation/SharedConnection.h"

#include <QDebug>
#include <QSqlField>
#include <QSqlQuery>
#include <cmath>

namespace {

bool sameValue(const QVariant &a, const QVariant &b)
{
    // locate uses this to confirm a found row. Two nulls or invalid values are equal, and a null
    // never equals a value. Other values compare as text, so 5 and "5" match.
    const bool aNull = a.isNull() || !a.isValid();
    const bool bNull = b.isNull() || !b.isValid();
    if (aNull || bNull)
        return aNull == bNull;
    // Text keys compare without regard to case, as both engines compare them.
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

} // namespace

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

void GridModel::setColumns(const QList<GridColumn> &columns)
{
    // The columns are only stored here; they take effect at the next open() or close().
    m_wanted = columns;
}

void GridModel::setCaption(int column, const QString &caption)
{
    // An out-of-range column is ignored. The caption is also copied into the wanted columns so
    // that a later open() keeps it.
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].caption = caption;
    for (GridColumn &c : m_wanted)
        if (c.field.compare(m_columns[column].field, Qt::CaseInsensitive) == 0)
            c.caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QList<GridColumn> GridModel::effectiveColumns(const QSqlRecord &record) const
{
    // With no columns set, every field of the record becomes a plain column in result order. A
    // blank caption takes the schema's spelling, and Auto is resolved through the schema, staying
    // Auto when the name is unknown.
    QList<GridColumn> columns = m_wanted;
    if (columns.isEmpty()) {
        for (int i = 0; i < record.count(); ++i)
            columns.append(GridColumn(record.fieldName(i)));
    }
    for (GridColumn &c : columns) {
        if (c.caption.isEmpty())
            c.caption = Schema::spelling(c.field);
        if (c.kind == GridColumn::Kind::Auto)
            c.kind = GridFormat::kindOfField(c.field);
    }
    return columns;
}

void GridModel::open(const SharedConnection &db, const GridQuery &wanted)
{
    // The result's fields, without reading a row.
    GridQuery probe;
    // The probe keeps only the statement and its values, without sort or filter. It asks for zero
    // rows from offset 0, so only the field list comes back.
    probe.setStatement(wanted.statement(), wanted.values());
    const QSqlRecord record = db.exec(probe.pageSql(), probe.pageValues(0, 0)).record();
    QHash<QString, int> index;
    // Each lowercase name maps to the first field of that name. A later duplicate is not indexed,
    // which is why index.size() falls below record.count() when names repeat.
    for (int i = 0; i < record.count(); ++i)
        if (!index.contains(record.fieldName(i).toLower()))
            index.insert(record.fieldName(i).toLower(), i);
    // Maps a name given in any case to the result's own spelling, or to empty when the result
    // lacks it.
    auto resolve = [&](const QString &f) {
        const int i = index.value(f.toLower(), -1);
        return i < 0 ? QString() : record.fieldName(i);
    };

    // Pages carry no pictures: a page of readers with photos would be megabytes.
    QList<bool> binary;
    QStringList pageColumns;
    bool anyBinary = false;
    for (int i = 0; i < record.count(); ++i) {
        // Byte-array fields are selected as null in pages; value() reads them one row at a time.
        binary << (record.field(i).metaType().id() == QMetaType::QByteArray);
        anyBinary = anyBinary || binary.last();
        const QString q = GridQuery::quoted(record.fieldName(i));
        pageColumns << (binary.last() ? QStringLiteral("null as ") + q : q);
    }
    // Two fields of one name cannot be named one by one; such a result is read whole.
    const bool namesUnique = index.size() == record.count();
    // For example, fields id, name and photo (bytes) give a page select of id and name as they are
    // and the photo as null. Without binary fields, or with repeated names, the page selects * and
    // no field is marked binary, so pictures come with the pages.
    const QString pageSelect = anyBinary && namesUnique ? pageColumns.join(QStringLiteral(", ")) : QStringLiteral("*");
    if (pageSelect == QLatin1String("*"))
        binary = QList<bool>(record.count(), false);

    // The same query in the result's own names; what the result lacks is dropped.
    GridQuery query;
    query.setStatement(wanted.statement(), wanted.values());
    // Sort and filters carry over only for fields the result has; an unknown sort field leaves the
    // query unsorted. The key field is passed as the tie-breaker even when it resolves to empty.
    if (const QString s = resolve(wanted.sortField()); !s.isEmpty())
        query.setSort(s, wanted.sortAscending());
    for (const QString &f : wanted.filteredFields())
        if (const QString r = resolve(f); !r.isEmpty())
            query.setFilter(r, wanted.filterValues(f));
    query.setTieBreaker(resolve(m_keyField));

    const QList<GridColumn> columns = effectiveColumns(record);
    // Item 0 is always the row count. Each footer column whose field exists adds one item, and
    // footerColumns records which column each item serves, so item k+1 belongs to
    // footerColumns[k].
    QList<GridQuery::AggregateItem> items{{GridQuery::Aggregate::CountAll, QString()}};
    QList<int> footerColumns;
    for (int c = 0; c < columns.size(); ++c) {
        const QString f = resolve(columns[c].field);
        if (columns[c].footer == GridColumn::Footer::None || f.isEmpty())
            continue;
        GridQuery::Aggregate kind = GridQuery::Aggregate::Count;
        // A sum over a money column uses the money aggregate, which is read back as whole units;
        // other sums are read as they come.
        if (columns[c].footer == GridColumn::Footer::Sum)
            kind = columns[c].kind == GridColumn::Kind::Money ? GridQuery::Aggregate::MoneySum
                                                              : GridQuery::Aggregate::Sum;
        items.append({kind, f});
        footerColumns.append(c);
    }
    // One statement computes the row count and every footer over the filtered query. No member is
    // assigned before the reset below, so an exception from these queries leaves the model showing
    // its previous result.
    QSqlQuery totals = db.exec(query.aggregateSql(items, &db.dialect()), query.wrappedValues());
    if (!totals.next())
        throw DatabaseError(QStringLiteral("没有得到记录数"));
    const int rows = int(totals.value(0).toLongLong());
    QStringList footers;
    for (int c = 0; c < columns.size(); ++c) {
        const GridColumn &col = columns[c];
        // indexOf gives -1 for a column without an aggregate, so an item of 0 here means none, not
        // the row count.
        const int item = int(footerColumns.indexOf(c)) + 1;
        if (col.footer == GridColumn::Footer::None) {
            footers << QString();
        } else if (item == 0) { // a field the result lacks
            // A count footer over a missing field shows zero, while a sum footer shows nothing.
            footers << (col.footer == GridColumn::Footer::Count ? GridFormat::countText(0, col.footerFormat)
                                                                : QString());
        } else if (items[item].kind == GridQuery::Aggregate::Count) {
            footers << GridFormat::countText(totals.value(item).toLongLong(), col.footerFormat);
        } else if (items[item].kind == GridQuery::Aggregate::MoneySum) {
            footers << GridFormat::moneySumText(unitsOf(totals.value(item)), col.footerFormat);
        } else {
            footers << GridFormat::numberSumText(totals.value(item), col.footerFormat);
        }
    }

    // Everything ran: show the new result.
    beginResetModel();
    m_db = &db;
    m_query = query;
    m_record = record;
    m_fieldIndex = index;
    m_pageColumns = pageSelect;
    m_binary = binary;
    m_columns = columns;
    m_fieldOfColumn.clear();
    // Each column maps to its field position in the record, or -1 for a field the result lacks,
    // which leaves that column's cells empty.
    for (const GridColumn &c : m_columns)
        m_fieldOfColumn.append(index.value(c.field.toLower(), -1));
    m_rows = rows;
    m_footers = footers;
    m_pages.clear();
    m_pageOrder.clear();
    m_lastPage = -1;
    m_pagesRead = 0;
    endResetModel();
}

void GridModel::close()
{
    beginResetModel();
    m_db = nullptr;
    m_query = GridQuery();
    m_record = QSqlRecord();
    m_fieldIndex.clear();
    m_pageColumns = QStringLiteral("*");
    m_binary.clear();
    m_fieldOfColumn.clear();
    // After close the model has columns but no rows. These are the wanted columns (none when none
    // were set), with schema captions and kinds, each mapped to no field.
    m_columns = effectiveColumns(QSqlRecord());
    for (int c = 0; c < m_columns.size(); ++c)
        m_fieldOfColumn.append(-1);
    m_rows = 0;
    m_footers.clear();
    m_pages.clear();
    m_pageOrder.clear();
    m_lastPage = -1;
    endResetModel();
}

QString GridModel::resolveField(const QString &field) const
{
    const int i = fieldIndex(field);
    return i < 0 ? QString() : m_record.fieldName(i);
}

int GridModel::fieldIndex(const QString &field) const
{
    return m_fieldIndex.value(field.toLower(), -1);
}

int GridModel::columnOf(const QString &field) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

GridColumn::Kind GridModel::kindOf(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].kind : GridColumn::Kind::Auto;
}

void GridModel::readPage(int page) const
{
    QVector<Row> rows;
    try {
        // Page n covers the kPageSize rows starting at n*kPageSize. For example, with a page size
        // of 100, row 250 is row 50 of page 2.
        QSqlQuery q = m_db->exec(m_query.pageSql(m_pageColumns), m_query.pageValues(kPageSize, page * kPageSize));
        const int n = m_record.count();
        while (q.next()) {
            Row r(n);
            for (int i = 0; i < n; ++i)
                r[i] = q.value(i);
            rows.append(r);
        }
    } catch (const DatabaseError &e) {
        // A page that cannot be read shows empty; the next open() reports the error.
        qWarning() << "grid page" << page << e.message();
    }
    ++m_pagesRead;
    // A failed read is cached as an empty page, so its rows show empty, without retrying, until
    // the page is evicted.
    m_pages.insert(page, rows);
    m_pageOrder.append(page);
    // m_pageOrder lists pages from least to most recently used, and the oldest is dropped once
    // more than kCachedPages are held.
    while (m_pageOrder.size() > kCachedPages)
        m_pages.remove(m_pageOrder.takeFirst());
}

const GridModel::Row *GridModel::row(int r) const
{
    // Returns null for a closed model or a row out of range.
    if (!m_db || r < 0 || r >= m_rows)
        return nullptr;
    const int page = r / kPageSize;
    if (!m_pages.contains(page)) {
        readPage(page);
    } else if (page != m_lastPage) {
        m_pageOrder.removeOne(page);
        m_pageOrder.append(page);
    }
    m_lastPage = page;
    const QVector<Row> &rows = m_pages[page];
    const int i = r % kPageSize;
    // A page shorter than expected, such as a failed read, gives null instead of an out-of-range
    // access.
    return i < rows.size() ? &rows[i] : nullptr;
}

QVariant GridModel::value(int r, const QString &field) const
{
    const int i = fieldIndex(field);
    const Row *data = i < 0 ? nullptr : row(r);
    if (!data)
        return QVariant();
    // m_binary.value() gives false past the list's end, so every field read in pages is returned
    // from the cache.
    if (!m_binary.value(i))
        return data->at(i);
    // A picture: read for this row alone.
    try {
        // The picture is read from the one row at offset r, with only that field selected, under
        // the same sort and filter as the pages.
        QSqlQuery q = m_db->exec(m_query.pageSql(GridQuery::quoted(m_record.fieldName(i))),
                                 m_query.pageValues(1, r));
        return q.next() ? q.value(0) : QVariant();
    } catch (const DatabaseError &e) {
        qWarning() << "grid picture" << r << e.message();
        return QVariant();
    }
}

QString GridModel::text(int r, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return QString();
    // A column without a field, or a row that cannot be read, gives empty text.
    const int i = m_fieldOfColumn.value(column, -1);
    const Row *data = i < 0 ? nullptr : row(r);
    return data ? GridFormat::display(m_columns[column].kind, data->at(i)) : QString();
}

QString GridModel::text(int r, const QString &field) const
{
    // A field shown as a column is formatted with that column's kind; any other field uses the
    // schema's kind for its name.
    const int c = columnOf(field);
    if (c >= 0)
        return text(r, c);
    return GridFormat::display(GridFormat::kindOfField(field), value(r, field));
}

int GridModel::locate(const QString &field, const QVariant &wanted) const
{
    const QString f = resolveField(field);
    if (!m_db || f.isEmpty() || m_rows == 0)
        return -1;
    QVariantList values = m_query.wrappedValues();
    // The wanted value is appended after the query's own values.
    values << wanted;
    QSqlQuery q = m_db->exec(m_query.positionSql(f), values);
    if (!q.next())
        return -1;
    // The position comes back one-based, so 1 means row 0. Checking that one row reads at most one
    // page.
    const int found = int(q.value(0).toLongLong()) - 1;
    if (sameValue(value(found, f), wanted))
        return found;
    // The numbering and the pages disagreed (rows equal in the sort): look row by row.
    for (int r = 0; r < m_rows; ++r)
        if (sameValue(value(r, f), wanted))
            return r;
    return -1;
}

qint64 GridModel::unitsOf(const QVariant &v)
{
    // Null or invalid counts as zero, and doubles round to the nearest unit. Any other value is
    // read as text and cut at the point, so "123456.0000" gives 123456 and "-7.5" gives -7; text
    // that is not a number gives 0.
    if (v.isNull() || !v.isValid())
        return 0;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return qint64(std::llround(v.toDouble()));
    QString s = v.toString().trimmed();
    const int point = s.indexOf(QLatin1Char('.'));
    if (point >= 0)
        s.truncate(point); // a whole number of ten-thousandths: ".0000" at most
    return s.toLongLong();
}

qint64 GridModel::count(const QString &field) const
{
    if (!m_db)
        return 0;
    const QString f = resolveField(field);
    // A named field the result lacks gives 0 instead of a count of all rows; only an empty name
    // counts every row.
    if (!field.isEmpty() && f.isEmpty())
        return 0;
    const GridQuery::Aggregate kind = f.isEmpty() ? GridQuery::Aggregate::CountAll : GridQuery::Aggregate::Count;
    return m_db->scalar(m_query.aggregateSql({{kind, f}}), m_query.wrappedValues()).toLongLong();
}

qint64 GridModel::moneySumUnits(const QString &field) const
{
    const QString f = resolveField(field);
    if (!m_db || f.isEmpty())
        return 0;
    // The sum runs over every filtered row, not just the cached pages; a missing field gives 0.
    return unitsOf(m_db->scalar(m_query.aggregateSql({{GridQuery::Aggregate::MoneySum, f}}, &m_db->dialect()),
                                m_query.wrappedValues()));
}

QVariant GridModel::sum(const QString &field) const
{
    const QString f = resolveField(field);
    if (!m_db || f.isEmpty())
        return QVariant();
    return m_db->scalar(m_query.aggregateSql({{GridQuery::Aggregate::Sum, f}}), m_query.wrappedValues());
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so any valid parent has no rows.
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const GridColumn::Kind kind = kindOf(index.column());
        // Auto columns align by each cell's own value, so a number is right-aligned and text
        // left-aligned. Every other kind aligns all its cells the same way.
        const bool right = kind == GridColumn::Kind::Auto
            ? GridFormat::alignsRight(kind, data(index, ValueRole))
            : GridFormat::alignsRight(kind);
        return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
    }
    case ValueRole: {
        // ValueRole returns the raw field value instead of the formatted text, or an invalid value
        // for a column without a field.
        const int i = m_fieldOfColumn.value(index.column(), -1);
        const Row *data = i < 0 ? nullptr : row(index.row());
        return data ? data->at(i) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? m_columns[section].caption : QVariant();
    // Vertical headers number the rows from 1.
    return section + 1;
}
