// SPDX-License-Identifier: MIT
// The export buttons' shared routine: the file written and handed to the desktop; and
// Messages::attempt, which turns a database error of a window's work into a warning.
#include "FileOpener.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "foundation/ExcelExportUi.h"
#include "foundation/GridWidget.h"
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"

#include <QFile>
#include <QTest>

class TestExportUi : public QObject
{
    Q_OBJECT
    FileOpener m_opener;

private slots:

    void listIsWrittenAndOpened()
    {
        MessageRecorder messages;
        m_opener.opened.clear();
        ExcelExportUi::exportList(nullptr, {QStringLiteral("编号"), QStringLiteral("名称")},
                                  {{QStringLiteral("B1"), QStringLiteral("红楼梦")}}, QStringLiteral("测试导出"));
        QCOMPARE(m_opener.opened.size(), 1);
        QVERIFY(QFile::exists(m_opener.opened.first()));
        QVERIFY(m_opener.opened.first().endsWith(QStringLiteral(".xlsx")));
        QVERIFY(m_opener.opened.first().contains(QStringLiteral("测试导出")));
        QVERIFY(messages.texts.isEmpty());
        QFile::remove(m_opener.opened.first());

        ExcelExportUi::exportList(nullptr, {QStringLiteral("编号")}, {}, QStringLiteral("空"));
        QCOMPARE(m_opener.opened.size(), 1); // an empty list exports nothing
    }

    void gridIsWrittenAndOpened()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        QVERIFY(t.ok());
        MessageRecorder messages;
        m_opener.opened.clear();
        GridWidget grid;
        grid.open(t.db(), QStringLiteral("select * from 读者类别"));
        ExcelExportUi::exportGrid(nullptr, grid, QStringLiteral("读者类别"));
        QCOMPARE(m_opener.opened.size(), 1);
        QVERIFY(QFile(m_opener.opened.first()).size() > 0);
        QFile::remove(m_opener.opened.first());
    }

    void attempt_data()
    {
        QTest::addColumn<QString>("error"); // what the work throws; empty: nothing
        QTest::addColumn<bool>("ranThrough");
        QTest::newRow("database error") << QStringLiteral("表 图书 不存在") << false;
        QTest::newRow("runs through") << QString() << true;
    }
    void attempt()
    {
        QFETCH(QString, error);
        QFETCH(bool, ranThrough);
        MessageRecorder messages;
        bool reachedEnd = false;
        const bool result = Messages::attempt(nullptr, [&] {
            if (!error.isEmpty())
                throw DatabaseError(error);
            reachedEnd = true;
        });
        QCOMPARE(result, ranThrough);
        QCOMPARE(reachedEnd, ranThrough);
        QCOMPARE(messages.texts, error.isEmpty() ? QStringList() : QStringList{error});
    }

    void attemptLeavesOtherErrorsToTheCaller()
    {
        MessageRecorder messages;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 Messages::attempt(nullptr, [] { throw std::runtime_error("not the database"); }));
        QVERIFY(messages.texts.isEmpty());
    }
};

QTEST_MAIN(TestExportUi)
#include "tst_export_ui.moc"
