// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QStringList>

class SharedConnection;

// The forms in which a catalogue may hold an ISBN, for asking a target again when the
// scanned form found nothing: the ISBN-13 and the ISBN-10 as digits and, for a Chinese
// ISBN (group 7) whose publisher prefix is a row of 出版社名, both hyphenated
// ("7-302-02368-9", "978-7-302-02368-5"); the hyphens cannot be placed without knowing
// where the publisher part ends.
namespace IsbnForms {

// The scanned text first (trimmed), then the other forms, each once. A text that is no
// ISBN-10 or ISBN-13 (after taking out hyphens and blanks) has no other form.
// `publisherPrefixes` are 出版社名.ISBN values such as "7-302".
QStringList of(const QString &scanned, const QStringList &publisherPrefixes);

// The ISBN prefixes of 出版社名. Throws DatabaseError.
QStringList publisherPrefixes(const SharedConnection &db);

} // namespace IsbnForms
