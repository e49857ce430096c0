// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

class QLabel;

// The base of the two counter windows, lending and return, which stand side by side:
// each takes its first focus once it shows (focus set earlier does not take), and
// closing either closes the other. Each has a status line that tells what the last
// scan did, so that no message box waits in front of the next scan.
class CounterWindow : public QDialog
{
    Q_OBJECT
public:
    // The status line's text, as the operator reads it.
    QString statusText() const;
    // True while it shows a refusal (in red).
    bool statusIsRefusal() const;

protected:
    // boxes: the scan messages come as message boxes too (de.ini ScanMsgBox "1").
    CounterWindow(bool boxes, QWidget *parent);

    // Where the focus goes when the window shows the first time.
    virtual void firstFocus() = 0;
    // The other counter window while it is open, or null.
    virtual QDialog *partner() const = 0;

    enum class Tone { Done, Refusal };
    // Puts text and after it detail on the status line; a refusal in red, with the
    // desktop's beep. With boxes on, text (never the detail) comes as a box as well.
    void say(Tone tone, const QString &text, const QString &detail = QString());
    // Adds detail after what the status line shows (never as a box); a refusal turns
    // the line red, with the beep.
    void addToStatus(Tone tone, const QString &detail);
    QLabel *statusLine() const { return m_statusLine; }

    void done(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    void showStatus(const QString &text, bool refusal);

    bool m_boxes;
    bool m_refusal = false;
    bool m_shown = false;
    QLabel *m_statusLine;
};
