// SPDX-License-Identifier: MIT
// A reader's side of bookweb over real HTTP, on both engines: signing in and its limits,
// 我的借阅, reserving (two readers racing for the last book included), cancelling,
// changing the password, signing out, the CSRF token, one reader's session never reaching
// another's data, and the counter honouring a web reservation.
#include "TestDatabase.h"
#include "TestRows.h"
#include "WebTestServer.h"
#include "circulation/LendingDesk.h"
#include "foundation/LoginSession.h"
#include "foundation/SqlValues.h"
#include "session/SignIn.h"

#include <QJsonArray>
#include <future>
#include <thread>

namespace {

// The single refusal text every failed sign-in must show, whether the number is unknown, the
// password wrong or the reader stopped, so a refused reader cannot tell which check failed.
const QString kRefused = QStringLiteral("读者编号或密码不正确");

// Loans and due days are placed relative to the run day, and the expected dates are computed from
// this same call, so the assertions hold whatever day the suite runs.
QDate today()
{
    return QDate::currentDate();
}

// Adds a reader who can sign in: category 普通, state 正常, registered 2020-01-01 and valid to
// 2099-12-31. `more` goes to TestRows::merged with these defaults, and the callers rely on it to
// replace a default, as R5 does with 状态. The 2020 registration is what later splits the history: a
// loan returned in 2019 falls before it, one from 2021 after it.
void reader(const SharedConnection &db, const QString &number, const QString &password, const QVariantMap &more = {})
{
    TestRows::addReader(db, number, QStringLiteral("读者") + number,
                        TestRows::merged({{QStringLiteral("密码"), password}, {QStringLiteral("类别"), QStringLiteral("普通")},
                                          {QStringLiteral("状态"), QStringLiteral("正常")},
                                          {QStringLiteral("登记日期"), QDateTime(QDate(2020, 1, 1), QTime(9, 0))},
                                          {QStringLiteral("有效期"), QDate(2099, 12, 31)}},
                                         more));
}

// Adds a 图书 titled 书 plus its number with `copies` as 数量; 0 means no copy is on the shelf, which
// reserving requires, and the title is what the page and search checks look for.
void book(const SharedConnection &db, const QString &number, int copies, const QVariantMap &more = {})
{
    TestRows::addItem(db, QStringLiteral("图书"), number, QStringLiteral("书") + number,
                      TestRows::merged({{QStringLiteral("数量"), copies}}, more));
}

// Adds a loan row whose 名称 matches book()'s title; a returned loan (已还 是) gets its due day as
// 归还日期, an open one a null 归还日期. The item's 数量 is not touched, so callers set copies separately.
void loan(const SharedConnection &db, const QString &readerNo, const QString &number, const QDate &lent, const QDate &due,
          const QString &returned = QStringLiteral("否"))
{
    TestRows::addLoan(db, {{QStringLiteral("读者编号"), readerNo}, {QStringLiteral("编号"), number},
                           {QStringLiteral("名称"), QStringLiteral("书") + number}, {QStringLiteral("类别"), QStringLiteral("图书")},
                           {QStringLiteral("借阅日期"), lent}, {QStringLiteral("应还日期"), due}, {QStringLiteral("已还"), returned},
                           {QStringLiteral("归还日期"), returned == QStringLiteral("是") ? QVariant(due) : QVariant()}});
}

// Reads the 预定状况 of a 图书; a null column becomes an empty QString, so "nobody holds it" is checked
// with isEmpty() after a cancel or a lend.
QString holder(const SharedConnection &db, const QString &number)
{
    const QVariant v = db.scalar(QStringLiteral("select 预定状况 from 图书 where 编号=?"), {number});
    return v.isNull() ? QString() : v.toString();
}

// Form fields that name an item for the reserve and cancel posts; the kind defaults to 图书, and
// passing 期刊 with the same number checks that the kind, not the number alone, selects the item.
QList<QPair<QString, QString>> item(const QString &number, const QString &kind = QStringLiteral("图书"))
{
    return {{QStringLiteral("类别"), kind}, {QStringLiteral("编号"), number}};
}

// The readers every test starts with; web reservations open.
void fill(const SharedConnection &db)
{
    // Opens web reservations and sets 预定天数 to 3, which reserveAndCancel adds to the earliest due
    // day: a copy due in 5 days gives a reservation ending 8 days from today.
    db.exec(QStringLiteral("update 系统设置 set 网上预定 = ?, 预定天数 = ?"), {true, 3});
    // R1's card C1 lets the card-number rows and the form flow sign in as R1.
    reader(db, QStringLiteral("R1"), QStringLiteral("secret1"), {{QStringLiteral("CardId"), QStringLiteral("C1")}});
    reader(db, QStringLiteral("R2"), QStringLiteral("secret2"));
    // R3's password is the one the row named "factory password" must refuse.
    reader(db, QStringLiteral("R3"), QStringLiteral("8316"));
    // R4 has an empty password; the "no password" row types an empty one too and must still be
    // refused.
    reader(db, QStringLiteral("R4"), QString());
    // R5 is 停用 rather than 正常, so the right password alone does not let it in.
    reader(db, QStringLiteral("R5"), QStringLiteral("secret5"), {{QStringLiteral("状态"), QStringLiteral("停用")}});
    // R6 and R7 share card C9 and a password, so typing C9 matches two readers and must be refused
    // rather than resolved to either; R6 also serves as the borrower who keeps copies out in the
    // reservation tests.
    reader(db, QStringLiteral("R6"), QStringLiteral("secret6"), {{QStringLiteral("CardId"), QStringLiteral("C9")}});
    reader(db, QStringLiteral("R7"), QStringLiteral("secret6"), {{QStringLiteral("CardId"), QStringLiteral("C9")}});
}

} // namespace

// Each slot opens its own database with OPEN_TEST_DATABASE and starts its own server, so slots
// share nothing but the helpers above; the _data slots run the same slot once per engine.
class TestWebReaders : public QObject
{
    Q_OBJECT
private slots:
    // Exactly one reader must match, be 正常 and have this password, which must not be
    // the factory one or empty; every refusal reads the same.
    void signIn_data()
    {
        // Every row carries its engine, so each case below runs once against sqlite and once
        // against postgresql.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("reader"); // empty: refused
        for (const char *engine : {"sqlite", "postgresql"}) {
            // Builds one row; the engine name is prefixed to the row name so the two engines' rows
            // stay distinct, and the strings are read as UTF-8.
            auto row = [engine](const char *name, const char *typed, const char *password, const char *readerNo) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), QString::fromUtf8(name))))
                    << QString::fromLatin1(engine) << QString::fromUtf8(typed) << QString::fromUtf8(password)
                    << QString::fromUtf8(readerNo);
            };
            row("number", "R1", "secret1", "R1");
            row("card number", "C1", "secret1", "R1");
            // Blanks around the typed number must be trimmed before matching.
            row("blanks around the number", " R1 ", "secret1", "R1");
            row("wrong password", "R1", "secret2", "");
            // Passwords are compared case-sensitively.
            row("password in other case", "R1", "SECRET1", "");
            row("unknown number", "R99", "secret1", "");
            row("empty number", "", "secret1", "");
            // R1 has a password, so an empty one typed for it is simply wrong.
            row("empty password", "R1", "", "");
            row("factory password", "R3", "8316", "");
            row("no password", "R4", "", "");
            row("stopped reader", "R5", "secret5", "");
            // C9 matches both R6 and R7, breaking the "exactly one reader" rule.
            row("card shared by two", "C9", "secret6", "");
        }
    }
    void signIn()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typed);
        QFETCH(QString, password);
        QFETCH(QString, reader);
        // `t` is the test database for this row's engine; fill runs before the server starts and
        // the server is given its connection string.
        OPEN_TEST_DATABASE(t, engine);
        fill(t.db());
        START_WEB_SERVER(server, t.connectionString());
        WebClient c(server.port());
        // Signs in through the JSON endpoint; the client keeps the cookie and csrf token from a
        // successful reply.
        const WebReply r = c.signIn(typed, password);
        if (reader.isEmpty()) {
            QCOMPARE(r.status, 401);
            QCOMPARE(r.json.value(QStringLiteral("ok")).toBool(), false);
            QCOMPARE(r.json.value(QStringLiteral("message")).toString(), kRefused);
            // A refusal must set no cookie, so no session exists after it.
            QVERIFY(r.header("Set-Cookie").isEmpty());
            // The form says the same, and always where a password is set.
            const WebReply page = c.post(QStringLiteral("/login"), {{QStringLiteral("读者编号"), typed}, {QStringLiteral("密码"), password}}, false);
            QVERIFY(page.body.contains(kRefused));
            QVERIFY(page.body.contains(QStringLiteral("柜台设置密码")));
            // Refused rows stop here; the checks below apply only to rows that name a reader.
            return;
        }
        QCOMPARE(r.status, 200);
        // The csrf token returned on sign-in must be at least 32 characters; later posts in this
        // file send it.
        QVERIFY(r.json.value(QStringLiteral("csrf")).toString().size() >= 32);
        const QString cookie = r.header("Set-Cookie");
        QVERIFY(cookie.contains(QStringLiteral("HttpOnly")));
        QVERIFY(cookie.contains(QStringLiteral("SameSite=Strict")));
        // Takes the cookie's first ';'-separated part and everything after its first '=', i.e. the
        // value: "name=value; HttpOnly" gives "value".
        QVERIFY(cookie.section(QLatin1Char(';'), 0, 0).section(QLatin1Char('='), 1).size() >= 32); // 128 bits at least
        // The new session must open /api/me as the expected reader, which shows card and
        // trimmed-number sign-ins both land on R1.
        QCOMPARE(c.get(QStringLiteral("/api/me")).json.value(QStringLiteral("reader")).toObject().value(QStringLiteral("读者编号")).toString(),
                 reader);
    }

    // Five failures per reader and address in 15 minutes, twenty per address across
    // readers; behind the trusted proxy the address is the one it forwards.
    void signInLimits()
    {
        // Runs on sqlite only.
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        fill(t.db());
        {
            START_WEB_SERVER(server, t.connectionString());
            WebClient c(server.port());
            // Five wrong guesses for R1, each sending a forwarded address header.
            for (int i = 0; i < 5; ++i)
                QCOMPARE(c.signIn(QStringLiteral("R1"), QStringLiteral("guess%1").arg(i), {{"X-Forwarded-For", "10.0.0.1"}}).status, 401);
            // Not behind a trusted proxy: the forwarded address is not believed.
            const WebReply blocked = c.signIn(QStringLiteral("R1"), QStringLiteral("secret1"), {{"X-Forwarded-For", "10.0.0.2"}});
            QCOMPARE(blocked.status, 429);
            QCOMPARE(blocked.json.value(QStringLiteral("ok")).toBool(), false);
            // R2 from that same address still signs in: R1's five failures lock only R1 there, and
            // the per-address count of twenty is far off.
            QCOMPARE(c.signIn(QStringLiteral("R2"), QStringLiteral("secret2")).status, 200);
        }
        // This server trusts the local proxy, so the forwarded header decides which address a try
        // is counted against.
        START_WEB_SERVER(server, t.connectionString(), {QStringLiteral("--trusted-proxy"), QStringLiteral("127.0.0.1")});
        WebClient c(server.port());
        // `a` forwards a chain of two addresses; b, other and fresh each forward a single address,
        // all different.
        const httplib::Headers a{{"X-Forwarded-For", "203.0.113.9, 10.0.0.1"}}, b{{"X-Forwarded-For", "10.0.0.2"}},
            other{{"X-Forwarded-For", "10.0.0.3"}}, fresh{{"X-Forwarded-For", "10.0.0.4"}};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(c.signIn(QStringLiteral("R1"), QStringLiteral("guess%1").arg(i), a).status, 401);
        // After five failures under `a`, R1 is blocked there even with the right password.
        QCOMPARE(c.signIn(QStringLiteral("R1"), QStringLiteral("secret1"), a).status, 429);
        // Nobody elsewhere can lock R1 out.
        QCOMPARE(c.signIn(QStringLiteral("R1"), QStringLiteral("secret1"), b).status, 200);
        // Twenty failures spread over twenty unknown numbers, N0 to N19, from `other`: no single
        // number reaches five, so only the per-address limit of twenty is reached.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(c.signIn(QStringLiteral("N%1").arg(i), QStringLiteral("x"), other).status, 401);
        // Once `other` has used its twenty, even R2's right password from it gets 429.
        QCOMPARE(c.signIn(QStringLiteral("R2"), QStringLiteral("secret2"), other).status, 429);
        // From `fresh`, R2 signs in: the twenty are counted per address.
        QCOMPARE(c.signIn(QStringLiteral("R2"), QStringLiteral("secret2"), fresh).status, 200);
    }

    // 我的借阅: open loans with due day, overdue days and the fine so far, the card
    // balance, and the returned loans since the reader registered; only his own.
    void myLoans_data() { TestDatabase::addEngines(); }
    void myLoans()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        fill(db);
        // The balance is written as the text "12.5" and must come back as the string "12.5".
        db.exec(QStringLiteral("update 读者库 set 卡内金额 = ? where 读者编号 = ?"), {QStringLiteral("12.5"), QStringLiteral("R1")});
        // Lent 34 days ago and due 4 days ago: overdue by 4, so 超期天数 is today minus 应还日期, which is
        // 4.
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"), today().addDays(-34), today().addDays(-4));
        // Due in 27 days, so open and not overdue: 超期天数 0.
        loan(db, QStringLiteral("R1"), QStringLiteral("B2"), today().addDays(-3), today().addDays(27));
        // Returned in 2019, before R1's 登记日期 of 2020-01-01, so it must stay out of the history and
        // the page.
        loan(db, QStringLiteral("R1"), QStringLiteral("B3"), QDate(2019, 5, 1), QDate(2019, 6, 1), QStringLiteral("是")); // a former R1
        // Returned in 2021, after registration: the one history row expected.
        loan(db, QStringLiteral("R1"), QStringLiteral("B4"), QDate(2021, 3, 1), QDate(2021, 3, 20), QStringLiteral("是"));
        // R2's loan of B5 and R2's reservation of B6 are there only to prove they never appear in
        // R1's reply.
        loan(db, QStringLiteral("R2"), QStringLiteral("B5"), today().addDays(-1), today().addDays(29));
        book(db, QStringLiteral("B6"), 0, {{QStringLiteral("预定状况"), QStringLiteral("R2")},
                                           {QStringLiteral("预定到期时间"), QDateTime(today().addDays(2), QTime(12, 0))}});
        START_WEB_SERVER(server, t.connectionString());
        WebClient c(server.port());
        // Before signing in, the API and the page both answer 401.
        QCOMPARE(c.get(QStringLiteral("/api/me")).status, 401);
        QCOMPARE(c.get(QStringLiteral("/me")).status, 401);
        QCOMPARE(c.signIn(QStringLiteral("R1"), QStringLiteral("secret1")).status, 200);

        // A query naming another reader changes nothing: the session decides.
        const WebReply r = c.get(QStringLiteral("/api/me?") + WebClient::q(QStringLiteral("读者编号")) + QStringLiteral("=R2"));
        // Answers as R1 although the query names R2: the reader comes from the session cookie,
        // never from the query.
        QCOMPARE(r.status, 200);
        // no-store keeps a reader's loans out of browser and proxy caches.
        QCOMPARE(r.header("Cache-Control"), QStringLiteral("no-store"));
        const QJsonObject me = r.json.value(QStringLiteral("reader")).toObject();
        QCOMPARE(me.value(QStringLiteral("读者编号")).toString(), QStringLiteral("R1"));
        QCOMPARE(me.value(QStringLiteral("卡内金额")).toString(), QStringLiteral("12.5"));
        QCOMPARE(me.value(QStringLiteral("有效期")).toString(), QStringLiteral("2099-12-31"));
        const QJsonArray loans = r.json.value(QStringLiteral("loans")).toArray();
        // Only the two open loans, with B1, the overdue one, at index 0.
        QCOMPARE(loans.size(), 2);
        const QJsonObject overdue = loans.at(0).toObject();
        QCOMPARE(overdue.value(QStringLiteral("编号")).toString(), QStringLiteral("B1"));
        QCOMPARE(overdue.value(QStringLiteral("应还日期")).toString(), today().addDays(-4).toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(overdue.value(QStringLiteral("已还")).toString(), QStringLiteral("否"));
        QCOMPARE(overdue.value(QStringLiteral("超期天数")).toInt(), 4);
        QCOMPARE(overdue.value(QStringLiteral("当前罚金")).toString(), QStringLiteral("0.4")); // 4 days at 0.1
        QVERIFY(overdue.contains(QStringLiteral("id")) && overdue.contains(QStringLiteral("借阅日期")));
        QCOMPARE(loans.at(1).toObject().value(QStringLiteral("超期天数")).toInt(), 0);
        const QJsonArray history = r.json.value(QStringLiteral("history")).toArray();
        // B4 only: B3 was returned before R1 registered.
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.at(0).toObject().value(QStringLiteral("编号")).toString(), QStringLiteral("B4"));
        // R1 holds no reservation; B6 is R2's.
        QVERIFY(r.json.value(QStringLiteral("reservations")).toArray().isEmpty());
        // The whole body is searched, so neither R2's loan nor R2's reservation leaks into any
        // field.
        QVERIFY(!r.body.contains(QStringLiteral("B5")) && !r.body.contains(QStringLiteral("B6")));

        // Without the fine switch the fine so far is 0.
        db.exec(QStringLiteral("update 系统设置 set 启用超期罚金 = ?"), {false});
        // The switch is changed while the server runs and the very next request already applies
        // it.
        QCOMPARE(c.get(QStringLiteral("/api/me")).json.value(QStringLiteral("loans")).toArray().at(0).toObject()
                     .value(QStringLiteral("当前罚金")).toString(), QStringLiteral("0"));

        // The HTML page must show the same selection as the JSON: B1 and B4 present, B3 and B5
        // absent.
        const WebReply page = c.get(QStringLiteral("/me"));
        QCOMPARE(page.status, 200);
        QCOMPARE(page.header("Cache-Control"), QStringLiteral("no-store"));
        QVERIFY(page.body.contains(QStringLiteral("书B1")) && page.body.contains(QStringLiteral("书B4")));
        QVERIFY(!page.body.contains(QStringLiteral("书B3")) && !page.body.contains(QStringLiteral("书B5")));
        // Due days appear on the page in yyyy-MM-dd form.
        QVERIFY(page.body.contains(today().addDays(-4).toString(QStringLiteral("yyyy-MM-dd"))));
    }

    // Reserving a book whose every copy is out: the reservation runs from the first due
    // day plus 预定天数, is logged, shows on 我的借阅, can be cancelled; the refusals.
    void reserveAndCancel_data() { TestDatabase::addEngines(); }
    void reserveAndCancel()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        fill(db);
        // B1 has no copy on the shelf and two loans: R2's due in 5 days and R6's in 10; the
        // reservation's end counts from the earlier, 5.
        book(db, QStringLiteral("B1"), 0);
        loan(db, QStringLiteral("R2"), QStringLiteral("B1"), today().addDays(-25), today().addDays(5));
        loan(db, QStringLiteral("R6"), QStringLiteral("B1"), today().addDays(-20), today().addDays(10));
        // B2 still has a copy on the shelf, so it must be borrowed at the counter rather than
        // reserved.
        book(db, QStringLiteral("B2"), 1);
        // B3 is marked 不外借 and cannot be reserved.
        book(db, QStringLiteral("B3"), 0, {{QStringLiteral("状态"), QStringLiteral("不外借")}});
        // B4 is held by R2 until the day after tomorrow at noon: a live reservation by someone
        // else.
        book(db, QStringLiteral("B4"), 0, {{QStringLiteral("预定状况"), QStringLiteral("R2")},
                                           {QStringLiteral("预定到期时间"), QDateTime(today().addDays(2), QTime(12, 0))}});
        // B5's only copy is lent to R1 himself.
        book(db, QStringLiteral("B5"), 0);
        loan(db, QStringLiteral("R1"), QStringLiteral("B5"), today().addDays(-2), today().addDays(28));
        // B6 is 机密 and must be refused with the same "没有找到" as the unknown B99, so its existence
        // is not revealed.
        book(db, QStringLiteral("B6"), 0, {{QStringLiteral("密级"), QStringLiteral("机密")}});
        // An expired reservation holds nothing.
        book(db, QStringLiteral("B7"), 0, {{QStringLiteral("预定状况"), QStringLiteral("R2")},
                                           {QStringLiteral("预定到期时间"), QDateTime(today().addDays(-1), QTime(12, 0))}});
        // A 期刊 with the same number B1, for the row that checks only 图书 can be reserved.
        TestRows::addItem(db, QStringLiteral("期刊"), QStringLiteral("B1"), QStringLiteral("刊"), {{QStringLiteral("数量"), 0}});
        START_WEB_SERVER(server, t.connectionString());
        WebClient c(server.port());
        // Reserving without a session is 401.
        QCOMPARE(c.post(QStringLiteral("/api/reserve"), item(QStringLiteral("B1"))).status, 401);
        QCOMPARE(c.signIn(QStringLiteral("R1"), QStringLiteral("secret1")).status, 200);

        // The details page offers the reservation form, with its token.
        const WebReply details = c.get(QStringLiteral("/book/%1/B1").arg(WebClient::q(QStringLiteral("图书"))));
        QVERIFY(details.body.contains(QStringLiteral("action=\"/reserve\"")));
        // The form embeds the same token the client received at sign-in.
        QVERIFY(details.body.contains(QStringLiteral("name=\"csrf\" value=\"%1\"").arg(c.csrf)));

        // Taken two seconds early, so a reservation time with no fractional seconds still compares
        // as not before it.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
        WebReply r = c.post(QStringLiteral("/api/reserve"), item(QStringLiteral("B1")));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json.value(QStringLiteral("ok")).toBool(), true);
        QCOMPARE(holder(db, QStringLiteral("B1")), QStringLiteral("R1"));
        const QDateTime until = SqlValues::toDateTime(db.scalar(QStringLiteral("select 预定到期时间 from 图书 where 编号='B1'")));
        // Expected day = earliest due day (today + 5) + 预定天数 3 = today + 8.
        QCOMPARE(until.date(), today().addDays(5 + 3)); // the earlier due day, then 3 days
        // The end must be at least the request's time of day on day 8; when `before` fell on the
        // previous day, the run crossed midnight and the time check is skipped.
        QVERIFY(until >= QDateTime(today().addDays(8), before.time()) || before.date() != today());
        // One log row: event 网上预定, operator "网上读者 R1", detail "读者编号:R1,编号:B1".
        QCOMPARE(TestRows::count(db, QStringLiteral("select count(*) from 管理员日志 where 事件=? and 管理员=? and 说明=?"),
                                 {QStringLiteral("网上预定"), QStringLiteral("网上读者 R1"), QStringLiteral("读者编号:R1,编号:B1")}),
                 1);
        // It is the only row, so signing in writes nothing to 管理员日志.
        QCOMPARE(TestRows::count(db, QStringLiteral("select count(*) from 管理员日志")), 1);
        const QJsonArray mine = c.get(QStringLiteral("/api/me")).json.value(QStringLiteral("reservations")).toArray();
        QCOMPARE(mine.size(), 1);
        QCOMPARE(mine.at(0).toObject().value(QStringLiteral("编号")).toString(), QStringLiteral("B1"));
        // Others see that it is reserved, never by whom.
        WebClient anyone(server.port());
        // An anonymous search for 书B1 must show 已预定 true while R1 appears nowhere in the body.
        const WebReply seen = anyone.get(QStringLiteral("/api/search?q=") + WebClient::q(QStringLiteral("书B1")));
        QCOMPARE(seen.json.value(QStringLiteral("rows")).toArray().at(0).toObject().value(QStringLiteral("已预定")).toBool(), true);
        QVERIFY(!seen.body.contains(QStringLiteral("R1")));

        // Each refusal pairs the posted fields with the exact 409 message; B1 comes first because
        // R1 already holds it.
        const QList<QPair<QList<QPair<QString, QString>>, QString>> refusals{
            {item(QStringLiteral("B1")), QStringLiteral("您已经预定了该图书.")},
            {item(QStringLiteral("B2")), QStringLiteral("该图书还有在架的,请直接到图书馆借阅.")},
            {item(QStringLiteral("B3")), QStringLiteral("该资料不外借,请与图书馆管理员联系!")},
            {item(QStringLiteral("B4")), QStringLiteral("该图书已经被其他读者预定了.")},
            {item(QStringLiteral("B5")), QStringLiteral("您已经借了该图书.")},
            {item(QStringLiteral("B6")), QStringLiteral("没有找到该图书.")},
            {item(QStringLiteral("B99")), QStringLiteral("没有找到该图书.")},
            {item(QStringLiteral("B1"), QStringLiteral("期刊")), QStringLiteral("只有图书可以预定.")},
        };
        for (const auto &refusal : refusals) {
            r = c.post(QStringLiteral("/api/reserve"), refusal.first);
            QCOMPARE(r.status, 409);
            QCOMPARE(r.json.value(QStringLiteral("message")).toString(), refusal.second);
        }
        // The refused attempt on B4 leaves R2 holding it.
        QCOMPARE(holder(db, QStringLiteral("B4")), QStringLiteral("R2"));
        // B7's reservation expired yesterday, so it holds nothing and R1 can reserve B7 outright.
        QCOMPARE(c.post(QStringLiteral("/api/reserve"), item(QStringLiteral("B7"))).status, 200);
        QCOMPARE(holder(db, QStringLiteral("B7")), QStringLiteral("R1"));

        // Cancelling: his own only.
        r = c.post(QStringLiteral("/api/cancel"), item(QStringLiteral("B4")));
        // B4 belongs to R2, so R1's cancel is 409 and R2 still holds it.
        QCOMPARE(r.status, 409);
        QCOMPARE(holder(db, QStringLiteral("B4")), QStringLiteral("R2"));
        r = c.post(QStringLiteral("/api/cancel"), item(QStringLiteral("B1")));
        // Cancelling his own B1 clears the holder and 预定到期时间 and logs 取消预定.
        QCOMPARE(r.status, 200);
        QVERIFY(holder(db, QStringLiteral("B1")).isEmpty());
        QVERIFY(db.scalar(QStringLiteral("select 预定到期时间 from 图书 where 编号='B1'")).isNull());
        QCOMPARE(TestRows::count(db, QStringLiteral("select count(*) from 管理员日志 where 事件=? and 管理员=? and 说明=?"),
                                 {QStringLiteral("取消预定"), QStringLiteral("网上读者 R1"), QStringLiteral("读者编号:R1,编号:B1")}),
                 1);
        // A second cancel of B1 is 409, since R1 no longer holds it.
        QCOMPARE(c.post(QStringLiteral("/api/cancel"), item(QStringLiteral("B1"))).status, 409);

        // The switches close it; the counter's own refusal of the reader applies.
        db.exec(QStringLiteral("update 系统设置 set 网上预定 = ?"), {false});
        // With 网上预定 off, reserving is refused and the details page loses the form.
        QCOMPARE(c.post(QStringLiteral("/api/reserve"), item(QStringLiteral("B1"))).json.value(QStringLiteral("message")).toString(),
                 QStringLiteral("网上预定没有开放."));
        QVERIFY(!c.get(QStringLiteral("/book/%1/B1").arg(WebClient::q(QStringLiteral("图书")))).body.contains(QStringLiteral("action=\"/reserve\"")));
        // 网上预定 back on but 启用预定功能 off gives the same refusal, so both switches must be on.
        db.exec(QStringLiteral("update 系统设置 set 网上预定 = ?, 启用预定功能 = ?"), {true, false});
        QCOMPARE(c.post(QStringLiteral("/api/reserve"), item(QStringLiteral("B1"))).json.value(QStringLiteral("message")).toString(),
                 QStringLiteral("网上预定没有开放."));
        db.exec(QStringLiteral("update 系统设置 set 启用预定功能 = ?"), {true});
        // R1's 有效期 set to yesterday: the reservation is refused with the counter's own expiry
        // words.
        db.exec(QStringLiteral("update 读者库 set 有效期 = ? where 读者编号 = 'R1'"), {today().addDays(-1)});
        QVERIFY(c.post(QStringLiteral("/api/reserve"), item(QStringLiteral("B1"))).json.value(QStringLiteral("message")).toString()
                    .contains(QStringLiteral("已经超期,不能借阅")));
        // At most as many open reservations as the category lends.
        db.exec(QStringLiteral("update 读者库 set 有效期 = ? where 读者编号 = 'R1'"), {QDate(2099, 12, 31)});
        // Every category may now lend 1; R1 still holds B7 (B1 was cancelled), so that one open
        // reservation reaches the limit and the message carries it as (1).
        db.exec(QStringLiteral("update 读者类别 set 借阅数量限制 = 1"));
        QCOMPARE(c.post(QStringLiteral("/api/reserve"), item(QStringLiteral("B1"))).json.value(QStringLiteral("message")).toString(),
                 QStringLiteral("您的预定数量已经达到借阅数量限制(1)."));
    }

    // Two readers press 预定 on the last book at the same moment: exactly one gets it.
    void raceForTheLastBook_data() { TestDatabase::addEngines(); }
    void raceForTheLastBook()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        fill(db);
        // Four books, each with its only copy lent to R6, giving the race four rounds.
        const QStringList books{QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"), QStringLiteral("L4")};
        for (const QString &b : books) {
            book(db, b, 0);
            loan(db, QStringLiteral("R6"), b, today().addDays(-1), today().addDays(29));
        }
        START_WEB_SERVER(server, t.connectionString());
        WebClient one(server.port()), two(server.port());
        QCOMPARE(one.signIn(QStringLiteral("R1"), QStringLiteral("secret1")).status, 200);
        QCOMPARE(two.signIn(QStringLiteral("R2"), QStringLiteral("secret2")).status, 200);
        for (const QString &b : books) {
            // A start gate: both threads block on the shared future until set_value, so their
            // posts leave as close together as possible.
            std::promise<void> go;
            std::shared_future<void> start = go.get_future().share();
            WebReply a, z;
            // Each thread posts through its own signed-in client; `a` and `z` are written only by
            // their thread and read only after both joins.
            std::thread first([&] { start.wait(); a = one.post(QStringLiteral("/api/reserve"), item(b)); });
            std::thread second([&] { start.wait(); z = two.post(QStringLiteral("/api/reserve"), item(b)); });
            go.set_value();
            first.join();
            second.join();
            // Exactly one of the two posts got 200; on failure the message names the book and both
            // statuses.
            QVERIFY2((a.status == 200) != (z.status == 200), qPrintable(QStringLiteral("%1: %2 %3").arg(b).arg(a.status).arg(z.status)));
            const WebReply &lost = a.status == 200 ? z : a;
            QCOMPARE(lost.status, 409);
            QCOMPARE(lost.json.value(QStringLiteral("message")).toString(), QStringLiteral("该图书已经被其他读者预定了."));
            // The holder stored in the database is the winner's reader.
            QCOMPARE(holder(db, b), a.status == 200 ? QStringLiteral("R1") : QStringLiteral("R2"));
        }
        // One 网上预定 log row per book: the loser of each round logged nothing.
        QCOMPARE(TestRows::count(db, QStringLiteral("select count(*) from 管理员日志 where 事件=?"), {QStringLiteral("网上预定")}),
                 int(books.size()));
    }

    // When the reserved book comes back, the counter refuses it to another reader with its
    // own words and lends it to the reader who reserved it on the web.
    void counterHonoursWebReservation_data() { TestDatabase::addEngines(); }
    void counterHonoursWebReservation()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        fill(db);
        book(db, QStringLiteral("B1"), 0);
        // B1's only copy is lent to R6 for 20 more days.
        loan(db, QStringLiteral("R6"), QStringLiteral("B1"), today().addDays(-10), today().addDays(20));
        {
            // The server lives only in this scope; once R1 has reserved, the rest runs against the
            // database through LendingDesk alone.
            START_WEB_SERVER(server, t.connectionString());
            WebClient c(server.port());
            QCOMPARE(c.signIn(QStringLiteral("R1"), QStringLiteral("secret1")).status, 200);
            QCOMPARE(c.post(QStringLiteral("/api/reserve"), item(QStringLiteral("B1"))).status, 200);
        }
        db.exec(QStringLiteral("update 图书 set 数量 = 1 where 编号 = 'B1'")); // its copy is back

        LoginSession session;
        // The desk session takes the switches from 系统设置, with 柜台 as its operator name.
        SignIn::loadSwitches(db, session);
        session.OperatorName = QStringLiteral("柜台");
        LendingDesk other(db, session);
        // An empty string from lookUpReader means R2 was accepted at this desk.
        QCOMPARE(other.lookUpReader(QStringLiteral("R2")), QString());
        LendingDesk::Found found = other.findItems(ItemTable::Book, ItemKey::Number, QStringLiteral("B1"));
        QCOMPARE(found.rows.size(), 1);
        // Offering B1 to R2 is refused with the counter's message naming R1 as the reserver.
        QCOMPARE(other.admit(found.rows.first()).message, QStringLiteral("该图书已经被读者编号为: (R1) 的读者预定了，您不能借."));

        // A second desk on the same session, serving R1.
        LendingDesk his(db, session);
        QCOMPARE(his.lookUpReader(QStringLiteral("R1")), QString());
        found = his.findItems(ItemTable::Book, ItemKey::Number, QStringLiteral("B1"));
        // For R1 the book is Listed and the lend succeeds, which clears B1's holder.
        QCOMPARE(his.admit(found.rows.first()).outcome, LendingDesk::Outcome::Listed);
        QVERIFY(his.lend(false).ok);
        QVERIFY(holder(db, QStringLiteral("B1")).isEmpty());
    }

    // Changing the password, signing out, and the CSRF token every POST carries.
    void passwordSignOutAndCsrf_data() { TestDatabase::addEngines(); }
    void passwordSignOutAndCsrf()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        fill(db);
        book(db, QStringLiteral("B1"), 0);
        loan(db, QStringLiteral("R6"), QStringLiteral("B1"), today().addDays(-10), today().addDays(20));
        START_WEB_SERVER(server, t.connectionString());
        WebClient c(server.port());
        QCOMPARE(c.signIn(QStringLiteral("R1"), QStringLiteral("secret1")).status, 200);

        // Without the token, or with another, nothing changes.
        QCOMPARE(c.post(QStringLiteral("/api/reserve"), item(QStringLiteral("B1")), false).status, 403);
        QCOMPARE(c.post(QStringLiteral("/api/reserve"), item(QStringLiteral("B1")) << qMakePair(QStringLiteral("csrf"), QStringLiteral("x")), false).status, 403);
        // The HTML form route /reserve is guarded the same way.
        QCOMPARE(c.post(QStringLiteral("/reserve"), item(QStringLiteral("B1")), false).status, 403);
        QCOMPARE(c.post(QStringLiteral("/api/password"), {{QStringLiteral("旧密码"), QStringLiteral("secret1")},
                                                          {QStringLiteral("新密码"), QStringLiteral("newpass1")},
                                                          {QStringLiteral("确认密码"), QStringLiteral("newpass1")}}, false).status, 403);
        // Signing out is guarded too, so another site's page cannot sign the reader out.
        QCOMPARE(c.post(QStringLiteral("/api/logout"), {}, false).status, 403);
        // Nothing from those rejected posts reached the database: no holder, the old password, no
        // log row.
        QVERIFY(holder(db, QStringLiteral("B1")).isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("select 密码 from 读者库 where 读者编号='R1'")).toString(), QStringLiteral("secret1"));
        QCOMPARE(TestRows::count(db, QStringLiteral("select count(*) from 管理员日志")), 0);
        // The token may come as a header.
        QCOMPARE(c.post(QStringLiteral("/api/reserve"), item(QStringLiteral("B1")), false, {{"X-CSRF-Token", c.csrf.toStdString()}}).status, 200);

        // Each refusal is 400 with its message: wrong old password, a mismatched confirmation,
        // five characters, and the four characters of 8316, also too short.
        const QList<QPair<QStringList, QString>> refusals{
            {{QStringLiteral("wrong1"), QStringLiteral("newpass1"), QStringLiteral("newpass1")}, QStringLiteral("旧密码不正确.")},
            {{QStringLiteral("secret1"), QStringLiteral("newpass1"), QStringLiteral("newpass2")}, QStringLiteral("两次输入的新密码不一致.")},
            {{QStringLiteral("secret1"), QStringLiteral("abc12"), QStringLiteral("abc12")}, QStringLiteral("新密码至少要6个字符.")},
            {{QStringLiteral("secret1"), QStringLiteral("8316"), QStringLiteral("8316")}, QStringLiteral("新密码至少要6个字符.")},
        };
        for (const auto &refusal : refusals) {
            const WebReply r = c.post(QStringLiteral("/api/password"), {{QStringLiteral("旧密码"), refusal.first[0]},
                                                                        {QStringLiteral("新密码"), refusal.first[1]},
                                                                        {QStringLiteral("确认密码"), refusal.first[2]}});
            QCOMPARE(r.status, 400);
            QCOMPARE(r.json.value(QStringLiteral("message")).toString(), refusal.second);
        }
        // A new password with Chinese characters is accepted, and a fresh client signs in with it
        // further down.
        WebReply r = c.post(QStringLiteral("/api/password"), {{QStringLiteral("旧密码"), QStringLiteral("secret1")},
                                                              {QStringLiteral("新密码"), QStringLiteral("新的密码123")},
                                                              {QStringLiteral("确认密码"), QStringLiteral("新的密码123")}});
        QCOMPARE(r.status, 200);
        // Logged as 网上改密码 with the detail "读者编号:R1".
        QCOMPARE(TestRows::count(db, QStringLiteral("select count(*) from 管理员日志 where 事件=? and 管理员=? and 说明=?"),
                                 {QStringLiteral("网上改密码"), QStringLiteral("网上读者 R1"), QStringLiteral("读者编号:R1")}),
                 1);

        // Signing out ends the session: its cookie no longer opens anything.
        const QString cookie = c.cookie;
        // Signs out with the token; the old cookie value was copied just before for the comparison
        // at the end.
        r = c.post(QStringLiteral("/api/logout"));
        QCOMPARE(r.status, 200);
        // Max-Age=0 makes the browser drop the cookie.
        QVERIFY(r.header("Set-Cookie").contains(QStringLiteral("Max-Age=0")));
        QCOMPARE(c.get(QStringLiteral("/api/me")).status, 401);
        // The cancel is 401 and R1 still holds B1: the ended session changes nothing.
        QCOMPARE(c.post(QStringLiteral("/api/cancel"), item(QStringLiteral("B1"))).status, 401);
        QCOMPARE(holder(db, QStringLiteral("B1")), QStringLiteral("R1"));

        // A fresh client: the old password is refused, the new one works, and the new session
        // cookie differs from the one that was ended.
        WebClient again(server.port());
        QCOMPARE(again.signIn(QStringLiteral("R1"), QStringLiteral("secret1")).status, 401);
        QCOMPARE(again.signIn(QStringLiteral("R1"), QStringLiteral("新的密码123")).status, 200);
        QVERIFY(again.cookie != cookie);
    }

    // The pages themselves: the sign-in form leads to 我的借阅, 退出 back to the start.
    void signInPagesFlow()
    {
        // Runs on sqlite only.
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        fill(t.db());
        START_WEB_SERVER(server, t.connectionString());
        WebClient c(server.port());
        WebReply r = c.get(QStringLiteral("/login"));
        // The form offers the 读者编号 field and the 柜台设置密码 hint.
        QVERIFY(r.body.contains(QStringLiteral("name=\"读者编号\"")) && r.body.contains(QStringLiteral("柜台设置密码")));
        // Signing in by card number through the form redirects with 303 to /me.
        r = c.post(QStringLiteral("/login"), {{QStringLiteral("读者编号"), QStringLiteral("C1")}, {QStringLiteral("密码"), QStringLiteral("secret1")}}, false);
        QCOMPARE(r.status, 303);
        QCOMPARE(r.header("Location"), QStringLiteral("/me"));
        // Keeps only the name=value part of Set-Cookie and puts it on the client, so the following
        // requests carry the session.
        c.cookie = r.header("Set-Cookie").section(QLatin1Char(';'), 0, 0);
        r = c.get(QStringLiteral("/me"));
        QCOMPARE(r.status, 200);
        // The page shows R1, proving the card resolved to its reader.
        QVERIFY(r.body.contains(QStringLiteral("<dd>R1</dd>")));
        // The token is read from the page's hidden field as lowercase hex and given to the client
        // for the form post to /logout.
        const QRegularExpressionMatch token = QRegularExpression(QStringLiteral("name=\"csrf\" value=\"([0-9a-f]+)\"")).match(r.body);
        QVERIFY(token.hasMatch());
        c.csrf = token.captured(1);
        r = c.post(QStringLiteral("/logout"));
        // Signing out through the form redirects to the start page, after which /me is 401.
        QCOMPARE(r.status, 303);
        QCOMPARE(r.header("Location"), QStringLiteral("/"));
        QCOMPARE(c.get(QStringLiteral("/me")).status, 401);
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application; the .moc include is needed because
// a Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestWebReaders)
#include "tst_web_readers.moc"
