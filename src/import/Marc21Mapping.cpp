// SPDX-License-Identifier: MIT
#include "import/Marc21Mapping.h"

#include "import/MarcRecord.h"

#include <QRegularExpression>
#include <functional>

namespace {

// Returns the first field with this tag whose test passes; without a test, any field with the tag
// is taken. The pointer points into fields and holds only while that list lives unchanged.
const MarcField *first(const QList<MarcField> &fields, const char *tag,
                       const std::function<bool(const MarcField &)> &accept = {})
{
    for (const MarcField &field : fields)
        if (field.tag == tag && (!accept || accept(field)))
            return &field;
    return nullptr;
}

bool hasSubfield(const MarcField &field, char code)
{
    // A subfield counts as present when the delimiter followed by its code appears anywhere in the
    // content.
    const char mark[] = {MarcSubfield::Delimiter, code};
    return field.content.contains(QByteArray(mark, 2));
}

char secondIndicator(const MarcField &field)
{
    // The content's second byte is taken as the second indicator, and a blank when the content is
    // shorter than that.
    return field.content.size() > 1 ? field.content.at(1) : ' ';
}

// The leading characters of an ISBN (digits, X, hyphens), or the whole text when it
// does not start with one.
QString leadingIsbn(const QString &text)
{
    static const QRegularExpression isbn(QStringLiteral("^[0-9Xx-]+"));
    const QRegularExpressionMatch m = isbn.match(text);
    // For example, "7-5600-1234-5 (pbk.)" gives "7-5600-1234-5".
    return m.hasMatch() ? m.captured(0) : text;
}

QString firstNumber(const QString &text, const QString &pattern)
{
    // The pattern is compiled at each call, and its first match anywhere in the text is taken. For
    // example, "CNY25.00" with the price pattern gives "25.00".
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    return m.hasMatch() ? m.captured(0) : QString();
}

} // namespace

namespace Marc21Mapping {

QString trimIsbd(const QString &value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return text;
    // Only one trailing mark is removed: "Title /" becomes "Title", and "a ;:" becomes "a ;".
    const QChar last = text.back();
    // "+" only after a blank, so that "C++" stays.
    const bool plus = last == QLatin1Char('+') && (text.size() == 1 || text.at(text.size() - 2).isSpace());
    if (plus || QStringLiteral("/:;=,.").contains(last))
        return text.chopped(1).trimmed();
    return text;
}

void apply(MarcRecord &record, const QList<MarcField> &fields, MarcCharset charset)
{
    const auto text = [charset](const MarcField *field, char code) {
        return field ? MarcSubfield::decode(MarcSubfield::value(field->content, code), charset) : QString();
    };
    const auto trimmed = [&text](const MarcField *field, char code) { return trimIsbd(text(field, code)); };

    const MarcField *title = first(fields, "245");
    // The title is 245 $a, followed by " : " and $b when $b is present; the author comes from $c
    // of the same field.
    record.title = trimmed(title, 'a');
    if (title && hasSubfield(*title, 'b'))
        record.title += QStringLiteral(" : ") + trimmed(title, 'b');
    record.author = trimmed(title, 'c');

    // The first 020 that has $a gives the ISBN. The price comes from that field when it has $c,
    // and otherwise from the first 020 that has $c.
    const MarcField *isbn = first(fields, "020", [](const MarcField &f) { return hasSubfield(f, 'a'); });
    record.isbn = leadingIsbn(trimmed(isbn, 'a'));
    const MarcField *price = isbn && hasSubfield(*isbn, 'c')
        ? isbn
        : first(fields, "020", [](const MarcField &f) { return hasSubfield(f, 'c'); });
    record.price = firstNumber(text(price, 'c'), QStringLiteral("[0-9]+(\\.[0-9]+)?"));

    // 260 is preferred, then a 264 whose second indicator is '1', then any 264.
    const MarcField *imprint = first(fields, "260");
    if (!imprint)
        imprint = first(fields, "264", [](const MarcField &f) { return secondIndicator(f) == '1'; });
    if (!imprint)
        imprint = first(fields, "264");
    record.place = trimmed(imprint, 'a');
    record.publisher = trimmed(imprint, 'b');
    record.publicationDate = trimmed(imprint, 'c');

    const MarcField *description = first(fields, "300");
    // The page count is the first run of digits in 300 $a, so "352 p." gives "352".
    record.pages = firstNumber(text(description, 'a'), QStringLiteral("[0-9]+"));
    record.dimensions = trimmed(description, 'c');
    record.accompanying = trimmed(description, 'e');

    // An 084 whose $2 reads "clc" in any case wins. Only without one is 082 used, with its slashes
    // and apostrophes removed, so "823/.914" becomes "823.914". Failing both, 050 is used, then
    // any 084.
    const MarcField *clc = first(fields, "084", [&text](const MarcField &f) {
        return text(&f, '2').trimmed().compare(QLatin1String("clc"), Qt::CaseInsensitive) == 0;
    });
    if (const MarcField *dewey = clc ? nullptr : first(fields, "082")) {
        record.classNumber = trimmed(dewey, 'a').remove(QLatin1Char('/')).remove(QLatin1Char('\''));
    } else {
        const MarcField *classField = clc ? clc : first(fields, "050");
        if (!classField)
            classField = first(fields, "084");
        record.classNumber = trimmed(classField, 'a');
    }

    record.subject = trimmed(first(fields, "650"), 'a');
    // The summary has only its blanks trimmed; no ISBD mark is removed from it.
    record.summary = text(first(fields, "520"), 'a').trimmed();
}

} // namespace Marc21Mapping
