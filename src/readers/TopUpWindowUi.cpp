// SPDX-License-Identifier: MIT
#include "readers/TopUpWindowUi.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"
#include "readers/AmountBoxUi.h"
#include "readers/CardAccount.h"
#include "readers/ReaderRegistry.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The constructor builds the reader boxes, the lookup group and the amount group, then connects
// the lookup and top-up paths. It ends with a lookup of the preset number, so the window opens on
// that reader.
TopUpWindow::TopUpWindow(SharedConnection &db, LoginSession &session, const QString &readerNumber,
                             QWidget *parent)
    : QDialog(parent), m_db(db), m_session(session)
{
    setObjectName(QStringLiteral("RdChongZhiFm"));
    setWindowTitle(QStringLiteral("卡内充值"));
    using WindowParts::button;
    using WindowParts::lineEdit;
    m_numberEdit = lineEdit(this, "DBEdit1", true);
    m_nameEdit = lineEdit(this, "DBEdit2", true);
    m_sexEdit = lineEdit(this, "DBEdit3", true);
    m_balanceEdit = lineEdit(this, "DBEdit4", true);
    m_lookupGroup = new QGroupBox(QStringLiteral("请输入读者编号后按回车"), this);
    m_lookupGroup->setObjectName(QStringLiteral("GroupBox1"));
    m_lookupEdit = lineEdit(m_lookupGroup, "Edit2");
    m_lookupButton = button(m_lookupGroup, "Button3", QStringLiteral("ok"));
    m_amountGroup = new QGroupBox(this);
    m_amountGroup->setObjectName(QStringLiteral("GroupBox2"));
    m_amountEdit = lineEdit(m_amountGroup, "Edit1");
    makeAmountBox(m_amountEdit);
    m_remarkText = new QPlainTextEdit(m_amountGroup);
    m_remarkText->setObjectName(QStringLiteral("Memo1"));
    m_remarkText->setMaximumHeight(60);
    m_refundCheck = new QCheckBox(QStringLiteral("退款(充入负值)"), m_amountGroup);
    m_refundCheck->setObjectName(QStringLiteral("CheckBox1"));
    m_okButton = button(this, "Button1", QStringLiteral("确定"));
    m_backButton = button(this, "Button2", QStringLiteral("返回"));

    auto *reader = new QFormLayout;
    reader->addRow(QStringLiteral("读者编号"), m_numberEdit);
    reader->addRow(QStringLiteral("读者姓名"), m_nameEdit);
    reader->addRow(QStringLiteral("性别"), m_sexEdit);
    reader->addRow(QStringLiteral("卡内金额"), m_balanceEdit);
    auto *lookup = new QHBoxLayout(m_lookupGroup);
    lookup->addWidget(m_lookupEdit, 1);
    lookup->addWidget(m_lookupButton);
    auto *amount = new QFormLayout(m_amountGroup);
    amount->addRow(QStringLiteral("金额"), m_amountEdit);
    amount->addRow(QStringLiteral("备注"), m_remarkText);
    amount->addRow(QString(), m_refundCheck);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_backButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(reader);
    layout->addWidget(m_lookupGroup);
    layout->addWidget(m_amountGroup);
    layout->addLayout(buttons);

    connect(m_lookupButton, &QPushButton::clicked, this, &TopUpWindow::findReader);
    // A lookup is started by the ok button or by Enter in the lookup box. Enter in the amount box
    // applies the top-up, just as 确定 does.
    connect(m_lookupEdit, &QLineEdit::returnPressed, this, &TopUpWindow::findReader);
    connect(m_amountEdit, &QLineEdit::returnPressed, this, &TopUpWindow::applyTopUp);
    connect(m_okButton, &QPushButton::clicked, this, &TopUpWindow::applyTopUp);
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::reject);

    // The amount starts at "0", so pressing 确定 at once is stopped by the zero check in applyTopUp.
    m_amountEdit->setText(QStringLiteral("0"));
    m_refundCheck->setChecked(false);
    m_lookupEdit->setText(readerNumber);
    // The lookup runs inside the constructor. An empty or unknown preset number therefore raises
    // the "not found" warning before the dialog is shown.
    findReader();
}

// m_found follows the outcome of the latest lookup. A failed lookup clears it, and from then on
// applyTopUp does nothing until a reader is found again.
void TopUpWindow::findReader()
{
    ReaderForm reader;
    bool found = false;
    // found stays false if load does not succeed, and that includes any failure that attempt
    // handles.
    Messages::attempt(this, [&] { found = ReaderRegistry::load(m_db, m_lookupEdit->text(), &reader); });
    // The stored reader number is kept, not the text typed in the lookup box.
    m_found = found ? reader.number : QString();
    m_numberEdit->setText(reader.number);
    m_nameEdit->setText(reader.name);
    // On a miss, sex and balance are cleared explicitly, so they do not show the previous reader.
    m_sexEdit->setText(found ? reader.sex : QString());
    m_balanceEdit->setText(found ? reader.balance : QString());
    if (!found) {
        Messages::warn(this, QStringLiteral("没有找到对应的记录!"));
        return;
    }
    // Focus moves to the amount box with its text selected, so the next amount typed replaces the
    // old one.
    m_amountEdit->setFocus();
    m_amountEdit->selectAll();
}

void TopUpWindow::applyTopUp()
{
    // No reader means no top-up. This branch gives no message.
    if (m_found.isEmpty())
        return;
    const Money typed = CardAccount::amountOf(m_amountEdit->text(), false);
    // A zero amount is refused before any write, and focus goes back to the box for a new value.
    if (typed.isZero()) {
        Messages::warn(this, QStringLiteral("不能充0元!"));
        m_amountEdit->setFocus();
        m_amountEdit->selectAll();
        return;
    }
    const QString typedText = m_amountEdit->text();
    // For a refund, the box shows the amount with a minus sign while the top-up is attempted, and
    // the amount itself is negated. For example, 50 typed with the refund box checked sends -50 to
    // topUp.
    if (m_refundCheck->isChecked())
        m_amountEdit->setText(QStringLiteral("-") + typedText.trimmed());
    const Money amount = m_refundCheck->isChecked() ? -typed : typed;
    CardAccount::Outcome o;
    // A DatabaseError raised by topUp has its message put into the outcome, so it is shown by the
    // same warning path as a refusal from topUp.
    try {
        o = CardAccount::topUp(m_db, m_found, amount, m_remarkText->toPlainText(), m_session.OperatorName);
    } catch (const DatabaseError &e) {
        o.message = e.message();
    }
    if (!o.ok) {
        // Nothing was written; the box gets back what was typed, so that a second try
        // is not turned round by the sign put in front of it.
        m_amountEdit->setText(typedText);
        Messages::warn(this, o.message);
        return;
    }
    // The balance box shows the new balance that topUp reported.
    m_balanceEdit->setText(o.balance.toString());
    Messages::info(this, QStringLiteral("充值成功!"));
    // The amount is reset to "0" before the dialog closes through accept().
    m_amountEdit->setText(QStringLiteral("0"));
    m_amountEdit->selectAll();
    accept();
}
