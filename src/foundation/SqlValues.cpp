// SPDX-License-Identifier: MIT
#include "foundation/SqlValues.h"

namespace SqlValues {

QDate toDate(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Any other value is read as text and only its first ten characters are parsed, so a
    // "yyyy-MM-dd hh:mm:ss" text gives its date part, while text that does not fit "yyyy-MM-dd"
    // gives an invalid QDate.
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime toDateTime(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString();
    // A text of ten characters or fewer is a bare date, taken at midnight. A longer text is cut to
    // 19 characters and a "T" becomes a space, so "yyyy-MM-ddThh:mm:ss.zzz" reads as its whole
    // seconds.
    if (s.size() <= 10)
        return QDateTime(QDate::fromString(s, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return QDateTime::fromString(s.left(19).replace(QLatin1Char('T'), QLatin1Char(' ')),
                                 QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

bool toBool(const QVariant &v)
{
    // Only a string is matched by hand, after lowering its case: "1", "true" and "t" are true, and
    // any other text, "yes" too, is false. Every other type goes to QVariant::toBool, so an
    // integer 0 or 1 works.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().toLower();
        return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("t");
    }
    return v.toBool();
}

QString dateText(const QVariant &v)
{
    const QDate d = toDate(v);
    // Null or unreadable input gives an empty text, not a placeholder date.
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString dateTimeText(const QVariant &v)
{
    const QDateTime d = toDateTime(v);
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

QDateTime dayStart(const QDate &from)
{
    return QDateTime(from, QTime(0, 0));
}

QDateTime dayAfter(const QDate &to)
{
    return QDateTime(to.addDays(1), QTime(0, 0));
}

QVariantList dayRange(const QDate &from, const QDate &to)
{
    return {dayStart(from), dayAfter(to)};
}

QString likeContains()
{
    // The backslash is doubled for C++, so the statement reads escape '\' and names the backslash
    // as the escape character on both engines.
    return QStringLiteral(" like ? escape '\\'");
}

QString containsPattern(const QString &text)
{
    QString escaped = text;
    // Each backslash is doubled so that it matches itself under escape '\': a\b becomes %a\\b%. A
    // % or _ is left as it is and stays a wildcard.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace SqlValues
