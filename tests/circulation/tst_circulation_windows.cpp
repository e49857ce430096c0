// SPDX-License-Identifier: MIT
// The small windows of the counter offscreen: renewal, reservations, the overdue list
// and its report, a reader's open loans, and the receipt printer settings.
#include "CirculationFixtures.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "WindowHelpers.h"
#include "circulation/ReaderOpenLoansWindowUi.h"
#include "circulation/OverdueListWindowUi.h"
#include "circulation/OverdueReport.h"
#include "circulation/ReceiptPrinterWindowUi.h"
#include "circulation/ReservationsWindowUi.h"
#include "circulation/RenewalWindowUi.h"
#include "foundation/GridWidget.h"
#include "foundation/IniFile.h"
#include "foundation/ReportPreviewDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

using namespace Fixture;

// Opens each small counter window on rows written straight into the tables, for each engine, with
// today fixed at 15 March 2024.
class TestCirculationWindows : public QObject
{
    Q_OBJECT

private slots:
    void init() { DayClock::setToday(day()); }
    void cleanup() { DayClock::setToday(QDate()); }

    void renewal_data() { TestDatabase::addEngines(); }
    // The only loan, R1 with B1, is due three days from today, on 18 March.
    void renewal()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"), QStringLiteral("应还日期=today+3"));
        MessageRecorder messages;
        RenewalWindow w(db);
        w.show();
        auto *renew = child<QPushButton>(&w, "Button2");
        auto *cancel = child<QPushButton>(&w, "Button3");
        // Renew and cancel stay disabled until a loan has been found.
        QVERIFY(!renew->isEnabled() && !cancel->isEnabled());
        child<QLineEdit>(&w, "Edit1")->setText(QStringLiteral("R1"));
        child<QLineEdit>(&w, "Edit2")->setText(QStringLiteral("B2"));
        // Searching for R1 with B2 matches no open loan, so the window warns and renew stays
        // disabled.
        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("没有找到该借阅记录,请检查您输入的信息是否正确!")});
        QVERIFY(!renew->isEnabled());

        // Enter after the item number searches as Button1 does. The picker then shows the loan's
        // due date, 15 + 3 = 18 March.
        scan(child<QLineEdit>(&w, "Edit2"), QStringLiteral("B1"));
        auto *picker = child<QDateEdit>(&w, "DateTimePicker1");
        QCOMPARE(picker->date(), QDate(2024, 3, 18));
        QVERIFY(renew->isEnabled() && cancel->isEnabled());
        // Cancel disables both buttons again, so the loan is searched once more before the new
        // date is set.
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!renew->isEnabled());
        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
        picker->setDate(QDate(2024, 4, 30));
        messages.clear();
        // Renewing stores the picker's date as the due date and closes the dialog as accepted.
        QTest::mouseClick(renew, Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("续借完毕!")});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("应还日期"), QStringLiteral("编号='B1'")),
                 QStringLiteral("2024-04-30"));
    }

    void reservations_data() { TestDatabase::addEngines(); }
    // B1 is reserved by R1 until 12:00 two days from now, B2 by R2 with no end time, and B3 is not
    // reserved. Only reserved items are listed.
    void reservations()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        item(db, QStringLiteral("B1"), QStringLiteral("预定状况=R1;预定到期时间=today+2 12:00:00"));
        item(db, QStringLiteral("B2"), QStringLiteral("预定状况=R2"));
        item(db, QStringLiteral("B3"));
        MessageRecorder messages;
        ReservationsWindow w(db);
        auto *grid = child<GridWidget>(&w, "DBGrid1");
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->text(0, QStringLiteral("预定到期时间")), QStringLiteral("2024-03-17 12:00:00"));
        // B4 is reserved after the window opened, so it shows only once Button3 reloads the grid.
        item(db, QStringLiteral("B4"), QStringLiteral("预定状况=R3"));
        QTest::mouseClick(child<QPushButton>(&w, "Button3"), Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 3);
        // Readers reserve on the web, so lifting every reservation asks first and is logged.
        LoginSession::current().OperatorName = QStringLiteral("张老师");
        // Answering no leaves the three reservations and writes nothing to the log.
        messages.answers.enqueue(false);
        QTest::mouseClick(child<QPushButton>(&w, "Button2"), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("您是否要取消全部预定?")});
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 管理员日志")).toInt(), 0);
        messages.clear();
        QTest::mouseClick(child<QPushButton>(&w, "Button2"), Qt::LeftButton); // Yes
        QCOMPARE(messages.texts, QStringList{QStringLiteral("您是否要取消全部预定?")});
        QCOMPARE(grid->rowCount(), 0);
        // The yes answer clears every book's end time and writes one log row that counts the three
        // books.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 图书 where 预定到期时间 is not null")).toInt(), 0);
        QSqlQuery log = db.exec(QStringLiteral("select 事件, 管理员, 说明 from 管理员日志"));
        QVERIFY(log.next());
        QCOMPARE(log.value(0).toString(), QStringLiteral("取消全部预定"));
        QCOMPARE(log.value(1).toString(), QStringLiteral("张老师"));
        QCOMPARE(log.value(2).toString(), QStringLiteral("取消了3本图书的预定"));
        QVERIFY(!log.next());
        // Clears the operator name so later tests start without it.
        LoginSession::current().OperatorName.clear();
    }

    void overdueList_data() { TestDatabase::addEngines(); }
    // R1's loan is due today and counts as overdue. R2's is four days late. R3's is due tomorrow
    // and R4's is returned, so neither is listed.
    void overdueList()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"), QStringLiteral("应还日期=today;价格=12.5"));
        loan(db, QStringLiteral("R2"), QStringLiteral("B2"), QStringLiteral("应还日期=today-4;价格=20;借阅日期=2024-02-01"));
        loan(db, QStringLiteral("R3"), QStringLiteral("B3"), QStringLiteral("应还日期=today+1;价格=99"));
        loan(db, QStringLiteral("R4"), QStringLiteral("B4"), QStringLiteral("应还日期=today-9;价格=99;已还=是"));
        MessageRecorder messages;
        OverdueListWindow w(db);
        auto *grid = child<GridWidget>(&w, "DBGrid1");
        QCOMPARE(grid->rowCount(), 2);
        // The row count stands under 读者编号, the first column shown.
        QCOMPARE(grid->footerText(QStringLiteral("读者编号")), QStringLiteral("2"));
        // The price footer adds only the two listed loans: 12.5 + 20 = 32.50.
        QCOMPARE(grid->footerText(QStringLiteral("价格")), QStringLiteral("32.50"));
        QVERIFY(!grid->visibleFields().contains(QStringLiteral("租金")));
        QVERIFY(!grid->visibleFields().contains(QStringLiteral("归还备注")));
        QCOMPARE(grid->visibleFields().first(), QStringLiteral("读者编号"));

        // The report's lines: 顺序号 (the line), 读者编号, 读者姓名, 编号, 名称, 类别,
        // 借阅日期, 应还日期, 超期天数, 已还.
        OverdueReport report;
        // The report takes its lines as the grid's texts for the report's fields, in the grid's
        // row order.
        report.setLines(grid->rowTexts(OverdueReport::fields()));
        QCOMPARE(report.rowCount(), 2);
        // The second row's due date is 15 − 4 = 11 March, giving 4 days overdue.
        QCOMPARE(grid->rowTexts(OverdueReport::fields()).at(1),
                 (QStringList{"R2", "读者R2", "B2", "书名B2", "图书", "2024-02-01", "2024-03-11", "4", "否"}));
        QTemporaryDir dir;
        QVERIFY(report.renderToPdf(dir.filePath(QStringLiteral("due.pdf"))));
        // 打印报表 opens the preview.
        bool previewed = false;
        // The preview is rejected inside the handler, so the tool button's click returns.
        whenModal<ReportPreviewDialog>([&previewed](ReportPreviewDialog *preview) {
            previewed = true;
            preview->reject();
        });
        QTest::mouseClick(child<QToolButton>(&w, "ToolButton6"), Qt::LeftButton);
        QVERIFY(previewed);
        QVERIFY(messages.texts.isEmpty());
    }

    // The list to call from: days overdue and the fine so far beside each loan, the
    // reader's telephone, department and class; the columns that are always empty here
    // hidden but at hand; sorted by 读者编号 a reader's loans come together.
    void overdueCallList_data() { TestDatabase::addEngines(); }
    // Fines are switched on at 0.15 a day. R1 and R2 have reader rows, while R9 has none; B6 is
    // due tomorrow and is left out.
    void overdueCallList()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        db.exec(QStringLiteral("update 系统设置 set 启用超期罚金=?, 超期每日罚金=?"),
                {true, Money::fromText(QStringLiteral("0.15")).toSql()});
        reader(db, QStringLiteral("R1"), QStringLiteral("联系电话=13800000001;单位部门=初二年级;班级=三班"));
        reader(db, QStringLiteral("R2"), QStringLiteral("联系电话=0571-8888;单位部门=教务处"));
        loan(db, QStringLiteral("R2"), QStringLiteral("B1"), QStringLiteral("应还日期=today-1"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B2"), QStringLiteral("应还日期=today"));
        loan(db, QStringLiteral("R2"), QStringLiteral("B3"), QStringLiteral("应还日期=today-20"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B4"), QStringLiteral("应还日期=today-3"));
        loan(db, QStringLiteral("R9"), QStringLiteral("B5"), QStringLiteral("应还日期=today-2")); // reader gone
        loan(db, QStringLiteral("R1"), QStringLiteral("B6"), QStringLiteral("应还日期=today+1"));
        MessageRecorder messages;
        // Kept in a unique_ptr so the window can be rebuilt further down after 系统设置 changes.
        auto w = std::make_unique<OverdueListWindow>(db);
        auto *grid = child<GridWidget>(w.get(), "DBGrid1");
        const QStringList fields{"id", "读者编号", "超期天数", "预计罚金", "联系电话", "单位部门", "班级"};
        // Rows come in id order. The fine is days × 0.15: 1 day gives 0.15, 20 days give 3.00, 3
        // give 0.45 and 2 give 0.30. R9's reader columns are empty because the reader row is gone,
        // and a loan due today has 0 days and 0.00.
        QCOMPARE(grid->rowTexts(fields), (QList<QStringList>{{"1", "R2", "1", "0.15", "0571-8888", "教务处", ""},
                                                            {"2", "R1", "0", "0.00", "13800000001", "初二年级", "三班"},
                                                            {"3", "R2", "20", "3.00", "0571-8888", "教务处", ""},
                                                            {"4", "R1", "3", "0.45", "13800000001", "初二年级", "三班"},
                                                            {"5", "R9", "2", "0.30", "", "", ""}}));
        // id and the return columns are missing from the shown fields, while reader contact
        // columns stand next to the reader.
        QCOMPARE(grid->visibleFields(),
                 (QStringList{"读者编号", "读者姓名", "联系电话", "单位部门", "班级", "条形码", "编号", "名称", "类别",
                              "价格", "附件", "借阅日期", "应还日期", "超期天数", "预计罚金", "借阅经手人"}));
        // The footer label counts all five listed loans.
        QCOMPARE(grid->footerLabel(QStringLiteral("读者编号")), QStringLiteral("共 5 条"));

        // The hidden columns are ticked on and off from 显示列.
        QMenu *menu = child<QToolButton>(w.get(), "columnsButton")->menu();
        QVERIFY(menu);
        // Emitting aboutToShow lets the menu rebuild its entries with their current ticks; the
        // entry for a column is the action whose data is that field name.
        const auto entry = [menu](const QString &field) -> QAction * {
            emit menu->aboutToShow(); // the entries show the columns as they are now
            for (QAction *a : menu->actions())
                if (a->data().toString() == field)
                    return a;
            return nullptr;
        };
        // Each hidden column starts unticked. Triggering it shows the column, and the rebuilt
        // entry is then ticked.
        for (const QString &field : {QStringLiteral("id"), QStringLiteral("归还日期"), QStringLiteral("已还"),
                                     QStringLiteral("归还经手人"), QStringLiteral("归还备注")}) {
            QAction *a = entry(field);
            QVERIFY2(a && !a->isChecked(), qPrintable(field));
            QVERIFY(!grid->visibleFields().contains(field));
            a->trigger();
            QVERIFY2(grid->visibleFields().contains(field), qPrintable(field));
            QVERIFY(entry(field)->isChecked());
        }
        // An entry's text is the field name. The returned flag shows 否 for the open loan in the
        // first row.
        QCOMPARE(entry(QStringLiteral("已还"))->text(), QStringLiteral("已还"));
        QCOMPARE(grid->text(0, QStringLiteral("已还")), QStringLiteral("否"));
        // Triggering a ticked entry hides its column again.
        entry(QStringLiteral("id"))->trigger();
        QVERIFY(!grid->visibleFields().contains(QStringLiteral("id")));

        // Sorted by 读者编号, each reader's loans together, in the order they were lent.
        grid->sortBy(QStringLiteral("读者编号"));
        QCOMPARE(grid->rowTexts({QStringLiteral("读者编号"), QStringLiteral("编号")}),
                 (QList<QStringList>{{"R1", "B2"}, {"R1", "B4"}, {"R2", "B1"}, {"R2", "B3"}, {"R9", "B5"}}));

        // The fine is worked out from 系统设置 as it stood when the list opened.
        db.exec(QStringLiteral("update 系统设置 set 超期每日罚金=?"), {Money::fromText(QStringLiteral("1")).toSql()});
        grid->refresh();
        QCOMPARE(grid->text(3, QStringLiteral("预计罚金")), QStringLiteral("3.00"));
        w = std::make_unique<OverdueListWindow>(db);
        grid = child<GridWidget>(w.get(), "DBGrid1");
        QCOMPARE(grid->text(2, QStringLiteral("预计罚金")), QStringLiteral("20.00"));
        // With fines off the column has nothing and starts hidden; the days stay.
        db.exec(QStringLiteral("update 系统设置 set 启用超期罚金=?"), {false});
        w = std::make_unique<OverdueListWindow>(db);
        grid = child<GridWidget>(w.get(), "DBGrid1");
        QVERIFY(!grid->visibleFields().contains(QStringLiteral("预计罚金")));
        QCOMPARE(grid->text(2, QStringLiteral("预计罚金")), QString());
        QCOMPARE(grid->text(2, QStringLiteral("超期天数")), QStringLiteral("20"));
        QVERIFY(messages.texts.isEmpty());
    }

    void emptyOverdueListAndReaderLoans_data() { TestDatabase::addEngines(); }
    // One loan is due in 30 days and the other is returned, so the overdue list is empty and its
    // footer counts 0.
    void emptyOverdueListAndReaderLoans()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B2"), QStringLiteral("已还=是"));
        MessageRecorder messages;
        OverdueListWindow due(db);
        QCOMPARE(child<GridWidget>(&due, "DBGrid1")->footerText(QStringLiteral("读者编号")), QStringLiteral("0"));
        // With no reader number no loans are listed; R1 shows only its open loan, not the returned
        // one.
        ReaderOpenLoansWindow none(db, QString());
        QCOMPARE(child<GridWidget>(&none, "DBGrid1")->rowCount(), 0);
        ReaderOpenLoansWindow r1(db, QStringLiteral("R1"));
        QCOMPARE(child<GridWidget>(&r1, "DBGrid1")->rowCount(), 1);
        QVERIFY(messages.texts.isEmpty());
    }

    // The file's section and its settings differ from the session's, so the checks below show the
    // window taking its values from the session.
    void printerSettings()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("de.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[part1]\nsoftname=图书管理系统\n; 注释\n[PosPrt]\nPosPort=LPT1\nJieChuHouDaYin=0\n");
        }
        MessageRecorder messages;
        LoginSession s = session();
        s.config.softname = QStringLiteral("图书管理系统");
        s.config.jieChuHouDaYin = QStringLiteral("1");
        s.config.posPort = QStringLiteral("COM3");
        ReceiptPrinterWindow w(s, nullptr, ini);
        // The box is ticked from the session's "1", although the file holds 0; the port likewise
        // shows COM3, not the file's LPT1.
        QVERIFY(child<QCheckBox>(&w, "CheckBox1")->isChecked());
        auto *port = child<QComboBox>(&w, "ComboBox1");
        QCOMPARE(port->currentText(), QStringLiteral("COM3"));
        QCOMPARE(port->count(), 12);
        QCOMPARE(child<QLineEdit>(&w, "Edit1")->text(), QStringLiteral("打印测试内容ABCD"));

        // The test print goes to the port in the box, as typed.
        const QString file = dir.filePath(QStringLiteral("小票.prn"));
        // The test print writes to whatever the port box holds, here a file in the temporary
        // folder, and shows no message on success.
        port->setCurrentText(file);
        QTest::mouseClick(child<QPushButton>(&w, "Button3"), Qt::LeftButton);
        QVERIFY(messages.texts.isEmpty());
        QFile printed(file);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        const QByteArray bytes = printed.readAll();
        // The check covers only the leading and trailing bytes of what was written.
        QVERIFY(bytes.startsWith(QByteArray(" \r\n [") + QByteArray::fromHex("b4f2d3a1bfaacabc") + "]\r\n"));
        QVERIFY(bytes.endsWith(QByteArray::fromHex("0b1b4a8c0d0a")));
        // A path inside a folder that does not exist makes the test print fail with one message.
        port->setCurrentText(dir.filePath(QStringLiteral("no/such/folder")));
        QTest::mouseClick(child<QPushButton>(&w, "Button3"), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("失败!")});

        // 应用 stores both values, keeps the rest of the file, updates the session.
        messages.clear();
        // Applying writes the typed port and the unticked box as "0" to the file. The other
        // section and the comment line stay, and the session passed in takes both values.
        port->setCurrentText(QStringLiteral("/dev/usb/lp9"));
        child<QCheckBox>(&w, "CheckBox1")->setChecked(false);
        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("修改完毕,重启软件后生效!")});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const IniFile stored(ini);
        QCOMPARE(stored.read(QStringLiteral("PosPrt"), QStringLiteral("PosPort"), {}), QStringLiteral("/dev/usb/lp9"));
        QCOMPARE(stored.read(QStringLiteral("PosPrt"), QStringLiteral("JieChuHouDaYin"), {}), QStringLiteral("0"));
        QCOMPARE(stored.read(QStringLiteral("part1"), QStringLiteral("softname"), {}), QStringLiteral("图书管理系统"));
        QFile again(ini);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QVERIFY(again.readAll().contains("; 注释"));
        QCOMPARE(s.config.posPort, QStringLiteral("/dev/usb/lp9"));
        QCOMPARE(s.config.jieChuHouDaYin, QStringLiteral("0"));
    }
};

QTEST_MAIN(TestCirculationWindows)
#include "tst_circulation_windows.moc"
