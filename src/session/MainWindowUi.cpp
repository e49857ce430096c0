// SPDX-License-Identifier: MIT
#include "session/MainWindowUi.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "catalogue/BookAddWindowUi.h"
#include "catalogue/OnlineTargetsWindowUi.h"
#include "catalogue/TargetTest.h"
#include "catalogue/RegistrationListWindowUi.h"
#include "catalogue/BookManagementWindowUi.h"
#include "catalogue/RecommendationWindowUi.h"
#include "catalogue/PeriodicalAddWindowUi.h"
#include "catalogue/PeriodicalManagementWindowUi.h"
#include "circulation/LendingWindowUi.h"
#include "circulation/ReturnWindowUi.h"
#include "circulation/OverdueListWindowUi.h"
#include "circulation/ReceiptPrinterWindowUi.h"
#include "circulation/ReservationsWindowUi.h"
#include "circulation/RenewalWindowUi.h"
#include "import/BookImportWindowUi.h"
#include "import/LoanImportWindowUi.h"
#include "import/PeriodicalImportWindowUi.h"
#include "import/ReaderImportWindowUi.h"
#include "import/MarcImportWindowUi.h"
#include "maintenance/BackupWindowUi.h"
#include "maintenance/BatchChangesWindowUi.h"
#include "maintenance/CleanupWindowUi.h"
#include "maintenance/DatabaseSettingsWindowUi.h"
#include "maintenance/LibrarySettingsWindowUi.h"
#include "maintenance/LocalSettingsWindowUi.h"
#include "maintenance/UserGuide.h"
#include "readers/ReaderAddWindowUi.h"
#include "readers/ReaderCategoriesWindowUi.h"
#include "readers/ReaderManagementWindowUi.h"
#include "readers/ItemLevelsWindowUi.h"
#include "readers/ChargeWindowUi.h"
#include "readers/IncomeListWindowUi.h"
#include "reftables/CodeTableWindowUi.h"
#include "session/AboutWindowUi.h"
#include "session/OperatorLogWindowUi.h"
#include "session/OperatorsWindowUi.h"
#include "session/PasswordChangeWindowUi.h"
#include "statistics/BookRankingWindowUi.h"
#include "statistics/LoanRecordsWindowUi.h"
#include "statistics/StockTakingWindowUi.h"
#include "statistics/PeriodicalRankingWindowUi.h"
#include "statistics/ReaderRankingWindowUi.h"
#include "statistics/ClassTotalsWindowUi.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Reduces a caption to the key used in m_actions by dropping every ASCII space, so the menu
// caption "借    阅" and the tool bar's "借阅" both become "借阅"; other blank characters stay.
QString plain(QString caption)
{
    return caption.remove(QLatin1Char(' '));
}

// Opens a dialog window modally; it is deleted when closed.
template <typename Window, typename... Args>
void openModal(QWidget *parent, Args &&...args)
{
    // The window lives on this stack frame, so it is destroyed as soon as exec() returns; the
    // forwarded arguments come first and the parent last, which every window opened this way must
    // accept as its final constructor parameter.
    Window window(std::forward<Args>(args)..., parent);
    window.exec();
}
} // namespace

MainWindow::MainWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
    : QMainWindow(parent), m_db(db), m_session(session), m_pictureLabel(new QLabel(this)),
      m_operatorLabel(new QLabel(this)), m_databaseLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("MainFm"));
    m_pictureLabel->setObjectName(QStringLiteral("Image1"));
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    m_operatorLabel->setObjectName(QStringLiteral("Label1"));
    m_databaseLabel->setObjectName(QStringLiteral("Label2"));
    // The picture label fills the centre; placeBackground later gives it either the scaled picture
    // or the library name as text.
    setCentralWidget(m_pictureLabel);

    // Order matters: buildMenus turns m_commands into actions, buildToolBar looks those actions up
    // by caption, and applyRights below enables or disables them, so each step needs the one
    // before it.
    buildCommands();
    buildMenus();
    buildToolBar();

    // When the window is shown: captions, picture, labels, status bar, rights.
    const AppConfig &c = m_session.config;
    setWindowTitle(c.softname);
    // Both names are tried in turn and are looked up relative to the working folder; when both
    // files exist and load, the later one (beijing.jpg) replaces the earlier.
    for (const QString &name : {QStringLiteral("beijing.gif"), QStringLiteral("beijing.jpg")}) {
        QPixmap picture;
        if (QFile::exists(name) && picture.load(name))
            m_background = picture;
    }
    m_operatorLabel->setText(QStringLiteral("  当前管理员:") + m_session.OperatorName);
    // Server dialects are reported as PostgreSQL and every other dialect as SQLite.
    m_databaseLabel->setText(m_session.dialect().isServer() ? QStringLiteral("  当前系统是: PostgreSQL")
                                                   : QStringLiteral("  当前数据库是: SQLite"));
    // Each panel takes a stretch of 1, so the three texts share the status bar width equally.
    auto panel = [this](const QString &name, const QString &text) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        statusBar()->addWidget(label, 1);
    };
    panel(QStringLiteral("StatusPanel1"), c.softname);
    // The second panel stays blank unless AboutWindow::telephone yields a non-empty text for the
    // configured number; when it does, the configured number itself is shown.
    panel(QStringLiteral("StatusPanel2"), AboutWindow::telephone(c.tel).isEmpty() ? QString() : c.tel);
    panel(QStringLiteral("StatusPanel3"), c.company + QLatin1Char(' ') + c.web);
    // Rights are applied after the tool bar exists, so the setEnabled calls fire QAction::changed
    // and the tool buttons follow their actions.
    applyRights();
    // The reminder opens the overdue list once the main window is up, and not again
    // while a list is still open (from the menu or an earlier reminder).
    connect(
        this, &MainWindow::overdueReminderDue, this,
        [this] {
            // A modal overdue list opened with this window as parent is a child while it runs, so
            // findChild finds it and no second list is stacked on it. Because the connection is
            // queued, the slot runs only after the emitting call, such as showEvent, has returned.
            if (!findChild<OverdueListWindow *>())
                openModal<OverdueListWindow>(this, m_db);
        },
        Qt::QueuedConnection);

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Back to the front after another program had it. Moving between the program's
        // own windows (a dialog closing) keeps the application active and reminds of nothing.
        if (state != Qt::ApplicationActive) {
            // Leaving arms the reminder only after the first show, so switching away during
            // start-up does not add a reminder next to the one showEvent gives.
            m_leftForAnotherProgram = m_shownOnce;
        } else if (m_leftForAnotherProgram && isVisible()) {
            // Cleared before reminding so that one return to the front gives exactly one reminder.
            m_leftForAnotherProgram = false;
            remindOverdue();
        }
    });
}

// Builds the command table that menus, tool bar and rights all read. Each entry holds its menu,
// caption, object name, the function to run, an optional right check with its gate, a refusal text
// and a shortcut; an entry with an empty caption stands for a separator.
void MainWindow::buildCommands()
{
    const Rights &r = m_session.rights;
    // right() returns a check that reads the member through a reference to m_session.rights each
    // time it is called, so a Refuse gate sees the rights as they are when the command is chosen,
    // not as they were at build time.
    auto right = [&r](bool Rights::*member) { return [&r, member] { return r.*member; }; };
    // Entries are appended in order, and that order becomes the order of menus on the menu bar and
    // of items inside each menu.
    auto add = [this](QString menu, QString caption, QString objectName, std::function<void()> run,
                      std::function<bool()> allowed = {}, Gate gate = Gate::None, QString refusal = {},
                      QString shortcut = {}) {
        m_commands.append({std::move(menu), std::move(caption), std::move(objectName), std::move(shortcut),
                           std::move(run), std::move(allowed), gate, std::move(refusal)});
    };
    const QString noRight = QStringLiteral("没有权限!");
    const QString noAdmin = QStringLiteral("没有管理员权限!");

    const QString m1 = QStringLiteral("基本操作");
    // Gate::Disable commands are greyed out by applyRights when the right is missing; Gate::Refuse
    // commands stay enabled and show their refusal text when triggered without the right.
    add(m1, QStringLiteral("借    阅"), QStringLiteral("N_Borrow"), [this] { LendingWindow::open(this, m_db, m_session, true); }, right(&Rights::qxborrow), Gate::Disable,
        {}, QStringLiteral("F5"));
    add(m1, QStringLiteral("归    还"), QStringLiteral("N_Return"), [this] { ReturnWindow::open(this, m_db, m_session); }, right(&Rights::qxreturn), Gate::Disable,
        {}, QStringLiteral("F6"));
    add(m1, QStringLiteral("续    借"), QStringLiteral("N_XuJie"), [this] { openModal<RenewalWindow>(this, m_db); }, right(&Rights::qxborrow), Gate::Disable);
    add(m1, QStringLiteral("添加图书"), QStringLiteral("N_BkAdd"), [this] { openModal<BookAddWindow>(this, m_db, m_session); }, right(&Rights::qxadddata), Gate::Disable);
    add(m1, QStringLiteral("添加读者"), QStringLiteral("N_RdAdd"), [this] { openModal<ReaderAddWindow>(this, m_db, m_session); }, right(&Rights::qxadddata), Gate::Disable);
    add(m1, QStringLiteral("添加期刊"), QStringLiteral("N_QkAdd"), [this] { openModal<PeriodicalAddWindow>(this, m_db, m_session); }, right(&Rights::qxadddata), Gate::Disable);
    add(m1, QStringLiteral("修改密码"), QStringLiteral("N_ChangePwd"), [this] { openModal<PasswordChangeWindow>(this, m_db, m_session); });
    add(m1, QStringLiteral("收费"), QStringLiteral("N_ShouFei"), [this] { showChargeWindow(); });
    // An empty caption with no run makes a separator; buildMenus creates no action for it.
    add(m1, QString(), QString(), {});
    add(m1, QStringLiteral("图书管理"), QStringLiteral("N_BkSearch"), [this] { openModal<BookManagementWindow>(this, m_db, m_session); }, right(&Rights::qxbk), Gate::Disable);
    add(m1, QStringLiteral("读者管理"), QStringLiteral("N_RdSearch"), [this] { openModal<ReaderManagementWindow>(this, m_db, m_session); }, right(&Rights::qxrd), Gate::Disable);
    add(m1, QStringLiteral("期刊管理"), QStringLiteral("N_QkSearch"), [this] { PeriodicalManagementWindow::showWindow(m_db, m_session, this); }, right(&Rights::qxqk), Gate::Disable);
    add(m1, QStringLiteral("管理员日志"), QStringLiteral("N_AdminLog"), [this] { openModal<OperatorLogWindow>(this, m_db); }, right(&Rights::qxadmin), Gate::Refuse,
        noRight);
    add(m1, QStringLiteral("退    出"), QStringLiteral("N_Exit"), [this] { confirmExit(); });

    const QString m2 = QStringLiteral("系统管理");
    add(m2, QStringLiteral("系统管理员权限设置"), QStringLiteral("N_Admin"), [this] { openModal<OperatorsWindow>(this, m_db); }, right(&Rights::qxadmin),
        Gate::Refuse, noRight);
    add(m2, QStringLiteral("图书馆信息设置"), QStringLiteral("N_SysInfoSet"), [this] { openModal<LibrarySettingsWindow>(this, m_db, m_session); });
    add(m2, QStringLiteral("系 统 初 始 化"), QStringLiteral("N_CleanData"), [this] { openModal<CleanupWindow>(this, m_db); });
    std::function<void()> backup;
    // The backup command is chosen once, from the dialect at build time: server databases only get
    // a hint, local ones open the backup window.
    if (m_session.dialect().isServer())
        backup = [this] { Messages::info(this, QStringLiteral("请使用PostgreSQL的pg_dump备份!")); };
    else
        backup = [this] { openModal<BackupWindow>(this, m_db); };
    add(m2, QStringLiteral("备 份 数 据 库"), QStringLiteral("N_BackUp"), backup);
    add(m2, QStringLiteral("数 据 库 设 置"), QStringLiteral("N_SetData"),
        [this] { openModal<DatabaseSettingsWindow>(this, m_session); });
    add(m2, QStringLiteral("本机设置"), QStringLiteral("N_LocalSet"), [this] { openModal<LocalSettingsWindow>(this); });
    // 测试 of the target editor asks the target with the Z39.50/SRU client.
    add(m2, QStringLiteral("联机编目目标设置"), QStringLiteral("N_Z3950Target"),
        [this] { openModal<OnlineTargetsWindow>(this, m_db, m_session, OnlineTargets::TargetTest(&testTarget)); });
    add(m2, QString(), QString(), {});
    add(m2, QStringLiteral("批处理数据"), QStringLiteral("N_BatchData"), [this] { openModal<BatchChangesWindow>(this, m_db); }, right(&Rights::qxadmin), Gate::Refuse,
        noRight);

    const QString m3 = QStringLiteral("基础信息设置");
    add(m3, QStringLiteral("读者类别设置"), QStringLiteral("N_RdKind"), [this] { openModal<ReaderCategoriesWindow>(this, m_db, m_session); });
    add(m3, QStringLiteral("物品级别设置"), QStringLiteral("N_RentLevel"), [this] { openModal<ItemLevelsWindow>(this, m_db, m_session); });
    add(m3, QStringLiteral("图书分类设置"), QStringLiteral("N_BkKind"), [this] { openModal<CodeTableWindow>(this, CodeTableWindow::Kind::BookClass, m_db, m_session); });
    add(m3, QStringLiteral("二级分类设置"), QStringLiteral("N_Bk2Kind"), [this] { openModal<CodeTableWindow>(this, CodeTableWindow::Kind::BookSubclass, m_db, m_session); });
    add(m3, QStringLiteral("出版社名设置"), QStringLiteral("N_Pub"), [this] { openModal<CodeTableWindow>(this, CodeTableWindow::Kind::Publisher, m_db, m_session); });
    add(m3, QStringLiteral("单位/部门名"), QStringLiteral("N_DepartMent"), [this] { openModal<CodeTableWindow>(this, CodeTableWindow::Kind::Department, m_db, m_session); });
    add(m3, QStringLiteral("存放位置"), QStringLiteral("N_Place"), [this] { openModal<CodeTableWindow>(this, CodeTableWindow::Kind::Shelf, m_db, m_session); });
    add(m3, QStringLiteral("证件名设置"), QStringLiteral("N_Paper"), [this] { openModal<CodeTableWindow>(this, CodeTableWindow::Kind::DocumentType, m_db, m_session); });
    add(m3, QStringLiteral("币种名设置"), QStringLiteral("N_MoneyKind"), [this] { openModal<CodeTableWindow>(this, CodeTableWindow::Kind::Currency, m_db, m_session); });
    // These three captions come from the session switches, so their menu texts and their keys in
    // m_actions depend on configuration.
    add(m3, m_session.switches.a1Caption + QStringLiteral("设置"), QStringLiteral("N_a1"), [this] { openModal<CodeTableWindow>(this, CodeTableWindow::Kind::ListA1, m_db, m_session); });
    add(m3, m_session.switches.a2Caption + QStringLiteral("设置"), QStringLiteral("N_a2"), [this] { openModal<CodeTableWindow>(this, CodeTableWindow::Kind::ListA2, m_db, m_session); });
    add(m3, m_session.switches.a3Caption + QStringLiteral("设置"), QStringLiteral("N_a3"), [this] { openModal<CodeTableWindow>(this, CodeTableWindow::Kind::ListA3, m_db, m_session); });

    const QString m4 = QStringLiteral("查询和统计");
    add(m4, QStringLiteral("借出记录"), QStringLiteral("N_BkJySearch"), [this] { openModal<LoanRecordsWindow>(this, m_db, m_session); });
    add(m4, QStringLiteral("逾期记录"), QStringLiteral("N_DueRecord"), [this] { openModal<OverdueListWindow>(this, m_db); });
    add(m4, QStringLiteral("分 类 统 计"), QStringLiteral("N_SortSearch"), [this] { openModal<ClassTotalsWindow>(this, m_db); });
    add(m4, QStringLiteral("入库信息统计"), QStringLiteral("N_BkReg"), [this] { openModal<RegistrationListWindow>(this, m_db, m_session); });
    add(m4, QStringLiteral("图书借阅统计"), QStringLiteral("N_BkChart"), [this] { openModal<BookRankingWindow>(this, m_db); });
    add(m4, QStringLiteral("期刊借阅统计"), QStringLiteral("N_QkChart"), [this] { openModal<PeriodicalRankingWindow>(this, m_db); });
    add(m4, QStringLiteral("读者借阅统计"), QStringLiteral("N_RdChart"), [this] { openModal<ReaderRankingWindow>(this, m_db); });
    add(m4, QStringLiteral("资金统计"), QStringLiteral("N_ShouRuCount"), [this] { openModal<IncomeListWindow>(this, m_db, m_session); });
    add(m4, QStringLiteral("数据盘点"), QStringLiteral("N_DataCheck"), [this] { openModal<StockTakingWindow>(this, m_db); });
    add(m4, QStringLiteral("预定信息"), QStringLiteral("N_Reserve"), [this] { openModal<ReservationsWindow>(this, m_db); });
    add(m4, QStringLiteral("网页推荐信息"), QStringLiteral("N_BkTuiJian"), [this] { openModal<RecommendationWindow>(this, m_db, m_session); });

    const QString m5 = QStringLiteral("工具");
    // startDesktopTool tries each listed editor in turn; the first one found on the search path
    // that starts is used.
    add(m5, QStringLiteral("记事本"), QStringLiteral("N_Notepad"), [this] {
        startDesktopTool({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kwrite"),
                          QStringLiteral("kate"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
                          QStringLiteral("xed"), QStringLiteral("featherpad"), QStringLiteral("leafpad")},
                         QStringLiteral("没有找到文本编辑器."));
    });
    add(m5, QStringLiteral("计算器"), QStringLiteral("N_Calc"), [this] {
        startDesktopTool({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                          QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")},
                         QStringLiteral("没有找到计算器."));
    });
    add(m5, QStringLiteral("打印机"), QStringLiteral("N_Printer"), [this] {
        // The dialog only lets the user pick and configure a printer; nothing is printed, and the
        // QPrinter with the choice is gone once the lambda returns.
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        dialog.exec();
    });
    add(m5, QStringLiteral("Pos小票打印机"), QStringLiteral("N_PosPrtSet"), [this] { openModal<ReceiptPrinterWindow>(this, m_session); });

    const QString m6 = QStringLiteral("数据导入");
    add(m6, QStringLiteral("Excel导入读者数据"), QStringLiteral("N_InExcelRd"), [this] { openModal<ReaderImportWindow>(this, m_db, m_session); });
    add(m6, QStringLiteral("Excel导入图书数据"), QStringLiteral("N_InExcelData"), [this] { openModal<BookImportWindow>(this, m_db, m_session); });
    add(m6, QStringLiteral("Excel导入期刊数据"), QStringLiteral("N_InExcelQk"), [this] { openModal<PeriodicalImportWindow>(this, m_db, m_session); }, right(&Rights::qxadmin),
        Gate::Refuse, noAdmin);
    add(m6, QStringLiteral("Excel导入借阅记录"), QStringLiteral("N_InExcelJy"), [this] { openModal<LoanImportWindow>(this, m_db, m_session); }, right(&Rights::qxadmin),
        Gate::Refuse, noAdmin);
    add(m6, QStringLiteral("马克marc数据导入"), QStringLiteral("N_InMarc"), [this] { openModal<MarcImportWindow>(this, m_db, m_session); }, right(&Rights::qxadmin),
        Gate::Refuse, noAdmin);

    const QString m7 = QStringLiteral("帮助");
    // The built-in guide is tried first; openHelp runs only when UserGuide::show returns false.
    add(m7, QStringLiteral("使用帮助"), QStringLiteral("N_Help"), [this] { if (!UserGuide::show(this)) openHelp(); });
    add(m7, QStringLiteral("关    于"), QStringLiteral("N_About"), [this] { openModal<AboutWindow>(this, m_session); });
}

// Turns m_commands into menus and actions: the first entry naming a menu creates it on the menu
// bar, later entries for that menu reuse it through the hash, and each action is stored in
// m_actions under its space-free caption.
void MainWindow::buildMenus()
{
    QHash<QString, QMenu *> menus;
    for (const Command &cmd : m_commands) {
        // Taking a reference to the hash slot lets a newly created menu be stored in place when
        // the slot is still null.
        QMenu *&menu = menus[cmd.menu];
        if (!menu) {
            menu = menuBar()->addMenu(cmd.menu);
            menu->setObjectName(QStringLiteral("Menu_") + cmd.menu);
        }
        if (cmd.caption.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(cmd.caption);
        action->setObjectName(cmd.objectName);
        if (!cmd.shortcut.isEmpty())
            action->setShortcut(QKeySequence(cmd.shortcut));
        // The entry is copied into the lambda so the handler holds its own run, check and refusal
        // and does not depend on where m_commands keeps its items.
        const Command c = cmd;
        connect(action, &QAction::triggered, this, [this, c] {
            // Only Refuse gates are checked at trigger time; Disable gates act through the
            // action's enabled state, and a command with no check always runs.
            if (c.gate == Gate::Refuse && c.allowed && !c.allowed()) {
                Messages::warn(this, c.refusal);
                return;
            }
            // A command without run does nothing when triggered; applyRights also keeps such
            // actions disabled.
            if (c.run)
                c.run();
        });
        // QHash::insert replaces, so if two captions reduce to the same key only the later action
        // stays reachable through command(), addTool and applyRights.
        m_actions.insert(plain(cmd.caption), action);
    }
    // The MARC import is offered only from its (hidden) menu entry.
    if (QAction *marc = m_actions.value(QStringLiteral("马克marc数据导入")))
        marc->setVisible(false);
}

// Adds a text-only button to ToolBar1 that triggers the action found under commandCaption and
// mirrors its enabled state through QAction::changed. When no action matches, the button is still
// added but connected to nothing. ToolBar1 must already exist, which is why buildToolBar names the
// bar before calling this.
void MainWindow::addTool(const QString &objectName, const QString &caption, const QString &commandCaption)
{
    QAction *target = m_actions.value(plain(commandCaption));
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(72, 40);
    if (target) {
        connect(button, &QToolButton::clicked, target, &QAction::trigger);
        // The current state is copied now because changed only reports later changes.
        button->setEnabled(target->isEnabled());
        connect(target, &QAction::changed, button, [button, target] { button->setEnabled(target->isEnabled()); });
    }
    findChild<QToolBar *>(QStringLiteral("ToolBar1"))->addWidget(button);
}

void MainWindow::buildToolBar()
{
    auto *bar = addToolBar(QStringLiteral("工具栏"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    // The last argument is matched after spaces are removed, so "借阅" finds the menu caption "借
    // 阅"; the middle one is only the button text, so "[F5]" there is a label and sets no shortcut.
    addTool(QStringLiteral("ToolButton2"), QStringLiteral("借阅[F5]"), QStringLiteral("借阅"));
    addTool(QStringLiteral("ToolButton3"), QStringLiteral("归还[F6]"), QStringLiteral("归还"));
    addTool(QStringLiteral("ToolButton4"), QStringLiteral("图书管理"), QStringLiteral("图书管理"));
    addTool(QStringLiteral("ToolButton5"), QStringLiteral("读者管理"), QStringLiteral("读者管理"));
    addTool(QStringLiteral("ToolButton9"), QStringLiteral("借出记录"), QStringLiteral("借出记录"));
    addTool(QStringLiteral("ToolButton6"), QStringLiteral("信息设置"), QStringLiteral("图书馆信息设置"));
    addTool(QStringLiteral("ToolButton7"), QStringLiteral("帮助"), QStringLiteral("使用帮助"));
    addTool(QStringLiteral("ToolButton1"), QStringLiteral("退出"), QStringLiteral("退出"));
    bar->addWidget(m_operatorLabel);
    bar->addWidget(m_databaseLabel);
}

// Actions without run stay disabled, and a Disable gate whose check fails greys its action out;
// Refuse gates are left enabled here and checked on trigger. Afterwards the whole 系统管理 menu
// follows qxsysset.
void MainWindow::applyRights()
{
    for (const Command &cmd : m_commands) {
        QAction *action = m_actions.value(plain(cmd.caption));
        if (!action)
            continue;
        bool enabled = bool(cmd.run);
        if (cmd.gate == Gate::Disable && cmd.allowed && !cmd.allowed())
            enabled = false;
        action->setEnabled(enabled);
    }
    // The whole 系统管理 menu needs qxsysset.
    if (QMenu *menu = menuBar()->findChild<QMenu *>(QStringLiteral("Menu_系统管理")))
        menu->setEnabled(m_session.rights.qxsysset);
    // Each action in the menu is disabled as well, which also greys out the 信息设置 tool button
    // because it mirrors the 图书馆信息设置 action.
    if (!m_session.rights.qxsysset)
        for (const Command &cmd : m_commands)
            if (cmd.menu == QStringLiteral("系统管理") && !cmd.caption.isEmpty())
                m_actions.value(plain(cmd.caption))->setEnabled(false);
}

QAction *MainWindow::command(const QString &caption) const
{
    // Returns null when no command has that caption; separators are never found because they have
    // no action.
    return m_actions.value(plain(caption));
}

void MainWindow::showChargeWindow()
{
    // The one charge window is kept (hidden, not destroyed) until the program ends.
    if (!m_chargeWindow)
        m_chargeWindow = new ChargeWindow(m_db, m_session, this);
    // Each call shows the same object modally; it is created on the first call and parented to
    // this window.
    m_chargeWindow->exec();
}

void MainWindow::remindOverdue()
{
    // Only the exact text "1" turns the reminder on; any other value, including an empty one,
    // leaves it off. The queued slot then checks whether an overdue list is already open.
    if (m_session.config.remindYN == QLatin1String("1"))
        emit overdueReminderDue();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    placeBackground();
    // Only the first show gives the reminder; later shows, such as after a minimise, just place
    // the picture again.
    if (!m_shownOnce) {
        m_shownOnce = true;
        remindOverdue();
    }
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The picture is rescaled to the new size on every resize.
    placeBackground();
}

void MainWindow::placeBackground()
{
    // With no picture loaded the label shows text instead, and the function returns before
    // touching the tool bar or the size arithmetic.
    if (m_background.isNull()) {
        // No picture in the working folder: the library's title on a quiet background.
        m_pictureLabel->setStyleSheet(QStringLiteral("QLabel#Image1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                             " stop:0 #f4f7fb, stop:1 #dde6f0); color: #4a5a70; }"));
        QFont f = m_pictureLabel->font();
        f.setPointSize(28);
        m_pictureLabel->setFont(f);
        // Falls back to the window title, which is the configured soft name, when the library name
        // switch is empty.
        m_pictureLabel->setText(m_session.switches.图书馆名.isEmpty() ? windowTitle() : m_session.switches.图书馆名);
        return;
    }
    const int toolBarHeight = findChild<QToolBar *>(QStringLiteral("ToolBar1"))->height();
    // The picture takes the full width and the height left after tool bar, status bar and a fixed
    // 55 pixels, never less than 1: a 768-high window with a 40-high tool bar and a 22-high status
    // bar gives 768 − 40 − 22 − 55 = 651.
    const int h = std::max(1, height() - toolBarHeight - statusBar()->height() - 55);
    // The aspect ratio is ignored, so the picture is stretched to exactly that width and height.
    m_pictureLabel->setPixmap(m_background.scaled(width(), h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void MainWindow::confirmExit()
{
    // Setting m_confirmedExit before close() lets closeEvent accept without asking a second time;
    // quit() then ends the application's event loop.
    if (Messages::ask(this, QStringLiteral("确认要退出吗?"), QStringLiteral("请确认"))) {
        m_confirmedExit = true;
        close();
        qApp->quit();
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A close from the title bar asks here; once an exit has been confirmed the flag stays set and
    // later close events are accepted without a question.
    if (m_confirmedExit || Messages::ask(this, QStringLiteral("确认要退出吗?"), QStringLiteral("请确认"))) {
        m_confirmedExit = true;
        event->accept();
    } else {
        event->ignore();
    }
}

// Names are relative to the working folder and are turned into absolute file URLs before being
// handed to the desktop's default handler for that file type.
void MainWindow::openHelp()
{
    // Both documents are attempted; a missing one is not reported.
    for (const QString &name : {QStringLiteral("help.chm"), QStringLiteral("帮助.doc")})
        if (QFile::exists(name))
            QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::current().absoluteFilePath(name)));
}

void MainWindow::startDesktopTool(const QStringList &candidates, const QString &missing)
{
    // Candidates are tried in the given order; a program that is found but fails to start leads on
    // to the next, and the warning appears only when none started.
    for (const QString &program : candidates) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return;
    }
    Messages::warn(this, missing);
}
