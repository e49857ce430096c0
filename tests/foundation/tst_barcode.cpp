// SPDX-License-Identifier: MIT
// Barcode encoders and painting, judged by zbarimg reading the rendered symbols.
#include "ExternalTools.h"

#include "foundation/BarcodePainter.h"
#include "foundation/Code128A.h"
#include "foundation/Code39.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Picks the encoder by exact name: "CODE-39" goes to Code39, and every other string, "CODE-128"
// included, goes to Code128A.
BarcodePattern encode(const QString &symbology, const QString &text)
{
    return symbology == QLatin1String("CODE-39") ? Code39::encode(text) : Code128A::encode(text);
}

} // namespace

// Each rendered symbol is saved as a PNG and read back by zbarimg; a row passes only when exactly
// one symbol comes back with the expected symbology and text.
class TestBarcode : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every image the slots write goes into this directory, and a failure in initTestCase
        // stops the run before any row tries to save into it.
        QVERIFY(m_dir.isValid());
    }

    // Each symbology gets the six shared texts at two pixels per module and a short text at one
    // pixel per module; the named rows after the loop cover the characters those texts leave out.
    void decodesRenderedSymbol_data()
    {
        QTest::addColumn<QString>("symbology");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("moduleWidth");
        const QStringList texts = {
            QStringLiteral("A0001"), QStringLiteral("TS-2024 01"), QStringLiteral("12345678"),
            QStringLiteral("0123456789"), QStringLiteral("ABCDEFGHIJKLM"), QStringLiteral("NOPQRSTUVWXYZ"),
        };
        // Seven rows per symbology, 14 in all, before the four character-set rows below.
        for (const char *symbology : {"CODE-39", "CODE-128"}) {
            for (const QString &text : texts)
                QTest::addRow("%s %s", symbology, qPrintable(text)) << QString::fromLatin1(symbology) << text << 2;
            // One pixel per module is the narrowest whole-pixel module, so it checks that the
            // decoder still separates the bars.
            QTest::addRow("%s one pixel per module", symbology) << QString::fromLatin1(symbology) << "B7" << 1;
        }
        // The rest of each character set.
        QTest::newRow("CODE-39 punctuation") << "CODE-39" << "-. $/+%" << 2;
        // The backslash only keeps the double quote inside the C string; the text itself starts
        // with a space and runs from ! to @.
        QTest::newRow("CODE-128 punctuation") << "CODE-128" << " !\"#$%&'()*+,-./:;<=>?@" << 2;
        QTest::newRow("CODE-128 brackets") << "CODE-128" << "[\\]^_" << 2;
        // A tab is outside Code 39's set but inside Code 128 set A, so only Code 128 gets it, and
        // zbarimg must return it unchanged.
        QTest::newRow("CODE-128 control character") << "CODE-128" << "AB\tCD" << 2;
    }

    void decodesRenderedSymbol()
    {
        // Skips rather than fails when zbarimg is absent, since every check below rests on its
        // output.
        REQUIRE_TOOL(!(!ExternalTools::available(QStringLiteral("zbarimg"))), "zbarimg (Debian zbar-tools) is not installed");
        QFETCH(QString, symbology);
        QFETCH(QString, text);
        QFETCH(int, moduleWidth);

        const BarcodePattern pattern = encode(symbology, text);
        // An invalid pattern carries its reason in error, which becomes the failure message.
        QVERIFY2(pattern.isValid(), qPrintable(pattern.error));
        // m_files++ gives each row its own file, symbol0.png, symbol1.png and so on, so no row
        // overwrites another's image.
        const QString file = m_dir.filePath(QStringLiteral("symbol%1.png").arg(m_files++));
        // Renders at the row's module width and 50 pixels high; a failed save stops the row before
        // zbarimg runs.
        QVERIFY(BarcodePainter::toImage(pattern, moduleWidth, 50).save(file));
        // zbarimg is expected to report one "SYMBOLOGY:text" entry, e.g. "CODE-39:A0001"; an extra
        // or a missing symbol fails the compare.
        QCOMPARE(ExternalTools::decodeBarcodes(file), QStringList{symbology + QLatin1Char(':') + text});
    }

    // Painting into rects of a larger image: each symbol lands in its own rect with
    // its quiet zones, so both read.
    void paintsIntoRects()
    {
        REQUIRE_TOOL(!(!ExternalTools::available(QStringLiteral("zbarimg"))), "zbarimg (Debian zbar-tools) is not installed");
        // The rects span 20..620 by 20..170 and 660..1280 by 230..390, apart from each other and
        // inside the 1300 by 420 image.
        QImage image(1300, 420, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The braces end the painter, and with it all painting, before the image is saved.
            QPainter painter(&image);
            BarcodePainter::paint(painter, QRectF(20, 20, 600, 150), Code39::encode(QStringLiteral("A0001")));
            BarcodePainter::paint(painter, QRectF(660, 230, 620, 160), Code128A::encode(QStringLiteral("TS-2024 01")));
        }
        const QString file = m_dir.filePath(QStringLiteral("two.png"));
        QVERIFY(image.save(file));
        QStringList found = ExternalTools::decodeBarcodes(file);
        // Sorting removes any dependence on the order in which zbarimg lists the two symbols.
        found.sort();
        QCOMPARE(found, (QStringList{QStringLiteral("CODE-128:TS-2024 01"), QStringLiteral("CODE-39:A0001")}));
    }

    // The expected message is a fixed prefix per encoder followed by the first refused character,
    // written as U+ and four hex digits for control characters.
    void refusesText_data()
    {
        QTest::addColumn<QString>("symbology");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString c39 = QStringLiteral("条码含有Code 39不能编码的字符: ");
        const QString c128 = QStringLiteral("条码含有Code 128 A不能编码的字符: ");
        QTest::newRow("39 lower case") << "CODE-39" << "a0001" << c39 + "a";
        // The valid A000 before b must not hide the later refusal; the message names b.
        QTest::newRow("39 lower case after valid") << "CODE-39" << "A000b" << c39 + "b";
        QTest::newRow("39 underscore") << "CODE-39" << "A_1" << c39 + "_";
        // Code 39 draws * as its start and stop character, so it is refused inside the text.
        QTest::newRow("39 star inside") << "CODE-39" << "A*1" << c39 + "*";
        QTest::newRow("39 Chinese") << "CODE-39" << QStringLiteral("书1") << c39 + QStringLiteral("书");
        QTest::newRow("39 tab") << "CODE-39" << "A\t1" << c39 + "U+0009";
        // Empty text gets its own message, without the encoder's prefix.
        QTest::newRow("39 empty") << "CODE-39" << "" << QStringLiteral("条码内容不能为空!");
        QTest::newRow("128A lower case") << "CODE-128" << "A0001x" << c128 + "x";
        QTest::newRow("128A backquote") << "CODE-128" << "A`" << c128 + "`";
        QTest::newRow("128A tilde") << "CODE-128" << "~" << c128 + "~";
        QTest::newRow("128A delete") << "CODE-128" << "A\x7f" << c128 + "U+007F";
        QTest::newRow("128A Chinese") << "CODE-128" << QStringLiteral("A书") << c128 + QStringLiteral("书");
        // A character outside the BMP is two UTF-16 code units; the message must show the whole
        // character, not half of the pair.
        QTest::newRow("128A outside the BMP") << "CODE-128" << QString::fromUcs4(U"A\U00020000")
                                              << c128 + QString::fromUcs4(U"\U00020000");
        QTest::newRow("128A empty") << "CODE-128" << "" << QStringLiteral("条码内容不能为空!");
    }

    void refusesText()
    {
        QFETCH(QString, symbology);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const BarcodePattern pattern = encode(symbology, text);
        QVERIFY(!pattern.isValid());
        // A refused text yields no bar widths at all, not a partial symbol.
        QVERIFY(pattern.widths.isEmpty());
        QCOMPARE(pattern.error, message);
    }

    // zbar reads set B or C as well, so the forced set shows only in the structure: Start A
    // (2 1 1 4 1 2 in the public table), then exactly one symbol per character (digits
    // are not packed in pairs as set C would), the check character and the stop.
    void code128StaysInSetA()
    {
        const QString digits = QStringLiteral("12345678");
        const BarcodePattern pattern = Code128A::encode(digits);
        // The first six widths are the start symbol; a Start B or Start C would differ here.
        QCOMPARE(pattern.widths.mid(0, 6), (QVector<int>{2, 1, 1, 4, 1, 2}));
        // Each symbol has six bars and spaces and the stop has seven: 6 × (8 + 2) + 7 = 67 widths,
        // where set C's four digit pairs would give 6 × 6 + 7 = 43.
        QCOMPARE(pattern.widths.size(), 6 * (int(digits.size()) + 2) + 7);
        // Each symbol spans 11 modules and the stop 13: 11 × 10 + 13 = 123.
        QCOMPARE(pattern.moduleCount(), 11 * (int(digits.size()) + 2) + 13);
    }

private:
    QTemporaryDir m_dir;
    // Numbers the files of decodesRenderedSymbol so each row writes a distinct name.
    int m_files = 0;
};

QTEST_MAIN(TestBarcode)
#include "tst_barcode.moc"
