// SPDX-License-Identifier: MIT
#pragma once
#include "circulation/PickerDialog.h"

// "选择": a reader by name, pinyin initials or number, for the lending counter.
class ReaderPickerDialog : public PickerDialog
{
    Q_OBJECT
public:
    ReaderPickerDialog(SharedConnection &db, QWidget *parent = nullptr);

protected:
    QString chosenField() const override { return QStringLiteral("读者编号"); }
    void searchByName() override;
    void searchByNumber() override;
};
