// SPDX-License-Identifier: MIT
// "本机设置": the counter's scanner settings of de.ini (WinA, ScanMsgBox, ScanReturn)
// shown as they stand, written at 保存 with every other line of the file kept, and read
// back at the next start; missing keys mean "0". The shipped de.ini lends by scanner.
#include "MessageRecorder.h"
#include "WindowLookup.h"
#include "foundation/AppConfig.h"
#include "maintenance/LocalSettingsWindowUi.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
// The sample has CR LF line ends, a leading comment, a second section and non-ASCII text, so a
// save that rewrote, reordered or re-encoded anything would show in the byte comparison. It holds
// WinA=1 but neither ScanMsgBox nor ScanReturn, so a save has to add those two keys.
const QByteArray kIni = "; 本机\r\n[part1]\r\nabc=a\r\nWinA=1\r\nRemindYN=1\r\nsoftname=星光图书馆\r\n\r\n"
                        "[PosPrt]\r\nPosPort=COM2\r\n";

// Writes the bytes as de.ini in the temporary folder, truncating any earlier file, and returns its
// path. A failed open stops the whole run through qFatal instead of failing one test.
QString write(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("de.ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    return path;
}

// Returns the raw bytes, or an empty array when the file cannot be opened, so a missing file
// differs from any non-empty expectation.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestLocalSettings : public QObject
{
    Q_OBJECT

private slots:
    void missingKeysMeanZero()
    {
        QTemporaryDir dir;
        // The file has a [part1] section but none of the three keys, and LF line ends, so every
        // value comes from the missing-key rule.
        const AppConfig c = AppConfig::read(write(dir, "[part1]\nabc=a\n"));
        QCOMPARE(c.winA, QStringLiteral("0"));
        QCOMPARE(c.scanMsgBox, QStringLiteral("0"));
        QCOMPARE(c.scanReturn, QStringLiteral("0"));
        MessageRecorder messages;
        LocalSettingsWindow w(nullptr, dir.filePath(QStringLiteral("de.ini")));
        QCOMPARE(w.objectName(), QStringLiteral("LocalSetFm"));
        QCOMPARE(w.windowTitle(), QStringLiteral("本机设置"));
        // Each box starts unticked because each of the three keys read as "0".
        for (const char *box : {"CheckBox1", "CheckBox2", "CheckBox3"})
            QVERIFY(!child<QCheckBox>(&w, box)->isChecked());
        QCOMPARE(child<QCheckBox>(&w, "CheckBox3")->text(), QStringLiteral("扫描即归还"));
    }

    void shippedIniLendsByScanner()
    {
        // SOURCE_DIR comes from the build, so this reads the de.ini kept with the sources rather
        // than a copy.
        const AppConfig c = AppConfig::read(QStringLiteral(SOURCE_DIR "/data/de.ini"));
        QCOMPARE(c.winA, QStringLiteral("1"));
        QCOMPARE(c.scanMsgBox, QStringLiteral("0"));
        QCOMPARE(c.scanReturn, QStringLiteral("0"));
    }

    // Each combination written and read back; the file's other lines, their order, the
    // comment and the line ends stay as they were.
    void savesTheThreeKeys_data()
    {
        // Against the file's WinA=1, "all off" and "boxes and scan return" untick CheckBox1 while
        // the other two rows keep it ticked. Every row writes both new keys, even as 0.
        QTest::addColumn<bool>("winA");
        QTest::addColumn<bool>("boxes");
        QTest::addColumn<bool>("scanReturn");
        QTest::newRow("all off") << false << false << false;
        QTest::newRow("scanner lending only") << true << false << false;
        QTest::newRow("boxes and scan return") << false << true << true;
        QTest::newRow("all on") << true << true << true;
    }
    void savesTheThreeKeys()
    {
        QFETCH(bool, winA);
        QFETCH(bool, boxes);
        QFETCH(bool, scanReturn);
        QTemporaryDir dir;
        const QString path = write(dir, kIni);
        MessageRecorder messages;
        LocalSettingsWindow w(nullptr, path);
        // Checks the loaded state before the boxes are changed, so the later read-back cannot pass
        // just because nothing was loaded.
        QVERIFY(child<QCheckBox>(&w, "CheckBox1")->isChecked()); // WinA=1 in the file
        child<QCheckBox>(&w, "CheckBox1")->setChecked(winA);
        child<QCheckBox>(&w, "CheckBox2")->setChecked(boxes);
        child<QCheckBox>(&w, "CheckBox3")->setChecked(scanReturn);
        // Button1 saves: exactly one message, and the dialog ends Accepted.
        click(&w, "Button1");
        QCOMPARE(messages.texts, QStringList{QStringLiteral("新的设置重启软件后生效!")});
        QCOMPARE(w.result(), int(QDialog::Accepted));

        const AppConfig c = AppConfig::read(path);
        // A ticked box is stored as "1" and an unticked one as "0".
        auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
        QCOMPARE(c.winA, flag(winA));
        QCOMPARE(c.scanMsgBox, flag(boxes));
        QCOMPARE(c.scanReturn, flag(scanReturn));
        // RemindYN and PosPort are not shown by the window, so they read back as written.
        QCOMPARE(c.remindYN, QStringLiteral("1"));
        QCOMPARE(c.posPort, QStringLiteral("COM2"));
        // WinA is edited where it stands, and the two new keys come after softname, the last key
        // of [part1], before the blank line ahead of [PosPrt]. For "boxes and scan return" the
        // file becomes WinA=0, then after softname the lines ScanMsgBox=1 and ScanReturn=1, each
        // ending CR LF.
        QByteArray expected = kIni;
        expected.replace("WinA=1\r\n", "WinA=" + flag(winA).toLatin1() + "\r\n");
        expected.replace("softname=星光图书馆\r\n", "softname=星光图书馆\r\nScanMsgBox=" + flag(boxes).toLatin1()
                                                       + "\r\nScanReturn=" + flag(scanReturn).toLatin1() + "\r\n");
        QCOMPARE(contents(path), expected);
    }

    // Button2 closes without saving: the ticked CheckBox2 leaves the file byte for byte as
    // written, and no message appears.
    void closingWritesNothing()
    {
        QTemporaryDir dir;
        const QString path = write(dir, kIni);
        MessageRecorder messages;
        LocalSettingsWindow w(nullptr, path);
        child<QCheckBox>(&w, "CheckBox2")->setChecked(true);
        click(&w, "Button2");
        QCOMPARE(contents(path), kIni);
        QVERIFY(messages.texts.isEmpty());
    }

    void unwritableFileSaysSo()
    {
        QTemporaryDir dir;
        // no-such-folder does not exist in the temporary folder, so de.ini cannot be created
        // there.
        const QString path = dir.filePath(QStringLiteral("no-such-folder/de.ini"));
        MessageRecorder messages;
        LocalSettingsWindow w(nullptr, path);
        click(&w, "Button1");
        // One message that starts with the error text and the path, and the dialog is not
        // accepted.
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.last().startsWith(QStringLiteral("无法写入配置文件 ") + path));
        QVERIFY(w.result() != int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestLocalSettings)
#include "tst_local_settings.moc"
