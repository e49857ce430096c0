// SPDX-License-Identifier: MIT
#include "catalogue/CombinedSearchDialog.h"
#include "catalogue/CatalogueSearch.h"
#include "foundation/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// indexOf gives -1 when text is not among the items, and setCurrentIndex(-1) leaves the box blank.
// NoInsert keeps typed text out of the list.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items, const QString &text, bool typed)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(typed);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setCurrentIndex(int(items.indexOf(text)));
    return c;
}
} // namespace

CombinedSearchDialog::CombinedSearchDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BkSearchAdFm"));
    setWindowTitle(QStringLiteral("组合查询"));
    const QStringList fields = CatalogueSearch::sortFields(); // 编号, 条形码, 名称
    const QStringList ops = CatalogueSearch::operators();
    // The first and second field boxes are editable, so any field name can be typed; booksCombined
    // refuses names the schema lacks.
    m_firstFieldCombo = combo(this, "ComboBox1", fields, QStringLiteral("编号"), true);
    // The defaults >= and <= make the two conditions a range of 编号 once both values are filled.
    m_firstOperatorCombo = combo(this, "ComboBox3", ops, QStringLiteral(">="), false);
    m_firstValueEdit = new QLineEdit(this);
    m_firstValueEdit->setObjectName(QStringLiteral("Edit1"));
    m_secondFieldCombo = combo(this, "ComboBox2", fields, QStringLiteral("编号"), true);
    m_secondOperatorCombo = combo(this, "ComboBox4", ops, QStringLiteral("<="), false);
    m_secondValueEdit = new QLineEdit(this);
    m_secondValueEdit->setObjectName(QStringLiteral("Edit2"));
    // The sort boxes are not editable; only the listed fields and the two directions can be
    // chosen.
    m_sortFieldCombo = combo(this, "ComboBox5", fields, QStringLiteral("编号"), false);
    m_sortOrderCombo = combo(this, "ComboBox6", {QStringLiteral("asc"), QStringLiteral("desc")}, QStringLiteral("asc"), false);
    m_okButton = new QPushButton(QStringLiteral("ok"), this);
    m_okButton->setObjectName(QStringLiteral("Button1"));
    // Enter presses ok. exit is kept from becoming the default when it gets focus, so Enter never
    // quits.
    m_okButton->setDefault(true);
    m_exitButton = new QPushButton(QStringLiteral("exit"), this);
    m_exitButton->setObjectName(QStringLiteral("Button2"));
    m_exitButton->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(m_firstFieldCombo, 0, 0);
    grid->addWidget(m_firstOperatorCombo, 0, 1);
    grid->addWidget(m_firstValueEdit, 0, 2);
    // Row 1 holds only the "并且" caption between the two conditions.
    grid->addWidget(new QLabel(QStringLiteral("并且"), this), 1, 0);
    grid->addWidget(m_secondFieldCombo, 2, 0);
    grid->addWidget(m_secondOperatorCombo, 2, 1);
    grid->addWidget(m_secondValueEdit, 2, 2);
    grid->addWidget(m_sortFieldCombo, 3, 0);
    grid->addWidget(m_sortOrderCombo, 3, 1);
    auto *help = new QLabel(QStringLiteral("排序:    asc升序  desc降序"), this);
    help->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(help, 3, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_exitButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // ok does not accept directly; buildStatement accepts only after a successful build.
    connect(m_okButton, &QPushButton::clicked, this, &CombinedSearchDialog::buildStatement);
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CombinedSearchDialog::buildStatement()
{
    // The texts go untrimmed; booksCombined trims fields and values itself.
    const SearchBuild b = CatalogueSearch::booksCombined({m_firstFieldCombo->currentText(), m_firstOperatorCombo->currentText(), m_firstValueEdit->text()},
                                                         {m_secondFieldCombo->currentText(), m_secondOperatorCombo->currentText(), m_secondValueEdit->text()},
                                                         m_sortFieldCombo->currentText(), m_sortOrderCombo->currentText());
    if (!b.ok) {
        // An incomplete first condition: nothing happens. A typed field the table
        // lacks: said, and the window stays.
        if (!b.message.isEmpty())
            Messages::warn(this, b.message);
        return;
    }
    // The statement is stored before accept, so a caller reading statement() after exec returns
    // sees it; on failure it keeps its old value.
    m_statement = b.statement;
    accept();
}
