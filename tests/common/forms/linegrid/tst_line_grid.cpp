// The line-editing engine driven as a user would: typing into cells, Enter
// and the arrows, the line marker and the spare rows, the checks that keep
// the cursor, insert, delete (with its question), copy, sums and lookups, on
// a grid laid out from xt_grid rows of a fresh account set.

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <memory>

#include "common/forms/linegrid/line_grid.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/card_test.h"
#include "tests/support/typing.h"

using namespace qorv;

namespace {

// Code "LG": a text column (required look-up code), a name column that is
// not edited, a quantity summed and zero-empty, a price, and a remark.
void addLayout(Connection& c, bool deleteAsk, bool sums)
{
    c.exec("DELETE FROM xt_grid WHERE Grid_Code = 'LG'");
    c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, BeginCol, FixCols, FixRows, FixRowHeight, "
           "DataRowHeight, AssistantRows, DeleteRowAsk_Flag, ShowSumGrid_Flag) "
           "VALUES ('LG', '000', 0, 1, 0, 1, 300, 300, 2, ?, ?)",
           {deleteAsk ? 1 : 0, sums ? 1 : 0});
    const auto col = [&](const char* key, int id, const char* title, int edit, int help, int sum, int zero, int type) {
        c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, ColTitle1, ColWidth, Edit_Flag, Help_Flag, "
               "ColSum_Flag, Zero_Empty_Flag, Text_Data_Type, Text_Length, HelpReturnValue) "
               "VALUES ('LG', ?, ?, ?, 1000, ?, ?, ?, ?, ?, 10, 0)",
               {key, id, title, edit, help, sum, zero, type});
    };
    col("001", 1, "编码", 1, 1, 0, 0, 2);
    col("002", 2, "名称", 0, 0, 0, 0, 0);
    col("003", 3, "数量", 1, 0, 1, 1, 5);
    col("004", 4, "单价", 1, 0, 0, 0, 6);
    col("005", 5, "备注", 1, 0, 0, 0, 0);
}

}   // namespace

class TstLineGrid : public QObject, public test::BaseWindowFixture
{
    Q_OBJECT

    struct Form
    {
        Grid sums;
        std::unique_ptr<LineGrid> grid;
        QStringList checkedLines;
        QString refuseCellText;   // checkCell refuses a cell holding this text
        int refuseLine = -1;      // checkLine refuses this row
        bool editing = true;
        QString warehouse;
    };

    std::unique_ptr<Form> makeForm(bool deleteAsk = false, bool sums = true, bool saveOnLeave = false,
                                   LineGridOptions o = {})
    {
        addLayout(*conn, deleteAsk, sums);
        auto f = std::make_unique<Form>();
        o.sumGrid = &f->sums;
        o.saveLineOnLeave = saveOnLeave;
        Form* p = f.get();
        LineGridHooks h;
        h.isEditMode = [p] { return p->editing; };
        h.warehouse = [p] { return p->warehouse; };
        h.checkCell = [p](int r, int c) {
            return p->grid->textMatrix(r, c) != p->refuseCellText || p->refuseCellText.isEmpty();
        };
        h.checkLine = [p](int r) {
            p->checkedLines << QString::number(r);
            return r != p->refuseLine;
        };
        f->grid = std::make_unique<LineGrid>(*frame, o, h);
        f->grid->hooks.lookup = [](int, int, const QString& typed, QString& code, QString& name) {
            code = QStringLiteral("M") + typed;
            name = QStringLiteral("名") + typed;
            return true;
        };
        f->grid->resize(600, 12 * 20 + 25);
        f->grid->load("LG");
        f->grid->show();
        f->grid->ensureRows();
        f->grid->select(1, f->grid->findColumn("001"));
        f->grid->setFocus();
        return f;
    }

    // A line grid `width` px wide on a host, with a sum strip sharing its parent.
    struct StripHost
    {
        QWidget host;
        Grid sums {&host};
        std::unique_ptr<LineGrid> grid;
    };
    std::unique_ptr<StripHost> stripHost(int width)
    {
        addLayout(*conn, false, true);
        auto h = std::make_unique<StripHost>();
        LineGridOptions o;
        o.sumGrid = &h->sums;
        h->grid = std::make_unique<LineGrid>(*frame, o, LineGridHooks {}, &h->host);
        h->grid->load("LG");
        h->host.resize(700, 400);
        h->grid->setGeometry(10, 20, width, 12 * 20 + 25);
        h->host.show();
        return h;
    }

    // The open editor's text box, or null.
    static QLineEdit* editor(Grid& g) { return test::editorBox(g.editWindow()); }
    // Keys go to the open editor, else to the grid, as the focus would take them.
    static QWidget* focus(Grid& g)
    {
        QLineEdit* line = editor(g);
        return line ? static_cast<QWidget*>(line) : &g;
    }
    static void type(Grid* g, const QString& text)
    {
        for (const QChar ch : text)
            QTest::keyClick(focus(*g), ch.toLatin1());
    }
    static void key(Grid& g, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focus(g), k, m); }

private slots:
    void initTestCase() { openRootvale(QStringLiteral("LINEGRID"), {}); }
    void cleanupTestCase() { closeRootvale(); }

    // Typing and Enter walk the editable cells: the name column is passed
    // over, the text is trimmed, the line is marked, Enter wraps to the next row.
    void typingAndEnter()
    {
        auto f = makeForm();
        LineGrid& g = *f->grid;
        type(&g, "a1 ");
        key(g, Qt::Key_Return);
        QCOMPARE(g.textMatrix(1, g.findColumn("001")), QStringLiteral("a1"));
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("*"));
        QCOMPARE(g.col(), g.findColumn("003"));   // "002" is not edited
        type(&g, "2x5");                          // the letter is dropped by the filter
        key(g, Qt::Key_Return);
        QCOMPARE(g.textMatrix(1, g.findColumn("003")), QStringLiteral("25"));
        QCOMPARE(f->sums.textMatrix(0, g.findColumn("003")), QStringLiteral("25"));
        QCOMPARE(f->sums.textMatrix(0, g.beginCol()), QStringLiteral("合  计"));
        key(g, Qt::Key_Return);   // over the price without typing
        QCOMPARE(g.col(), g.findColumn("005"));
        key(g, Qt::Key_Return);
        QCOMPARE(g.row(), 2);
        QCOMPARE(g.col(), g.findColumn("001"));
        QCOMPARE(f->checkedLines, QStringList {"1"});   // the changed line was checked on leaving
    }

    // The cursor never rests below the first free row, the grid grows as the
    // last row above the assistant rows is used, and browsing opens nothing.
    void freeRowsAndGrowth()
    {
        auto f = makeForm();
        LineGrid& g = *f->grid;
        const int rows = g.rows();
        QVERIFY(rows >= 1 + g.visibleDataRows() + 2 + 1);
        g.select(5, g.findColumn("003"));
        QCOMPARE(g.row(), 1);   // first free row, same column
        QCOMPARE(g.col(), g.findColumn("003"));
        // Fill the rows up to the last one above the assistant rows.
        for (int r = 1; r <= rows - 3; ++r) {
            g.moveTo(r, g.findColumn("005"));
            type(&g, "x");
            key(g, Qt::Key_Escape);
            g.setTextMatrix(r, g.findColumn("005"), "x");
            g.markLineUsed(r);
        }
        QCOMPARE(g.rows(), rows + 1);
        f->editing = false;
        g.select(1, g.findColumn("005"));
        type(&g, "y");
        QVERIFY(!g.isEditing());
        QCOMPARE(g.textMatrix(1, g.findColumn("005")), QStringLiteral("x"));
    }

    // A refused cell or line keeps the cursor where it was.
    void checksKeepTheCursor()
    {
        auto f = makeForm();
        LineGrid& g = *f->grid;
        f->refuseCellText = "bad";
        type(&g, "bad");
        key(g, Qt::Key_Return);   // commits, then refused on leaving
        QCOMPARE(g.row(), 1);
        QCOMPARE(g.col(), g.findColumn("001"));
        QVERIFY(!g.finishEditAndSave());
        f->refuseCellText.clear();
        f->refuseLine = 1;
        g.select(1, g.findColumn("003"));
        QCOMPARE(g.col(), g.findColumn("003"));   // same row: no line check
        g.moveTo(1, g.findColumn("003"));
        type(&g, "3");
        key(g, Qt::Key_Down);
        QCOMPARE(g.row(), 1);   // the line check refused
        f->refuseLine = -1;
        key(g, Qt::Key_Down);
        QCOMPARE(g.row(), 2);
        QVERIFY(g.finishEditAndSave());
    }

    // Insert inside the block grows it; Delete asks when the layout says so,
    // Cancel keeps the line, OK removes it and the sums follow; Alt+C copies.
    void insertDeleteCopy()
    {
        auto f = makeForm(true);
        LineGrid& g = *f->grid;
        const int q = g.findColumn("003");
        for (int r = 1; r <= 2; ++r) {
            g.moveTo(r, q);
            type(&g, QString::number(r * 10));
            key(g, Qt::Key_Escape);
        }
        // Escape keeps the old value: put the values as a loaded document has them.
        g.setTextMatrix(1, q, "10");
        g.setTextMatrix(2, q, "20");
        g.markLineUsed(1);
        g.markLineUsed(2);
        g.updateSums();
        QCOMPARE(f->sums.textMatrix(0, q), QStringLiteral("30"));
        const int rows = g.rows();
        g.moveTo(2, q);
        key(g, Qt::Key_Insert);
        QCOMPARE(g.rows(), rows + 1);
        QCOMPARE(g.textMatrix(2, 0), QStringLiteral("*"));
        QCOMPARE(g.textMatrix(3, q), QStringLiteral("20"));

        {
            TestDialogScript script;
            script.message("请确认是否删除当前记录?", kAnswerCancel).message("请确认是否删除当前记录?", kAnswerOk);
            g.moveTo(3, q);
            key(g, Qt::Key_Delete);
            QCOMPARE(g.textMatrix(3, q), QStringLiteral("20"));
            key(g, Qt::Key_Delete);
        }
        QCOMPARE(f->sums.textMatrix(0, q), QStringLiteral("10"));
        QCOMPARE(g.usedLines(), 2);   // line 1 and the inserted empty line

        g.moveTo(1, q);
        key(g, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(g.textMatrix(3, q), QStringLiteral("10"));
        QCOMPARE(f->sums.textMatrix(0, q), QStringLiteral("20"));
        // Zero sums show empty in a zero-empty column.
        for (int r = 1; r <= 3; ++r)
            g.setTextMatrix(r, q, "0");
        g.updateSums();
        QCOMPARE(f->sums.textMatrix(0, q), QString());
    }

    // Typing the first character into a row: only the last row above the
    // assistant rows (or one further down) makes the grid one row longer.
    void typingGrowsTheGrid_data()
    {
        QTest::addColumn<int>("fromEnd");   // the row typed into, counted from the grid's end
        QTest::addColumn<int>("grown");
        QTest::newRow("last row above the assistant rows") << 3 << 1;
        QTest::newRow("the row above it") << 4 << 0;
    }
    void typingGrowsTheGrid()
    {
        QFETCH(int, fromEnd);
        QFETCH(int, grown);
        auto f = makeForm();
        LineGrid& g = *f->grid;
        const int rows = g.rows();
        const int target = rows - fromEnd;
        const int remark = g.findColumn("005");
        for (int r = 1; r < target; ++r) {
            g.setTextMatrix(r, remark, "x");
            g.markLineUsed(r);
        }
        QCOMPARE(g.rows(), rows);
        g.moveTo(target, remark);
        type(&g, "y");
        QVERIFY(g.isEditing());
        QCOMPARE(g.textMatrix(target, 0), QStringLiteral("*"));
        QCOMPARE(g.rows(), rows + grown);
    }

    // While browsing every key of the grid does nothing: no editor, no move,
    // no line added, removed or copied.
    void browsingKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0;
        QTest::newRow("F2") << int(Qt::Key_F2) << 0;
        QTest::newRow("Space") << int(Qt::Key_Space) << 0;
        QTest::newRow("digit") << int(Qt::Key_5) << 0;
        QTest::newRow("Insert") << int(Qt::Key_Insert) << 0;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0;
        QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier);
    }
    void browsingKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        auto f = makeForm();
        LineGrid& g = *f->grid;
        const int q = g.findColumn("003");
        g.setTextMatrix(1, q, "4");
        g.markLineUsed(1);
        g.moveTo(1, q);
        f->editing = false;
        const int rows = g.rows();
        QTest::keyClick(&g, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!g.isEditing());
        QCOMPARE(g.row(), 1);
        QCOMPARE(g.col(), q);
        QCOMPARE(g.rows(), rows);
        QCOMPARE(g.usedLines(), 1);
        QCOMPARE(g.textMatrix(1, q), QStringLiteral("4"));
    }

    // With the warehouse-first rule no editor opens before the form names its
    // warehouse; afterwards typing works as ever.
    void warehouseFirst()
    {
        LineGridOptions o;
        o.warehouseFirst = true;
        auto f = makeForm(false, true, false, o);
        LineGrid& g = *f->grid;
        {
            TestDialogScript script;
            script.message("请先输入仓库!");
            type(&g, "a");
        }
        QVERIFY(!g.isEditing());
        QCOMPARE(g.usedLines(), 0);
        f->warehouse = "01";
        type(&g, "a");
        QVERIFY(g.isEditing());
    }

    // The grid does not scroll away under an open editor; without one it scrolls.
    void scrollKeptWhileEditing()
    {
        auto f = makeForm();
        LineGrid& g = *f->grid;
        g.setRows(60);
        type(&g, "a");
        QVERIFY(g.isEditing());
        g.setTopRow(20);
        QCOMPARE(g.topRow(), 1);
        key(g, Qt::Key_Escape);
        g.setTopRow(20);
        QCOMPARE(g.topRow(), 20);
    }

    // A sum strip sharing the grid's parent lies over the grid's bottom edge:
    // the assistant rows and the partial row below them, the grid's width.
    void sumStripOverTheBottom()
    {
        auto h = stripHost(600);
        const Grid& sums = h->sums;
        const LineGrid& g = *h->grid;
        QCOMPARE(sums.geometry().bottom(), g.geometry().bottom());
        QCOMPARE(sums.width(), g.width());
        QCOMPARE(sums.x(), g.x());
        // 265 px = 3975 twips; less the title row (300) 3675 = 12 rows of 300 and 75 over.
        QCOMPARE(sums.height(), (2 * 300 + 75) / 15);
        QCOMPARE(sums.textMatrix(0, g.beginCol()), QStringLiteral("合  计"));
    }

    // Columns wider than the grid bring its horizontal scroll bar: the strip
    // then ends right above the bar, so the bar can be seen and clicked, and it
    // follows the bar when the grid grows wide enough to lose it.
    void sumStripLeavesTheScrollBarFree()
    {
        auto h = stripHost(200);
        QWidget& host = h->host;
        const Grid& sums = h->sums;
        LineGrid& g = *h->grid;
        QCoreApplication::processEvents();
        const QScrollBar* bar = g.horizontalScrollBar();
        QVERIFY(bar->isVisible());
        const QRect barAt(bar->mapTo(&host, QPoint(0, 0)), bar->size());
        QCOMPARE(sums.geometry().bottom() + 1, barAt.top());
        QVERIFY(!sums.geometry().intersects(barAt));
        QCOMPARE(sums.x(), g.x());
        g.setGeometry(10, 20, 600, 12 * 20 + 25);
        QCoreApplication::processEvents();
        QVERIFY(!bar->isVisible());
        QCOMPARE(sums.geometry().bottom(), g.geometry().bottom());
    }

    // F2 fills the editor from the lookup (the code, the column returns codes;
    // the column's key filter cleans it as it cleans typed text);
    // the value reaches the cell at the commit. Lines saved on leaving run the
    // line hook even when nothing changed.
    void lookupAndSaveOnLeave()
    {
        auto f = makeForm(false, false, true);
        LineGrid& g = *f->grid;
        QVERIFY(f->sums.isHidden());
        type(&g, "7");
        key(g, Qt::Key_F2);
        QLineEdit* line = editor(g);
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("M7"));
        QCOMPARE(g.textMatrix(1, g.findColumn("001")), QString());
        key(g, Qt::Key_Return);
        QCOMPARE(g.textMatrix(1, g.findColumn("001")), QStringLiteral("M7"));
        f->checkedLines.clear();
        key(g, Qt::Key_Down);
        QCOMPARE(f->checkedLines, QStringList {"1"});
        g.moveTo(1, g.findColumn("003"));
        g.setLineChecked(true);
        f->checkedLines.clear();
        key(g, Qt::Key_Down);   // unchanged, still saved on leaving
        QCOMPARE(f->checkedLines, QStringList {"1"});
    }
};

QTEST_MAIN(TstLineGrid)
#include "tst_line_grid.moc"
