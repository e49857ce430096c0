// SPDX-License-Identifier: MIT
#pragma once
#include "catalogue/CopyCatalogue.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class CopyCatalogueWorker;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class SharedConnection;

// "联机批量检索": a list of ISBNs (scanned one per line, or read from a text file) looked
// up on the enabled targets of 联机目标 as one lookup on the worker's thread. Each ISBN
// takes the first readable record of the first target (in the targets' order) that has
// it; batchFinished() hands those records, in the list's order, to the MARC import
// window. The ISBNs not found stay listed with the targets' reasons and can be saved to
// a file, one per line, to be tried again later.
class CopyBatchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CopyBatchDialog(SharedConnection &db, QWidget *parent = nullptr);
    ~CopyBatchDialog() override;

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    bool searching() const;

    // The ISBNs of a text: one a line, blanks around them and empty lines left out, each
    // once (a book scanned twice is asked once).
    static QStringList isbnsOf(const QString &text);

    // Puts the lines of a text file into the list; false (with a message) when it cannot be read.
    bool loadFile(const QString &path);
    // Writes the ISBNs not found, one a line; false (with a message) when it cannot be written.
    bool saveNotFound(const QString &path);
    QStringList notFound() const { return m_notFound; }

signals:
    // found: one record per ISBN found, in the list's order; notFound: "ISBN  reason" lines.
    void batchFinished(const QList<MarcRecord> &found, const QStringList &notFoundLines);

private:
    struct Lookup {
        int bestTarget = -1; // the target whose record is taken
        MarcRecord record;
        int answers = 0;
        QStringList reasons;
    };

    void openFile();  // 打开文本文件
    void start();     // 检索
    void stop();      // 停止
    void saveFile();  // 保存未找到的ISBN
    void answered(int query, const TargetAnswer &answer);
    void finished(bool cancelled);
    void updateButtons();

    SharedConnection &m_db;
    CopyCatalogueWorker *m_worker;
    int m_timeoutMs = 10000;
    bool m_searching = false; // from run() until finished() has been handled here
    QStringList m_isbns;
    QList<Lookup> m_lookups;
    int m_targetCount = 0;
    int m_done = 0;
    QStringList m_notFound;

    QPlainTextEdit *m_isbnText, *m_notFoundText;
    QPushButton *m_openButton, *m_startButton, *m_stopButton, *m_saveButton, *m_closeButton;
    QProgressBar *m_progressBar;
    QLabel *m_statusLabel;
};
