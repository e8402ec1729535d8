// The work order list of the business and production libraries on a fresh account set: its
// query conditions, what a row shows, delete, audit and unaudit with their refusals, one work
// order audited in the business list and seen in the production list, and several
// workstations auditing, deleting and unauditing one work order at once.
#include "common/forms/frame/library_frame.h"
#include "common/forms/list/list_loader.h"
#include "common/documents/workorder/work_order_audit.h"
#include "common/windows/workorder/work_order_list.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/db/text_index.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/grid/grid.h"
#include "tests/support/key_presses.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/key_rows.h"
#include "tests/support/library_fixture.h"
#include "tests/support/worker_main.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTextStream>
#include <QtTest>

#include <iostream>
#include <memory>
#include <string>

using namespace qorv;

namespace {

using Q = WorkOrderQuery;

// Worker "<op> <db> <number>": a workstation that prints "ready", waits for a line on its input
// (so all of them start together), runs audit, delete or unaudit and prints "done" or
// "refused <message>".
int worker(const QStringList& args)
{
    // A wrong number of arguments, like an unknown operation further down, ends with 2. main hands
    // that on as the exit code, and runTogether logs the error output of a process with a non-zero
    // code.
    if (args.size() != 3)
        return 2;
    // The connection is opened before "ready" is printed, so the time it takes to connect is over
    // when the parent starts the race.
    Connection c = test::openSuiteConnection(args.at(1));
    QTextStream out(stdout);
    out << "ready\n";
    // Without the flush "ready" would stay in the stream's buffer while this process blocks on its
    // input, and the parent would wait for a line that does not come until its 60 seconds run out.
    out.flush();
    std::string line;
    // What the line says does not matter, only that it arrives; a closed input ends the wait as
    // well.
    std::getline(std::cin, line);
    const QString op = args.at(0), number = args.at(2);
    WorkOrderActionResult r;
    if (op == QLatin1String("audit"))
        r = AuditWorkOrder(c, number, QStringLiteral("审核员"));
    else if (op == QLatin1String("delete"))
        r = DeleteWorkOrder(c, number);
    else if (op == QLatin1String("unaudit"))
        r = UnauditWorkOrder(c, number, QStringLiteral("弃审员"));
    else
        return 2;
    // The parent decodes this as UTF-8 and compares it word for word, for example "refused
    // 该单可能被其他用户删除!", so a changed message changes the answers auditAndDeleteAtOnce expects.
    out << (r.ok() ? QStringLiteral("done") : QStringLiteral("refused ") + r.message) << '\n';
    return 0;
}

// Runs the workers (op, number) at once; their answers in the same order.
QStringList runTogether(const QString& db, const QList<QPair<QString, QString>>& jobs)
{
    // QProcess can be neither copied nor moved, so the vector holds pointers. Destroying them at
    // the end of the function also ends a process that is still running.
    std::vector<std::unique_ptr<QProcess>> ps;
    for (const auto& [op, number] : jobs) {
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationFilePath(), {"--worker", op, db, number});
        ps.push_back(std::move(p));
    }
    // All processes are started before the first one is waited for, so they load side by side
    // instead of one after the other.
    for (auto& p : ps) {
        p->waitForStarted();
        // canReadLine is asked first because the line may have arrived already. waitForReadyRead
        // gives false on a timeout or when the process has ended, so a worker that dies early does
        // not hang the loop.
        while (!p->canReadLine() && p->waitForReadyRead(60000)) {
        }
        // Taking "ready" out here leaves only the final answer for readAllStandardOutput below.
        p->readLine();   // "ready"
    }
    // The start signal goes out only after each worker has been waited for; sent inside the loop
    // above, it would let the first worker finish before the last had connected. The newline is
    // needed because the worker reads a whole line.
    for (auto& p : ps)
        p->write("go\n");
    QStringList answers;
    // Collected in the order of the jobs, not of finishing, so that answers.at(i) belongs to
    // jobs.at(i) in the callers.
    for (auto& p : ps) {
        p->waitForFinished(120000);
        if (p->exitCode() != 0)
            qWarning() << p->readAllStandardError();
        answers << QString::fromUtf8(p->readAllStandardOutput()).trimmed();
    }
    return answers;
}

// A work order header: every field the list reads, with the given changes.
void insertOrder(Connection& c, const QString& number, const QVariantMap& changes = {})
{
    // The defaults describe a plain order: 100 copies, nothing delivered, no amounts, not audited,
    // RowVersion 1. A test names only what differs, so changing a default here shifts the expected
    // rows of many tests.
    QVariantMap v = {{"scdh", number},
                     {"kdrq", QDate(2026, 5, 20)},
                     {"jbr", "业务甲"},
                     {"khmc", "华文印务"},
                     {"khry", "李四"},
                     {"yjzl", "画册"},
                     {"by1", "0201"},
                     {"yjmc", "产品画册"},
                     {"yjsl", 100.0},
                     {"yjsla", 0.0},
                     {"yjslb", 0.0},
                     {"fhsl", 0.0},
                     {"yjdw", "本"},
                     {"Model", "A4"},
                     {"ddbh", ""},
                     {"yjbh", "P01"},
                     {"ysdj", 0.0},
                     {"yszj", 0.0},
                     {"jieqing", "0"},
                     {"bfjq", "0"},
                     {"zdr", "制单甲"},
                     {"Checker", ""},
                     {"endCheck", ""},
                     {"ifkp", "否"},
                     {"jhrq", QDate(2026, 6, 1)},
                     {"RowVersion", 1}};
    // A change replaces the default of the same name or adds a column the defaults lack, such as
    // ifJJ. An invalid QVariant() replaces the default too, which is how Q07 gets its NULLs.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        v.insert(it.key(), it.value());
    // Names, marks and values are filled in one pass over the same map, so the n-th mark belongs
    // to the n-th column. Values are bound, while column names become part of the SQL text and
    // must be real columns.
    QStringList cols, marks;
    QVariantList values;
    for (auto it = v.begin(); it != v.end(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    c.exec(QStringLiteral("INSERT INTO YW_printGD (%1) VALUES (%2)").arg(cols.join(','), marks.join(',')), values);
}

// Runs the list's SQL directly, without a window, and returns the order numbers. The callers
// compare whole lists, so the order of the rows is checked along with their content.
QStringList numbers(Connection& c, const QueryConditions& where, bool invoicedOnly = false)
{
    QStringList out;
    for (const Row& r : c.query(workOrderListSql(where, invoicedOnly), where.params))
        out << r.string("scdh").trimmed();
    return out;
}

// Reads the numbers from the grid as shown. The heading rows are left out by starting at
// fixedRows, and rows without a number are skipped, so a grid with only blank rows counts as
// empty.
QStringList listed(const WorkOrderList& list)
{
    QStringList out;
    // Looked up by key rather than by position, because columns can be moved.
    const int c = list.CzxsGrid.findColumn(QStringLiteral("001"));
    for (int r = list.CzxsGrid.fixedRows(); r < list.CzxsGrid.rows(); ++r)
        if (!list.CzxsGrid.textMatrix(r, c).isEmpty())
            out << list.CzxsGrid.textMatrix(r, c);
    return out;
}

// Builds a query from its defaults plus what the given function sets, so each data row can state
// its conditions in one expression.
Q query(std::function<void(Q&)> set)
{
    Q q;
    set(q);
    return q;
}

}   // namespace

// Lets the query travel as a test data column; addColumn<Q> and QFETCH(Q, q) need the type known
// to Qt's meta-type system.
Q_DECLARE_METATYPE(qorv::WorkOrderQuery)

class TstWorkOrderList : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    int count(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params).toInt(); }

    // The query orders Q01..Q09 and nothing else.
    void seedQueryOrders()
    {
        // The expected lists name every row of the table, so orders left by other tests have to go
        // first.
        conn->exec("DELETE FROM YW_printGD");
        // Q01 is the only audited order, and with Q05 one of the two invoiced ones.
        insertOrder(*conn, "Q01", {{"kdrq", QDate(2026, 5, 18)}, {"Checker", "张三"}, {"ifkp", "是"}});
        // Q02 stands for the halfway states: 50 and 50 against a total of 100, 40 of 100 copies
        // delivered, and unaudited after an audit. Its date carries a time of day, which a
        // comparison against the bare end date would cut off.
        insertOrder(*conn, "Q02",
                    {{"kdrq", QDateTime(QDate(2026, 5, 20), QTime(15, 30))},
                     {"endCheck", "李四"},
                     {"jieqing", "50"},
                     {"bfjq", "50"},
                     {"yszj", 100.0},
                     {"fhsl", 40.0}});
        // Q03 is complete: 100 of 100 in money and 100 of 100 copies. It is also the only urgent
        // order and the only one with another customer and product kind.
        insertOrder(*conn, "Q03",
                    {{"kdrq", QDate(2026, 5, 21)},
                     {"jieqing", "100"},
                     {"bfjq", "0"},
                     {"yszj", 100.0},
                     {"fhsl", 100.0},
                     {"ifJJ", 1},
                     {"khmc", "东方纸业"},
                     {"by1", "0202"}});
        // Q04 has 120 of 100 copies delivered and amounts of 20 and 60 against a total of 80. Its
        // product name contains a percent sign, which the pattern tests rely on.
        insertOrder(*conn, "Q04",
                    {{"ifJZ", 1},
                     {"yszj", 80.0},
                     {"jieqing", "20"},
                     {"bfjq", "60"},
                     {"fhsl", 120.0},
                     {"ddbh", "XS001"},
                     {"yjmc", "50%折扣卡"}});
        // Q05 has a total of zero, and a salesman and a maker that no other order has.
        insertOrder(*conn, "Q05", {{"ifCY", 1}, {"yszj", 0.0}, {"jbr", "业务乙"}, {"zdr", "制单乙"}, {"ifkp", "是"}});
        // Q06 orders 0 copies, so it belongs to none of the three delivery groups and its delivery
        // cell stays empty. It is both a supplement and outsourced as a whole, which makes the two
        // row colours compete in coloursAndCount.
        insertOrder(*conn, "Q06", {{"ifBY", 1}, {"sfzdwf", 1}, {"yjsl", 0.0}, {"khry", "王五"}, {"yjbh", "P02"}});
        // NULL texts and amounts, and a receipt amount stored with blanks.
        insertOrder(*conn, "Q07",
                    {{"Checker", QVariant()},
                     {"endCheck", QVariant()},
                     {"jieqing", QVariant()},
                     {"bfjq", QVariant()},
                     {"yszj", QVariant()},
                     {"fhsl", QVariant()}});
        // The blanks around " 30 " must not keep it from being read as a number; the order has to
        // come out as partly settled.
        insertOrder(*conn, "Q08", {{"jieqing", " 30 "}, {"bfjq", "70"}, {"yszj", 100.0}, {"ifCY", 1}});
        // Q09 has no date, so any date condition leaves it out, while a query without dates lists
        // it.
        insertOrder(*conn, "Q09", {{"kdrq", QVariant()}, {"yjmc", "产品_卡片"}});
    }

    // Saves a login and initialises the frames of both libraries. Tests that open a window or a
    // dialog call it first, since these take their frame from LibraryFrame::of.
    void startFrames()
    {
        // The date is the one queryDialog later expects in both date boxes of a new dialog.
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
        QString error;
        QVERIFY2(LibraryFrame::of(Library::Ordervale).InitLibrary(&error), qPrintable(error));
        QVERIFY2(LibraryFrame::of(Library::Millvale).InitLibrary(&error), qPrintable(error));
        // The two settings differ so that the same amount shows which library formatted it: 100 is
        // "100.00" in Ordervale and "100." in Millvale.
        LibraryFrame::of(Library::Ordervale).login().AmountDecimals = 2;
        LibraryFrame::of(Library::Millvale).login().AmountDecimals = 0;
    }

private slots:
    void initTestCase()
    {
        // 张三 is the user the windows work as; acrossBothLists looks for this name in the auditor's
        // column after an audit.
        openAccountSetAs(QStringLiteral("DBWOLIST"), QStringLiteral("张三"), QStringLiteral("业务"));
        // Covers the audit, unaudit, delete and query rights of both libraries. acrossBothLists
        // narrows them for a while and sets this same list again at its end, so the two lists must
        // stay equal.
        grantOnly({"ywgl_gdsh", "ywgl_gdqs", "ywgl_gdsc", "ywgl_gdcx", "scgl_scdsh", "scgl_gdDelt", "scgl_gdSelect"});
    }
    void cleanupTestCase() { closeAccountSet(); }

    // ------------------------------------------------------------ conditions

    void conditions_data()
    {
        QTest::addColumn<Q>("q");
        QTest::addColumn<QStringList>("expected");
        // The full list serves the rows where a condition must not narrow anything.
        const QStringList all = {"Q01", "Q02", "Q03", "Q04", "Q05", "Q06", "Q07", "Q08", "Q09"};
        QTest::newRow("none") << Q {} << all;
        // Both ends are 2026-05-20, and Q02 at 15:30 on that day has to be in. Q09 is out because
        // it has no date.
        QTest::newRow("one day, time of day included") << query([](Q& q) { q.dateFrom = q.dateTo = "2026-05-20"; })
                                                       << QStringList {"Q02", "Q04", "Q05", "Q06", "Q07", "Q08"};
        QTest::newRow("from only") << query([](Q& q) { q.dateFrom = "2026-05-21"; }) << QStringList {"Q03"};
        QTest::newRow("to only") << query([](Q& q) { q.dateTo = "2026-05-18"; }) << QStringList {"Q01"};
        // The blanks around the 0 are dropped before matching; what remains is contained in each
        // number from Q01 to Q09.
        QTest::newRow("number contains") << query([](Q& q) { q.number = " 0 "; }) << all;
        QTest::newRow("customer") << query([](Q& q) { q.customer = "东方"; }) << QStringList {"Q03"};
        // Three characters from the middle of 东方纸业. The length matters: a text this long can be
        // looked up in the text index, while the two characters of the row above cannot.
        QTest::newRow("customer of three") << query([](Q& q) { q.customer = "方纸业"; }) << QStringList {"Q03"};
        QTest::newRow("number of three, other case") << query([](Q& q) { q.number = "q05"; }) << QStringList {"Q05"};
        QTest::newRow("product name of three") << query([](Q& q) { q.productName = "折扣卡"; }) << QStringList {"Q04"};
        QTest::newRow("product number, other case") << query([](Q& q) { q.productNo = "p02"; }) << QStringList {"Q06"};
        // The maker's text fits all nine orders and the salesman's only Q05, so the result shows
        // that the conditions are joined with AND.
        QTest::newRow("salesman and maker") << query([](Q& q) {
            q.salesman = "乙";
            q.maker = "制单";
        }) << QStringList {"Q05"};
        QTest::newRow("percent keeps its meaning") << query([](Q& q) { q.productName = "%折"; }) << QStringList {"Q04"};
        // The underscore stands for any one character: 产品_ fits 产品画册 as well as 产品_卡片. Only Q04,
        // whose name is 50%折扣卡, drops out.
        QTest::newRow("underscore keeps its meaning")
            << query([](Q& q) { q.productName = "产品_"; })
            << QStringList {"Q01", "Q02", "Q03", "Q05", "Q06", "Q07", "Q08", "Q09"};
        // Pasted into the SQL text this would make the condition true for each row; as a bound
        // value it is merely a customer name nobody has.
        QTest::newRow("quote is only a value") << query([](Q& q) { q.customer = "' OR '1'='1"; }) << QStringList {};
        QTest::newRow("product number, contact") << query([](Q& q) {
            q.productNo = "P02";
            q.contact = "王";
        }) << QStringList {"Q06"};
        QTest::newRow("sales order") << query([](Q& q) { q.salesOrder = "XS"; }) << QStringList {"Q04"};
        // Only 0202, the part before the dash, is compared with the order's by1.
        QTest::newRow("kind code before the dash")
            << query([](Q& q) { q.productKind = "0202-包装"; }) << QStringList {"Q03"};
        QTest::newRow("kind without dash: no rule") << query([](Q& q) { q.productKind = "书刊类"; }) << all;
        // Q02 is in here although it also has its own group below: an order whose audit was
        // withdrawn has an empty Checker again. Q07 has NULL there, which a plain comparison with
        // an empty text would lose.
        QTest::newRow("not audited (NULL too)") << query([](Q& q) { q.audit = Q::Audit::NotAudited; })
                                                << QStringList {"Q02", "Q03", "Q04", "Q05", "Q06", "Q07", "Q08", "Q09"};
        QTest::newRow("audited") << query([](Q& q) { q.audit = Q::Audit::Audited; }) << QStringList {"Q01"};
        QTest::newRow("unaudited") << query([](Q& q) { q.audit = Q::Audit::Unaudited; }) << QStringList {"Q02"};
        QTest::newRow("unsettled") << query([](Q& q) { q.settlement = Q::Settlement::Unsettled; })
                                   << QStringList {"Q01", "Q06", "Q07", "Q09"};
        // The settlement groups overlap. Q05 is in settled and in open, and Q04 is in settled and
        // in discount, so they can't be treated as a partition of the orders.
        QTest::newRow("settled") << query([](Q& q) { q.settlement = Q::Settlement::Settled; })
                                 << QStringList {"Q03", "Q04", "Q05"};
        QTest::newRow("partly") << query([](Q& q) { q.settlement = Q::Settlement::Partly; })
                                << QStringList {"Q02", "Q08"};
        QTest::newRow("open") << query([](Q& q) { q.settlement = Q::Settlement::Open; })
                              << QStringList {"Q01", "Q02", "Q05", "Q06", "Q07", "Q08", "Q09"};
        QTest::newRow("discount") << query([](Q& q) { q.settlement = Q::Settlement::Discount; }) << QStringList {"Q04"};
        // Full means at least the ordered quantity: Q03 with 100 of 100 and Q04 with 120 of 100.
        QTest::newRow("delivered in full")
            << query([](Q& q) { q.delivery = Q::Delivery::Full; }) << QStringList {"Q03", "Q04"};
        QTest::newRow("delivered partly")
            << query([](Q& q) { q.delivery = Q::Delivery::Partly; }) << QStringList {"Q02"};
        // Q07's delivered quantity is NULL and counts as nothing delivered. Q06 is missing because
        // it orders 0 copies.
        QTest::newRow("not delivered") << query([](Q& q) { q.delivery = Q::Delivery::None; })
                                       << QStringList {"Q01", "Q05", "Q07", "Q08", "Q09"};
        QTest::newRow("urgent") << query([](Q& q) { q.urgent = Q::YesNo::Yes; }) << QStringList {"Q03"};
        // Q05 and Q08 are the reprints. Neither has the supplement flag filled in, so No has to
        // accept a column that was left unset.
        QTest::newRow("reprint, not supplement") << query([](Q& q) {
            q.reprint = Q::YesNo::Yes;
            q.supplement = Q::YesNo::No;
        }) << QStringList {"Q05", "Q08"};
        QTest::newRow("whole order out: no") << query([](Q& q) { q.wholeOut = Q::YesNo::No; })
                                             << QStringList {"Q01", "Q02", "Q03", "Q04", "Q05", "Q07", "Q08", "Q09"};
    }
    void conditions()
    {
        QFETCH(Q, q);
        QFETCH(QStringList, expected);
        // Seeded anew for each data row, so that no row depends on what ran before it.
        seedQueryOrders();
        QCOMPARE(numbers(*conn, workOrderConditions(q, conn->engine())), expected);
        // SQLite: the same rows where the work orders' text index narrows them first.
        const bool indexed = ensureTextIndex(*conn, QStringLiteral("YW_printGD"));
        // ensureTextIndex reports whether there is an index to use: true on SQLite, false on
        // PostgreSQL. The check keeps the second comparison from being skipped unnoticed on
        // SQLite.
        QCOMPARE(indexed, !conn->isPostgres());
        if (indexed)
            QCOMPARE(numbers(*conn, workOrderConditions(q, conn->engine(), true)), expected);
    }

    // A text of the indexed columns matched whole, in any case, where its trigrams' index
    // narrows the rows first (PostgreSQL: by fewer of its trigrams, SQLite: by its trigram
    // index): rows that hold the narrowing's pieces but not the text are not listed.
    void textsMatchedWhole_data()
    {
        QTest::addColumn<Q>("q");
        QTest::addColumn<QStringList>("expected");
        // T02 is found because 170 begins with 17, so the typed text is contained in it. T03 and
        // T05 have similar words, but "Laboratory" and "stock label" break the sequence.
        QTest::newRow("product name of long and short words")
            << query([](Q& q) { q.productName = "label stock 17"; }) << QStringList {"T01", "T02"};
        // Without the 17 the text also fits T06, "label stock 7 1", which the row above must leave
        // out.
        QTest::newRow("product name typed in another case")
            << query([](Q& q) { q.productName = "LABEL Stock"; }) << QStringList {"T01", "T02", "T06"};
        // T03 has another character in front and still contains the text. T04 has 1923 instead of
        // 123, and T05 a blank inside the number.
        QTest::newRow("customer of Chinese letters and digits")
            << query([](Q& q) { q.customer = "客户123印"; }) << QStringList {"T01", "T03"};
        // WX-2026 and WX2-026 consist of the same letters and digits, but the dash splits the text
        // that is looked for.
        QTest::newRow("number") << query([](Q& q) { q.number = "WX2026"; }) << QStringList {"WX2026-9"};
        // T02 holds PN-4711 in capitals. T04's "PN-4719 1" and T05's "PN 4711" come close without
        // containing it.
        QTest::newRow("product number") << query([](Q& q) { q.productNo = "pn-4711"; }) << QStringList {"T02"};
    }
    void textsMatchedWhole()
    {
        QFETCH(Q, q);
        QFETCH(QStringList, expected);
        conn->exec("DELETE FROM YW_printGD");
        // This order and the next are meant to be found by the product name; the ones after them
        // probe how far the narrowing can be trusted without the final match.
        insertOrder(*conn, "T01", {{"yjmc", "Label Stock 17"}, {"khmc", "客户123印务"}});
        insertOrder(*conn, "T02", {{"yjmc", "label stock 170 x"}, {"yjbh", "PN-4711"}});
        // Each holds the pieces of a narrowing, apart or out of their place, but not the text.
        insertOrder(*conn, "T03", {{"yjmc", "Laboratory stock 17"}, {"khmc", "新客户123印务"}});
        insertOrder(*conn, "T04", {{"yjmc", "lab sto 17"}, {"khmc", "客户1923印务"}, {"yjbh", "PN-4719 1"}});
        insertOrder(*conn, "T05", {{"yjmc", "stock label 17"}, {"khmc", "客户12 3印务"}, {"yjbh", "PN 4711"}});
        insertOrder(*conn, "T06", {{"yjmc", "label stock 7 1"}});
        insertOrder(*conn, "WX2026-9");
        insertOrder(*conn, "WX-2026");
        insertOrder(*conn, "WX2-026");
        // First the plain conditions, then, where an index exists, the narrowed ones. Both must
        // give the same list, since the index may only save work and not change the result.
        QCOMPARE(numbers(*conn, workOrderConditions(q, conn->engine())), expected);
        if (ensureTextIndex(*conn, QStringLiteral("YW_printGD")))
            QCOMPARE(numbers(*conn, workOrderConditions(q, conn->engine(), true)), expected);
    }

    // Only a text of three characters or more without a pattern character is looked up in the
    // text index; the others keep their LIKE alone.
    void textIndexNarrows()
    {
        // The engine is given as SQLite outright and only the SQL text is looked at, so this test
        // needs no rows and gives the same answer on either database.
        const auto where = [](const QString& customer) {
            return workOrderConditions(query([&](Q& q) { q.customer = customer; }), Engine::Sqlite, true).where;
        };
        // Three characters are one whole trigram, the smallest piece such an index can look up.
        QVERIFY(where("方纸业").contains(textIndexName(QStringLiteral("YW_printGD"))));
        QVERIFY(!where("东方").contains(QStringLiteral("MATCH")));
        QVERIFY(!where("东方%").contains(QStringLiteral("MATCH")));
        // This text is three characters long as well, so it is the underscore that keeps it out of
        // the index.
        QVERIFY(!where("东_纸").contains(QStringLiteral("MATCH")));
    }

    // The invoiced-only option narrows every query; the limit keeps the lowest numbers.
    void invoicedOnlyAndLimit()
    {
        seedQueryOrders();
        // Of the nine orders only Q01 and Q05 have ifkp set to 是.
        QCOMPARE(numbers(*conn, {}, true), (QStringList {"Q01", "Q05"}));
        // The reprints are Q05 and Q08; Q08 is not invoiced, so only Q05 is left when both
        // restrictions apply.
        QCOMPARE(
            numbers(*conn, workOrderConditions(query([](Q& q) { q.reprint = Q::YesNo::Yes; }), conn->engine()), true),
            QStringList {"Q05"});
        QCOMPARE(kWorkOrderListLimit, 10000);
    }

    // ------------------------------------------------------------ the window

    // What each list shows of a work order, cell by cell, and its colours.
    void rowsOfBothLists_data()
    {
        QTest::addColumn<bool>("production");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // Each row is named after the list, the order and the column key, for example "business
        // Q02 008", so a failure tells which cell is wrong.
        auto row = [](bool p, const char* n, const char* k, const QString& t) {
            QTest::addRow("%s %s %s", p ? "production" : "business", n, k) << p << QString(n) << QString(k) << t;
        };
        row(false, "Q01", "002", "2026-05-18");
        // The time is shown only when there is one: Q01, stored as a bare date, appears without
        // it.
        row(false, "Q02", "002", "2026-05-20 15:30:00");
        row(false, "Q01", "006", "100");
        row(false, "Q02", "008", "100.00");
        row(false, "Q02", "009", "50.00");
        row(false, "Q02", "010", "50.00");
        row(false, "Q03", "010", "");   // paid in full
        row(false, "Q04", "010", "");   // settled at a discount
        // A NULL total leaves the business cell empty rather than showing 0.00.
        row(false, "Q07", "008", "");
        // The delivery text follows from delivered against ordered: 0, 40, 100 and 120 of 100 give
        // the four texts below in turn. With 0 ordered, as in Q06, there is nothing to compare and
        // the cell is empty.
        row(false, "Q01", "017", "未发货");
        row(false, "Q02", "017", "部分发货");
        row(false, "Q03", "017", "全部发货");
        row(false, "Q04", "017", "超量发货");
        row(false, "Q06", "017", "");
        row(false, "Q03", "018", "√");
        row(false, "Q04", "022", "XS001");
        // Q03's cell is empty in the business list but "0." here, so the two lists apply different
        // rules to the same column.
        row(true, "Q03", "010", "0.");   // no decimals; shown whatever its sign
        row(true, "Q02", "008", "100.");
        row(true, "Q07", "010", "0.");
        row(true, "Q01", "016", "");
    }
    void rowsOfBothLists()
    {
        QFETCH(bool, production);
        QFETCH(QString, number);
        QFETCH(QString, key);
        QFETCH(QString, text);
        seedQueryOrders();
        startFrames();
        LibraryFrame& frame = LibraryFrame::of(production ? Library::Millvale : Library::Ordervale);
        WorkOrderList list(frame, production ? WorkOrderListOptions::millvale() : WorkOrderListOptions::ordervale());
        // The cells are read right away without running the event loop, so the load has to be
        // completed with finishLoad first.
        list.RunListQuery();
        list.finishLoad();
        // Also makes the order's row the current one, which row() below depends on.
        QVERIFY(list.selectOrder(number));
        const int c = list.CzxsGrid.findColumn(key);
        QVERIFY(c >= 0);
        QCOMPARE(list.CzxsGrid.textMatrix(list.CzxsGrid.row(), c), text);
    }

    // Checks in both lists the parts that are not text: the colours of the row and of the delivery
    // cell, the hidden amount column and the record count under the grid.
    void coloursAndCount()
    {
        seedQueryOrders();
        startFrames();
        for (const bool production : {false, true}) {
            LibraryFrame& frame = LibraryFrame::of(production ? Library::Millvale : Library::Ordervale);
            WorkOrderList list(frame,
                               production ? WorkOrderListOptions::millvale() : WorkOrderListOptions::ordervale());
            QVERIFY(listed(list).isEmpty());   // empty until the first query
            list.RunListQuery();
            list.finishLoad();
            QCOMPARE(listed(list).size(), 9);
            QCOMPARE(list.lblNum->text(), QStringLiteral("共有记录: 9 条"));
            const int state = list.CzxsGrid.findColumn("017");
            const int first = list.CzxsGrid.findColumn("001");
            // Selecting comes first because the colour is read from the current row; the caller
            // needs to know only the number.
            auto colourOf = [&](const char* n, int col) {
                list.selectOrder(n);
                return list.CzxsGrid.cellBackColor(list.CzxsGrid.row(), col);
            };
            // Q01 has nothing delivered and Q02 has 40 of 100, so the two delivery states must
            // have different colours.
            QCOMPARE(colourOf("Q01", state), QColor(192, 255, 192));
            QCOMPARE(colourOf("Q02", state), QColor(255, 224, 192));
            // Whole-order outsourcing wins over supplement in the business list only.
            QCOMPARE(colourOf("Q06", first), production ? QColor(250, 228, 233) : QColor(202, 229, 195));
            // Compares a comparison: in the production list the discount order Q04 must look like
            // the ordinary Q01, in the business list it must differ from it.
            QCOMPARE(colourOf("Q04", first) == colourOf("Q01", first), production);   // discount
            QCOMPARE(colourOf("Q08", first), QColor(250, 244, 217));   // reprint; its state cell keeps its own colour
            // Nothing of Q08 is delivered, so its state cell has the same colour as Q01's even
            // though the rest of the row is coloured as a reprint.
            QCOMPARE(colourOf("Q08", state), QColor(192, 255, 192));
            // The production list still fills the amount column, as rowsOfBothLists shows with
            // "100.", but keeps it out of sight.
            QCOMPARE(list.CzxsGrid.colHidden(list.CzxsGrid.findColumn("008")), production);
        }
        // Nothing matching: no rows and no count.
        conn->exec("DELETE FROM YW_printGD");
        WorkOrderList list(LibraryFrame::of(Library::Ordervale), WorkOrderListOptions::ordervale());
        list.RunListQuery();
        list.finishLoad();
        QCOMPARE(list.dataRows(), 0);
        // With no rows the label is empty; it does not say 0 records.
        QCOMPARE(list.lblNum->text(), QString());
    }

    // A column the clerk moved keeps its content at the next reload; the library is told the
    // work order of the row the cursor moves to.
    void movedColumnAndCurrentOrder()
    {
        seedQueryOrders();
        startFrames();
        WorkOrderListOptions options = WorkOrderListOptions::ordervale();
        QString told;
        // The callback writes to a local variable, which is declared before the list and therefore
        // outlives it.
        options.onCurrentOrder = [&](const QString& number) { told = number; };
        WorkOrderList list(LibraryFrame::of(Library::Ordervale), options);
        const int from = list.CzxsGrid.findColumn("003");
        const int to = list.CzxsGrid.findColumn("001");
        list.CzxsGrid.moveColumn(from, to);
        // The signal is emitted by hand after the move, so that whatever the list attaches to a
        // finished move by the clerk takes place here too.
        emit list.CzxsGrid.afterMoveColumn(from, to);
        // Column 003 now stands where 001 was. Code that fills cells by fixed positions would put
        // the customer's name in the wrong column from here on.
        QCOMPARE(list.CzxsGrid.findColumn("003"), to);
        list.RunListQuery();
        list.finishLoad();
        QVERIFY(list.selectOrder("Q03"));
        // selectOrder moves the cursor, and that alone has to fire the callback.
        QCOMPARE(told, QStringLiteral("Q03"));
        QCOMPARE(list.CzxsGrid.textMatrix(list.CzxsGrid.row(), list.CzxsGrid.findColumn("003")),
                 QStringLiteral("东方纸业"));
        QCOMPARE(list.currentNumber(), QStringLiteral("Q03"));
    }

    // The window sees the keys of its controls first: Enter moves on instead of reaching the
    // grid, the apostrophe never reaches it, other keys do.
    void keysOfTheWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("reaching");   // the code the grid is told; 0: none
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << 0;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "\r" << 0;
        QTest::newRow("apostrophe") << int(Qt::Key_Apostrophe) << "'" << 0;
        // Here the grid must be told the character's code, 97, which proves that the keys above
        // are held back on purpose and not because no key arrives.
        QTest::newRow("a letter") << int(Qt::Key_A) << "a" << int('a');
    }
    void keysOfTheWindow()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, reaching);
        startFrames();
        for (const bool production : {false, true}) {
            WorkOrderList list(LibraryFrame::of(production ? Library::Millvale : Library::Ordervale),
                               production ? WorkOrderListOptions::millvale() : WorkOrderListOptions::ordervale());
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
            list.CzxsGrid.setFocus();
            // Starts again at 0 for each list, so the second one can't pass on the first one's
            // key.
            int told = 0;
            connect(&list.CzxsGrid, &Grid::keyPress, &list, [&](int& k) { told = k; });
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            // Sent through the application, so event filters see it before the grid does. Calling
            // the grid's own key handler would bypass the very step under test.
            QApplication::sendEvent(&list.CzxsGrid, &press);
            QCOMPARE(told, reaching);
        }
    }

    // An audit makes the product with the library's price: Ordervale links the unit price,
    // Millvale leaves it blank.
    void auditLinksTheLibrarysPrice_data()
    {
        QTest::addColumn<bool>("production");
        QTest::addColumn<double>("price");
        QTest::newRow("Ordervale") << false << 12.5;
        QTest::newRow("Millvale") << true << 0.0;
    }
    void auditLinksTheLibrarysPrice()
    {
        QFETCH(bool, production);
        QFETCH(double, price);
        conn->exec("DELETE FROM YW_printGD");
        conn->exec("DELETE FROM yw_WLtoGD");
        // The two data rows use different product names because the materials are not emptied in
        // between; a product made for one library is then not taken for the other's.
        insertOrder(*conn, "PR1", {{"ysdj", 12.5}, {"yjmc", production ? "生产价格品" : "业务价格品"}});
        startFrames();
        WorkOrderList list(LibraryFrame::of(production ? Library::Millvale : Library::Ordervale),
                           production ? WorkOrderListOptions::millvale() : WorkOrderListOptions::ordervale());
        list.RunListQuery();
        list.finishLoad();
        QVERIFY(list.selectOrder("PR1"));
        {
            // The script lives only in this block, around the one action that shows a message;
            // finished() then tells whether the expected message really came.
            TestDialogScript script;
            script.message(QStringLiteral("审核完毕!"));
            list.AuditWorkOrder();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        const RecordSet link = conn->query("SELECT CKPrice FROM yw_WLtoGD WHERE gdh = 'PR1'");
        // Exactly one link belongs to the order. Its price is 12.5, the order's ysdj, in
        // Ordervale, and 0 in Millvale although the order has the same ysdj.
        QCOMPARE(link.count(), 1);
        QCOMPARE(link.first().toDouble("CKPrice"), price);
        QVERIFY(UnauditWorkOrder(*conn, "PR1", "弃审员").ok());
    }

    // The dialog: conditions as left between queries, the date check, "全清", Millvale's
    // settlement group without "优惠".
    void queryDialog()
    {
        // Goes through the dialog and the list together: accepting the dialog starts a query, and
        // the refresh key reads the boxes again without the dialog being accepted.
        seedQueryOrders();
        startFrames();
        auto* list = new WorkOrderList(LibraryFrame::of(Library::Ordervale), WorkOrderListOptions::ordervale());
        auto* dialog = new WorkOrderQueryDialog(LibraryFrame::of(Library::Ordervale), list, list->options());
        list->setQueryDialog(dialog);
        QCOMPARE(dialog->LrText[0]->text(), QStringLiteral("2026-05-20"));
        QCOMPARE(dialog->LrText[1]->text(), QStringLiteral("2026-05-20"));
        // The end date is still 2026-05-20, so the range now runs backwards and accept must stop
        // at its date check.
        dialog->LrText[0]->setText("2026-05-21");
        {
            TestDialogScript script;
            script.message(QStringLiteral("日期范围应由小到大!"));
            dialog->accept();
        }
        // A QDialog starts with the result Rejected and only a completed accept changes it, so
        // this shows that the date check came before the base class's accept.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        dialog->clearBoxes();
        QCOMPARE(dialog->LrText[0]->text(), QString());
        dialog->Opt_Check[3]->setChecked(true);   // 已审核
        dialog->accept();
        // The list loads after accept has returned, so the comparison is repeated until the rows
        // are there.
        QTRY_COMPARE(listed(*list), QStringList {"Q01"});
        // The refresh key reloads with the conditions the dialog holds now.
        dialog->Opt_Check[1]->setChecked(true);
        dialog->LrText[6]->setText("东方");
        list->key("sx")->trigger();
        QTRY_COMPARE(listed(*list), QStringList {"Q03"});
        delete list;

        WorkOrderQueryDialog production(LibraryFrame::of(Library::Millvale), nullptr, WorkOrderListOptions::millvale());
        // Millvale leaves a null pointer at this index, so code that walks over Opt_Check has to
        // check each entry before using it.
        QVERIFY(production.Opt_Check[5] == nullptr);
        QVERIFY(production.Opt_Check[4] != nullptr);
    }

    // The dialog's keys: 全清 at the left, 确定 and 取消 at the right, Enter pressing none of them;
    // 全清 empties the boxes, 确定 checks the dates before it accepts, 取消 rejects.
    void queryDialogKeys()
    {
        startFrames();
        WorkOrderQueryDialog d(LibraryFrame::of(Library::Millvale), nullptr, WorkOrderListOptions::millvale());
        // keyRow describes the row as text, one entry per key with caption, name and kind; the "~"
        // marks the gap between the left and the right group.
        QCOMPARE(test::keyRow(d, d.QdCommand),
                 (QStringList {"全清(&X) Cmd_Clear plain", "~", "确定(&O) QdCommand plain", "取消(&C) QxCommand plain",
                               "foot"}));
        d.show();
        d.LrText[0]->setText("2026-05-21");
        d.LrText[1]->setText("2026-05-20");
        {
            TestDialogScript script;
            script.message(QStringLiteral("日期范围应由小到大!"));
            d.QdCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The date boxes still hold the reversed range here, so emptying them is visible, and the
        // dialog must stay open afterwards.
        d.Cmd_Clear->click();
        QCOMPARE(d.LrText[0]->text(), QString());
        QVERIFY(d.isVisible());
        // Rejected is already the result of a fresh dialog. Setting -1 first makes sure that the
        // value checked below was written by the cancel key.
        d.setResult(-1);
        d.QxCommand->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.isVisible());
    }

    // The dialog by the keyboard: Tab from the first date through the boxes in the design's order,
    // the product kind among them; Enter moves on from those, and does nothing in the contact
    // and the order number.
    void queryDialogTabAndEnter()
    {
        startFrames();
        WorkOrderQueryDialog d(LibraryFrame::of(Library::Millvale), nullptr, WorkOrderListOptions::millvale());
        d.show();
        d.activateWindow();
        // Focus moves by keyboard only in an active window, so the keys have to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.LrText[0]->setFocus();
        QStringList tab {test::focusName()};
        // The starting box plus ten Tabs gives the eleven names compared below.
        for (int i = 0; i < 10; ++i)
            tab << test::press(Qt::Key_Tab);
        // The order is not that of the indexes: LrText6 comes before LrText5, and Combo1 stands
        // between LrText7 and LrText8.
        QCOMPARE(tab,
                 (QStringList {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText6", "LrText5", "LrText7",
                               "Combo1", "LrText8", "LrText9"}));
        // Reuses the Tab order as the expected path of Enter. Positions 0 to 8 lead to the next
        // name, so Combo1 at 8 goes to LrText8; positions 9 and 10, LrText8 and LrText9, keep the
        // focus.
        for (int i = 0; i < tab.size(); ++i) {
            const test::EnterStep step = test::enterStep(*d.findChild<QWidget*>(tab.at(i)));
            QVERIFY2(i < 9 ? step.byEnter == tab.at(i + 1) : step.stays(),
                     qPrintable(tab.at(i) + QStringLiteral(": Enter to ") + step.byEnter));
        }
        // None of the eleven Enters may have accepted or closed the dialog.
        QVERIFY(d.isVisible());
    }

    // ------------------------------------------------- delete, audit, unaudit

    // Each operation against the state that refuses it, in the order the checks run.
    void refusals_data()
    {
        // The setup statements run after refusals has inserted the order W1 with one production
        // step, so each row describes only the change that leads to the refusal.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("message");
        QTest::newRow("audit: gone") << "audit" << QStringList {"DELETE FROM YW_printGD"} << false
                                     << "该单可能被其他用户删除!";
        // The blanks around the name don't hide the audit; what counts is whether a name is left
        // after trimming.
        QTest::newRow("audit: audited") << "audit" << QStringList {"UPDATE YW_printGD SET Checker = ' 甲 '"} << false
                                        << "该单已审核确认,不能再审核!";
        QTest::newRow("audit: unaudited before")
            << "audit" << QStringList {"UPDATE YW_printGD SET endCheck = '乙'"} << true << "审核完毕!";
        QTest::newRow("unaudit: gone") << "unaudit" << QStringList {"DELETE FROM YW_printGD"} << false
                                       << "该单可能被其他用户删除!";
        QTest::newRow("unaudit: not audited (NULL)")
            << "unaudit" << QStringList {"UPDATE YW_printGD SET Checker = NULL"} << false
            << "该单未审核 或 已弃审,不能弃审!";
        // Sets the product number along with the auditor, because the stock check finds the
        // order's use through its product M1 and not through the order number.
        const QString audited = "UPDATE YW_printGD SET Checker = '甲', wlbh = 'M1'";
        // Both an outsourcing order and a receipt are present, and the message must be the one
        // about outsourcing. Swapping the two checks would fail this row.
        QTest::newRow("unaudit: outsourcing before receipts")
            << "unaudit"
            << QStringList {audited, "INSERT INTO yw_wxgdMain (wxsgd, sgd) VALUES ('WX1', 'W1')",
                            "INSERT INTO YW_receiveMeony (receiveID, gdh, Dmoney) VALUES ('SK1', 'W1', 5)"}
            << false << "该单已存在外协单,不能弃审!";
        QTest::newRow("unaudit: product on a stock line")
            << "unaudit"
            << QStringList {audited, "INSERT INTO Gy_Material (MNumber, MName) VALUES ('M1', '产品')",
                            "INSERT INTO Gy_InOutMain (InOutMainID, BillCode) VALUES (9001, '1101')",
                            "INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber) VALUES (9001, 9001, 'M1')"}
            << false << "该单已被仓库使用,不能弃审!";
        QTest::newRow("unaudit: receipts")
            << "unaudit"
            << QStringList {audited, "INSERT INTO YW_receiveMeony (receiveID, gdh, Dmoney) VALUES ('SK1', 'W1', 5)"}
            << false << "该单已收款,不能弃审!";
        QTest::newRow("unaudit: daily record")
            << "unaudit" << QStringList {audited, "INSERT INTO scgl_WorkRecord (gdh) VALUES ('W1')"} << false
            << "该单被生产日报使用,不能弃审!";
        // Together with the "step started only" row below this marks the limit: wcFlag 2 refuses
        // the unaudit, wcFlag 1 lets it pass.
        QTest::newRow("unaudit: step in production")
            << "unaudit" << QStringList {audited, "UPDATE YW_printGDsubGX SET wcFlag = 2"} << false
            << "该单正在生产中 或 已完成,不能弃审!";
        QTest::newRow("unaudit: delivery note")
            << "unaudit" << QStringList {audited, "INSERT INTO Xs_ConsignBillSub (scdh) VALUES ('W1')"} << false
            << "该工单存在发货单,不能弃审!";
        QTest::newRow("unaudit: department task")
            << "unaudit" << QStringList {audited, "INSERT INTO scgl_bmgdb (gdh) VALUES ('W1')"} << false
            << "该工单已经开工存在生产任务,不能弃审!";
        QTest::newRow("unaudit: step started only")
            << "unaudit" << QStringList {audited, "UPDATE YW_printGDsubGX SET wcFlag = 1"} << true << "弃审完毕!";
        QTest::newRow("delete: audited") << "delete" << QStringList {"UPDATE YW_printGD SET Checker = '甲'"} << false
                                         << "该工程单已审核确认,不能删除!";
        // The order is not audited here, so the delivery note alone has to stop the delete.
        QTest::newRow("delete: delivery note, not audited")
            << "delete" << QStringList {"INSERT INTO Xs_ConsignBillSub (scdh) VALUES ('W1')"} << false
            << "该工程单已被发货单调用,不能删除!";
        QTest::newRow("delete: unaudited")
            << "delete" << QStringList {"UPDATE YW_printGD SET endCheck = '乙'"} << true << "";
        // Deleting an order that no longer exists counts as done, unlike audit and unaudit, which
        // report it as gone. auditAndDeleteAtOnce relies on this when several deletes succeed.
        QTest::newRow("delete: gone already") << "delete" << QStringList {"DELETE FROM YW_printGD"} << true << "";
    }
    void refusals()
    {
        QFETCH(QString, op);
        QFETCH(QStringList, setup);
        QFETCH(bool, done);
        QFETCH(QString, message);
        // A row left from an earlier setup would refuse the operation for the wrong reason, so all
        // tables the checks look at are emptied.
        for (const char* t : {"YW_printGD", "YW_printGDsubGX", "yw_wxgdMain", "YW_receiveMeony", "Gy_InOutSub",
                              "Gy_InOutMain", "scgl_WorkRecord", "Xs_ConsignBillSub", "scgl_bmgdb"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Removes only the material of the stock line; it comes after the stock lines themselves,
        // which name it.
        conn->exec("DELETE FROM Gy_Material WHERE MNumber = 'M1'");
        insertOrder(*conn, "W1");
        // The step starts with wcFlag 0, and the setups that test production steps change this
        // row.
        conn->exec("INSERT INTO YW_printGDsubGX (scdh, jgsx, wcFlag) VALUES ('W1', '1', 0)");
        for (const QString& s : setup)
            conn->exec(s);
        // The audit gets the number with blanks around it and must still find W1.
        const WorkOrderActionResult r = op == "audit" ? AuditWorkOrder(*conn, " W1 ", "审核员")
            : op == "unaudit"                         ? UnauditWorkOrder(*conn, "W1", "弃审员")
                                                      : DeleteWorkOrder(*conn, "W1");
        QCOMPARE(r.ok(), done);
        QCOMPARE(r.message, message);
        if (!done)
            QCOMPARE(r.icon(), int(kIconInformation));
        // The separate question whether a delete is allowed must give the same reason as the
        // delete itself, so a window may ask first without telling the clerk something else.
        if (op == "delete" && !done)
            QCOMPARE(CanDeleteWorkOrder(*conn, "W1").value_or(QString()), message);
    }

    // Audit, unaudit, audit again and delete: what each writes, and what stays.
    void lifeOfAWorkOrder()
    {
        for (const char* t : {"YW_printGD", "YW_printGDsubGX", "YW_xsdd", "yw_WLtoGD", "YW_receiveMeony", "yw_lrtjHZ",
                              "JL_OtherPonderInfo", "YW_printBJ", "YW_printGDsubWL", "YW_printGDBJ"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The sales order number ties W2 to the row XS9 below, whose ifgddy mark follows each
        // audit and unaudit.
        insertOrder(*conn, "W2", {{"ddbh", "XS9"}});
        conn->exec("INSERT INTO YW_xsdd (scdh) VALUES ('XS9')");
        // The step has a start date, workers and wcFlag 1, which does not yet refuse an unaudit;
        // it gives the unaudit something to reset.
        conn->exec("INSERT INTO YW_printGDsubGX (scdh, jgsx, wcFlag, scjhsx, kgDate, kgr, wcr) "
                   "VALUES ('W2', '1', 1, 4, ?, '开工人', '完工人')",
                   {QDate(2026, 5, 21)});
        auto header = [&] {
            return conn->query("SELECT Checker, endCheck, RowVersion FROM YW_printGD WHERE scdh = 'W2'").first();
        };
        const WorkOrderActionResult a = AuditWorkOrder(*conn, "W2", "审核员");
        QVERIFY(a.ok());
        // The product is made after the commit; whatever happens there, the audit stays.
        QVERIFY(a.productFailure.isEmpty()
                || a.productFailure.startsWith(QStringLiteral("向 [ 物料档案 ]中添加产品信息失败")));
        {
            const RecordSet h = conn->query("SELECT Checker, endCheck, RowVersion FROM YW_printGD WHERE scdh = 'W2'");
            QCOMPARE(h.first().string("Checker"), QStringLiteral("审核员"));
            // insertOrder writes version 1, and one audit raises it by exactly one.
            QCOMPARE(h.first().toInt("RowVersion"), 2);
        }
        // The audit marks the sales order with 1; the unaudit below must take it back to 0, and
        // the second audit set it again.
        QCOMPARE(count("SELECT ifgddy FROM YW_xsdd WHERE scdh = 'XS9'"), 1);
        QVERIFY(UnauditWorkOrder(*conn, "W2", "弃审员").ok());
        {
            const RecordSet h = conn->query("SELECT Checker, endCheck FROM YW_printGD WHERE scdh = 'W2'");
            QCOMPARE(h.first().string("Checker"), QString());
            QCOMPARE(h.first().string("endCheck"), QStringLiteral("弃审员"));
        }
        QCOMPARE(count("SELECT ifgddy FROM YW_xsdd WHERE scdh = 'XS9'"), 0);
        // The unaudit puts the step back to not started: flag and scjhsx are 0, the date is NULL
        // and both names are empty.
        const RecordSet steps = conn->query("SELECT wcFlag, scjhsx, kgDate, kgr, wcr FROM YW_printGDsubGX");
        QCOMPARE(steps.first().toInt("wcFlag"), 0);
        QCOMPARE(steps.first().toInt("scjhsx"), 0);
        QVERIFY(steps.first().isNull("kgDate"));
        QCOMPARE(steps.first().string("kgr") + steps.first().string("wcr"), QString());
        // A withdrawn audit does not block a new one. The new audit clears endCheck, so the order
        // never carries both names at the same time.
        QVERIFY(AuditWorkOrder(*conn, "W2", "审核员").ok());
        QCOMPARE(conn->scalar("SELECT endCheck FROM YW_printGD WHERE scdh = 'W2'").toString(), QString());
        QCOMPARE(count("SELECT ifgddy FROM YW_xsdd WHERE scdh = 'XS9'"), 1);
        // The delete below refuses an audited order, so the second audit has to be withdrawn
        // first.
        QVERIFY(UnauditWorkOrder(*conn, "W2", "弃审员").ok());
        Q_UNUSED(header);

        // Delete takes every row of the work order with it; the product material stays.
        // (The audits above may have linked a product already: the link is one row.)
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, gdh) VALUES ('MW2', '产品', 'W2')");
        conn->exec("DELETE FROM yw_WLtoGD WHERE gdh = 'W2'");
        conn->exec("INSERT INTO yw_WLtoGD (MNumber, gdh, CKPrice) VALUES ('MW2', 'W2', 1)");
        conn->exec("INSERT INTO YW_receiveMeony (receiveID, gdh, Dmoney) VALUES ('SK2', 'W2', 3)");
        conn->exec("INSERT INTO yw_lrtjHZ (scdh) VALUES ('W2')");
        conn->exec("INSERT INTO JL_OtherPonderInfo (TheCode) VALUES ('W2')");
        conn->exec("INSERT INTO YW_printBJ (scdh, bjname) VALUES ('W2', '印件')");
        conn->exec("INSERT INTO YW_printGDBJ (scdh, bjmc) VALUES ('W2', '印件')");
        conn->exec("INSERT INTO YW_printGDsubWL (scdh, sx) VALUES ('W2', 1)");
        // A second order with its own step, to show that the delete is limited to W2.
        insertOrder(*conn, "W3");
        conn->exec("INSERT INTO YW_printGDsubGX (scdh, jgsx) VALUES ('W3', '1')");
        QVERIFY(DeleteWorkOrder(*conn, "W2").ok());
        for (const char* t :
             {"YW_printGD", "YW_printGDsubGX", "YW_printGDsubWL", "YW_printGDBJ", "YW_printBJ", "yw_lrtjHZ"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE scdh = 'W2'").arg(QLatin1String(t))), 0);
        // These tables name the order in other columns, gdh and TheCode, which is why they are
        // counted apart from the six above.
        QCOMPARE(count("SELECT COUNT(*) FROM YW_receiveMeony WHERE gdh = 'W2'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM yw_WLtoGD WHERE gdh = 'W2'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM JL_OtherPonderInfo WHERE TheCode = 'W2'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Material WHERE MNumber = 'MW2'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGDsubGX WHERE scdh = 'W3'"), 1);
    }

    // A row of another module that refers to the work order: the delete is refused as a whole.
    void deleteRefusedByTheDatabase()
    {
        conn->exec("DELETE FROM YW_printGD");
        insertOrder(*conn, "W4");
        conn->exec("INSERT INTO YW_printGDsubGX (scdh, jgsx) VALUES ('W4', '1')");
        // A table the delete knows nothing about, with a foreign key on the order number. The
        // refusal therefore comes from the database and not from one of the checks in refusals.
        createTable(*conn,
                    Table("T_WorkOrderRef")
                        .varchar("RefNo", 20)
                        .notNull()
                        .varchar("scdh", 30)
                        .references("YW_printGD", "scdh")
                        .primaryKey({"RefNo"}));
        conn->exec("INSERT INTO T_WorkOrderRef (RefNo, scdh) VALUES ('R1', 'W4')");
        const WorkOrderActionResult r = DeleteWorkOrder(*conn, "W4");
        QVERIFY(!r.ok());
        QCOMPARE(r.message, QStringLiteral("该工程单 或 该工程单所对应产品 被别的模块使用,不能删除!"));
        // The error icon sets this apart from the ordinary refusals, which carry the information
        // icon.
        QCOMPARE(r.icon(), int(kIconError));
        // The order and its step are both still there. Had the step been deleted and kept deleted
        // when the order failed, the second count would be 0.
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGD WHERE scdh = 'W4'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGDsubGX WHERE scdh = 'W4'"), 1);
        // As long as this table refers to W4, the DELETE FROM YW_printGD at the start of other
        // tests would be refused as well.
        conn->exec("DROP TABLE T_WorkOrderRef");
    }

    // Audited from the business list, seen audited in the production list, unaudited there,
    // deleted from the business list; the heading row does nothing.
    void acrossBothLists()
    {
        seedQueryOrders();
        startFrames();
        WorkOrderList business(LibraryFrame::of(Library::Ordervale), WorkOrderListOptions::ordervale());
        WorkOrderList production(LibraryFrame::of(Library::Millvale), WorkOrderListOptions::millvale());
        business.RunListQuery();
        business.finishLoad();
        production.RunListQuery();
        production.finishLoad();
        business.CzxsGrid.select(0, 1);   // the heading row: nothing happens, nothing is said
        // The grid may not accept the heading as its current row; the keys are pressed only if it
        // did, since otherwise they would act on a real order.
        if (business.CzxsGrid.row() < business.CzxsGrid.fixedRows()) {
            business.key("sh")->trigger();
            business.key("sc")->trigger();
            business.key("qs")->trigger();
        }

        QVERIFY(business.selectOrder("Q02"));
        {
            // The number of messages isn't fixed here, one or two, so the texts are collected and
            // judged afterwards instead of being required one by one.
            DialogScript script;   // the product's message only when making it fails
            script.message(QString()).message(QString());
            business.key("sh")->trigger();
            const QStringList shown = script.messages();
            QVERIFY(!shown.isEmpty());
            // The audit's own message comes last in either case; with two messages the first must
            // be the one about the product.
            QCOMPARE(shown.last(), QStringLiteral("审核完毕!"));
            if (shown.size() == 2)
                QVERIFY(shown.first().startsWith(QStringLiteral("向 [ 物料档案 ]")));
        }
        // The business list reloads after the audit, and the timer stops when that is over.
        QTRY_VERIFY(!business.Timer1->isActive());
        // The other list is not told about the audit; it shows it only after its own refresh key.
        production.key("sx")->trigger();
        QTRY_VERIFY(!production.Timer1->isActive());
        production.finishLoad();
        QVERIFY(production.selectOrder("Q02"));
        // Column 014 holds the auditor, here the user that initTestCase signed in.
        QCOMPARE(production.CzxsGrid.textMatrix(production.CzxsGrid.row(), production.CzxsGrid.findColumn("014")),
                 QStringLiteral("张三"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("该单已审核确认,不能再审核!"));
            production.key("sh")->trigger();
        }
        {
            TestDialogScript script;
            script.message(QStringLiteral("弃审完毕!"));
            production.key("qs")->trigger();
        }
        // Likewise the business list has to be refreshed to learn that the audit was withdrawn in
        // the other one.
        business.key("sx")->trigger();
        QTRY_VERIFY(!business.Timer1->isActive());
        business.finishLoad();
        QVERIFY(business.selectOrder("Q02"));
        {
            TestDialogScript script;
            // Cancelling the question must leave the order in place; only the second attempt,
            // answered with yes, removes it.
            script.message(QStringLiteral("请确认是否删除当前工程单?"), kAnswerCancel);
            business.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGD WHERE scdh = 'Q02'"), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前工程单?"));
            business.key("sc")->trigger();
        }
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGD WHERE scdh = 'Q02'"), 0);
        // No refresh is needed this time, because the list that deletes an order drops its row
        // itself.
        QVERIFY(!listed(business).contains("Q02"));
        // Receipts of an unaudited work order are refused.
        QVERIFY(business.selectOrder("Q03"));
        {
            // This replaces the rights instead of adding to them. Receipts are allowed from here
            // on, auditing is not, and the block after this one needs exactly that.
            grantOnly({"ywgl_gdjsqx"});
            TestDialogScript script;
            script.message(QStringLiteral("该工单没有审核,不允许收款!"));
            business.key("jqjs")->trigger();
        }
        // A refused right: its message only.
        {
            TestDialogScript script;
            script.message(QString());
            business.key("sh")->trigger();
        }
        // The message alone would not prove the refusal, so the database is asked whether an
        // auditor was written to Q03.
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGD WHERE scdh = 'Q03' AND Checker <> ''"), 0);
        grantOnly({"ywgl_gdsh", "ywgl_gdqs", "ywgl_gdsc", "ywgl_gdcx", "scgl_scdsh", "scgl_gdDelt", "scgl_gdSelect"});
    }

    // ---------------------------------------------------- several workstations

    // Clerks auditing and deleting one work order at once: either one audit wins and every
    // delete is refused, or a delete wins and every audit finds the work order gone.
    void auditAndDeleteAtOnce()
    {
        conn->exec("DELETE FROM YW_printGD");
        conn->exec("DELETE FROM YW_printGDsubGX");
        for (int round = 0; round < 3; ++round) {
            const QString no = QStringLiteral("C%1").arg(round);
            // The order exists before the workers start, and each round has its own number, so a
            // round can't be affected by the one before.
            insertOrder(*conn, no);
            conn->exec("INSERT INTO YW_printGDsubGX (scdh, jgsx) VALUES (?, '1')", {no});
            QList<QPair<QString, QString>> jobs;
            // Three audits and three deletes in turn. Round 0 begins with a delete and round 1
            // with an audit, so that neither operation is favoured by being started first.
            for (int i = 0; i < 6; ++i)
                jobs.append({(i + round) % 2 ? QStringLiteral("audit") : QStringLiteral("delete"), no});
            const QStringList answers = runTogether(db, jobs);
            int audits = 0, deletes = 0;
            for (int i = 0; i < jobs.size(); ++i) {
                const bool done = answers.at(i) == QLatin1String("done");
                // An empty or cut answer means that a worker crashed or ran out of time, which
                // must not pass for a refusal.
                QVERIFY2(done || answers.at(i).startsWith("refused "), qPrintable(answers.at(i)));
                (jobs.at(i).first == "audit" ? audits : deletes) += done ? 1 : 0;
            }
            // Which side won is read from the database, and the answers of the workers are then
            // held against it.
            const bool stays = count("SELECT COUNT(*) FROM YW_printGD WHERE scdh = ?", {no}) == 1;
            // The production step has to share the fate of its order; a step without an order, or
            // the reverse, would mean half a delete.
            QCOMPARE(count("SELECT COUNT(*) FROM YW_printGDsubGX WHERE scdh = ?", {no}), stays ? 1 : 0);
            if (stays) {
                // Exactly one, however many tried: the check for an existing auditor and the
                // writing of the new one must not let two clerks through.
                QCOMPARE(audits, 1);
                QCOMPARE(deletes, 0);
                for (int i = 0; i < jobs.size(); ++i)
                    if (answers.at(i) != "done")
                        QCOMPARE(answers.at(i),
                                 jobs.at(i).first == "audit" ? QStringLiteral("refused 该单已审核确认,不能再审核!")
                                                             : QStringLiteral("refused 该工程单已审核确认,不能删除!"));
            } else {
                QCOMPARE(audits, 0);
                // More than one delete may report "done", since a delete that finds the order
                // already gone counts as done too.
                QVERIFY(deletes >= 1);
                for (int i = 0; i < jobs.size(); ++i)
                    if (jobs.at(i).first == "audit")
                        QCOMPARE(answers.at(i), QStringLiteral("refused 该单可能被其他用户删除!"));
            }
        }
        // Unauditing at once: one clerk unaudits, the others are told.
        insertOrder(*conn, "C9", {{"Checker", "甲"}});
        // The same operation four times, so the workers differ only in who comes first.
        const QStringList answers =
            runTogether(db, {{"unaudit", "C9"}, {"unaudit", "C9"}, {"unaudit", "C9"}, {"unaudit", "C9"}});
        QCOMPARE(answers.count("done"), 1);
        QCOMPARE(answers.count("refused 该单未审核 或 已弃审,不能弃审!"), 3);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // runTogether starts this same program with --worker. Such a process does its one operation
    // and leaves here; without this branch each worker would run the whole test suite.
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstWorkOrderList tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_work_order_list.moc"
