// SPDX-License-Identifier: MIT
#pragma once
#include "catalogue/ListStatement.h"
#include "foundation/ListWindowUi.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class PagedReport;
class QMenu;
class RowSet;

// The last window of a kind that was opened and is not deleted yet.
template <class Window>
QPointer<Window> &latestWindow()
{
    static QPointer<Window> window;
    return window;
}

// The list windows of one catalogue table ("图书", "期刊"), keyed by 编号: a ListWindow
// with the bar "ToolBar1", 删除 and 显示全部 of the table's rows, the prints of the
// listed rows, 转Excel and 退出. The window keeps what differs: columns, search,
// prints, add and edit windows.
template <class Base>
class CatalogueListWindow : public ListWindow<Base>
{
public:
    // Closes the list and opens it with the statement; a refusal of the database is
    // told and leaves the list closed. True when it opened. (In place of ListWindow's
    // openList, which keeps the rows on a refusal.)
    bool openList(const ListStatement &statement);

protected:
    CatalogueListWindow(SharedConnection &db, LoginSession &session, const QString &table, QWidget *parent,
                        Qt::WindowFlags flags);
    ~CatalogueListWindow() override;

    void deleteRecord() override; // 删除 the current row, named by 名称, once the operator agrees
    void showAll() override;      // 显示全部

    // "单打" whose menu, returned empty, takes the prints of the current row.
    QMenu *addSingleTool(const char *name);
    // 转Excel and 退出, the last of the bar.
    void addClosingTools();

    struct Print {
        std::unique_ptr<PagedReport> report;
        QString title;
    };
    // Makes a print of the listed rows: the current row (or -1) and every row.
    using MakePrint = std::function<Print(const RowSet &rows, int current, const QList<int> &all)>;
    // A print shown in the preview; with currentOnly nothing when no listed row is current.
    void printListed(bool currentOnly, const MakePrint &make);
    RowSet listedRows() const;

    const QString m_table;
};

extern template class CatalogueListWindow<QDialog>;
extern template class CatalogueListWindow<QWidget>;
