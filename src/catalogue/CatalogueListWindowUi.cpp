// SPDX-License-Identifier: MIT
#include "catalogue/CatalogueListWindowUi.h"
#include "catalogue/CatalogueOutputUi.h"
#include "catalogue/CatalogueReports.h"
#include "catalogue/CatalogueSearch.h"
#include "catalogue/RowEdit.h"
#include "catalogue/RowSet.h"
#include "foundation/GridWidget.h"
#include "foundation/Messages.h"
#include "foundation/PagedReport.h"
#include "foundation/SharedConnection.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

// Builds the list window over the given table and sets the toolbar's object name to "ToolBar1" for
// every table, whichever base class is used; the tools themselves are added later by addSingleTool
// and addClosingTools.
template <class Base>
CatalogueListWindow<Base>::CatalogueListWindow(SharedConnection &db, LoginSession &session, const QString &table,
                                               QWidget *parent, Qt::WindowFlags flags)
    : ListWindow<Base>(db, session, parent, flags), m_table(table)
{
    this->toolBar()->setObjectName(QStringLiteral("ToolBar1"));
}

template <class Base>
CatalogueListWindow<Base>::~CatalogueListWindow() = default;

template <class Base>
QMenu *CatalogueListWindow<Base>::addSingleTool(const char *name)
{
    // The button gets an empty action, so clicking it does nothing by itself; InstantPopup makes a
    // click open the menu at once, and the caller's menu items are its only actions.
    QToolButton *b = this->addTool(name, "单打", {});
    // The menu is parented to the button, so it is deleted with it.
    auto *single = new QMenu(b);
    b->setMenu(single);
    b->setPopupMode(QToolButton::InstantPopup);
    return single;
}

template <class Base>
void CatalogueListWindow<Base>::addClosingTools()
{
    // The table name is passed to the export tool, so 图书 and 期刊 each export under their own name.
    this->addExportTool("转Excel", m_table);
    this->addTool("ToolButton7", "退出", [this] { this->close(); });
}

template <class Base>
bool CatalogueListWindow<Base>::openList(const ListStatement &statement)
{
    // Closing first means a refused statement leaves the grid closed instead of still showing the
    // previous rows.
    this->m_grid->close();
    return ListWindow<Base>::openList(statement.sql, statement.values);
}

template <class Base>
void CatalogueListWindow<Base>::showAll()
{
    // CatalogueSearch::all lists 期刊 only for "期刊"; any other m_table lists 图书.
    openList(CatalogueSearch::all(m_table));
}

template <class Base>
void CatalogueListWindow<Base>::deleteRecord()
{
    // deleteCurrent decides when the remove runs and hands it the current row's key.
    this->deleteCurrent(QStringLiteral("名称"),
                        [this](const QString &key) { RowEdit::remove(this->m_db, m_table, key); });
}

template <class Base>
RowSet CatalogueListWindow<Base>::listedRows() const
{
    // A closed grid gives an empty RowSet of the table, so the prints receive zero rows rather
    // than reading a closed query.
    if (!this->m_grid->isOpen())
        return RowSet(m_table, {}, {});
    QSqlQuery q = this->m_grid->exportQuery();
    return RowSet::fromQuery(m_table, q);
}

template <class Base>
void CatalogueListWindow<Base>::printListed(bool currentOnly, const MakePrint &make)
{
    Messages::attempt(this, [&] {
        const RowSet rows = listedRows();
        const int current = this->m_grid->currentRow();
        // A current row of -1 (none) or one past the listed rows returns before make is called;
        // without currentOnly, make still gets -1 and must handle it.
        if (currentOnly && (current < 0 || current >= rows.rowCount()))
            return;
        const Print print = make(rows, current, CatalogueReports::allRows(rows));
        CatalogueOutput::preview(this, *print.report, print.title);
    });
}

// These explicit instantiations match the extern declarations in the header, so the members are
// compiled only here, for the QDialog and QWidget bases.
template class CatalogueListWindow<QDialog>;
template class CatalogueListWindow<QWidget>;
