// SPDX-License-Identifier: MIT
#include "circulation/OverdueReport.h"

OverdueReport::OverdueReport()
{
    setTitle(QStringLiteral("逾期未还记录统计"));
    // Widths that keep every head and a yyyy-MM-dd date whole on a portrait page.
    addColumn(QStringLiteral("顺序号"), 0.85, Qt::AlignRight);
    addColumn(QStringLiteral("读者编号"), 1);
    addColumn(QStringLiteral("读者姓名"), 1);
    addColumn(QStringLiteral("编号"), 0.9);
    addColumn(QStringLiteral("名称"), 1.6);
    addColumn(QStringLiteral("类别"), 0.6);
    addColumn(QStringLiteral("借阅日期"), 1.25);
    addColumn(QStringLiteral("应还日期"), 1.25);
    addColumn(QStringLiteral("超期天数"), 1.05, Qt::AlignRight);
    addColumn(QStringLiteral("已还"), 0.55);
}

// This order must match the columns after 顺序号 in the constructor, because setLines hands the rows
// to setRows by position.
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
