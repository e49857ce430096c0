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

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The slots read m_opener.opened as the list of files handed on for opening, and clear it before
// each check.
class TestExportUi : public QObject
{
    Q_OBJECT
    FileOpener m_opener;

private slots:

    void listIsWrittenAndOpened()
    {
        // The recorder collects the texts of the messages shown while it lives; an empty list
        // means the operator was told nothing.
        MessageRecorder messages;
        m_opener.opened.clear();
        // One data row under two captions, with no parent widget.
        ExcelExportUi::exportList(nullptr, {QStringLiteral("编号"), QStringLiteral("名称")},
                                  {{QStringLiteral("B1"), QStringLiteral("红楼梦")}}, QStringLiteral("测试导出"));
        // Exactly one file is handed on; it must exist, be .xlsx and carry the given name.
        QCOMPARE(m_opener.opened.size(), 1);
        QVERIFY(QFile::exists(m_opener.opened.first()));
        QVERIFY(m_opener.opened.first().endsWith(QStringLiteral(".xlsx")));
        QVERIFY(m_opener.opened.first().contains(QStringLiteral("测试导出")));
        QVERIFY(messages.texts.isEmpty());
        // Removed so repeated runs leave no files behind.
        QFile::remove(m_opener.opened.first());

        ExcelExportUi::exportList(nullptr, {QStringLiteral("编号")}, {}, QStringLiteral("空"));
        // The count stays at the 1 from the first export: no rows, no file handed on.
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
        // A non-empty file shows the grid's rows were really written, not just a name handed on.
        QVERIFY(QFile(m_opener.opened.first()).size() > 0);
        QFile::remove(m_opener.opened.first());
    }

    // What the operator is told after an export: nothing when a program took the file;
    // where the file is, as information, when none did; a failure as a warning titled 错误.
    void announcement_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<bool>("programOpens");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QString>("kind"); // empty: no message
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("textStart");
        // Three outcomes for each of exportList and exportQuery: a program took the file, no
        // program did, or the folder is missing.
        for (const bool list : {false, true}) {
            const char *what = list ? "list" : "query";
            QTest::addRow("%s opened", what) << list << true << true << QString() << QString() << QString();
            QTest::addRow("%s without a program", what)
                << list << false << true << "information" << "提示"
                << (list ? "NO excel ！文件已保存在: " : "系统没有可以打开Excel文件的程序，不能打开导出的Excel！文件已保存在: ");
            // With no folder nothing is written, so the opener is never called (handed stays
            // empty) and a warning titled 错误 follows; its text is not checked.
            QTest::addRow("%s not written", what) << list << true << false << "warning" << "错误" << QString();
        }
    }
    void announcement()
    {
        QFETCH(bool, list);
        QFETCH(bool, programOpens);
        QFETCH(bool, folderExists);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, textStart);
        // Notes the kind and title of each message as well.
        struct Boxes : MessageRecorder {
            QStringList kinds, titles;
            void information(QWidget *p, const QString &text, const QString &t) override
            {
                kinds << QStringLiteral("information");
                titles << t;
                MessageRecorder::information(p, text, t);
            }
            void warning(QWidget *p, const QString &text, const QString &t) override
            {
                kinds << QStringLiteral("warning");
                titles << t;
                MessageRecorder::warning(p, text, t);
            }
        } boxes;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A path under the temporary directory that does not exist forces the write to fail.
        ExcelExportUi::setFolder(folderExists ? dir.path() : dir.filePath(QStringLiteral("missing/folder")));
        QStringList handed;
        // Records each file handed over and returns programOpens as the answer to whether a
        // program took it.
        ExcelExportUi::setOpener([&](const QString &file) {
            handed << file;
            return programOpens;
        });
        if (list) {
            ExcelExportUi::exportList(nullptr, {QStringLiteral("编号")}, {{QStringLiteral("B1")}},
                                      QStringLiteral("测试导出"));
        } else {
            TestDatabase t(QStringLiteral("sqlite"));
            QVERIFY(t.ok());
            QSqlQuery query = t.db().exec(QStringLiteral("select * from 读者类别"));
            ExcelExportUi::exportQuery(nullptr, query, QStringLiteral("读者类别"));
        }
        // Reset before the checks, since a failing QCOMPARE returns at once and would otherwise
        // leave this row's opener and folder for the next row.
        ExcelExportUi::setOpener({});
        ExcelExportUi::setFolder(QString());
        QCOMPARE(handed.size(), folderExists ? 1 : 0);
        QCOMPARE(boxes.kinds, kind.isEmpty() ? QStringList() : QStringList{kind});
        QCOMPARE(boxes.titles, title.isEmpty() ? QStringList() : QStringList{title});
        if (!textStart.isEmpty()) {
            QVERIFY2(boxes.last().startsWith(textStart), qPrintable(boxes.last()));
            // The message ends with the file's path in native separators, backslashes on Windows.
            QVERIFY(boxes.last().endsWith(QDir::toNativeSeparators(handed.value(0))));
        }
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
        // attempt returns whether the work ran to its end; a thrown DatabaseError becomes one
        // message with the error's own text and a false result.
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
        // Only DatabaseError is caught: any other exception leaves attempt with no message shown.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 Messages::attempt(nullptr, [] { throw std::runtime_error("not the database"); }));
        QVERIFY(messages.texts.isEmpty());
    }
};

QTEST_MAIN(TestExportUi)
#include "tst_export_ui.moc"
