// SPDX-License-Identifier: MIT
// The catalogue side of bookweb over real HTTP, on both engines: search and paging,
// details, what is never shown, values escaped and bound, the headers and the limits of
// every answer, and the process itself (missing database, SIGTERM, the request log).
#include "TestDatabase.h"
#include "TestRows.h"
#include "WebTestServer.h"

#include <QJsonArray>
#include <QTemporaryDir>

namespace {

// Adds an item to the 图书 table.
void addBook(const SharedConnection &db, const QString &number, const QString &title, const QVariantMap &columns = {})
{
    TestRows::addItem(db, QStringLiteral("图书"), number, title, columns);
}

// Maps each JSON row to "类别:编号", e.g. "图书:B001", so a book and a periodical sharing 编号 B001 stay
// distinct.
QStringList numbers(const QJsonObject &reply)
{
    QStringList n;
    for (const QJsonValue &row : reply.value(QStringLiteral("rows")).toArray())
        n << row.toObject().value(QStringLiteral("类别")).toString() + QLatin1Char(':')
                 + row.toObject().value(QStringLiteral("编号")).toString();
    return n;
}

// The field and text are percent-encoded by WebClient::q. The second .arg fills %3 with the page,
// so search("名称", "数据", 3) ends in "&page=3".
QString search(const QString &field, const QString &text, int page = 1)
{
    return QStringLiteral("/api/search?field=%1&q=%2&page=%3").arg(WebClient::q(field), WebClient::q(text)).arg(page);
}

} // namespace

class TestWebCatalogue : public QObject
{
    Q_OBJECT
private slots:
    // 45 books and 2 periodicals share a word in their titles: 20 a page, books first in
    // 编号 order, then periodicals; the HTML page links the other pages.
    void searchAndPaging_data() { TestDatabase::addEngines(); }
    void searchAndPaging()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // Zero-padded to three digits (B001…B045), so text order matches number order. 数量 is i %
        // 3, which gives B002 the 2 checked at row index 1.
        for (int i = 1; i <= 45; ++i)
            addBook(db, QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("数据结构 第%1册").arg(i),
                    {{QStringLiteral("作者"), QStringLiteral("严蔚敏")}, {QStringLiteral("数量"), i % 3}});
        // Both periodicals contain 数据 in their titles, and this one shares 编号 B001 with a book. X1
        // does not match, so the total is 45 + 2 = 47.
        TestRows::addItem(db, QStringLiteral("期刊"), QStringLiteral("B001"), QStringLiteral("数据通信月刊"),
                          {{QStringLiteral("ISSN"), QStringLiteral("1001-0009")}});
        TestRows::addItem(db, QStringLiteral("期刊"), QStringLiteral("Q2"), QStringLiteral("大数据季刊"));
        addBook(db, QStringLiteral("X1"), QStringLiteral("其他"), {{QStringLiteral("isbn"), QStringLiteral("9787040000001")}});
        START_WEB_SERVER(server, t.connectionString());
        WebClient c(server.port());

        WebReply r = c.get(search(QStringLiteral("名称"), QStringLiteral("数据")));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json.value(QStringLiteral("ok")).toBool(), true);
        QCOMPARE(r.json.value(QStringLiteral("total")).toInt(), 47);
        QStringList first = numbers(r.json);
        QCOMPARE(first.size(), 20);
        QCOMPARE(first.first(), QStringLiteral("图书:B001"));
        QCOMPARE(first.last(), QStringLiteral("图书:B020"));
        const QJsonObject row = r.json.value(QStringLiteral("rows")).toArray().at(1).toObject();
        // A row carries exactly 11 keys, so any extra column in the answer fails here.
        QCOMPARE(row.keys().size(), 11);
        QCOMPARE(row.value(QStringLiteral("作者")).toString(), QStringLiteral("严蔚敏"));
        QCOMPARE(row.value(QStringLiteral("数量")).toInt(), 2);
        QCOMPARE(row.value(QStringLiteral("不外借")).toBool(), false);
        QCOMPARE(row.value(QStringLiteral("已预定")).toBool(), false);

        r = c.get(search(QStringLiteral("名称"), QStringLiteral("数据"), 3));
        // Page 3 holds results 41 to 47: the last five books, then both periodicals.
        QCOMPARE(numbers(r.json), (QStringList{"图书:B041", "图书:B042", "图书:B043", "图书:B044", "图书:B045",
                                               "期刊:B001", "期刊:Q2"}));
        r = c.get(search(QStringLiteral("名称"), QStringLiteral("数据"), 4));
        // A page past the end still reports the total but has no rows.
        QCOMPARE(r.json.value(QStringLiteral("total")).toInt(), 47);
        QVERIFY(numbers(r.json).isEmpty());

        // Periodicals answer an isbn search by their ISSN, never an author search.
        QCOMPARE(numbers(c.get(search(QStringLiteral("isbn"), QStringLiteral("1001-00"))).json), QStringList{"期刊:B001"});
        // An isbn prefix finds the book X1.
        QCOMPARE(numbers(c.get(search(QStringLiteral("isbn"), QStringLiteral("978704"))).json), QStringList{"图书:X1"});
        // All 45 books share this author; neither periodical is counted.
        QCOMPARE(c.get(search(QStringLiteral("作者"), QStringLiteral("严"))).json.value(QStringLiteral("total")).toInt(), 45);
        // An empty text matches nothing rather than everything.
        QCOMPARE(c.get(search(QStringLiteral("作者"), QStringLiteral(""))).json.value(QStringLiteral("total")).toInt(), 0);

        // An unknown field is refused.
        r = c.get(search(QStringLiteral("登记人"), QStringLiteral("a")));
        QCOMPARE(r.status, 400);
        QCOMPARE(r.json.value(QStringLiteral("ok")).toBool(), false);
        QVERIFY(!r.json.value(QStringLiteral("message")).toString().isEmpty());

        // The page: 20 results, links to pages 2 and 3, page 1 marked as the current one.
        r = c.get(QStringLiteral("/search?field=%1&q=%2").arg(WebClient::q(QStringLiteral("名称")), WebClient::q(QStringLiteral("数据"))));
        QCOMPARE(r.status, 200);
        // Counts every <li> in the body, so the page must hold no other list items.
        QCOMPARE(r.body.count(QStringLiteral("<li>")), 20);
        QVERIFY(r.body.contains(QStringLiteral("共 47 条")));
        QVERIFY(r.body.contains(QStringLiteral("page=2\">2</a>")));
        QVERIFY(r.body.contains(QStringLiteral("page=3\">3</a>")));
        QVERIFY(r.body.contains(QStringLiteral("<span class=\"current\">1</span>")));
        QVERIFY(r.body.contains(QStringLiteral("href=\"/book/%E5%9B%BE%E4%B9%A6/B001\"")));
    }

    // Details name only what a reader may see; a book not open to the public is never
    // shown; 编号 is unique only within its table.
    void detailsAndHiddenBooks_data() { TestDatabase::addEngines(); }
    void detailsAndHiddenBooks()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // B1 mixes columns a reader sees with 价格, 登记人, 预定状况, TmpA and 绝对地址, whose values must
        // never appear in either answer.
        addBook(db, QStringLiteral("B1"), QStringLiteral("红楼梦"),
                {{QStringLiteral("作者"), QStringLiteral("曹雪芹")}, {QStringLiteral("价格"), QStringLiteral("98.5")},
                 {QStringLiteral("登记人"), QStringLiteral("王管理")}, {QStringLiteral("预定状况"), QStringLiteral("R9")},
                 {QStringLiteral("TmpA"), QStringLiteral("内部标记")}, {QStringLiteral("绝对地址"), QStringLiteral("/srv/e/1.pdf")},
                 {QStringLiteral("简介"), QStringLiteral("章回体长篇小说")}, {QStringLiteral("密级"), QStringLiteral("公开")},
                 {QStringLiteral("数量"), 0}, {QStringLiteral("页数"), 1606}});
        // Same 编号 B1 in 期刊, fetched separately below by its table name.
        TestRows::addItem(db, QStringLiteral("期刊"), QStringLiteral("B1"), QStringLiteral("读者"),
                          {{QStringLiteral("ISSN"), QStringLiteral("1005-0000")}});
        // 密级 other than 公开 keeps S1 out of details and search.
        addBook(db, QStringLiteral("S1"), QStringLiteral("秘密档案汇编"), {{QStringLiteral("密级"), QStringLiteral("秘密")}});
        START_WEB_SERVER(server, t.connectionString());
        WebClient c(server.port());

        WebReply r = c.get(QStringLiteral("/api/book/%1/B1").arg(WebClient::q(QStringLiteral("图书"))));
        QCOMPARE(r.status, 200);
        const QJsonObject book = r.json.value(QStringLiteral("book")).toObject();
        QCOMPARE(book.value(QStringLiteral("名称")).toString(), QStringLiteral("红楼梦"));
        // 页数 is stored as a number and comes back as the text "1606".
        QCOMPARE(book.value(QStringLiteral("页数")).toString(), QStringLiteral("1606"));
        // 已预定 is true because 预定状况 is set, although the value R9 itself must not appear.
        QCOMPARE(book.value(QStringLiteral("已预定")).toBool(), true);
        // The whole JSON is serialized, so the check below covers key names as well as values.
        const QString all = QString::fromUtf8(QJsonDocument(r.json).toJson());
        for (const char *never : {"98.5", "王管理", "R9", "内部标记", "/srv/e", "价格", "登记人", "预定状况"})
            QVERIFY2(!all.contains(QString::fromUtf8(never)), never);
        r = c.get(QStringLiteral("/book/%1/B1").arg(WebClient::q(QStringLiteral("图书"))));
        QCOMPARE(r.status, 200);
        for (const char *label : {"编号", "名称", "作者", "译者", "出版社", "出版时间", "isbn", "版次", "页数", "分类号",
                                  "索书号", "存放位置", "数量", "状态", "简介"})
            QVERIFY2(r.body.contains(QStringLiteral("<dt>%1</dt>").arg(QString::fromUtf8(label))), label);
        QVERIFY(r.body.contains(QStringLiteral("章回体长篇小说")));
        for (const char *never : {"98.5", "王管理", "R9", "内部标记", "/srv/e"})
            QVERIFY2(!r.body.contains(QString::fromUtf8(never)), never);

        r = c.get(QStringLiteral("/api/book/%1/B1").arg(WebClient::q(QStringLiteral("期刊"))));
        QCOMPARE(r.json.value(QStringLiteral("book")).toObject().value(QStringLiteral("名称")).toString(), QStringLiteral("读者"));
        QCOMPARE(r.json.value(QStringLiteral("book")).toObject().value(QStringLiteral("ISSN")).toString(), QStringLiteral("1005-0000"));

        // Hidden books get 404 in both the JSON and HTML forms, as does a table name that is not
        // served.
        QCOMPARE(c.get(QStringLiteral("/api/book/%1/S1").arg(WebClient::q(QStringLiteral("图书")))).status, 404);
        QCOMPARE(c.get(QStringLiteral("/book/%1/S1").arg(WebClient::q(QStringLiteral("图书")))).status, 404);
        QCOMPARE(c.get(QStringLiteral("/api/book/%1/B1").arg(WebClient::q(QStringLiteral("读者库")))).status, 404);
        QCOMPARE(c.get(search(QStringLiteral("名称"), QStringLiteral("秘密"))).json.value(QStringLiteral("total")).toInt(), 0);
    }

    // A title holding markup is shown as text on every page, and a search text holding
    // SQL is only a text to look for.
    void valuesEscapedAndBound_data() { TestDatabase::addEngines(); }
    void valuesEscapedAndBound()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        const QString evil = QStringLiteral("<script>alert('x')</script>\"&书");
        addBook(db, QStringLiteral("B1"), evil, {{QStringLiteral("入库时间"), QDateTime::currentDateTime()}});
        // The b_tuiJian row and the 系统设置 texts add markup in other places of the front page,
        // checked escaped below.
        db.exec(QStringLiteral("insert into b_tuiJian (编号, 名称, memo) values (?, ?, ?)"),
                {QStringLiteral("B1"), evil, QStringLiteral("<img src=x onerror=alert(1)>")});
        db.exec(QStringLiteral("update 系统设置 set WebNotice = ?, 图书馆名 = ?"),
                {QStringLiteral("<b>开馆</b>"), QStringLiteral("<i>馆</i>")});
        addBook(db, QStringLiteral("B2"), QStringLiteral("O'Reilly 的书"));
        addBook(db, QStringLiteral("B3"), QStringLiteral("进度%1与%9B"), {{QStringLiteral("数量"), 7}});
        START_WEB_SERVER(server, t.connectionString());
        WebClient c(server.port());

        // The expected form of the title: <, >, ', " and & each turned into its entity.
        const QString escaped = QStringLiteral("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&quot;&amp;书");
        // The front page, two searches and the details page must each answer 200 with no raw
        // <script, <img or <b>开馆.
        for (const QString &target : {QStringLiteral("/"), QStringLiteral("/search?field=py&q=") + WebClient::q(QStringLiteral("x")),
                                      QStringLiteral("/search?q=") + WebClient::q(QStringLiteral("script")),
                                      QStringLiteral("/book/%1/B1").arg(WebClient::q(QStringLiteral("图书")))}) {
            const WebReply r = c.get(target);
            QCOMPARE(r.status, 200);
            QVERIFY2(!r.body.contains(QStringLiteral("<script")), qPrintable(target));
            QVERIFY2(!r.body.contains(QStringLiteral("<img")) && !r.body.contains(QStringLiteral("<b>开馆")),
                     qPrintable(target));
        }
        const QString front = c.get(QStringLiteral("/")).body;
        QVERIFY(front.contains(escaped));
        QVERIFY(front.contains(QStringLiteral("&lt;img src=x onerror=alert(1)&gt;")));
        QVERIFY(front.contains(QStringLiteral("&lt;b&gt;开馆&lt;/b&gt;")));
        QVERIFY(c.get(QStringLiteral("/search?q=") + WebClient::q(QStringLiteral("script"))).body.contains(escaped));
        // A value holding a placeholder is shown as it is, beside the values after it.
        const QString percent = c.get(QStringLiteral("/search?q=") + WebClient::q(QStringLiteral("进度"))).body;
        QVERIFY(percent.contains(QStringLiteral(">进度%1与%9B</a>")));
        QVERIFY(percent.contains(QStringLiteral("数量: 7 ")));

        // Texts with quotes and SQL. Only O'Reilly matches (B2); the count afterwards shows no row
        // was deleted.
        for (const QString &sql : {QStringLiteral("'; delete from 图书; --"), QStringLiteral("' or '1'='1"),
                                   QStringLiteral("\\' or 1=1 --"), QStringLiteral("O'Reilly")}) {
            const WebReply r = c.get(search(QStringLiteral("名称"), sql));
            QCOMPARE(r.status, 200);
            QCOMPARE(r.json.value(QStringLiteral("ok")).toBool(), true);
            QCOMPARE(r.json.value(QStringLiteral("total")).toInt(), sql == QStringLiteral("O'Reilly") ? 1 : 0);
        }
        QCOMPARE(TestRows::count(db, QStringLiteral("select count(*) from 图书")), 3);
    }

    // Every answer carries the security headers; a request over 64 KiB is refused; the
    // log names method, path and status but never the query or a cookie; SIGTERM ends
    // the process cleanly.
    void headersLimitsAndLog()
    {
        // Runs on sqlite only, with no engine column.
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        START_WEB_SERVER(server, t.connectionString());
        WebClient c(server.port());
        WebReply r = c.get(QStringLiteral("/"));
        QCOMPARE(r.header("Content-Security-Policy").contains(QStringLiteral("default-src 'self'")), true);
        QCOMPARE(r.header("Content-Security-Policy").contains(QStringLiteral("frame-ancestors 'none'")), true);
        QCOMPARE(r.header("X-Content-Type-Options"), QStringLiteral("nosniff"));
        QVERIFY(r.body.contains(QStringLiteral("<link rel=\"stylesheet\" href=\"/style.css\">")));
        // No absolute link appears on the page.
        QVERIFY(!r.body.contains(QStringLiteral("http://")) && !r.body.contains(QStringLiteral("https://")));
        r = c.get(QStringLiteral("/style.css"));
        QCOMPARE(r.status, 200);
        QVERIFY(r.header("Content-Type").startsWith(QStringLiteral("text/css")));
        // A path climbing out with .. and a file that is not served both get 404.
        QCOMPARE(c.get(QStringLiteral("/../../etc/passwd")).status, 404);
        QCOMPARE(c.get(QStringLiteral("/CMakeLists.txt")).status, 404);

        // One byte over 64 KiB in a single field, sent without a CSRF token; it must be refused
        // with 413.
        const QString big(int(64 * 1024 + 1), QLatin1Char('a'));
        r = c.post(QStringLiteral("/api/login"), {{QStringLiteral("读者编号"), big}}, false);
        QCOMPARE(r.status, 413);

        // A query text and a cookie value that must not reach the log; the reply itself is
        // ignored.
        c.get(QStringLiteral("/api/search?q=") + WebClient::q(QStringLiteral("秘密词")),
              {{"Cookie", "bookweb_session=cookie-value-never-logged"}});
        // 0 only if bookweb exits normally within 15 s of SIGTERM. The log read afterwards then
        // includes its last lines.
        QCOMPARE(server.stop(), 0);
        const QString log = server.log();
        QVERIFY2(log.contains(QRegularExpression(QStringLiteral("GET /api/search 200 \\d+ms"))), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("GET / 200")));
        // The query must be absent both as text and as the %E7 sequence.
        QVERIFY(!log.contains(QStringLiteral("秘密词")) && !log.contains(QStringLiteral("%E7")));
        QVERIFY(!log.contains(QStringLiteral("cookie-value-never-logged")));
        QVERIFY(log.contains(QStringLiteral("已停止")));
    }

    // bookweb never creates a database: a missing file ends it with a message.
    void missingDatabaseRefused()
    {
        // A path in a new, empty temporary folder, so the database file does not exist.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("book.db"));
        QProcess p;
        p.start(QStringLiteral(BOOKWEB_PATH), {QStringLiteral("--db"), file, QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")});
        QVERIFY(p.waitForFinished(15000));
        // Exit code 1 for a missing database, and no file may be left behind.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("数据库文件不存在")));
        QVERIFY(!QFile::exists(file));
        // A --listen value that cannot be parsed gives exit code 2, apart from the
        // missing-database code.
        p.start(QStringLiteral(BOOKWEB_PATH), {QStringLiteral("--listen"), QStringLiteral("nowhere")});
        QVERIFY(p.waitForFinished(15000));
        QCOMPARE(p.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(TestWebCatalogue)
#include "tst_web_catalogue.moc"
