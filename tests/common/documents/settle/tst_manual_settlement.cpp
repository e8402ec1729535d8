// The manual settlement of goods: the balance per material with losses, the charges apportioned
// by amount and by quantity, what it writes (losses and charges on the invoice lines, the
// settlement, the receipt quantities, a material receipt per warehouse, the red back-flush
// entries of a line settled in two parts), and a manual settlement racing an automatic run on
// the same invoice lines.
#include "common/documents/settle/manual_settlement.h"
#include "common/documents/settle/settlement.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"
#include "tests/support/settlement_rows.h"
#include "tests/support/hostile_values.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace qorv;
using namespace qorv::test;

namespace {

// Invoice 1 (M1 5, M2 6) by hand against receipt 1 (M1 5, M2 6).
ManualSettlement invoiceOneByHand()
{
    ManualSettlement m;
    m.type = QStringLiteral("1");
    m.invoices = {{1, 1}, {1, 2}};
    m.receipts = {{1, 1, 5}, {1, 2, 6}};
    return m;
}

// "--manual <database> <go>" and "--auto <database> <go>": a settlement once the go file exists;
// prints whether it settled.
int racer(const QStringList& args, bool manual)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(1));
    if (manual)
        std::printf("%d\n", writeManualSettlement(c, invoiceOneByHand(), login()).ok() ? 1 : 0);
    else
        std::printf("%lld\n", static_cast<long long>(runAutoSettlement(c, {}, login()).settlements));
    return 0;
}

// "--delete <database> <go> <bill>": deletes the bill once the go file exists; prints whether it
// was deleted.
int deleter(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(1));
    std::printf("%d\n", deleteSettlementBill(c, args.at(2).toLongLong()).ok() ? 1 : 0);
    return 0;
}

}   // namespace

Q_DECLARE_METATYPE(ManualSettlement)
Q_DECLARE_METATYPE(QVector<Invoice>)
Q_DECLARE_METATYPE(QVector<Receipt>)
Q_DECLARE_METATYPE(QVector<ManualReceiptLine>)

class TstManualSettlement : public QObject
{
    Q_OBJECT

    std::unique_ptr<Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    void setOption(const char* item, const QString& v) { test::setOption(*conn_, item, v); }
    // A charge invoice `id` of one freight line of `amount`.
    void addCharge(qint64 id, double amount)
    {
        conn_->exec("INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, SupplierCode) VALUES (?, 'YF', 'S9')",
                    {id});
        conn_->exec("INSERT INTO Cg_InvoiceSub (InvoiceMainID, InvoiceSubID, MNumber, Quantity, MoneyBb, IsCharge) "
                    "VALUES (?, 1, 'YF', 1, ?, 1)",
                    {id, amount});
    }

    // Invoice `invoice`'s one line settled against `quantity` of receipt line 1/1, goods only.
    ManualOutcome settlePart(qint64 invoice, double quantity)
    {
        ManualSettlement m;
        m.type = QStringLiteral("2");
        m.invoices = {{invoice, 1}};
        m.receipts = {{1, 1, quantity}};
        return writeManualSettlement(*conn_, m, login());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!Installation::templateFile().isEmpty(), "the account-set template was not built");
        openStockAccountSet(QStringLiteral("DBMANUALSETTLE"), inst_, db_, conn_);
        conn_->exec("INSERT INTO Gy_Warehouse (WhCode, WhName, pricemode, EndDealFlagChhs) VALUES "
                    "('W1', '原料库', '全月平均法', 0), ('W3', '辅料库', '全月平均法', 0)");
        for (const char* m : {"M1", "M2", "YF"})
            conn_->exec(
                "INSERT INTO Gy_Material (MNumber, MName, purinvcon1, purinvcon2, speakquan) VALUES (?, ?, 1, 1, 0)",
                {QString::fromLatin1(m), QString::fromLatin1(m)});
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, purinvcon1, purinvcon2) VALUES ('M3', 'M3', 2, 1)");
        addPeriods(*conn_, 2026);
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        clearSettlements(*conn_);
        setOption("Chhs_ClrkdKfsc", QStringLiteral("0"));
    }

    // The balance of a material: receipt quantity = invoice quantity (stock units) less both
    // losses, within 1e-7, and not zero; the type chosen.
    void checks_data()
    {
        QTest::addColumn<ManualSettlement>("m");
        QTest::addColumn<ManualAnswer>("status");
        QTest::addColumn<QString>("message");
        const auto one = [](const QString& type, double loss, double received, QVector<ManualChargeLine> charges = {}) {
            ManualSettlement m;
            m.type = type;
            m.invoices = {{10, 1, loss}};
            m.receipts = {{1, 1, received}};
            m.charges = charges;
            return m;
        };
        QTest::newRow("102 less 2 against 100") << one("1", 2, 100) << manualDone << manualDoneText;
        QTest::newRow("102 less 1.9") << one("1", 1.9, 100) << manualRefused << goodsUnbalancedText;
        QTest::newRow("within 1e-7") << one("1 货物结算", 2, 100.00000001) << manualDone << manualDoneText;
        QTest::newRow("nothing to settle") << one("1", 102, 0) << manualRefused << goodsUnbalancedText;
        QTest::newRow("charges in type 2") << one("2", 2, 100, {{20, 1}}) << manualRefused << chargesChosenText;
        QTest::newRow("no type") << one("", 2, 100) << manualRefused << noSettlementTypeText;
        QTest::newRow("type 5 settles nothing") << one("5", 2, 100) << manualRefused << QString();
        ManualSettlement noReceipt = one("1", 2, 100);
        noReceipt.receipts.clear();
        QTest::newRow("no receipt chosen") << noReceipt << manualRefused << goodsUnbalancedText;
        ManualSettlement otherMaterial = one("1", 2, 100);
        otherMaterial.receipts << ManualReceiptLine {2, 1, 3};
        QTest::newRow("a material without invoice") << otherMaterial << manualRefused << goodsUnbalancedText;
        QTest::newRow("a charge line as goods")
            << one("1", 2, 100, {{10, 1}}) << manualChanged << invoiceOrReceiptChangedText;
        // What the clerk typed and no column takes: refused before anything is read or written.
        QTest::newRow("a loss of NaN") << one("1", qQNaN(), 100) << manualRefused
                                       << "(第 1 条单据分录)-“合理损耗”录入数据超出允许范围!";
        QTest::newRow("400 digits settled") << one("1", 2, Val(QString(400, QLatin1Char('9')))) << manualRefused
                                            << "(第 1 条单据分录)-“结算数量”录入数据超出允许范围!";
        const ManualChargeLine nul {20, 1, QStringLiteral("W") + QChar(0), QStringLiteral("M1")};
        QTest::newRow("a warehouse with NUL")
            << one("3", 0, 100, {nul}) << manualRefused << "(第 1 条单据分录)-“对应仓库”中含有不能保存的空字符!";
    }
    void checks()
    {
        QFETCH(ManualSettlement, m);
        QFETCH(ManualAnswer, status);
        QFETCH(QString, message);
        addReceipts(*conn_, {{1, "M1", 100}, {2, "M2", 3}});
        addInvoices(*conn_, {{10, "M1", 102}});
        addCharge(20, 30);
        const ManualOutcome r = writeManualSettlement(*conn_, m, login());
        QCOMPARE(answerOf(r), status);
        QCOMPARE(r.message, message);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), status == manualDone ? 1 : 0);
        if (status != manualDone) {
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceQuan IS NOT NULL").toInt(), 0);
            QCOMPARE(value("SELECT COALESCE(SUM(InreasonWasteQuan), 0) FROM Cg_InvoiceSub").toDouble(), 0.0);
        }
    }

    // What a goods settlement writes: the losses in invoice units and the apportioned charges on
    // the invoice lines, a settlement line per material, one-sided relation rows, the receipt
    // quantities.
    void goodsSettlement()
    {
        addReceipts(*conn_, {{1, "M3", 16}, {1, "M1", 5}});
        addInvoices(*conn_, {{10, "M3", 10}, {10, "M1", 5}});   // M3: 10 purchase units, 20 stock units
        addCharge(20, 60);
        ManualSettlement m;
        m.type = QStringLiteral("1");
        m.invoices = {{10, 1, 2, 2, 4}, {10, 2}};
        m.receipts = {{1, 1, 16}, {1, 2, 5}};
        m.charges = {{20, 1}};
        const ManualOutcome r = writeManualSettlement(*conn_, m, login());
        QVERIFY2(r.ok(), qPrintable(r.message));
        // Losses 2 and 2 stock units are 1 and 1 purchase units.
        QCOMPARE(value("SELECT InreasonWasteQuan FROM Cg_InvoiceSub WHERE InvoiceMainID = 10 AND InvoiceSubID = 1")
                     .toDouble(),
                 1.0);
        QCOMPARE(value("SELECT NotinreasonWasteMoney FROM Cg_InvoiceSub WHERE InvoiceMainID = 10 AND InvoiceSubID = 1")
                     .toDouble(),
                 4.0);
        // 60 over the amounts net of the unreasonable loss money, 96 and 50, in cents.
        const double c1 = 39.45, c2 = 20.55;
        QCOMPARE(value("SELECT DistributeCharge FROM Cg_InvoiceSub WHERE InvoiceMainID = 10 AND InvoiceSubID = 1")
                     .toDouble(),
                 c1);
        QCOMPARE(value("SELECT DistributeCharge FROM Cg_InvoiceSub WHERE InvoiceMainID = 10 AND InvoiceSubID = 2")
                     .toDouble(),
                 c2);
        const RecordSet lines =
            conn_->query("SELECT MNumber, Quan, EMoney, Price, TaxMoney, TotalMoney FROM Kf_BalanceSub "
                         "ORDER BY BalanceSubId");
        QCOMPARE(lines.count(), 2);
        QCOMPARE(lines.row(0).string("MNumber"), QStringLiteral("M1"));
        QCOMPARE(lines.row(0).toDouble("EMoney"), 50 + c2);
        QCOMPARE(lines.row(0).toDouble("Price"), (50 + c2) / 5);
        QCOMPARE(lines.row(1).toDouble("Quan"), 16.0);
        QCOMPARE(lines.row(1).toDouble("EMoney"), 100 + c1 - 4);
        QCOMPARE(lines.row(1).toDouble("TotalMoney"), 100 + c1 - 4 + 13);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceRelation WHERE InOutMainID = 0 AND InvoiceSubID > 0").toInt(),
                 2);
        QCOMPARE(
            value("SELECT COUNT(*) FROM Kf_BalanceRelation WHERE InvoiceMainID = 20 AND InvoiceSubID IS NULL").toInt(),
            1);
        QCOMPARE(value("SELECT SUM(NowBalanceQuan) FROM Kf_BalanceRelation WHERE InvoiceMainID = 0").toDouble(), 21.0);
        QCOMPARE(value("SELECT SUM(BalanceQuan) FROM Gy_InOutSub").toDouble(), 21.0);
        QCOMPARE(value("SELECT SupplierCode FROM Kf_BalanceMain").toString(), QStringLiteral("S1"));
        // The charge invoice and the goods lines are settled: a second try is refused.
        QCOMPARE(writeManualSettlement(*conn_, m, login()).message, invoiceOrReceiptChangedText);
        QCOMPARE(runAutoSettlement(*conn_, {}, login()).settlements, qint64(0));
    }

    // Charges apportioned by amount and by quantity; the first goods line takes what the rate
    // leaves over, so that the shares add up to the charge.
    void apportioning_data()
    {
        QTest::addColumn<int>("basis");
        QTest::addColumn<double>("charge");
        QTest::addColumn<QVector<Invoice>>("goods");
        QTest::addColumn<QVector<Receipt>>("received");
        QTest::addColumn<QVector<double>>("shares");
        const QVector<Invoice> oneAndTwo {{10, "M1", 1}, {10, "M2", 2}};   // amounts 10 and 20
        const QVector<Receipt> both {{1, "M1", 1}, {1, "M2", 2}};
        QTest::newRow("by amount") << int(ChargeBasis::ByAmount) << 300.0 << oneAndTwo << both
                                   << QVector<double> {100, 200};
        QTest::newRow("by quantity") << int(ChargeBasis::ByQuantity) << 300.0 << oneAndTwo << both
                                     << QVector<double> {100, 200};
        QTest::newRow("the remainder to the first line")
            << int(ChargeBasis::ByAmount) << 100.0 << QVector<Invoice> {{10, "M1", 1}, {10, "M1", 1}, {10, "M1", 1}}
            << QVector<Receipt> {{1, "M1", 3}} << QVector<double> {33.34, 33.33, 33.33};
    }
    void apportioning()
    {
        QFETCH(int, basis);
        QFETCH(double, charge);
        QFETCH(QVector<Invoice>, goods);
        QFETCH(QVector<Receipt>, received);
        QFETCH(QVector<double>, shares);
        addReceipts(*conn_, received);
        addInvoices(*conn_, goods);
        addCharge(20, charge);
        ManualSettlement m;
        m.type = QStringLiteral("1");
        m.basis = ChargeBasis(basis);
        for (int i = 1; i <= goods.size(); ++i)
            m.invoices << ManualInvoiceLine {10, i};
        for (int i = 1; i <= received.size(); ++i)
            m.receipts << ManualReceiptLine {1, i, received.at(i - 1).fact};
        m.charges = {{20, 1}};
        QVERIFY(writeManualSettlement(*conn_, m, login()).ok());
        const RecordSet rs = conn_->query("SELECT DistributeCharge FROM Cg_InvoiceSub WHERE InvoiceMainID = 10 "
                                          "ORDER BY InvoiceSubID");
        double sum = 0;
        for (int i = 0; i < shares.size(); ++i) {
            QCOMPARE(rs.row(i).toDouble(0), shares.at(i));
            sum += rs.row(i).toDouble(0);
        }
        QCOMPARE(sum, charge);
    }

    // A costed line (10 received, amount 25, monthly average) settled 4 now and its remaining 6
    // later, after an estimated receipt entry of 25: -10, then -15, so its entries add up to 0.
    void redEntriesOfALineSettledInTwoParts()
    {
        addReceipts(*conn_, {{1, "M1", 10}});
        conn_->exec("UPDATE Gy_InOutSub SET Chhsbz = '1', EMoney = 25");
        conn_->exec("INSERT INTO Chhs_List (inoutflag, billcode, opertype, inoutmainid, inoutsubid, inmoney) "
                    "VALUES (1, '1304', '暂估入库', 1, 1, 25)");
        addInvoices(*conn_, {{10, "M1", 4}, {11, "M1", 6}});
        ManualSettlement m;
        m.type = QStringLiteral("1");
        m.invoices = {{10, 1}};
        m.receipts = {{1, 1, 4}};
        QVERIFY(writeManualSettlement(*conn_, m, login()).ok());
        RecordSet e = conn_->query("SELECT inquan, inprice, inmoney FROM Chhs_List WHERE billcode = '1305'");
        QCOMPARE(e.count(), 1);
        QCOMPARE(e.first().toDouble(0), -4.0);
        QCOMPARE(e.first().toDouble(1), 2.5);
        QCOMPARE(e.first().toDouble(2), -10.0);
        QCOMPARE(value("SELECT Chhsbz FROM Gy_InOutSub").toString(), QStringLiteral("1"));
        m.invoices = {{11, 1}};
        m.receipts = {{1, 1, 6}};
        QVERIFY(writeManualSettlement(*conn_, m, login()).ok());
        QCOMPARE(value("SELECT inmoney FROM Chhs_List WHERE billcode = '1305' AND inquan = -6").toDouble(), -15.0);
        QCOMPARE(value("SELECT SUM(inmoney) FROM Chhs_List").toDouble(), 0.0);
        QCOMPARE(value("SELECT Chhsbz FROM Gy_InOutSub").toString(), QStringLiteral("2"));
        // Settled in two parts: the sum of both, the latest part.
        QCOMPARE(value("SELECT BalanceQuan FROM Gy_InOutSub").toDouble(), 10.0);
        QCOMPARE(value("SELECT NowBalanceQuan FROM Gy_InOutSub").toDouble(), 6.0);
        // Nothing more is open on the line.
        m.invoices = {{12, 1}};
        addInvoices(*conn_, {{12, "M1", 1}});
        m.receipts = {{1, 1, 1}};
        QCOMPARE(writeManualSettlement(*conn_, m, login()).message, invoiceOrReceiptChangedText);
    }

    // A settlement whose sum would not be finite or would not fit its column is refused at its
    // line and writes nothing, on both engines: the last red entry of a costed line, which takes
    // back what the line's two entries add up to, and a bill's audit, which takes its line's
    // quantity off the material's quantity on order.
    void sumsBeyondTheColumn_data() { test::hostileSumRows({QStringLiteral("red entry"), QStringLiteral("bill")}); }
    void sumsBeyondTheColumn()
    {
        QFETCH(QString, writer);
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(bool, refused);
        const QString overflow = QStringLiteral("单据中第  1 行分录录入数据超出允许范围!");
        if (writer == QLatin1String("bill")) {
            conn_->exec("UPDATE Gy_Material SET speakquan = ? WHERE MNumber = 'M1'", {first});
            conn_->exec("INSERT INTO Kf_BalanceMain (BalanceMainId, BillNum, BillCode) VALUES (77, 'JS77', '1301')");
            conn_->exec(
                "INSERT INTO Kf_BalanceSub (BalanceMainId, BalanceSubId, MNumber, Quan) VALUES (77, 1, 'M1', ?)",
                {-second});   // the audit takes the quantity off: first + second
            const BillOutcome r = auditSettlementBill(*conn_, 77, QStringLiteral("审核人"));
            QCOMPARE(r.message, refused ? overflow : QString());
            QCOMPARE(value("SELECT speakquan FROM Gy_Material WHERE MNumber = 'M1'").toDouble(),
                     refused ? first : first + second);
            QCOMPARE(value("SELECT Checker FROM Kf_BalanceMain WHERE BalanceMainId = 77").toString().isEmpty(),
                     refused);
            conn_->exec("UPDATE Gy_Material SET speakquan = 0");
            return;
        }
        addReceipts(*conn_, {{1, "M1", 10}});
        conn_->exec("UPDATE Gy_InOutSub SET Chhsbz = '1', EMoney = 25");
        conn_->exec("INSERT INTO Chhs_List (inoutflag, billcode, opertype, inoutmainid, inoutsubid, inmoney) "
                    "VALUES (1, '1304', '暂估入库', 1, 1, ?), (1, '1305', '红字回冲', 1, 1, ?)",
                    {first, second});
        addInvoices(*conn_, {{10, "M1", 10}});
        ManualSettlement m;
        m.type = QStringLiteral("1");
        m.invoices = {{10, 1}};
        m.receipts = {{1, 1, 10}};
        const ManualOutcome r = writeManualSettlement(*conn_, m, login());
        QCOMPARE(r.message, refused ? overflow : manualDoneText);
        QCOMPARE(value("SELECT COUNT(*) FROM Chhs_List").toInt(), refused ? 2 : 3);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), refused ? 0 : 1);
        QCOMPARE(value("SELECT COALESCE(BalanceQuan, 0) FROM Gy_InOutSub").toDouble(), refused ? 0.0 : 10.0);
        if (!refused)
            QCOMPARE(value("SELECT inmoney FROM Chhs_List WHERE billcode = '1305' AND inquan = -10").toDouble(),
                     -(first + second));
    }

    // A charge apportioned over goods whose amounts almost cancel out gives a share its
    // decimal column cannot hold: refused with the overflow text, nothing written, on SQLite
    // (which would store it) as on PostgreSQL (which refuses it in its own words).
    void shareBeyondItsColumn()
    {
        addReceipts(*conn_, {{1, "M1", 1}, {1, "M2", 1}});
        addInvoices(*conn_, {{10, "M1", 1}, {10, "M2", 1}});
        conn_->exec("UPDATE Cg_InvoiceSub SET NotinreasonWasteMoney = 0, MoneyBb = 1e10 WHERE MNumber = 'M1'");
        conn_->exec(
            "UPDATE Cg_InvoiceSub SET NotinreasonWasteMoney = 0, MoneyBb = -9999999999.99 WHERE MNumber = 'M2'");
        addCharge(20, 100000);
        ManualSettlement m;
        m.type = QStringLiteral("1");
        m.basis = ChargeBasis::ByAmount;
        m.invoices = {{10, 1}, {10, 2}};
        m.receipts = {{1, 1, 1}, {1, 2, 1}};
        m.charges = {{20, 1}};
        QCOMPARE(writeManualSettlement(*conn_, m, login()).message,
                 QStringLiteral("单据中第  1 行分录录入数据超出允许范围!"));
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), 0);
        QCOMPARE(value("SELECT SUM(COALESCE(DistributeCharge, 0)) FROM Cg_InvoiceSub").toDouble(), 0.0);
    }

    // With the warehouse making material receipts: one per warehouse (and project).
    void materialReceiptPerWarehouse()
    {
        setOption("Chhs_ClrkdKfsc", QStringLiteral("1"));
        addReceipts(*conn_, {{1, "M1", 5}, {2, "M1", 3, {}, "S1", "", "1201", "W3"}});
        addInvoices(*conn_, {{10, "M1", 8}});
        ManualSettlement m;
        m.type = QStringLiteral("1");
        m.invoices = {{10, 1}};
        m.receipts = {{1, 1, 5}, {2, 1, 3}};
        const ManualOutcome r = writeManualSettlement(*conn_, m, login());
        QVERIFY(r.ok());
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212' AND BanlanceId = ?",
                       {QString::number(r.settlementId)})
                     .toInt(),
                 2);
        QCOMPARE(value("SELECT SUM(s.FactReceiptQuan) FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = "
                       "s.InOutMainID WHERE h.BillCode = '1212' AND h.WhCode = 'W3'")
                     .toDouble(),
                 3.0);
        QCOMPARE(value("SELECT SUM(s.EMoney) FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = "
                       "s.InOutMainID WHERE h.BillCode = '1212'")
                     .toDouble(),
                 80.0);
        QVERIFY(deleteSettlementBill(*conn_, r.settlementId).ok());
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212'").toInt(), 0);
        // A receipt without a warehouse makes no material receipt: the settlement fails whole.
        conn_->exec("UPDATE Gy_InOutMain SET WhCode = NULL WHERE InOutMainID = 2");
        const ManualOutcome empty = writeManualSettlement(*conn_, m, login());
        QCOMPARE(empty.message, receiptWarehouseEmptyText);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE COALESCE(BalanceQuan, 0) <> 0").toInt(), 0);
    }

    // A manual settlement and an automatic run on the same invoice lines at once: each line is
    // settled once, by one of them, and no receipt line beyond what it received.
    // Receipts settled against returns without invoices: per material the quantities add up to
    // zero; each line is credited only while that much is open in its direction (a return counts
    // downwards), and a line settled already refuses the whole settlement.
    void receiptsOnly_data()
    {
        QTest::addColumn<QVector<ManualReceiptLine>>("receipts");
        QTest::addColumn<bool>("withInvoice");
        QTest::addColumn<ManualAnswer>("status");
        QTest::addColumn<QString>("message");
        using L = QVector<ManualReceiptLine>;
        QTest::newRow("10 against a return of 10")
            << L {{1, 1, 10}, {2, 1, -10}} << false << manualDone << manualDoneText;
        QTest::newRow("in parts") << L {{1, 1, 4}, {2, 1, -4}} << false << manualDone << manualDoneText;
        QTest::newRow("unbalanced") << L {{1, 1, 10}, {2, 1, -8}} << false << manualRefused << receiptsUnbalancedText;
        QTest::newRow("nothing chosen") << L {} << false << manualRefused << receiptsUnbalancedText;
        QTest::newRow("an invoice chosen") << L {{1, 1, 10}, {2, 1, -10}} << true << manualRefused << receiptsOnlyText;
        QTest::newRow("beyond the receipt")
            << L {{1, 1, 12}, {2, 1, -12}} << false << manualChanged << receiptsOnlyChangedText;
        QTest::newRow("against the direction")
            << L {{1, 1, -10}, {2, 1, 10}} << false << manualChanged << receiptsOnlyChangedText;
        QTest::newRow("no such receipt line")
            << L {{1, 1, 10}, {9, 1, -10}} << false << manualChanged << receiptsOnlyChangedText;
    }
    void receiptsOnly()
    {
        QFETCH(QVector<ManualReceiptLine>, receipts);
        QFETCH(bool, withInvoice);
        QFETCH(ManualAnswer, status);
        QFETCH(QString, message);
        addReceipts(*conn_, {{1, "M1", 10}, {2, "M1", -10}});
        addInvoices(*conn_, {{10, "M1", 10}});
        ManualSettlement m;
        m.type = QStringLiteral("4 入库单结算");
        m.receipts = receipts;
        if (withInvoice)
            m.invoices = {{10, 1}};
        const ManualOutcome r = writeManualSettlement(*conn_, m, login());
        QCOMPARE(answerOf(r), status);
        QCOMPARE(r.message, message);
        if (status != manualDone) {
            QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), 0);
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceQuan IS NOT NULL OR BalanceDate IS NOT NULL")
                         .toInt(),
                     0);
            return;
        }
        const double q = receipts.first().quantity;
        QCOMPARE(value("SELECT RkdFlag FROM Kf_BalanceMain WHERE BalanceMainId = ?", {r.settlementId}).toInt(), 1);
        QCOMPARE(value("SELECT SupplierCode FROM Kf_BalanceMain").toString(), QStringLiteral("S1"));
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceSub WHERE MNumber = 'M1' AND Quan = 0 AND EMoney = 0").toInt(),
                 1);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceRelation WHERE InvoiceMainID = 0").toInt(), 2);
        for (const auto& [doc, sign] : {std::pair {1, 1}, std::pair {2, -1}}) {
            QCOMPARE(value("SELECT BalanceQuan FROM Gy_InOutSub WHERE InOutMainID = ?", {doc}).toDouble(), sign * q);
            QCOMPARE(value("SELECT NowBalanceQuan FROM Gy_InOutSub WHERE InOutMainID = ?", {doc}).toDouble(), sign * q);
            QCOMPARE(value("SELECT BalanceDate FROM Gy_InOutSub WHERE InOutMainID = ?", {doc}).toDate(), loginDate);
        }
        // Settled to the end, a second settlement of the same lines is refused; what is left of
        // lines settled in part still settles.
        const ManualOutcome again = writeManualSettlement(*conn_, m, login());
        QCOMPARE(answerOf(again), q == 10 ? manualChanged : manualDone);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), q == 10 ? 1 : 2);
    }

    // A deleted manual settlement gives its invoice lines back their losses and apportioned
    // charge: the automatic run then settles the line by its whole quantity (102 against the
    // receipt of 102, at its whole amount), not by the quantity net of the deleted losses.
    void deletedLossesAreNotReadAgain()
    {
        addReceipts(*conn_, {{1, "M1", 100}, {2, "M1", 102}});
        addInvoices(*conn_, {{10, "M1", 102}});
        addCharge(20, 60);
        ManualSettlement m;
        m.type = QStringLiteral("1");
        m.invoices = {{10, 1, 1.5, 0.5, 30}};
        m.receipts = {{1, 1, 100}};
        m.charges = {{20, 1}};
        const ManualOutcome r = writeManualSettlement(*conn_, m, login());
        QVERIFY2(r.ok(), qPrintable(r.message));
        const QString leftSql = QStringLiteral(
            "SELECT COUNT(*) FROM Cg_InvoiceSub WHERE InvoiceMainID = 10 AND (COALESCE(InreasonWasteQuan, 0) <> 0 "
            "OR COALESCE(NotinreasonWasteQuan, 0) <> 0 OR COALESCE(NotinreasonWasteMoney, 0) <> 0 "
            "OR COALESCE(DistributeCharge, 0) <> 0)");
        QCOMPARE(value(leftSql).toInt(), 1);
        QVERIFY(deleteSettlementBill(*conn_, r.settlementId).ok());
        QCOMPARE(value(leftSql).toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE COALESCE(BalanceQuan, 0) <> 0").toInt(), 0);

        const AutoSettleOutcome a = runAutoSettlement(*conn_, {}, login());
        QCOMPARE(a.settlements, qint64(1));
        QCOMPARE(value("SELECT InOutMainID FROM Kf_BalanceRelation WHERE InvoiceMainID = 10").toLongLong(), qint64(2));
        QCOMPARE(value("SELECT Quan FROM Kf_BalanceSub").toDouble(), 102.0);
        QCOMPARE(value("SELECT Price FROM Kf_BalanceSub").toDouble(), 10.0);
        QCOMPARE(value("SELECT COALESCE(BalanceQuan, 0) FROM Gy_InOutSub WHERE InOutMainID = 1").toDouble(), 0.0);
    }

    // A receipt line of 10 settled 4 by one settlement and then 6 by another; the settlements
    // deleted in either order. The line keeps the quantity of the latest settlement that is left
    // (never a negative one), the sum of those left, and settles again afterwards.
    void deletingPartsOfALine_data()
    {
        QTest::addColumn<int>("firstDeleted");   // 0 the earlier part, 1 the later
        QTest::newRow("the earlier part first") << 0;
        QTest::newRow("the later part first") << 1;
    }
    void deletingPartsOfALine()
    {
        QFETCH(int, firstDeleted);
        addReceipts(*conn_, {{1, "M1", 10}});
        addInvoices(*conn_, {{10, "M1", 4}, {11, "M1", 6}, {12, "M1", 4}, {13, "M1", 6}});
        const double parts[] = {4, 6};
        qint64 ids[2] = {};
        for (int i = 0; i < 2; ++i) {
            const ManualOutcome r = settlePart(10 + i, parts[i]);
            QVERIFY2(r.ok(), qPrintable(r.message));
            ids[i] = r.settlementId;
        }
        const auto line = [&] {
            const RecordSet rs = conn_->query("SELECT BalanceQuan, NowBalanceQuan FROM Gy_InOutSub");
            return std::pair {rs.first().toDouble(0), rs.first().toDouble(1)};
        };
        QCOMPARE(line(), std::pair(10.0, 6.0));
        const int kept = 1 - firstDeleted;
        QVERIFY(deleteSettlementBill(*conn_, ids[firstDeleted]).ok());
        QCOMPARE(line(), std::pair(parts[kept], parts[kept]));
        // The part deleted settles again, against another invoice, and is now the latest.
        const ManualOutcome r = settlePart(12 + firstDeleted, parts[firstDeleted]);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(line(), std::pair(10.0, parts[firstDeleted]));
        QVERIFY(deleteSettlementBill(*conn_, r.settlementId).ok());
        QVERIFY(deleteSettlementBill(*conn_, ids[kept]).ok());
        QCOMPARE(line(), std::pair(0.0, 0.0));
    }

    // Two workstations deleting the two settlements of one receipt line at once: both deleted,
    // the line given back whole, its latest quantity 0 and not the negative of a part.
    void deletingBothPartsAtOnce()
    {
        addReceipts(*conn_, {{1, "M1", 10}});
        addInvoices(*conn_, {{10, "M1", 4}, {11, "M1", 6}});
        QStringList bills;
        for (int i = 0; i < 2; ++i) {
            const ManualOutcome r = settlePart(10 + i, i == 0 ? 4.0 : 6.0);
            QVERIFY2(r.ok(), qPrintable(r.message));
            bills << QString::number(r.settlementId);
        }
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QStringList outcomes;
        QVERIFY(raceWorkers({{"--delete", db_, go, bills.at(0)}, {"--delete", db_, go, bills.at(1)}}, go, outcomes));
        QCOMPARE(outcomes, QStringList({"1", "1"}));
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), 0);
        QCOMPARE(value("SELECT COALESCE(BalanceQuan, 0) FROM Gy_InOutSub").toDouble(), 0.0);
        QCOMPARE(value("SELECT COALESCE(NowBalanceQuan, 0) FROM Gy_InOutSub").toDouble(), 0.0);
    }

    // A workstation killed while its delete of the earlier part holds the line: both settlements
    // stay, the line as they left it, and the delete goes through from another workstation.
    void killedDuringADelete()
    {
        addReceipts(*conn_, {{1, "M1", 10}});
        addInvoices(*conn_, {{10, "M1", 4}, {11, "M1", 6}});
        qint64 ids[2] = {};
        for (int i = 0; i < 2; ++i) {
            const ManualOutcome r = settlePart(10 + i, i == 0 ? 4.0 : 6.0);
            QVERIFY2(r.ok(), qPrintable(r.message));
            ids[i] = r.settlementId;
        }
        QVERIFY(test::killWhenHolding({"--hold-delete", db_, QString::number(ids[0])}));
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), 2);
        QCOMPARE(value("SELECT BalanceQuan FROM Gy_InOutSub").toDouble(), 10.0);
        QCOMPARE(value("SELECT NowBalanceQuan FROM Gy_InOutSub").toDouble(), 6.0);
        QVERIFY(deleteSettlementBill(*conn_, ids[0]).ok());
        QCOMPARE(value("SELECT BalanceQuan FROM Gy_InOutSub").toDouble(), 6.0);
        QCOMPARE(value("SELECT NowBalanceQuan FROM Gy_InOutSub").toDouble(), 6.0);
    }

    void manualRacingAnAutomaticRun()
    {
        addReceipts(*conn_, {{1, "M1", 5}, {1, "M2", 6}, {2, "M1", 7}});
        addInvoices(*conn_, {{1, "M1", 5}, {1, "M2", 6}, {2, "M1", 7}});
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QStringList outcomes;
        QVERIFY(raceWorkers({{"--manual", db_, go}, {"--auto", db_, go}}, go, outcomes));
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceInvoiceLine").toInt(), 3);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceRelation WHERE InvoiceMainID = 1 AND InvoiceSubID = 1").toInt(),
                 1);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceQuan <> FactReceiptQuan").toInt(), 0);
        const bool manualWon = outcomes.at(0) == QLatin1String("1");
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), 2);
        QCOMPARE(outcomes.at(1).toInt(), manualWon ? 1 : 2);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = runAsWorker(app, "--manual", [](const QStringList& a) { return racer(a, true); }))
        return *code;
    if (const auto code = runAsWorker(app, "--auto", [](const QStringList& a) { return racer(a, false); }))
        return *code;
    if (const auto code = runAsWorker(app, "--hold-delete", holdBillDelete))
        return *code;
    if (const auto code = runAsWorker(app, "--delete", deleter))
        return *code;
    TstManualSettlement tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_manual_settlement.moc"
