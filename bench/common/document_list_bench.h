#pragma once

// A document list window's load beside the bare model on the statement it sends: the list's
// load timed from RefreshList (its conditions kept) until its loader says every row is in, and
// the fair bare and the bare QSqlQueryModel on the same text, values and row cap in a view of the
// same size; one warm-up of each, then the best of `runs`, printed as first screen and full load
// with ratios.
// Header-only: a bench links common_doclist and Qt6::Sql itself.

#include "bench/common/list_bench.h"
#include "common/forms/doclist/document_list_window.h"
#include "common/forms/list/list_loader.h"

#include <QElapsedTimer>
#include <QFile>

#include <QPushButton>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

namespace qorv::bench {

// A list window with its condition dialog as the function key leaves them, the dialog's OK given
// after `prepare` set its boxes; the load that OK asked for is left to the timing.
template <class List, class Query> struct OpenedList
{
    std::unique_ptr<List> list;
    Query* query = nullptr;
};

template <class List, class Query>
OpenedList<List, Query> openDocumentList(LibraryFrame& frame, const std::function<void(Query&)>& prepare)
{
    OpenedList<List, Query> o;
    o.list = std::make_unique<List>(frame);
    o.list->setAttribute(Qt::WA_DeleteOnClose, false);
    o.query = new Query(frame, o.list.get());
    o.list->setQueryDialog(o.query);
    showExposed(*o.list);
    prepare(*o.query);
    o.query->QdCommand->click();
    o.list->Timer1->stop();   // the tick's work is timed from here
    return o;
}

// A figure of the process's memory in MB from /proc/self/status (Linux), -1 when unknown:
// "VmHWM:" its peak resident memory, "VmRSS:" its resident memory now.
inline double statusMB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name(field);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// The process's peak resident memory in MB (Linux VmHWM), -1 when unknown.
inline double peakMB() { return statusMB("VmHWM:"); }

// Starts the peak of resident memory again from what the process holds now (Linux: "5" written
// to clear_refs), so that a peak read later is that of what ran since, not of the account set's
// fill before it. The heap freed before goes back to the system first (glibc), so that a load
// does not grow into memory the process held already. False where the system does not allow it.
inline bool resetPeakMB()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

inline Figures timeDocumentList(DocumentListWindow& list)
{
    int rows = -1;
    auto* loader = list.findChild<ListLoader*>();
    const auto c = QObject::connect(loader, &ListLoader::loaded, [&](int n) { rows = n; });
    // The first screen is the first paint that shows a row of the statement's result (or the
    // load's end); the list paints its empty grid before its first row.
    Figures f = timeLoad(
        list.CxbbGrid.viewport(), [&] { list.RefreshList(true); },
        [&] {
            if (rows < 0)
                return false;
            QCoreApplication::processEvents();
            return true;
        },
        [&] {
            if (rows >= 0)
                return true;
            const int first = list.CxbbGrid.fixedRows();
            return list.isDataRow(first) || list.isDataRow(first + 1);
        });
    QObject::disconnect(c);
    f.rows = rows;
    return f;
}

// The grid columns the list's loader fills from its statement and the cells its row fill makes
// after them, in a grid of the list's columns: those the fair bare makes texts for. A cell's grid
// column is found as the window finds it (its layout key's column, none where that falls on the
// columns the window keeps for itself), and a cell the loader does not make goes to the row fill.
// A cell made from several fields of the row (ListCell::fromRow) is made by the bench's plain
// routine for it (`plainFromRow`, a Fields cell) or left out: `left` counts those left out.
using PlainFromRow = std::function<std::optional<BareFilledCell>(const ListCell& cell)>;
inline BareColumns listColumns(DocumentListWindow& list, int* left = nullptr, const PlainFromRow& plainFromRow = {})
{
    auto* loader = list.findChild<ListLoader*>();
    BareColumns shown {loader ? loader->columns() : QList<ListColumn>(), list.CxbbGrid.cols(), {}, 2};
    shown.amountDecimals = list.frame().login().AmountDecimals;
    if (left)
        *left = 0;
    const QVector<ListCell>& cells = list.options().cells;
    int firstFree = 1;
    for (const ListCell& c : cells)
        if (c.code.isEmpty() && !c.beforeLayout)
            firstFree = std::max(firstFree, c.col + 1);
    for (const ListCell& c : cells) {
        int col = c.code.isEmpty() ? c.col : list.CxbbGrid.findColumn(c.code);
        if (!c.code.isEmpty() && col < firstFree)
            col = -1;
        if (c.beforeLayout && col >= list.CxbbGrid.beginCol() - 1)
            col = -1;
        const bool plain = c.kind == CellKind::Text || c.kind == CellKind::Date || c.kind == CellKind::NameAfterDot
            || (c.kind == CellKind::NumberNotZero && c.minus.isEmpty());
        if ((plain && c.total < 0 && col >= 0) || (col < 0 && c.total < 0))
            continue;   // the loader's, or shown nowhere
        if (c.kind == CellKind::Custom && !c.make) {
            std::optional<BareFilledCell> made = plainFromRow ? plainFromRow(c) : std::nullopt;
            if (!made) {
                if (left)
                    ++*left;
                continue;
            }
            made->kind = BareFilledCell::Fields;
            made->col = col;
            shown.filled.push_back(std::move(*made));
            continue;
        }
        BareFilledCell f;
        switch (c.kind) {
        case CellKind::Text: f.kind = BareFilledCell::Text; break;
        case CellKind::Date: f.kind = BareFilledCell::Date; break;
        case CellKind::NameAfterDot: f.kind = BareFilledCell::NameAfterDot; break;
        case CellKind::Number: f.kind = BareFilledCell::Number; break;
        case CellKind::NumberNotZero: f.kind = BareFilledCell::NumberNotZero; break;
        case CellKind::AsDelivered: f.kind = BareFilledCell::AsDelivered; break;
        case CellKind::NegatedNotZero: f.kind = BareFilledCell::NegatedNotZero; break;
        case CellKind::TrueFalse: f.kind = BareFilledCell::TrueFalse; break;
        case CellKind::Pattern: f.kind = BareFilledCell::Pattern; break;
        case CellKind::Percent: f.kind = BareFilledCell::Percent; break;
        case CellKind::DocumentNumber: f.kind = BareFilledCell::DocumentNumber; break;
        case CellKind::Custom: f.kind = BareFilledCell::Made; break;
        }
        f.col = col;
        f.field = c.field;
        f.minus = c.minus;
        f.of = c.of;
        f.pattern = c.pattern;
        f.total = c.total;
        f.make = c.make;
        shown.filled.push_back(std::move(f));
    }
    return shown;
}

// The best figures of the fair bare, the bare model and the list window on `sql` with `params`:
// one warm-up of each, then `runs` rounds taking turns.
struct ListBesideBare
{
    Figures bare, model, list;
};

// With `listsColumns` the fair bare makes the texts of the list's own grid columns (listColumns(),
// taken after the list's first load, which sets them); else of every result column.
inline ListBesideBare bestBesideBare(Connection& conn, DocumentListWindow& list, const QString& sql,
                                     const QVariantList& params, int runs, bool listsColumns = false,
                                     const PlainFromRow& plainFromRow = {})
{
    const QSize size = list.CxbbGrid.viewport()->size();
    timeDocumentList(list);
    const BareColumns shown = listsColumns ? listColumns(list, nullptr, plainFromRow) : BareColumns {};
    fairBareList(conn, sql, size, params, 100, shown);
    bareList(conn, sql, size, false, params);
    ListBesideBare f;
    for (int i = 0; i < runs; ++i) {
        f.bare.keepBest(fairBareList(conn, sql, size, params, 100, shown));
        f.model.keepBest(bareList(conn, sql, size, false, params));
        f.list.keepBest(timeDocumentList(list));
    }
    return f;
}

// The texts a list window shows in the grid columns `shown` fills, one list a data row (the
// total row left out), the other columns empty.
inline QVector<QStringList> shownTexts(DocumentListWindow& list, const BareColumns& shown)
{
    QVector<int> cols;
    for (const ListColumn& c : shown.columns)
        cols << c.col;
    for (const BareFilledCell& c : shown.filled)
        cols << c.col;
    QVector<QStringList> rows;
    for (int r = list.CxbbGrid.fixedRows(); r < list.CxbbGrid.rows(); ++r) {
        if (!list.isDataRow(r))
            continue;
        QStringList texts(shown.gridColumns);
        for (const int c : std::as_const(cols))
            if (c >= 0 && c < shown.gridColumns)
                texts[c] = list.CxbbGrid.textMatrix(r, c).trimmed();
        rows << texts;
    }
    return rows;
}

// Where a plain program's rows differ from those a list shows, in the grid columns `shown`
// fills: empty when they are the same, else the first row and column that differ with both texts.
inline QString firstDifference(const QVector<QStringList>& listed, const QVector<QStringList>& plain,
                               const BareColumns& shown)
{
    if (listed.size() != plain.size())
        return QStringLiteral("%1 rows listed, %2 by the plain program").arg(listed.size()).arg(plain.size());
    QVector<int> cols;
    for (const ListColumn& c : shown.columns)
        cols << c.col;
    for (const BareFilledCell& c : shown.filled)
        cols << c.col;
    for (qsizetype r = 0; r < plain.size(); ++r)
        for (const int c : std::as_const(cols)) {
            if (c < 0 || c >= shown.gridColumns)
                continue;
            const QString a = listed.at(r).value(c), b = plain.at(r).value(c).trimmed();
            if (a != b)
                return QStringLiteral("row %1, column %2: listed \"%3\", plain \"%4\"").arg(r + 1).arg(c).arg(a, b);
        }
    return QString();
}

// A list window's load beside a plain program's: its own statement `plainSql` with `values`
// (the same rows in the same order, its columns named as the list's fields) read by the fair
// bare (fairBareList) into the texts of the list's own grid columns, and a bare QSqlQueryModel
// on the same statement; one warm-up of each, then `runs` rounds taking turns, the texts of
// every row compared with the list's after each (`difference` the first that differed, empty
// when none did).
struct PlainListLoad
{
    ListBesideBare figures;
    QString difference;
    int cells = 0;   // grid columns compared
};

inline PlainListLoad besidePlainList(Connection& conn, DocumentListWindow& list, const QString& plainSql,
                                     const QVariantList& values, int runs, const PlainFromRow& plainFromRow = {})
{
    const QSize size = list.CxbbGrid.viewport()->size();
    timeDocumentList(list);
    const BareColumns shown = listColumns(list, nullptr, plainFromRow);
    PlainListLoad r;
    r.cells = int(shown.columns.size() + shown.filled.size());
    QVector<QStringList> plain;
    fairBareList(conn, plainSql, size, values, 100, shown);
    bareList(conn, plainSql, size, false, values);
    for (int i = 0; i < runs; ++i) {
        r.figures.bare.keepBest(fairBareList(conn, plainSql, size, values, 100, shown, &plain));
        r.figures.model.keepBest(bareList(conn, plainSql, size, false, values));
        r.figures.list.keepBest(timeDocumentList(list));
        if (r.difference.isEmpty())
            r.difference = firstDifference(shownTexts(list, shown), plain, shown);
    }
    return r;
}

// The table of first screen and full load; `firstGoal` and `fullGoal` follow their lines.
inline void printBesideBare(const ListBesideBare& f, const char* firstGoal, const char* fullGoal)
{
    const FigureTable table(26, "list", true);
    table.head();
    table.line("first screen", f.bare.firstPaint, f.list.firstPaint, f.model.firstPaint, firstGoal);
    table.line("full load", f.bare.allRows, f.list.allRows, f.model.allRows, fullGoal);
}

// The heap the list's loaded rows hold beside that of a bare QSqlQueryModel holding every row of
// the same statement, in bytes a row (glibc's count of the bytes in use; nothing elsewhere). The
// list's rows are measured as they go (its grid cut back to its fixed rows, the rows freed after
// the next paint), then it is loaded again.
inline void printHeldBesideModel(Connection& conn, DocumentListWindow& list, const QString& sql,
                                 const QVariantList& params)
{
#ifdef __GLIBC__
    Grid& grid = list.CxbbGrid;
    const int rows = grid.rows() - grid.fixedRows();
    if (rows <= 0)
        return;
    const double withRows = double(mallinfo2().uordblks);
    grid.setRows(grid.fixedRows());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 600)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const double listHeld = withRows - double(mallinfo2().uordblks);
    double modelHeld = 0;
    {
        QSqlQueryModel model;
        const double before = double(mallinfo2().uordblks);
        model.setQuery(runBare(conn, sql, params, false));
        while (model.canFetchMore())
            model.fetchMore();
        modelHeld = double(mallinfo2().uordblks) - before;
    }
    std::printf("  heap held by the rows: list %.0f bytes a row, bare model %.0f bytes a row (%d rows); ratio %.2f\n",
                listHeld / rows, modelHeld / rows, rows, listHeld / modelHeld);
    timeDocumentList(list);
#else
    Q_UNUSED(conn);
    Q_UNUSED(list);
    Q_UNUSED(sql);
    Q_UNUSED(params);
#endif
}

// What a user's process holds once the list has shown its rows, beside a bare program holding
// the same rows in a QSqlQueryModel (the list's statement and values, every row fetched) in a
// QTableView of the list window's size: the resident set (VmRSS: the heap, the driver's buffers and
// what the engine's library took, all counted) after the rows are shown less before. Each side
// runs in a process of its own, forked from this one after the list was emptied and the freed
// heap given back, so that both start from the same memory and neither grows into what the
// other freed; `rounds` of each, taking turns, the medians with their range.
inline void printResidentBesideModel(Connection& conn, DocumentListWindow& list, const QString& sql,
                                     const QVariantList& params, int rounds)
{
    const QSize size = list.size();
    Grid& grid = list.CxbbGrid;
    grid.setRows(grid.fixedRows());
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 600)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    const auto shown = [] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return statusMB("VmRSS:");
    };
    // The resident MB a child's `body` added (the body returning the resident set with its rows
    // still held), -1 when the child failed.
    const auto inChild = [&](const std::function<double()>& body) {
        int fds[2];
        if (pipe(fds) != 0)
            return -1.0;
        std::fflush(stdout);
        // A child holds only the thread that forked it: the pool's threads (which the painting
        // uses) end here first, so that the child starts its own.
        QThreadPool::globalInstance()->waitForDone();
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const double before = statusMB("VmRSS:");
            double added = -1;
            try {
                added = body() - before;
            } catch (...) {
            }
            [[maybe_unused]] const auto written = write(fds[1], &added, sizeof added);
            _exit(0);
        }
        close(fds[1]);
        double added = -1;
        if (pid < 0 || read(fds[0], &added, sizeof added) != sizeof added)
            added = -1;
        close(fds[0]);
        if (pid > 0)
            waitpid(pid, nullptr, 0);
        return added;
    };
    int listRows = 0, modelRows = 0;
    const auto listSide = [&] {
        listRows = timeDocumentList(list).rows;
        return shown();
    };
    // The bare's view is shown before the children start, as the list's window is: neither
    // side's count holds a new window's backing store.
    ClockedView v(size);
    shown();
    const auto modelSide = [&] {
        QSqlQueryModel model;
        model.setQuery(runBare(conn, sql, params, false));
        v.view.setModel(&model);
        while (model.canFetchMore())
            model.fetchMore();
        modelRows = model.rowCount();
        return shown();
    };
    std::vector<double> ours, bare;
    for (int i = 0; i < rounds; ++i) {
        if (i % 2) {
            bare.push_back(inChild(modelSide));
            ours.push_back(inChild(listSide));
        } else {
            ours.push_back(inChild(listSide));
            bare.push_back(inChild(modelSide));
        }
    }
    // The rows each side showed, counted again here (the children's counts stay in them).
    listRows = timeDocumentList(list).rows;
    {
        QSqlQueryModel model;
        model.setQuery(runBare(conn, sql, params, false));
        while (model.canFetchMore())
            model.fetchMore();
        modelRows = model.rowCount();
    }
    const auto spreadOf = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return QStringLiteral("%1-%2").arg(v.front(), 0, 'f', 1).arg(v.back(), 0, 'f', 1);
    };
    std::vector<double> o = ours, b = bare;
    std::sort(o.begin(), o.end());
    std::sort(b.begin(), b.end());
    const double om = o.at(o.size() / 2), bm = b.at(b.size() / 2);
    std::printf("  resident set held once the rows are shown, each side in a process of its own (%d rounds): "
                "list %.1f MB [%s], bare QSqlQueryModel %.1f MB [%s]; ratio %.2f; rows list %d, model %d; "
                "the process held %.1f MB before\n",
                rounds, om, qPrintable(spreadOf(ours)), bm, qPrintable(spreadOf(bare)), om / bm, listRows, modelRows,
                statusMB("VmRSS:"));
}

// Prints the two lines of figures; `firstGoal` and `fullGoal` (when given) follow the ratios. The
// ratio is to the fair bare (fairBareList, making the texts of the list's own grid columns); the bare QSqlQueryModel's figures follow for
// comparison: it takes the whole result before its first row on PostgreSQL and makes no texts.
inline void compareWithBareList(Connection& conn, DocumentListWindow& list, int runs, const char* firstGoal = "",
                                const char* fullGoal = "", const PlainFromRow& plainFromRow = {})
{
    QVariantList params;
    const QString sql = list.listStatement(params);
    const QSize size = list.CxbbGrid.viewport()->size();
    // QORV_BENCH_ONLY=list (or bare, or model): only the list's loads (or only the fair bare's, or
    // the bare QSqlQueryModel's), `runs` times, and the process's peak memory, for a comparison of
    // two such processes; first the heap the list's rows hold beside the bare model's.
    const QByteArray only = qgetenv("QORV_BENCH_ONLY");
    // QORV_BENCH_ONLY=resident: the resident set the list's shown rows hold beside the bare
    // model's, each in a process of its own (printResidentBesideModel).
    if (only == "resident") {
        timeDocumentList(list);
        printResidentBesideModel(conn, list, sql, params, std::max(runs, 5));
        return;
    }
    if (only == "list" || only == "bare" || only == "model") {
        // The list's columns are set by its first load, before the peak starts.
        timeDocumentList(list);
        const BareColumns shown = listColumns(list, nullptr, plainFromRow);
        // The peak counts from the resident memory before the first load: what the loads added.
        printHeldBesideModel(conn, list, sql, params);
        const bool reset = resetPeakMB();
        const double before = statusMB("VmRSS:");
        for (int i = 0; i < runs; ++i)
            only == "list"       ? timeDocumentList(list)
                : only == "bare" ? fairBareList(conn, sql, size, params, 100, shown)
                                 : bareList(conn, sql, size, false, params);
        std::printf("  peak memory with the %s's loads only: %.1f MB, %.1f MB above the %.1f MB before them%s\n",
                    only.constData(), peakMB(), peakMB() - before, before,
                    reset ? "" : " (the peak could not be started again: it may be the fill's)");
        return;
    }
    const ListBesideBare f = bestBesideBare(conn, list, sql, params, runs, true, plainFromRow);
    printBesideBare(f, firstGoal, fullGoal);
    std::printf("  rows: bare %d, list %d, cap %d (best of %d runs)\n", f.bare.rows, f.list.rows, list.rowCap(), runs);
    int left = 0;
    const BareColumns shown = listColumns(list, &left, plainFromRow);
    std::printf("  cells a row: %d by the loader, %d by the window's row fill, made alike by the bare",
                int(shown.columns.size()), int(shown.filled.size()));
    if (left > 0)
        std::printf("; %d made from several fields, which the bare leaves empty", left);
    std::printf("\n");
}

}   // namespace qorv::bench
