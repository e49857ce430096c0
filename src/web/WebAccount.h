// SPDX-License-Identifier: MIT
#pragma once
#include "foundation/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>

class SharedConnection;

// A reader's side of the web catalogue: signing in, his loans and reservations, reserving,
// cancelling and changing his password. Every action is one transaction and writes its
// row of 管理员日志 as "网上读者 " + 读者编号.
namespace WebAccount {

// Every refusal of a sign-in reads the same, so that the page never tells whether a
// number exists.
inline QString signInRefusal() { return QStringLiteral("读者编号或密码不正确"); }
// The password a reader is registered with; it cannot sign in on the web.
inline QString factoryPassword() { return QStringLiteral("8316"); }

// The reader number of the one reader who matches typed (by 读者编号, else by CardId), is
// "正常" and has this password, which is neither empty nor the factory password; empty
// when the sign-in is refused. Throws DatabaseError.
QString signIn(const SharedConnection &db, const QString &typed, const QString &password);

// The switches that decide reservations on the web.
struct ReserveSettings {
    bool 启用预定功能 = false;
    bool 网上预定 = false;
    int 预定天数 = 3;
    bool open() const { return 启用预定功能 && 网上预定; }
};
ReserveSettings reserveSettings(const SharedConnection &db);

struct Loan {
    QSqlRecord row; // the 借出记录 row
    int 超期天数 = 0;
    Money 罚金;     // the fine so far under the library's switches
};
struct Reservation {
    QString 编号, 名称;
    QDateTime 预定到期时间;
};
struct Account {
    QString 读者编号, 读者姓名, 类别;
    Money 卡内金额;
    QDate 有效期;
    QList<Loan> loans;
    QList<QSqlRecord> history; // the last 50 returned loans since his 登记日期
    QList<Reservation> reservations;
    bool found() const { return !读者编号.isEmpty(); }
};
Account account(const SharedConnection &db, const QString &reader);

// Each returns the refusal, or empty text when done. Throw DatabaseError.
QString reserve(const SharedConnection &db, const QString &reader, const QString &kind, const QString &number);
QString cancel(const SharedConnection &db, const QString &reader, const QString &kind, const QString &number);
QString changePassword(const SharedConnection &db, const QString &reader, const QString &oldPassword,
                       const QString &newPassword, const QString &confirmation);

} // namespace WebAccount
