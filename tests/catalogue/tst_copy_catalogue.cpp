// SPDX-License-Identifier: MIT
// The copy-cataloguing client against real Zebra servers on loopback: CNMARC records in
// GBK and MARC 21 records in UTF-8, over Z39.50 and SRU, read into the thirteen values;
// servers that refuse or never answer; the worker thread and the targets editor's test.
#include "CopyCatalogueFixtures.h"
#include "ExternalTools.h"
#include "ZebraServer.h"
#include "catalogue/CopyCatalogueWorker.h"
#include "catalogue/IsbnForms.h"
#include "catalogue/TargetTest.h"
#include "catalogue/ZoomLookup.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>

// Tests the copy-cataloguing lookup: ISBN forms, query texts and address parsing are checked
// without any server, while search tests start two loopback Zebra servers through servers() and
// point targets at them with target(). The servers start on first use and are kept for the rest of
// the test object. Data functions call addProtocols, so each row runs once over Z39.50 and once
// over SRU. Timing tests use a SilentListener and a free local port to get targets that never
// answer or refuse the connection. The last tests drive CopyCatalogueWorker and testTarget against
// the same servers.
Q_DECLARE_METATYPE(CopyProtocol)
Q_DECLARE_METATYPE(CopyQuery)

namespace {

// Picks which of the two Zebra servers a row searches and which fixture value list it is compared
// with.
enum class RecordSet { Cnmarc, Marc21 };

CopyQuery byIsbn(const QString &isbn)
{
    // Fields are filled in the order ISBN, title, author; empty fields are left out of the PQF and
    // CQL texts, as queryTexts shows.
    return {isbn, {}, {}};
}

CopyQuery byTitle(const QString &title, const QString &author = {})
{
    return {{}, title, author};
}

CopyQuery byAuthor(const QString &author)
{
    return {{}, {}, author};
}

// A target on loopback that nothing answers on: a closed port, or one that accepts the
// connection and never says a word.
CopyTarget loopback(CopyProtocol protocol, int port)
{
    CopyTarget t;
    // The name appears in the messages, so unansweringTargets expects "本机 (address)" in the
    // timeout text.
    t.name = QStringLiteral("本机");
    t.protocol = protocol;
    t.host = QStringLiteral("127.0.0.1");
    t.port = port;
    t.database = QStringLiteral("books");
    return t;
}

QList<QStringList> sortedByIsbn(QList<QStringList> rows)
{
    // Compares by the third value of each row so that records a server returns in any order still
    // match the fixture rows once both lists are sorted.
    std::sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) { return a.at(2) < b.at(2); });
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(RecordSet)

class TestCopyCatalogue : public QObject
{
    Q_OBJECT

    std::unique_ptr<ZebraServer> m_cnmarc;
    // Indexes two files, the UTF-8 and the MARC-8 records, so decodesMarc8 can search the same
    // server.
    std::unique_ptr<ZebraServer> m_marc21;
    // Stays non-empty after a failed start; because m_cnmarc is already set, later calls of
    // servers() report the same error without trying again.
    QString m_startError;

    // Starts the two servers the first time a test needs them.
    bool servers()
    {
        // Only the first call builds the servers; every later call just reports the stored error.
        if (!m_cnmarc) {
            m_cnmarc = std::make_unique<ZebraServer>(ZebraServer::Set::Cnmarc, QStringLiteral("cnmarc"),
                                                     QStringList{CopyCatalogueFixtures::cnmarcGbk()});
            m_marc21 = std::make_unique<ZebraServer>(ZebraServer::Set::Marc21, QStringLiteral("marc21"),
                                                     QStringList{CopyCatalogueFixtures::marc21Utf8(),
                                                                 CopyCatalogueFixtures::marc21Marc8()});
            // The first failing start writes m_startError, and the short-circuit skips starting
            // the MARC 21 server in that case.
            if (!m_cnmarc->start(&m_startError) || !m_marc21->start(&m_startError))
                m_cnmarc->stop();
        }
        return m_startError.isEmpty();
    }

    CopyTarget target(RecordSet set, CopyProtocol protocol) const
    {
        const bool cnmarc = set == RecordSet::Cnmarc;
        const ZebraServer &server = cnmarc ? *m_cnmarc : *m_marc21;
        CopyTarget t;
        t.name = cnmarc ? QStringLiteral("本地中文") : QStringLiteral("本地西文");
        t.protocol = protocol;
        t.host = QStringLiteral("127.0.0.1");
        t.port = server.port();
        t.database = server.database();
        // Only SRU targets get a URL; Z39.50 targets are reached through host, port and database
        // alone.
        if (protocol == CopyProtocol::Sru)
            t.url = server.sruUrl();
        // The record syntax asked of the server; reportsRefusedSyntax replaces it to provoke a
        // refusal.
        t.syntax = cnmarc ? QStringLiteral("unimarc") : QStringLiteral("usmarc");
        t.format = cnmarc ? MarcFormat::Cnmarc : MarcFormat::Marc21;
        t.charset = cnmarc ? QStringLiteral("gbk") : QStringLiteral("utf-8");
        return t;
    }

    static QList<QStringList> fixtureValues(RecordSet set)
    {
        // Rows are indexed in file order, the same indices as the records column of searches_data.
        return set == RecordSet::Cnmarc ? CopyCatalogueFixtures::cnmarcValues() : CopyCatalogueFixtures::marc21Values();
    }

    // Each data function passes a lambda that adds its rows; it is called twice, with the label
    // used in the row names.
    static void addProtocols(const std::function<void(const char *, CopyProtocol)> &rows)
    {
        rows("Z39.50", CopyProtocol::Z3950);
        rows("SRU", CopyProtocol::Sru);
    }

private slots:
    void isbnForms_data();
    void isbnForms();
    void queryTexts_data();
    void queryTexts();
    void parsesAddresses_data();
    void parsesAddresses();
    void searches_data();
    void searches();
    void findsOtherIsbnForm_data();
    void findsOtherIsbnForm();
    void reportsNoHits_data();
    void reportsNoHits();
    void reportsRefusedSyntax();
    void decodesMarc8_data();
    void decodesMarc8();
    void unansweringTargets_data();
    void unansweringTargets();
    void asksTargetsAtOnce();
    void workerKeepsCallerFree();
    void testsStoredTarget();
};

void TestCopyCatalogue::isbnForms_data()
{
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<QStringList>("prefixes");
    QTest::addColumn<QStringList>("forms");
    // Prefixes may be given with or without 978-, as the 7-5302 row shows.
    const QStringList publishers{"7-02", "7-302", "978-7-5302"};
    // The scanned text comes first, then the other bare form, then hyphenated forms only when a
    // listed prefix fits: 9787302023685 matches 7-302, giving 7-302-02368-9 and 978-7-302-02368-5.
    QTest::newRow("EAN of a listed publisher")
        << "9787302023685" << publishers
        << QStringList{"9787302023685", "7302023689", "7-302-02368-9", "978-7-302-02368-5"};
    // Blanks are trimmed and the hyphenated text stays first; its bare digits and the ISBN-10
    // forms follow.
    QTest::newRow("hyphenated as scanned, blanks around")
        << " 978-7-302-02368-5 " << publishers
        << QStringList{"978-7-302-02368-5", "9787302023685", "7302023689", "7-302-02368-9"};
    QTest::newRow("publisher not listed: digits only")
        << "9787302023685" << QStringList() << QStringList{"9787302023685", "7302023689"};
    // The small x is kept in the first form but written X in the hyphenated ISBN-10, and the
    // ISBN-13 gets its own check digit, 7.
    QTest::newRow("ISBN-10 with a small x")
        << "702000220x" << publishers
        << QStringList{"702000220x", "9787020002207", "7-02-000220-X", "978-7-02-000220-7"};
    QTest::newRow("prefix stored with 978-") << "9787530212189" << publishers
                                             << QStringList{"9787530212189", "7530212184", "7-5302-1218-4",
                                                            "978-7-5302-1218-9"};
    // The 978-0 group matches no listed prefix, so only the two bare forms come out.
    QTest::newRow("another group: no hyphens")
        << "9780131103627" << publishers << QStringList{"9780131103627", "0131103628"};
    // A 979 ISBN has no ISBN-10 form, so the scanned text is the only form.
    QTest::newRow("979: no ISBN-10") << "9791032304001" << publishers << QStringList{"9791032304001"};
    // Text that is no ISBN passes through unchanged as the single form.
    QTest::newRow("not an ISBN") << "ABC-123" << publishers << QStringList{"ABC-123"};
}

void TestCopyCatalogue::isbnForms()
{
    QFETCH(QString, scanned);
    QFETCH(QStringList, prefixes);
    QFETCH(QStringList, forms);
    QCOMPARE(IsbnForms::of(scanned, prefixes), forms);
}

void TestCopyCatalogue::queryTexts_data()
{
    QTest::addColumn<CopyQuery>("query");
    QTest::addColumn<QString>("pqf");
    QTest::addColumn<QString>("cql");
    // Bib-1 use attributes: 1=7 is ISBN, 1=4 title, 1=1003 author.
    QTest::newRow("ISBN") << byIsbn("9787020002207") << R"(@attr 1=7 "9787020002207")"
                          << R"(bath.isbn="9787020002207")";
    QTest::newRow("title and author") << byTitle("红楼梦", "曹雪芹") << R"(@and @attr 1=4 "红楼梦" @attr 1=1003 "曹雪芹")"
                                      << R"(dc.title="红楼梦" and dc.creator="曹雪芹")";
    // Each further term adds one leading @and in the PQF prefix notation, while CQL joins the
    // terms with "and".
    QTest::newRow("all three") << CopyQuery{"7-02-000220-X", "红楼梦", "曹雪芹"}
                               << R"(@and @and @attr 1=7 "7-02-000220-X" @attr 1=4 "红楼梦" @attr 1=1003 "曹雪芹")"
                               << R"(bath.isbn="7-02-000220-X" and dc.title="红楼梦" and dc.creator="曹雪芹")";
    QTest::newRow("quotes and backslashes are word breaks")
        << byTitle(R"(The "best" \ book)") << R"(@attr 1=4 "The best book")" << R"(dc.title="The best book")";
}

void TestCopyCatalogue::queryTexts()
{
    QFETCH(CopyQuery, query);
    QFETCH(QString, pqf);
    QFETCH(QString, cql);
    // The ISBN is passed in on its own, so a lookup can build the text for each ISBN form; here it
    // is the query's own.
    QCOMPARE(query.pqf(query.isbn), pqf);
    QCOMPARE(query.cql(query.isbn), cql);
}

void TestCopyCatalogue::parsesAddresses_data()
{
    QTest::addColumn<bool>("url");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("address");
    QTest::newRow("host, port and database") << false << "z3950.example.org:2100/books" << true
                                             << "z3950.example.org:2100/books";
    // A missing port is filled in as 210, the usual Z39.50 port.
    QTest::newRow("port left out") << false << "z3950.example.org/books" << true << "z3950.example.org:210/books";
    // A database part is required.
    QTest::newRow("no database") << false << "z3950.example.org:210" << false << "";
    // Ports above 65535 are rejected.
    QTest::newRow("port out of range") << false << "z3950.example.org:70000/books" << false << "";
    QTest::newRow("SRU URL") << true << "http://sru.example.org:8080/sru/books" << true
                             << "http://sru.example.org:8080/sru/books";
    // An SRU URL needs a path, which serves as the database.
    QTest::newRow("SRU URL without a path") << true << "http://sru.example.org/" << false << "";
    QTest::newRow("not HTTP") << true << "ftp://sru.example.org/books" << false << "";
}

void TestCopyCatalogue::parsesAddresses()
{
    QFETCH(bool, url);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, address);
    CopyTarget t;
    QString error;
    QCOMPARE(url ? CopyTarget::parseUrl(text, &t, &error) : CopyTarget::parseAddress(text, &t, &error), ok);
    // An error text is set exactly when parsing fails.
    QCOMPARE(error.isEmpty(), ok);
    if (ok)
        QCOMPARE(t.address(), address);
}

void TestCopyCatalogue::searches_data()
{
    QTest::addColumn<CopyProtocol>("protocol");
    QTest::addColumn<RecordSet>("set");
    QTest::addColumn<CopyQuery>("query");
    QTest::addColumn<QList<int>>("records"); // fixture records, in file order
    addProtocols([](const char *p, CopyProtocol protocol) {
        auto row = [&](const char *name, RecordSet set, const CopyQuery &query, const QList<int> &records) {
            QTest::addRow("%s, %s", p, name) << protocol << set << query << records;
        };
        row("CNMARC by ISBN", RecordSet::Cnmarc, byIsbn("9787020002207"), {0});
        row("CNMARC by Chinese title", RecordSet::Cnmarc, byTitle("红楼梦"), {0});
        // Both records by this author are expected, so hits must be 2.
        row("CNMARC by author, two records", RecordSet::Cnmarc, byAuthor("路遥"), {3, 4});
        row("CNMARC by title and author", RecordSet::Cnmarc, byTitle("人生", "路遥"), {4});
        row("MARC 21 by ISBN", RecordSet::Marc21, byIsbn("9780201896831"), {0});
        row("MARC 21 by title words", RecordSet::Marc21, byTitle("computer programming"), {0});
        row("MARC 21 by author", RecordSet::Marc21, byAuthor("Knuth"), {0});
        row("MARC 21 by Chinese author", RecordSet::Marc21, byAuthor("刘慈欣"), {2});
        row("MARC 21 by accented title", RecordSet::Marc21, byTitle("misérables"), {3});
    });
}

void TestCopyCatalogue::searches()
{
    QFETCH(CopyProtocol, protocol);
    QFETCH(RecordSet, set);
    QFETCH(CopyQuery, query);
    QFETCH(QList<int>, records);
    // Rows are not run against servers when the Zebra tools are missing.
    REQUIRE_TOOL(ZebraServer::toolsPresent(), "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed");
    QVERIFY2(servers(), qPrintable(m_startError));

    // One target with default options; the answer list holds one entry per target.
    ZoomLookup lookup({target(set, protocol)}, {});
    const QList<TargetAnswer> answers = lookup.search(query);
    QCOMPARE(answers.size(), 1);
    const TargetAnswer &answer = answers.first();
    QVERIFY2(answer.status == AnswerStatus::Found, qPrintable(answer.message));
    // The hit count reported by the server must equal the number of expected fixture records.
    QCOMPARE(answer.hits, records.size());
    QList<QStringList> got;
    for (const CopyRecord &record : answer.records) {
        QVERIFY2(record.read.ok(), qPrintable(record.read.reason));
        QCOMPARE(record.read.record.format, set == RecordSet::Cnmarc ? MarcFormat::Cnmarc : MarcFormat::Marc21);
        QCOMPARE(record.marc.at(9), 'a'); // converted to UTF-8 and marked so, as a file saved from it
        got << record.read.record.values();
    }
    QList<QStringList> expected;
    for (const int i : records)
        expected << fixtureValues(set).at(i);
    // Both sides are sorted because the server's record order is not fixed.
    QCOMPARE(sortedByIsbn(got), sortedByIsbn(expected));
}

void TestCopyCatalogue::findsOtherIsbnForm_data()
{
    QTest::addColumn<CopyProtocol>("protocol");
    QTest::addColumn<RecordSet>("set");
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<QStringList>("prefixes");
    QTest::addColumn<int>("record"); // -1: none
    QTest::addColumn<QString>("searched");
    const QStringList publishers{"7-02", "7-111", "7-302"};
    addProtocols([&](const char *p, CopyProtocol protocol) {
        auto row = [&](const char *name, RecordSet set, const char *scanned, const QStringList &prefixes, int record,
                       const char *searched) {
            QTest::addRow("%s, %s", p, name) << protocol << set << QString::fromUtf8(scanned) << prefixes << record
                                             << QString::fromUtf8(searched);
        };
        // The record is held hyphenated; with 7-302 listed, the hyphenated ISBN-10 is the form
        // that hits, and searchedIsbn reports it.
        row("held hyphenated", RecordSet::Cnmarc, "9787302023685", publishers, 1, "7-302-02368-9");
        // Without prefixes no hyphenated form exists, so the search ends on the last bare form,
        // 7302023689, with no hits.
        row("held hyphenated, publisher unknown", RecordSet::Cnmarc, "9787302023685", {}, -1, "7302023689");
        row("held as ISBN-10", RecordSet::Cnmarc, "9787111075752", publishers, 2, "7111075757");
        // An ISBN-10 scan finds the record held under the ISBN-13.
        row("ISBN-10 scanned, held as ISBN-13", RecordSet::Cnmarc, "702000220X", publishers, 0, "9787020002207");
        // Only the 7-5302 prefix is listed, and the hit comes through the hyphenated ISBN-13.
        row("held as ISBN-13 hyphenated", RecordSet::Cnmarc, "9787530212189", {"7-5302"}, 3, "978-7-5302-1218-9");
        row("MARC 21 held as ISBN-10 with a qualifier", RecordSet::Marc21, "9780131103627", publishers, 1,
            "0131103628");
    });
}

void TestCopyCatalogue::findsOtherIsbnForm()
{
    QFETCH(CopyProtocol, protocol);
    QFETCH(RecordSet, set);
    QFETCH(QString, scanned);
    QFETCH(QStringList, prefixes);
    QFETCH(int, record);
    QFETCH(QString, searched);
    REQUIRE_TOOL(ZebraServer::toolsPresent(), "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed");
    QVERIFY2(servers(), qPrintable(m_startError));

    ZoomLookup::Options options;
    options.publisherPrefixes = prefixes;
    ZoomLookup lookup({target(set, protocol)}, options);
    // value(0) gives a default TargetAnswer on an empty list, so the comparisons fail instead of
    // reading out of range.
    const TargetAnswer answer = lookup.search(byIsbn(scanned)).value(0);
    QCOMPARE(answer.searchedIsbn, searched);
    if (record < 0) {
        QCOMPARE(answer.status, AnswerStatus::NoHits);
        QVERIFY(answer.records.isEmpty());
        return;
    }
    QVERIFY2(answer.status == AnswerStatus::Found, qPrintable(answer.message));
    QCOMPARE(answer.records.size(), 1);
    QCOMPARE(answer.records.first().read.record.values(), fixtureValues(set).at(record));
}

void TestCopyCatalogue::reportsNoHits_data()
{
    QTest::addColumn<CopyProtocol>("protocol");
    QTest::addColumn<RecordSet>("set");
    QTest::addColumn<CopyQuery>("query");
    addProtocols([](const char *p, CopyProtocol protocol) {
        // No form of this ISBN is held by the CNMARC set.
        QTest::addRow("%s, CNMARC ISBN in no form", p) << protocol << RecordSet::Cnmarc << byIsbn("9787000000001");
        QTest::addRow("%s, MARC 21 title", p) << protocol << RecordSet::Marc21 << byTitle("no such title");
        // Title and author both exist in the set but never in the same record.
        QTest::addRow("%s, title and author that do not meet", p)
            << protocol << RecordSet::Cnmarc << byTitle("红楼梦", "路遥");
    });
}

void TestCopyCatalogue::reportsNoHits()
{
    QFETCH(CopyProtocol, protocol);
    QFETCH(RecordSet, set);
    QFETCH(CopyQuery, query);
    REQUIRE_TOOL(ZebraServer::toolsPresent(), "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed");
    QVERIFY2(servers(), qPrintable(m_startError));

    const CopyTarget t = target(set, protocol);
    ZoomLookup lookup({t}, {});
    const TargetAnswer answer = lookup.search(query).value(0);
    QCOMPARE(answer.status, AnswerStatus::NoHits);
    // A NoHits answer still counts as answered: the server replied.
    QVERIFY(answer.answered());
    QCOMPARE(answer.hits, 0);
    QCOMPARE(answer.message, CopyMessages::noHits(t.label(), query));
    // The target is asked again: an empty answer is no timeout.
    QCOMPARE(lookup.search(byIsbn("9787020002207")).value(0).status,
             set == RecordSet::Cnmarc ? AnswerStatus::Found : AnswerStatus::NoHits);
}

void TestCopyCatalogue::reportsRefusedSyntax()
{
    REQUIRE_TOOL(ZebraServer::toolsPresent(), "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed");
    QVERIFY2(servers(), qPrintable(m_startError));
    CopyTarget t = target(RecordSet::Cnmarc, CopyProtocol::Z3950);
    // Asks the CNMARC server for usmarc records; its refusal must come back as Failed, with the
    // target's label in the message.
    t.syntax = QStringLiteral("usmarc");
    ZoomLookup lookup({t}, {});
    const TargetAnswer answer = lookup.search(byIsbn("9787020002207")).value(0);
    QCOMPARE(answer.status, AnswerStatus::Failed);
    QVERIFY2(answer.message.contains(QStringLiteral("不提供所要的记录格式")), qPrintable(answer.message));
    QVERIFY2(answer.message.contains(t.label()), qPrintable(answer.message));
}

// MARC-8 is a matter of Z39.50: SRU's MARCXML is Unicode.
void TestCopyCatalogue::decodesMarc8_data()
{
    QTest::addColumn<CopyProtocol>("protocol");
    QTest::addColumn<QString>("charset");
    QTest::newRow("Z39.50, MARC-8 named") << CopyProtocol::Z3950 << "marc-8";
    // With no charset named, the lookup goes by leader position 9; in MARC 21 a blank there means
    // MARC-8.
    QTest::newRow("Z39.50, charset by leader position 9") << CopyProtocol::Z3950 << "";
}

void TestCopyCatalogue::decodesMarc8()
{
    QFETCH(CopyProtocol, protocol);
    QFETCH(QString, charset);
    REQUIRE_TOOL(ZebraServer::toolsPresent(), "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed");
    QVERIFY2(servers(), qPrintable(m_startError));
    CopyTarget t = target(RecordSet::Marc21, protocol);
    t.charset = charset;
    ZoomLookup lookup({t}, {});
    // This ISBN selects the record stored in MARC-8 in the MARC 21 server.
    const TargetAnswer answer = lookup.search(byIsbn("9781555551001")).value(0);
    QVERIFY2(answer.status == AnswerStatus::Found, qPrintable(answer.message));
    const MarcRecord &record = answer.records.value(0).read.record;
    QCOMPARE(record.title, QStringLiteral("Café society"));
    QCOMPARE(record.author, QStringLiteral("Anne Müller"));
    QCOMPARE(record.publisher, QStringLiteral("Éditions Test"));
}

void TestCopyCatalogue::unansweringTargets_data()
{
    QTest::addColumn<CopyProtocol>("protocol");
    QTest::addColumn<bool>("listening");
    addProtocols([](const char *p, CopyProtocol protocol) {
        QTest::addRow("%s, connection refused", p) << protocol << false;
        QTest::addRow("%s, accepts and never answers", p) << protocol << true;
    });
}

void TestCopyCatalogue::unansweringTargets()
{
    QFETCH(CopyProtocol, protocol);
    QFETCH(bool, listening);
    // The listener is created for both rows; its port is used only when listening is true.
    SilentListener silent;
    QVERIFY(silent.port() > 0);
    // freeLocalPort gives a port nothing listens on, so the connection is refused.
    const int port = listening ? silent.port() : ZebraServer::freeLocalPort();
    const CopyTarget t = loopback(protocol, port);
    ZoomLookup::Options options;
    options.timeoutMs = 1500;
    ZoomLookup lookup({t}, options);

    QElapsedTimer clock;
    clock.start();
    const TargetAnswer answer = lookup.search(byIsbn("9787302023685")).value(0);
    const qint64 elapsed = clock.elapsed();
    QVERIFY(!answer.answered());
    // Either way the search must end within the timeout plus one second.
    QVERIFY2(elapsed < options.timeoutMs + 1000, qPrintable(QString::number(elapsed)));
    if (!listening) {
        QCOMPARE(answer.status, AnswerStatus::Unreachable);
        QCOMPARE(answer.message, CopyMessages::unreachable(t.label()));
        // A refused connection does not mark target 0 as timed out.
        QVERIFY(!lookup.timedOut(0));
        return;
    }
    QCOMPARE(answer.status, AnswerStatus::TimedOut);
    // The 1500 ms timeout appears as 1.5 seconds in the message.
    QCOMPARE(answer.message, QStringLiteral("联机目标“本机 (%1)”在1.5秒内没有应答").arg(t.address()));
    // A silent target is given the full timeout before it is reported.
    QVERIFY2(elapsed >= options.timeoutMs, qPrintable(QString::number(elapsed)));
    QVERIFY(lookup.timedOut(0));

    // Not asked again by the same lookup.
    clock.restart();
    const TargetAnswer again = lookup.search(byIsbn("9787020002207")).value(0);
    QCOMPARE(again.status, AnswerStatus::Skipped);
    QCOMPARE(again.message, CopyMessages::skipped(t.label()));
    // A skipped target must be reported without waiting, well under the 1.5 s timeout.
    QVERIFY(clock.elapsed() < 500);
}

void TestCopyCatalogue::asksTargetsAtOnce()
{
    REQUIRE_TOOL(ZebraServer::toolsPresent(), "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed");
    QVERIFY2(servers(), qPrintable(m_startError));
    SilentListener silent;
    QVERIFY(silent.port() > 0);
    // The silent target first: asked one after another, the others would wait for it.
    const QList<CopyTarget> targets{loopback(CopyProtocol::Z3950, silent.port()),
                                    target(RecordSet::Cnmarc, CopyProtocol::Z3950),
                                    target(RecordSet::Marc21, CopyProtocol::Sru)};
    ZoomLookup::Options options;
    options.timeoutMs = 2000;
    ZoomLookup lookup(targets, options);
    QElapsedTimer clock;
    clock.start();
    QMap<int, qint64> arrivals; // by target
    const QList<TargetAnswer> answers =
        lookup.search(byAuthor("刘慈欣"), [&](const TargetAnswer &a) { arrivals[a.target] = clock.elapsed(); });
    QCOMPARE(answers.size(), 3);
    QMap<int, AnswerStatus> statuses;
    for (const TargetAnswer &a : answers)
        statuses[a.target] = a.status;
    QCOMPARE(statuses.value(0), AnswerStatus::TimedOut);
    // The CNMARC set has no record by this author, so this target answers with NoHits.
    QCOMPARE(statuses.value(1), AnswerStatus::NoHits); // the CNMARC set has no such author
    QCOMPARE(statuses.value(2), AnswerStatus::Found);
    // The list ends with the silent target, so answers are listed as they arrive, not in target
    // order.
    QCOMPARE(answers.last().target, 0);
    // Both servers answered within one second, long before the two-second timeout, so they were
    // not kept waiting behind target 0.
    QVERIFY2(arrivals.value(1) < 1000 && arrivals.value(2) < 1000,
             qPrintable(QStringLiteral("%1 %2").arg(arrivals.value(1)).arg(arrivals.value(2))));
    // Target 0 is reported only after the full timeout.
    QVERIFY(arrivals.value(0) >= options.timeoutMs);
}

void TestCopyCatalogue::workerKeepsCallerFree()
{
    REQUIRE_TOOL(ZebraServer::toolsPresent(), "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed");
    QVERIFY2(servers(), qPrintable(m_startError));
    SilentListener silent;
    QVERIFY(silent.port() > 0);
    CopyCatalogueWorker worker;
    QSignalSpy answered(&worker, &CopyCatalogueWorker::answered);
    QSignalSpy finished(&worker, &CopyCatalogueWorker::finished);
    ZoomLookup::Options options;
    // A 20-second timeout means only cancel() can end the wait on the silent target within the
    // checks below.
    options.timeoutMs = 20000;
    // Two targets and two ISBN queries; run() returns at once and the work goes on while this
    // thread waits.
    QVERIFY(worker.run({target(RecordSet::Cnmarc, CopyProtocol::Z3950), loopback(CopyProtocol::Z3950, silent.port())},
                       options, {byIsbn("9787020002207"), byIsbn("9787020010714")}));
    QVERIFY(worker.busy());
    QVERIFY(!worker.run({}, options, {})); // one run at a time

    // The answer of the Zebra server comes while this thread's event loop runs.
    QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 5000);
    // The signal's int argument is 0 and its TargetAnswer is for target 0, the Zebra server's
    // answer to the first ISBN.
    QCOMPARE(answered.at(0).at(0).toInt(), 0);
    const TargetAnswer first = answered.at(0).at(1).value<TargetAnswer>();
    QCOMPARE(first.target, 0);
    QCOMPARE(first.status, AnswerStatus::Found);
    QCOMPARE(first.records.value(0).read.record.title, QStringLiteral("红楼梦"));

    QElapsedTimer clock;
    clock.start();
    // Cancelling must end the 20-second wait in under a second.
    worker.cancel();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 2000);
    QVERIFY(clock.elapsed() < 1000);
    // finished carries true after this cancelled run.
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(answered.size(), 2); // the silent target, cancelled; the second ISBN was not asked
    QCOMPARE(answered.at(1).at(1).value<TargetAnswer>().status, AnswerStatus::Cancelled);
    QVERIFY(!worker.busy());
}

void TestCopyCatalogue::testsStoredTarget()
{
    REQUIRE_TOOL(ZebraServer::toolsPresent(), "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed");
    QVERIFY2(servers(), qPrintable(m_startError));
    // The stored form of a target names protocol, syntax and format as strings, unlike CopyTarget.
    OnlineTarget stored;
    stored.name = QStringLiteral("测试目标");
    stored.host = QStringLiteral("127.0.0.1");
    stored.port = m_cnmarc->port();
    stored.database = m_cnmarc->database();
    stored.charset = QStringLiteral("gbk");
    QString message;
    // The test search is the title "中国", which finds 0 records in the CNMARC fixture, and the
    // message reports that count.
    QVERIFY2(testTarget(stored, &message), qPrintable(message));
    QCOMPARE(message, QStringLiteral("联机目标“测试目标 (%1)”连接成功, 检索书名“中国”找到0条记录.").arg(stored.address()));

    // The protocol is switched to SRU by name, with the MARC 21 server's port, database, syntax
    // and format.
    stored.protocol = QStringLiteral("sru");
    stored.port = m_marc21->port();
    stored.database = m_marc21->database();
    stored.syntax = QStringLiteral("usmarc");
    stored.format = QStringLiteral("MARC 21");
    stored.charset = QStringLiteral("utf-8");
    QVERIFY2(testTarget(stored, &message), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("连接成功")), qPrintable(message));

    stored.protocol = QStringLiteral("z39.50");
    // A free port gives a refused connection, and the message must match the lookup's own
    // unreachable text for the converted target.
    stored.port = ZebraServer::freeLocalPort();
    QVERIFY(!testTarget(stored, &message));
    QCOMPARE(message, CopyMessages::unreachable(copyTargetOf(stored).label()));
}

// Runs the tests under a QCoreApplication without a GUI; the event loop it provides is what
// QTRY_COMPARE_WITH_TIMEOUT spins while the worker's signals arrive.
QTEST_GUILESS_MAIN(TestCopyCatalogue)
#include "tst_copy_catalogue.moc"
