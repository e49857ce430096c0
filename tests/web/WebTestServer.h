// SPDX-License-Identifier: MIT
#pragma once
// bookweb started on a free port for one test, and a small client that keeps one
// reader's session cookie and CSRF token.
#include <httplib.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QUrl>

class WebTestServer
{
public:
    // Starts bookweb on the database; ok() tells whether it listens.
    explicit WebTestServer(const QString &connectionString, const QStringList &extra = {})
    {
        m_process.setProgram(QStringLiteral(BOOKWEB_PATH));
        m_process.setArguments(QStringList{QStringLiteral("--connect"), connectionString, QStringLiteral("--listen"),
                                           QStringLiteral("127.0.0.1:0")}
                               + extra);
        m_process.setReadChannel(QProcess::StandardError); // where it names its port
        m_process.start();
        const QRegularExpression listening(QStringLiteral("bookweb: http://127\\.0\\.0\\.1:(\\d+)/"));
        while (m_port == 0 && m_process.waitForReadyRead(10000)) {
            m_log += QString::fromUtf8(m_process.readAllStandardError());
            const QRegularExpressionMatch m = listening.match(m_log);
            if (m.hasMatch())
                m_port = m.captured(1).toInt();
        }
    }
    ~WebTestServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool ok() const { return m_port > 0; }
    int port() const { return m_port; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    // Stops it with SIGTERM; the exit code (-1 when it did not end by itself).
    int stop()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(15000))
            return -1;
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // What it wrote on standard error so far.
    QString log()
    {
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        return m_log;
    }

private:
    QProcess m_process;
    QString m_log;
    int m_port = 0;
};

struct WebReply {
    int status = 0; // 0: no answer
    QString body;
    QJsonObject json;
    httplib::Headers headers;
    QString header(const char *name) const
    {
        auto it = headers.find(name);
        return it == headers.end() ? QString() : QString::fromStdString(it->second);
    }
};

class WebClient
{
public:
    explicit WebClient(int port) : m_client("127.0.0.1", port)
    {
        m_client.set_url_encode(false); // paths and queries arrive encoded (path(), query())
        m_client.set_read_timeout(30, 0);
    }

    // A query string value, percent-encoded.
    static QString q(const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

    WebReply get(const QString &target, const httplib::Headers &extra = {})
    {
        return reply(m_client.Get(target.toStdString(), headers(extra)));
    }
    // A form post; the session's CSRF token is added unless withCsrf is false.
    WebReply post(const QString &path, const QList<QPair<QString, QString>> &fields = {}, bool withCsrf = true,
                  const httplib::Headers &extra = {})
    {
        httplib::Params params;
        for (const auto &f : fields)
            params.emplace(f.first.toStdString(), f.second.toStdString());
        if (withCsrf && !csrf.isEmpty())
            params.emplace("csrf", csrf.toStdString());
        return reply(m_client.Post(path.toStdString(), headers(extra), params));
    }
    // POST /api/login; keeps the cookie and the token when it succeeds.
    WebReply signIn(const QString &reader, const QString &password, const httplib::Headers &extra = {})
    {
        const WebReply r = post(QStringLiteral("/api/login"), {{QStringLiteral("读者编号"), reader}, {QStringLiteral("密码"), password}},
                                false, extra);
        const QString setCookie = r.header("Set-Cookie");
        if (r.status == 200) {
            cookie = setCookie.section(QLatin1Char(';'), 0, 0);
            csrf = r.json.value(QStringLiteral("csrf")).toString();
        }
        return r;
    }

    QString cookie; // "bookweb_session=…"
    QString csrf;

private:
    httplib::Headers headers(const httplib::Headers &extra) const
    {
        httplib::Headers h = extra;
        if (!cookie.isEmpty())
            h.emplace("Cookie", cookie.toStdString());
        return h;
    }
    static WebReply reply(const httplib::Result &res)
    {
        WebReply r;
        if (!res)
            return r;
        r.status = res->status;
        r.body = QString::fromStdString(res->body);
        r.headers = res->headers;
        r.json = QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
        return r;
    }
    httplib::Client m_client;
};

#define START_WEB_SERVER(var, connection, ...)                                                     \
    WebTestServer var(connection, ##__VA_ARGS__);                                                  \
    QVERIFY2(var.ok(), qPrintable(QStringLiteral("bookweb did not start: ") + var.log()))
