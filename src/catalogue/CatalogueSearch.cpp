// SPDX-License-Identifier: MIT
#include "catalogue/CatalogueSearch.h"
#include "foundation/Schema.h"
#include "foundation/SqlDialect.h"
#include "foundation/SqlValues.h"

namespace CatalogueSearch {
namespace {

// The book table's name, shared by every builder that checks typed fields against the schema.
const QString kBooks = QStringLiteral("图书");

// The column as the schema spells it, or empty when the table lacks it.
QString columnOf(const QString &table, const QString &field)
{
    // The field is trimmed before lookup, so " 名称 " finds 名称. The schema's spelling, never the
    // typed text, is what goes into the SQL. An unknown table or column gives an empty string.
    const Schema::Table *t = Schema::findTable(table);
    const Schema::Column *c = t ? Schema::findColumn(*t, field.trimmed()) : nullptr;
    return c ? c->name : QString();
}

// "F like ? escape ..." (SqlValues::likeContains). Other than text columns are compared
// as their text, which both engines spell "cast(F as text)". A value without letters that
// have a case matches the same rows with or without regard to case, so a text column is
// then compared as plain text too: PostgreSQL's citext comparison lowers every row first
// and is several times slower over a whole table (SQLite's like ignores the case of Latin
// letters anyway).
QString likeTerm(const QString &table, const QString &column, const QString &value)
{
    const Schema::Type type = Schema::typeOf(table, column);
    const bool text = type == Schema::Type::Text || type == Schema::Type::Memo;
    // For example, "abc" on a text column gives "名称 like ? …". The value "123" has no cased
    // letters (its lower and upper forms are equal), so it takes the cast form even on a text
    // column.
    if (text && value.toLower() != value.toUpper())
        return column + SqlValues::likeContains();
    return QStringLiteral("cast(%1 as text)").arg(column) + SqlValues::likeContains();
}

} // namespace

ListStatement booksOpening(const SqlDialect &dialect)
{
    // selectTop writes the 2000-row limit in the dialect's own syntax.
    return {dialect.selectTop(2000, QStringLiteral("*"), QStringLiteral("from 图书 order by 1,2")), {}};
}

ListStatement all(const QString &table)
{
    // Only the two literal table names can reach the SQL; the caller's string is used only when it
    // equals 期刊.
    return {QStringLiteral("select * from ") + (table == QStringLiteral("期刊") ? table : kBooks), {}};
}

ListStatement booksRecent(const SqlDialect &dialect)
{
    return {dialect.selectTop(100, QStringLiteral("*"), QStringLiteral("from 图书 order by 入库时间 desc")), {}};
}

QString unknownFieldMessage(const QString &table, const QString &field)
{
    return QStringLiteral("%1中没有这个字段: %2").arg(table, field.trimmed());
}

SearchBuild books(const BookQuery &query)
{
    // A filled field is passed on untrimmed; columnOf trims it.
    QString field = query.field.trimmed().isEmpty() ? QStringLiteral("编号") : query.field;
    const QString value = query.value.trimmed();
    if (value.isEmpty() && !query.dateRange)
        return SearchBuild::refused(QStringLiteral("请填写好查询条件!"));
    // A half-open range with two placeholders; SqlValues::dayRange supplies both bound values.
    const QString range = QStringLiteral("入库时间 >=? and 入库时间<?");
    // Reaching here with an empty value means the date range was ticked, because the check above
    // refused the case with neither.
    if (value.isEmpty())
        return SearchBuild::ready({QStringLiteral("select * from 图书 where ") + range,
                                   SqlValues::dayRange(query.from, query.to)});
    // The field is resolved only when there is a value, so a range-only search ignores a misspelt
    // field.
    const QString column = columnOf(kBooks, field);
    if (column.isEmpty())
        return SearchBuild::refused(unknownFieldMessage(kBooks, field));
    ListStatement s;
    s.sql = QStringLiteral("select * from 图书 where ");
    if (query.exact) {
        s.sql += column + QStringLiteral(" = ?");
        // The exact match binds the trimmed value as is, without casting the column.
        s.values << value;
    } else {
        s.sql += likeTerm(kBooks, column, value);
        s.values << SqlValues::containsPattern(value);
    }
    // The range is appended after the field term so that the bound values follow the placeholders'
    // order.
    if (query.dateRange) {
        s.sql += QStringLiteral(" and ") + range;
        s.values << SqlValues::dayRange(query.from, query.to);
    }
    s.sql += QStringLiteral(" order by 1,2");
    return SearchBuild::ready(s);
}

const QStringList &operators()
{
    // Only these strings are ever written into the SQL as comparison operators; booksCombined
    // refuses any other.
    static const QStringList list{QStringLiteral("="), QStringLiteral(">"), QStringLiteral(">="),
                                  QStringLiteral("<"), QStringLiteral("<=")};
    return list;
}

const QStringList &sortFields()
{
    static const QStringList list{QStringLiteral("编号"), QStringLiteral("条形码"), QStringLiteral("名称")};
    return list;
}

SearchBuild booksCombined(const Condition &first, const Condition &second, const QString &sortField,
                          const QString &direction)
{
    // An incomplete first condition builds nothing and carries no message, so the dialog stays
    // silent.
    if (first.field.trimmed().isEmpty() || first.value.trimmed().isEmpty())
        return SearchBuild::nothing();
    ListStatement s;
    // term appends straight to s.sql and s.values and returns a message only on failure, so s.sql
    // must hold the select prefix before its first call.
    auto term = [&](const Condition &c) -> QString {
        const QString column = columnOf(kBooks, c.field);
        if (column.isEmpty())
            return unknownFieldMessage(kBooks, c.field);
        if (!operators().contains(c.op))
            return QStringLiteral("比较符不正确: %1").arg(c.op);
        // Written without spaces, for example "编号>=?".
        s.sql += column + c.op + QLatin1Char('?');
        s.values << c.value.trimmed();
        return {};
    };
    s.sql = QStringLiteral("select * from 图书 where ");
    QString problem = term(first);
    // The second condition is tried only after the first succeeded; a second field with an empty
    // value is dropped silently.
    if (problem.isEmpty() && !second.field.trimmed().isEmpty() && !second.value.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" and ");
        problem = term(second);
    }
    if (!problem.isEmpty())
        return SearchBuild::refused(problem);
    const QString sort = columnOf(kBooks, sortField);
    // The sort field is resolved through the schema and then checked against the list. For
    // example, 入库时间 is a real column but is refused here.
    if (!sortFields().contains(sort))
        return SearchBuild::refused(unknownFieldMessage(kBooks, sortField));
    // "DESC " becomes "desc" and is accepted; "up" is refused.
    const QString dir = direction.trimmed().toLower();
    if (dir != QLatin1String("asc") && dir != QLatin1String("desc"))
        return SearchBuild::refused(QStringLiteral("排序方向不正确: %1").arg(direction));
    s.sql += QStringLiteral(" order by ") + sort + QLatin1Char(' ') + dir;
    return SearchBuild::ready(s);
}

SearchBuild periodicals(const QString &field, const QString &value, bool exact)
{
    // Neither argument is trimmed here, so a lone space passes this check; columnOf later trims
    // the field but not the value.
    if (field.isEmpty() || value.isEmpty())
        return SearchBuild::refused(QStringLiteral("请填写好查询条件!"));
    const QString table = QStringLiteral("期刊");
    const QString column = columnOf(table, field);
    if (column.isEmpty())
        return SearchBuild::refused(unknownFieldMessage(table, field));
    if (exact)
        return SearchBuild::ready({QStringLiteral("select * from 期刊 where ") + column + QStringLiteral(" = ?"),
                                   {value}});
    return SearchBuild::ready({QStringLiteral("select * from 期刊 where ") + likeTerm(table, column, value),
                               {SqlValues::containsPattern(value)}});
}

} // namespace CatalogueSearch
