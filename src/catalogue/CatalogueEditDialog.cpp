// SPDX-License-Identifier: MIT
#include "catalogue/CatalogueEditDialog.h"
#include "catalogue/CatalogueBoxesUi.h"
#include "catalogue/ChoiceLists.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/SqlValues.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace CatalogueBoxes;

namespace {
// An empty date shows as a blank: the lowest day of the box stands for it.
const QDate kNoDate(1900, 1, 1);
} // namespace

// The constructor only stores the references and binds the row to the table; the subclass
// constructor builds the boxes later through buildBoxes.
CatalogueEditDialog::CatalogueEditDialog(SharedConnection &db, LoginSession &session, const QString &table,
                                         QWidget *parent)
    : QDialog(parent), m_db(db), m_session(session), m_row(db, table)
{
}

// Lays the boxes out two to a row, each as a caption and its box; a memo starts on a left cell and
// spans three columns. With the book boxes, 名称 takes cells 2 and 3 (row 1), and 简介, reached at odd
// cell 31, moves to cell 32, row 16, column 0.
QGridLayout *CatalogueEditDialog::buildBoxes(const QList<CatalogueBoxes::Box> &boxes)
{
    m_boxList = boxes;
    auto *grid = new QGridLayout;
    int cell = 0;
    for (const Box &b : boxes) {
        const QString field = QString::fromUtf8(b.field);
        QString captionText = b.caption ? QString::fromUtf8(b.caption) : QString();
        // a1 to a3 take the library's captions from the session, whatever caption the list gives
        // them.
        if (field == QLatin1String("a1"))
            captionText = m_session.switches.a1Caption;
        else if (field == QLatin1String("a2"))
            captionText = m_session.switches.a2Caption;
        else if (field == QLatin1String("a3"))
            captionText = m_session.switches.a3Caption;
        QWidget *w = nullptr;
        switch (b.kind) {
        case Line:
            w = new QLineEdit(this);
            break;
        case Combo: {
            auto *c = new QComboBox(this);
            c->setEditable(true);
            // The combo is editable without insertion: typed text stays in the edit line and is
            // not added to the list.
            c->setInsertPolicy(QComboBox::NoInsert);
            w = c;
            break;
        }
        case Memo: {
            auto *m = new QPlainTextEdit(this);
            // 简介 gets a taller limit than the other memos, 70 against 48.
            m->setMaximumHeight(field == QStringLiteral("简介") ? 70 : 48);
            w = m;
            break;
        }
        case DateBox: {
            auto *d = new QDateEdit(this);
            d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            d->setCalendarPopup(true);
            // A box at the lowest date shows the special text " ", which is how a missing date
            // appears blank.
            d->setMinimumDate(kNoDate);
            d->setSpecialValueText(QStringLiteral(" "));
            w = d;
            break;
        }
        }
        w->setObjectName(QStringLiteral("field_") + field);
        m_boxes.insert(field, w);
        auto *label = new QLabel(captionText, this);
        m_captions.insert(field, label);
        const bool wide = b.kind == Memo;
        if (wide && cell % 2)
            ++cell;
        const int row = cell / 2, col = (cell % 2) * 2;
        grid->addWidget(label, row, col);
        // A box with a button shares one cell with it and gets no span.
        if (QPushButton *button = buttonBeside(field)) {
            auto *line = new QHBoxLayout;
            line->addWidget(w, 1);
            line->addWidget(button);
            grid->addLayout(line, row, col + 1);
        } else {
            grid->addWidget(w, row, col + 1, 1, wide ? 3 : 1);
        }
        cell += wide ? 2 : 1;
    }
    return grid;
}

QPushButton *CatalogueEditDialog::buttonBeside(const QString &)
{
    return nullptr;
}

// Only Combo boxes with a table are filled, and the items are added after any already there. With
// tellEachFailure false, the first list that fails ends the filling, so the later combos stay
// empty.
void CatalogueEditDialog::fillChoiceLists(bool tellEachFailure)
{
    for (const Box &b : m_boxList) {
        if (b.kind != Combo || !b.table)
            continue;
        const bool filled = Messages::attempt(this, [&] {
            qobject_cast<QComboBox *>(box(QString::fromUtf8(b.field)))
                ->addItems(ChoiceLists::items(m_db, QString::fromUtf8(b.table), QString::fromUtf8(b.column)));
        });
        if (!filled && !tellEachFailure)
            return;
    }
}

void CatalogueEditDialog::layOut(QGridLayout *boxes)
{
    m_saveButton = new QPushButton(QStringLiteral("保存"), this);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // The buttons are not auto-default, so Enter in a line box, where subclasses run lookups, does
    // not press 保存 or 取消.
    for (QPushButton *b : {m_saveButton, m_cancelButton})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    connect(m_cancelButton, &QPushButton::clicked, this, &CatalogueEditDialog::reject);
}

bool CatalogueEditDialog::loadRow(const QString &number)
{
    bool found = false;
    // A database error makes the load return false; the not-found case gets its own warning naming
    // the number and the table.
    if (!Messages::attempt(this, [&] { found = m_row.load(number); }))
        return false;
    if (!found) {
        Messages::warn(this, QStringLiteral("没有找到编号为%1的%2.").arg(number, m_row.table()));
        return false;
    }
    return true;
}

QString CatalogueEditDialog::boxText(const QString &field) const
{
    return CatalogueBoxes::textOf(box(field));
}

void CatalogueEditDialog::setBoxText(const QString &field, const QString &text)
{
    CatalogueBoxes::setTextOf(box(field), text);
}

void CatalogueEditDialog::rowToBoxes()
{
    for (const Box &b : m_boxList) {
        const QString field = QString::fromUtf8(b.field);
        // A missing or invalid stored date is shown as kNoDate, which the box displays as blank.
        if (b.kind == DateBox) {
            const QDateTime at = SqlValues::toDateTime(m_row.value(field));
            qobject_cast<QDateEdit *>(box(field))->setDate(at.isValid() ? at.date() : kNoDate);
        } else {
            setBoxText(field, m_row.text(field));
        }
    }
}

void CatalogueEditDialog::boxesToRow(const QStringList &kept)
{
    for (const Box &b : m_boxList) {
        const QString field = QString::fromUtf8(b.field);
        // Fields in kept are neither read from their box nor written, so the row keeps their
        // stored or otherwise set value.
        if (kept.contains(field))
            continue;
        if (b.kind == DateBox) {
            const QDate chosen = qobject_cast<QDateEdit *>(box(field))->date();
            // This is the reverse of rowToBoxes: the blank lowest day is written as an empty date,
            // and so is a box set to that day.
            m_row.setDate(field, chosen == kNoDate ? QDate() : chosen);
            continue;
        }
        m_row.setText(field, boxText(field));
    }
}

void CatalogueEditDialog::reject()
{
    // The row leaves edit mode first, which drops anything boxesToRow wrote but did not post, e.g.
    // before a cancelled stock correction.
    m_row.cancel();
    QDialog::reject();
}
