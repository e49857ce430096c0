// SPDX-License-Identifier: MIT
#pragma once
#include "circulation/BoundQuery.h"
#include "foundation/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class SharedConnection;
class SqlDialect;

// What the overdue list takes from 系统设置: the fine rule, and the library's name,
// address and telephone for the notices. Read once, when the list opens or a command runs.
struct OverdueTerms {
    bool 启用超期罚金 = false;
    Money 超期每日罚金;
    QString 图书馆名, 地址, 电话;

    // "select * from 系统设置"; a database without its row gives the defaults above.
    // Throws DatabaseError.
    static OverdueTerms read(const SharedConnection &db);
    // The fine so far of a loan overdue by days, as a return would charge it today:
    // days × 超期每日罚金 when days > 0, else 0 (whether fines are on is not asked here).
    Money fineFor(int days) const { return days > 0 ? 超期每日罚金 * days : Money(); }
};

// One overdue loan as a notice lists it.
struct OverdueLoan {
    QString 读者编号, 读者姓名, 单位部门, 班级, 编号, 名称;
    QDate 借阅日期, 应还日期;
    int 超期天数 = 0;
};

// The overdue list as a call list: each open loan due today or earlier (loans due
// today included) with every column of its 借出记录 row and
//   超期天数  today − 应还日期 (0 for a loan due today),
//   预计罚金  the fine so far under terms (Null when 启用超期罚金 is off),
//   联系电话, 单位部门, 班级 of the reader (Null when the reader is gone),
// ordered by id.
namespace OverdueCalls {

BoundQuery query(const QDate &today, const OverdueTerms &terms, const SqlDialect &dialect);

// The fields of query() a notice is made from (and a grid's rows can give).
QStringList loanFields();
// A loan from texts of loanFields(), in that order (dates yyyy-MM-dd).
OverdueLoan loanFromTexts(const QStringList &texts);

// The loans of query() that a notice covers: overdue by a day or more, by 读者编号 and
// then id. Throws DatabaseError.
QList<OverdueLoan> noticeLoans(const SharedConnection &db, const QDate &today, const OverdueTerms &terms);

} // namespace OverdueCalls
