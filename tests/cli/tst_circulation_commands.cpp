// SPDX-License-Identifier: MIT
// bookctl lend, return, renew, reservations, clear-reservations, overdue and notices
// against both engines.
#include "../circulation/CirculationFixtures.h"
#include "BookCtl.h"
#include "ExternalTools.h"
#include "TestDatabase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Fixture;

namespace {
using Run = BookCtlRun;

// Every call runs bookctl with its today pinned to 2024-03-15 unless a test passes another date,
// so due dates, rental days and overdue days in the expected output are fixed numbers. For
// example, today-2 comes out as 2024-03-13.
Run bookctl(const TestDatabase &t, const QStringList &args, const QString &today = QStringLiteral("2024-03-15"))
{
    return runBookCtl(t, args, today);
}

// Flattens a JSON array of strings into a list in array order, so a whole messages array can be
// compared in one step. A value that is not an array yields an empty list.
QStringList strings(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &s : v.toArray())
        out << s.toString();
    return out;
}

// Operator passed with --operator. The tests expect it to pass every rights check, while 实习生
// (added by stock) is refused.
const QString op = QStringLiteral("超级管理员");
} // namespace

// Each slot's _data function adds one row per engine, so every circulation scenario runs once
// against each database engine.
class TestCirculationCommands : public QObject
{
    Q_OBJECT

    void stock(SharedConnection &db)
    {
        // R1 is reached by card C1 and starts with a balance of 10, which the return test draws
        // down. R2 has the status that lend refuses before looking at any item.
        reader(db, QStringLiteral("R1"), QStringLiteral("CardId=C1;卡内金额=10"));
        reader(db, QStringLiteral("R2"), QStringLiteral("状态=停用"));
        item(db, QStringLiteral("B1"), QStringLiteral("名称=红楼梦;数量=2"));
        // B2 and B3 share barcode 6901 and B2 is stocked with 数量 0, so lending by 条形码=6901 reaches
        // B2 and reports 数量不足 rather than falling back to B3.
        item(db, QStringLiteral("B2"), QStringLiteral("条形码=6901;数量=0"));
        item(db, QStringLiteral("B3"), QStringLiteral("条形码=6901"));
        // The 期刊: prefix makes Q1 a periodical, so it can be reached with 期刊:条形码=Q-1.
        item(db, QStringLiteral("期刊:Q1"), QStringLiteral("条形码=Q-1"));
        // An administrator with both qxborrow and qxReturn false, used to check the 没有权限! refusals
        // of lend and return.
        db.exec(QStringLiteral("insert into 管理员 (AdminName, pwd, qxborrow, qxReturn) values (?, ?, ?, ?)"),
                {QStringLiteral("实习生"), QStringLiteral("1"), false, false});
    }

private slots:
    // Each test function sets the fixture clock to day() before it runs, and cleanup clears it
    // with an invalid QDate so the pinned day does not carry into the next function.
    void init() { DayClock::setToday(day()); }
    void cleanup() { DayClock::setToday(QDate()); }

    void lend_data() { TestDatabase::addEngines(); }
    void lend()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        stock(db);
        // Rent is on both in 系统设置 and for readers, so every loan shows 租金 0.2. The reader
        // category's limit of 1 is why lending Q1, the second item, warns with 超过借阅数量 but still
        // lends it.
        db.exec(QStringLiteral("update 系统设置 set 启用租金功能=?, 启用读者租金=?"), {true, true});
        db.exec(QStringLiteral("update 读者类别 set 租金=0.2, 借阅数量限制=1"));

        // By card; a book by number, a periodical by barcode, the same book again (silent),
        // a barcode that two books share (the first, out of stock), a missing one.
        Run r = bookctl(t, {"lend", "--operator", op, "--reader", "C1", "B1", "期刊:条形码=Q-1", "B1", "条形码=6901", "B9"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral(
                            "{\"ok\":true,\"messages\":[\"提示:该读者超过借阅数量!\"," // Q1 is the second of one
                            "\"数量不足.\",\"没有找到该图书的数据,请重新输入.\",\"借阅完毕!\"],"
                            "\"loans\":[{\"id\":1,\"编号\":\"B1\",\"类别\":\"图书\",\"应还日期\":\"2024-04-14\",\"租金\":\"0.2\"},"
                            "{\"id\":2,\"编号\":\"Q1\",\"类别\":\"期刊\",\"应还日期\":\"2024-04-14\",\"租金\":\"0.2\"}]}"));
        // The unreturned count follows the two loans written, even though the category limit is 1.
        QCOMPARE(cell(db, QStringLiteral("读者库"), QStringLiteral("未还数量"), QStringLiteral("读者编号=?"), {QStringLiteral("R1")}),
                 QStringLiteral("2"));

        // Nothing lent: exit 1 with every message.
        r = bookctl(t, {"lend", "--operator", op, "--reader", "R1", "B2", "期刊:B1"});
        // When no item is lent the exit code is 1, ok is false, and the messages hold only the
        // failures, with no completion line: B2 has no stock and no periodical is numbered B1.
        QCOMPARE(r.status, 1);
        QCOMPARE(r.json.value("ok").toBool(true), false);
        QCOMPARE(strings(r.json.value("messages")),
                 (QStringList{"数量不足.", "没有找到该期刊的数据,请重新输入."}));

        // Refusals that stop before any item is looked at report a single message field rather
        // than a messages array.
        r = bookctl(t, {"lend", "--operator", op, "--reader", "R2", "B1"});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.json.value("message").toString(),
                 QStringLiteral("该用户状态是\"停用\",所以不能使用,只有状态为\"正常\"的用户才可用!"));
        r = bookctl(t, {"lend", "--operator", "实习生", "--reader", "R1", "B1"});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.json.value("message").toString(), QStringLiteral("没有权限!"));
        r = bookctl(t, {"lend", "--operator", "无名", "--reader", "R1", "B1"});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.json.value("message").toString(), QStringLiteral("没有这个管理员: 无名"));
        // Status 2 marks usage errors: no item given, or no --operator.
        QCOMPARE(bookctl(t, {"lend", "--operator", op, "--reader", "R1"}).status, 2);
        QCOMPARE(bookctl(t, {"lend", "--reader", "R1", "B1"}).status, 2);
        // None of the refused runs wrote a loan row, so only the two from the first run remain.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 借出记录")).toInt(), 2);
    }

    void returnLoan_data() { TestDatabase::addEngines(); }
    void returnLoan()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        stock(db);
        // Rent is on with a fine of 0.5 a day. The expected output shows fines computed without
        // 启用超期罚金 being set here.
        db.exec(QStringLiteral("update 系统设置 set 启用租金功能=?, 超期每日罚金=0.5"), {true});
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"), QStringLiteral("借阅日期=today-20;应还日期=today-3;租金=0.3"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B3"), QStringLiteral("借阅日期=today-20;应还日期=today+3;租金=0.3"));
        loan(db, QStringLiteral("R1"), QStringLiteral("Q1"), QStringLiteral("类别=期刊;借阅日期=today-4;应还日期=today-1;租金=1"));
        // 未还数量 is set by hand to the three loans, so the final check can expect 0 after the three
        // returns.
        db.exec(QStringLiteral("update 读者库 set 未还数量=3 where 读者编号=?"), {QStringLiteral("R1")});

        // The lowest id the search finds, with the values the window shows: 20 days × 0.3,
        // 3 days × 0.5; 10 − 6 − 1.5.
        Run r = bookctl(t, {"return", "--operator", op, "--card", "C1"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("{\"ok\":true,\"id\":1,\"实际租期\":20,\"实际租金\":\"6\",\"超期天数\":3,"
                                       "\"罚金\":\"1.5\",\"卡内金额\":\"2.5\"}"));
        // --days alone recomputes the rent; lost stays off the shelf.
        r = bookctl(t, {"return", "--operator", op, "--barcode", "TMB3", "--days", "7", "--condition", "丢失",
                        "--compensation", "25", "--remark", "遗失"});
        // Loan 2 is due today+3, so 超期天数 is −3 and the fine is 0. --days 7 gives 7 × 0.3 = 2.1,
        // and the balance falls from 2.5 to 0.4.
        QCOMPARE(r.out, QStringLiteral("{\"ok\":true,\"id\":2,\"实际租期\":7,\"实际租金\":\"2.1\",\"超期天数\":-3,"
                                       "\"罚金\":\"0\",\"卡内金额\":\"0.4\"}"));
        // The compensation and remark given on the command line are stored on the loan row itself.
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("赔偿金额"), QStringLiteral("id=2")), QStringLiteral("25"));
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("归还备注"), QStringLiteral("id=2")), QStringLiteral("遗失"));
        QCOMPARE(cell(db, QStringLiteral("图书"), QStringLiteral("数量"), QStringLiteral("编号='B3'")), QStringLiteral("1"));
        // Fines off: their values are null; --rent overrides.
        db.exec(QStringLiteral("update 系统设置 set 启用超期罚金=?"), {false});
        // --rent replaces the computed 4 × 1 = 4 with 0.75, and the balance may go below zero: 0.4
        // − 0.75 = −0.35. 实际租期 is still 4, from 借阅日期 today-4.
        r = bookctl(t, {"return", "--operator", op, "--item", "Q1", "--rent", "0.75"});
        QCOMPARE(r.out, QStringLiteral("{\"ok\":true,\"id\":3,\"实际租期\":4,\"实际租金\":\"0.75\",\"超期天数\":null,"
                                       "\"罚金\":null,\"卡内金额\":\"-0.35\"}"));
        // The loan's 罚金 is stored empty, not 0, with fines off.
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("罚金"), QStringLiteral("id=3")), QStringLiteral("null"));
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("实际租金"), QStringLiteral("id=3")), QStringLiteral("0.75"));
        // Q1 was returned in normal condition, so its copy is counted back on the shelf, unlike
        // the lost B3.
        QCOMPARE(cell(db, QStringLiteral("期刊"), QStringLiteral("数量"), QStringLiteral("编号='Q1'")), QStringLiteral("2"));
        // Three returns, including the lost one, take the count from 3 to 0.
        QCOMPARE(cell(db, QStringLiteral("读者库"), QStringLiteral("未还数量"), QStringLiteral("读者编号='R1'")), QStringLiteral("0"));

        // Joins exit status and message into one string, so each refusal is checked with a single
        // comparison.
        auto refusal = [&](const QStringList &args) {
            const Run x = bookctl(t, QStringList{"return", "--operator", op} + args);
            return QString::number(x.status) + QLatin1Char(' ') + x.json.value("message").toString();
        };
        QCOMPARE(refusal({}), QStringLiteral("1 请输入搜索条件!"));
        // R1 has no unreturned loans left after the three returns above.
        QCOMPARE(refusal({"--reader", "R1"}), QStringLiteral("1 没有找到未还的借阅记录"));
        QCOMPARE(refusal({"--card", "C9"}), QStringLiteral("1 找不到该卡号的资料!"));
        // A fresh loan of B1 makes --item B1 find a record, so the bad --days value is what gets
        // reported rather than a missing loan.
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"));
        QCOMPARE(refusal({"--item", "B1", "--days", "x"}), QStringLiteral("1 \"x\"不是有效的整数值"));
        // An unknown --condition value is a usage error with status 2, not a refusal with status
        // 1.
        QCOMPARE(bookctl(t, {"return", "--operator", op, "--item", "B1", "--condition", "好"}).status, 2);
        QCOMPARE(bookctl(t, {"return", "--operator", "实习生", "--item", "B1"}).json.value("message").toString(),
                 QStringLiteral("没有权限!"));
    }

    void renewAndLists_data() { TestDatabase::addEngines(); }
    void renewAndLists()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // B1 is two days overdue with 价格 12.5 and B2 is due in two days. stock() is not called
        // here, and the overdue row's cardId comes back null.
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"), QStringLiteral("应还日期=today-2;价格=12.5"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B2"), QStringLiteral("应还日期=today+2"));
        // Gives B1 a reservation held by R7 until 09:00 tomorrow.
        item(db, QStringLiteral("B1"), QStringLiteral("预定状况=R7;预定到期时间=today+1 09:00:00"));

        // On 2024-03-15 only B1 (due 2024-03-13) is listed. B2, due 2024-03-17, joins the list
        // when today is 2024-03-17, so a loan due today counts.
        Run r = bookctl(t, {"overdue"});
        QCOMPARE(r.status, 0);
        const QJsonArray rows = r.json.value("rows").toArray();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].toObject().value("编号").toString(), QStringLiteral("B1"));
        QCOMPARE(rows[0].toObject().value("价格").toString(), QStringLiteral("12.5"));
        QCOMPARE(rows[0].toObject().value("应还日期").toString(), QStringLiteral("2024-03-13"));
        QCOMPARE(rows[0].toObject().value("cardId"), QJsonValue(QJsonValue::Null));
        QCOMPARE(bookctl(t, {"overdue"}, QStringLiteral("2024-03-17")).json.value("rows").toArray().size(), 2);

        // Moving B1's due date to 2024-04-01 takes it off the overdue list.
        r = bookctl(t, {"renew", "--reader", "R1", "--item", "B1", "--due", "2024-04-01"});
        QCOMPARE(r.out, QStringLiteral("{\"ok\":true,\"id\":1,\"应还日期\":\"2024-04-01\",\"message\":\"续借完毕!\"}"));
        QVERIFY(bookctl(t, {"overdue"}).json.value("rows").toArray().isEmpty());
        // A renewal matches on both reader and item, so R2 with B1 finds no loan.
        r = bookctl(t, {"renew", "--reader", "R2", "--item", "B1", "--due", "2024-04-01"});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.json.value("message").toString(), QStringLiteral("没有找到该借阅记录,请检查您输入的信息是否正确!"));
        // A --due that is not in ISO yyyy-MM-dd form is a usage error.
        QCOMPARE(bookctl(t, {"renew", "--reader", "R1", "--item", "B1", "--due", "1.4.2024"}).status, 2);

        r = bookctl(t, {"reservations"});
        QCOMPARE(r.json.value("rows").toArray().size(), 1);
        QCOMPARE(r.json.value("rows").toArray()[0].toObject().value("预定到期时间").toString(), QStringLiteral("2024-03-16 09:00:00"));
        // The reservation is cleared and counted even though its expiry is still tomorrow.
        QCOMPARE(bookctl(t, {"clear-reservations"}).out, QStringLiteral("{\"ok\":true,\"cleared\":1}"));
        QVERIFY(bookctl(t, {"reservations"}).json.value("rows").toArray().isEmpty());
    }

    // overdue as a call list: days overdue, the fine so far under 系统设置 as the command
    // reads it (null with fines off), the reader's telephone, department and class.
    // notices writes one notice a reader with a loan overdue by a day or more.
    void overdueCallsAndNotices_data() { TestDatabase::addEngines(); }
    void overdueCallsAndNotices()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // The fine per day is written as the SQL value of Money parsed from 0.25, so the expected
        // fines are exact multiples of 0.25.
        db.exec(QStringLiteral("update 系统设置 set 图书馆名=?, 启用超期罚金=?, 超期每日罚金=?"),
                {QStringLiteral("城东中学图书馆"), true, Money::fromText(QStringLiteral("0.25")).toSql()});
        reader(db, QStringLiteral("R1"), QStringLiteral("联系电话=13800000001;单位部门=初二年级;班级=三班"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"), QStringLiteral("应还日期=today-2"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B2"), QStringLiteral("应还日期=today"));
        // R2 has no reader() call, so its telephone, department and class come back null.
        loan(db, QStringLiteral("R2"), QStringLiteral("B3"), QStringLiteral("应还日期=today-5")); // no reader row
        // B4 is already returned, so it never appears in the lists or notices.
        loan(db, QStringLiteral("R1"), QStringLiteral("B4"), QStringLiteral("应还日期=today-1;已还=是"));

        // Reduces each overdue row to 编号 and five fields joined by |, with null printed as "null".
        // JSON numbers go through toInt, so the fractional fines such as 0.5 must arrive as text
        // to survive.
        const auto calls = [&t](const QString &today) {
            const Run r = bookctl(t, {"overdue"}, today);
            QStringList out;
            for (const QJsonValue &v : r.json.value("rows").toArray()) {
                const QJsonObject o = v.toObject();
                QStringList cells{o.value("编号").toString()};
                for (const char *key : {"超期天数", "预计罚金", "联系电话", "单位部门", "班级"}) {
                    const QJsonValue x = o.value(QString::fromUtf8(key));
                    cells << (x.isNull() ? QStringLiteral("null") : x.isDouble() ? QString::number(x.toInt()) : x.toString());
                }
                out << cells.join(QLatin1Char('|'));
            }
            return QString::number(r.status) + QLatin1Char(' ') + out.join(QLatin1Char(' '));
        };
        // B1: 2 days × 0.25 = 0.5. B2 is due today: 0 days and a fine of 0. B3: 5 × 0.25 = 1.25,
        // with no reader data.
        QCOMPARE(calls(QStringLiteral("2024-03-15")),
                 QStringLiteral("0 B1|2|0.5|13800000001|初二年级|三班 B2|0|0|13800000001|初二年级|三班 B3|5|1.25|null|null|null"));
        const Run plain = bookctl(t, {"overdue"});
        const QJsonObject first = plain.json.value("rows").toArray().at(0).toObject();
        QCOMPARE(first.keys().size(), 25 + 5); // every column of the loan record, and the five
        db.exec(QStringLiteral("update 系统设置 set 启用超期罚金=?"), {false});
        // With fines off, the overdue days stay and only the fine becomes null.
        QCOMPARE(calls(QStringLiteral("2024-03-15")),
                 QStringLiteral("0 B1|2|null|13800000001|初二年级|三班 B2|0|null|13800000001|初二年级|三班 B3|5|null|null|null|null"));

        // Notices: R1 with B1 and R2 with B3; B2 is due today and on no notice.
        db.exec(QStringLiteral("update 系统设置 set 启用超期罚金=?"), {true});
        const QString pdf = t.folder() + QStringLiteral("/催还单.pdf");
        Run r = bookctl(t, {"notices", "--out", pdf});
        QCOMPARE(r.status, 0);
        // One page per reader: R1 gets B1 and R2 gets B3. B2 is due today, not a day over, so it
        // is on no notice.
        QCOMPARE(r.out, QStringLiteral("{\"ok\":true,\"readers\":2,\"items\":2,\"pages\":2}"));
        // The checks on the file's content below need pdftotext; the summary above does not.
        REQUIRE_TOOL(ExternalTools::available(QStringLiteral("pdftotext")), "pdftotext (poppler-utils) is not installed");
        QCOMPARE(ExternalTools::pdfPageCount(pdf), 2);
        // Spaces are removed from the extracted text before matching, so any spacing the
        // extraction adds between characters does not affect the match.
        const QString page1 = ExternalTools::pdfPageText(pdf, 1).remove(QLatin1Char(' '));
        // Page 1 is R1's, and its total is B1's fine alone, 0.5, because B2 is left out.
        QVERIFY2(page1.contains(QStringLiteral("读者编号R1")) && page1.contains(QStringLiteral("超期罚金合计:0.5元")),
                 qPrintable(page1));
        QVERIFY(ExternalTools::pdfPageText(pdf, 2).contains(QStringLiteral("B3")));

        // Nothing overdue by a day: no notice, and the file is left as it was.
        {
            // Fills the output path with a marker, so the next run can show that a run with
            // nothing to print does not touch an existing file.
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept");
        }
        // On 2024-03-10, B1 is not yet due and B3 is due that very day, so no loan is a day
        // overdue.
        r = bookctl(t, {"notices", "--out", pdf}, QStringLiteral("2024-03-10"));
        QCOMPARE(r.out, QStringLiteral("{\"ok\":true,\"readers\":0,\"items\":0,\"pages\":0}"));
        QCOMPARE(r.status, 0);
        QFile kept(pdf);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));
        const QString none = t.folder() + QStringLiteral("/none.pdf");
        // With nothing to print, no file is created at a new path either.
        QCOMPARE(bookctl(t, {"notices", "--out", none}, QStringLiteral("2024-03-10")).status, 0);
        QVERIFY(!QFile::exists(none));

        // --out is required, and an extra positional argument is refused.
        QCOMPARE(bookctl(t, {"notices"}).status, 2);
        QCOMPARE(bookctl(t, {"notices", "--out", pdf, "extra"}).status, 2);
    }
};

QTEST_GUILESS_MAIN(TestCirculationCommands)
#include "tst_circulation_commands.moc"
