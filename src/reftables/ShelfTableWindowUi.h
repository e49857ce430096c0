// SPDX-License-Identifier: MIT
#pragma once
#include "reftables/CodeTableEditorWidget.h"

// The shelf locations 存放位置.
class ShelfTableWindow : public CodeTableEditorWidget
{
    Q_OBJECT
public:
    explicit ShelfTableWindow(const SharedConnection &db, QWidget *parent = nullptr);
};
