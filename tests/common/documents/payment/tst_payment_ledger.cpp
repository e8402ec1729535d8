// The payment ledger on a fresh account set: a receipt over several work orders with its
// commission bands and labour cost, refusals, discount settlement and its undo, deleting
// receipts, supplier payments with refunds and settlement, party balances, and several
// workstations paying one receipt or receiving on the same work orders at once.
#include "common/documents/payment/outsourcing_payments.h"
#include "common/documents/payment/payment_ledger.h"
#include "database/account/account_template.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/hostile_values.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <memory>

using namespace qorv;

namespace {

const QDate kJuly(2031, 7, 30);

ReceiptRules financeRules()
{
    ReceiptRules r;
    r.commission = CommissionRule::BandOrNextAbove;
    r.amountDecimals = 2;
    r.headerDecimals = 2;
    r.headerFixedDecimals = true;
    r.accountIsUnpaid = true;
    r.commissionToLabourCost = true;
    r.deleteRefusedWhenDiscounted = true;
    return r;
}

// A line of a receipt: the work order and the amount typed.
WorkOrderReceiptLine L(const QString& workOrder, const char* amount)
{
    return {workOrder, QString::fromUtf8(amount), QString(), std::nullopt, std::nullopt};
}

// Workers, each a workstation of its own:
//  "pay <db> <receipt> <count>": `count` payments of 3, each number or "refused" printed;
//  "receive <db> <a> <b> <count>": `count` receipts of 3 on each of two work orders.
int worker(const QStringList& args)
{
    QTextStream out(stdout);
    if (args.size() == 4 && args.at(0) == QLatin1String("pay")) {
        Connection c = test::openSuiteConnection(args.at(1));
        for (int i = 0, n = args.at(3).toInt(); i < n; ++i) {
            const SupplierPaymentResult r = SaveSupplierPayment(
                c, {args.at(2), QDate(2031, 7, 9), QStringLiteral("出纳"), QStringLiteral("3"), {}}, 2);
            out << (r.ok() ? r.paymentId : QStringLiteral("refused")) << '\n';
        }
        return 0;
    }
    if (args.size() == 5 && args.at(0) == QLatin1String("receive")) {
        Connection c = test::openSuiteConnection(args.at(1));
        for (int i = 0, n = args.at(4).toInt(); i < n; ++i) {
            // Half of the workers name the work orders the other way round.
            const bool turn = QCoreApplication::applicationPid() % 2;
            WorkOrderReceiptInput in {
                QDate(2031, 7, 9),
                QStringLiteral("收款员"),
                {{.workOrder = args.at(turn ? 3 : 2), .amountText = "3", .remark = {}, .invoiced = {}},
                 {.workOrder = args.at(turn ? 2 : 3), .amountText = "3", .remark = {}, .invoiced = {}}}};
            const WorkOrderReceiptResult r = SaveWorkOrderReceipt(c, in, financeRules());
            out << (r.ok() ? r.receiptId : QStringLiteral("refused")) << '\n';
        }
        return 0;
    }
    if (args.size() == 6 && args.at(0) == QLatin1String("month")) {
        // "month <db> <work order> <receipt> <month> <count>": a workstation whose clock says
        // month <month> of 2031 (its dates), drawing `count` numbers of each kind.
        Connection c = test::openSuiteConnection(args.at(1));
        const QDate date(2031, args.at(4).toInt(), 9);
        for (int i = 0, n = args.at(5).toInt(); i < n; ++i) {
            const WorkOrderReceiptResult r =
                SaveWorkOrderReceipt(c, {date, QStringLiteral("收款员"), {L(args.at(2), "1")}}, financeRules());
            const SupplierPaymentResult p =
                SaveSupplierPayment(c, {args.at(3), date, QStringLiteral("出纳"), QStringLiteral("1"), {}}, 2);
            const SupplierPaymentResult b = SaveOutsourcingPayment(
                c, {QStringLiteral("WX-MONTH"), date, QStringLiteral("出纳"), QStringLiteral("1"), {}},
                OutsourcingDesk::Business, 2);
            const SupplierPaymentResult f = SaveOutsourcingPayment(
                c, {QStringLiteral("WX-MONTH"), date, QStringLiteral("会计"), QStringLiteral("1"), {}},
                OutsourcingDesk::Finance, 2);
            if (!r.ok() || !p.ok() || !b.ok() || !f.ok())
                return 3;
            out << r.receiptId << '\n' << p.paymentId << '\n' << b.paymentId << '\n' << f.paymentId << '\n';
        }
        return 0;
    }
    if (args.size() == 6 && args.at(0) == QLatin1String("mark")) {
        // "mark <db> <work order> <mark 0|1> <count> <go>": a receipt entry opened while the work
        // order was invoiced, saving `count` receipts of 1 with its mark; each number printed.
        Connection c = test::openSuiteConnection(args.at(1));
        test::waitForGo(args.at(5));
        const bool mark = args.at(3) == QLatin1String("1");
        for (int i = 0, n = args.at(4).toInt(); i < n; ++i) {
            const WorkOrderReceiptResult r = SaveWorkOrderReceipt(
                c, {QDate(2031, 7, 9), QStringLiteral("收款员"), {{args.at(2), "1", {}, mark, true}}}, financeRules());
            out << (r.ok() ? r.receiptId : QStringLiteral("refused")) << '\n';
        }
        return 0;
    }
    if (args.size() == 5 && args.at(0) == QLatin1String("settle")) {
        // "settle <db> <work order> <name> <go>": the discount settlement of the rest of 300 by
        // `name`; prints "done" or the refusal's number.
        Connection c = test::openSuiteConnection(args.at(1));
        test::waitForGo(args.at(4));
        const DiscountResult r = SettleDiscount(c, args.at(2), 300, args.at(3), args.at(3), 2);
        out << (r.ok() ? QStringLiteral("done") : QString::number(int(r.why))) << '\n';
        return 0;
    }
    if (args.size() == 3 && args.at(0) == QLatin1String("hold-settle")) {
        // The discount settlement of the rest of 300, held inside the transaction around it.
        Connection c = test::openSuiteConnection(args.at(1));
        Transaction tx(c);
        if (!SettleDiscount(c, args.at(2), 300, QStringLiteral("停住"), QStringLiteral("停住"), 2).ok())
            return 3;
        test::holdUntilKilled();
        return 3;
    }
    if (args.size() == 3 && args.at(0) == QLatin1String("hold-unmark")) {
        // A receipt that takes the invoice mark off and stops inside its transaction.
        Connection c = test::openSuiteConnection(args.at(1));
        ReceiptRules rules = financeRules();
        rules.alsoInSave = [](Connection&) { test::holdUntilKilled(); };
        SaveWorkOrderReceipt(c, {QDate(2031, 7, 9), QStringLiteral("收款员"), {{args.at(2), "5", {}, false, true}}},
                             rules);
        return 3;
    }
    if (args.size() == 4 && args.at(0) == QLatin1String("hold")) {
        // A receipt over two work orders that stops inside its transaction, every row written.
        Connection c = test::openSuiteConnection(args.at(1));
        ReceiptRules rules = financeRules();
        rules.alsoInSave = [](Connection&) { test::holdUntilKilled(); };
        WorkOrderReceiptInput in {
            QDate(2031, 7, 9), QStringLiteral("收款员"), {L(args.at(2), "40"), L(args.at(3), "60")}};
        SaveWorkOrderReceipt(c, in, rules);
        return 3;
    }
    return 2;
}

}   // namespace

class TstPaymentLedger : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;
    // The server's month, which document numbers carry.
    QString month() { return conn_->serverNow().date().toString(QStringLiteral("yyyyMM")); }
    int serial_ = 0;
    qint64 receiptId_ = 900;

    QString workOrder(double receivable, const QString& salesman = QStringLiteral("张三"), bool audited = true,
                      const QDate& due = QDate(2031, 7, 1))
    {
        const QString no = QStringLiteral("SCD2031%1").arg(++serial_, 6, 10, QLatin1Char('0'));
        conn_->exec(
            "INSERT INTO YW_printGD (scdh, khmc, yjmc, jhrq, yszj, jbr, Checker) VALUES (?, '账款客户', ?, ?, ?, ?, ?)",
            {no, QStringLiteral("画册") + no, QDateTime(due, QTime(0, 0)), receivable, salesman,
             audited ? QStringLiteral("审核人") : QString()});
        return no;
    }

    qint64 purchaseReceipt(const QString& no, double amount, bool audited = true, bool settled = false,
                           bool red = false)
    {
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, RedBlueFlag, SupplierCode, KFChecker, "
                    "allMoney, jieqing, bfjq, ifJZ, jzr) VALUES (?, '1201', ?, ?, 'S91', ?, ?, 0, ?, ?, ?)",
                    {++receiptId_, no, red ? 1 : 0, audited ? QStringLiteral("财务.审核人") : QString(), amount, amount,
                     settled ? 1 : 0, settled ? QStringLiteral("结帐人") : QString()});
        return receiptId_;
    }

    // The work order's header (a row lives as long as its record set).
    RecordSet head(const QString& no)
    {
        return conn_->query("SELECT jieqing, bfjq, ifkp, jzje, jzyy, jzr, ifJZ FROM YW_printGD WHERE scdh = ?", {no});
    }
    double labourCost(const QString& no)
    {
        return conn_->scalar("SELECT COALESCE(SUM(rgcb), 0) FROM yw_lrtjHZ WHERE scdh = ?", {no}).toDouble();
    }
    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // A party's sums as the finance library's summaries read them from their views: due,
    // received or paid, discount or rest left at settlement, and open.
    struct PartySums
    {
        double due = 0, received = 0, discount = 0, open = 0;
    };
    PartySums sums(const QString& sql, const QString& party)
    {
        const RecordSet rs = conn_->query(sql, {party.trimmed()});
        const Row r = rs.first();
        return {r.toDouble(0), r.toDouble(1), r.toDouble(2), r.toDouble(3)};
    }
    // A customer's audited work orders, as the business summary reads them.
    PartySums customerSums(const QString& customer)
    {
        return sums("SELECT COALESCE(SUM(ysk), 0), COALESCE(SUM(yjsk), 0), COALESCE(SUM(jzje), 0), "
                    "COALESCE(SUM(wsk), 0) FROM CWGL_V_WorkOrderMoney WHERE khmc = ?",
                    customer);
    }
    // A supplier's audited purchase receipts, as the supplier summary reads them.
    PartySums supplierSums(const QString& supplier)
    {
        return sums("SELECT COALESCE(SUM(shownDue), 0), COALESCE(SUM(shownPaid), 0), COALESCE(SUM(shownLeft), 0), "
                    "COALESCE(SUM(shownOpen), 0) FROM Kf_V_StockInww WHERE BillCode = '1201' AND KFChecker <> '' "
                    "AND SupplierCode = ?",
                    supplier);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBPAYLEDGER"));
        conn_ = std::make_unique<Connection>(open());
        conn_->exec("DELETE FROM yw_yjkhbz");
        conn_->exec("INSERT INTO yw_yjkhbz (downNum, topNum, tcbl) VALUES (0, 10, 0.05)");
        conn_->exec("INSERT INTO yw_yjkhbz (downNum, topNum, tcbl) VALUES (11, 30, 0.04)");
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }

    void commissionRules_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("rule");
        QTest::addColumn<double>("rate");
        QTest::newRow("10 days: first band") << 10 << int(CommissionRule::BandOrNextAbove) << 0.05;
        QTest::newRow("11 days: second band") << 11 << int(CommissionRule::BandOrNextAbove) << 0.04;
        QTest::newRow("45 days: none") << 45 << int(CommissionRule::BandOrNextAbove) << 0.0;
        QTest::newRow("0 days") << 0 << int(CommissionRule::BandOrNextAbove) << 0.05;
        QTest::newRow("-3 days: lowest band above") << -3 << int(CommissionRule::BandOrNextAbove) << 0.05;
        QTest::newRow("-3 days by band: none") << -3 << int(CommissionRule::Band) << 0.0;
    }
    void commissionRules()
    {
        QFETCH(int, days);
        QFETCH(int, rule);
        QFETCH(double, rate);
        QCOMPARE(CommissionRateFor(*conn_, days, CommissionRule(rule)), rate);
    }

    // One receipt over two work orders, then the refusals, a receipt dated before delivery, the
    // discount settlement of the second work order and its undo, and deleting receipts.
    void receiptsAndDiscount()
    {
        const QString a = workOrder(1000);
        const QString b = workOrder(500, QString());
        const QString unaudited = workOrder(100, QStringLiteral("李四"), false);
        const auto receipt = [&](const QDate& day, QVector<WorkOrderReceiptLine> lines) {
            return SaveWorkOrderReceipt(*conn_, {day, QStringLiteral(" 李会计 "), lines}, financeRules());
        };
        const struct
        {
            const char* tag;
            QVector<WorkOrderReceiptLine> lines;
            int day;   // of July 2031; 0: the 28th of June
            ReceiptRefusal refusal;
            int line;   // from 1; 0: none
        } refusals[] = {
            {"no lines", {}, 6, ReceiptRefusal::NoLines, 0},
            {"second amount empty", {L(a, "600"), L(b, " ")}, 6, ReceiptRefusal::EmptyAmount, 2},
            {"above the receivable", {L(a, "600"), L(b, "500.01")}, 6, ReceiptRefusal::OverReceivable, 2},
            {"not audited", {L(a, "1"), L(unaudited, "1")}, 6, ReceiptRefusal::NotAudited, 2},
            {"missing", {L(QStringLiteral("SCD-NONE"), "1")}, 6, ReceiptRefusal::Missing, 1},
        };
        for (const auto& r : refusals) {
            const WorkOrderReceiptResult res = receipt(QDate(2031, 7, r.day), r.lines);
            QVERIFY2(res.why == r.refusal, r.tag);
            QVERIFY2(res.line == r.line, r.tag);
        }
        QCOMPARE(count("SELECT COUNT(*) FROM YW_receiveMeony WHERE gdh IN (?, ?)", {a, b}), 0);

        // 600 and 200 on the 6th: 5 days after delivery, 5 %.
        WorkOrderReceiptResult r = receipt(QDate(2031, 7, 6), {{a, "600", "首付", true}, {b, "200", "", false}});
        QVERIFY(r.ok());
        QCOMPARE(r.receiptId, (QStringLiteral("SK") + month() + QStringLiteral("0001")));
        QCOMPARE(count("SELECT COUNT(*) FROM YW_receiveMeony WHERE receiveID = ?", {r.receiptId}), 2);
        const RecordSet rows = conn_->query("SELECT * FROM YW_receiveMeony WHERE gdh = ?", {a});
        const Row& ra = rows.first();
        QCOMPARE(ra.toDouble("zje"), 1000.0);
        QCOMPARE(ra.toDouble("account"), 1000.0);   // unpaid before
        QCOMPARE(ra.toDouble("Ymoney"), 0.0);
        QCOMPARE(ra.toDouble("Dmoney"), 600.0);
        QCOMPARE(ra.toInt("hkzq"), 5);
        QCOMPARE(ra.toDouble("tc"), 30.0);
        QCOMPARE(ra.string("Sman"), QStringLiteral("李会计"));
        QCOMPARE(ra.string("Smancode"), QStringLiteral("账款客户"));
        QCOMPARE(ra.string("by1"), QStringLiteral("首付"));
        QCOMPARE(ra.string("Fdate"), QStringLiteral("2031-07-06"));
        QCOMPARE(head(a).first().string("jieqing"), QStringLiteral("600.00"));
        QCOMPARE(head(a).first().string("bfjq"), QStringLiteral("400.00"));
        QCOMPARE(head(a).first().string("ifkp"), QStringLiteral("是"));
        QCOMPARE(head(b).first().string("ifkp"), QStringLiteral("否"));
        QCOMPARE(labourCost(a), 30.0);   // a salesman: the commission is labour cost
        QCOMPARE(count("SELECT COUNT(*) FROM yw_lrtjHZ WHERE scdh = ?", {b}), 0);

        // The rest of a, three days before delivery: no collection days, the rate of -3 days.
        r = receipt(QDate(2031, 6, 28), {L(a, "400.01")});
        QVERIFY(r.why == ReceiptRefusal::OverReceivable);
        r = receipt(QDate(2031, 6, 28), {L(a, "400")});
        QVERIFY(r.ok());
        QCOMPARE(r.receiptId, (QStringLiteral("SK") + month() + QStringLiteral("0002")));
        QCOMPARE(r.lines.first().days, 0);
        QCOMPARE(r.lines.first().commission, 20.0);
        QCOMPARE(r.lines.first().receivedBefore, 600.0);
        QCOMPARE(head(a).first().string("bfjq"), QStringLiteral("0.00"));
        QCOMPARE(labourCost(a), 50.0);

        // Discount settlement of b's rest of 300: exactly the rest, as stored.
        const DiscountResult below = SettleDiscount(*conn_, b, 299.99, "", "王五", 2);
        QVERIFY(below.why == DiscountRefusal::BelowUnpaid);
        QCOMPARE(below.unpaid, 300.0);
        QVERIFY(SettleDiscount(*conn_, b, 300.01, "", "王五", 2).why == DiscountRefusal::AboveUnpaid);
        QVERIFY(SettleDiscount(*conn_, "SCD-NONE", 0, "", "王五", 2).why == DiscountRefusal::Missing);
        QVERIFY(SettleDiscount(*conn_, b, 300, "客户's 折让", "王五", 2).ok());
        QCOMPARE(head(b).first().toDouble("jzje"), 300.0);
        QCOMPARE(head(b).first().string("jzyy"), QStringLiteral("客户's 折让"));
        QCOMPARE(head(b).first().string("jzr"), QStringLiteral("王五"));
        QVERIFY(head(b).first().toBool("ifJZ"));
        QCOMPARE(head(b).first().string("jieqing"), QStringLiteral("200.00"));   // received stays
        QVERIFY(receipt(QDate(2031, 7, 9), {L(b, "1")}).why == ReceiptRefusal::DiscountSettled);

        const PartySums balance = customerSums(QStringLiteral("账款客户"));
        QCOMPARE(balance.due, 1500.0);
        QCOMPARE(balance.received, 1200.0);
        QCOMPARE(balance.discount, 300.0);
        QCOMPARE(balance.open, 0.0);

        // A receipt of a discount-settled work order is kept until the settlement is undone.
        const qint64 rowB = conn_->scalar("SELECT ID FROM YW_receiveMeony WHERE gdh = ?", {b}).toLongLong();
        ReceiptDeleteResult d = DeleteWorkOrderReceiptRow(*conn_, rowB, financeRules());
        QCOMPARE(d.kind, ReceiptDeleteResult::Refused);
        QVERIFY(UndoDiscount(*conn_, b));
        QVERIFY(!UndoDiscount(*conn_, b));
        QCOMPARE(head(b).first().string("jzr"), QString());
        d = DeleteWorkOrderReceiptRow(*conn_, rowB, financeRules());
        QVERIFY(d.ok());
        QCOMPARE(d.amount, 200.0);
        QCOMPARE(head(b).first().string("jieqing"), QStringLiteral("0.00"));
        QCOMPARE(head(b).first().string("bfjq"), QStringLiteral("500.00"));
        QVERIFY(!DeleteWorkOrderReceiptRow(*conn_, rowB, financeRules()).ok());

        // Deleting a's receipts: the commission comes off the labour cost, a NULL one counts 0.
        d = DeleteWorkOrderReceipt(*conn_, a, (QStringLiteral("SK") + month() + QStringLiteral("0002")),
                                   financeRules());
        QCOMPARE(d.commission, 20.0);
        QCOMPARE(labourCost(a), 30.0);
        conn_->exec("UPDATE YW_receiveMeony SET tc = NULL WHERE gdh = ?", {a});
        d = DeleteWorkOrderReceipt(*conn_, a, (QStringLiteral("SK") + month() + QStringLiteral("0001")),
                                   financeRules());
        QVERIFY(d.ok());
        QCOMPARE(d.commission, 0.0);
        QCOMPARE(labourCost(a), 30.0);
        QCOMPARE(head(a).first().string("jieqing"), QStringLiteral("0.00"));
        QCOMPARE(head(a).first().string("bfjq"), QStringLiteral("1000.00"));
    }

    // The unpaid rest and the discount at the price decimals: 1000 less 333.333 is 666.67.
    // A customer's sums count the customer's audited work orders and the work-order receipts
    // (kind "scd") of those alone.
    void customerBalanceAmongOthers()
    {
        const auto order = [&](const char* no, const char* customer, double receivable, bool audited, double discount) {
            conn_->exec("INSERT INTO YW_printGD (scdh, khmc, yszj, Checker, ifJZ, jzje) VALUES (?, ?, ?, ?, ?, ?)",
                        {QString::fromUtf8(no), QString::fromUtf8(customer), receivable,
                         audited ? QStringLiteral("审核人") : QString(), discount > 0 ? 1 : 0, discount});
        };
        const auto received = [&](const char* id, const char* no, double amount, const char* kind) {
            conn_->exec("INSERT INTO YW_receiveMeony (receiveID, gdh, Dmoney, skbz) VALUES (?, ?, ?, ?)",
                        {QString::fromUtf8(id), QString::fromUtf8(no), amount, QString::fromUtf8(kind)});
        };
        order("CB-A1", "余额甲", 800, true, 0);
        order("CB-A2", "余额甲", 300, true, 50);
        order("CB-A3", "余额甲", 999, false, 0);   // not audited
        order("CB-B1", "余额乙", 400, true, 0);
        received("CBR1", "CB-A1", 200, "scd");
        received("CBR2", "CB-A1", 100, "scd");
        received("CBR2", "CB-A2", 250, "scd");
        received("CBR3", "CB-A1", 70, "qt");   // not a work-order receipt
        received("CBR4", "CB-A3", 30, "scd");
        received("CBR5", "CB-B1", 400, "scd");
        const struct
        {
            const char* customer;
            double due, settled, discount;
        } rows[] = {{"余额甲", 1100, 550, 50}, {" 余额乙 ", 400, 400, 0}, {"余额丙", 0, 0, 0}};
        for (const auto& r : rows) {
            const PartySums b = customerSums(QString::fromUtf8(r.customer));
            QCOMPARE(b.due, r.due);
            QCOMPARE(b.received, r.settled);
            QCOMPARE(b.discount, r.discount);
            QCOMPARE(b.open, r.due - r.settled - r.discount);
        }
    }

    // Two clerks' settlement windows open on one work order: the first settles, the second's
    // settlement is refused and the first one's amount, reason and name stay; once that is
    // undone, the second settles.
    void discountOfTwoClerks()
    {
        const QString no = workOrder(500);
        QVERIFY(SaveWorkOrderReceipt(*conn_, {kJuly, "", {L(no, "200")}}, financeRules()).ok());
        QVERIFY(SettleDiscount(*conn_, no, 300, QStringLiteral("老客户"), QStringLiteral("王五"), 2).ok());
        const DiscountResult second =
            SettleDiscount(*conn_, no, 300, QStringLiteral("折让"), QStringLiteral("赵六"), 2);
        QCOMPARE(second.why, DiscountRefusal::Settled);
        QCOMPARE(second.kind, DiscountResult::Refused);
        QCOMPARE(head(no).first().string("jzyy"), QStringLiteral("老客户"));
        QCOMPARE(head(no).first().string("jzr"), QStringLiteral("王五"));
        QVERIFY(UndoDiscount(*conn_, no));
        QVERIFY(SettleDiscount(*conn_, no, 300, QStringLiteral("折让"), QStringLiteral("赵六"), 2).ok());
        QCOMPARE(head(no).first().string("jzyy"), QStringLiteral("折让"));
        QCOMPARE(head(no).first().string("jzr"), QStringLiteral("赵六"));
    }

    // Four clerks settle one work order at once: one settles, the others are told it is
    // settled, and what is stored is the one's.
    void discountsFromSeveralProcesses()
    {
        for (int round = 0; round < test::raceRounds(10); ++round) {
            const QString no = workOrder(500);
            QVERIFY(SaveWorkOrderReceipt(*conn_, {kJuly, "", {L(no, "200")}}, financeRules()).ok());
            QTemporaryDir dir;
            const QString go = dir.filePath(QStringLiteral("go"));
            const QStringList names {"甲", "乙", "丙", "丁"};
            QList<QStringList> args;
            for (const QString& name : names)
                args << QStringList {"--worker", "settle", db_, no, name, go};
            QStringList outcomes;
            QVERIFY(test::raceWorkers(args, go, outcomes));
            QCOMPARE(outcomes.count(QStringLiteral("done")), 1);
            QCOMPARE(outcomes.count(QString::number(int(DiscountRefusal::Settled))), 3);
            const QString winner = names.at(outcomes.indexOf(QStringLiteral("done")));
            QCOMPARE(head(no).first().string("jzr"), winner);
            QCOMPARE(head(no).first().string("jzyy"), winner);
            QCOMPARE(head(no).first().toDouble("jzje"), 300.0);
        }
    }

    // A settlement killed while it holds the work order leaves it unsettled, and the next one
    // goes through.
    void discountKilledInTheMiddle()
    {
        const QString no = workOrder(500);
        QVERIFY(SaveWorkOrderReceipt(*conn_, {kJuly, "", {L(no, "200")}}, financeRules()).ok());
        QVERIFY(test::killWhenHolding({"--worker", "hold-settle", db_, no}));
        QCOMPARE(head(no).first().string("jzr").trimmed(), QString());
        QVERIFY(!head(no).first().toBool("ifJZ"));
        QVERIFY(SettleDiscount(*conn_, no, 300, QStringLiteral("老客户"), QStringLiteral("王五"), 2).ok());
        QCOMPARE(head(no).first().string("jzr"), QStringLiteral("王五"));
    }

    // The money rows a document's window lists: those of the document alone (its number typed
    // with blanks), of the book's own kind where the table holds several, in number order
    // whatever order they were written in, their texts trimmed and an amount never written 0.
    void moneyRowsOfADocument()
    {
        // The supplier payments' table has no kind: a row of it is written without one.
        const auto row = [&](const char* table, const char* id, const char* no, const QVariant& amount,
                             const char* kind) {
            QVariantList values {QString::fromUtf8(id),         QString::fromUtf8(no),    amount,
                                 QStringLiteral("2031-07-05 "), QStringLiteral(" 出纳 "), QStringLiteral(" 备注 ")};
            if (*kind)
                values << QString::fromUtf8(kind);
            conn_->exec(QStringLiteral("INSERT INTO %1 (receiveID, gdh, Dmoney, Fdate, Sman, by1%2) "
                                       "VALUES (?, ?, ?, ?, ?, ?%3)")
                            .arg(QString::fromLatin1(table), *kind ? QStringLiteral(", skbz") : QString(),
                                 *kind ? QStringLiteral(", ?") : QString()),
                        values);
        };
        const QVariant none = QVariant(QMetaType(QMetaType::Double));   // an amount never written
        row("YW_receiveMeony", "MR3", "MR-WX", 30, "wxd");
        row("YW_receiveMeony", "MR1", "MR-WX", none, "wxd");
        row("YW_receiveMeony", "MR2", "MR-WX", 20, "scd");    // a work-order receipt of the same number
        row("YW_receiveMeony", "MR4", "MR-WX2", 40, "wxd");   // another order
        row("YW_supReceiveMeony", "MP2", "MR-RK", -5, "");
        row("YW_supReceiveMeony", "MP1", "MR-RK", 15, "");
        row("YW_supReceiveMeony", "MP3", "MR-RK2", 25, "");

        const auto listed = [](const QVector<SupplierPayment>& rows) {
            QStringList out;
            for (const SupplierPayment& p : rows)
                out << QStringList {p.receiveID, p.gdh, QString::number(p.Dmoney), p.Fdate, p.Sman, p.by1}.join('|');
            return out;
        };
        QCOMPARE(listed(LoadOutsourcingPayments(*conn_, QStringLiteral(" MR-WX "))),
                 QStringList({QStringLiteral("MR1|MR-WX|0|2031-07-05|出纳|备注"),
                              QStringLiteral("MR3|MR-WX|30|2031-07-05|出纳|备注")}));
        QCOMPARE(listed(LoadSupplierPayments(*conn_, QStringLiteral("MR-RK "))),
                 QStringList({QStringLiteral("MP1|MR-RK|15|2031-07-05|出纳|备注"),
                              QStringLiteral("MP2|MR-RK|-5|2031-07-05|出纳|备注")}));
        QVERIFY(LoadOutsourcingPayments(*conn_, QStringLiteral("MR-NONE")).isEmpty());
        conn_->exec("DELETE FROM YW_receiveMeony WHERE gdh LIKE 'MR-%'");
        conn_->exec("DELETE FROM YW_supReceiveMeony WHERE gdh LIKE 'MR-%'");
    }

    void discountAtPriceDecimals()
    {
        const QString no = workOrder(1000);
        QVERIFY(SaveWorkOrderReceipt(*conn_, {QDate(2031, 7, 2), "", {L(no, "333.333")}}, financeRules()).ok());
        QCOMPARE(SettleDiscount(*conn_, no, 666.66, "", "王五", 2).unpaid, 666.67);
        QVERIFY(SettleDiscount(*conn_, no, 666.67, "", "王五", 2).ok());
        QCOMPARE(head(no).first().toDouble("jzje"), 666.67);
        // A fully paid work order settles with a discount of 0.
        const QString paid = workOrder(10);
        QVERIFY(SaveWorkOrderReceipt(*conn_, {QDate(2031, 7, 2), "", {L(paid, "10")}}, financeRules()).ok());
        QVERIFY(SettleDiscount(*conn_, paid, 0, "", "王五", 2).ok());
        QVERIFY(head(paid).first().toBool("ifJZ"));
    }

    // Payments against purchase receipts: refusals, a refund keeps its sign, the header from the
    // stored payments, deleting, settling and unsettling.
    void supplierPayments()
    {
        const qint64 id = purchaseReceipt("RK-PAY1", 1000);
        purchaseReceipt("RK-PAY2", 50, false);
        purchaseReceipt("RK-PAY3", 50, true, true);
        const auto pay = [&](const char* no, const char* amount) {
            return SaveSupplierPayment(
                *conn_, {QString::fromLatin1(no), QDate(2031, 7, 9), " 出纳 ", QString::fromUtf8(amount), "备注"}, 2);
        };
        const struct
        {
            const char *receipt, *amount;
            PaymentRefusal refusal;
            double paid, unpaid;   // on RK-PAY1 afterwards
        } steps[] = {
            {"RK-PAY1", "", PaymentRefusal::EmptyAmount, 0, 1000},
            {"RK-PAY2", "1", PaymentRefusal::NotAudited, 0, 1000},
            {"RK-PAY3", "1", PaymentRefusal::Settled, 0, 1000},
            {"RK-NONE", "1", PaymentRefusal::Missing, 0, 1000},
            {"RK-PAY1", "600", PaymentRefusal::None, 600, 400},
            {"RK-PAY1", "400.01", PaymentRefusal::OverPayable, 600, 400},
            {"RK-PAY1", "-100", PaymentRefusal::None, 500, 500},
            {"RK-PAY1", "500", PaymentRefusal::None, 1000, 0},
            {"RK-PAY1", "0.01", PaymentRefusal::OverPayable, 1000, 0},
        };
        int saved = 0;
        for (const auto& s : steps) {
            const SupplierPaymentResult r = pay(s.receipt, s.amount);
            QVERIFY2(r.why == s.refusal, s.amount);
            if (r.ok())
                QCOMPARE(
                    r.paymentId,
                    (QStringLiteral("GYFK") + month() + QStringLiteral("%1")).arg(++saved, 4, 10, QLatin1Char('0')));
            const RecordSet hs = conn_->query("SELECT jieqing, bfjq FROM Gy_InOutMain WHERE InOutMainID = ?", {id});
            const Row& h = hs.first();
            QCOMPARE(h.toDouble("jieqing"), s.paid);
            QCOMPARE(h.toDouble("bfjq"), s.unpaid);
        }
        const QVector<SupplierPayment> rows = LoadSupplierPayments(*conn_, "RK-PAY1");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1).Dmoney, -100.0);   // a refund stays negative
        QCOMPARE(rows.at(0).Sman, QStringLiteral("出纳"));
        QCOMPARE(rows.at(0).by1, QStringLiteral("备注"));
        QCOMPARE(conn_
                     ->scalar("SELECT Ymoney FROM YW_supReceiveMeony WHERE receiveID = ?",
                              {QStringLiteral("GYFK") + month() + "0003"})
                     .toDouble(),
                 500.0);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_V_supReceiveMeony WHERE InOutMainID = ?", {id}), 3);

        QCOMPARE(
            DeleteSupplierPayment(*conn_, "RK-PAY1", (QStringLiteral("GYFK") + month() + QStringLiteral("0001")), 2),
            600.0);
        QCOMPARE(
            DeleteSupplierPayment(*conn_, "RK-PAY1", (QStringLiteral("GYFK") + month() + QStringLiteral("0001")), 2),
            0.0);
        RecordSet hs = conn_->query("SELECT jieqing, bfjq FROM Gy_InOutMain WHERE InOutMainID = ?", {id});
        Row h = hs.first();
        QCOMPARE(h.toDouble("jieqing"), 400.0);
        QCOMPARE(h.toDouble("bfjq"), 600.0);

        const PartySums before = supplierSums("S91");
        QVERIFY(SettlePurchaseReceipt(*conn_, id, "王五") == SettleOutcome::Done);
        QVERIFY(SettlePurchaseReceipt(*conn_, id, "王五") == SettleOutcome::AlreadyInState);
        QVERIFY(pay("RK-PAY1", "1").why == PaymentRefusal::Settled);
        const PartySums settled = supplierSums("S91");
        QCOMPARE(settled.due, before.due);
        QCOMPARE(settled.discount - before.discount, 600.0);   // the rest that will not be paid
        QCOMPARE(settled.open, before.open - 600.0);
        QVERIFY(UnsettlePurchaseReceipt(*conn_, id) == SettleOutcome::Done);
        QVERIFY(UnsettlePurchaseReceipt(*conn_, id) == SettleOutcome::AlreadyInState);
        QVERIFY(UnsettlePurchaseReceipt(*conn_, 99999) == SettleOutcome::Missing);
        hs = conn_->query("SELECT jzr, ifJZ, jieqing FROM Gy_InOutMain WHERE InOutMainID = ?", {id});
        h = hs.first();
        QCOMPARE(h.string("jzr").trimmed(), QString());
        QCOMPARE(h.toDouble("ifJZ"), 0.0);
        QCOMPARE(h.toDouble("jieqing"), 400.0);
        QVERIFY(pay("RK-PAY1", "1").ok());
    }

    // An amount typed that reads as no finite number, or a remark with NUL or too long for its
    // column: the receipt and the payment refused with the box named, nothing stored.
    void hostileValues_data()
    {
        test::hostileTypedRows(account::templateColumnLength("YW_receiveMeony", "by1"), "本次收款", "备注");
    }
    void hostileValues()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, box);
        const QString a = workOrder(100);
        const WorkOrderReceiptResult r = SaveWorkOrderReceipt(
            *conn_, {QDate(2031, 7, 9), QStringLiteral("收款员"), {{a, typed, text, std::nullopt}}}, financeRules());
        QCOMPARE(r.why, ReceiptRefusal::Unwritable);
        QVERIFY2(r.message.contains(box), qPrintable(r.message));
        QCOMPARE(r.line, 1);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_receiveMeony WHERE gdh = ?", {a}), 0);
        QCOMPARE(ReceivedTotal(*conn_, a), 0.0);

        const QString no = QStringLiteral("RK-HOSTILE") + QString::number(receiptId_ + 1);
        purchaseReceipt(no, 100);
        const SupplierPaymentResult p =
            SaveSupplierPayment(*conn_, {no, QDate(2031, 7, 9), QStringLiteral("出纳"), typed, text}, 2);
        QCOMPARE(p.why, PaymentRefusal::Unwritable);
        QVERIFY2(p.message.contains(box == "“本次收款”" ? QStringLiteral("“本次付款”") : box), qPrintable(p.message));
        QCOMPARE(count("SELECT COUNT(*) FROM YW_supReceiveMeony WHERE gdh = ?", {no}), 0);
    }

    // A supplier payment whose open amount (the payable less what was paid) would not fit its
    // float column is refused as the amount's overflow and stores nothing, on both engines.
    void sumsBeyondTheColumn_data() { test::hostileSumRows(); }
    void sumsBeyondTheColumn()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(bool, refused);
        if (first < 0)
            QSKIP("a payment beyond a negative payable is refused as over the payable first");
        // Paid before: -second; a payment of 0 leaves first + second open.
        const QString no = QStringLiteral("RK-SUM") + QString::number(receiptId_ + 1);
        purchaseReceipt(no, first);
        conn_->exec("INSERT INTO YW_supReceiveMeony (receiveID, gdh, Dmoney) VALUES (?, ?, ?)",
                    {QStringLiteral("FK-") + no, no, -second});
        const SupplierPaymentResult p =
            SaveSupplierPayment(*conn_, {no, QDate(2031, 7, 9), QStringLiteral("出纳"), QStringLiteral("0"), {}}, 2);
        QCOMPARE(p.why, refused ? PaymentRefusal::Unwritable : PaymentRefusal::None);
        if (refused)
            QCOMPARE(p.message, QStringLiteral("“本次付款”录入数据超出允许范围!"));
        QCOMPARE(count("SELECT COUNT(*) FROM YW_supReceiveMeony WHERE gdh = ?", {no}), refused ? 1 : 2);
    }

    // An amount typed as the clerk's keyboard or input method gives it is stored as the number
    // it reads: full-width digits as their digits, a text after its leading number as the old
    // runtime read it (a text of no number is a receipt of 0).
    void typedAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::newRow("full-width digits") << QStringLiteral("１２") << 12.0;
        QTest::newRow("full-width point") << QStringLiteral("３．５") << 3.5;
        QTest::newRow("full-width blank around") << QStringLiteral("\u30007") << 7.0;
        QTest::newRow("a leading number") << QStringLiteral("12.5元") << 12.5;
        QTest::newRow("no number") << QStringLiteral("abc") << 0.0;
        QTest::newRow("a word beginning with inf") << QStringLiteral("info") << 0.0;
    }
    void typedAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        const QString a = workOrder(100);
        const WorkOrderReceiptResult r = SaveWorkOrderReceipt(
            *conn_, {QDate(2031, 7, 9), QStringLiteral("收款员"), {{a, typed, QString(), std::nullopt}}},
            financeRules());
        QVERIFY(r.ok());
        QCOMPARE(conn_->scalar("SELECT Dmoney FROM YW_receiveMeony WHERE gdh = ?", {a}).toDouble(), stored);
        QCOMPARE(ReceivedTotal(*conn_, a), stored);

        const QString no = QStringLiteral("RK-TYPED") + QString::number(receiptId_ + 1);
        purchaseReceipt(no, 100);
        const SupplierPaymentResult p =
            SaveSupplierPayment(*conn_, {no, QDate(2031, 7, 9), QStringLiteral("出纳"), typed, QString()}, 2);
        QVERIFY(p.ok());
        QCOMPARE(conn_->scalar("SELECT Dmoney FROM YW_supReceiveMeony WHERE gdh = ?", {no}).toDouble(), stored);
    }

    // The invoice mark a receipt sets, from the flag its entry showed: the clerk's change is
    // written, an unchanged mark is written as the flag it stands for, and a flag another clerk
    // changed since the entry showed it stays as he saved it. The receipt is stored either way.
    void invoiceFlagAsShown_data()
    {
        QTest::addColumn<QString>("stored");   // ifkp when the receipt is saved
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<QString>("after");
        QTest::newRow("no mark on an empty flag") << "" << false << false << "否";
        QTest::newRow("mark kept") << "是" << true << true << "是";
        QTest::newRow("mark taken off") << "是" << true << false << "否";
        QTest::newRow("mark set") << "否" << false << true << "是";
        QTest::newRow("taken off elsewhere, mark kept") << "否" << true << true << "否";
        QTest::newRow("set elsewhere, no mark kept") << "是" << false << false << "是";
    }
    void invoiceFlagAsShown()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        QFETCH(bool, mark);
        QFETCH(QString, after);
        const QString no = workOrder(100);
        conn_->exec("UPDATE YW_printGD SET ifkp = ? WHERE scdh = ?", {stored, no});
        const WorkOrderReceiptResult r = SaveWorkOrderReceipt(
            *conn_, {kJuly, QStringLiteral("收款员"), {{no, "10", {}, mark, shown}}}, financeRules());
        QVERIFY(r.ok());
        QCOMPARE(head(no).first().string("ifkp").trimmed(), after);
        QCOMPARE(ReceivedTotal(*conn_, no), 10.0);
    }

    // Two clerks' entries show one invoiced work order: the first takes the mark off, the
    // second saves with the mark it showed and keeps the first one's flag; an entry opened
    // after that sets the mark again.
    void invoiceFlagOfTwoClerks()
    {
        const QString no = workOrder(100);
        conn_->exec("UPDATE YW_printGD SET ifkp = '是' WHERE scdh = ?", {no});
        const auto save = [&](bool mark, bool shown) {
            return SaveWorkOrderReceipt(*conn_, {kJuly, QStringLiteral("收款员"), {{no, "10", {}, mark, shown}}},
                                        financeRules())
                .ok();
        };
        QVERIFY(save(false, true));
        QVERIFY(save(true, true));   // the stale mark
        QCOMPARE(head(no).first().string("ifkp").trimmed(), QStringLiteral("否"));
        QVERIFY(save(true, false));   // shown again
        QCOMPARE(head(no).first().string("ifkp").trimmed(), QStringLiteral("是"));
        QCOMPARE(ReceivedTotal(*conn_, no), 30.0);
    }

    // Entries opened on an invoiced work order save at once, some taking the mark off, the
    // others keeping it: once it is off no stale mark puts it back, and every receipt is stored.
    void invoiceMarksFromSeveralProcesses()
    {
        const QString no = workOrder(1000);
        conn_->exec("UPDATE YW_printGD SET ifkp = '是' WHERE scdh = ?", {no});
        const int rounds = test::raceRounds(30);
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QStringList outcomes;
        QList<QStringList> args;
        for (const char* mark : {"1", "0", "1", "0"})
            args << QStringList {"--worker", "mark", db_, no, mark, QString::number(rounds), go};
        QVERIFY(test::raceWorkers(args, go, outcomes));
        QCOMPARE(outcomes.join('\n').count(QStringLiteral("refused")), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_receiveMeony WHERE gdh = ?", {no}), 4 * rounds);
        QCOMPARE(ReceivedTotal(*conn_, no), 4.0 * rounds);
        QCOMPARE(head(no).first().string("ifkp").trimmed(), QStringLiteral("否"));
    }

    // A receipt taking the mark off, killed inside its transaction, leaves the flag and the
    // money as they were; the next one takes it off.
    void unmarkKilledInTheMiddle()
    {
        const QString no = workOrder(100);
        conn_->exec("UPDATE YW_printGD SET ifkp = '是' WHERE scdh = ?", {no});
        QVERIFY(test::killWhenHolding({"--worker", "hold-unmark", db_, no}));
        QCOMPARE(head(no).first().string("ifkp").trimmed(), QStringLiteral("是"));
        QCOMPARE(count("SELECT COUNT(*) FROM YW_receiveMeony WHERE gdh = ?", {no}), 0);
        QVERIFY(SaveWorkOrderReceipt(*conn_, {kJuly, QStringLiteral("收款员"), {{no, "5", {}, false, true}}},
                                     financeRules())
                    .ok());
        QCOMPARE(head(no).first().string("ifkp").trimmed(), QStringLiteral("否"));
    }

    // Clerks paying one receipt at once: distinct numbers, never above the payable, the header's
    // paid amount equal to the payments stored.
    void paymentsFromSeveralProcesses()
    {
        purchaseReceipt("RK-MANY", 100);
        QList<QByteArray> outputs;
        QList<QStringList> args;
        for (int w = 0; w < 4; ++w)
            args << QStringList {"--worker", "pay", db_, "RK-MANY", "10"};
        QVERIFY(test::runWorkers(args, 600000, outputs));
        QStringList numbers;
        int refused = 0;
        for (const QByteArray& out : outputs)
            for (const QByteArray& line : out.split('\n'))
                if (line.trimmed() == "refused")
                    ++refused;
                else if (!line.trimmed().isEmpty())
                    numbers << QString::fromLatin1(line.trimmed());
        QCOMPARE(numbers.size(), 33);   // 33 × 3 = 99 fits into 100, a 34th does not
        QCOMPARE(refused, 7);
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), 33);
        const double stored =
            conn_->scalar("SELECT SUM(Dmoney) FROM YW_supReceiveMeony WHERE gdh = 'RK-MANY'").toDouble();
        QCOMPARE(stored, 99.0);
        QCOMPARE(conn_->scalar("SELECT jieqing FROM Gy_InOutMain WHERE BillNum = 'RK-MANY'").toDouble(), stored);
        QCOMPARE(conn_->scalar("SELECT bfjq FROM Gy_InOutMain WHERE BillNum = 'RK-MANY'").toDouble(), 1.0);
    }

    // A receipt over two work orders whose process is killed inside its transaction leaves
    // nothing: no receipt row, the work orders' received amounts and labour costs as before, and
    // the next receipt goes through on both at once.
    void receiptKilledInTheMiddle()
    {
        const QString a = workOrder(100), b = workOrder(100);
        QVERIFY(
            SaveWorkOrderReceipt(*conn_, {QDate(2031, 7, 9), QStringLiteral("收款员"), {L(a, "10")}}, financeRules())
                .ok());
        const double labourBefore = labourCost(a);
        QVERIFY(test::killWhenHolding({"--worker", "hold", db_, a, b}));
        QCOMPARE(count("SELECT COUNT(*) FROM YW_receiveMeony WHERE gdh IN (?, ?)", {a, b}), 1);
        QCOMPARE(ReceivedTotal(*conn_, a), 10.0);
        QCOMPARE(ReceivedTotal(*conn_, b), 0.0);
        QCOMPARE(Val(head(a).first().string("jieqing")), 10.0);
        QCOMPARE(Val(head(b).first().string("jieqing")), 0.0);
        QCOMPARE(labourCost(a), labourBefore);
        QCOMPARE(labourCost(b), 0.0);
        const WorkOrderReceiptResult next = SaveWorkOrderReceipt(
            *conn_, {QDate(2031, 7, 9), QStringLiteral("收款员"), {L(a, "40"), L(b, "60")}}, financeRules());
        QVERIFY(next.ok());
        QCOMPARE(ReceivedTotal(*conn_, a), 50.0);
        QCOMPARE(ReceivedTotal(*conn_, b), 60.0);
        QCOMPARE(Val(head(b).first().string("bfjq")), 40.0);
    }

    // Eight workstations whose clocks say other months drawing receipt, payment and outsourcing
    // payment numbers at once: every number apart, each of the server's month.
    void numbersOfTheServersMonthFromEightProcesses()
    {
        const QString a = workOrder(1000);
        purchaseReceipt("RK-MONTH", 1000);
        conn_->exec("INSERT INTO yw_wxgdMain (wxsgd, Checker, jgzje, ifJZ) VALUES ('WX-MONTH', '审核人', 1000, 0)");
        QList<QByteArray> outputs;
        QList<QStringList> args;
        for (int w = 0; w < 8; ++w)
            args << QStringList {"--worker", "month", db_, a, "RK-MONTH", QString::number(w % 12 + 1), "5"};
        QVERIFY(test::runWorkers(args, 600000, outputs));
        const QStringList numbers = test::printedLines(outputs);
        QCOMPARE(numbers.size(), 8 * 5 * 4);
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size());
        const QString month = this->month();
        for (const char* prefix : {"SK", "GYFK", "FK", "WXFK"})
            QCOMPARE(
                numbers.filter(QRegularExpression(QStringLiteral("^%1%2\\d{4}$").arg(QLatin1String(prefix), month)))
                    .size(),
                40);
    }

    // Clerks taking receipts over the same two work orders at once, named in either order.
    void receiptsFromSeveralProcesses()
    {
        const QString a = workOrder(100), b = workOrder(100);
        QList<QByteArray> outputs;
        QList<QStringList> args;
        for (int w = 0; w < 4; ++w)
            args << QStringList {"--worker", "receive", db_, a, b, "10"};
        QVERIFY(test::runWorkers(args, 600000, outputs));
        QStringList numbers;
        for (const QByteArray& out : outputs)
            for (const QByteArray& line : out.split('\n'))
                if (!line.trimmed().isEmpty() && line.trimmed() != "refused")
                    numbers << QString::fromLatin1(line.trimmed());
        QCOMPARE(numbers.size(), 33);
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), 33);
        for (const QString& no : {a, b}) {
            QCOMPARE(ReceivedTotal(*conn_, no), 99.0);
            QCOMPARE(Val(head(no).first().string("jieqing")), 99.0);
            QCOMPARE(Val(head(no).first().string("bfjq")), 1.0);
        }
        QCOMPARE(count("SELECT COUNT(*) FROM YW_receiveMeony WHERE gdh = ?", {a}), 33);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstPaymentLedger tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_payment_ledger.moc"
