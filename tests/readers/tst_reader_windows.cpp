// SPDX-License-Identifier: MIT
// The registration, editing, state and reader management windows on both engines.
#include "ExternalTools.h"
#include "GridValues.h"
#include "MessageRecorder.h"
#include "ModalWindow.h"
#include "PythonScripts.h"
#include "TestDatabase.h"
#include "TestRows.h"
#include "WindowLookup.h"
#include "foundation/DayClock.h"
#include "foundation/ExcelExportUi.h"
#include "foundation/GridWidget.h"
#include "foundation/LoginSession.h"
#include "foundation/Money.h"
#include "foundation/ReportPreviewDialog.h"
#include "foundation/SqlValues.h"
#include "readers/ReaderStateWindowUi.h"
#include "readers/PhotoPickerUi.h"
#include "readers/ReaderAddWindowUi.h"
#include "readers/TopUpWindowUi.h"
#include "readers/ReaderEditWindowUi.h"
#include "readers/ReaderManagementWindowUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// Builds a session with every right index switched on, plus an operator name and a library name.
// The operator name is read back from 登记人 after a save, and the library name is counted on the
// printed cards.
LoginSession signedIn()
{
    LoginSession s;
    // Goes by the length of Rights::names(), so the session still grants every right when more
    // rights are added.
    for (int i = 0; i < Rights::names().size(); ++i)
        s.rights.setValue(i, true);
    s.OperatorName = QStringLiteral("王五");
    s.switches.图书馆名 = QStringLiteral("城东图书馆");
    return s;
}

// An empty card becomes a null CardId, so R3 in managementSearch has no card. Each reader gets a
// balance of 50, today's registration date and class 一班, and later steps count on all three: the
// top-up arithmetic, the date-range search and the class search.
void addReader(SharedConnection &db, const QString &number, const QString &name, const QString &card = QString())
{
    TestRows::addReader(db, number, name,
                        {{QStringLiteral("CardId"), card.isEmpty() ? QVariant() : QVariant(card)},
                         {QStringLiteral("性别"), QStringLiteral("女")},
                         {QStringLiteral("状态"), QStringLiteral("正常")},
                         {QStringLiteral("卡内金额"), 50},
                         {QStringLiteral("登记日期"), DayClock::now()},
                         {QStringLiteral("班级"), QStringLiteral("一班")}});
}

// Reads the 读者编号 column from the grid, so each check compares reader numbers in the grid's own
// order.
QStringList listed(GridWidget *grid)
{
    return gridColumn(grid, QStringLiteral("读者编号"), GridRead::Held);
}

// Saves a 30×40 green image in the given format. When padTo is set, zero bytes are appended until
// the file is exactly padTo bytes long.
QString writePicture(const QTemporaryDir &dir, const char *format, qint64 padTo = 0)
{
    QImage image(30, 40, QImage::Format_RGB32);
    image.fill(Qt::green);
    // The file name depends only on the format, so a second picture of the same format replaces
    // the first one in the shared directory.
    const QString file = dir.filePath(QStringLiteral("photo.") + QString::fromLatin1(format).toLower());
    image.save(file, format);
    if (padTo > 0) {
        QFile f(file);
        f.open(QIODevice::Append);
        f.write(QByteArray(padTo - f.size(), '\0'));
    }
    return file;
}
} // namespace

// One temporary directory, m_dir, holds the pictures and the card PDF for every test function of
// this class.
class TestReaderWindows : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Runs after each test function and clears the chooser, so a lambda holding one test's picture
    // path cannot answer a later test's photo button.
    void cleanup() { PhotoPicker::setChooser({}); }

    // Registration: bold boxes, live py, the photo, the fee row, clearing or keeping
    // the form, and the database's refusal of a second row with the same number.
    void registration_data() { TestDatabase::addEngines(); }
    void registration()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        MessageRecorder messages;
        LoginSession session = signedIn();
        session.switches.开户费 = Money::fromText(QStringLiteral("5.5"));
        session.switches.显示班级 = true;
        ReaderAddWindow w(db, session);
        w.show();
        // With 显示班级 set, the editable class box ComboBox5 shows and ComboBox6 stays hidden.
        QVERIFY(child<QComboBox>(&w, "ComboBox5")->isVisible());
        QVERIFY(!child<QComboBox>(&w, "ComboBox6")->isVisible());
        QCOMPARE(child<QComboBox>(&w, "ComboBox2")->currentText(), QStringLiteral("普通"));
        // The default expiry date is today plus 14600 days, and the test pins it to that exact
        // date.
        QCOMPARE(child<QDateEdit>(&w, "DateTimePicker1")->date(), DayClock::today().addDays(14600));

        // An empty form is refused with one message and nothing else.
        child<QPushButton>(&w, "Button1")->click();
        QCOMPARE(messages.texts, QStringList{QStringLiteral("字体加重的项目必须填写!")});
        // A number of blanks only is no number: refused before the database sees it.
        child<QLineEdit>(&w, "Edit1")->setText(QStringLiteral("   "));
        child<QLineEdit>(&w, "Edit2")->setText(QStringLiteral("李四"));
        messages.clear();
        child<QPushButton>(&w, "Button1")->click();
        QCOMPARE(messages.texts, QStringList{QStringLiteral("字体加重的项目必须填写!")});
        // The count stays 0, which shows the blank-only number never reached an insert.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 读者库")).toInt(), 0);

        child<QLineEdit>(&w, "Edit1")->setText(QStringLiteral("R1"));
        child<QLineEdit>(&w, "Edit2")->setText(QStringLiteral("张三丰")); // as typed: textChanged
        // Edit6 is filled by the name box's textChanged handler, so setText alone is enough: 张三丰
        // gives ZSF.
        QCOMPARE(child<QLineEdit>(&w, "Edit6")->text(), QStringLiteral("ZSF"));
        child<QComboBox>(&w, "ComboBox5")->setEditText(QStringLiteral("三(2)班"));
        // Both quote kinds are in the address, and the stored value must come back unchanged.
        child<QLineEdit>(&w, "Edit5")->setText(QStringLiteral("O'Neil \"路\""));
        // A photo over 2 MB is refused; a PNG is taken and stored as a bitmap.
        const QString big = writePicture(m_dir, "BMP", 2097153);
        PhotoPicker::setChooser([big] { return big; });
        child<QPushButton>(&w, "Button4")->click();
        // Only the start of the message is compared, because the refusal text continues after it.
        QVERIFY(messages.last().startsWith(QStringLiteral("添加失败:图片文件不能超过2MB")));
        const QString png = writePicture(m_dir, "PNG");
        PhotoPicker::setChooser([png] { return png; });
        // The PNG is accepted here. The stored pic is checked further down and starts with "BM",
        // the bitmap signature, so the window converts the image rather than storing the PNG
        // bytes.
        child<QPushButton>(&w, "Button4")->click();
        messages.clear();
        child<QPushButton>(&w, "Button1")->click();
        QCOMPARE(messages.texts, QStringList{QStringLiteral("保存完毕")});
        // CheckBox1 is checked by default, and in that state a successful save empties the form.
        QCOMPARE(child<QLineEdit>(&w, "Edit1")->text(), QString()); // cleared for the next one

        QSqlQuery q = db.exec(QStringLiteral("select 读者姓名, py, 班级, 住址, pic, 登记人 from 读者库"));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QStringLiteral("ZSF"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("三(2)班"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("O'Neil \"路\""));
        QVERIFY(q.value(4).toByteArray().startsWith("BM"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("王五"));
        q.finish();
        // The session's 开户费 of 5.5 produces exactly one 收入 row named 开户费 for this registration.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 收入 where 项目='开户费'")).toInt(), 1);

        // Kept values: the second save of the same number is the database's refusal.
        child<QCheckBox>(&w, "CheckBox1")->setChecked(false);
        child<QLineEdit>(&w, "Edit1")->setText(QStringLiteral("R2"));
        child<QLineEdit>(&w, "Edit2")->setText(QStringLiteral("李四"));
        messages.clear();
        child<QPushButton>(&w, "Button1")->click();
        child<QPushButton>(&w, "Button1")->click();
        // The engine's refusal text differs between engines, so it is only checked to be non-empty
        // and not the success message.
        QCOMPARE(messages.texts.size(), 2);
        QCOMPARE(messages.texts.first(), QStringLiteral("保存完毕"));
        QVERIFY(messages.texts.last() != QStringLiteral("保存完毕") && !messages.texts.last().isEmpty());
        QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("李四"));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 读者库")).toInt(), 2);
        // Two 收入 rows, one for each successful save, so the refused save added no fee.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 收入")).toInt(), 2);
        QVERIFY(w.savedAny());
    }

    // The list on opening, rights, the hidden class column, and the search box.
    void managementSearch_data() { TestDatabase::addEngines(); }
    void managementSearch()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        MessageRecorder messages;
        LoginSession session = signedIn();
        // With qxdel off, delete (ToolButton3) is disabled even when rows are listed.
        session.rights.qxdel = false;
        {
            // This window is opened on an empty table and destroyed before any rows exist: with
            // nothing listed, ToolButton11 is disabled.
            ReaderManagementWindow empty(db, session);
            QVERIFY(!child<QToolButton>(&empty, "ToolButton11")->isEnabled());
        }
        // The rows are inserted as R2, R1, R3 but listed as R1, R2, R3, so the window orders the
        // list itself.
        addReader(db, QStringLiteral("R2"), QStringLiteral("张三"), QStringLiteral("C-0002"));
        addReader(db, QStringLiteral("R1"), QStringLiteral("张三丰"), QStringLiteral("C-0001"));
        addReader(db, QStringLiteral("R3"), QStringLiteral("O'Neil"));
        ReaderManagementWindow w(db, session);
        w.show();
        GridWidget *grid = w.grid();
        QCOMPARE(listed(grid), (QStringList{"R1", "R2", "R3"}));
        QVERIFY(child<QToolButton>(&w, "ToolButton11")->isEnabled());
        QVERIFY(!child<QToolButton>(&w, "ToolButton3")->isEnabled());
        QVERIFY(child<QToolButton>(&w, "ToolButton1")->isEnabled());
        QVERIFY(!child<QDateEdit>(&w, "DTP1")->isEnabled());
        // The last 30 days and today: the to-date takes in its whole day.
        QCOMPARE(child<QDateEdit>(&w, "DTP1")->date(), DayClock::today().addDays(-30));
        QCOMPARE(child<QDateEdit>(&w, "DTP2")->date(), DayClock::today());
        // The footer under 读者编号 carries the row count.
        QCOMPARE(grid->footerText(QStringLiteral("读者编号")), QStringLiteral("3"));
        // This session does not set 显示班级, so the class column stays out of the visible fields.
        QVERIFY(!grid->visibleFields().contains(QStringLiteral("班级")));

        auto *field = child<QComboBox>(&w, "ComboBox1");
        auto *value = child<QLineEdit>(&w, "Edit1");
        // A swiped card lists its reader and leaves the box empty for the next card.
        field->setCurrentText(QStringLiteral("读者卡号"));
        // The padding around the card number is trimmed. Return runs the search and then empties
        // the box.
        value->setText(QStringLiteral("  C-0002 "));
        QTest::keyClick(value, Qt::Key_Return);
        QCOMPARE(listed(grid), QStringList{"R2"});
        QCOMPARE(value->text(), QString());
        // The hidden class column can still be searched.
        field->setCurrentText(QStringLiteral("班级"));
        // The text 一 matches the 一班 given to all three readers.
        value->setText(QStringLiteral("一"));
        child<QPushButton>(&w, "Button1")->click();
        QCOMPARE(listed(grid).size(), 3);
        field->setCurrentText(QStringLiteral("读者姓名"));
        // With RadioButton1 set, 张三 finds R2 but not 张三丰, and ToolButton8 runs the same search as
        // Button1.
        child<QRadioButton>(&w, "RadioButton1")->setChecked(true);
        value->setText(QStringLiteral("张三"));
        child<QToolButton>(&w, "ToolButton8")->click();
        QCOMPARE(listed(grid), QStringList{"R2"});
        QVERIFY(messages.texts.isEmpty());

        // Refusals leave the list as it was.
        field->setEditText(QStringLiteral("名字"));
        child<QPushButton>(&w, "Button1")->click();
        QCOMPARE(messages.last(), QStringLiteral("读者库中没有字段\"名字\"!"));
        // A value of blanks only is refused and the box is emptied.
        value->setText(QStringLiteral("   "));
        child<QPushButton>(&w, "Button1")->click();
        QCOMPARE(messages.last(), QStringLiteral("请填写好查询条件!"));
        QCOMPARE(value->text(), QString());
        QCOMPARE(listed(grid), QStringList{"R2"});

        // Blanks with the date range: everyone registered in it (today is inside).
        child<QCheckBox>(&w, "CheckBox1")->setChecked(true);
        QVERIFY(child<QDateEdit>(&w, "DTP1")->isEnabled());
        child<QPushButton>(&w, "Button1")->click();
        QStringList all = listed(grid);
        all.sort();
        QCOMPARE(all, (QStringList{"R1", "R2", "R3"}));
        // After ToolButton5 the grid still holds all three rows.
        child<QToolButton>(&w, "ToolButton5")->click();
        QCOMPARE(grid->rowCount(), 3);
    }

    // Delete asks with the reader's name and removes the row even with loans open.
    void managementDelete_data() { TestDatabase::addEngines(); }
    // R2 is given 未还数量=1, and the deletion still goes through.
    void managementDelete()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        MessageRecorder messages;
        LoginSession session = signedIn();
        addReader(db, QStringLiteral("R1"), QStringLiteral("张三"));
        addReader(db, QStringLiteral("R2"), QStringLiteral("李四"));
        db.exec(QStringLiteral("update 读者库 set 未还数量=1 where 读者编号='R2'"));
        ReaderManagementWindow w(db, session);
        // locate makes R2 the current row, which is the row delete acts on.
        w.grid()->locate(QStringLiteral("读者编号"), QStringLiteral("R2"));
        // The queued false answers the first confirmation with no. With the queue empty, the
        // second confirmation is answered yes, as the removal shows.
        messages.answers.enqueue(false);
        child<QToolButton>(&w, "ToolButton3")->click();
        // The question quotes the name with a blank before it.
        QCOMPARE(messages.last(), QStringLiteral("您是否要删除\" 李四\""));
        QCOMPARE(w.grid()->rowCount(), 2);
        child<QToolButton>(&w, "ToolButton3")->click();
        QCOMPARE(listed(w.grid()), QStringList{"R1"});
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 读者库")).toInt(), 1);
    }

    // Edit, state and top-up open on the current reader and the list shows the change.
    void windowsOnCurrentReader_data() { TestDatabase::addEngines(); }
    void windowsOnCurrentReader()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        MessageRecorder messages;
        LoginSession session = signedIn();
        addReader(db, QStringLiteral("R1"), QStringLiteral("张三"));
        addReader(db, QStringLiteral("R2"), QStringLiteral("李四"));
        // This open loan belongs to R2. After the number is changed to R9, the loan row still
        // carries R2, because the edit does not carry the new number into 借出记录.
        db.exec(QStringLiteral("insert into 借出记录 (读者编号, 已还) values ('R2', '否')"));
        ReaderManagementWindow w(db, session);
        w.show();
        QVERIFY(w.grid()->locate(QStringLiteral("读者编号"), QStringLiteral("R2")));

        const QString jpeg = writePicture(m_dir, "JPEG");
        PhotoPicker::setChooser([jpeg] { return jpeg; });
        // whenModal must be armed before the click on ToolButton2, because the handler runs while
        // the edit window is shown modally.
        whenModal<ReaderEditWindow>([](ReaderEditWindow *e) {
            child<QPushButton>(e, "Button4")->click(); // 更改照片
            // The balance of 50 from addReader is shown and cannot be edited here.
            QCOMPARE(child<QLineEdit>(e, "DBEdit8")->text(), QStringLiteral("50"));
            QVERIFY(child<QLineEdit>(e, "DBEdit8")->isReadOnly());
            child<QLineEdit>(e, "DBEdit1")->setText(QStringLiteral("R9"));
            child<QLineEdit>(e, "DBEdit2")->setText(QStringLiteral("李思"));
            // py follows the new name: 李思 gives LS.
            QCOMPARE(child<QLineEdit>(e, "DBEdit11")->text(), QStringLiteral("LS"));
            child<QPushButton>(e, "Button1")->click();
        });
        child<QToolButton>(&w, "ToolButton2")->click();
        QCOMPARE(listed(w.grid()), (QStringList{"R1", "R9"}));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 借出记录 where 读者编号='R2'")).toInt(), 1);
        // A JPEG is stored as a bitmap too.
        QVERIFY(db.scalar(QStringLiteral("select pic from 读者库 where 读者编号='R9'")).toByteArray().startsWith("BM"));

        QVERIFY(w.grid()->locate(QStringLiteral("读者编号"), QStringLiteral("R9")));
        // The state window opens on the current row, which is R9 after the edit and relocate.
        whenModal<ReaderStateWindow>([](ReaderStateWindow *s) {
            QCOMPARE(child<QLineEdit>(s, "DBEdit2")->text(), QStringLiteral("李思"));
            child<QComboBox>(s, "DBComboBox1")->setCurrentText(QStringLiteral("停用"));
            child<QPlainTextEdit>(s, "Memo1")->setPlainText(QStringLiteral("挂失"));
            child<QPushButton>(s, "Button1")->click();
        });
        child<QToolButton>(&w, "ToolButton12")->click();
        QCOMPARE(w.grid()->value(QStringLiteral("状态")).toString(), QStringLiteral("停用"));
        // The log text joins the number, the name, the new state in brackets and the memo, in that
        // order.
        QCOMPARE(db.scalar(QStringLiteral("select 说明 from 管理员日志")).toString(),
                 QStringLiteral("读者编号:R9,姓名:李思,状态改为:[停用],挂失"));

        whenModal<TopUpWindow>([](TopUpWindow *c) {
            QCOMPARE(child<QLineEdit>(c, "DBEdit1")->text(), QStringLiteral("R9"));
            auto *amount = child<QLineEdit>(c, "Edit1");
            amount->clear();
            // Only digits are accepted: x and - are dropped, so 2x0- becomes 20.
            QTest::keyClicks(amount, QStringLiteral("2x0-"));
            QCOMPARE(amount->text(), QStringLiteral("20"));
            // With CheckBox1 checked, the 20 is taken off the balance. 50 becomes 30 on the grid,
            // and the 收入 row records -20.
            child<QCheckBox>(c, "CheckBox1")->setChecked(true);
            QTest::keyClick(amount, Qt::Key_Return);
        });
        child<QToolButton>(&w, "ToolButton11")->click();
        QCOMPARE(messages.texts, QStringList{QStringLiteral("充值成功!")});
        QCOMPARE(Money::fromVariant(w.grid()->value(QStringLiteral("卡内金额"))).toString(), QStringLiteral("30"));
        QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("select 金额 from 收入"))).toString(), QStringLiteral("-20"));
    }

    // The editing window shows the stored py and keeps it while the name stays; its
    // password box is masked and 重置密码 puts 8316 back. The state window shows a
    // state other than 正常 and 停用, and saving it unchanged keeps it.
    void editAndStateKeepWhatWasNotTouched_data() { TestDatabase::addEngines(); }
    // The reader is seeded with an imported py, a password and the state 挂失, none of which the
    // windows would produce themselves.
    void editAndStateKeepWhatWasNotTouched()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        MessageRecorder messages;
        LoginSession session = signedIn();
        TestRows::addReader(db, QStringLiteral("R1"), QStringLiteral("张三"),
                            {{QStringLiteral("py"), QStringLiteral("zs-import")},
                             {QStringLiteral("密码"), QStringLiteral("secret")},
                             {QStringLiteral("状态"), QStringLiteral("挂失")}});
        // Reads a column of the first row of 读者库. That row is R1 here, because R1 is the only
        // reader.
        auto stored = [&db](const char *column) {
            return db.scalar(QStringLiteral("select %1 from 读者库").arg(QString::fromUtf8(column))).toString();
        };
        {
            // The window is opened directly on R1, without the management window.
            ReaderEditWindow e(db, session, QStringLiteral("R1"));
            QCOMPARE(text(&e, "DBEdit11"), QStringLiteral("zs-import"));
            QCOMPARE(text(&e, "DBEdit7"), QStringLiteral("挂失"));
            auto *password = child<QLineEdit>(&e, "passwordEdit");
            QCOMPARE(password->echoMode(), QLineEdit::Password);
            QCOMPARE(password->text(), QStringLiteral("secret"));
            // Only the phone changes. The save must still leave the stored py and password as they
            // were.
            child<QLineEdit>(&e, "DBEdit5")->setText(QStringLiteral("12345"));
            click(&e, "Button1");
        }
        QCOMPARE(stored("联系电话"), QStringLiteral("12345"));
        QCOMPARE(stored("py"), QStringLiteral("zs-import"));
        QCOMPARE(stored("密码"), QStringLiteral("secret"));
        {
            ReaderEditWindow e(db, session, QStringLiteral("R1"));
            auto *name = child<QLineEdit>(&e, "DBEdit2");
            name->setText(QStringLiteral("李四"));
            QCOMPARE(text(&e, "DBEdit11"), QStringLiteral("LS"));
            // Going back to the stored name restores the stored py, not the ZS the name would
            // produce.
            name->setText(QStringLiteral("张三")); // back to the stored name: the stored py
            QCOMPARE(text(&e, "DBEdit11"), QStringLiteral("zs-import"));
            // Resetting fills the password box with 8316, and the save stores it.
            click(&e, "resetPasswordButton");
            QCOMPARE(text(&e, "passwordEdit"), QStringLiteral("8316"));
            click(&e, "Button1");
        }
        QCOMPARE(stored("py"), QStringLiteral("zs-import"));
        QCOMPARE(stored("密码"), QStringLiteral("8316"));
        {
            ReaderStateWindow s(db, session, QStringLiteral("R1"));
            auto *state = child<QComboBox>(&s, "DBComboBox1");
            QCOMPARE(state->currentText(), QStringLiteral("挂失"));
            // The three entries are 正常, 停用 and the reader's own 挂失.
            QCOMPARE(state->count(), 3);
            click(&s, "Button1");
        }
        QCOMPARE(stored("状态"), QStringLiteral("挂失"));
        QVERIFY(messages.texts.isEmpty());
    }

    // Library cards from the listed readers, with the library name and the back text.
    void cardsFromTheList()
    {
        // The test is skipped when pdftotext is missing, because the page text is read with it.
        // The test runs on sqlite only.
        REQUIRE_TOOL(!(!ExternalTools::available(QStringLiteral("pdftotext"))), "poppler-utils is not installed");
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        SharedConnection &db = t.db();
        MessageRecorder messages;
        LoginSession session = signedIn();
        // The back text goes in as a bound parameter.
        db.exec(QStringLiteral("update 系统设置 set 借阅证背面文字=?"), {QStringLiteral("遗失请及时挂失")});
        addReader(db, QStringLiteral("R1"), QStringLiteral("张三"));
        addReader(db, QStringLiteral("R2"), QStringLiteral("李四"));
        ReaderManagementWindow w(db, session);
        w.show();
        const QString file = m_dir.filePath(QStringLiteral("cards.pdf"));
        // The handler saves the preview as a PDF and closes it with reject.
        whenModal<ReportPreviewDialog>([file](ReportPreviewDialog *p) {
            p->saveAsPdf(file);
            p->reject();
        });
        child<QToolButton>(&w, "ToolButton9")->click();
        // Page 1 holds both fronts, hence the library name twice. Page 2 holds both backs, so the
        // back text also appears twice.
        QCOMPARE(ExternalTools::pdfPageCount(file), 2);
        const QString front = ExternalTools::pdfPageText(file, 1);
        QCOMPARE(front.count(QStringLiteral("城东图书馆")), 2);
        QVERIFY(front.contains(QStringLiteral("姓名:李四")));
        QCOMPARE(ExternalTools::pdfPageText(file, 2).count(QStringLiteral("遗失请及时挂失")), 2);
        QVERIFY(messages.texts.isEmpty());
    }

    // The export writes every field of the listed rows; a second reader reads them back.
    void exportList_data() { TestDatabase::addEngines(); }
    void exportList()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        MessageRecorder messages;
        LoginSession session = signedIn();
        addReader(db, QStringLiteral("R1"), QStringLiteral("张\"三'"));
        addReader(db, QStringLiteral("R2"), QStringLiteral("李四"));
        QTemporaryDir out;
        QString opened;
        // The export is redirected to a temporary folder, and the opener records the path instead
        // of launching a program. Both are reset afterwards so later tests get the defaults again.
        ExcelExportUi::setFolder(out.path());
        ExcelExportUi::setOpener([&opened](const QString &f) {
            opened = f;
            return true;
        });
        ReaderManagementWindow w(db, session);
        // The search 张 leaves only R1 listed, the name with both quote kinds.
        child<QComboBox>(&w, "ComboBox1")->setCurrentText(QStringLiteral("读者姓名"));
        child<QLineEdit>(&w, "Edit1")->setText(QStringLiteral("张"));
        child<QPushButton>(&w, "Button1")->click();
        child<QToolButton>(&w, "ToolButton10")->click();
        ExcelExportUi::setFolder(QString());
        ExcelExportUi::setOpener({});
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(QFile::exists(opened));

        // The file is read back only when a Python with openpyxl is found; otherwise the test is
        // skipped.
        const QString python = PythonScripts::interpreterWith(QStringLiteral("openpyxl"));
        REQUIRE_TOOL(!(python.isEmpty()), "no Python 3 with openpyxl to read the file back");
        QByteArray output;
        QString error;
        // The script prints the row count, header cells 0 and 19, and the first data row's cells 1
        // and 17.
        QVERIFY2(PythonScripts::run(python,
                                    {QStringLiteral("-c"),
                                     QStringLiteral("import sys,openpyxl\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                                    "rows=list(ws.iter_rows(values_only=True))\n"
                                                    "print(len(rows)); print(rows[0][0], rows[0][19]); print(rows[1][1], rows[1][17])"),
                                     opened},
                                    &output, &error),
                 qPrintable(error));
        const QStringList lines = QString::fromUtf8(output).trimmed().split(QLatin1Char('\n'));
        // Two rows, a header plus R1, so the export follows the listed rows rather than the whole
        // table. Cell 17 of R1 holds the 50 from addReader.
        QCOMPARE(lines.value(0), QStringLiteral("2"));
        QCOMPARE(lines.value(1), QStringLiteral("读者编号 CardId"));
        QCOMPARE(lines.value(2), QStringLiteral("张\"三' 50"));
    }
};

// Generates main(), which runs every private slot of the class once for each engine row.
QTEST_MAIN(TestReaderWindows)
#include "tst_reader_windows.moc"
