// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class SharedConnection;

// "续借": a new due date, chosen by the operator, for an open loan of a reader.
class RenewalWindow : public QDialog
{
    Q_OBJECT
public:
    explicit RenewalWindow(SharedConnection &db, QWidget *parent = nullptr);

    void findLoan(); // 确定: find the loan
    void renewLoan(); // 续借
    void cancelRenewal(); // 取消

private:
    void enableRenewal(bool on);

    SharedConnection &m_db;
    qint64 m_loan = 0;
    QLineEdit *m_readerNumberEdit, *m_itemNumberEdit;
    QPushButton *m_findButton;
    QDateEdit *m_dueDate;
    QPushButton *m_renewButton, *m_cancelButton, *m_closeButton;
};
