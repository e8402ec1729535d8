// The automatic settlement on a newly restored account set, in the first run of its session, at
// three sizes: F times 10,000 purchase invoice lines (5,000 F invoices of two lines) against
// 50,000 F purchase receipt lines (5,000 F receipts of ten lines), every invoice line matching
// one receipt line, F = 1, 3 and 10 (or the factors given as arguments). Beside it a plain
// settlement (bench/common/plain_settlement.h): statements of its own, written as a careful
// engineer writes them, for the same work on a connection of its own: the look for a receipt
// to settle, the option of the material receipts, the block of ids taken in a short
// transaction, then in one transaction the writers' lock, the open invoice lines and the
// waiting receipt lines read once and paired in memory, per invoice its head locked and its
// lines read again under the lock, the receipts' heads locked, the header under the next
// number, its lines, relations, guard rows and the receipt lines' conditional credits, the
// numbers' counter advanced once, and the unused ids given back.
//
// Each figure is a settlement's first run on an account set just restored: for each of the two
// a new account set is restored, filled and its filled tables analysed (as the books of a works
// in use have their statistics) on one connection, then the settlement (the suite's run, or the
// plain one) runs once on a connection of its own, as a clerk's first run after logging in;
// three rounds (five at F = 1, where a run takes seconds and a slow spell of the machine moves
// one by a third), the suite and the plain program taking turns to go first, each run's time
// printed and the medians with their ratio, and beside them the medians of the bench's
// processor time in those runs: the client's share, which on PostgreSQL tells what the suite
// adds between its statements from the server's time. Each timed run is checked: every invoice
// settled, every invoice line's receipt line credited, and what it wrote (settlements, lines,
// relations, guard rows, credited receipt lines, counters: bench/common/settled_books.h) the
// same as the first suite run of its size wrote (WRONG when a run differs). On SQLite and, when
// the environment names the test server (QORV_TEST_ENGINE=postgresql with
// QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on PostgreSQL. The account sets are restored from the
// template of the program folder (QORV_PROGRAM_DIR, else ../bin beside this program). The
// process's peak memory is printed. "--plans" times nothing: at F = 1 (or the first factor
// given) it records the check before a run, the run, and a settlement bill's audit, unaudit and
// delete, and prints the plan of every distinct statement they sent
// (bench/common/statement_plans.h), every step that reads a whole table an index could serve
// flagged.
#include "bench/common/account_set.h"
#include "bench/common/bulk_insert.h"
#include "bench/common/plain_settlement.h"
#include "bench/common/settled_books.h"
#include "bench/common/statement_plans.h"
#include "bench/common/timing.h"
#include "bench/common/workers.h"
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
#include <cstdlib>
#include <vector>

using namespace qorv;

namespace {

constexpr int receiptsPerF = 5000;
constexpr int receiptLines = 10;
constexpr int invoicesPerF = 5000;
constexpr int invoiceLines = 2;
constexpr int materials = 50;
// The timed rounds at size f.
int roundsAt(int f) { return f == 1 ? 5 : 3; }
const QDate loginDate(2026, 5, 20);

// Receipt line k (0-based) of all: material M(k % 50), quantity k + 1, so every key is its own.
// Invoice line j matches receipt line 5 j.
void setUp(Connection& c, int f)
{
    const int receipts = receiptsPerF * f, invoices = invoicesPerF * f;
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

qint64 settledLines(Connection& c)
{
    return c.scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceQuan = FactReceiptQuan").toLongLong();
}

// A new account set restored and filled at size f, its filled tables analysed on a connection
// that is then closed.
QString restoreFilled(test::Installation& inst, const QString& name, int f)
{
    const QString db = inst.createAccountSet(name);
    Connection c = inst.openAsSuite(db);
    setUp(c, f);
    bench::settleOnServer(c, {"Gy_Material", "Gy_InOutMain", "Gy_InOutSub", "Cg_InvoiceMain", "Cg_InvoiceSub"});
    return db;
}

qint64 settlements(Connection& c) { return c.scalar("SELECT COUNT(*) FROM Kf_BalanceMain").toLongLong(); }

// A first run's time in ms on the clock, the bench's processor time in it (user and system,
// the client's side of the run) and the digest of what it wrote.
struct Timed
{
    double ms = -1, cpuMs = 0;
    QByteArray books;
};

// A new account set filled at size f; the settlement's times on a connection of its own (the
// session's first run): the suite's run, or the plain one; ms -1 when its outcome is wrong. The
// account set is dropped after.
Timed firstRun(test::Installation& inst, const QString& name, int f, bool isSuite)
{
    const QString db = restoreFilled(inst, name, f);
    const qint64 invoices = qint64(invoicesPerF) * f;
    Timed out;
    {
        Connection c = inst.openAsSuite(db);
        const SettlementLogin l = login();
        bench::PlainSettlement plain(c, {l.operatorName, l.date, l.accYear, l.period});
        QElapsedTimer t;
        const qint64 cpuBefore = bench::cpuUs();
        t.start();
        qint64 settled = -1;
        if (isSuite) {
            const AutoSettleOutcome r = runAutoSettlement(c, {}, l, [](qint64, qint64) { return true; });
            settled = r.ok() ? r.settlements : -1;
        } else {
            const bench::PlainSettlement::Result r = plain.run();
            settled = r.ok ? r.settlements : -1;
        }
        const double elapsed = double(t.nsecsElapsed()) / 1e6;
        out.cpuMs = double(bench::cpuUs() - cpuBefore) / 1e3;
        if (settled == invoices && settlements(c) == invoices && settledLines(c) == invoices * invoiceLines)
            out.ms = elapsed;
        out.books = bench::settledBooks(c);
    }
    inst.admin().dropDatabase(db);
    return out;
}

std::vector<int> factors;

// "--plans": the settlement's statements at size f recorded on one account set, then their plans.
bool printSettlementPlans(const char* engine, int f)
{
    test::useEngine(engine);
    test::Installation inst;
    inst.createSystemDatabase();
    const QString db = restoreFilled(inst, QStringLiteral("BENCHSETTLEPLANS"), f);
    Connection c = inst.openAsSuite(db);
    bench::Paths paths {{QStringLiteral("run"), {{}}}, {QStringLiteral("bill"), {{}}}};
    const bool ran = bench::recordStatements(c, paths.at(0).second[0], [&] {
        return receiptsToSettle(c, {})
            && runAutoSettlement(c, {}, login(), [](qint64, qint64) { return true; }).settlements
            == qint64(invoicesPerF) * f;
    });
    const qint64 bill = c.scalar("SELECT MIN(BalanceMainID) FROM Kf_BalanceMain").toLongLong();
    const bool billed = bench::recordStatements(c, paths.at(1).second[0], [&] {
        return auditSettlementBill(c, bill, login().operatorName).ok() && unauditSettlementBill(c, bill).ok()
            && deleteSettlementBill(c, bill).ok();
    });
    if (!ran || !billed) {
        std::printf("engine: %s, the settlement was refused while recording\n", engine);
        return false;
    }
    std::printf("engine: %s\n", engine);
    bench::printPlans(c, paths,
                      QStringLiteral("at %1 invoice lines against %2 receipt lines")
                          .arg(invoicesPerF * invoiceLines * f)
                          .arg(receiptsPerF * receiptLines * f));
    return true;
}

bool run(const char* engine)
{
    test::useEngine(engine);
    test::Installation inst;
    inst.createSystemDatabase();
    bool ok = true;
    std::printf("engine: %s, the settlement's first run on a newly restored account set, median of %d (F=1) or %d\n",
                engine, roundsAt(1), roundsAt(3));
    for (int f : factors) {
        std::vector<double> suite, bare, suiteCpu, bareCpu;   // bare: the plain program
        QByteArray books;                                     // what the first suite run wrote
        bool same = true;
        for (int round = 0; round < roundsAt(f); ++round)
            for (int k = 0; k < 2; ++k) {
                const bool isSuite = (k == 0) == (round % 2 == 0);
                const Timed t = firstRun(
                    inst, QStringLiteral("BENCHSETTLE%1%2%3").arg(f).arg(round).arg(isSuite ? 'S' : 'P'), f, isSuite);
                if (books.isEmpty() && isSuite)
                    books = t.books;
                same = same && t.ms >= 0 && (books.isEmpty() || t.books == books);
                (isSuite ? suite : bare).push_back(t.ms);
                (isSuite ? suiteCpu : bareCpu).push_back(t.cpuMs);
            }
        const double s = bench::medianOf(suite), b = bench::medianOf(bare);
        const double sc = bench::medianOf(suiteCpu), bc = bench::medianOf(bareCpu);
        ok = ok && same;
        std::printf("  F=%-2d %6d invoice lines against %6d receipt lines: suite %9.1f ms  plain %9.1f ms  "
                    "suite ÷ plain %.2f  %s\n",
                    f, invoicesPerF * invoiceLines * f, receiptsPerF * receiptLines * f, s, b, s / b,
                    same ? "same books" : "WRONG");
        std::printf("       the client's processor time: suite %9.1f ms  plain %9.1f ms  suite ÷ plain %.2f\n", sc, bc,
                    sc / bc);
        const auto runs = [](const std::vector<double>& ms) {
            QStringList t;
            for (double m : ms)
                t << QString::number(m, 'f', 0);
            return t.join(QStringLiteral(", ")).toStdString();
        };
        std::printf("       each run in ms, in the order run: suite %s; plain %s\n", runs(suite).c_str(),
                    runs(bare).c_str());
        std::printf("       peak memory so far %.1f MB\n", peakMb());
        std::fflush(stdout);
    }
    std::printf("  peak memory of the process: %.1f MB\n", peakMb());
    return ok;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool plans = false;
    for (int i = 1; i < argc; ++i)
        if (const int f = std::atoi(argv[i]); f > 0)
            factors.push_back(f);
        else
            plans = plans || QByteArray(argv[i]) == "--plans";
    if (plans)
        return test::runOnEngines(app, [](const char* engine) {
            return printSettlementPlans(engine, factors.empty() ? 1 : factors.front());
        });
    if (factors.empty())
        factors = {1, 3, 10};
    return test::runOnEngines(app, run);
}
