// SPDX-License-Identifier: MIT
#include "maintenance/BatchChangesWindowUi.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "maintenance/LocationMove.h"
#include "maintenance/ReaderBulkDeletion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Every list of this window is made here and none is editable, so its currentText is always one of
// its items, or empty while no item is current (index -1).
QComboBox *listBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent); // not editable: only items of its list
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumWidth(160);
    return box;
}

// Creates a captioned push button with an object name, so the button can be found by that name.
QPushButton *button(QWidget *parent, const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

// Builds the two tabs, the move of shelf locations and the deletion of readers, then a 确定 button
// that only accepts the dialog. fillLists runs last because it fills combo boxes made above.
BatchChangesWindow::BatchChangesWindow(SharedConnection &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setWindowTitle(QStringLiteral("批处理"));
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl1"));

    auto *move = new QWidget(tabs);
    m_tableCombo = listBox(move, "ComboBox1");
    // The table list gets its two fixed items here and keeps its first one current; fillLists
    // clears the current item of every other list, so this is the only list with a choice at
    // opening.
    m_tableCombo->addItems({QStringLiteral("图书"), QStringLiteral("期刊")});
    m_fromLocationCombo = listBox(move, "ComboBox2");
    // The from and to lists are filled from the same location list in fillLists, so the same place
    // can be chosen on both sides.
    m_toLocationCombo = listBox(move, "ComboBox3");
    m_moveButton = button(move, QStringLiteral("执行"), "Button1");
    auto *moveForm = new QFormLayout(move);
    moveForm->addRow(QStringLiteral("库"), m_tableCombo);
    moveForm->addRow(QStringLiteral("修改前的"), m_fromLocationCombo);
    moveForm->addRow(QStringLiteral("修改后的"), m_toLocationCombo);
    moveForm->addRow(QString(), m_moveButton);
    tabs->addTab(move, QStringLiteral("批量修改存放位置"));

    auto *readers = new QWidget(tabs);
    m_facultyCheck = new QCheckBox(QStringLiteral("院系"), readers);
    m_facultyCheck->setObjectName(QStringLiteral("CheckBox1"));
    m_classCheck = new QCheckBox(QStringLiteral("班级"), readers);
    m_classCheck->setObjectName(QStringLiteral("CheckBox2"));
    m_unitCheck = new QCheckBox(QStringLiteral("单位部门"), readers);
    m_unitCheck->setObjectName(QStringLiteral("CheckBox3"));
    m_facultyCombo = listBox(readers, "ComboBox4");
    m_classCombo = listBox(readers, "ComboBox5");
    m_unitCombo = listBox(readers, "ComboBox6");
    m_deleteReadersButton = button(readers, QStringLiteral("执行"), "Button2");
    auto *grid = new QGridLayout(readers);
    // Each tick box is paired with its list. The list starts disabled, and toggled drives
    // setEnabled, so a list can be changed only while its box is ticked. deleteReaders still reads
    // the text of an unticked list; the by-flags decide which texts count.
    const QList<QPair<QCheckBox *, QComboBox *>> pairs{{m_facultyCheck, m_facultyCombo}, {m_classCheck, m_classCombo}, {m_unitCheck, m_unitCombo}};
    int row = 0;
    for (const auto &p : pairs) {
        p.second->setEnabled(false);
        connect(p.first, &QCheckBox::toggled, p.second, &QWidget::setEnabled);
        grid->addWidget(p.first, row, 0);
        grid->addWidget(p.second, row, 1);
        ++row;
    }
    grid->addWidget(m_deleteReadersButton, row, 1);
    // The stretch goes on the row below the 执行 button, so the rows keep to the top of the tab.
    grid->setRowStretch(row + 1, 1);
    tabs->addTab(readers, QStringLiteral("批量删除读者"));

    m_okButton = button(this, QStringLiteral("确定"), "Button3");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    connect(m_moveButton, &QPushButton::clicked, this, &BatchChangesWindow::moveLocation);
    connect(m_deleteReadersButton, &QPushButton::clicked, this, &BatchChangesWindow::deleteReaders);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    fillLists();
}

// All queries run inside one attempt. If one of them throws, the rest of the lambda is skipped and
// the lists after it stay empty. The reset of the current items below runs either way.
void BatchChangesWindow::fillLists()
{
    Messages::attempt(this, [&] {
        // One list serves both sides of the move.
        const QStringList places = LocationMove::locations(m_db);
        m_fromLocationCombo->addItems(places);
        m_toLocationCombo->addItems(places);
        m_facultyCombo->addItems(ReaderBulkDeletion::faculties(m_db));
        m_classCombo->addItems(ReaderBulkDeletion::classes(m_db));
        m_unitCombo->addItems(ReaderBulkDeletion::units(m_db));
    });
    // Nothing is chosen at opening but the table.
    for (QComboBox *box : {m_fromLocationCombo, m_toLocationCombo, m_facultyCombo, m_classCombo, m_unitCombo})
        box->setCurrentIndex(-1);
}

// LocationMove::complete checks the three texts first. The statement is then shown, and the move
// follows without another question. 完成! appears only when attempt reports success.
void BatchChangesWindow::moveLocation()
{
    const QString table = m_tableCombo->currentText();
    const QString from = m_fromLocationCombo->currentText();
    const QString to = m_toLocationCombo->currentText();
    if (!LocationMove::complete(table, from, to)) {
        Messages::warn(this, LocationMove::incompleteMessage());
        return;
    }
    Messages::info(this, LocationMove::statementText(m_db.dialect(), table, from, to));
    if (!Messages::attempt(this, [&] { LocationMove::run(m_db, table, from, to); }))
        return;
    Messages::info(this, QStringLiteral("完成!"));
}

// Copies every tick and every list text into a ReaderChoice, including the texts of unticked
// lists; the by-flags tell ReaderBulkDeletion which of them apply.
void BatchChangesWindow::deleteReaders()
{
    ReaderChoice c;
    c.byFaculty = m_facultyCheck->isChecked();
    c.院系 = m_facultyCombo->currentText();
    c.byClass = m_classCheck->isChecked();
    c.班级 = m_classCombo->currentText();
    c.byUnit = m_unitCheck->isChecked();
    c.单位部门 = m_unitCombo->currentText();
    if (!ReaderBulkDeletion::complete(c))
        return; // a ticked box without a choice: nothing happens
    // The statement text is built once, outside attempt, and opens each of the messages below.
    const QString statement = ReaderBulkDeletion::statementText(m_db.dialect(), c);
    Messages::attempt(this, [&] {
        // n is the number of readers the deletion would remove; kept describes matching readers it
        // would keep. Three outcomes follow: nothing matches, everything matching is kept, or some
        // can go.
        const int n = ReaderBulkDeletion::count(m_db, c);
        const ReaderBulkDeletion::Kept kept = ReaderBulkDeletion::keptReaders(m_db, c);
        // Neither deletable nor kept readers: nothing matches the choice.
        if (n == 0 && kept.total == 0) {
            Messages::info(this, statement + QStringLiteral("\n\n没有符合条件的读者."));
            return;
        }
        // Readers match, but every one of them is kept. keptText lists them and nothing is
        // deleted.
        if (n == 0) {
            Messages::info(this, statement + QStringLiteral("\n\n") + ReaderBulkDeletion::keptText(kept)
                                     + QStringLiteral("\n没有可以删除的读者."));
            return;
        }
        // The question is asked only when n > 0. Declining leaves every reader in place.
        if (!Messages::ask(this, ReaderBulkDeletion::question(statement, n, kept)))
            return;
        ReaderBulkDeletion::Kept keptNow;
        // run reports the readers kept at the moment of deletion in keptNow, which can differ from
        // kept as counted before the question. doneText uses deleted, the count from run, not n.
        const int deleted = ReaderBulkDeletion::run(m_db, c, &keptNow);
        Messages::info(this, ReaderBulkDeletion::doneText(deleted, keptNow));
    });
}
