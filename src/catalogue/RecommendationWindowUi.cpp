// SPDX-License-Identifier: MIT
#include "catalogue/RecommendationWindowUi.h"
#include "catalogue/Recommendations.h"
#include "foundation/ExcelExportUi.h"
#include "foundation/GridWidget.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"

#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The grid is keyed on id, the column deleteCurrent reads to remove one recommendation.
RecommendationWindow::RecommendationWindow(SharedConnection &db, LoginSession &, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("BkTuiJianFm"));
    setWindowTitle(QStringLiteral("推荐"));
    resize(800, 500);
    auto *bar = new QToolBar(this);
    auto tool = [bar](const char *name, const char *text) { return WindowParts::toolButton(bar, name, QString::fromUtf8(text)); };
    m_deleteCurrentButton = tool("ToolButton1", "删除当前");
    m_deleteAllButton = tool("ToolButton2", "全部删除");
    m_exportButton = tool("ToolButton3", "导出Excel");
    m_exitButton = tool("ToolButton4", "退出");
    m_grid = new GridWidget(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_grid->setColumns({GridColumn("编号").count(), GridColumn("名称"), GridColumn("作者"), GridColumn("分类"),
                           GridColumn("存放位置"), GridColumn("推荐人"), GridColumn("memo"), GridColumn("id")});
    m_grid->setKeyField(QStringLiteral("id"));
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(m_grid, 1);

    connect(m_deleteCurrentButton, &QToolButton::clicked, this, &RecommendationWindow::deleteCurrent);
    connect(m_deleteAllButton, &QToolButton::clicked, this, &RecommendationWindow::deleteAll);
    connect(m_exportButton, &QToolButton::clicked, this,
            [this] { ExcelExportUi::exportGrid(this, *m_grid, QStringLiteral("推荐")); });
    connect(m_exitButton, &QToolButton::clicked, this, &QDialog::close);

    // The list is opened immediately; if that fails the message is shown and the window opens with
    // an empty grid.
    Messages::attempt(this, [&] { m_grid->open(m_db, Recommendations::list().sql); });
}

// Nothing happens without a current row or if the operator declines. The row is removed by its id,
// and the grid is refreshed within the same attempt.
void RecommendationWindow::deleteCurrent()
{
    if (m_grid->currentRow() < 0)
        return;
    if (!Messages::ask(this, QStringLiteral("您是否要删除")))
        return;
    Messages::attempt(this, [&] {
        Recommendations(m_db).remove(m_grid->value(QStringLiteral("id")).toLongLong());
        m_grid->refresh();
    });
}

// There is no current-row check, so this runs on an empty list too. After removal the grid is
// closed rather than refreshed, and it stays empty until the window is reopened.
void RecommendationWindow::deleteAll()
{
    if (!Messages::ask(this, QStringLiteral("您是否要全部删除")))
        return;
    Messages::attempt(this, [&] {
        Recommendations(m_db).removeAll();
        Messages::info(this, QStringLiteral("删除完毕!"));
        m_grid->close();
    });
}
