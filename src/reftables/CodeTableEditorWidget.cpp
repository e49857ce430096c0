// SPDX-License-Identifier: MIT
#include "reftables/CodeTableEditorWidget.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"
#include "reftables/CodeTableEditor.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The dialog owns the editor as its child. There is one line edit per edited column, in the order
// of table.columns, which is the order that boxTexts() passes to save(). The connections are made
// before open(), so the signals that open() raises already reach the boxes and the list.
CodeTableEditorWidget::CodeTableEditorWidget(const SharedConnection &db, const CodeTable &table,
                                             const QString &caption, QWidget *parent)
    : QDialog(parent), m_editor(new CodeTableEditor(db, table, this)), m_toolBar(new QToolBar(this)),
      m_boxGroup(new QGroupBox(this)), m_rowList(new QTableView(this))
{
    setWindowTitle(caption);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto tool = [this](const char *name, const QString &text) { return WindowParts::toolButton(m_toolBar, name, text); };
    m_addButton = tool("ToolButton1", QStringLiteral("添加"));
    m_modifyButton = tool("ToolButton2", QStringLiteral("修改"));
    m_saveButton = tool("ToolButton5", QStringLiteral("保存"));
    m_cancelButton = tool("ToolButton4", QStringLiteral("取消"));
    m_deleteButton = tool("ToolButton3", QStringLiteral("删除"));
    m_printReportButton = tool("ToolButton6", QStringLiteral("打印报表"));
    m_exitButton = tool("ToolButton7", QStringLiteral("退出"));
    // The report button exists in the tool bar but is never shown.
    for (QAction *action : m_toolBar->actions())
        if (m_toolBar->widgetForAction(action) == m_printReportButton)
            action->setVisible(false);

    m_boxGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto *form = new QFormLayout(m_boxGroup);
    for (int i = 0; i < table.columns.size(); ++i) {
        auto *box = new QLineEdit(m_boxGroup);
        box->setObjectName(QStringLiteral("DBEdit%1").arg(i + 1));
        auto *label = new QLabel(table.columns[i], m_boxGroup);
        label->setObjectName(QStringLiteral("BoxLabel%1").arg(i + 1));
        label->setBuddy(box);
        form->addRow(label, box);
        m_boxes << box;
        m_labels << label;
    }
    // The name box is required: its label is bold.
    if (!m_labels.isEmpty()) {
        QFont bold = m_labels.first()->font();
        bold.setBold(true);
        m_labels.first()->setFont(bold);
    }

    m_rowList->setObjectName(QStringLiteral("DBGrid1"));
    m_rowList->setModel(m_editor);
    m_rowList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rowList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rowList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rowList->horizontalHeader()->setStretchLastSection(true);
    // The row height is the font height plus 8 pixels.
    m_rowList->verticalHeader()->setDefaultSectionSize(m_rowList->fontMetrics().height() + 8);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(m_toolBar);
    layout->addWidget(m_boxGroup);
    layout->addWidget(m_rowList, 1);
    // The window is 560 wide when it has more than one box, otherwise 420.
    resize(table.columns.size() > 1 ? 560 : 420, 420);

    connect(m_addButton, &QToolButton::clicked, this, &CodeTableEditorWidget::addRow);
    connect(m_modifyButton, &QToolButton::clicked, this, &CodeTableEditorWidget::modifyRow);
    connect(m_saveButton, &QToolButton::clicked, this, &CodeTableEditorWidget::saveRow);
    connect(m_cancelButton, &QToolButton::clicked, this, &CodeTableEditorWidget::cancelEdit);
    connect(m_deleteButton, &QToolButton::clicked, this, &CodeTableEditorWidget::deleteRow);
    connect(m_exitButton, &QToolButton::clicked, this, &CodeTableEditorWidget::cancelAndClose);
    connect(m_editor, &CodeTableEditor::currentRowChanged, this, &CodeTableEditorWidget::showCurrent);
    connect(m_editor, &CodeTableEditor::stateChanged, this, &CodeTableEditorWidget::showState);
    connect(m_rowList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // User selections are passed to the editor. m_showing stops the selection that
                // showCurrent makes from being sent back.
                if (!m_showing && current.isValid())
                    m_editor->setCurrentRow(current.row());
            });

    // These explicit calls are needed: open() sets Browsing, which emits nothing when the state is
    // already Browsing, and after a failed open no signal has run at all.
    Messages::attempt(this, [this] { m_editor->open(); });
    showState();
    showCurrent(m_editor->currentRow());
}

// The headers are made clickable with no indicator at first (section -1), so the rows start in
// table order. Each change of the indicator sorts through headerClicked.
void CodeTableEditorWidget::enableHeaderSort()
{
    QHeaderView *header = m_rowList->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this](int section, Qt::SortOrder) { headerClicked(section); });
}

void CodeTableEditorWidget::headerClicked(int section)
{
    // The head has already flipped its indicator: a first click on a column sorts
    // ascending, the next click on it descending.
    m_editor->sort(section, m_rowList->horizontalHeader()->sortIndicatorOrder());
}

// Add, modify and delete are enabled only while browsing, and the boxes, save and cancel only
// while editing.
void CodeTableEditorWidget::showState()
{
    const bool editing = m_editor->state() == CodeTableEditor::State::Editing;
    m_addButton->setEnabled(!editing);
    m_modifyButton->setEnabled(!editing);
    m_deleteButton->setEnabled(!editing);
    m_saveButton->setEnabled(editing);
    m_cancelButton->setEnabled(editing);
    m_boxGroup->setEnabled(editing);
    // The list keeps the pending row current until it is saved or cancelled.
    m_rowList->setEnabled(!editing);
    // When editing starts, focus goes to the name box.
    if (editing && !m_boxes.isEmpty())
        m_boxes.first()->setFocus();
}

// The boxes are filled from the editor's current row. The row parameter only drives the selection
// in the list.
void CodeTableEditorWidget::showCurrent(int row)
{
    m_showing = true;
    const QStringList values = m_editor->currentValues();
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setText(values.value(i));
    if (row >= 0) {
        m_rowList->selectRow(row);
        m_rowList->scrollTo(m_editor->index(row, 0));
    } else {
        m_rowList->clearSelection();
    }
    m_showing = false;
}

QStringList CodeTableEditorWidget::boxTexts() const
{
    QStringList texts;
    for (const QLineEdit *box : m_boxes)
        texts << box->text();
    return texts;
}

void CodeTableEditorWidget::addRow()
{
    Messages::attempt(this, [this] { m_editor->add(); });
}

void CodeTableEditorWidget::modifyRow()
{
    Messages::attempt(this, [this] { m_editor->modify(); });
}

// If attempt reports a failure, nothing more happens here. A refusal string is shown as a warning,
// the editor stays in Editing, and focus returns to the name box.
void CodeTableEditorWidget::saveRow()
{
    QString refusal;
    if (!Messages::attempt(this, [&] { refusal = m_editor->save(boxTexts()); }))
        return;
    if (!refusal.isEmpty()) {
        Messages::warn(this, refusal);
        if (!m_boxes.isEmpty())
            m_boxes.first()->setFocus();
    }
}

void CodeTableEditorWidget::cancelEdit()
{
    m_editor->cancel();
}

void CodeTableEditorWidget::deleteRow()
{
    // An empty list gives no message.
    if (m_editor->rowCount() == 0)
        return;
    const QString refusal = m_editor->deleteRefusal();
    // The one-row refusal is checked before asking, so the user is warned without being asked to
    // confirm first.
    if (!refusal.isEmpty()) {
        Messages::warn(this, refusal);
        return;
    }
    if (!Messages::ask(this, m_editor->deleteQuestion()))
        return;
    QString again;
    // removeCurrent checks its own rules again, and any refusal it returns is shown.
    if (Messages::attempt(this, [&] { again = m_editor->removeCurrent(); }) && !again.isEmpty())
        Messages::warn(this, again);
}

void CodeTableEditorWidget::cancelAndClose()
{
    // A pending insert or change is discarded with the window.
    m_editor->cancel();
    reject();
}
