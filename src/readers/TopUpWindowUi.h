// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class LoginSession;
class SharedConnection;

// "卡内充值": top-up or refund of one reader's card, preset to the reader management
// window's current reader. Closes with Accepted after a top-up, so that the list is
// read again.
class TopUpWindow : public QDialog
{
    Q_OBJECT
public:
    TopUpWindow(SharedConnection &db, LoginSession &session, const QString &readerNumber, QWidget *parent = nullptr);

private:
    void findReader(); // ok: look the reader up
    void applyTopUp(); // 确定

    SharedConnection &m_db;
    LoginSession &m_session;
    QString m_found; // the reader found by the last lookup; empty when none
    QLineEdit *m_numberEdit, *m_nameEdit, *m_sexEdit, *m_balanceEdit;
    QGroupBox *m_lookupGroup, *m_amountGroup;
    QLineEdit *m_lookupEdit;
    QPushButton *m_lookupButton;
    QLineEdit *m_amountEdit;
    QPlainTextEdit *m_remarkText;
    QCheckBox *m_refundCheck;
    QPushButton *m_okButton, *m_backButton;
};
