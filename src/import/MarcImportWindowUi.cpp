// SPDX-License-Identifier: MIT
#include "import/MarcImportWindowUi.h"

#include "foundation/DayClock.h"
#include "foundation/ExcelExportUi.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "import/CopyBatchDialog.h"
#include "import/ImportFileUi.h"
#include "import/MarcFile.h"
#include "import/MarcImport.h"
#include "import/MarcRecord.h"
#include "import/SheetImport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>

namespace {
// Sets the object name and returns the widget, so a widget is made and named in one expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString elapsedText(qint64 ms)
{
    // Milliseconds as a clock time: 3723000 gives "01:02:03".
    return QTime(0, 0).addMSecs(int(ms)).toString(QStringLiteral("hh:mm:ss"));
}
} // namespace

MarcImportWindow::MarcImportWindow(SharedConnection &db, const LoginSession &session, QWidget *parent)
    : ImportDialog(parent), m_db(db), m_session(session)
{
    setObjectName(QStringLiteral("InMarcFm"));
    setWindowTitle(QStringLiteral("马克marc数据导入"));
    m_openButton = named(new QPushButton(QStringLiteral("打开marc文件"), this), "Button1");
    m_readButton = named(new QPushButton(QStringLiteral("读取marc数据"), this), "Button2");
    m_importButton = named(new QPushButton(QStringLiteral("导入本系统"), this), "Button3");
    m_makeExcelButton = named(new QPushButton(QStringLiteral("生成Excel"), this), "Button5");
    m_listToExcelButton = named(new QPushButton(QStringLiteral("LvToExcel"), this), "Button6");
    m_exitButton = named(new QPushButton(QStringLiteral("exit"), this), "Button4");
    holdWhileRunning({m_openButton, m_readButton, m_importButton, m_makeExcelButton, m_listToExcelButton, m_exitButton});
    m_startNumberEdit = named(new QLineEdit(this), "Edit1");
    m_failedStatementEdit = named(new QLineEdit(this), "Edit2");
    m_failedStatementEdit->setReadOnly(true);
    m_reportText = named(new QPlainTextEdit(this), "Memo1");
    m_reportText->setReadOnly(true);
    m_readCountLabel = named(new QLabel(this), "Label1");
    m_readTimeLabel = named(new QLabel(this), "Label2");
    m_importTimeLabel = named(new QLabel(this), "Label12");
    m_progressBar = named(new QProgressBar(this), "ProgressBar1");
    m_recordsList = named(new QTreeWidget(this), "ListView1");
    m_recordsList->setHeaderLabels(MarcRecord::valueNames());
    m_recordsList->setRootIsDecorated(false);
    // Editing starts only through the double-click handler below, which limits it to the first
    // column.
    m_recordsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only the first column (名称) is edited in place.
    connect(m_recordsList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int column) {
        // While a reading or an import runs, the list is not edited.
        if (column == 0 && !isRunning())
            m_recordsList->editItem(item, 0);
    });

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_openButton, m_readButton, m_importButton, stopButton(), m_makeExcelButton,
                           m_listToExcelButton, m_exitButton})
        buttons->addWidget(b);
    // The stop button sits between import and the Excel buttons in the layout, and the tab order
    // follows it.
    setTabOrder(m_importButton, stopButton());
    auto *start = new QHBoxLayout;
    start->addWidget(new QLabel(QStringLiteral("自动编号起始值(每条自动加一)"), this));
    start->addWidget(m_startNumberEdit);
    start->addWidget(m_readCountLabel);
    start->addWidget(m_readTimeLabel);
    start->addWidget(m_importTimeLabel);
    start->addStretch();
    auto *all = new QVBoxLayout(this);
    all->addLayout(buttons);
    all->addLayout(start);
    all->addWidget(m_progressBar);
    all->addWidget(m_reportText, 1);
    all->addWidget(m_recordsList, 4);
    all->addWidget(m_failedStatementEdit);
    resize(960, 640);

    // Reading needs a chosen file; chooseFile() turns the button on.
    m_readButton->setEnabled(false);
    connect(m_openButton, &QPushButton::clicked, this, &MarcImportWindow::chooseFile);
    connect(m_readButton, &QPushButton::clicked, this, &MarcImportWindow::readRecords);
    connect(m_importButton, &QPushButton::clicked, this, &MarcImportWindow::importRecords);
    connect(m_makeExcelButton, &QPushButton::clicked, this, &MarcImportWindow::makeExcel);
    connect(m_listToExcelButton, &QPushButton::clicked, this, &MarcImportWindow::listToExcel);
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::close);

    // Records from the copy-cataloguing targets, by a list of ISBNs; made last so that it
    // ends the tab order.
    m_batchButton = named(new QPushButton(QStringLiteral("联机批量检索"), this), "Button7");
    // Placed before the exit button in the button row.
    buttons->insertWidget(buttons->indexOf(m_exitButton), m_batchButton);
    connect(m_batchButton, &QPushButton::clicked, this, &MarcImportWindow::openBatch);
}

CopyBatchDialog *MarcImportWindow::openBatch()
{
    // At most one batch dialog is alive: an open one is reused. With WA_DeleteOnClose, closing
    // deletes it, so the next click makes a new one and connects it again.
    auto *batch = findChild<CopyBatchDialog *>();
    if (!batch) {
        batch = new CopyBatchDialog(m_db, this);
        batch->setAttribute(Qt::WA_DeleteOnClose);
        connect(batch, &CopyBatchDialog::batchFinished, this, &MarcImportWindow::addRecords);
    }
    batch->open();
    return batch;
}

void MarcImportWindow::addRecords(const QList<MarcRecord> &records, const QStringList &notFoundLines)
{
    // An empty start number gets the default of chooseFile(): seconds, then month and day, so 07
    // seconds on 5 March gives "0735".
    if (m_startNumberEdit->text().trimmed().isEmpty())
        m_startNumberEdit->setText(DayClock::now().toString(QStringLiteral("ssMd")));
    // Found records are appended to the list, after any read from a file.
    for (const MarcRecord &r : records)
        new QTreeWidgetItem(m_recordsList, r.values());
    m_reportText->appendPlainText(QStringLiteral("联机检索: 找到%1条记录, 没有找到%2个ISBN")
                                      .arg(records.size())
                                      .arg(notFoundLines.size()));
    for (const QString &line : notFoundLines)
        m_reportText->appendPlainText(QStringLiteral("没有找到: ") + line);
    // The count covers the whole list, file rows and retrieved rows alike.
    m_readCountLabel->setText(QStringLiteral("已导入:") + QString::number(m_recordsList->topLevelItemCount()));
    if (m_recordsList->topLevelItemCount() > 0)
        m_importButton->setEnabled(true);
}

void MarcImportWindow::chooseFile()
{
    // The list and the unreadable records are cleared even when the dialog is then cancelled.
    m_recordsList->clear();
    m_unreadable.clear();
    // The default start number: seconds, then month and day without leading zeros.
    m_startNumberEdit->setText(DayClock::now().toString(QStringLiteral("ssMd")));
    const QString path = ImportFile::choose(this, QString());
    if (path.isEmpty())
        return;
    m_path = path;
    m_readButton->setEnabled(true);
}

void MarcImportWindow::readRecords()
{
    // Nothing is chosen yet, or the file is gone: nothing is done and no message is shown.
    if (!QFile::exists(m_path))
        return;
    QElapsedTimer timer;
    timer.start();
    // The file is read record by record; only the list keeps what it holds.
    MarcFile::Reader file;
    if (!file.open(m_path)) {
        Messages::warn(this, file.error());
        return;
    }
    setRunning(true);
    // The bar counts kilobytes so that large files fit an int; at least 1, so the maximum is never
    // zero. A 5 MB file gives 5120.
    const qint64 kilobytes = qMax<qint64>(1, file.size() / 1024);
    m_progressBar->setMaximum(int(qMin<qint64>(kilobytes, std::numeric_limits<int>::max())));
    QElapsedTimer sincePaint;
    sincePaint.start();
    MarcFileRecord r;
    // The stop is checked before each record, so a stop ends the reading after the record in hand.
    while (!*stopRequested() && file.next(&r)) {
        // Readable records fill the list; unreadable ones are kept so that importRecords() can
        // count them as failed.
        if (r.result.ok())
            new QTreeWidgetItem(m_recordsList, r.result.record.values());
        else
            m_unreadable << r;
        if (!r.result.ok())
            m_reportText->appendPlainText(QStringLiteral("第%1条记录无法读取: %2").arg(r.number).arg(r.result.reason));
        // The label and bar are repainted every 100 ms or 200 records; processEvents() keeps the
        // window responsive and lets the stop button be pressed.
        if (sincePaint.elapsed() > 100 || r.number % 200 == 0) {
            m_readCountLabel->setText(QStringLiteral("已导入:") + QString::number(m_recordsList->topLevelItemCount()));
            m_progressBar->setValue(int(qMin<qint64>(file.position() / 1024, m_progressBar->maximum())));
            QApplication::processEvents();
            sincePaint.restart();
        }
    }
    // The stop state is taken here, before setRunning(false).
    const bool stopped = *stopRequested();
    setRunning(false);
    m_progressBar->setValue(m_progressBar->maximum());
    m_readCountLabel->setText(QStringLiteral("已导入:") + QString::number(m_recordsList->topLevelItemCount()));
    m_readTimeLabel->setText(elapsedText(timer.elapsed()));
    if (!file.error().isEmpty())
        Messages::warn(this, file.error());
    else if (stopped)
        m_reportText->appendPlainText(QStringLiteral("已停止, 读到第%1条记录").arg(r.number));
    // Reading again needs a new file choice; import is enabled even for an empty list, which
    // importRecords() then ignores.
    m_readButton->setEnabled(false);
    m_importButton->setEnabled(true);
}

void MarcImportWindow::importRecords()
{
    const int count = m_recordsList->topLevelItemCount();
    if (count == 0)
        return;
    qint64 start = 0;
    // The start number is checked before the password is asked, so a bad number costs no password
    // prompt.
    if (!MarcImport::parseStart(m_startNumberEdit->text(), &start)) {
        Messages::warn(this, MarcImport::invalidStartMessage());
        m_startNumberEdit->selectAll();
        m_startNumberEdit->setFocus();
        return;
    }
    QString typed;
    if (!Messages::askPassword(this, &typed) || !SheetImport::passwordMatches(typed)) {
        Messages::warn(this, SheetImport::wrongPasswordMessage());
        return;
    }
    QList<MarcImportRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        QStringList values;
        for (int c = 0; c < m_recordsList->columnCount(); ++c)
            values << m_recordsList->topLevelItem(i)->text(c);
        // Each row carries its list index, from 0, and the values of every column, including an
        // edited 名称.
        rows.append({i, values});
    }
    setRunning(true);
    m_progressBar->setMaximum(count);
    QElapsedTimer sincePaint;
    sincePaint.start();
    QElapsedTimer started;
    started.start();
    ImportResult result =
        MarcImport::run(rows, start, m_session.OperatorName, m_db, [&](int row, int) {
            if (row % 50 == 0 || sincePaint.elapsed() > 100) {
                m_progressBar->setValue(row);
                m_importTimeLabel->setText(QStringLiteral("时间:") + elapsedText(started.elapsed()));
                QApplication::processEvents();
                sincePaint.restart();
            }
        }, BatchWriter::kDefaultBatchSize, stopRequested());
    // After a stop the bar shows the last row handled rather than the full count.
    m_progressBar->setValue(result.stopped ? result.lastRow : count);
    setRunning(false);
    // Unreadable records from the reading are added as failed rows by their record number in the
    // file, sorted in among the rest.
    MarcImport::addUnreadable(result, m_unreadable);
    if (!result.lastFailedStatement().isEmpty())
        m_failedStatementEdit->setText(result.lastFailedStatement());
    for (const QString &line : result.memoLines())
        m_reportText->appendPlainText(line);
    m_importTimeLabel->setText(QStringLiteral("时间:") + elapsedText(result.elapsedMs));
    Messages::info(this, result.stopped ? result.stoppedLine() : QStringLiteral("完成!"));
    // The list cannot be inserted twice; adding retrieved records with addRecords() enables the
    // button again.
    m_importButton->setEnabled(false);
}

void MarcImportWindow::exportList()
{
    ExcelExportUi::exportTree(this, *m_recordsList, windowTitle());
}

void MarcImportWindow::makeExcel()
{
    if (m_recordsList->topLevelItemCount() == 0)
        return;
    // Unlike listToExcel(), this does nothing on an empty list and confirms the end with a
    // message.
    exportList();
    Messages::info(this, QStringLiteral("结束"));
}

void MarcImportWindow::listToExcel()
{
    exportList();
}
