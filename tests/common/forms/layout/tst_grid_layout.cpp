// Grids laid out from xt_grid rows the tests write, column order and widths
// stored back, hidden marks applied, and the column settings window, on a
// fresh account set of the engine under test.

#include <QPushButton>
#include <QTest>

#include <memory>

#include "common/forms/layout/column_settings.h"
#include "common/forms/layout/grid_layout.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"

using namespace qorv;

namespace {

using Values = QList<QPair<QString, QVariant>>;

// Values travel as bound parameters, so Chinese text, quotes and empty values need no escaping.
// The table and column names are spliced into the SQL text as they stand, so pass only literal
// names here.
void insertRow(Connection& c, const QString& table, const Values& values)
{
    QStringList names, marks;
    QVariantList params;
    for (const auto& [name, value] : values) {
        names << name;
        marks << QStringLiteral("?");
        params << value;
    }
    // The three lists were filled in one loop, so the n-th name, mark and parameter belong
    // together. Two pairs, Grid_Code and ColId, give "INSERT INTO xt_grid (Grid_Code,ColId) VALUES
    // (?,?)".
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')), params);
}

// `values` with `extra` replacing or adding columns.
Values merged(Values v, const Values& extra)
{
    // A column named in both lists must end up once, because insertRow would otherwise list it
    // twice in the INSERT. The names are compared with case, so `extra` has to spell a column
    // exactly as the defaults do: "explorerbar" replaces the default, "ExplorerBar" would be
    // appended beside it.
    for (const auto& e : extra) {
        bool replaced = false;
        for (auto& x : v)
            if (x.first == e.first) {
                x.second = e.second;
                replaced = true;
            }
        if (!replaced)
            v.append(e);
    }
    return v;
}

// The grid row of a layout with the usual settings, `extra` overriding them.
void addGridRow(Connection& c, const QString& code, const Values& extra = {})
{
    // The grid row is the one with ColIndex "000" and ColId 0; it holds the settings of the grid
    // as a whole in the same table as the column rows. BeginCol 1 leaves one leading column in
    // front of the first laid-out one.
    insertRow(c, "xt_grid",
              merged({{"Grid_Code", code},
                      {"ColIndex", "000"},
                      {"ColId", 0},
                      {"BeginCol", 1},
                      {"FixCols", 0},
                      {"FixRows", 1},
                      {"FixRowHeight", 300},
                      {"DataRowHeight", 285},
                      {"explorerbar", 0}},
                     extra));
}

// `key` names the column for good, while `colId` is its position and changes when an order is
// saved. An empty QVariant in `extra` stores NULL, which is how the tests make a value missing.
void addColumn(Connection& c, const QString& code, const QString& key, int colId, const QString& title1,
               const Values& extra = {})
{
    insertRow(c, "xt_grid",
              merged({{"Grid_Code", code},
                      {"ColIndex", key},
                      {"ColId", colId},
                      {"ColTitle1", title1},
                      {"ColWidth", 1000},
                      {"ColAlignment", 1}},
                     extra));
}

// Four columns "001".."004" titled A..D after one leading column.
void addPlainLayout(Connection& c, const QString& code)
{
    // The old rows go first, so the layout starts from the same state however often it is added
    // under one code.
    c.exec("DELETE FROM xt_grid WHERE Grid_Code = ?", {code});
    addGridRow(c, code, {{"explorerbar", 2}});
    // Each column gets a width of its own, so a width found later in the grid or the table tells
    // which column it came with.
    addColumn(c, code, "001", 1, "A", {{"ColWidth", 1100}});
    addColumn(c, code, "002", 2, "B", {{"ColWidth", 1200}});
    addColumn(c, code, "003", 3, "C", {{"ColWidth", 1300}});
    addColumn(c, code, "004", 4, "D", {{"ColWidth", 1400}});
}

// ColIndex and ColWidth of the column rows in ColId order.
QStringList storedOrder(Connection& c, const QString& code)
{
    // The grid row is listed too, as "000:0:0", since it has ColId 0 and no width. ColIndex as the
    // second sort key keeps the result fixed even if two rows share a ColId.
    QStringList out;
    for (const Row& r : c.query("SELECT ColIndex, ColId, ColWidth FROM xt_grid WHERE Grid_Code = ? "
                                "ORDER BY ColId, ColIndex",
                                {code}))
        out << QStringLiteral("%1:%2:%3").arg(r.string("ColIndex")).arg(r.toInt("ColId")).arg(r.toInt("ColWidth"));
    return out;
}

// Updates of one column row of `code` fail from now on.
void refuseUpdates(Connection& c, const QString& code, const QString& key)
{
    // A trigger makes a real UPDATE fail in the middle of a save. It has the same name on both
    // engines, so dropRefusal must run before the next call. Key and code are put into the text
    // because a trigger definition takes no bound parameters.
    if (c.isPostgres()) {
        // PostgreSQL needs a separate trigger function. OR REPLACE matters because dropRefusal
        // removes only the trigger and the function of an earlier call is still there. RETURN NEW
        // lets the updates of other rows through unchanged.
        c.exec(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_row() RETURNS trigger AS $$ BEGIN "
                              "IF NEW.colindex = '%1' AND NEW.grid_code = '%2' THEN RAISE EXCEPTION 'refused'; "
                              "END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                   .arg(key, code));
        c.exec("CREATE TRIGGER refuse_row BEFORE UPDATE ON xt_grid FOR EACH ROW EXECUTE FUNCTION refuse_row()");
    } else {
        // SQLite takes the condition and the body in the trigger itself. RAISE(ABORT) undoes only
        // the failing statement and leaves an open transaction open, so earlier updates disappear
        // only if the saving code rolls back.
        c.exec(QStringLiteral("CREATE TRIGGER refuse_row BEFORE UPDATE ON xt_grid WHEN NEW.ColIndex = '%1' "
                              "AND NEW.Grid_Code = '%2' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                   .arg(key, code));
    }
}

// PostgreSQL wants the table named when a trigger is dropped, while SQLite's syntax has no ON part
// here.
void dropRefusal(Connection& c)
{
    c.exec(QStringLiteral("DROP TRIGGER refuse_row") + (c.isPostgres() ? " ON xt_grid" : ""));
}

// The keys come in position order, leading columns included; those have no row of their own and
// show up as empty strings.
QStringList layoutKeys(const GridLayout& layout)
{
    QStringList keys;
    for (const LayoutColumn& c : layout.columns)
        keys << c.ColIndex;
    return keys;
}

}   // namespace

// All tests share one account set and one connection, and the rows they write stay until the end.
// Each test therefore works under layout codes of its own; reusing a code would let one test's
// saved order or widths reach another.
class TstGridLayout : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBLAYOUT"));
        conn_ = std::make_unique<Connection>(open());
    }
    void cleanupTestCase()
    {
        // The connection is released before the installation, so nothing still holds the account
        // set open when it goes.
        conn_.reset();
        inst_.reset();
    }

    // The whole shape of a two-title-row grid: merged titles, leading hidden
    // column, hidden marks, widths, alignment, formats, check boxes, geometry.
    void laysOutGrid()
    {
        Connection& c = *conn_;
        const QString code = "T_SHAPE";
        // FixRows 2 asks for two title rows, so the titles below can merge both downwards and
        // across.
        addGridRow(c, code,
                   {{"GridType", 1},
                    {"GridHeight", 3000},
                    {"GridWidth", 6000},
                    {"GridTop", 150},
                    {"GridLeft", 300},
                    {"FixCols", 1},
                    {"FixRows", 2},
                    {"explorerbar", 2},
                    {"SelectRow_Flag", 1},
                    {"DeleteRowAsk_Flag", 1},
                    {"KeepDataRows", 10}});
        // Rows in ColId order differ from ColIndex order: ColId decides.
        addColumn(c, code, "001", 1, " 物料 ",
                  {{"ColTitle2", "物料"},
                   {"ColWidth", 1500.4},
                   {"Help_Flag", 1},
                   {"Help_Code", " wl "},
                   {"FieldsName", "wlbm"},
                   {"Edit_Flag", 1}});
        // Key "003" sits at position 2 and "002" at position 3, so any code that mixes up key
        // order and ColId order fails the checks below.
        addColumn(
            c, code, "003", 2, "入库",
            {{"ColTitle2", "数量"}, {"ColAlignment", 7}, {"ColFormat", 1}, {"Text_Data_Type", 9}, {"ColSum_Flag", 1}});
        addColumn(c, code, "002", 3, "入库",
                  {{"ColTitle2", "金额"},
                   {"ColFormat", 0},
                   {"Text_Int_Length", 8},
                   {"Text_Deci_Length", 2},
                   {"Text_Data_Type", 6},
                   {"ColHidden", 1}});
        // The third title has no row to go into, because this layout has only two title rows.
        addColumn(c, code, "004", 4, "日期",
                  {{"ColTitle2", "日期"}, {"ColTitle3", "x"}, {"ColFormat", 1}, {"Text_Data_Type", 7}});
        addColumn(c, code, "005", 5, "选", {{"ColTitle2", "选"}, {"BooleanFlag", 1}});

        LayoutGrid grid;
        // The grid is given a format and some data before loading, to show what a load keeps and
        // what it clears. The column and row counts have to be set first so that column 5 and row
        // 3 exist.
        grid.setCols(6);
        grid.setColFormat(5, "0.0");   // a column without a layout format keeps its own
        grid.setRows(5);
        grid.setTextMatrix(3, 2, "old data");
        GridLayoutOptions options;
        options.numbers.QuantityDecimals = 3;
        grid.loadLayout(c, code, options);
        const GridLayout& layout = grid.layout();

        QCOMPARE(grid.cols(), 6);
        // Only the two title rows are left; "old data" went with its row.
        QCOMPARE(grid.rows(), 2);   // data rows removed
        QCOMPARE(grid.fixedRows(), 2);
        QCOMPARE(grid.fixedCols(), 1);
        QVERIFY(grid.colHidden(0));
        QCOMPARE(grid.colWidth(0), 0);
        // The stored width 1500.4 arrives as a whole number.
        QCOMPARE(grid.colWidth(1), 1500);
        // The stored title is " 物料 " with spaces around it. It has to be trimmed before it is
        // compared with the second title, otherwise the two cells would differ and the merge
        // checked below would not happen.
        QCOMPARE(grid.textMatrix(0, 1), "物料");
        QCOMPARE(grid.textMatrix(1, 3), "金额");
        QCOMPARE(grid.getMergedRange(0, 1), (MergedRange {0, 1, 1, 1}));   // one title over both rows
        QCOMPARE(grid.getMergedRange(0, 2), (MergedRange {0, 2, 0, 3}));   // "入库" over two columns
        QVERIFY(grid.colHidden(3));
        QVERIFY(!grid.colHidden(2));
        QCOMPARE(grid.colAlignment(2), 7);
        QCOMPARE(grid.fixedAlignment(2), int(Grid::AlignCenterCenter));
        // Type 9 takes its decimals from the login's quantity setting, here 3, hence three zeros
        // after the point. Column 3 is not grouped and uses its own Text_Deci_Length of 2 instead.
        QCOMPARE(grid.colFormat(2), "#,##0.000");
        QCOMPARE(grid.colFormat(3), "##0.00");
        QCOMPARE(grid.colFormat(4), "yyyy-mm-dd");
        QCOMPARE(grid.colFormat(5), "0.0");
        QCOMPARE(grid.colDataType(5), Grid::DataTypeBoolean);
        QCOMPARE(grid.rowHeight(0), 300);
        QCOMPARE(grid.selectionMode(), int(Grid::SelectionByRow));
        QCOMPARE(grid.explorerBar(), 2);
        QCOMPARE(grid.mergeCells(), int(Grid::MergeFixedOnly));
        // Stored positions and sizes are divided by 15 to give pixels: left 300 becomes 20, top
        // 150 becomes 10, width 6000 becomes 400 and height 3000 becomes 200.
        QCOMPARE(grid.geometry(), QRect(20, 10, 400, 200));
        // The picture is taken only on request. The data put in for it does not disturb the checks
        // that follow, which read the layout records and look columns up by key.
        if (qEnvironmentVariableIsSet("QORV_KEEP_SHOTS")) {
            grid.setRows(4);
            grid.setTextMatrix(2, 2, "1234.5");
            grid.setTextMatrix(2, 4, "2024-03-05");
            grid.setTextMatrix(3, 5, "True");
            grid.grab().save(qEnvironmentVariable("QORV_KEEP_SHOTS") + "/grid_layout.png");
        }

        QCOMPARE(layout.settings.BeginCol, 1);
        QCOMPARE(layout.settings.DataRowHeight, 285.0);
        QCOMPARE(layout.settings.KeepDataRows.toInt(), 10);
        QVERIFY(layout.settings.DeleteRowAsk);
        QVERIFY(!layout.settings.ShowSumGrid);
        QCOMPARE(layoutKeys(layout), QStringList({"", "001", "003", "002", "004", "005"}));
        QVERIFY(layout.column(1).Help && layout.column(1).Edit && !layout.column(1).Sum);
        QCOMPARE(layout.column(1).HelpCode, "wl");
        QCOMPARE(layout.column(1).FieldsName, "wlbm");
        QVERIFY(layout.column(2).Sum);
        QCOMPARE(layout.column(2).DataType, 9);
        QVERIFY(layout.column(5).Boolean);

        // Found by key whatever the order; a miss is -1, never column 0.
        QCOMPARE(grid.findColumn("002"), 3);
        QCOMPARE(FindColumn("001", layout), 1);
        QCOMPARE(grid.findColumn("009"), -1);
        // Stored text is trimmed, but the key searched for is not, so a leading space makes it
        // miss.
        QCOMPARE(grid.findColumn(" 001"), -1);

        // Only the grid row: the leading columns, hidden, and the title rows.
        addGridRow(c, "T_ONLYROW", {{"BeginCol", 2}, {"FixRows", 3}});
        // The same grid is loaded again, from six columns down to two: with no column rows the
        // width of the grid is just BeginCol, and FixRows alone gives the rows.
        grid.loadLayout(c, "T_ONLYROW");
        QCOMPARE(grid.cols(), 2);
        QCOMPARE(grid.rows(), 3);
        QVERIFY(grid.colHidden(0) && grid.colHidden(1));
        QCOMPARE(grid.layout().columns.size(), 2);
    }

    void columnFormats_data()
    {
        // `build` picks the options rather than the format: "manager" turns the integer and date
        // formats off, and an empty name leaves them on.
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<int>("intLength");
        QTest::addColumn<int>("deciLength");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("format");
        // With both lengths 0 a grouped decimal falls back to two places. The row with length 8
        // and 0 decimals differs: there the 0 is meant, and the format ends in the bare point.
        QTest::newRow("grouped, no digits") << true << 0 << 0 << 5 << ""
                                            << "#,##0.00";
        QTest::newRow("grouped, layout decimals") << true << 8 << 3 << 5 << ""
                                                  << "#,##0.000";
        QTest::newRow("grouped, no decimals keeps the point") << true << 8 << 0 << 5 << ""
                                                              << "#,##0.";
        // The layout's own 0 decimals are ignored for type 9; the login's 4 quantity decimals win.
        QTest::newRow("grouped quantity by the login") << true << 8 << 0 << 9 << ""
                                                       << "#,##0.0000";
        QTest::newRow("grouped amount") << true << 0 << 0 << 11 << ""
                                        << "#,##0.00";
        QTest::newRow("grouped price") << true << 0 << 0 << 10 << ""
                                       << "#,##0.0";
        QTest::newRow("grouped integer") << true << 0 << 0 << 3 << ""
                                         << "###,###";
        QTest::newRow("plain integer") << false << 6 << 0 << 4 << ""
                                       << "######";
        QTest::newRow("plain decimal") << false << 8 << 2 << 6 << ""
                                       << "##0.00";
        // Without grouping, an integer length of 0 means no format at all, even though 2 decimals
        // are given.
        QTest::newRow("plain without digits") << false << 0 << 2 << 6 << ""
                                              << "";
        QTest::newRow("date even when grouped") << true << 0 << 0 << 7 << ""
                                                << "yyyy-mm-dd";
        // With integer formats off, type 3 is treated like a decimal and follows its decimal
        // length: 1 gives "##0.0".
        QTest::newRow("manager: integer as decimal") << false << 6 << 1 << 3 << "manager"
                                                     << "##0.0";
        QTest::newRow("manager: no date format") << false << 0 << 0 << 7 << "manager"
                                                 << "";
    }
    void columnFormats()
    {
        QFETCH(bool, grouped);
        QFETCH(int, intLength);
        QFETCH(int, deciLength);
        QFETCH(int, type);
        QFETCH(QString, build);
        QFETCH(QString, format);
        GridLayoutOptions options;
        // The three settings differ from one another, so a type that picks the wrong one yields a
        // different number of zeros.
        options.numbers.QuantityDecimals = 4;
        options.numbers.AmountDecimals = 2;
        options.numbers.PriceDecimals = 1;
        options.integerAndDateFormats = build != "manager";
        QCOMPARE(layoutColumnFormat(grouped, intLength, deciLength, type, options), format);
    }

    // A layout that cannot be applied is refused before the grid changes.
    void refusesBadLayoutBeforeShaping_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("no rows") << "T_NONE";
        QTest::newRow("empty title row height") << "T_BAD_FIXH";
        QTest::newRow("no title row") << "T_BAD_FIXROWS";
        // The faulty value sits in the last column on purpose: a loader that shaped the grid while
        // reading would already have changed the earlier columns by the time it met it.
        QTest::newRow("empty width in the last column") << "T_BAD_WIDTH";
        QTest::newRow("empty geometry with GridType 1") << "T_BAD_GEOM";
    }
    void refusesBadLayoutBeforeShaping()
    {
        QFETCH(QString, code);
        Connection& c = *conn_;
        // This function runs once for each data row, so the bad layouts are cleared and written
        // anew each time. "T_NONE" never gets any rows, which is its fault case.
        c.exec("DELETE FROM xt_grid WHERE Grid_Code LIKE 'T_BAD%'");
        addGridRow(c, "T_BAD_FIXH", {{"FixRowHeight", QVariant()}});
        addColumn(c, "T_BAD_FIXH", "001", 1, "A");
        addGridRow(c, "T_BAD_FIXROWS", {{"FixRows", 0}});
        addColumn(c, "T_BAD_FIXROWS", "001", 1, "A");
        addGridRow(c, "T_BAD_WIDTH", {{"FixRows", 3}});
        addColumn(c, "T_BAD_WIDTH", "001", 1, "A");
        addColumn(c, "T_BAD_WIDTH", "002", 2, "B", {{"ColWidth", QVariant()}});
        // Only the height is given; width, top and left stay empty, and GridType 1 needs them all.
        addGridRow(c, "T_BAD_GEOM", {{"GridType", 1}, {"GridHeight", 100}});

        LayoutGrid grid;
        grid.setCols(3);
        grid.setRows(4);
        // A width and a cell text unlike the defaults make any partial change to the grid visible
        // after the refusal.
        grid.setColWidth(1, 777);
        grid.setTextMatrix(2, 1, "kept");
        try {
            grid.loadLayout(c, code);
            QFAIL("the layout was accepted");
        } catch (const LayoutError& e) {
            QVERIFY(!e.text().isEmpty());
        }
        QCOMPARE(grid.cols(), 3);
        QCOMPARE(grid.rows(), 4);
        QCOMPARE(grid.fixedRows(), 1);
        QCOMPARE(grid.colWidth(1), 777);
        QCOMPARE(grid.textMatrix(2, 1), "kept");
        // The layout records must stay empty as well, or later lookups by key would describe a
        // layout the grid does not have.
        QVERIFY(grid.layout().columns.isEmpty());
    }

    // The lookup's plain list takes what a checked load refuses as it stands:
    // empty values as 0, counts brought into range, nothing hidden, whole
    // rows selected; a code without rows is no error and changes nothing.
    void laysOutLookupList()
    {
        Connection& c = *conn_;
        const QString code = "T_LIST";
        c.exec("DELETE FROM xt_grid WHERE Grid_Code = ?", {code});
        // FixCols 9 is far more than the three columns this layout makes, so it is cut to 2 and
        // one column is left to scroll. The explorerbar value is there to show that a lookup list
        // ignores it.
        addGridRow(c, code, {{"FixRows", 3}, {"FixCols", 9}, {"FixRowHeight", QVariant()}, {"explorerbar", 2}});
        addColumn(c, code, "001", 1, "A", {{"ColTitle2", "a"}, {"ColTitle3", "x"}, {"ColHidden", 1}});
        addColumn(c, code, "002", 2, "B", {{"ColFormat", 1}, {"Text_Data_Type", 5}, {"ColAlignment", QVariant()}});

        GridLayoutOptions options;
        options.numbers.QuantityDecimals = 4;
        options.lookupList = true;
        Grid grid;
        // The height is read before the load, because the layout's empty FixRowHeight must leave
        // it as it was.
        const int titleHeight = grid.rowHeight(0);
        const std::optional<GridLayout> layout = TryLoadGridLayout(c, grid, code, options);
        QVERIFY(layout.has_value());
        QCOMPARE(layout->findColumn("002"), 2);
        QCOMPARE(layout->findColumn("009"), -1);
        QCOMPARE(grid.cols(), 3);
        QCOMPARE(grid.fixedRows(), 3);
        QCOMPARE(grid.fixedCols(), 2);              // short of the last column
        QCOMPARE(grid.rowHeight(0), titleHeight);   // no height given: kept
        QCOMPARE(grid.textMatrix(1, 1), "a");
        QCOMPARE(grid.textMatrix(2, 1), "");   // no third title
        QVERIFY(!grid.colHidden(0) && !grid.colHidden(1));
        QCOMPARE(grid.colAlignment(2), 0);
        QCOMPARE(grid.colFormat(2), "#,##0.0000");   // type 5 as a quantity
        QCOMPARE(grid.selectionMode(), int(Grid::SelectionByRow));
        QCOMPARE(grid.explorerBar(), 0);
        QCOMPARE(grid.mergeCells(), int(Grid::MergeNever));

        // A code without rows gives an empty result instead of a LayoutError, and the grid still
        // shows the list loaded before.
        QVERIFY(!TryLoadGridLayout(c, grid, "T_LIST_NONE", options).has_value());
        QCOMPARE(grid.cols(), 3);
        QCOMPARE(grid.textMatrix(0, 2), "B");
    }

    void moveLayoutColumn_data()
    {
        // `to` is the position asked for and `toAfter` the one the move really used, which differ
        // when the target is corrected.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("toAfter");
        QTest::addColumn<QStringList>("keys");
        const QString lead;
        // "e" is taken out of position 5 and put in at 2, so "b", "c" and "d" each move one place
        // right while "a" stays.
        QTest::newRow("5 to 2") << 5 << 2 << true << 2 << QStringList {lead, "a", "e", "b", "c", "d"};
        QTest::newRow("2 to 5") << 2 << 5 << true << 5 << QStringList {lead, "a", "c", "d", "e", "b"};
        QTest::newRow("onto itself") << 3 << 3 << true << 3 << QStringList {lead, "a", "b", "c", "d", "e"};
        // Position 0 belongs to the leading column, so the target is raised to BeginCol, 1, and
        // "c" lands in front of "a".
        QTest::newRow("left of BeginCol") << 3 << 0 << true << 1 << QStringList {lead, "c", "a", "b", "d", "e"};
        // Position 9 does not exist among six columns: the call returns false and changes neither
        // the order nor the target. Moving a column onto itself, by contrast, counts as done.
        QTest::newRow("outside the layout") << 2 << 9 << false << 9 << QStringList {lead, "a", "b", "c", "d", "e"};
    }
    void moveLayoutColumn()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, moved);
        QFETCH(int, toAfter);
        QFETCH(QStringList, keys);
        GridLayout layout;
        layout.settings.BeginCol = 1;
        layout.columns.resize(6);
        for (int i = 1; i < 6; ++i) {
            layout.columns[i].ColIndex = QString(QChar('a' + i - 1));
            layout.columns[i].DataType = i;   // the whole record travels with its column
        }
        // `to` is passed by reference and may come back corrected, so it is compared only after
        // the call.
        QCOMPARE(layout.moveColumn(from, to), moved);
        QCOMPARE(to, toAfter);
        QCOMPARE(layoutKeys(layout), keys);
        // Each column was given its letter's number as data type, "a" 1 up to "e" 5, so after the
        // move the type must still match the letter, wherever the record now stands.
        for (int i = 1; i < 6; ++i)
            QCOMPARE(layout.columns[i].DataType, keys[i].at(0).unicode() - 'a' + 1);
    }

    // A column dragged and a width changed come back at the next opening.
    void savesOrderAndWidths()
    {
        Connection& c = *conn_;
        const QString code = "T_SAVE";
        addPlainLayout(c, code);
        {
            LayoutGrid grid;
            grid.loadLayout(c, code);
            grid.moveColumn(4, 2);   // the user drags "004" in front of "002"
            // The signal is sent by hand to play the part of a user's drag. The two checks below
            // make sure the layout records followed the grid's columns; without that, widths would
            // be saved to the wrong rows.
            emit grid.afterMoveColumn(4, 2);
            // Set after the move, so this width belongs to "004", which now stands at position 2.
            grid.setColWidth(2, 2222);
            QCOMPARE(grid.findColumn("004"), 2);
            QCOMPARE(grid.layout().column(2).ColIndex, "004");
            // The code is passed with spaces around it and must still find its rows.
            SaveColWidths(c, grid, " " + code + " ", grid.layout());
        }
        // ColId is renumbered from the new positions: "004" gets 2, and "002" and "003" move on to
        // 3 and 4 with their widths unchanged. The grid row is left as it was.
        QCOMPARE(storedOrder(c, code),
                 QStringList({"000:0:0", "001:1:1100", "004:2:2222", "002:3:1200", "003:4:1300"}));
        LayoutGrid again;
        again.loadLayout(c, code);
        QCOMPARE(again.textMatrix(0, 2), "D");
        QCOMPARE(again.colWidth(2), 2222);
        QCOMPARE(again.findColumn("002"), 3);

        // Nothing changed: the same numbers and widths are written again.
        const QStringList before = storedOrder(c, code);
        again.saveColWidths(c);
        QCOMPARE(storedOrder(c, code), before);
    }

    // One failing row undoes the whole pass, rows written before it included.
    void saveRollsBackOnFailure()
    {
        Connection& c = *conn_;
        const QString code = "T_FAIL";
        addPlainLayout(c, code);
        // The move below gives the order "002", "003", "004", "001", so the refused row is neither
        // first nor last and a save has work on both sides of it.
        refuseUpdates(c, code, "003");
        const QStringList before = storedOrder(c, code);
        LayoutGrid grid;
        grid.loadLayout(c, code);
        grid.moveColumn(1, 4);
        emit grid.afterMoveColumn(1, 4);
        grid.setColWidth(1, 999);
        // The error reaches the caller as a DbError; the rollback must not swallow it.
        QVERIFY_THROWS_EXCEPTION(DbError, grid.saveColWidths(c));
        dropRefusal(c);
        QCOMPARE(storedOrder(c, code), before);
        // The shared connection must not be left inside a transaction, or the tests after this one
        // would run in it.
        QVERIFY(!c.inTransaction());
    }

    // Designed widths come back wherever the user dragged the columns.
    void restoresDesignedWidths()
    {
        Connection& c = *conn_;
        const QString code = "T_RESTORE";
        addPlainLayout(c, code);
        // The designed widths become 501, 502 and 504 for "001", "002" and "004", while "003" is
        // left without one. The number follows the stored ColId, so it still names its column
        // after a drag.
        c.exec("UPDATE xt_grid SET DefaultColWidth = 500 + ColId WHERE Grid_Code = ? AND ColIndex <> '003'", {code});
        LayoutGrid grid;
        grid.loadLayout(c, code);
        grid.moveColumn(4, 1);
        emit grid.afterMoveColumn(4, 1);
        QVERIFY(grid.restoreColWidths(c, "系统管理"));
        QCOMPARE(grid.colWidth(1), 504);    // "004"
        QCOMPARE(grid.colWidth(2), 501);    // "001"
        QCOMPARE(grid.colWidth(4), 1300);   // "003" has no designed width
        // Only the widths are stored: the ColId values are still the original ones, because the
        // drag was never saved.
        QCOMPARE(storedOrder(c, code), QStringList({"000:0:0", "001:1:501", "002:2:502", "003:3:1300", "004:4:504"}));

        // A failure stores nothing and leaves the grid's widths alone.
        c.exec("UPDATE xt_grid SET DefaultColWidth = 700 WHERE Grid_Code = ?", {code});
        // With 700 now designed for all rows and "002" refused, a partly done restore would show
        // as 700 in the table or the grid.
        refuseUpdates(c, code, "002");
        {
            TestDialogScript script;
            // The script must expect the message before the call that raises it. Unlike
            // saveColWidths, this call reports the failure in a dialog and returns false instead
            // of throwing.
            script.message("恢复过程中出现异常,自动恢复保存前状态!");
            QVERIFY(!grid.restoreColWidths(c, "系统管理"));
        }
        dropRefusal(c);
        QCOMPARE(grid.colWidth(1), 504);
        QCOMPARE(storedOrder(c, code).at(1), "001:1:501");
    }

    void appliesHiddenMarks()
    {
        Connection& c = *conn_;
        const QString code = "T_HIDE";
        addPlainLayout(c, code);
        LayoutGrid grid;
        grid.loadLayout(c, code);
        // The marks are changed in the table after the load, so the grid learns of them only
        // through ApplyGridColumns.
        c.exec("UPDATE xt_grid SET ColHidden = 1 WHERE Grid_Code = ? AND ColIndex IN ('002', '004')", {code});
        grid.setColHidden(3, true);   // shown again: its row says shown
        ApplyGridColumns(c, grid, code + " ");
        QCOMPARE(grid.colHidden(2), true);
        QCOMPARE(grid.colHidden(3), false);
        QCOMPARE(grid.colHidden(4), true);

        // Two title rows: a row whose second title is empty matches nothing.
        c.exec("UPDATE xt_grid SET FixRows = 2 WHERE Grid_Code = ?", {code});
        c.exec("UPDATE xt_grid SET ColTitle2 = 'b2' WHERE Grid_Code = ? AND ColIndex = '002'", {code});
        // Loading again gives the grid its two title rows and hides columns 2 and 4, as their rows
        // say at this moment.
        grid.loadLayout(c, code);
        c.exec("UPDATE xt_grid SET ColHidden = 0 WHERE Grid_Code = ?", {code});
        ApplyGridColumns(c, grid, code);
        // Rows are matched to columns by their titles: "B" with "b2" is found and shown again,
        // while "D" has no second title and stays hidden although its row now says shown.
        QCOMPARE(grid.colHidden(2), false);
        QCOMPARE(grid.colHidden(4), true);
    }

    void columnSettingsWindow()
    {
        Connection& c = *conn_;
        const QString code = "T_SETTINGS";
        addPlainLayout(c, code);
        c.exec("UPDATE xt_grid SET ColTitle2 = '二' WHERE Grid_Code = ? AND ColIndex = '001'", {code});
        c.exec("UPDATE xt_grid SET ColHidden = 1 WHERE Grid_Code = ? AND ColIndex = '003'", {code});
        LayoutGrid grid;
        grid.loadLayout(c, code);
        QVERIFY(grid.colHidden(3));

        TestDialogScript script;
        script
            .form<XT_BgxsxmszFrm>([](XT_BgxsxmszFrm& f) {
                // This is the window's own grid, with one row for each column of the caller's
                // layout. Its column keys are its own too: "003" here is the column of the shown
                // mark, not the caller's column "003".
                LayoutGrid* g = f.XmxzGrid();
                const int shown = g->findColumn("003");
                QCOMPARE(f.QdCommand()->text(), "确定(&S)");
                QCOMPARE(g->rows(), 1 + 4);
                QCOMPARE(g->textMatrix(1, g->findColumn("001")), "A");
                QCOMPARE(g->textMatrix(1, g->findColumn("002")), "二");
                QCOMPARE(g->textMatrix(3, shown), "");   // "003" is hidden
                QCOMPARE(g->textMatrix(4, shown), "√");
                if (qEnvironmentVariableIsSet("QORV_KEEP_SHOTS"))
                    f.grab().save(qEnvironmentVariable("QORV_KEEP_SHOTS") + "/column_settings.png");
                // Nothing shown is refused.
                for (int r : {1, 2, 4}) {
                    // Row 3 is unmarked already, so toggling rows 1, 2 and 4 leaves nothing shown.
                    // The confirm that follows brings up the message scripted below and the window
                    // stays open.
                    g->select(r, shown);
                    f.toggleCurrentRow();
                }
                f.QdCommand()->click();
                // Show "003" again, hide "004" and confirm.
                g->select(3, shown);
                // Return, Space and toggleCurrentRow all flip the mark. Rows 3, 1 and 2 are turned
                // on again this way, and row 4, the caller's "004", stays off.
                QTest::keyClick(g, Qt::Key_Return);
                g->select(1, shown);
                QTest::keyClick(g, Qt::Key_Space);
                g->select(2, shown);
                f.toggleCurrentRow();
                f.QdCommand()->click();
            })
            .message("网格显示项目个数不能为0!");
        // The window is worked by the script while this call runs, so all its steps have to be set
        // up beforehand.
        ShowColumnSettings(c, grid, code, ColumnSettingsOptions::baseData("基础数据"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM xt_grid WHERE Grid_Code = ? AND ColHidden = 1", {code}).toInt(), 1);
        QCOMPARE(c.scalar("SELECT ColIndex FROM xt_grid WHERE Grid_Code = ? AND ColHidden = 1", {code}).toString(),
                 "004");
        // The caller's grid shows the stored marks at once.
        QVERIFY(!grid.colHidden(3));
        QVERIFY(grid.colHidden(4));
    }
};

// QTEST_MAIN supplies main() with an application object, which the widgets need. The moc output is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TstGridLayout)
#include "tst_grid_layout.moc"
