// SPDX-License-Identifier: MIT
#pragma once
#include "reftables/CodeTableEditorWidget.h"

// The currencies 币种.
class CurrencyTableWindow : public CodeTableEditorWidget
{
    Q_OBJECT
public:
    // Opens the 币种 editor on db; explicit, so a connection never converts into a window.
    explicit CurrencyTableWindow(const SharedConnection &db, QWidget *parent = nullptr);
};
