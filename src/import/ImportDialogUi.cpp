// SPDX-License-Identifier: MIT
#include "import/ImportDialogUi.h"

#include <QCloseEvent>
#include <QPushButton>

ImportDialog::ImportDialog(QWidget *parent) : QDialog(parent)
{
    m_stopButton = new QPushButton(QStringLiteral("停止"), this);
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    m_stopButton->setEnabled(false);
    // Only sets a flag. The running work reads it through stopRequested() and decides where to
    // stop.
    connect(m_stopButton, &QPushButton::clicked, this, [this] { m_stopRequested = true; });
}

void ImportDialog::setRunning(bool running)
{
    m_running = running;
    // Cleared when work starts, so a press from the previous run cannot stop the next one.
    if (running)
        m_stopRequested = false;
    m_stopButton->setEnabled(running);
    for (QPushButton *b : std::as_const(m_held)) {
        if (running) {
            // Each held button keeps its own earlier state in a dynamic property, so a button that
            // was disabled before the work comes back disabled.
            b->setProperty("enabledBefore", b->isEnabled());
            b->setEnabled(false);
        } else {
            b->setEnabled(b->property("enabledBefore").toBool());
        }
    }
}

void ImportDialog::closeEvent(QCloseEvent *event)
{
    // Closing is ignored while work runs; reject() below swallows Escape the same way.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void ImportDialog::reject()
{
    if (!m_running)
        QDialog::reject();
}
