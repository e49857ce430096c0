// SPDX-License-Identifier: MIT
#include "reftables/ListA2WindowUi.h"
#include "foundation/LoginSession.h"

// Keeps a reference to session, which must outlive the window, to read a2Caption again later.
ListA2Window::ListA2Window(const SharedConnection &db, const LoginSession &session, QWidget *parent)
    : CodeTableEditorWidget(db, CodeTables::a2(), session.switches.a2Caption, parent), m_session(session)
{
    setObjectName(QStringLiteral("a2Fm"));
}

void ListA2Window::showEvent(QShowEvent *event)
{
    // Read on every show, so a list renamed meanwhile shows its new caption.
    setWindowTitle(m_session.switches.a2Caption);
    CodeTableEditorWidget::showEvent(event);
}
