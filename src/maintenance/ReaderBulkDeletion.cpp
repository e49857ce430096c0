// SPDX-License-Identifier: MIT
#include "maintenance/ReaderBulkDeletion.h"
#include "foundation/SharedConnection.h"
#include "foundation/SqlDialect.h"

#include <QSqlQuery>

namespace {
// A reader of 读者库 with a loan not yet returned, and one with money on the card.
const QString kHasOpenLoans = QStringLiteral(
    "exists (select 1 from 借出记录 where 借出记录.读者编号=读者库.读者编号 and 借出记录.已还=?)");
// kHasOpenLoans carries one "?" that each caller binds to "否"; kHasMoney carries none. coalesce
// turns a null balance into 0, so such a reader counts as having no money.
const QString kHasMoney = QStringLiteral("coalesce(读者库.卡内金额,0)<>0");

// Runs "select * from table" and collects column 0 of each row, in the order the rows come back.
// An empty table gives an empty list.
QStringList firstColumn(const SharedConnection &db, const QString &table)
{
    QStringList names;
    QSqlQuery q = db.exec(QStringLiteral("select * from ") + table);
    while (q.next())
        names << q.value(0).toString();
    return names;
}
} // namespace

QStringList ReaderBulkDeletion::faculties(const SharedConnection &db)
{
    return firstColumn(db, QStringLiteral("院系"));
}

QStringList ReaderBulkDeletion::classes(const SharedConnection &db)
{
    return firstColumn(db, QStringLiteral("班级"));
}

QStringList ReaderBulkDeletion::units(const SharedConnection &db)
{
    return firstColumn(db, QStringLiteral("单位名称"));
}

// For example, with byClass ticked and 班级 "  ", the result is false. Text in unticked boxes is
// ignored. With no box ticked the result is true, and the choice then matches every reader.
bool ReaderBulkDeletion::complete(const ReaderChoice &c)
{
    return !(c.byFaculty && c.院系.trimmed().isEmpty()) && !(c.byClass && c.班级.trimmed().isEmpty())
        && !(c.byUnit && c.单位部门.trimmed().isEmpty());
}

// In bound mode each ticked box adds "column=?" and appends its value to *values, in the order
// faculty, class, unit. Otherwise the value is placed between `quote` characters and values is not
// touched, so it may be null. For example, with faculty "数学" and unit "后勤" ticked, bound mode
// gives " where 院系=? and 单位部门=?" with values [数学, 后勤]. With no box ticked the result is empty.
QString ReaderBulkDeletion::condition(const ReaderChoice &c, QVariantList *values, const QString &quote,
                                      bool bound)
{
    QStringList parts;
    auto add = [&](bool ticked, const QString &column, const QString &value) {
        if (!ticked)
            return;
        if (bound) {
            parts << column + QStringLiteral("=?");
            values->append(value);
        } else {
            parts << column + QLatin1Char('=') + quote + value + quote;
        }
    };
    add(c.byFaculty, QStringLiteral("院系"), c.院系);
    add(c.byClass, QStringLiteral("班级"), c.班级);
    add(c.byUnit, QStringLiteral("单位部门"), c.单位部门);
    return parts.isEmpty() ? QString() : QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

// This text is for display and is not executed. It holds only the choice's conditions, not the
// filters that keep readers with loans or money.
QString ReaderBulkDeletion::statementText(const SqlDialect &dialect, const ReaderChoice &choice)
{
    return QStringLiteral("delete from 读者库") + condition(choice, nullptr, dialect.textQuote(), false);
}

// The choice's values go into *values first, so they match the order of the "?" marks. Any
// placeholders inside `extra` must be appended by the caller after this returns. An empty choice
// gives " where " + extra.
QString ReaderBulkDeletion::boundCondition(const ReaderChoice &choice, const QString &extra, QVariantList *values)
{
    const QString where = condition(choice, values, QString(), true);
    return (where.isEmpty() ? QStringLiteral(" where ") : where + QStringLiteral(" and ")) + extra;
}

// `extra` holds the single "?" of kHasOpenLoans, which is why one "否" follows the choice's values.
int ReaderBulkDeletion::count(const SharedConnection &db, const ReaderChoice &choice)
{
    QVariantList values;
    const QString where =
        boundCondition(choice, QStringLiteral("not ") + kHasOpenLoans + QStringLiteral(" and not ") + kHasMoney, &values);
    values << QStringLiteral("否");
    return db.scalar(QStringLiteral("select count(*) from 读者库") + where, values).toInt();
}

ReaderBulkDeletion::Kept ReaderBulkDeletion::keptReaders(const SharedConnection &db, const ReaderChoice &choice)
{
    // The "?" of the select list's kHasOpenLoans comes before the where clause, so its "否" is
    // bound first. For example, with only the class ticked, values become [否, class, 否].
    QVariantList values{QStringLiteral("否")};
    const QString where =
        boundCondition(choice, QLatin1Char('(') + kHasOpenLoans + QStringLiteral(" or ") + kHasMoney + QLatin1Char(')'),
                       &values);
    values << QStringLiteral("否");
    // count(*) counts readers of the choice kept for either reason. The two sums count each reason
    // on its own, so a reader with both adds to both. coalesce returns 0 instead of null when no
    // row matches.
    QSqlQuery q = db.exec(QStringLiteral("select count(*), coalesce(sum(case when %1 then 1 else 0 end),0), "
                                         "coalesce(sum(case when %2 then 1 else 0 end),0) from 读者库")
                                  .arg(kHasOpenLoans, kHasMoney)
                              + where,
                          values);
    Kept k;
    // If no row comes back, every count in k stays 0.
    if (q.next()) {
        k.total = q.value(0).toInt();
        k.withLoans = q.value(1).toInt();
        k.withMoney = q.value(2).toInt();
    }
    return k;
}

int ReaderBulkDeletion::run(const SharedConnection &db, const ReaderChoice &choice, Kept *kept)
{
    QVariantList values;
    const QString where =
        boundCondition(choice, QStringLiteral("not ") + kHasOpenLoans + QStringLiteral(" and not ") + kHasMoney, &values);
    values << QStringLiteral("否");
    // The delete and the kept counts run in one transaction, so the counts describe the readers
    // left right after this delete. The commit happens only after both.
    Transaction t(db);
    QSqlQuery q = db.exec(QStringLiteral("delete from 读者库") + where, values);
    // The affected row count is read before finish() releases the query, so that the connection is
    // free for keptReaders.
    const int deleted = q.numRowsAffected();
    q.finish();
    if (kept)
        *kept = keptReaders(db, choice);
    t.commit();
    return deleted;
}

// A total of 0 gives an empty string, and question and doneText then leave the kept line out.
QString ReaderBulkDeletion::keptText(const Kept &kept)
{
    if (kept.total == 0)
        return {};
    return QStringLiteral("保留 %1 位读者: 有未还借阅的 %2 位, 卡内金额不为0的 %3 位.")
        .arg(kept.total)
        .arg(kept.withLoans)
        .arg(kept.withMoney);
}

// For example, with count 12 and 3 kept, the result is the statement, a blank line, the kept line,
// then "将删除 12 位读者, 确定要删除吗?".
QString ReaderBulkDeletion::question(const QString &statement, int count, const Kept &kept)
{
    const QString keptLine = keptText(kept);
    return statement + QStringLiteral("\n\n") + (keptLine.isEmpty() ? QString() : keptLine + QLatin1Char('\n'))
        + QStringLiteral("将删除 %1 位读者, 确定要删除吗?").arg(count);
}

// The kept line follows on its own line, and only when some readers were kept.
QString ReaderBulkDeletion::doneText(int deleted, const Kept &kept)
{
    const QString keptLine = keptText(kept);
    return QStringLiteral("完成! 删除了 %1 位读者.").arg(deleted)
        + (keptLine.isEmpty() ? QString() : QLatin1Char('\n') + keptLine);
}
