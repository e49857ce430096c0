// SPDX-License-Identifier: MIT
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SharedConnection;

// A Z39.50 or SRU server that copy cataloguing asks: one row of 联机目标.
struct OnlineTarget {
    QString name;                                // 名称, the key (without regard to case)
    QString host;                                // 主机
    int port = 210;                              // 端口
    QString database;                            // 数据库名 (SRU: the path of the service)
    QString protocol = QStringLiteral("z39.50"); // 协议: "z39.50" or "sru"
    QString syntax = QStringLiteral("unimarc");  // 记录语法, asked for on the wire: "unimarc" or "usmarc"
    QString format = QStringLiteral("CNMARC");   // 记录格式, the mapping that reads it: "CNMARC" or "MARC 21"
    QString charset = QStringLiteral("utf-8");   // 字符集 of the records: "gbk", "utf-8" or "marc-8"
    QString user;                                // 用户名, empty for none
    QString password;                            // 密码, empty for none; never shown
    bool enabled = true;                         // 启用
    int order = 0;                               // 顺序: targets are listed and asked in this order

    bool isSru() const { return protocol == QLatin1String("sru"); }
    bool isMarc21() const { return format == QLatin1String("MARC 21"); }
    // "host:port/database", as messages name the target.
    QString address() const;
    // The SRU base address: http://host:port/database (a host given with its scheme,
    // "https://…", keeps it).
    QString sruUrl() const;
};

namespace OnlineTargets {

QString tableName(); // "联机目标"
// The choices of the boxes, as stored.
QStringList protocols(); // z39.50, sru
QStringList syntaxes();  // unimarc, usmarc
QStringList formats();   // CNMARC, MARC 21
QStringList charsets();  // gbk, utf-8, marc-8
// The record format that reads a record syntax: usmarc → MARC 21, else CNMARC.
QString formatForSyntax(const QString &syntax);
// A password as lists and bookctl show it: "***", or empty when there is none.
QString masked(const QString &password);

// The target with its choices in their stored spelling (letter case, "marc21" → "MARC 21",
// "z3950" → "z39.50") and its texts trimmed, the password as typed.
OnlineTarget normalized(const OnlineTarget &target);
// Why the (normalized) target cannot be saved, or empty: 名称 and 主机 must be given,
// 端口 within 1..65535, 数据库名 given for Z39.50, each choice one of the lists above.
QString refusal(const OnlineTarget &target);

// The stored targets by 顺序 (then 名称); only the enabled ones when onlyEnabled.
// Throws DatabaseError (also on a database older than version 2).
QList<OnlineTarget> list(const SharedConnection &db, bool onlyEnabled = false);
// The target of that name, without regard to Latin letter case.
std::optional<OnlineTarget> find(const SharedConnection &db, const QString &name);

// Saving from the editor. Each returns the refusal (refusal(), or '"X"已经存在!' when
// another target has the name, also when another workstation wrote it meanwhile), or
// empty when written. Throws DatabaseError.
// A new target goes last in the order (its order is ignored).
QString add(const SharedConnection &db, const OnlineTarget &target);
// Rewrites the row named oldName (its order is kept); "没有找到联机目标" when it is gone.
QString update(const SharedConnection &db, const QString &oldName, const OnlineTarget &target);
// The confirmation before deleting: 您是否要删除" <name>".
QString deleteQuestion(const QString &name);
void remove(const SharedConnection &db, const QString &name);
// Moves the named target one place earlier (step -1) or later (+1) in the order and
// numbers the orders 1, 2, … in one transaction. False when it is first or last already
// or gone.
bool move(const SharedConnection &db, const QString &name, int step);

// The test of the editor's "测试": connects to the target and says in *message how many
// records a known search gave, or why it failed. Provided by the Z39.50/SRU client.
using TargetTest = std::function<bool(const OnlineTarget &target, QString *message)>;

} // namespace OnlineTargets
