// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <memory>

class GridWidget;
class ListReport;
class QToolBar;
class QToolButton;
class SharedConnection;

// "管理员日志": lists the operator log (sorted by a click on a column head, filtered by a
// column's values, with the row count in the footer), deletes the current row or all
// rows, exports it to a spreadsheet and prints it.
class OperatorLogWindow : public QDialog
{
    Q_OBJECT
public:
    explicit OperatorLogWindow(const SharedConnection &db, QWidget *parent = nullptr);
    ~OperatorLogWindow() override;

    // The print of the rows as the list shows them, sort and filters applied.
    std::unique_ptr<ListReport> report() const;

private:
    void deleteCurrentRow(); // 删除当前
    void deleteAllRows(); // 全部删除
    void exportToSpreadsheet(); // 导出Excel
    void printLog(); // 打印

    const SharedConnection &m_db;
    QToolBar *m_toolBar;
    QToolButton *m_deleteRowButton;
    QToolButton *m_deleteAllButton;
    QToolButton *m_exportButton;
    QToolButton *m_printButton;
    QToolButton *m_closeButton;
    GridWidget *m_grid;
};
