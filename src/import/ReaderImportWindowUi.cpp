// SPDX-License-Identifier: MIT
#include "import/ReaderImportWindowUi.h"

#include "import/SheetLayout.h"

namespace {
SheetImportWindow description()
{
    SheetImportWindow w;
    w.layout = &SheetLayouts::readers();
    w.title = QStringLiteral("读者资料Excel导入");
    w.clockCaption = QStringLiteral("自动增加编号");
    // Reader imports hide the statement, the failed-row list and the elapsed time, and the fourth
    // help text (index 3) is replaced to name a duplicate 编号 as one cause of failure.
    w.showsStatement = false;
    w.listsFailedRows = false;
    w.showsElapsed = false;
    w.helpTexts = SheetImportDialog::standardHelp();
    w.helpTexts[3] = QStringLiteral("导入失败的原因有很多,比如Excel中的编号和系统内已存在的编号重复等");
    return w;
}
} // namespace

ReaderImportWindow::ReaderImportWindow(SharedConnection &db, const LoginSession &session, QWidget *parent)
    : SheetImportDialog(db, session, description(), parent)
{
    setObjectName(QStringLiteral("InExcelRdFm"));
}
