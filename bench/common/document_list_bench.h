#pragma once

// A document list window's load beside the bare model on the statement it sends: the list's
// load timed from RefreshList (its conditions kept) until its loader says every row is in, and
// the fair bare and the bare QSqlQueryModel on the same text, values and row cap in a view of the
// same size; one warm-up of each, then the best of `runs`, printed as first screen and full load
// with ratios.
// Header-only: a bench links common_doclist and Qt6::Sql itself.

#include "bench/common/bench_frame.h"
#include "bench/common/list_bench.h"
#include "bench/common/timing.h"
#include "common/forms/doclist/document_list_window.h"
#include "common/forms/list/list_loader.h"
#include "platform/db/install_settings.h"
#include "platform/host/host.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace qorv::bench {

// A list window with its condition dialog as the function key leaves them, the dialog's OK given
// after `prepare` set its boxes; the load that OK asked for is left to the timing, or with
// `windowLoads` to the window's own tick, as the program runs it.
template <class List, class Query> struct OpenedList
{
    std::unique_ptr<List> list;
    Query* query = nullptr;
};

template <class List, class Query>
OpenedList<List, Query> openDocumentList(LibraryFrame& frame, const std::function<void(Query&)>& prepare,
                                         bool windowLoads = false)
{
    OpenedList<List, Query> o;
    o.list = std::make_unique<List>(frame);
    o.list->setAttribute(Qt::WA_DeleteOnClose, false);
    o.query = new Query(frame, o.list.get());
    o.list->setQueryDialog(o.query);
    showExposed(*o.list);
    prepare(*o.query);
    o.query->QdCommand->click();
    if (!windowLoads)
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
// fill before it. The heap freed before goes back to the system first (returnFreedMemory()), so
// that a load does not grow into memory the process held already. False where the system does not
// allow it.
inline bool resetPeakMB()
{
    returnFreedMemory();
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

// What a program holds once a list window has shown its rows, beside a bare program holding the
// same rows in a QSqlQueryModel: each side a program of its own, this bench started again
// (QORV_BENCH_RESIDENT_SIDE, runResidentSide()) on the account set it filled, so that each
// figure is that program's own resident set (VmRSS, the heap, the driver's buffers and what the
// engine's library took all counted) from before its window opens to its rows shown, and the
// peak (VmHWM) over the same span. The list's side opens the window as the program does (its
// condition dialog's OK, the load from the window's own tick to its last row); the bare's reads
// the list's statement with its values on a QSqlQueryModel in a QTableView of the window's size,
// every row fetched. Both start from the same point: the application made, the connection open,
// the heap freed before given back. `rounds` of each, taking turns, the medians with their range.
struct ResidentFigure
{
    double added = -1;    // VmRSS, rows shown, less before the window opened (MB)
    double peak = -1;     // VmHWM over the same span, less before (MB)
    double before = -1;   // VmRSS before the window opened (MB)
    int rows = -1;
};

namespace detail {

inline const char* const kResidentSide = "QORV_BENCH_RESIDENT_SIDE";
inline const char* const kResidentDatabase = "QORV_BENCH_RESIDENT_DATABASE";
inline const char* const kResidentWindow = "QORV_BENCH_RESIDENT_WINDOW";

// The process's memory before a window opens: events settled, the freed heap given back, the
// peak started again from here.
inline double residentBefore()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    resetPeakMB();
    return statusMB("VmRSS:");
}

// The figure of a side once its rows are shown: events settled (the last paints), then the
// resident set and the peak less `before`; printed as the side's one line for the bench.
inline void printResidentSide(double before, int rows)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::printf("resident %.3f %.3f %.3f %d\n", statusMB("VmRSS:") - before, peakMB() - before, before, rows);
    std::fflush(stdout);
}

inline ResidentFigure residentOfProgram(const QString& side, const QString& database, const QString& window,
                                        const QByteArray& input)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kResidentSide), side);
    env.insert(QString::fromLatin1(kResidentDatabase), database);
    env.insert(QString::fromLatin1(kResidentWindow), window);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {});
    ResidentFigure f;
    if (!p.waitForStarted())
        return f;
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(600000);
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("resident ")) {
            const QList<QByteArray> v = line.mid(9).split(' ');
            if (v.size() == 4)
                f = {v.at(0).toDouble(), v.at(1).toDouble(), v.at(2).toDouble(), v.at(3).toInt()};
        }
    return f;
}

}   // namespace detail

// Whether this process is a side of printResidentBesideModel's measure.
inline bool isResidentSide() { return qEnvironmentVariableIsSet(detail::kResidentSide); }
// The grid code of the list window that side measures, for a bench of several windows.
inline QString residentWindow() { return qEnvironmentVariable(detail::kResidentWindow); }

// A side of printResidentBesideModel's measure, as this bench's program started again: on the
// account set the bench filled (its settings file named in the environment), `makeFrame` the
// library's frame on a connection of the suite, `open` the list window with its condition
// dialog's OK given and its load left to the window. The list's side measures from before
// `open` to its last row shown; the bare's reads the statement, values and view size the bench
// sent on its input. 0, or 1 after a database error (printed).
inline int runResidentSide(const std::function<std::unique_ptr<BenchFrame>(std::shared_ptr<Connection>)>& makeFrame,
                           const std::function<std::unique_ptr<DocumentListWindow>(LibraryFrame&)>& open)
{
    try {
        const InstallSettings settings = InstallSettings::current();
        auto conn = std::make_shared<Connection>(Connection::open(
            ConnectionText::build(QStringLiteral("127.0.0.1"), qEnvironmentVariable(detail::kResidentDatabase)),
            InstallSettings::suiteUser(), settings.suitePassword, settings));
        if (qEnvironmentVariable(detail::kResidentSide) == QLatin1String("model")) {
            QFile in;
            if (!in.open(stdin, QIODevice::ReadOnly))
                return 1;
            QDataStream data(in.readAll());
            QString sql;
            QVariantList params;
            QSize size;
            data >> sql >> params >> size;
            const double before = detail::residentBefore();
            QTableView view;
            view.resize(size);
            showExposed(view);
            QSqlQueryModel model;
            model.setQuery(runBare(*conn, sql, params, false));
            view.setModel(&model);
            while (model.canFetchMore())
                model.fetchMore();
            detail::printResidentSide(before, model.rowCount());
            return 0;
        }
        // The window's program keeps the freed top of its heap from its start, as Deskhall does.
        keepFreedHeapTop();
        std::unique_ptr<BenchFrame> frame = makeFrame(conn);
        const double before = detail::residentBefore();
        std::unique_ptr<DocumentListWindow> list = open(*frame);
        auto* loader = list->findChild<ListLoader*>();
        int rows = -1;
        QObject::connect(loader, &ListLoader::loaded, [&](int n) { rows = n; });
        while (rows < 0 && (loader->isLoading() || list->Timer1->isActive()))
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        detail::printResidentSide(before, rows < 0 ? loader->rowsIn() : rows);
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

// The measure of runResidentSide's two programs on the account set `database` (the window
// of the grid code `window`; its statement `sql` with `params` for the bare, its view of `size`), and the
// lines of figures. A bench whose main starts no side (runResidentSide) ends here in its side.
inline void printResidentBesideModel(const QString& database, const QString& window, const QString& sql,
                                     const QVariantList& params, QSize size, int rounds)
{
    if (isResidentSide()) {
        std::fprintf(stderr, "this bench measures no window as a program of its own\n");
        std::exit(1);
    }
    QByteArray input;
    {
        QDataStream data(&input, QIODevice::WriteOnly);
        data << sql << params << size;
    }
    std::vector<ResidentFigure> ours, bare;
    for (int i = 0; i < rounds; ++i) {
        const auto listSide = [&] {
            ours.push_back(detail::residentOfProgram(QStringLiteral("list"), database, window, {}));
        };
        const auto modelSide = [&] {
            bare.push_back(detail::residentOfProgram(QStringLiteral("model"), database, window, input));
        };
        if (i % 2) {
            modelSide();
            listSide();
        } else {
            listSide();
            modelSide();
        }
    }
    const auto median = [](const std::vector<ResidentFigure>& v, double ResidentFigure::*of) {
        std::vector<double> values;
        for (const ResidentFigure& f : v)
            values.push_back(f.*of);
        return medianOf(values);
    };
    const auto spread = [](const std::vector<ResidentFigure>& v, double ResidentFigure::*of) {
        const auto [low, high] = std::minmax_element(
            v.begin(), v.end(), [&](const ResidentFigure& a, const ResidentFigure& b) { return a.*of < b.*of; });
        return QStringLiteral("%1-%2").arg((*low).*of, 0, 'f', 1).arg((*high).*of, 0, 'f', 1);
    };
    const double o = median(ours, &ResidentFigure::added), b = median(bare, &ResidentFigure::added);
    const double op = median(ours, &ResidentFigure::peak), bp = median(bare, &ResidentFigure::peak);
    std::printf("  resident set from before the window opens to its rows shown, each side a program of its own (%d "
                "rounds): list %.1f MB [%s], bare QSqlQueryModel %.1f MB [%s]; ratio %.2f (goal <= 1.00)\n",
                rounds, o, qPrintable(spread(ours, &ResidentFigure::added)), b,
                qPrintable(spread(bare, &ResidentFigure::added)), o / b);
    std::printf("  peak over the same span: list %.1f MB, bare %.1f MB; ratio %.2f; rows list %d, model %d; the "
                "programs held %.1f and %.1f MB before\n",
                op, bp, op / bp, ours.front().rows, bare.front().rows, median(ours, &ResidentFigure::before),
                median(bare, &ResidentFigure::before));
}

// Prints the two lines of figures; `firstGoal` and `fullGoal` (when given) follow the ratios. The
// ratio is to the fair bare (fairBareList, making the texts of the list's own grid columns); the
// bare QSqlQueryModel's figures follow for comparison: it takes the whole result before its first
// row on PostgreSQL and makes no texts.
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
        printResidentBesideModel(conn.databaseName(), list.options().gridCode, sql, params, list.size(),
                                 std::max(runs, 5));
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
