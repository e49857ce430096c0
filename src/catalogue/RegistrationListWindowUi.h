// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class GridWidget;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QToolButton;
class LoginSession;
class SharedConnection;

// Registration statistics "资料入库登记信息统计": the books or periodicals registered in
// a date range, with counts and sums, for printing and export.
class RegistrationListWindow : public QDialog
{
    Q_OBJECT
public:
    RegistrationListWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);
    GridWidget *grid() const { return m_grid; }
    void listRegistered(); // 统计

private:
    QString table() const;

    SharedConnection &m_db;
    LoginSession &m_session;
    QRadioButton *m_booksRadio, *m_periodicalsRadio;
    QGroupBox *m_tableGroup;
    QDateEdit *m_fromDate, *m_toDate;
    QPushButton *m_countButton;
    QToolButton *m_printButton, *m_exportButton, *m_exitButton, *m_perOperatorButton;
    GridWidget *m_grid;
};
