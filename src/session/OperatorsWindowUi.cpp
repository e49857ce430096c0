// SPDX-License-Identifier: MIT
#include "session/OperatorsWindowUi.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using Administrators::Administrator;

OperatorsWindow::OperatorsWindow(const SharedConnection &db, QWidget *parent)
    : QDialog(parent), m_db(db), m_model(new QStandardItemModel(this)),
      m_defaultPasswordLabel(new QLabel(QStringLiteral("新管理员默认密码 8316"), this)), m_operatorList(new QTableView(this)),
      m_toolBar(new QToolBar(this)), m_nameEdit(new QLineEdit(this)),
      m_rightsGroup(new QGroupBox(QStringLiteral("权限"), this))
{
    setObjectName(QStringLiteral("AdminFm"));
    setWindowTitle(QStringLiteral("系统管理员权限设置"));
    m_defaultPasswordLabel->setObjectName(QStringLiteral("Label2"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto tool = [this](const char *name, const QString &text) { return WindowParts::toolButton(m_toolBar, name, text); };
    m_addButton = tool("ToolButton1", QStringLiteral("添加"));
    m_modifyButton = tool("ToolButton2", QStringLiteral("修改"));
    m_saveButton = tool("ToolButton5", QStringLiteral("保存"));
    m_cancelButton = tool("ToolButton4", QStringLiteral("取消"));
    m_deleteButton = tool("ToolButton3", QStringLiteral("删除"));
    m_closeButton = tool("ToolButton7", QStringLiteral("退出"));

    m_nameEdit->setObjectName(QStringLiteral("DBEdit1"));
    m_rightsGroup->setObjectName(QStringLiteral("GroupBox2"));
    auto *grid = new QGridLayout(m_rightsGroup);
    const QList<Administrators::RightBox> &boxes = Administrators::rightBoxes();
    // One check box per right, two to a row: box i goes to row i / 2, column i % 2, so the sixth
    // box (i = 5) lands in row 2, column 1. m_rightBoxes keeps the order of rightBoxes(), which
    // showRow and fromControls rely on when they pair boxes with columns by index.
    for (int i = 0; i < boxes.size(); ++i) {
        auto *box = new QCheckBox(boxes[i].caption, m_rightsGroup);
        box->setObjectName(boxes[i].column);
        grid->addWidget(box, i / 2, i % 2);
        m_rightBoxes << box;
    }

    m_model->setHorizontalHeaderLabels({QStringLiteral("AdminName")});
    m_operatorList->setObjectName(QStringLiteral("DBGrid1"));
    m_operatorList->setModel(m_model);
    m_operatorList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_operatorList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_operatorList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_operatorList->horizontalHeader()->setStretchLastSection(true);
    m_operatorList->verticalHeader()->hide();

    auto *nameRow = new QFormLayout;
    nameRow->addRow(QStringLiteral("用户名:"), m_nameEdit);
    auto *right = new QVBoxLayout;
    right->addLayout(nameRow);
    right->addWidget(m_rightsGroup);
    right->addWidget(m_defaultPasswordLabel);
    right->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(m_operatorList, 1);
    body->addLayout(right, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(m_toolBar);
    layout->addLayout(body);
    resize(620, 420);

    connect(m_addButton, &QToolButton::clicked, this, &OperatorsWindow::addOperator);
    connect(m_modifyButton, &QToolButton::clicked, this, &OperatorsWindow::modifyOperator);
    connect(m_saveButton, &QToolButton::clicked, this, &OperatorsWindow::saveOperator);
    connect(m_cancelButton, &QToolButton::clicked, this, &OperatorsWindow::cancelEdit);
    connect(m_deleteButton, &QToolButton::clicked, this, &OperatorsWindow::deleteOperator);
    connect(m_closeButton, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_operatorList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Changes caused by showRow itself (m_showing) or arriving while an entry is
                // edited are ignored, so moving the selection in code does not redisplay the row
                // again and edited values are not overwritten.
                if (!m_showing && !m_editing && current.isValid())
                    showRow(current.row());
            });

    // Puts the buttons into the browsing state before the first load.
    setEditing(false);
    Messages::attempt(this, [&] { reload(QString(), 0); });
}

// Rebuilds the list from the database and makes current the row named currentName, or else
// fallbackRow capped at the last row: with three operators and fallback 5 the third row is shown,
// a negative fallback gives the first row, and an empty list shows blank fields.
void OperatorsWindow::reload(const QString &currentName, int fallbackRow)
{
    m_admins = Administrators::list(m_db);
    m_model->removeRows(0, m_model->rowCount());
    int row = -1;
    for (int i = 0; i < m_admins.size(); ++i) {
        m_model->appendRow(new QStandardItem(m_admins[i].name));
        if (row < 0 && !currentName.isEmpty() && m_admins[i].name == currentName)
            row = i;
    }
    if (row < 0)
        row = std::min(fallbackRow, int(m_admins.size()) - 1);
    showRow(m_admins.isEmpty() ? -1 : std::max(row, 0));
}

int OperatorsWindow::currentRow() const
{
    return m_operatorList->currentIndex().isValid() ? m_operatorList->currentIndex().row() : -1;
}

void OperatorsWindow::showRow(int row)
{
    // m_showing blocks the selection handler while this function moves the current index itself.
    m_showing = true;
    // An out-of-range row, such as -1 for an empty list, shows a default Administrator: empty name
    // and every box unticked, since a missing right reads as false.
    const Administrator admin = row >= 0 && row < m_admins.size() ? m_admins[row] : Administrator();
    m_nameEdit->setText(admin.name);
    const QList<Administrators::RightBox> &boxes = Administrators::rightBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        m_rightBoxes[i]->setChecked(admin.rights.value(boxes[i].column, false));
    if (row >= 0 && row < m_model->rowCount()) {
        m_operatorList->setCurrentIndex(m_model->index(row, 0));
        m_operatorList->selectRow(row);
    } else {
        m_operatorList->clearSelection();
    }
    m_showing = false;
}

void OperatorsWindow::setEditing(bool editing, bool nameEditable)
{
    m_editing = editing;
    m_addButton->setEnabled(!editing);
    m_modifyButton->setEnabled(!editing);
    m_deleteButton->setEnabled(!editing);
    m_saveButton->setEnabled(editing);
    m_cancelButton->setEnabled(editing);
    m_rightsGroup->setEnabled(editing);
    // The name field is editable only while editing and when nameEditable is true; modifyOperator
    // passes false for the super operator so that name cannot change.
    m_nameEdit->setEnabled(editing && nameEditable);
    // The list keeps the row being edited current until it is saved or cancelled.
    m_operatorList->setEnabled(!editing);
}

Administrator OperatorsWindow::fromControls() const
{
    Administrator admin;
    admin.name = m_nameEdit->text();
    const QList<Administrators::RightBox> &boxes = Administrators::rightBoxes();
    // Every box is written, ticked or not, so the result covers all columns listed by
    // rightBoxes().
    for (int i = 0; i < boxes.size(); ++i)
        admin.rights.insert(boxes[i].column, m_rightBoxes[i]->isChecked());
    return admin;
}

void OperatorsWindow::addOperator()
{
    if (m_editing)
        return;
    // Reloads first so the list matches the database, keeping the current operator current by
    // name, and remembers that row in m_rowBeforeAdd for cancelEdit. If the reload fails, no new
    // row is added.
    if (!Messages::attempt(this, [&] {
        const int before = currentRow();
        reload(before >= 0 ? m_admins[before].name : QString(), before);
        m_rowBeforeAdd = currentRow();
    }))
        return;
    // The new row: factory password and no rights until some are ticked.
    m_admins.append(Administrator());
    // The blank row exists only in the list and the model; nothing reaches the database until
    // saveOperator inserts it, and cancelEdit removes it again.
    m_model->appendRow(new QStandardItem(QString()));
    showRow(int(m_admins.size()) - 1);
    m_pendingIsNew = true;
    m_pendingName.clear();
    setEditing(true);
    m_nameEdit->setFocus();
}

void OperatorsWindow::modifyOperator()
{
    if (m_editing)
        return;
    const int row = currentRow();
    // With no row current, 修改 behaves as 添加.
    if (row < 0) {
        addOperator();
        return;
    }
    m_pendingIsNew = false;
    // The old name is kept because update identifies the stored row by it, even if the name field
    // is changed.
    m_pendingName = m_admins[row].name;
    setEditing(true, m_pendingName != Administrators::superName());
    if (m_nameEdit->isEnabled())
        m_nameEdit->setFocus();
}

void OperatorsWindow::saveOperator()
{
    if (!m_editing)
        return;
    const Administrator admin = fromControls();
    QString refusal;
    if (!Messages::attempt(this, [&] {
        // insert and update return a refusal text; an empty text means the change was stored.
        refusal = m_pendingIsNew ? Administrators::insert(m_db, admin) : Administrators::update(m_db, m_pendingName, admin);
    }))
        return;
    // On refusal the window stays in editing mode with the entered values, so they can be
    // corrected and saved again.
    if (!refusal.isEmpty()) {
        Messages::warn(this, refusal);
        return;
    }
    // The super operator is reselected by its unchanged name, any other by the name just saved,
    // with the current row as fallback if that name is not found.
    const QString saved = m_pendingName == Administrators::superName() ? m_pendingName : admin.name;
    const int fallback = currentRow();
    m_pendingIsNew = false;
    setEditing(false);
    Messages::attempt(this, [&] { reload(saved, fallback); });
}

void OperatorsWindow::cancelEdit()
{
    if (!m_editing)
        return;
    int row = currentRow();
    // Only an unsaved new row is removed; cancelling a modification just redisplays the row from
    // m_admins, dropping unsaved box changes.
    if (m_pendingIsNew && !m_admins.isEmpty()) {
        m_admins.removeLast();
        m_model->removeRow(m_model->rowCount() - 1);
        // The row that was current before 添加 comes back, clamped into range: with two operators
        // left and m_rowBeforeAdd = -1, row 0 is shown.
        row = std::clamp(m_rowBeforeAdd, 0, int(m_admins.size()) - 1);
    }
    m_pendingIsNew = false;
    setEditing(false);
    showRow(m_admins.isEmpty() ? -1 : row);
}

void OperatorsWindow::deleteOperator()
{
    const int row = currentRow();
    if (m_editing || row < 0)
        return;
    const QString name = m_admins[row].name;
    // The refusal check runs before the confirmation question, so an operator that may not be
    // deleted is reported without asking.
    const QString refusal = Administrators::deleteRefusal(name);
    if (!refusal.isEmpty()) {
        Messages::warn(this, refusal);
        return;
    }
    if (!Messages::ask(this, Administrators::deleteQuestion(name)))
        return;
    Messages::attempt(this, [&] {
        // remove returns a message when it refuses; the list is reloaded either way with the
        // deleted row's index as fallback, so deleting row 2 of three leaves two and row 1, the
        // new last, becomes current.
        const QString again = Administrators::remove(m_db, name);
        if (!again.isEmpty())
            Messages::warn(this, again);
        reload(QString(), row);
    });
}
