// SPDX-License-Identifier: MIT
#include "readers/LendingRuleEditorDialog.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"
#include "readers/AmountBoxUi.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QIntValidator>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the tool bar, the read-only grid and one line edit per editable column, then wires the
// buttons. It loads the rows and leaves the dialog in browsing mode. m_table is a value member, so
// every later call uses the dialog's own copy of the table description.
LendingRuleEditorDialog::LendingRuleEditorDialog(SharedConnection &db, const LendingRuleTable &table,
                                                 const QString &caption, bool nameFixedWhileModifying,
                                                 QWidget *parent)
    : QDialog(parent), m_db(db), m_table(table), m_nameFixedWhileModifying(nameFixedWhileModifying),
      m_grid(new QTableWidget(this)), m_fieldsGroup(new QGroupBox(this))
{
    setWindowTitle(caption);
    auto *bar = new QToolBar(this);
    // The button pointer is taken by reference, so each call stores the new button straight into
    // the named member field.
    auto tool = [bar](QToolButton *&button, const char *name, const char *text) {
        button = WindowParts::toolButton(bar, name, QString::fromUtf8(text));
    };
    tool(m_addButton, "ToolButton1", "添加");
    tool(m_modifyButton, "ToolButton2", "修改");
    tool(m_saveButton, "ToolButton5", "保存");
    tool(m_cancelButton, "ToolButton4", "取消");
    tool(m_deleteButton, "ToolButton3", "删除");
    tool(m_printButton, "ToolButton6", "打印报表");
    tool(m_exitButton, "ToolButton7", "退出");
    // The report button is hidden and has no action.
    for (QAction *a : bar->actions())
        if (bar->widgetForAction(a) == m_printButton)
            a->setVisible(false);

    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    // The grid only displays rows. Values are typed in the field group below and written back
    // through m_table, never in the cells.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // showCurrent copies cell i of the current row into m_edits[i]. The table's columns must
    // therefore start with the name and list the fields in the same order as fields().
    m_grid->setColumnCount(int(m_table.columns().size()));
    m_grid->setHorizontalHeaderLabels(m_table.columns());
    m_grid->horizontalHeader()->setStretchLastSection(true);

    m_fieldsGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto *form = new QFormLayout(m_fieldsGroup);
    // captions and hints are built in parallel. Index 0 is the name, with an empty hint; index i
    // holds fields()[i-1]. For example, two fields give three entries and three edits.
    QStringList captions{m_table.nameCaption()};
    QStringList hints{QString()};
    for (const LendingRuleTable::Field &f : m_table.fields()) {
        captions << f.caption;
        hints << f.hint;
    }
    for (int i = 0; i < captions.size(); ++i) {
        auto *edit = new QLineEdit(m_fieldsGroup);
        edit->setObjectName(QStringLiteral("DBEdit%1").arg(i + 1));
        if (i > 0) {
            // Only the field edits (i > 0) get an input rule. Money fields go through
            // makeAmountBox, and any other kind accepts whole numbers from 0 to 999999. The name
            // edit takes any text.
            if (m_table.fields().at(i - 1).kind == LendingRuleTable::Kind::Money)
                makeAmountBox(edit);
            else
                edit->setValidator(new QIntValidator(0, 999999, edit));
        }
        // A field with a hint gets its edit and a hint label side by side on one form row.
        // Otherwise the edit fills the row alone.
        if (hints.at(i).isEmpty()) {
            form->addRow(captions.at(i), edit);
        } else {
            auto *row = new QHBoxLayout;
            row->addWidget(edit);
            row->addWidget(new QLabel(hints.at(i), m_fieldsGroup));
            form->addRow(captions.at(i), row);
        }
        // m_edits keeps the caption order, so m_edits[0] is always the name edit that appendRow,
        // modifyRow, saveRow and cancelEdit enable or disable.
        m_edits << edit;
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_fieldsGroup);
    resize(520, 420);

    connect(m_addButton, &QToolButton::clicked, this, &LendingRuleEditorDialog::appendRow);
    connect(m_modifyButton, &QToolButton::clicked, this, &LendingRuleEditorDialog::modifyRow);
    connect(m_saveButton, &QToolButton::clicked, this, &LendingRuleEditorDialog::saveRow);
    connect(m_cancelButton, &QToolButton::clicked, this, &LendingRuleEditorDialog::cancelEdit);
    connect(m_deleteButton, &QToolButton::clicked, this, &LendingRuleEditorDialog::deleteRow);
    connect(m_exitButton, &QToolButton::clicked, this, &QDialog::reject);
    // The edits follow the grid only while browsing. During an edit the typed values must not be
    // overwritten by the row under the cursor.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_editing)
            showCurrent();
    });

    // Loads the rows and shows the first one, then switches to browsing: add, modify and delete
    // are on, while save, cancel and the field group are off.
    reload();
    setEditing(false);
}

// Re-reads all rows and reselects the row whose name equals select. When select is empty it
// reselects the row that was current before. If the read inside Messages::attempt does not
// complete, rows stays empty and the grid is emptied.
void LendingRuleEditorDialog::reload(const QString &select)
{
    // The old name is read before the grid is rebuilt, because setRowCount and setItem replace the
    // items that currentName reads.
    const QString keep = select.isEmpty() ? currentName() : select;
    QList<QStringList> rows;
    Messages::attempt(this, [&] { rows = m_table.rows(m_db); });
    // Signals are blocked while rebuilding, so currentCellChanged does not run showCurrent on
    // half-filled rows. showCurrent is called once at the end instead.
    const QSignalBlocker blocker(m_grid);
    m_grid->setRowCount(int(rows.size()));
    int current = rows.isEmpty() ? -1 : 0;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
        // For example, rows A, B, C with keep "B" select row 1. Keep "Z", or an empty keep, leaves
        // row 0. With no rows the current row is -1 and showCurrent clears every edit.
        if (!keep.isEmpty() && rows[r].value(0) == keep)
            current = r;
    }
    m_grid->setCurrentCell(current, 0);
    showCurrent();
}

// Returns column 0 of the current row. It returns an empty string when there is no current row or
// that cell has no item, as in the blank row appendRow inserts.
QString LendingRuleEditorDialog::currentName() const
{
    const int row = m_grid->currentRow();
    const QTableWidgetItem *item = row >= 0 ? m_grid->item(row, 0) : nullptr;
    return item ? item->text() : QString();
}

// Copies cell i of the current row into edit i. A missing cell, or no current row, clears the
// edit.
void LendingRuleEditorDialog::showCurrent()
{
    const int row = m_grid->currentRow();
    for (int i = 0; i < m_edits.size(); ++i) {
        const QTableWidgetItem *item = row >= 0 ? m_grid->item(row, i) : nullptr;
        m_edits[i]->setText(item ? item->text() : QString());
    }
}

// Switches between browsing and editing. The grid is disabled during an edit, so the selection
// cannot move away from the row being saved.
void LendingRuleEditorDialog::setEditing(bool editing)
{
    m_editing = editing;
    m_addButton->setEnabled(!editing);
    m_modifyButton->setEnabled(!editing);
    m_deleteButton->setEnabled(!editing);
    m_saveButton->setEnabled(editing);
    m_cancelButton->setEnabled(editing);
    m_fieldsGroup->setEnabled(editing);
    m_grid->setEnabled(!editing);
}

// reload first drops any extra grid rows and refreshes the data. A blank row is then appended and
// made current to show where the new row goes. m_appending makes saveRow insert instead of update.
void LendingRuleEditorDialog::appendRow()
{
    reload();
    m_appending = true;
    m_editedName.clear();
    // An empty row at the end stands for the row being appended.
    const int row = m_grid->rowCount();
    {
        // Blocked so the new current cell does not run showCurrent; the edits are cleared
        // explicitly below instead.
        const QSignalBlocker blocker(m_grid);
        m_grid->insertRow(row);
        m_grid->setCurrentCell(row, 0);
    }
    for (QLineEdit *e : m_edits)
        e->clear();
    // The name edit is enabled for an append even in windows that fix the name while modifying.
    m_edits.first()->setEnabled(true);
    setEditing(true);
    m_edits.first()->setFocus();
}

// Does nothing without a current row. m_editedName keeps the original name, which saveRow passes
// to update and cancelEdit uses to reselect the row.
void LendingRuleEditorDialog::modifyRow()
{
    if (m_grid->currentRow() < 0)
        return;
    m_appending = false;
    m_editedName = currentName();
    // When the window fixes the name, the name edit is disabled, so the saved name stays equal to
    // m_editedName.
    m_edits.first()->setEnabled(!m_nameFixedWhileModifying);
    setEditing(true);
    m_edits.first()->setFocus();
}

// Reads the name and the field values in edit order. m_table.check may refuse them with a message;
// otherwise the row is inserted or updated inside Messages::attempt.
void LendingRuleEditorDialog::saveRow()
{
    const QString name = m_edits.first()->text();
    QStringList values;
    for (int i = 1; i < m_edits.size(); ++i)
        values << m_edits[i]->text();
    const QString refusal = m_table.check(name, values);
    if (!refusal.isEmpty()) {
        Messages::warn(this, refusal);
        return;
    }
    // If the write does not complete, the method returns while still editing, so the user can
    // correct the values or cancel.
    if (!Messages::attempt(this, [&] {
        if (m_appending)
            m_table.insert(m_db, name, values);
        else
            m_table.update(m_db, m_editedName, name, values);
    }))
        return; // the row stays in edit
    // Editing ends before reload. reload(name) selects the saved row by its new name; for example,
    // a row renamed from A to B is found as B.
    m_appending = false;
    setEditing(false);
    // Re-enables the name edit that modifyRow may have disabled.
    m_edits.first()->setEnabled(true);
    reload(name);
}

// m_appending is copied before it is cleared. After an append, reload drops the blank row, and
// since that row has no name the first row is selected. After a modify, the original row is
// reselected and its stored values replace the typed ones.
void LendingRuleEditorDialog::cancelEdit()
{
    const bool appending = m_appending;
    m_appending = false;
    setEditing(false);
    m_edits.first()->setEnabled(true);
    reload(appending ? QString() : m_editedName);
}

// Needs a current row. m_table.removalRefusal may block the deletion with a message, and the user
// must then confirm before the row is removed.
void LendingRuleEditorDialog::deleteRow()
{
    const QString name = currentName();
    if (m_grid->currentRow() < 0)
        return;
    const QString refusal = m_table.removalRefusal(name);
    if (!refusal.isEmpty()) {
        Messages::warn(this, refusal);
        return;
    }
    if (!Messages::ask(this, LendingRuleTable::deleteQuestion(name)))
        return;
    // reload runs whatever attempt returns. The deleted name is no longer found, so the first row
    // becomes current.
    Messages::attempt(this, [&] { m_table.remove(m_db, name); });
    reload();
}
