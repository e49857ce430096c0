// SPDX-License-Identifier: MIT
#include "statistics/RankingChartDialog.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

// Sets up only the empty chart, its view and the button. The ranking is read and drawn in
// showEvent().
RankingChartDialog::RankingChartDialog(SharedConnection &db, Rankings::Kind kind, const QString &title,
                                       QWidget *parent)
    : QDialog(parent), m_db(db), m_kind(kind), m_chart(new QChart)
{
    setWindowTitle(title);
    resize(760, 520);

    m_chart->setTitle(QStringLiteral("借阅次数排行"));
    QFont titleFont = m_chart->titleFont();
    // The title is 1.4 times its default point size, and bold.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    m_chart->setTitleFont(titleFont);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->legend()->hide();
    // A flat chart on a white back wall.
    m_chart->setBackgroundBrush(Qt::white);
    m_chart->setPlotAreaBackgroundBrush(Qt::white);
    m_chart->setPlotAreaBackgroundVisible(true);

    m_chartView = new QChartView(m_chart, this);
    m_chartView->setObjectName(QStringLiteral("DBChart1"));
    m_chartView->setInteractive(false);
    m_chartView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_chartView->setRenderHint(QPainter::Antialiasing, false);

    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("Button1"));
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_chartView, 1);
    layout->addLayout(buttons);
}

QColor RankingChartDialog::barColour(int row)
{
    static const QList<QColor> palette{
        QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x80, 0x00), QColor(0xFF, 0xD7, 0x00), QColor(0x00, 0x00, 0xFF),
        QColor(0xFF, 0x8C, 0x00), QColor(0x80, 0x00, 0x80), QColor(0x00, 0xCE, 0xD1), QColor(0xFF, 0x14, 0x93),
        QColor(0x80, 0x80, 0x00), QColor(0x8B, 0x45, 0x13), QColor(0x46, 0x82, 0xB4), QColor(0x32, 0xCD, 0x32)};
    // The colours repeat every 12 rows, so row 12 gets the same colour as row 0, and row 13 the
    // same as row 1.
    return palette[row % palette.size()];
}

void RankingChartDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_loaded makes the read and the drawing happen on the first show only. Later shows keep the
    // same chart. load() runs after the attempt with whatever m_rows holds at that point.
    if (m_loaded)
        return;
    m_loaded = true;
    Messages::attempt(this, [&] { m_rows = Rankings::rows(m_db, m_kind); });
    load();
}

void RankingChartDialog::load()
{
    // One stacked bar series whose set k holds only the value of row k: every category
    // shows one bar, and every bar has its own set and so its own colour.
    m_series = new QStackedBarSeries;
    m_series->setBarWidth(0.6);
    QStringList categories;
    qint64 highest = 0;
    // With 3 rows, set 1 holds 0, v1, 0. n rows give n sets of n values each.
    for (int k = 0; k < m_rows.size(); ++k) {
        auto *set = new QBarSet(m_rows[k].label);
        for (int i = 0; i < m_rows.size(); ++i)
            *set << (i == k ? qreal(m_rows[k].value) : 0.0);
        set->setColor(barColour(k));
        set->setBorderColor(barColour(k));
        m_series->append(set);
        // The axis takes each text once; equal labels are kept apart by invisible marks.
        categories << m_rows[k].label + QString(k, QChar(0x200B));
        highest = std::max(highest, m_rows[k].value);
    }
    m_chart->addSeries(m_series);

    auto *x = new QBarCategoryAxis;
    x->append(categories);
    m_chart->addAxis(x, Qt::AlignBottom);
    m_series->attachAxis(x);
    auto *y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%d"));
    // With a highest value of 20, the range is 0 to 23 before applyNiceNumbers() rounds it. With
    // no rows, or only zeros, the range is 0 to 1.
    y->setRange(0, highest > 0 ? qreal(highest) * 1.15 : 1.0); // room for the values above the bars
    y->applyNiceNumbers(); // whole-number ticks
    m_chart->addAxis(y, Qt::AlignLeft);
    m_series->attachAxis(y);

    for (const Rankings::Row &r : m_rows) {
        // One label per row, as a child item of the chart, drawn above the bars by its z value of
        // 10.
        auto *label = new QGraphicsSimpleTextItem(QString::number(r.value), m_chart);
        label->setZValue(10);
        m_valueLabels << label;
    }
    // The labels sit at chart coordinates, so they are placed again whenever the plot area
    // changes, for example on a resize.
    connect(m_chart, &QChart::plotAreaChanged, this, &RankingChartDialog::placeValueLabels);
    placeValueLabels();
}

void RankingChartDialog::placeValueLabels()
{
    for (int k = 0; k < m_valueLabels.size(); ++k) {
        QGraphicsSimpleTextItem *label = m_valueLabels[k];
        // Category k sits at x = k on the series' axes, so (k, value) is the top of row k's bar.
        // The label is centred on it, 2 pixels above.
        const QPointF top = m_chart->mapToPosition(QPointF(k, qreal(m_rows[k].value)), m_series);
        const QRectF box = label->boundingRect();
        label->setPos(top.x() - box.width() / 2, top.y() - box.height() - 2);
    }
}

// In row order, so text k belongs to bar k.
QStringList RankingChartDialog::valueTexts() const
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem *label : m_valueLabels)
        texts << label->text();
    return texts;
}
