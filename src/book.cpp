// SPDX-License-Identifier: MIT
// The desktop program: sign-in window first, then the main window.
#include "foundation/AppConfig.h"
#include "foundation/LoginSession.h"
#include "foundation/MessageBoxUi.h"
#include "foundation/SharedConnection.h"
#include "foundation/StandardTextsUi.h"
#include "session/SignInWindowUi.h"
#include "session/MainWindowUi.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QScreen>

int main(int argc, char *argv[])
{
    // Called before the application object is created, in the same order as the screenshot tool.
    StandardTexts::preferChineseDates();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("图书管理系统"));
    QApplication::setApplicationDisplayName(QStringLiteral("图书管理系统"));
    if (!StandardTexts::installChinese(app))
        qWarning("%s is missing (package qt6-translations-l10n): standard buttons stay English",
                 qPrintable(StandardTexts::chineseFile()));
    if (QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
        QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 10));

    // Static so the sink outlives every window that reports through it.
    static MessageBoxSink boxes;
    Messages::setSink(&boxes);

    LoginSession &session = LoginSession::current();
    session.config = AppConfig::read(AppConfig::defaultIniPath());
    SharedConnection &db = SharedConnection::current();

    SignInWindow login(db, session);
    login.show();
    login.prepare();

    // Created only when sign-in succeeds. If the user cancels it stays null, and deleting null
    // does nothing.
    MainWindow *main = nullptr;
    QObject::connect(&login, &SignInWindow::signedIn, [&] {
        main = new MainWindow(db, session);
                // The whole screen also where no window manager maximises windows.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            main->setGeometry(screen->availableGeometry());
        main->showMaximized();
    });
    // Rejecting the sign-in dialog ends the event loop, and with it the program.
    QObject::connect(&login, &QDialog::rejected, &app, &QApplication::quit);
    // exec returns when quit is called or, by Qt's default, when the last window closes.
    const int status = app.exec();
    delete main;
    db.close();
    return status;
}
