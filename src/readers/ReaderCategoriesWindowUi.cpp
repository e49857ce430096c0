// SPDX-License-Identifier: MIT
#include "readers/ReaderCategoriesWindowUi.h"

// Passes false for nameFixedWhileModifying, so 类别名 can be renamed during 修改, and saveRow updates
// the row by its old name.
ReaderCategoriesWindow::ReaderCategoriesWindow(SharedConnection &db, LoginSession &, QWidget *parent)
    : LendingRuleEditorDialog(db, LendingRuleTable::readerCategories(), QStringLiteral("读者分类设置"), false, parent)
{
    setObjectName(QStringLiteral("RdKindFm"));
}
