// SPDX-License-Identifier: MIT
// Sign-in: the rights loaded, the super administrator rule, exact passwords, the
// switches and captions, and the sign-in window's preparation.
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "foundation/LoginSession.h"
#include "session/SignInWindowUi.h"
#include "session/SignIn.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {
// Binds the name and password, then allRights for each of the 15 columns from qxadmin to
// qxAddData, then modifyStock for qxModifyStock, filling all 18 placeholders.
void addOperator(SharedConnection &db, const QString &name, const QString &pwd, bool allRights,
                 bool modifyStock)
{
    QVariantList v{name, pwd};
    for (int i = 0; i < 15; ++i)
        v << allRights;
    v << modifyStock;
    db.exec(QStringLiteral("insert into 管理员 (AdminName, pwd, qxadmin, qxdel, qxbk, qxrd, qxqk, qxwp, qxbkxg, "
                           "qxrdxg, qxqkxg, qxDjXg, qxwpxg, qxborrow, qxReturn, qxSysSet, qxAddData, "
                           "qxModifyStock) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            v);
}
} // namespace

class TestSignIn : public QObject
{
    Q_OBJECT
private slots:
    void superAdministratorRule_data() { TestDatabase::addEngines(); }
    void superAdministratorRule()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // Every right stored false: all but qxModifyStock are forced on.
        t.db().exec(QStringLiteral("update 管理员 set qxadmin=?, qxsysset=?, qxModifyStock=?"), {false, false, false});
        LoginSession s;
        QVERIFY(SignIn::signIn(t.db(), s, QStringLiteral("超级管理员"), QStringLiteral("8316")).ok);
        // Checks rights 0 to 13 by position. Rights::names() supplies the name of the failing
        // right for the message.
        for (int i = 0; i < 14; ++i)
            QVERIFY2(s.rights.value(i), qPrintable(Rights::names()[i]));
        QVERIFY(!s.rights.qxModifyStock);
        QCOMPARE(s.OperatorName, QStringLiteral("超级管理员"));
    }

    void ordinaryOperatorGetsItsRow_data() { TestDatabase::addEngines(); }
    // 小王 is stored with every right false except qxModifyStock, then given borrow and return. The
    // session must show exactly its own row, with nothing forced on.
    void ordinaryOperatorGetsItsRow()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        addOperator(t.db(), QStringLiteral("小王"), QStringLiteral("Ab1"), false, true);
        t.db().exec(QStringLiteral("update 管理员 set qxborrow=?, qxReturn=? where AdminName=?"),
                    {true, true, QStringLiteral("小王")});
        LoginSession s;
        QVERIFY(SignIn::signIn(t.db(), s, QStringLiteral("小王"), QStringLiteral("Ab1")).ok);
        QVERIFY(s.rights.qxborrow && s.rights.qxreturn && s.rights.qxModifyStock);
        QVERIFY(!s.rights.qxadmin && !s.rights.qxsysset && !s.rights.qxbk);
    }

    // Each of the five cases runs on both engines. Every case must be refused with the same
    // message.
    void refusals_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        for (const char *engine : {"sqlite", "postgresql"}) {
            QTest::addRow("%s wrong password", engine) << engine << "超级管理员" << "1234";
            // Passwords are compared with letter case: "ab1" does not match the stored "Ab1".
            QTest::addRow("%s password case differs", engine) << engine << "小王" << "ab1";
            // A blank inside the name is kept, so "小 王" matches no one. Only blanks around the
            // name are ignored.
            QTest::addRow("%s blank inside the name", engine) << engine << "小 王" << "Ab1";
            // A name of blanks only matches no one, even with the super administrator's password.
            QTest::addRow("%s blanks only", engine) << engine << "  " << "8316";
            QTest::addRow("%s unknown name", engine) << engine << "nobody" << "8316";
        }
    }
    void refusals()
    {
        QFETCH(QString, engine);
        QFETCH(QString, name);
        QFETCH(QString, password);
        OPEN_TEST_DATABASE(t, engine);
        // 小王 holds every right. If a refused attempt loaded its row by mistake, qxadmin would turn
        // true.
        addOperator(t.db(), QStringLiteral("小王"), QStringLiteral("Ab1"), true, true);
        LoginSession s;
        // A refused attempt must leave OperatorName as it was.
        s.OperatorName = QStringLiteral("before");
        // The switches are changed just before the attempt. Seeing them in the session shows they
        // were read even though sign-in failed.
        t.db().exec(QStringLiteral("update 系统设置 set 启用租金功能=?, 图书馆名=?"), {true, QStringLiteral("新馆")});
        const SignIn::Result r = SignIn::signIn(t.db(), s, name, password);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QStringLiteral("密码不正确!"));
        QCOMPARE(s.OperatorName, QStringLiteral("before"));
        QVERIFY(!s.rights.qxadmin);
        // The switches are reloaded on every attempt.
        QVERIFY(s.switches.启用租金功能);
        QCOMPARE(s.switches.图书馆名, QStringLiteral("新馆"));
    }

    // Blanks before or after the name, typed or stored, do not count (the original engine
    // matched a name typed with trailing blanks); letter case does not either. OperatorName
    // and the super administrator test take the trimmed typed name.
    void blanksAroundTheName_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("stored"); // an operator added beside 超级管理员, password "Ab1"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<bool>("allRights");
        for (const char *engine : {"sqlite", "postgresql"}) {
            QTest::addRow("%s super administrator, trailing blank", engine)
                << engine << "小王" << "超级管理员 " << "8316" << "超级管理员" << true;
            QTest::addRow("%s trailing blanks", engine) << engine << "小王" << "小王  " << "Ab1" << "小王" << false;
            QTest::addRow("%s leading blank", engine) << engine << "小王" << " 小王" << "Ab1" << "小王" << false;
            // The trailing blank is in the stored name; the typed name has none, and the two still
            // match.
            QTest::addRow("%s stored with a trailing blank", engine) << engine << "小王 " << "小王" << "Ab1" << "小王" << false;
            // Stored "Wang", typed "wang ": they match, and OperatorName takes the trimmed typed
            // text "wang", not the stored spelling.
            QTest::addRow("%s letter case and blank", engine) << engine << "Wang" << "wang " << "Ab1" << "wang" << false;
        }
    }
    void blanksAroundTheName()
    {
        QFETCH(QString, engine);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, password);
        QFETCH(bool, allRights);
        OPEN_TEST_DATABASE(t, engine);
        // The row is stored with every right false, so qxadmin can only come out true through the
        // super administrator rule.
        addOperator(t.db(), stored, QStringLiteral("Ab1"), false, false);
        LoginSession s;
        const SignIn::Result r = SignIn::signIn(t.db(), s, typed, password);
        QVERIFY2(r.ok, qPrintable(r.message));
        QTEST(s.OperatorName, "operatorName");
        QCOMPARE(s.rights.qxadmin, allRights);
    }

    void nameIsTrimmedAfterTheQuery_data() { TestDatabase::addEngines(); }
    void nameIsTrimmedAfterTheQuery()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // A stored name with a trailing blank signs in as typed; OperatorName is trimmed.
        addOperator(t.db(), QStringLiteral("超级管理员 "), QStringLiteral("x"), false, false);
        LoginSession s;
        QVERIFY(SignIn::signIn(t.db(), s, QStringLiteral("超级管理员 "), QStringLiteral("x")).ok);
        QCOMPARE(s.OperatorName, QStringLiteral("超级管理员"));
        // qxadmin was stored false on this row, so true here can only come from the super
        // administrator rule.
        QVERIFY(s.rights.qxadmin); // the super administrator test uses the trimmed name
    }

    void captions_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariant>("a1");
        QTest::addColumn<QString>("caption");
        for (const char *engine : {"sqlite", "postgresql"}) {
            // A null a1 gives the caption 密级. An empty a1 stays empty, so only null takes that
            // caption.
            QTest::addRow("%s null", engine) << engine << QVariant() << "密级";
            QTest::addRow("%s empty", engine) << engine << QVariant(QString("")) << "";
            QTest::addRow("%s named", engine) << engine << QVariant(QString("保密等级")) << "保密等级";
        }
    }
    void captions()
    {
        QFETCH(QString, engine);
        QFETCH(QVariant, a1);
        QFETCH(QString, caption);
        OPEN_TEST_DATABASE(t, engine);
        t.db().exec(QStringLiteral("update 系统设置 set a1=?, a3=?"), {a1, QStringLiteral("语种")});
        LoginSession s;
        // loadSwitches is called alone here, without a sign-in, and fills the captions and
        // settings of the session.
        SignIn::loadSwitches(t.db(), s);
        QCOMPARE(s.switches.a1Caption, caption);
        QCOMPARE(s.switches.a2Caption, QStringLiteral("a2"));
        QCOMPARE(s.switches.a3Caption, QStringLiteral("语种"));
        // 超期每日罚金 is not touched by the update; 0.1 is the value the test database holds.
        QCOMPARE(s.switches.超期每日罚金.toString(), QStringLiteral("0.1"));
    }

    void windowPreparesAndSignsIn()
    {
        // The window tests run on sqlite only.
        TestDatabase t(QStringLiteral("sqlite"));
        QVERIFY(t.ok());
        addOperator(t.db(), QStringLiteral("小王"), QStringLiteral("Ab1"), false, false);
        MessageRecorder messages;
        LoginSession s;
        // The window opens its own connection from s.config.csaccess. Each window test gives its
        // connection a different name.
        s.config.csaccess = t.connectionString();
        SharedConnection db(QStringLiteral("login-window"));
        SignInWindow login(db, s);
        QVERIFY(login.prepare());
        auto *names = login.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        auto *password = login.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        // Two names: the 超级管理员 already in the test database and 小王 added above. 超级管理员 is selected
        // and its password 8316 filled in.
        QCOMPARE(names->count(), 2);
        QCOMPARE(names->currentText(), QStringLiteral("超级管理员"));
        QCOMPARE(password->text(), QStringLiteral("8316"));
        QVERIFY(messages.texts.isEmpty());

        bool signedIn = false;
        // The lambda records whether the window emitted signedIn. The wrong password below must
        // not emit it.
        connect(&login, &SignInWindow::signedIn, this, [&] { signedIn = true; });
        password->setText(QStringLiteral("wrong"));
        login.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        QCOMPARE(messages.texts, QStringList{QStringLiteral("密码不正确!")});
        // After a refusal the wrong password is selected whole, so whatever is typed next replaces
        // it.
        QCOMPARE(password->selectedText(), QStringLiteral("wrong"));
        QVERIFY(!signedIn);
        password->setText(QStringLiteral("8316"));
        login.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        QVERIFY(signedIn);
        QCOMPARE(s.OperatorName, QStringLiteral("超级管理员"));
        db.close();
    }

    // A name typed into the box with a trailing blank signs in; OperatorName is trimmed.
    void windowTakesANameWithTrailingBlanks()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        QVERIFY(t.ok());
        addOperator(t.db(), QStringLiteral("小王"), QStringLiteral("Ab1"), false, false);
        MessageRecorder messages;
        LoginSession s;
        s.config.csaccess = t.connectionString();
        SharedConnection db(QStringLiteral("login-window-blanks"));
        SignInWindow login(db, s);
        QVERIFY(login.prepare());
        bool signedIn = false;
        connect(&login, &SignInWindow::signedIn, this, [&] { signedIn = true; });
        // setEditText types the name into the editable box instead of picking a list item, so the
        // trailing blank reaches the sign-in.
        login.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("小王 "));
        login.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("Ab1"));
        login.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(signedIn);
        QCOMPARE(s.OperatorName, QStringLiteral("小王"));
        db.close();
    }

    void windowAfterPasswordChangeAndOldDatabase()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        QVERIFY(t.ok());
        // Changes the stored password and drops qxDjXg. prepare still succeeds, but Edit1 stays
        // empty and the version message appears.
        t.db().exec(QStringLiteral("update 管理员 set pwd=?"), {QStringLiteral("new")});
        t.db().exec(QStringLiteral("alter table 管理员 drop column qxDjXg"));
        MessageRecorder messages;
        LoginSession s;
        s.config.csaccess = t.connectionString();
        SharedConnection db(QStringLiteral("login-window-2"));
        SignInWindow login(db, s);
        QVERIFY(login.prepare());
        QCOMPARE(login.findChild<QLineEdit *>(QStringLiteral("Edit1"))->text(), QString());
        QCOMPARE(messages.texts, QStringList{QStringLiteral("请使用对应的版本@!bbb")});
        db.close();
    }

    void failedOpenOffersTheDatabaseSettings()
    {
        MessageRecorder messages;
        // The message box below and the 数据库设置 dialog are both expected during prepare.
        LoginSession s; // csaccess "0": no usable connection string
        SharedConnection db(QStringLiteral("login-window-4"));
        SignInWindow login(db, s);
        QString shown;
        // A zero-delay timer fires once prepare's modal dialog is running its event loop. It
        // records the dialog's title and closes it, so prepare can return false.
        QTimer::singleShot(0, this, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                shown = w->windowTitle();
                w->close();
            }
        });
        QVERIFY(!login.prepare());
        QVERIFY(messages.texts.value(0).startsWith(QStringLiteral("数据库连接失败,请选择数据库.")));
        QCOMPARE(shown, QStringLiteral("数据库设置"));
        // Because the open failed, no names were loaded into the box.
        QCOMPARE(login.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->count(), 0);
    }

    void firstStartCreatesTheDatabase()
    {
        QTemporaryDir dir;
        MessageRecorder messages;
        LoginSession s;
        // Points at a book.db that does not yet exist in a fresh temporary folder. prepare creates
        // it, reports this once, and the new database already contains 超级管理员.
        s.config.csaccess = QStringLiteral("Provider=SQLite;Data Source=%1;").arg(dir.filePath("book.db"));
        SharedConnection db(QStringLiteral("login-window-3"));
        SignInWindow login(db, s);
        QVERIFY(login.prepare());
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().contains(QStringLiteral("已新建数据库")));
        QVERIFY(QFile::exists(dir.filePath("book.db")));
        QCOMPARE(login.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->currentText(), QStringLiteral("超级管理员"));
        db.close();
    }
};

QTEST_MAIN(TestSignIn)
#include "tst_sign_in.moc"
