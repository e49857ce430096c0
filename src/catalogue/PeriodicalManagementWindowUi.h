// SPDX-License-Identifier: MIT
#pragma once
#include "catalogue/CatalogueListWindowUi.h"

// Periodical management "期刊管理": not modal, so it can stay open beside other windows;
// one at a time. The list of 期刊 with search, deletion, prints and export, and the way
// to registration and editing.
class PeriodicalManagementWindow : public CatalogueListWindow<QWidget>
{
    Q_OBJECT
public:
    PeriodicalManagementWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);
    ~PeriodicalManagementWindow() override;

    // Shows the one window, creating it when none is open; it is deleted when closed.
    static PeriodicalManagementWindow *showWindow(SharedConnection &db, LoginSession &session, QWidget *parent);
    static PeriodicalManagementWindow *openWindow();

    void runSearch() override; // 查询

private:
    void buildToolBar();
    void addRecord() override; // 添加
    void editRecord() override; // 修改
    void print(int kind, bool currentOnly);
};
