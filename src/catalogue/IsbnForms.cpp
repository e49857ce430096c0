// SPDX-License-Identifier: MIT
#include "catalogue/IsbnForms.h"

#include "foundation/Isbn.h"
#include "foundation/SharedConnection.h"

#include <QRegularExpression>

namespace {

// The publisher part of a group-7 ISBN-10 by the table's prefixes, tried from the
// shortest as the publisher lookup of the registration window does; empty when none fits.
QString publisherPart(const QString &isbn10, const QStringList &prefixes)
{
    // Example: ten "7302023689" with prefix "7-302" fails at length 2 ("7-30") and matches at
    // length 3, giving "302". Shorter publisher parts win when several prefixes fit.
    for (int length = 2; length <= 7; ++length) {
        const QString part = isbn10.mid(1, length);
        for (const QString &prefix : prefixes) {
            QString p = prefix.trimmed();
            // A prefix stored in its 978 form is compared without the "978-", so "978-7-302"
            // matches the same way as "7-302".
            if (p.startsWith(QLatin1String("978-")))
                p.remove(0, 4);
            if (p == QStringLiteral("7-") + part)
                return part;
        }
    }
    return {};
}

} // namespace

namespace IsbnForms {

QStringList of(const QString &scanned, const QStringList &publisherPrefixes)
{
    const QString asScanned = scanned.trimmed();
    QStringList forms{asScanned};
    // Empty forms are never added, and a form that differs from an earlier one only in the case of
    // X is not added again.
    const auto add = [&forms](const QString &form) {
        if (!form.isEmpty() && !forms.contains(form, Qt::CaseInsensitive))
            forms.append(form);
    };

    QString digits = asScanned.toUpper();
    // Hyphens and whitespace are removed and x is uppercased, so "7-302-02368-x" and "730202368X"
    // are read as the same digits.
    digits.remove(QRegularExpression(QStringLiteral("[-\\s]")));
    static const QRegularExpression isbn13(QStringLiteral("^97[89][0-9]{10}$"));
    static const QRegularExpression isbn10(QStringLiteral("^[0-9]{9}[0-9X]$"));
    QString ten;
    QString thirteen;
    if (isbn13.match(digits).hasMatch()) {
        thirteen = digits;
        if (digits.startsWith(QLatin1String("978"))) // 979 numbers have no ISBN-10
            ten = Isbn13To10(digits).toUpper();
    } else if (isbn10.match(digits).hasMatch()) {
        ten = digits;
        thirteen = Isbn10To13(digits);
    } else {
        // Text that is not a well-formed ISBN-10 or ISBN-13 gets no other forms; only the trimmed
        // scan goes back.
        return forms;
    }
    add(thirteen);
    add(ten);

    // Hyphenated forms are built only for group 7, and only when a prefix row fits. Without one,
    // the place where the publisher part ends is unknown.
    if (ten.startsWith(QLatin1Char('7'))) {
        const QString publisher = publisherPart(ten, publisherPrefixes);
        if (!publisher.isEmpty()) {
            // Ten digits are 1 group digit, the publisher part, the title part and 1 check digit,
            // so the title part has 8 minus the publisher length digits. For "302" that is
            // "02368".
            const QString title = ten.mid(1 + publisher.size(), 8 - publisher.size());
            const QString hyphenated = QStringLiteral("7-%1-%2-").arg(publisher, title);
            add(hyphenated + ten.right(1));
            // The 13-digit form keeps the same group, publisher and title parts but takes the
            // check digit of the ISBN-13: "978-7-302-02368-5".
            add(QStringLiteral("978-") + hyphenated + thirteen.right(1));
        }
    }
    return forms;
}

QStringList publisherPrefixes(const SharedConnection &db)
{
    QStringList prefixes;
    QSqlQuery q = db.exec(QStringLiteral("select ISBN from 出版社名"));
    while (q.next()) {
        // Rows with a blank ISBN are skipped, so the comparison never sees an empty prefix.
        const QString prefix = q.value(0).toString().trimmed();
        if (!prefix.isEmpty())
            prefixes.append(prefix);
    }
    return prefixes;
}

} // namespace IsbnForms
