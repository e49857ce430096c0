// SPDX-License-Identifier: MIT
#include "reftables/SubclassTableWindowUi.h"

// Edits the 二级分类 table, one 名称 column, under the fixed caption 二级分类设置.
SubclassTableWindow::SubclassTableWindow(const SharedConnection &db, QWidget *parent)
    : CodeTableEditorWidget(db, CodeTables::bookSubclass(), QStringLiteral("二级分类设置"), parent)
{
    setObjectName(QStringLiteral("Bk2KindFm"));
}
