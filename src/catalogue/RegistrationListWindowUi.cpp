// SPDX-License-Identifier: MIT
#include "catalogue/RegistrationListWindowUi.h"
#include "catalogue/OperatorEntryCountWindowUi.h"
#include "catalogue/CatalogueOutputUi.h"
#include "catalogue/CatalogueReports.h"
#include "catalogue/RegistrationList.h"
#include "catalogue/RowSet.h"
#include "foundation/DayClock.h"
#include "foundation/ExcelExportUi.h"
#include "foundation/GridWidget.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/PagedReport.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The range defaults from the first of the month to today; 统计 lists the rows registered in the
// chosen table.
RegistrationListWindow::RegistrationListWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
    : QDialog(parent), m_db(db), m_session(session)
{
    setObjectName(QStringLiteral("BkRegFm"));
    setWindowTitle(QStringLiteral("资料入库登记信息统计"));
    resize(960, 600);
    auto *bar = new QToolBar(this);
    auto tool = [bar](const char *name, const char *text) { return WindowParts::toolButton(bar, name, QString::fromUtf8(text)); };
    m_printButton = tool("ToolButton1", "打印");
    m_exportButton = tool("ToolButton2", "导出Excel");
    m_perOperatorButton = tool("ToolButton4", "管理员录入统计");
    m_exitButton = tool("ToolButton3", "退出");

    m_tableGroup = new QGroupBox(QStringLiteral("图书"), this);
    m_tableGroup->setObjectName(QStringLiteral("GroupBox1"));
    m_booksRadio = new QRadioButton(QStringLiteral("图书"), m_tableGroup);
    m_booksRadio->setObjectName(QStringLiteral("RadioButton1"));
    m_booksRadio->setChecked(true);
    m_periodicalsRadio = new QRadioButton(QStringLiteral("期刊"), m_tableGroup);
    m_periodicalsRadio->setObjectName(QStringLiteral("RadioButton2"));
    m_fromDate = new QDateEdit(DayClock::firstOfMonth(), m_tableGroup);
    m_fromDate->setObjectName(QStringLiteral("DateTimePicker1"));
    m_toDate = new QDateEdit(DayClock::today(), m_tableGroup);
    m_toDate->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *d : {m_fromDate, m_toDate}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        WindowParts::pickSectionOnClick(d);
    }
    m_countButton = new QPushButton(QStringLiteral("统计"), m_tableGroup);
    m_countButton->setObjectName(QStringLiteral("Button1"));
    auto *top = new QHBoxLayout(m_tableGroup);
    top->addWidget(m_booksRadio);
    top->addWidget(m_periodicalsRadio);
    top->addWidget(new QLabel(QStringLiteral("入库登记时间从"), m_tableGroup));
    top->addWidget(m_fromDate);
    top->addWidget(new QLabel(QStringLiteral("到"), m_tableGroup));
    top->addWidget(m_toDate);
    top->addWidget(m_countButton);
    top->addStretch();

    m_grid = new GridWidget(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    QList<GridColumn> columns{GridColumn("编号").count(), GridColumn("条形码"),    GridColumn("名称"),
                              GridColumn("分类"),         GridColumn("存放位置"),  GridColumn("出版社"),
                              GridColumn("数量").sum(),   GridColumn("价格").money().sum(),
                              GridColumn("入库时间").date(), GridColumn("登记人")};
    // The remaining columns of the tables are declared but hidden; only the first ten are shown,
    // with a count on 编号 and sums on 数量 and 价格.
    for (const char *hidden : {"索书号", "分类号", "租金级别", "一级分类", "二级分类", "py", "作者", "译者", "币种",
                               "出版时间", "页数", "ISBN", "版次", "密级", "借出次数", "状态", "附件", "简介",
                               "图片地址", "绝对地址"})
        columns << GridColumn(hidden).hide();
    m_grid->setColumns(columns);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(m_tableGroup);
    layout->addWidget(m_grid, 1);

    // The two radios share a parent and are exclusive, and toggled fires on both check and
    // uncheck, so this one connection keeps the group title equal to table() for either switch.
    // listRegistered reads the table from that title.
    connect(m_booksRadio, &QRadioButton::toggled, this, [this] { m_tableGroup->setTitle(table()); });
    connect(m_countButton, &QPushButton::clicked, this, &RegistrationListWindow::listRegistered);
    // Does nothing until a list is open. Rows are re-read from the grid and tagged with the table
    // currently selected.
    connect(m_printButton, &QToolButton::clicked, this, [this] {
        if (!m_grid->isOpen())
            return;
        Messages::attempt(this, [&] {
            QSqlQuery q = m_grid->exportQuery();
            const RowSet rows = RowSet::fromQuery(table(), q);
            const auto report = CatalogueReports::registrationList(rows, table());
            CatalogueOutput::preview(this, *report, QStringLiteral("入库登记"));
        });
    });
    connect(m_exportButton, &QToolButton::clicked, this,
            [this] { ExcelExportUi::exportGrid(this, *m_grid, QStringLiteral("入库登记")); });
    // The per-operator statistics run modally on the same connection and session.
    connect(m_perOperatorButton, &QToolButton::clicked, this, [this] {
        OperatorEntryCountWindow perOperator(m_db, m_session, this);
        perOperator.exec();
    });
    connect(m_exitButton, &QToolButton::clicked, this, &QDialog::close);
}

QString RegistrationListWindow::table() const
{
    return m_periodicalsRadio->isChecked() ? QStringLiteral("期刊") : QStringLiteral("图书");
}

// A reversed range only warns and the statement still runs. For example, from the 10th to the 5th
// asks for 入库时间 at or after the 10th and before the 6th, which matches no row.
void RegistrationListWindow::listRegistered()
{
    const QString warning = RegistrationList::rangeWarning(m_fromDate->date(), m_toDate->date());
    if (!warning.isEmpty())
        Messages::warn(this, warning);
    const ListStatement s = RegistrationList::registered(m_tableGroup->title(), m_fromDate->date(), m_toDate->date());
    Messages::attempt(this, [&] {
        // Closed first, so a failed open leaves the grid empty instead of showing the previous
        // list.
        m_grid->close();
        m_grid->open(m_db, s.sql, s.values);
    });
}
