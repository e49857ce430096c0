// SPDX-License-Identifier: MIT
#include "readers/ChargeWindowUi.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"
#include "readers/AmountBoxUi.h"
#include "readers/IncomeJournal.h"
#include "readers/ReaderFormUi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// The item combo is editable with NoInsert. The operator may type an item that is not in the list;
// it is journaled as typed but not added to the list. 租金 is preselected.
ChargeWindow::ChargeWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
    : QDialog(parent), m_db(db), m_session(session)
{
    setObjectName(QStringLiteral("ShouFeiFm"));
    setWindowTitle(QStringLiteral("收费"));
    m_itemCombo = new QComboBox(this);
    m_itemCombo->setObjectName(QStringLiteral("ComboBox1"));
    m_itemCombo->setEditable(true);
    m_itemCombo->setInsertPolicy(QComboBox::NoInsert);
    m_itemCombo->addItems(IncomeJournal::chargeItems());
    m_itemCombo->setCurrentText(QStringLiteral("租金"));
    m_amountEdit = WindowParts::lineEdit(this, "Edit1");
    makeAmountBox(m_amountEdit);
    m_remarkText = new QPlainTextEdit(this);
    m_remarkText->setObjectName(QStringLiteral("Memo1"));
    m_remarkText->setMaximumHeight(60);
    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("Button1"));
    m_cancelButton = WindowParts::button(this, "Button2", QStringLiteral("取消")); // Enter presses 确定

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("项目"), m_itemCombo);
    form->addRow(QStringLiteral("金额"), m_amountEdit);
    form->addRow(QStringLiteral("备注"), m_remarkText);
    ReaderFormUi::layOut(this, form, m_okButton, m_cancelButton);

    // Only 确定 records a charge; 取消 closes the dialog without touching the journal.
    connect(m_okButton, &QPushButton::clicked, this, &ChargeWindow::recordCharge);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The charge runs inside Messages::attempt. If attempt reports a failure, the dialog stays open
// with the entries as typed. The operator name comes from the session at the moment of the click.
void ChargeWindow::recordCharge()
{
    if (!Messages::attempt(this, [&] {
        // No check of the amount: an empty box or 0 journals 0.
        IncomeJournal::charge(m_db, m_itemCombo->currentText(), Money::fromText(m_amountEdit->text()), m_remarkText->toPlainText(),
                              m_session.OperatorName);
    }))
        return;
    accept(); // hidden, not destroyed
}
