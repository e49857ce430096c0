// SPDX-License-Identifier: MIT
#include "catalogue/CopyCatalogueWindowUi.h"

#include "catalogue/CatalogueBoxesUi.h"
#include "catalogue/CopyCatalogueWorker.h"
#include "catalogue/IsbnForms.h"
#include "catalogue/MarcDisplay.h"
#include "catalogue/OnlineTargets.h"
#include "catalogue/OnlineTargetsWindowUi.h"
#include "catalogue/OpacRecord.h"
#include "catalogue/TargetTest.h"
#include "foundation/Isbn.h"
#include "foundation/LoginSession.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "import/PageCount.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Gives a new widget its object name and hands it back, so each widget can be built, named and
// stored in one expression; the names are what findChild() and the registration helpers look boxes
// up by.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A box of the registration window by its object name.
QWidget *registrationBox(QWidget *window, const char *name)
{
    // A null window, for instance a registration window that has already been destroyed, gives a
    // null box instead of a lookup.
    return window ? window->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
}

void setRegistrationBox(QWidget *window, const char *name, const QString &text, bool quiet = false)
{
    QWidget *box = registrationBox(window, name);
    if (!box)
        return;
    // A QSignalBlocker given nullptr blocks nothing, so the box's signals stay silenced only for a
    // quiet set and only while its text is written.
    const QSignalBlocker blocker(quiet ? box : nullptr);
    CatalogueBoxes::setTextOf(box, text);
}

QString noTargetsMessage()
{
    return QStringLiteral("没有启用的联机目标. 请在\"系统管理 → 联机编目目标设置\"(或本窗口的\"目标设置\")中"
                          "添加一个: 名称、主机、端口、数据库名, 协议 z39.50 或 sru, 记录语法与字符集.");
}
} // namespace

// Without an explicit parent, the registration window becomes the parent, so this window is owned
// by it and is destroyed along with it.
CopyCatalogueWindow::CopyCatalogueWindow(SharedConnection &db, const LoginSession &session, QWidget *registration,
                                         QWidget *parent)
    : QDialog(parent ? parent : registration), m_db(db), m_session(session), m_registration(registration),
      m_worker(new CopyCatalogueWorker(this))
{
    setObjectName(QStringLiteral("CopyCatalogueFm"));
    setWindowTitle(QStringLiteral("联机编目"));
    setWindowFlag(Qt::Window);
    // The window deletes itself when closed; deleting it also deletes the worker, which cancels
    // any run and waits for its thread.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    m_isbnEdit = named(new QLineEdit(this), "IsbnEdit");
    m_titleEdit = named(new QLineEdit(this), "TitleEdit");
    m_authorEdit = named(new QLineEdit(this), "AuthorEdit");
    m_searchButton = named(new QPushButton(QStringLiteral("检索"), this), "SearchButton");
    m_cancelButton = named(new QPushButton(QStringLiteral("停止"), this), "CancelButton");
    m_fillButton = named(new QPushButton(QStringLiteral("填入"), this), "FillButton");
    m_targetsButton = named(new QPushButton(QStringLiteral("目标设置"), this), "TargetsButton");
    m_closeButton = named(new QPushButton(QStringLiteral("关闭"), this), "CloseButton");
    // Without auto-default, pressing Enter in a box does not also press a dialog button;
    // returnPressed alone starts the search.
    for (QPushButton *b : {m_searchButton, m_cancelButton, m_fillButton, m_targetsButton, m_closeButton})
        b->setAutoDefault(false);
    m_resultsList = named(new QTreeWidget(this), "ResultsList");
    m_resultsList->setHeaderLabels({QStringLiteral("目标"), QStringLiteral("书名"), QStringLiteral("作者"),
                                    QStringLiteral("出版社"), QStringLiteral("出版年"), QStringLiteral("ISBN")});
    m_resultsList->setRootIsDecorated(false);
    m_resultsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_resultsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_recordText = named(new QPlainTextEdit(this), "RecordText");
    m_recordText->setReadOnly(true);
    m_recordText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A fixed-width font keeps the tags, indicators and subfields of the MARC display lined up
    // from one line to the next.
    QFont fixed = m_recordText->font();
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFamily(QStringLiteral("monospace"));
    m_recordText->setFont(fixed);
    m_statusLabel = named(new QLabel(this), "StatusLabel");
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("ISBN:"), this), 0, 0);
    boxes->addWidget(m_isbnEdit, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("书名:"), this), 0, 2);
    boxes->addWidget(m_titleEdit, 0, 3);
    boxes->addWidget(new QLabel(QStringLiteral("作者:"), this), 0, 4);
    boxes->addWidget(m_authorEdit, 0, 5);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_searchButton, m_cancelButton, m_fillButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_targetsButton);
    buttons->addWidget(m_closeButton);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_resultsList);
    split->addWidget(m_recordText);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    layout->addWidget(m_statusLabel);
    layout->addWidget(split, 1);
    resize(820, 560);

    // All three boxes start the search on Enter, so a scanner that sends Enter after the ISBN
    // searches at once.
    for (QLineEdit *e : {m_isbnEdit, m_titleEdit, m_authorEdit})
        connect(e, &QLineEdit::returnPressed, this, &CopyCatalogueWindow::search);
    connect(m_searchButton, &QPushButton::clicked, this, &CopyCatalogueWindow::search);
    connect(m_cancelButton, &QPushButton::clicked, this, &CopyCatalogueWindow::cancelSearch);
    connect(m_fillButton, &QPushButton::clicked, this, &CopyCatalogueWindow::fill);
    connect(m_targetsButton, &QPushButton::clicked, this, &CopyCatalogueWindow::editTargets);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_resultsList, &QTreeWidget::currentItemChanged, this, &CopyCatalogueWindow::showCurrentRecord);
    connect(m_resultsList, &QTreeWidget::itemDoubleClicked, this, &CopyCatalogueWindow::fill);
    connect(m_worker, &CopyCatalogueWorker::answered, this, &CopyCatalogueWindow::answered);
    connect(m_worker, &CopyCatalogueWorker::finished, this, &CopyCatalogueWindow::finished);

    // The target list is read inside Messages::attempt. The status line then opens with either the
    // no-targets hint (shown in red) or the usage hint.
    Messages::attempt(this, [&] {
        if (OnlineTargets::list(m_db, true).isEmpty())
            setStatus(noTargetsMessage(), true);
        else
            setStatus(QStringLiteral("扫描ISBN后回车, 或输入书名、作者后回车检索."));
    });
    // No search is running and no row is selected yet, so this leaves only 检索 enabled.
    updateButtons();
    m_isbnEdit->setFocus();
}

CopyCatalogueWindow::~CopyCatalogueWindow() = default;

bool CopyCatalogueWindow::searching() const
{
    return m_searching;
}

// Example: "0131103628 (pbk.)" captures "0131103628 ", which loses its trailing blank and, at 10
// characters, goes through Isbn10To13. 13 characters are returned as they are. Any other length,
// or text that does not start with a digit or X, gives an empty string.
QString CopyCatalogueWindow::isbn13(const QString &recordIsbn)
{
    // The leading ISBN characters, without what follows them ("0131103628 (pbk.)").
    static const QRegularExpression leading(QStringLiteral("^[\\s]*([0-9Xx][0-9Xx\\- ]*)"));
    QString digits = leading.match(recordIsbn).captured(1);
    // Hyphens and blanks are stripped before counting, so "7-302-02368-9" counts as 10 characters.
    digits.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    if (digits.size() == 13)
        return digits;
    if (digits.size() == 10)
        return Isbn10To13(digits);
    return {};
}

QString CopyCatalogueWindow::yearOf(const QString &publicationDate)
{
    // The first run of four digits in a row is the year: "1996.12" and "c1997" both work. With no
    // such run the result is empty.
    static const QRegularExpression year(QStringLiteral("[0-9]{4}"));
    return year.match(publicationDate).captured(0);
}

void CopyCatalogueWindow::setStatus(const QString &text, bool problem)
{
    m_statusLabel->setText(text);
    // An empty style sheet returns the label to its normal colour after a red problem message.
    m_statusLabel->setStyleSheet(problem ? QStringLiteral("color: red;") : QString());
}

void CopyCatalogueWindow::updateButtons()
{
    const bool busy = searching();
    m_searchButton->setEnabled(!busy);
    m_cancelButton->setEnabled(busy);
    // 填入 needs a current row; this mirrors the row check that fill() makes again itself.
    m_fillButton->setEnabled(m_resultsList->currentItem() != nullptr);
}

void CopyCatalogueWindow::search()
{
    // A second search during a run is answered on the status line, not in red; the worker would
    // refuse it anyway.
    if (searching()) {
        setStatus(QStringLiteral("正在检索, 请等待结果或按\"停止\"."));
        return;
    }
    // The boxes are trimmed, so a box holding only blanks counts as empty when CopyQuery::isEmpty
    // decides.
    CopyQuery query{m_isbnEdit->text().trimmed(), m_titleEdit->text().trimmed(), m_authorEdit->text().trimmed()};
    if (query.isEmpty()) {
        QApplication::beep();
        setStatus(QStringLiteral("请输入ISBN、书名或作者."), true);
        return;
    }
    QList<CopyTarget> targets;
    ZoomLookup::Options options;
    // The targets are read again on every search, so changes made under 目标设置 apply to the next
    // one. If Messages::attempt reports a failure, nothing has changed yet and the search is
    // dropped.
    const bool read = Messages::attempt(this, [&] {
        for (const OnlineTarget &t : OnlineTargets::list(m_db, true))
            targets << copyTargetOf(t);
        // Publisher prefixes are read only for an ISBN search, since they are only needed to place
        // an ISBN's hyphens.
        if (!query.isbn.isEmpty())
            options.publisherPrefixes = IsbnForms::publisherPrefixes(m_db);
    });
    if (!read)
        return;
    if (targets.isEmpty()) {
        QApplication::beep();
        setStatus(noTargetsMessage(), true);
        return;
    }
    // All per-search state is reset before the run starts. answered() appends to m_found and to
    // the list in step, so both have to start empty for a row's index to stay the index into
    // m_found.
    options.timeoutMs = m_timeoutMs;
    m_query = query;
    m_targetCount = int(targets.size());
    m_answers = 0;
    m_problems.clear();
    m_found.clear();
    m_resultsList->clear();
    m_recordText->clear();
    // If the worker refuses because a run is still going, the window is left not searching. The
    // list has already been cleared at this point.
    if (!m_worker->run(targets, options, {query}))
        return;
    // m_searching is set only once run() has accepted. It stays true until finished() arrives,
    // even after 停止.
    m_searching = true;
    setStatus(QStringLiteral("正在检索%1个联机目标: %2").arg(m_targetCount).arg(query.describe()));
    updateButtons();
}

void CopyCatalogueWindow::cancelSearch()
{
    // Cancelling does not reset the state here; the worker still emits finished(true), and that
    // handler does the cleanup.
    if (searching())
        m_worker->cancel();
}

// The query index is ignored because search() always passes exactly one query.
void CopyCatalogueWindow::answered(int, const TargetAnswer &answer)
{
    ++m_answers;
    for (const CopyRecord &r : answer.records) {
        // An unreadable record is logged as a problem and gets no row, so rows and m_found entries
        // keep the same indexes.
        if (!r.read.ok()) {
            m_problems << QStringLiteral("联机目标“%1”的一条记录无法读取: %2").arg(answer.targetLabel, r.read.reason);
            continue;
        }
        const MarcRecord &m = r.read.record;
        m_found.append({answer.targetLabel, r});
        new QTreeWidgetItem(m_resultsList, {answer.targetLabel, m.title, m.author, m.publisher,
                                            yearOf(m.publicationDate), m.isbn});
    }
    // Found and NoHits are normal outcomes. Any other status that comes with a message, such as a
    // timeout or a refusal, is added to the problems.
    if (answer.status != AnswerStatus::Found && answer.status != AnswerStatus::NoHits && !answer.message.isEmpty())
        m_problems << answer.message;
    // Only the first answer that brings rows selects the first one and sizes the columns. After
    // that, the user's choice of row is not moved by later answers.
    if (!m_resultsList->currentItem() && m_resultsList->topLevelItemCount() > 0) {
        m_resultsList->setCurrentItem(m_resultsList->topLevelItem(0));
        for (int c = 0; c < m_resultsList->columnCount(); ++c)
            m_resultsList->resizeColumnToContents(c);
    }
    // Example: 3 targets, 1 answered, 2 records gives "正在检索: 3个目标中1个已回答, 找到2条记录". Any problems
    // follow, separated by "; ", and the line turns red.
    QStringList status{QStringLiteral("正在检索: %1个目标中%2个已回答, 找到%3条记录")
                           .arg(m_targetCount)
                           .arg(m_answers)
                           .arg(m_found.size())};
    status << m_problems;
    setStatus(status.join(QStringLiteral("; ")), !m_problems.isEmpty());
    updateButtons();
}

void CopyCatalogueWindow::finished(bool cancelled)
{
    // Cleared first, so that updateButtons() below enables 检索 again and disables 停止.
    m_searching = false;
    QStringList status;
    // The query is named only when nothing was found, the search was not cancelled and no target
    // reported a problem. In that case "not found" is certain rather than possibly caused by a
    // failure.
    if (!m_found.isEmpty())
        status << QStringLiteral("找到%1条记录").arg(m_found.size());
    else if (!cancelled && m_problems.isEmpty())
        status << QStringLiteral("没有找到%1的记录").arg(m_query.describe());
    else
        status << QStringLiteral("没有找到记录");
    if (cancelled)
        status << QStringLiteral("检索已停止");
    status << m_problems;
    // Red whenever nothing was found, even with no problems, and also when records came back but
    // some target failed.
    const bool problem = m_found.isEmpty() || !m_problems.isEmpty();
    setStatus(status.join(QStringLiteral("; ")), problem);
    if (m_found.isEmpty())
        QApplication::beep();
    updateButtons();
    // Ready for the next scan.
    m_isbnEdit->setFocus();
    // Focusing and selecting the ISBN box lets the next scan replace the old barcode instead of
    // adding to it.
    m_isbnEdit->selectAll();
}

void CopyCatalogueWindow::showCurrentRecord()
{
    // A null current item, for instance after the list is cleared, gives -1. That index clears the
    // text and never reaches m_found.
    const int row = m_resultsList->indexOfTopLevelItem(m_resultsList->currentItem());
    if (row < 0 || row >= m_found.size()) {
        m_recordText->clear();
    } else {
        // Shows the raw MARC record held for the row, not its parsed fields, after a line naming
        // the target it came from.
        m_recordText->setPlainText(QStringLiteral("来自: ") + m_found.at(row).target + QLatin1Char('\n')
                                   + MarcDisplay::text(m_found.at(row).record.marc));
    }
    updateButtons();
}

void CopyCatalogueWindow::fill()
{
    const int row = m_resultsList->indexOfTopLevelItem(m_resultsList->currentItem());
    if (row < 0 || row >= m_found.size()) {
        setStatus(QStringLiteral("请先在列表中选择一条记录."), true);
        return;
    }
    // m_registration is a QPointer, so it reads null once the registration window has been
    // destroyed.
    if (!m_registration) {
        setStatus(QStringLiteral("图书登记窗口已关闭."), true);
        return;
    }
    // The boxes are found by object name in the registration window; a box that is missing there
    // is skipped.
    const MarcRecord &r = m_found.at(row).record.read.record;
    QWidget *w = m_registration;
    setRegistrationBox(w, "Edit2", r.title); // recomputes the pinyin initials there
    setRegistrationBox(w, "Edit5", r.classNumber);
    setRegistrationBox(w, "Edit8", r.author);
    setRegistrationBox(w, "ComboBox3", r.publisher);
    // The barcode: the ISBN scanned for this search, else the record's as 13 digits;
    // set without the barcode reactions, as the network lookup sets it.
    const QString barcode = m_query.isbn.isEmpty() ? isbn13(r.isbn) : m_query.isbn;
    // With no scanned ISBN and no record ISBN that converts, the barcode box keeps its current
    // text. A scanned ISBN is written as typed, not converted to 13 digits.
    if (!barcode.isEmpty())
        setRegistrationBox(w, "Edit3", barcode, true);
    setRegistrationBox(w, "Memo1", r.summary);
    setRegistrationBox(w, "Edit21", yearOf(r.publicationDate));
    // The page box gets the number that leadingPageCount takes from the record's pages text,
    // written as digits.
    setRegistrationBox(w, "Edit16", QString::number(leadingPageCount(r.pages)));
    // The price box's new text comes from the record's price together with what the box holds now,
    // as worked out by OpacRecord::priceBoxText.
    setRegistrationBox(w, "Edit7",
                       OpacRecord::priceBoxText(r.price, CatalogueBoxes::textOf(registrationBox(w, "Edit7"))));
    setStatus(QStringLiteral("已填入图书登记: %1").arg(r.title));
}

void CopyCatalogueWindow::editTargets()
{
    // The editor runs modally on top of this window and gets testTarget so it can try a target.
    // The list it edits is read again by the next search.
    OnlineTargetsWindow editor(m_db, m_session, &testTarget, this);
    editor.exec();
}
