// SPDX-License-Identifier: MIT
// The schema on both engines: tables, seed rows, letter case, types, bound values.
#include "TestDatabase.h"
#include "foundation/Money.h"
#include "foundation/Schema.h"
#include "foundation/SqlValues.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QTest>

// Each test slot is paired with a _data slot that adds one row per engine, so every check runs
// once on each engine against a database it opens for itself.
class TestSchema : public QObject
{
    Q_OBJECT

    // Every seed row of a table as text, in a stable order, comparable across engines.
    static QStringList dump(SharedConnection &db, const QString &table)
    {
        // The table must be one the schema declares, because the lookup result is used without a
        // check.
        const Schema::Table *t = Schema::findTable(table);
        QStringList rows;
        // select * carries no order by, so rows arrive in whatever order the engine chooses; the
        // sort at the end makes the list stable.
        QSqlQuery q = db.exec(QStringLiteral("select * from %1").arg(table));
        while (q.next()) {
            QStringList cells;
            // Cells follow the schema's column order and are fetched by name, so the text does not
            // depend on the order in which the engine returns columns.
            for (const Schema::Column &c : t->columns) {
                const QVariant v = q.value(c.name);
                // Each type is rendered one fixed way so a seed row reads the same on both
                // engines: yes/no as T, F or null, money as Money text, and reals through a
                // double.
                switch (c.type) {
                case Schema::Type::YesNo:
                    cells << (v.isNull() ? QStringLiteral("null") : SqlValues::toBool(v) ? QStringLiteral("T") : QStringLiteral("F"));
                    break;
                case Schema::Type::Money:
                    cells << Money::fromVariant(v).toString();
                    break;
                case Schema::Type::Real:
                    cells << QString::number(v.toDouble());
                    break;
                default:
                    // An empty text gives an empty cell and a null gives "null", so the expected
                    // rows tell the two apart, as in the empty cells after 图书馆 in the settings
                    // row.
                    cells << (v.isNull() ? QStringLiteral("null") : v.toString());
                }
            }
            rows << cells.join(QLatin1Char('|'));
        }
        // Sorting makes whole-table comparisons independent of storage order.
        rows.sort();
        return rows;
    }

private slots:
    void createdWithSeedRows_data() { TestDatabase::addEngines(); }
    void createdWithSeedRows()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        QVERIFY(Schema::exists(db));
        for (const Schema::Table &table : Schema::tables()) {
            // where 1=0 returns no rows, but the record still lists every column, so the count can
            // be compared with the schema's column list.
            QSqlQuery q = db.exec(QStringLiteral("select * from %1 where 1=0").arg(table.name));
            QCOMPARE(q.record().count(), table.columns.size());
        }
        // The stored version must equal the program's version right after creation.
        QCOMPARE(db.scalar(QStringLiteral("select version from schema_version")).toInt(), Schema::kVersion);

        const QStringList settings = dump(db, QStringLiteral("系统设置"));
        QCOMPARE(settings.size(), 1);
        // The expected text has one cell per schema column, in declared order, as dump builds it.
        QCOMPARE(settings.first(),
                 QStringLiteral("图书馆||||0.1|1|1|0|F|F|T|T|F|T|F|F|F|T|||密级|null|null|T|F|F|T|F|F|3"));
        QCOMPARE(dump(db, QStringLiteral("管理员")),
                 QStringList{QStringLiteral("超级管理员|8316|T|T|T|T|T|T|T|T|T|T|T|T|T|T|T|T")});
        QCOMPARE(dump(db, QStringLiteral("读者类别")), QStringList{QStringLiteral("普通|30|5|0")});
        QCOMPARE(dump(db, QStringLiteral("物品级别")), QStringList{QStringLiteral("普通|0|0")});
        // contains is used rather than an equality check, so the publisher table may hold other
        // seed rows; only this one is checked.
        QVERIFY(dump(db, QStringLiteral("出版社名")).contains(QStringLiteral("清华大学出版社|7-302|北京")));
        QCOMPARE(dump(db, QStringLiteral("存放位置")), QStringList{QStringLiteral("书库")});
    }

    void namesInAnyLetterCase_data() { TestDatabase::addEngines(); }
    void namesInAnyLetterCase()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        db.exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名, CardId) values (?, ?, ?)"),
                {QStringLiteral("R1"), QStringLiteral("张三"), QStringLiteral("C-01")});
        // The search value is bound as lowercase "c-01" while "C-01" is stored, so each spelling
        // of the column also tests that = ignores Latin case in the value.
        for (const QString &column : {QStringLiteral("CardId"), QStringLiteral("cardid"), QStringLiteral("CARDID")}) {
            QSqlQuery q = db.exec(QStringLiteral("select %1 from 读者库 where %1 = ?").arg(column), {QStringLiteral("c-01")});
            QVERIFY2(q.next(), qPrintable(column));
            QCOMPARE(q.value(QStringLiteral("cardId")).toString(), QStringLiteral("C-01"));
            // spelling maps any letter case of a name to the schema's declared spelling for that
            // table; 读者库 spells it CardId and 借出记录 spells it cardId, so the answer depends on the
            // table.
            QCOMPARE(Schema::spelling(QStringLiteral("读者库"), q.record().fieldName(0)), QStringLiteral("CardId"));
            QCOMPARE(Schema::spelling(QStringLiteral("借出记录"), column), QStringLiteral("cardId"));
        }
        // Text comparison ignores the case of Latin letters, in = and like alike.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 管理员 where ADMINNAME like ?"),
                           {QStringLiteral("超级%")}).toInt(), 1);
        // The column is written isbn and matched against a seeded publisher prefix.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 出版社名 where isbn = ?"),
                           {QStringLiteral("7-302")}).toInt(), 1);
    }

    void quotesStoredUnchanged_data() { TestDatabase::addEngines(); }
    void quotesStoredUnchanged()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // The title mixes single and double quotes, a comment marker and a semicolon; it goes in
        // and comes back through bound values, and must round-trip byte for byte.
        const QString title = QStringLiteral("It's a \"书\" -- ; drop table 图书; '");
        db.exec(QStringLiteral("insert into 图书 (编号, 名称, 简介) values (?, ?, ?)"),
                {QStringLiteral("B1"), title, title});
        QSqlQuery q = db.exec(QStringLiteral("select 名称, 简介 from 图书 where 名称 = ?"), {title});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), title);
        QCOMPARE(q.value(1).toString(), title);
    }

    void typesAreEnforced_data() { TestDatabase::addEngines(); }
    void typesAreEnforced()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // A page count that is no whole number is refused by both engines.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 db.exec(QStringLiteral("insert into 图书 (编号, 页数) values (?, ?)"),
                                         {QStringLiteral("B1"), QStringLiteral("1.2.3")}));
        // The natural key is unique without regard to case.
        db.exec(QStringLiteral("insert into 图书 (编号) values (?)"), {QStringLiteral("b-7")});
        // B-7 differs from the stored b-7 only in case, so the unique key has to reject it.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 db.exec(QStringLiteral("insert into 图书 (编号) values (?)"), {QStringLiteral("B-7")}));
        // Dates and date-times go in and come back in their forms; money exactly.
        const QDateTime stamp(QDate(2026, 12, 8), QTime(14, 3, 9));
        db.exec(QStringLiteral("insert into 借出记录 (读者编号, 借阅日期, 价格) values (?, ?, ?)"),
                {QStringLiteral("R1"), QDate(2026, 12, 8), Money::fromText("19.99").toSql()});
        db.exec(QStringLiteral("insert into 收入 (项目, 时间, 金额) values (?, ?, ?)"),
                {QStringLiteral("充值"), stamp, Money::fromText("0.1").toSql()});
        QSqlQuery loan = db.exec(QStringLiteral("select 借阅日期, 价格, 已还, id from 借出记录"));
        QVERIFY(loan.next());
        QCOMPARE(SqlValues::toDate(loan.value(0)), QDate(2026, 12, 8));
        QCOMPARE(Money::fromVariant(loan.value(1)).toString(), QStringLiteral("19.99"));
        // 已还 was not supplied and has no default, so it reads back as null.
        QVERIFY(loan.value(2).isNull());
        // The first row of a fresh table gets id 1.
        QCOMPARE(loan.value(3).toInt(), 1);
        // The range runs from midnight to the stamp inclusive; the row is found only if the stored
        // value compares as a date-time on that day.
        QSqlQuery income = db.exec(QStringLiteral("select 时间, 金额 from 收入 where 时间 >= ? and 时间 <= ?"),
                                   {QDateTime(QDate(2026, 12, 8), QTime(0, 0)), stamp});
        QVERIFY(income.next());
        QCOMPARE(SqlValues::toDateTime(income.value(0)), stamp);
        QCOMPARE(Money::fromVariant(income.value(1)), Money::fromText("0.1"));
        // Counters default to 0, balances too.
        db.exec(QStringLiteral("insert into 读者库 (读者编号) values (?)"), {QStringLiteral("R9")});
        // R9 is the only row in 读者库, because the loan above names R1 without adding a reader.
        QSqlQuery reader = db.exec(QStringLiteral("select 卡内金额, 未还数量, 累计借阅次数 from 读者库"));
        QVERIFY(reader.next());
        QCOMPARE(Money::fromVariant(reader.value(0)).toString(), QStringLiteral("0"));
        QCOMPARE(reader.value(1).toInt(), 0);
        QCOMPARE(reader.value(2).toInt(), 0);
    }

    void transactionIsAllOrNothing_data() { TestDatabase::addEngines(); }
    void transactionIsAllOrNothing()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        try {
            Transaction tx(db);
            db.exec(QStringLiteral("insert into 图书 (编号) values (?)"), {QStringLiteral("T1")});
            // The second T1 breaks the unique key and throws before commit is reached.
            db.exec(QStringLiteral("insert into 图书 (编号) values (?)"), {QStringLiteral("T1")});
            tx.commit();
            QFAIL("duplicate key accepted");
        } catch (const DatabaseError &e) {
            QVERIFY(!e.message().isEmpty());
        }
        // A count of 0 shows that the first insert was undone along with the failed one.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 图书")).toInt(), 0);
    }

    // A transaction begun inside another is refused and leaves the outer one whole; a
    // rollback the engine refuses is reported, not swallowed.
    void transactionsDoNotNest_data() { TestDatabase::addEngines(); }
    void transactionsDoNotNest()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        {
            Transaction outer(db);
            db.exec(QStringLiteral("insert into 图书 (编号) values (?)"), {QStringLiteral("T1")});
            bool refused = false;
            try {
                // Opening a second transaction while one is active throws, and the outer
                // transaction is kept.
                Transaction inner(db);
            } catch (const DatabaseError &) {
                refused = true;
            }
            QVERIFY(refused);
            QVERIFY(db.inTransaction());
            outer.commit();
        }
        // Leaving the scope after commit must not leave a transaction open.
        QVERIFY(!db.inTransaction());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 图书")).toInt(), 1);

        // The rollback at the end of the next scope fails and is logged as critical; the test
        // expects exactly that message.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^rollback failed: .+")));
        {
            // tx is never committed, so ending the scope tries to roll it back.
            Transaction tx(db);
            db.exec(QStringLiteral("insert into 图书 (编号) values (?)"), {QStringLiteral("T2")});
            // The engine's transaction ends behind the program's back: SQLite by a bare
            // commit, after which rollback has nothing to undo; PostgreSQL by losing the
            // connection.
            QSqlQuery raw(db.database());
            if (db.dialect().isEmbedded())
                QVERIFY(raw.exec(QStringLiteral("commit")));
            else
                raw.exec(QStringLiteral("select pg_terminate_backend(pg_backend_pid())"));
        }
        // Even after the failed rollback, the connection no longer reports a transaction.
        QVERIFY(!db.inTransaction());
    }
};

// Builds a main that runs every private slot without a GUI; the moc include supplies the
// meta-object code for a Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
