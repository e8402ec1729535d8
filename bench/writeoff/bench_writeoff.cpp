// The write-off of 10,000 chosen purchase receipt lines (of 100 receipts of 200 lines, every
// other line, chosen in no order) and its cancellation through the suite (writeOffReceiptLines,
// cancelReceiptWriteOff), each beside its bare. The bare sends the statements the suite sent:
// after a first pair, the write-off and the cancellation are run once more through the suite
// beforehand with their statements, bound values and the transaction's begin and commit
// recorded (the cancellation takes the write-off back, so the lines are as before), and the bare
// replays each record through plain prepared queries kept on its connection, reading every row
// (bench/common/replay.h): the settlement writers' lock, the 100 receipt headers' locks, the
// right's and the period's reads and the conditional updates of 400 (document, line) pairs
// each, in one transaction of the same kind. Each figure is the best of five rounds; after
// every run the marked lines are counted. On SQLite and, when the environment names the test
// server (QORV_TEST_ENGINE=postgresql with QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on
// PostgreSQL. The account set is restored from the template of the program folder
// (QORV_PROGRAM_DIR, else ../bin beside this program).
#include "bench/common/account_set.h"
#include "bench/common/bulk_insert.h"
#include "bench/common/replay.h"
#include "common/documents/settle/write_off.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

using namespace qorv;

namespace {

constexpr int receipts = 100;
constexpr int linesEach = 200;
const QDate writeOffDate(2026, 5, 20);

void setUp(Connection& c)
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', 'W1')");
    c.exec("INSERT INTO Gy_Material (MNumber, MName) VALUES ('M1', 'x')");
    c.exec("INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) VALUES ('R01', 'Kf_MaterialIn_check')");
    bench::addCalendar2026(c);
    {
        bench::BulkInsert heads(c, "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker)", 5);
        for (int d = 1; d <= receipts; ++d)
            heads.add({d, QStringLiteral("1201"), QStringLiteral("CR%1").arg(d), QStringLiteral("W1"),
                       QStringLiteral("主管")});
    }
    bench::BulkInsert lines(c, "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, EMoney)",
                            5);
    for (int d = 1; d <= receipts; ++d)
        for (int l = 1; l <= linesEach; ++l)
            lines.add({d, l, QStringLiteral("M1"), 1, 2});
    lines.flush();
    tx.commit();
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

qint64 markedLines(Connection& c)
{
    return c.scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceDate IS NOT NULL").toLongLong();
}

bool run(const char* engine)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHWRITEOFF"));
    Connection c = set.open();
    setUp(c);
    bench::settleOnServer(c, {"Gy_InOutMain", "Gy_InOutSub", "Kf_BalanceRelation"});
    QVector<ReceiptLineKey> chosen;
    for (int d = 1; d <= receipts; ++d)
        for (int l = 1; l <= linesEach; l += 2)
            chosen << ReceiptLineKey {d, l};
    std::shuffle(chosen.begin(), chosen.end(), *QRandomGenerator::global());
    WriteOffRequest req;
    req.roleCode = QStringLiteral("R01");
    req.date = writeOffDate;
    const qint64 n = chosen.size();
    // The statements of one write-off and of its cancellation, which leaves the lines unmarked;
    // recorded after a first pair, which readies what the suite keeps between calls.
    bench::Recording offStatements, cancelStatements;
    bool ok = writeOffReceiptLines(c, chosen, req).marked == n && cancelReceiptWriteOff(c, chosen, req).marked == n
        && bench::recordStatements(c, offStatements, [&] { return writeOffReceiptLines(c, chosen, req).marked == n; })
        && markedLines(c) == n
        && bench::recordStatements(c, cancelStatements,
                                   [&] { return cancelReceiptWriteOff(c, chosen, req).marked == n; })
        && markedLines(c) == 0;
    // The suite's write-off and cancellation retry under the default policy.
    bench::Replayer replayer(c, RetryPolicy {});
    double off = 1e18, bareOff = 1e18, cancel = 1e18, bareCancel = 1e18;
    for (int round = 0; round < 5 && ok; ++round) {
        QElapsedTimer t;
        t.start();
        ok = ok && writeOffReceiptLines(c, chosen, req).marked == n;
        off = std::min(off, ms(t));
        ok = ok && markedLines(c) == n;
        t.restart();
        ok = ok && cancelReceiptWriteOff(c, chosen, req).marked == n;
        cancel = std::min(cancel, ms(t));
        ok = ok && markedLines(c) == 0;
        t.restart();
        replayer.replay(offStatements);
        bareOff = std::min(bareOff, ms(t));
        ok = ok && markedLines(c) == n;
        t.restart();
        replayer.replay(cancelStatements);
        bareCancel = std::min(bareCancel, ms(t));
        ok = ok && markedLines(c) == 0;
    }
    replayer.clear();
    std::printf("engine: %s, %lld chosen lines of %d purchase receipt lines (best of 5), "
                "bare: the suite's %lld and %lld statements replayed\n",
                engine, n, receipts * linesEach, qint64(offStatements.size()), qint64(cancelStatements.size()));
    std::printf("  write-off:    suite %8.2f ms  bare %8.2f ms  suite ÷ bare %.2f\n", off, bareOff, off / bareOff);
    std::printf("  cancellation: suite %8.2f ms  bare %8.2f ms  suite ÷ bare %.2f  %s\n", cancel, bareCancel,
                cancel / bareCancel, ok ? "checked" : "WRONG");
    return ok;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return test::runOnEngines(app, run);
}
