// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class GridWidget;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class LoginSession;
class SharedConnection;

// "读者管理": the list of readers with a one-field search and a registration-date
// filter, deletion, the printed list, library cards, export, and the way into the
// reader windows and the card top-up, which work on the current reader.
class ReaderManagementWindow : public QDialog
{
    Q_OBJECT
public:
    ReaderManagementWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);

    GridWidget *grid() const { return m_grid; }

private:
    void findReaders();          // 查询
    void addReader();  // 添加
    void editReader();  // 编辑
    void changeReaderState(); // 修改状态
    void deleteReader();  // 删除
    void refreshReaders();  // 刷新
    void showAllReaders();  // 显示全部
    void printList();  // 打印报表
    void printCards();  // 借阅证
    void exportToExcel(); // 转EXCEL
    void topUpCard(); // 充值
    void showPhoto(); // 照片
    void openList(const QString &sql, const QVariantList &values = {});
    void refreshList();
    QString currentNumber() const;

    SharedConnection &m_db;
    LoginSession &m_session;
    GridWidget *m_grid;
    QToolButton *m_addButton, *m_editButton, *m_deleteButton, *m_refreshButton, *m_showAllButton, *m_printButton, *m_exitButton,
        *m_searchToolButton, *m_cardsButton, *m_excelButton, *m_topUpButton, *m_stateButton, *m_photoButton;
    QComboBox *m_fieldCombo;
    QLabel *m_containsLabel;
    QLineEdit *m_valueEdit;
    QRadioButton *m_exactRadio, *m_fuzzyRadio;
    QPushButton *m_searchButton;
    QCheckBox *m_byDateCheck;
    QDateEdit *m_fromDate, *m_toDate;
};
