// The finished-product receipt on a fresh account set: filled from an audited inspection
// request (its open lines), saved, audited (stock in with the work orders as batches, the
// request's received quantities up, its lines marked taken and the request generated) and
// unaudited (all of it back). The audit's cases against the request as a table: over what the
// request still lacks, red receipts giving back, an unaudited request, no request, no posting.
// The save's line rules as a table (a product on one line only, a red receipt within stock); a
// settled receipt's unaudit refused.
// Several processes: two receipts audited at once against one request line never take more
// than it announces, nor do many saving and auditing receipts against one request at once; a
// process killed inside the audit leaves nothing written.
#include "common/documents/doclink/source_link.h"
#include "common/documents/stock/product_receipt.h"
#include "platform/db/connection.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/store_workers.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using namespace qorv;

namespace {

const QDate day(2026, 3, 5);

StockContext context(int check = 1)
{
    StockContext ctx;
    ctx.options.KF_Check = check;
    ctx.options.KF_Batch = 1;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    ctx.areaColumnShown = false;
    return ctx;
}

// A receipt of `quantity` units of P1 (its line coded `code`) made under work order WO1 against
// request `number` (empty: none).
StockDocument receipt(const QString& number, double quantity, bool red = false,
                      const QString& code = QStringLiteral("P1"))
{
    StockDocument d;
    d.header.warehouse = QStringLiteral("W1");
    d.header.date = day;
    d.header.red = red;
    d.header.extra = productReceiptHeader(day, number, QString());
    StockLine l;
    l.material = code;
    l.batch = QStringLiteral("WO1");
    l.batchManaged = true;
    l.quantity = quantity;
    l.price = 3;
    l.amount = 3 * quantity;
    l.extra = productLineExtra(l.batch, 0, 7.5, 0);
    d.lines = {l};
    return d;
}

int auditor(const QStringList& args) { return test::auditOnce(productReceiptPolicy(), context(), args); }

int holder(const QStringList& args) { return test::auditAndHold(productReceiptPolicy(), context(), args); }

// "--save-audit <database> <go> <quantity> <code>": at the start line, saves a receipt of
// `quantity` against BJ5, its line coded `code`, and audits it; prints the save's status and the
// audit's (-1 when not saved).
int saverAuditor(const QStringList& args)
{
    Connection c = test::openSuite(args.at(0));
    StockDocument d = receipt(QStringLiteral("BJ5"), args.at(2).toDouble(), false, args.at(3));
    test::waitForGo(args.at(1));
    const StockOutcome saved = saveStockDocument(c, productReceiptPolicy(), d, context());
    const int audited =
        saved.ok() ? int(auditStockDocument(c, productReceiptPolicy(), d.header.id, context()).kind) : -1;
    std::printf("%d %d\n", int(saved.kind), audited);
    return 0;
}

}   // namespace

class TstProductReceipt : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    double stock(const QString& material, const QString& batch)
    {
        return value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE WhCode = 'W1' AND MNumber = ? "
                     "AND BatchNum = ?",
                     {material, batch})
            .toDouble();
    }
    double received(int line)
    {
        return value("SELECT COALESCE(FactReceiptQuan, 0) FROM PP_ApplyIOSub WHERE ApplyIOMainID = 5 AND "
                     "ApplyIOSubID = ?",
                     {line})
            .toDouble();
    }
    qint64 saved(StockDocument d)
    {
        const StockOutcome r = saveStockDocument(*conn_, productReceiptPolicy(), d, context());
        if (!r.ok())
            qWarning("%s", qPrintable(r.message));
        return r.ok() ? d.header.id : 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBPRODIN"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        for (const char* m : {"P1", "P2"})
            test::addMaterial(*conn_, QString::fromLatin1(m));
        conn_->exec("UPDATE Gy_Material SET ispcgl = 1 WHERE MNumber = 'P1'");
        conn_->exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '印刷车间')");
        conn_->exec("INSERT INTO Gy_Person (PersonCode, PersonName) VALUES ('E1', '李四')");
        test::addPeriods(*conn_, 2026);
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    // An audited request BJ5 (id 5): P1 10 under WO1, P2 5, P1 4 under WO2.
    void init()
    {
        for (const char* t : {"KF_BalanceRelation", "kf_batch", "Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutSub",
                              "Gy_InOutMain", "PP_ApplyIOSub", "PP_ApplyIOMain"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Transaction tx(*conn_);
        conn_->exec(
            "INSERT INTO PP_ApplyIOMain (ApplyIOMainID, BillNum, billcode, billdate, DeptCode, PersonCode, remark, "
            "Maker, Checker) VALUES (5, 'BJ5', '2414', ?, 'D1', 'E1', '首批', '张三', '王五')",
            {QDate(2026, 3, 2)});
        const struct
        {
            const char *material, *workOrder;
            double quantity;
        } lines[] = {{"P1", "WO1", 10}, {"P2", nullptr, 5}, {"P1", "WO2", 4}};
        int n = 0;
        for (const auto& l : lines)
            conn_->exec("INSERT INTO PP_ApplyIOSub (ApplyIOMainID, ApplyIOSubID, MNumber, BatchNum, planquantity) "
                        "VALUES (5, ?, ?, ?, ?)",
                        {++n, QString::fromLatin1(l.material),
                         l.workOrder ? QVariant(QString::fromLatin1(l.workOrder)) : QVariant(), l.quantity});
        tx.commit();
    }

    // The request's open lines make the receipt; its audit brings the products in under their
    // work orders (the PH kept with the batch), raises the request's lines, marks them taken and
    // the request generated, after which the request has nothing open; the unaudit takes all
    // of it back.
    void requestReceivedAuditedUnaudited()
    {
        StockDocument d = receiptFromInspection(*conn_, QStringLiteral(" BJ5 "), false);
        QCOMPARE(d.lines.size(), 3);
        QCOMPARE(d.header.dept, QStringLiteral("D1"));
        QCOMPARE(d.header.person, QStringLiteral("E1"));
        QCOMPARE(d.header.remark, QStringLiteral("首批"));
        QCOMPARE(extraValue(d.header, QStringLiteral("ProduceDate")).toDate(), QDate(2026, 3, 2));
        QCOMPARE(extraValue(d.header, QStringLiteral("ApplyCheckCode")).toString(), QStringLiteral("BJ5"));
        QCOMPARE(d.lines.at(0).batch, QStringLiteral("WO1"));
        QCOMPARE(d.lines.at(2).quantity, 4.0);
        QVERIFY(d.lines.at(0).batchManaged);
        d.header.warehouse = QStringLiteral("W1");
        d.header.date = day;
        d.lines[2].extra = productLineExtra(QStringLiteral("WO2"), 2, 6.8, 1.1);
        // P1 stands on two lines (under WO1 and WO2): one receipt takes one line of a product.
        StockDocument second = d;
        second.lines = {d.lines.at(2)};
        d.lines.removeLast();
        const qint64 id = saved(d);
        const qint64 id2 = saved(second);
        QVERIFY(id != 0 && id2 != 0);
        QCOMPARE(value("SELECT OperType FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 QStringLiteral("产品入库"));
        QCOMPARE(value("SELECT BillCode FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 QStringLiteral("1202"));
        QCOMPARE(value("SELECT ApplyCheckCode FROM KF_V_ProductIn WHERE InOutMainID = ? AND InOutSubID = 1", {id2})
                     .toString(),
                 QStringLiteral("BJ5"));
        QCOMPARE(value("SELECT gdh FROM KF_V_ProductIn WHERE InOutMainID = ? AND InOutSubID = 1", {id2}).toString(),
                 QStringLiteral("WO2"));
        QCOMPARE(
            value("SELECT Proportion FROM KF_V_ProductIn WHERE InOutMainID = ? AND InOutSubID = 1", {id2}).toDouble(),
            1.1);
        // Saving takes nothing from the request yet.
        QCOMPARE(received(1), 0.0);

        QVERIFY(auditStockDocument(*conn_, productReceiptPolicy(), id2, context()).ok());
        StockOutcome r = auditStockDocument(*conn_, productReceiptPolicy(), id, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(stock("P1", "WO1"), 10.0);
        QCOMPARE(stock("P1", "WO2"), 4.0);
        QCOMPARE(stock("P2", ""), 5.0);
        QCOMPARE(received(1), 10.0);
        QCOMPARE(received(2), 5.0);
        QCOMPARE(received(3), 4.0);
        QCOMPARE(value("SELECT SUM(checkflag) FROM PP_ApplyIOSub").toInt(), 3);
        QCOMPARE(value("SELECT IfBuildDemand FROM PP_ApplyIOMain").toInt(), 1);
        QCOMPARE(
            value("SELECT SellChroma FROM kf_batch WHERE FatherTableNum = ? AND BatchNum = 'WO2'", {id2}).toDouble(),
            6.8);
        QCOMPARE(value("SELECT COUNT(*) FROM kf_batch WHERE FatherTableNum IN (?, ?)", {id, id2}).toInt(), 2);
        QCOMPARE(receiptFromInspection(*conn_, QStringLiteral("BJ5"), false).lines.size(), 0);
        QCOMPARE(stockChangeRefusal(*conn_, productReceiptPolicy(), id),
                 QStringLiteral("该单据已审核确认,不能修改或删除!"));

        r = unauditStockDocument(*conn_, productReceiptPolicy(), id, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QVERIFY(unauditStockDocument(*conn_, productReceiptPolicy(), id2, context()).ok());
        QCOMPARE(stock("P1", "WO1") + stock("P1", "WO2") + stock("P2", ""), 0.0);
        QCOMPARE(received(1) + received(2) + received(3), 0.0);
        QCOMPARE(value("SELECT SUM(checkflag) FROM PP_ApplyIOSub").toInt(), 0);
        QCOMPARE(value("SELECT IfBuildDemand FROM PP_ApplyIOMain").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM kf_batch").toInt(), 0);
        QCOMPARE(receiptFromInspection(*conn_, QStringLiteral("BJ5"), false).lines.size(), 3);
        // A request not audited offers nothing.
        conn_->exec("UPDATE PP_ApplyIOMain SET Checker = ''");
        QCOMPARE(receiptFromInspection(*conn_, QStringLiteral("BJ5"), false).lines.size(), 0);
    }

    // The save's rules of a line, in their order: a product on a second line is refused at the
    // first of the two; a red receipt takes back out no more than the stock of the product under
    // its work order, unless KF_Allow lets a product not kept by work order go below zero.
    void saveRules_data()
    {
        QTest::addColumn<QString>("stocked");   // an audited blue receipt of 6 first: "P2:", "P1:WO1" or none
        QTest::addColumn<bool>("red");
        QTest::addColumn<QStringList>("lines");   // material:work order:quantity
        QTest::addColumn<int>("allow");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("column");
        const QString repeated = QStringLiteral("(第 1 行分录)-物料编码重复!");
        const QString shortOf = QStringLiteral("(第 1 行分录)-红字入库的数量大于现存量,现存量为:");
        QTest::newRow("one product under two work orders")
            << "" << false << QStringList {"P1:WO1:3", "P2::1", "P1:WO2:2"} << 0 << repeated << "001";
        QTest::newRow("two products") << "" << false << QStringList {"P1:WO1:3", "P2::1"} << 0 << ""
                                      << "";
        QTest::newRow("red without stock") << "" << true << QStringList {"P2::5"} << 0 << shortOf + "0"
                                           << "007";
        QTest::newRow("red beyond stock") << "P2:" << true << QStringList {"P2::7"} << 0 << shortOf + "6"
                                          << "007";
        QTest::newRow("red within stock") << "P2:" << true << QStringList {"P2::6"} << 0 << ""
                                          << "";
        QTest::newRow("red beyond stock, allowed") << "" << true << QStringList {"P2::5"} << 1 << ""
                                                   << "";
        QTest::newRow("red beyond stock, allowed, kept by work order")
            << "" << true << QStringList {"P1:WO1:5"} << 1 << shortOf + "0"
            << "007";
        QTest::newRow("red of its work order's stock") << "P1:WO1" << true << QStringList {"P1:WO1:5"} << 0 << ""
                                                       << "";
        QTest::newRow("red of another work order's stock")
            << "P1:WO1" << true << QStringList {"P1:WO2:5"} << 0 << shortOf + "0"
            << "007";
    }
    void saveRules()
    {
        QFETCH(QString, stocked);
        QFETCH(bool, red);
        QFETCH(QStringList, lines);
        QFETCH(int, allow);
        QFETCH(QString, message);
        QFETCH(QString, column);
        auto lineOf = [](const QString& spec) {
            const QStringList p = spec.split(QLatin1Char(':'));
            StockLine l;
            l.material = p.at(0);
            l.batch = p.at(1);
            l.batchManaged = l.material == QLatin1String("P1");
            l.quantity = p.at(2).toDouble();
            l.extra = productLineExtra(l.batch, 0, 0, 0);
            return l;
        };
        if (!stocked.isEmpty()) {
            StockDocument s = receipt(QString(), 6);
            s.lines = {lineOf(stocked + QStringLiteral(":6"))};
            const qint64 first = saved(s);
            QVERIFY(auditStockDocument(*conn_, productReceiptPolicy(), first, context()).ok());
        }
        StockDocument d = receipt(QString(), 0, red);
        d.lines.clear();
        for (const QString& l : lines)
            d.lines << lineOf(l);
        StockContext ctx = context();
        ctx.options.KF_Allow = allow;
        const int before = value("SELECT COUNT(*) FROM Gy_InOutMain").toInt();
        const StockOutcome r = saveStockDocument(*conn_, productReceiptPolicy(), d, ctx);
        if (message.isEmpty()) {
            QVERIFY2(r.ok(), qPrintable(r.message));
            return;
        }
        QCOMPARE(r.message, message);
        QCOMPARE(r.line, 1);
        QCOMPARE(r.column, column);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), before);
    }

    // A receipt settled with the supplier is not unaudited, in the settlement's words.
    void settledReceiptKeptAudited()
    {
        const qint64 id = saved(receipt(QString(), 5));
        QVERIFY(auditStockDocument(*conn_, productReceiptPolicy(), id, context()).ok());
        conn_->exec("INSERT INTO KF_BalanceRelation (BalanceMainID, InOutMainID) VALUES (1, ?)", {id});
        const StockOutcome r = unauditStockDocument(*conn_, productReceiptPolicy(), id, context());
        QCOMPARE(r.message, QStringLiteral("该单据已结算,不能弃审!"));
        QCOMPARE(r.why, StockRefusalReason::Settled);
        QCOMPARE(stock("P1", "WO1"), 5.0);
    }

    // A receipt's audit against the request's line of P1 (10 under WO1 and 4 under WO2): after
    // `before` (a blue receipt of that many audited first, 0 none) a receipt of `quantity`
    // (red: given back) is audited, or refused with `message` and nothing changed; the request's
    // received P1 afterwards.
    void auditAgainstRequest_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("receivedAfter");
        const QString over = QStringLiteral("(第 1 行分录)-") + inspectionOverReceivedText;
        const QString overReturned = QStringLiteral("(第 1 行分录)-") + inspectionOverReturnedText;
        QTest::newRow("fills the first line, then the second")
            << "" << 0.0 << 12.0 << false << "BJ5" << 1 << "" << 12.0;
        QTest::newRow("exactly what is open") << "" << 6.0 << 8.0 << false << "BJ5" << 1 << "" << 14.0;
        QTest::newRow("more than is open") << "" << 6.0 << 8.5 << false << "BJ5" << 1 << over << 6.0;
        QTest::newRow("red gives back") << "" << 6.0 << 2.0 << true << "BJ5" << 1 << "" << 4.0;
        QTest::newRow("red gives back all") << "" << 6.0 << 6.0 << true << "BJ5" << 1 << "" << 0.0;
        QTest::newRow("red beyond what was received") << "" << 6.0 << 7.0 << true << "BJ5" << 1 << overReturned << 6.0;
        QTest::newRow("request unaudited meanwhile")
            << "UPDATE PP_ApplyIOMain SET Checker = NULL" << 0.0 << 3.0 << false << "BJ5" << 1
            << inspectionReceiptLink().closedMessage << 0.0;
        QTest::newRow("no request") << "" << 0.0 << 30.0 << false << "" << 1 << "" << 0.0;
        QTest::newRow("number of no request") << "" << 0.0 << 30.0 << false << "BJ9" << 1 << "" << 0.0;
        QTest::newRow("no posting: only the mark") << "" << 0.0 << 30.0 << false << "BJ5" << 0 << "" << 0.0;
    }
    void auditAgainstRequest()
    {
        QFETCH(QString, setup);
        QFETCH(double, before);
        QFETCH(double, quantity);
        QFETCH(bool, red);
        QFETCH(QString, number);
        QFETCH(int, check);
        QFETCH(QString, message);
        QFETCH(double, receivedAfter);
        // Stock enough for a red receipt: the cover of what it takes out is not the case here.
        if (red) {
            const qint64 stocked = saved(receipt(QString(), 20));
            QVERIFY(auditStockDocument(*conn_, productReceiptPolicy(), stocked, context()).ok());
        }
        if (before > 0) {
            const qint64 first = saved(receipt(QStringLiteral("BJ5"), before));
            QVERIFY(auditStockDocument(*conn_, productReceiptPolicy(), first, context()).ok());
        }
        const double stockBefore = stock("P1", "WO1");
        const qint64 id = saved(receipt(number, quantity, red));
        QVERIFY(id != 0);
        if (!setup.isEmpty())
            conn_->exec(setup);
        const StockOutcome r = auditStockDocument(*conn_, productReceiptPolicy(), id, context(check));
        if (message.isEmpty()) {
            QVERIFY2(r.ok(), qPrintable(r.message));
            QCOMPARE(stock("P1", "WO1"), stockBefore + (check ? (red ? -quantity : quantity) : 0));
        } else {
            QCOMPARE(r.message, message);
            QCOMPARE(stock("P1", "WO1"), stockBefore);
            QCOMPARE(value("SELECT COALESCE(KFChecker, '') FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                     QString());
        }
        QCOMPARE(received(1) + received(3), receivedAfter);
        QCOMPARE(received(2), 0.0);
    }

    // A receipt line coding the request's product in other letters or with blanks is stored in
    // the product's own code and receives against the request as a line coded as the request
    // codes it: what is open is received, more is refused, the unaudit gives it back.
    void receivedWhateverTheSpelling_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("as the request") << "P1";
        QTest::newRow("other letters") << "p1";
        QTest::newRow("blanks") << " P1 ";
    }
    void receivedWhateverTheSpelling()
    {
        QFETCH(QString, code);
        const qint64 id = saved(receipt(QStringLiteral("BJ5"), 12, false, code));
        QVERIFY(id != 0);
        QCOMPARE(value("SELECT MNumber FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toString(), QStringLiteral("P1"));
        StockOutcome r = auditStockDocument(*conn_, productReceiptPolicy(), id, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(received(1) + received(3), 12.0);
        const qint64 over = saved(receipt(QStringLiteral("BJ5"), 3, false, code));
        QVERIFY(over != 0);
        r = auditStockDocument(*conn_, productReceiptPolicy(), over, context());
        QCOMPARE(r.message, QStringLiteral("(第 1 行分录)-") + inspectionOverReceivedText);
        QCOMPARE(received(1) + received(3), 12.0);
        QCOMPARE(stock("P1", "WO1"), 12.0);
        QVERIFY(unauditStockDocument(*conn_, productReceiptPolicy(), id, context()).ok());
        QCOMPARE(received(1) + received(3), 0.0);
        QCOMPARE(stock("P1", "WO1"), 0.0);
    }

    // Two workstations audit a receipt of 8 each against the 14 the request's P1 lines
    // announce: one is audited, the other refused; the request receives 8 and stock holds 8.
    void twoReceiptsAgainstOneLine()
    {
        for (int round = 0; round < 3; ++round) {
            init();
            const qint64 a = saved(receipt(QStringLiteral("BJ5"), 8));
            const qint64 b = saved(receipt(QStringLiteral("BJ5"), 8));
            QVERIFY(a != 0 && b != 0);
            QList<QByteArray> outputs;
            QVERIFY(test::runWorkers({{"--audit", db_, QString::number(a)}, {"--audit", db_, QString::number(b)}},
                                     120000, outputs));
            QList<int> outcomes {outputs.at(0).trimmed().toInt(), outputs.at(1).trimmed().toInt()};
            std::sort(outcomes.begin(), outcomes.end());
            QCOMPARE(outcomes, (QList<int> {int(StockOutcome::Done), int(StockOutcome::Refused)}));
            QCOMPARE(received(1) + received(3), 8.0);
            QCOMPARE(stock("P1", "WO1"), 8.0);
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE COALESCE(KFChecker, '') <> ''").toInt(), 1);
        }
    }

    // Many workstations each save a receipt of 3 of P1 against BJ5 and audit it at once, some
    // coding P1 in small letters or between blanks: every receipt is saved, no more are audited
    // than the 14 the request's P1 lines announce, and the request has received exactly what
    // the audited receipts hold, as has stock.
    void receiptsSavedAndAuditedAtOnce_data()
    {
        QTest::addColumn<int>("workstations");
        QTest::newRow("8") << 8;
        QTest::newRow("16") << 16;
        // A larger count where the machine has the room: QORV_RACE_PROCESSES=64.
        if (const int more = qEnvironmentVariableIntValue("QORV_RACE_PROCESSES"); more > 16)
            QTest::newRow("QORV_RACE_PROCESSES") << more;
    }
    void receiptsSavedAndAuditedAtOnce()
    {
        QFETCH(int, workstations);
        init();
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QList<QStringList> args;
        for (int n = 0; n < workstations; ++n)
            args << QStringList {QStringLiteral("--save-audit"), db_, go, QStringLiteral("3"),
                                 QStringList {"P1", "p1", " P1 "}.at(n % 3)};
        QStringList outcomes;
        QVERIFY(test::raceWorkers(args, go, outcomes));
        int done = 0;
        for (const QString& o : outcomes) {
            const QStringList parts = o.split(QLatin1Char(' '));
            QCOMPARE(parts.value(0).toInt(), int(StockOutcome::Done));
            const int audit = parts.value(1).toInt();
            QVERIFY2(audit == int(StockOutcome::Done) || audit == int(StockOutcome::Refused), qPrintable(o));
            done += audit == int(StockOutcome::Done);
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), workstations);
        const double taken = received(1) + received(3);
        QCOMPARE(taken,
                 value("SELECT COALESCE(SUM(s.FactReceiptQuan), 0) FROM Gy_InOutSub s JOIN Gy_InOutMain m "
                       "ON m.InOutMainID = s.InOutMainID WHERE COALESCE(m.KFChecker, '') <> '' AND s.MNumber = 'P1'")
                     .toDouble());
        QCOMPARE(taken, 3.0 * done);
        QCOMPARE(done, 4);   // 4 x 3 of the 14: a fifth would take 15
        QCOMPARE(stock("P1", "WO1"), taken);
    }

    // A workstation killed inside the audit leaves the receipt unaudited, stock, batches and the
    // request as they were; the audit then goes through.
    void killedInTheMiddleOfAnAudit()
    {
        const qint64 id = saved(receipt(QStringLiteral("BJ5"), 9));
        QVERIFY(id != 0);
        QVERIFY(test::killWhenHolding({"--hold", db_, QString::number(id)}));
        QCOMPARE(value("SELECT COALESCE(KFChecker, '') FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 QString());
        QCOMPARE(stock("P1", "WO1"), 0.0);
        QCOMPARE(received(1) + received(3), 0.0);
        QCOMPARE(value("SELECT COUNT(*) FROM kf_batch").toInt(), 0);
        QCOMPARE(value("SELECT SUM(checkflag) FROM PP_ApplyIOSub").toInt(), 0);
        QVERIFY(auditStockDocument(*conn_, productReceiptPolicy(), id, context()).ok());
        QCOMPARE(received(1), 9.0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--audit", auditor))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold", holder))
        return *code;
    if (const auto code = test::runAsWorker(app, "--save-audit", saverAuditor))
        return *code;
    TstProductReceipt tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_product_receipt.moc"
