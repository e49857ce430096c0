// SPDX-License-Identifier: MIT
#include "ImportBench.h"

#include "EngineShell.h"
#include "LibraryWords.h"
#include "MarcWriter.h"

#include "foundation/ConnectionSettings.h"
#include "foundation/Pinyin.h"
#include "foundation/SharedConnection.h"
#include "foundation/SheetReader.h"
#include "foundation/SpreadsheetExport.h"
#include "import/MarcImport.h"
#include "import/SheetImport.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

// A sheet reader that reads nothing: SheetImport's conversions alone, for the baseline.
class NoSheet : public SheetReader
{
public:
    // An empty start() result and no rows let writeFiles build a SheetImport purely to call its
    // rowValues conversions.
    QString start(const QString &) override { return {}; }
    QString sheetName() const override { return {}; }
    bool nextRow(SheetRow *) override { return false; }
};

// One data row of the book sheet: the cells as typed values (numbers, dates, texts)
// in the 31 columns of the layout.
QVariantList bookRow(LibraryWords &w, const QString &prefix, int i)
{
    const LibraryWords::Title t = w.bookTitle();
    const QString summary = w.chance(0.3) ? w.summary(t.名称) : QString();
    // The book number is the prefix plus `i` padded to 7 digits, so prefix "X" and i=42 give
    // "X0000042". cleanBooks later deletes rows by this prefix.
    return {prefix + QString::number(i).rightJustified(7, QLatin1Char('0')),
            QString::number(70000000 + i),
            t.名称,
            t.cls.name,
            QStringLiteral("清华大学出版社"),
            w.author(),
            w.between(100, 1500) / 10.0,
            QStringLiteral("978730%1").arg(1000000 + i, 7, 10, QLatin1Char('0')),
            w.between(1, 5),
            w.shelf(),
            t.cls.number,
            summary,
            t.二级分类,
            QStringLiteral("20%1.%2").arg(w.between(10, 24)).arg(w.between(1, 12)),
            w.between(80, 900),
            w.translator(),
            QStringLiteral("第1版"),
            t.cls.number + QStringLiteral("/") + QString::number(i % 500 + 1),
            PinyinOf(t.名称).trimmed(),
            i % 500 + 1,
            QStringLiteral("人民币"),
            QStringLiteral("普通"),
            0,
            QStringLiteral("超级管理员"),
            QDate(2024, 5, i % 28 + 1),
            QStringLiteral("公开"),
            QString(),
            w.chance(0.9) ? QStringLiteral("购买") : QStringLiteral("捐赠"),
            QString(),
            QString(),
            QString()};
}

// A cell's text as the sheet readers give it.
QString cellText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Doubles are printed with 15 significant digits, so a price of 12.3 is written as "12.3"
    // rather than carrying binary noise.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

QString csvField(const QString &text)
{
    // Text is quoted only when it contains a comma, a quote or a line break. Inner quotes are
    // doubled, so a"b becomes "a""b".
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A stored value as the engines' loaders read it: Null (an empty field), a date or
// date-time in ISO form, a number or text as it is.
QString storedField(const QVariant &v)
{
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return {};
    // The date-time text keeps whole seconds only.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return csvField(v.toString());
}

// Lines are buffered and written to the file in chunks of about 1 MiB, each ended by CRLF. The
// file is complete only once the object is destroyed and its destructor has flushed the rest.
class CsvOut
{
public:
    explicit CsvOut(const QString &path) : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw DatabaseError(QStringLiteral("cannot write ") + path);
    }
    void write(const QStringList &fields)
    {
        m_buffer += fields.join(QLatin1Char(',')).toUtf8();
        m_buffer += "\r\n";
        // 1 << 20 is 1,048,576 bytes.
        if (m_buffer.size() > (1 << 20))
            flush();
    }
    void flush()
    {
        m_file.write(m_buffer);
        m_buffer.clear();
    }
    ~CsvOut() { flush(); }

private:
    QFile m_file;
    QByteArray m_buffer;
};

// The same sheet with a shared-string table, as Excel writes one (libxlsxwriter keeps
// every cell in memory for it: fine for the benchmark's own file).
class SharedStringSheet
{
public:
    // No constant-memory option is set here, so libxlsxwriter builds the shared-string table and
    // holds every cell until finish().
    explicit SharedStringSheet(const QString &path)
    {
        m_book = workbook_new(QFile::encodeName(path).constData());
        if (!m_book)
            throw DatabaseError(QStringLiteral("cannot write ") + path);
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "yyyy-mm-dd");
    }
    // The variant's type decides the cell. Int and Double become numbers, QDate becomes a date
    // with the yyyy-mm-dd format, and anything else becomes text. Empty text is skipped, as in the
    // minimal export writer.
    void write(const QVariantList &cells)
    {
        for (int c = 0; c < cells.size(); ++c) {
            const QVariant &v = cells.at(c);
            const auto col = lxw_col_t(c);
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::Double:
                worksheet_write_number(m_sheet, m_row, col, v.toDouble(), nullptr);
                break;
            case QMetaType::QDate: {
                const QDate d = v.toDate();
                // Dates carry no time, so the cell holds midnight.
                lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(m_sheet, m_row, col, &when, m_date);
                break;
            }
            default:
                if (!v.toString().isEmpty())
                    worksheet_write_string(m_sheet, m_row, col, v.toString().toUtf8().constData(), nullptr);
            }
        }
        ++m_row;
    }
    // finish() is the only place where a write failure is reported. Setting m_book to null keeps
    // the destructor from closing the workbook a second time.
    void finish()
    {
        if (workbook_close(m_book) != LXW_NO_ERROR)
            throw DatabaseError(QStringLiteral("the shared-string workbook could not be written"));
        m_book = nullptr;
    }
    ~SharedStringSheet()
    {
        // This closes the workbook only when finish() was never reached, for example after an
        // exception, and its result is ignored.
        if (m_book)
            workbook_close(m_book);
    }

private:
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_date = nullptr;
    lxw_row_t m_row = 0;
};

void writeMarc(const QString &path, int records, const QString &baselinePath, const ImportFiles &files)
{
    // The records use their own seed, separate from the book rows.
    LibraryWords w(2718);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DatabaseError(QStringLiteral("cannot write ") + path);
    std::unique_ptr<CsvOut> baseline = baselinePath.isEmpty() ? nullptr : std::make_unique<CsvOut>(baselinePath);
    MarcWriter m;
    QByteArray out;
    for (int i = 0; i < records; ++i) {
        const LibraryWords::Title t = w.bookTitle();
        // The control number is "CAL" followed by `i` zero-padded to 9 digits, so each record's
        // number is distinct.
        m.control("001", QStringLiteral("CAL%1").arg(i, 9, 10, QLatin1Char('0')));
        m.field("010", {{'a', QStringLiteral("978-7-302-%1-%2").arg(10000 + i % 90000).arg(i % 10)},
                        {'d', QStringLiteral("CNY%1.00").arg(w.between(15, 120))}});
        m.field("200", {{'a', t.名称}, {'f', w.author()}});
        m.field("210", {{'a', QStringLiteral("北京")}, {'c', QStringLiteral("清华大学出版社")},
                        {'d', QStringLiteral("20%1.%2").arg(w.between(10, 24)).arg(w.between(1, 12), 2, 10, QLatin1Char('0'))}});
        m.field("215", {{'a', QStringLiteral("%1页").arg(w.between(80, 900))}, {'d', QStringLiteral("26cm")}});
        if (w.chance(0.5))
            m.field("330", {{'a', w.summary(t.名称)}});
        m.field("606", {{'a', t.cls.name}});
        m.field("690", {{'a', t.cls.number}, {'v', QStringLiteral("5")}});
        const QByteArray record = m.take();
        out += record;
        out += '\n';
        if (baseline) {
            // The baseline is built by reading each record back and mapping it with
            // MarcImport::rowValues. That way the loader inserts the same values the importer
            // would, numbered from files.marcStart + 1.
            const MarcReadResult read = MarcRecord::read(record);
            QStringList fields;
            for (const ImportValue &v : MarcImport::rowValues(read.record.values(), files.marcStart + 1 + i, files.marcOperator))
                fields << storedField(v.bound);
            baseline->write(fields);
        }
        // Records are written in chunks of about 1 MiB, and the final write flushes the rest.
        if (out.size() > (1 << 20)) {
            f.write(out);
            out.clear();
        }
    }
    f.write(out);
}

// The list is taken by value so that sorting it leaves the caller's list alone. For {3,1,4,2} the
// sorted middle pair 2 and 3 gives 2.5, and an empty list gives 0.
double medianOf(QList<double> v)
{
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n == 0 ? 0 : (n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2);
}

// The loader of the engine's own shell: the CSV into a temporary table, then one
// insert ... select into 图书, with the page cache the program's connection uses.
QString writeBaselineScript(const QString &folder, const SharedConnection &db, const QString &csv, const QString &name)
{
    const QStringList &fields = SheetLayouts::books().statementFields;
    const QString list = fields.join(QLatin1Char(','));
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DatabaseError(QStringLiteral("cannot write ") + path);
    QTextStream out(&f);
    if (db.dialect().isEmbedded()) {
        // `.bail on` stops the script at the first error. A negative cache_size is in KiB, so
        // -65536 means 64 MiB. The baseline CSVs have no header line, so `.import` treats every
        // line as data.
        out << ".bail on\n"
            << "pragma cache_size=-65536;\n"
            << "create temp table import_rows(" << list << ");\n"
            << ".import --csv --schema temp '" << QFileInfo(csv).absoluteFilePath() << "' import_rows\n"
            << "insert into 图书(" << list << ") select " << list << " from import_rows;\n";
    } else {
        // `where false` copies the column types of 图书 into an empty temporary table. `\copy` then
        // reads the client-side file as CSV with no header.
        out << "create temp table import_rows as select " << list << " from 图书 where false;\n"
            << "\\copy import_rows from '" << QFileInfo(csv).absoluteFilePath() << "' with (format csv)\n"
            << "insert into 图书(" << list << ") select " << list << " from import_rows;\n";
    }
    return path;
}

} // namespace

namespace ImportBench {

// One pass produces every file from the same generated cells. `full` adds the shared-string sheet
// and both baselines. Without it, marcBaseline stays empty and writeMarc writes no MARC baseline.
ImportFiles writeFiles(const QString &folder, int rows, bool full)
{
    QDir().mkpath(folder);
    const QDir dir(folder);
    ImportFiles files;
    files.rows = rows;
    files.numberPrefix = QStringLiteral("X");
    files.marcOperator = QStringLiteral("MARC基准");
    files.xlsxInline = dir.filePath(QStringLiteral("books-inline.xlsx"));
    files.csv = dir.filePath(QStringLiteral("books.csv"));
    files.marc = dir.filePath(QStringLiteral("books.iso"));
    if (full) {
        files.xlsxShared = dir.filePath(QStringLiteral("books-shared.xlsx"));
        files.booksBaseline = dir.filePath(QStringLiteral("books-baseline.csv"));
        files.marcBaseline = dir.filePath(QStringLiteral("marc-baseline.csv"));
    }
    const SheetLayout &layout = SheetLayouts::books();
    SpreadsheetExport inlineSheet(files.xlsxInline);
    if (!inlineSheet.isOpen())
        throw DatabaseError(inlineSheet.errorMessage());
    inlineSheet.writeHeader(layout.captions());
    CsvOut csv(files.csv);
    csv.write(layout.captions());
    std::unique_ptr<SharedStringSheet> shared;
    std::unique_ptr<CsvOut> baseline;
    NoSheet none;
    SheetImportOptions options;
    options.operatorName = QStringLiteral("超级管理员");
    // A conversion-only importer over NoSheet, so that the baseline rows get the same stored
    // values the real import binds.
    const SheetImport conversions(none, layout, options);
    if (full) {
        shared = std::make_unique<SharedStringSheet>(files.xlsxShared);
        QVariantList header;
        for (const QString &c : layout.captions())
            header << c;
        shared->write(header);
        baseline = std::make_unique<CsvOut>(files.booksBaseline);
    }
    LibraryWords w(99);
    for (int i = 0; i < rows; ++i) {
        const QVariantList cells = bookRow(w, files.numberPrefix, i);
        inlineSheet.writeRow(cells);
        QStringList texts;
        // Cells become the texts a sheet reader would give. Those texts feed both the CSV and the
        // conversions, so the .csv import and the baseline start from the same strings.
        for (const QVariant &v : cells)
            texts << cellText(v);
        QStringList quoted;
        for (const QString &t : std::as_const(texts))
            quoted << csvField(t);
        csv.write(quoted);
        if (full) {
            shared->write(cells);
            QStringList stored;
            for (const ImportValue &v : conversions.rowValues(texts, texts.first()))
                stored << storedField(v.bound);
            baseline->write(stored);
        }
    }
    if (!inlineSheet.finish())
        throw DatabaseError(inlineSheet.errorMessage());
    if (shared)
        shared->finish();
    // The MARC file is always written, and its baseline only when `full` set the path.
    writeMarc(files.marc, rows, files.marcBaseline, files);
    return files;
}

void compare(BenchTable &table, const SharedConnection &db, const QString &engine, const ImportFiles &files,
             const QString &operatorName, const QString &folder)
{
    const bool server = !db.dialect().isEmbedded();
    // The baseline's rate is at least half of the import's on a server engine, and at least 0.6 of
    // it on the embedded one.
    const double goal = server ? 0.5 : 0.6;
    const QString rows = QString::number(files.rows);
    // Both scripts read the baseline CSVs, so `files` must come from writeFiles with `full` set.
    const QString booksScript = writeBaselineScript(folder, db, files.booksBaseline, QStringLiteral("books-%1.sql").arg(engine));
    const QString marcScript = writeBaselineScript(folder, db, files.marcBaseline, QStringLiteral("marc-%1.sql").arg(engine));
    const auto clean = [&](const QString &where, const QVariant &value) {
        db.exec(QStringLiteral("delete from 图书 where ") + where, {value});
        // On PostgreSQL, vacuum analyze reclaims the deleted rows and refreshes statistics, so
        // each timed run starts from a comparable table.
        if (server)
            db.exec(QStringLiteral("vacuum analyze 图书"));
    };
    const auto cleanBooks = [&] { clean(QStringLiteral("编号 like ?"), files.numberPrefix + QLatin1Char('%')); };
    const auto cleanMarc = [&] { clean(QStringLiteral("登记人 = ?"), files.marcOperator); };
    const auto sheet = [&](const QString &path) {
        // The path is captured by value because the argument may be a temporary. `db`, `files` and
        // `operatorName` are captured by reference, which holds because the steps only run inside
        // compare.
        return [&db, &files, &operatorName, path] {
            SheetImportOptions options;
            options.operatorName = operatorName;
            const ImportResult r = SheetImport::runFile(path, SheetLayouts::books(), options, db);
            // The import counts as failed unless every generated row was inserted.
            if (!r.error.isEmpty() || r.inserted != files.rows)
                throw DatabaseError(QStringLiteral("import: %1 of %2 rows, %3 %4")
                                        .arg(r.inserted)
                                        .arg(files.rows)
                                        .arg(r.error, r.failedRows.isEmpty() ? QString() : r.failedRows.first().message));
        };
    };
    const auto shell = [&db](const QString &script) {
        return [&db, script] {
            const QString error = EngineShell::run(db.settings(), script);
            if (!error.isEmpty())
                throw DatabaseError(QStringLiteral("shell: ") + error);
        };
    };
    const auto marc = [&] {
        const ImportResult r = MarcImport::runFile(files.marc, files.marcStart, files.marcOperator, db);
        if (!r.error.isEmpty() || r.inserted != files.rows)
            throw DatabaseError(QStringLiteral("MARC import: %1 of %2 rows, %3").arg(r.inserted).arg(files.rows)
                                    .arg(r.failedRows.isEmpty() ? r.error : r.failedRows.first().message));
    };
    struct Step {
        QString operation;
        std::function<void()> cleanUp;
        std::function<void()> work;
        QString baseline; // the operation this one is measured against; empty for a baseline
        QString note;
    };
    const QString loader = server ? QStringLiteral("psql \\copy + insert … select")
                                  : QStringLiteral("sqlite3 .import + insert … select");
    const QString booksBaseline = QStringLiteral("  baseline: the converted rows by the engine's loader (%1 rows)").arg(rows);
    const QString marcBaseline = QStringLiteral("  baseline: the mapped MARC rows by the engine's loader (%1)").arg(rows);
    // Each baseline comes before the imports measured against it. Every step's cleanUp runs before
    // its timer starts, so deleting the previous rows is never timed.
    const QList<Step> steps{
        {booksBaseline, cleanBooks, shell(booksScript), {}, loader},
        {QStringLiteral("import of books from .xlsx, inline strings (%1 rows x 31)").arg(rows), cleanBooks,
         sheet(files.xlsxInline), booksBaseline, {}},
        {QStringLiteral("import of books from .xlsx, shared strings (%1 rows x 31)").arg(rows), cleanBooks,
         sheet(files.xlsxShared), booksBaseline, {}},
        {QStringLiteral("import of books from .csv (%1 rows x 31)").arg(rows), cleanBooks, sheet(files.csv),
         booksBaseline, {}},
        {marcBaseline, cleanMarc, shell(marcScript), {}, loader},
        {QStringLiteral("MARC import into 图书 (%1 records)").arg(rows), cleanMarc, marc, marcBaseline, {}},
    };
    // Three rounds: each step in turn, so that the program and the engine alternate.
    QMap<QString, QList<double>> times;
    QMap<QString, QString> failures;
    for (int round = 0; round < 3; ++round) {
        for (const Step &s : steps) {
            // A step that failed once is skipped in the later rounds and reported as missing.
            if (failures.contains(s.operation))
                continue;
            try {
                s.cleanUp();
                QElapsedTimer clock;
                clock.start();
                s.work();
                times[s.operation] << clock.nsecsElapsed() / 1e6;
                std::fprintf(stderr, "  %-60s %-10s %9.0f ms\n", qPrintable(s.operation), qPrintable(engine),
                             times[s.operation].constLast());
            } catch (const DatabaseError &e) {
                failures.insert(s.operation, e.message());
            }
        }
    }
    // Errors in the final cleanup are ignored so that the table is still filled in.
    try {
        cleanBooks();
        cleanMarc();
    } catch (const DatabaseError &) {
    }
    for (const Step &s : steps) {
        if (failures.contains(s.operation)) {
            table.missing(s.operation, engine, failures.value(s.operation));
            continue;
        }
        QString note = s.note;
        if (!s.baseline.isEmpty() && times.contains(s.baseline)) {
            // The baseline's median is divided by the import's. With a 2000 ms loader and a 4000
            // ms import the ratio is 0.50, which meets the server goal but misses the embedded
            // goal of 0.6.
            const double ratio = medianOf(times.value(s.baseline)) / medianOf(times.value(s.operation));
            note = QStringLiteral("%1 of the baseline's rate (goal ≥ %2)%3")
                       .arg(ratio, 0, 'f', 2)
                       .arg(goal, 0, 'f', 1)
                       .arg(ratio >= goal ? QString() : QStringLiteral(" MISSED"));
        }
        table.add({s.operation, engine, times.value(s.operation), files.rows, note});
    }
}

// `-f "%M %e"` makes the time program report the peak resident size in KiB and the elapsed
// seconds. Each import runs as its own process, so its peak is measured alone.
void peakMemory(BenchTable &table, const QString &folder, const QString &bookctl, const QList<int> &sizes)
{
    const QString time = QStringLiteral("/usr/bin/time");
    if (!QFile::exists(time) || !QFile::exists(bookctl)) {
        table.missing(QStringLiteral("peak memory of bookctl import"), QStringLiteral("SQLite"),
                      QStringLiteral("needs /usr/bin/time and bookctl"));
        return;
    }
    for (const int rows : sizes) {
        const QString dir = QDir(folder).filePath(QStringLiteral("memory-%1").arg(rows));
        std::fprintf(stderr, "memory: writing the files of %d rows\n", rows);
        // Without `full`, no shared-string sheet or baselines are written. The shared sheet is
        // built below, and only for sizes up to 100,000 rows.
        ImportFiles files = writeFiles(dir, rows, false);
        // The shared-string table is held whole by its nature: at the smaller size only.
        QList<QPair<QString, QStringList>> runs{
            {QStringLiteral(".xlsx, inline strings"), {QStringLiteral("books"), files.xlsxInline}},
            {QStringLiteral(".csv"), {QStringLiteral("books"), files.csv}},
            {QStringLiteral("MARC"), {QStringLiteral("marc"), files.marc, QStringLiteral("--start"), QStringLiteral("0")}},
        };
        if (rows <= 100000) {
            files.xlsxShared = QDir(dir).filePath(QStringLiteral("books-shared.xlsx"));
            SharedStringSheet shared(files.xlsxShared);
            const SheetLayout &layout = SheetLayouts::books();
            QVariantList header;
            for (const QString &c : layout.captions())
                header << c;
            shared.write(header);
            LibraryWords w(99);
            // Uses the same generator and seed, 99, as writeFiles.
            for (int i = 0; i < rows; ++i)
                shared.write(bookRow(w, files.numberPrefix, i));
            shared.finish();
            // Inserted at index 1 so it runs right after the inline-string sheet.
            runs.insert(1, {QStringLiteral(".xlsx, shared strings"), {QStringLiteral("books"), files.xlsxShared}});
        }
        for (const auto &[kind, args] : runs) {
            const QString operation = QStringLiteral("peak memory: bookctl import %1 (%2 rows)").arg(kind).arg(rows);
            const QString db = QDir(dir).filePath(QStringLiteral("memory.db"));
            // Removing the database and its -wal and -shm files, then running init, gives each
            // import an empty database.
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(db + suffix);
            QProcess init;
            init.start(bookctl, {QStringLiteral("--db"), db, QStringLiteral("init")});
            init.waitForFinished(-1);
            const QString report = QDir(dir).filePath(QStringLiteral("time.txt"));
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            p.start(time, QStringList{QStringLiteral("-f"), QStringLiteral("%M %e"), QStringLiteral("-o"), report,
                                      bookctl, QStringLiteral("--db"), db, QStringLiteral("import")}
                              + args
                              + QStringList{QStringLiteral("--operator"), QStringLiteral("超级管理员"),
                                            QStringLiteral("--password"), QStringLiteral("jukx")});
            p.waitForFinished(-1);
            QFile r(report);
            QList<QByteArray> figures;
            if (r.open(QIODevice::ReadOnly))
                figures = r.readAll().trimmed().split('\n').constLast().split(' ');
            if (p.exitCode() != 0 || figures.size() < 2) {
                table.missing(operation, QStringLiteral("SQLite"),
                              QStringLiteral("bookctl exit %1: %2").arg(p.exitCode())
                                  .arg(QString::fromUtf8(p.readAllStandardError()).left(200)));
                continue;
            }
            // KiB divided by 1024 gives MiB. A peak of 153,600 KiB is 150 MB and is marked MISSED,
            // because the goal is strictly below 150.
            const double megabytes = figures.at(0).toDouble() / 1024;
            const double seconds = figures.at(1).toDouble();
            std::fprintf(stderr, "  %-60s %7.1f MB %7.1f s\n", qPrintable(operation), megabytes, seconds);
            // One run per operation, with the elapsed seconds stored in milliseconds.
            table.add({operation, QStringLiteral("SQLite"), {seconds * 1000}, rows,
                       QStringLiteral("peak %1 MB (goal < 150 MB)%2")
                           .arg(megabytes, 0, 'f', 0)
                           .arg(megabytes < 150 ? QString() : QStringLiteral(" MISSED"))});
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(db + suffix);
        }
        // All the generated files for this size are removed before the next size is written.
        QDir(dir).removeRecursively();
    }
}

} // namespace ImportBench
