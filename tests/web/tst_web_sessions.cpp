// SPDX-License-Identifier: MIT
// Sessions end after 30 minutes without a request and at sign-out; sign-in failures are
// counted over a sliding 15 minutes, per reader and address and per address.
#include "web/WebSessions.h"

#include <QSet>
#include <QTimeZone>
#include <QTest>

namespace {
// Fixed start time; each test moves the clock handed to setClock by advancing g_now.
QDateTime g_now = QDateTime(QDate(2024, 3, 15), QTime(10, 0), Qt::UTC);
QDateTime fakeNow()
{
    return g_now;
}
} // namespace

class TestWebSessions : public QObject
{
    Q_OBJECT
private slots:
    void tokensAreLongAndRandom()
    {
        QSet<QString> seen;
        // 200 tokens of 64 characters each, with none repeated.
        for (int i = 0; i < 200; ++i) {
            const QString t = WebSessions::randomToken();
            QCOMPARE(t.size(), 64); // 256 bits
            QVERIFY(!seen.contains(t));
            seen.insert(t);
        }
    }

    void idleSessionsEnd()
    {
        WebSessions s;
        s.setClock(&fakeNow);
        const WebSessions::Session a = s.open(QStringLiteral("R1"));
        QVERIFY(a.csrf != a.token);
        WebSessions::Session found;
        g_now = g_now.addSecs(29 * 60);
        // Two 29-minute gaps pass only because each find restarts the idle time; without that, 58
        // minutes since open would already exceed 30.
        QVERIFY(s.find(a.token, &found)); // a request restarts the idle time
        QCOMPARE(found.reader, QStringLiteral("R1"));
        g_now = g_now.addSecs(29 * 60);
        QVERIFY(s.find(a.token, &found));
        g_now = g_now.addSecs(30 * 60 + 1);
        QVERIFY(!s.find(a.token, &found));
        const WebSessions::Session b = s.open(QStringLiteral("R2"));
        s.close(b.token);
        QVERIFY(!s.find(b.token, &found));
        // An empty token never matches a session.
        QVERIFY(!s.find(QString(), &found));
    }

    void failuresCountedInAWindow()
    {
        SignInLimiter l;
        l.setClock(&fakeNow);
        const QString here = QStringLiteral("10.0.0.1"), there = QStringLiteral("10.0.0.2");
        for (int i = 0; i < SignInLimiter::kPerReader; ++i) {
            QVERIFY(l.allowed(QStringLiteral("R1"), here));
            l.failed(QStringLiteral("R1"), here);
            // Failures are one minute apart, so they leave the 15-minute window one per minute.
            g_now = g_now.addSecs(60);
        }
        QVERIFY(!l.allowed(QStringLiteral("R1"), here));
        // The reader name is trimmed before it is counted.
        QVERIFY(!l.allowed(QStringLiteral(" R1 "), here)); // as typed with blanks
        // The per-reader limit is keyed on the reader and address together, so another address or
        // another reader is still allowed.
        QVERIFY(l.allowed(QStringLiteral("R1"), there));
        QVERIFY(l.allowed(QStringLiteral("R2"), here));
        // The first failure leaves the window 15 minutes after it.
        g_now = g_now.addSecs(15 * 60 - 5 * 60);
        QVERIFY(l.allowed(QStringLiteral("R1"), here));
        l.succeeded(QStringLiteral("R1"), here);
        QVERIFY(l.allowed(QStringLiteral("R1"), here));

        // Distinct readers all failing from one address trip the per-address limit; the earlier
        // checks on there only called allowed, so they added no failures.
        for (int i = 0; i < SignInLimiter::kPerAddress; ++i)
            l.failed(QStringLiteral("N%1").arg(i), there);
        QVERIFY(!l.allowed(QStringLiteral("R9"), there));
        // The per-address block covers only that address.
        QVERIFY(l.allowed(QStringLiteral("R9"), here));
    }
};

QTEST_GUILESS_MAIN(TestWebSessions)
#include "tst_web_sessions.moc"
