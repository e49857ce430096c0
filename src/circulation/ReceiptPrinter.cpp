// SPDX-License-Identifier: MIT
#include "circulation/ReceiptPrinter.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// A device name (LPTn, COMn) or a typed path.
struct Target {
    QString path;
    bool device = false;
};

Target target(const QString &port)
{
    // The pattern takes LPT or COM in either case, followed by a number with no leading zero. It
    // is static, so it is compiled only once.
    static const QRegularExpression form(QStringLiteral("^(LPT|COM)([1-9][0-9]*)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(port);
    if (!m.hasMatch())
        return {port, false};
    // Ports count from 1 and devices from 0: COM1 becomes /dev/ttyS0, and LPT3 becomes
    // /dev/usb/lp2 or /dev/lp2. "COM01" and "LPT0" do not match the pattern and are used as paths.
    const int n = m.captured(2).toInt() - 1;
    if (m.captured(1).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("/dev/ttyS%1").arg(n), true};
    const QString usb = QStringLiteral("/dev/usb/lp%1").arg(n);
    // The USB printer node is used when it exists; otherwise the parallel-port node is used.
    return {QFile::exists(usb) ? usb : QStringLiteral("/dev/lp%1").arg(n), true};
}

// Receipts are written one at a time; the counter's thread never waits for this.
std::mutex g_deviceMutex;
// g_stateMutex guards g_pending, and g_idle is notified each time a writer finishes.
std::mutex g_stateMutex;
std::condition_variable g_idle;
int g_pending = 0;

struct Job {
    std::mutex m;
    std::condition_variable cv;
    bool finished = false;
    bool ok = false;
    QString error;
};

void startJob(const QString &port, const QByteArray &bytes, const std::shared_ptr<Job> &job)
{
    {
        std::lock_guard<std::mutex> lock(g_stateMutex);
        // The job is counted before its thread starts, so a waitForIdle called right after send
        // already waits for it.
        ++g_pending;
    }
    // The thread captures its arguments by value and is detached. The shared Job stays alive even
    // after sendAndWait has given up waiting and returned.
    std::thread([port, bytes, job] {
        QString error;
        bool ok;
        {
            // The device lock is held only around the write, so receipts reach the port one at a
            // time.
            std::lock_guard<std::mutex> device(g_deviceMutex);
            ok = ReceiptPrinter::write(port, bytes, &error);
        }
        if (job) {
            std::lock_guard<std::mutex> lock(job->m);
            job->finished = true;
            job->ok = ok;
            job->error = error;
            job->cv.notify_all();
        } else if (!ok) {
            // A job started by send has no Job to report to, so a failure is reported only through
            // the signal.
            emit ReceiptPrinter::failures().failed(port, error);
        }
        // The count drops only after the result or signal has been delivered, so a true
        // waitForIdle means every outcome has been reported.
        std::lock_guard<std::mutex> lock(g_stateMutex);
        --g_pending;
        g_idle.notify_all();
    }).detach();
}

} // namespace

namespace ReceiptPrinter {

QString devicePath(const QString &port)
{
    return target(port).path;
}

bool write(const QString &port, const QByteArray &bytes, QString *error)
{
    const Target t = target(port);
    const QByteArray path = QFile::encodeName(t.path);
    // Non-blocking open: a serial line without carrier or a pipe without reader
    // answers at once instead of hanging; writing then blocks normally.
    int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    // Only a typed path may be created or truncated; a device node is opened as it stands.
    if (!t.device)
        flags |= O_CREAT | O_TRUNC;
    // An empty path fails without calling open.
    const int fd = path.isEmpty() ? -1 : ::open(path.constData(), flags, 0644);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(t.path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const int current = ::fcntl(fd, F_GETFL);
    if (current >= 0)
        ::fcntl(fd, F_SETFL, current & ~O_NONBLOCK);
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    // A partial write moves data forward and the loop writes the rest; EINTR retries the same
    // chunk.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (error)
                *error = QStringLiteral("%1: %2").arg(t.path, QString::fromLocal8Bit(std::strerror(errno)));
            ::close(fd);
            return false;
        }
        data += n;
        left -= n;
    }
    // A failing close is reported the same way as a failing write.
    if (::close(fd) != 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(t.path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

void send(const QString &port, const QByteArray &bytes)
{
    failures(); // made on the caller's thread, before any writer needs it
    startJob(port, bytes, nullptr);
}

ReceiptFailures &failures()
{
    // The function-local static is built once, on the first call.
    static ReceiptFailures notifier;
    return notifier;
}

bool waitForIdle(int msecs)
{
    std::unique_lock<std::mutex> lock(g_stateMutex);
    // This returns true as soon as the count reaches zero, and false on timeout while writers are
    // still running.
    return g_idle.wait_for(lock, std::chrono::milliseconds(msecs), [] { return g_pending == 0; });
}

bool sendAndWait(const QString &port, const QByteArray &bytes, int msecs, QString *error)
{
    auto job = std::make_shared<Job>();
    startJob(port, bytes, job);
    std::unique_lock<std::mutex> lock(job->m);
    // On timeout the writer keeps running and may still hold the device lock, so later receipts
    // wait behind it.
    if (!job->cv.wait_for(lock, std::chrono::milliseconds(msecs), [&] { return job->finished; })) {
        if (error)
            *error = QStringLiteral("打印机没有响应");
        return false;
    }
    if (error)
        *error = job->error;
    return job->ok;
}

} // namespace ReceiptPrinter
