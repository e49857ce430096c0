// SPDX-License-Identifier: MIT
#include "import/ImportResult.h"

QStringList ImportResult::summaryLines() const
{
    // Always two lines, even when a count is zero.
    return {QStringLiteral("成功导入了%1行").arg(inserted), QStringLiteral("导入失败了%1行").arg(failed)};
}

QStringList ImportResult::noteLines() const
{
    // Each note appears only when its field is set, in this order: blank rows, the row that ended
    // the import, the stop, the read failure. The list is empty when none is set.
    QStringList lines;
    if (blankRows > 0)
        lines << QStringLiteral("跳过空行%1行").arg(blankRows);
    if (endedAtRow > 0)
        lines << QStringLiteral("第%1行的读者编号或读者姓名为空,导入到此为止").arg(endedAtRow);
    if (stopped)
        lines << stoppedLine();
    if (!readFailure.isEmpty())
        lines << QStringLiteral("读到第%1行后无法继续读取: %2").arg(lastRow).arg(readFailure);
    return lines;
}

QStringList ImportResult::memoLines() const
{
    QStringList lines;
    // Failed rows without a memo line are left out. Then come the summary lines and the notes.
    for (const FailedRow &f : failedRows)
        if (!f.memoLine.isEmpty())
            lines << f.memoLine;
    return lines + summaryLines() + noteLines();
}

QString ImportResult::lastFailedStatement() const
{
    // Walks back from the last failed row, skipping rows whose statement is empty.
    for (auto f = failedRows.crbegin(); f != failedRows.crend(); ++f)
        if (!f->statement.isEmpty())
            return f->statement;
    return {};
}

QString ImportResult::stoppedLine() const
{
    return QStringLiteral("已停止, 未读取 %1 行").arg(unreadRows);
}
