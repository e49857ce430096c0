// SPDX-License-Identifier: MIT
// The MARC import on both engines: records read from a CNMARC file become 图书 rows
// numbered from the start number + 1, with the mapping of the list's thirteen values.
#include "ImportFixtures.h"
#include "TestDatabase.h"
#include "foundation/DayClock.h"
#include "import/MarcFile.h"
#include "import/MarcImport.h"

#include <QTest>

using namespace ImportFixtures;

namespace {
// Only readable records become rows, as in the window's list; each gets its position among the
// readable ones (0, 1, 2…), since the size is taken before the append.
QList<MarcImportRow> listRows(const MarcFileResult &file)
{
    QList<MarcImportRow> rows;
    for (const MarcFileRecord &r : file.records)
        if (r.result.ok())
            rows.append({int(rows.size()), r.result.record.values()});
    return rows;
}

// Thirteen empty slots in list order, with the title in slot 0 and the ISBN in slot 2;
// mapsRecordsToBooks shows slot 2 stored as both 条形码 and isbn.
QStringList values(const QString &title, const QString &isbn)
{
    QStringList v;
    for (int i = 0; i < 13; ++i)
        v << QString();
    v[0] = title;
    v[2] = isbn;
    return v;
}
} // namespace

class TestMarcImport : public QObject
{
    Q_OBJECT
private slots:
    // The fixed day makes 入库时间 come out as 2024-12-08 00:00:00.
    void initTestCase() { DayClock::setToday(QDate(2024, 12, 8)); }

    void mapsRecordsToBooks_data() { TestDatabase::addEngines(); }
    // Reads books.iso on each engine, imports it from start 100 and checks every column of the
    // first book along with the edited title of the second.
    void mapsRecordsToBooks()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        const MarcFileResult file = MarcFile::read(QStringLiteral(FIXTURE_DIR "/books.iso"));
        QVERIFY(file.opened);
        QList<MarcImportRow> rows = listRows(file);
        QCOMPARE(rows.size(), 5);
        rows[1].values[0] = QStringLiteral("围城(改过的书名)"); // edited in the list
        // Start 100 gives the five books the numbers 101 to 105; the name becomes 登记人.
        const ImportResult r = MarcImport::run(rows, 100, QStringLiteral("小王"), t.db());
        // On failure the message of the first refused row is shown.
        QVERIFY2(r.failed == 0, qPrintable(r.failedRows.value(0).message));
        QCOMPARE(r.inserted, 5);
        QCOMPARE(r.summaryLines(), (QStringList{"成功导入了5行", "导入失败了0行"}));
        QCOMPARE(column(t.db(), "图书", "编号"), (QStringList{"101", "102", "103", "104", "105"}));
        const QString first = QStringLiteral("where 编号 = '101'");
        // The record's "59.70" is stored as 59.7 and "1606页" as 1606; the ISBN fills both 条形码 and
        // isbn; 数量, 借出次数, zch, 状态, 物品级别 and 入库时间 get fixed values; the other columns listed stay
        // empty.
        const QList<QPair<QString, QString>> expected{
            {"名称", "红楼梦"}, {"作者", "(清)曹雪芹著"}, {"条形码", "7-02-000220-X"}, {"isbn", "7-02-000220-X"},
            {"价格", "59.7"}, {"出版社", "人民文学出版社"}, {"出版时间", "1996.12"}, {"页数", "1606"},
            {"附件", "附光盘1张$f一套"}, {"分类号", "I242.4"}, {"分类", "章回小说"},
            {"简介", "中国古典长篇小说。$b第二段"}, {"数量", "1"}, {"借出次数", "0"}, {"zch", "0"},
            {"状态", "正常"}, {"物品级别", "普通"}, {"登记人", "小王"}, {"入库时间", "2024-12-08 00:00:00"},
            {"二级分类", ""}, {"存放位置", ""}, {"索书号", ""}, {"译者", ""}, {"py", ""}, {"币种", ""},
            {"来源", ""}, {"图片地址", ""}};
        // Each field is checked on its own, so a failure names the field and its stored text.
        for (const auto &[field, value] : expected)
            QVERIFY2(storedText(t.db(), "图书", field, first) == value,
                     qPrintable(field + QStringLiteral(": ") + storedText(t.db(), "图书", field, first)));
        QCOMPARE(storedText(t.db(), "图书", "名称", "where 编号 = '102'"), QStringLiteral("围城(改过的书名)"));
        // No page count and no price: 0 for both.
        QCOMPARE(storedText(t.db(), "图书", "页数", "where 编号 = '102'"), QStringLiteral("0"));
        QCOMPARE(storedText(t.db(), "图书", "价格", "where 编号 = '102'"), QStringLiteral("0"));
        QCOMPARE(storedText(t.db(), "图书", "页数", "where 编号 = '105'"), QStringLiteral("0"));
    }

    // A 编号 that is taken fails that row alone; one ISBN twice is two books.
    void refusedRowFailsAlone_data() { TestDatabase::addEngines(); }
    // Start 10 gives 11, 12 and 13; the stored book with 编号 12 makes the second row fail while the
    // first and third are stored.
    void refusedRowFailsAlone()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        t.db().exec(QStringLiteral("insert into 图书(编号,名称) values(?,?)"), {QStringLiteral("12"), QStringLiteral("旧")});
        const QList<MarcImportRow> rows{{0, values("甲", "7-1")}, {1, values("乙'\"", "7-1")}, {2, values("丙", "7-3")}};
        const ImportResult r = MarcImport::run(rows, 10, QStringLiteral("小王"), t.db(), {}, 2);
        QCOMPARE(r.inserted, 2);
        QCOMPARE(r.failed, 1);
        // The memo line is the row's index, then its ISBN, then its title with the quotes as
        // written.
        QCOMPARE(r.failedRows.first().memoLine, QStringLiteral("1 7-1 乙'\""));
        // The refused statement must begin its values with 编号 12 written in the engine's text
        // quote.
        const QString q = t.db().dialect().textQuote();
        QVERIFY2(r.lastFailedStatement().contains(QStringLiteral("values(%1%2%1,").arg(q, QStringLiteral("12"))),
                 qPrintable(r.lastFailedStatement()));
        QCOMPARE(column(t.db(), "图书", "名称"), (QStringList{"甲", "旧", "丙"}));
        // The stored book has no barcode, which column() shows as "<null>".
        QCOMPARE(column(t.db(), "图书", "条形码"), (QStringList{"7-1", "<null>", "7-3"}));

        // The file's unreadable records (2 to 4 of mixed.mrc) count as failed beside the
        // refused row, which keeps its failure line and its statement.
        ImportResult all = r;
        // The three damaged records of mixed.mrc are added to the earlier result: failures go from
        // 1 to 4 and inserts stay at 2.
        MarcImport::addUnreadable(all, MarcFile::read(QStringLiteral(FIXTURE_DIR "/mixed.mrc")).records);
        QCOMPARE(all.inserted, 2);
        QCOMPARE(all.failed, 4);
        QCOMPARE(all.failedRows.size(), 4);
        // The last failed row is 4, the number of the last damaged record.
        QCOMPARE(all.failedRows.constLast().row, 4);
        QVERIFY(!all.failedRows.constLast().message.isEmpty());
        // The damaged records add no memo line; only the refused row's line comes before the
        // totals.
        QCOMPARE(all.memoLines(), (QStringList{"1 7-1 乙'\"", "成功导入了2行", "导入失败了4行"}));
        // The unreadable records leave the last failed statement as it was.
        QCOMPARE(all.lastFailedStatement(), r.lastFailedStatement());

        // Same ISBN twice, quotes in the title: both stored as read.
        TestDatabase u(engine);
        const ImportResult twice = MarcImport::run({{0, values("乙'\"", "7-1")}, {1, values("乙'\"", "7-1")}}, 0,
                                                   QStringLiteral("小王"), u.db());
        QCOMPARE(twice.inserted, 2);
        QCOMPARE(column(u.db(), "图书", "名称"), (QStringList{"乙'\"", "乙'\""}));
    }

    // Blanks around the number and a minus sign are accepted; a letter, empty text and 10^18 are
    // refused, although 10^18 fits in qint64, so the accepted range is narrower than the type.
    void startNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("value");
        QTest::newRow("digits") << "45128" << true << qint64(45128);
        QTest::newRow("blanks") << " 100 " << true << qint64(100);
        QTest::newRow("negative") << "-3" << true << qint64(-3);
        QTest::newRow("letter") << "12a" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("too large") << "1000000000000000000" << false << qint64(0);
    }
    void startNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, value);
        // The value is compared only when parsing succeeds; on refusal it is not checked.
        qint64 start = 0;
        QCOMPARE(MarcImport::parseStart(text, &start), ok);
        if (ok)
            QCOMPARE(start, value);
    }
};

QTEST_GUILESS_MAIN(TestMarcImport)
#include "tst_marc_import.moc"
