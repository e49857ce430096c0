// SPDX-License-Identifier: MIT
#pragma once
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <mutex>

// The signed-in readers: a random token of 256 bits names each session (its cookie), and
// a second random token guards every form that changes something. A session ends after
// 30 minutes without a request, or at sign-out. Safe to use from every worker thread.
class WebSessions
{
public:
    struct Session {
        QString token;
        QString reader;
        QString csrf;
    };
    static constexpr int kIdleSeconds = 30 * 60;

    // A new session for the reader.
    Session open(const QString &reader);
    // The live session of the token, its idle time restarted; false when there is none.
    bool find(const QString &token, Session *session);
    void close(const QString &token);
    // For tests: the clock that idle times are measured by.
    void setClock(QDateTime (*now)()) { m_now = now; }

    // 64 hexadecimal digits from the system's random source.
    static QString randomToken();

private:
    struct Entry {
        Session session;
        QDateTime lastSeen;
    };
    std::mutex m_mutex;
    QHash<QString, Entry> m_sessions;
    QDateTime (*m_now)() = &QDateTime::currentDateTimeUtc;
};

// Failed sign-ins, counted over a sliding window of 15 minutes: 5 per reader number and
// client address, so that nobody elsewhere can lock a reader out, and 20 per address
// across reader numbers, so that one client cannot try number after number.
class SignInLimiter
{
public:
    static constexpr int kWindowSeconds = 15 * 60;
    static constexpr int kPerReader = 5;
    static constexpr int kPerAddress = 20;

    // True when another attempt of this reader from this address may be tried.
    bool allowed(const QString &reader, const QString &address);
    void failed(const QString &reader, const QString &address);
    // A successful sign-in forgets the pair's failures.
    void succeeded(const QString &reader, const QString &address);
    void setClock(QDateTime (*now)()) { m_now = now; }

private:
    void prune(QList<QDateTime> &times, const QDateTime &now) const;
    std::mutex m_mutex;
    QHash<QString, QList<QDateTime>> m_pairs, m_addresses;
    QDateTime (*m_now)() = &QDateTime::currentDateTimeUtc;
};
