// SPDX-License-Identifier: MIT
// The copy-cataloguing window beside book registration, offscreen on both engines,
// against a real Zebra server: a scan or a title search lists the records, the chosen
// one is shown field by field, 填入 fills the registration boxes and a save stores the
// book; a target that never answers is named on the status line while the others'
// records arrive, and a search can be stopped.
#include "CopyCatalogueFixtures.h"
#include "ExternalTools.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestRows.h"
#include "WindowHelpers.h"
#include "ZebraServer.h"
#include "catalogue/BookAddWindowUi.h"
#include "catalogue/CatalogueBoxesUi.h"
#include "catalogue/CopyCatalogueWindowUi.h"
#include "catalogue/MarcDisplay.h"
#include "catalogue/OnlineTargets.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace WindowHelpers;

namespace {
OnlineTarget loopbackTarget(const QString &name, int port, const QString &database)
{
    OnlineTarget t;
    t.name = name;
    t.host = QStringLiteral("127.0.0.1");
    t.port = port;
    t.database = database;
    t.syntax = QStringLiteral("unimarc");
    t.format = QStringLiteral("CNMARC");
    t.charset = QStringLiteral("gbk");
    return t;
}

// Tests check substrings of this text rather than equality, because one status line can carry the
// record count and the names of silent targets together.
QString statusOf(QWidget *w)
{
    return child<QLabel>(w, "StatusLabel")->text();
}

QTreeWidget *results(QWidget *w)
{
    return child<QTreeWidget>(w, "ResultsList");
}

// CatalogueBoxes::textOf takes a plain QWidget, so line edits and the publisher combo box
// (ComboBox3) are all read through the same call and compared as strings.
QString box(QWidget *registration, const char *name)
{
    return CatalogueBoxes::textOf(child<QWidget>(registration, QLatin1String(name)));
}
} // namespace

class TestCopyCatalogueWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<ZebraServer> m_server;
    // Empty while the Zebra server is usable; otherwise it holds the message from the one failed
    // start.
    QString m_startError;

    // Starts Zebra lazily on the first test that needs it and reuses it for later tests. m_server
    // is assigned before start() is tried, so after a failure later calls skip the start and keep
    // returning false with the same m_startError rather than retrying.
    bool server()
    {
        if (!m_server) {
            m_server = std::make_unique<ZebraServer>(ZebraServer::Set::Cnmarc, QStringLiteral("cnmarc"),
                                                     QStringList{CopyCatalogueFixtures::cnmarcGbk()});
            if (!m_server->start(&m_startError))
                m_server->stop();
        }
        return m_startError.isEmpty();
    }

    // The registration window's copy-cataloguing window, opened by its key.
    static CopyCatalogueWindow *openBeside(BookAddWindow &reg)
    {
        // The window must be shown and active before the F3 key is sent, or the key would not
        // reach it. If activation times out, this returns nullptr and the caller's QVERIFY(w)
        // fails.
        reg.show();
        reg.activateWindow();
        if (!QTest::qWaitForWindowActive(&reg))
            return nullptr;
        QTest::keyClick(&reg, Qt::Key_F3);
        // The copy-cataloguing window is looked up as a QObject child of the registration window;
        // this is also what lets it be destroyed with it.
        return reg.findChild<CopyCatalogueWindow *>();
    }

private slots:
    // Worked case: "7-302-02368-9" drops its hyphens and old check digit and gets the prefix 978,
    // giving 978730202368. The weighted sum is 105 with weights 1,3,1,3…, so the check digit is
    // (10 − 105 mod 10) mod 10 = 5, giving 9787302023685. A trailing "X" or a "(pbk.)" qualifier
    // likewise gives way to a computed digit. Empty or non-ISBN text yields an empty barcode.
    void registrationValues_data()
    {
        QTest::addColumn<QString>("recordIsbn");
        QTest::addColumn<QString>("barcode");
        QTest::newRow("ISBN-13 digits") << "9787020002207" << "9787020002207";
        QTest::newRow("ISBN-13 hyphenated") << "978-7-5302-1218-9" << "9787530212189";
        QTest::newRow("ISBN-10 hyphenated") << "7-302-02368-9" << "9787302023685";
        QTest::newRow("ISBN-10 and a qualifier") << "0131103628 (pbk.)" << "9780131103627";
        QTest::newRow("ISBN-10 ending in X") << "7-5063-3838-X" << "9787506338387";
        QTest::newRow("none") << "" << "";
        QTest::newRow("not an ISBN") << "ISBN unknown" << "";
    }
    void registrationValues()
    {
        QFETCH(QString, recordIsbn);
        QFETCH(QString, barcode);
        QCOMPARE(CopyCatalogueWindow::isbn13(recordIsbn), barcode);
    }

    // Only a four-digit year is taken, wherever it sits among dots, a "c" prefix or brackets;
    // fewer digits, as in "97", give an empty year.
    void yearOfPublication_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("year");
        QTest::newRow("CNMARC year.month") << "1996.12" << "1996";
        QTest::newRow("MARC 21 copyright") << "c1997" << "1997";
        QTest::newRow("bracketed") << "[2008]" << "2008";
        QTest::newRow("none") << "" << "";
        QTest::newRow("too short") << "97" << "";
    }
    void yearOfPublication()
    {
        QFETCH(QString, date);
        QFETCH(QString, year);
        QCOMPARE(CopyCatalogueWindow::yearOf(date), year);
    }

    // The UTF-8 fixture holds one raw record per line, and the first is used. MarcDisplay::text
    // gives one line per field, the first being "LDR " plus the 24-character leader, hence 4 + 24.
    void recordShownByField()
    {
        QFile file(CopyCatalogueFixtures::cnmarcUtf8());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray first = file.readLine().trimmed();
        const QStringList lines = MarcDisplay::text(first).split(QLatin1Char('\n'));
        QVERIFY(lines.first().startsWith(QStringLiteral("LDR ")));
        QCOMPARE(lines.first().size(), 4 + 24);
        // The pattern is tag 200, then two indicator characters, then the $a subfield.
        const QStringList title = lines.filter(QRegularExpression(QStringLiteral("^200 .. \\$a红楼梦 ")));
        QCOMPARE(title.size(), 1);
        QVERIFY(title.first().contains(QStringLiteral("$f(清)曹雪芹著")));
        QVERIFY(!lines.filter(QRegularExpression(QStringLiteral("^010 .. \\$a9787020002207"))).isEmpty());
        // A record whose directory does not fit still shows its fields.
        QByteArray broken = first;
        // Leader positions 12–16 hold the base address of data in an ISO 2709 record; 99999 points
        // far beyond the record's end.
        broken.replace(12, 5, "99999");
        QVERIFY(MarcDisplay::text(broken).contains(QStringLiteral("$a红楼梦")));
    }

    // Every engine gets the same two rows: a search by scanned ISBN and a search by title with the
    // ISBN box left empty.
    void fillAndSave_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("isbn");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("expected"); // 书名 作者 出版社 分类号 出版时间 页数 价格 条形码
        const QStringList engines{QStringLiteral("sqlite"), QStringLiteral("postgresql")};
        for (const QString &engine : engines) {
            QTest::addRow("%s, scanned ISBN", qPrintable(engine))
                << engine << "9787020002207" << ""
                << QStringList{QStringLiteral("红楼梦"), QStringLiteral("(清)曹雪芹著"), QStringLiteral("人民文学出版社"),
                               QStringLiteral("I242.4"), QStringLiteral("1996"), QStringLiteral("1606"),
                               QStringLiteral("59.7"), QStringLiteral("9787020002207")};
            // By title the barcode is the record's ISBN-10 as 13 digits.
            QTest::addRow("%s, title", qPrintable(engine))
                << engine << "" << "数据结构"
                << QStringList{QStringLiteral("数据结构"), QStringLiteral("严蔚敏, 吴伟民编著"), QStringLiteral("清华大学出版社"),
                               QStringLiteral("TP311.12"), QStringLiteral("1997"), QStringLiteral("335"),
                               QStringLiteral("30"), QStringLiteral("9787302023685")};
        }
    }
    void fillAndSave()
    {
        QFETCH(QString, engine);
        QFETCH(QString, isbn);
        QFETCH(QString, title);
        QFETCH(QStringList, expected);
        // The test needs both the Zebra tools and a running server; the message says what to
        // install.
        REQUIRE_TOOL(ZebraServer::toolsPresent(), "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed");
        QVERIFY2(server(), qPrintable(m_startError));
        OPEN_TEST_DATABASE(t, engine);
        // OnlineTargets::add returns an error text, and empty means the target was stored.
        QVERIFY(OnlineTargets::add(t.db(), loopbackTarget(QStringLiteral("本地中文"), m_server->port(), m_server->database()))
                    .isEmpty());
        MessageRecorder messages;
        LoginSession s = session(t.db());
        BookAddWindow reg(t.db(), s);
        reg.show();
        CopyCatalogueWindow *w = openBeside(reg);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("联机编目"));

        // A row with an ISBN searches the ISBN box; otherwise the title goes into the title box.
        const char *searchBox = isbn.isEmpty() ? "TitleEdit" : "IsbnEdit";
        type(w, QLatin1String(searchBox), isbn.isEmpty() ? title : isbn);
        enter(w, QLatin1String(searchBox));
        // The search runs asynchronously, and searching() turning false marks its end; 15 s leaves
        // room for a slow Zebra start.
        QTRY_VERIFY_WITH_TIMEOUT(!w->searching(), 15000);
        QCOMPARE(results(w)->topLevelItemCount(), 1);
        const QTreeWidgetItem *row = results(w)->topLevelItem(0);
        // Column 0 names the source as "name (host:port/database)"; column 1 is the title and
        // column 4 the year.
        QCOMPARE(row->text(0), QStringLiteral("本地中文 (127.0.0.1:%1/cnmarc)").arg(m_server->port()));
        QCOMPARE(row->text(1), expected.at(0));
        QCOMPARE(row->text(4), expected.at(4));
        QVERIFY2(statusOf(w).contains(QStringLiteral("找到1条记录")), qPrintable(statusOf(w)));
        // The first record arrived current, shown whole.
        const QString shown = child<QPlainTextEdit>(w, "RecordText")->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("$a") + expected.at(0)), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("LDR ")));

        click(w, QLatin1String("FillButton"));
        // These are the registration boxes in the order of the expected column comment: title,
        // author, publisher, class number, year, pages, price, barcode.
        const QStringList filled{box(&reg, "Edit2"),  box(&reg, "Edit8"),  box(&reg, "ComboBox3"),
                                 box(&reg, "Edit5"),  box(&reg, "Edit21"), box(&reg, "Edit16"),
                                 box(&reg, "Edit7"),  box(&reg, "Edit3")};
        QCOMPARE(filled, expected);
        QVERIFY(!box(&reg, "Edit13").isEmpty()); // the pinyin of the title followed
        QCOMPARE(box(&reg, "Edit10"), QString()); // no barcode reactions

        // The operator completes the record and saves as usual.
        type(&reg, QStringLiteral("Edit1"), QStringLiteral("C001"));
        click(&reg, QLatin1String("Button1"));
        QCOMPARE(messages.last(), QStringLiteral("保存完毕,请继续录入下一条!"));
        QCOMPARE(TestRows::count(t.db(),
                                 QStringLiteral("select count(*) from 图书 where 编号=? and 名称=? and 作者=? and 出版社=? "
                                                "and 分类号=? and 出版时间=? and 条形码=?"),
                                 {QStringLiteral("C001"), expected.at(0), expected.at(1), expected.at(2), expected.at(3),
                                  expected.at(4), expected.at(7)}),
                 1);
    }

    // A SilentListener accepts the connection but never answers. With a 1500 ms timeout, the
    // answering target's record must show up first, and the whole search must end within the
    // timeout plus 1500 ms of slack.
    void silentTargetNamed()
    {
        REQUIRE_TOOL(ZebraServer::toolsPresent(), "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed");
        QVERIFY2(server(), qPrintable(m_startError));
        SilentListener silent;
        QVERIFY(silent.port() > 0);
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        QVERIFY(OnlineTargets::add(t.db(), loopbackTarget(QStringLiteral("不答"), silent.port(), QStringLiteral("books")))
                    .isEmpty());
        QVERIFY(OnlineTargets::add(t.db(), loopbackTarget(QStringLiteral("本地中文"), m_server->port(), m_server->database()))
                    .isEmpty());
        MessageRecorder messages;
        LoginSession s = session(t.db());
        BookAddWindow reg(t.db(), s);
        CopyCatalogueWindow *w = openBeside(reg);
        QVERIFY(w);
        w->setTimeoutMs(1500);
        type(w, QStringLiteral("IsbnEdit"), QStringLiteral("9787020002207"));
        QElapsedTimer timer;
        timer.start();
        enter(w, QStringLiteral("IsbnEdit"));
        // The answering target's record arrives while the silent one is still awaited,
        // and the window keeps handling events meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(results(w)->topLevelItemCount(), 1, 5000);
        // The record has arrived, yet the search is still running because the silent target is
        // pending, and Cancel stays enabled for that time.
        QVERIFY(w->searching());
        QVERIFY(child<QPushButton>(w, "CancelButton")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!w->searching(), 5000);
        QVERIFY(timer.elapsed() < 1500 + 1500);
        QVERIFY2(statusOf(w).contains(QStringLiteral("找到1条记录")), qPrintable(statusOf(w)));
        QVERIFY2(statusOf(w).contains(QStringLiteral("不答 (127.0.0.1:%1/books)").arg(silent.port())),
                 qPrintable(statusOf(w)));
        QVERIFY(messages.texts.isEmpty()); // said on the status line, not in a box

        // Stopped: the silent target alone, the search ends at once.
        QVERIFY(OnlineTargets::update(t.db(), QStringLiteral("本地中文"),
                                      [&] {
                                          OnlineTarget off = loopbackTarget(QStringLiteral("本地中文"), m_server->port(),
                                                                            m_server->database());
                                          off.enabled = false;
                                          return off;
                                      }())
                    .isEmpty());
        w->setTimeoutMs(20000);
        enter(w, QStringLiteral("IsbnEdit"));
        QVERIFY(w->searching());
        timer.restart();
        click(w, QLatin1String("CancelButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!w->searching(), 3000);
        QVERIFY(timer.elapsed() < 3000);
        // The earlier search had left one row. Zero rows now shows that a new search clears the
        // list and the silent target added nothing.
        QCOMPARE(results(w)->topLevelItemCount(), 0);
        QVERIFY2(statusOf(w).contains(QStringLiteral("检索已停止")), qPrintable(statusOf(w)));
    }

    // With no targets stored, the window opens from ButtonCopyCatalogue and not by F3, and its
    // status line points at the target settings. Pressing Enter then does not start a search.
    void noTargetsSaysHowToAddOne()
    {
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        MessageRecorder messages;
        LoginSession s = session(t.db());
        // The registration window is held by a unique_ptr so that it can be destroyed mid-test.
        // The QPointer to the child window turns null when that destruction takes the child with
        // it.
        auto owner = std::make_unique<BookAddWindow>(t.db(), s);
        BookAddWindow &reg = *owner;
        click(&reg, QLatin1String("ButtonCopyCatalogue"));
        QPointer<CopyCatalogueWindow> w = reg.findChild<CopyCatalogueWindow *>();
        QVERIFY(w);
        QVERIFY2(statusOf(w).contains(QStringLiteral("联机编目目标设置")), qPrintable(statusOf(w)));
        type(w, QStringLiteral("IsbnEdit"), QStringLiteral("9787020002207"));
        enter(w, QStringLiteral("IsbnEdit"));
        QVERIFY(!w->searching());
        QVERIFY(statusOf(w).contains(QStringLiteral("没有启用的联机目标")));
        // One window at a time: the key shows the same one again.
        QCOMPARE(openBeside(reg), w);
        QCOMPARE(reg.findChildren<CopyCatalogueWindow *>().size(), 1);
        // It goes with the registration window.
        owner.reset();
        QVERIFY(w.isNull());
    }
};

QTEST_MAIN(TestCopyCatalogueWindow)
#include "tst_copy_catalogue_window.moc"
