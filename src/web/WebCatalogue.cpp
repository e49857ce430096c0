// SPDX-License-Identifier: MIT
#include "web/WebCatalogue.h"
#include "foundation/DayClock.h"
#include "foundation/SharedConnection.h"
#include "foundation/SqlValues.h"

#include <QSqlQuery>

namespace WebCatalogue {
namespace {

// The column order is fixed: readItem reads positions 0 to 10, and details appends its own columns
// from 11 onward.
const QString kBookColumns = QStringLiteral("编号,名称,作者,出版社,出版时间,索书号,存放位置,数量,状态,预定状况,预定到期时间");
// Periodicals have no author or call number: the same shape with empty columns.
const QString kPeriodicalColumns =
    QStringLiteral("编号,名称,'' as 作者,出版社,出版时间,'' as 索书号,存放位置,数量,状态,预定状况,预定到期时间");

// Any table but 图书 gets the periodical column list.
QString columnsOf(const QString &table)
{
    return table == books() ? kBookColumns : kPeriodicalColumns;
}

// The column a search field reads in the table, or empty when the table has none.
QString searchColumn(const QString &table, const QString &field)
{
    // isbn maps to ISSN for periodicals. 作者 and 分类号 have no periodical column, so that table is
    // skipped. Every other field is used as its own column name, and search() accepts only names
    // from fields().
    if (field == QStringLiteral("isbn"))
        return table == books() ? QStringLiteral("isbn") : QStringLiteral("ISSN");
    if (table == periodicals() && (field == QStringLiteral("作者") || field == QStringLiteral("分类号")))
        return {};
    return field;
}

// A substring match as book management makes it: a text without letters that have a
// case is compared as plain text, which PostgreSQL's case-blind column would slow down.
QString likeTerm(const QString &column, const QString &value)
{
    // A text whose lower and upper forms differ holds a cased letter, as "abc" does. Texts such as
    // "红楼梦" or "123" do not, and get the cast.
    if (value.toLower() != value.toUpper())
        return column + SqlValues::likeContains();
    return QStringLiteral("cast(%1 as text)").arg(column) + SqlValues::likeContains();
}

// Builds an Item from a row in the kBookColumns order. 类别 is the table name passed in.
Item readItem(const QSqlQuery &q, const QString &table)
{
    Item i;
    i.类别 = table;
    i.编号 = q.value(0).toString();
    i.名称 = q.value(1).toString();
    i.作者 = q.value(2).toString();
    i.出版社 = q.value(3).toString();
    i.出版时间 = q.value(4).toString();
    i.索书号 = q.value(5).toString();
    i.存放位置 = q.value(6).toString();
    i.数量 = q.value(7).toInt();
    i.不外借 = q.value(8).toString() == QStringLiteral("不外借");
    // A reservation whose time has passed no longer holds the item.
    const QDateTime until = SqlValues::toDateTime(q.value(10));
    // A null or empty 预定状况 means free. A non-empty holder counts while 预定到期时间 is missing or not
    // yet past DayClock::now().
    i.已预定 = !q.value(9).isNull() && !q.value(9).toString().isEmpty()
               && (!until.isValid() || until >= DayClock::now());
    return i;
}

// Only 图书 is filtered by 密级; periodicals get no extra condition.
QString whereVisible(const QString &table)
{
    return table == books() ? QStringLiteral(" and ") + visibleBooks() : QString();
}

// table and rest are spliced into the SQL text; only values are bound as parameters.
QList<Item> items(const SharedConnection &db, const QString &table, const QString &rest, const QVariantList &values)
{
    QList<Item> list;
    QSqlQuery q = db.exec(QStringLiteral("select %1 from %2 %3").arg(columnsOf(table), table, rest), values);
    while (q.next())
        list << readItem(q, table);
    return list;
}

} // namespace

QString visibleBooks()
{
    // A 密级 that is null, empty or 公开 is shown. frontPage's recommendation query repeats this
    // condition with the b. prefix.
    return QStringLiteral("(密级 is null or 密级 = '' or 密级 = '公开')");
}

const QStringList &fields()
{
    static const QStringList f{QStringLiteral("名称"), QStringLiteral("作者"), QStringLiteral("isbn"),
                               QStringLiteral("分类号"), QStringLiteral("出版社"), QStringLiteral("py")};
    return f;
}

SearchResult search(const SharedConnection &db, const QString &field, const QString &text, int page)
{
    SearchResult r;
    const QString value = text.trimmed();
    if (value.isEmpty() || !fields().contains(field))
        return r;
    // A page below 1 is read as 1. For example, page 3 gives an offset of 40.
    const int offset = (qMax(page, 1) - 1) * kPageSize;
    int skipped = 0; // matches of the tables before this one
    // Paging runs across both tables as one list. With 30 book matches and page 2, books give
    // offset 20 and yield 10 rows. Periodicals then start at offset 0 and fill the remaining 10.
    for (const QString &table : {books(), periodicals()}) {
        const QString column = searchColumn(table, field);
        if (column.isEmpty())
            continue;
        const QString where = QStringLiteral("where ") + likeTerm(column, value) + whereVisible(table);
        const QVariant pattern = SqlValues::containsPattern(value);
        // Each table is counted even when the page is already full, so total covers every match.
        const int n = db.scalar(QStringLiteral("select count(*) from %1 %2").arg(table, where), {pattern}).toInt();
        const int from = qMax(0, offset - skipped);
        const int wanted = kPageSize - int(r.rows.size());
        if (wanted > 0 && from < n)
            r.rows += items(db, table, where + QStringLiteral(" order by 编号 limit ? offset ?"), {pattern, wanted, from});
        skipped += n;
        r.total += n;
    }
    return r;
}

Detail details(const SharedConnection &db, const QString &kind, const QString &number)
{
    Detail d;
    if (kind != books() && kind != periodicals())
        return d;
    const bool book = kind == books();
    // Periodicals pad the detail columns with empty values so that positions 11 to 16 line up with
    // the book query's. Only the book query applies visibleBooks.
    const QString sql = book ? QStringLiteral("select %1,译者,isbn,版次,页数,分类号,简介 from 图书 where 编号=? and ")
                                   .arg(kBookColumns) + visibleBooks()
                             : QStringLiteral("select %1,'' as 译者,ISSN,'' as 版次,null as 页数,'' as 分类号,简介 "
                                              "from 期刊 where 编号=?").arg(kPeriodicalColumns);
    QSqlQuery q = db.exec(sql, {number});
    if (!q.next())
        return d;
    d.item = readItem(q, kind);
    // A null column gives empty text.
    auto text = [&q](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
    QString state = text(8);
    // The shown state joins the row's 状态 with 已预定 while a live reservation holds the item, for
    // example "不外借, 已预定".
    if (d.item.已预定)
        state += state.isEmpty() ? QStringLiteral("已预定") : QStringLiteral(", 已预定");
    d.values = {{QStringLiteral("编号"), d.item.编号},
                {QStringLiteral("名称"), d.item.名称},
                {QStringLiteral("作者"), d.item.作者},
                {QStringLiteral("译者"), text(11)},
                {QStringLiteral("出版社"), d.item.出版社},
                {QStringLiteral("出版时间"), d.item.出版时间},
                {book ? QStringLiteral("isbn") : QStringLiteral("ISSN"), text(12)},
                {QStringLiteral("版次"), text(13)},
                {QStringLiteral("页数"), text(14)},
                {QStringLiteral("分类号"), text(15)},
                {QStringLiteral("索书号"), d.item.索书号},
                {QStringLiteral("存放位置"), d.item.存放位置},
                {QStringLiteral("数量"), QString::number(d.item.数量)},
                {QStringLiteral("状态"), state},
                {QStringLiteral("简介"), text(16)}};
    return d;
}

FrontPage frontPage(const SharedConnection &db, int count)
{
    FrontPage f;
    // Only the first 系统设置 row is read. With no row, the name and notice stay empty.
    QSqlQuery s = db.exec(QStringLiteral("select 图书馆名, WebNotice from 系统设置"));
    if (s.next()) {
        f.libraryName = s.value(0).toString();
        f.notice = s.value(1).toString();
    }
    const QString visible = QStringLiteral("where ") + visibleBooks();
    // Books without 入库时间 are left out of newest, and books never borrowed are left out of
    // mostBorrowed. 编号 breaks ties, so each list has a fixed order.
    f.newest = items(db, books(), visible + QStringLiteral(" and 入库时间 is not null order by 入库时间 desc, 编号 limit ?"), {count});
    f.mostBorrowed = items(db, books(), visible + QStringLiteral(" and 借出次数 > 0 order by 借出次数 desc, 编号 limit ?"), {count});
    // A recommendation names its book by number; a book since hidden or deleted is left out.
    QSqlQuery r = db.exec(QStringLiteral("select b.编号,b.名称,b.作者,b.出版社,b.出版时间,b.索书号,b.存放位置,b.数量,b.状态,"
                                         "b.预定状况,b.预定到期时间,t.memo from b_tuiJian t join 图书 b on b.编号 = t.编号 "
                                         "where (b.密级 is null or b.密级 = '' or b.密级 = '公开') order by t.id"));
    while (r.next())
        f.recommended << Recommendation{readItem(r, books()), r.value(11).toString()};
    return f;
}

} // namespace WebCatalogue
