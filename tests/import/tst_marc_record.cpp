// SPDX-License-Identifier: MIT
// The MARC record reader and file reader against CNMARC fixtures in GBK, with
// yaz-marcdump as an outside judge of where the fields and subfields are; MARC 21 and
// UTF-8 records against the copy-cataloguing fixtures and small records made here.
#include "CopyCatalogueFixtures.h"
#include "ExternalTools.h"
#include "foundation/Gbk.h"
#include "import/Marc21Mapping.h"
#include "import/MarcFile.h"
#include "import/MarcRecord.h"
#include "import/MarcSubfields.h"
#include "import/PageCount.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>

// Registering MarcError lets it be a QTest data column read back by QFETCH.
Q_DECLARE_METATYPE(MarcError)
Q_DECLARE_METATYPE(MarcFormat)

namespace {

// A missing fixture ends the whole test run through qFatal, not just one test.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(FIXTURE_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

// The records of books.iso, each with its terminator, cut apart here without the reader.
QList<QByteArray> books()
{
    // Each record ends with 0x1D, so splitting the file on it leaves an empty last piece.
    QList<QByteArray> records = fixture("books.iso").split('\x1D');
    records.removeLast(); // the empty text after the last terminator
    // The terminator is put back, so each record has the bytes the reader would take for it.
    for (QByteArray &record : records)
        record.append('\x1D');
    return records;
}

// The thirteen values each record of books.iso must give, in list order.
QList<QStringList> expectedBooks()
{
    // A null string marks a value the record does not give.
    const QString none;
    return {
        {"红楼梦", "(清)曹雪芹著", "7-02-000220-X", "59.70", "北京", "人民文学出版社", "1996.12",
         "1606页", "20cm", "附光盘1张$f一套", "I242.4", "章回小说", "中国古典长篇小说。$b第二段"},
        {"围城", none, none, none, none, none, none, none, none, none, none, none, none},
        {"高等数学", "同济大学数学系编", "7-04-999999-9", "25.00", "北京", "某出版社", "2005.10", none,
         "26cm", none, none, "高等数学", none},
        {"美元$符号研究", "张三著", "978-7-111-12345-6", "9.8", "上海", "上海译文出版社", "2005年1",
         none, "18cm", none, "TP312", none, none},
        {"数据结构", "李四编", "7-5327-1", "25.5", "广州", "花城出版社", "2003", none, none,
         "附页1张", none, none, none},
    };
}

// Reads the five digits at from; ISO 2709 keeps the record length at 0 and the base address at 12.
// Non-digits make toInt return 0.
int leaderNumber(const QByteArray &record, int from)
{
    return record.mid(from, 5).toInt();
}

// The number is written back as five zero-padded digits in place of the old five.
QByteArray withLeaderNumber(QByteArray record, int from, int number)
{
    return record.replace(from, 5, QByteArray::number(number).rightJustified(5, '0'));
}

// The base address is the leader number at offset 12.
QByteArray withBase(const QByteArray &record, int base)
{
    return withLeaderNumber(record, 12, base);
}

// One field as yaz-marcdump sees it: tag and (code, value) subfields.
struct YazField
{
    QString tag;
    QList<QPair<QString, QString>> subfields;
};

// The first subfield `code` of the last field `tag`, as the reader's simple rules take it.
QString yazValue(const QList<YazField> &fields, const QString &tag, const QString &code)
{
    // Only the last field with the tag is looked at: its first subfield with the code is returned,
    // and if it has none the result is empty even when earlier fields with that tag have one.
    for (auto field = fields.crbegin(); field != fields.crend(); ++field) {
        if (field->tag != tag)
            continue;
        for (const auto &subfield : field->subfields)
            if (subfield.first == code)
                return subfield.second;
        return {};
    }
    return {};
}

// A data field of a record made here: tag, indicators and (code, text) subfields.
struct Field
{
    QByteArray tag;
    QByteArray indicators;
    QList<QPair<char, QString>> subfields;
};

// An ISO 2709 record of the fields, texts in UTF-8 (leader position 9 "a") or in GBK.
QByteArray makeRecord(const QList<Field> &fields, bool utf8 = true)
{
    // Each body is the indicators, then 0x1F, code and text for every subfield, then 0x1E. Each
    // directory entry is tag, 4-digit length and 5-digit start, 12 bytes. Example: 200, "1 " and
    // $a 红楼梦 in UTF-8 gives 2 + 11 + 1 = 14 bytes, entry "200001400000".
    QByteArray directory, data;
    for (const Field &f : fields) {
        QByteArray body = f.indicators;
        for (const auto &[code, text] : f.subfields)
            body += '\x1F' + QByteArray(1, code) + (utf8 ? text.toUtf8() : Gbk::encode(text));
        body += '\x1E';
        directory += f.tag + QByteArray::number(body.size()).rightJustified(4, '0')
                     + QByteArray::number(data.size()).rightJustified(5, '0');
        data += body;
    }
    // The leader (24) plus the directory plus its 0x1E terminator; for the one-field example, 24 +
    // 12 + 1 = 37, and the length is 37 + 14 + 1 = 52.
    const int base = 24 + int(directory.size()) + 1;
    const int length = base + int(data.size()) + 1;
    // Leader layout: length (0–4), "nam " (5–8), 'a' or blank at 9, "22" (10–11), base (12–16), "
    // 4500" (17–23): 24 bytes.
    const QByteArray leader = QByteArray::number(length).rightJustified(5, '0') + "nam " + (utf8 ? "a" : " ")
                              + "22" + QByteArray::number(base).rightJustified(5, '0') + "   4500";
    return leader + directory + '\x1E' + data + '\x1D';
}

int valueIndex(const char *name)
{
    // The position of a value's caption in valueNames(), so data rows can name the value they
    // check.
    return int(MarcRecord::valueNames().indexOf(QString::fromUtf8(name)));
}

} // namespace

Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(std::optional<MarcFormat>)

class TestMarcRecord : public QObject
{
    Q_OBJECT

private slots:
    void extractsBookValues_data();
    void extractsBookValues();
    void agreesWithYaz();
    void countsDirectoryEntries_data();
    void countsDirectoryEntries();
    void judgesDamagedRecords_data();
    void judgesDamagedRecords();
    void splitsText_data();
    void splitsText();
    void readsFileForms_data();
    void readsFileForms();
    void keepsLineBreakInsideValue();
    void reportsBadRecordsAndGoesOn();
    void stopsWhenProgressSaysSo();
    void reportsUnreadableFile();
    void leadingPageCount_data();
    void leadingPageCount();
    void readsServerFixtures_data();
    void readsServerFixtures();
    void choosesMapping_data();
    void choosesMapping();
    void mapsMarc21Candidates_data();
    void mapsMarc21Candidates();
    void keepsCnmarcRulesInUtf8_data();
    void keepsCnmarcRulesInUtf8();
    void trimsIsbdPunctuation_data();
    void trimsIsbdPunctuation();
};

void TestMarcRecord::extractsBookValues_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("every value, other tags around them") << 0;
    QTest::newRow("200 with $a only, three directory entries") << 1;
    QTest::newRow("repeated 010 and 606, pages without 页") << 2;
    QTest::newRow("literal $, date and 页 bytes inside Chinese, $A before $a") << 3;
    QTest::newRow("price before Chinese, subfields after date and pages") << 4;
}

void TestMarcRecord::extractsBookValues()
{
    QFETCH(int, index);
    // Each record is read alone, cut apart by books() without the file reader.
    const MarcReadResult result = MarcRecord::read(books().at(index));
    QVERIFY2(result.ok(), qPrintable(result.reason));
    QCOMPARE(result.record.values(), expectedBooks().at(index));
}

void TestMarcRecord::agreesWithYaz()
{
    // The check needs yaz-marcdump on the path.
    const QString yaz = QStandardPaths::findExecutable(QStringLiteral("yaz-marcdump"));
    REQUIRE_TOOL(!(yaz.isEmpty()), "yaz-marcdump (Debian package yaz) is not installed");
    QProcess process;
    // yaz converts the GBK records to MARCXML in UTF-8, which QXmlStreamReader can parse.
    process.start(yaz, {"-f", "GBK", "-t", "UTF-8", "-o", "marcxml", FIXTURE_DIR "/books.iso"});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
    const QByteArray xml = process.readAllStandardOutput();
    QVERIFY2(!xml.contains("<!--"), xml.constData()); // yaz notes damage in comments

    QList<QList<YazField>> records;
    QXmlStreamReader reader(xml);
    // Each record element opens a new list, each datafield is added to the last record, and each
    // subfield to the last field; control fields are not collected.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"record")
            records.append(QList<YazField>());
        else if (reader.name() == u"datafield")
            records.last().append(YazField{reader.attributes().value(QLatin1String("tag")).toString(), {}});
        else if (reader.name() == u"subfield") {
            const QString code = reader.attributes().value(QLatin1String("code")).toString();
            records.last().last().subfields.append({code, reader.readElementText()});
        }
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));

    const QList<QByteArray> ours = books();
    QCOMPARE(records.size(), ours.size());
    for (int i = 0; i < records.size(); ++i) {
        // Eight fields of each record must match what yazValue takes from yaz's view of the same
        // record.
        const MarcRecord record = MarcRecord::read(ours.at(i)).record;
        const QList<YazField> &fields = records.at(i);
        QCOMPARE(record.title, yazValue(fields, "200", "a"));
        QCOMPARE(record.author, yazValue(fields, "200", "f"));
        QCOMPARE(record.isbn, yazValue(fields, "010", "a"));
        QCOMPARE(record.place, yazValue(fields, "210", "a"));
        QCOMPARE(record.publisher, yazValue(fields, "210", "c"));
        QCOMPARE(record.dimensions, yazValue(fields, "215", "d"));
        QCOMPARE(record.classNumber, yazValue(fields, "690", "a"));
        QCOMPARE(record.subject, yazValue(fields, "606", "a"));
    }
}

void TestMarcRecord::countsDirectoryEntries_data()
{
    // Record 2 has three entries (001, 100, 200); its title is in the third.
    QTest::addColumn<int>("cut");
    QTest::addColumn<QString>("title");
    // The directory of record 2 is 36 bytes, three entries of 12.
    QTest::newRow("36 bytes: three entries") << 0 << QStringLiteral("围城");
    QTest::newRow("30 bytes: 2.5 rounds to three") << 6 << QStringLiteral("围城");
    QTest::newRow("29 bytes: 2.4 rounds to two") << 7 << QString();
}

void TestMarcRecord::countsDirectoryEntries()
{
    QFETCH(int, cut);
    QFETCH(QString, title);
    QByteArray record = books().at(1);
    // The bytes come off the end of the directory (offset 24 + 36), and the base address is
    // lowered by the same amount so it still follows the directory.
    record.remove(24 + 36 - cut, cut); // shorten the last entry
    record = withBase(record, leaderNumber(record, 12) - cut);
    const MarcReadResult result = MarcRecord::read(record);
    QVERIFY2(result.ok(), qPrintable(result.reason));
    QCOMPARE(result.record.title, title);
}

void TestMarcRecord::judgesDamagedRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<MarcError>("error");
    const QByteArray good = books().at(0);
    const int base = leaderNumber(good, 12);

    QTest::newRow("empty") << QByteArray() << MarcError::LeaderTooShort;
    QTest::newRow("shorter than a leader") << good.left(20) << MarcError::LeaderTooShort;
    QTest::newRow("a line of text") << Gbk::encode("这不是记录，只是一行普通的文字")
                                    << MarcError::LeaderNotNumeric;
    QTest::newRow("letter in record length") << QByteArray(good).replace(2, 1, "x")
                                             << MarcError::LeaderNotNumeric;
    QTest::newRow("blank in base address") << QByteArray(good).replace(12, 1, " ")
                                           << MarcError::LeaderNotNumeric;
    // The base address must be exactly right: one byte more or one byte less is refused.
    QTest::newRow("base address one too far") << withBase(good, base + 1)
                                              << MarcError::BaseAddressInvalid;
    QTest::newRow("base address one too near") << withBase(good, base - 1)
                                               << MarcError::BaseAddressInvalid;
    QTest::newRow("base address zero") << withBase(good, 0) << MarcError::BaseAddressInvalid;
    QTest::newRow("base address past the end") << withBase(good, 99999)
                                               << MarcError::BaseAddressInvalid;
    // Cutting inside the last field, or after a field terminator, leaves fewer fields than the
    // directory lists.
    QTest::newRow("cut inside the last field") << good.left(good.size() - 5)
                                               << MarcError::FieldsMissing;
    QTest::newRow("cut after a field terminator") << good.left(good.size() - 20).append('\x1E')
                                                  << MarcError::FieldsMissing;
    // A 12-byte entry for a 606 field is added to record 2's directory and the base is moved by
    // 12, so the directory lists four entries while the data holds three fields.
    QByteArray phantom = books().at(1);
    phantom.insert(24 + 36, "606000500000");
    QTest::newRow("directory names one field more")
        << withBase(phantom, leaderNumber(phantom, 12) + 12) << MarcError::FieldsMissing;

    // The leader's record length and the final terminators are not relied on: these records still
    // read as the first book.
    QTest::newRow("wrong record length") << withLeaderNumber(good, 0, 12) << MarcError::None;
    QTest::newRow("no record terminator") << good.left(good.size() - 1) << MarcError::None;
    // The last two bytes (0x1E and 0x1D) are removed and only 0x1D is put back.
    QTest::newRow("last field terminator lost")
        << good.left(good.size() - 2).append('\x1D') << MarcError::None;
}

void TestMarcRecord::judgesDamagedRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(MarcError, error);
    const MarcReadResult result = MarcRecord::read(bytes);
    QCOMPARE(result.error, error);
    // A reason is given exactly when there is an error, and a failed read gives the values of an
    // empty record.
    QCOMPARE(result.reason.isEmpty(), error == MarcError::None);
    if (error == MarcError::None)
        QCOMPARE(result.record.values(), expectedBooks().at(0));
    else
        QCOMPARE(result.record.values(), MarcRecord().values());
}

// QByteArray::split gives one empty piece for empty text; splitText gives none, and otherwise
// keeps empty pieces at the ends and between separators.
void TestMarcRecord::splitsText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::newRow("empty text, no piece") << QByteArray() << QList<QByteArray>();
    QTest::newRow("no separator, one piece") << QByteArray("ab") << QList<QByteArray>{"ab"};
    QTest::newRow("separators at both ends")
        << QByteArray("\x1E" "a\x1E") << QList<QByteArray>{"", "a", ""};
    QTest::newRow("two separators together")
        << QByteArray("a\x1E\x1E" "b") << QList<QByteArray>{"a", "", "b"};
}

void TestMarcRecord::splitsText()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, pieces);
    QCOMPARE(MarcSubfield::splitText(text, '\x1E'), pieces);
}

void TestMarcRecord::readsFileForms_data()
{
    QTest::addColumn<QByteArray>("content");
    const QList<QByteArray> records = books();
    QList<QByteArray> bare;
    for (const QByteArray &record : records)
        bare.append(record.left(record.size() - 1));
    QTest::newRow("ISO 2709, back to back") << fixture("books.iso");
    QTest::newRow("one a line, CR LF, blank lines") << "\r\n" + records.join("\r\n") + "\r\n\r\n";
    QTest::newRow("one a line, no record terminators") << bare.join('\n');
}

void TestMarcRecord::readsFileForms()
{
    QFETCH(QByteArray, content);
    QList<int> seen;
    const MarcFileResult result =
        MarcFile::readBytes(content, [&](const MarcFileRecord &record, int total) {
            seen.append(record.number);
            return total == 5; // a wrong total stops the reading and shows in `seen`
        });
    QVERIFY(result.opened);
    QVERIFY(!result.stopped);
    QCOMPARE(seen, (QList<int>{1, 2, 3, 4, 5}));
    const QList<QStringList> expected = expectedBooks();
    QCOMPARE(result.records.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QVERIFY2(result.records.at(i).result.ok(), qPrintable(result.records.at(i).result.reason));
        QCOMPARE(result.records.at(i).result.record.values(), expected.at(i));
    }
}

void TestMarcRecord::keepsLineBreakInsideValue()
{
    // A record whose length is right ends at its terminator even past a line break.
    QList<QByteArray> records = books();
    // A newline is put inside the summary and the leader length is updated, so the record stays
    // consistent; records are then joined one per line.
    QByteArray &first = records[0];
    first.insert(first.indexOf(Gbk::encode("长篇小说")), '\n');
    first = withLeaderNumber(first, 0, first.size());
    const MarcFileResult result = MarcFile::readBytes(records.join("\n"));
    QCOMPARE(result.records.size(), 5);
    QCOMPARE(result.badCount(), 0);
    QCOMPARE(result.records.at(0).result.record.summary, QStringLiteral("中国古典\n长篇小说。$b第二段"));
}

void TestMarcRecord::reportsBadRecordsAndGoesOn()
{
    // mixed.mrc: good, cut short, a line of text, wrong base address, good; then blank lines.
    const MarcFileResult result = MarcFile::read(FIXTURE_DIR "/mixed.mrc");
    QVERIFY(result.opened);
    QCOMPARE(result.records.size(), 5);
    const QList<MarcError> errors{MarcError::None, MarcError::FieldsMissing,
                                  MarcError::LeaderNotNumeric, MarcError::BaseAddressInvalid,
                                  MarcError::None};
    for (int i = 0; i < errors.size(); ++i) {
        QCOMPARE(result.records.at(i).number, i + 1);
        QCOMPARE(result.records.at(i).result.error, errors.at(i));
    }
    QCOMPARE(result.records.at(0).result.record.values(), expectedBooks().at(0));
    // The fifth record of mixed.mrc gives the values of the second record of books.iso.
    QCOMPARE(result.records.at(4).result.record.values(), expectedBooks().at(1));
    QCOMPARE(result.goodCount(), 2);
    QCOMPARE(result.badCount(), 3);
}

void TestMarcRecord::stopsWhenProgressSaysSo()
{
    // The callback returns false at record 2, and that record is still kept: two records and
    // stopped set.
    const MarcFileResult result = MarcFile::readBytes(
        fixture("books.iso"), [](const MarcFileRecord &record, int) { return record.number < 2; });
    QVERIFY(result.stopped);
    QCOMPARE(result.records.size(), 2);
}

void TestMarcRecord::reportsUnreadableFile()
{
    // A missing file leaves opened false, a non-empty fileError and no records.
    const MarcFileResult result = MarcFile::read(FIXTURE_DIR "/no-such-file.iso");
    QVERIFY(!result.opened);
    QVERIFY(!result.fileError.isEmpty());
    QVERIFY(result.records.isEmpty());
}

// Leading blanks are skipped, then the digits up to the first other character are taken, with
// full-width digits allowed; no leading digits, or a number too large, gives 0.
void TestMarcRecord::leadingPageCount_data()
{
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("count");
    QTest::newRow("number and 页") << QStringLiteral("320页") << 320;
    QTest::newRow("empty") << QStringLiteral("") << 0;
    QTest::newRow("页 alone") << QStringLiteral("页") << 0;
    QTest::newRow("roman numbers first") << QStringLiteral("xii, 320页") << 0;
    QTest::newRow("leading blanks") << QStringLiteral("  48页") << 48;
    QTest::newRow("full-width digits") << QStringLiteral("３２０页") << 320;
    QTest::newRow("stops at the point") << QStringLiteral("12.5页") << 12;
    QTest::newRow("too large for the column") << QStringLiteral("99999999999页") << 0;
}

void TestMarcRecord::leadingPageCount()
{
    QFETCH(QString, pages);
    QFETCH(int, count);
    QCOMPARE(::leadingPageCount(pages), count);
}

// The CNMARC fixture must give the same values in GBK and in UTF-8.
void TestMarcRecord::readsServerFixtures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<MarcFormat>("format");
    QTest::addColumn<QList<QStringList>>("values");
    QTest::newRow("CNMARC in GBK") << CopyCatalogueFixtures::cnmarcGbk() << MarcFormat::Cnmarc
                                   << CopyCatalogueFixtures::cnmarcValues();
    QTest::newRow("the same CNMARC in UTF-8") << CopyCatalogueFixtures::cnmarcUtf8() << MarcFormat::Cnmarc
                                              << CopyCatalogueFixtures::cnmarcValues();
    QTest::newRow("MARC 21 in UTF-8") << CopyCatalogueFixtures::marc21Utf8() << MarcFormat::Marc21
                                      << CopyCatalogueFixtures::marc21Values();
}

void TestMarcRecord::readsServerFixtures()
{
    QFETCH(QString, path);
    QFETCH(MarcFormat, format);
    QFETCH(QList<QStringList>, values);
    const MarcFileResult result = MarcFile::read(path);
    QVERIFY2(result.opened, qPrintable(result.fileError));
    QCOMPARE(result.records.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        const MarcReadResult &read = result.records.at(i).result;
        QVERIFY2(read.ok(), qPrintable(read.reason));
        QCOMPARE(read.record.format, format);
        QCOMPARE(read.record.values(), values.at(i));
    }
}

// With no format asked, 245 without 200 means MARC 21, and 200 or neither means CNMARC; an asked
// format overrides the record's tags.
void TestMarcRecord::choosesMapping_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<std::optional<MarcFormat>>("asked");
    QTest::addColumn<MarcFormat>("format");
    QTest::addColumn<QString>("title");
    const Field cnmarcTitle{"200", "1 ", {{'a', "红楼梦"}}};
    const Field marc21Title{"245", "10", {{'a', "Dune /"}, {'c', "Frank Herbert."}}};
    // The MARC 21 title is $a with its trailing " /" removed; $c is not part of it.
    QTest::newRow("245 and no 200: MARC 21") << makeRecord({marc21Title}) << std::optional<MarcFormat>()
                                             << MarcFormat::Marc21 << "Dune";
    QTest::newRow("200 and 245: CNMARC") << makeRecord({cnmarcTitle, marc21Title}) << std::optional<MarcFormat>()
                                         << MarcFormat::Cnmarc << "红楼梦";
    QTest::newRow("neither: CNMARC") << makeRecord({Field{"010", "  ", {{'a', "7-02-000220-X"}}}})
                                     << std::optional<MarcFormat>() << MarcFormat::Cnmarc << "";
    QTest::newRow("GBK without leader position 9") << makeRecord({cnmarcTitle}, false) << std::optional<MarcFormat>()
                                                   << MarcFormat::Cnmarc << "红楼梦";
    QTest::newRow("a target's format wins over the record")
        << makeRecord({cnmarcTitle, marc21Title}) << std::optional<MarcFormat>(MarcFormat::Marc21)
        << MarcFormat::Marc21 << "Dune";
    // Read as CNMARC, a record with only 245 has no title.
    QTest::newRow("CNMARC asked of a MARC 21 record")
        << makeRecord({marc21Title}) << std::optional<MarcFormat>(MarcFormat::Cnmarc) << MarcFormat::Cnmarc << "";
}

void TestMarcRecord::choosesMapping()
{
    QFETCH(QByteArray, record);
    QFETCH(std::optional<MarcFormat>, asked);
    QFETCH(MarcFormat, format);
    QFETCH(QString, title);
    const MarcReadResult result = MarcRecord::read(record, asked);
    QVERIFY2(result.ok(), qPrintable(result.reason));
    QCOMPARE(result.record.format, format);
    QCOMPARE(result.record.title, title);
}

void TestMarcRecord::mapsMarc21Candidates_data()
{
    QTest::addColumn<QList<Field>>("fields");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    const Field title{"245", "00", {{'a', "Title"}}};
    // Every case gets a 245 title unless it brings its own, so each record is read as MARC 21.
    auto row = [&](const char *name, const QList<Field> &fields, const char *value, const QString &expected) {
        const bool ownTitle = std::any_of(fields.begin(), fields.end(), [](const Field &f) { return f.tag == "245"; });
        QTest::newRow(name) << (ownTitle ? fields : QList<Field>{title} + fields) << QString::fromUtf8(value)
                            << expected;
    };
    row("title without $b", {}, "名称", "Title");
    // $a and $b are joined with a blank and only the trailing mark is removed, so the pluses of
    // C++ stay.
    row("title C++ keeps its plus", {Field{"245", "00", {{'a', "C++ :"}, {'b', "a primer"}}}}, "名称",
        "C++ : a primer");
    // An 020 with no $a is passed over; from "0131103628 (pbk.) :" only the number is kept.
    row("020 with $z only is passed over",
        {Field{"020", "  ", {{'z', "0000000000"}}}, Field{"020", "  ", {{'a', "0131103628 (pbk.) :"}, {'c', "$40"}}}},
        "isbn", "0131103628");
    row("the first 020 with $a", {Field{"020", "  ", {{'a', "1111111111"}}}, Field{"020", "  ", {{'a', "2222222222"}}}},
        "isbn", "1111111111");
    // The first 020 with $a gives the ISBN, but its price comes from a later 020 when the first
    // has no $c; "£12.99 (v. 1)" gives 12.99.
    row("price of a later 020 when the ISBN's has none",
        {Field{"020", "  ", {{'a', "1111111111"}}}, Field{"020", "  ", {{'a', "2222222222"}, {'c', "£12.99 (v. 1)"}}}},
        "价格", "12.99");
    // Letters before the number are dropped: CNY25 gives 25.
    row("price without a decimal point", {Field{"020", "  ", {{'a', "1"}, {'c', "CNY25"}}}}, "价格", "25");
    // Publisher, date and place come from 260 even when 264 comes first; among 264 fields, second
    // indicator 1 comes before 4, and any other 264 is used when it is alone.
    row("260 before 264",
        {Field{"264", " 1", {{'b', "RDA Press,"}}}, Field{"260", "  ", {{'b', "Old Press,"}}}}, "出版社", "Old Press");
    row("264 of publication before 264 of copyright",
        {Field{"264", " 4", {{'c', "©2001"}}}, Field{"264", " 1", {{'c', "2002."}}}}, "出版时间", "2002");
    row("264 of another kind when alone", {Field{"264", " 3", {{'a', "Leeds :"}}}}, "出版地", "Leeds");
    // The page count is the first number after the roman numerals; "1 v." still gives 1, and text
    // with no number gives an empty value.
    row("pages after roman numerals", {Field{"300", "  ", {{'a', "xii, 272 p. ;"}}}}, "页数", "272");
    row("pages in brackets", {Field{"300", "  ", {{'a', "[12] p."}}}}, "页数", "12");
    row("volumes: the first number all the same", {Field{"300", "  ", {{'a', "1 v. (unpaged)"}}}}, "页数", "1");
    row("no pages at all", {Field{"300", "  ", {{'a', "unpaged ;"}}}}, "页数", "");
    row("accompanying material after a plus", {Field{"300", "  ", {{'c', "24 cm +"}, {'e', "1 CD-ROM."}}}}, "尺寸",
        "24 cm");
    // Order of choice for the class number: 084 with $2 clc, then 082 with its "/" removed, then
    // 050 $a alone, then any other 084.
    row("CLC in 084 before Dewey",
        {Field{"082", "04", {{'a', "895.136"}}}, Field{"084", "  ", {{'a', "I247.55"}, {'2', "clc"}}}}, "分类号",
        "I247.55");
    row("Dewey without segmentation marks", {Field{"082", "00", {{'a', "005.13/3"}}}}, "分类号", "005.133");
    row("Dewey before LC and another 084",
        {Field{"050", "00", {{'a', "QA76.6"}}}, Field{"082", "00", {{'a', "005.1"}}},
         Field{"084", "  ", {{'a', "54.51"}, {'2', "rvk"}}}},
        "分类号", "005.1");
    row("LC before another 084", {Field{"084", "  ", {{'a', "54.51"}, {'2', "rvk"}}}, Field{"050", "00", {{'a', "QA76.6"}, {'b', ".K64"}}}},
        "分类号", "QA76.6");
    row("another 084 when alone", {Field{"084", "  ", {{'a', "54.51"}, {'2', "rvk"}}}}, "分类号", "54.51");
    row("the first 650", {Field{"650", " 0", {{'a', "Algorithms."}}}, Field{"650", " 0", {{'a', "Data."}}}}, "分类名",
        "Algorithms");
    // Only the trailing blank is removed; unlike 650, the full stop stays.
    row("summary kept as written", {Field{"520", "  ", {{'a', "A study. "}}}}, "提要", "A study.");
}

void TestMarcRecord::mapsMarc21Candidates()
{
    QFETCH(QList<Field>, fields);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    const MarcReadResult result = MarcRecord::read(makeRecord(fields));
    QVERIFY2(result.ok(), qPrintable(result.reason));
    QCOMPARE(result.record.format, MarcFormat::Marc21);
    QCOMPARE(result.record.values().at(valueIndex(value.toUtf8().constData())), expected);
}

void TestMarcRecord::keepsCnmarcRulesInUtf8_data()
{
    // A record in UTF-8 gives what the same record in GBK gives, byte limits included.
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // The date is limited to eight GBK bytes: 2005年12 uses 4 + 2 + 2 = 8, and 月 would make 10, so
    // it is cut.
    QTest::newRow("date cut at eight GBK bytes") << Field{"210", "  ", {{'d', "2005年12月"}}} << "出版时间"
                                                  << "2005年12";
    // 2005.12 uses 7 bytes and 月 needs 2 more, so it is dropped whole rather than split.
    QTest::newRow("date cut before a wide character") << Field{"210", "  ", {{'d', "2005.12月"}}} << "出版时间"
                                                       << "2005.12";
    // 2005.1 uses 6 bytes and 月 brings it to exactly 8, so it is kept.
    QTest::newRow("date with a wide character that fits") << Field{"210", "  ", {{'d', "2005.1月"}}} << "出版时间"
                                                           << "2005.1月";
    QTest::newRow("pages up to 页") << Field{"215", "  ", {{'a', "320页图"}}} << "页数" << "320页";
    // The price is the number before the first Chinese character, with leading letters dropped.
    QTest::newRow("price before Chinese") << Field{"010", "  ", {{'a', "7-5327-1"}, {'d', "CNY25.5元"}}} << "价格"
                                          << "25.5";
    // The summary runs to the field's end, with the 0x1F before b shown as "$".
    QTest::newRow("summary to the end") << Field{"330", "  ", {{'a', "第一段"}, {'b', "第二段"}}} << "提要"
                                        << "第一段$b第二段";
}

void TestMarcRecord::keepsCnmarcRulesInUtf8()
{
    QFETCH(Field, field);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // Each case is built twice, once in UTF-8 and once in GBK, with the same title and the same
    // expected value.
    const Field title{"200", "1 ", {{'a', "书名"}}};
    for (const bool utf8 : {true, false}) {
        const MarcReadResult result = MarcRecord::read(makeRecord({title, field}, utf8));
        QVERIFY2(result.ok(), qPrintable(result.reason));
        QCOMPARE(result.record.values().at(valueIndex(value.toUtf8().constData())), expected);
    }
}

// One trailing ISBD mark and the blanks before it are removed; "+" counts only after a blank, a
// full stop before a colon stays, and blank text becomes empty.
void TestMarcRecord::trimsIsbdPunctuation_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("slash") << "The art of computer programming /" << "The art of computer programming";
    QTest::newRow("colon after an abbreviation") << "Reading, Mass. :" << "Reading, Mass.";
    QTest::newRow("comma") << "Addison-Wesley," << "Addison-Wesley";
    QTest::newRow("full stop") << "c1997." << "c1997";
    QTest::newRow("semicolon") << "xii, 272 p. ;" << "xii, 272 p.";
    QTest::newRow("one mark only") << "Knuth, D. E.," << "Knuth, D. E.";
    QTest::newRow("plus after a blank") << "24 cm +" << "24 cm";
    QTest::newRow("plus of a name") << "C++" << "C++";
    QTest::newRow("nothing to trim") << "©1988" << "©1988";
    QTest::newRow("blank") << "  " << "";
}

void TestMarcRecord::trimsIsbdPunctuation()
{
    QFETCH(QString, value);
    QFETCH(QString, trimmed);
    QCOMPARE(Marc21Mapping::trimIsbd(value), trimmed);
}

QTEST_GUILESS_MAIN(TestMarcRecord)
#include "tst_marc_record.moc"
