// SPDX-License-Identifier: MIT
// The registration statistics and the entries per operator, offscreen: the date range
// bounds for books and periodicals, the warning, the statement shown, grid, print, export.
#include "CatalogueFixtures.h"
#include "GridValues.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "WindowHelpers.h"
#include "catalogue/OperatorEntryCountWindowUi.h"
#include "catalogue/RegistrationListWindowUi.h"
#include "foundation/DayClock.h"
#include "foundation/ExcelExportUi.h"
#include "foundation/GridWidget.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace CatalogueFixtures;
using namespace WindowHelpers;

namespace {
// Builds a moment in 2024; hour and minute default to midnight, which the range tests depend on
// for the entries at the very start of a day.
QDateTime at(int month, int day, int h = 0, int m = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(h, m));
}
// Five books and two periodicals placed around the range 1 to 8 December: B1 early on the 1st, B2
// at midnight of the 8th, B3 late on the 8th, B4 one minute before the 1st and B5 at midnight of
// the 9th, so each bound is tried from both sides.
void storeRegistrations(const SharedConnection &db)
{
    const QString tm = QStringLiteral("入库时间");
    const QString who = QStringLiteral("登记人");
    const QString price = QStringLiteral("价格");
    // Prices are given as text, and only B1 has a 数量 above one, so the footer and per-operator
    // totals show whether 数量 multiplies the price.
    storeBook(db, QStringLiteral("B1"), {{tm, at(12, 1, 8)}, {who, QStringLiteral("甲")}, {price, QStringLiteral("12.5")},
                                         {QStringLiteral("数量"), 2}});
    storeBook(db, QStringLiteral("B2"), {{tm, at(12, 8)}, {who, QStringLiteral("甲")}, {price, QStringLiteral("30")},
                                         {QStringLiteral("数量"), 1}});
    storeBook(db, QStringLiteral("B3"), {{tm, at(12, 8, 15, 30)}, {who, QStringLiteral("乙")}, {price, QStringLiteral("1")}});
    storeBook(db, QStringLiteral("B4"), {{tm, at(11, 30, 23, 59)}, {who, QStringLiteral("丙")}, {price, QStringLiteral("5")}});
    storeBook(db, QStringLiteral("B5"), {{tm, at(12, 9)}, {who, QStringLiteral("丁")}, {price, QStringLiteral("7")}});
    TestRows::insert(db, QStringLiteral("期刊"), {{QStringLiteral("编号"), QStringLiteral("Q1")}, {tm, at(12, 8)}});
    TestRows::insert(db, QStringLiteral("期刊"), {{QStringLiteral("编号"), QStringLiteral("Q2")}, {tm, at(12, 1)}});
}
// The shown values of one column, sorted, so the comparison does not depend on the order the grid
// puts its rows in.
QStringList listed(GridWidget *g, const QString &field = QStringLiteral("编号"))
{
    QStringList out = gridColumn(g, field, GridRead::Shown);
    out.sort();
    return out;
}
} // namespace

// Drives both registration windows against a real database for each engine, with today fixed so
// the default ranges are known.
class TestRegistrationWindows : public QObject
{
    Q_OBJECT
private slots:
    // Today is 8 December: the ranges open at 1 to 8 December.
    void init() { DayClock::setToday(QDate(2024, 12, 8)); }
    // Sets a null date after each test, so the fixed 8 December does not carry into later tests.
    void cleanup() { DayClock::setToday(QDate()); }

    // One books row and one periodicals row per engine; the expected numbers are those stored in
    // the range.
    void registrationList_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("periodicals");
        QTest::addColumn<QStringList>("expected");
        for (const char *e : {"sqlite", "postgresql"}) {
            // The whole of 8 December counts, 15:30 included; the 9th's midnight does not.
            QTest::addRow("%s books", e) << e << false << QStringList{"B1", "B2", "B3"};
            // Q1 at midnight of the 8th and Q2 at midnight of the 1st both fall inside, so both
            // bounds include their whole day for periodicals too.
            QTest::addRow("%s periodicals", e) << e << true << QStringList{"Q1", "Q2"};
        }
    }
    void registrationList()
    {
        QFETCH(QString, engine);
        QFETCH(bool, periodicals);
        QFETCH(QStringList, expected);
        OPEN_TEST_DATABASE(t, engine);
        storeRegistrations(t.db());
        MessageRecorder messages;
        LoginSession s = session(t.db());
        RegistrationListWindow w(t.db(), s);
        QCOMPARE(w.windowTitle(), QStringLiteral("资料入库登记信息统计"));
        // The default range runs from the first of the month to today.
        QCOMPARE(child<QDateEdit>(&w, QStringLiteral("DateTimePicker1"))->date(), QDate(2024, 12, 1));
        QCOMPARE(child<QDateEdit>(&w, QStringLiteral("DateTimePicker2"))->date(), QDate(2024, 12, 8));
        // Books are chosen when the window opens; the periodicals row switches the radio before
        // querying.
        QVERIFY(child<QRadioButton>(&w, QStringLiteral("RadioButton1"))->isChecked());
        if (periodicals)
            child<QRadioButton>(&w, QStringLiteral("RadioButton2"))->setChecked(true);
        // The group box title follows the chosen radio button.
        QCOMPARE(child<QGroupBox>(&w, QStringLiteral("GroupBox1"))->title(),
                 periodicals ? QStringLiteral("期刊") : QStringLiteral("图书"));
        // The bounds are set again to the same days, so the query is shown to use the pickers and
        // not only the defaults.
        child<QDateEdit>(&w, QStringLiteral("DateTimePicker1"))->setDate(QDate(2024, 12, 1));
        child<QDateEdit>(&w, QStringLiteral("DateTimePicker2"))->setDate(QDate(2024, 12, 8));
        child<QPushButton>(&w, QStringLiteral("Button1"))->click();
        QCOMPARE(listed(w.grid()), expected);
        QVERIFY(messages.texts.isEmpty());
        // The price footer sums one price per row: 12.5 + 30 + 1 = 43.50 for B1, B2 and B3, with
        // B1's 数量 of 2 not counted twice.
        if (!periodicals)
            QCOMPARE(w.grid()->footerText(QStringLiteral("价格")), QStringLiteral("43.50"));
    }

    // With the first bound after the second, the window warns once and runs no query, yet leaves
    // the grid open with no rows.
    void reversedRangeWarns()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        storeRegistrations(t.db());
        MessageRecorder messages;
        LoginSession s = session(t.db());
        RegistrationListWindow w(t.db(), s);
        child<QDateEdit>(&w, QStringLiteral("DateTimePicker1"))->setDate(QDate(2024, 12, 8));
        child<QDateEdit>(&w, QStringLiteral("DateTimePicker2"))->setDate(QDate(2024, 12, 1));
        child<QPushButton>(&w, QStringLiteral("Button1"))->click();
        QCOMPARE(messages.texts, QStringList{QStringLiteral("时间前后逻辑错误!")});
        QVERIFY(w.grid()->isOpen());
        QCOMPARE(w.grid()->rowCount(), 0);
    }

    // ToolButton4 opens the per-operator window modally; the handler reads its title and closes
    // it, so the click returns.
    void opensEntriesPerOperator()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        LoginSession s = session(t.db());
        RegistrationListWindow w(t.db(), s);
        QString title;
        whenModal([&](QWidget *modal) {
            title = modal->windowTitle();
            modal->close();
        });
        child<QToolButton>(&w, QStringLiteral("ToolButton4"))->click();
        QCOMPARE(title, QStringLiteral("管理员录入量统计"));
    }

    void entriesPerOperator_data() { TestDatabase::addEngines(); }
    // The window shows its SQL statement as a message; the totals must match it on both engines.
    void entriesPerOperator()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        storeRegistrations(t.db());
        MessageRecorder messages;
        LoginSession s = session(t.db());
        OperatorEntryCountWindow w(t.db(), s);
        QCOMPARE(child<QDateEdit>(&w, QStringLiteral("DateTimePicker1"))->date(), QDate(2024, 12, 1));
        QCOMPARE(child<QDateEdit>(&w, QStringLiteral("DateTimePicker2"))->date(), QDate(2024, 12, 8));
        QVERIFY(!w.grid()->isOpen()); // nothing is queried on opening
        child<QDateEdit>(&w, QStringLiteral("DateTimePicker1"))->setDate(QDate(2024, 12, 1));
        child<QDateEdit>(&w, QStringLiteral("DateTimePicker2"))->setDate(QDate(2024, 12, 8));
        child<QPushButton>(&w, QStringLiteral("Button1"))->click();
        // The dialect's date quote replaces each D placeholder; the statement has no other capital
        // D. The upper bound is 9 December with a strict less-than, which takes in all of the 8th.
        const QString d = t.db().dialect().dateQuote();
        QCOMPARE(messages.texts, QStringList{QStringLiteral("SELECT 登记人, count(编号) AS 记录数, sum(价格) AS 总价格 FROM 图书 "
                                                            "where 入库时间>=D2024-12-01D and 入库时间<D2024-12-09D "
                                                            "GROUP BY 登记人").replace(QLatin1Char('D'), d)});
        // Each operator maps to "count/total": 甲 has B1 and B2, so 2 rows and 12.5 + 30 = 42.50,
        // again ignoring 数量.
        QMap<QString, QString> rows;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            rows.insert(w.grid()->text(r, QStringLiteral("登记人")),
                        w.grid()->text(r, QStringLiteral("记录数")) + QLatin1Char('/') + w.grid()->text(r, QStringLiteral("总价格")));
        // 乙 registered at 15:30 of the 8th appears; 丙 before the 1st and 丁 at the 9th's
        // midnight do not.
        QCOMPARE(rows, (QMap<QString, QString>{{"甲", "2/42.50"}, {"乙", "1/1.00"}}));
    }

    // Prints and exports from both windows over 1 November to 9 December, a range that takes in
    // all five books, B4 and B5 included.
    void printsAndExports()
    {
        REQUIRE_TOOL(!pdfToolsMissing(), "pdftotext or pdftoppm is not installed");
        TestDatabase t(QStringLiteral("sqlite"));
        storeRegistrations(t.db());
        MessageRecorder messages;
        PrintCatcher prints;
        QStringList opened;
        // The opener records each exported file. Returning false means no program opened it, so
        // the window reports where the file is instead.
        ExcelExportUi::setOpener([&](const QString &file) {
            opened << file;
            return false; // no program: the window says where the file is
        });
        LoginSession s = session(t.db());
        OperatorEntryCountWindow perOperator(t.db(), s);
        child<QDateEdit>(&perOperator, QStringLiteral("DateTimePicker1"))->setDate(QDate(2024, 11, 1));
        child<QDateEdit>(&perOperator, QStringLiteral("DateTimePicker2"))->setDate(QDate(2024, 12, 9));
        child<QPushButton>(&perOperator, QStringLiteral("Button1"))->click();
        // Between them the two buttons give one print and one export; the counts of printed and
        // opened files below show this.
        child<QPushButton>(&perOperator, QStringLiteral("Button2"))->click();
        child<QPushButton>(&perOperator, QStringLiteral("Button3"))->click();
        RegistrationListWindow list(t.db(), s);
        child<QDateEdit>(&list, QStringLiteral("DateTimePicker1"))->setDate(QDate(2024, 11, 1));
        child<QDateEdit>(&list, QStringLiteral("DateTimePicker2"))->setDate(QDate(2024, 12, 9));
        child<QPushButton>(&list, QStringLiteral("Button1"))->click();
        child<QToolButton>(&list, QStringLiteral("ToolButton1"))->click();
        child<QToolButton>(&list, QStringLiteral("ToolButton2"))->click();
        // Puts back the default opener so later tests do not record into a list that has gone out
        // of scope.
        ExcelExportUi::setOpener({});
        QCOMPARE(prints.files().size(), 2);
        // The first print is the per-operator statistics. In the extracted text an operator's name
        // runs into the count beside it, as in 甲2.
        const QString operators = pdfText(prints.files()[0], prints.pages()[0]);
        QVERIFY2(operators.contains(QStringLiteral("登记人")) && operators.contains(QStringLiteral("记录数"))
                     && operators.contains(QStringLiteral("甲2")) && operators.contains(QStringLiteral("42.5")),
                 qPrintable(operators));
        const QString registered = pdfText(prints.files()[1], prints.pages()[1]);
        // The list print carries the column headings and the books in range, B4 from 30 November
        // among them.
        for (const char *word : {"图书编号", "条形码", "书名", "类别", "存放位置", "数量", "B1", "B3", "B4"})
            QVERIFY2(registered.contains(QString::fromUtf8(word)), word);
        QCOMPARE(opened.size(), 2);
        for (const QString &file : opened) {
            // Each exported file must have content, and is removed so the test leaves nothing
            // behind.
            QVERIFY(QFileInfo(file).size() > 0);
            QFile::remove(file);
        }
        QCOMPARE(messages.texts.size(), 3); // the statement, and twice where the file is
    }
};

QTEST_MAIN(TestRegistrationWindows)
#include "tst_registration_windows.moc"
