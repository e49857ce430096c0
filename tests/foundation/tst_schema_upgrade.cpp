// SPDX-License-Identifier: MIT
// The versioned schema on both engines: a version-1 database upgraded to the current
// version with its rows kept and the same tables and indexes as a new one; two
// workstations starting at once upgrade it once; a newer database is refused untouched.
#include "TestDatabase.h"
#include "TestRows.h"
#include "foundation/DatabaseOpener.h"
#include "foundation/Schema.h"
#include "foundation/SqlValues.h"

#include <QSqlRecord>
#include <QTest>
#include <QThread>

#include <future>
#include <memory>

namespace {

const QString kTargets = QStringLiteral("联机目标");

// Every row of every table of version 1, its columns of version 1, as text, sorted per
// table.
QStringList firstVersionRows(const SharedConnection &db)
{
    QStringList all;
    for (const Schema::Table &t : Schema::tables()) {
        if (t.since != 1)
            continue;
        QStringList columns;
        for (const Schema::Column &c : t.columns)
            if (c.since == 1)
                columns << c.name;
        QStringList rows;
        QSqlQuery q = db.exec(QStringLiteral("select %1 from %2").arg(columns.join(QLatin1Char(',')), t.name));
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i)
                fields << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            rows << t.name + QLatin1Char('|') + fields.join(QLatin1Char('|'));
        }
        rows.sort();
        all << rows;
    }
    return all;
}

// The tables, columns (with types, defaults and constraints) and indexes as the engine
// reports them, for comparing an upgraded database with a new one.
QStringList describe(const SharedConnection &db)
{
    QStringList lines;
    if (db.dialect().isEmbedded()) {
        QSqlQuery q = db.exec(QStringLiteral("select type, name, tbl_name, sql from sqlite_master "
                                             "where name not like 'sqlite_%' order by type, name"));
        while (q.next())
            lines << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                 q.value(3).toString()}
                         .join(QLatin1Char('|'));
        return lines;
    }
    QSqlQuery columns = db.exec(QStringLiteral(
        "select table_name, column_name, udt_name, coalesce(column_default, ''), is_nullable "
        "from information_schema.columns where table_schema = current_schema() order by table_name, ordinal_position"));
    while (columns.next())
        lines << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(columns.value(0).toString(), columns.value(1).toString(), columns.value(2).toString(),
                          columns.value(3).toString(), columns.value(4).toString());
    QSqlQuery indexes = db.exec(QStringLiteral(
        "select indexname, indexdef from pg_indexes where schemaname = current_schema() order by indexname"));
    while (indexes.next())
        lines << indexes.value(0).toString() + QLatin1Char('|') + indexes.value(1).toString();
    return lines;
}

bool hasTable(const SharedConnection &db, const QString &name)
{
    for (const QString &t : db.tableNames())
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A version-1 database with rows in the tables a library fills first.
void fillFirstVersion(const SharedConnection &db)
{
    TestRows::addItem(db, QStringLiteral("图书"), QStringLiteral("B1"), QStringLiteral("It's \"书\""),
                      {{QStringLiteral("价格"), QStringLiteral("12.5")}, {QStringLiteral("数量"), 2},
                       {QStringLiteral("入库时间"), QDateTime(QDate(2024, 12, 8), QTime(9, 30))}});
    TestRows::addItem(db, QStringLiteral("期刊"), QStringLiteral("Q1"), QStringLiteral("读者"));
    TestRows::addReader(db, QStringLiteral("R1"), QStringLiteral("张三"),
                        {{QStringLiteral("卡内金额"), QStringLiteral("3.25")}, {QStringLiteral("有效期"), QDate(2025, 6, 30)}});
    TestRows::addLoan(db, {{QStringLiteral("读者编号"), QStringLiteral("R1")}, {QStringLiteral("编号"), QStringLiteral("B1")},
                           {QStringLiteral("借阅日期"), QDate(2024, 12, 1)}, {QStringLiteral("已还"), QStringLiteral("否")}});
    db.exec(QStringLiteral("update 系统设置 set 图书馆名 = ?"), {QStringLiteral("实验中学图书馆")});
    db.exec(QStringLiteral("update 管理员 set pwd = ?"), {QStringLiteral("Secret")});
}

// What Schema::upgrade did on a connection of its own, in a thread of its own.
struct UpgradeRun {
    Schema::UpgradeResult result;
    QString error;
};

// Starts Schema::upgrade on a new connection in a thread, once `go` is set.
QThread *upgradeInThread(const QString &connectionString, const QString &name, std::shared_future<void> go,
                         UpgradeRun *run)
{
    return QThread::create([=] {
        go.wait();
        SharedConnection db(name);
        QString error;
        if (!db.open(ConnectionSettings::parse(connectionString), &error)) {
            run->error = error;
            return;
        }
        try {
            run->result = Schema::upgrade(db);
        } catch (const DatabaseError &e) {
            run->error = e.message();
        }
        db.close();
    });
}

} // namespace

class TestSchemaUpgrade : public QObject
{
    Q_OBJECT

    // A database made at version 1, or skipped without the server.
    static std::unique_ptr<TestDatabase> firstVersion(const QString &engine)
    {
        auto t = std::make_unique<TestDatabase>(engine, false);
        if (t->ok())
            Schema::create(t->db(), 1);
        return t;
    }

private slots:
    void newDatabaseIsCurrentWithoutTargets_data() { TestDatabase::addEngines(); }
    void newDatabaseIsCurrentWithoutTargets()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        QCOMPARE(Schema::storedVersion(t.db()), Schema::kVersion);
        QVERIFY(hasTable(t.db(), kTargets));
        // No target is preloaded: none has been checked to answer.
        QCOMPARE(TestRows::count(t.db(), QStringLiteral("select count(*) from 联机目标")), 0);
        const Schema::UpgradeResult r = Schema::upgrade(t.db());
        QVERIFY(!r.upgraded());
        QCOMPARE(r.to, Schema::kVersion);
        QVERIFY(r.refusal.isEmpty());
    }

    void upgradeKeepsRows_data() { TestDatabase::addEngines(); }
    void upgradeKeepsRows()
    {
        QFETCH(QString, engine);
        auto old = firstVersion(engine);
        REQUIRE_PG(old->ok(), qPrintable(old->skipReason()));
        SharedConnection &db = old->db();
        QCOMPARE(Schema::storedVersion(db), 1);
        QVERIFY(!hasTable(db, kTargets));
        fillFirstVersion(db);
        const QStringList before = firstVersionRows(db);

        const Schema::UpgradeResult r = Schema::upgrade(db);
        QVERIFY(r.refusal.isEmpty());
        QCOMPARE(r.from, 1);
        QCOMPARE(r.to, Schema::kVersion);
        QVERIFY(r.upgraded());
        QCOMPARE(r.stepsRun, Schema::kVersion - 1);
        QVERIFY(!db.inTransaction());
        QCOMPARE(Schema::storedVersion(db), Schema::kVersion);
        QCOMPARE(firstVersionRows(db), before);

        // The same tables, columns, types and indexes as a database made new.
        OPEN_TEST_DATABASE(fresh, engine);
        QCOMPARE(describe(db), describe(fresh.db()));

        // The new table works as the schema says: the name unique without regard to case,
        // the port a whole number, the order 0 unless given.
        db.exec(QStringLiteral("insert into 联机目标 (名称, 主机, 端口, 数据库名, 启用) values (?, ?, ?, ?, ?)"),
                {QStringLiteral("Zebra"), QStringLiteral("localhost"), 9999, QStringLiteral("cnmarc"), true});
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 db.exec(QStringLiteral("insert into 联机目标 (名称, 主机) values (?, ?)"),
                                         {QStringLiteral("ZEBRA"), QStringLiteral("other")}));
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 db.exec(QStringLiteral("insert into 联机目标 (名称, 端口) values (?, ?)"),
                                         {QStringLiteral("x"), QStringLiteral("21a")}));
        QCOMPARE(TestRows::count(db, QStringLiteral("select 顺序 from 联机目标 where 名称 = ?"), {QStringLiteral("zebra")}), 0);

        // Once current, a further upgrade only reads.
        const Schema::UpgradeResult again = Schema::upgrade(db);
        QCOMPARE(again.from, Schema::kVersion);
        QVERIFY(!again.upgraded());
        QCOMPARE(firstVersionRows(db), before);
    }

    // Version 3 gives the settings row the web catalogue's two settings, seeded as a new
    // database has them: web reservations off, 3 days; the row's other values stay.
    void reservationSettingsAdded_data() { TestDatabase::addEngines(); }
    void reservationSettingsAdded()
    {
        QFETCH(QString, engine);
        TestDatabase t(engine, false);
        REQUIRE_PG(t.ok(), qPrintable(t.skipReason()));
        SharedConnection &db = t.db();
        Schema::create(db, 2);
        db.exec(QStringLiteral("update 系统设置 set 图书馆名 = ?, 启用预定功能 = ?"), {QStringLiteral("第一中学图书馆"), true});
        QVERIFY(!db.exec(QStringLiteral("select * from 系统设置")).record().contains(QStringLiteral("网上预定")));
        const Schema::UpgradeResult r = Schema::upgrade(db);
        QCOMPARE(r.from, 2);
        QCOMPARE(r.to, 3);
        QSqlQuery q = db.exec(QStringLiteral("select 图书馆名, 启用预定功能, 网上预定, 预定天数 from 系统设置"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("第一中学图书馆"));
        QVERIFY(SqlValues::toBool(q.value(1)));
        QVERIFY(!SqlValues::toBool(q.value(2)));
        QCOMPARE(q.value(3).toInt(), 3);
        QVERIFY(!q.next());

        OPEN_TEST_DATABASE(fresh, engine);
        QSqlQuery n = fresh.db().exec(QStringLiteral("select 网上预定, 预定天数 from 系统设置"));
        QVERIFY(n.next());
        QVERIFY(!SqlValues::toBool(n.value(0)));
        QCOMPARE(n.value(1).toInt(), 3);
        QCOMPARE(describe(db), describe(fresh.db()));
    }

    // The start of the program (and of every workstation) upgrades through openDatabase.
    void openingUpgrades_data() { TestDatabase::addEngines(); }
    void openingUpgrades()
    {
        QFETCH(QString, engine);
        auto old = firstVersion(engine);
        REQUIRE_PG(old->ok(), qPrintable(old->skipReason()));
        fillFirstVersion(old->db());
        const QStringList before = firstVersionRows(old->db());
        old->db().close();

        SharedConnection db(QStringLiteral("opening"));
        const OpenResult opened = openDatabase(db, old->connectionString());
        QVERIFY2(opened.ok, qPrintable(opened.message));
        QVERIFY(!opened.created);
        QCOMPARE(opened.upgradedFrom, 1);
        QCOMPARE(Schema::storedVersion(db), Schema::kVersion);
        QVERIFY(hasTable(db, kTargets));
        QCOMPARE(firstVersionRows(db), before);
        db.close();

        const OpenResult next = openDatabase(db, old->connectionString());
        QVERIFY(next.ok);
        QCOMPARE(next.upgradedFrom, 0);
        db.close();
    }

    // Two workstations starting at once: both wait for the one write lock, and every step
    // runs once, by one or the other (one may run 1→2 and the other 2→3).
    void concurrentStartsUpgradeOnce_data() { TestDatabase::addEngines(); }
    void concurrentStartsUpgradeOnce()
    {
        QFETCH(QString, engine);
        auto old = firstVersion(engine);
        REQUIRE_PG(old->ok(), qPrintable(old->skipReason()));
        std::promise<void> start;
        const std::shared_future<void> go = start.get_future().share();
        UpgradeRun a, b;
        std::unique_ptr<QThread> ta(upgradeInThread(old->connectionString(), QStringLiteral("ws-a"), go, &a));
        std::unique_ptr<QThread> tb(upgradeInThread(old->connectionString(), QStringLiteral("ws-b"), go, &b));
        ta->start();
        tb->start();
        start.set_value();
        QVERIFY(ta->wait(30000));
        QVERIFY(tb->wait(30000));
        QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
        QVERIFY2(b.error.isEmpty(), qPrintable(b.error));
        QCOMPARE(a.result.stepsRun + b.result.stepsRun, Schema::kVersion - 1);
        QVERIFY(a.result.upgraded() || b.result.upgraded());
        QCOMPARE(a.result.to, Schema::kVersion);
        QCOMPARE(b.result.to, Schema::kVersion);
        QCOMPARE(Schema::storedVersion(old->db()), Schema::kVersion);
        QCOMPARE(TestRows::count(old->db(), QStringLiteral("select count(*) from schema_version")), 1);
    }

    // The same race made certain: one workstation is inside its upgrade, holding the lock
    // with the step done but not committed, when the other starts. The other waits, reads
    // the version again and does nothing.
    void startDuringAnotherUpgradeWaits_data() { TestDatabase::addEngines(); }
    void startDuringAnotherUpgradeWaits()
    {
        QFETCH(QString, engine);
        auto old = firstVersion(engine);
        REQUIRE_PG(old->ok(), qPrintable(old->skipReason()));
        SharedConnection &db = old->db();
        std::promise<void> start;
        UpgradeRun other;
        std::unique_ptr<QThread> thread(
            upgradeInThread(old->connectionString(), QStringLiteral("ws-late"), start.get_future().share(), &other));
        {
            Transaction tx(db); // BEGIN IMMEDIATE on SQLite
            if (db.dialect().isServer())
                db.exec(QStringLiteral("lock table schema_version in exclusive mode"));
            for (int version = 2; version <= Schema::kVersion; ++version)
                for (const QString &statement : Schema::addedStatements(db.dialect(), version))
                    db.exec(statement);
            db.exec(QStringLiteral("update schema_version set version = ?"), {Schema::kVersion});
            thread->start();
            start.set_value();
            QVERIFY(!thread->wait(700)); // waiting for the lock
            tx.commit();
        }
        QVERIFY(thread->wait(30000));
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QCOMPARE(other.result.from, Schema::kVersion);
        QCOMPARE(other.result.to, Schema::kVersion);
        QVERIFY(!other.result.upgraded());
        QCOMPARE(Schema::storedVersion(db), Schema::kVersion);
    }

    // A database of a newer version than the program's is refused, naming both versions,
    // and left as it is.
    void newerVersionRefused_data() { TestDatabase::addEngines(); }
    void newerVersionRefused()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        const int newer = Schema::kVersion + 1;
        db.exec(QStringLiteral("update schema_version set version = ?"), {newer});
        db.exec(QStringLiteral("create table 读者留言 (内容 text)"));
        const QStringList before = firstVersionRows(db);

        const Schema::UpgradeResult r = Schema::upgrade(db);
        QVERIFY(!r.upgraded());
        QCOMPARE(r.refusal, Schema::newerVersionMessage(newer));
        QVERIFY2(r.refusal.contains(QString::number(newer)) && r.refusal.contains(QString::number(Schema::kVersion)),
                 qPrintable(r.refusal));
        QVERIFY(r.refusal.contains(QStringLiteral("版本")));
        QCOMPARE(Schema::storedVersion(db), newer);

        db.close();
        SharedConnection again(QStringLiteral("newer"));
        const OpenResult opened = openDatabase(again, t.connectionString());
        QVERIFY(!opened.ok);
        QCOMPARE(opened.message, Schema::newerVersionMessage(newer));
        QVERIFY(!again.isOpen());

        QVERIFY(again.open(ConnectionSettings::parse(t.connectionString()), nullptr));
        QCOMPARE(Schema::storedVersion(again), newer);
        QVERIFY(hasTable(again, QStringLiteral("读者留言")));
        QCOMPARE(firstVersionRows(again), before);
        again.close();
    }
};

QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schema_upgrade.moc"
