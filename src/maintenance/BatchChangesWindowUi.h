// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class SharedConnection;

// The batch window "批处理": every item of one shelf location moved to another, and
// the readers of a faculty, class or department deleted after the operator has seen
// how many they are.
class BatchChangesWindow : public QDialog
{
    Q_OBJECT
public:
    explicit BatchChangesWindow(SharedConnection &db, QWidget *parent = nullptr);

private:
    void fillLists();     // fills the lists
    void moveLocation(); // 执行 on 批量修改存放位置
    void deleteReaders(); // 执行 on 批量删除读者

    SharedConnection &m_db;
    QComboBox *m_tableCombo, *m_fromLocationCombo, *m_toLocationCombo, *m_facultyCombo, *m_classCombo, *m_unitCombo;
    QCheckBox *m_facultyCheck, *m_classCheck, *m_unitCheck;
    QPushButton *m_moveButton, *m_deleteReadersButton, *m_okButton;
};
