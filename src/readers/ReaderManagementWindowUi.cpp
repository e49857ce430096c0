// SPDX-License-Identifier: MIT
#include "readers/ReaderManagementWindowUi.h"
#include "foundation/DayClock.h"
#include "foundation/ExcelExportUi.h"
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
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

ReaderManagementWindow::ReaderManagementWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
    : QDialog(parent), m_db(db), m_session(session), m_grid(new GridWidget(this))
{
    setObjectName(QStringLiteral("RdSearchFm"));
    setWindowTitle(QStringLiteral("读者管理"));
    auto *bar = new QToolBar(this);
    auto tool = [bar](QToolButton *&button, const char *name, const char *text) {
        button = WindowParts::toolButton(bar, name, QString::fromUtf8(text));
    };
    tool(m_searchToolButton, "ToolButton8", "查询");
    tool(m_addButton, "ToolButton1", "添加");
    tool(m_editButton, "ToolButton2", "编辑");
    tool(m_stateButton, "ToolButton12", "修改状态");
    tool(m_deleteButton, "ToolButton3", "删除");
    tool(m_refreshButton, "ToolButton4", "刷新");
    tool(m_showAllButton, "ToolButton5", "显示全部");
    tool(m_printButton, "ToolButton6", "打印报表");
    tool(m_cardsButton, "ToolButton9", "借阅证");
    tool(m_excelButton, "ToolButton10", "转EXCEL");
    tool(m_topUpButton, "ToolButton11", "充值");
    tool(m_photoButton, "ToolButton13", "照片");
    tool(m_exitButton, "ToolButton7", "退出");

    QHBoxLayout *search = WindowParts::searchFields(this, ReaderSearch::fieldItems(), QStringLiteral("读者编号"),
                                                    m_fieldCombo, m_containsLabel, m_valueEdit, m_exactRadio, m_fuzzyRadio);
    m_searchButton = new QPushButton(QStringLiteral("查询"), this);
    m_searchButton->setObjectName(QStringLiteral("Button1"));
    m_byDateCheck = new QCheckBox(QStringLiteral("登记日期"), this);
    m_byDateCheck->setObjectName(QStringLiteral("CheckBox1"));
    auto dateBox = [this](const char *name, const QDate &date) {
        QDateEdit *d = WindowParts::dateBox(this, name, date);
        d->setEnabled(false); // until 登记日期 is ticked
        return d;
    };
    m_fromDate = dateBox("DTP1", DayClock::today().addDays(-30));
    m_toDate = dateBox("DTP2", DayClock::today().addDays(1));

    search->addWidget(m_searchButton);
    search->addSpacing(12);
    search->addWidget(m_byDateCheck);
    search->addWidget(m_fromDate);
    search->addWidget(new QLabel(QStringLiteral("至"), this));
    search->addWidget(m_toDate);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(search);
    layout->addWidget(m_grid, 1);
    resize(1000, 600);

    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_grid->setColumns({GridColumn("读者编号").count(QStringLiteral("0")), GridColumn("读者姓名"), GridColumn("性别"),
                           GridColumn("类别"), GridColumn("单位部门", "部门"), GridColumn("住址").hide(),
                           GridColumn("联系电话").hide(), GridColumn("班级").hide(!session.switches.显示班级),
                           GridColumn("院系").hide(!session.switches.显示院系), GridColumn("有效证件").hide(),
                           GridColumn("证件号码").hide(), GridColumn("累计借阅次数"), GridColumn("未还数量"),
                           GridColumn("登记日期").date(), GridColumn("有效期").date(), GridColumn("状态"),
                           GridColumn("备注").hide(), GridColumn("密码").hide(), GridColumn("卡内金额").money().hide(),
                           GridColumn("登记人"), GridColumn("pic")});
    m_grid->setKeyField(QStringLiteral("读者编号"));

    const Rights &r = session.rights;
    m_addButton->setEnabled(r.qxadddata);
    m_editButton->setEnabled(r.qxrdxg);
    m_deleteButton->setEnabled(r.qxdel);

    connect(m_searchToolButton, &QToolButton::clicked, this, &ReaderManagementWindow::findReaders);
    connect(m_searchButton, &QPushButton::clicked, this, &ReaderManagementWindow::findReaders);
    connect(m_valueEdit, &QLineEdit::returnPressed, this, &ReaderManagementWindow::findReaders);
    connect(m_byDateCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_fromDate->setEnabled(on);
        m_toDate->setEnabled(on);
    });
    connect(m_addButton, &QToolButton::clicked, this, &ReaderManagementWindow::addReader);
    connect(m_editButton, &QToolButton::clicked, this, &ReaderManagementWindow::editReader);
    connect(m_stateButton, &QToolButton::clicked, this, &ReaderManagementWindow::changeReaderState);
    connect(m_deleteButton, &QToolButton::clicked, this, &ReaderManagementWindow::deleteReader);
    connect(m_refreshButton, &QToolButton::clicked, this, &ReaderManagementWindow::refreshReaders);
    connect(m_showAllButton, &QToolButton::clicked, this, &ReaderManagementWindow::showAllReaders);
    connect(m_printButton, &QToolButton::clicked, this, &ReaderManagementWindow::printList);
    connect(m_cardsButton, &QToolButton::clicked, this, &ReaderManagementWindow::printCards);
    connect(m_excelButton, &QToolButton::clicked, this, &ReaderManagementWindow::exportToExcel);
    connect(m_topUpButton, &QToolButton::clicked, this, &ReaderManagementWindow::topUpCard);
    connect(m_photoButton, &QToolButton::clicked, this, &ReaderManagementWindow::showPhoto);
    connect(m_exitButton, &QToolButton::clicked, this, &QDialog::reject);
    // Enter in the value box searches; it must not also close the window.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    openList(ReaderSearch::allStatement());
    m_topUpButton->setEnabled(m_grid->rowCount() > 0);
}

void ReaderManagementWindow::openList(const QString &sql, const QVariantList &values)
{
    try {
        m_grid->open(m_db, sql, values);
    } catch (const DatabaseError &e) {
        Messages::warn(this, e.message());
    }
}

void ReaderManagementWindow::refreshList()
{
    if (!m_grid->isOpen())
        return;
    try {
        m_grid->refresh();
    } catch (const DatabaseError &e) {
        Messages::warn(this, e.message());
    }
}

QString ReaderManagementWindow::currentNumber() const
{
    return m_grid->currentRow() < 0 ? QString() : m_grid->value(QStringLiteral("读者编号")).toString();
}

void ReaderManagementWindow::findReaders()
{
    m_valueEdit->setText(m_valueEdit->text().trimmed());
    ReaderSearch::Request r;
    r.field = m_fieldCombo->currentText();
    r.value = m_valueEdit->text();
    r.exact = m_exactRadio->isChecked();
    r.byDate = m_byDateCheck->isChecked();
    r.from = m_fromDate->date();
    r.to = m_toDate->date();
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

void ReaderManagementWindow::addReader()
{
    ReaderAddWindow add(m_db, m_session, this);
    add.exec();
    if (add.savedAny())
        refreshList();
}

void ReaderManagementWindow::editReader()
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

void ReaderManagementWindow::deleteReader()
{
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    const QString name = m_grid->value(QStringLiteral("读者姓名")).toString();
    if (!Messages::ask(this, QStringLiteral("您是否要删除\" ") + name + QStringLiteral("\"")))
        return;
    try {
        ReaderRegistry::remove(m_db, number);
    } catch (const DatabaseError &e) {
        Messages::warn(this, e.message());
        return;
    }
    refreshList();
}

void ReaderManagementWindow::refreshReaders()
{
    refreshList();
}

void ReaderManagementWindow::showAllReaders()
{
    openList(QStringLiteral("select * from 读者库"));
}

void ReaderManagementWindow::printList()
{
    if (!m_grid->isOpen())
        return;
    ReaderListReport report;
    try {
        QSqlQuery q = m_grid->exportQuery();
        report.addReaders(q);
    } catch (const DatabaseError &e) {
        Messages::warn(this, e.message());
        return;
    }
    ReportPreviewDialog::preview(report, QStringLiteral("读者列表"), this);
}

void ReaderManagementWindow::printCards()
{
    if (!m_grid->isOpen())
        return;
    QList<LibraryCards::Card> cards;
    QString back;
    try {
        QSqlQuery q = m_grid->exportQuery();
        cards = LibraryCards::cardsFrom(q);
        back = LibraryCards::backText(m_db);
    } catch (const DatabaseError &e) {
        Messages::warn(this, e.message());
        return;
    }
    const LibraryCards sheet(m_session.switches.图书馆名, back, cards);
    ReportPreviewDialog::preview(sheet, QStringLiteral("借阅证"), this);
}

void ReaderManagementWindow::exportToExcel()
{
    if (!m_grid->isOpen())
        return;
    try {
        QSqlQuery q = m_grid->exportQuery();
        ExcelExportUi::exportQuery(this, q, QStringLiteral("读者"), m_grid->exportCaptions());
    } catch (const DatabaseError &e) {
        Messages::warn(this, e.message());
    }
}

void ReaderManagementWindow::topUpCard()
{
    TopUpWindow topUp(m_db, m_session, currentNumber(), this);
    if (topUp.exec() == QDialog::Accepted)
        refreshList();
}

void ReaderManagementWindow::showPhoto()
{
    if (currentNumber().isEmpty())
        return;
    ReaderPhotoWindow pic(m_grid->value(QStringLiteral("pic")).toByteArray(), this);
    pic.exec();
}
