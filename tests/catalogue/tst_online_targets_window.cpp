// SPDX-License-Identifier: MIT
// The target table editor offscreen, on both engines: adding, editing, ordering and
// deleting targets, passwords masked, the rights, and 测试 with the test it is given.
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "WindowHelpers.h"
#include "catalogue/OnlineTargets.h"
#include "catalogue/OnlineTargetsWindowUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace WindowHelpers;

namespace {

// Finds the window's widgets by their fixed object names through WindowHelpers::child, so each
// assertion names one control.
struct Editor {
    explicit Editor(QWidget *window) : w(window) {}
    QWidget *w;
    QToolButton *tool(const char *name) const { return child<QToolButton>(w, QLatin1String(name)); }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(w, QLatin1String(name)); }
    QComboBox *combo(const char *name) const { return child<QComboBox>(w, QLatin1String(name)); }
    QSpinBox *port() const { return child<QSpinBox>(w, "SpinEdit1"); }
    QCheckBox *enabled() const { return child<QCheckBox>(w, "CheckBox1"); }
    QTableView *grid() const { return child<QTableView>(w, "DBGrid1"); }
    QLabel *hint() const { return child<QLabel>(w, "Label1"); }
    // 添加 修改 保存 取消 删除 上移 下移 测试, each 1 when enabled.
    QString state() const
    {
        QString s;
        for (const char *name : {"ToolButton1", "ToolButton2", "ToolButton5", "ToolButton4", "ToolButton3",
                                 "ToolButton8", "ToolButton9", "ToolButton6"})
            s += tool(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    void press(const char *name) const { click(w, QLatin1String(name)); }
    // Searches column 0 of the grid's model for an exact, case-sensitive match and returns -1 when
    // no row has the name.
    int rowOf(const QString &name) const
    {
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            if (grid()->model()->index(r, 0).data().toString() == name)
                return r;
        return -1;
    }
    // Makes the found row current, and returns false without touching the grid when the name is
    // not listed.
    bool select(const QString &name) const
    {
        const int r = rowOf(name);
        if (r >= 0)
            grid()->setCurrentIndex(grid()->model()->index(r, 0));
        return r >= 0;
    }
    // The list's cell under the caption in the row of the named target.
    QString cell(const QString &name, const QString &caption) const
    {
        // Looks up the column by header caption so the test does not depend on column positions.
        // An unknown caption gives "<no column>", which no expected value matches.
        for (int c = 0; c < grid()->model()->columnCount(); ++c)
            if (grid()->model()->headerData(c, Qt::Horizontal).toString() == caption)
                return grid()->model()->index(rowOf(name), c).data().toString();
        return QStringLiteral("<no column>");
    }
    // Fills only the four boxes every target needs; the combo boxes, user, password and check box
    // keep what the window put there.
    void fill(const QString &name, const QString &host, int portNo, const QString &database)
    {
        edit("DBEdit1")->setText(name);
        edit("DBEdit2")->setText(host);
        port()->setValue(portNo);
        edit("DBEdit3")->setText(database);
    }
};

// Reads the database, not the grid, so assertions check what was actually saved.
QStringList storedNames(const SharedConnection &db)
{
    QStringList names;
    for (const OnlineTarget &t : OnlineTargets::list(db))
        names << t.name;
    return names;
}

// The password is set so that 测试 can be shown to receive it in clear.
OnlineTarget stored(const QString &name)
{
    OnlineTarget t;
    t.name = name;
    t.host = QStringLiteral("localhost");
    t.port = 9999;
    t.database = QStringLiteral("cnmarc");
    t.password = QStringLiteral("Geheim");
    return t;
}

// Browsing with no rows: only 添加 is enabled.
const QString kBrowsingEmpty = QStringLiteral("10000000");
// While editing, only 保存 and 取消 are enabled, and 测试 stays off when no test was given.
const QString kEditing = QStringLiteral("00110000");

} // namespace

class TestOnlineTargetsWindow : public QObject
{
    Q_OBJECT
private slots:
    // With no target the window says how to add one; 测试 is disabled without a test.
    void emptyWindowSaysHowToAdd()
    {
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        MessageRecorder messages;
        const LoginSession s = session(t.db());
        // The empty test argument leaves 测试 disabled throughout, as the final 0 in every state
        // shows.
        OnlineTargetsWindow window(t.db(), s, {});
        Editor e(&window);
        QCOMPARE(window.objectName(), QStringLiteral("Z3950TargetFm"));
        QCOMPARE(window.windowTitle(), QStringLiteral("联机编目目标设置"));
        QVERIFY(!e.hint()->isHidden());
        QVERIFY(e.hint()->text().contains(QStringLiteral("添加")));
        QVERIFY(e.hint()->text().contains(QStringLiteral("主机")));
        QCOMPARE(e.state(), kBrowsingEmpty);
        QCOMPARE(e.edit("DBEdit5")->echoMode(), QLineEdit::Password);
        QVERIFY(messages.texts.isEmpty());
    }

    void addEditOrderDelete_data() { TestDatabase::addEngines(); }
    void addEditOrderDelete()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        const SharedConnection &db = t.db();
        MessageRecorder messages;
        const LoginSession s = session(db);
        OnlineTargetsWindow window(t.db(), s, {});
        Editor e(&window);

        // A CNMARC target in GBK with a user and password.
        e.press("ToolButton1");
        // 添加 fills the defaults: port 210 and protocol z39.50.
        QCOMPARE(e.state(), kEditing);
        QCOMPARE(e.port()->value(), 210);
        QCOMPARE(e.combo("ComboBox1")->currentText(), QStringLiteral("z39.50"));
        e.fill(QStringLiteral("国家图书馆"), QStringLiteral("z.example.cn"), 2100, QStringLiteral("UCS01U"));
        e.combo("ComboBox4")->setCurrentText(QStringLiteral("gbk"));
        e.edit("DBEdit4")->setText(QStringLiteral("lib"));
        e.edit("DBEdit5")->setText(QStringLiteral("Pa55"));
        e.press("ToolButton5");
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(QLatin1Char('\n'))));
        // After the save, 添加, 修改 and 删除 are enabled. 上移 and 下移 stay off with a single row, and 测试
        // is off without a test.
        QCOMPARE(e.state(), QStringLiteral("11001000"));
        QVERIFY(e.hint()->isHidden());
        const OnlineTarget nlc = *OnlineTargets::find(db, QStringLiteral("国家图书馆"));
        QCOMPARE(nlc.host, QStringLiteral("z.example.cn"));
        QCOMPARE(nlc.port, 2100);
        QCOMPARE(nlc.database, QStringLiteral("UCS01U"));
        QCOMPARE(nlc.syntax, QStringLiteral("unimarc"));
        QCOMPARE(nlc.format, QStringLiteral("CNMARC"));
        QCOMPARE(nlc.charset, QStringLiteral("gbk"));
        QCOMPARE(nlc.user, QStringLiteral("lib"));
        QCOMPARE(nlc.password, QStringLiteral("Pa55"));
        QVERIFY(nlc.enabled);
        // The password is never shown in clear.
        QCOMPARE(e.cell(QStringLiteral("国家图书馆"), QStringLiteral("密码")), QStringLiteral("***"));
        QCOMPARE(e.edit("DBEdit5")->echoMode(), QLineEdit::Password);

        // An SRU target of MARC 21 records: choosing usmarc chooses the MARC 21 mapping.
        e.press("ToolButton1");
        e.fill(QStringLiteral("LC"), QStringLiteral("lx2.loc.gov"), 210, QStringLiteral("LCDB"));
        e.combo("ComboBox1")->setCurrentText(QStringLiteral("sru"));
        e.combo("ComboBox2")->setCurrentText(QStringLiteral("usmarc"));
        // Choosing the syntax usmarc switches ComboBox3 to "MARC 21" without the test touching it.
        QCOMPARE(e.combo("ComboBox3")->currentText(), QStringLiteral("MARC 21"));
        e.enabled()->setChecked(false);
        e.press("ToolButton5");
        QCOMPARE(storedNames(db), QStringList({QStringLiteral("国家图书馆"), QStringLiteral("LC")}));
        const OnlineTarget lc = *OnlineTargets::find(db, QStringLiteral("LC"));
        QVERIFY(lc.isSru() && lc.isMarc21() && !lc.enabled);
        QCOMPARE(lc.syntax, QStringLiteral("usmarc"));
        // LC has no password, so its cell is empty instead of stars.
        QCOMPARE(e.cell(QStringLiteral("LC"), QStringLiteral("密码")), QString());
        QCOMPARE(e.cell(QStringLiteral("LC"), QStringLiteral("启用")), QStringLiteral("否"));
        // The newly saved row becomes the current one, here row 1.
        QCOMPARE(window.findChild<QTableView *>(QStringLiteral("DBGrid1"))->currentIndex().row(), 1);

        // A name taken in other letters is refused and the editing goes on; 取消 drops it.
        e.press("ToolButton1");
        e.fill(QStringLiteral("lc"), QStringLiteral("other.example"), 210, QStringLiteral("x"));
        e.press("ToolButton5");
        // "lc" clashes with LC without regard to case. The state stays kEditing, so the typed
        // values remain for correcting.
        QCOMPARE(messages.last(), QStringLiteral("\"lc\"已经存在!"));
        QCOMPARE(e.state(), kEditing);
        e.edit("DBEdit2")->clear();
        e.press("ToolButton5");
        QCOMPARE(messages.last(), QStringLiteral("主机必须填写!"));
        // ToolButton4 is 取消. It drops the unsaved row, leaving two rows in both the grid and the
        // database.
        e.press("ToolButton4");
        QCOMPARE(e.grid()->model()->rowCount(), 2);
        QCOMPARE(storedNames(db).size(), 2);

        // 修改 changes the row in place; what was not touched (the password) stays.
        QVERIFY(e.select(QStringLiteral("国家图书馆")));
        // Selecting a row loads its stored values into the edit boxes.
        QCOMPARE(e.edit("DBEdit2")->text(), QStringLiteral("z.example.cn"));
        e.press("ToolButton2");
        QCOMPARE(e.state(), kEditing);
        e.port()->setValue(2200);
        e.press("ToolButton5");
        const OnlineTarget changed = *OnlineTargets::find(db, QStringLiteral("国家图书馆"));
        QCOMPARE(changed.port, 2200);
        // The password box was loaded with the stored password and left alone, so saving writes
        // the same value back.
        QCOMPARE(changed.password, QStringLiteral("Pa55"));
        QCOMPARE(e.cell(QStringLiteral("国家图书馆"), QStringLiteral("端口")), QStringLiteral("2200"));

        // Ordering: the last row cannot go down, the first not up; the moved row stays current.
        QVERIFY(e.select(QStringLiteral("LC")));
        // LC is the last row, so 上移 is enabled and 下移 is not.
        QCOMPARE(e.state(), QStringLiteral("11001100"));
        e.press("ToolButton8");
        QCOMPARE(storedNames(db), QStringList({QStringLiteral("LC"), QStringLiteral("国家图书馆")}));
        QCOMPARE(e.rowOf(QStringLiteral("LC")), 0);
        QCOMPARE(e.grid()->currentIndex().row(), 0);
        // At the top, 上移 turns off and 下移 turns on, because the moved row stayed current.
        QCOMPARE(e.state(), QStringLiteral("11001010"));
        e.press("ToolButton9");
        QCOMPARE(storedNames(db), QStringList({QStringLiteral("国家图书馆"), QStringLiteral("LC")}));

        // Deleting asks first.
        QVERIFY(e.select(QStringLiteral("国家图书馆")));
        messages.clear();
        // The first confirmation is answered no, so nothing is deleted. The second press queues no
        // answer, and the test expects the row to go.
        messages.answers.enqueue(false);
        e.press("ToolButton3");
        // The question quotes the name with a blank before it.
        QCOMPARE(messages.texts, QStringList{QStringLiteral("您是否要删除\" 国家图书馆\"")});
        QCOMPARE(storedNames(db).size(), 2);
        e.press("ToolButton3");
        QCOMPARE(storedNames(db), QStringList{QStringLiteral("LC")});
        // After a delete, the remaining row becomes current and its name fills DBEdit1.
        QCOMPARE(e.edit("DBEdit1")->text(), QStringLiteral("LC"));
        e.press("ToolButton3");
        QVERIFY(storedNames(db).isEmpty());
        // Deleting the last row shows the hint again and returns to the empty browsing state.
        QVERIFY(!e.hint()->isHidden());
        QCOMPARE(e.state(), kBrowsingEmpty);
    }

    // Without qxsysset the list is only shown; testing changes nothing and stays open.
    void rights()
    {
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        MessageRecorder messages;
        QCOMPARE(OnlineTargets::add(t.db(), stored(QStringLiteral("a"))), QString());
        QCOMPARE(OnlineTargets::add(t.db(), stored(QStringLiteral("b"))), QString());
        int tests = 0;
        // Counts its calls and always reports success with a fixed message, so the test can tell
        // whether 测试 ran.
        const OnlineTargets::TargetTest test = [&tests](const OnlineTarget &, QString *message) {
            ++tests;
            *message = QStringLiteral("连接成功, 找到 1 条记录.");
            return true;
        };
        // The comment above describes this session as lacking qxsysset; the session built without
        // the list below gets every command.
        const LoginSession s = session(t.db(), {QStringLiteral("qxsysset")});
        OnlineTargetsWindow window(t.db(), s, test);
        Editor e(&window);
        QVERIFY(e.select(QStringLiteral("b")));
        // Only 测试 is enabled.
        QCOMPARE(e.state(), QStringLiteral("00000001"));
        // Pressing every editing command while it is disabled must leave both stored targets
        // unchanged.
        for (const char *name : {"ToolButton1", "ToolButton2", "ToolButton3", "ToolButton8"})
            e.press(name);
        QCOMPARE(storedNames(t.db()), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        e.press("ToolButton6");
        QCOMPARE(tests, 1);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("连接成功, 找到 1 条记录.")});

        // With the right every command is there.
        const LoginSession full = session(t.db());
        OnlineTargetsWindow allowed(t.db(), full, test);
        Editor f(&allowed);
        QVERIFY(f.select(QStringLiteral("b")));
        // 下移 stays off because b is the last row.
        QCOMPARE(f.state(), QStringLiteral("11001101"));
    }

    // 测试 hands the test the target in the boxes, password in clear, and shows what it
    // says; a target that cannot be saved is refused before the test runs.
    void testButton_data() { TestDatabase::addEngines(); }
    void testButton()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        MessageRecorder messages;
        QCOMPARE(OnlineTargets::add(t.db(), stored(QStringLiteral("zebra"))), QString());
        QList<OnlineTarget> asked;
        bool answers = true;
        // Records each target it is handed, and answers according to the answers flag so that both
        // outcomes reach the message box.
        const OnlineTargets::TargetTest test = [&](const OnlineTarget &target, QString *message) {
            asked << target;
            *message = answers ? QStringLiteral("找到 3 条记录.") : QStringLiteral("zebra 没有应答.");
            return answers;
        };
        const LoginSession s = session(t.db());
        OnlineTargetsWindow window(t.db(), s, test);
        Editor e(&window);
        // The single stored row is current from the start, so 测试 is enabled next to 添加, 修改 and 删除.
        QCOMPARE(e.state(), QStringLiteral("11001001"));

        e.press("ToolButton6");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].name, QStringLiteral("zebra"));
        // The test receives the stored target, password in clear rather than masked.
        QCOMPARE(asked[0].address(), QStringLiteral("localhost:9999/cnmarc"));
        QCOMPARE(asked[0].password, QStringLiteral("Geheim"));
        QCOMPARE(messages.last(), QStringLiteral("找到 3 条记录."));

        // While editing, what is typed is tried before it is saved.
        e.press("ToolButton2");
        // 测试 stays enabled while editing, next to 保存 and 取消.
        QCOMPARE(e.state(), QStringLiteral("00110001"));
        e.port()->setValue(2101);
        answers = false;
        e.press("ToolButton6");
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].port, 2101);
        QCOMPARE(messages.last(), QStringLiteral("zebra 没有应答."));
        // Testing saves nothing: the stored port is still 9999.
        QCOMPARE(OnlineTargets::find(t.db(), QStringLiteral("zebra"))->port, 9999);

        e.edit("DBEdit3")->clear();
        e.press("ToolButton6");
        // The blank database is refused before the test runs, so no third target was handed over.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(messages.last(), QStringLiteral("Z39.50 目标的数据库名必须填写!"));
        e.press("ToolButton4");
        // 取消 reloads the stored value into the box.
        QCOMPARE(e.edit("DBEdit3")->text(), QStringLiteral("cnmarc"));
    }
};

QTEST_MAIN(TestOnlineTargetsWindow)
#include "tst_online_targets_window.moc"
