// SPDX-License-Identifier: MIT
#include "circulation/ItemPickerDialog.h"
#include "circulation/LendingPickers.h"
#include "foundation/GridWidget.h"
#include "foundation/SharedConnection.h"

#include <QLineEdit>

// The two labels name the base class's search boxes; m_key only decides which column of the chosen
// row is handed back.
ItemPickerDialog::ItemPickerDialog(SharedConnection &db, ItemTable table, ItemKey key, QWidget *parent)
    : PickerDialog(db, QStringLiteral("名称或者首拼(&N):"), QStringLiteral("编号(&B):"), parent),
      m_table(table), m_key(key)
{
    setObjectName(QStringLiteral("BorrowOptBkFm"));
    m_grid->setColumns(GridColumn::fromFields({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("分类"),
                                                QStringLiteral("条形码"), QStringLiteral("存放位置"),
                                                QStringLiteral("出版社")}));
    m_grid->setKeyField(QStringLiteral("编号"));
    // Before any search the grid lists the first 200 rows of the table.
    list(LendingPickers::items(m_db.dialect(), m_table, LendingPickers::By::First200, {}));
    m_nameEdit->setFocus();
}

void ItemPickerDialog::searchByName()
{
    // The text goes as typed to LendingPickers::items; searchByNumber below does the same with the
    // number box.
    list(LendingPickers::items(m_db.dialect(), m_table, LendingPickers::By::NameOrInitials, m_nameEdit->text()));
}

void ItemPickerDialog::searchByNumber()
{
    list(LendingPickers::items(m_db.dialect(), m_table, LendingPickers::By::Number, m_numberEdit->text()));
}
