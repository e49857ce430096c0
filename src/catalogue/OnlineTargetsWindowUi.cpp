// SPDX-License-Identifier: MIT
#include "catalogue/OnlineTargetsWindowUi.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QComboBox *choiceBox(QWidget *parent, const char *name, const QStringList &choices)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(choices);
    return box;
}

// Shows text in a fixed-choice box; a stored value outside the choices is added, so
// that what the row holds is what the box shows.
void showChoice(QComboBox *box, const QString &text)
{
    // findText matches exactly and with case. An unknown non-empty value is appended and stays in
    // the box for later rows. An empty text selects index 0, the first choice.
    int at = box->findText(text);
    if (at < 0 && !text.isEmpty()) {
        box->addItem(text);
        at = box->count() - 1;
    }
    box->setCurrentIndex(std::max(at, 0));
}

// Eleven captions, one for each text listRow yields, in the same order; 顺序 has no column.
const QStringList kCaptions{QStringLiteral("名称"), QStringLiteral("主机"), QStringLiteral("端口"),
                            QStringLiteral("数据库名"), QStringLiteral("协议"), QStringLiteral("记录语法"),
                            QStringLiteral("记录格式"), QStringLiteral("字符集"), QStringLiteral("用户名"),
                            QStringLiteral("密码"), QStringLiteral("启用")};

// Shows the password through masked() and 启用 as 是 or 否. appendRow hands the new items to the
// model.
QList<QStandardItem *> listRow(const OnlineTarget &t)
{
    QList<QStandardItem *> items;
    for (const QString &text : {t.name, t.host, QString::number(t.port), t.database, t.protocol, t.syntax, t.format,
                                t.charset, t.user, OnlineTargets::masked(t.password),
                                t.enabled ? QStringLiteral("是") : QStringLiteral("否")})
        items << new QStandardItem(text);
    return items;
}

} // namespace

OnlineTargetsWindow::OnlineTargetsWindow(SharedConnection &db, const LoginSession &session,
                                         OnlineTargets::TargetTest test, QWidget *parent)
    : QDialog(parent), m_db(db), m_mayChange(session.rights.qxsysset), m_test(std::move(test)),
      m_model(new QStandardItemModel(this)), m_toolBar(new QToolBar(this)), m_targetList(new QTableView(this)),
      m_hintLabel(new QLabel(this)), m_boxes(new QWidget(this))
{
    setObjectName(QStringLiteral("Z3950TargetFm"));
    setWindowTitle(QStringLiteral("联机编目目标设置"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto tool = [this](const char *name, const QString &text) { return WindowParts::toolButton(m_toolBar, name, text); };
    m_addButton = tool("ToolButton1", QStringLiteral("添加"));
    m_modifyButton = tool("ToolButton2", QStringLiteral("修改"));
    m_saveButton = tool("ToolButton5", QStringLiteral("保存"));
    m_cancelButton = tool("ToolButton4", QStringLiteral("取消"));
    m_deleteButton = tool("ToolButton3", QStringLiteral("删除"));
    m_upButton = tool("ToolButton8", QStringLiteral("上移"));
    m_downButton = tool("ToolButton9", QStringLiteral("下移"));
    m_testButton = tool("ToolButton6", QStringLiteral("测试"));
    m_closeButton = tool("ToolButton7", QStringLiteral("退出"));
    // With no test function, setEditing also keeps this button disabled; the tooltip says why.
    if (!m_test)
        m_testButton->setToolTip(QStringLiteral("本程序没有联机编目的客户端, 不能测试."));

    m_model->setHorizontalHeaderLabels(kCaptions);
    m_targetList->setObjectName(QStringLiteral("DBGrid1"));
    m_targetList->setModel(m_model);
    // The grid is read-only; changes are made only through the boxes on the right.
    m_targetList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_targetList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_targetList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_targetList->horizontalHeader()->setStretchLastSection(true);
    m_targetList->verticalHeader()->hide();

    m_hintLabel->setObjectName(QStringLiteral("Label1"));
    m_hintLabel->setWordWrap(true);
    m_hintLabel->setText(QStringLiteral(
        "还没有联机目标. 按\"添加\", 填写目标的名称、主机、端口和数据库名 (Z39.50 或 SRU 服务的地址向提供它的"
        "图书馆或书目中心索取), 选好协议、记录语法、记录格式和字符集, 再按\"保存\"; \"测试\"检查目标是否应答."));

    m_boxes->setObjectName(QStringLiteral("Panel1"));
    m_nameEdit = WindowParts::lineEdit(m_boxes, "DBEdit1");
    m_hostEdit = WindowParts::lineEdit(m_boxes, "DBEdit2");
    m_portBox = new QSpinBox(m_boxes);
    m_portBox->setObjectName(QStringLiteral("SpinEdit1"));
    // This range matches refusal()'s port check, so the window itself never produces a port
    // refusal.
    m_portBox->setRange(1, 65535);
    m_databaseEdit = WindowParts::lineEdit(m_boxes, "DBEdit3");
    m_protocolCombo = choiceBox(m_boxes, "ComboBox1", OnlineTargets::protocols());
    m_syntaxCombo = choiceBox(m_boxes, "ComboBox2", OnlineTargets::syntaxes());
    m_formatCombo = choiceBox(m_boxes, "ComboBox3", OnlineTargets::formats());
    m_charsetCombo = choiceBox(m_boxes, "ComboBox4", OnlineTargets::charsets());
    m_userEdit = WindowParts::lineEdit(m_boxes, "DBEdit4");
    m_passwordEdit = WindowParts::lineEdit(m_boxes, "DBEdit5");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_enabledBox = new QCheckBox(QStringLiteral("启用"), m_boxes);
    m_enabledBox->setObjectName(QStringLiteral("CheckBox1"));

    auto *form = new QFormLayout(m_boxes);
    form->addRow(QStringLiteral("名称:"), m_nameEdit);
    form->addRow(QStringLiteral("主机:"), m_hostEdit);
    form->addRow(QStringLiteral("端口:"), m_portBox);
    form->addRow(QStringLiteral("数据库名:"), m_databaseEdit);
    form->addRow(QStringLiteral("协议:"), m_protocolCombo);
    form->addRow(QStringLiteral("记录语法:"), m_syntaxCombo);
    form->addRow(QStringLiteral("记录格式:"), m_formatCombo);
    form->addRow(QStringLiteral("字符集:"), m_charsetCombo);
    form->addRow(QStringLiteral("用户名:"), m_userEdit);
    form->addRow(QStringLiteral("密码:"), m_passwordEdit);
    form->addRow(QString(), m_enabledBox);
    // labelForField returns the label addRow created; 名称 and 主机 are bolded because refusal()
    // requires them.
    for (QWidget *required : {m_nameEdit, m_hostEdit})
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(required))) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }

    auto *left = new QVBoxLayout;
    left->addWidget(m_targetList, 1);
    left->addWidget(m_hintLabel);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addWidget(m_boxes, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(m_toolBar);
    layout->addLayout(body);
    resize(900, 440);

    connect(m_addButton, &QToolButton::clicked, this, &OnlineTargetsWindow::addTarget);
    connect(m_modifyButton, &QToolButton::clicked, this, &OnlineTargetsWindow::modifyTarget);
    connect(m_saveButton, &QToolButton::clicked, this, &OnlineTargetsWindow::saveTarget);
    connect(m_cancelButton, &QToolButton::clicked, this, &OnlineTargetsWindow::cancelEdit);
    connect(m_deleteButton, &QToolButton::clicked, this, &OnlineTargetsWindow::deleteTarget);
    connect(m_upButton, &QToolButton::clicked, this, [this] { moveTarget(-1); });
    connect(m_downButton, &QToolButton::clicked, this, [this] { moveTarget(1); });
    connect(m_testButton, &QToolButton::clicked, this, &OnlineTargetsWindow::testTarget);
    connect(m_closeButton, &QToolButton::clicked, this, &QDialog::reject);
    // The syntax asked for decides the mapping that reads it; the operator may still
    // choose another afterwards.
    connect(m_syntaxCombo, &QComboBox::currentTextChanged, this, [this](const QString &syntax) {
        // m_showing keeps showTarget's filling of a stored row from overwriting its stored format.
        // The !m_editing case leaves the boxes alone while only viewing.
        if (m_editing && !m_showing)
            m_formatCombo->setCurrentText(OnlineTargets::formatForSyntax(syntax));
    });
    connect(m_targetList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Skips the change showRow itself causes through setCurrentIndex (m_showing), so
                // showRow does not recurse. Also ignores changes while editing.
                if (!m_showing && !m_editing && current.isValid())
                    showRow(current.row());
            });

    // Buttons get their viewing state before the first reload reads the database.
    setEditing(false);
    Messages::attempt(this, [&] { reload(QString(), 0); });
}

void OnlineTargetsWindow::reload(const QString &currentName, int fallbackRow)
{
    // Re-reads every target and rebuilds the model from scratch, so m_targets and the rows stay
    // index-aligned.
    m_targets = OnlineTargets::list(m_db);
    m_model->removeRows(0, m_model->rowCount());
    int row = -1;
    for (int i = 0; i < m_targets.size(); ++i) {
        m_model->appendRow(listRow(m_targets[i]));
        if (row < 0 && !currentName.isEmpty() && m_targets[i].name.compare(currentName, Qt::CaseInsensitive) == 0)
            row = i;
    }
    // When currentName is not found, fallbackRow is clamped to the last row. For example, fallback
    // 5 with 3 targets gives row 2, and fallback -1 ends at row 0 through the max below.
    if (row < 0)
        row = std::min(fallbackRow, int(m_targets.size()) - 1);
    showRow(m_targets.isEmpty() ? -1 : std::max(row, 0));
    m_hintLabel->setVisible(m_targets.isEmpty());
    // Buttons depend on the rows just loaded, so they are recomputed with the editing state
    // unchanged.
    setEditing(m_editing);
}

int OnlineTargetsWindow::currentRow() const
{
    return m_targetList->currentIndex().isValid() ? m_targetList->currentIndex().row() : -1;
}

void OnlineTargetsWindow::showTarget(const OnlineTarget &t)
{
    // Raised while filling so the syntax handler does not replace the stored format.
    m_showing = true;
    m_nameEdit->setText(t.name);
    m_hostEdit->setText(t.host);
    m_portBox->setValue(t.port);
    m_databaseEdit->setText(t.database);
    showChoice(m_protocolCombo, t.protocol);
    showChoice(m_syntaxCombo, t.syntax);
    showChoice(m_formatCombo, t.format);
    showChoice(m_charsetCombo, t.charset);
    m_userEdit->setText(t.user);
    m_passwordEdit->setText(t.password);
    m_enabledBox->setChecked(t.enabled);
    m_showing = false;
}

void OnlineTargetsWindow::showRow(int row)
{
    const bool valid = row >= 0 && row < m_targets.size();
    // An invalid row shows a default OnlineTarget (port 210, z39.50, unimarc, CNMARC, utf-8),
    // which is what a new row starts with.
    showTarget(valid ? m_targets[row] : OnlineTarget());
    // Raised again around setCurrentIndex so currentRowChanged does not call showRow a second
    // time.
    m_showing = true;
    if (valid && row < m_model->rowCount()) {
        m_targetList->setCurrentIndex(m_model->index(row, 0));
        m_targetList->selectRow(row);
    } else {
        m_targetList->clearSelection();
    }
    m_showing = false;
    // Up, down, modify and delete depend on the current row, so they are recomputed after the
    // selection moves.
    setEditing(m_editing);
}

void OnlineTargetsWindow::setEditing(bool editing)
{
    m_editing = editing;
    const int row = currentRow();
    const bool hasRow = row >= 0 && row < m_targets.size();
    m_addButton->setEnabled(m_mayChange && !editing);
    m_modifyButton->setEnabled(m_mayChange && !editing && hasRow);
    m_deleteButton->setEnabled(m_mayChange && !editing && hasRow);
    // For example, with row 0 of 3, up is disabled and down is enabled; with row 2 of 3, the
    // reverse.
    m_upButton->setEnabled(m_mayChange && !editing && hasRow && row > 0);
    m_downButton->setEnabled(m_mayChange && !editing && hasRow && row + 1 < m_targets.size());
    m_saveButton->setEnabled(editing);
    m_cancelButton->setEnabled(editing);
    // Testing is allowed while editing even with no stored row, so an unsaved new target can be
    // tried.
    m_testButton->setEnabled(bool(m_test) && (editing || hasRow));
    m_boxes->setEnabled(editing);
    // The list keeps the row being edited current until it is saved or cancelled.
    m_targetList->setEnabled(!editing);
}

OnlineTarget OnlineTargetsWindow::fromControls() const
{
    OnlineTarget t;
    t.name = m_nameEdit->text();
    t.host = m_hostEdit->text();
    t.port = m_portBox->value();
    t.database = m_databaseEdit->text();
    t.protocol = m_protocolCombo->currentText();
    t.syntax = m_syntaxCombo->currentText();
    t.format = m_formatCombo->currentText();
    t.charset = m_charsetCombo->currentText();
    t.user = m_userEdit->text();
    t.password = m_passwordEdit->text();
    t.enabled = m_enabledBox->isChecked();
    // Normalized so that save and test both see the stored spellings.
    return OnlineTargets::normalized(t);
}

void OnlineTargetsWindow::addTarget()
{
    if (m_editing || !m_mayChange)
        return;
    // Reloads first, so the new row goes after the current stored list including other
    // workstations' changes. m_rowBeforeAdd records where cancel should return. If reading fails,
    // nothing is added.
    if (!Messages::attempt(this, [&] {
        const int before = currentRow();
        reload(before >= 0 ? m_targets[before].name : QString(), before);
        m_rowBeforeAdd = currentRow();
    }))
        return;
    // A blank placeholder goes into both m_targets and the model so the list shows the new row.
    // Cancel removes it, and the reload after saving replaces it.
    m_targets.append(OnlineTarget());
    m_model->appendRow(listRow(OnlineTarget()));
    m_pendingIsNew = true;
    m_pendingName.clear();
    showRow(int(m_targets.size()) - 1);
    setEditing(true);
    m_nameEdit->setFocus();
}

void OnlineTargetsWindow::modifyTarget()
{
    const int row = currentRow();
    if (m_editing || !m_mayChange || row < 0 || row >= m_targets.size())
        return;
    m_pendingIsNew = false;
    // The name before editing; update() finds the row by it even if the operator renames the
    // target.
    m_pendingName = m_targets[row].name;
    setEditing(true);
    m_nameEdit->setFocus();
}

void OnlineTargetsWindow::saveTarget()
{
    if (!m_editing)
        return;
    const OnlineTarget target = fromControls();
    QString refusal;
    // A database error returns with the boxes and editing state intact.
    if (!Messages::attempt(this, [&] {
        refusal = m_pendingIsNew ? OnlineTargets::add(m_db, target)
                                 : OnlineTargets::update(m_db, m_pendingName, target);
    }))
        return;
    // A refusal is shown, and the window stays in editing so the operator can correct the boxes.
    if (!refusal.isEmpty()) {
        Messages::warn(this, refusal);
        return;
    }
    const int fallback = currentRow();
    m_pendingIsNew = false;
    // Cleared before reload, so reload's setEditing re-enables the list and buttons.
    m_editing = false;
    // Selects the saved target by its normalized name, or else the row that was being edited.
    Messages::attempt(this, [&] { reload(target.name, fallback); });
}

void OnlineTargetsWindow::cancelEdit()
{
    if (!m_editing)
        return;
    int row = currentRow();
    // For a new target, the placeholder is dropped from both lists and the row before the add is
    // restored. For a modify, showRow re-fills the boxes from m_targets, which discards the typed
    // changes without a reload.
    if (m_pendingIsNew && !m_targets.isEmpty()) {
        m_targets.removeLast();
        m_model->removeRow(m_model->rowCount() - 1);
        row = std::clamp(m_rowBeforeAdd, 0, int(m_targets.size()) - 1);
    }
    m_pendingIsNew = false;
    m_editing = false;
    showRow(m_targets.isEmpty() ? -1 : row);
}

void OnlineTargetsWindow::deleteTarget()
{
    const int row = currentRow();
    if (m_editing || !m_mayChange || row < 0 || row >= m_targets.size())
        return;
    const QString name = m_targets[row].name;
    if (!Messages::ask(this, OnlineTargets::deleteQuestion(name)))
        return;
    Messages::attempt(this, [&] {
        OnlineTargets::remove(m_db, name);
        // With no name, the same row index is kept, so the selection moves to the next target.
        // Deleting row 2 of 3 leaves 2 targets and selects row 1.
        reload(QString(), row);
    });
}

void OnlineTargetsWindow::moveTarget(int step)
{
    const int row = currentRow();
    if (m_editing || !m_mayChange || row < 0 || row >= m_targets.size())
        return;
    const QString name = m_targets[row].name;
    Messages::attempt(this, [&] {
        // move()'s false result is ignored. The reload selects by name, so the target stays
        // selected wherever it ended up.
        OnlineTargets::move(m_db, name, step);
        reload(name, row);
    });
}

void OnlineTargetsWindow::testTarget()
{
    if (!m_test)
        return;
    // What the boxes hold: while editing, the target can be tried before it is saved.
    const OnlineTarget target = fromControls();
    // Only a complete target reaches the test function; a refusal is shown instead.
    const QString refusal = OnlineTargets::refusal(target);
    if (!refusal.isEmpty()) {
        Messages::warn(this, refusal);
        return;
    }
    QString message;
    // The test call blocks, so the wait cursor marks the time until it returns. The result decides
    // whether the message is shown as information or a warning.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_test(target, &message);
    QApplication::restoreOverrideCursor();
    if (ok)
        Messages::info(this, message);
    else
        Messages::warn(this, message);
}
