// SPDX-License-Identifier: MIT
#pragma once
#include "readers/LendingRuleEditorDialog.h"

class LoginSession;

// "读者分类设置": the reader categories (loan days, loan limit, rent). 类别名 stays
// editable while a row is modified.
class ReaderCategoriesWindow : public LendingRuleEditorDialog
{
    Q_OBJECT
public:
    ReaderCategoriesWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);
};
