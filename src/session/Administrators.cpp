// SPDX-License-Identifier: MIT
#include "session/Administrators.h"
#include "foundation/DuplicateName.h"
#include "foundation/SharedConnection.h"
#include "foundation/SqlValues.h"

#include <QSqlQuery>

namespace Administrators {
namespace {

// Runs a write of the row named name; the engine's unique refusal (the name, the
// table's one unique key) becomes the program's own.
QString writeNamed(const SharedConnection &db, const QString &name, const QString &sql, const QVariantList &values)
{
    // A unique refusal becomes the 已经存在 message for name; any other database error reaches the
    // caller unchanged, and success returns empty.
    try {
        db.exec(sql, values);
    } catch (const DatabaseError &e) {
        if (DuplicateName::isUniqueViolation(e))
            return DuplicateName::message(name);
        throw;
    }
    return QString();
}

} // namespace

QString superName()
{
    return QStringLiteral("超级管理员");
}

// The pwd every new row gets from insert(); changePassword() is the only way here to change it.
QString factoryPassword()
{
    return QStringLiteral("8316");
}

const QList<RightBox> &rightBoxes()
{
    // Thirteen boxes; their column spellings are the keys that list() fills and update() reads.
    static const QList<RightBox> boxes{
        {QStringLiteral("qxborrow"), QStringLiteral("借阅")},
        {QStringLiteral("qxReturn"), QStringLiteral("归还")},
        {QStringLiteral("qxRd"), QStringLiteral("读者资料管理")},
        {QStringLiteral("qxQk"), QStringLiteral("期刊资料管理")},
        {QStringLiteral("qxDel"), QStringLiteral("删除数据功能")},
        {QStringLiteral("qxBk"), QStringLiteral("图书资料管理")},
        {QStringLiteral("qxRdXg"), QStringLiteral("修改读者资料")},
        {QStringLiteral("qxQkXg"), QStringLiteral("修改期刊资料")},
        {QStringLiteral("qxBkXg"), QStringLiteral("修改图书资料")},
        {QStringLiteral("qxAdmin"), QStringLiteral("管理员设置管理")},
        {QStringLiteral("qxSysSet"), QStringLiteral("系统设置")},
        {QStringLiteral("qxAddData"), QStringLiteral("添加数据")},
        {QStringLiteral("qxModifyStock"), QStringLiteral("修改库存")},
    };
    return boxes;
}

const QStringList &rightColumns()
{
    // Sixteen columns, spelled partly in other letter case than rightBoxes(), so insert() matches
    // them case-insensitively.
    static const QStringList columns{
        QStringLiteral("qxadmin"), QStringLiteral("qxdel"),    QStringLiteral("qxbk"),
        QStringLiteral("qxrd"),    QStringLiteral("qxqk"),     QStringLiteral("qxwp"),
        QStringLiteral("qxbkxg"),  QStringLiteral("qxrdxg"),   QStringLiteral("qxqkxg"),
        QStringLiteral("qxDjXg"),  QStringLiteral("qxwpxg"),   QStringLiteral("qxborrow"),
        QStringLiteral("qxReturn"), QStringLiteral("qxSysSet"), QStringLiteral("qxAddData"),
        QStringLiteral("qxModifyStock")};
    return columns;
}

QList<Administrator> list(const SharedConnection &db)
{
    QList<Administrator> admins;
    // Reads every row and, for each box column, one boolean converted by SqlValues::toBool;
    // columns without a box are not read.
    QSqlQuery q = db.exec(QStringLiteral("select * from 管理员"));
    while (q.next()) {
        Administrator a;
        a.name = q.value(QStringLiteral("AdminName")).toString();
        for (const RightBox &box : rightBoxes())
            a.rights.insert(box.column, SqlValues::toBool(q.value(box.column)));
        admins << a;
    }
    return admins;
}

QString saveRefusal(const Administrator &admin)
{
    return admin.name.isEmpty() ? QStringLiteral("用户名必须填写！") : QString();
}

QString insert(const SharedConnection &db, const Administrator &admin)
{
    const QString refusal = saveRefusal(admin);
    if (!refusal.isEmpty())
        return refusal;
    // Checked before the write; writeNamed still turns a unique refusal into the same message when
    // another workstation inserts the name in between.
    if (DuplicateName::taken(db, QStringLiteral("管理员"), QStringLiteral("AdminName"), admin.name))
        return DuplicateName::message(admin.name);
    QStringList columns{QStringLiteral("AdminName"), QStringLiteral("pwd")};
    QVariantList values{admin.name, factoryPassword()};
    // Each right column takes the value of the rights key equal to it ignoring case, the last such
    // key if several match; a column with no key is written false.
    for (const QString &column : rightColumns()) {
        columns << column;
        bool on = false;
        for (auto it = admin.rights.cbegin(); it != admin.rights.cend(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0)
                on = it.value();
        values << QVariant(on);
    }
    // One placeholder per column: two plus sixteen rights, eighteen in all.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return writeNamed(db, admin.name,
                      QStringLiteral("insert into 管理员 (%1) values (%2)")
                          .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                      values);
}

QString update(const SharedConnection &db, const QString &oldName, const Administrator &admin)
{
    // Works on a copy so the super administrator's name can be forced back without touching the
    // caller's value.
    Administrator row = admin;
    if (oldName == superName())
        row.name = oldName; // the super administrator keeps its name
    const QString refusal = saveRefusal(row);
    if (!refusal.isEmpty())
        return refusal;
    // oldName is excluded, so keeping one's own name is not a duplicate.
    if (DuplicateName::taken(db, QStringLiteral("管理员"), QStringLiteral("AdminName"), row.name, oldName))
        return DuplicateName::message(row.name);
    QStringList sets{QStringLiteral("AdminName = ?")};
    QVariantList values{row.name};
    // Only the thirteen box columns are written, a box missing from rights as false; keys match
    // exactly here, unlike in insert().
    for (const RightBox &box : rightBoxes()) {
        sets << box.column + QStringLiteral(" = ?");
        values << QVariant(row.rights.value(box.column, false));
    }
    // The where value comes last: AdminName, thirteen rights, then oldName, fifteen values for
    // fifteen marks.
    values << oldName;
    return writeNamed(db, row.name,
                      QStringLiteral("update 管理员 set %1 where AdminName = ?").arg(sets.join(QStringLiteral(", "))),
                      values);
}

QString deleteRefusal(const QString &name)
{
    return name == superName() ? QStringLiteral("超级管理员 不能删除！") : QString();
}

QString deleteQuestion(const QString &name)
{
    // Note the space after the opening quote: X gives 您是否要删除" X".
    return QStringLiteral("您是否要删除\" ") + name + QStringLiteral("\"");
}

QString remove(const SharedConnection &db, const QString &name)
{
    const QString refusal = deleteRefusal(name);
    if (!refusal.isEmpty())
        return refusal;
    // A name with no row deletes nothing and still returns empty; nothing here catches database
    // errors.
    db.exec(QStringLiteral("delete from 管理员 where AdminName = ?"), {name});
    return QString();
}

PasswordChange changePassword(const SharedConnection &db, const QString &operatorName,
                              const QString &oldPassword, const QString &newPassword,
                              const QString &confirmation)
{
    // The name matches as names do; the password exactly, letter case included.
    QSqlQuery q = db.exec(QStringLiteral("select * from 管理员 where adminname = ?"), {operatorName});
    QString storedName;
    bool found = false;
    // Several rows may match the name as the database compares it; the first whose pwd equals
    // oldPassword wins.
    while (!found && q.next()) {
        if (q.value(QStringLiteral("pwd")).toString() == oldPassword) {
            found = true;
            // The stored spelling of the name, used in the update below.
            storedName = q.value(QStringLiteral("AdminName")).toString();
        }
    }
    // The old password is checked first, so a wrong one is reported even when the new ones
    // disagree.
    if (!found)
        return {false, QStringLiteral("旧密码输入错误！")};
    if (newPassword != confirmation)
        return {false, QStringLiteral("两次输入的新密码不一致！")};
    // An empty new password is stored as empty text, not Null.
    const QString stored = newPassword.isNull() ? QStringLiteral("") : newPassword;
    // Addresses the row by its stored name, not by operatorName as typed.
    db.exec(QStringLiteral("update 管理员 set pwd = ? where AdminName = ?"), {stored, storedName});
    return {true, QStringLiteral("修改成功！")};
}

} // namespace Administrators
