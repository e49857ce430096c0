// SPDX-License-Identifier: MIT
// A reader in a real browser (Debian's chromium, driven headless by python3-selenium with
// Debian's chromedriver): searching, signing in, reserving and signing out, on a
// phone-sized window, without a script of the page's own.
#include "ExternalTools.h"
#include "PythonScripts.h"
#include "TestDatabase.h"
#include "TestRows.h"
#include "WebTestServer.h"

#include <QFile>

// Drives one browser script against a bookweb on a test database, then checks the outcome in the
// database itself.
class TestWebBrowser : public QObject
{
    Q_OBJECT
private slots:
    // One row per engine, read back by QFETCH below.
    void searchSignInReserveSignOut_data() { TestDatabase::addEngines(); }
    void searchSignInReserveSignOut()
    {
        QFETCH(QString, engine);
        const QString python = PythonScripts::interpreterWith(QStringLiteral("selenium"));
        // All three tools are checked before any database is opened or server started.
        REQUIRE_TOOL(!python.isEmpty(), "python3-selenium is not installed");
        REQUIRE_TOOL(QFile::exists(QStringLiteral("/usr/bin/chromium")), "chromium is not installed");
        REQUIRE_TOOL(QFile::exists(QStringLiteral("/usr/bin/chromedriver")), "chromium-driver is not installed");
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // The script reserves a book, so 网上预定 in 系统设置 is set true first.
        db.exec(QStringLiteral("update 系统设置 set 网上预定 = ?"), {true});
        // The reader's id and password are the ones handed to the script below, with 有效期 far
        // ahead.
        TestRows::addReader(db, QStringLiteral("R1"), QStringLiteral("张三"),
                            {{QStringLiteral("密码"), QStringLiteral("secret1")}, {QStringLiteral("类别"), QStringLiteral("普通")},
                             {QStringLiteral("状态"), QStringLiteral("正常")}, {QStringLiteral("有效期"), QDate(2099, 12, 31)}});
        // B1 has 数量 0. The search text "平凡" finds it, and its title is the one the script
        // reserves. B2 does not match that search.
        TestRows::addItem(db, QStringLiteral("图书"), QStringLiteral("B1"), QStringLiteral("平凡的世界"),
                          {{QStringLiteral("数量"), 0}, {QStringLiteral("作者"), QStringLiteral("路遥")}});
        TestRows::addItem(db, QStringLiteral("图书"), QStringLiteral("B2"), QStringLiteral("人生"), {{QStringLiteral("数量"), 1}});
        START_WEB_SERVER(server, t.connectionString());

        QByteArray output;
        QString error;
        // Arguments after the script: the base URL, reader id, password, search text and the title
        // to reserve.
        const bool ran = PythonScripts::run(python, {QStringLiteral(BROWSER_SCRIPT), server.baseUrl(), QStringLiteral("R1"),
                                                     QStringLiteral("secret1"), QStringLiteral("平凡"), QStringLiteral("平凡的世界")},
                                            &output, &error);
        // On failure the message joins the script's error with what bookweb wrote on standard
        // error.
        QVERIFY2(ran, qPrintable(error + server.log()));
        // The reservation is checked in the database: B1's 预定状况 must now hold the reader's id R1.
        QCOMPARE(db.scalar(QStringLiteral("select 预定状况 from 图书 where 编号 = 'B1'")).toString(), QStringLiteral("R1"));
    }
};

QTEST_GUILESS_MAIN(TestWebBrowser)
#include "tst_web_browser.moc"
