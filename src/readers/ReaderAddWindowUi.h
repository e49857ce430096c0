// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class LoginSession;
class SharedConnection;

// "读者添加": registers a reader and journals the opening fee; with "保存后清空数据"
// unticked the typed values stay for the next registration.
class ReaderAddWindow : public QDialog
{
    Q_OBJECT
public:
    ReaderAddWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);

    // True when a reader was saved while the window was open.
    bool savedAny() const { return m_savedAny; }

private:
    void clearAll();
    void updatePinyin();
    void changePhoto(); // 照片
    void saveReader(); // 保存
    void showPhoto();

    SharedConnection &m_db;
    LoginSession &m_session;
    QByteArray m_photo;
    bool m_savedAny = false;
    QLineEdit *m_numberEdit, *m_nameEdit, *m_documentNumberEdit, *m_phoneEdit, *m_addressEdit, *m_pinyinEdit, *m_cardIdEdit;
    QComboBox *m_sexCombo, *m_categoryCombo, *m_unitCombo, *m_documentCombo, *m_classCombo, *m_departmentCombo;
    QLabel *m_classLabel, *m_departmentLabel;
    QDateEdit *m_validUntilDate;
    QPlainTextEdit *m_remarkText;
    QLabel *m_photoLabel;
    QPushButton *m_saveButton, *m_backButton, *m_photoButton;
    QCheckBox *m_clearAfterSaveCheck;
};
