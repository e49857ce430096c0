// SPDX-License-Identifier: MIT
// The lending window offscreen on both engines: the scanner's way through it from the
// keyboard only, its refusals and warnings on the status line (or in boxes when the
// workstation wants them), the pickers, removing lines, printing, and F5/F6 with the
// return window.
#include "CirculationFixtures.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "WindowHelpers.h"
#include "circulation/LendingWindowUi.h"
#include "circulation/ReturnWindowUi.h"
#include "circulation/ItemChoiceDialog.h"
#include "circulation/ItemPickerDialog.h"
#include "circulation/ReaderPickerDialog.h"
#include "circulation/ReaderOpenLoansWindowUi.h"
#include "circulation/ReceiptPrinter.h"
#include "foundation/GridWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace Fixture;

namespace {
QStringList lines(LendingWindow &w)
{
    QStringList out;
    auto *list = child<QTreeWidget>(&w, "ListView1");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}
} // namespace

class TestLendingWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { DayClock::setToday(day()); }
    void cleanup() { DayClock::setToday(QDate()); }

    // WinA "1", barcode focus: reader, two barcodes, Enter each time, then 借出.
    void scannerLendsTwoItems_data() { TestDatabase::addEngines(); }
    void scannerLendsTwoItems()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        db.exec(QStringLiteral("update 系统设置 set 借阅焦点条形码=?"), {true});
        db.exec(QStringLiteral("update 读者类别 set 租金=0.5"));
        reader(db, QStringLiteral("R1"), QStringLiteral("读者姓名=李四;CardId=900001;卡内金额=8"));
        item(db, QStringLiteral("B1"), QStringLiteral("名称=红楼梦;条形码=69001"));
        item(db, QStringLiteral("期刊:Q1"), QStringLiteral("名称=读者;条形码=69002;物品级别=null"));
        MessageRecorder messages;
        LoginSession s = session();
        s.config.winA = QStringLiteral("1");
        s.switches.启用租金功能 = s.switches.启用读者租金 = true;
        LendingWindow w(db, s);
        w.show();
        QVERIFY(child<QRadioButton>(&w, "RadioButton4")->isChecked());
        QCOMPARE(child<QLabel>(&w, "Label12")->text(), QStringLiteral("条形码"));
        QVERIFY(!child<QPushButton>(&w, "Button7")->isVisibleTo(&w));
        QVERIFY(child<QLabel>(&w, "enterHint")->isVisibleTo(&w));

        scan(child<QLineEdit>(&w, "Edit1"), QStringLiteral("900001"));
        QCOMPARE(text(&w, "DBEdit1"), QStringLiteral("R1"));
        QCOMPARE(text(&w, "readerName"), QStringLiteral("李四"));
        QCOMPARE(text(&w, "Edit3"), QStringLiteral("5"));
        QCOMPARE(text(&w, "Edit4"), QStringLiteral("30"));
        QCOMPARE(text(&w, "Edit5"), QStringLiteral("0.5"));
        QCOMPARE(text(&w, "readerBalance"), QStringLiteral("8"));
        QCOMPARE(text(&w, "Edit1"), QString());
        QCOMPARE(w.focusWidget(), child<QLineEdit>(&w, "Edit2"));

        scan(child<QLineEdit>(&w, "Edit2"), QStringLiteral("69001"));
        QCOMPARE(text(&w, "itemName"), QStringLiteral("红楼梦"));
        child<QRadioButton>(&w, "RadioButton2")->setChecked(true);
        QCOMPARE(child<QGroupBox>(&w, "GroupBox2")->title(), QStringLiteral("期刊"));
        scan(child<QLineEdit>(&w, "Edit2"), QStringLiteral("69002"));
        QCOMPARE(lines(w), (QStringList{"B1|69001|红楼梦|图书|30|0.5|普通|2024-04-14", "Q1|69002|读者|期刊|30|0.5||2024-04-14"}));
        QCOMPARE(child<QLabel>(&w, "countLabel")->text(), QStringLiteral("当前数量:2"));
        QVERIFY(messages.texts.isEmpty());

        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
        QCOMPARE(w.statusText(), QStringLiteral("借阅完毕!  读者: R1 李四, 2 件, 应还日期 2024-04-14"));
        QVERIFY(!w.statusIsRefusal());
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 借出记录 where 读者编号=?"), {QStringLiteral("R1")}).toInt(), 2);
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("类别"), QStringLiteral("编号=?"), {QStringLiteral("Q1")}),
                 QStringLiteral("期刊"));
        QVERIFY(lines(w).isEmpty());
        QCOMPARE(text(&w, "DBEdit1"), QString());
        QCOMPARE(child<QLabel>(&w, "countLabel")->text(), QStringLiteral("当前数量:0"));
    }

    // WinA not "1": Enter in the item box does nothing; "确定" looks up.
    void enterNeedsWinA_data() { TestDatabase::addEngines(); }
    void enterNeedsWinA()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"));
        item(db, QStringLiteral("B1"));
        MessageRecorder messages;
        LoginSession s = session();
        LendingWindow w(db, s);
        w.show();
        QVERIFY(child<QRadioButton>(&w, "RadioButton3")->isChecked());
        QVERIFY(child<QPushButton>(&w, "Button7")->isVisibleTo(&w));
        scan(child<QLineEdit>(&w, "Edit1"), QStringLiteral("R1"));
        scan(child<QLineEdit>(&w, "Edit2"), QStringLiteral("B1"));
        QVERIFY(lines(w).isEmpty());
        QVERIFY(db.scalar(QStringLiteral("select count(*) from 借出记录")).toInt() == 0); // Enter pressed no button
        QTest::mouseClick(child<QPushButton>(&w, "Button7"), Qt::LeftButton);
        QCOMPARE(lines(w).size(), 1);
        QVERIFY(messages.texts.isEmpty());
    }

    void refusalsAndWarnings_data() { TestDatabase::addEngines(); }
    void refusalsAndWarnings()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        db.exec(QStringLiteral("update 读者类别 set 借阅数量限制=1"));
        reader(db, QStringLiteral("R1"));
        reader(db, QStringLiteral("R2"), QStringLiteral("有效期=today-1"));
        item(db, QStringLiteral("B1"));
        item(db, QStringLiteral("B2"));
        item(db, QStringLiteral("B3"), QStringLiteral("状态=不外借"));
        MessageRecorder messages;
        LoginSession s = session();
        s.config.winA = QStringLiteral("1");
        LendingWindow w(db, s);
        w.show();
        auto *edit1 = child<QLineEdit>(&w, "Edit1");
        auto *edit2 = child<QLineEdit>(&w, "Edit2");

        // The refusals are said on the status line, in red; no box eats the next scan.
        auto refused = [&w](const QString &expected) {
            QCOMPARE(w.statusText(), expected);
            QVERIFY(w.statusIsRefusal());
        };

        // Items before a reader: refused, focus back to the reader box.
        scan(edit2, QStringLiteral("B1"));
        refused(QStringLiteral("请输入读者编号后按回车!"));
        QCOMPARE(w.focusWidget(), edit1);
        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
        refused(QStringLiteral("请输入读者编号后按回车!"));

        scan(edit1, QStringLiteral("R2"));
        refused(QStringLiteral("该读者有效期是: 2024-03-14 ,已经超期,不能借阅."));
        QCOMPARE(text(&w, "DBEdit1"), QString());
        QCOMPARE(edit1->selectedText(), QStringLiteral("R2"));
        scan(edit1, QStringLiteral("nobody"));
        refused(QStringLiteral("没有该编号/卡号的读者资料,请检查输入的是否正确!"));

        scan(edit1, QStringLiteral("R1"));
        scan(edit2, QStringLiteral("B3"));
        refused(QStringLiteral("该资料不外借,请与图书馆管理员联系!  按编号找到: B3 书名B3"));
        QCOMPARE(text(&w, "itemNumber"), QStringLiteral("B3")); // shown, not listed
        QCOMPARE(edit2->selectedText(), QStringLiteral("B3"));
        scan(edit2, QStringLiteral("B9"));
        refused(QStringLiteral("没有找到该图书的数据,请重新输入."));
        QCOMPARE(text(&w, "itemNumber"), QString()); // B3 is no longer shown
        QCOMPARE(text(&w, "itemName"), QString());
        scan(edit2, QStringLiteral("B1"));
        scan(edit2, QStringLiteral("B1")); // listed once, no refusal
        QVERIFY(!w.statusIsRefusal());
        scan(edit2, QStringLiteral("B2"));
        refused(QStringLiteral("提示:该读者超过借阅数量!  按编号找到: B2 书名B2, 应还日期 2024-04-14"));
        QCOMPARE(lines(w).size(), 2);
        QVERIFY(messages.texts.isEmpty());

        // 取消 asks about the selected line; No keeps it, Yes removes it.
        child<QTreeWidget>(&w, "ListView1")->setCurrentItem(child<QTreeWidget>(&w, "ListView1")->topLevelItem(0));
        messages.clear();
        messages.answers << false << true;
        QTest::mouseClick(child<QPushButton>(&w, "Button6"), Qt::LeftButton);
        QCOMPARE(lines(w).size(), 2);
        QTest::mouseClick(child<QPushButton>(&w, "Button6"), Qt::LeftButton);
        QCOMPARE(messages.texts, (QStringList{"您是否要删除\" B1\",\"书名B1\"", "您是否要删除\" B1\",\"书名B1\""}));
        QCOMPARE(lines(w).size(), 1);
        QCOMPARE(w.desk().pending().size(), 1);
        QCOMPARE(child<QLabel>(&w, "countLabel")->text(), QStringLiteral("当前数量:1"));

        // 取消全部 writes nothing and empties the window.
        QTest::mouseClick(child<QPushButton>(&w, "Button2"), Qt::LeftButton);
        QVERIFY(lines(w).isEmpty());
        QVERIFY(!w.desk().hasReader());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 借出记录")).toInt(), 0);
    }

    // The other workstation took the last copy: nothing lent, the list stays.
    void lastCopyGoneKeepsList_data() { TestDatabase::addEngines(); }
    void lastCopyGoneKeepsList()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"));
        item(db, QStringLiteral("B1"));
        item(db, QStringLiteral("B2"));
        MessageRecorder messages;
        LoginSession s = session();
        s.config.winA = QStringLiteral("1");
        LendingWindow w(db, s);
        w.show();
        scan(child<QLineEdit>(&w, "Edit1"), QStringLiteral("R1"));
        scan(child<QLineEdit>(&w, "Edit2"), QStringLiteral("B1"));
        scan(child<QLineEdit>(&w, "Edit2"), QStringLiteral("B2"));
        db.exec(QStringLiteral("update 图书 set 数量=0 where 编号=?"), {QStringLiteral("B1")});
        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
        QCOMPARE(w.statusText(), QStringLiteral("数量不足. 编号: B1, 名称: 书名B1"));
        QVERIFY(w.statusIsRefusal());
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(lines(w).size(), 2);
        QCOMPARE(text(&w, "DBEdit1"), QStringLiteral("R1"));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 借出记录")).toInt(), 0);
    }

    void switchesShowBoxes_data()
    {
        QTest::addColumn<bool>("rent");
        QTest::addColumn<bool>("readerRent");
        QTest::addColumn<bool>("validity");
        QTest::newRow("all off") << false << false << false;
        QTest::newRow("rent by reader") << true << true << true;
        QTest::newRow("rent by level") << true << false << false;
    }
    void switchesShowBoxes()
    {
        QFETCH(bool, rent);
        QFETCH(bool, readerRent);
        QFETCH(bool, validity);
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        MessageRecorder messages;
        LoginSession s = session();
        s.switches.启用租金功能 = rent;
        s.switches.启用读者租金 = readerRent;
        s.switches.启用读者有效期 = validity;
        s.config.jieChuHouDaYin = QStringLiteral("1");
        LendingWindow w(t.db(), s);
        QCOMPARE(child<QLineEdit>(&w, "readerBalance")->isVisibleTo(&w), rent);
        QCOMPARE(child<QLineEdit>(&w, "Edit5")->isVisibleTo(&w), rent && readerRent);
        QCOMPARE(child<QLineEdit>(&w, "Edit6")->isVisibleTo(&w), rent && !readerRent);
        QCOMPARE(child<QLineEdit>(&w, "DBEdit5")->isVisibleTo(&w), rent && !readerRent);
        QCOMPARE(child<QLineEdit>(&w, "readerExpiry")->isVisibleTo(&w), validity);
        QVERIFY(child<QCheckBox>(&w, "CheckBox1")->isChecked());
    }

    // Several books share a barcode: the operator picks the second.
    void sharedBarcodePicker_data() { TestDatabase::addEngines(); }
    void sharedBarcodePicker()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"));
        item(db, QStringLiteral("B1"), QStringLiteral("条形码=777"));
        item(db, QStringLiteral("B2"), QStringLiteral("条形码=777;名称=第二本"));
        MessageRecorder messages;
        LoginSession s = session();
        s.config.winA = QStringLiteral("1");
        LendingWindow w(db, s);
        w.show();
        child<QRadioButton>(&w, "RadioButton4")->setChecked(true);
        scan(child<QLineEdit>(&w, "Edit1"), QStringLiteral("R1"));
        int shown = 0;
        whenModal<ItemChoiceDialog>([&shown](ItemChoiceDialog *pick) {
            auto *grid = child<GridWidget>(pick, "DBGrid1");
            shown = grid->rowCount();
            grid->setCurrentRow(1);
            QTest::mouseClick(child<QPushButton>(pick, "Button1"), Qt::LeftButton);
        });
        scan(child<QLineEdit>(&w, "Edit2"), QStringLiteral("777"));
        QCOMPARE(shown, 2);
        QCOMPARE(lines(w), QStringList{QStringLiteral("B2|777|第二本|图书|30|0|普通|2024-04-14")});
    }

    // A double click on a box opens its picker; the pick is looked up at once.
    void pickers_data() { TestDatabase::addEngines(); }
    void pickers()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"), QStringLiteral("读者姓名=张三;py=ZS"));
        reader(db, QStringLiteral("R2"), QStringLiteral("读者姓名=王五;py=WW"));
        item(db, QStringLiteral("B1"), QStringLiteral("名称=围城;py=WC"));
        item(db, QStringLiteral("B2"), QStringLiteral("名称=边城;py=BC"));
        MessageRecorder messages;
        LoginSession s = session();
        LendingWindow w(db, s);
        w.show();
        int first = 0;
        whenModal<ReaderPickerDialog>([&first](ReaderPickerDialog *pick) {
            first = child<GridWidget>(pick, "DBGrid1")->rowCount();
            // The reader's password is not shown at the counter.
            const QStringList shown = child<GridWidget>(pick, "DBGrid1")->visibleFields();
            QVERIFY(shown.contains(QStringLiteral("读者编号")) && shown.contains(QStringLiteral("卡内金额")));
            QVERIFY(!shown.contains(QStringLiteral("密码"), Qt::CaseInsensitive));
            scan(child<QLineEdit>(pick, "Edit1"), QStringLiteral("ww"));
            QCOMPARE(child<GridWidget>(pick, "DBGrid1")->rowCount(), 1);
            QTest::mouseClick(child<QPushButton>(pick, "Button1"), Qt::LeftButton);
        });
        QTest::mouseDClick(child<QLineEdit>(&w, "Edit1"), Qt::LeftButton);
        QCOMPARE(first, 2);
        QCOMPARE(text(&w, "DBEdit1"), QStringLiteral("R2"));

        whenModal<ItemPickerDialog>([](ItemPickerDialog *pick) {
            scan(child<QLineEdit>(pick, "Edit2"), QStringLiteral("2"));
            QCOMPARE(child<GridWidget>(pick, "DBGrid1")->rowCount(), 1);
            emit child<GridWidget>(pick, "DBGrid1")->rowActivated(0);
        });
        QTest::mouseDClick(child<QLineEdit>(&w, "Edit2"), Qt::LeftButton);
        QCOMPARE(lines(w), QStringList{QStringLiteral("B2|TMB2|边城|图书|30|0|普通|2024-04-14")});

        // The reader's open loans.
        loan(db, QStringLiteral("R2"), QStringLiteral("B7"));
        int listed = -1;
        whenModal<ReaderOpenLoansWindow>([&listed](ReaderOpenLoansWindow *list) {
            listed = child<GridWidget>(list, "DBGrid1")->rowCount();
            QTest::mouseClick(child<QPushButton>(list, "Button1"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(&w, "Button8"), Qt::LeftButton);
        QCOMPARE(listed, 1);
    }

    void printsReceiptWhenTicked_data() { TestDatabase::addEngines(); }
    void printsReceiptWhenTicked()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"));
        item(db, QStringLiteral("B1"), QStringLiteral("名称=围城"));
        QTemporaryDir dir;
        MessageRecorder messages;
        LoginSession s = session();
        s.config.winA = QStringLiteral("1");
        s.config.posPort = dir.filePath(QStringLiteral("pos.prn"));
        LendingWindow w(db, s);
        w.show();
        child<QCheckBox>(&w, "CheckBox1")->setChecked(true);
        scan(child<QLineEdit>(&w, "Edit1"), QStringLiteral("R1"));
        scan(child<QLineEdit>(&w, "Edit2"), QStringLiteral("B1"));
        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
        QVERIFY(w.statusText().startsWith(QStringLiteral("借阅完毕!")));
        QVERIFY(ReceiptPrinter::waitForIdle(5000));
        QFile f(s.config.posPort);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains(QByteArray::fromHex("313acea7b3c70d0a"))); // "1:围城" CR LF
    }

    // WinA "1": a reader and three items scanned and lent with F9, the hands never
    // leaving the keyboard. The seeds focus 编号 while the labels carry barcodes, so two
    // items come by their barcode through the number box; the third by its number.
    void keyboardOnlyLending_data() { TestDatabase::addEngines(); }
    void keyboardOnlyLending()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        db.exec(QStringLiteral("update 读者类别 set 借阅天数=14"));
        reader(db, QStringLiteral("R1"), QStringLiteral("读者姓名=王芳;CardId=C-1"));
        item(db, QStringLiteral("B1"), QStringLiteral("名称=围城;条形码=TS000001"));
        item(db, QStringLiteral("B2"), QStringLiteral("名称=边城;条形码=TS000002"));
        item(db, QStringLiteral("B3"), QStringLiteral("名称=家;条形码=TS000003"));
        MessageRecorder messages;
        LoginSession s = session();
        s.config.winA = QStringLiteral("1");
        LendingWindow w(db, s);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *itemBox = child<QLineEdit>(&w, "Edit2");
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "Edit1"));
        QCOMPARE(child<QPushButton>(&w, "Button1")->text(), QStringLiteral("借出[F9]"));

        scanHere(QStringLiteral("C-1"));
        QCOMPARE(text(&w, "DBEdit1"), QStringLiteral("R1"));
        QCOMPARE(QApplication::focusWidget(), itemBox);
        scanHere(QStringLiteral("TS000002"));
        QCOMPARE(w.statusText(), QStringLiteral("按条形码找到: TS000002 边城, 应还日期 2024-03-29"));
        // Each scan replaces the one before: the box's text is selected after a lookup.
        QCOMPARE(itemBox->selectedText(), QStringLiteral("TS000002"));
        scanHere(QStringLiteral("B1"));
        QCOMPARE(w.statusText(), QStringLiteral("按编号找到: B1 围城, 应还日期 2024-03-29"));
        scanHere(QStringLiteral("TS000003"));
        QCOMPARE(itemBox->text(), QStringLiteral("TS000003"));
        QCOMPARE(lines(w), (QStringList{"B2|TS000002|边城|图书|14|0|普通|2024-03-29", "B1|TS000001|围城|图书|14|0|普通|2024-03-29",
                                        "B3|TS000003|家|图书|14|0|普通|2024-03-29"}));
        pressHere(Qt::Key_F9);
        QCOMPARE(w.statusText(), QStringLiteral("借阅完毕!  读者: R1 王芳, 3 件, 应还日期 2024-03-29"));
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 借出记录 where 读者编号=? and 应还日期=?"),
                           {QStringLiteral("R1"), QDate(2024, 3, 29)})
                     .toInt(),
                 3);
        QVERIFY(lines(w).isEmpty());
        // Ready for the next reader.
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&w, "Edit1"));
    }

    // Choosing the table or the key column leaves the focus in the item box with its
    // text selected, so that the next scan lands there.
    void choicesKeepFocusInItemBox_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("key");
        QTest::newRow("期刊") << "RadioButton2" << "期刊" << "编号";
        QTest::newRow("图书") << "RadioButton1" << "图书" << "编号";
        QTest::newRow("条形码") << "RadioButton4" << "图书" << "条形码";
        QTest::newRow("编号") << "RadioButton3" << "图书" << "编号";
    }
    void choicesKeepFocusInItemBox()
    {
        QFETCH(QString, radio);
        QFETCH(QString, title);
        QFETCH(QString, key);
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        MessageRecorder messages;
        LoginSession s = session();
        s.config.winA = QStringLiteral("1");
        LendingWindow w(t.db(), s);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *itemBox = child<QLineEdit>(&w, "Edit2");
        itemBox->setText(QStringLiteral("TS000009"));
        QTest::mouseClick(child<QRadioButton>(&w, radio), Qt::LeftButton);
        QVERIFY(child<QRadioButton>(&w, radio)->isChecked());
        QCOMPARE(child<QGroupBox>(&w, "GroupBox2")->title(), title);
        QCOMPARE(child<QLabel>(&w, "Label12")->text(), key);
        QCOMPARE(QApplication::focusWidget(), itemBox);
        QCOMPARE(itemBox->selectedText(), QStringLiteral("TS000009"));
    }

    // A workstation that wants the boxes (ScanMsgBox "1") gets them back, with the same
    // texts; the status line says it too. Without it no box comes.
    void scanMessageBoxes_data()
    {
        QTest::addColumn<QString>("scanMsgBox");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("status line only") << "0" << QStringList();
        QTest::newRow("boxes back")
            << "1" << QStringList{"没有找到该图书的数据,请重新输入.", "数量不足.", "借阅完毕!"};
    }
    void scanMessageBoxes()
    {
        QFETCH(QString, scanMsgBox);
        QFETCH(QStringList, boxes);
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"));
        reader(db, QStringLiteral("R2"));
        item(db, QStringLiteral("B1"));
        item(db, QStringLiteral("B2"), QStringLiteral("数量=0"));
        // Both copies of B2 are out; the earlier one is due back first.
        loan(db, QStringLiteral("R2"), QStringLiteral("B2"), QStringLiteral("应还日期=today+9"));
        loan(db, QStringLiteral("R2"), QStringLiteral("B2"), QStringLiteral("应还日期=today+4"));
        loan(db, QStringLiteral("R2"), QStringLiteral("B2"), QStringLiteral("应还日期=today+1;已还=是"));
        MessageRecorder messages;
        LoginSession s = session();
        s.config.winA = QStringLiteral("1");
        s.config.scanMsgBox = scanMsgBox;
        LendingWindow w(db, s);
        w.show();
        scan(child<QLineEdit>(&w, "Edit1"), QStringLiteral("R1"));
        scan(child<QLineEdit>(&w, "Edit2"), QStringLiteral("B7"));
        QCOMPARE(w.statusText(), QStringLiteral("没有找到该图书的数据,请重新输入."));
        scan(child<QLineEdit>(&w, "Edit2"), QStringLiteral("B2"));
        QCOMPARE(w.statusText(), QStringLiteral("数量不足.  全部借出, 最早应还 2024-03-19  按编号找到: B2 书名B2"));
        QVERIFY(w.statusIsRefusal());
        scan(child<QLineEdit>(&w, "Edit2"), QStringLiteral("B1"));
        QVERIFY(!w.statusIsRefusal());
        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
        QVERIFY(w.statusText().startsWith(QStringLiteral("借阅完毕!  ")));
        QCOMPARE(messages.texts, boxes);
    }

    // WinA not "1": Enter in the item box says on the status line how to look up.
    void enterWithoutWinASaysHow()
    {
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        reader(t.db(), QStringLiteral("R1"));
        MessageRecorder messages;
        LoginSession s = session();
        LendingWindow w(t.db(), s);
        w.show();
        scan(child<QLineEdit>(&w, "Edit1"), QStringLiteral("R1"));
        scan(child<QLineEdit>(&w, "Edit2"), QStringLiteral("B1"));
        QVERIFY(w.statusText().contains(QStringLiteral("请按\"确定\"")));
        QVERIFY(messages.texts.isEmpty());
    }

    // Lending never waits for the printer; a receipt that did not print is named.
    void receiptFailureNamed()
    {
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"));
        item(db, QStringLiteral("B1"));
        QTemporaryDir dir;
        MessageRecorder messages;
        LoginSession s = session();
        s.config.winA = QStringLiteral("1");
        s.config.posPort = dir.filePath(QStringLiteral("no-such-folder/pos.prn"));
        LendingWindow w(db, s);
        w.show();
        child<QCheckBox>(&w, "CheckBox1")->setChecked(true);
        scan(child<QLineEdit>(&w, "Edit1"), QStringLiteral("R1"));
        scan(child<QLineEdit>(&w, "Edit2"), QStringLiteral("B1"));
        QTest::mouseClick(child<QPushButton>(&w, "Button1"), Qt::LeftButton);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 借出记录")).toInt(), 1);
        QTRY_COMPARE(w.statusText(), QStringLiteral("借阅完毕!  读者: R1 读者R1, 1 件, 应还日期 2024-04-14  小票未能打印 (%1)")
                                         .arg(s.config.posPort));
        QVERIFY(w.statusIsRefusal());
        QVERIFY(messages.texts.isEmpty());
    }

    // F6 opens the return window beside the lending window, F5 back; closing either
    // closes the other.
    void lendingAndReturnClosePairwise()
    {
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        MessageRecorder messages;
        LoginSession s = session();
        QWidget main;
        LendingWindow::open(&main, t.db(), s, false);
        QPointer<LendingWindow> lending = LendingWindow::current();
        QVERIFY(lending);
        child<QAction>(lending, "N_Return")->trigger();
        QPointer<ReturnWindow> returning = ReturnWindow::current();
        QVERIFY(returning && returning->isVisible());
        child<QAction>(returning, "N_Borrow")->trigger(); // shows the same lending window
        QCOMPARE(LendingWindow::current(), lending.data());
        lending->close();
        QTRY_VERIFY(!lending && !returning);

        ReturnWindow::open(&main, t.db(), s);
        returning = ReturnWindow::current();
        child<QAction>(returning, "N_Borrow")->trigger();
        lending = LendingWindow::current();
        QVERIFY(lending && lending->isVisible() && !lending->isModal());
        returning->close();
        QTRY_VERIFY(!lending && !returning);
        QVERIFY(messages.texts.isEmpty());
    }
};

QTEST_MAIN(TestLendingWindow)
#include "tst_lending_window.moc"
