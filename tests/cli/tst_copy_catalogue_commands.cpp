// SPDX-License-Identifier: MIT
// bookctl z3950 and bookctl sru against real Zebra servers on loopback, as a script sees
// them: one line per record with the thirteen values and the target, the summary, a
// batch of ISBNs, the saved MARC file read back, stored targets, servers that refuse or
// never answer, usage errors.
#include "BookCtl.h"
#include "CopyCatalogueFixtures.h"
#include "ExternalTools.h"
#include "TestDatabase.h"
#include "ZebraServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The thirteen record keys, in the order the fixture value lists use, so a line's values can be
// compared with a fixture row as one list.
const QStringList kCaptions{"名称", "作者", "isbn", "价格", "出版地", "出版社", "出版时间",
                            "页数", "尺寸", "附件", "分类号", "分类名", "提要"};

// A key missing from the line reads as an empty string, the same as an empty value.
QStringList valuesOf(const QJsonObject &line)
{
    QStringList values;
    for (const QString &caption : kCaptions)
        values << line.value(caption).toString();
    return values;
}

// The final line every search prints: the server's hit count and the number of record lines
// printed.
QJsonObject summary(int hits, int records)
{
    return {{"ok", true}, {"hits", hits}, {"records", records}};
}

} // namespace

// Both Zebra servers are started by the first test that needs them and shared by all later tests.
// m_dir holds the files the tests write.
class TestCopyCatalogueCommands : public QObject
{
    Q_OBJECT
    std::unique_ptr<ZebraServer> m_cnmarc;
    std::unique_ptr<ZebraServer> m_marc21;
    // The first start failure. When it is empty, both servers are running.
    QString m_startError;
    QTemporaryDir m_dir;

    // Builds and starts the servers only on the first call. If either start fails, cnmarc is
    // stopped and the error is kept. Because the pointers are already set, later calls return
    // false without retrying. If cnmarc fails, marc21 is never started.
    bool servers()
    {
        if (!m_cnmarc) {
            m_cnmarc = std::make_unique<ZebraServer>(ZebraServer::Set::Cnmarc, "cnmarc",
                                                     QStringList{CopyCatalogueFixtures::cnmarcGbk()});
            m_marc21 = std::make_unique<ZebraServer>(ZebraServer::Set::Marc21, "marc21",
                                                     QStringList{CopyCatalogueFixtures::marc21Utf8(),
                                                                 CopyCatalogueFixtures::marc21Marc8()});
            if (!m_cnmarc->start(&m_startError) || !m_marc21->start(&m_startError))
                m_cnmarc->stop();
        }
        return m_startError.isEmpty();
    }

    // A z3950 search of the CNMARC server that decodes its records as GBK.
    QStringList cnmarc() const { return {"z3950", "--target", m_cnmarc->z3950Address(), "--charset", "gbk"}; }
    QStringList marc21Sru() const { return {"sru", "--url", m_marc21->sruUrl(), "--syntax", "usmarc"}; }

private slots:
    void printsOneLinePerRecord_data();
    void printsOneLinePerRecord();
    void savesRecordsForMarcAndImport();
    void looksUpIsbnFile();
    void usesStoredTarget();
    void reportsUnansweringTarget_data();
    void reportsUnansweringTarget();
    void refusesWrongUsage_data();
    void refusesWrongUsage();
};

// Each row names the protocol, the server, the search options, and the fixture record indices
// expected in output order. An empty list means only the summary line.
void TestCopyCatalogueCommands::printsOneLinePerRecord_data()
{
    QTest::addColumn<bool>("sru");
    QTest::addColumn<bool>("marc21");
    QTest::addColumn<QStringList>("search");
    QTest::addColumn<QList<int>>("records");
    QTest::newRow("z3950, CNMARC by ISBN") << false << false << QStringList{"--isbn", "9787020002207"} << QList<int>{0};
    // The author has two records, and --max 1 prints only the first of them.
    QTest::newRow("z3950, CNMARC by author, --max 1") << false << false
                                                      << QStringList{"--author", "路遥", "--max", "1"}
                                                      << QList<int>{3};
    QTest::newRow("z3950, MARC 21 by title") << false << true << QStringList{"--title", "三体"} << QList<int>{2};
    QTest::newRow("sru, MARC 21 by author") << true << true << QStringList{"--author", "Hugo"} << QList<int>{3};
    QTest::newRow("sru, CNMARC by title and author")
        << true << false << QStringList{"--title", "人生", "--author", "路遥"} << QList<int>{4};
    QTest::newRow("z3950, no hits") << false << false << QStringList{"--title", "没有这本书"} << QList<int>{};
}

void TestCopyCatalogueCommands::printsOneLinePerRecord()
{
    QFETCH(bool, sru);
    QFETCH(bool, marc21);
    QFETCH(QStringList, search);
    QFETCH(QList<int>, records);
    // Without the Zebra tools the test is skipped, and it fails only if the tools are present but
    // the servers do not start.
    REQUIRE_TOOL(ZebraServer::toolsPresent(), "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed");
    QVERIFY2(servers(), qPrintable(m_startError));

    const ZebraServer &server = marc21 ? *m_marc21 : *m_cnmarc;
    QStringList args = sru ? QStringList{"sru", "--url", server.sruUrl()}
                           : QStringList{"z3950", "--target", server.z3950Address()};
    // The record syntax follows the server: usmarc for MARC 21, unimarc for CNMARC.
    args << "--syntax" << QString::fromLatin1(marc21 ? "usmarc" : "unimarc") << search;
    const BookCtlRun run = runBookCtl(args);
    QCOMPARE(run.status, 0);
    // One line per record, plus the summary line.
    QCOMPARE(run.lines.size(), records.size() + 1);
    const QList<QStringList> fixture =
        marc21 ? CopyCatalogueFixtures::marc21Values() : CopyCatalogueFixtures::cnmarcValues();
    for (int i = 0; i < records.size(); ++i) {
        const QJsonObject line = run.lines.at(i);
        QCOMPARE(line.keys().size(), kCaptions.size() + 2); // ok, the thirteen, target
        QCOMPARE(line.value("ok").toBool(), true);
        QCOMPARE(valuesOf(line), fixture.at(records.at(i)));
        QCOMPARE(line.value("target").toString(), sru ? server.sruUrl() : server.z3950Address());
    }
    // Hits count what the server matched, not what was printed. For the --max 1 row that is 2 hits
    // but 1 record; for every other row the two are equal.
    const int hits = search.contains("--max") ? 2 : records.size();
    QCOMPARE(run.last(), summary(hits, records.size()));
}

void TestCopyCatalogueCommands::savesRecordsForMarcAndImport()
{
    REQUIRE_TOOL(ZebraServer::toolsPresent(), "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed");
    QVERIFY2(servers(), qPrintable(m_startError));
    const QString saved = m_dir.filePath("saved.mrc");
    // Saves both of the author's CNMARC records to the file while still printing them.
    const BookCtlRun cn = runBookCtl(cnmarc() + QStringList{"--author", "路遥", "--save", saved});
    QCOMPARE(cn.status, 0);
    QCOMPARE(cn.last(), summary(2, 2));

    // The file holds UTF-8 records marked so; the MARC reader and the import read them.
    const BookCtlRun marc = runBookCtl({"marc", saved});
    QCOMPARE(marc.status, 0);
    QCOMPARE(marc.lines.size(), 3);
    QCOMPARE(valuesOf(marc.lines.at(0)), valuesOf(cn.lines.at(0)));
    QCOMPARE(valuesOf(marc.lines.at(1)), valuesOf(cn.lines.at(1)));
    // yaz-marcdump as the outside judge of the records (it notes the line breaks between them).
    if (ExternalTools::available("yaz-marcdump")) {
        QByteArray dump;
        ExternalTools::run("yaz-marcdump", {saved}, &dump);
        QVERIFY2(dump.contains("200 1  $a 平凡的世界 $f 路遥著") && dump.contains("200 1  $a 人生 $f 路遥著"),
                 dump.constData());
    }

    OPEN_TEST_DATABASE(t, "sqlite");
    // Imports the saved file into an SQLite database, numbering from the --start value.
    const BookCtlRun imported = runBookCtl({"--connect", t.connectionString(), "import", "marc", saved, "--operator",
                                           "超级管理员", "--password", "jukx", "--start", "100"});
    QCOMPARE(imported.status, 0);
    QCOMPARE(imported.json.value("inserted").toInt(), 2);
    // The record under 编号 101 must carry the first search line's title and the author text 路遥著.
    QSqlQuery q = t.db().exec("select 名称, 作者, 页数 from 图书 where 编号=?", {"101"});
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), QString("路遥著"));
    QCOMPARE(q.value(0).toString(), valuesOf(cn.lines.at(0)).at(0));
}

void TestCopyCatalogueCommands::looksUpIsbnFile()
{
    REQUIRE_TOOL(ZebraServer::toolsPresent(), "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed");
    QVERIFY2(servers(), qPrintable(m_startError));
    OPEN_TEST_DATABASE(t, "sqlite"); // its 出版社名 places the hyphens of 7-302
    const QString list = m_dir.filePath("isbns.txt");
    QFile file(list);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file mixes CRLF and LF endings and has an empty line. Only four record or failure lines
    // plus the summary are expected, so the empty line gives no output.
    file.write("9787020002207\r\n\n9787302023685\n9787000000001\n9787111075752\n");
    file.close();

    const BookCtlRun run =
        runBookCtl(QStringList{"--connect", t.connectionString()} + cnmarc() + QStringList{"--isbn-file", list});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.lines.size(), 5);
    const QList<QStringList> fixture = CopyCatalogueFixtures::cnmarcValues();
    QCOMPARE(valuesOf(run.lines.at(0)), fixture.at(0));
    QCOMPARE(valuesOf(run.lines.at(1)), fixture.at(1)); // held as 7-302-02368-9
    // An ISBN with no record prints a line with ok false and the search goes on; the exit code
    // stays 0.
    QCOMPARE(run.lines.at(2),
             (QJsonObject{{"ok", false},
                          {"isbn", "9787000000001"},
                          {"message", QString("联机目标“%1”没有找到ISBN 9787000000001的记录").arg(m_cnmarc->z3950Address())}}));
    QCOMPARE(valuesOf(run.lines.at(3)), fixture.at(2));
    // The summary counts only the three ISBNs that were found.
    QCOMPARE(run.last(), summary(3, 3));
}

void TestCopyCatalogueCommands::usesStoredTarget()
{
    REQUIRE_TOOL(ZebraServer::toolsPresent(), "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed");
    QVERIFY2(servers(), qPrintable(m_startError));
    OPEN_TEST_DATABASE(t, "sqlite");
    // A stored target whose 协议 is sru, pointing at the MARC 21 server's port. z3950 --name takes
    // the protocol and the rest of its settings from this row.
    t.db().exec("insert into 联机目标 (名称, 主机, 端口, 数据库名, 协议, 记录语法, 记录格式, 字符集, 用户名, 密码, 启用, 顺序)"
                " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {"本地西文", "127.0.0.1", m_marc21->port(), "marc21", "sru", "usmarc", "MARC 21", "utf-8", "", "",
                 true, 1});
    const BookCtlRun run =
        runBookCtl({"--connect", t.connectionString(), "z3950", "--name", "本地西文", "--isbn", "9780201896831"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.lines.size(), 2);
    QCOMPARE(valuesOf(run.lines.at(0)), CopyCatalogueFixtures::marc21Values().at(0));
    // For a stored target, the target is shown as its name followed by the URL built from the row.
    QCOMPARE(run.lines.at(0).value("target").toString(), QString("本地西文 (%1)").arg(m_marc21->sruUrl()));

    const BookCtlRun missing =
        runBookCtl({"--connect", t.connectionString(), "z3950", "--name", "没有的", "--isbn", "9780201896831"});
    // An unknown target name exits 1 with one JSON object and no summary line.
    QCOMPARE(missing.status, 1);
    QCOMPARE(missing.json, (QJsonObject{{"ok", false}, {"message", "没有名为“没有的”的联机目标"}}));
}

void TestCopyCatalogueCommands::reportsUnansweringTarget_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("listening");
    // Each protocol is tried against a closed port and against a listener that accepts the
    // connection but never replies.
    for (const char *command : {"z3950", "sru"}) {
        QTest::addRow("%s, connection refused", command) << QString::fromLatin1(command) << false;
        QTest::addRow("%s, accepts and never answers", command) << QString::fromLatin1(command) << true;
    }
}

void TestCopyCatalogueCommands::reportsUnansweringTarget()
{
    QFETCH(QString, command);
    QFETCH(bool, listening);
    SilentListener silent;
    QVERIFY(silent.port() > 0);
    // The refused case uses a free port that nothing listens on, while the silent listener stays
    // open unused.
    const int port = listening ? silent.port() : ZebraServer::freeLocalPort();
    const bool sru = command == "sru";
    const QString address = sru ? QString("http://127.0.0.1:%1/books").arg(port) : QString("127.0.0.1:%1/books").arg(port);
    QElapsedTimer clock;
    clock.start();
    const BookCtlRun run = runBookCtl({command, QString::fromLatin1(sru ? "--url" : "--target"), address, "--timeout", "1.5", "--isbn",
                                       "9787020002207"});
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(run.status, 1);
    const QString message = listening ? QString("联机目标“%1”在1.5秒内没有应答").arg(address)
                                      : QString("无法连接联机目标“%1”").arg(address);
    QCOMPARE(run.json, (QJsonObject{{"ok", false}, {"message", message}}));
    // Both cases must end within the 1.5 s timeout plus a second.
    QVERIFY2(elapsed < 2500, qPrintable(QString::number(elapsed))); // within the timeout and a second
    // A target that accepts the connection cannot be reported before the full timeout has passed.
    if (listening)
        QVERIFY2(elapsed >= 1500, qPrintable(QString::number(elapsed)));
}

// Every row is an invocation the command must reject as a usage error before contacting any
// target.
void TestCopyCatalogueCommands::refusesWrongUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no target") << QStringList{"z3950", "--isbn", "1"};
    QTest::newRow("target and name") << QStringList{"z3950", "--target", "h:210/d", "--name", "n", "--isbn", "1"};
    QTest::newRow("URL for z3950") << QStringList{"z3950", "--url", "http://h/d", "--isbn", "1"};
    QTest::newRow("nothing to search") << QStringList{"z3950", "--target", "h:210/d"};
    QTest::newRow("ISBN file and ISBN") << QStringList{"sru", "--url", "http://h/d", "--isbn-file", "f", "--isbn", "1"};
    QTest::newRow("unknown syntax") << QStringList{"z3950", "--target", "h:210/d", "--syntax", "marcxml", "--isbn", "1"};
    QTest::newRow("unknown format") << QStringList{"z3950", "--target", "h:210/d", "--format", "dc", "--isbn", "1"};
    QTest::newRow("unknown charset") << QStringList{"z3950", "--target", "h:210/d", "--charset", "big5", "--isbn", "1"};
    QTest::newRow("timeout not a number") << QStringList{"z3950", "--target", "h:210/d", "--timeout", "x", "--isbn", "1"};
    QTest::newRow("no records wanted") << QStringList{"z3950", "--target", "h:210/d", "--max", "0", "--isbn", "1"};
    QTest::newRow("stray argument") << QStringList{"sru", "--url", "http://h/d", "--isbn", "1", "more"};
}

void TestCopyCatalogueCommands::refusesWrongUsage()
{
    QFETCH(QStringList, args);
    const BookCtlRun run = runBookCtl(args);
    QCOMPARE(run.status, 2);
    // A usage error writes nothing to standard output, so no JSON line is printed.
    QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestCopyCatalogueCommands)
#include "tst_copy_catalogue_commands.moc"
