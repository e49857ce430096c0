// SPDX-License-Identifier: MIT
#include "circulation/Reservations.h"
#include "foundation/AdminLog.h"
#include "foundation/SharedConnection.h"

#include <QSqlQuery>

namespace Reservations {

QString listQuery()
{
    return QStringLiteral("select * from 图书 where 预定状况 is not null order by 编号");
}

namespace {
// The count comes only from the first update, the books whose 预定状况 was set; a book with only
// 预定到期时间 left is cleared by the second update but not counted. Both callers run it inside one
// transaction.
int clear(const SharedConnection &db)
{
    const int n = db.exec(QStringLiteral("update 图书 set 预定状况=null where 预定状况 is not null")).numRowsAffected();
    db.exec(QStringLiteral("update 图书 set 预定到期时间=null where 预定到期时间 is not null"));
    return n;
}
} // namespace

int clearAll(const SharedConnection &db)
{
    Transaction tx(db);
    const int n = clear(db);
    tx.commit();
    return n;
}

int clearAllAs(const SharedConnection &db, const QString &operatorName)
{
    // The log row is written before the commit, so the clearing and its record are kept or dropped
    // together.
    Transaction tx(db);
    const int n = clear(db);
    AdminLog(db, QStringLiteral("取消全部预定"), QStringLiteral("取消了%1本图书的预定").arg(n), operatorName);
    tx.commit();
    return n;
}

} // namespace Reservations
