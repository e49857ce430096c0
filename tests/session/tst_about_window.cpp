// SPDX-License-Identifier: MIT
// The About window and the main window's status bar: the ini texts each shown once, an
// unset telephone left out, and every line of the About window on one line.
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "foundation/LoginSession.h"
#include "session/AboutWindowUi.h"
#include "session/MainWindowUi.h"

#include <QLabel>
#include <QTest>

namespace {
// Builds a session in which every About field has a fixed text, so the telephone is the only value
// that changes between rows; the About and status bar checks look for exactly these strings.
LoginSession sessionWithTel(const QString &tel)
{
    LoginSession s;
    s.OperatorName = QStringLiteral("小王");
    s.config.softname = QStringLiteral("星光图书馆管理系统");
    s.config.memo = QStringLiteral("适用于学校、企业和阅览室的图书管理软件.");
    s.config.tel = tel;
    s.config.company = QStringLiteral("星光中学图书馆");
    s.config.web = QStringLiteral("www.example.cn");
    return s;
}
} // namespace

class TestAboutWindow : public QObject
{
    Q_OBJECT
private slots:
    void telephone_data()
    {
        QTest::addColumn<QString>("tel");
        QTest::addColumn<QString>("aboutLine"); // empty: no line
        QTest::addColumn<QString>("statusPanel");
        // The first three rows are telephone values that count as unset: empty, a bare 0, and 0
        // behind the caption. Each one gives no About line and an empty status panel.
        QTest::newRow("shipped de.ini: empty") << "" << "" << "";
        QTest::newRow("key missing: 0") << "0" << "" << "";
        QTest::newRow("older de.ini: caption and 0") << "电话: 0" << "" << "";
        // From this row on, the About line always reads "电话: " followed by the number with the
        // outer blanks trimmed, whether or not a caption or a full-width colon was typed. The
        // status panel shows the stored value as it is, so "  010-1234 " keeps its blanks.
        QTest::newRow("number") << "010-1234" << "电话: 010-1234" << "010-1234";
        QTest::newRow("number with caption") << "电话: 010-1234" << "电话: 010-1234" << "电话: 010-1234";
        QTest::newRow("full-width colon") << "电话：010-1234" << "电话: 010-1234" << "电话：010-1234";
        QTest::newRow("blanks around") << "  010-1234 " << "电话: 010-1234" << "  010-1234 ";
        // A trailing 0 after the number is kept, so a value is treated as unset only when it is 0
        // as a whole.
        QTest::newRow("extension 0 kept") << "010-1234-0" << "电话: 010-1234-0" << "010-1234-0";
    }
    void telephone()
    {
        QFETCH(QString, tel);
        QFETCH(QString, aboutLine);
        QFETCH(QString, statusPanel);
        const LoginSession s = sessionWithTel(tel);
        AboutWindow about(s);
        // The tel label may be absent; a null pointer is compared as an empty string, which is
        // what the rows without a line expect.
        auto *line = about.findChild<QLabel *>(QStringLiteral("tel"));
        QCOMPARE(line ? line->text() : QString(), aboutLine);

        // The main window needs a database, so an sqlite test database is opened and checked
        // before the window is built from a second session with the same telephone.
        TestDatabase t(QStringLiteral("sqlite"));
        QVERIFY(t.ok());
        LoginSession main = sessionWithTel(tel);
        MainWindow window(t.db(), main);
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("StatusPanel2"))->text(), statusPanel);
    }

    // Each value once, under one caption, and each line unwrapped.
    void linesReadOnce()
    {
        // The window is shown and exposed before anything is measured, because label widths and
        // heightForWidth depend on a laid-out window.
        const LoginSession s = sessionWithTel(QStringLiteral("电话: 010-1234"));
        AboutWindow about(s);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const QList<QLabel *> labels = about.findChildren<QLabel *>();
        QStringList texts;
        for (const QLabel *label : labels) {
            texts << label->text();
            const int lineHeight = label->fontMetrics().lineSpacing();
            // Only labels whose text is narrower than half the available screen width are checked.
            // For those, the height at the current width must stay under two line spacings, which
            // means the text sits on one line.
            if (label->fontMetrics().horizontalAdvance(label->text()) < about.screen()->availableGeometry().width() / 2)
                QVERIFY2(label->heightForWidth(label->width()) < 2 * lineHeight, qPrintable(label->text()));
        }
        // Each configured text must appear in exactly one label. The telephone is given with its
        // caption already, so the next two checks make sure the caption is neither repeated on
        // another label nor doubled.
        for (const char *value : {"星光图书馆管理系统", "适用于学校、企业和阅览室的图书管理软件.", "电话: 010-1234",
                                  "网址: www.example.cn", "星光中学图书馆"})
            QCOMPARE(texts.count(QString::fromUtf8(value)), 1);
        QCOMPARE(texts.filter(QStringLiteral("电话")).size(), 1);
        QVERIFY(!texts.join(QLatin1Char('\n')).contains(QStringLiteral("电话: 电话")));
    }
};

QTEST_MAIN(TestAboutWindow)
#include "tst_about_window.moc"
