// The end of the warehouse initialisation with 50,000 opening stock lines (500 documents of
// 100 lines in five warehouses, each line its own stock position): finishStockInitialisation
// (the option locked and tested, every warehouse's opening close tested, the option and the
// flags written, the carry's mark set and the lines summed into current stock) beside its bare.
// The bare sends the statements the suite sent: after a first run, the end of the
// initialisation is run once more through the suite beforehand with its statements, bound
// values, the transaction's begin and commit and the carry's savepoint recorded, the state is
// then put back, and the bare replays the record through plain prepared queries kept on its
// connection, reading every row (bench/common/replay.h): the option's lock, the initialisation
// and opening-close reads, the option's and the warehouses' updates, the carry's mark, on
// PostgreSQL the lock of current stock, the empty test and the INSERT ... SELECT, in one
// transaction of the same kind. Each figure is the best of five rounds, current stock emptied
// and the option and flags put back between them. On SQLite and, when the environment names
// the test server (QORV_TEST_ENGINE=postgresql with QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on
// PostgreSQL. The account set is restored from the template of the program folder
// (QORV_PROGRAM_DIR, else ../bin beside this program).
#include "bench/common/account_set.h"
#include "bench/common/replay.h"
#include "common/documents/stock/opening_documents.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>

using namespace qorv;

namespace {

constexpr int documents = 500;
constexpr int linesPerDocument = 100;
constexpr int materials = 1000;

void setUp(Connection& c)
{
    Transaction tx(c);
    for (int w = 1; w <= 5; ++w)
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, EndDealFlagWh) VALUES (?, ?, 1)",
               {QStringLiteral("W%1").arg(w), QStringLiteral("W%1").arg(w)});
    for (int m = 0; m < materials; m += 100) {
        QStringList rows;
        QVariantList v;
        for (int i = m; i < m + 100; ++i) {
            rows << QStringLiteral("(?, 'x')");
            v << QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0'));
        }
        c.exec(QStringLiteral("INSERT INTO Gy_Material (MNumber, MName) VALUES ") + rows.join(QStringLiteral(", ")), v);
    }
    for (int d = 1; d <= documents; ++d) {
        c.exec("INSERT INTO KF_StartMain (StartMainId, BillNum, BillCode, WhCode, Maker) VALUES (?, ?, '1213', ?, 'x')",
               {d, QStringLiteral("QC%1").arg(d), QStringLiteral("W%1").arg(d % 5 + 1)});
        QStringList rows;
        QVariantList v;
        for (int l = 1; l <= linesPerDocument; ++l) {
            rows << QStringLiteral("(?, ?, ?, ?, ?, 2, ?)");
            v << d << l << QStringLiteral("M%1").arg((d * 7 + l) % materials, 4, 10, QLatin1Char('0'))
              << QStringLiteral("B%1").arg(d) << double(l) << 2.0 * l;
        }
        c.exec(
            QStringLiteral("INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, BatchNum, Quan, Price, EMoney) "
                           "VALUES ")
                + rows.join(QStringLiteral(", ")),
            v);
    }
    tx.commit();
}

// Back to an initialisation with every opening period closed and nothing carried.
void reset(Connection& c)
{
    Transaction tx(c);
    c.exec("DELETE FROM Kf_NowQuan");
    c.exec(
        "UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode IN ('KFInit', 'KFStartIntoQuan')");
    c.exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 1");
    tx.commit();
    bench::settleOnServer(c, {"Kf_NowQuan"});
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

double suite(Connection& c, int& positions)
{
    QElapsedTimer t;
    t.start();
    const InitialisationOutcome r = finishStockInitialisation(c);
    const double spent = ms(t);
    positions = r.ok() ? r.positions : -1;
    return spent;
}

// The suite's recorded statements sent again; the positions current stock then holds.
double bare(Connection& c, bench::Replayer& replayer, const bench::Recording& statements, int& positions)
{
    QElapsedTimer t;
    t.start();
    replayer.replay(statements);
    const double spent = ms(t);
    positions = c.scalar("SELECT COUNT(*) FROM Kf_NowQuan").toInt();
    return spent;
}

bool carried(Connection& c)
{
    const double expected = double(documents) * linesPerDocument * (linesPerDocument + 1) / 2;
    return c.scalar("SELECT SUM(EndQuan) FROM Kf_NowQuan").toDouble() == expected;
}

bool run(const char* engine)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHOPEN"));
    Connection c = set.open();
    setUp(c);
    bench::settleOnServer(c, {"KF_StartMain", "Kf_StartSub", "Gy_Material", "Gy_Warehouse"});
    const int lines = documents * linesPerDocument;
    // The statements of one end of the initialisation, the state then put back; recorded after a
    // first one, which readies what the suite keeps between calls.
    reset(c);
    bool ok = finishStockInitialisation(c).positions == lines;
    reset(c);
    bench::Recording statements;
    ok = ok && bench::recordStatements(c, statements, [&] { return finishStockInitialisation(c).positions == lines; })
        && carried(c);
    // The suite's end of the initialisation retries under the default policy.
    bench::Replayer replayer(c, RetryPolicy {});
    double s = 1e18, b = 1e18;
    for (int round = 0; round < 5 && ok; ++round) {
        int positions = 0;
        reset(c);
        s = std::min(s, suite(c, positions));
        ok = ok && positions == lines && carried(c);
        reset(c);
        b = std::min(b, bare(c, replayer, statements, positions));
        ok = ok && positions == lines && carried(c);
    }
    replayer.clear();
    std::printf("engine: %s, the end of the initialisation with %d opening lines (best of 5)\n", engine, lines);
    std::printf("  suite %8.2f ms  bare (the suite's %lld statements replayed) %8.2f ms  suite ÷ bare %.2f  %s\n", s,
                qint64(statements.size()), b, s / b, ok ? "checked" : "WRONG");
    return ok;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return test::runOnEngines(app, run);
}
