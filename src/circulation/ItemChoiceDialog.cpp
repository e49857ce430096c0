// SPDX-License-Identifier: MIT
#include "circulation/ItemChoiceDialog.h"
#include "foundation/GridWidget.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The grid is filled here, before exec(), from the table, key and value the counter searched with;
// the caller passes the key that actually found the rows.
ItemChoiceDialog::ItemChoiceDialog(SharedConnection &db, ItemTable table, ItemKey key, const QString &value,
                                         QWidget *parent)
    : QDialog(parent), m_grid(new GridWidget(this)), m_chooseButton(new QPushButton(QStringLiteral("选择(&S)"), this)),
      m_backButton(new QPushButton(QStringLiteral("返回(&R)"), this))
{
    setObjectName(QStringLiteral("BorrowOptBarCodeFm"));
    setWindowTitle(QStringLiteral("选择"));
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_chooseButton->setObjectName(QStringLiteral("Button1"));
    m_backButton->setObjectName(QStringLiteral("Button2"));
    // The 编号 column must stay among these, because choose() reads the chosen row's value from it.
    m_grid->setColumns(GridColumn::fromFields({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("分类"),
                                                QStringLiteral("条形码"), QStringLiteral("存放位置"),
                                                QStringLiteral("出版社")}));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_chooseButton);
    buttons->addWidget(m_backButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(680, 320);

    // The same rows as the counter found, in the same order.
    const BoundQuery query = LendingItems::findQuery(table, key, value);
    Messages::attempt(this, [&] { m_grid->open(db, query.sql, query.values); });
    // A single click on a row already chooses it and closes, just like Enter or the button.
    connect(m_grid->view(), &QTableView::clicked, this, &ItemChoiceDialog::choose);
    connect(m_grid, &GridWidget::rowActivated, this, &ItemChoiceDialog::choose);
    connect(m_chooseButton, &QPushButton::clicked, this, &ItemChoiceDialog::choose);
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
    // Focus on the table lets the operator move with the arrow keys and choose with Enter without
    // the mouse.
    m_grid->view()->setFocus();
}

void ItemChoiceDialog::choose()
{
    // With no current row, for example in an empty grid, nothing happens and the dialog stays
    // open.
    if (m_grid->currentRow() < 0)
        return;
    // The caller matches this 编号 against its own rows; closing with 返回 leaves it empty.
    m_chosen = m_grid->value(QStringLiteral("编号")).toString();
    accept();
}
