// SPDX-License-Identifier: MIT
// Book management offscreen: the opening list and totals, rights, the searches through
// the boxes, the combined search window, deletion, editing and stock correction through
// the real dialogs, recommendations and their list, the export.
#include "CatalogueFixtures.h"
#include "GridValues.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "WindowHelpers.h"
#include "catalogue/BookEditWindowUi.h"
#include "catalogue/BookEditing.h"
#include "catalogue/CombinedSearchDialog.h"
#include "catalogue/BookManagementWindowUi.h"
#include "catalogue/RecommendationWindowUi.h"
#include "foundation/ExcelExportUi.h"
#include "foundation/DayClock.h"
#include "foundation/GridWidget.h"
#include "foundation/PromptDialog.h"
#include "foundation/SqlValues.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

using namespace CatalogueFixtures;
using namespace WindowHelpers;

namespace {
// Table name the field lookups below use to read stored book rows back.
const QString kBooks = QStringLiteral("图书");

// Three books whose values the opening, search, deletion and edit tests rely on. A1 and A2 share
// the name prefix 数据, only A2 has a pinyin, and B1 has no barcode. The entry times put A1 at the
// last minute of the pinned today and B1 one second into the next day.
void storeShelf(const SharedConnection &db)
{
    storeBook(db, QStringLiteral("A2"), {{QStringLiteral("名称"), QStringLiteral("数据库")}, {QStringLiteral("数量"), 2},
                                         {QStringLiteral("价格"), QStringLiteral("12.25")},
                                         {QStringLiteral("条形码"), QStringLiteral("9787302000002")},
                                         {QStringLiteral("py"), QStringLiteral("SJK")},
                                         {QStringLiteral("入库时间"), QDateTime(QDate(2024, 12, 1), QTime(9, 0))}});
    storeBook(db, QStringLiteral("A1"), {{QStringLiteral("名称"), QStringLiteral("数据")}, {QStringLiteral("数量"), 3},
                                         {QStringLiteral("价格"), QStringLiteral("400")},
                                         {QStringLiteral("条形码"), QStringLiteral("9787302000001")},
                                         {QStringLiteral("入库时间"), QDateTime(QDate(2024, 12, 8), QTime(23, 59))}});
    storeBook(db, QStringLiteral("B1"), {{QStringLiteral("名称"), QStringLiteral("红楼梦")}, {QStringLiteral("数量"), 1},
                                         {QStringLiteral("价格"), QStringLiteral("10")},
                                         {QStringLiteral("入库时间"), QDateTime(QDate(2024, 12, 9), QTime(0, 0, 1))}});
}

// Reads the 编号 column in grid row order, so each comparison also checks the sort order.
QStringList listed(GridWidget *g)
{
    return gridColumn(g, QStringLiteral("编号"), GridRead::Held);
}
} // namespace

class TestBookManagementWindow : public QObject
{
    Q_OBJECT
private slots:
    // Pins the day the windows treat as today, so the date boxes and the range searches have fixed
    // bounds.
    void init() { DayClock::setToday(QDate(2024, 12, 8)); }
    // An invalid date lifts the pin so it does not carry over into the next test function.
    void cleanup() { DayClock::setToday(QDate()); }

    // One row per database engine, supplying the engine column fetched below.
    void opening_data() { TestDatabase::addEngines(); }
    void opening()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        storeShelf(t.db());
        MessageRecorder messages;
        LoginSession s = session(t.db());
        BookManagementWindow w(t.db(), s);
        QCOMPARE(w.windowTitle(), QStringLiteral("图书资料管理"));
        // Rows come back sorted by 编号, not in storing order, since A2 was stored first.
        QCOMPARE(listed(w.grid()), (QStringList{"A1", "A2", "B1"}));
        // 3 rows and 2+3+1 = 6 copies. The price is summed per copy: 12.25×2 + 400×3 + 10×1 = 24.5
        // + 1200 + 10 = 1234.5.
        QCOMPARE(child<QLabel>(&w, QStringLiteral("Label2"))->text(), QStringLiteral("总记录数:3 在架数量:6 总价格:1234.5"));
        // The start box defaults to one month before the pinned today.
        QCOMPARE(child<QDateEdit>(&w, QStringLiteral("DTP1"))->date(), QDate(2024, 11, 8));
        QCOMPARE(child<QDateEdit>(&w, QStringLiteral("DTP2"))->date(), QDate(2024, 12, 8)); // today, a whole day
        // The date boxes stay disabled until the range box is ticked, as the search test also
        // checks.
        QVERIFY(!child<QDateEdit>(&w, QStringLiteral("DTP1"))->isEnabled());
        // Fuzzy matching is the default mode.
        QVERIFY(child<QRadioButton>(&w, QStringLiteral("RadioButton2"))->isChecked());
        // The 编号 footer shows the row count.
        QCOMPARE(w.grid()->footerText(QStringLiteral("编号")), QStringLiteral("3"));
        QVERIFY(messages.texts.isEmpty());
    }

    void emptyTableTotals()
    {
        // With no rows stored, the totals line shows only the record count, without the copies and
        // price parts.
        TestDatabase t(QStringLiteral("sqlite"));
        LoginSession s = session(t.db());
        BookManagementWindow w(t.db(), s);
        QCOMPARE(child<QLabel>(&w, QStringLiteral("Label2"))->text(), QStringLiteral("总记录数:0"));
    }

    // Each row names one right withheld from the session, and the tool button that must then be
    // the only disabled one.
    void rightsDisableButtons_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("button");
        QTest::newRow("add") << "qxadddata" << "ToolButton1";
        QTest::newRow("edit") << "qxbkxg" << "ToolButton2";
        QTest::newRow("delete") << "qxdel" << "ToolButton3";
    }
    void rightsDisableButtons()
    {
        QFETCH(QString, right);
        QFETCH(QString, button);
        TestDatabase t(QStringLiteral("sqlite"));
        // The list given to session names rights the operator lacks, as the button checks below
        // bear out.
        LoginSession s = session(t.db(), {right});
        BookManagementWindow w(t.db(), s);
        // The other two buttons stay enabled, so each right governs exactly one button.
        for (const char *b : {"ToolButton1", "ToolButton2", "ToolButton3"})
            QCOMPARE(child<QToolButton>(&w, QString::fromLatin1(b))->isEnabled(), button != QLatin1String(b));
    }

    // Every case runs on both engines. message is the single expected dialog text, or empty for
    // none.
    void searchThroughTheBoxes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<bool>("range");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("message");
        for (const char *e : {"sqlite", "postgresql"}) {
            QTest::addRow("%s fuzzy", e) << e << "名称" << "数据" << false << false << QStringList{"A1", "A2"} << "";
            QTest::addRow("%s exact", e) << e << "名称" << "数据" << true << false << QStringList{"A1"} << "";
            // An empty field name falls back to 编号, and the combo box is reset to show it, as
            // checked at the end of the test.
            QTest::addRow("%s empty field", e) << e << "" << "B1" << true << false << QStringList{"B1"} << "";
            // Lowercase sjk finds the stored SJK even in exact mode, so pinyin matching ignores
            // case.
            QTest::addRow("%s pinyin", e) << e << "py" << "sjk" << true << false << QStringList{"A2"} << "";
            // A blank value still searches when the range is ticked. The range runs from
            // 2024-11-08 through the whole of 2024-12-08, so it keeps A2 (12-01 09:00) and A1
            // (12-08 23:59) and drops B1 (12-09 00:00:01).
            QTest::addRow("%s default range", e) << e << "名称" << " " << false << true << QStringList{"A1", "A2"} << "";
            // With nothing to search on, a message is shown and the list keeps all rows.
            QTest::addRow("%s nothing", e) << e << "名称" << "" << false << false << QStringList{"A1", "A2", "B1"}
                                          << "请填写好查询条件!";
            // A field that is not a column of the book table is refused by name, and the list
            // stays as it was.
            QTest::addRow("%s unknown field", e) << e << "书名" << "x" << false << false
                                                << QStringList{"A1", "A2", "B1"} << "图书中没有这个字段: 书名";
        }
    }
    void searchThroughTheBoxes()
    {
        QFETCH(QString, engine);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, exact);
        QFETCH(bool, range);
        QFETCH(QStringList, expected);
        QFETCH(QString, message);
        OPEN_TEST_DATABASE(t, engine);
        storeShelf(t.db());
        MessageRecorder messages;
        LoginSession s = session(t.db());
        BookManagementWindow w(t.db(), s);
        // setEditText lets the test enter a field name that is not among the combo box items.
        child<QComboBox>(&w, QStringLiteral("ComboBox1"))->setEditText(field);
        type(&w, QStringLiteral("Edit1"), value);
        // RadioButton1 selects exact matching and RadioButton2 fuzzy matching.
        child<QRadioButton>(&w, exact ? QStringLiteral("RadioButton1") : QStringLiteral("RadioButton2"))->setChecked(true);
        child<QCheckBox>(&w, QStringLiteral("CheckBox1"))->setChecked(range);
        // Ticking the range box is what enables the start date box.
        QCOMPARE(child<QDateEdit>(&w, QStringLiteral("DTP1"))->isEnabled(), range);
        // Pressing Enter in the value box runs the search.
        enter(&w, QStringLiteral("Edit1"));
        QStringList found = listed(w.grid());
        // When the value is blank the result order is not part of the expectation, so the result
        // is sorted before comparing.
        if (value.trimmed().isEmpty())
            found.sort();
        QCOMPARE(found, expected);
        QCOMPARE(messages.texts, message.isEmpty() ? QStringList{} : QStringList{message});
        if (field.isEmpty())
            QCOMPARE(text(&w, QStringLiteral("ComboBox1")), QStringLiteral("编号"));
    }

    void combinedSearchWindow_data() { TestDatabase::addEngines(); }
    void combinedSearchWindow()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // Only numbers are stored. A201 lies just past the upper bound of the search below.
        for (const char *n : {"A100", "A1000", "A150", "A200", "A201"})
            storeBook(t.db(), QString::fromLatin1(n));
        MessageRecorder messages;
        LoginSession s = session(t.db());
        BookManagementWindow w(t.db(), s);
        bool seen = false;
        // The handler runs once the dialog opens modally from the click on Button2 below, so it
        // has to be armed before that click.
        whenModal([&](QWidget *modal) {
            auto *ad = qobject_cast<CombinedSearchDialog *>(modal);
            QVERIFY(ad);
            seen = true;
            // The comparison operators default to >= and <=, and the box cannot be typed over.
            QCOMPARE(text(ad, QStringLiteral("ComboBox3")), QStringLiteral(">="));
            QCOMPARE(text(ad, QStringLiteral("ComboBox4")), QStringLiteral("<="));
            QVERIFY(!child<QComboBox>(ad, QStringLiteral("ComboBox3"))->isEditable());
            // An incomplete first condition: nothing happens, the window stays.
            click(ad, "Button1");
            // The incomplete first condition does not close the dialog, so the second click can
            // still finish it.
            QVERIFY(ad->isVisible());
            // The range A100 to A200 on the default field is compared as text.
            type(ad, QStringLiteral("Edit1"), QStringLiteral("A100"));
            type(ad, QStringLiteral("Edit2"), QStringLiteral("A200"));
            // ComboBox6 sets descending order.
            child<QComboBox>(ad, QStringLiteral("ComboBox6"))->setCurrentText(QStringLiteral("desc"));
            click(ad, "Button1");
        });
        click(&w, "Button2");
        QVERIFY(seen);
        // Text comparison places A1000 between A100 and A150 and leaves A201 out. Descending order
        // then gives A200, A150, A1000, A100.
        QCOMPARE(listed(w.grid()), (QStringList{"A200", "A150", "A1000", "A100"}));
        QVERIFY(messages.texts.isEmpty());
    }

    void combinedSearchRefusesATypedField()
    {
        MessageRecorder messages;
        CombinedSearchDialog ad;
        // A typed field name with extra text after the column is checked against the table's
        // columns like any other name. The dialog is therefore rejected with the unknown-field
        // message instead of searching.
        child<QComboBox>(&ad, QStringLiteral("ComboBox1"))->setEditText(QStringLiteral("编号 or 1=1 --"));
        type(&ad, QStringLiteral("Edit1"), QStringLiteral("A"));
        click(&ad, "Button1");
        QCOMPARE(ad.result(), int(QDialog::Rejected));
        QCOMPARE(messages.texts, QStringList{QStringLiteral("图书中没有这个字段: 编号 or 1=1 --")});
    }

    // Each engine runs with the confirmation answered both yes and no.
    void deletion_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("yes");
        for (const char *e : {"sqlite", "postgresql"}) {
            QTest::addRow("%s yes", e) << e << true;
            QTest::addRow("%s no", e) << e << false;
        }
    }
    void deletion()
    {
        QFETCH(QString, engine);
        QFETCH(bool, yes);
        OPEN_TEST_DATABASE(t, engine);
        storeShelf(t.db());
        // Lent out: deleted all the same.
        TestRows::insert(t.db(), QStringLiteral("借出记录"), {{QStringLiteral("编号"), QStringLiteral("A1")},
                                                          {QStringLiteral("已还"), QStringLiteral("否")}});
        MessageRecorder messages;
        // The recorder answers the confirmation prompt from this queue.
        messages.answers.enqueue(yes);
        LoginSession s = session(t.db());
        BookManagementWindow w(t.db(), s);
        // Row 0 is A1, the first in 编号 order.
        w.grid()->setCurrentRow(0);
        click(&w, "ToolButton3");
        // The prompt quotes the selected book's name, with a blank after the opening quote.
        QCOMPARE(messages.texts, QStringList{QStringLiteral("您是否要删除\" 数据\"")});
        // A1 is gone from the table only when the answer is yes.
        QCOMPARE(field(t.db(), kBooks, QStringLiteral("A1"), QStringLiteral("编号")).isValid(), !yes);
        QCOMPARE(listed(w.grid()).size(), yes ? 2 : 3);
        // The open loan row stays in place whichever answer is given.
        QCOMPARE(count(t.db(), QStringLiteral("借出记录")), 1);
    }

    void editingThroughTheDialog_data() { TestDatabase::addEngines(); }
    void editingThroughTheDialog()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        storeShelf(t.db());
        MessageRecorder messages;
        LoginSession s = session(t.db());
        BookManagementWindow w(t.db(), s);
        w.grid()->setCurrentRow(1); // A2
        // Armed before the click on ToolButton2 that opens the edit dialog modally.
        whenModal([&](QWidget *modal) {
            auto *edit = qobject_cast<BookEditWindow *>(modal);
            QVERIFY(edit);
            QCOMPARE(text(edit, QStringLiteral("field_名称")), QStringLiteral("数据库"));
            // 数量 can only be changed through the stock button, as stockCorrection shows.
            QVERIFY(child<QLineEdit>(edit, QStringLiteral("field_数量"))->isReadOnly());
            // The quotes in the new name must be stored verbatim.
            type(edit, QStringLiteral("field_名称"), QStringLiteral("It's 新\""));
            // The publisher from the barcode, the call number from the class number.
            enter(edit, QStringLiteral("field_条形码"));
            type(edit, QStringLiteral("field_分类号"), QStringLiteral("K"));
            enter(edit, QStringLiteral("field_分类号"));
            // No book is in class K yet, so the first 种次号 is 1 and the call number is K/1.
            QCOMPARE(text(edit, QStringLiteral("field_索书号")), QStringLiteral("K/1"));
            click(edit, "saveButton");
        });
        click(&w, "ToolButton2");
        auto f = [&](const char *c) { return field(t.db(), kBooks, QStringLiteral("A2"), QString::fromUtf8(c)).toString(); };
        QCOMPARE(f("名称"), QStringLiteral("It's 新\""));
        QCOMPARE(f("py"), QStringLiteral("SJK")); // not recomputed
        // Pressing Enter in the barcode box wrote A2's prefix 7-302 into isbn and the matching
        // publisher into 出版社.
        QCOMPARE(f("isbn"), QStringLiteral("7-302"));
        QCOMPARE(f("出版社"), QStringLiteral("清华大学出版社"));
        // zch holds the 种次号 proposed from the class number.
        QCOMPARE(f("zch"), QStringLiteral("1"));
        // The date box keeps the time of day.
        QCOMPARE(SqlValues::dateTimeText(field(t.db(), kBooks, QStringLiteral("A2"), QStringLiteral("入库时间"))),
                 QStringLiteral("2024-12-01 09:00:00"));
        // The list shows the stored values.
        QVERIFY(listed(w.grid()).contains(QStringLiteral("A2")));
        // After the save the selection is on the first row again.
        QCOMPARE(w.grid()->currentRow(), 0);
        QVERIFY(messages.texts.isEmpty());
    }

    void stockCorrection_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("confirm");
        for (const char *e : {"sqlite", "postgresql"}) {
            QTest::addRow("%s ok", e) << e << true;
            QTest::addRow("%s cancel", e) << e << false;
        }
    }
    void stockCorrection()
    {
        QFETCH(QString, engine);
        QFETCH(bool, confirm);
        OPEN_TEST_DATABASE(t, engine);
        storeShelf(t.db());
        MessageRecorder messages;
        LoginSession s = session(t.db());
        BookManagementWindow w(t.db(), s);
        w.grid()->setCurrentRow(0); // A1, 3 copies
        QString nameAfterStock;
        // The edit dialog handler arms a second handler for the stock window, which opens modally
        // from stockButton inside the edit dialog.
        whenModal([&](QWidget *modal) {
            auto *edit = qobject_cast<BookEditWindow *>(modal);
            QVERIFY(edit);
            type(edit, QStringLiteral("field_名称"), QStringLiteral("改过"));
            whenModal([&, edit](QWidget *stockWindow) {
                QCOMPARE(stockWindow->windowTitle(), QStringLiteral("销售库存修改"));
                // An empty quantity is refused with a message, and the window stays open.
                type(stockWindow, QStringLiteral("Edit1"), QString());
                click(stockWindow, "Button1");
                QCOMPARE(messages.last(), QStringLiteral("填写数量!"));
                QVERIFY(stockWindow->isVisible());
                type(stockWindow, QStringLiteral("Edit1"), QStringLiteral("7"));
                // Button1 confirms the count of 7, and Button2 cancels.
                click(stockWindow, confirm ? "Button1" : "Button2");
                Q_UNUSED(edit);
            });
            click(edit, "stockButton");
            // Read after the stock window closes: a confirm leaves the typed name, while a cancel
            // brings back the stored one.
            nameAfterStock = text(edit, QStringLiteral("field_名称"));
            // Cancelling the edit dialog afterwards does not undo what the stock confirmation
            // already wrote.
            click(edit, "cancelButton");
        });
        click(&w, "ToolButton2");
        auto f = [&](const char *c) { return field(t.db(), kBooks, QStringLiteral("A1"), QString::fromUtf8(c)).toString(); };
        // Only the stock window changes 数量: it becomes 7 on confirm and stays at A1's 3 on cancel.
        QCOMPARE(f("数量"), confirm ? QStringLiteral("7") : QStringLiteral("3"));
        // 确定 posts the edits made so far; 取消 throws them away too.
        QCOMPARE(f("名称"), confirm ? QStringLiteral("改过") : QStringLiteral("数据"));
        QCOMPARE(nameAfterStock, confirm ? QStringLiteral("改过") : QStringLiteral("数据"));
        // A stock change is logged only when it is confirmed.
        QSqlQuery log = t.db().exec(QStringLiteral("select 事件, 说明, 管理员 from 管理员日志"));
        if (confirm) {
            QVERIFY(log.next());
            QCOMPARE(log.value(0).toString(), QStringLiteral("修改库存"));
            // The log entry names the book by its barcode, here A1's.
            QCOMPARE(log.value(1).toString(), QStringLiteral("条形码:9787302000001"));
            QCOMPARE(log.value(2).toString(), QStringLiteral("小王"));
        }
        // There is exactly one log row on confirm and none on cancel.
        QVERIFY(!log.next());
    }

    // Each row withholds one right and clicks the button that needs it.
    void editRights_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("button");
        QTest::newRow("save without qxbkxg") << "qxbkxg" << "saveButton";
        QTest::newRow("stock without qxModifyStock") << "qxModifyStock" << "stockButton";
    }
    void editRights()
    {
        QFETCH(QString, missing);
        QFETCH(QString, button);
        TestDatabase t(QStringLiteral("sqlite"));
        storeShelf(t.db());
        MessageRecorder messages;
        LoginSession s = session(t.db(), {missing});
        // The edit window opens directly on A1, without the management window.
        BookEditWindow edit(t.db(), s, QStringLiteral("A1"));
        type(&edit, QStringLiteral("field_名称"), QStringLiteral("改过"));
        click(&edit, qPrintable(button));
        // The click is refused with a message, and nothing is written.
        QCOMPARE(messages.texts, QStringList{QStringLiteral("没有权限!")});
        QCOMPARE(field(t.db(), kBooks, QStringLiteral("A1"), QStringLiteral("名称")).toString(), QStringLiteral("数据"));
        if (missing == QLatin1String("qxModifyStock")) {
            // Every field but 数量 can still be edited.
            click(&edit, "saveButton");
            QCOMPARE(field(t.db(), kBooks, QStringLiteral("A1"), QStringLiteral("名称")).toString(), QStringLiteral("改过"));
        }
    }

    // A book without 入库时间 shows a blank date box and keeps no date when saved; a day
    // chosen in the box is stored at midnight.
    void emptyEntryDateStaysEmpty_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDate>("chosen"); // invalid: the box left blank
        QTest::addColumn<QString>("after");
        for (const char *e : {"sqlite", "postgresql"}) {
            QTest::addRow("%s left blank", e) << e << QDate() << "";
            QTest::addRow("%s day chosen", e) << e << QDate(2024, 12, 8) << "2024-12-08 00:00:00";
        }
    }
    void emptyEntryDateStaysEmpty()
    {
        QFETCH(QString, engine);
        QFETCH(QDate, chosen);
        QFETCH(QString, after);
        OPEN_TEST_DATABASE(t, engine);
        // C1 is stored with no entry time, only 物品级别.
        storeBook(t.db(), QStringLiteral("C1"), {{QStringLiteral("物品级别"), QStringLiteral("普通")}});
        MessageRecorder messages;
        LoginSession s = session(t.db());
        BookEditWindow edit(t.db(), s, QStringLiteral("C1"));
        auto *date = child<QDateEdit>(&edit, QStringLiteral("field_入库时间"));
        // A missing entry time shows as a blank box rather than a default day.
        QVERIFY(date->text().trimmed().isEmpty());
        if (chosen.isValid())
            date->setDate(chosen);
        // Another field is changed so that the save has something to write.
        type(&edit, QStringLiteral("field_作者"), QStringLiteral("某人"));
        click(&edit, "saveButton");
        QVERIFY(messages.texts.isEmpty());
        const QVariant v = field(t.db(), kBooks, QStringLiteral("C1"), QStringLiteral("入库时间"));
        // The column is null when the box stayed blank, and midnight of the chosen day otherwise.
        QCOMPARE(v.isNull() ? QString() : SqlValues::dateTimeText(v), after);
        QCOMPARE(field(t.db(), kBooks, QStringLiteral("C1"), QStringLiteral("作者")).toString(), QStringLiteral("某人"));
    }

    // bookctl edit-book takes the columns of this window's boxes: all but 数量 and py.
    void editedColumnsAreTheWindowsBoxes()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        storeShelf(t.db());
        MessageRecorder messages;
        LoginSession s = session(t.db());
        BookEditWindow edit(t.db(), s, QStringLiteral("A1"));
        QStringList boxes;
        // findChildren order must match the editedColumns order, since the QStringList comparison
        // depends on order.
        for (const QWidget *w : edit.findChildren<QWidget *>()) {
            const QString name = w->objectName();
            if (name.startsWith(QStringLiteral("field_")) && name != QStringLiteral("field_数量") &&
                name != QStringLiteral("field_py"))
                boxes << name.mid(6);
        }
        QCOMPARE(boxes, BookEditing::editedColumns());
    }

    // rows is the number of b_tuiJian rows expected after the action.
    void recommending_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("rows");
        for (const char *e : {"sqlite", "postgresql"}) {
            // 25 repeats of one character are accepted and stored as one recommendation. 26
            // repeats exceed the limit the message names, and nothing is stored.
            QTest::addRow("%s 25 characters", e) << e << true << QString(25, QChar(0x4E66)) << QStringList{} << 1;
            QTest::addRow("%s 26 characters", e) << e << true << QString(26, QChar(0x4E66))
                                                << QStringList{"不能大于25个汉字或50个字符!"} << 0;
            // An empty reason gives no message and stores nothing.
            QTest::addRow("%s empty", e) << e << true << "" << QStringList{} << 0;
            // Without qxadmin, no prompt opens at all.
            QTest::addRow("%s no right", e) << e << false << "好" << QStringList{"没有权限!"} << 0;
        }
    }
    void recommending()
    {
        QFETCH(QString, engine);
        QFETCH(bool, admin);
        QFETCH(QString, reason);
        QFETCH(QStringList, messages);
        QFETCH(int, rows);
        OPEN_TEST_DATABASE(t, engine);
        storeShelf(t.db());
        MessageRecorder recorder;
        // An admin session keeps qxadmin, while the other session has it withheld.
        LoginSession s = session(t.db(), admin ? QStringList{} : QStringList{QStringLiteral("qxadmin")});
        BookManagementWindow w(t.db(), s);
        // The recommendation is made for the selected book, row 0.
        w.grid()->setCurrentRow(0);
        bool prompted = false;
        if (admin) {
            whenModal([&](QWidget *modal) {
                auto *prompt = qobject_cast<PromptDialog *>(modal);
                QVERIFY(prompt);
                prompted = true;
                QCOMPARE(prompt->windowTitle(), QStringLiteral("推荐理由"));
                prompt->edit()->setText(reason);
                prompt->accept();
            });
        }
        // N1 is the action that starts a recommendation.
        w.findChild<QAction *>(QStringLiteral("N1"))->trigger();
        QCOMPARE(prompted, admin);
        QCOMPARE(recorder.texts, messages);
        QCOMPARE(count(t.db(), QStringLiteral("b_tuiJian")), rows);
    }

    void recommendationList_data() { TestDatabase::addEngines(); }
    void recommendationList()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        // Three recommendations are stored directly, with no books behind them.
        for (const char *n : {"A1", "A2", "A3"})
            TestRows::insert(t.db(), QStringLiteral("b_tuiJian"), {{QStringLiteral("编号"), QString::fromLatin1(n)},
                                                                  {QStringLiteral("memo"), QStringLiteral("好")}});
        MessageRecorder messages;
        LoginSession s = session(t.db());
        RecommendationWindow w(t.db(), s);
        QCOMPARE(w.windowTitle(), QStringLiteral("推荐"));
        QCOMPARE(w.grid()->rowCount(), 3);
        // Only one answer is queued. The first delete is declined, and the second prompt has no
        // queued answer yet goes ahead, as the counts show.
        messages.answers.enqueue(false);
        // ToolButton1 deletes the current recommendation after confirmation.
        click(&w, "ToolButton1");
        QCOMPARE(count(t.db(), QStringLiteral("b_tuiJian")), 3);
        click(&w, "ToolButton1");
        QCOMPARE(count(t.db(), QStringLiteral("b_tuiJian")), 2);
        QCOMPARE(w.grid()->rowCount(), 2);
        // ToolButton2 asks once, deletes every remaining row, then reports completion.
        click(&w, "ToolButton2");
        QCOMPARE(messages.texts, (QStringList{"您是否要删除", "您是否要删除", "您是否要全部删除", "删除完毕!"}));
        QCOMPARE(count(t.db(), QStringLiteral("b_tuiJian")), 0);
        QCOMPARE(w.grid()->rowCount(), 0);
    }

    void export_()
    {
        TestDatabase t(QStringLiteral("sqlite"));
        storeShelf(t.db());
        MessageRecorder messages;
        QStringList opened;
        // Replaces whatever opens the exported file, so the test records the path instead of
        // launching a program. Returning true reports the file as opened.
        ExcelExportUi::setOpener([&](const QString &file) {
            opened << file;
            return true;
        });
        LoginSession s = session(t.db());
        BookManagementWindow w(t.db(), s);
        click(&w, "ToolButton10");
        // The default opener is restored right after the click, so later tests are not affected.
        ExcelExportUi::setOpener({});
        QCOMPARE(opened.size(), 1);
        // The exported file exists and is not empty. It is removed afterwards.
        QVERIFY(QFileInfo(opened.first()).size() > 0);
        QFile::remove(opened.first());
        QVERIFY(messages.texts.isEmpty());
    }
};

QTEST_MAIN(TestBookManagementWindow)
#include "tst_book_management_window.moc"
