// SPDX-License-Identifier: MIT
#include "readers/ReaderStateWindowUi.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"
#include "readers/ReaderFormUi.h"
#include "readers/ReaderRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// The dialog is built first, then the reader is loaded. If the load finds nothing, the three boxes
// stay empty and the combo keeps the choices preset below.
ReaderStateWindow::ReaderStateWindow(SharedConnection &db, LoginSession &session, const QString &readerNumber,
                                   QWidget *parent)
    : QDialog(parent), m_db(db), m_session(session), m_number(readerNumber)
{
    setObjectName(QStringLiteral("ChangeRdStateFm"));
    setWindowTitle(QStringLiteral("更改状态"));
    using WindowParts::lineEdit;
    m_numberEdit = lineEdit(this, "DBEdit1", true);
    m_nameEdit = lineEdit(this, "DBEdit2", true);
    m_sexEdit = lineEdit(this, "DBEdit3", true);
    m_stateCombo = new QComboBox(this);
    m_stateCombo->setObjectName(QStringLiteral("DBComboBox1"));
    // Until a reader is loaded, the combo holds the choices for "正常", so it is never empty, even
    // when the load fails.
    m_stateCombo->addItems(ReaderRegistry::stateChoices(QStringLiteral("正常")));
    m_remarkText = new QPlainTextEdit(this);
    m_remarkText->setObjectName(QStringLiteral("Memo1"));
    m_saveButton = WindowParts::button(this, "Button1", QStringLiteral("保存"));
    m_cancelButton = WindowParts::button(this, "Button2", QStringLiteral("取消"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("读者编号"), m_numberEdit);
    form->addRow(QStringLiteral("读者姓名"), m_nameEdit);
    form->addRow(QStringLiteral("性别"), m_sexEdit);
    form->addRow(QStringLiteral("状态"), m_stateCombo);
    form->addRow(QStringLiteral("备注"), m_remarkText);
    ReaderFormUi::layOut(this, form, m_saveButton, m_cancelButton);
    ReaderForm reader;
    Messages::attempt(this, [&] {
        // When load returns false, the boxes stay blank and no state is selected from the reader.
        if (ReaderRegistry::load(db, readerNumber, &reader)) {
            m_numberEdit->setText(reader.number);
            m_nameEdit->setText(reader.name);
            m_sexEdit->setText(reader.sex);
            // A state other than the two (挂失, or none) joins the list: shown, and kept by a save.
            const QStringList states = ReaderRegistry::stateChoices(reader.state);
            // The preset list is replaced, so that a stored state outside the usual two appears as
            // an item and can be selected.
            m_stateCombo->clear();
            m_stateCombo->addItems(states);
            // If the state were missing from the list, indexOf would give -1 and the combo would
            // show no current item.
            m_stateCombo->setCurrentIndex(int(states.indexOf(reader.state)));
        }
    });
    connect(m_saveButton, &QPushButton::clicked, this, &ReaderStateWindow::saveState);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The write uses m_number, the number passed to the constructor, and not the text of the number
// box. The operator name comes from the session.
void ReaderStateWindow::saveState()
{
    if (!Messages::attempt(this, [&] {
        ReaderRegistry::changeState(m_db, m_number, m_nameEdit->text(), m_stateCombo->currentText(), m_remarkText->toPlainText(),
                                    m_session.OperatorName);
    }))
        return;
    // The dialog is accepted only after attempt reports success. On failure the dialog stays open,
    // so the user can try again.
    accept();
}
