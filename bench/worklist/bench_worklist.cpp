// The work order list on 100,000 work orders of an account set made from the template: the
// list window as the function key opens it (its layout, row fill, colours and ListLoader, at most
// 10,000 work orders in number order) without conditions, under a query with conditions (a
// settlement state, letters of the customer name and a date range over most orders) and under
// the query dialog's first dates (the login day alone), each against a plain program reading the
// same rows with a statement of its own: the columns a row shows, its own terms for the same
// conditions (the opening day's range, the customer's LIKE, a partly settled order by the
// leading number of its received text), in number order up to the same limit, as the engine
// gets it from the data layer (on PostgreSQL a column's LIKE in the lower-case form the search
// indexes serve), read forward only through QSqlQuery, the cell texts and row colours made in
// plain code into a plain table model shown in a QTableView. The plain program puts the first
// 100 rows (the list's first screen) and lets the view paint, then reads the rest. First paint
// and all rows in, with ratios. After every run the texts of every row's cells are compared with
// the list's (WRONG when they differ). Figures only; nothing is asserted.
//
// The filled table is analysed before the lists run, as the server's autovacuum would have
// analysed a table that grew over months.
//
// SQLite always; PostgreSQL too when the environment names the test server
// (QORV_TEST_ENGINE=postgresql or QORV_TEST_PG_HOST/PORT, as for the tests).
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another (Xvfb). Optional arguments: work orders
// (100000), runs of each (3; the best run counts).

#include "bench/common/account_set.h"
#include "bench/common/timing.h"
#include "bench/common/list_bench.h"
#include "bench/common/window_bench.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/list/list_loader.h"
#include "common/windows/workorder/work_order_list.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/like_text.h"
#include "platform/db/statistics.h"
#include "platform/db/transaction.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <array>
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
        "ddbh, yjbh, ysdj, yszj, jieqing, bfjq, zdr, Checker, endCheck, jhrq, ifJZ, ifCY, ifBY, sfzdwf, "
        "ifJJ, RowVersion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, "
        "?, ?, ?, ?, 1)");
    for (int i = 0; i < orders; ++i) {
        const double qty = 100 + i % 900;
        const double due = (i % 50) * 120.5;
        const double paid = i % 3 == 0 ? 0 : i % 3 == 1 ? due / 2 : due;
        const QDate day = QDate(2025, 1, 1).addDays(i % 700);
        c.exec(insert,
               {QStringLiteral("SCD%1").arg(i, 9, 10, QLatin1Char('0')),
                day,
                QStringLiteral("业务员%1").arg(i % 20),
                QStringLiteral("客户%1印务").arg(i % 800),
                QStringLiteral("联系人%1").arg(i % 300),
                QStringLiteral("画册"),
                QStringLiteral("02%1").arg(i % 9 + 1, 2, 10, QLatin1Char('0')),
                QStringLiteral("产品%1").arg(i % 5000),
                qty,
                double(i % 4) * qty / 3,
                QStringLiteral("本"),
                QStringLiteral("A%1").arg(i % 6),
                i % 4 == 0 ? QStringLiteral("XS%1").arg(i) : QString(),
                QStringLiteral("P%1").arg(i % 999),
                1.25,
                due,
                QString::number(paid),
                QString::number(due - paid),
                QStringLiteral("制单%1").arg(i % 10),
                i % 2 ? QStringLiteral("审核员") : QString(),
                day.addDays(20),
                i % 41 == 0,
                i % 17 == 0,
                i % 23 == 0,
                i % 31 == 0,
                i % 7 == 0});
    }
    tx.commit();
}

// The bare's grid: 23 columns of texts (the layout keys "001" to "023" in key order), a back
// colour for each row and one for the delivery state cell.
class BareModel : public QAbstractTableModel
{
public:
    struct Line
    {
        std::array<QString, 23> cells;
        QColor row, state;
    };
    QVector<Line> lines;

    int rowCount(const QModelIndex& = {}) const override { return int(lines.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 23; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        const Line& l = lines.at(i.row());
        if (role == Qt::DisplayRole)
            return l.cells[size_t(i.column())];
        if (role == Qt::BackgroundRole) {
            const QColor& c = i.column() == 16 && l.state.isValid() ? l.state : l.row;
            return c.isValid() ? QVariant(c) : QVariant();
        }
        return {};
    }
    void append(QVector<Line>& more)
    {
        if (more.isEmpty())
            return;
        beginInsertRows({}, rowCount(), rowCount() + int(more.size()) - 1);
        lines += more;
        endInsertRows();
        more.clear();
    }
};

// A stored date-time as the list shows it: the day, with the time when it has one (SQLite
// gives the stored text "yyyy-MM-dd hh:mm:ss", PostgreSQL a QDateTime).
QString bareDate(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    const QString t = v.toString().trimmed();
    return t.endsWith(QLatin1String(" 00:00:00")) ? t.left(10) : t;
}

// The texts and colours of one work order, as the list's row fill makes them (the business
// library's options, two decimals), written plainly over the columns of workOrderListSql.
BareModel::Line bareLine(const QSqlQuery& q)
{
    enum {
        scdh,
        kdrq,
        khmc,
        yjzl,
        yjmc,
        yjsl,
        yjsla,
        yjslb,
        yjdw,
        Model,
        yszj,
        jieqing,
        ifJZ,
        ifCY,
        ifBY,
        sfzdwf,
        fhsl,
        ifJJ,
        ysdj,
        jbr,
        zdr,
        Checker,
        jhrq,
        khry,
        jzr,
        ddbh,
        jzje
    };
    auto text = [&](int c) { return q.value(c).toString().trimmed(); };
    auto number = [&](int c) { return q.value(c).toDouble(); };
    auto flag = [&](int c) { return q.value(c).toInt() != 0; };
    auto amount = [](double v) { return v != 0 ? QString::number(v, 'f', 2) : QString(); };
    BareModel::Line l;
    auto put = [&](int key, QString t) { l.cells[size_t(key - 1)] = std::move(t); };
    put(1, text(scdh));
    put(2, bareDate(q.value(kdrq)));
    put(3, text(khmc));
    put(4, text(yjzl));
    put(5, text(yjmc));
    put(6, QString::number(number(yjsl) + number(yjsla) + number(yjslb), 'g', 15));
    put(7, text(yjdw));
    put(21, text(Model));
    const double due = number(yszj), paid = number(jieqing);
    put(8, amount(due));
    put(9, amount(paid));
    const bool settled = q.value(ifJZ).isNull() || flag(ifJZ);
    put(10, settled ? QString() : amount(due - paid));
    const double ordered = number(yjsl), delivered = number(fhsl);
    // What was shipped of what was ordered, and the colour of its cell.
    if (ordered != 0 && delivered == 0) {
        put(17, QStringLiteral("未发货"));
        l.state = QColor(192, 255, 192);
    } else if (ordered > 0 && delivered < ordered) {
        put(17, QStringLiteral("部分发货"));
        l.state = QColor(255, 224, 192);
    } else if (ordered != 0 && delivered > ordered) {
        put(17, QStringLiteral("超量发货"));
        l.state = QColor(239, 255, 192);
    } else if (ordered != 0 && delivered == ordered) {
        put(17, QStringLiteral("全部发货"));
        l.state = QColor(255, 255, 192);
    }
    put(18, flag(ifJJ) ? QStringLiteral("√") : QString());
    put(16, number(ysdj) != 0 ? text(ysdj) : QString());
    put(20, text(jzr));
    put(23, number(jzje) != 0 ? QString::number(number(jzje), 'g', 15) : QString());
    put(12, text(jbr));
    put(13, text(zdr));
    put(14, text(Checker));
    put(15, bareDate(q.value(jhrq)));
    put(19, text(khry));
    put(22, text(ddbh));
    if (flag(ifJZ))
        l.row = QColor(255, 192, 255);
    if (flag(ifCY))
        l.row = QColor(250, 244, 217);
    if (flag(ifBY))
        l.row = QColor(250, 228, 233);
    if (flag(sfzdwf))
        l.row = QColor(202, 229, 195);
    return l;
}

// What the plain program asks for: the opening days from `from` to `to` (none when invalid),
// the customer names that hold `customer` (none when empty), and only partly settled orders.
struct PlainQuery
{
    QDate from, to;
    QString customer;
    bool partlySettled = false;
};

// The plain program's statement and its values: the columns a row shows under its own terms for
// the query, in number order up to the list's limit, as the engine gets it (PostgreSQL: a
// column's LIKE compares lower-case forms, which the search indexes serve).
QString plainText(const Connection& conn, const PlainQuery& p, QVariantList& values)
{
    QStringList terms;
    if (p.from.isValid()) {
        terms << QStringLiteral("kdrq >= ?");
        values << p.from.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    }
    if (p.to.isValid()) {
        terms << QStringLiteral("kdrq < ?");
        values << p.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    }
    if (!p.customer.isEmpty()) {
        terms << QStringLiteral("khmc LIKE ?");
        values << QStringLiteral("%") + p.customer + QStringLiteral("%");
    }
    if (p.partlySettled) {
        // The received amount is a text; its leading number is compared.
        const QString received = leadingNumberOf(QStringLiteral("jieqing"), conn.engine());
        terms << QStringLiteral("%1 > 0 AND %1 < COALESCE(yszj, 0) AND ifJZ = 0").arg(received);
    }
    QString sql =
        QStringLiteral("SELECT scdh, kdrq, khmc, yjzl, yjmc, yjsl, yjsla, yjslb, yjdw, Model, yszj, jieqing, "
                       "ifJZ, ifCY, ifBY, sfzdwf, fhsl, ifJJ, ysdj, jbr, zdr, Checker, jhrq, khry, jzr, ddbh, "
                       "jzje, jzyy FROM YW_printGD");
    if (!terms.isEmpty())
        sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY scdh LIMIT %1").arg(kWorkOrderListLimit);
    return conn.isPostgres() ? likeForPostgres(sql) : sql;
}

Figures bare(Connection& conn, const PlainQuery& p, QVector<BareModel::Line>* shown = nullptr)
{
    QVariantList values;
    const QString sql = plainText(conn, p, values);
    QTableView view;
    view.resize(1000, 600);
    BareModel model;
    view.setModel(&model);
    bench::showExposed(view);
    bench::PaintWatch watch;
    view.viewport()->installEventFilter(&watch);
    QElapsedTimer clock;
    clock.start();
    watch.clock = &clock;
    QSqlQuery q(conn.qtDatabase());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    bool ran = false;
    if (values.isEmpty()) {
        ran = q.exec(sql);
    } else if (q.prepare(sql)) {
        for (const QVariant& v : values)
            q.addBindValue(v);
        ran = q.exec();
    }
    if (!ran)
        throw DbError(DbError::Other, q.lastError().text());
    QVector<BareModel::Line> pending;
    while (pending.size() < 100 && q.next())
        pending.append(bareLine(q));
    model.append(pending);
    bench::waitPainted(watch);
    Figures f;
    f.firstPaint = watch.paintedMs;
    while (q.next())
        pending.append(bareLine(q));
    model.append(pending);
    QCoreApplication::processEvents();
    f.allRows = clock.nsecsElapsed() / 1e6;
    f.rows = model.rowCount();
    if (shown)
        *shown = model.lines;
    return f;
}

// The texts of the cells of the layout keys "001" to "023" of each row a list shows; a key the
// layout lacks is left out of the comparison (`keys`).
struct ShownRows
{
    std::array<bool, 23> keys {};
    QVector<std::array<QString, 23>> rows;
};

// The list window under the conditions `q` (none: every work order up to the limit); `shown`,
// when given, gets the texts of its rows after the timed load.
Figures suite(LibraryFrame& frame, const WorkOrderQuery& q, ShownRows* shown = nullptr)
{
    WorkOrderList list(frame, WorkOrderListOptions::ordervale());
    bench::showExposed(list);
    list.applyQuery(workOrderConditions(q, frame.connection().engine()));
    list.Timer1->stop();   // the tick's work is timed from here
    int rows = -1;
    QObject::connect(list.findChild<ListLoader*>(), &ListLoader::loaded, [&](int n) { rows = n; });
    Figures f = bench::timeLoad(
        list.CzxsGrid.viewport(), [&] { list.RunListQuery(); },
        [&] {
            if (rows < 0)
                return false;
            QCoreApplication::processEvents();
            return true;
        });
    f.rows = rows;
    if (shown) {
        const int first = list.CzxsGrid.fixedRows();
        for (int k = 0; k < 23; ++k)
            shown->keys[size_t(k)] =
                list.CzxsGrid.findColumn(QStringLiteral("%1").arg(k + 1, 3, 10, QLatin1Char('0'))) >= 0;
        shown->rows.clear();
        for (int r = 0; r < list.dataRows(); ++r) {
            std::array<QString, 23> cells;
            for (int k = 0; k < 23; ++k)
                if (shown->keys[size_t(k)])
                    cells[size_t(k)] = list.cell(first + r, QStringLiteral("%1").arg(k + 1, 3, 10, QLatin1Char('0')));
            shown->rows << cells;
        }
    }
    return f;
}

// Whether the plain program showed the list's rows with the same texts.
bool sameRows(const ShownRows& list, const QVector<BareModel::Line>& plain)
{
    if (list.rows.size() != plain.size())
        return false;
    for (qsizetype r = 0; r < plain.size(); ++r)
        for (size_t k = 0; k < 23; ++k)
            if (list.keys[k] && list.rows.at(r)[k] != plain.at(r).cells[k].trimmed())
                return false;
    return true;
}

void run(const char* engine, int orders, int runs)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHWO"));
    auto conn = set.openShared();
    bench::timedFill(engine, QStringLiteral("%1 work orders").arg(orders), [&] {
        fill(*conn, orders);
        refreshStatistics(*conn, {QStringLiteral("YW_printGD")});
    });
    LibraryFrame frame(LibraryProfile::of(Library::Ordervale));
    frame.setConnection(conn);
    frame.login().AmountDecimals = 2;
    WorkOrderQuery narrowed;
    narrowed.settlement = WorkOrderQuery::Settlement::Partly;
    narrowed.customer = QStringLiteral("印务");
    narrowed.dateFrom = QStringLiteral("2025-03-01");
    narrowed.dateTo = QStringLiteral("2026-06-30");
    // The dialog as it opens: the login day's orders.
    WorkOrderQuery day;
    day.dateFrom = day.dateTo = QStringLiteral("2025-06-15");
    const PlainQuery none;
    const PlainQuery conditions {QDate(2025, 3, 1), QDate(2026, 6, 30), QStringLiteral("印务"), true};
    const PlainQuery dayConditions {QDate(2025, 6, 15), QDate(2025, 6, 15), {}, false};
    bare(*conn, none);   // one warm-up of each
    suite(frame, {});
    Figures b, s, bn, n, bm, m;
    bool same = true;
    ShownRows listed;
    QVector<BareModel::Line> plain;
    const auto compared = [&](Figures f) {
        same = same && sameRows(listed, plain);
        return f;
    };
    for (int i = 0; i < runs; ++i) {
        b.keepBest(bare(*conn, none, &plain));
        s.keepBest(compared(suite(frame, {}, &listed)));
        bn.keepBest(bare(*conn, conditions, &plain));
        n.keepBest(compared(suite(frame, narrowed, &listed)));
        bm.keepBest(bare(*conn, dayConditions, &plain));
        m.keepBest(compared(suite(frame, day, &listed)));
    }
    const bench::FigureTable table(26, "list", false);
    table.head();
    table.line("first paint", b.firstPaint, s.firstPaint);
    table.line("all rows in", b.allRows, s.allRows);
    table.line("narrowed, first paint", bn.firstPaint, n.firstPaint);
    table.line("narrowed, all rows in", bn.allRows, n.allRows);
    table.line("one day, first paint", bm.firstPaint, m.firstPaint);
    table.line("one day, all rows in", bm.allRows, m.allRows);
    std::printf("  rows: plain %d, list %d; narrowed: plain %d, list %d; one day: plain %d, list %d (best of %d runs)  "
                "%s\n",
                b.rows, s.rows, bn.rows, n.rows, bm.rows, m.rows, runs, same ? "same rows" : "WRONG");
}

}   // namespace

int main(int argc, char** argv)
{
    bench::WindowBenchApplication app(argc, argv);
    return bench::runCounted(app, argc, argv, {"work order list benchmark", "work orders", 100000, 3}, run);
}
