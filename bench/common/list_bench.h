#pragma once

// What the list benchmarks share: the clock on a view's first paint, the best-of-runs figures,
// the fair bare a list is measured against (fairBareList) and the bare QSqlQueryModel +
// QTableView shown beside it.
//
// First paint: from the start of the load until the first paint event of the view's viewport has
// been handled, the event loop running in between. All rows in: until every row is in the view
// (the bare model fetched until it can fetch no more; the list's loader done).
//
// A bench that takes only its count of rows and its runs from the command line and runs one
// routine per engine says so in one line:
//
//   return bench::runCounted(app, argc, argv, {"ledger benchmark", "work orders", 10000, 5}, run);

#include "bench/common/window_bench.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/engine_text.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "common/forms/doclist/list_window_parts.h"
#include "common/forms/list/list_loader.h"
#include "tests/support/bench_setup.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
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
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace qorv::bench {

// Time (ms from `clock`) of the first paint event of a viewport, once armed; with `ready`, of the
// first one while it holds (a paint of the view still empty does not count).
class PaintWatch : public QObject
{
public:
    QElapsedTimer* clock = nullptr;
    double paintedMs = -1;
    std::function<bool()> ready;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const bool r = QObject::eventFilter(o, e);
        if (clock && paintedMs < 0 && e->type() == QEvent::Paint && (!ready || ready())) {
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

// The table the list benchmarks print their figures in: a head line naming the columns (the
// bare, the one measured beside it, their ratio and, in a table with it, the bare model), then
// a line a figure in milliseconds; `after` ends a line (a goal). The first column is
// `nameWidth` wide.
class FigureTable
{
public:
    FigureTable(int nameWidth, const char* measured, bool withModel)
        : width_(nameWidth), measured_(measured), withModel_(withModel)
    { }

    void head() const
    {
        std::printf("  %-*s %12s %12s %8s", width_, "", "bare", measured_, "ratio");
        if (withModel_)
            std::printf(" %12s", "model");
        std::printf("\n");
    }

    void line(const char* what, double bare, double measured, const char* after = "") const
    {
        std::printf("  %-*s %9.1f ms %9.1f ms %7.2fx%s\n", width_, what, bare, measured, measured / bare, after);
    }

    void line(const char* what, double bare, double measured, double model, const char* after = "") const
    {
        std::printf("  %-*s %9.1f ms %9.1f ms %7.2fx %9.1f ms%s\n", width_, what, bare, measured, measured / bare,
                    model, after);
    }

private:
    int width_;
    const char* measured_;
    bool withModel_;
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
// is the one of `viewport`, with `ready` the first one once it holds (the first row shown).
template <typename Start, typename Done>
Figures timeLoad(QWidget* viewport, Start start, Done done, std::function<bool()> ready = {})
{
    PaintWatch watch;
    watch.ready = std::move(ready);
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

// A QTableView of `size`, shown, with the clock on its first paint started.
struct ClockedView
{
    QTableView view;
    PaintWatch watch;
    QElapsedTimer clock;
    explicit ClockedView(QSize size)
    {
        view.resize(size);
        showExposed(view);
        view.viewport()->installEventFilter(&watch);
        clock.start();
        watch.clock = &clock;
    }
};

// `sql` prepared as the engine gets it from the data layer (engineStatementText: on PostgreSQL a
// column's LIKE rewritten), its "?" bound to `params` as the data layer binds them (boundValue: a
// date as "yyyy-MM-dd 00:00:00"), and run; without values run as it is, as the data layer runs it.
// Numbers are read as doubles, as the data layer reads them.
inline QSqlQuery runBare(Connection& conn, const QString& sql, const QVariantList& params, bool forwardOnly)
{
    QSqlQuery q(conn.qtDatabase());
    q.setForwardOnly(forwardOnly);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    const QString text = engineStatementText(conn.engine(), sql);
    if (params.isEmpty()) {
        if (!q.exec(text))
            throw DbError(DbError::Other, q.lastError().text());
        return q;
    }
    if (!q.prepare(text))
        throw DbError(DbError::Other, q.lastError().text());
    for (int i = 0; i < params.size(); ++i)
        q.addBindValue(boundValue(params.at(i), i));
    if (!q.exec())
        throw DbError(DbError::Other, q.lastError().text());
    return q;
}

// A bare QSqlQueryModel in a QTableView of `size` reading `sql`, its "?" bound to `params` as
// the data layer binds them. With `everyText` it also asks for every cell's text once
// (allTexts): the bare model holds its rows without turning them into texts, which shows what
// that costs.
inline Figures bareList(Connection& conn, const QString& sql, QSize size, bool everyText = false,
                        const QVariantList& params = {})
{
    ClockedView v(size);
    QSqlQueryModel model;
    model.setQuery(runBare(conn, sql, params, false));
    v.view.setModel(&model);
    waitPainted(v.watch);
    Figures f;
    f.firstPaint = v.watch.paintedMs;
    while (model.canFetchMore())
        model.fetchMore();
    QCoreApplication::processEvents();
    f.allRows = v.clock.nsecsElapsed() / 1e6;
    f.rows = model.rowCount();
    if (everyText) {
        qsizetype chars = 0;
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                chars += model.data(model.index(r, c)).toString().size();
        f.allTexts = v.clock.nsecsElapsed() / 1e6;
        if (chars < 0)
            std::printf("impossible\n");
    }
    return f;
}

// The rows of a bare list held as the texts its cells show, for a QTableView.
class TextRowsModel : public QAbstractTableModel
{
public:
    explicit TextRowsModel(int columns) : m_columns(columns) { }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        return m_rows.at(index.row()).at(index.column());
    }
    void append(QVector<QStringList>&& rows)
    {
        if (rows.isEmpty())
            return;
        const int first = int(m_rows.size());
        beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
        m_rows.append(std::move(rows));
        endInsertRows();
    }
    const QVector<QStringList>& rows() const { return m_rows; }

private:
    int m_columns;
    QVector<QStringList> m_rows;
};

// The text a list shows in a grid column for a value read, made plainly as the list's loader makes
// it (ListColumn's flags): a check box "True" or empty; NULL empty; a date "yyyy-MM-dd" at
// midnight, else with its time; a number 0 empty where the column says so; a double in its
// shortest form, a whole number in its digits; a text trimmed unless the column says otherwise,
// an operator label cut to the name after its last ".".
inline QString bareCellText(const ListColumn& c, const QVariant& v)
{
    if (c.check) {
        if (v.isNull())
            return QString();
        bool on = false;
        if (v.typeId() == QMetaType::Bool)
            on = v.toBool();
        else if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed().toLower();
            bool number = false;
            on = t == QLatin1String("true") || (t.toDouble(&number) != 0.0 && number);
        } else
            on = v.toDouble() != 0.0;
        return on ? QStringLiteral("True") : QString();
    }
    if (v.isNull())
        return QString();
    if (c.date) {
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString();
            return t.size() == 19 && t.endsWith(QLatin1String(" 00:00:00")) ? t.left(10) : t.trimmed();
        }
        const QDateTime d = v.toDateTime();
        if (!d.isValid())
            return v.toString().trimmed();
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("yyyy-MM-dd"))
                                       : d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    if (c.zeroEmpty) {
        bool number = false;
        if (v.toDouble(&number) == 0 && number)
            return QString();
    }
    switch (v.typeId()) {
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Int:
    case QMetaType::LongLong: return QString::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(v.toULongLong());
    default: break;
    }
    QString text = v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                                      : v.toString();
    if (c.trim || c.afterDot)
        text = text.trimmed();
    if (c.afterDot)
        text = text.mid(text.lastIndexOf(QLatin1Char('.')) + 1);
    return text;
}

// A cell a list window makes in its own row fill, after its loader's columns: its grid column,
// its result column (and the one subtracted, or the one it is a percentage of), how its text is
// made, and the total it adds to (-1 none).
struct BareFilledCell
{
    enum Kind {
        Text,             // trimmed
        Date,             // as bareCellText's dates
        NameAfterDot,     // trimmed, the name after the last "."
        Number,           // the shortest form, 0 when empty
        NumberNotZero,    // field (- minus) in the shortest form, empty when 0 or NULL
        AsDelivered,      // the value as numberText writes it, empty when 0 or NULL
        NegatedNotZero,   // the value with its sign reversed, empty when 0 or NULL
        TrueFalse,        // "True", "False", empty when NULL
        Pattern,          // Format(value, pattern), empty when NULL
        Percent,          // field x 100 / of by "###0." and the amount decimals, empty when either <= 0
        DocumentNumber,   // 1 for the first row, one more whenever the field differs from the row above's
        Made,             // the list's own routine `make` of the value
        Fields,           // `fromFields` of the values of `fields`, in their order
    };
    Kind kind = Text;
    int col = -1;
    QString field, minus, of, pattern;
    int total = -1;
    std::function<QString(const QVariant&)> make;
    // Fields: a cell the window makes from several fields of the row, made by a plain routine of
    // the bench's from those fields' values.
    QStringList fields;
    std::function<QString(const QVariantList& values)> fromFields;
};

// The grid columns of a fair bare: the list's own (ListLoader::columns()) in a grid of
// `gridColumns`, then the cells of the window's row fill (`filled`, percentages with
// `amountDecimals`); none given, every result column in a column of its own, trimmed.
struct BareColumns
{
    QList<ListColumn> columns;
    int gridColumns = 0;
    QVector<BareFilledCell> filled;
    int amountDecimals = 2;
};

inline QString bareNumberText(double n) { return QString::number(n, 'g', QLocale::FloatingPointShortest); }

// The fair bare's state over one load of the cells of a row fill: the running document number
// and the totals.
struct BareFillState
{
    QVariant runningId;
    int runningNumber = 0;
    QVector<double> totals;
};

// The text of a row fill's cell for the values of its fields (`minus` and `of` null when the cell
// names none), as the list window makes it.
inline QString bareFilledText(const BareFilledCell& c, const QVariant& v, const QVariant& minus, const QVariant& of,
                              int amountDecimals, BareFillState& state)
{
    std::optional<double> n;
    QString text;
    switch (c.kind) {
    case BareFilledCell::Text: text = v.toString().trimmed(); break;
    case BareFilledCell::Date: text = bareCellText(ListColumn {0, QString(), false, true, false, true}, v); break;
    case BareFilledCell::NameAfterDot: {
        const QString t = v.toString().trimmed();
        text = t.mid(t.lastIndexOf(QLatin1Char('.')) + 1);
        break;
    }
    case BareFilledCell::Made: text = c.make ? c.make(v) : QString(); break;
    case BareFilledCell::Fields: break;   // made by fairBareList from the cell's fields
    case BareFilledCell::Pattern:
        n = storedNumber(v);
        if (n)
            text = Format(*n, c.pattern);
        break;
    case BareFilledCell::Number:
        n = storedNumber(v).value_or(0);
        text = bareNumberText(*n);
        break;
    case BareFilledCell::NegatedNotZero:
        n = storedNumber(v);
        if (n && *n != 0) {
            n = -*n;
            text = bareNumberText(*n);
        }
        break;
    case BareFilledCell::TrueFalse:
        if (const std::optional<double> flag = storedNumber(v))
            text = *flag != 0 ? QStringLiteral("True") : QStringLiteral("False");
        break;
    case BareFilledCell::Percent: {
        const double part = storedNumber(v).value_or(0), whole = storedNumber(of).value_or(0);
        if (part > 0 && whole > 0)
            text = Format(part * 100 / whole,
                          QStringLiteral("###0.") + QString(std::max(amountDecimals, 0), QLatin1Char('0')));
        break;
    }
    case BareFilledCell::DocumentNumber:
        if (state.runningNumber == 0 || v != state.runningId) {
            state.runningId = v;
            ++state.runningNumber;
        }
        text = QString::number(state.runningNumber);
        break;
    case BareFilledCell::AsDelivered:
        n = storedNumber(v);
        if (n && *n != 0)
            text = numberText(*n);
        break;
    case BareFilledCell::NumberNotZero:
        n = storedNumber(v);
        if (n && !c.minus.isEmpty()) {
            const std::optional<double> m = storedNumber(minus);
            n = m ? std::optional<double>(*n - *m) : std::nullopt;
        }
        if (n && *n != 0)
            text = bareNumberText(*n);
        break;
    }
    if (c.total >= 0 && n) {
        if (state.totals.size() <= c.total)
            state.totals.resize(c.total + 1);
        state.totals[c.total] += *n;
    }
    return text;
}

// The fair bare of a list: what a list's loader does, written plainly. The statement as the data
// layer sends it on a forward-only QSqlQuery (runBare: the engine's text, the values bound as the
// data layer binds them), so that on PostgreSQL the first rows come before the last; each row's
// texts made as it is read, one a grid column, for the grid columns only, as the list makes them
// (bareCellText), then the cells of the window's row fill as the window makes them
// (bareFilledText: its Format patterns and its own routines called, the totals summed); the
// first `firstScreen` rows shown and painted in a QTableView of `size`, then the rest read and
// put. allTexts is allRows: every text is made by then. It does not colour or outline the rows,
// and adds no total row or count label at the end. Like a list that is loaded again, it keeps
// the rows of its last load until its first screen is painted, then frees them in the timed
// span before it puts the rest (the grid frees the rows it dropped once the next were painted).
// `putTexts`, when given, gets the texts of every row it put, one a grid column.
inline Figures fairBareList(Connection& conn, const QString& sql, QSize size, const QVariantList& params = {},
                            int firstScreen = 100, const BareColumns& shown = {},
                            QVector<QStringList>* putTexts = nullptr)
{
    // The rows of the last load, as the list keeps them until it is loaded again.
    static std::unique_ptr<TextRowsModel> lastLoad;
    ClockedView v(size);
    QSqlQuery q = runBare(conn, sql, params, true);
    const QSqlRecord record = q.record();
    QList<ListColumn> columns = shown.columns;
    int gridColumns = shown.gridColumns;
    if (columns.isEmpty()) {
        for (int c = 0; c < record.count(); ++c)
            columns.append(ListColumn {c, record.fieldName(c)});
        gridColumns = record.count();
    }
    // Each grid column's result column, found without regard to case as the loader finds it.
    QList<int> fields;
    for (const ListColumn& c : std::as_const(columns)) {
        int field = -1;
        for (int i = 0; i < record.count() && field < 0; ++i)
            if (record.fieldName(i).compare(c.field, Qt::CaseInsensitive) == 0)
                field = i;
        if (field < 0)
            throw DbError(DbError::Other, QStringLiteral("The result has no column %1.").arg(c.field));
        fields << field;
    }
    const auto fieldOf = [&](const QString& name) {
        if (name.isEmpty())
            return -1;
        for (int i = 0; i < record.count(); ++i)
            if (record.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        throw DbError(DbError::Other, QStringLiteral("The result has no column %1.").arg(name));
    };
    struct FilledAt
    {
        int field, minus, of;
        QVector<int> fields;   // a Fields cell's
    };
    QVector<FilledAt> filledAt;
    for (const BareFilledCell& c : shown.filled) {
        FilledAt at {fieldOf(c.field), fieldOf(c.minus), fieldOf(c.of), {}};
        for (const QString& f : c.fields)
            at.fields << fieldOf(f);
        filledAt.push_back(std::move(at));
    }
    QVariantList fieldValues;
    BareFillState fillState;
    const auto valueAt = [&](int field) { return field < 0 ? QVariant() : q.value(field); };
    auto kept = std::make_unique<TextRowsModel>(gridColumns);
    TextRowsModel& model = *kept;
    v.view.setModel(&model);
    const auto put = [&](int most) {
        QVector<QStringList> rows;
        while ((most < 0 || rows.size() < most) && q.next()) {
            QStringList texts(gridColumns);
            for (qsizetype k = 0; k < columns.size(); ++k) {
                const int col = columns.at(k).col;
                if (col >= 0 && col < gridColumns)
                    texts[col] = bareCellText(columns.at(k), q.value(fields.at(k)));
            }
            for (qsizetype k = 0; k < shown.filled.size(); ++k) {
                const BareFilledCell& c = shown.filled.at(k);
                const FilledAt& at = filledAt.at(k);
                QString text;
                if (c.kind == BareFilledCell::Fields) {
                    fieldValues.clear();
                    for (const int f : at.fields)
                        fieldValues << valueAt(f);
                    text = c.fromFields(fieldValues);
                } else {
                    text = bareFilledText(c, valueAt(at.field), valueAt(at.minus), valueAt(at.of), shown.amountDecimals,
                                          fillState);
                }
                if (c.col >= 0 && c.col < gridColumns)
                    texts[c.col] = std::move(text);
            }
            rows.append(std::move(texts));
        }
        model.append(std::move(rows));
    };
    put(firstScreen);
    waitPainted(v.watch);
    Figures f;
    f.firstPaint = v.watch.paintedMs;
    lastLoad.reset();
    put(-1);
    QCoreApplication::processEvents();
    f.allRows = f.allTexts = v.clock.nsecsElapsed() / 1e6;
    f.rows = model.rowCount();
    if (putTexts)
        *putTexts = model.rows();
    v.view.setModel(nullptr);
    lastLoad = std::move(kept);
    return f;
}

// Prints `sql` and the engine's plan of it (on PostgreSQL the plan as run, with the time of its
// first row and of its last). EXPLAIN takes no bound values on PostgreSQL: the statement
// comes with its values written in.
inline void printPlan(Connection& conn, const QString& sql)
{
    QSqlQuery q(conn.qtDatabase());
    std::printf("  statement: %s\n", qPrintable(sql));
    if (q.exec((conn.isPostgres() ? QStringLiteral("EXPLAIN (ANALYZE) ") : QStringLiteral("EXPLAIN QUERY PLAN "))
               + sql))
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            std::printf("  plan: %s\n", qPrintable(cells.join(QLatin1Char(' '))));
        }
}

// Runs `run(engine)` on SQLite, then on PostgreSQL when the environment names the test server.
// 0, or 1 after a database error (printed).
template <typename Run> int runOnEngines(Run run)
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

// A benchmark over a number of rows, as its first line names it ("<name>: <count> <rows>, platform
// <platform>"), and the count and runs it takes where the command line names none.
struct CountedBench
{
    const char* name;
    const char* rows;
    int count;
    int runs;
};

// The count (argument 1) and the runs (argument 2) of the command line, the benchmark's first
// line, then `run(engine, count, runs)` on each engine (runOnEngines()).
template <typename Run>
int runCounted(const QApplication& app, int argc, char** argv, const CountedBench& counted, Run run)
{
    const int count = countArgument(argc, argv, 1, counted.count);
    const int runs = runsArgument(argc, argv, 2, counted.runs);
    std::printf("%s: %d %s, platform %s\n", counted.name, count, counted.rows, qPrintable(app.platformName()));
    return runOnEngines([&](const char* engine) { run(engine, count, runs); });
}

}   // namespace qorv::bench
