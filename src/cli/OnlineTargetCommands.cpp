// SPDX-License-Identifier: MIT
// targets: the stored Z39.50 and SRU targets of copy cataloguing.
#include "catalogue/OnlineTargets.h"
#include "cli/Cli.h"
#include "foundation/Schema.h"
#include "foundation/SharedConnection.h"

namespace {

// Takes no arguments. The version check comes before listing, and databases below schema version 2
// are refused with advice to upgrade through init. Each stored target becomes a row keyed by the
// window's Chinese column labels, with the password passed through OnlineTargets::masked rather
// than printed as stored.
int targets(CliContext &ctx)
{
    if (!ctx.args.isEmpty())
        return ctx.usage(QStringLiteral("targets"));
    QList<JsonObject> rows;
    try {
        const int version = Schema::storedVersion(*ctx.db);
        if (version < 2)
            return ctx.refuse(QStringLiteral("数据库的版本是 %1, 还没有联机目标; 请先用 bookctl init 升级数据库.").arg(version));
        for (const OnlineTarget &t : OnlineTargets::list(*ctx.db)) {
            JsonObject o;
            o.add(QStringLiteral("名称"), t.name)
                .add(QStringLiteral("主机"), t.host)
                .add(QStringLiteral("端口"), t.port)
                .add(QStringLiteral("数据库名"), t.database)
                .add(QStringLiteral("协议"), t.protocol)
                .add(QStringLiteral("记录语法"), t.syntax)
                .add(QStringLiteral("记录格式"), t.format)
                .add(QStringLiteral("字符集"), t.charset)
                .add(QStringLiteral("用户名"), t.user)
                .add(QStringLiteral("密码"), OnlineTargets::masked(t.password))
                .add(QStringLiteral("启用"), t.enabled)
                .add(QStringLiteral("顺序"), t.order);
            rows << o;
        }
    } catch (const DatabaseError &e) {
        return ctx.refuse(e.message());
    }
    return ctx.doneRows(rows);
}

} // namespace

static const CliRegistration registration(QList<CliCommand>{
        {QStringLiteral("targets"), QStringLiteral("targets"), NeedsDatabase::Yes, targets},
});
