// SPDX-License-Identifier: MIT
// The lending counter's core on both engines: the reader lookup, the item checks in
// their order, the pending list, and "借出" writing every row and counter at once.
#include "CirculationFixtures.h"
#include "TestDatabase.h"
#include "circulation/LendingDesk.h"

#include <QTest>

using namespace Fixture;

namespace {
// "B1" or "期刊:Q1", looked up by 编号 ("条形码=TMB1" looks up by barcode).
LendingDesk::Found lookUp(LendingDesk &desk, const QString &wanted)
{
    // Prefixes are stripped in a fixed order, table first and then key, so "期刊:条形码=TMQ1" gives
    // table Periodical, key Barcode and value "TMQ1". The reverse order "条形码=期刊:Q1" is not read as
    // a periodical. mid(3) drops the three characters of "期刊:" and mid(4) drops the four of
    // "条形码=".
    QString v = wanted;
    ItemTable table = ItemTable::Book;
    if (v.startsWith(QStringLiteral("期刊:"))) {
        table = ItemTable::Periodical;
        v = v.mid(3);
    }
    ItemKey key = ItemKey::Number;
    if (v.startsWith(QStringLiteral("条形码="))) {
        key = ItemKey::Barcode;
        v = v.mid(4);
    }
    // The value goes to findItems untouched, with no trimming; the "untrimmed value finds nothing"
    // row in itemChecks depends on that.
    return desk.findItems(table, key, v);
}

// Finds and admits one item; returns "listed", "already", or the refusal text.
QString offer(LendingDesk &desk, const QString &wanted, QString *warning = nullptr)
{
    // When nothing was found, offer hands back the lookup's own text (for example the "没有找到…"
    // message) and never calls admit.
    const LendingDesk::Found found = lookUp(desk, wanted);
    if (found.rows.isEmpty())
        return found.message;
    // Only the first found row is admitted. The rows that lookupFallsBackToOtherKey checks are
    // never offered one by one.
    const LendingDesk::Admission a = desk.admit(found.rows.first());
    // The warning is written only when a row was found. A failed lookup leaves the caller's
    // earlier warning as it was, and itemChecks reuses one variable across its lookups.
    if (warning)
        *warning = a.warning;
    switch (a.outcome) {
    case LendingDesk::Outcome::Listed:
        return QStringLiteral("listed");
    case LendingDesk::Outcome::AlreadyListed:
        // An AlreadyListed outcome that carries a text reports that text rather than "already", so
        // a caller can still see why the line was not added a second time.
        return a.message.isEmpty() ? QStringLiteral("already") : a.message;
    case LendingDesk::Outcome::Refused:
        break;
    }
    // Refused falls out of the switch to here, and so would any outcome the switch does not name;
    // both report the admission's message.
    return a.message;
}

// Parses "name=value;…" pairs such as "rent=1;readerRent=0" into the session's switches. Only the
// exact value "1" turns a switch on, so "rent=0", "rent=" or a bare "rent" all turn it off.
// Switches not named keep the value session() gave them. An unknown name stops the whole run
// through qFatal, so a misspelt switch in a data row cannot pass unnoticed.
void applySwitches(LoginSession &s, const QString &pairs)
{
    for (const QString &pair : pairs.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        const bool on = pair.section(QLatin1Char('='), 1) == QLatin1String("1");
        if (name == QLatin1String("rent"))
            s.switches.启用租金功能 = on;
        else if (name == QLatin1String("readerRent"))
            s.switches.启用读者租金 = on;
        else if (name == QLatin1String("validity"))
            s.switches.启用读者有效期 = on;
        else if (name == QLatin1String("reserve"))
            s.switches.启用预定功能 = on;
        else if (name == QLatin1String("limit"))
            s.switches.借阅数量限制功能 = on;
        else
            qFatal("unknown switch %s", qPrintable(name));
    }
}
} // namespace

// Each test function runs once per database engine. A _data slot either adds the engine column
// through TestDatabase::addEngines or builds rows for every entry of engines(). Each function
// opens its own database through OPEN_TEST_DATABASE and seeds it with the reader/item/loan
// fixtures before driving one LendingDesk.
class TestLendingDesk : public QObject
{
    Q_OBJECT

private slots:
    // Every test function starts with DayClock fixed to the fixture day, so "today±n" fixture
    // values and the expected dates agree. The expected texts put that day at 2024-03-15:
    // yesterday shows as 2024-03-14, and a 30-day loan falls due on 2024-04-14. cleanup hands
    // DayClock a null QDate after each function.
    void init() { DayClock::setToday(day()); }
    void cleanup() { DayClock::setToday(QDate()); }

    void readerLookup_data()
    {
        // Rows pair a typed reader number or card with the text lookUpReader should return; an
        // empty message means the reader loaded.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("readerRow"); // pairs for reader R1
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: loaded
        const QString notFound = QStringLiteral("没有该编号/卡号的读者资料,请检查输入的是否正确!");
        for (const QString &e : engines()) {
            // Qt Test needs row names that are unique within a function, so each name is prefixed
            // with the engine ("engine/by card"). The lambda returns a pointer to the new row so
            // that "*row(…) << …" can chain the column values.
            auto row = [&e](const char *name) { return &QTest::newRow(qPrintable(e + QLatin1Char('/') + QLatin1String(name))); };
            *row("by number") << e << "" << "" << "R1" << "";
            *row("by number, blanks trimmed") << e << "" << "" << "  R1 " << "";
            *row("number in other letter case") << e << "" << "" << "r1" << "";
            *row("by card") << e << "CardId=C-77" << "" << "C-77" << "";
            *row("unknown") << e << "" << "" << "R9" << notFound;
            *row("empty") << e << "" << "" << "" << notFound;
            *row("suspended") << e << "状态=停用" << "" << "R1"
                              << "该用户状态是\"停用\",所以不能使用,只有状态为\"正常\"的用户才可用!";
            *row("expired yesterday") << e << "有效期=today-1" << "" << "R1"
                                      << "该读者有效期是: 2024-03-14 ,已经超期,不能借阅.";
            *row("expired, validity off") << e << "有效期=today-1" << "validity=0" << "R1" << "";
            *row("expires today") << e << "有效期=today" << "" << "R1" << "";
            *row("no expiry date") << e << "有效期=null" << "" << "R1" << "";
            *row("category missing") << e << "类别=教师" << "" << "R1"
                                     << "读者类别中没有该读者类别,请先去读者类别中设置好对应的类别及其参数";
            *row("category without loan days") << e << "类别=空类" << "" << "R1"
                                               << "读者类别\"空类\"的借阅天数或借阅数量限制没有设置,请先去读者类别中设置好对应的类别及其参数";
        }
    }
    // Besides the refusal text, the rows cover trimming and letter case of the typed number,
    // lookup by card, and the boundaries of the expiry check. A reader whose expiry date is today
    // still loads, a missing date loads, and validity=0 lets an expired reader through.
    void readerLookup()
    {
        QFETCH(QString, engine);
        QFETCH(QString, readerRow);
        QFETCH(QString, switches);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // Category 空类 has null 借阅天数 and 借阅数量限制. Only the "category without loan days" row points
        // R1 at it; for every other row it is an unused extra category.
        db.exec(QStringLiteral("insert into 读者类别 (类别名, 借阅天数, 借阅数量限制) values (?, null, null)"),
                {QStringLiteral("空类")});
        reader(db, QStringLiteral("R1"), readerRow);
        // R2's card number "R1X" begins with R1. Typing "R1" must still load reader R1 and not R2,
        // which the checks on the loaded reader below confirm.
        reader(db, QStringLiteral("R2"), QStringLiteral("CardId=R1X"));
        LoginSession s = session();
        applySwitches(s, switches);
        LendingDesk desk(db, s);
        // lookUpReader returns an empty QString on success and the refusal text otherwise;
        // hasReader must agree with that outcome.
        QCOMPARE(desk.lookUpReader(typed), message);
        QCOMPARE(desk.hasReader(), message.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(desk.reader().读者编号, QStringLiteral("R1"));
            // The expected 30 days and limit of 5 come from the category that the reader fixture
            // uses by default, since these rows set no 类别.
            QCOMPARE(desk.reader().借阅天数, 30);
            QCOMPARE(desk.reader().借阅数量限制, 5);
        }
    }

    // addEngines supplies the "engine" column with one row per engine and nothing else.
    void readerNumberBeatsCardNumber_data() { TestDatabase::addEngines(); }
    void readerNumberBeatsCardNumber()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // R1's card number is R2's reader number: typing R2 means reader R2.
        reader(db, QStringLiteral("R1"), QStringLiteral("CardId=R2"));
        reader(db, QStringLiteral("R2"));
        // session() gives the default switches, under which the reader number is tried before the
        // card number.
        const LoginSession s = session();
        LendingDesk desk(db, s);
        QCOMPARE(desk.lookUpReader(QStringLiteral("R2")), QString());
        QCOMPARE(desk.reader().读者编号, QStringLiteral("R2"));
        // A refused lookup drops the reader loaded before.
        QVERIFY(!desk.lookUpReader(QStringLiteral("nobody")).isEmpty());
        QVERIFY(!desk.hasReader());
    }

    // Each row seeds items and R1's open loans, then offers the lookups in order. Only the last
    // lookup's result and warning are judged, while the pending count reflects every lookup in the
    // row.
    void itemChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("readerRow"); // pairs for reader R1
        QTest::addColumn<QStringList>("items");  // "B1;列=值;..." rows
        QTest::addColumn<QStringList>("loans");  // open loans of R1: "B8;列=值"
        QTest::addColumn<QStringList>("lookups"); // in order; the last one is judged
        QTest::addColumn<QString>("result");      // "listed", "already" or the refusal
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("pending");

        // 珍本 is the level whose 可借数量 is 2 in itemChecks; the text names the level that was
        // exceeded.
        const QString level = QStringLiteral("已经超出物品级别中规定的（ 珍本 ）的物品级别的可借数量，不能再借了!");
        const QString reserved = QStringLiteral("该图书已经被读者编号为: (R2) 的读者预定了，您不能借.");
        // Unlike the other texts, this one comes back as the admission's warning while the item is
        // still listed.
        const QString over = QStringLiteral("提示:该读者超过借阅数量!");
        const QStringList none;
        // Reading the rows in order gives the checks' order: stock (数量) first, then 不外借, then a
        // reservation held by another reader. Level limits count open loans plus pending lines:
        // one open 珍本 loan plus B1 pending reaches 2, so B2 is refused. The periodical row expects
        // a reservation whose time has lapsed to still block, which fits
        // lookupSweepsLapsedReservations: the sweep clears only the book table. Offering the same
        // book twice keeps a single line even with 数量=3. A book and a periodical that share the
        // number X1 make two lines.
        for (const QString &e : engines()) {
            auto row = [&e](const char *name) { return &QTest::newRow(qPrintable(e + QLatin1Char('/') + QLatin1String(name))); };
            *row("plain book") << e << "" << "" << QStringList{"B1"} << none << QStringList{"B1"} << "listed" << "" << 1;
            *row("by barcode") << e << "" << "" << QStringList{"B1"} << none << QStringList{"条形码=TMB1"} << "listed" << "" << 1;
            *row("barcode scanned into the number box") << e << "" << "" << QStringList{"B1"} << none << QStringList{"TMB1"}
                                                       << "listed" << "" << 1;
            *row("number typed into the barcode box") << e << "" << "" << QStringList{"B1"} << none << QStringList{"条形码=B1"}
                                                     << "listed" << "" << 1;
            *row("\"n\" is no barcode") << e << "" << "" << QStringList{"B1;条形码=n"} << none << QStringList{"n"}
                                       << "没有找到该图书的数据,请重新输入." << "" << 0;
            *row("book missing") << e << "" << "" << none << none << QStringList{"B1"}
                                 << "没有找到该图书的数据,请重新输入." << "" << 0;
            *row("periodical missing") << e << "" << "" << QStringList{"B1"} << none << QStringList{"期刊:B1"}
                                       << "没有找到该期刊的数据,请重新输入." << "" << 0;
            *row("untrimmed value finds nothing") << e << "" << "" << QStringList{"B1"} << none << QStringList{"B1 "}
                                                  << "没有找到该图书的数据,请重新输入." << "" << 0;
            *row("no copy left") << e << "" << "" << QStringList{"B1;数量=0"} << none << QStringList{"B1"}
                                 << "数量不足." << "" << 0;
            *row("stock before not-for-loan and reservation")
                << e << "" << "" << QStringList{"B1;数量=0;状态=不外借;预定状况=R2;预定到期时间=today+3 12:00:00"} << none
                << QStringList{"B1"} << "数量不足." << "" << 0;
            *row("not for loan before reservation")
                << e << "" << "" << QStringList{"B1;状态=不外借;预定状况=R2;预定到期时间=today+3 12:00:00"} << none
                << QStringList{"B1"} << "该资料不外借,请与图书馆管理员联系!" << "" << 0;
            *row("reserved by another reader")
                << e << "" << "" << QStringList{"B1;预定状况=R2;预定到期时间=today+3 12:00:00"} << none
                << QStringList{"B1"} << reserved << "" << 0;
            *row("reserved by this reader")
                << e << "" << "" << QStringList{"B1;预定状况=R1;预定到期时间=today+3 12:00:00"} << none
                << QStringList{"B1"} << "listed" << "" << 1;
            *row("reservation ignored when switched off")
                << e << "reserve=0" << "" << QStringList{"B1;预定状况=R2;预定到期时间=today+3 12:00:00"} << none
                << QStringList{"B1"} << "listed" << "" << 1;
            *row("lapsed reservation no longer blocks")
                << e << "" << "" << QStringList{"B1;预定状况=R2;预定到期时间=today-1 12:00:00"} << none
                << QStringList{"B1"} << "listed" << "" << 1;
            *row("periodical reserved by another reader")
                << e << "" << "" << QStringList{"期刊:Q1;预定状况=R2;预定到期时间=today-1 12:00:00"} << none
                << QStringList{"期刊:Q1"} << reserved << "" << 0;
            *row("level limit reached by open loans")
                << e << "" << "" << QStringList{"B1;物品级别=珍本"} << QStringList{"B8;物品级别=珍本", "B9;物品级别=珍本"}
                << QStringList{"B1"} << level << "" << 0;
            *row("level limit: first further item listed")
                << e << "" << "" << QStringList{"B1;物品级别=珍本"} << QStringList{"B8;物品级别=珍本"}
                << QStringList{"B1"} << "listed" << "" << 1;
            *row("level limit: open and pending together")
                << e << "" << "" << QStringList{"B1;物品级别=珍本", "B2;物品级别=珍本"} << QStringList{"B8;物品级别=珍本"}
                << QStringList{"B1", "B2"} << level << "" << 1;
            *row("level limit: pending only")
                << e << "" << "" << QStringList{"B1;物品级别=珍本", "B2;物品级别=珍本", "B3;物品级别=珍本"} << none
                << QStringList{"B1", "B2", "B3"} << level << "" << 2;
            *row("level limit: other levels do not count")
                << e << "" << "" << QStringList{"B1", "B2;物品级别=珍本"} << QStringList{"B8;物品级别=珍本"}
                << QStringList{"B1", "B2"} << "listed" << "" << 2;
            *row("level limit: returned loans do not count")
                << e << "" << "" << QStringList{"B1;物品级别=珍本"} << QStringList{"B8;物品级别=珍本;已还=是", "B9;物品级别=珍本;已还=是"}
                << QStringList{"B1"} << "listed" << "" << 1;
            *row("level without limit")
                << e << "" << "" << QStringList{"B1;物品级别=普通"} << QStringList{"B7", "B8", "B9"}
                << QStringList{"B1"} << "listed" << "" << 1;
            *row("level limit 1 lets one be held")
                << e << "" << "" << QStringList{"B1;物品级别=单本", "B2;物品级别=单本"} << none
                << QStringList{"B1", "B2"} << "已经超出物品级别中规定的（ 单本 ）的物品级别的可借数量，不能再借了!" << "" << 1;
            *row("same item twice") << e << "" << "" << QStringList{"B1;数量=3"} << none << QStringList{"B1", "B1"}
                                    << "already" << "" << 1;
            *row("same number in both tables") << e << "" << "" << QStringList{"X1", "期刊:X1"} << none
                                               << QStringList{"X1", "期刊:X1"} << "listed" << "" << 2;
            *row("over the loan limit: warning only")
                << e << "" << "借阅数量限制=3;未还数量=2;类别=三本" << QStringList{"B1", "B2"} << none
                << QStringList{"B1", "B2"} << "listed" << over << 2;
            *row("at the loan limit: no warning")
                << e << "" << "未还数量=2;类别=三本" << QStringList{"B1"} << none
                << QStringList{"B1"} << "listed" << "" << 1;
            *row("loan limit switched off")
                << e << "limit=0" << "未还数量=2;类别=三本" << QStringList{"B1", "B2"} << none
                << QStringList{"B1", "B2"} << "listed" << "" << 2;
        }
    }
    // The loan-limit rows compare 未还数量 plus pending lines against the category limit. With 未还数量=2
    // and a limit of 3, two pending lines make 4 and raise the warning, one line makes exactly 3
    // and does not, and limit=0 silences the warning.
    void itemChecks()
    {
        QFETCH(QString, engine);
        QFETCH(QString, switches);
        QFETCH(QString, readerRow);
        QFETCH(QStringList, items);
        QFETCH(QStringList, loans);
        QFETCH(QStringList, lookups);
        QFETCH(QString, result);
        QFETCH(QString, warning);
        QFETCH(int, pending);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // Two item levels: 珍本 with daily rent 1.5 allowing 2 held at once, and 单本 with rent 0
        // allowing 1.
        db.exec(QStringLiteral("insert into 物品级别 (名称, 租金, 可借数量) values (?, 1.5, 2), (?, 0, 1)"),
                {QStringLiteral("珍本"), QStringLiteral("单本")});
        // Category 三本: 14 loan days and a limit of 3. The loan-limit rows put R1 in it.
        db.exec(QStringLiteral("insert into 读者类别 (类别名, 借阅天数, 借阅数量限制, 租金) values (?, 14, 3, 0)"),
                {QStringLiteral("三本")});
        // The "借阅数量限制=3;" pair is taken out of the row's text before the reader is created, so
        // R1's limit comes only from category 三本. The pair stays in the data only to show the
        // figure being tested. QFETCH gives a modifiable local, so remove can edit it in place.
        reader(db, QStringLiteral("R1"), readerRow.remove(QStringLiteral("借阅数量限制=3;")));
        reader(db, QStringLiteral("R2"));
        // "B1;数量=0" splits into the number "B1" and the pairs "数量=0". section(';', 1) keeps
        // everything after the first ';', including further ';', and is empty for a bare "B1".
        for (const QString &i : items)
            item(db, i.section(QLatin1Char(';'), 0, 0), i.section(QLatin1Char(';'), 1));
        // These loans belong to R1, so they count toward its level limits; loans marked 已还=是 must
        // not count.
        for (const QString &l : loans)
            loan(db, QStringLiteral("R1"), l.section(QLatin1Char(';'), 0, 0), l.section(QLatin1Char(';'), 1));

        LoginSession s = session();
        applySwitches(s, switches);
        LendingDesk desk(db, s);
        // A reader has to be loaded before any item can be admitted (see itemLookupNeedsReader).
        QCOMPARE(desk.lookUpReader(QStringLiteral("R1")), QString());
        QString got;
        QString warned;
        // Each pass overwrites got and, when an item was found, warned, so only the final lookup's
        // outcome is compared.
        for (const QString &wanted : lookups)
            got = offer(desk, wanted, &warned);
        QCOMPARE(got, result);
        QCOMPARE(warned, warning);
        QCOMPARE(desk.pending().size(), pending);
    }

    // Which column found the item: the one chosen, else the other one; the one chosen
    // wins when the text is in both.
    void lookupFallsBackToOtherKey_data()
    {
        // Each row gives the typed text, the 编号 values of the rows found, joined with commas, and
        // the column that found them.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("found"); // 编号 of the rows
        QTest::addColumn<QString>("key");   // the column that found them
        for (const QString &e : engines()) {
            // Fixture rows: B1 has barcode B2, B2 has TS9, B3 has TS8. Typing "B2" matches B2 by
            // number and B1 by barcode, and the number wins. "条形码=B3" finds no barcode B3, falls
            // back to 编号 and reports that column. "X" matches neither column, and the reported key
            // is still the one chosen, 编号.
            auto row = [&e](const char *name) { return &QTest::newRow(qPrintable(e + QLatin1Char('/') + QLatin1String(name))); };
            *row("number") << e << "B1" << "B1" << "编号";
            *row("number beats barcode") << e << "B2" << "B2" << "编号";
            *row("barcode in the number box") << e << "TS9" << "B2" << "条形码";
            *row("barcode") << e << "条形码=B2" << "B1" << "条形码";
            *row("number in the barcode box") << e << "条形码=B3" << "B3" << "编号";
            *row("neither") << e << "X" << "" << "编号";
        }
    }
    void lookupFallsBackToOtherKey()
    {
        QFETCH(QString, engine);
        QFETCH(QString, wanted);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"));
        item(db, QStringLiteral("B1"), QStringLiteral("条形码=B2"));
        item(db, QStringLiteral("B2"), QStringLiteral("条形码=TS9"));
        item(db, QStringLiteral("B3"), QStringLiteral("条形码=TS8"));
        const LoginSession s = session();
        LendingDesk desk(db, s);
        desk.lookUpReader(QStringLiteral("R1"));
        const LendingDesk::Found f = lookUp(desk, wanted);
        QStringList numbers;
        for (const LendingItem &i : f.rows)
            numbers << i.编号;
        QTEST(numbers.join(QLatin1Char(',')), "found");
        // ItemTables::column turns the found key into the column name, so the expectation can be
        // written as "编号" or "条形码".
        QTEST(ItemTables::column(f.key), "key");
    }

    // "数量不足." with every copy out tells when the first one is due back: the earliest
    // due day of the item's open loans in its own table.
    void noCopyLeftNamesEarliestDue_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("loans"); // of item B1: "列=值;…"
        QTest::addColumn<QString>("note");
        // today+2 from 2024-03-15 is 2024-03-17. The overdue row's today-4 gives 2024-03-11, which
        // beats any later due date.
        const QString early = QStringLiteral("全部借出, 最早应还 2024-03-17");
        for (const QString &e : engines()) {
            auto row = [&e](const char *name) { return &QTest::newRow(qPrintable(e + QLatin1Char('/') + QLatin1String(name))); };
            *row("no loans: copies gone otherwise") << e << QStringList() << "";
            *row("one out") << e << QStringList{"应还日期=today+2"} << early;
            *row("earliest of several") << e << QStringList{"应还日期=today+9", "应还日期=today+2", "应还日期=today+5"} << early;
            *row("overdue one first") << e << QStringList{"应还日期=today+2", "应还日期=today-4"}
                                      << "全部借出, 最早应还 2024-03-11";
            *row("returned loans do not count") << e << QStringList{"应还日期=today-4;已还=是", "应还日期=today+2"} << early;
            *row("a periodical's loans do not count") << e << QStringList{"应还日期=today-4;类别=期刊", "应还日期=today+2"} << early;
        }
    }
    void noCopyLeftNamesEarliestDue()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, loans);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"));
        // B1 has no copies left, so admission always refuses with "数量不足."; the rows only vary the
        // loans behind the note.
        item(db, QStringLiteral("B1"), QStringLiteral("数量=0"));
        for (const QString &l : loans)
            loan(db, QStringLiteral("R2"), QStringLiteral("B1"), l);
        // B7's loan is due earlier than any of B1's. Its absence from the note shows that the
        // earliest date is taken per item, not over the whole table.
        loan(db, QStringLiteral("R2"), QStringLiteral("B7"), QStringLiteral("应还日期=today-9"));
        const LoginSession s = session();
        LendingDesk desk(db, s);
        desk.lookUpReader(QStringLiteral("R1"));
        // rows.value(0) returns a default LendingItem if the lookup found nothing; B1 exists here,
        // so the real row is admitted.
        const LendingDesk::Admission a = desk.admit(lookUp(desk, QStringLiteral("B1")).rows.value(0));
        QCOMPARE(a.message, QStringLiteral("数量不足."));
        QTEST(a.note, "note");
    }

    void lookupSweepsLapsedReservations_data() { TestDatabase::addEngines(); }
    // A lapsed reservation is one whose 预定到期时间 is before now. The expected state afterwards is
    // that the book lookup cleared B1's lapsed one, left B2's future one, and left the periodical
    // Q1's lapsed one.
    void lookupSweepsLapsedReservations()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"));
        item(db, QStringLiteral("B1"), QStringLiteral("预定状况=R2;预定到期时间=today-1 08:00:00"));
        item(db, QStringLiteral("B2"), QStringLiteral("预定状况=R2;预定到期时间=today+1 08:00:00"));
        item(db, QStringLiteral("期刊:Q1"), QStringLiteral("预定状况=R2;预定到期时间=today-1 08:00:00"));
        LoginSession s = session();
        LendingDesk desk(db, s);
        desk.lookUpReader(QStringLiteral("R1"));
        // Any lookup sweeps the book table, also one for a periodical.
        lookUp(desk, QStringLiteral("期刊:none"));
        const QString where = QStringLiteral("编号=?");
        // cell renders SQL NULL as the text "null", so both reservation columns of B1 were set to
        // NULL.
        QCOMPARE(cell(db, QStringLiteral("图书"), QStringLiteral("预定状况"), where, {QStringLiteral("B1")}), QStringLiteral("null"));
        QCOMPARE(cell(db, QStringLiteral("图书"), QStringLiteral("预定到期时间"), where, {QStringLiteral("B1")}), QStringLiteral("null"));
        QCOMPARE(cell(db, QStringLiteral("图书"), QStringLiteral("预定状况"), where, {QStringLiteral("B2")}), QStringLiteral("R2"));
        QCOMPARE(cell(db, QStringLiteral("期刊"), QStringLiteral("预定状况"), where, {QStringLiteral("Q1")}), QStringLiteral("R2"));

        // Switched off: nothing is swept.
        db.exec(QStringLiteral("update 图书 set 预定状况=?, 预定到期时间=? where 编号=?"),
                {QStringLiteral("R2"), QDateTime(day().addDays(-1), QTime(8, 0)), QStringLiteral("B1")});
        // The desk was built from s before this change and still sees it, because the check below
        // expects no sweep.
        s.switches.启用预定功能 = false;
        lookUp(desk, QStringLiteral("B2"));
        QCOMPARE(cell(db, QStringLiteral("图书"), QStringLiteral("预定状况"), where, {QStringLiteral("B1")}), QStringLiteral("R2"));
    }

    void itemLookupNeedsReader_data() { TestDatabase::addEngines(); }
    // Without lookUpReader, both admitting an item and lending refuse with the same prompt, and no
    // line is added.
    void itemLookupNeedsReader()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        item(db, QStringLiteral("B1"));
        const LoginSession s = session();
        LendingDesk desk(db, s);
        QCOMPARE(offer(desk, QStringLiteral("B1")), QStringLiteral("请输入读者编号后按回车!"));
        QVERIFY(desk.pending().isEmpty());
        QCOMPARE(desk.lend(false).message, QStringLiteral("请输入读者编号后按回车!"));
    }

    // Each row chooses the rent switches and B1's level, and gives the rent expected on the
    // pending line and on the stored loan.
    void dailyRent_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("level"); // the item's 物品级别
        QTest::addColumn<QString>("rent");  // the pending line's and the loan's 租金
        for (const QString &e : engines()) {
            // With rent on, readerRent picks the reader category's 租金 (0.35) over the level's
            // (1.5). A null level or one missing from 物品级别 gives 0, and rent off gives 0 whatever
            // the other switch says.
            auto row = [&e](const char *name) { return &QTest::newRow(qPrintable(e + QLatin1Char('/') + QLatin1String(name))); };
            *row("rent by reader category") << e << "rent=1;readerRent=1" << "珍本" << "0.35";
            *row("rent by item level") << e << "rent=1;readerRent=0" << "珍本" << "1.5";
            *row("rent by level, item without level") << e << "rent=1;readerRent=0" << "null" << "0";
            *row("rent by level, level missing") << e << "rent=1;readerRent=0" << "无此级别" << "0";
            *row("rent off") << e << "rent=0;readerRent=1" << "珍本" << "0";
            *row("rent off, level rent") << e << "rent=0;readerRent=0" << "珍本" << "0";
        }
    }
    void dailyRent()
    {
        QFETCH(QString, engine);
        QFETCH(QString, switches);
        QFETCH(QString, level);
        QFETCH(QString, rent);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // There is no where clause: every category gets 租金 0.35, including the one the fixture
        // reader belongs to.
        db.exec(QStringLiteral("update 读者类别 set 租金=0.35"));
        // 珍本 here has 可借数量 0. Every row still expects B1 to be admitted and lent, since r.ok is
        // verified below.
        db.exec(QStringLiteral("insert into 物品级别 (名称, 租金, 可借数量) values (?, 1.5, 0)"), {QStringLiteral("珍本")});
        reader(db, QStringLiteral("R1"));
        // The text "null" goes to the item fixture as the level; cell later reports that stored
        // value as "null" again.
        item(db, QStringLiteral("B1"), QStringLiteral("物品级别=") + level);
        LoginSession s = session();
        applySwitches(s, switches);
        LendingDesk desk(db, s);
        desk.lookUpReader(QStringLiteral("R1"));
        const LendingDesk::Found found = lookUp(desk, QStringLiteral("B1"));
        const LendingDesk::Admission a = desk.admit(found.rows.value(0));
        // levelRent reports the level's own rent whichever switches are set: 1.5 for 珍本, 0 for a
        // null or unknown level.
        QCOMPARE(a.levelRent.toString(), level == QStringLiteral("珍本") ? QStringLiteral("1.5") : QStringLiteral("0"));
        QCOMPARE(desk.pending().value(0).租金.toString(), rent);
        const LendingDesk::LendResult r = desk.lend(false);
        QVERIFY2(r.ok, qPrintable(r.message));
        // The loan row copies the pending line's 租金 and the item's 物品级别, so rent fixed at
        // admission is what gets stored.
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("租金"), QStringLiteral("编号=?"), {QStringLiteral("B1")}), rent);
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("物品级别"), QStringLiteral("编号=?"), {QStringLiteral("B1")}), level);
    }

    void lendWritesRowsAndCounters_data() { TestDatabase::addEngines(); }
    // Lends one book and one periodical in a single call, then checks the full loan rows and every
    // counter changed on the reader and on the items.
    void lendWritesRowsAndCounters()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // Starting counters: 1 open loan and 7 lifetime loans. Each is raised by the number of
        // lines lent.
        reader(db, QStringLiteral("R1"), QStringLiteral("读者姓名=王小二;未还数量=1;累计借阅次数=7;卡内金额=12.5"));
        // B1 has 2 copies and 3 earlier lendings, and is reserved by R1 itself until today+2.
        // Lending it to R1 must clear that reservation.
        item(db, QStringLiteral("B1"), QStringLiteral("名称=红楼梦;数量=2;借出次数=3;价格=35.8;预定状况=R1;预定到期时间=today+2 10:00:00"));
        item(db, QStringLiteral("期刊:Q1"), QStringLiteral("名称=读者(2024年第1期);物品级别=null;价格=6"));
        LoginSession s = session();
        LendingDesk desk(db, s);
        QCOMPARE(desk.lookUpReader(QStringLiteral("R1")), QString());
        QCOMPARE(offer(desk, QStringLiteral("B1")), QStringLiteral("listed"));
        QCOMPARE(offer(desk, QStringLiteral("期刊:Q1")), QStringLiteral("listed"));
        // The pending line's 天数 comes from the reader's category, 30 days here, and 类别() tells the
        // periodical apart by table.
        const PendingLine line = desk.pending().at(1);
        QCOMPARE(line.类别(), QStringLiteral("期刊"));
        QCOMPARE(line.天数, 30);

        const LendingDesk::LendResult r = desk.lend(false);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.message, QStringLiteral("借阅完毕!"));
        QCOMPARE(r.loans.size(), 2);
        // Loan ids rise in pending-list order.
        QVERIFY(r.loans[0].id > 0 && r.loans[1].id > r.loans[0].id);
        QCOMPARE(r.loans[1].类别, QStringLiteral("期刊"));
        // Due date 2024-03-15 + 30 days = 2024-04-14.
        QCOMPARE(r.loans[0].应还日期, QDate(2024, 4, 14));
        // A successful lend clears the list and unloads the reader, ready for the next reader at
        // the counter.
        QVERIFY(desk.pending().isEmpty());
        QVERIFY(!desk.hasReader());

        // Loan rows: the columns lending writes; those a return fills (押金, 罚金, 实际租期,
        // 实际租金, 赔偿金额) empty, the rest as the schema leaves them.
        const QStringList loans = dump(db, QStringLiteral("借出记录"), QStringLiteral("id"));
        QCOMPARE(loans.size(), 2);
        const QString id0 = QString::number(r.loans[0].id), id1 = QString::number(r.loans[1].id);
        // dump orders the rows by id and joins the columns with '|'. The book row carries its
        // level 普通, price 35.8, lend day 2024-03-15, due day 2024-04-14, 否 for returned, 0, the
        // session's operator 管理员甲 and 完好. The periodical row keeps its null level as null.
        QCOMPARE(loans[0], id0 + QStringLiteral("|R1|王小二|null|TMB1|B1|红楼梦|图书|普通|35.8|null|2024-03-15|2024-04-14|null|否|0|null|null|null|null|管理员甲|null|完好|null|null"));
        QCOMPARE(loans[1], id1 + QStringLiteral("|R1|王小二|null|TMQ1|Q1|读者(2024年第1期)|期刊|null|6|null|2024-03-15|2024-04-14|null|否|0|null|null|null|null|管理员甲|null|完好|null|null"));

        auto r1 = [&](const char *column) {
            return cell(db, QStringLiteral("读者库"), QString::fromUtf8(column), QStringLiteral("读者编号=?"), {QStringLiteral("R1")});
        };
        // 1 + 2 = 3 open loans, and 7 + 2 = 9 lifetime loans.
        QCOMPARE(r1("未还数量"), QStringLiteral("3"));
        QCOMPARE(r1("累计借阅次数"), QStringLiteral("9"));
        QCOMPARE(r1("卡内金额"), QStringLiteral("12.5")); // no money moves at lending
        auto b1 = [&](const char *column) {
            return cell(db, QStringLiteral("图书"), QString::fromUtf8(column), QStringLiteral("编号=?"), {QStringLiteral("B1")});
        };
        // 2 − 1 = 1 copy left and 3 + 1 = 4 lendings; the reservation columns are cleared.
        QCOMPARE(b1("数量"), QStringLiteral("1"));
        QCOMPARE(b1("借出次数"), QStringLiteral("4"));
        QCOMPARE(b1("预定状况"), QStringLiteral("null"));
        QCOMPARE(b1("预定到期时间"), QStringLiteral("null"));
        // The periodical's stock drops by one. The item fixture's default stock is 1, as the 数量
        // sum of 2 in lendIsAllOrNothing also shows.
        QCOMPARE(cell(db, QStringLiteral("期刊"), QStringLiteral("数量"), QStringLiteral("编号=?"), {QStringLiteral("Q1")}), QStringLiteral("0"));
    }

    void lendIsAllOrNothing_data() { TestDatabase::addEngines(); }
    // All three books are admitted while in stock. One of them runs out before lend, so lend must
    // check stock again at write time and refuse the whole batch.
    void lendIsAllOrNothing()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"));
        item(db, QStringLiteral("B1"));
        item(db, QStringLiteral("B2"), QStringLiteral("名称=三国演义"));
        item(db, QStringLiteral("B3"));
        const LoginSession s = session();
        LendingDesk desk(db, s);
        desk.lookUpReader(QStringLiteral("R1"));
        for (const char *b : {"B1", "B2", "B3"})
            QCOMPARE(offer(desk, QString::fromUtf8(b)), QStringLiteral("listed"));
        // Another workstation lends B2's last copy meanwhile.
        db.exec(QStringLiteral("update 图书 set 数量=0 where 编号=?"), {QStringLiteral("B2")});

        const LendingDesk::LendResult r = desk.lend(false);
        QVERIFY(!r.ok);
        // The refusal names the failing line by number and title so the operator can find it in
        // the list.
        QCOMPARE(r.message, QStringLiteral("数量不足. 编号: B2, 名称: 三国演义"));
        QVERIFY(r.loans.isEmpty());
        // Nothing was written: no loan rows, 2 copies left (B1 and B3 at 1 each, B2 at 0), no
        // lendings counted, and R1 still owes 0.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 借出记录")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select sum(数量) from 图书")).toInt(), 2);
        QCOMPARE(db.scalar(QStringLiteral("select sum(借出次数) from 图书")).toInt(), 0);
        QCOMPARE(cell(db, QStringLiteral("读者库"), QStringLiteral("未还数量"), QStringLiteral("读者编号=?"), {QStringLiteral("R1")}), QStringLiteral("0"));
        // The operator keeps the list and the reader, takes the line off and lends the rest.
        QCOMPARE(desk.pending().size(), 3);
        QVERIFY(desk.hasReader());
        // removeLine counts from 0, and pending keeps the order of admission, so 1 is B2.
        desk.removeLine(1);
        QVERIFY(desk.lend(false).ok);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 借出记录")).toInt(), 2);
    }

    void databaseErrorRollsBack_data() { TestDatabase::addEngines(); }
    // Swaps 借出记录 for an empty copy with a unique index on 读者编号, so the second loan row for R1
    // fails inside lend.
    void databaseErrorRollsBack()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        reader(db, QStringLiteral("R1"));
        item(db, QStringLiteral("B1"));
        item(db, QStringLiteral("B2"));
        const LoginSession s = session();
        LendingDesk desk(db, s);
        desk.lookUpReader(QStringLiteral("R1"));
        offer(desk, QStringLiteral("B1"));
        offer(desk, QStringLiteral("B2"));
        // The second loan row cannot be written: the engine's message reaches the
        // operator and the first loan is undone with it.
        db.exec(QStringLiteral("alter table 借出记录 rename to 借出记录_old"));
        // "where 1=0" copies the columns without any rows, so the count checked below starts from
        // 0.
        db.exec(QStringLiteral("create table 借出记录 as select * from 借出记录_old where 1=0"));
        db.exec(QStringLiteral("create unique index ux_only_one on 借出记录 (读者编号)"));
        const LendingDesk::LendResult r = desk.lend(false);
        QVERIFY(!r.ok);
        QVERIFY2(!r.message.isEmpty(), "the engine's message");
        // The first row and both stock decrements are undone and no transaction is left open,
        // while the list is kept for another try.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 借出记录")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select sum(数量) from 图书")).toInt(), 2);
        QCOMPARE(desk.pending().size(), 2);
        QVERIFY(!db.inTransaction());
    }

    void pendingListSurvivesNewReader_data() { TestDatabase::addEngines(); }
    // The pending list belongs to the desk, not to the reader, so it survives loading another
    // reader before lending.
    void pendingListSurvivesNewReader()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // Category 短期 lends for 7 days; R2 is put in it.
        db.exec(QStringLiteral("insert into 读者类别 (类别名, 借阅天数, 借阅数量限制, 租金) values (?, 7, 5, 0)"),
                {QStringLiteral("短期")});
        reader(db, QStringLiteral("R1"));
        reader(db, QStringLiteral("R2"), QStringLiteral("类别=短期"));
        item(db, QStringLiteral("B1"));
        const LoginSession s = session();
        LendingDesk desk(db, s);
        desk.lookUpReader(QStringLiteral("R1"));
        offer(desk, QStringLiteral("B1"));
        desk.lookUpReader(QStringLiteral("R2"));
        QCOMPARE(desk.pending().size(), 1);
        QVERIFY(desk.lend(false).ok);
        // The loan is the reader's of the moment, due after that reader's loan days.
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("读者编号"), QStringLiteral("编号=?"), {QStringLiteral("B1")}),
                 QStringLiteral("R2"));
        // B1 was admitted while R1, with a 30-day category, was loaded, yet the loan is R2's and
        // is due 2024-03-15 + 7 = 2024-03-22. Loan days are therefore taken from the reader at
        // lend time.
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("应还日期"), QStringLiteral("编号=?"), {QStringLiteral("B1")}),
                 QStringLiteral("2024-03-22"));
        // An empty list lends nothing and says nothing.
        desk.lookUpReader(QStringLiteral("R2"));
        const LendingDesk::LendResult empty = desk.lend(false);
        QVERIFY(!empty.ok);
        QCOMPARE(empty.message, QString());
    }

    void titleWithQuotesStoredAsTyped_data() { TestDatabase::addEngines(); }
    // Single quotes, double quotes and '#' in reader numbers, item numbers, names and titles must
    // reach the loan row exactly as typed.
    void titleWithQuotesStoredAsTyped()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        const QString title = QStringLiteral("O'Neil \"选集\" #1");
        reader(db, QStringLiteral("R'1"), QStringLiteral("读者姓名=O\"Brien"));
        item(db, QStringLiteral("B'1"), QStringLiteral("名称=") + title);
        const LoginSession s = session();
        LendingDesk desk(db, s);
        QCOMPARE(desk.lookUpReader(QStringLiteral("R'1")), QString());
        QCOMPARE(offer(desk, QStringLiteral("B'1")), QStringLiteral("listed"));
        QVERIFY(desk.lend(false).ok);
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("名称"), QStringLiteral("编号=?"), {QStringLiteral("B'1")}), title);
        QCOMPARE(cell(db, QStringLiteral("借出记录"), QStringLiteral("读者姓名"), QStringLiteral("编号=?"), {QStringLiteral("B'1")}),
                 QStringLiteral("O\"Brien"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication without a GUI. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestLendingDesk)
#include "tst_lending_desk.moc"
