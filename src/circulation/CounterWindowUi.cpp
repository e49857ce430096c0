// SPDX-License-Identifier: MIT
#include "circulation/CounterWindowUi.h"
#include "foundation/Messages.h"

#include <QApplication>
#include <QLabel>

CounterWindow::CounterWindow(bool boxes, QWidget *parent)
    : QDialog(parent), m_boxes(boxes), m_statusLine(new QLabel(this))
{
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    m_statusLine->setTextFormat(Qt::PlainText);
    m_statusLine->setFrameShape(QFrame::StyledPanel);
    m_statusLine->setMinimumHeight(m_statusLine->fontMetrics().height() + 8);
    QFont font = m_statusLine->font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    m_statusLine->setFont(font);
}

QString CounterWindow::statusText() const
{
    return m_statusLine->text();
}

bool CounterWindow::statusIsRefusal() const
{
    return m_refusal;
}

void CounterWindow::say(Tone tone, const QString &text, const QString &detail)
{
    m_refusal = tone == Tone::Refusal;
    QStringList parts;
    for (const QString &p : {text, detail})
        if (!p.isEmpty())
            parts << p;
    m_statusLine->setText(parts.join(QStringLiteral("  ")));
    QPalette palette = m_statusLine->palette();
    palette.setColor(QPalette::WindowText, m_refusal ? QColor(Qt::red) : QApplication::palette().color(QPalette::WindowText));
    m_statusLine->setPalette(palette);
    if (m_boxes && !text.isEmpty()) {
        m_refusal ? Messages::warn(this, text) : Messages::info(this, text);
        return;
    }
    if (m_refusal)
        QApplication::beep();
}

void CounterWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        firstFocus();
    }
}

void CounterWindow::done(int result)
{
    QDialog::done(result);
    if (QDialog *other = partner(); other && other->isVisible())
        other->close();
}
