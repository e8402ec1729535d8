// The automatic settlement of purchase invoices against purchase receipts: which invoice lines
// find which receipt lines (project, supplier, material and open quantity; all lines of an
// invoice or none; a receipt line once), what a settlement writes (header, lines, relations,
// receipt quantities, material receipts, red back-flush entries with their price layers), ids
// above 32767, one transaction per run (a failure, a cancel and a killed workstation leave
// nothing), two workstations racing on the same lines, and the bill's delete, audit and unaudit.
#include "common/documents/numbering/numbering.h"
#include "common/documents/settle/settlement.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"
#include "tests/support/settlement_rows.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace qorv;
using test::openSuite;
using namespace qorv::test;

namespace {

// Invoices 1 (M1 5, M2 6) and 2 (M1 7) against receipts 1 (M1 5, M2 6) and 2 (M1 7).
void addRaceRows(Connection& c)
{
    addReceipts(c, {{1, "M1", 5}, {1, "M2", 6}, {2, "M1", 7}});
    addInvoices(c, {{1, "M1", 5}, {1, "M2", 6}, {2, "M1", 7}});
}

// "--hold <database>": an automatic run that stops in the middle, its transaction open.
int holder(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const AutoSettleOutcome r = runAutoSettlement(c, {}, login(), [](qint64 done, qint64) {
        if (done == 3)
            test::holdUntilKilled();
        return true;
    });
    return r.ok() ? 3 : 2;
}

// "--race <database> <go>": an automatic run once the go file exists; prints how it ended.
int racer(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(1));
    const AutoSettleOutcome r = runAutoSettlement(c, {}, login());
    std::printf("%d %lld\n", int(r.kind), static_cast<long long>(r.settlements));
    return 0;
}

}   // namespace

Q_DECLARE_METATYPE(QVector<Receipt>)
Q_DECLARE_METATYPE(QVector<Invoice>)
Q_DECLARE_METATYPE(AutoSettleConditions)
Q_DECLARE_METATYPE(Pairs)

class TstAutoSettlement : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    Pairs settledPairs()
    {
        Pairs out;
        for (const Row& r : conn_->query("SELECT InvoiceMainID, InvoiceSubID, InOutMainID, InOutSubID FROM "
                                         "Kf_BalanceRelation ORDER BY InvoiceMainID, InvoiceSubID"))
            out << QVector<qint64> {r.toInt64(0), r.toInt64(1), r.toInt64(2), r.toInt64(3)};
        return out;
    }
    void setOption(const char* item, const QString& v) { test::setOption(*conn_, item, v); }
    // Nothing of a settlement in any table, and no receipt line credited.
    void verifyNothingSettled()
    {
        for (const char* t : {"Kf_BalanceMain", "Kf_BalanceSub", "Kf_BalanceRelation", "Kf_BalanceInvoiceLine",
                              "Chhs_List", "Chhs_AssiPrice"})
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE COALESCE(BalanceQuan, 0) <> 0 OR "
                       "COALESCE(NowBalanceQuan, 0) <> 0")
                     .toInt(),
                 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212'").toInt(), 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBAUTOSETTLE"), inst_, db_, conn_);
        conn_->exec("INSERT INTO Gy_Warehouse (WhCode, WhName, pricemode, EndDealFlagChhs) VALUES "
                    "('W1', '原料库', '全月平均法', 0), ('W2', '结账库', '全月平均法', 1), "
                    "('W3', '辅料库', '全月平均法', 0)");
        for (const char* m : {"M1", "M2", "M4"})
            conn_->exec("INSERT INTO Gy_Material (MNumber, MName, invsortcode, purinvcon1, purinvcon2, speakquan) "
                        "VALUES (?, ?, '0101', 1, 1, 100)",
                        {QString::fromLatin1(m), QString::fromLatin1(m)});
        // M3: one purchase unit is two stock units.
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, invsortcode, purinvcon1, purinvcon2, speakquan) "
                    "VALUES ('M3', 'M3', '0201', 2, 1, 100)");
        test::addPeriods(*conn_, 2026);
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
        setOption("Chhs_Qmclcy", QStringLiteral("0"));
        conn_->exec("UPDATE Gy_Warehouse SET pricemode = '全月平均法' WHERE WhCode = 'W1'");
    }

    // Which invoice lines find which receipt lines.
    void matching_data()
    {
        QTest::addColumn<QVector<Receipt>>("receipts");
        QTest::addColumn<QVector<Invoice>>("invoices");
        QTest::addColumn<AutoSettleConditions>("conditions");
        QTest::addColumn<Pairs>("settled");
        const AutoSettleConditions all;
        QTest::newRow("equal open quantity")
            << QVector<Receipt> {{1, "M1", 100}} << QVector<Invoice> {{10, "M1", 100}} << all << Pairs {{10, 1, 1, 1}};
        QTest::newRow("no partial quantity")
            << QVector<Receipt> {{1, "M1", 100}} << QVector<Invoice> {{10, "M1", 99.5}} << all << Pairs {};
        // Open quantities are compared to six decimals: 100.0000004 is the invoice's 100, and
        // 5.0000006 is 5.000001, not 5.
        QTest::newRow("equal to six decimals")
            << QVector<Receipt> {{1, "M1", 100.0000004}, {2, "M2", 5.0000006}}
            << QVector<Invoice> {{10, "M1", 100}, {11, "M2", 5}} << all << Pairs {{10, 1, 1, 1}};
        // 2.0000046 and 2.0000054 are both 2.000005, though a hundred-thousandth rounds them
        // apart: one of them lies on the other side of the invoice's.
        QTest::newRow("equal to six decimals, a hundred-thousandth apart")
            << QVector<Receipt> {{1, "M1", 2.0000046}, {2, "M2", 2.0000054}}
            << QVector<Invoice> {{10, "M1", 2.000005}, {11, "M2", 2.000005}} << all
            << Pairs {{10, 1, 1, 1}, {11, 1, 2, 1}};
        QTest::newRow("quantities of thousands of millions")
            << QVector<Receipt> {{1, "M1", 1234567890.25}, {2, "M3", 5000000000.5}}
            << QVector<Invoice> {{10, "M1", 1234567890.25}, {11, "M3", 2500000000.25}} << all
            << Pairs {{10, 1, 1, 1}, {11, 1, 2, 1}};
        // Below zero the buckets of the quantities are negative, the line a few millionths under
        // zero in the bucket of zero: both are still found.
        QTest::newRow("returned quantities below zero")
            << QVector<Receipt> {{1, "M1", -5}, {2, "M2", -0.000004}}
            << QVector<Invoice> {{10, "M1", -5}, {11, "M2", -0.000004}} << all << Pairs {{10, 1, 1, 1}, {11, 1, 2, 1}};
        QTest::newRow("the rest of a partly settled line")
            << QVector<Receipt> {{1, "M1", 100, 40.0}} << QVector<Invoice> {{10, "M1", 60}} << all
            << Pairs {{10, 1, 1, 1}};
        QTest::newRow("all lines or none")
            << QVector<Receipt> {{1, "M1", 5}, {1, "M2", 6}, {2, "M1", 7}, {3, "M1", 9}}
            << QVector<Invoice> {{10, "M1", 5}, {11, "M2", 6}, {11, "M2", 8}, {11, "M1", 7}, {12, "M1", 9}} << all
            << Pairs {{10, 1, 1, 1}, {12, 1, 3, 1}};
        QTest::newRow("each line its own receipt line")
            << QVector<Receipt> {{1, "M1", 5}, {1, "M2", 6}} << QVector<Invoice> {{10, "M1", 5}, {10, "M2", 6}} << all
            << Pairs {{10, 1, 1, 1}, {10, 2, 1, 2}};
        QTest::newRow("a receipt line once")
            << QVector<Receipt> {{1, "M1", 5}} << QVector<Invoice> {{10, "M1", 5}, {11, "M1", 5}} << all
            << Pairs {{10, 1, 1, 1}};
        QTest::newRow("a receipt line once in one invoice")
            << QVector<Receipt> {{1, "M1", 5}, {2, "M1", 5}}
            << QVector<Invoice> {{10, "M1", 5}, {10, "M1", 5}, {11, "M1", 5}} << all
            << Pairs {{10, 1, 1, 1}, {10, 2, 2, 1}};
        QTest::newRow("an unmatched invoice leaves its receipt lines free")
            << QVector<Receipt> {{1, "M1", 5}} << QVector<Invoice> {{10, "M1", 5}, {10, "M2", 3}, {11, "M1", 5}} << all
            << Pairs {{11, 1, 1, 1}};
        QTest::newRow("opening purchase receipts, not material receipts")
            << QVector<Receipt> {{1, "M1", 5, {}, "S1", "", "1211"}, {2, "M2", 6, {}, "S1", "", "1212"}}
            << QVector<Invoice> {{10, "M1", 5}, {11, "M2", 6}} << all << Pairs {{10, 1, 1, 1}};
        QTest::newRow("a warehouse closed for costing") << QVector<Receipt> {{1, "M1", 5, {}, "S1", "", "1201", "W2"}}
                                                        << QVector<Invoice> {{10, "M1", 5}} << all << Pairs {};
        QTest::newRow("supplier and project are part of the key")
            << QVector<Receipt> {{1, "M1", 5, {}, "S2"}, {2, "M2", 6, {}, "S1", "P1"}, {3, "M4", 1, {}, "S1", "P1"}}
            << QVector<Invoice> {{10, "M1", 5}, {11, "M2", 6, "S1", "P1"}, {12, "M4", 1}} << all
            << Pairs {{11, 1, 2, 1}};
        QTest::newRow("supplier and project matched trimmed")
            << QVector<Receipt> {{1, "M1", 5, {}, "S1 ", "P1 "}} << QVector<Invoice> {{10, "M1", 5, "S1", "P1"}} << all
            << Pairs {{10, 1, 1, 1}};
        QTest::newRow("a missing project is a blank one")
            << QVector<Receipt> {{1, "M1", 5, {}, "S1", ""}, {2, "M2", 6, {}, "S1", " "}}
            << QVector<Invoice> {{10, "M1", 5, "S1", " "}, {11, "M2", 6}} << all
            << Pairs {{10, 1, 1, 1}, {11, 1, 2, 1}};
        QTest::newRow("wastes off, in stock units")
            << QVector<Receipt> {{1, "M3", 16}} << QVector<Invoice> {{10, "M3", 10, "S1", "", 1, 1}} << all
            << Pairs {{10, 1, 1, 1}};
        AutoSettleConditions s2;
        s2.supplier = QStringLiteral("S2");
        QTest::newRow("the supplier condition")
            << QVector<Receipt> {{1, "M1", 5}, {2, "M1", 6, {}, "S2"}}
            << QVector<Invoice> {{10, "M1", 5}, {11, "M1", 6, "S2"}} << s2 << Pairs {{11, 1, 2, 1}};
        AutoSettleConditions march;
        march.from = QDate(2026, 3, 1);
        march.to = QDate(2026, 3, 31);
        march.warehouses = {QStringLiteral("W1")};
        QTest::newRow("a date range and the operator's warehouses")
            << QVector<Receipt> {{1, "M1", 5}, {2, "M2", 6, {}, "S1", "", "1201", "W3"}}
            << QVector<Invoice> {{10, "M1", 5}, {11, "M2", 6}} << march << Pairs {{10, 1, 1, 1}};
        AutoSettleConditions cls;
        cls.materialClass = QStringLiteral("02");
        QTest::newRow("the material class condition: the invoice's other lines are not offered")
            << QVector<Receipt> {{1, "M3", 4}, {1, "M1", 5}, {2, "M3", 6}}
            << QVector<Invoice> {{10, "M3", 2}, {10, "M1", 5}, {11, "M3", 3}} << cls << Pairs {{11, 1, 2, 1}};
    }
    void matching()
    {
        QFETCH(QVector<Receipt>, receipts);
        QFETCH(QVector<Invoice>, invoices);
        QFETCH(AutoSettleConditions, conditions);
        QFETCH(Pairs, settled);
        addReceipts(*conn_, receipts);
        addInvoices(*conn_, invoices);
        qint64 lastDone = 0, lastTotal = 0;
        const AutoSettleOutcome r = runAutoSettlement(*conn_, conditions, login(), [&](qint64 done, qint64 total) {
            lastDone = done;
            lastTotal = total;
            return true;
        });
        QCOMPARE(r.kind, AutoSettleOutcome::Done);
        QCOMPARE(r.message, autoSettleDoneText);
        QCOMPARE(lastDone, lastTotal);   // the bar ends at its maximum
        QCOMPARE(settledPairs(), settled);
        QSet<qint64> invoicesSettled;
        for (const auto& p : settled)
            invoicesSettled.insert(p.at(0));
        QCOMPARE(r.settlements, qint64(invoicesSettled.size()));
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), int(invoicesSettled.size()));
        // One line per invoice line, keyed by the invoice line; the receipt lines credited with it.
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceSub s JOIN Kf_BalanceRelation r ON r.BalanceMainID = "
                       "s.BalanceMainId AND r.InvoiceSubID = s.BalanceSubId")
                     .toInt(),
                 int(settled.size()));
        QCOMPARE(
            value("SELECT COUNT(*) FROM Gy_InOutSub WHERE ABS(COALESCE(FactReceiptQuan, 0) - BalanceQuan) < 0.000001 "
                  "AND NowBalanceQuan IS NOT NULL")
                .toInt(),
            int(settled.size()));
        // A second run finds nothing more to settle.
        const AutoSettleOutcome again = runAutoSettlement(*conn_, conditions, login());
        QVERIFY(again.ok() || (again.kind == AutoSettleOutcome::Refused && again.why == AutoSettleRefusal::NoInvoices));
        QCOMPARE(again.settlements, qint64(0));
        QCOMPARE(settledPairs(), settled);
    }

    // The header, the line amounts (with a project: with tax), the quantities credited, and the
    // refusals before a run.
    void whatASettlementWrites()
    {
        QCOMPARE(runAutoSettlement(*conn_, {}, login()).message, noReceiptsToSettleText);
        addReceipts(*conn_, {{1, "M3", 16, 0.0}, {2, "M1", 5, {}, "S1", "P1"}});
        QCOMPARE(runAutoSettlement(*conn_, {}, login()).message, noInvoicesToSettleText);
        addInvoices(*conn_, {{10, "M3", 10, "S1", "", 1, 1}, {11, "M1", 5, "S1", "P1"}});
        QVERIFY(runAutoSettlement(*conn_, {}, login()).ok());
        const RecordSet h =
            conn_->query("SELECT m.BillCode, m.BillNum, m.OperType, m.SupplierCode, m.DeptCode, m.PrjCode, "
                         "m.Maker, m.BillDate, m.KjYear, m.Period, m.BanlType, s.Quan, s.Price, s.EMoney, "
                         "s.TaxMoney, s.TotalMoney, COALESCE(m.Checker, '') AS Checker FROM Kf_BalanceMain m "
                         "JOIN Kf_BalanceSub s ON s.BalanceMainId = m.BalanceMainId "
                         "JOIN Kf_BalanceRelation r ON r.BalanceMainID = m.BalanceMainId "
                         "ORDER BY r.InvoiceMainID");
        QCOMPARE(h.count(), 2);
        const Row& a = h.row(0);
        QCOMPARE(a.string("BillCode"), QStringLiteral("1210"));
        QVERIFY(a.string("BillNum").startsWith(QStringLiteral("JS")));
        QCOMPARE(a.string("OperType"), QStringLiteral("库房结算"));
        QCOMPARE(a.string("SupplierCode"), QStringLiteral("S1"));
        QCOMPARE(a.string("DeptCode"), QStringLiteral("D1"));
        QVERIFY(a.isNull("PrjCode"));
        QCOMPARE(a.string("Maker"), login().operatorName);
        QCOMPARE(a.date("BillDate"), loginDate);
        QCOMPARE(a.toInt("KjYear"), 2026);
        QCOMPARE(a.toInt("Period"), 3);
        QCOMPARE(a.toInt("BanlType"), 1);
        QCOMPARE(a.string("Checker"), QString());
        QCOMPARE(a.toDouble("Quan"), 16.0);
        QCOMPARE(a.toDouble("Price"), (100.0 - 4) / 16);
        QCOMPARE(a.toDouble("EMoney"), 100.0);
        QCOMPARE(a.toDouble("TaxMoney"), 13.0);
        QCOMPARE(a.toDouble("TotalMoney"), 113.0);
        const Row& b = h.row(1);
        QCOMPARE(b.string("PrjCode"), QStringLiteral("P1"));
        QCOMPARE(b.toDouble("Price"), (56.5 - 4) / 5);
        QCOMPARE(b.toDouble("EMoney"), 56.5);
        QCOMPARE(b.toDouble("TotalMoney"), 56.5);
        QCOMPARE(value("SELECT BalanceQuan FROM Gy_InOutSub WHERE InOutMainID = 1").toDouble(), 16.0);
        QCOMPARE(value("SELECT NowBalanceQuan FROM Gy_InOutSub WHERE InOutMainID = 1").toDouble(), 16.0);
        QCOMPARE(value("SELECT EvaluationMoney FROM Kf_BalanceRelation WHERE InOutMainID = 1").toDouble(), 32.0);
    }

    // With the warehouse making material receipts: one audited 1212 per settled receipt document,
    // naming the settlement, with the quantity that was open.
    void materialReceipts_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("documents");
        QTest::newRow("made by the warehouse") << "1" << 2;
        QTest::newRow("not made") << "0" << 0;
        // The settlement reads the option as the text "1": "1.0" is not on here.
        QTest::newRow("1.0") << "1.0" << 0;
    }
    void materialReceipts()
    {
        QFETCH(QString, option);
        QFETCH(int, documents);
        setOption("Chhs_ClrkdKfsc", option);
        addReceipts(*conn_, {{1, "M1", 10, 4.0}, {1, "M2", 6}, {2, "M1", 7}});
        addInvoices(*conn_, {{10, "M1", 6}, {10, "M2", 6}, {10, "M1", 7}});
        const AutoSettleOutcome r = runAutoSettlement(*conn_, {}, login());
        QVERIFY(r.ok());
        QCOMPARE(r.settlements, qint64(1));
        QCOMPARE(
            value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212' AND BanlanceId = ? AND KFChecker = ? "
                  "AND Maker = ? AND BillDate = ? AND SupplierCode = 'S1' AND WhCode = 'W1'",
                  {QString::number(r.settlementIds.first()), login().operatorName, login().operatorName, loginDate})
                .toInt(),
            documents);
        const RecordSet lines =
            conn_->query("SELECT s.InOutSubID, s.MNumber, s.FactReceiptQuan, s.EMoney FROM Gy_InOutSub s "
                         "JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
                         "WHERE h.BillCode = '1212' ORDER BY s.FactReceiptQuan");
        QCOMPARE(lines.count(), documents == 0 ? 0 : 3);
        if (documents) {
            QCOMPARE(lines.row(0).toDouble("FactReceiptQuan"), 6.0);
            QCOMPARE(lines.row(0).toDouble("EMoney"), 12.0);
            QCOMPARE(lines.row(2).toDouble("FactReceiptQuan"), 7.0);
        }
    }

    // The red back-flush entry of a costed receipt line (received 10, settled 4 before, 6 open;
    // price 2.5, amount 26, plan price 3, plan amount 30, evaluated 28) by the costing method.
    void redEntries_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("periodEnd");
        QTest::addColumn<int>("entries");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("money");
        QTest::addColumn<QVariant>("credit");
        QTest::addColumn<QVariant>("debit");
        QTest::addColumn<int>("layers");
        QTest::newRow("plan price, differences at period end")
            << "计划价法"
            << "1" << 1 << 3.0 << -18.0 << QVariant() << QVariant(3.0) << 0;
        QTest::newRow("plan price") << "计划价法"
                                    << "0" << 1 << 2.6 << -18.0 << QVariant() << QVariant() << 0;
        QTest::newRow("monthly average") << "全月平均法"
                                         << "0" << 1 << 2.6 << -15.6 << QVariant() << QVariant() << 0;
        QTest::newRow("moving average") << "移动平均法"
                                        << "1" << 1 << 2.6 << -15.6 << QVariant() << QVariant() << 0;
        QTest::newRow("first in first out") << "先进先出法"
                                            << "0" << 1 << 2.6 << -15.6 << QVariant() << QVariant() << 1;
        QTest::newRow("last in first out") << "后进先出法"
                                           << "0" << 1 << 2.6 << -15.6 << QVariant() << QVariant() << 1;
        QTest::newRow("another method") << "个别计价法"
                                        << "0" << 0 << 0.0 << 0.0 << QVariant() << QVariant() << 0;
    }
    void redEntries()
    {
        QFETCH(QString, method);
        QFETCH(QString, periodEnd);
        QFETCH(int, entries);
        QFETCH(double, price);
        QFETCH(double, money);
        QFETCH(QVariant, credit);
        QFETCH(QVariant, debit);
        QFETCH(int, layers);
        conn_->exec("UPDATE Gy_Warehouse SET pricemode = ? WHERE WhCode = 'W1'", {method});
        setOption("Chhs_Qmclcy", periodEnd);
        addReceipts(*conn_, {{1, "M1", 10, 4.0}, {1, "M2", 3}});
        conn_->exec("UPDATE Gy_InOutSub SET Chhsbz = '1', Price = 2.5, EMoney = 26, PlanPrice = 3, PlanMoney = 30, "
                    "EvaluationMoney = 28 WHERE InOutSubID = 1");
        addInvoices(*conn_, {{10, "M1", 6}, {10, "M2", 3}});
        const AutoSettleOutcome r = runAutoSettlement(*conn_, {}, login());
        QVERIFY(r.ok());
        const RecordSet e = conn_->query("SELECT * FROM Chhs_List");
        QCOMPARE(e.count(), entries);
        if (entries) {
            const Row& x = e.first();
            QCOMPARE(x.toInt("inoutflag"), 1);
            QCOMPARE(x.string("opertype"), QStringLiteral("红字回冲"));
            QCOMPARE(x.string("billcode"), QStringLiteral("1305"));
            QVERIFY(x.string("billnum").startsWith(QStringLiteral("HC")));
            QCOMPARE(x.toInt64("inoutmainid"), qint64(1));
            QCOMPARE(x.toInt64("inoutsubid"), qint64(1));
            QCOMPARE(x.toInt64("BalanceID"), r.settlementIds.first());
            QCOMPARE(x.date("chalkdate"), loginDate);
            QCOMPARE(x.string("chalkitupman"), login().operatorName);
            QCOMPARE(x.string("maker"), QStringLiteral("库管"));
            QCOMPARE(x.string("inoutclasscode"), QStringLiteral("C1"));
            QCOMPARE(x.toDouble("inquan"), -6.0);
            QCOMPARE(x.toDouble("inprice"), price);
            QCOMPARE(x.toDouble("inmoney"), money);
            QCOMPARE(x.value("dfdiff").isNull(), !credit.isValid());
            QCOMPARE(x.value("jfdiff").isNull(), !debit.isValid());
            if (debit.isValid())
                QCOMPARE(x.toDouble("jfdiff"), debit.toDouble());
        }
        const RecordSet l = conn_->query("SELECT a.inquan, a.inprice, a.inmoney, a.inbillnum, a.inbillcode, a.indate "
                                         "FROM Chhs_AssiPrice a JOIN Chhs_List c ON c.listid = a.listid");
        QCOMPARE(l.count(), layers);
        if (layers) {
            QCOMPARE(l.first().toDouble("inquan"), -6.0);
            QCOMPARE(l.first().toDouble("inprice"), 2.6);
            QCOMPARE(l.first().toDouble("inmoney"), -15.6);
            QCOMPARE(l.first().string("inbillnum"), QStringLiteral("R1"));
            QCOMPARE(l.first().date("indate"), QDate(2026, 3, 5));
        }
        // The costed line, now fully settled, is marked so; the line not costed keeps no mark.
        QCOMPARE(value("SELECT Chhsbz FROM Gy_InOutSub WHERE InOutSubID = 1").toString(), QStringLiteral("2"));
        QVERIFY(value("SELECT Chhsbz FROM Gy_InOutSub WHERE InOutSubID = 2").isNull());
    }

    // Settlement, invoice and receipt ids far above 32767.
    void largeIds()
    {
        conn_->exec("UPDATE Gy_BillNumber SET IDNow = 40000 WHERE BillType = '12'");
        setOption("Chhs_ClrkdKfsc", QStringLiteral("1"));
        addReceipts(*conn_, {{50000, "M1", 5}, {3000000000LL / 2, "M2", 6}});
        addInvoices(*conn_, {{70000, "M1", 5}, {70000, "M2", 6}});
        const AutoSettleOutcome r = runAutoSettlement(*conn_, {}, login());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.settlements, qint64(1));
        QVERIFY(r.settlementIds.first() >= 40000);
        QCOMPARE(settledPairs(), (Pairs {{70000, 1, 50000, 1}, {70000, 2, 1500000000, 1}}));
        QVERIFY(value("SELECT MIN(InOutMainID) FROM Gy_InOutMain WHERE BillCode = '1212'").toLongLong() > 40000);
        QVERIFY(deleteSettlementBill(*conn_, r.settlementIds.first()).ok());
        verifyNothingSettled();
    }

    // A run is one transaction: a receipt line changed by the time it is credited fails the
    // whole run with its message, a cancel rolls back what was written; nothing of either stays.
    void runAllOrNothing()
    {
        addReceipts(*conn_, {{1, "M1", 5}, {2, "M1", 7}, {3, "M2", 9}});
        addInvoices(*conn_, {{10, "M1", 5}, {11, "M1", 7}, {12, "M2", 9}});
        const AutoSettleOutcome changed = runAutoSettlement(*conn_, {}, login(), [&](qint64 done, qint64) {
            if (done == 2)   // the first invoice is written; another hand settles receipt 2
                conn_->exec("UPDATE Gy_InOutSub SET BalanceQuan = 1 WHERE InOutMainID = 2");
            return true;
        });
        QVERIFY(changed.kind == AutoSettleOutcome::Refused && changed.why == AutoSettleRefusal::Changed);
        QCOMPARE(changed.message, settlementChangedText);
        verifyNothingSettled();
        const AutoSettleOutcome cancelled =
            runAutoSettlement(*conn_, {}, login(), [](qint64 done, qint64) { return done < 3; });
        QVERIFY(cancelled.kind == AutoSettleOutcome::Refused && cancelled.why == AutoSettleRefusal::Cancelled);
        verifyNothingSettled();
        const AutoSettleOutcome whole = runAutoSettlement(*conn_, {}, login());
        QVERIFY(whole.ok());
        QCOMPARE(whole.settlements, qint64(3));
    }

    // A clerk stores a purchase receipt while a run's transaction is open, after the run has
    // written a settlement and its material receipt: the clerk's id and number do not wait for the
    // run, and no id is handed out twice. (On SQLite every write waits for an open write.)
    void clerkSavesDuringARun()
    {
        if (!conn_->isPostgres())
            QSKIP("one writer at a time: every save waits for an open write transaction");
        setOption("Chhs_ClrkdKfsc", QStringLiteral("1"));
        addReceipts(*conn_, {{1, "M1", 5}, {2, "M1", 7}, {3, "M2", 9}});
        addInvoices(*conn_, {{10, "M1", 5}, {11, "M1", 7}, {12, "M2", 9}});
        Connection clerk = openSuite(db_);
        clerk.exec("SET lock_timeout = '20s'");   // a save that waited for the run would wait for ever
        qint64 clerkId = 0;
        const AutoSettleOutcome r = runAutoSettlement(*conn_, {}, login(), [&](qint64 done, qint64) {
            if (done != 3)   // the first invoice settled, its ids drawn
                return true;
            Transaction tx(clerk);
            InsertUnderFreeBillNumber(
                clerk, QStringLiteral("1201"), 2026, 5, QStringLiteral("W1"),
                QStringLiteral("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode) "
                               "VALUES (?, '1201', ?, 'W1')"),
                [&](const QVariant& number) {
                    DrawBillIdOnce(clerk, QStringLiteral("1201"), clerkId, QStringLiteral("none"));
                    return QVariantList {clerkId, number};
                });
            tx.commit();
            return true;
        });
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.settlements, qint64(3));
        QVERIFY(clerkId > 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {clerkId}).toInt(), 1);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212'").toInt(), 3);
        for (qint64 id : r.settlementIds)
            QVERIFY(id != clerkId);
        // The next id of the bill type comes after every id the run and the clerk took.
        const qint64 next = NextBillId(*conn_, QStringLiteral("1201"));
        QVERIFY(next > value("SELECT MAX(InOutMainID) FROM Gy_InOutMain").toLongLong());
        QVERIFY(next > value("SELECT MAX(BalanceMainId) FROM Kf_BalanceMain").toLongLong());
    }

    // The ids a run took ahead and did not use go back to the counter when no other draw came
    // after them: a run that settles one of three invoices moves the counter by what it used.
    void unusedIdsGoBack()
    {
        setOption("Chhs_ClrkdKfsc", QStringLiteral("1"));
        addReceipts(*conn_, {{1, "M1", 5}});
        addInvoices(*conn_, {{10, "M1", 5}, {11, "M1", 8}, {12, "M2", 9}});
        const auto counter = [&](const char* code) {
            return value("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = ?", {QString::fromLatin1(code)})
                .toLongLong();
        };
        const qint64 settlementsBefore = counter("1210"), receiptsBefore = counter("1201");
        const AutoSettleOutcome r = runAutoSettlement(*conn_, {}, login());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.settlements, qint64(1));
        // One settlement and one material receipt: two draws of the bill type.
        QCOMPARE(counter("1210"), settlementsBefore + 2);
        QCOMPARE(counter("1201"), receiptsBefore + 2);
    }

    // The run's settlement numbers follow the counter one by one, a number already stored passed
    // over, and the counter ends after the last one taken, as that many single draws leave it:
    // a run that settles two of three invoices moves it by the two and the one passed over, a
    // cancelled run not at all.
    void settlementNumbersFollowTheCounter()
    {
        const auto counter = [&] {
            return value("SELECT MAX(NowNumber) FROM Gy_Maxnum WHERE BillCode = '1210'").toLongLong();
        };
        NextBillNumber(*conn_, QStringLiteral("1210"), false, 0, 0, QString());   // the counter row
        const qint64 before = counter();
        QStringList next;
        {
            Transaction look(*conn_);   // rolled back: the counter stays
            for (int i = 0; i < 3; ++i)
                next << NextBillNumber(*conn_, QStringLiteral("1210"), true, 0, 0, QString());
        }
        QCOMPARE(counter(), before);
        conn_->exec("INSERT INTO Kf_BalanceMain (BalanceMainId, BillCode, BillNum) VALUES (999999, '1210', ?)",
                    {next.at(1)});
        addReceipts(*conn_, {{1, "M1", 5}, {2, "M1", 7}});
        addInvoices(*conn_, {{10, "M1", 5}, {11, "M1", 7}, {12, "M2", 9}});
        // A run cancelled after its first settlement gives every number back.
        const AutoSettleOutcome cancelled =
            runAutoSettlement(*conn_, {}, login(), [](qint64 done, qint64) { return done < 3; });
        QVERIFY(cancelled.kind == AutoSettleOutcome::Refused && cancelled.why == AutoSettleRefusal::Cancelled);
        QCOMPARE(counter(), before);
        const AutoSettleOutcome r = runAutoSettlement(*conn_, {}, login());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.settlements, qint64(2));
        QStringList numbers;
        for (const Row& row : conn_->query("SELECT BillNum FROM Kf_BalanceMain WHERE BalanceMainId <> 999999 "
                                           "ORDER BY BalanceMainId"))
            numbers << row.string(0);
        QCOMPARE(numbers, (QStringList {next.at(0), next.at(2)}));
        QCOMPARE(counter(), before + 3);
        conn_->exec("DELETE FROM Kf_BalanceMain WHERE BalanceMainId = 999999");
    }

    // A run of more than a thousand settlements on an account set just made (its settlement
    // headers analysed while empty) brings their statistics up to date inside its transaction,
    // so the check of each line's key on its header is planned again on a thousand headers
    // instead of scanning all the headers the run has written; the run stays whole.
    void longRunRefreshesTheHeadersStatistics()
    {
        if (!conn_->isPostgres())
            QSKIP("the embedded engine plans without statistics");
        const auto headers = [&] {
            return value("SELECT reltuples FROM pg_class WHERE relname = 'kf_balancemain'").toDouble();
        };
        conn_->exec("ANALYZE Kf_BalanceMain");   // empty, as the restore leaves it
        QCOMPARE(headers(), 0.0);
        QVector<Receipt> receipts;
        QVector<Invoice> invoices;
        for (int i = 1; i <= 1100; ++i) {
            receipts << Receipt {i, QStringLiteral("M1"), double(i)};
            invoices << Invoice {100000 + i, QStringLiteral("M1"), double(i)};
        }
        addReceipts(*conn_, receipts);
        addInvoices(*conn_, invoices);
        const AutoSettleOutcome r = runAutoSettlement(*conn_, {}, login());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.settlements, qint64(1100));
        QVERIFY2(headers() >= 1000, qPrintable(QString::number(headers())));
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceSub").toInt(), 1100);
    }

    // A workstation killed in the middle of a run leaves nothing; the run can then be made.
    void killedInTheMiddleOfARun()
    {
        addReceipts(*conn_, {{1, "M1", 5}, {2, "M1", 7}, {3, "M2", 9}});
        addInvoices(*conn_, {{10, "M1", 5}, {11, "M1", 7}, {12, "M2", 9}});
        QVERIFY(test::killWhenHolding({"--hold", db_}));
        verifyNothingSettled();
        QCOMPARE(runAutoSettlement(*conn_, {}, login()).settlements, qint64(3));
    }

    // Two workstations start the run on the same lines at once: every invoice line and receipt
    // line is settled once, by one of them.
    void twoRunsRacing()
    {
        addRaceRows(*conn_);
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QStringList outcomes;
        QVERIFY(test::raceWorkers({{"--race", db_, go}, {"--race", db_, go}, {"--race", db_, go}}, go, outcomes));
        qint64 settled = 0;
        for (const QString& o : outcomes)
            settled += o.section(' ', 1).toLongLong();
        QCOMPARE(settled, qint64(2));
        QCOMPARE(settledPairs(), (Pairs {{1, 1, 1, 1}, {1, 2, 1, 2}, {2, 1, 2, 1}}));
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceQuan <> FactReceiptQuan").toInt(), 0);
    }

    // Delete, audit and unaudit of a settlement bill, and the delete's refusals.
    void billDeleteAuditUnaudit()
    {
        setOption("Chhs_ClrkdKfsc", QStringLiteral("1"));
        conn_->exec("UPDATE Gy_Warehouse SET pricemode = '先进先出法' WHERE WhCode = 'W1'");
        addReceipts(*conn_, {{1, "M1", 10, 4.0}, {1, "M3", 8}});
        conn_->exec("UPDATE Gy_InOutSub SET Chhsbz = '1' WHERE InOutSubID = 1");
        addInvoices(*conn_, {{10, "M1", 6}, {10, "M3", 4}});
        const AutoSettleOutcome r = runAutoSettlement(*conn_, {}, login());
        QCOMPARE(r.settlements, qint64(1));
        const qint64 id = r.settlementIds.first();

        QVERIFY(auditSettlementBill(*conn_, id, login().operatorName).ok());
        QCOMPARE(value("SELECT Checker FROM Kf_BalanceMain").toString(), login().operatorName);
        // M1: 100 - 1 x 6 / 1; M3: 100 - 1 x 8 / 2 (8 stock units settled).
        QCOMPARE(value("SELECT speakquan FROM Gy_Material WHERE MNumber = 'M1'").toDouble(), 94.0);
        QCOMPARE(value("SELECT speakquan FROM Gy_Material WHERE MNumber = 'M3'").toDouble(), 96.0);
        const BillOutcome twice = auditSettlementBill(*conn_, id, QStringLiteral("主管.李四"));
        QCOMPARE(twice.kind, BillOutcome::Refused);
        QCOMPARE(value("SELECT speakquan FROM Gy_Material WHERE MNumber = 'M1'").toDouble(), 94.0);
        QCOMPARE(deleteSettlementBill(*conn_, id).message, billAuditedText);
        QVERIFY(unauditSettlementBill(*conn_, id).ok());
        QCOMPARE(unauditSettlementBill(*conn_, id).kind, BillOutcome::Refused);
        QCOMPARE(value("SELECT speakquan FROM Gy_Material WHERE MNumber = 'M1'").toDouble(), 100.0);

        // An audit that cannot move a quantity changes nothing.
        conn_->exec("UPDATE Gy_Material SET purinvcon1 = 0 WHERE MNumber = 'M3'");
        const BillOutcome broken = auditSettlementBill(*conn_, id, login().operatorName);
        QCOMPARE(broken.message, billAuditFailedText);
        QCOMPARE(value("SELECT COALESCE(Checker, '') FROM Kf_BalanceMain").toString(), QString());
        QCOMPARE(value("SELECT speakquan FROM Gy_Material WHERE MNumber = 'M1'").toDouble(), 100.0);
        conn_->exec("UPDATE Gy_Material SET purinvcon1 = 2 WHERE MNumber = 'M3'");

        const struct
        {
            const char *set, *undo;
            QString message;
        } refusals[] = {
            {"UPDATE Cg_InvoiceMain SET apbookflag = 1", "UPDATE Cg_InvoiceMain SET apbookflag = 0",
             billInvoicePostedText},
            {"INSERT INTO Chhs_List (inoutflag, billcode, opertype, inoutmainid, inoutsubid) VALUES (1, '1304', "
             "'暂估入库', 1, 2)",
             "DELETE FROM Chhs_List WHERE billcode = '1304'", billEstimatedReceiptText},
            {"UPDATE Gy_InOutMain SET ChalkitupMan = '会计' WHERE BillCode = '1212'",
             "UPDATE Gy_InOutMain SET ChalkitupMan = NULL WHERE BillCode = '1212'", billReceiptPostedText},
        };
        for (const auto& x : refusals) {
            conn_->exec(QString::fromUtf8(x.set));
            const BillOutcome d = deleteSettlementBill(*conn_, id);
            QCOMPARE(d.kind, BillOutcome::Refused);
            QCOMPARE(d.message, x.message);
            conn_->exec(QString::fromUtf8(x.undo));
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(), 1);

        // The delete takes back everything the settlement wrote; its invoice settles again.
        QVERIFY(deleteSettlementBill(*conn_, id).ok());
        QCOMPARE(deleteSettlementBill(*conn_, id).kind, BillOutcome::Missing);
        for (const char* t : {"Kf_BalanceMain", "Kf_BalanceSub", "Kf_BalanceRelation", "Kf_BalanceInvoiceLine",
                              "Chhs_List", "Chhs_AssiPrice"})
            QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212'").toInt(), 0);
        QCOMPARE(value("SELECT BalanceQuan FROM Gy_InOutSub WHERE InOutSubID = 1").toDouble(), 4.0);
        QCOMPARE(value("SELECT COALESCE(BalanceQuan, 0) FROM Gy_InOutSub WHERE InOutSubID = 2").toDouble(), 0.0);
        QCOMPARE(value("SELECT Chhsbz FROM Gy_InOutSub WHERE InOutSubID = 1").toString(), QStringLiteral("1"));
        QCOMPARE(runAutoSettlement(*conn_, {}, login()).settlements, qint64(1));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--hold", holder))
        return *code;
    if (const auto code = test::runAsWorker(app, "--race", racer))
        return *code;
    TstAutoSettlement tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_auto_settlement.moc"
