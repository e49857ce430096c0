// SPDX-License-Identifier: MIT
// Qt's Chinese translation, loaded as the program loads it: the standard buttons of the
// program's message boxes and of the file dialog read in Chinese.
#include "ExternalTools.h"
#include "ModalWindow.h"
#include "foundation/MessageBoxUi.h"
#include "foundation/PromptDialog.h"
#include "foundation/StandardTextsUi.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {
// A button's text without its mnemonic: "是(&Y)" and "是(Y)" read "是", "&Open" "Open".
QString withoutMnemonic(QString text)
{
    // Strips optional blanks, then a bracketed single ASCII letter with or without an ampersand,
    // so "否 (N)" loses " (N)" and reads "否"; a letter outside A–Z or a–z stays.
    static const QRegularExpression key(QStringLiteral("\\s*\\(&?[A-Za-z]\\)"));
    // Any ampersand left after the key is gone is dropped too, so "&Open" becomes "Open".
    return text.remove(key).remove(QLatin1Char('&'));
}

// Sorting makes the comparison independent of the order in which the box lays out its buttons:
// {"是", "否"} sorts by UTF-16 code unit (U+5426 before U+662F) to {"否", "是"}, the order the
// expected lists are written in.
QStringList buttonTexts(const QList<QAbstractButton *> &buttons)
{
    QStringList texts;
    for (const QAbstractButton *b : buttons)
        texts << withoutMnemonic(b->text());
    texts.sort();
    return texts;
}
} // namespace

class TestStandardTexts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every later test reads Chinese texts, so the translation is loaded here, once, before
        // any test builds a dialog.
        REQUIRE_TOOL(QFile::exists(StandardTexts::chineseFile()),
                     "Qt's Chinese translation is missing (package qt6-translations-l10n)");
        QVERIFY(StandardTexts::installChinese(*qApp));
    }

    void mnemonicsAreLeftOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bare");
        QTest::newRow("key with ampersand") << "是(&Y)" << "是";
        QTest::newRow("key without ampersand") << "否 (N)" << "否";
        QTest::newRow("ampersand only") << "&Open" << "Open";
        QTest::newRow("no mnemonic") << "确定" << "确定";
    }
    void mnemonicsAreLeftOut()
    {
        QFETCH(QString, text);
        QFETCH(QString, bare);
        QCOMPARE(withoutMnemonic(text), bare);
    }

    void standardButtons_data()
    {
        // The button travels as an int so one value can be cast to both
        // QMessageBox::StandardButton and QDialogButtonBox::StandardButton, whose values Qt keeps
        // equal.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("OK") << int(QMessageBox::Ok) << "确定";
        QTest::newRow("Yes") << int(QMessageBox::Yes) << "是";
        QTest::newRow("No") << int(QMessageBox::No) << "否";
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << "取消";
    }
    void standardButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        QMessageBox box;
        box.setStandardButtons(QMessageBox::StandardButton(button));
        // The same text is checked on a message box and, below, on a bare button box, so both ways
        // of building buttons are covered.
        QCOMPARE(withoutMnemonic(box.button(QMessageBox::StandardButton(button))->text()), text);
        const auto standard = QDialogButtonBox::StandardButton(button);
        QDialogButtonBox buttons(standard);
        QCOMPARE(withoutMnemonic(buttons.button(standard)->text()), text);
    }

    // The boxes every window shows through the message module, as the operator sees them.
    void messageBoxes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::newRow("information") << "information" << QStringList{"确定"} << QMessageBox::Information;
        QTest::newRow("warning") << "warning" << QStringList{"确定"} << QMessageBox::Warning;
        QTest::newRow("question") << "question" << QStringList{"否", "是"} << QMessageBox::Question;
    }
    void messageBoxes()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, buttons);
        QFETCH(QMessageBox::Icon, icon);
        MessageBoxSink sink;
        QStringList shown;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        bool seen = false;
        // The handler records the buttons and icon of the box that appears and then clicks one, so
        // that the sink call below can return.
        whenModal<QMessageBox>([&](QMessageBox *box) {
            seen = true;
            shown = buttonTexts(box->buttons());
            shownIcon = box->icon();
            // Answer with the first button: 是 for a question.
            QAbstractButton *answer = box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)
                                                                     : box->buttons().value(0);
            // A question has a Yes button and answers true; information and warning have only 确定,
            // which is the first button.
            answer->click();
        });
        // Stays false for information and warning, which give no answer, so the last check expects
        // true only for a question.
        bool answer = false;
        if (kind == QLatin1String("information"))
            sink.information(nullptr, QStringLiteral("保存完毕"), QStringLiteral("提示"));
        else if (kind == QLatin1String("warning"))
            sink.warning(nullptr, QStringLiteral("没有权限!"), QStringLiteral("提示"));
        else
            answer = sink.question(nullptr, QStringLiteral("确认要退出吗?"), QStringLiteral("请确认"));
        // Without this, a box that never appeared would leave shown empty and the icon at NoIcon.
        QVERIFY(seen);
        QCOMPARE(shown, buttons);
        QCOMPARE(shownIcon, icon);
        QCOMPARE(answer, kind == QLatin1String("question"));
    }

    void fileDialog()
    {
        QFileDialog dialog(nullptr, QStringLiteral("打开"));
        // Only Qt's own widget dialog has a QDialogButtonBox child for findChild to reach; a
        // native dialog has none.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.show();
        auto *box = dialog.findChild<QDialogButtonBox *>();
        QVERIFY(box);
        QCOMPARE(buttonTexts(box->buttons()), (QStringList{"取消", "打开"}));
        // Closes the dialog without choosing a file.
        dialog.reject();
    }

    // What the file dialog and the date pickers write beside the buttons: a folder's type,
    // the modified date (the system locale) and the calendar's month names.
    void fileDialogColumnsAndCalendar()
    {
        // The temporary path is a folder, so the icon provider reports the folder type in Chinese.
        QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("文件夹"));
        const QDateTime modified(QDate(2026, 12, 11), QTime(9, 5));
        // This depends on the system locale chosen in main; the expected short form is
        // year/month/day with a zero-padded hour, "09:05".
        QCOMPARE(QLocale::system().toString(modified, QLocale::ShortFormat), QStringLiteral("2026/12/11 09:05"));
        // QLocale() is the default locale, so the month name reads in Chinese as well.
        QCOMPARE(QLocale().monthName(12), QStringLiteral("十二月"));
    }

    // The password prompt uses the standard buttons too.
    void passwordPrompt()
    {
        PromptDialog dialog(nullptr, QStringLiteral("请输入正确的密码"), QStringLiteral("密码:"), QString(),
                            QLatin1Char('*'));
        // The prompt is never shown; its button box is reached as a child widget.
        auto *box = dialog.findChild<QDialogButtonBox *>();
        QVERIFY(box);
        QCOMPARE(buttonTexts(box->buttons()), (QStringList{"取消", "确定"}));
    }
};

// As the program starts: the dates are chosen before the application object exists.
int main(int argc, char **argv)
{
    StandardTexts::preferChineseDates();
    QApplication app(argc, argv);
    TestStandardTexts test;
    // qExec runs initTestCase before the other slots, so the translation is loaded before any test
    // uses it; a nonzero result means a failure.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_standard_texts.moc"
