// Loads 100,000 rows of 12 columns into the grid and prints how long the
// steps take: first paint, all rows loaded, scrolling to the end and paging
// through the rows. Figures only; nothing is asserted.

#include "bench/common/timing.h"
#include "platform/grid/grid.h"
#include "tests/support/bench_setup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>

#include <cstdio>

namespace {

using qorv::bench::residentMB;

constexpr int kRows = 100000;
constexpr int kCols = 12;

// Leaves the grid with just its two fixed heading rows, so the rows that addItem appends start at
// index 2. Both timed sections call it on a new grid and so start from the same state.
void shape(qorv::Grid& g)
{
    g.resize(1024, 700);
    g.setCols(kCols);
    g.setFixedCols(1);
    g.setRows(2);
    g.setFixedRows(2);
    g.setMergeCells(qorv::Grid::MergeFixedOnly);
    for (int c = 0; c < kCols; ++c) {
        // Columns 0 to 5 share one text and 6 to 11 another, which gives row 0 two runs of equal
        // neighbours for the merging switched on below.
        g.setTextMatrix(0, c, c < 6 ? QStringLiteral("数量") : QStringLiteral("金额"));
        g.setTextMatrix(1, c, QStringLiteral("列%1").arg(c));
        g.setMergeCol(c, true);
        g.setColWidth(c, 1200);
    }
    g.setMergeRow(0, true);
    g.setColFormat(3, QStringLiteral("#,##0.00"));
    g.setColFormat(4, QStringLiteral("#,##0.00"));
    g.setColDataType(5, qorv::Grid::DataTypeBoolean);
}

// Builds one row as tab-separated text with twelve fields, matching kCols; a field added here
// needs a column there. Fields 3 and 4 feed the number formats set in shape, and field 5 feeds the
// boolean column. Row 5001 gives 物料1, 规格 6, 6251.25, 17503.50, True, 仓库6, 2024-03-18 and A1.
QString rowText(int r)
{
    return QStringLiteral("%1\t物料%2\t规格 %3\t%4\t%5\t%6\t仓库%7\t2024-03-%8\t备注\tA%9\tB\tC")
        .arg(r)
        .arg(r % 5000)
        .arg(r % 37)
        .arg(r * 1.25, 0, 'f', 2)
        .arg(r * 3.5, 0, 'f', 2)
        .arg(r % 2 ? QStringLiteral("True") : QStringLiteral("False"))
        .arg(r % 9)
        .arg(r % 28 + 1, 2, 10, QChar(u'0'))
        .arg(r % 100);
}

// repaint() paints before it returns, whereas update() would only queue the work for the event
// loop and leave it outside the timings.
void paintNow(qorv::Grid& g) { g.viewport()->repaint(); }

}   // namespace

int main(int argc, char** argv)
{
    qorv::test::defaultPlatform();
    QApplication app(argc, argv);
    std::printf("grid benchmark: %d rows x %d columns\n", kRows, kCols);
    // Row texts are made beforehand so the figures show the grid's own work.
    QStringList texts;
    texts.reserve(kRows);
    for (int r = 0; r < kRows; ++r)
        texts << rowText(r);

    // 1. Rows added with painting suspended, painted once at the end.
    {
        qorv::Grid g;
        shape(g);
        g.show();
        if (!QTest::qWaitForWindowExposed(&g))
            std::printf("window not exposed\n");
        // Read once the texts exist and the window is up, so the difference printed below leaves
        // both out.
        const double before = residentMB();
        QElapsedTimer t;
        t.start();
        g.setRedraw(false);
        for (int r = 0; r < kRows; ++r)
            g.addItem(texts[r]);
        const qint64 loaded = t.elapsed();
        g.setRedraw(true);
        paintNow(g);
        // The clock keeps running from the start of loading, so this figure includes the loading
        // time.
        const qint64 painted = t.elapsed();
        std::printf("redraw off: all rows loaded %lld ms, first paint after loading %lld ms\n", loaded, painted);
        std::printf("memory for the rows: %.1f MB\n", residentMB() - before);

        // 2. Scroll to the end and page through.
        t.restart();
        g.select(g.rows() - 1, 1);
        g.showCell(g.rows() - 1, 1);
        paintNow(g);
        std::printf("scroll to the last row and paint: %.2f ms\n", t.nsecsElapsed() / 1e6);

        t.restart();
        QScrollBar* v = g.verticalScrollBar();
        int pages = 0;
        // Starts again from the top. The cap of 500 bounds the run: with a page step of 25 the
        // last value painted would be 12,475.
        for (int value = 0; value <= v->maximum() && pages < 500; value += v->pageStep(), ++pages) {
            v->setValue(value);
            paintNow(g);
        }
        const double ms = t.nsecsElapsed() / 1e6;
        std::printf("paged through %d screens: %.1f ms (%.3f ms a screen)\n", pages, ms, ms / std::max(1, pages));

        t.restart();
        // Steps upwards from wherever paging stopped.
        for (int i = 0; i < 200; ++i) {
            v->setValue(v->value() - v->singleStep());
            paintNow(g);
        }
        std::printf("200 single-row scroll steps with paint: %.1f ms\n", t.nsecsElapsed() / 1e6);

        t.restart();
        // Column 2 holds only 37 different texts, so each occurs about 2,700 times and the sort
        // meets many ties.
        g.sort(2, qorv::Grid::SortStringAscending);
        std::printf("sort by a text column: %lld ms\n", t.elapsed());

        t.restart();
        const QString tsv = g.toTabText(true);
        std::printf("tab text (formatted) of %lld characters: %lld ms\n", (long long)tsv.size(), t.elapsed());
    }

    // 3. First screen painted while the rest is still loading.
    {
        qorv::Grid g;
        shape(g);
        g.show();
        if (!QTest::qWaitForWindowExposed(&g))
            std::printf("window not exposed\n");
        QElapsedTimer t;
        t.start();
        for (int r = 0; r < 100; ++r)
            g.addItem(texts[r]);
        paintNow(g);
        // Whole microseconds, divided by 1000.0 when printed to keep the fraction: 12,340,567 ns
        // becomes 12340 and prints as 12.34 ms.
        const qint64 first = t.nsecsElapsed() / 1000;
        for (int r = 100; r < kRows; ++r)
            g.addItem(texts[r]);
        const qint64 loaded = t.elapsed();
        paintNow(g);
        std::printf("redraw on: first screen painted after %.2f ms, all rows loaded %lld ms, painted %lld ms\n",
                    first / 1000.0, loaded, t.elapsed());

        t.restart();
        // Starts below the heading rows. No row was loaded with "1" in this column, so every write
        // changes its cell.
        for (int r = 2; r < g.rows(); ++r)
            g.setTextMatrix(r, 4, QStringLiteral("1"));
        std::printf("set one column of every row (redraw on): %lld ms\n", t.elapsed());
    }
    return 0;
}
