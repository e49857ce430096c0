// SPDX-License-Identifier: MIT
#include "circulation/ReaderPickerDialog.h"
#include "circulation/LendingPickers.h"
#include "foundation/GridWidget.h"
#include "foundation/SharedConnection.h"

#include <QLineEdit>

ReaderPickerDialog::ReaderPickerDialog(SharedConnection &db, QWidget *parent)
    : PickerDialog(db, QStringLiteral("姓名或者首拼(&N):"), QStringLiteral("读者编号(&B):"), parent)
{
    setObjectName(QStringLiteral("BorrowOptRdFm"));
    // The reader's password is not shown at the counter.
    QList<GridColumn> columns;
    // Each name becomes a plain grid column, in this order.
    for (const char *f : {"读者编号", "读者姓名", "性别", "单位部门", "联系电话", "类别", "住址", "有效证件", "证件号码",
                          "累计借阅次数", "未还数量", "登记日期", "有效期", "状态", "备注", "卡内金额", "登记人"})
        columns << GridColumn(f);
    m_grid->setColumns(columns);
    // The key field is the same one that chosenField() reads when a row is chosen.
    m_grid->setKeyField(QStringLiteral("读者编号"));
    // Before anything is typed, the grid lists the first 200 readers with an empty search text.
    list(LendingPickers::readers(m_db.dialect(), LendingPickers::By::First200, {}));
    m_nameEdit->setFocus();
}

void ReaderPickerDialog::searchByName()
{
    // The text is passed as typed, together with the connection's dialect, so the statement suits
    // the database in use.
    list(LendingPickers::readers(m_db.dialect(), LendingPickers::By::NameOrInitials, m_nameEdit->text()));
}

void ReaderPickerDialog::searchByNumber()
{
    list(LendingPickers::readers(m_db.dialect(), LendingPickers::By::Number, m_numberEdit->text()));
}
