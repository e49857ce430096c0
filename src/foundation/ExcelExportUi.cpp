// SPDX-License-Identifier: MIT
#include "foundation/ExcelExportUi.h"
#include "foundation/GridWidget.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"

#include <QApplication>
#include <QDesktopServices>
#include <QProgressDialog>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QUrl>

namespace {

QString &folder()
{
    // This folder is shared by every later export. It stays empty until setFolder, and an empty
    // folder makes the export use its default.
    static QString f;
    return f;
}

std::function<bool(const QString &)> &opener()
{
    // This replaces the desktop's file opener; while it is unset, the system's handler for the
    // file URL is used.
    static std::function<bool(const QString &)> o;
    return o;
}

// A progress dialog that appears only when the export takes a while.
ExportProgress progressFor(QProgressDialog &dialog)
{
    dialog.setWindowTitle(QStringLiteral("导出Excel"));
    dialog.setLabelText(QStringLiteral("正在导出..."));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    // The dialog stays hidden for exports shorter than 500 ms. With auto-close off it stays until
    // reset() after the export, and window modality blocks only its parent window.
    dialog.setMinimumDuration(500);
    dialog.setAutoClose(false);
    dialog.setWindowModality(Qt::WindowModal);
    return [&dialog](int done, int total) {
        // A maximum of 0 puts the dialog in busy mode when the total is unknown. done is capped at
        // total so the bar never runs past its end.
        dialog.setMaximum(total > 0 ? total : 0);
        dialog.setValue(total > 0 ? std::min(done, total) : 0);
        // Processing events here is what repaints the dialog and lets its cancel button be pressed
        // during the synchronous export.
        QApplication::processEvents();
        return !dialog.wasCanceled();
    };
}

void finish(QWidget *parent, const ExcelExportResult &result, bool listExport)
{
    // Nothing is shown for a cancel, or for an empty list that returned ok without a file.
    if (result.cancelled || (result.ok && result.filePath.isEmpty()))
        return;
    // A read error that still left a written file arrives as not ok, so it only warns and the file
    // is not opened.
    if (!result.ok) {
        Messages::warn(parent, result.errorMessage, ExcelExport::errorTitle());
        return;
    }
    const bool opened = opener() ? opener()(result.filePath)
                                 : QDesktopServices::openUrl(QUrl::fromLocalFile(result.filePath));
    // The file is written all the same: that is news, not an error.
    if (!opened)
        Messages::info(parent, listExport ? ExcelExport::noProgramForListMessage(result.filePath)
                                          : ExcelExport::noProgramForQueryMessage(result.filePath));
}

} // namespace

namespace ExcelExportUi {

ExcelExportResult exportQuery(QWidget *parent, QSqlQuery &query, const QString &title,
                              const QStringList &captions)
{
    // The callback captures this dialog by reference, so it must not be kept after this call
    // returns.
    QProgressDialog dialog(parent);
    ExcelExportOptions options;
    options.folder = folder();
    options.title = title;
    options.captions = captions;
    options.progress = progressFor(dialog);
    const ExcelExportResult result = ExportQueryToExcel(query, options);
    // reset() hides the dialog before any message box appears.
    dialog.reset();
    finish(parent, result, false);
    return result;
}

void exportGrid(QWidget *parent, const GridWidget &grid, const QString &title)
{
    if (!grid.isOpen())
        return;
    Messages::attempt(parent, [&] {
        QSqlQuery query = grid.exportQuery();
        exportQuery(parent, query, title, grid.exportCaptions());
    });
}

void exportList(QWidget *parent, const QStringList &captions, const QList<QStringList> &items,
                const QString &title)
{
    // An empty list returns before a dialog is even made.
    if (items.isEmpty())
        return;
    QProgressDialog dialog(parent);
    ExcelExportOptions options;
    options.folder = folder();
    options.title = title;
    options.progress = progressFor(dialog);
    const ExcelExportResult result = ExportListToExcel(captions, items, options);
    dialog.reset();
    finish(parent, result, true);
}

void exportTree(QWidget *parent, const QTreeWidget &tree, const QString &title)
{
    QStringList captions;
    for (int c = 0; c < tree.columnCount(); ++c)
        captions << tree.headerItem()->text(c);
    QList<QStringList> items;
    // Only top-level items are exported; their children are never visited.
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QStringList texts;
        for (int c = 0; c < tree.columnCount(); ++c)
            texts << tree.topLevelItem(i)->text(c);
        items << texts;
    }
    exportList(parent, captions, items, title);
}

void setFolder(const QString &f)
{
    folder() = f;
}

void setOpener(std::function<bool(const QString &)> o)
{
    opener() = std::move(o);
}

} // namespace ExcelExportUi
