// SPDX-License-Identifier: MIT
#include "web/WebPages.h"
#include "foundation/SqlValues.h"

#include <QSqlRecord>
#include <QUrl>

// Each template is filled by one arg() call: a value holding "%1", or a percent-encoded
// link, must never be taken for a placeholder by a later call.
namespace WebPages {
namespace {

QString hidden(const QString &name, const QString &value)
{
    // Both name and value are escaped, so quotes inside a value cannot end the attribute.
    return QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">").arg(escape(name), escape(value));
}

QString csrfField(const Frame &f)
{
    // Every post form here carries the frame's token under the name csrf.
    return hidden(QStringLiteral("csrf"), f.csrf);
}

// Wraps body in the common layout. A guest's nav offers 登录. A signed-in reader gets his own pages
// plus a logout form that posts the csrf field.
QString page(const Frame &f, const QString &title, const QString &body)
{
    QString nav = QStringLiteral("<a href=\"/\">首页</a> <a href=\"/search\">检索</a> ");
    if (f.reader.isEmpty()) {
        nav += QStringLiteral("<a href=\"/login\">登录</a>");
    } else {
        nav += QStringLiteral("<a href=\"/me\">我的借阅</a> <a href=\"/password\">修改密码</a> "
                              "<form class=\"inline\" method=\"post\" action=\"/logout\">%1"
                              "<button type=\"submit\" id=\"logout\">退出</button></form>")
                   .arg(csrfField(f));
    }
    // One arg() call fills the title (%1, used twice), the library name (%2, twice), nav and body,
    // so a "%1" inside body is left as it is. Title and name are escaped here; nav and body are
    // already HTML. An empty library name shows as 图书馆.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<title>%1 - %2</title><link rel=\"stylesheet\" href=\"/style.css\"></head>"
                          "<body><header><div class=\"name\">%2</div><nav>%3</nav></header><main>"
                          "<h1>%1</h1>%4</main></body></html>\n")
        .arg(escape(title), escape(f.libraryName.isEmpty() ? QStringLiteral("图书馆") : f.libraryName), nav, body);
}

QString searchForm(const QString &field, const QString &text)
{
    QString options;
    // There is one option per fields() entry, and the current field is marked selected. py is
    // labelled 拼音首字母; every other field is labelled with its own name.
    for (const QString &f : WebCatalogue::fields())
        options += QStringLiteral("<option value=\"%1\"%2>%3</option>")
                       .arg(escape(f), f == field ? QStringLiteral(" selected") : QString(),
                            escape(f == QStringLiteral("py") ? QStringLiteral("拼音首字母") : f));
    // The searched text goes back into the box, escaped, so the reader sees what he searched for.
    return QStringLiteral("<form class=\"search\" method=\"get\" action=\"/search\">"
                          "<select name=\"field\" aria-label=\"检索字段\">%1</select>"
                          "<input type=\"search\" name=\"q\" value=\"%2\" aria-label=\"检索内容\">"
                          "<button type=\"submit\">检索</button></form>")
        .arg(options, escape(text));
}

QString state(const WebCatalogue::Item &i)
{
    // An item that is both 不外借 and reserved shows "不外借, 已预定"; an item that is neither gives empty
    // text.
    QStringList s;
    if (i.不外借)
        s << QStringLiteral("不外借");
    if (i.已预定)
        s << QStringLiteral("已预定");
    return s.join(QStringLiteral(", "));
}

QString itemList(const QList<WebCatalogue::Item> &items)
{
    if (items.isEmpty())
        return QStringLiteral("<p class=\"none\">没有找到.</p>");
    QString html = QStringLiteral("<ul class=\"items\">");
    for (const WebCatalogue::Item &i : items) {
        // Ten values fill %1 to %10 in one arg() call. The link comes from itemLink, already
        // percent-encoded, and is not escaped again.
        html += QStringLiteral("<li><a class=\"title\" href=\"%1\">%2</a> <span class=\"kind\">%3</span>"
                               "<div class=\"meta\">%4 / %5 / %6</div>"
                               "<div class=\"meta\">索书号: %7 存放位置: %8 数量: %9 <span class=\"state\">%10</span></div></li>")
                    .arg(itemLink(i.类别, i.编号), escape(i.名称), escape(i.类别), escape(i.作者), escape(i.出版社),
                         escape(i.出版时间), escape(i.索书号), escape(i.存放位置), QString::number(i.数量),
                         escape(state(i)));
    }
    return html + QStringLiteral("</ul>");
}

QString messageBox(const QString &message)
{
    // An empty message adds nothing to the page.
    return message.isEmpty() ? QString() : QStringLiteral("<p class=\"message\">%1</p>").arg(escape(message));
}

QString field(const QSqlRecord &r, const QString &name)
{
    const QVariant v = r.value(name);
    if (v.isNull())
        return {};
    // Columns whose names end in 日期, such as 借阅日期, 应还日期 and 归还日期, are formatted by
    // SqlValues::dateText.
    if (name.endsWith(QStringLiteral("日期")))
        return SqlValues::dateText(v);
    return v.toString();
}

} // namespace

QString escape(const QString &text)
{
    // toHtmlEscaped covers &, <, > and the double quote. The single quote is replaced as well, so
    // the text also fits single-quoted attributes.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString encode(const QString &text)
{
    // toPercentEncoding yields only ASCII bytes, so the Latin-1 decoding is exact. A "/" becomes
    // %2F, which keeps a number containing a slash in one path segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString itemLink(const QString &kind, const QString &number)
{
    // For example, 图书 and 0001 give /book/%E5%9B%BE%E4%B9%A6/0001.
    return QStringLiteral("/book/") + encode(kind) + QLatin1Char('/') + encode(number);
}

QString front(const Frame &frame, const WebCatalogue::FrontPage &p)
{
    // The front page opens with a search form set to 名称 and empty text. The notice section appears
    // only when there is a notice.
    QString body = searchForm(QStringLiteral("名称"), {});
    if (!p.notice.isEmpty())
        body += QStringLiteral("<section class=\"notice\"><h2>公告</h2><p>%1</p></section>").arg(escape(p.notice));
    body += QStringLiteral("<section><h2>新书</h2>%1</section>").arg(itemList(p.newest));
    QString recommended = QStringLiteral("<ul class=\"items\">");
    for (const WebCatalogue::Recommendation &r : p.recommended)
        recommended += QStringLiteral("<li><a class=\"title\" href=\"%1\">%2</a><div class=\"meta\">%3</div>"
                                      "<div class=\"reason\">推荐理由: %4</div></li>")
                           .arg(itemLink(r.item.类别, r.item.编号), escape(r.item.名称), escape(r.item.作者), escape(r.reason));
    recommended += QStringLiteral("</ul>");
    // The recommended list is built even when it is empty, but the none paragraph replaces it
    // then.
    body += QStringLiteral("<section><h2>推荐图书</h2>%1</section>")
                .arg(p.recommended.isEmpty() ? QStringLiteral("<p class=\"none\">没有找到.</p>") : recommended);
    body += QStringLiteral("<section><h2>借阅排行</h2>%1</section>").arg(itemList(p.mostBorrowed));
    return page(frame, QStringLiteral("首页"), body);
}

QString search(const Frame &frame, const QString &fieldName, const QString &text, int pageNo,
               const WebCatalogue::SearchResult &result)
{
    QString body = searchForm(fieldName, text);
    // Before any text is typed, only the form is shown, with no count and no list.
    if (!text.trimmed().isEmpty()) {
        body += QStringLiteral("<p class=\"total\">共 %1 条</p>").arg(result.total) + itemList(result.rows);
        // Pages round up: 41 matches at 20 a page make 3 pages. A single page gets no page links.
        const int pages = (result.total + WebCatalogue::kPageSize - 1) / WebCatalogue::kPageSize;
        if (pages > 1) {
            body += QStringLiteral("<nav class=\"pages\">");
            for (int p = 1; p <= pages; ++p) {
                // Around the current page and at both ends; the rest are left out.
                if (p != 1 && p != pages && qAbs(p - pageNo) > 3)
                    continue;
                if (p == pageNo)
                    body += QStringLiteral("<span class=\"current\">%1</span> ").arg(p);
                else
                    body += QStringLiteral("<a href=\"/search?field=%1&amp;q=%2&amp;page=%3\">%3</a> ")
                                .arg(encode(fieldName), encode(text), QString::number(p));
            }
            body += QStringLiteral("</nav>");
        }
    }
    return page(frame, QStringLiteral("检索"), body);
}

QString details(const Frame &frame, const WebCatalogue::Detail &d, bool mayReserve, const QString &message)
{
    QString body = messageBox(message) + QStringLiteral("<dl class=\"details\">");
    for (const auto &v : d.values)
        body += QStringLiteral("<dt>%1</dt><dd>%2</dd>").arg(escape(v.first), escape(v.second));
    body += QStringLiteral("</dl>");
    // The caller decides mayReserve. The form posts the item's 类别 and 编号 together with the csrf
    // field.
    if (mayReserve)
        body += QStringLiteral("<form method=\"post\" action=\"/reserve\">%1%2%3<button type=\"submit\" id=\"reserve\">预定</button></form>")
                    .arg(csrfField(frame), hidden(QStringLiteral("类别"), d.item.类别), hidden(QStringLiteral("编号"), d.item.编号));
    // The title falls back to 详情 when the item has no 名称, as when nothing was found.
    return page(frame, d.item.名称.isEmpty() ? QStringLiteral("详情") : d.item.名称, body);
}

QString signIn(const Frame &frame, const QString &typed, const QString &message)
{
    // Only the typed number is refilled; the password box always starts empty.
    const QString body = messageBox(message)
                         + QStringLiteral("<form class=\"form\" method=\"post\" action=\"/login\">"
                                          "<label>读者编号或卡号<input name=\"读者编号\" value=\"%1\" autocomplete=\"username\"></label>"
                                          "<label>密码<input type=\"password\" name=\"密码\" autocomplete=\"current-password\"></label>"
                                          "<button type=\"submit\" id=\"login\">登录</button></form>"
                                          "<p class=\"hint\">网上登录需要自己的密码: 初始密码不能登录, 请到图书馆柜台设置密码.</p>")
                               .arg(escape(typed));
    return page(frame, QStringLiteral("登录"), body);
}

QString account(const Frame &frame, const WebAccount::Account &a, const QString &message)
{
    QString body = messageBox(message);
    // Money is shown with 2 decimals and 有效期 as yyyy-MM-dd; an invalid date gives empty text.
    body += QStringLiteral("<dl class=\"details\"><dt>读者编号</dt><dd>%1</dd><dt>姓名</dt><dd>%2</dd><dt>类别</dt><dd>%3</dd>"
                           "<dt>卡内金额</dt><dd>%4</dd><dt>有效期</dt><dd>%5</dd></dl>")
                .arg(escape(a.读者编号), escape(a.读者姓名), escape(a.类别), escape(a.卡内金额.toString(2)),
                     escape(a.有效期.toString(QStringLiteral("yyyy-MM-dd"))));
    body += QStringLiteral("<h2>未还图书</h2>");
    if (a.loans.isEmpty()) {
        body += QStringLiteral("<p class=\"none\">没有未还的图书.</p>");
    } else {
        body += QStringLiteral("<table class=\"loans\"><tr><th>名称</th><th>借阅日期</th><th>应还日期</th><th>超期天数</th><th>罚金</th></tr>");
        // The name and dates come from the 借出记录 row through field(). 超期天数 and 罚金 are the figures
        // account() computed.
        for (const WebAccount::Loan &l : a.loans)
            body += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                        .arg(escape(field(l.row, QStringLiteral("名称"))), escape(field(l.row, QStringLiteral("借阅日期"))),
                             escape(field(l.row, QStringLiteral("应还日期"))), QString::number(l.超期天数),
                             escape(l.罚金.toString(2)));
        body += QStringLiteral("</table>");
    }
    body += QStringLiteral("<h2>我的预定</h2>");
    if (a.reservations.isEmpty()) {
        body += QStringLiteral("<p class=\"none\">没有预定.</p>");
    } else {
        body += QStringLiteral("<ul class=\"items\">");
        // Each reservation links to its book and carries its own cancel form. 类别 is always 图书,
        // since only books are reserved.
        for (const WebAccount::Reservation &r : a.reservations)
            body += QStringLiteral("<li><a class=\"title\" href=\"%1\">%2</a> <span class=\"meta\">预定到期时间: %3</span>"
                                   "<form class=\"inline\" method=\"post\" action=\"/cancel\">%4%5%6"
                                   "<button type=\"submit\" class=\"cancel\">取消预定</button></form></li>")
                        .arg(itemLink(WebCatalogue::books(), r.编号), escape(r.名称),
                             escape(r.预定到期时间.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))), csrfField(frame),
                             hidden(QStringLiteral("类别"), WebCatalogue::books()), hidden(QStringLiteral("编号"), r.编号));
        body += QStringLiteral("</ul>");
    }
    body += QStringLiteral("<h2>借阅历史</h2>");
    if (a.history.isEmpty()) {
        body += QStringLiteral("<p class=\"none\">没有借阅历史.</p>");
    } else {
        body += QStringLiteral("<table class=\"loans\"><tr><th>名称</th><th>借阅日期</th><th>归还日期</th></tr>");
        // History rows show 名称, 借阅日期 and 归还日期 from each returned 借出记录 row.
        for (const QSqlRecord &r : a.history)
            body += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                        .arg(escape(field(r, QStringLiteral("名称"))), escape(field(r, QStringLiteral("借阅日期"))),
                             escape(field(r, QStringLiteral("归还日期"))));
        body += QStringLiteral("</table>");
    }
    return page(frame, QStringLiteral("我的借阅"), body);
}

QString password(const Frame &frame, const QString &message)
{
    // The form carries the csrf field, and the hint states the same rules changePassword applies.
    const QString body = messageBox(message)
                         + QStringLiteral("<form class=\"form\" method=\"post\" action=\"/password\">%1"
                                          "<label>旧密码<input type=\"password\" name=\"旧密码\" autocomplete=\"current-password\"></label>"
                                          "<label>新密码<input type=\"password\" name=\"新密码\" autocomplete=\"new-password\"></label>"
                                          "<label>确认密码<input type=\"password\" name=\"确认密码\" autocomplete=\"new-password\"></label>"
                                          "<button type=\"submit\" id=\"change\">修改密码</button></form>"
                                          "<p class=\"hint\">新密码至少6个字符, 不能是8316.</p>")
                               .arg(csrfField(frame));
    return page(frame, QStringLiteral("修改密码"), body);
}

QString message(const Frame &frame, const QString &title, const QString &text)
{
    // With an empty text, the page holds only its title.
    return page(frame, title, messageBox(text));
}

const QByteArray &styleSheet()
{
    // The sheet is built once, on the first call. Its classes match those the templates above use:
    // name, search, inline, form, items, meta, reason, hint, kind, state, message, details, loans,
    // pages and current.
    static const QByteArray css = QByteArrayLiteral(
        "body{margin:0;font-family:sans-serif;line-height:1.5;color:#222;background:#fafafa}"
        "header{background:#1f4e79;color:#fff;padding:.5em 1em;display:flex;flex-wrap:wrap;gap:.5em;align-items:center;justify-content:space-between}"
        "header a,header button{color:#fff;margin-right:.8em;background:none;border:0;font:inherit;cursor:pointer;text-decoration:underline;padding:0}"
        ".name{font-weight:bold}main{max-width:60em;margin:0 auto;padding:0 1em 2em}"
        "h1{font-size:1.4em}h2{font-size:1.15em;border-bottom:1px solid #ccc}"
        "form.search{display:flex;flex-wrap:wrap;gap:.4em}form.search input{flex:1;min-width:10em}"
        "input,select,button{font-size:1em;padding:.3em}form.inline{display:inline}"
        ".form label{display:block;margin:.5em 0}.form input{display:block;width:100%;max-width:20em;box-sizing:border-box}"
        "ul.items{list-style:none;padding:0}ul.items li{padding:.5em 0;border-bottom:1px solid #eee}"
        ".meta,.reason,.hint,.kind{color:#555;font-size:.9em}.state{color:#a33}"
        ".message{background:#fff3cd;border:1px solid #e0c36c;padding:.5em}"
        "dl.details{display:grid;grid-template-columns:max-content 1fr;gap:.2em 1em}dd{margin:0;white-space:pre-wrap}"
        "table.loans{border-collapse:collapse;width:100%}table.loans td,table.loans th{border:1px solid #ddd;padding:.2em .4em;text-align:left}"
        ".pages a,.pages span{margin-right:.4em}.current{font-weight:bold}\n");
    return css;
}

} // namespace WebPages
