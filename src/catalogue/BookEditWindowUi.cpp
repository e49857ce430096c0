// SPDX-License-Identifier: MIT
#include "catalogue/BookEditWindowUi.h"
#include "catalogue/BookEditing.h"
#include "catalogue/CallNumber.h"
#include "catalogue/PublisherLookup.h"
#include "catalogue/StockChangeWindowUi.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QUrl>

namespace {
using namespace CatalogueBoxes;
// The boxes in the window's order; a1, a2 and a3 take the session's captions.
const QList<Box> kBoxes = {
    {"编号", "图书编号", Line},           {"条形码", "条形码", Line},
    {"名称", "书名", Memo},               {"出版社", "出版社", Combo, "出版社名", "出版社名"},
    {"分类", "分类", Combo, "分类", "名称"}, {"二级分类", "二级分类", Combo, "二级分类", "名称"},
    {"存放位置", "存放位置", Combo, "存放位置", "存放位置名"},
    {"a1", nullptr, Combo, "a1", "名称"}, {"a2", nullptr, Combo, "a2", "名称"},
    {"a3", nullptr, Combo, "a3", "名称"}, {"附件", "附件", Combo, "附件名", "附件名"},
    {"币种", "币种", Combo, "币种", "币种"}, {"物品级别", "物品级别", Combo, "物品级别", "名称"},
    {"状态", "状态", Combo},              {"来源", "来源", Combo},
    {"捐赠人", "捐赠人", Line},           {"作者", "作者", Line},
    {"译者", "译者", Line},               {"页数", "页数", Line},
    {"版次", "版次", Line},               {"isbn", "ISBN", Line},
    {"出版时间", "出版时间", Line},       {"价格", "价格", Line},
    {"分类号", "分类号", Line},           {"索书号", "索书号", Line},
    {"zch", "种次号", Line},              {"数量", "数量(库存)", Line},
    {"入库时间", "入库时间", DateBox},    {"绝对地址", "电子文档", Line},
    {"py", "拼音", Line},                 {"简介", "简介", Memo},
};
} // namespace

// Builds the boxes, then the buttons and connections, then loads the book. buildBoxes runs from
// this constructor, so this class's buttonBeside is the one called, and m_stockButton and
// m_runButton are set before the connects below.
BookEditWindow::BookEditWindow(SharedConnection &db, LoginSession &session, const QString &bookNumber, QWidget *parent)
    : CatalogueEditDialog(db, session, QStringLiteral("图书"), parent)
{
    setObjectName(QStringLiteral("BkEditFm"));
    setWindowTitle(QStringLiteral("图书编辑"));
    QGridLayout *grid = buildBoxes(kBoxes);
    // 数量 stays read-only: it changes only through the 修改 button and the stock window, and
    // writeBoxes never writes it back.
    auto *stock = qobject_cast<QLineEdit *>(box(QStringLiteral("数量")));
    stock->setReadOnly(true);
    box(QStringLiteral("py"))->setEnabled(false);
    auto *price = qobject_cast<QLineEdit *>(box(QStringLiteral("价格")));
    // Only digits and dots can be typed, the same rule BookEditing::boxTakes applies to 价格 and
    // zch.
    price->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), price));
    auto *zch = qobject_cast<QLineEdit *>(box(QStringLiteral("zch")));
    zch->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), zch));
    // A click on the document box opens a file chooser instead of placing the cursor; see
    // eventFilter.
    box(QStringLiteral("绝对地址"))->installEventFilter(this);
    layOut(grid);

    // The lists, filled afresh.
    fillChoiceLists(false);
    // 状态 and 来源 have no table in kBoxes, so fillChoiceLists skips them and they get fixed items
    // here.
    qobject_cast<QComboBox *>(box(QStringLiteral("状态")))->addItems({QStringLiteral("正常"), QStringLiteral("不外借")});
    qobject_cast<QComboBox *>(box(QStringLiteral("来源")))->addItems({QStringLiteral("购买"), QStringLiteral("捐赠")});

    connect(m_saveButton, &QPushButton::clicked, this, &BookEditWindow::save);
    connect(m_stockButton, &QPushButton::clicked, this, &BookEditWindow::openStockCorrection);
    connect(m_runButton, &QPushButton::clicked, this, &BookEditWindow::openDocument);
    connect(qobject_cast<QLineEdit *>(box(QStringLiteral("条形码"))), &QLineEdit::returnPressed, this,
            &BookEditWindow::findPublisherByBarcode);
    connect(qobject_cast<QLineEdit *>(box(QStringLiteral("分类号"))), &QLineEdit::returnPressed, this,
            &BookEditWindow::proposeCallNumber);
    connect(qobject_cast<QComboBox *>(box(QStringLiteral("来源"))), &QComboBox::currentTextChanged, this,
            &BookEditWindow::updateDonorBox);

    // If the load fails, the boxes stay empty; loadRow has already warned when the number is not
    // found.
    if (loadRow(bookNumber))
        fillBoxes();
}

// buildBoxes calls this for each field. Only 数量 and 绝对地址 get a button, which is also kept in
// m_stockButton or m_runButton for the constructor's connects; every other field gets null and a
// plain box.
QPushButton *BookEditWindow::buttonBeside(const QString &field)
{
    const bool stock = field == QStringLiteral("数量");
    if (!stock && field != QStringLiteral("绝对地址"))
        return nullptr;
    auto *button = new QPushButton(stock ? QStringLiteral("修改") : QStringLiteral("Run"), this);
    button->setAutoDefault(false);
    button->setObjectName(stock ? QStringLiteral("stockButton") : QStringLiteral("runButton"));
    (stock ? m_stockButton : m_runButton) = button;
    return button;
}

void BookEditWindow::fillBoxes()
{
    rowToBoxes();
    // Called explicitly because filling 来源 with the text it already has emits no
    // currentTextChanged, and without the call the donor box could keep a stale visibility.
    updateDonorBox();
}

void BookEditWindow::writeBoxes()
{
    // 数量 through the stock window; py is not edited here. The publisher lookup may have
    // set isbn on the row beyond the box: the box shows it.
    boxesToRow({QStringLiteral("数量"), QStringLiteral("py")});
}

void BookEditWindow::updateDonorBox()
{
    // The text is compared after trimming, so "捐赠 " also shows the donor box. Hiding the box does
    // not clear it, and writeBoxes still writes its text.
    const bool donated = boxText(QStringLiteral("来源")).trimmed() == QStringLiteral("捐赠");
    box(QStringLiteral("捐赠人"))->setVisible(donated);
    caption(QStringLiteral("捐赠人"))->setVisible(donated);
}
void BookEditWindow::findPublisherByBarcode()
{
    // With no match, the isbn and publisher boxes keep their text. A publisher name that is not in
    // the list still lands in the combo's edit text through setComboText.
    Messages::attempt(this, [&] {
        const PublisherMatch m = PublisherMatch::byBarcode(m_db, boxText(QStringLiteral("条形码")));
        if (!m.found)
            return;
        setBoxText(QStringLiteral("isbn"), m.isbnPrefix);
        setBoxText(QStringLiteral("出版社"), m.name);
    });
}

void BookEditWindow::proposeCallNumber()
{
    Messages::attempt(this, [&] {
        // An invalid proposal leaves both boxes as they are; otherwise zch is written as a plain
        // number, e.g. 12 becomes "12".
        const CallNumber c = CallNumber::propose(m_db, boxText(QStringLiteral("分类号")));
        if (!c.isValid())
            return;
        setBoxText(QStringLiteral("索书号"), c.callNumber);
        setBoxText(QStringLiteral("zch"), QString::number(c.zch));
    });
}

void BookEditWindow::save()
{
    // The boxes go into the row first, so BookEditing::save fills the default 物品级别 against the
    // edited values. On a message the dialog stays open with the row still in edit mode.
    writeBoxes();
    const QString message = BookEditing::save(m_row, m_session.rights);
    if (!message.isEmpty()) {
        Messages::warn(this, message);
        return;
    }
    accept();
}

void BookEditWindow::openStockCorrection()
{
    // The check comes before writeBoxes, so a refused operator changes nothing in the row.
    const QString refusal = BookEditing::mayCorrectStock(m_session.rights);
    if (!refusal.isEmpty()) {
        Messages::warn(this, refusal);
        return;
    }
    // Pending edits are written to the row first because the stock correction posts every change
    // of the row together with the new 数量.
    writeBoxes();
    StockChangeWindow stock(m_db, m_session, m_row, this);
    stock.exec();
    // Back in edit mode: the boxes show the row as posted, or as stored when cancelled.
    fillBoxes();
}

void BookEditWindow::openDocument()
{
    // A blank box does nothing; fromUserInput turns a plain local path into a file URL for the
    // desktop to open.
    const QString file = boxText(QStringLiteral("绝对地址"));
    if (!file.trimmed().isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(file));
}

bool BookEditWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The press is consumed (true) whether or not a file is chosen; a cancelled chooser returns an
    // empty name, and the box keeps its text.
    if (watched == box(QStringLiteral("绝对地址")) && event->type() == QEvent::MouseButtonPress) {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("电子文档"));
        if (!file.isEmpty())
            setBoxText(QStringLiteral("绝对地址"), file);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
