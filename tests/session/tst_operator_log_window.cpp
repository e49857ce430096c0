// SPDX-License-Identifier: MIT
// The operator log window: the list with its row count, deleting the current row or
// every row, the export and the print, on both engines.
#include "MessageRecorder.h"
#include "ExternalTools.h"
#include "FileOpener.h"
#include "TestDatabase.h"
#include "foundation/AdminLog.h"
#include "foundation/GridWidget.h"
#include "foundation/ListReport.h"
#include "foundation/SheetReader.h"
#include "session/OperatorLogWindowUi.h"

#include <QFile>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// Reads the 事件 of every 管理员日志 row in id order. The deleting test uses it to check both how many
// rows remain and which ones survived.
QStringList events(SharedConnection &db)
{
    QStringList list;
    QSqlQuery q = db.exec(QStringLiteral("select 事件 from 管理员日志 order by id"));
    while (q.next())
        list << q.value(0).toString();
    return list;
}

// Fixed times of day for the three rows of writeLog, midnight among them.
void stampTimes(SharedConnection &db)
{
    // Each update finds its row by 事件, which is unique among the three rows writeLog writes. So
    // this must run after writeLog and before the window is built, because an open window does not
    // pick up later changes (the deleting test shows this).
    const QList<std::pair<const char *, QDateTime>> times{
        {"删除", QDateTime(QDate(2024, 12, 8), QTime(14, 3, 9))},
        {"修改", QDateTime(QDate(2024, 12, 8), QTime(0, 0, 0))},
        {"清理", QDateTime(QDate(2024, 12, 9), QTime(23, 59, 59))}};
    for (const auto &[event, at] : times)
        db.exec(QStringLiteral("update 管理员日志 set 日期=? where 事件=?"), {at, QString::fromUtf8(event)});
}

// Writes three rows in the order 删除, 修改, 清理. The 修改 note holds both double and single quotes, so
// the list and print tests can check that they come through unchanged.
void writeLog(SharedConnection &db)
{
    AdminLog(db, QStringLiteral("删除"), QStringLiteral("删除图书 B1"), QStringLiteral("小王"));
    AdminLog(db, QStringLiteral("修改"), QStringLiteral("书名 \"红楼梦\" 改为 '石头记'"), QStringLiteral("小李"));
    AdminLog(db, QStringLiteral("清理"), QStringLiteral("清空借出记录"), QStringLiteral("超级管理员"));
}

// Finds a window's children by object name. The grid is dxDBGrid1. Going by the tests below,
// ToolButton1 deletes the current row, ToolButton2 deletes every row and ToolButton3 exports.
struct LogControls {
    explicit LogControls(QWidget *window) : w(window) {}
    QWidget *w;
    GridWidget *grid() const { return w->findChild<GridWidget *>(QStringLiteral("dxDBGrid1")); }
    void press(int n) const
    {
        // Clicks ToolButton<n> with the left mouse button, as a user would, so the window's own
        // slots and questions run.
        QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("ToolButton%1").arg(n)), Qt::LeftButton);
    }
};
} // namespace

class TestOperatorLogWindow : public QObject
{
    Q_OBJECT
    FileOpener m_opener;

private slots:
    // Test mode points QStandardPaths at test locations, so files the window writes stay out of
    // the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The list: five columns, 日期 with its time of day, the row count under id.
    void list_data() { TestDatabase::addEngines(); }
    void list()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // Gathers the text of every message the window shows. An empty list afterwards means no
        // message appeared at all.
        MessageRecorder messages;
        writeLog(t.db());
        stampTimes(t.db());
        OperatorLogWindow window(t.db());
        LogControls c(&window);
        QCOMPARE(window.windowTitle(), QStringLiteral("管理员日志"));
        QCOMPARE(c.grid()->visibleFields(), (QStringList{QStringLiteral("id"), QStringLiteral("事件"),
                                                          QStringLiteral("日期"), QStringLiteral("管理员"),
                                                          QStringLiteral("说明")}));
        // The footer under id holds the row count, 3 here, and follows the grid when rows are
        // deleted.
        QCOMPARE(c.grid()->rowCount(), 3);
        QCOMPARE(c.grid()->footerText(QStringLiteral("id")), QStringLiteral("3"));
        // Rows appear in the order writeLog wrote them. The midnight value in row 1 is still shown
        // with 00:00:00.
        QCOMPARE(c.grid()->text(0, QStringLiteral("日期")), QStringLiteral("2024-12-08 14:03:09"));
        QCOMPARE(c.grid()->text(1, QStringLiteral("日期")), QStringLiteral("2024-12-08 00:00:00"));
        QCOMPARE(c.grid()->text(2, QStringLiteral("日期")), QStringLiteral("2024-12-09 23:59:59"));
        // The quotes in the 说明 text are shown exactly as they were stored.
        QCOMPARE(c.grid()->text(1, QStringLiteral("说明")), QStringLiteral("书名 \"红楼梦\" 改为 '石头记'"));
        QVERIFY(messages.texts.isEmpty());
    }

    // 删除当前 asks and deletes only the current row; 全部删除 asks, empties the log,
    // says so, and the list stays empty until the window opens again.
    void deleting_data() { TestDatabase::addEngines(); }
    void deleting()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        MessageRecorder messages;
        writeLog(t.db());
        OperatorLogWindow window(t.db());
        LogControls c(&window);
        // Makes the 修改 row current, so 删除当前 must remove the middle row and leave the rows on
        // either side of it.
        QVERIFY(c.grid()->locate(QStringLiteral("事件"), QStringLiteral("修改")));

        // The queued false answers the first question with No. Once the queue is empty, a question
        // counts as accepted, as the second press at 110 shows.
        messages.answers << false;
        c.press(1);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("您是否要删除")});
        // Refusing the question leaves all three rows in the database.
        QCOMPARE(events(t.db()).size(), 3);
        c.press(1);
        // Only the current row went; 删除 and 清理 remain, still in id order.
        QCOMPARE(events(t.db()), (QStringList{QStringLiteral("删除"), QStringLiteral("清理")}));
        QCOMPARE(c.grid()->rowCount(), 2);
        QCOMPARE(c.grid()->footerText(QStringLiteral("id")), QStringLiteral("2"));

        messages.clear();
        // Refusing 全部删除 also leaves the database untouched: both rows are still there.
        messages.answers << false;
        c.press(2);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("您是否要全部删除")});
        QCOMPARE(events(t.db()).size(), 2);
        messages.clear();
        c.press(2);
        // An accepted 全部删除 shows its question and then the completion message, in that order.
        QCOMPARE(messages.texts, (QStringList{QStringLiteral("您是否要全部删除"), QStringLiteral("删除完毕!")}));
        QCOMPARE(events(t.db()), QStringList());
        QCOMPARE(c.grid()->rowCount(), 0);

        // Rows written since show at the next opening only.
        AdminLog(t.db(), QStringLiteral("修改"), QStringLiteral("之后"), QStringLiteral("小王"));
        // The open grid still shows no rows, although the database now holds one.
        QCOMPARE(c.grid()->rowCount(), 0);
        messages.clear();
        c.press(1);
        // With an empty grid, 删除当前 asks nothing and does nothing.
        QVERIFY(messages.texts.isEmpty());
        OperatorLogWindow reopened(t.db());
        // A new window reads the row written after the first window opened.
        QCOMPARE(LogControls(&reopened).grid()->rowCount(), 1);
    }

    // 导出Excel writes every column of the list and hands the file to the desktop.
    void exportToSpreadsheet_data() { TestDatabase::addEngines(); }
    void exportToSpreadsheet()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        MessageRecorder messages;
        writeLog(t.db());
        OperatorLogWindow window(t.db());
        // m_opener is a member, so it is shared by every engine row of this data-driven test and
        // must be emptied first.
        m_opener.opened.clear();
        LogControls(&window).press(3);
        // Exactly one file is handed to the desktop, and m_opener records its path.
        QCOMPARE(m_opener.opened.size(), 1);
        const QString file = m_opener.opened.first();
        QVERIFY(file.contains(QStringLiteral("管理员日志")));
        std::unique_ptr<SheetReader> sheet = SheetReader::open(file);
        QVERIFY(sheet);
        // Four sheet rows: a header followed by the three log rows. Sheet rows and columns count
        // from 1.
        QCOMPARE(sheet->rowCount(), 4);
        QStringList header;
        for (int col = 1; col <= sheet->columnCount(); ++col)
            header << sheet->cellText(1, col);
        QCOMPARE(header, (QStringList{QStringLiteral("id"), QStringLiteral("事件"), QStringLiteral("日期"),
                                      QStringLiteral("管理员"), QStringLiteral("说明")}));
        // Sheet row 3 is the second log row, 修改. Column 4 of row 4 is the 管理员 of the third log
        // row.
        QCOMPARE(sheet->cellText(3, 2), QStringLiteral("修改"));
        QCOMPARE(sheet->cellText(4, 4), QStringLiteral("超级管理员"));
        QVERIFY(messages.texts.isEmpty());
        // Removes the exported file so it does not pile up across engines.
        QFile::remove(file);
    }

    // The print lists the five columns in the order the list shows its rows, 日期 with
    // its time of day.
    void print_data() { TestDatabase::addEngines(); }
    void print()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        MessageRecorder messages;
        writeLog(t.db());
        stampTimes(t.db());
        OperatorLogWindow window(t.db());
        GridWidget *grid = LogControls(&window).grid();
        // The grid is sorted before the report is taken, so the report shows the grid's current
        // order, not the table's order.
        grid->sortBy(QStringLiteral("管理员"), Qt::DescendingOrder);
        // The caller owns the report; it is released when the test ends.
        const std::unique_ptr<ListReport> report = window.report();
        QStringList heads;
        for (const ReportColumn &column : report->columns())
            heads << column.caption;
        QCOMPARE(heads, (QStringList{QStringLiteral("id"), QStringLiteral("事件"), QStringLiteral("日期"),
                                     QStringLiteral("管理员"), QStringLiteral("说明")}));
        QCOMPARE(report->title(), QStringLiteral("管理员日志"));
        QCOMPARE(report->rowCount(), 3);
        const QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("log.pdf"));
        // Renders the PDF first, so that step is checked even where pdftotext is missing.
        QVERIFY(report->renderToPdf(pdf));
        // The condition is true only when pdftotext is available. The checks after it read the PDF
        // back as text.
        REQUIRE_TOOL(!(!ExternalTools::available(QStringLiteral("pdftotext"))), "pdftotext (poppler-utils) is not installed");
        // Descending by 管理员: 超级管理员's row, then 小王's, then 小李's.
        const QString text = ExternalTools::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(QStringLiteral("管理员日志")), qPrintable(text));
        // indexOf gives the first occurrence. 删除 also appears in its own row's 说明, so its position
        // is still set by that same row.
        const qsizetype first = text.indexOf(QStringLiteral("清理"));
        const qsizetype second = text.indexOf(QStringLiteral("删除"));
        const qsizetype third = text.indexOf(QStringLiteral("修改"));
        // first >= 0 proves 清理 was found. The two strict comparisons then prove the other two were
        // found as well, and in the expected order.
        QVERIFY2(first >= 0 && first < second && second < third, qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("书名 \"红楼梦\" 改为 '石头记'")));
        // 日期 printed whole, with its time of day.
        for (const char *at : {"2024-12-08 14:03:09", "2024-12-08 00:00:00", "2024-12-09 23:59:59"})
            QVERIFY2(text.contains(QString::fromLatin1(at)), qPrintable(text));
    }
};

QTEST_MAIN(TestOperatorLogWindow)
#include "tst_operator_log_window.moc"
