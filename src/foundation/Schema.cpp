// SPDX-License-Identifier: MIT
#include "foundation/Schema.h"
#include "foundation/SchemaSeed.h"
#include "foundation/SharedConnection.h"

#include <QHash>

namespace Schema {

// This is a linear scan of tables() in build order, and the first case-insensitive match wins. The
// pointer is into the static list, so it stays valid for the life of the program. It is nullptr
// when no table matches.
const Table *findTable(const QString &name)
{
    for (const Table &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// This is the same case-insensitive linear scan, restricted to one table's columns; it returns
// nullptr when none matches.
const Column *findColumn(const Table &table, const QString &name)
{
    for (const Column &c : table.columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The map is built once, on first call, from the lower-cased name to the schema spelling. When
// tables spell a name differently, the first table in tables() order wins. For example, "cardid"
// maps to "CardId" from 读者库, which comes before 借出记录's "cardId", and "ISBN" maps to "isbn" from
// 图书.
QString spelling(const QString &columnName)
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> h;
        for (const Table &t : tables())
            for (const Column &c : t.columns)
                if (!h.contains(c.name.toLower()))
                    h.insert(c.name.toLower(), c.name);
        return h;
    }();
    return names.value(columnName.toLower(), columnName);
}

// A table-specific lookup gives that table's own spelling. For example, ("借出记录", "CARDID") gives
// "cardId", while the one-argument form gives "CardId". When the table or column is unknown, it
// falls back to the global map.
QString spelling(const QString &table, const QString &columnName)
{
    if (const Table *t = findTable(table))
        if (const Column *c = findColumn(*t, columnName))
            return c->name;
    return spelling(columnName);
}

Type typeOf(const QString &table, const QString &column)
{
    if (const Table *t = findTable(table))
        if (const Column *c = findColumn(*t, column))
            return c->type;
    return Type::Text;
}

namespace {

// SQLite stores any value in any column, so check constraints enforce the storage class. The
// column name goes into the check unquoted. A Date passes only when it is exactly 10 characters
// and date() gives it back unchanged, so a value without zero padding or with a time part is
// refused. A DateTime likewise needs the 19-character form.
QString sqliteType(const Column &c)
{
    const QString n = c.name;
    switch (c.type) {
    case Type::Text:
    case Type::Memo:
        return QStringLiteral("text collate nocase");
    case Type::Integer:
        return QStringLiteral("integer check (typeof(%1) in ('integer','null'))").arg(n);
    case Type::Money:
    case Type::Real:
        return QStringLiteral("numeric check (typeof(%1) in ('integer','real','null'))").arg(n);
    case Type::YesNo:
        return QStringLiteral("integer check (%1 in (0,1) or %1 is null)").arg(n);
    case Type::Date:
        return QStringLiteral("text check (%1 is null or (length(%1) = 10 and date(%1) = %1))").arg(n);
    case Type::DateTime:
        return QStringLiteral("text check (%1 is null or (length(%1) = 19 and datetime(%1) = %1))").arg(n);
    case Type::Counter:
        return QStringLiteral("integer primary key autoincrement");
    case Type::Picture:
        return QStringLiteral("blob");
    }
    // This is reached only for a Type value outside the enumerators.
    return QStringLiteral("text");
}

// citext matches case-insensitively like SQLite's nocase collation. It needs the extension, which
// createStatements creates before any table. timestamp(0) keeps whole seconds, like the
// 19-character SQLite form.
QString postgresType(const Column &c)
{
    switch (c.type) {
    case Type::Text:
    case Type::Memo:
        return QStringLiteral("citext");
    case Type::Integer:
        return QStringLiteral("integer");
    case Type::Money:
        return QStringLiteral("numeric(19,4)");
    case Type::Real:
        return QStringLiteral("double precision");
    case Type::YesNo:
        return QStringLiteral("boolean");
    case Type::Date:
        return QStringLiteral("date");
    case Type::DateTime:
        return QStringLiteral("timestamp(0)");
    case Type::Counter:
        return QStringLiteral("serial primary key");
    case Type::Picture:
        return QStringLiteral("bytea");
    }
    return QStringLiteral("citext");
}

} // namespace

namespace {

// The default is appended as a raw SQL literal. The unique key column also gets "not null unique".
// For example, 图书.编号 on SQLite becomes "编号 text collate nocase not null unique".
QString columnDefinition(const Table &t, const Column &c, bool server)
{
    QString def = c.name + QLatin1Char(' ') + (server ? postgresType(c) : sqliteType(c));
    if (!c.defaultValue.isEmpty())
        def += QStringLiteral(" default ") + c.defaultValue;
    if (c.name == t.uniqueKey)
        def += QStringLiteral(" not null unique");
    return def;
}

// The table with the columns it has at version, and its indexes. The indexes of the
// first version's tables are numbered across those tables, as the first release named
// them; a later table's are named after it, so that no number shifts.
QStringList tableStatements(const Table &t, int version, bool server, int *firstVersionIndexNo)
{
    // Only columns with since <= version are included, so a version-2 build of 系统设置 leaves out
    // 网上预定 and 预定天数.
    QStringList sql;
    QStringList defs;
    for (const Column &c : t.columns)
        if (c.since <= version)
            defs << columnDefinition(t, c, server);
    sql << QStringLiteral("create table %1 (%2)").arg(t.name, defs.join(QStringLiteral(", ")));
    // The counter is shared across version-1 tables in tables() order. 图书's six indexes are ix_1
    // to ix_6, and 期刊 continues with ix_7 to ix_10.
    int own = 0;
    for (const QStringList &cols : t.indexes) {
        const QString name = t.since == 1 ? QStringLiteral("ix_%1").arg(++*firstVersionIndexNo)
                                          : QStringLiteral("ix_%1_%2").arg(t.name).arg(++own);
        sql << QStringLiteral("create index %1 on %2 (%3)").arg(name, t.name, cols.join(QStringLiteral(", ")));
    }
    return sql;
}

} // namespace

// On PostgreSQL the citext extension comes first. The tables follow in tables() order, then the
// version table with its single row holding version.
QStringList createStatements(const SqlDialect &dialect, int version)
{
    QStringList sql;
    const bool server = dialect.isServer();
    if (server)
        sql << QStringLiteral("create extension if not exists citext");
    int indexNo = 0;
    for (const Table &t : tables())
        if (t.since <= version)
            sql << tableStatements(t, version, server, &indexNo);
    sql << QStringLiteral("create table %1 (version integer not null)").arg(versionTable());
    sql << QStringLiteral("insert into %1 (version) values (%2)").arg(versionTable()).arg(version);
    return sql;
}

// Tables added in version are created whole. Older tables get only their new columns, through
// "alter table add column", with any default. Version-1 tables that are skipped still advance
// indexNo by their index count, so numbering stays in step with createStatements.
QStringList addedStatements(const SqlDialect &dialect, int version)
{
    QStringList sql;
    const bool server = dialect.isServer();
    int indexNo = 0;
    for (const Table &t : tables()) {
        if (t.since == version) {
            sql << tableStatements(t, version, server, &indexNo);
            continue;
        }
        if (t.since == 1)
            indexNo += int(t.indexes.size());
        if (t.since < version)
            for (const Column &c : t.columns)
                if (c.since == version)
                    sql << QStringLiteral("alter table %1 add column %2").arg(t.name, columnDefinition(t, c, server));
    }
    return sql;
}

// The schema counts as present when a table named 管理员 is found, ignoring case; the other tables
// are not checked.
bool exists(const SharedConnection &db)
{
    for (const QString &name : db.tableNames())
        if (name.compare(QStringLiteral("管理员"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Any statement that throws leaves tx uncommitted, so its destructor rolls back the tables and
// seed rows together.
void create(const SharedConnection &db, int version)
{
    Transaction tx(db);
    for (const QString &statement : createStatements(db.dialect(), version))
        db.exec(statement);
    insertSeedRows(db);
    tx.commit();
}

// max() over an empty version table gives null, which is reported as 0; upgrade then treats 0 as
// an invalid version.
int storedVersion(const SharedConnection &db)
{
    const QVariant v = db.scalar(QStringLiteral("select max(version) from %1").arg(versionTable()));
    return v.isNull() ? 0 : v.toInt();
}

namespace {

void addTables(const SharedConnection &db, int version)
{
    for (const QString &statement : addedStatements(db.dialect(), version))
        db.exec(statement);
}

// Takes the lock that every upgrade step holds; plain reads of the version pass it.
void lockVersionTable(const SharedConnection &db)
{
    // On SQLite the transaction's BEGIN IMMEDIATE already holds the write lock.
    if (db.dialect().isServer())
        db.exec(QStringLiteral("lock table %1 in exclusive mode").arg(versionTable()));
}

QString unknownVersionMessage(int stored)
{
    return QStringLiteral("数据库的版本 %1 不是有效的版本, 没有打开.").arg(stored);
}

} // namespace

// Each step only adds the tables and columns that its version introduced.
const QList<UpgradeStep> &upgradeSteps()
{
    static const QList<UpgradeStep> steps{
        {2, [](const SharedConnection &db) { addTables(db, 2); }}, // 联机目标
        {3, [](const SharedConnection &db) { addTables(db, 3); }}, // 系统设置.网上预定, 预定天数
    };
    return steps;
}

QString newerVersionMessage(int stored)
{
    return QStringLiteral("数据库的版本是 %1, 比本程序的版本 %2 新; 请使用新版本的程序打开它.").arg(stored).arg(kVersion);
}

// A first read without the lock lets a newer or invalid database be refused before any transaction
// starts. For example, with stored 1 and kVersion 3, the loop runs step 2 and commits, then runs
// step 3 and commits, ending with from 1, to 3 and stepsRun 2.
UpgradeResult upgrade(const SharedConnection &db)
{
    UpgradeResult r;
    r.from = r.to = storedVersion(db);
    // Setting from and to to the same stored value makes upgraded() false on every refusal.
    auto refuse = [&r](int stored) {
        r.from = r.to = stored;
        r.refusal = stored > kVersion ? newerVersionMessage(stored) : unknownVersionMessage(stored);
    };
    if (r.to > kVersion || r.to < 1) {
        refuse(r.to);
        return r;
    }
    // from records the version first seen under the lock, not the unlocked read. If another
    // workstation finished while this one waited, from equals to and nothing counts as upgraded.
    bool first = true;
    while (r.to < kVersion) {
        // Returning or breaking out without commit lets the destructor roll back. That rollback
        // releases the lock and undoes nothing, since no writes were made.
        Transaction tx(db);
        lockVersionTable(db);
        // Another workstation may have upgraded while this one waited for the lock.
        const int now = storedVersion(db);
        if (now > kVersion || now < 1) {
            refuse(now);
            return r;
        }
        if (first)
            r.from = now;
        first = false;
        r.to = now;
        if (now == kVersion)
            break;
        // The step is found by version number, so the list's order is not relied on.
        const UpgradeStep *step = nullptr;
        for (const UpgradeStep &s : upgradeSteps())
            if (s.version == now + 1)
                step = &s;
        if (!step)
            throw DatabaseError(QStringLiteral("没有从版本 %1 升级到版本 %2 的步骤.").arg(now).arg(now + 1));
        step->run(db);
        // The version update runs in the same transaction as the step, so the new schema and its
        // number commit together. It sets every row of the version table, which holds one row.
        db.exec(QStringLiteral("update %1 set version = ?").arg(versionTable()), {now + 1});
        tx.commit();
        r.to = now + 1;
        ++r.stepsRun;
    }
    return r;
}

} // namespace Schema
