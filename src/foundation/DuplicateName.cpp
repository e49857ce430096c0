// SPDX-License-Identifier: MIT
#include "foundation/DuplicateName.h"
#include "foundation/SharedConnection.h"

namespace DuplicateName {

QString message(const QString &name)
{
    // The name is wrapped in double quotes before the fixed text.
    return QLatin1Char('"') + name + QStringLiteral("\"已经存在!");
}

bool taken(const SharedConnection &db, const QString &table, const QString &column, const QString &name,
           const QVariant &exceptKey)
{
    // The table and column are put into the SQL text itself; only the values are bound.
    QString sql = QStringLiteral("select count(*) from %1 where %2 = ?").arg(table, column);
    QVariantList values{name};
    // With a non-null exceptKey, rows whose column equals exceptKey are left out of the count. A
    // null exceptKey counts every match.
    if (!exceptKey.isNull()) {
        sql += QStringLiteral(" and not (%1 = ?)").arg(column);
        values << exceptKey;
    }
    return db.scalar(sql, values).toLongLong() > 0;
}

bool isUniqueViolation(const DatabaseError &error)
{
    const QString &text = error.message();
    // Three engine texts are recognised: SQLite's phrase, the SQLSTATE 23505 for a unique
    // violation in parentheses, and the "duplicate key value" text.
    return text.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("(23505)")) || text.contains(QLatin1String("duplicate key value"));
}

} // namespace DuplicateName
