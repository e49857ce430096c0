// SPDX-License-Identifier: MIT
// bookctl init, schema, signin, pinyin and the ISBN commands, as a script sees them.
#include "BookCtl.h"
#include "TestDatabase.h"
#include "foundation/Schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
using Run = BookCtlRun;

Run bookctl(const QStringList &args)
{
    return runBookCtl(args);
}
} // namespace

class TestFoundationCommands : public QObject
{
    Q_OBJECT
private slots:
    void initCreatesOnceAndSignInWorks_data() { TestDatabase::addEngines(); }
    void initCreatesOnceAndSignInWorks()
    {
        QFETCH(QString, engine);
        TestDatabase t(engine, false); // an empty database
        REQUIRE_PG(t.ok(), qPrintable(t.skipReason()));
        t.db().close();
        const QStringList target{QStringLiteral("--connect"), t.connectionString()};
        Run first = bookctl(target + QStringList{QStringLiteral("init")});
        QCOMPARE(first.status, 0);
        QCOMPARE(first.json.value("ok").toBool(), true);
        Run second = bookctl(target + QStringList{QStringLiteral("init")});
        QCOMPARE(second.status, 1);
        QCOMPARE(second.json.value("ok").toBool(), false);
        QVERIFY(!second.json.value("message").toString().isEmpty());

        // Signing in right after init shows that a freshly created database already holds this
        // administrator with this password; the reply names the operator and lists the operator's
        // rights.
        Run ok = bookctl(target + QStringList{QStringLiteral("signin"), QStringLiteral("超级管理员"), QStringLiteral("8316")});
        QCOMPARE(ok.status, 0);
        QCOMPARE(ok.json.value("operator").toString(), QStringLiteral("超级管理员"));
        const QJsonObject rights = ok.json.value("rights").toObject();
        // The rights object must hold exactly 15 flags. The raw-text check that follows pins both
        // the key spelling and the order qxadmin then qxdel, which the parsed object alone would
        // not reveal.
        QCOMPARE(rights.size(), 15);
        QVERIFY(rights.value("qxModifyStock").toBool());
        QVERIFY(ok.out.contains(QStringLiteral("\"qxadmin\":true,\"qxdel\":true")));
        // Blanks around the name do not count; the operator is named trimmed.
        Run blanks = bookctl(target + QStringList{QStringLiteral("signin"), QStringLiteral(" 超级管理员  "), QStringLiteral("8316")});
        QCOMPARE(blanks.status, 0);
        QCOMPARE(blanks.json.value("operator").toString(), QStringLiteral("超级管理员"));
        // A wrong password exits 1, and the whole printed line is compared character for
        // character, so the message wording and the key order stay fixed for scripts.
        Run refused = bookctl(target + QStringList{QStringLiteral("signin"), QStringLiteral("超级管理员"), QStringLiteral("x")});
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.out.trimmed(), QStringLiteral("{\"ok\":false,\"message\":\"密码不正确!\"}"));
    }

    // Uses --db with a file path instead of --connect.
    void embeddedFileRules()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("lib.db"));
        // Signing in against a file that does not exist fails with status 1.
        Run missing = bookctl({QStringLiteral("--db"), file, QStringLiteral("signin"), QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(missing.status, 1);
        QVERIFY(!QFile::exists(file)); // only init creates a database
        QCOMPARE(bookctl({QStringLiteral("--db"), file, QStringLiteral("init")}).status, 0);
        QVERIFY(QFile::exists(file));
        QCOMPARE(bookctl({QStringLiteral("--db"), file, QStringLiteral("signin"), QStringLiteral("超级管理员"),
                          QStringLiteral("8316")}).status, 0);
        // Status 2 marks usage errors: an unknown command, or pinyin given without its text.
        QCOMPARE(bookctl({QStringLiteral("nosuchcommand")}).status, 2);
        QCOMPARE(bookctl({QStringLiteral("pinyin")}).status, 2);
    }

    // Needs no database: the test expects one entry per table of Schema::tables() and no entry for
    // Schema::versionTable().
    void schemaListsEveryTableInOrder()
    {
        Run r = bookctl({QStringLiteral("schema")});
        QCOMPARE(r.status, 0);
        const QJsonArray tables = r.json.value("tables").toArray();
        QCOMPARE(tables.size(), Schema::tables().size());
        QStringList names;
        for (const QJsonValue &t : tables)
            names << t.toObject().value("name").toString();
        QVERIFY(!names.contains(Schema::versionTable()));
        // Tables are looked up by name, so the test does not depend on where a table sits in the
        // list; within a table, the column order is checked by its first and last names.
        const QJsonObject books = tables.at(names.indexOf(QStringLiteral("图书"))).toObject();
        const QJsonArray columns = books.value("columns").toArray();
        QCOMPARE(columns.first().toString(), QStringLiteral("编号"));
        QCOMPARE(columns.last().toString(), QStringLiteral("TmpA"));
        const QJsonObject admins = tables.at(names.indexOf(QStringLiteral("管理员"))).toObject();
        QVERIFY(admins.value("columns").toArray().contains(QStringLiteral("qxModifyStock")));
    }

    // Each row gives the command line, the JSON key to read and the string expected under that
    // key.
    void helpers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("pinyin") << QStringList{"pinyin", "图书管理"} << "py" << "TSGL";
        // The leading space in the expected value is compared as printed; the command does not
        // trim its result.
        QTest::newRow("pinyin untrimmed") << QStringList{"pinyin", "ab图书"} << "py" << " TS";
        // The nine digits after 978 are kept and a new ISBN-10 check digit is computed:
        // 7·10+5·9+0·8+6·7+2·6+0·5+0·4+0·3+0·2 = 169, 169 mod 11 = 4, and 11 − 4 = 7.
        QTest::newRow("13 to 10") << QStringList{"isbn13to10", "978-7-5062-0000-1"} << "isbn10" << "7506200007";
        // A malformed ISBN-13 still exits 0; the answer is an empty isbn10 rather than an error.
        QTest::newRow("13 to 10 malformed") << QStringList{"isbn13to10", "978750"} << "isbn10" << "";
        // 978 is put in front of 750620000, then a new check digit is computed with weights
        // 1,3,1,3…: 9+21+8+21+5+0+6+6+0+0+0+0 = 76, and 10 − 6 = 4.
        QTest::newRow("10 to 13") << QStringList{"isbn10to13", "7-5062-0000-7"} << "isbn13" << "9787506200004";
    }
    // Every helper row must exit 0; only the one key named by the row is compared.
    void helpers()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, key);
        QFETCH(QString, value);
        Run r = bookctl(args);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.json.value(key).toString(), value);
    }

    // Without a desktop session (no XDG_RUNTIME_DIR) standard error stays empty: scripts
    // read it for bookctl's own words, and Qt's warnings are none of them.
    void quietWithoutDesktopSession_data()
    {
        QTest::addColumn<QStringList>("args"); // {dir} is a folder of the test
        QTest::addColumn<int>("status");
        // The rows run in this order and share one folder, so this row's init is what the later
        // --db rows open.
        QTest::newRow("create a database") << QStringList{"--db", "{dir}/lib.db", "init"} << 0;
        QTest::newRow("no database") << QStringList{"schema"} << 0;
        QTest::newRow("a database") << QStringList{"--db", "{dir}/lib.db", "signin", "超级管理员", "8316"} << 0;
        QTest::newRow("a refusal") << QStringList{"--db", "{dir}/lib.db", "signin", "超级管理员", "x"} << 1;
        QTest::newRow("painting text") << QStringList{"barcode", "code39", "A1", "--out", "{dir}/a1.png"} << 0;
    }
    void quietWithoutDesktopSession()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        static QTemporaryDir dir; // one for every row: the first row creates the database
        QVERIFY(dir.isValid());
        // Replaces the {dir} placeholder in every argument with the shared folder's path.
        args.replaceInStrings(QStringLiteral("{dir}"), dir.path());
        // The second argument names XDG_RUNTIME_DIR, which is kept out of the child's environment
        // for this run.
        Run r = runBookCtl(args, {QStringLiteral("XDG_RUNTIME_DIR")});
        QCOMPARE(r.status, status);
        // ok must be true exactly when the expected status is 0, so refusals are still reported
        // through JSON.
        QCOMPARE(r.json.value("ok").toBool(), status == 0);
        // Any text at all on standard error fails the row.
        QCOMPARE(r.err, QString());
    }
};

// QTEST_GUILESS_MAIN builds a non-GUI application object; these tests only start processes and
// read JSON.
QTEST_GUILESS_MAIN(TestFoundationCommands)
#include "tst_foundation_commands.moc"
