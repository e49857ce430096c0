// SPDX-License-Identifier: MIT
#include "circulation/LendingItem.h"
#include "foundation/SharedConnection.h"

#include <QSqlRecord>

// Columns are read by name, so one function serves rows of both tables, including the rows an
// update hands back with returning *.
LendingItem LendingItem::fromRow(const QSqlRecord &row, ItemTable table)
{
    LendingItem i;
    i.table = table;
    i.编号 = row.value(QStringLiteral("编号")).toString();
    i.名称 = row.value(QStringLiteral("名称")).toString();
    i.条形码 = row.value(QStringLiteral("条形码")).toString();
    i.分类 = row.value(QStringLiteral("分类")).toString();
    i.存放位置 = row.value(QStringLiteral("存放位置")).toString();
    i.出版社 = row.value(QStringLiteral("出版社")).toString();
    i.状态 = row.value(QStringLiteral("状态")).toString();
    i.数量 = row.value(QStringLiteral("数量")).toInt();
    i.价格 = Money::fromVariant(row.value(QStringLiteral("价格")));
    const QVariant level = row.value(QStringLiteral("物品级别"));
    // Null stays null, so admit() can tell an item without a level from one that has one; any
    // other value becomes text.
    i.物品级别 = level.isNull() ? QVariant() : QVariant(level.toString());
    const QVariant reserved = row.value(QStringLiteral("预定状况"));
    // Kept as text because admit() compares it with the reader's 读者编号.
    i.预定状况 = reserved.isNull() ? QVariant() : QVariant(reserved.toString());
    return i;
}

namespace LendingItems {

void expireReservations(const SharedConnection &db, const QDateTime &now)
{
    // Both columns of a lapsed reservation in one pass over the table.
    Transaction tx(db);
    // Strictly before now: a reservation ending at this very moment is kept.
    db.change(QStringLiteral("update 图书 set 预定状况=null, 预定到期时间=null where 预定到期时间<?"), {now});
    tx.commit();
}

// The typed value is bound as a parameter, never spliced into the statement.
BoundQuery findQuery(ItemTable table, ItemKey key, const QString &value)
{
    // Both names come from ItemTables, never from typing.
    return {QStringLiteral("select * from %1 where %2=?").arg(ItemTables::name(table), ItemTables::column(key)),
            {value}};
}

QList<LendingItem> find(const SharedConnection &db, ItemTable table, ItemKey key, const QString &value)
{
    const BoundQuery query = findQuery(table, key, value);
    QList<LendingItem> items;
    for (const QSqlRecord &row : db.rows(query.sql, query.values))
        items << LendingItem::fromRow(row, table);
    return items;
}

QList<LendingItem> findEither(const SharedConnection &db, ItemTable table, ItemKey key, const QString &value,
                              ItemKey *matched)
{
    *matched = key;
    QList<LendingItem> items = find(db, table, key, value);
    const ItemKey other = key == ItemKey::Number ? ItemKey::Barcode : ItemKey::Number;
    const QString v = value.trimmed();
    const bool barcodeLike = !v.isEmpty() && v.compare(QLatin1String("n"), Qt::CaseInsensitive) != 0;
    // The second search runs only when the first found nothing. Falling back to 编号 needs only
    // non-blank text; falling back to 条形码 also refuses "n", so "N" in the number box stops here,
    // while "n" in the barcode box is still tried as a 编号.
    if (items.isEmpty() && (other == ItemKey::Number ? !v.isEmpty() : barcodeLike)) {
        // The checks use the trimmed text, but this search uses value as typed, like the first
        // one.
        items = find(db, table, other, value);
        if (!items.isEmpty())
            *matched = other;
    }
    return items;
}

} // namespace LendingItems
