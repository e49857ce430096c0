// SPDX-License-Identifier: MIT
#include "circulation/OverdueListWindowUi.h"
#include "circulation/OverdueNotices.h"
#include "circulation/OverdueReport.h"
#include "foundation/DayClock.h"
#include "foundation/GridWidget.h"
#include "foundation/Messages.h"
#include "foundation/ReportPreviewDialog.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Shows every open loan due today or earlier in a grid, and prints either a report of the grid's
// rows or overdue notices for each reader. The constructor reads the fine terms, sets the columns
// and then runs OverdueCalls::query. All of this uses m_today, which is fixed when the window
// opens, so the list and the notices agree on the day. The report and the notices are both built
// from the grid's current rows rather than from a fresh query. The column menu is rebuilt each
// time it opens.
OverdueListWindow::OverdueListWindow(SharedConnection &db, QWidget *parent)
    : QDialog(parent), m_today(DayClock::today())
{
    setObjectName(QStringLiteral("DueRecordFm"));
    setWindowTitle(QStringLiteral("逾期未还记录统计"));
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto tool = [bar](const char *name, const QString &text) { return WindowParts::toolButton(bar, name, text); };
    m_printButton = tool("ToolButton6", QStringLiteral("打印报表"));
    m_noticesButton = tool("noticesButton", QStringLiteral("打印催还单"));
    m_columnsButton = tool("columnsButton", QStringLiteral("显示列"));
    m_closeButton = tool("ToolButton7", QStringLiteral("退出"));
    // Every column stays at hand: the hidden ones are ticked on here.
    m_columnMenu = new QMenu(m_columnsButton);
    m_columnMenu->setObjectName(QStringLiteral("columnMenu"));
    m_columnsButton->setMenu(m_columnMenu);
    m_columnsButton->setPopupMode(QToolButton::InstantPopup);
    // Refilled on every aboutToShow, so the ticks match the columns hidden at that moment.
    connect(m_columnMenu, &QMenu::aboutToShow, this, &OverdueListWindow::fillColumnMenu);

    // When the settings cannot be read the defaults stand, so fines count as off and the fine
    // column starts hidden.
    if (!Messages::attempt(this, [&] { m_terms = OverdueTerms::read(db); }))
        m_terms = OverdueTerms();
    m_grid = new GridWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // The columns of the loan record in their order, the reader's contact beside the
    // name and the days and fine beside the due day; the columns that are always empty
    // in this list (and the fine when fines are off) start hidden.
    m_grid->setColumns({GridColumn("id").hide(), GridColumn("读者编号").count(), GridColumn("读者姓名"),
                        GridColumn("联系电话"), GridColumn("单位部门"), GridColumn("班级"), GridColumn("条形码"),
                        GridColumn("编号"), GridColumn("名称"), GridColumn("类别"), GridColumn("价格").money().sum(),
                        GridColumn("附件"), GridColumn("借阅日期").date(), GridColumn("归还日期").date().hide(),
                        GridColumn("应还日期").date(), GridColumn("超期天数").number(),
                        GridColumn("预计罚金").money().hide(!m_terms.启用超期罚金), GridColumn("已还").hide(),
                        GridColumn("借阅经手人"), GridColumn("归还经手人").hide(), GridColumn("租金").money().hide(),
                        GridColumn("押金").money().hide(), GridColumn("物品状况").hide(),
                        GridColumn("赔偿金额").money().hide(), GridColumn("归还备注").hide()});
    m_grid->setKeyField(QStringLiteral("id"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_grid, 1);
    resize(960, 520);

    connect(m_printButton, &QToolButton::clicked, this, &OverdueListWindow::printReport);
    connect(m_noticesButton, &QToolButton::clicked, this, &OverdueListWindow::printNotices);
    connect(m_closeButton, &QToolButton::clicked, this, &QDialog::reject);

    // The query uses the same terms that hid or showed 预计罚金, so with fines off that column is all
    // Null and stays hidden.
    const BoundQuery q = OverdueCalls::query(m_today, m_terms, db.dialect());
    Messages::attempt(this, [&] { m_grid->open(db, q.sql, q.values); });
}

void OverdueListWindow::fillColumnMenu()
{
    // clear() drops the previous actions along with their toggled connections, so each column is
    // listed once.
    m_columnMenu->clear();
    const QStringList shown = m_grid->visibleFields();
    for (const GridColumn &c : m_grid->columns()) {
        const QString field = c.field;
        // A column without a caption is listed under its field name. Visibility is matched without
        // regard to case.
        QAction *a = m_columnMenu->addAction(m_grid->captions({field}).value(0, field));
        a->setCheckable(true);
        a->setChecked(shown.contains(field, Qt::CaseInsensitive));
        a->setData(field);
        connect(a, &QAction::toggled, this, [this, field](bool on) { m_grid->setColumnHidden(field, !on); });
    }
}

std::unique_ptr<OverdueReport> OverdueListWindow::report() const
{
    auto report = std::make_unique<OverdueReport>();
    report->setPrintedAt(DayClock::now());
    // Lines are the grid's rows as texts in OverdueReport::fields() order.
    report->setLines(m_grid->rowTexts(OverdueReport::fields()));
    return report;
}

std::unique_ptr<OverdueNotices> OverdueListWindow::notices() const
{
    auto notices = std::make_unique<OverdueNotices>(m_terms, m_today);
    QList<OverdueLoan> loans;
    // Texts are taken in loanFields() order, which is the order loanFromTexts() reads them by
    // index.
    for (const QStringList &texts : m_grid->rowTexts(OverdueCalls::loanFields()))
        loans << OverdueCalls::loanFromTexts(texts);
    notices->setLoans(loans);
    return notices;
}

void OverdueListWindow::printReport()
{
    std::unique_ptr<OverdueReport> made;
    // made lives until preview returns, so the report stays valid while it is shown.
    if (Messages::attempt(this, [&] { made = report(); }))
        ReportPreviewDialog::preview(*made, windowTitle(), this);
}

void OverdueListWindow::printNotices()
{
    std::unique_ptr<OverdueNotices> made;
    if (!Messages::attempt(this, [&] { made = notices(); }))
        return;
    // A notice set that covers no reader gives a message instead of an empty preview.
    if (made->readerCount() == 0) {
        Messages::info(this, QStringLiteral("没有超期一天以上的借阅记录!"));
        return;
    }
    ReportPreviewDialog::preview(*made, QStringLiteral("催还单"), this);
}
