// SPDX-License-Identifier: MIT
#include "catalogue/BookAddWindowUi.h"
#include "catalogue/BookManagementWindowUi.h"
#include "catalogue/BookRegistration.h"
#include "catalogue/CallNumber.h"
#include "catalogue/CatalogueBoxesUi.h"
#include "catalogue/CatalogueOutputUi.h"
#include "catalogue/CatalogueReports.h"
#include "catalogue/CopyCatalogueWindowUi.h"
#include "catalogue/NetLookupWindowUi.h"
#include "catalogue/PublisherLookup.h"
#include "foundation/Isbn.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/PagedReport.h"
#include "foundation/SharedConnection.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
using CatalogueBoxes::setComboText;

QLineEdit *edit(QWidget *parent, const char *name)
{
    // Each box gets a fixed object name from a Latin-1 literal and is owned by its parent.
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}
QComboBox *combo(QWidget *parent, const char *name)
{
    // Editable so any value can be typed. NoInsert keeps typed text out of the item list.
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}
void allow(QLineEdit *e, const char *pattern)
{
    // The validator is parented to the edit and deleted with it. It must match the whole text, so
    // [0-9]* admits only digits or an empty box.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), e));
}
QLabel *caption(const QString &text, bool bold, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // Bold marks the fields that must be filled, as the window title states.
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}
} // namespace

BookAddWindow::BookAddWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
    : QDialog(parent), m_db(db), m_session(session)
{
    setObjectName(QStringLiteral("BkAddFm"));
    setWindowTitle(QStringLiteral("添加图书---字体加重的项必须填写"));
    m_numberEdit = edit(this, "Edit1");
    m_barcodeEdit = edit(this, "Edit3");
    m_titleText = new QPlainTextEdit(this);
    m_titleText->setObjectName(QStringLiteral("Edit2"));
    m_titleText->setMaximumHeight(52);
    m_locationCombo = combo(this, "ComboBox4");
    m_callNumberEdit = edit(this, "Edit4");
    m_publisherCombo = combo(this, "ComboBox3");
    m_sequenceNumberEdit = edit(this, "Edit18");
    m_categoryCombo = combo(this, "ComboBox1");
    m_isbnEdit = edit(this, "Edit10");
    m_subcategoryCombo = combo(this, "ComboBox2");
    m_publishedEdit = edit(this, "Edit21");
    m_classNumberEdit = edit(this, "Edit5");
    m_a1Combo = combo(this, "ComboBox6");
    m_quantityEdit = edit(this, "Edit6");
    m_pagesEdit = edit(this, "Edit16");
    m_attachmentCombo = combo(this, "ComboBox7");
    m_authorEdit = edit(this, "Edit8");
    m_editionEdit = edit(this, "Edit11");
    m_translatorEdit = edit(this, "Edit9");
    m_documentEdit = edit(this, "Edit12");
    m_priceEdit = edit(this, "Edit7");
    m_statusCombo = combo(this, "ComboBox9");
    m_pinyinEdit = edit(this, "Edit13");
    // Read-only for the operator: updatePinyin fills it from the title on every change.
    m_pinyinEdit->setEnabled(false);
    m_itemLevelCombo = combo(this, "ComboBox8");
    m_sourceCombo = combo(this, "ComboBox10");
    m_currencyCombo = combo(this, "ComboBox5");
    m_donorEdit = edit(this, "Edit17");
    m_a2Combo = combo(this, "ComboBox11");
    m_a3Combo = combo(this, "ComboBox12");
    m_summaryText = new QPlainTextEdit(this);
    m_summaryText->setObjectName(QStringLiteral("Memo1"));
    m_summaryText->setMaximumHeight(70);
    allow(m_sequenceNumberEdit, "[0-9]*");
    allow(m_quantityEdit, "[0-9]*");
    allow(m_priceEdit, "[0-9.]*");

    // The captions of the three extra combos come from the session switches, so their labels vary
    // between installations.
    m_a1Label = caption(m_session.switches.a1Caption, false, this);
    m_a2Label = caption(m_session.switches.a2Caption, false, this);
    m_a3Label = caption(m_session.switches.a3Caption, false, this);
    m_donorLabel = caption(QStringLiteral("捐赠人"), false, this);
    // Kept as a member so updateDonorBox can hide the label together with its box.
    m_donorLabel->setObjectName(QStringLiteral("LabelDonor"));

    auto *boxes = new QGridLayout;
    int row = 0, col = 0;
    // Puts the label in grid column 2*col and the widget beside it. A span of 2 stretches the
    // widget over three columns. For example, the title at col 0 has its label in column 0 and its
    // box in columns 1–3; col becomes 2, so the row advances.
    auto add = [&](QLabel *label, QWidget *w, int span = 1) {
        boxes->addWidget(label, row, col * 2);
        boxes->addWidget(w, row, col * 2 + 1, 1, span * 2 - 1);
        col += span;
        if (col >= 2) {
            col = 0;
            ++row;
        }
    };
    // fromUtf8 keeps the Chinese captions intact. bold defaults to false for optional fields.
    auto text = [this](const char *t, bool bold = false) { return caption(QString::fromUtf8(t), bold, this); };
    add(text("图书编号", true), m_numberEdit);
    add(text("条形码", true), m_barcodeEdit);
    add(text("书名", true), m_titleText, 2);
    add(text("存放位置"), m_locationCombo);
    add(text("索书号"), m_callNumberEdit);
    add(text("出版社"), m_publisherCombo);
    add(text("种次号"), m_sequenceNumberEdit);
    add(text("分类"), m_categoryCombo);
    add(text("ISBN"), m_isbnEdit);
    add(text("二级分类"), m_subcategoryCombo);
    add(text("出版时间"), m_publishedEdit);
    add(text("分类号"), m_classNumberEdit);
    add(m_a1Label, m_a1Combo);
    add(text("数量", true), m_quantityEdit);
    add(text("页数"), m_pagesEdit);
    add(text("附件"), m_attachmentCombo);
    add(text("作者"), m_authorEdit);
    add(text("版次"), m_editionEdit);
    add(text("译者"), m_translatorEdit);
    add(text("电子文档"), m_documentEdit);
    add(text("价格"), m_priceEdit);
    add(text("状态"), m_statusCombo);
    add(text("拼音"), m_pinyinEdit);
    add(text("物品级别"), m_itemLevelCombo);
    add(text("来源"), m_sourceCombo);
    add(text("币种"), m_currencyCombo);
    add(m_donorLabel, m_donorEdit);
    add(m_a2Label, m_a2Combo);
    add(m_a3Label, m_a3Combo);
    // Closes a half-filled row so the summary starts at column 0. With 26 single boxes after the
    // title, the last row is already complete; the check only matters if a box is added or
    // removed.
    if (col != 0) {
        col = 0;
        ++row;
    }
    add(text("简介"), m_summaryText, 2);

    m_saveButton = new QPushButton(QStringLiteral("保存"), this);
    m_saveButton->setObjectName(QStringLiteral("Button1"));
    m_closeButton = new QPushButton(QStringLiteral("关闭"), this);
    m_closeButton->setObjectName(QStringLiteral("Button2"));
    m_netLookupButton = new QPushButton(QStringLiteral("ok"), this);
    m_netLookupButton->setObjectName(QStringLiteral("Button4"));
    m_netLookupButton->setText(QStringLiteral("联网录入")); // the network lookup by ISBN, offered visibly
    connect(m_netLookupButton, &QPushButton::clicked, this, [this] {
        // Reuses an existing lookup child, so repeated clicks show the same window rather than a
        // new one.
        NetLookupWindow *lookup = findChild<NetLookupWindow *>();
        (lookup ? lookup : new NetLookupWindow(this))->show();
    });
    // With autoDefault off, Return in a line edit does not press a dialog button. Return in the
    // barcode, ISBN and class number boxes reaches their own handlers instead.
    for (QPushButton *b : {m_saveButton, m_closeButton, m_netLookupButton})
        b->setAutoDefault(false);
    m_clearAfterSaveCheck = new QCheckBox(QStringLiteral("保存后清空数据"), this);
    m_clearAfterSaveCheck->setObjectName(QStringLiteral("CheckBox1"));
    // Boxes are cleared after a successful save by default.
    m_clearAfterSaveCheck->setChecked(true);
    m_autoNumberCheck = new QCheckBox(QStringLiteral("自动编号"), this);
    m_autoNumberCheck->setObjectName(QStringLiteral("CheckBox2"));
    m_printLabelsCheck = new QCheckBox(QStringLiteral("打印标签"), this);
    m_printLabelsCheck->setObjectName(QStringLiteral("CheckBox3"));
    m_copiesCheck = new QCheckBox(QStringLiteral("录入多册(数量)"), this);
    m_copiesCheck->setObjectName(QStringLiteral("CheckBox4"));
    m_copiesEdit = edit(this, "Edit19");
    allow(m_copiesEdit, "[0-9]*");
    m_copiesEdit->setMaximumWidth(60);
    m_separatorEdit = edit(this, "Edit20");
    m_separatorEdit->setMaximumWidth(40);

    m_autoNumberGroup = new QGroupBox(QStringLiteral("自动编号--先输入前缀再输入起始值"), this);
    m_autoNumberGroup->setObjectName(QStringLiteral("GroupBox2"));
    m_prefixEdit = edit(m_autoNumberGroup, "Edit14");
    m_prefixEdit->setText(QStringLiteral("A"));
    m_startValueEdit = edit(m_autoNumberGroup, "Edit15");
    m_startValueEdit->setText(QStringLiteral("1"));
    allow(m_startValueEdit, "[0-9.]*");
    m_useAutoNumberButton = new QPushButton(QStringLiteral("使用自动编号"), m_autoNumberGroup);
    m_useAutoNumberButton->setObjectName(QStringLiteral("Button3"));
    m_useAutoNumberButton->setAutoDefault(false);
    auto *autoLayout = new QHBoxLayout(m_autoNumberGroup);
    autoLayout->addWidget(new QLabel(QStringLiteral("前缀"), m_autoNumberGroup));
    autoLayout->addWidget(m_prefixEdit);
    autoLayout->addWidget(new QLabel(QStringLiteral("起始值"), m_autoNumberGroup));
    autoLayout->addWidget(m_startValueEdit);
    autoLayout->addWidget(m_useAutoNumberButton);
    // Hidden until the auto-number box is checked, through the toggled connection below.
    m_autoNumberGroup->hide();

    auto *options = new QHBoxLayout;
    options->addWidget(m_clearAfterSaveCheck);
    options->addWidget(m_autoNumberCheck);
    options->addWidget(m_printLabelsCheck);
    options->addWidget(m_copiesCheck);
    options->addWidget(m_copiesEdit);
    options->addWidget(new QLabel(QStringLiteral("间隔字符"), this));
    options->addWidget(m_separatorEdit);
    options->addStretch();
    options->addWidget(m_netLookupButton);
    options->addWidget(m_saveButton);
    options->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(options);
    layout->addWidget(m_autoNumberGroup);

    connect(m_titleText, &QPlainTextEdit::textChanged, this, &BookAddWindow::updatePinyin);
    // Return runs the full barcode check. Every keystroke also refills the ISBN from the barcode.
    connect(m_barcodeEdit, &QLineEdit::returnPressed, this, &BookAddWindow::checkBarcode);
    connect(m_barcodeEdit, &QLineEdit::textEdited, this, &BookAddWindow::fillIsbnFromBarcode);
    connect(m_isbnEdit, &QLineEdit::returnPressed, this, &BookAddWindow::fillBarcodeFromIsbn);
    connect(m_classNumberEdit, &QLineEdit::returnPressed, this, &BookAddWindow::proposeCallNumber);
    connect(m_sourceCombo, &QComboBox::currentTextChanged, this, &BookAddWindow::updateDonorBox);
    connect(m_autoNumberCheck, &QCheckBox::toggled, m_autoNumberGroup, &QWidget::setVisible);
    connect(m_saveButton, &QPushButton::clicked, this, &BookAddWindow::save);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_useAutoNumberButton, &QPushButton::clicked, this, &BookAddWindow::startAutoNumber);
    // Clicks on these two boxes are handled in eventFilter.
    m_numberEdit->installEventFilter(this);
    m_documentEdit->installEventFilter(this);

    // Opening: captions, counter, copy options, empty lists, the reset, the lists.
    m_copiesEdit->clear();
    // The dot is only the starting value: save normalises the separator through
    // BookRegistration::separator and writes it back.
    m_separatorEdit->setText(QStringLiteral("."));
    m_numberEdit->clear();
    resetBoxes();
    fillLists();
    // These two fixed lists are added after fillLists, which fills only the ten table-backed
    // combos.
    m_statusCombo->addItems({QStringLiteral("正常"), QStringLiteral("不外借")});
    m_sourceCombo->addItems({QStringLiteral("购买"), QStringLiteral("捐赠")});
    setComboText(m_statusCombo, QStringLiteral("正常"));
    setComboText(m_sourceCombo, QStringLiteral("购买"));
    // Called directly so the donor row starts hidden for a purchase, whether or not setComboText
    // emitted a change.
    updateDonorBox();

    // Copy cataloguing over Z39.50/SRU, beside this window as the network lookup is; made
    // last so that it ends the tab order.
    m_copyCatalogueButton = new QPushButton(QStringLiteral("联机编目(F3)"), this);
    m_copyCatalogueButton->setObjectName(QStringLiteral("ButtonCopyCatalogue"));
    m_copyCatalogueButton->setAutoDefault(false);
    // Placed immediately after the network lookup button in the options row.
    options->insertWidget(options->indexOf(m_netLookupButton) + 1, m_copyCatalogueButton);
    connect(m_copyCatalogueButton, &QPushButton::clicked, this, &BookAddWindow::openCopyCatalogue);
    // F3 works anywhere in this window, not only when the button has focus.
    auto *copyKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(copyKey, &QShortcut::activated, this, &BookAddWindow::openCopyCatalogue);
}

void BookAddWindow::openCopyCatalogue()
{
    // Reuses an open child window. raise and activateWindow bring it to the front if it is already
    // shown.
    CopyCatalogueWindow *w = findChild<CopyCatalogueWindow *>();
    if (!w)
        w = new CopyCatalogueWindow(m_db, m_session, this);
    w->show();
    w->raise();
    w->activateWindow();
}

void BookAddWindow::fillLists()
{
    // Each triple pairs a combo with a table and the column whose values fill it.
    CatalogueBoxes::fillKeepingText(this, m_db,
                                    {{m_categoryCombo, "分类", "名称"},
                                     {m_subcategoryCombo, "二级分类", "名称"},
                                     {m_publisherCombo, "出版社名", "出版社名"},
                                     {m_locationCombo, "存放位置", "存放位置名"},
                                     {m_currencyCombo, "币种", "币种"},
                                     {m_attachmentCombo, "附件名", "附件名"},
                                     {m_itemLevelCombo, "物品级别", "名称"},
                                     {m_a1Combo, "a1", "名称"},
                                     {m_a2Combo, "a2", "名称"},
                                     {m_a3Combo, "a3", "名称"}});
}

void BookAddWindow::resetBoxes()
{
    // Focus goes to the number box so the next record starts there. That box is not in the clear
    // list below, so its text survives a reset.
    m_numberEdit->setFocus();
    // Defaults are read once. Only the barcode, document, quantity, pages and price boxes and four
    // combos take default values; everything else stays empty.
    const BookEntry d = BookEntry::defaults();
    for (QLineEdit *e : {m_barcodeEdit, m_callNumberEdit, m_classNumberEdit, m_quantityEdit, m_priceEdit, m_authorEdit, m_translatorEdit, m_isbnEdit, m_editionEdit, m_documentEdit, m_pinyinEdit, m_pagesEdit,
                         m_donorEdit, m_sequenceNumberEdit, m_publishedEdit})
        e->clear();
    m_titleText->clear();
    m_summaryText->clear();
    for (QComboBox *c : {m_categoryCombo, m_subcategoryCombo, m_publisherCombo, m_locationCombo, m_currencyCombo, m_a1Combo, m_attachmentCombo, m_itemLevelCombo,
                         m_statusCombo, m_sourceCombo, m_a2Combo, m_a3Combo})
        setComboText(c, QString());
    m_barcodeEdit->setText(d.value(QStringLiteral("条形码")));
    m_documentEdit->setText(d.value(QStringLiteral("图片地址")));
    m_quantityEdit->setText(d.value(QStringLiteral("数量")));
    m_pagesEdit->setText(d.value(QStringLiteral("页数")));
    m_priceEdit->setText(d.value(QStringLiteral("价格")));
    setComboText(m_statusCombo, d.value(QStringLiteral("状态")));
    setComboText(m_itemLevelCombo, d.value(QStringLiteral("物品级别")));
    setComboText(m_sourceCombo, d.value(QStringLiteral("来源")));
    setComboText(m_currencyCombo, d.value(QStringLiteral("币种")));
}

BookEntry BookAddWindow::entry() const
{
    BookEntry e;
    const struct {
        const char *column;
        QWidget *box;
    } boxes[] = {{"编号", m_numberEdit},    {"条形码", m_barcodeEdit},   {"名称", m_titleText},       {"存放位置", m_locationCombo},
                 {"索书号", m_callNumberEdit},   {"出版社", m_publisherCombo}, {"zch", m_sequenceNumberEdit},     {"分类", m_categoryCombo},
                 {"isbn", m_isbnEdit},   {"二级分类", m_subcategoryCombo}, {"出版时间", m_publishedEdit}, {"分类号", m_classNumberEdit},
                 {"a1", m_a1Combo},  {"数量", m_quantityEdit},     {"页数", m_pagesEdit},     {"附件", m_attachmentCombo},
                 {"作者", m_authorEdit},    {"版次", m_editionEdit},    {"译者", m_translatorEdit},      {"图片地址", m_documentEdit},
                 {"价格", m_priceEdit},    {"状态", m_statusCombo}, {"py", m_pinyinEdit},       {"物品级别", m_itemLevelCombo},
                 {"来源", m_sourceCombo}, {"币种", m_currencyCombo}, {"捐赠人", m_donorEdit},  {"a2", m_a2Combo},
                 {"a3", m_a3Combo}, {"简介", m_summaryText}};
    // The widget type decides how the text is read. Every box in the table is a line edit, combo
    // or plain text edit, so all 30 columns get a value, even an empty one or a hidden donor box.
    for (const auto &b : boxes) {
        QString text;
        if (auto *line = qobject_cast<QLineEdit *>(b.box))
            text = line->text();
        else if (auto *c = qobject_cast<QComboBox *>(b.box))
            text = c->currentText();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(b.box))
            text = memo->toPlainText();
        e.setValue(QString::fromUtf8(b.column), text);
    }
    return e;
}

bool BookAddWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_numberEdit && event->type() == QEvent::MouseButtonRelease) {
        // Selecting on release means a click selects the whole number, so typing replaces it.
        m_numberEdit->selectAll();
    } else if (watched == m_documentEdit && event->type() == QEvent::MouseButtonPress) {
        // Returning true swallows the press, so the edit never handles it itself and the file
        // dialog is the only way to fill the box.
        chooseDocument();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void BookAddWindow::chooseDocument()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("电子文档"));
    // A cancelled dialog returns an empty name, which keeps the previous path.
    if (!file.isEmpty())
        m_documentEdit->setText(file);
}

void BookAddWindow::updatePinyin()
{
    m_pinyinEdit->setText(BookRegistration::pinyin(m_titleText->toPlainText()));
}

void BookAddWindow::findPublisherByBarcode()
{
    const PublisherMatch m = PublisherMatch::byBarcode(m_db, m_barcodeEdit->text());
    // Without a match the ISBN and publisher boxes are left as they are.
    if (!m.found)
        return;
    m_isbnEdit->setText(m.isbnPrefix);
    setComboText(m_publisherCombo, m.name);
}

void BookAddWindow::checkBarcode()
{
    // The warning appears only when the config value bcCc is "1" and the barcode is already
    // stored.
    Messages::attempt(this, [&] {
        findPublisherByBarcode();
        const bool stored = BookRegistration(m_db, m_session.OperatorName).barcodeStored(m_barcodeEdit->text());
        if (m_session.config.bcCc == QLatin1String("1") && stored)
            Messages::info(this, QStringLiteral("提示:数据库中已经有该条码!"));
    });
    fillIsbnFromBarcode(); // the key's release follows
}

void BookAddWindow::fillIsbnFromBarcode()
{
    // Runs on every barcode edit, so the ISBN box always holds the converted current barcode text.
    m_isbnEdit->setText(Isbn13To10(m_barcodeEdit->text()));
}

void BookAddWindow::fillBarcodeFromIsbn()
{
    m_barcodeEdit->setText(Isbn10To13(m_isbnEdit->text()));
}

void BookAddWindow::proposeCallNumber()
{
    Messages::attempt(this, [&] {
        const CallNumber c = CallNumber::propose(m_db, m_classNumberEdit->text());
        // An invalid proposal leaves both boxes as they were.
        if (!c.isValid())
            return;
        m_callNumberEdit->setText(c.callNumber);
        m_sequenceNumberEdit->setText(QString::number(c.zch));
    });
}

void BookAddWindow::updateDonorBox()
{
    // Trimmed so that spaces around the word still count as a donation. Any other source hides and
    // empties the donor box, so entry reads an empty donor.
    const bool donated = m_sourceCombo->currentText().trimmed() == QStringLiteral("捐赠");
    m_donorEdit->setVisible(donated);
    m_donorLabel->setVisible(donated);
    if (!donated)
        m_donorEdit->clear();
}

void BookAddWindow::startAutoNumber()
{
    // On failure the number box keeps its text.
    if (!m_autoNumber.start(m_prefixEdit->text(), m_startValueEdit->text())) {
        Messages::warn(this, QStringLiteral("起始值必须是整数!"));
        return;
    }
    m_numberEdit->setText(m_autoNumber.current());
}

void BookAddWindow::save()
{
    // Written back so the box shows the separator actually used for the copies.
    m_separatorEdit->setText(BookRegistration::separator(m_separatorEdit->text()));
    // Stays 0 when the multi-copy option is off. Otherwise copiesCheck fills it, and a non-empty
    // problem stops the save with focus on the copies box.
    int copies = 0;
    if (m_copiesCheck->isChecked()) {
        m_copiesEdit->setText(m_copiesEdit->text().trimmed());
        const QString problem = BookRegistration::copiesCheck(m_copiesEdit->text(), &copies);
        if (!problem.isEmpty()) {
            Messages::warn(this, problem);
            m_copiesEdit->setFocus();
            return;
        }
    }
    BookEntry e = entry();
    // Nothing is inserted until the required fields are filled.
    if (!e.requiredFilled()) {
        QApplication::beep();
        Messages::warn(this, BookRegistration::requiredMessage());
        return;
    }
    const BookRegistration registration(m_db, m_session.OperatorName);
    // One result per record. e is read again afterwards for the call number and sequence number
    // shown in the boxes.
    const QList<BookInsertResult> results = registration.save(e, copies, m_separatorEdit->text());
    // The class-number proposals of the copies show in the boxes.
    m_callNumberEdit->setText(e.value(QStringLiteral("索书号")));
    m_sequenceNumberEdit->setText(e.value(QStringLiteral("zch")));
    QList<CatalogueReports::RegistrationLabel> labels;
    int stored = 0;
    // Each failed record shows its own warning, and the remaining results are still counted.
    for (const BookInsertResult &r : results) {
        if (!r.stored) {
            Messages::warn(this, r.message);
            continue;
        }
        ++stored;
        if (m_printLabelsCheck->isChecked())
            labels.append({m_titleText->toPlainText(), m_numberEdit->text(), r.callNumber, m_classNumberEdit->text(), m_barcodeEdit->text()});
    }
    if (!labels.isEmpty()) {
        // All labels go into one report preview, after the save loop.
        const auto report = CatalogueReports::registrationLabels(labels);
        CatalogueOutput::preview(this, *report, QStringLiteral("图书标签"));
    }
    // Nothing stored: the boxes keep what was typed so the operator can correct it.
    if (stored == 0)
        return;
    // Reached only when at least one record was stored.
    BookManagementWindow::showRecentInOpenWindow();
    Messages::info(this, QStringLiteral("保存完毕,请继续录入下一条!"));
    // The reset leaves the number box alone. With auto-numbering on, the next number then replaces
    // it; with it off, the old number stays for the next entry.
    if (m_clearAfterSaveCheck->isChecked())
        resetBoxes();
    if (m_autoNumberCheck->isChecked())
        m_numberEdit->setText(m_autoNumber.advance());
}
