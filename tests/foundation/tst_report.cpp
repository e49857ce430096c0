// SPDX-License-Identifier: MIT
// The report layer: list reports and label sheets rendered to PDF, judged by poppler's
// tools (pages, text, word boxes) and by zbarimg for barcodes printed on a sheet.
#include "ExternalTools.h"
#include "MessageRecorder.h"

#include "foundation/BarcodePainter.h"
#include "foundation/Code128A.h"
#include "foundation/Code39.h"
#include "foundation/LabelSheet.h"
#include "foundation/ListReport.h"
#include "foundation/ReportPreviewDialog.h"

#include <QAction>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using ExternalTools::PdfWord;

namespace {

// Five column captions in print order; the first one anchors the bottom of the head row in the
// page tests, and index 4 is the right-aligned quantity column.
const QStringList kCaptions = {QStringLiteral("图书编号"), QStringLiteral("条形码"), QStringLiteral("书名"),
                               QStringLiteral("分类"), QStringLiteral("数量")};
// Totals line. The page tests compare it with blanks removed and expect it on the last page only,
// and only when totals are switched on.
const QString kTotals = QStringLiteral(" 数量合计: 12  价格合计: 300");

// Zero-based row index to a unique row marker: row 0 gives "B0001" and row 41 gives "B0042". The
// page test picks rows out by the pattern ^B\d{4}$, which these markers match for row indices 0 to
// 9998.
QString marker(int row) { return QStringLiteral("B%1").arg(row + 1, 4, 10, QLatin1Char('0')); }

// Builds the sample list with a fixed title and print time, so every run prints the same date and
// time words that the tests search for ("2024-03-05", "14:07:09").
ListReport bookList(int rows, bool totals)
{
    ListReport report;
    report.setTitle(QStringLiteral("图书清单"));
    report.setPrintedAt(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    // One width value per caption, handed to addColumn in the same order, so this list must be at
    // least as long as kCaptions.
    const QList<qreal> widths = {1, 1.2, 3, 1, 0.8};
    for (int c = 0; c < kCaptions.size(); ++c)
        report.addColumn(kCaptions.at(c), widths.at(c), c == 4 ? Qt::AlignRight : Qt::AlignLeft);
    for (int r = 0; r < rows; ++r)
        report.addRow({marker(r), QStringLiteral("TM%1").arg(r), QStringLiteral("红楼梦%1").arg(r),
                       QStringLiteral("文学"), QString::number(r % 2 ? 7 : 1234)});
    if (totals)
        report.setTotalsText(kTotals);
    return report;
}

// The box of the first word equal to text; a null rect when there is none.
QRectF boxOf(const QList<PdfWord> &words, const QString &text)
{
    // Linear scan where the first match wins, so later words with the same text are never
    // reported.
    for (const PdfWord &w : words) {
        if (w.text == text)
            return w.box;
    }
    // A default QRectF is null; callers test isNull() to tell a missing word apart from a found
    // one.
    return QRectF();
}

// pdftotext does not keep the narrow blanks between Chinese glyphs, so texts are
// compared without blanks.
QString squeezed(QString text)
{
    // \s also matches line breaks, so a footer that the tool splits over two lines still compares
    // equal.
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

bool pdfToolsMissing()
{
    // If either tool is absent, the PDF checks cannot run at all.
    return !ExternalTools::available(QStringLiteral("pdftotext")) || !ExternalTools::available(QStringLiteral("pdfinfo"));
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data feeds the slot of the same name
// one row at a time. All tests write their PDFs into m_dir.
class TestReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Setting this variable keeps the generated PDFs after the run, so they can be inspected
        // by hand.
        if (qEnvironmentVariableIsSet("KEEP_REPORT_FILES"))
            m_dir.setAutoRemove(false);
    }

    // Row counts are given as full pages plus extra rows, because how many rows fit on a page is
    // only known at run time.
    void listReportPages_data()
    {
        QTest::addColumn<int>("fullPages");
        QTest::addColumn<int>("extraRows");
        QTest::addColumn<bool>("totals");
        QTest::addColumn<int>("pages");
        QTest::newRow("no rows, heads and totals") << 0 << 0 << true << 1;
        QTest::newRow("one row") << 0 << 1 << false << 1;
        QTest::newRow("a page filled exactly") << 1 << 0 << false << 1;
        QTest::newRow("one row over a page") << 1 << 1 << false << 2;
        // A full page leaves no room for the totals, so they push a second page that holds only
        // heads, totals and footer.
        QTest::newRow("full page pushes the totals on") << 1 << 0 << true << 2;
        // Two full pages plus 5 rows, with totals, expects 3 pages.
        QTest::newRow("three pages with totals") << 2 << 5 << true << 3;
    }

    // Every page has the title band, the heads and its footer; the rows come once each,
    // in order, between the heads and the footer; the totals only on the last page.
    void listReportPages()
    {
        REQUIRE_TOOL(!(pdfToolsMissing()), "pdftotext/pdfinfo (Debian poppler-utils) are not installed");
        QFETCH(int, fullPages);
        QFETCH(int, extraRows);
        QFETCH(bool, totals);
        QFETCH(int, pages);

        // Rows per page is measured on an empty list with the same totals setting. If it is 40,
        // "one row over a page" prints 41 rows and expects 2 pages.
        const int perPage = bookList(0, totals).rowsPerPage(ListReport().pageLayout());
        QVERIFY2(perPage > 20, "an A4 page holds more than 20 lines of 10 points");
        const int rows = fullPages * perPage + extraRows;
        const ListReport report = bookList(rows, totals);
        // The page count reported by the layout must match before rendering, and the count pdfinfo
        // reads back must match after it.
        QCOMPARE(report.pageCount(), pages);

        // The counter gives each data row its own file, so kept files do not overwrite each other.
        const QString file = m_dir.filePath(QStringLiteral("list%1.pdf").arg(m_files++));
        QVERIFY(report.renderToPdf(file));
        QCOMPARE(ExternalTools::pdfPageCount(file), pages);

        QStringList printedRows;
        for (int page = 1; page <= pages; ++page) {
            const QString where = QStringLiteral("page %1").arg(page);
            const QString text = ExternalTools::pdfPageText(file, page);
            const QList<PdfWord> words = ExternalTools::pdfPageWords(file, page);
            // The title, date, time, captions and the footer's first glyph must each appear as a
            // separate word on every page.
            for (const QString &head : kCaptions + QStringList{"图书清单", "2024-03-05", "14:07:09", "第"})
                QVERIFY2(!boxOf(words, head).isNull(), qPrintable(where + " lacks " + head));
            const QString footer = QStringLiteral("第 %1 页 / 共 %2 页").arg(page).arg(pages);
            QVERIFY2(squeezed(text).contains(squeezed(footer)), qPrintable(where));
            // The check is both ways, so totals repeated on an earlier page fail just as missing
            // totals do.
            QCOMPARE(squeezed(text).contains(squeezed(kTotals)), totals && page == pages);

            // Rows must lie between the bottom of the first caption and the top of the footer's
            // first glyph.
            const qreal headsBottom = boxOf(words, kCaptions.first()).bottom();
            const qreal footerTop = boxOf(words, QStringLiteral("第")).top();
            qreal lastY = headsBottom;
            for (const PdfWord &w : words) {
                if (!w.text.contains(QRegularExpression(QStringLiteral("^B\\d{4}$"))))
                    continue;
                // lastY starts again at the heads on each page, so each marker must start at or
                // below the previous one's bottom and end above the footer.
                QVERIFY2(w.box.top() >= lastY && w.box.bottom() < footerTop, qPrintable(where + " " + w.text));
                lastY = w.box.bottom();
                printedRows << w.text;
            }
        }
        QStringList expected;
        for (int r = 0; r < rows; ++r)
            expected << marker(r);
        // The markers of all pages joined together must be B0001 to Bn exactly, so no row is lost,
        // repeated or out of order across page breaks.
        QCOMPARE(printedRows, expected);
    }

    // Alignment and cutting: a right-aligned column ends at one edge whatever the width
    // of its texts, a text too long for its column stops before the next column, and
    // the date and time sit at the top right of the printable area.
    void listReportGeometry()
    {
        REQUIRE_TOOL(!(pdfToolsMissing()), "pdftotext/pdfinfo (Debian poppler-utils) are not installed");
        // The six rows that bookList builds are replaced by the rows set below.
        ListReport report = bookList(6, false);
        QList<QStringList> rows;
        for (int r = 0; r < 6; ++r)
            rows << QStringList{marker(r), QStringLiteral("TM%1").arg(r), r == 2 ? QString(60, QChar(0x957F)) : QStringLiteral("短"),
                                QStringLiteral("文学%1").arg(r), QString::number(r % 2 ? 7 : 1234)};
        report.setRows(rows);
        const QString file = m_dir.filePath(QStringLiteral("geometry.pdf"));
        QVERIFY(report.renderToPdf(file));
        const QList<PdfWord> words = ExternalTools::pdfPageWords(file, 1);

        // The anchor words are checked first, because a null box would make the position checks
        // meaningless.
        for (const QString &word : {marker(2), kCaptions.first(), QStringLiteral("14:07:09")})
            QVERIFY2(!boxOf(words, word).isNull(), qPrintable(word));
        const QRectF next = boxOf(words, QStringLiteral("文学2"));
        QVERIFY2(!next.isNull(), "the column after the long text is printed on its own");
        const qreal rowTop = boxOf(words, marker(2)).top();
        for (const PdfWord &w : words) {
            // Words on row 2's line (tops within 2 units) that lie left of the next column must
            // end at or before that column's left edge.
            if (qAbs(w.box.top() - rowTop) < 2 && w.box.left() < next.left())
                QVERIFY2(w.box.right() <= next.left(), qPrintable(w.text));
        }

        QList<qreal> rightEdges;
        for (const PdfWord &w : words) {
            if (w.text == QLatin1String("7") || w.text == QLatin1String("1234"))
                rightEdges << w.box.right();
        }
        // Exactly six quantity words are expected, one per row; any other word equal to "7" or
        // "1234" would break this count.
        QCOMPARE(rightEdges.size(), 6);
        for (qreal edge : rightEdges)
            QVERIFY2(qAbs(edge - rightEdges.first()) < 0.5, "right-aligned texts end together");

        // Right edge of the printable area in points: the full page width less the right margin.
        const qreal printableRight = report.pageLayout().fullRectPoints().width()
                                   - report.pageLayout().margins(QPageLayout::Point).right();
        const QRectF time = boxOf(words, QStringLiteral("14:07:09"));
        QVERIFY(qAbs(time.right() - printableRight) < 2);
        QVERIFY(time.bottom() < boxOf(words, kCaptions.first()).top());
    }

    // The expected counts come from A4 less 15 mm margins, an area of 180 × 267 mm.
    void labelSheetLayout_data()
    {
        QTest::addColumn<QSizeF>("cell");
        QTest::addColumn<QSizeF>("gap");
        QTest::addColumn<int>("askedColumns");
        QTest::addColumn<int>("askedRows");
        QTest::addColumn<QList<int>>("sections");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // A4 less 15 mm margins leaves 180 × 267 mm.
        QTest::newRow("cards, fronts then backs") << QSizeF(85.6, 54) << QSizeF(2, 2) << 0 << 0
                                                  << QList<int>{10, 10} << 2 << 4 << 4;
        // Cards: 2 × 85.6 + 2 = 173.2 fits but 3 columns would need 260.8; 4 rows need 222 mm but
        // 5 need 278. That gives 8 per page, so 10 cards take 2 pages in each section, 4 in all.
        // Here a fixed 3 × 10 grid holds 30 labels, so 31 labels take 2 pages.
        QTest::newRow("labels in a fixed grid") << QSizeF(50, 20) << QSizeF(5, 3) << 3 << 10
                                                << QList<int>{31} << 3 << 10 << 2;
        // 3 × 60 = 180 and 3 × 89 = 267 fit exactly with no gaps. Nine cells fill one page and the
        // single cell of the second section starts a new one.
        QTest::newRow("cells that fit exactly") << QSizeF(60, 89) << QSizeF(0, 0) << 0 << 0
                                                << QList<int>{9, 1} << 3 << 3 << 2;
        // No cells still gives one page. 3 columns take 154 mm and 4 would need 206; 12 rows take
        // 262 mm and 13 would need 284.
        QTest::newRow("nothing to print") << QSizeF(50, 20) << QSizeF(2, 2) << 0 << 0 << QList<int>{} << 3 << 12 << 1;
    }

    // Each cell is painted once, at its size, inside the printable area, without
    // overlapping another cell of its page; each section starts on a new page.
    void labelSheetLayout()
    {
        REQUIRE_TOOL(!(pdfToolsMissing()), "pdftotext/pdfinfo (Debian poppler-utils) are not installed");
        QFETCH(QSizeF, cell);
        QFETCH(QSizeF, gap);
        QFETCH(int, askedColumns);
        QFETCH(int, askedRows);
        QFETCH(QList<int>, sections);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, pages);

        // Cases passing 0 for columns and rows expect the sheet to fit as many as the area holds.
        LabelSheet sheet(cell, askedColumns, askedRows, gap);
        QList<QPair<QString, QRectF>> painted;
        for (int s = 0; s < sections.size(); ++s) {
            // The callback records each name and rect in paint order; painted is captured by
            // reference and is read after paint returns.
            sheet.addCells(sections.at(s), [&painted, s](QPainter &p, const QRectF &rect, int index) {
                const QString name = QStringLiteral("S%1-%2").arg(s).arg(index);
                p.drawText(rect, Qt::AlignCenter, name);
                painted.append({name, rect});
            });
        }
        const QPageLayout layout = sheet.pageLayout();
        QCOMPARE(sheet.columns(layout), columns);
        QCOMPARE(sheet.rows(layout), rows);
        QCOMPARE(sheet.pageCount(), pages);

        const QString file = m_dir.filePath(QStringLiteral("sheet%1.pdf").arg(m_files++));
        // At 300 dpi the rects arrive in device pixels: a 50 mm cell is about 590.6 pixels wide.
        const int dpi = 300;
        {
            // The writer lives only inside this block, so the file is closed before pdfinfo reads
            // it.
            QPdfWriter writer(file);
            writer.setResolution(dpi);
            writer.setPageLayout(layout);
            QVERIFY(sheet.paint(writer));
        }
        QCOMPARE(ExternalTools::pdfPageCount(file), pages);

        const QSizeF cellPixels = cell * (dpi / 25.4);
        const QSizeF areaPixels = layout.paintRect(QPageLayout::Millimeter).size() * (dpi / 25.4);
        // Rects are expected relative to the printable area; the added half pixel allows for
        // rounding.
        const QRectF area(QPointF(0, 0), areaPixels + QSizeF(0.5, 0.5));
        int next = 0;
        int page = 0;
        for (int s = 0; s < sections.size(); ++s) {
            // Pages are walked the way the sheet should lay them out, each section in chunks of
            // columns × rows; an empty section adds no page.
            for (int first = 0; first < sections.at(s); first += columns * rows) {
                ++page;
                QStringList expected;
                for (int i = first; i < qMin(sections.at(s), first + columns * rows); ++i, ++next) {
                    const auto &[name, rect] = painted.at(next);
                    QCOMPARE(name, QStringLiteral("S%1-%2").arg(s).arg(i));
                    QVERIFY(qAbs(rect.width() - cellPixels.width()) < 0.5 && qAbs(rect.height() - cellPixels.height()) < 0.5);
                    QVERIFY2(area.contains(rect), qPrintable(name));
                    // j runs over the cells painted earlier on the same page; a non-valid
                    // intersection means no shared area, so cells that only touch pass.
                    for (int j = next - (i - first); j < next; ++j)
                        QVERIFY2(!painted.at(j).second.intersected(rect).isValid(), qPrintable(name));
                    expected << name;
                }
                // Text is split on blanks and sorted, so the extraction order does not matter, but
                // each name must appear exactly once.
                QStringList found = ExternalTools::pdfPageText(file, page).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
                found.sort();
                expected.sort();
                QCOMPARE(found, expected);
            }
        }
        // No paint calls may go beyond the expected cells.
        QCOMPARE(next, int(painted.size()));
    }

    // Barcodes painted on a sheet survive the PDF: a reader finds every one of them.
    void barcodesOnSheetRead()
    {
        REQUIRE_TOOL(!(pdfToolsMissing() || !ExternalTools::available(QStringLiteral("pdftoppm")) || !ExternalTools::available(QStringLiteral("zbarimg"))), "zbarimg (zbar-tools) or pdftoppm (poppler-utils) is not installed");
        // "TS-2024 01" has a hyphen and a blank, and it is put in both symbologies.
        const QStringList cards = {"R0001", "R0002", "TS-2024 01", "12345678"};
        const QStringList books = {"A0001", "A0002", "TS-2024 01"};
        // 60 × 30 mm cells with 2 × 4 mm gaps fit 2 columns (3 would need 184 mm) and 7 rows (8
        // would need 268 mm). All 4 cards fit on one page and the 3 books start the second.
        LabelSheet sheet(QSizeF(60, 30), 0, 0, QSizeF(2, 4));
        sheet.addCells(int(cards.size()), [&cards](QPainter &p, const QRectF &r, int i) {
            // Card codes are inset by 5% at the sides and 10% at top and bottom, with an 8-point
            // text font; book codes fill the whole cell.
            BarcodePainter::paint(p, r.adjusted(r.width() * 0.05, r.height() * 0.1, -r.width() * 0.05, -r.height() * 0.1),
                                  Code128A::encode(cards.at(i)), PagedReport::font(8));
        });
        sheet.addCells(int(books.size()), [&books](QPainter &p, const QRectF &r, int i) {
            BarcodePainter::paint(p, r, Code39::encode(books.at(i)));
        });
        QCOMPARE(sheet.pageCount(), 2);
        const QString file = m_dir.filePath(QStringLiteral("barcodes.pdf"));
        QVERIFY(sheet.renderToPdf(file));

        QStringList found;
        for (int page = 1; page <= 2; ++page) {
            // An empty path means the page could not be rasterised.
            const QString png = ExternalTools::pdfPageToPng(file, page, 300);
            QVERIFY(!png.isEmpty());
            found += ExternalTools::decodeBarcodes(png);
        }
        // Each symbol is expected as a zbarimg-style type prefix plus its text; both lists are
        // sorted, so page and position order do not matter.
        QStringList expected;
        for (const QString &t : cards)
            expected << "CODE-128:" + t;
        for (const QString &t : books)
            expected << "CODE-39:" + t;
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
    }

    // The preview shows every page and saves the same pages as PDF; a file that cannot
    // be written is told to the operator.
    void previewAndSave()
    {
        const ListReport probe = bookList(0, false);
        // One page of rows from an empty probe, twice over, plus one more row, gives three pages.
        const ListReport report = bookList(2 * probe.rowsPerPage(probe.pageLayout()) + 1, false);
        QCOMPARE(report.pageCount(), 3);
        // The recorder collects the messages shown to the operator; it must stay empty while
        // saving succeeds.
        MessageRecorder recorder;

        ReportPreviewDialog dialog(report, QStringLiteral("图书清单"));
        QVERIFY(dialog.saveAsPdfAction());
        QCOMPARE(dialog.saveAsPdfAction()->text(), QStringLiteral("保存为PDF"));
        dialog.show();
        auto *widget = dialog.findChild<QPrintPreviewWidget *>();
        QVERIFY(widget);
        // The preview builds its pages after show(), so the count is polled.
        QTRY_COMPARE(widget->pageCount(), 3);
        // It opens readable: the page fitted to the width (the tool bar says so), in a
        // window of most of the screen's height that the screen holds.
        QCOMPARE(widget->zoomMode(), QPrintPreviewWidget::FitToWidth);
        // The action is found by its object name; its checked state must agree with the widget's
        // zoom mode.
        auto *fitWidth = dialog.findChild<QAction *>(QStringLiteral("fitWidthAction"));
        QVERIFY(fitWidth && fitWidth->isChecked());
        const QRect screen = dialog.screen()->availableGeometry();
        // With 1000 pixels of available height, the dialog must be between 800 and 1000 high.
        QVERIFY2(dialog.height() >= screen.height() * 8 / 10 && dialog.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 of %2").arg(dialog.height()).arg(screen.height())));
        // Minimum width is 80% of the screen, capped at 900: a 1920-wide screen needs at least 900
        // and a 1000-wide one at least 800.
        QVERIFY(dialog.width() >= qMin(screen.width() * 8 / 10, 900) && dialog.width() <= screen.width());

        // The path has no extension and the check reads preview.pdf, so saving must add ".pdf".
        QVERIFY(dialog.saveAsPdf(m_dir.filePath(QStringLiteral("preview"))));
        // The page count is only checked when the PDF tools are installed; the rest of the test
        // runs regardless.
        if (!pdfToolsMissing())
            QCOMPARE(ExternalTools::pdfPageCount(m_dir.filePath(QStringLiteral("preview.pdf"))), 3);
        QVERIFY(recorder.texts.isEmpty());

        const QString bad = m_dir.filePath(QStringLiteral("no such folder/x.pdf"));
        // A folder that does not exist makes QPainter::begin fail, and this warning is expected
        // rather than reported.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QVERIFY(!dialog.saveAsPdf(bad));
        // The failure must produce exactly one message, which names the file.
        QCOMPARE(recorder.texts, QStringList{QStringLiteral("不能写入文件: ") + bad});
    }

private:
    // The directory is removed on destruction unless initTestCase turned auto-removal off.
    QTemporaryDir m_dir;
    // The counter is shared by the list and sheet tests, so file names never collide.
    int m_files = 0;
};

// Generates main(), which runs the private slots in declaration order; the moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
