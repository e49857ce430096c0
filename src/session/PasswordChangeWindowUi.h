// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class LoginSession;
class SharedConnection;

// "修改密码": the signed-in operator changes his own password.
class PasswordChangeWindow : public QDialog
{
    Q_OBJECT
public:
    PasswordChangeWindow(const SharedConnection &db, const LoginSession &session, QWidget *parent = nullptr);

private:
    void savePassword(); // 保存
    void closeWindow(); // 关闭

    // Held by reference: the connection and the session passed in must outlive the dialog.
    const SharedConnection &m_db;
    const LoginSession &m_session;
    QLabel *m_operatorLabel;
    QLineEdit *m_oldPasswordEdit;
    QLineEdit *m_newPasswordEdit;
    QLineEdit *m_confirmPasswordEdit;
    QPushButton *m_saveButton;
    QPushButton *m_closeButton;
};
