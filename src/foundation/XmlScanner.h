// SPDX-License-Identifier: MIT
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

// A small pull reader of UTF-8 XML for the large, machine-written parts of a workbook
// (the sheet and its shared strings), several times faster than QXmlStreamReader on
// them. It checks that elements nest and close, decodes the predefined and numeric
// character references, reads CDATA, and skips comments and processing instructions.
// Names are compared without their namespace prefix. A document type declaration is
// refused: a workbook part has none, and refusing it keeps entity expansion out.
//
// It reads a whole document in memory, or a stream in pieces from a source: then it
// holds only the piece being read, and the names and views it gives (name(),
// rawAttribute(), plainElementText()) stay valid until the next call that reads on.
class XmlScanner
{
public:
    enum Token : int { StartElement, EndElement, Text, End, Invalid };
    // Fills the buffer with up to `capacity` further bytes of the document; returns how
    // many, 0 at its end, or -1 when reading failed (*error says why).
    using Source = std::function<qsizetype(char *buffer, qsizetype capacity, QString *error)>;

    explicit XmlScanner(const QByteArray &xml);
    explicit XmlScanner(Source source);

    Token next();
    Token token() const { return m_token; }
    // The local name of the current start or end element.
    QByteArrayView name() const { return m_name; }
    // An attribute of the current start element by local name, as written (undecoded);
    // a null view when the element has none of that name.
    QByteArrayView rawAttribute(QByteArrayView localName) const;
    QString attribute(QByteArrayView localName) const;
    // The current text token, decoded.
    QString text() const;
    // From a start element: the text of its content up to its end element, which
    // becomes the current token; child elements are not expected (their text counts).
    QString readElementText();
    // The same for the common case of plain text (no reference, CDATA or child) right up
    // to the end element, as written and without copying; a null view, with nothing
    // read, in any other case.
    QByteArrayView plainElementText();
    // From a start element: skips to its end element.
    void skipElement();
    bool hasError() const { return m_token == Invalid; }
    QString errorString() const { return m_error; }

    // The predefined and numeric character references of raw text, decoded; false when
    // a reference is malformed.
    static bool decode(QByteArrayView raw, QString *out);

private:
    // A step that runs past the bytes read so far returns Short; next() reads on and
    // tries it again.
    static constexpr Token Short = Token(-1);

    Token scan();
    Token fail(const char *reason);
    Token failOrShort(const char *reason);
    Token startTag();
    Token endTag();
    bool atText(const char *literal) const;
    qsizetype find(const char *literal) const;
    bool readMore(); // false at the end of the stream or on a read error
    void open(QByteArrayView qualified);
    void close();
    QByteArrayView innermost() const;

    struct Attribute {
        QByteArrayView name;
        QByteArrayView value;
    };
    QByteArray m_xml;
    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    Source m_source;           // empty: the whole document is in m_xml
    bool m_atEnd = true;       // no more bytes beyond m_size
    qsizetype m_dropped = 0;   // bytes of the stream before m_xml's first byte
    Token m_token = End;
    QByteArrayView m_name;
    QByteArrayView m_text;
    bool m_textIsCdata = false;
    bool m_pendingEnd = false;
    bool m_sawRoot = false;
    QList<Attribute> m_attributes;
    std::vector<char> m_openNames; // qualified names of the elements open, outermost first
    QList<qsizetype> m_openStarts; // where each begins in m_openNames
    QString m_error;
};
