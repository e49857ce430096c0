// SPDX-License-Identifier: MIT
#include "readers/ReaderRegistry.h"
#include "foundation/AdminLog.h"
#include "foundation/DayClock.h"
#include "foundation/SharedConnection.h"
#include "readers/IncomeJournal.h"

#include <QSqlQuery>

namespace ReaderRegistry {
namespace {

// A box's value as stored: trimmed; an empty box is Null, so that an empty card
// number never matches another empty one.
QVariant stored(const QString &text)
{
    // Blanks around the text are dropped, so " A1 " is stored as "A1" and "   " as Null.
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QVariant storedDate(const QDate &d)
{
    // An invalid date is stored as Null.
    return d.isValid() ? QVariant(d) : QVariant();
}

// Runs the statement and collects the first column of each row as text, in result order.
QStringList firstColumn(const SharedConnection &db, const QString &sql)
{
    QStringList names;
    QSqlQuery q = db.exec(sql);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Runs one optional statement in a savepoint of its own; an error there is dropped.
void optional(const SharedConnection &db, const QString &name, const QString &sql,
              const QVariantList &values)
{
    // The savepoint confines a failure to this one statement, so the enclosing transaction can
    // still commit; after a rollback the savepoint is released as well.
    db.savepoint(name);
    try {
        db.exec(sql, values);
        db.releaseSavepoint(name);
    } catch (const DatabaseError &) {
        db.rollbackToSavepoint(name);
        db.releaseSavepoint(name);
    }
}

} // namespace

QDate defaultValidUntil()
{
    // 14600 days after DayClock's today.
    return DayClock::today().addDays(14600);
}

QString missingRequired(const ReaderForm &form)
{
    // Blanks only count as empty: the row stores the boxes trimmed, and a number of
    // blanks would reach the database as no number at all.
    if (form.number.trimmed().isEmpty() || form.name.trimmed().isEmpty() || form.category.trimmed().isEmpty())
        return QStringLiteral("字体加重的项目必须填写!");
    return {};
}

Registration registerReader(const SharedConnection &db, const ReaderForm &form, Money openingFee,
                            const QString &operatorName)
{
    // The time is taken once, so 登记日期 and the TmpA marker carry the same moment.
    const QDateTime now = DayClock::now();
    Registration r;
    // The trimmed number equals the value stored(form.number) writes, so the photo and TmpA
    // updates find the new row.
    r.number = form.number.trimmed();
    r.py = ReaderPinyin(form.name);

    // If any statement before commit() throws, the transaction is left uncommitted.
    Transaction t(db);
    db.exec(QStringLiteral("insert into 读者库 (读者编号,CardId,读者姓名,性别,类别,有效证件,证件号码,联系电话,"
                           "登记日期,有效期,班级,院系,单位部门,住址,备注,py,登记人,状态,密码,未还数量,累计借阅次数) "
                           "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {stored(form.number), stored(form.cardId), stored(form.name), stored(form.sex),
             stored(form.category), stored(form.document), stored(form.documentNumber), stored(form.phone),
             now, storedDate(form.validUntil), stored(form.className), stored(form.department),
             stored(form.unit), stored(form.address), stored(form.remark), stored(r.py), operatorName,
             QStringLiteral("正常"), defaultPassword(), 0, 0});
    if (!form.photo.isEmpty())
        optional(db, QStringLiteral("reader_photo"), QStringLiteral("update 读者库 set pic=? where 读者编号=?"),
                 {form.photo, r.number});
    // TmpA gets the time formatted as yyyy-MM-dd hh:mm:ss followed by "+A".
    optional(db, QStringLiteral("reader_tmpa"), QStringLiteral("update 读者库 set TmpA=? where 读者编号=?"),
             {now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral("+A"), r.number});
    // A fee of zero or less writes no 收入 row; the entry is dated at midnight of today, not at the
    // registration time, and carries the number untrimmed.
    if (openingFee > Money()) {
        IncomeJournal::Entry fee;
        fee.item = QStringLiteral("开户费");
        fee.time = QDateTime(DayClock::today(), QTime(0, 0));
        fee.readerNumber = form.number; // as typed
        fee.readerName = form.name;
        fee.amount = openingFee;
        fee.operatorName = operatorName;
        fee.remark = QString();
        IncomeJournal::append(db, fee);
        r.feeJournalled = true;
    }
    t.commit();
    return r;
}

bool load(const SharedConnection &db, const QString &number, ReaderForm *form)
{
    // Only the first matching row is used.
    QSqlQuery q = db.exec(QStringLiteral("select * from 读者库 where 读者编号=?"), {number});
    if (!q.next())
        return false;
    *form = ReaderForm::fromRow(q);
    return true;
}

QString defaultPassword()
{
    return QStringLiteral("8316");
}

QString editedPinyin(const QString &storedName, const QString &storedPy, const QString &name)
{
    // Both names are trimmed before they are compared: a stored "张三" and a typed " 张三 " count as
    // the same, so the stored py is kept.
    return name.trimmed() == storedName.trimmed() ? storedPy : ReaderPinyin(name);
}

bool update(const SharedConnection &db, const QString &oldNumber, const ReaderForm &form)
{
    Transaction t(db);
    QVariant py, password;
    {
        // The name, py and password are read inside the same transaction as the update.
        QSqlQuery before = db.exec(QStringLiteral("select 读者姓名, py, 密码 from 读者库 where 读者编号=?"), {oldNumber});
        if (!before.next())
            return false;
        // What the operator left alone is written back exactly as stored.
        const bool sameName = form.name.trimmed() == before.value(0).toString().trimmed();
        // The stored py is kept as a QVariant, so a stored Null stays Null; a changed name gets
        // the py of the new name, trimmed, with an empty result stored as Null.
        py = sameName ? before.value(1) : stored(ReaderPinyin(form.name));
        // The password is compared untrimmed; a stored Null reads as empty, so an empty box keeps
        // the Null, and a changed text is written as typed.
        password = form.password == before.value(2).toString()
                       ? before.value(2)
                       : (form.password.isEmpty() ? QVariant() : QVariant(form.password));
    }
    QSqlQuery q = db.exec(QStringLiteral("update 读者库 set 读者编号=?,CardId=?,读者姓名=?,性别=?,类别=?,有效证件=?,"
                                         "证件号码=?,联系电话=?,登记日期=?,有效期=?,班级=?,院系=?,单位部门=?,"
                                         "住址=?,备注=?,py=?,密码=?,pic=? where 读者编号=?"),
                          {stored(form.number), stored(form.cardId), stored(form.name), stored(form.sex),
                           stored(form.category), stored(form.document), stored(form.documentNumber),
                           stored(form.phone),
                           form.registered.isValid() ? QVariant(form.registered) : QVariant(),
                           storedDate(form.validUntil), stored(form.className), stored(form.department),
                           stored(form.unit), stored(form.address), stored(form.remark),
                           py, password,
                           form.photo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(form.photo),
                           oldNumber});
    // The result is read before commit, and the transaction commits even when no row matched.
    const bool found = q.numRowsAffected() > 0;
    t.commit();
    return found;
}

QString stateLogDetail(const QString &number, const QString &name, const QString &state,
                       const QString &remark)
{
    // For number A01, name N, state 停用 and remark x the text is "读者编号:A01,姓名:N,状态改为:[停用],x".
    return QStringLiteral("读者编号:") + number + QStringLiteral(",姓名:") + name + QStringLiteral(",状态改为:[") +
           state + QStringLiteral("],") + remark;
}

void changeState(const SharedConnection &db, const QString &number, const QString &name,
                 const QString &state, const QString &remark, const QString &operatorName)
{
    Transaction t(db);
    // An empty state is written as Null; the state update and the log row commit together.
    db.exec(QStringLiteral("update 读者库 set 状态=? where 读者编号=?"),
            {state.isEmpty() ? QVariant() : QVariant(state), number});
    AdminLog(db, QStringLiteral("修改状态"), stateLogDetail(number, name, state, remark), operatorName);
    t.commit();
}

QStringList stateChoices(const QString &stored)
{
    // A stored 挂失 gives 正常, 停用, 挂失; a stored 正常 or 停用 adds nothing.
    QStringList choices{QStringLiteral("正常"), QStringLiteral("停用")};
    if (!choices.contains(stored))
        choices << stored;
    return choices;
}

int remove(const SharedConnection &db, const QString &number)
{
    Transaction t(db);
    QSqlQuery q = db.exec(QStringLiteral("delete from 读者库 where 读者编号=?"), {number});
    // The affected-row count is read before commit, and 0 is returned when no row had that number.
    const int n = q.numRowsAffected();
    t.commit();
    return n;
}

QStringList categoryNames(const SharedConnection &db)
{
    // The categories come in the order the database returns them; the select has no order by.
    return firstColumn(db, QStringLiteral("select 类别名 from 读者类别"));
}

QStringList unitNames(const SharedConnection &db)
{
    return firstColumn(db, QStringLiteral("select 单位名称 from 单位名称"));
}

QStringList documentNames(const SharedConnection &db)
{
    return firstColumn(db, QStringLiteral("select 证件名 from 证件名"));
}

} // namespace ReaderRegistry
