// SPDX-License-Identifier: MIT
#include "catalogue/BookEditing.h"
#include "catalogue/RowEdit.h"
#include "foundation/AdminLog.h"
#include "foundation/LoginSession.h"
#include "foundation/SharedConnection.h"

namespace BookEditing {

QString save(RowEdit &row, const Rights &rights)
{
    if (!rights.qxbkxg)
        return QStringLiteral("没有权限!");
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
    if (stockText.isEmpty())
        return QStringLiteral("填写数量!");
    row.setText(QStringLiteral("数量"), stockText);
    const QString barcode = row.value(QStringLiteral("条形码")).toString();
    try {
        row.post([&] {
            AdminLog(db, QStringLiteral("修改库存"), QStringLiteral("条形码:") + barcode, operatorName);
        });
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return {};
}

} // namespace BookEditing
