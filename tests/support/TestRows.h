// SPDX-License-Identifier: MIT
#pragma once
// Rows written straight into the tables of a test database, every value bound, and
// stored values read back as text. What a folder's tests take as usual (a reader's
// category, a book's price) stays with them and arrives here as columns.
#include "foundation/Schema.h"
#include "foundation/SharedConnection.h"

#include <QVariantMap>

namespace TestRows {

// One row of table with the columns of row; every other column takes its schema default.
void insert(const SharedConnection &db, const QString &table, const QVariantMap &row);

// defaults with the columns of given put over them.
QVariantMap merged(QVariantMap defaults, const QVariantMap &given);

// A book or periodical (table 图书 or 期刊) with its number, title and the columns
// given, which may replace the title.
void addItem(const SharedConnection &db, const QString &table, const QString &number, const QString &title,
             const QVariantMap &columns = {});

// A reader (读者库) with number, name and the columns given, which may replace the name.
void addReader(const SharedConnection &db, const QString &number, const QString &name,
               const QVariantMap &columns = {});

// A loan record (借出记录) with the columns given; its id.
qint64 addLoan(const SharedConnection &db, const QVariantMap &columns);

// The first value a statement returns as a whole number, as for count(*).
int count(const SharedConnection &db, const QString &sql, const QVariantList &values = {});

// How a test's expectations spell a Null and the two yes/no values.
struct Spelling {
    QString null;
    QString yes;
    QString no;
};

// A stored value as text, equal on both engines for equal values: money in its shortest
// form, dates yyyy-MM-dd, date-times yyyy-MM-dd hh:mm:ss, yes/no and Null as spelt.
QString valueText(Schema::Type type, const QVariant &value, const Spelling &spelling);

} // namespace TestRows
