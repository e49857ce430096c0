// SPDX-License-Identifier: MIT
#pragma once
#include "reftables/CodeTableEditorWidget.h"

// The kinds of identity document 证件名.
class DocumentTypeTableWindow : public CodeTableEditorWidget
{
    Q_OBJECT
public:
    explicit DocumentTypeTableWindow(const SharedConnection &db, QWidget *parent = nullptr);
};
