// SPDX-License-Identifier: MIT
#include "web/WebServer.h"
#include "web/WebWorker.h"

#include <httplib.h>

#include <QElapsedTimer>
#include <cstdio>

namespace {
// When the request now being answered on this thread was read, for the log line.
thread_local QElapsedTimer t_requestTimer;
} // namespace

// The connection string is handed to WebWorker before any route exists, so the first db() call on
// any worker thread opens with it. A non-empty certificate path selects an HTTPS server. The
// limits, the per-request timer, the security headers and the optional log line are all configured
// before route() registers the handlers.
WebServer::WebServer(Options options) : m_options(std::move(options))
{
    WebWorker::setConnectionString(m_options.connectionString);
    // A certificate or key that cannot be read is not reported here; bind() finds it through
    // is_valid().
    if (!m_options.tlsCertificate.isEmpty())
        m_server = std::make_unique<httplib::SSLServer>(m_options.tlsCertificate.toLocal8Bit().constData(),
                                                        m_options.tlsKey.toLocal8Bit().constData());
    else
        m_server = std::make_unique<httplib::Server>();
    // Both kinds are configured through the httplib::Server reference, since httplib::SSLServer
    // derives from it.
    httplib::Server &s = *m_server;
    s.set_payload_max_length(kMaxRequestBytes);
    s.set_read_timeout(kTimeoutSeconds, 0);
    s.set_write_timeout(kTimeoutSeconds, 0);
    s.set_keep_alive_timeout(5);
    // Returning Unhandled lets routing go on; this hook only starts the thread's timer when the
    // request has been read.
    s.set_pre_routing_handler([](const httplib::Request &, httplib::Response &) {
        t_requestTimer.start();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The headers are added after the route handler has run, so a Set-Cookie that the handler set
    // can be seen by addSecurityHeaders.
    s.set_post_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
        addSecurityHeaders(req, res);
    });
    if (m_options.log)
        s.set_logger([](const httplib::Request &req, const httplib::Response &res) {
            // Never the query, the body or a cookie: they may hold what a reader typed.
            const qint64 ms = t_requestTimer.isValid() ? t_requestTimer.elapsed() : 0;
            // Example line: "GET /api/books 200 12ms".
            std::fprintf(stderr, "%s %s %d %lldms\n", req.method.c_str(), req.path.c_str(), res.status,
                         static_cast<long long>(ms));
            // Invalidating the timer means a later log call on this thread that had no pre-routing
            // start prints 0ms instead of a stale time.
            t_requestTimer.invalidate();
        });
    route();
}

WebServer::~WebServer() = default;

// Call this before run(), which only listens on the socket bound here. With port 0,
// bind_to_any_port returns the port it chose, or a value of 0 or less on failure. Otherwise the
// boolean result becomes the configured port or -1, so the single test of m_port <= 0 catches both
// failures.
bool WebServer::bind(QString *error)
{
    if (!m_server->is_valid()) {
        *error = QStringLiteral("无法读取证书或私钥: %1, %2").arg(m_options.tlsCertificate, m_options.tlsKey);
        return false;
    }
    const std::string host = m_options.host.toStdString();
    if (m_options.port == 0) {
        m_port = m_server->bind_to_any_port(host);
    } else {
        m_port = m_server->bind_to_port(host, m_options.port) ? m_options.port : -1;
    }
    if (m_port <= 0) {
        *error = QStringLiteral("无法监听 %1:%2").arg(m_options.host).arg(m_options.port);
        return false;
    }
    return true;
}

// Blocks this thread until stop() is called.
void WebServer::run()
{
    m_server->listen_after_bind();
}

void WebServer::stop()
{
    m_server->stop();
}

// rfind(…, 0) is a prefix test: "/api/books" gets no-store, but "/api" and "/apiary" do not unless
// a cookie is involved.
void WebServer::addSecurityHeaders(const httplib::Request &req, httplib::Response &res) const
{
    res.set_header("Content-Security-Policy",
                   "default-src 'self'; frame-ancestors 'none'; form-action 'self'; base-uri 'none'");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Referrer-Policy", "same-origin");
    // Whatever a signed-in reader sees stays out of every cache; so do the API's answers.
    if (req.has_header("Cookie") || req.path.rfind("/api/", 0) == 0 || res.has_header("Set-Cookie"))
        res.set_header("Cache-Control", "no-store");
}
