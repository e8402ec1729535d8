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

#include <QFile>

#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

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

// The process's peak resident memory in MB (Linux VmHWM), -1 when unknown.
inline double peakMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

inline Figures timeDocumentList(DocumentListWindow& list, bool firstRowsApart = false)
{
    int rows = -1;
    auto* loader = list.findChild<ListLoader*>();
    const auto c = QObject::connect(loader, &ListLoader::loaded, [&](int n) { rows = n; });
    // The first screen is the first paint that shows a row of the statement's own result (or
    // the load's end). The list paints its empty grid before its first row; on PostgreSQL its
    // first screen comes from a query of its own for the first rows (the statement under a
    // LIMIT of four screens, ListLoader), so a row of the statement's result is one past those.
    int shownFirst = -1;
    Figures f = timeLoad(
        list.CxbbGrid.viewport(),
        [&] {
            list.RefreshList(true);
            shownFirst = loader->rowsIn();
        },
        [&] {
            if (rows < 0)
                return false;
            QCoreApplication::processEvents();
            return true;
        },
        [&] {
            if (rows >= 0)
                return true;
            if (firstRowsApart)
                return loader->rowsIn() > 4 * shownFirst;
            const int first = list.CxbbGrid.fixedRows();
            return list.isDataRow(first) || list.isDataRow(first + 1);
        });
    QObject::disconnect(c);
    f.rows = rows;
    return f;
}

// Prints the two lines of figures; `firstGoal` and `fullGoal` (when given) follow the ratios. The
// ratio is to the fair bare (fairBareList); the bare QSqlQueryModel's figures follow for
// comparison: it takes the whole result before its first row on PostgreSQL and makes no texts.
inline void compareWithBareList(Connection& conn, DocumentListWindow& list, int runs, const char* firstGoal = "",
                                const char* fullGoal = "")
{
    QVariantList params;
    const QString sql = list.listStatement(params);
    const QSize size = list.CxbbGrid.viewport()->size();
    // On PostgreSQL a statement with values has its first screen read apart (ListLoader).
    const bool apart = conn.isPostgres() && !params.isEmpty();
    // QORV_BENCH_ONLY=list (or bare): only the list's loads (or only the fair bare's), `runs`
    // times, and the process's peak memory, for a comparison of two such processes.
    const QByteArray only = qgetenv("QORV_BENCH_ONLY");
    if (only == "list" || only == "bare") {
        for (int i = 0; i < runs; ++i)
            only == "list" ? timeDocumentList(list, apart) : fairBareList(conn, sql, size, params);
        std::printf("  peak memory with the %s's loads only: %.1f MB\n", only.constData(), peakMB());
        return;
    }
    fairBareList(conn, sql, size, params);
    bareList(conn, sql, size, false, params);
    timeDocumentList(list, apart);
    Figures b, m, s;
    for (int i = 0; i < runs; ++i) {
        b.keepBest(fairBareList(conn, sql, size, params));
        m.keepBest(bareList(conn, sql, size, false, params));
        s.keepBest(timeDocumentList(list, apart));
    }
    std::printf("  %-26s %12s %12s %8s %12s\n", "", "bare", "list", "ratio", "model");
    std::printf("  %-26s %9.1f ms %9.1f ms %7.2fx %9.1f ms%s\n", "first screen", b.firstPaint, s.firstPaint,
                s.firstPaint / b.firstPaint, m.firstPaint, firstGoal);
    std::printf("  %-26s %9.1f ms %9.1f ms %7.2fx %9.1f ms%s\n", "full load", b.allRows, s.allRows,
                s.allRows / b.allRows, m.allRows, fullGoal);
    std::printf("  rows: bare %d, list %d, cap %d (best of %d runs)\n", b.rows, s.rows, list.rowCap(), runs);
}

}   // namespace qorv::bench
