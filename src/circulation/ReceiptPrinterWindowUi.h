// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class LoginSession;

// "Pos打印机设置": the receipt printer's port, whether "借出后打印" starts ticked, and
// a test print.
class ReceiptPrinterWindow : public QDialog
{
    Q_OBJECT
public:
    // iniPath: de.ini beside the program unless a test names another file.
    explicit ReceiptPrinterWindow(LoginSession &session, QWidget *parent = nullptr, const QString &iniPath = QString());

    void applySettings(); // 应用
    void printTest(); // 打印测试

private:
    LoginSession &m_session;
    QString m_iniPath;
    QCheckBox *m_printAfterLendingCheck;
    QComboBox *m_portCombo;
    QLineEdit *m_testTextEdit;
    QPushButton *m_applyButton, *m_testPrintButton, *m_closeButton;
};
