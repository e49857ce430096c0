// SPDX-License-Identifier: MIT
#include "import/MarcFile.h"

#include <QFile>

namespace {

// The byte that ends a record, and how many bytes Reader::fill() asks the file for at a time, so
// that a long file is never held whole.
constexpr char RecordTerminator = '\x1D';
constexpr qsizetype kPieceSize = 256 * 1024;

// Bytes skipped between records: line breaks, blanks, tabs and the DOS end-of-file mark 0x1A; none
// of them can start a record.
bool isGap(char c)
{
    return c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\x1A';
}

// Where the record at `start` ends (one past it) in data[0..size): by its leader's
// record length when that lands on a terminator, else at the first terminator (taken
// with it) or line break (left out), whichever comes first, else at the end. Returns -1
// when that cannot be told yet: the bytes after `size` may decide and the end of the
// input (atEnd) is not reached.
qsizetype recordEnd(const char *data, qsizetype size, qsizetype start, bool atEnd)
{
    // The leader's record length takes five bytes, so until the input is known to end, fewer than
    // five buffered bytes cannot decide anything.
    if (start + 5 > size && !atEnd)
        return -1;
    if (start + 5 <= size) {
        int length = 0;
        bool digits = true;
        // The loop stops at the first non-digit, after folding it into length; digits is then
        // false and the length goes unused. For "00714" length is 714, so the byte at start + 713
        // must be the terminator.
        for (qsizetype i = start; i < start + 5 && digits; ++i) {
            const char c = data[i];
            digits = c >= '0' && c <= '9';
            length = length * 10 + (c - '0');
        }
        if (digits && length >= 1) {
            const qsizetype last = start + length - 1;
            // The claimed end lies beyond the bytes at hand; more may still come, so the caller
            // must read on before choosing the fallback scan.
            if (last >= size && !atEnd)
                return -1;
            if (last < size && data[last] == RecordTerminator)
                return last + 1;
        }
    }
    // Fallback when the length is absent or wrong: a terminator belongs to its record, a line feed
    // does not and is skipped as a gap on the next call.
    for (qsizetype i = start; i < size; ++i) {
        if (data[i] == RecordTerminator)
            return i + 1;
        if (data[i] == '\n')
            return i;
    }
    // At the end of the input an unterminated rest is one whole record.
    return atEnd ? size : -1;
}

} // namespace

int MarcFileResult::goodCount() const
{
    int good = 0;
    for (const MarcFileRecord &record : records)
        good += record.result.ok() ? 1 : 0;
    return good;
}

int MarcFileResult::badCount() const
{
    return int(records.size()) - goodCount();
}

namespace MarcFile {

QList<QByteArray> splitRecords(const QByteArray &content)
{
    QList<QByteArray> records;
    const qsizetype size = content.size();
    qsizetype start = 0;
    // recordEnd() with atEnd true never returns -1, and start sits on a non-gap byte, so end is
    // always past start and the loop moves forward.
    while (start < size) {
        if (isGap(content.at(start))) {
            ++start;
            continue;
        }
        const qsizetype end = recordEnd(content.constData(), size, start, true);
        QByteArray record = content.mid(start, end - start);
        // A CRLF line leaves its '\r' before the line feed that ended the record; it is not part
        // of the record.
        if (record.endsWith('\r'))
            record.chop(1);
        records.append(record);
        start = end;
    }
    return records;
}

MarcFileResult readBytes(const QByteArray &content, const MarcProgress &progress)
{
    MarcFileResult result;
    result.opened = true;
    const QList<QByteArray> pieces = splitRecords(content);
    const int total = int(pieces.size());
    for (int i = 0; i < total; ++i) {
        result.records.append({i + 1, MarcRecord::read(pieces.at(i))});
        if (progress && !progress(result.records.constLast(), total)) {
            // Stopped only when records remain unread; a stop after the last record counts as a
            // full reading.
            result.stopped = i + 1 < total;
            break;
        }
    }
    return result;
}

MarcFileResult read(const QString &path, const MarcProgress &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MarcFileResult result;
        // opened stays false and records stays empty, so callers tell this case apart from an
        // empty file.
        result.fileError = QStringLiteral("无法读取文件%1: %2").arg(path, file.errorString());
        return result;
    }
    return readBytes(file.readAll(), progress);
}

Reader::Reader() = default;
Reader::~Reader() = default;

bool Reader::open(const QString &path)
{
    // Every field is reset, so one Reader can open a second file after the first.
    m_file.setFileName(path);
    m_buffer.clear();
    m_pos = 0;
    m_consumed = 0;
    m_number = 0;
    m_atEnd = false;
    m_error.clear();
    if (m_file.open(QIODevice::ReadOnly))
        return true;
    m_error = QStringLiteral("无法读取文件%1: %2").arg(path, m_file.errorString());
    return false;
}

bool Reader::fill()
{
    if (m_atEnd)
        return false;
    // Bytes before m_pos are already handed out; dropping them keeps the buffer to one unfinished
    // record plus the new piece, while m_consumed keeps position() counting from the file's start.
    m_buffer.remove(0, m_pos);
    m_consumed += m_pos;
    m_pos = 0;
    const QByteArray piece = m_file.read(kPieceSize);
    // An empty read means the end of the file or a read error; m_atEnd is set either way, and
    // error() is set only when the device reports an error.
    if (piece.isEmpty()) {
        if (m_file.error() != QFileDevice::NoError)
            m_error = QStringLiteral("无法读取文件%1: %2").arg(m_file.fileName(), m_file.errorString());
        m_atEnd = true;
        return false;
    }
    m_buffer.append(piece);
    return true;
}

bool Reader::nextBytes(QByteArray *record)
{
    for (;;) {
        while (m_pos < m_buffer.size() && isGap(m_buffer.at(m_pos)))
            ++m_pos;
        if (m_pos >= m_buffer.size()) {
            if (!fill())
                return false;
            continue;
        }
        // With m_atEnd set, recordEnd() cannot return -1. Each fill() either appends bytes or sets
        // m_atEnd, so this loop always ends.
        const qsizetype end = recordEnd(m_buffer.constData(), m_buffer.size(), m_pos, m_atEnd);
        if (end < 0) {
            fill();
            continue;
        }
        *record = m_buffer.mid(m_pos, end - m_pos);
        if (record->endsWith('\r'))
            record->chop(1);
        m_pos = end;
        return true;
    }
}

bool Reader::next(MarcFileRecord *record)
{
    QByteArray bytes;
    if (!nextBytes(&bytes))
        return false;
    // The number counts every record cut from the file, readable or not, so it matches the record
    // numbers that readBytes() gives.
    record->number = ++m_number;
    record->result = MarcRecord::read(bytes);
    return true;
}

qint64 Reader::size() const
{
    return m_file.size();
}

qint64 Reader::position() const
{
    return m_consumed + m_pos;
}

} // namespace MarcFile
