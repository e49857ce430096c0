// SPDX-License-Identifier: MIT
#include "BenchTable.h"

#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
QList<double> sorted(QList<double> v)
{
    // Sorts a copy taken by value, so median and percentile95 never reorder the recorded times.
    std::sort(v.begin(), v.end());
    return v;
}

// Pads to a width in terminal columns (a Chinese character takes two).
QString pad(const QString &text, int width, bool right = false)
{
    int used = 0;
    for (const QChar c : text)
        used += c.unicode() >= 0x1100 ? 2 : 1;
    const QString fill(std::max(0, width - used), QLatin1Char(' '));
    return right ? fill + text : text + fill;
}

QString figure(double ms)
{
    // Fewer decimals for larger times: 123.4 shows as 123, 12.34 as 12.3, 1.234 as 1.23.
    if (ms >= 100)
        return QString::number(ms, 'f', 0);
    if (ms >= 10)
        return QString::number(ms, 'f', 1);
    return QString::number(ms, 'f', 2);
}
} // namespace

QString goalNote(double median, double goal, const char *unit)
{
    // A median of 0.7 against a goal of 0.5 gives "goal <= 0.5 ms, MISSED"; a median at or under
    // the goal gives no suffix.
    return QStringLiteral("goal <= %1 %2%3")
        .arg(goal)
        .arg(QString::fromUtf8(unit))
        .arg(median <= goal ? QString() : QStringLiteral(", MISSED"));
}

double Measurement::median() const
{
    if (ms.isEmpty())
        return 0;
    const QList<double> s = sorted(ms);
    const int n = int(s.size());
    // An even count averages the middle two, so {1, 3, 5, 7} gives 4; no times gives 0.
    return n % 2 ? s.at(n / 2) : (s.at(n / 2 - 1) + s.at(n / 2)) / 2;
}

double Measurement::percentile95() const
{
    if (ms.isEmpty())
        return 0;
    const QList<double> s = sorted(ms);
    // Nearest rank: with 10 times the rank is ceil(9.5) = 10, the largest; the clamp keeps the
    // index inside the list.
    const int rank = int(std::ceil(0.95 * s.size()));
    return s.at(std::clamp(rank - 1, 0, int(s.size()) - 1));
}

double Measurement::rowsPerSecond() const
{
    const double m = median();
    // 5000 rows at a median of 250 ms give 20000 rows per second; no rows or a zero median give 0.
    return rowsPerRun > 0 && m > 0 ? rowsPerRun / (m / 1000.0) : 0;
}

Measurement &BenchTable::measure(const QString &operation, const QString &engine, int runs, qint64 rowsPerRun,
                                 const std::function<void(const Stopwatch &)> &once, int warmUp,
                                 double budgetMs)
{
    Measurement m{operation, engine, {}, rowsPerRun, {}};
    double lastRun = 0;
    // Only code passed to the stopwatch is timed, and several calls in one run add up; lastRun is
    // reset before each run.
    const Stopwatch stopwatch = [&lastRun](const std::function<void()> &timed) {
        QElapsedTimer clock;
        clock.start();
        timed();
        lastRun += clock.nsecsElapsed() / 1e6;
    };
    double spent = 0;
    for (int i = 0; i < warmUp + runs; ++i) {
        lastRun = 0;
        once(stopwatch);
        // Warm-up runs execute but are not recorded, and the budget counts only recorded time; the
        // run that crosses the budget is still kept.
        if (i >= warmUp) {
            m.ms << lastRun;
            spent += lastRun;
            if (budgetMs > 0 && spent >= budgetMs)
                break;
        }
    }
    std::fprintf(stderr, "  %-44s %-10s median %9s ms\n", qPrintable(operation), qPrintable(engine),
                 qPrintable(figure(m.median())));
    m_rows << m;
    // The returned reference points into m_rows and should be used before the next row is
    // appended, since appending may move the list.
    return m_rows.last();
}

void BenchTable::add(const Measurement &m)
{
    m_rows << m;
}

void BenchTable::missing(const QString &operation, const QString &engine, const QString &note)
{
    // A row with no times, which text prints as dashes with the note.
    m_rows << Measurement{operation, engine, {}, 0, note};
}

QString BenchTable::text() const
{
    // Operations keep the order they were first seen, and all engines of one operation are printed
    // together.
    QStringList order;
    for (const Measurement &m : m_rows)
        if (!order.contains(m.operation))
            order << m.operation;
    // Starts at 9, the length of "operation", so the heading always fits.
    int width = 9;
    for (const QString &o : order)
        width = std::max(width, int(o.size()));
    QStringList lines;
    const QString head = pad(QStringLiteral("operation"), width) + QStringLiteral("  engine      runs  median ms     p95 ms      rows/s  note");
    lines << head << QString(head.size() + 4, QLatin1Char('-'));
    for (const QString &o : order) {
        for (const Measurement &m : m_rows) {
            if (m.operation != o)
                continue;
            QString line = pad(m.operation, width) + QStringLiteral("  ") + pad(m.engine, 10);
            if (m.ms.isEmpty()) {
                line += pad(QStringLiteral("-"), 6, true) + pad(QStringLiteral("-"), 11, true)
                        + pad(QStringLiteral("-"), 11, true) + pad(QStringLiteral("-"), 12, true);
            } else {
                line += pad(QString::number(m.ms.size()), 6, true) + pad(figure(m.median()), 11, true)
                        + pad(figure(m.percentile95()), 11, true)
                        + pad(m.rowsPerRun > 0 ? QString::number(qint64(std::llround(m.rowsPerSecond()))) : QStringLiteral("-"),
                              12, true);
            }
            if (!m.note.isEmpty())
                line += QStringLiteral("  ") + m.note;
            lines << line;
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
