// SPDX-License-Identifier: MIT
#include "foundation/XmlScanner.h"

#include <cstring>
#include <string_view>

namespace {
// The four whitespace bytes XML allows.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes that end an element or attribute name.
bool endsName(char c)
{
    return isSpace(c) || c == '/' || c == '>' || c == '=';
}

// Keeps the part after the last colon: "x:row" gives "row".
QByteArrayView localName(QByteArrayView qualified)
{
    for (qsizetype i = qualified.size() - 1; i >= 0; --i)
        if (qualified.data()[i] == ':')
            return qualified.sliced(i + 1);
    return qualified;
}

// Names are short: a loop is quicker here than a call of memcmp.
bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.data()[i] != b.data()[i])
            return false;
    return true;
}

// fromUcs4 turns a code point above U+FFFF into a surrogate pair.
void appendCodePoint(QString *out, char32_t code)
{
    out->append(QString::fromUcs4(&code, 1));
}
} // namespace

namespace {
// Smallest amount asked of a stream source in one read.
constexpr qsizetype kPieceSize = 256 * 1024;
// A stream's token (a text run, a tag) longer than this is refused rather than held.
constexpr qsizetype kLongestToken = 64 * 1024 * 1024;
} // namespace

// The document is held whole in m_xml; m_data and m_size point into that copy. A UTF-8 byte order
// mark is skipped.
XmlScanner::XmlScanner(const QByteArray &xml) : m_xml(xml), m_data(m_xml.constData()), m_size(m_xml.size())
{
    m_attributes.reserve(8);
    // A byte order mark may open the document.
    if (m_size >= 3 && std::memcmp(m_data, "\xEF\xBB\xBF", 3) == 0)
        m_pos = 3;
}

// Reads until at least three bytes are loaded or the source ends, so the byte order mark can be
// seen even after short first reads.
XmlScanner::XmlScanner(Source source) : m_data(nullptr), m_size(0), m_source(std::move(source)), m_atEnd(false)
{
    m_attributes.reserve(8);
    while (m_size < 3 && readMore()) {
    }
    if (m_size >= 3 && std::memcmp(m_data, "\xEF\xBB\xBF", 3) == 0)
        m_pos = 3;
}

// Moves the unread bytes to the front of the buffer and appends what the source gives. Every view
// into the old bytes (text, name, attributes) is then stale and must be taken again. m_dropped
// adds up the discarded bytes so that error offsets count from the start of the document.
bool XmlScanner::readMore()
{
    if (m_atEnd)
        return false;
    // Keep the unread bytes, at the front of a buffer with room behind them.
    const qsizetype kept = m_size - m_pos;
    // An unfinished token has filled 64 MiB, so reading stops with an error instead of growing
    // further.
    if (kept >= kLongestToken) {
        fail("内容过长");
        m_atEnd = true;
        return false;
    }
    if (m_pos > 0) {
        std::memmove(m_xml.data(), m_xml.constData() + m_pos, size_t(kept));
        m_dropped += m_pos;
        m_pos = 0;
    }
    // Room is at least twice the kept bytes, so a token that spans many pieces doubles the buffer
    // instead of growing by small steps. Example: 300 KiB kept asks for 600 KiB.
    const qsizetype capacity = qMax(kPieceSize, kept * 2);
    m_xml.resize(kept + capacity);
    QString error;
    const qsizetype got = m_source(m_xml.data() + kept, capacity, &error);
    // A negative result trims the buffer back to the kept bytes.
    m_xml.resize(kept + qMax<qsizetype>(got, 0));
    m_data = m_xml.constData();
    m_size = m_xml.size();
    // A source error is final: its message is kept, and no further read is attempted.
    if (got < 0) {
        m_atEnd = true;
        m_error = error;
        m_token = Invalid;
        return false;
    }
    if (got == 0)
        m_atEnd = true;
    return got > 0;
}

// Keeps the first error only: once the token is Invalid, a later fail() changes nothing. The
// offset is m_dropped + m_pos, a position in the whole document.
XmlScanner::Token XmlScanner::fail(const char *reason)
{
    if (m_token != Invalid)
        m_error = QString::fromUtf8(reason) + QStringLiteral(" (字节 %1)").arg(m_dropped + m_pos);
    return m_token = Invalid;
}

// A construct cut off by the end of the buffer is an error only when no more input can come.
// Otherwise Short makes next() read more and scan again from the same m_pos.
XmlScanner::Token XmlScanner::failOrShort(const char *reason)
{
    return m_atEnd ? fail(reason) : Short;
}

bool XmlScanner::atText(const char *literal) const
{
    const qsizetype n = qsizetype(std::strlen(literal));
    return m_size - m_pos >= n && std::memcmp(m_data + m_pos, literal, size_t(n)) == 0;
}

qsizetype XmlScanner::find(const char *literal) const
{
    // Searches only the bytes already loaded, starting at m_pos.
    const size_t at = std::string_view(m_data, size_t(m_size)).find(literal, size_t(m_pos));
    return at == std::string_view::npos ? -1 : qsizetype(at);
}

// The names of the open elements are copied into one byte vector, with m_openStarts marking where
// each begins. The copies stay valid when readMore moves the buffer.
void XmlScanner::open(QByteArrayView qualified)
{
    m_openStarts.append(qsizetype(m_openNames.size()));
    m_openNames.insert(m_openNames.end(), qualified.data(), qualified.data() + qualified.size());
}

void XmlScanner::close()
{
    m_openNames.resize(size_t(m_openStarts.takeLast()));
}

QByteArrayView XmlScanner::innermost() const
{
    const qsizetype start = m_openStarts.last();
    return QByteArrayView(m_openNames.data() + start, qsizetype(m_openNames.size()) - start);
}

// On Short, more input is read and the token is scanned again from its start. When no more bytes
// come, the next scan runs with m_atEnd set and gives a final answer.
XmlScanner::Token XmlScanner::next()
{
    for (;;) {
        const Token token = scan();
        if (token != Short)
            return token;
        if (!readMore() && m_token == Invalid)
            return Invalid;
    }
}

XmlScanner::Token XmlScanner::scan()
{
    if (m_token == Invalid)
        return Invalid;
    // For a self-closing element, this call gives the matching EndElement without reading any
    // bytes.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        close();
        return m_token = EndElement;
    }
    while (m_pos < m_size) {
        if (m_data[m_pos] != '<') {
            const void *lt = std::memchr(m_data + m_pos, '<', size_t(m_size - m_pos));
            // A text run with no '<' yet loaded is held back until it is complete.
            if (!lt && !m_atEnd)
                return Short;
            const qsizetype end = lt ? static_cast<const char *>(lt) - m_data : m_size;
            m_text = QByteArrayView(m_data + m_pos, end - m_pos);
            m_textIsCdata = false;
            m_pos = end;
            // Outside any element only whitespace is allowed, and it is skipped.
            if (m_openStarts.isEmpty()) {
                for (const char c : m_text)
                    if (!isSpace(c))
                        return fail("元素之外有文字");
                continue;
            }
            return m_token = Text;
        }
        // Enough bytes to tell the kinds of markup apart ("<![CDATA[" is the longest).
        if (m_size - m_pos < 9 && !m_atEnd)
            return Short;
        const char second = m_pos + 1 < m_size ? m_data[m_pos + 1] : '\0';
        // Any second byte other than '?', '!' or '/' begins a start tag.
        if (second != '?' && second != '!' && second != '/') {
            return startTag();
        } else if (atText("<?")) {
            // Processing instructions, the XML declaration among them, are skipped without their
            // content being checked.
            const qsizetype end = find("?>");
            if (end < 0)
                return failOrShort("处理指令没有结束");
            m_pos = end + 2;
        } else if (atText("<!--")) {
            const qsizetype end = find("-->");
            if (end < 0)
                return failOrShort("注释没有结束");
            m_pos = end + 3;
        } else if (atText("<![CDATA[")) {
            const qsizetype start = m_pos + 9;
            const qsizetype end = find("]]>");
            if (end < 0 && !m_atEnd)
                return Short;
            // A CDATA section that never ends, or one outside any element, is an error.
            if (end < 0 || m_openStarts.isEmpty())
                return fail("CDATA段无效");
            m_text = QByteArrayView(m_data + start, end - start);
            m_textIsCdata = true;
            m_pos = end + 3;
            return m_token = Text;
        } else if (atText("<!")) {
            // A document type declaration, or any other "<!" form, is refused.
            return fail("不支持文档类型声明");
        } else {
            return endTag();
        }
    }
    if (!m_atEnd)
        return Short;
    // The input is complete only when every element is closed and a root element was seen.
    if (!m_openStarts.isEmpty())
        return fail("文档意外结束");
    if (!m_sawRoot)
        return fail("文档没有内容");
    return m_token = End;
}

XmlScanner::Token XmlScanner::startTag()
{
    // A second root element is refused.
    if (m_sawRoot && m_openStarts.isEmpty())
        return fail("根元素之后还有元素");
    qsizetype p = m_pos + 1;
    const qsizetype nameStart = p;
    while (p < m_size && !endsName(m_data[p]))
        ++p;
    // The name reaches the end of the loaded bytes, so the tag is scanned again once more input
    // has been read.
    if (p >= m_size)
        return failOrShort("元素名无效");
    if (p == nameStart)
        return fail("元素名无效");
    const QByteArrayView qualified(m_data + nameStart, p - nameStart);
    m_attributes.clear();
    bool selfClosing = false;
    for (;;) {
        while (p < m_size && isSpace(m_data[p]))
            ++p;
        if (p >= m_size)
            return failOrShort("元素没有结束");
        if (m_data[p] == '>') {
            ++p;
            break;
        }
        if (m_data[p] == '/') {
            if (p + 1 >= m_size)
                return failOrShort("元素没有结束");
            if (m_data[p + 1] != '>')
                return fail("元素没有结束");
            p += 2;
            selfClosing = true;
            break;
        }
        const qsizetype attributeStart = p;
        while (p < m_size && !endsName(m_data[p]))
            ++p;
        const QByteArrayView attributeName(m_data + attributeStart, p - attributeStart);
        while (p < m_size && isSpace(m_data[p]))
            ++p;
        if (p >= m_size)
            return failOrShort("属性无效");
        if (attributeName.isEmpty() || m_data[p] != '=')
            return fail("属性无效");
        ++p;
        while (p < m_size && isSpace(m_data[p]))
            ++p;
        if (p >= m_size)
            return failOrShort("属性值没有引号");
        if (m_data[p] != '"' && m_data[p] != '\'')
            return fail("属性值没有引号");
        const char quote = m_data[p++];
        // The value ends at the next matching quote. Entities are left undecoded here; attribute()
        // decodes them.
        const void *close = std::memchr(m_data + p, quote, size_t(m_size - p));
        if (!close)
            return failOrShort("属性值没有结束");
        const qsizetype valueEnd = static_cast<const char *>(close) - m_data;
        const QByteArrayView value(m_data + p, valueEnd - p);
        if (std::memchr(value.data(), '<', size_t(value.size())))
            return fail("属性值中有<");
        // Stored by local name. With duplicate names, rawAttribute returns the first.
        m_attributes.append({localName(attributeName), value});
        p = valueEnd + 1;
    }
    m_pos = p;
    m_sawRoot = true;
    open(qualified);
    m_name = localName(qualified);
    m_pendingEnd = selfClosing;
    return m_token = StartElement;
}

// The end tag must repeat the innermost open name byte for byte, prefix included. Whitespace is
// allowed before '>'.
XmlScanner::Token XmlScanner::endTag()
{
    qsizetype p = m_pos + 2;
    const qsizetype nameStart = p;
    while (p < m_size && !endsName(m_data[p]))
        ++p;
    const QByteArrayView qualified(m_data + nameStart, p - nameStart);
    while (p < m_size && isSpace(m_data[p]))
        ++p;
    if (p >= m_size)
        return failOrShort("结束标记无效");
    if (m_data[p] != '>')
        return fail("结束标记无效");
    if (m_openStarts.isEmpty() || !sameBytes(innermost(), qualified))
        return fail("结束标记与元素不符");
    m_pos = p + 1;
    close();
    m_name = localName(qualified);
    return m_token = EndElement;
}

// Returns a null view when the attribute is absent. An empty value gives a non-null empty view, so
// the two can be told apart. The view lasts only until the next read.
QByteArrayView XmlScanner::rawAttribute(QByteArrayView name) const
{
    for (const Attribute &a : m_attributes)
        if (sameBytes(a.name, name))
            return a.value;
    return {};
}

// Decodes entities; a reference that fails to decode gives an empty string.
QString XmlScanner::attribute(QByteArrayView name) const
{
    const QByteArrayView raw = rawAttribute(name);
    QString out;
    if (raw.contains('&') ? decode(raw, &out) : (out = QString::fromUtf8(raw), true))
        return out;
    return {};
}

QString XmlScanner::text() const
{
    if (m_textIsCdata || !std::memchr(m_text.data(), '&', size_t(m_text.size())))
        return QString::fromUtf8(m_text);
    QString out;
    decode(m_text, &out);
    return out;
}

// Fast path for an element holding plain text. It returns the raw bytes up to an end tag written
// exactly as </name>, consumes that tag and leaves the token at EndElement. It returns a null
// view, with the position unchanged, when the text holds '&', a child element, a comment or CDATA.
// Example: "<v>12</v>" gives "12".
QByteArrayView XmlScanner::plainElementText()
{
    if (m_token != StartElement)
        return {};
    // A self-closing element gives an empty, non-null view, and its pending end is consumed.
    if (m_pendingEnd) {
        next();
        return QByteArrayView("", 0);
    }
    const qsizetype nameSize = innermost().size();
    for (;;) {
        const void *lt = std::memchr(m_data + m_pos, '<', size_t(m_size - m_pos));
        const qsizetype textEnd = lt ? static_cast<const char *>(lt) - m_data : -1;
        // The bytes must reach past the end tag's '>' (textEnd + 2 + name length) before the
        // check, so more input is read until they do or the input ends.
        if ((textEnd < 0 || textEnd + 2 + nameSize >= m_size) && !m_atEnd) {
            const bool read = readMore();
            // After a read the old bytes have moved, so m_name is taken again from the copied
            // open-element name.
            m_name = localName(innermost()); // the bytes it pointed at have moved
            if (!read && m_token == Invalid)
                return {};
            continue;
        }
        if (textEnd < 0)
            return {};
        const QByteArrayView text(m_data + m_pos, textEnd - m_pos);
        const qsizetype close = textEnd + 2 + nameSize;
        if (std::memchr(text.data(), '&', size_t(text.size())) || close >= m_size || m_data[textEnd + 1] != '/' || m_data[close] != '>'
            || !sameBytes(QByteArrayView(m_data + textEnd + 2, nameSize), innermost()))
            return {};
        m_pos = close + 1;
        m_name = localName(QByteArrayView(m_data + textEnd + 2, nameSize));
        this->close();
        m_token = EndElement;
        return text;
    }
}

// Gathers all text, including text inside nested elements, until the element open at the call is
// closed. A reference that fails to decode puts the scanner into its error state.
QString XmlScanner::readElementText()
{
    const qsizetype depth = m_openStarts.size();
    QString result;
    while (next() != End && m_token != Invalid) {
        if (m_token == Text) {
            if (!m_textIsCdata && std::memchr(m_text.data(), '&', size_t(m_text.size()))) {
                QString piece;
                if (!decode(m_text, &piece)) {
                    fail("字符引用无效");
                    break;
                }
                result += piece;
            } else {
                result += QString::fromUtf8(m_text);
            }
        } else if (m_token == EndElement && m_openStarts.size() < depth) {
            break;
        }
    }
    return result;
}

// Must follow a StartElement. It reads until that element closes, and for a self-closing element
// it returns after the pending end.
void XmlScanner::skipElement()
{
    const qsizetype depth = m_openStarts.size();
    while (next() != End && m_token != Invalid)
        if (m_token == EndElement && m_openStarts.size() < depth)
            return;
}

// Decodes the five named entities and numeric references; hexadecimal references need a lowercase
// 'x'. Example: "a&#x41;b" gives "aAb". Returns false for an unknown or unterminated reference, a
// zero or surrogate code, or one above U+10FFFF.
bool XmlScanner::decode(QByteArrayView raw, QString *out)
{
    out->clear();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) != '&')
            continue;
        out->append(QString::fromUtf8(raw.sliced(runStart, i - runStart)));
        const qsizetype semicolon = raw.indexOf(';', i);
        if (semicolon < 0)
            return false;
        const QByteArrayView ref = raw.sliced(i + 1, semicolon - i - 1);
        if (ref == "lt")
            out->append(QLatin1Char('<'));
        else if (ref == "gt")
            out->append(QLatin1Char('>'));
        else if (ref == "amp")
            out->append(QLatin1Char('&'));
        else if (ref == "quot")
            out->append(QLatin1Char('"'));
        else if (ref == "apos")
            out->append(QLatin1Char('\''));
        else if (ref.size() >= 2 && ref.at(0) == '#') {
            const bool hex = ref.at(1) == 'x';
            const QByteArrayView digits = ref.sliced(hex ? 2 : 1);
            if (digits.isEmpty() || digits.size() > 8)
                return false;
            bool ok = false;
            const uint code = QByteArray(digits.data(), digits.size()).toUInt(&ok, hex ? 16 : 10);
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            appendCodePoint(out, char32_t(code));
        } else {
            return false;
        }
        // Continues after the ';', and the next plain run starts there.
        i = semicolon;
        runStart = semicolon + 1;
    }
    out->append(QString::fromUtf8(raw.sliced(runStart)));
    return true;
}
