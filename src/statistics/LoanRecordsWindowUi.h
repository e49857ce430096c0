// SPDX-License-Identifier: MIT
#pragma once
#include "statistics/LoanRecordQuery.h"

#include <QDialog>
#include <memory>

class GridWidget;
class ListReport;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class LoginSession;
class SharedConnection;

// "借阅信息查询": the loan records under the conditions the operator sets, with the sums
// of their money columns; print, export and, with the qxadmin right, delete one row with
// an operator-log entry.
class LoanRecordsWindow : public QDialog
{
    Q_OBJECT
public:
    LoanRecordsWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);

    GridWidget *grid() const { return m_grid; }
    // The conditions as the boxes hold them.
    LoanConditions conditions() const;

    void search(); // 查询
    void printList(); // 打印
    void exportToExcel(); // 转EXCEL
    void deleteRecord(); // 删除
    // The printed list of the rows shown.
    std::unique_ptr<ListReport> report() const;

private:
    SharedConnection &m_db;
    LoginSession &m_session;
    QLineEdit *m_itemNumberEdit, *m_titleEdit, *m_barcodeEdit, *m_readerNumberEdit, *m_readerNameEdit;
    QCheckBox *m_lentRangeCheck, *m_returnedRangeCheck, *m_returnedCheck;
    QDateEdit *m_lentFromDate, *m_lentToDate, *m_returnedFromDate, *m_returnedToDate;
    QComboBox *m_returnedCombo;
    QPushButton *m_searchButton, *m_exitButton, *m_printButton, *m_excelButton, *m_deleteButton;
    GridWidget *m_grid;
};
