// SPDX-License-Identifier: MIT
#include "catalogue/PeriodicalAddWindowUi.h"
#include "catalogue/CatalogueBoxesUi.h"
#include "foundation/DayClock.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/Pinyin.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
using CatalogueBoxes::setComboText;
using CatalogueBoxes::textOf;
} // namespace

// Builds a two-pair-per-row form. Every box that names a 期刊 column is recorded in m_boxOf, so
// resetBoxes, entry and copyStoredIssue reach it by column name rather than by member.
PeriodicalAddWindow::PeriodicalAddWindow(SharedConnection &db, LoginSession &session, QWidget *parent)
    : QDialog(parent), m_db(db), m_session(session)
{
    setObjectName(QStringLiteral("QkAddFm"));
    setWindowTitle(QStringLiteral("添加期刊---字体加重的项必须填写"));
    auto *grid = new QGridLayout;
    int cell = 0;
    // cell counts label/box slots, two per grid row: slot n goes to row n/2, its label in column
    // (n%2)*2 and its box just right of it. A wide box is moved to an even slot and spans three
    // columns, using two slots. For example, 拼音 takes slot 17 (row 8, columns 2–3), so 简介 starts
    // at slot 18: row 9, label in column 0, box spanning columns 1–3. A null column leaves the box
    // out of m_boxOf.
    auto place = [&](const char *caption, bool bold, QWidget *w, const char *name, const char *column, bool wide = false) {
        w->setObjectName(QString::fromLatin1(name));
        if (column)
            m_boxOf.insert(QString::fromUtf8(column), w);
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        if (bold) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
        }
        if (wide && cell % 2)
            ++cell;
        grid->addWidget(label, cell / 2, (cell % 2) * 2);
        grid->addWidget(w, cell / 2, (cell % 2) * 2 + 1, 1, wide ? 3 : 1);
        cell += wide ? 2 : 1;
    };
    auto line = [this] { return new QLineEdit(this); };
    // Editable with NoInsert: the operator may type a value that is not in the list, and it is not
    // added to the list.
    auto combo = [this] {
        auto *c = new QComboBox(this);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    place("编号", true, m_numberEdit = line(), "Edit1", "编号");
    place("名称", true, m_titleEdit = line(), "Edit2", "名称");
    place("条形码", true, m_barcodeEdit = line(), "Edit3", "条形码");
    // The caption 租金级别 edits the 物品级别 column.
    place("租金级别", false, m_itemLevelCombo = combo(), "ComboBox2", "物品级别");
    place("出版社", false, m_publisherCombo = combo(), "ComboBox1", "出版社");
    place("存放位置", false, m_locationCombo = combo(), "ComboBox3", "存放位置");
    place("分类", false, m_categoryCombo = combo(), "ComboBox4", "分类");
    place("二级分类", false, m_subcategoryCombo = combo(), "ComboBox5", "二级分类");
    place("状态", false, m_statusCombo = combo(), "ComboBox6", "状态");
    place("ISSN", false, m_issnEdit = line(), "Edit5", "ISSN");
    place("国内统一刊号", false, m_cnNumberEdit = line(), "Edit6", "国内统一刊号");
    place("邮发代号", false, m_postalCodeEdit = line(), "Edit7", "邮发代号");
    place("第几期", false, m_issueEdit = line(), "Edit8", "第几期");
    place("总第几期", false, m_totalIssueEdit = line(), "Edit9", "总第几期");
    m_publishedDate = new QDateEdit(DayClock::today(), this);
    m_publishedDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_publishedDate->setCalendarPopup(true);
    WindowParts::pickSectionOnClick(m_publishedDate);
    // 出版时间 has no column entry, so entry() reads it from m_publishedDate directly and resetBoxes
    // leaves it as it is.
    place("出版时间", false, m_publishedDate, "DateTimePicker1", nullptr);
    place("价格", true, m_priceEdit = line(), "Edit10", "价格");
    place("数量", true, m_quantityEdit = line(), "Edit4", "数量");
    place("拼音", false, m_pinyinEdit = line(), "Edit11", "py");
    // py is read-only here; only updatePinyin writes it.
    m_pinyinEdit->setEnabled(false);
    m_summaryText = new QPlainTextEdit(this);
    m_summaryText->setMaximumHeight(70);
    place("简介", false, m_summaryText, "Memo1", "简介", true);
    // Price accepts digits and dots and quantity only digits; both accept empty text, which is
    // left to PeriodicalRegistration::check.
    m_priceEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_priceEdit));
    m_quantityEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_quantityEdit));

    m_clearAfterSaveCheck = new QCheckBox(QStringLiteral("保存后清空数据"), this);
    m_clearAfterSaveCheck->setObjectName(QStringLiteral("CheckBox1"));
    // Checked by default, so each successful save clears the form back to the defaults.
    m_clearAfterSaveCheck->setChecked(true);
    m_saveButton = new QPushButton(QStringLiteral("保存"), this);
    m_saveButton->setObjectName(QStringLiteral("Button1"));
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("Button2"));
    // Neither button is auto-default, so Enter in a line edit does not press 保存; Enter in the
    // barcode box is left to copyStoredIssue.
    for (QPushButton *b : {m_saveButton, m_cancelButton})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_clearAfterSaveCheck);
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(m_titleEdit, &QLineEdit::textChanged, this, &PeriodicalAddWindow::updatePinyin);
    connect(m_barcodeEdit, &QLineEdit::returnPressed, this, &PeriodicalAddWindow::copyStoredIssue);
    connect(m_saveButton, &QPushButton::clicked, this, &PeriodicalAddWindow::save);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The boxes get their defaults before the choice lists are filled from each combo's table and
    // column.
    resetBoxes();
    CatalogueBoxes::fillKeepingText(this, m_db,
                                    {{m_publisherCombo, "出版社名", "出版社名"},
                                     {m_itemLevelCombo, "物品级别", "名称"},
                                     {m_locationCombo, "存放位置", "存放位置名"},
                                     {m_categoryCombo, "分类", "名称"},
                                     {m_subcategoryCombo, "二级分类", "名称"}});
    // 状态 offers only these two fixed values, starting at 正常.
    m_statusCombo->addItems({QStringLiteral("正常"), QStringLiteral("不外借")});
    setComboText(m_statusCombo, QStringLiteral("正常"));
}

void PeriodicalAddWindow::setText(const QString &column, const QString &text)
{
    CatalogueBoxes::setTextOf(boxOf(column), text);
}

// Clears every registered column, then writes PeriodicalRegistration's defaults over the cleared
// boxes. Focus returns to 编号 for the next entry.
void PeriodicalAddWindow::resetBoxes()
{
    m_numberEdit->setFocus();
    for (const QString &column : PeriodicalRegistration::boxColumns())
        setText(column, QString());
    const PeriodicalEntry d = PeriodicalRegistration::defaults();
    for (auto it = d.values.begin(); it != d.values.end(); ++it)
        setText(it.key(), it.value());
}

// Reads each registered column as the text of its box; the publication date is taken from the date
// editor.
PeriodicalEntry PeriodicalAddWindow::entry() const
{
    PeriodicalEntry e;
    for (const QString &column : PeriodicalRegistration::boxColumns())
        e.setValue(column, textOf(boxOf(column)));
    e.published = m_publishedDate->date();
    return e;
}

// Runs on textChanged, so both typing and programmatic changes to 名称 (copyStoredIssue, resetBoxes)
// rebuild py.
void PeriodicalAddWindow::updatePinyin()
{
    m_pinyinEdit->setText(PinyinOf(m_titleEdit->text()));
}

// Only the columns returned for the stored barcode are overwritten; other boxes keep what was
// typed. Lookup failures are reported by Messages::attempt.
void PeriodicalAddWindow::copyStoredIssue()
{
    Messages::attempt(this, [&] {
        const auto copied = PeriodicalRegistration(m_db, m_session.OperatorName).fromStoredBarcode(m_barcodeEdit->text());
        for (const auto &[column, text] : copied)
            setText(column, text);
    });
}

// Both check and save return an empty string on success. The first non-empty message is shown, and
// the boxes are kept so the operator can correct them.
void PeriodicalAddWindow::save()
{
    const PeriodicalEntry e = entry();
    QString message = PeriodicalRegistration::check(e);
    if (message.isEmpty())
        message = PeriodicalRegistration(m_db, m_session.OperatorName).save(e);
    if (!message.isEmpty()) {
        Messages::warn(this, message);
        return;
    }
    Messages::info(this, QStringLiteral("保存完毕"));
    // With the box unchecked the values stay, ready for registering a similar issue.
    if (m_clearAfterSaveCheck->isChecked())
        resetBoxes();
}
