// SPDX-License-Identifier: MIT
#include "circulation/RenewalWindowUi.h"
#include "circulation/RenewalDesk.h"
#include "foundation/DayClock.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RenewalWindow::RenewalWindow(SharedConnection &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("XuJieFm"));
    setWindowTitle(QStringLiteral("续借"));
    m_readerNumberEdit = new QLineEdit(this);
    m_readerNumberEdit->setObjectName(QStringLiteral("Edit1"));
    m_itemNumberEdit = new QLineEdit(this);
    m_itemNumberEdit->setObjectName(QStringLiteral("Edit2"));
    // The due date shows today until a loan is found.
    m_dueDate = new QDateEdit(DayClock::today(), this);
    m_dueDate->setObjectName(QStringLiteral("DateTimePicker1"));
    m_dueDate->setCalendarPopup(true);
    m_dueDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    WindowParts::pickSectionOnClick(m_dueDate);
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    m_findButton = button("Button1", QStringLiteral("确定"));
    m_renewButton = button("Button2", QStringLiteral("续借"));
    m_cancelButton = button("Button3", QStringLiteral("取消"));
    m_closeButton = button("Button4", QStringLiteral("退出"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("读者编号:"), m_readerNumberEdit);
    form->addRow(QStringLiteral("书刊编号:"), m_itemNumberEdit);
    form->addRow(QString(), m_findButton);
    form->addRow(new QLabel(QStringLiteral("请选择应还日期"), this));
    form->addRow(QStringLiteral("应还日期"), m_dueDate);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_renewButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Enter in the reader box moves on to the item box, and Enter there searches just as 确定 does.
    connect(m_readerNumberEdit, &QLineEdit::returnPressed, m_itemNumberEdit, [this] { m_itemNumberEdit->setFocus(); });
    connect(m_itemNumberEdit, &QLineEdit::returnPressed, this, &RenewalWindow::findLoan);
    connect(m_findButton, &QPushButton::clicked, this, &RenewalWindow::findLoan);
    connect(m_renewButton, &QPushButton::clicked, this, &RenewalWindow::renewLoan);
    connect(m_cancelButton, &QPushButton::clicked, this, &RenewalWindow::cancelRenewal);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // Renewal stays off until findLoan finds a loan.
    enableRenewal(false);
    m_readerNumberEdit->setFocus();
}

void RenewalWindow::enableRenewal(bool on)
{
    m_renewButton->setEnabled(on);
    m_cancelButton->setEnabled(on);
}

void RenewalWindow::findLoan()
{
    RenewalDesk::Found found;
    // When the lookup itself raises an error, attempt has already shown it, and the method stops
    // without changing the buttons.
    if (!Messages::attempt(this, [&] {
        found = RenewalDesk::find(m_db, m_readerNumberEdit->text(), m_itemNumberEdit->text());
    }))
        return;
    if (!found.ok) {
        enableRenewal(false);
        Messages::warn(this, found.message);
        return;
    }
    // renewLoan acts on this stored id, so editing the boxes after a find does not change which
    // loan is renewed.
    m_loan = found.loan.id;
    // An invalid due date leaves the picker at its current date.
    if (found.loan.应还日期.isValid())
        m_dueDate->setDate(found.loan.应还日期);
    enableRenewal(true);
    m_dueDate->setFocus();
}

void RenewalWindow::renewLoan()
{
    QString message;
    bool renewed = false;
    try {
        renewed = RenewalDesk::renew(m_db, m_loan, m_dueDate->date(), &message);
    } catch (const DatabaseError &e) {
        message = e.message();
    }
    // The buttons go off whether or not the renewal succeeded, so renewing again needs another 确定.
    enableRenewal(false);
    if (!renewed) {
        Messages::warn(this, message);
        return;
    }
    Messages::info(this, message);
    accept();
}

void RenewalWindow::cancelRenewal()
{
    // Cancel only turns the buttons off. The stored loan and the boxes are kept, and another find
    // turns renewal back on.
    enableRenewal(false);
}
