// SPDX-License-Identifier: MIT
#pragma once
#include "circulation/OverdueCalls.h"
#include "foundation/PagedReport.h"

#include <QDate>
#include <QList>

// 催还单: one notice per reader to hand out or send home. Each starts on a page of its
// own: the library's name, the day, the reader with department and class, every item
// overdue by a day or more with its due day and days overdue (and its fine when fines
// are on), the count and the fine so far, and at the foot of every page the library's
// address and telephone. A reader with more items than a page holds gets more pages,
// numbered within the notice.
class OverdueNotices : public PagedReport
{
public:
    OverdueNotices(const OverdueTerms &terms, const QDate &today);

    // The loans in print order; a reader's loans gather under the reader's first one.
    // Loans overdue by less than a day are left out.
    void setLoans(const QList<OverdueLoan> &loans);
    int readerCount() const { return int(m_notices.size()); }
    int itemCount() const;

    using PagedReport::pageCount;
    int pageCount(const QPageLayout &layout) const override;
    // Item lines that fit on one page of a notice.
    int rowsPerPage(const QPageLayout &layout) const;

protected:
    void paintPage(QPainter &painter, int page, int pageCount, const QRectF &pageArea,
                   qreal pointsToDevice, const QPageLayout &layout) const override;

private:
    struct Notice {
        QString 读者编号, 读者姓名, 单位部门, 班级;
        QList<OverdueLoan> items;
        Money fine;
    };
    int pagesOf(const Notice &notice, int perPage) const;

    OverdueTerms m_terms;
    QDate m_today;
    QList<Notice> m_notices;
    qreal m_fontSize = 11;
};
