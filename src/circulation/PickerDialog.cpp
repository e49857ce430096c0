// SPDX-License-Identifier: MIT
#include "circulation/PickerDialog.h"
#include "foundation/GridWidget.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PickerDialog::PickerDialog(SharedConnection &db, const QString &firstLabel, const QString &secondLabel,
                                     QWidget *parent)
    : QDialog(parent), m_db(db), m_nameEdit(new QLineEdit(this)), m_numberEdit(new QLineEdit(this)),
      m_grid(new GridWidget(this)), m_chooseButton(new QPushButton(QStringLiteral("选择(&S)"), this)),
      m_backButton(new QPushButton(QStringLiteral("返回(&R)"), this))
{
    setWindowTitle(QStringLiteral("选择"));
    m_nameEdit->setObjectName(QStringLiteral("Edit1"));
    m_numberEdit->setObjectName(QStringLiteral("Edit2"));
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_chooseButton->setObjectName(QStringLiteral("Button1"));
    m_backButton->setObjectName(QStringLiteral("Button2"));
    // Enter in a box searches; it must not also press a button.
    m_chooseButton->setAutoDefault(false);
    m_backButton->setAutoDefault(false);

    auto *first = new QLabel(firstLabel, this);
    first->setBuddy(m_nameEdit);
    auto *second = new QLabel(secondLabel, this);
    second->setBuddy(m_numberEdit);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(first);
    boxes->addWidget(m_nameEdit, 1);
    boxes->addWidget(second);
    boxes->addWidget(m_numberEdit, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_chooseButton);
    buttons->addWidget(m_backButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(760, 460);

    // Each box runs only its own search. The subclass decides what that search lists, and the
    // result replaces the grid's rows through list().
    connect(m_nameEdit, &QLineEdit::returnPressed, this, [this] { searchByName(); });
    connect(m_numberEdit, &QLineEdit::returnPressed, this, [this] { searchByNumber(); });
    // A double click or Enter on a row takes the same path as the 选择 button.
    connect(m_grid, &GridWidget::rowActivated, this, &PickerDialog::choose);
    connect(m_chooseButton, &QPushButton::clicked, this, &PickerDialog::choose);
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);
}

void PickerDialog::list(const BoundQuery &query)
{
    // Messages::attempt shows a failure to the operator instead of letting it leave this method.
    Messages::attempt(this, [&] { m_grid->open(m_db, query.sql, query.values); });
}

void PickerDialog::choose()
{
    // With no current row, for example in an empty grid, the dialog stays open and chosen() stays
    // empty.
    if (m_grid->currentRow() < 0)
        return;
    // The value is read from the current row before accept() closes the dialog; the subclass names
    // the field to read.
    m_chosen = m_grid->value(chosenField()).toString();
    accept();
}
