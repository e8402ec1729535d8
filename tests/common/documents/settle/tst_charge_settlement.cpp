// Charges settled by themselves: targeted charge lines of a goods settlement, each a settlement of
// its own and not apportioned; the charge-only settlement against the receipt lines of the
// charge item (red copies, relation rows, red back-flush entries), its checks, the bill's
// delete, audit and unaudit, large ids; two workstations settling one receipt line or one charge
// line, and a workstation killed in the middle of a charge-only settlement.
#include "common/documents/settle/manual_settlement.h"
#include "database/server/procedure_functions.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "tests/support/settlement_rows.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace qorv;
using namespace qorv::test;

namespace {

// Freight invoice 20 (YF, 30) settled onto M1 in W1 against receipt line 1 of receipt 1 (YF 2).
ManualSettlement freightOntoM1()
{
    ManualSettlement m;
    m.type = QStringLiteral("3 费用结算");
    m.charges = {{20, 1, QStringLiteral("W1"), QStringLiteral("M1")}};
    m.receipts = {{1, 1, 2}};
    return m;
}

// Receipt 1 (M1 10) against return 2 (M1 -10), without invoices.
ManualSettlement receiptAgainstReturn()
{
    ManualSettlement m;
    m.type = QStringLiteral("4");
    m.receipts = {{4, 1, 10}, {5, 1, -10}};
    return m;
}

// "--charges|--receipts <database> <go>": the settlement once the go file exists; prints 1 when
// it settled.
int racer(const QStringList& args, const ManualSettlement& m)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(1));
    std::printf("%d\n", writeManualSettlement(c, m, login()).ok() ? 1 : 0);
    return 0;
}

// "--undo <database> <bill> <go>": the settlement bill's delete once the go file exists; prints 1
// when it deleted the bill.
int undoer(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(2));
    std::printf("%d\n", deleteSettlementBill(c, args.at(1).toLongLong()).ok() ? 1 : 0);
    return 0;
}

// "--hold <database>": a charge-only settlement that stops after its charge settlement and red
// copy are written, its transaction open.
int holder(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    ManualSettlement m = freightOntoM1();
    int steps = 0;
    m.step = [&] {
        if (++steps == 2)
            holdUntilKilled();
    };
    return writeManualSettlement(c, m, login()).ok() ? 3 : 2;
}

}   // namespace

Q_DECLARE_METATYPE(QVector<ManualChargeLine>)
Q_DECLARE_METATYPE(QVector<ManualReceiptLine>)

class TstChargeSettlement : public QObject
{
    Q_OBJECT

    std::unique_ptr<Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }
    // A charge invoice `id` of one line of charge item `item`, amount `amount` (tax 10 %).
    void addCharge(qint64 id, double amount, const QString& item = QStringLiteral("YF"), const QString& project = {},
                   int isCharge = 1)
    {
        conn_->exec("INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, SupplierCode, DeptCode, PersonCode, "
                    "ProjectCode) VALUES (?, ?, 'S9', ' D2 ', 'P2', ?)",
                    {id, QStringLiteral("YF%1").arg(id), orNull(project)});
        conn_->exec("INSERT INTO Cg_InvoiceSub (InvoiceMainID, InvoiceSubID, MNumber, Quantity, MoneyBb, TaxMoneyBb, "
                    "IsCharge) VALUES (?, 1, ?, 1, ?, ?, ?)",
                    {id, item, amount, amount / 10, isCharge});
    }
    // Receipt 1: two costed freight lines (2 and 3); receipt 2: M2 1; receipt 3: freight 4 of
    // project P1; receipt 4: M1 10 and return 5: M1 -10; receipt 6: YFP1 1. Freight invoices 20
    // (30), 21 (60, of project P1).
    void addChargeRows()
    {
        addReceipts(*conn_,
                    {{1, "YF", 2},
                     {1, "YF", 3},
                     {2, "M2", 1},
                     {3, "YF", 4, {}, "S1", "P1"},
                     {4, "M1", 10},
                     {5, "M1", -10},
                     {6, "YFP1", 1}});
        conn_->exec("UPDATE Gy_InOutSub SET Chhsbz = '1' WHERE InOutMainID = 1");
        addCharge(20, 30);
        addCharge(21, 60, QStringLiteral("YF"), QStringLiteral("P1"));
    }
    // Current stock, by material and warehouse, is what the documents posted: the lines of every
    // document with posted moves (the fixture's receipts post nothing; a red copy posts itself).
    void verifyStockFollowsTheDocuments()
    {
        const auto positions = [&](const char* sql) {
            QMap<QString, double> m;
            for (const Row& r : conn_->query(QString::fromLatin1(sql)))
                m[r.string(0)] = r.toDouble(1);
            return m;
        };
        QCOMPARE(positions("SELECT lower(MNumber || '|' || WhCode), SUM(EndQuan) FROM Kf_NowQuan GROUP BY 1 "
                           "HAVING SUM(EndQuan) <> 0"),
                 positions("SELECT lower(s.MNumber || '|' || h.WhCode), SUM(COALESCE(s.FactReceiptQuan, 0) - "
                           "COALESCE(s.FactIssueQuan, 0)) FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = "
                           "s.InOutMainID WHERE EXISTS (SELECT 1 FROM Kf_NowQuanMove m WHERE m.InOutMainID = "
                           "h.InOutMainID) GROUP BY 1 HAVING SUM(COALESCE(s.FactReceiptQuan, 0) - "
                           "COALESCE(s.FactIssueQuan, 0)) <> 0"));
    }
    // Nothing of a settlement: no bill, no red copy, no settled quantity, no entry, no receipt.
    void verifyNothingSettled(int documents)
    {
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceMain"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceRelation"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceSub"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutMain"), documents);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutSub WHERE COALESCE(BalanceQuan, 0) <> 0 OR "
                       "COALESCE(NowBalanceQuan, 0) <> 0"),
                 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Chhs_List"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_NowQuan WHERE EndQuan <> 0"), 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!Installation::templateFile().isEmpty(), "the account-set template was not built");
        openStockAccountSet(QStringLiteral("DBCHARGESETTLE"), inst_, db_, conn_);
        conn_->exec("INSERT INTO Gy_Warehouse (WhCode, WhName, pricemode, EndDealFlagChhs) VALUES "
                    "('W1', '原料库', '全月平均法', 0), ('W3', '辅料库', '全月平均法', 0)");
        for (const char* m : {"M1", "M2", "YF", "YFP1"})
            conn_->exec(
                "INSERT INTO Gy_Material (MNumber, MName, purinvcon1, purinvcon2, speakquan) VALUES (?, ?, 1, 1, 0)",
                {QString::fromLatin1(m), QString::fromLatin1(m)});
        addPeriods(*conn_, 2026);
        // New documents' ids past the documents the tests write.
        conn_->exec("UPDATE Gy_BillNumber SET IDNow = 100 WHERE BillCode IN ('1201', '1212')");
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        clearSettlements(*conn_);
        for (const char* t : {"Kf_NowQuanMove", "Kf_NowQuan"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        setOption(*conn_, "Chhs_ClrkdKfsc", QStringLiteral("0"));
    }

    // The charge-only settlement: per targeted charge line a settlement, per receipt line of its
    // item and project a red copy, a relation row naming it and a red entry of the costed line;
    // its checks refuse before anything is written.
    void chargeOnly_data()
    {
        QTest::addColumn<QVector<ManualChargeLine>>("charges");
        QTest::addColumn<QVector<ManualReceiptLine>>("receipts");
        QTest::addColumn<bool>("withGoods");
        QTest::addColumn<ManualAnswer>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("settlements");
        QTest::addColumn<int>("redCopies");
        QTest::addColumn<int>("redEntries");
        using C = QVector<ManualChargeLine>;
        using R = QVector<ManualReceiptLine>;
        const ManualChargeLine freight {20, 1, QStringLiteral("W1"), QStringLiteral("M1")};
        const ManualChargeLine projectFreight {21, 1, QStringLiteral("W3"), QStringLiteral("M2")};
        QTest::newRow("one charge line, two receipt lines")
            << C {freight} << R {{1, 1, 2}, {1, 2, 3}} << false << manualDone << manualDoneText << 1 << 2 << 2;
        QTest::newRow("a charge line without receipt lines")
            << C {freight} << R {} << false << manualDone << manualDoneText << 1 << 0 << 0;
        QTest::newRow("two charge lines, each its project's line")
            << C {freight, projectFreight} << R {{3, 1, 4}, {1, 1, 2}} << false << manualDone << manualDoneText << 2
            << 2 << 1;
        QTest::newRow("a receipt line of another item") << C {freight} << R {{1, 1, 2}, {2, 1, 1}} << false
                                                        << manualRefused << chargeReceiptsMismatchText << 0 << 0 << 0;
        QTest::newRow("a receipt line of another project")
            << C {freight} << R {{3, 1, 4}} << false << manualRefused << chargeReceiptsMismatchText << 0 << 0 << 0;
        QTest::newRow("an item whose code runs into the project")
            << C {projectFreight} << R {{6, 1, 1}} << false << manualRefused << chargeReceiptsMismatchText << 0 << 0
            << 0;
        QTest::newRow("no target material") << C {{20, 1, QStringLiteral("W1"), QStringLiteral(" ")}} << R {} << false
                                            << manualRefused << chargeTargetMissingText << 0 << 0 << 0;
        QTest::newRow("no target warehouse") << C {{20, 1, QString(), QStringLiteral("M1")}} << R {} << false
                                             << manualRefused << chargeTargetMissingText << 0 << 0 << 0;
        QTest::newRow("no charge line") << C {} << R {} << false << manualRefused << chooseChargeLinesText << 0 << 0
                                        << 0;
        QTest::newRow("a goods invoice line")
            << C {freight} << R {} << true << manualRefused << receiptsOnlyText << 0 << 0 << 0;
        QTest::newRow("beyond the receipt line")
            << C {freight} << R {{1, 1, 2.5}} << false << manualChanged << receiptsOnlyChangedText << 0 << 0 << 0;
        QTest::newRow("no such receipt line")
            << C {freight} << R {{9, 1, 1}} << false << manualChanged << receiptsOnlyChangedText << 0 << 0 << 0;
        QTest::newRow("no such charge line") << C {{29, 1, QStringLiteral("W1"), QStringLiteral("M1")}} << R {} << false
                                             << manualChanged << chargeLineChangedText << 0 << 0 << 0;
    }
    void chargeOnly()
    {
        QFETCH(QVector<ManualChargeLine>, charges);
        QFETCH(QVector<ManualReceiptLine>, receipts);
        QFETCH(bool, withGoods);
        QFETCH(ManualAnswer, status);
        QFETCH(QString, message);
        QFETCH(int, settlements);
        QFETCH(int, redCopies);
        QFETCH(int, redEntries);
        addChargeRows();
        addInvoices(*conn_, {{10, "M1", 10}});
        ManualSettlement m;
        m.type = QStringLiteral("3");
        m.charges = charges;
        m.receipts = receipts;
        if (withGoods)
            m.invoices = {{10, 1}};
        const ManualOutcome r = writeManualSettlement(*conn_, m, login());
        QCOMPARE(answerOf(r), status);
        QCOMPARE(r.message, message);
        if (status != manualDone) {
            verifyNothingSettled(6);
            QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceInvoiceLine"), 0);
            return;
        }
        QCOMPARE(int(r.chargeSettlementIds.size()), settlements);
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceMain WHERE RkdFlag IS NULL AND PrjCode IS NULL"), settlements);
        // Per settlement one relation row of its charge invoice, one line of the charge.
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceRelation WHERE InvoiceMainID <> 0 AND InOutMainID = 0"),
                 settlements);
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceSub WHERE Quan = 0"), settlements);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutMain WHERE RedBlueFlag = 1"), redCopies);
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceRelation r JOIN Gy_InOutMain h ON h.InOutMainID = "
                       "r.FYFPInOutMainID WHERE h.RedBlueFlag = 1 AND r.FYFPInOutSubID = r.InOutSubID"),
                 redCopies);
        QCOMPARE(count("SELECT COUNT(*) FROM Chhs_List WHERE billcode = '1305'"), redEntries);
        double settled = 0;
        for (const ManualReceiptLine& l : receipts)
            settled += l.quantity;
        QCOMPARE(value("SELECT COALESCE(SUM(BalanceQuan), 0) FROM Gy_InOutSub WHERE InOutMainID < 9").toDouble(),
                 settled);
        // Each charge line settles once.
        QCOMPARE(writeManualSettlement(*conn_, m, login()).message, chargeLineChangedText);
    }

    // What a charge-only settlement writes, and its bill deleted, audited and unaudited.
    void chargeOnlyWrites()
    {
        setOption(*conn_, "Chhs_ClrkdKfsc", QStringLiteral("1"));
        addChargeRows();
        ManualSettlement m = freightOntoM1();
        m.receipts = {{1, 1, 1}, {1, 2, 2}};   // each line in part
        const ManualOutcome r = writeManualSettlement(*conn_, m, login());
        QVERIFY2(r.ok(), qPrintable(r.message));
        const qint64 id = r.settlementId;
        const RecordSet head = conn_->query("SELECT SupplierCode, DeptCode, PersonCode, Maker, BillDate FROM "
                                            "Kf_BalanceMain WHERE BalanceMainId = ?",
                                            {id});
        QCOMPARE(head.first().string(0), QStringLiteral("S9"));
        QCOMPARE(head.first().string(1), QStringLiteral("D2"));
        QCOMPARE(head.first().string(3), login().operatorName);
        // The charge booked onto M1 in W1.
        const RecordSet line = conn_->query("SELECT MNumber, WhCode, EMoney, TaxMoney, TotalMoney FROM Kf_BalanceSub "
                                            "WHERE BalanceMainId = ?",
                                            {id});
        QCOMPARE(line.first().string(0), QStringLiteral("M1"));
        QCOMPARE(line.first().string(1), QStringLiteral("W1"));
        QCOMPARE(line.first().toDouble(2), 30.0);
        QCOMPARE(line.first().toDouble(4), 33.0);
        // The red copy of receipt line 1: its document copied, the line reversed and settled.
        const qint64 red = value("SELECT FYFPInOutMainID FROM Kf_BalanceRelation WHERE InOutMainID = 1 AND "
                                 "InOutSubID = 1")
                               .toLongLong();
        const RecordSet copy = conn_->query("SELECT BillCode, RedBlueFlag, BillDate, Maker, KFChecker, SupplierCode, "
                                            "WhCode, BillNum FROM Gy_InOutMain WHERE InOutMainID = ?",
                                            {red});
        QCOMPARE(copy.first().string(0), QStringLiteral("1201"));
        QCOMPARE(copy.first().toInt(1), 1);
        QCOMPARE(copy.first().date("BillDate"), loginDate);
        QCOMPARE(copy.first().string(3), login().operatorName);
        QCOMPARE(copy.first().string(4), QStringLiteral("主管"));
        QCOMPARE(copy.first().string(5), QStringLiteral("S1"));
        QVERIFY(copy.first().string(7) != QStringLiteral("R1"));
        const RecordSet redLine = conn_->query("SELECT InOutSubID, MNumber, FactReceiptQuan, EMoney, BalanceQuan, "
                                               "NowBalanceQuan, Price, BalanceYear, BalancePeriod, BalanceDate, "
                                               "Chhsbz FROM Gy_InOutSub WHERE InOutMainID = ?",
                                               {red});
        QCOMPARE(redLine.count(), 1);
        QCOMPARE(redLine.first().toInt(0), 1);
        QCOMPARE(redLine.first().toDouble(2), -2.0);
        QCOMPARE(redLine.first().toDouble(3), -4.0);
        QCOMPARE(redLine.first().toDouble(4), -2.0);
        QCOMPARE(redLine.first().toDouble(5), -2.0);
        QCOMPARE(redLine.first().toDouble(6), 2.0);
        QCOMPARE(redLine.first().toInt(7), 2026);
        QCOMPARE(redLine.first().date("BalanceDate"), loginDate);
        // The copy writes every column of both tables (the others copied from the source): a
        // column added to a table and not to the copy's statements fails here.
        const ProcedureText& procedure = server::procedureText(QStringLiteral("settlement_red_copy"));
        for (const char* table : {"Gy_InOutMain", "Gy_InOutSub"}) {
            const QString insert = QStringLiteral("INSERT INTO %1 (").arg(QLatin1String(table));
            QStringList written;
            for (const ProcedureStatement& st : procedure.statements)
                if (st.text.contains(insert)) {
                    const qsizetype from = st.text.indexOf(insert) + insert.size();
                    for (const QString& c : st.text.mid(from, st.text.indexOf(u')', from) - from).split(u','))
                        written << c.trimmed().toLower();
                }
            QStringList columns;
            for (const QString& c : conn_->query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)).columns())
                columns << c.toLower();
            written.sort();
            columns.sort();
            QCOMPARE(written, columns);
        }
        // The matched lines settled by their quantity; the copies, born audited, posted out of stock.
        QCOMPARE(value("SELECT BalanceQuan FROM Gy_InOutSub WHERE InOutMainID = 1 AND InOutSubID = 2").toDouble(), 2.0);
        QCOMPARE(value("SELECT NowBalanceQuan FROM Gy_InOutSub WHERE InOutMainID = 1 AND InOutSubID = 2").toDouble(),
                 2.0);
        QCOMPARE(
            value("SELECT NowBalanceQuan FROM Kf_BalanceRelation WHERE InOutMainID = 1 AND InOutSubID = 2").toDouble(),
            2.0);
        QCOMPARE(value("SELECT SUM(EndQuan) FROM Kf_NowQuan WHERE MNumber = 'YF'").toDouble(), -5.0);
        // The red back-flush entries of the costed lines for the quantities settled (at 2 each);
        // settled in part, they stay costed.
        QCOMPARE(value("SELECT SUM(inmoney) FROM Chhs_List WHERE billcode = '1305' AND BalanceID = ?", {id}).toDouble(),
                 -6.0);
        QCOMPARE(value("SELECT SUM(inquan) FROM Chhs_List WHERE billcode = '1305'").toDouble(), -3.0);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = 1 AND Chhsbz = '1'"), 2);
        // The material receipt of the charge in W1.
        const RecordSet receipt =
            conn_->query("SELECT h.WhCode, s.MNumber, s.EMoney, h.SupplierCode FROM Gy_InOutMain h "
                         "JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
                         "WHERE h.BillCode = '1212' AND h.BanlanceId = ?",
                         {QString::number(id)});
        QCOMPARE(receipt.count(), 1);
        QCOMPARE(receipt.first().string(0), QStringLiteral("W1"));
        QCOMPARE(receipt.first().string(1), QStringLiteral("M1"));
        QCOMPARE(receipt.first().toDouble(2), 30.0);

        // Audited, the bill cannot be deleted; unaudited, its delete takes everything back.
        QVERIFY(auditSettlementBill(*conn_, id, login().operatorName).ok());
        QCOMPARE(deleteSettlementBill(*conn_, id).message, billAuditedText);
        QVERIFY(unauditSettlementBill(*conn_, id).ok());
        QVERIFY(deleteSettlementBill(*conn_, id).ok());
        verifyNothingSettled(6);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutSub WHERE Chhsbz = '2'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceInvoiceLine"), 0);
        QVERIFY(writeManualSettlement(*conn_, m, login()).ok());
    }

    // A costed line settled in part before: its red entry reverses what this settlement settles,
    // while the line's latest settled quantity grows by it.
    void redEntryOfTheQuantitySettledNow()
    {
        addChargeRows();
        conn_->exec(
            "UPDATE Gy_InOutSub SET BalanceQuan = 1, NowBalanceQuan = 1 WHERE InOutMainID = 1 AND InOutSubID = 2");
        ManualSettlement m = freightOntoM1();
        m.receipts = {{1, 2, 1}};
        QVERIFY(writeManualSettlement(*conn_, m, login()).ok());
        const RecordSet e = conn_->query("SELECT inquan, inmoney FROM Chhs_List WHERE billcode = '1305'");
        QCOMPARE(e.count(), 1);
        QCOMPARE(e.first().toDouble(0), -1.0);
        QCOMPARE(e.first().toDouble(1), -2.0);
        QCOMPARE(value("SELECT BalanceQuan FROM Gy_InOutSub WHERE InOutMainID = 1 AND InOutSubID = 2").toDouble(), 2.0);
        QCOMPARE(value("SELECT NowBalanceQuan FROM Gy_InOutSub WHERE InOutMainID = 1 AND InOutSubID = 2").toDouble(),
                 2.0);
    }

    // Targeted charge lines of a goods settlement: each a settlement of its own, never apportioned
    // over the goods lines; with the warehouse making material receipts each gets its own, and a
    // line without a warehouse refuses the whole settlement.
    void goodsWithTargetedCharges_data()
    {
        QTest::addColumn<QVector<ManualChargeLine>>("charges");
        QTest::addColumn<bool>("byWarehouse");
        QTest::addColumn<ManualAnswer>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("settlements");
        QTest::addColumn<double>("apportioned");
        QTest::addColumn<int>("materialReceipts");
        using C = QVector<ManualChargeLine>;
        const QString w1 = QStringLiteral("W1"), w3 = QStringLiteral("W3"), m1 = QStringLiteral("M1");
        QTest::newRow("two targeted lines") << C {{20, 1, w1, m1}, {21, 1, w3, QStringLiteral("M2")}} << false
                                            << manualDone << manualDoneText << 3 << 0.0 << 0;
        QTest::newRow("one apportioned, one targeted")
            << C {{20, 1, {}, {}}, {21, 1, w1, m1}} << false << manualDone << manualDoneText << 2 << 30.0 << 0;
        QTest::newRow("material receipts of each")
            << C {{20, 1, w1, m1}, {21, 1, w3, m1}} << true << manualDone << manualDoneText << 3 << 0.0 << 3;
        QTest::newRow("no target warehouse, receipts by warehouse")
            << C {{20, 1, w1, m1}, {21, 1, QString(), m1}} << true << manualRefused << chargeWarehouseEmptyText << 0
            << 0.0 << 0;
        QTest::newRow("no target warehouse")
            << C {{21, 1, QString(), m1}} << false << manualDone << manualDoneText << 2 << 0.0 << 0;
        QTest::newRow("no target material")
            << C {{21, 1, w1, QString()}} << false << manualRefused << chargeTargetMissingText << 0 << 0.0 << 0;
        QTest::newRow("a goods line as targeted charge")
            << C {{11, 1, w1, m1}} << false << manualChanged << chargeLineChangedText << 0 << 0.0 << 0;
        QTest::newRow("a targeted line settled already")
            << C {{22, 1, w1, m1}} << false << manualChanged << chargeLineChangedText << 0 << 0.0 << 0;
    }
    void goodsWithTargetedCharges()
    {
        QFETCH(QVector<ManualChargeLine>, charges);
        QFETCH(bool, byWarehouse);
        QFETCH(ManualAnswer, status);
        QFETCH(QString, message);
        QFETCH(int, settlements);
        QFETCH(double, apportioned);
        QFETCH(int, materialReceipts);
        setOption(*conn_, "Chhs_ClrkdKfsc", byWarehouse ? QStringLiteral("1") : QStringLiteral("0"));
        addReceipts(*conn_, {{1, "M1", 5}});
        addInvoices(*conn_, {{10, "M1", 5}, {11, "M2", 1}});
        addCharge(20, 30);
        addCharge(21, 60);
        addCharge(22, 10);
        conn_->exec(
            "INSERT INTO Kf_BalanceInvoiceLine (InvoiceMainID, InvoiceSubID, BalanceMainId) VALUES (22, 1, 99)");
        ManualSettlement m;
        m.type = QStringLiteral("1");
        m.invoices = {{10, 1}};
        m.receipts = {{1, 1, 5}};
        m.charges = charges;
        const ManualOutcome r = writeManualSettlement(*conn_, m, login());
        QCOMPARE(answerOf(r), status);
        QCOMPARE(r.message, message);
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceMain"), settlements);
        QCOMPARE(value("SELECT COALESCE(DistributeCharge, 0) FROM Cg_InvoiceSub WHERE InvoiceMainID = 10").toDouble(),
                 apportioned);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212'"), materialReceipts);
        if (status != manualDone) {
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceQuan IS NOT NULL"), 0);
            QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceInvoiceLine"), 1);
            return;
        }
        // The goods settlement names only the apportioned charge invoices; each targeted line is
        // its own settlement's, booked onto its material.
        int targeted = 0;
        for (const ManualChargeLine& c : charges)
            if (c.targeted()) {
                const qint64 id = r.chargeSettlementIds.at(targeted++);
                QCOMPARE(value("SELECT BalanceMainId FROM Kf_BalanceInvoiceLine WHERE InvoiceMainID = ?", {c.invoice})
                             .toLongLong(),
                         id);
                QCOMPARE(value("SELECT MNumber FROM Kf_BalanceSub WHERE BalanceMainId = ?", {id}).toString(),
                         c.targetMaterial);
                QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceRelation WHERE BalanceMainID = ? AND InvoiceMainID = ?",
                               {r.settlementId, c.invoice}),
                         0);
            }
        QCOMPARE(int(r.chargeSettlementIds.size()), targeted);
    }

    // A freight line settled 0.5 by a charge settled by itself and then 1.5 by a goods
    // settlement; either deleted. The other's part stays settled, and the line's latest quantity
    // is what the other left on it: the charge's 0.5 raised what was there, the goods part set it.
    void deletingOneOfAChargeAndAGoodsPart_data()
    {
        QTest::addColumn<bool>("goodsDeleted");
        QTest::addColumn<double>("left");   // settled on the line, and its latest quantity
        QTest::newRow("the goods part deleted") << true << 0.5;
        QTest::newRow("the charge part deleted") << false << 1.5;
    }
    void deletingOneOfAChargeAndAGoodsPart()
    {
        QFETCH(bool, goodsDeleted);
        QFETCH(double, left);
        addChargeRows();
        addInvoices(*conn_, {{10, "YF", 1.5}});
        ManualSettlement charge = freightOntoM1();
        charge.receipts = {{1, 1, 0.5}};
        const ManualOutcome c = writeManualSettlement(*conn_, charge, login());
        QVERIFY2(c.ok(), qPrintable(c.message));
        ManualSettlement goods;
        goods.type = QStringLiteral("2");
        goods.invoices = {{10, 1}};
        goods.receipts = {{1, 1, 1.5}};
        const ManualOutcome g = writeManualSettlement(*conn_, goods, login());
        QVERIFY2(g.ok(), qPrintable(g.message));
        const QString lineSql = QStringLiteral("SELECT %1 FROM Gy_InOutSub WHERE InOutMainID = 1 AND InOutSubID = 1");
        QCOMPARE(value(lineSql.arg("NowBalanceQuan")).toDouble(), 1.5);
        QVERIFY(deleteSettlementBill(*conn_, goodsDeleted ? g.settlementId : c.settlementId).ok());
        QCOMPARE(value(lineSql.arg("BalanceQuan")).toDouble(), left);
        QCOMPARE(value(lineSql.arg("NowBalanceQuan")).toDouble(), left);
        QVERIFY(deleteSettlementBill(*conn_, goodsDeleted ? c.settlementId : g.settlementId).ok());
        verifyNothingSettled(6);
    }

    // Settlement, red copy and material receipt ids far above 32767.
    void largeIds()
    {
        conn_->exec("UPDATE Gy_BillNumber SET IDNow = 40000 WHERE BillCode IN ('1201', '1210', '1212')");
        setOption(*conn_, "Chhs_ClrkdKfsc", QStringLiteral("1"));
        addChargeRows();
        const ManualOutcome r = writeManualSettlement(*conn_, freightOntoM1(), login());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QVERIFY(r.settlementId >= 40000);
        QVERIFY(value("SELECT FYFPInOutMainID FROM Kf_BalanceRelation WHERE InOutMainID = 1").toLongLong() >= 40000);
        QVERIFY(value("SELECT InOutMainID FROM Gy_InOutMain WHERE BillCode = '1212'").toLongLong() >= 40000);
        QVERIFY(deleteSettlementBill(*conn_, r.settlementId).ok());
        verifyNothingSettled(6);
    }

    // Workstations settling one receipt line (receipts against returns) or one charge line at the
    // same moment: one wins, nothing is settled twice; then workstations deleting the charge's
    // bill at once: one deletes it with its red copy, and stock follows the documents throughout.
    void racing_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::newRow("receipts against returns") << QStringLiteral("--receipts");
        QTest::newRow("charges by themselves") << QStringLiteral("--charges");
    }
    void racing()
    {
        QFETCH(QString, flag);
        addChargeRows();
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QStringList outcomes;
        QVERIFY(raceWorkers({{flag, db_, go}, {flag, db_, go}, {flag, db_, go}}, go, outcomes));
        QCOMPARE(int(outcomes.count(QStringLiteral("1"))), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceMain"), 1);
        if (flag == QLatin1String("--receipts")) {
            QCOMPARE(value("SELECT BalanceQuan FROM Gy_InOutSub WHERE InOutMainID = 4").toDouble(), 10.0);
            QCOMPARE(value("SELECT BalanceQuan FROM Gy_InOutSub WHERE InOutMainID = 5").toDouble(), -10.0);
        } else {
            QCOMPARE(value("SELECT BalanceQuan FROM Gy_InOutSub WHERE InOutMainID = 1 AND InOutSubID = 1").toDouble(),
                     2.0);
            QCOMPARE(count("SELECT COUNT(*) FROM Gy_InOutMain WHERE RedBlueFlag = 1"), 1);
            QCOMPARE(count("SELECT COUNT(*) FROM Chhs_List"), 1);
            QVERIFY(count("SELECT COUNT(*) FROM Kf_NowQuanMove") > 0);
            verifyStockFollowsTheDocuments();
            const QString bill = value("SELECT BalanceMainId FROM Kf_BalanceMain").toString();
            const QString undo = dir.filePath(QStringLiteral("undo"));
            outcomes.clear();
            QVERIFY(raceWorkers({{"--undo", db_, bill, undo}, {"--undo", db_, bill, undo}, {"--undo", db_, bill, undo}},
                                undo, outcomes));
            QCOMPARE(int(outcomes.count(QStringLiteral("1"))), 1);
            verifyNothingSettled(6);
            verifyStockFollowsTheDocuments();
        }
    }

    // A workstation killed in the middle of a charge-only settlement (its red copy written and
    // posted) leaves nothing; the settlement can then be made, its stock as its red copy posts.
    void killedInTheMiddle()
    {
        addChargeRows();
        QVERIFY(killWhenHolding({"--hold", db_}));
        verifyNothingSettled(6);
        QCOMPARE(count("SELECT COUNT(*) FROM Kf_BalanceInvoiceLine"), 0);
        QVERIFY(writeManualSettlement(*conn_, freightOntoM1(), login()).ok());
        verifyStockFollowsTheDocuments();
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = runAsWorker(app, "--charges", [](const QStringList& a) { return racer(a, freightOntoM1()); }))
        return *code;
    if (const auto code =
            runAsWorker(app, "--receipts", [](const QStringList& a) { return racer(a, receiptAgainstReturn()); }))
        return *code;
    if (const auto code = runAsWorker(app, "--undo", undoer))
        return *code;
    if (const auto code = runAsWorker(app, "--hold", holder))
        return *code;
    TstChargeSettlement tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_charge_settlement.moc"
