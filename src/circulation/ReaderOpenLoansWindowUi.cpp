// SPDX-License-Identifier: MIT
#include "circulation/ReaderOpenLoansWindowUi.h"
#include "circulation/OpenLoans.h"
#include "foundation/GridWidget.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ReaderOpenLoansWindow::ReaderOpenLoansWindow(SharedConnection &db, const QString &readerNumber, QWidget *parent)
    : QDialog(parent), m_grid(new GridWidget(this)), m_okButton(new QPushButton(QStringLiteral("ok"), this))
{
    setObjectName(QStringLiteral("BorrowRdJieYueJiLuFm"));
    setWindowTitle(QStringLiteral("读者未还信息显示"));
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_okButton->setObjectName(QStringLiteral("Button1"));
    // The date columns and 价格 are formatted through date() and money(); the other columns show
    // their text as it is.
    m_grid->setColumns({GridColumn("读者编号"), GridColumn("读者姓名"), GridColumn("名称"), GridColumn("编号"),
                         GridColumn("条形码"), GridColumn("附件"), GridColumn("借阅日期").date(),
                         GridColumn("应还日期").date(), GridColumn("价格").money()});
    // Rows are keyed by id rather than 读者编号, because every row here belongs to the same reader.
    m_grid->setKeyField(QStringLiteral("id"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(760, 360);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    // The loans are loaded in the constructor, so the window opens already filled. A database
    // error goes to the operator rather than out of the constructor.
    const BoundQuery q = OpenLoans::ofReader(readerNumber);
    Messages::attempt(this, [&] { m_grid->open(db, q.sql, q.values); });
}
