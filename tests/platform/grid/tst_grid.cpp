/*
 * Exercises the Grid widget through its public calls and through mouse and key events sent to a
 * window that is really shown. Fixture builds the usual grid with known titles and cell texts,
 * EventLog records the order of the grid's signals, and grids without a fixture serve where no
 * window is needed. A test sets up a shape, acts on it and then reads back texts, cell rectangles,
 * colours or painted pixels. Sizes are given in twips, 15 to a pixel in the checks, and cell
 * rectangles are in the grid's own coordinates, while mouse events go to its viewport.
 */
#include <QtTest>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include <stdexcept>

#include "platform/grid/grid.h"

using qorv::Grid;
using qorv::MergedRange;

// Lets a MergedRange be a column of a test's data table and be fetched with QFETCH.
Q_DECLARE_METATYPE(MergedRange)

namespace {

// A shown grid of 2 title rows, 1 fixed column and 5 data columns.
struct Fixture
{
    Grid grid;
    // With dataRows at 0 only the two title rows remain. Row 0 holds T0 to T5, row 1 is empty, and
    // each data cell names its own place, as "r3c2" does; column 0 of the data rows stays empty.
    explicit Fixture(int dataRows = 5)
    {
        grid.resize(640, 400);
        grid.setCols(6);
        grid.setFixedCols(1);
        grid.setRows(2 + dataRows);
        grid.setFixedRows(2);
        for (int c = 0; c < 6; ++c)
            grid.setTextMatrix(0, c, QStringLiteral("T%1").arg(c));
        for (int r = 2; r < grid.rows(); ++r)
            for (int c = 1; c < 6; ++c)
                grid.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
        grid.show();
        grid.activateWindow();
        // Key events and focus changes need an exposed, active window, so the fixture waits for
        // both before a test begins.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTRY_VERIFY(grid.hasFocus() || QApplication::activeWindow() == &grid);
        grid.setFocus();
    }
    // Centre of a cell in viewport coordinates (where mouse events go).
    QPoint at(int r, int c) const
    {
        // cellRect() counts from the corner of the grid, but mouse events count from the corner of
        // the viewport, so the viewport's position is taken off.
        const QRect rect = grid.cellRect(r, c);
        return rect.center() - grid.viewport()->geometry().topLeft();
    }
    // Asked anew for each event, because opening an editor moves the focus from the grid to the
    // editor, and closing it moves the focus back.
    QWidget* focus() const { return QApplication::focusWidget(); }
};

// The texts of one column from top to bottom, without the title rows.
QStringList column(const Grid& g, int c)
{
    QStringList out;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        out << g.textMatrix(r, c);
    return out;
}

// Records the grid's signals as short names, in order.
struct EventLog
{
    QStringList events;
    // The handlers hold the address of this object, so a log must stay where it was built. They
    // leave the cancel flags and the edited text alone, so a log only watches.
    explicit EventLog(Grid& g)
    {
        QObject::connect(&g, &Grid::beforeEdit, [this](int r, int c, bool&) { add("beforeEdit", r, c); });
        QObject::connect(&g, &Grid::validateEdit, [this](int r, int c, QString&, bool&) { add("validateEdit", r, c); });
        QObject::connect(&g, &Grid::afterEdit, [this](int r, int c) { add("afterEdit", r, c); });
        QObject::connect(&g, &Grid::cellChanged, [this](int r, int c) { add("cellChanged", r, c); });
        QObject::connect(&g, &Grid::leaveCell, [this] { events << "leaveCell"; });
        QObject::connect(&g, &Grid::enterCell, [this] { events << "enterCell"; });
        QObject::connect(&g, &Grid::rowColChange, [this] { events << "rowColChange"; });
    }
    void add(const char* name, int r, int c) { events << QStringLiteral("%1(%2,%3)").arg(name).arg(r).arg(c); }
};

}   // namespace

// Each test builds its own grid, so no test depends on the state another leaves behind.
class TestGrid : public QObject
{
    Q_OBJECT
private slots:
    // A long list cut back to its title rows and filled again (a list loaded anew), twice
    // before the old rows are let go (after the next paint, or at once when the grid is not
    // shown): the rows kept and the new ones read as put, before and after.
    void longListCutBackAndRefilled_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }
    void longListCutBackAndRefilled()
    {
        QFETCH(bool, shown);
        // No data rows: the list starts with its two titles only, and those have to survive each
        // cut.
        Fixture f(0);
        Grid& g = f.grid;
        if (!shown)
            g.hide();
        QList<QStringList> rows;
        for (int r = 0; r < 5000; ++r)
            rows << QStringList {QString(), QStringLiteral("old%1").arg(r)};
        g.setTextMatrix(1, 2, QStringLiteral("title"));
        for (int load = 0; load < 2; ++load) {
            // 2 title rows and 5000 new ones make 5002; the cut back to fixedRows() then leaves 2.
            g.appendRows(rows);
            QCOMPARE(g.rows(), 5002);
            g.setRows(g.fixedRows());
            QCOMPARE(g.rows(), 2);
        }
        g.appendRows(QList<QStringList> {{QString(), QStringLiteral("new0")}, {QString(), QStringLiteral("new1")}});
        // The same contents are read at three moments: straight after the refill, after the
        // pending events have run, and after a wait. A late release of the dropped rows that
        // reached the live ones would show in the second or third round.
        for (int round = 0; round < 3; ++round) {
            QCOMPARE(g.rows(), 4);
            QCOMPARE(g.textMatrix(0, 1), QStringLiteral("T1"));
            QCOMPARE(g.textMatrix(1, 2), QStringLiteral("title"));
            QCOMPARE(column(g, 1), (QStringList {QStringLiteral("new0"), QStringLiteral("new1")}));
            if (round == 0)
                QCoreApplication::processEvents();
            else
                QTest::qWait(300);   // past the latest the dropped rows wait for a paint
        }
    }

    void twipsSizesAndHiddenColumns()
    {
        Fixture f;
        Grid& g = f.grid;
        // Widths keep the twips they were given, even where pixels round.
        g.setColWidth(1, 1035);
        g.setColWidth(2, 1000);
        QCOMPARE(g.colWidth(1), 1035);
        QCOMPARE(g.colWidth(2), 1000);
        // 1035 / 15 is exactly 69 pixels, while 1000 / 15 is 66.67 and is drawn as 67, yet
        // colWidth() still answers 1000.
        QCOMPARE(g.cellRect(2, 1).width(), 69);
        QCOMPARE(g.cellRect(2, 2).width(), 67);
        // Rows without a height of their own follow the font.
        const int before = g.rowHeight(2);
        g.setFontSize(g.fontSize() * 2);
        QVERIFY(g.rowHeight(2) > before);
        // A height that follows the font is a whole number of pixels, so here the twips and the
        // pixels agree exactly.
        QCOMPARE(g.cellRect(2, 1).height() * 15, g.rowHeight(2));
        g.setRowHeight(3, 350);
        QCOMPARE(g.rowHeight(3), 350);
        // 350 / 15 is 23.33, drawn as 23 pixels, and the row below starts on the very next pixel.
        QCOMPARE(g.cellRect(3, 1).height(), 23);
        QCOMPARE(g.cellRect(4, 1).top(), g.cellRect(3, 1).bottom() + 1);

        // A hidden column takes no room: its neighbour moves into its place.
        const int left = g.cellRect(2, 2).left();
        g.setColHidden(2, true);
        QVERIFY(g.cellRect(2, 2).isEmpty());
        // Column 3 now starts where the hidden column 2 did, and colAt() has to agree with that
        // new place.
        QCOMPARE(g.cellRect(2, 3).left(), left);
        QCOMPARE(g.colAt(g.cellRect(2, 3).center()), 3);

        // Arrow keys step over hidden columns and rows.
        g.select(2, 1);
        QTest::keyClick(&g, Qt::Key_Right);
        // Column 2 is hidden, so one step right from 1 lands on 3. In the same way Down goes from
        // row 2 past the hidden row 3 to 4.
        QCOMPARE(g.col(), 3);
        g.setRowHidden(3, true);
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(g.row(), 4);
        QCOMPARE(g.rowAt(g.cellRect(4, 3).center()), 4);
    }

    void resizeColumnByTitleBorder()
    {
        Fixture f;
        Grid& g = f.grid;
        g.setColWidth(2, 1500);   // 100 pixels
        const QRect title = g.cellRect(0, 2);
        // The last pixel of the title cell is where a drag takes hold of the column's border.
        const QPoint border = QPoint(title.right(), title.center().y()) - g.viewport()->geometry().topLeft();
        // Starts at -2 because -1 is a value the signal really sends: it stands for "no row" when
        // a column was resized.
        int resizedRow = -2;
        int resizedCol = -2;
        connect(&g, &Grid::afterUserResize, [&](int r, int c) {
            resizedRow = r;
            resizedCol = c;
        });
        auto drag = [&] {
            QTest::mousePress(g.viewport(), Qt::LeftButton, {}, border);
            QTest::mouseMove(g.viewport(), border + QPoint(30, 0));
            QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, border + QPoint(30, 0));
        };
        // The refused drag leaves the width alone, so the border point computed above is still
        // right for the second drag.
        drag();   // resizing not allowed
        QCOMPARE(g.colWidth(2), 1500);
        g.setAllowUserResizing(Grid::ResizeColumns);
        drag();
        // 30 pixels to the right are 450 twips, so 1500 becomes 1950.
        QCOMPARE(g.colWidth(2), 1950);
        QCOMPARE(resizedRow, -1);
        QCOMPARE(resizedCol, 2);
    }

    // Shapes with no cells, with nothing but fixed cells or with all columns hidden; each is put
    // through the same run of keys, clicks, sorting, totals and scrolling.
    void degenerateShapesAreSafe_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("fixedCols");
        QTest::addColumn<bool>("hideAll");
        QTest::newRow("empty") << 0 << 0 << 0 << 0 << false;
        QTest::newRow("titles only") << 2 << 4 << 2 << 1 << false;
        QTest::newRow("all fixed") << 3 << 3 << 3 << 3 << false;
        QTest::newRow("every column hidden") << 5 << 4 << 1 << 0 << true;
    }
    void degenerateShapesAreSafe()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, fixedRows);
        QFETCH(int, fixedCols);
        QFETCH(bool, hideAll);
        Grid g;
        g.resize(300, 200);
        g.setRows(rows);
        g.setCols(cols);
        g.setFixedRows(fixedRows);
        g.setFixedCols(fixedCols);
        g.setMergeCells(Grid::MergeFree);
        g.setEditable(Grid::EditByKeyboardMouse);
        g.setExplorerBar(Grid::ExplorerSort | Grid::ExplorerMove);
        for (int c = 0; c < cols; ++c) {
            g.setColHidden(c, hideAll);
            g.setMergeCol(c, true);
        }
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.grab();
        // Counts cells, not what can be seen: with every column hidden there are still data rows,
        // so the grid must have a current row.
        const bool hasData = rows > fixedRows && cols > fixedCols;
        QCOMPARE(g.row() >= 0, hasData);
        // These keys move, page, ask for an editor, type and toggle. In most of the shapes there
        // is no data cell to take them.
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_F2, Qt::Key_A, Qt::Key_Space})
            QTest::keyClick(&g, k);
        // Drops an editor that a key may have opened, so the clicks that follow start without one.
        g.finishEditing(true);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, QPoint(150, 100));
        g.sort(0, Grid::SortGenericAscending);
        qorv::SubtotalOptions o;
        o.totalOn = {0};
        g.subtotal(o);
        // One past the last row and column has an empty rectangle, and row -1 reads as an empty
        // text.
        QVERIFY(g.cellRect(rows, cols).isEmpty());
        QCOMPARE(g.textMatrix(-1, 0), QString());
        // For the empty grid rows - 1 is -1, so a negative row is passed on purpose; the top row
        // must still not fall below 0.
        g.setTopRow(rows - 1);
        g.showCell(rows - 1, cols - 1);
        QVERIFY(g.topRow() >= 0);
        g.grab();
    }

    // Each step shows a cell; the grid scrolls the least on either axis, and
    // a column wider than the view shows its left edge.
    void showCellScrollsTheLeast()
    {
        Fixture f(200);
        Grid& g = f.grid;
        for (int c = 1; c < 6; ++c)
            g.setColWidth(c, 3000);
        // 20000 twips are 1333 pixels, more than the 640 of the window, while the other data
        // columns take 200 pixels each.
        g.setColWidth(3, 20000);
        struct Step
        {
            int row, col;
            int topRow, bottomRow, leftCol, rightCol;   // -1: not checked
        };
        // The steps build on each other: each starts from the scroll position the one before it
        // left, so their order is part of the test.
        const Step steps[] = {
            {150, 1, -1, 150, 1, -1},   // down: the row comes in at the bottom
            {40, 1, 40, -1, 1, -1},     // up: the row comes in at the top
            {40, 5, 40, -1, -1, 5},     // right: the column comes in at the right
            {40, 2, 40, -1, 2, -1},     // left: the column comes in at the left
            {40, 3, 40, -1, 3, -1},     // wider than the view: its left edge
            {40, 3, 40, -1, 3, -1},     // already shown: no move
        };
        for (const Step& s : steps) {
            g.showCell(s.row, s.col);
            // Names the step's cell in the failure message, as in "40,5".
            const QByteArray at = QByteArray::number(s.row) + ',' + QByteArray::number(s.col);
            if (s.topRow >= 0)
                QVERIFY2(g.topRow() == s.topRow, at);
            if (s.bottomRow >= 0)
                QVERIFY2(g.bottomRow() == s.bottomRow, at);
            if (s.leftCol >= 0)
                QVERIFY2(g.leftCol() == s.leftCol, at);
            if (s.rightCol >= 0)
                QVERIFY2(g.rightCol() == s.rightCol, at);
        }
    }

    // A range's corners may come in either order and reach past the grid;
    // back and fore colours are kept apart.
    void rangeColoursClipToTheGrid_data()
    {
        QTest::addColumn<bool>("fore");
        QTest::addColumn<QRect>("range");      // x, y: first corner's col, row; right, bottom: the other's
        QTest::addColumn<QRect>("coloured");   // the cells that take the colour
        // QRect keeps both corners just as given, so left() is 3 and right() is 1 here, and the
        // reversed order reaches the grid's call.
        QTest::newRow("back, corners reversed")
            << false << QRect(QPoint(3, 2), QPoint(1, 1)) << QRect(QPoint(1, 1), QPoint(3, 2));
        // Columns -5 to 9 and rows 2 to 99 are cut to columns 0 to 3 and rows 2 to 3 of the 4 by 4
        // grid.
        QTest::newRow("fore, past every edge")
            << true << QRect(QPoint(-5, 2), QPoint(9, 99)) << QRect(QPoint(0, 2), QPoint(3, 3));
        QTest::newRow("back, one cell") << false << QRect(QPoint(2, 3), QPoint(2, 3))
                                        << QRect(QPoint(2, 3), QPoint(2, 3));
        QTest::newRow("fore, wholly outside") << true << QRect(QPoint(5, 5), QPoint(7, 7)) << QRect();
    }

    void rangeColoursClipToTheGrid()
    {
        QFETCH(bool, fore);
        QFETCH(QRect, range);
        QFETCH(QRect, coloured);
        Grid g;
        g.setCols(4);
        g.setRows(4);
        const QColor red(200, 0, 0);
        if (fore)
            g.setRangeForeColor(range.top(), range.left(), range.bottom(), range.right(), red);
        else
            g.setRangeBackColor(range.top(), range.left(), range.bottom(), range.right(), red);
        // Runs one cell past each edge of the grid; cells out there must read as having no colour.
        for (int r = -1; r <= 4; ++r)
            for (int c = -1; c <= 4; ++c) {
                // In the table x is the column and y the row, hence the order (c, r). The empty
                // rectangle of the last case contains no cell.
                const QColor want = coloured.contains(c, r) ? red : QColor();
                QCOMPARE(fore ? g.cellForeColor(r, c) : g.cellBackColor(r, c), want);
                // The other kind of colour must stay unset on each cell, coloured or not.
                QCOMPARE(fore ? g.cellBackColor(r, c) : g.cellForeColor(r, c), QColor());
            }
    }

    void coloursPaintWhereSeen_data()
    {
        QTest::addColumn<int>("top");     // the first data row in view
        QTest::addColumn<int>("first");   // the rows coloured
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("painted");
        QTest::newRow("row in view") << 1 << 5 << 5 << true;
        QTest::newRow("row below the view") << 1 << 150 << 150 << false;
        QTest::newRow("row above the view") << 100 << 10 << 10 << false;
        // A title row stays in view however far the data are scrolled, so colouring it must paint
        // even with row 100 on top.
        QTest::newRow("title row") << 100 << 0 << 0 << true;
        // Both ends of rows 50 to 150 may lie out of view, but the rows between them cross it, so
        // looking at the end rows alone would miss this case.
        QTest::newRow("rows across the view") << 100 << 50 << 150 << true;
    }

    // A colour asks for a paint only where it shows, and shows once its row comes into view.
    void coloursPaintWhereSeen()
    {
        QFETCH(int, top);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, painted);
        Grid g;
        g.resize(400, 300);
        g.setCols(4);
        g.setRows(201);
        g.setFixedRows(1);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setTopRow(top);
        // Lets the paints caused by showing and scrolling finish before the counting starts.
        QTest::qWait(50);
        struct Paints : QObject
        {
            int n = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                n += e->type() == QEvent::Paint;
                // Returning false passes the event on, so the viewport still paints while it is
                // being counted.
                return false;
            }
        } paints;
        g.viewport()->installEventFilter(&paints);
        const QColor colour(10, 200, 30);
        g.setRangeBackColor(first, 0, last, 3, colour);
        // Gives a paint that was asked for time to arrive; in the cases without one, the count
        // must still be 0 afterwards.
        QTest::qWait(50);
        QCOMPARE(paints.n > 0, painted);
        // Brings the coloured row into view. The title row 0 cannot be the first data row on top,
        // so 1 is taken for it.
        g.setTopRow(std::max(first, 1));
        QTest::qWait(50);
        const QImage shown = g.grab().toImage();
        // The whole grid is grabbed, so cellRect() fits the picture without a shift. The cells are
        // empty, and the centre shows nothing but the background.
        QCOMPARE(QColor(shown.pixel(g.cellRect(first, 2).center())), colour);
    }

    // Rows coloured alike share their styles: a change of one row's cell, a moved column and
    // columns dropped reach exactly the cells they should, beyond the colourings the grid keeps
    // for sharing too.
    void rowsColouredAlikeChangeAlone()
    {
        Grid g;
        g.setCols(4);
        g.setRows(41);
        const QColor green(0, 160, 0), red(200, 0, 0), blue(0, 0, 200);
        // Rows 1-20 alike; rows 21-40 each of its own shade, more shades than the grid keeps.
        const auto shade = [](int r) { return r <= 20 ? QColor(240, 240, 240) : QColor(r, 100, 100); };
        for (int r = 1; r <= 40; ++r) {
            g.setRangeBackColor(r, 0, r, 3, shade(r));
            g.setCellForeColor(r, 2, r % 2 ? green : red);
        }
        // Row 5 is one of the twenty rows coloured alike, so this blue would show in the others if
        // a shared style were changed in place.
        g.setCellBackColor(5, 1, blue);
        g.setCellForeColor(30, 0, blue);
        // This and the next function give the expected colours by the columns' first positions;
        // later checks only translate the column before asking them.
        const auto back = [&](int r, int c) { return r == 5 && c == 1 ? blue : shade(r); };
        const auto fore = [&](int r, int c) {
            if (r == 30 && c == 0)
                return blue;
            return c == 2 ? (r % 2 ? green : red) : QColor();
        };
        for (int r = 1; r <= 40; ++r)
            for (int c = 0; c < 4; ++c) {
                QCOMPARE(g.cellBackColor(r, c), back(r, c));
                QCOMPARE(g.cellForeColor(r, c), fore(r, c));
            }
        g.moveColumn(2, 0);   // 2 goes first, 0 and 1 one to the right
        // from[c] is the old column that now stands at c: the move puts 2 first, pushes 0 and 1
        // right and leaves 3.
        const int from[] = {2, 0, 1, 3};
        for (int r = 1; r <= 40; ++r)
            for (int c = 0; c < 4; ++c) {
                QCOMPARE(g.cellBackColor(r, c), back(r, from[c]));
                QCOMPARE(g.cellForeColor(r, c), fore(r, from[c]));
            }
        // Only the first column, once column 2, survives the cut. The three added afterwards must
        // come back without the colours their places had before.
        g.setCols(1);
        g.setCols(4);
        for (int r = 1; r <= 40; ++r) {
            QCOMPARE(g.cellBackColor(r, 0), back(r, 2));
            QCOMPARE(g.cellForeColor(r, 0), fore(r, 2));
            for (int c = 1; c < 4; ++c) {
                QCOMPARE(g.cellBackColor(r, c), QColor());
                QCOMPARE(g.cellForeColor(r, c), QColor());
            }
        }
    }

    void cellTextsSurviveShapeChanges()
    {
        Grid g;
        g.setCols(5);
        g.setRows(4);
        // Written at column 3 before column 1, so a cell is also put in ahead of one that already
        // holds text.
        g.setTextMatrix(1, 3, "三");
        g.setTextMatrix(1, 1, "one");
        g.setTextMatrix(2, 4, "x");
        g.setTextMatrix(1, 3, "");   // emptied in the middle, then at the end
        g.setTextMatrix(2, 4, "");
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("one"));
        QCOMPARE(g.textMatrix(1, 3), QString());
        // The text is split at its tabs into a, b, an empty cell, d, e and a sixth part, for which
        // the five columns have no room.
        g.addItem("a\tb\t\td\te\tcut off", 2);   // inserted before row 2; extra cells dropped
        QCOMPARE(g.rows(), 5);
        QCOMPARE(g.textMatrix(2, 3), QStringLiteral("d"));
        QCOMPARE(g.textMatrix(2, 4), QStringLiteral("e"));
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("one"));
        // A moved column carries the texts of rows that hold fewer cells, too.
        g.moveColumn(1, 4);
        QCOMPARE(g.textMatrix(1, 4), QStringLiteral("one"));
        QCOMPARE(g.textMatrix(1, 1), QString());
        QCOMPARE(g.textMatrix(2, 0), QStringLiteral("a"));
        QCOMPARE(g.textMatrix(2, 1), QString());
        QCOMPARE(g.textMatrix(2, 2), QStringLiteral("d"));
        QCOMPARE(g.textMatrix(2, 4), QStringLiteral("b"));
        // Columns dropped and added again come back empty.
        g.setCols(3);
        g.setCols(5);
        QCOMPARE(g.textMatrix(1, 4), QString());
        // d stood at column 2, inside the three columns kept, while the texts at column 4 were
        // dropped.
        QCOMPARE(g.textMatrix(2, 2), QStringLiteral("d"));
        g.removeItem(1);
        // With row 1 gone, the row inserted at 2 has moved up into its place.
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("a"));
    }

    // A row's texts are kept in a short form while they are short; a row that grows past it
    // and shrinks back keeps every cell, and so does a row of very many cells.
    void longRowTextsKeepTheirCells()
    {
        Grid g;
        g.setCols(4);
        g.setRows(2);
        g.setTextMatrix(1, 0, "首");
        g.setTextMatrix(1, 2, "tail");
        // 70,000 units are more than a 16-bit count can hold (65,535), and the text stands between
        // two short ones that must keep their places.
        const QString big(70000, QLatin1Char('x'));
        g.setTextMatrix(1, 1, big);
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("首"));
        QCOMPARE(g.textMatrix(1, 1), big);
        QCOMPARE(g.textMatrix(1, 2), QStringLiteral("tail"));
        QCOMPARE(g.textMatrix(1, 3), QString());
        // A cell after the long one: its start lies beyond what one unit counts.
        g.setTextMatrix(1, 3, "end");
        QCOMPARE(g.textMatrix(1, 3), QStringLiteral("end"));
        QCOMPARE(g.textMatrix(1, 2), QStringLiteral("tail"));
        const QString justFits(65535 - 8, QLatin1Char('y'));   // with 首, tail and end: 65,535
        g.setTextMatrix(1, 1, justFits);
        QCOMPARE(g.textMatrix(1, 1), justFits);
        QCOMPARE(g.textMatrix(1, 3), QStringLiteral("end"));
        // One unit more makes 65,536 in all, the first length past the limit just met.
        g.setTextMatrix(1, 1, justFits + "z");
        QCOMPARE(g.textMatrix(1, 1), justFits + "z");
        QCOMPARE(g.textMatrix(1, 3), QStringLiteral("end"));
        // The row is short again, and the cells after the changed one must still be found.
        g.setTextMatrix(1, 1, "mid");
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("mid"));
        QCOMPARE(g.textMatrix(1, 2), QStringLiteral("tail"));
        QCOMPARE(g.textMatrix(1, 3), QStringLiteral("end"));

        // More cells than one unit counts, and more than the two shorter forms count.
        for (const int cols : {40000, 20000}) {
            Grid wide;
            wide.setCols(cols);
            wide.setRows(1);
            wide.setTextMatrix(0, 0, "a");
            wide.setTextMatrix(0, cols - 1, "z");
            QCOMPARE(wide.textMatrix(0, 0), QStringLiteral("a"));
            // Only the first and the last cell hold text; the empty one next to the last shows
            // that the end is not off by a cell.
            QCOMPARE(wide.textMatrix(0, cols - 2), QString());
            QCOMPARE(wide.textMatrix(0, cols - 1), QStringLiteral("z"));
        }
    }

    // A row's end offsets take a byte each up to 255 units of text and a unit each beyond, an
    // odd count of cells as well as an even one; the texts read back across the change.
    void shortRowsKeepTheirCells_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("units");   // of the row's texts together
        QTest::newRow("odd cells, 255 units") << 5 << 255;
        QTest::newRow("odd cells, 256 units") << 5 << 256;
        QTest::newRow("even cells, 255 units") << 4 << 255;
        QTest::newRow("even cells, 256 units") << 4 << 256;
    }
    void shortRowsKeepTheirCells()
    {
        QFETCH(int, cells);
        QFETCH(int, units);
        QStringList texts {QStringLiteral("首"), QString(), QStringLiteral("tail"), QStringLiteral("end")};
        if (cells == 5)
            texts << QStringLiteral("五");
        // The second text fills the row up to the wanted total. With five cells the others make 1
        // + 4 + 3 + 1 = 9 units, so 255 leaves 246; with four cells they make 8, so 256 leaves
        // 248.
        texts[1] = QString(units - int(texts.join(QString()).size()), QChar(u'中'));
        Grid g;
        // One column more than there are texts; it is never written and must read as empty.
        g.setCols(cells + 1);
        g.setRows(1);
        for (int c = 0; c < cells; ++c)
            g.setTextMatrix(0, c, texts.at(c));
        for (int c = 0; c < cells; ++c)
            QCOMPARE(g.textMatrix(0, c), texts.at(c));
        QCOMPARE(g.textMatrix(0, cells), QString());
        // Shortened into the byte form and grown out of it again.
        g.setTextMatrix(0, 1, QStringLiteral("m"));
        QCOMPARE(g.textMatrix(0, 1), QStringLiteral("m"));
        QCOMPARE(g.textMatrix(0, cells - 1), texts.last());
        // Two units more than the first total, 257 or 258, so the row is past 255 in all four
        // cases.
        g.setTextMatrix(0, 1, texts.at(1) + QStringLiteral("++"));
        QCOMPARE(g.textMatrix(0, 1), texts.at(1) + QStringLiteral("++"));
        QCOMPARE(g.textMatrix(0, 2), QStringLiteral("tail"));
        QCOMPARE(g.textMatrix(0, cells - 1), texts.last());
    }

    // A row's value of the program stays with its row, and an invalid one clears it.
    void rowDataStaysWithItsRow()
    {
        Grid g;
        g.setCols(2);
        g.setRows(3);
        // A row that was given no value answers with an invalid QVariant, not with an empty text
        // or 0.
        QVERIFY(!g.rowData(1).isValid());
        g.setRowData(1, 42);
        g.setRowData(2, QStringLiteral("two"));
        QCOMPARE(g.rowData(1), QVariant(42));
        g.setRowData(1, 43);
        QCOMPARE(g.rowData(1), QVariant(43));
        g.addItem("new", 1);   // rows after it move down with their values
        // The inserted row starts without a value and must not take over the 43 that stood at its
        // place.
        QVERIFY(!g.rowData(1).isValid());
        QCOMPARE(g.rowData(2), QVariant(43));
        QCOMPARE(g.rowData(3), QVariant(QStringLiteral("two")));
        g.setRowData(2, QVariant());
        QVERIFY(!g.rowData(2).isValid());
        // Rows outside the grid, before the first as well as past the last, read as having no
        // value.
        QVERIFY(!g.rowData(-1).isValid());
        QVERIFY(!g.rowData(9).isValid());
    }

    void typeIntoCell()
    {
        Fixture f;
        Grid& g = f.grid;
        g.setEditable(Grid::EditByKeyboardMouse);
        g.setColEditMaxLength(2, 4);
        // A digits-only key filter, as the forms put on number columns.
        connect(&g, &Grid::keyPressEdit, [](int, int, int& key) {
            // Codes below 32 are control keys such as Return and Backspace and must pass. Setting
            // the key to 0 swallows it.
            if (key >= 32 && (key < '0' || key > '9') && key != '.')
                key = 0;
        });
        g.select(3, 2);
        // Connected after select(), so the log holds the events of the edit and not the move to
        // the cell.
        EventLog log(g);
        QTest::keyClicks(&g, "1");   // the first key opens the editor and is typed into it
        QVERIFY(g.isEditing());
        // Goes to the widget with the focus, which is the editor by now. 1, 2, the point and 5
        // reach the limit of four, so the 7 finds no room.
        QTest::keyClicks(f.focus(), "2a.57");   // "a" swallowed, the fifth character cut by the length
        QCOMPARE(g.editText(), QStringLiteral("12.5"));
        QTest::keyClick(f.focus(), Qt::Key_Return);
        QVERIFY(!g.isEditing());
        QCOMPARE(g.textMatrix(3, 2), QStringLiteral("12.5"));
        // validateEdit comes before the cell is written, so a handler can still change or refuse
        // the text; afterEdit comes last, when the new text is in place.
        QCOMPARE(log.events,
                 QStringList({"beforeEdit(3,2)", "validateEdit(3,2)", "cellChanged(3,2)", "afterEdit(3,2)"}));

        // Down commits and moves; validateEdit may rewrite the text.
        connect(&g, &Grid::validateEdit, [](int, int, QString& text, bool&) { text = text.trimmed(); });
        QTest::keyClick(&g, Qt::Key_F2);
        QVERIFY(g.isEditing());
        QTest::keyClick(f.focus(), Qt::Key_End);
        // The filter above drops the space, so the Backspace that follows takes away the 5 and
        // leaves "12.".
        QTest::keyClicks(f.focus(), " ");
        QTest::keyClick(f.focus(), Qt::Key_Backspace);
        QTest::keyClick(f.focus(), Qt::Key_Down);
        QCOMPARE(g.textMatrix(3, 2), QStringLiteral("12."));
        // Down both commits the text and moves on, here from row 3 to row 4.
        QCOMPARE(g.row(), 4);
        QVERIFY(!g.isEditing());
    }

    void cancelEdit_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("escape") << "escape";
        QTest::newRow("before-edit refusal") << "beforeEdit";
        QTest::newRow("validate refusal keeps the editor") << "validate";
        QTest::newRow("grid not editable") << "notEditable";
        QTest::newRow("key press swallowed") << "keyPress";
    }
    // Five ways an edit comes to nothing share one ending: no editor open, the cell's old text in
    // place and no afterEdit. With three of them the editor never opens; with Escape and the
    // validate refusal it has to be open first.
    void cancelEdit()
    {
        QFETCH(QString, how);
        Fixture f;
        Grid& g = f.grid;
        g.setEditable(how == "notEditable" ? Grid::EditNone : Grid::EditByKeyboard);
        if (how == "beforeEdit")
            connect(&g, &Grid::beforeEdit, [](int, int, bool& cancel) { cancel = true; });
        if (how == "validate")
            connect(&g, &Grid::validateEdit, [](int, int, QString&, bool& cancel) { cancel = true; });
        if (how == "keyPress")
            connect(&g, &Grid::keyPress, [](int& key) { key = 0; });
        bool after = false;
        connect(&g, &Grid::afterEdit, [&] { after = true; });
        g.select(2, 1);
        // Typing is what opens an editor, so the refusals of the key, of the edit and of the whole
        // grid are all put to the test by this one key.
        QTest::keyClicks(&g, "x");
        if (how == "escape" || how == "validate") {
            QVERIFY(g.isEditing());
            QTest::keyClicks(f.focus(), "yz");
            QTest::keyClick(f.focus(), how == "escape" ? Qt::Key_Escape : Qt::Key_Return);
        }
        if (how == "validate") {
            QVERIFY(g.isEditing());   // the user must correct the text or press Esc
            // finishEditing(false) tries to commit, is refused by the handler and says so by
            // returning false. Passing true gives the text up, which no handler can stop.
            QVERIFY(!g.finishEditing(false));
            g.finishEditing(true);
        }
        QVERIFY(!g.isEditing());
        QCOMPARE(g.textMatrix(2, 1), QStringLiteral("r2c1"));
        QVERIFY(!after);
    }

    // An open editor stays open with its text while another window has the focus (a lookup
    // opened from the cell); a control of the grid's own window taking the focus ends the edit.
    void editorAndOtherWindows()
    {
        Fixture f;
        Grid& g = f.grid;
        g.setEditable(Grid::EditByKeyboard);
        g.select(2, 1);
        QTest::keyClicks(&g, "a");
        QVERIFY(g.isEditing());
        QTest::keyClicks(f.focus(), "b");
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QApplication::setActiveWindow(&other);
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        // Lets events still waiting after the change of focus run, so an editor that closed a
        // little late would be noticed.
        QTest::qWait(10);
        QVERIFY(g.isEditing());
        other.hide();
        QApplication::setActiveWindow(&g);
        QTRY_COMPARE(QApplication::activeWindow(), &g);
        // Sent to whatever has the focus: the letter ends up in the text only if the editor got
        // the focus back with its "ab" unchanged.
        QTest::keyClicks(f.focus(), "c");
        QTest::keyClick(f.focus(), Qt::Key_Return);
        QCOMPARE(g.textMatrix(2, 1), QStringLiteral("abc"));
    }

    void comboAndButtonEditors()
    {
        Fixture f;
        Grid& g = f.grid;
        g.setEditable(Grid::EditByKeyboard);
        g.setColComboList(1, "甲|乙|丙");
        g.setTextMatrix(2, 1, "乙");
        g.select(2, 1);
        QTest::keyClick(&g, Qt::Key_F2);
        // A column with a list of choices is edited in a combo box, so the cast fails if another
        // editor was opened.
        auto* combo = qobject_cast<QComboBox*>(g.editWindow());
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QStringLiteral("乙"));
        // The list opens on the cell's own text, 乙, so one step down picks 丙, and Return stores
        // it.
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(g.textMatrix(2, 1), QStringLiteral("丙"));

        // The lookup variant: the button reports itself, the lookup fills the editor.
        g.setColComboList(2, "...");
        connect(&g, &Grid::cellButtonClick,
                [&](int r, int c) { g.setEditText(QStringLiteral("M%1-%2").arg(r).arg(c)); });
        g.select(2, 2);
        QTest::keyClick(&g, Qt::Key_F2);
        QVERIFY(g.editWindow());
        auto* button = g.editWindow()->findChild<QToolButton*>();
        QVERIFY(button);
        // The click must leave the edit open although it lands on another widget. The handler then
        // puts its text into the editor, and the cell has it only after Return.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(g.isEditing());
        QCOMPARE(g.editText(), QStringLiteral("M2-2"));
        QTest::keyClick(f.focus(), Qt::Key_Return);
        QCOMPARE(g.textMatrix(2, 2), QStringLiteral("M2-2"));
    }

    // A single click tells one click; a double click, as the platform delivers it (press,
    // release, double click, release), tells one click and then the double click, so a list
    // whose click toggles a mark keeps the mark its double click set.
    void aDoubleClickTellsOneClick()
    {
        Fixture f;
        Grid& g = f.grid;
        QStringList seen;
        connect(&g, &Grid::click, [&] { seen << QStringLiteral("click %1,%2").arg(g.row()).arg(g.col()); });
        connect(&g, &Grid::dblClick, [&] { seen << QStringLiteral("dblClick"); });
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, f.at(3, 2));
        QCOMPARE(seen, QStringList {"click 3,2"});
        seen.clear();
        // The four events of a double click are sent one by one, since the release before the
        // double-click event is what tells the single click.
        QTest::mousePress(g.viewport(), Qt::LeftButton, {}, f.at(4, 2));
        QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, f.at(4, 2));
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, f.at(4, 2));
        QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, f.at(4, 2));
        // A click elsewhere straight afterwards must be told as usual; nothing may be held back
        // from the double click.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, f.at(5, 2));
        QCOMPARE(seen, (QStringList {"click 4,2", "dblClick", "click 5,2"}));
    }

    void currentCellEvents()
    {
        Fixture f;
        Grid& g = f.grid;
        g.select(2, 1);
        EventLog log(g);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, f.at(4, 3));
        QCOMPARE(g.row(), 4);
        QCOMPARE(g.col(), 3);
        // One move gives one of each signal, and rowColChange comes after the old cell was left
        // and the new one entered.
        QCOMPARE(log.events, QStringList({"leaveCell", "enterCell", "rowColChange"}));

        // The handler refuses each move from here on, so the click on another cell leaves the
        // current cell at row 4.
        connect(&g, &Grid::beforeRowColChange, [](int, int, int, int, bool& cancel) { cancel = true; });
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, f.at(2, 1));
        QCOMPARE(g.row(), 4);

        int swallowed = 0;
        // keyDown hands the key over by reference before the grid acts on it; 0 takes it away from
        // the grid.
        connect(&g, &Grid::keyDown, [&](int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Up) {
                key = 0;
                ++swallowed;
            }
        });
        QTest::keyClick(&g, Qt::Key_Up);
        QCOMPARE(swallowed, 1);
        QCOMPARE(g.row(), 4);
    }

    void listBoxSelection()
    {
        Fixture f(6);
        Grid& g = f.grid;
        g.setSelectionMode(Grid::SelectionListBox);
        // Collects the numbers of the selected rows in rising order, so the picks can be compared
        // whole.
        auto picked = [&] {
            QList<int> out;
            for (int r = 0; r < g.rows(); ++r)
                if (g.isSelected(r))
                    out << r;
            return out;
        };
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, f.at(3, 1));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, f.at(5, 2));
        // Ctrl adds row 5 to the plain click's row 3.
        QCOMPARE(picked(), QList<int>({3, 5}));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, f.at(7, 1));   // from the last click on
        // The run starts at row 5, where the Ctrl click was, and replaces the earlier pick, so row
        // 3 is no longer selected.
        QCOMPARE(picked(), QList<int>({5, 6, 7}));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, f.at(6, 1));
        // Ctrl on a selected row takes just that row out and leaves a gap between 5 and 7.
        QCOMPARE(picked(), QList<int>({5, 7}));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, f.at(2, 1));
        // A plain click drops the other picks and selects its own row alone.
        QCOMPARE(picked(), QList<int>({2}));
        QCOMPARE(g.selectedRows(), 1);
    }

    void checkBoxToggle()
    {
        Fixture f;
        Grid& g = f.grid;
        g.setColDataType(3, Grid::DataTypeBoolean);
        g.setTextMatrix(2, 3, "True");
        g.setTextMatrix(3, 3, "");
        QVERIFY(g.cellChecked(2, 3));
        QVERIFY(!g.cellChecked(3, 3));
        // The cell keeps "True" as its text and shows a tick mark in its place; an empty text
        // counts as not checked.
        QCOMPARE(g.textDisplay(2, 3), QStringLiteral("√"));

        // Not editable: a click only moves there.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, f.at(3, 3));
        QVERIFY(!g.cellChecked(3, 3));

        g.setEditable(Grid::EditByKeyboardMouse);
        EventLog log(g);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, f.at(3, 3));
        QVERIFY(g.cellChecked(3, 3));
        // A toggle goes straight from beforeEdit to the change: with no typed text there is no
        // validateEdit.
        QCOMPARE(log.events, QStringList({"beforeEdit(3,3)", "cellChanged(3,3)", "afterEdit(3,3)"}));
        QTest::keyClick(&g, Qt::Key_Space);
        // Unchecking stores "False" and does not bring back the empty text the cell began with.
        QCOMPARE(g.textMatrix(3, 3), QStringLiteral("False"));

        connect(&g, &Grid::beforeEdit, [](int, int, bool& cancel) { cancel = true; });
        // The cell is unchecked at this point, so a toggle that ignored the refusal would show as
        // a check mark.
        QTest::keyClick(&g, Qt::Key_Space);
        QVERIFY(!g.cellChecked(3, 3));
    }

    void mergedTitles_data()
    {
        QTest::addColumn<QStringList>("row0");
        QTest::addColumn<QStringList>("row1");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<MergedRange>("expected");
        // Columns 1..5 (column 0 is the fixed column and stays empty).
        const QStringList heading {"名称", "数量", "数量", "金额", "金额"};
        const QStringList below {"名称", "入库", "出库", "金额", "金额"};
        // A MergedRange lists first row, first column, last row, last column: {0, 2, 0, 3} is the
        // heading 数量 over columns 2 and 3 of row 0.
        QTest::newRow("heading over two columns") << heading << below << 0 << 3 << MergedRange {0, 2, 0, 3};
        QTest::newRow("cell below the heading") << heading << below << 1 << 2 << MergedRange {1, 2, 1, 2};
        QTest::newRow("title filling both rows") << heading << below << 1 << 1 << MergedRange {0, 1, 1, 1};
        // 金额 stands in columns 4 and 5 of both title rows, so the run across and the run down join
        // into one rectangle.
        QTest::newRow("block of two by two") << heading << below << 1 << 5 << MergedRange {0, 4, 1, 5};
        // Columns 1 and 2 are empty in both rows. Their texts are equal, but blank cells must each
        // stay a cell of their own.
        QTest::newRow("empty texts never merge")
            << QStringList {"", "", "a", "b", "c"} << QStringList {"", "", "x", "y", "z"} << 0 << 1
            << MergedRange {0, 1, 0, 1};
        // Equal texts in the row below a wider run do not make a ragged area.
        QTest::newRow("run below a wider run")
            << QStringList {"A", "A", "B", "C", "D"} << QStringList {"A", "E", "F", "G", "H"} << 1 << 1
            << MergedRange {1, 1, 1, 1};
    }
    void mergedTitles()
    {
        QFETCH(QStringList, row0);
        QFETCH(QStringList, row1);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(MergedRange, expected);
        Fixture f;
        Grid& g = f.grid;
        for (int c = 1; c < 6; ++c) {
            // The lists start at column 1, hence the c - 1.
            g.setTextMatrix(0, c, row0[c - 1]);
            g.setTextMatrix(1, c, row1[c - 1]);
            g.setMergeCol(c, true);
        }
        g.setMergeRow(0, true);
        g.setMergeRow(1, true);
        // The marks on rows and columns have no effect by themselves: until setMergeCells() turns
        // merging on, a cell's area is the cell.
        QCOMPARE(g.getMergedRange(row, col), MergedRange({row, col, row, col}));   // merging is off
        g.setMergeCells(Grid::MergeFixedOnly);
        QCOMPARE(g.getMergedRange(row, col), expected);
        // Every cell of the area reports the same area.
        QCOMPARE(g.getMergedRange(expected.row2, expected.col2), expected);
        g.grab();   // paints the merged areas
    }

    void mergedTitlesPaintAsOneCell()
    {
        Fixture f;
        Grid& g = f.grid;
        // Red lines on white titles make a border easy to tell from background and text in the
        // picture.
        g.setGridColor(QColor(255, 0, 0));
        g.setBackColorFixed(QColor(255, 255, 255));
        g.setTextMatrix(0, 2, "数量");
        g.setTextMatrix(0, 3, "数量");
        g.setTextMatrix(1, 2, "入库");
        g.setTextMatrix(1, 3, "出库");
        g.setMergeCells(Grid::MergeFixedOnly);
        g.setMergeRow(0, true);
        // Only the viewport is grabbed, so the places from cellRect() must be shifted by the
        // viewport's offset before they are used in the picture.
        const QImage image = g.viewport()->grab().toImage();
        const QPoint offset = g.viewport()->geometry().topLeft();
        // The border between columns 2 and 3, a few pixels below the top of each title row.
        const int x = g.cellRect(0, 2).right() - offset.x();
        // Looks for red at the right edge of column 2. The 3 pixels down keep the point off the
        // horizontal line at the top of the row.
        auto isGridLine = [&](int row) {
            const int y = g.cellRect(row, 2).top() + 3 - offset.y();
            const QColor c = image.pixelColor(x, y);
            return c.red() > 150 && c.green() < 100 && c.blue() < 100;
        };
        QVERIFY(!isGridLine(0));   // one cell over both columns
        // The row below is marked for merging neither as a row nor by its texts, so its border
        // must still be drawn; this also shows that the probe can find a line at all.
        QVERIFY(isGridLine(1));
    }

    void mergedDataCells()
    {
        Fixture f(6);
        Grid& g = f.grid;
        for (int r = 2; r < 8; ++r)
            g.setTextMatrix(r, 1, r < 5 ? "A类" : "B类");
        g.setMergeCol(1, true);
        g.setMergeCells(Grid::MergeFixedOnly);
        // The column is marked, but this mode merges title cells only, so a data cell stays alone.
        QCOMPARE(g.getMergedRange(3, 1), MergedRange({3, 1, 3, 1}));
        g.setMergeCells(Grid::MergeFree);
        // Rows 2 to 4 hold one text and rows 5 to 7 the other, so the area ends where the text
        // changes.
        QCOMPARE(g.getMergedRange(3, 1), MergedRange({2, 1, 4, 1}));
        QCOMPARE(g.getMergedRange(7, 1), MergedRange({5, 1, 7, 1}));
        QCOMPARE(g.getMergedRange(3, 2), MergedRange({3, 2, 3, 2}));   // column not marked
        // The title row does not run into the data below it.
        g.setTextMatrix(1, 1, "A类");
        // The title now has the same text as the data right below it, yet the area still begins at
        // row 2, the first data row.
        QCOMPARE(g.getMergedRange(2, 1), MergedRange({2, 1, 4, 1}));
        g.grab();
    }

    void dragColumnByTitle_data()
    {
        QTest::addColumn<int>("redirect");   // -2: leave the target, -1: refuse, else the new target
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("movedTo");
        // Column 4 dropped on 1 takes that place, and the columns from 1 to 3 each move one to the
        // right.
        QTest::newRow("plain move") << -2 << QStringList {"T0", "T4", "T1", "T2", "T3", "T5"} << 1;
        // A refusal leaves the columns as they were and sends no afterMoveColumn, so movedTo keeps
        // the -1 it starts with.
        QTest::newRow("refused") << -1 << QStringList {"T0", "T1", "T2", "T3", "T4", "T5"} << -1;
        QTest::newRow("redirected") << 2 << QStringList {"T0", "T1", "T4", "T2", "T3", "T5"} << 2;
    }
    void dragColumnByTitle()
    {
        QFETCH(int, redirect);
        QFETCH(QStringList, titles);
        QFETCH(int, movedTo);
        Fixture f;
        Grid& g = f.grid;
        g.setExplorerBar(Grid::ExplorerMove);
        g.setColWidth(4, 1800);
        g.setColFormat(4, "#,##0.00");
        g.setTextMatrix(3, 4, "1234.5");
        int eventCol = -1;
        int eventTarget = -1;
        // The target comes by reference: the handler first notes what the drag proposed and then
        // may put another column, or -1, in its place.
        connect(&g, &Grid::beforeMoveColumn, [&](int col, int& position) {
            eventCol = col;
            eventTarget = position;
            if (redirect != -2)
                position = redirect;
        });
        int moved = -1;
        connect(&g, &Grid::afterMoveColumn, [&](int, int position) { moved = position; });

        const QPoint from = f.at(0, 4);
        const QPoint to = f.at(0, 1);
        QTest::mousePress(g.viewport(), Qt::LeftButton, {}, from);
        // The drag is made in two moves, a short one away from the pressed point and then one to
        // the target title.
        QTest::mouseMove(g.viewport(), from - QPoint(20, 0));
        QTest::mouseMove(g.viewport(), to);
        QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, to);

        // Column and target are those of the drag itself in all three cases, since they were noted
        // before the handler changed anything.
        QCOMPARE(eventCol, 4);
        QCOMPARE(eventTarget, 1);
        QCOMPARE(moved, movedTo);
        QStringList now;
        for (int c = 0; c < g.cols(); ++c)
            now << g.textMatrix(0, c);
        QCOMPARE(now, titles);
        // Data, width and format travel with the column.
        const int at = titles.indexOf("T4");
        // The place is looked up by title, so these checks hold for a moved, a redirected and a
        // refused column alike.
        QCOMPARE(g.textMatrix(3, at), QStringLiteral("1234.5"));
        QCOMPARE(g.colWidth(at), 1800);
        QCOMPARE(g.textDisplay(3, at), QStringLiteral("1,234.50"));
    }

    void sortByTitle()
    {
        Fixture f(5);
        Grid& g = f.grid;
        const QStringList values {"9", "10", "b", "-1.5", "A"};
        for (int i = 0; i < 5; ++i) {
            g.setTextMatrix(2 + i, 2, values[i]);
            // Numbers the rows by their first order; read after a sort, this column shows that
            // whole rows moved and not only the sorted cells.
            g.setTextMatrix(2 + i, 3, QString::number(i));   // follows its row
        }
        auto column = [&](int c) {
            QStringList out;
            for (int r = 2; r < g.rows(); ++r)
                out << g.textMatrix(r, c);
            return out;
        };
        // Titles do not sort until the explorer bar allows it.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, f.at(1, 2));
        QCOMPARE(column(2), values);

        g.setExplorerBar(Grid::ExplorerSort | Grid::ExplorerSortShow);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, f.at(1, 2));
        // The general order puts numbers first and compares them by value, 9 before 10, with the
        // texts after them.
        QCOMPARE(column(2), QStringList({"-1.5", "9", "10", "A", "b"}));
        QCOMPARE(column(3), QStringList({"3", "0", "1", "4", "2"}));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, f.at(1, 2));
        // A second click on the same title turns the order round, texts included.
        QCOMPARE(column(2), QStringList({"b", "A", "10", "9", "-1.5"}));

        // A column's own sort order (texts, case-sensitive), and a refusal.
        g.setColSort(2, Grid::SortStringAscending);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, f.at(1, 2));
        // As texts the values compare character by character, so "10" comes before "9" because 1
        // comes before 9.
        QCOMPARE(column(2), QStringList({"-1.5", "10", "9", "A", "b"}));
        connect(&g, &Grid::beforeSort, [](int, int& order) { order = Grid::SortNone; });
        g.setColSort(2, Grid::SortStringDescending);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, f.at(1, 2));
        // The handler changes the order to SortNone, so the descending order set for the column is
        // never applied and the rows keep the order of the last sort.
        QCOMPARE(column(2), QStringList({"-1.5", "10", "9", "A", "b"}));
    }

    void sortOnSeveralColumns()
    {
        Fixture f(5);
        Grid& g = f.grid;
        const QStringList cls {"b", "a", "b", "a", "a"};
        const QStringList qty {"2", "10", "11", "9", "10"};
        for (int i = 0; i < 5; ++i) {
            g.setTextMatrix(2 + i, 1, cls[i]);
            g.setTextMatrix(2 + i, 2, qty[i]);
            g.setTextMatrix(2 + i, 3, QString::number(i));
        }
        g.setColSort(1, Grid::SortStringAscending);
        g.setColSort(2, Grid::SortNumericDescending);
        // Column 1 is the first key and column 2 decides among equal ones. Column 3 lies in the
        // range too, but serves only to number the rows.
        g.sortByColSort(1, 3);   // column 3 has no sort order and is no key
        QStringList now;
        for (int r = 2; r < g.rows(); ++r)
            now << g.textMatrix(r, 1) + g.textMatrix(r, 2) + "/" + g.textMatrix(r, 3);
        // In class a the two rows with 10 keep their first order, 1 before 4, so equal rows are
        // not swapped.
        QCOMPARE(now, QStringList({"a10/1", "a10/4", "a9/3", "b11/2", "b2/0"}));
    }

    void displayFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("amount") << "#,##0.00"
                                << "1234567.891"
                                << "1,234,567.89";
        QTest::newRow("amount negative") << "#,##0.00"
                                         << "-1234.5"
                                         << "-1,234.50";
        // The double nearest to 1.005 lies just below it and would round to 1.00. The expected
        // 1.01 needs rounding by the decimal digits of the text.
        QTest::newRow("half away from zero") << "#,##0.00"
                                             << "1.005"
                                             << "1.01";
        // The point is part of the format and stays although no digit follows it; the .4 is
        // rounded away.
        QTest::newRow("no decimals keeps the point") << "##0."
                                                     << "12.4"
                                                     << "12.";
        // "#" shows a digit only where there is one, so a zero leaves nothing at all.
        QTest::newRow("integer, zero empty") << "######"
                                             << "0"
                                             << "";
        QTest::newRow("grouped integer") << "###,###"
                                         << "1234567"
                                         << "1,234,567";
        QTest::newRow("four decimals") << "###0.0000"
                                       << "3.14159"
                                       << "3.1416";
        // The month and day are filled to two digits; mm means the month here.
        QTest::newRow("date") << "yyyy-mm-dd"
                              << "2024-3-5"
                              << "2024-03-05";
        QTest::newRow("text stays") << "#,##0.00"
                                    << "abc"
                                    << "abc";
        QTest::newRow("no format") << ""
                                   << "1234.5"
                                   << "1234.5";
    }
    void displayFormats()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        Grid g;
        g.setRows(3);
        g.setCols(2);
        g.setColFormat(1, format);
        // The same text goes into row 0, a title since the grid keeps its default fixed row, and
        // into a data row, so one format can be seen to act on the data alone.
        g.setTextMatrix(0, 1, text);
        g.setTextMatrix(2, 1, text);
        QCOMPARE(g.textDisplay(2, 1), shown);
        QCOMPARE(g.textMatrix(2, 1), text);    // the stored text is untouched
        QCOMPARE(g.textDisplay(0, 1), text);   // titles are not formatted
    }

    // A code column shows the names it is given; the cells keep the codes, a
    // code without a name shows as it is, and the titles stay.
    void displayNames()
    {
        Grid g;
        g.setRows(4);
        g.setCols(2);
        g.setFixedRows(1);
        g.setTextMatrix(0, 1, "01");
        // The code has a blank at its end and still finds the name for "01", while the stored text
        // keeps the blank.
        g.setTextMatrix(1, 1, "01 ");
        g.setTextMatrix(2, 1, "99");
        g.setColDisplayNames(1, {{"01", QStringLiteral("生产部")}});
        QCOMPARE(g.textDisplay(1, 1), QStringLiteral("生产部"));
        QCOMPARE(g.textMatrix(1, 1), QStringLiteral("01 "));
        QCOMPARE(g.textDisplay(2, 1), QStringLiteral("99"));
        // An empty cell stays empty: having no code is not shown as a missing name.
        QCOMPARE(g.textDisplay(3, 1), QString());
        QCOMPARE(g.textDisplay(0, 1), QStringLiteral("01"));
    }

    void alignmentCodes()
    {
        Grid g;
        g.setRows(3);
        g.setCols(3);
        // With nothing set a cell answers AlignGeneral. From here on the cell's own setting goes
        // before the column's, and title rows use the fixed alignment in place of the column's.
        QCOMPARE(g.cellAlignment(2, 1), int(Grid::AlignGeneral));
        g.setColAlignment(1, Grid::AlignRightTop);
        g.setFixedAlignment(1, Grid::AlignCenterCenter);
        QCOMPARE(g.cellAlignment(2, 1), int(Grid::AlignRightTop));
        QCOMPARE(g.cellAlignment(0, 1), int(Grid::AlignCenterCenter));
        g.setCellAlignment(2, 1, Grid::AlignLeftBottom);
        QCOMPARE(g.cellAlignment(2, 1), int(Grid::AlignLeftBottom));
        // General: numbers right, texts left (what the model hands to other views).
        g.setTextMatrix(1, 2, "12.5");
        g.setTextMatrix(2, 2, "abc");
        QAbstractItemModel* m = g.model();
        // The role gives a set of flags with the vertical part in it as well, so only the
        // horizontal bit is tested.
        QVERIFY(m->data(m->index(1, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
        QVERIFY(m->data(m->index(2, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);
    }

    void totalsRows()
    {
        Fixture f(4);
        Grid& g = f.grid;
        const QStringList groups {"甲", "甲", "乙", "乙"};
        const QStringList amounts {"1,234.50", "10", "abc", "0.25"};
        // These add up to 0 over all rows and within each group, which is what the emptied total
        // below needs.
        const QStringList counts {"1", "-1", "2", "-2"};
        for (int i = 0; i < 4; ++i) {
            g.setTextMatrix(2 + i, 1, groups[i]);
            g.setTextMatrix(2 + i, 2, amounts[i]);
            g.setTextMatrix(2 + i, 3, counts[i]);
        }
        g.setColFormat(2, "#,##0.00");
        // One call per summed column, as the sum row of the lists is made:
        // the second call fills the same row.
        qorv::SubtotalOptions grand;
        grand.caption = "合计";
        grand.backColor = QColor(234, 249, 210);
        grand.emptyWhenZero = true;
        grand.totalOn = {2};
        // The result is the number of rows added: 1 for the new total row and 0 for the second
        // call, which finds the row there and only fills another column.
        QCOMPARE(g.subtotal(grand), 1);
        grand.totalOn = {3};
        QCOMPARE(g.subtotal(grand), 0);
        QCOMPARE(g.rows(), 7);
        const int last = g.rows() - 1;
        QVERIFY(g.isSubtotal(last));
        QCOMPARE(g.textMatrix(last, 1), QStringLiteral("合计"));
        // 1234.50 + 10 + 0 + 0.25 = 1244.75. The total is stored plain, and the column's format
        // groups its digits only for display.
        QCOMPARE(g.textMatrix(last, 2), QStringLiteral("1244.75"));   // grouped digits read whole, text counts 0
        QCOMPARE(g.textDisplay(last, 2), QStringLiteral("1,244.75"));
        QCOMPARE(g.textMatrix(last, 3), QString());   // a zero total is emptied
        QCOMPARE(g.cellBackColor(last, 2), QColor(234, 249, 210));

        // Sorting leaves the total row where it is.
        g.sort(2, Grid::SortNumericDescending);
        // The sort key of the total, 1244.75, is the largest in the column, so a descending sort
        // that took it along would have moved it to the top.
        QVERIFY(g.isSubtotal(last));

        g.subtotalClear();
        QCOMPARE(g.rows(), 6);
        // Brings each group's rows together. 乙 (U+4E59) sorts before 甲 (U+7532), so its group
        // comes first in the expected shape.
        g.sort(1, Grid::SortStringAscending);
        qorv::SubtotalOptions byGroup;
        byGroup.groupOn = 1;
        byGroup.totalOn = {3};
        // Two groups give two new rows; the call for the second column fills those same rows and
        // adds none.
        QCOMPARE(g.subtotal(byGroup), 2);
        byGroup.totalOn = {2};
        QCOMPARE(g.subtotal(byGroup), 0);
        QStringList shape;
        for (int r = 2; r < g.rows(); ++r)
            shape << (g.isSubtotal(r)
                          ? "total:" + g.textMatrix(r, 1) + "=" + g.textMatrix(r, 2) + "/" + g.textMatrix(r, 3)
                          : g.textMatrix(r, 1));
        // Each total takes its group's key as its text, since no caption is set. emptyWhenZero is
        // not set here either, so the zero sums show as 0.
        QCOMPARE(shape, QStringList({"乙", "乙", "total:乙=0.25/0", "甲", "甲", "total:甲=1244.5/0"}));
    }

    void nestedTotals_data()
    {
        QTest::addColumn<bool>("above");
        QTest::addColumn<QStringList>("shape");
        // Class columns 1 and 2; totals by class 1, then class 2, then the grand total
        // (grouping on the empty column 0), all above or all below their groups.
        QTest::newRow("above") << true << QStringList {"T0=10", "T1:01=3", "T2:0101=1", "0101", "T2:0102=2",
                                                       "0102",  "T1:02=7", "T2:0201=7", "0201", "0201"};
        QTest::newRow("below") << false << QStringList {"0101", "T2:0101=1", "0102",      "T2:0102=2", "T1:01=3",
                                                        "0201", "0201",      "T2:0201=7", "T1:02=7",   "T0=10"};
    }
    void nestedTotals()
    {
        QFETCH(bool, above);
        QFETCH(QStringList, shape);
        Fixture f(4);
        Grid& g = f.grid;
        const QStringList level1 {"01", "01", "02", "02"};
        const QStringList level2 {"0101", "0102", "0201", "0201"};
        for (int i = 0; i < 4; ++i) {
            g.setTextMatrix(2 + i, 1, level1[i]);
            g.setTextMatrix(2 + i, 2, level2[i]);
            // The amounts are 1 to 4, so class 01 sums to 3, class 02 to 7 and the whole list to
            // 10.
            g.setTextMatrix(2 + i, 4, QString::number(i + 1));
        }
        qorv::SubtotalOptions o;
        o.totalOn = {4};
        o.above = above;
        o.captionCol = 3;
        o.copyKeys = true;
        // The calls run from the widest group to the narrowest when totals stand above, and the
        // other way round when they stand below; with that order the levels nest as the table
        // expects.
        for (int on : above ? QList<int> {0, 1, 2} : QList<int> {2, 1, 0}) {
            o.groupOn = on;
            // The %s in a caption is replaced by the group's key, so "T1:%s" becomes "T1:01".
            o.caption = on == 0 ? "T0" : QStringLiteral("T%1:%s").arg(on);
            g.subtotal(o);
        }
        QStringList now;
        // Total rows are written as caption=sum and data rows as their class, which shows the
        // order and the sums in one list.
        for (int r = 2; r < g.rows(); ++r)
            now << (g.isSubtotal(r) ? g.textMatrix(r, 3) + "=" + g.textMatrix(r, 4) : g.textMatrix(r, 2));
        QCOMPARE(now, shape);
        // The grand total is the first data position, row 2, when totals stand above, and the last
        // row when they stand below.
        QCOMPARE(g.subtotalGroupOn(above ? 2 : g.rows() - 1), 0);
        // The total for 0101 is row 4 above (after T0 and T1:01) and row 3 below (after its single
        // data row).
        QCOMPARE(g.subtotalGroupOn(above ? 4 : 3), 2);
        // copyKeys fills the key columns of a total row, both the class it groups on and the wider
        // class over it.
        QCOMPARE(g.textMatrix(above ? 4 : 3, 1), QStringLiteral("01"));   // the group's keys
        QCOMPARE(g.textMatrix(above ? 4 : 3, 2), QStringLiteral("0101"));
        QCOMPARE(g.subtotalGroupOn(above ? 5 : 2), -2);   // a data row
    }

    void outlineFoldsGroups()
    {
        Fixture f(4);
        Grid& g = f.grid;
        const QStringList level1 {"01", "01", "02", "02"};
        for (int i = 0; i < 4; ++i) {
            g.setTextMatrix(2 + i, 1, level1[i]);
            g.setTextMatrix(2 + i, 3, QString::number(i + 1));
        }
        qorv::SubtotalOptions o;
        o.totalOn = {3};
        o.above = true;
        o.captionCol = 2;
        o.caption = "total";
        // No groupOn is set yet, so this call makes the one total over all rows.
        g.subtotal(o);   // grand total, row 2
        o.groupOn = 1;
        g.subtotal(o);   // rows 3 ("01") and 6 ("02")
        g.setOutlineBar(1);
        g.setOutlineCol(2);
        // A row counts as shown when its cell has a rectangle; the few rows all fit the window, so
        // only folding can take one away.
        auto shown = [&] {
            QList<int> out;
            for (int r = 2; r < g.rows(); ++r)
                if (!g.cellRect(r, 1).isEmpty())
                    out << r;
            return out;
        };
        QCOMPARE(shown(), QList<int>({2, 3, 4, 5, 6, 7, 8}));
        g.setCollapsed(3, true);
        // Only the data rows of group 01, rows 4 and 5, go; its total row stays, since it is what
        // opens the group again.
        QCOMPARE(shown(), QList<int>({2, 3, 6, 7, 8}));
        // Folding is kept apart from setRowHidden(), so opening a group cannot show a row that the
        // program itself has hidden.
        QVERIFY(!g.rowHidden(4));   // the form's own hidden marks are untouched
        g.select(3, 1);
        QTest::keyClick(&g, Qt::Key_Down);
        // Rows 4 and 5 are folded, so one step down from 3 lands on the next total row.
        QCOMPARE(g.row(), 6);
        // The button in the outline column opens the group again.
        const QRect cell = g.cellRect(3, 2);
        // The point lies 2 + 20 + 4 = 26 pixels in from the left edge of the outline cell, on the
        // button of row 3, and is shifted into viewport coordinates.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + 2 + 10 * 2 + 4, cell.center().y()) - g.viewport()->geometry().topLeft());
        QVERIFY(!g.isCollapsed(3));
        QCOMPARE(shown(), QList<int>({2, 3, 4, 5, 6, 7, 8}));
        g.outline(0);   // everything under the grand total
        QCOMPARE(shown(), QList<int>({2}));
        g.outline(-1);
        // -1 opens all levels, so the 7 rows are back: 3 totals and 4 data rows.
        QCOMPARE(shown().size(), 7);
        g.setCollapsed(6, true);
        g.subtotalClear();   // no fold outlives its total row
        // The total rows are gone and the data move up to rows 2 to 5. The two rows folded under
        // row 6 must show again, as nothing is left to unfold them with.
        QCOMPARE(shown(), QList<int>({2, 3, 4, 5}));
    }

    // Rows that hold sums of their own (a report's statement brought them) marked as total
    // rows fold as subtotal()'s do; a row marked plain again folds nothing.
    void markedTotalsFold()
    {
        Fixture f(7);
        Grid& g = f.grid;
        // the total, group 01 and in it 01a (one row) and 01b (two rows)
        const QList<int> groups {-1, 0, 1, -2, 1, -2, -2};
        for (int i = 0; i < groups.size(); ++i) {
            g.setTextMatrix(2 + i, 1, QString::number(i));
            g.setSubtotalRow(2 + i, groups[i], true);
        }
        for (int i = 0; i < groups.size(); ++i)
            QCOMPARE(g.subtotalGroupOn(2 + i), groups[i]);
        auto folded = [&] {
            QList<int> out;
            for (int r = 2; r < g.rows(); ++r)
                if (g.isFolded(r))
                    out << r;
            return out;
        };
        QVERIFY(folded().isEmpty());
        g.outline(2);   // the groups of depth 2 (rows 4 and 6) fold their rows
        // Row 5 belongs to the total in row 4, rows 7 and 8 to the one in row 6; the totals
        // themselves stay visible.
        QCOMPARE(folded(), QList<int>({5, 7, 8}));
        g.outline(-1);
        g.setCollapsed(3, true);   // 01 folds its subgroups and their rows
        // A fold reaches through the levels below it: the subgroup totals 4 and 6 go along with
        // their rows.
        QCOMPARE(folded(), QList<int>({4, 5, 6, 7, 8}));
        g.setSubtotalRow(3, -2, true);   // plain again: its fold goes with it
        QVERIFY(!g.isSubtotal(3));
        QVERIFY(folded().isEmpty());
        // Only the mark is taken away; the row and its text stay.
        QCOMPARE(g.textMatrix(3, 1), QStringLiteral("1"));
    }

    void sumStripFollowsColumns()
    {
        Fixture f(40);
        Grid& g = f.grid;
        // A child of the list, but declared after the fixture, so it is destroyed first and its
        // parent never deletes it.
        Grid strip(&g);   // shown inside the list as forms do
        strip.setRows(1);
        strip.setFixedRows(0);
        strip.setGeometry(0, 300, g.width(), 40);
        strip.followColumns(&g);
        strip.show();
        // Following starts with a copy of the list's columns: their count and the fixed ones are
        // there before anything is changed.
        QCOMPARE(strip.cols(), 6);
        QCOMPARE(strip.fixedCols(), 1);
        g.setColWidth(2, 3000);
        g.setColHidden(3, true);
        // Later changes of width, hidden state and column count must arrive too, with no further
        // call on the strip.
        QCOMPARE(strip.colWidth(2), 3000);
        QVERIFY(strip.colHidden(3));
        g.setCols(8);
        QCOMPARE(strip.cols(), 8);
        // Four columns of 160 pixels, together with the 200 of column 2, are more than the window
        // is wide, so there is something to scroll.
        for (int c = 4; c < 8; ++c)
            g.setColWidth(c, 2400);
        // Scrolled sideways, the strip's cells stay under the list's.
        g.setLeftCol(4);
        QCOMPARE(strip.leftCol(), 4);
        auto x = [](const Grid& grid, int r, int c) { return grid.cellRect(r, c).left() - grid.viewport()->x(); };
        // Each cell is measured from its own viewport's edge, so a different frame in the two
        // grids does not matter.
        QCOMPARE(x(strip, 0, 5), x(g, 2, 5));
        strip.followColumns(nullptr);
        g.setColWidth(5, 500);
        // Passing nullptr ends the following, and the strip keeps the widths it had at that
        // moment, 2400 twips for column 5.
        QCOMPARE(strip.colWidth(5), 2400);   // no longer follows
    }

    void tabTextExport()
    {
        Fixture f(2);
        Grid& g = f.grid;
        g.setTextMatrix(1, 1, "单位");
        // A tab inside a cell would read as a cell border in the export, so it has to come out as
        // a blank.
        g.setTextMatrix(2, 2, "a\tb");
        g.setColFormat(3, "#,##0.00");
        g.setTextMatrix(2, 3, "1234.5");
        g.setColHidden(5, true);
        const QStringList lines = g.toTabText().split('\n');
        // Splitting after the closing line feed gives one empty string more than there are rows.
        QCOMPARE(lines.size(), g.rows() + 1);   // a line feed ends every row
        QCOMPARE(lines[0], QStringLiteral("T0\tT1\tT2\tT3\tT4\tT5"));
        QCOMPARE(lines[1], QStringLiteral("\t单位\t\t\t\t"));
        // By default the stored texts are written, 1234.5 without its format, and the hidden
        // column 5 is included.
        QCOMPARE(lines[2], QStringLiteral("\tr2c1\ta b\t1234.5\tr2c4\tr2c5"));
        // The first argument asks for texts as displayed, which gives 1,234.50; false for the
        // second leaves the hidden column out.
        QCOMPARE(g.toTabText(true, false).split('\n')[2], QStringLiteral("\tr2c1\ta b\t1,234.50\tr2c4"));

        QTemporaryDir dir;
        const QString path = dir.filePath("报表.xls");
        QVERIFY(g.saveTabText(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds the same text as the default export, encoded as UTF-8, and the name with
        // Chinese characters must work as a path.
        QCOMPARE(QString::fromUtf8(file.readAll()), g.toTabText());
        QString error;
        // The folder does not exist, so the save must return false and put a reason into the
        // string it is given.
        QVERIFY(!g.saveTabText(dir.filePath("missing/x.txt"), &error));
        QVERIFY(!error.isEmpty());
    }

    // Rows appended whole are the rows addItem and setTextMatrix make: same
    // texts, display, alignment, check boxes, heights, model data, sorting,
    // totals, export and the same pixels.
    void bulkRowsEqualCellByCell_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<int>("rowHeight");
        QTest::newRow("formats and checks")
            << QList<QStringList> {{"", "甲001", "1234567.891", "2024-3-5", "True", "0"},
                                   {"", "乙002", "-1234.5", "2024-12-31", "False", "12"},
                                   {"", "丙003", "abc", "", "1", "1234567"}}
            << -1;
        QTest::newRow("short, long and empty rows")
            << QList<QStringList> {{"", "a"},
                                   {},
                                   {"", "", "", "", "", "", "past the last column"},
                                   {"x", "", "", "", "", ""}}
            << 450;
        QTest::newRow("tabs and line breaks inside cells")
            << QList<QStringList> {{"", "a\tb", "1\n2", "", "", ""}} << -1;
    }
    void bulkRowsEqualCellByCell()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(int, rowHeight);
        // Gives both grids the same titles, formats, alignments and check box column, so any later
        // difference comes from the way the rows were added.
        auto shape = [](Grid& g) {
            g.resize(640, 300);
            g.setCols(6);
            g.setFixedCols(1);
            g.setRows(2);
            g.setFixedRows(2);
            for (int c = 0; c < 6; ++c)
                g.setTextMatrix(1, c, QStringLiteral("T%1").arg(c));
            g.setColFormat(2, "#,##0.00");
            g.setColAlignment(2, Grid::AlignRightCenter);
            g.setColFormat(3, "yyyy-mm-dd");
            g.setColAlignment(3, Grid::AlignCenterCenter);
            g.setColDataType(4, Grid::DataTypeBoolean);
            g.setColFormat(5, "###,###");
        };
        Grid byCell;
        Grid bulk;
        shape(byCell);
        shape(bulk);
        for (const QStringList& texts : rows) {
            byCell.addItem();
            const int r = byCell.rows() - 1;
            // Stops at the last column, as the bulk call must when a row holds more texts than
            // there are columns; a short row leaves its other cells empty.
            for (int c = 0; c < texts.size() && c < byCell.cols(); ++c)
                byCell.setTextMatrix(r, c, texts[c]);
            // -1 means the row has no height of its own, so nothing is set for it.
            if (rowHeight >= 0)
                byCell.setRowHeight(r, rowHeight);
        }
        QSignalSpy inserted(bulk.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&bulk, &Grid::cellChanged);
        // The result is the index of the first new row, here 2, right after the two title rows.
        QCOMPARE(bulk.appendRows(rows, rowHeight), 2);
        // The whole batch is announced once, with its first and last row: three rows come as 2 to
        // 4. New rows are no edits, so cellChanged stays silent.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 2);
        QCOMPARE(inserted.first().at(2).toInt(), 2 + int(rows.size()) - 1);
        QCOMPARE(changed.count(), 0);

        // Compares the two grids cell by cell, then as export and as pixels. It is called again
        // after a sort and after totals, since those work on whatever the rows hold inside.
        auto same = [&](const char* when) {
            QVERIFY2(bulk.rows() == byCell.rows(), when);
            QCOMPARE(bulk.row(), byCell.row());
            QCOMPARE(bulk.col(), byCell.col());
            QAbstractItemModel* mb = bulk.model();
            QAbstractItemModel* mc = byCell.model();
            for (int r = 0; r < bulk.rows(); ++r) {
                QCOMPARE(bulk.rowHeight(r), byCell.rowHeight(r));
                QCOMPARE(bulk.isSubtotal(r), byCell.isSubtotal(r));
                for (int c = 0; c < bulk.cols(); ++c) {
                    QCOMPARE(bulk.textMatrix(r, c), byCell.textMatrix(r, c));
                    QCOMPARE(bulk.textDisplay(r, c), byCell.textDisplay(r, c));
                    QCOMPARE(bulk.cellAlignment(r, c), byCell.cellAlignment(r, c));
                    QCOMPARE(bulk.cellChecked(r, c), byCell.cellChecked(r, c));
                    QCOMPARE(bulk.cellBackColor(r, c), byCell.cellBackColor(r, c));
                    for (int role : {int(Qt::DisplayRole), int(Qt::CheckStateRole), int(Qt::TextAlignmentRole)})
                        QCOMPARE(mb->data(mb->index(r, c), role), mc->data(mc->index(r, c), role));
                }
            }
            QCOMPARE(bulk.toTabText(true), byCell.toTabText(true));
            QCOMPARE(bulk.grab().toImage(), byCell.grab().toImage());
        };
        same("appended");
        bulk.sort(2, Grid::SortNumericDescending);
        byCell.sort(2, Grid::SortNumericDescending);
        same("sorted");
        qorv::SubtotalOptions total;
        total.caption = "合计";
        total.totalOn = {2, 5};
        total.backColor = QColor(234, 249, 210);
        bulk.subtotal(total);
        byCell.subtotal(total);
        same("with a total row");
        // Looks for the first row's second text; both grids must find it in the same row after
        // sorting.
        QCOMPARE(bulk.findRow(rows.first().value(1), 1), byCell.findRow(rows.first().value(1), 1));
    }

    void setRowTextsReplacesTheRow()
    {
        Fixture f(2);
        Grid& g = f.grid;
        QSignalSpy changed(&g, &Grid::cellChanged);
        // Cells past the list are emptied; only changed cells are reported.
        g.setRowTexts(2, {"", "r2c1", "new", "", "x"});
        // Column 1 keeps its text and column 0 stays empty, so only columns 2 to 5 change: two by
        // new texts, two by being emptied. They are reported from left to right.
        QCOMPARE(changed.count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(changed.at(i), QVariantList({2, 2 + i}));
        QCOMPARE(g.textMatrix(2, 1), QStringLiteral("r2c1"));
        QCOMPARE(g.textMatrix(2, 2), QStringLiteral("new"));
        QCOMPARE(g.textMatrix(2, 3), QString());
        QCOMPARE(g.textMatrix(2, 4), QStringLiteral("x"));
        QCOMPARE(g.textMatrix(2, 5), QString());
        QCOMPARE(g.textMatrix(3, 5), QStringLiteral("r3c5"));   // other rows untouched
        changed.clear();
        g.setRowTexts(2, {"", "r2c1", "new", "", "x"});
        // The same texts once more change nothing, so nothing is reported.
        QCOMPARE(changed.count(), 0);
        g.setRowTexts(99, {"a"});   // no such row: nothing
    }

    // Rows handed one at a time as views; a row source that fails adds nothing.
    void appendRowsFromASource()
    {
        Fixture f(1);
        Grid& g = f.grid;
        int i = 0;
        QString scratch;
        QCOMPARE(g.appendRows([&](std::span<QStringView> cells) {
            if (i == 3)
                return false;
            // The next call overwrites this string, so the grid must have taken the text over by
            // then; a kept view would show "n2" or worse in each row.
            scratch = QStringLiteral("n%1").arg(i++);   // lives until the next call only
            cells[1] = scratch;
            cells[5] = u"last";
            return true;
        }),
                 3);
        QCOMPARE(column(g, 1), QStringList({"r2c1", "n0", "n1", "n2"}));
        // The fixture ends at row 2, so the new rows are 3 to 5; this is the last one, with its
        // gap of unset cells before column 5.
        QCOMPARE(g.textMatrix(5, 5), QStringLiteral("last"));
        const int before = g.rows();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, g.appendRows([&](std::span<QStringView> cells) {
            // i is still 3 from the first source, so two rows are handed over before the third
            // call throws. Neither of the two may stay in the grid.
            if (i++ == 5)
                throw std::runtime_error("read failed");
            cells[1] = u"x";
            return true;
        }));
        QCOMPARE(g.rows(), before);
    }

    // Whatever needs every row asks for the rest first; rows brought in by the
    // answer take part.
    void rowsWantedBeforeWholeListWork()
    {
        Fixture f(2);
        Grid& g = f.grid;
        int asked = 0;
        connect(&g, &Grid::rowsWanted, [&] {
            ++asked;
            // The answer brings its rows only once. Later signals find 6 rows and are counted
            // without a change.
            if (g.rows() < 6)
                g.appendRows({{"", "a"}, {"", "z"}});
        });
        g.sort(1, Grid::SortStringDescending);
        QCOMPARE(g.rows(), 6);
        // z and a come from the handler, so their places at the top and bottom show that the rows
        // were asked for before the sorting began.
        QCOMPARE(g.textMatrix(2, 1), QStringLiteral("z"));
        QCOMPARE(g.textMatrix(5, 1), QStringLiteral("a"));
        g.sortByColSort(1, 2);
        QCOMPARE(g.findRow("a", 1), 5);
        g.toTabText();
        qorv::SubtotalOptions total;
        total.totalOn = {2};
        g.subtotal(total);
        // One question each from sort(), sortByColSort(), findRow(), toTabText() and subtotal().
        // sortByColSort() asks even though no column here has a sort order.
        QCOMPARE(asked, 5);
    }

    void largeGridScrollsToEnd()
    {
        Grid g;
        g.resize(500, 300);
        g.setCols(12);
        g.setFixedRows(1);
        // Redrawing is held back while the 100,000 rows go in one at a time, and must be switched
        // on again before the grid is shown.
        g.setRedraw(false);
        const int n = 100000;
        for (int r = 0; r < n; ++r)
            g.addItem(QStringLiteral("%1\tx\t%2").arg(r).arg(r * 2));
        // One row in the middle gets a height of its own, 600 / 15 = 40 pixels, so the positions
        // below it cannot be found by multiplying a common height.
        g.setRowHeight(50000, 600);
        g.setRedraw(true);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // The grid starts with its title row, so the last data row has the index n.
        QCOMPARE(g.rows(), n + 1);
        g.select(n, 0);
        g.showCell(n, 0);
        QCOMPARE(g.bottomRow(), n);
        // The window is 300 pixels high, which holds fewer than 30 rows, so the top row must be
        // close to the end.
        QVERIFY(g.topRow() > n - 30);
        QVERIFY(!g.cellRect(n, 0).isEmpty());
        // rowAt() has to undo cellRect() even at the far end, where an error in adding up the
        // heights would be largest.
        QCOMPARE(g.rowAt(g.cellRect(n, 0).center()), n);
        QList<int> scrolled;
        connect(&g, &Grid::afterScroll, [&](int oldTop, int oldLeft, int newTop, int newLeft) {
            scrolled = {oldTop, oldLeft, newTop, newLeft};
        });
        const int before = g.topRow();
        g.setTopRow(50000);
        QCOMPARE(g.topRow(), 50000);
        // The signal gives the old top row and left column and then the new ones; the left column
        // stays 0 because only the rows moved.
        QCOMPARE(scrolled, QList<int>({before, 0, 50000, 0}));
        QCOMPARE(g.cellRect(50000, 0).height(), 40);
        // The row after the tall one is the first whose place depends on that special height.
        QCOMPARE(g.rowAt(g.cellRect(50001, 0).center()), 50001);
        g.grab();
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
