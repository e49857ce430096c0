// SPDX-License-Identifier: MIT
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class SharedConnection;

// What the web catalogue shows of books and periodicals: searches, one item's details and
// the lists of the front page. A book whose 密级 is set and is not "公开" is never shown.
// Only the columns a reader may see are read; who reserved an item is never told.
namespace WebCatalogue {

inline QString books() { return QStringLiteral("图书"); }
inline QString periodicals() { return QStringLiteral("期刊"); }
constexpr int kPageSize = 20;

// One line of a result list.
struct Item {
    QString 类别; // 图书 or 期刊
    QString 编号, 名称, 作者, 出版社, 出版时间, 索书号, 存放位置;
    int 数量 = 0;
    bool 不外借 = false;
    bool 已预定 = false;
};

// The search fields, in the order the page offers them.
const QStringList &fields();

struct SearchResult {
    int total = 0;
    QList<Item> rows; // the page asked for
};
// Books, then periodicals, whose field holds the text (as book management's substring
// search matches); for periodicals isbn searches ISSN, and 作者 and 分类号 find none.
// page counts from 1. An empty text finds nothing. Throws DatabaseError.
SearchResult search(const SharedConnection &db, const QString &field, const QString &text, int page);

// The details of one item, as label and value, in the order the page shows them; empty
// when there is no such visible item.
struct Detail {
    Item item;
    QList<QPair<QString, QString>> values;
    bool found() const { return !values.isEmpty(); }
};
Detail details(const SharedConnection &db, const QString &kind, const QString &number);

// The front page: the library's name and notice, the newest books, the recommended ones
// with their reasons, the most borrowed.
struct Recommendation {
    Item item;
    QString reason;
};
struct FrontPage {
    QString libraryName;
    QString notice;
    QList<Item> newest;
    QList<Recommendation> recommended;
    QList<Item> mostBorrowed;
};
FrontPage frontPage(const SharedConnection &db, int count = 10);

// The condition that leaves out books not open to the public.
QString visibleBooks();

} // namespace WebCatalogue
