// SPDX-License-Identifier: MIT
// The reader search on both engines: exact and fuzzy, card numbers, dates, typed fields.
#include "TestDatabase.h"
#include "TestRows.h"
#include "foundation/DayClock.h"
#include "readers/ReaderSearch.h"

#include <QSqlQuery>
#include <QTest>

namespace {
// Every reader gets 未还数量 2, so a search on that column by its text matches all four.
void addReader(SharedConnection &db, const QString &number, const QString &name, const QString &card,
               const QDateTime &registered, const QString &className = QString())
{
    TestRows::addReader(db, number, name,
                        {{QStringLiteral("CardId"), card},
                         {QStringLiteral("登记日期"), registered},
                         {QStringLiteral("班级"), className},
                         {QStringLiteral("未还数量"), 2}});
}

// Runs the statement with its bound values and collects 读者编号 in result order.
QStringList numbers(SharedConnection &db, const ReaderSearch::Statement &s)
{
    QStringList found;
    QSqlQuery q = db.exec(s.sql, s.values);
    while (q.next())
        found << q.value(QStringLiteral("读者编号")).toString();
    return found;
}
} // namespace

class TestReaderSearch : public QObject
{
    Q_OBJECT

private slots:
    // Expected numbers are in statement order, except that the date-only rows are sorted in the
    // test.
    void search_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<bool>("byDate");
        QTest::addColumn<QStringList>("expected"); // in statement order
        for (const char *e : {"sqlite", "postgresql"}) {
            const QString en = QString::fromLatin1(e);
            QTest::addRow("%s exact name", e) << en << "读者姓名" << "张三" << true << false << QStringList{"R2"};
            // 张 is contained in both 张三丰 and 张三; the result comes back ordered by number, R1 then
            // R2.
            QTest::addRow("%s fuzzy name", e) << en << "读者姓名" << "张" << false << false << QStringList{"R1", "R2"};
            QTest::addRow("%s fuzzy ignores letter case", e)
                << en << "读者姓名" << "o'neil" << false << false << QStringList{"R3"};
            QTest::addRow("%s value with quotes", e)
                << en << "读者姓名" << "\"Ann\" O'Neil" << true << false << QStringList{"R3"};
            // The quote is matched as ordinary text, and no name contains it, so nothing is found.
            QTest::addRow("%s quote that would end a literal", e)
                << en << "读者姓名" << "' or '1'='1" << false << false << QStringList{};
            QTest::addRow("%s card number exact", e) << en << "读者卡号" << "C-0002" << true << false << QStringList{"R2"};
            // "000" is a substring of C-0001 to C-0003 but not of X, so R0 is left out.
            QTest::addRow("%s card number substring", e)
                << en << "读者卡号" << "000" << false << false << QStringList{"R1", "R2", "R3"};
            // The field name matches CardId regardless of letter case, and the exact value c-0001
            // still finds C-0001.
            QTest::addRow("%s typed column in other case", e)
                << en << "cardid" << "c-0001" << true << false << QStringList{"R1"};
            // The value is trimmed before the exact comparison.
            QTest::addRow("%s trimmed value", e) << en << "读者编号" << "  R3 " << true << false << QStringList{"R3"};
            QTest::addRow("%s hidden class column", e) << en << "班级" << "一班" << false << false << QStringList{"R1"};
            // A number column is compared as text: the substring "2" is in every row's 2.
            QTest::addRow("%s number column by its text", e)
                << en << "未还数量" << "2" << false << false << QStringList{"R0", "R1", "R2", "R3"};
            // Registered 2024-11-20, 2024-12-08 23:59:59, 2024-12-09 00:00 and 00:00:01; the
            // range 11-08 .. 12-08 takes in the whole of 8 December and nothing of the 9th.
            QTest::addRow("%s date range only", e) << en << "读者编号" << "" << false << true << QStringList{"R1", "R2"};
            QTest::addRow("%s value and date range", e) << en << "读者姓名" << "张" << false << true << QStringList{"R1", "R2"};
            // An empty field with a blanks-only value and dates on falls back to the date range
            // alone.
            QTest::addRow("%s empty field with dates", e) << en << "" << "   " << false << true << QStringList{"R1", "R2"};
        }
    }
    void search()
    {
        QFETCH(QString, engine);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, exact);
        QFETCH(bool, byDate);
        QFETCH(QStringList, expected);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // Inserted out of order: the statement orders by number.
        addReader(db, QStringLiteral("R3"), QStringLiteral("\"Ann\" O'Neil"), QStringLiteral("C-0003"),
                  QDateTime(QDate(2024, 12, 9), QTime(0, 0)));
        addReader(db, QStringLiteral("R1"), QStringLiteral("张三丰"), QStringLiteral("C-0001"),
                  QDateTime(QDate(2024, 11, 20), QTime(9, 0)), QStringLiteral("一班"));
        addReader(db, QStringLiteral("R2"), QStringLiteral("张三"), QStringLiteral("C-0002"),
                  QDateTime(QDate(2024, 12, 8), QTime(23, 59, 59)));
        addReader(db, QStringLiteral("R0"), QStringLiteral("王五"), QStringLiteral("X"),
                  QDateTime(QDate(2024, 12, 9), QTime(0, 0, 1)));

        ReaderSearch::Request r;
        r.field = field;
        r.value = value;
        r.exact = exact;
        r.byDate = byDate;
        r.from = QDate(2024, 11, 8);
        r.to = QDate(2024, 12, 8);
        // build returns the SQL with its bound values, or a refusal message and no SQL.
        const ReaderSearch::Statement s = ReaderSearch::build(r);
        QVERIFY2(s.refusal.isEmpty(), qPrintable(s.refusal));
        QStringList found = numbers(db, s);
        // Only a search with no value leaves the order open, so just those results are sorted
        // before comparing.
        if (value.trimmed().isEmpty())
            found.sort(); // the date-only search has no order
        QCOMPARE(found, expected);
        // No bound value's text may appear in the SQL, so the values are passed as parameters
        // rather than spliced in.
        for (const QVariant &v : s.values)
            QVERIFY(!s.sql.contains(v.toString()));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("byDate");
        QTest::addColumn<QString>("refusal");
        const QString noCondition = QStringLiteral("请填写好查询条件!");
        // With no date range, an empty value, a blanks-only value or an empty field all get the
        // same request for a condition.
        QTest::newRow("nothing") << "读者编号" << "" << false << noCondition;
        QTest::newRow("blanks only") << "读者编号" << "   " << false << noCondition;
        QTest::newRow("no field") << "" << "张" << false << noCondition;
        // A name that is not a column is refused, quoted in the message, and so is a whole
        // expression passed as the field.
        QTest::newRow("unknown field") << "姓名" << "张" << false << QStringLiteral("读者库中没有字段\"姓名\"!");
        QTest::newRow("statement as field") << "1=1 or 读者姓名" << "张" << false
                                            << QStringLiteral("读者库中没有字段\"1=1 or 读者姓名\"!");
        // Once a value is given with dates, an empty field is reported as the unknown field "".
        QTest::newRow("empty field with value and dates") << "" << "张" << true << QStringLiteral("读者库中没有字段\"\"!");
        // The picture column is not offered for searching.
        QTest::newRow("picture column") << "pic" << "x" << false << QStringLiteral("读者库中没有字段\"pic\"!");
    }
    void refusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, byDate);
        QFETCH(QString, refusal);
        ReaderSearch::Request r;
        r.field = field;
        r.value = value;
        r.byDate = byDate;
        r.from = QDate(2024, 1, 1);
        r.to = QDate(2024, 2, 1);
        const ReaderSearch::Statement s = ReaderSearch::build(r);
        QCOMPARE(s.refusal, refusal);
        // A refused request carries no SQL.
        QVERIFY(s.sql.isEmpty());
    }

    void everyReaderOrdered_data() { TestDatabase::addEngines(); }
    // allStatement lists every reader with the number first and ordered by it, so A comes before B
    // although inserted after.
    void everyReaderOrdered()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        const QDateTime when(QDate(2024, 1, 1), QTime(8, 0));
        // An empty card is passed for both readers; only number order matters here.
        addReader(db, QStringLiteral("B"), QStringLiteral("乙"), {}, when);
        addReader(db, QStringLiteral("A"), QStringLiteral("甲"), {}, when);
        QSqlQuery q = db.exec(ReaderSearch::allStatement());
        QStringList found;
        while (q.next())
            found << q.value(0).toString();
        QCOMPARE(found, (QStringList{"A", "B"}));
    }
};

QTEST_MAIN(TestReaderSearch)
#include "tst_reader_search.moc"
