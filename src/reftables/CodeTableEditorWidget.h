// SPDX-License-Identifier: MIT
#pragma once
#include "reftables/CodeTables.h"

#include <QDialog>
#include <QList>

class CodeTableEditor;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolBar;
class QToolButton;
class SharedConnection;

// The window every code table is edited in: a tool bar (添加, 修改, 保存, 取消, 删除,
// 退出), the edit boxes of the current row and the list of all rows. Browsing and
// editing states as CodeTableEditor holds them.
class CodeTableEditorWidget : public QDialog
{
    Q_OBJECT
public:
    CodeTableEditorWidget(const SharedConnection &db, const CodeTable &table, const QString &caption,
                          QWidget *parent = nullptr);

    CodeTableEditor &editor() const { return *m_editor; }

protected:
    // Sorting by a click on a column head (the publisher window).
    void enableHeaderSort();

private:
    void addRow(); // 添加
    void modifyRow(); // 修改
    void saveRow(); // 保存
    void cancelEdit(); // 取消
    void deleteRow(); // 删除
    void cancelAndClose(); // 退出
    void headerClicked(int section);
    void showState();
    void showCurrent(int row);
    QStringList boxTexts() const;

    CodeTableEditor *m_editor;
    QToolBar *m_toolBar;
    QToolButton *m_addButton;
    QToolButton *m_modifyButton;
    QToolButton *m_saveButton;
    QToolButton *m_cancelButton;
    QToolButton *m_deleteButton;
    QToolButton *m_printReportButton; // "打印报表", hidden, no action
    QToolButton *m_exitButton;
    QGroupBox *m_boxGroup;
    QList<QLineEdit *> m_boxes; // boxes.. in the order of the edited columns
    QList<QLabel *> m_labels;
    QTableView *m_rowList;
    bool m_showing = false;
};
