// SPDX-License-Identifier: MIT
#include "import/ImportResult.h"

QStringList ImportResult::summaryLines() const
{
    return {QStringLiteral("成功导入了%1行").arg(inserted), QStringLiteral("导入失败了%1行").arg(failed)};
}

QStringList ImportResult::noteLines() const
{
    QStringList lines;
    if (blankRows > 0)
        lines << QStringLiteral("跳过空行%1行").arg(blankRows);
    if (endedAtRow > 0)
        lines << QStringLiteral("第%1行的读者编号或读者姓名为空,导入到此为止").arg(endedAtRow);
    return lines;
}

QStringList ImportResult::memoLines() const
{
    QStringList lines;
    for (const FailedRow &f : failedRows)
        if (!f.memoLine.isEmpty())
            lines << f.memoLine;
    return lines + summaryLines() + noteLines();
}

QString ImportResult::lastFailedStatement() const
{
    for (auto f = failedRows.crbegin(); f != failedRows.crend(); ++f)
        if (!f->statement.isEmpty())
            return f->statement;
    return {};
}
