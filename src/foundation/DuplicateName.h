// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QVariant>

class DatabaseError;
class SharedConnection;

// A name that a unique key already holds (a code table's name, an operator's AdminName):
// the program checks before writing and says so in Chinese; the engine's refusal of a
// write that lost a race with another workstation is said the same way.
namespace DuplicateName {
// "\"X\"已经存在!"
QString message(const QString &name);
// True when a row of table other than the one whose column is exceptKey holds name in
// column. Names compare as the unique key does (without regard to Latin letter case).
bool taken(const SharedConnection &db, const QString &table, const QString &column, const QString &name,
           const QVariant &exceptKey = QVariant());
// True when the engine refused the statement for a unique key: SQLite's "UNIQUE
// constraint failed", PostgreSQL's SQLSTATE 23505, which Qt's driver appends.
bool isUniqueViolation(const DatabaseError &error);
}
