// SPDX-License-Identifier: MIT
#include "catalogue/CatalogueBoxesUi.h"
#include "catalogue/ChoiceLists.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace CatalogueBoxes {

// The index is set first: with no matching item it becomes -1 and clears the text, and setEditText
// then puts the text back in the editable line.
void setComboText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
    box->setEditText(text);
}

// Any other kind of widget, such as a date box, reads as empty text.
QString textOf(const QWidget *box)
{
    if (auto *l = qobject_cast<const QLineEdit *>(box))
        return l->text();
    if (auto *c = qobject_cast<const QComboBox *>(box))
        return c->currentText();
    if (auto *m = qobject_cast<const QPlainTextEdit *>(box))
        return m->toPlainText();
    return {};
}

// Any other kind of widget is left unchanged.
void setTextOf(QWidget *box, const QString &text)
{
    if (auto *l = qobject_cast<QLineEdit *>(box))
        l->setText(text);
    else if (auto *c = qobject_cast<QComboBox *>(box))
        setComboText(c, text);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(box))
        m->setPlainText(text);
}

void fillKeepingText(QWidget *window, const SharedConnection &db, std::initializer_list<ChoiceList> lists)
{
    Messages::attempt(window, [&] {
        for (const ChoiceList &l : lists) {
            // The text is saved first because adding items to an empty combo selects the first
            // item; the saved text is restored afterwards.
            const QString keep = l.box->currentText();
            l.box->addItems(ChoiceLists::items(db, QString::fromUtf8(l.table), QString::fromUtf8(l.column)));
            setComboText(l.box, keep);
        }
    });
}

} // namespace CatalogueBoxes
