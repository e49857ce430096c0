// SPDX-License-Identifier: MIT
// The clean-up, backup and batch windows: their boxes, buttons, rows and messages.
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestRows.h"
#include "WindowLookup.h"
#include "maintenance/BackupWindowUi.h"
#include "maintenance/BatchChangesWindowUi.h"
#include "maintenance/CleanupWindowUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
using TestRows::count;

// Shown offscreen, so that clicks land on laid-out controls.
template <typename W>
void showWindow(W &w)
{
    // qFatal ends the whole run if the window is never exposed, since later clicks would miss.
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        qFatal("window not shown");
}

// A click on the check box's indicator.
void tick(QWidget &window, const char *box)
{
    QCheckBox *b = child<QCheckBox>(window, box);
    // Clicks 6 pixels from the left edge at half the height, which lands on the indicator rather
    // than the text.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

void click(QWidget &window, const char *button)
{
    // Clicks the centre of the named button.
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

// The eight clean-up boxes. CheckBox8 is left out because it works as the select-all box in
// cleanSelectAll.
const char *const kCleanBoxes[] = {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4",
                                   "CheckBox5", "CheckBox6", "CheckBox7", "CheckBox9"};
} // namespace

class TestMaintenanceWindows : public QObject
{
    Q_OBJECT
private slots:
    void cleanSelectAll()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        QVERIFY(t.ok());
        CleanupWindow w(t.db());
        showWindow(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("清理数据"));
        for (const char *name : kCleanBoxes)
            QVERIFY(!child<QCheckBox>(w, name)->isChecked());
        // Ticking CheckBox8 checks all eight boxes, and ticking CheckBox4 then clears just that
        // one, leaving 7. Ticking CheckBox8 again clears every box.
        tick(w, "CheckBox8");
        tick(w, "CheckBox4");
        int checked = 0;
        for (const char *name : kCleanBoxes)
            checked += child<QCheckBox>(w, name)->isChecked();
        QCOMPARE(checked, 7);
        QVERIFY(!child<QCheckBox>(w, "CheckBox4")->isChecked());
        tick(w, "CheckBox8");
        for (const char *name : kCleanBoxes)
            QVERIFY(!child<QCheckBox>(w, name)->isChecked());
    }

    // For each engine there are two rows: a wrong password, qwpz1, and a cancelled prompt where no
    // password is queued.
    void cleanPassword_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("typed");
        for (const char *e : {"sqlite", "postgresql"}) {
            const QString engine = QString::fromLatin1(e);
            QTest::newRow(qPrintable(engine + QStringLiteral(" wrong"))) << engine << false << QStringLiteral("qwpz1");
            QTest::newRow(qPrintable(engine + QStringLiteral(" cancelled"))) << engine << true << QString();
        }
    }
    void cleanPassword()
    {
        QFETCH(QString, engine);
        QFETCH(bool, cancel);
        QFETCH(QString, typed);
        OPEN_TEST_DATABASE(t, engine);
        t.db().exec(QStringLiteral("insert into 图书 (编号, 名称) values ('B1', '书')"));
        MessageRecorder messages;
        // Only the wrong-password row queues text for the prompt. Both rows expect the same
        // messages.
        if (!cancel)
            messages.passwords.enqueue(typed);
        CleanupWindow w(t.db());
        child<QCheckBox>(w, "CheckBox1")->setChecked(true);
        click(w, "Button1");
        QCOMPARE(messages.texts, (QStringList{QStringLiteral("请输入正确的密码"), QStringLiteral("密码错误!")}));
        // The prompt is followed by 密码错误!, the dialog is not accepted, and the book row is still
        // there.
        QCOMPARE(w.result(), int(QDialog::Rejected)); // not closed by 确定
        QCOMPARE(count(t.db(), QStringLiteral("select count(*) from 图书")), 1);
    }

    void cleanRuns_data() { TestDatabase::addEngines(); }
    void cleanRuns()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        db.exec(QStringLiteral("insert into 图书 (编号, 名称) values ('B1', '书')"));
        db.exec(QStringLiteral("insert into 借出记录 (读者编号, 编号, 已还) values ('R1', 'B1', '是')"));
        db.exec(QStringLiteral("insert into 借出记录 (读者编号, 编号, 已还) values ('R1', 'B2', '否')"));
        MessageRecorder messages;
        // qwpz is the password the clean-up accepts.
        messages.passwords.enqueue(QStringLiteral("qwpz"));
        CleanupWindow w(db);
        child<QCheckBox>(w, "CheckBox6")->setChecked(true);
        child<QCheckBox>(w, "CheckBox9")->setChecked(true);
        child<QCheckBox>(w, "CheckBox1")->setChecked(true);
        click(w, "Button1");
        // Each ticked clean-up reports its own message, in this fixed order.
        QCOMPARE(messages.texts, (QStringList{QStringLiteral("请输入正确的密码"), QStringLiteral("删除图书数据完毕!"),
                                              QStringLiteral("删除已还借阅记录数据完毕!"), QStringLiteral("删除出版社名完毕!")}));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(count(db, QStringLiteral("select count(*) from 图书")), 0);
        QCOMPARE(count(db, QStringLiteral("select count(*) from 出版社名")), 0);
        // The loan clean-up removes only the returned loan ('是'). The unreturned '否' loan is the
        // one row left.
        QCOMPARE(count(db, QStringLiteral("select count(*) from 借出记录 where 已还='否'")), 1);
        QCOMPARE(count(db, QStringLiteral("select count(*) from 借出记录")), 1);
    }

    void backupWindow()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        QVERIFY(t.ok());
        t.db().exec(QStringLiteral("insert into 图书 (编号, 名称) values ('B1', '书')"));
        MessageRecorder messages;
        QTemporaryDir dir;
        BackupWindow w(t.db());
        QCOMPARE(w.windowTitle(), QStringLiteral("备份数据"));
        auto *folder = child<QLineEdit>(w, "FolderEdit");
        folder->setText(dir.path());
        // setText does not emit editingFinished, so the signal is emitted by hand to make the
        // window read the folder. The folder starts empty.
        emit folder->editingFinished();
        QCOMPARE(child<QListWidget>(w, "FileListBox1")->count(), 0);
        click(w, "Button1");
        QCOMPARE(messages.texts, QStringList{QStringLiteral("备份成功!")});
        const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*备份.db")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QCOMPARE(child<QListWidget>(w, "FileListBox1")->count(), 1);
        // The list shows the bare file name, while the title joins 备份数据 and the full native path.
        QCOMPARE(child<QListWidget>(w, "FileListBox1")->item(0)->text(), files.first());
        QCOMPARE(w.windowTitle(), QStringLiteral("备份数据 ") + QDir::toNativeSeparators(QDir(dir.path()).filePath(files.first())));
        // After the backup, the shared connection is still open and the book row is intact.
        QVERIFY(t.db().isOpen());
        QCOMPARE(count(t.db(), QStringLiteral("select count(*) from 图书")), 1);

        messages.clear();
        // Pointing at a folder that does not exist gives one message with the failure prefix.
        folder->setText(dir.filePath(QStringLiteral("nosuch")));
        emit folder->editingFinished();
        click(w, "Button1");
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.last().startsWith(QStringLiteral("备份失败: ")), qPrintable(messages.last()));
    }

    void batchMove_data() { TestDatabase::addEngines(); }
    void batchMove()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        db.exec(QStringLiteral("insert into 存放位置 (存放位置名) values ('阅览室')"));
        db.exec(QStringLiteral("insert into 期刊 (编号, 名称, 存放位置) values ('Q1', '刊', '书库')"));
        db.exec(QStringLiteral("insert into 图书 (编号, 名称, 存放位置) values ('B1', '书', '书库')"));
        MessageRecorder messages;
        BatchChangesWindow w(db);
        showWindow(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("批处理"));
        auto *table = child<QComboBox>(w, "ComboBox1");
        auto *from = child<QComboBox>(w, "ComboBox2");
        auto *to = child<QComboBox>(w, "ComboBox3");
        QCOMPARE(table->currentText(), QStringLiteral("图书"));
        QVERIFY(!from->isEditable());
        // From starts non-editable, with two entries and nothing selected, so the first Button1
        // click only asks for a choice.
        QCOMPARE(from->count(), 2);
        QCOMPARE(from->currentIndex(), -1);

        click(w, "Button1");
        QCOMPARE(messages.texts, QStringList{QStringLiteral("请选择好再执行!")});

        messages.clear();
        table->setCurrentText(QStringLiteral("期刊"));
        from->setCurrentText(QStringLiteral("书库"));
        to->setCurrentText(QStringLiteral("阅览室"));
        click(w, "Button1");
        // The statement shown quotes values with double quotes on sqlite and single quotes on
        // postgresql.
        const QString q = engine == QLatin1String("sqlite") ? QStringLiteral("\"") : QStringLiteral("'");
        QCOMPARE(messages.texts, (QStringList{QStringLiteral("update 期刊 set 存放位置=%1阅览室%1 where 存放位置=%1书库%1").arg(q),
                                              QStringLiteral("完成!")}));
        QCOMPARE(count(db, QStringLiteral("select count(*) from 期刊 where 存放位置='阅览室'")), 1);
        // Only 期刊 was changed. The 图书 row in the same place is untouched.
        QCOMPARE(count(db, QStringLiteral("select count(*) from 图书 where 存放位置='书库'")), 1);
        // Button3 closes the window as accepted.
        click(w, "Button3");
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    void batchReaders_data() { TestDatabase::addEngines(); }
    void batchReaders()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        db.exec(QStringLiteral("insert into 单位名称 (单位名称) values ('外单位')"));
        db.exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名, 单位部门, CardId) values ('R1', '甲', '本单位', 'C1')"));
        db.exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名, 单位部门) values ('R2', '乙', '本单位')"));
        db.exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名, 单位部门) values ('R3', '丙', '外单位')"));
        MessageRecorder messages;
        BatchChangesWindow w(db);
        showWindow(w);
        // The reader page is the second tab. Its unit list is disabled until CheckBox3 is ticked.
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        auto *unitBox = child<QCheckBox>(w, "CheckBox3");
        auto *units = child<QComboBox>(w, "ComboBox6");
        QVERIFY(!units->isEnabled());
        unitBox->setChecked(true);
        QVERIFY(units->isEnabled());
        QCOMPARE(units->count(), 2);

        click(w, "Button2"); // ticked without a choice: nothing happens
        QVERIFY(messages.texts.isEmpty());

        units->setCurrentText(QStringLiteral("本单位"));
        const QString q = engine == QLatin1String("sqlite") ? QStringLiteral("\"") : QStringLiteral("'");
        const QString question = QStringLiteral("delete from 读者库 where 单位部门=%1本单位%1\n\n将删除 2 位读者, 确定要删除吗?").arg(q);
        // Queuing false answers no to the question. R1 and R2 are in 本单位, so it names 2 readers,
        // and nothing is deleted.
        messages.answers.enqueue(false);
        click(w, "Button2");
        QCOMPARE(messages.texts, QStringList{question});
        QCOMPARE(count(db, QStringLiteral("select count(*) from 读者库")), 3);

        messages.clear();
        // With no answer queued this time the deletion goes ahead, as the remaining count of 1
        // shows.
        click(w, "Button2");
        QCOMPARE(messages.texts, (QStringList{question, QStringLiteral("完成! 删除了 2 位读者.")}));
        QCOMPARE(count(db, QStringLiteral("select count(*) from 读者库")), 1);

        messages.clear();
        // No 本单位 readers remain, so a single message ends with 没有符合条件的读者.
        click(w, "Button2");
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.last().endsWith(QStringLiteral("没有符合条件的读者.")));
    }

    // Readers with open loans or money are kept: the question, the report afterwards and
    // a second run name how many and why.
    void batchReadersKeepsLoansAndMoney_data() { TestDatabase::addEngines(); }
    void batchReadersKeepsLoansAndMoney()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // R1 has an unreturned loan, R2 has 3.5 on the card, and R3 has neither, so only R3 can be
        // deleted. The kept line counts one of each.
        db.exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名, 单位部门, 卡内金额) values ('R1', '甲', '本单位', 0)"));
        db.exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名, 单位部门, 卡内金额) values ('R2', '乙', '本单位', 3.5)"));
        db.exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名, 单位部门) values ('R3', '丙', '本单位')"));
        db.exec(QStringLiteral("insert into 借出记录 (读者编号, 编号, 已还) values ('R1', 'B1', '否')"));
        MessageRecorder messages;
        BatchChangesWindow w(db);
        showWindow(w);
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        child<QCheckBox>(w, "CheckBox3")->setChecked(true);
        child<QComboBox>(w, "ComboBox6")->setCurrentText(QStringLiteral("本单位"));
        const QString q = engine == QLatin1String("sqlite") ? QStringLiteral("\"") : QStringLiteral("'");
        const QString statement = QStringLiteral("delete from 读者库 where 单位部门=%1本单位%1").arg(q);
        const QString kept = QStringLiteral("保留 2 位读者: 有未还借阅的 1 位, 卡内金额不为0的 1 位.");
        click(w, "Button2");
        // A single click produces the question, which includes the kept line and the 1 to delete,
        // and then the report, which repeats the kept line.
        QCOMPARE(messages.texts, (QStringList{statement + QStringLiteral("\n\n") + kept + QStringLiteral("\n将删除 1 位读者, 确定要删除吗?"),
                                              QStringLiteral("完成! 删除了 1 位读者.\n") + kept}));
        QCOMPARE(count(db, QStringLiteral("select count(*) from 读者库")), 2);

        messages.clear();
        // Only R1 and R2 remain and neither can go, so a single message says nothing can be
        // deleted and no rows change.
        click(w, "Button2");
        QCOMPARE(messages.texts, QStringList{statement + QStringLiteral("\n\n") + kept + QStringLiteral("\n没有可以删除的读者.")});
        QCOMPARE(count(db, QStringLiteral("select count(*) from 读者库")), 2);
    }
};

// QTEST_MAIN creates a full application, which the shown windows need.
QTEST_MAIN(TestMaintenanceWindows)
#include "tst_maintenance_windows.moc"
