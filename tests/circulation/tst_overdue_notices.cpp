// SPDX-License-Identifier: MIT
// What the overdue list prints, read back from the PDF with poppler: the list with its
// lines numbered in the grid's order, and 催还单, one notice per reader.
#include "CirculationFixtures.h"
#include "ExternalTools.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "WindowHelpers.h"
#include "circulation/OverdueCalls.h"
#include "circulation/OverdueListWindowUi.h"
#include "circulation/OverdueNotices.h"
#include "circulation/OverdueReport.h"
#include "foundation/GridWidget.h"
#include "foundation/ReportPreviewDialog.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>

using namespace Fixture;

namespace {

// Removes every run of whitespace, so page text matches however pdftotext spaced or broke it. That
// is why the expected phrases below are written without spaces.
QString squeezed(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s+")));
}

// The words of a page on the line of the first word equal to word, left to right.
QString lineWith(const QList<ExternalTools::PdfWord> &words, const QString &word)
{
    // Only the first word whose text equals word is used. Another word is on its line when its
    // vertical centre is less than half that word's height from the first word's centre. When
    // nothing matches, a marker naming the word is returned, so a failing QCOMPARE shows what was
    // looked for.
    for (const ExternalTools::PdfWord &w : words) {
        if (w.text != word)
            continue;
        QList<ExternalTools::PdfWord> line;
        for (const ExternalTools::PdfWord &o : words)
            if (qAbs(o.box.center().y() - w.box.center().y()) < w.box.height() / 2)
                line << o;
        // Sorting by left edge puts the columns in reading order, whatever order pdftotext listed
        // them in.
        std::sort(line.begin(), line.end(), [](const auto &a, const auto &b) { return a.box.left() < b.box.left(); });
        QStringList texts;
        for (const ExternalTools::PdfWord &o : line)
            texts << o.text;
        return texts.join(QLatin1Char(' '));
    }
    return QStringLiteral("(no word %1)").arg(word);
}

// Sets the name, address and telephone printed on the notices, turns fines on or off, and sets a
// daily fine of 0.1. The fine totals below are multiples of that 0.1.
void librarySettings(const SharedConnection &db, bool fines)
{
    db.exec(QStringLiteral("update 系统设置 set 图书馆名=?, 地址=?, 电话=?, 启用超期罚金=?, 超期每日罚金=?"),
            {QStringLiteral("城东中学图书馆"), QStringLiteral("城东路8号"), QStringLiteral("0571-12345678"), fines,
             Money::fromText(QStringLiteral("0.1")).toSql()});
}

// REQUIRE_TOOL uses this to decide whether the PDF can be read back. Rendering is checked before
// that, so it still runs on machines without poppler.
bool pdfToolsPresent()
{
    return ExternalTools::available(QStringLiteral("pdftotext")) && ExternalTools::available(QStringLiteral("pdfinfo"));
}

} // namespace

class TestOverdueNotices : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the day that every today±n loan and printed date is counted from, 2024-03-15 in the
    // expected text. cleanup clears it with a null QDate after each test.
    void init() { DayClock::setToday(day()); }
    void cleanup() { DayClock::setToday(QDate()); }

    // Sorted by 读者编号, the printed lines follow the grid and are numbered 1, 2, …,
    // whatever the loans' ids; each carries its due day and days overdue.
    void printedList_data() { TestDatabase::addEngines(); }
    void printedList()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // Loans are inserted R2, R1, R2, R1, so their ids do not follow reader order and the
        // numbering 1 to 4 has to come from the grid's sort.
        loan(db, QStringLiteral("R2"), QStringLiteral("B1"), QStringLiteral("应还日期=today-1"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B2"), QStringLiteral("应还日期=today"));
        loan(db, QStringLiteral("R2"), QStringLiteral("B3"), QStringLiteral("应还日期=today-20"));
        // B4 is due today-3, so it prints 2024-03-12 and 3 days. B2 is due today and still
        // appears, with 0 days. Loans without a 借阅日期 print the fixed day.
        loan(db, QStringLiteral("R1"), QStringLiteral("B4"), QStringLiteral("应还日期=today-3;借阅日期=2024-02-12"));
        MessageRecorder messages;
        OverdueListWindow w(db);
        child<GridWidget>(&w, "DBGrid1")->sortBy(QStringLiteral("读者编号"));
        // The report is taken from the window after the sort, so it has to be built after sortBy.
        const std::unique_ptr<OverdueReport> report = w.report();
        QCOMPARE(report->rowCount(), 4);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("due.pdf"));
        // Rendering is checked before REQUIRE_TOOL, so a rendering failure shows up even without
        // pdftotext.
        QVERIFY(report->renderToPdf(pdf));
        REQUIRE_TOOL(pdfToolsPresent(), "pdftotext (poppler-utils) is not installed");
        const QList<ExternalTools::PdfWord> words = ExternalTools::pdfPageWords(pdf, 1);
        QCOMPARE(lineWith(words, QStringLiteral("顺序号")),
                 QStringLiteral("顺序号 读者编号 读者姓名 编号 名称 类别 借阅日期 应还日期 超期天数 已还"));
        QCOMPARE(lineWith(words, QStringLiteral("B2")), QStringLiteral("1 R1 读者R1 B2 书名B2 图书 2024-03-15 2024-03-15 0 否"));
        QCOMPARE(lineWith(words, QStringLiteral("B4")), QStringLiteral("2 R1 读者R1 B4 书名B4 图书 2024-02-12 2024-03-12 3 否"));
        QCOMPARE(lineWith(words, QStringLiteral("B1")), QStringLiteral("3 R2 读者R2 B1 书名B1 图书 2024-03-15 2024-03-14 1 否"));
        QCOMPARE(lineWith(words, QStringLiteral("B3")), QStringLiteral("4 R2 读者R2 B3 书名B3 图书 2024-03-15 2024-02-24 20 否"));
        QVERIFY(messages.texts.isEmpty());
    }

    // Two readers, one with two overdue items: a page each, in the list's order, with the
    // library, the reader and the class or department, each item overdue by a day or
    // more with its due day, days and fine, the total, and the library's address and
    // telephone. A loan due today is in the list but on no notice.
    void noticesForTwoReaders_data() { TestDatabase::addEngines(); }
    void noticesForTwoReaders()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        librarySettings(db, true);
        reader(db, QStringLiteral("R1"), QStringLiteral("读者姓名=张三;单位部门=初二年级;班级=三班;联系电话=13800000001"));
        reader(db, QStringLiteral("R2"), QStringLiteral("读者姓名=李四;单位部门=教务处"));
        const QString zhang = QStringLiteral("读者姓名=张三;"), li = QStringLiteral("读者姓名=李四;");
        // Insertion order gives B3 of R2 the lowest id, so R2's notice comes first. B5 is due in
        // three days and stays off the list, which leaves the grid with 4 rows. B4 is due today,
        // so it is listed but is on no notice, which leaves 3 items on 2 pages.
        loan(db, QStringLiteral("R2"), QStringLiteral("B3"), li + QStringLiteral("应还日期=today-2"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"), zhang + QStringLiteral("应还日期=today-4;借阅日期=2024-02-01"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B4"), zhang + QStringLiteral("应还日期=today"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B2"), zhang + QStringLiteral("应还日期=today-10"));
        loan(db, QStringLiteral("R2"), QStringLiteral("B5"), li + QStringLiteral("应还日期=today+3"));
        MessageRecorder messages;
        OverdueListWindow w(db);
        QCOMPARE(child<GridWidget>(&w, "DBGrid1")->rowCount(), 4);
        const std::unique_ptr<OverdueNotices> notices = w.notices();
        QCOMPARE(notices->readerCount(), 2);
        QCOMPARE(notices->itemCount(), 3);
        QCOMPARE(notices->pageCount(), 2);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("催还单.pdf"));
        QVERIFY(notices->renderToPdf(pdf));
        REQUIRE_TOOL(pdfToolsPresent(), "pdftotext (poppler-utils) is not installed");
        QCOMPARE(ExternalTools::pdfPageCount(pdf), 2);

        // The first reader of the list (the loan with the lowest id) comes first.
        const QString first = squeezed(ExternalTools::pdfPageText(pdf, 1));
        const QList<ExternalTools::PdfWord> firstWords = ExternalTools::pdfPageWords(pdf, 1);
        // R2 has one item 2 days late at 0.1 a day, giving 0.2. The footer repeats the library
        // name before the address.
        for (const char *part : {"城东中学图书馆催还单", "读者:李四(读者编号R2)", "单位部门:教务处", "共1项",
                                 "截至2024-03-15超期罚金合计:0.2元(每日0.1元)",
                                 "城东中学图书馆地址:城东路8号电话:0571-12345678"})
            QVERIFY2(first.contains(QString::fromUtf8(part)), qPrintable(QString::fromUtf8(part) + QLatin1Char('\n') + first));
        // R2 has no 班级, so the label is left out rather than printed empty.
        QVERIFY(!first.contains(QStringLiteral("班级")));
        QCOMPARE(lineWith(firstWords, QStringLiteral("B3")), QStringLiteral("1 B3 书名B3 2024-03-15 2024-03-13 2 0.2"));
        for (const char *other : {"张三", "B1", "B5"})
            QVERIFY2(!first.contains(QString::fromUtf8(other)), other);

        const QString second = squeezed(ExternalTools::pdfPageText(pdf, 2));
        const QList<ExternalTools::PdfWord> words = ExternalTools::pdfPageWords(pdf, 2);
        // The day of printing above the title at the right.
        QCOMPARE(lineWith(words, QStringLiteral("催还单")), QStringLiteral("城东中学图书馆 催还单"));
        QVERIFY(second.startsWith(QStringLiteral("2024-03-15城东中学图书馆催还单")));
        // R1's total is B1 at 4 days × 0.1 = 0.4 plus B2 at 10 days × 0.1 = 1, giving 1.4. B4, due
        // today, adds nothing.
        for (const char *part : {"读者:张三(读者编号R1)", "单位部门:初二年级班级:三班", "您借阅的下列书刊已超过应还日期",
                                 "共2项", "截至2024-03-15超期罚金合计:1.4元(每日0.1元)", "地址:城东路8号电话:0571-12345678"})
            QVERIFY2(second.contains(QString::fromUtf8(part)), qPrintable(QString::fromUtf8(part) + QLatin1Char('\n') + second));
        QCOMPARE(lineWith(words, QStringLiteral("序号")), QStringLiteral("序号 编号 名称 借阅日期 应还日期 超期天数 罚金(元)"));
        QCOMPARE(lineWith(words, QStringLiteral("B1")), QStringLiteral("1 B1 书名B1 2024-02-01 2024-03-11 4 0.4"));
        // A fine of exactly one yuan prints as 1, with no decimals.
        QCOMPARE(lineWith(words, QStringLiteral("B2")), QStringLiteral("2 B2 书名B2 2024-03-15 2024-03-05 10 1"));
        // The reader's telephone is not printed, and a notice that fits on one page carries no
        // page number.
        for (const char *other : {"李四", "B3", "B4", "13800000001", "第1页"})
            QVERIFY2(!second.contains(QString::fromUtf8(other)), other);
        QVERIFY(messages.texts.isEmpty());
    }

    // A reader with more items than a page holds gets pages of their own, numbered within
    // the notice, the total on the last; the next reader starts a page. With fines off
    // neither a fine column nor a total is printed. The notices of bookctl come this way:
    // every overdue loan, by 读者编号.
    void longNoticeWithoutFines_data() { TestDatabase::addEngines(); }
    void longNoticeWithoutFines()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        librarySettings(db, false);
        // Terms are read after librarySettings, so these notices are made with fines off.
        const OverdueTerms terms = OverdueTerms::read(db);
        QVERIFY(!terms.启用超期罚金);
        // A notice set without loans is used only to learn how many item rows fit on a page, so
        // the test follows whatever the layout allows.
        OverdueNotices probe(terms, day());
        const int perPage = probe.rowsPerPage(probe.pageLayout());
        QVERIFY(perPage > 5);
        // R2's single loan Z1 gets the lowest id. R1 then gets perPage + 1 loans, A001 onward,
        // with loan i overdue by i days, plus A999 due today.
        loan(db, QStringLiteral("R2"), QStringLiteral("Z1"), QStringLiteral("应还日期=today-1"));
        for (int i = 1; i <= perPage + 1; ++i)
            loan(db, QStringLiteral("R1"), QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')),
                 QStringLiteral("应还日期=today-%1").arg(i));
        loan(db, QStringLiteral("R1"), QStringLiteral("A999"), QStringLiteral("应还日期=today"));

        // A999 is dropped because it is not overdue by a day. The order is by 读者编号, so R1's A001
        // comes before R2's Z1 even though Z1 was inserted first.
        const QList<OverdueLoan> loans = OverdueCalls::noticeLoans(db, day(), terms);
        QCOMPARE(loans.size(), perPage + 2);
        QCOMPARE(loans.first().编号, QStringLiteral("A001"));
        QCOMPARE(loans.last().编号, QStringLiteral("Z1"));
        OverdueNotices notices(terms, day());
        notices.setLoans(loans);
        QCOMPARE(notices.readerCount(), 2);
        // R1 needs a full page and then one more for its last row, and R2 starts a page of its
        // own: 3 pages.
        QCOMPARE(notices.pageCount(), 3);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
        QVERIFY(notices.renderToPdf(pdf));
        REQUIRE_TOOL(pdfToolsPresent(), "pdftotext (poppler-utils) is not installed");
        QCOMPARE(ExternalTools::pdfPageCount(pdf), 3);
        const QString one = squeezed(ExternalTools::pdfPageText(pdf, 1));
        const QString two = squeezed(ExternalTools::pdfPageText(pdf, 2));
        const QString three = squeezed(ExternalTools::pdfPageText(pdf, 3));
        // Page 1 is numbered within R1's notice and does not yet show the item count, which goes
        // on the last page.
        QVERIFY(one.contains(QStringLiteral("第1页/共2页")) && !one.contains(QStringLiteral("共%1项").arg(perPage + 1)));
        QVERIFY(one.contains(QStringLiteral("A%1").arg(perPage, 3, 10, QLatin1Char('0'))));
        QVERIFY(two.contains(QStringLiteral("催还单(续)")) && two.contains(QStringLiteral("第2页/共2页")));
        QVERIFY(two.contains(QStringLiteral("读者:读者R1(读者编号R1)")));
        // The row on page 2 continues the numbering at perPage + 1, and its days overdue is that
        // same number. For perPage = 20 the line would be "21 A021 书名A021 2024-03-15 2024-02-23
        // 21", with no fine column after it.
        QCOMPARE(lineWith(ExternalTools::pdfPageWords(pdf, 2), QStringLiteral("A%1").arg(perPage + 1, 3, 10, QLatin1Char('0'))),
                 QStringLiteral("%1 A%2 书名A%2 2024-03-15 %3 %1").arg(perPage + 1)
                     .arg(perPage + 1, 3, 10, QLatin1Char('0'))
                     .arg(day().addDays(-(perPage + 1)).toString(QStringLiteral("yyyy-MM-dd"))));
        QVERIFY(two.contains(QStringLiteral("共%1项").arg(perPage + 1)));
        // R2 fits on one page, so its notice has no page numbering.
        QVERIFY(three.contains(QStringLiteral("读者:读者R2(读者编号R2)")) && !three.contains(QStringLiteral("页/共")));
        for (const QString &page : {one, two, three})
            QVERIFY(!page.contains(QStringLiteral("罚金")) && !page.contains(QStringLiteral("A999")));
    }

    // 打印催还单 opens the preview of the notices; with nothing overdue by a day it says so.
    void noticesCommand_data() { TestDatabase::addEngines(); }
    void noticesCommand()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // This loan is due today, so it is on the list but not overdue by a full day, and the
        // command shows the message instead of a preview.
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"), QStringLiteral("应还日期=today"));
        MessageRecorder messages;
        {
            OverdueListWindow w(db);
            QCOMPARE(child<QToolButton>(&w, "noticesButton")->text(), QStringLiteral("打印催还单"));
            child<QToolButton>(&w, "noticesButton")->click();
            QCOMPARE(messages.texts, QStringList{QStringLiteral("没有超期一天以上的借阅记录!")});
        }
        messages.clear();
        loan(db, QStringLiteral("R1"), QStringLiteral("B2"), QStringLiteral("应还日期=today-1"));
        OverdueListWindow w(db);
        QString title;
        // The handler is registered before the click. It records the preview's title and rejects
        // it, so the modal loop ends and click() returns.
        whenModal<ReportPreviewDialog>([&title](ReportPreviewDialog *preview) {
            title = preview->windowTitle();
            preview->reject();
        });
        child<QToolButton>(&w, "noticesButton")->click();
        QCOMPARE(title, QStringLiteral("催还单"));
        QVERIFY(messages.texts.isEmpty());
    }
};

QTEST_MAIN(TestOverdueNotices)
#include "tst_overdue_notices.moc"
