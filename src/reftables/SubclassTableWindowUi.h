// SPDX-License-Identifier: MIT
#pragma once
#include "reftables/CodeTableEditorWidget.h"

// The second-level classes 二级分类.
class SubclassTableWindow : public CodeTableEditorWidget
{
    Q_OBJECT
public:
    explicit SubclassTableWindow(const SharedConnection &db, QWidget *parent = nullptr);
};
