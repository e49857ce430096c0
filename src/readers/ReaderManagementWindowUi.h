// SPDX-License-Identifier: MIT
#pragma once
#include "foundation/ListWindowUi.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QPushButton;
class QToolButton;

// "读者管理": the list of readers with a one-field search and a registration-date
// filter, deletion, the printed list, library cards, export, and the way into the
// reader windows and the card top-up, which work on the current reader.
class ReaderManagementWindow : public ListWindow<QDialog>
{
    Q_OBJECT
public:
    ReaderManagementWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);

    void runSearch() override; // 查询

private:
    void addRecord() override;    // 添加
    void editRecord() override;   // 编辑
    void deleteRecord() override; // 删除
    void showAll() override;      // 显示全部
    void changeReaderState();     // 修改状态
    void printList();             // 打印报表
    void printCards();            // 借阅证
    void topUpCard();             // 充值
    void showPhoto();             // 照片
    QString currentNumber() const;

    QToolButton *m_topUpButton;
    QPushButton *m_searchButton;
    QCheckBox *m_byDateCheck;
    QDateEdit *m_fromDate, *m_toDate;
};
