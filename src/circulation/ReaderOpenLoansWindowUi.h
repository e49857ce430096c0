// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class GridWidget;
class QPushButton;
class SharedConnection;

// "读者未还信息显示": the open loans of the reader loaded at the lending counter; with
// no reader loaded it lists nothing.
class ReaderOpenLoansWindow : public QDialog
{
    Q_OBJECT
public:
    ReaderOpenLoansWindow(SharedConnection &db, const QString &readerNumber, QWidget *parent = nullptr);

private:
    GridWidget *m_grid;
    QPushButton *m_okButton;
};
