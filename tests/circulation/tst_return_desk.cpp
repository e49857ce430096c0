// SPDX-License-Identifier: MIT
// The return counter's core on both engines: the search, the rent and fine arithmetic
// in exact money, and one return as all or nothing; and a lend and return giving the
// same rows on both engines.
#include "CirculationFixtures.h"
#include "TestDatabase.h"
#include "circulation/LendingDesk.h"
#include "circulation/ReturnDesk.h"

#include <QTest>

using namespace Fixture;

namespace {
// Collects the 编号 of each row in result order, so a search result can be compared as a list of
// item numbers; duplicates stay, so two open loans of one item show that number twice, and no rows
// give an empty list.
QStringList ids(const QList<LoanRow> &rows)
{
    QStringList out;
    for (const LoanRow &r : rows)
        out << r.编号;
    return out;
}
} // namespace

class TestReturnDesk : public QObject
{
    Q_OBJECT

private slots:
    // Pins DayClock to the fixture day before every test function, so the fixtures' relative dates
    // and DayClock::today() agree; cleanup sets it back with a null date so a pinned day does not
    // carry into the next test.
    void init() { DayClock::setToday(day()); }
    void cleanup() { DayClock::setToday(QDate()); }

    // Each row gives the lending and due days relative to the pinned day, the loan's daily rent
    // and the fine per day. It expects the days charged, the rent charged, the days overdue
    // (negative while not yet due) and the fine, all as Money text with no trailing zeros.
    void figures_data()
    {
        QTest::addColumn<QString>("lent"); // relative dates
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("rent"); // daily rent of the loan
        QTest::addColumn<QString>("finePerDay");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("rentCharged");
        QTest::addColumn<int>("overdue");
        QTest::addColumn<QString>("fine");
        // Nothing has elapsed, yet one day is charged: 1 × 0.5 gives 0.5, and being due in 30 days
        // shows as −30 overdue.
        QTest::newRow("returned on the lending day") << "today" << "today+30" << "0.5" << "0.1" << 1 << "0.5" << -30 << "0";
        QTest::newRow("returned after ten days") << "today-10" << "today+20" << "0.5" << "0.1" << 10 << "5" << -20 << "0";
        // One day past due at 0.1 gives a fine of 0.1, while a rent of 0 charges nothing for the
        // 31 days.
        QTest::newRow("due yesterday") << "today-31" << "today-1" << "0" << "0.1" << 31 << "0" << 1 << "0.1";
        // Due today counts as 0 days overdue, so there is no fine yet.
        QTest::newRow("due today") << "today-30" << "today" << "0" << "0.1" << 30 << "0" << 0 << "0";
        // 3 days overdue × 0.5 = 1.5.
        QTest::newRow("three days at 0.5") << "today-33" << "today-3" << "0" << "0.5" << 33 << "0" << 3 << "1.5";
        // Checks exactness at four decimals: 7 × 0.3333 = 2.3331 and 3 × 0.0001 = 0.0003, with no
        // rounding drift.
        QTest::newRow("four decimals exact") << "today-7" << "today-3" << "0.3333" << "0.0001" << 7 << "2.3331" << 3 << "0.0003";
        // 365 × 1.2345 = 450.5925 and 335 × 0.35 = 117.25.
        QTest::newRow("a year at 1.2345") << "today-365" << "today-335" << "1.2345" << "0.35" << 365 << "450.5925" << 335 << "117.25";
        // A lending day two days ahead still charges 2 days, the span between the two days, not a
        // negative count.
        QTest::newRow("lending day after today") << "today+2" << "today+32" << "1" << "0.1" << 2 << "2" << -32 << "0";
        // With no lending day the rent falls back to one day, 1 × 2 = 2.
        QTest::newRow("no lending day") << "null" << "today+1" << "2" << "0.1" << 1 << "2" << -1 << "0";
        // With no due day nothing is overdue and no fine is charged.
        QTest::newRow("no due day") << "today-4" << "null" << "0" << "0.1" << 4 << "0" << 0 << "0";
        // Fixed days spanning a month end: the expected 17 days at 0.1 give 1.7, and 14 overdue
        // days at 1 a day give 14.
        QTest::newRow("over a month end") << "2024-02-27" << "2024-03-01" << "0.1" << "1" << 17 << "1.7" << 14 << "14";
    }
    // dateOf turns the relative texts into dates; compute is handed today explicitly, and QTEST
    // compares each result with the data column of that name.
    void figures()
    {
        QFETCH(QString, lent);
        QFETCH(QString, due);
        QFETCH(QString, rent);
        QFETCH(QString, finePerDay);
        const ReturnFigures f = ReturnFigures::compute(dateOf(lent), dateOf(due), Money::fromText(rent),
                                                       Money::fromText(finePerDay), DayClock::today());
        QTEST(f.实际租期, "days");
        QTEST(f.实际租金.toString(), "rentCharged");
        QTEST(f.超期天数, "overdue");
        QTEST(f.罚金.toString(), "fine");
    }

    // The notice is empty unless fines are switched on and the loan is past due; the fine rate is
    // fixed at 0.5 in the test body.
    void fineNotice_data()
    {
        QTest::addColumn<bool>("finesOn");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("notice");
        // 3 days overdue × 0.5 gives the 1.5 in the notice.
        QTest::newRow("overdue") << true << "today-3" << "超期罚金是:1.5 元.";
        QTest::newRow("due today") << true << "today" << "";
        QTest::newRow("fines off") << false << "today-3" << "";
    }
    // The desk is built on a connection that is never opened, so figures and fineNotice are
    // expected to work from the LoanRow and the session switches alone.
    void fineNotice()
    {
        QFETCH(bool, finesOn);
        QFETCH(QString, due);
        LoginSession s = session();
        // The switches are set on the session copy before the desk is built from it.
        s.switches.启用超期罚金 = finesOn;
        s.switches.超期每日罚金 = Money::fromText(QStringLiteral("0.5"));
        SharedConnection unused(QStringLiteral("unused"));
        ReturnDesk desk(unused, s);
        LoanRow loan;
        loan.借阅日期 = day().addDays(-40);
        loan.应还日期 = dateOf(due);
        QTEST(desk.fineNotice(desk.figures(loan)), "notice");
    }

    // Feeds the engine column that the test body fetches.
    void search_data() { TestDatabase::addEngines(); }
    // Five loans: R1 has B2, B1 and a returned B3; R2 has B1 and B5, whose barcode is the text n.
    // Only open loans come back, in the order they were added, and criteria given together must
    // all match.
    void search()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"), QStringLiteral("CardId=C1"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B2"));
        loan(db, QStringLiteral("R2"), QStringLiteral("B1"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B3"), QStringLiteral("已还=是"));
        loan(db, QStringLiteral("R2"), QStringLiteral("B5"), QStringLiteral("条形码=n"));
        const LoginSession s = session();
        ReturnDesk desk(db, s);
        // All three criteria empty: ok is false and the message is the prompt for a search
        // criterion.
        const ReturnDesk::Found none = desk.search({}, {}, {});
        QVERIFY(!none.ok);
        QCOMPARE(none.message, QStringLiteral("请输入搜索条件!"));
        // R1's returned B3 is left out, and B2 comes before B1 because it was added first.
        QCOMPARE(ids(desk.search({}, {}, QStringLiteral("R1")).rows), (QStringList{"B2", "B1"}));
        QCOMPARE(ids(desk.search(QStringLiteral("B1"), {}, {}).rows), (QStringList{"B1", "B1"}));
        // The first B1 row belongs to R2, whose loan was added before R1's.
        QCOMPARE(desk.search(QStringLiteral("B1"), {}, {}).rows.first().读者编号, QStringLiteral("R2"));
        // The fixture's barcodes are TM followed by the item number, so TMB2 in the barcode box
        // finds B2.
        QCOMPARE(ids(desk.search({}, QStringLiteral("TMB2"), {}).rows), (QStringList{"B2"}));
        // Number and reader together narrow the two B1 loans to R1's.
        QCOMPARE(ids(desk.search(QStringLiteral("B1"), {}, QStringLiteral("R1")).rows), (QStringList{"B1"}));
        QCOMPARE(ids(desk.search(QStringLiteral("B3"), {}, {}).rows), QStringList());
        // The number must match exactly: a trailing space is not trimmed and finds nothing.
        QCOMPARE(ids(desk.search(QStringLiteral("B1 "), {}, {}).rows), QStringList());
        // A direct match on 编号 does not set otherKey.
        QVERIFY(!desk.search(QStringLiteral("B1"), {}, {}).otherKey);

        // A barcode in the number box finds its loan by 条形码, and the reverse; the other
        // criteria still apply.
        const ReturnDesk::Found byBarcode = desk.search(QStringLiteral("TMB2"), {}, {});
        QCOMPARE(ids(byBarcode.rows), QStringList{"B2"});
        // otherKey tells the caller that the text matched in the other column, here 条形码 instead of
        // 编号.
        QVERIFY(byBarcode.otherKey);
        QCOMPARE(ids(desk.search({}, QStringLiteral("B2"), {}).rows), QStringList{"B2"});
        // The fallback lookup keeps the reader criterion, so only R1's loan of B1 is found.
        QCOMPARE(desk.search(QStringLiteral("TMB1"), {}, QStringLiteral("R1")).rows.size(), 1);
        QCOMPARE(desk.search(QStringLiteral("TMB1"), {}, QStringLiteral("R1")).rows.first().读者编号, QStringLiteral("R1"));
        // B2 is lent to R1, so with R2 as reader the barcode fallback finds nothing.
        QCOMPARE(ids(desk.search(QStringLiteral("TMB2"), {}, QStringLiteral("R2")).rows), QStringList());
        QCOMPARE(ids(desk.search(QStringLiteral("TMB3"), {}, {}).rows), QStringList()); // returned
        // "n" means no barcode: it is never looked up as one; both boxes given: no guess.
        QCOMPARE(ids(desk.search(QStringLiteral("n"), {}, {}).rows), QStringList());
        // When both boxes hold text no fallback is tried, so TMB2 as a number finds nothing.
        QCOMPARE(ids(desk.search(QStringLiteral("TMB2"), QStringLiteral("TMB2"), {}).rows), QStringList());
        // otherKeyQuery builds no SQL for a number box holding only a space.
        QVERIFY(ReturnDesk::otherKeyQuery(QStringLiteral(" "), {}, {}).sql.isEmpty());
        // A search that matches nothing is not a refusal: ok stays true and no message is set.
        const ReturnDesk::Found empty = desk.search(QStringLiteral("nothing"), {}, {});
        QVERIFY(empty.ok);
        QVERIFY(empty.message.isEmpty());

        // readerOfCard writes the reader number through the pointer and returns whether the card
        // was found.
        QString number;
        QVERIFY(desk.readerOfCard(QStringLiteral("C1"), &number));
        QCOMPARE(number, QStringLiteral("R1"));
        QVERIFY(!desk.readerOfCard(QStringLiteral("C9"), &number));
    }

    // Each row returns R1's loan of B1 once; switches are two digits, rent then fines, and a
    // switched-off charge is expected as null in its column, not as the 0 the fixture put there.
    void returnOne_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("switches");  // rent, fines: "11", "10", "01", "00"
        QTest::addColumn<QString>("loanRow");   // pairs of the loan of B1 to R1
        QTest::addColumn<QString>("readerRow"); // pairs of R1
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("days");      // typed over the proposal ("" keeps it)
        QTest::addColumn<QString>("rent");
        // expected: the loan's 实际租期, 实际租金, 罚金; B1's 数量; R1's 未还数量 and 卡内金额.
        // The fixture's loans carry the schema's 0 in 实际租金 and 罚金, as loans opened by
        // an older version do: a switched-off charge empties its column all the same.
        QTest::addColumn<QString>("expected");
        // With this loan lent 10 days ago, due 3 days ago at 0.5 a day and the session's fine of
        // 0.1 a day, the first row expects 10 days, rent 10 × 0.5 = 5, fine 3 × 0.1 = 0.3, B1 back
        // to 1, no open loans and 20 − 5 − 0.3 = 14.7 on the card.
        const QString overdue = QStringLiteral("借阅日期=today-10;应还日期=today-3;租金=0.5");
        // Other rows: due before lent gives 3 days at 1 = 3 and 10 overdue at 0.1 = 1, leaving 0 −
        // 3 − 1 = −4, so the card may go below zero; typed 5 days and 2.5 rent replace the
        // proposal but not the 0.3 fine, 20 − 2.5 − 0.3 = 17.2; rent abc is stored as 0; lost
        // keeps B1's 数量 at 0 while damaged puts it back; an open count of 0 or null ends at 0.
        for (const QString &e : engines()) {
            // Prefixes each row name with the engine so the two engines' rows stay apart; the
            // address of newRow's reference lets each row be filled with *row(...) <<.
            auto row = [&e](const char *name) { return &QTest::newRow(qPrintable(e + QLatin1Char('/') + QLatin1String(name))); };
            *row("rent and fine") << e << "11" << overdue << "卡内金额=20;未还数量=1" << "完好" << "" << "" << "10|5|0.3|1|0|14.7";
            *row("rent only") << e << "10" << overdue << "卡内金额=20;未还数量=1" << "完好" << "" << "" << "10|5|null|1|0|15";
            *row("fine only") << e << "01" << overdue << "卡内金额=20;未还数量=1" << "完好" << "" << "" << "10|null|0.3|1|0|19.7";
            *row("both off") << e << "00" << overdue << "卡内金额=20;未还数量=1" << "完好" << "" << "" << "10|null|null|1|0|20";
            *row("balance goes negative") << e << "11" << "借阅日期=today-3;应还日期=today-10;租金=1"
                                          << "卡内金额=0;未还数量=1" << "完好" << "" << "" << "3|3|1|1|0|-4";
            *row("returned on the lending day") << e << "11" << "租金=0.25" << "卡内金额=1;未还数量=2" << "完好" << "" << ""
                                                << "1|0.25|0|1|1|0.75";
            *row("days and rent typed over") << e << "11" << overdue << "卡内金额=20;未还数量=1" << "完好" << "5" << "2.5"
                                             << "5|2.5|0.3|1|0|17.2";
            *row("zero days typed") << e << "11" << overdue << "卡内金额=20;未还数量=1" << "完好" << "0" << "0"
                                    << "0|0|0.3|1|0|19.7";
            *row("rent not a number") << e << "11" << overdue << "卡内金额=20;未还数量=1" << "完好" << "" << "abc"
                                      << "10|0|0.3|1|0|19.7";
            *row("lost stays off the shelf") << e << "00" << "" << "未还数量=1" << "丢失" << "" << "" << "1|null|null|0|0|0";
            *row("damaged goes back") << e << "00" << "" << "未还数量=1" << "破损" << "" << "" << "1|null|null|1|0|0";
            *row("open count never below 0") << e << "00" << "" << "未还数量=0" << "完好" << "" << "" << "1|null|null|1|0|0";
            *row("open count empty") << e << "00" << "" << "未还数量=null" << "完好" << "" << "" << "1|null|null|1|0|0";
        }
    }
    // Follows the counter's order: search, take the proposal, change what the row types over, then
    // returnLoan. The compensation of 12.5 is stored, yet the expected balances show it is not
    // taken from the card.
    void returnOne()
    {
        QFETCH(QString, engine);
        QFETCH(QString, switches);
        QFETCH(QString, loanRow);
        QFETCH(QString, readerRow);
        QFETCH(QString, condition);
        QFETCH(QString, days);
        QFETCH(QString, rent);
        QFETCH(QString, expected);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"), readerRow);
        item(db, QStringLiteral("B1"), QStringLiteral("数量=0"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"), loanRow);
        LoginSession s = session();
        s.OperatorName = QStringLiteral("管理员乙");
        // switches[0] is the rent switch and switches[1] the fine switch.
        s.switches.启用租金功能 = switches[0] == QLatin1Char('1');
        s.switches.启用超期罚金 = switches[1] == QLatin1Char('1');
        ReturnDesk desk(db, s);
        // value(0) gives a default LoanRow if the search found nothing, so a missing loan fails in
        // the checks below rather than crashing.
        const LoanRow found = desk.search(QStringLiteral("B1"), {}, {}).rows.value(0);
        ReturnDesk::Input in = desk.proposal(found);
        in.condition = condition;
        // A remark holding both kinds of quote checks that it is stored exactly as typed.
        in.remark = QStringLiteral("封面's \"破\"");
        in.compensation = QStringLiteral("12.5");
        // Empty columns keep the proposal's days and rent; they are overwritten only when the row
        // types something.
        if (!days.isEmpty())
            in.days = days;
        if (!rent.isEmpty())
            in.rent = rent;
        const ReturnDesk::Outcome out = desk.returnLoan(found, in);
        QVERIFY2(out.ok, qPrintable(out.message));
        QCOMPARE(out.message, QStringLiteral("归还完毕!"));

        // The loan is read back by its id, the one key that names exactly this loan.
        const QString where = QStringLiteral("id=?");
        const QVariantList id{found.id};
        auto l = [&](const char *c) { return cell(db, QStringLiteral("借出记录"), QString::fromUtf8(c), where, id); };
        const QStringList got{l("实际租期"), l("实际租金"), l("罚金"),
                              cell(db, QStringLiteral("图书"), QStringLiteral("数量"), QStringLiteral("编号=?"), {QStringLiteral("B1")}),
                              cell(db, QStringLiteral("读者库"), QStringLiteral("未还数量"), QStringLiteral("读者编号=?"), {QStringLiteral("R1")}),
                              cell(db, QStringLiteral("读者库"), QStringLiteral("卡内金额"), QStringLiteral("读者编号=?"), {QStringLiteral("R1")})};
        QCOMPARE(got.join(QLatin1Char('|')), expected);
        // The balance in the outcome must equal what was stored in 卡内金额.
        QCOMPARE(out.balance.toString(), got.last());
        QCOMPARE(l("已还"), QStringLiteral("是"));
        // The return date is the pinned day, and the handler is the operator set on the session
        // above.
        QCOMPARE(l("归还日期"), QStringLiteral("2024-03-15"));
        QCOMPARE(l("归还经手人"), QStringLiteral("管理员乙"));
        QCOMPARE(l("物品状况"), condition);
        QCOMPARE(l("赔偿金额"), QStringLiteral("12.5"));
        QCOMPARE(l("归还备注"), QStringLiteral("封面's \"破\""));
        // Once returned, the loan no longer comes up in a search.
        QVERIFY(desk.search(QStringLiteral("B1"), {}, {}).rows.isEmpty());
    }

    void periodicalGoesBackToItsTable_data() { TestDatabase::addEngines(); }
    // A loan of category 期刊 must raise 数量 in 期刊, not in 图书, although both tables hold an X1; the
    // 期刊: prefix makes the fixture create the second X1 in 期刊, as the reads at the end show.
    void periodicalGoesBackToItsTable()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"), QStringLiteral("未还数量=1"));
        item(db, QStringLiteral("X1"), QStringLiteral("数量=0;存放位置=书库"));
        item(db, QStringLiteral("期刊:X1"), QStringLiteral("数量=0;存放位置=期刊室"));
        loan(db, QStringLiteral("R1"), QStringLiteral("X1"), QStringLiteral("类别=期刊"));
        const LoginSession s = session();
        ReturnDesk desk(db, s);
        const LoanRow found = desk.search(QStringLiteral("X1"), {}, {}).rows.value(0);
        // shelfOf gives 存放位置 from the periodical's row, 期刊室, not the book's 书库.
        QCOMPARE(desk.shelfOf(found), QStringLiteral("期刊室"));
        QVERIFY(desk.returnLoan(found, desk.proposal(found)).ok);
        QCOMPARE(cell(db, QStringLiteral("期刊"), QStringLiteral("数量"), QStringLiteral("编号=?"), {QStringLiteral("X1")}), QStringLiteral("1"));
        QCOMPARE(cell(db, QStringLiteral("图书"), QStringLiteral("数量"), QStringLiteral("编号=?"), {QStringLiteral("X1")}), QStringLiteral("0"));
    }

    // Refused returns change nothing at all.
    void refusedReturnChangesNothing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        for (const QString &e : engines()) {
            // A fraction is refused as not an integer, quoting the typed text.
            QTest::newRow(qPrintable(e + QStringLiteral("/days not whole"))) << e << "days" << "3.5" << "\"3.5\"不是有效的整数值";
            // An empty days text is refused with the same message, quoting the empty text.
            QTest::newRow(qPrintable(e + QStringLiteral("/days empty"))) << e << "days" << "" << "\"\"不是有效的整数值";
            // A whole but negative number gets its own message.
            QTest::newRow(qPrintable(e + QStringLiteral("/days negative"))) << e << "days" << "-3" << "实际租期必须是0或正整数!";
            QTest::newRow(qPrintable(e + QStringLiteral("/compensation not money"))) << e << "compensation" << "十元"
                                                                                    << "\"十元\"不是有效的赔偿金额";
            // again: the loan is returned once first, so the second returnLoan with the same stale
            // row finds no open loan.
            QTest::newRow(qPrintable(e + QStringLiteral("/returned elsewhere meanwhile"))) << e << "again" << ""
                                                                                          << "没有找到未还的借阅记录";
        }
    }
    // The rent switch is on, so an accepted return would change the card; the three tables are
    // dumped before and after the refused call, must match, and no transaction may be left open.
    void refusedReturnChangesNothing()
    {
        QFETCH(QString, engine);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"), QStringLiteral("未还数量=2;卡内金额=10"));
        item(db, QStringLiteral("B1"), QStringLiteral("数量=0"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"), QStringLiteral("借阅日期=today-40;应还日期=today-10;租金=1"));
        LoginSession s = session();
        s.switches.启用租金功能 = true;
        ReturnDesk desk(db, s);
        const LoanRow found = desk.search(QStringLiteral("B1"), {}, {}).rows.value(0);
        ReturnDesk::Input in = desk.proposal(found);
        // days and compensation each replace one typed text; the again row instead returns the
        // loan once, as another workstation would.
        if (field == QLatin1String("days"))
            in.days = typed;
        else if (field == QLatin1String("compensation"))
            in.compensation = typed;
        else
            QVERIFY(desk.returnLoan(found, in).ok); // another workstation returned it
        // The dumps are taken after any first return, so they hold the state the refused call must
        // leave alone.
        const QStringList before{dump(db, QStringLiteral("借出记录"), QStringLiteral("id")).join('\n'),
                                 dump(db, QStringLiteral("图书"), QStringLiteral("编号")).join('\n'),
                                 dump(db, QStringLiteral("读者库"), QStringLiteral("读者编号")).join('\n')};
        const ReturnDesk::Outcome out = desk.returnLoan(found, in);
        QVERIFY(!out.ok);
        QCOMPARE(out.message, message);
        const QStringList after{dump(db, QStringLiteral("借出记录"), QStringLiteral("id")).join('\n'),
                                dump(db, QStringLiteral("图书"), QStringLiteral("编号")).join('\n'),
                                dump(db, QStringLiteral("读者库"), QStringLiteral("读者编号")).join('\n')};
        QCOMPARE(after, before);
        QVERIFY(!db.inTransaction());
    }

    // A loan whose item or reader is gone still closes; a database error undoes it all.
    void returnWithoutItemOrReader_data() { TestDatabase::addEngines(); }
    // R9's loan of B9 has no reader or item row; the return still closes it and reports
    // readerFound false. Then renaming 读者库 makes the second return fail, and nothing of it is
    // kept.
    void returnWithoutItemOrReader()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        loan(db, QStringLiteral("R9"), QStringLiteral("B9"));
        const LoginSession s = session();
        ReturnDesk desk(db, s);
        // The search by reader number finds R9's loan although no reader row exists.
        const LoanRow found = desk.search({}, {}, QStringLiteral("R9")).rows.value(0);
        const ReturnDesk::Outcome out = desk.returnLoan(found, desk.proposal(found));
        QVERIFY(out.ok);
        QVERIFY(!out.readerFound);
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("已还"), QStringLiteral("id=?"), {found.id}), QStringLiteral("是"));

        reader(db, QStringLiteral("R1"), QStringLiteral("未还数量=1"));
        item(db, QStringLiteral("B1"), QStringLiteral("数量=0"));
        loan(db, QStringLiteral("R1"), QStringLiteral("B1"));
        const LoanRow second = desk.search({}, {}, QStringLiteral("R1")).rows.value(0);
        // After the rename, any statement on 读者库 made during the return fails.
        db.exec(QStringLiteral("alter table 读者库 rename to 读者库_gone"));
        const ReturnDesk::Outcome failed = desk.returnLoan(second, desk.proposal(second));
        QVERIFY(!failed.ok);
        QVERIFY(!failed.message.isEmpty());
        // The loan is still open and B1 still at 0, so the failed return left both rows as they
        // were.
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("已还"), QStringLiteral("id=?"), {second.id}), QStringLiteral("否"));
        QCOMPARE(cell(db, QStringLiteral("图书"), QStringLiteral("数量"), QStringLiteral("编号=?"), {QStringLiteral("B1")}), QStringLiteral("0"));
    }

    // Through the counter: a loan lent here has 押金, 罚金, 实际租期, 实际租金 and 赔偿金额
    // empty while it is open; the return fills 实际租期 and 赔偿金额 (0 when none is typed),
    // 实际租金 and 罚金 only when their switch is on; 押金 stays empty.
    void returnColumnsOfALentLoan_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("switches");     // at the return: rent, fines
        QTest::addColumn<QString>("compensation"); // typed at the return ("" keeps the proposal)
        QTest::addColumn<QString>("returned");     // 实际租期|实际租金|罚金|赔偿金额|押金
        for (const QString &e : engines()) {
            auto row = [&e](const char *name) { return &QTest::newRow(qPrintable(e + QLatin1Char('/') + QLatin1String(name))); };
            *row("rent and fine") << e << "11" << "" << "40|30|1|0|null";
            *row("rent only") << e << "10" << "" << "40|30|null|0|null";
            *row("fine only") << e << "01" << "" << "40|null|1|0|null";
            *row("both off") << e << "00" << "" << "40|null|null|0|null";
            *row("compensation typed") << e << "00" << "12.5" << "40|null|null|12.5|null";
        }
    }
    // Lends through LendingDesk, so the open loan's columns are those the lending counter writes,
    // then returns it with the row's switches; the 40 days and 30 rent of the rows follow from the
    // level's 0.75 a day.
    void returnColumnsOfALentLoan()
    {
        QFETCH(QString, engine);
        QFETCH(QString, switches);
        QFETCH(QString, compensation);
        QFETCH(QString, returned);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        db.exec(QStringLiteral("insert into 物品级别 (名称, 租金, 可借数量) values (?, 0.75, 3)"), {QStringLiteral("珍本")});
        reader(db, QStringLiteral("R1"), QStringLiteral("卡内金额=50"));
        item(db, QStringLiteral("B1"), QStringLiteral("物品级别=珍本"));
        LoginSession s = session();
        s.switches.启用租金功能 = true;
        LendingDesk lending(db, s);
        // lookUpReader gives an empty text when the reader is found.
        QCOMPARE(lending.lookUpReader(QStringLiteral("R1")), QString());
        // The first row found for B1 is admitted into the lending list, and lend(false) then lends
        // it.
        lending.admit(lending.findItems(ItemTable::Book, ItemKey::Number, QStringLiteral("B1")).rows.value(0));
        QVERIFY(lending.lend(false).ok);

        const QStringList columns{QStringLiteral("实际租期"), QStringLiteral("实际租金"), QStringLiteral("罚金"),
                                  QStringLiteral("赔偿金额"), QStringLiteral("押金")};
        // Reads the five columns of B1's loan by 编号, with null for empty cells, joined by |.
        auto loanColumns = [&] {
            QStringList cells;
            for (const QString &c : columns)
                cells << cell(db, QStringLiteral("借出记录"), c, QStringLiteral("编号=?"), {QStringLiteral("B1")});
            return cells.join(QLatin1Char('|'));
        };
        QCOMPARE(loanColumns(), QStringLiteral("null|null|null|null|null"));

        DayClock::setToday(day().addDays(40)); // 40 days at 0.75; 10 days overdue at 0.1
        // The switches are changed on the session before the return desk is built, so only the
        // return sees them.
        s.switches.启用租金功能 = switches[0] == QLatin1Char('1');
        s.switches.启用超期罚金 = switches[1] == QLatin1Char('1');
        ReturnDesk returning(db, s);
        const LoanRow found = returning.search(QStringLiteral("B1"), {}, {}).rows.value(0);
        ReturnDesk::Input in = returning.proposal(found);
        if (!compensation.isEmpty())
            in.compensation = compensation;
        const ReturnDesk::Outcome out = returning.returnLoan(found, in);
        QVERIFY2(out.ok, qPrintable(out.message));
        QCOMPARE(loanColumns(), returned);
    }

    // The same lend and return on both engines leave the same rows.
    void sameRowsOnBothEngines()
    {
        QStringList results;
        for (const QString &engine : engines()) {
            OPEN_TEST_DATABASE(t, engine);
            SharedConnection &db = t.db();
            db.exec(QStringLiteral("insert into 物品级别 (名称, 租金, 可借数量) values (?, 0.75, 3)"), {QStringLiteral("珍本")});
            reader(db, QStringLiteral("R1"), QStringLiteral("CardId=C1;卡内金额=10.05;登记日期=2024-01-01 09:30:00"));
            item(db, QStringLiteral("B1"), QStringLiteral("名称=围城;数量=2;物品级别=珍本;价格=19.9;入库时间=2024-01-02 00:00:00"));
            item(db, QStringLiteral("B2"), QStringLiteral("名称=边城;预定状况=R1;预定到期时间=today+1 18:00:00"));
            item(db, QStringLiteral("期刊:Q1"), QStringLiteral("名称=收获;物品级别=null"));
            LoginSession s = session();
            s.switches.启用租金功能 = true;
            LendingDesk lending(db, s);
            // The reader is looked up by the card C1.
            lending.lookUpReader(QStringLiteral("C1"));
            for (const auto &[table, number] : {std::pair{ItemTable::Book, "B1"}, std::pair{ItemTable::Book, "B2"},
                                                 std::pair{ItemTable::Periodical, "Q1"}})
                lending.admit(lending.findItems(table, ItemKey::Number, QString::fromUtf8(number)).rows.value(0));
            QVERIFY(lending.lend(false).ok);

            DayClock::setToday(day().addDays(40));
            ReturnDesk returning(db, s);
            // mid(0, 2) takes the first two open loans found for R1.
            for (const LoanRow &loan : returning.search({}, {}, QStringLiteral("R1")).rows.mid(0, 2)) {
                ReturnDesk::Input in = returning.proposal(loan);
                if (loan.编号 == QLatin1String("B2"))
                    in.condition = QStringLiteral("丢失");
                QVERIFY(returning.returnLoan(loan, in).ok);
            }
            // Puts the day back so the next engine lends on the same day.
            DayClock::setToday(day());
            // ids are engine counters; both start at 1.
            results << (dump(db, QStringLiteral("借出记录"), QStringLiteral("id")) + dump(db, QStringLiteral("图书"), QStringLiteral("编号"))
                        + dump(db, QStringLiteral("期刊"), QStringLiteral("编号")) + dump(db, QStringLiteral("读者库"), QStringLiteral("读者编号")))
                           .join(QLatin1Char('\n'));
        }
        // Both engines must have run.
        QCOMPARE(results.size(), 2);
        QCOMPARE(results[1], results[0]);
        // A fixed slice of B1's returned row guards against both engines agreeing on the same
        // wrong rows.
        QVERIFY(results[0].contains(QStringLiteral("|R1|读者R1|null|TMB1|B1|围城|图书|珍本|19.9|null|2024-03-15|2024-04-14|2024-04-24|是|0.75|null|1|40|30|管理员甲|管理员甲|完好|0|")));
    }
};

// No widgets are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestReturnDesk)
#include "tst_return_desk.moc"
