// The material list with 100,000 materials on an account set made from the
// template: the list window (its layout, class tree and ListLoader) against a
// fair bare reading the same columns of Gy_V_material in the same order (a
// forward-only query whose cells' texts are made as they are read, the first
// screen painted before the rest comes in: fairBareList), in one run: first
// paint and all rows in, with ratios.
// Before that, the list's first paint on the rows just written (no statistics;
// the server's autovacuum kept off that table), on an account set restored from
// a backup of them, on one the base data were copied into, and on the rows once
// analysed: the restore's and the copy's own analysis make the lists on the
// account sets they filled paint as on the analysed table. The bare/list comparison then runs on the
// analysed table. Figures only; nothing is asserted.
//
// SQLite always; PostgreSQL too when the environment names the test server
// (QORV_TEST_ENGINE=postgresql or QORV_TEST_PG_HOST/PORT, as for the tests).
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another (Xvfb). Optional arguments: materials
// (100000), runs of each (3; the best run counts).

#include "bench/common/account_set.h"
#include "bench/common/list_bench.h"
#include "bench/common/window_bench.h"
#include "common/forms/frame/library_frame.h"
#include "database/procedures/base_data_copy.h"
#include "libs/base/gy_material.h"
#include "platform/db/connection.h"
#include "platform/db/statistics.h"
#include "platform/db/transaction.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace qorv;

namespace {

using bench::Figures;

const QString kColumns = QStringLiteral(
    "MNumber, mname, model, primaryunitname, purunitname, saleunitname, caizhi, invsortname, whname, planprice, "
    "consultcost, consultprice, lowprice, abcsort, stopflag, DgtSupplierName");

void fill(Connection& c, int materials)
{
    Transaction tx(c);
    for (int s = 1; s <= 9; ++s) {
        c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName, ParentCode, EndFlag) VALUES (?, ?, '', '0')",
               {QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0')), QStringLiteral("大类%1").arg(s)});
        for (int t = 1; t <= 9; ++t)
            c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName, ParentCode, EndFlag) VALUES (?, ?, ?, '1')",
                   {QStringLiteral("%1%2").arg(s, 2, 10, QLatin1Char('0')).arg(t, 2, 10, QLatin1Char('0')),
                    QStringLiteral("小类%1-%2").arg(s).arg(t), QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'))});
    }
    for (int w = 1; w <= 9; ++w)
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES (?, ?)",
               {QStringLiteral("W%1").arg(w), QStringLiteral("仓库%1").arg(w)});
    const QString insert = QStringLiteral(
        "INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, purunitname, saleunitname, caizhi, "
        "invsortcode, whcode, planprice, consultcost, consultprice, lowprice, abcsort, stopflag, gdh) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const char* units[] = {"张", "令", "吨", "千克", "个"};
    for (int i = 0; i < materials; ++i) {
        const QString sort =
            QStringLiteral("%1%2").arg(i % 9 + 1, 2, 10, QLatin1Char('0')).arg(i / 9 % 9 + 1, 2, 10, QLatin1Char('0'));
        c.exec(insert,
               {QStringLiteral("M%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("材料 %1").arg(i % 5000),
                QStringLiteral("规格 %1×%2").arg(i % 37).arg(i % 11), QString::fromUtf8(units[i % 5]),
                QString::fromUtf8(units[(i + 1) % 5]), QString::fromUtf8(units[i % 5]),
                QStringLiteral("材质%1").arg(i % 7), sort, QStringLiteral("W%1").arg(i % 9 + 1), (i % 97) * 1.5,
                (i % 13) * 0.25, i % 3 == 0 ? 0.0 : 12.5, 0.0, QStringLiteral("ABC").mid(i % 3, 1), i % 50 == 0 ? 1 : 0,
                QString()});
    }
    tx.commit();
}

// The fair bare of the list: the same statement on a forward-only query, the texts of the
// columns the list fills made as its loader makes them (a price's zero left empty), the first
// screen painted and then the rest put, as the list's loader does.
Figures bare(Connection& conn, const bench::BareColumns& shown)
{
    return bench::fairBareList(
        conn, QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM Gy_V_material ORDER BY MNumber"),
        QSize(13095 / 15, 9030 / 15), {}, 100, shown);
}

// The list window as the function key opens it; the load is the one of the
// class tree's root and of the reload after a card save: every material, no
// row limit.
Figures suite(LibraryFrame& frame)
{
    rootvale::Gy_Material list(frame);
    bench::showExposed(list);
    Figures f = bench::timeLoad(
        list.CzxsGrid.viewport(), [&] { list.FillList({}); }, [&] { return !list.isLoading(); });
    f.rows = list.rowCount();
    return f;
}

// The grid columns the list fills and how it shows each, as a load of the window placed them.
bench::BareColumns shownColumns(LibraryFrame& frame)
{
    rootvale::Gy_Material list(frame);
    bench::showExposed(list);
    bench::timeLoad(
        list.CzxsGrid.viewport(), [&] { list.FillList({}); }, [&] { return !list.isLoading(); });
    return {list.loadedColumns(), list.CzxsGrid.cols(), {}, 2};
}

// The first paint of the list on `db`, the best of `runs`.
double firstPaint(test::Installation& inst, const QString& db, int runs)
{
    auto conn = std::make_shared<Connection>(inst.openAsSuite(db));
    LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
    frame.setConnection(conn);
    Figures f;
    for (int i = 0; i < runs; ++i)
        f.keepBest(suite(frame));
    return f.firstPaint;
}

void run(const char* engine, int materials, int runs)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHMAT"));
    test::Installation& inst = set.installation();
    const QString& db = set.database();
    auto conn = set.openShared();
    if (conn->isPostgres())   // the figure without statistics is not to be the server's doing
        conn->exec(QStringLiteral("ALTER TABLE Gy_Material SET (autovacuum_enabled = false)"));
    QElapsedTimer t;
    t.start();
    fill(*conn, materials);
    std::printf("engine: %s, %d materials written in %.1f s\n", engine, materials, t.elapsed() / 1000.0);

    // The list's first paint on the rows just written, on an account set restored from them (the
    // restore analyses what it restored) and on the rows written once analysed.
    const QString file = inst.folder() + QStringLiteral("/BENCHMAT.bak");
    inst.admin().backupDatabase(db, file);
    t.restart();
    inst.admin().restoreDatabase(file, QStringLiteral("BENCHMATR"));
    const double restoreSeconds = t.elapsed() / 1000.0;
    // The base data copied into another account set, as the system database's import does.
    const QString copyDb = inst.createAccountSet(QStringLiteral("BENCHMATC"));
    {
        Connection target = inst.openAsSuite(copyDb);
        t.restart();
        const BaseDataCopyResult r = copyBaseData(*conn, target);
        if (!r.ok())
            std::printf("base data copy failed: %s\n", qPrintable(r.failed.first().second));
    }
    const double copySeconds = t.elapsed() / 1000.0;
    firstPaint(inst, QStringLiteral("BENCHMATR"), 1);   // a warm-up of the window
    const double fresh = firstPaint(inst, db, 1);
    const double restored = firstPaint(inst, QStringLiteral("BENCHMATR"), runs);
    const double copied = firstPaint(inst, copyDb, runs);
    // SQLite: its own ANALYZE, to see what statistics would change there (the suite writes none).
    if (conn->isPostgres())
        refreshStatistics(*conn, {QStringLiteral("Gy_Material")});
    else
        conn->exec(QStringLiteral("ANALYZE"));
    const double analysed = firstPaint(inst, db, runs);
    std::printf("  list first paint: just written %.1f ms; restored (in %.1f s) %.1f ms; base data copied (in %.1f s) "
                "%.1f ms; analysed %.1f ms\n",
                fresh, restoreSeconds, restored, copySeconds, copied, analysed);

    LibraryFrame frame(LibraryProfile::of(Library::Rootvale));
    frame.setConnection(conn);
    const bench::BareColumns shown = shownColumns(frame);
    bare(*conn, shown);   // one warm-up of each
    suite(frame);
    Figures b;
    Figures s;
    for (int i = 0; i < runs; ++i) {
        b.keepBest(bare(*conn, shown));
        s.keepBest(suite(frame));
    }
    const bench::FigureTable table(20, "list", false);
    table.head();
    table.line("first paint", b.firstPaint, s.firstPaint);
    table.line("all rows in", b.allRows, s.allRows);
    std::printf("  rows: bare %d, list %d (best of %d runs)\n", b.rows, s.rows, runs);
}

}   // namespace

int main(int argc, char** argv)
{
    bench::WindowBenchApplication app(argc, argv);
    return bench::runCounted(app, argc, argv, {"material list benchmark", "materials", 100000, 3}, run);
}
