// SPDX-License-Identifier: MIT
#pragma once
#include "readers/ReaderForm.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class LoginSession;
class SharedConnection;

// "读者编辑": edits a copy of the reader management window's current reader; "保存"
// writes it over that row in one transaction and closes, "取消" drops the copy. The
// password box is masked; "重置密码" puts the default password into it.
class ReaderEditWindow : public QDialog
{
    Q_OBJECT
public:
    ReaderEditWindow(SharedConnection &db, LoginSession &session, const QString &readerNumber, QWidget *parent = nullptr);

    bool found() const { return m_found; }

private:
    void fill();
    void saveReader(); // 保存
    void showLargePhoto(); // 放大
    void changePhoto(); // 更改照片

    SharedConnection &m_db;
    QString m_number; // the row's number when the window opened
    ReaderForm m_form;
    bool m_found = false;
    QLineEdit *m_numberEdit, *m_nameEdit, *m_classEdit, *m_departmentEdit, *m_phoneEdit, *m_loansEdit, *m_stateEdit, *m_balanceEdit, *m_documentNumberEdit, *m_addressEdit,
        *m_pinyinEdit, *m_cardIdEdit, *m_passwordEdit;
    QComboBox *m_sexCombo, *m_categoryCombo, *m_unitCombo, *m_documentCombo;
    QPlainTextEdit *m_remarkText;
    QDateTimeEdit *m_registeredDate;
    QDateEdit *m_validUntilDate;
    QLabel *m_photoLabel;
    QPushButton *m_saveButton, *m_cancelButton, *m_enlargeButton, *m_photoButton, *m_resetPasswordButton;
};
