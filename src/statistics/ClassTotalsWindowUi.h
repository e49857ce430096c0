// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <memory>

class GridWidget;
class ListReport;
class QComboBox;
class QPushButton;
class SharedConnection;

// "分类统计": copies and their value per class of the books or of the periodicals.
// Opens on the books; "统计" counts the table the combo box names (图书 or 期刊 only).
class ClassTotalsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ClassTotalsWindow(SharedConnection &db, QWidget *parent = nullptr);

    GridWidget *grid() const { return m_grid; }
    void countTotals(); // 统计
    void exportToExcel(); // 导出Excel
    void printList(); // 打印
    // The printed list of the rows shown.
    std::unique_ptr<ListReport> report() const;

private:
    SharedConnection &m_db;
    QComboBox *m_tableCombo;
    QPushButton *m_countButton, *m_excelButton, *m_printButton, *m_exitButton;
    GridWidget *m_grid;
};
