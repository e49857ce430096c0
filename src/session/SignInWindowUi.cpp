// SPDX-License-Identifier: MIT
#include "session/SignInWindowUi.h"
#include "foundation/DatabaseOpener.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "maintenance/DatabaseSettingsWindowUi.h"
#include "session/SignIn.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SignInWindow::SignInWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
    : QDialog(parent), m_db(db), m_session(session), m_titleLabel(new QLabel(this)),
      m_operatorCombo(new QComboBox(this)), m_passwordEdit(new QLineEdit(this)),
      m_signInButton(new QPushButton(QStringLiteral("确定"), this)),
      m_cancelButton(new QPushButton(QStringLiteral("取消"), this))
{
    setWindowTitle(QStringLiteral("登录"));
    m_titleLabel->setObjectName(QStringLiteral("Label3"));
    // The title shows the configured software name, centred in 20-point bold.
    m_titleLabel->setText(session.config.softname);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont big = m_titleLabel->font();
    big.setPointSize(20);
    big.setBold(true);
    m_titleLabel->setFont(big);
    m_operatorCombo->setObjectName(QStringLiteral("ComboBox1"));
    m_operatorCombo->setEditable(true);
    m_operatorCombo->setMinimumWidth(220);
    m_passwordEdit->setObjectName(QStringLiteral("Edit1"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_signInButton->setObjectName(QStringLiteral("Button1"));
    m_cancelButton->setObjectName(QStringLiteral("Button2"));
    // As the default button, Enter in the password field signs in.
    m_signInButton->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("管理员:"), m_operatorCombo);
    form->addRow(QStringLiteral("密  码:"), m_passwordEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_signInButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_titleLabel);
    layout->addSpacing(12);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_signInButton, &QPushButton::clicked, this, &SignInWindow::trySignIn);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool SignInWindow::prepare()
{
    // On failure the database settings window is shown modally and false is returned without a
    // retry, leaving the next step to the caller.
    const OpenResult opened = openDatabase(m_db, m_session.config.connectionString());
    if (!opened.ok) {
        Messages::warn(this, QStringLiteral("数据库连接失败,请选择数据库.") + QStringLiteral("\n")
                                 + opened.message);
        DatabaseSettingsWindow settings(m_session, this);
        settings.exec();
        return false;
    }
    // created means a new database was made; its message is shown as information, not as a
    // failure.
    if (opened.created)
        Messages::info(this, opened.message);
    // When attempt reports a failure, prepare returns false and the password field does not get
    // the focus.
    if (!Messages::attempt(this, [&] {
        for (const QString &warning : SignIn::versionWarnings(m_db))
            Messages::warn(this, warning);
        const QStringList names = SignIn::operatorNames(m_db);
        m_operatorCombo->clear();
        m_operatorCombo->addItems(names);
        // names.value(0) gives empty text when there are no operators, so the combo then starts
        // blank.
        m_operatorCombo->setEditText(names.value(0));
        // While the super administrator keeps the factory password, it is filled in so that
        // sign-in needs no typing.
        m_passwordEdit->setText(SignIn::hasFactoryPassword(m_db) ? QStringLiteral("8316") : QString());
    }))
        return false;
    m_passwordEdit->setFocus();
    return true;
}

void SignInWindow::trySignIn()
{
    SignIn::Result result;
    // currentText is the editable combo's text, so a typed name that is not in the list is tried
    // too.
    if (!Messages::attempt(this, [&] {
        result = SignIn::signIn(m_db, m_session, m_operatorCombo->currentText(), m_passwordEdit->text());
    }))
        return;
    if (!result.ok) {
        Messages::warn(this, result.message);
        m_passwordEdit->setFocus();
        // The password is selected so that retyping replaces it.
        m_passwordEdit->selectAll();
        return;
    }
    // The window is hidden, not accepted; success is reported only through signedIn.
    hide();
    emit signedIn();
}
