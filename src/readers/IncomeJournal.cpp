// SPDX-License-Identifier: MIT
#include "readers/IncomeJournal.h"
#include "foundation/DayClock.h"
#include "foundation/SharedConnection.h"
#include "foundation/SqlValues.h"

namespace IncomeJournal {

// The seven values are bound in the same order as the column list, with 金额 passed through
// Money::toSql.
void append(const SharedConnection &db, const Entry &e)
{
    db.exec(QStringLiteral("insert into 收入 (项目,时间,读者编号,读者姓名,金额,管理员,备注) values (?,?,?,?,?,?,?)"),
            {e.item, e.time, e.readerNumber, e.readerName, e.amount.toSql(), e.operatorName, e.remark});
}

// This order is the order the charge window's combo lists the items.
QStringList chargeItems()
{
    return {QStringLiteral("租金"), QStringLiteral("罚金"), QStringLiteral("补卡"), QStringLiteral("其他")};
}

// readerNumber and readerName stay default-constructed, so the row is written with no reader. The
// single insert gets its own transaction, committed after the append.
void charge(const SharedConnection &db, const QString &item, Money amount, const QString &remark,
            const QString &operatorName)
{
    Entry e;
    e.item = item;
    e.time = DayClock::now();
    e.amount = amount;
    e.operatorName = operatorName;
    e.remark = remark;
    Transaction t(db);
    append(db, e);
    t.commit();
}

// The range is half-open: 时间 from the first bound value, up to but not including the second. Both
// values come from rangeValues.
QString rangeStatement()
{
    return QStringLiteral("SELECT * FROM 收入 where 时间>=? and 时间<?");
}

QVariantList rangeValues(const QDate &from, const QDate &to)
{
    return SqlValues::dayRange(from, to);
}

QString allStatement()
{
    return QStringLiteral("select * from 收入");
}

// An empty list returns a default-constructed Money.
Money sumOf(const QList<Money> &amounts)
{
    Money sum;
    for (Money m : amounts)
        sum += m;
    return sum;
}

} // namespace IncomeJournal
