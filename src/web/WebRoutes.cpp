// SPDX-License-Identifier: MIT
// The pages and the JSON API of the web catalogue: every route of WebServer.
#include "cli/Json.h"
#include "foundation/Money.h"
#include "foundation/Schema.h"
#include "foundation/SharedConnection.h"
#include "foundation/SqlValues.h"
#include "web/WebAccount.h"
#include "web/WebCatalogue.h"
#include "web/WebPages.h"
#include "web/WebServer.h"
#include "web/WebWorker.h"

#include <httplib.h>

#include <QSqlRecord>
#include <functional>

namespace {

// The cookie name that cookieToken reads and setCookie writes; both build the "name=" prefix from
// it, so a change here changes both.
const char *const kCookie = "bookweb_session";
const char *const kHtml = "text/html; charset=utf-8";
const char *const kJson = "application/json; charset=utf-8";

// Converts httplib's UTF-8 std::string into a QString, passing the byte count so embedded NUL
// bytes do not cut the text short.
QString text(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The inverse of text: the QString's UTF-8 bytes as a std::string, for httplib bodies and headers.
std::string bytes(const QString &s)
{
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

// A query or form parameter as a QString; an absent parameter comes back as an empty string, which
// the callers treat the same as an empty field.
QString param(const httplib::Request &req, const char *name)
{
    return text(req.get_param_value(name));
}

// The session token of the request's cookie, or empty.
QString cookieToken(const httplib::Request &req)
{
    // Walks the ';'-separated Cookie header, strips leading spaces from each item and returns the
    // value of the first item that starts with "bookweb_session=". For example "a=1;
    // bookweb_session=xyz" yields "xyz". A missing header is an empty string, so the loop never
    // runs and the result is empty.
    const std::string header = req.get_header_value("Cookie");
    const std::string prefix = std::string(kCookie) + "=";
    size_t at = 0;
    while (at < header.size()) {
        size_t end = header.find(';', at);
        if (end == std::string::npos)
            end = header.size();
        std::string item = header.substr(at, end - at);
        item.erase(0, item.find_first_not_of(' '));
        if (item.rfind(prefix, 0) == 0)
            return text(item.substr(prefix.size()));
        // Skips the ';'; after the last item end equals the header size, so at moves past it and
        // the loop ends.
        at = end + 1;
    }
    return {};
}

void sendHtml(httplib::Response &res, int status, const QString &html)
{
    res.status = status;
    res.set_content(bytes(html), kHtml);
}

void sendJson(httplib::Response &res, int status, const JsonObject &o)
{
    res.status = status;
    res.set_content(bytes(o.toString()), kJson);
}

// The shared failure shape {"ok": false, "message": ...} used by every JSON refusal, including
// database errors and the error handler.
JsonObject refusal(const QString &message)
{
    JsonObject o;
    o.add(QStringLiteral("ok"), false).add(QStringLiteral("message"), message);
    return o;
}

// The JSON form of a search row, keyed by the same Chinese field names the catalogue uses.
JsonObject itemJson(const WebCatalogue::Item &i)
{
    JsonObject o;
    o.add(QStringLiteral("类别"), i.类别).add(QStringLiteral("编号"), i.编号).add(QStringLiteral("名称"), i.名称)
        .add(QStringLiteral("作者"), i.作者).add(QStringLiteral("出版社"), i.出版社).add(QStringLiteral("出版时间"), i.出版时间)
        .add(QStringLiteral("索书号"), i.索书号).add(QStringLiteral("存放位置"), i.存放位置).add(QStringLiteral("数量"), i.数量)
        .add(QStringLiteral("不外借"), i.不外借).add(QStringLiteral("已预定"), i.已预定);
    return o;
}

// A 借出记录 row keyed as bookctl keys it.
JsonObject loanJson(const QSqlRecord &r)
{
    // Each column name is respelled by Schema::spelling for 借出记录, and its value is converted by
    // jsonValue for that table and spelling, so the API's loan keys and value types follow
    // bookctl's output.
    JsonObject o;
    const QString table = QStringLiteral("借出记录");
    for (int c = 0; c < r.count(); ++c) {
        const QString name = Schema::spelling(table, r.fieldName(c));
        o.add(name, jsonValue(table, name, r.value(c)));
    }
    return o;
}

// Any page value that is not a number, or lies outside 1 to 999999, falls back to 1. For example
// "page=abc" or "page=0" gives 1, and "page=3" gives 3.
int pageNumber(const httplib::Request &req)
{
    bool ok = false;
    const int p = param(req, "page").toInt(&ok);
    return ok && p > 0 && p < 1000000 ? p : 1;
}

} // namespace

void WebServer::route()
{
    httplib::Server &s = *m_server;
    // The session cookie gets the Secure attribute only when a TLS certificate is configured, so
    // plain HTTP still receives a cookie that the browser will send back.
    const bool secure = !m_options.tlsCertificate.isEmpty();
    const QString proxy = m_options.trustedProxy;

    // The client's address: behind the trusted proxy, the one it names last.
    auto clientAddress = [proxy](const httplib::Request &req) {
        QString address = text(req.remote_addr);
        if (!proxy.isEmpty() && address == proxy && req.has_header("X-Forwarded-For")) {
            const QStringList hops = text(req.get_header_value("X-Forwarded-For")).split(QLatin1Char(','));
            const QString last = hops.last().trimmed();
            if (!last.isEmpty())
                address = last;
        }
        return address;
    };
    auto sessionOf = [this](const httplib::Request &req, WebSessions::Session *session) {
        // Fills *session and returns whether m_sessions knows the cookie's token; without a cookie
        // the token searched for is empty.
        return m_sessions.find(cookieToken(req), session);
    };
    auto frameOf = [](const WebSessions::Session *session) {
        WebPages::Frame f;
        // The library name is read through WebCatalogue::frontPage on every page that builds a
        // frame. A null session leaves reader and csrf empty, which the page bar shows as nobody
        // signed in.
        f.libraryName = WebCatalogue::frontPage(WebWorker::db(), 0).libraryName;
        if (session) {
            f.reader = session->reader;
            f.csrf = session->csrf;
        }
        return f;
    };
    auto csrfOk = [](const httplib::Request &req, const WebSessions::Session &session) {
        // The token is taken from the form field "csrf", or else from the X-CSRF-Token header. An
        // empty token never passes, even if the session's own csrf were empty.
        QString token = param(req, "csrf");
        if (token.isEmpty())
            token = text(req.get_header_value("X-CSRF-Token"));
        return !token.isEmpty() && token == session.csrf;
    };
    auto setCookie = [secure](httplib::Response &res, const QString &token, bool clear) {
        // HttpOnly keeps the token away from page scripts, and SameSite=Strict keeps it off
        // cross-site requests. With clear set, the empty value and Max-Age=0 make the browser drop
        // the cookie.
        std::string c = std::string(kCookie) + "=" + bytes(token) + "; Path=/; HttpOnly; SameSite=Strict";
        if (clear)
            c += "; Max-Age=0";
        if (secure)
            c += "; Secure";
        res.set_header("Set-Cookie", c);
    };
    // Runs a handler; a database error becomes status 500 with the engine's text.
    auto guarded = [](bool api, std::function<void(const httplib::Request &, httplib::Response &)> work) {
        // Only DatabaseError is caught here; other exceptions are left to httplib. The HTML error
        // page is built with an empty Frame, so it shows no signed-in reader.
        return [api, work](const httplib::Request &req, httplib::Response &res) {
            try {
                work(req, res);
            } catch (const DatabaseError &e) {
                if (api)
                    sendJson(res, 500, refusal(e.message()));
                else
                    sendHtml(res, 500, WebPages::message({}, QStringLiteral("错误"), e.message()));
            }
        };
    };

    // The sign-in both forms share: the refusal, or empty with *session open.
    auto signIn = [this, clientAddress](const httplib::Request &req, WebSessions::Session *session, int *status) {
        // The limiter is checked before the password, so a blocked pair of id and address is
        // refused with 429 without touching the password. A failure is recorded against both the
        // typed id and the address, and a success resets them through succeeded. The status is
        // 429, 401 or 200, and only 200 opens *session.
        const QString typed = param(req, "读者编号");
        const QString address = clientAddress(req);
        if (!m_limiter.allowed(typed, address)) {
            *status = 429;
            return QStringLiteral("登录失败的次数太多, 请15分钟后再试.");
        }
        const QString reader = WebAccount::signIn(WebWorker::db(), typed, param(req, "密码"));
        if (reader.isEmpty()) {
            m_limiter.failed(typed, address);
            *status = 401;
            return WebAccount::signInRefusal();
        }
        m_limiter.succeeded(typed, address);
        *session = m_sessions.open(reader);
        *status = 200;
        return QString();
    };

    // --- pages ---
    s.Get("/style.css", [](const httplib::Request &, httplib::Response &res) {
        // The style sheet is served from the bytes WebPages holds, with an explicit length and the
        // CSS content type.
        res.set_content(WebPages::styleSheet().constData(), size_t(WebPages::styleSheet().size()), "text/css; charset=utf-8");
    });
    // Browsers ask for an icon; there is none, and saying so is not an error.
    s.Get("/favicon.ico", [](const httplib::Request &, httplib::Response &res) { res.status = 204; });
    s.Get("/", guarded(false, [sessionOf, frameOf](const httplib::Request &req, httplib::Response &res) {
        WebSessions::Session session;
        const bool in = sessionOf(req, &session);
        // The front page works with or without a session; the session only changes the bar at the
        // top.
        sendHtml(res, 200, WebPages::front(frameOf(in ? &session : nullptr), WebCatalogue::frontPage(WebWorker::db())));
    }));
    s.Get("/search", guarded(false, [sessionOf, frameOf](const httplib::Request &req, httplib::Response &res) {
        WebSessions::Session session;
        const bool in = sessionOf(req, &session);
        QString field = param(req, "field");
        // A missing field means a search by 名称; an unknown field gets a 400 page before any query
        // runs.
        if (field.isEmpty())
            field = QStringLiteral("名称");
        if (!WebCatalogue::fields().contains(field)) {
            sendHtml(res, 400, WebPages::message(frameOf(in ? &session : nullptr), QStringLiteral("检索"), QStringLiteral("没有这个检索字段.")));
            return;
        }
        const QString q = param(req, "q");
        const int page = pageNumber(req);
        sendHtml(res, 200, WebPages::search(frameOf(in ? &session : nullptr), field, q, page,
                                            WebCatalogue::search(WebWorker::db(), field, q, page)));
    }));
    // The first path segment is the kind and cannot contain '/'. The rest, slashes included, is
    // the number; the two are matches[1] and matches[2].
    s.Get(R"(/book/([^/]+)/(.+))", guarded(false, [sessionOf, frameOf](const httplib::Request &req, httplib::Response &res) {
        WebSessions::Session session;
        const bool in = sessionOf(req, &session);
        const WebCatalogue::Detail d = WebCatalogue::details(WebWorker::db(), text(req.matches[1]), text(req.matches[2]));
        if (!d.found()) {
            sendHtml(res, 404, WebPages::message(frameOf(in ? &session : nullptr), QStringLiteral("详情"), QStringLiteral("没有找到.")));
            return;
        }
        // The reserve form is offered only to a signed-in reader, only for items of the books
        // kind, and only while the reservation settings are open.
        const bool mayReserve = in && d.item.类别 == WebCatalogue::books() && WebAccount::reserveSettings(WebWorker::db()).open();
        sendHtml(res, 200, WebPages::details(frameOf(in ? &session : nullptr), d, mayReserve, {}));
    }));
    s.Get("/login", guarded(false, [frameOf](const httplib::Request &, httplib::Response &res) {
        // The GET form ignores any session and always renders as nobody signed in.
        sendHtml(res, 200, WebPages::signIn(frameOf(nullptr), {}, {}));
    }));
    s.Post("/login", guarded(false, [signIn, setCookie, frameOf](const httplib::Request &req, httplib::Response &res) {
        WebSessions::Session session;
        int status = 200;
        // A refusal re-renders the form with the typed reader id kept and the status 429 or 401. A
        // success sets the cookie and answers 303 to /me, so a reload does not repost the
        // password.
        const QString refused = signIn(req, &session, &status);
        if (!refused.isEmpty()) {
            sendHtml(res, status, WebPages::signIn(frameOf(nullptr), param(req, "读者编号"), refused));
            return;
        }
        setCookie(res, session.token, false);
        res.status = 303;
        res.set_header("Location", "/me");
    }));

    // The pages a reader reaches only when signed in; a POST also carries the CSRF token.
    auto signedIn = [this, sessionOf, frameOf, csrfOk](bool post, std::function<void(const httplib::Request &, httplib::Response &, const WebSessions::Session &)> work) {
        // The wrapper copies work and the helpers by value. A missing session shows the sign-in
        // page with 401; a POST whose token does not match gets 403 before work runs. GET requests
        // skip the CSRF check.
        return [=](const httplib::Request &req, httplib::Response &res) {
            WebSessions::Session session;
            if (!sessionOf(req, &session)) {
                sendHtml(res, 401, WebPages::signIn(frameOf(nullptr), {}, QStringLiteral("请先登录.")));
                return;
            }
            if (post && !csrfOk(req, session)) {
                sendHtml(res, 403, WebPages::message(frameOf(&session), QStringLiteral("错误"), QStringLiteral("请求无效, 请重新打开页面.")));
                return;
            }
            work(req, res, session);
        };
    };
    s.Get("/me", guarded(false, signedIn(false, [frameOf](const httplib::Request &, httplib::Response &res, const WebSessions::Session &session) {
        sendHtml(res, 200, WebPages::account(frameOf(&session), WebAccount::account(WebWorker::db(), session.reader), {}));
    })));
    s.Post("/reserve", guarded(false, signedIn(true, [frameOf](const httplib::Request &req, httplib::Response &res, const WebSessions::Session &session) {
        const QString kind = param(req, "类别"), number = param(req, "编号");
        const QString refused = WebAccount::reserve(WebWorker::db(), session.reader, kind, number);
        // A success shows the account page. A refusal answers 409 with the item's details, passing
        // false for mayReserve so the form is not offered again, or with a message page if the
        // item cannot be found.
        if (refused.isEmpty()) {
            sendHtml(res, 200, WebPages::account(frameOf(&session), WebAccount::account(WebWorker::db(), session.reader), QStringLiteral("预定成功.")));
            return;
        }
        const WebCatalogue::Detail d = WebCatalogue::details(WebWorker::db(), kind, number);
        if (d.found())
            sendHtml(res, 409, WebPages::details(frameOf(&session), d, false, refused));
        else
            sendHtml(res, 409, WebPages::message(frameOf(&session), QStringLiteral("预定"), refused));
    })));
    s.Post("/cancel", guarded(false, signedIn(true, [frameOf](const httplib::Request &req, httplib::Response &res, const WebSessions::Session &session) {
        const QString refused = WebAccount::cancel(WebWorker::db(), session.reader, param(req, "类别"), param(req, "编号"));
        // The account page is shown either way; only the status (200 or 409) and the message
        // differ.
        sendHtml(res, refused.isEmpty() ? 200 : 409,
                 WebPages::account(frameOf(&session), WebAccount::account(WebWorker::db(), session.reader),
                                   refused.isEmpty() ? QStringLiteral("已取消预定.") : refused));
    })));
    s.Get("/password", guarded(false, signedIn(false, [frameOf](const httplib::Request &, httplib::Response &res, const WebSessions::Session &session) {
        sendHtml(res, 200, WebPages::password(frameOf(&session), {}));
    })));
    s.Post("/password", guarded(false, signedIn(true, [frameOf](const httplib::Request &req, httplib::Response &res, const WebSessions::Session &session) {
        const QString refused = WebAccount::changePassword(WebWorker::db(), session.reader, param(req, "旧密码"),
                                                           param(req, "新密码"), param(req, "确认密码"));
        // A refused change answers 400 and shows the refusal on the password form; a success shows
        // the same form with a confirmation.
        sendHtml(res, refused.isEmpty() ? 200 : 400,
                 WebPages::password(frameOf(&session), refused.isEmpty() ? QStringLiteral("密码已修改.") : refused));
    })));
    s.Post("/logout", guarded(false, signedIn(true, [this, setCookie](const httplib::Request &, httplib::Response &res, const WebSessions::Session &session) {
        // Logging out is a POST behind the CSRF check. It closes the server-side session, clears
        // the cookie and redirects to the front page.
        m_sessions.close(session.token);
        setCookie(res, QString(), true);
        res.status = 303;
        res.set_header("Location", "/");
    })));

    // --- the JSON API ---
    s.Get("/api/search", guarded(true, [](const httplib::Request &req, httplib::Response &res) {
        QString field = param(req, "field");
        if (field.isEmpty())
            field = QStringLiteral("名称");
        if (!WebCatalogue::fields().contains(field)) {
            // Same field rules as the page search, but the refusal names the unknown field. The
            // response carries the total and the current page's rows.
            sendJson(res, 400, refusal(QStringLiteral("没有这个检索字段: %1").arg(field)));
            return;
        }
        const WebCatalogue::SearchResult r = WebCatalogue::search(WebWorker::db(), field, param(req, "q"), pageNumber(req));
        QList<JsonObject> rows;
        for (const WebCatalogue::Item &i : r.rows)
            rows << itemJson(i);
        JsonObject o;
        o.add(QStringLiteral("ok"), true).add(QStringLiteral("total"), r.total).add(QStringLiteral("rows"), rows);
        sendJson(res, 200, o);
    }));
    s.Get(R"(/api/book/([^/]+)/(.+))", guarded(true, [](const httplib::Request &req, httplib::Response &res) {
        const WebCatalogue::Detail d = WebCatalogue::details(WebWorker::db(), text(req.matches[1]), text(req.matches[2]));
        if (!d.found()) {
            sendJson(res, 404, refusal(QStringLiteral("没有找到.")));
            return;
        }
        JsonObject book;
        book.add(QStringLiteral("类别"), d.item.类别);
        // The fields come in the order of d.values, except that 数量 is taken from d.item instead of
        // from the pair's text. 不外借 and 已预定 are appended from d.item at the end.
        for (const auto &v : d.values) {
            if (v.first == QStringLiteral("数量"))
                book.add(v.first, d.item.数量);
            else
                book.add(v.first, v.second);
        }
        book.add(QStringLiteral("不外借"), d.item.不外借).add(QStringLiteral("已预定"), d.item.已预定);
        JsonObject o;
        o.add(QStringLiteral("ok"), true).add(QStringLiteral("book"), book);
        sendJson(res, 200, o);
    }));
    s.Post("/api/login", guarded(true, [signIn, setCookie](const httplib::Request &req, httplib::Response &res) {
        WebSessions::Session session;
        int status = 200;
        const QString refused = signIn(req, &session, &status);
        if (!refused.isEmpty()) {
            sendJson(res, status, refusal(refused));
            return;
        }
        setCookie(res, session.token, false);
        JsonObject o;
        // The csrf token goes back in the body because the HttpOnly cookie cannot be read by the
        // client, and every later API POST must send it as the csrf field or the X-CSRF-Token
        // header.
        o.add(QStringLiteral("ok"), true).add(QStringLiteral("csrf"), session.csrf);
        sendJson(res, 200, o);
    }));

    // The API's signed-in answers: 401 without a session, 403 for a POST without its token.
    auto apiSignedIn = [sessionOf, csrfOk](bool post, std::function<void(const httplib::Request &, httplib::Response &, const WebSessions::Session &)> work) {
        // The same checks as signedIn, but the answers are JSON refusals instead of pages.
        return [=](const httplib::Request &req, httplib::Response &res) {
            WebSessions::Session session;
            if (!sessionOf(req, &session)) {
                sendJson(res, 401, refusal(QStringLiteral("请先登录.")));
                return;
            }
            if (post && !csrfOk(req, session)) {
                sendJson(res, 403, refusal(QStringLiteral("请求无效: 缺少或错误的csrf.")));
                return;
            }
            work(req, res, session);
        };
    };
    // An empty refusal means success and answers {"ok": true} with 200; any other text is sent as
    // a refusal with refusedStatus.
    auto done = [](httplib::Response &res, const QString &refused, int refusedStatus) {
        if (refused.isEmpty()) {
            JsonObject o;
            o.add(QStringLiteral("ok"), true);
            sendJson(res, 200, o);
        } else {
            sendJson(res, refusedStatus, refusal(refused));
        }
    };
    s.Get("/api/me", guarded(true, apiSignedIn(false, [](const httplib::Request &, httplib::Response &res, const WebSessions::Session &session) {
        const WebAccount::Account a = WebAccount::account(WebWorker::db(), session.reader);
        JsonObject reader;
        // 卡内金额 is sent as the Money's string form. 有效期 becomes JSON null when the date is invalid
        // and yyyy-MM-dd otherwise.
        reader.add(QStringLiteral("读者编号"), a.读者编号).add(QStringLiteral("读者姓名"), a.读者姓名)
            .add(QStringLiteral("类别"), a.类别).add(QStringLiteral("卡内金额"), a.卡内金额.toString())
            .add(QStringLiteral("有效期"), a.有效期.isValid() ? QJsonValue(a.有效期.toString(QStringLiteral("yyyy-MM-dd"))) : QJsonValue());
        QList<JsonObject> loans, history, reservations;
        // Current loans are the loan row plus 超期天数 and the current fine; history rows are only the
        // loan row.
        for (const WebAccount::Loan &l : a.loans)
            loans << loanJson(l.row).add(QStringLiteral("超期天数"), l.超期天数).add(QStringLiteral("当前罚金"), l.罚金.toString());
        for (const QSqlRecord &r : a.history)
            history << loanJson(r);
        for (const WebAccount::Reservation &r : a.reservations) {
            JsonObject o;
            // Every reservation is reported with the books kind as its 类别.
            o.add(QStringLiteral("类别"), WebCatalogue::books()).add(QStringLiteral("编号"), r.编号).add(QStringLiteral("名称"), r.名称)
                .add(QStringLiteral("预定到期时间"), r.预定到期时间.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            reservations << o;
        }
        JsonObject o;
        o.add(QStringLiteral("ok"), true).add(QStringLiteral("reader"), reader).add(QStringLiteral("loans"), loans)
            .add(QStringLiteral("history"), history).add(QStringLiteral("reservations"), reservations);
        sendJson(res, 200, o);
    })));
    s.Post("/api/reserve", guarded(true, apiSignedIn(true, [done](const httplib::Request &req, httplib::Response &res, const WebSessions::Session &session) {
        done(res, WebAccount::reserve(WebWorker::db(), session.reader, param(req, "类别"), param(req, "编号")), 409);
    })));
    s.Post("/api/cancel", guarded(true, apiSignedIn(true, [done](const httplib::Request &req, httplib::Response &res, const WebSessions::Session &session) {
        done(res, WebAccount::cancel(WebWorker::db(), session.reader, param(req, "类别"), param(req, "编号")), 409);
    })));
    s.Post("/api/password", guarded(true, apiSignedIn(true, [done](const httplib::Request &req, httplib::Response &res, const WebSessions::Session &session) {
        done(res, WebAccount::changePassword(WebWorker::db(), session.reader, param(req, "旧密码"), param(req, "新密码"),
                                             param(req, "确认密码")), 400);
    })));
    s.Post("/api/logout", guarded(true, apiSignedIn(true, [this, setCookie, done](const httplib::Request &, httplib::Response &res, const WebSessions::Session &session) {
        m_sessions.close(session.token);
        setCookie(res, QString(), true);
        // Passing an empty refusal makes done answer {"ok": true} with 200.
        done(res, {}, 200);
    })));

    // This handler also sees error statuses that routes set themselves, such as the 404 pages
    // above; a body that is already written is left as it is. Only 413 and 404 get their own text,
    // and every other status gets a general one. Paths under /api/ get JSON, all others an HTML
    // page with no signed-in frame.
    s.set_error_handler([](const httplib::Request &req, httplib::Response &res) {
        // Only answers that no route wrote (unknown paths, a request too large) get a body here.
        if (!res.body.empty())
            return;
        const QString message = res.status == 413 ? QStringLiteral("请求太大.") : res.status == 404 ? QStringLiteral("没有这个页面.")
                                                                                                  : QStringLiteral("请求无效.");
        if (req.path.rfind("/api/", 0) == 0)
            sendJson(res, res.status, refusal(message));
        else
            sendHtml(res, res.status, WebPages::message({}, QStringLiteral("错误"), message));
    });
}
