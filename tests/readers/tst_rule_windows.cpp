// SPDX-License-Identifier: MIT
// The reader categories and item levels windows: add, modify, save, cancel, delete.
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "foundation/LoginSession.h"
#include "foundation/Money.h"
#include "readers/ReaderCategoriesWindowUi.h"
#include "readers/ItemLevelsWindowUi.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {
// Collects up to four columns per row and joins them with |. Every column after the first is
// rewritten in Money's form when it parses, so a number an engine returns in a longer form
// compares equal to the typed text. The list is sorted, so the order rows come back in does not
// matter.
QStringList rowsOf(SharedConnection &db, const QString &sql)
{
    QStringList rows;
    QSqlQuery q = db.exec(sql);
    while (q.next()) {
        QStringList cells;
        // Stops at the first invalid value, so a three-column query gives three cells.
        for (int i = 0; i < 4 && q.value(i).isValid(); ++i) {
            Money m; // numbers in their shortest form on both engines
            cells << (i > 0 && Money::parse(q.value(i).toString(), &m) ? m.toString() : q.value(i).toString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    rows.sort();
    return rows;
}

// Any value other than "categories" opens the item levels window.
std::unique_ptr<LendingRuleEditorDialog> openWindow(const QString &which, SharedConnection &db, LoginSession &s)
{
    if (which == QLatin1String("categories"))
        return std::make_unique<ReaderCategoriesWindow>(db, s);
    return std::make_unique<ItemLevelsWindow>(db, s);
}

// Looks each control up by object name on every call, so it always finds the window's current
// widgets.
struct Controls {
    explicit Controls(QWidget *window) : w(window) {}
    QWidget *w;
    QToolButton *tool(int n) const { return w->findChild<QToolButton *>(QStringLiteral("ToolButton%1").arg(n)); }
    QLineEdit *edit(int n) const { return w->findChild<QLineEdit *>(QStringLiteral("DBEdit%1").arg(n)); }
    QTableWidget *grid() const { return w->findChild<QTableWidget *>(QStringLiteral("dxDBGrid1")); }
    QGroupBox *group() const { return w->findChild<QGroupBox *>(QStringLiteral("GroupBox1")); }
    // 添加, 修改, 保存, 取消, 删除 enabled, and the edit group.
    QString state() const
    {
        QString s;
        // The order 1, 2, 5, 4, 3 gives the buttons in the order the comment above lists them. For
        // example, "11001-" means add, modify and delete are enabled and the group is disabled,
        // and "00110+" is the editing state.
        for (int n : {1, 2, 5, 4, 3})
            s += tool(n)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s + (group()->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"));
    }
    void select(const QString &name) const
    {
        // Makes the last row whose first cell equals the name current. With no match, the
        // selection is left as it was.
        for (int r = 0; r < grid()->rowCount(); ++r)
            if (grid()->item(r, 0) && grid()->item(r, 0)->text() == name)
                grid()->setCurrentCell(r, 0);
    }
};
} // namespace

class TestRuleWindows : public QObject
{
    Q_OBJECT

    static void addCases()
    {
        // Each row supplies the engine, the window kind, the values typed into DBEdit2 onward, and
        // the query that reads the table back.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("table");
        // Both windows are run on both engines, so every test here runs four times.
        for (const char *e : {"sqlite", "postgresql"}) {
            const QString en = QString::fromLatin1(e);
            QTest::addRow("%s categories", e) << en << "categories" << QStringList{"60", "10", "0.5"}
                                              << "select 类别名,借阅天数,借阅数量限制,租金 from 读者类别";
            QTest::addRow("%s levels", e) << en << "levels" << QStringList{"2.5", "1"}
                                          << "select 名称,租金,可借数量 from 物品级别";
        }
    }

private slots:
    void addThenModify_data() { addCases(); }
    void addThenModify()
    {
        QFETCH(QString, engine);
        QFETCH(QString, which);
        QFETCH(QStringList, values);
        QFETCH(QString, table);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        MessageRecorder messages;
        LoginSession session;
        auto window = openWindow(which, db, session);
        window->show();
        const Controls c(window.get());
        // The table starts with its 普通 row, which is shown in DBEdit1 on opening.
        QCOMPARE(c.state(), QStringLiteral("11001-"));
        QCOMPARE(c.edit(1)->text(), QStringLiteral("普通"));

        c.tool(1)->click();
        QCOMPARE(c.state(), QStringLiteral("00110+"));
        QVERIFY(c.edit(1)->text().isEmpty());
        // An empty name is refused and the window stays in editing.
        c.tool(5)->click();
        QCOMPARE(messages.texts, QStringList{QStringLiteral("请填写完整！")});
        QCOMPARE(c.state(), QStringLiteral("00110+"));
        c.edit(1)->setText(QStringLiteral("教师"));
        for (int i = 0; i < values.size(); ++i)
            c.edit(i + 2)->setText(values.at(i));
        c.tool(5)->click();
        QCOMPARE(c.state(), QStringLiteral("11001-"));
        // For categories this is 教师|60|10|0.5; for levels it is 教师|2.5|1.
        const QString expected = QStringLiteral("教师|") + values.join(QLatin1Char('|'));
        QVERIFY2(rowsOf(db, table).contains(expected), qPrintable(rowsOf(db, table).join(',')));
        // Two rows: 普通 and the new 教师.
        QCOMPARE(c.grid()->rowCount(), 2);

        // Modify: categories keep the name editable, levels keep their name.
        c.select(QStringLiteral("教师"));
        c.tool(2)->click();
        QCOMPARE(c.state(), QStringLiteral("00110+"));
        // Only the categories window lets the name be changed while modifying.
        QCOMPARE(c.edit(1)->isEnabled(), which == QLatin1String("categories"));
        c.edit(2)->setText(QStringLiteral("7"));
        if (which == QLatin1String("categories"))
            c.edit(1)->setText(QStringLiteral("老师"));
        c.tool(5)->click();
        const QString name = which == QLatin1String("categories") ? QStringLiteral("老师") : QStringLiteral("教师");
        // The 7 replaces the first value, so categories give 老师|7|10|0.5 and levels give 教师|7|1.
        QVERIFY2(rowsOf(db, table).contains(name + QStringLiteral("|7|") + values.mid(1).join(QLatin1Char('|'))),
                 qPrintable(rowsOf(db, table).join(',')));
        QCOMPARE(rowsOf(db, table).size(), 2);

        // 添加 after a modify starts with the name box enabled; 取消 writes nothing.
        c.tool(2)->click();
        c.tool(4)->click();
        c.tool(1)->click();
        QVERIFY(c.edit(1)->isEnabled());
        c.edit(1)->setText(QStringLiteral("x"));
        c.tool(4)->click();
        QCOMPARE(c.state(), QStringLiteral("11001-"));
        QCOMPARE(rowsOf(db, table).size(), 2);
        QCOMPARE(c.grid()->rowCount(), 2);
    }

    // A duplicate name is the database's refusal: the message, and the row stays in edit.
    void duplicateStaysInEdit_data() { addCases(); }
    void duplicateStaysInEdit()
    {
        QFETCH(QString, engine);
        QFETCH(QString, which);
        QFETCH(QStringList, values);
        QFETCH(QString, table);
        OPEN_TEST_DATABASE(t, engine);
        MessageRecorder messages;
        LoginSession session;
        auto window = openWindow(which, t.db(), session);
        const Controls c(window.get());
        c.tool(1)->click();
        // 普通 already exists, so the database refuses the save.
        c.edit(1)->setText(QStringLiteral("普通"));
        for (int i = 0; i < values.size(); ++i)
            c.edit(i + 2)->setText(values.at(i));
        c.tool(5)->click();
        // The refusal comes from the engine, so its text is only checked to be non-empty.
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(!messages.last().isEmpty());
        QCOMPARE(c.state(), QStringLiteral("00110+"));
        QCOMPARE(rowsOf(t.db(), table).size(), 1);
    }

    void deletion_data() { addCases(); }
    void deletion()
    {
        QFETCH(QString, engine);
        QFETCH(QString, which);
        QFETCH(QStringList, values);
        QFETCH(QString, table);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        MessageRecorder messages;
        LoginSession session;
        auto window = openWindow(which, db, session);
        const Controls c(window.get());
        c.tool(1)->click();
        c.edit(1)->setText(QStringLiteral("珍本"));
        for (int i = 0; i < values.size(); ++i)
            c.edit(i + 2)->setText(values.at(i));
        c.tool(5)->click();

        c.select(QStringLiteral("普通"));
        c.tool(3)->click();
        // 普通 cannot be deleted, and each window gives its own message for it.
        QCOMPARE(messages.last(), which == QLatin1String("categories") ? QStringLiteral("(普通)不能删除！")
                                                                      : QStringLiteral("\"普通\"类型必须保留!"));
        c.select(QStringLiteral("珍本"));
        // The queued false declines this first confirmation. The next click finds the queue empty
        // and is answered yes.
        messages.answers.enqueue(false);
        c.tool(3)->click();
        QCOMPARE(messages.last(), QStringLiteral("您是否要删除\" 珍本\""));
        QCOMPARE(rowsOf(db, table).size(), 2);
        c.tool(3)->click(); // Yes
        QCOMPARE(rowsOf(db, table).size(), 1);
        QCOMPARE(c.grid()->rowCount(), 1);
    }
};

QTEST_MAIN(TestRuleWindows)
#include "tst_rule_windows.moc"
