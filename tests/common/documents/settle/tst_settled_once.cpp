// One receipt line and one invoice line are settled once, by one track: a written-off receipt
// line no longer waits for settlement and a line a settlement bill settled is no write-off's; an
// invoice received as a material receipt is no settlement's and an invoice a bill settled is no
// material receipt's. In sequence both ways, raced by many workstations mixing write-offs,
// cancellations, automatic and manual settlements and material receipts, and with a manual
// settlement killed in the middle.
#include "common/documents/settle/manual_settlement.h"
#include "common/documents/settle/settlement.h"
#include "common/documents/settle/write_off.h"
#include "common/documents/stock/material_receipt.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/stock/stock_store.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "tests/support/settlement_rows.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace qorv;
using namespace qorv::test;

namespace {

// Receipt documents 1..6 of one line of M1 (quantity = the document) against invoices 1..6 of
// one line of M1 of the same quantity; receipt 7 (M2 9) against invoice 7 (M2 9).
constexpr int kPairs = 6;
constexpr qint64 kInvoiceOfAReceipt = 7;

void addRows(Connection& c)
{
    QVector<Receipt> receipts;
    QVector<Invoice> invoices;
    for (int d = 1; d <= kPairs; ++d) {
        receipts << Receipt {d, QStringLiteral("M1"), double(d)};
        invoices << Invoice {d, QStringLiteral("M1"), double(d)};
    }
    receipts << Receipt {kInvoiceOfAReceipt, QStringLiteral("M2"), 9};
    invoices << Invoice {kInvoiceOfAReceipt, QStringLiteral("M2"), 9};
    addReceipts(c, receipts);
    addInvoices(c, invoices);
}

WriteOffRequest writeOffRequest()
{
    WriteOffRequest r;
    r.roleCode = QStringLiteral("R01");
    r.date = loginDate;
    return r;
}

QVector<ReceiptLineKey> allLines()
{
    QVector<ReceiptLineKey> out;
    for (int d = 1; d <= kInvoiceOfAReceipt; ++d)
        out << ReceiptLineKey {d, 1};
    return out;
}

// Invoice `invoice` by hand against receipt line (`receipt`, 1), `quantity` of it.
ManualSettlement byHand(qint64 invoice, qint64 receipt, double quantity)
{
    ManualSettlement m;
    m.type = QStringLiteral("1");
    m.invoices = {{invoice, 1}};
    m.receipts = {{receipt, 1, quantity}};
    return m;
}

// The material receipt of invoice `invoice` into W1.
StockOutcome receiveInvoice(Connection& c, qint64 invoice)
{
    StockDocument d;
    d.header.warehouse = QStringLiteral("W1");
    d.header.date = loginDate;
    QString supplier;
    d.lines = invoiceReceiptLines(c, invoice, &supplier);
    setReceiptInvoice(d.header, invoice, QStringLiteral("FP%1").arg(invoice), supplier);
    StockContext ctx;
    ctx.operatorName = login().operatorName;
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    return saveStockDocument(c, materialReceiptPolicy(), d, ctx);
}

// The login as the purchase receipt's store takes it; stock is not posted.
StockContext receiptContext()
{
    StockContext ctx;
    ctx.operatorName = login().operatorName;
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    return ctx;
}

// A clerk's step on purchase receipt `id`: its unaudit, audit, change (its first line 100
// more) or delete; the store's outcome (a missing receipt: Missing).
StockOutcome onReceipt(Connection& c, char step, qint64 id)
{
    const StockPolicy& kind = purchaseReceiptPolicy();
    switch (step) {
    case 'u': return unauditStockDocument(c, kind, id, receiptContext());
    case 'k': return auditStockDocument(c, kind, id, receiptContext());
    case 'e': {
        // The receipt as its window shows it: the header addReceipts() writes, its first line
        // as stored now.
        const RecordSet line = c.query(
            "SELECT MNumber, FactReceiptQuan, Price FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 1", {id});
        if (line.isEmpty())
            return stockOvertaken(StockOutcome::Missing, QString());
        StockDocument d;
        d.header.id = id;
        d.header.billNum = QStringLiteral("R%1").arg(id);
        d.header.warehouse = QStringLiteral("W1");
        d.header.date = QDate(2026, 3, 5);
        d.header.inOutClass = QStringLiteral("C1");
        d.header.dept = QStringLiteral("D1");
        d.header.extra = receiptHeaderColumns({.supplier = QStringLiteral("S1")});
        StockLine l;
        l.material = line.first().string("MNumber").trimmed();
        l.price = line.first().toDouble("Price");
        l.quantity = line.first().toDouble("FactReceiptQuan") + 100;
        l.amount = l.quantity * l.price;
        d.lines = {l};
        return saveStockDocument(c, kind, d, receiptContext());
    }
    default: return deleteStockDocument(c, kind, id);
    }
}

// "--mix <database> <go> <n>": once the go file exists, two steps of workstation n's share of
// write-offs, cancellations, automatic runs, manual settlements, material receipts and the
// clerks' unaudits, audits, changes and deletes of the receipts; prints how many of its steps
// failed on the database (a conflict the retries did not get over).
int mixer(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(1));
    const int n = args.at(2).toInt();
    int failed = 0;
    for (int step = 0; step < 2; ++step) {
        const int pair = (n + step) % kPairs + 1;
        switch ((n + step) % 9) {
        case 5:
        case 6:
        case 7:
        case 8: failed += onReceipt(c, "ukex"[(n + step) % 9 - 5], pair).why == StockRefusalReason::Failed; break;
        case 0: failed += writeOffReceiptLines(c, allLines(), writeOffRequest()).kind == WriteOffOutcome::Failed; break;
        case 1:
            failed += cancelReceiptWriteOff(c, allLines(), writeOffRequest()).kind == WriteOffOutcome::Failed;
            break;
        case 2: failed += runAutoSettlement(c, {}, login()).kind == AutoSettleOutcome::Failed; break;
        case 3:
            failed += writeManualSettlement(c, byHand(pair, pair, pair), login()).kind == ManualOutcome::Failed;
            break;
        default: failed += receiveInvoice(c, kInvoiceOfAReceipt).why == StockRefusalReason::Failed; break;
        }
    }
    std::printf("%d\n", failed);
    return 0;
}

// "--hold-write-off <database>": a write-off of every line that stops after it marked them,
// its transaction open.
int writeOffHolder(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    WriteOffRequest r = writeOffRequest();
    r.step = [] { holdUntilKilled(); };
    return writeOffReceiptLines(c, allLines(), r).kind == WriteOffOutcome::Done ? 3 : 2;
}

// "--hold <database>": a manual settlement that stops after its receipt lines were credited,
// its transaction open.
int holder(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    ManualSettlement m = byHand(1, 1, 1);
    int steps = 0;
    m.step = [&steps] {
        if (++steps == 2)
            holdUntilKilled();
    };
    return writeManualSettlement(c, m, login()).ok() ? 3 : 2;
}

}   // namespace

class TstSettledOnce : public QObject
{
    Q_OBJECT

    std::unique_ptr<Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    int count(const QString& sql) { return value(sql).toInt(); }

    // What one step of a sequence did on receipt line (1, 1) of quantity 5: lines marked or
    // given back, invoices settled, settlements written or deleted.
    qint64 play(QChar step)
    {
        switch (step.unicode()) {
        case 'w': return writeOffReceiptLines(*conn_, {{1, 1}}, writeOffRequest()).marked;
        case 'c': return cancelReceiptWriteOff(*conn_, {{1, 1}}, writeOffRequest()).marked;
        case 'a': return runAutoSettlement(*conn_, {}, login()).settlements;
        case 'm': return writeManualSettlement(*conn_, byHand(5, 1, 5), login()).ok() ? 1 : 0;
        case 'p': return writeManualSettlement(*conn_, byHand(3, 1, 3), login()).ok() ? 1 : 0;
        case 'd': {
            qint64 deleted = 0;
            for (const Row& r : conn_->query("SELECT BalanceMainId FROM Kf_BalanceMain"))
                deleted += deleteSettlementBill(*conn_, r.toInt64(0)).ok() ? 1 : 0;
            return deleted;
        }
        default: return -1;
        }
    }

    // The checks every state must pass: no receipt line written off and named by a bill, every
    // settled quantity the sum of what the bills credited and within what was received, every
    // invoice line settled by one bill at most and no invoice taken by both tracks.
    void verifySettledOnce()
    {
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutSub s WHERE s.BalanceDate IS NOT NULL AND s.BalanceQuan IS NULL "
                       "AND EXISTS (SELECT 1 FROM Kf_BalanceRelation r WHERE r.InOutMainID = s.InOutMainID "
                       "AND r.InOutSubID = s.InOutSubID)"),
                 0);
        QCOMPARE(
            count("SELECT COUNT(*) FROM Gy_InOutSub s WHERE ABS(COALESCE(s.BalanceQuan, 0) - COALESCE((SELECT "
                  "SUM(r.NowBalanceQuan) FROM Kf_BalanceRelation r WHERE r.InOutMainID = s.InOutMainID AND "
                  "r.InOutSubID = s.InOutSubID), 0)) > 0.000001 OR COALESCE(s.BalanceQuan, 0) > s.FactReceiptQuan"),
            0);
        QCOMPARE(count("SELECT COUNT(*) FROM (SELECT InvoiceMainID, InvoiceSubID FROM Kf_BalanceRelation WHERE "
                       "InvoiceSubID <> 0 GROUP BY InvoiceMainID, InvoiceSubID HAVING COUNT(*) > 1) x"),
                 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Cg_InvoiceMain i WHERE i.BanlanceDate IS NOT NULL AND EXISTS "
                       "(SELECT 1 FROM Kf_BalanceInvoiceLine b WHERE b.InvoiceMainID = i.InvoiceMainID)"),
                 0);
        QCOMPARE(count("SELECT COUNT(*) FROM (SELECT InvoiceID FROM Gy_InOutMain WHERE BillCode = '1212' AND "
                       "InvoiceID IS NOT NULL GROUP BY InvoiceID HAVING COUNT(*) > 1) x"),
                 0);
        // Every relation names a receipt line that exists, of a receipt that exists.
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceRelation r WHERE r.InOutMainID <> 0 AND (NOT EXISTS "
                       "(SELECT 1 FROM Gy_InOutSub s WHERE s.InOutMainID = r.InOutMainID AND s.InOutSubID = "
                       "r.InOutSubID) OR NOT EXISTS (SELECT 1 FROM Gy_InOutMain h WHERE h.InOutMainID = "
                       "r.InOutMainID))"),
                 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!Installation::templateFile().isEmpty(), "the account-set template was not built");
        openStockAccountSet(QStringLiteral("DBSETTLEDONCE"), inst_, db_, conn_);
        conn_->exec("INSERT INTO Gy_Warehouse (WhCode, WhName, pricemode, EndDealFlagChhs) VALUES "
                    "('W1', '原料库', '全月平均法', 0)");
        for (const char* m : {"M1", "M2"})
            conn_->exec("INSERT INTO Gy_Material (MNumber, MName, invsortcode, purinvcon1, purinvcon2, speakquan) "
                        "VALUES (?, ?, '0101', 1, 1, 100)",
                        {QString::fromLatin1(m), QString::fromLatin1(m)});
        conn_->exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', '纸业公司')");
        conn_->exec("INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) VALUES ('R01', 'Kf_MaterialIn_check')");
        addPeriods(*conn_, 2026);
        setOption(*conn_, "Chhs_ClrkdKfsc", QStringLiteral("0"));
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        clearSettlements(*conn_);
        // Material receipts are numbered past the rows the tests write.
        conn_->exec("UPDATE Gy_BillNumber SET IDNow = 1000 WHERE BillCode = '1212'");
    }

    // Write-offs and settlements one after another on receipt line (1, 1) of M1 5, with invoice
    // 5 (M1 5) and invoice 3 (M1 3) open: what each step did, and whether the line is then still
    // offered to the settlements and to the write-off.
    void inSequence_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QVector<qint64>>("did");
        QTest::addColumn<int>("toSettle");
        QTest::addColumn<int>("toWriteOff");
        QTest::newRow("written off, then a run") << "wa" << QVector<qint64> {1, 0} << 0 << 0;
        QTest::newRow("written off, then by hand") << "wm" << QVector<qint64> {1, 0} << 0 << 0;
        QTest::newRow("written off, cancelled, then a run") << "wca" << QVector<qint64> {1, 1, 1} << 0 << 0;
        QTest::newRow("a run, then written off") << "aw" << QVector<qint64> {1, 0} << 0 << 0;
        QTest::newRow("a run, then a cancellation") << "ac" << QVector<qint64> {1, 0} << 0 << 0;
        QTest::newRow("by hand in part, then written off") << "pw" << QVector<qint64> {1, 0} << 1 << 0;
        QTest::newRow("a run, its bill deleted, written off, a run")
            << "adwa" << QVector<qint64> {1, 1, 1, 0} << 0 << 0;
        QTest::newRow("by hand in part, its bill deleted, written off") << "pdw" << QVector<qint64> {1, 1, 1} << 0 << 0;
    }
    void inSequence()
    {
        QFETCH(QString, steps);
        QFETCH(QVector<qint64>, did);
        // Receipt line (2, 1) stays open, so that a run always finds receipts to settle.
        addReceipts(*conn_, {{1, "M1", 5}, {2, "M2", 9}});
        addInvoices(*conn_, {{5, "M1", 5}, {3, "M1", 3}});
        QVector<qint64> done;
        for (const QChar s : steps)
            done << play(s);
        QCOMPARE(done, did);
        QTEST(count("SELECT COUNT(*) FROM KF_V_BalanceInOut WHERE InOutMainId = 1"), "toSettle");
        QTEST(int(writeOffCandidates(*conn_, WriteOffBasis::ByMaterial, {QStringLiteral("M1")}, false).size()),
              "toWriteOff");
        verifySettledOnce();
    }

    // An invoice received as a material receipt is offered to no settlement and settled by none;
    // an invoice a bill settled a line of is taken by no material receipt.
    void invoiceByOneTrack()
    {
        addReceipts(*conn_, {{1, "M1", 5}, {2, "M2", 9}});
        addInvoices(*conn_, {{5, "M1", 5}, {9, "M2", 9}});
        QVERIFY(receiveInvoice(*conn_, 9).ok());
        QCOMPARE(count("SELECT COUNT(*) FROM kf_V_BalanceCG WHERE InvoiceMainID = 9"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM KF_V_BalanceInvoice WHERE InvoiceMainID = 9"), 0);
        QCOMPARE(answerOf(writeManualSettlement(*conn_, byHand(9, 2, 9), login())), manualChanged);
        const AutoSettleOutcome run = runAutoSettlement(*conn_, {}, login());
        QCOMPARE(run.settlements, qint64(1));   // invoice 5 only
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceInvoiceLine WHERE InvoiceMainID = 9"), 0);

        const StockOutcome second = receiveInvoice(*conn_, 5);
        QCOMPARE(second.kind, StockOutcome::Refused);
        QCOMPARE(second.message, invoiceSettledText);
        // An invoice received already keeps its own text.
        const StockOutcome again = receiveInvoice(*conn_, 9);
        QCOMPARE(again.kind, StockOutcome::Refused);
        QCOMPARE(again.message, invoiceTakenText);
        QVERIFY(value("SELECT BanlanceDate FROM Cg_InvoiceMain WHERE InvoiceMainID = 5").isNull());
        verifySettledOnce();
    }

    // Many workstations at once mixing every way of settling the same lines: nothing settled or
    // written off twice, no invoice taken by both tracks, and no step lost to a conflict.
    void raced_data()
    {
        QTest::addColumn<int>("workstations");
        QTest::newRow("8") << 8;
        QTest::newRow("32") << 32;
        // A larger count where the machine has the room: QORV_RACE_PROCESSES=64.
        if (const int more = qEnvironmentVariableIntValue("QORV_RACE_PROCESSES"); more > 32)
            QTest::newRow("QORV_RACE_PROCESSES") << more;
    }
    void raced()
    {
        QFETCH(int, workstations);
        addRows(*conn_);
        // Half the receipts unaudited: the runs and the manual settlements take them so, and the
        // clerks may change or delete them.
        conn_->exec("UPDATE Gy_InOutMain SET KFChecker = '' WHERE InOutMainID <= 3");
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QList<QStringList> args;
        for (int n = 0; n < workstations; ++n)
            args << QStringList {QStringLiteral("--mix"), db_, go, QString::number(n)};
        QStringList outcomes;
        QVERIFY(raceWorkers(args, go, outcomes));
        QCOMPARE(outcomes, QStringList(workstations, QStringLiteral("0")));
        verifySettledOnce();
        // Every settlement here settles its lines whole: a settled line still has the quantity
        // it was settled with.
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutSub s WHERE EXISTS (SELECT 1 FROM Kf_BalanceRelation r "
                       "WHERE r.InOutMainID = s.InOutMainID AND r.InOutSubID = s.InOutSubID) "
                       "AND ABS(COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.BalanceQuan, 0)) > 0.000001"),
                 0);
    }

    // A receipt settled (by a run or by hand) or written off, audited or not, is neither
    // changed nor deleted nor unaudited; once its settlement is deleted or its write-off
    // cancelled it is again. Steps: 'U' the receipt unaudited first, 'a' a run, 'm' by hand,
    // 'w' a write-off, 'c' its cancellation, 'd' the bills deleted; then the clerk's step.
    void receiptGuarded_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QChar>("clerk");
        QTest::addColumn<QString>("refusal");   // empty: done
        const QString settled = QStringLiteral("该单据已结算,不能修改或删除!");
        const QString noUnaudit = QStringLiteral("该单据已结算,不允许弃审!");
        QTest::newRow("unaudited, a run, changed") << "Ua" << QChar('e') << settled;
        QTest::newRow("unaudited, a run, deleted") << "Ua" << QChar('x') << settled;
        QTest::newRow("unaudited, by hand, changed") << "Um" << QChar('e') << settled;
        QTest::newRow("unaudited, by hand, deleted") << "Um" << QChar('x') << settled;
        QTest::newRow("unaudited, written off, changed") << "Uw" << QChar('e') << settled;
        QTest::newRow("unaudited, written off, deleted") << "Uw" << QChar('x') << settled;
        QTest::newRow("a run, unaudited") << "a" << QChar('u') << noUnaudit;
        QTest::newRow("by hand, unaudited") << "m" << QChar('u') << noUnaudit;
        QTest::newRow("written off, unaudited") << "w" << QChar('u') << noUnaudit;
        QTest::newRow("written off, cancelled, unaudited") << "wc" << QChar('u') << QString();
        QTest::newRow("unaudited, written off, cancelled, changed") << "Uwc" << QChar('e') << QString();
        QTest::newRow("unaudited, a run, its bill deleted, deleted") << "Uad" << QChar('x') << QString();
        QTest::newRow("a run, its bill deleted, unaudited") << "ad" << QChar('u') << QString();
    }
    void receiptGuarded()
    {
        QFETCH(QString, steps);
        QFETCH(QChar, clerk);
        QFETCH(QString, refusal);
        // Receipt 1 (M1 5) against invoice 5; receipt 2 stays open, so that a run always finds
        // receipts to settle.
        addReceipts(*conn_, {{1, "M1", 5}, {2, "M2", 9}});
        addInvoices(*conn_, {{5, "M1", 5}});
        for (const QChar s : steps) {
            if (s == 'U')
                QVERIFY(onReceipt(*conn_, 'u', 1).ok());
            else
                QCOMPARE(play(s), qint64(1));
        }
        const QString settledBefore = value("SELECT COALESCE(BalanceQuan, -1) FROM Gy_InOutSub "
                                            "WHERE InOutMainID = 1")
                                          .toString();
        const StockOutcome r = onReceipt(*conn_, char(clerk.unicode()), 1);
        if (refusal.isEmpty()) {
            QVERIFY2(r.ok(), qPrintable(r.message));
        } else {
            QCOMPARE(r.message, refusal);
            QCOMPARE(r.why, clerk == 'u' ? StockRefusalReason::KindGuard : StockRefusalReason::Settled);
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = 1 AND FactReceiptQuan = 5"), 1);
            QCOMPARE(value("SELECT COALESCE(BalanceQuan, -1) FROM Gy_InOutSub WHERE InOutMainID = 1").toString(),
                     settledBefore);
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = 1 AND "
                           "TRIM(COALESCE(KFChecker, '')) <> ''"),
                     steps.startsWith('U') ? 0 : 1);
            // The window's own question before a change says the same (an unaudit asks none).
            if (clerk != 'u')
                QCOMPARE(stockChangeRefusal(*conn_, purchaseReceiptPolicy(), 1), refusal);
        }
        verifySettledOnce();
    }

    // A workstation killed in the middle of a write-off leaves no line marked; the write-off can
    // then be made.
    void killedInTheMiddleOfAWriteOff()
    {
        addRows(*conn_);
        QVERIFY(killWhenHolding({"--hold-write-off", db_}));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceQuan IS NOT NULL OR BalanceDate IS NOT NULL"), 0);
        const WriteOffOutcome again = writeOffReceiptLines(*conn_, allLines(), writeOffRequest());
        QCOMPARE(again.kind, WriteOffOutcome::Done);
        QCOMPARE(again.marked, qint64(kInvoiceOfAReceipt));
        verifySettledOnce();
    }

    // A workstation killed in the middle of a manual settlement leaves nothing of it; the
    // settlement can then be made.
    void killedInTheMiddleOfAManualSettlement()
    {
        addRows(*conn_);
        QVERIFY(killWhenHolding({"--hold", db_}));
        for (const char* t : {"Kf_BalanceMain", "Kf_BalanceSub", "Kf_BalanceRelation", "Kf_BalanceInvoiceLine"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceQuan IS NOT NULL OR BalanceDate IS NOT NULL"), 0);
        QVERIFY(writeManualSettlement(*conn_, byHand(1, 1, 1), login()).ok());
        verifySettledOnce();
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = runAsWorker(app, "--mix", mixer))
        return *code;
    if (const auto code = runAsWorker(app, "--hold-write-off", writeOffHolder))
        return *code;
    if (const auto code = runAsWorker(app, "--hold", holder))
        return *code;
    TstSettledOnce tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_settled_once.moc"
