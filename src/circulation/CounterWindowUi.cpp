// SPDX-License-Identifier: MIT
#include "circulation/CounterWindowUi.h"
#include "foundation/Messages.h"

#include <QApplication>
#include <QLabel>

// The label is a child of the dialog; subclasses place it in their layout through statusLine().
// boxes decides whether say() also raises message boxes.
CounterWindow::CounterWindow(bool boxes, QWidget *parent)
    : QDialog(parent), m_boxes(boxes), m_statusLine(new QLabel(this))
{
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    // Plain text, so titles or names holding angle brackets show as typed rather than as markup.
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

namespace {
QString joined(const QString &first, const QString &second)
{
    // With one side empty no separator is added, so ("", "读者: 1 张") gives "读者: 1 张"; with both
    // present, two spaces join them.
    if (first.isEmpty() || second.isEmpty())
        return first + second;
    return first + QStringLiteral("  ") + second;
}
} // namespace

void CounterWindow::showStatus(const QString &text, bool refusal)
{
    m_refusal = refusal;
    m_statusLine->setText(text);
    QPalette palette = m_statusLine->palette();
    // A refusal paints the text red; anything else restores the application's text colour, undoing
    // an earlier red.
    palette.setColor(QPalette::WindowText, refusal ? QColor(Qt::red) : QApplication::palette().color(QPalette::WindowText));
    m_statusLine->setPalette(palette);
}

void CounterWindow::say(Tone tone, const QString &text, const QString &detail)
{
    const bool refusal = tone == Tone::Refusal;
    showStatus(joined(text, detail), refusal);
    // A box stands in for the beep, and only non-empty text raises one; detail alone stays on the
    // status line.
    if (m_boxes && !text.isEmpty()) {
        refusal ? Messages::warn(this, text) : Messages::info(this, text);
        return;
    }
    if (refusal)
        QApplication::beep();
}

void CounterWindow::addToStatus(Tone tone, const QString &detail)
{
    const bool refusal = tone == Tone::Refusal;
    // Once red, the line stays red through later additions; only say() can reset the tone.
    showStatus(joined(m_statusLine->text(), detail), m_refusal || refusal);
    if (refusal)
        QApplication::beep();
}

void CounterWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show moves the focus; a window raised again later keeps the focus where the
    // operator left it.
    if (!m_shown) {
        m_shown = true;
        firstFocus();
    }
}

void CounterWindow::done(int result)
{
    // The base call hides this window first, so when the partner's own done() runs, this window is
    // no longer visible and is not closed back.
    QDialog::done(result);
    if (QDialog *other = partner(); other && other->isVisible())
        other->close();
}
