// SPDX-License-Identifier: MIT
#include "readers/RdSearchUt.h"
#include "foundation/DayClock.h"
#include "foundation/ExcelExportUi.h"
#include "foundation/GridWidget.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/ReportPreviewDialog.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"
#include "readers/ChangeRdStateUt.h"
#include "readers/LibraryCards.h"
#include "readers/RdAddUt.h"
#include "readers/RdChongZhiUt.h"
#include "readers/RdEditPicUt.h"
#include "readers/RdEditUt.h"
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

// Builds the tool bar, the search row and the reader grid, and gates add, edit and delete on the
// operator's rights. It then opens the list from ReaderSearch::allStatement() before the window is
// shown.
TRdSearchFm::TRdSearchFm(SharedConnection &db, LoginSession &session, QWidget *parent)
    : QDialog(parent), m_db(db), m_session(session), dxDBGrid1(new GridWidget(this))
{
    setObjectName(QStringLiteral("RdSearchFm"));
    setWindowTitle(QStringLiteral("读者管理"));
    auto *bar = new QToolBar(this);
    // The button pointer is taken by reference, so each call stores the new button straight into
    // the named member.
    auto tool = [bar](QToolButton *&button, const char *name, const char *text) {
        button = WindowParts::toolButton(bar, name, QString::fromUtf8(text));
    };
    tool(ToolButton8, "ToolButton8", "查询");
    tool(ToolButton1, "ToolButton1", "添加");
    tool(ToolButton2, "ToolButton2", "编辑");
    tool(ToolButton12, "ToolButton12", "修改状态");
    tool(ToolButton3, "ToolButton3", "删除");
    tool(ToolButton4, "ToolButton4", "刷新");
    tool(ToolButton5, "ToolButton5", "显示全部");
    tool(ToolButton6, "ToolButton6", "打印报表");
    tool(ToolButton9, "ToolButton9", "借阅证");
    tool(ToolButton10, "ToolButton10", "转EXCEL");
    tool(ToolButton11, "ToolButton11", "充值");
    tool(ToolButton13, "ToolButton13", "照片");
    tool(ToolButton7, "ToolButton7", "退出");

    // ComboBox1, Label1, Edit1 and the two radio buttons are passed by reference and read
    // afterwards, so this call is what sets them. The returned row then receives the button and
    // date widgets below.
    QHBoxLayout *search = WindowParts::searchFields(this, ReaderSearch::fieldItems(), QStringLiteral("读者编号"),
                                                    ComboBox1, Label1, Edit1, RadioButton1, RadioButton2);
    Button1 = new QPushButton(QStringLiteral("查询"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    CheckBox1 = new QCheckBox(QStringLiteral("登记日期"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto dateBox = [this](const char *name, const QDate &date) {
        QDateEdit *d = WindowParts::dateBox(this, name, date);
        d->setEnabled(false); // until 登记日期 is ticked
        return d;
    };
    // The default range runs from 30 days before today to the day after today, so readers
    // registered today fall inside it once 登记日期 is ticked.
    DTP1 = dateBox("DTP1", DayClock::today().addDays(-30));
    DTP2 = dateBox("DTP2", DayClock::today().addDays(1));

    search->addWidget(Button1);
    search->addSpacing(12);
    search->addWidget(CheckBox1);
    search->addWidget(DTP1);
    search->addWidget(new QLabel(QStringLiteral("至"), this));
    search->addWidget(DTP2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(search);
    layout->addWidget(dxDBGrid1, 1);
    resize(1000, 600);

    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    // 班级 and 院系 are hidden unless the session switches turn them on, as in the add and edit
    // windows. The pic column is what ToolButton13Click reads.
    dxDBGrid1->setColumns({GridColumn("读者编号").count(QStringLiteral("0")), GridColumn("读者姓名"), GridColumn("性别"),
                           GridColumn("类别"), GridColumn("单位部门", "部门"), GridColumn("住址").hide(),
                           GridColumn("联系电话").hide(), GridColumn("班级").hide(!session.switches.显示班级),
                           GridColumn("院系").hide(!session.switches.显示院系), GridColumn("有效证件").hide(),
                           GridColumn("证件号码").hide(), GridColumn("累计借阅次数"), GridColumn("未还数量"),
                           GridColumn("登记日期").date(), GridColumn("有效期").date(), GridColumn("状态"),
                           GridColumn("备注").hide(), GridColumn("密码").hide(), GridColumn("卡内金额").money().hide(),
                           GridColumn("登记人"), GridColumn("pic")});
    // 读者编号 is both the grid's key field and the value currentNumber reads for every per-reader
    // action.
    dxDBGrid1->setKeyField(QStringLiteral("读者编号"));

    // Only add, edit and delete depend on rights. The other buttons are enabled regardless of the
    // operator.
    const Rights &r = session.rights;
    ToolButton1->setEnabled(r.qxadddata);
    ToolButton2->setEnabled(r.qxrdxg);
    ToolButton3->setEnabled(r.qxdel);

    connect(ToolButton8, &QToolButton::clicked, this, &TRdSearchFm::RdSearch);
    connect(Button1, &QPushButton::clicked, this, &TRdSearchFm::RdSearch);
    connect(Edit1, &QLineEdit::returnPressed, this, &TRdSearchFm::RdSearch);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        DTP1->setEnabled(on);
        DTP2->setEnabled(on);
    });
    connect(ToolButton1, &QToolButton::clicked, this, &TRdSearchFm::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TRdSearchFm::ToolButton2Click);
    connect(ToolButton12, &QToolButton::clicked, this, &TRdSearchFm::ToolButton12Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TRdSearchFm::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TRdSearchFm::ToolButton4Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TRdSearchFm::ToolButton5Click);
    connect(ToolButton6, &QToolButton::clicked, this, &TRdSearchFm::ToolButton6Click);
    connect(ToolButton9, &QToolButton::clicked, this, &TRdSearchFm::ToolButton9Click);
    connect(ToolButton10, &QToolButton::clicked, this, &TRdSearchFm::ToolButton10Click);
    connect(ToolButton11, &QToolButton::clicked, this, &TRdSearchFm::ToolButton11Click);
    connect(ToolButton13, &QToolButton::clicked, this, &TRdSearchFm::ToolButton13Click);
    connect(ToolButton7, &QToolButton::clicked, this, &QDialog::reject);
    // Enter in the value box searches; it must not also close the window.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    // openList turns a DatabaseError into a warning box, so a failed first query does not stop the
    // window from opening.
    openList(ReaderSearch::allStatement());
    // The top-up button is set once here, from the row count of the first list.
    ToolButton11->setEnabled(dxDBGrid1->rowCount() > 0);
}

// Opens sql with its bound values in the grid. A DatabaseError becomes a warning instead of
// leaving the constructor or slot.
void TRdSearchFm::openList(const QString &sql, const QVariantList &values)
{
    try {
        dxDBGrid1->open(m_db, sql, values);
    } catch (const DatabaseError &e) {
        Messages::warn(this, e.message());
    }
}

// Re-runs the grid's open query. It does nothing while no query is open.
void TRdSearchFm::refreshList()
{
    if (!dxDBGrid1->isOpen())
        return;
    try {
        dxDBGrid1->refresh();
    } catch (const DatabaseError &e) {
        Messages::warn(this, e.message());
    }
}

// Returns an empty string when no row is current. Edit, state change, delete and photo then do
// nothing.
QString TRdSearchFm::currentNumber() const
{
    return dxDBGrid1->currentRow() < 0 ? QString() : dxDBGrid1->value(QStringLiteral("读者编号")).toString();
}

// The trimmed value is written back to Edit1, and the request is built from the search widgets;
// RadioButton1 means an exact match. ReaderSearch::build returns either a refusal text or the SQL
// with its values.
void TRdSearchFm::RdSearch()
{
    Edit1->setText(Edit1->text().trimmed());
    ReaderSearch::Request r;
    r.field = ComboBox1->currentText();
    r.value = Edit1->text();
    r.exact = RadioButton1->isChecked();
    r.byDate = CheckBox1->isChecked();
    r.from = DTP1->date();
    r.to = DTP2->date();
    const ReaderSearch::Statement s = ReaderSearch::build(r);
    if (!s.refusal.isEmpty()) {
        Messages::warn(this, s.refusal);
        return;
    }
    // A swiped card number is cleared, ready for the next card.
    if (!r.value.isEmpty() && r.field == QStringLiteral("读者卡号"))
        Edit1->clear();
    // The new query replaces the grid's contents, and a later refreshList re-runs this query.
    openList(s.sql, s.values);
}

// The add window can save several readers before it closes, so the list is refreshed when savedAny
// reports at least one save.
void TRdSearchFm::ToolButton1Click()
{
    TRdAddFm add(m_db, m_session, this);
    add.exec();
    if (add.savedAny())
        refreshList();
}

// The edit window gets the current number. The list is refreshed only when it closes with
// Accepted.
void TRdSearchFm::ToolButton2Click()
{
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    TRdEditFm edit(m_db, m_session, number, this);
    if (edit.exec() == QDialog::Accepted)
        refreshList();
}

// Same pattern as editing: the state window closes with Accepted only after a change, and the list
// is then refreshed.
void TRdSearchFm::ToolButton12Click()
{
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    TChangeRdStateFm state(m_db, m_session, number, this);
    if (state.exec() == QDialog::Accepted)
        refreshList();
}

// The confirmation shows the current row's 读者姓名. After a DatabaseError the warning is shown and
// the list is left unrefreshed.
void TRdSearchFm::ToolButton3Click()
{
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    const QString name = dxDBGrid1->value(QStringLiteral("读者姓名")).toString();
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

void TRdSearchFm::ToolButton4Click()
{
    refreshList();
}

// Replaces the current search with every row of 读者库, ignoring the search fields and the date
// range.
void TRdSearchFm::ToolButton5Click()
{
    openList(QStringLiteral("select * from 读者库"));
}

// The report is filled from the grid's exportQuery. A DatabaseError stops before the preview
// opens.
void TRdSearchFm::ToolButton6Click()
{
    if (!dxDBGrid1->isOpen())
        return;
    ReaderListReport report;
    try {
        QSqlQuery q = dxDBGrid1->exportQuery();
        report.addReaders(q);
    } catch (const DatabaseError &e) {
        Messages::warn(this, e.message());
        return;
    }
    ReportPreviewDialog::preview(report, QStringLiteral("读者列表"), this);
}

// The cards and the card back text are read in one try block, so a failure of either gives one
// warning and no preview. The library name comes from the session switches.
void TRdSearchFm::ToolButton9Click()
{
    if (!dxDBGrid1->isOpen())
        return;
    QList<LibraryCards::Card> cards;
    QString back;
    try {
        QSqlQuery q = dxDBGrid1->exportQuery();
        cards = LibraryCards::cardsFrom(q);
        back = LibraryCards::backText(m_db);
    } catch (const DatabaseError &e) {
        Messages::warn(this, e.message());
        return;
    }
    const LibraryCards sheet(m_session.switches.图书馆名, back, cards);
    ReportPreviewDialog::preview(sheet, QStringLiteral("借阅证"), this);
}

// Exports the grid's exportQuery with the grid's own column captions, under the name 读者.
void TRdSearchFm::ToolButton10Click()
{
    if (!dxDBGrid1->isOpen())
        return;
    try {
        QSqlQuery q = dxDBGrid1->exportQuery();
        ExcelExportUi::exportQuery(this, q, QStringLiteral("读者"), dxDBGrid1->exportCaptions());
    } catch (const DatabaseError &e) {
        Messages::warn(this, e.message());
    }
}

// Refreshes only on Accepted, so the listed balance changes only after a completed top-up.
void TRdSearchFm::ToolButton11Click()
{
    TRdChongZhiFm topUp(m_db, m_session, currentNumber(), this);
    if (topUp.exec() == QDialog::Accepted)
        refreshList();
}

// Shows the stored pic bytes of the current row in a viewer. Nothing is written back, so the list
// is not refreshed.
void TRdSearchFm::ToolButton13Click()
{
    if (currentNumber().isEmpty())
        return;
    TRdEditPicFm pic(dxDBGrid1->value(QStringLiteral("pic")).toByteArray(), this);
    pic.exec();
}
