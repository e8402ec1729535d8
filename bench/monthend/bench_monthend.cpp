// The warehouse's period end on a large account set. First the rebuild of current stock of one
// warehouse of 200,000 stock positions from 400,000 posting rows (two documents a position)
// through the suite's rebuild (rebuildCurrentStock) beside the fair bare: the statements one
// rebuild sent, recorded and replayed on plain prepared queries (bench/common/replay.h): its
// transaction, the warehouse row locked (FOR UPDATE on PostgreSQL), the posting lock
// (PostgreSQL), the DELETE and the grouped INSERT ... SELECT with its three arms (postings,
// corrections, opening stock), TRIM and HAVING; the best of three rounds each, taking turns.
// Then the safe-stock alert over every warehouse on 100,000 materials with stock and issues, the
// alert list window after its dialog's OK timed from RefreshList, beside the fair bare list on
// the statement the list sends (the same rows made into texts in a plain model in a view of the
// same size), with a bare QSqlQueryModel's figures for comparison: first screen and full load;
// the same for the slow-moving goods window. On SQLite and, when the environment names the test server
// (QORV_TEST_ENGINE=postgresql with QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on PostgreSQL. Each
// line prints the suite's time divided by the bare's. The account set is restored from the
// template of the program folder (QORV_PROGRAM_DIR, else ../bin). Optional argument: the
// materials (100000; twice as many positions).
#include "bench/common/account_set.h"
#include "bench/common/bench_frame.h"
#include "bench/common/document_list_bench.h"
#include "bench/common/replay.h"
#include "bench/common/timing.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "libs/warehouse/analyses/stock_alerts.h"
#include "libs/warehouse/analyses/stock_analyses.h"
#include "database/procedures/template_procedures.h"
#include "database/procedures/warehouse_period.h"
#include "platform/db/connection.h"
#include "platform/db/retry.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QApplication>

#include <algorithm>
#include <functional>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace qorv;

namespace {

// The materials, from the command line's first argument (100,000); two positions each.
int materials = 100000;

// 200,000 positions of W1 (materials M0 ... M99999, two batches each), each posted by two
// documents; 100,000 materials with limits; issues of every tenth material in March.
void fill(Connection& c)
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', '原料库'), ('W2', '成品库')");
    c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
           "INSERT INTO Gy_Material (MNumber, MName, highstorage, safequan) "
           "SELECT 'M' || CAST(i AS VARCHAR(10)), '物料', 150, 20 FROM n",
           {materials});
    c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
           "INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
           "AssiUnitCode, Quan, AssiQuan) "
           "SELECT d, 'M' || CAST(i / 2 AS VARCHAR(10)), 'W1', '', 'B' || CAST(i % 2 AS VARCHAR(2)), '', '', '', "
           "CAST(i % 97 + 1 AS FLOAT), 0 FROM n CROSS JOIN (SELECT 1 AS d UNION ALL SELECT 2) docs",
           {2 * materials});
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, InOutFlag, KFChecker, kjYear, "
           "Period) VALUES (3, '1206', 'X1', ?, 'W1', 0, 'a', 2026, 3)",
           {QDate(2026, 3, 5)});
    c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 10 FROM n WHERE i + 10 < ?) "
           "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactIssueQuan) "
           "SELECT 3, i + 1, 'M' || CAST(i AS VARCHAR(10)), 50 FROM n",
           {materials});
    tx.commit();
    c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, "
           "AssiQuan) SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, SUM(Quan), 0 "
           "FROM Kf_NowQuanMove GROUP BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode");
    if (c.isPostgres())
        for (const char* t : {"Gy_Material", "Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutMain", "Gy_InOutSub"})
            c.exec(QStringLiteral("ANALYZE %1").arg(QLatin1String(t)));
}

void run(const char* engine)
{
    registerTemplateProcedures();
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHMONTH"));
    auto shared = set.openShared();
    Connection& c = *shared;
    fill(c);

    // The rebuild's fair bare: the statements one rebuild sent, recorded (its transaction, the
    // warehouse row locked, the posting lock, the DELETE and the grouped INSERT with its three
    // arms), replayed on plain prepared queries. A rebuild leaves what it found, so the recording
    // run is the suite's warm-up and each run starts from the same rows.
    bench::Recording rebuild;
    bench::recordStatements(c, rebuild, [&] {
        rebuildCurrentStock(c, QStringLiteral("W1"));
        return true;
    });
    // The rebuild runs once, without retrying: so does its replay.
    bench::Replayer replayer(c, RetryPolicy {1, 0, 0});
    // Each run on a table cleaned of the rows the run before it left dead (PostgreSQL), so that
    // neither inherits the other's bloat.
    const auto clean = [&] {
        if (c.isPostgres())
            c.exec("VACUUM Kf_NowQuan");
    };
    const auto [suite, bare] = bench::bestOfThreeInTurns([&] { rebuildCurrentStock(c, QStringLiteral("W1")); },
                                                         [&] { replayer.replay(rebuild); }, clean);
    replayer.clear();
    const int rows = c.scalar("SELECT COUNT(*) FROM Kf_NowQuan").toInt();
    std::printf(
        "%-10s rebuild of %d positions: suite %8.1f ms, bare replay of its %d statements %8.1f ms, ratio %.2f\n",
        engine, rows, suite, int(rebuild.size()), bare, suite / bare);

    bench::BenchFrame frame(Library::Stockvale, shared, QDate(2026, 5, 20));
    frame.login().OperatorCode = QStringLiteral("001");
    auto alert = bench::openDocumentList<stockvale::KF_AlertSafe, stockvale::KF_AlertSafeQuery>(
        frame, [](stockvale::KF_AlertSafeQuery&) {});
    std::printf("%-10s safe-stock alert over every warehouse, %d materials:\n", engine, materials);
    bench::compareWithBareList(c, *alert.list, 5, "   (goal <= 1.00x)");
    // The slow-moving goods window on March: its own judgement read with the window's conditions.
    auto slow = bench::openDocumentList<stockvale::KF_AlertDzjy, stockvale::KF_AlertDzjyQuery>(
        frame, [](stockvale::KF_AlertDzjyQuery& d) {
            d.setText(0, QStringLiteral("2026-03-01"));
            d.setText(1, QStringLiteral("2026-03-31"));
        });
    std::printf("%-10s slow-moving goods analysis, %d materials:\n", engine, materials);
    bench::compareWithBareList(c, *slow.list, 5, "   (goal <= 1.00x)");
}

}   // namespace

int main(int argc, char** argv)
{
    test::defaultPlatform();
    QApplication app(argc, argv);
    test::defaultProgramDir(app);
    materials = std::max(10, std::atoi(argc > 1 ? argv[1] : "100000"));
    // QORV_BENCH_SERVER_ONLY set (with the server named) skips SQLite.
    if (!test::postgresAskedFor() || !qEnvironmentVariableIsSet("QORV_BENCH_SERVER_ONLY"))
        run("sqlite");
    if (test::postgresAskedFor())
        run("postgresql");
    return 0;
}
