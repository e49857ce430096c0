// SPDX-License-Identifier: MIT
#include "web/WebSessions.h"

#include <QRandomGenerator>

// 8 words of 32 bits give 256 bits, which is 32 bytes and so 64 hexadecimal digits.
QString WebSessions::randomToken()
{
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

// Both tokens are drawn before the lock is taken, so the random source is not read while other
// threads wait.
WebSessions::Session WebSessions::open(const QString &reader)
{
    Session s{randomToken(), reader, randomToken()};
    std::lock_guard<std::mutex> lock(m_mutex);
    const QDateTime now = m_now();
    // Sessions left idle are dropped whenever a new one starts, so the table stays small.
    for (auto it = m_sessions.begin(); it != m_sessions.end();)
        it = it->lastSeen.secsTo(now) > kIdleSeconds ? m_sessions.erase(it) : std::next(it);
    // The entry is stored under the session token with now as its last use, so its idle time
    // starts at creation.
    m_sessions.insert(s.token, {s, now});
    return s;
}

// Finding a session slides its idle window: each hit resets lastSeen. Because the test is strictly
// greater than kIdleSeconds, a session idle for exactly 1800 s is still live, and at 1801 s it is
// erased here. An empty token is always refused.
bool WebSessions::find(const QString &token, Session *session)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(token);
    if (token.isEmpty() || it == m_sessions.end())
        return false;
    const QDateTime now = m_now();
    if (it->lastSeen.secsTo(now) > kIdleSeconds) {
        m_sessions.erase(it);
        return false;
    }
    it->lastSeen = now;
    *session = it->session;
    return true;
}

void WebSessions::close(const QString &token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.remove(token);
}

// failed() appends times in order, so the oldest is first and pruning can stop at the first recent
// one. With a window of 900 s, an attempt 900 s old is dropped and one 899 s old is kept.
void SignInLimiter::prune(QList<QDateTime> &times, const QDateTime &now) const
{
    while (!times.isEmpty() && times.first().secsTo(now) >= kWindowSeconds)
        times.removeFirst();
}

// The reader number is trimmed, so "123" and " 123" share one count; the 0x1f separator keeps
// reader and address from running together.
static QString pairKey(const QString &reader, const QString &address)
{
    return reader.trimmed() + QChar(0x1f) + address;
}

// Both lists are pruned before they are counted. After 5 failures of one pair, the pair is refused
// until its oldest failure is 15 minutes old. The address limit still applies to every reader
// number at 20.
bool SignInLimiter::allowed(const QString &reader, const QString &address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const QDateTime now = m_now();
    QList<QDateTime> &pair = m_pairs[pairKey(reader, address)];
    QList<QDateTime> &all = m_addresses[address];
    prune(pair, now);
    prune(all, now);
    return pair.size() < kPerReader && all.size() < kPerAddress;
}

// No pruning here; the next allowed() call drops times outside the window.
void SignInLimiter::failed(const QString &reader, const QString &address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const QDateTime now = m_now();
    m_pairs[pairKey(reader, address)].append(now);
    m_addresses[address].append(now);
}

// Only the pair's count is cleared; the failures counted against the address remain until they age
// out.
void SignInLimiter::succeeded(const QString &reader, const QString &address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pairs.remove(pairKey(reader, address));
}
