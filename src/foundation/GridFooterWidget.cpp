// SPDX-License-Identifier: MIT
#include "foundation/GridFooterWidget.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyleOption>
#include <QTableView>

#include <algorithm>

namespace {
constexpr int kMargin = 6;   // left and right of the line
constexpr int kSpacing = 28; // between two values
constexpr int kPadding = 4;  // above and below a line

QFont boldOf(const QFont &font)
{
    // Values are drawn in the bold form of the widget's font, so their widths must be measured
    // with that same font.
    QFont bold = font;
    bold.setBold(true);
    return bold;
}
} // namespace

GridFooterWidget::GridFooterWidget(QTableView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("gridFooter"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Height for width lets a layout give the footer more lines when it is narrow.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The values follow the columns' order on screen.
    QHeaderView *header = view->horizontalHeader();
    // Moving a column reorders the values and can change how they wrap, so both geometry and paint
    // are renewed.
    connect(header, &QHeaderView::sectionMoved, this, [this] {
        updateGeometry();
        update();
    });
}

void GridFooterWidget::setItems(const QList<Item> &items)
{
    m_items = items;
    // New items may need a different number of lines, so geometry is refreshed before repainting.
    updateGeometry();
    update();
}

QList<const GridFooterWidget::Item *> GridFooterWidget::shownItems() const
{
    const QHeaderView *header = m_view->horizontalHeader();
    QList<const Item *> shown;
    // An item with an empty value, or with a hidden column, is not shown at all.
    for (const Item &item : m_items)
        if (!item.value.isEmpty() && !header->isSectionHidden(item.column))
            shown << &item;
    // A stable sort keeps items of the same column in the order they were given.
    std::stable_sort(shown.begin(), shown.end(), [header](const Item *a, const Item *b) {
        return header->visualIndex(a->column) < header->visualIndex(b->column);
    });
    return shown;
}

QString GridFooterWidget::text(int column) const
{
    for (const Item *item : shownItems())
        if (item->column == column)
            return item->text();
    return QString();
}

QRect GridFooterWidget::itemRect(int column) const
{
    // The layout is redone at the current width, so the rect matches what paintEvent draws.
    for (const Placed &p : layoutItems(width()))
        if (p.item->column == column)
            return p.rect;
    return QRect();
}

int GridFooterWidget::itemWidth(const Item &item) const
{
    const QFontMetrics plain(font()), bold(boldOf(font()));
    // The prefix and suffix are measured in the plain font and the value in bold, summed in
    // drawing order.
    return plain.horizontalAdvance(item.prefix) + bold.horizontalAdvance(item.value)
        + plain.horizontalAdvance(item.suffix);
}

int GridFooterWidget::lineHeight() const
{
    // The line height is the taller of the two fonts plus padding above and below.
    return qMax(QFontMetrics(font()).height(), QFontMetrics(boldOf(font())).height()) + 2 * kPadding;
}

QList<GridFooterWidget::Placed> GridFooterWidget::layoutItems(int width, int *height) const
{
    QList<Placed> placed;
    const int line = lineHeight();
    int x = kMargin, y = 0;
    for (const Item *item : shownItems()) {
        const int w = itemWidth(*item);
        // A value that does not fit goes on the next line, unless it starts a line.
        if (x > kMargin && x + w > width - kMargin) {
            x = kMargin;
            y += line;
        }
        placed.append({item, QRect(x, y, w, line)});
        x += w + kSpacing;
    }
    // With no item the footer still takes one line.
    if (height)
        *height = placed.isEmpty() ? line : y + line;
    return placed;
}

int GridFooterWidget::heightForWidth(int width) const
{
    int height = 0;
    layoutItems(width, &height);
    return height;
}

QSize GridFooterWidget::sizeHint() const
{
    // Everything on one line: the left margin, each width plus spacing, then the last spacing
    // swapped for the right margin, with a floor of 100 pixels.
    int width = kMargin;
    for (const Item *item : shownItems())
        width += itemWidth(*item) + kSpacing;
    return QSize(qMax(100, width - kSpacing + kMargin), lineHeight());
}

QSize GridFooterWidget::minimumSizeHint() const
{
    // As narrow as the widest value, one to a line.
    int widest = 0;
    for (const Item *item : shownItems())
        widest = qMax(widest, itemWidth(*item));
    return QSize(widest + 2 * kMargin, lineHeight());
}

void GridFooterWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width may take more or fewer lines.
    if (heightForWidth(width()) != height())
        updateGeometry();
}

void GridFooterWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // The widget is filled with the window colour, and a separating line is drawn along its top in
    // the mid colour.
    painter.fillRect(rect(), option.palette.window());
    painter.setPen(option.palette.mid().color());
    painter.drawLine(rect().topLeft(), rect().topRight());
    painter.setPen(option.palette.windowText().color());

    const QFont plain = font(), bold = boldOf(font());
    const QFontMetrics plainMetrics(plain), boldMetrics(bold);
    for (const Placed &p : layoutItems(width())) {
        QRect r = p.rect;
        const auto draw = [&](const QString &text, const QFont &f, const QFontMetrics &m) {
            painter.setFont(f);
            // TextDontClip keeps a rendering slightly wider than the measured width from being
            // cut.
            painter.drawText(r, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip), text);
            // r's left edge is advanced by each part's width, so the prefix, bold value and suffix
            // sit end to end inside the item's rect.
            r.setLeft(r.left() + m.horizontalAdvance(text));
        };
        draw(p.item->prefix, plain, plainMetrics);
        draw(p.item->value, bold, boldMetrics);
        draw(p.item->suffix, plain, plainMetrics);
    }
}
