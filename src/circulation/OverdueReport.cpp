// SPDX-License-Identifier: MIT
#include "circulation/OverdueReport.h"

OverdueReport::OverdueReport()
{
    setTitle(QStringLiteral("逾期未还记录统计"));
    addColumn(QStringLiteral("顺序号"), 0.7, Qt::AlignRight);
    addColumn(QStringLiteral("读者编号"), 1);
    addColumn(QStringLiteral("读者姓名"), 1);
    addColumn(QStringLiteral("编号"), 1);
    addColumn(QStringLiteral("名称"), 2.4);
    addColumn(QStringLiteral("类别"), 0.6);
    addColumn(QStringLiteral("借阅日期"), 1.1);
    addColumn(QStringLiteral("应还日期"), 1.1);
    addColumn(QStringLiteral("超期天数"), 0.8, Qt::AlignRight);
    addColumn(QStringLiteral("已还"), 0.5);
}

QStringList OverdueReport::fields()
{
    return {QStringLiteral("读者编号"), QStringLiteral("读者姓名"), QStringLiteral("编号"),
            QStringLiteral("名称"),     QStringLiteral("类别"),     QStringLiteral("借阅日期"),
            QStringLiteral("应还日期"), QStringLiteral("超期天数"), QStringLiteral("已还")};
}

void OverdueReport::setLines(const QList<QStringList> &rows)
{
    QList<QStringList> lines;
    lines.reserve(rows.size());
    for (const QStringList &row : rows)
        lines << (QStringList{QString::number(lines.size() + 1)} + row);
    setRows(lines);
}
