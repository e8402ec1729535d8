#pragma once

// What the list benchmarks share: the clock on a view's first paint, the best-of-runs figures and
// the bare QSqlQueryModel + QTableView a list is measured against.
//
// First paint: from the start of the load until the first paint event of the view's viewport has
// been handled, the event loop running in between. All rows in: until every row is in the view
// (the bare model fetched until it can fetch no more; the list's loader done).

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "tests/support/bench_setup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QSize>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace qorv::bench {

// Time (ms from `clock`) of the first paint event of a viewport, once armed.
class PaintWatch : public QObject
{
public:
    QElapsedTimer* clock = nullptr;
    double paintedMs = -1;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const bool r = QObject::eventFilter(o, e);
        if (clock && paintedMs < 0 && e->type() == QEvent::Paint) {
            // The paint itself runs after this filter: hand the event on now
            // (through the view's own filter, still inside the paint), then
            // read the clock.
            o->removeEventFilter(this);
            QCoreApplication::sendEvent(o, e);
            paintedMs = clock->nsecsElapsed() / 1e6;
            return true;
        }
        return r;
    }
};

inline void waitPainted(const PaintWatch& watch)
{
    while (watch.paintedMs < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// One run's figures in ms, or the best of several runs.
struct Figures
{
    double firstPaint = 1e300;
    double allRows = 1e300;
    double allTexts = 1e300;   // the bare model only, when asked for
    int rows = 0;
    void keepBest(const Figures& f)
    {
        firstPaint = std::min(firstPaint, f.firstPaint);
        allRows = std::min(allRows, f.allRows);
        allTexts = std::min(allTexts, f.allTexts);
        rows = f.rows;
    }
};

// Shows `w` and waits until the platform has exposed it.
inline void showExposed(QWidget& w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        std::printf("window not exposed\n");
    QCoreApplication::processEvents();
}

// Times a list's load: `start()` starts it, `done()` tells when every row is in; the first paint
// is the one of `viewport`.
template <typename Start, typename Done>
Figures timeLoad(QWidget* viewport, Start start, Done done)
{
    PaintWatch watch;
    viewport->installEventFilter(&watch);
    QElapsedTimer clock;
    clock.start();
    watch.clock = &clock;
    start();
    waitPainted(watch);
    Figures f;
    f.firstPaint = watch.paintedMs;
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    f.allRows = clock.nsecsElapsed() / 1e6;
    return f;
}

// A bare QSqlQueryModel in a QTableView of `size` reading `sql`, its "?" bound to `params` as
// the data layer binds them. With `everyText` it also asks for every cell's text once
// (allTexts): the bare model holds its rows without turning them into texts, which shows what
// that costs.
inline Figures bareList(Connection& conn, const QString& sql, QSize size, bool everyText = false,
                        const QVariantList& params = {})
{
    QTableView view;
    view.resize(size);
    showExposed(view);
    PaintWatch watch;
    view.viewport()->installEventFilter(&watch);
    QSqlQueryModel model;
    QElapsedTimer clock;
    clock.start();
    watch.clock = &clock;
    if (params.isEmpty()) {
        model.setQuery(QSqlQuery(sql, conn.qtDatabase()));
    } else {
        QSqlQuery q(conn.qtDatabase());
        if (!q.prepare(sql))
            throw DbError(DbError::Other, q.lastError().text());
        for (const QVariant& v : params)
            q.addBindValue(v);
        if (!q.exec())
            throw DbError(DbError::Other, q.lastError().text());
        model.setQuery(std::move(q));
    }
    view.setModel(&model);
    waitPainted(watch);
    Figures f;
    f.firstPaint = watch.paintedMs;
    while (model.canFetchMore())
        model.fetchMore();
    QCoreApplication::processEvents();
    f.allRows = clock.nsecsElapsed() / 1e6;
    f.rows = model.rowCount();
    if (everyText) {
        qsizetype chars = 0;
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                chars += model.data(model.index(r, c)).toString().size();
        f.allTexts = clock.nsecsElapsed() / 1e6;
        if (chars < 0)
            std::printf("impossible\n");
    }
    return f;
}

// Prints `sql` and the engine's plan of it (on PostgreSQL the plan as run, with the time of its
// first row and of its last). EXPLAIN takes no bound values on PostgreSQL: the statement
// comes with its values written in.
inline void printPlan(Connection& conn, const QString& sql)
{
    QSqlQuery q(conn.qtDatabase());
    std::printf("  statement: %s\n", qPrintable(sql));
    if (q.exec((conn.isPostgres() ? QStringLiteral("EXPLAIN (ANALYZE) ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql))
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            std::printf("  plan: %s\n", qPrintable(cells.join(QLatin1Char(' '))));
        }
}

// Runs `run(engine)` on SQLite, then on PostgreSQL when the environment names the test server.
// 0, or 1 after a database error (printed).
template <typename Run>
int runOnEngines(Run run)
{
    const bool pg = test::postgresAskedFor();
    try {
        // QORV_BENCH_SERVER_ONLY set (with the server named) skips SQLite.
        if (!pg || !qEnvironmentVariableIsSet("QORV_BENCH_SERVER_ONLY"))
            run("sqlite");
        if (pg)
            run("postgresql");
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

} // namespace qorv::bench
