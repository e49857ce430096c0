// SPDX-License-Identifier: MIT
#include "import/LoanImportWindowUi.h"

#include "import/SheetLayout.h"

namespace {
// Describes the loan window: the loans' sheet layout, its title, no list of failed rows, and the
// standard help texts without their last entry. Unlike the book window, no clock caption is set.
SheetImportWindow description()
{
    SheetImportWindow w;
    w.layout = &SheetLayouts::loans();
    w.title = QStringLiteral("Excel导入");
    w.listsFailedRows = false;
    w.helpTexts = SheetImportDialog::standardHelp();
    w.helpTexts.removeLast(); // no numbering here
    return w;
}
} // namespace

LoanImportWindow::LoanImportWindow(SharedConnection &db, const LoginSession &session, QWidget *parent)
    : SheetImportDialog(db, session, description(), parent)
{
    setObjectName(QStringLiteral("InExcelJyFm"));
}
