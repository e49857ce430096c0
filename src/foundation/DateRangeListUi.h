// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class GridWidget;
class QBoxLayout;
class QDateEdit;
class QPushButton;
class SharedConnection;

// The base of the windows that list rows for a date range: the range "从 … 到 …"
// (m_fromDate, m_toDate; both days included), the buttons 统计, 打印, Excel and 返回
// (m_runButton to m_closeButton) and the grid m_grid below. Excel exports the grid's rows under the
// window's title; the window connects the other buttons and lays the controls out.
class DateRangeListWindow : public QDialog
{
    Q_OBJECT
public:
    GridWidget *grid() const { return m_grid; }

protected:
    DateRangeListWindow(SharedConnection &db, QWidget *parent);

    // The controls take the tab order in which they are created, so the window calls
    // these in its own order.
    void createGrid();
    // The two date boxes, starting at the first day of the month and today, and the
    // four buttons, in `owner`.
    void createRange(QWidget *owner);
    // Adds "从 [from] 到 [to]" to `row`, the labels in `owner`.
    void addRange(QBoxLayout *row, QWidget *owner);

    SharedConnection &m_db;
    QDateEdit *m_fromDate = nullptr, *m_toDate = nullptr;
    QPushButton *m_runButton = nullptr, *m_printButton = nullptr, *m_exportButton = nullptr, *m_closeButton = nullptr;
    GridWidget *m_grid = nullptr;
};
