// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;
class SharedConnection;

// The clean-up window "清理数据": chosen tables emptied after the maintenance password.
class CleanupWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CleanupWindow(SharedConnection &db, QWidget *parent = nullptr);

private:
    void checkAll(); // 全选
    void cleanUp();   // 确定

    SharedConnection &m_db;
    QList<QCheckBox *> m_boxes; // one per clean-up step, in the order of the deletions
    QCheckBox *m_selectAllCheck;
    QPushButton *m_okButton, *m_closeButton;
};
