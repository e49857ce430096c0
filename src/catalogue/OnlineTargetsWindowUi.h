// SPDX-License-Identifier: MIT
#pragma once
#include "catalogue/OnlineTargets.h"

#include <QDialog>
#include <QList>

class LoginSession;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class QToolBar;
class QToolButton;
class QWidget;
class SharedConnection;

// "联机编目目标设置": the Z39.50 and SRU targets of copy cataloguing, kept in 联机目标 for
// every workstation. Adds, modifies, deletes and orders them (browsing and editing states
// as in the code-table windows; changes need qxsysset) and tests one with the test it is
// given: "测试" stays disabled without one. Passwords are shown masked.
class OnlineTargetsWindow : public QDialog
{
    Q_OBJECT
public:
    OnlineTargetsWindow(SharedConnection &db, const LoginSession &session, OnlineTargets::TargetTest test,
                        QWidget *parent = nullptr);

private:
    void addTarget();    // 添加
    void modifyTarget(); // 修改
    void saveTarget();   // 保存
    void cancelEdit();   // 取消
    void deleteTarget(); // 删除
    void moveTarget(int step); // 上移 / 下移
    void testTarget();   // 测试
    void reload(const QString &currentName, int fallbackRow);
    void setEditing(bool editing);
    void showRow(int row);
    void showTarget(const OnlineTarget &target);
    int currentRow() const;
    OnlineTarget fromControls() const;

    SharedConnection &m_db;
    const bool m_mayChange; // qxsysset
    OnlineTargets::TargetTest m_test;
    QList<OnlineTarget> m_targets;
    QStandardItemModel *m_model;
    bool m_editing = false;
    bool m_pendingIsNew = false;
    QString m_pendingName; // the name of the row being changed, as read
    int m_rowBeforeAdd = -1;
    bool m_showing = false;

    QToolBar *m_toolBar;
    QToolButton *m_addButton;
    QToolButton *m_modifyButton;
    QToolButton *m_saveButton;
    QToolButton *m_cancelButton;
    QToolButton *m_deleteButton;
    QToolButton *m_upButton;
    QToolButton *m_downButton;
    QToolButton *m_testButton;
    QToolButton *m_closeButton;
    QTableView *m_targetList;
    QLabel *m_hintLabel;
    QWidget *m_boxes;
    QLineEdit *m_nameEdit;
    QLineEdit *m_hostEdit;
    QSpinBox *m_portBox;
    QLineEdit *m_databaseEdit;
    QComboBox *m_protocolCombo;
    QComboBox *m_syntaxCombo;
    QComboBox *m_formatCombo;
    QComboBox *m_charsetCombo;
    QLineEdit *m_userEdit;
    QLineEdit *m_passwordEdit;
    QCheckBox *m_enabledBox;
};
