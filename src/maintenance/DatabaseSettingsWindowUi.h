// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class LoginSession;

// The database settings window "数据库设置": the embedded file or a PostgreSQL server,
// tested on a connection of its own and written to de.ini for the next start.
class DatabaseSettingsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit DatabaseSettingsWindow(const LoginSession &session, QWidget *parent = nullptr,
                        const QString &iniPath = QString());

private:
    void applyChoice();
    void testConnection(); // 测试
    void saveSettings(); // 保存
    void closeWindow(); // 退出

    QString m_iniPath;
    QString m_testedString;
    QRadioButton *m_sqliteRadio;
    QRadioButton *m_postgresRadio;
    QGroupBox *m_serverGroup;
    QComboBox *m_serverCombo;
    QLineEdit *m_databaseNameEdit;
    QLineEdit *m_userNameEdit;
    QLineEdit *m_passwordEdit;
    QPushButton *m_saveButton;
    QPushButton *m_testButton;
    QPushButton *m_closeButton;
};
