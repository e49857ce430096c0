// SPDX-License-Identifier: MIT
#include "foundation/CsvSheetReader.h"

#include "foundation/Gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cstring>

namespace {

constexpr qsizetype kPieceSize = 256 * 1024;

enum class Encoding { Utf8Bom, Utf16, Bytes }; // Bytes: UTF-8 or GBK, told by a first pass

// How many bytes at the start of p[0..n) are whole UTF-8 sequences; *valid becomes false
// at the first byte that cannot be UTF-8. An incomplete sequence at the end is left.
qsizetype utf8Prefix(const unsigned char *p, qsizetype n, bool *valid)
{
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int follow = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            follow = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            follow = 3;
        else {
            *valid = false;
            return i;
        }
        if (i + follow >= n)
            return i;
        for (int k = 1; k <= follow; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                *valid = false;
                return i;
            }
        }
        i += follow + 1;
    }
    return i;
}

} // namespace

// The records of the file, read in pieces: the bytes of each record's fields (UTF-8 or
// GBK as the file has them; a UTF-16 file is turned into UTF-8 as it is read).
class CsvSheetReader::Records
{
public:
    QString open(const QString &path, bool checkUtf8)
    {
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly))
            return m_file.errorString();
        m_checkUtf8 = checkUtf8;
        const QByteArray head = m_file.peek(3);
        if (head.startsWith("\xEF\xBB\xBF")) {
            m_encoding = Encoding::Utf8Bom;
            m_file.read(3);
        } else if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
            m_encoding = Encoding::Utf16;
            m_decoder = QStringDecoder(QStringDecoder::Utf16, QStringDecoder::Flag::ConvertInitialBom);
        } else {
            m_encoding = Encoding::Bytes;
        }
        // The first line says the separator (its first megabyte, should it be longer).
        while (!m_atEnd && m_buffer.size() < 4 * kPieceSize && !m_buffer.contains('\n'))
            fill();
        const qsizetype lineEnd = m_buffer.indexOf('\n', m_pos);
        const QByteArrayView firstLine =
            QByteArrayView(m_buffer).sliced(m_pos, (lineEnd < 0 ? m_buffer.size() : lineEnd) - m_pos);
        m_separator = !firstLine.contains(',') && firstLine.contains('\t') ? '\t' : ',';
        return m_failure;
    }

    Encoding encoding() const { return m_encoding; }
    bool utf8() const { return m_utf8; } // so far
    const QString &failure() const { return m_failure; }

    // Reads the next record; false when no byte is left.
    bool next()
    {
        m_bytes.truncate(0); // keeps its capacity
        m_ends.clear();
        if (m_pos >= m_buffer.size() && !fill())
            return false;
        bool quoted = false;
        bool started = false; // the field has begun (a quote after this is a character)
        for (;;) {
            if (m_pos >= m_buffer.size() && !fill()) {
                endRecord();
                return true;
            }
            const char *data = m_buffer.constData();
            const qsizetype size = m_buffer.size();
            const char c = data[m_pos];
            if (quoted) {
                qsizetype end = m_pos;
                while (end < size && data[end] != '"' && data[end] != '\r')
                    ++end;
                m_bytes.append(data + m_pos, end - m_pos);
                m_pos = end;
                if (end == size)
                    continue;
                const char following = peek();
                if (data[end] == '"') {
                    if (following == '"') {
                        m_bytes.append('"');
                        m_pos += 2;
                    } else {
                        quoted = false;
                        m_pos += 1;
                    }
                } else {
                    // A line break inside a field is kept as "\n", as a cell keeps it.
                    if (following != '\n')
                        m_bytes.append('\r');
                    m_pos += 1;
                }
            } else if (c == '"' && !started) {
                quoted = started = true;
                ++m_pos;
            } else if (c == m_separator) {
                m_ends.append(m_bytes.size());
                started = false;
                ++m_pos;
            } else if (c == '\r' || c == '\n') {
                const bool crlf = c == '\r' && peek() == '\n';
                m_pos += crlf ? 2 : 1;
                endRecord();
                return true;
            } else {
                qsizetype end = m_pos;
                while (end < size && data[end] != m_separator && data[end] != '\r' && data[end] != '\n')
                    ++end;
                m_bytes.append(data + m_pos, end - m_pos);
                m_pos = end;
                started = true;
            }
        }
    }

    int fieldCount() const { return int(m_ends.size()); }
    QByteArrayView field(int i) const
    {
        const qsizetype from = i == 0 ? 0 : m_ends.at(i - 1);
        return QByteArrayView(m_bytes).sliced(from, m_ends.at(i) - from);
    }

private:
    // The byte after the current one, read in when needed; '\0' at the end.
    char peek()
    {
        while (m_pos + 1 >= m_buffer.size())
            if (!fill())
                return '\0';
        return m_buffer.at(m_pos + 1);
    }

    void endRecord()
    {
        m_ends.append(m_bytes.size());
        // Empty fields at the end do not count: "a,b,," has two columns.
        while (!m_ends.isEmpty() && field(int(m_ends.size()) - 1).isEmpty())
            m_ends.removeLast();
    }

    // Appends the next piece of the file to the unread bytes; false at its end.
    bool fill()
    {
        if (m_atEnd)
            return false;
        m_buffer.remove(0, m_pos);
        m_pos = 0;
        const QByteArray raw = m_file.read(kPieceSize);
        if (raw.isEmpty()) {
            if (m_file.error() != QFileDevice::NoError)
                m_failure = m_file.errorString();
            m_atEnd = true;
            if (m_checkUtf8 && !m_pending.isEmpty())
                m_utf8 = false; // ends inside a sequence
            return false;
        }
        if (m_encoding == Encoding::Utf16) {
            QString text = m_decoder(raw);
            if (!m_bomRemoved && !text.isEmpty()) {
                if (text.startsWith(QChar(0xFEFF)))
                    text.remove(0, 1);
                m_bomRemoved = true;
            }
            m_buffer.append(text.toUtf8());
        } else {
            if (m_checkUtf8 && m_utf8) {
                m_pending.append(raw);
                const qsizetype whole = utf8Prefix(reinterpret_cast<const unsigned char *>(m_pending.constData()),
                                                   m_pending.size(), &m_utf8);
                m_pending.remove(0, whole);
            }
            m_buffer.append(raw);
        }
        return true;
    }

    QFile m_file;
    Encoding m_encoding = Encoding::Bytes;
    QStringDecoder m_decoder;
    bool m_bomRemoved = false;
    char m_separator = ',';
    bool m_checkUtf8 = false;
    bool m_utf8 = true;
    QByteArray m_pending; // bytes of a UTF-8 sequence cut by a piece's end
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    QString m_failure;
    QByteArray m_bytes;     // the fields of the current record, one after another
    QList<qsizetype> m_ends; // where each ends
};

CsvSheetReader::CsvSheetReader() = default;
CsvSheetReader::~CsvSheetReader() = default;

QString CsvSheetReader::start(const QString &path)
{
    m_records.reset();
    m_error.clear();
    m_path = path;
    m_name = QFileInfo(path).completeBaseName();
    m_rows = m_columns = m_record = 0;
    // First pass: the encoding and the size of the sheet.
    Records pass;
    QString failure = pass.open(path, true);
    int record = 0;
    while (failure.isEmpty() && pass.next()) {
        ++record;
        if (pass.fieldCount() > 0) {
            m_rows = record;
            m_columns = qMax(m_columns, pass.fieldCount());
        }
    }
    if (failure.isEmpty())
        failure = pass.failure();
    if (!failure.isEmpty())
        return readError(path, failure);
    m_gbk = pass.encoding() == Encoding::Bytes && !pass.utf8();
    m_records = std::make_unique<Records>();
    failure = m_records->open(path, false);
    return failure.isEmpty() ? QString() : readError(path, failure);
}

bool CsvSheetReader::nextRow(SheetRow *row)
{
    if (!m_records)
        return false;
    for (;;) {
        if (m_record >= m_rows || !m_records->next()) {
            if (!m_records->failure().isEmpty())
                m_error = readError(m_path, m_records->failure());
            m_records.reset();
            return false;
        }
        ++m_record;
        if (m_records->fieldCount() > 0)
            break;
    }
    row->number = m_record;
    row->cells.clear();
    for (int i = 0; i < m_records->fieldCount(); ++i) {
        const QByteArrayView bytes = m_records->field(i);
        row->cells.append(m_gbk ? Gbk::decode(bytes.toByteArray()) : QString::fromUtf8(bytes));
    }
    return true;
}
