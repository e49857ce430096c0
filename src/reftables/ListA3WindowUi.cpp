// SPDX-License-Identifier: MIT
#include "reftables/ListA3WindowUi.h"
#include "foundation/LoginSession.h"

// Keeps a reference to session, which must outlive the window, to read a3Caption again later.
ListA3Window::ListA3Window(const SharedConnection &db, const LoginSession &session, QWidget *parent)
    : CodeTableEditorWidget(db, CodeTables::a3(), session.switches.a3Caption, parent), m_session(session)
{
    setObjectName(QStringLiteral("a3Fm"));
}

void ListA3Window::showEvent(QShowEvent *event)
{
    // Read on every show, so a list renamed meanwhile shows its new caption.
    setWindowTitle(m_session.switches.a3Caption);
    CodeTableEditorWidget::showEvent(event);
}
