// SPDX-License-Identifier: MIT
#include "catalogue/BookManagementWindowUi.h"
#include "catalogue/BookAddWindowUi.h"
#include "catalogue/BookEditWindowUi.h"
#include "catalogue/CombinedSearchDialog.h"
#include "catalogue/BookTotals.h"
#include "catalogue/CatalogueReports.h"
#include "catalogue/CatalogueSearch.h"
#include "catalogue/Recommendations.h"
#include "catalogue/RowSet.h"
#include "foundation/DayClock.h"
#include "foundation/GridWidget.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/PagedReport.h"
#include "foundation/PromptDialog.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {
// The order matters only to the switch in print; ClassPrint falls to its default branch.
enum PrintKind { ListPrint, BarcodePrint, LabelPrint, CardPrint, ClassPrint };
} // namespace

BookManagementWindow::BookManagementWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
    : CatalogueListWindow(db, session, QStringLiteral("图书"), parent, {})
{
    setObjectName(QStringLiteral("BkSearchFm"));
    setWindowTitle(QStringLiteral("图书资料管理"));
    resize(1000, 640);
    // Registers this window as the one showRecentInOpenWindow reaches, so the most recently built
    // window is the one refreshed.
    latestWindow<BookManagementWindow>() = this;

    buildToolBar();
    // The fields of the one-field search; runSearch falls back to 编号 when the field box is blank.
    addSearchFields({QStringLiteral("编号"), QStringLiteral("条形码"), QStringLiteral("名称"), QStringLiteral("索书号"),
                     QStringLiteral("分类"), QStringLiteral("二级分类"), QStringLiteral("存放位置"),
                     QStringLiteral("作者"), QStringLiteral("译者"), QStringLiteral("来源")},
                    QStringLiteral("编号"));
    m_searchButton = new QPushButton(QStringLiteral("查询"), this);
    m_searchButton->setObjectName(QStringLiteral("Button1"));
    m_dateRangeCheck = new QCheckBox(QStringLiteral("入库时间"), this);
    m_dateRangeCheck->setObjectName(QStringLiteral("CheckBox1"));
    m_fromDate = new QDateEdit(this);
    m_fromDate->setObjectName(QStringLiteral("DTP1"));
    m_toDate = new QDateEdit(this);
    m_toDate->setObjectName(QStringLiteral("DTP2"));
    // Both dates start disabled and are enabled together with the 入库时间 check by the toggled
    // connections below.
    for (QDateEdit *d : {m_fromDate, m_toDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setEnabled(false);
        WindowParts::pickSectionOnClick(d);
    }
    m_combinedSearchButton = new QPushButton(QStringLiteral("组合查询"), this);
    m_combinedSearchButton->setObjectName(QStringLiteral("Button2"));
    // These buttons are not auto-default, so Enter in the search value box does not also press one
    // of them.
    for (QPushButton *b : {m_searchButton, m_combinedSearchButton})
        b->setAutoDefault(false);
    m_totalsLabel = new QLabel(this);
    m_totalsLabel->setObjectName(QStringLiteral("Label2"));

    const LibrarySwitches &s = m_session.switches;
    // The a1 to a3 headers take the library's captions from the session switches, the same ones
    // the edit window uses for its labels; the last three columns are loaded but hidden.
    addGrid({GridColumn("编号").count(), GridColumn("条形码"), GridColumn("名称"), GridColumn("分类"),
             GridColumn("分类号"), GridColumn("索书号"), GridColumn("存放位置"), GridColumn("数量").sum(),
             GridColumn("价格").money(), GridColumn("入库时间").date(), GridColumn("借出次数"), GridColumn("出版社"),
             GridColumn("作者"),
             // 出版时间 is free text as typed; shown as it stands.
             GridColumn("出版时间").text(), GridColumn(QStringLiteral("a1"), s.a1Caption),
             GridColumn(QStringLiteral("a2"), s.a2Caption), GridColumn(QStringLiteral("a3"), s.a3Caption),
             GridColumn("页数"), GridColumn("isbn", "ISBN"), GridColumn("版次"), GridColumn("状态"), GridColumn("附件"),
             GridColumn("简介").hide(), GridColumn("图片地址").hide(), GridColumn("绝对地址").hide()},
            QStringLiteral("编号"));
    m_gridMenu = new QMenu(this);
    m_recommendAction = m_gridMenu->addAction(QStringLiteral("推荐"));
    m_recommendAction->setObjectName(QStringLiteral("N1"));
    // The view reports the request in viewport coordinates, hence the mapping to global
    // coordinates before the menu pops up.
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_gridMenu->popup(m_grid->view()->viewport()->mapToGlobal(pos)); });
    connect(m_recommendAction, &QAction::triggered, this, &BookManagementWindow::recommendCurrent);

    QHBoxLayout *search = searchRow();
    search->addWidget(m_searchButton);
    search->addWidget(m_dateRangeCheck);
    search->addWidget(m_fromDate);
    search->addWidget(new QLabel(QStringLiteral("到"), this));
    search->addWidget(m_toDate);
    search->addWidget(m_combinedSearchButton);
    layOut(search)->addWidget(m_totalsLabel);

    connect(m_searchButton, &QPushButton::clicked, this, &BookManagementWindow::runSearch);
    connect(m_combinedSearchButton, &QPushButton::clicked, this, &BookManagementWindow::runCombinedSearch);
    connect(m_dateRangeCheck, &QCheckBox::toggled, m_fromDate, &QWidget::setEnabled);
    connect(m_dateRangeCheck, &QCheckBox::toggled, m_toDate, &QWidget::setEnabled);

    // Opening: the date range (the last 30 days and today), the rights, the first 2000
    // books, the totals.
    m_fromDate->setDate(DayClock::today().addDays(-30));
    m_toDate->setDate(DayClock::today());
    // Rights come from qxbkxg, the same right BookEditing::save requires, and are applied before
    // the list opens.
    applyRights(m_session.rights.qxbkxg);
    openList(CatalogueSearch::booksOpening(m_db.dialect()));
    // The totals cover the whole table 图书, not just the rows listed.
    m_totalsLabel->setText(BookTotals::label(m_db));
}

BookManagementWindow::~BookManagementWindow() = default;

void BookManagementWindow::buildToolBar()
{
    addRecordTools("编辑");
    addListTools();
    // Each tool passes false, so the report gets the indices of all listed rows; the single-row
    // prints sit in the menu of ToolButton14.
    addTool("ToolButton6", "打印", [this] { print(ListPrint, false); });
    addTool("ToolButton9", "打印条码", [this] { print(BarcodePrint, false); });
    addTool("ToolButton11", "打印标签", [this] { print(LabelPrint, false); });
    addTool("ToolButton12", "打书录卡", [this] { print(CardPrint, false); });
    addTool("ToolButton13", "打分类号", [this] { print(ClassPrint, false); });
    // Only 条码, 标签 and 书录卡 have a single-row form, so these are the only kinds print receives with
    // currentOnly true.
    QMenu *single = addSingleTool("ToolButton14");
    single->setObjectName(QStringLiteral("SingleMenu"));
    single->addAction(QStringLiteral("条码"), this, [this] { print(BarcodePrint, true); })
        ->setObjectName(QStringLiteral("SingleBarcode"));
    single->addAction(QStringLiteral("标签"), this, [this] { print(LabelPrint, true); })
        ->setObjectName(QStringLiteral("SingleLabel"));
    single->addAction(QStringLiteral("书录卡"), this, [this] { print(CardPrint, true); })
        ->setObjectName(QStringLiteral("SingleCard"));
    addClosingTools();
}

// The method is static: it reaches the window through latestWindow and opens that window's grid
// directly with its own connection, bypassing openList. Only DatabaseError is swallowed.
void BookManagementWindow::showRecentInOpenWindow()
{
    if (BookManagementWindow *w = latestWindow<BookManagementWindow>()) {
        try {
            w->m_grid->open(w->m_db, CatalogueSearch::booksRecent(w->m_db.dialect()).sql);
        } catch (const DatabaseError &) {
            // Skipped silently, as when the window is not open.
        }
    }
}

void BookManagementWindow::runSearch()
{
    // A blank field is replaced by 编号 in the combo itself, so the query and the box agree.
    if (m_fieldCombo->currentText().trimmed().isEmpty())
        m_fieldCombo->setEditText(QStringLiteral("编号"));
    CatalogueSearch::BookQuery q;
    q.field = m_fieldCombo->currentText();
    q.value = m_valueEdit->text();
    q.exact = m_exactRadio->isChecked();
    q.dateRange = m_dateRangeCheck->isChecked();
    q.from = m_fromDate->date();
    q.to = m_toDate->date();
    // CatalogueSearch::books checks the query; when it refuses, its message is shown and the list
    // stays as it was.
    const SearchBuild b = CatalogueSearch::books(q);
    if (!b.ok) {
        Messages::warn(this, b.message);
        return;
    }
    openList(b.statement);
}

void BookManagementWindow::runCombinedSearch()
{
    CombinedSearchDialog combined(this);
    if (combined.exec() == QDialog::Accepted)
        openList(combined.statement());
}

void BookManagementWindow::addRecord()
{
    BookAddWindow add(m_db, m_session, this);
    add.exec();
}

void BookManagementWindow::editRecord()
{
    const QString number = m_grid->value(QStringLiteral("编号")).toString();
    // Without a current row there is nothing to edit.
    if (m_grid->currentRow() < 0)
        return;
    BookEditWindow edit(m_db, m_session, number, this);
    // When the book could not be loaded, the dialog is discarded without being shown.
    if (!edit.isLoaded())
        return;
    edit.exec();
    // The list shows the stored values, from its first row.
    if (m_grid->isOpen())
        openList({m_grid->statement(), m_grid->values()});
}

void BookManagementWindow::recommendCurrent()
{
    // Recommending needs qxadmin. The check comes before the current-row test, so the warning
    // appears even on an empty list.
    if (!m_session.rights.qxadmin) {
        Messages::warn(this, QStringLiteral("没有权限!"));
        return;
    }
    if (m_grid->currentRow() < 0)
        return;
    QString reason;
    if (!PromptDialog::run(this, QStringLiteral("推荐理由"), QStringLiteral("不能大于25个汉字或50个字符:"), QString(),
                           QChar(), &reason))
        return;
    // Refusals reported by Recommendations come back in message and are shown as warnings; errors
    // thrown inside are left to Messages::attempt.
    Messages::attempt(this, [&] {
        QString message;
        Recommendations(m_db).recommend(m_grid->value(QStringLiteral("编号")).toString(), reason,
                                        m_session.rights, m_session.OperatorName, &message);
        if (!message.isEmpty())
            Messages::warn(this, message);
    });
}

void BookManagementWindow::print(int kind, bool currentOnly)
{
    // printListed hands over the listed rows, the current row index and the indices to print; the
    // lambda only picks the report and its title.
    printListed(currentOnly, [&](const RowSet &rows, int current, const QList<int> &all) -> Print {
        switch (kind) {
        case ListPrint:
            return {CatalogueReports::bookList(rows), QStringLiteral("图书清单")};
        case BarcodePrint:
            // For one barcode, the current index is wrapped in a one-element list; labels and
            // cards use their own single-row reports instead.
            return {CatalogueReports::bookBarcodes(rows, currentOnly ? QList<int>{current} : all), QStringLiteral("条码")};
        case LabelPrint:
            return {currentOnly ? CatalogueReports::bookSingleLabel(rows, current) : CatalogueReports::bookLabels(rows, all),
                    QStringLiteral("标签")};
        case CardPrint:
            return {currentOnly ? CatalogueReports::bookSingleCard(rows, current) : CatalogueReports::bookCards(rows, all),
                    QStringLiteral("书录卡")};
        // The list and class-number prints ignore currentOnly, which is never true for them, and
        // the list report takes all rows rather than the indices.
        default:
            return {CatalogueReports::classNumbers(rows, all), QStringLiteral("分类号")};
        }
    });
}
