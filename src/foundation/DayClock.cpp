// SPDX-License-Identifier: MIT
#include "foundation/DayClock.h"

namespace {
// Invalid until setToday is given a valid date; while invalid, the real clock is used.
QDate g_today;
}

namespace DayClock {

QDate today()
{
    return g_today.isValid() ? g_today : QDate::currentDate();
}

QDateTime now()
{
    const QDateTime real = QDateTime::currentDateTime();
    if (!g_today.isValid())
        return real;
    return QDateTime(g_today, real.time());
}

QDate firstOfMonth()
{
    const QDate day = today();
    // Any day of a month, such as the 17th, gives the 1st of that same month and year.
    return QDate(day.year(), day.month(), 1);
}

void setToday(const QDate &date)
{
    g_today = date;
}

} // namespace DayClock
