// SPDX-License-Identifier: MIT
#include "foundation/XlsxSheetReader.h"

#include "foundation/SheetCellText.h"
#include "foundation/XmlScanner.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <zip.h>

namespace {

// Size limit for a part read whole, 1 GiB. part() refuses a larger entry before it allocates
// anything, and readSharedStrings refuses a shared-string entry whose stated size is larger.
const qint64 maxEntrySize = qint64(1) << 30; // a part read whole larger than this is refused
// Excel's sheet bounds: 1048576 rows and 16384 columns (XFD). parseReference rejects references
// beyond them, and nextRow treats a larger row or column as a damaged sheet.
const int maxRows = 1048576;
const int maxColumns = 16384;

// The parts of the zip container, read whole.
class ZipArchive
{
public:
    // The archive is only read, so zip_discard closes it and never writes anything back.
    ~ZipArchive() { if (m_zip) zip_discard(m_zip); }

    // Returns an empty string on success; otherwise returns an error text that includes libzip's
    // own message.
    QString open(const QString &path)
    {
        int code = 0;
        // QFile::encodeName turns the path into the local 8-bit encoding that the C file API
        // expects.
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
        if (m_zip)
            return {};
        // zip_open reports a failure only as an integer code, so a zip_error_t is built from that
        // code to get its message and is released afterwards.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return QStringLiteral("不是有效的Excel工作簿(.xlsx)(%1)").arg(reason);
    }

    // The part's bytes; nullopt when it is missing; *error set when it is damaged.
    std::optional<QByteArray> part(const QString &name, QString *error) const
    {
        // ZIP_FL_NOCASE matches names without regard to case, so an entry stored as
        // "xl/Workbook.xml" is still found when "xl/workbook.xml" is asked for.
        const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
        zip_stat_t stat;
        // A missing entry leaves *error untouched. The caller can then tell a missing part
        // (nullopt, empty error) from a damaged one (nullopt, error set).
        if (index < 0 || zip_stat_index(m_zip, index, 0, &stat) != 0)
            return std::nullopt;
        // Without a known size the buffer cannot be sized, so such an entry is refused the same
        // way as an oversized one.
        if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > quint64(maxEntrySize)) {
            *error = QStringLiteral("%1 太大").arg(name);
            return std::nullopt;
        }
        // The buffer is left uninitialised because zip_fread must fill every byte; a short read is
        // caught by the size comparison below.
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t *file = zip_fopen_index(m_zip, index, 0);
        const zip_int64_t got = file ? zip_fread(file, bytes.data(), stat.size) : -1;
        // The error text is taken before zip_fclose, which frees the handle that holds it.
        const QString reason = QString::fromUtf8(file ? zip_file_strerror(file) : zip_strerror(m_zip));
        if (file)
            zip_fclose(file);
        // A read of -1 or of fewer bytes than the entry's stated size counts as damage, and the
        // part is reported as missing with *error set.
        if (got != zip_int64_t(stat.size)) {
            *error = QStringLiteral("%1 已损坏(%2)").arg(name, reason);
            return std::nullopt;
        }
        return bytes;
    }

    // The part opened for reading as it is inflated; nullptr when it is missing.
    zip_file_t *stream(const QString &name, zip_uint64_t *size) const
    {
        // Same lookup as part(), but with no size limit: *size is 0 when the size is unknown, and
        // the caller decides what size to accept.
        const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
        zip_stat_t stat;
        if (index < 0 || zip_stat_index(m_zip, index, 0, &stat) != 0)
            return nullptr;
        *size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        return zip_fopen_index(m_zip, index, 0);
    }

private:
    zip_t *m_zip = nullptr;
};

// An open zip entry as a source of XmlScanner.
class ZipStream
{
public:
    ZipStream() = default;
    ~ZipStream() { close(); }
    ZipStream(const ZipStream &) = delete;
    ZipStream &operator=(const ZipStream &) = delete;

    // Closes any earlier entry first, so one ZipStream can be reused. A caller that does not need
    // the size passes nothing and it goes to `ignored`. Returns false when the entry is missing.
    bool open(const ZipArchive &zip, const QString &name, zip_uint64_t *size = nullptr)
    {
        close();
        zip_uint64_t ignored = 0;
        m_file = zip.stream(name, size ? size : &ignored);
        m_name = name;
        // Cleared so that a failure left from an earlier entry is not reported for this one.
        m_failure.clear();
        return m_file;
    }
    void close()
    {
        if (m_file)
            zip_fclose(m_file);
        m_file = nullptr;
    }
    // Why reading failed (a damaged entry); empty when it did not.
    const QString &failure() const { return m_failure; }

    // The lambda captures `this`, so this ZipStream must stay in place and outlive every
    // XmlScanner fed by it. Copying is deleted for this reason. In Private, `xml` is declared
    // after `sheet` and so is destroyed first.
    XmlScanner::Source source()
    {
        return [this](char *buffer, qsizetype capacity, QString *error) -> qsizetype {
            // A return of 0 marks the end of the entry, which XmlScanner takes as the end of its
            // input.
            const zip_int64_t got = zip_fread(m_file, buffer, zip_uint64_t(capacity));
            if (got < 0) {
                // Stored in m_failure as well as *error, so sheetFailure() can report the entry's
                // own damage instead of the scanner's resulting error.
                m_failure = QStringLiteral("%1 已损坏(%2)").arg(m_name, QString::fromUtf8(zip_file_strerror(m_file)));
                *error = m_failure;
                return -1;
            }
            return qsizetype(got);
        };
    }

private:
    zip_file_t *m_file = nullptr;
    QString m_name;
    QString m_failure;
};

// A relationship target resolved against the folder of the part that names it.
QString resolveTarget(const QString &fromPart, const QString &target)
{
    // A leading slash means the target is relative to the package root:
    // "/xl/worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    // Keeps only the folder of fromPart: "xl/workbook.xml" gives ["xl"]. The empty fromPart used
    // for the package relationships splits to [""], and removeLast leaves an empty list, which is
    // the root.
    QStringList parts = fromPart.split(QLatin1Char('/'));
    parts.removeLast();
    for (const QString &piece : target.split(QLatin1Char('/'))) {
        // ".." drops one folder and is ignored at the root. Example from "xl/workbook.xml":
        // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and "../docProps/app.xml"
        // gives "docProps/app.xml".
        if (piece == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (!piece.isEmpty() && piece != QLatin1String("."))
            parts.append(piece);
    }
    return parts.join(QLatin1Char('/'));
}

// The relationships of a part: Id → (type, resolved target).
using Relationships = QHash<QString, QPair<QString, QString>>;

// Takes every Relationship element, however deeply it is nested. A duplicate Id keeps the one read
// last, because insert replaces. If the XML is broken, atEnd() turns true at the error, so the
// relationships read before it are kept.
Relationships readRelationships(const QByteArray &xml, const QString &ofPart)
{
    Relationships result;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("Relationship"))
            continue;
        const auto a = reader.attributes();
        result.insert(a.value(QLatin1String("Id")).toString(),
                      {a.value(QLatin1String("Type")).toString(),
                       resolveTarget(ofPart, a.value(QLatin1String("Target")).toString())});
    }
    return result;
}

// Matches the type by its ending, so any namespace URI ending in the suffix is accepted. With
// several matches, the one returned follows QHash's unspecified iteration order. Returns an empty
// string when nothing matches.
QString targetOfType(const Relationships &rels, const QString &typeEnd)
{
    for (const auto &rel : rels)
        if (rel.first.endsWith(typeEnd))
            return rel.second;
    return {};
}

// An element's local name is `name`: lengths first, as most names differ in length.
template <qsizetype N>
bool named(QByteArrayView name, const char (&literal)[N])
{
    // N counts the literal's terminating NUL, so the name must be N - 1 bytes long.
    if (name.size() != N - 1)
        return false;
    for (qsizetype i = 0; i < N - 1; ++i)
        if (name.data()[i] != literal[i])
            return false;
    return true;
}

// The text of an <si> or <is> element: its <t> runs, without phonetic (rPh) runs.
QString readRichText(XmlScanner &xml)
{
    QString text;
    // Counts the elements still open inside the one whose start tag was just read. Reading stops
    // when that element's own end tag brings the count to 0. Each rPh or t element is consumed
    // whole, so it never changes the count.
    int open = 1; // the element itself
    while (open > 0 && xml.next() != XmlScanner::End && !xml.hasError()) {
        if (xml.token() == XmlScanner::StartElement) {
            if (named(xml.name(), "rPh"))
                xml.skipElement();
            else if (named(xml.name(), "t")) {
                // plainElementText returns the raw bytes, already past </t>, when the text holds
                // no '&' and the end tag follows directly. Otherwise it returns a null view and
                // readElementText decodes the content.
                const QByteArrayView plain = xml.plainElementText();
                text += plain.isNull() ? xml.readElementText() : QString::fromUtf8(plain);
            }
            else
                ++open;
        } else if (xml.token() == XmlScanner::EndElement) {
            --open;
        }
    }
    // The joined runs of one string pass through SheetCellText::decodeEscapes once, as a whole.
    return SheetCellText::decodeEscapes(text);
}

// "AB12" → column 28, row 12; false when it is no cell reference.
bool parseReference(QByteArrayView ref, int *column, int *row)
{
    // Letters first, then digits. Each loop stops growing once its value passes the maximum, so
    // the int cannot overflow on a long reference. Example "AB12": A gives c = 1, B gives 1 * 26 +
    // 2 = 28, and the digits give r = 12.
    int c = 0, r = 0, i = 0;
    for (; i < ref.size() && c <= maxColumns && std::isalpha(uchar(ref.at(i))); ++i)
        c = c * 26 + (std::toupper(uchar(ref.at(i))) - 'A' + 1);
    for (; i < ref.size() && r <= maxRows && std::isdigit(uchar(ref.at(i))); ++i)
        r = r * 10 + (ref.at(i) - '0');
    // Any leftover byte fails, such as '$' in "$A$1" or a letter after a digit. So does a
    // reference with no letters, with no digits or a zero row, or one past Excel's bounds.
    if (i != ref.size() || c < 1 || r < 1 || c > maxColumns || r > maxRows)
        return false;
    *column = c;
    *row = r;
    return true;
}

// How a cell's value is written (its t attribute).
enum class CellType { Number, Shared, Inline, Boolean, IsoDate, Text };

// An absent t attribute (null view, size 0) and any unknown value give Number. A formula string
// ("str") and an error ("e") both become text as written.
CellType cellType(QByteArrayView t)
{
    if (named(t, "s"))
        return CellType::Shared;
    if (named(t, "inlineStr"))
        return CellType::Inline;
    if (named(t, "b"))
        return CellType::Boolean;
    if (named(t, "d"))
        return CellType::IsoDate;
    if (named(t, "str") || named(t, "e"))
        return CellType::Text;
    return CellType::Number;
}
} // namespace

struct XlsxSheetReader::Private {
    QString path;
    ZipArchive zip;
    ZipStream sheet;
    // Created only after the sheet entry is open, because it reads through sheet.source().
    std::unique_ptr<XmlScanner> xml;
    QString name;
    // Zero when the sheet has no dimension element or its ref does not parse.
    int declaredRows = 0;
    int declaredColumns = 0;
    // The shared strings, one after another in one block: string i is
    // sharedText[sharedStarts[i] .. sharedStarts[i + 1]).
    QString sharedText;
    // Holds one more entry than there are strings: readSharedStrings appends the final end offset.
    QList<qsizetype> sharedStarts;
    QList<bool> dateStyles; // by cell format (cellXfs) index: shows a date
    // Cache from serial number to date text, used by dateText().
    QHash<double, QString> dateTexts;
    bool date1904 = false;
    // Used to number a row element that has no r attribute.
    int rowElement = 0; // number of the last <row> read
    // Rows must come in strictly rising order; this holds the last row returned.
    int lastRow = 0;    // number of the last row given
    bool finished = false;

    QString parse();
    QString readWorkbook(const QByteArray &xml);
    QString readSharedStrings(const QString &part);
    void readStyles(const QByteArray &xml);
    QString readToSheetData();
    QString cellValueText(CellType type, int style, QByteArrayView raw, const QString &value);
    QString dateText(double serial);
    QString shared(qsizetype index) const;
    // The damage that ended reading: the entry's own, else the XML's.
    QString sheetFailure() const;
};

// The order is fixed. The package relationships name the workbook part, and the workbook's
// relationships name the chosen sheet. Shared strings and styles are read whole before the sheet
// entry is opened as a stream. `error` keeps the first damage found, and most later checks return
// it in place of their own message.
QString XlsxSheetReader::Private::parse()
{
    QString error = zip.open(path);
    if (!error.isEmpty())
        return error;
    // The workbook part is named by the package relationships.
    QString workbook = QStringLiteral("xl/workbook.xml");
    // If _rels/.rels is missing, the default workbook path stays. If it is damaged, `error` is set
    // and the damage is reported by a later check.
    if (auto rels = zip.part(QStringLiteral("_rels/.rels"), &error)) {
        const QString named = targetOfType(readRelationships(*rels, QString()), QStringLiteral("/officeDocument"));
        if (!named.isEmpty())
            workbook = named;
    }
    const auto workbookXml = zip.part(workbook, &error);
    if (!workbookXml)
        return error.isEmpty() ? QStringLiteral("文件中没有工作簿(%1)").arg(workbook) : error;
    // For "xl/workbook.xml" this resolves "_rels/workbook.xml.rels" against "xl/", giving
    // "xl/_rels/workbook.xml.rels".
    const QString relsName = resolveTarget(workbook, QStringLiteral("_rels/")
                                           + workbook.section(QLatin1Char('/'), -1) + QStringLiteral(".rels"));
    const auto relsXml = zip.part(relsName, &error);
    // Missing workbook relationships give an empty map, so the sheet lookup below fails.
    const Relationships rels = relsXml ? readRelationships(*relsXml, workbook) : Relationships();
    const QString sheetRelId = readWorkbook(*workbookXml);
    // sheetRelId is empty when the workbook lists no sheet element.
    if (!rels.contains(sheetRelId))
        return error.isEmpty() ? QStringLiteral("工作簿中没有工作表") : error;
    const QString sheetPart = rels.value(sheetRelId).second;

    const QString sharedPart = targetOfType(rels, QStringLiteral("/sharedStrings"));
    // A missing shared-string part is not an error. Its damage is recorded only if nothing earlier
    // failed, so the first damage wins.
    const QString sharedError = readSharedStrings(sharedPart.isEmpty() ? QStringLiteral("xl/sharedStrings.xml") : sharedPart);
    if (error.isEmpty())
        error = sharedError;
    const QString stylesPart = targetOfType(rels, QStringLiteral("/styles"));
    // Styles are optional. Without them dateStyles stays empty, and no number is shown as a date.
    if (auto xmlBytes = zip.part(stylesPart.isEmpty() ? QStringLiteral("xl/styles.xml") : stylesPart, &error))
        readStyles(*xmlBytes);
    if (!sheet.open(zip, sheetPart))
        return error.isEmpty() ? QStringLiteral("缺少工作表 %1").arg(sheetPart) : error;
    // Damage in the shared strings or styles ends parsing here, even though the sheet itself
    // exists.
    if (!error.isEmpty())
        return error;
    // The stream constructor pulls the first bytes at once to look for a byte order mark.
    xml = std::make_unique<XmlScanner>(sheet.source());
    return readToSheetData();
}

// The active sheet's name and relationship id (the first sheet when none is active).
QString XlsxSheetReader::Private::readWorkbook(const QByteArray &bytes)
{
    // The last workbookView element sets activeTab. Example: activeTab="2" with three sheets
    // chooses the third. A value out of range, or a workbook without workbookView, falls back to
    // the first sheet.
    QXmlStreamReader reader(bytes);
    int activeTab = 0;
    QList<QPair<QString, QString>> sheets; // name, relationship id
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = reader.attributes();
        if (reader.name() == QLatin1String("workbookView")) {
            activeTab = a.value(QLatin1String("activeTab")).toInt();
        } else if (reader.name() == QLatin1String("workbookPr")) {
            const auto flag = a.value(QLatin1String("date1904"));
            // Only "1" or "true" turn on the 1904 date system; any other value, or no attribute,
            // leaves it off.
            date1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
        } else if (reader.name() == QLatin1String("sheet")) {
            QString id;
            // The relationship id is matched by local name "id" with a non-empty namespace,
            // whatever prefix the file gives it (usually r:id).
            for (const auto &attribute : a)
                if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
                    id = attribute.value().toString();
            sheets.append({a.value(QLatin1String("name")).toString(), id});
        }
    }
    if (sheets.isEmpty())
        return {};
    const auto &chosen = sheets.at(activeTab >= 0 && activeTab < sheets.size() ? activeTab : 0);
    name = chosen.first;
    return chosen.second;
}

// Reads the strings as the entry is inflated. A string table whose XML breaks off keeps
// the strings before the break; a damaged entry is an error.
QString XlsxSheetReader::Private::readSharedStrings(const QString &part)
{
    // A missing part returns no error and leaves the table with no strings.
    ZipStream stream;
    zip_uint64_t size = 0;
    if (!stream.open(zip, part, &size))
        return {};
    // An unknown size arrives as 0 and passes this check.
    if (size > quint64(maxEntrySize))
        return QStringLiteral("%1 太大").arg(part);
    XmlScanner xmlIn(stream.source());
    while (xmlIn.next() != XmlScanner::End && !xmlIn.hasError()) {
        if (xmlIn.token() == XmlScanner::StartElement && named(xmlIn.name(), "si")) {
            // The start offset is recorded before the string's text is appended.
            sharedStarts.append(sharedText.size());
            sharedText += readRichText(xmlIn);
        }
    }
    // The closing offset is appended even when no si element was read. With no strings,
    // sharedStarts then holds a single 0, and shared() returns an empty string for every index.
    sharedStarts.append(sharedText.size());
    // Empty unless the entry itself failed to inflate. XML that merely breaks off keeps the
    // strings read so far without an error.
    return stream.failure();
}

// For strings "ab" and "c", sharedStarts is [0, 2, 3]. Index 1 gives mid(2, 1) = "c", while index
// 2 or -1 gives an empty string.
QString XlsxSheetReader::Private::shared(qsizetype index) const
{
    if (index < 0 || index + 1 >= sharedStarts.size())
        return {};
    const qsizetype from = sharedStarts.at(index);
    return sharedText.mid(from, sharedStarts.at(index + 1) - from);
}

// Which cell formats (cellXfs, by index) show dates.
void XlsxSheetReader::Private::readStyles(const QByteArray &bytes)
{
    // Custom format codes by numFmtId. Only numFmt elements read before an xf affect its lookup.
    QHash<int, QString> codes;
    QXmlStreamReader reader(bytes);
    bool inCellXfs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // Checked before the start-element branch, so the flag drops at </cellXfs> and xf elements
        // elsewhere (for example in cellStyleXfs) are not counted.
        if (reader.isEndElement() && reader.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (!reader.isStartElement())
            continue;
        const auto a = reader.attributes();
        if (reader.name() == QLatin1String("numFmt"))
            codes.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        else if (reader.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (inCellXfs && reader.name() == QLatin1String("xf")) {
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            // An entry's position is its xf's index within cellXfs, which is the number a cell's s
            // attribute gives. A custom code decides when there is one; otherwise the built-in id
            // does.
            dateStyles.append(codes.contains(id) ? SheetCellText::isDateFormatCode(codes.value(id))
                                                 : SheetCellText::isBuiltInDateFormat(id));
        }
    }
}

// Reads the sheet up to its rows, taking the size its <dimension> declares.
QString XlsxSheetReader::Private::readToSheetData()
{
    // Stops right after the sheetData start tag, leaving the scanner there for nextRow.
    while (xml->next() != XmlScanner::End && !xml->hasError()) {
        if (xml->token() != XmlScanner::StartElement)
            continue;
        if (named(xml->name(), "dimension")) {
            QByteArrayView ref = xml->rawAttribute("ref");
            // Only the bottom-right corner counts: "A1:C10" gives columns 3 and rows 10. A single
            // reference such as "A1" is used whole.
            const qsizetype colon = ref.indexOf(':');
            if (colon >= 0)
                ref = ref.sliced(colon + 1);
            int c = 0, r = 0;
            if (parseReference(ref, &c, &r)) {
                declaredRows = r;
                declaredColumns = c;
            }
        } else if (named(xml->name(), "sheetData")) {
            return {};
        }
    }
    // With no sheetData, nextRow returns false at once. An error is returned only when the XML
    // itself broke.
    finished = true;
    return xml->hasError() ? sheetFailure() : QString();
}

QString XlsxSheetReader::Private::sheetFailure() const
{
    // A failed read also surfaces as an XML error, so the entry's own message is preferred because
    // it carries libzip's reason.
    if (!sheet.failure().isEmpty())
        return sheet.failure();
    return QStringLiteral("工作表内容已损坏(%1)").arg(xml->errorString());
}

// The text of a cell from its type, style and <v> value: as written (raw) when it was
// plain text, else decoded (value).
QString XlsxSheetReader::Private::cellValueText(CellType type, int style, QByteArrayView raw, const QString &value)
{
    // Prefers the raw bytes when present, and otherwise uses the decoded value.
    const auto text = [&] { return raw.isNull() ? value : QString::fromUtf8(raw); };
    switch (type) {
    case CellType::Shared: {
        bool ok = false;
        // A <v> that is not an integer gives an empty cell, and so does an index outside the
        // table.
        const int index = raw.isNull() ? value.toInt(&ok) : raw.trimmed().toInt(&ok);
        return ok ? shared(index) : QString();
    }
    // The <v> of an inline string is ignored; nextRow takes the text from <is>.
    case CellType::Inline:
        return {};
    case CellType::Boolean:
        // Only "1" gives TRUE. Anything else gives FALSE, including the empty value of a cell
        // without <v>.
        return text().trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellType::IsoDate:
        return SheetCellText::isoDateText(text());
    case CellType::Text:
        return SheetCellText::decodeEscapes(text());
    case CellType::Number:
        break;
    }
    bool ok = false;
    const double number = raw.isNull() ? value.toDouble(&ok) : raw.toDouble(&ok);
    // Text that is not a number is returned as it stands; for a cell without <v>, that is empty.
    if (!ok)
        return text();
    // An absent style (-1), or an index past the known cellXfs, skips date formatting.
    if (style >= 0 && style < dateStyles.size() && dateStyles.at(style)) {
        const QString date = dateText(number);
        // If the serial does not give date text, the number is shown instead.
        if (!date.isEmpty())
            return date;
    }
    // With raw bytes, the written digits are passed along with the parsed value.
    return raw.isNull() ? SheetCellText::numberText(number) : SheetCellText::numberText(raw, number);
}

// A date column repeats few days: each serial is turned into text once.
QString XlsxSheetReader::Private::dateText(double serial)
{
    const auto known = dateTexts.constFind(serial);
    if (known != dateTexts.constEnd())
        return *known;
    // Once the cache exceeds 100000 serials it is emptied whole, which bounds its memory.
    if (dateTexts.size() > 100000)
        dateTexts.clear();
    const QString text = SheetCellText::serialDateText(serial, date1904);
    dateTexts.insert(serial, text);
    return text;
}

XlsxSheetReader::XlsxSheetReader() = default;
XlsxSheetReader::~XlsxSheetReader() = default;

// Each call starts a fresh Private, so a reader can be restarted. On failure d is dropped: the
// accessors then give empty or 0, and nextRow returns false.
QString XlsxSheetReader::start(const QString &path)
{
    d = std::make_unique<Private>();
    d->path = path;
    m_error.clear();
    const QString reason = d->parse();
    if (reason.isEmpty())
        return {};
    d.reset();
    return readError(path, reason);
}

QString XlsxSheetReader::sheetName() const
{
    return d ? d->name : QString();
}

int XlsxSheetReader::declaredRows() const
{
    return d ? d->declaredRows : 0;
}

int XlsxSheetReader::declaredColumns() const
{
    return d ? d->declaredColumns : 0;
}

// Returns one row per row element that has at least one cell; rows without cells are skipped.
// After the end of sheetData, or after any error, every later call returns false.
bool XlsxSheetReader::nextRow(SheetRow *out)
{
    if (!d || d->finished || !m_error.isEmpty())
        return false;
    XmlScanner &xml = *d->xml;
    // Records the error, ends reading and returns false, so a caller can write `return
    // damaged(...)`.
    const auto damaged = [&](const QString &reason) {
        m_error = readError(d->path, reason);
        d->finished = true;
        return false;
    };
    QStringList cells;
    while (xml.next() != XmlScanner::End && !xml.hasError()) {
        // </sheetData> ends reading without an error.
        if (xml.token() == XmlScanner::EndElement && named(xml.name(), "sheetData")) {
            d->finished = true;
            return false;
        }
        if (xml.token() != XmlScanner::StartElement)
            continue;
        // Anything in sheetData other than a row is skipped whole.
        if (!named(xml.name(), "row")) {
            xml.skipElement();
            continue;
        }
        const int r = xml.rawAttribute("r").toInt();
        // A missing, zero or non-numeric r continues from the previous row element: r="5" followed
        // by a row without r gives 6.
        int row = r > 0 ? r : d->rowElement + 1;
        if (row > maxRows)
            return damaged(QStringLiteral("工作表超出Excel的行列范围"));
        d->rowElement = row;
        cells.clear();
        bool hasCell = false;
        int column = 0;
        while (xml.next() != XmlScanner::End && !xml.hasError()) {
            if (xml.token() == XmlScanner::EndElement && named(xml.name(), "row"))
                break;
            if (xml.token() != XmlScanner::StartElement)
                continue;
            if (!named(xml.name(), "c")) {
                xml.skipElement();
                continue;
            }
            // A cell without r takes the next column: after C3 comes D3.
            int cellRow = row, c = column + 1;
            const QByteArrayView reference = xml.rawAttribute("r");
            // Only the reference's first 20 bytes go into the message.
            if (!reference.isNull() && !parseReference(reference, &c, &cellRow))
                return damaged(QStringLiteral("单元格引用无效(%1)")
                                   .arg(QString::fromUtf8(reference.first(qMin<qsizetype>(reference.size(), 20)))));
            if (c > maxColumns)
                return damaged(QStringLiteral("工作表超出Excel的行列范围"));
            // Example: a row without r after row 4 is numbered 5, but if its first cell is "A9"
            // the row becomes 9.
            if (cellRow != row) {
                // A cell names the row it is in; one that names another row may only
                // open its row element.
                if (hasCell)
                    return damaged(QStringLiteral("单元格不在它的行中(%1)").arg(QString::fromUtf8(reference)));
                row = d->rowElement = cellRow;
            }
            column = c;
            hasCell = true;
            const CellType type = cellType(xml.rawAttribute("t"));
            const QByteArrayView styleText = xml.rawAttribute("s");
            // An absent s gives -1. A non-numeric s gives toInt's 0, which is the first cell
            // format.
            const int style = styleText.isNull() ? -1 : styleText.toInt();
            QString text;
            bool valueRead = false;
            while (xml.next() != XmlScanner::End && !xml.hasError()) {
                if (xml.token() == XmlScanner::EndElement && named(xml.name(), "c"))
                    break;
                if (xml.token() != XmlScanner::StartElement)
                    continue;
                if (named(xml.name(), "v")) {
                    const QByteArrayView raw = xml.plainElementText();
                    // When plainElementText returns a null view, the scanner is still just inside
                    // <v>, so readElementText reads and decodes the content instead.
                    text = d->cellValueText(type, style, raw, raw.isNull() ? xml.readElementText() : QString());
                    valueRead = true;
                } else if (named(xml.name(), "is")) {
                    // Read even for other types so that its elements are consumed; the text is
                    // kept only for inlineStr.
                    const QString inlineText = readRichText(xml);
                    if (type == CellType::Inline)
                        text = inlineText;
                } else {
                    xml.skipElement();
                }
            }
            // A cell without <v> still gets its type's text: FALSE for a boolean, empty for a
            // number.
            if (!valueRead && type != CellType::Inline)
                text = d->cellValueText(type, style, {}, QString());
            // Pads gaps with empty strings: cells A and C give ["a", "", "c"]. A later cell in the
            // same column overwrites an earlier one.
            while (cells.size() < column)
                cells.append(QString());
            cells[column - 1] = text;
        }
        // An XML error inside a row leaves the loop, and the error is reported below.
        if (xml.hasError())
            break;
        if (!hasCell)
            continue;
        // A row number equal to or below the last one returned is an error. Skipped empty rows do
        // not update lastRow.
        if (row <= d->lastRow)
            return damaged(QStringLiteral("工作表的行顺序无效(第%1行)").arg(row));
        d->lastRow = row;
        out->number = row;
        out->cells = cells;
        return true;
    }
    d->finished = true;
    if (xml.hasError())
        m_error = readError(d->path, d->sheetFailure());
    return false;
}
