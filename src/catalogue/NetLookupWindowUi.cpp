// SPDX-License-Identifier: MIT
#include "catalogue/NetLookupWindowUi.h"
#include "catalogue/CatalogueLookup.h"
#include "foundation/AppConfig.h"
#include "foundation/Messages.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {
// Sets the text of a registration box, whatever kind of box it is.
void setBoxText(QWidget *window, const char *name, const QString &text, bool quiet = false)
{
    if (!window)
        return;
    QWidget *box = window->findChild<QWidget *>(QString::fromLatin1(name));
    if (!box)
        return;
    // The blocker is created only for a quiet set and is released at the end of the function,
    // after the text is written.
    std::unique_ptr<QSignalBlocker> blocker;
    if (quiet)
        blocker = std::make_unique<QSignalBlocker>(box);
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(box))
        combo->isEditable() ? combo->setEditText(text) : combo->setCurrentText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(box))
        rich->setPlainText(text);
}

// Only line edits and combos are read; any other kind of box, or a missing box, gives an empty
// string.
QString boxText(QWidget *window, const char *name)
{
    if (!window)
        return {};
    QWidget *box = window->findChild<QWidget *>(QString::fromLatin1(name));
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->currentText();
    return {};
}
} // namespace

// An empty baseUrl falls back to the address configured in the application's ini file, which may
// itself be empty. The status line and configured() check for that.
NetLookupWindow::NetLookupWindow(QWidget *registration, const QString &baseUrl, QWidget *parent)
    : QDialog(parent ? parent : registration), m_registration(registration),
      m_lookup(new CatalogueLookup(baseUrl.isEmpty() ? CatalogueLookup::configuredBaseUrl(AppConfig::defaultIniPath())
                                                     : baseUrl,
                                   this))
{
    setWindowTitle(QStringLiteral("联网录入 2010"));
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    m_connectButton = new QPushButton(QStringLiteral("连接服务器"), this);
    m_connectButton->setObjectName(QStringLiteral("Button1"));
    auto *label = new QLabel(QStringLiteral("图书条形码:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_isbnEdit = new QLineEdit(QStringLiteral("9787506042536"), this);
    m_isbnEdit->setObjectName(QStringLiteral("BookNum"));
    // The event filter on the ISBN box is what lets a click select its whole text.
    m_isbnEdit->installEventFilter(this);
    m_fetchButton = new QPushButton(QStringLiteral("获取数据"), this);
    m_fetchButton->setObjectName(QStringLiteral("Button4"));
    m_closeButton = new QPushButton(QStringLiteral("退出"), this);
    m_closeButton->setObjectName(QStringLiteral("Button3"));
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("StatusLabel"));
    m_statusLabel->setWordWrap(true);
    m_resultsList = new QTreeWidget(this);
    m_resultsList->setObjectName(QStringLiteral("ListView1"));
    m_resultsList->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("作者"), QStringLiteral("分类号"),
                                QStringLiteral("出版社"), QStringLiteral("出版年"), QStringLiteral("价格"),
                                QStringLiteral("页数"), QStringLiteral("简介")});
    m_resultsList->setRootIsDecorated(false);
    m_resultsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_resultsList->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *top = new QHBoxLayout;
    top->addWidget(m_connectButton);
    top->addWidget(label);
    top->addWidget(m_isbnEdit, 1);
    top->addWidget(m_fetchButton);
    top->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_statusLabel);
    layout->addWidget(m_resultsList, 1);
    resize(760, 320);

    if (m_lookup->baseUrl().isEmpty())
        m_statusLabel->setText(CatalogueLookup::notConfiguredMessage());
    else
        m_statusLabel->setText(QStringLiteral("联网目录: ") + m_lookup->baseUrl());

    connect(m_connectButton, &QPushButton::clicked, this, &NetLookupWindow::connectToServer);
    connect(m_fetchButton, &QPushButton::clicked, this, &NetLookupWindow::lookUpIsbn);
    connect(m_isbnEdit, &QLineEdit::returnPressed, this, &NetLookupWindow::lookUpIsbn);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_lookup, &CatalogueLookup::startPageArrived, this, [this](bool ok) {
        m_connectButton->setEnabled(true);
        if (ok) {
            Messages::info(this, QStringLiteral("连接成功,可以联网获取资料!"));
            m_fetchButton->setEnabled(true);
        } else {
            Messages::warn(this, QStringLiteral("连接失败,请检查网络或联网目录的地址: ") + m_lookup->baseUrl());
        }
    });
    connect(m_lookup, &CatalogueLookup::recordArrived, this, &NetLookupWindow::recordArrived);
}

bool NetLookupWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A click into the ISBN box selects its whole text, ready for the next scan.
    if (watched == m_isbnEdit && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, m_isbnEdit, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

// Warns once per attempt and blocks both connect and fetch while no catalogue address is set.
bool NetLookupWindow::configured()
{
    if (!m_lookup->baseUrl().isEmpty())
        return true;
    Messages::warn(this, CatalogueLookup::notConfiguredMessage());
    return false;
}

void NetLookupWindow::connectToServer()
{
    // A request that is still under way blocks a second one; the button stays disabled until
    // startPageArrived re-enables it.
    if (!configured() || m_lookup->busy())
        return;
    m_connectButton->setEnabled(false);
    m_lookup->connectToServer();
}

void NetLookupWindow::lookUpIsbn()
{
    if (!configured() || m_lookup->busy())
        return;
    // 获取数据 stays disabled until recordArrived enables it again, whether or not a record was found.
    m_fetchButton->setEnabled(false);
    m_lookup->lookUp(m_isbnEdit->text().trimmed());
}

void NetLookupWindow::recordArrived(const QString &isbn, const OpacRecord &record)
{
    // A not-found ISBN only shows a message: the registration boxes and the result list are left
    // unchanged.
    if (!record.found) {
        Messages::info(this, OpacRecord::notFoundMessage(isbn));
    } else {
        // The registration boxes are filled before the row is added, so the boxes are filled even
        // though the row is only a record of what was sent.
        fill(record);
        auto *row = new QTreeWidgetItem(m_resultsList, {record.title, record.author, record.classNumber, record.publisher,
                                                    record.year, record.price, record.pages, record.summary});
        m_resultsList->setCurrentItem(row);
    }
    m_fetchButton->setEnabled(true);
    // Focusing and selecting the ISBN box again lets the next scan replace the old barcode.
    m_isbnEdit->setFocus();
    m_isbnEdit->selectAll();
}

void NetLookupWindow::fill(const OpacRecord &r)
{
    QWidget *w = m_registration;
    setBoxText(w, "Edit2", r.title); // recomputes the pinyin initials there
    setBoxText(w, "Edit5", r.classNumber);
    setBoxText(w, "Edit8", r.author);
    setBoxText(w, "ComboBox3", r.publisher);
    // The barcode is the text of the ISBN box as scanned, not anything from the record, and is set
    // with the box's signals blocked.
    setBoxText(w, "Edit3", m_isbnEdit->text(), true); // without the barcode reactions
    setBoxText(w, "Memo1", r.summary);
    setBoxText(w, "Edit21", r.year);
    setBoxText(w, "Edit16", r.pages);
    // The price box is combined with what it holds now through OpacRecord::priceBoxText, and is
    // read back before being written.
    setBoxText(w, "Edit7", OpacRecord::priceBoxText(r.price, boxText(w, "Edit7")));
}
