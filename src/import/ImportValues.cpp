// SPDX-License-Identifier: MIT
#include "import/ImportValues.h"

#include <QRegularExpression>
#include <limits>

namespace ImportValues {

int integerOr(const QString &text, int fallback)
{
    bool ok = false;
    // Read as a 64-bit number so that a value outside qint32 is caught rather than wrapped. For
    // example, "3000000000" reads, but it is above the maximum, so the fallback is returned.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return fallback;
    return int(value);
}

QDate parseDate(const QString &text)
{
    // The readers' own form first, without the expression.
    if (text.size() == 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')) {
        // Each digit adds to the current part, and the separators at positions 4 and 7 move on to
        // the next part, so "2008-08-09" gives {2008, 8, 9}. A non-digit ends the loop and leaves
        // the text to the expression.
        int parts[3] = {0, 0, 0};
        bool digits = true;
        for (int i = 0, part = 0; i < 10 && digits; ++i) {
            if (i == 4 || i == 7) {
                ++part;
                continue;
            }
            const char16_t c = text.at(i).unicode();
            digits = c >= u'0' && c <= u'9';
            parts[part] = parts[part] * 10 + (c - u'0');
        }
        // An impossible date such as "2008-02-30" gives an invalid QDate here, returned without
        // trying the expression.
        if (digits)
            return QDate(parts[0], parts[1], parts[2]);
    }
    // Year, month and day separated by "-", "/" or "."; or written with 年 月 日. A time
    // of day may follow after a blank; it is not kept.
    static const QRegularExpression form(QStringLiteral(
        "^\\s*(\\d{4})\\s*(?:[-/.]|年)\\s*(\\d{1,2})\\s*(?:[-/.]|月)\\s*(\\d{1,2})\\s*日?"
        "(?:[\\sT]+\\d{1,2}:\\d{1,2}(?::\\d{1,2}(?:\\.\\d+)?)?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    // The captures are all digits, so toInt() succeeds on each. A month or day out of range gives
    // an invalid QDate.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString dayText(const QDate &day)
{
    // Invalid dates and years outside 1 to 9999 are left to QDate::toString.
    if (!day.isValid() || day.year() < 1 || day.year() > 9999)
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    char16_t text[10];
    const int parts[3] = {day.year(), day.month(), day.day()};
    const int widths[3] = {4, 2, 2};
    int at = 0;
    for (int p = 0; p < 3; ++p) {
        if (p > 0)
            text[at++] = u'-';
        // Digits are written right to left and padded with zeros: month 8 becomes "08", year 812
        // becomes "0812".
        for (int i = widths[p] - 1, n = parts[p]; i >= 0; --i, n /= 10)
            text[at + i] = char16_t(u'0' + n % 10);
        at += widths[p];
    }
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

} // namespace ImportValues
