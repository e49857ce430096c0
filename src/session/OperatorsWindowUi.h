// SPDX-License-Identifier: MIT
#pragma once
#include "session/Administrators.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QToolBar;
class QToolButton;
class SharedConnection;

// "系统管理员权限设置": adds, modifies and deletes operators and ticks their rights.
// Browsing and editing states as in the code-table windows; the super administrator
// keeps its name and cannot be deleted.
class OperatorsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit OperatorsWindow(const SharedConnection &db, QWidget *parent = nullptr);

private:
    void addOperator(); // 添加
    void modifyOperator(); // 修改
    void saveOperator(); // 保存
    void cancelEdit(); // 取消
    void deleteOperator(); // 删除
    void reload(const QString &currentName, int fallbackRow);
    void setEditing(bool editing, bool nameEditable = true);
    void showRow(int row);
    int currentRow() const;
    Administrators::Administrator fromControls() const;

    const SharedConnection &m_db;
    QList<Administrators::Administrator> m_admins;
    QStandardItemModel *m_model;
    bool m_editing = false;
    bool m_pendingIsNew = false;
    QString m_pendingName; // the name of the row being changed, as read
    int m_rowBeforeAdd = -1;
    bool m_showing = false;

    QLabel *m_defaultPasswordLabel;
    QTableView *m_operatorList;
    QToolBar *m_toolBar;
    QToolButton *m_addButton;
    QToolButton *m_modifyButton;
    QToolButton *m_saveButton;
    QToolButton *m_cancelButton;
    QToolButton *m_deleteButton;
    QToolButton *m_closeButton;
    QLineEdit *m_nameEdit;
    QGroupBox *m_rightsGroup;
    QList<QCheckBox *> m_rightBoxes; // in the order of Administrators::rightBoxes()
};
