// SPDX-License-Identifier: MIT
#pragma once
#include <QString>
#include <QVariantList>

class SharedConnection;

// The reserved books and the clearing of every reservation (book table only).
namespace Reservations {
// "select * from 图书 where 预定状况 is not null", in 编号 order.
QString listQuery();
// Lifts every reservation of 图书 in one transaction; returns how many books were
// reserved. Throws DatabaseError.
int clearAll(const SharedConnection &db);
// The same for an operator at the window: the transaction also writes the operator-log
// row "取消全部预定" with the count (readers make reservations on the web, so lifting
// them all is recorded).
int clearAllAs(const SharedConnection &db, const QString &operatorName);
// The question the window asks first.
inline QString clearAllQuestion() { return QStringLiteral("您是否要取消全部预定?"); }
} // namespace Reservations
