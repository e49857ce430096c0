// SPDX-License-Identifier: MIT
#include "foundation/DateRangeListUi.h"
#include "foundation/DayClock.h"
#include "foundation/ExcelExportUi.h"
#include "foundation/GridWidget.h"
#include "foundation/WindowPartsUi.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

// Only the connection is kept here. The controls are created later, when the subclass calls the
// create functions.
DateRangeListWindow::DateRangeListWindow(SharedConnection &db, QWidget *parent) : QDialog(parent), m_db(db)
{
}

void DateRangeListWindow::createGrid()
{
    m_grid = new GridWidget(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
}

void DateRangeListWindow::createRange(QWidget *owner)
{
    using WindowParts::button;
    // The defaults come from DayClock, so a replaced today moves them too.
    m_fromDate = WindowParts::dateBox(owner, "DateTimePicker1", DayClock::firstOfMonth());
    m_toDate = WindowParts::dateBox(owner, "DateTimePicker2", DayClock::today());
    m_runButton = button(owner, "Button1", QStringLiteral("统计"));
    m_printButton = button(owner, "Button2", QStringLiteral("打印"));
    m_exportButton = button(owner, "Button3", QStringLiteral("Excel"));
    m_closeButton = button(owner, "Button4", QStringLiteral("返回"));
    // Only Excel is connected here. The lambda reads m_grid at click time, so createGrid must have
    // run before a click.
    connect(m_exportButton, &QPushButton::clicked, this,
            [this] { ExcelExportUi::exportGrid(this, *m_grid, windowTitle()); });
}

void DateRangeListWindow::addRange(QBoxLayout *row, QWidget *owner)
{
    row->addWidget(new QLabel(QStringLiteral("从"), owner));
    row->addWidget(m_fromDate);
    row->addWidget(new QLabel(QStringLiteral("到"), owner));
    row->addWidget(m_toDate);
}
