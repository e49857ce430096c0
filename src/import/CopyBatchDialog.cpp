// SPDX-License-Identifier: MIT
#include "import/CopyBatchDialog.h"

#include "catalogue/CopyCatalogueWorker.h"
#include "catalogue/IsbnForms.h"
#include "catalogue/OnlineTargets.h"
#include "catalogue/TargetTest.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "import/ImportFileUi.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSet>
#include <QVBoxLayout>

namespace {
// Sets the object name from a Latin-1 literal and hands the same widget back, so that each widget
// is created, named and stored in one expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

CopyBatchDialog::CopyBatchDialog(SharedConnection &db, QWidget *parent)
    : QDialog(parent), m_db(db), m_worker(new CopyCatalogueWorker(this))
{
    setObjectName(QStringLiteral("CopyBatchFm"));
    setWindowTitle(QStringLiteral("联机批量检索"));
    m_isbnText = named(new QPlainTextEdit(this), "IsbnText");
    m_isbnText->setPlaceholderText(QStringLiteral("每行一个ISBN: 逐本扫描, 或打开文本文件"));
    m_openButton = named(new QPushButton(QStringLiteral("打开文本文件"), this), "OpenButton");
    m_startButton = named(new QPushButton(QStringLiteral("检索"), this), "SearchButton");
    m_stopButton = named(new QPushButton(QStringLiteral("停止"), this), "StopButton");
    m_saveButton = named(new QPushButton(QStringLiteral("保存未找到的ISBN"), this), "SaveButton");
    m_closeButton = named(new QPushButton(QStringLiteral("关闭"), this), "CloseButton");
    // With auto-default off, no button becomes the dialog's default button, so an Enter pressed in
    // the dialog is not taken as a click on one of them.
    for (QPushButton *b : {m_openButton, m_startButton, m_stopButton, m_saveButton, m_closeButton})
        b->setAutoDefault(false);
    m_progressBar = named(new QProgressBar(this), "ProgressBar1");
    m_statusLabel = named(new QLabel(this), "StatusLabel");
    m_statusLabel->setWordWrap(true);
    m_notFoundText = named(new QPlainTextEdit(this), "NotFoundText");
    m_notFoundText->setReadOnly(true);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_openButton, m_startButton, m_stopButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("要检索的ISBN:"), this));
    // Stretch factors 2 and 1: of the spare height, the ISBN list gets two thirds and the list of
    // ISBNs not found one third.
    layout->addWidget(m_isbnText, 2);
    layout->addLayout(buttons);
    layout->addWidget(m_progressBar);
    layout->addWidget(m_statusLabel);
    layout->addWidget(new QLabel(QStringLiteral("没有找到的ISBN:"), this));
    layout->addWidget(m_notFoundText, 1);
    resize(560, 520);

    connect(m_openButton, &QPushButton::clicked, this, &CopyBatchDialog::openFile);
    connect(m_startButton, &QPushButton::clicked, this, &CopyBatchDialog::start);
    connect(m_stopButton, &QPushButton::clicked, this, &CopyBatchDialog::stop);
    connect(m_saveButton, &QPushButton::clicked, this, &CopyBatchDialog::saveFile);
    // Closing goes through reject(), and updateButtons() disables this button while a search runs.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // answered() counts one answer per target for each query; finished() reports the end of the
    // run and whether it was cancelled.
    connect(m_worker, &CopyCatalogueWorker::answered, this, &CopyBatchDialog::answered);
    connect(m_worker, &CopyCatalogueWorker::finished, this, &CopyBatchDialog::finished);
    // Starts in the idle state: no search runs and nothing is unfound yet, so 停止 and 保存未找到的ISBN
    // are disabled.
    updateButtons();
}

CopyBatchDialog::~CopyBatchDialog() = default;

bool CopyBatchDialog::searching() const
{
    return m_searching;
}

QStringList CopyBatchDialog::isbnsOf(const QString &text)
{
    QStringList isbns;
    QSet<QString> seen;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString isbn = line.trimmed();
        if (!isbn.isEmpty() && !seen.contains(isbn)) {
            seen.insert(isbn);
            isbns << isbn;
        }
    }
    return isbns;
}

void CopyBatchDialog::updateButtons()
{
    // Every control follows searching(). While busy only 停止 works, and the ISBN list is read-only
    // so that it stays in step with m_isbns. Saving also needs at least one ISBN not found.
    const bool busy = searching();
    m_openButton->setEnabled(!busy);
    m_startButton->setEnabled(!busy);
    m_stopButton->setEnabled(busy);
    m_saveButton->setEnabled(!busy && !m_notFound.isEmpty());
    m_closeButton->setEnabled(!busy);
    m_isbnText->setReadOnly(busy);
}

bool CopyBatchDialog::loadFile(const QString &path)
{
    QFile file(path);
    // Text mode turns CRLF into LF. The whole file replaces the list's text, and it is split into
    // ISBNs only when 检索 is pressed.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Messages::warn(this, QStringLiteral("打开文件失败: ") + path);
        return false;
    }
    m_isbnText->setPlainText(QString::fromUtf8(file.readAll()));
    return true;
}

bool CopyBatchDialog::saveNotFound(const QString &path)
{
    // QSaveFile replaces the file only on commit(), so a failed write leaves an existing file as
    // it was. A failure to open and a failure to commit give the same warning.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        for (const QString &isbn : m_notFound)
            file.write(isbn.toUtf8() + '\n');
        if (file.commit())
            return true;
    }
    Messages::warn(this, QStringLiteral("保存文件失败: ") + path);
    return false;
}

void CopyBatchDialog::openFile()
{
    // An empty path means the operator cancelled the choice.
    const QString path = ImportFile::choose(this, QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
    if (!path.isEmpty())
        loadFile(path);
}

void CopyBatchDialog::saveFile()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存未找到的ISBN"),
                                                      QStringLiteral("未找到的ISBN.txt"),
                                                      QStringLiteral("文本文件 (*.txt)"));
    // The count is reported only after the file has been committed.
    if (!path.isEmpty() && saveNotFound(path))
        Messages::info(this, QStringLiteral("已保存%1个ISBN.").arg(m_notFound.size()));
}

void CopyBatchDialog::start()
{
    if (searching())
        return;
    // The list is read again at each start, so edits made between runs take effect.
    m_isbns = isbnsOf(m_isbnText->toPlainText());
    if (m_isbns.isEmpty()) {
        m_statusLabel->setText(QStringLiteral("请输入要检索的ISBN, 每行一个."));
        return;
    }
    QList<CopyTarget> targets;
    ZoomLookup::Options options;
    // The targets and the publisher prefixes are read inside Messages::attempt. When that returns
    // false, start() ends with nothing reset and no search begun.
    const bool read = Messages::attempt(this, [&] {
        for (const OnlineTarget &t : OnlineTargets::list(m_db, true))
            targets << copyTargetOf(t);
        options.publisherPrefixes = IsbnForms::publisherPrefixes(m_db);
    });
    if (!read)
        return;
    if (targets.isEmpty()) {
        m_statusLabel->setText(QStringLiteral("没有启用的联机目标. 请在\"系统管理 → 联机编目目标设置\"中添加."));
        return;
    }
    options.timeoutMs = m_timeoutMs;
    // At most one record is asked of each target, because only one record per ISBN is kept.
    options.maxRecords = 1;
    QList<CopyQuery> queries;
    // One query per distinct ISBN. Its index is the ISBN's position in m_isbns, which answered()
    // uses to find the matching Lookup.
    for (const QString &isbn : m_isbns)
        queries.append({isbn, {}, {}});
    m_targetCount = int(targets.size());
    // Everything is reset for this run: one empty Lookup per ISBN, and the previous run's unfound
    // ISBNs are cleared so the two lists never mix.
    m_lookups = QList<Lookup>(m_isbns.size());
    m_done = 0;
    m_notFound.clear();
    m_notFoundText->clear();
    m_progressBar->setMaximum(int(m_isbns.size()));
    m_progressBar->setValue(0);
    // When the worker does not accept the run, m_searching stays false and the buttons stay
    // enabled, although the progress and lists above have already been reset.
    if (!m_worker->run(targets, options, queries))
        return;
    m_searching = true;
    m_statusLabel->setText(QStringLiteral("正在%1个联机目标上检索%2个ISBN").arg(m_targetCount).arg(m_isbns.size()));
    updateButtons();
}

void CopyBatchDialog::stop()
{
    if (searching())
        m_worker->cancel();
}

void CopyBatchDialog::answered(int query, const TargetAnswer &answer)
{
    // An index outside the current list is ignored.
    if (query < 0 || query >= m_lookups.size())
        return;
    Lookup &l = m_lookups[query];
    bool taken = false;
    // A lower target index beats a higher one, whatever order the answers arrive in. For example,
    // if target 2 answers first with a record and target 0 then answers with one, target 0's
    // record replaces it, and target 1 answering later cannot take its place.
    if (l.bestTarget < 0 || answer.target < l.bestTarget) {
        // Only the first record that read successfully is taken. An answer whose records all
        // failed to read does not count as found.
        for (const CopyRecord &r : answer.records) {
            if (r.read.ok()) {
                l.bestTarget = answer.target;
                l.record = r.read.record;
                taken = true;
                break;
            }
        }
    }
    // Reasons are collected only while no record has been taken. finished() ignores them for ISBNs
    // that were found.
    if (!taken && l.bestTarget < 0 && !answer.message.isEmpty())
        l.reasons << answer.message;
    // An ISBN counts as done once every target has answered it. With 3 targets, the third answer
    // moves the progress bar on by one.
    if (++l.answers == m_targetCount) {
        ++m_done;
        m_progressBar->setValue(m_done);
        m_statusLabel->setText(QStringLiteral("已检索%1/%2个ISBN").arg(m_done).arg(m_isbns.size()));
    }
}

void CopyBatchDialog::finished(bool cancelled)
{
    // Cleared first, so that updateButtons() below enables the idle controls again.
    m_searching = false;
    QList<MarcRecord> found;
    QStringList lines;
    // Walking m_isbns in order keeps found in the list's order, as the signal promises.
    for (int i = 0; i < m_isbns.size(); ++i) {
        const Lookup &l = m_lookups.at(i);
        if (l.bestTarget >= 0) {
            found << l.record;
            continue;
        }
        QString reason = l.reasons.join(QStringLiteral("; "));
        // Fewer answers than targets means the stop cut this ISBN off, so the targets' reasons are
        // replaced by 检索已停止.
        if (l.answers < m_targetCount)
            reason = QStringLiteral("检索已停止");
        m_notFound << m_isbns.at(i);
        lines << m_isbns.at(i) + QStringLiteral("  ") + reason;
    }
    m_notFoundText->setPlainText(lines.join(QLatin1Char('\n')));
    // The bar is filled even after a stop, so that it shows the run has ended.
    m_progressBar->setValue(m_progressBar->maximum());
    m_statusLabel->setText(QStringLiteral("%1个ISBN: 找到%2个, 没有找到%3个%4")
                               .arg(m_isbns.size())
                               .arg(found.size())
                               .arg(m_notFound.size())
                               .arg(cancelled ? QStringLiteral(" (检索已停止)") : QString()));
    updateButtons();
    // Emitted after the window has been updated. The lines pair each unfound ISBN with its reason,
    // separated by two blanks.
    emit batchFinished(found, lines);
}
