// SPDX-License-Identifier: MIT
#pragma once
#include "import/SheetImportDialog.h"

// The book import "Excel导入": 31 columns into 图书.
class BookImportWindow : public SheetImportDialog
{
    Q_OBJECT
public:
    BookImportWindow(SharedConnection &db, const LoginSession &session, QWidget *parent = nullptr);
};
