// SPDX-License-Identifier: MIT
#include "maintenance/LibrarySettingsWindowUi.h"
#include "foundation/IniFile.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "maintenance/LibrarySettings.h"

#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The boxes of the library group: column, caption, objectName.
struct Box {
    // column is the key in m_edits and in the row, caption is the label text, name is the widget's
    // object name.
    const char *column, *caption, *name;
};
// The seven library boxes in form order. For the fine, the caption 超期日罚金 differs from its column
// 超期每日罚金.
const Box kBoxes[] = {
    {"图书馆名", "图书馆名", "LibraryNameEdit"}, {"地址", "地址", "AddressEdit"},
    {"电话", "电话", "PhoneEdit"},              {"负责人", "负责人", "ManagerEdit"},
    {"超期每日罚金", "超期日罚金", "FineEdit"},  {"押金倍数", "押金倍数", "DepositEdit"},
    {"开户费", "开户费", "FeeEdit"},
};
// The three list-name boxes, keyed by the columns a1, a2 and a3.
const Box kListNames[] = {{"a1", "a1Name:", "A1Edit"}, {"a2", "a2Name:", "A2Edit"}, {"a3", "a3Name:", "A3Edit"}};
// The switch check boxes: column (also the caption), objectName.
const QPair<const char *, const char *> kSwitches[] = {
    {"借出时打印清单", "PrintListCheck"}, {"借阅数量限制功能", "LoanLimitCheck"},
    {"启用超期罚金", "OverdueFineCheck"}, {"启用读者租金", "ReaderRentCheck"},
    {"启用读者有效期", "ReaderExpiryCheck"}, {"启用租金功能", "RentCheck"},
    {"显示院系", "ShowFacultyCheck"}, {"显示班级", "ShowClassCheck"},
    {"启用预定功能", "ReservationCheck"}, {"启用押金功能", "DepositCheck"},
};

// Sets the object name and returns the same pointer with its own type, so a widget can be created,
// named and stored in one expression.
template <typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

// Builds three tabs: basic settings, card back text and web notice. loadSettings runs after every
// widget exists and m_edits is filled. The two ini boxes come from the session's config, not from
// a fresh read of the ini file.
LibrarySettingsWindow::LibrarySettingsWindow(SharedConnection &db, const LoginSession &session, QWidget *parent,
                             const QString &iniPath)
    : QDialog(parent), m_db(db), m_iniPath(iniPath.isEmpty() ? AppConfig::defaultIniPath() : iniPath)
{
    setWindowTitle(QStringLiteral("系统设置"));
    auto *tabs = named(new QTabWidget(this), "PageControl1");

    // Page one: the library, the focus groups, the switches and the list names.
    auto *main = new QWidget(tabs);
    auto *library = new QGroupBox(QStringLiteral("图书馆信息"), main);
    auto *form = new QFormLayout(library);
    // Rows follow the order of kBoxes. m_edits is keyed by column name, and loadSettings and
    // saveSettings find their boxes by that key.
    for (const Box &b : kBoxes) {
        auto *edit = named(new QLineEdit(library), b.name);
        auto *label = new QLabel(QString::fromUtf8(b.caption), library);
        // Only the 开户费 label is bold, since save refuses an empty fee.
        if (QString::fromUtf8(b.column) == QStringLiteral("开户费")) {
            QFont bold = label->font();
            bold.setBold(true); // required
            label->setFont(bold);
        }
        form->addRow(label, edit);
        m_edits.insert(QString::fromUtf8(b.column), edit);
    }

    auto *returnGroup = named(new QGroupBox(QStringLiteral("归还焦点"), main), "ReturnFocusGroup");
    // The radio buttons of one group box are exclusive within it. None starts checked, so a None
    // choice stays visible as three unchecked buttons.
    m_returnBookNumberRadio = named(new QRadioButton(QStringLiteral("图书编号"), returnGroup), "ReturnBookNumberRadio");
    m_returnReaderNumberRadio = named(new QRadioButton(QStringLiteral("读者编号"), returnGroup), "ReturnReaderNumberRadio");
    m_returnBarcodeRadio = named(new QRadioButton(QStringLiteral("条形码"), returnGroup), "ReturnBarcodeRadio");
    auto *rl = new QHBoxLayout(returnGroup);
    rl->addWidget(m_returnBookNumberRadio);
    rl->addWidget(m_returnReaderNumberRadio);
    rl->addWidget(m_returnBarcodeRadio);
    auto *lendGroup = named(new QGroupBox(QStringLiteral("借阅焦点"), main), "LendFocusGroup");
    m_lendNumberRadio = named(new QRadioButton(QStringLiteral("编号"), lendGroup), "LendNumberRadio");
    m_lendBarcodeRadio = named(new QRadioButton(QStringLiteral("条形码"), lendGroup), "LendBarcodeRadio");
    auto *ll = new QHBoxLayout(lendGroup);
    ll->addWidget(m_lendNumberRadio);
    ll->addWidget(m_lendBarcodeRadio);

    auto *switches = new QGroupBox(QStringLiteral("功能开关"), main);
    auto *grid = new QGridLayout(switches);
    int n = 0;
    // The switches fill a three-column grid: box n goes to row n / 3, column n % 3. The hidden
    // 启用押金功能 is skipped without advancing n, so the nine visible boxes fill rows 0 to 2 and n ends
    // at 9.
    for (const auto &s : kSwitches) {
        auto *box = named(new QCheckBox(QString::fromUtf8(s.first), switches), s.second);
        m_switches.insert(QString::fromUtf8(s.first), box);
        if (QString::fromUtf8(s.first) == QStringLiteral("启用押金功能")) {
            box->setVisible(false); // bound, but hidden
            continue;
        }
        grid->addWidget(box, n / 3, n % 3);
        ++n;
    }
    m_barcodeRepeatCheck = named(new QCheckBox(QStringLiteral("图书录入时-条码重复提示"), switches), "BarcodeRepeatCheck");
    m_remindCheck = named(new QCheckBox(QStringLiteral("自动提醒逾期记录"), switches), "RemindCheck");
    // The two ini boxes go on row n / 3 + 1, that is row 4, below the switches; the first one
    // spans two columns.
    grid->addWidget(m_barcodeRepeatCheck, n / 3 + 1, 0, 1, 2);
    grid->addWidget(m_remindCheck, n / 3 + 1, 2);

    auto *lists = new QGroupBox(QStringLiteral("列表名称"), main);
    auto *listForm = new QHBoxLayout(lists);
    // Each list name shows as a label followed by its box, all three on one line.
    for (const Box &b : kListNames) {
        auto *edit = named(new QLineEdit(lists), b.name);
        listForm->addWidget(new QLabel(QString::fromUtf8(b.caption), lists));
        listForm->addWidget(edit);
        m_edits.insert(QString::fromUtf8(b.column), edit);
    }

    auto *mainLayout = new QGridLayout(main);
    // The library group spans two rows of column 0; the return and lend focus groups stack beside
    // it, with the switches and list names across the full width below.
    mainLayout->addWidget(library, 0, 0, 2, 1);
    mainLayout->addWidget(returnGroup, 0, 1);
    mainLayout->addWidget(lendGroup, 1, 1);
    mainLayout->addWidget(switches, 2, 0, 1, 2);
    mainLayout->addWidget(lists, 3, 0, 1, 2);
    tabs->addTab(main, QStringLiteral("基本设置"));

    m_cardBackText = named(new QPlainTextEdit(tabs), "CardBackMemo");
    tabs->addTab(m_cardBackText, QStringLiteral("借阅证背面文字"));
    // The web catalogue's page: its notice and whether readers may reserve there.
    auto *web = new QWidget(tabs);
    m_webReserveCheck = named(new QCheckBox(QStringLiteral("网上预定"), web), "WebReserveCheck");
    m_reserveDaysSpin = named(new QSpinBox(web), "ReserveDaysSpin");
    // The days range from 1 to 365. save writes any value below 1 as 1 as well.
    m_reserveDaysSpin->setRange(1, 365);
    m_reserveDaysSpin->setSuffix(QStringLiteral(" 天"));
    m_webNoticeText = named(new QPlainTextEdit(web), "WebNoticeMemo");
    auto *reserveRow = new QHBoxLayout;
    reserveRow->addWidget(m_webReserveCheck);
    reserveRow->addWidget(new QLabel(QStringLiteral("预定天数"), web));
    reserveRow->addWidget(m_reserveDaysSpin);
    reserveRow->addStretch();
    auto *webLayout = new QVBoxLayout(web);
    webLayout->addLayout(reserveRow);
    webLayout->addWidget(m_webNoticeText, 1);
    tabs->addTab(web, QStringLiteral("网站公告"));

    m_saveButton = named(new QPushButton(QStringLiteral("保存"), this), "Button1");
    m_cancelButton = named(new QPushButton(QStringLiteral("取消"), this), "Button2");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    connect(m_saveButton, &QPushButton::clicked, this, &LibrarySettingsWindow::saveSettings);
    connect(m_cancelButton, &QPushButton::clicked, this, &LibrarySettingsWindow::closeWindow);

    loadSettings();
    // A box is ticked only when its config value is exactly "1".
    m_barcodeRepeatCheck->setChecked(session.config.bcCc == QLatin1String("1"));
    m_remindCheck->setChecked(session.config.remindYN == QLatin1String("1"));
}

// When load fails, 保存 is disabled, so the empty boxes cannot be written over the stored row.
void LibrarySettingsWindow::loadSettings()
{
    LibrarySettingsRow r;
    if (!Messages::attempt(this, [&] { r = LibrarySettings::load(m_db); })) {
        m_saveButton->setEnabled(false);
        return;
    }
    // The ten keys are exactly the columns of kBoxes and kListNames, so m_edits.value finds a box
    // for every one of them.
    const QMap<QString, QString> texts{
        {QStringLiteral("图书馆名"), r.图书馆名}, {QStringLiteral("地址"), r.地址},
        {QStringLiteral("电话"), r.电话},         {QStringLiteral("负责人"), r.负责人},
        {QStringLiteral("超期每日罚金"), r.超期每日罚金}, {QStringLiteral("押金倍数"), r.押金倍数},
        {QStringLiteral("开户费"), r.开户费},     {QStringLiteral("a1"), r.a1},
        {QStringLiteral("a2"), r.a2},             {QStringLiteral("a3"), r.a3}};
    for (auto it = texts.begin(); it != texts.end(); ++it)
        m_edits.value(it.key())->setText(it.value());
    using RF = LibrarySettingsRow::ReturnFocus;
    using LF = LibrarySettingsRow::LendFocus;
    // On this fresh window, a None choice leaves every button of its group unchecked; checking one
    // button unchecks the others of its group.
    m_returnBookNumberRadio->setChecked(r.returnFocus == RF::BookNumber);
    m_returnReaderNumberRadio->setChecked(r.returnFocus == RF::ReaderNumber);
    m_returnBarcodeRadio->setChecked(r.returnFocus == RF::Barcode);
    m_lendNumberRadio->setChecked(r.lendFocus == LF::Number);
    m_lendBarcodeRadio->setChecked(r.lendFocus == LF::Barcode);
    // Walks the check boxes rather than the row, so the hidden 启用押金功能 box is set too; a key
    // missing from the row gives false.
    for (auto it = m_switches.begin(); it != m_switches.end(); ++it)
        it.value()->setChecked(r.switches.value(it.key()));
    m_cardBackText->setPlainText(r.借阅证背面文字);
    m_webNoticeText->setPlainText(r.WebNotice);
    m_webReserveCheck->setChecked(r.网上预定);
    // The spin box clamps the value to 1…365, so a stored 0 shows as 1 and would be saved as 1.
    m_reserveDaysSpin->setValue(r.预定天数);
}

// Gathers the state of every widget into a fresh row and hands it to LibrarySettings::save
// together with the two ini boxes.
void LibrarySettingsWindow::saveSettings()
{
    LibrarySettingsRow r;
    auto text = [this](const char *column) { return m_edits.value(QString::fromUtf8(column))->text(); };
    r.图书馆名 = text("图书馆名");
    r.地址 = text("地址");
    r.电话 = text("电话");
    r.负责人 = text("负责人");
    r.超期每日罚金 = text("超期每日罚金");
    r.押金倍数 = text("押金倍数");
    r.开户费 = text("开户费");
    r.a1 = text("a1");
    r.a2 = text("a2");
    r.a3 = text("a3");
    using RF = LibrarySettingsRow::ReturnFocus;
    using LF = LibrarySettingsRow::LendFocus;
    // The first checked button decides; with exclusive buttons at most one is checked, and none
    // gives None.
    r.returnFocus = m_returnBookNumberRadio->isChecked()     ? RF::BookNumber
        : m_returnReaderNumberRadio->isChecked()             ? RF::ReaderNumber
        : m_returnBarcodeRadio->isChecked()                  ? RF::Barcode
                                                        : RF::None;
    r.lendFocus = m_lendNumberRadio->isChecked() ? LF::Number : m_lendBarcodeRadio->isChecked() ? LF::Barcode : LF::None;
    for (auto it = m_switches.begin(); it != m_switches.end(); ++it)
        r.switches.insert(it.key(), it.value()->isChecked());
    r.借阅证背面文字 = m_cardBackText->toPlainText();
    r.WebNotice = m_webNoticeText->toPlainText();
    r.网上预定 = m_webReserveCheck->isChecked();
    r.预定天数 = m_reserveDaysSpin->value();

    // The ini file is opened on each save, at the path chosen in the constructor.
    IniFile ini(m_iniPath);
    const LibrarySettings::SaveResult saved =
        LibrarySettings::save(m_db, r, ini, m_barcodeRepeatCheck->isChecked(), m_remindCheck->isChecked());
    // The box shows what is saved: a1 trimmed or "密级".
    if (!saved.field.isEmpty() || saved.ok) {
        const QString a1 = r.a1.trimmed();
        m_edits.value(QStringLiteral("a1"))->setText(a1.isEmpty() ? QStringLiteral("密级") : a1);
    }
    if (!saved.ok) {
        Messages::warn(this, saved.message);
        // An empty or unknown field gives a null pointer from m_edits.value, and no box takes the
        // focus.
        if (QLineEdit *box = m_edits.value(saved.field))
            box->setFocus();
        return;
    }
    Messages::info(this, saved.message);
    accept();
}

// 取消 closes the dialog without writing the ini or the database.
void LibrarySettingsWindow::closeWindow()
{
    reject();
}
