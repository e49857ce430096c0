// SPDX-License-Identifier: MIT
#include "reftables/DepartmentTableWindowUi.h"

// Edits the 单位名称 table, whose one edited column bears the table's own name.
DepartmentTableWindow::DepartmentTableWindow(const SharedConnection &db, QWidget *parent)
    : CodeTableEditorWidget(db, CodeTables::department(), QStringLiteral("单位/部门名称设置"), parent)
{
    setObjectName(QStringLiteral("DepartMentFm"));
}
