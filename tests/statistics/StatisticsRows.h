// SPDX-License-Identifier: MIT
// Rows that the statistics read, written directly with bound values.
#pragma once
#include "TestRows.h"
#include "foundation/Money.h"
#include "foundation/SharedConnection.h"

#include <QDate>
#include <QDateTime>
#include <QVariantMap>

namespace StatisticsRows {

// A loan record; columns not given take the values below or the schema's defaults.
// Money columns are given as money("…"). Returns its id.
inline qint64 addLoan(SharedConnection &db, const QVariantMap &fields)
{
    // The defaults describe an unreturned book loan to reader R001, due 2024-12-31. Any key in
    // fields overrides the default of the same name, so a caller gives only what its case needs.
    return TestRows::addLoan(db, TestRows::merged({{QStringLiteral("读者编号"), QStringLiteral("R001")},
                                                   {QStringLiteral("读者姓名"), QStringLiteral("张三")},
                                                   {QStringLiteral("条形码"), QStringLiteral("B001")},
                                                   {QStringLiteral("编号"), QStringLiteral("0001")},
                                                   {QStringLiteral("名称"), QStringLiteral("红楼梦")},
                                                   {QStringLiteral("类别"), QStringLiteral("图书")},
                                                   {QStringLiteral("借阅日期"), QDate(2024, 12, 1)},
                                                   {QStringLiteral("应还日期"), QDate(2024, 12, 31)},
                                                   {QStringLiteral("已还"), QStringLiteral("否")}},
                                                  fields));
}

// The columns the counts and rankings read of a book or periodical.
inline QVariantMap stockColumns(const QVariant &lent, int copies, const Money &price, const QString &klass,
                                const QDateTime &entered)
{
    // lent is a QVariant so a caller can pass a null count. The price is bound through
    // Money::toSql, as money() does.
    return {{QStringLiteral("借出次数"), lent},
            {QStringLiteral("数量"), copies},
            {QStringLiteral("价格"), price.toSql()},
            {QStringLiteral("分类"), klass},
            {QStringLiteral("入库时间"), entered}};
}

// Adds a 图书 row. By default it is one copy at Money(), of class 综合, entered 2024-01-01 09:00.
inline void addBook(SharedConnection &db, const QString &number, const QString &title, const QVariant &lent,
                    int copies = 1, const Money &price = Money(), const QString &klass = QStringLiteral("综合"),
                    const QDateTime &entered = QDateTime(QDate(2024, 1, 1), QTime(9, 0)))
{
    TestRows::addItem(db, QStringLiteral("图书"), number, title, stockColumns(lent, copies, price, klass, entered));
}

// The same as addBook but for a 期刊 row, so periodical counts can be kept apart from book counts.
inline void addPeriodical(SharedConnection &db, const QString &number, const QString &title, const QVariant &lent,
                          int copies = 1, const Money &price = Money(), const QString &klass = QStringLiteral("综合"),
                          const QDateTime &entered = QDateTime(QDate(2024, 1, 1), QTime(9, 0)))
{
    TestRows::addItem(db, QStringLiteral("期刊"), number, title, stockColumns(lent, copies, price, klass, entered));
}

// Sets the reader's lifetime loan count and registration time; the other reader columns come from
// TestRows::addReader.
inline void addReader(SharedConnection &db, const QString &number, const QString &name, const QVariant &lent,
                      const QDateTime &registered = QDateTime(QDate(2024, 1, 1), QTime(9, 0)))
{
    TestRows::addReader(db, number, name,
                        {{QStringLiteral("累计借阅次数"), lent}, {QStringLiteral("登记日期"), registered}});
}

// A money value ready to bind: money("12.5").
inline QVariant money(const char *text)
{
    // The text is read as Latin-1, so only ASCII money text such as "12.5" is expected.
    return Money::fromText(QString::fromLatin1(text)).toSql();
}

} // namespace StatisticsRows
