// SPDX-License-Identifier: MIT
// The stored Z39.50 and SRU targets on both engines: what is accepted, how choices are
// spelled, the order, lookups by name without regard to case, renames and duplicates.
#include "TestDatabase.h"
#include "catalogue/OnlineTargets.h"

#include <QTest>

namespace {

// Builds a target that every check accepts, as the "complete" row of refusals shows. Port 9999 and
// database "cnmarc" are fixed and the other fields keep OnlineTarget's defaults, so each table row
// can break exactly one field of a valid base.
OnlineTarget target(const QString &name, const QString &host = QStringLiteral("localhost"))
{
    OnlineTarget t;
    t.name = name;
    t.host = host;
    t.port = 9999;
    t.database = QStringLiteral("cnmarc");
    return t;
}

// Keeps the names in list order, so one QStringList comparison checks both membership and order.
QStringList names(const QList<OnlineTarget> &targets)
{
    QStringList out;
    for (const OnlineTarget &t : targets)
        out << t.name;
    return out;
}

} // namespace

class TestOnlineTargets : public QObject
{
    Q_OBJECT
private slots:
    void refusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        // The "complete" row names no field, so refusals changes nothing and the untouched base
        // target must come back with an empty refusal.
        QTest::newRow("complete") << "" << "" << "";
        // A name of two blanks is refused like an empty one, because refusals checks the
        // normalized target and normalized trims the name, as spellings shows.
        QTest::newRow("no name") << "名称" << "  " << "名称必须填写!";
        QTest::newRow("no host") << "主机" << "" << "主机必须填写!";
        QTest::newRow("blank in host") << "主机" << "z.example .cn" << "主机名中不能有空格!";
        // The three port rows fix the accepted range as 1 to 65535 inclusive: 0 and 65536 are
        // refused and 65535 passes.
        QTest::newRow("port 0") << "端口" << "0" << "端口必须是 1 到 65535 之间的数!";
        QTest::newRow("port too high") << "端口" << "65536" << "端口必须是 1 到 65535 之间的数!";
        QTest::newRow("port highest") << "端口" << "65535" << "";
        QTest::newRow("z39.50 without database") << "数据库名" << "" << "Z39.50 目标的数据库名必须填写!";
        // Only Z39.50 needs a database name. This row switches the protocol to sru before blanking
        // the database, and the blank is accepted.
        QTest::newRow("sru without database") << "sru数据库名" << "" << "";
        QTest::newRow("unknown protocol") << "协议" << "http" << "协议必须是 z39.50 或 sru!";
        // "Z3950" and "marc21" are accepted because normalized maps such spellings to the stored
        // ones before refusal checks them. An unknown value like "http" is still refused.
        QTest::newRow("protocol spelled otherwise") << "协议" << "Z3950" << "";
        QTest::newRow("unknown syntax") << "记录语法" << "xml" << "记录语法必须是 unimarc 或 usmarc!";
        QTest::newRow("unknown format") << "记录格式" << "dublin core" << "记录格式必须是 CNMARC 或 MARC 21!";
        QTest::newRow("format spelled otherwise") << "记录格式" << "marc21" << "";
        QTest::newRow("unknown charset") << "字符集" << "big5" << "字符集必须是 gbk, utf-8 或 marc-8!";
        QTest::newRow("charset in capitals") << "字符集" << "GBK" << "";
    }
    // Starts from a valid target and overwrites only the field the row names. The port text goes
    // through QString::toInt, so a text that is not a number would arrive as port 0.
    void refusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        OnlineTarget t = target(QStringLiteral("国家图书馆"));
        if (field == QStringLiteral("名称"))
            t.name = value;
        else if (field == QStringLiteral("主机"))
            t.host = value;
        else if (field == QStringLiteral("端口"))
            t.port = value.toInt();
        else if (field == QStringLiteral("数据库名"))
            t.database = value;
        else if (field == QStringLiteral("sru数据库名")) {
            t.protocol = QStringLiteral("sru");
            t.database = value;
        }
        else if (field == QStringLiteral("协议"))
            t.protocol = value;
        else if (field == QStringLiteral("记录语法"))
            t.syntax = value;
        else if (field == QStringLiteral("记录格式"))
            t.format = value;
        else if (field == QStringLiteral("字符集"))
            t.charset = value;
        // The refusal is always taken on the normalized target, so these rows test spelling
        // tolerance and the checks together. An empty result means the target is accepted.
        QCOMPARE(OnlineTargets::refusal(OnlineTargets::normalized(t)), refusal);
    }

    void spellings_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("syntax");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("stored"); // protocol|syntax|format|charset
        QTest::newRow("as stored") << "z39.50" << "unimarc" << "CNMARC" << "gbk" << "z39.50|unimarc|CNMARC|gbk";
        // Protocol, syntax and charset are stored in lower case, but the format keeps its fixed
        // capitals. For example, "cnmarc" is stored as "CNMARC".
        QTest::newRow("capitals") << "SRU" << "USMARC" << "cnmarc" << "UTF-8" << "sru|usmarc|CNMARC|utf-8";
        // Spellings without marks are mapped to the stored forms: z3950 becomes z39.50, marc21
        // becomes usmarc as a syntax and "MARC 21" as a format, and utf8 becomes utf-8.
        QTest::newRow("without marks") << "z3950" << "marc21" << "marc21" << "utf8" << "z39.50|usmarc|MARC 21|utf-8";
        // The format "usmarc" is read as a syntax name and stored as the format "MARC 21". It is
        // not tied to the target's own syntax, which stays unimarc here.
        QTest::newRow("format by syntax name") << "Z39.50" << "UNIMARC" << "usmarc" << "marc8" << "z39.50|unimarc|MARC 21|marc-8";
    }
    void spellings()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, syntax);
        QFETCH(QString, format);
        QFETCH(QString, charset);
        QFETCH(QString, stored);
        // The name is padded with blanks to show that normalized trims it. The password set below
        // is padded too, but it must be kept exactly as typed.
        OnlineTarget t = target(QStringLiteral(" 名称 "));
        t.protocol = protocol;
        t.syntax = syntax;
        t.format = format;
        t.charset = charset;
        t.password = QStringLiteral(" pw ");
        const OnlineTarget n = OnlineTargets::normalized(t);
        QCOMPARE(QStringList({n.protocol, n.syntax, n.format, n.charset}).join(QLatin1Char('|')), stored);
        QCOMPARE(n.name, QStringLiteral("名称"));
        QCOMPARE(n.password, QStringLiteral(" pw ")); // as typed
        // formatForSyntax takes the raw, unnormalized syntax and must agree with the normalized
        // one: usmarc gives "MARC 21", and anything else gives "CNMARC". For example, "marc21"
        // gives "MARC 21".
        QCOMPARE(OnlineTargets::formatForSyntax(syntax), n.syntax == QLatin1String("usmarc") ? QStringLiteral("MARC 21")
                                                                                            : QStringLiteral("CNMARC"));
    }

    void addresses()
    {
        OnlineTarget t = target(QStringLiteral("x"), QStringLiteral("sru.example.org"));
        t.port = 8080;
        t.database = QStringLiteral("/opac");
        QCOMPARE(t.address(), QStringLiteral("sru.example.org:8080//opac"));
        QCOMPARE(t.sruUrl(), QStringLiteral("http://sru.example.org:8080/opac"));
        t.host = QStringLiteral("https://sru.example.org");
        // A host that already carries a scheme keeps it, and sruUrl puts no second scheme in
        // front.
        QCOMPARE(t.sruUrl(), QStringLiteral("https://sru.example.org:8080/opac"));
        // masked shows any non-empty password as exactly three stars, whatever its length, and an
        // empty one as empty. So a masked column only tells whether a password is set.
        QCOMPARE(OnlineTargets::masked(QStringLiteral("x")), QStringLiteral("***"));
        QCOMPARE(OnlineTargets::masked(QString()), QString());
    }

    // Stored and read back whole; listed in their order, the enabled ones alone on
    // request; found by name in any letter case; names unique without regard to case.
    void storedAndListed_data() { TestDatabase::addEngines(); }
    void storedAndListed()
    {
        QFETCH(QString, engine);
        // OPEN_TEST_DATABASE gives each engine row a fresh database, which is why the list must
        // start empty.
        OPEN_TEST_DATABASE(t, engine);
        const SharedConnection &db = t.db();
        QVERIFY(OnlineTargets::list(db).isEmpty());

        OnlineTarget nlc = target(QStringLiteral("NLC 国家图书馆"), QStringLiteral("z.example.cn"));
        nlc.charset = QStringLiteral("gbk");
        nlc.user = QStringLiteral("lib");
        // The quote characters check that the password round-trips through both engines byte for
        // byte, with nothing escaped or cased differently.
        nlc.password = QStringLiteral("Pa'ss\"");
        nlc.order = 99; // a new target goes last whatever it says
        OnlineTarget loc = target(QStringLiteral("LoC"), QStringLiteral("lx2.loc.gov"));
        loc.protocol = QStringLiteral("sru");
        loc.syntax = QStringLiteral("usmarc");
        loc.format = QStringLiteral("MARC 21");
        // loc is disabled, so the enabled-only listing below must skip it while keeping the others
        // in their order.
        loc.enabled = false;
        OnlineTarget zebra = target(QStringLiteral("zebra"));
        // add returns an empty string on success and the refusal text otherwise, so comparing with
        // QString() asserts that the save happened.
        for (const OnlineTarget &x : {nlc, loc, zebra})
            QCOMPARE(OnlineTargets::add(db, x), QString());
        QCOMPARE(names(OnlineTargets::list(db)), QStringList({nlc.name, loc.name, zebra.name}));
        QCOMPARE(names(OnlineTargets::list(db, true)), QStringList({nlc.name, zebra.name}));

        // The lookup uses lower case for a name stored with capitals, which checks that find
        // ignores letter case in the Latin part of a mixed-script name.
        const std::optional<OnlineTarget> found = OnlineTargets::find(db, QStringLiteral("nlc 国家图书馆"));
        QVERIFY(found.has_value());
        QCOMPARE(found->name, nlc.name);
        QCOMPARE(found->host, nlc.host);
        QCOMPARE(found->port, 9999);
        QCOMPARE(found->database, nlc.database);
        QCOMPARE(found->charset, QStringLiteral("gbk"));
        QCOMPARE(found->user, QStringLiteral("lib"));
        QCOMPARE(found->password, QStringLiteral("Pa'ss\"")); // exactly, letter case and quotes
        QVERIFY(found->enabled);
        // add numbers the targets 1, 2, 3 in the order they were added, ignoring the 99 that nlc
        // carried.
        QCOMPARE(found->order, 1);
        const std::optional<OnlineTarget> sru = OnlineTargets::find(db, QStringLiteral("LOC"));
        QVERIFY(sru && sru->isSru() && sru->isMarc21() && !sru->enabled);
        QCOMPARE(sru->order, 2);
        QVERIFY(!OnlineTargets::find(db, QStringLiteral("nobody")));

        // "ZEBRA" clashes with the stored "zebra" because names are compared without regard to
        // case. The message quotes the name as it was typed.
        QCOMPARE(OnlineTargets::add(db, target(QStringLiteral("ZEBRA"))), QStringLiteral("\"ZEBRA\"已经存在!"));
        QCOMPARE(OnlineTargets::add(db, target(QString())), QStringLiteral("名称必须填写!"));
        // Neither refused add wrote a row.
        QCOMPARE(OnlineTargets::list(db).size(), 3);
    }

    // A change rewrites the row by its old name and keeps its place; a rename onto
    // another target's name is refused, onto its own name in other letters accepted.
    void updated_data() { TestDatabase::addEngines(); }
    void updated()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        const SharedConnection &db = t.db();
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            QCOMPARE(OnlineTargets::add(db, target(name)), QString());

        OnlineTarget b = *OnlineTargets::find(db, QStringLiteral("b"));
        b.name = QStringLiteral("B 新");
        b.port = 2100;
        b.password = QStringLiteral("new");
        b.enabled = false;
        // The old name is the key, so renaming and changing the other fields happen in one call.
        // The listing shows the renamed row still between a and c.
        QCOMPARE(OnlineTargets::update(db, QStringLiteral("b"), b), QString());
        QCOMPARE(names(OnlineTargets::list(db)), QStringList({QStringLiteral("a"), QStringLiteral("B 新"), QStringLiteral("c")}));
        const OnlineTarget stored = *OnlineTargets::find(db, QStringLiteral("b 新"));
        QCOMPARE(stored.port, 2100);
        QCOMPARE(stored.password, QStringLiteral("new"));
        QVERIFY(!stored.enabled);
        // The stored order stays 2 even though b was written back with new values.
        QCOMPARE(stored.order, 2);

        OnlineTarget clash = stored;
        clash.name = QStringLiteral("C");
        // "C" clashes with the existing "c" without regard to case, so the update is refused with
        // the duplicate message.
        QCOMPARE(OnlineTargets::update(db, stored.name, clash), QStringLiteral("\"C\"已经存在!"));
        OnlineTarget recased = *OnlineTargets::find(db, QStringLiteral("a"));
        recased.name = QStringLiteral("A");
        // "A" equals the row's own old name "a" when case is ignored. A rename that only changes
        // letter case is therefore not counted as a clash with itself.
        QCOMPARE(OnlineTargets::update(db, QStringLiteral("a"), recased), QString());
        QCOMPARE(OnlineTargets::list(db).first().name, QStringLiteral("A"));
        // An unknown old name gives a not-found message; update does not insert a new row.
        QCOMPARE(OnlineTargets::update(db, QStringLiteral("gone"), target(QStringLiteral("gone"))),
                 QStringLiteral("没有找到联机目标\"gone\"!"));

        // The row is removed by its name in other letters. The result of remove is not checked
        // here, so only the listing that follows proves the row is gone.
        OnlineTargets::remove(db, QStringLiteral("b 新"));
        QCOMPARE(names(OnlineTargets::list(db)), QStringList({QStringLiteral("A"), QStringLiteral("c")}));
    }

    // Moving swaps with the neighbour and numbers the orders afresh, also when rows
    // written elsewhere share an order.
    void ordered_data() { TestDatabase::addEngines(); }
    void ordered()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        const SharedConnection &db = t.db();
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")})
            QCOMPARE(OnlineTargets::add(db, target(name)), QString());
        // Every row now shares order 5, as if written by another program. The first expected
        // listing assumes the targets still list as a b c d before any move.
        db.exec(QStringLiteral("update 联机目标 set 顺序 = 5"));

        // Each step gives a name, a direction (-1 up, +1 down), whether move must report a change,
        // and the names listed afterwards.
        struct Move {
            const char *name;
            int step;
            bool moved;
            const char *after;
        } moves[] = {
            {"c", -1, true, "a c b d"}, {"c", -1, true, "c a b d"}, {"c", -1, false, "c a b d"},
            {"d", 1, false, "c a b d"}, {"a", 1, true, "c b a d"},  {"nobody", 1, false, "c b a d"},
        };
        for (const Move &m : moves) {
            QCOMPARE(OnlineTargets::move(db, QString::fromUtf8(m.name), m.step), m.moved);
            const QList<OnlineTarget> now = OnlineTargets::list(db);
            QCOMPARE(names(now).join(QLatin1Char(' ')), QString::fromUtf8(m.after));
            // Orders are checked as dense 1..n only after moves that report a change.
            if (m.moved)
                for (int i = 0; i < now.size(); ++i)
                    QCOMPARE(now[i].order, i + 1);
        }
        // move must leave no transaction open, including after the refused moves and the unknown
        // name.
        QVERIFY(!db.inTransaction());
    }
};

QTEST_GUILESS_MAIN(TestOnlineTargets)
#include "tst_online_targets.moc"
