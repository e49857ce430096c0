// SPDX-License-Identifier: MIT
#pragma once
// Small helpers of the catalogue tests: books stored directly, and values read back.
#include "TestRows.h"
#include "foundation/SharedConnection.h"

#include <QSqlRecord>
#include <QVariant>

namespace CatalogueFixtures {

// A book titled "书" and its number unless the columns name another 名称.
inline void storeBook(const SharedConnection &db, const QString &number, const QVariantMap &values = {})
{
    TestRows::addItem(db, QStringLiteral("图书"), number, QStringLiteral("书") + number, values);
}

// One column of the row of table with this 编号; invalid when there is no row.
inline QVariant field(const SharedConnection &db, const QString &table, const QString &number, const QString &column)
{
    QSqlQuery q = db.exec(QStringLiteral("select %1 from %2 where 编号=?").arg(column, table), {number});
    return q.next() ? q.value(0) : QVariant();
}

inline qlonglong count(const SharedConnection &db, const QString &table)
{
    return db.scalar(QStringLiteral("select count(*) from ") + table).toLongLong();
}

} // namespace CatalogueFixtures
