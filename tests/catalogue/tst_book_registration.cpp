// SPDX-License-Identifier: MIT
// Book registration without its window: call numbers and 种次号, automatic numbers,
// the publisher from the barcode, the save rules and the insert with its uniqueness test.
#include "CatalogueFixtures.h"
#include "TestDatabase.h"
#include "catalogue/AutoNumber.h"
#include "catalogue/BookRegistration.h"
#include "catalogue/CallNumber.h"
#include "catalogue/PublisherLookup.h"
#include "foundation/DayClock.h"
#include "foundation/Money.h"
#include "foundation/SqlValues.h"

#include <QTest>

using namespace CatalogueFixtures;

namespace {
// Table name used to read stored rows back.
const QString kBooks = QStringLiteral("图书");

// The smallest entry that saves: the defaults plus a number, the name 数据库 and its pinyin. Other
// tests extend it one box at a time.
BookEntry minimalEntry(const QString &number)
{
    BookEntry e = BookEntry::defaults();
    e.setValue(QStringLiteral("编号"), number);
    e.setValue(QStringLiteral("名称"), QStringLiteral("数据库"));
    e.setValue(QStringLiteral("py"), BookRegistration::pinyin(QStringLiteral("数据库")));
    return e;
}
} // namespace

class TestBookRegistration : public QObject
{
    Q_OBJECT
private slots:
    // Pins today to 2024-12-08, so the entry time written on insert falls on a known day.
    void init() { DayClock::setToday(QDate(2024, 12, 8)); }
    // An invalid date lifts the pin.
    void cleanup() { DayClock::setToday(QDate()); }

    void callNumber_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariantList>("stored"); // zch values stored in class TP311
        QTest::addColumn<QString>("expected");
        for (const char *engine : {"sqlite", "postgresql"}) {
            QTest::addRow("%s empty class", engine) << engine << QVariantList{} << "TP311/1";
            // The values are stored out of order. The proposal takes the largest, 7, plus one, not
            // the last one stored.
            QTest::addRow("%s 1 2 7", engine) << engine << QVariantList{1, 7, 2} << "TP311/8";
            // Null zch sorts last on PostgreSQL: the largest number must still win.
            QTest::addRow("%s null among them", engine) << engine << QVariantList{3, QVariant()} << "TP311/4";
            // A class holding only a null zch counts as empty and starts at 1.
            QTest::addRow("%s only null", engine) << engine << QVariantList{QVariant()} << "TP311/1";
            // A stored 0 also leads to 1.
            QTest::addRow("%s stored 0", engine) << engine << QVariantList{0} << "TP311/1";
            // zch values are compared as numbers: 10 beats 9, giving 11, whereas text order would
            // put 9 last.
            QTest::addRow("%s two digits", engine) << engine << QVariantList{9, 10} << "TP311/11";
        }
    }
    void callNumber()
    {
        QFETCH(QString, engine);
        QFETCH(QVariantList, stored);
        QFETCH(QString, expected);
        OPEN_TEST_DATABASE(t, engine);
        // Each stored value gets its own number: X1, X2 and so on.
        int i = 0;
        for (const QVariant &zch : stored)
            storeBook(t.db(), QStringLiteral("X%1").arg(++i), {{QStringLiteral("分类号"), QStringLiteral("TP311")},
                                                               {QStringLiteral("zch"), zch}});
        // Another class with larger numbers does not count.
        storeBook(t.db(), QStringLiteral("Y1"), {{QStringLiteral("分类号"), QStringLiteral("TP312")},
                                                 {QStringLiteral("zch"), 99}});
        // The proposal only looks at class TP311.
        const CallNumber c = CallNumber::propose(t.db(), QStringLiteral("TP311"));
        QCOMPARE(c.callNumber, expected);
        // zch is the part after the slash, read as a number.
        QCOMPARE(c.zch, expected.section(QLatin1Char('/'), 1).toInt());
        // With no class number there is nothing to propose.
        QVERIFY(!CallNumber::propose(t.db(), QString()).isValid());
    }

    void severalCopiesCountTheOnesJustInserted_data() { TestDatabase::addEngines(); }
    void severalCopiesCountTheOnesJustInserted()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        storeBook(t.db(), QStringLiteral("OLD"), {{QStringLiteral("分类号"), QStringLiteral("TP311")},
                                                  {QStringLiteral("zch"), 7}});
        // The second copy's number is taken: it is refused, the others still stored.
        storeBook(t.db(), QStringLiteral("B100-2"));
        // The base number B100 itself is never stored, only the numbered copies.
        BookEntry e = minimalEntry(QStringLiteral("B100"));
        e.setValue(QStringLiteral("分类号"), QStringLiteral("TP311"));
        BookRegistration reg(t.db(), QStringLiteral("小王"));
        // The separator " - " comes out as "-", giving B100-1 to B100-3.
        const QList<BookInsertResult> r = reg.save(e, 3, BookRegistration::separator(QStringLiteral(" - ")));
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0].number, QStringLiteral("B100-1"));
        QVERIFY(r[0].stored);
        // OLD holds 7 in TP311, so the first copy gets 8.
        QCOMPARE(r[0].callNumber, QStringLiteral("TP311/8"));
        QVERIFY(!r[1].stored);
        // The taken number is refused with the duplicate message, and the later copies still go
        // ahead.
        QCOMPARE(r[1].message, QStringLiteral("保存失败, 因为数据库中已经有这个编号了 (B100-2)"));
        QVERIFY(r[2].stored);
        // The refused copy uses up no number, so the third copy gets 9, not 10.
        QCOMPARE(r[2].zch, QStringLiteral("9"));
        QCOMPARE(field(t.db(), kBooks, QStringLiteral("B100-3"), QStringLiteral("索书号")).toString(),
                 QStringLiteral("TP311/9"));
        QVERIFY(!field(t.db(), kBooks, QStringLiteral("B100"), QStringLiteral("编号")).isValid());
        // The boxes show the last proposal.
        QCOMPARE(e.value(QStringLiteral("zch")), QStringLiteral("9"));
        // OLD, the pre-stored B100-2 and the two new copies.
        QCOMPARE(count(t.db(), kBooks), 4);
    }

    void severalCopiesWithoutClassKeepTheTypedCallNumber_data() { TestDatabase::addEngines(); }
    void severalCopiesWithoutClassKeepTheTypedCallNumber()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        BookEntry e = minimalEntry(QStringLiteral("C1"));
        e.setValue(QStringLiteral("索书号"), QStringLiteral("K/5"));
        e.setValue(QStringLiteral("zch"), QStringLiteral("5"));
        BookRegistration reg(t.db(), QStringLiteral("小王"));
        // An empty separator gives ".", so the copies are C1.1 and C1.2.
        const QList<BookInsertResult> r = reg.save(e, 2, BookRegistration::separator(QString()));
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[1].number, QStringLiteral("C1.2"));
        // With no class number no proposal is made, so every copy keeps the typed K/5 and zch 5.
        for (const char *n : {"C1.1", "C1.2"}) {
            QCOMPARE(field(t.db(), kBooks, QString::fromUtf8(n), QStringLiteral("索书号")).toString(), QStringLiteral("K/5"));
            QCOMPARE(field(t.db(), kBooks, QString::fromUtf8(n), QStringLiteral("zch")).toInt(), 5);
        }
    }

    void autoNumber_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("saves");
        QTest::addColumn<QString>("expected");
        // The width of the start is kept, so 0001 advances to 0002.
        QTest::newRow("padded first") << "A" << "0001" << 1 << "A0002";
        // After 9999 advances the count reaches 10000, which is wider than the padding, and the
        // number grows rather than wrapping.
        QTest::newRow("padded grows") << "A" << "0001" << 9999 << "A10000";
        QTest::newRow("unpadded") << "A" << "1" << 9 << "A10";
        // The leading zeros keep a width of 3, so 007 becomes 008, while 999 becomes 1000.
        QTest::newRow("LIB007") << "LIB" << "007" << 1 << "LIB008";
        QTest::newRow("LIB999") << "LIB" << "999" << 1 << "LIB1000";
        // Prefix and start are trimmed, and 09 advances to 10.
        QTest::newRow("trimmed") << " B " << " 09 " << 1 << "B10";
        // Without start, the first advance yields 2, with no prefix.
        QTest::newRow("no start pressed") << QString() << QString() << 1 << "2";
    }
    void autoNumber()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, start);
        QFETCH(int, saves);
        QFETCH(QString, expected);
        AutoNumber n;
        if (!start.isEmpty()) {
            // start accepts a digit string, and current then shows the trimmed prefix and start
            // joined together.
            QVERIFY(n.start(prefix, start));
            QCOMPARE(n.current(), prefix.trimmed() + start.trimmed());
        }
        QString last;
        // Each advance stands for one save, and last keeps the number from the final one.
        for (int i = 0; i < saves; ++i)
            last = n.advance();
        QCOMPARE(last, expected);
    }

    // Anything but plain digits is refused, including an empty string.
    void autoNumberRefusesNonNumbers_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("point") << "1.5";
        QTest::newRow("empty") << "";
        QTest::newRow("sign") << "-3";
    }
    void autoNumberRefusesNonNumbers()
    {
        QFETCH(QString, start);
        AutoNumber n;
        n.start(QStringLiteral("A"), QStringLiteral("7"));
        // A refused start leaves the earlier number, A7, in place.
        QVERIFY(!n.start(QStringLiteral("B"), start));
        QCOMPARE(n.current(), QStringLiteral("A7"));
    }

    void publisherByPrefix_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("name");
        for (const char *engine : {"sqlite", "postgresql"}) {
            // The digits after 9787 are tried as 7- followed by two, three or four of them. Here
            // 02 gives 7-02, and the prefixes in the next two rows are found without any row
            // inserted by this test.
            QTest::addRow("%s two digits", engine) << engine << "9787020012345" << "7-02" << "人民文学出版社";
            QTest::addRow("%s three digits", engine) << engine << "9787302123456" << "7-302" << "清华大学出版社";
            QTest::addRow("%s four digits", engine) << engine << "9787532712345" << "7-5327" << "上海译文出版社";
            // 7-5062 is found only because of the row inserted below.
            QTest::addRow("%s added row", engine) << engine << "9787506212345" << "7-5062" << "作家出版社";
            // 7-99 and 7-999 both match the digits 9999, and the two-digit prefix is taken.
            QTest::addRow("%s shortest wins", engine) << engine << "9787999912345" << "7-99" << "短社";
            QTest::addRow("%s none", engine) << engine << "9787888812345" << "" << "";
            // The barcode is too short to hold a prefix, so nothing is found and the prefix and
            // name stay empty.
            QTest::addRow("%s short barcode", engine) << engine << "97870" << "" << "";
            // Quotes in the barcode give no match.
            QTest::addRow("%s quote", engine) << engine << "978'0\"2" << "" << "";
        }
    }
    void publisherByPrefix()
    {
        QFETCH(QString, engine);
        QFETCH(QString, barcode);
        QFETCH(QString, prefix);
        QFETCH(QString, name);
        OPEN_TEST_DATABASE(t, engine);
        // Publisher rows added for this test only.
        TestRows::insert(t.db(), QStringLiteral("出版社名"), {{QStringLiteral("出版社名"), QStringLiteral("作家出版社")},
                                                           {QStringLiteral("ISBN"), QStringLiteral("7-5062")}});
        TestRows::insert(t.db(), QStringLiteral("出版社名"), {{QStringLiteral("出版社名"), QStringLiteral("长社")},
                                                           {QStringLiteral("ISBN"), QStringLiteral("7-999")}});
        TestRows::insert(t.db(), QStringLiteral("出版社名"), {{QStringLiteral("出版社名"), QStringLiteral("短社")},
                                                           {QStringLiteral("ISBN"), QStringLiteral("7-99")}});
        const PublisherMatch m = PublisherMatch::byBarcode(t.db(), barcode);
        QCOMPARE(m.found, !prefix.isEmpty());
        QCOMPARE(m.isbnPrefix, prefix);
        QCOMPARE(m.name, name);
    }

    void checksBeforeSaving_data()
    {
        QTest::addColumn<QString>("emptied"); // a box left empty, or "" for none
        QTest::addColumn<bool>("several");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<QString>("message");
        const QString required = QStringLiteral("字体加重的项目必须填写完整!");
        // Each required box, emptied on its own, gives the same message.
        for (const char *box : {"编号", "名称", "条形码", "数量", "物品级别", "价格"})
            QTest::addRow("empty %s", box) << QString::fromUtf8(box) << false << "" << required;
        QTest::newRow("all filled") << "" << false << "" << "";
        // When several copies are asked for, a copy count of blanks or zero is refused.
        QTest::newRow("copies missing") << "" << true << " " << "请输入要录入的数量!";
        QTest::newRow("copies zero") << "" << true << "0" << "请输入要录入的数量!";
        // The copy count is checked first, so an empty 价格 goes unreported while the count is
        // missing.
        QTest::newRow("copies before required") << "价格" << true << "" << "请输入要录入的数量!";
        QTest::newRow("copies given") << "" << true << "3" << "";
    }
    void checksBeforeSaving()
    {
        QFETCH(QString, emptied);
        QFETCH(bool, several);
        QFETCH(QString, copies);
        QFETCH(QString, message);
        BookEntry e = minimalEntry(QStringLiteral("A1"));
        // A box of blanks counts as filled.
        e.setValue(QStringLiteral("物品级别"), QStringLiteral("  "));
        if (!emptied.isEmpty())
            e.setValue(emptied, QString());
        // k starts at -1, so the check must set it: to the copy count, or to 0 for a single save.
        int k = -1;
        QCOMPARE(BookRegistration::check(e, several, copies, &k), message);
        if (message.isEmpty())
            QCOMPARE(k, several ? copies.toInt() : 0);
    }

    void storesTheRowAsTheWindowDoes_data() { TestDatabase::addEngines(); }
    void storesTheRowAsTheWindowDoes()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        BookEntry e = minimalEntry(QStringLiteral("A1"));
        // The quotes, semicolon and comment marker in the name must reach the column as plain
        // text.
        const QString title = QStringLiteral("It's \"数据\" 库'; drop table 图书; --");
        // The surrounding blanks are trimmed before storing.
        e.setValue(QStringLiteral("名称"), QStringLiteral("  ") + title + QStringLiteral(" "));
        e.setValue(QStringLiteral("作者"), QStringLiteral("O'Brien \"Jr\""));
        // A blank 物品级别 is stored as 普通.
        e.setValue(QStringLiteral("物品级别"), QStringLiteral("   "));
        // The price is trimmed and parsed, so 25.5 comes back as 255000 units.
        e.setValue(QStringLiteral("价格"), QStringLiteral(" 25.5 "));
        // An empty 页数 is stored as null, not as 0.
        e.setValue(QStringLiteral("页数"), QString());
        // 图片地址 keeps its blanks and is copied unchanged into 绝对地址.
        e.setValue(QStringLiteral("图片地址"), QStringLiteral(" /doc/a.pdf "));
        e.setValue(QStringLiteral("isbn"), QStringLiteral("7506200007"));
        BookRegistration reg(t.db(), QStringLiteral("小王"));
        // insert stores the row under the number given as its second argument.
        const BookInsertResult r = reg.insert(e, QStringLiteral("A1"));
        QVERIFY2(r.stored, qPrintable(r.message));
        auto f = [&](const char *c) { return field(t.db(), kBooks, QStringLiteral("A1"), QString::fromUtf8(c)); };
        QCOMPARE(f("名称").toString(), title);
        QCOMPARE(f("作者").toString(), QStringLiteral("O'Brien \"Jr\""));
        QCOMPARE(f("物品级别").toString(), QStringLiteral("普通"));
        QCOMPARE(Money::fromVariant(f("价格")), Money::fromUnits(255000));
        QVERIFY(f("页数").isNull());
        QVERIFY(f("zch").isNull());
        QVERIFY(f("捐赠人").isNull());
        QCOMPARE(f("图片地址").toString(), QStringLiteral(" /doc/a.pdf "));
        QCOMPARE(f("绝对地址").toString(), QStringLiteral(" /doc/a.pdf "));
        QCOMPARE(f("isbn").toString(), QStringLiteral("7506200007"));
        QCOMPARE(f("py").toString(), QStringLiteral("SJK"));
        QCOMPARE(f("借出次数").toInt(), 0);
        // 登记人 is the name given to BookRegistration.
        QCOMPARE(f("登记人").toString(), QStringLiteral("小王"));
        // The default entry's 条形码 is stored as n.
        QCOMPARE(f("条形码").toString(), QStringLiteral("n"));
        const QDateTime at = SqlValues::toDateTime(f("入库时间"));
        // The entry time falls on the pinned today.
        QCOMPARE(at.date(), QDate(2024, 12, 8));
        // TmpA is the entry time as text, then +, then the book number.
        QCOMPARE(f("TmpA").toString(), at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral("+A"));
        QCOMPARE(count(t.db(), kBooks), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        for (const char *engine : {"sqlite", "postgresql"}) {
            QTest::addRow("%s duplicate", engine) << engine << "" << "" << "A1";
            // Lowercase a1 is refused against the stored A1, so the uniqueness test ignores case.
            QTest::addRow("%s duplicate other case", engine) << engine << "" << "" << "a1";
            // Malformed values in numeric columns are refused with their own message, not the
            // duplicate one.
            QTest::addRow("%s page count 1.2.3", engine) << engine << "页数" << "1.2.3" << "B1";
            QTest::addRow("%s page count 320页", engine) << engine << "页数" << "320页" << "B1";
            QTest::addRow("%s price 1.2.3", engine) << engine << "价格" << "1.2.3" << "B1";
            QTest::addRow("%s copies x", engine) << engine << "数量" << "x" << "B1";
        }
    }
    void refusals()
    {
        QFETCH(QString, engine);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, number);
        OPEN_TEST_DATABASE(t, engine);
        storeBook(t.db(), QStringLiteral("A1"));
        BookEntry e = minimalEntry(number);
        if (!column.isEmpty())
            e.setValue(column, text);
        const BookInsertResult r = BookRegistration(t.db(), QStringLiteral("小王")).insert(e, number);
        QVERIFY(!r.stored);
        if (column.isEmpty())
            QCOMPARE(r.message, QStringLiteral("保存失败, 因为数据库中已经有这个编号了 (%1)").arg(number));
        else
            QVERIFY2(!r.message.isEmpty() && !r.message.startsWith(QStringLiteral("保存失败")), qPrintable(r.message));
        // After any refusal, only the A1 stored first is in the table.
        QCOMPARE(count(t.db(), kBooks), 1);
        // The connection is usable after the refusal.
        QVERIFY(BookRegistration(t.db(), QStringLiteral("小王")).insert(minimalEntry(QStringLiteral("C9")), QStringLiteral("C9")).stored);
    }

    void barcodeStored_data() { TestDatabase::addEngines(); }
    void barcodeStored()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        storeBook(t.db(), QStringLiteral("A1"), {{QStringLiteral("条形码"), QStringLiteral("9787020012345")}});
        BookRegistration reg(t.db(), QStringLiteral("小王"));
        // Blanks around the barcode are trimmed before the lookup.
        QVERIFY(reg.barcodeStored(QStringLiteral(" 9787020012345 ")));
        // A barcode that differs only in its last digit is not found.
        QVERIFY(!reg.barcodeStored(QStringLiteral("9787020012346")));
    }

    void pinyin_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("py");
        // Each character gives one initial.
        QTest::newRow("three characters") << "数据库" << "SJK";
        // One Latin letter shifts every pair after it; the odd last byte is dropped.
        // 1 图 书 is 31 CD BC CA E9: (31,CD) blank, (BC,CA) J, the odd E9 dropped.
        QTest::newRow("digit first") << "1图书" << "J";
        // A leading blank shifts the pairs too; trailing blanks are trimmed.
        QTest::newRow("leading blank") << " 图书" << "J";
        // Without a leading blank the pairs line up, and both initials appear.
        QTest::newRow("trailing blanks") << "图书  " << "TS";
    }
    void pinyin()
    {
        QFETCH(QString, title);
        QFETCH(QString, py);
        QCOMPARE(BookRegistration::pinyin(title), py);
    }

};

QTEST_GUILESS_MAIN(TestBookRegistration)
#include "tst_book_registration.moc"
