// SPDX-License-Identifier: MIT
#include "foundation/WindowPartsUi.h"
#include "foundation/GridWidget.h"
#include "foundation/ListReport.h"
#include "foundation/Messages.h"
#include "foundation/ReportPreviewDialog.h"
#include "foundation/SharedConnection.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

namespace {
// Watches the line box inside a date box: after a click that left nothing selected, the
// section that the cursor is in becomes the selection.
class SectionPicker : public QObject
{
public:
    // The box is the parent, so the picker is deleted together with the date box.
    explicit SectionPicker(QDateTimeEdit *box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *edit = qobject_cast<QLineEdit *>(watched);
            // A drag or a double click has already selected text, which is kept. After a plain
            // click, currentSection() is the section at the cursor the click placed.
            if (edit && !edit->hasSelectedText())
                m_box->setSelectedSection(m_box->currentSection());
        }
        // Returning false lets the line box handle the release as usual.
        return false;
    }

private:
    QDateTimeEdit *m_box;
};
} // namespace

namespace WindowParts {

QLineEdit *lineEdit(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without this, a button that takes focus in a dialog would become the default and be pressed
    // by Enter.
    b->setAutoDefault(false);
    return b;
}

QToolButton *toolButton(QToolBar *bar, const char *name, const QString &text)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(56, 32);
    bar->addWidget(button);
    return button;
}

// The out-parameters are set to new widgets owned by parent. The returned layout is not installed,
// so the caller has to add it to a layout of its own.
QHBoxLayout *searchFields(QWidget *parent, const QStringList &fields, const QString &current, QComboBox *&field,
                          QLabel *&label, QLineEdit *&value, QRadioButton *&exact, QRadioButton *&fuzzy)
{
    field = new QComboBox(parent);
    field->setObjectName(QStringLiteral("ComboBox1"));
    field->setEditable(true);
    // The field can be typed, but a typed name is never added to the list.
    field->setInsertPolicy(QComboBox::NoInsert);
    field->addItems(fields);
    // On an editable box, this sets the text even when current is not among fields.
    field->setCurrentText(current);
    label = new QLabel(QStringLiteral("中 含有"), parent);
    label->setObjectName(QStringLiteral("Label1"));
    value = lineEdit(parent, "Edit1");
    exact = new QRadioButton(QStringLiteral("精确"), parent);
    exact->setObjectName(QStringLiteral("RadioButton1"));
    fuzzy = new QRadioButton(QStringLiteral("模糊"), parent);
    fuzzy->setObjectName(QStringLiteral("RadioButton2"));
    // The two radio buttons share a parent, so checking one unchecks the other.
    fuzzy->setChecked(true);
    auto *row = new QHBoxLayout;
    row->addWidget(field);
    row->addWidget(label);
    // The stretch factor of 1 gives the value box all the spare width of the row.
    row->addWidget(value, 1);
    row->addWidget(exact);
    row->addWidget(fuzzy);
    return row;
}

QDateEdit *dateBox(QWidget *parent, const char *name, const QDate &date)
{
    auto *d = new QDateEdit(date, parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    pickSectionOnClick(d);
    return d;
}

void pickSectionOnClick(QDateTimeEdit *box)
{
    // Only a direct child line box is watched. A box without one gets no picker and still works,
    // without selecting a section on a click.
    if (auto *edit = box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
        edit->installEventFilter(new SectionPicker(box));
}

void setRowVisible(QFormLayout *form, QWidget *field, bool visible)
{
    field->setVisible(visible);
    // A field without a label in the form returns null here, and then only the field itself is
    // shown or hidden.
    if (QWidget *label = form->labelForField(field))
        label->setVisible(visible);
}

void startMaximized(QWidget *window, const QSize &size)
{
    // setWindowFlags hides a window that is already shown, so this belongs before the window is
    // first shown.
    window->setWindowFlags(window->windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // The size is set before the maximised flag, so it is the geometry the window returns to when
    // restored. The flag is ORed in to keep the other state bits.
    window->resize(size);
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void previewReport(QWidget *window, const GridWidget &grid, const std::function<std::unique_ptr<ListReport>()> &make)
{
    // make() is never called for a closed grid.
    if (!grid.isOpen())
        return;
    // Both building the report and the preview run inside Messages::attempt. The report lives only
    // until preview returns and is destroyed when the lambda ends.
    Messages::attempt(window, [&] {
        const std::unique_ptr<ListReport> r = make();
        // make must not return null, since the report is dereferenced here without a check.
        ReportPreviewDialog::preview(*r, window->windowTitle(), window);
    });
}

} // namespace WindowParts
