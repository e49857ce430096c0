// SPDX-License-Identifier: MIT
#include "foundation/ListWindowUi.h"
#include "foundation/ExcelExportUi.h"
#include "foundation/GridWidget.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

template <class Base>
ListWindow<Base>::ListWindow(SharedConnection &db, LoginSession &session, QWidget *parent, Qt::WindowFlags flags)
    : Base(parent, flags), m_db(db), m_session(session)
{
}

template <class Base>
ListWindow<Base>::~ListWindow() = default;

// The bar is made by whichever of addTool or layOut asks for it first.
template <class Base>
QToolBar *ListWindow<Base>::toolBar()
{
    if (!m_bar)
        m_bar = new QToolBar(this);
    return m_bar;
}

// Each call adds the button at the end of the shared bar. An empty slot leaves the button
// unconnected. The connection is tied to this window, so Qt drops it when the window is destroyed.
template <class Base>
QToolButton *ListWindow<Base>::addTool(const char *name, const char *text, std::function<void()> slot)
{
    QToolButton *b = WindowParts::toolButton(toolBar(), name, QString::fromUtf8(text));
    if (slot)
        QObject::connect(b, &QToolButton::clicked, this, std::move(slot));
    return b;
}

template <class Base>
void ListWindow<Base>::addRecordTools(const char *editText)
{
    // The order of these calls is the order of the buttons on the bar.
    addTool("ToolButton8", "查询", [this] { runSearch(); });
    // The buttons are kept so that applyRights can enable or disable them. addRecordTools and
    // addListTools must both have run before applyRights, or it uses null pointers.
    m_addButton = addTool("ToolButton1", "添加", [this] { addRecord(); });
    m_editButton = addTool("ToolButton2", editText, [this] { editRecord(); });
}

template <class Base>
void ListWindow<Base>::addListTools()
{
    m_deleteButton = addTool("ToolButton3", "删除", [this] { deleteRecord(); });
    addTool("ToolButton4", "刷新", [this] { refreshList(); });
    addTool("ToolButton5", "显示全部", [this] { showAll(); });
}

template <class Base>
void ListWindow<Base>::addExportTool(const char *text, const QString &title)
{
    // title is copied into the lambda because the lambda outlives this call. m_grid is read only
    // on a click, so addGrid may come after this call but must come before the first click.
    addTool("ToolButton10", text, [this, title] { ExcelExportUi::exportGrid(this, *m_grid, title); });
}

template <class Base>
void ListWindow<Base>::applyRights(bool mayEdit)
{
    m_addButton->setEnabled(m_session.rights.qxadddata);
    m_editButton->setEnabled(mayEdit);
    m_deleteButton->setEnabled(m_session.rights.qxdel);
}

template <class Base>
void ListWindow<Base>::addSearchFields(const QStringList &fields, const QString &current)
{
    m_searchRow = WindowParts::searchFields(this, fields, current, m_fieldCombo, m_containsLabel, m_valueEdit,
                                            m_exactRadio, m_fuzzyRadio);
    // m_valueEdit is connected right after the call, so searchFields has to have filled the member
    // pointers by then.
    QObject::connect(m_valueEdit, &QLineEdit::returnPressed, this, [this] { runSearch(); });
}

template <class Base>
QHBoxLayout *ListWindow<Base>::searchRow()
{
    return m_searchRow;
}

template <class Base>
void ListWindow<Base>::addGrid(const QList<GridColumn> &columns, const QString &keyField)
{
    // The grid is a child of the window, so Qt deletes it together with the window.
    m_grid = new GridWidget(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_grid->setColumns(columns);
    m_grid->setKeyField(keyField);
}

template <class Base>
QVBoxLayout *ListWindow<Base>::layOut(QHBoxLayout *search)
{
    // The layout is installed on this window. The bar set as its menu bar sits above the search
    // row, and the grid's stretch of 1 gives it all the height left over.
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(toolBar());
    layout->addLayout(search);
    layout->addWidget(m_grid, 1);
    return layout;
}

template <class Base>
bool ListWindow<Base>::openList(const QString &sql, const QVariantList &values)
{
    // The lambda captures by reference, which holds because attempt runs it straight away. It
    // returns false when the database refuses the statement, after the warning has been shown.
    return Messages::attempt(this, [&] { m_grid->open(m_db, sql, values); });
}

template <class Base>
void ListWindow<Base>::refreshList()
{
    if (m_grid->isOpen())
        Messages::attempt(this, [this] { m_grid->refresh(); });
}

template <class Base>
void ListWindow<Base>::deleteCurrent(const QString &nameField, const std::function<void(const QString &key)> &remove)
{
    if (m_grid->currentRow() < 0)
        return;
    const QString name = m_grid->value(nameField).toString();
    if (!Messages::ask(this, QStringLiteral("您是否要删除\" ") + name + QStringLiteral("\"")))
        return;
    // The key is read while the row is still current. remove and refresh share one attempt, so
    // when remove throws, the list is not read again and the error is shown instead.
    Messages::attempt(this, [&] {
        remove(m_grid->value(m_grid->keyField()).toString());
        m_grid->refresh();
    });
}

// These explicit instantiations match the extern template declarations in the header, so the
// member definitions only need to live in this file.
template class ListWindow<QDialog>;
template class ListWindow<QWidget>;
