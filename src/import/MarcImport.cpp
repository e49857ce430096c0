// SPDX-License-Identifier: MIT
#include "import/MarcImport.h"

#include "foundation/DayClock.h"
#include "foundation/Money.h"
#include "foundation/SharedConnection.h"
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

QList<ImportValue> rowValues(const QStringList &v, qint64 number, const QString &operatorName)
{
    Money price;
    if (!Money::parse(v.value(Price), &price))
        price = Money();
    const QDate today = DayClock::today();
    const QHash<QString, ImportValue> byField{
        {QStringLiteral("编号"), text(QString::number(number))},
        {QStringLiteral("条形码"), text(v.value(Isbn))},
        {QStringLiteral("名称"), text(v.value(Title))},
        {QStringLiteral("出版社"), text(v.value(Publisher))},
        {QStringLiteral("分类号"), text(v.value(ClassNumber))},
        {QStringLiteral("分类"), text(v.value(Subject))},
        {QStringLiteral("作者"), text(v.value(Author))},
        {QStringLiteral("数量"), bare(1)},
        {QStringLiteral("价格"), {price.toSql(), ShownAs::Bare, price.toString()}},
        {QStringLiteral("出版时间"), text(v.value(Date))},
        {QStringLiteral("页数"), bare(leadingPageCount(v.value(Pages)))},
        {QStringLiteral("isbn"), text(v.value(Isbn))},
        {QStringLiteral("借出次数"), bare(0)},
        {QStringLiteral("状态"), text(QStringLiteral("正常"))},
        {QStringLiteral("简介"), text(v.value(Summary))},
        {QStringLiteral("zch"), bare(0)},
        {QStringLiteral("物品级别"), text(QStringLiteral("普通"))},
        {QStringLiteral("登记人"), text(operatorName)},
        {QStringLiteral("入库时间"),
         {QDateTime(today, QTime(0, 0)), ShownAs::Date, today.toString(QStringLiteral("yyyy-MM-dd"))}},
        {QStringLiteral("附件"), text(v.value(Accompanying))},
    };
    QList<ImportValue> values;
    for (const QString &field : statement().fields())
        values << byField.value(field, text(QString())); // the rest are empty
    return values;
}

namespace {
// The failure of one row: its statement, and the line "row 条形码 名称".
FailedRow failure(int row, const QList<ImportValue> &values, const QString &message, const SqlDialect &dialect)
{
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
    QHash<int, Queued> queued;
    BatchWriter writer(db, statement(), [&](const BatchWriter::Outcome &o) {
        result.inserted += o.inserted;
        for (const BatchWriter::Refusal &r : o.refused) {
            const Queued &q = queued[r.tag];
            result.failedRows << failure(r.tag, rowValues(q.values, q.number, operatorName), r.message, db.dialect());
            ++result.failed;
        }
        queued.clear();
    }, batchSize);
    const int count = int(rows.size());
    for (int i = 0; i < count; ++i) {
        if (progress)
            progress(i + 1, count);
        result.lastRow = i + 1;
        const MarcImportRow &row = rows.at(i);
        const qint64 number = start + 1 + i;
        const QList<ImportValue> values = rowValues(row.values, number, operatorName);
        queued.insert(row.row, {row.values, number}); // before add(), which may write the batch
        const QString refused = writer.add(row.row, InsertStatement::bound(values));
        if (!refused.isEmpty()) {
            queued.remove(row.row);
            result.failedRows << failure(row.row, values, refused, db.dialect());
            ++result.failed;
        }
        if (stop && *stop && i + 1 < count) {
            result.stopped = true;
            result.unreadRows = count - (i + 1);
            break;
        }
    }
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
    QHash<int, Queued> queued;
    BatchWriter writer(db, statement(), [&](const BatchWriter::Outcome &o) {
        result.inserted += o.inserted;
        for (const BatchWriter::Refusal &r : o.refused) {
            const Queued &q = queued[r.tag];
            result.failedRows << failure(r.tag, rowValues(q.values, q.number, operatorName), r.message, db.dialect());
            ++result.failed;
        }
        queued.clear();
    }, batchSize);
    MarcFileRecord record;
    qint64 number = start;
    while (file.next(&record)) {
        result.lastRow = record.number;
        if (!record.result.ok()) {
            FailedRow f;
            f.row = record.number;
            f.message = record.result.reason;
            result.failedRows << f;
            ++result.failed;
            continue;
        }
        const QStringList values = record.result.record.values();
        const QList<ImportValue> bound = rowValues(values, ++number, operatorName);
        queued.insert(record.number, {values, number}); // before add(), which may write the batch
        const QString refused = writer.add(record.number, InsertStatement::bound(bound));
        if (!refused.isEmpty()) {
            queued.remove(record.number);
            result.failedRows << failure(record.number, bound, refused, db.dialect());
            ++result.failed;
        }
    }
    writer.flush();
    result.readFailure = file.error();
    sortByRow(result);
    result.elapsedMs = timer.elapsed();
    return result;
}

void addUnreadable(ImportResult &result, const QList<MarcFileRecord> &records)
{
    for (const MarcFileRecord &r : records) {
        if (r.result.ok())
            continue;
        FailedRow f;
        f.row = r.number;
        f.message = r.result.reason;
        result.failedRows << f;
        ++result.failed;
    }
    std::stable_sort(result.failedRows.begin(), result.failedRows.end(),
                     [](const FailedRow &a, const FailedRow &b) { return a.row < b.row; });
}

} // namespace MarcImport
