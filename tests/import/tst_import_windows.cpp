// SPDX-License-Identifier: MIT
// The import windows offscreen: the four spreadsheet windows (their differences, the
// header row, numbering boxes, password, the run and its reports, the failed-rows
// export) and the MARC window (reading, editing a title, the start number, the import).
#include "ImportFixtures.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "WindowLookup.h"
#include "foundation/DayClock.h"
#include "foundation/LoginSession.h"
#include "foundation/SheetReader.h"
#include "import/ImportFileUi.h"
#include "import/BookImportWindowUi.h"
#include "import/LoanImportWindowUi.h"
#include "import/PeriodicalImportWindowUi.h"
#include "import/ReaderImportWindowUi.h"
#include "import/MarcImportWindowUi.h"
#include "import/SheetLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace ImportFixtures;

namespace {
// Any kind other than "books", "readers" or "periodicals" opens the loan window, so the "loans"
// data rows and any misspelled kind both land on LoanImportWindow.
std::unique_ptr<QDialog> openWindow(const QString &kind, SharedConnection &db, const LoginSession &s)
{
    if (kind == QLatin1String("books"))
        return std::make_unique<BookImportWindow>(db, s);
    if (kind == QLatin1String("readers"))
        return std::make_unique<ReaderImportWindow>(db, s);
    if (kind == QLatin1String("periodicals"))
        return std::make_unique<PeriodicalImportWindow>(db, s);
    return std::make_unique<LoanImportWindow>(db, s);
}

// Empty lines are dropped, so a trailing newline or a blank separator line in Memo1 never appears
// as an extra entry in the comparisons.
QStringList memoLines(QWidget &window)
{
    return child<QPlainTextEdit>(window, "Memo1")->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
} // namespace

// All slots share one session, one file chooser and two temporary directories; before any click on
// a window's open-file button, a test sets m_chosen to the path the chooser should answer with.
class TestImportWindows : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Becomes HOME in initTestCase; the export checks find workbooks by scanning this directory
    // recursively, so each test removes the workbook it found.
    QTemporaryDir m_home;
    // Only OperatorName is set; the MARC import writes it into 登记人, which marcWindow checks.
    LoginSession m_session;
    // Returned by the installed chooser whatever caption it is asked with; an empty value stands
    // for a cancelled dialog.
    QString m_chosen;

    // The file goes into m_dir as name.csv; the returned path is what tests assign to m_chosen.
    QString csv(const QString &name, const QList<QStringList> &rows)
    {
        return writeCsv(m_dir.filePath(name + QStringLiteral(".csv")), rows);
    }
    // QVERIFY returns only from this helper, so a missing or disabled button records a failure but
    // the calling test keeps running its later checks.
    void click(QWidget &window, const char *button)
    {
        QPushButton *b = child<QPushButton>(window, button);
        QVERIFY(b && b->isEnabled());
        b->click();
    }

private slots:
    // HOME and the chooser are set up before any window exists; the lambda captures this, so later
    // changes to m_chosen take effect without installing the chooser again.
    void initTestCase()
    {
        qputenv("HOME", m_home.path().toLocal8Bit()); // exports go below it
        // A fixed day keeps date-derived values predictable across runs.
        DayClock::setToday(QDate(2024, 12, 8));
        m_session.OperatorName = QStringLiteral("小王");
        ImportFile::setChooser([this](const QString &) { return m_chosen; });
    }
    // An empty function removes the chooser, so nothing can call a lambda that still points at
    // this object after the tests end.
    void cleanupTestCase() { ImportFile::setChooser({}); }

    // What tells the four windows apart.
    void windowsDiffer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("numbering"); // caption of m_clockNumberingCheck, empty: no boxes
        QTest::addColumn<bool>("statement");
        QTest::addColumn<bool>("failedList");
        QTest::addColumn<bool>("elapsed");
        // Expected count of ListBox2 entries; the last entry is also compared with the layout's
        // last caption, except for periodicals, where it is "n".
        QTest::addColumn<int>("fields");
        QTest::newRow("books") << "books" << "Excel导入" << "系统随机自动编号" << true << true << true << 31;
        QTest::newRow("readers") << "readers" << "读者资料Excel导入" << "自动增加编号" << false << false << false << 19;
        QTest::newRow("periodicals") << "periodicals" << "期刊资料Excel导入" << "系统自动编号" << true << true << true << 31;
        // An empty numbering caption means CheckBox1 must be hidden and have no text.
        QTest::newRow("loans") << "loans" << "Excel导入" << "" << true << false << true << 24;
    }
    // Each data row opens a fresh window on a fresh SQLite database, checks the widgets that tell
    // the kinds apart, then imports one row.
    void windowsDiffer()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, numbering);
        QFETCH(bool, statement);
        QFETCH(bool, failedList);
        QFETCH(bool, elapsed);
        QFETCH(int, fields);
        TestDatabase t(QStringLiteral("sqlite"));
        // Collects the texts of the message boxes shown; password prompts take their answers from
        // the passwords queue, which the tests fill before clicking.
        MessageRecorder messages;
        const std::unique_ptr<QDialog> w = openWindow(kind, t.db(), m_session);
        // Showing the window is required: isVisible() is false for every child of a hidden window,
        // so the visibility checks would fail otherwise.
        w->show();
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(child<QListWidget>(*w, "ListBox2")->count(), fields);
        QCOMPARE(child<QListWidget>(*w, "ListBox2")->item(fields - 1)->text(),
                 kind == QLatin1String("periodicals") ? QStringLiteral("n")
                                                      : SheetLayouts::byName(kind)->captions().constLast());
        QCOMPARE(child<QCheckBox>(*w, "CheckBox1")->isVisible(), !numbering.isEmpty());
        QCOMPARE(child<QCheckBox>(*w, "CheckBox1")->text(), numbering);
        QCOMPARE(child<QLineEdit>(*w, "Edit1")->isVisible(), statement);
        QCOMPARE(child<QTreeWidget>(*w, "ListView1")->isVisible(), failedList);
        QCOMPARE(child<QPushButton>(*w, "Button7")->isVisible(), failedList);
        QCOMPARE(child<QLabel>(*w, "Label12")->isVisible(), elapsed);
        // Before a file is read, the start button is off; Edit2 stays off until CheckBox2 is
        // checked, as booksRun shows.
        QVERIFY(!child<QPushButton>(*w, "Button6")->isEnabled());
        QVERIFY(!child<QLineEdit>(*w, "Edit2")->isEnabled());
        QCOMPARE(child<QLabel>(*w, "Label14")->text().size(), 10); // yyMMddhhmm

        // One row through the window: the row lands in the layout's table.
        const SheetLayout &l = *SheetLayouts::byName(kind);
        // A row as wide as the layout, with columns 1, 2, 5 and 6 filled and the rest empty.
        QStringList data = row(int(l.columns.size()), {{1, "K1"}, {2, "甲"}, {5, "B1"}, {6, "一"}});
        // The kind goes into the file name, so each data row writes its own CSV.
        m_chosen = csv(QStringLiteral("one-") + kind, {l.captions(), data});
        click(*w, "Button3");
        // The header line is not counted: one data line shows as 1 row, and the column count
        // equals the layout's column count.
        QCOMPARE(child<QLabel>(*w, "Label1")->text(), QStringLiteral("1条数据(行数)"));
        QCOMPARE(child<QLabel>(*w, "Label2")->text(), QStringLiteral("%1个项目(列数)").arg(l.columns.size()));
        QCOMPARE(child<QListWidget>(*w, "ListBox1")->item(0)->text(), l.captions().first());
        // The password is queued before the click because the prompt opens during the click.
        messages.passwords << QStringLiteral("jukx");
        click(*w, "Button6");
        // The password prompt comes first, then the completion message.
        QCOMPARE(messages.texts, (QStringList{"请输入正确的密码", "完成!"}));
        QCOMPARE(memoLines(*w), (QStringList{"成功导入了1行", "导入失败了0行"}));
        // The row must reach the table named by the layout for this kind.
        QCOMPARE(t.db().scalar(QStringLiteral("select count(*) from ") + l.table).toInt(), 1);
        // After a run the start button turns off again; running once more needs a new read.
        QVERIFY(!child<QPushButton>(*w, "Button6")->isEnabled());
        if (elapsed)
            QVERIFY(child<QLabel>(*w, "Label12")->text().startsWith(QStringLiteral("时间:")));
    }

    // The book window end to end: start number, a repeated number, the reports.
    void booksRun_data() { TestDatabase::addEngines(); }
    // The stored 1001 makes the second sheet row collide with an existing 编号, so the run shows a
    // failed row, the failed list, the refused statement and the workbook export.
    void booksRun()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        t.db().exec(QStringLiteral("insert into 图书(编号,名称) values(?,?)"), {QStringLiteral("1001"), QStringLiteral("旧")});
        MessageRecorder messages;
        BookImportWindow w(t.db(), m_session);
        w.show();
        // Three rows with the first three columns filled; the second carries both quote characters
        // in its third column, and the third has an empty second column.
        m_chosen = csv(QStringLiteral("books"), {SheetLayouts::books().captions(), {"x", "111", "一"},
                                                 {"y", "222", "二'\""}, {"z", "", "三"}});
        click(w, "Button3");
        QCOMPARE(child<QLabel>(w, "Label1")->text(), QStringLiteral("3条数据(行数)"));
        auto *startEdit = child<QLineEdit>(w, "Edit2");
        child<QCheckBox>(w, "CheckBox2")->setChecked(true);
        QVERIFY(startEdit->isEnabled());
        QTest::keyClicks(startEdit, QStringLiteral("10a0-0"));
        QCOMPARE(startEdit->text(), QStringLiteral("1000")); // digits only
        // Button8 applies the start number; Label14 then shows 1000 in place of its ten-character
        // stamp.
        click(w, "Button8");
        QCOMPARE(child<QLabel>(w, "Label14")->text(), QStringLiteral("1000"));
        messages.passwords << QStringLiteral("jukx");
        click(w, "Button6");
        // Row one takes 1000 and row three takes 1002: the refused second row still used up 1001,
        // which the existing book already holds.
        QCOMPARE(column(t.db(), "图书", "编号"), (QStringList{"1000", "1001", "1002"}));
        QCOMPARE(column(t.db(), "图书", "名称"), (QStringList{"一", "旧", "三"}));
        // The failure line comes before the totals: the sheet row number (the header is row 1),
        // then the second and third columns of that row.
        QCOMPARE(memoLines(w), (QStringList{"3 222 二'\"", "成功导入了2行", "导入失败了1行"}));
        // Edit1 shows the refused statement, which carries the colliding number 1001.
        const QString shown = child<QLineEdit>(w, "Edit1")->text();
        QVERIFY2(shown.startsWith(QStringLiteral("insert into 图书(")) && shown.contains(QStringLiteral("1001")),
                 qPrintable(shown));
        // Column 0 of the failed list holds the sheet row number; column i from 1 on holds sheet
        // column i, so column 1 is "y" and column 3 is the name.
        auto *failed = child<QTreeWidget>(w, "ListView1");
        QCOMPARE(failed->topLevelItemCount(), 1);
        QCOMPARE(failed->topLevelItem(0)->text(0), QStringLiteral("3"));
        QCOMPARE(failed->topLevelItem(0)->text(1), QStringLiteral("y"));
        QCOMPARE(failed->topLevelItem(0)->text(3), QStringLiteral("二'\""));

        // " 生成Excel" writes the failed rows to a workbook.
        click(w, "Button7");
        QString exported;
        for (QDirIterator it(m_home.path(), {QStringLiteral("*.xlsx")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            exported = it.next();
        QVERIFY2(!exported.isEmpty(), "no workbook written");
        const std::unique_ptr<SheetReader> sheet = SheetReader::open(exported);
        QVERIFY(sheet);
        // Two rows: a header and the one failed row. Cells are numbered from 1, so list column 0
        // becomes sheet column 1 and list column 3 becomes sheet column 4.
        QCOMPARE(sheet->rowCount(), 2);
        QCOMPARE(sheet->cellText(2, 1), QStringLiteral("3"));
        QCOMPARE(sheet->cellText(2, 4), QStringLiteral("二'\""));
        // Removed, so marcWindow's scan cannot find this file.
        QFile::remove(exported);

        click(w, "Button5"); // 清空list
        QVERIFY(child<QPlainTextEdit>(w, "Memo1")->toPlainText().isEmpty());
        QCOMPARE(child<QListWidget>(w, "ListBox1")->count(), 0);
    }

    // Every sheet row is accounted for: blank rows left out are counted, and the gap that
    // ends a reader import is named.
    void rowsAccountedFor_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("memo");
        const QStringList skipped{"成功导入了3行", "导入失败了0行", "跳过空行2行"};
        QTest::newRow("books") << "books" << skipped;
        QTest::newRow("periodicals") << "periodicals" << skipped;
        QTest::newRow("loans") << "loans" << skipped;
        QTest::newRow("readers stop at the gap")
            << "readers" << QStringList{"成功导入了1行", "导入失败了0行", "第3行的读者编号或读者姓名为空,导入到此为止"};
    }
    // Five data rows: K1, an empty row, K3, a row whose only content is a single blank in the last
    // column, and K5. Books, periodicals and loans count both of the last two kinds as blank and
    // skip them; the reader import stops at sheet row 3, the first empty one.
    void rowsAccountedFor()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, memo);
        TestDatabase t(QStringLiteral("sqlite"));
        MessageRecorder messages;
        const std::unique_ptr<QDialog> w = openWindow(kind, t.db(), m_session);
        w->show();
        const SheetLayout &l = *SheetLayouts::byName(kind);
        const int n = int(l.columns.size());
        // Columns 1 and 5 both carry the key, so each filled row has its own identifying values.
        const auto filled = [n](const QString &key) { return row(n, {{1, key}, {2, "甲"}, {5, key}, {6, "一"}}); };
        m_chosen = csv(QStringLiteral("gaps-") + kind,
                       {l.captions(), filled("K1"), row(n, {}), filled("K3"), row(n, {{n, " "}}), filled("K5")});
        click(*w, "Button3");
        messages.passwords << QStringLiteral("jukx");
        click(*w, "Button6");
        QCOMPARE(memoLines(*w), memo);
    }

    // Covers a cancelled file dialog, a wrong password, a cancelled password prompt and an
    // unreadable file, all with the same reader window.
    void passwordAndFileRefusals()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        MessageRecorder messages;
        ReaderImportWindow w(t.db(), m_session);
        w.show();
        // Cancelling the dialog reads nothing and leaves 开始导入 as it was.
        m_chosen.clear();
        click(w, "Button3");
        QCOMPARE(child<QListWidget>(w, "ListBox1")->count(), 0);
        QVERIFY(!child<QPushButton>(w, "Button6")->isEnabled());

        // A two-value row is written into a sheet that has more columns.
        m_chosen = csv(QStringLiteral("readers"), {SheetLayouts::readers().captions(), {"R1", "甲"}});
        click(w, "Button3");
        // The check is case-sensitive: the upper-case form of the accepted password is refused.
        messages.passwords << QStringLiteral("JUKX");
        click(w, "Button6");
        QCOMPARE(messages.texts, (QStringList{"请输入正确的密码", "密码错误!"}));
        messages.clear();
        // The queue was emptied by clear(), so this prompt gets no answer.
        click(w, "Button6"); // cancelled prompt
        QCOMPARE(messages.texts, (QStringList{"请输入正确的密码", "密码错误!"}));
        // Neither refusal wrote a row.
        QCOMPARE(t.db().scalar(QStringLiteral("select count(*) from 读者库")).toInt(), 0);
        QVERIFY(child<QPushButton>(w, "Button6")->isEnabled()); // still ready for a right password

        // A damaged file: its message, and nothing to import.
        m_chosen = m_dir.filePath(QStringLiteral("damaged.xls"));
        QFile f(m_chosen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a workbook at all");
        f.close();
        messages.clear();
        click(w, "Button3");
        // Exactly one message, and it names the file.
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().contains(QStringLiteral("damaged.xls")));
        // The failed read turns off the start button that the earlier good read had turned on.
        QVERIFY(!child<QPushButton>(w, "Button6")->isEnabled());
    }

    // The window handles its events during a long import.
    void keepsPaintingDuringImport()
    {
        // The loan window imports 600 rows while a zero-interval timer runs.
        TestDatabase t(QStringLiteral("sqlite"));
        MessageRecorder messages;
        LoanImportWindow w(t.db(), m_session);
        w.show();
        QList<QStringList> rows{SheetLayouts::loans().captions()};
        // Columns 1, 5 and 6 filled; 24 matches the column count used for the loan sheet here.
        for (int i = 0; i < 600; ++i)
            rows << row(24, {{1, QStringLiteral("R%1").arg(i)}, {5, QStringLiteral("B%1").arg(i)}, {6, "书"}});
        m_chosen = csv(QStringLiteral("many"), rows);
        click(w, "Button3");
        int ticks = 0;
        // A 0 ms timer fires only when events are processed, and click() returns only after the
        // import finishes, so ticks > 0 shows the import processed events while it ran.
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(0);
        messages.passwords << QStringLiteral("jukx");
        click(w, "Button6");
        timer.stop();
        QVERIFY(ticks > 0);
        QCOMPARE(t.db().scalar(QStringLiteral("select count(*) from 借出记录")).toInt(), 600);
        // For 600 data rows the progress bar ends at 601.
        QCOMPARE(child<QProgressBar>(w, "ProgressBar1")->value(), 601);
    }

    void marcWindow_data() { TestDatabase::addEngines(); }
    // Goes through the MARC window in order: read, edit a title, a bad and then a good start
    // number, import, export, and a new file choice.
    void marcWindow()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        MessageRecorder messages;
        MarcImportWindow w(t.db(), m_session);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("马克marc数据导入"));
        // Reading stays off until a file has been chosen.
        QVERIFY(!child<QPushButton>(w, "Button2")->isEnabled());
        // mixed.mrc holds two readable records and three damaged ones, as tst_marc_record checks.
        m_chosen = QStringLiteral(FIXTURE_DIR "/mixed.mrc");
        click(w, "Button1");
        auto *startEdit = child<QLineEdit>(w, "Edit1");
        // The preset start number must be 4 to 6 digits: two, then one or two, then one or two.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{2}\\d{1,2}\\d{1,2}$")).match(startEdit->text()).hasMatch(),
                 qPrintable(startEdit->text()));
        click(w, "Button2");
        auto *list = child<QTreeWidget>(w, "ListView1");
        QCOMPARE(list->topLevelItemCount(), 2);
        // Column 12 is the thirteenth and last column, the summary.
        QCOMPARE(list->headerItem()->text(12), QStringLiteral("提要"));
        QCOMPARE(child<QLabel>(w, "Label1")->text(), QStringLiteral("已导入:2"));
        QCOMPARE(memoLines(w).size(), 3); // the damaged records
        QVERIFY(!child<QPushButton>(w, "Button2")->isEnabled());
        // The title of the second record is edited in the list, so the import must take the list's
        // text and not the file's.
        list->topLevelItem(1)->setText(0, QStringLiteral("围城(新版)"));

        // The letter o makes the number invalid: only the error message appears, no password
        // prompt, the text is left selected, and nothing is written.
        startEdit->setText(QStringLiteral("1o0"));
        click(w, "Button3");
        QCOMPARE(messages.texts, QStringList{"请输入合法的数字！"});
        QCOMPARE(startEdit->selectedText(), QStringLiteral("1o0"));
        QCOMPARE(t.db().scalar(QStringLiteral("select count(*) from 图书")).toInt(), 0);

        messages.clear();
        // Blanks around the digits are accepted; start 100 gives the numbers 101 and 102.
        startEdit->setText(QStringLiteral(" 100 "));
        messages.passwords << QStringLiteral("jukx");
        click(w, "Button3");
        QCOMPARE(messages.texts, (QStringList{"请输入正确的密码", "完成!"}));
        QCOMPARE(column(t.db(), "图书", "编号"), (QStringList{"101", "102"}));
        QCOMPARE(column(t.db(), "图书", "名称"), (QStringList{"红楼梦", "围城(新版)"}));
        // The operator name from m_session is stored as 登记人 for every book.
        QCOMPARE(column(t.db(), "图书", "登记人"), (QStringList{"小王", "小王"}));
        // The three unreadable records are counted as failed, as bookctl counts them.
        QCOMPARE(memoLines(w).mid(3), (QStringList{"成功导入了2行", "导入失败了3行"}));
        QCOMPARE(child<QLineEdit>(w, "Edit2")->text(), QString()); // no statement was refused
        QVERIFY(child<QLabel>(w, "Label12")->text().startsWith(QStringLiteral("时间:")));
        // After the import, both import and reading are off.
        QVERIFY(!child<QPushButton>(w, "Button3")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "Button2")->isEnabled()); // reading again needs a new choice

        // LvToExcel: the list as a workbook.
        messages.clear();
        // The header row comes first, so the second list item, with its edited title, is in sheet
        // row 3.
        click(w, "Button6");
        QString exported;
        for (QDirIterator it(m_home.path(), {QStringLiteral("*.xlsx")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            exported = it.next();
        QVERIFY2(!exported.isEmpty(), "no workbook written");
        const std::unique_ptr<SheetReader> sheet = SheetReader::open(exported);
        QVERIFY(sheet);
        QCOMPARE(sheet->cellText(1, 1), QStringLiteral("名称"));
        QCOMPARE(sheet->cellText(3, 1), QStringLiteral("围城(新版)"));
        QFile::remove(exported);

        // Choosing a file again empties the list.
        click(w, "Button1");
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(child<QPushButton>(w, "Button2")->isEnabled());
    }
};

QTEST_MAIN(TestImportWindows)
#include "tst_import_windows.moc"
