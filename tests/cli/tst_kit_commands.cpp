// SPDX-License-Identifier: MIT
// bookctl export and barcode, as a script sees them: the workbook read back by openpyxl,
// the picture read back by zbarimg, and the refusals.
#include "ExternalTools.h"
#include "PythonScripts.h"
#include "BookCtl.h"
#include "TestDatabase.h"

#include "foundation/Code128A.h"
#include "foundation/Code39.h"
#include "foundation/Money.h"
#include "foundation/Schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = BookCtlRun;

// Every command goes through runBookCtl; the run carries the exit status, the printed text and its
// JSON.
Run bookctl(const QStringList &args)
{
    return runBookCtl(args);
}

// The first sheet as openpyxl reads it: each row a list of [type, value] pairs.
const char *kReadSheet = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows = []
for row in ws.iter_rows():
    rows.append([[type(c.value).__name__, None if c.value is None else str(c.value)] for c in row])
print(json.dumps(rows))
)";

} // namespace

// Reads exported workbooks back through openpyxl and barcode pictures through zbarimg. Tests that
// need one of these tools skip when it is missing.
class TestKitCommands : public QObject
{
    Q_OBJECT

    QJsonArray readSheet(const QString &file)
    {
        QByteArray out;
        QString error;
        // On failure the error is logged and out stays empty, so fromJson fails and the caller
        // gets an empty array; the size checks then fail.
        if (!PythonScripts::run(m_python, {QStringLiteral("-c"), QString::fromUtf8(kReadSheet), file}, &out, &error))
            qWarning() << error;
        return QJsonDocument::fromJson(out).array();
    }

    // m_python is empty when no interpreter with openpyxl is found; the workbook tests skip on
    // that.
    QString m_python;

private slots:
    void initTestCase()
    {
        m_python = PythonScripts::interpreterWith(QStringLiteral("openpyxl"));
    }

    // Every column of the table, headed as the schema spells the names (CardId, not the
    // server's cardid), values typed, Chinese and quotes intact.
    void exportWritesTheTable_data() { TestDatabase::addEngines(); }
    void exportWritesTheTable()
    {
        // The double negation reads as: go on only when an interpreter was found.
        REQUIRE_TOOL(!(m_python.isEmpty()), "openpyxl (Debian python3-openpyxl) is needed to read the workbook back");
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // The first reader fills typed columns: money through Money::toSql, a count, a datetime,
        // and a name holding both quote characters to show they come through unchanged.
        t.db().exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名, CardId, 卡内金额, 未还数量, 登记日期) "
                                   "values (?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("R001"), QStringLiteral("张'三\"丰"), QStringLiteral("C9"),
                     Money::fromText(QStringLiteral("3.5")).toSql(), 2,
                     QDateTime(QDate(2024, 5, 1), QTime(8, 9, 10))});
        // The second reader sets only two columns, so every other cell of its row is null.
        t.db().exec(QStringLiteral("insert into 读者库 (读者编号, 读者姓名) values (?, ?)"),
                    {QStringLiteral("R002"), QStringLiteral("李四")});
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("读者.xlsx"));
        const Run r = bookctl({QStringLiteral("--connect"), t.connectionString(), QStringLiteral("export"),
                               QStringLiteral("读者库"), QStringLiteral("--out"), file});
        QCOMPARE(r.status, 0);
        // The whole reply is compared, including the row count and the output path echoed back.
        QCOMPARE(r.out.trimmed(), QStringLiteral("{\"ok\":true,\"rows\":2,\"file\":\"%1\"}").arg(file));

        const QJsonArray rows = readSheet(file);
        // One header row plus the two readers.
        QCOMPARE(rows.size(), 3);
        QStringList header;
        for (const QJsonValue &cell : rows.at(0).toArray())
            header << cell.toArray().at(1).toString();
        QStringList columns;
        for (const Schema::Column &c : Schema::findTable(QStringLiteral("读者库"))->columns)
            columns << c.name;
        // The header must match the schema's column names in order, which lets the cell lookup
        // below use the schema's order for the data rows.
        QCOMPARE(header, columns);

        const QJsonArray first = rows.at(1).toArray();
        // Looks a column up by its schema name in the first data row; the result is the [type,
        // value] pair the script printed.
        auto cell = [&](const char *column) {
            return first.at(int(columns.indexOf(QString::fromUtf8(column)))).toArray();
        };
        QCOMPARE(cell("读者姓名"), (QJsonArray{"str", "张'三\"丰"}));
        QCOMPARE(cell("CardId"), (QJsonArray{"str", "C9"}));
        // Money is written as a number, so openpyxl reads it back as a float.
        QCOMPARE(cell("卡内金额"), (QJsonArray{"float", "3.5"}));
        // The count is compared as a number, so an int or a float cell both pass.
        QCOMPARE(cell("未还数量").at(1).toString().toDouble(), 2.0);
        QCOMPARE(cell("登记日期"), (QJsonArray{"datetime", "2024-05-01 08:09:10"}));
        // 备注 was not set, so its cell is empty and reads as None.
        QCOMPARE(cell("备注").at(0).toString(), QStringLiteral("NoneType"));
    }

    // An empty table gives the header row; the table name is found in any case.
    void exportEmptyTable_data() { TestDatabase::addEngines(); }
    void exportEmptyTable()
    {
        REQUIRE_TOOL(!(m_python.isEmpty()), "openpyxl (Debian python3-openpyxl) is needed to read the workbook back");
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("t.xlsx"));
        const Run r = bookctl({QStringLiteral("--connect"), t.connectionString(), QStringLiteral("export"),
                               QStringLiteral("B_TUIJIAN"), QStringLiteral("--out"), file});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.json.value("rows").toInt(), 0);
        const QJsonArray rows = readSheet(file);
        QCOMPARE(rows.size(), 1);
        // The eighth header cell, at index 7, must read "memo".
        QCOMPARE(rows.at(0).toArray().at(7).toArray().at(1).toString(), QStringLiteral("memo"));
    }

    // A name that is not a table of the schema is refused before any statement runs,
    // and no file is written.
    void exportRefusesUnknownTables_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("unknown") << "没有这个表";
        // A name carrying a second statement is refused like any unknown name; the row count
        // checked below shows nothing was deleted.
        QTest::newRow("statement text") << "图书; delete from 图书";
        // The version table's name is refused even though the table exists in the database.
        QTest::newRow("the version table") << "schema_version";
    }
    void exportRefusesUnknownTables()
    {
        QFETCH(QString, table);
        // Only SQLite is used; the refusal happens on the name alone.
        OPEN_TEST_DATABASE(t, QStringLiteral("sqlite"));
        t.db().exec(QStringLiteral("insert into 图书 (编号, 名称) values (?, ?)"), {QStringLiteral("B1"), QStringLiteral("书")});
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("x.xlsx"));
        const Run r = bookctl({QStringLiteral("--connect"), t.connectionString(), QStringLiteral("export"), table,
                               QStringLiteral("--out"), file});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.json.value("ok").toBool(true), false);
        QVERIFY(r.json.value("message").toString().contains(table));
        QVERIFY(!QFile::exists(file));
        // The book inserted first must still be there, so no statement ran.
        QCOMPARE(t.db().scalar(QStringLiteral("select count(*) from 图书")).toInt(), 1);

        // Leaving out --out is a usage error.
        QCOMPARE(bookctl({QStringLiteral("--connect"), t.connectionString(), QStringLiteral("export"),
                          QStringLiteral("图书")}).status, 2); // no --out
    }

    // The picture scans as its text.
    void barcodeScans_data()
    {
        QTest::addColumn<QString>("symbology");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        // The expected text is zbarimg's form, the symbology name, a colon and the data;
        // decodeBarcodes must find exactly one code.
        QTest::newRow("code39 label") << "code39" << "A0001" << "CODE-39:A0001";
        QTest::newRow("code39 punctuation") << "code39" << "TS-2024 01/$" << "CODE-39:TS-2024 01/$";
        QTest::newRow("code128a card") << "code128a" << "12345678" << "CODE-128:12345678";
        QTest::newRow("code128a mixed") << "code128a" << "RD-07 #1" << "CODE-128:RD-07 #1";
        // The symbology name is matched regardless of case, and code128a reads back as CODE-128.
        QTest::newRow("symbology in capitals") << "CODE128A" << "X9" << "CODE-128:X9";
    }
    void barcodeScans()
    {
        // The double negation reads as: go on only when zbarimg is available.
        REQUIRE_TOOL(!(!ExternalTools::available(QStringLiteral("zbarimg"))), "zbarimg (Debian zbar-tools) is not installed");
        QFETCH(QString, symbology);
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("code.png"));
        const Run r = bookctl({QStringLiteral("barcode"), symbology, text, QStringLiteral("--out"), file});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.json.value("file").toString(), file);
        QCOMPARE(ExternalTools::decodeBarcodes(file), QStringList{decoded});
        // The text is printed under the bars: the picture is taller than the bars alone.
        QImage image(file);
        QVERIFY(image.height() > 60);
    }

    // A text the symbology cannot encode: the encoder's message, exit 1, no picture.
    void barcodeRefuses_data()
    {
        QTest::addColumn<QString>("symbology");
        QTest::addColumn<QString>("text");
        QTest::newRow("code39 lower case") << "code39" << "abc";
        QTest::newRow("code39 Chinese") << "code39" << "书1";
        QTest::newRow("code39 empty") << "code39" << "";
        QTest::newRow("code128a lower case") << "code128a" << "Ab";
        QTest::newRow("code128a beyond set A") << "code128a" << "A{";
    }
    void barcodeRefuses()
    {
        QFETCH(QString, symbology);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("code.png"));
        const Run r = bookctl({QStringLiteral("barcode"), symbology, text, QStringLiteral("--out"), file});
        QCOMPARE(r.status, 1);
        // The expected message is asked of Code39 or Code128A directly, so the test follows the
        // encoders' own wording; it must not be empty.
        const QString expected = symbology == QLatin1String("code39") ? Code39::encode(text).error
                                                                      : Code128A::encode(text).error;
        QVERIFY(!expected.isEmpty());
        QCOMPARE(r.json.value("message").toString(), expected);
        QVERIFY(!QFile::exists(file));
    }

    // An unknown symbology and a missing --out are usage errors, 2, and neither writes a file.
    void barcodeUsage()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("code.png"));
        QCOMPARE(bookctl({QStringLiteral("barcode"), QStringLiteral("qr"), QStringLiteral("A"),
                          QStringLiteral("--out"), file}).status, 2);
        QCOMPARE(bookctl({QStringLiteral("barcode"), QStringLiteral("code39"), QStringLiteral("A")}).status, 2);
        QVERIFY(!QFile::exists(file));
        // An unwritable target.
        const Run r = bookctl({QStringLiteral("barcode"), QStringLiteral("code39"), QStringLiteral("A"),
                               QStringLiteral("--out"), dir.filePath(QStringLiteral("no/such/folder/x.png"))});
        // A path in a folder that does not exist is a run-time failure, 1, not a usage error.
        QCOMPARE(r.status, 1);
    }
};

// Unlike the other command tests, this one uses QTEST_MAIN, so a GUI application object exists
// while it reads the picture back.
QTEST_MAIN(TestKitCommands)
#include "tst_kit_commands.moc"
