// SPDX-License-Identifier: MIT
#include "catalogue/OnlineTargets.h"
#include "foundation/DuplicateName.h"
#include "foundation/SharedConnection.h"
#include "foundation/SqlValues.h"

#include <QRegularExpression>
#include <QSqlQuery>

// Joins the fields as stored, with no scheme and no trimming. For example, host "lib", port 210
// and database "UCS" give "lib:210/UCS".
QString OnlineTarget::address() const
{
    return QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(database);
}

QString OnlineTarget::sruUrl() const
{
    const QString base = host.contains(QLatin1String("://")) ? host : QStringLiteral("http://") + host;
    QString path = database;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return QStringLiteral("%1:%2/%3").arg(base).arg(port).arg(path);
}

namespace OnlineTargets {
namespace {

// The twelve columns, in the positions fromRow reads them. rowValues plus the appended order value
// must follow the same order for the insert in add().
const QString kColumns = QStringLiteral("名称, 主机, 端口, 数据库名, 协议, 记录语法, 记录格式, 字符集, 用户名, 密码, 启用, 顺序");

OnlineTarget fromRow(const QSqlQuery &q)
{
    OnlineTarget t;
    t.name = q.value(0).toString();
    t.host = q.value(1).toString();
    t.port = q.value(2).toInt();
    t.database = q.value(3).toString();
    t.protocol = q.value(4).toString();
    t.syntax = q.value(5).toString();
    t.format = q.value(6).toString();
    t.charset = q.value(7).toString();
    t.user = q.value(8).toString();
    t.password = q.value(9).toString();
    t.enabled = SqlValues::toBool(q.value(10));
    t.order = q.value(11).toInt();
    return t;
}

// The stored spelling of a choice: the entry of choices that text names, compared
// without case, blanks, dashes and dots; text itself (trimmed) when none does.
QString choice(const QString &text, const QStringList &choices, const QStringList &aliases = {})
{
    // Lower-cases the text and removes whitespace, dots, underscores and dashes. So "Z39.50",
    // "z3950" and "z 39-50" all reduce to "z3950".
    auto plain = [](QString s) {
        s = s.toLower();
        s.remove(QRegularExpression(QStringLiteral("[\\s._-]")));
        return s;
    };
    const QString wanted = plain(text);
    // Real choices are tried before the alias pairs, so a text that already names a choice never
    // reaches the aliases.
    for (const QString &c : choices)
        if (plain(c) == wanted)
            return c;
    // aliases: pairs of a spelling and the choice it means.
    for (int i = 0; i + 1 < aliases.size(); i += 2)
        if (plain(aliases[i]) == wanted)
            return aliases[i + 1];
    // With no match, the text comes back trimmed but with its case kept, e.g. "Marc" stays "Marc".
    // refusal() then rejects it, since it is not in the list.
    return text.trimmed();
}

QString syntaxChoice(const QString &text)
{
    // "marc21" is an alias for "usmarc", so "MARC21" and "MARC 21" both reduce to it and are
    // stored as "usmarc".
    return choice(text, syntaxes(), {QStringLiteral("marc21"), QStringLiteral("usmarc")});
}

// An empty return means the statement ran. A unique-key violation becomes the duplicate-name
// refusal instead of an exception, which covers a name inserted after the taken() pre-check. Any
// other DatabaseError is rethrown.
QString writeNamed(const SharedConnection &db, const QString &name, const QString &sql, const QVariantList &values)
{
    try {
        db.exec(sql, values);
    } catch (const DatabaseError &e) {
        if (DuplicateName::isUniqueViolation(e))
            return DuplicateName::message(name);
        throw;
    }
    return QString();
}

// Gives eleven values in column order, without 顺序. add() appends the new order and update()
// appends the old name for its where clause, so update never rewrites the order.
QVariantList rowValues(const OnlineTarget &t)
{
    return {t.name, t.host, t.port, t.database, t.protocol, t.syntax, t.format, t.charset, t.user, t.password,
            t.enabled};
}

} // namespace

QString tableName()
{
    return QStringLiteral("联机目标");
}

QStringList protocols()
{
    return {QStringLiteral("z39.50"), QStringLiteral("sru")};
}

QStringList syntaxes()
{
    return {QStringLiteral("unimarc"), QStringLiteral("usmarc")};
}

QStringList formats()
{
    return {QStringLiteral("CNMARC"), QStringLiteral("MARC 21")};
}

QStringList charsets()
{
    return {QStringLiteral("gbk"), QStringLiteral("utf-8"), QStringLiteral("marc-8")};
}

QString formatForSyntax(const QString &syntax)
{
    // Goes through syntaxChoice, so "USMARC" and "marc21" also map to MARC 21. Any other text,
    // including unknown text, gives CNMARC.
    return syntaxChoice(syntax) == QLatin1String("usmarc") ? QStringLiteral("MARC 21") : QStringLiteral("CNMARC");
}

QString masked(const QString &password)
{
    return password.isEmpty() ? QString() : QStringLiteral("***");
}

// Only the texts and choices are touched. The port is left as is for refusal() to check, and the
// password is not trimmed.
OnlineTarget normalized(const OnlineTarget &target)
{
    OnlineTarget t = target;
    t.name = t.name.trimmed();
    t.host = t.host.trimmed();
    t.database = t.database.trimmed();
    t.user = t.user.trimmed();
    t.protocol = choice(t.protocol, protocols());
    t.syntax = syntaxChoice(t.syntax);
    // These aliases let a syntax spelling stand for its format: "unimarc" becomes "CNMARC" and
    // "usmarc" becomes "MARC 21".
    t.format = choice(t.format, formats(), {QStringLiteral("unimarc"), QStringLiteral("CNMARC"),
                                            QStringLiteral("usmarc"), QStringLiteral("MARC 21")});
    t.charset = choice(t.charset, charsets());
    return t;
}

// Checks run in a fixed order and only the first failure is returned. For example, an empty name
// with port 0 reports just the name. Choices are compared exactly, so an un-normalized "SRU" is
// refused.
QString refusal(const OnlineTarget &t)
{
    if (t.name.trimmed().isEmpty())
        return QStringLiteral("名称必须填写!");
    if (t.host.trimmed().isEmpty())
        return QStringLiteral("主机必须填写!");
    if (t.host.trimmed().contains(QLatin1Char(' ')))
        return QStringLiteral("主机名中不能有空格!");
    if (t.port < 1 || t.port > 65535)
        return QStringLiteral("端口必须是 1 到 65535 之间的数!");
    if (!protocols().contains(t.protocol))
        return QStringLiteral("协议必须是 z39.50 或 sru!");
    // An SRU target may leave 数据库名 empty; only Z39.50 needs it.
    if (t.protocol == QLatin1String("z39.50") && t.database.trimmed().isEmpty())
        return QStringLiteral("Z39.50 目标的数据库名必须填写!");
    if (!syntaxes().contains(t.syntax))
        return QStringLiteral("记录语法必须是 unimarc 或 usmarc!");
    if (!formats().contains(t.format))
        return QStringLiteral("记录格式必须是 CNMARC 或 MARC 21!");
    if (!charsets().contains(t.charset))
        return QStringLiteral("字符集必须是 gbk, utf-8 或 marc-8!");
    return QString();
}

QList<OnlineTarget> list(const SharedConnection &db, bool onlyEnabled)
{
    QString sql = QStringLiteral("select %1 from 联机目标").arg(kColumns);
    QVariantList values;
    if (onlyEnabled) {
        // The flag is bound as a boolean parameter, not written into the SQL text.
        sql += QStringLiteral(" where 启用 = ?");
        values << true;
    }
    // 名称 breaks ties between equal 顺序 values.
    sql += QStringLiteral(" order by 顺序, 名称");
    QList<OnlineTarget> targets;
    QSqlQuery q = db.exec(sql, values);
    while (q.next())
        targets << fromRow(q);
    return targets;
}

std::optional<OnlineTarget> find(const SharedConnection &db, const QString &name)
{
    // The name is trimmed before the lookup, and only the first matching row is returned.
    QSqlQuery q = db.exec(QStringLiteral("select %1 from 联机目标 where 名称 = ?").arg(kColumns), {name.trimmed()});
    if (!q.next())
        return std::nullopt;
    return fromRow(q);
}

QString add(const SharedConnection &db, const OnlineTarget &target)
{
    const OnlineTarget t = normalized(target);
    const QString invalid = refusal(t);
    if (!invalid.isEmpty())
        return invalid;
    // The pre-check gives the friendly message early. writeNamed still catches a race that slips
    // past it.
    if (DuplicateName::taken(db, tableName(), QStringLiteral("名称"), t.name))
        return DuplicateName::message(t.name);
    // Last in the order: one more than the highest.
    Transaction tx(db);
    QVariantList values = rowValues(t);
    // Runs in the same transaction as the insert. Orders 1, 2, 5 give 6, and an empty table gives
    // 0 + 1 = 1.
    values << db.scalar(QStringLiteral("select coalesce(max(顺序), 0) + 1 from 联机目标")).toInt();
    const QString refused = writeNamed(db, t.name,
                                       QStringLiteral("insert into 联机目标 (%1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                           .arg(kColumns),
                                       values);
    // Committed only when writeNamed reports no refusal.
    if (refused.isEmpty())
        tx.commit();
    return refused;
}

QString update(const SharedConnection &db, const QString &oldName, const OnlineTarget &target)
{
    const OnlineTarget t = normalized(target);
    const QString refused = refusal(t);
    if (!refused.isEmpty())
        return refused;
    // Passing oldName excludes the row itself, so keeping or re-casing one's own name is not a
    // conflict.
    if (DuplicateName::taken(db, tableName(), QStringLiteral("名称"), t.name, oldName))
        return DuplicateName::message(t.name);
    // Reports a row deleted meanwhile by another workstation, rather than letting the update
    // change nothing.
    if (!find(db, oldName))
        return QStringLiteral("没有找到联机目标\"%1\"!").arg(oldName);
    QVariantList values = rowValues(t);
    values << oldName;
    return writeNamed(db, t.name,
                      QStringLiteral("update 联机目标 set 名称 = ?, 主机 = ?, 端口 = ?, 数据库名 = ?, 协议 = ?, 记录语法 = ?, "
                                     "记录格式 = ?, 字符集 = ?, 用户名 = ?, 密码 = ?, 启用 = ? where 名称 = ?"),
                      values);
}

QString deleteQuestion(const QString &name)
{
    return QStringLiteral("您是否要删除\" ") + name + QStringLiteral("\"");
}

void remove(const SharedConnection &db, const QString &name)
{
    // Leaves a gap in 顺序. list() still sorts correctly, and the next move() renumbers every row.
    db.exec(QStringLiteral("delete from 联机目标 where 名称 = ?"), {name});
}

bool move(const SharedConnection &db, const QString &name, int step)
{
    Transaction tx(db);
    // Read under the write lock (SQLite's BEGIN IMMEDIATE holds it already), so that two
    // workstations reordering at once do not interleave their numbers.
    if (db.dialect().isServer())
        db.exec(QStringLiteral("lock table 联机目标 in exclusive mode"));
    QStringList names;
    for (const OnlineTarget &t : list(db))
        names << t.name;
    int at = -1;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            at = i;
    // Only the sign of step matters: step 5 moves one place later, and step 0 also moves later.
    const int to = at + (step < 0 ? -1 : 1);
    // Returns without commit. For example, the first target with step -1 gives to = -1.
    if (at < 0 || to < 0 || to >= names.size())
        return false;
    names.swapItemsAt(at, to);
    // Renumbers every row 1..n, which also closes gaps left by deletions. For example, A, B, C
    // with orders 1, 3, 7, moving B up, end as B=1, A=2, C=3.
    for (int i = 0; i < names.size(); ++i)
        db.exec(QStringLiteral("update 联机目标 set 顺序 = ? where 名称 = ?"), {i + 1, names[i]});
    tx.commit();
    return true;
}

} // namespace OnlineTargets
