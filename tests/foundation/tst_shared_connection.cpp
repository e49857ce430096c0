// SPDX-License-Identifier: MIT
// The statements SharedConnection keeps prepared, on both engines: kept once per text,
// bound afresh each time, free again when the call returns, prepared anew after a
// schema change or a failure, and transactions and savepoints unchanged around them.
#include "TestDatabase.h"

#include <QSqlRecord>
#include <QTest>

class TestSharedConnection : public QObject
{
    Q_OBJECT

    static int serverStatements(SharedConnection &db)
    {
        QSqlQuery q = db.exec(QStringLiteral("select count(*) from pg_prepared_statements"));
        return q.next() ? q.value(0).toInt() : -1;
    }

    static void addBook(SharedConnection &db, const QString &number, int copies)
    {
        db.exec(QStringLiteral("insert into 图书 (编号, 名称, 数量) values (?, ?, ?)"),
                {number, QStringLiteral("书") + number, copies});
    }

private slots:
    // One kept statement per text, whatever the values; each call sees its own values.
    void keptOncePerText_data() { TestDatabase::addEngines(); }
    void keptOncePerText()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        for (int i = 1; i <= 5; ++i)
            addBook(db, QStringLiteral("K%1").arg(i), i);
        const QString byNumber = QStringLiteral("select 数量 from 图书 where 编号=?");
        const int before = db.keptStatements();
        const int serverBefore = db.dialect().isServer() ? serverStatements(db) : 0;
        for (int round = 0; round < 3; ++round)
            for (int i = 1; i <= 5; ++i)
                QCOMPARE(db.scalar(byNumber, {QStringLiteral("K%1").arg(i)}).toInt(), i);
        QVERIFY(!db.scalar(byNumber, {QStringLiteral("none")}).isValid());
        QCOMPARE(db.keptStatements(), before + 1);
        if (db.dialect().isServer()) // one statement prepared on the server, not one per call
            QCOMPARE(serverStatements(db), serverBefore + 1);

        // Every row with its names; the first row alone; the rows an update changed.
        const QList<QSqlRecord> rows =
            db.rows(QStringLiteral("select 编号, 数量 from 图书 where 数量>=? order by 编号"), {3});
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).value(QStringLiteral("编号")).toString(), QStringLiteral("K3"));
        QCOMPARE(rows.at(2).value(QStringLiteral("数量")).toInt(), 5);
        const std::optional<QSqlRecord> first =
            db.firstRow(QStringLiteral("select 编号 from 图书 where 数量<? order by 编号"), {3});
        QVERIFY(first.has_value());
        QCOMPARE(first->value(0).toString(), QStringLiteral("K1"));
        QVERIFY(!db.firstRow(QStringLiteral("select 编号 from 图书 where 数量<? order by 编号"), {0}).has_value());
        QCOMPARE(db.change(QStringLiteral("update 图书 set 数量=数量+1 where 数量>=?"), {4}), 2);
        QCOMPARE(db.change(QStringLiteral("update 图书 set 数量=数量+1 where 数量>=?"), {100}), 0);
        // The id an insert hands back is the row's.
        db.exec(QStringLiteral("insert into 借出记录 (读者编号, 编号) values (?, ?)"), {QStringLiteral("R0"), QStringLiteral("K0")});
        const qint64 id = db.scalar(QStringLiteral("insert into 借出记录 (读者编号, 编号) values (?, ?) returning id"),
                                    {QStringLiteral("R1"), QStringLiteral("K1")})
                              .toLongLong();
        QCOMPARE(db.scalar(QStringLiteral("select 读者编号 from 借出记录 where id=?"), {id}).toString(),
                 QStringLiteral("R1"));
        // Values neither engine stores as text are refused here too.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.scalar(byNumber, {QStringLiteral("K") + QChar(0) + QStringLiteral("1")}));
    }

    // A kept statement read in part leaves nothing open: another connection's write is
    // seen by the next statement (SQLite would keep the old snapshot while one of
    // several rows is still unread).
    void keptStatementLeavesNothingOpen_data() { TestDatabase::addEngines(); }
    void keptStatementLeavesNothingOpen()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        for (int i = 1; i <= 3; ++i)
            addBook(db, QStringLiteral("S%1").arg(i), 1);
        const QString all = QStringLiteral("select 编号 from 图书 order by 编号");
        const QString last = QStringLiteral("select 编号 from 图书 order by 编号 desc");
        QCOMPARE(db.firstRow(all)->value(0).toString(), QStringLiteral("S1"));
        QCOMPARE(db.scalar(last).toString(), QStringLiteral("S3"));

        SharedConnection other(QStringLiteral("other"));
        QString error;
        QVERIFY2(other.open(ConnectionSettings::parse(t.connectionString()), &error), qPrintable(error));
        {
            Transaction tx(other);
            addBook(other, QStringLiteral("S0"), 1);
            addBook(other, QStringLiteral("S9"), 1);
            tx.commit();
        }
        QSqlQuery count = db.exec(QStringLiteral("select count(*) from 图书"));
        QVERIFY(count.next());
        QCOMPARE(count.value(0).toInt(), 5);
        count.finish();
        QCOMPARE(db.scalar(all).toString(), QStringLiteral("S0"));
        QCOMPARE(db.rows(all).size(), 5);
        // Calls interleave: a kept statement used between two uses of another.
        QCOMPARE(db.firstRow(all)->value(0).toString(), QStringLiteral("S0"));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 图书 where 编号<>?"), {QStringLiteral("S0")}).toInt(), 4);
        QCOMPARE(db.firstRow(all)->value(0).toString(), QStringLiteral("S0"));
    }

    // A schema change drops the kept statements: a kept "select *" shows the new column.
    void schemaChangePreparesAnew_data() { TestDatabase::addEngines(); }
    void schemaChangePreparesAnew()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        db.exec(QStringLiteral("create table kept_probe (a integer)"));
        db.exec(QStringLiteral("insert into kept_probe (a) values (?)"), {1});
        const QString all = QStringLiteral("select * from kept_probe where a=?");
        QCOMPARE(db.firstRow(all, {1})->count(), 1);
        QVERIFY(db.keptStatements() > 0);
        db.exec(QStringLiteral("  ALTER table kept_probe add column b integer"));
        QCOMPARE(db.keptStatements(), 0);
        const std::optional<QSqlRecord> row = db.firstRow(all, {1});
        QVERIFY(row.has_value());
        QCOMPARE(row->count(), 2);
        db.close();
        QCOMPARE(db.keptStatements(), 0);
    }

    // A kept statement that fails rolls its transaction back as before, and works
    // again afterwards; a failure rolled back to a savepoint keeps the rest.
    void failuresInsideTransactions_data() { TestDatabase::addEngines(); }
    void failuresInsideTransactions()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        const QString insert = QStringLiteral("insert into 图书 (编号, 数量) values (?, ?)");
        try {
            Transaction tx(db);
            db.change(insert, {QStringLiteral("F1"), 1});
            db.change(insert, {QStringLiteral("F1"), 2});
            tx.commit();
            QFAIL("duplicate key accepted");
        } catch (const DatabaseError &e) {
            QVERIFY(!e.message().isEmpty());
        }
        QVERIFY(!db.inTransaction());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 图书")).toInt(), 0);
        QCOMPARE(db.change(insert, {QStringLiteral("F1"), 1}), 1);

        {
            Transaction tx(db);
            db.change(insert, {QStringLiteral("F2"), 2});
            db.savepoint(QStringLiteral("row3"));
            bool refused = false;
            try {
                db.change(insert, {QStringLiteral("F1"), 3});
            } catch (const DatabaseError &) {
                refused = true;
            }
            QVERIFY(refused);
            db.rollbackToSavepoint(QStringLiteral("row3"));
            db.change(insert, {QStringLiteral("F3"), 3});
            tx.commit();
        }
        const QList<QSqlRecord> rows = db.rows(QStringLiteral("select 编号 from 图书 order by 编号"));
        QStringList numbers;
        for (const QSqlRecord &r : rows)
            numbers << r.value(0).toString();
        QCOMPARE(numbers, (QStringList{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")}));
    }
};

QTEST_GUILESS_MAIN(TestSharedConnection)
#include "tst_shared_connection.moc"
