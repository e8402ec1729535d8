// The work order list on 100,000 work orders of an account set made from the template: the
// list window as the function key opens it (its layout, row fill, colours and ListLoader, at most
// 10,000 work orders in number order) against a bare QSqlQueryModel + QTableView reading the same
// 10,000 rows, in one run: first paint and all rows in, with ratios; then the list under a query
// with conditions (a settlement state, a customer part and a date range). Figures only; nothing is
// asserted.
//
// SQLite always; PostgreSQL too when the environment names the test server
// (QORV_TEST_ENGINE=postgresql or QORV_TEST_PG_HOST/PORT, as for the tests).
// Run on the offscreen or an Xvfb platform. Optional arguments: work orders
// (100000), runs of each (3; the best run counts).

#include "bench/common/list_bench.h"
#include "common/frame/library_frame.h"
#include "common/list/list_loader.h"
#include "common/workorder/work_order_list.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace qorv;

namespace {

using bench::Figures;

void fill(Connection& c, int orders)
{
    Transaction tx(c);
    const QString insert = QStringLiteral(
        "INSERT INTO YW_printGD (scdh, kdrq, jbr, khmc, khry, yjzl, by1, yjmc, yjsl, yjsla, yjslb, fhsl, yjdw, Model, "
        "ddbh, yjbh, ysdj, yszj, jieqing, bfjq, zdr, Checker, endCheck, jhrq, ifJZ, ifCY, ifBY, sfzdwf, ifJJ, RowVersion) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, 1)");
    for (int i = 0; i < orders; ++i) {
        const double qty = 100 + i % 900;
        const double due = (i % 50) * 120.5;
        const double paid = i % 3 == 0 ? 0 : i % 3 == 1 ? due / 2 : due;
        const QDate day = QDate(2025, 1, 1).addDays(i % 700);
        c.exec(insert, {QStringLiteral("SCD%1").arg(i, 9, 10, QLatin1Char('0')), day, QStringLiteral("业务员%1").arg(i % 20),
                        QStringLiteral("客户%1印务").arg(i % 800), QStringLiteral("联系人%1").arg(i % 300),
                        QStringLiteral("画册"), QStringLiteral("02%1").arg(i % 9 + 1, 2, 10, QLatin1Char('0')),
                        QStringLiteral("产品%1").arg(i % 5000), qty, double(i % 4) * qty / 3, QStringLiteral("本"),
                        QStringLiteral("A%1").arg(i % 6), i % 4 == 0 ? QStringLiteral("XS%1").arg(i) : QString(),
                        QStringLiteral("P%1").arg(i % 999), 1.25, due, QString::number(paid), QString::number(due - paid),
                        QStringLiteral("制单%1").arg(i % 10), i % 2 ? QStringLiteral("审核员") : QString(), day.addDays(20),
                        i % 41 == 0, i % 17 == 0, i % 23 == 0, i % 31 == 0, i % 7 == 0});
    }
    tx.commit();
}

Figures bare(Connection& conn)
{
    return bench::bareList(conn, QStringLiteral("SELECT * FROM YW_printGD ORDER BY scdh LIMIT %1").arg(kWorkOrderListLimit),
                           QSize(1000, 600));
}

// The list window under the conditions `q` (none: every work order up to the limit).
Figures suite(LibraryFrame& frame, const WorkOrderQuery& q)
{
    WorkOrderList list(frame, WorkOrderListOptions::ordervale());
    bench::showExposed(list);
    list.applyQuery(workOrderConditions(q, frame.connection().engine()));
    list.Timer1->stop();   // the tick's work is timed from here
    int rows = -1;
    QObject::connect(list.findChild<ListLoader*>(), &ListLoader::loaded, [&](int n) { rows = n; });
    Figures f = bench::timeLoad(list.CzxsGrid.viewport(), [&] { list.RunListQuery(); }, [&] {
        if (rows < 0)
            return false;
        QCoreApplication::processEvents();
        return true;
    });
    f.rows = rows;
    return f;
}

void run(const char* engine, int orders, int runs)
{
    test::useEngine(engine);
    test::Installation inst;
    inst.createSystemDatabase();
    const QString db = inst.createAccountSet(QStringLiteral("BENCHWO"));
    auto conn = std::make_shared<Connection>(inst.openAsSuite(db));
    QElapsedTimer t;
    t.start();
    fill(*conn, orders);
    std::printf("engine: %s, %d work orders written in %.1f s\n", engine, orders, t.elapsed() / 1000.0);
    LibraryFrame frame(LibraryProfile::of(Library::Ordervale));
    frame.setConnection(conn);
    frame.login().AmountDecimals = 2;
    WorkOrderQuery narrowed;
    narrowed.settlement = WorkOrderQuery::Settlement::Partly;
    narrowed.customer = QStringLiteral("印务");
    narrowed.dateFrom = QStringLiteral("2025-03-01");
    narrowed.dateTo = QStringLiteral("2026-06-30");
    bare(*conn);   // one warm-up of each
    suite(frame, {});
    Figures b, s, n;
    for (int i = 0; i < runs; ++i) {
        b.keepBest(bare(*conn));
        s.keepBest(suite(frame, {}));
        n.keepBest(suite(frame, narrowed));
    }
    std::printf("  %-20s %12s %12s %8s %16s\n", "", "bare", "list", "ratio", "list, narrowed");
    std::printf("  %-20s %9.1f ms %9.1f ms %7.2fx %13.1f ms\n", "first paint", b.firstPaint, s.firstPaint,
                s.firstPaint / b.firstPaint, n.firstPaint);
    std::printf("  %-20s %9.1f ms %9.1f ms %7.2fx %13.1f ms\n", "all rows in", b.allRows, s.allRows, s.allRows / b.allRows,
                n.allRows);
    std::printf("  rows: bare %d, list %d, narrowed %d (best of %d runs)\n", b.rows, s.rows, n.rows, runs);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    test::defaultProgramDir(app);
    const int orders = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::printf("work order list benchmark: %d work orders, platform %s\n", orders, qPrintable(app.platformName()));
    return bench::runOnEngines([&](const char* engine) { run(engine, orders, runs); });
}
