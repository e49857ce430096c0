// SPDX-License-Identifier: MIT
// bookctl backup, clean, move-location and lookup, as a script sees them.
#include "PythonScripts.h"
#include "BookCtl.h"
#include "ExternalTools.h"
#include "TestDatabase.h"
#include "TestRows.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {
using Run = BookCtlRun;

// Every command goes through runBookCtl; the run carries the exit status, the printed text and its
// JSON.
Run bookctl(const QStringList &args)
{
    return runBookCtl(args);
}

using TestRows::count;

// A catalogue served from the saved pages by Python's HTTP server: the ISBN picks the
// page, "9999999999999" is never answered.
const char kServer[] = R"(
import http.server, os, sys, time, urllib.parse
pages = {'9787302023685': 'found.html', '9780201000238': 'latin.html'}
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        q = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query)
        isbn = q.get('request', [''])[0]
        if isbn == '9999999999999':
            time.sleep(30)
            return
        body = open(os.path.join(sys.argv[1], pages.get(isbn, 'notfound.html')), 'rb').read()
        self.send_response(200)
        self.send_header('Content-Type', 'text/html; charset=UTF-8')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *a):
        pass
s = http.server.ThreadingHTTPServer(('127.0.0.1', 0), H)
s.daemon_threads = True
print(s.server_address[1], flush=True)
s.serve_forever()
)";
} // namespace

class TestMaintenanceCommands : public QObject
{
    Q_OBJECT
private slots:
    // Backs up a SQLite database holding one book, then opens the copy and counts that book.
    void backupWritesAnOpenableCopy()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        QVERIFY(t.ok());
        t.db().exec(QStringLiteral("insert into 图书 (编号, 名称) values ('B1', '书')"));
        QTemporaryDir dir;
        // --today fixes the date, so the file name starts with 20240301 and a space.
        const Run r = bookctl({QStringLiteral("--connect"), t.connectionString(), QStringLiteral("--today"),
                               QStringLiteral("2024-03-01"), QStringLiteral("backup"), QStringLiteral("--dir"), dir.path()});
        QCOMPARE(r.status, 0);
        const QString file = r.json.value("file").toString();
        QVERIFY2(QFileInfo(file).fileName().startsWith(QStringLiteral("20240301 ")), qPrintable(r.out));
        QVERIFY(file.endsWith(QStringLiteral("备份.db")));
        // The copy lands directly in the folder given by --dir.
        QCOMPARE(QFileInfo(file).absolutePath(), QDir(dir.path()).absolutePath());
        // The copy is opened on its own connection name, through a SQLite connection string built
        // from the file path.
        SharedConnection copy(QStringLiteral("cli-backup-copy"));
        QString error;
        QVERIFY(copy.open(ConnectionSettings::parse(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(file)), &error));
        QCOMPARE(count(copy, QStringLiteral("select count(*) from 图书")), 1);
    }

    void backupRefusals_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("folder"); // relative to a temporary folder
        QTest::addColumn<QString>("message");
        // Matched by prefix, trailing space included, because more text follows in the message.
        QTest::newRow("missing folder") << "sqlite" << "nosuch" << "备份失败: 文件夹不存在 ";
        // On PostgreSQL the command refuses and points to pg_dump.
        QTest::newRow("server") << "postgresql" << "." << "请使用PostgreSQL的pg_dump备份!";
    }
    void backupRefusals()
    {
        QFETCH(QString, engine);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        OPEN_TEST_DATABASE(t, engine);
        QTemporaryDir dir;
        const Run r = bookctl({QStringLiteral("--connect"), t.connectionString(), QStringLiteral("backup"),
                               QStringLiteral("--dir"), dir.filePath(folder)});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.json.value("ok").toBool(true), false);
        QVERIFY2(r.json.value("message").toString().startsWith(message), qPrintable(r.out));
        // A refused backup leaves no file, hidden ones included, in the folder.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // backup without --dir is a usage error, 2.
        QCOMPARE(bookctl({QStringLiteral("--connect"), t.connectionString(), QStringLiteral("backup")}).status, 2);
    }

    void clean_data() { TestDatabase::addEngines(); }
    void clean()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        db.exec(QStringLiteral("insert into 图书 (编号, 名称) values ('B1', '书')"));
        db.exec(QStringLiteral("insert into 借出记录 (读者编号, 编号, 已还) values ('R1', 'B1', '是')"));
        db.exec(QStringLiteral("insert into 借出记录 (读者编号, 编号, 已还) values ('R1', 'B2', '否')"));
        const QStringList target{QStringLiteral("--connect"), t.connectionString(), QStringLiteral("clean")};

        // The clean password is case-sensitive: the upper-case form gets this exact refusal.
        // Leaving the password out is also status 1, not a usage error.
        Run wrong = bookctl(target + QStringList{"--password", "QWPZ", "--what", "图书"});
        QCOMPARE(wrong.status, 1);
        QCOMPARE(wrong.out.trimmed(), QStringLiteral("{\"ok\":false,\"message\":\"密码错误!\"}"));
        QCOMPARE(bookctl(target + QStringList{"--what", "图书"}).status, 1); // no password
        QCOMPARE(count(db, QStringLiteral("select count(*) from 图书")), 1);
        // --what with a name clean does not know, such as 管理员, or no --what at all, is a usage
        // error, and the book is still there.
        QCOMPARE(bookctl(target + QStringList{"--password", "qwpz", "--what", "图书,管理员"}).status, 2);
        QCOMPARE(bookctl(target + QStringList{"--password", "qwpz"}).status, 2);
        QCOMPARE(count(db, QStringLiteral("select count(*) from 图书")), 1);

        Run done = bookctl(target + QStringList{"--password", "qwpz", "--what", "已还借阅,图书"});
        QCOMPARE(done.status, 0);
        // The messages list 图书 first although --what names it second, so their order is the
        // command's own, not the argument order.
        QCOMPARE(done.out.trimmed(),
                 QStringLiteral("{\"ok\":true,\"messages\":[\"删除图书数据完毕!\",\"删除已还借阅记录数据完毕!\"]}"));
        QCOMPARE(count(db, QStringLiteral("select count(*) from 图书")), 0);
        // Only the returned loan, 已还='是', is removed; the open one stays.
        QCOMPARE(count(db, QStringLiteral("select count(*) from 借出记录")), 1);
        QCOMPARE(count(db, QStringLiteral("select count(*) from 借出记录 where 已还='否'")), 1);
    }

    void moveLocation_data() { TestDatabase::addEngines(); }
    void moveLocation()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        db.exec(QStringLiteral("insert into 期刊 (编号, 名称, 存放位置) values ('Q1', '刊', '书库')"));
        db.exec(QStringLiteral("insert into 图书 (编号, 名称, 存放位置) values ('B1', '书', '书库')"));
        const QStringList target{QStringLiteral("--connect"), t.connectionString(), QStringLiteral("move-location")};
        // Only 期刊 rows in 书库 move; the 图书 row with the same location is left alone.
        Run r = bookctl(target + QStringList{"--table", "期刊", "--from", "书库", "--to", "阅览室"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.json.value("changed").toInt(), 1);
        QCOMPARE(r.json.value("message").toString(), QStringLiteral("完成!"));
        // The echoed statement quotes its strings with double quotes on SQLite and single quotes
        // on the server engine.
        const QString q = engine == QLatin1String("sqlite") ? QStringLiteral("\"") : QStringLiteral("'");
        QCOMPARE(r.json.value("statement").toString(),
                 QStringLiteral("update 期刊 set 存放位置=%1阅览室%1 where 存放位置=%1书库%1").arg(q));
        QCOMPARE(count(db, QStringLiteral("select count(*) from 期刊 where 存放位置='阅览室'")), 1);
        QCOMPARE(count(db, QStringLiteral("select count(*) from 图书 where 存放位置='书库'")), 1);

        // A missing --to, a table the command does not accept (读者库) and a blank --from all give
        // status 1 and the same message.
        for (const QStringList &bad : {QStringList{"--table", "图书", "--from", "书库"},
                                       QStringList{"--table", "读者库", "--from", "A", "--to", "B"},
                                       QStringList{"--table", "图书", "--from", " ", "--to", "B"}}) {
            Run refused = bookctl(target + bad);
            QCOMPARE(refused.status, 1);
            QCOMPARE(refused.json.value("message").toString(), QStringLiteral("请选择好再执行!"));
        }
    }

    void lookup()
    {
        const QString python = PythonScripts::interpreterWith();
        REQUIRE_TOOL(!(python.isEmpty()), "no python3 for the local catalogue server");
        QProcess server;
        // The server is given the folder of saved catalogue pages. It binds port 0 so the system
        // picks a free port, then prints that port as its first line.
        server.start(python, {QStringLiteral("-c"), QString::fromUtf8(kServer),
                              QDir::cleanPath(QStringLiteral(FIXTURE_DIR "/../../catalogue/fixtures/opac"))});
        // Waits up to ten seconds for the port line; without it the test fails here.
        QVERIFY(server.waitForReadyRead(10000));
        // The path /F is not read by the server, which picks the page from the "request" query
        // parameter alone.
        const QString base = QStringLiteral("http://127.0.0.1:%1/F").arg(QString::fromLatin1(server.readLine().trimmed()));

        // The spaces around the ISBN are trimmed, and the whole reply is compared, including key
        // order.
        Run found = bookctl({QStringLiteral("lookup"), QStringLiteral(" 9787302023685 "), QStringLiteral("--url"), base});
        QVERIFY2(found.status == 0, qPrintable(found.out));
        QCOMPARE(found.out.trimmed(),
                 QStringLiteral("{\"ok\":true,\"名称\":\"数据结构\",\"作者\":\"严蔚敏,吴伟民编著\",\"分类号\":\"TP311.12\","
                                "\"出版社\":\"清华大学出版社\",\"出版年\":\"1997\",\"价格\":\"25.00\",\"页数\":\"334\","
                                "\"简介\":\"本书系统地介绍了各种数据结构, 并用C语言描述了算法.\"}"));
        Run latin = bookctl({QStringLiteral("lookup"), QStringLiteral("9780201000238"), QStringLiteral("--url"), base});
        // The expected Latin title has no spaces between its words.
        QCOMPARE(latin.json.value("名称").toString(), QStringLiteral("Datastructuresandalgorithms"));

        // An ISBN the server does not know gets the not-found page; the run exits 1 with this
        // exact message.
        Run missing = bookctl({QStringLiteral("lookup"), QStringLiteral("9787000000000"), QStringLiteral("--url"), base});
        QCOMPARE(missing.status, 1);
        QCOMPARE(missing.out.trimmed(),
                 QStringLiteral("{\"ok\":false,\"message\":\"9787000000000 查不到,请检查条码是否正确,或网络是否通畅!\"}"));
        // An empty --url exits 1 with a message naming OpacUrl.
        Run empty = bookctl({QStringLiteral("lookup"), QStringLiteral("9787302023685"), QStringLiteral("--url"), QString()});
        QCOMPARE(empty.status, 1);
        QVERIFY(empty.json.value("message").toString().contains(QStringLiteral("OpacUrl")));
        // lookup without an ISBN is a usage error.
        QCOMPARE(bookctl({QStringLiteral("lookup")}).status, 2);
        // The server is killed and waited for, so it does not outlive the test.
        server.kill();
        server.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestMaintenanceCommands)
#include "tst_maintenance_commands.moc"
