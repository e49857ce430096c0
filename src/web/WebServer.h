// SPDX-License-Identifier: MIT
#pragma once
#include "web/WebSessions.h"

#include <QString>
#include <atomic>
#include <memory>

namespace httplib {
class Server;
struct Request;
struct Response;
}

// The readers' web catalogue over HTTP: the pages and the JSON API under /api/. Requests
// run on a pool of worker threads, each with its own database connection; requests over
// 64 KiB are refused and a client that sends nothing for 10 s is cut off.
class WebServer
{
public:
    struct Options {
        QString connectionString;
        QString host = QStringLiteral("127.0.0.1");
        int port = 8080; // 0: any free port (port() tells which)
        QString trustedProxy; // the address whose X-Forwarded-For is believed
        QString tlsCertificate, tlsKey;
        bool log = true; // one line per request on standard error
    };
    static constexpr size_t kMaxRequestBytes = 64 * 1024;
    static constexpr int kTimeoutSeconds = 10;

    explicit WebServer(Options options);
    ~WebServer();
    WebServer(const WebServer &) = delete;
    WebServer &operator=(const WebServer &) = delete;

    // Binds the address; false with the reason in *error.
    bool bind(QString *error);
    int port() const { return m_port; }
    // Serves until stop(); the worker threads and their connections end before it returns.
    void run();
    // From any thread, or a signal handler's helper thread.
    void stop();

private:
    void route();
    void addSecurityHeaders(const httplib::Request &req, httplib::Response &res) const;

    Options m_options;
    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    WebSessions m_sessions;
    SignInLimiter m_limiter;
};
