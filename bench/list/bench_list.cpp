// A list of 100,000 rows of 12 columns opened through the suite's list path
// (a laid-out Grid filled by ListLoader) against a fair bare on the same query (a forward-only
// QSqlQuery whose cells' texts are made as they are read, in a QTableView: fairBareList), first
// paint and all rows in, side by side with the ratios; and the figures of a bare QSqlQueryModel +
// QTableView for comparison. Figures only; nothing is asserted.
//
// SQLite in a temporary folder, then PostgreSQL when the environment names the test server
// (QORV_TEST_ENGINE=postgresql or QORV_TEST_PG_HOST/PORT, with QORV_TEST_PG_USER/PASSWORD: a
// scratch database is created and dropped with that superuser). Runs on the offscreen platform
// unless QT_QPA_PLATFORM names another (Xvfb). Optional arguments: rows (100000),
// runs of each (5; the best run counts), purchase receipts (50000; 0 skips the receipt list).
//
// Then the purchase receipt list of the warehouse library on an account set of that many
// purchase receipts, against the bare model on the statement the list sends (receipt_list.cpp).
//
// First paint: from the moment the query is started until the first paint event of the view's
// viewport has been handled, the event loop running in between. All rows in: until every row is
// in the view (the bare model fetched until it can fetch no more; the loader's loaded()). The
// bare model keeps the driver's values and makes a cell's text only when it is shown (on
// PostgreSQL it converts nothing until then); the list holds every cell as text from the start.
// Its line of texts therefore gives the bare model's time with every cell's text asked for once.

#include "bench/common/document_list_bench.h"
#include "bench/common/list_bench.h"
#include "bench/common/scratch_database.h"
#include "bench/common/timing.h"
#include "bench/common/window_bench.h"
#include "bench/list/receipt_list.h"
#include "common/forms/list/list_loader.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/grid/grid.h"
#include "tests/support/bench_setup.h"
#include "tests/support/test_server.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace qorv;

namespace {

using bench::Figures;

constexpr int kCols = 12;
const QString kQuery = QStringLiteral(
    "SELECT ID, Code, Name, Spec, Unit, Qty, Price, Amount, Made, Store, Done, Note FROM Bench_List ORDER BY ID");

void fill(Connection& conn, int rows)
{
    createTable(conn,
                Table("Bench_List")
                    .identity("ID")
                    .varchar("Code", 20)
                    .notNull()
                    .nvarchar("Name", 40)
                    .nvarchar("Spec", 40)
                    .nvarchar("Unit", 10)
                    .decimal("Qty", 18, 4)
                    .decimal("Price", 18, 4)
                    .decimal("Amount", 18, 2)
                    .datetime("Made")
                    .varchar("Store", 20)
                    .bit("Done")
                    .nvarchar("Note", 60));
    const QString insert =
        QStringLiteral("INSERT INTO Bench_List (Code, Name, Spec, Unit, Qty, Price, Amount, Made, Store, Done, Note) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Transaction tx(conn);
    for (int i = 0; i < rows; ++i) {
        const double qty = (i % 500) * 0.25 + 1;
        const double price = (i % 97) * 1.5 + 0.75;
        conn.exec(insert,
                  {QStringLiteral("M%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("材料 %1").arg(i % 5000),
                   QStringLiteral("规格 %1×%2").arg(i % 37).arg(i % 11), QStringLiteral("张"), qty, price, qty * price,
                   QDateTime(QDate(2024, 1, 1).addDays(i % 365), QTime(8, 30)), QStringLiteral("仓库%1").arg(i % 9),
                   i % 3 == 0, QStringLiteral("备注 %1").arg(i % 100)});
    }
    tx.commit();
}

// The grid columns the loader fills: every field in its column, trimmed, "完成" a check box.
QList<ListColumn> listColumns()
{
    QList<ListColumn> columns;
    const QStringList fields {"ID",    "Code",   "Name", "Spec",  "Unit", "Qty",
                              "Price", "Amount", "Made", "Store", "Done", "Note"};
    for (int c = 0; c < kCols; ++c)
        columns.append(ListColumn {c, fields[c], c == 10, true});
    return columns;
}

Figures bare(Connection& conn)
{
    return bench::fairBareList(conn, kQuery, QSize(1024, 700), {}, 100, {listColumns(), kCols, {}, 2});
}

Figures bareModel(Connection& conn) { return bench::bareList(conn, kQuery, QSize(1024, 700), true); }

// The grid as a list's layout leaves it: a title row, a hidden id column,
// formatted amounts, a date column and a check-box column.
void shape(Grid& g)
{
    g.resize(1024, 700);
    g.setCols(kCols);
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(0);
    const QStringList titles {"ID",   "编码", "名称", "规格", "单位", "数量",
                              "单价", "金额", "日期", "仓库", "完成", "备注"};
    for (int c = 0; c < kCols; ++c) {
        g.setTextMatrix(0, c, titles[c]);
        g.setColWidth(c, 1200);
    }
    g.setColHidden(0, true);
    g.setColFormat(5, QStringLiteral("#,##0.0000"));
    g.setColFormat(6, QStringLiteral("#,##0.0000"));
    g.setColFormat(7, QStringLiteral("#,##0.00"));
    g.setColFormat(8, QStringLiteral("yyyy-mm-dd"));
    g.setColDataType(10, Grid::DataTypeBoolean);
    g.setSelectionMode(Grid::SelectionByRow);
    g.setExplorerBar(Grid::ExplorerSort | Grid::ExplorerMove | Grid::ExplorerSortShow);
}

Figures suite(Connection& conn)
{
    Grid grid;
    shape(grid);
    bench::showExposed(grid);
    ListLoader loader(conn, grid);
    loader.setColumns(listColumns());
    bool done = false;
    QObject::connect(&loader, &ListLoader::loaded, [&] { done = true; });
    QObject::connect(&loader, &ListLoader::failed, [&](const DbError& e) {
        std::fprintf(stderr, "load failed: %s\n", e.what());
        done = true;
    });
    Figures f = bench::timeLoad(
        grid.viewport(), [&] { loader.start(kQuery); }, [&] { return done; });
    f.rows = grid.rows() - grid.fixedRows();
    return f;
}

void run(Connection& conn, int rows, int runs)
{
    const double filling = bench::timed([&] { fill(conn, rows); });
    std::printf("  %d rows written in %.1f s\n", rows, filling / 1000.0);
    // One warm-up of each, so that all read from a warm cache.
    bare(conn);
    bareModel(conn);
    suite(conn);
    Figures b;
    Figures m;
    Figures s;
    for (int i = 0; i < runs; ++i) {
        b.keepBest(bare(conn));
        m.keepBest(bareModel(conn));
        s.keepBest(suite(conn));
    }
    const bench::FigureTable table(36, "suite", true);
    table.head();
    table.line("first paint", b.firstPaint, s.firstPaint, m.firstPaint);
    table.line("all rows in", b.allRows, s.allRows, m.allRows);
    std::printf("  %-36s %12s %12s %8s %9.1f ms\n", "model, every cell as text", "", "", "", m.allTexts);
    std::printf("  rows: bare %d, suite %d, model %d (best of %d runs)\n", b.rows, s.rows, m.rows, runs);
}

// One engine: SQLite in a temporary folder, or a scratch database on the test server.
void runOn(const char* engine, int rows, int runs)
{
    bench::onScratchDatabase(engine, [&](Connection& conn) { run(conn, rows, runs); });
}

}   // namespace

int main(int argc, char** argv)
{
    bench::WindowBenchApplication app(argc, argv);
    // A side of the purchase receipt list's resident-set measure (QORV_BENCH_ONLY=resident).
    if (bench::isResidentSide())
        return bench::receiptListResidentSide();
    const int rows = bench::countArgument(argc, argv, 1, 100000);
    const int runs = bench::runsArgument(argc, argv, 2, 5);
    const int receipts = bench::countArgument(argc, argv, 3, 50000);
    std::printf("list benchmark: %d rows x %d columns, platform %s\n", rows, kCols, qPrintable(app.platformName()));
    if (rows > 0 && bench::runOnEngines([&](const char* engine) { runOn(engine, rows, runs); }) != 0)
        return 1;
    if (receipts <= 0)
        return 0;
    std::printf("\npurchase receipt list benchmark: %d purchase receipts\n", receipts);
    return bench::runOnEngines([&](const char* engine) { bench::receiptListBench(engine, receipts, runs); });
}
