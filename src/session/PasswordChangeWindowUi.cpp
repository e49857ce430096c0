// SPDX-License-Identifier: MIT
#include "session/PasswordChangeWindowUi.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "session/Administrators.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The label shows the operator's name as it was when the dialog was built; the name whose password
// is changed is read again from m_session at each save.
PasswordChangeWindow::PasswordChangeWindow(const SharedConnection &db, const LoginSession &session, QWidget *parent)
    : QDialog(parent), m_db(db), m_session(session), m_operatorLabel(new QLabel(session.OperatorName, this)),
      m_oldPasswordEdit(new QLineEdit(this)), m_newPasswordEdit(new QLineEdit(this)), m_confirmPasswordEdit(new QLineEdit(this)),
      m_saveButton(new QPushButton(QStringLiteral("保存"), this)),
      m_closeButton(new QPushButton(QStringLiteral("关闭"), this))
{
    setObjectName(QStringLiteral("ChangePwdFm"));
    setWindowTitle(QStringLiteral("修改密码"));
    m_operatorLabel->setObjectName(QStringLiteral("Label2"));
    // Named Edit1 to Edit3 in the order old, new, confirm; all three echo their text hidden.
    const QList<QLineEdit *> edits{m_oldPasswordEdit, m_newPasswordEdit, m_confirmPasswordEdit};
    for (int i = 0; i < edits.size(); ++i) {
        edits[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edits[i]->setEchoMode(QLineEdit::Password);
        edits[i]->clear();
    }
    m_saveButton->setObjectName(QStringLiteral("Button1"));
    m_closeButton->setObjectName(QStringLiteral("Button2"));
    // QPushButtons in a QDialog are auto-default, so Enter in a password field would press one of
    // them; with both off, Enter neither saves nor closes.
    m_saveButton->setAutoDefault(false);
    m_closeButton->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("管理员:"), m_operatorLabel);
    form->addRow(QStringLiteral("旧密码:"), m_oldPasswordEdit);
    form->addRow(QStringLiteral("新密码:"), m_newPasswordEdit);
    form->addRow(QStringLiteral("确认新密码:"), m_confirmPasswordEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    // SetFixedSize fixes the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_saveButton, &QPushButton::clicked, this, &PasswordChangeWindow::savePassword);
    connect(m_closeButton, &QPushButton::clicked, this, &PasswordChangeWindow::closeWindow);
}

void PasswordChangeWindow::savePassword()
{
    // Administrators::changePassword judges all three texts for the operator; on refusal its
    // message is warned and the dialog stays open with the typed texts, on success the message is
    // shown and accept() ends the dialog with Accepted.
    Messages::attempt(this, [&] {
        const Administrators::PasswordChange result = Administrators::changePassword(
            m_db, m_session.OperatorName, m_oldPasswordEdit->text(), m_newPasswordEdit->text(), m_confirmPasswordEdit->text());
        if (!result.ok) {
            Messages::warn(this, result.message);
            return;
        }
        Messages::info(this, result.message);
        accept();
    });
}

// Closing without saving ends the dialog with Rejected, which a caller of exec() can tell apart
// from a saved change.
void PasswordChangeWindow::closeWindow()
{
    reject();
}
