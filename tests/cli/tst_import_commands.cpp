// SPDX-License-Identifier: MIT
// bookctl marc and bookctl import, as a script sees them: one line per record, the
// counts and failed rows of an import, the password and right refusals, usage errors.
#define IMPORT_FIXTURE_DIR FIXTURE_DIR "/../../import/fixtures"
#include "../import/ImportFixtures.h"
#include "BookCtl.h"
#include "TestDatabase.h"
#include "foundation/DayClock.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace ImportFixtures;

namespace {
using Run = BookCtlRun;

// Every command goes through runBookCtl. The returned run carries the exit status, the printed
// text, the parsed lines and last(), which the tests read as the final summary line.
Run bookctl(const QStringList &args)
{
    return runBookCtl(args);
}

// MARC files are read from the import tests' fixture folder, found relative to FIXTURE_DIR; the
// path is cleaned once here.
const QString kMarcFixtures = QDir::cleanPath(QStringLiteral(IMPORT_FIXTURE_DIR)); // fixtures/ may not exist
// Row 1 of a sheet is never imported.
const QStringList kHeader{QStringLiteral("表头")};

// Formats the current minute as ten digits, which the clock-numbering check expects at the front
// of a periodical number; for example, 2024-12-08 09:05 gives "2412080905".
QString stamp()
{
    return DayClock::now().toString(QStringLiteral("yyMMddhhmm"));
}
} // namespace

// m_dir is one temporary folder for every slot, and each slot writes its CSV files into it under
// fixed names.
class TestImportCommands : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QStringList target(TestDatabase &t) { return {QStringLiteral("--connect"), t.connectionString()}; }
    // Builds an import command signed by the administrator with a default password. Anything in
    // more goes last; tests swap the operator by finding its name in the returned list.
    QStringList importArgs(TestDatabase &t, const QString &kind, const QString &file,
                           const QStringList &more = {}, const QString &password = QStringLiteral("jukx"))
    {
        return target(t) + QStringList{QStringLiteral("import"), kind, file, QStringLiteral("--operator"),
                                       QStringLiteral("超级管理员"), QStringLiteral("--password"), password}
            + more;
    }

private slots:
    // marc prints one JSON object per record and then a summary line.
    void marcPrintsOneLinePerRecord()
    {
        const Run good = bookctl({QStringLiteral("marc"), kMarcFixtures + QStringLiteral("/books.iso")});
        QCOMPARE(good.status, 0);
        // Five records plus the summary make six lines.
        QCOMPARE(good.lines.size(), 6);
        QCOMPARE(good.last(), (QJsonObject{{"ok", true}, {"records", 5}}));
        // The start of the output is compared as text, so both the field values and the key order
        // of the first record are fixed.
        QVERIFY(good.out.startsWith(QStringLiteral(
            "{\"ok\":true,\"名称\":\"红楼梦\",\"作者\":\"(清)曹雪芹著\",\"isbn\":\"7-02-000220-X\",\"价格\":\"59.70\","
            "\"出版地\":\"北京\",\"出版社\":\"人民文学出版社\",\"出版时间\":\"1996.12\",\"页数\":\"1606页\",\"尺寸\":\"20cm\",")));

        // Damaged records are reported where they are, and the reading goes on.
        const Run mixed = bookctl({QStringLiteral("marc"), kMarcFixtures + QStringLiteral("/mixed.mrc")});
        // mixed.mrc holds five records: 1 and 5 are readable and 2 to 4 are damaged. The run exits
        // 1, and the summary counts 2 records and 3 bad ones.
        QCOMPARE(mixed.status, 1);
        QCOMPARE(mixed.lines.size(), 6);
        QCOMPARE(mixed.lines[0].value("名称").toString(), QStringLiteral("红楼梦"));
        // "line" is 1-based, while lines is indexed from 0; that is why record n is at lines[n -
        // 1].
        for (const int line : {2, 3, 4}) {
            // The default of true means a missing "ok" key fails the check instead of reading as
            // false.
            QCOMPARE(mixed.lines[line - 1].value("ok").toBool(true), false);
            QCOMPARE(mixed.lines[line - 1].value("line").toInt(), line);
            QVERIFY(!mixed.lines[line - 1].value("message").toString().isEmpty());
        }
        QCOMPARE(mixed.lines[4].value("名称").toString(), QStringLiteral("围城"));
        QCOMPARE(mixed.last(), (QJsonObject{{"ok", false}, {"records", 2}, {"bad", 3}}));

        // A missing file exits 1 with ok false on the last line; marc without any path is a usage
        // error, 2.
        const Run missing = bookctl({QStringLiteral("marc"), m_dir.filePath(QStringLiteral("none.iso"))});
        QCOMPARE(missing.status, 1);
        QCOMPARE(missing.last().value("ok").toBool(true), false);
        QCOMPARE(bookctl({QStringLiteral("marc")}).status, 2);
    }

    void importsSheets_data() { TestDatabase::addEngines(); }
    void importsSheets()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // Row 1 is the header; the three data rows are sheet rows 2 to 4.
        const QString books = writeCsv(m_dir.filePath(QStringLiteral("books.csv")),
                                       {kHeader, {"x", "1", "一"}, {"y", "2", "二"},
                                        {"z", "3", "三"}});
        // start:1000 numbers the data rows 1000, 1001 and 1002 in file order, as the column check
        // confirms.
        const Run numbered = bookctl(importArgs(t, "books", books, {"--numbering", "start:1000"}));
        QCOMPARE(numbered.status, 0);
        QCOMPARE(numbered.out.trimmed(), QStringLiteral("{\"ok\":true,\"inserted\":3,\"failed\":0,\"failedRows\":[]}"));
        QCOMPARE(column(t.db(), "图书", "编号"), (QStringList{"1000", "1001", "1002"}));

        // Again from 1001: two numbers are taken, one row goes in; exit 1 for the failures.
        const Run again = bookctl(importArgs(t, "books", books, {"--numbering", "start:1001"}));
        QCOMPARE(again.status, 1);
        QCOMPARE(again.last().value("inserted").toInt(), 1);
        QCOMPARE(again.last().value("failed").toInt(), 2);
        const QJsonArray failed = again.last().value("failedRows").toArray();
        QCOMPARE(failed.size(), 2);
        // With start:1001 the rows get 1001, 1002 and 1003. 1001 and 1002 already exist, so sheet
        // rows 2 and 3 fail and row 4 goes in as 1003; rows are counted with the header as row 1.
        QCOMPARE(failed[0].toObject().value("row").toInt(), 2);
        QCOMPARE(failed[1].toObject().value("row").toInt(), 3);
        QVERIFY(!failed[0].toObject().value("message").toString().isEmpty());

        const QString readers = writeCsv(m_dir.filePath(QStringLiteral("readers.csv")),
                                         {kHeader, {"R1", "甲"}, {"", ""}, {"R3", "丙"}});
        // The wholly empty sheet row 3 ends the reader import: endedAtRow is 3 and only R1 goes
        // in, so R3 after it is not imported. The run still exits 0.
        const Run r = bookctl(importArgs(t, "readers", readers));
        QCOMPARE(r.status, 0);
        QCOMPARE(r.last().value("inserted").toInt(), 1);
        QCOMPARE(r.last().value("endedAtRow").toInt(), 3);
        // 登记人 is filled with the operator's name followed by a fixed suffix.
        QCOMPARE(storedText(t.db(), "读者库", "登记人"), QStringLiteral("超级管理员 导入的"));

        // The second loan row leaves 编号, the fifth column, empty; it is skipped and listed by its
        // sheet row, 3.
        const QString loans = writeCsv(m_dir.filePath(QStringLiteral("loans.csv")),
                                       {kHeader, {"R1", "", "甲", "", "B1", "一"},
                                        {"R1", "", "甲", "", "", "无编号"}});
        const Run l = bookctl(importArgs(t, "loans", loans));
        QCOMPARE(l.status, 0);
        QCOMPARE(l.last().value("inserted").toInt(), 1);
        QCOMPARE(l.last().value("skippedRows").toArray(), QJsonArray{3});
        QVERIFY(!l.last().contains("blankRows")); // a row without 编号 is no blank row

        // A wholly blank row is left out and counted, as the window's "跳过空行" counts it.
        const QString gaps = writeCsv(m_dir.filePath(QStringLiteral("gaps.csv")), {kHeader, {"", " "}, {"L1", "9", "九"}});
        const Run g = bookctl(importArgs(t, "books", gaps));
        QCOMPARE(g.status, 0);
        QCOMPARE(g.last().value("inserted").toInt(), 1);
        QCOMPARE(g.last().value("skippedRows").toArray(), QJsonArray{2});
        QCOMPARE(g.last().value("blankRows").toInt(), 1);

        const QString periodicals = writeCsv(m_dir.filePath(QStringLiteral("qk.csv")),
                                             {kHeader, {"", "读者"}});
        // The stamp is taken both before and after the run, so the check still passes if the
        // minute turns during the import. The expected number is that stamp followed by 2, which
        // matches the sheet row of the only data row.
        const QString before = stamp();
        const Run q = bookctl(importArgs(t, "periodicals", periodicals, {"--numbering", "clock"}));
        QCOMPARE(q.status, 0);
        const QString number = storedText(t.db(), "期刊", "编号");
        QVERIFY2(number == before + "2" || number == stamp() + "2", qPrintable(number));
    }

    void importsMarcFromStartPlusOne_data() { TestDatabase::addEngines(); }
    // With --start 100, the books are numbered from 101, as the 编号 check shows.
    void importsMarcFromStartPlusOne()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // The command is assembled by hand so that --today comes before import: target(t), then
        // --today, then importArgs without its first two entries, which are its own --connect
        // pair.
        const Run r = bookctl(target(t) + QStringList{"--today", "2024-12-08"}
                              + importArgs(t, "marc", kMarcFixtures + "/mixed.mrc", {"--start", "100"}).mid(2));
        // Two readable records; the three damaged ones are listed by their record number.
        QCOMPARE(r.status, 1);
        QCOMPARE(r.last().value("inserted").toInt(), 2);
        QCOMPARE(r.last().value("failed").toInt(), 3);
        QJsonArray rows;
        for (const QJsonValue &f : r.last().value("failedRows").toArray())
            rows << f.toObject().value("row");
        QCOMPARE(rows, (QJsonArray{2, 3, 4}));
        QCOMPARE(column(t.db(), "图书", "编号"), (QStringList{"101", "102"}));
        // The page count keeps only the number, so 1606页 from the first record is stored as 1606;
        // the other stored value is 0.
        QCOMPARE(column(t.db(), "图书", "页数"), (QStringList{"1606", "0"}));
        // --today fixes 入库时间 to midnight of the given day for every imported book.
        QCOMPARE(column(t.db(), "图书", "入库时间"), (QStringList{"2024-12-08 00:00:00", "2024-12-08 00:00:00"}));

        // A second import into the same database from 200 uses 201 to 205, which do not clash with
        // 101 and 102; all five go in and the run exits 0.
        const Run good = bookctl(importArgs(t, "marc", kMarcFixtures + "/books.iso", {"--start", "200"}));
        QCOMPARE(good.status, 0);
        QCOMPARE(good.last().value("inserted").toInt(), 5);
    }

    void refusals_data() { TestDatabase::addEngines(); }
    void refusals()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        const QString books = writeCsv(m_dir.filePath(QStringLiteral("r.csv")),
                                       {kHeader, {"B1", "1", "一"}});
        // The import password is compared case-sensitively: the upper-case form is refused with
        // this exact line.
        const Run wrong = bookctl(importArgs(t, "books", books, {}, QStringLiteral("JUKX")));
        QCOMPARE(wrong.status, 1);
        QCOMPARE(wrong.out.trimmed(), QStringLiteral("{\"ok\":false,\"message\":\"密码错误!\"}"));
        // MARC import refuses a wrong password too, and neither refusal leaves a book behind.
        const Run wrongMarc = bookctl(importArgs(t, "marc", kMarcFixtures + "/books.iso", {"--start", "1"}, "x"));
        QCOMPARE(wrongMarc.last().value("message").toString(), QStringLiteral("密码错误!"));
        QCOMPARE(t.db().scalar(QStringLiteral("select count(*) from 图书")).toInt(), 0);

        // 小王 is added without qxadmin.
        t.db().exec(QStringLiteral("insert into 管理员(AdminName,pwd,qxadmin) values(?,?,?)"),
                    {QStringLiteral("小王"), QStringLiteral("1"), false});
        // Periodicals, loans and MARC import each need the admin right. The books CSV serves for
        // all of them, and the test expects the right refusal, not a file error.
        for (const char *kind : {"periodicals", "loans", "marc"}) {
            QStringList args = importArgs(t, QString::fromLatin1(kind), books, QString::fromLatin1(kind) == "marc"
                                                              ? QStringList{"--start", "1"} : QStringList{});
            // Only the operator's name is swapped; the import password stays the one importArgs
            // passes, which differs from 小王's stored pwd.
            args[args.indexOf(QStringLiteral("超级管理员"))] = QStringLiteral("小王");
            const Run r = bookctl(args);
            QCOMPARE(r.status, 1);
            QCOMPARE(r.last().value("message").toString(), QStringLiteral("没有管理员权限!"));
        }
        QStringList asWang = importArgs(t, "books", books);
        asWang[asWang.indexOf(QStringLiteral("超级管理员"))] = QStringLiteral("小王");
        // The books import succeeds for 小王 with that same password, so the check is not against
        // the operator's own pwd.
        QCOMPARE(bookctl(asWang).status, 0); // books need no right

        QStringList nobody = importArgs(t, "books", books);
        nobody[nobody.indexOf(QStringLiteral("超级管理员"))] = QStringLiteral("无名");
        // An operator who is not in 管理员 is refused by name.
        QCOMPARE(bookctl(nobody).last().value("message").toString(), QStringLiteral("没有这个管理员: 无名"));

        // An unreadable file exits 1 with a message that names the file.
        const Run unreadable = bookctl(importArgs(t, "books", m_dir.filePath(QStringLiteral("none.xlsx"))));
        QCOMPARE(unreadable.status, 1);
        QVERIFY(unreadable.last().value("message").toString().contains(QStringLiteral("none.xlsx")));
    }

    // Every row here must exit 2. The files named in the rows are never created; the arguments
    // alone are wrong.
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no password") << QStringList{"import", "books", "f.csv", "--operator", "超级管理员"};
        QTest::newRow("unknown kind") << QStringList{"import", "cds", "f.csv", "--operator", "a", "--password", "jukx"};
        QTest::newRow("loans have no numbering")
            << QStringList{"import", "loans", "f.csv", "--operator", "a", "--password", "jukx", "--numbering", "clock"};
        QTest::newRow("bad numbering")
            << QStringList{"import", "books", "f.csv", "--operator", "a", "--password", "jukx", "--numbering", "start:x"};
        QTest::newRow("marc without start") << QStringList{"import", "marc", "f.iso", "--operator", "a", "--password", "jukx"};
        QTest::newRow("marc start with a letter")
            << QStringList{"import", "marc", "f.iso", "--operator", "a", "--password", "jukx", "--start", "1a"};
    }
    void usage()
    {
        QFETCH(QStringList, args);
        // A SQLite database is enough here; each row is refused before any import takes place.
        TestDatabase t(QStringLiteral("sqlite"));
        QCOMPARE(bookctl(target(t) + args).status, 2);
    }
};

QTEST_GUILESS_MAIN(TestImportCommands)
#include "tst_import_commands.moc"
