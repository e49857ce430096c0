// SPDX-License-Identifier: MIT
#include "readers/ReaderManagementWindowUi.h"
#include "foundation/DayClock.h"
#include "foundation/GridWidget.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/ReportPreviewDialog.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"
#include "readers/ReaderStateWindowUi.h"
#include "readers/LibraryCards.h"
#include "readers/ReaderAddWindowUi.h"
#include "readers/TopUpWindowUi.h"
#include "readers/ReaderPhotoWindowUi.h"
#include "readers/ReaderEditWindowUi.h"
#include "readers/ReaderListReport.h"
#include "readers/ReaderRegistry.h"
#include "readers/ReaderSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// Builds the grid, the tools and the search row, applies the rights, then opens the full list; the
// top-up button's state is read only after that list is open, because it depends on the row count.
ReaderManagementWindow::ReaderManagementWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
    : ListWindow(db, session, parent, {})
{
    setObjectName(QStringLiteral("RdSearchFm"));
    setWindowTitle(QStringLiteral("读者管理"));
    // The grid is made first: it comes first in the tab order.
    addGrid({GridColumn("读者编号").count(QStringLiteral("0")), GridColumn("读者姓名"), GridColumn("性别"),
             GridColumn("类别"), GridColumn("单位部门", "部门"), GridColumn("住址").hide(),
             GridColumn("联系电话").hide(), GridColumn("班级").hide(!session.switches.显示班级),
             GridColumn("院系").hide(!session.switches.显示院系), GridColumn("有效证件").hide(),
             GridColumn("证件号码").hide(), GridColumn("累计借阅次数"), GridColumn("未还数量"),
             GridColumn("登记日期").date(), GridColumn("有效期").date(), GridColumn("状态"),
             GridColumn("备注").hide(), GridColumn("密码").hide(), GridColumn("卡内金额").money().hide(),
             GridColumn("登记人"), GridColumn("pic")},
            QStringLiteral("读者编号"));

    // These calls add the tools in toolbar order; the tool buttons made by addTool are run by the
    // lambdas given here.
    addRecordTools("编辑");
    addTool("ToolButton12", "修改状态", [this] { changeReaderState(); });
    addListTools();
    addTool("ToolButton6", "打印报表", [this] { printList(); });
    addTool("ToolButton9", "借阅证", [this] { printCards(); });
    addExportTool("转EXCEL", QStringLiteral("读者"));
    // The top-up button is kept in a member so that the constructor can enable it according to the
    // opening list.
    m_topUpButton = addTool("ToolButton11", "充值", [this] { topUpCard(); });
    addTool("ToolButton13", "照片", [this] { showPhoto(); });
    addTool("ToolButton7", "退出", [this] { reject(); });

    addSearchFields(ReaderSearch::fieldItems(), QStringLiteral("读者编号"));
    m_searchButton = new QPushButton(QStringLiteral("查询"), this);
    m_searchButton->setObjectName(QStringLiteral("Button1"));
    m_byDateCheck = new QCheckBox(QStringLiteral("登记日期"), this);
    m_byDateCheck->setObjectName(QStringLiteral("CheckBox1"));
    // Both date boxes start disabled; the toggled connection below enables them together with the
    // 登记日期 tick.
    auto dateBox = [this](const char *name, const QDate &date) {
        QDateEdit *d = WindowParts::dateBox(this, name, date);
        d->setEnabled(false); // until 登记日期 is ticked
        return d;
    };
    // The last 30 days and today (the to-date takes in its whole day).
    m_fromDate = dateBox("DTP1", DayClock::today().addDays(-30));
    // The from-date is 30 days before today and the to-date is today, both from DayClock.
    m_toDate = dateBox("DTP2", DayClock::today());

    QHBoxLayout *search = searchRow();
    search->addWidget(m_searchButton);
    search->addSpacing(12);
    search->addWidget(m_byDateCheck);
    search->addWidget(m_fromDate);
    search->addWidget(new QLabel(QStringLiteral("至"), this));
    search->addWidget(m_toDate);
    layOut(search);
    resize(1000, 600);

    // Called after every tool has been added, so that the session's qxrdxg right is applied to all
    // of them.
    applyRights(session.rights.qxrdxg);

    connect(m_searchButton, &QPushButton::clicked, this, &ReaderManagementWindow::runSearch);
    connect(m_byDateCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_fromDate->setEnabled(on);
        m_toDate->setEnabled(on);
    });
    // Enter in the value box searches; it must not also close the window.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    // The opening list comes from ReaderSearch::allStatement(); the top-up button is enabled only
    // when that list has at least one row, and it is set only here.
    openList(ReaderSearch::allStatement());
    m_topUpButton->setEnabled(m_grid->rowCount() > 0);
}

// An empty number means that no row is current; every caller except topUpCard returns early on it.
QString ReaderManagementWindow::currentNumber() const
{
    return m_grid->currentRow() < 0 ? QString() : m_grid->value(QStringLiteral("读者编号")).toString();
}

void ReaderManagementWindow::runSearch()
{
    // The value box itself is trimmed, so the operator sees the text that was searched for.
    m_valueEdit->setText(m_valueEdit->text().trimmed());
    ReaderSearch::Request r;
    r.field = m_fieldCombo->currentText();
    r.value = m_valueEdit->text();
    r.exact = m_exactRadio->isChecked();
    r.byDate = m_byDateCheck->isChecked();
    r.from = m_fromDate->date();
    r.to = m_toDate->date();
    // build() returns either the SQL with its bound values or a refusal text; a refusal shows a
    // warning and leaves the current list as it was.
    const ReaderSearch::Statement s = ReaderSearch::build(r);
    if (!s.refusal.isEmpty()) {
        Messages::warn(this, s.refusal);
        return;
    }
    // A swiped card number is cleared, ready for the next card.
    if (!r.value.isEmpty() && r.field == QStringLiteral("读者卡号"))
        m_valueEdit->clear();
    openList(s.sql, s.values);
}

// The add window can save several readers before it closes, so the list is reloaded only when at
// least one was saved.
void ReaderManagementWindow::addRecord()
{
    ReaderAddWindow add(m_db, m_session, this);
    add.exec();
    if (add.savedAny())
        refreshList();
}

// The edit window gets the number of the current row; the list is reloaded only when the dialog
// ends Accepted, and a cancel leaves the list as it was.
void ReaderManagementWindow::editRecord()
{
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    ReaderEditWindow edit(m_db, m_session, number, this);
    if (edit.exec() == QDialog::Accepted)
        refreshList();
}

void ReaderManagementWindow::changeReaderState()
{
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    ReaderStateWindow state(m_db, m_session, number, this);
    if (state.exec() == QDialog::Accepted)
        refreshList();
}

void ReaderManagementWindow::deleteRecord()
{
    if (currentNumber().isEmpty())
        return;
    // deleteCurrent gets the 读者姓名 column and a callback that deletes by number through
    // ReaderRegistry::remove, which runs in its own transaction.
    deleteCurrent(QStringLiteral("读者姓名"), [this](const QString &number) { ReaderRegistry::remove(m_db, number); });
}

void ReaderManagementWindow::showAll()
{
    // Opens an unfiltered select over the whole table, with no bound values.
    openList(QStringLiteral("select * from 读者库"));
}

void ReaderManagementWindow::printList()
{
    if (!m_grid->isOpen())
        return;
    ReaderListReport report;
    // The query is read inside Messages::attempt; a false result skips the preview.
    if (!Messages::attempt(this, [&] {
            QSqlQuery q = m_grid->exportQuery();
            report.addReaders(q);
        }))
        return;
    ReportPreviewDialog::preview(report, QStringLiteral("读者列表"), this);
}

void ReaderManagementWindow::printCards()
{
    if (!m_grid->isOpen())
        return;
    QList<LibraryCards::Card> cards;
    QString back;
    if (!Messages::attempt(this, [&] {
            QSqlQuery q = m_grid->exportQuery();
            cards = LibraryCards::cardsFrom(q);
            // The back text is read in the same attempt, so a failure in either read shows no
            // sheet.
            back = LibraryCards::backText(m_db);
        }))
        return;
    // The sheet is built from the session's 图书馆名 switch, the back text and the cards read from the
    // grid's query.
    const LibraryCards sheet(m_session.switches.图书馆名, back, cards);
    ReportPreviewDialog::preview(sheet, QStringLiteral("借阅证"), this);
}

void ReaderManagementWindow::topUpCard()
{
    // The current number is passed without an emptiness check; the list is reloaded only when the
    // top-up dialog ends Accepted.
    TopUpWindow topUp(m_db, m_session, currentNumber(), this);
    if (topUp.exec() == QDialog::Accepted)
        refreshList();
}

void ReaderManagementWindow::showPhoto()
{
    if (currentNumber().isEmpty())
        return;
    // The photo bytes come from the grid's pic column of the current row; the database is not read
    // again.
    ReaderPhotoWindow pic(m_grid->value(QStringLiteral("pic")).toByteArray(), this);
    pic.exec();
}
