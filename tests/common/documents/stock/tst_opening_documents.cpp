// The warehouse's opening on a fresh account set: opening stock saved, changed and deleted with
// its batch rows; opening purchase receipts booked into the opening period and audited without
// posting; the opening period closed per warehouse; the end of the initialisation (current stock
// = opening stock, exactly once; opening entry refused afterwards), also through the warehouse
// parameters matched by item code; consignment receipts from a notice audited and unaudited.
// Several processes: a process killed in the middle of the end, two stations confirming the
// parameters at once, a consignment receipt audited from two stations.
#include "common/documents/docstate/own_document.h"
#include "common/documents/stock/opening_documents.h"
#include "common/documents/stock/purchase_receipt.h"
#include "database/procedures/opening_stock_procedures.h"
#include "platform/db/connection.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/store_workers.h"
#include "database/procedures/warehouse_period.h"
#include "tests/support/installation.h"
#include "tests/support/lock_waits.h"
#include "tests/support/worker_main.h"

#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace qorv;
using test::openSuite;

namespace {

const QDate loginDate(2026, 1, 10);

StockContext context(int check = 1)
{
    StockContext ctx;
    ctx.options.KF_Check = check;
    ctx.options.KF_Batch = 1;
    ctx.options.KF_Quan = 1;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.accYear = 2026;
    ctx.accPeriod = 1;
    ctx.areaColumnShown = false;
    return ctx;
}

StockLine line(const QString& material, double quantity, const QString& batch = QString())
{
    StockLine l;
    l.material = material;
    l.quantity = quantity;
    l.batch = batch;
    l.batchManaged = !batch.isEmpty();
    l.price = 2;
    l.amount = 2 * quantity;
    return l;
}

StockDocument document(const QString& warehouse, const QVector<StockLine>& lines)
{
    StockDocument d;
    d.header.warehouse = warehouse;
    d.header.date = loginDate;
    d.header.dept = QStringLiteral("D1");
    d.lines = lines;
    return d;
}

// The consignment receipt's header columns as its window's boxes fill them (the source notice's
// ReceiptID and ReceiptNum, supplier, transport way, carrier); empty codes are Null.
QVector<QPair<QString, QVariant>> consignmentHeader(qint64 noticeId, const QString& noticeNumber,
                                                    const QString& supplier, const QString& transferWay,
                                                    const QString& carrier)
{
    return {{QStringLiteral("ReceiptID"), noticeId == 0 ? QVariant() : QVariant(noticeId)},
            {QStringLiteral("ReceiptNum"), test::orNull(noticeNumber)},
            {QStringLiteral("SupplierCode"), test::orNull(supplier)},
            {QStringLiteral("TransferWayCode"), test::orNull(transferWay)},
            {QStringLiteral("TranCompanyCode"), test::orNull(carrier)}};
}

// A consignment receipt of `lines` from notice `notice` (0: none).
StockDocument consignment(qint64 notice, const QVector<StockLine>& lines, bool red = false)
{
    StockDocument d = document(QStringLiteral("W1"), lines);
    d.header.red = red;
    d.header.extra = consignmentHeader(notice, notice ? QStringLiteral("SL%1").arg(notice) : QString(),
                                       QStringLiteral("S1"), QString(), QString());
    for (StockLine& l : d.lines)
        l.extra = {red ? -l.quantity : l.quantity, 1.5};
    return d;
}

// "--confirm <database>": confirms the warehouse parameters once and prints the outcome and
// the positions carried.
int confirmer(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const InitialisationOutcome r = confirmWarehouseParameters(c, loadWarehouseParameters(c));
    std::printf("%d %d\n", int(r.kind), r.positions);
    return 0;
}

// "--finish-hold <database>": ends the initialisation inside an open transaction and waits
// there, after the carry, until it is killed.
int finishHolder(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    Transaction tx(c);
    if (!finishStockInitialisation(c).ok())
        return 2;
    test::holdUntilKilled();
    return 3;
}

// "--audit <database> <id>": audits the consignment receipt once and prints its outcome.
int auditor(const QStringList& args) { return test::auditOnce(consignmentReceiptPolicy(), context(), args); }

// "--settle", "--unaudit", "--unaudit-hold": of the opening purchase receipt (store_workers.h).
int settler(const QStringList& args) { return test::settleOnce(args); }
int unauditor(const QStringList& args) { return test::unauditOnce(openingReceiptPolicy(), context(), args); }
int unauditHolder(const QStringList& args) { return test::unauditAndHold(openingReceiptPolicy(), context(), args); }

}   // namespace

class TstOpeningDocuments : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    double stock(const QString& wh, const QString& material, const QString& batch = QString())
    {
        return value(
                   "SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE WhCode = ? AND MNumber = ? AND BatchNum = ?",
                   {wh, material, batch})
            .toDouble();
    }
    double noticeReceived(int line)
    {
        return value("SELECT COALESCE(FactReceiptQuan, 0) FROM Cg_PurReciptSub WHERE PurReciptMainID = 70 "
                     "AND PurReciptSubID = ?",
                     {line})
            .toDouble();
    }
    qint64 savedOpening(const QString& warehouse, const QVector<StockLine>& lines)
    {
        StockDocument d = document(warehouse, lines);
        return saveOpeningStock(*conn_, d, context(), loginDate).ok() ? d.header.id : 0;
    }
    // An opening purchase receipt saved and audited.
    qint64 auditedOpeningReceipt()
    {
        StockDocument d = document("W1", {line("M1", 5)});
        if (!saveStockDocument(*conn_, openingReceiptPolicy(), d, context()).ok())
            return 0;
        return auditStockDocument(*conn_, openingReceiptPolicy(), d.header.id, context()).ok() ? d.header.id : 0;
    }
    QString checkerOf(qint64 id)
    {
        return value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString().trimmed();
    }
    qint64 savedConsignment(const StockDocument& doc)
    {
        StockDocument d = doc;
        return saveStockDocument(*conn_, consignmentReceiptPolicy(), d, context()).ok() ? d.header.id : 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBOPEN"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        test::addWarehouse(*conn_, "W2");
        for (int i = 1; i <= 4; ++i)
            test::addMaterial(*conn_, QStringLiteral("M%1").arg(i));
        conn_->exec("UPDATE Gy_Material SET ispcgl = 1 WHERE MNumber = 'M3'");
        conn_->exec("UPDATE Gy_Material SET Isbzqgl = 1 WHERE MNumber = 'M4'");
        // Two stock units make one purchase unit.
        conn_->exec("UPDATE Gy_Material SET purinvcon1 = 2, purinvcon2 = 1");
        conn_->exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '印刷车间')");
        conn_->exec("INSERT INTO Gy_Czygl (czybm, czymc) VALUES ('001', '张三')");
        conn_->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W1')");
        conn_->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W2')");
        test::addPeriods(*conn_, 2026);
        conn_->exec("UPDATE Gy_kjrlb SET beginflag = CASE WHEN Period = 1 THEN 1 ELSE 0 END");
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        for (const char* t : {"KF_BalanceRelation", "kf_batch", "Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutSub",
                              "Gy_InOutMain", "Kf_StartSub", "KF_StartMain", "Cg_PurReciptSub", "Cg_PurReciptMain"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn_->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0, FreezeFlag = 0");
        conn_->exec("UPDATE Gy_Material SET purinvcon1 = 2, purinvcon2 = 1");
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 0");
        conn_->exec("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' "
                    "AND ItemCode IN ('KFInit', 'KFStartIntoQuan')");
        Transaction tx(*conn_);
        conn_->exec(
            "INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, Checker) "
            "VALUES (70, '1104', 'SL70', 'W1', 'S1', '主管.李四')");
        int n = 0;
        for (const char* m : {"M1", "M3", "M1"})
            conn_->exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, "
                        "FactReceiptQuan, IsPonderation) VALUES (70, ?, ?, 5, 0, 0)",
                        {++n, QString::fromLatin1(m)});
        tx.commit();
    }

    // Opening stock: a new document draws number and id; its lines are numbered from 1 and each
    // line with a batch has its kf_batch row (isqc 0); a change rebuilds them; the delete takes
    // header, lines and batch rows, leaving other documents' batch rows alone.
    void openingStockSavedChangedDeleted()
    {
        conn_->exec("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum) VALUES (1, 1, "
                    "'W1', 'M3', 'X')");
        StockDocument d = document("W1", {line("M1", 5), line("M3", 4, "B1")});
        d.header.billNum = QStringLiteral("typed");
        d.header.extra = {{QStringLiteral("SupplierCode"), QStringLiteral("S1")}};
        const StockOutcome r = saveOpeningStock(*conn_, d, context(), loginDate);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QVERIFY(d.header.id != 0);
        QVERIFY(d.header.billNum != QLatin1String("typed"));
        QCOMPARE(r.message, QStringLiteral("单据保存完毕! 单据号:") + d.header.billNum);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_StartSub WHERE StartMainId = ?", {d.header.id}).toInt(), 2);
        QCOMPARE(value("SELECT SupplierCode FROM KF_StartMain WHERE StartMainId = ?", {d.header.id}).toString(), "S1");
        QCOMPARE(value("SELECT SubTableNum FROM kf_batch WHERE FatherTableNum = ? AND isqc = 0", {d.header.id}).toInt(),
                 2);

        QCOMPARE(value("SELECT BatchNum FROM Kf_StartSub WHERE StartMainId = ? AND StartSubId = 2", {d.header.id})
                     .toString()
                     .trimmed(),
                 "B1");
        // Changed as the window changes the document it shows: its stored id and number kept.
        StockDocument changed = d;
        changed.lines = {line("M3", 6, "B2"), line("M2", 1)};
        QVERIFY(saveOpeningStock(*conn_, changed, context(), loginDate).ok());
        QCOMPARE(changed.header.id, d.header.id);
        QCOMPARE(value("SELECT BatchNum FROM kf_batch WHERE FatherTableNum = ? AND isqc = 0", {d.header.id}).toString(),
                 "B2");
        QCOMPARE(value("SELECT SubTableNum FROM kf_batch WHERE FatherTableNum = ? AND isqc = 0", {d.header.id}).toInt(),
                 1);

        QVERIFY(deleteOpeningStock(*conn_, d.header.id).ok());
        QCOMPARE(value("SELECT COUNT(*) FROM KF_StartMain").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_StartSub").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM kf_batch").toInt(), 1);
    }

    void openingStockRefusals_data()
    {
        QTest::addColumn<QVector<StockLine>>("lines");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        StockLine expired = line("M4", 1);
        expired.shelfLife = true;
        expired.expiry = loginDate.addDays(-1);
        StockLine dueToday = expired;
        dueToday.expiry = loginDate;
        StockLine noExpiry = expired;
        noExpiry.expiry = QDate();
        StockLine noBatch = line("M3", 1);
        noBatch.batchManaged = true;
        QTest::newRow("no line") << QVector<StockLine> {} << ""
                                 << "单据分录行数不能为零!";
        QTest::newRow("batch") << QVector<StockLine> {line("M1", 1), noBatch} << ""
                               << "(第 2 条单据分录)-物料设置为批次管理,批号不能为空!";
        QTest::newRow("expiry missing") << QVector<StockLine> {noExpiry} << ""
                                        << "(第 1 条单据分录)-物料设置为保质期管理,失效日期不能为空!";
        QTest::newRow("expired before login") << QVector<StockLine> {expired} << ""
                                              << "(第 1 条单据分录)-失效日期不能小于单据日期!";
        QTest::newRow("expiry on login date") << QVector<StockLine> {dueToday} << ""
                                              << "";
        QTest::newRow("warehouse closed")
            << QVector<StockLine> {line("M1", 1)} << "UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE WhCode = 'W1'"
            << warehouseOpeningClosedText;
        QTest::newRow("initialisation finished")
            << QVector<StockLine> {line("M1", 1)}
            << "UPDATE Gy_AccInformation SET ItemValue = '1' WHERE ItemCode = 'KFInit'" << openingEntryRefusedText;
    }
    void openingStockRefusals()
    {
        QFETCH(QVector<StockLine>, lines);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        if (!setup.isEmpty())
            conn_->exec(setup);
        StockDocument d = document("W1", lines);
        const StockOutcome r = saveOpeningStock(*conn_, d, context(), loginDate);
        QCOMPARE(r.message, message.isEmpty() ? QStringLiteral("单据保存完毕! 单据号:") + d.header.billNum : message);
        QCOMPARE(value("SELECT COUNT(*) FROM KF_StartMain").toInt(), message.isEmpty() ? 1 : 0);
    }

    // Opening purchase receipts go into the opening period whatever their date (a closed month
    // refuses nothing, not even the opening period's own close) and their audit records the
    // auditor only: no stock, no batch row.
    void openingReceiptInTheOpeningPeriod()
    {
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 1 WHERE KjYear = 2026 AND Period = 3");
        StockDocument d = document("W1", {line("M1", 5), line("M3", 2, "B1")});
        d.header.date = QDate(2026, 3, 20);
        d.lines[0].extra = {5.0, 0.0};
        StockOutcome r = saveStockDocument(*conn_, openingReceiptPolicy(), d, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        const RecordSet h = conn_->query(
            "SELECT kjYear, Period, OperType, BillCode FROM Gy_InOutMain WHERE InOutMainID = ?", {d.header.id});
        QCOMPARE(h.first().toInt(0), 2026);
        QCOMPARE(h.first().toInt(1), 1);
        QCOMPARE(h.first().string(2).trimmed(), QStringLiteral("采购入库"));
        QCOMPARE(h.first().string(3).trimmed(), QStringLiteral("1211"));
        QCOMPARE(value("SELECT QuanReceipt FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 1", {d.header.id})
                     .toDouble(),
                 5.0);
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 1 WHERE KjYear = 2026 AND Period = 1");
        r = auditStockDocument(*conn_, openingReceiptPolicy(), d.header.id, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {d.header.id}).toString(),
                 "主管.张三");
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuan").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM kf_batch").toInt(), 0);
        QCOMPARE(auditStockDocument(*conn_, openingReceiptPolicy(), d.header.id, context()).why,
                 StockRefusalReason::AlreadyAudited);
        QVERIFY(unauditStockDocument(*conn_, openingReceiptPolicy(), d.header.id, context()).ok());
        QVERIFY(deleteStockDocument(*conn_, openingReceiptPolicy(), d.header.id).ok());
    }

    // The opening receipt's save takes a material on two lines and an expiry date before the
    // document's; the consignment receipt's refuses both.
    void receiptLineChecks_data()
    {
        QTest::addColumn<bool>("opening");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("opening, same material twice") << true << false << "";
        QTest::newRow("opening, expired") << true << true << "";
        QTest::newRow("consignment, same material twice") << false << false << "(第 1 行分录)-物料编码重复!";
        QTest::newRow("consignment, expired") << false << true << "(第 1 行分录)-失效日期不能小于单据日期!";
    }
    void receiptLineChecks()
    {
        QFETCH(bool, opening);
        QFETCH(bool, expired);
        QFETCH(QString, refusal);
        StockLine l = line("M4", 1);
        l.shelfLife = true;
        l.expiry = loginDate.addDays(expired ? -1 : 30);
        StockDocument d =
            consignment(70, expired ? QVector<StockLine> {l} : QVector<StockLine> {line("M1", 1), line("M1", 2)});
        const StockOutcome r =
            saveStockDocument(*conn_, opening ? openingReceiptPolicy() : consignmentReceiptPolicy(), d, context());
        QCOMPARE(r.message, refusal.isEmpty() ? QStringLiteral("单据保存完毕! 单据号:") + d.header.billNum : refusal);
    }

    // The unaudit of an opening purchase receipt is stopped by a settlement only: closed, costed
    // or posted, it is unaudited all the same (its audit posted nothing).
    void openingReceiptUnauditGuard_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("settled") << "INSERT INTO KF_BalanceRelation (BalanceMainID, InOutMainID) VALUES (1, ?)"
                                 << "该单据已结算,不能修改或删除!";
        QTest::newRow("closed") << "UPDATE Gy_InOutMain SET CheckFlag = 1 WHERE InOutMainID = ?"
                                << "";
        QTest::newRow("costed") << "UPDATE Gy_InOutMain SET ChhsChecker = 'x' WHERE InOutMainID = ?"
                                << "";
        QTest::newRow("posted") << "UPDATE Gy_InOutMain SET ChalkitupMan = 'x' WHERE InOutMainID = ?"
                                << "";
    }
    void openingReceiptUnauditGuard()
    {
        QFETCH(QString, mark);
        QFETCH(QString, refusal);
        const qint64 id = auditedOpeningReceipt();
        QVERIFY(id != 0);
        conn_->exec(mark, {id});
        const StockOutcome r = unauditStockDocument(*conn_, openingReceiptPolicy(), id, context());
        QCOMPARE(r.ok(), refusal.isEmpty());
        QCOMPARE(r.message, refusal);
        QCOMPARE(checkerOf(id), refusal.isEmpty() ? QString() : QStringLiteral("主管.张三"));
    }

    // Stations settling and unauditing one audited opening receipt at the same moment: it ends
    // either settled and audited or unaudited and unsettled, never both. A station killed inside
    // its unaudit leaves it audited.
    void settledOrUnauditedNeverBoth()
    {
        const qint64 held = auditedOpeningReceipt();
        QVERIFY(test::killWhenHolding({"--unaudit-hold", db_, QString::number(held)}));
        QCOMPARE(checkerOf(held), QStringLiteral("主管.张三"));
        for (int round = 0; round < 3; ++round) {
            init();
            const qint64 id = auditedOpeningReceipt();
            QVERIFY(id != 0);
            QList<QStringList> workers;
            for (int i = 0; i < 8; ++i)
                workers << (i % 2 ? QStringList {"--settle", db_, QString::number(id), QString::number(i)}
                                  : QStringList {"--unaudit", db_, QString::number(id)});
            QList<QByteArray> outputs;
            QVERIFY(test::runWorkers(workers, 120000, outputs));
            int settled = 0, unaudited = 0;
            for (const QByteArray& o : outputs) {
                settled += o.trimmed() == "settled";
                unaudited += o.trimmed() == QByteArray::number(int(StockOutcome::Done));
            }
            QVERIFY2((settled == 0) != (unaudited == 0),
                     qPrintable(QStringLiteral("%1 %2").arg(settled).arg(unaudited)));
            QVERIFY(unaudited <= 1);
            const int relations = value("SELECT COUNT(*) FROM KF_BalanceRelation WHERE InOutMainID = ?", {id}).toInt();
            QCOMPARE(relations, settled);
            QCOMPARE(checkerOf(id).isEmpty(), unaudited == 1);
        }
    }

    // The opening period closed per warehouse (the lists follow), the end refused while one is
    // open, then the end: KFInit set, every flag open, current stock = the opening stock summed
    // by position; opening entry refused afterwards; a second end changes nothing.
    void initialisationEnded()
    {
        QVERIFY(savedOpening("W1", {line("M1", 5), line("M3", 4, "B1")}) != 0);
        QVERIFY(savedOpening("W1", {line("M1", 2)}) != 0);
        const qint64 w2 = savedOpening("W2", {line("M2", 7)});
        QVERIFY(w2 != 0);
        StockDocument receipt = document("W1", {line("M2", 3)});
        QVERIFY(saveStockDocument(*conn_, openingReceiptPolicy(), receipt, context()).ok());

        QCOMPARE(openingWarehouses(*conn_, "001", true).size(), 2);
        QCOMPARE(closeOpeningPeriods(*conn_, {}, "主管.张三", true).message, QStringLiteral("您没有选仓库,请先选择!"));
        OpeningCloseOutcome c = closeOpeningPeriods(*conn_, {"W1"}, "主管.张三", true);
        QVERIFY(c.ok());
        QCOMPARE(c.message, QStringLiteral("结帐成功!"));
        QCOMPARE(openingWarehouses(*conn_, "001", true), (QVector<QPair<QString, QString>> {{"W2", "仓库W2"}}));
        QCOMPARE(openingWarehouses(*conn_, "001", false), (QVector<QPair<QString, QString>> {{"W1", "仓库W1"}}));
        StockDocument late = document("W1", {line("M1", 1)});
        QCOMPARE(saveOpeningStock(*conn_, late, context(), loginDate).message, warehouseOpeningClosedText);

        // The carry alone carries nothing while the initialisation is open: the opening lines
        // may change until its end, which carries them.
        QCOMPARE(carryOpeningStock(*conn_), 0);
        QCOMPARE(value("SELECT ItemValue FROM Gy_AccInformation WHERE ItemCode = 'KFStartIntoQuan'").toString(), "0");

        InitialisationOutcome f = finishStockInitialisation(*conn_);
        QCOMPARE(f.kind, InitialisationOutcome::Refused);
        QCOMPARE(f.message, QStringLiteral("未完成期初结帐,不能进行初始化完成操作!"));
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuan").toInt(), 0);
        QVERIFY(closeOpeningPeriods(*conn_, {"W2"}, "主管.张三", true).ok());
        // A position in stock already (a consignment receipt audited meanwhile) is added to.
        conn_->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, EndQuan) VALUES ('M2', 'W2', 1)");

        f = finishStockInitialisation(*conn_);
        QVERIFY2(f.ok(), qPrintable(f.message));
        QCOMPARE(f.message, QStringLiteral("初始化完成设置成功!"));
        QCOMPARE(f.positions, 3);
        QCOMPARE(value("SELECT ItemValue FROM Gy_AccInformation WHERE ItemCode = 'KFInit'").toString(), "1");
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_Warehouse WHERE EndDealFlagWh <> 0").toInt(), 0);
        QCOMPARE(stock("W1", "M1"), 7.0);
        QCOMPARE(stock("W1", "M3", "B1"), 4.0);
        QCOMPARE(stock("W2", "M2"), 8.0);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuan WHERE WhCode = 'W2' AND MNumber = 'M2'").toInt(), 1);
        QCOMPARE(stock("W1", "M2"), 0.0);

        f = finishStockInitialisation(*conn_);
        QCOMPARE(f.kind, InitialisationOutcome::Already);
        QCOMPARE(f.message, initialisationFinishedText);
        QCOMPARE(conn_->callProcedure("KF_SP_StartIntoQuan").value(0).toInt(), 0);
        QCOMPARE(stock("W1", "M1"), 7.0);
        // Current stock rebuilt from the posted movements keeps the opening stock carried.
        rebuildCurrentStock(*conn_, QStringLiteral("W1"));
        QCOMPARE(stock("W1", "M1"), 7.0);
        QCOMPARE(stock("W1", "M3", "B1"), 4.0);
        rebuildCurrentStock(*conn_);
        QCOMPARE(stock("W1", "M1"), 7.0);
        QCOMPARE(stock("W2", "M2"), 7.0);   // the row added above by hand has no movement

        // Opening entry refused afterwards, and the opening close too.
        QCOMPARE(saveOpeningStock(*conn_, late, context(), loginDate).message, openingEntryRefusedText);
        QCOMPARE(deleteOpeningStock(*conn_, w2).message, openingEntryRefusedText);
        StockDocument another = document("W1", {line("M1", 1)});
        QCOMPARE(saveStockDocument(*conn_, openingReceiptPolicy(), another, context()).message,
                 openingEntryRefusedText);
        QCOMPARE(deleteStockDocument(*conn_, openingReceiptPolicy(), receipt.header.id).message,
                 openingEntryRefusedText);
        QCOMPARE(closeOpeningPeriods(*conn_, {"W1"}, "主管.张三", false).message,
                 QStringLiteral("恢复结帐失败,系统恢复到初始状态!"));
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_Warehouse WHERE EndDealFlagWh <> 0").toInt(), 0);
    }

    // The parameters are matched by their item codes, whatever the order of their DataType;
    // the dependency rule holds; the confirmation writes them and ends the initialisation (no
    // opening close asked), and once it has, a second confirmation writes nothing.
    void warehouseParameters()
    {
        conn_->exec("UPDATE Gy_AccInformation SET DataType = 10 - DataType WHERE SystemCode = 'KF' AND DataType > 0");
        conn_->exec("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' "
                    "AND ItemCode IN ('KF_Quan', 'KF_Allow', 'KF_Check')");
        QVector<int> v = loadWarehouseParameters(*conn_);
        QCOMPARE(v, (QVector<int> {0, 0, 0, 0, 0, 0, 1, 0, 1}));
        v[1] = 1;
        v[2] = 1;
        v[5] = 0;
        v[7] = 1;
        QVERIFY(savedOpening("W1", {line("M1", 5)}) != 0);
        InitialisationOutcome r = confirmWarehouseParameters(*conn_, v);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.message, QStringLiteral("参数信息保存完毕!"));
        QCOMPARE(loadWarehouseParameters(*conn_), (QVector<int> {0, 1, 1, 0, 0, 0, 1, 0, 1}));
        QCOMPARE(value("SELECT ItemValue FROM Gy_AccInformation WHERE ItemCode = 'KFInit'").toString(), "1");
        QCOMPARE(stock("W1", "M1"), 5.0);
        v[0] = 1;
        r = confirmWarehouseParameters(*conn_, v);
        QCOMPARE(r.kind, InitialisationOutcome::Already);
        QCOMPARE(loadWarehouseParameters(*conn_).at(0), 0);
        QCOMPARE(stock("W1", "M1"), 5.0);
        conn_->exec("UPDATE Gy_AccInformation SET DataType = 10 - DataType WHERE SystemCode = 'KF' AND DataType > 0");
        conn_->exec("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode <> 'KF_Check'");
    }

    // A consignment receipt from a notice, audited: posted under its own id, its batch rows
    // with their OutGasQuan, the notice's received quantities up in the purchase unit (spread
    // over the lines of the material); unaudited: all of it back. Red: the other way round.
    // Without stock posting only the auditor changes.
    void consignmentFromNotice()
    {
        const qint64 id = savedConsignment(consignment(70, {line("M1", 14), line("M3", 4, "B7")}));
        QVERIFY(id != 0);
        QCOMPARE(value("SELECT OperType FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(), "代储入库");
        QCOMPARE(value("SELECT ReceiptID FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toLongLong(), 70);
        StockOutcome r = auditStockDocument(*conn_, consignmentReceiptPolicy(), id, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(stock("W1", "M1"), 14.0);
        QCOMPARE(stock("W1", "M3", "B7"), 4.0);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuanMove WHERE InOutMainID = ?", {id}).toInt(), 2);
        QCOMPARE(value("SELECT OutGasQuan FROM kf_batch WHERE FatherTableNum = ?", {id}).toDouble(), 1.5);
        QCOMPARE(noticeReceived(1), 5.0);
        QCOMPARE(noticeReceived(3), 2.0);
        QCOMPARE(noticeReceived(2), 2.0);
        r = unauditStockDocument(*conn_, consignmentReceiptPolicy(), id, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(stock("W1", "M1"), 0.0);
        QCOMPARE(value("SELECT COUNT(*) FROM kf_batch").toInt(), 0);
        QCOMPARE(noticeReceived(1) + noticeReceived(2) + noticeReceived(3), 0.0);

        const qint64 unposted = savedConsignment(consignment(70, {line("M1", 2)}));
        QVERIFY(auditStockDocument(*conn_, consignmentReceiptPolicy(), unposted, context(0)).ok());
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuan WHERE EndQuan <> 0").toInt(), 0);
        QCOMPARE(noticeReceived(1), 0.0);

        const qint64 none = savedConsignment(consignment(0, {line("M2", 2)}));
        QVERIFY(auditStockDocument(*conn_, consignmentReceiptPolicy(), none, context()).ok());
        QCOMPARE(stock("W1", "M2"), 2.0);

        const qint64 first = savedConsignment(consignment(70, {line("M1", 6)}));
        QVERIFY(auditStockDocument(*conn_, consignmentReceiptPolicy(), first, context()).ok());
        const qint64 red = savedConsignment(consignment(70, {line("M1", 2)}, true));
        QVERIFY(auditStockDocument(*conn_, consignmentReceiptPolicy(), red, context()).ok());
        QCOMPARE(noticeReceived(1), 2.0);
        QCOMPARE(stock("W1", "M1"), 4.0);
        conn_->exec("INSERT INTO KF_BalanceRelation (BalanceMainID, InOutMainID) VALUES (1, ?)", {first});
        QCOMPARE(unauditStockDocument(*conn_, consignmentReceiptPolicy(), first, context()).message,
                 QStringLiteral("该单据已结算,不能修改或删除!"));
    }

    // What a consignment receipt's posting writes into its notice's lines (1, 3: M1; 2: M3; five
    // purchase units each, two stock units making one) and its unposting takes back: each
    // material's sum fills the lines in line order up to what each announces (a weighed line its
    // net weight) with the rest on the last one; a red receipt gives back from the last line on
    // with the rest off the first; a material without factors gives nothing. The unaudit leaves
    // the notice as it found it.
    void consignmentNoticeFilledAndTakenBack_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QVector<StockLine>>("lines");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QVector<double>>("audited");
        const auto rows = [](std::initializer_list<StockLine> l) { return QVector<StockLine>(l); };
        QTest::newRow("in line order") << "" << rows({line("M1", 14), line("M3", 4, "B7")}) << false
                                       << QVector<double> {5, 2, 2};
        QTest::newRow("beyond the notice, on the last line")
            << "" << rows({line("M1", 30)}) << false << QVector<double> {5, 0, 10};
        QTest::newRow("weighed by its net weight")
            << "UPDATE Cg_PurReciptSub SET IsPonderation = 1, HshNetW = 3 WHERE PurReciptSubID = 1"
            << rows({line("M1", 14)}) << false << QVector<double> {3, 0, 4};
        QTest::newRow("no factors, nothing")
            << "UPDATE Gy_Material SET purinvcon1 = 0 WHERE MNumber = 'M3'"
            << rows({line("M1", 2), line("M3", 4, "B7")}) << false << QVector<double> {1, 0, 0};
        QTest::newRow("red, from the last line")
            << "UPDATE Cg_PurReciptSub SET FactReceiptQuan = CASE PurReciptSubID WHEN 1 THEN 5 WHEN 3 THEN 2 ELSE 0 END"
            << rows({line("M1", 6)}) << true << QVector<double> {4, 0, 0};
        QTest::newRow("red beyond, off the first line")
            << "UPDATE Cg_PurReciptSub SET FactReceiptQuan = CASE PurReciptSubID WHEN 1 THEN 1 ELSE 0 END"
            << rows({line("M1", 6)}) << true << QVector<double> {-2, 0, 0};
    }
    void consignmentNoticeFilledAndTakenBack()
    {
        QFETCH(QString, setup);
        QFETCH(QVector<StockLine>, lines);
        QFETCH(bool, red);
        QFETCH(QVector<double>, audited);
        // Stock for a red receipt to take out, brought in without a notice.
        QVERIFY(auditStockDocument(*conn_, consignmentReceiptPolicy(),
                                   savedConsignment(consignment(0, {line("M1", 20), line("M3", 20, "B7")})), context())
                    .ok());
        if (!setup.isEmpty())
            conn_->exec(setup);
        const QVector<double> before {noticeReceived(1), noticeReceived(2), noticeReceived(3)};
        const qint64 id = savedConsignment(consignment(70, lines, red));
        QVERIFY(id != 0);
        StockOutcome r = auditStockDocument(*conn_, consignmentReceiptPolicy(), id, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE((QVector<double> {noticeReceived(1), noticeReceived(2), noticeReceived(3)}), audited);
        r = unauditStockDocument(*conn_, consignmentReceiptPolicy(), id, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE((QVector<double> {noticeReceived(1), noticeReceived(2), noticeReceived(3)}), before);
    }

    // Mended: the unaudit of a consignment receipt that was audited without posting (the option
    // off then) takes nothing from its notice, which it never gave anything.
    void consignmentNeverPostedTakesNothingBackMended()
    {
        conn_->exec("UPDATE Cg_PurReciptSub SET FactReceiptQuan = 5 WHERE PurReciptSubID = 1");
        const qint64 id = savedConsignment(consignment(70, {line("M1", 4)}));
        QVERIFY(auditStockDocument(*conn_, consignmentReceiptPolicy(), id, context(0)).ok());
        const StockOutcome r = unauditStockDocument(*conn_, consignmentReceiptPolicy(), id, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(noticeReceived(1), 5.0);
        QCOMPARE(checkerOf(id), QString());
    }

    // The inspection question of a new consignment receipt lists the lines' materials whose
    // first notice line has no grade; an exempt notice, a missing one or graded lines ask nothing.
    void inspectionQuestion_data()
    {
        QTest::addColumn<qint64>("notice");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("materials");
        QTest::addColumn<QString>("question");
        const QString asked = QStringLiteral("下列物料没有进行检验且不是免检产品，是否入库？\n\n");
        QTest::newRow("two ungraded") << qint64(70) << "" << QStringList {"M3", "M2", "M1 "}
                                      << asked + "     M3  物料M3     M1  物料M1";
        // M1's first line is graded: its second one does not count.
        QTest::newRow("first line graded")
            << qint64(70) << "UPDATE Cg_PurReciptSub SET GradeCode = 'A' WHERE PurReciptSubID <> 3"
            << QStringList {"M1", "M3"} << "";
        QTest::newRow("exempt") << qint64(70) << "UPDATE Cg_PurReciptMain SET NotCheck = 1" << QStringList {"M1"} << "";
        QTest::newRow("no notice") << qint64(0) << "" << QStringList {"M1"} << "";
    }
    void inspectionQuestion()
    {
        QFETCH(qint64, notice);
        QFETCH(QString, setup);
        QFETCH(QStringList, materials);
        QFETCH(QString, question);
        if (!setup.isEmpty())
            conn_->exec(setup);
        QCOMPARE(consignmentInspectionQuestion(*conn_, notice, materials), question);
    }

    // A modified consignment or opening receipt whose notice box is empty keeps its stored notice.
    void modifiedReceiptKeepsItsNotice()
    {
        for (const StockPolicy* kind : {&consignmentReceiptPolicy(), &openingReceiptPolicy()}) {
            StockDocument d = consignment(70, {line("M1", 2)});
            QVERIFY(saveStockDocument(*conn_, *kind, d, context()).ok());
            d.header.extra = consignmentHeader(0, QString(), QStringLiteral("S1"), QString(), QString());
            QVERIFY(saveStockDocument(*conn_, *kind, d, context()).ok());
            QCOMPARE(value("SELECT ReceiptID FROM Gy_InOutMain WHERE InOutMainID = ?", {d.header.id}).toLongLong(), 70);
            QCOMPARE(value("SELECT ReceiptNum FROM Gy_InOutMain WHERE InOutMainID = ?", {d.header.id}).toString(),
                     "SL70");
        }
    }

    // The line views of the consignment, opening and other receipts, of the opening stock and of
    // the material issue give the plan price the line stored (not the material's) and the grade's
    // name, or its code while the grade table does not know it.
    void linesViews_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("billCode");
        QTest::newRow("consignment") << "Kf_V_Consignment"
                                     << "1220";
        QTest::newRow("opening receipt") << "KF_V_StartStockIn"
                                         << "1211";
        QTest::newRow("other receipt") << "KF_V_OtherIn"
                                       << "1203";
        QTest::newRow("opening stock") << "KF_V_Start"
                                       << "";
        QTest::newRow("material issue") << "Kf_V_MateOut"
                                        << "1204";
    }
    void linesViews()
    {
        QFETCH(QString, view);
        QFETCH(QString, billCode);
        conn_->exec("DELETE FROM qc_grade");
        conn_->exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('G1', ?)", {QStringLiteral("一等品")});
        conn_->exec("UPDATE Gy_Material SET planprice = 9 WHERE MNumber = 'M1'");
        if (billCode.isEmpty()) {
            conn_->exec(
                "INSERT INTO KF_StartMain (StartMainId, BillNum, BillCode, WhCode) VALUES (5, 'QC5', '1213', 'W1')");
            conn_->exec("INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, Quan, PlanPrice, gradecode) "
                        "VALUES (5, 1, 'M1', 1, 3, 'G1'), (5, 2, 'M1', 1, 3, 'G2')");
        } else {
            conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag) VALUES (5, ?, "
                        "'X5', 'W1', 1)",
                        {billCode});
            conn_->exec(
                "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, PlanPrice, GradeCode) "
                "VALUES (5, 1, 'M1', 1, 3, 'G1'), (5, 2, 'M1', 1, 3, 'G2')");
        }
        const RecordSet rs = conn_->query(QStringLiteral("SELECT PlanPrice, GradeName FROM %1").arg(view));
        QStringList grades;
        for (const Row& r : rs) {
            QCOMPARE(r.toDouble(0), 3.0);
            grades << r.string(1).trimmed();
        }
        grades.sort();
        QCOMPARE(grades, (QStringList {QStringLiteral("G2"), QStringLiteral("一等品")}));
        conn_->exec("UPDATE Gy_Material SET planprice = 0");
    }

    // What each receipt kind's fill takes from a notice line: the consignment receipt a weighed
    // line's net weight and an unweighed one's quantity (its regular quantity on a red receipt),
    // with the line's own auxiliary quantity; the opening receipt the quantity whatever the
    // weighing; the purchase receipt the net weight or regular quantity, converting the
    // auxiliary quantity from what is open (1:1 here). Two stock units make a purchase unit.
    // Every kind takes the line's grade with its name.
    void noticeLineFills_data()
    {
        QTest::addColumn<int>("kind");   // 0 purchase receipt, 1 consignment, 2 opening receipt
        QTest::addColumn<bool>("red");
        QTest::addColumn<int>("weighed");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("regular");
        QTest::addColumn<double>("netWeight");
        QTest::addColumn<double>("received");
        QTest::addColumn<double>("assi");
        QTest::addColumn<double>("filled");   // in stock units; 0: the line is passed over
        QTest::addColumn<double>("filledAssi");
        // blue, not weighed, own auxiliary quantity 10 of a line 40 of 100 received
        QTest::newRow("consignment open, own aux")
            << 1 << false << 0 << 100.0 << 90.0 << 0.0 << 40.0 << 10.0 << 120.0 << 10.0;
        QTest::newRow("opening open") << 2 << false << 0 << 100.0 << 90.0 << 0.0 << 40.0 << 10.0 << 120.0 << 60.0;
        QTest::newRow("purchase regular, aux converted")
            << 0 << false << 0 << 100.0 << 90.0 << 0.0 << 40.0 << 10.0 << 100.0 << 50.0;
        // blue, weighed 98.5 of 100, no auxiliary quantity of its own
        QTest::newRow("consignment weighed, no aux")
            << 1 << false << 1 << 100.0 << 100.0 << 98.5 << 0.0 << 0.0 << 197.0 << 0.0;
        QTest::newRow("opening weighed") << 2 << false << 1 << 100.0 << 100.0 << 98.5 << 0.0 << 0.0 << 200.0 << 100.0;
        QTest::newRow("purchase weighed") << 0 << false << 1 << 100.0 << 100.0 << 98.5 << 0.0 << 0.0 << 197.0 << 98.5;
        // red, a return line of 10 (regular 8), 3 returned, own auxiliary quantity 4
        QTest::newRow("consignment red regular")
            << 1 << true << 0 << -10.0 << -8.0 << 0.0 << -3.0 << 4.0 << 10.0 << 4.0;
        QTest::newRow("opening red quantity") << 2 << true << 0 << -10.0 << -8.0 << 0.0 << -3.0 << 4.0 << 14.0 << 7.0;
        QTest::newRow("consignment red weighed")
            << 1 << true << 1 << -10.0 << -8.0 << -6.0 << -1.0 << 0.0 << 10.0 << 0.0;
        // fully received: passed over
        QTest::newRow("consignment received") << 1 << false << 0 << 5.0 << 5.0 << 0.0 << 5.0 << 2.0 << 0.0 << 0.0;
    }
    void noticeLineFills()
    {
        QFETCH(int, kind);
        QFETCH(bool, red);
        QFETCH(int, weighed);
        QFETCH(double, quantity);
        QFETCH(double, regular);
        QFETCH(double, netWeight);
        QFETCH(double, received);
        QFETCH(double, assi);
        QFETCH(double, filled);
        QFETCH(double, filledAssi);
        conn_->exec(
            "INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, Checker) "
            "VALUES (71, ?, 'SL71', 'W1', 'S1', '主管.李四')",
            {red ? QStringLiteral("1105") : QStringLiteral("1104")});
        conn_->exec("DELETE FROM qc_grade");
        conn_->exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('G1', ?)", {QStringLiteral("一等品")});
        conn_->exec(
            "INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, Quantity, RegularQuan, HshNetW, "
            "FactReceiptQuan, IsPonderation, AssiQuan, PercentConversion1, PercentConversion2, GradeCode) "
            "VALUES (71, 1, 'M1', ?, ?, ?, ?, ?, ?, 1, 1, 'G1')",
            {quantity, regular, netWeight, received, weighed, assi});
        StockContext ctx;
        ctx.accYear = 2026;
        ctx.accPeriod = 1;
        const NoticeLineRule rules[] = {NoticeLineRule {}, consignmentNoticeRule(), openingNoticeRule()};
        const StockDocument doc =
            receiptFromNotice(*conn_, 71, red, ctx, loginDate, QStringLiteral("1220"), rules[kind]);
        QCOMPARE(doc.header.warehouse, QStringLiteral("W1"));
        if (filled == 0) {
            QCOMPARE(doc.lines.size(), 0);
            return;
        }
        QCOMPARE(doc.lines.size(), 1);
        QCOMPARE(doc.lines.first().quantity, filled);
        QCOMPARE(doc.lines.first().quantityDue, filled);
        QCOMPARE(doc.lines.first().assiQuantity, filledAssi);
        // The notice line's grade by its code and its name.
        QCOMPARE(doc.lines.first().grade, QStringLiteral("G1"));
        QCOMPARE(doc.lines.first().gradeName, QStringLiteral("一等品"));
    }

    // A process killed in the middle of the end of the initialisation leaves it open and current
    // stock empty; the next run carries the opening stock once.
    void killedInTheMiddleOfTheEnd()
    {
        QVERIFY(savedOpening("W1", {line("M1", 5), line("M3", 4, "B1")}) != 0);
        QVERIFY(savedOpening("W2", {line("M1", 3)}) != 0);
        QVERIFY(closeOpeningPeriods(*conn_, {"W1", "W2"}, "主管.张三", true).ok());
        QVERIFY(test::killWhenHolding({"--finish-hold", db_}));
        QCOMPARE(value("SELECT ItemValue FROM Gy_AccInformation WHERE ItemCode = 'KFInit'").toString(), "0");
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuan").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_Warehouse WHERE EndDealFlagWh = 1").toInt(), 2);
        const InitialisationOutcome f = finishStockInitialisation(*conn_);
        QVERIFY2(f.ok(), qPrintable(f.message));
        QCOMPARE(stock("W1", "M1"), 5.0);
        QCOMPARE(stock("W2", "M1"), 3.0);
        QCOMPARE(stock("W1", "M3", "B1"), 4.0);
    }

    // The end of the initialisation, whose carry of the opening stock (KF_SP_StartIntoQuan) meets
    // an audit that posted into the position it carries, not yet committed: it waits for the
    // audit's end (PostgreSQL: the warehouse's posting lock; SQLite: the write lock), then adds
    // the opening stock to what the audit left, rather than finding current stock empty and
    // failing on the audit's row.
    void carryWaitsForThePostings()
    {
        const qint64 receipt = savedConsignment(consignment(0, {line("M1", 4)}));
        QVERIFY(receipt != 0);
        QVERIFY(savedOpening("W1", {line("M1", 5)}) != 0);
        Connection other = test::openSuite(db_);
        Transaction held(other);
        QVERIFY(auditStockDocument(other, consignmentReceiptPolicy(), receipt, context()).ok());
        QProcess worker;
        worker.start(QCoreApplication::applicationFilePath(), {"--confirm", db_});
        QVERIFY(worker.waitForStarted());
        QVERIFY(test::waitUntilWaitingOrDone(*conn_, worker));
        held.commit();
        QVERIFY(test::waitUntilEnded(worker));
        QCOMPARE(worker.readAllStandardOutput().trimmed(),
                 QByteArray::number(int(InitialisationOutcome::Done)) + QByteArray(" 1"));
        QCOMPARE(stock("W1", "M1"), 9.0);
    }

    // Two stations confirm the warehouse parameters at once: one ends the initialisation, the
    // other is refused, and the opening stock is carried once.
    void parametersConfirmedOnTwoStations()
    {
        for (int round = 0; round < 3; ++round) {
            init();
            QVERIFY(savedOpening("W1", {line("M1", 5), line("M2", 1)}) != 0);
            QList<QByteArray> outputs;
            QVERIFY(test::runWorkers({{"--confirm", db_}, {"--confirm", db_}}, 120000, outputs));
            QStringList outcomes {QString::fromUtf8(outputs.at(0).trimmed()),
                                  QString::fromUtf8(outputs.at(1).trimmed())};
            std::sort(outcomes.begin(), outcomes.end());
            QCOMPARE(outcomes,
                     (QStringList {QStringLiteral("%1 2").arg(int(InitialisationOutcome::Done)),
                                   QStringLiteral("%1 0").arg(int(InitialisationOutcome::Already))}));
            QCOMPARE(stock("W1", "M1"), 5.0);
            QCOMPARE(stock("W1", "M2"), 1.0);
        }
    }

    // A consignment receipt audited from two stations at once is posted once and raises its
    // notice once.
    void consignmentAuditedTwice()
    {
        const qint64 id = savedConsignment(consignment(70, {line("M1", 4), line("M3", 2, "B7")}));
        QVERIFY(id != 0);
        QList<QByteArray> outputs;
        QVERIFY(test::runWorkers({{"--audit", db_, QString::number(id)}, {"--audit", db_, QString::number(id)}}, 120000,
                                 outputs));
        QList<int> outcomes {outputs.at(0).trimmed().toInt(), outputs.at(1).trimmed().toInt()};
        std::sort(outcomes.begin(), outcomes.end());
        QCOMPARE(outcomes, (QList<int> {int(StockOutcome::Done), int(StockOutcome::Already)}));
        QCOMPARE(stock("W1", "M1"), 4.0);
        QCOMPARE(stock("W1", "M3", "B7"), 2.0);
        QCOMPARE(noticeReceived(1), 2.0);
        QCOMPARE(value("SELECT COUNT(*) FROM kf_batch WHERE FatherTableNum = ?", {id}).toInt(), 1);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--confirm", confirmer))
        return *code;
    if (const auto code = test::runAsWorker(app, "--finish-hold", finishHolder))
        return *code;
    if (const auto code = test::runAsWorker(app, "--audit", auditor))
        return *code;
    if (const auto code = test::runAsWorker(app, "--settle", settler))
        return *code;
    if (const auto code = test::runAsWorker(app, "--unaudit", unauditor))
        return *code;
    if (const auto code = test::runAsWorker(app, "--unaudit-hold", unauditHolder))
        return *code;
    TstOpeningDocuments tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_opening_documents.moc"
