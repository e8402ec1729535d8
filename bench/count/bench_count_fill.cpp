// A stock count filled from current stock ("pk"): 50,000 stock positions of one warehouse
// (5,000 materials in 10 batches each) read into count lines, with the progress callback
// called as the lines come; then the count of those lines saved and, once activated, posted
// (every tenth line counted differently). Best of three rounds for the fill. On SQLite and, when
// the environment names the test server (QORV_TEST_ENGINE=postgresql with
// QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on PostgreSQL. The account set is restored from the
// template of the program folder (QORV_PROGRAM_DIR, else ../bin beside this program).
// Optional argument: positions (50000).
#include "bench/common/account_set.h"
#include "common/documents/stock/stock_count.h"
#include "platform/db/connection.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace qorv;

namespace {

bool run(const char* engine, int positions)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHCOUNT"));
    Connection c = set.open();
    const int materials = std::max(1, positions / 10);
    {
        Transaction tx(c);
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', 'W1')");
        for (int m = 0; m < materials; ++m)
            c.exec("INSERT INTO Gy_Material (MNumber, MName, ispcgl, planprice) VALUES (?, ?, 1, 1.5)",
                   {QStringLiteral("M%1").arg(m, 5, 10, QLatin1Char('0')), QStringLiteral("物料%1").arg(m)});
        for (int p = 0; p < positions; p += 500) {
            QString sql = QStringLiteral("INSERT INTO Kf_NowQuan (MNumber, WhCode, BatchNum, EndQuan) VALUES ");
            QVariantList params;
            for (int i = p; i < std::min(positions, p + 500); ++i) {
                sql += i == p ? QStringLiteral("(?, 'W1', ?, ?)") : QStringLiteral(", (?, 'W1', ?, ?)");
                params << QStringLiteral("M%1").arg(i / 10, 5, 10, QLatin1Char('0'))
                       << QStringLiteral("B%1").arg(i % 10) << double(1 + i % 97);
            }
            c.exec(sql, params);
        }
        bench::addCalendar2026(c);
        tx.commit();
    }
    bench::settleOnServer(c, {"Kf_NowQuan"});

    CountFill fill;
    fill.warehouse = QStringLiteral("W1");
    fill.date = QDate(2026, 3, 20);
    fill.options.KF_Batch = 1;
    fill.planColumnsShown = true;
    StockCount count;
    qint64 best = -1;
    int calls = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        calls = 0;
        fillCountFromStock(c, fill, count.lines, [&](int) {
            ++calls;
            return true;
        });
        const qint64 ms = t.elapsed();
        best = best < 0 ? ms : std::min(best, ms);
    }
    const bool filled = count.lines.size() == positions;

    for (int i = 0; i < count.lines.size(); ++i)
        count.lines[i].countedQuantity = count.lines[i].bookQuantity + (i % 10 == 0 ? 1 : 0);
    count.header.warehouse = QStringLiteral("W1");
    count.header.date = QDate(2026, 3, 20);
    CountContext ctx;
    ctx.options.KF_Forbid = 1;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.loginDate = QDate(2026, 3, 20);
    QElapsedTimer t;
    t.start();
    const bool saved = saveStockCount(c, count, ctx).ok();
    const qint64 saveMs = t.elapsed();
    activateStockCount(c, count.header.id, ctx);
    t.restart();
    CountPosting made;
    const StockOutcome posted = postStockCount(c, count.header.id, ctx, &made);
    const qint64 postMs = t.elapsed();
    const int surplusLines =
        c.scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ?", {made.surplusId}).toInt();
    const bool ok = filled && saved && posted.ok() && surplusLines == (positions + 9) / 10;
    std::printf("engine: %s, %d stock positions\n", engine, positions);
    std::printf("  fill from stock %6lld ms (best of 3, %d progress calls)  save %6lld ms  post %6lld ms "
                "(%d surplus lines)  %s\n",
                static_cast<long long>(best), calls, static_cast<long long>(saveMs), static_cast<long long>(postMs),
                surplusLines, ok ? "checked" : "WRONG");
    return ok;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int positions = argc > 1 ? std::atoi(argv[1]) : 50000;
    return test::runOnEngines(app, [&](const char* engine) { return run(engine, positions); });
}
