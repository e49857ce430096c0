// SPDX-License-Identifier: MIT
#include "catalogue/RegistrationList.h"
#include "foundation/SqlDialect.h"
#include "foundation/SqlValues.h"

namespace RegistrationList {
namespace {
// %1 and %2 are filled either with ? placeholders for running or with quoted dates for display, so
// both forms share one text.
const QString kPerOperator = QStringLiteral(
    "SELECT 登记人, count(编号) AS 记录数, sum(价格) AS 总价格 FROM 图书 where 入库时间>=%1 and 入库时间<%2 "
    "GROUP BY 登记人");
} // namespace

QString rangeWarning(const QDate &from, const QDate &to)
{
    // Equal dates pass; they cover that single day.
    return to < from ? QStringLiteral("时间前后逻辑错误!") : QString();
}

ListStatement registered(const QString &table, const QDate &from, const QDate &to)
{
    // Any caption other than 期刊 selects 图书, so only these two table names ever reach the statement
    // text.
    const QString t = table == QStringLiteral("期刊") ? table : QStringLiteral("图书");
    return {QStringLiteral("select * from %1 where 入库时间>=? and 入库时间<?").arg(t), SqlValues::dayRange(from, to)};
}

ListStatement perOperator(const QDate &from, const QDate &to)
{
    // The two placeholders bind the day range from SqlValues::dayRange, in order from then to.
    return {kPerOperator.arg(QStringLiteral("?"), QStringLiteral("?")), SqlValues::dayRange(from, to)};
}

QString perOperatorText(const SqlDialect &dialect, const QDate &from, const QDate &to)
{
    // The bounds as they are bound: the day after `to` is the exclusive end.
    const QString d = dialect.dateQuote();
    // For a range from day D to day E, the text shows D and the day after E, each as yyyy-MM-dd
    // inside the dialect's date quotes.
    const QString f = QStringLiteral("yyyy-MM-dd");
    return kPerOperator.arg(d + SqlValues::dayStart(from).toString(f) + d, d + SqlValues::dayAfter(to).toString(f) + d);
}

} // namespace RegistrationList
