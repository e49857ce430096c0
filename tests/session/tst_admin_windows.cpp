// SPDX-License-Identifier: MIT
// The administrators and password windows: the super administrator's rules, new
// operators with the factory password and no rights, each right box and its column,
// and the password change with its messages, on both engines.
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "foundation/LoginSession.h"
#include "foundation/SqlValues.h"
#include "session/OperatorsWindowUi.h"
#include "session/Administrators.h"
#include "session/PasswordChangeWindowUi.h"
#include "session/MainWindowUi.h"
#include "session/SignIn.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
// The operator every fresh test database starts with; the sorted name lists compared after each
// test include it.
const QString kSuper = QStringLiteral("超级管理员");

// Holds only the window and looks each control up by object name on every call, so the helpers
// always see the window's current widgets.
struct AdminControls {
    explicit AdminControls(QWidget *window) : w(window) {}
    QWidget *w;
    QToolButton *tool(int n) const { return w->findChild<QToolButton *>(QStringLiteral("ToolButton%1").arg(n)); }
    QLineEdit *name() const { return w->findChild<QLineEdit *>(QStringLiteral("DBEdit1")); }
    QGroupBox *rights() const { return w->findChild<QGroupBox *>(QStringLiteral("GroupBox2")); }
    QTableView *grid() const { return w->findChild<QTableView *>(QStringLiteral("DBGrid1")); }
    QCheckBox *box(const QString &column) const { return w->findChild<QCheckBox *>(column); }
    void press(int n) const { QTest::mouseClick(tool(n), Qt::LeftButton); }
    // 添加, 修改, 保存, 取消, 删除 enabled or not, the name box and the rights group.
    QString state() const
    {
        QString s;
        // The buttons are read in the order 1, 2, 5, 4, 3, matching the captions 添加, 修改, 保存, 取消,
        // 删除. For example, kBrowsing "11001--" means add, edit and delete are enabled, save and
        // cancel are not, and the name box and rights group are disabled.
        for (int n : {1, 2, 5, 4, 3})
            s += tool(n)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        s += name()->isEnabled() ? QLatin1Char('N') : QLatin1Char('-');
        return s + (rights()->isEnabled() ? QLatin1Char('R') : QLatin1Char('-'));
    }
    bool select(const QString &admin) const
    {
        // Searches column 0 of the grid model for an exact text match and makes that row current.
        // Returns false, leaving the current row alone, when no row matches.
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            if (grid()->model()->index(r, 0).data().toString() == admin) {
                grid()->setCurrentIndex(grid()->model()->index(r, 0));
                return true;
            }
        return false;
    }
};

// The names of the right columns that are true in the row, and its password.
struct StoredAdmin {
    bool found = false;
    QString name;
    QString pwd;
    QStringList rightsOn;
};
// Reads the row back directly from the table. When no row has the name, found stays false and the
// fields stay empty. Rights are listed in the spelling of rightColumns, so a check such as
// "qxadmin" uses that spelling rather than the box's object name "qxAdmin".
StoredAdmin stored(SharedConnection &db, const QString &name)
{
    StoredAdmin a;
    QSqlQuery q = db.exec(QStringLiteral("select * from 管理员 where AdminName = ?"), {name});
    if (!q.next())
        return a;
    a.found = true;
    a.name = q.value(QStringLiteral("AdminName")).toString();
    a.pwd = q.value(QStringLiteral("pwd")).toString();
    for (const QString &column : Administrators::rightColumns())
        if (SqlValues::toBool(q.value(column)))
            a.rightsOn << column;
    return a;
}

// The names are sorted so that comparisons with literal lists do not depend on the order SignIn
// returns. QString ordering puts Latin names such as "Wang" before the Chinese ones.
QStringList adminNames(SharedConnection &db)
{
    QStringList names = SignIn::operatorNames(db);
    names.sort();
    return names;
}

// Inserts through the core with only a name, which leaves every right off, then sets the password
// with a direct update. A failing QVERIFY here returns from this helper only.
void addOperator(SharedConnection &db, const QString &name, const QString &pwd)
{
    Administrators::Administrator a;
    a.name = name;
    QVERIFY(Administrators::insert(db, a).isEmpty());
    db.exec(QStringLiteral("update 管理员 set pwd = ? where AdminName = ?"), {pwd, name});
}

// What happens on the database while a row of 管理员 is written: "race" writes the same
// name first, as another workstation would between the check and the write (the write
// is then refused by the unique key, which also takes back the trigger's row); "rule"
// refuses every write with a text of its own.
void interpose(SharedConnection &db, const QString &what)
{
    // An empty value installs nothing, so the write goes through undisturbed.
    if (what.isEmpty())
        return;
    const bool race = what == QLatin1String("race");
    // On the embedded engine, one temporary trigger is created per event, since each trigger here
    // names a single event. For "race", the trigger's body inserts the same name before the real
    // row is written.
    if (db.dialect().isEmbedded()) {
        for (const QString &event : {QStringLiteral("insert"), QStringLiteral("update")})
            db.exec(QStringLiteral("create temp trigger interpose_%1 before %1 on 管理员 begin %2; end")
                        .arg(event, race ? QStringLiteral("insert into 管理员 (AdminName) values (new.AdminName)")
                                         : QStringLiteral("select raise(abort, 'refused by rule')")));
        return;
    }
    // On the server engine, a single plpgsql function serves both events. The pg_trigger_depth() =
    // 1 test limits the extra insert to the outer write, so the trigger's own insert does not fire
    // it again.
    db.exec(QStringLiteral("create function interpose() returns trigger language plpgsql as $$ begin %1 return new; "
                           "end $$")
                .arg(race ? QStringLiteral("if pg_trigger_depth() = 1 then insert into 管理员 (AdminName) values "
                                           "(new.AdminName); end if;")
                          : QStringLiteral("raise exception 'refused by rule';")));
    // The trigger runs before each row is written, so the competing row or the exception comes
    // ahead of the real insert or update.
    db.exec(QStringLiteral("create trigger interpose before insert or update on 管理员 for each row execute function "
                           "interpose()"));
}

// The state string of a window in browsing mode, as built by AdminControls::state.
const QString kBrowsing = QStringLiteral("11001--");
} // namespace

class TestAdminWindows : public QObject
{
    Q_OBJECT
private slots:
    // The super administrator cannot be deleted or renamed; its rights can be changed.
    void superAdministrator_data() { TestDatabase::addEngines(); }
    void superAdministrator()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // Collects the texts of the messages the window shows, so they can be compared instead of
        // waiting for a reply.
        MessageRecorder messages;
        OperatorsWindow window(t.db());
        AdminControls c(&window);
        QCOMPARE(window.windowTitle(), QStringLiteral("系统管理员权限设置"));
        QCOMPARE(c.state(), kBrowsing);
        QVERIFY(c.select(kSuper));
        QCOMPARE(c.name()->text(), kSuper);
        QVERIFY(c.box(QStringLiteral("qxAdmin"))->isChecked());

        // 删除 on the super administrator is refused with a message, and the row stays in the table.
        c.press(3);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("超级管理员 不能删除！")});
        QVERIFY(stored(t.db(), kSuper).found);

        // While the super administrator is being edited, the state is "00110-R": save and cancel
        // are on, the name box is off so it cannot be renamed, and the rights group is open.
        c.press(2);
        QCOMPARE(c.state(), QStringLiteral("00110-R"));
        c.box(QStringLiteral("qxModifyStock"))->setChecked(false);
        c.press(5);
        QCOMPARE(c.state(), kBrowsing);
        StoredAdmin a = stored(t.db(), kSuper);
        QVERIFY(a.found);
        QVERIFY(!a.rightsOn.contains(QStringLiteral("qxModifyStock")));
        // The stored column is checked as "qxadmin", while the box was found as "qxAdmin"; see
        // stored.
        QVERIFY(a.rightsOn.contains(QStringLiteral("qxadmin")));

        // The rule holds in the core too, whatever name it is given.
        Administrators::Administrator renamed;
        renamed.name = QStringLiteral("别名");
        // A rename through the core returns no refusal, yet the name list still holds only kSuper,
        // so the name change is dropped without a message.
        QVERIFY(Administrators::update(t.db(), kSuper, renamed).isEmpty());
        QCOMPARE(adminNames(t.db()), QStringList{kSuper});
        // The core refuses removal with the same text the window shows.
        QCOMPARE(Administrators::remove(t.db(), kSuper), QStringLiteral("超级管理员 不能删除！"));
        QCOMPARE(adminNames(t.db()), QStringList{kSuper});
    }

    // A new operator: the name is required, the password is 8316 and no right is set;
    // he signs in with it and has no rights until some are ticked and saved.
    void newAdministrator_data() { TestDatabase::addEngines(); }
    void newAdministrator()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        MessageRecorder messages;
        OperatorsWindow window(t.db());
        AdminControls c(&window);
        // After 添加 the state is "00110NR": the name and rights are editable, and every box starts
        // unticked.
        c.press(1);
        QCOMPARE(c.state(), QStringLiteral("00110NR"));
        QCOMPARE(c.name()->text(), QString());
        for (const Administrators::RightBox &box : Administrators::rightBoxes())
            QVERIFY2(!c.box(box.column)->isChecked(), qPrintable(box.column));
        // Saving with an empty name is refused. The window stays in editing and no row is written.
        c.press(5);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("用户名必须填写！")});
        QCOMPARE(c.state(), QStringLiteral("00110NR"));
        QCOMPARE(adminNames(t.db()), QStringList{kSuper});

        c.name()->setText(QStringLiteral("小王"));
        c.press(5);
        QCOMPARE(c.state(), kBrowsing);
        StoredAdmin a = stored(t.db(), QStringLiteral("小王"));
        QVERIFY(a.found);
        QCOMPARE(a.pwd, QStringLiteral("8316"));
        QCOMPARE(a.rightsOn, QStringList());
        QCOMPARE(c.name()->text(), QStringLiteral("小王"));

        LoginSession s;
        QVERIFY(SignIn::signIn(t.db(), s, QStringLiteral("小王"), QStringLiteral("8316")).ok);
        // Rights::names indexes the session's rights; every one is false after the first sign-in.
        for (int i = 0; i < Rights::names().size(); ++i)
            QVERIFY2(!s.rights.value(i), qPrintable(Rights::names()[i]));

        // Rights ticked and saved take effect at the next sign-in; the rename is by key.
        QVERIFY(c.select(QStringLiteral("小王")));
        // After the rename, the row keeps its factory password, because 小李 signs in with 8316.
        // Only the ticked right is stored.
        c.press(2);
        QCOMPARE(c.state(), QStringLiteral("00110NR"));
        c.name()->setText(QStringLiteral("小李"));
        c.box(QStringLiteral("qxborrow"))->setChecked(true);
        c.press(5);
        QCOMPARE(adminNames(t.db()), (QStringList{QStringLiteral("小李"), kSuper}));
        QCOMPARE(stored(t.db(), QStringLiteral("小李")).rightsOn, QStringList{QStringLiteral("qxborrow")});
        LoginSession again;
        QVERIFY(SignIn::signIn(t.db(), again, QStringLiteral("小李"), QStringLiteral("8316")).ok);
        QVERIFY(again.rights.qxborrow);
        QVERIFY(!again.rights.qxadmin);
    }

    // Each box writes its own column and no other.
    void eachBoxWritesItsColumn_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("caption");
        // Adds one row per engine and per box, named for example "sqlite qxborrow", with the
        // caption that box must show.
        for (const char *engine : {"sqlite", "postgresql"})
            for (const Administrators::RightBox &box : Administrators::rightBoxes())
                QTest::addRow("%s %s", engine, qPrintable(box.column))
                    << QString::fromLatin1(engine) << box.column << box.caption;
    }
    void eachBoxWritesItsColumn()
    {
        QFETCH(QString, engine);
        QFETCH(QString, column);
        QFETCH(QString, caption);
        OPEN_TEST_DATABASE(t, engine);
        MessageRecorder messages;
        OperatorsWindow window(t.db());
        AdminControls c(&window);
        c.press(1);
        c.name()->setText(QStringLiteral("甲"));
        QCOMPARE(c.box(column)->text(), caption);
        c.box(column)->setChecked(true);
        c.press(5);
        const StoredAdmin a = stored(t.db(), QStringLiteral("甲"));
        QCOMPARE(a.rightsOn.size(), 1);
        // The comparison ignores case because the spelling in rightColumns and the box's object
        // name can differ in letter case, as qxadmin and qxAdmin do.
        QCOMPARE(a.rightsOn.first().toLower(), column.toLower());
        // And it shows again as ticked when the row is current.
        QVERIFY(c.select(kSuper));
        QVERIFY(c.select(QStringLiteral("甲")));
        for (const Administrators::RightBox &box : Administrators::rightBoxes())
            QCOMPARE(c.box(box.column)->isChecked(), box.column == column);
    }

    // Deleting another operator asks with his name; No keeps him. 取消 after 添加 writes
    // nothing. A duplicate name is refused with its name and stays in editing.
    void deleteCancelDuplicate_data() { TestDatabase::addEngines(); }
    void deleteCancelDuplicate()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        MessageRecorder messages;
        addOperator(t.db(), QStringLiteral("小张"), QStringLiteral("8316"));
        OperatorsWindow window(t.db());
        AdminControls c(&window);
        QVERIFY(c.select(QStringLiteral("小张")));
        // The queued false answers No to the delete question, so 小张 stays.
        messages.answers << false;
        c.press(3);
        // The question has a space after the opening quote; the expected text keeps it exactly.
        QCOMPARE(messages.texts, QStringList{QStringLiteral("您是否要删除\" 小张\"")});
        QCOMPARE(adminNames(t.db()).size(), 2);

        c.press(1);
        c.name()->setText(QStringLiteral("小赵"));
        // 取消 after typing a new name returns to browsing and writes nothing: both the table and
        // the grid still have two rows.
        c.press(4);
        QCOMPARE(c.state(), kBrowsing);
        QCOMPARE(adminNames(t.db()).size(), 2);
        QCOMPARE(c.grid()->model()->rowCount(), 2);

        messages.clear();
        c.press(1);
        c.name()->setText(QStringLiteral("小张"));
        // A duplicate name is refused with that name and the window stays in editing. The 取消 that
        // follows leaves editing so that select can move the current row again.
        c.press(5);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("\"小张\"已经存在!")});
        QCOMPARE(c.state(), QStringLiteral("00110NR"));
        c.press(4);

        QVERIFY(c.select(QStringLiteral("小张")));
        messages.clear();
        // With no answer queued, the delete goes ahead. The grid drops to one row and the editors
        // show kSuper.
        c.press(3);
        QCOMPARE(messages.texts, QStringList{QStringLiteral("您是否要删除\" 小张\"")});
        QCOMPARE(adminNames(t.db()), QStringList{kSuper});
        QCOMPARE(c.grid()->model()->rowCount(), 1);
        QCOMPARE(c.name()->text(), kSuper);
    }

    // A name another operator has is refused in Chinese, without regard to Latin letter
    // case as the unique key compares, also when another workstation wrote it between
    // the check and the write; other refusals of the database keep its own text.
    void duplicateNames_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("oldName"); // the row updated; empty: a new operator
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("meanwhile"); // "race", "rule" or nothing (see interpose)
        QTest::addColumn<QString>("refusal");   // the refusal returned; empty: written
        QTest::addColumn<QString>("thrown");    // the text of the database error thrown
        QTest::addColumn<QStringList>("names");
        const QString taken = QStringLiteral("\"%1\"已经存在!");
        // The sorted names present before each row, including the two operators added by the test;
        // rows that write nothing expect this list.
        const QStringList before{"Wang", "小张", "超级管理员"};
        for (const char *engine : {"sqlite", "postgresql"}) {
            const QString e = QString::fromLatin1(engine);
            // Adds the named row and its engine, then returns the test data so each case can
            // stream its remaining columns.
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", engine, name) << e; };
            row("new, taken") << "" << "小张" << "" << taken.arg("小张") << "" << before;
            // "wang" is refused because "Wang" exists: the check ignores Latin letter case, as the
            // unique key does.
            row("new, taken in other case") << "" << "wang" << "" << taken.arg("wang") << "" << before;
            row("new, free") << "" << "小李" << "" << "" << "" << QStringList{"Wang", "小张", "小李", "超级管理员"};
            row("renamed to another's") << "小张" << "超级管理员" << "" << taken.arg("超级管理员") << "" << before;
            // A row may be renamed to its own name in another case, because the check leaves out
            // the row being updated; the list then holds "WANG".
            row("renamed in case only") << "Wang" << "WANG" << "" << "" << "" << QStringList{"WANG", "小张", "超级管理员"};
            row("saved unchanged") << "小张" << "小张" << "" << "" << "" << before;
            // In the race rows the trigger writes the name first and the unique key refuses the
            // real write. The refusal still comes back as the Chinese text, and no extra row
            // remains.
            row("new, written meanwhile") << "" << "小李" << "race" << taken.arg("小李") << "" << before;
            row("renamed, written meanwhile") << "小张" << "小李" << "race" << taken.arg("小李") << "" << before;
            // A refusal that is not a duplicate is not turned into a returned text. It is thrown
            // as DatabaseError carrying the database's own message.
            row("new, refused by a rule") << "" << "小李" << "rule" << "" << "refused by rule" << before;
        }
    }
    void duplicateNames()
    {
        QFETCH(QString, engine);
        QFETCH(QString, oldName);
        QFETCH(QString, typed);
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        QFETCH(QString, thrown);
        QFETCH(QStringList, names);
        OPEN_TEST_DATABASE(t, engine);
        addOperator(t.db(), QStringLiteral("小张"), QStringLiteral("8316"));
        addOperator(t.db(), QStringLiteral("Wang"), QStringLiteral("8316"));
        // The interference is installed after the two seed operators, so their inserts go through
        // normally.
        interpose(t.db(), meanwhile);
        Administrators::Administrator admin;
        admin.name = typed;
        QString returned, error;
        // The call is an insert when oldName is empty and an update otherwise. A thrown
        // DatabaseError is caught and its message kept for the check below.
        try {
            returned = oldName.isEmpty() ? Administrators::insert(t.db(), admin)
                                         : Administrators::update(t.db(), oldName, admin);
        } catch (const DatabaseError &e) {
            error = e.message();
        }
        QCOMPARE(returned, refusal);
        // When no error is expected the message must be empty; otherwise it only has to contain
        // the expected text, since each engine wraps it differently.
        QVERIFY2(thrown.isEmpty() ? error.isEmpty() : error.contains(thrown), qPrintable(error));
        QCOMPARE(adminNames(t.db()), names);
    }

    // The password window: the old password compares exactly (letter case included),
    // it is checked before the confirmation, an empty new password is accepted.
    void changePassword_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("oldTyped");
        QTest::addColumn<QString>("newTyped");
        QTest::addColumn<QString>("confirmTyped");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("storedAfter");
        for (const char *e : {"sqlite", "postgresql"}) {
            const QString en = QString::fromLatin1(e);
            QTest::addRow("%s changed", e) << en << "Abc9" << "New1" << "New1" << "修改成功！" << "New1";
            QTest::addRow("%s empty new", e) << en << "Abc9" << "" << "" << "修改成功！" << "";
            QTest::addRow("%s wrong old", e) << en << "xyz" << "New1" << "New1" << "旧密码输入错误！" << "Abc9";
            // "other case" shows the old password is compared with letter case. "wrong and differ"
            // shows the old password is checked before the two new entries are compared.
            QTest::addRow("%s other case", e) << en << "ABC9" << "New1" << "New1" << "旧密码输入错误！" << "Abc9";
            QTest::addRow("%s empty old", e) << en << "" << "New1" << "New1" << "旧密码输入错误！" << "Abc9";
            QTest::addRow("%s differ", e) << en << "Abc9" << "New1" << "new1" << "两次输入的新密码不一致！"
                                          << "Abc9";
            QTest::addRow("%s wrong and differ", e)
                << en << "abc9" << "New1" << "New2" << "旧密码输入错误！" << "Abc9";
        }
    }
    void changePassword()
    {
        QFETCH(QString, engine);
        QFETCH(QString, oldTyped);
        QFETCH(QString, newTyped);
        QFETCH(QString, confirmTyped);
        QFETCH(QString, message);
        QFETCH(QString, storedAfter);
        OPEN_TEST_DATABASE(t, engine);
        MessageRecorder messages;
        // A second operator with the same password shows that only the signed-in operator's row is
        // changed.
        addOperator(t.db(), QStringLiteral("小王"), QStringLiteral("Abc9"));
        addOperator(t.db(), QStringLiteral("小李"), QStringLiteral("Abc9"));
        LoginSession s;
        s.OperatorName = QStringLiteral("小王");
        PasswordChangeWindow window(t.db(), s);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("修改密码"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("小王"));
        const QList<QLineEdit *> edits{window.findChild<QLineEdit *>(QStringLiteral("Edit1")),
                                       window.findChild<QLineEdit *>(QStringLiteral("Edit2")),
                                       window.findChild<QLineEdit *>(QStringLiteral("Edit3"))};
        const QStringList typed{oldTyped, newTyped, confirmTyped};
        // Each box starts empty and masked before its text is typed in.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(edits[i]->text(), QString());
            QCOMPARE(edits[i]->echoMode(), QLineEdit::Password);
            edits[i]->setText(typed[i]);
        }
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{message});
        QCOMPARE(stored(t.db(), QStringLiteral("小王")).pwd, storedAfter);
        QCOMPARE(stored(t.db(), QStringLiteral("小李")).pwd, QStringLiteral("Abc9"));
        const bool changed = message == QStringLiteral("修改成功！");
        // On success the dialog closes as Accepted. On any refusal it stays open and the stored
        // password is unchanged.
        QCOMPARE(window.isVisible(), !changed);
        if (changed) {
            QCOMPARE(window.result(), int(QDialog::Accepted));
            LoginSession after;
            // The stored new password, even an empty one, is accepted at sign-in.
            QVERIFY(SignIn::signIn(t.db(), after, QStringLiteral("小王"), storedAfter).ok);
        }
    }

    // Each menu item of these windows opens its window (closed again at once).
    void menuOpensWindow_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        // Pairs each menu caption with the title its window must show. The 保密级别设置 window takes its
        // title from the session's a1Caption, which is set to 保密级别 below.
        const char *const cases[][2] = {
            {"修改密码", "修改密码"},           {"管理员日志", "管理员日志"},
            {"系统管理员权限设置", "系统管理员权限设置"}, {"图书分类设置", "分类设置"},
            {"二级分类设置", "二级分类设置"},   {"出版社名设置", "出版社名设置"},
            {"单位/部门名", "单位/部门名称设置"}, {"存放位置", "存放位置名设置"},
            {"证件名设置", "证件名设置"},       {"币种名设置", "币种设置"},
            {"保密级别设置", "保密级别"},       {"a2设置", "a2"},
            {"a3设置", "a3"},
        };
        for (const auto &c : cases)
            QTest::newRow(c[0]) << QString::fromUtf8(c[0]) << QString::fromUtf8(c[1]);
    }
    void menuOpensWindow()
    {
        QFETCH(QString, caption);
        QFETCH(QString, title);
        TestDatabase t(QStringLiteral("sqlite"));
        MessageRecorder messages;
        LoginSession s;
        // Every right is set and the operator is kSuper, so each menu action is enabled.
        for (int i = 0; i < Rights::names().size(); ++i)
            s.rights.setValue(i, true);
        s.OperatorName = kSuper;
        s.switches.a1Caption = QStringLiteral("保密级别");
        MainWindow window(t.db(), s);
        QAction *action = window.command(caption);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        QString opened;
        // trigger() does not return while the window is open modally. The zero timer fires inside
        // that modal loop, records the active modal window's title and closes it; if no modal
        // window is active, opened stays empty and the check fails.
        QTimer::singleShot(0, [&opened] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = modal->windowTitle();
                modal->close();
            }
        });
        action->trigger();
        QCOMPARE(opened, title);
        QVERIFY(messages.texts.isEmpty());
    }

    // 关闭 closes without a change.
    void closeWithoutChange()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        MessageRecorder messages;
        LoginSession s;
        s.OperatorName = kSuper;
        PasswordChangeWindow window(t.db(), s);
        window.show();
        window.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("8316"));
        window.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("1"));
        window.findChild<QLineEdit *>(QStringLiteral("Edit3"))->setText(QStringLiteral("1"));
        // Button2 is 关闭. The typed passwords are never applied, so kSuper keeps the factory
        // password 8316 and no message is shown.
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(stored(t.db(), kSuper).pwd, QStringLiteral("8316"));
    }
};

QTEST_MAIN(TestAdminWindows)
#include "tst_admin_windows.moc"
