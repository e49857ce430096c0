// SPDX-License-Identifier: MIT
// bookctl add-book, edit-book, books, add-periodical, periodicals and per-operator, run as a
// separate process against a fresh database of either engine.
#include "BookCtl.h"
#include "TestDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
using Run = BookCtlRun;

// Binds one TestDatabase so each test can call bookctl(args) like a function; each call runs the
// tool once through runBookCtl and hands back its BookCtlRun.
class Bookctl
{
public:
    explicit Bookctl(const TestDatabase &t) : m_t(t) {}
    // today defaults to one fixed day so entry times and date ranges in the expectations come out
    // the same on every run; a caller passes it only to override that day.
    Run operator()(const QStringList &args, const QString &today = QStringLiteral("2024-12-08")) const
    {
        return runBookCtl(m_t, args, today);
    }

private:
    // Held by reference, so the TestDatabase must outlive the Bookctl; every test declares t first
    // and the Bookctl after it in the same scope.
    const TestDatabase &m_t;
};

// Gathers the value under key from each row object in array order, so a test can compare the
// returned numbers as one list; a row without the key adds an empty string rather than being
// skipped.
QStringList numbers(const QJsonArray &rows, const char *key = "编号")
{
    QStringList out;
    for (const QJsonValue &v : rows)
        out << v.toObject().value(QString::fromUtf8(key)).toString();
    return out;
}
// The operator most calls run as; the tests expect it to pass the add and edit right checks on a
// fresh database without being inserted, and it comes back as 登记人 on the rows it registers.
const QString kAdmin = QStringLiteral("超级管理员");
} // namespace

class TestCatalogueCommands : public QObject
{
    Q_OBJECT
private slots:
    // addEngines supplies the engine rows, so the test runs once against each database engine.
    void addBook_data() { TestDatabase::addEngines(); }
    void addBook()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        Bookctl bookctl(t);
        // The author value carries a single quote and double quotes so the readback shows both
        // reach the database and the JSON unchanged.
        Run r = bookctl({"add-book", "--operator", kAdmin, "--set", "编号=A1", "--set", "名称=数据库", "--set",
                         "ISBN=7302123454", "--set", "作者=O'Brien \"Jr\""});
        QCOMPARE(r.status, 0);
        // Compared as exact text, so key order and the null zch are pinned too; py comes back as
        // SJK, computed from 名称, though only 编号, 名称, ISBN and 作者 were set.
        QCOMPARE(r.out,
                 QStringLiteral("{\"ok\":true,\"books\":[{\"编号\":\"A1\",\"索书号\":\"\",\"zch\":null,\"py\":\"SJK\"}]}"));
        r = bookctl({"books", "--field", "编号", "--value", "A1", "--exact"});
        QCOMPARE(r.status, 0);
        const QJsonObject row = r.json.value("rows").toArray().first().toObject();
        // Keys as the schema spells them; the reset values where nothing was set.
        QCOMPARE(row.value("isbn").toString(), QStringLiteral("7302123454"));
        QCOMPARE(row.value("作者").toString(), QStringLiteral("O'Brien \"Jr\""));
        QCOMPARE(row.value("条形码").toString(), QStringLiteral("n"));
        QCOMPARE(row.value("价格").toString(), QStringLiteral("0"));
        QCOMPARE(row.value("数量").toInt(), 1);
        QCOMPARE(row.value("物品级别").toString(), QStringLiteral("普通"));
        QCOMPARE(row.value("登记人").toString(), kAdmin);
        // Only the date part is checked, because the time of day comes from the clock of the run
        // while the date is the today that Bookctl passes.
        QVERIFY(row.value("入库时间").toString().startsWith(QStringLiteral("2024-12-08 ")));
        QVERIFY(row.value("TmpA").toString().endsWith(QStringLiteral("+A")));
    }

    void callNumbersAndCopies_data() { TestDatabase::addEngines(); }
    void callNumbersAndCopies()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        Bookctl bookctl(t);
        // zch=7 set by hand becomes the base for --call-number: T2 below gets zch 8 and 索书号
        // TP311/8, built from 分类号 and that number.
        Run r = bookctl({"add-book", "--operator", kAdmin, "--set", "编号=T1", "--set", "名称=x", "--set", "分类号=TP311",
                         "--set", "zch=7"});
        QCOMPARE(r.status, 0);
        r = bookctl({"add-book", "--operator", kAdmin, "--set", "编号=T2", "--set", "名称=x", "--set", "分类号=TP311",
                     "--call-number"});
        QCOMPARE(r.out,
                 QStringLiteral("{\"ok\":true,\"books\":[{\"编号\":\"T2\",\"索书号\":\"TP311/8\",\"zch\":8,\"py\":\"\"}]}"));
        // Copies: each its own 种次号; a taken number is refused, the others still stored.
        bookctl({"add-book", "--operator", kAdmin, "--set", "编号=B100-2", "--set", "名称=x"});
        // --copies 3 with --sep - numbers the copies B100-1, B100-2 and B100-3; even without
        // --call-number the stored copies continue after T2's 8, B100-1 getting 9 and B100-3
        // TP311/10, so the refused copy leaves no gap.
        r = bookctl({"add-book", "--operator", kAdmin, "--set", "编号=B100", "--set", "名称=x", "--set", "分类号=TP311",
                     "--copies", "3", "--sep", "-"});
        // One refused copy turns the whole run into exit 1 with ok false, while books still lists
        // the copies that were stored.
        QCOMPARE(r.status, 1);
        QCOMPARE(r.json.value("ok").toBool(true), false);
        QCOMPARE(r.json.value("message").toString(), QStringLiteral("保存失败, 因为数据库中已经有这个编号了 (B100-2)"));
        const QJsonArray books = r.json.value("books").toArray();
        QCOMPARE(numbers(books), (QStringList{"B100-1", "B100-3"}));
        QCOMPARE(books[0].toObject().value("zch").toInt(), 9);
        QCOMPARE(books[1].toObject().value("索书号").toString(), QStringLiteral("TP311/10"));
        // The base number B100 is never stored itself, only its suffixed copies, so an exact
        // search on it finds no row.
        r = bookctl({"books", "--field", "编号", "--value", "B100", "--exact"});
        QCOMPARE(r.json.value("rows").toArray().size(), 0);
    }

    void addBookRefusals_data()
    {
        // Each row gives the arguments, the exit status and the message; an empty message accepts
        // any non-empty one, and exit 2 rows check no JSON at all.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("message");
        // base carries the operator and 编号 but no 名称, so on its own it fails the required-field
        // check.
        const QStringList base{"add-book", "--operator", "超级管理员", "--set", "编号=A1"};
        QTest::newRow("required") << base << 1 << "字体加重的项目必须填写完整!";
        // An empty 价格 counts as missing, exactly like a required box left unset.
        QTest::newRow("empty price") << base + QStringList{"--set", "名称=x", "--set", "价格="} << 1 << "字体加重的项目必须填写完整!";
        QTest::newRow("copies zero") << base + QStringList{"--set", "名称=x", "--copies", "0"} << 1 << "请输入要录入的数量!";
        // 借出次数 and py are refused because the registration window has no box for them.
        QTest::newRow("no box") << base + QStringList{"--set", "名称=x", "--set", "借出次数=9"} << 1 << "登记窗口没有这个字段: 借出次数";
        QTest::newRow("py computed") << base + QStringList{"--set", "名称=x", "--set", "py=X"} << 1 << "登记窗口没有这个字段: py";
        // The message for 页数=1.2.3 is not pinned; the row only requires that one is given.
        QTest::newRow("page count") << base + QStringList{"--set", "名称=x", "--set", "页数=1.2.3"} << 1 << "";
        QTest::newRow("unknown operator") << QStringList{"add-book", "--operator", "nobody", "--set", "编号=A1", "--set", "名称=x"}
                                          << 1 << "没有这个管理员: nobody";
        // 小李 is inserted by the test below with qxAddData false, so this row reaches the right
        // check rather than the name check.
        QTest::newRow("no right") << QStringList{"add-book", "--operator", "小李", "--set", "编号=A1", "--set", "名称=x"} << 1
                                  << "没有权限!";
        // Exit 2 marks arguments the tool rejects as usage errors: a --set without =, or --sep
        // without --copies.
        QTest::newRow("malformed set") << QStringList{"add-book", "--operator", "超级管理员", "--set", "编号"} << 2 << "";
        QTest::newRow("sep without copies") << base + QStringList{"--set", "名称=x", "--sep", "-"} << 2 << "";
    }
    void addBookRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        QFETCH(QString, message);
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        // Every row gets this operator without qxAddData; rows that run as the admin are not
        // affected by it.
        t.db().exec(QStringLiteral("insert into 管理员 (AdminName, pwd, qxAddData) values (?, ?, ?)"),
                    {QStringLiteral("小李"), QStringLiteral("1"), false});
        const Run r = Bookctl(t)(args);
        QCOMPARE(r.status, exit);
        if (exit == 1) {
            QCOMPARE(r.json.value("ok").toBool(true), false);
            if (!message.isEmpty())
                QCOMPARE(r.json.value("message").toString(), message);
            else
                QVERIFY(!r.json.value("message").toString().isEmpty());
        }
        // Every refusal, exit 2 included, must leave 图书 empty, so no partial insert may survive.
        QCOMPARE(t.db().scalar(QStringLiteral("select count(*) from 图书")).toInt(), 0);
    }

    // edit-book saves as the editing window does: the set boxes only, py as stored, an
    // empty 物品级别 becomes 普通, an empty 入库时间 stays empty; the window's right and
    // boxes; the row after the edit printed.
    void editBook_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QStringList>("expected"); // column=value of the printed row ("null" for Null), or the message
        // Engine rows are added here by hand rather than through addEngines because each row needs
        // its own args; the %s prefix keeps row names unique across engines.
        for (const char *e : {"sqlite", "postgresql"}) {
            const QString en = QString::fromLatin1(e);
            QTest::addRow("%s title and author", e)
                << en << QStringList{"--set", "名称=It's \"新\"", "--set", "作者=某人"} << 0
                << QStringList{"编号=A1", "名称=It's \"新\"", "作者=某人", "py=SJK", "物品级别=普通", "入库时间=null",
                               "数量=3", "价格=12.5"};
            QTest::addRow("%s entry date", e) << en << QStringList{"--set", "入库时间=2024-12-08"} << 0
                                              << QStringList{"入库时间=2024-12-08 00:00:00", "名称=数据库"};
            QTest::addRow("%s number and price", e) << en << QStringList{"--set", "编号=A9", "--set", "价格=30.25"} << 0
                                                    << QStringList{"编号=A9", "价格=30.25"};
            // --item a1 still finds A1, and the printed 编号 keeps the stored case; ISBN set this
            // way reads back under isbn.
            QTest::addRow("%s item in another case", e) << en << QStringList{"--item", "a1", "--set", "ISBN=7-302"} << 0
                                                        << QStringList{"编号=A1", "isbn=7-302"};
            QTest::addRow("%s no such book", e) << en << QStringList{"--item", "Z9", "--set", "作者=x"} << 1
                                                << QStringList{"没有找到编号为Z9的图书."};
            QTest::addRow("%s without the right", e) << en << QStringList{"--operator", "小王", "--set", "作者=x"} << 1
                                                     << QStringList{"没有权限!"};
            // 数量 can be set at registration but not here, because the editing window has no box
            // for it.
            QTest::addRow("%s stock", e) << en << QStringList{"--set", "数量=9"} << 1
                                         << QStringList{"编辑窗口没有这个字段: 数量"};
            QTest::addRow("%s py", e) << en << QStringList{"--set", "py=X"} << 1 << QStringList{"编辑窗口没有这个字段: py"};
            // A minus sign is outside the allowed keys, so a negative price is refused rather than
            // parsed.
            QTest::addRow("%s price keys", e) << en << QStringList{"--set", "价格=-5"} << 1
                                              << QStringList{"价格只能填写数字和小数点: -5"};
            // 2024-02-30 has the right form but is not a real day, so the check covers the date
            // itself and not only its pattern.
            QTest::addRow("%s bad date", e) << en << QStringList{"--set", "入库时间=2024-02-30"} << 1
                                            << QStringList{"入库时间不是日期(yyyy-mm-dd): 2024-02-30"};
            // B1 already exists in the rows inserted below; the message comes from each engine and
            // differs between them, so only a non-empty one is required.
            QTest::addRow("%s number taken", e) << en << QStringList{"--set", "编号=B1"} << 1 << QStringList{};
            QTest::addRow("%s malformed set", e) << en << QStringList{"--set", "作者"} << 2 << QStringList{};
            // An empty --item is a usage error with exit 2, not a book that cannot be found.
            QTest::addRow("%s no item", e) << en << QStringList{"--item", "", "--set", "作者=x"} << 2 << QStringList{};
        }
    }
    void editBook()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        QFETCH(QStringList, expected);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // 小王 has qxbkxg false, the right the "without the right" rows depend on.
        db.exec(QStringLiteral("insert into 管理员 (AdminName, pwd, qxbkxg) values (?, ?, ?)"),
                {QStringLiteral("小王"), QStringLiteral("1"), false});
        db.exec(QStringLiteral("insert into 图书 (编号, 名称, py, 数量, 价格, 物品级别) values (?,?,?,?,?,?)"),
                {QStringLiteral("A1"), QStringLiteral("数据库"), QStringLiteral("SJK"), 3, QStringLiteral("12.5"), QString()});
        db.exec(QStringLiteral("insert into 图书 (编号, 名称) values ('B1', '另一本')"));
        QStringList full{"edit-book"};
        // The default operator and item are added only when a row lacks its own, so a row
        // overrides either by including that option.
        if (!args.contains(QStringLiteral("--operator")))
            full << "--operator" << kAdmin;
        if (!args.contains(QStringLiteral("--item")))
            full << "--item" << "A1";
        const Run r = Bookctl(t)(full + args);
        QCOMPARE(r.status, exit);
        // After any failure A1 must keep its original 名称 and null 入库时间, showing that a refused
        // edit writes nothing.
        if (exit != 0) {
            if (exit == 1)
                QVERIFY(!r.json.value("message").toString().isEmpty()); // the engine's own, where none is given
            if (!expected.isEmpty())
                QCOMPARE(r.json.value("message").toString(), expected.first());
            QCOMPARE(db.scalar(QStringLiteral("select 名称 from 图书 where 编号='A1'")).toString(), QStringLiteral("数据库"));
            QVERIFY(db.scalar(QStringLiteral("select 入库时间 from 图书 where 编号='A1'")).isNull());
            return;
        }
        const QJsonArray rows = r.json.value("rows").toArray();
        QCOMPARE(rows.size(), 1);
        const QJsonObject row = rows.first().toObject();
        // Each pair is split at its first =, and section from 1 on keeps the rest whole; numbers
        // go through QString::number so 3 shows as 3 and 12.5 as 12.5, and Null as the text null.
        for (const QString &pair : expected) {
            const QJsonValue v = row.value(pair.section(QLatin1Char('='), 0, 0));
            const QString shown = v.isNull() ? QStringLiteral("null")
                                  : v.isDouble() ? QString::number(v.toDouble())
                                                 : v.toString();
            QCOMPARE(shown, pair.section(QLatin1Char('='), 1));
        }
        // Still two rows: an edit, even one that renumbers A1 to A9, updates in place and never
        // adds a row.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from 图书")).toInt(), 2);
    }

    void searches_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QStringList>("expected");
        for (const char *e : {"sqlite", "postgresql"}) {
            // A fuzzy search for 数据 matches both 数据 and 数据库 but not 史记.
            QTest::addRow("%s fuzzy", e) << e << QStringList{"--field", "名称", "--value", "数据"} << 0
                                        << QStringList{"A100", "A1000"};
            // --exact matches only the whole value, so 数据库 drops out.
            QTest::addRow("%s exact", e) << e << QStringList{"--field", "名称", "--value", "数据", "--exact"} << 0
                                        << QStringList{"A100"};
            // The range filters on 入库时间; all three books are registered on the default today, so a
            // range starting that day includes both matches.
            QTest::addRow("%s range", e) << e << QStringList{"--field", "名称", "--value", "数据", "--from", "2024-12-08",
                                                         "--to", "2024-12-09"}
                                        << 0 << QStringList{"A100", "A1000"};
            // A range of one day still takes in that whole day, though the entry times carry a
            // time of day after midnight.
            QTest::addRow("%s range of today alone", e)
                << e << QStringList{"--field", "名称", "--value", "数据", "--from", "2024-12-08", "--to", "2024-12-08"} << 0
                << QStringList{"A100", "A1000"};
            QTest::addRow("%s range excludes", e) << e << QStringList{"--field", "名称", "--value", "数据", "--from",
                                                                  "2024-12-09", "--to", "2024-12-10"}
                                                 << 0 << QStringList{};
            // 编号 compares as text, so A1000 lies between A100 and A200, passes both bounds and
            // comes second in descending order.
            QTest::addRow("%s combined", e) << e << QStringList{"--where", "编号>=A100", "--where", "编号<=A200", "--order",
                                                            "编号", "--desc"}
                                           << 0 << QStringList{"A200", "A1000", "A100"};
            // 书名 is not a searchable field, <> is not an accepted operator, 作者 is outside the
            // sortable list and --field without --value gives nothing to search; each ends with
            // exit 1 and a message, whereas --from without --to is exit 2.
            QTest::addRow("%s unknown field", e) << e << QStringList{"--field", "书名", "--value", "x"} << 1 << QStringList{};
            QTest::addRow("%s unknown operator", e) << e << QStringList{"--where", "编号<>A1"} << 1 << QStringList{};
            QTest::addRow("%s sort outside list", e) << e << QStringList{"--where", "编号>A1", "--order", "作者"} << 1
                                                    << QStringList{};
            QTest::addRow("%s nothing", e) << e << QStringList{"--field", "名称"} << 1 << QStringList{};
            QTest::addRow("%s half range", e) << e << QStringList{"--value", "x", "--from", "2024-12-01"} << 2
                                             << QStringList{};
        }
    }
    void searches()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        QFETCH(QStringList, expected);
        OPEN_TEST_DATABASE(t, engine);
        Bookctl bookctl(t);
        // The books are registered through the tool itself, so their 入库时间 comes from the same path
        // the searches filter on.
        for (const auto &[number, title] : QList<QPair<QString, QString>>{{"A100", "数据"}, {"A1000", "数据库"}, {"A200", "史记"}})
            QCOMPARE(bookctl({"add-book", "--operator", kAdmin, "--set", "编号=" + number, "--set", "名称=" + title}).status, 0);
        const Run r = bookctl(QStringList{"books"} + args);
        QCOMPARE(r.status, exit);
        if (exit == 0) {
            QStringList found = numbers(r.json.value("rows").toArray());
            // Without --where the order is not under test, so results are sorted before comparing;
            // with --where the order set by --order and --desc is compared as returned.
            if (!args.contains(QStringLiteral("--where")))
                found.sort();
            QCOMPARE(found, expected);
        } else if (exit == 1) {
            QVERIFY(!r.json.value("message").toString().isEmpty());
        }
    }

    void periodicalsAndOperators_data() { TestDatabase::addEngines(); }
    void periodicalsAndOperators()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        Bookctl bookctl(t);
        Run r = bookctl({"add-periodical", "--operator", kAdmin, "--set", "编号=Q1", "--set", "名称=读者", "--set",
                         "条形码=977", "--set", "出版时间=2024-05-01", "--set", "issn=1005-1805"});
        QCOMPARE(r.status, 0);
        // py DZ, computed from 名称, comes back at the top level of the reply rather than inside a
        // books array.
        QCOMPARE(r.json.value("py").toString(), QStringLiteral("DZ"));
        // Q2 differs from Q3 below only in lacking 条形码 and is refused, so 条形码 is required for
        // periodicals while 出版时间 and issn are not.
        r = bookctl({"add-periodical", "--operator", kAdmin, "--set", "编号=Q2", "--set", "名称=读者"});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.json.value("message").toString(), QStringLiteral("字体加重的项目必须填写完整!"));
        // --exact with 读 does not match 读者, so no rows come back.
        r = bookctl({"periodicals", "--field", "名称", "--value", "读", "--exact"});
        QCOMPARE(r.json.value("rows").toArray().size(), 0);
        r = bookctl({"periodicals", "--field", "名称", "--value", "读"});
        QCOMPARE(r.status, 0);
        const QJsonObject row = r.json.value("rows").toArray().first().toObject();
        QCOMPARE(row.value("出版时间").toString(), QStringLiteral("2024-05-01"));
        // issn set in lower case reads back under ISSN.
        QCOMPARE(row.value("ISSN").toString(), QStringLiteral("1005-1805"));
        // A periodical's entry time is today at midnight, unlike a book's, which carries the clock
        // time of the run.
        QCOMPARE(row.value("入库时间").toString(), QStringLiteral("2024-12-08 00:00:00"));
        // Without 出版时间 the issue is dated today, where the window's picker starts.
        QCOMPARE(bookctl({"add-periodical", "--operator", kAdmin, "--set", "编号=Q3", "--set", "名称=刊三", "--set",
                          "条形码=978"})
                     .status,
                 0);
        r = bookctl({"periodicals", "--field", "编号", "--value", "Q3", "--exact"});
        QCOMPARE(r.json.value("rows").toArray().first().toObject().value("出版时间").toString(), QStringLiteral("2024-12-08"));

        // The periodicals Q1 and Q3, registered in range by the same operator, are not among the
        // expected 记录数 2, so only these two books are counted; their prices 12.5 and 30 give 总价格
        // 42.5.
        bookctl({"add-book", "--operator", kAdmin, "--set", "编号=A1", "--set", "名称=x", "--set", "价格=12.5"});
        bookctl({"add-book", "--operator", kAdmin, "--set", "编号=A2", "--set", "名称=x", "--set", "价格=30"});
        r = bookctl({"per-operator", "--from", "2024-12-08", "--to", "2024-12-09"});
        QCOMPARE(r.status, 0);
        // Compared as compact JSON so key order, 总价格 as a string and 记录数 as a number are all
        // pinned.
        QCOMPARE(QJsonDocument(r.json.value("rows").toArray()).toJson(QJsonDocument::Compact),
                 QStringLiteral("[{\"总价格\":\"42.5\",\"登记人\":\"超级管理员\",\"记录数\":2}]").toUtf8());
        r = bookctl({"per-operator", "--from", "2024-12-08", "--to", "2024-12-08"});
        QCOMPARE(r.json.value("rows").toArray().size(), 1); // today takes in its whole day
        r = bookctl({"per-operator", "--from", "2024-12-09", "--to", "2024-12-10"});
        QCOMPARE(r.json.value("rows").toArray().size(), 0);
        // A --from that is not a date is a usage error, exit 2.
        QCOMPARE(bookctl({"per-operator", "--from", "x", "--to", "2024-12-10"}).status, 2);
    }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication main that runs each private slot, each _data slot
// feeding the test of the same name.
QTEST_GUILESS_MAIN(TestCatalogueCommands)
#include "tst_catalogue_commands.moc"
