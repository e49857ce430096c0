// SPDX-License-Identifier: MIT
#include "reftables/ListA1WindowUi.h"
#include "foundation/LoginSession.h"

// Keeps a reference to session, which must outlive the window, to read a1Caption again later.
ListA1Window::ListA1Window(const SharedConnection &db, const LoginSession &session, QWidget *parent)
    : CodeTableEditorWidget(db, CodeTables::a1(), session.switches.a1Caption, parent), m_session(session)
{
    setObjectName(QStringLiteral("a1Fm"));
}

void ListA1Window::showEvent(QShowEvent *event)
{
    // Read on every show, so a list renamed meanwhile shows its new caption.
    setWindowTitle(m_session.switches.a1Caption);
    CodeTableEditorWidget::showEvent(event);
}
