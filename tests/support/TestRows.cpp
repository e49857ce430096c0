// SPDX-License-Identifier: MIT
#include "TestRows.h"

#include "foundation/Money.h"
#include "foundation/SqlValues.h"

#include <QStringList>

namespace TestRows {

void insert(const SharedConnection &db, const QString &table, const QVariantMap &row)
{
    QStringList marks;
    QVariantList values;
    // QVariantMap iterates in key order, the same order keys() gives, so each column name lines up
    // with its bound value.
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        marks << QStringLiteral("?");
        values << it.value();
    }
    // Table and column names are pasted into the statement text as given; only the values are
    // bound as parameters.
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(table, row.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
}

QVariantMap merged(QVariantMap defaults, const QVariantMap &given)
{
    // Keys in given replace those in defaults, e.g. columns {名称: "X"} passed to addItem replaces
    // the title.
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        defaults.insert(it.key(), it.value());
    return defaults;
}

void addItem(const SharedConnection &db, const QString &table, const QString &number, const QString &title,
             const QVariantMap &columns)
{
    insert(db, table, merged({{QStringLiteral("编号"), number}, {QStringLiteral("名称"), title}}, columns));
}

void addReader(const SharedConnection &db, const QString &number, const QString &name, const QVariantMap &columns)
{
    insert(db, QStringLiteral("读者库"),
           merged({{QStringLiteral("读者编号"), number}, {QStringLiteral("读者姓名"), name}}, columns));
}

qint64 addLoan(const SharedConnection &db, const QVariantMap &columns)
{
    insert(db, QStringLiteral("借出记录"), columns);
    // The new row's id is read back as the largest id in the table after the insert.
    return db.scalar(QStringLiteral("select max(id) from 借出记录")).toLongLong();
}

int count(const SharedConnection &db, const QString &sql, const QVariantList &values)
{
    // The scalar is converted with toInt.
    return db.scalar(sql, values).toInt();
}

QString valueText(Schema::Type type, const QVariant &value, const Spelling &spelling)
{
    // Null is checked before the type, so a null money or date gives spelling.null rather than a
    // formatted zero or empty date.
    if (value.isNull())
        return spelling.null;
    switch (type) {
    case Schema::Type::Money:
        return Money::fromVariant(value).toString();
    case Schema::Type::Date:
        return SqlValues::dateText(value);
    case Schema::Type::DateTime:
        return SqlValues::dateTimeText(value);
    case Schema::Type::YesNo:
        return SqlValues::toBool(value) ? spelling.yes : spelling.no;
    default:
        // Any other type is compared through its plain toString form.
        return value.toString();
    }
}

} // namespace TestRows
