// SPDX-License-Identifier: MIT
#include "circulation/ReturnWindowUi.h"
#include "circulation/LendingWindowUi.h"
#include "circulation/CounterFocus.h"
#include "foundation/GridWidget.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// QPointer turns null once the window is destroyed, so current() returns null after a close and
// the next open builds a new window.
QPointer<ReturnWindow> g_open;
} // namespace

// The CounterWindow flag is true only when the config value scanMsgBox is exactly "1".
ReturnWindow::ReturnWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
    : CounterWindow(session.config.scanMsgBox == QLatin1String("1"), parent), m_db(db), m_session(session),
      m_desk(db, session)
{
    // The window registers itself at once, so open() and the lending window's partner lookup find
    // it from here on.
    g_open = this;
    setObjectName(QStringLiteral("BkReturnFm"));
    setWindowTitle(QStringLiteral("归还操作"));
    auto box = [this](const char *name, bool readOnly) { return WindowParts::lineEdit(this, name, readOnly); };
    auto button = [this](const char *name, const QString &text) { return WindowParts::button(this, name, text); };

    m_itemNumberEdit = box("Edit1", false);
    m_barcodeEdit = box("Edit2", false);
    m_readerNumberEdit = box("Edit3", false);
    m_cardNumberEdit = box("Edit8", false);
    m_searchButton = button("Button4", QStringLiteral("搜索"));
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("图书编号"), this));
    search->addWidget(m_itemNumberEdit, 1);
    search->addWidget(new QLabel(QStringLiteral("条形码"), this));
    search->addWidget(m_barcodeEdit, 1);
    search->addWidget(new QLabel(QStringLiteral("读者编号"), this));
    search->addWidget(m_readerNumberEdit, 1);
    search->addWidget(new QLabel(QStringLiteral("读者卡号"), this));
    search->addWidget(m_cardNumberEdit, 1);
    search->addWidget(m_searchButton);

    m_grid = new GridWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // 名称 keeps room for long titles: the widths are fitted to the first loan found.
    m_grid->setColumns({GridColumn("编号"), GridColumn("名称").withWidth(150), GridColumn("条形码"), GridColumn("读者编号"),
                         GridColumn("读者姓名"), GridColumn("借阅日期").date(), GridColumn("借阅经手人"),
                         GridColumn("类别"), GridColumn("应还日期").date()});
    // The key field is id, so the selected grid row gives showCurrent the loan id to read fresh
    // from the database.
    m_grid->setKeyField(QStringLiteral("id"));
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));

    m_currentGroup = new QGroupBox(QStringLiteral("当前记录"), this);
    m_currentGroup->setObjectName(QStringLiteral("GroupBox1"));
    m_loanReaderEdit = box("loanReader", true);
    m_loanReaderNameEdit = box("loanReaderName", true);
    m_loanNumberEdit = box("loanNumber", true);
    m_loanTitleEdit = box("loanTitle", true);
    m_loanDateEdit = box("loanDate", true);
    m_itemShelfEdit = box("itemShelf", true);
    // The operator may overwrite 实际租期 and 实际租金. Overdue days and the fine are read-only and show
    // only what was worked out.
    m_rentDaysEdit = box("Edit4", false);
    m_rentEdit = box("Edit5", false);
    m_overdueDaysEdit = box("Edit6", true);
    m_fineEdit = box("Edit7", true);
    m_currentForm = new QFormLayout(m_currentGroup);
    m_currentForm->addRow(QStringLiteral("读者编号"), m_loanReaderEdit);
    m_currentForm->addRow(QStringLiteral("读者姓名"), m_loanReaderNameEdit);
    m_currentForm->addRow(QStringLiteral("图书编号"), m_loanNumberEdit);
    m_currentForm->addRow(QStringLiteral("名称"), m_loanTitleEdit);
    m_currentForm->addRow(QStringLiteral("借阅日期"), m_loanDateEdit);
    m_currentForm->addRow(QStringLiteral("存放位置"), m_itemShelfEdit);
    m_currentForm->addRow(QStringLiteral("实际租期"), m_rentDaysEdit);
    m_currentForm->addRow(QStringLiteral("实际租金"), m_rentEdit);
    m_currentForm->addRow(QStringLiteral("超期天数"), m_overdueDaysEdit);
    m_currentForm->addRow(QStringLiteral("超期罚金"), m_fineEdit);

    m_damageCheck = new QCheckBox(QStringLiteral("破损/丢失/赔偿"), this);
    m_damageCheck->setObjectName(QStringLiteral("CheckBox1"));
    m_detailsGroup = new QGroupBox(this);
    m_detailsGroup->setObjectName(QStringLiteral("GroupBox2"));
    m_conditionCombo = new QComboBox(m_detailsGroup);
    m_conditionCombo->setObjectName(QStringLiteral("DBComboBox1"));
    // The combo is editable, so a condition other than the three listed can be typed; returnLoan
    // treats only 丢失 specially.
    m_conditionCombo->setEditable(true);
    m_compensationEdit = new QLineEdit(m_detailsGroup);
    m_compensationEdit->setObjectName(QStringLiteral("DBEdit6"));
    m_remarkText = new QPlainTextEdit(m_detailsGroup);
    m_remarkText->setObjectName(QStringLiteral("DBMemo1"));
    m_remarkText->setMaximumHeight(70);
    auto *details = new QFormLayout(m_detailsGroup);
    details->addRow(QStringLiteral("物品状况:"), m_conditionCombo);
    details->addRow(QStringLiteral("赔偿金额:"), m_compensationEdit);
    details->addRow(QStringLiteral("归还备注:"), m_remarkText);

    m_returnButton = button("Button1", QStringLiteral("归还[F9]"));
    m_clearButton = button("Button2", QStringLiteral("取消"));
    m_closeButton = button("Button3", QStringLiteral("退出"));
    auto *side = new QVBoxLayout;
    side->addWidget(m_currentGroup);
    side->addWidget(m_damageCheck);
    side->addWidget(m_detailsGroup);
    side->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_returnButton);
    buttons->addWidget(m_clearButton);
    buttons->addWidget(m_closeButton);
    side->addLayout(buttons);
    auto *list = new QVBoxLayout;
    list->addWidget(m_grid, 1);
    list->addWidget(m_countLabel);
    auto *middle = new QHBoxLayout;
    middle->addLayout(list, 3);
    middle->addLayout(side, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addLayout(middle, 1);
    layout->addWidget(statusLine());
    resize(1000, 560);

    // F5 opens the lending window from here.
    auto *lending = new QAction(QStringLiteral("借阅"), this);
    lending->setObjectName(QStringLiteral("N_Borrow"));
    lending->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(lending);
    connect(lending, &QAction::triggered, this, [this] { LendingWindow::open(this, m_db, m_session, false); });
    // F9 returns wherever the focus is, and leaves it there for the next scan.
    auto *returning = new QAction(QStringLiteral("归还"), this);
    returning->setObjectName(QStringLiteral("returnKey"));
    returning->setShortcut(QKeySequence(Qt::Key_F9));
    addAction(returning);
    connect(returning, &QAction::triggered, this, [this] { returnCurrentLoan(); });

    // Enter in these three boxes counts as a scan, which may return the loan at once (see
    // searchLoans).
    for (QLineEdit *e : {m_itemNumberEdit, m_barcodeEdit, m_readerNumberEdit}) {
        connect(e, &QLineEdit::returnPressed, this, [this] { searchLoans(true); });
        // The filter lets a click select the box's text (see eventFilter).
        e->installEventFilter(this);
    }
    m_cardNumberEdit->installEventFilter(this);
    // Enter in the card box goes through findByCard, which turns the card into a reader number
    // first.
    connect(m_cardNumberEdit, &QLineEdit::returnPressed, this, &ReturnWindow::findByCard);
    connect(m_rentDaysEdit, &QLineEdit::textEdited, this, &ReturnWindow::daysEdited);
    // Once the rent has been typed, daysEdited stops overwriting it; showCurrent clears the mark
    // for each new loan.
    connect(m_rentEdit, &QLineEdit::textEdited, this, [this] { m_rentTyped = true; });
    connect(m_searchButton, &QPushButton::clicked, this, [this] { searchLoans(); });
    connect(m_grid, &GridWidget::currentRowChanged, this, &ReturnWindow::showCurrent);
    // The details group follows the check box, but only its visibility; its values are still sent
    // on return.
    connect(m_damageCheck, &QCheckBox::toggled, m_detailsGroup, &QWidget::setVisible);
    connect(m_returnButton, &QPushButton::clicked, this, [this] { returnCurrentLoan(); });
    connect(m_clearButton, &QPushButton::clicked, this, &ReturnWindow::clearAll);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // Show.
    const LibrarySwitches &s = m_session.switches;
    // The rows are hidden by the switches, but showCurrent still fills their boxes.
    WindowParts::setRowVisible(m_currentForm, m_rentEdit, s.启用租金功能);
    WindowParts::setRowVisible(m_currentForm, m_overdueDaysEdit, s.启用超期罚金);
    WindowParts::setRowVisible(m_currentForm, m_fineEdit, s.启用超期罚金);
    // clearAll closes the grid and empties the current-loan boxes before anything is read.
    clearAll();
    // If reading the focus setting fails, m_focus keeps its prior value, and focusPreferredBox
    // then moves the focus only if that value names a box.
    Messages::attempt(this, [&] { m_focus = CounterFocus::read(m_db).returnFocus; });
    // setChecked(false) on an unchecked box emits no toggled signal, so the group is hidden
    // explicitly as well.
    m_damageCheck->setChecked(false);
    m_detailsGroup->setVisible(false);
    focusPreferredBox();
}

ReturnWindow::~ReturnWindow() = default;

ReturnWindow *ReturnWindow::current()
{
    return g_open.data();
}

void ReturnWindow::open(QWidget *parent, SharedConnection &db, LoginSession &session)
{
    // Only one return window exists at a time. A second open just brings the existing one forward.
    ReturnWindow *w = current();
    if (!w) {
        w = new ReturnWindow(db, session, parent);
        // The window is deleted on close, which nulls g_open. It is a separate, modeless top-level
        // window.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowFlag(Qt::Window);
        w->setModal(false);
    }
    w->show();
    w->raise();
    w->activateWindow();
}

void ReturnWindow::firstFocus()
{
    focusPreferredBox();
}

QDialog *ReturnWindow::partner() const
{
    // This may be null when no lending window is open.
    return LendingWindow::current();
}

void ReturnWindow::clearAll()
{
    // The card box is cleared along with the search and figure boxes.
    for (QLineEdit *e : {m_itemNumberEdit, m_barcodeEdit, m_readerNumberEdit, m_rentDaysEdit, m_rentEdit, m_overdueDaysEdit, m_fineEdit, m_cardNumberEdit})
        e->clear();
    m_itemNumberEdit->selectAll();
    // Closing the grid makes showCurrent find no row, so every current-loan box is emptied.
    m_grid->close();
    showCurrent();
    // The list is cleared before the three conditions are added again, so repeated calls never
    // duplicate them.
    m_conditionCombo->clear();
    m_conditionCombo->addItems({QStringLiteral("完好"), QStringLiteral("破损"), QStringLiteral("丢失")});
    showCount();
}

void ReturnWindow::showCount()
{
    // A closed grid counts as 0 rows.
    m_countLabel->setText(QStringLiteral("当前数量:%1").arg(m_grid->isOpen() ? m_grid->rowCount() : 0));
}

bool ReturnWindow::isSearchBox(const QWidget *w) const
{
    return w && (w == m_itemNumberEdit || w == m_barcodeEdit || w == m_readerNumberEdit || w == m_cardNumberEdit);
}

bool ReturnWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && isSearchBox(qobject_cast<QWidget *>(watched)))
        QTimer::singleShot(0, static_cast<QLineEdit *>(watched), &QLineEdit::selectAll); // a click selects the text
    return CounterWindow::eventFilter(watched, event);
}

void ReturnWindow::selectFocusedBox()
{
    // Only the four search boxes are selected; the focus in a figure box is left alone.
    if (auto *box = qobject_cast<QLineEdit *>(focusWidget()); box && isSearchBox(box))
        box->selectAll();
}

void ReturnWindow::focusPreferredBox()
{
    // m_focus must match one of the three labels exactly; any other value leaves the focus where
    // it is.
    if (m_focus == QStringLiteral("图书编号"))
        m_itemNumberEdit->setFocus();
    else if (m_focus == QStringLiteral("条形码"))
        m_barcodeEdit->setFocus();
    else if (m_focus == QStringLiteral("读者编号"))
        m_readerNumberEdit->setFocus();
    // The next scan replaces what the box holds.
    selectFocusedBox();
}

void ReturnWindow::searchLoans(bool scanned)
{
    // This is the same search as ReturnDesk::search, but run into the grid so the operator can
    // pick a row.
    const QString item = m_itemNumberEdit->text(), barcode = m_barcodeEdit->text(), reader = m_readerNumberEdit->text();
    const BoundQuery query = ReturnDesk::searchQuery(item, barcode, reader);
    if (query.sql.isEmpty()) {
        Messages::warn(this, QStringLiteral("请输入搜索条件!"));
        return;
    }
    // If the search fails, the current-loan boxes and the count keep their previous contents.
    if (!Messages::attempt(this, [&] { m_grid->open(m_db, query.sql, query.values); }))
        return;
    // A barcode scanned into the number box (or the reverse) finds its loan all the same.
    QString column = item.isEmpty() ? (barcode.isEmpty() ? QString() : QStringLiteral("条形码")) : QStringLiteral("编号");
    const BoundQuery other = ReturnDesk::otherKeyQuery(item, barcode, reader);
    if (m_grid->rowCount() == 0 && !other.sql.isEmpty()) {
        if (!Messages::attempt(this, [&] { m_grid->open(m_db, other.sql, other.values); }))
            return;
        if (m_grid->rowCount() > 0)
            column = item.isEmpty() ? QStringLiteral("编号") : QStringLiteral("条形码");
    }
    showCurrent();
    showCount();
    selectFocusedBox();
    // m_hasLoan comes from showCurrent. It is false when no row is current or the loan row could
    // not be read.
    if (!m_hasLoan) {
        QStringList typed;
        for (const QString &t : {item, barcode, reader})
            if (!t.isEmpty())
                typed << t;
        say(Tone::Refusal, QStringLiteral("没有找到未还的借阅记录: %1").arg(typed.join(QLatin1Char(' '))));
        return;
    }
    const int rows = m_grid->rowCount();
    const QString found = column.isEmpty() ? QStringLiteral("找到 %1 条未还记录").arg(rows)
                                           : QStringLiteral("按%1找到 %2 条未还记录").arg(column).arg(rows);
    say(Tone::Done, m_desk.fineNotice(m_desk.figures(m_loan)), found);
    // An automatic return needs a scan, exactly one row and scanReturn set to "1". The search
    // status is passed along so it stays in the detail line.
    if (scanned && rows == 1 && m_session.config.scanReturn == QLatin1String("1"))
        returnCurrentLoan(statusText());
}

void ReturnWindow::findByCard()
{
    // An empty card box does nothing.
    if (m_cardNumberEdit->text().isEmpty())
        return;
    QString reader;
    if (!m_desk.readerOfCard(m_cardNumberEdit->text(), &reader)) {
        say(Tone::Refusal, QStringLiteral("找不到该卡号的资料!"));
        m_cardNumberEdit->selectAll();
        return;
    }
    // The item and barcode boxes are left as they are, so they still narrow the search run with
    // the card's reader.
    m_readerNumberEdit->setText(reader);
    m_cardNumberEdit->clear();
    searchLoans(true);
}

void ReturnWindow::showCurrent()
{
    // Both flags are reset first, so a failure or an empty grid leaves no loan selected and the
    // rent no longer counts as typed.
    m_hasLoan = false;
    m_rentTyped = false;
    if (m_grid->isOpen() && m_grid->currentRow() >= 0) {
        if (!Messages::attempt(this, [&] {
            // The loan is read fresh from the database by id, not taken from the grid's cached
            // values.
            m_hasLoan = m_desk.loan(m_grid->value(QStringLiteral("id")).toLongLong(), &m_loan);
            m_itemShelfEdit->setText(m_hasLoan ? m_desk.shelfOf(m_loan) : QString());
        }))
            m_hasLoan = false;
    }
    // A default LoanRow blanks the text boxes when there is no loan.
    const LoanRow none;
    const LoanRow &r = m_hasLoan ? m_loan : none;
    m_loanReaderEdit->setText(r.读者编号);
    m_loanReaderNameEdit->setText(r.读者姓名);
    m_loanNumberEdit->setText(r.编号);
    m_loanTitleEdit->setText(r.名称);
    m_loanDateEdit->setText(r.借阅日期.toString(QStringLiteral("yyyy-MM-dd")));
    if (!m_hasLoan) {
        m_itemShelfEdit->clear();
        for (QLineEdit *e : {m_rentDaysEdit, m_rentEdit, m_overdueDaysEdit, m_fineEdit})
            e->clear();
        return;
    }
    // The figures are worked out for today each time the row changes.
    const ReturnFigures f = m_desk.figures(m_loan);
    m_rentDaysEdit->setText(QString::number(f.实际租期));
    m_rentEdit->setText(f.实际租金.toString());
    m_overdueDaysEdit->setText(QString::number(f.超期天数));
    m_fineEdit->setText(f.罚金.toString());
    // The condition, compensation and remark come from proposal, so a stored condition or remark
    // reappears for editing.
    const ReturnDesk::Input in = m_desk.proposal(m_loan);
    m_conditionCombo->setCurrentText(in.condition);
    m_compensationEdit->setText(in.compensation);
    m_remarkText->setPlainText(in.remark);
}

namespace {
// 实际租期 as typed: a whole number of days from 0 up; false otherwise.
bool wholeDays(const QString &text, int *days)
{
    bool whole = false;
    *days = text.trimmed().toInt(&whole);
    // " 5 " gives 5; "-2", "2.5" and blank give false.
    return whole && *days >= 0;
}
} // namespace

void ReturnWindow::daysEdited()
{
    // Days typed over carry the rent with them at the loan's daily rate, until the
    // operator types a rent of his own.
    int days = 0;
    // Nothing happens without a loan, after the rent has been typed, or while the days text is not
    // a valid whole number.
    if (m_hasLoan && !m_rentTyped && wholeDays(m_rentDaysEdit->text(), &days))
        m_rentEdit->setText(ReturnFigures::rentFor(days, m_loan.租金).toString());
}

void ReturnWindow::returnCurrentLoan(const QString &before)
{
    // Without a loan, F9 or the button only refreshes the count.
    if (!m_hasLoan) {
        showCount();
        return;
    }
    int days = 0;
    // The days are checked here too, so a bad value puts the focus back in the box instead of only
    // showing a refusal.
    if (!wholeDays(m_rentDaysEdit->text(), &days)) {
        Messages::warn(this, QStringLiteral("实际租期必须是0或正整数!"));
        m_rentDaysEdit->setFocus();
        m_rentDaysEdit->selectAll();
        return;
    }
    ReturnDesk::Input in;
    in.days = m_rentDaysEdit->text();
    in.rent = m_rentEdit->text();
    // The fine is taken from its read-only box, which holds the worked-out value.
    in.fine = Money::fromText(m_fineEdit->text());
    in.condition = m_conditionCombo->currentText();
    in.compensation = m_compensationEdit->text();
    in.remark = m_remarkText->toPlainText();
    // The title and reader are captured for the success message before the grid is reopened.
    const QString title = m_loan.名称;
    const QString reader = QStringLiteral("读者: %1 %2").arg(m_loan.读者编号, m_loan.读者姓名);
    const ReturnDesk::Outcome out = m_desk.returnLoan(m_loan, in);
    if (!out.ok) {
        say(Tone::Refusal, out.message);
        return;
    }
    QStringList detail;
    if (!before.isEmpty())
        detail << before;
    detail << title << reader;
    if (out.readerFound)
        detail << (out.balance < Money() ? QStringLiteral("卡内金额: %1 元 (已透支)") : QStringLiteral("卡内金额: %1 元"))
                      .arg(out.balance.toString());
    say(Tone::Done, out.message, detail.join(QStringLiteral("  ")));
    // The returned loan drops out; the search stays for the next one.
    Messages::attempt(this, [&] { m_grid->open(m_db, m_grid->statement(), m_grid->values()); });
    focusPreferredBox();
    // showCurrent then moves to whichever row is current in the refreshed grid, or blanks the
    // boxes if none is left.
    showCurrent();
    showCount();
}
