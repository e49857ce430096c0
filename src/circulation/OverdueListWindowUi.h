// SPDX-License-Identifier: MIT
#pragma once
#include "circulation/OverdueCalls.h"

#include <QDate>
#include <QDialog>
#include <memory>

class GridWidget;
class OverdueNotices;
class OverdueReport;
class QMenu;
class QToolButton;
class SharedConnection;

// "逾期未还记录统计": every open loan due today or earlier, as a list to call from: days
// overdue, the fine so far and the reader's telephone, department and class beside the
// loan; a printable list and 催还单, one notice per reader.
class OverdueListWindow : public QDialog
{
    Q_OBJECT
public:
    explicit OverdueListWindow(SharedConnection &db, QWidget *parent = nullptr);

    void printReport();  // 打印报表
    void printNotices(); // 打印催还单

    // What the two commands print: the rows shown, in the grid's order (a notice for
    // each reader with a loan overdue by a day or more). Throw DatabaseError.
    std::unique_ptr<OverdueReport> report() const;
    std::unique_ptr<OverdueNotices> notices() const;

private:
    void fillColumnMenu();

    GridWidget *m_grid;
    QToolButton *m_printButton, *m_noticesButton, *m_columnsButton, *m_closeButton;
    QMenu *m_columnMenu;
    OverdueTerms m_terms; // as 系统设置 read when the list opened
    QDate m_today;
};
