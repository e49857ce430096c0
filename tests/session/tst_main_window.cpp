// SPDX-License-Identifier: MIT
// The main window: which commands each right disables or refuses, the whole system
// menu behind qxsysset, the labels, the exit question and the overdue reminder.
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "foundation/LoginSession.h"
#include "circulation/OverdueListWindowUi.h"
#include "session/MainWindowUi.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
// Disable means that lacking the right turns the command's action off. Refuse means the action
// stays on, but triggering it shows the refusal message. None means no right affects the command.
enum class Gate { Disable, Refuse, None };
// One row of the rights table: a command, the right it depends on, how that right is enforced, and
// the refusal text.
struct Expected {
    // Must match the text that MainWindow::command looks the action up by.
    const char *caption;
    const char *right; // "" when no right is needed
    Gate gate;
    // The single message expected when a Refuse command is triggered without its right; rows with
    // any other gate leave it empty.
    const char *refusal;
};

// What the operator's rights do to each command, as the main window must apply them.
const Expected kCommands[] = {
    {"借阅", "qxborrow", Gate::Disable, ""},
    {"归还", "qxreturn", Gate::Disable, ""},
    {"续借", "qxborrow", Gate::Disable, ""},
    {"添加图书", "qxadddata", Gate::Disable, ""},
    {"添加读者", "qxadddata", Gate::Disable, ""},
    {"添加期刊", "qxadddata", Gate::Disable, ""},
    {"修改密码", "", Gate::None, ""},
    {"收费", "", Gate::None, ""},
    {"图书管理", "qxbk", Gate::Disable, ""},
    {"读者管理", "qxrd", Gate::Disable, ""},
    {"期刊管理", "qxqk", Gate::Disable, ""},
    {"管理员日志", "qxadmin", Gate::Refuse, "没有权限!"},
    {"系统管理员权限设置", "qxadmin", Gate::Refuse, "没有权限!"},
    {"图书馆信息设置", "qxsysset", Gate::Disable, ""},
    {"系统初始化", "qxsysset", Gate::Disable, ""},
    {"备份数据库", "qxsysset", Gate::Disable, ""},
    {"数据库设置", "qxsysset", Gate::Disable, ""},
    {"批处理数据", "qxadmin", Gate::Refuse, "没有权限!"},
    {"读者类别设置", "", Gate::None, ""},
    {"物品级别设置", "", Gate::None, ""},
    {"资金统计", "", Gate::None, ""},
    {"图书分类设置", "", Gate::None, ""},
    {"二级分类设置", "", Gate::None, ""},
    {"出版社名设置", "", Gate::None, ""},
    {"单位/部门名", "", Gate::None, ""},
    {"存放位置", "", Gate::None, ""},
    {"证件名设置", "", Gate::None, ""},
    {"币种名设置", "", Gate::None, ""},
    {"密级设置", "", Gate::None, ""},
    {"a2设置", "", Gate::None, ""},
    {"a3设置", "", Gate::None, ""},
    {"借出记录", "", Gate::None, ""},
    {"分类统计", "", Gate::None, ""},
    {"图书借阅统计", "", Gate::None, ""},
    {"期刊借阅统计", "", Gate::None, ""},
    {"读者借阅统计", "", Gate::None, ""},
    {"数据盘点", "", Gate::None, ""},
    {"逾期记录", "", Gate::None, ""},
    {"入库信息统计", "", Gate::None, ""},
    {"网页推荐信息", "", Gate::None, ""},
    {"预定信息", "", Gate::None, ""},
    {"Pos小票打印机", "", Gate::None, ""},
    {"Excel导入读者数据", "", Gate::None, ""},
    {"Excel导入图书数据", "", Gate::None, ""},
    {"Excel导入期刊数据", "qxadmin", Gate::Refuse, "没有管理员权限!"},
    {"Excel导入借阅记录", "qxadmin", Gate::Refuse, "没有管理员权限!"},
    {"马克marc数据导入", "qxadmin", Gate::Refuse, "没有管理员权限!"}, // hidden, works
    {"关于", "", Gate::None, ""},
};
// The system menu's refused items also need qxsysset to be reachable at all.
const char *const kSystemMenu[] = {"系统管理员权限设置", "批处理数据"};

// Tool buttons and the command each runs.
const struct {
    // Object name of the tool button inside the main window.
    const char *button;
    // Caption of the command whose enabled state the button must mirror.
    const char *caption;
} kTools[] = {{"ToolButton2", "借阅"},     {"ToolButton3", "归还"},           {"ToolButton4", "图书管理"},
              {"ToolButton5", "读者管理"}, {"ToolButton9", "借出记录"},       {"ToolButton6", "图书馆信息设置"},
              {"ToolButton7", "使用帮助"}, {"ToolButton1", "退出"}};

// Builds a session that holds every right whose name differs from missingRight, so a test can
// withhold one right at a time.
LoginSession sessionWith(const QString &missingRight)
{
    LoginSession s;
    // Rights are set by their position in Rights::names(), so the loop visits the names and the
    // right slots in the same order.
    for (int i = 0; i < Rights::names().size(); ++i)
        s.rights.setValue(i, Rights::names()[i] != missingRight);
    s.OperatorName = QStringLiteral("小王");
    // labelsAndStatusBar checks these fixed texts: softname becomes the window title, and company
    // plus web become StatusPanel3.
    s.config.softname = QStringLiteral("星光图书馆");
    s.config.tel = QStringLiteral("010-1234");
    s.config.company = QStringLiteral("星光");
    s.config.web = QStringLiteral("www.example.cn");
    return s;
}
} // namespace

// Each slot builds its own TestDatabase, MessageRecorder and MainWindow, so no state carries over
// between tests.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // One data row per right, named after that right, so rightsMatrix runs once with each right
    // withheld.
    void rightsMatrix_data()
    {
        QTest::addColumn<QString>("right");
        for (const QString &r : Rights::names())
            QTest::newRow(qPrintable(r)) << r;
    }
    void rightsMatrix()
    {
        QFETCH(QString, right);
        TestDatabase t(QStringLiteral("sqlite"));
        MessageRecorder messages;
        // A window with every right is the baseline. A command that is disabled even there stays
        // disabled for every session and is never triggered.
        LoginSession all = sessionWith(QString());
        MainWindow full(t.db(), all);
        LoginSession s = sessionWith(right);
        MainWindow window(t.db(), s);
        for (const Expected &e : kCommands) {
            const QString caption = QString::fromUtf8(e.caption);
            QAction *withAll = full.command(caption);
            QAction *action = window.command(caption);
            QVERIFY2(action && withAll, e.caption);
            const bool available = withAll->isEnabled(); // its window exists
            const bool lacks = right == QLatin1String(e.right);
            // Withholding qxsysset makes the system menu unreachable, so the items listed in
            // kSystemMenu go disabled even though their own gate is a Refuse on qxadmin.
            const bool inSystemMenu = right == QLatin1String("qxsysset")
                && std::any_of(std::begin(kSystemMenu), std::end(kSystemMenu),
                               [&](const char *c) { return caption == QString::fromUtf8(c); });
            // Example: when the right is qxborrow, 借阅 lacks its Disable right, so it is expected
            // disabled. When the right is qxadmin, 管理员日志 is Refuse, so it stays enabled and must
            // show 没有权限! when triggered.
            const bool expectEnabled = available && !inSystemMenu && !(lacks && e.gate == Gate::Disable);
            QVERIFY2(action->isEnabled() == expectEnabled, qPrintable(caption + QLatin1Char(' ') + right));
            // The recorder is cleared first so that the comparison sees only this command's
            // message. Actions that are not enabled are skipped, because triggering them would
            // show nothing.
            if (available && lacks && e.gate == Gate::Refuse && action->isEnabled()) {
                messages.clear();
                action->trigger();
                QCOMPARE(messages.texts, QStringList{QString::fromUtf8(e.refusal)});
            }
        }
        // Each tool button must follow its command, so withholding qxborrow also disables
        // ToolButton2.
        for (const auto &tool : kTools) {
            auto *button = window.findChild<QToolButton *>(QString::fromLatin1(tool.button));
            QVERIFY2(button, tool.button);
            QCOMPARE(button->isEnabled(), window.command(QString::fromUtf8(tool.caption))->isEnabled());
        }
    }

    void labelsAndStatusBar()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        LoginSession s = sessionWith(QString());
        MainWindow window(t.db(), s);
        QCOMPARE(window.windowTitle(), QStringLiteral("星光图书馆"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("  当前管理员:小王"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("  当前数据库是: SQLite"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("StatusPanel3"))->text(),
                 QStringLiteral("星光 www.example.cn"));
        // The abc setting alone switches the labels to the server wording, even on the SQLite test
        // database. A non-empty a1Caption adds a command named after it with 设置 appended.
        s.config.abc = QStringLiteral("s");
        s.switches.a1Caption = QStringLiteral("保密");
        MainWindow server(t.db(), s);
        QCOMPARE(server.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("  当前系统是: PostgreSQL"));
        QVERIFY(server.command(QStringLiteral("保密设置")));
        // The server's backup command only points to the engine's own tool.
        MessageRecorder messages;
        server.command(QStringLiteral("备份数据库"))->trigger();
        QCOMPARE(messages.texts, QStringList{QStringLiteral("请使用PostgreSQL的pg_dump备份!")});
    }

    void exitAsks()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        LoginSession s = sessionWith(QString());
        MessageRecorder messages;
        MainWindow window(t.db(), s);
        window.show();
        // The queued answer replies to the exit question. A no makes close() return false and
        // leaves the window showing; the yes queued later lets it close.
        messages.answers.enqueue(false);
        QVERIFY(!window.close());
        QCOMPARE(messages.texts, QStringList{QStringLiteral("确认要退出吗?")});
        QVERIFY(window.isVisible());
        messages.answers.enqueue(true);
        QVERIFY(window.close());
    }

    void overdueReminderOnceAfterSignIn()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        LoginSession s = sessionWith(QString());
        // remindYN of 1 turns the overdue reminder on. The session from sessionWith leaves it
        // unset, and the quiet window below relies on that.
        s.config.remindYN = QStringLiteral("1");
        MessageRecorder messages;
        MainWindow window(t.db(), s);
        QSignalSpy reminders(&window, &MainWindow::overdueReminderDue);
        // Each reminder opens the overdue list, modally; close it when it shows.
        int overdueLists = 0;
        // The overdue list runs modally and would block the test, so a 5 ms timer finds the list
        // and rejects it to let the test continue.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&overdueLists] {
            if (auto *list = qobject_cast<OverdueListWindow *>(QApplication::activeModalWidget())) {
                ++overdueLists;
                list->reject();
            }
        });
        closer.start(5);
        window.show();
        // The signal is counted right after show(), while the list itself opens later, which is
        // why the next check polls.
        QCOMPARE(reminders.count(), 1);
        QTRY_COMPARE(overdueLists, 1);
        // Closing one of the program's own windows re-activates the main window but
        // must not remind again.
        QDialog dialog(&window);
        // The dialog accepts itself on the first pass of its own event loop, after which a
        // WindowActivate is sent by hand, the way closing one of the program's own windows would
        // reactivate the main window.
        QTimer::singleShot(0, &dialog, &QDialog::accept);
        dialog.exec();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &activate);
        QCOMPARE(reminders.count(), 1);
        // Hiding and showing again does not remind either. Only the first show after sign-in, and
        // each return to the program, do.
        window.hide();
        window.show();
        QCOMPARE(reminders.count(), 1);
        // Another program took the front, then the operator came back.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(reminders.count(), 2);
        QTRY_COMPARE(overdueLists, 2);

        LoginSession off = sessionWith(QString());
        MainWindow quiet(t.db(), off);
        QSignalSpy none(&quiet, &MainWindow::overdueReminderDue);
        quiet.show();
        QCOMPARE(none.count(), 0);
        // Queues yes answers for any question asked while the windows are torn down.
        messages.answers << true << true;
    }

    // While an overdue list is open, coming back from another program reminds but
    // opens no second list, whether the list came from a reminder or from the menu.
    void overdueReminderNeverOpensASecondList()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        LoginSession s = sessionWith(QString());
        s.config.remindYN = QStringLiteral("1");
        MessageRecorder messages;
        MainWindow window(t.db(), s);
        QSignalSpy reminders(&window, &MainWindow::overdueReminderDue);
        // Emits the same state pair that produced the second reminder in the previous test.
        const auto backFromAnotherProgram = [] {
            emit qApp->applicationStateChanged(Qt::ApplicationInactive);
            emit qApp->applicationStateChanged(Qt::ApplicationActive);
        };
        // A list that shows alone sees the program come back twice, then closes; a
        // second list at the same time is counted and closed at once.
        int opened = 0, mostAtOnce = 0;
        // Polls every 5 ms. mostAtOnce records the peak number of lists open together, and the
        // seen property makes sure each list is handled only once across ticks.
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, [&] {
            const QList<OverdueListWindow *> lists = window.findChildren<OverdueListWindow *>();
            mostAtOnce = qMax(mostAtOnce, int(lists.size()));
            for (OverdueListWindow *list : lists) {
                if (!list->isVisible() || list->property("seen").toBool())
                    continue;
                list->setProperty("seen", true);
                ++opened;
                // A list opened while another one is open is counted and closed at once. That
                // would push mostAtOnce above 1.
                if (lists.size() > 1) {
                    list->reject();
                    continue;
                }
                // Two returns while the list is open give two reminders but must not open another
                // list. The list then closes itself after 100 ms.
                backFromAnotherProgram();
                backFromAnotherProgram();
                QTimer::singleShot(100, list, &QDialog::reject);
            }
        });
        watcher.start(5);
        window.show();
        QTRY_COMPARE(opened, 1);
        QTRY_VERIFY(window.findChildren<OverdueListWindow *>().isEmpty());
        // 3 reminders: 1 from show() and 2 from the returns made while the list was open.
        QCOMPARE(reminders.count(), 3);
        QCOMPARE(mostAtOnce, 1);

        // Triggering from a zero timer keeps the modal exec from blocking the test; QTRY_COMPARE
        // waits for the list to appear.
        QTimer::singleShot(0, &window, [&window] { window.command(QStringLiteral("逾期记录"))->trigger(); });
        QTRY_COMPARE(opened, 2);
        QTRY_VERIFY(window.findChildren<OverdueListWindow *>().isEmpty());
        // 5 = the earlier 3 plus the 2 returns made while the list opened from the menu was
        // showing.
        QCOMPARE(reminders.count(), 5);
        QCOMPARE(mostAtOnce, 1);

        // With no list open, coming back opens one again.
        backFromAnotherProgram();
        // This third list also sees two returns and closes itself, so mostAtOnce must still be 1
        // afterwards.
        QTRY_COMPARE(opened, 3);
        QTRY_VERIFY(window.findChildren<OverdueListWindow *>().isEmpty());
        QCOMPARE(mostAtOnce, 1);
        messages.answers << true << true;
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
