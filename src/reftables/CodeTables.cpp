// SPDX-License-Identifier: MIT
#include "reftables/CodeTables.h"

namespace CodeTables {
namespace {
// Builds a code table with one edited column, the name, and an empty list of list columns, so its
// list shows every column of the table.
CodeTable single(const QString &table, const QString &nameColumn)
{
    return {table, {nameColumn}, {}};
}
} // namespace

CodeTable bookClass() { return single(QStringLiteral("分类"), QStringLiteral("名称")); }
CodeTable bookSubclass() { return single(QStringLiteral("二级分类"), QStringLiteral("名称")); }
// The boxes edit name, ISBN and place in that order, while the list puts ISBN first.
CodeTable publisher()
{
    return {QStringLiteral("出版社名"),
            {QStringLiteral("出版社名"), QStringLiteral("ISBN"), QStringLiteral("出版地")},
            {QStringLiteral("ISBN"), QStringLiteral("出版社名"), QStringLiteral("出版地")}};
}
// Here the table and its name column share one name, as they do in paper() and moneyKind().
CodeTable department() { return single(QStringLiteral("单位名称"), QStringLiteral("单位名称")); }
CodeTable place() { return single(QStringLiteral("存放位置"), QStringLiteral("存放位置名")); }
CodeTable paper() { return single(QStringLiteral("证件名"), QStringLiteral("证件名")); }
CodeTable moneyKind() { return single(QStringLiteral("币种"), QStringLiteral("币种")); }
CodeTable a1() { return single(QStringLiteral("a1"), QStringLiteral("名称")); }
CodeTable a2() { return single(QStringLiteral("a2"), QStringLiteral("名称")); }
CodeTable a3() { return single(QStringLiteral("a3"), QStringLiteral("名称")); }

} // namespace CodeTables
