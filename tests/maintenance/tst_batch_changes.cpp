// SPDX-License-Identifier: MIT
// The batch changes: the location move with its shown statement, and the bulk reader
// deletion that matches every reader of the choice (by 单位部门, with or without card)
// and keeps those who still hold open loans or money.
#include "TestDatabase.h"
#include "TestRows.h"
#include "foundation/Money.h"
#include "maintenance/LocationMove.h"
#include "maintenance/ReaderBulkDeletion.h"

#include <QSqlQuery>
#include <QTest>

namespace {
using TestRows::count;

// Four books and one periodical: the location 书库 holds B1, B2 and Q1, 阅览室 already holds B3, and
// B4's location contains both a double and a single quote.
void addItems(const SharedConnection &db)
{
    const QList<QStringList> books{{"B1", "书库"}, {"B2", "书库"}, {"B3", "阅览室"}, {"B4", "书\"库'"}};
    for (const QStringList &b : books)
        TestRows::addItem(db, QStringLiteral("图书"), b[0], QStringLiteral("书"), {{QStringLiteral("存放位置"), b[1]}});
    TestRows::addItem(db, QStringLiteral("期刊"), QStringLiteral("Q1"), QStringLiteral("刊"),
                      {{QStringLiteral("存放位置"), QStringLiteral("书库")}});
}

// Readers: number, faculty, class, department, card.
void addReaders(const SharedConnection &db)
{
    // R1 to R3 share 理学院, R4 is the only 文学院 reader, R3 is the only 外单位 reader, and R5 has every
    // field empty; R2 and R4 have no card.
    const QList<QStringList> readers{
        {"R1", "理学院", "一班", "本单位", "C1"}, {"R2", "理学院", "一班", "本单位", ""},
        {"R3", "理学院", "二班", "外单位", "C3"}, {"R4", "文学院", "一班", "本单位", ""},
        {"R5", "", "", "", ""},
    };
    // An empty card becomes a typed null QString variant, so R2 and R4 are stored with no card
    // rather than an empty one.
    for (const QStringList &r : readers)
        TestRows::addReader(db, r[0], QStringLiteral("读者"),
                            {{QStringLiteral("院系"), r[1]},
                             {QStringLiteral("班级"), r[2]},
                             {QStringLiteral("单位部门"), r[3]},
                             {QStringLiteral("CardId"),
                              r[4].isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(r[4])}});
}
} // namespace

class TestBatchChanges : public QObject
{
    Q_OBJECT
private slots:
    void moveLocation_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("changed");
        // The remaining count is always taken from 图书 (see the check after run), even in the
        // periodical row.
        QTest::addColumn<QString>("remaining"); // books still at from afterwards
        for (const char *e : {"sqlite", "postgresql"}) {
            const QString engine = QString::fromLatin1(e);
            // Moving books from 书库 changes B1 and B2 (2 rows) and leaves no book there; B3 at 阅览室
            // is not touched.
            QTest::newRow(qPrintable(engine + QStringLiteral(" books"))) << engine << QStringLiteral("图书")
                << QStringLiteral("书库") << QStringLiteral("阅览室") << 2 << QStringLiteral("0");
            // Only Q1 moves, because the move is limited to 期刊; B1 and B2 stay in 书库, so 图书 still
            // counts 2 there.
            QTest::newRow(qPrintable(engine + QStringLiteral(" periodicals"))) << engine << QStringLiteral("期刊")
                << QStringLiteral("书库") << QStringLiteral("阅览室") << 1 << QStringLiteral("2");
            // Moving a location onto itself still reports the 2 matched books as changed, and both
            // remain at 书库.
            QTest::newRow(qPrintable(engine + QStringLiteral(" A to A"))) << engine << QStringLiteral("图书")
                << QStringLiteral("书库") << QStringLiteral("书库") << 2 << QStringLiteral("2");
            // B4's value has both quote kinds and so does the target; exactly that one row must
            // match and leave nothing behind under the old value.
            QTest::newRow(qPrintable(engine + QStringLiteral(" quotes"))) << engine << QStringLiteral("图书")
                << QStringLiteral("书\"库'") << QStringLiteral("新'库\"") << 1 << QStringLiteral("0");
        }
    }
    void moveLocation()
    {
        QFETCH(QString, engine);
        QFETCH(QString, table);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, changed);
        QFETCH(QString, remaining);
        OPEN_TEST_DATABASE(t, engine);
        addItems(t.db());
        // Every row here must pass complete before run is called, so the incomplete cases stay in
        // their own test.
        QVERIFY(LocationMove::complete(table, from, to));
        QCOMPARE(LocationMove::run(t.db(), table, from, to), changed);
        QCOMPARE(count(t.db(), QStringLiteral("select count(*) from 图书 where 存放位置=?"), {from}), remaining.toInt());
        // This is skipped when from equals to, since the target count would be the source count.
        // It uses >= because the target may already hold rows: in the book row 阅览室 ends with B3
        // plus the 2 moved books, 3 >= 2.
        if (from != to)
            QVERIFY(count(t.db(), QStringLiteral("select count(*) from ") + table + QStringLiteral(" where 存放位置=?"), {to}) >= changed);
    }

    void moveStatementShown()
    {
        // The dialect named a shows the values in double quotes and the dialect named s in single
        // quotes; the table name is written bare in both.
        QCOMPARE(LocationMove::statementText(SqlDialect(QStringLiteral("a")), QStringLiteral("图书"), QStringLiteral("书库"),
                                             QStringLiteral("阅览室")),
                 QStringLiteral("update 图书 set 存放位置=\"阅览室\" where 存放位置=\"书库\""));
        QCOMPARE(LocationMove::statementText(SqlDialect(QStringLiteral("s")), QStringLiteral("期刊"), QStringLiteral("A"),
                                             QStringLiteral("B")),
                 QStringLiteral("update 期刊 set 存放位置='B' where 存放位置='A'"));
    }

    void moveIncomplete_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The four cases are a null table, a table other than 图书 and 期刊, a from value of only
        // spaces, and a null to value; complete must reject each one.
        QTest::newRow("no table") << QString() << QStringLiteral("A") << QStringLiteral("B");
        QTest::newRow("other table") << QStringLiteral("读者库") << QStringLiteral("A") << QStringLiteral("B");
        QTest::newRow("blank from") << QStringLiteral("图书") << QStringLiteral("  ") << QStringLiteral("B");
        QTest::newRow("empty to") << QStringLiteral("期刊") << QStringLiteral("A") << QString();
    }
    void moveIncomplete()
    {
        QFETCH(QString, table);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QVERIFY(!LocationMove::complete(table, from, to));
        TestDatabase t(QStringLiteral("sqlite"));
        QVERIFY(t.ok());
        // run is called only for a named table that is neither 图书 nor 期刊, and it must throw
        // DatabaseError. For the blank-value rows complete is the only check.
        if (!table.isEmpty() && table != QStringLiteral("图书") && table != QStringLiteral("期刊"))
            QVERIFY_THROWS_EXCEPTION(DatabaseError, LocationMove::run(t.db(), table, from, to));
    }

    void lists_data() { TestDatabase::addEngines(); }
    void lists()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // Each list must come back with exactly the names expected below, and in that order.
        t.db().exec(QStringLiteral("insert into 存放位置 (存放位置名) values ('阅览室')"));
        t.db().exec(QStringLiteral("insert into 院系 (名称) values ('理学院')"));
        t.db().exec(QStringLiteral("insert into 院系 (名称) values ('文学院')"));
        t.db().exec(QStringLiteral("insert into 班级 (名称) values ('一班')"));
        QCOMPARE(LocationMove::locations(t.db()), (QStringList{QStringLiteral("书库"), QStringLiteral("阅览室")}));
        QCOMPARE(ReaderBulkDeletion::faculties(t.db()), (QStringList{QStringLiteral("理学院"), QStringLiteral("文学院")}));
        QCOMPARE(ReaderBulkDeletion::classes(t.db()), QStringList{QStringLiteral("一班")});
        QCOMPARE(ReaderBulkDeletion::units(t.db()), QStringList{QStringLiteral("本单位")});
    }

    // Which readers a choice takes: readers without a card are matched like the others,
    // the department is 单位部门, and no box ticked takes every reader.
    void readerDeletion_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("faculty"); // empty: box not ticked
        QTest::addColumn<QString>("klass");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("left"); // readers that remain
        // Traced against addReaders: 理学院 alone takes R1 to R3, so the cardless R2 goes too. 一班
        // with 本单位 takes R1, R2 and R4 across faculties. 外单位 takes only R3. 理学院, 二班 and 本单位 match
        // no one because R3 is 外单位. Nothing ticked takes all five.
        const QList<QStringList> cases{
            {"理学院", "", "", "R4 R5"},
            {"理学院", "一班", "", "R3 R4 R5"},
            {"", "一班", "本单位", "R3 R5"},
            {"", "", "外单位", "R1 R2 R4 R5"},
            {"理学院", "二班", "本单位", "R1 R2 R3 R4 R5"},
            {"", "", "", ""},
        };
        for (const char *e : {"sqlite", "postgresql"})
            for (const QStringList &c : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2/%3/%4").arg(QString::fromLatin1(e), c[0], c[1], c[2])))
                    << QString::fromLatin1(e) << c[0] << c[1] << c[2] << c[3];
    }
    void readerDeletion()
    {
        QFETCH(QString, engine);
        QFETCH(QString, faculty);
        QFETCH(QString, klass);
        QFETCH(QString, unit);
        QFETCH(QString, left);
        OPEN_TEST_DATABASE(t, engine);
        addReaders(t.db());
        ReaderChoice c;
        // Each filter is ticked only when its value is non-empty, matching the column comments on
        // empty.
        c.byFaculty = !faculty.isEmpty();
        c.院系 = faculty;
        c.byClass = !klass.isEmpty();
        c.班级 = klass;
        c.byUnit = !unit.isEmpty();
        c.单位部门 = unit;
        QVERIFY(ReaderBulkDeletion::complete(c));
        const QStringList remaining = left.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Five readers are inserted, so the expected deletions are 5 minus those listed as left.
        // count must predict exactly what run then deletes.
        QCOMPARE(ReaderBulkDeletion::count(t.db(), c), 5 - int(remaining.size()));
        QCOMPARE(ReaderBulkDeletion::run(t.db(), c), 5 - int(remaining.size()));
        QStringList after;
        // Ordering by reader number lets the result be compared directly with the space-separated
        // list.
        QSqlQuery q = t.db().exec(QStringLiteral("select 读者编号 from 读者库 order by 读者编号"));
        while (q.next())
            after << q.value(0).toString();
        QCOMPARE(after, remaining);
    }

    // Readers who still hold open loans or money on the card stay, whatever the choice;
    // they are counted by reason (a reader with both under each). A returned loan, a
    // balance of 0 or none keep no one; the loan's 读者编号 matches without regard to case.
    void readerDeletionKeepsLoansAndMoney_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("unit");   // empty: no box ticked
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("kept");   // total/with loans/with money
        QTest::addColumn<QString>("left");   // readers that remain
        for (const char *e : {"sqlite", "postgresql"}) {
            const QString engine = QString::fromLatin1(e);
            // With 本单位, R1 (loan), R3, R4, R6 (money) and R5 (both) are kept: 5 in total, 2 with
            // loans, 4 with money. R2 (returned loan, balance 0) and R8 (null balance) are
            // deleted, which makes 2.
            QTest::newRow(qPrintable(engine + QStringLiteral(" 本单位"))) << engine << QStringLiteral("本单位") << 2
                << QStringLiteral("5/2/4") << QStringLiteral("R1 R3 R4 R5 R6 R7 x1");
            // Both 外单位 readers stay: R7 holds an open loan, and x1 holds one recorded under X1.
            // That gives 2/2/0 and no deletions.
            QTest::newRow(qPrintable(engine + QStringLiteral(" 外单位, all kept"))) << engine << QStringLiteral("外单位") << 0
                << QStringLiteral("2/2/0") << QStringLiteral("R1 R2 R3 R4 R5 R6 R7 R8 x1");
            // With no box ticked, R7 and x1 join the five kept 本单位 readers: 7 kept, 4 with loans
            // (R1, R5, R7, x1), 4 with money. Only R2 and R8 go.
            QTest::newRow(qPrintable(engine + QStringLiteral(" every reader"))) << engine << QString() << 2
                << QStringLiteral("7/4/4") << QStringLiteral("R1 R3 R4 R5 R6 R7 x1");
        }
    }
    void readerDeletionKeepsLoansAndMoney()
    {
        QFETCH(QString, engine);
        QFETCH(QString, unit);
        QFETCH(int, deleted);
        QFETCH(QString, kept);
        QFETCH(QString, left);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // number, department, 卡内金额 ("null": none), loans ("open", "returned", "open as X1")
        const QList<QStringList> readers{
            {"R1", "本单位", "0", "open"},     {"R2", "本单位", "0", "returned"}, {"R3", "本单位", "5", ""},
            {"R4", "本单位", "-2", ""},        {"R5", "本单位", "1", "open"},     {"R6", "本单位", "0.0001", ""},
            {"R7", "外单位", "0", "open"},     {"R8", "本单位", "null", ""},      {"x1", "外单位", "0", "open as X1"},
        };
        for (const QStringList &r : readers) {
            // The text null stores an SQL null balance; any other text goes through Money, so -2
            // and 0.0001 are stored as nonzero balances that must keep their readers.
            const QVariant money = r[2] == QLatin1String("null") ? QVariant() : QVariant(Money::fromText(r[2]).toSql());
            db.exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名, 单位部门, 卡内金额) values (?, '读者', ?, ?)"),
                    {r[0], r[1], money});
            if (r[3].isEmpty())
                continue;
            // x1's loan is written under X1, so it keeps x1 only if reader numbers match without
            // regard to case.
            const QString borrower = r[3] == QLatin1String("open as X1") ? QStringLiteral("X1") : r[0];
            // A returned loan is marked 是 and every other loan 否; only the 否 rows should keep a
            // reader.
            db.exec(QStringLiteral("insert into 借出记录 (读者编号, 编号, 已还) values (?, 'B1', ?)"),
                    {borrower, r[3] == QLatin1String("returned") ? QStringLiteral("是") : QStringLiteral("否")});
        }
        ReaderChoice c;
        c.byUnit = !unit.isEmpty();
        c.单位部门 = unit;
        auto text = [](const ReaderBulkDeletion::Kept &k) {
            return QStringLiteral("%1/%2/%3").arg(k.total).arg(k.withLoans).arg(k.withMoney);
        };
        // count and keptReaders are asked before run and must agree with what run then deletes and
        // reports through its out-parameter.
        QCOMPARE(ReaderBulkDeletion::count(db, c), deleted);
        QCOMPARE(text(ReaderBulkDeletion::keptReaders(db, c)), kept);
        ReaderBulkDeletion::Kept afterwards;
        QCOMPARE(ReaderBulkDeletion::run(db, c, &afterwards), deleted);
        QCOMPARE(text(afterwards), kept);
        QStringList after;
        QSqlQuery q = db.exec(QStringLiteral("select 读者编号 from 读者库 order by 读者编号"));
        while (q.next())
            after << q.value(0).toString();
        after.sort(Qt::CaseSensitive); // the engines order x1 apart
        QCOMPARE(after.join(QLatin1Char(' ')), left);
        // The five loan rows (R1, R2, R5, R7 and X1) all survive: the deletion removes readers
        // only, never their loans.
        QCOMPARE(count(db, QStringLiteral("select count(*) from 借出记录")), 5);
    }

    void readerStatementShown()
    {
        ReaderChoice c;
        // An empty choice produces an unconditional delete of the whole table.
        QCOMPARE(ReaderBulkDeletion::statementText(SqlDialect(QStringLiteral("a")), c), QStringLiteral("delete from 读者库"));
        c.byFaculty = true;
        c.院系 = QStringLiteral("理学院");
        c.byUnit = true;
        c.单位部门 = QStringLiteral("本单位");
        // The ticked filters are joined with and, 院系 before 单位部门. The unticked 班级 adds no clause.
        QCOMPARE(ReaderBulkDeletion::statementText(SqlDialect(QStringLiteral("a")), c),
                 QStringLiteral("delete from 读者库 where 院系=\"理学院\" and 单位部门=\"本单位\""));
        QCOMPARE(ReaderBulkDeletion::statementText(SqlDialect(QStringLiteral("s")), c),
                 QStringLiteral("delete from 读者库 where 院系='理学院' and 单位部门='本单位'"));
    }

    void readerChoiceIncomplete_data()
    {
        QTest::addColumn<bool>("byFaculty");
        QTest::addColumn<QString>("faculty");
        QTest::addColumn<bool>("byUnit");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("complete");
        // A value of only spaces counts as no choice, so a ticked box holding one makes the choice
        // incomplete.
        QTest::newRow("ticked without choice") << true << QStringLiteral(" ") << false << QString() << false;
        // One ticked box without a value spoils the whole choice, even if another ticked box is
        // filled.
        QTest::newRow("second ticked without choice") << true << QStringLiteral("理学院") << true << QString() << false;
        // A value whose box is not ticked is ignored, so the choice stays complete.
        QTest::newRow("choice but not ticked") << false << QString() << false << QStringLiteral("本单位") << true;
    }
    void readerChoiceIncomplete()
    {
        QFETCH(bool, byFaculty);
        QFETCH(QString, faculty);
        QFETCH(bool, byUnit);
        QFETCH(QString, unit);
        QFETCH(bool, complete);
        ReaderChoice c;
        c.byFaculty = byFaculty;
        c.院系 = faculty;
        c.byUnit = byUnit;
        c.单位部门 = unit;
        QCOMPARE(ReaderBulkDeletion::complete(c), complete);
    }
};

QTEST_GUILESS_MAIN(TestBatchChanges)
#include "tst_batch_changes.moc"
