// SPDX-License-Identifier: MIT
#include "reftables/ClassTableWindowUi.h"

#include <QScreen>
#include <QShowEvent>

ClassTableWindow::ClassTableWindow(const SharedConnection &db, QWidget *parent)
    : CodeTableEditorWidget(db, CodeTables::bookClass(), QStringLiteral("分类设置"), parent)
{
    setObjectName(QStringLiteral("BkKindFm"));
}

// Only shows caused by the program move the window. A spontaneous show, one that comes from the
// window system, keeps its position. The frame geometry is used so that the title bar is included
// in the centring.
void ClassTableWindow::showEvent(QShowEvent *event)
{
    CodeTableEditorWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (const QScreen *s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}
