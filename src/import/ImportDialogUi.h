// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>
#include <QList>

class QPushButton;

// An import window whose long work (reading a file, inserting rows) holds the window
// while it runs: its buttons are held and closing or Escape is ignored. Its one button
// that works then is 停止, which asks the work to end after the batch being written.
class ImportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImportDialog(QWidget *parent = nullptr);

protected:
    // The buttons held while the work runs.
    void holdWhileRunning(const QList<QPushButton *> &buttons) { m_held = buttons; }
    // Holds the buttons, or gives each back the state it had before.
    void setRunning(bool running);
    bool isRunning() const { return m_running; }
    // 停止 (objectName "stopButton"), enabled while the work runs; the window lays it out.
    QPushButton *stopButton() const { return m_stopButton; }
    // Becomes true when 停止 is pressed; false again when the next work starts.
    const bool *stopRequested() const { return &m_stopRequested; }

    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QList<QPushButton *> m_held;
    QPushButton *m_stopButton;
    bool m_running = false;
    bool m_stopRequested = false;
};
