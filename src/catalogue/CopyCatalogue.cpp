// SPDX-License-Identifier: MIT
#include "catalogue/CopyCatalogue.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// A search term as sent: quotes and backslashes are word breaks in every index, and
// leaving them out spares the escaping rules of two query languages.
QString term(const QString &text)
{
    // For example, 'Red "Chamber"\Dream' becomes 'Red Chamber Dream': simplified collapses the
    // inserted spaces and trims the ends.
    QString t = text;
    t.replace(QLatin1Char('"'), QLatin1Char(' ')).replace(QLatin1Char('\\'), QLatin1Char(' '));
    return t.simplified();
}

QString quoted(const QString &text)
{
    // Because term has removed every double quote, the quotes added here are the only ones in the
    // result.
    return QLatin1Char('"') + term(text) + QLatin1Char('"');
}

QString normalCharset(const QString &charset)
{
    // " UTF-8" becomes "utf8" and "MARC-8" becomes "marc8"; only hyphens are removed, not inner
    // spaces.
    QString c = charset.trimmed().toLower();
    c.remove(QLatin1Char('-'));
    return c;
}

} // namespace

QString CopyTarget::address() const
{
    // For SRU, a stored url wins and is returned as is; Z39.50 ignores url and joins host, port
    // and database without a scheme.
    if (protocol == CopyProtocol::Sru)
        return url.isEmpty() ? QStringLiteral("http://%1:%2/%3").arg(host).arg(port).arg(database) : url;
    return QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(database);
}

QString CopyTarget::label() const
{
    return name.trimmed().isEmpty() ? address() : QStringLiteral("%1 (%2)").arg(name.trimmed(), address());
}

bool CopyTarget::parseAddress(const QString &text, CopyTarget *target, QString *error)
{
    // The host has no colon, slash or whitespace; the port is one to five digits; the database is
    // everything after the slash, with no whitespace. "host/db" matches with port 210, and
    // "host:99999/db" matches but is refused by the range test.
    static const QRegularExpression form(QStringLiteral("^([^:/\\s]+)(?::(\\d{1,5}))?/(\\S+)$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    // The port is computed before the match is checked; on no match, captured(2) is empty and
    // gives 210, but !hasMatch refuses anyway.
    const int port = m.captured(2).isEmpty() ? 210 : m.captured(2).toInt();
    if (!m.hasMatch() || port < 1 || port > 65535) {
        *error = QStringLiteral("联机目标地址\"%1\"不对, 应为 主机:端口/数据库名").arg(text);
        return false;
    }
    // Only protocol, host, port and database are set; name, url, syntax, format, charset and
    // credentials keep their previous values.
    target->protocol = CopyProtocol::Z3950;
    target->host = m.captured(1);
    target->port = port;
    target->database = m.captured(3);
    return true;
}

bool CopyTarget::parseUrl(const QString &url, CopyTarget *target, QString *error)
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const bool secure = u.scheme() == QLatin1String("https");
    // The leading slash is dropped, so "/lib" gives "lib". A bare "/" or no path gives an empty
    // database, which is refused below.
    const QString path = u.path().mid(1);
    if (!u.isValid() || (!secure && u.scheme() != QLatin1String("http")) || u.host().isEmpty() || path.isEmpty()
        || u.hasQuery() || u.hasFragment()) {
        *error = QStringLiteral("SRU地址\"%1\"不对, 应为 http://主机:端口/数据库名").arg(url);
        return false;
    }
    target->protocol = CopyProtocol::Sru;
    target->host = u.host();
    // Without an explicit port this gives 443 for https and 80 for http.
    target->port = u.port(secure ? 443 : 80);
    target->database = path;
    // The URL is stored in QUrl's own form, not as typed.
    target->url = u.toString();
    return true;
}

MarcFormat CopyTarget::formatOfSyntax(const QString &syntax)
{
    // Only "usmarc", in any case and trimmed, gives MARC 21; even "marc21" as a syntax is read as
    // CNMARC.
    return syntax.trimmed().compare(QLatin1String("usmarc"), Qt::CaseInsensitive) == 0 ? MarcFormat::Marc21
                                                                                       : MarcFormat::Cnmarc;
}

QString CopyTarget::formatName(MarcFormat format)
{
    return format == MarcFormat::Marc21 ? QStringLiteral("marc21") : QStringLiteral("cnmarc");
}

bool CopyTarget::parseFormat(const QString &name, MarcFormat *format)
{
    QString n = name.trimmed().toLower();
    // Spaces are removed, so "CN MARC" is accepted, but hyphens are not, so "marc-21" is rejected.
    n.remove(QLatin1Char(' '));
    if (n == QLatin1String("cnmarc") || n == QLatin1String("unimarc"))
        *format = MarcFormat::Cnmarc;
    else if (n == QLatin1String("marc21") || n == QLatin1String("usmarc"))
        *format = MarcFormat::Marc21;
    else
        return false;
    // On false, *format is left untouched.
    return true;
}

bool CopyTarget::knownCharset(const QString &charset)
{
    const QString c = normalCharset(charset);
    return c.isEmpty() || c == QLatin1String("gbk") || c == QLatin1String("utf8") || c == QLatin1String("marc8");
}

bool CopyQuery::isEmpty() const
{
    // Fields holding only whitespace count as empty.
    return isbn.trimmed().isEmpty() && title.trimmed().isEmpty() && author.trimmed().isEmpty();
}

QString CopyQuery::describe() const
{
    QStringList parts;
    if (!isbn.trimmed().isEmpty())
        parts << QStringLiteral("ISBN %1").arg(isbn.trimmed());
    if (!title.trimmed().isEmpty())
        parts << QStringLiteral("书名“%1”").arg(title.trimmed());
    if (!author.trimmed().isEmpty())
        parts << QStringLiteral("作者“%1”").arg(author.trimmed());
    return parts.join(QLatin1Char(' '));
}

QString CopyQuery::pqf(const QString &isbnForm) const
{
    QStringList terms;
    // The ISBN term comes from isbnForm, not from the isbn field, so the caller can send each form
    // of an ISBN in turn; an empty isbnForm leaves ISBN out.
    if (!isbnForm.trimmed().isEmpty())
        terms << QStringLiteral("@attr 1=7 ") + quoted(isbnForm);
    if (!title.trimmed().isEmpty())
        terms << QStringLiteral("@attr 1=4 ") + quoted(title);
    if (!author.trimmed().isEmpty())
        terms << QStringLiteral("@attr 1=1003 ") + quoted(author);
    // PQF is prefix notation: n terms need n-1 "@and". For example, three terms give "@and @and A
    // B C", and no terms give an empty string.
    return QStringLiteral("@and ").repeated(qMax(0, int(terms.size()) - 1)) + terms.join(QLatin1Char(' '));
}

QString CopyQuery::cql(const QString &isbnForm) const
{
    QStringList clauses;
    if (!isbnForm.trimmed().isEmpty())
        clauses << QStringLiteral("bath.isbn=") + quoted(isbnForm);
    if (!title.trimmed().isEmpty())
        clauses << QStringLiteral("dc.title=") + quoted(title);
    if (!author.trimmed().isEmpty())
        clauses << QStringLiteral("dc.creator=") + quoted(author);
    // CQL joins clauses infix with "and"; no clauses give an empty string.
    return clauses.join(QStringLiteral(" and "));
}

namespace CopyMessages {

QString noHits(const QString &target, const CopyQuery &query)
{
    return QStringLiteral("联机目标“%1”没有找到%2的记录").arg(target, query.describe());
}

QString unreachable(const QString &target)
{
    return QStringLiteral("无法连接联机目标“%1”").arg(target);
}

QString refused(const QString &target)
{
    return QStringLiteral("联机目标“%1”拒绝了连接请求(请检查用户名和密码)").arg(target);
}

QString lost(const QString &target)
{
    return QStringLiteral("联机目标“%1”中断了连接").arg(target);
}

QString timedOut(const QString &target, int timeoutMs)
{
    // Seconds are shown with any fraction: 7500 ms gives "7.5" and 10000 ms gives "10".
    return QStringLiteral("联机目标“%1”在%2秒内没有应答").arg(target, QString::number(timeoutMs / 1000.0));
}

QString skipped(const QString &target)
{
    return QStringLiteral("联机目标“%1”此前没有应答, 不再询问").arg(target);
}

QString cancelled(const QString &target)
{
    return QStringLiteral("联机目标“%1”的检索已取消").arg(target);
}

QString diagnostic(const QString &target, bool sru, int code, const QString &message, const QString &detail)
{
    // The diagnostics an operator can act on, in Chinese; others in the server's words.
    // Both sets give 235 to a database that does not exist.
    QString text = message;
    // Code 109 is mapped only for Z39.50 and code 16 only for SRU, since the two sets number
    // differently; any other code keeps the server's message.
    if (code == 235 || (!sru && code == 109))
        text = QStringLiteral("没有这个数据库");
    else if ((!sru && code == 114) || (sru && code == 16))
        text = QStringLiteral("不支持这种检索");
    else if ((!sru && (code == 238 || code == 239)) || (sru && code == 66))
        text = QStringLiteral("不提供所要的记录格式, 请检查记录语法");
    // For example, SRU code 66 gives "…报告错误66: 不提供所要的记录格式, 请检查记录语法", with the detail appended in
    // parentheses only when non-empty.
    QString result = QStringLiteral("联机目标“%1”报告错误%2: %3").arg(target).arg(code).arg(text);
    if (!detail.isEmpty())
        result += QStringLiteral(" (%1)").arg(detail);
    return result;
}

QString unreadableAnswer(const QString &target)
{
    return QStringLiteral("联机目标“%1”的应答无法解读").arg(target);
}

} // namespace CopyMessages
