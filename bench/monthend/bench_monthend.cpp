// The warehouse's period end on a large account set. First the rebuild of current stock of one
// warehouse of 200,000 stock positions from 400,000 posting rows (two documents a position)
// through the suite's rebuild (rebuildCurrentStock: the warehouse locked against postings, its
// rows deleted, one grouped INSERT ... SELECT over the postings and the corrections), beside the
// bare statements doing the same in one transaction (the DELETE and a plain INSERT ... SELECT
// ... GROUP BY over the postings), the best of three rounds each. Then the slow-mover
// judgement over 100,000 materials with stock and issues (judgeSlowMovers, a result per call)
// beside its statement and values read by a plain QSqlQuery into the same result (five of each
// in turns, the median). Last the safe-stock alert over every
// warehouse on those 100,000 materials, the alert list window after its dialog's OK timed from
// RefreshList, beside a bare QSqlQueryModel in a view of the same size on the statement the list
// sends: first screen and full load; the same for the slow-moving goods window. On SQLite and, when the environment names
// the test server (QORV_TEST_ENGINE=postgresql with QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on
// PostgreSQL. Each line prints the suite's time divided by the bare statements'. The account
// set is restored from the template of the program folder (QORV_PROGRAM_DIR, else ../bin).
#include "bench/common/account_set.h"
#include "bench/common/bench_frame.h"
#include "bench/common/document_list_bench.h"
#include "bench/common/timing.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/documents/stock/current_stock.h"
#include "libs/warehouse/analyses/stock_alerts.h"
#include "libs/warehouse/analyses/stock_analyses.h"
#include "database/procedures/template_procedures.h"
#include "database/procedures/warehouse_period.h"
#include "platform/db/connection.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <functional>
#include <utility>
#include <cstdio>
#include <limits>

using namespace qorv;
using bench::bestOfThree;
using bench::timed;

namespace {

constexpr int kPositions = 200000;
constexpr int kMaterials = 100000;

// The best of three of each, the two taking turns, each run on a table cleaned of the rows the
// run before it left dead (PostgreSQL), so that neither inherits the other's bloat.
template <typename Suite, typename Bare>
std::pair<double, double> bestTakingTurns(Connection& c, Suite&& suite, Bare&& bare)
{
    double s = std::numeric_limits<double>::max(), b = s;
    const auto clean = [&] {
        if (c.isPostgres())
            c.exec("VACUUM Kf_NowQuan");
    };
    for (int round = 0; round < 3; ++round) {
        clean();
        s = std::min(s, timed(suite));
        clean();
        b = std::min(b, timed(bare));
    }
    return {s, b};
}

// 200,000 positions of W1 (materials M0 ... M99999, two batches each), each posted by two
// documents; 100,000 materials with limits; issues of every tenth material in March.
void fill(Connection& c)
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', '原料库'), ('W2', '成品库')");
    c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
           "INSERT INTO Gy_Material (MNumber, MName, highstorage, safequan) "
           "SELECT 'M' || CAST(i AS VARCHAR(10)), '物料', 150, 20 FROM n",
           {kMaterials});
    c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
           "INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
           "AssiUnitCode, Quan, AssiQuan) "
           "SELECT d, 'M' || CAST(i / 2 AS VARCHAR(10)), 'W1', '', 'B' || CAST(i % 2 AS VARCHAR(2)), '', '', '', "
           "CAST(i % 97 + 1 AS FLOAT), 0 FROM n CROSS JOIN (SELECT 1 AS d UNION ALL SELECT 2) docs",
           {kPositions});
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, InOutFlag, KFChecker, kjYear, "
           "Period) VALUES (3, '1206', 'X1', ?, 'W1', 0, 'a', 2026, 3)",
           {QDate(2026, 3, 5)});
    c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 10 FROM n WHERE i + 10 < ?) "
           "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactIssueQuan) "
           "SELECT 3, i + 1, 'M' || CAST(i AS VARCHAR(10)), 50 FROM n",
           {kMaterials});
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

    const auto [suite, bare] = bestTakingTurns(
        c, [&] { rebuildCurrentStock(c, QStringLiteral("W1")); },
        [&] {
            c.begin();
            c.exec("DELETE FROM Kf_NowQuan WHERE WhCode = ?", {QStringLiteral("W1")});
            c.exec(
                "INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, "
                "AssiQuan) SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, SUM(Quan), "
                "SUM(AssiQuan) FROM Kf_NowQuanMove WHERE WhCode = ? "
                "GROUP BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode",
                {QStringLiteral("W1")});
            c.commit();
        });
    const int rows = c.scalar("SELECT COUNT(*) FROM Kf_NowQuan").toInt();
    std::printf("%-10s rebuild of %d positions: suite %8.1f ms, bare INSERT ... SELECT %8.1f ms, ratio %.2f\n", engine,
                rows, suite, bare, suite / bare);

    SlowMoverQuery q;
    q.from = QDate(2026, 3, 1);
    q.to = QDate(2026, 3, 31);
    q.minTurnover = 1;
    int judged = 0;
    const auto suiteSlow = [&] { judged = int(judgeSlowMovers(c, q).size()); };
    // The bare: the same statement and values through a plain forward-only QSqlQuery, each row
    // read into the same result by column number.
    int bareRows = 0;
    const auto bareSlow = [&] {
        QVariantList params;
        const QString sql = slowMoverStatement(q, params) + QStringLiteral(" ORDER BY s.mnumber");
        QSqlQuery b(c.qtDatabase());
        b.setForwardOnly(true);
        b.prepare(sql);
        for (const QVariant& v : params)
            b.addBindValue(v);
        if (!b.exec())
            std::printf("bare failed: %s\n", qPrintable(b.lastError().text()));
        QVector<SlowMover> out;
        const QSqlRecord rec = b.record();
        const int at[] = {rec.indexOf("mnumber"),     rec.indexOf("mname"),       rec.indexOf("model"),
                          rec.indexOf("primaryunit"), rec.indexOf("highstorage"), rec.indexOf("safetystorage"),
                          rec.indexOf("nowstorage"),  rec.indexOf("overstorage"), rec.indexOf("mcircle"),
                          rec.indexOf("concircle"),   rec.indexOf("chacircle"),   rec.indexOf("state")};
        while (b.next()) {
            SlowMover m;
            m.material = b.value(at[0]).toString().trimmed();
            m.name = b.value(at[1]).toString().trimmed();
            m.model = b.value(at[2]).toString().trimmed();
            m.unit = b.value(at[3]).toString().trimmed();
            m.highStorage = b.value(at[4]).toDouble();
            m.safetyStorage = b.value(at[5]).toDouble();
            m.nowStorage = b.value(at[6]).toDouble();
            m.overStorage = b.value(at[7]).toDouble();
            m.days = b.value(at[8]).toDouble();
            m.turnover = b.value(at[9]).toDouble();
            m.turnoverDays = b.value(at[10]).toDouble();
            m.state = b.value(at[11]).toString();
            out.append(m);
        }
        bareRows = int(out.size());
    };
    // Five of each taking turns after a warm-up of each, the median counts.
    QVector<double> suiteMs, bareMs;
    suiteSlow();
    bareSlow();
    for (int round = 0; round < 5; ++round) {
        suiteMs << timed(suiteSlow);
        bareMs << timed(bareSlow);
    }
    std::sort(suiteMs.begin(), suiteMs.end());
    std::sort(bareMs.begin(), bareMs.end());
    const double slowSuite = suiteMs.at(2), slowBare = bareMs.at(2);
    std::printf("%-10s slow movers over %d materials (%d judged, bare %d): suite %8.1f ms, bare loop %8.1f ms, ratio "
                "%.2f (median of 5 in turns)\n",
                engine, kMaterials, judged, bareRows, slowSuite, slowBare, slowSuite / slowBare);

    bench::BenchFrame frame(Library::Stockvale, shared, QDate(2026, 5, 20));
    frame.login().OperatorCode = QStringLiteral("001");
    auto alert = bench::openDocumentList<stockvale::KF_AlertSafe, stockvale::KF_AlertSafeQuery>(
        frame, [](stockvale::KF_AlertSafeQuery&) {});
    std::printf("%-10s safe-stock alert over every warehouse, %d materials:\n", engine, kMaterials);
    bench::compareWithBareList(c, *alert.list, 5, "   (goal <= 1.00x)");
    // The slow-moving goods window on March: its own judgement read with the window's conditions.
    auto slow = bench::openDocumentList<stockvale::KF_AlertDzjy, stockvale::KF_AlertDzjyQuery>(
        frame, [](stockvale::KF_AlertDzjyQuery& d) {
            d.setText(0, QStringLiteral("2026-03-01"));
            d.setText(1, QStringLiteral("2026-03-31"));
        });
    std::printf("%-10s slow-moving goods analysis, %d materials:\n", engine, kMaterials);
    bench::compareWithBareList(c, *slow.list, 5, "   (goal <= 1.00x)");
}

}   // namespace

int main(int argc, char** argv)
{
    test::defaultPlatform();
    QApplication app(argc, argv);
    test::defaultProgramDir(app);
    // QORV_BENCH_SERVER_ONLY set (with the server named) skips SQLite.
    if (!test::postgresAskedFor() || !qEnvironmentVariableIsSet("QORV_BENCH_SERVER_ONLY"))
        run("sqlite");
    if (test::postgresAskedFor())
        run("postgresql");
    return 0;
}
