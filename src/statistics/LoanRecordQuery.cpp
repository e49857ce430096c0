// SPDX-License-Identifier: MIT
#include "statistics/LoanRecordQuery.h"
#include "foundation/SharedConnection.h"
#include "foundation/SqlDialect.h"
#include "statistics/MoneySum.h"

// True only when no condition is set: all five texts are empty and none of the three check flags
// is on. The dates alone never count, because build() reads them only under their flags.
bool LoanConditions::isEmpty() const
{
    return item.isEmpty() && title.isEmpty() && barcode.isEmpty() && reader.isEmpty() && name.isEmpty()
           && !lentRange && !returnedRange && !returnedFlag;
}

// The ? marks in where are matched in order by the values list, so where and values must come from
// the same build() call.
QString LoanStatement::sql() const
{
    // An index chosen for a condition would give its own order: id order is asked for.
    return QStringLiteral("select * from 借出记录 where ") + where + QStringLiteral(" order by id");
}

namespace LoanRecords {

const QStringList &gridColumns()
{
    static const QStringList columns{
        QStringLiteral("读者编号"), QStringLiteral("读者姓名"), QStringLiteral("条形码"), QStringLiteral("编号"),
        QStringLiteral("名称"), QStringLiteral("类别"), QStringLiteral("价格"), QStringLiteral("附件"),
        QStringLiteral("借阅日期"), QStringLiteral("归还日期"), QStringLiteral("应还日期"), QStringLiteral("已还"),
        QStringLiteral("租金"), QStringLiteral("押金"), QStringLiteral("借阅经手人"), QStringLiteral("归还经手人"),
        QStringLiteral("物品状况"), QStringLiteral("赔偿金额"), QStringLiteral("归还备注"), QStringLiteral("实际租期"),
        QStringLiteral("实际租金"), QStringLiteral("罚金"), QStringLiteral("id")};
    return columns;
}

// On a server dialect the rows come in id order. Otherwise the select has no order by, and the
// rows come in whatever order the database returns.
QString allRowsSql(const SqlDialect &dialect)
{
    return QStringLiteral("select * from 借出记录") + (dialect.isServer() ? QStringLiteral(" order by id") : QString());
}

// Checks happen in a fixed order and stop at the first problem: no condition at all, then a lent
// range whose end is before its start, then the same test for the returned range. For example, a
// lent range from the 10th back to the 3rd returns ok false with the 借阅时间 message and an empty
// where.
LoanStatement build(const LoanConditions &c)
{
    LoanStatement s;
    if (c.isEmpty()) {
        s.message = QStringLiteral("请设置查询条件.");
        return s;
    }
    if (c.lentRange && c.lentTo < c.lentFrom) {
        s.message = QStringLiteral("借阅时间条件不符合正常逻辑!");
        return s;
    }
    if (c.returnedRange && c.returnedTo < c.returnedFrom) {
        s.message = QStringLiteral("归还时间条件不符合正常逻辑!");
        return s;
    }
    // Each call appends one condition, joined by " and ", together with its one bound value, so
    // the count of ? marks always equals the count of values. For example, an item number and a
    // lent range give three conditions and three values.
    auto add = [&s](const QString &condition, const QVariant &value) {
        if (!s.where.isEmpty())
            s.where += QStringLiteral(" and ");
        s.where += condition;
        s.values << value;
    };
    // Each text is bound as typed: exact matches, a quote in a name is just a character.
    if (!c.item.isEmpty())
        add(QStringLiteral(" 编号=?  "), c.item);
    if (!c.title.isEmpty())
        add(QStringLiteral(" 名称=?  "), c.title);
    if (!c.barcode.isEmpty())
        add(QStringLiteral(" 条形码=?  "), c.barcode);
    if (!c.reader.isEmpty())
        add(QStringLiteral(" 读者编号=?  "), c.reader);
    if (!c.name.isEmpty())
        add(QStringLiteral(" 读者姓名=?  "), c.name);
    // The loan dates are whole days; the literals carry no time of day.
    if (c.lentRange) {
        add(QStringLiteral(" 借阅日期 >=? "), c.lentFrom);
        add(QStringLiteral(" 借阅日期 <=? "), c.lentTo);
    }
    if (c.returnedRange) {
        add(QStringLiteral(" 归还日期 >=? "), c.returnedFrom);
        add(QStringLiteral(" 归还日期 <=? "), c.returnedTo);
    }
    // The combo box is editable, so its text is trimmed before binding. The match is exact, like
    // the text conditions.
    if (c.returnedFlag)
        add(QStringLiteral(" 已还=?"), c.returned.trimmed());
    s.ok = true;
    return s;
}

QSqlQuery open(const SharedConnection &db, const LoanStatement &statement)
{
    return db.exec(statement.sql(), statement.values);
}

QSqlQuery openAll(const SharedConnection &db)
{
    return db.exec(allRowsSql(db.dialect()));
}

namespace {
// Counts the rows and sums five money columns in one select. An empty where covers the whole
// table. If the select gives no row, the LoanSums is returned as it was default-constructed.
LoanSums runSums(const SharedConnection &db, const QString &where, const QVariantList &values)
{
    // PostgreSQL adds its numeric(19,4) values exactly as they are, at a third of the
    // cost of turning each into whole ten-thousandths first as SQLite's values need.
    auto sum = [&db](const char *column) {
        const QString c = QString::fromUtf8(column);
        return db.dialect().isServer() ? QStringLiteral("sum(%1)").arg(c) : MoneySum::sql(c);
    };
    const QString sql = QStringLiteral("select count(id), %1, %2, %3, %4, %5 from 借出记录")
                            .arg(sum("价格"), sum("租金"), sum("赔偿金额"), sum("实际租金"), sum("罚金"))
                        + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where);
    LoanSums sums;
    // The columns are read by position: 0 is the count, and 1 to 5 follow the order of the arg()
    // list above.
    if (const std::optional<QSqlRecord> q = db.firstRow(sql, values)) {
        sums.count = q->value(0).toLongLong();
        sums.价格 = MoneySum::value(q->value(1));
        sums.租金 = MoneySum::value(q->value(2));
        sums.赔偿金额 = MoneySum::value(q->value(3));
        sums.实际租金 = MoneySum::value(q->value(4));
        sums.罚金 = MoneySum::value(q->value(5));
    }
    return sums;
}
} // namespace

// Uses the same where and values as open(), so the sums cover exactly the rows a search shows.
LoanSums sums(const SharedConnection &db, const LoanStatement &statement)
{
    return runSums(db, statement.where, statement.values);
}

// The whole table, with no condition and no bound values.
LoanSums sumsOfAll(const SharedConnection &db)
{
    return runSums(db, QString(), {});
}

} // namespace LoanRecords
