// The routines of the warehouse frame against an account set of the engine
// under test: the warehouse options and the three state readers, the period
// checks of document dates, the input routines, the unit conversions and
// expiry dates, and the stock and counter accounts.

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/sum_row.h"
#include "common/documents/accountset/stock_options.h"
#include "common/forms/layout/form_services.h"
#include "common/forms/layout/grid_layout.h"
#include "common/documents/stock/input_routines.h"
#include "common/documents/stock/stock_periods.h"
#include "common/windows/stockforms/period_checks.h"
#include "common/windows/stockforms/stock_entry_form.h"
#include "common/documents/stock/stock_accounts.h"
#include "common/documents/stock/unit_conversions.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/grid/grid.h"
#include "tests/support/installation.h"

using namespace qorv;

// Exercises the warehouse routines against one real account set that initTestCase fills and all
// slots share. A slot with a _data twin runs once for each row of its table, and QtTest runs the
// slots in the order they are declared. Rows written by one slot stay for the next, so a slot
// first deletes or rewrites the rows its case depends on, and several put a plain value back at
// the end. Refusals by the database routines are awaited as DbError, while messages to the user
// are announced to a TestDialogScript before the call that shows them.
class TstStockRoutines : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst;
    QString db;
    // Handed to the shared frame and also to the frame that billPeriod builds for each of its
    // rows, so all of them see the same account set.
    std::shared_ptr<Connection> conn;
    // Logged in to period 5 of 2026. loginPeriod moves the login period and puts it back.
    std::unique_ptr<LibraryFrame> frame;

    // Leaves exactly one row for the item. The item is stored as given, blanks included, so a case
    // can test how a reader compares codes, and a null value is stored as NULL.
    void setOption(const QString& system, const QString& item, const QVariant& value)
    {
        // The system code plays no part in the delete. A row stored under "kf" by one case is
        // therefore gone before the next case stores the same item under "chhs", and a code stored
        // with blanks is removed as well.
        conn->exec(QStringLiteral("DELETE FROM Gy_AccInformation WHERE TRIM(ItemCode) = ?"), {item.trimmed()});
        conn->exec(QStringLiteral("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue) VALUES (?, ?, ?)"),
                   {system, item, value});
    }

private slots:
    // The order matters: the system database comes before the account set, the account set before
    // the connection, and the connection before the frame that uses it. The calendar and the
    // materials are inserted once here and are counted on by the period, conversion and expiry
    // slots.
    void initTestCase()
    {
        inst = std::make_unique<test::Installation>();
        inst->createSystemDatabase();
        db = inst->createAccountSet(QStringLiteral("DBSTOCKR"));
        conn = std::make_shared<Connection>(inst->openAsSuite(db));
        frame = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Stockvale));
        frame->setConnection(conn);
        // Year and period are written straight into the login. Period 5 is the first one of 2026
        // that the calendar below leaves open for the warehouse, which is what CheckLoginPeriod
        // wants.
        frame->login().AccYear = 2026;
        frame->login().Period = 5;
        // Calendar 2026 by months, and 2025 whose last period ends on the
        // first of January 2026.
        for (int m = 1; m <= 12; ++m) {
            const QDate start(2026, m, 1);
            // The two closing flags differ on purpose: periods 3 and 4 are closed for the
            // warehouse (Kfjzbz) but open for purchasing (CgJzbz), so a check that reads the wrong
            // flag gives a different answer. The end date is the day before the next month starts,
            // for February 2026-02-28.
            conn->exec(QStringLiteral("INSERT INTO Gy_kjrlb (KjYear, Period, qsrq, zzrq, Kfjzbz, CgJzbz) "
                                      "VALUES (2026, ?, ?, ?, ?, ?)"),
                       {m, start, start.addMonths(1).addDays(-1), m <= 4 ? 1 : 0, m <= 2 ? 1 : 0});
        }
        for (int m = 1; m <= 12; ++m) {
            const QDate start(2025, m, 1);
            // The closing flags are not given here. billPeriod expects March 2025 to be open, and
            // loginPeriod sets the flag itself.
            conn->exec(QStringLiteral("INSERT INTO Gy_kjrlb (KjYear, Period, qsrq, zzrq) VALUES (2025, ?, ?, ?)"),
                       {m, start, start.addMonths(1).addDays(-1)});
        }
        // Each material serves a certain case. M01 has 12 and 1 as purchase factors and 1 and 1000
        // as sale factors; M02 has a purchase factor of 0; M04 has Isbzqgl 0, so its years, months
        // and days must be ignored; M05 is named "M03" to collide with the number of another
        // material; M06 has fractions.
        const struct
        {
            const char* number;
            const char* name;
            double pur1, pur2, sale1, sale2;
            int shelf;
            // Variants, not numbers, so that M05 can leave years and months NULL.
            QVariant years, months, days;
        } materials[] = {
            {"M01", "纸箱", 12, 1, 1, 1000, 1, 1, 0, 0},
            {"M02", "胶水", 0, 1, 1, 1, 1, 0, 1, 0},
            {"M03", "油墨", 1, 1, 1, 1, 1, 0, 1, 1},
            {"M04", "铜版纸", 1, 1, 1, 1, 0, 2, 2, 2},
            {"M05", "M03", 1, 1, 1, 1, 1, QVariant(), QVariant(), 30},
            {"M06", "标签", 1, 1, 1, 1, 1, 1.5, 2.5, 0},
        };
        for (const auto& m : materials)
            conn->exec(QStringLiteral("INSERT INTO Gy_Material (MNumber, MName, PurInvCon1, PurInvCon2, SaleInvCon1, "
                                      "SaleInvCon2, Isbzqgl, ExpireYear, ExpireMonth, ExpireDay) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {QString::fromUtf8(m.number), QString::fromUtf8(m.name), m.pur1, m.pur2, m.sale1, m.sale2,
                        m.shelf, m.years, m.months, m.days});
    }

    void cleanupTestCase()
    {
        // Users go before what they use: the frame was given the connection, and the connection
        // was opened from the installation.
        frame.reset();
        conn.reset();
        inst.reset();
    }

    // Options: the leading number rounded half to even, KF_Check on
    // whenever its row exists, item codes compared trimmed and exactly, an
    // option whose row is missing left at the value of the earlier load.
    void stockOptions_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QVariant>("stored");
        // The expected KF_Area after the load. The test presets 7, so a 7 in this column means
        // that no stored row reached the option.
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("check");
        QTest::newRow("one") << "KF_Area" << QVariant("1") << 1 << 1;
        QTest::newRow("0.6 is on") << "KF_Area" << QVariant("0.6") << 1 << 1;
        // 1.5 lies halfway between 1 and 2 and goes to the even 2, which stockColumns shows is not
        // taken as on. 0.6 above goes to 1.
        QTest::newRow("1.5 is 2, off") << "KF_Area" << QVariant("1.5") << 2 << 1;
        QTest::newRow("empty is off") << "KF_Area" << QVariant("") << 0 << 1;
        QTest::newRow("blanks around the item") << " KF_Area " << QVariant("1") << 1 << 1;
        QTest::newRow("item in lower case") << "kf_area" << QVariant("1") << 7 << 1;
        // Here KF_Check is the item itself and no KF_Area row exists, hence the untouched 7. The
        // value 0 still gives 1, since the existence of the row decides.
        QTest::newRow("check 0 still posts") << "KF_Check" << QVariant("0") << 7 << 1;
        // An empty item stores nothing at all, neither KF_Area nor KF_Check.
        QTest::newRow("check row deleted") << "" << QVariant() << 7 << 0;
    }
    void stockOptions()
    {
        QFETCH(QString, item);
        QFETCH(QVariant, stored);
        QFETCH(int, area);
        QFETCH(int, check);
        // Clears what earlier cases stored, so that a missing row really is missing. KFInit is
        // spared because it holds the initialisation state and not one of the options under test.
        conn->exec(QStringLiteral("DELETE FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode <> 'KFInit'"));
        // The KF_Check row is there for each case except the two that are about it: one stores its
        // own value below, the other needs the row to be absent.
        if (item != QLatin1String("KF_Check") && !item.isEmpty())
            setOption("KF", "KF_Check", "1");
        if (!item.isEmpty())
            setOption("KF", item, stored);
        StockOptions o;
        o.KF_Area = 7;   // the value of an earlier load
        LoadStockOptions(*conn, o);
        QCOMPARE(o.KF_Area, area);
        QCOMPARE(o.KF_Check, check);
        // No KF_Batch row is stored, so the option must still be at its starting value.
        QCOMPARE(o.KF_Batch, 0);
    }

    // A NULL value of an option read by its number, a "kf" one or the auxiliary units', cannot
    // be read: the load fails.
    void nullOptionFails()
    {
        conn->exec(QStringLiteral("DELETE FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode <> 'KFInit'"));
        setOption("KF", "KF_Area", QVariant());
        StockOptions o;
        QVERIFY_THROWS_EXCEPTION(DbError, LoadStockOptions(*conn, o));
        // KF_Area gets a readable value again, so that the NULL in AssiUnit is the only thing left
        // that can make the second load fail.
        setOption("KF", "KF_Area", "0");
        setOption("gy", "AssiUnit", QVariant());
        QVERIFY_THROWS_EXCEPTION(DbError, LoadStockOptions(*conn, o));
        // Readable values go back in, because the NULL would make later loads on this account set
        // fail too. The KF_Check row was removed by the delete at the top.
        setOption("gy", "AssiUnit", "0");
        setOption("KF", "KF_Check", "1");
    }

    // The costing option is the number 1; a value that is no number cannot be compared and
    // fails the load.
    void auxiliaryOptions()
    {
        setOption("gy", "AssiUnit", "1");
        // The blanks and the decimals show that the value is compared as a number: " 1.0 " equals
        // 1. A comparison of texts would read it as off.
        setOption("chhs", "Chhs_Qmclcy", " 1.0 ");
        StockOptions o;
        LoadStockOptions(*conn, o);
        QCOMPARE(o.AssiUnit, 1);
        QVERIFY(o.Chhs_Qmclcy);
        setOption("chhs", "Chhs_Qmclcy", "是");
        QVERIFY_THROWS_EXCEPTION(DbError, LoadStockOptions(*conn, o));
        // Leaves both options at a readable 0. The text stored last would otherwise make the next
        // load throw.
        setOption("gy", "AssiUnit", "0");
        setOption("chhs", "Chhs_Qmclcy", "0");
    }

    // The value may be a number or a truth value as text. "True" and -1 both count as done, so the
    // test is for a value other than 0 and not for 1.
    void initState_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("done");
        QTest::newRow("1") << QVariant("1") << true << true;
        QTest::newRow("0") << QVariant("0") << true << false;
        QTest::newRow("True") << QVariant("True") << true << true;
        QTest::newRow("-1") << QVariant("-1") << true << true;
    }
    void initState()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, exists);
        QFETCH(bool, done);
        conn->exec(QStringLiteral("DELETE FROM Gy_AccInformation WHERE ItemCode = 'KFInit'"));
        if (exists)
            setOption("KF", "KFInit", stored);
        QCOMPARE(IsStockInitDone(*conn), done);
        // Repeated in each run, after the value of the row has been checked: a text with no truth
        // value must throw and not be read as "not done".
        setOption("KF", "KFInit", "abc");
        QVERIFY_THROWS_EXCEPTION(DbError, IsStockInitDone(*conn));
        // Puts a readable state back, since with "abc" stored each call of IsStockInitDone throws.
        setOption("KF", "KFInit", "0");
    }
    // The state has no answer without its value: no row, a NULL, an empty text or a text that
    // is neither a number nor a truth value fails the call.
    void initStateWithoutValue_data()
    {
        QTest::addColumn<QVariant>("stored");
        // Tells the first two rows apart. Both carry an empty variant, but only with exists set is
        // it stored, as a NULL.
        QTest::addColumn<bool>("exists");
        QTest::newRow("no row") << QVariant() << false;
        QTest::newRow("null") << QVariant() << true;
        QTest::newRow("empty") << QVariant("") << true;
        QTest::newRow("no number") << QVariant("abc") << true;
    }
    // Without a row the delete alone sets up the case. The 0 stored at the end makes the state
    // readable again for whatever runs next.
    void initStateWithoutValue()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, exists);
        conn->exec(QStringLiteral("DELETE FROM Gy_AccInformation WHERE ItemCode = 'KFInit'"));
        if (exists)
            setOption("KF", "KFInit", stored);
        QVERIFY_THROWS_EXCEPTION(DbError, IsStockInitDone(*conn));
        setOption("KF", "KFInit", "0");
    }

    // The dispatcher's reader takes "chhs" and a number; the settlements' and the month-end
    // close's reader takes the item under any system code and the text "1".
    void receiptsByWarehouse_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QVariant>("stored");
        // The answer expected from IsReceiptByWarehouse. The column after it is the answer
        // expected from ReceiptByWarehouseOn, so a row where the two differ marks a difference
        // between the readers.
        QTest::addColumn<bool>("byWarehouse");
        QTest::addColumn<bool>("on");
        const QString item = QStringLiteral("Chhs_ClrkdKfsc");
        QTest::newRow("1") << "chhs" << item << QVariant("1") << true << true;
        QTest::newRow("1 with blanks") << "chhs" << item << QVariant(" 1 ") << true << true;
        // As a number 1.0 equals 1, as a text it is not "1", so only the first reader says yes. In
        // the row above, the blanks around the 1 disturb neither of them.
        QTest::newRow("1.0") << "chhs" << item << QVariant("1.0") << true << false;
        QTest::newRow("0") << "chhs" << item << QVariant("0") << false << false;
        QTest::newRow("2") << "chhs" << item << QVariant("2") << false << false;
        // A NULL reads as off in both readers and does not throw, unlike a NULL met by
        // LoadStockOptions.
        QTest::newRow("null") << "chhs" << item << QVariant() << false << false;
        // The first reader insists on the system code "chhs", the second does not look at it.
        QTest::newRow("other system code") << "kf" << item << QVariant("1") << false << true;
        // The reverse of "1.0": the first reader compares the item code as it is stored and misses
        // the row, the second compares it trimmed and finds it.
        QTest::newRow("item code with blanks")
            << "chhs" << QStringLiteral(" Chhs_ClrkdKfsc ") << QVariant("1") << false << true;
    }
    void receiptsByWarehouse()
    {
        QFETCH(QString, system);
        QFETCH(QString, item);
        QFETCH(QVariant, stored);
        QFETCH(bool, byWarehouse);
        QFETCH(bool, on);
        // Replaces the item under whatever system code the previous row used. Without that, a
        // leftover "chhs" row could answer in place of the "kf" one.
        setOption(system, item, stored);
        QCOMPARE(IsReceiptByWarehouse(*conn), byWarehouse);
        QCOMPARE(ReceiptByWarehouseOn(*conn), on);
    }
    // A value that is no number: the dispatcher's reader cannot compare it and fails, the
    // settlements' reader compares texts and reads it as off.
    void receiptsByWarehouseNoNumber()
    {
        setOption("chhs", "Chhs_ClrkdKfsc", QVariant("是"));
        QVERIFY_THROWS_EXCEPTION(DbError, IsReceiptByWarehouse(*conn));
        QCOMPARE(ReceiptByWarehouseOn(*conn), false);
        // Puts a number back, because IsReceiptByWarehouse throws as long as the text is stored.
        setOption("chhs", "Chhs_ClrkdKfsc", QVariant("0"));
    }

    // The period of a document date; the warehouse has closed periods 1-4
    // of 2026, purchasing 1-2.
    void billPeriod_data()
    {
        // Library and refusal travel as int, so the table needs no metatype for the two enums.
        // Year and period are 0 in the refused rows, because the test starts both at 0 and a
        // refusal must leave them so.
        QTest::addColumn<int>("library");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("refusal");
        const int stock = int(Library::Stockvale);
        const int buy = int(Library::Buyvale);
        const QString closed = QStringLiteral("所选会计期间已经结帐,不能再填制单据!");
        const QString wrongYear = QStringLiteral("所选年度不正确!");
        QTest::newRow("open period") << stock << "2026-05-20"
                                     << "" << 2026 << 5 << int(PeriodRefusal::None);
        // The end date belongs to the period: June 30 is still period 6.
        QTest::newRow("last day of a period") << stock << "2026-06-30"
                                              << "" << 2026 << 6 << int(PeriodRefusal::None);
        QTest::newRow("slashes") << stock << "2026/7/1"
                                 << "" << 2026 << 7 << int(PeriodRefusal::None);
        QTest::newRow("closed period") << stock << "2026-04-30" << closed << 0 << 0 << int(PeriodRefusal::PeriodClosed);
        // The year comes from the date and not from a login year. The row needs March 2025 open
        // for the warehouse, so it has to run before loginPeriod, which closes 2025.
        QTest::newRow("another open year") << stock << "2025-03-01"
                                           << "" << 2025 << 3 << int(PeriodRefusal::None);
        QTest::newRow("no calendar") << stock << "2027-01-05" << wrongYear << 0 << 0
                                     << int(PeriodRefusal::NoSuchPeriod);
        QTest::newRow("empty date") << stock << "" << wrongYear << 0 << 0 << int(PeriodRefusal::NoSuchPeriod);
        // A text that is no date is refused like a date outside the calendar, with the message
        // about the year, and does not raise a database error.
        QTest::newRow("not a date") << stock << "2026-13-01" << wrongYear << 0 << 0 << int(PeriodRefusal::NoSuchPeriod);
        // Period 3 is closed for the warehouse but open for purchasing, so the answer depends on
        // the closing flag of the library's profile.
        QTest::newRow("purchasing: its own flag") << buy << "2026-03-10"
                                                  << "" << 2026 << 3 << int(PeriodRefusal::None);
        QTest::newRow("purchasing: closed")
            << buy << "2026-02-10" << closed << 0 << 0 << int(PeriodRefusal::PeriodClosed);
    }
    // Checks the same date twice: first the function that only returns its answer, then
    // CheckBillPeriod, which shows the message and fills year and period. The slot has the name of
    // that function, so the call needs the qorv:: prefix; without it the name would find this
    // member.
    void billPeriod()
    {
        QFETCH(int, library);
        QFETCH(QString, date);
        QFETCH(QString, message);
        QFETCH(int, year);
        QFETCH(int, period);
        QFETCH(int, refusal);
        // A frame of its own for each row, since the closing flag comes from the profile of the
        // library and the shared frame is always Stockvale.
        LibraryFrame f(LibraryProfile::of(static_cast<Library>(library)));
        // The data layer's answer: the kind of refusal as a value, nothing shown.
        const PeriodAnswer answer = qorv::billPeriod(*conn, f.profile().periodClosingFlag, date);
        QCOMPARE(int(answer.refusal), refusal);
        QCOMPARE(answer.message, message);
        f.setConnection(conn);
        QLineEdit box;
        QLineEdit other;
        int y = 0, p = 0;
        TestDialogScript script;
        // A message is announced only where the row expects a refusal. It has to be announced
        // before CheckBillPeriod is called.
        if (!message.isEmpty())
            script.message(message);
        // CheckBillPeriod returns true when the date is refused, the opposite of CheckLoginPeriod,
        // which returns true when all is well.
        QCOMPARE(CheckBillPeriod(f, date, y, p, &box), !message.isEmpty());
        QCOMPARE(y, year);
        QCOMPARE(p, period);
        if (!message.isEmpty()) {
            QCOMPARE(script.log().first().icon, 1);
            QCOMPARE(script.log().first().title, f.messageTitle());
        }
    }

    // Walks the calendar through four states: the login in the first open period, the login after
    // it, an older period still open, and nothing open. Each step builds on the flags left by the
    // one before, so the steps cannot be reordered freely.
    void loginPeriod()
    {
        // With all of 2025 closed and periods 1 to 4 of 2026 closed by initTestCase, the earliest
        // open period is 2026-5.
        conn->exec(QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear = 2025"));
        {
            // Each script has its own block, so that it ends before the next one starts and
            // log().first() belongs to the current check.
            TestDialogScript script;
            QVERIFY(CheckLoginPeriod(*frame));   // period 5 is the first open one
        }
        // Period 6 is open as well, but only the earliest open period is accepted. The message
        // names that period, 2026-5, and not the one of the login.
        frame->login().Period = 6;
        {
            TestDialogScript script;
            script.message(QStringLiteral("登录日期不在当前会计期间(2026-5)!"));
            QVERIFY(!CheckLoginPeriod(*frame));
            QCOMPARE(script.log().first().icon, 4);
        }
        frame->login().Period = 5;
        // A period of an earlier year still open comes first.
        conn->exec(QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = 0 WHERE KjYear = 2025 AND Period = 12"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("登录日期不在当前会计期间(2025-12)!"));
            QVERIFY(!CheckLoginPeriod(*frame));
        }
        // With nothing open there is no period to name, so a different message is expected,
        // although the login is back in period 5.
        conn->exec(QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = 1"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("没有未结帐的会计期间!"));
            QVERIFY(!CheckLoginPeriod(*frame));
        }
        // Closes 2025 and periods 1 to 4 of 2026 and opens the rest, so the login in period 5
        // passes again. Unlike the state after initTestCase, 2025 stays closed from here on.
        conn->exec(
            QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = CASE WHEN KjYear = 2025 OR Period <= 4 THEN 1 ELSE 0 END"));
        TestDialogScript script;
        QVERIFY(CheckLoginPeriod(*frame));
    }

    // Hidden columns the options manage are shown; others stay as laid out.
    void stockColumns_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("batch");
        QTest::addColumn<int>("expiry");
        // In the order of the keys "001" to "005". The fourth column has a title no option manages
        // and stays hidden; the fifth has the batch title but starts visible and stays so even
        // with the batch option off, so the routine shows columns and does not hide them.
        QTest::addColumn<QList<bool>>("hidden");   // columns 1..5
        QTest::newRow("all off") << 0 << 0 << 0 << QList<bool> {true, true, true, true, false};
        QTest::newRow("batch on") << 0 << 1 << 0 << QList<bool> {true, false, true, true, false};
        QTest::newRow("all on") << 1 << 1 << 1 << QList<bool> {false, false, false, true, false};
        // Only the value 1 counts as on: with KF_Area at 2 the goods area column stays hidden,
        // while the other two are shown.
        QTest::newRow("2 is not on") << 2 << 1 << 1 << QList<bool> {true, false, false, true, false};
    }
    void stockColumns()
    {
        QFETCH(int, area);
        QFETCH(int, batch);
        QFETCH(int, expiry);
        QFETCH(QList<bool>, hidden);
        conn->exec(QStringLiteral("DELETE FROM xt_grid WHERE Grid_Code = 'KFG'"));
        const struct
        {
            // The keys as stored in xt_grid. The first title has blanks around it and must still
            // be recognised.
            const char* key;
            const char* title;
            int hidden;
        } cols[] = {
            {"001", " 货区 ", 1}, {"002", "批号", 1}, {"003", "失效日期", 1}, {"004", "备注", 1}, {"005", "批号", 0}};
        GridLayout layout;
        // Six entries for five keys: 5 - i runs from 5 down to 1, so column 0 carries no key.
        layout.columns.resize(6);
        Grid grid;
        grid.setCols(6);
        for (int i = 0; i < 5; ++i) {
            conn->exec(QStringLiteral("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, ColHidden) "
                                      "VALUES ('KFG', ?, ?, ?, ?)"),
                       {QString::fromLatin1(cols[i].key), i + 1, QString::fromUtf8(cols[i].title), cols[i].hidden});
            // The layout keeps the columns in another order than their keys.
            layout.columns[5 - i].ColIndex = QString::fromLatin1(cols[i].key);
            // Key "001" sits in grid column 5 and key "005" in column 1. A routine that took the
            // number in the key for the grid column would show the wrong ones.
            grid.setColHidden(5 - i, cols[i].hidden);
        }
        StockOptions o;
        o.KF_Area = area;
        o.KF_Batch = batch;
        // The option behind the expiry date column is KF_Quan.
        o.KF_Quan = expiry;
        ShowStockColumns(*conn, grid, QStringLiteral("KFG"), layout, o);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(grid.colHidden(5 - i), hidden[i]);
    }

    void goodsArea_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("typed");
        // The expected return value of FindGoodsArea, which is true when nothing is found. Code
        // and name are then expected to be empty.
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("by code") << "01"
                                 << "0101" << false << "0101"
                                 << "一号货架";
        QTest::newRow("by name") << "01"
                                 << "二号货架" << false << "0102"
                                 << "二号货架";
        // "0103" is the code of one area and the name of area 0099. The code wins, so the name
        // that comes back is "0102b" and the code is not "0099".
        QTest::newRow("code before name") << "01"
                                          << "0103" << false << "0103"
                                          << "0102b";
        // The code 01 exists, but its EndFlag is 0: only areas at the lowest level can be chosen.
        QTest::newRow("parent area") << "01"
                                     << "01" << true << ""
                                     << "";
        // The areas are all stored under warehouse 01, so a code that is right there is not found
        // from warehouse 02.
        QTest::newRow("other warehouse") << "02"
                                         << "0101" << true << ""
                                         << "";
    }
    void goodsArea()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, typed);
        QFETCH(bool, missing);
        QFETCH(QString, code);
        QFETCH(QString, name);
        // The areas are built anew for each row, which keeps the inserts below from piling up.
        conn->exec(QStringLiteral("DELETE FROM KF_MArea"));
        // Areas belong to a warehouse of the base data.
        if (!conn->scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_Warehouse WHERE WhCode = '01'")).toInt())
            conn->exec(QStringLiteral("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('01', '原料库')"));
        const struct
        {
            const char* code;
            const char* name;
            int leaf;
        } areas[] = {{"01", "一区", 0},
                     {"0101", "一号货架", 1},
                     {"0102", "二号货架", 1},
                     {"0099", "0103", 1},
                     {"0103", "0102b", 1}};
        for (const auto& a : areas)
            conn->exec(
                QStringLiteral("INSERT INTO KF_MArea (WhCode, MArea, MAreaName, EndFlag) VALUES ('01', ?, ?, ?)"),
                {QString::fromUtf8(a.code), QString::fromUtf8(a.name), a.leaf});
        QString c, n;
        QCOMPARE(FindGoodsArea(*conn, warehouse, typed, c, n), missing);
        QCOMPARE(c, code);
        QCOMPARE(n, name);
    }

    // Direction 1 goes from the stock unit to the other unit, and the other values tried, 0 and 7,
    // go back. For M01, 24 in stock are 24 * 1 / 12 = 2 in purchase units, and 3 in stock are 3 *
    // 1000 / 1 = 3000 in sale units.
    void conversions_data()
    {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QString>("material");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("result");
        QTest::newRow("stock to purchase") << false << "M01" << 24.0 << 1 << 2.0;
        QTest::newRow("purchase to stock") << false << "M01" << 2.0 << 0 << 24.0;
        QTest::newRow("number trimmed") << false << " M01 " << 6.0 << 1 << 0.5;
        QTest::newRow("stock to sale") << true << "M01" << 3.0 << 1 << 3000.0;
        QTest::newRow("sale to stock") << true << "M01" << 3000.0 << 7 << 3.0;
    }
    void conversions()
    {
        QFETCH(bool, sale);
        QFETCH(QString, material);
        QFETCH(double, quantity);
        QFETCH(int, direction);
        QFETCH(double, result);
        const double r = sale ? ConvertSaleUnit(*conn, quantity, material, direction)
                              : ConvertPurchaseUnit(*conn, quantity, material, direction);
        // QCOMPARE compares doubles with a small relative tolerance, so rounding in the division
        // does no harm.
        QCOMPARE(r, result);
    }

    // An unknown material or a factor of 0 cannot be converted: the error
    // reaches the caller instead of 0 or an infinite quantity.
    void conversionFailures()
    {
        QVERIFY_THROWS_EXCEPTION(DbError, ConvertPurchaseUnit(*conn, 5, QStringLiteral("NOPE"), 1));
        // M02 has 0 as its first purchase factor, the one that is divided by when going from stock
        // to purchase units.
        QVERIFY_THROWS_EXCEPTION(DbError, ConvertPurchaseUnit(*conn, 5, QStringLiteral("M02"), 1));
        QVERIFY_THROWS_EXCEPTION(DbError, ConvertSaleUnit(*conn, 5, QStringLiteral("NOPE"), 0));
    }

    // The steps are years as 365 days each, then days, then calendar months. The order shows with
    // M03, which has one month and one day: January 30 plus a day is January 31, and a month later
    // February 28. With the month first the result would be March 1.
    void expiry_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("expiry");
        QTest::newRow("a year is 365 days") << "M01" << QDate(2012, 3, 1) << QDate(2013, 3, 1);
        QTest::newRow("over a leap day") << "M01" << QDate(2011, 3, 1) << QDate(2012, 2, 29);
        QTest::newRow("month to its last day") << "M02" << QDate(2013, 1, 31) << QDate(2013, 2, 28);
        QTest::newRow("days before months") << "M03" << QDate(2013, 1, 30) << QDate(2013, 2, 28);
        QTest::newRow("found by name") << "胶水" << QDate(2013, 1, 31) << QDate(2013, 2, 28);
        // M05 is named "M03" and has 30 days, so a search by name would give March 31. The
        // material with that number gives March 2 and then April 2.
        QTest::newRow("number before name") << "M03" << QDate(2013, 3, 1) << QDate(2013, 4, 2);
        QTest::newRow("null years and months") << "M05" << QDate(2013, 3, 1) << QDate(2013, 3, 31);
        // 1.5 years are 547.5 days, 548 to the even; 2.5 months are 2.
        QTest::newRow("fractions of years and months") << "M06" << QDate(2013, 1, 1) << QDate(2014, 9, 3);
        QTest::newRow("no shelf life kept") << "M04" << QDate(2013, 3, 1) << QDate(2013, 3, 1);
        QTest::newRow("unknown") << "NOPE" << QDate(2013, 3, 1) << QDate(2013, 3, 1);
    }
    // GetExpiryDate returns the date and also writes it to its argument, so both are compared. For
    // an unknown material, or one without shelf life, the start date comes back unchanged.
    void expiry()
    {
        QFETCH(QString, material);
        QFETCH(QDate, start);
        QFETCH(QDate, expiry);
        QDate d = start;
        QCOMPARE(GetExpiryDate(*conn, material, d), expiry);
        QCOMPARE(d, expiry);
    }

    void materialAccount_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("sort");
        // An empty text here means that the result has no value at all, which differs from an
        // account row whose difference account is empty.
        QTest::addColumn<QString>("stock");   // "" = nothing found
        QTest::addColumn<QString>("diff");
        QTest::newRow("material row") << "01"
                                      << "M01"
                                      << "010203"
                                      << "1401"
                                      << "";
        // The class 020301 is cut to its top level 02, and the row of class 02 answers although it
        // carries the number of another material, M07.
        QTest::newRow("top-level class") << "01"
                                         << "M09"
                                         << " 020301 "
                                         << "1402"
                                         << "1404";
        // The top level of 0101 is 01, which no row has. The row stored for 0101 itself is passed
        // over, and the warehouse's row without material and class answers.
        QTest::newRow("longer class is no match") << "01"
                                                  << "M09"
                                                  << "0101"
                                                  << "1400"
                                                  << "1499";
        QTest::newRow("no rows for the warehouse") << "09"
                                                   << "M01"
                                                   << "01"
                                                   << ""
                                                   << "";
    }
    void materialAccount()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, material);
        QFETCH(QString, sort);
        QFETCH(QString, stock);
        QFETCH(QString, diff);
        conn->exec(QStringLiteral("DELETE FROM chhs_macc"));
        // The blanks in "1400 " and " 1499" must be gone from the result. The null pointer for M01
        // becomes a NULL difference account, which is read as an empty text and is no error.
        const struct
        {
            const char* mnumber;
            const char* msort;
            const char* macct;
            const char* diff;
        } rows[] = {{"", "", "1400 ", " 1499"},
                    {"", "0101", "1403", "1405"},
                    {"M01", "", "1401", nullptr},
                    {"M07", "02", "1402", "1404"}};
        for (const auto& r : rows)
            conn->exec(QStringLiteral("INSERT INTO chhs_macc (whcode, mnumber, msort, macct, diffacct) "
                                      "VALUES ('01', ?, ?, ?, ?)"),
                       {QString::fromLatin1(r.mnumber), QString::fromLatin1(r.msort), QString::fromLatin1(r.macct),
                        r.diff ? QVariant(QString::fromLatin1(r.diff)) : QVariant()});
        const std::optional<StockAccount> a = GetMaterialAccount(*conn, warehouse, material, sort);
        // Tested ahead of the accounts, so an unexpected missing result fails here and is not
        // skipped by the if below.
        QCOMPARE(a.has_value(), !stock.isEmpty());
        if (a) {
            QCOMPARE(a->stock, stock);
            QCOMPARE(a->difference, diff);
        }
    }

    // An account row chosen with its account NULL refuses with the message
    // the posting shows; a NULL account on a row not chosen is no matter.
    void nullAccounts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("message");   // "" = the account is found
        QTest::newRow("stock account of the chosen row") << "macc"
                                                         << "M09" << QStringLiteral("仓库01的存货科目为空!");
        QTest::newRow("stock account of another row") << "macc"
                                                      << "M01"
                                                      << "";
        QTest::newRow("counter account of the chosen row") << "dfacc"
                                                           << "M09" << QStringLiteral("对方科目为空!");
        QTest::newRow("counter account of another row") << "dfacc"
                                                        << "M01"
                                                        << "";
    }
    // Both tables are set up in each run and the table column picks the routine to call. M09 ends
    // up on a row whose account is NULL, M01 on its own row with an account.
    void nullAccounts()
    {
        QFETCH(QString, table);
        QFETCH(QString, material);
        QFETCH(QString, message);
        conn->exec(QStringLiteral("DELETE FROM chhs_macc"));
        conn->exec(QStringLiteral("DELETE FROM chhs_dfacc"));
        // The warehouse's first row (every material's fallback) has no account; M01 has its own.
        conn->exec(QStringLiteral("INSERT INTO chhs_macc (whcode, mnumber, msort, macct) VALUES ('01', '', '', NULL)"));
        conn->exec(
            QStringLiteral("INSERT INTO chhs_macc (whcode, mnumber, msort, macct) VALUES ('01', 'M01', '', '1401')"));
        conn->exec(QStringLiteral("INSERT INTO chhs_dfacc (inoutclasscode, deptcode, mnumber, msort, dfacct) "
                                  "VALUES ('C1', '', 'M09', '', NULL), ('C1', '', 'M01', '', '5001')"));
        // Stays empty when the account is found, so the one comparison at the end covers both
        // outcomes: the right message, or no exception where none is expected.
        QString thrown;
        try {
            if (table == QLatin1String("macc"))
                QCOMPARE(GetMaterialAccount(*conn, QStringLiteral("01"), material, QString())->stock,
                         QStringLiteral("1401"));
            else
                QCOMPARE(*GetCounterAccount(*conn, QStringLiteral("C1"), QString(), QString(), material),
                         QStringLiteral("5001"));
        } catch (const DbError& e) {
            thrown = e.text();
        }
        QCOMPARE(thrown, message);
    }

    // The fallbacks of the counter account: rows added from the least to
    // the most specific step, each one found as soon as it is there.
    void counterAccount_data()
    {
        QTest::addColumn<QString>("inOutClass");
        QTest::addColumn<QString>("dept");
        // The steps from the most to the least specific. The test reads the list backwards.
        QTest::addColumn<QStringList>("order");
        QTest::newRow("class and department")
            << "C1"
            << "D1" << QStringList {"exact", "cdclass", "cmat", "cclass", "c", "d", "mat", "class"};
        // A department of blanks counts as none, so the steps that need one are left out.
        QTest::newRow("class only") << "C1"
                                    << " " << QStringList {"cmat", "cclass", "c", "mat", "class"};
        QTest::newRow("department only") << ""
                                         << "D1" << QStringList {"dmat", "dclass", "d", "mat", "class"};
        QTest::newRow("neither") << ""
                                 << "" << QStringList {"mat", "class"};
    }
    // Each row's account is the name of its step, so the result tells which step answered. The
    // rows inserted earlier stay in the table, so each new one has to win over all the less
    // specific ones and not merely be found.
    void counterAccount()
    {
        QFETCH(QString, inOutClass);
        QFETCH(QString, dept);
        QFETCH(QStringList, order);
        conn->exec(QStringLiteral("DELETE FROM chhs_dfacc"));
        // Class rows are of class 02 (the material's class 020301 has the
        // top level 02); each row fits one step only.
        const QMap<QString, QStringList> rows = {
            {"class", {"X", "Y", "", "0299"}},   {"mat", {"X", "Y", "M01", "99"}},
            {"d", {"X", "D1", "M09", "99"}},     {"dclass", {"X", "D1", "", "02"}},
            {"dmat", {"X", "D1", "M01", "99"}},  {"c", {"C1", "Y", "M09", "99"}},
            {"cclass", {"C1", "Y", "", "0201"}}, {"cmat", {"C1", "Y", "M01", "99"}},
            {"cdclass", {"C1", "D1", "", "02"}}, {"exact", {"C1", "D1", "M01", "99"}}};
        // With the table empty the routine returns no value and does not throw.
        QVERIFY(!GetCounterAccount(*conn, inOutClass, dept, QStringLiteral("020301"), QStringLiteral("M01")));
        for (auto it = order.crbegin(); it != order.crend(); ++it) {
            // Indexing a const QMap returns a copy; binding it to a const reference keeps that
            // copy alive to the end of the loop body.
            const QStringList& r = rows[*it];
            conn->exec(QStringLiteral("INSERT INTO chhs_dfacc (inoutclasscode, deptcode, mnumber, msort, dfacct) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {r[0], r[1], r[2], r[3], *it});
            const std::optional<QString> found =
                GetCounterAccount(*conn, inOutClass, dept, QStringLiteral("020301"), QStringLiteral("M01"));
            QVERIFY2(found, qPrintable(*it));
            QCOMPARE(*found, *it);
        }
    }

    // The form services of the document and list forms.
    void billDesign()
    {
        conn->exec(QStringLiteral("DELETE FROM xt_BillDesign WHERE BillCode = '1201'"));
        // The codes and the name are stored with blanks around them, which the loaded design must
        // not have.
        conn->exec(
            QStringLiteral("INSERT INTO xt_BillDesign (BillCode, BillName, BillTitle, FormHeight, FormWidth, "
                           "Text_Group_Code, Grid_Code, Print_Code) VALUES ('1201', ' 采购入库单 ', '采购入库单', "
                           "6000, 9000, ' KF_StockIn ', 'KF_StockInGrid ', ' KF_StockInPrint')"));
        QWidget form;
        form.setWindowTitle(QStringLiteral("旧"));
        // The bill code is given with blanks and still finds the row. The form itself is changed
        // by the call: it takes the title and the size.
        const BillDesign d = LoadBillDesign(*conn, QStringLiteral(" 1201 "), form);
        QVERIFY(d.found);
        QCOMPARE(form.windowTitle(), QStringLiteral("采购入库单"));
        // The stored width 9000 and height 6000 are divided by 15, which gives 600 by 400.
        QCOMPARE(form.size(), QSize(600, 400));
        QCOMPARE(d.textGroupCode, QStringLiteral("KF_StockIn"));
        QCOMPARE(d.gridCode, QStringLiteral("KF_StockInGrid"));
        QCOMPARE(d.printCode, QStringLiteral("KF_StockInPrint"));
        QWidget other;
        other.setWindowTitle(QStringLiteral("旧"));
        // For an unknown bill code found is false and the form keeps the title it had.
        QVERIFY(!LoadBillDesign(*conn, QStringLiteral("9999"), other).found);
        QCOMPARE(other.windowTitle(), QStringLiteral("旧"));
    }

    // Every template's rows of the grid take the screen widths; a row whose
    // key no grid column carries keeps its width.
    void printColWidths()
    {
        conn->exec(QStringLiteral("DELETE FROM Xt_BillGridPrint WHERE Grid_Code = 'PW'"));
        // Two templates with four keys each give eight rows, all of width 1000, so a changed width
        // can only come from the call. Of the keys, "000" and "009" have no column in the layout.
        for (const char* code : {"default", "plan"})
            for (const char* key : {"000", "001", "002", "009"})
                conn->exec(QStringLiteral("INSERT INTO Xt_BillGridPrint (Grid_Code, ColIndex, PrintGridCode, "
                                          "PrintColWidth) VALUES ('PW', ?, ?, 1000)"),
                           {QString::fromLatin1(key), QString::fromLatin1(code)});
        GridLayout layout;
        layout.columns.resize(3);
        // Keys and grid columns are crossed: column 1 carries "002" and is 1500 wide, column 2
        // carries "001" and is 2500 wide. Saving by position would swap the two widths.
        layout.columns[1].ColIndex = QStringLiteral("002");
        layout.columns[2].ColIndex = QStringLiteral("001");
        Grid grid;
        grid.setCols(3);
        grid.setColWidth(1, 1500);
        grid.setColWidth(2, 2500);
        SavePrintColWidths(*conn, grid, QStringLiteral(" PW "), layout);
        QStringList widths;
        for (const Row& r : conn->query(QStringLiteral("SELECT ColIndex, PrintColWidth FROM Xt_BillGridPrint "
                                                       "WHERE Grid_Code = 'PW' ORDER BY PrintGridCode, ColIndex")))
            widths << r.string("ColIndex") + QLatin1Char('=') + QString::number(r.toInt("PrintColWidth"));
        // The first four entries belong to the template "default", the last four to "plan". Both
        // must have changed alike.
        QCOMPARE(widths,
                 (QStringList {"000=1000", "001=2500", "002=1500", "009=1000", "000=1000", "001=2500", "002=1500",
                               "009=1000"}));
    }

    void periodCombo_data()
    {
        QTest::addColumn<int>("period");
        // The expected index is the period less one, except that 0 selects the first entry and a
        // period past 12 selects none.
        QTest::addColumn<int>("index");
        QTest::newRow("0 selects the first") << 0 << 0;
        QTest::newRow("5") << 5 << 4;
        QTest::newRow("12") << 12 << 11;
        QTest::newRow("13 selects none") << 13 << -1;
    }
    void periodCombo()
    {
        QFETCH(int, period);
        QFETCH(int, index);
        QComboBox combo;
        // An entry from before, which must be gone: the count below is 12 and not 13.
        combo.addItem(QStringLiteral("旧"));
        FillPeriodCombo(combo, 26, period);
        QCOMPARE(combo.count(), 12);
        // The year is padded to four digits, so 26 appears as 0026.
        QCOMPARE(combo.itemText(0), QStringLiteral("0026.01"));
        QCOMPARE(combo.itemText(11), QStringLiteral("0026.12"));
        QCOMPARE(combo.currentIndex(), index);
    }

    void sumRow()
    {
        GridLayout layout;
        layout.columns.resize(4);
        layout.columns[2].Sum = true;
        layout.columns[3].Sum = true;
        Grid grid;
        grid.setCols(4);
        grid.setFixedRows(1);
        grid.setRows(1);
        // The first call runs with the title row alone, before any data rows exist, to show that
        // no total is added to an empty list.
        AddSumRow(grid, layout, 1);
        QCOMPARE(grid.rows(), 1);   // only the title row: nothing added
        grid.setRows(3);
        // The third column needs the thousands separator read correctly: 1,200.5 + 10 = 1210.5.
        // The fourth adds up to 3 - 3 = 0.
        const QStringList cells[] = {{"", "纸", "1,200.5", "3"}, {"", "墨", "10", "-3"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c)
                grid.setTextMatrix(1 + r, c, cells[r][c]);
        AddSumRow(grid, layout, 1);
        QCOMPARE(grid.rows(), 4);
        QVERIFY(grid.isSubtotal(3));
        QCOMPARE(grid.textMatrix(3, 1), QStringLiteral("合计"));
        QCOMPARE(grid.textMatrix(3, 2).remove(QLatin1Char(',')).toDouble(), 1210.5);
        QCOMPARE(grid.textMatrix(3, 3), QString());   // a total of 0 stays empty
    }

    void topLevelClass()
    {
        QCOMPARE(TopLevelClass(*conn, QStringLiteral(" 010203 ")), QStringLiteral("01"));
        // A scheme that does not start with a digit gives no length for the top level, so the
        // result is empty and the class is not returned whole.
        conn->exec(QStringLiteral("UPDATE Gy_CodeScheme SET CodeScheme = 'x2' WHERE ItemCode = 'KF_KfwlflSet'"));
        QCOMPARE(TopLevelClass(*conn, QStringLiteral("010203")), QString());
        // Puts back a scheme whose top level has two digits. The account routines depend on it,
        // since they cut 020301 to 02.
        conn->exec(QStringLiteral("UPDATE Gy_CodeScheme SET CodeScheme = '2222' WHERE ItemCode = 'KF_KfwlflSet'"));
    }
};

// The slots create widgets such as QLineEdit and QComboBox, which need a QApplication; QTEST_MAIN
// sets one up in a build with Qt Widgets. The moc output is included afterwards because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TstStockRoutines)
#include "tst_stock_routines.moc"
