// SPDX-License-Identifier: MIT
#include "import/MarcSubfields.h"

#include "foundation/Gbk.h"

namespace {

bool isTrail(const QByteArray &text, int at)
{
    return at < text.size() && (uchar(text.at(at)) & 0xC0) == 0x80;
}

// Length of the character at `at`: GBK, two bytes for a lead byte with a valid trail
// byte; UTF-8, the length its lead byte gives when the trail bytes follow. Anything
// else counts as one byte.
int charLength(const QByteArray &text, int at, MarcCharset charset)
{
    const auto lead = uchar(text.at(at));
    if (charset == MarcCharset::Utf8) {
        int length = 1;
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        for (int i = 1; i < length; ++i)
            if (!isTrail(text, at + i))
                return 1;
        return length;
    }
    if (lead >= 0x81 && lead <= 0xFE && at + 1 < text.size()) {
        const auto trail = uchar(text.at(at + 1));
        if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F)
            return 2;
    }
    return 1;
}

// The bytes a character counts for in a limit: its GBK length.
int charWidth(int length)
{
    return length == 1 ? 1 : 2;
}

// First occurrence of `needle` at a character boundary from `from` on, or -1. A plain byte
// search could match the trail byte of one character and the lead byte of the next.
int findAligned(const QByteArray &text, const QByteArray &needle, MarcCharset charset, int from = 0)
{
    for (int at = from; at < text.size(); at += charLength(text, at, charset)) {
        if (text.mid(at, needle.size()) == needle)
            return at;
    }
    return -1;
}

// Whole characters from `from` on, as many as fit in `maxBytes` counted as GBK counts them.
QByteArray leftWhole(const QByteArray &text, int from, int maxBytes, MarcCharset charset)
{
    int end = from;
    int width = 0;
    while (end < text.size()) {
        const int length = charLength(text, end, charset);
        if (width + charWidth(length) > maxBytes)
            break;
        width += charWidth(length);
        end += length;
    }
    return text.mid(from, end - from);
}

// Byte offset just after the mark of the first subfield `code`, or -1.
int valueStart(const QByteArray &field, char code)
{
    const char mark[] = {MarcSubfield::Delimiter, code};
    const int at = field.indexOf(QByteArray(mark, 2));
    return at < 0 ? -1 : at + 2;
}

} // namespace

namespace MarcSubfield {

QString decode(const QByteArray &bytes, MarcCharset charset)
{
    // Composed (NFC) as typed: MARC-8 records converted by YAZ carry accents as combining marks.
    return charset == MarcCharset::Utf8 ? QString::fromUtf8(bytes).normalized(QString::NormalizationForm_C)
                                        : Gbk::decode(bytes);
}

QList<QByteArray> splitText(const QByteArray &text, char separator)
{
    QList<QByteArray> pieces;
    if (text.isEmpty())
        return pieces;
    int start = 0;
    for (;;) {
        const int at = text.indexOf(separator, start);
        if (at < 0) {
            pieces.append(text.mid(start));
            return pieces;
        }
        pieces.append(text.mid(start, at - start));
        start = at + 1;
    }
}

QByteArray value(const QByteArray &field, char code)
{
    const int start = valueStart(field, code);
    if (start < 0)
        return {};
    const int end = field.indexOf(Delimiter, start);
    return field.mid(start, end < 0 ? -1 : end - start);
}

QByteArray toEnd(const QByteArray &field, char code)
{
    const int start = valueStart(field, code);
    if (start < 0)
        return {};
    QByteArray rest = field.mid(start);
    return rest.replace(Delimiter, '$');
}

QByteArray date(const QByteArray &field, char code, MarcCharset charset)
{
    return leftWhole(value(field, code), 0, 8, charset);
}

QByteArray pages(const QByteArray &field, char code, MarcCharset charset)
{
    // 页 in GBK and in UTF-8
    const QByteArray pageMark(charset == MarcCharset::Utf8 ? "\xE9\xA1\xB5" : "\xD2\xB3");
    const QByteArray text = value(field, code);
    const int at = findAligned(text, pageMark, charset);
    return at < 0 ? QByteArray() : text.left(at + pageMark.size());
}

std::optional<QByteArray> price(const QByteArray &field, MarcCharset charset)
{
    static const QByteArray cny("CNY");
    // Each subfield's text, its code byte left out so that a code "C" is not read as text.
    const QList<QByteArray> subfields = splitText(field, Delimiter);
    for (int i = 1; i < subfields.size(); ++i) {
        const QByteArray text = subfields.at(i).mid(1);
        const int at = findAligned(text, cny, charset);
        if (at < 0)
            continue;
        const int amount = at + cny.size();
        const int dot = findAligned(text, ".", charset, amount);
        if (dot < 0)
            return std::nullopt;
        return text.mid(amount, dot + 1 - amount) + leftWhole(text, dot + 1, 2, charset);
    }
    return std::nullopt;
}

} // namespace MarcSubfield
