// SPDX-License-Identifier: MIT
// The list grid on both engines: how values are written, sorting and filtering on the
// engine, footers, the current row under keyboard and mouse, refresh, export and print
// rows, and the time to open a 100,000-row result.
#include "GridValues.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestRows.h"

#include "foundation/GridFooterWidget.h"
#include "foundation/GridModel.h"
#include "foundation/GridQuery.h"
#include "foundation/GridWidget.h"
#include "foundation/Money.h"

#include <QAction>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// One row of 图书; a nullptr field is written as SQL Null.
struct Book {
    const char *number;
    const char *name;
    const char *kind; // 分类; nullptr for Null
    const char *price; // nullptr for Null
    int copies;
};

// Six books; 价格 has a Null, two equal prices and the classic 0.1 + 0.2.
const QList<Book> kBooks = {
    {"B1", "红楼梦", "文学", "25.5", 2},   {"B2", "三国演义", "文学", "0.1", 1},
    {"B3", "O'Reilly \"Qt\"", "计算机", "0.2", 3}, {"B4", "算法导论", "计算机", "128", 1},
    {"B5", "无名", nullptr, nullptr, 0},   {"B6", "史记", "历史", "25.5", 4},
};

QVariant textOrNull(const char *s)
{
    // A null QVariant of string type, so the bound column receives Null rather than empty text.
    return s ? QVariant(QString::fromUtf8(s)) : QVariant(QMetaType(QMetaType::QString));
}

void insertBook(const SharedConnection &db, const Book &b)
{
    // Prices go through Money::fromText and toSql, the same path the footers and tests read back;
    // a missing price or category is bound as a typed null.
    TestRows::addItem(db, QStringLiteral("图书"), QString::fromUtf8(b.number), QString::fromUtf8(b.name),
                      {{QStringLiteral("分类"), textOrNull(b.kind)},
                       {QStringLiteral("价格"), b.price ? Money::fromText(QString::fromUtf8(b.price)).toSql()
                                                      : QVariant(QMetaType(QMetaType::QString))},
                       {QStringLiteral("数量"), b.copies}});
}

void insertBooks(const SharedConnection &db)
{
    for (const Book &b : kBooks)
        insertBook(db, b);
}

// 100,000 books in one statement, for the timing.
void insertManyBooks(const SharedConnection &db, int n)
{
    // The recursive CTE yields 1..n. Each book gets 编号 B1..Bn, 分类 cycling through 20 values, 数量 i
    // % 5 in 0..4 and 价格 (i % 1000) × 0.25; for example, i = 1234 gives 58.50.
    db.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                           "insert into 图书 (编号, 名称, 分类, 数量, 价格) "
                           "select 'B' || i, '图书' || i, '分类' || (i % 20), i % 5, (i % 1000) * 0.25 from n"),
            {n});
}

QList<GridColumn> bookColumns()
{
    // Indexes 0..6 in this order are used by the slots: 2 is 分类, 4 is 价格, and 6 is the hidden 简介.
    // 编号 is counted, 数量 and 价格 are summed, and 价格 shows as money.
    return {GridColumn("编号").count(), GridColumn("名称"), GridColumn("分类"),
            GridColumn("数量").sum(), GridColumn("价格").money().sum(), GridColumn("入库时间").date(),
            GridColumn("简介").hide()};
}

QStringList numbersOf(const GridWidget &grid)
{
    // The 编号 values down the grid in the order it shows them.
    return gridColumn(&grid, QStringLiteral("编号"), GridRead::Held);
}

QPoint headerPoint(const GridWidget &grid, int column)
{
    const QHeaderView *header = grid.view()->horizontalHeader();
    // The middle of the section in the header's viewport; sectionViewportPosition follows
    // scrolling and moved sections, so a click there lands on that head.
    return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
}

QAction *menuAction(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    // No entry with that exact text; callers test this with QVERIFY(!...).
    return nullptr;
}

// A window the grid fills, shown offscreen.
struct Window {
    QWidget widget;
    GridWidget *grid;
    Window()
    {
        // Clicks, header geometry and footer layout need a shown, sized widget.
        auto *layout = new QVBoxLayout(&widget);
        layout->setContentsMargins(0, 0, 0, 0);
        grid = new GridWidget(&widget);
        layout->addWidget(grid);
        widget.resize(900, 500);
        widget.show();
        // Only a warning, so a window that never showed fails later at the check that needs it.
        if (!QTest::qWaitForWindowExposed(&widget))
            qWarning("the test window was not exposed");
    }
};

} // namespace

class TestGrid : public QObject {
    Q_OBJECT

private slots:
    // Footers count without the statement's own trailing order, unless a limit needs it.
    void footerStatementDropsOnlyAFreeOrder_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("keepsOrder");
        QTest::newRow("trailing order") << "select * from 图书 order by 1,2" << false;
        QTest::newRow("order with limit") << "select * from 图书 order by 价格 desc limit 2000" << true;
        // The order belongs to the subquery with its limit, so it must stay.
        QTest::newRow("order inside a subquery") << "select * from (select * from 图书 order by 1 limit 5) as t" << true;
        // Text inside quotes is a value, not a clause.
        QTest::newRow("order in a quoted value") << "select * from 图书 where 名称 = 'x order by y'" << true;
        QTest::newRow("no order") << "select * from 图书" << false;
    }
    void footerStatementDropsOnlyAFreeOrder()
    {
        QFETCH(QString, sql);
        QFETCH(bool, keepsOrder);
        GridQuery q;
        q.setStatement(sql);
        // Asks only for a count; the check is whether "order by" survives in the built statement.
        const QString aggregate = q.aggregateSql({{GridQuery::Aggregate::CountAll, QString()}});
        QCOMPARE(aggregate.contains(QStringLiteral("order by"), Qt::CaseInsensitive), keepsOrder);
    }

    // How each kind of column writes its values, captions and hidden columns.
    void writesValuesByKind_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        for (const char *engine : {"sqlite", "postgresql"}) {
            // Names each row "engine name" and supplies the engine column, so each case below runs
            // on both engines.
            auto row = [engine](const char *name) -> QTestData & { return QTest::addRow("%s %s", engine, name) << QString::fromLatin1(engine); };
            row("money two decimals") << "select * from 图书 where 编号 = 'B1'" << "价格" << "25.50";
            row("money exact small") << "select * from 图书 where 编号 = 'B2'" << "价格" << "0.10";
            // A Null price shows as empty text, not 0.00.
            row("money Null") << "select * from 图书 where 编号 = 'B5'" << "价格" << "";
            row("whole number") << "select * from 图书 where 编号 = 'B6'" << "数量" << "4";
            row("quotes kept") << "select * from 图书 where 编号 = 'B3'" << "名称" << "O'Reilly \"Qt\"";
            row("date") << "select * from 借出记录" << "借阅日期" << "2024-05-01";
            row("date-time") << "select * from 管理员日志" << "日期" << "2024-05-01 08:09:10";
            row("yes/no true") << "select * from 管理员 where AdminName = '超级管理员'" << "qxadmin" << "是";
            row("yes/no false") << "select * from 管理员 where AdminName = 'lisi'" << "qxadmin" << "否";
            // A field missing from the result gives empty text instead of an error.
            row("field the result lacks") << "select 编号 from 图书 where 编号 = 'B1'" << "价格" << "";
            row("aggregate alias by value") << "select count(*) as 记录数 from 图书" << "记录数" << "6";
        }
    }

    void writesValuesByKind()
    {
        QFETCH(QString, engine);
        QFETCH(QString, sql);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        OPEN_TEST_DATABASE(t, engine);
        insertBooks(t.db());
        // One row each in 借出记录, 管理员日志 and 管理员, so the date, date-time and false rows return a
        // single row.
        t.db().exec(QStringLiteral("insert into 借出记录 (读者编号, 借阅日期) values (?, ?)"),
                    {QStringLiteral("R1"), QDate(2024, 5, 1)});
        t.db().exec(QStringLiteral("insert into 管理员日志 (事件, 日期) values (?, ?)"),
                    {QStringLiteral("登录"), QDateTime(QDate(2024, 5, 1), QTime(8, 9, 10))});
        t.db().exec(QStringLiteral("insert into 管理员 (AdminName, pwd, qxadmin) values (?, ?, ?)"),
                    {QStringLiteral("lisi"), QStringLiteral("1"), false});

        GridWidget grid;
        // The field under test is column 0, so the model's display text and grid.text must give
        // the same string.
        grid.setColumns({GridColumn(field), GridColumn("编号")});
        grid.open(t.db(), sql);
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.model()->index(0, 0).data().toString(), expected);
        QCOMPARE(grid.text(field), expected);
    }

    void headsAndHiddenColumns_data() { TestDatabase::addEngines(); }
    void headsAndHiddenColumns()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        const QByteArray photo = QByteArray("BM") + QByteArray(4096, '\x7f');
        t.db().exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名, 单位部门, CardId, 卡内金额, pic) values (?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("R1"), QStringLiteral("张三"), QStringLiteral("一班"), QStringLiteral("C9"),
                     Money::fromText(QStringLiteral("3.5")).toSql(), photo});
        GridWidget grid;
        // cardid is listed in lower case, 单位部门 gets the caption 部门, and 卡内金额 is hidden.
        grid.setColumns({GridColumn("读者编号").count(), GridColumn("单位部门", "部门"), GridColumn("cardid"),
                         GridColumn("卡内金额").money().hide(), GridColumn("pic")});
        grid.open(t.db(), QStringLiteral("select * from 读者库"));
        const QAbstractItemModel *m = grid.model();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("读者编号"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("部门"));
        // Listed as cardid, headed as the schema spells it.
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("CardId")); // the schema's spelling
        QVERIFY(grid.view()->isColumnHidden(3));
        // visibleFields keeps the listed spellings and leaves out the hidden 卡内金额.
        QCOMPARE(grid.visibleFields(), (QStringList{"读者编号", "单位部门", "cardid", "pic"}));
        // A picture shows nothing in its cell and is read when asked for.
        QCOMPARE(grid.model()->index(0, 4).data().toString(), QString());
        // The binary column is not read with the page; grid.value fetches it when asked and must
        // return the 4098 bytes as written.
        QVERIFY(grid.model()->index(0, 4).data(GridModel::ValueRole).isNull()); // not in the page
        QCOMPARE(grid.value(QStringLiteral("PIC")).toByteArray(), photo);
        // Values by name in any case, hidden fields and fields not listed included.
        QCOMPARE(grid.value(QStringLiteral("CARDID")).toString(), QStringLiteral("C9"));
        // A hidden money column still formats: 3.5 becomes 3.50.
        QCOMPARE(grid.text(QStringLiteral("卡内金额")), QStringLiteral("3.50"));
        QCOMPARE(grid.value(QStringLiteral("读者姓名")).toString(), QStringLiteral("张三"));
        QVERIFY(!grid.value(QStringLiteral("没有这列")).isValid());
        grid.setCaption(QStringLiteral("cardid"), QStringLiteral("卡号"));
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("卡号"));
        // Export captions follow the result's fields, so they include 读者姓名, which is no grid
        // column, and they keep CardId despite the caption 卡号 set above.
        QCOMPARE(grid.exportCaptions().mid(0, 2), (QStringList{"读者编号", "读者姓名"}));
        QVERIFY(grid.exportCaptions().contains(QStringLiteral("CardId")));

        // No column list: every field, headed as the schema spells it.
        GridWidget all;
        all.open(t.db(), QStringLiteral("select 读者编号, cardid from 读者库"));
        QCOMPARE(all.model()->columnCount(), 2);
        QCOMPARE(all.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("CardId"));
    }

    // A click on a head sorts on the engine (up, then down), Null first going up; the
    // statement's own order holds until then.
    void sortsByHeadClick_data() { TestDatabase::addEngines(); }
    void sortsByHeadClick()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        insertBooks(t.db());
        Window w;
        GridWidget &grid = *w.grid;
        grid.setColumns(bookColumns());
        grid.setKeyField(QStringLiteral("编号"));
        // The parameter 0 keeps all six books; until a head is clicked, the statement's own
        // descending order holds.
        grid.open(t.db(), QStringLiteral("select * from 图书 where 数量 >= ? order by 编号 desc"), {0});
        QCOMPARE(numbersOf(grid), (QStringList{"B6", "B5", "B4", "B3", "B2", "B1"}));

        QWidget *heads = grid.view()->horizontalHeader()->viewport();
        // Column 4 is 价格.
        QTest::mouseClick(heads, Qt::LeftButton, {}, headerPoint(grid, 4)); // 价格
        QCOMPARE(grid.sortField(), QStringLiteral("价格"));
        QCOMPARE(grid.sortOrder(), Qt::AscendingOrder);
        // Going up, B5's Null comes first, then 0.1, 0.2 and the two 25.5s as B1, B6, then 128.
        QCOMPARE(numbersOf(grid), (QStringList{"B5", "B2", "B3", "B1", "B6", "B4"}));
        QCOMPARE(grid.view()->horizontalHeader()->sortIndicatorSection(), 4);

        QTest::mouseClick(heads, Qt::LeftButton, {}, headerPoint(grid, 4));
        QCOMPARE(grid.sortOrder(), Qt::DescendingOrder);
        // Going down, the Null is last, and the equal prices still come as B1, B6.
        QCOMPARE(numbersOf(grid), (QStringList{"B4", "B1", "B6", "B3", "B2", "B5"}));

        QTest::mouseClick(heads, Qt::LeftButton, {}, headerPoint(grid, 1)); // 名称 (text)
        // For the text column only the sort field and the row count are checked.
        QCOMPARE(grid.sortField(), QStringLiteral("名称"));
        QCOMPARE(grid.rowCount(), 6);

        // A new statement keeps the sort.
        grid.open(t.db(), QStringLiteral("select * from 图书 where 分类 = ?"), {QStringLiteral("计算机")});
        grid.sortBy(QStringLiteral("价格"), Qt::DescendingOrder);
        QCOMPARE(numbersOf(grid), (QStringList{"B4", "B3"}));
        grid.open(t.db(), QStringLiteral("select * from 图书 where 分类 = ?"), {QStringLiteral("文学")});
        QCOMPARE(numbersOf(grid), (QStringList{"B1", "B2"}));
        grid.clearSort();
        QVERIFY(grid.sortField().isEmpty());
    }

    // The head's menu lists the column's values; choosing one filters on the engine,
    // with the value bound (quotes in it are harmless); the footers follow the filter.
    void filtersByColumnValues_data() { TestDatabase::addEngines(); }
    void filtersByColumnValues()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        insertBooks(t.db());
        Window w;
        GridWidget &grid = *w.grid;
        grid.setColumns(bookColumns());
        grid.open(t.db(), QStringLiteral("select * from 图书"));

        // Column 2 is 分类; the caller owns the returned menu.
        std::unique_ptr<QMenu> menu(grid.createFilterMenu(2)); // 分类
        QStringList labels;
        for (QAction *a : menu->actions())
            if (a->isCheckable())
                labels << a->text();
        // (全部) takes every row, and (空白) takes the Nulls, before the values.
        QCOMPARE(labels, (QStringList{"(全部)", "(空白)", "历史", "文学", "计算机"}));
        menuAction(menu.get(), QStringLiteral("文学"))->trigger();
        QCOMPARE(numbersOf(grid), (QStringList{"B1", "B2"}));
        QCOMPARE(grid.footerText(QStringLiteral("编号")), QStringLiteral("2"));
        // The footers cover only the filtered rows: 25.5 + 0.1 = 25.60.
        QCOMPARE(grid.footerText(QStringLiteral("价格")), QStringLiteral("25.60"));
        QVERIFY(grid.findChild<QWidget *>(QStringLiteral("filterBar"))->isVisible());
        QCOMPARE(grid.findChild<QLabel *>(QStringLiteral("filterLabel"))->text(), QStringLiteral("过滤: 分类 = 文学"));

        // A second column's filter applies as well; its menu lists only what is left.
        menu.reset(grid.createFilterMenu(1)); // 名称
        // 史记 is in 历史, so it is gone from 名称's menu while 分类 = 文学 holds.
        QVERIFY(!menuAction(menu.get(), QStringLiteral("史记")));
        // The filters combine: 分类 = 文学 and 名称 = 三国演义 leave only B2.
        grid.setFilter(QStringLiteral("名称"), {QStringLiteral("三国演义")});
        QCOMPARE(numbersOf(grid), QStringList{"B2"});
        grid.clearFilters();
        QCOMPARE(grid.rowCount(), 6);
        QVERIFY(!grid.findChild<QWidget *>(QStringLiteral("filterBar"))->isVisible());

        // A value with both quote characters, and Null.
        grid.setFilter(QStringLiteral("名称"), {QStringLiteral("O'Reilly \"Qt\"")});
        QCOMPARE(numbersOf(grid), QStringList{"B3"});
        grid.clearFilter(QStringLiteral("名称"));
        menu.reset(grid.createFilterMenu(2));
        menuAction(menu.get(), QStringLiteral("(空白)"))->trigger();
        QCOMPARE(numbersOf(grid), QStringList{"B5"});
        // A sum over only Null prices shows 0.00, not empty text.
        QCOMPARE(grid.footerText(QStringLiteral("价格")), QStringLiteral("0.00"));
        menu.reset(grid.createFilterMenu(2));
        // The menu marks the filter in force.
        QVERIFY(menuAction(menu.get(), QStringLiteral("(空白)"))->isChecked());
        menuAction(menu.get(), QStringLiteral("(全部)"))->trigger();
        QCOMPARE(grid.rowCount(), 6);

        // A new statement drops the filters.
        grid.setFilter(QStringLiteral("分类"), {QStringLiteral("历史")});
        grid.open(t.db(), QStringLiteral("select * from 图书"));
        QCOMPARE(grid.rowCount(), 6);
        QVERIFY(grid.filteredFields().isEmpty());
    }

    // Footers in the formats the windows ask for, exact for money on both engines.
    void footers_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("moneySum");
        QTest::addColumn<QString>("count");
        for (const char *engine : {"sqlite", "postgresql"}) {
            auto row = [engine](const char *name) -> QTestData & { return QTest::addRow("%s %s", engine, name) << QString::fromLatin1(engine); };
            // Columns after the engine: the prices inserted, the sum's format, the expected sum
            // and the count of non-Null prices.
            row("two decimals") << QStringList{"25", "7.5"} << "" << "32.50" << "2";
            row("0.1 + 0.2 exactly") << QStringList{"0.1", "0.2"} << "" << "0.30" << "2";
            // 0.0049 + 0.0001 = 0.0050 is summed first and shown as 0.01; rounding each value
            // first would give 0.00.
            row("four decimals rounded for display") << QStringList{"0.0049", "0.0001"} << "" << "0.01" << "2";
            // Format "0" shows 12.9 as 13.
            row("whole-number format") << QStringList{"12.5", "0.4"} << "0" << "13" << "2";
            row("negative") << QStringList{"-4", "1.25"} << "0.00" << "-2.75" << "2";
            // The empty text is inserted as Null: the sum skips it, and the count of 价格 is 1 while
            // the id count stays 2.
            row("Null not counted") << QStringList{"5", ""} << "" << "5.00" << "1";
            row("empty") << QStringList{} << "" << "0.00" << "0";
            QStringList many;
            for (int i = 0; i < 1000; ++i)
                many << QStringLiteral("0.01");
            row("a thousand cents") << many << "" << "10.00" << "1000";
        }
    }

    void footers()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, prices);
        QFETCH(QString, format);
        QFETCH(QString, moneySum);
        QFETCH(QString, count);
        OPEN_TEST_DATABASE(t, engine);
        {
            // All rows are committed together by one transaction.
            Transaction tx(t.db());
            for (int i = 0; i < prices.size(); ++i)
                t.db().exec(QStringLiteral("insert into 借出记录 (读者编号, 价格, 实际租期) values (?, ?, ?)"),
                            {QStringLiteral("R%1").arg(i),
                             prices[i].isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                 : Money::fromText(prices[i]).toSql(),
                             i});
            tx.commit();
        }
        GridWidget grid;
        grid.setColumns({GridColumn("id").count("0"), GridColumn("价格").money().sum(format),
                         GridColumn("实际租期").sum(), GridColumn("读者编号")});
        // The condition holds for every row, Nulls included.
        grid.open(t.db(), QStringLiteral("select * from 借出记录 where 价格 is not null or 价格 is null"));
        QCOMPARE(grid.footerText(QStringLiteral("价格")), moneySum);
        // ID in upper case still finds the id column.
        QCOMPARE(grid.footerText(QStringLiteral("ID")), QString::number(prices.size()));
        // A column with no aggregate has an empty footer.
        QCOMPARE(grid.footerText(QStringLiteral("读者编号")), QString());
        const int n = int(prices.size());
        QCOMPARE(grid.footerText(QStringLiteral("实际租期")), QString::number(n * (n - 1) / 2));
        // A count of a field leaves out its Nulls.
        grid.setColumns({GridColumn("价格").count()});
        grid.refresh();
        QCOMPARE(grid.footerText(QStringLiteral("价格")), count);
        QCOMPARE(grid.count(QStringLiteral("价格")), count.toLongLong());
        Money exact;
        for (const QString &p : prices)
            exact += Money::fromText(p);
        // moneySum must equal the same prices added up in Money.
        QCOMPARE(grid.moneySum(QStringLiteral("价格")), exact);
    }

    // Columns fit their heads and rows when rows first arrive, also after an empty open;
    // from then on the widths stay, the operator's own included. Steps: "none", "short"
    // or "long" open the grid on those books, "resize N" is the operator setting 编号's
    // width. 编号's width at the end: -1 fitted to the long number, -2 as after the first
    // step, else that many pixels; 名称 is fitted to the long title up to the cap.
    void columnsFitWhenRowsFirstArrive_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("numberWidth");
        QTest::addColumn<bool>("titleCapped");
        QTest::newRow("rows at once") << QStringList{"long"} << -1 << true;
        QTest::newRow("empty, then rows") << QStringList{"none", "long"} << -1 << true;
        QTest::newRow("empty twice, then rows") << QStringList{"none", "none", "long"} << -1 << true;
        QTest::newRow("rows, then others: kept") << QStringList{"short", "long"} << -2 << false;
        QTest::newRow("rows, none, others: kept") << QStringList{"short", "none", "long"} << -2 << false;
        QTest::newRow("operator's width while empty") << QStringList{"none", "resize 77", "long"} << 77 << true;
        QTest::newRow("operator's width on rows") << QStringList{"short", "resize 120", "long"} << 120 << false;
    }
    void columnsFitWhenRowsFirstArrive()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, numberWidth);
        QFETCH(bool, titleCapped);
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        const QString longNumber = QStringLiteral("2026000000000012345");
        const QString longTitle = QStringLiteral("中华人民共和国图书馆分类法第五版使用手册及其各类目的详细说明与实例");
        insertBook(t.db(), {"B1", "短", "文学", "1", 1});
        TestRows::addItem(t.db(), QStringLiteral("图书"), longNumber, longTitle, {{QStringLiteral("分类"), QStringLiteral("长")}});
        const QHash<QString, QString> where{{QStringLiteral("none"), QStringLiteral("1 = 0")},
                                            {QStringLiteral("short"), QStringLiteral("编号 = 'B1'")},
                                            {QStringLiteral("long"), QStringLiteral("1 = 1")}};
        Window w;
        GridWidget &grid = *w.grid;
        grid.setColumns({GridColumn("编号").count(), GridColumn("名称"), GridColumn("分类")});
        QHeaderView *header = grid.view()->horizontalHeader();
        // 编号's width after the first step, used where a row expects -2.
        int afterFirst = -1;
        for (const QString &step : steps) {
            if (step.startsWith(QLatin1String("resize ")))
                header->resizeSection(0, step.mid(7).toInt());
            else
                grid.open(t.db(), QStringLiteral("select * from 图书 where ") + where.value(step) + QStringLiteral(" order by 编号"));
            if (afterFirst < 0)
                afterFirst = header->sectionSize(0);
        }
        const QFontMetrics metrics(grid.view()->font());
        const int number = header->sectionSize(0), title = header->sectionSize(1);
        if (numberWidth == -1) {
            // Fitted means at least the long number's width and at most 300.
            QVERIFY2(number >= metrics.horizontalAdvance(longNumber) && number <= 300, qPrintable(QString::number(number)));
        } else {
            QCOMPARE(number, numberWidth == -2 ? afterFirst : numberWidth);
            QVERIFY(number < metrics.horizontalAdvance(longNumber)); // it did not fit again
        }
        // 300 is where fitting stops; otherwise the short title's width stayed, under half the
        // long title's.
        if (titleCapped)
            QCOMPARE(title, 300);
        else
            QVERIFY2(title < metrics.horizontalAdvance(longTitle) / 2, qPrintable(QString::number(title)));
        // The widths stay from here on.
        header->resizeSection(2, 33);
        grid.open(t.db(), QStringLiteral("select * from 图书 order by 编号 desc"));
        QCOMPARE(header->sectionSize(0), number);
        QCOMPARE(header->sectionSize(2), 33);
    }

    // Every footer value is drawn whole with its caption, away from the others and
    // inside the footer line, whatever the width of its column or of the grid: the
    // 102.60 of a narrowed 价格 column, in a wide grid (one line) and in narrow ones
    // (the values wrap onto more lines).
    void footersAreNeverCut_data()
    {
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("wide grid") << 900 << false;
        QTest::newRow("narrow grid") << 260 << true;
        QTest::newRow("very narrow grid") << 150 << true;
    }
    void footersAreNeverCut()
    {
        QFETCH(int, gridWidth);
        QFETCH(bool, wraps);
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        insertBook(t.db(), {"B1", "红楼梦", "文学", "50.3", 1});
        insertBook(t.db(), {"B2", "三国演义", "文学", "25.1", 1});
        insertBook(t.db(), {"B3", "史记", "历史", "27.2", 1});
        Window w;
        GridWidget &grid = *w.grid;
        grid.setColumns({GridColumn("编号").count(), GridColumn("名称"), GridColumn("数量").sum(),
                         GridColumn("价格").money().sum()});
        grid.open(t.db(), QStringLiteral("select * from 图书"));
        QHeaderView *header = grid.view()->horizontalHeader();
        // The minimum section size makes 价格 narrower than 102.60, which is checked further down.
        header->resizeSection(3, header->minimumSectionSize()); // the operator narrows 价格
        w.widget.resize(gridWidth, 300);
        // Lets the resize reach the layout and the footer before anything is measured.
        QCoreApplication::processEvents();

        // 50.3 + 25.1 + 27.2 = 102.60.
        QCOMPARE(grid.footerText(QStringLiteral("价格")), QStringLiteral("102.60"));
        const QStringList fields{QStringLiteral("编号"), QStringLiteral("数量"), QStringLiteral("价格")};
        // A count reads 共 N 条; a sum reads the caption, 合计 and the value; 名称 has no label.
        const QStringList labels{QStringLiteral("共 3 条"), QStringLiteral("数量合计 3"), QStringLiteral("价格合计 102.60")};
        for (int i = 0; i < fields.size(); ++i)
            QCOMPARE(grid.footerLabel(fields[i]), labels[i]);
        QCOMPARE(grid.footerLabel(QStringLiteral("名称")), QString());

        auto *footer = grid.findChild<GridFooterWidget *>(QStringLiteral("gridFooter"));
        QVERIFY(footer && footer->isVisible());
        QVERIFY(grid.rect().contains(footer->geometry()));
        const QImage image = footer->grab().toImage();
        const QFontMetrics metrics(footer->font());
        QList<QRect> rects;
        for (int i = 0; i < fields.size(); ++i) {
            // itemRect takes a model column; each item must lie inside the footer, be wide enough
            // for its label and overlap no earlier item.
            const QRect r = footer->itemRect(grid.model()->columnOf(fields[i]));
            QVERIFY2(footer->rect().contains(r), qPrintable(labels[i]));
            QVERIFY2(r.width() >= metrics.horizontalAdvance(labels[i]), qPrintable(labels[i]));
            for (const QRect &other : rects)
                QVERIFY2(!other.intersects(r), qPrintable(labels[i]));
            rects << r;
            // The ink spans the whole text, not the column's few pixels.
            int left = image.width(), right = -1;
            // Finds the leftmost and rightmost dark pixels (gray below 128) in the item; their
            // span must reach 90% of the label's width, so the text is drawn whole, not clipped to
            // the column.
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        left = qMin(left, x);
                        right = qMax(right, x);
                    }
            QVERIFY2(right - left >= metrics.horizontalAdvance(labels[i]) * 9 / 10, qPrintable(labels[i]));
        }
        // Without this, the narrow column would not be narrower than its value, and the checks
        // above would prove nothing.
        QVERIFY(header->sectionSize(3) < metrics.horizontalAdvance(QStringLiteral("102.60")));
        QSet<int> tops;
        for (const QRect &r : rects)
            tops << r.top();
        // More than one distinct top means the labels wrapped onto more lines.
        QCOMPARE(tops.size() > 1, wraps);
        // heightForWidth(10000) is the height of one line; the footer must be exactly that per
        // line.
        QCOMPARE(footer->height(), int(tops.size()) * footer->heightForWidth(10000)); // as high as its lines

        // The values follow the columns on screen; a hidden column's value goes, a new
        // caption names its sum.
        header->moveSection(3, 0);
        // With 价格 moved first on screen, its item comes before 编号's, either to its left or on an
        // earlier line.
        QVERIFY(footer->itemRect(3).left() < footer->itemRect(0).left() || footer->itemRect(3).top() < footer->itemRect(0).top());
        grid.setColumnHidden(QStringLiteral("数量"), true);
        QCOMPARE(grid.footerLabel(QStringLiteral("数量")), QString());
        // Model column 2 is 数量, now hidden.
        QVERIFY(footer->itemRect(2).isNull());
        grid.setCaption(QStringLiteral("价格"), QStringLiteral("金额"));
        QCOMPARE(grid.footerLabel(QStringLiteral("价格")), QStringLiteral("金额合计 102.60"));
    }

    // The current row follows the keyboard and the mouse, with one signal per move,
    // across the pages the rows are read in.
    void currentRowFollowsKeyboardAndMouse_data() { TestDatabase::addEngines(); }
    void currentRowFollowsKeyboardAndMouse()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // A hundred rows past one page, so the last row lies outside the first page.
        const int n = GridModel::kPageSize + 100;
        insertManyBooks(t.db(), n);
        Window w;
        GridWidget &grid = *w.grid;
        grid.setColumns(bookColumns());
        QSignalSpy moved(&grid, &GridWidget::currentRowChanged);
        grid.open(t.db(), QStringLiteral("select * from 图书 order by 数量, 编号"));
        QCOMPARE(grid.rowCount(), n);
        // Opening makes row 0 current and signals once.
        QCOMPARE(moved.size(), 1);
        QCOMPARE(grid.currentRow(), 0);
        QCOMPARE(grid.model()->pagesRead(), 1);
        const QString first = grid.value(QStringLiteral("编号")).toString();

        grid.view()->setFocus();
        QTest::keyClick(grid.view(), Qt::Key_Down);
        QCOMPARE(grid.currentRow(), 1);
        QCOMPARE(moved.size(), 2);
        QCOMPARE(moved.last().at(0).toInt(), 1);
        QVERIFY(grid.value(QStringLiteral("编号")).toString() != first);
        QTest::keyClick(grid.view(), Qt::Key_Up);
        QCOMPARE(grid.value(QStringLiteral("编号")).toString(), first);

        // The last row: read from its own page, values right.
        QTest::keyClick(grid.view(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid.currentRow(), n - 1);
        QCOMPARE(grid.value(QStringLiteral("数量")).toInt(), 4);
        QCOMPARE(grid.value(QStringLiteral("编号")).toString(), QStringLiteral("B99"));
        QVERIFY(grid.model()->pagesRead() <= 3);

        QTest::keyClick(grid.view(), Qt::Key_Home, Qt::ControlModifier);
        const QRect third = grid.view()->visualRect(grid.model()->index(2, 1));
        const int before = int(moved.size());
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(grid.currentRow(), 2);
        QCOMPARE(moved.size(), before + 1);
        // value(row, field) reads any row; for the current row it matches value(field).
        QCOMPARE(grid.value(QStringLiteral("编号")).toString(), grid.value(2, QStringLiteral("编号")).toString());

        QSignalSpy activated(&grid, &GridWidget::rowActivated);
        // A double click activates the clicked row 2; Return after Down activates row 3.
        QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().at(0).toInt(), 2);
        QTest::keyClick(grid.view(), Qt::Key_Down);
        QTest::keyClick(grid.view(), Qt::Key_Return);
        QCOMPARE(activated.size(), 2);
        QCOMPARE(activated.last().at(0).toInt(), 3);

        // locate moves the current row to the match and returns false when no row has the value.
        QVERIFY(grid.locate(QStringLiteral("编号"), QStringLiteral("b600"))); // without regard to case
        QCOMPARE(grid.value(QStringLiteral("编号")).toString(), QStringLiteral("B600"));
        QVERIFY(!grid.locate(QStringLiteral("编号"), QStringLiteral("B601")));
    }

    // Refresh shows the rows as they are now and keeps the current row: by key when the
    // grid has one, else by position.
    void refreshKeepsTheCurrentRow_data() { TestDatabase::addEngines(); }
    void refreshKeepsTheCurrentRow()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        insertBooks(t.db());
        GridWidget grid;
        grid.setColumns(bookColumns());
        grid.setKeyField(QStringLiteral("编号"));
        grid.open(t.db(), QStringLiteral("select * from 图书 order by 编号"));
        // Sorted by 名称 over the statement's order; B4 is found by its key.
        grid.sortBy(QStringLiteral("名称"));
        QVERIFY(grid.locate(QStringLiteral("编号"), QStringLiteral("B4")));
        const int row = grid.currentRow();

        // A row that sorts first pushes B4 down; a change to B4 shows.
        insertBook(t.db(), {"B0", "0 开头", "文学", "1", 1});
        t.db().exec(QStringLiteral("update 图书 set 价格 = ? where 编号 = ?"),
                    {Money::fromYuan(99).toSql(), QStringLiteral("B4")});
        QSignalSpy moved(&grid, &GridWidget::currentRowChanged);
        grid.refresh();
        QCOMPARE(grid.rowCount(), 7);
        // The key field finds B4 at row + 1 after refresh, with a single currentRowChanged.
        QCOMPARE(grid.currentRow(), row + 1);
        QCOMPARE(grid.value(QStringLiteral("编号")).toString(), QStringLiteral("B4"));
        QCOMPARE(grid.text(QStringLiteral("价格")), QStringLiteral("99.00"));
        QCOMPARE(moved.size(), 1);
        QCOMPARE(grid.sortField(), QStringLiteral("名称"));

        // The current row gone: the same position.
        t.db().exec(QStringLiteral("delete from 图书 where 编号 = ?"), {QStringLiteral("B4")});
        grid.refresh();
        // With the key gone, the current row stays at the same position.
        QCOMPARE(grid.currentRow(), row + 1);
        // Everything gone: no row.
        t.db().exec(QStringLiteral("delete from 图书"));
        grid.refresh();
        // No rows left: the current row is -1, the signal carries -1 and the count reads 0.
        QCOMPARE(grid.currentRow(), -1);
        QCOMPARE(moved.last().at(0).toInt(), -1);
        QVERIFY(!grid.value(QStringLiteral("编号")).isValid());
        QCOMPARE(grid.footerText(QStringLiteral("编号")), QStringLiteral("0"));
    }

    // A statement the engine refuses: the message, and the grid keeps its rows. The same
    // for a sort the operator asks for.
    void refusedStatementKeepsTheGrid_data() { TestDatabase::addEngines(); }
    void refusedStatementKeepsTheGrid()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        insertBooks(t.db());
        GridWidget grid;
        grid.setColumns(bookColumns());
        grid.open(t.db(), QStringLiteral("select * from 图书"));
        // The refused open throws DatabaseError and keeps the old rows and statement; refresh
        // reruns that old statement.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, grid.open(t.db(), QStringLiteral("select * from 没有这个表")));
        QCOMPARE(grid.rowCount(), 6);
        QCOMPARE(grid.statement(), QStringLiteral("select * from 图书"));
        grid.refresh();
        QCOMPARE(grid.rowCount(), 6);
    }

    // Export runs the statement again with the sort and filter; print rows are the
    // grid's texts in the grid's order.
    void exportAndPrintRows_data() { TestDatabase::addEngines(); }
    void exportAndPrintRows()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        insertBooks(t.db());
        GridWidget grid;
        grid.setColumns(bookColumns());
        grid.open(t.db(), QStringLiteral("select * from 图书 where 编号 <> ?"), {QStringLiteral("B6")});
        grid.setFilter(QStringLiteral("分类"), {QStringLiteral("文学"), QStringLiteral("计算机")});
        grid.sortBy(QStringLiteral("价格"), Qt::DescendingOrder);

        // The rerun binds the parameter (no B6), applies the filter (no B5, whose category is
        // Null) and sorts by 价格 descending.
        QSqlQuery q = grid.exportQuery();
        QCOMPARE(q.record().count(), grid.model()->record().count());
        QStringList exported;
        while (q.next())
            exported << q.value(q.record().indexOf(QStringLiteral("编号"))).toString();
        QCOMPARE(exported, (QStringList{"B4", "B1", "B3", "B2"}));

        // rowTexts gives the shown texts, e.g. 128 as 128.00.
        const QList<QStringList> rows = grid.rowTexts({QStringLiteral("编号"), QStringLiteral("价格")});
        QCOMPARE(rows, (QList<QStringList>{{"B4", "128.00"}, {"B1", "25.50"}, {"B3", "0.20"}, {"B2", "0.10"}}));
        QCOMPARE(grid.rowTexts().first().size(), grid.visibleFields().size());
        QCOMPARE(grid.captions({QStringLiteral("编号"), QStringLiteral("价格")}), (QStringList{"编号", "价格"}));
        // Over the four filtered rows: 128 + 25.5 + 0.2 + 0.1 = 153.8, and 数量 1 + 2 + 3 + 1 = 7.
        QCOMPARE(grid.moneySum(QStringLiteral("价格")), Money::fromText(QStringLiteral("153.8")));
        QCOMPARE(grid.sum(QStringLiteral("数量")).toLongLong(), 7);
    }

    // The grid reads no statement past a call, so a write on the same connection works
    // while rows are still unread, also after another connection wrote (an open SQLite
    // read would hold an old snapshot and fail with "database is locked").
    void unreadRowsDoNotBlockWrites_data() { TestDatabase::addEngines(); }
    void unreadRowsDoNotBlockWrites()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // Three pages of rows, so some remain unread after opening.
        insertManyBooks(t.db(), 3 * GridModel::kPageSize);
        GridWidget grid;
        grid.setColumns(bookColumns());
        grid.open(t.db(), QStringLiteral("select * from 图书"));
        QVERIFY(grid.model()->pagesRead() < 3);

        SharedConnection other(QStringLiteral("grid-other"));
        QString error;
        QVERIFY2(other.open(ConnectionSettings::parse(t.connectionString()), &error), qPrintable(error));
        // The other connection writes first; then the grid's own connection writes in a
        // transaction while rows are still unread.
        other.exec(QStringLiteral("update 图书 set 数量 = 9 where 编号 = ?"), {QStringLiteral("B1")});
        {
            Transaction tx(t.db());
            t.db().exec(QStringLiteral("update 图书 set 数量 = 8 where 编号 = ?"), {QStringLiteral("B2")});
            tx.commit();
        }
        other.close();
        grid.refresh();
        QVERIFY(grid.locate(QStringLiteral("编号"), QStringLiteral("B2")));
        // Refresh must show B2's new 数量 of 8.
        QCOMPARE(grid.value(QStringLiteral("数量")).toInt(), 8);
    }

    // Not a timed test: prints how long opening, sorting and filtering 100,000 rows take.
    void opensLargeResult_data() { TestDatabase::addEngines(); }
    void opensLargeResult()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        const int n = 100000;
        insertManyBooks(t.db(), n);
        Window w;
        GridWidget &grid = *w.grid;
        grid.setColumns(bookColumns());
        grid.setKeyField(QStringLiteral("编号"));

        QElapsedTimer timer;
        timer.start();
        grid.open(t.db(), QStringLiteral("select * from 图书"));
        QCoreApplication::processEvents();
        const qint64 openMs = timer.restart();
        grid.sortBy(QStringLiteral("价格"), Qt::DescendingOrder);
        QCoreApplication::processEvents();
        const qint64 sortMs = timer.restart();
        grid.setFilter(QStringLiteral("分类"), {QStringLiteral("分类7")});
        QCoreApplication::processEvents();
        const qint64 filterMs = timer.restart();
        grid.clearFilters();
        grid.view()->setFocus();
        timer.restart();
        QTest::keyClick(grid.view(), Qt::Key_End, Qt::ControlModifier);
        QCoreApplication::processEvents();
        const qint64 endMs = timer.elapsed();

        // The times are only printed; no limit is checked.
        qDebug().noquote() << QStringLiteral("%1: %2 rows: open %3 ms, sort %4 ms, filter %5 ms, to last row %6 ms")
                                  .arg(engine).arg(n).arg(openMs).arg(sortMs).arg(filterMs).arg(endMs);
        QCOMPARE(grid.rowCount(), n);
        QCOMPARE(grid.currentRow(), n - 1);
        QCOMPARE(grid.footerText(QStringLiteral("编号")), QString::number(n));
        // 0.25 × (0 + 1 + … + 999) per thousand rows.
        QCOMPARE(grid.footerText(QStringLiteral("价格")), QStringLiteral("12487500.00"));
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
