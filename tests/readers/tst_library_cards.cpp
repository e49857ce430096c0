// SPDX-License-Identifier: MIT
// Library cards and the printed lists, judged by poppler's text extraction and zbarimg.
#include "ExternalTools.h"
#include "TestDatabase.h"
#include "foundation/Money.h"
#include "readers/IncomeJournal.h"
#include "readers/IncomeReport.h"
#include "readers/LibraryCards.h"
#include "readers/ReaderListReport.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
// True when pdftotext or pdfinfo is not available, as reported by ExternalTools::available.
bool pdfToolsMissing()
{
    return !ExternalTools::available(QStringLiteral("pdftotext")) || !ExternalTools::available(QStringLiteral("pdfinfo"));
}

// Removes every whitespace run so checks do not depend on how extraction spaces or breaks the
// text; "R 0003" becomes "R0003".
QString squeezed(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s+")));
}
} // namespace

// m_dir is shared by every test function of the object; the list PDFs carry the engine in their
// names so the engine rows do not overwrite each other.
class TestLibraryCards : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Fronts carry the library name, "姓名:" with the name, the category and a barcode of
    // the reader number; the backs follow on a page of their own with the back text.
    void cardsFrontAndBack()
    {
        // Besides the text tools, the barcode check needs pdftoppm to rasterise and zbarimg to
        // decode.
        REQUIRE_TOOL(!(pdfToolsMissing() || !ExternalTools::available(QStringLiteral("pdftoppm")) ||
            !ExternalTools::available(QStringLiteral("zbarimg"))),
            "poppler-utils or zbar-tools is not installed");
        // "R 0003" contains a space: the text check compares it squeezed, while the barcode must
        // decode to it exactly.
        const QList<LibraryCards::Card> cards = {{QStringLiteral("20240001"), QStringLiteral("张三"), QStringLiteral("普通")},
                                                 {QStringLiteral("T-17"), QStringLiteral("李四"), QStringLiteral("教师")},
                                                 {QStringLiteral("R 0003"), QStringLiteral("王五"), QStringLiteral("学生")}};
        LibraryCards sheet(QStringLiteral("城东图书馆"), QStringLiteral("本证仅限本人使用"), cards);
        // All three fronts share the first page and the backs take the second, giving two pages.
        QCOMPARE(sheet.pageCount(), 2);
        const QString file = m_dir.filePath(QStringLiteral("cards.pdf"));
        QVERIFY(sheet.renderToPdf(file));
        QCOMPARE(ExternalTools::pdfPageCount(file), 2);

        const QString front = squeezed(ExternalTools::pdfPageText(file, 1));
        // The library name appears once per card on the front page: three times.
        QCOMPARE(front.count(QStringLiteral("城东图书馆")), 3);
        for (const LibraryCards::Card &c : cards) {
            QVERIFY2(front.contains(QStringLiteral("姓名:") + c.name), qPrintable(front));
            QVERIFY(front.contains(c.category));
            QVERIFY(front.contains(squeezed(c.number)));
        }
        const QString back = squeezed(ExternalTools::pdfPageText(file, 2));
        QCOMPARE(back.count(QStringLiteral("本证仅限本人使用")), 3);
        // The back page carries the back text only, without the name label.
        QVERIFY(!back.contains(QStringLiteral("姓名")));

        // Page 1 is rasterised at 300 dpi for zbarimg.
        const QString png = ExternalTools::pdfPageToPng(file, 1, 300);
        QVERIFY(!png.isEmpty());
        // Each decoded symbol comes as type-prefixed text, "CODE-128:" plus the number; both lists
        // are sorted so the order of detection does not matter.
        QStringList found = ExternalTools::decodeBarcodes(png);
        QStringList expected;
        for (const LibraryCards::Card &c : cards)
            expected << QStringLiteral("CODE-128:") + c.number;
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
    }

    // The reader list and the income report carry their heads, their lines and, for the
    // income, the sum of the amounts.
    void listsPrinted_data() { TestDatabase::addEngines(); }
    void listsPrinted()
    {
        QFETCH(QString, engine);
        REQUIRE_TOOL(!(pdfToolsMissing()), "poppler-utils is not installed");
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // One reader row with 17 borrowings and 2 books not returned, whose values must appear in
        // the printed list.
        db.exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名, 性别, 单位部门, 累计借阅次数, 未还数量) values (?,?,?,?,?,?)"),
                {QStringLiteral("R1"), QStringLiteral("张三"), QStringLiteral("男"), QStringLiteral("化学系"), 17, 2});
        ReaderListReport readers;
        QSqlQuery q = db.exec(QStringLiteral("select * from 读者库"));
        readers.addReaders(q);
        const QString list = m_dir.filePath(engine + QStringLiteral("-readers.pdf"));
        QVERIFY(readers.renderToPdf(list));
        const QString listText = squeezed(ExternalTools::pdfPageText(list, 1));
        for (const char *s : {"编号", "姓名", "性别", "单位部门", "借阅次数", "未还数量", "R1", "张三", "化学系", "17"})
            QVERIFY2(listText.contains(QString::fromUtf8(s)), s);

        // Three entries of 12.5, -2 and 0.25 sum to 10.75, the total the income report must show.
        for (const char *a : {"12.5", "-2", "0.25"}) {
            IncomeJournal::Entry e;
            e.item = QStringLiteral("充值");
            e.time = QDateTime(QDate(2024, 12, 8), QTime(10, 0));
            e.readerNumber = QStringLiteral("R1");
            e.amount = Money::fromText(QString::fromLatin1(a));
            e.operatorName = QStringLiteral("王五");
            IncomeJournal::append(db, e);
        }
        IncomeReport income;
        QSqlQuery j = db.exec(IncomeJournal::allStatement());
        income.addEntries(j);
        QCOMPARE(income.sum().toString(), QStringLiteral("10.75"));
        const QString report = m_dir.filePath(engine + QStringLiteral("-income.pdf"));
        QVERIFY(income.renderToPdf(report));
        const QString text = squeezed(ExternalTools::pdfPageText(report, 1));
        // The time prints as "2024-12-08 10:00:00", with the space squeezed out; the total line
        // reads 合计:10.75.
        for (const char *s : {"项目", "时间", "读者编号", "读者姓名", "金额", "管理员", "2024-12-0810:00:00", "王五", "合计:10.75"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
    }
};

QTEST_MAIN(TestLibraryCards)
#include "tst_library_cards.moc"
