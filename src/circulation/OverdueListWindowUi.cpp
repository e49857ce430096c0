// SPDX-License-Identifier: MIT
#include "circulation/OverdueListWindowUi.h"
#include "circulation/OpenLoans.h"
#include "circulation/OverdueReport.h"
#include "foundation/DayClock.h"
#include "foundation/GridWidget.h"
#include "foundation/Messages.h"
#include "foundation/ReportPreviewDialog.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"

#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

OverdueListWindow::OverdueListWindow(SharedConnection &db, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DueRecordFm"));
    setWindowTitle(QStringLiteral("逾期未还记录统计"));
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto tool = [bar](const char *name, const QString &text) { return WindowParts::toolButton(bar, name, text); };
    m_printButton = tool("ToolButton6", QStringLiteral("打印报表"));
    m_closeButton = tool("ToolButton7", QStringLiteral("退出"));
    m_grid = new GridWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setColumns({GridColumn("id").count(), GridColumn("读者编号"), GridColumn("读者姓名"), GridColumn("条形码"),
                         GridColumn("编号"), GridColumn("名称"), GridColumn("类别"), GridColumn("价格").money().sum(),
                         GridColumn("附件"), GridColumn("借阅日期").date(), GridColumn("归还日期").date(),
                         GridColumn("应还日期").date(), GridColumn("已还"), GridColumn("借阅经手人"),
                         GridColumn("归还经手人"), GridColumn("租金").money().hide(), GridColumn("押金").money().hide(),
                         GridColumn("物品状况").hide(), GridColumn("赔偿金额").money().hide(),
                         GridColumn("归还备注").hide()});
    m_grid->setKeyField(QStringLiteral("id"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_grid, 1);
    resize(960, 520);

    connect(m_printButton, &QToolButton::clicked, this, &OverdueListWindow::printReport);
    connect(m_closeButton, &QToolButton::clicked, this, &QDialog::reject);

    const BoundQuery q = OpenLoans::overdue(DayClock::today());
    Messages::attempt(this, [&] { m_grid->open(db, q.sql, q.values); });
}

void OverdueListWindow::printReport()
{
    OverdueReport report;
    report.setPrintedAt(DayClock::now());
    if (!Messages::attempt(this, [&] { report.setRows(m_grid->rowTexts(OverdueReport::fields())); }))
        return;
    ReportPreviewDialog::preview(report, windowTitle(), this);
}
