// SPDX-License-Identifier: MIT
#include "catalogue/MarcDisplay.h"

#include <QList>
#include <QStringList>

namespace {
constexpr char FieldEnd = '\x1E';
constexpr char RecordEnd = '\x1D';
constexpr char SubfieldMark = '\x1F';

QString utf8(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

QString fieldLine(const QByteArray &tag, QByteArray content)
{
    // The field terminator is dropped here, so it is not printed whether the directory or the
    // split produced the content.
    if (content.endsWith(FieldEnd))
        content.chop(1);
    // Control fields (00X) hold data only; the others two indicators and subfields.
    if (tag.startsWith("00") || content.size() < 2)
        return utf8(tag) + QLatin1Char(' ') + utf8(content);
    QString indicators;
    for (const char c : content.left(2))
        indicators += c == ' ' ? QLatin1Char('#') : QLatin1Char(c);
    QStringList subfields;
    // Splitting on the subfield mark leaves an empty first piece before the first mark, and that
    // piece is skipped. Example: tag "245", content "10" + mark + "aTitle" gives "245 10 $aTitle".
    for (const QByteArray &piece : content.mid(2).split(SubfieldMark)) {
        if (!piece.isEmpty())
            subfields << QLatin1Char('$') + utf8(piece);
    }
    return utf8(tag) + QLatin1Char(' ') + indicators + QLatin1Char(' ') + subfields.join(QLatin1Char(' '));
}

// Tags and contents by the directory; false when it does not describe the data.
bool byDirectory(const QByteArray &record, QStringList *lines)
{
    bool ok = false;
    // The data's base address is five digits at leader offset 12. It must leave room for the
    // 24-byte leader plus the directory terminator, and the byte just before it must be that
    // terminator.
    const int base = record.mid(12, 5).toInt(&ok);
    if (!ok || base < 25 || base > record.size() || record.at(base - 1) != FieldEnd)
        return false;
    // The directory runs from the end of the leader up to its terminator. Example: base 37 leaves
    // 12 bytes, which is one entry.
    const QByteArray directory = record.mid(24, base - 25);
    if (directory.size() % 12 != 0)
        return false;
    // Each 12-byte entry is a 3-byte tag, a 4-digit length and a 5-digit start relative to the
    // base. Any entry that is unreadable or reaches past the data rejects the whole directory.
    for (int at = 0; at < directory.size(); at += 12) {
        bool lengthOk = false, startOk = false;
        const int length = directory.mid(at + 3, 4).toInt(&lengthOk);
        const int start = directory.mid(at + 7, 5).toInt(&startOk);
        if (!lengthOk || !startOk || base + start + length > record.size())
            return false;
        // Lines are appended as entries are checked, so a rejection can leave partial lines
        // behind; text() starts over in that case.
        lines->append(fieldLine(directory.mid(at, 3), record.mid(base + start, length)));
    }
    return true;
}
} // namespace

QString MarcDisplay::text(const QByteArray &iso2709)
{
    QByteArray record = iso2709;
    // The record terminator is removed so that neither reading treats it as part of the last
    // field.
    if (record.endsWith(RecordEnd))
        record.chop(1);
    QStringList lines{QStringLiteral("LDR ") + utf8(record.left(24))};
    if (byDirectory(record, &lines))
        return lines.join(QLatin1Char('\n'));
    // Fields as the terminators divide them, the directory's tags where it still has them.
    lines = QStringList{QStringLiteral("LDR ") + utf8(record.left(24))};
    const QList<QByteArray> pieces = record.mid(24).split(FieldEnd);
    const QByteArray directory = pieces.value(0);
    for (int k = 1; k < pieces.size(); ++k) {
        if (pieces.at(k).isEmpty())
            continue;
        const QByteArray tag = directory.size() >= k * 12 ? directory.mid((k - 1) * 12, 3) : QByteArray("???");
        lines << fieldLine(tag, pieces.at(k));
    }
    return lines.join(QLatin1Char('\n'));
}
