// SPDX-License-Identifier: MIT
// bookctl add-reader, edit-reader, topup, charge, income and readers against both engines.
#include "BookCtl.h"
#include "TestDatabase.h"
#include "foundation/Money.h"
#include "foundation/SqlValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTest>

namespace {
using Run = BookCtlRun;

// Every run gets the fixed date 2024-12-08 as today, so defaults that depend on today, such as the
// expiry date or the default income range, give known results; a test passes another date to move
// today.
Run bookctl(const TestDatabase &t, const QStringList &args, const QString &today = QStringLiteral("2024-12-08"))
{
    return runBookCtl(t, args, today);
}

// The operator name passed with --operator in most runs. The refusal cases contrast it with an
// unknown name and with operators inserted without a particular right.
const QString op = QStringLiteral("超级管理员");
} // namespace

class TestReaderCommands : public QObject
{
    Q_OBJECT

private slots:
    void addReader_data() { TestDatabase::addEngines(); }
    void addReader()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // Setting the account-opening fee to 5.5 makes a successful add-reader record an income
        // row of exactly 5.5, as the sum below checks.
        db.exec(QStringLiteral("update 系统设置 set 开户费=?"), {QStringLiteral("5.5")});

        // The address holds both a single quote and double quotes and must be stored unchanged.
        // The lower-case key cardid lands in the CardId column. The printed py ZSF holds the
        // initials of 张三丰.
        Run r = bookctl(t, {"add-reader", "--operator", op, "--set", "读者编号=R1", "--set", "读者姓名=张三丰",
                            "--set", "住址=O'Neil \"楼\"", "--set", "cardid=C1"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), QStringLiteral("{\"ok\":true,\"读者编号\":\"R1\",\"py\":\"ZSF\"}"));
        QSqlQuery q = db.exec(QStringLiteral("select * from 读者库"));
        QVERIFY(q.next());
        QCOMPARE(q.value("住址").toString(), QStringLiteral("O'Neil \"楼\""));
        QCOMPARE(q.value("CardId").toString(), QStringLiteral("C1"));
        // Left unset, 类别 defaults to 普通, and 登记人 records the operator who ran the command.
        QCOMPARE(q.value("类别").toString(), QStringLiteral("普通"));
        QCOMPARE(q.value("登记人").toString(), op);
        // The default expiry is today plus 14600 days (40 × 365), here counted from the fixed
        // 2024-12-08.
        QCOMPARE(SqlValues::toDate(q.value("有效期")), QDate(2024, 12, 8).addDays(14600));
        q.finish(); // an open SQLite statement would keep its snapshot
        QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("select sum(金额) from 收入 where 项目='开户费'"))).toString(),
                 QStringLiteral("5.5"));

        // A duplicate number in another letter case: the database's message, nothing written.
        db.exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名) values ('x9', '甲')"));
        r = bookctl(t, {"add-reader", "--operator", op, "--set", "读者编号=X9", "--set", "读者姓名=乙"});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.json.value("ok").toBool(true), false);
        QVERIFY(!r.json.value("message").toString().isEmpty());
        // Two readers and still a single income row: the refused add wrote neither the reader nor
        // a second account-opening fee.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 读者库")).toInt(), 2);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 收入")).toInt(), 1);

        // An explicit 有效期 replaces the 14600-day default.
        r = bookctl(t, {"add-reader", "--operator", op, "--set", "读者编号=R2", "--set", "有效期=2030-06-30",
                        "--set", "读者姓名=Li"});
        QCOMPARE(r.status, 0);
        QCOMPARE(SqlValues::toDate(db.scalar(QStringLiteral("select 有效期 from 读者库 where 读者编号='R2'"))),
                 QDate(2030, 6, 30));
    }

    // Status 1 rows carry the exact refusal message. Status 2 rows are usage errors whose message
    // is not compared, which is why they hold an empty string.
    void addReaderRefusals_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        for (const char *e : {"sqlite", "postgresql"}) {
            const QString en = QString::fromLatin1(e);
            QTest::addRow("%s no name", e) << en << QStringList{"--operator", op, "--set", "读者编号=R1"} << 1
                                           << "字体加重的项目必须填写!";
            // An explicitly empty 类别 is refused like a missing name, instead of falling back to
            // the 普通 default.
            QTest::addRow("%s empty category", e)
                << en << QStringList{"--operator", op, "--set", "读者编号=R1", "--set", "读者姓名=甲", "--set", "类别="}
                << 1 << "字体加重的项目必须填写!";
            QTest::addRow("%s no such operator", e)
                << en << QStringList{"--operator", "nobody", "--set", "读者编号=R1", "--set", "读者姓名=甲"} << 1
                << "没有这个管理员: nobody";
            QTest::addRow("%s operator without the right", e)
                << en << QStringList{"--operator", "录入员", "--set", "读者编号=R1", "--set", "读者姓名=甲"} << 1
                << "没有权限!";
            // Only the window's boxes: py, 状态 or 卡内金额 cannot be set.
            QTest::addRow("%s column without a box", e)
                << en << QStringList{"--operator", op, "--set", "读者编号=R1", "--set", "卡内金额=100"} << 2 << "";
            // 30 February is not a real date, so the argument is rejected as a usage error.
            QTest::addRow("%s bad date", e)
                << en << QStringList{"--operator", op, "--set", "读者编号=R1", "--set", "有效期=2030-02-30"} << 2 << "";
        }
    }
    void addReaderRefusals()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        OPEN_TEST_DATABASE(t, engine);
        // Creates 录入员 with qxAddData false, the operator the "without the right" row uses.
        t.db().exec(QStringLiteral("insert into 管理员 (AdminName, pwd, qxAddData) values (?, ?, ?)"),
                    {QStringLiteral("录入员"), QStringLiteral("1"), false});
        const Run r = bookctl(t, QStringList{"add-reader"} + args);
        QCOMPARE(r.status, status);
        if (status == 1)
            QCOMPARE(r.json.value("message").toString(), message);
        // Every case here is refused, so 读者库 must still be empty whatever the status.
        QCOMPARE(t.db().scalar(QStringLiteral("select count(*) from 读者库")).toInt(), 0);
    }

    // edit-reader saves as the editing window does: py only for a changed name, the
    // password as typed but printed "***", the other columns as they were; the window's
    // right, its boxes only, the reader by number.
    void editReader_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("expected"); // column=value of the printed row, or the message
        QTest::addColumn<QString>("password");     // stored afterwards
        for (const char *e : {"sqlite", "postgresql"}) {
            const QString en = QString::fromLatin1(e);
            // Changing the name regenerates py (李四 gives LS). 状态 and 卡内金额 keep the values from
            // setup, and the password prints as *** while the stored value stays secret.
            QTest::addRow("%s name and phone", e)
                << en << QStringList{"--set", "读者姓名=李四", "--set", "联系电话=123"} << 0
                << QStringList{"读者编号=R1", "读者姓名=李四", "py=LS", "联系电话=123", "状态=挂失", "卡内金额=50", "密码=***"}
                << "secret";
            // Only the phone and address change, so the imported py zs-import survives untouched.
            QTest::addRow("%s phone only keeps py", e)
                << en << QStringList{"--set", "联系电话=9", "--set", "住址=O'Neil \"楼\""} << 0
                << QStringList{"读者姓名=张三", "py=zs-import", "住址=O'Neil \"楼\""} << "secret";
            // The leading and trailing spaces are part of the stored password; the value is not
            // trimmed.
            QTest::addRow("%s password", e) << en << QStringList{"--set", "密码= new pw "} << 0
                                            << QStringList{"py=zs-import", "密码=***"} << " new pw ";
            QTest::addRow("%s number and dates", e)
                << en
                << QStringList{"--set", "读者编号=R9", "--set", "有效期=2030-06-30", "--set", "登记日期=2024-01-02 08:30:00"}
                << 0 << QStringList{"读者编号=R9", "有效期=2030-06-30", "登记日期=2024-01-02 08:30:00"} << "secret";
            // --reader r1 finds R1 regardless of letter case, and the stored number keeps its own
            // case.
            QTest::addRow("%s reader in another letter case", e)
                << en << QStringList{"--reader", "r1", "--set", "类别=普通"} << 0 << QStringList{"读者编号=R1", "类别=普通"}
                << "secret";
            QTest::addRow("%s no such reader", e) << en << QStringList{"--reader", "R7", "--set", "联系电话=1"} << 1
                                                  << QStringList{"没有找到对应的记录!"} << "secret";
            QTest::addRow("%s without the right", e)
                << en << QStringList{"--operator", "编辑员", "--set", "联系电话=1"} << 1 << QStringList{"没有权限!"}
                << "secret";
            // Only the window's boxes: 状态, py and 卡内金额 are not edited there.
            for (const char *column : {"状态=正常", "py=X", "卡内金额=100", "未还数量=0"})
                QTest::addRow("%s %s", e, column) << en << QStringList{"--set", QString::fromUtf8(column)} << 2
                                                  << QStringList{} << "secret";
            QTest::addRow("%s bad date", e) << en << QStringList{"--set", "有效期=2030-02-30"} << 2 << QStringList{}
                                            << "secret";
            // An empty --reader value is a usage error, not a lookup that finds nothing.
            QTest::addRow("%s no reader", e) << en << QStringList{"--reader", "", "--set", "联系电话=1"} << 2
                                             << QStringList{} << "secret";
        }
    }
    void editReader()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QStringList, expected);
        QFETCH(QString, password);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // Creates 编辑员 with qxrdxg false, the operator the "without the right" row uses.
        db.exec(QStringLiteral("insert into 管理员 (AdminName, pwd, qxrdxg) values (?, ?, ?)"),
                {QStringLiteral("编辑员"), QStringLiteral("1"), false});
        // The single starting reader carries distinctive py, 状态, 卡内金额 and 类别 values, so each case
        // can tell which columns an edit kept.
        db.exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名, py, 密码, 状态, 卡内金额, 类别) "
                               "values ('R1', '张三', 'zs-import', 'secret', '挂失', 50, '学生')"));
        // The default operator and reader R1 are added only when a case does not supply its own,
        // which lets rows such as "no such reader" and "without the right" override them.
        QStringList full{"edit-reader"};
        if (!args.contains(QStringLiteral("--operator")))
            full << "--operator" << op;
        if (!args.contains(QStringLiteral("--reader")))
            full << "--reader" << "R1";
        const Run r = bookctl(t, full + args);
        QCOMPARE(r.status, status);
        // The stored password is checked in every case: refused runs must leave secret in place.
        QCOMPARE(db.scalar(QStringLiteral("select 密码 from 读者库")).toString(), password);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 读者库")).toInt(), 1);
        // On any refusal the reader must still be R1 with an empty phone, showing that no column
        // was written partway.
        if (status != 0) {
            if (status == 1)
                QCOMPARE(r.json.value("message").toString(), expected.first());
            QCOMPARE(db.scalar(QStringLiteral("select 读者编号 from 读者库")).toString(), QStringLiteral("R1"));
            QCOMPARE(db.scalar(QStringLiteral("select 联系电话 from 读者库")).toString(), QString());
            return;
        }
        QCOMPARE(r.json.value("ok").toBool(), true);
        const QJsonArray rows = r.json.value("rows").toArray();
        QCOMPARE(rows.size(), 1);
        const QJsonObject row = rows.first().toObject();
        QVERIFY(row.contains("CardId"));
        for (const QString &pair : expected) {
            const QString column = pair.section(QLatin1Char('='), 0, 0);
            const QJsonValue v = row.value(column);
            // Numbers are compared through QString::number, so a balance of 50 sent as the JSON
            // number 50 matches the expected text "50".
            QCOMPARE(v.isDouble() ? QString::number(v.toDouble()) : v.toString(), pair.section(QLatin1Char('='), 1));
        }
    }

    void topupAndRefund_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("result"); // balance or message
        for (const char *e : {"sqlite", "postgresql"}) {
            const QString en = QString::fromLatin1(e);
            // From a starting balance of 50, a top-up of 12.5 gives 62.5, and a refund of 20 for
            // r1 (in either letter case) gives 30.
            QTest::addRow("%s top-up", e) << en << QStringList{"--reader", "R1", "--amount", "12.5"} << 0 << "62.5";
            QTest::addRow("%s refund", e) << en << QStringList{"--reader", "r1", "--amount", "20", "--refund"} << 0 << "30";
            // A refund larger than the balance is accepted: 50 − 60.25 leaves −10.25.
            QTest::addRow("%s refund below zero", e)
                << en << QStringList{"--reader", "R1", "--amount", "60.25", "--refund"} << 0 << "-10.25";
            QTest::addRow("%s zero", e) << en << QStringList{"--reader", "R1", "--amount", "0"} << 1 << "不能充0元!";
            // An amount with two decimal points draws the same refusal as an amount of zero.
            QTest::addRow("%s two points", e) << en << QStringList{"--reader", "R1", "--amount", "1.2.3"} << 1
                                              << "不能充0元!";
            QTest::addRow("%s no such reader", e) << en << QStringList{"--reader", "R9", "--amount", "5"} << 1
                                                  << "没有找到对应的记录!";
            // "-5" is rejected as a usage error instead of being read as a refund.
            QTest::addRow("%s letters in the amount", e) << en << QStringList{"--reader", "R1", "--amount", "-5"} << 2
                                                         << "";
        }
    }
    void topupAndRefund()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, result);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // Every case starts from the single reader R1 with a balance of 50.
        db.exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名, 卡内金额) values ('R1', '张三', 50)"));
        const Run r = bookctl(t, QStringList{"topup", "--operator", op, "--remark", "现金"} + args);
        QCOMPARE(r.status, status);
        const Money balance = Money::fromVariant(db.scalar(QStringLiteral("select 卡内金额 from 读者库")));
        const int journal = db.scalar(QStringLiteral("select count(*) from 收入")).toInt();
        if (status == 0) {
            QCOMPARE(r.json.value("卡内金额").toString(), result);
            QCOMPARE(balance.toString(), result);
            QSqlQuery q = db.exec(QStringLiteral("select 项目, 金额, 读者编号, 备注, 管理员 from 收入"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("充值"));
            // The income amount is the new balance minus the old one. For example, the refund case
            // gives 30 − 50 = −20, so refunds are journalled as negative amounts.
            QCOMPARE(Money::fromVariant(q.value(1)), Money::fromText(result) - Money::fromYuan(50));
            QCOMPARE(q.value(2).toString(), QStringLiteral("R1"));
            QCOMPARE(q.value(3).toString(), QStringLiteral("现金"));
            QCOMPARE(q.value(4).toString(), op);
        } else {
            if (status == 1)
                QCOMPARE(r.json.value("message").toString(), result);
            // A refused run leaves the balance at 50 and adds no income row.
            QCOMPARE(balance, Money::fromYuan(50));
            QCOMPARE(journal, 0);
        }
    }

    // Charges and top-ups listed for whole days with their sum.
    void chargeAndIncome_data() { TestDatabase::addEngines(); }
    void chargeAndIncome()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        db.exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名, 卡内金额) values ('R1', '张三', 0)"));
        Run r = bookctl(t, {"charge", "--operator", op, "--item", "补卡", "--amount", "3.5", "--remark", "丢失"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.json.value("金额").toString(), QStringLiteral("3.5"));
        // A charge with no item and no amount defaults to 租金 with an amount of 0, and is still
        // recorded.
        r = bookctl(t, {"charge", "--operator", op});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.json.value("项目").toString(), QStringLiteral("租金"));
        QCOMPARE(r.json.value("金额").toString(), QStringLiteral("0"));
        QCOMPARE(bookctl(t, {"topup", "--operator", op, "--reader", "R1", "--amount", "10"}).status, 0);

        // The three rows are the two charges and the top-up, with the sum 3.5 + 0 + 10 = 13.5; the
        // range ends the day after the fixed today.
        r = bookctl(t, {"income", "--from", "2000-01-01", "--to", "2024-12-09"});
        QCOMPARE(r.status, 0);
        const QJsonArray rows = r.json.value("rows").toArray();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(r.json.value("sum").toString(), QStringLiteral("13.5"));
        const QJsonObject first = rows.at(0).toObject();
        // Each printed row has exactly eight keys.
        QCOMPARE(first.keys().size(), 8);
        QCOMPARE(first.value("项目").toString(), QStringLiteral("补卡"));
        QVERIFY(first.value("时间").toString().startsWith(QStringLiteral("2024-12-08 ")));
        // A charge made without --reader is listed with a null reader number.
        QVERIFY(first.value("读者编号").isNull());
        QVERIFY(first.value("id").isDouble());

        // To today: today's stamped rows are in; to yesterday they are not.
        r = bookctl(t, {"income", "--from", "2000-01-01", "--to", "2024-12-08"});
        // With --to set to today, the whole of today is included, so rows stamped during
        // 2024-12-08 count.
        QCOMPARE(r.json.value("rows").toArray().size(), 3);
        QCOMPARE(r.json.value("sum").toString(), QStringLiteral("13.5"));
        r = bookctl(t, {"income", "--from", "2000-01-01", "--to", "2024-12-07"});
        QCOMPARE(r.json.value("rows").toArray().size(), 0);
        QCOMPARE(r.json.value("sum").toString(), QStringLiteral("0"));
        // The default range is the window's: the first day of the month to today.
        QCOMPARE(bookctl(t, {"income"}).json.value("rows").toArray().size(), 3);
        // With today set to 2025-01-02, the default range starts on 2025-01-01, which leaves out
        // every December row.
        QCOMPARE(bookctl(t, {"income"}, QStringLiteral("2025-01-02")).json.value("rows").toArray().size(), 0);
    }

    void readerSearch_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("numbers"); // or the message
        for (const char *e : {"sqlite", "postgresql"}) {
            const QString en = QString::fromLatin1(e);
            // A fuzzy search for 张 finds both 张三 and 张三丰, while --exact keeps only 张三. The field
            // name 读者卡号 searches the CardId values.
            QTest::addRow("%s fuzzy", e) << en << QStringList{"--field", "读者姓名", "--value", "张"} << 0
                                         << QStringList{"R1", "R2"};
            QTest::addRow("%s exact", e) << en << QStringList{"--field", "读者姓名", "--value", "张三", "--exact"} << 0
                                         << QStringList{"R2"};
            QTest::addRow("%s card", e) << en << QStringList{"--field", "读者卡号", "--value", "K-2"} << 0
                                        << QStringList{"R2"};
            QTest::addRow("%s quotes", e) << en << QStringList{"--field", "读者姓名", "--value", "O'N\"x"} << 0
                                          << QStringList{"R3"};
            // An empty value together with a date range selects all three readers registered on
            // 2024-12-08.
            QTest::addRow("%s dates", e)
                << en << QStringList{"--field", "读者姓名", "--value", "", "--from", "2024-12-01", "--to", "2024-12-09"}
                << 0 << QStringList{"R1", "R2", "R3"};
            QTest::addRow("%s unknown field", e) << en << QStringList{"--field", "名字", "--value", "张"} << 1
                                                 << QStringList{"读者库中没有字段\"名字\"!"};
            // A value of only spaces counts as no condition at all.
            QTest::addRow("%s no condition", e) << en << QStringList{"--field", "读者姓名", "--value", " "} << 1
                                                << QStringList{"请填写好查询条件!"};
        }
    }
    void readerSearch()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QStringList, numbers);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // Three readers are inserted out of number order, one of them with quotes in the name, all
        // registered on 2024-12-08 at 09:30.
        for (const auto &[n, name, card] : QList<std::tuple<const char *, const char *, const char *>>{
                 {"R2", "张三", "K-2"}, {"R1", "张三丰", "K-1"}, {"R3", "O'N\"x", "K-3"}})
            db.exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名, CardId, 登记日期) values (?,?,?,?)"),
                    {QString::fromUtf8(n), QString::fromUtf8(name), QString::fromUtf8(card),
                     QDateTime(QDate(2024, 12, 8), QTime(9, 30))});
        const Run r = bookctl(t, QStringList{"readers"} + args);
        QCOMPARE(r.status, status);
        if (status != 0) {
            QCOMPARE(r.json.value("message").toString(), numbers.first());
            return;
        }
        QStringList found;
        for (const QJsonValue &row : r.json.value("rows").toArray())
            found << row.toObject().value("读者编号").toString();
        // The numbers are sorted before comparing, so the order of the printed rows is not under
        // test.
        found.sort();
        QCOMPARE(found, numbers);
        const QJsonObject row = r.json.value("rows").toArray().first().toObject();
        QVERIFY(row.contains("CardId"));
        QCOMPARE(row.value("登记日期").toString(), QStringLiteral("2024-12-08 09:30:00"));
        // 卡内金额 was never set, and it prints as the money text "0".
        QCOMPARE(row.value("卡内金额").toString(), QStringLiteral("0"));
        QCOMPARE(row.value("密码").toString(), QStringLiteral("***")); // never the password itself
    }
};

QTEST_MAIN(TestReaderCommands)
#include "tst_reader_commands.moc"
