// SPDX-License-Identifier: MIT
#pragma once
#include "catalogue/CatalogueListWindowUi.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
// Book management "图书资料管理": the list of 图书 with the one-field and combined
// searches, totals, deletion, prints, export, recommendation, and the way to
// registration and editing.
class BookManagementWindow : public CatalogueListWindow<QDialog>
{
    Q_OBJECT
public:
    BookManagementWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);
    ~BookManagementWindow() override;

    // After a registration: the open book management window, if any, lists the 100 most
    // recently registered books. Nothing happens when none is open or it fails.
    static void showRecentInOpenWindow();

    void runSearch() override; // 查询
    void recommendCurrent();                   // 推荐

private:
    void buildToolBar();
    void addRecord() override; // 添加
    void editRecord() override; // 编辑
    void runCombinedSearch();              // 组合查询
    void print(int kind, bool currentOnly);

    QLabel *m_totalsLabel;
    QPushButton *m_searchButton, *m_combinedSearchButton;
    QCheckBox *m_dateRangeCheck;
    QDateEdit *m_fromDate, *m_toDate;
    QMenu *m_gridMenu;
    QAction *m_recommendAction;
};
