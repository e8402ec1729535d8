// The purchase receipt's data layer on a fresh account set: a receipt made from a notice,
// saved, audited (stock, batches, the notice's received quantities) and unaudited; the
// refusals of the save and of the unaudit; several processes receiving against one notice at
// once; a process killed in the middle of an audit.
#include "common/documents/stock/material_issue.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/stock_count.h"
#include "database/procedures/stock_posting.h"
#include "database/procedures/template_procedures.h"
#include "platform/db/connection.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/hostile_values.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"
#include "common/documents/docstate/document_state.h"

#include <QScopeGuard>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <vector>

using namespace qorv;
using test::openSuite;

namespace {

StockContext context()
{
    StockContext c;
    c.operatorName = QStringLiteral("仓管.张三");
    c.accYear = 2026;
    c.accPeriod = 5;
    c.quantityDecimals = 2;
    c.amountDecimals = 2;
    c.options.KF_Check = 1;
    c.options.KF_Batch = 1;
    return c;
}

const QDate billDate(2026, 5, 20);

// A line of `quantity` of `material` at `price`, its amount their product.
StockLine lineOf(const QString& material, double quantity, double price)
{
    StockLine l;
    l.material = material;
    l.quantity = quantity;
    l.price = price;
    l.amount = quantity * price;
    return l;
}

// A receipt of `lines` into W1 from supplier S1 on billDate, taken from no notice.
StockDocument plainReceipt(const QVector<StockLine>& lines, bool red = false)
{
    StockDocument doc;
    doc.header.date = billDate;
    doc.header.warehouse = QStringLiteral("W1");
    doc.header.extra = receiptHeaderColumns({.supplier = QStringLiteral("S1")});
    doc.header.red = red;
    doc.lines = lines;
    return doc;
}

// A notice line: material, quantity announced, already received (purchase unit), price.
struct NoticeLine
{
    QString material;
    double regular = 0;
    double received = 0;
    double price = 0;
    int ponderation = 0;
    double netWeight = 0;
};

void addNotice(Connection& c, qint64 id, const QString& billCode, const QVector<NoticeLine>& lines)
{
    Transaction tx(c);
    c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, Checker) "
           "VALUES (?, ?, ?, 'W1', 'S1', '主管.李四')",
           {id, billCode, QStringLiteral("SL%1").arg(id)});
    int n = 0;
    for (const NoticeLine& l : lines)
        c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, FactReceiptQuan, "
               "Price, IsPonderation, HshNetW) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {id, ++n, l.material, l.regular, l.received, l.price, l.ponderation, l.netWeight});
    tx.commit();
}

// A workstation: "--receiver <database> <seed> <rounds> <notice>" makes receipts from the
// notice, each for a few units of the notice's first line (M1, coded "M1", "m1" or " M1 " by
// turns), and saves them, or audits, unaudits or deletes any clerk's receipt, at random; prints
// how many saves were refused for want of quantity and how many failed otherwise.
int receiver(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    QRandomGenerator random(args.at(1).toUInt());
    const int rounds = args.at(2).toInt();
    const qint64 notice = args.at(3).toLongLong();
    const StockContext ctx = context();
    int tooMuch = 0, failed = 0;
    for (int i = 0; i < rounds; ++i) {
        const int what = random.bounded(4);
        // Any clerk's receipt: another workstation may audit or delete it at the same moment.
        const RecordSet ids = c.query(QStringLiteral("SELECT InOutMainID FROM Gy_InOutMain"));
        if (what <= 1 || ids.isEmpty()) {
            StockDocument doc = receiptFromNotice(c, notice, false, ctx, billDate);
            doc.lines.resize(1);
            doc.lines[0].material = QStringList {"M1", "m1", " M1 "}.at(i % 3);
            doc.lines[0].price = 2;
            doc.lines[0].batch = QStringLiteral("B%1").arg(i);
            doc.lines[0].quantity = 1 + random.bounded(4);
            doc.lines[0].amount = doc.lines[0].quantity * 2;
            const StockOutcome r = saveStockDocument(c, purchaseReceiptPolicy(), doc, ctx);
            if (r.ok())
                continue;
            if (r.message.endsWith(QStringLiteral("实收数量不能大于应收数量!")))
                ++tooMuch;
            else
                ++failed;
        } else {
            const qint64 id = ids.row(random.bounded(int(ids.count()))).toInt64("InOutMainID");
            if (what == 2)
                auditStockDocument(c, purchaseReceiptPolicy(), id, ctx);
            else if (!unauditStockDocument(c, purchaseReceiptPolicy(), id, ctx).ok())
                deleteStockDocument(c, purchaseReceiptPolicy(), id);
        }
    }
    std::printf("%d %d\n", tooMuch, failed);
    return 0;
}

// A workstation saving receipts: "--numberer <database> <warehouse> <count> <go-file>" waits for
// the go-file, then saves <count> one-line receipts of warehouse <warehouse>; prints how many
// saves failed.
int numberer(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const StockContext ctx = context();
    test::waitForGo(args.at(3), 20000);
    int failed = 0;
    for (int i = 0; i < args.at(2).toInt(); ++i) {
        StockDocument doc;
        doc.header.date = billDate;
        doc.header.warehouse = args.at(1);
        doc.header.extra = receiptHeaderColumns({.supplier = QStringLiteral("S1")});
        StockLine l;
        l.material = QStringLiteral("M2");
        l.quantity = 1;
        l.price = 2;
        l.amount = 2;
        doc.lines = {l};
        if (!saveStockDocument(c, purchaseReceiptPolicy(), doc, ctx).ok())
            ++failed;
    }
    std::printf("%d\n", failed);
    return 0;
}

// A workstation saving one document of `kind` ("receipt", "issue" or "count") dated in May
// 2026: "--period-saver <database> <kind>"; prints "saved" or the refusal.
int periodSaver(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const QString kind = args.at(1);
    QString outcome;
    if (kind == "receipt") {
        StockDocument doc = plainReceipt({lineOf(QStringLiteral("M2"), 1, 2)});
        const StockOutcome r = saveStockDocument(c, purchaseReceiptPolicy(), doc, context());
        outcome = r.ok() ? QStringLiteral("saved") : r.message;
    } else if (kind == "issue") {
        StockDocument doc;
        doc.header.warehouse = QStringLiteral("W1");
        doc.header.date = billDate;
        StockLine l;
        l.material = QStringLiteral("M2");
        l.quantity = 1;
        doc.lines = {l};
        StockContext ctx;
        ctx.options.KF_Allow = 1;
        const StockOutcome r = saveStockDocument(c, materialIssuePolicy(), doc, ctx);
        outcome = r.ok() ? QStringLiteral("saved") : r.message;
    } else {
        StockCount doc;
        doc.header.warehouse = QStringLiteral("W1");
        doc.header.date = billDate;
        StockLine l;
        l.material = QStringLiteral("M2");
        doc.lines = {l};
        const StockOutcome r = saveStockCount(c, doc, CountContext {});
        outcome = r.ok() ? QStringLiteral("saved") : r.message;
    }
    std::printf("%s\n", outcome.toUtf8().constData());
    return 0;
}

// A workstation racing another on one receipt: "--racer <database> <action> <id> <number>
// <go-file>" shows receipt `id` (W1, supplier S1, one line of 10 M2 at 2, as the test saved it;
// for "save" with the stored state its window read and a quantity changed to 7), waits for the
// go-file, then audits, unaudits, deletes or saves it; prints "done" or the message it got.
int racer(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const QString action = args.at(1);
    const qint64 id = args.at(2).toLongLong();
    const StockContext ctx = context();
    StockDocument doc = plainReceipt({lineOf(QStringLiteral("M2"), 7, 2)});
    doc.header.id = id;
    doc.header.billNum = args.at(3);
    doc.header.storedVersion = storedDocumentVersion(c, id);
    test::waitForGo(args.at(4));
    StockOutcome r;
    if (action == "audit")
        r = auditStockDocument(c, purchaseReceiptPolicy(), id, ctx);
    else if (action == "unaudit")
        r = unauditStockDocument(c, purchaseReceiptPolicy(), id, ctx);
    else if (action == "delete")
        r = deleteStockDocument(c, purchaseReceiptPolicy(), id);
    else
        r = saveStockDocument(c, purchaseReceiptPolicy(), doc, ctx);
    std::printf("%s\n", r.ok() ? "done" : r.message.toUtf8().constData());
    return 0;
}

// "--hold <database> <id>": audits the receipt and stops inside the transaction, after the
// posting, the batches and the notice, until it is killed.
int holder(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    StockContext ctx = context();
    ctx.alsoInAudit = [](Connection&) { test::holdUntilKilled(); };
    auditStockDocument(c, purchaseReceiptPolicy(), args.at(1).toLongLong(), ctx);
    return 3;
}

}   // namespace

class TstPurchaseReceipt : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;
    QVariantList rule_;   // the template's numbering rule of the receipt

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    double stock(const QString& material)
    {
        return value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = 'W1'", {material})
            .toDouble();
    }
    double notice(const char* column, qint64 id, int line)
    {
        return value(QStringLiteral("SELECT %1 FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND PurReciptSubID = ?")
                         .arg(QLatin1String(column)),
                     {id, line})
            .toDouble();
    }
    int count(const QString& table) { return value("SELECT COUNT(*) FROM " + table).toInt(); }

    // The receipt's numbering rule per warehouse, prefix "CR", `length` places after it; the
    // rule of the template comes back when the test ends (cleanup).
    void perWarehouseNumbers(int length)
    {
        conn_->exec("UPDATE Gy_BillNumber SET BillCodeMode = 1, Profix = 'CR', Glida = 0, CodeLen = ? "
                    "WHERE BillCode = '1201'",
                    {length});
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBRECEIPT"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        conn_->exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', '供应商一')");
        conn_->exec("INSERT INTO Gy_Czygl (czybm) VALUES ('001')");
        conn_->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W1')");
        // M1 batch-managed, M2 bought by the thousand, M3 kept with a shelf life and an
        // auxiliary unit.
        const struct
        {
            const char* code;
            double con1, con2;
            int batch, shelf, assi;
        } materials[] = {{"M1", 1, 1, 1, 0, 0}, {"M2", 1000, 1, 0, 0, 0}, {"M3", 1, 1, 0, 1, 1}, {"M5", 0, 0, 0, 0, 0}};
        for (const auto& m : materials)
            conn_->exec(
                "INSERT INTO Gy_Material (MNumber, MName, purinvcon1, purinvcon2, ispcgl, isbzqgl, IsAssiUnit) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {QString::fromLatin1(m.code), QStringLiteral("物料"), m.con1, m.con2, m.batch, m.shelf, m.assi});
        // M4 as a work order's product is made: no purchase conversion ratios at all.
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName) VALUES ('M4', ?)", {QStringLiteral("产品")});
        // M3's auxiliary unit: a box of 12.
        conn_->exec(
            "INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, DefaultFlag) "
            "VALUES ('M3', 'BOX', ?, 12, 1, 1)",
            {QStringLiteral("箱")});
        test::addPeriods(*conn_, 2026);
        test::addWarehouse(*conn_, "W12");
        const RecordSet rule =
            conn_->query("SELECT BillCodeMode, Profix, Glida, CodeLen FROM Gy_BillNumber WHERE BillCode = '1201'");
        for (int c = 0; c < 4; ++c)
            rule_ << rule.first().value(c);
    }
    void cleanup()
    {
        conn_->exec(
            "UPDATE Gy_BillNumber SET BillCodeMode = ?, Profix = ?, Glida = ?, CodeLen = ? WHERE BillCode = '1201'",
            rule_);
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        for (const char* t : {"kf_batch", "Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain",
                              "Kf_BalanceRelation", "Cg_PurReciptSub", "Cg_PurReciptMain"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn_->exec("UPDATE Gy_kjrlb SET Kfjzbz = 0");
        conn_->exec("UPDATE Gy_BillNumber SET IDNow = 1");
        conn_->exec("DELETE FROM Gy_Maxnum");
        conn_->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0, EndDealFlagChhs = 0, FreezeFlag = 0");
    }

    // The road of a blue and of a red receipt: filled from its notice, saved, audited and
    // unaudited, then deleted; every step leaves the notice, stock and batches as it should.
    void road_data()
    {
        QTest::addColumn<bool>("red");
        QTest::newRow("blue") << false;
        QTest::newRow("red") << true;
    }
    void road()
    {
        QFETCH(bool, red);
        const double s = red ? -1 : 1;
        // Line 1: 10 announced, 4 received (a return notice: -8, -3); line 2: 0.25 thousand
        // left; line 3 has nothing left.
        addNotice(
            *conn_, 7, red ? "1105" : "1104",
            {{"M1", s * (red ? 8 : 10), s * (red ? 3 : 4), 12.5}, {"M2", s * 0.25, 0, 0.4}, {"M3", s * 2, s * 2, 1}});
        if (red)
            conn_->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, BatchNum, EndQuan) VALUES ('M1', 'W1', 'B1', 100), "
                        "('M2', 'W1', '', 1000)");
        const StockContext ctx = context();
        StockDocument doc = receiptFromNotice(*conn_, 7, red, ctx, billDate);
        QCOMPARE(doc.header.warehouse, QStringLiteral("W1"));
        QCOMPARE(doc.header.names.value("SupplierName"), QStringLiteral("供应商一"));
        QCOMPARE(doc.header.billNum, QStringLiteral("CR00000001"));
        QCOMPARE(doc.lines.size(), 2);
        QCOMPARE(doc.lines[0].quantity, red ? 5.0 : 6.0);
        QCOMPARE(doc.lines[0].quantityDue, doc.lines[0].quantity);
        QCOMPARE(doc.lines[0].amount, doc.lines[0].quantity * 12.5);
        QCOMPARE(doc.lines[1].quantity, 250.0);
        doc.lines[0].batch = QStringLiteral("B1");

        StockOutcome r = saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.message, QStringLiteral("单据保存完毕! 单据号:CR00000001"));
        const qint64 id = doc.header.id;
        QVERIFY(id > 0);
        QCOMPARE(notice("SaveQuan", 7, 1), doc.lines[0].quantity);
        QCOMPARE(notice("SaveQuan", 7, 2), 0.25);
        QCOMPARE(
            value("SELECT FactReceiptQuan FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 1", {id}).toDouble(),
            s * doc.lines[0].quantity);
        QCOMPARE(value("SELECT RedBlueFlag FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), red ? 1 : 0);
        QVERIFY(value("SELECT PrjCode FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).isNull());
        const RecordSet head = conn_->query(
            "SELECT ReceiptID, BillNum, WhCode, Maker, BillDate FROM Gy_InOutMain WHERE InOutMainID = ?", {id});
        QCOMPARE(head.count(), 1);
        QCOMPARE(head.first().string("ReceiptID").trimmed(), QStringLiteral("7"));
        QCOMPARE(head.first().string("BillNum").trimmed(), doc.header.billNum);
        QCOMPARE(head.first().string("WhCode").trimmed(), QStringLiteral("W1"));
        QCOMPARE(head.first().string("Maker").trimmed(), ctx.operatorName);
        QCOMPARE(head.first().date("BillDate"), billDate);
        QCOMPARE(count("Gy_InOutSub"), 2);
        QCOMPARE(value("SELECT BatchNum FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 1", {id})
                     .toString()
                     .trimmed(),
                 QStringLiteral("B1"));
        // Every number of a line the window showed is stored in its column, a red receipt's negative.
        struct StoredNumber
        {
            const char* column;
            double StockLine::*member;
            bool signedByRed;
        };
        const StoredNumber numbers[] = {{"QuanReceipt", &StockLine::quantityDue, true},
                                        {"FactReceiptQuan", &StockLine::quantity, true},
                                        {"EMoney", &StockLine::amount, true},
                                        {"PlanMoney", &StockLine::planAmount, true},
                                        {"Price", &StockLine::price, false},
                                        {"PlanPrice", &StockLine::planPrice, false},
                                        {"OutGasQuan", &StockLine::outGas, false}};
        for (int line = 0; line < 2; ++line) {
            QCOMPARE(value("SELECT MNumber FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = ?", {id, line + 1})
                         .toString()
                         .trimmed(),
                     doc.lines[line].material);
            for (const StoredNumber& n : numbers) {
                const double stored = value(QStringLiteral("SELECT COALESCE(%1, 0) FROM Gy_InOutSub WHERE "
                                                           "InOutMainID = ? AND InOutSubID = ?")
                                                .arg(QLatin1String(n.column)),
                                            {id, line + 1})
                                          .toDouble();
                QVERIFY2(qFuzzyCompare(1 + doc.lines[line].*n.member, 1 + (n.signedByRed ? s : 1) * stored), n.column);
            }
        }

        // Saving it again over itself leaves the notice's saved quantities as they were.
        StockDocument again = doc;
        QVERIFY(saveStockDocument(*conn_, purchaseReceiptPolicy(), again, ctx).ok());
        QCOMPARE(notice("SaveQuan", 7, 1), doc.lines[0].quantity);
        QCOMPARE(count("Gy_InOutSub"), 2);

        const double before1 = stock("M1"), before2 = stock("M2");
        r = auditStockDocument(*conn_, purchaseReceiptPolicy(), id, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(stock("M1"), before1 + s * doc.lines[0].quantity);
        QCOMPARE(stock("M2"), before2 + s * 250);
        QCOMPARE(value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(), ctx.operatorName);
        QCOMPARE(value("SELECT allMoney FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toDouble(),
                 doc.lines[0].amount + doc.lines[1].amount);
        QCOMPARE(value("SELECT COUNT(*) FROM kf_batch WHERE FatherTableNum = ? AND SubTableNum = 1 AND BatchNum = 'B1' "
                       "AND inprice = 12",
                       {id})
                     .toInt(),
                 1);
        QCOMPARE(count("kf_batch"), 1);   // M2 carries no batch
        QCOMPARE(notice("FactReceiptQuan", 7, 1), s * (red ? 8 : 10));
        QCOMPARE(notice("FactReceiptQuan", 7, 2), s * 0.25);
        // Audited: no second audit, no change, no delete.
        QCOMPARE(auditStockDocument(*conn_, purchaseReceiptPolicy(), id, ctx).message, alreadyAuditedText);
        const StockOutcome audited = deleteStockDocument(*conn_, purchaseReceiptPolicy(), id);
        QCOMPARE(audited.message, QStringLiteral("该单据已审核确认,不能修改或删除!"));
        QCOMPARE(audited.why, StockRefusalReason::Audited);
        QCOMPARE(saveStockDocument(*conn_, purchaseReceiptPolicy(), again, ctx).message,
                 QStringLiteral("该单据已审核确认,不能修改或删除!"));

        r = unauditStockDocument(*conn_, purchaseReceiptPolicy(), id, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(stock("M1"), before1);
        QCOMPARE(stock("M2"), before2);
        QCOMPARE(count("kf_batch"), 0);
        QCOMPARE(notice("FactReceiptQuan", 7, 1), s * (red ? 3 : 4));
        QCOMPARE(notice("FactReceiptQuan", 7, 2), 0.0);
        QCOMPARE(value("SELECT allMoney FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toDouble(), 0.0);
        QCOMPARE(value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(), QString());

        QVERIFY(deleteStockDocument(*conn_, purchaseReceiptPolicy(), id).ok());
        QCOMPARE(notice("SaveQuan", 7, 1), 0.0);
        QCOMPARE(notice("SaveQuan", 7, 2), 0.0);
        QCOMPARE(count("Gy_InOutMain"), 0);
        QCOMPARE(count("Gy_InOutSub"), 0);
    }

    // A receipt line coding the notice's material in other letters or with blanks is stored in
    // the material's own code and takes from the notice as a line coded as the notice codes it:
    // its saved quantity at the save, its received quantity at the audit, both given back by the
    // unaudit and the delete; more than the notice lacks is refused at the save.
    void receivedWhateverTheSpelling_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("as the notice") << "M2";
        QTest::newRow("other letters") << "m2";
        QTest::newRow("blanks") << " M2 ";
    }
    void receivedWhateverTheSpelling()
    {
        QFETCH(QString, code);
        addNotice(*conn_, 7, "1104", {{"M2", 1, 0, 0.4}});
        const StockContext ctx = context();
        StockDocument doc = receiptFromNotice(*conn_, 7, false, ctx, billDate);
        QCOMPARE(doc.lines.size(), 1);
        doc.lines[0].material = code;
        doc.lines[0].quantity = 1500;
        StockOutcome r = saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, ctx);
        QCOMPARE(r.message, QStringLiteral("(第 1 行分录)-实收数量不能大于应收数量!"));
        QCOMPARE(notice("SaveQuan", 7, 1), 0.0);
        doc.lines[0].quantity = 500;
        doc.lines[0].amount = 200;
        r = saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        const qint64 id = doc.header.id;
        QCOMPARE(value("SELECT MNumber FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toString(), QStringLiteral("M2"));
        QCOMPARE(notice("SaveQuan", 7, 1), 0.5);
        r = auditStockDocument(*conn_, purchaseReceiptPolicy(), id, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(notice("FactReceiptQuan", 7, 1), 0.5);
        QCOMPARE(stock("M2"), 500.0);
        QVERIFY(unauditStockDocument(*conn_, purchaseReceiptPolicy(), id, ctx).ok());
        QCOMPARE(notice("FactReceiptQuan", 7, 1), 0.0);
        QVERIFY(deleteStockDocument(*conn_, purchaseReceiptPolicy(), id).ok());
        QCOMPARE(notice("SaveQuan", 7, 1), 0.0);
    }

    // A receipt of a notice changed and saved again keeps its notice: as its window shows it,
    // with its own header columns, and as a caller that leaves them out (no notice named), whose
    // change takes its lines from the notice it is stored with. Each change gives the stored
    // quantity back and takes the new one, up to what the notice lacks.
    void changedAndSavedAgain_data()
    {
        QTest::addColumn<bool>("ownColumns");
        QTest::newRow("as shown") << true;
        QTest::newRow("without its own columns") << false;
    }
    void changedAndSavedAgain()
    {
        QFETCH(bool, ownColumns);
        addNotice(*conn_, 7, "1104", {{"M1", 10, 0, 2}});
        const StockContext ctx = context();
        StockDocument doc = receiptFromNotice(*conn_, 7, false, ctx, billDate);
        doc.lines[0].quantity = 6;
        doc.lines[0].batch = QStringLiteral("B1");
        QVERIFY(saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, ctx).ok());
        const qint64 id = doc.header.id;
        QCOMPARE(notice("SaveQuan", 7, 1), 6.0);
        const auto change = [&](double quantity) {
            StockDocument shown = doc;
            if (!ownColumns)
                shown.header.extra.clear();
            shown.lines[0].quantity = quantity;
            return saveStockDocument(*conn_, purchaseReceiptPolicy(), shown, ctx);
        };
        QVERIFY(change(8).ok());
        QCOMPARE(notice("SaveQuan", 7, 1), 8.0);
        QVERIFY(change(8).ok());
        QCOMPARE(notice("SaveQuan", 7, 1), 8.0);
        QCOMPARE(change(11).message, QStringLiteral("(第 1 行分录)-实收数量不能大于应收数量!"));
        QCOMPARE(notice("SaveQuan", 7, 1), 8.0);
        QCOMPARE(value("SELECT ReceiptID FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString().trimmed(),
                 QStringLiteral("7"));
        QVERIFY(deleteStockDocument(*conn_, purchaseReceiptPolicy(), id).ok());
        QCOMPARE(notice("SaveQuan", 7, 1), 0.0);
    }

    // A line's auxiliary unit, rates and quantity are stored with it while the auxiliary-unit
    // option keeps them (the receipt as shown, changed, saves again), and the
    // audit posts stock by the unit code with the auxiliary quantity; the unaudit takes it out
    // again. With the option off the save empties them and stock is posted without a unit.
    void auxiliaryUnit_data()
    {
        QTest::addColumn<bool>("assiOn");
        QTest::addColumn<bool>("red");
        QTest::newRow("option on") << true << false;
        QTest::newRow("option on, red") << true << true;
        QTest::newRow("option off") << false << false;
    }
    void auxiliaryUnit()
    {
        QFETCH(bool, assiOn);
        QFETCH(bool, red);
        const double s = red ? -1 : 1;
        StockContext ctx = context();
        ctx.options.AssiUnit = assiOn ? 1 : 0;
        if (red)
            conn_->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, AssiUnitCode, EndQuan, AssiQuan) "
                        "VALUES ('M3', 'W1', 'BOX', 100, 8)");
        StockLine l = lineOf("M3", 24, 2);
        l.hasAssiUnit = true;
        l.assiUnit = QStringLiteral("BOX");
        l.assiUnitName = QStringLiteral("箱");
        l.rate1 = 12;
        l.rate2 = 1;
        l.assiQuantity = 2;
        StockDocument doc = plainReceipt({l}, red);
        StockOutcome r = saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        const qint64 id = doc.header.id;

        const RecordSet stored = conn_->query(
            "SELECT AssiUnitCode, ConverRate1, ConverRate2, AssiReceiptQuan FROM Gy_InOutSub WHERE InOutMainID = ?",
            {id});
        QCOMPARE(stored.count(), 1);
        const Row& row = stored.first();
        if (assiOn) {
            QCOMPARE(row.string("AssiUnitCode").trimmed(), QStringLiteral("BOX"));
            QCOMPARE(row.toDouble("ConverRate1"), 12.0);
            QCOMPARE(row.toDouble("ConverRate2"), 1.0);
            QCOMPARE(row.toDouble("AssiReceiptQuan"), s * 2);
        } else {
            for (const char* c : {"AssiUnitCode", "ConverRate1", "ConverRate2", "AssiReceiptQuan"})
                QVERIFY2(row.isNull(c), c);
        }

        // The receipt as its window shows it, changed and saved again, passes the line checks.
        StockDocument shown = doc;
        shown.lines[0].quantity = 36;
        shown.lines[0].amount = 72;
        shown.lines[0].assiQuantity = assiOn ? 3 : 0;
        r = saveStockDocument(*conn_, purchaseReceiptPolicy(), shown, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));

        const auto position = [&](const char* column) {
            return value(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM Kf_NowQuan "
                                        "WHERE MNumber = 'M3' AND WhCode = 'W1' AND AssiUnitCode = ?")
                             .arg(QLatin1String(column)),
                         {assiOn ? QStringLiteral("BOX") : QString()})
                .toDouble();
        };
        const double quanBefore = position("EndQuan"), assiBefore = position("AssiQuan");
        r = auditStockDocument(*conn_, purchaseReceiptPolicy(), id, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(position("EndQuan"), quanBefore + s * 36);
        QCOMPARE(position("AssiQuan"), assiBefore + (assiOn ? s * 3 : 0.0));
        QCOMPARE(stock("M3"), quanBefore + s * 36);   // no other position took any of it
        r = unauditStockDocument(*conn_, purchaseReceiptPolicy(), id, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(position("EndQuan"), quanBefore);
        QCOMPARE(position("AssiQuan"), assiBefore);
    }

    // A receipt of a material without purchase conversion ratios (none, or 0) goes every step
    // of its road when no notice line of that material needs its quantity converted: saved,
    // changed and saved again, audited, unaudited and deleted.
    void withoutPurchaseRatios_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<bool>("withNotice");
        QTest::newRow("no ratios, no notice") << "M4" << false;
        QTest::newRow("ratios 0, no notice") << "M5" << false;
        QTest::newRow("no ratios, notice of other materials") << "M4" << true;
    }
    void withoutPurchaseRatios()
    {
        QFETCH(QString, material);
        QFETCH(bool, withNotice);
        const StockContext ctx = context();
        StockDocument doc = plainReceipt({lineOf(material, 6, 2)});
        if (withNotice) {
            addNotice(*conn_, 21, "1104", {{"M2", 4, 0, 3}});
            doc.header.extra = receiptHeaderColumns({.noticeNumber = "SL21", .noticeId = "21", .supplier = "S1"});
            doc.lines << lineOf("M2", 1000, 3);
        }
        StockOutcome r = saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        const qint64 id = doc.header.id;

        StockDocument shown = doc;   // as its window goes on showing it
        shown.lines[0].quantity = 8;
        shown.lines[0].amount = 16;
        r = saveStockDocument(*conn_, purchaseReceiptPolicy(), shown, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(value("SELECT FactReceiptQuan FROM Gy_InOutSub WHERE InOutMainID = ? AND MNumber = ?", {id, material})
                     .toDouble(),
                 8.0);

        r = auditStockDocument(*conn_, purchaseReceiptPolicy(), id, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(stock(material), 8.0);
        r = unauditStockDocument(*conn_, purchaseReceiptPolicy(), id, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(stock(material), 0.0);
        if (withNotice)
            QCOMPARE(notice("FactReceiptQuan", 21, 1), 0.0);
        r = deleteStockDocument(*conn_, purchaseReceiptPolicy(), id);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(count("Gy_InOutMain"), 0);
        if (withNotice)
            QCOMPARE(notice("SaveQuan", 21, 1), 0.0);
    }

    // What a notice line leaves to receive, in the stock unit: weighed lines by their net
    // weight, return notices without their sign, lines with nothing left skipped.
    void fillFromNotice_data()
    {
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("material");
        QTest::addColumn<double>("regular");
        QTest::addColumn<double>("received");
        QTest::addColumn<int>("ponderation");
        QTest::addColumn<double>("netWeight");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("quantity");
        QTest::newRow("open part") << false << "M1" << 10.0 << 4.0 << 0 << 0.0 << 1 << 6.0;
        QTest::newRow("by the thousand") << false << "M2" << 0.25 << 0.0 << 0 << 0.0 << 1 << 250.0;
        QTest::newRow("weighed") << false << "M1" << 10.0 << 0.0 << 1 << 9.5 << 1 << 9.5;
        QTest::newRow("return") << true << "M1" << -8.0 << -3.0 << 0 << 0.0 << 1 << 5.0;
        QTest::newRow("return received") << true << "M1" << -3.0 << -3.0 << 0 << 0.0 << 0 << 0.0;
        QTest::newRow("received beyond") << true << "M1" << -3.0 << -5.0 << 0 << 0.0 << 0 << 0.0;
        QTest::newRow("all received") << false << "M1" << 4.0 << 4.0 << 0 << 0.0 << 0 << 0.0;
    }
    void fillFromNotice()
    {
        QFETCH(bool, red);
        QFETCH(QString, material);
        QFETCH(double, regular);
        QFETCH(double, received);
        QFETCH(int, ponderation);
        QFETCH(double, netWeight);
        QFETCH(int, lines);
        QFETCH(double, quantity);
        addNotice(*conn_, 5, red ? "1105" : "1104", {{material, regular, received, 0, ponderation, netWeight}});
        const StockDocument doc = receiptFromNotice(*conn_, 5, red, context(), billDate);
        QCOMPARE(extraValue(doc.header, "ReceiptNum").toString(), QStringLiteral("SL5"));
        QCOMPARE(doc.lines.size(), lines);
        if (lines) {
            QCOMPARE(doc.lines[0].quantity, quantity);
            QCOMPARE(doc.lines[0].quantityDue, quantity);
            QCOMPARE(doc.lines[0].amount, 0.0);   // no price on the notice
        }
    }

    // The fill's header is the notice's as the notice view shows it on its first line: codes,
    // names (none for a code that names nothing), the warehouse's area flag and price mode; a
    // notice without lines fills nothing.
    void fillHeaderAsTheNoticeView_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("withLines");
        QTest::newRow("every code named") << true << true;
        QTest::newRow("codes naming nothing") << false << true;
        QTest::newRow("no lines") << true << false;
    }
    void fillHeaderAsTheNoticeView()
    {
        QFETCH(bool, named);
        QFETCH(bool, withLines);
        const QString none = named ? QString() : QStringLiteral("X");
        const QVariantList codes {"D9" + none, "P9" + none, "T9" + none, "C9" + none, "J9" + none};
        const struct
        {
            const char *table, *code, *name, *codeValue, *nameValue;
        } named9[] = {{"Gy_Department", "DeptCode", "DeptName", "D9", "部门九"},
                      {"Gy_Person", "PersonCode", "PersonName", "P9", "人员九"},
                      {"Gy_TransferWay", "TransferWayCode", "TransferWayName", "T9", "汽运"},
                      {"Gy_TransferCompany", "TranCompanyCode", "TranCompanyName", "C9", "承运九"},
                      {"Gy_Project", "PrjCode", "PrjName", "J9", "项目九"}};
        for (const auto& t : named9)
            conn_->exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                            .arg(QLatin1String(t.table), QLatin1String(t.code), QLatin1String(t.name)),
                        {QString::fromLatin1(t.codeValue), QString::fromUtf8(t.nameValue)});
        addNotice(*conn_, 9, "1104",
                  withLines ? QVector<NoticeLine> {{"M1", 5, 0, 2}, {"M2", 1, 0, 3}} : QVector<NoticeLine> {});
        conn_->exec(
            "UPDATE Cg_PurReciptMain SET DeptCode = ?, PersonCode = ?, TransferWayCode = ?, TranCompanyCode = ?, "
            "ProjectCode = ? WHERE PurReciptMainID = 9",
            codes);
        const StockDocument doc = receiptFromNotice(*conn_, 9, false, context(), billDate);
        const RecordSet view = conn_->query(
            "SELECT WhCode, DeptCode, PersonCode, PrjCode, TransferWayCode, TranCompanyCode, SupplierCode, ishqgl, "
            "PriceMode, WhName, SupplierName, DeptName, PersonName, TransferWayName, TranCompanyName, PrjName "
            "FROM kf_V_PurRecipt WHERE PurReciptMainID = 9 ORDER BY PurReciptSubID");
        for (const auto& t : named9)
            conn_->exec(
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(t.table), QLatin1String(t.code)),
                {QString::fromLatin1(t.codeValue)});
        QCOMPARE(view.isEmpty(), !withLines);
        if (!withLines) {
            QVERIFY(doc.header.warehouse.isEmpty());
            QVERIFY(doc.header.billNum.isEmpty());
            QVERIFY(doc.lines.isEmpty());
            return;
        }
        const Row v = view.first();
        QCOMPARE(doc.header.warehouse, v.string("WhCode").trimmed());
        QCOMPARE(doc.header.dept, v.string("DeptCode").trimmed());
        QCOMPARE(doc.header.person, v.string("PersonCode").trimmed());
        QCOMPARE(doc.header.project,
                 v.string("PrjName").trimmed().isEmpty() ? QString() : v.string("PrjCode").trimmed());
        QCOMPARE(doc.header.areasKept, v.toBool("ishqgl"));
        for (const char* c : {"TransferWayCode", "TranCompanyCode", "SupplierCode"})
            QCOMPARE(extraValue(doc.header, QString::fromLatin1(c)).toString(), v.string(c).trimmed());
        const QStringList names {"WhName",          "SupplierName",    "DeptName", "PersonName",
                                 "TransferWayName", "TranCompanyName", "PrjName"};
        for (const QString& n : names)
            QCOMPARE(doc.header.names.value(n), v.string(n).trimmed());
        QCOMPARE(doc.header.names.value("DeptName"), named ? QStringLiteral("部门九") : QString());
        QCOMPARE(doc.header.names.value("PrjName"), named ? QStringLiteral("项目九") : QString());
        QCOMPARE(doc.header.project, named ? QStringLiteral("J9") : QString());
        QCOMPARE(doc.header.names.value("SupplierName"), QStringLiteral("供应商一"));
        QCOMPARE(doc.lines.size(), 2);
    }

    // A typed notice number is a source when it names an audited, unfrozen notice of the kind
    // (a return notice also in a warehouse of the operator, with quantity that differs); a new
    // document also asks that the notice still takes receipts.
    void sourceNotice_data()
    {
        QTest::addColumn<QString>("billCode");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("red");
        QTest::addColumn<bool>("newDocument");
        QTest::addColumn<bool>("found");
        QTest::newRow("receipt notice") << "1104"
                                        << "" << false << true << true;
        QTest::newRow("not audited") << "1104"
                                     << "UPDATE Cg_PurReciptMain SET Checker = ''" << false << true << false;
        QTest::newRow("frozen") << "1104"
                                << "UPDATE Cg_PurReciptMain SET FreezeFlag = 1" << false << true << false;
        QTest::newRow("closed, new") << "1104"
                                     << "UPDATE Cg_PurReciptMain SET ReceiptFlag = 1" << false << true << false;
        QTest::newRow("closed, changed") << "1104"
                                         << "UPDATE Cg_PurReciptMain SET ReceiptFlag = 1" << false << false << true;
        QTest::newRow("return notice for blue") << "1105"
                                                << "" << false << true << false;
        QTest::newRow("return notice") << "1105"
                                       << "" << true << true << true;
        QTest::newRow("receipt notice for red") << "1104"
                                                << "" << true << true << false;
        QTest::newRow("return fully received")
            << "1105"
            << "UPDATE Cg_PurReciptSub SET FactReceiptQuan = RegularQuan" << true << true << false;
        QTest::newRow("return, not the operator's") << "1105"
                                                    << "DELETE FROM Gy_Whlimit" << true << true << false;
    }
    void sourceNotice()
    {
        QFETCH(QString, billCode);
        QFETCH(QString, change);
        QFETCH(bool, red);
        QFETCH(bool, newDocument);
        QFETCH(bool, found);
        addNotice(*conn_, 3, billCode, {{"M1", billCode == "1105" ? -5.0 : 5.0, 0, 1}});
        if (!change.isEmpty())
            conn_->exec(change);
        const auto notice = findSourceNotice(*conn_, " SL3 ", red, newDocument, "001");
        conn_->exec("DELETE FROM Gy_Whlimit");
        conn_->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W1')");
        QCOMPARE(bool(notice), found);
        if (found)
            QCOMPARE(notice->first, QStringLiteral("3"));
    }

    // The save refuses before anything is written: the message, the line and the cell.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("column");
        QTest::newRow("same material twice") << "twice"
                                             << "(第 1 行分录)-物料编码重复!" << 1 << "001";
        QTest::newRow("price 0") << "price"
                                 << "(第 1 行分录)-单价不能为零!如果确实单价为零或为空请从 [ 其他入库单 ] 录入" << 1
                                 << "008";
        QTest::newRow("batch missing") << "batch"
                                       << "(第 2 行分录)-物料设置为批次管理,批号不能为空!" << 2 << "006";
        QTest::newRow("expiry before the date") << "expiry"
                                                << "(第 1 行分录)-失效日期不能小于单据日期!" << 1 << "010";
        QTest::newRow("auxiliary unit missing") << "assi"
                                                << "(第 1 行分录)-辅助计量单位不能为空!" << 1 << "014";
        QTest::newRow("red above stock") << "red"
                                         << "(第 1 行分录)-红字入库的数量大于现存量,现存量为:3" << 1 << "011";
        QTest::newRow("no lines") << "empty"
                                  << "单据分录行数不能为零!" << 0 << "";
        QTest::newRow("period closed") << "closed"
                                       << "所选会计期间已经结帐,不能再填制单据!" << 0 << "";
        QTest::newRow("no calendar year") << "year"
                                          << "所选年度不正确!" << 0 << "";
        QTest::newRow("warehouse closed") << "warehouse"
                                          << "本仓库在所选会计期间已经结帐,不能再填制单据!" << 0 << "";
        QTest::newRow("warehouse frozen by a count") << "frozen" << frozenWarehouseText << 0 << "";
        QTest::newRow("batch too long") << "long"
                                        << "单据中第  3 行分录录入数据超出允许范围!" << 3 << "";
        QTest::newRow("more than the notice lacks") << "notice"
                                                    << "(第 2 行分录)-实收数量不能大于应收数量!" << 2 << "011";
    }
    void saveRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(int, line);
        QFETCH(QString, column);
        StockContext ctx = context();
        ctx.options.KF_Quan = 1;
        ctx.options.AssiUnit = 1;
        StockDocument doc = plainReceipt({lineOf("M2", 1, 3)});
        if (kind == "twice")
            doc.lines << lineOf("M2", 2, 3);
        else if (kind == "price")
            doc.lines[0].price = 0;
        else if (kind == "batch") {
            doc.lines << lineOf("M1", 1, 3);
            doc.lines[1].batchManaged = true;
        } else if (kind == "expiry" || kind == "assi") {
            StockLine l = lineOf("M3", 1, 3);
            l.shelfLife = true;
            l.hasAssiUnit = true;
            l.expiry = kind == "expiry" ? QDate(2026, 5, 19) : QDate(2026, 5, 20);
            doc.lines = {l};
        } else if (kind == "red") {
            doc.header.red = true;
            doc.lines[0].quantity = 5;
            conn_->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, EndQuan) VALUES ('M2', 'W1', 3)");
        } else if (kind == "empty")
            doc.lines.clear();
        else if (kind == "closed")
            conn_->exec("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE Period = 5");
        else if (kind == "year")
            doc.header.date = QDate(2027, 1, 5);
        else if (kind == "warehouse") {
            conn_->exec("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE Period <= 4");
            conn_->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE WhCode = 'W1'");
        } else if (kind == "frozen") {
            conn_->exec("UPDATE Gy_Warehouse SET FreezeFlag = 1 WHERE WhCode = 'W1'");
        } else if (kind == "long") {
            doc.lines << lineOf("M1", 1, 3) << lineOf("M3", 1, 3);
            doc.lines[1].batch = "B";
            doc.lines[2].batch = QString(40, QLatin1Char('x'));
        } else if (kind == "notice") {
            // 4 thousand announced, 3.5 saved already: 0.5 left, 600 asked for.
            addNotice(*conn_, 9, "1104", {{"M1", 5, 0, 3}, {"M2", 4, 0, 3}});
            conn_->exec("UPDATE Cg_PurReciptSub SET SaveQuan = 3.5 WHERE PurReciptSubID = 2");
            doc.header.extra = receiptHeaderColumns({.noticeNumber = "SL9", .noticeId = "9", .supplier = "S1"});
            doc.lines = {lineOf("M1", 5, 3), lineOf("M2", 600, 3)};
            doc.lines[0].batch = "B";
        }
        const StockOutcome r = saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, ctx);
        QVERIFY(!r.ok());
        QCOMPARE(r.message, message);
        QCOMPARE(r.line, line);
        QCOMPARE(r.column, column);
        QCOMPARE(count("Gy_InOutMain"), 0);
        QCOMPARE(count("Gy_InOutSub"), 0);
        QCOMPARE(value("SELECT COALESCE(SUM(SaveQuan), 0) FROM Cg_PurReciptSub").toDouble(),
                 kind == "notice" ? 3.5 : 0.0);
        QCOMPARE(value("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = '1201'").toInt(), 1);
    }

    // The unaudit is refused while the receipt is settled, paid, closed, costed or generated;
    // the receipt stays audited and posted.
    void unauditRefusals_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        const QString paid = "该单据已经供应商结算,不允许弃审!";
        QTest::newRow("settled") << "INSERT INTO Kf_BalanceRelation (BalanceMainID, InOutMainID) VALUES (1, ?)"
                                 << "该单据已结算,不允许弃审!";
        QTest::newRow("closed for payment") << "UPDATE Gy_InOutMain SET ifJZ = 1 WHERE InOutMainID = ?" << paid;
        QTest::newRow("paid in full") << "UPDATE Gy_InOutMain SET jieqing = 30, bfjq = 0 WHERE InOutMainID = ?" << paid;
        QTest::newRow("paid in part") << "UPDATE Gy_InOutMain SET jieqing = 10, bfjq = 20 WHERE InOutMainID = ?"
                                      << paid;
        QTest::newRow("period closed") << "UPDATE Gy_InOutMain SET CheckFlag = 1 WHERE InOutMainID = ?"
                                       << "该单据已结帐,不能弃审!";
        QTest::newRow("costed") << "UPDATE Gy_InOutMain SET ChhsChecker = '会计.王五' WHERE InOutMainID = ?"
                                << "该单据在物料核算系统已经审核,不能修改或删除!";
        QTest::newRow("posted") << "UPDATE Gy_InOutMain SET ChalkitupMan = '会计.王五' WHERE InOutMainID = ?"
                                << "该单据在物料核算系统已经记帐,不能修改或删除!";
        QTest::newRow("generated") << "UPDATE Gy_InOutMain SET DcFlag = '1' WHERE InOutMainID = ?"
                                   << "系统生成单据,不能修改或删除!";
    }
    void unauditRefusals()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        const StockContext ctx = context();
        StockDocument doc = plainReceipt({lineOf("M2", 10, 3)});
        QVERIFY(saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, ctx).ok());
        QVERIFY(auditStockDocument(*conn_, purchaseReceiptPolicy(), doc.header.id, ctx).ok());
        conn_->exec(change, {doc.header.id});
        const StockOutcome r = unauditStockDocument(*conn_, purchaseReceiptPolicy(), doc.header.id, ctx);
        QVERIFY(!r.ok());
        QCOMPARE(r.message, message);
        QCOMPARE(r.icon, OutcomeIcon::Information);
        QCOMPARE(stock("M2"), 10.0);
        QVERIFY(
            !value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {doc.header.id}).toString().isEmpty());
    }

    // Numbered per warehouse with 4 places after the prefix, warehouse W1's 21st receipt and
    // W12's first are both "CRW121": the second takes the next number its counter gives that no
    // receipt holds.
    void numbersOfTwoWarehousesMeet()
    {
        perWarehouseNumbers(4);
        conn_->exec("INSERT INTO Gy_Maxnum (BillCode, WhCode, NowNumber) VALUES ('1201', 'W1', 21)");
        const StockContext ctx = context();
        const auto save = [&](const char* warehouse) {
            StockDocument doc = plainReceipt({lineOf("M2", 1, 2)});
            doc.header.warehouse = QString::fromLatin1(warehouse);
            const StockOutcome r = saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, ctx);
            return r.ok() ? doc.header.billNum : r.message;
        };
        QCOMPARE(save("W1"), QStringLiteral("CRW121"));
        QCOMPARE(save("W12"), QStringLiteral("CRW122"));
        QCOMPARE(save("W12"), QStringLiteral("CRW123"));
        QCOMPARE(save("W1"), QStringLiteral("CRW124"));   // W1's 22nd and 23rd: stored by W12 already
        QCOMPARE(save("W1"), QStringLiteral("CRW125"));
        QCOMPARE(value("SELECT COUNT(DISTINCT BillNum) FROM Gy_InOutMain").toInt(), 5);
        // The same number written by hand is refused by the key.
        QVERIFY(
            conn_->tryExec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum) VALUES (999, '1201', 'CRW121')")
                .has_value());
    }

    // Four workstations save receipts of warehouses W1 and W12 at once under numbers that
    // meet (W1 from its 221st, W12 from its 21st, 5 places): every save is stored, no number
    // twice.
    void workstationsNeverShareANumber()
    {
        perWarehouseNumbers(5);
        conn_->exec("INSERT INTO Gy_Maxnum (BillCode, WhCode, NowNumber) VALUES ('1201', 'W1', 221)");
        conn_->exec("INSERT INTO Gy_Maxnum (BillCode, WhCode, NowNumber) VALUES ('1201', 'W12', 21)");
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        const int each = 10;
        QList<QStringList> workers;
        for (const char* warehouse : {"W1", "W12", "W1", "W12"})
            workers << QStringList {"--numberer", db_, QString::fromLatin1(warehouse), QString::number(each), go};
        QStringList outcomes;
        if (!test::raceWorkers(workers, go, outcomes))
            return;
        QCOMPARE(outcomes, (QStringList {"0", "0", "0", "0"}));
        QCOMPARE(count("Gy_InOutMain"), 4 * each);
        QCOMPARE(value("SELECT COUNT(DISTINCT BillNum) FROM Gy_InOutMain").toInt(), 4 * each);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillNum LIKE 'CRW12%'").toInt(), 4 * each);
    }

    // Another workstation closes the document's period while a save is on its way: the save
    // waits for the closing and is refused, whatever kind of document it stores.
    void periodClosedMeanwhile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::newRow("purchase receipt") << "receipt"
                                          << "Gy_InOutMain";
        QTest::newRow("material issue") << "issue"
                                        << "Gy_InOutMain";
        QTest::newRow("stock count") << "count"
                                     << "Kf_InventoryMain";
    }
    void periodClosedMeanwhile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        conn_->exec("DELETE FROM Kf_InventorySub");
        conn_->exec("DELETE FROM Kf_InventoryMain");
        Connection closer = inst_->openAsSuite(db_);
        Transaction closing(closer);
        closer.exec("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear = 2026 AND Period = 5");
        QList<QByteArray> outputs;
        // The closing commits while the saving workstation is on its way.
        if (!test::runWorkers({{"--period-saver", db_, kind}}, 120000, outputs, [&] {
                QTest::qWait(1500);
                closing.commit();
            }))
            return;
        QCOMPARE(QString::fromUtf8(outputs.at(0)).trimmed(), QStringLiteral("所选会计期间已经结帐,不能再填制单据!"));
        QCOMPARE(count(table), 0);
    }

    // Two workstations audit, unaudit, delete or change one receipt at the same moment: one
    // does it, the other is told what the first did.
    void racingWorkstations_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("audit") << "audit" << alreadyAuditedText;
        QTest::newRow("unaudit") << "unaudit" << noLongerAuditedText;
        QTest::newRow("delete") << "delete" << documentDeletedText;
        QTest::newRow("save") << "save" << documentChangedText;
    }
    void racingWorkstations()
    {
        QFETCH(QString, action);
        QFETCH(QString, message);
        const StockContext ctx = context();
        StockDocument doc = plainReceipt({lineOf("M2", 10, 2)});
        QVERIFY(saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, ctx).ok());
        if (action == "unaudit")
            QVERIFY(auditStockDocument(*conn_, purchaseReceiptPolicy(), doc.header.id, ctx).ok());
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        const QStringList racer {"--racer", db_, action, QString::number(doc.header.id), doc.header.billNum, go};
        QStringList outcomes;
        if (!test::raceWorkers({racer, racer}, go, outcomes))
            return;
        outcomes.sort();
        QCOMPARE(outcomes, (QStringList {"done", message}));
        QCOMPARE(stock("M2"), action == "audit" ? 10.0 : 0.0);
    }

    // Goods received and issued since: an unaudit that would leave their position below zero
    // is refused where stock may not go negative (a batch never), and changes nothing.
    void unauditAfterIssue_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<int>("allow");
        QTest::addColumn<bool>("refusedByStock");
        QTest::newRow("negative stock not allowed") << "M2" << 0 << true;
        QTest::newRow("negative stock allowed") << "M2" << 1 << false;
        QTest::newRow("allowed, but not for a batch") << "M1" << 1 << true;
    }
    void unauditAfterIssue()
    {
        QFETCH(QString, material);
        QFETCH(int, allow);
        QFETCH(bool, refusedByStock);
        StockContext ctx = context();
        ctx.options.KF_Allow = allow;
        const QString batch = material == "M1" ? "B7" : "";
        StockDocument doc = plainReceipt({lineOf(material, 10, 3)});
        doc.lines[0].batch = batch;
        QVERIFY(saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, ctx).ok());
        QVERIFY(auditStockDocument(*conn_, purchaseReceiptPolicy(), doc.header.id, ctx).ok());
        test::DocLine out(material, 0, 7);
        out.batch = batch;
        test::addDocument(*conn_, 900, "1204", "W1", {out});
        QCOMPARE(postStockAudit(*conn_, test::auditOf(900)), StockAuditResult::Done);
        QCOMPARE(stock(material), 3.0);

        const StockOutcome r = unauditStockDocument(*conn_, purchaseReceiptPolicy(), doc.header.id, ctx);
        if (refusedByStock) {
            QVERIFY(!r.ok());
            QCOMPARE(r.message, stockShortfallText(material, 3));
            QCOMPARE(r.why, StockRefusalReason::OverStock);
            QCOMPARE(r.message,
                     QStringLiteral("物料%1已经出库,弃审后现存量将小于零(现存量为:3),不能弃审!").arg(material));
            QCOMPARE(r.icon, OutcomeIcon::Information);
            QCOMPARE(stock(material), 3.0);
            QVERIFY(!value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {doc.header.id})
                         .toString()
                         .isEmpty());
            QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuanMove WHERE InOutMainID = ?", {doc.header.id}).toInt(), 1);
        } else {
            QVERIFY2(r.ok(), qPrintable(r.message));
            QCOMPARE(stock(material), -7.0);
        }
    }

    // What the audit writes into the notice and the amount, for receipts stored as a clerk may
    // have left them: one receipt line to a notice line (blue, red, weighed, lines the notice
    // does not hold) and the other cases, filled in line order, capped or refused. Notice lines
    // are "material:announced:received[:net weight of a weighed line]", receipt lines
    // "material:quantity" (stock unit, red with its sign; the amount is twice the quantity);
    // `after` is each notice line's received quantity afterwards, `message` the refusal.
    void auditWritesTheNotice_data()
    {
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("noticeLines");
        QTest::addColumn<QString>("receiptLines");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        const QString tooMuch = QStringLiteral("(第 %1 行分录)-实收数量不能大于应收数量!");
        const QString failed = QStringLiteral("单据审核过程中出现异常,程序自动恢复保存前状态!");
        QTest::newRow("line by line") << false << "M1:10:4,M2:1:0"
                                      << "M1:6,M2:250"
                                      << "10,0.25"
                                      << "";
        QTest::newRow("red, line by line") << true << "M1:-10:-3,M2:-1:0"
                                           << "M1:-5,M2:-500"
                                           << "-8,-0.5"
                                           << "";
        QTest::newRow("weighed line") << false << "M1:10:0:6"
                                      << "M1:6"
                                      << "6"
                                      << "";
        QTest::newRow("in other letters") << false << "M1:10:4,M2:1:0"
                                          << "m1:6,m2:250"
                                          << "10,0.25"
                                          << "";
        QTest::newRow("the notice in other letters") << false << "m1:10:4,m2:1:0"
                                                     << "M1:6,M2:250"
                                                     << "10,0.25"
                                                     << "";
        QTest::newRow("in other letters, more than the notice lacks") << false << "M2:1:0,M1:5:2"
                                                                      << "m2:500,m1:4"
                                                                      << "0,2" << tooMuch.arg(2);
        QTest::newRow("lines the notice does not hold") << false << "M1:10:0"
                                                        << "M3:5,M1:2"
                                                        << "2"
                                                        << "";
        QTest::newRow("two receipt lines on one notice line") << false << "M1:10:1"
                                                              << "M1:3,M1:4"
                                                              << "8"
                                                              << "";
        QTest::newRow("one material on two notice lines") << false << "M1:5:0,M1:5:1"
                                                          << "M1:7"
                                                          << "5,3"
                                                          << "";
        QTest::newRow("a hair more than the line lacks") << false << "M1:5:0"
                                                         << "M1:5.0000000001"
                                                         << "5"
                                                         << "";
        QTest::newRow("more than the notice lacks") << false << "M2:1:0,M1:5:2"
                                                    << "M2:500,M1:4"
                                                    << "0,2" << tooMuch.arg(2);
        QTest::newRow("red, more than the notice lacks") << true << "M1:-5:-2"
                                                         << "M1:-4"
                                                         << "-2" << tooMuch.arg(1);
        QTest::newRow("beyond a weighed line's net weight") << false << "M1:10:0:6"
                                                            << "M1:7"
                                                            << "0" << tooMuch.arg(1);
        QTest::newRow("a material without ratios") << false << "M1:10:0,M5:10:0"
                                                   << "M1:2,M5:2"
                                                   << "0,0" << failed;
    }
    // Notice 31 of `noticeLines` ("code:announced:received[:net weight]", comma apart) and
    // receipt 41 made from it of `receiptLines` ("code:quantity"), not audited; answers the
    // receipt's amount.
    double receiptOnNotice(bool red, const QString& noticeLines, const QString& receiptLines)
    {
        QVector<NoticeLine> lines;
        for (const QString& l : noticeLines.split(QLatin1Char(','))) {
            const QStringList f = l.split(QLatin1Char(':'));
            NoticeLine n {f.at(0), f.at(1).toDouble(), f.at(2).toDouble()};
            if (f.size() > 3) {
                n.ponderation = 1;
                n.netWeight = f.at(3).toDouble();
            }
            lines << n;
        }
        addNotice(*conn_, 31, red ? "1105" : "1104", lines);
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, WhCode, KFChecker, ReceiptID, RedBlueFlag) "
                    "VALUES (41, '1201', 'W1', '', '31', ?)",
                    {red ? 1 : 0});
        double amount = 0;
        int sub = 0;
        for (const QString& l : receiptLines.split(QLatin1Char(','))) {
            const QStringList f = l.split(QLatin1Char(':'));
            conn_->exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, EMoney) "
                        "VALUES (41, ?, ?, ?, ?)",
                        {++sub, f.at(0), f.at(1).toDouble(), 2 * f.at(1).toDouble()});
            amount += 2 * f.at(1).toDouble();
        }
        return amount;
    }
    void compareReceived(const QString& expected)
    {
        const QStringList values = expected.split(QLatin1Char(','));
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(notice("FactReceiptQuan", 31, i + 1), values.at(i).toDouble());
    }
    void auditWritesTheNotice()
    {
        QFETCH(bool, red);
        QFETCH(QString, noticeLines);
        QFETCH(QString, receiptLines);
        QFETCH(QString, after);
        QFETCH(QString, message);
        const double amount = receiptOnNotice(red, noticeLines, receiptLines);
        const StockOutcome r = auditStockDocument(*conn_, purchaseReceiptPolicy(), 41, context());
        QCOMPARE(r.ok() ? QString() : r.message, message);
        compareReceived(after);
        QCOMPARE(value("SELECT allMoney FROM Gy_InOutMain WHERE InOutMainID = 41").toDouble(),
                 r.ok() ? (red ? -amount : amount) : 0.0);
        QCOMPARE(value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = 41").toString(),
                 r.ok() ? context().operatorName : QString());
    }

    // The unaudit takes back what the audit gave the notice: from the last line of a material
    // on, each down to 0, the rest off its first line (where other receipts' quantities were
    // taken off meanwhile), the others' quantities left; a notice no longer audited takes it
    // back all the same, and a material without ratios fails the unaudit, the notice as it was.
    void unauditTakesBackFromTheNotice_data()
    {
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("noticeLines");
        QTest::addColumn<QString>("receiptLines");
        QTest::addColumn<QString>("audited");
        QTest::addColumn<QString>("meanwhile");   // SQL run between the audit and the unaudit
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("ok");
        QTest::newRow("last line first") << false << "M1:5:0,M1:5:0"
                                         << "M1:7"
                                         << "5,2"
                                         << ""
                                         << "0,0" << true;
        QTest::newRow("others' quantities stay") << false << "M1:5:1,M1:5:0,M2:1:0.5"
                                                 << "M1:6,M2:250"
                                                 << "5,2,0.75"
                                                 << ""
                                                 << "1,0,0.5" << true;
        QTest::newRow("the rest off the first line")
            << false << "M1:5:0,M1:5:0"
            << "M1:7"
            << "5,2"
            << "UPDATE Cg_PurReciptSub SET FactReceiptQuan = 0 WHERE PurReciptSubID = 2"
            << "-2,0" << true;
        QTest::newRow("red") << true << "M1:-10:-3,M1:-4:-4"
                             << "M1:-5"
                             << "-8,-4"
                             << ""
                             << "-7,0" << true;
        QTest::newRow("notice no longer audited") << false << "M1:5:0"
                                                  << "M1:3"
                                                  << "3"
                                                  << "UPDATE Cg_PurReciptMain SET Checker = ''"
                                                  << "0" << true;
        QTest::newRow("ratios gone meanwhile") << false << "M1:5:0"
                                               << "M1:3"
                                               << "3"
                                               << "UPDATE Gy_Material SET purinvcon1 = 0 WHERE MNumber = 'M1'"
                                               << "3" << false;
    }
    void unauditTakesBackFromTheNotice()
    {
        QFETCH(bool, red);
        QFETCH(QString, noticeLines);
        QFETCH(QString, receiptLines);
        QFETCH(QString, audited);
        QFETCH(QString, meanwhile);
        QFETCH(QString, after);
        QFETCH(bool, ok);
        receiptOnNotice(red, noticeLines, receiptLines);
        const QVariant ratio = value("SELECT purinvcon1 FROM Gy_Material WHERE MNumber = 'M1'");
        const auto restore =
            qScopeGuard([&] { conn_->exec("UPDATE Gy_Material SET purinvcon1 = ? WHERE MNumber = 'M1'", {ratio}); });
        const StockOutcome a = auditStockDocument(*conn_, purchaseReceiptPolicy(), 41, context());
        QVERIFY2(a.ok(), qPrintable(a.message));
        compareReceived(audited);
        if (!meanwhile.isEmpty())
            conn_->exec(meanwhile);
        const StockOutcome u = unauditStockDocument(*conn_, purchaseReceiptPolicy(), 41, context());
        QCOMPARE(u.ok(), ok);
        compareReceived(after);
        QCOMPARE(value("SELECT allMoney FROM Gy_InOutMain WHERE InOutMainID = 41").toDouble() == 0.0, ok);
    }

    // An audit, a save or a delete of a receipt another clerk deleted meanwhile says so and
    // changes nothing; with KF_Check off the audit and unaudit change only mark and amount.
    // An audit whose stock or amount would not be finite or would not fit its column is refused
    // with the receipt's overflow of the line where it happens, on both engines, and leaves
    // stock, the batches and the receipt as they were: the second of two receipts of one
    // material and batch (its stock), and a receipt of two materials whose amounts add up.
    void sumsBeyondTheColumn_data() { test::hostileSumRows(); }
    void sumsBeyondTheColumn()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(bool, refused);
        if (first < 0 || second < 0)
            QSKIP("a blue receipt takes no negative quantity; the posting's own test has these rows");
        const StockContext ctx = context();
        const auto saved = [&](const QVector<StockLine>& lines) {
            StockDocument doc = plainReceipt(lines);
            for (StockLine& l : doc.lines)
                if (l.material == QLatin1String("M1"))
                    l.batch = QStringLiteral("B1");
            const StockOutcome r = saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, ctx);
            if (!r.ok())
                qWarning("%s", qPrintable(r.message));
            return r.ok() ? doc.header.id : qint64(0);
        };
        const QString overflow = QStringLiteral("单据中第  %1 行分录录入数据超出允许范围!");
        const qint64 a = saved({lineOf("M1", first, 1)});
        const qint64 b = saved({lineOf("M2", 1, 1), lineOf("M1", second, 1)});
        QVERIFY(a != 0 && b != 0);
        QVERIFY(auditStockDocument(*conn_, purchaseReceiptPolicy(), a, ctx).ok());
        StockOutcome r = auditStockDocument(*conn_, purchaseReceiptPolicy(), b, ctx);
        QCOMPARE(r.ok(), !refused);
        if (refused) {
            QCOMPARE(r.message, overflow.arg(2));
            QCOMPARE(r.line, 2);
            QCOMPARE(stock("M1"), first);
            QCOMPARE(stock("M2"), 0.0);
            QVERIFY(value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {b}).toString().isEmpty());
        }
        // The amounts of one receipt.
        const qint64 c = saved({lineOf("M1", 1, 1), lineOf("M2", 1, first), lineOf("M5", 1, second)});
        QVERIFY(c != 0);
        r = auditStockDocument(*conn_, purchaseReceiptPolicy(), c, ctx);
        QCOMPARE(r.ok(), !refused);
        if (refused) {
            QCOMPARE(r.message, overflow.arg(3));
            QCOMPARE(stock("M1"), first);
            QCOMPARE(value("SELECT COALESCE(allMoney, 0) FROM Gy_InOutMain WHERE InOutMainID = ?", {c}).toDouble(),
                     0.0);
        }
    }

    void auditEdges()
    {
        StockContext ctx = context();
        QCOMPARE(auditStockDocument(*conn_, purchaseReceiptPolicy(), 4711, ctx).message, documentDeletedText);
        ctx.options.KF_Check = 0;
        StockDocument doc = plainReceipt({lineOf("M1", 4, 3)});
        doc.lines[0].batch = "B9";
        QVERIFY(saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, ctx).ok());
        QVERIFY(auditStockDocument(*conn_, purchaseReceiptPolicy(), doc.header.id, ctx).ok());
        QCOMPARE(stock("M1"), 0.0);
        QCOMPARE(count("kf_batch"), 0);
        QCOMPARE(value("SELECT allMoney FROM Gy_InOutMain").toDouble(), 12.0);
        QVERIFY(unauditStockDocument(*conn_, purchaseReceiptPolicy(), doc.header.id, ctx).ok());
        QCOMPARE(value("SELECT allMoney FROM Gy_InOutMain").toDouble(), 0.0);
        // Written over after another clerk deleted it: the save fails and stores nothing.
        QVERIFY(deleteStockDocument(*conn_, purchaseReceiptPolicy(), doc.header.id).ok());
        QCOMPARE(saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, ctx).message, documentDeletedText);
        QCOMPARE(count("Gy_InOutMain"), 0);
        QCOMPARE(deleteStockDocument(*conn_, purchaseReceiptPolicy(), doc.header.id).message, documentDeletedText);
    }

    // Eight workstations receive against one notice of 40 at once, saving, auditing,
    // unauditing and deleting: the notice never has more saved or received than it
    // announced, its received quantity is that of the audited receipts, and stock equals the
    // audited lines.
    void severalProcessesReceive()
    {
        addNotice(*conn_, 11, "1104", {{"M1", 40, 0, 2}});
        const int processes = 8, rounds = 40;
        QList<QStringList> workers;
        for (int i = 0; i < processes; ++i)
            workers << QStringList {"--receiver", db_, QString::number(100 + i), QString::number(rounds), "11"};
        QList<QByteArray> outputs;
        if (!test::runWorkers(workers, 600000, outputs))
            return;
        int refusedForQuantity = 0;
        for (const QByteArray& output : outputs) {
            const QList<QByteArray> counts = output.trimmed().split(' ');
            QCOMPARE(counts.size(), 2);
            refusedForQuantity += counts.at(0).toInt();
            QCOMPARE(counts.at(1).toInt(), 0);
        }
        QVERIFY(refusedForQuantity > 0);
        const double saved = notice("SaveQuan", 11, 1), received = notice("FactReceiptQuan", 11, 1);
        QVERIFY2(saved <= 40 && received <= saved, qPrintable(QStringLiteral("%1 %2").arg(saved).arg(received)));
        QCOMPARE(saved, value("SELECT COALESCE(SUM(FactReceiptQuan), 0) FROM Gy_InOutSub").toDouble());
        const double audited = value("SELECT COALESCE(SUM(s.FactReceiptQuan), 0) FROM Gy_InOutSub s "
                                     "JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID WHERE h.KFChecker <> ''")
                                   .toDouble();
        QVERIFY(audited > 0);
        QCOMPARE(received, audited);
        QCOMPARE(stock("M1"), audited);
        QCOMPARE(value("SELECT COUNT(*) FROM kf_batch").toInt(),
                 value("SELECT COUNT(*) FROM Gy_InOutMain WHERE KFChecker <> ''").toInt());
    }

    // A workstation killed while its audit is open leaves the receipt unaudited, stock,
    // batches and notice as they were; the receipt can then be audited.
    void killedInTheMiddle()
    {
        addNotice(*conn_, 12, "1104", {{"M1", 10, 0, 2}});
        const StockContext ctx = context();
        StockDocument doc = receiptFromNotice(*conn_, 12, false, ctx, billDate);
        doc.lines[0].batch = "K1";
        QVERIFY(saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, ctx).ok());
        QVERIFY(test::killWhenHolding({"--hold", db_, QString::number(doc.header.id)}));   // SIGKILL while it holds
        QCOMPARE(value("SELECT KFChecker FROM Gy_InOutMain").toString(), QString());
        QCOMPARE(stock("M1"), 0.0);
        QCOMPARE(count("kf_batch"), 0);
        QCOMPARE(notice("FactReceiptQuan", 12, 1), 0.0);
        QVERIFY(auditStockDocument(*conn_, purchaseReceiptPolicy(), doc.header.id, ctx).ok());
        QCOMPARE(stock("M1"), 10.0);
        QCOMPARE(notice("FactReceiptQuan", 12, 1), 10.0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--receiver", receiver))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold", holder))
        return *code;
    if (const auto code = test::runAsWorker(app, "--numberer", numberer))
        return *code;
    if (const auto code = test::runAsWorker(app, "--period-saver", periodSaver))
        return *code;
    if (const auto code = test::runAsWorker(app, "--racer", racer))
        return *code;
    TstPurchaseReceipt tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_purchase_receipt.moc"
