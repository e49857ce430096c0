// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class GridWidget;
class QToolButton;
class SharedConnection;

// "逾期未还记录统计": every open loan due today or earlier, with a printable list.
class OverdueListWindow : public QDialog
{
    Q_OBJECT
public:
    explicit OverdueListWindow(SharedConnection &db, QWidget *parent = nullptr);

    void printReport(); // 打印报表

private:
    GridWidget *m_grid;
    QToolButton *m_printButton, *m_closeButton;
};
