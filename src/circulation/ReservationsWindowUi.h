// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class GridWidget;
class QPushButton;
class SharedConnection;

// "读者预定信息": the reserved books, and the clearing of every reservation at once.
class ReservationsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ReservationsWindow(SharedConnection &db, QWidget *parent = nullptr);

    void cancelAllReservations(); // 取消全部预定
    void refresh(); // 刷新

private:
    SharedConnection &m_db;
    GridWidget *m_grid;
    QPushButton *m_cancelAllButton, *m_refreshButton, *m_closeButton;
};
