// SPDX-License-Identifier: MIT
#include "statistics/ClassTotalsWindowUi.h"
#include "foundation/ExcelExportUi.h"
#include "foundation/GridWidget.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"
#include "statistics/ClassTotals.h"
#include "statistics/StatisticsReports.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ClassTotalsWindow::ClassTotalsWindow(SharedConnection &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("SortSearchFM"));
    setWindowTitle(QStringLiteral("分类统计"));
    WindowParts::startMaximized(this, QSize(800, 560));

    auto *top = new QGroupBox(this);
    m_tableCombo = new QComboBox(top);
    m_tableCombo->setObjectName(QStringLiteral("ComboBox1"));
    // Editable, so typed text reaches checkTable too: " 期刊 " is accepted, anything but the two
    // tables is refused.
    m_tableCombo->setEditable(true);
    m_tableCombo->addItems({QStringLiteral("图书"), QStringLiteral("期刊")});
    m_tableCombo->setCurrentText(QStringLiteral("图书"));
    using WindowParts::button;
    m_countButton = button(top, "Button1", QStringLiteral("统计"));
    m_excelButton = button(top, "Button2", QStringLiteral("导出Excel"));
    m_printButton = button(top, "Button3", QStringLiteral("打印"));
    m_exitButton = button(top, "Button4", QStringLiteral("退出"));
    auto *row = new QHBoxLayout(top);
    row->addWidget(new QLabel(QStringLiteral("统计范围:"), top));
    row->addWidget(m_tableCombo);
    for (QPushButton *b : {m_countButton, m_excelButton, m_printButton, m_exitButton})
        row->addWidget(b);
    row->addStretch(1);

    m_grid = new GridWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setColumns({GridColumn("分类"), GridColumn("数量").number(), GridColumn("金额").money()});
    m_grid->setKeyField(QStringLiteral("分类"));
    // The grid takes the height below the top group.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(m_grid, 1);

    connect(m_countButton, &QPushButton::clicked, this, &ClassTotalsWindow::countTotals);
    connect(m_excelButton, &QPushButton::clicked, this, &ClassTotalsWindow::exportToExcel);
    connect(m_printButton, &QPushButton::clicked, this, &ClassTotalsWindow::printList);
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::close);

    // With 图书 preset, the window opens on the books' totals.
    countTotals(); // the books' totals
}

void ClassTotalsWindow::countTotals()
{
    QString message;
    // checkTable trims the text and returns the schema's table name, or empty text with message
    // set.
    const QString table = ClassTotals::checkTable(m_tableCombo->currentText(), &message);
    if (table.isEmpty()) {
        // The grid is closed first so that totals of the previously counted table do not stay
        // shown under a refused name.
        m_grid->close();
        Messages::warn(this, message);
        return;
    }
    try {
        // statement() puts the checked name into the SQL text, which is why the check comes first.
        m_grid->open(m_db, ClassTotals::statement(table));
    } catch (const DatabaseError &e) {
        // A failed query also leaves the grid closed rather than showing a partial or stale
        // result.
        m_grid->close();
        Messages::warn(this, e.message());
    }
}

void ClassTotalsWindow::exportToExcel()
{
    // Nothing is exported after a refused or failed count, since the grid is then closed.
    if (m_grid->isOpen())
        ExcelExportUi::exportGrid(this, *m_grid, windowTitle());
}

std::unique_ptr<ListReport> ClassTotalsWindow::report() const
{
    // The grid's rows are read as shown, in the column order 分类, 数量, 金额.
    return StatisticsReports::classTotals(
        m_grid->rowTexts({QStringLiteral("分类"), QStringLiteral("数量"), QStringLiteral("金额")}));
}

void ClassTotalsWindow::printList()
{
    // The report is passed as a callable, so report() builds it from the grid's rows at the time
    // previewReport calls it.
    WindowParts::previewReport(this, *m_grid, [this] { return report(); });
}
