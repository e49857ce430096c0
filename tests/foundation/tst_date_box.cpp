// SPDX-License-Identifier: MIT
// The date box of the windows, offscreen: what is typed after a click into a section, or
// after Tab, replaces that section, without a double click.
#include "foundation/WindowPartsUi.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {
// The x at which a click puts the cursor at `position` of the box's text.
int xForCursor(QLineEdit *edit, int position)
{
    for (int x = 0; x < edit->width(); ++x)
        if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == position)
            return x;
    return -1;
}
} // namespace

class TestDateBox : public QObject
{
    Q_OBJECT

private slots:
    void typingReplacesTheSection_data()
    {
        QTest::addColumn<int>("cursor"); // where the click puts the cursor in "2024-03-15"; -1: Tab
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("year, clicked in its middle") << 2 << "2025" << QDate(2025, 3, 15);
        QTest::newRow("year, clicked before it") << 0 << "1999" << QDate(1999, 3, 15);
        QTest::newRow("year, clicked after it") << 4 << "2031" << QDate(2031, 3, 15);
        QTest::newRow("month") << 6 << "11" << QDate(2024, 11, 15);
        QTest::newRow("day") << 9 << "09" << QDate(2024, 3, 9);
        QTest::newRow("year, reached with Tab") << -1 << "2026" << QDate(2026, 3, 15);
    }
    void typingReplacesTheSection()
    {
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit(&window);
        layout->addWidget(before);
        QDateEdit *box = WindowParts::dateBox(&window, "DateTimePicker1", QDate(2024, 3, 15));
        layout->addWidget(box);
        window.resize(300, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *edit = box->findChild<QLineEdit *>();
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("2024-03-15"));
        if (cursor < 0) {
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
        } else {
            const int x = xForCursor(edit, cursor);
            QVERIFY(x >= 0);
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
        }
        QVERIFY(box->hasFocus());
        QTest::keyClicks(box, typed);
        QCOMPARE(box->date(), expected);
    }

    // A drag that selected part of the text keeps its selection.
    void aDragKeepsItsSelection()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QDateEdit *box = WindowParts::dateBox(&window, "DateTimePicker1", QDate(2024, 3, 15));
        layout->addWidget(box);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *edit = box->findChild<QLineEdit *>();
        const int y = edit->height() / 2;
        QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(xForCursor(edit, 0), y));
        QTest::mouseMove(edit, QPoint(xForCursor(edit, 7), y));
        QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(xForCursor(edit, 7), y));
        QCOMPARE(edit->selectedText(), QStringLiteral("2024-03"));
    }
};

QTEST_MAIN(TestDateBox)
#include "tst_date_box.moc"
