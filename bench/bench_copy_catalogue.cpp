// SPDX-License-Identifier: MIT
// Copy cataloguing end to end: bookctl z3950 against a local Zebra server holding CNMARC
// records in GBK, one ISBN looked up, then a batch of 100 ISBNs from a file; each the
// median of three runs of the whole command (start, connect, search, present, read, print).
//
//   bench_copy_catalogue [--records 1000] [--runs 3]
#include "MarcWriter.h"
#include "ZebraServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// The EAN-13 of number n in a made-up Chinese publisher's range: 978-7-9999-nnnn-c.
QString isbn(int n)
{
    // The twelve digits are the prefix 9787999 and n padded to five places. For n = 42 that gives
    // 978799900042, the first part of 9787999000426.
    const QString twelve = QStringLiteral("9787999%1").arg(n, 5, 10, QLatin1Char('0'));
    int sum = 0;
    // EAN-13 weighting: even positions count once and odd positions three times. For 978799900042
    // the sum is 114, so the check digit is (10 − 4) % 10 = 6. The outer % 10 turns a remainder of
    // 0 into 0 instead of 10.
    for (int i = 0; i < 12; ++i)
        sum += twelve.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    return twelve + QString::number((10 - sum % 10) % 10);
}

QByteArray records(int count)
{
    // One writer serves every record. Each take() yields one record's bytes, and these are joined
    // into a single file of count records.
    MarcWriter writer;
    QByteArray all;
    for (int n = 0; n < count; ++n) {
        writer.control("001", QStringLiteral("bench%1").arg(n));
        // The ISBN comes from isbn(n), so every ISBN the runs below ask for belongs to a record in
        // the file. The price in $d cycles through CNY20.00 to CNY69.00.
        writer.field("010", {{'a', isbn(n)}, {'d', QStringLiteral("CNY%1.00").arg(20 + n % 50)}});
        writer.field("200", {{'a', QStringLiteral("测试书名第%1册").arg(n)}, {'f', QStringLiteral("某作者著")}});
        writer.field("210", {{'a', QStringLiteral("北京")}, {'c', QStringLiteral("某出版社")}, {'d', QStringLiteral("2020.1")}});
        writer.field("215", {{'a', QStringLiteral("%1页").arg(100 + n)}, {'d', QStringLiteral("26cm")}});
        writer.field("330", {{'a', QStringLiteral("一本用来计时的书。")}});
        writer.field("606", {{'a', QStringLiteral("测试")}});
        writer.field("690", {{'a', QStringLiteral("TP311")}});
        all += writer.take();
    }
    return all;
}

// Milliseconds of one bookctl run; -1 when it failed or found other than `records` records.
qint64 timeRun(const QStringList &arguments, int records)
{
    QProcess process;
    // The clock starts before the process is launched, so the figure includes process start-up as
    // well as the Z39.50 work.
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(BOOKCTL_PATH), arguments);
    // A run that fails to finish within 120 s, or that exits non-zero, counts as failed.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return -1;
    const qint64 elapsed = clock.elapsed();
    const QByteArray out = process.readAllStandardOutput().trimmed();
    // Only the last line of the trimmed output is checked. If there is no newline, lastIndexOf
    // gives −1 and mid(0) takes the whole output. The line must contain "records":N} with the
    // expected N, for example "records":100} for the batch.
    const QByteArray summary = out.mid(out.lastIndexOf('\n') + 1);
    if (!summary.contains("\"records\":" + QByteArray::number(records) + "}"))
        return -1;
    return elapsed;
}

// Takes the list by copy and sorts it. An odd count gives the middle value. An even count gives
// the upper of the two middle ones: with four values, index 2. Callers always pass at least one
// value, since runs is at least 1.
qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption recordsOption(QStringLiteral("records"), QStringLiteral("Records in the server."),
                                           QStringLiteral("N"), QStringLiteral("1000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each measurement."),
                                        QStringLiteral("N"), QStringLiteral("3"));
    parser.addOptions({recordsOption, runsOption});
    parser.process(app);
    // At least 100 records, so the step count/100 used for the ISBN file is at least 1. Otherwise
    // all 100 lines would name record 0.
    const int count = qMax(100, parser.value(recordsOption).toInt());
    const int runs = qMax(1, parser.value(runsOption).toInt());

    if (!ZebraServer::toolsPresent()) {
        std::fprintf(stderr, "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed\n");
        // 77 is the exit status that Automake-style test drivers read as a skipped test, not a
        // failure.
        return 77;
    }
    QTemporaryDir dir;
    const QString recordFile = dir.filePath(QStringLiteral("bench.mrc"));
    QFile file(recordFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(records(count)) < 0)
        return 1;
    file.close();
    ZebraServer server(ZebraServer::Set::Cnmarc, QStringLiteral("bench"), {recordFile});
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }

    const QString isbnFile = dir.filePath(QStringLiteral("isbns.txt"));
    QFile list(isbnFile);
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    for (int n = 0; n < 100; ++n)
        list.write(isbn(n * (count / 100)).toLatin1() + '\n');
    list.close();

    const QStringList target{QStringLiteral("z3950"), QStringLiteral("--target"), server.z3950Address(),
                             QStringLiteral("--charset"), QStringLiteral("gbk")};
    QList<qint64> single, batch;
    for (int i = 0; i < runs; ++i) {
        // The single lookup changes from run to run: i*7 % count gives 0, 7, 14 …. Each run
        // expects exactly one record.
        single << timeRun(target + QStringList{QStringLiteral("--isbn"), isbn(i * 7 % count)}, 1);
        batch << timeRun(target + QStringList{QStringLiteral("--isbn-file"), isbnFile}, 100);
    }
    // Any failed run stops the program before printing, so a −1 never reaches median().
    if (single.contains(-1) || batch.contains(-1)) {
        std::fprintf(stderr, "a bookctl run failed\n");
        return 1;
    }
    std::printf("%-48s %6s %10s\n", "operation", "runs", "median ms");
    std::printf("%-48s %6d %10lld\n", "bookctl z3950, one ISBN (end to end)", runs, median(single));
    std::printf("%-48s %6d %10lld\n", "bookctl z3950 --isbn-file, 100 ISBNs", runs, median(batch));
    return 0;
}
