// A settlement bill deleted with the documents its settlement made (its material receipts, the
// red copies of a charge settled by itself), against what other workstations do meanwhile: a
// clerk's unaudit or delete of one of those receipts, a clerk's unaudit of a red copy, costing
// posting a receipt, the delete of another bill that settled the same receipt line. Each pair
// forced one way round and the other (one held in the test's transaction while a worker meets
// it), the bills' and receipts' steps raced by several workstations at once, and a delete killed
// in the middle. Each ends done or refused with its message, never failed by a deadlock, and the
// books stay whole: no line without its header, no receipt of a bill that is gone, the receipt
// lines given back once, current stock moved back once where a red copy moved it.
#include "common/documents/settle/manual_settlement.h"
#include "common/documents/settle/settlement.h"
#include "common/documents/stock/material_receipt.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/stock/stock_store.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"
#include "tests/support/settlement_rows.h"
#include "tests/support/installation.h"
#include "tests/support/lock_waits.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/worker_main.h"
#include "common/documents/docstate/document_state.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace qorv;
using namespace qorv::test;

namespace {

// Bill A settles invoice 10 (M1 8) against 5 of receipt 1's line (W1, M1 10) and receipt 2's
// line (W3, M1 3): a material receipt in W1 and one in W3. Bill B settles invoice 11 (M1 5)
// against the other 5 of receipt 1's line: a material receipt in W1.
ManualSettlement billA()
{
    ManualSettlement m;
    m.type = QStringLiteral("1");
    m.invoices = {{10, 1}};
    m.receipts = {{1, 1, 5}, {2, 1, 3}};
    return m;
}

ManualSettlement billB()
{
    ManualSettlement m;
    m.type = QStringLiteral("1");
    m.invoices = {{11, 1}};
    m.receipts = {{1, 1, 5}};
    return m;
}

// The warehouse posts its audits: a red copy's unaudit takes its posting back.
StockContext receiptContext()
{
    StockContext ctx;
    ctx.operatorName = login().operatorName;
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    ctx.options.KF_Check = 1;
    return ctx;
}

// What a step answered, as a worker prints it: "done", or the refusal's message; a failure as
// "failed: " and its message.
QString answer(bool ok, bool failed, const QString& message)
{
    if (ok)
        return QStringLiteral("done");
    return failed ? QStringLiteral("failed: ") + message : message;
}

// One workstation's step: "bill <id>" deletes the settlement bill, "unaudit <id>" and "delete
// <id>" unaudit or delete a material receipt as the settlement's receipt window does,
// "unaudit-copy <id>" unaudits a charge settlement's red copy as the purchase receipt window does,
// "post <id>" marks a document posted as the costing system marks it.
QString step(Connection& c, const QString& what, qint64 id)
{
    if (what == QLatin1String("bill")) {
        const BillOutcome r = deleteSettlementBill(c, id);
        return answer(r.ok(), r.kind == BillOutcome::Failed, r.message);
    }
    if (what == QLatin1String("post")) {
        c.exec(QStringLiteral("UPDATE Gy_InOutMain SET ChalkitupMan = '会计' WHERE InOutMainID = ?"), {id});
        return QStringLiteral("done");
    }
    StockOutcome r;
    if (what == QLatin1String("unaudit-copy"))
        r = unauditStockDocument(c, purchaseReceiptPolicy(), id, receiptContext());
    else if (what == QLatin1String("unaudit"))
        r = unauditStockDocument(c, settlementReceiptPolicy(), id, receiptContext());
    else
        r = deleteStockDocument(c, settlementReceiptPolicy(), id);
    return answer(r.ok(), r.why == StockRefusalReason::Failed, r.message);
}

// "--step <database> <what> <id> [<go>]": the step, at the start line of `go` when given; prints
// its answer.
int stepper(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    if (args.size() > 3)
        test::waitForGo(args.at(3));
    std::printf("%s\n", step(c, args.at(1), args.at(2).toLongLong()).toUtf8().constData());
    return 0;
}

}   // namespace

class TstSettlementDelete : public QObject
{
    Q_OBJECT

    std::unique_ptr<Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;
    qint64 billA_ = 0, billB_ = 0;
    // Bill A's material receipts in W1 (audited) and in W3 (unaudited by the clerk, so that it
    // may be deleted), bill B's in W1.
    qint64 receiptA1_ = 0, receiptA3_ = 0, receiptB_ = 0;
    // What a step names: the receipts and bills above, a charge settlement and its red copy.
    QHash<QString, qint64> ids_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }
    qint64 materialReceipt(qint64 bill, const char* warehouse)
    {
        return value("SELECT InOutMainID FROM Gy_InOutMain WHERE BillCode = '1212' AND BanlanceId = ? AND WhCode = ?",
                     {QString::number(bill), QString::fromLatin1(warehouse)})
            .toLongLong();
    }
    // Current stock and its moves as rows of text, to compare before and after.
    QStringList stockRows()
    {
        QStringList rows;
        for (const Row& r : conn_->query("SELECT MNumber, WhCode, COALESCE(EndQuan, 0) FROM Kf_NowQuan "
                                         "ORDER BY MNumber, WhCode"))
            rows << r.string(0).trimmed() + QLatin1Char('/') + r.string(1).trimmed() + QLatin1Char('/')
                    + QString::number(r.toDouble(2));
        rows << QString::number(count("SELECT COUNT(*) FROM Kf_NowQuanMove"));
        return rows;
    }
    // Receipts 1 and 2 and invoices 10 and 11, both bills written, receipt A3 unaudited; some
    // stock in W1, which no step may move.
    void settleBoth()
    {
        clearSettlements(*conn_);
        conn_->exec("DELETE FROM Kf_NowQuanMove");
        conn_->exec("DELETE FROM Kf_NowQuan");
        conn_->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, BatchNum, EndQuan) VALUES ('M1', 'W1', '', 13)");
        addReceipts(*conn_, {{1, "M1", 10}, {2, "M1", 3, {}, "S1", "", "1201", "W3"}});
        addInvoices(*conn_, {{10, "M1", 8}, {11, "M1", 5}});
        const ManualOutcome a = writeManualSettlement(*conn_, billA(), login());
        QVERIFY2(a.ok(), qPrintable(a.message));
        const ManualOutcome b = writeManualSettlement(*conn_, billB(), login());
        QVERIFY2(b.ok(), qPrintable(b.message));
        billA_ = a.settlementId;
        billB_ = b.settlementId;
        receiptA1_ = materialReceipt(billA_, "W1");
        receiptA3_ = materialReceipt(billA_, "W3");
        receiptB_ = materialReceipt(billB_, "W1");
        QVERIFY(receiptA1_ != 0 && receiptA3_ != 0 && receiptB_ != 0);
        const StockOutcome u = unauditStockDocument(*conn_, settlementReceiptPolicy(), receiptA3_, receiptContext());
        QVERIFY2(u.ok(), qPrintable(u.message));
        QCOMPARE(value("SELECT BalanceQuan FROM Gy_InOutSub WHERE InOutMainID = 1").toDouble(), 10.0);
        ids_ = {{"A1", receiptA1_}, {"A3", receiptA3_}, {"A", billA_}, {"B", billB_}};
    }
    // Step `held` done in the test's open transaction, then step `worker` of a workstation that
    // meets it; its answer once the held one has committed. The server counts no deadlock.
    QString forcedPair(const QString& held, const QString& worker)
    {
        const auto stepOf = [&](const QString& s) {
            return std::pair {s.section(' ', 0, 0), ids_.value(s.section(' ', 1))};
        };
        const int deadlocksBefore = serverDeadlocks(*conn_);
        Connection other = openSuite(db_);
        QString said;
        {
            Transaction tx(other);
            const auto [what, id] = stepOf(held);
            const QString first = step(other, what, id);
            if (first != QLatin1String("done"))
                return QStringLiteral("held: ") + first;
            const auto [workerWhat, workerId] = stepOf(worker);
            QProcess p;
            p.start(QCoreApplication::applicationFilePath(), {"--step", db_, workerWhat, QString::number(workerId)});
            if (!p.waitForStarted() || !waitUntilWaitingOrDone(*conn_, p))
                return QStringLiteral("not started");
            tx.commit();
            if (!waitUntilEnded(p))
                return QStringLiteral("not ended");
            said = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        }
        if (serverDeadlocks(*conn_) != deadlocksBefore)
            return QStringLiteral("deadlock: ") + said;
        return said;
    }
    // A charge settlement C of freight invoice 20 onto M1 in W1 against receipt 5's freight line
    // (W1, YF 2, costed): its red copy R, born audited, took the 2 out of stock again.
    // `notice`: the id the receipt names as the notice it was taken from (none: no notice).
    void settleCharge(const QString& notice = QString())
    {
        clearSettlements(*conn_);
        conn_->exec("DELETE FROM Kf_NowQuanMove");
        conn_->exec("DELETE FROM Kf_NowQuan");
        addReceipts(*conn_, {{5, "YF", 2}});
        conn_->exec("UPDATE Gy_InOutSub SET Chhsbz = '1' WHERE InOutMainID = 5");
        conn_->exec("UPDATE Gy_InOutMain SET ReceiptID = ? WHERE InOutMainID = 5", {test::orNull(notice)});
        conn_->exec("INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, SupplierCode, DeptCode, PersonCode) "
                    "VALUES (20, 'YF20', 'S9', 'D2', 'P2')");
        conn_->exec("INSERT INTO Cg_InvoiceSub (InvoiceMainID, InvoiceSubID, MNumber, Quantity, MoneyBb, TaxMoneyBb, "
                    "IsCharge) VALUES (20, 1, 'YF', 1, 30, 3, 1)");
        ManualSettlement m;
        m.type = QStringLiteral("3 费用结算");
        m.charges = {{20, 1, QStringLiteral("W1"), QStringLiteral("M1")}};
        m.receipts = {{5, 1, 2}};
        const ManualOutcome r = writeManualSettlement(*conn_, m, login());
        QVERIFY2(r.ok(), qPrintable(r.message));
        const qint64 copy = value("SELECT FYFPInOutMainID FROM Kf_BalanceRelation WHERE InOutMainID = 5").toLongLong();
        QVERIFY(copy != 0);
        QCOMPARE(stockRows(), QStringList({"YF/W1/-2", "1"}));
        ids_ = {{"C", r.settlementId}, {"R", copy}};
    }
    // The books hold together: every line has its header, every material receipt its bill,
    // every bill's rows their bill; receipt 1's line keeps what the bills left hold of it.
    void booksWhole(bool billALeft, bool billBLeft)
    {
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutSub s WHERE NOT EXISTS (SELECT 1 FROM Gy_InOutMain h "
                       "WHERE h.InOutMainID = s.InOutMainID)"),
                 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutMain h WHERE h.BillCode = '1212' AND NOT EXISTS "
                       "(SELECT 1 FROM Kf_BalanceMain b WHERE CAST(b.BalanceMainId AS VARCHAR(20)) = "
                       "TRIM(h.BanlanceId))"),
                 0);
        for (const char* table : {"Kf_BalanceSub", "Kf_BalanceRelation", "Kf_BalanceInvoiceLine"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 r WHERE NOT EXISTS (SELECT 1 FROM Kf_BalanceMain b "
                                          "WHERE b.BalanceMainId = r.BalanceMainId)")
                               .arg(QLatin1String(table))),
                     0);
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceMain"), int(billALeft) + int(billBLeft));
        QCOMPARE(value("SELECT COALESCE(BalanceQuan, 0) FROM Gy_InOutSub WHERE InOutMainID = 1").toDouble(),
                 5.0 * (int(billALeft) + int(billBLeft)));
        QCOMPARE(value("SELECT COALESCE(BalanceQuan, 0) FROM Gy_InOutSub WHERE InOutMainID = 2").toDouble(),
                 billALeft ? 3.0 : 0.0);
        QCOMPARE(stockRows(), QStringList({"M1/W1/13", "0"}));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!Installation::templateFile().isEmpty(), "the account-set template was not built");
        openStockAccountSet(QStringLiteral("DBSETTLEDELETE"), inst_, db_, conn_);
        conn_->exec("INSERT INTO Gy_Warehouse (WhCode, WhName, pricemode, EndDealFlagChhs) VALUES "
                    "('W1', '原料库', '全月平均法', 0), ('W3', '辅料库', '全月平均法', 0)");
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, purinvcon1, purinvcon2, speakquan) "
                    "VALUES ('M1', 'M1', 1, 1, 0), ('YF', 'YF', 1, 1, 0)");
        addPeriods(*conn_, 2026);
        // The material receipts' ids past those of the purchase receipts the tests write.
        conn_->exec("UPDATE Gy_BillNumber SET IDNow = 100 WHERE BillCode = '1212'");
        // The warehouse makes a material receipt of each settlement.
        setOption(*conn_, "Chhs_ClrkdKfsc", QStringLiteral("1"));
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }

    // One step held in the test's open transaction while a worker's step meets it, each pair
    // both ways round. The worker's step goes through after the held one commits, or is refused
    // as the held one left the books: a receipt the bill's delete took is gone for the clerk.
    void forced_data()
    {
        QTest::addColumn<QString>("held");     // "<step> <A1|A3|A|B>"
        QTest::addColumn<QString>("worker");   // the same
        QTest::addColumn<QString>("answer");   // the worker's
        QTest::addColumn<bool>("billALeft");
        QTest::addColumn<bool>("billBLeft");
        const QString gone = documentDeletedText;
        const auto row = [](const char* name, const char* held, const char* worker, const QString& answer, bool a,
                            bool b) { QTest::newRow(name) << held << worker << answer << a << b; };
        row("receipt unaudited, then the bill", "unaudit A1", "bill A", "done", false, true);
        row("the bill, then the receipt unaudited", "bill A", "unaudit A1", gone, false, true);
        row("receipt deleted, then the bill", "delete A3", "bill A", "done", false, true);
        row("the bill, then the receipt deleted", "bill A", "delete A3", gone, false, true);
        row("the other bill, then the bill", "bill B", "bill A", "done", false, false);
        row("the bill, then the other bill", "bill A", "bill B", "done", false, false);
        // Costing posts a material receipt of the bill (as the costing system marks it) while
        // the bill's delete waits: the delete reads the mark under the receipt's lock.
        row("receipt posted by costing, then the bill", "post A1", "bill A", billReceiptPostedText, true, true);
    }
    void forced()
    {
        QFETCH(QString, held);
        QFETCH(QString, worker);
        QFETCH(bool, billALeft);
        QFETCH(bool, billBLeft);
        settleBoth();
        if (QTest::currentTestFailed())
            return;
        QTEST(forcedPair(held, worker), "answer");
        booksWhole(billALeft, billBLeft);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212'"),
                 (billALeft ? 2 : 0) + (billBLeft ? 1 : 0));
    }

    // A charge settlement's red copy unaudited by a clerk, and the settlement's delete, which
    // takes the copy's posting back and deletes it: either way round both end done or the clerk
    // finds the copy gone, and the 2 the copy took out of stock come back once.
    void redCopyForced_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("worker");
        QTest::addColumn<QString>("answer");
        QTest::newRow("the copy unaudited, then the bill") << "unaudit-copy R"
                                                           << "bill C"
                                                           << "done";
        QTest::newRow("the bill, then the copy unaudited") << "bill C"
                                                           << "unaudit-copy R" << documentDeletedText;
    }
    void redCopyForced()
    {
        QFETCH(QString, held);
        QFETCH(QString, worker);
        settleCharge();
        if (QTest::currentTestFailed())
            return;
        QTEST(forcedPair(held, worker), "answer");
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceMain"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID <> 5"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutSub s WHERE NOT EXISTS (SELECT 1 FROM Gy_InOutMain h "
                       "WHERE h.InOutMainID = s.InOutMainID)"),
                 0);
        QCOMPARE(stockRows(), QStringList({"YF/W1/0", "0"}));
        QCOMPARE(value("SELECT COALESCE(BalanceQuan, 0) FROM Gy_InOutSub WHERE InOutMainID = 5").toDouble(), 0.0);
    }

    // A charge settlement of a receipt taken from a notice: its red copy carries the notice but
    // never gave it anything, so neither the copy's unaudit nor the bill's delete moves the
    // notice's received 2 (both raised it to 4 before the mend).
    void chargeCopyLeavesItsNoticeMended_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("worker");
        QTest::newRow("the bill deleted") << QString() << "bill C";
        QTest::newRow("the copy unaudited, then the bill") << "unaudit-copy R"
                                                           << "bill C";
    }
    void chargeCopyLeavesItsNoticeMended()
    {
        QFETCH(QString, held);
        QFETCH(QString, worker);
        conn_->exec("DELETE FROM Cg_PurReciptSub WHERE PurReciptMainID = 30");
        conn_->exec("DELETE FROM Cg_PurReciptMain WHERE PurReciptMainID = 30");
        conn_->exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, Checker) "
                    "VALUES (30, '1101', 'N30', 'W1', 'x')");
        conn_->exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, "
                    "FactReceiptQuan) VALUES (30, 1, 'YF', 10, 2)");
        settleCharge(QStringLiteral("30"));
        if (QTest::currentTestFailed())
            return;
        const auto received = [&] {
            return value("SELECT FactReceiptQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = 30").toDouble();
        };
        QCOMPARE(received(), 2.0);
        if (!held.isEmpty()) {
            const QStringList h = held.split(QLatin1Char(' '));
            QCOMPARE(step(*conn_, h.at(0), ids_.value(h.at(1))), QStringLiteral("done"));
            QCOMPARE(received(), 2.0);
        }
        const QStringList w = worker.split(QLatin1Char(' '));
        QCOMPARE(step(*conn_, w.at(0), ids_.value(w.at(1))), QStringLiteral("done"));
        QCOMPARE(received(), 2.0);
        QCOMPARE(stockRows(), QStringList({"YF/W1/0", "0"}));
    }

    // All four at once, round after round: bill A's delete, the unaudit of its W1 receipt, the
    // delete of its W3 receipt and bill B's delete. Both bills go, each clerk's step is done or
    // finds its receipt gone, and the books hold together.
    void raced()
    {
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        const QString gone = documentDeletedText;
        for (int round = 0; round < raceRounds(30); ++round) {
            settleBoth();
            if (QTest::currentTestFailed())
                return;
            const int deadlocksBefore = serverDeadlocks(*conn_);
            QFile::remove(go);
            QStringList outcomes;
            QVERIFY(raceWorkers({{"--step", db_, "bill", QString::number(billA_), go},
                                 {"--step", db_, "unaudit", QString::number(receiptA1_), go},
                                 {"--step", db_, "delete", QString::number(receiptA3_), go},
                                 {"--step", db_, "bill", QString::number(billB_), go}},
                                go, outcomes));
            QCOMPARE(outcomes.at(0), QStringLiteral("done"));
            QCOMPARE(outcomes.at(3), QStringLiteral("done"));
            for (int i : {1, 2})
                QVERIFY2(outcomes.at(i) == QLatin1String("done") || outcomes.at(i) == gone, qPrintable(outcomes.at(i)));
            QCOMPARE(serverDeadlocks(*conn_), deadlocksBefore);
            booksWhole(false, false);
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212'"), 0);
        }
    }

    // A workstation killed while its delete of bill A holds everything it took: the bills, the
    // material receipts with their lines and the receipt lines are as before, and the delete
    // then goes through from another workstation.
    void killedInTheMiddle()
    {
        settleBoth();
        if (QTest::currentTestFailed())
            return;
        const auto receiptLines = [&] {
            return count("SELECT COUNT(*) FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
                         "WHERE h.BillCode = '1212'");
        };
        const int linesBefore = receiptLines();
        const QString relationsSql = QStringLiteral("SELECT COUNT(*) FROM Kf_BalanceRelation WHERE BalanceMainID = ?");
        const int relationsBefore = count(relationsSql, {billA_});
        QVERIFY(killWhenHolding({"--hold-delete", db_, QString::number(billA_)}));
        booksWhole(true, true);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212'"), 3);
        QCOMPARE(receiptLines(), linesBefore);
        QCOMPARE(value("SELECT NowBalanceQuan FROM Gy_InOutSub WHERE InOutMainID = 1").toDouble(), 5.0);
        QCOMPARE(count(relationsSql, {billA_}), relationsBefore);
        QCOMPARE(step(*conn_, QStringLiteral("bill"), billA_), QStringLiteral("done"));
        booksWhole(false, true);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212'"), 1);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = runAsWorker(app, "--step", stepper))
        return *code;
    if (const auto code = runAsWorker(app, "--hold-delete", holdBillDelete))
        return *code;
    TstSettlementDelete tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_settlement_delete.moc"
