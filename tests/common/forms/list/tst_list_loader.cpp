// Lists filled from a query by ListLoader on an account set of the engine
// under test: the texts are the data layer's, the first screen shows before
// the rest is read, whole-list work waits for every row, and a new query or a
// closed window ends a load cleanly.

#include "common/forms/layout/grid_layout.h"
#include "common/forms/list/date_cell.h"
#include "common/forms/list/list_loader.h"
#include "common/forms/list/number_text.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/grid/grid.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace qorv;

namespace {

constexpr int kItems = 3000;

QString itemCode(int i) { return QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')); }

void addFixture(Connection& c)
{
    createTable(c,
                Table("ll_items")
                    .varchar("code", 20)
                    .notNull()
                    .nvarchar("name", 40)
                    .decimal("qty", 18, 4)
                    .bit("active")
                    .primaryKey({"code"}));
    {
        Transaction tx(c);
        for (int i = 0; i < kItems; ++i)
            c.exec("INSERT INTO ll_items (code, name, qty, active) VALUES (?, ?, ?, ?)",
                   {itemCode(i), QStringLiteral(" 物品 %1 ").arg(i), i * 1.25 + 1000, i % 3 == 0});
        for (const char* code : {"B1", "B2", "B3"})
            c.exec("INSERT INTO ll_items (code, name, qty, active) VALUES (?, ?, ?, ?)", {code, "乙", 1, 0});
        tx.commit();
    }

    // Every kind of value a list shows.
    createTable(c,
                Table("ll_types")
                    .integer("id")
                    .bigint("big")
                    .decimal("amount", 18, 4)
                    .floating("ratio")
                    .nvarchar("label", 40)
                    .datetime("made")
                    .date("day")
                    .bit("flag"));
    const QList<QVariantList> rows = {
        {1, qint64(9007199254740993LL), 1234567.891, 0.1 + 0.2, "  padded  ",
         QDateTime(QDate(2024, 3, 5), QTime(8, 30, 15)), QDate(2024, 12, 31), true},
        {2, -7, -0.0001, 1e20, "true", QDateTime(QDate(1999, 1, 1), QTime(0, 0)), QDate(2000, 2, 29), false},
        {3, 0, 0, -1.5e-7, "0", QVariant(), QVariant(), QVariant()},
        {4, QVariant(), QVariant(), 1200000.0, "-1", QDateTime(QDate(2024, 1, 1), QTime(23, 59, 59)), QDate(2024, 1, 1),
         1},
        {5, 42, 100000, 123456789012.5, QVariant(), QVariant(), QVariant(), 0},
        {6, 1, 1, 1, QStringLiteral(" 仓管.张三 "), QDateTime(QDate(2026, 5, 20), QTime(0, 0)), QDate(2026, 5, 20), 0},
    };
    for (const QVariantList& r : rows)
        c.exec("INSERT INTO ll_types (id, big, amount, ratio, label, made, day, flag) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               r);

    // The list's layout: a hidden leading column, then code, name, quantity
    // (grouped, two decimals), a check box and a column the row fill writes.
    c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, BeginCol, FixCols, FixRows, FixRowHeight, "
           "DataRowHeight, explorerbar) VALUES ('LLGRID', '000', 0, 1, 0, 1, 300, 300, 5)");
    const QList<QVariantList> cols = {{"001", 1, "编码", "code", 0, 0},
                                      {"002", 2, "名称", "name", 0, 0},
                                      {"003", 3, "数量", "qty", 0, 1},
                                      {"004", 4, "启用", "active", 1, 0},
                                      {"005", 5, "说明", "", 0, 0}};
    for (const QVariantList& k : cols)
        c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, FieldsName, BooleanFlag, ColFormat, "
               "Text_Deci_Length, ColWidth) VALUES ('LLGRID', ?, ?, ?, ?, ?, ?, 2, 1200)",
               k);
}

QStringList column(const Grid& g, int c)
{
    QStringList out;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        out << g.textMatrix(r, c);
    return out;
}

// A shown window with a list laid out from "LLGRID" and its loader.
struct ListWindow
{
    QWidget window;
    Grid* grid;
    ListLoader* loader;
    GridLayout layout;

    explicit ListWindow(Connection& c)
    {
        window.resize(700, 400);
        grid = new Grid(&window);
        auto* box = new QVBoxLayout(&window);
        box->addWidget(grid);
        layout = LoadGridLayout(c, *grid, QStringLiteral("LLGRID"));
        loader = new ListLoader(c, *grid, &window);
        loader->setColumns(ListLoader::columnsOf(layout));
        loader->setRowHeight(int(layout.settings.DataRowHeight));
        loader->setRowFill(fillRow);
        window.show();
    }
    static void fillRow(const Row& record, QStringList& cells)
    {
        cells[5] = record.string(QStringLiteral("code")) + QLatin1Char('/') + cells[2];
    }
    // Each row's fill takes at least `ns` nanoseconds: the rows then come in several batches
    // however fast the machine reads them.
    void takeTimePerRow(qint64 ns)
    {
        loader->setRowFill([ns](const Row& record, QStringList& cells) {
            fillRow(record, cells);
            QElapsedTimer spent;
            spent.start();
            while (spent.nsecsElapsed() < ns) {
            }
        });
    }
    void start(const QString& where = QString(), int firstScreen = 40, int maxRows = -1,
               const QVariantList& values = {})
    {
        ListLoadOptions o;
        o.firstScreen = firstScreen;
        o.batchMs = 1;
        o.maxRows = maxRows;
        loader->start(QStringLiteral("SELECT code, name, qty, active FROM ll_items %1 ORDER BY code").arg(where),
                      values, o);
    }
};

}   // namespace

class TstListLoader : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBLIST"));
        Connection c = open();
        addFixture(c);
    }
    void cleanupTestCase() { inst_.reset(); }

    void textsAsTheDataLayerReadsThem_data();
    void textsAsTheDataLayerReadsThem();
    void numberTextsAsQtWritesThem();
    void firstScreenThenTheRest_data();
    void firstScreenThenTheRest();
    void listChangedAfterItsFirstScreen();
    void wholeListWorkWaitsForEveryRow_data();
    void wholeListWorkWaitsForEveryRow();
    void totalsAfterTheLoad();
    void rowColoursAcrossBatches();
    void newQueryDuringALoad();
    void closingTheWindowDuringALoad();
    void startRefusals();
};

void TstListLoader::textsAsTheDataLayerReadsThem_data()
{
    QTest::addColumn<bool>("withRowFill");
    QTest::newRow("straight from the driver") << false;
    QTest::newRow("through records for a row fill") << true;
}

// Every result column as text (untrimmed and trimmed) and as a check box, on
// both reading paths: the same texts Row::string and Row::toBool give.
void TstListLoader::textsAsTheDataLayerReadsThem()
{
    QFETCH(bool, withRowFill);
    Connection c = open();
    const QString sql =
        QStringLiteral("SELECT id, big, amount, ratio, label, made, day, flag FROM ll_types ORDER BY id");
    const RecordSet expected = c.query(sql);
    const int n = int(expected.columns().size());
    Grid grid;
    grid.setCols(3 * n);
    ListLoader loader(c, grid);
    QList<ListColumn> columns;
    for (int i = 0; i < n; ++i) {
        const QString field = expected.columns().at(i).toUpper();   // names are found without regard to case
        columns << ListColumn {i, field, false, false} << ListColumn {n + i, field, false, true}
                << ListColumn {2 * n + i, field, true, true};
    }
    // Dates as the lists write them (listDateText: the day alone at midnight), and an operator
    // label as its name after the last dot.
    const int made = int(expected.columns().indexOf(QStringLiteral("made")));
    const int day = int(expected.columns().indexOf(QStringLiteral("day")));
    const int label = int(expected.columns().indexOf(QStringLiteral("label")));
    ListColumn madeDate {3 * n, QStringLiteral("made")}, dayDate {3 * n + 1, QStringLiteral("day")},
        name {3 * n + 2, QStringLiteral("label")};
    madeDate.date = dayDate.date = true;
    name.afterDot = true;
    columns << madeDate << dayDate << name;
    grid.setCols(3 * n + 3);
    loader.setColumns(columns);
    int filled = 0;
    // The row fill may run statements on the connection while the rows come.
    if (withRowFill)
        loader.setRowFill(
            [&](const Row&, QStringList&) { filled += c.scalar("SELECT COUNT(*) FROM ll_types").toInt() > 0; });
    QSignalSpy loaded(&loader, &ListLoader::loaded);
    loader.start(sql);
    QVERIFY(loaded.count() == 1 || loaded.wait());
    QCOMPARE(grid.rows() - grid.fixedRows(), expected.count());
    QCOMPARE(filled, withRowFill ? expected.count() : 0);
    for (int r = 0; r < expected.count(); ++r) {
        const Row row = expected.row(r);
        for (int i = 0; i < n; ++i) {
            const QString what = QStringLiteral("row %1 column %2").arg(r).arg(expected.columns().at(i));
            const int gr = grid.fixedRows() + r;
            QVERIFY2(grid.textMatrix(gr, i) == row.string(i), qPrintable(what + ": " + grid.textMatrix(gr, i)));
            QCOMPARE(grid.textMatrix(gr, n + i), row.string(i).trimmed());
            QVERIFY2(grid.textMatrix(gr, 2 * n + i) == (row.toBool(expected.columns().at(i)) ? "True" : ""),
                     qPrintable(what));
        }
        const int gr = grid.fixedRows() + r;
        QCOMPARE(grid.textMatrix(gr, 3 * n), listDateText(row.value(made)));
        QCOMPARE(grid.textMatrix(gr, 3 * n + 1), listDateText(row.value(day)));
        const QString labelText = row.string(label).trimmed();
        QCOMPARE(grid.textMatrix(gr, 3 * n + 2), labelText.mid(labelText.lastIndexOf(QLatin1Char('.')) + 1));
    }
}

void TstListLoader::numberTextsAsQtWritesThem()
{
    const QList<double> chosen = {0.0,
                                  -0.0,
                                  1,
                                  -1,
                                  0.1 + 0.2,
                                  1234.5,
                                  1e15,
                                  1e16,
                                  1e21,
                                  1200000,
                                  100000,
                                  10000,
                                  0.001,
                                  0.0001,
                                  0.0005,
                                  0.0015,
                                  0.005,
                                  0.05,
                                  -0.05,
                                  0.1,
                                  12.5,
                                  -1234.5678,
                                  999999999.9999,
                                  1e9 + 0.5,
                                  0.00035169729945076615,
                                  4.2273330660835879e+20,
                                  5e-324,
                                  1.7976931348623157e308,
                                  123456789012345678.0,
                                  qInf(),
                                  -qInf(),
                                  qQNaN()};
    for (double d : chosen)
        QCOMPARE(shortestNumberText(d), QString::number(d, 'g', QLocale::FloatingPointShortest));
    // Any bit pattern, and amounts as lists hold them.
    QRandomGenerator rng(20240501);
    for (int i = 0; i < 200000; ++i) {
        const quint64 bits = rng.generate64();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        const double amount = double(rng.bounded(100000000)) / 100.0;
        const double whole = double(rng.bounded(40000)) - 20000;
        const double quantity = (double(rng.generate64() % 20000000000000ull) - 1e13) / 10000.0;
        const double small = double(rng.bounded(200000)) / 100000.0;
        for (double x : {d, amount, amount / 7, whole, quantity, small, quantity / 1000})
            if (shortestNumberText(x) != QString::number(x, 'g', QLocale::FloatingPointShortest))
                QFAIL(qPrintable(QStringLiteral("%1: %2").arg(QString::number(x, 'g', 17), shortestNumberText(x))));
    }
}

void TstListLoader::firstScreenThenTheRest_data()
{
    // A cap above the rows on a statement with a value, and none.
    QTest::addColumn<int>("maxRows");
    QTest::newRow("streamed") << -1;
    QTest::newRow("capped, with a value") << 100000;
}

void TstListLoader::firstScreenThenTheRest()
{
    QFETCH(int, maxRows);
    Connection c = open();
    ListWindow w(c);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    Grid& g = *w.grid;
    QSignalSpy progress(w.loader, &ListLoader::progress);
    QSignalSpy loaded(w.loader, &ListLoader::loaded);
    // Between batches the window's events are handled, and the connection
    // takes other statements, writes included.
    int answeredWhileLoading = 0;
    connect(w.loader, &ListLoader::progress, this, [&](int) {
        if (progress.count() != 2)
            return;
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM ll_items").toInt(), kItems + 3);
        Transaction tx(c);
        c.exec("UPDATE ll_types SET label = label WHERE id = ?", {1});
        tx.commit();
    });
    QTimer::singleShot(0, this, [&] { answeredWhileLoading += w.loader->isLoading(); });
    // The statements of the list's rows the load sends: one, whose first rows are the first
    // screen.
    int listReads = 0;
    c.setStatementObserver([&](const QString& sql, const QVariantList&) {
        listReads += sql.contains(QLatin1String("FROM ll_items")) && !sql.contains(QLatin1String("COUNT(*)"));
    });
    const auto unobserve = qScopeGuard([&] { c.setStatementObserver({}); });

    // Six milliseconds of rows at least: several batches of a millisecond.
    w.takeTimePerRow(2000);
    if (maxRows < 0)
        w.start(QString(), 40);
    else
        w.start(QStringLiteral("WHERE code > ?"), 40, maxRows, {QString()});
    QVERIFY(w.loader->isLoading());
    QCOMPARE(g.rows() - g.fixedRows(), 40);
    QCOMPARE(w.loader->rowsIn(), 40);
    QCOMPARE(g.textMatrix(g.fixedRows(), 1), itemCode(0));
    const QImage firstScreen = g.grab().toImage();   // paints while the rest is still to come
    QVERIFY(!firstScreen.isNull());
    QVERIFY(w.loader->isLoading());

    QVERIFY(loaded.wait(10000));
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(loaded.first().first().toInt(), kItems + 3);
    QCOMPARE(listReads, 1);
    QCOMPARE(answeredWhileLoading, 1);
    QVERIFY(progress.count() >= 2);
    QVERIFY(!w.loader->isLoading());

    // Every row, in order, as the layout shows it.
    const int first = g.fixedRows();
    QCOMPARE(g.rows() - first, kItems + 3);
    QCOMPARE(column(g, 1).mid(0, kItems), [] {
        QStringList codes;
        for (int i = 0; i < kItems; ++i)
            codes << itemCode(i);
        return codes;
    }());
    const int r = first + 7;                                  // item 7: 1008.75, not ticked
    QCOMPARE(g.textMatrix(r, 2), QStringLiteral("物品 7"));   // trimmed
    QCOMPARE(g.textMatrix(r, 3), QStringLiteral("1008.75"));
    QCOMPARE(g.textDisplay(r, 3), QStringLiteral("1,008.75"));   // the layout's format
    QCOMPARE(g.textMatrix(r, 4), QString());
    QCOMPARE(g.textMatrix(r + 2, 4), QStringLiteral("True"));   // item 9
    QVERIFY(g.cellChecked(r + 2, 4));
    QCOMPARE(g.textMatrix(r, 5), itemCode(7) + QStringLiteral("/物品 7"));
    QCOMPARE(g.rowHeight(r), 300);
    QCOMPARE(g.rowHeight(g.rows() - 1), 300);
}

// A row written after the first screen of a capped list with a value was shown, before the rest
// is read: the list ends as the one statement's result, each row once, the rows shown first
// still its first; the row written after the read began is not among them.
void TstListLoader::listChangedAfterItsFirstScreen()
{
    Connection c = open();
    ListWindow w(c);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    Grid& g = *w.grid;
    QSignalSpy loaded(w.loader, &ListLoader::loaded);
    QSignalSpy cancelled(w.loader, &ListLoader::cancelled);
    w.start(QStringLiteral("WHERE code > ?"), 10, 50, {QString()});
    const QStringList shownFirst = column(g, 1);
    QCOMPARE(shownFirst.size(), 10);
    QCOMPARE(shownFirst.first(), itemCode(0));
    c.exec("INSERT INTO ll_items (code, name, qty, active) VALUES (?, ?, ?, ?)", {"A", "新", 2, 0});
    const auto removeRow = qScopeGuard([&] { c.exec("DELETE FROM ll_items WHERE code = ?", {"A"}); });
    QVERIFY(loaded.wait(10000));
    QCOMPARE(cancelled.count(), 0);
    QCOMPARE(loaded.first().first().toInt(), 50);
    QStringList expected;
    for (const Row& r : c.query("SELECT code FROM ll_items WHERE code <> ? ORDER BY code LIMIT 50", {"A"}))
        expected << r.string("code");
    QCOMPARE(column(g, 1), expected);
    QCOMPARE(column(g, 1).mid(0, 10), shownFirst);
    QCOMPARE(column(g, 5).first(), column(g, 1).first() + QLatin1Char('/') + column(g, 2).first());
}

void TstListLoader::wholeListWorkWaitsForEveryRow_data()
{
    QTest::addColumn<QString>("work");
    QTest::newRow("title click sorts") << "click";
    QTest::newRow("sort") << "sort";
    QTest::newRow("several columns") << "sortByColSort";
    QTest::newRow("find") << "find";
    QTest::newRow("export") << "export";
}

// Whatever needs the whole list brings in the rest first: it never works on
// the first screen alone.
void TstListLoader::wholeListWorkWaitsForEveryRow()
{
    QFETCH(QString, work);
    Connection c = open();
    ListWindow w(c);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    Grid& g = *w.grid;
    QSignalSpy loaded(w.loader, &ListLoader::loaded);
    w.start(QString(), 20);
    QVERIFY(w.loader->isLoading());
    const int all = kItems + 3;
    if (work == "click") {
        g.setColSort(1, Grid::SortStringDescending);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(0, 1).center() - g.viewport()->pos());
    } else if (work == "sort") {
        g.sort(1, Grid::SortStringDescending);
    } else if (work == "sortByColSort") {
        g.setColSort(1, Grid::SortStringDescending);
        g.sortByColSort(1, 2);
    } else if (work == "find") {
        QCOMPARE(g.findRow(itemCode(kItems - 1), 1), g.fixedRows() + kItems - 1);
    } else {
        QCOMPARE(g.toTabText().count(QLatin1Char('\n')), g.fixedRows() + all);
    }
    QCOMPARE(loaded.count(), 1);
    QVERIFY(!w.loader->isLoading());
    QCOMPARE(g.rows() - g.fixedRows(), all);
    if (work == "click" || work.startsWith("sort")) {
        QCOMPARE(g.textMatrix(g.fixedRows(), 1), QStringLiteral("B3"));
        QCOMPARE(g.textMatrix(g.fixedRows() + 3, 1), itemCode(kItems - 1));
        QCOMPARE(g.textMatrix(g.rows() - 1, 1), itemCode(0));
    }
    QTest::qWait(20);   // nothing more arrives
    QCOMPARE(g.rows() - g.fixedRows(), all);
    QCOMPARE(loaded.count(), 1);
}

// Totals made when the load ends sum every row and close the list.
void TstListLoader::totalsAfterTheLoad()
{
    Connection c = open();
    ListWindow w(c);
    Grid& g = *w.grid;
    connect(w.loader, &ListLoader::loaded, &g, [&g] {
        SubtotalOptions total;
        total.caption = QStringLiteral("合计");
        total.totalOn = {3};
        total.captionCol = 1;
        total.backColor = QColor(234, 249, 210);
        g.subtotal(total);
    });
    QSignalSpy loaded(w.loader, &ListLoader::loaded);
    w.start(QString(), 20);
    QVERIFY(loaded.wait(10000));
    const int last = g.rows() - 1;
    QVERIFY(g.isSubtotal(last));
    QCOMPARE(g.rows() - g.fixedRows(), kItems + 3 + 1);
    QCOMPARE(g.textMatrix(last, 1), QStringLiteral("合计"));
    const double sum = c.scalar("SELECT SUM(qty) FROM ll_items").toDouble();
    QCOMPARE(g.valueMatrix(last, 3), sum);
    for (int r = g.fixedRows(); r < last; ++r)
        QVERIFY(!g.isSubtotal(r));
}

// The colours a form gives each row land on that row, in the first screen and in every batch
// after it: the row colour from column 0 to the last, a cell colour on top of it.
void TstListLoader::rowColoursAcrossBatches()
{
    Connection c = open();
    ListWindow w(c);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    const QColor rowColour(250, 244, 217), cellColour(192, 255, 192);
    w.loader->setRowColours([&](const Row& record, ListLoader::RowColours& colours) {
        const int i = record.string(QStringLiteral("code")).mid(1).toInt();
        if (record.toBool("active"))
            colours.row = rowColour;
        if (i % 10 == 0)
            colours.cells.append({2, cellColour});
    });
    QSignalSpy loaded(w.loader, &ListLoader::loaded);
    w.start(QStringLiteral("WHERE code LIKE 'A%'"), 40);
    QVERIFY(loaded.wait(10000));
    Grid& g = *w.grid;
    QCOMPARE(g.rows() - g.fixedRows(), kItems);
    const QColor plain = g.cellBackColor(g.fixedRows() + 1, 1);   // item 1: no colour
    for (int i = 0; i < kItems; ++i) {
        const int r = g.fixedRows() + i;
        const QColor expectedRow = i % 3 == 0 ? rowColour : plain;
        QCOMPARE(g.cellBackColor(r, 0), expectedRow);
        QCOMPARE(g.cellBackColor(r, g.cols() - 1), expectedRow);
        QCOMPARE(g.cellBackColor(r, 2), i % 10 == 0 ? cellColour : expectedRow);
    }
}

void TstListLoader::newQueryDuringALoad()
{
    Connection c = open();
    ListWindow w(c);
    Grid& g = *w.grid;
    QSignalSpy loaded(w.loader, &ListLoader::loaded);
    QSignalSpy cancelled(w.loader, &ListLoader::cancelled);
    w.start(QString(), 20);
    QTRY_VERIFY(w.loader->rowsIn() > 20);   // a batch or more came in
    QVERIFY(w.loader->isLoading());

    // The new query's rows replace the old at once; none of the old follow.
    w.start(QStringLiteral("WHERE code LIKE 'B%'"), 2);
    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(column(g, 1), QStringList({"B1", "B2"}));
    QVERIFY(loaded.wait(10000));
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(loaded.first().first().toInt(), 3);
    QTest::qWait(20);
    QCOMPARE(column(g, 1), QStringList({"B1", "B2", "B3"}));

    // A new query that cannot run still drops the old load and its rows.
    w.start(QString(), 20);
    QVERIFY(w.loader->isLoading());
    QVERIFY_THROWS_EXCEPTION(DbError, w.loader->start(QStringLiteral("SELECT nothing FROM no_such_table")));
    QCOMPARE(cancelled.count(), 2);
    QVERIFY(!w.loader->isLoading());
    QCOMPARE(g.rows(), g.fixedRows());
    QTest::qWait(20);
    QCOMPARE(g.rows(), g.fixedRows());
    QCOMPARE(loaded.count(), 1);
}

void TstListLoader::closingTheWindowDuringALoad()
{
    Connection c = open();
    {
        // Closed: the load stops and keeps what it had.
        ListWindow w(c);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QSignalSpy cancelled(w.loader, &ListLoader::cancelled);
        QSignalSpy loaded(w.loader, &ListLoader::loaded);
        w.start(QString(), 20);
        w.window.close();
        QCOMPARE(cancelled.count(), 1);
        QVERIFY(!w.loader->isLoading());
        QCOMPARE(w.grid->rows() - w.grid->fixedRows(), 20);
        QTest::qWait(20);
        QCOMPARE(w.grid->rows() - w.grid->fixedRows(), 20);
        QCOMPARE(loaded.count(), 0);
    }
    {
        // Destroyed while loading, the loader its child.
        auto* w = new ListWindow(c);
        QVERIFY(QTest::qWaitForWindowExposed(&w->window));
        w->start(QString(), 20);
        delete w;
        QTest::qWait(20);
    }
    {
        // The grid destroyed under a loader that lives on.
        auto* window = new QWidget;
        auto* grid = new Grid(window);
        grid->setCols(2);
        ListLoader loader(c, *grid);
        loader.setColumns({ListColumn {1, QStringLiteral("code")}});
        window->show();
        ListLoadOptions o;
        o.firstScreen = 10;
        o.batchMs = 1;
        o.progressDelayMs = 0;   // the progress strip is up when the grid goes
        loader.start(QStringLiteral("SELECT code FROM ll_items ORDER BY code"), {}, o);
        QTRY_VERIFY(grid->findChild<QWidget*>(QStringLiteral("ListLoadProgress")) || !loader.isLoading());
        delete window;
        QTest::qWait(20);
        QVERIFY(!loader.isLoading());
    }
}

void TstListLoader::startRefusals()
{
    Connection c = open();
    Grid g;
    g.setCols(3);
    g.appendRows({{"", "kept"}});
    ListLoader loader(c, g);
    QSignalSpy loaded(&loader, &ListLoader::loaded);
    // A query that cannot run, or whose result lacks a column, leaves the list as it was.
    loader.setColumns({ListColumn {1, QStringLiteral("code")}});
    QVERIFY_THROWS_EXCEPTION(DbError, loader.start(QStringLiteral("SELECT code FROM ll_items WHERE")));
    loader.setColumns({ListColumn {1, QStringLiteral("code")}, ListColumn {2, QStringLiteral("no_such_column")}});
    QVERIFY_THROWS_EXCEPTION(DbError, loader.start(QStringLiteral("SELECT code FROM ll_items")));
    QCOMPARE(column(g, 1), QStringList({"kept"}));
    QVERIFY(!loader.isLoading());
    QCOMPARE(loaded.count(), 0);

    // The cap: none, some, and an empty list; values as bound parameters.
    loader.setColumns({ListColumn {1, QStringLiteral("code")}});
    ListLoadOptions o;
    o.maxRows = 0;
    loader.start(QStringLiteral("SELECT code FROM ll_items ORDER BY code"), {}, o);
    QCOMPARE(g.rows(), g.fixedRows());
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(loaded.last().first().toInt(), 0);
    o.maxRows = 7;
    o.firstScreen = 3;
    loader.start(QStringLiteral("SELECT code FROM ll_items WHERE code LIKE ? ORDER BY code"), {"A%"}, o);
    QVERIFY(loaded.wait(10000));
    QCOMPARE(column(g, 1).size(), 7);
    QCOMPARE(column(g, 1).last(), itemCode(6));
    loader.start(QStringLiteral("SELECT code FROM ll_items WHERE code = ? OR name = ?"), {"B2", "B' OR 1=1 --"});
    QTRY_COMPARE(loaded.count(), 3);
    QCOMPARE(column(g, 1), QStringList({"B2"}));
}

QTEST_MAIN(TstListLoader)
#include "tst_list_loader.moc"
