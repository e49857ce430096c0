// SPDX-License-Identifier: MIT
#include "catalogue/TargetTest.h"

#include "catalogue/ZoomLookup.h"

// Builds a CopyTarget from a stored OnlineTarget and runs one search on it through a one-target
// ZoomLookup, to report whether the target answers.
CopyTarget copyTargetOf(const OnlineTarget &target)
{
    CopyTarget t;
    t.name = target.name;
    t.protocol = target.isSru() ? CopyProtocol::Sru : CopyProtocol::Z3950;
    t.host = target.host;
    t.port = target.port;
    t.database = target.database;
    if (target.isSru())
        t.url = target.sruUrl();
    t.syntax = target.syntax;
    t.format = target.isMarc21() ? MarcFormat::Marc21 : MarcFormat::Cnmarc;
    t.charset = target.charset;
    t.user = target.user;
    t.password = target.password;
    return t;
}

bool testTarget(const OnlineTarget &target, QString *message)
{
    const CopyTarget t = copyTargetOf(target);
    CopyQuery query;
    query.title = t.format == MarcFormat::Marc21 ? QStringLiteral("history") : QStringLiteral("中国");
    ZoomLookup::Options options;
    // One record is enough, since the count reported is answer.hits, the server's total.
    options.maxRecords = 1;
    ZoomLookup lookup({t}, options);
    // value(0) yields a default TargetAnswer if the list is empty. message must point to a QString
    // on both paths.
    const TargetAnswer answer = lookup.search(query).value(0);
    if (!answer.answered()) {
        *message = answer.message;
        return false;
    }
    *message = QStringLiteral("联机目标“%1”连接成功, 检索%2找到%3条记录.")
                   .arg(t.label(), query.describe())
                   .arg(answer.hits);
    return true;
}
