// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class GridWidget;
class QToolButton;
class LoginSession;
class SharedConnection;

// The list of recommended books "推荐" (b_tuiJian): delete one, delete all, export.
class RecommendationWindow : public QDialog
{
    Q_OBJECT
public:
    RecommendationWindow(SharedConnection &db, LoginSession &session, QWidget *parent = nullptr);
    GridWidget *grid() const { return m_grid; }

private:
    void deleteCurrent();
    void deleteAll();

    SharedConnection &m_db;
    GridWidget *m_grid;
    QToolButton *m_deleteCurrentButton, *m_deleteAllButton, *m_exportButton, *m_exitButton;
};
