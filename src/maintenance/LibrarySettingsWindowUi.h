// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <QMap>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class LoginSession;
class SharedConnection;

// The library settings window "系统设置": the row of 系统设置 and the ini switches BcCc
// and RemindYN, written for the next start.
class LibrarySettingsWindow : public QDialog
{
    Q_OBJECT
public:
    LibrarySettingsWindow(SharedConnection &db, const LoginSession &session, QWidget *parent = nullptr,
                  const QString &iniPath = QString());

private:
    void loadSettings();     // fills the boxes from the row
    void saveSettings(); // 保存
    void closeWindow(); // 取消

    SharedConnection &m_db;
    QString m_iniPath;
    QMap<QString, QLineEdit *> m_edits;     // by column
    QMap<QString, QCheckBox *> m_switches;  // by column
    QRadioButton *m_returnBookNumberRadio, *m_returnReaderNumberRadio, *m_returnBarcodeRadio;
    QRadioButton *m_lendNumberRadio, *m_lendBarcodeRadio;
    QCheckBox *m_barcodeRepeatCheck, *m_remindCheck;
    QPlainTextEdit *m_cardBackText, *m_webNoticeText;
    QCheckBox *m_webReserveCheck;
    QSpinBox *m_reserveDaysSpin;
    QPushButton *m_saveButton, *m_cancelButton;
};
