// SPDX-License-Identifier: MIT
#include "circulation/ReturnDesk.h"
#include "circulation/ItemTable.h"
#include "foundation/DayClock.h"
#include "foundation/LoginSession.h"
#include "foundation/SharedConnection.h"

#include <QSqlQuery>

ReturnDesk::ReturnDesk(const SharedConnection &db, const LoginSession &session) : m_db(db), m_session(session)
{
}

// Each non-empty text adds one condition, untrimmed. Example: item "A1" and reader "R7" give
// "select * from 借出记录 where 已还=?   and 编号=? and 读者编号=? order by id" with the values 否, A1 and R7.
BoundQuery ReturnDesk::searchQuery(const QString &item, const QString &barcode, const QString &reader)
{
    // With no criteria the result is a default BoundQuery, whose empty sql the callers read as
    // "nothing to search".
    if (item.isEmpty() && barcode.isEmpty() && reader.isEmpty())
        return {};
    BoundQuery q{QStringLiteral("select * from 借出记录 where 已还=?  "), {QStringLiteral("否")}};
    if (!item.isEmpty()) {
        q.sql += QStringLiteral(" and 编号=?");
        q.values << item;
    }
    if (!barcode.isEmpty()) {
        q.sql += QStringLiteral(" and 条形码=?");
        q.values << barcode;
    }
    if (!reader.isEmpty()) {
        q.sql += QStringLiteral(" and 读者编号=?");
        q.values << reader;
    }
    q.sql += QStringLiteral(" order by id");
    return q;
}

// This applies only when exactly one of item and barcode is given. Example: "A1" typed into the
// number box becomes a search on 条形码="A1" with the same reader.
BoundQuery ReturnDesk::otherKeyQuery(const QString &item, const QString &barcode, const QString &reader)
{
    if (item.isEmpty() == barcode.isEmpty())
        return {};
    const QString text = item.isEmpty() ? barcode : item;
    // The trimmed copy serves only for the checks; the untrimmed text is what gets searched.
    const QString v = text.trimmed();
    // Blank text, or "n" in any case when it would be searched as a barcode, gives no second
    // query.
    if (v.isEmpty() || (!item.isEmpty() && v.compare(QLatin1String("n"), Qt::CaseInsensitive) == 0))
        return {};
    return item.isEmpty() ? searchQuery(text, QString(), reader) : searchQuery(QString(), text, reader);
}

ReturnDesk::Found ReturnDesk::search(const QString &item, const QString &barcode, const QString &reader) const
{
    // Found starts with ok false. It becomes true only once the first query has run.
    Found found;
    const BoundQuery query = searchQuery(item, barcode, reader);
    if (query.sql.isEmpty()) {
        found.message = QStringLiteral("请输入搜索条件!");
        return found;
    }
    QSqlQuery q = m_db.exec(query.sql, query.values);
    while (q.next())
        found.rows << LoanRow::fromRow(q);
    found.ok = true;
    const BoundQuery other = otherKeyQuery(item, barcode, reader);
    // The swapped search runs only when the first one found no rows. otherKey is true only when
    // that second search found something.
    if (found.rows.isEmpty() && !other.sql.isEmpty()) {
        QSqlQuery o = m_db.exec(other.sql, other.values);
        while (o.next())
            found.rows << LoanRow::fromRow(o);
        found.otherKey = !found.rows.isEmpty();
    }
    return found;
}

bool ReturnDesk::loan(qint64 id, LoanRow *row) const
{
    // A missing id returns false and leaves *row untouched.
    QSqlQuery q = m_db.exec(QStringLiteral("select * from 借出记录 where id=?"), {id});
    if (!q.next())
        return false;
    *row = LoanRow::fromRow(q);
    return true;
}

bool ReturnDesk::readerOfCard(const QString &card, QString *reader) const
{
    // Database errors are caught here, so a failed lookup reads the same as an unknown card and
    // never throws.
    try {
        QSqlQuery q = m_db.exec(QStringLiteral("select 读者编号,CardId from 读者库 where CardId=?"), {card});
        if (!q.next())
            return false;
        *reader = q.value(0).toString();
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

ReturnFigures ReturnDesk::figures(const LoanRow &loan) const
{
    // The figures always use today's date and the session's daily fine, so the same loan can give
    // other figures on another day.
    return ReturnFigures::compute(loan.借阅日期, loan.应还日期, loan.租金, m_session.switches.超期每日罚金,
                                  DayClock::today());
}

QString ReturnDesk::fineNotice(const ReturnFigures &figures) const
{
    // The notice is empty when fines are switched off, even if a fine was worked out.
    if (!m_session.switches.启用超期罚金 || figures.罚金.isZero())
        return {};
    return QStringLiteral("超期罚金是:%1 元.").arg(figures.罚金.toString());
}

QString ReturnDesk::shelfOf(const LoanRow &loan) const
{
    bool known = false;
    // A 类别 that names no item table gives an empty shelf and no query. The table name put into the
    // SQL comes only from ItemTables, never from typed text.
    const ItemTable table = ItemTables::fromLoanKind(loan.类别, &known);
    if (!known)
        return {};
    return m_db.scalar(QStringLiteral("select 存放位置 from %1 where 编号=?").arg(ItemTables::name(table)), {loan.编号})
        .toString();
}

ReturnDesk::Input ReturnDesk::proposal(const LoanRow &loan) const
{
    const ReturnFigures f = figures(loan);
    Input in;
    in.days = QString::number(f.实际租期);
    in.rent = f.实际租金.toString();
    in.fine = f.罚金;
    // A loan with no stored condition is proposed as 完好.
    in.condition = loan.物品状况.isEmpty() ? QStringLiteral("完好") : loan.物品状况;
    in.compensation = loan.赔偿金额.toString();
    in.remark = loan.归还备注;
    return in;
}

ReturnDesk::Outcome ReturnDesk::returnLoan(const LoanRow &loan, const Input &input) const
{
    Outcome out;
    bool isNumber = false;
    // All input is checked before any database work. " 3 " is accepted as 3, "-1" is refused as
    // negative and "abc" is refused as not a number.
    const int days = input.days.trimmed().toInt(&isNumber);
    if (!isNumber) {
        out.message = QStringLiteral("\"%1\"不是有效的整数值").arg(input.days);
        return out;
    }
    if (days < 0) {
        out.message = QStringLiteral("实际租期必须是0或正整数!");
        return out;
    }
    Money compensation;
    // An empty compensation box leaves compensation at Money's default. Only text that is not
    // blank must parse.
    if (!input.compensation.trimmed().isEmpty() && !Money::parse(input.compensation, &compensation)) {
        out.message = QStringLiteral("\"%1\"不是有效的赔偿金额").arg(input.compensation);
        return out;
    }
    const LibrarySwitches &s = m_session.switches;
    const Money rent = Money::fromText(input.rent);
    // The debit holds only the charges whose switch is on; compensation is stored but never
    // debited. Example: rent 2.50 and fine 1.00 with both switches on give a debit of 3.50.
    Money debit;
    QString sql = QStringLiteral("update 借出记录 set 已还=?, 归还日期=?, 归还经手人=?, 实际租期=?");
    QVariantList values{QStringLiteral("是"), DayClock::today(), m_session.OperatorName, days};
    // A switched-off charge leaves its column empty, also on a loan that an older
    // version opened with 0 in it.
    if (s.启用租金功能) {
        sql += QStringLiteral(", 实际租金=?");
        values << rent.toSql();
        debit += rent;
    } else {
        sql += QStringLiteral(", 实际租金=null");
    }
    if (s.启用超期罚金) {
        sql += QStringLiteral(", 罚金=?");
        values << input.fine.toSql();
        debit += input.fine;
    } else {
        sql += QStringLiteral(", 罚金=null");
    }
    // The 已还=否 condition makes a second return of the same loan touch no row, even if another
    // counter returned it meanwhile.
    sql += QStringLiteral(", 物品状况=?, 赔偿金额=?, 归还备注=? where id=? and 已还=?");
    values << input.condition << compensation.toSql() << input.remark << loan.id << QStringLiteral("否");

    try {
        Transaction tx(m_db);
        // No row updated means the loan is gone or already returned; the method returns before the
        // commit.
        if (m_db.exec(sql, values).numRowsAffected() < 1) {
            out.message = QStringLiteral("没有找到未还的借阅记录");
            return out;
        }
        // Number, kind and reader are read back from the stored row, not from the caller's
        // LoanRow.
        QSqlQuery r = m_db.exec(QStringLiteral("select 编号, 类别, 读者编号 from 借出记录 where id=?"), {loan.id});
        r.next();
        const QString number = r.value(0).toString();
        const QString kind = r.value(1).toString();
        const QString reader = r.value(2).toString();
        // The query is finished before the next statements run on the connection.
        r.finish();

        // The copy goes back on the shelf unless it was lost; a loan whose item is gone
        // or whose 类别 names no item table still closes.
        bool known = false;
        const ItemTable table = ItemTables::fromLoanKind(kind, &known);
        // Only the exact text 丢失 keeps the copy off the shelf; 破损 or any typed condition still
        // adds one to 数量.
        if (known && input.condition != QStringLiteral("丢失"))
            m_db.exec(QStringLiteral("update %1 set 数量=coalesce(数量,0)+1 where 编号=?").arg(ItemTables::name(table)),
                      {number});
        // Rounding keeps SQLite's stored balance at four decimals.
        const QSqlQuery p = m_db.exec(
            QStringLiteral("update 读者库  set 未还数量=case when coalesce(未还数量,0)>1 then 未还数量-1 else 0 end, "
                           "卡内金额=round(coalesce(卡内金额,0)-?, 4) where 读者编号=?"),
            {debit.toSql(), reader});
        // No matching reader still commits: the loan closes, readerFound is false and nothing is
        // debited.
        out.readerFound = p.numRowsAffected() > 0;
        tx.commit();
        // The balance is read after the commit, so it shows the stored, rounded value.
        if (out.readerFound)
            out.balance = Money::fromVariant(
                m_db.scalar(QStringLiteral("select 卡内金额 from 读者库 where 读者编号=?"), {reader}));
    } catch (const DatabaseError &e) {
        out.message = e.message();
        return out;
    }
    out.ok = true;
    out.message = QStringLiteral("归还完毕!");
    return out;
}
