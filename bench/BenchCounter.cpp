// SPDX-License-Identifier: MIT
// The counter: sign-in, reader and item lookups, lending, returning, renewal, top-up
// and the overdue list, through the same cores the windows call.
#include "BenchContext.h"

#include "circulation/LendingDesk.h"
#include "circulation/OpenLoans.h"
#include "circulation/RenewalDesk.h"
#include "circulation/ReturnDesk.h"
#include "foundation/DayClock.h"
#include "foundation/GridModel.h"
#include "readers/CardAccount.h"
#include "session/SignIn.h"

#include <QSqlQuery>
#include <random>

// Runs one measured step and turns a DatabaseError or any std::exception into a row for that
// operation and engine, with "failed: " and the message as its note, so one failing step still
// leaves the later steps measured; exceptions of any other type are not caught here and leave
// guarded.
void BenchContext::guarded(const QString &operation, const std::function<void()> &work)
{
    try {
        work();
    } catch (const DatabaseError &e) {
        table.missing(operation, engine, QStringLiteral("failed: ") + e.message());
    } catch (const std::exception &e) {
        table.missing(operation, engine, QStringLiteral("failed: ") + QString::fromLocal8Bit(e.what()));
    }
}

namespace {
// Collects the first column of every result row as text, in the order the query returns them; a
// statement with no rows gives an empty list.
QStringList column(const SharedConnection &db, const QString &sql, const QVariantList &values = {})
{
    QStringList list;
    QSqlQuery q = db.exec(sql, values);
    while (q.next())
        list << q.value(0).toString();
    return list;
}

std::mt19937 &rng()
{
    // A single generator with a fixed seed, shared by every pick in this file, so the sequence of
    // chosen readers and items repeats from one program run to the next as long as the picks come
    // in the same order.
    static std::mt19937 r(7);
    return r;
}

QString any(const QStringList &list)
{
    // The list must not be empty, since its size is the divisor of the modulo; benchCounter checks
    // the sizes of both lists before any pick.
    return list.at(int(rng()() % quint32(list.size())));
}

// A reader and the item numbers a lend actually recorded for them, kept so that renewal and return
// work on loans that are really open.
struct Lent {
    QString reader;
    QStringList items;
};
} // namespace

void benchSignIn(BenchContext &c)
{
    const QString op = QStringLiteral("sign-in (switches, name, password)");
    // Each run builds a fresh LoginSession, so loading the switches and signing in are both inside
    // the timed part; a refused sign-in throws and guarded records the step as failed.
    c.guarded(op, [&] {
        c.table.measure(op, c.engine, c.runs * 2, 0, [&](const BenchTable::Stopwatch &time) {
            LoginSession s;
            time([&] {
                SignIn::loadSwitches(c.db, s);
                if (!SignIn::signIn(c.db, s, QStringLiteral("超级管理员"), QStringLiteral("8316")).ok)
                    throw DatabaseError(QStringLiteral("sign-in refused"));
            });
        });
    });
}

void benchCounter(BenchContext &c)
{
    const QDate today = DayClock::today();
    // Only readers in normal state with nothing out and a validity date after today are taken, so
    // each of them can take a new loan.
    const QStringList readers =
        column(c.db, QStringLiteral("select 读者编号 from 读者库 where 状态=? and 未还数量=0 and 有效期>?"),
               {QStringLiteral("正常"), today});
    const QStringList books = column(
        c.db, QStringLiteral("select 编号 from 图书 where 数量>=1 and 状态=? and 预定状况 is null"), {QStringLiteral("正常")});
    // Lends take readers in order, one per run, over runs * 2 runs, so this floor keeps any reader
    // from lending twice; with runs 20 it asks for at least 50 readers.
    if (readers.size() < 2 * c.runs + 10 || books.size() < 10) {
        c.table.missing(QStringLiteral("counter"), c.engine, QStringLiteral("too few readers or books to lend"));
        return;
    }

    // Goal notes are added only on server dialects.
    const bool server = c.db.dialect().isServer();
    const QString lookup = QStringLiteral("reader lookup (读者编号)");
    c.guarded(lookup, [&] {
        Measurement &m = c.table.measure(lookup, c.engine, c.runs * 5, 0, [&](const BenchTable::Stopwatch &time) {
            const QString r = any(readers);
            time([&] {
                if (!LendingReaderLookup::find(c.db, c.session, r).ok)
                    throw DatabaseError(QStringLiteral("reader refused: ") + r);
            });
        });
        if (server)
            m.note = goalNote(m.median(), 0.5, "ms");
    });

    const QString item = QStringLiteral("item lookup (编号, checks)");
    c.guarded(item, [&] {
        // One desk serves every run, and a reader is looked up before timing, so each run times
        // only the item lookup and its admission.
        LendingDesk desk(c.db, c.session);
        desk.lookUpReader(readers.first());
        c.table.measure(item, c.engine, c.runs * 5, 0, [&](const BenchTable::Stopwatch &time) {
            const QString b = any(books);
            time([&] {
                const LendingDesk::Found f = desk.findItems(ItemTable::Book, ItemKey::Number, b);
                if (f.rows.isEmpty())
                    throw DatabaseError(QStringLiteral("no book ") + b);
                desk.admit(f.rows.first());
            });
            // Admitted lines are removed after each run, from the last index down so each index is
            // still in range when it is removed, and the pending list never grows from run to run.
            for (int i = int(desk.pending().size()) - 1; i >= 0; --i)
                desk.removeLine(i);
        });
    });

    const QString barcode = QStringLiteral("item lookup (条形码)");
    c.guarded(barcode, [&] {
        c.table.measure(barcode, c.engine, c.runs * 5, 0, [&](const BenchTable::Stopwatch &time) {
            // Derives a barcode from a book number; for number 1050000 it gives 80000000 + 50000 =
            // 80050000. The lookup's result is not checked, so a code that finds nothing still
            // counts as a run.
            const QString code = QString::number(80000000 + (any(books).toInt() - 1000000));
            time([&] { LendingItems::find(c.db, ItemTable::Book, ItemKey::Barcode, code); });
        });
    });

    // Lending: a reader and two items typed, then 借出; the time is per item.
    QList<Lent> lent;
    // Walks the reader list in order so each lend run gets its own reader.
    int readerIndex = 0;
    int refused = 0;
    const QString lend = QStringLiteral("lend: reader + 2 items + 借出, per item");
    c.guarded(lend, [&] {
        Measurement &m = c.table.measure(lend, c.engine, c.runs * 2, 0, [&](const BenchTable::Stopwatch &time) {
            LendingDesk desk(c.db, c.session);
            Lent l{readers.at(readerIndex++ % readers.size()), {any(books), any(books)}};
            // Redraws the second book until it differs from the first, so one run never asks for
            // the same item twice.
            while (l.items.at(1) == l.items.at(0))
                l.items[1] = any(books);
            LendingDesk::LendResult r;
            time([&] {
                desk.lookUpReader(l.reader);
                for (const QString &b : std::as_const(l.items)) {
                    const LendingDesk::Found f = desk.findItems(ItemTable::Book, ItemKey::Number, b);
                    // An item that finds no row is skipped, and the lend goes on with whatever
                    // lines were admitted.
                    if (!f.rows.isEmpty())
                        desk.admit(f.rows.first());
                }
                r = desk.lend(false);
            });
            // An item whose last copy an earlier run took is refused at its check.
            l.items.clear();
            for (const LentLoan &loan : std::as_const(r.loans))
                l.items << loan.编号;
            if (r.ok && r.loans.size() == 2)
                lent << l;
            else
                ++refused;
        }, 0);
        // Each run lends two items, so a run of 12 ms is recorded as 6 ms per item.
        for (double &v : m.ms)
            v /= 2; // per item
        if (server)
            m.note = goalNote(m.median(), 5, "ms");
        // Joins the refusal count onto any goal note with "; ", for example "goal <= 5 ms; 3 of 40
        // lends not of two items".
        if (refused)
            m.note += (m.note.isEmpty() ? QString() : QStringLiteral("; "))
                      + QStringLiteral("%1 of %2 lends not of two items").arg(refused).arg(m.ms.size());
    });

    const QString renew = QStringLiteral("renewal (find loan, new due date)");
    c.guarded(renew, [&] {
        int i = 0;
        // The run count is capped by the kept lends; with none the measure makes zero runs and the
        // modulo by lent's size below is never reached.
        c.table.measure(renew, c.engine, std::min<int>(c.runs, int(lent.size())), 0,
                        [&](const BenchTable::Stopwatch &time) {
                            const Lent &l = lent.at(i++ % lent.size());
                            time([&] {
                                // Renews the reader's first lent item to a due date 45 days after
                                // today; failing to find the loan or a refused renewal both throw.
                                const RenewalDesk::Found f = RenewalDesk::find(c.db, l.reader, l.items.first());
                                QString message;
                                if (!f.ok || !RenewalDesk::renew(c.db, f.loan.id, today.addDays(45), &message))
                                    throw DatabaseError(QStringLiteral("renewal refused"));
                            });
                        }, 0);
    });

    const QString back = QStringLiteral("return: find loan + 归还, per item");
    c.guarded(back, [&] {
        // One pair per lent item, so 18 kept lends give 36 returns; i walks the pairs without
        // wrapping, so each loan is returned once, including loans renewed in the previous step.
        QList<QPair<QString, QString>> loans;
        for (const Lent &l : std::as_const(lent))
            for (const QString &b : l.items)
                loans << qMakePair(l.reader, b);
        int i = 0;
        ReturnDesk desk(c.db, c.session);
        c.table.measure(back, c.engine, int(loans.size()), 0, [&](const BenchTable::Stopwatch &time) {
            const auto &loan = loans.at(i++);
            time([&] {
                const ReturnDesk::Found f = desk.search(loan.second, QString(), loan.first);
                if (f.rows.isEmpty())
                    throw DatabaseError(QStringLiteral("no open loan of ") + loan.second);
                const LoanRow &row = f.rows.first();
                // The desk's own proposal for the row is passed straight to returnLoan.
                if (!desk.returnLoan(row, desk.proposal(row)).ok)
                    throw DatabaseError(QStringLiteral("return refused"));
            });
        }, 0);
    });

    const QString topUp = QStringLiteral("top-up (balance + 收入 row)");
    c.guarded(topUp, [&] {
        c.table.measure(topUp, c.engine, c.runs * 2, 0, [&](const BenchTable::Stopwatch &time) {
            const QString r = any(readers);
            time([&] {
                // Adds 20 yuan to a randomly chosen reader, recorded under the session's operator
                // name.
                if (!CardAccount::topUp(c.db, r, Money::fromYuan(20), QString(), c.session.OperatorName).ok)
                    throw DatabaseError(QStringLiteral("top-up refused"));
            });
        });
    });

    const QString overdue = QStringLiteral("overdue list open (grid, count)");
    c.guarded(overdue, [&] {
        // The overdue statement is built once; each run then makes a fresh model, so the timed
        // part is the open and the read of the first cell.
        const BoundQuery q = OpenLoans::overdue(today);
        c.table.measure(overdue, c.engine, c.runs, 0, [&](const BenchTable::Stopwatch &time) {
            GridModel model;
            model.setColumns({GridColumn("id").count(), GridColumn("读者编号"), GridColumn("读者姓名"),
                              GridColumn("名称"), GridColumn("借阅日期"), GridColumn("应还日期")});
            GridQuery g;
            g.setStatement(q.sql, q.values);
            time([&] {
                model.open(c.db, g);
                model.data(model.index(0, 0));
            });
        });
    });
}
