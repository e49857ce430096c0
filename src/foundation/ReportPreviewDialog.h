// SPDX-License-Identifier: MIT
#pragma once
#include <QPrintPreviewDialog>

class PagedReport;
class QAction;
class QScreen;

// The print preview of a report, from which the operator prints; its tool bar also
// has "保存为PDF". It opens with the page fitted to its width, in a window of most of
// the screen. The report must outlive the dialog.
class ReportPreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    explicit ReportPreviewDialog(const PagedReport &report, const QString &title = QString(),
                                 QWidget *parent = nullptr);

    // Opens the preview modally and deletes it when closed.
    static void preview(const PagedReport &report, const QString &title, QWidget *parent = nullptr);

    // Writes the report into file; a failure is told to the operator. ".pdf" is added
    // when the name lacks it.
    bool saveAsPdf(const QString &file);
    QAction *saveAsPdfAction() const { return m_savePdf; }

    // The size the preview opens at on a screen: nine tenths of its height, and nine
    // tenths of its width but at most 1000 pixels.
    static QSize usefulSize(const QScreen *screen);

private:
    void paintReport(QPrinter *printer);
    void askAndSave();

    const PagedReport &m_report;
    QAction *m_savePdf = nullptr;
};
