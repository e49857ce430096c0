// SPDX-License-Identifier: MIT
#include "import/PeriodicalImportWindowUi.h"

#include "import/SheetLayout.h"

namespace {
// Fills the shared sheet-import frame with the periodical layout, its title and clock caption, and
// the standard help texts; every other SheetImportWindow setting keeps its default.
SheetImportWindow description()
{
    SheetImportWindow w;
    w.layout = &SheetLayouts::periodicals();
    w.title = QStringLiteral("期刊资料Excel导入");
    w.clockCaption = QStringLiteral("系统自动编号");
    w.helpTexts = SheetImportDialog::standardHelp();
    return w;
}
} // namespace

PeriodicalImportWindow::PeriodicalImportWindow(SharedConnection &db, const LoginSession &session, QWidget *parent)
    : SheetImportDialog(db, session, description(), parent)
{
    setObjectName(QStringLiteral("InExcelQkFm"));
}
