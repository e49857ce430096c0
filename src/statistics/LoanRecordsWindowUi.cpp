// SPDX-License-Identifier: MIT
#include "statistics/LoanRecordsWindowUi.h"
#include "foundation/DayClock.h"
#include "foundation/ExcelExportUi.h"
#include "foundation/GridWidget.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/Schema.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"
#include "statistics/LoanRecordDeletion.h"
#include "statistics/StatisticsReports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

// Builds the condition group, the grid and the buttons, and links each check box to the inputs it
// enables. It then opens the grid on every loan record, under Messages::attempt.
LoanRecordsWindow::LoanRecordsWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
    : QDialog(parent), m_db(db), m_session(session)
{
    setObjectName(QStringLiteral("BkJySearchFm"));
    setWindowTitle(QStringLiteral("借阅信息查询"));
    WindowParts::startMaximized(this, QSize(1000, 640));

    auto *group = new QGroupBox(QStringLiteral("请设定查询条件"), this);
    auto *grid = new QGridLayout(group);
    // Each edit gets an object name, so it can be looked up by that name.
    auto edit = [group](const char *name) {
        auto *e = new QLineEdit(group);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    m_itemNumberEdit = edit("Edit1");
    m_titleEdit = edit("Edit2");
    m_barcodeEdit = edit("Edit3");
    m_readerNumberEdit = edit("Edit4");
    m_readerNameEdit = edit("Edit5");
    const QList<std::pair<const char *, QLineEdit *>> edits{
        {"编号:", m_itemNumberEdit}, {"名称:", m_titleEdit}, {"条形码:", m_barcodeEdit}, {"读者编号:", m_readerNumberEdit}, {"读者姓名:", m_readerNameEdit}};
    // Label i goes in column 2i and its edit in column 2i+1, so the five pairs fill columns 0 to 9
    // of row 0. Rows 1 and 2 span those same 10 columns.
    for (int i = 0; i < edits.size(); ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(edits[i].first), group), 0, i * 2);
        grid->addWidget(edits[i].second, 0, i * 2 + 1);
    }

    auto picker = [group](const char *name, const QDate &date) {
        QDateEdit *d = WindowParts::dateBox(group, name, date);
        d->setEnabled(false); // until its check box is ticked
        return d;
    };
    // The "from" dates start at the first day of the month, the "to" dates today.
    const QDate start = DayClock::firstOfMonth();
    m_lentFromDate = picker("DateTimePicker1", start);
    m_lentToDate = picker("DateTimePicker2", DayClock::today());
    m_returnedFromDate = picker("DateTimePicker3", start);
    m_returnedToDate = picker("DateTimePicker4", DayClock::today());
    auto check = [group](const char *name, const char *text) {
        auto *c = new QCheckBox(QString::fromUtf8(text), group);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    m_lentRangeCheck = check("CheckBox1", "借阅时间 从");
    m_returnedRangeCheck = check("CheckBox2", "归还时间 从");
    m_returnedCheck = check("CheckBox3", "已还");
    m_returnedCombo = new QComboBox(group);
    m_returnedCombo->setObjectName(QStringLiteral("ComboBox1"));
    // Editable, so the operator may type a value other than 是 or 否. build() trims it and matches
    // it exactly.
    m_returnedCombo->setEditable(true);
    m_returnedCombo->addItems({QStringLiteral("是"), QStringLiteral("否")});
    m_returnedCombo->setCurrentText(QStringLiteral("是"));
    m_returnedCombo->setEnabled(false);
    // Each toggle only enables or disables inputs. conditions() still reads every date, and
    // build() skips the unticked ones through their flags.
    connect(m_lentRangeCheck, &QCheckBox::toggled, m_lentFromDate, &QWidget::setEnabled);
    connect(m_lentRangeCheck, &QCheckBox::toggled, m_lentToDate, &QWidget::setEnabled);
    connect(m_returnedRangeCheck, &QCheckBox::toggled, m_returnedFromDate, &QWidget::setEnabled);
    connect(m_returnedRangeCheck, &QCheckBox::toggled, m_returnedToDate, &QWidget::setEnabled);
    connect(m_returnedCheck, &QCheckBox::toggled, m_returnedCombo, &QWidget::setEnabled);

    auto *dates = new QHBoxLayout;
    dates->addWidget(m_lentRangeCheck);
    dates->addWidget(m_lentFromDate);
    dates->addWidget(new QLabel(QStringLiteral("到"), group));
    dates->addWidget(m_lentToDate);
    dates->addSpacing(16);
    dates->addWidget(m_returnedRangeCheck);
    dates->addWidget(m_returnedFromDate);
    dates->addWidget(new QLabel(QStringLiteral("到"), group));
    dates->addWidget(m_returnedToDate);
    dates->addSpacing(16);
    dates->addWidget(m_returnedCheck);
    dates->addWidget(m_returnedCombo);
    dates->addStretch(1);
    grid->addLayout(dates, 1, 0, 1, 10);

    using WindowParts::button;
    m_searchButton = button(group, "Button1", QStringLiteral("查询"));
    m_printButton = button(group, "Button3", QStringLiteral("打印"));
    m_excelButton = button(group, "Button4", QStringLiteral("转EXCEL"));
    m_deleteButton = button(group, "Button5", QStringLiteral("删除"));
    m_exitButton = button(group, "Button2", QStringLiteral("退出"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {m_searchButton, m_printButton, m_excelButton, m_deleteButton, m_exitButton})
        buttons->addWidget(b);
    grid->addLayout(buttons, 2, 0, 1, 10);

    m_grid = new GridWidget(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    QList<GridColumn> columns;
    // One column per field of gridColumns(), in that order. 押金 stays in the grid but is hidden.
    for (const QString &field : LoanRecords::gridColumns()) {
        GridColumn c(field);
        if (field == QStringLiteral("押金"))
            c.hide();
        columns << c;
    }
    // Finds a column by its field. A name not in the list returns the first column.
    auto column = [&columns](const char *field) -> GridColumn & {
        for (GridColumn &c : columns)
            if (c.field == QString::fromUtf8(field))
                return c;
        return columns.first();
    };
    // The five money columns show footer sums, and 租金 and 赔偿金额 pass the text "0" to sum(). The id
    // column shows a count.
    column("价格").money().sum();
    column("租金").money().sum(QStringLiteral("0"));
    column("赔偿金额").money().sum(QStringLiteral("0"));
    column("实际租金").money().sum();
    column("罚金").money().sum();
    column("id").count(QStringLiteral("0"));
    m_grid->setColumns(columns);
    // Rows are keyed by id, which deleteRecord() reads from the current row.
    m_grid->setKeyField(QStringLiteral("id"));

    // The grid takes the height below the condition group, also after a resize.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_grid, 1);

    connect(m_searchButton, &QPushButton::clicked, this, &LoanRecordsWindow::search);
    connect(m_printButton, &QPushButton::clicked, this, &LoanRecordsWindow::printList);
    connect(m_excelButton, &QPushButton::clicked, this, &LoanRecordsWindow::exportToExcel);
    connect(m_deleteButton, &QPushButton::clicked, this, &LoanRecordsWindow::deleteRecord);
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::close);

    // Every loan record at first.
    Messages::attempt(this, [&] { m_grid->open(m_db, LoanRecords::allRowsSql(m_db.dialect())); });
}

// Every box is read whatever its enabled state. The flags decide which values build() uses.
LoanConditions LoanRecordsWindow::conditions() const
{
    LoanConditions c;
    c.item = m_itemNumberEdit->text();
    c.title = m_titleEdit->text();
    c.barcode = m_barcodeEdit->text();
    c.reader = m_readerNumberEdit->text();
    c.name = m_readerNameEdit->text();
    c.lentRange = m_lentRangeCheck->isChecked();
    c.lentFrom = m_lentFromDate->date();
    c.lentTo = m_lentToDate->date();
    c.returnedRange = m_returnedRangeCheck->isChecked();
    c.returnedFrom = m_returnedFromDate->date();
    c.returnedTo = m_returnedToDate->date();
    c.returnedFlag = m_returnedCheck->isChecked();
    c.returned = m_returnedCombo->currentText();
    return c;
}

void LoanRecordsWindow::search()
{
    // Stops with build()'s message when there are no conditions or a range is reversed. Otherwise
    // the grid reopens with the statement's text and its bound values.
    const LoanStatement s = LoanRecords::build(conditions());
    if (!s.ok) {
        Messages::info(this, s.message);
        return;
    }
    // On an error the grid keeps the rows it showed.
    Messages::attempt(this, [&] { m_grid->open(m_db, s.sql(), s.values); });
}

std::unique_ptr<ListReport> LoanRecordsWindow::report() const
{
    // Built from what the grid already holds rather than from a new query: the texts of the report
    // fields in every row, plus three footer sums.
    return StatisticsReports::loanRecords(m_grid->rowTexts(StatisticsReports::loanRecordFields()),
                                          m_grid->moneySum(QStringLiteral("价格")),
                                          m_grid->moneySum(QStringLiteral("实际租金")),
                                          m_grid->moneySum(QStringLiteral("赔偿金额")));
}

void LoanRecordsWindow::printList()
{
    // report() is passed as a callable rather than as a built report.
    WindowParts::previewReport(this, *m_grid, [this] { return report(); });
}

void LoanRecordsWindow::exportToExcel()
{
    // Nothing is exported before the grid has been opened.
    if (!m_grid->isOpen())
        return;
    Messages::attempt(this, [&] {
        // Headed by the loan table's own spellings (its cardId is not 读者库's CardId).
        QSqlQuery query = m_grid->exportQuery();
        QStringList captions;
        const QSqlRecord record = query.record();
        // One caption per column of the export query, in its order, with each name looked up under
        // the 借出记录 table.
        for (int i = 0; i < record.count(); ++i)
            captions << Schema::spelling(QStringLiteral("借出记录"), record.fieldName(i));
        ExcelExportUi::exportQuery(this, query, QStringLiteral("借出记录"), captions);
    });
}

void LoanRecordsWindow::deleteRecord()
{
    // Rights are checked before anything else. Only after that is a current row required, and the
    // operator must confirm a question naming the reader and the item.
    const QString refusal = LoanRecordDeletion::refusal(m_session.rights);
    if (!refusal.isEmpty()) {
        Messages::warn(this, refusal);
        return;
    }
    if (m_grid->currentRow() < 0)
        return;
    const QString question = LoanRecordDeletion::question(m_grid->value(QStringLiteral("读者姓名")).toString(),
                                                          m_grid->value(QStringLiteral("名称")).toString());
    if (!Messages::ask(this, question, QStringLiteral("提示")))
        return;
    Messages::attempt(this, [&] {
        const LoanRecordDeletion::Result r = LoanRecordDeletion::remove(
            m_db, m_session.rights, m_grid->value(QStringLiteral("id")).toLongLong(), m_session.OperatorName);
        // The grid is refreshed whether the removal succeeded or not, and before the result
        // message appears.
        m_grid->refresh();
        if (r.ok)
            Messages::info(this, r.message);
        else
            Messages::warn(this, r.message);
    });
}
