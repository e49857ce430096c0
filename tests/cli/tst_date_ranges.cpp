// SPDX-License-Identifier: MIT
// Every date range of bookctl, through the cores the windows use, on both engines: a range
// takes in the whole of its days. A row stamped at the from-date's midnight or at
// 23:59:59 of the to-date (today) is listed and counted; one of the second before the
// from-date or of the next day's midnight is not. The date-time columns (入库时间, 登记日期,
// 收入.时间) and the loan dates, which are whole days, alike.
#include "BookCtl.h"
#include "TestDatabase.h"
#include "TestRows.h"
#include "foundation/Money.h"

#include <QJsonArray>
#include <QMap>
#include <QTest>

namespace {
const QString kFrom = QStringLiteral("2024-12-01");
const QString kTo = QStringLiteral("2024-12-08"); // today

// One row stamped `at` in each table a range reads.
void storeRowsAt(const SharedConnection &db, const QDateTime &at)
{
    const QString yes = QStringLiteral("是");
    TestRows::addItem(db, QStringLiteral("图书"), QStringLiteral("B1"), QStringLiteral("书"),
                      {{QStringLiteral("入库时间"), at}, {QStringLiteral("登记人"), QStringLiteral("甲")}});
    TestRows::addItem(db, QStringLiteral("期刊"), QStringLiteral("Q1"), QStringLiteral("刊"),
                      {{QStringLiteral("入库时间"), at}});
    TestRows::addReader(db, QStringLiteral("R1"), QStringLiteral("张三"), {{QStringLiteral("登记日期"), at}});
    TestRows::insert(db, QStringLiteral("收入"),
                     {{QStringLiteral("项目"), QStringLiteral("充值")}, {QStringLiteral("时间"), at},
                      {QStringLiteral("读者编号"), QStringLiteral("R1")},
                      {QStringLiteral("金额"), Money::fromYuan(5).toSql()}});
    TestRows::addLoan(db, {{QStringLiteral("借阅日期"), at.date()}, {QStringLiteral("已还"), yes},
                           {QStringLiteral("归还日期"), at.date()}});
}

// A command over the range and what of its output counts the row: the rows it lists, or
// one count of `counts`.
struct RangeCommand {
    const char *what;
    QStringList args;
    QString countKey; // empty: the size of "rows"
};

const QList<RangeCommand> &rangeCommands()
{
    static const QList<RangeCommand> commands{
        {"books (入库时间)", {"books", "--from", kFrom, "--to", kTo}, {}},
        {"per-operator (入库时间)", {"per-operator", "--from", kFrom, "--to", kTo}, {}},
        {"readers (登记日期)", {"readers", "--from", kFrom, "--to", kTo}, {}},
        {"income (时间)", {"income", "--from", kFrom, "--to", kTo}, {}},
        {"loans (借阅日期)", {"loans", "--lent-from", kFrom, "--lent-to", kTo}, {}},
        {"loans (归还日期)", {"loans", "--returned-from", kFrom, "--returned-to", kTo}, {}},
        {"counts 图书入库数", {"counts", "--from", kFrom, "--to", kTo}, QStringLiteral("图书入库数")},
        {"counts 期刊入库数", {"counts", "--from", kFrom, "--to", kTo}, QStringLiteral("期刊入库数")},
        {"counts 读者登记数", {"counts", "--from", kFrom, "--to", kTo}, QStringLiteral("读者登记数")},
        {"counts 借出次数", {"counts", "--from", kFrom, "--to", kTo}, QStringLiteral("借出次数")},
        {"counts 归还次数", {"counts", "--from", kFrom, "--to", kTo}, QStringLiteral("归还次数")},
    };
    return commands;
}
} // namespace

class TestDateRanges : public QObject
{
    Q_OBJECT

private slots:
    void wholeDays_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<bool>("inRange");
        for (const char *e : {"sqlite", "postgresql"}) {
            const QString en = QString::fromLatin1(e);
            QTest::addRow("%s 23:59:59 of the to-date", e) << en << QDateTime(QDate(2024, 12, 8), QTime(23, 59, 59)) << true;
            QTest::addRow("%s 00:00:00 of the next day", e) << en << QDateTime(QDate(2024, 12, 9), QTime(0, 0)) << false;
            QTest::addRow("%s 00:00:00 of the from-date", e) << en << QDateTime(QDate(2024, 12, 1), QTime(0, 0)) << true;
            QTest::addRow("%s 23:59:59 before the from-date", e)
                << en << QDateTime(QDate(2024, 11, 30), QTime(23, 59, 59)) << false;
        }
    }
    void wholeDays()
    {
        QFETCH(QString, engine);
        QFETCH(QDateTime, at);
        QFETCH(bool, inRange);
        OPEN_TEST_DATABASE(t, engine);
        storeRowsAt(t.db(), at);
        QMap<QStringList, BookCtlRun> runs; // counts runs once for all its counts
        for (const RangeCommand &c : rangeCommands()) {
            if (!runs.contains(c.args))
                runs.insert(c.args, runBookCtl(t, c.args, kTo));
            const BookCtlRun &r = runs[c.args];
            QVERIFY2(r.status == 0, qPrintable(QString::fromUtf8(c.what) + QStringLiteral(": ") + r.out + r.err));
            const int found = c.countKey.isEmpty() ? int(r.json.value(QStringLiteral("rows")).toArray().size())
                                                   : r.json.value(c.countKey).toInt();
            QVERIFY2(found == (inRange ? 1 : 0),
                     qPrintable(QStringLiteral("%1 found %2").arg(QString::fromUtf8(c.what)).arg(found)));
        }
    }
};

QTEST_GUILESS_MAIN(TestDateRanges)
#include "tst_date_ranges.moc"
