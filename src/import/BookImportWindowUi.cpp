// SPDX-License-Identifier: MIT
#include "import/BookImportWindowUi.h"

#include "import/SheetLayout.h"

namespace {
// Describes the book window for SheetImportDialog: the books' sheet layout, its title, the caption
// of its clock, and every standard help text, where the loan window drops the last one.
SheetImportWindow description()
{
    SheetImportWindow w;
    w.layout = &SheetLayouts::books();
    w.title = QStringLiteral("Excel导入");
    w.clockCaption = QStringLiteral("系统随机自动编号");
    w.helpTexts = SheetImportDialog::standardHelp();
    return w;
}
} // namespace

BookImportWindow::BookImportWindow(SharedConnection &db, const LoginSession &session, QWidget *parent)
    : SheetImportDialog(db, session, description(), parent)
{
    setObjectName(QStringLiteral("InExcelDataFm"));
}
