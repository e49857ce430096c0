// SPDX-License-Identifier: MIT
#include "catalogue/BookEditing.h"
#include "catalogue/RowEdit.h"
#include "foundation/AdminLog.h"
#include "foundation/LoginSession.h"
#include "foundation/SharedConnection.h"

namespace BookEditing {

// Built once on the first call and shared by reference afterwards.
const QStringList &editedColumns()
{
    static const QStringList columns = {
        QStringLiteral("编号"),     QStringLiteral("条形码"),   QStringLiteral("名称"),     QStringLiteral("出版社"),
        QStringLiteral("分类"),     QStringLiteral("二级分类"), QStringLiteral("存放位置"), QStringLiteral("a1"),
        QStringLiteral("a2"),       QStringLiteral("a3"),       QStringLiteral("附件"),     QStringLiteral("币种"),
        QStringLiteral("物品级别"), QStringLiteral("状态"),     QStringLiteral("来源"),     QStringLiteral("捐赠人"),
        QStringLiteral("作者"),     QStringLiteral("译者"),     QStringLiteral("页数"),     QStringLiteral("版次"),
        QStringLiteral("isbn"),     QStringLiteral("出版时间"), QStringLiteral("价格"),     QStringLiteral("分类号"),
        QStringLiteral("索书号"),   QStringLiteral("zch"),      QStringLiteral("入库时间"), QStringLiteral("绝对地址"),
        QStringLiteral("简介"),
    };
    return columns;
}

// The column names compare without case, so "ZCH" is checked too. Empty text passes; for 价格,
// "12.5" passes and "12a" fails.
bool boxTakes(const QString &column, const QString &text)
{
    if (column.compare(QStringLiteral("价格"), Qt::CaseInsensitive) != 0 &&
        column.compare(QStringLiteral("zch"), Qt::CaseInsensitive) != 0)
        return true;
    for (QChar c : text)
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('.'))
            return false;
    return true;
}

QString save(RowEdit &row, const Rights &rights)
{
    // The rights check comes before any change, so a refused save leaves 物品级别 as it was.
    if (!rights.qxbkxg)
        return QStringLiteral("没有权限!");
    // The default is set on the row before the post, so it is stored together with the rest of the
    // row.
    if (row.value(QStringLiteral("物品级别")).toString().isEmpty())
        row.setValue(QStringLiteral("物品级别"), QStringLiteral("普通"));
    try {
        row.post();
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return {};
}

QString mayCorrectStock(const Rights &rights)
{
    return rights.qxModifyStock ? QString() : QStringLiteral("没有权限!");
}

QString correctStock(const SharedConnection &db, RowEdit &row, const QString &stockText,
                     const QString &operatorName)
{
    // Only a truly empty string is refused, and nothing is written to the row in that case.
    if (stockText.isEmpty())
        return QStringLiteral("填写数量!");
    row.setText(QStringLiteral("数量"), stockText);
    // The barcode is read from the row after writeBoxes, so the log names the barcode as edited,
    // not as stored.
    const QString barcode = row.value(QStringLiteral("条形码")).toString();
    try {
        // The callback is handed to post, which is how the log row joins the stock change in one
        // transaction.
        row.post([&] {
            AdminLog(db, QStringLiteral("修改库存"), QStringLiteral("条形码:") + barcode, operatorName);
        });
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return {};
}

} // namespace BookEditing
