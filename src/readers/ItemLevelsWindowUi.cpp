// SPDX-License-Identifier: MIT
#include "readers/ItemLevelsWindowUi.h"

// Opens the shared rule editor on the item-levels table, titled 物品级别. The session is not used.
ItemLevelsWindow::ItemLevelsWindow(SharedConnection &db, LoginSession &, QWidget *parent)
    : LendingRuleEditorDialog(db, LendingRuleTable::itemLevels(), QStringLiteral("物品级别"), true, parent)
{
    setObjectName(QStringLiteral("RentLevelFm"));
}
