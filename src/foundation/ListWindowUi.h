// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <QVariantList>

#include <functional>

class GridColumn;
class GridWidget;
class LoginSession;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class SharedConnection;

// The management window of one table: its rows in m_grid keyed by a unique field, the
// one-field search (m_fieldCombo "中 含有" m_valueEdit, m_exactRadio 精确 / m_fuzzyRadio
// 模糊), and a tool bar with 查询, 添加, 编辑, 删除, 刷新, 显示全部 among the window's own
// tools. The window makes these in its own order, which is the tab order, lays them
// out and keeps what differs: columns, search, deletion, the other tools.
// Base is QDialog for a modal window, QWidget for one that stays open beside others.
template <class Base>
class ListWindow : public Base
{
public:
    GridWidget *grid() const { return m_grid; }

    virtual void runSearch() = 0; // 查询

protected:
    ListWindow(SharedConnection &db, LoginSession &session, QWidget *parent, Qt::WindowFlags flags);
    ~ListWindow() override;

    virtual void addRecord() = 0;    // 添加
    virtual void editRecord() = 0;   // 编辑
    virtual void deleteRecord() = 0; // 删除
    virtual void showAll() = 0;      // 显示全部

    // The bar, made on first use: where it comes in the tab order is the window's choice.
    QToolBar *toolBar();
    // A button at the end of the bar; slot runs on a click.
    QToolButton *addTool(const char *name, const char *text, std::function<void()> slot);
    // 查询, 添加 and editText (编辑 or 修改).
    void addRecordTools(const char *editText);
    // 删除, 刷新 and 显示全部.
    void addListTools();
    // The export of the listed rows, headed text, to a file titled title.
    void addExportTool(const char *text, const QString &title);
    // 添加 with the right to add data, 编辑 with mayEdit, 删除 with the right to delete.
    void applyRights(bool mayEdit);

    // m_fieldCombo with the fields (current first shown), m_containsLabel, m_valueEdit
    // (Enter searches), m_exactRadio and m_fuzzyRadio.
    void addSearchFields(const QStringList &fields, const QString &current);
    // Those fields in a row, for the window to add its own to.
    QHBoxLayout *searchRow();
    // m_grid with the columns, its rows named by keyField.
    void addGrid(const QList<GridColumn> &columns, const QString &keyField);
    // The bar above the search row and the grid taking the height left.
    QVBoxLayout *layOut(QHBoxLayout *search);

    // Lists the statement's rows; a refusal of the database is told and leaves the list
    // as it was. True when it opened.
    bool openList(const QString &sql, const QVariantList &values = {});
    // Reads the open list again, on the same row; nothing while it is closed.
    void refreshList();
    // 删除 of the current row: asks with its nameField, then remove(key) and the list
    // read again. Nothing without a current row or the operator's yes.
    void deleteCurrent(const QString &nameField, const std::function<void(const QString &key)> &remove);

    SharedConnection &m_db;
    LoginSession &m_session;
    GridWidget *m_grid = nullptr;
    QToolButton *m_addButton = nullptr, *m_editButton = nullptr, *m_deleteButton = nullptr;
    QComboBox *m_fieldCombo = nullptr;
    QLabel *m_containsLabel = nullptr;
    QLineEdit *m_valueEdit = nullptr;
    QRadioButton *m_exactRadio = nullptr, *m_fuzzyRadio = nullptr;

private:
    QToolBar *m_bar = nullptr;
    QHBoxLayout *m_searchRow = nullptr; // made with the search fields, laid out by the window
};

extern template class ListWindow<QDialog>;
extern template class ListWindow<QWidget>;
