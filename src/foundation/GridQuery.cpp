// SPDX-License-Identifier: MIT
#include "foundation/GridQuery.h"

#include "foundation/SqlDialect.h"

#include <QStringList>

void GridQuery::setStatement(const QString &sql, const QVariantList &values)
{
    m_sql = sql;
    m_values = values;
}

void GridQuery::setSort(const QString &field, bool ascending)
{
    m_sortField = field;
    m_ascending = ascending;
}

// An empty list removes the filter instead of storing one that matches nothing. Keys are
// lower-cased, so "Name" and "name" address one filter, while m_filterNames keeps the spelling
// last given; that spelling is what whereClause quotes into the SQL.
void GridQuery::setFilter(const QString &field, const QVariantList &values)
{
    if (values.isEmpty()) {
        clearFilter(field);
        return;
    }
    m_filters.insert(field.toLower(), values);
    m_filterNames.insert(field.toLower(), field);
}

void GridQuery::clearFilter(const QString &field)
{
    m_filters.remove(field.toLower());
    m_filterNames.remove(field.toLower());
}

// Names come in the order of their lower-case keys, as the QMap keeps them, which is the same
// order whereClause emits conditions and binds values.
QStringList GridQuery::filteredFields() const
{
    QStringList names;
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
        names << m_filterNames.value(it.key());
    return names;
}

QVariantList GridQuery::filterValues(const QString &field) const
{
    return m_filters.value(field.toLower());
}

// Example: a"b becomes "a""b", so the name stays one identifier whatever characters it holds.
QString GridQuery::quoted(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// The statement is embedded in parentheses as a subquery, where a trailing ';' would be a syntax
// error. Example: "select 1 ; ;" becomes "select 1".
QString GridQuery::innerStatement() const
{
    QString s = m_sql.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.left(s.size() - 1).trimmed();
    return s;
}

namespace {
// The statement without a trailing top-level "order by …": a count or a sum needs no
// order, and the server would otherwise sort every matching row just to count it.
// An order that a limit or offset depends on is kept.
QString withoutTrailingOrder(const QString &sql)
{
    // The scan tracks parenthesis depth and whether it is inside a quoted literal or identifier,
    // so only an "order by" at the outer level counts; the last such position is remembered.
    int depth = 0;
    QChar quote;
    int lastOrder = -1;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Inside a quote everything up to the same quote character is skipped; a doubled quote
        // closes and immediately reopens, so it needs no special case.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && (i == 0 || !sql[i - 1].isLetterOrNumber())
                 && sql.mid(i, 5).compare(QLatin1String("order"), Qt::CaseInsensitive) == 0
                 && sql.mid(i + 5).trimmed().startsWith(QLatin1String("by"), Qt::CaseInsensitive))
            lastOrder = i;
    }
    // With no outer "order by" the statement is returned unchanged.
    if (lastOrder < 0)
        return sql;
    // The tail is tested as plain text: any "limit", "offset" or ')' in it keeps the order.
    // Example: "select * from t order by a" becomes "select * from t", but "select * from t order
    // by a limit 5" stays whole.
    const QString tail = sql.mid(lastOrder).toLower();
    if (tail.contains(QLatin1String("limit")) || tail.contains(QLatin1String("offset"))
        || tail.contains(QLatin1Char(')')))
        return sql;
    return sql.left(lastOrder).trimmed();
}
} // namespace

// Builds one parenthesised group per filter, joined by " and ", and appends each bound value to
// *values in placeholder order, so values must not be null. The filter of exceptFilterOf, compared
// lower-case, is skipped. Example: Status with {"A", null} gives ` where ("Status" = ? or "Status"
// is null)` and appends "A".
QString GridQuery::whereClause(const QString &exceptFilterOf, QVariantList *values) const
{
    QStringList conditions;
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        if (!exceptFilterOf.isEmpty() && it.key() == exceptFilterOf.toLower())
            continue;
        const QString f = quoted(m_filterNames.value(it.key()));
        QStringList alternatives;
        for (const QVariant &v : it.value()) {
            // A Null value never matches "= ?", so it becomes "is null" and binds nothing.
            if (v.isNull() || !v.isValid()) {
                alternatives << f + QStringLiteral(" is null");
            } else {
                alternatives << f + QStringLiteral(" = ?");
                values->append(v);
            }
        }
        conditions << QLatin1Char('(') + alternatives.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    return conditions.isEmpty() ? QString()
                                : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
}

QString GridQuery::orderClause() const
{
    if (m_sortField.isEmpty())
        return QString();
    // Null first going up and last going down, alike on both engines (SQLite's own
    // order, so that an index on the field still serves it there).
    const QString dir = m_ascending ? QStringLiteral(" asc nulls first") : QStringLiteral(" desc nulls last");
    QString order = QStringLiteral(" order by ") + quoted(m_sortField) + dir;
    // The tie-breaker has no direction, so it sorts ascending either way; it is left out when it
    // is the sort field itself.
    if (!m_tieBreaker.isEmpty() && m_tieBreaker.compare(m_sortField, Qt::CaseInsensitive) != 0)
        order += QStringLiteral(", ") + quoted(m_tieBreaker);
    return order;
}

// The where clause's values are thrown away here; wrappedValues yields the same list, so callers
// must pass it the same exceptFilterOf.
QString GridQuery::wrappedSql(const QString &columns, const QString &exceptFilterOf, bool withOrder) const
{
    QVariantList ignored;
    return QStringLiteral("select %1 from (%2) as g").arg(columns, innerStatement())
        + whereClause(exceptFilterOf, &ignored) + (withOrder ? orderClause() : QString());
}

QVariantList GridQuery::wrappedValues(const QString &exceptFilterOf) const
{
    // The statement's own values come first because its placeholders precede those of the where
    // clause.
    QVariantList values = m_values;
    whereClause(exceptFilterOf, &values);
    return values;
}

// Unwrapped when nothing is added, so the statement's own order stays in effect. selectValues
// still matches, since without filters wrappedValues is just m_values.
QString GridQuery::selectSql() const
{
    if (m_sortField.isEmpty() && m_filters.isEmpty())
        return m_sql;
    return wrappedSql();
}

QVariantList GridQuery::selectValues() const
{
    return wrappedValues();
}

QString GridQuery::pageSql(const QString &columns) const
{
    // "limit … offset …" is spelled alike by both engines.
    return wrappedSql(columns) + QStringLiteral(" limit ? offset ?");
}

QVariantList GridQuery::pageValues(int limit, int offset) const
{
    // Filter values first, then limit and offset, matching the placeholder order of pageSql.
    QVariantList values = wrappedValues();
    values << limit << offset;
    return values;
}

// row_number over the sort numbers every filtered row, and the outer select keeps the rows whose
// field equals the bound value. With no sort the window has no order, so the numbers follow
// whatever order the engine yields.
QString GridQuery::positionSql(const QString &field) const
{
    QString order = orderClause().trimmed();
    QVariantList ignored;
    return QStringLiteral("select n from (select row_number() over (%1) as n, %2 as k from (%3) as g%4) as r "
                          "where k = ? order by n")
        .arg(order, quoted(field), innerStatement(), whereClause(QString(), &ignored));
}

// One output column per item, in the order of items.
QString GridQuery::aggregateSql(const QList<AggregateItem> &items, const SqlDialect *dialect) const
{
    QStringList parts;
    for (const AggregateItem &item : items) {
        const QString f = quoted(item.field);
        switch (item.kind) {
        case Aggregate::Count:
            parts << QStringLiteral("count(%1)").arg(f);
            break;
        case Aggregate::CountAll:
            parts << QStringLiteral("count(*)");
            break;
        // Example: 12.3456 is summed as 123456 units.
        case Aggregate::MoneySum:
            // Whole ten-thousandths: exact on both engines (SQLite adds integral
            // doubles exactly; PostgreSQL adds numerics). PostgreSQL's numeric sum is
            // exact by itself, and scaling it once costs far less than scaling and
            // rounding every value (a million loan rows: 0.45 s against 1.15 s).
            parts << (dialect && dialect->isServer() ? QStringLiteral("round(sum(%1) * 10000)")
                                                     : QStringLiteral("sum(round(%1 * 10000))"))
                         .arg(f);
            break;
        case Aggregate::Sum:
            parts << QStringLiteral("sum(%1)").arg(f);
            break;
        }
    }
    // An empty list still yields a valid one-column select.
    if (parts.isEmpty())
        parts << QStringLiteral("count(*)");
    QVariantList ignored;
    // The where clause binds the same values as wrappedValues().
    return QStringLiteral("select %1 from (%2) as g")
               .arg(parts.join(QStringLiteral(", ")), withoutTrailingOrder(innerStatement()))
        + whereClause(QString(), &ignored);
}

// The field's own filter is left out, so the list offers every value the other filters allow; it
// is bound with distinctBindValues(field). dialect.selectTop adds the limit in the engine's own
// spelling.
QString GridQuery::distinctSql(const QString &field, int limit, const SqlDialect &dialect) const
{
    const QString f = quoted(field);
    QVariantList ignored;
    const QString rest = QStringLiteral("from (%1) as g").arg(innerStatement())
        + whereClause(field, &ignored)
        + QStringLiteral(" group by %1 order by %1 asc nulls first").arg(f);
    return dialect.selectTop(limit, f, rest);
}
