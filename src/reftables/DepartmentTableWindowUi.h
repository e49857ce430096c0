// SPDX-License-Identifier: MIT
#pragma once
#include "reftables/CodeTableEditorWidget.h"

// The departments 单位名称.
class DepartmentTableWindow : public CodeTableEditorWidget
{
    Q_OBJECT
public:
    // Opens the 单位名称 editor on db under the caption 单位/部门名称设置; explicit, so no implicit
    // conversion.
    explicit DepartmentTableWindow(const SharedConnection &db, QWidget *parent = nullptr);
};
