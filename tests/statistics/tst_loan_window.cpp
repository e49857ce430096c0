// SPDX-License-Identifier: MIT
// The loan-record window LoanRecordsWindow, opened offscreen on both engines: its boxes,
// the query and its refusals, the footer, print, export and delete.
#include "ExternalTools.h"
#include "FileOpener.h"
#include "GridValues.h"
#include "MessageRecorder.h"
#include "ModalWindow.h"
#include "StatisticsRows.h"
#include "TestDatabase.h"
#include "WindowLookup.h"
#include "foundation/DayClock.h"
#include "foundation/GridWidget.h"
#include "foundation/ListReport.h"
#include "foundation/LoginSession.h"
#include "foundation/ReportPreviewDialog.h"
#include "foundation/SheetReader.h"
#include "statistics/LoanRecordsWindowUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace StatisticsRows;

namespace {
// The first loan keeps addLoan's defaults. The other two belong to reader R002, O'Brien, and
// differ in title and in whether they are returned. With the third loan's default price of 0, 价格
// totals 25.5 + 10 = 35.50.
void addLoans(SharedConnection &db)
{
    const QString yes = QStringLiteral("是");
    addLoan(db, {{"价格", money("25.5")}, {"租金", money("0.6")}});
    addLoan(db, {{"读者编号", "R002"}, {"读者姓名", "O'Brien"}, {"名称", "西游记"}, {"已还", yes},
                 {"归还日期", QDate(2024, 12, 5)}, {"价格", money("10")}, {"实际租金", money("1.5")},
                 {"赔偿金额", money("20.6")}, {"罚金", money("0.3")}});
    addLoan(db, {{"读者编号", "R002"}, {"读者姓名", "O'Brien"}, {"名称", "水浒传"}, {"借阅日期", QDate(2024, 12, 6)}});
}
} // namespace

// Each window reads m_session, so the operator name and rights the tests set reach the window's
// delete.
class TestLoanWindow : public QObject
{
    Q_OBJECT
    LoginSession m_session;
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // Today is fixed at 8 December, so the date pickers open on 1 December to 8 December.
        qputenv("HOME", m_home.path().toLocal8Bit()); // exports go below it
        DayClock::setToday(QDate(2024, 12, 8));
    }
    void cleanupTestCase() { DayClock::setToday(QDate()); }
    // init runs before every test function and every data row. It restores the operator and
    // qxadmin after deleteRow takes the right away.
    void init()
    {
        m_session = LoginSession();
        m_session.OperatorName = QStringLiteral("老王");
        m_session.rights.qxadmin = true;
    }

    void opensOnEveryRecord_data() { TestDatabase::addEngines(); }
    // The grid fills with every record on opening, before any query.
    void opensOnEveryRecord()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        addLoans(t.db());
        MessageRecorder messages;
        LoanRecordsWindow w(t.db(), m_session);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("借阅信息查询"));
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        GridWidget *grid = w.grid();
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->visibleFields().first(), QStringLiteral("读者编号"));
        QVERIFY(!grid->visibleFields().contains(QStringLiteral("押金")));
        // 22 fields are shown, while the export carries 25, so columns such as 押金 and cardId stay
        // hidden in the grid.
        QCOMPARE(grid->visibleFields().size(), 22);
        QCOMPARE(grid->footerText("价格"), QStringLiteral("35.50"));
        // 租金 and 赔偿金额 totals show no decimals, so 0.6 shows as 1 and 20.6 + 0 as 21. 实际租金 and 罚金
        // keep two decimals.
        QCOMPARE(grid->footerText("租金"), QStringLiteral("1"));
        QCOMPARE(grid->footerText("赔偿金额"), QStringLiteral("21"));
        QCOMPARE(grid->footerText("实际租金"), QStringLiteral("1.50"));
        QCOMPARE(grid->footerText("罚金"), QStringLiteral("0.30"));
        QCOMPARE(grid->footerText("id"), QStringLiteral("3"));
        // Each value on the footer line says what it is.
        QCOMPARE(grid->footerLabel("id"), QStringLiteral("共 3 条"));
        QCOMPARE(grid->footerLabel("价格"), QStringLiteral("价格合计 35.50"));
        QCOMPARE(grid->footerLabel("赔偿金额"), QStringLiteral("赔偿金额合计 21"));

        for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"})
            QVERIFY(child<QLineEdit>(w, name)->text().isEmpty());
        // From the first day of the month to today.
        QCOMPARE(child<QDateEdit>(w, "DateTimePicker1")->date(), QDate(2024, 12, 1));
        QCOMPARE(child<QDateEdit>(w, "DateTimePicker3")->date(), QDate(2024, 12, 1));
        QCOMPARE(child<QDateEdit>(w, "DateTimePicker2")->date(), QDate(2024, 12, 8));
        QCOMPARE(child<QDateEdit>(w, "DateTimePicker4")->date(), QDate(2024, 12, 8));
        auto *combo = child<QComboBox>(w, "ComboBox1");
        QCOMPARE(combo->currentText(), QStringLiteral("是"));
        QVERIFY(combo->isEditable());
        // Each box enables its controls while ticked.
        const QList<std::pair<const char *, QList<const char *>>> boxes{
            {"CheckBox1", {"DateTimePicker1", "DateTimePicker2"}},
            {"CheckBox2", {"DateTimePicker3", "DateTimePicker4"}},
            {"CheckBox3", {"ComboBox1"}}};
        // Each box is ticked and then cleared, to check the controls follow it both ways.
        for (const auto &[box, controls] : boxes) {
            for (const char *c : controls)
                QVERIFY(!child<QWidget>(w, c)->isEnabled());
            child<QCheckBox>(w, box)->setChecked(true);
            for (const char *c : controls)
                QVERIFY(child<QWidget>(w, c)->isEnabled());
            child<QCheckBox>(w, box)->setChecked(false);
            for (const char *c : controls)
                QVERIFY(!child<QWidget>(w, c)->isEnabled());
        }
        QVERIFY(messages.texts.isEmpty());
    }

    void queryAndRefusals_data() { TestDatabase::addEngines(); }
    // The window is never shown, yet button clicks still run the query and its messages.
    void queryAndRefusals()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        addLoans(t.db());
        MessageRecorder messages;
        LoanRecordsWindow w(t.db(), m_session);
        auto *query = child<QPushButton>(w, "Button1");

        // Nothing set: the message, and the grid keeps every row.
        query->click();
        QCOMPARE(messages.texts, QStringList{"请设置查询条件."});
        QCOMPARE(w.grid()->rowCount(), 3);

        // Only a reader number: that reader's loans, returned and not.
        child<QLineEdit>(w, "Edit4")->setText(QStringLiteral("R002"));
        query->click();
        QCOMPARE(gridColumn(w.grid(), "名称", GridRead::Shown), (QStringList{"西游记", "水浒传"}));
        // The footer follows the filtered rows: 10 for 西游记 + 0 for 水浒传 gives 10.00, not the
        // opening 35.50.
        QCOMPARE(w.grid()->footerText("价格"), QStringLiteral("10.00"));

        // 已还 否: the loans not yet returned.
        child<QCheckBox>(w, "CheckBox3")->setChecked(true);
        child<QComboBox>(w, "ComboBox1")->setCurrentText(QStringLiteral("否"));
        query->click();
        QCOMPARE(gridColumn(w.grid(), "名称", GridRead::Shown), QStringList{"水浒传"});

        // A reversed lending range is refused and the grid does not change.
        child<QCheckBox>(w, "CheckBox1")->setChecked(true);
        child<QDateEdit>(w, "DateTimePicker1")->setDate(QDate(2024, 12, 7));
        child<QDateEdit>(w, "DateTimePicker2")->setDate(QDate(2024, 12, 6));
        messages.clear();
        query->click();
        QCOMPARE(messages.texts, QStringList{"借阅时间条件不符合正常逻辑!"});
        QCOMPARE(gridColumn(w.grid(), "名称", GridRead::Shown), QStringList{"水浒传"});
        child<QCheckBox>(w, "CheckBox1")->setChecked(false);

        // Only the return range is ticked. Its from-date is set to the 9th while its to-date stays
        // at the 8th, so that check alone refuses the query.
        child<QCheckBox>(w, "CheckBox2")->setChecked(true);
        child<QDateEdit>(w, "DateTimePicker3")->setDate(QDate(2024, 12, 9));
        messages.clear();
        query->click();
        QCOMPARE(messages.texts, QStringList{"归还时间条件不符合正常逻辑!"});

        // A name with an apostrophe is just a name.
        child<QCheckBox>(w, "CheckBox2")->setChecked(false);
        child<QCheckBox>(w, "CheckBox3")->setChecked(false);
        child<QLineEdit>(w, "Edit4")->clear();
        child<QLineEdit>(w, "Edit5")->setText(QStringLiteral("O'Brien"));
        messages.clear();
        query->click();
        // Both of O'Brien's loans come back, with no message.
        QCOMPARE(w.grid()->rowCount(), 2);
        QVERIFY(messages.texts.isEmpty());
    }

    void deleteRow_data() { TestDatabase::addEngines(); }
    void deleteRow()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        addLoans(db);
        MessageRecorder messages;
        LoanRecordsWindow w(db, m_session);
        auto *remove = child<QPushButton>(w, "Button5");
        // locate makes the 西游记 row current. Delete then acts on that row and puts its reader name
        // and title into the question.
        QVERIFY(w.grid()->locate(QStringLiteral("名称"), QStringLiteral("西游记")));

        // No: nothing changes.
        messages.answers.enqueue(false);
        remove->click();
        QCOMPARE(messages.texts, QStringList{"您是否要删除读者姓名: (O'Brien), 名称: (西游记)"});
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 借出记录")).toInt(), 3);

        // Yes: the row goes, with its log row, and "ok！".
        messages.clear();
        remove->click();
        QCOMPARE(messages.texts, (QStringList{"您是否要删除读者姓名: (O'Brien), 名称: (西游记)", "ok！"}));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 借出记录 where 名称='西游记'")).toInt(), 0);
        // After deleting, the grid reloads and shows the two remaining loans.
        QCOMPARE(w.grid()->rowCount(), 2);
        QSqlQuery log = db.exec(QStringLiteral("select 事件, 管理员, 说明 from 管理员日志"));
        QVERIFY(log.next());
        QCOMPARE(log.value(0).toString(), QStringLiteral("删借出记录"));
        QCOMPARE(log.value(1).toString(), QStringLiteral("老王"));
        QCOMPARE(log.value(2).toString(), QStringLiteral("读者编号：[R002],姓名:[O'Brien],名称:[西游记]"));
        // finish() ends the open select before the next statements run on the same connection.
        log.finish();

        // Without qxadmin: the refusal, no question.
        m_session.rights.qxadmin = false;
        messages.clear();
        remove->click();
        QCOMPARE(messages.texts, QStringList{"没有管理员权限！"});
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 借出记录")).toInt(), 2);
    }

    void printAndExport_data() { TestDatabase::addEngines(); }
    void printAndExport()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        addLoans(t.db());
        MessageRecorder messages;
        LoanRecordsWindow w(t.db(), m_session);

        // The report: heads, one line per row with id first, and the totals line.
        const std::unique_ptr<ListReport> report = w.report();
        // The report holds the same three rows as the grid.
        QCOMPARE(report->rowCount(), 3);
        const QString pdf = QDir(m_home.path()).filePath(QStringLiteral("loans.pdf"));
        QVERIFY(report->renderToPdf(pdf));
        // The text check needs pdftotext. Without the tool the test stops here.
        REQUIRE_TOOL(ExternalTools::available(QStringLiteral("pdftotext")), "pdftotext (poppler-utils) is not installed");
        const QString text = ExternalTools::pdfPageText(pdf, 1);
        // The report's totals keep two decimals, such as 赔偿金额 20.60, where the grid footer shows
        // 21.
        for (const char *word : {"顺序号", "读者编号", "读者姓名", "借阅日期", "O'Brien", "水浒传", "价格合计:35.50",
                                 "实际租金合计: 1.50", "赔偿金额合计: 20.60"})
            QVERIFY2(text.contains(QString::fromUtf8(word)), word);
        // "打印" opens the preview.
        bool previewed = false;
        whenModal<ReportPreviewDialog>([&previewed](ReportPreviewDialog *p) {
            previewed = true;
            p->close();
        });
        child<QPushButton>(w, "Button3")->click();
        QVERIFY(previewed);

        // "转EXCEL": every field of the rows shown, headed as the schema spells them.
        FileOpener opener;
        // Export writes only the rows the query left, here R002's two loans.
        child<QLineEdit>(w, "Edit4")->setText(QStringLiteral("R002"));
        child<QPushButton>(w, "Button1")->click();
        child<QPushButton>(w, "Button4")->click();
        QCOMPARE(opener.opened.size(), 1);
        QString error;
        const std::unique_ptr<SheetReader> sheet = SheetReader::open(opener.opened.first(), &error);
        QVERIFY2(sheet, qPrintable(error));
        // The three sheet rows are the header and the two loans. The 25 columns take in fields the
        // grid hides, such as cardId and 押金.
        QCOMPARE(sheet->rowCount(), 3);
        QCOMPARE(sheet->columnCount(), 25);
        QStringList header;
        for (int c = 1; c <= sheet->columnCount(); ++c)
            header << sheet->cellText(1, c);
        QVERIFY(header.contains(QStringLiteral("cardId")));
        QVERIFY(header.contains(QStringLiteral("押金")));
        // Sheet cells count from 1, so the header position from indexOf gets 1 added.
        const int name = int(header.indexOf(QStringLiteral("读者姓名"))) + 1;
        QCOMPARE(sheet->cellText(2, name), QStringLiteral("O'Brien"));
        QFile::remove(opener.opened.first());
        QVERIFY(messages.texts.isEmpty());
    }
};

// The windows need a full QApplication, so QTEST_MAIN is used, not the GUI-less main.
QTEST_MAIN(TestLoanWindow)
#include "tst_loan_window.moc"
