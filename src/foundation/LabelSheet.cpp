// SPDX-License-Identifier: MIT
#include "foundation/LabelSheet.h"

#include <QPainter>

#include <cmath>

namespace {
// Millimetres to points, at 72 points per inch over 25.4 millimetres per inch; paintPage
// multiplies each millimetre size by this and then by the points-to-device factor to get device
// units.
const qreal kPointsPerMm = 72.0 / 25.4;
}

// Negative column or row counts become 0, which columns() and rows() read as "as many as fit the
// page".
LabelSheet::LabelSheet(const QSizeF &cellSize, int columns, int rows, const QSizeF &gap)
    : m_cell(cellSize), m_gap(gap), m_columns(qMax(0, columns)), m_rows(qMax(0, rows))
{
}

void LabelSheet::addCells(int count, const CellPainter &painter)
{
    // A section with no cells is not kept, so every stored section has at least one cell and so
    // takes up at least one page.
    if (count > 0)
        m_sections.append(Section{count, painter});
}

// Example: space 190, cell 60, gap 2 gives floor(192.01 / 62) = 3, since three cells and two gaps
// make 184. The result is never below 1, even when one cell is larger than the space.
int LabelSheet::fitting(qreal space, qreal cell, qreal gap) const
{
    // n cells and n - 1 gaps; a small tolerance keeps exact fits from rounding away.
    return qMax(1, int(std::floor((space + gap + 0.01) / (cell + gap))));
}

int LabelSheet::columns(const QPageLayout &layout) const
{
    return m_columns > 0 ? m_columns
                         : fitting(layout.paintRect(QPageLayout::Millimeter).width(), m_cell.width(), m_gap.width());
}

int LabelSheet::rows(const QPageLayout &layout) const
{
    return m_rows > 0 ? m_rows
                      : fitting(layout.paintRect(QPageLayout::Millimeter).height(), m_cell.height(), m_gap.height());
}

// Each section is rounded up to whole pages, so each one starts on a fresh page. With 12 cells per
// page, sections of 25 and 25 give 3 + 3 = 6 pages. A sheet with no sections still reports one
// page.
int LabelSheet::pageCount(const QPageLayout &layout) const
{
    const int perPage = columns(layout) * rows(layout);
    int pages = 0;
    for (const Section &s : m_sections)
        pages += (s.count + perPage - 1) / perPage;
    return qMax(1, pages);
}

void LabelSheet::paintPage(QPainter &painter, int page, int, const QRectF &area, qreal k,
                           const QPageLayout &layout) const
{
    // Find the section and the first cell of this page.
    const int cols = columns(layout);
    const int perPage = cols * rows(layout);
    // Holds the index of the first page of the section being checked, adding each section's page
    // count in turn.
    int firstPage = 0;
    for (const Section &section : m_sections) {
        const int pages = (section.count + perPage - 1) / perPage;
        if (page < firstPage + pages) {
            // Example: page 4 in a section that starts on page 3, with 12 cells per page, paints
            // cells 12 to 23, and stops sooner when the section's count is lower.
            const int first = (page - firstPage) * perPage;
            const int last = qMin(section.count, first + perPage);
            const qreal w = m_cell.width() * kPointsPerMm * k;
            const qreal h = m_cell.height() * kPointsPerMm * k;
            const qreal gx = m_gap.width() * kPointsPerMm * k;
            const qreal gy = m_gap.height() * kPointsPerMm * k;
            for (int i = first; i < last; ++i) {
                // Cells fill a page row by row from the top left. With 3 columns, slot 5 is column
                // 2 of row 1.
                const int slot = i - first;
                const QRectF cell(area.left() + (slot % cols) * (w + gx),
                                  area.top() + (slot / cols) * (h + gy), w, h);
                // The frame is drawn before the clip is set, so its stroke on the cell edge is not
                // cut away. save and restore keep the pen and the clip from carrying into the next
                // cell.
                painter.save();
                if (m_framed) {
                    painter.setPen(QPen(Qt::black, qMax<qreal>(1, 0.5 * k)));
                    painter.drawRect(cell);
                }
                painter.setClipRect(cell);
                if (section.painter)
                    section.painter(painter, cell, i);
                painter.restore();
            }
            // A page past the last section paints nothing.
            return;
        }
        firstPage += pages;
    }
}
