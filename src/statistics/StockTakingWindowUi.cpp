// SPDX-License-Identifier: MIT
#include "statistics/StockTakingWindowUi.h"
#include "foundation/DayClock.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"
#include "foundation/WindowPartsUi.h"
#include "statistics/StockTaking.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Caption and value labels in two columns of a group.
QList<QLabel *> addCounts(QWidget *group, const QStringList &captions, const QStringList &names)
{
    // Pair i goes in row i/2, in columns 0 and 1 for even i and columns 2 and 3 for odd i. Seven
    // captions therefore give four rows, the last holding one pair. names must have at least as
    // many entries as captions.
    auto *grid = new QGridLayout(group);
    QList<QLabel *> values;
    for (int i = 0; i < captions.size(); ++i) {
        auto *caption = new QLabel(captions[i], group);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Shows "0" until the first count fills it in.
        auto *value = new QLabel(QStringLiteral("0"), group);
        value->setObjectName(names[i]);
        value->setMinimumWidth(80);
        grid->addWidget(caption, i / 2, (i % 2) * 2);
        grid->addWidget(value, i / 2, (i % 2) * 2 + 1);
        values << value;
    }
    return values;
}
} // namespace

// Object names of the total labels, in the order of StockTaking::totals(). countTotals() fills the
// labels by index.
const QStringList &StockTakingWindow::totalLabelNames()
{
    static const QStringList names{QStringLiteral("LabelBooks"),        QStringLiteral("LabelPeriodicals"),
                                   QStringLiteral("LabelReaders"),      QStringLiteral("LabelOpenLoans"),
                                   QStringLiteral("LabelAllLoans"),     QStringLiteral("LabelBookCopies"),
                                   QStringLiteral("LabelPeriodicalCopies")};
    return names;
}

// Object names of the period labels, in the order of StockTaking::periodCounts(), which
// countPeriod() fills by index.
const QStringList &StockTakingWindow::periodLabelNames()
{
    static const QStringList names{QStringLiteral("LabelLoans"),         QStringLiteral("LabelReturns"),
                                   QStringLiteral("LabelNewBooks"),      QStringLiteral("LabelNewPeriodicals"),
                                   QStringLiteral("LabelNewReaders"),    QStringLiteral("LabelRentIncome")};
    return names;
}

// Builds both groups of labels and the buttons, sets the period from the first of the month to
// today, and counts both groups before the window is shown.
StockTakingWindow::StockTakingWindow(SharedConnection &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("DataCheckFm"));
    setWindowTitle(QStringLiteral("数据盘点"));
    // Fixed size, no maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto *totals = new QGroupBox(QStringLiteral("库存总数"), this);
    m_totals = addCounts(totals,
                         {QStringLiteral("图书总数:"), QStringLiteral("期刊总数:"), QStringLiteral("读者总数:"),
                          QStringLiteral("总未还数量:"), QStringLiteral("历史借出总数:"),
                          QStringLiteral("当前在库图书数量:"), QStringLiteral("当前在库期刊数量:")},
                         totalLabelNames());

    auto *period = new QGroupBox(QStringLiteral("时段统计"), this);
    auto *periodLayout = new QVBoxLayout(period);
    auto *dates = new QHBoxLayout;
    m_fromDate = new QDateEdit(period);
    m_fromDate->setObjectName(QStringLiteral("Dt1"));
    m_toDate = new QDateEdit(period);
    m_toDate->setObjectName(QStringLiteral("Dt2"));
    for (QDateEdit *d : {m_fromDate, m_toDate}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        WindowParts::pickSectionOnClick(d);
    }
    m_searchButton = new QPushButton(QStringLiteral("查询"), period);
    m_searchButton->setObjectName(QStringLiteral("Button1"));
    dates->addWidget(new QLabel(QStringLiteral("时间从:"), period));
    dates->addWidget(m_fromDate);
    dates->addWidget(new QLabel(QStringLiteral("到"), period));
    dates->addWidget(m_toDate);
    dates->addWidget(m_searchButton);
    dates->addStretch(1);
    periodLayout->addLayout(dates);
    auto *periodCounts = new QWidget(period);
    m_period = addCounts(periodCounts,
                         {QStringLiteral("借出次数:"), QStringLiteral("归还次数:"), QStringLiteral("图书入库数:"),
                          QStringLiteral("期刊入库数:"), QStringLiteral("读者登记数:"), QStringLiteral("租金收入:")},
                         periodLabelNames());
    periodLayout->addWidget(periodCounts);

    m_printButton = new QPushButton(QStringLiteral("打印"), this);
    m_printButton->setObjectName(QStringLiteral("Button2"));
    m_closeButton = new QPushButton(QStringLiteral("关闭"), this);
    m_closeButton->setObjectName(QStringLiteral("Button3"));
    // None of the three buttons becomes the default button when it takes focus.
    for (QPushButton *b : {m_searchButton, m_printButton, m_closeButton})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_printButton);
    buttons->addWidget(m_closeButton);

    auto *layout = new QVBoxLayout(this);
    // The window takes the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(totals);
    layout->addWidget(period);
    layout->addLayout(buttons);

    connect(m_searchButton, &QPushButton::clicked, this, &StockTakingWindow::countPeriod);
    connect(m_printButton, &QPushButton::clicked, this, &StockTakingWindow::printWindow);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);

    // On opening: the first day of the month to today, the period counts, then the totals.
    m_fromDate->setDate(DayClock::firstOfMonth());
    m_toDate->setDate(DayClock::today());
    // The period counts and the totals each run in their own attempt, so one failing still lets
    // the other fill its labels.
    countPeriod();
    countTotals();
}

void StockTakingWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window is centred on its first show only. Later shows keep wherever it was moved.
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void StockTakingWindow::countTotals()
{
    Messages::attempt(this, [&] {
        const QList<StockTaking::Count> counts = StockTaking::totals(m_db);
        // Labels are filled by index and stop at the shorter list, so the captions must follow the
        // order of totals().
        for (int i = 0; i < counts.size() && i < m_totals.size(); ++i)
            m_totals[i]->setText(counts[i].text());
    });
}

void StockTakingWindow::countPeriod()
{
    // A "to" before "from" simply counts nothing.
    Messages::attempt(this, [&] {
        // Both dates are read at the moment of the click.
        const QList<StockTaking::Count> counts = StockTaking::periodCounts(m_db, m_fromDate->date(), m_toDate->date());
        for (int i = 0; i < counts.size() && i < m_period.size(); ++i)
            m_period[i]->setText(counts[i].text());
    });
}

bool StockTakingWindow::printImage(QPagedPaintDevice &device)
{
    // The window is grabbed before the painter opens the device, so the page shows the window as
    // it looks on screen.
    const QPixmap image = grab();
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRect page = painter.viewport();
    // As large as the page allows, keeping the window's proportions.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    // Returns false if the device could not be opened or if ending the painter fails.
    return painter.end();
}

void StockTakingWindow::printWindow()
{
    // Prints straight to the default printer, with no dialog. A non-native output format or an
    // empty printer name is taken to mean that no printer was found.
    QPrinter printer(QPrinter::HighResolution);
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty()) {
        Messages::warn(this, QStringLiteral("没有找到默认打印机."));
        return;
    }
    if (!printImage(printer))
        Messages::warn(this, QStringLiteral("打印失败."));
}
