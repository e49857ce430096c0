// SPDX-License-Identifier: MIT
#include "readers/IncomeListWindowUi.h"
#include "foundation/GridWidget.h"
#include "foundation/Messages.h"
#include "foundation/ReportPreviewDialog.h"
#include "foundation/SharedConnection.h"
#include "readers/IncomeJournal.h"
#include "readers/IncomeReport.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The session is not used. The window lists the whole journal on opening, and 统计 narrows the list
// to the chosen days.
IncomeListWindow::IncomeListWindow(SharedConnection &db, LoginSession &, QWidget *parent)
    : DateRangeListWindow(db, parent)
{
    createGrid();
    setObjectName(QStringLiteral("ShouRuCountFm"));
    setWindowTitle(QStringLiteral("资金统计"));
    createRange(this);

    auto *top = new QHBoxLayout;
    addRange(top, this);
    top->addWidget(m_runButton);
    top->addStretch();
    top->addWidget(m_printButton);
    top->addWidget(m_exportButton);
    top->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    resize(860, 520);

    // 金额 is shown as money and summed, which gives the window its total. id is the key field.
    m_grid->setColumns({GridColumn("id"), GridColumn("项目"), GridColumn("时间").dateTime(), GridColumn("读者编号"),
                           GridColumn("读者姓名"), GridColumn("金额").money().sum(), GridColumn("管理员"),
                           GridColumn("备注")});
    m_grid->setKeyField(QStringLiteral("id"));

    connect(m_runButton, &QPushButton::clicked, this, &IncomeListWindow::listRange);
    connect(m_printButton, &QPushButton::clicked, this, &IncomeListWindow::printReport);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // The whole journal is listed before any range is chosen.
    openList(IncomeJournal::allStatement());
}

// A failure while opening goes to Messages::attempt instead of leaving this method.
void IncomeListWindow::openList(const QString &sql, const QVariantList &values)
{
    Messages::attempt(this, [&] { m_grid->open(m_db, sql, values); });
}

// The two date-edit days are passed to rangeValues, which turns them into the bounds of
// rangeStatement.
void IncomeListWindow::listRange()
{
    openList(IncomeJournal::rangeStatement(),
             IncomeJournal::rangeValues(m_fromDate->date(), m_toDate->date()));
}

// The report holds whatever the grid currently lists, whether all rows or a range. Nothing happens
// while the grid is not open. The preview appears only if every entry was read without error.
void IncomeListWindow::printReport()
{
    if (!m_grid->isOpen())
        return;
    IncomeReport report;
    if (!Messages::attempt(this, [&] {
        QSqlQuery q = m_grid->exportQuery();
        report.addEntries(q);
    }))
        return;
    ReportPreviewDialog::preview(report, QStringLiteral("资金统计"), this);
}
