// SPDX-License-Identifier: MIT
#include "session/OperatorLogWindowUi.h"
#include "foundation/DayClock.h"
#include "foundation/ExcelExportUi.h"
#include "foundation/GridWidget.h"
#include "foundation/ListReport.h"
#include "foundation/Messages.h"
#include "foundation/ReportPreviewDialog.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"
#include "session/OperatorLog.h"

#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

OperatorLogWindow::OperatorLogWindow(const SharedConnection &db, QWidget *parent)
    : QDialog(parent), m_db(db), m_toolBar(new QToolBar(this)), m_grid(new GridWidget(this))
{
    setObjectName(QStringLiteral("AdminLogFm"));
    setWindowTitle(QStringLiteral("管理员日志"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto tool = [this](const char *name, const QString &text) { return WindowParts::toolButton(m_toolBar, name, text); };
    m_deleteRowButton = tool("ToolButton1", QStringLiteral("删除当前"));
    m_deleteAllButton = tool("ToolButton2", QStringLiteral("全部删除"));
    m_exportButton = tool("ToolButton3", QStringLiteral("导出Excel"));
    m_printButton = tool("ToolButton4", QStringLiteral("打印"));
    m_closeButton = tool("ToolButton5", QStringLiteral("退出"));

    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_grid->setColumns({GridColumn("id").count(), GridColumn("事件"), GridColumn("日期").dateTime(),
                           GridColumn("管理员"), GridColumn("说明")});
    // id is the key field, the column deleteCurrentRow reads to choose the row to delete.
    m_grid->setKeyField(QStringLiteral("id"));

    // The grid takes the whole width and the height below the tool bar.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(m_toolBar);
    layout->addWidget(m_grid, 1);
    resize(760, 480);

    connect(m_deleteRowButton, &QToolButton::clicked, this, &OperatorLogWindow::deleteCurrentRow);
    connect(m_deleteAllButton, &QToolButton::clicked, this, &OperatorLogWindow::deleteAllRows);
    connect(m_exportButton, &QToolButton::clicked, this, &OperatorLogWindow::exportToSpreadsheet);
    connect(m_printButton, &QToolButton::clicked, this, &OperatorLogWindow::printLog);
    connect(m_closeButton, &QToolButton::clicked, this, &QDialog::reject);

    // A failed query is reported by Messages::attempt and leaves the grid closed, in which case
    // 删除当前 and 导出Excel do nothing and 打印 shows an empty list.
    Messages::attempt(this, [&] { m_grid->open(m_db, OperatorLog::listStatement()); });
}

OperatorLogWindow::~OperatorLogWindow() = default;

std::unique_ptr<ListReport> OperatorLogWindow::report() const
{
    // A closed grid, after 全部删除 or a failed open, gives no rows, so the print has its title and
    // columns but an empty body.
    const QList<QStringList> rows =
        m_grid->isOpen() ? m_grid->rowTexts(OperatorLog::fields()) : QList<QStringList>();
    return OperatorLog::report(rows, DayClock::now());
}

void OperatorLogWindow::deleteCurrentRow()
{
    // Nothing happens, and no question is asked, when the grid is closed or no row is current.
    if (!m_grid->isOpen() || m_grid->currentRow() < 0)
        return;
    if (!Messages::ask(this, QStringLiteral("您是否要删除")))
        return;
    Messages::attempt(this, [&] {
        OperatorLog::removeRow(m_db, m_grid->value(QStringLiteral("id")));
        // Refreshed so the deleted row leaves the list; both steps run in one attempt, so if the
        // delete throws, the refresh is skipped.
        m_grid->refresh();
    });
}

void OperatorLogWindow::deleteAllRows()
{
    if (!Messages::ask(this, QStringLiteral("您是否要全部删除")))
        return;
    // When the delete fails, the grid stays open with its old rows and no completion message is
    // shown.
    if (!Messages::attempt(this, [&] { OperatorLog::removeAll(m_db); }))
        return;
    // The list stays empty until the window is opened again.
    m_grid->close();
    Messages::info(this, QStringLiteral("删除完毕!"));
}

void OperatorLogWindow::exportToSpreadsheet()
{
    if (!m_grid->isOpen())
        return;
    ExcelExportUi::exportGrid(this, *m_grid, QStringLiteral("管理员日志"));
}

void OperatorLogWindow::printLog()
{
    const std::unique_ptr<ListReport> r = report();
    ReportPreviewDialog::preview(*r, QStringLiteral("管理员日志"), this);
}
