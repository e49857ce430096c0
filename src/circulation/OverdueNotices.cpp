// SPDX-License-Identifier: MIT
#include "circulation/OverdueNotices.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <cmath>

namespace {

// Band heights in points, from the font size.
struct Bands {
    qreal title, reader, heads, row, closing, footer;
};
Bands bandsFor(qreal f)
{
    // With the default font size of 11 this gives title 35.2, reader 59.4 (three lines of 19.8),
    // heads 22, row 18.7, closing 28.6 and footer 44 points.
    return Bands{f * 3.2, f * 1.8 * 3, f * 2.0, f * 1.7, f * 2.6, f * 4.0};
}

struct Column {
    QString caption;
    // A relative weight, not a size: cells() gives each column the share of the area's width that
    // its weight has of the sum of all weights.
    qreal width;
    Qt::Alignment alignment;
};

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// "单位部门: 初二年级    班级: 三班", leaving out what the reader's row lacks.
QString placeOf(const QString &department, const QString &className)
{
    QStringList parts;
    if (!department.trimmed().isEmpty())
        parts << QStringLiteral("单位部门: ") + department.trimmed();
    if (!className.trimmed().isEmpty())
        parts << QStringLiteral("班级: ") + className.trimmed();
    return parts.join(QStringLiteral("    "));
}

} // namespace

OverdueNotices::OverdueNotices(const OverdueTerms &terms, const QDate &today) : m_terms(terms), m_today(today) {}

void OverdueNotices::setLoans(const QList<OverdueLoan> &loans)
{
    m_notices.clear();
    QHash<QString, int> byReader; // reader numbers compare as the database does, without case
    for (const OverdueLoan &loan : loans) {
        // A loan due today has 0 days overdue and is skipped, so a reader whose only loans are due
        // today gets no notice.
        if (loan.超期天数 < 1)
            continue;
        // The case-folded number is the key, so "a01" and "A01" join one notice; the notice keeps
        // the spelling and name from that reader's first loan.
        const QString key = loan.读者编号.toCaseFolded();
        auto it = byReader.constFind(key);
        if (it == byReader.constEnd()) {
            // The hash stores the notice's index, taken from size() before the append, so it
            // equals the new notice's position in m_notices.
            it = byReader.insert(key, int(m_notices.size()));
            m_notices.append(Notice{loan.读者编号, loan.读者姓名, loan.单位部门, loan.班级, {}, Money()});
        }
        Notice &n = m_notices[*it];
        n.items << loan;
        // The reader's fine is the sum of each loan's own fine, built here once so that the
        // closing line needs no second pass.
        n.fine += m_terms.fineFor(loan.超期天数);
    }
}

int OverdueNotices::itemCount() const
{
    int n = 0;
    for (const Notice &notice : m_notices)
        n += int(notice.items.size());
    return n;
}

int OverdueNotices::rowsPerPage(const QPageLayout &layout) const
{
    const Bands b = bandsFor(m_fontSize);
    // This is the height left for item rows once every fixed band is taken away, measured on the
    // layout's paint rect in points, so it does not depend on the device.
    const qreal space = layout.paintRect(QPageLayout::Point).height() - b.title - b.reader - b.heads - b.closing - b.footer;
    // Each field is a band height in points, before scaling by the page's points-to-device factor.
    // reader holds all three reader lines, and footer holds two lines: the page number and the
    // contact line.
    return qMax(1, int(std::floor(space / b.row)));
}

int OverdueNotices::pagesOf(const Notice &notice, int perPage) const
{
    // Ceiling division: 40 items at 31 per page give (40 + 30) / 31 = 2 pages. A notice with no
    // items still takes one page.
    return qMax(1, int((notice.items.size() + perPage - 1) / perPage));
}

int OverdueNotices::pageCount(const QPageLayout &layout) const
{
    const int perPage = rowsPerPage(layout);
    int pages = 0;
    for (const Notice &notice : m_notices)
        pages += pagesOf(notice, perPage);
    // With no readers the report still has one page, which paintPage leaves blank.
    return qMax(1, pages);
}

void OverdueNotices::paintPage(QPainter &painter, int page, int, const QRectF &area, qreal k,
                               const QPageLayout &layout) const
{
    // The notice this page belongs to and the page within it.
    const int perPage = rowsPerPage(layout);
    const Notice *notice = nullptr;
    // part starts as the page's index in the whole report and loses each earlier notice's page
    // count until it falls inside one notice. Example: with notices of 2 and 3 pages, page 3
    // becomes part 1 of the second notice, with parts 3.
    int part = page, parts = 1;
    for (const Notice &n : m_notices) {
        parts = pagesOf(n, perPage);
        if (part < parts) {
            notice = &n;
            break;
        }
        part -= parts;
    }
    if (!notice)
        return; // no reader: a blank page

    const Bands b = bandsFor(m_fontSize);
    const QFont normal = font(m_fontSize);
    // The rule's width scales with the device but never drops below one device unit, so it stays
    // visible.
    const QPen rule(Qt::black, qMax<qreal>(1, 0.6 * k));
    painter.setPen(Qt::black);
    // y is already in device units; only the height is given in points and scaled by k.
    const auto line = [&](qreal y, qreal height) { return QRectF(area.left(), y, area.width(), height * k); };
    const auto draw = [&](const QRectF &r, Qt::Alignment a, const QString &text) {
        const QFontMetricsF metrics(painter.font(), painter.device());
        // Text wider than its rect is cut with an ellipsis rather than wrapped, so every band
        // keeps its fixed height. The metrics use the painter's device, so the cut matches what is
        // drawn.
        painter.drawText(r, int(a | Qt::AlignVCenter), metrics.elidedText(text, Qt::ElideRight, r.width()));
    };
    const auto ruleAt = [&](qreal y) {
        painter.setPen(rule);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        // The pen goes back to plain black so that text drawn afterwards does not take the rule's
        // width.
        painter.setPen(Qt::black);
    };

    // Title: the library's name and 催还单, the day at the right.
    qreal y = area.top();
    painter.setFont(font(m_fontSize * 1.6, true));
    QString title = m_terms.图书馆名.trimmed() + QStringLiteral(" 催还单");
    if (part > 0)
        title += QStringLiteral(" (续)");
    // trimmed() drops the leading space when no library name is set.
    draw(line(y, b.title), Qt::AlignHCenter, title.trimmed());
    painter.setFont(normal);
    // The date is drawn top-right in the same rect as the title, and it is not elided.
    painter.drawText(line(y, b.title), int(Qt::AlignRight | Qt::AlignTop), dayText(m_today));
    y += b.title * k;

    // The reader.
    const qreal readerLine = b.reader / 3;
    painter.setFont(font(m_fontSize, true));
    draw(line(y, readerLine), Qt::AlignLeft,
         QStringLiteral("读者: %1 (读者编号 %2)").arg(notice->读者姓名, notice->读者编号));
    y += readerLine * k;
    painter.setFont(normal);
    draw(line(y, readerLine), Qt::AlignLeft, placeOf(notice->单位部门, notice->班级));
    y += readerLine * k;
    draw(line(y, readerLine), Qt::AlignLeft, QStringLiteral("您借阅的下列书刊已超过应还日期, 请尽快归还。"));
    y += readerLine * k;

    // The items.
    QList<Column> columns{{QStringLiteral("序号"), 0.7, Qt::AlignRight},
                          {QStringLiteral("编号"), 1.2, Qt::AlignLeft},
                          {QStringLiteral("名称"), 2.6, Qt::AlignLeft},
                          {QStringLiteral("借阅日期"), 1.3, Qt::AlignLeft},
                          {QStringLiteral("应还日期"), 1.3, Qt::AlignLeft},
                          {QStringLiteral("超期天数"), 1.1, Qt::AlignRight}};
    // The rows below still pass seven texts. Without this column, cells() reads only the first
    // six, so the fine text is dropped.
    if (m_terms.启用超期罚金)
        columns.append({QStringLiteral("罚金(元)"), 1.1, Qt::AlignRight});
    qreal total = 0;
    for (const Column &c : columns)
        total += c.width;
    const auto cells = [&](qreal top, qreal height, const QStringList &texts) {
        const QFontMetricsF metrics(painter.font(), painter.device());
        // Half an average character width of padding on each side of every cell.
        const qreal pad = metrics.averageCharWidth() / 2;
        qreal x = area.left();
        for (int c = 0; c < columns.size(); ++c) {
            // The six base weights sum to 8.2, or 9.3 with the fine column. Example: 名称 gets 2.6 /
            // 8.2 of the width, about 32%.
            const qreal w = area.width() * columns[c].width / total;
            // texts.value(c) yields an empty string for a missing entry, so a short list leaves
            // cells blank.
            draw(QRectF(x + pad, top, w - 2 * pad, height * k), columns[c].alignment, texts.value(c));
            x += w;
        }
    };
    QStringList heads;
    for (const Column &c : columns)
        heads << c.caption;
    painter.setFont(font(m_fontSize, true));
    cells(y, b.heads, heads);
    y += b.heads * k;
    ruleAt(y);
    painter.setFont(normal);
    // Numbering runs on across a notice's pages: at 31 rows per page, the second page starts at 序号
    // 32.
    const int first = part * perPage;
    const int last = qMin(int(notice->items.size()), first + perPage);
    for (int i = first; i < last; ++i) {
        const OverdueLoan &l = notice->items.at(i);
        cells(y, b.row,
              {QString::number(i + 1), l.编号, l.名称, dayText(l.借阅日期), dayText(l.应还日期),
               QString::number(l.超期天数), m_terms.fineFor(l.超期天数).toString()});
        y += b.row * k;
    }

    // After the last item: how many, and the fine so far.
    if (part == parts - 1) {
        y += b.row * 0.2 * k;
        ruleAt(y);
        QString closing = QStringLiteral("共 %1 项").arg(notice->items.size());
        if (m_terms.启用超期罚金)
            closing += QStringLiteral("    截至 %1 超期罚金合计: %2 元 (每日 %3 元)")
                           .arg(dayText(m_today), notice->fine.toString(), m_terms.超期每日罚金.toString());
        draw(line(y, b.closing * 0.7), Qt::AlignLeft, closing);
    }

    // Foot of the page: the page within the notice, then the library's address and telephone.
    const qreal footLine = b.footer / 2;
    // The footer is anchored to the bottom of the area, however many rows were printed above it.
    const qreal foot = area.bottom() - b.footer * k;
    // The page number within the notice appears only when the notice runs over more than one page.
    if (parts > 1)
        draw(line(foot, footLine), Qt::AlignRight, QStringLiteral("第 %1 页 / 共 %2 页").arg(part + 1).arg(parts));
    ruleAt(foot + footLine * k);
    QStringList contact;
    if (!m_terms.图书馆名.trimmed().isEmpty())
        contact << m_terms.图书馆名.trimmed();
    if (!m_terms.地址.trimmed().isEmpty())
        contact << QStringLiteral("地址: ") + m_terms.地址.trimmed();
    if (!m_terms.电话.trimmed().isEmpty())
        contact << QStringLiteral("电话: ") + m_terms.电话.trimmed();
    draw(line(foot + footLine * k, footLine), Qt::AlignLeft, contact.join(QStringLiteral("    ")));
}
