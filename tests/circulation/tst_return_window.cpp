// SPDX-License-Identifier: MIT
// The return window offscreen on both engines: searching, the figures of the current
// record, returning one loan after another, a pile returned by scanner and F9, the
// card number, the return details and the days and rent typed over.
#include "CirculationFixtures.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "WindowHelpers.h"
#include "circulation/ReturnWindowUi.h"
#include "foundation/GridWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Fixture;

namespace {
// 实际租期|实际租金|超期天数|超期罚金 as the boxes show them.
QString figures(QWidget *w)
{
    // Reads the four figure boxes Edit4 to Edit7 in order, joined by |.
    return QStringList{text(w, "Edit4"), text(w, "Edit5"), text(w, "Edit6"), text(w, "Edit7")}.join(QLatin1Char('|'));
}

// Turns the rent switch on and sets the fine to 0.5 a day; the fine switch stays as session() sets
// it, which searchAndCard shows to be on.
LoginSession rentAndFines()
{
    LoginSession s = session();
    s.switches.启用租金功能 = true;
    s.switches.超期每日罚金 = Money::fromText(QStringLiteral("0.5"));
    return s;
}
} // namespace

class TestReturnWindow : public QObject
{
    Q_OBJECT

private slots:
    // Pins the day for the relative fixture dates; cleanup sets it back with a null date.
    void init() { DayClock::setToday(day()); }
    void cleanup() { DayClock::setToday(QDate()); }

    void returnsOneAfterAnother_data() { TestDatabase::addEngines(); }
    // With 归还焦点读者编号 set, focus starts in the reader box Edit3. R1 has B1, lent 10 days ago, due 3
    // days ago at 0.2, giving 10 days, rent 2, 3 overdue and 3 × 0.5 = 1.5; and B2, lent 5 days
    // ago, due in 25 at 0.1, giving 5, 0.5, −25 and 0.
    void returnsOneAfterAnother()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        db.exec(QStringLiteral("update 系统设置 set 归还焦点读者编号=?"), {true});
        reader(db, QStringLiteral("R1"), QStringLiteral("卡内金额=10;未还数量=2"));
        item(db, QStringLiteral("B1"), QStringLiteral("数量=0;存放位置=二楼"));
        item(db, QStringLiteral("B2"), QStringLiteral("数量=0"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"), QStringLiteral("借阅日期=today-10;应还日期=today-3;租金=0.2"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B2"), QStringLiteral("借阅日期=today-5;应还日期=today+25;租金=0.1"));
        MessageRecorder messages;
        LoginSession s = rentAndFines();
        ReturnWindow w(db, s);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "Edit3"));
        // The return details group starts hidden.
        QVERIFY(!child<QGroupBox>(&w, "GroupBox2")->isVisibleTo(&w));

        // The status puts the fine notice of the current record, the first one, before the count.
        scan(child<QLineEdit>(&w, "Edit3"), QStringLiteral("R1"));
        QCOMPARE(w.statusText(), QStringLiteral("超期罚金是:1.5 元.  找到 2 条未还记录"));
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(child<QLabel>(&w, "countLabel")->text(), QStringLiteral("当前数量:2"));
        QCOMPARE(text(&w, "loanNumber"), QStringLiteral("B1"));
        QCOMPARE(text(&w, "itemShelf"), QStringLiteral("二楼"));
        QCOMPARE(text(&w, "loanDate"), QStringLiteral("2024-03-05"));
        QCOMPARE(figures(&w), QStringLiteral("10|2|3|1.5"));

        // A click on the second row shows its own figures; back to the first.
        auto *grid = child<GridWidget>(&w, "DBGrid1");
        // Selecting a row recomputes the figure boxes for that row.
        grid->setCurrentRow(1);
        QCOMPARE(figures(&w), QStringLiteral("5|0.5|-25|0"));
        grid->setCurrentRow(0);

        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
        // 10 − 2 − 1.5 leaves 6.5 on the card, both shown and stored.
        QCOMPARE(w.statusText(), QStringLiteral("归还完毕!  书名B1  读者: R1 读者R1  卡内金额: 6.5 元"));
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(cell(db, QStringLiteral("读者库"), QStringLiteral("卡内金额"), QStringLiteral("读者编号='R1'")), QStringLiteral("6.5"));
        // The search stays: the reader's next loan is current, with its own figures.
        QCOMPARE(text(&w, "Edit3"), QStringLiteral("R1"));
        QCOMPARE(child<QLabel>(&w, "countLabel")->text(), QStringLiteral("当前数量:1"));
        QCOMPARE(text(&w, "loanNumber"), QStringLiteral("B2"));
        QCOMPARE(figures(&w), QStringLiteral("5|0.5|-25|0"));
        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
        // B2 costs its rent only: 6.5 − 0.5 = 6.
        QCOMPARE(cell(db, QStringLiteral("读者库"), QStringLiteral("卡内金额"), QStringLiteral("读者编号='R1'")), QStringLiteral("6"));
        QCOMPARE(cell(db, QStringLiteral("读者库"), QStringLiteral("未还数量"), QStringLiteral("读者编号='R1'")), QStringLiteral("0"));
        QCOMPARE(child<QLabel>(&w, "countLabel")->text(), QStringLiteral("当前数量:0"));
        // With no record left the figure boxes are empty.
        QCOMPARE(text(&w, "Edit4"), QString());
        QCOMPARE(text(&w, "Edit5"), QString());
        // Nothing left: 归还 does nothing.
        messages.clear();
        // Clicking 归还 with no current record raises no box.
        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
        QVERIFY(messages.texts.isEmpty());
    }

    // A pile of books returned by scanner: each barcode scanned into the default box
    // (图书编号, as the seeds have it) replaces the one before, finds its loan by
    // 条形码 and is returned by F9; an unknown code is said on the status line and the
    // next good scan still works. No box comes at all.
    void pileReturnedByScanner_data() { TestDatabase::addEngines(); }
    // The card starts at 1. B4, lent 20 days ago and 3 days overdue, costs only its fine of 3 ×
    // 0.5 = 1.5, leaving −0.5, shown with 已透支; B2 and B5 are not overdue and leave the balance at
    // −0.5.
    void pileReturnedByScanner()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"), QStringLiteral("卡内金额=1;未还数量=3"));
        for (const char *n : {"4", "2", "5"})
            item(db, QStringLiteral("B") + QLatin1String(n), QStringLiteral("数量=0;条形码=TS00000") + QLatin1String(n));
        loan(db, QStringLiteral("R1"), QStringLiteral("B4"), QStringLiteral("条形码=TS000004;借阅日期=today-20;应还日期=today-3"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B2"), QStringLiteral("条形码=TS000002"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B5"), QStringLiteral("条形码=TS000005"));
        MessageRecorder messages;
        LoginSession s = rentAndFines();
        ReturnWindow w(db, s);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *numberBox = child<QLineEdit>(&w, "Edit1");
        QCOMPARE(QApplication::focusWidget(), numberBox);
        // The button text names F9, the key pressed below.
        QCOMPARE(child<QPushButton>(&w, "Button1")->text(), QStringLiteral("归还[F9]"));

        // scanHere types into whatever has focus, so every scan relies on focus coming back to
        // Edit1.
        scanHere(QStringLiteral("TS000004"));
        QCOMPARE(w.statusText(), QStringLiteral("超期罚金是:1.5 元.  按条形码找到 1 条未还记录"));
        QCOMPARE(text(&w, "loanNumber"), QStringLiteral("B4"));
        // After the search the scanned text is selected, so the next scan replaces it.
        QCOMPARE(numberBox->selectedText(), QStringLiteral("TS000004"));
        pressHere(Qt::Key_F9);
        QCOMPARE(w.statusText(), QStringLiteral("归还完毕!  书名B4  读者: R1 读者R1  卡内金额: -0.5 元 (已透支)"));
        // After the return, focus and selection are back in the number box for the next scan.
        QCOMPARE(QApplication::focusWidget(), numberBox);
        QCOMPARE(numberBox->selectedText(), QStringLiteral("TS000004"));

        scanHere(QStringLiteral("TS000002"));
        QCOMPARE(numberBox->text(), QStringLiteral("TS000002")); // replaced, not appended
        QCOMPARE(text(&w, "loanNumber"), QStringLiteral("B2"));
        // B2 is not overdue, so no fine notice comes before the count.
        QCOMPARE(w.statusText(), QStringLiteral("按条形码找到 1 条未还记录"));
        pressHere(Qt::Key_F9);
        QCOMPARE(w.statusText(), QStringLiteral("归还完毕!  书名B2  读者: R1 读者R1  卡内金额: -0.5 元 (已透支)"));

        scanHere(QStringLiteral("TS999999"));
        // An unknown code is a refusal on the status line only; its text stays selected for the
        // next scan.
        QCOMPARE(w.statusText(), QStringLiteral("没有找到未还的借阅记录: TS999999"));
        QVERIFY(w.statusIsRefusal());
        QCOMPARE(numberBox->selectedText(), QStringLiteral("TS999999"));
        // F9 with no current record leaves the status unchanged.
        pressHere(Qt::Key_F9); // nothing current: nothing happens
        QCOMPARE(w.statusText(), QStringLiteral("没有找到未还的借阅记录: TS999999"));

        scanHere(QStringLiteral("TS000005"));
        // A good scan after a refusal clears the refusal state.
        QVERIFY(!w.statusIsRefusal());
        QCOMPARE(text(&w, "loanNumber"), QStringLiteral("B5"));
        pressHere(Qt::Key_F9);
        QCOMPARE(w.statusText(), QStringLiteral("归还完毕!  书名B5  读者: R1 读者R1  卡内金额: -0.5 元 (已透支)"));

        QVERIFY(messages.texts.isEmpty());
        // All three loans are closed, B4 with its fine, R1 has no open loans, and each item's 数量
        // rose from 0 to 1.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 借出记录 where 已还=?"), {QStringLiteral("否")}).toInt(), 0);
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("罚金"), QStringLiteral("编号='B4'")), QStringLiteral("1.5"));
        QCOMPARE(cell(db, QStringLiteral("读者库"), QStringLiteral("未还数量"), QStringLiteral("读者编号='R1'")), QStringLiteral("0"));
        QCOMPARE(db.scalar(QStringLiteral("select sum(数量) from 图书")).toInt(), 3);

        // A click into a box selects its text.
        numberBox->deselect();
        QTest::mouseClick(numberBox, Qt::LeftButton);
        QTRY_COMPARE(numberBox->selectedText(), QStringLiteral("TS000005"));
    }

    // A workstation that wants the boxes (ScanMsgBox "1") gets them back with the same
    // texts; without it the scans are answered on the status line only.
    void scanMessageBoxes_data()
    {
        // scanMsgBox is the workstation setting; boxes lists the message boxes expected, in order.
        QTest::addColumn<QString>("scanMsgBox");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("status line only") << "0" << QStringList();
        QTest::newRow("boxes back")
            << "1" << QStringList{"没有找到未还的借阅记录: B9", "超期罚金是:0.5 元.", "归还完毕!"};
    }
    // Only sqlite is used here. The loan is one day overdue, so the notice is 1 × 0.5 = 0.5, and
    // the status line carries the same texts whether or not boxes are wanted.
    void scanMessageBoxes()
    {
        QFETCH(QString, scanMsgBox);
        QFETCH(QStringList, boxes);
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"), QStringLiteral("未还数量=1"));
        item(db, QStringLiteral("B1"), QStringLiteral("数量=0"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"), QStringLiteral("应还日期=today-1"));
        MessageRecorder messages;
        LoginSession s = rentAndFines();
        // The setting is put on the session before the window is built.
        s.config.scanMsgBox = scanMsgBox;
        ReturnWindow w(db, s);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        scanHere(QStringLiteral("B9"));
        QCOMPARE(w.statusText(), QStringLiteral("没有找到未还的借阅记录: B9"));
        scanHere(QStringLiteral("B1"));
        QCOMPARE(w.statusText(), QStringLiteral("超期罚金是:0.5 元.  按编号找到 1 条未还记录"));
        pressHere(Qt::Key_F9);
        QVERIFY(w.statusText().startsWith(QStringLiteral("归还完毕!  ")));
        // MessageRecorder catches every box: with 0 there are none, with 1 the three texts in the
        // order they were said.
        QCOMPARE(messages.texts, boxes);
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("已还"), QStringLiteral("编号='B1'")), QStringLiteral("是"));
    }

    // 扫描即归还 (ScanReturn "1"): a scan that finds one open loan returns it at once
    // with the proposed figures; a scan that finds several waits for the operator.
    void scanReturnsAtOnce_data() { TestDatabase::addEngines(); }
    // The scan of TMB1 returns B1 at once: lent 12 days ago at 0.1 and 2 days overdue, it costs 12
    // × 0.1 = 1.2 and 2 × 0.5 = 1, leaving 5 − 1.2 − 1 = 2.8. B2 and B3 have no item rows.
    void scanReturnsAtOnce()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"), QStringLiteral("卡内金额=5;未还数量=3"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"), QStringLiteral("借阅日期=today-12;应还日期=today-2;租金=0.1"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B2"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B3"));
        MessageRecorder messages;
        LoginSession s = rentAndFines();
        s.config.scanReturn = QStringLiteral("1");
        ReturnWindow w(db, s);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        scanHere(QStringLiteral("TMB1"));
        // The status joins the return, the fine notice, the search count and the reader's balance.
        QCOMPARE(w.statusText(),
                 QStringLiteral("归还完毕!  超期罚金是:1 元.  按条形码找到 1 条未还记录  书名B1  读者: R1 读者R1  卡内金额: 2.8 元"));
        const QString b1 = QStringLiteral("编号='B1'");
        auto l = [&](const char *c) { return cell(db, QStringLiteral("借出记录"), QString::fromUtf8(c), b1); };
        QCOMPARE((QStringList{l("已还"), l("实际租期"), l("实际租金"), l("罚金")}), (QStringList{"是", "12", "1.2", "1"}));

        // Cancel empties the boxes, so the reader search below starts clean.
        QTest::mouseClick(child<QPushButton>(&w, "Button2"), Qt::LeftButton); // 取消: boxes emptied
        // The reader search finds two open loans, and with more than one found nothing is
        // returned.
        scan(child<QLineEdit>(&w, "Edit3"), QStringLiteral("R1"));
        QCOMPARE(child<QLabel>(&w, "countLabel")->text(), QStringLiteral("当前数量:2"));
        // Both remaining loans are still open.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 借出记录 where 已还=?"), {QStringLiteral("否")}).toInt(), 2);
        QVERIFY(messages.texts.isEmpty());
    }

    // 实际租期 takes whole days from 0 up; typing it recomputes 实际租金 until the
    // operator types a rent of his own.
    void daysAndRentTyped_data()
    {
        // Each step names a box and the text typed into it after selecting all of its text.
        QTest::addColumn<QStringList>("typing"); // "Edit4=…" or "Edit5=…", in order
        QTest::addColumn<QString>("rentShown");
        QTest::addColumn<QString>("refusal"); // at 归还; empty when returned
        QTest::addColumn<QString>("stored");  // 实际租期|实际租金 after 归还
        // 10 days at 0.3 propose 3; 4 days give 4 × 0.3 = 1.2.
        QTest::newRow("days carry the rent") << QStringList{"Edit4=4"} << "1.2" << "" << "4|1.2";
        QTest::newRow("zero days") << QStringList{"Edit4=0"} << "0" << "" << "0|0";
        // −3 is not taken, so the proposed 3 stays shown, and 归还 refuses and stores nothing.
        QTest::newRow("negative days refused") << QStringList{"Edit4=-3"} << "3" << "实际租期必须是0或正整数!" << "null|null";
        // keyClicks types one character at a time, so the rent shows 1.2 from the 4 typed before
        // the point, and the fraction is refused at 归还.
        QTest::newRow("fraction refused") << QStringList{"Edit4=4.5"} << "1.2" << "实际租期必须是0或正整数!" << "null|null";
        // A rent typed first is kept when days are typed afterwards.
        QTest::newRow("rent typed, then days") << QStringList{"Edit5=2", "Edit4=5"} << "2" << "" << "5|2";
        // A rent typed after the days replaces the recomputed 5 × 0.3 = 1.5.
        QTest::newRow("days, then rent") << QStringList{"Edit4=5", "Edit5=0.8"} << "0.8" << "" << "5|0.8";
    }
    // The loan stores null in 实际租期 and 实际租金, so the null|null rows show that a refusal writes
    // neither.
    void daysAndRentTyped()
    {
        QFETCH(QStringList, typing);
        QFETCH(QString, rentShown);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"), QStringLiteral("卡内金额=10;未还数量=1"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"), QStringLiteral("借阅日期=today-10;租金=0.3;实际租期=null;实际租金=null"));
        MessageRecorder messages;
        LoginSession s = rentAndFines();
        ReturnWindow w(db, s);
        w.show();
        scan(child<QLineEdit>(&w, "Edit1"), QStringLiteral("B1"));
        // The proposal is 10 × 0.3 = 3.
        QCOMPARE(text(&w, "Edit5"), QStringLiteral("3"));
        for (const QString &step : typing) {
            auto *box = child<QLineEdit>(&w, step.section(QLatin1Char('='), 0, 0));
            box->setFocus();
            // Selecting all makes the typed text replace what the box held.
            box->selectAll();
            QTest::keyClicks(box, step.section(QLatin1Char('='), 1));
        }
        QCOMPARE(text(&w, "Edit5"), rentShown);
        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
        // A refusal shows as exactly one message box; a return shows none.
        QCOMPARE(messages.texts, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        const QString where = QStringLiteral("编号='B1'");
        auto l = [&](const char *c) { return cell(db, QStringLiteral("借出记录"), QString::fromUtf8(c), where); };
        QCOMPARE(l("已还"), refusal.isEmpty() ? QStringLiteral("是") : QStringLiteral("否"));
        QCOMPARE(l("实际租期") + QLatin1Char('|') + l("实际租金"), stored);
    }

    void searchAndCard_data() { TestDatabase::addEngines(); }
    // R1 has card C-1 and one open loan of B1. Searching with nothing typed raises the prompt in a
    // box; an unknown card is said on the status line only; a known card fills the reader box,
    // empties the card box and lists the loan.
    void searchAndCard()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"), QStringLiteral("CardId=C-1"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"));
        MessageRecorder messages;
        LoginSession s = session();
        ReturnWindow w(db, s);
        w.show();
        QTest::mouseClick(child<QPushButton>(&w, "Button4"), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("请输入搜索条件!")});
        messages.clear();
        scan(child<QLineEdit>(&w, "Edit8"), QStringLiteral("C-9"));
        QCOMPARE(w.statusText(), QStringLiteral("找不到该卡号的资料!"));
        QVERIFY(w.statusIsRefusal());
        QVERIFY(messages.texts.isEmpty());
        scan(child<QLineEdit>(&w, "Edit8"), QStringLiteral("C-1"));
        QCOMPARE(text(&w, "Edit3"), QStringLiteral("R1"));
        QCOMPARE(text(&w, "Edit8"), QString());
        QCOMPARE(child<GridWidget>(&w, "DBGrid1")->rowCount(), 1);
        QVERIFY(messages.texts.isEmpty()); // due in 30 days: no fine
        // Rent off, fines on: the rent box is hidden, the fine boxes shown.
        QVERIFY(!child<QLineEdit>(&w, "Edit5")->isVisibleTo(&w));
        // The plain session has rent off and fines on: the rent box is hidden and the fine box
        // shown.
        QVERIFY(child<QLineEdit>(&w, "Edit7")->isVisibleTo(&w));
        // An unmatched number together with the reader R1 lists nothing, and the status names both
        // criteria.
        scan(child<QLineEdit>(&w, "Edit1"), QStringLiteral("none"));
        QCOMPARE(child<QLabel>(&w, "countLabel")->text(), QStringLiteral("当前数量:0"));
        QCOMPARE(w.statusText(), QStringLiteral("没有找到未还的借阅记录: none R1"));
        QVERIFY(messages.texts.isEmpty());
        // Cancel empties the boxes and closes the grid.
        QTest::mouseClick(child<QPushButton>(&w, "Button2"), Qt::LeftButton);
        QCOMPARE(text(&w, "Edit1"), QString());
        QCOMPARE(text(&w, "Edit3"), QString());
        QVERIFY(!child<GridWidget>(&w, "DBGrid1")->isOpen());
    }

    // Lost, with compensation and remark; days typed over carry the rent with them;
    // days that are not a whole number store nothing.
    void returnDetails_data() { TestDatabase::addEngines(); }
    // B1 was lent 10 days ago and is due in 5 at 0.3 a day, so it proposes 10 days, rent 3, −5
    // overdue and no fine.
    void returnDetails()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"), QStringLiteral("卡内金额=0;未还数量=1"));
        item(db, QStringLiteral("B1"), QStringLiteral("数量=0"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"), QStringLiteral("借阅日期=today-10;应还日期=today+5;租金=0.3"));
        MessageRecorder messages;
        LoginSession s = rentAndFines();
        ReturnWindow w(db, s);
        w.show();
        scan(child<QLineEdit>(&w, "Edit1"), QStringLiteral("B1"));
        QCOMPARE(figures(&w), QStringLiteral("10|3|-5|0"));

        auto *days = child<QLineEdit>(&w, "Edit4");
        // 4.5 is refused at 归还 by a box, and the loan stays open.
        days->selectAll();
        QTest::keyClicks(days, QStringLiteral("4.5"));
        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("实际租期必须是0或正整数!")});
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("已还"), QStringLiteral("编号='B1'")), QStringLiteral("否"));

        days->selectAll();
        QTest::keyClicks(days, QStringLiteral("4"));
        // 4 typed days recompute the rent to 4 × 0.3 = 1.2.
        QCOMPARE(text(&w, "Edit5"), QStringLiteral("1.2"));
        // Checking CheckBox1 shows the details group, whose condition list has three entries with
        // 完好 first.
        child<QCheckBox>(&w, "CheckBox1")->setChecked(true);
        QVERIFY(child<QGroupBox>(&w, "GroupBox2")->isVisibleTo(&w));
        auto *condition = child<QComboBox>(&w, "DBComboBox1");
        QCOMPARE(condition->currentText(), QStringLiteral("完好"));
        QCOMPARE(condition->count(), 3);
        condition->setCurrentText(QStringLiteral("丢失"));
        // DBEdit6 holds the compensation and DBMemo1 the remark.
        child<QLineEdit>(&w, "DBEdit6")->setText(QStringLiteral("40"));
        child<QPlainTextEdit>(&w, "DBMemo1")->setPlainText(QStringLiteral("读者说掉在车上"));
        messages.clear();
        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
        QVERIFY(messages.texts.isEmpty());
        // The card went below 0 by the rent: said with the balance.
        QCOMPARE(w.statusText(), QStringLiteral("归还完毕!  书名B1  读者: R1 读者R1  卡内金额: -1.2 元 (已透支)"));
        // The card goes from 0 to −1.2: only the rent is taken, the compensation of 40 is stored
        // but not charged, and the lost item keeps 数量 at 0.
        const QString where = QStringLiteral("编号='B1'");
        auto l = [&](const char *c) { return cell(db, QStringLiteral("借出记录"), QString::fromUtf8(c), where); };
        QCOMPARE((QStringList{l("实际租期"), l("实际租金"), l("物品状况"), l("赔偿金额"), l("归还备注")}),
                 (QStringList{"4", "1.2", "丢失", "40", "读者说掉在车上"}));
        QCOMPARE(cell(db, QStringLiteral("图书"), QStringLiteral("数量"), where), QStringLiteral("0"));
        QCOMPARE(cell(db, QStringLiteral("读者库"), QStringLiteral("卡内金额"), QStringLiteral("读者编号='R1'")), QStringLiteral("-1.2"));
    }
};

// QTEST_MAIN creates the full application the windows need.
QTEST_MAIN(TestReturnWindow)
#include "tst_return_window.moc"
