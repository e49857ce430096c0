// SPDX-License-Identifier: MIT
#pragma once
#include "reftables/CodeTableEditorWidget.h"

// The book classes 分类; the window opens centred on the screen.
class ClassTableWindow : public CodeTableEditorWidget
{
    Q_OBJECT
public:
    explicit ClassTableWindow(const SharedConnection &db, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};
