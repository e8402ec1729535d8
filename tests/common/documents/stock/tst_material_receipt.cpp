// The material receipt against a purchase invoice on a fresh account set: the lines taken from
// the invoice, the save that marks the invoice settled in its transaction, the audit that only
// marks, the guards, the delete that takes the marks off; one invoice gives one receipt, also
// to two processes saving at once.
#include "common/documents/doclink/source_link.h"
#include "common/documents/stock/material_receipt.h"
#include "platform/db/connection.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/invoice_rows.h"
#include "tests/support/worker_main.h"

#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace qorv;
using test::openSuite;

namespace {

const QDate billDate(2026, 3, 5);

StockContext context()
{
    StockContext ctx;
    ctx.options.KF_Check = 1;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    return ctx;
}

// A receipt of invoice `invoice` (number `number`) with the invoice's lines.
StockDocument receiptOf(Connection& c, qint64 invoice, const QString& number, const QDate& date = billDate)
{
    StockDocument d;
    d.header.warehouse = QStringLiteral("W1");
    d.header.date = date;
    QString supplier;
    d.lines = invoiceReceiptLines(c, invoice, &supplier);
    setReceiptInvoice(d.header, invoice, number, supplier);
    return d;
}

// "--save <database> <invoice>": saves a receipt of the invoice and prints its outcome.
int saver(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    StockDocument d = receiptOf(c, args.at(1).toLongLong(), QStringLiteral("FP") + args.at(1));
    const StockOutcome r = saveStockDocument(c, materialReceiptPolicy(), d, context());
    std::printf("%d\n", int(r.kind));
    return 0;
}

}   // namespace

class TstMaterialReceipt : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    QVariant invoiceMark(qint64 invoice, const char* column)
    {
        return value(QStringLiteral("SELECT %1 FROM Cg_InvoiceMain WHERE InvoiceMainID = ?").arg(QLatin1String(column)),
                     {invoice});
    }
    bool settled(qint64 invoice) { return !invoiceMark(invoice, "BanlanceDate").isNull(); }
    // The receipt of `invoice` as its window shows it after the save (id 0: refused).
    StockDocument shownAfterSave(qint64 invoice)
    {
        StockDocument d = receiptOf(*conn_, invoice, QStringLiteral("FP%1").arg(invoice));
        const StockOutcome r = saveStockDocument(*conn_, materialReceiptPolicy(), d, context());
        if (!r.ok())
            d.header.id = 0;
        return d;
    }
    qint64 saved(qint64 invoice) { return shownAfterSave(invoice).header.id; }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBMATEIN"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        for (int i = 1; i <= 3; ++i)
            test::addMaterial(*conn_, QStringLiteral("M%1").arg(i));
        conn_->exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', '纸业公司')");
        test::addPeriods(*conn_, 2026);
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        test::emptyTables(
            *conn_, {"Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain", "Cg_InvoiceSub", "Cg_InvoiceMain"});
        test::addInvoice(*conn_, 501, "FP501", "S1", {{"M1", 10, 55}, {"M2", 4, 20, 4.5}, {"M3", 1, 30, 0, true}});
        test::addInvoice(*conn_, 502, "FP502", "S1", {{"M1", 2, 8}});
    }

    // Invoice to receipt: the receipt takes the invoice's material lines (not its charge) and
    // supplier; its save stores them with the invoice's number and id and marks the invoice
    // settled at the receipt's date, period and year, in the same transaction. The audit marks
    // the receipt only; audited, it is neither changed nor deleted; unaudited, a modify with
    // another date moves the marks along, and the delete takes them off.
    void invoiceToReceiptAndBack()
    {
        StockDocument d = receiptOf(*conn_, 501, "FP501");
        QCOMPARE(d.lines.size(), 2);
        QCOMPARE(d.lines.at(0).material, QStringLiteral("M1"));
        QCOMPARE(d.lines.at(0).quantity, 10.0);
        QCOMPARE(d.lines.at(0).amount, 55.0);
        QCOMPARE(d.lines.at(0).price, 5.5);
        QCOMPARE(d.lines.at(1).planPrice, 4.5);
        const StockOutcome r = saveStockDocument(*conn_, materialReceiptPolicy(), d, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QVERIFY(d.header.billNum.startsWith("CLR"));
        const qint64 id = d.header.id;
        QCOMPARE(value("SELECT BillCode FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 QStringLiteral("1212"));
        QCOMPARE(value("SELECT InvoiceNum FROM KF_V_MateIn WHERE InOutMainID = ? AND InOutSubID = 1", {id}).toString(),
                 QStringLiteral("FP501"));
        QCOMPARE(value("SELECT InvoiceID FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 QStringLiteral("501"));
        QCOMPARE(
            value("SELECT SupplierName FROM KF_V_MateIn WHERE InOutMainID = ? AND InOutSubID = 2", {id}).toString(),
            QStringLiteral("纸业公司"));
        QCOMPARE(
            value("SELECT FactReceiptQuan FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 2", {id}).toDouble(),
            4.0);
        QCOMPARE(invoiceMark(501, "BanlanceDate").toDate(), billDate);
        QCOMPARE(invoiceMark(501, "BanlanPeriod").toInt(), 3);
        QCOMPARE(invoiceMark(501, "BanlanKjYear").toInt(), 2026);
        QVERIFY(!settled(502));

        QVERIFY(auditStockDocument(*conn_, materialReceiptPolicy(), id, context()).ok());
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuan").toInt(), 0);   // nothing posted
        QCOMPARE(stockChangeRefusal(*conn_, materialReceiptPolicy(), id), receiptChangeRefusedText);
        QCOMPARE(deleteStockDocument(*conn_, materialReceiptPolicy(), id).message, receiptChangeRefusedText);
        // Posted, costed and closed meanwhile: the unaudit still only takes the auditor off.
        conn_->exec("UPDATE Gy_InOutMain SET ChalkitupMan = '会计.王五', ChhsChecker = '会计.王五', CheckFlag = 1 "
                    "WHERE InOutMainID = ?",
                    {id});
        QVERIFY(unauditStockDocument(*conn_, materialReceiptPolicy(), id, context()).ok());
        QCOMPARE(value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(), QString());
        // Posted, it is not changed; closed with its month only, it is.
        QCOMPARE(stockChangeRefusal(*conn_, materialReceiptPolicy(), id), receiptChangeRefusedText);
        conn_->exec("UPDATE Gy_InOutMain SET ChalkitupMan = NULL, ChhsChecker = NULL WHERE InOutMainID = ?", {id});
        QCOMPARE(stockChangeRefusal(*conn_, materialReceiptPolicy(), id), QString());
        conn_->exec("UPDATE Gy_InOutMain SET CheckFlag = 0 WHERE InOutMainID = ?", {id});

        StockDocument again = d;   // as its window goes on showing it
        again.header.date = QDate(2026, 4, 8);
        setReceiptInvoice(again.header, 501, "FP501", "S1");
        const StockOutcome modified = saveStockDocument(*conn_, materialReceiptPolicy(), again, context());
        QVERIFY2(modified.ok(), qPrintable(modified.message));
        QCOMPARE(invoiceMark(501, "BanlanceDate").toDate(), QDate(2026, 4, 8));
        QCOMPARE(invoiceMark(501, "BanlanPeriod").toInt(), 4);

        QVERIFY(deleteStockDocument(*conn_, materialReceiptPolicy(), id).ok());
        QVERIFY(!settled(501));
        QVERIFY(invoiceMark(501, "BanlanPeriod").isNull());
        QVERIFY(invoiceMark(501, "BanlanKjYear").isNull());
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toInt(), 0);
    }

    // An invoice with one material on two lines gives a receipt of both lines, on either window:
    // saved, audited and unaudited.
    void oneMaterialOnTwoLines_data()
    {
        QTest::addColumn<bool>("settlementWindow");
        QTest::newRow("material receipt") << false;
        QTest::newRow("settlement's receipt") << true;
    }
    void oneMaterialOnTwoLines()
    {
        QFETCH(bool, settlementWindow);
        const StockPolicy& kind = settlementWindow ? settlementReceiptPolicy() : materialReceiptPolicy();
        test::addInvoice(*conn_, 601, "FP601", "S1", {{"M1", 10, 50}, {"M1", 4, 20}});
        StockDocument d = receiptOf(*conn_, 601, "FP601");
        QCOMPARE(d.lines.size(), 2);
        const StockOutcome r = saveStockDocument(*conn_, kind, d, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(value("SELECT SUM(FactReceiptQuan) FROM Gy_InOutSub WHERE InOutMainID = ? AND MNumber = 'M1'",
                       {d.header.id})
                     .toDouble(),
                 14.0);
        QCOMPARE(settled(601), !settlementWindow);
        QVERIFY(auditStockDocument(*conn_, kind, d.header.id, context()).ok());
        QVERIFY(unauditStockDocument(*conn_, kind, d.header.id, context()).ok());
    }

    // What the invoice steps refuse, and what they leave alone: nothing of a refused save is
    // written, and the invoice keeps its marks.
    void invoiceRefusals_data()
    {
        QTest::addColumn<qint64>("invoice");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("takenBefore");
        QTest::addColumn<QString>("message");
        QTest::newRow("taken by another receipt") << qint64(501) << "FP501" << true << invoiceTakenText;
        QTest::newRow("number of another invoice") << qint64(501) << "FP502" << false << invoiceMissingText;
        QTest::newRow("no such invoice") << qint64(999) << "FP999" << false << invoiceMissingText;
        QTest::newRow("no invoice") << qint64(0) << "" << false << "";
    }
    void invoiceRefusals()
    {
        QFETCH(qint64, invoice);
        QFETCH(QString, number);
        QFETCH(bool, takenBefore);
        QFETCH(QString, message);
        if (takenBefore)
            QVERIFY(saved(501) != 0);
        const int receipts = value("SELECT COUNT(*) FROM Gy_InOutMain").toInt();
        StockDocument d = receiptOf(*conn_, 501, "FP501");
        setReceiptInvoice(d.header, invoice, number, "S1");
        const StockOutcome r = saveStockDocument(*conn_, materialReceiptPolicy(), d, context());
        QCOMPARE(r.ok(), message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(r.kind, StockOutcome::Refused);
            QCOMPARE(r.message, message);
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), receipts);
        }
        QCOMPARE(settled(501), takenBefore);
        QVERIFY(!settled(502));
    }

    // The settlement's window keeps the same receipt: its save leaves the invoice columns and
    // the marks as they are; its delete takes the marks off, so the invoice can be received
    // again.
    void settlementWindowKeepsTheInvoice()
    {
        StockDocument d = shownAfterSave(501);
        const qint64 id = d.header.id;
        QVERIFY(id != 0);
        d.header.remark = QStringLiteral("结算");
        QVERIFY(saveStockDocument(*conn_, settlementReceiptPolicy(), d, context()).ok());
        QCOMPARE(value("SELECT InvoiceID FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 QStringLiteral("501"));
        QVERIFY(settled(501));
        QVERIFY(deleteStockDocument(*conn_, settlementReceiptPolicy(), id).ok());
        QVERIFY(!settled(501));
        QVERIFY(saved(501) != 0);
    }

    // Two workstations save material receipts naming one invoice at the same moment: one is
    // saved and marks the invoice, the other is refused; one receipt exists.
    void twoReceiptsOfOneInvoice()
    {
        for (int round = 0; round < 3; ++round) {
            init();
            QList<QByteArray> outputs;
            QVERIFY(test::runWorkers({{"--save", db_, "501"}, {"--save", db_, "501"}}, 120000, outputs));
            QList<int> outcomes {outputs.at(0).trimmed().toInt(), outputs.at(1).trimmed().toInt()};
            std::sort(outcomes.begin(), outcomes.end());
            QCOMPARE(outcomes, (QList<int> {int(StockOutcome::Done), int(StockOutcome::Refused)}));
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212'").toInt(), 1);
            QVERIFY(settled(501));
        }
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--save", saver))
        return *code;
    TstMaterialReceipt tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_material_receipt.moc"
