// SPDX-License-Identifier: MIT
#pragma once
#include "readers/LendingRuleTable.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QTableWidget;
class QToolButton;
class SharedConnection;

// The editor shared by the reader categories and item levels windows: a read-only grid
// of whole rows, the row's fields in a group box that is enabled only while editing,
// and the tool bar 添加, 修改, 保存, 取消, 删除, 退出.
class LendingRuleEditorDialog : public QDialog
{
    Q_OBJECT
public:
    LendingRuleEditorDialog(SharedConnection &db, const LendingRuleTable &table, const QString &caption,
                            bool nameFixedWhileModifying, QWidget *parent);

    bool isEditing() const { return m_editing; }

protected:
    void appendRow(); // 添加
    void modifyRow(); // 修改
    void saveRow(); // 保存
    void cancelEdit(); // 取消
    void deleteRow(); // 删除

private:
    void reload(const QString &select = QString());
    void showCurrent();
    void setEditing(bool editing);
    QString currentName() const;

    SharedConnection &m_db;
    LendingRuleTable m_table;
    bool m_nameFixedWhileModifying;
    bool m_editing = false;
    bool m_appending = false;
    QString m_editedName; // the row being modified
    QTableWidget *m_grid;
    QGroupBox *m_fieldsGroup;
    QList<QLineEdit *> m_edits; // the name, then the fields
    QToolButton *m_addButton, *m_modifyButton, *m_deleteButton, *m_cancelButton, *m_saveButton, *m_printButton, *m_exitButton;
};
