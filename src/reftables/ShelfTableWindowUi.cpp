// SPDX-License-Identifier: MIT
#include "reftables/ShelfTableWindowUi.h"

// Edits 存放位置, whose name column is 存放位置名, under the caption 存放位置名设置.
ShelfTableWindow::ShelfTableWindow(const SharedConnection &db, QWidget *parent)
    : CodeTableEditorWidget(db, CodeTables::place(), QStringLiteral("存放位置名设置"), parent)
{
    setObjectName(QStringLiteral("PlaceFm"));
}
