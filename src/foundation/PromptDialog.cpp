// SPDX-License-Identifier: MIT
#include "foundation/PromptDialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The line edit is created with the dialog as its parent, so the dialog owns it and deletes it.
PromptDialog::PromptDialog(QWidget *parent, const QString &title, const QString &prompt,
                           const QString &defaultText, QChar mask)
    : QDialog(parent), m_edit(new QLineEdit(this))
{
    setWindowTitle(title);
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    auto *label = new QLabel(prompt, this);
    label->setWordWrap(true);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_edit->setMaxLength(255);
    m_edit->setText(defaultText);
    // Selecting the whole default text means the first key typed replaces it rather than adding to
    // it.
    m_edit->selectAll();
    // Only whether mask is null matters here. Any non-null character switches on password echo;
    // the character itself is not passed on.
    if (!mask.isNull())
        m_edit->setEchoMode(QLineEdit::Password);
    // Qt's standard buttons, so that the loaded translation names them (确定, 取消).
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    // The minimum width is about forty average characters of the 10-point font set above.
    setMinimumWidth(QFontMetrics(f).averageCharWidth() * 40);
}

QString PromptDialog::text() const
{
    return m_edit->text();
}

// The dialog lives on the stack and runs modally. *text is written only when the operator accepts,
// and a null text pointer is allowed. Cancel or closing the window returns false and leaves *text
// unchanged.
bool PromptDialog::run(QWidget *parent, const QString &title, const QString &prompt,
                       const QString &defaultText, QChar mask, QString *text)
{
    PromptDialog dialog(parent, title, prompt, defaultText, mask);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (text)
        *text = dialog.text();
    return true;
}
