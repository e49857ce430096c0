// SPDX-License-Identifier: MIT
#include "circulation/LendingWindowUi.h"
#include "circulation/ReturnWindowUi.h"
#include "circulation/ItemChoiceDialog.h"
#include "circulation/ItemPickerDialog.h"
#include "circulation/ReaderPickerDialog.h"
#include "circulation/ReaderOpenLoansWindowUi.h"
#include "circulation/CounterFocus.h"
#include "circulation/ReceiptPrinter.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Guarded pointer to the open lending window; it turns null by itself when that window is deleted,
// which WA_DeleteOnClose does on close.
QPointer<LendingWindow> g_open;
} // namespace

// Scan messages come as boxes too when scanMsgBox is "1"; m_desk keeps the reader and the pending
// list, and the widgets only show them.
LendingWindow::LendingWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
    : CounterWindow(session.config.scanMsgBox == QLatin1String("1"), parent), m_db(db), m_session(session),
      m_desk(db, session)
{
    // Set at once, so open() finds this window and raises it instead of building a second one.
    g_open = this;
    setObjectName(QStringLiteral("BkBorrowFm"));
    setWindowTitle(QStringLiteral("借阅- 首先查询确定读者身份,然后确定预借的图书信息.被借物信息出现在下面列表后点击借出,完成操作."));
    // Display boxes are read-only; only the reader key box and the item key box are built with
    // readOnly false for typing.
    auto box = [this](const char *name, bool readOnly = true) {
        return WindowParts::lineEdit(this, name, readOnly);
    };
    auto button = [this](const char *name, const QString &text) { return WindowParts::button(this, name, text); };

    // The reader.
    auto *readerBox = new QGroupBox(QStringLiteral("读者信息"), this);
    readerBox->setObjectName(QStringLiteral("GroupBox1"));
    // The operator types a reader number or a card number here; Enter runs findReader.
    m_readerKeyEdit = box("Edit1", false);
    m_readerNumberEdit = box("DBEdit1");
    m_readerNameEdit = box("readerName");
    m_readerSexEdit = box("readerSex");
    m_readerCategoryEdit = box("readerCategory");
    m_readerOpenLoansEdit = box("readerOpenLoans");
    m_readerLoansEverEdit = box("readerLoansEver");
    m_readerStateEdit = box("readerState");
    m_readerBalanceEdit = box("readerBalance");
    m_readerExpiryEdit = box("readerExpiry");
    // These three show the reader category's limit, days and rent; clearAll also empties them
    // explicitly.
    m_loanLimitEdit = box("Edit3");
    m_loanDaysEdit = box("Edit4");
    m_readerRentEdit = box("Edit5");
    auto *readerLookup = new QHBoxLayout;
    readerLookup->addWidget(m_readerKeyEdit, 1);
    readerLookup->addWidget(new QLabel(QStringLiteral("[回车]"), this));
    m_readerForm = new QFormLayout;
    m_readerForm->addRow(QStringLiteral("读者编号"), readerLookup);
    m_readerForm->addRow(QStringLiteral("当前读者"), m_readerNumberEdit);
    m_readerForm->addRow(QStringLiteral("读者姓名"), m_readerNameEdit);
    m_readerForm->addRow(QStringLiteral("性别"), m_readerSexEdit);
    m_readerForm->addRow(QStringLiteral("类别"), m_readerCategoryEdit);
    m_readerForm->addRow(QStringLiteral("未还数量"), m_readerOpenLoansEdit);
    m_readerForm->addRow(QStringLiteral("累计借阅次数"), m_readerLoansEverEdit);
    m_readerForm->addRow(QStringLiteral("状态"), m_readerStateEdit);
    m_readerForm->addRow(QStringLiteral("卡内金额"), m_readerBalanceEdit);
    m_readerForm->addRow(QStringLiteral("有效期"), m_readerExpiryEdit);
    m_readerForm->addRow(QStringLiteral("借阅数量限制"), m_loanLimitEdit);
    m_readerForm->addRow(QStringLiteral("借阅天数"), m_loanDaysEdit);
    m_readerForm->addRow(QStringLiteral("租金"), m_readerRentEdit);
    readerBox->setLayout(m_readerForm);

    // The item.
    m_itemGroup = new QGroupBox(QStringLiteral("图书"), this);
    m_itemGroup->setObjectName(QStringLiteral("GroupBox2"));
    m_bookRadio = new QRadioButton(QStringLiteral("图书"), this);
    m_periodicalRadio = new QRadioButton(QStringLiteral("期刊"), this);
    m_numberRadio = new QRadioButton(QStringLiteral("编号"), this);
    m_barcodeRadio = new QRadioButton(QStringLiteral("条形码"), this);
    m_bookRadio->setObjectName(QStringLiteral("RadioButton1"));
    m_periodicalRadio->setObjectName(QStringLiteral("RadioButton2"));
    m_numberRadio->setObjectName(QStringLiteral("RadioButton3"));
    m_barcodeRadio->setObjectName(QStringLiteral("RadioButton4"));
    // Two exclusive groups: one picks the table, the other the key column, so each pair switches
    // on its own although all four sit in one row.
    auto *tables = new QButtonGroup(this);
    tables->addButton(m_bookRadio);
    tables->addButton(m_periodicalRadio);
    auto *keys = new QButtonGroup(this);
    keys->addButton(m_numberRadio);
    keys->addButton(m_barcodeRadio);
    // Defaults until the stored counter choice is read at the end of the constructor.
    m_bookRadio->setChecked(true);
    m_numberRadio->setChecked(true);
    // This label's text is replaced with the key column's name whenever the key choice changes.
    m_itemKeyLabel = new QLabel(QStringLiteral("编号"), this);
    m_itemKeyLabel->setObjectName(QStringLiteral("Label12"));
    m_itemKeyEdit = box("Edit2", false);
    m_itemKeyLabel->setBuddy(m_itemKeyEdit);
    m_findItemButton = button("Button7", QStringLiteral("确定"));
    m_enterHintLabel = new QLabel(QStringLiteral("[回车]"), this);
    m_enterHintLabel->setObjectName(QStringLiteral("enterHint"));
    m_itemNumberEdit = box("itemNumber");
    m_itemNameEdit = box("itemName");
    m_itemBarcodeEdit = box("itemBarcode");
    m_itemClassEdit = box("itemClass");
    m_itemCountEdit = box("itemCount");
    m_itemShelfEdit = box("itemShelf");
    m_itemPublisherEdit = box("itemPublisher");
    m_itemPriceEdit = box("itemPrice");
    m_itemLevelEdit = box("DBEdit5");
    m_levelRentEdit = box("Edit6");
    auto *choice = new QHBoxLayout;
    for (QRadioButton *r : {m_bookRadio, m_periodicalRadio, m_numberRadio, m_barcodeRadio})
        choice->addWidget(r);
    choice->addStretch();
    auto *itemLookup = new QHBoxLayout;
    itemLookup->addWidget(m_itemKeyLabel);
    itemLookup->addWidget(m_itemKeyEdit, 1);
    itemLookup->addWidget(m_findItemButton);
    itemLookup->addWidget(m_enterHintLabel);
    m_itemForm = new QFormLayout;
    m_itemForm->addRow(QStringLiteral("编号"), m_itemNumberEdit);
    m_itemForm->addRow(QStringLiteral("名称"), m_itemNameEdit);
    m_itemForm->addRow(QStringLiteral("条形码"), m_itemBarcodeEdit);
    m_itemForm->addRow(QStringLiteral("分类"), m_itemClassEdit);
    m_itemForm->addRow(QStringLiteral("数量"), m_itemCountEdit);
    m_itemForm->addRow(QStringLiteral("存放位置"), m_itemShelfEdit);
    m_itemForm->addRow(QStringLiteral("出版社"), m_itemPublisherEdit);
    m_itemForm->addRow(QStringLiteral("价格"), m_itemPriceEdit);
    m_itemForm->addRow(QStringLiteral("物品级别"), m_itemLevelEdit);
    m_itemForm->addRow(QStringLiteral("级别租金"), m_levelRentEdit);
    auto *itemLayout = new QVBoxLayout(m_itemGroup);
    itemLayout->addLayout(choice);
    itemLayout->addLayout(itemLookup);
    itemLayout->addLayout(m_itemForm);

    // The pending list and the buttons.
    m_pendingList = new QTreeWidget(this);
    m_pendingList->setObjectName(QStringLiteral("ListView1"));
    m_pendingList->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("条形码"), QStringLiteral("名称"),
                                QStringLiteral("类别"), QStringLiteral("天数"), QStringLiteral("租金"),
                                QStringLiteral("物品级别"), QStringLiteral("应还日期")});
    m_pendingList->setRootIsDecorated(false);
    m_pendingList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Column 2 is 名称; it takes the width the other columns leave.
    m_pendingList->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_printAfterLendingCheck = new QCheckBox(QStringLiteral("借出后打印"), this);
    m_printAfterLendingCheck->setObjectName(QStringLiteral("CheckBox1"));
    m_lendButton = button("Button1", QStringLiteral("借出[F9]"));
    m_removeLineButton = button("Button6", QStringLiteral("取消"));
    m_clearAllButton = button("Button2", QStringLiteral("取消全部"));
    m_openLoansButton = button("Button8", QStringLiteral("显示未还记录"));
    m_closeButton = button("Button4", QStringLiteral("退出"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_countLabel);
    buttons->addStretch();
    buttons->addWidget(m_printAfterLendingCheck);
    for (QPushButton *b : {m_lendButton, m_removeLineButton, m_clearAllButton, m_openLoansButton, m_closeButton})
        buttons->addWidget(b);

    auto *top = new QHBoxLayout;
    top->addWidget(readerBox, 1);
    top->addWidget(m_itemGroup, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pendingList, 1);
    layout->addLayout(buttons);
    // The status line comes from CounterWindow and sits below everything else.
    layout->addWidget(statusLine());
    resize(900, 640);

    auto *returning = new QAction(QStringLiteral("归还"), this);
    returning->setObjectName(QStringLiteral("N_Return"));
    returning->setShortcut(QKeySequence(Qt::Key_F6));
    // Added to the window itself, so F6 works wherever in it the focus is.
    addAction(returning);
    connect(returning, &QAction::triggered, this, [this] { ReturnWindow::open(this, m_db, m_session); });
    // F9 lends wherever the focus is, and leaves it there.
    auto *lending = new QAction(QStringLiteral("借出"), this);
    lending->setObjectName(QStringLiteral("lendKey"));
    lending->setShortcut(QKeySequence(Qt::Key_F9));
    addAction(lending);
    connect(lending, &QAction::triggered, this, &LendingWindow::lendPendingItems);
    // The receipt is sent after the commit, so a printer failure arrives after the success
    // message; addToStatus appends it, turns the line red and beeps, but never raises a box.
    connect(&ReceiptPrinter::failures(), &ReceiptFailures::failed, this,
            [this](const QString &port) { addToStatus(Tone::Refusal, QStringLiteral("小票未能打印 (%1)").arg(port)); });

    connect(m_readerKeyEdit, &QLineEdit::returnPressed, this, &LendingWindow::findReader);
    connect(m_itemKeyEdit, &QLineEdit::returnPressed, this, [this] {
        // Enter searches only when winA is "1"; otherwise it leaves a hint as detail only, which
        // neither beeps nor raises a box, and the 确定 button does the search.
        if (m_session.config.winA == QLatin1String("1"))
            findItem();
        else
            say(Tone::Done, QString(), QStringLiteral("回车不查找物品, 请按\"确定\" (本机设置可改为回车查找)"));
    });
    // The filter turns a double-click into a picker and a click into select-all on both key boxes.
    m_readerKeyEdit->installEventFilter(this);
    m_itemKeyEdit->installEventFilter(this);
    connect(m_findItemButton, &QPushButton::clicked, this, &LendingWindow::findItem);
    connect(m_lendButton, &QPushButton::clicked, this, &LendingWindow::lendPendingItems);
    connect(m_removeLineButton, &QPushButton::clicked, this, &LendingWindow::removeSelectedLine);
    connect(m_clearAllButton, &QPushButton::clicked, this, &LendingWindow::clearAll);
    connect(m_openLoansButton, &QPushButton::clicked, this, &LendingWindow::showOpenLoans);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Only the first radio of each exclusive pair is connected: switching to the other radio
    // unchecks this one, so toggled fires on every change of table or key.
    connect(m_bookRadio, &QRadioButton::toggled, this, [this] { m_itemGroup->setTitle(ItemTables::name(itemTable())); });
    connect(m_numberRadio, &QRadioButton::toggled, this, [this] { m_itemKeyLabel->setText(ItemTables::column(itemKey())); });
    // A choice made leaves the focus in the item box, ready for the next scan.
    for (QRadioButton *r : {m_bookRadio, m_periodicalRadio, m_numberRadio, m_barcodeRadio})
        connect(r, &QRadioButton::clicked, this, &LendingWindow::selectItemKey);

    // Show.
    clearAll();
    const bool winA = m_session.config.winA == QLatin1String("1");
    // With Enter searching, the 确定 button is hidden and the [回车] hint shown; without it, the
    // reverse.
    m_findItemButton->setVisible(!winA);
    m_enterHintLabel->setVisible(winA);
    m_printAfterLendingCheck->setChecked(m_session.config.jieChuHouDaYin == QLatin1String("1"));
    const LibrarySwitches &s = m_session.switches;
    // Rows follow the rent switches as dailyRent() does: with rent on, the reader's rent shows
    // under 启用读者租金, otherwise the item level and its rent; the balance shows only with rent on.
    WindowParts::setRowVisible(m_readerForm, m_readerBalanceEdit, s.启用租金功能);
    WindowParts::setRowVisible(m_readerForm, m_readerRentEdit, s.启用租金功能 && s.启用读者租金);
    WindowParts::setRowVisible(m_itemForm, m_levelRentEdit, s.启用租金功能 && !s.启用读者租金);
    WindowParts::setRowVisible(m_itemForm, m_itemLevelEdit, s.启用租金功能 && !s.启用读者租金);
    WindowParts::setRowVisible(m_readerForm, m_readerExpiryEdit, s.启用读者有效期);
    // Checking the stored key radio fires toggled, so the item label follows it.
    Messages::attempt(this, [&] {
        const CounterFocus focus = CounterFocus::read(m_db);
        (focus.lendingKey == ItemKey::Barcode ? m_barcodeRadio : m_numberRadio)->setChecked(true);
    });
    m_readerKeyEdit->setFocus();
}

LendingWindow::~LendingWindow() = default;

LendingWindow *LendingWindow::current()
{
    return g_open.data();
}

void LendingWindow::open(QWidget *parent, SharedConnection &db, LoginSession &session, bool modal)
{
    // An open window is only brought to the front; parent and modal are ignored for it.
    if (LendingWindow *w = current()) {
        w->show();
        w->raise();
        w->activateWindow();
        return;
    }
    auto *w = new LendingWindow(db, session, parent);
    // Deleted on close, which also clears g_open.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Run modally only while no return window is open, since a modal run would keep that window
    // from being used beside this one.
    if (modal && !ReturnWindow::current()) {
        w->exec();
        return;
    }
    // Otherwise a separate, modeless top-level window, so the two counters can stand side by side.
    w->setWindowFlag(Qt::Window);
    w->setModal(false);
    w->show();
}

void LendingWindow::firstFocus()
{
    m_readerKeyEdit->setFocus();
}

QDialog *LendingWindow::partner() const
{
    return ReturnWindow::current();
}

bool LendingWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && (edit == m_readerKeyEdit || edit == m_itemKeyEdit)) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            // The double-click is consumed, so the edit does not also select a word.
            edit == m_readerKeyEdit ? pickReader() : pickItem();
            return true;
        }
        // Deferred to the event loop: the edit still handles this release and places the cursor,
        // which would otherwise undo an immediate selectAll.
        if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, edit, &QLineEdit::selectAll); // a click selects the text
    }
    return QDialog::eventFilter(watched, event);
}

ItemTable LendingWindow::itemTable() const
{
    return m_periodicalRadio->isChecked() ? ItemTable::Periodical : ItemTable::Book;
}

ItemKey LendingWindow::itemKey() const
{
    return m_barcodeRadio->isChecked() ? ItemKey::Barcode : ItemKey::Number;
}

void LendingWindow::clearAll()
{
    // The desk is cleared first, so showReader() and the count below show the emptied state.
    m_desk.clear();
    m_pendingList->clear();
    showReader();
    showItem(nullptr);
    for (QLineEdit *e : {m_readerKeyEdit, m_itemKeyEdit, m_loanLimitEdit, m_loanDaysEdit, m_readerRentEdit, m_levelRentEdit})
        e->clear();
    m_readerKeyEdit->setFocus();
    showCount();
}

void LendingWindow::showReader()
{
    // Numbers and money show empty, not 0, while no reader is current.
    const bool has = m_desk.hasReader();
    const LendingReader &r = m_desk.reader();
    m_readerNumberEdit->setText(r.读者编号);
    m_readerNameEdit->setText(r.读者姓名);
    m_readerSexEdit->setText(r.性别);
    m_readerCategoryEdit->setText(r.类别);
    m_readerOpenLoansEdit->setText(has ? QString::number(r.未还数量) : QString());
    m_readerLoansEverEdit->setText(has ? QString::number(r.累计借阅次数) : QString());
    m_readerStateEdit->setText(r.状态);
    m_readerBalanceEdit->setText(has ? r.卡内金额.toString() : QString());
    // An invalid date, as with no reader or no expiry, gives an empty text.
    m_readerExpiryEdit->setText(r.有效期.toString(QStringLiteral("yyyy-MM-dd")));
    m_loanLimitEdit->setText(has ? QString::number(r.借阅数量限制) : QString());
    m_loanDaysEdit->setText(has ? QString::number(r.借阅天数) : QString());
    m_readerRentEdit->setText(has ? r.租金.toString() : QString());
}

void LendingWindow::showItem(const LendingItem *item)
{
    const LendingItem none;
    // A default item empties the text boxes; count and price test item itself, so they show empty
    // rather than 0.
    const LendingItem &i = item ? *item : none;
    m_itemNumberEdit->setText(i.编号);
    m_itemNameEdit->setText(i.名称);
    m_itemBarcodeEdit->setText(i.条形码);
    m_itemClassEdit->setText(i.分类);
    m_itemCountEdit->setText(item ? QString::number(i.数量) : QString());
    m_itemShelfEdit->setText(i.存放位置);
    m_itemPublisherEdit->setText(i.出版社);
    m_itemPriceEdit->setText(item ? i.价格.toString() : QString());
    m_itemLevelEdit->setText(i.levelText());
}

void LendingWindow::showCount()
{
    m_countLabel->setText(QStringLiteral("当前数量:%1").arg(m_desk.pending().size()));
}

void LendingWindow::selectItemKey()
{
    m_itemKeyEdit->setFocus();
    m_itemKeyEdit->selectAll();
}

void LendingWindow::findReader()
{
    // A database error is shown like a refusal; either way lookUpReader has already dropped any
    // earlier reader, so showReader() empties the boxes.
    QString refusal;
    try {
        refusal = m_desk.lookUpReader(m_readerKeyEdit->text());
    } catch (const DatabaseError &e) {
        refusal = e.message();
    }
    showReader();
    // The pending list survives a refused reader; only the reader boxes change.
    if (!refusal.isEmpty()) {
        say(Tone::Refusal, refusal);
        m_readerKeyEdit->setFocus();
        m_readerKeyEdit->selectAll();
        return;
    }
    const LendingReader &r = m_desk.reader();
    // Empty text keeps a successful lookup on the status line, never in a box.
    say(Tone::Done, QString(), QStringLiteral("读者: %1 %2").arg(r.读者编号, r.读者姓名));
    // The key box is emptied for the next reader, and the focus moves to the item box for the
    // scan.
    m_readerKeyEdit->clear();
    selectItemKey();
}

void LendingWindow::findItem()
{
    const ItemTable table = itemTable();
    const QString value = m_itemKeyEdit->text();
    LendingDesk::Found found;
    // When the attempt fails, nothing on screen changes.
    if (!Messages::attempt(this, [&] { found = m_desk.findItems(table, itemKey(), value); }))
        return;
    if (found.rows.isEmpty()) {
        // Nothing of an earlier item stays on screen to be taken for this one.
        showItem(nullptr);
        // showItem() does not touch the level rent box, so it is emptied here.
        m_levelRentEdit->clear();
        say(Tone::Refusal, found.message);
        // Without a reader the refusal was about the reader, so the focus goes back to the reader
        // box.
        if (m_desk.hasReader()) {
            selectItemKey();
        } else {
            m_readerKeyEdit->setFocus();
            m_readerKeyEdit->selectAll();
        }
        return;
    }
    int index = 0;
    // Several rows share the value: the choice dialog reruns the search with found.key, the column
    // that actually matched, so it lists the same rows. Closing it without a choice keeps index 0,
    // the first row; if two rows share a 编号, the last of them is taken.
    if (found.rows.size() > 1) {
        ItemChoiceDialog pick(m_db, table, found.key, value, this);
        pick.exec();
        for (int i = 0; i < found.rows.size(); ++i)
            if (found.rows[i].编号 == pick.chosenNumber())
                index = i;
    }
    const LendingItem item = found.rows.at(index);
    showItem(&item);
    // For example "按条形码找到: A001 " followed by the item's title.
    const QString foundBy = QStringLiteral("按%1找到: %2 %3").arg(ItemTables::column(found.key), value, item.名称);
    LendingDesk::Admission a;
    if (!Messages::attempt(this, [&] { a = m_desk.admit(item); }))
        return;
    // The level rent shows even when the item is refused.
    m_levelRentEdit->setText(a.levelRent.toString());
    if (a.outcome == LendingDesk::Outcome::Refused) {
        // A note comes before the found text, so "数量不足." is followed by "全部借出, 最早应还 …" and then
        // the 按…找到 part.
        say(Tone::Refusal, a.message, a.note.isEmpty() ? foundBy : a.note + QStringLiteral("  ") + foundBy);
        selectItemKey();
        return;
    }
    if (a.outcome == LendingDesk::Outcome::Listed) {
        // admit() appends a listed line at the end, so last() is it; the tree gets its row at the
        // same position, which removeSelectedLine() relies on.
        const PendingLine &line = m_desk.pending().last();
        const QString due = line.应还日期.toString(QStringLiteral("yyyy-MM-dd"));
        auto *row = new QTreeWidgetItem(m_pendingList, {line.编号, line.条形码, line.名称, line.类别(),
                                                    QString::number(line.天数), line.租金.toString(), line.物品级别, due});
        m_pendingList->setCurrentItem(row);
        const QString detail = foundBy + QStringLiteral(", 应还日期 ") + due;
        if (a.warning.isEmpty())
            say(Tone::Done, QString(), detail);
        else
            say(Tone::Refusal, a.warning, detail);
    } else {
        // AlreadyListed: nothing is added; the status only says what was found.
        say(Tone::Done, QString(), foundBy);
    }
    selectItemKey();
    showCount();
}

void LendingWindow::lendPendingItems()
{
    if (!m_desk.hasReader()) {
        // Same wording as the desk's own refusal when no reader is current.
        say(Tone::Refusal, QStringLiteral("请输入读者编号后按回车!"));
        m_readerKeyEdit->setFocus();
        return;
    }
    if (m_desk.pending().isEmpty())
        return;
    // Taken before lend(), which drops the reader on success.
    const QString reader = m_desk.reader().读者编号 + QLatin1Char(' ') + m_desk.reader().读者姓名;
    const LendingDesk::LendResult r = m_desk.lend(m_printAfterLendingCheck->isChecked());
    // On failure the desk keeps the reader and the list, so the operator can correct things and
    // press F9 again.
    if (!r.ok) {
        // Nothing was lent; the list stays for the operator.
        say(Tone::Refusal, r.message);
        return;
    }
    QStringList due;
    // Distinct due dates in loan order, joined with 、; every loan uses the reader's 借阅天数, so a
    // single date is the usual case.
    for (const LentLoan &loan : r.loans)
        if (const QString d = loan.应还日期.toString(QStringLiteral("yyyy-MM-dd")); !due.contains(d))
            due << d;
    // clearAll leaves the status line alone, so the message said next is what stays.
    clearAll();
    say(Tone::Done, r.message,
        QStringLiteral("读者: %1, %2 件, 应还日期 %3").arg(reader).arg(r.loans.size()).arg(due.join(QStringLiteral("、"))));
}

void LendingWindow::removeSelectedLine()
{
    QTreeWidgetItem *row = m_pendingList->currentItem();
    if (!row)
        return;
    // The tree's rows are in the desk's pending order, so the row's index is the line's index.
    const int index = m_pendingList->indexOfTopLevelItem(row);
    // Answering no keeps both the line and its row.
    if (!Messages::ask(this, QStringLiteral("您是否要删除\" %1\",\"%2\"").arg(row->text(0), row->text(2))))
        return;
    m_desk.removeLine(index);
    delete row;
    showCount();
}

void LendingWindow::showOpenLoans()
{
    // Uses the reader number on screen, which is empty when no reader is current.
    ReaderOpenLoansWindow window(m_db, m_readerNumberEdit->text(), this);
    window.exec();
}

void LendingWindow::pickReader()
{
    ReaderPickerDialog pick(m_db, this);
    // A cancelled picker or an empty choice leaves the reader box as it was.
    if (pick.exec() != QDialog::Accepted || pick.chosen().isEmpty())
        return;
    m_readerKeyEdit->setText(pick.chosen());
    findReader();
}

void LendingWindow::pickItem()
{
    // The picker hands back the 条形码 when the key is Barcode and the 编号 otherwise, so findItem()
    // searches it in the same column.
    ItemPickerDialog pick(m_db, itemTable(), itemKey(), this);
    if (pick.exec() != QDialog::Accepted || pick.chosen().isEmpty())
        return;
    m_itemKeyEdit->setText(pick.chosen());
    findItem();
}
