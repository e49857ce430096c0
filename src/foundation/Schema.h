// SPDX-License-Identifier: MIT
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class SharedConnection;
class SqlDialect;

// The database schema, defined once and turned into DDL for either engine.
namespace Schema {

// The version of the schema this program creates and works with. Version 1 is the first
// release; 2 added 联机目标; 3 added 系统设置.网上预定 and 预定天数 (the web catalogue's
// reservations). A database of an older version is upgraded at start, one
// step per version (upgradeSteps()); a newer one is refused.
constexpr int kVersion = 3;
// The table that keeps the schema version; not part of the listed schema.
inline QString versionTable() { return QStringLiteral("schema_version"); }

enum class Type { Text, Memo, Integer, Money, Real, YesNo, Date, DateTime, Counter, Picture };

struct Column {
    QString name;
    Type type;
    QString defaultValue; // SQL literal, empty for none
    int since = 1;        // the schema version that added the column
};

struct Table {
    QString name;
    QList<Column> columns;
    QString uniqueKey;        // natural key column, empty for none
    QList<QStringList> indexes; // further (non-unique) indexes
    int since = 1;              // the schema version that added the table
};

const QList<Table> &tables();
const Table *findTable(const QString &name); // without regard to case
const Column *findColumn(const Table &table, const QString &name);
// The schema's spelling of a column name an engine reported (PostgreSQL folds
// unquoted names to lower case); an unknown name is returned unchanged.
QString spelling(const QString &columnName);
// The same within one table.
QString spelling(const QString &table, const QString &columnName);
// The type of a column of any table, looked up by name; Text when unknown.
Type typeOf(const QString &table, const QString &column);

// The statements that create every table and index of the given version (the current
// one unless told) and its version row, for the dialect.
QStringList createStatements(const SqlDialect &dialect, int version = kVersion);
// The statements that take a database of version-1 to version: the tables and columns
// that version added.
QStringList addedStatements(const SqlDialect &dialect, int version);

// True when the database holds the schema's tables (a 管理员 table at least).
bool exists(const SharedConnection &db);
// Creates the schema of the given version with its seed rows in one transaction (tests
// make older databases this way). Throws DatabaseError.
void create(const SharedConnection &db, int version = kVersion);

// The version stored in the version table. Throws DatabaseError when there is none.
int storedVersion(const SharedConnection &db);

// One step of the upgrade: what takes a database from version-1 to version. It runs in
// the step's transaction, after the version table is locked and read again.
struct UpgradeStep {
    int version;
    void (*run)(const SharedConnection &db);
};
// The steps in order, one per version after the first.
const QList<UpgradeStep> &upgradeSteps();

struct UpgradeResult {
    int from = 0;    // the version this call found under the lock (or before it)
    int to = 0;      // the version it left
    int stepsRun = 0; // the steps this call ran itself; another workstation may run the rest
    QString refusal;  // why the database cannot be used (a newer version), else empty
    bool upgraded() const { return to > from; }
};
// Brings an older database up to kVersion, one transaction per step: each takes the
// write lock (SQLite BEGIN IMMEDIATE; PostgreSQL an exclusive lock on the version
// table, which plain reads still pass), reads the version again and runs the next step
// only if no other workstation ran it meanwhile. A current database is only read. A
// newer one is refused with a message naming both versions and left untouched. Throws
// DatabaseError; the step that failed is rolled back, the ones before it stay.
UpgradeResult upgrade(const SharedConnection &db);
// The refusal of a database of a newer version than this program's.
QString newerVersionMessage(int stored);

} // namespace Schema
