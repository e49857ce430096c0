// SPDX-License-Identifier: MIT
#include "catalogue/PeriodicalManagementWindowUi.h"
#include "catalogue/CatalogueReports.h"
#include "catalogue/CatalogueSearch.h"
#include "catalogue/PeriodicalAddWindowUi.h"
#include "catalogue/PeriodicalEditWindowUi.h"
#include "catalogue/RowSet.h"
#include "foundation/GridWidget.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/PagedReport.h"
#include "foundation/SharedConnection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

namespace {
// print receives these as an int.
enum PrintKind { ListPrint, BarcodePrint, LabelPrint };
} // namespace

// Registers itself as the latest window so showWindow and openWindow find it. applyRights receives
// the session's qxqkxg right, and the full list of 期刊 is opened immediately.
PeriodicalManagementWindow::PeriodicalManagementWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
    : CatalogueListWindow(db, session, QStringLiteral("期刊"), parent, Qt::Window)
{
    setObjectName(QStringLiteral("QkSearchFm"));
    setWindowTitle(QStringLiteral("期刊管理"));
    resize(1000, 600);
    latestWindow<PeriodicalManagementWindow>() = this;
    buildToolBar();

    addSearchFields({QStringLiteral("编号"), QStringLiteral("条形码"), QStringLiteral("名称"), QStringLiteral("存放位置")},
                    QStringLiteral("编号"));
    // 编号 carries a count and 数量 a sum; 简介 and the image columns are declared but hidden.
    addGrid({GridColumn("编号").count(), GridColumn("名称"), GridColumn("条形码"), GridColumn("分类"),
             GridColumn("出版社"), GridColumn("存放位置"), GridColumn("数量").sum(), GridColumn("ISSN"),
             GridColumn("国内统一刊号"), GridColumn("邮发代号"), GridColumn("出版时间").text(), GridColumn("第几期"),
             GridColumn("入库时间").date(), GridColumn("总第几期"), GridColumn("价格").money(), GridColumn("币种"),
             GridColumn("借出次数"), GridColumn("状态"), GridColumn("简介").hide(), GridColumn("图片地址").hide(),
             GridColumn("绝对地址").hide()},
            QStringLiteral("编号"));
    layOut(searchRow());

    applyRights(m_session.rights.qxqkxg);
    openList(CatalogueSearch::all(m_table));
}

PeriodicalManagementWindow::~PeriodicalManagementWindow() = default;

// An existing window is reused and brought to the front. Only a newly created one gets
// WA_DeleteOnClose, which happens once, when it is created.
PeriodicalManagementWindow *PeriodicalManagementWindow::showWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
{
    PeriodicalManagementWindow *w = latestWindow<PeriodicalManagementWindow>();
    if (!w) {
        w = new PeriodicalManagementWindow(db, session, parent);
        w->setAttribute(Qt::WA_DeleteOnClose);
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// Returns the registered window without creating one, so callers must handle null.
PeriodicalManagementWindow *PeriodicalManagementWindow::openWindow()
{
    return latestWindow<PeriodicalManagementWindow>();
}

// Tool order: record tools, list tools, the three whole-list prints, the single-record menu and
// the closing tools. The single menu prints a barcode or label for the current row only.
void PeriodicalManagementWindow::buildToolBar()
{
    addRecordTools("修改");
    addListTools();
    addTool("ToolButton6", "打印", [this] { print(ListPrint, false); });
    addTool("ToolButton9", "打印条码", [this] { print(BarcodePrint, false); });
    addTool("ToolButton11", "打印标签", [this] { print(LabelPrint, false); });
    QMenu *single = addSingleTool("ToolButton12");
    single->addAction(QStringLiteral("条码"), this, [this] { print(BarcodePrint, true); })
        ->setObjectName(QStringLiteral("SingleBarcode"));
    single->addAction(QStringLiteral("标签"), this, [this] { print(LabelPrint, true); })
        ->setObjectName(QStringLiteral("SingleLabel"));
    addClosingTools();
}

// A search that cannot be built shows its message and leaves the current list open.
void PeriodicalManagementWindow::runSearch()
{
    const SearchBuild b = CatalogueSearch::periodicals(m_fieldCombo->currentText(), m_valueEdit->text(), m_exactRadio->isChecked());
    if (!b.ok) {
        Messages::warn(this, b.message);
        return;
    }
    openList(b.statement);
}

// Registration runs modally.
void PeriodicalManagementWindow::addRecord()
{
    PeriodicalAddWindow add(m_db, m_session, this);
    add.exec();
}

// Nothing happens without a current row. The dialog is not shown if the row failed to load, and
// the list is refreshed only when the edit was saved.
void PeriodicalManagementWindow::editRecord()
{
    if (m_grid->currentRow() < 0)
        return;
    PeriodicalEditWindow edit(m_db, m_session, m_grid->value(QStringLiteral("编号")).toString(), this);
    if (!edit.isLoaded())
        return;
    if (edit.exec() == QDialog::Accepted)
        refreshList();
}

// printListed supplies the rows, the current row's index and the indexes of all rows; kind chooses
// the report. A single barcode prints from a one-element list holding the current index, while a
// single label uses its own report.
void PeriodicalManagementWindow::print(int kind, bool currentOnly)
{
    printListed(currentOnly, [&](const RowSet &rows, int current, const QList<int> &all) -> Print {
        if (kind == ListPrint)
            return {CatalogueReports::periodicalList(rows), QStringLiteral("期刊清单")};
        if (kind == BarcodePrint)
            return {CatalogueReports::periodicalBarcodes(rows, currentOnly ? QList<int>{current} : all),
                    QStringLiteral("条码")};
        return {currentOnly ? CatalogueReports::periodicalSingleLabel(rows, current)
                            : CatalogueReports::periodicalLabels(rows, all),
                QStringLiteral("标签")};
    });
}
