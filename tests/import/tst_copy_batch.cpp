// SPDX-License-Identifier: MIT
// The batch of ISBNs looked up on the copy-cataloguing targets (a real Zebra server and
// one that never answers), ending in the MARC import window's list: every ISBN either
// gives a row with its mapped values or is listed as not found with the targets' reason,
// the not-found ones are saved to a file, and the list imports into 图书.
#include "CopyCatalogueFixtures.h"
#include "ExternalTools.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestRows.h"
#include "WindowLookup.h"
#include "ZebraServer.h"
#include "catalogue/OnlineTargets.h"
#include "foundation/LoginSession.h"
#include "import/CopyBatchDialog.h"
#include "import/MarcImportWindowUi.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {
OnlineTarget cnmarcTarget(const QString &name, int port, const QString &database)
{
    OnlineTarget t;
    t.name = name;
    t.host = QStringLiteral("127.0.0.1");
    t.port = port;
    t.database = database;
    t.syntax = QStringLiteral("unimarc");
    t.format = QStringLiteral("CNMARC");
    t.charset = QStringLiteral("gbk");
    return t;
}

QStringList rowOf(const QTreeWidget *list, int row)
{
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c)
        cells << list->topLevelItem(row)->text(c);
    return cells;
}
} // namespace

class TestCopyBatch : public QObject
{
    Q_OBJECT
private slots:
    void isbnsOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("isbns");
        QTest::newRow("scanned") << "9787020002207\n9787302023685\n" << QStringList{"9787020002207", "9787302023685"};
        QTest::newRow("blanks, empty lines, CR LF")
            << "  9787020002207 \r\n\r\n\t7111075757\r\n" << QStringList{"9787020002207", "7111075757"};
        QTest::newRow("scanned twice") << "7111075757\n9787020002207\n7111075757" << QStringList{"7111075757", "9787020002207"};
        QTest::newRow("nothing") << " \n\n" << QStringList{};
    }
    void isbnsOfText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, isbns);
        QCOMPARE(CopyBatchDialog::isbnsOf(text), isbns);
    }

    void batchEndsInImportList_data()
    {
        TestDatabase::addEngines();
    }
    void batchEndsInImportList()
    {
        QFETCH(QString, engine);
        REQUIRE_TOOL(ZebraServer::toolsPresent(), "zebraidx and zebrasrv (Debian package idzebra-2.0) are not installed");
        ZebraServer server(ZebraServer::Set::Cnmarc, QStringLiteral("cnmarc"), {CopyCatalogueFixtures::cnmarcGbk()});
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        SilentListener silent;
        OPEN_TEST_DATABASE(t, engine);
        QVERIFY(OnlineTargets::add(t.db(), cnmarcTarget(QStringLiteral("本地中文"), server.port(), server.database())).isEmpty());
        QVERIFY(OnlineTargets::add(t.db(), cnmarcTarget(QStringLiteral("不答"), silent.port(), QStringLiteral("books"))).isEmpty());

        // The hyphenated ISBN-13 is asked for a publisher prefix of 出版社名.
        TestRows::insert(t.db(), QStringLiteral("出版社名"),
                         {{QStringLiteral("出版社名"), QStringLiteral("十月文艺")}, {QStringLiteral("isbn"), QStringLiteral("7-5302")}});

        MessageRecorder messages;
        LoginSession s;
        s.config.abc = t.db().dialect().code();
        s.OperatorName = QStringLiteral("小王");
        MarcImportWindow w(t.db(), s);
        w.show();
        CopyBatchDialog *batch = w.openBatch();
        QVERIFY(batch->isVisible());
        batch->setTimeoutMs(1500);

        // Four found (two only in another form of their ISBN), one held nowhere, one scanned twice;
        // read from a text file as a scanner's list would be saved.
        QTemporaryDir dir;
        const QString list = dir.filePath(QStringLiteral("isbns.txt"));
        {
            QFile f(list);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("9787020002207\n7302023689\n9787000000000\n\n7111075757\n9787020002207\n9787530212189\n");
        }
        QVERIFY(batch->loadFile(list));
        click(batch, "SearchButton");
        QVERIFY(batch->searching());
        QTRY_VERIFY_WITH_TIMEOUT(!batch->searching(), 20000);

        auto *records = child<QTreeWidget>(&w, "ListView1");
        QVERIFY2(records->topLevelItemCount() == 4, qPrintable(child<QPlainTextEdit>(batch, "NotFoundText")->toPlainText()));
        const QList<QStringList> fixtures = CopyCatalogueFixtures::cnmarcValues();
        // In the list's order, each with its thirteen mapped values.
        QCOMPARE(rowOf(records, 0), fixtures.at(0));
        QCOMPARE(rowOf(records, 1), fixtures.at(1));
        QCOMPARE(rowOf(records, 2), fixtures.at(2));
        QCOMPARE(rowOf(records, 3), fixtures.at(3));
        QCOMPARE(batch->notFound(), QStringList{QStringLiteral("9787000000000")});
        const QString notFoundText = child<QPlainTextEdit>(batch, "NotFoundText")->toPlainText();
        QVERIFY2(notFoundText.startsWith(QStringLiteral("9787000000000  ")), qPrintable(notFoundText));
        // Both targets' reasons: no hits on one, no answer from the other, each named.
        QVERIFY2(notFoundText.contains(QStringLiteral("本地中文")), qPrintable(notFoundText));
        QVERIFY2(notFoundText.contains(QStringLiteral("不答")), qPrintable(notFoundText));
        const QString report = child<QPlainTextEdit>(&w, "Memo1")->toPlainText();
        QVERIFY2(report.contains(QStringLiteral("没有找到: 9787000000000")), qPrintable(report));
        QVERIFY(report.contains(QStringLiteral("找到4条记录, 没有找到1个ISBN")));

        const QString saved = dir.filePath(QStringLiteral("notfound.txt"));
        QVERIFY(batch->saveNotFound(saved));
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("9787000000000\n"));
        batch->close();

        // Reviewed, then imported as records read from a file are.
        child<QLineEdit>(&w, "Edit1")->setText(QStringLiteral("500"));
        messages.passwords.enqueue(QStringLiteral("jukx"));
        click(&w, "Button3");
        QCOMPARE(messages.last(), QStringLiteral("完成!"));
        QCOMPARE(TestRows::count(t.db(), QStringLiteral("select count(*) from 图书")), 4);
        QCOMPARE(TestRows::count(t.db(), QStringLiteral("select count(*) from 图书 where 编号=? and 名称=? and 条形码=?"),
                                 {QStringLiteral("502"), QStringLiteral("数据结构"), QStringLiteral("7-302-02368-9")}),
                 1);
    }
};

QTEST_MAIN(TestCopyBatch)
#include "tst_copy_batch.moc"
