// SPDX-License-Identifier: MIT
// Registration, editing, state and deletion of readers on both engines; the photo rule.
#include "TestDatabase.h"
#include "TestRows.h"
#include "foundation/DayClock.h"
#include "foundation/Money.h"
#include "foundation/SqlValues.h"
#include "readers/ReaderPhoto.h"
#include "readers/ReaderRegistry.h"

#include <QBuffer>
#include <QImage>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Fills only number, name and valid-until. The registration test expects category 普通 and sex 男
// without setting them here, so those come from ReaderForm's or the registry's defaults.
ReaderForm form(const QString &number, const QString &name)
{
    ReaderForm f;
    f.number = number;
    f.name = name;
    // Computed when the form is built, so it depends on the day pinned in initTestCase.
    // Registration expects the stored 有效期 to be that day plus 14600 days.
    f.validUntil = ReaderRegistry::defaultValidUntil();
    return f;
}

using TestRows::count;

// Adds every case row once per engine.
template <typename AddCase>
void perEngine(AddCase addCase)
{
    // Every case is added twice, and the engine name leads each row name so the sqlite and
    // postgresql rows stay apart in the output.
    for (const char *engine : {"sqlite", "postgresql"})
        addCase(QString::fromLatin1(engine));
}
} // namespace

class TestReaderRegistry : public QObject
{
    Q_OBJECT

private slots:
    // Pins the day so the default valid-until date, the registration date and the fee time are
    // fixed for every test; cleanup clears the pin with a null QDate.
    void initTestCase() { DayClock::setToday(QDate(2024, 12, 8)); }
    void cleanupTestCase() { DayClock::setToday(QDate()); }

    // Each row gives the three required boxes and whether missingRequired must refuse them.
    void requiredBoxes_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("refused");
        QTest::newRow("all filled") << "R1" << "张三" << "普通" << false;
        QTest::newRow("no number") << "" << "张三" << "普通" << true;
        QTest::newRow("no name") << "R1" << "" << "普通" << true;
        QTest::newRow("no category") << "R1" << "张三" << "" << true;
        // Blanks only are no value: the row stores the boxes trimmed.
        QTest::newRow("blank number") << " \t " << "张三" << "普通" << true;
        QTest::newRow("blank name") << "R1" << "  " << "普通" << true;
        QTest::newRow("blank category") << "R1" << "张三" << " " << true;
        // Accepted, because each box still holds text once its blanks are trimmed.
        QTest::newRow("blanks around") << " R1 " << " 张三 " << " 普通 " << false;
    }
    void requiredBoxes()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(bool, refused);
        ReaderForm f = form(number, name);
        f.category = category;
        // missingRequired returns the one fixed message when any of number, name or category is
        // empty after trimming, and an empty QString otherwise.
        QCOMPARE(ReaderRegistry::missingRequired(f),
                 refused ? QStringLiteral("字体加重的项目必须填写!") : QString());
    }

    // The row as registration writes it, the fee row as the fee says, both engines.
    void registration_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("py");
        QTest::addColumn<QString>("fee");
        perEngine([](const QString &e) {
            // Three whole characters give the three initials ZSF. A fee of "0" is not above zero,
            // so no income row is expected.
            QTest::addRow("%s three characters, no fee", qPrintable(e)) << e << "张三丰" << "ZSF" << "0";
            // "a" shifts the byte pairs: only the first pair is a whole character.
            QTest::addRow("%s latin letter, fee 5.5", qPrintable(e)) << e << "张a三丰" << "Z" << "5.5";
            // A Latin letter in front gives the single letter P, and the fee 2 is journalled.
            QTest::addRow("%s leading latin, fee 2", qPrintable(e)) << e << "a张三" << "P" << "2";
        });
    }
    void registration()
    {
        QFETCH(QString, engine);
        QFETCH(QString, name);
        QFETCH(QString, py);
        QFETCH(QString, fee);
        // The checks below expect the reader and income tables to start empty for each row, since
        // they read "the" row and then require no second one.
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        // The number is typed with blanks around it. The reader row and the returned number are
        // trimmed to R100, while the income row keeps " R100 " as typed (see the check on 读者编号 in
        // 收入).
        ReaderForm f = form(QStringLiteral(" R100 "), name);
        f.cardId = QStringLiteral("C-9");
        // Double quotes and an apostrophe must come back unchanged; only the outer blanks are
        // trimmed.
        f.address = QStringLiteral("  北京 \"西城\" O'Neil ");
        const ReaderRegistry::Registration r =
            ReaderRegistry::registerReader(db, f, Money::fromText(fee), QStringLiteral("王五"));
        QCOMPARE(r.number, QStringLiteral("R100"));
        QCOMPARE(r.py, py);

        QSqlQuery q = db.exec(QStringLiteral("select * from 读者库"));
        QVERIFY(q.next());
        QCOMPARE(q.value("读者编号").toString(), QStringLiteral("R100"));
        QCOMPARE(q.value("CardId").toString(), QStringLiteral("C-9"));
        QCOMPARE(q.value("性别").toString(), QStringLiteral("男"));
        QCOMPARE(q.value("类别").toString(), QStringLiteral("普通"));
        QCOMPARE(q.value("住址").toString(), QStringLiteral("北京 \"西城\" O'Neil"));
        QCOMPARE(q.value("状态").toString(), QStringLiteral("正常"));
        // The expected default password text, compared as stored.
        QCOMPARE(q.value("密码").toString(), QStringLiteral("8316"));
        QCOMPARE(q.value("未还数量").toInt(), 0);
        QCOMPARE(q.value("累计借阅次数").toInt(), 0);
        QCOMPARE(q.value("登记人").toString(), QStringLiteral("王五"));
        QCOMPARE(q.value("py").toString(), py);
        // Registration does not write the balance, so the column default reads back as a zero
        // Money.
        QCOMPARE(Money::fromVariant(q.value("卡内金额")), Money()); // the column default
        // With the day pinned to 2024-12-08, the expected date is that day plus 14600 days.
        QCOMPARE(SqlValues::toDate(q.value("有效期")), QDate(2024, 12, 8).addDays(14600));
        QCOMPARE(SqlValues::toDateTime(q.value("登记日期")).date(), QDate(2024, 12, 8));
        // Only the "+A" suffix of the TmpA marker is fixed; its beginning is not checked.
        QVERIFY(q.value("TmpA").toString().endsWith(QStringLiteral("+A")));
        // The form never sets a class, so 班级 must be left Null rather than an empty string.
        QVERIFY(q.value("班级").isNull());
        QVERIFY(!q.next());

        // A fee counts as charged only when it is strictly above zero: "0" gives false, while
        // "5.5" and "2" give true. feeJournalled and the presence of an income row must both match
        // that.
        const bool charged = Money::fromText(fee) > Money();
        QCOMPARE(r.feeJournalled, charged);
        QSqlQuery income = db.exec(QStringLiteral("select * from 收入"));
        QCOMPARE(income.next(), charged);
        if (charged) {
            QCOMPARE(income.value("项目").toString(), QStringLiteral("开户费"));
            // The fee time is the pinned day at midnight, as DayClock supplies only a date here.
            QCOMPARE(SqlValues::dateTimeText(income.value("时间")), QStringLiteral("2024-12-08 00:00:00"));
            QCOMPARE(income.value("读者编号").toString(), QStringLiteral(" R100 ")); // as typed
            QCOMPARE(income.value("读者姓名").toString(), name);
            QCOMPARE(Money::fromVariant(income.value("金额")), Money::fromText(fee));
            QCOMPARE(income.value("管理员").toString(), QStringLiteral("王五"));
            QVERIFY(!income.next());
        }
    }

    // A duplicate number (in any letter case) is refused with the database's message
    // and writes neither a reader nor a fee row; so does a failing fee row.
    void refusedRegistrationWritesNothing_data() { TestDatabase::addEngines(); }
    // The first registration of A1 with a fee of 5 succeeds and writes one reader and one fee row.
    // The second uses "a1" and must throw DatabaseError; the message is caught so it can be
    // checked.
    void refusedRegistrationWritesNothing()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        const Money fee = Money::fromText(QStringLiteral("5"));
        ReaderRegistry::registerReader(db, form(QStringLiteral("A1"), QStringLiteral("甲")), fee, QStringLiteral("op"));
        QString message;
        try {
            ReaderRegistry::registerReader(db, form(QStringLiteral("a1"), QStringLiteral("乙")), fee, QStringLiteral("op"));
        } catch (const DatabaseError &e) {
            message = e.message();
        }
        // If nothing was thrown, message stays empty and this fails.
        QVERIFY(!message.isEmpty());
        // Both counts stay at 1, so the refused attempt left neither its reader row nor its fee
        // row behind.
        QCOMPARE(count(db, QStringLiteral("select count(*) from 读者库")), 1);
        QCOMPARE(count(db, QStringLiteral("select count(*) from 收入")), 1);
        // A failed registration must not leave a transaction open on the shared connection.
        QVERIFY(!db.inTransaction());

        // Without the journal the registration with a fee cannot be completed.
        db.exec(QStringLiteral("drop table 收入"));
        // The reader insert itself would succeed. The fee row then fails on the missing table, the
        // call throws, and the check below shows the B2 reader row was not kept either.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ReaderRegistry::registerReader(
                                                    db, form(QStringLiteral("B2"), QStringLiteral("丙")), fee,
                                                    QStringLiteral("op")));
        // The number is bound as a parameter; count returns the first column of the single result
        // row.
        QCOMPARE(count(db, QStringLiteral("select count(*) from 读者库 where 读者编号=?"), {QStringLiteral("B2")}), 0);
    }

    // A failing TmpA marker (the column is missing) is ignored; the reader and photo stay.
    void markerFailureIgnored_data() { TestDatabase::addEngines(); }
    // Dropping TmpA makes the marker write fail, and registerReader must still return normally.
    void markerFailureIgnored()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        db.exec(QStringLiteral("alter table 读者库 drop column TmpA"));
        ReaderForm f = form(QStringLiteral("R1"), QStringLiteral("张三"));
        // Thirteen bytes that are not a picture: the registry stores the photo bytes as given,
        // without decoding them.
        f.photo = QByteArray("BM-not-really", 13);
        ReaderRegistry::registerReader(db, f, Money::fromText(QStringLiteral("1")), QStringLiteral("op"));
        // The pic column must hold exactly the bytes from the form.
        QCOMPARE(db.scalar(QStringLiteral("select pic from 读者库")).toByteArray(), f.photo);
        // The fee of 1 is still journalled despite the failed marker.
        QCOMPARE(count(db, QStringLiteral("select count(*) from 收入")), 1);
    }

    // Editing writes the boxes over the row it was opened on, recomputes py and leaves
    // the loan records with the old number alone.
    void editing_data() { TestDatabase::addEngines(); }
    // The reader is set up with a balance of 12.5, a loan count of 3 and one open loan record, all
    // written directly so that editing can be shown to leave them alone.
    void editing()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        ReaderRegistry::registerReader(db, form(QStringLiteral("R1"), QStringLiteral("张三")), Money(), QStringLiteral("op"));
        db.exec(QStringLiteral("insert into 借出记录 (读者编号, 已还) values (?, ?)"), {QStringLiteral("R1"), QStringLiteral("否")});
        db.exec(QStringLiteral("update 读者库 set 卡内金额=12.5, 累计借阅次数=3 where 读者编号='R1'"));

        ReaderForm f;
        // load returns true when the number exists and fills the form, including the balance as
        // the text "12.5" and the loan count.
        QVERIFY(ReaderRegistry::load(db, QStringLiteral("R1"), &f));
        QCOMPARE(f.balance, QStringLiteral("12.5"));
        QCOMPARE(f.loans, 3);
        f.number = QStringLiteral("R2");
        f.name = QStringLiteral("李四");
        f.validUntil = QDate(2030, 1, 31);
        // The row is found by the old number R1, while the form carries the new number R2. The
        // call returns true when a row was updated.
        QVERIFY(ReaderRegistry::update(db, QStringLiteral("R1"), f));

        ReaderForm after;
        // After the rename, the old number no longer finds a reader and the new one does.
        QVERIFY(!ReaderRegistry::load(db, QStringLiteral("R1"), &after));
        QVERIFY(ReaderRegistry::load(db, QStringLiteral("R2"), &after));
        QCOMPARE(after.name, QStringLiteral("李四"));
        // py is recomputed from the new name 李四 as LS.
        QCOMPARE(db.scalar(QStringLiteral("select py from 读者库")).toString(), QStringLiteral("LS"));
        QCOMPARE(after.validUntil, QDate(2030, 1, 31));
        QCOMPARE(after.balance, QStringLiteral("12.5")); // never written by editing
        QCOMPARE(after.loans, 3);
        // The loan record still carries R1, so a renumbering does not carry over to loans.
        QCOMPARE(count(db, QStringLiteral("select count(*) from 借出记录 where 读者编号='R1'")), 1);
        // Updating a number that does not exist returns false rather than throwing.
        QVERIFY(!ReaderRegistry::update(db, QStringLiteral("gone"), f));

        // Clearing the number is refused by the database; the row stays as it was.
        f.number = QStringLiteral("  ");
        // The blank number is trimmed to empty and the database rejects it, so update throws. The
        // following load shows R2 is still there.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ReaderRegistry::update(db, QStringLiteral("R2"), f));
        QVERIFY(ReaderRegistry::load(db, QStringLiteral("R2"), &after));
    }

    void stateChangeIsLogged_data() { TestDatabase::addEngines(); }
    // changeState writes the new 状态 and one 管理员日志 row holding the event, the operator and a
    // description.
    void stateChangeIsLogged()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        ReaderRegistry::registerReader(db, form(QStringLiteral("R1"), QStringLiteral("张三")), Money(), QStringLiteral("op"));
        ReaderRegistry::changeState(db, QStringLiteral("R1"), QStringLiteral("张三"), QStringLiteral("停用"),
                                    QStringLiteral("丢卡"), QStringLiteral("王五"));
        QCOMPARE(db.scalar(QStringLiteral("select 状态 from 读者库")).toString(), QStringLiteral("停用"));
        QSqlQuery log = db.exec(QStringLiteral("select 事件, 管理员, 说明 from 管理员日志"));
        QVERIFY(log.next());
        QCOMPARE(log.value(0).toString(), QStringLiteral("修改状态"));
        QCOMPARE(log.value(1).toString(), QStringLiteral("王五"));
        // The description joins the number, the name, the new state in square brackets and the
        // reason after a comma.
        QCOMPARE(log.value(2).toString(), QStringLiteral("读者编号:R1,姓名:张三,状态改为:[停用],丢卡"));
    }

    // An edit keeps what the operator left alone: py while the name stays (a value from
    // an import survives, blanks around the name aside), the password exactly as stored.
    // A changed name gets its own py; a changed password is stored as typed, an emptied
    // one is Null.
    void editKeepsWhatWasNotTouched_data()
    {
        // The stored columns are written straight into the row before the edit; the other columns
        // hold what the edit types and what must be stored afterwards.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("storedPy"); // "<null>" stands for Null
        QTest::addColumn<QString>("storedPassword");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("py"); // stored after the edit
        QTest::addColumn<QString>("passwordAfter");
        perEngine([](const QString &e) {
            const QByteArray engineName = e.toLatin1();
            const char *en = engineName.constData();
            // The password keeps its inner and outer blanks: an untouched password is written back
            // exactly, not trimmed. The imported py survives because the name did not change.
            QTest::addRow("%s nothing changed", en) << e << "zs-import" << " pw 1 " << "张三" << " pw 1 " << "zs-import"
                                                    << " pw 1 ";
            // The name differs only by surrounding blanks, so it counts as unchanged and the
            // imported py stays.
            QTest::addRow("%s name typed in blanks", en) << e << "zs-import" << "8316" << " 张三 " << "8316"
                                                         << "zs-import" << "8316";
            // A Null py with an unchanged name stays Null; py is not filled in by the edit.
            QTest::addRow("%s no py, name kept", en) << e << "<null>" << "8316" << "张三" << "8316" << "<null>" << "8316";
            // A real name change replaces the imported py with the initials of the new name.
            QTest::addRow("%s name changed", en) << e << "zs-import" << "8316" << "李四" << "8316" << "LS" << "8316";
            // A typed password is stored as typed, blanks included.
            QTest::addRow("%s password typed", en) << e << "ZS" << "8316" << "张三" << " new pw " << "ZS" << " new pw ";
            // Typing defaultPassword() over "secret" must store "8316".
            QTest::addRow("%s password reset", en) << e << "ZS" << "secret" << "张三" << ReaderRegistry::defaultPassword()
                                                   << "ZS" << "8316";
            // Emptying the box stores Null, not an empty string. The next row shows a Null
            // password with an empty box also stays Null.
            QTest::addRow("%s password emptied", en) << e << "ZS" << "8316" << "张三" << "" << "ZS" << "<null>";
            QTest::addRow("%s no password, box empty", en) << e << "ZS" << "<null>" << "张三" << "" << "ZS" << "<null>";
        });
    }
    void editKeepsWhatWasNotTouched()
    {
        QFETCH(QString, engine);
        QFETCH(QString, storedPy);
        QFETCH(QString, storedPassword);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, py);
        QFETCH(QString, passwordAfter);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        const QString null = QStringLiteral("<null>");
        // Turns the "<null>" marker into a Null QVariant for the insert.
        auto value = [&null](const QString &text) { return text == null ? QVariant() : QVariant(text); };
        // Inserts the row directly with the chosen py and password, bypassing registration so
        // imported values can be simulated.
        TestRows::addReader(db, QStringLiteral("R1"), QStringLiteral("张三"),
                            {{QStringLiteral("py"), value(storedPy)}, {QStringLiteral("密码"), value(storedPassword)}});
        ReaderForm f;
        QVERIFY(ReaderRegistry::load(db, QStringLiteral("R1"), &f));
        // A Null column loads as an empty QString in the form.
        QCOMPARE(f.py, storedPy == null ? QString() : storedPy); // what the window's box shows
        QCOMPARE(f.password, storedPassword == null ? QString() : storedPassword);
        f.name = name;
        f.password = password;
        QVERIFY(ReaderRegistry::update(db, QStringLiteral("R1"), f));
        auto stored = [&](const char *column) {
            // Reads the one reader row's column and maps Null back to the "<null>" marker, so it
            // compares with the table columns.
            const QVariant v = db.scalar(QStringLiteral("select %1 from 读者库").arg(QString::fromUtf8(column)));
            return v.isNull() ? null : v.toString();
        };
        QCOMPARE(stored("py"), py);
        QCOMPARE(stored("密码"), passwordAfter);
        // Whatever name was typed, it is stored trimmed.
        QCOMPARE(stored("读者姓名"), name.trimmed());
    }

    // The state list holds the stored state when it is neither 正常 nor 停用 (挂失 written
    // by another client, or none at all), and saving the state shown keeps it.
    void stateKeptWhenUnchanged_data()
    {
        // Each row stores a state and lists the choices stateChoices must offer for it.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("state"); // "<null>" stands for Null
        QTest::addColumn<QStringList>("choices");
        perEngine([](const QString &e) {
            const QStringList two{QStringLiteral("正常"), QStringLiteral("停用")};
            QTest::addRow("%s 正常", qPrintable(e)) << e << "正常" << two;
            QTest::addRow("%s 停用", qPrintable(e)) << e << "停用" << two;
            // A stored state outside the fixed pair is added after 正常 and 停用.
            QTest::addRow("%s 挂失", qPrintable(e)) << e << "挂失" << two + QStringList{QStringLiteral("挂失")};
            // A Null state loads as an empty string, which is added as a third, empty choice.
            QTest::addRow("%s none", qPrintable(e)) << e << "<null>" << two + QStringList{QString()};
        });
    }
    void stateKeptWhenUnchanged()
    {
        QFETCH(QString, engine);
        QFETCH(QString, state);
        QFETCH(QStringList, choices);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        const bool none = state == QLatin1String("<null>");
        TestRows::addReader(db, QStringLiteral("R1"), QStringLiteral("张三"),
                            {{QStringLiteral("状态"), none ? QVariant() : QVariant(state)}});
        ReaderForm f;
        QVERIFY(ReaderRegistry::load(db, QStringLiteral("R1"), &f));
        // stateChoices takes the loaded state and returns the two fixed states, plus the loaded
        // one when it is neither of them.
        QCOMPARE(ReaderRegistry::stateChoices(f.state), choices);
        // Saving the state as shown, with an empty reason, must store it back unchanged.
        ReaderRegistry::changeState(db, f.number, f.name, f.state, QString(), QStringLiteral("王五"));
        const QVariant after = db.scalar(QStringLiteral("select 状态 from 读者库"));
        // An empty loaded state is written back as Null, matching the Null that was stored.
        QCOMPARE(after.isNull(), none);
        if (!none)
            QCOMPARE(after.toString(), state);
        // With an empty reason the description ends in the comma; a Null state leaves the brackets
        // empty.
        QCOMPARE(db.scalar(QStringLiteral("select 说明 from 管理员日志")).toString(),
                 QStringLiteral("读者编号:R1,姓名:张三,状态改为:[%1],").arg(none ? QString() : state));
    }

    // Deleting removes the reader even with items on loan; the loans stay.
    void deletion_data() { TestDatabase::addEngines(); }
    // The reader has 2 items counted as unreturned and one open loan record, yet remove still
    // deletes it.
    void deletion()
    {
        QFETCH(QString, engine);
        OPEN_TEST_DATABASE(t, engine);
        SharedConnection &db = t.db();
        ReaderRegistry::registerReader(db, form(QStringLiteral("R1"), QStringLiteral("张三")), Money(), QStringLiteral("op"));
        db.exec(QStringLiteral("update 读者库 set 未还数量=2"));
        db.exec(QStringLiteral("insert into 借出记录 (读者编号, 已还) values ('R1', '否')"));
        // remove returns 1 here, for the one reader row deleted; the loan record is not touched.
        QCOMPARE(ReaderRegistry::remove(db, QStringLiteral("R1")), 1);
        QCOMPARE(count(db, QStringLiteral("select count(*) from 读者库")), 0);
        QCOMPARE(count(db, QStringLiteral("select count(*) from 借出记录")), 1);
    }

    // 2 MB exactly is accepted, one byte more refused with its size; JPEG and PNG are
    // stored as BMP.
    void photoSizeLimit_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("refusal");
        // 2097152 is 2 × 1024 × 1024 bytes, exactly the limit, so it is accepted with no message.
        QTest::newRow("2097152") << qint64(2097152) << QString();
        // 2097153 / 1048576 is 2.000001, shown with two decimals as 2.00MB. The message therefore
        // reads 2.00MB although the file is over the limit.
        QTest::newRow("2097153") << qint64(2097153)
                                 << QStringLiteral("添加失败:图片文件不能超过2MB,您选择的文件大小为:2.00MB");
        // 3670016 is 3.5 × 1048576, shown as 3.50MB.
        QTest::newRow("3.5 MB") << qint64(3670016)
                                << QStringLiteral("添加失败:图片文件不能超过2MB,您选择的文件大小为:3.50MB");
    }
    void photoSizeLimit()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, refusal);
        // A real picture padded to the size: a BMP whose trailing bytes are ignored.
        QTemporaryDir dir;
        // A small 8×8 picture is saved as BMP into memory, giving a real header for the padding to
        // follow.
        QImage image(8, 8, QImage::Format_RGB888);
        image.fill(Qt::red);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "BMP"));
        // Zero bytes pad the data up to the exact size under test. Each size is far larger than
        // the 8×8 BMP, so the count never goes negative.
        data.append(QByteArray(bytes - data.size(), '\0'));
        const QString file = dir.filePath(QStringLiteral("p.bmp"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(data);
        out.close();

        // The Result carries ok, a message and the converted BMP bytes.
        const ReaderPhoto::Result r = ReaderPhoto::load(file);
        QCOMPARE(r.message, refusal);
        QCOMPARE(r.ok, refusal.isEmpty());
        // The BMP bytes are empty exactly when the file is refused.
        QCOMPARE(r.bmp.isEmpty(), !refusal.isEmpty());
    }

    void photoFormats_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("jpeg") << QByteArray("JPEG");
        QTest::newRow("png") << QByteArray("PNG");
        QTest::newRow("png with alpha") << QByteArray("PNG-alpha");
    }
    void photoFormats()
    {
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        // The "-alpha" row uses an ARGB image saved as PNG; the others save in the named format.
        const bool alpha = format.endsWith("-alpha");
        QImage image(40, 30, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // The alpha image's background is fully transparent blue, so the stored pixel shows how
        // transparency is flattened.
        image.fill(alpha ? QColor(0, 0, 255, 0) : QColor(Qt::blue));
        // The left half, x 0 to 19, is painted opaque yellow; the right half keeps the background.
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 30; ++y)
                image.setPixelColor(x, y, Qt::yellow);
        // The extension is the lowercased format name, giving photo.jpeg or photo.png.
        const QString file = dir.filePath(alpha ? QStringLiteral("photo.png")
                                                 : QStringLiteral("photo.") + QString::fromLatin1(format).toLower());
        QVERIFY(image.save(file, alpha ? "PNG" : format.constData()));

        const ReaderPhoto::Result r = ReaderPhoto::load(file);
        QVERIFY2(r.ok, qPrintable(r.message));
        // A BMP file starts with the two bytes "BM".
        QVERIFY(r.bmp.startsWith("BM"));
        const QImage stored = QImage::fromData(r.bmp, "BMP");
        QCOMPARE(stored.size(), QSize(40, 30));
        // Point (5,5) lies in the yellow half. Red must be within 16 of 255 and blue below 40;
        // these margins allow for JPEG loss.
        QVERIFY(qAbs(stored.pixelColor(5, 5).red() - 255) < 16 && stored.pixelColor(5, 5).blue() < 40);
        // Transparent parts become white, not black.
        const QColor right = stored.pixelColor(35, 15);
        if (alpha)
            QCOMPARE(right, QColor(Qt::white));
        else
            QVERIFY(right.blue() > 200 && right.red() < 40);
    }

    // A .jpg name with text inside must be refused with a message, whatever the extension claims.
    void unreadablePhotoRefused()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("x.jpg")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        const ReaderPhoto::Result r = ReaderPhoto::load(f.fileName());
        QVERIFY(!r.ok);
        QVERIFY(!r.message.isEmpty());
    }
};

QTEST_MAIN(TestReaderRegistry)
#include "tst_reader_registry.moc"
