// SPDX-License-Identifier: MIT
#include "readers/ReaderSearch.h"
#include "foundation/Schema.h"
#include "foundation/SqlValues.h"

namespace ReaderSearch {
namespace {
const QString kTable = QStringLiteral("读者库");

// The two placeholders take the lower bound inclusively and the upper bound exclusively, so the
// values that addDates appends must follow any placeholders already in the statement, in that same
// order.
QString dateCondition()
{
    return QStringLiteral("登记日期 >=? and 登记日期<?");
}

// Call this right after dateCondition() has been appended to the SQL, so that the bound values
// line up with the placeholders in the statement.
void addDates(const Request &r, QVariantList *values)
{
    // A date-time column: the whole of both picked days.
    *values << SqlValues::dayRange(r.from, r.to);
}
} // namespace

// These are the field names offered for a search. build() turns "读者卡号" into the column CardId and
// looks up every other name as a column of its own.
QStringList fieldItems()
{
    return {QStringLiteral("读者编号"), QStringLiteral("读者姓名"), QStringLiteral("读者卡号"),
            QStringLiteral("类别"),     QStringLiteral("单位部门"), QStringLiteral("院系"),
            QStringLiteral("班级"),     QStringLiteral("住址"),     QStringLiteral("联系电话"),
            QStringLiteral("证件号码"), QStringLiteral("有效证件"), QStringLiteral("性别"),
            QStringLiteral("备注")};
}

// Sorts by the first two columns by position, which is the same order that build() appends to a
// field search.
QString allStatement()
{
    return QStringLiteral("select * from 读者库  order by 1,2");
}

Statement build(const Request &request)
{
    Statement s;
    const QString value = request.value.trimmed();
    const QString field = request.field;
    // A search goes ahead only when it has both a field and a non-blank value, or when byDate is
    // set. For example, field "院系" with value "  " and byDate false is refused.
    if (!((!field.isEmpty() && !value.isEmpty()) || request.byDate)) {
        s.refusal = QStringLiteral("请填写好查询条件!");
        return s;
    }
    // This branch runs only when byDate is set, because the check above refuses any other case
    // with an empty value. The date-only statement gets no order-by clause.
    if (value.isEmpty()) {
        s.sql = QStringLiteral("select * from 读者库 where ") + dateCondition();
        addDates(request, &s.values);
        return s;
    }
    // Only the label "读者卡号" differs from its column name. Any other field is trimmed and then
    // checked against the schema below.
    QString column = field == QStringLiteral("读者卡号") ? QStringLiteral("CardId") : field.trimmed();
    const Schema::Table *table = Schema::findTable(kTable);
    const Schema::Column *c = table ? Schema::findColumn(*table, column) : nullptr;
    // A missing table, an unknown column or a picture column is refused, and the message names the
    // field as it was given.
    if (!c || c->type == Schema::Type::Picture) {
        s.refusal = QStringLiteral("读者库中没有字段\"%1\"!").arg(field);
        return s;
    }
    column = c->name; // the schema's spelling; never the typed text
    // An exact search binds the trimmed value as the single parameter.
    if (request.exact) {
        s.sql = QStringLiteral("select * from 读者库 where ") + column + QStringLiteral(" = ?");
        s.values << value;
    } else {
        // A number or date column is matched by its text on both engines.
        const bool text = c->type == Schema::Type::Text || c->type == Schema::Type::Memo;
        // A number or date column is wrapped in a cast, so that the contains-pattern is matched
        // against its text.
        const QString operand = text ? column : QStringLiteral("cast(%1 as text)").arg(column);
        s.sql = QStringLiteral("select * from 读者库 where ") + operand + SqlValues::likeContains();
        s.values << SqlValues::containsPattern(value);
    }
    // The date range is combined with the field condition by AND. Its two values come after the
    // match value, which is the order of the placeholders.
    if (request.byDate) {
        s.sql += QStringLiteral(" and ") + dateCondition();
        addDates(request, &s.values);
    }
    // The clause uses column positions, so it is independent of the column names.
    s.sql += QStringLiteral(" order by 1,2");
    return s;
}

} // namespace ReaderSearch
