// The write-off of purchase receipt lines: exactly the chosen (document, line) pairs get the
// settlement marks and lose them again, only with the right and in an open period; a line of
// another kind, one a settlement bill settled, and one settled meanwhile are left alone; a
// process killed in the middle leaves every mark as it was.
#include "common/documents/settle/write_off.h"
#include "common/documents/stock/material_receipt.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/invoice_rows.h"
#include "tests/support/worker_main.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using namespace qorv;
using test::openSuite;

using Pairs = QVector<ReceiptLineKey>;
Q_DECLARE_METATYPE(Pairs)

namespace {

const QDate writeOffDate(2026, 3, 20);

WriteOffRequest request(const QString& role = QStringLiteral("R01"), const QDate& date = writeOffDate)
{
    WriteOffRequest r;
    r.roleCode = role;
    r.date = date;
    return r;
}

// "--hold <database>": writes off lines (1, 1) and (2, 2) inside a transaction it never ends.
int holder(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    Transaction tx(c);
    const WriteOffOutcome r = writeOffReceiptLines(c, {{1, 1}, {2, 2}}, request());
    if (!r.ok() || r.marked != 2)
        return 2;
    test::holdUntilKilled();
    return 3;
}

}   // namespace

class TstWriteOff : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    // The lines that carry a settlement date, by document and line.
    Pairs marked()
    {
        Pairs out;
        for (const Row& r :
             conn_->query("SELECT InOutMainID, InOutSubID FROM Gy_InOutSub WHERE BalanceDate IS NOT NULL "
                          "ORDER BY InOutMainID, InOutSubID"))
            out << ReceiptLineKey {r.toInt64(0), r.toInt64(1)};
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBWRITEOFF"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        for (int i = 1; i <= 3; ++i)
            test::addMaterial(*conn_, QStringLiteral("M%1").arg(i));
        conn_->exec(
            "INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', '纸业公司'), ('S2', '油墨公司')");
        conn_->exec("INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) VALUES ('R01', 'Kf_MaterialIn_check')");
        test::addPeriods(*conn_, 2026);
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    // Purchase receipts 1 (supplier S1: M1, M2) and 2 (S2: M1, M3); other receipt 3 (M1).
    void init()
    {
        for (const char* t : {"Kf_BalanceRelation", "Gy_InOutSub", "Gy_InOutMain"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        test::addDocument(*conn_, 1, "1201", "W1", {{"M1", 5}, {"M2", 6}});
        test::addDocument(*conn_, 2, "1201", "W1", {{"M1", 7}, {"M3", 8}});
        test::addDocument(*conn_, 3, "1203", "W1", {{"M1", 9}});
        conn_->exec("UPDATE Gy_InOutMain SET SupplierCode = CASE WHEN InOutMainID = 2 THEN 'S2' ELSE 'S1' END");
    }

    // The whole road: an invoice received as a material receipt (the invoice marked), the
    // purchase receipt lines of the receipt's materials offered, two of them chosen and written
    // off, the write-off cancelled; the receipt deleted, the invoice open again.
    void invoiceToWriteOffAndBack()
    {
        conn_->exec("DELETE FROM Cg_InvoiceSub");
        conn_->exec("DELETE FROM Cg_InvoiceMain");
        test::addInvoice(*conn_, 77, "FP77", "S1", {{"M1", 12, 60}, {"M3", 8, 16}});
        conn_->exec("UPDATE Gy_BillNumber SET IDNow = 100 WHERE BillCode = '1212'");   // past the rows of init()
        StockDocument d;
        d.header.warehouse = QStringLiteral("W1");
        d.header.date = writeOffDate;
        QString supplier;
        d.lines = invoiceReceiptLines(*conn_, 77, &supplier);
        setReceiptInvoice(d.header, 77, "FP77", supplier);
        StockContext ctx;
        ctx.operatorName = QStringLiteral("主管.张三");
        ctx.accYear = 2026;
        ctx.accPeriod = 3;
        QVERIFY(saveStockDocument(*conn_, materialReceiptPolicy(), d, ctx).ok());
        QCOMPARE(value("SELECT BanlanceDate FROM Cg_InvoiceMain WHERE InvoiceMainID = 77").toDate(), writeOffDate);

        QStringList materials;
        for (const StockLine& l : d.lines)
            materials << l.material;
        QVector<ReceiptLineKey> offered;
        for (const WriteOffCandidate& c : writeOffCandidates(*conn_, WriteOffBasis::ByMaterial, materials, false))
            offered << c.key;
        QCOMPARE(offered, (Pairs {{1, 1}, {2, 1}, {2, 2}}));   // the material receipt's own lines are no purchase lines
        QCOMPARE(writeOffReceiptLines(*conn_, {{1, 1}, {2, 2}}, request()).marked, qint64(2));
        QCOMPARE(marked(), (Pairs {{1, 1}, {2, 2}}));
        QCOMPARE(cancelReceiptWriteOff(*conn_, {{1, 1}, {2, 2}}, request()).marked, qint64(2));
        QCOMPARE(marked(), Pairs {});
        QVERIFY(deleteStockDocument(*conn_, materialReceiptPolicy(), d.header.id).ok());
        QVERIFY(value("SELECT BanlanceDate FROM Cg_InvoiceMain WHERE InvoiceMainID = 77").isNull());
    }

    // The chosen pairs and nothing else are written off with the date, its year and period,
    // and the cancellation of the same choice leaves no mark.
    void exactlyTheChosenPairs_data()
    {
        QTest::addColumn<Pairs>("chosen");
        QTest::addColumn<Pairs>("marks");
        QTest::newRow("crossed pairs") << Pairs {{1, 1}, {2, 2}} << Pairs {{1, 1}, {2, 2}};
        QTest::newRow("crossed the other way") << Pairs {{2, 1}, {1, 2}} << Pairs {{1, 2}, {2, 1}};
        QTest::newRow("one line") << Pairs {{1, 2}} << Pairs {{1, 2}};
        QTest::newRow("a whole receipt") << Pairs {{2, 2}, {2, 1}} << Pairs {{2, 1}, {2, 2}};
        QTest::newRow("a pair twice") << Pairs {{1, 1}, {1, 1}} << Pairs {{1, 1}};
        QTest::newRow("another kind's line") << Pairs {{3, 1}, {2, 1}} << Pairs {{2, 1}};
        QTest::newRow("no such line") << Pairs {{1, 9}, {9, 1}} << Pairs {};
    }
    void exactlyTheChosenPairs()
    {
        QFETCH(Pairs, chosen);
        QFETCH(Pairs, marks);
        const WriteOffOutcome r = writeOffReceiptLines(*conn_, chosen, request());
        QCOMPARE(r.kind, WriteOffOutcome::Done);
        QCOMPARE(r.message, writeOffDoneText);
        QCOMPARE(r.marked, qint64(marks.size()));
        QCOMPARE(marked(), marks);
        for (const ReceiptLineKey& k : marks) {
            const RecordSet rs = conn_->query("SELECT BalanceDate, BalanceYear, BalancePeriod FROM Gy_InOutSub "
                                              "WHERE InOutMainID = ? AND InOutSubID = ?",
                                              {k.document, k.line});
            QCOMPARE(rs.first().date("BalanceDate"), writeOffDate);
            QCOMPARE(rs.first().toInt("BalanceYear"), 2026);
            QCOMPARE(rs.first().toInt("BalancePeriod"), 3);
        }
        const WriteOffOutcome back = cancelReceiptWriteOff(*conn_, chosen, request());
        QCOMPARE(back.message, writeOffCancelledText);
        QCOMPARE(back.marked, qint64(marks.size()));
        QCOMPARE(marked(), Pairs {});
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceYear IS NOT NULL OR BalancePeriod IS NOT NULL")
                     .toInt(),
                 0);
    }

    // Nothing is written without the right, with nothing chosen, or on a date of no open
    // period (the cancellation asks no period); a line settled before keeps its date, and a
    // line a settlement bill settled keeps its mark through a cancellation.
    void refusalsAndLinesLeftAlone()
    {
        QVERIFY(writeOffReceiptLines(*conn_, {{1, 1}}, request("R02")).kind == WriteOffOutcome::Refused
                && writeOffReceiptLines(*conn_, {{1, 1}}, request("R02")).why == WriteOffRefusal::NoRight);
        QVERIFY(writeOffReceiptLines(*conn_, {}, request()).kind == WriteOffOutcome::Refused
                && writeOffReceiptLines(*conn_, {}, request()).why == WriteOffRefusal::Nothing);
        const WriteOffOutcome noPeriod = writeOffReceiptLines(*conn_, {{1, 1}}, request("R01", QDate(2031, 1, 5)));
        QVERIFY(noPeriod.kind == WriteOffOutcome::Refused && noPeriod.why == WriteOffRefusal::Period);
        QCOMPARE(noPeriod.message, QStringLiteral("所选年度不正确!"));
        QCOMPARE(marked(), Pairs {});

        QVERIFY(writeOffReceiptLines(*conn_, {{1, 1}, {1, 2}}, request()).ok());
        const WriteOffOutcome later = writeOffReceiptLines(*conn_, {{1, 1}, {2, 1}}, request("R01", QDate(2026, 4, 2)));
        QCOMPARE(later.marked, qint64(1));
        QCOMPARE(value("SELECT BalanceDate FROM Gy_InOutSub WHERE InOutMainID = 1 AND InOutSubID = 1").toDate(),
                 writeOffDate);
        conn_->exec("INSERT INTO Kf_BalanceRelation (BalanceMainID, InOutMainID, InOutSubID) VALUES (7, 1, 2)");
        QVERIFY(cancelReceiptWriteOff(*conn_, {{1, 1}, {1, 2}}, request("R02")).kind == WriteOffOutcome::Refused
                && cancelReceiptWriteOff(*conn_, {{1, 1}, {1, 2}}, request("R02")).why == WriteOffRefusal::NoRight);
        const WriteOffOutcome back =
            cancelReceiptWriteOff(*conn_, {{1, 1}, {1, 2}, {2, 1}}, request("R01", QDate(2031, 1, 5)));
        QCOMPARE(back.kind, WriteOffOutcome::Done);
        QCOMPARE(back.marked, qint64(2));
        QCOMPARE(marked(), (Pairs {{1, 2}}));
    }

    // The chooser's lines: purchase receipt lines of the materials or of the suppliers, each
    // once however often its code comes; open ones to write off, written-off ones to cancel.
    void chooserLines()
    {
        const auto keys = [](const QVector<WriteOffCandidate>& c) {
            Pairs out;
            for (const WriteOffCandidate& w : c)
                out << w.key;
            return out;
        };
        QCOMPARE(keys(writeOffCandidates(*conn_, WriteOffBasis::ByMaterial, {"M1", " M1 ", "M1"}, false)),
                 (Pairs {{1, 1}, {2, 1}}));
        QCOMPARE(keys(writeOffCandidates(*conn_, WriteOffBasis::BySupplier, {"S2", "S2"}, false)),
                 (Pairs {{2, 1}, {2, 2}}));
        QCOMPARE(keys(writeOffCandidates(*conn_, WriteOffBasis::ByMaterial, {}, false)), Pairs {});
        const QVector<WriteOffCandidate> one = writeOffCandidates(*conn_, WriteOffBasis::ByMaterial, {"M3"}, false);
        QCOMPARE(one.size(), 1);
        QCOMPARE(one.at(0).supplierName, QStringLiteral("油墨公司"));
        QCOMPARE(one.at(0).billNum, QStringLiteral("N2"));
        QCOMPARE(one.at(0).quantity, 8.0);
        QVERIFY(writeOffReceiptLines(*conn_, {{2, 1}, {1, 2}}, request()).ok());
        conn_->exec("INSERT INTO Kf_BalanceRelation (BalanceMainID, InOutMainID, InOutSubID) VALUES (7, 1, 2)");
        QCOMPARE(keys(writeOffCandidates(*conn_, WriteOffBasis::BySupplier, {"S1", "S2"}, true)), (Pairs {{2, 1}}));
        QCOMPARE(keys(writeOffCandidates(*conn_, WriteOffBasis::ByMaterial, {"M1"}, false)), (Pairs {{1, 1}}));
    }

    // More lines than one statement takes: all of the chosen ones, and only those.
    void manyLines()
    {
        QVector<test::DocLine> lines;
        for (int i = 0; i < writeOffPairsPerStatement + 50; ++i)
            lines << test::DocLine("M1", 1);
        test::addDocument(*conn_, 4, "1201", "W1", lines);
        Pairs chosen;
        for (int i = 1; i <= lines.size(); i += 2)
            chosen << ReceiptLineKey {4, i};
        QCOMPARE(writeOffReceiptLines(*conn_, chosen, request()).marked, qint64(chosen.size()));
        QCOMPARE(marked(), chosen);
        QCOMPARE(cancelReceiptWriteOff(*conn_, chosen, request()).marked, qint64(chosen.size()));
        QCOMPARE(marked(), Pairs {});
    }

    // A choice that takes several statements, of one receipt's lines or of the receipts' headers
    // locked, among lines of another kind and of another receipt: every chosen purchase line is
    // marked once and given back, no other.
    void choicesBeyondOneStatement_data()
    {
        QTest::addColumn<int>("receipts");
        QTest::addColumn<int>("linesEach");
        QTest::newRow("one receipt's lines beyond a statement") << 1 << writeOffPairsPerStatement + 1;
        QTest::newRow("receipts beyond one lock") << 300 << 1;
    }
    void choicesBeyondOneStatement()
    {
        QFETCH(int, receipts);
        QFETCH(int, linesEach);
        Pairs chosen {{2, 1}, {3, 1}};
        for (int d = 10; d < 10 + receipts; ++d) {
            test::addDocument(*conn_, d, "1201", "W1", QVector<test::DocLine>(linesEach, test::DocLine("M1", 1)));
            for (int l = linesEach; l >= 1; --l)
                chosen.prepend(ReceiptLineKey {d, l});
        }
        Pairs marks = chosen.mid(0, chosen.size() - 2);
        std::sort(marks.begin(), marks.end(), [](const ReceiptLineKey& a, const ReceiptLineKey& b) {
            return a.document != b.document ? a.document < b.document : a.line < b.line;
        });
        marks.prepend(ReceiptLineKey {2, 1});
        QCOMPARE(writeOffReceiptLines(*conn_, chosen, request()).marked, qint64(marks.size()));
        QCOMPARE(marked(), marks);
        QCOMPARE(cancelReceiptWriteOff(*conn_, chosen, request()).marked, qint64(marks.size()));
        QCOMPARE(marked(), Pairs {});
    }

    // A workstation killed with its write-off written but not committed leaves every mark as it
    // was; the write-off can then be made.
    void killedInTheMiddleOfAWriteOff()
    {
        QVERIFY(writeOffReceiptLines(*conn_, {{1, 2}}, request()).ok());
        QVERIFY(test::killWhenHolding({"--hold", db_}));
        QCOMPARE(marked(), (Pairs {{1, 2}}));
        QCOMPARE(writeOffReceiptLines(*conn_, {{1, 1}, {2, 2}}, request()).marked, qint64(2));
        QCOMPARE(marked(), (Pairs {{1, 1}, {1, 2}, {2, 2}}));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--hold", holder))
        return *code;
    TstWriteOff tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_write_off.moc"
