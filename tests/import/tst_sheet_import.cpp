// SPDX-License-Identifier: MIT
// The spreadsheet import frame on both engines: each layout's conversions and defaults,
// numbering, refused rows failing alone across batch boundaries, the readers' stop at an
// empty key, the loans' skipped rows, quotes stored as typed, the three file formats.
#include "ImportFixtures.h"
#include "ExternalTools.h"
#include "TestDatabase.h"
#include "foundation/DayClock.h"
#include "foundation/SheetReader.h"
#include "import/SheetImport.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace ImportFixtures;

namespace {
using Cells = QList<QPair<int, QString>>;
using Expect = QList<QPair<QString, QString>>; // field, stored text

// Formats whatever day DayClock holds when called as yyyy-MM-dd. Expectations built with it
// therefore follow the day fixed in initTestCase, for example "2024-12-08 00:00:00" for a
// defaulted 入库时间.
QString today()
{
    return DayClock::today().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Lets the two list aliases travel through QTest data columns, which QFETCH in
// conversionsAndDefaults needs.
Q_DECLARE_METATYPE(Cells)
Q_DECLARE_METATYPE(Expect)

class TestSheetImport : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writes the rows to name + ".csv" inside the test's temporary directory and returns the path
    // that writeCsv reports, so every sheet lands in one place.
    QString csv(const QString &name, const QList<QStringList> &rows)
    {
        return writeCsv(m_dir.filePath(name + QStringLiteral(".csv")), rows);
    }

    // A default-constructed NumberingChoice keeps the sheet's own keys, as the "none" numbering
    // rows show. The operator name is fixed so the readers' 登记人 default can be checked as "小王
    // 导入的".
    static SheetImportOptions options(NumberingChoice numbering = {}, int batchSize = BatchWriter::kDefaultBatchSize)
    {
        SheetImportOptions o;
        o.numbering = numbering;
        o.operatorName = QStringLiteral("小王");
        o.batchSize = batchSize;
        return o;
    }

private slots:
    // Runs before the tests and pins the day, so every defaulted date is repeatable.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Every "today" default and the readers' expected dates depend on this fixed day rather
        // than the real calendar.
        DayClock::setToday(QDate(2024, 12, 8));
    }

    // One data row with the given cells; each expected field as stored.
    void conversionsAndDefaults_data()
    {
        // Each row names an engine, a layout by name, the cells of one data row and the fields
        // expected after import.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<Expect>("expected");
        // Cells pair a sheet column position, with 1 the key column, with its text. The cases pin
        // the trimming rules. 名称 and 条形码 are trimmed, but the books' 出版社 keeps " 人民文学 " and the
        // readers' 读者编号 keeps " R2". Unreadable text falls back to the default: "￥25" gives 价格 0,
        // "三" gives 数量 1, and "1.5" gives zch 0. "2008-8-8" is padded to "2008-08-08 00:00:00".
        // Among the loans, "Y" is stored as 否 and only 是 survives.
        const QList<std::tuple<const char *, QString, Cells, Expect>> cases{
            {"books: an empty row but 编号", "books", {{1, "B1"}},
             {{"条形码", "n"}, {"名称", "n"}, {"价格", "0"}, {"数量", "1"}, {"页数", "0"}, {"zch", "0"},
              {"借出次数", "0"}, {"入库时间", today() + " 00:00:00"}, {"状态", "正常"}, {"出版社", ""},
              {"作者", ""}, {"isbn", ""}, {"py", ""}, {"绝对地址", ""}}},
            {"books: conversions", "books",
             {{1, "B2"}, {2, "  123 "}, {3, "  红楼梦 "}, {5, " 人民文学 "}, {7, "25.5"}, {9, "3"}, {15, "320"},
              {20, "7"}, {23, "12"}, {25, "2008-8-8"}, {8, "7-02-002345-6"}, {19, "hlm"}},
             {{"条形码", "123"}, {"名称", "红楼梦"}, {"出版社", " 人民文学 "}, {"价格", "25.5"}, {"数量", "3"},
              {"页数", "320"}, {"zch", "7"}, {"借出次数", "12"}, {"入库时间", "2008-08-08 00:00:00"},
              {"isbn", "7-02-002345-6"}, {"py", "hlm"}}},
            {"books: unreadable numbers and dates", "books",
             {{1, "B3"}, {7, "￥25"}, {9, "三"}, {20, "1.5"}, {23, "x"}, {25, "去年"}},
             {{"价格", "0"}, {"数量", "1"}, {"zch", "0"}, {"借出次数", "0"}, {"入库时间", today() + " 00:00:00"}}},
            {"books: quotes stored as typed in every column", "books",
             {{1, "B'4\""}, {3, "O'Brien \"说\""}, {5, "人民'出版社"}, {6, "\"作者\""}, {12, "简'介\""}},
             {{"编号", "B'4\""}, {"名称", "O'Brien \"说\""}, {"出版社", "人民'出版社"}, {"作者", "\"作者\""},
              {"简介", "简'介\""}}},
            {"books: a date-time cell keeps only its date", "books", {{1, "B5"}, {25, "2024-01-05 15:30:00"}},
             {{"入库时间", "2024-01-05 00:00:00"}}},
            {"readers: defaults", "readers", {{1, "R1"}, {2, " 张三 "}},
             {{"读者姓名", "张三"}, {"类别", "普通"}, {"状态", "正常"}, {"未还数量", "0"}, {"密码", "8316"},
              {"有效期", "2049-12-10"}, {"登记人", "小王 导入的"}, {"登记日期", today() + " 00:00:00"},
              {"卡内金额", "0"}, {"累计借阅次数", "0"}, {"CardId", ""}, {"py", ""}}},
            {"readers: values as given, trimmed but for 读者编号", "readers",
             {{1, " R2"}, {2, "李四"}, {3, " 男 "}, {4, "教师"}, {13, " C99 "}, {14, "4"}, {15, "2020/3/1"},
              {16, "2030-06-30"}, {17, "12.25"}, {18, " 老李 "}, {19, "ls"}},
             {{"读者编号", " R2"}, {"性别", "男"}, {"类别", "教师"}, {"CardId", "C99"}, {"累计借阅次数", "4"},
              {"登记日期", "2020-03-01 00:00:00"}, {"有效期", "2030-06-30"}, {"卡内金额", "12.25"},
              {"登记人", "老李"}, {"py", "ls"}}},
            {"periodicals: defaults", "periodicals", {{1, "Q1"}},
             {{"名称", "n"}, {"条形码", "n"}, {"数量", "1"}, {"借出次数", "0"}, {"价格", "0"}, {"状态", "正常"},
              {"入库时间", today() + " 00:00:00"}, {"登记人", ""}}},
            {"periodicals: values as given", "periodicals",
             {{1, "Q2"}, {2, " 读者 "}, {3, " 9771 "}, {9, "2"}, {11, "dz"}, {16, "2023-2-1"}, {18, "8.5"},
              {20, "3"}, {21, "停用"}, {27, "小刘"}, {28, "ignored"}},
             {{"名称", "读者"}, {"条形码", "9771"}, {"数量", "2"}, {"py", "dz"}, {"入库时间", "2023-02-01 00:00:00"},
              {"价格", "8.5"}, {"借出次数", "3"}, {"状态", "停用"}, {"登记人", "小刘"}}},
            {"loans: defaults", "loans", {{5, "B1"}, {6, "红楼梦"}},
             {{"cardId", "n"}, {"类别", "图书"}, {"物品级别", "普通"}, {"附件", "n"}, {"借阅日期", "1999-01-01"},
              {"归还日期", "2000-01-01"}, {"应还日期", "2000-02-01"}, {"已还", "否"}, {"价格", "0"},
              {"租金", "0"}, {"实际租期", "0"}, {"赔偿金额", "0"}, {"读者编号", ""}}},
            {"loans: values trimmed, 已还 Y is 否", "loans",
             {{1, " R1 "}, {2, " C1 "}, {5, " B2 "}, {6, " 三国 "}, {11, "2024-11-01"}, {13, "2024-12-01"},
              {14, "Y"}, {15, "1.5"}, {18, "30"}, {20, " 小王 "}},
             {{"读者编号", "R1"}, {"cardId", "C1"}, {"编号", "B2"}, {"名称", "三国"}, {"借阅日期", "2024-11-01"},
              {"应还日期", "2024-12-01"}, {"已还", "否"}, {"租金", "1.5"}, {"实际租期", "30"},
              {"借阅经手人", "小王"}}},
            {"loans: 已还 是 stays", "loans", {{5, "B3"}, {6, "水浒"}, {14, " 是 "}}, {{"已还", "是"}}},
        };
        // Every case runs once per engine. A row is named, for example, "sqlite books:
        // conversions", so names stay unique across engines.
        for (const char *engine : {"sqlite", "postgresql"}) {
            // Structured bindings unpack each tuple; name is a UTF-8 C string, so it goes through
            // fromUtf8 below.
            for (const auto &[name, layout, cells, expected] : cases) {
                // Copies the expected pairs into a fresh Expect for the data row.
                Expect e;
                for (const auto &p : expected)
                    e << p;
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(engine), QString::fromUtf8(name))))
                    << engine << layout << cells << e;
            }
        }
    }
    // Imports a single-row sheet and compares every listed field, as stored, against its expected
    // text.
    void conversionsAndDefaults()
    {
        QFETCH(QString, engine);
        QFETCH(QString, layout);
        QFETCH(Cells, cells);
        QFETCH(Expect, expected);
        OPEN_TEST_DATABASE(t, engine);
        // byName is dereferenced directly, so each layout string in the data must be a known
        // layout.
        const SheetLayout &l = *SheetLayouts::byName(layout);
        // One column more than the layout: it must be ignored.
        const int width = int(l.columns.size()) + 1;
        const QString path = csv(QStringLiteral("one-") + layout, {l.captions() << QStringLiteral("多余"),
                                                                   row(width, cells)});
        // Uses default options: no numbering, the default batch size and operator 小王.
        const ImportResult r = SheetImport::runFile(path, l, options(), t.db());
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // On failure, the first failed row's message is shown, which explains why the single row
        // was refused.
        QVERIFY2(r.failed == 0, qPrintable(r.failedRows.value(0).message));
        QCOMPARE(r.inserted, 1);
        // Reads each field back as text. The failure message shows the field, the stored text and
        // the expected text side by side.
        for (const auto &[field, value] : expected)
            QVERIFY2(storedText(t.db(), l.table, field) == value,
                     qPrintable(field + QStringLiteral(": ") + storedText(t.db(), l.table, field) +
                                QStringLiteral(" != ") + value));
    }

    // A sheet of fewer columns than the layout reads the missing ones as empty.
    void fewerColumns()
    {
        // Runs on SQLite only, since the point is how columns are read, not the engine.
        TestDatabase t(QStringLiteral("sqlite"));
        // Gives only two captions, so every later column, including 名称, reads as empty.
        const QString path = csv(QStringLiteral("narrow"), {{"编号", "条形码"}, {"N1", ""}});
        const ImportResult r = SheetImport::runFile(path, SheetLayouts::books(), options(), t.db());
        QCOMPARE(r.inserted, 1);
        // An absent 名称 gets the same "n" default as an empty one.
        QCOMPARE(storedText(t.db(), "图书", "名称"), QStringLiteral("n"));
        QCOMPARE(storedText(t.db(), "图书", "数量"), QStringLiteral("1"));
    }

    // Covers each numbered layout, with every combination of clock stamp and start number.
    void numbering_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("clock");
        QTest::addColumn<bool>("fromStart");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<QStringList>("expected"); // "S" stands for the clock stamp
        for (const char *layout : {"books", "readers", "periodicals"}) {
            // Prefixes the layout, so row names stay unique across the three layouts.
            auto name = [&](const char *what) { return qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(layout), QString::fromUtf8(what))); };
            // Without numbering, the sheet's own keys A, B and C are stored.
            QTest::newRow(name("none")) << layout << false << false << qint64(0) << QStringList{"A", "B", "C"};
            // A start number replaces the sheet keys and counts up by one per imported row.
            QTest::newRow(name("start 1000")) << layout << false << true << qint64(1000)
                                              << QStringList{"1000", "1001", "1002"};
            // A ten-digit start counts on the same way, so a large start is not cut short or
            // reformatted.
            QTest::newRow(name("ten-digit start")) << layout << false << true << qint64(2412081530)
                                                   << QStringList{"2412081530", "2412081531", "2412081532"};
            // "S2" is the clock stamp with the sheet row number appended; data rows are sheet rows
            // 2 to 4 after the header.
            QTest::newRow(name("clock")) << layout << true << false << qint64(0) << QStringList{"S2", "S3", "S4"};
            // With both clock and start, the expected value is the numeric value of the stamp plus
            // row, plus one.
            QTest::newRow(name("clock and start")) << layout << true << true << qint64(5)
                                                   << QStringList{"S2+", "S3+", "S4+"};
        }
    }
    // Builds a three-row sheet, imports it with the chosen numbering, and matches the stored keys
    // after resolving each clock placeholder.
    void numbering()
    {
        QFETCH(QString, layout);
        QFETCH(bool, clock);
        QFETCH(bool, fromStart);
        QFETCH(qint64, start);
        QFETCH(QStringList, expected);
        TestDatabase t(QStringLiteral("sqlite"));
        const SheetLayout &l = *SheetLayouts::byName(layout);
        const int width = int(l.columns.size());
        const QString path = csv(QStringLiteral("numbers"), {l.captions(), row(width, {{1, "A"}, {2, "甲"}}),
                                                             row(width, {{1, "B"}, {2, "乙"}}),
                                                             row(width, {{1, "C"}, {2, "丙"}})});
        // The stamp is taken both before and after the import. A minute that turns over mid-run
        // then still matches one of the two.
        const QString before = RowNumbering::stamp();
        const ImportResult r = SheetImport::runFile(path, l, options({clock, fromStart, start}), t.db());
        const QString after = RowNumbering::stamp();
        QCOMPARE(r.inserted, 3);
        // Reads back the key column, the layout's first field, whatever its name in that table.
        const QStringList stored = column(t.db(), l.table, l.columns.first().field);
        QStringList sorted = expected;
        // Each placeholder is replaced by the candidate that is actually stored. For "S3+" with
        // stamp s, the candidate is number(s + "3") + 1. Non-clock entries are left as they are.
        for (QString &e : sorted) {
            if (!e.startsWith(QLatin1Char('S')))
                continue;
            const bool plusOne = e.endsWith(QLatin1Char('+'));
            const QString rowNumber = e.mid(1).remove(QLatin1Char('+'));
            // The stamp is the minute of each row: either side of a minute boundary.
            for (const QString &s : {before, after}) {
                // toLongLong drops any leading zero of the concatenation, so the candidate is
                // built as a number, as the stored key would be.
                const QString n = QString::number((s + rowNumber).toLongLong() + (plusOne ? 1 : 0));
                if (stored.contains(n))
                    e = n;
            }
        }
        // The expectations are sorted before the comparison, so they must line up with the order
        // in which column returns the stored keys.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(stored, sorted);
    }

    // A row whose number is taken fails alone, whatever batch it falls in.
    void repeatedNumberFailsAlone_data()
    {
        // Batch sizes 1, 2 and 1000 put the clashing rows alone, in the second slot of a batch, or
        // in one batch holding everything.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("batchSize");
        for (const char *engine : {"sqlite", "postgresql"})
            for (const int size : {1, 2, 1000})
                QTest::newRow(qPrintable(QStringLiteral("%1 batch %2").arg(QString::fromLatin1(engine)).arg(size))) << engine << size;
    }
    // With batch size 2, the batches are {B1, B2}, {B3, B3} and {B5}. Each bad row therefore
    // shares a batch with a good one that must still be stored.
    void repeatedNumberFailsAlone()
    {
        QFETCH(QString, engine);
        QFETCH(int, batchSize);
        OPEN_TEST_DATABASE(t, engine);
        // A pre-existing B2 makes the sheet's second data row clash with stored data.
        t.db().exec(QStringLiteral("insert into 图书(编号,名称) values(?,?)"), {QStringLiteral("B2"), QStringLiteral("旧书")});
        // The fourth data row repeats B3 within the sheet itself and leaves its barcode blank.
        const QString path = csv(QStringLiteral("repeat"), {SheetLayouts::books().captions(),
                                                            {"B1", "111", "一"}, {"B2", "222", "二"},
                                                            {"B3", "333", "三"}, {"B3", "", "四"}, {"B5", "555", "五"}});
        const ImportResult r = SheetImport::runFile(path, SheetLayouts::books(), options({}, batchSize), t.db());
        QCOMPARE(r.inserted, 3);
        QCOMPARE(r.failed, 2);
        QCOMPARE(r.failedRows.size(), 2);
        // Row numbers count the sheet's header as row 1, so the first data row is 2 and B2 is row
        // 3.
        QCOMPARE(r.failedRows[0].row, 3);
        // A memo line is the sheet row, the stored barcode and the name. The blank barcode in the
        // next line therefore shows as its default "n".
        QCOMPARE(r.failedRows[0].memoLine, QStringLiteral("3 222 二"));
        QCOMPARE(r.failedRows[1].memoLine, QStringLiteral("5 n 四"));
        QVERIFY(!r.failedRows[0].message.isEmpty());
        // The failed row keeps its cells as read: twenty here, with the first three being the
        // sheet's values.
        QCOMPARE(r.failedRows[0].cells.size(), 20);
        QCOMPARE(r.failedRows[0].cells.mid(0, 3), (QStringList{"B2", "222", "二"}));
        // Failed rows are listed first, followed by the success and failure counts.
        QCOMPARE(r.memoLines(), (QStringList{"3 222 二", "5 n 四", "成功导入了3行", "导入失败了2行"}));
        // The old B2 keeps its name 旧书, and the first B3 (三) wins over the repeat (四).
        QCOMPARE(column(t.db(), "图书", "名称"), (QStringList{"一", "旧书", "三", "五"}));
        // No transaction is left open after refused rows, whatever the batch size.
        QVERIFY(!t.db().inTransaction());
    }

    // A batch whose commit fails is reported row by row; the other batches stay.
    void lostBatchReportedRowByRow()
    {
        // Runs on PostgreSQL only, since it relies on a deferred plpgsql trigger.
        OPEN_TEST_DATABASE(t, QStringLiteral("postgresql"));
        // A deferred check that the server runs only at commit.
        t.db().exec(QStringLiteral("create function refuse_boom() returns trigger language plpgsql as $$ begin "
                                   "if new.名称 = 'boom' then raise exception 'boom at commit'; end if; "
                                   "return new; end $$"));
        // Because the trigger is deferred, the boom insert itself succeeds and only the batch's
        // commit fails.
        t.db().exec(QStringLiteral("create constraint trigger boom after insert on 图书 deferrable initially "
                                   "deferred for each row execute function refuse_boom()"));
        // With batch size 2, the batches are {B1, B2}, {B3, B4} and {B5}, so the failure costs the
        // whole first batch.
        const QString path = csv(QStringLiteral("lost"), {SheetLayouts::books().captions(), {"B1", "1", "一"},
                                                          {"B2", "2", "boom"}, {"B3", "3", "三"}, {"B4", "4", "四"},
                                                          {"B5", "5", "五"}});
        const ImportResult r = SheetImport::runFile(path, SheetLayouts::books(), options({}, 2), t.db());
        QCOMPARE(r.inserted, 3);
        QCOMPARE(r.failed, 2);
        QCOMPARE(r.failedRows.size(), 2);
        // B1 was valid on its own, yet it is reported too, because its batch was lost at commit.
        QCOMPARE(r.failedRows[0].memoLine, QStringLiteral("2 1 一"));
        QCOMPARE(r.failedRows[1].memoLine, QStringLiteral("3 2 boom"));
        // The failure message carries the server's exception text.
        QVERIFY2(r.failedRows[1].message.contains(QStringLiteral("boom at commit")), qPrintable(r.failedRows[1].message));
        QCOMPARE(column(t.db(), "图书", "编号"), (QStringList{"B3", "B4", "B5"}));
    }

    // The failed statement is shown with its values in the dialect's quotes.
    void failedStatementShown_data()
    {
        // Supplies the engine column fetched by the test below.
        TestDatabase::addEngines();
    }
    void failedStatementShown()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // A page count that is no number is refused by both engines.
        const QString path = csv(QStringLiteral("pages"),
                                 {SheetLayouts::books().captions(),
                                  row(31, {{1, "P1"}, {3, "名'称\""}, {7, "9.8"}, {15, "320页"}, {25, "2024-1-2"}})});
        const ImportResult r = SheetImport::runFile(path, SheetLayouts::books(), options(), t.db());
        QCOMPARE(r.inserted, 0);
        QCOMPARE(r.failed, 1);
        // The text and date quotes come from the engine's dialect, so the checks hold on both
        // engines.
        const QString q = t.db().dialect().textQuote();
        const QString d = t.db().dialect().dateQuote();
        const QString shown = r.lastFailedStatement();
        QVERIFY2(shown.startsWith(QStringLiteral("insert into 图书(编号,条形码,名称,出版社,")), qPrintable(shown));
        // The text quote inside the name is doubled; with a single quote as q, 名'称" becomes 名''称".
        const QString name = QStringLiteral("名'称\"").replace(q, q + q);
        // The barcode, which was never given, appears as the quoted default n between the key and
        // the name.
        QVERIFY2(shown.contains(QStringLiteral("values(%1P1%1,%1n%1,%1%2%1,").arg(q, name)), qPrintable(shown));
        // The price appears bare between commas, unquoted.
        QVERIFY2(shown.contains(QStringLiteral(",9.8,")), qPrintable(shown));
        // The refused page text is shown quoted exactly as typed.
        QVERIFY2(shown.contains(q + QStringLiteral("320页") + q), qPrintable(shown));
        // The date is shown padded to 2024-01-02 inside the dialect's date quote.
        QVERIFY2(shown.contains(d + QStringLiteral("2024-01-02") + d), qPrintable(shown));
        // The refused row leaves the table empty, which storedText reports as "<no row>".
        QCOMPARE(storedText(t.db(), "图书", "编号"), QStringLiteral("<no row>"));
    }

    void readersEndAtFirstEmptyKey_data()
    {
        TestDatabase::addEngines();
    }
    void readersEndAtFirstEmptyKey()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // The row with a blank key is sheet row 5. R5 and R6 after it are never imported.
        const QString path = csv(QStringLiteral("gap"), {SheetLayouts::readers().captions(), {"R1", "甲"}, {"R2", "乙"},
                                                         {"R3", "丙"}, {"", ""}, {"R5", "戊"}, {"R6", "己"}});
        const ImportResult r = SheetImport::runFile(path, SheetLayouts::readers(), options(), t.db());
        QCOMPARE(r.inserted, 3);
        QCOMPARE(r.failed, 0);
        // endedAtRow names the sheet row of the gap, counting the header as row 1.
        QCOMPARE(r.endedAtRow, 5);
        QCOMPARE(r.summaryLines(), (QStringList{"成功导入了3行", "导入失败了0行"}));
        QCOMPARE(r.blankRows, 0); // the gap is no skipped row: it ends the import, and is named
        QCOMPARE(r.noteLines(), QStringList{"第5行的读者编号或读者姓名为空,导入到此为止"});
        QCOMPARE(column(t.db(), "读者库", "读者编号"), (QStringList{"R1", "R2", "R3"}));

        // With numbering a name alone is the key; a blank name ends the run there.
        TestDatabase u(engine);
        // With numbering, the key cell is ignored. "甲" gets number 7, and the all-blank name in
        // row 3 ends the run even though its key holds x.
        const QString numbered = csv(QStringLiteral("gap2"), {SheetLayouts::readers().captions(), {"", "甲"},
                                                              {"x", "  "}, {"", "丙"}});
        // The options are no clock, numbering from the start value, and a start of 7.
        const ImportResult n = SheetImport::runFile(numbered, SheetLayouts::readers(), options({false, true, 7}), u.db());
        QCOMPARE(n.inserted, 1);
        QCOMPARE(n.endedAtRow, 3);
        // The stop note comes after the count lines in memoLines.
        QCOMPARE(n.memoLines().constLast(), QStringLiteral("第3行的读者编号或读者姓名为空,导入到此为止"));
        QCOMPARE(column(u.db(), "读者库", "读者编号"), QStringList{"7"});
    }

    void loansSkipRowsWithoutItem_data()
    {
        TestDatabase::addEngines();
    }
    // Checks that loan rows lacking 编号 or 名称 are passed over silently, while a wholly blank row is
    // counted.
    void loansSkipRowsWithoutItem()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        const int w = int(SheetLayouts::loans().columns.size());
        // Sheet rows: 2 is complete; 3 has no 编号; 4 has a blank name; 5 has an impossible date; 6
        // holds only a blank in column 24.
        const QString path = csv(QStringLiteral("loans"),
                                 {SheetLayouts::loans().captions(), row(w, {{1, "R1"}, {5, "B1"}, {6, "一"}}),
                                  row(w, {{1, "R2"}, {6, "无编号"}}), row(w, {{1, "R3"}, {5, "B3"}, {6, "  "}}),
                                  row(w, {{1, "R4"}, {5, "B1"}, {6, "一"}, {11, "2024-13-45"}}), row(w, {{24, " "}})});
        const ImportResult r = SheetImport::runFile(path, SheetLayouts::loans(), options(), t.db());
        QCOMPARE(r.inserted, 2);
        QCOMPARE(r.failed, 0);
        // Rows 3 and 4 lack an item and row 6 is blank. All three are skipped, but only row 6
        // counts as blank.
        QCOMPARE(r.skippedRows, (QList<int>{3, 4, 6}));
        // Rows without an item go unmentioned; a wholly blank one is counted.
        QCOMPARE(r.blankRows, 1);
        QCOMPARE(r.memoLines(), (QStringList{"成功导入了2行", "导入失败了0行", "跳过空行1行"}));
        QCOMPARE(column(t.db(), "借出记录", "读者编号"), (QStringList{"R1", "R4"}));
        // R1 gave no date and R4's 2024-13-45 cannot be read, so both get the 1999-01-01 default.
        QCOMPARE(column(t.db(), "借出记录", "借阅日期"), (QStringList{"1999-01-01", "1999-01-01"}));
        // History only: no book, reader or counter is touched.
        QCOMPARE(t.db().scalar(QStringLiteral("select count(*) from 图书")).toInt(), 0);
    }

    void headerOnlyAndBlankRows()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        // A header with no data rows yields zero counts, and no blank-row line appears.
        const QString header = csv(QStringLiteral("header"), {SheetLayouts::books().captions()});
        const ImportResult h = SheetImport::runFile(header, SheetLayouts::books(), options(), t.db());
        QCOMPARE(h.memoLines(), (QStringList{"成功导入了0行", "导入失败了0行"}));
        // Wholly blank rows (a sheet formatted further down than it is filled) make no books.
        const QString blank = csv(QStringLiteral("blank"), {SheetLayouts::books().captions(), {"", " "}, {"K1", "1"},
                                                            {"", ""}, {"K2", "2"}});
        // Numbering starts at 1. Blank rows 2 and 4 take no number, so K1 and K2 get 1 and 2.
        const ImportResult b = SheetImport::runFile(blank, SheetLayouts::books(), options({false, true, 1}), t.db());
        QCOMPARE(b.inserted, 2);
        QCOMPARE(b.skippedRows, (QList<int>{2, 4}));
        QCOMPARE(b.blankRows, 2);
        QCOMPARE(b.memoLines(), (QStringList{"成功导入了2行", "导入失败了0行", "跳过空行2行"}));
        QCOMPARE(column(t.db(), "图书", "编号"), (QStringList{"1", "2"}));
    }

    void unreadableFileWritesNothing()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        // Writes a file named .xlsx whose content is not a workbook.
        const QString path = m_dir.filePath(QStringLiteral("damaged.xlsx"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04 not a workbook");
        f.close();
        const ImportResult r = SheetImport::runFile(path, SheetLayouts::books(), options(), t.db());
        // The error names the file, and nothing is inserted or counted as failed.
        QVERIFY(r.error.contains(QStringLiteral("damaged.xlsx")));
        QCOMPARE(r.inserted + r.failed, 0);
    }

    // The same sheet saved as .xlsx, .xls and .csv gives the same rows.
    void fileFormats_data()
    {
        QTest::addColumn<QString>("suffix");
        for (const char *s : {"xlsx", "xls", "csv"})
            QTest::newRow(s) << s;
    }
    void fileFormats()
    {
        QFETCH(QString, suffix);
        // The header is the books captions, so the same layout is written in each format.
        QJsonArray header;
        for (const QString &c : SheetLayouts::books().captions())
            header << c;
        // The key is a number, 1001. It must be stored as "1001", and the JSON null leaves the
        // fourth column empty.
        QJsonArray row1{1001, QStringLiteral("978-7"), QStringLiteral("红楼梦"), QJsonValue(), QStringLiteral("人民文学"),
                        QStringLiteral("曹雪芹"), 25.5, QStringLiteral("7-02"), 3};
        // The name carries both quote kinds. The number 12345678901.0 in the isbn column must be
        // stored without a decimal part.
        QJsonArray row2{QStringLiteral("B2"), QJsonValue(), QStringLiteral("三国\"演义'"), QJsonValue(), QJsonValue(),
                        QJsonValue(), QJsonValue(), 12345678901.0, QJsonValue()};
        // Nine cells plus fifteen empties give 24, so the date becomes the 25th cell, the books'
        // 入库时间 position.
        for (int c = 10; c < 25; ++c) {
            row1 << QJsonValue();
            row2 << QJsonValue();
        }
        // Row 1 passes its date as a {"date": …} object, while row 2 types "2008-8-8" as text.
        // Both must arrive as midnight stamps.
        row1 << QJsonObject{{"date", "2024-12-01"}};
        row2 << QStringLiteral("2008-8-8");
        QString error;
        const QString path = writeSheet(m_dir.filePath(QStringLiteral("formats.") + suffix),
                                        QJsonArray{header, row1, row2}, &error);
        REQUIRE_TOOL(!(path.isEmpty()), qPrintable(error));
        TestDatabase t(QStringLiteral("sqlite"));
        const ImportResult r = SheetImport::runFile(path, SheetLayouts::books(), options(), t.db());
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.inserted, 2);
        QCOMPARE(column(t.db(), "图书", "编号"), (QStringList{"1001", "B2"}));
        QCOMPARE(column(t.db(), "图书", "名称"), (QStringList{"红楼梦", "三国\"演义'"}));
        // Row 2's missing barcode gets the "n" default, as in the CSV cases.
        QCOMPARE(column(t.db(), "图书", "条形码"), (QStringList{"978-7", "n"}));
        QCOMPARE(column(t.db(), "图书", "价格"), (QStringList{"25.5", "0"}));
        QCOMPARE(column(t.db(), "图书", "isbn"), (QStringList{"7-02", "12345678901"}));
        QCOMPARE(column(t.db(), "图书", "数量"), (QStringList{"3", "1"}));
        QCOMPARE(column(t.db(), "图书", "入库时间"), (QStringList{"2024-12-01 00:00:00", "2008-08-08 00:00:00"}));
        // Column 分类 is never filled by either row, and it is stored as empty text in both.
        QCOMPARE(column(t.db(), "图书", "分类"), (QStringList{"", ""}));
    }

    void startNumberInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("digits") << "1000" << true;
        QTest::newRow("blanks around") << " 42 " << true;
        // Eighteen nines fit in qint64. Nineteen nines exceed its maximum of 9223372036854775807,
        // so that row is refused.
        QTest::newRow("eighteen digits") << "999999999999999999" << true;
        QTest::newRow("nineteen digits") << "9999999999999999999" << false;
        QTest::newRow("sign") << "-1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void startNumberInput()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        // Seeded with -5, so a successful parse must actually write the value.
        qint64 start = -5;
        QCOMPARE(RowNumbering::parseStart(text, &start), ok);
        // An accepted text must give the same value as trimming it and reading it as a qint64.
        if (ok)
            QCOMPARE(start, text.trimmed().toLongLong());
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSheetImport)
#include "tst_sheet_import.moc"
