// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class LoginSession;
class SharedConnection;

// "更改状态": switches a reader between "正常" and "停用" and writes the operator-log row;
// another stored state is listed too, so that it shows and a save without a change keeps it.
class ReaderStateWindow : public QDialog
{
    Q_OBJECT
public:
    ReaderStateWindow(SharedConnection &db, LoginSession &session, const QString &readerNumber, QWidget *parent = nullptr);

private:
    void saveState(); // 保存

    SharedConnection &m_db;
    LoginSession &m_session;
    QString m_number;
    QLineEdit *m_numberEdit, *m_nameEdit, *m_sexEdit;
    QComboBox *m_stateCombo;
    QPlainTextEdit *m_remarkText;
    QPushButton *m_saveButton, *m_cancelButton;
};
