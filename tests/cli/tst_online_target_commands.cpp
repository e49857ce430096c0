// SPDX-License-Identifier: MIT
// bookctl init on an older or newer database, and bookctl targets, as a script sees them.
#include "BookCtl.h"
#include "TestDatabase.h"
#include "TestRows.h"
#include "foundation/Schema.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {
using Run = BookCtlRun;

// Puts --connect and the test database's connection string before the command's own arguments, so
// each bookctl run works on the database the test has just prepared.
QStringList on(const TestDatabase &t, const QStringList &args)
{
    return QStringList{QStringLiteral("--connect"), t.connectionString()} + args;
}

// Writes one row into 联机目标 with the map's keys as column names; columns the map leaves out are not
// written by this helper, which is how the LC row below ends up with no stored password.
void addTarget(const SharedConnection &db, const QVariantMap &row)
{
    TestRows::insert(db, QStringLiteral("联机目标"), row);
}
} // namespace

class TestOnlineTargetCommands : public QObject
{
    Q_OBJECT
private slots:
    // init on a version-1 database upgrades it, keeps its rows and says from which
    // version; on the upgraded one it refuses as on any current database.
    void initUpgradesOlderDatabase_data() { TestDatabase::addEngines(); }
    void initUpgradesOlderDatabase()
    {
        QFETCH(QString, engine);
        // Unlike OPEN_TEST_DATABASE in the other tests, the schema is built by hand at version 1
        // just below, so that init meets an older database rather than a current one.
        TestDatabase t(engine, false);
        REQUIRE_PG(t.ok(), qPrintable(t.skipReason()));
        Schema::create(t.db(), 1);
        // A row written under the version-1 schema; the count after the runs shows that the
        // upgrade kept it.
        TestRows::addItem(t.db(), QStringLiteral("图书"), QStringLiteral("B1"), QStringLiteral("旧书"));
        // The test's own connection stays closed while the bookctl processes run, and is opened
        // again only for the final check.
        t.db().close();

        // The upgrade reports the new version and the old one in a single compact line; for
        // example, with kVersion 3 the output would be {"ok":true,"version":3,"upgradedFrom":1}.
        const Run upgraded = runBookCtl(on(t, {QStringLiteral("init")}));
        QCOMPARE(upgraded.status, 0);
        QCOMPARE(upgraded.out.trimmed(), QStringLiteral("{\"ok\":true,\"version\":%1,\"upgradedFrom\":1}").arg(Schema::kVersion));

        // A second init on the now-current database exits with status 1. This shows that the first
        // run left the schema fully current and that init never upgrades twice.
        const Run current = runBookCtl(on(t, {QStringLiteral("init")}));
        QCOMPARE(current.status, 1);
        QCOMPARE(current.json.value("ok").toBool(), false);
        QCOMPARE(current.json.value("message").toString(), QStringLiteral("数据库中已经有数据表, 没有做任何修改."));

        // After the upgrade, targets succeeds with an empty list, so the upgraded schema has the
        // 联机目标 table and no rows in it.
        const Run listed = runBookCtl(on(t, {QStringLiteral("targets")}));
        QCOMPARE(listed.status, 0);
        QCOMPARE(listed.out.trimmed(), QStringLiteral("{\"ok\":true,\"rows\":[]}"));

        QVERIFY(t.db().open(ConnectionSettings::parse(t.connectionString()), nullptr));
        QCOMPARE(TestRows::count(t.db(), QStringLiteral("select count(*) from 图书 where 名称 = ?"), {QStringLiteral("旧书")}), 1);
    }

    void initRefusesNewerDatabase_data() { TestDatabase::addEngines(); }
    void initRefusesNewerDatabase()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // Setting the stored version one past kVersion makes the database look as if a later
        // schema wrote it.
        t.db().exec(QStringLiteral("update schema_version set version = ?"), {Schema::kVersion + 1});
        const Run r = runBookCtl(on(t, {QStringLiteral("init")}));
        QCOMPARE(r.status, 1);
        QCOMPARE(r.json.value("message").toString(), Schema::newerVersionMessage(Schema::kVersion + 1));
        // The stored version is unchanged, so the refused init wrote nothing.
        QCOMPARE(Schema::storedVersion(t.db()), Schema::kVersion + 1);
    }

    // The stored targets in their order, keyed by the table's column names, with the
    // password masked.
    void targetsListed_data() { TestDatabase::addEngines(); }
    void targetsListed()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // The password mixes ASCII and CJK characters, and the raw output is searched for it.
        // Neither form of the password may appear anywhere in the output.
        const QString secret = QStringLiteral("s3cret-密码");
        addTarget(t.db(), {{QStringLiteral("名称"), QStringLiteral("国家图书馆")}, {QStringLiteral("主机"), QStringLiteral("z.example.cn")},
                           {QStringLiteral("端口"), 2200}, {QStringLiteral("数据库名"), QStringLiteral("UCS01U")},
                           {QStringLiteral("协议"), QStringLiteral("z39.50")}, {QStringLiteral("记录语法"), QStringLiteral("unimarc")},
                           {QStringLiteral("记录格式"), QStringLiteral("CNMARC")}, {QStringLiteral("字符集"), QStringLiteral("gbk")},
                           {QStringLiteral("用户名"), QStringLiteral("lib")}, {QStringLiteral("密码"), secret},
                           {QStringLiteral("启用"), true}, {QStringLiteral("顺序"), 2}});
        // LC is inserted second but has 顺序 1. Because it is expected first in the output, the list
        // follows 顺序 and not insertion order.
        addTarget(t.db(), {{QStringLiteral("名称"), QStringLiteral("LC")}, {QStringLiteral("主机"), QStringLiteral("lx2.loc.gov")},
                           {QStringLiteral("端口"), 210}, {QStringLiteral("数据库名"), QStringLiteral("LCDB")},
                           {QStringLiteral("协议"), QStringLiteral("sru")}, {QStringLiteral("记录语法"), QStringLiteral("usmarc")},
                           {QStringLiteral("记录格式"), QStringLiteral("MARC 21")}, {QStringLiteral("字符集"), QStringLiteral("utf-8")},
                           {QStringLiteral("启用"), false}, {QStringLiteral("顺序"), 1}});

        const Run r = runBookCtl(on(t, {QStringLiteral("targets")}));
        QCOMPARE(r.status, 0);
        QVERIFY2(!r.out.contains(secret), qPrintable(r.out));
        const QJsonArray rows = r.json.value("rows").toArray();
        QCOMPARE(rows.size(), 2);
        const QJsonObject lc = rows.at(0).toObject();
        const QJsonObject nlc = rows.at(1).toObject();
        QCOMPARE(lc.value("名称").toString(), QStringLiteral("LC"));
        QCOMPARE(nlc.value("名称").toString(), QStringLiteral("国家图书馆"));
        QCOMPARE(nlc.value("密码").toString(), QStringLiteral("***"));
        // With no password stored, the value reads back as an empty string rather than "***", so
        // the mask appears only where a password exists.
        QCOMPARE(lc.value("密码").toString(), QString()); // none stored
        QCOMPARE(nlc.value("端口").toInt(), 2200);
        // The port is emitted as a JSON number, not as text.
        QVERIFY(nlc.value("端口").isDouble());
        QCOMPARE(nlc.value("启用"), QJsonValue(true));
        QCOMPARE(lc.value("启用"), QJsonValue(false));
        QCOMPARE(lc.value("记录格式").toString(), QStringLiteral("MARC 21"));
        QCOMPARE(nlc.value("用户名").toString(), QStringLiteral("lib"));
        // Every column of the table, in its order.
        QVERIFY(r.out.contains(QStringLiteral(
            "{\"名称\":\"国家图书馆\",\"主机\":\"z.example.cn\",\"端口\":2200,\"数据库名\":\"UCS01U\",\"协议\":\"z39.50\","
            "\"记录语法\":\"unimarc\",\"记录格式\":\"CNMARC\",\"字符集\":\"gbk\",\"用户名\":\"lib\",\"密码\":\"***\","
            "\"启用\":true,\"顺序\":2}")));
    }

    // On a database not yet upgraded the command says what to do.
    void targetsOnOlderDatabase()
    {
        // Only SQLite is used here: a version-1 schema is created and init is never run.
        TestDatabase t(QStringLiteral("sqlite"), false);
        QVERIFY(t.ok());
        Schema::create(t.db(), 1);
        const Run r = runBookCtl(on(t, {QStringLiteral("targets")}));
        QCOMPARE(r.status, 1);
        QVERIFY2(r.json.value("message").toString().contains(QStringLiteral("bookctl init")), qPrintable(r.out));
        // An extra positional argument is a usage error with status 2, which is kept apart from
        // status 1 for a database that cannot be served.
        QCOMPARE(runBookCtl(on(t, {QStringLiteral("targets"), QStringLiteral("extra")})).status, 2);
    }
};

QTEST_GUILESS_MAIN(TestOnlineTargetCommands)
#include "tst_online_target_commands.moc"
