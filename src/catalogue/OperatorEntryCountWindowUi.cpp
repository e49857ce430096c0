// SPDX-License-Identifier: MIT
#include "catalogue/OperatorEntryCountWindowUi.h"
#include "catalogue/CatalogueOutputUi.h"
#include "catalogue/CatalogueReports.h"
#include "catalogue/RegistrationList.h"
#include "catalogue/RowSet.h"
#include "foundation/GridWidget.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/PagedReport.h"
#include "foundation/SharedConnection.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The date boxes and the 统计, 打印, 导出 and 关闭 buttons come from DateRangeListWindow; this window only
// places them in one row above the grid and gives the grid its three result columns.
OperatorEntryCountWindow::OperatorEntryCountWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
    : DateRangeListWindow(db, parent), m_session(session)
{
    setObjectName(QStringLiteral("AdminLuRuStatFm"));
    setWindowTitle(QStringLiteral("管理员录入量统计"));
    resize(600, 420);
    auto *top = new QGroupBox(this);
    createRange(top);
    auto *row = new QHBoxLayout(top);
    addRange(row, top);
    for (QPushButton *b : {m_runButton, m_printButton, m_exportButton, m_closeButton})
        row->addWidget(b);

    createGrid();
    m_grid->setColumns({GridColumn("登记人"), GridColumn("记录数").number(), GridColumn("总价格").money()});
    // The grid takes the height below the top group.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(m_grid, 1);

    connect(m_runButton, &QPushButton::clicked, this, &OperatorEntryCountWindow::countPerOperator);
    // Printing does nothing until 统计 has opened the grid. It re-reads the grid's rows into a
    // RowSet tagged 图书 and previews the per-operator report under the window title; any failure
    // goes to Messages::attempt.
    connect(m_printButton, &QPushButton::clicked, this, [this] {
        if (!m_grid->isOpen())
            return;
        Messages::attempt(this, [&] {
            QSqlQuery q = m_grid->exportQuery();
            const RowSet rows = RowSet::fromQuery(QStringLiteral("图书"), q);
            const auto report = CatalogueReports::perOperator(rows);
            CatalogueOutput::preview(this, *report, windowTitle());
        });
    });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
}

// The statement is first shown with the dates written in, then run with the same range bound as
// parameters. A to-date of the 5th therefore counts rows up to, but not including, midnight at the
// start of the 6th.
void OperatorEntryCountWindow::countPerOperator()
{
    const QDate from = m_fromDate->date(), to = m_toDate->date();
    Messages::info(this, RegistrationList::perOperatorText(m_db.dialect(), from, to));
    const ListStatement s = RegistrationList::perOperator(from, to);
    Messages::attempt(this, [&] {
        // The grid is closed before reopening, so a failed open leaves it empty rather than
        // showing the previous counts.
        m_grid->close();
        m_grid->open(m_db, s.sql, s.values);
    });
}
