// SPDX-License-Identifier: MIT
#include "import/SheetImportDialog.h"

#include "foundation/ExcelExportUi.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/SheetReader.h"
#include "import/ImportFileUi.h"
#include "import/SheetImport.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Sheet columns listed beside a failed row.
constexpr int kListedCells = 20;

template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QString elapsedText(qint64 ms)
{
    return QTime(0, 0).addMSecs(int(ms)).toString(QStringLiteral("hh:mm:ss"));
}
} // namespace

QStringList SheetImportDialog::standardHelp()
{
    return {QStringLiteral("A表显示的是要导入的Excel表的第一行标题,B表是系统内数据项目名称."),
            QStringLiteral("首先要把Excel的每列的数据按照B表的前后顺序调整好."),
            QStringLiteral("请仔细检查确保A表内的项目与B表内的项目对应一致.否则导入的数据可能不正确.没有的项目可以在Excel中"
                           "加入空白列,有数据的项目一定要保证和要导入的项目名称是同一行.编号和名称是必有项目,编号必须唯一"
                           "不能重复,如果你的Excel数据中没有编号,可以选择系统自动增加编号."),
            QStringLiteral("导入失败的原因有很多,比如Excel中的编号和系统内已存在的编号重复,或者该是数字的项目确出现了字符/"
                           "文字等原因,还有就是日期的格式(2008-8-8)."),
            QStringLiteral("如果您的Excel数据中没有编号,那么请选择自动增加编号.")};
}

SheetImportDialog::SheetImportDialog(SharedConnection &db, const LoginSession &session,
                                     const SheetImportWindow &window, QWidget *parent)
    : ImportDialog(parent), m_db(db), m_session(session), m_window(window)
{
    setWindowTitle(window.title);
    m_chooseButton = named(new QPushButton(QStringLiteral("选择Excel"), this), "Button3");
    m_importButton = named(new QPushButton(QStringLiteral("开始导入"), this), "Button6");
    m_clearButton = named(new QPushButton(QStringLiteral("清空list"), this), "Button5");
    m_exitButton = named(new QPushButton(QStringLiteral("退出"), this), "Button4");
    m_exportButton = named(new QPushButton(QStringLiteral(" 生成Excel"), this), "Button7");
    m_setStartButton = named(new QPushButton(QStringLiteral("确定"), this), "Button8");
    holdWhileRunning({m_chooseButton, m_importButton, m_clearButton, m_exitButton, m_exportButton, m_setStartButton});
    m_sheetHeadersList = named(new QListWidget(this), "ListBox1");
    // Column headings are read from the layout once, in layout order, so list row n names the
    // field that sheet column n feeds.
    m_fieldsList = named(new QListWidget(this), "ListBox2");
    m_reportText = named(new QPlainTextEdit(this), "Memo1");
    m_reportText->setReadOnly(true);
    m_failedRowsList = named(new QTreeWidget(this), "ListView1");
    m_failedStatementEdit = named(new QLineEdit(this), "Edit1");
    m_failedStatementEdit->setReadOnly(true);
    m_startNumberEdit = named(new QLineEdit(this), "Edit2");
    m_clockNumberingCheck = named(new QCheckBox(window.clockCaption, this), "CheckBox1");
    m_customStartCheck = named(new QCheckBox(QStringLiteral("自定义起始编号"), this), "CheckBox2");
    m_startNumberLabel = named(new QLabel(this), "Label14");
    m_rowCountLabel = named(new QLabel(this), "Label1");
    m_columnCountLabel = named(new QLabel(this), "Label2");
    m_elapsedLabel = named(new QLabel(this), "Label12");
    m_progressBar = named(new QProgressBar(this), "ProgressBar1");

    // m_startNumberEdit takes digits only, few enough that numbering cannot overflow.
    m_startNumberEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_startNumberEdit));
    // Eighteen digits keep the start number below 10^18, under the signed 64-bit limit of about
    // 9.22e18.
    m_startNumberEdit->setMaxLength(18);
    // The edit stays disabled until the custom start box is ticked. The connection to the box's
    // toggled signal is made further down.
    m_startNumberEdit->setEnabled(false);
    QStringList captions;
    // The captions are "0" to "19" plus one blank caption, 21 columns in all. showResult puts the
    // row number in column 0 and sheet cell c in column c + 1, so each heading n from 1 up sits
    // over cell n - 1, and the blank one sits over cell 19.
    for (int c = 0; c < kListedCells; ++c)
        captions << QString::number(c);
    m_failedRowsList->setHeaderLabels(captions << QString());
    m_failedRowsList->setRootIsDecorated(false);

    // Layout: the two lists side by side, the controls beside them, the reports below.
    auto *lists = new QGridLayout;
    lists->addWidget(heading(QStringLiteral("Excel第一行"), this), 0, 0);
    lists->addWidget(heading(QStringLiteral("A  导入  B"), this), 0, 1, Qt::AlignCenter);
    lists->addWidget(heading(QStringLiteral("数据库字段名"), this), 0, 2);
    lists->addWidget(m_sheetHeadersList, 1, 0);
    lists->addWidget(m_fieldsList, 1, 2);
    auto *controls = new QVBoxLayout;
    for (const QString &help : window.helpTexts) {
        auto *label = new QLabel(help, this);
        label->setWordWrap(true);
        controls->addWidget(label);
    }
    controls->addWidget(m_chooseButton);
    controls->addWidget(m_rowCountLabel);
    controls->addWidget(m_columnCountLabel);
    controls->addWidget(m_clockNumberingCheck);
    controls->addWidget(m_customStartCheck);
    auto *start = new QHBoxLayout;
    start->addWidget(m_startNumberEdit);
    start->addWidget(m_setStartButton);
    start->addWidget(m_startNumberLabel);
    controls->addLayout(start);
    auto *run = new QHBoxLayout;
    run->addWidget(m_importButton);
    run->addWidget(stopButton());
    controls->addLayout(run);
    controls->addWidget(m_progressBar);
    controls->addWidget(m_elapsedLabel);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_clearButton);
    buttons->addWidget(m_exitButton);
    controls->addLayout(buttons);
    controls->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(lists, 3);
    top->addLayout(controls, 2);
    auto *reports = new QGridLayout;
    reports->addWidget(heading(QStringLiteral("导入失败的行号"), this), 0, 0);
    reports->addWidget(heading(QStringLiteral("失败的记录"), this), 0, 1);
    reports->addWidget(m_exportButton, 0, 2, Qt::AlignRight);
    reports->addWidget(m_reportText, 1, 0);
    reports->addWidget(m_failedRowsList, 1, 1, 1, 2);
    reports->setColumnStretch(1, 3);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top, 3);
    all->addLayout(reports, 2);
    all->addWidget(m_failedStatementEdit);
    resize(900, 680);

    // A window with no clock caption has no numbering. Its five numbering widgets are hidden, and
    // importSheet then leaves the numbering options at their defaults.
    const bool numbered = !window.clockCaption.isEmpty();
    for (QWidget *w : {static_cast<QWidget *>(m_clockNumberingCheck), static_cast<QWidget *>(m_customStartCheck),
                       static_cast<QWidget *>(m_startNumberEdit), static_cast<QWidget *>(m_setStartButton), static_cast<QWidget *>(m_startNumberLabel)})
        w->setVisible(numbered);
    m_failedStatementEdit->setVisible(window.showsStatement);
    m_failedRowsList->setVisible(window.listsFailedRows);
    m_exportButton->setVisible(window.listsFailedRows);
    m_elapsedLabel->setVisible(window.showsElapsed);

    // As the window opens: the start number from the clock, the field list, nothing read.
    m_startNumberLabel->setText(RowNumbering::stamp());
    // Import stays disabled until chooseSheet has outlined a sheet. It is disabled again after
    // every run.
    m_importButton->setEnabled(false);
    m_fieldsList->addItems(window.layout->captions());

    // The stop button comes from the base dialog, so it is placed right after the import button in
    // tab order.
    setTabOrder(m_importButton, stopButton());

    connect(m_customStartCheck, &QCheckBox::toggled, m_startNumberEdit, &QWidget::setEnabled);
    connect(m_setStartButton, &QPushButton::clicked, this, &SheetImportDialog::setStartNumber);
    connect(m_chooseButton, &QPushButton::clicked, this, &SheetImportDialog::chooseSheet);
    connect(m_importButton, &QPushButton::clicked, this, &SheetImportDialog::importSheet);
    connect(m_clearButton, &QPushButton::clicked, this, &SheetImportDialog::clearLists);
    connect(m_exportButton, &QPushButton::clicked, this, &SheetImportDialog::exportFailedRows);
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::close);
}

// importSheet parses the label, not the edit, so a typed number only counts once it has been
// confirmed here. Blank input keeps the previous label, which at first is the clock stamp. For
// example, typing " 1200 " and confirming sets the label to "1200".
void SheetImportDialog::setStartNumber()
{
    const QString text = m_startNumberEdit->text().trimmed();
    if (!text.isEmpty())
        m_startNumberLabel->setText(text);
}

void SheetImportDialog::chooseSheet()
{
    // The old headers and report are cleared before the file dialog opens. If the dialog is
    // cancelled, they stay empty, while m_path, the cached count and the import button keep their
    // earlier state.
    m_progressBar->setValue(0);
    m_sheetHeadersList->clear();
    m_reportText->clear();
    const QString path = ImportFile::choose(this, ImportFile::sheetFilter());
    if (path.isEmpty())
        return;
    // m_path is set before the outline is checked. After a failed outline it therefore names a
    // sheet that could not be read, and the import button is disabled.
    m_path = path;
    // The size the sheet declares, else a first pass through it: the rows are not kept.
    QString error;
    SheetReader::Outline outline;
    if (!SheetReader::outline(path, &outline, &error)) {
        m_importButton->setEnabled(false);
        Messages::warn(this, error);
        return;
    }
    // The count is cached against the path, size and modification time, so rowCount can reuse it
    // until the file changes on disk.
    m_counted = {path, QFileInfo(path).size(), QFileInfo(path).lastModified(), outline.rows};
    // The first row holds the headers, so an outline of 101 rows shows "100". qMax keeps an empty
    // sheet at 0 rather than -1.
    m_rowCountLabel->setText(QString::number(qMax(0, outline.rows - 1)) + QStringLiteral("条数据(行数)"));
    m_columnCountLabel->setText(QString::number(outline.columns) + QStringLiteral("个项目(列数)"));
    // value(c) yields an empty string where the header row is shorter than the declared column
    // count, so the list always has one entry per column.
    for (int c = 0; c < outline.columns; ++c)
        m_sheetHeadersList->addItem(outline.header.value(c));
    m_importButton->setEnabled(true);
}

// On a failed outline, the cache is left as it was and -1 is returned. The error text comes from
// SheetReader::outline.
int SheetImportDialog::rowCount(QString *error)
{
    const QFileInfo file(m_path);
    if (m_counted.path == m_path && m_counted.size == file.size() && m_counted.modified == file.lastModified())
        return m_counted.rows;
    SheetReader::Outline outline;
    if (!SheetReader::outline(m_path, &outline, error))
        return -1;
    m_counted = {m_path, file.size(), file.lastModified(), outline.rows};
    return outline.rows;
}

void SheetImportDialog::importSheet()
{
    QString typed;
    // A cancelled password prompt and a wrong password both end here with the same warning, before
    // any option or file is touched.
    if (!Messages::askPassword(this, &typed) || !SheetImport::passwordMatches(typed)) {
        Messages::warn(this, SheetImport::wrongPasswordMessage());
        return;
    }
    SheetImportOptions options;
    options.operatorName = m_session.OperatorName;
    if (!m_window.clockCaption.isEmpty()) {
        options.numbering.clock = m_clockNumberingCheck->isChecked();
        options.numbering.fromStart = m_customStartCheck->isChecked();
        // fromStart takes the number from the label, not the edit. If the label does not parse,
        // the import stops before the sheet is opened.
        if (options.numbering.fromStart && !RowNumbering::parseStart(m_startNumberLabel->text(), &options.numbering.start)) {
            Messages::warn(this, QStringLiteral("请输入合法的数字！"));
            return;
        }
    }
    // The sheet is read again: it may have been changed and saved meanwhile.
    QString error;
    const int rows = rowCount(&error);
    // The sheet is opened only when counting succeeded. Either way, a null reader reaches the
    // single warning below with whichever step's error text.
    const std::unique_ptr<SheetReader> sheet = rows < 0 ? nullptr : SheetReader::openForward(m_path, &error);
    if (!sheet) {
        Messages::warn(this, error);
        return;
    }
    // rows still includes the header line; the label in chooseSheet shows one less.
    options.rowCount = rows;
    options.stop = stopRequested();
    setRunning(true);
    // qMax(1, rows) keeps the maximum above zero, because a QProgressBar whose range is 0 to 0
    // shows a busy indicator instead of a bar.
    m_progressBar->setMaximum(qMax(1, rows));
    // The window keeps painting and the elapsed time moves: events are handled every
    // tenth of a second.
    QElapsedTimer started;
    started.start();
    QElapsedTimer sincePaint;
    sincePaint.start();
    const ImportResult result =
        SheetImport(*sheet, *m_window.layout, options).run(m_db, [&](int row, int) {
            // Fast rows refresh at rows 0, 50, 100 and so on; slow rows refresh once 100 ms have
            // passed since the last paint. processEvents lets clicks such as the stop button's be
            // handled mid-run. The lambda ignores its second argument.
            if (row % 50 == 0 || sincePaint.elapsed() > 100) {
                m_progressBar->setValue(row);
                if (m_window.showsElapsed)
                    m_elapsedLabel->setText(QStringLiteral("时间:") + elapsedText(started.elapsed()));
                QApplication::processEvents();
                sincePaint.restart();
            }
        });
    // A stopped run leaves the bar at the last row it reached. Otherwise it is filled to the
    // maximum, even if the row callback never hit the end.
    m_progressBar->setValue(result.stopped ? result.lastRow : m_progressBar->maximum());
    // The running state is dropped before results and message boxes appear, so the held controls
    // are back in their normal state while those boxes are open.
    setRunning(false);
    showResult(result);
    if (result.stopped)
        Messages::info(this, result.stoppedLine());
    else if (!result.readFailure.isEmpty())
        Messages::warn(this, result.readFailure);
    else
        Messages::info(this, QStringLiteral("完成!"));
    // Each run disables import. The sheet must be chosen again, which recounts it, before another
    // run.
    m_importButton->setEnabled(false);
}

void SheetImportDialog::showResult(const ImportResult &result)
{
    // The statement box is written only when there is a statement, so an earlier one stays visible
    // after a run with none.
    const QString statement = result.lastFailedStatement();
    if (m_window.showsStatement && !statement.isEmpty())
        m_failedStatementEdit->setText(statement);
    // Memo lines are appended. The report is emptied only by chooseSheet and clearLists, so runs
    // without a fresh choice add to it.
    for (const QString &line : result.memoLines())
        m_reportText->appendPlainText(line);
    if (m_window.listsFailedRows) {
        for (const FailedRow &f : result.failedRows) {
            auto *item = new QTreeWidgetItem(m_failedRowsList);
            item->setText(0, QString::number(f.row));
            // Cells past the twentieth are not shown; a row with fewer cells leaves the remaining
            // columns blank.
            for (int c = 0; c < f.cells.size() && c < kListedCells; ++c)
                item->setText(c + 1, f.cells.at(c));
        }
    }
    if (m_window.showsElapsed)
        m_elapsedLabel->setText(QStringLiteral("时间:") + elapsedText(result.elapsedMs));
}

// Only the header list and report are cleared. The field list, failed-row tree, chosen path and
// import button state are left alone.
void SheetImportDialog::clearLists()
{
    m_sheetHeadersList->clear();
    m_reportText->clear();
}

void SheetImportDialog::exportFailedRows()
{
    // The export title is the window title followed by the failed-records suffix.
    ExcelExportUi::exportTree(this, *m_failedRowsList, windowTitle() + QStringLiteral("失败的记录"));
}
