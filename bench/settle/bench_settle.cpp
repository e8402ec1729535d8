// The automatic settlement of 10,000 purchase invoice lines (5,000 invoices of two lines) against
// 50,000 purchase receipt lines (5,000 receipts of ten lines), every invoice line matching one
// receipt line, beside a bare settlement of the same rows: the pairs found by one SQL join on
// supplier, material and open quantity, then per invoice the same statements as the suite (the
// invoice header locked, id and number drawn, header, lines, relations, the invoice lines' guard
// rows and the receipt lines' conditional credit, the number checked free and stored under a
// savepoint as every numbered store does), in one transaction, without the suite's
// matching keys, the invoice re-read under its lock, the completeness test and the checks. Each
// figure is the best of three rounds; the peak memory of the process is printed after each kind.
// On SQLite and, when the environment names the test server (QORV_TEST_ENGINE=postgresql with
// QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on PostgreSQL. The account set is restored from the
// template of the program folder (QORV_PROGRAM_DIR, else ../bin beside this program).
#include "bench/common/bare_settlement.h"
#include "bench/common/bulk_insert.h"
#include "common/documents/numbering/numbering.h"
#include "common/documents/settle/settlement.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

using namespace qorv;

namespace {

constexpr int receipts = 5000;
constexpr int receiptLines = 10;
constexpr int invoices = 5000;
constexpr int invoiceLines = 2;
constexpr int materials = 50;
const QDate loginDate(2026, 5, 20);

// Receipt line k (0-based) of all: material M(k % 50), quantity k + 1, so every key is its own.
// Invoice line j matches receipt line 5 j.
void setUp(Connection& c)
{
    Transaction tx(c);
    c.exec(
        "INSERT INTO Gy_Warehouse (WhCode, WhName, pricemode, EndDealFlagChhs) VALUES ('W1', 'W1', '全月平均法', 0)");
    for (int m = 0; m < materials; ++m)
        c.exec("INSERT INTO Gy_Material (MNumber, MName, purinvcon1, purinvcon2) VALUES (?, 'x', 1, 1)",
               {QStringLiteral("M%1").arg(m)});
    {
        bench::BulkInsert heads(
            c,
            "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, SupplierCode, BillDate, "
            "KFChecker)",
            7);
        for (int d = 1; d <= receipts; ++d)
            heads.add({d, QStringLiteral("1201"), QStringLiteral("CR%1").arg(d), QStringLiteral("W1"),
                       QStringLiteral("S1"), QDate(2026, 5, 2), QStringLiteral("主管")});
    }
    {
        bench::BulkInsert lines(c,
                                "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, Price, "
                                "EMoney)",
                                6);
        for (int d = 1; d <= receipts; ++d)
            for (int l = 1; l <= receiptLines; ++l) {
                const int k = (d - 1) * receiptLines + l - 1;
                lines.add({d, l, QStringLiteral("M%1").arg(k % materials), k + 1, 2, 2 * (k + 1)});
            }
    }
    {
        bench::BulkInsert heads(c, "INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, InvoiceDate, SupplierCode)",
                                4);
        for (int i = 1; i <= invoices; ++i)
            heads.add({i, QStringLiteral("FP%1").arg(i), QDate(2026, 5, 3), QStringLiteral("S1")});
    }
    bench::BulkInsert lines(c,
                            "INSERT INTO Cg_InvoiceSub (InvoiceMainID, InvoiceSubID, MNumber, Quantity, MoneyBb, "
                            "TaxMoneyBb, TotalMoneyBb)",
                            7);
    for (int i = 1; i <= invoices; ++i)
        for (int l = 1; l <= invoiceLines; ++l) {
            const int k = 5 * ((i - 1) * invoiceLines + l - 1);
            lines.add(
                {i, l, QStringLiteral("M%1").arg(k % materials), k + 1, 3 * (k + 1), 0.39 * (k + 1), 3.39 * (k + 1)});
        }
    lines.flush();
    tx.commit();
}

SettlementLogin login() { return {QStringLiteral("主管.张三"), loginDate, 2026, 5, 2}; }

qint64 bare(Connection& c) { return bench::bareSettlement(c, login()); }

void reset(Connection& c) { bench::resetSettlements(c); }

// The process's peak resident memory in MB (VmHWM).
double peakMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

qint64 settledLines(Connection& c)
{
    return c.scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceQuan = FactReceiptQuan").toLongLong();
}

bool run(const char* engine)
{
    test::useEngine(engine);
    test::Installation inst;
    inst.createSystemDatabase();
    const QString db = inst.createAccountSet(QStringLiteral("BENCHSETTLE"));
    Connection c = inst.openAsSuite(db);
    setUp(c);
    if (c.isPostgres())
        for (const char* t : {"Gy_InOutMain", "Gy_InOutSub", "Cg_InvoiceMain", "Cg_InvoiceSub"})
            c.exec(QStringLiteral("VACUUM ANALYZE %1").arg(QLatin1String(t)));
    const qint64 expected = qint64(invoices) * invoiceLines;
    double suite = 1e18, plain = 1e18, suitePeak = 0, plainPeak = 0;
    bool ok = true;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        ok = ok && bare(c) == invoices;
        plain = std::min(plain, ms(t));
        plainPeak = peakMb();
        ok = ok && settledLines(c) == expected;
        reset(c);
        t.restart();
        const AutoSettleOutcome r = runAutoSettlement(c, {}, login(), [](qint64, qint64) { return true; });
        suite = std::min(suite, ms(t));
        suitePeak = peakMb();
        ok = ok && r.ok() && r.settlements == invoices && settledLines(c) == expected;
        reset(c);
    }
    std::printf("engine: %s, %lld invoice lines of %d invoices against %d receipt lines (best of 3)\n", engine,
                static_cast<long long>(expected), invoices, receipts * receiptLines);
    std::printf("  automatic run: suite %9.2f ms  bare %9.2f ms  suite ÷ bare %.2f  %s\n", suite, plain, suite / plain,
                ok ? "checked" : "WRONG");
    std::printf("  peak memory of the process: %.1f MB after the bare rounds, %.1f MB after the suite's\n", plainPeak,
                suitePeak);
    return ok;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return test::runOnEngines(app, run);
}
