// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class LoginSession;
class SharedConnection;

// "收费": a charge that is not tied to a reader. The main window keeps one instance
// and only hides it, so a second use shows the entries of the previous one.
class ChargeWindow : public QDialog
{
    Q_OBJECT
public:
    ChargeWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);

private:
    void recordCharge(); // 确定

    SharedConnection &m_db;
    LoginSession &m_session;
    QComboBox *m_itemCombo;
    QLineEdit *m_amountEdit;
    QPlainTextEdit *m_remarkText;
    QPushButton *m_okButton, *m_cancelButton;
};
