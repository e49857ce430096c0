// SPDX-License-Identifier: MIT
#include "import/MarcImport.h"

#include "foundation/DayClock.h"
#include "foundation/Money.h"
#include "foundation/SharedConnection.h"
#include "import/ImportValues.h"
#include "import/PageCount.h"
#include "import/SheetLayout.h"
#include "foundation/SqlDialect.h"

#include <QElapsedTimer>
#include <QHash>
#include <algorithm>

namespace {
// Positions in MarcRecord::values().
enum Value { Title, Author, Isbn, Price, Place, Publisher, Date, Pages, Dimensions, Accompanying, ClassNumber,
             Subject, Summary };

// A null string is replaced by an empty one, so a missing value is bound as empty text.
ImportValue text(const QString &value)
{
    return {value.isNull() ? QString(QLatin1String("")) : value, ShownAs::Text, {}};
}

ImportValue bare(int value)
{
    return {value, ShownAs::Bare, {}};
}
} // namespace

namespace MarcImport {

bool parseStart(const QString &text, qint64 *start)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // 10^18 leaves room below the qint64 maximum (about 9.2 × 10^18) for start + 1 + the row count
    // of any run.
    constexpr qint64 limit = 1000000000000000000LL;
    if (!ok || value >= limit || value <= -limit)
        return false;
    *start = value;
    return true;
}

QString invalidStartMessage()
{
    return QStringLiteral("请输入合法的数字！");
}

const InsertStatement &statement()
{
    static const InsertStatement s(QStringLiteral("图书"), SheetLayouts::books().statementFields);
    return s;
}

QList<ImportValue> rowValues(const QStringList &v, qint64 number, const QString &operatorName, const QDate &day)
{
    // Where each written value goes among the statement's fields, found once.
    struct Places {
        int number, barcode, title, publisher, classNumber, subject, author, count, price, date, pages, isbn,
            loans, state, summary, zch, level, registrar, entered, accompanying;
    };
    // The field positions are looked up once, on the first call, and reused for every row.
    static const Places at = [] {
        const QStringList &f = statement().fields();
        const auto p = [&f](const char *name) { return int(f.indexOf(QString::fromUtf8(name))); };
        return Places{p("编号"), p("条形码"), p("名称"), p("出版社"), p("分类号"), p("分类"), p("作者"),
                      p("数量"), p("价格"), p("出版时间"), p("页数"), p("isbn"), p("借出次数"), p("状态"),
                      p("简介"), p("zch"), p("物品级别"), p("登记人"), p("入库时间"), p("附件")};
    }();
    // An unparsable or empty price, such as "about 5", is written as a default Money.
    Money price;
    if (!Money::parse(v.value(Price), &price))
        price = Money();
    // An invalid day falls back to the clock's day, so callers may pass a default QDate.
    const QString today = ImportValues::dayText(day.isValid() ? day : DayClock::today());
    // The fields not named below are empty.
    QList<ImportValue> values(statement().fields().size(), text(QString()));
    values[at.number] = text(QString::number(number));
    // The ISBN fills both 条形码 and isbn.
    values[at.barcode] = text(v.value(Isbn));
    values[at.title] = text(v.value(Title));
    values[at.publisher] = text(v.value(Publisher));
    values[at.classNumber] = text(v.value(ClassNumber));
    values[at.subject] = text(v.value(Subject));
    values[at.author] = text(v.value(Author));
    values[at.count] = bare(1);
    // The price is bound as its SQL value and shown, in failure statements, as its money text.
    values[at.price] = {price.toSql(), ShownAs::Bare, price.toString()};
    values[at.date] = text(v.value(Date));
    // Only the leading number of the pages value is stored: "320页" gives 320.
    values[at.pages] = bare(leadingPageCount(v.value(Pages)));
    values[at.isbn] = text(v.value(Isbn));
    values[at.loans] = bare(0);
    values[at.state] = text(QStringLiteral("正常"));
    values[at.summary] = text(v.value(Summary));
    values[at.zch] = bare(0);
    values[at.level] = text(QStringLiteral("普通"));
    values[at.registrar] = text(operatorName);
    // Bound as text: a QDateTime of local time would look up the time zone each row.
    values[at.entered] = {today + QStringLiteral(" 00:00:00"), ShownAs::Date, today};
    values[at.accompanying] = text(v.value(Accompanying));
    return values;
}

namespace {
// The failure of one row: its statement, and the line "row 条形码 名称".
FailedRow failure(int row, const QList<ImportValue> &values, const QString &message, const SqlDialect &dialect)
{
    // Found once, on the first failure.
    static const int isbnAt = int(statement().fields().indexOf(QStringLiteral("条形码")));
    static const int titleAt = int(statement().fields().indexOf(QStringLiteral("名称")));
    FailedRow f;
    f.row = row;
    f.message = message;
    f.statement = statement().display(values, dialect);
    f.memoLine = QStringList{QString::number(row), values.at(isbnAt).shownText(), values.at(titleAt).shownText()}
                     .join(QLatin1Char(' '));
    return f;
}

void sortByRow(ImportResult &result)
{
    // Rows refused by add() are reported at once, while refusals inside a written batch arrive
    // later, when that batch is written; sorting restores row order, and a stable sort keeps the
    // order of entries with equal rows.
    std::stable_sort(result.failedRows.begin(), result.failedRows.end(),
                     [](const FailedRow &a, const FailedRow &b) { return a.row < b.row; });
}

// The rows of the batch being filled, by tag, to report those the database refuses.
struct Queued {
    QStringList values;
    qint64 number = 0;
};
} // namespace

ImportResult run(const QList<MarcImportRow> &rows, qint64 start, const QString &operatorName,
                 const SharedConnection &db, const ImportProgress &progress, int batchSize, const bool *stop)
{
    QElapsedTimer timer;
    timer.start();
    ImportResult result;
    const QDate today = DayClock::today();
    QHash<int, Queued> queued;
    // Called each time the writer writes a batch: refused rows are rebuilt from their queued
    // values by tag, and the queue is cleared because that batch is done.
    BatchWriter writer(db, statement(), [&](const BatchWriter::Outcome &o) {
        result.inserted += o.inserted;
        for (const BatchWriter::Refusal &r : o.refused) {
            const Queued &q = queued[r.tag];
            result.failedRows << failure(r.tag, rowValues(q.values, q.number, operatorName, today), r.message, db.dialect());
            ++result.failed;
        }
        queued.clear();
    }, batchSize);
    const int count = int(rows.size());
    for (int i = 0; i < count; ++i) {
        // Progress is reported before the row is handled, counting from 1.
        if (progress)
            progress(i + 1, count);
        result.lastRow = i + 1;
        const MarcImportRow &row = rows.at(i);
        // Numbers follow list positions: start 100 gives 101, 102, 103.
        const qint64 number = start + 1 + i;
        const QList<ImportValue> values = rowValues(row.values, number, operatorName, today);
        queued.insert(row.row, {row.values, number}); // before add(), which may write the batch
        const QString refused = writer.add(row.row, InsertStatement::bound(values));
        if (!refused.isEmpty()) {
            // A row refused by add() never reaches a batch, so it leaves the queue and fails with
            // its own message.
            queued.remove(row.row);
            result.failedRows << failure(row.row, values, refused, db.dialect());
            ++result.failed;
        }
        // The stop is checked after add(), so the current row stays in the batch and is written by
        // flush(); unreadRows counts the rows after it. A stop on the last row is not a stop.
        if (stop && *stop && i + 1 < count) {
            result.stopped = true;
            result.unreadRows = count - (i + 1);
            break;
        }
    }
    // Writes the last, partial batch; its refusals reach the callback above.
    writer.flush();
    sortByRow(result);
    result.elapsedMs = timer.elapsed();
    return result;
}

ImportResult runFile(const QString &path, qint64 start, const QString &operatorName, const SharedConnection &db,
                     int batchSize)
{
    QElapsedTimer timer;
    timer.start();
    ImportResult result;
    MarcFile::Reader file;
    if (!file.open(path)) {
        result.error = file.error();
        return result;
    }
    const QDate today = DayClock::today();
    QHash<int, Queued> queued;
    BatchWriter writer(db, statement(), [&](const BatchWriter::Outcome &o) {
        result.inserted += o.inserted;
        for (const BatchWriter::Refusal &r : o.refused) {
            const Queued &q = queued[r.tag];
            result.failedRows << failure(r.tag, rowValues(q.values, q.number, operatorName, today), r.message, db.dialect());
            ++result.failed;
        }
        queued.clear();
    }, batchSize);
    MarcFileRecord record;
    // The number advances only for readable records, so it matches the list, which holds only
    // those. With start 100 and records 1 ok, 2 unreadable, 3 ok, they get 101 and 102.
    qint64 number = start;
    while (file.next(&record)) {
        result.lastRow = record.number;
        // An unreadable record becomes a failed row with its reason only: no statement and no
        // failure line.
        if (!record.result.ok()) {
            FailedRow f;
            f.row = record.number;
            f.message = record.result.reason;
            result.failedRows << f;
            ++result.failed;
            continue;
        }
        const QStringList values = record.result.record.values();
        const QList<ImportValue> bound = rowValues(values, ++number, operatorName, today);
        queued.insert(record.number, {values, number}); // before add(), which may write the batch
        const QString refused = writer.add(record.number, InsertStatement::bound(bound));
        if (!refused.isEmpty()) {
            queued.remove(record.number);
            result.failedRows << failure(record.number, bound, refused, db.dialect());
            ++result.failed;
        }
    }
    writer.flush();
    // Set when reading the file failed part way; the records read before the failure stay counted.
    result.readFailure = file.error();
    sortByRow(result);
    result.elapsedMs = timer.elapsed();
    return result;
}

void addUnreadable(ImportResult &result, const QList<MarcFileRecord> &records)
{
    for (const MarcFileRecord &r : records) {
        // Readable records were inserted or refused by the run itself; only unreadable ones are
        // added here.
        if (r.result.ok())
            continue;
        FailedRow f;
        f.row = r.number;
        f.message = r.result.reason;
        result.failedRows << f;
        ++result.failed;
    }
    // Sorted again because the added rows go at the end of the list.
    std::stable_sort(result.failedRows.begin(), result.failedRows.end(),
                     [](const FailedRow &a, const FailedRow &b) { return a.row < b.row; });
}

} // namespace MarcImport
