// The grid print: print copy, title rows, binding line, paged and sliced
// layout, failure messages, PDF output and the preview window's controls.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "common/forms/print/grid_print.h"
#include "common/forms/print/preview_window.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/grid/grid.h"
#include "platform/print/page_setup.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "platform/print/print_preview.h"
#include "tests/support/print_test_util.h"

using namespace qorv;

namespace {

// A stock list: two title rows (名称 merged down, 库存 merged across), a
// hidden remark column, `rows` data rows and a total row.
void fillStockList(Grid& g, int rows)
{
    g.setCols(5);
    g.setFixedRows(2);
    // Two title rows plus the data rows. The subtotal call at the end adds one more row, so 120
    // data rows print as 121.
    g.setRows(2 + rows);
    const QStringList t0 = {"编号", "名称", "库存", "库存", "备注"};
    const QStringList t1 = {"编号", "名称", "数量", "金额", "备注"};
    for (int c = 0; c < 5; ++c) {
        g.setTextMatrix(0, c, t0[c]);
        g.setTextMatrix(1, c, t1[c]);
    }
    g.setColWidth(0, 900);
    g.setColWidth(1, 2400);
    g.setColWidth(2, 1200);
    g.setColWidth(3, 1500);
    g.setColWidth(4, 1500);
    // The hidden column is still filled with 不打印 below, so a test can prove that hidden text does
    // not reach the pages by looking for it there.
    g.setColHidden(4, true);
    g.setColAlignment(3, Grid::AlignRightTop);
    g.setColFormat(3, "#,##0.00");
    for (int r = 0; r < rows; ++r) {
        const int row = 2 + r;
        // The number is padded with zeros to three digits, so the first data row has the code 001.
        g.setTextMatrix(row, 0, QStringLiteral("%1").arg(r + 1, 3, 10, QLatin1Char('0')));
        g.setTextMatrix(row, 1, QStringLiteral("物料%1").arg(r + 1));
        g.setTextMatrix(row, 2, QString::number(r + 1));
        // Each amount is the quantity times 1000.5, which lets the expected total be worked out:
        // the sum of the quantities times 1000.5.
        g.setTextMatrix(row, 3, QString::number((r + 1) * 1000.5, 'f', 1));
        g.setTextMatrix(row, 4, QStringLiteral("不打印"));
    }
    // This overwrites the name in the first data row with a text that holds both separator
    // characters. In print the semicolon becomes a full-width one and the bar disappears.
    g.setTextMatrix(2, 1, QStringLiteral("螺丝;垫片|套装"));
    SubtotalOptions total;
    // Quantity and amount are summed; the caption goes into the name column, so the code column of
    // the total row gets no text here.
    total.totalOn = {2, 3};
    total.caption = QStringLiteral("合计");
    total.captionCol = 1;
    g.subtotal(total);
}

// The setup that the tests start from. Paper, margins, binding and row options keep the defaults
// of PageSetup; a test that needs other values changes them on its own copy.
PageSetup a4()
{
    PageSetup s;
    // The preview window's caption is made from this name and not from the title passed to the
    // build, which is why tests expect 报表预览_库存表 whatever title they print.
    s.reportName = QStringLiteral("库存表");
    s.titleFontName = QStringLiteral("宋体");
    s.titleFontSize = QStringLiteral("16");
    s.bodyFontName = QStringLiteral("宋体");
    s.bodyFontSize = QStringLiteral("10.5");
    return s;
}

QList<PrintLine> oneBlankHeader() { return {PrintLine {QStringLiteral(" "), 0}}; }

// The page texts of each page ("第…页  ").
QStringList pageNumbers(const PrintDocument& doc)
{
    QStringList out;
    // Collects one entry for each matching text, not for each page: a page without a number adds
    // nothing, and a page with several blocks adds several. The test on start and end also accepts
    // sliced numbers such as 第1-2页, and the two trailing blanks belong to the text.
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const QString& t : printtest::pageTexts(doc, p))
            if (t.startsWith(QStringLiteral("第")) && t.endsWith(QStringLiteral("页  ")))
                out << t;
    return out;
}

}   // namespace

// Most tests fill a Grid, copy it with CopyGridForPrint into the preview's DyylGrid, run
// BuildGridPrint and then read the drawing operations recorded in Tydy(). Tests about layout alone
// fill DyylGrid directly and so skip the copy's dropping of hidden columns and blank rows. The
// print document keeps text, rectangle, alignment and pen of each operation, so positions can be
// compared without a printer.
class TstGridPrint : public QObject
{
    Q_OBJECT

private slots:
    // With an empty printer list BuildGridPrint stops with NoPrinter. The made-up printer lets the
    // tests run on a machine that has none; failures() empties the list for a moment and puts the
    // same name back.
    void initTestCase() { overrideInstalledPrinters({QStringLiteral("测试打印机")}); }
    void cleanupTestCase() { clearInstalledPrinters(); }

    void escapeAndPad_data();
    void escapeAndPad();
    void columnAlignmentPrintsAsShown_data();
    void columnAlignmentPrintsAsShown();
    void copyKeepsWhatTheListShows();
    void copyBlanksColumnsAndDropsBlankTitleRowsSafely();
    void titleRowsDrawMergedRangesOnce();
    void bindingLine();
    void printsPagesWithTitlesAndTotals();
    void pdfShowsChineseTitles();
    void oneColumnGridPrintsEveryPage();
    void wideColumnsPrintInSlices();
    void footerTextsClearOfEachOther();
    void failures();
    void emptyTableAndRowsPerBlock();
    void ruleInterval();
    void placementOnThePage_data();
    void placementOnThePage();
    void statusBarTexts_data();
    void statusBarTexts();
    void previewPagesAndZoom();
    void printGridShowsPreviewModally();
};

void TstGridPrint::escapeAndPad_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("escaped");
    QTest::addColumn<QString>("padded");
    // Escaping turns the semicolon into its full-width form and removes the bar; padding leaves
    // both characters alone. A width of 0 adds no blanks.
    QTest::newRow("separators") << "a;b|c;d" << 0 << QStringLiteral("a；bc；d") << QStringLiteral("a;b|c;d");
    // A Chinese character counts as two columns: "ab中" takes 2 + 2 = 4, so two blanks bring it to
    // 6.
    QTest::newRow("one chinese") << QStringLiteral("ab中") << 6 << QStringLiteral("ab中") << QStringLiteral("ab中  ");
    // The text takes 8 columns and is not cut to 6. "ab中文" fills the 6 exactly, so no blank
    // follows.
    QTest::newRow("too wide, fits exactly")
        << QStringLiteral("ab中文字") << 6 << QStringLiteral("ab中文字") << QStringLiteral("ab中文字");
    // Nothing is cut here either: "ab中" takes 4 of the 5 columns and 文 would straddle the edge, so
    // the one column left over shows up as one blank after the whole text.
    QTest::newRow("straddles") << QStringLiteral("ab中文") << 5 << QStringLiteral("ab中文")
                               << QStringLiteral("ab中文 ");
    // Padding drops the blanks around the text before it counts, giving x and five blanks;
    // escaping keeps them.
    QTest::newRow("blanks around") << " x " << 6 << " x "
                                   << "x     ";
    QTest::newRow("empty") << "" << 6 << ""
                           << "      ";
}

void TstGridPrint::escapeAndPad()
{
    QFETCH(QString, input);
    QFETCH(int, width);
    QFETCH(QString, escaped);
    QFETCH(QString, padded);
    QCOMPARE(EscapeTableText(input), escaped);
    QCOMPARE(PadToWidth(input, width), padded);
}

void TstGridPrint::columnAlignmentPrintsAsShown_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("printed");
    QTest::newRow("left top") << int(Grid::AlignLeftTop) << int(Qt::AlignLeft);
    QTest::newRow("left centre") << int(Grid::AlignLeftCenter) << int(Qt::AlignLeft);
    QTest::newRow("centre") << int(Grid::AlignCenterCenter) << int(Qt::AlignHCenter);
    QTest::newRow("centre bottom") << int(Grid::AlignCenterBottom) << int(Qt::AlignHCenter);
    QTest::newRow("right top") << int(Grid::AlignRightTop) << int(Qt::AlignRight);
    QTest::newRow("right centre (the layouts' numbers)") << int(Grid::AlignRightCenter) << int(Qt::AlignRight);
    QTest::newRow("right bottom") << int(Grid::AlignRightBottom) << int(Qt::AlignRight);
    // Column 1 holds numbers such as 12.50, and still the general code is expected on the left:
    // the side comes from the column's code and not from the kind of content.
    QTest::newRow("general") << int(Grid::AlignGeneral) << int(Qt::AlignLeft);
}

// A column prints on the side the list shows it: numbers right, texts left.
void TstGridPrint::columnAlignmentPrintsAsShown()
{
    QFETCH(int, code);
    QFETCH(int, printed);
    DY_Tybbyldy preview;
    Grid list;
    list.setCols(2);
    list.setFixedRows(1);
    list.setRows(3);
    list.setTextMatrix(0, 0, QStringLiteral("名称"));
    list.setTextMatrix(0, 1, QStringLiteral("数量"));
    for (int r = 1; r < 3; ++r) {
        list.setTextMatrix(r, 0, QStringLiteral("物料%1").arg(r));
        list.setTextMatrix(r, 1, QString::number(r * 12.5, 'f', 2));
    }
    list.setColWidth(0, 2000);
    list.setColWidth(1, 2000);
    list.setColAlignment(1, code);
    CopyGridForPrint(list, preview.DyylGrid());
    QCOMPARE(BuildGridPrint(preview, a4(), QStringLiteral("库存"), oneBlankHeader(), {}), GridPrintResult::Done);
    int cells = 0;
    for (const PrintOp& op : preview.Tydy().page(0).ops)
        if (op.kind == PrintOpKind::TableCell && op.column == 1) {
            // The mask keeps the three horizontal flags, so a vertical flag in the operation does
            // not disturb the comparison.
            QCOMPARE(op.align & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter), printed);
            ++cells;
        } else if (op.kind == PrintOpKind::TableCell) {
            QVERIFY(op.align & Qt::AlignLeft);
        }
    // Two data rows give two cells in column 1. Without this count a page with no table cells
    // would pass, because the loop would have compared nothing.
    QCOMPARE(cells, 2);
}

void TstGridPrint::copyKeepsWhatTheListShows()
{
    Grid list;
    list.setCols(4);
    list.setFixedRows(1);
    list.setRows(5);
    list.setFontName(QStringLiteral("黑体"));
    list.setFontSize(11);
    const QStringList titles = {"编号", "隐藏", "启用", "名称"};
    for (int c = 0; c < 4; ++c)
        list.setTextMatrix(0, c, titles[c]);
    list.setColHidden(1, true);
    list.setColDataType(2, Grid::DataTypeBoolean);
    list.setColWidth(3, 2222);
    list.setColFormat(3, "@@");
    list.setTextMatrix(1, 0, "01");
    list.setTextMatrix(1, 2, "True");
    list.setTextMatrix(1, 3, "甲");
    list.setColDisplayNames(3, {{"乙", QStringLiteral("乙方")}});   // shown, and printed, by name
    list.setTextMatrix(2, 3, "乙");
    list.setTextMatrix(2, 1, "only in a hidden column");   // not blank: a hidden cell counts
    list.setTextMatrix(2, 2, "False");
    list.setTextMatrix(3, 0, "   ");   // blank row
    list.setTextMatrix(4, 0, "04");
    list.setRowHidden(4, true);
    list.setRowHeight(1, 444);

    Grid copy;
    CopyGridForPrint(list, copy);
    // List columns 0, 2 and 3 become copy columns 0, 1 and 2. Of the five rows the title and rows
    // 1 and 2 remain; row 3 holds blanks only and row 4 is hidden.
    QCOMPARE(copy.cols(), 3);
    QCOMPARE(copy.rows(), 3);
    QCOMPARE(copy.fixedRows(), 1);
    QCOMPARE(copy.fontName(), QStringLiteral("黑体"));
    QCOMPARE(copy.fontSize(), 11.0);
    QCOMPARE(copy.textMatrix(0, 1), QStringLiteral("启用"));   // title copied unchanged
    // A boolean column is copied as text: "True" becomes a tick and "False" an empty cell.
    QCOMPARE(copy.textMatrix(1, 1), QStringLiteral("√"));
    QCOMPARE(copy.textMatrix(2, 1), QString());
    QCOMPARE(copy.textMatrix(1, 2), QStringLiteral("甲"));
    // The copy holds the display name itself as its text, while the list's cell holds the short
    // value 乙.
    QCOMPARE(copy.textMatrix(2, 2), QStringLiteral("乙方"));
    QCOMPARE(copy.colWidth(2), 2222);
    QCOMPARE(copy.colFormat(2), QStringLiteral("@@"));
    QCOMPARE(copy.rowHeight(1), 444);
    // The copy is set up to merge equal neighbours in the fixed rows, which is what
    // RenderGridTable relies on to draw a title over several cells once.
    QCOMPARE(copy.mergeCells(), int(Grid::MergeFixedOnly));
    QVERIFY(copy.mergeRow(0));
    QVERIFY(copy.mergeCol(2));
    QCOMPARE(list.cols(), 4);   // the list is left alone
}

void TstGridPrint::copyBlanksColumnsAndDropsBlankTitleRowsSafely()
{
    Grid list;
    list.setCols(3);
    list.setFixedRows(2);
    list.setRows(4);
    list.setTextMatrix(0, 0, "编号");
    list.setTextMatrix(0, 1, "数量");
    list.setTextMatrix(0, 2, "单价");
    // Title row 1 is blank: it is left out, and the first data row must
    // still print as data, not as a title.
    list.setTextMatrix(2, 0, "A");
    list.setTextMatrix(2, 1, "5");
    list.setTextMatrix(2, 2, "1.5");
    list.setTextMatrix(3, 0, "B");
    list.setTextMatrix(3, 1, "6");

    CopyGridOptions blank;
    blank.blank = true;
    // The slot holds a column number, here 1, so the quantities 5 and 6 are blanked while the
    // price 1.5 next to them is kept.
    blank.blankColumns[0] = 1;
    Grid copy;
    CopyGridForPrint(list, copy, blank);
    QCOMPARE(copy.rows(), 3);
    // The count of fixed rows falls from 2 to 1 together with the dropped title row. Were it still
    // 2, the row of A would count as a title.
    QCOMPARE(copy.fixedRows(), 1);
    QCOMPARE(copy.textMatrix(0, 1), QStringLiteral("数量"));   // the title stays
    QCOMPARE(copy.textMatrix(1, 0), QStringLiteral("A"));
    QCOMPARE(copy.textMatrix(1, 1), QString());   // data blanked
    QCOMPARE(copy.textMatrix(2, 1), QString());
    QCOMPARE(copy.textMatrix(1, 2), QStringLiteral("1.5"));
}

void TstGridPrint::titleRowsDrawMergedRangesOnce()
{
    Grid g;
    g.setCols(5);
    g.setFixedRows(2);
    g.setRows(2);
    g.setMergeCells(Grid::MergeFixedOnly);
    for (int r = 0; r < 2; ++r)
        g.setMergeRow(r, true);
    for (int c = 0; c < 5; ++c) {
        g.setMergeCol(c, true);
        g.setColWidth(c, 1000);
    }
    // Row 0: "入库" across columns 0-2, "名称" down rows 0-1 in column 3,
    // a long text in a narrow column 4.
    for (int c = 0; c < 3; ++c)
        g.setTextMatrix(0, c, "入库");
    g.setTextMatrix(1, 0, "数量");
    g.setTextMatrix(1, 1, "单价");
    g.setTextMatrix(1, 2, "金额");
    g.setTextMatrix(0, 3, "名称");
    g.setTextMatrix(1, 3, "名称");
    g.setColWidth(4, 60);
    g.setTextMatrix(0, 4, "很长的标题");
    g.setTextMatrix(1, 4, "x");

    PrintDocument doc;
    doc.startDoc();
    // Draws columns 0 to 4 with rows 300 high, starting 1000 down and 500 across. The last
    // argument leaves out the cell lines when true, as the second call below shows.
    RenderGridTable(doc, g, 0, 4, 1.0, 300, 1000, 500, 500, false);
    QMultiMap<QString, QRectF> boxes;
    for (const PrintOp& op : doc.page(0).ops)
        if (op.kind == PrintOpKind::TextBox)
            boxes.insert(op.text, op.rect);
    QCOMPARE(boxes.count("入库"), 1);
    QCOMPARE(boxes.count("名称"), 1);
    QVERIFY(!boxes.contains("很长的标题"));   // narrower than one character: no text
    const QRectF inbound = boxes.value("入库");
    // Three columns of 1000 starting at 500 reach to 3500, so their middle is 2000. Centring on
    // the first column alone would give 1000.
    QVERIFY(std::abs(inbound.center().x() - (500 + 1500)) < 1);   // centred on three columns
    const QRectF name = boxes.value("名称");
    // Two rows of 300 starting at 1000 end at 1600, so the middle is 1300.
    QVERIFY(std::abs(name.center().y() - (1000 + 300)) < 1);   // centred on two rows
    // Cell boxes: 3 in row 0 (入库, 名称, the narrow one) and 4 in row 1
    // (数量, 单价, 金额, x), four sides each.
    QCOMPARE(printtest::lineCount(doc, 0), 7 * 4);

    PrintDocument bare;
    bare.startDoc();
    RenderGridTable(bare, g, 0, 4, 1.0, 300, 1000, 500, 500, true);
    QCOMPARE(printtest::lineCount(bare, 0), 0);
    // A range starting inside the merged title draws it again, clipped.
    PrintDocument part;
    part.startDoc();
    RenderGridTable(part, g, 1, 2, 1.0, 300, 0, 0, 0, true);
    QStringList texts = printtest::pageTexts(part, 0);
    QCOMPARE(texts.count("入库"), 1);

    // A title wider than its cell wraps in a box of whole characters, as
    // many lines as the cell holds.
    Grid wide;
    wide.setCols(1);
    wide.setFixedRows(2);
    wide.setRows(2);
    wide.setMergeCells(Grid::MergeFixedOnly);
    wide.setMergeCol(0, true);
    const QString ten = QStringLiteral("一二三四五六七八九十");
    wide.setTextMatrix(0, 0, ten);
    wide.setTextMatrix(1, 0, ten);
    PrintDocument wrapped;
    wrapped.startDoc();
    const double tw = wrapped.textWidth(ten);
    const double th = wrapped.lineHeight();
    // The average width of one character, rounded to a whole number so that the box width can be
    // compared exactly with a multiple of it.
    const double cw = std::round(tw / 10);
    // The column is five and a half characters wide. The half must not be used: the text box is
    // expected to be exactly five characters wide.
    wide.setColWidth(0, int(cw * 5 + cw / 2));   // five characters a line
    // The title is merged over two rows, so the cell is 2.4 lines high in the first pass and 1.2
    // in the second; whole lines that fit are two and one.
    for (const double rowHeight : {th * 1.2, th * 0.6}) {
        wrapped.startDoc();
        RenderGridTable(wrapped, wide, 0, 0, 1.0, rowHeight, 0, 0, 0, false);
        const PrintOp* box = nullptr;
        for (const PrintOp& op : wrapped.page(0).ops)
            if (op.kind == PrintOpKind::TextBox)
                box = &op;
        QVERIFY(box);
        QVERIFY(box->wrap);
        QCOMPARE(box->rect.width(), cw * 5);
        // Two rows high: two lines fit; at half a line a row, only one.
        QCOMPARE(box->rect.height(), rowHeight > th ? 2 * th : th);
    }
}

void TstGridPrint::bindingLine()
{
    PrintDocument doc;
    doc.startDoc();
    // The starting values 5 and 7 differ from each other and from 700, so it shows which of the
    // two a call has changed. The line's position replaces the old value: top becomes 700, not
    // 705.
    double top = 5;
    double left = 7;
    // Edge 0 means no binding, and nothing is drawn for it. Edge 1 draws a line across the page
    // and sets top; edge 2 sets left.
    DrawPreviewLine(doc, 0, 700, top, left);
    QCOMPARE(doc.page(0).ops.size(), size_t(0));
    DrawPreviewLine(doc, 1, 700, top, left);
    QCOMPARE(top, 700.0);
    QCOMPARE(left, 7.0);
    const PrintOp& line = doc.page(0).ops.back();
    QCOMPARE(line.pen.color, paletteColor(12));
    QCOMPARE(line.pen.style, int(kPenDashDot));
    QCOMPARE(line.line, QLineF(0, 700, doc.pageWidth(), 700));
    // The dash-dot pen is for the binding line alone. The document's pen must be back to solid and
    // palette colour 0 afterwards, or what is drawn next would take over the style.
    QCOMPARE(doc.penStyle(), int(kPenSolid));
    QCOMPARE(doc.penColor(), paletteColor(0));
    DrawPreviewLine(doc, 2, 700, top, left);
    QCOMPARE(left, 700.0);
}

void TstGridPrint::printsPagesWithTitlesAndTotals()
{
    QStringList progress;
    PrintProfile keepdesk = PrintProfile::forLibrary(Library::Keepdesk);
    // The hook writes into progress through a reference, so progress is declared before the
    // preview and outlives it.
    keepdesk.statusHook = [&](const QString& text) { progress << text; };
    DY_Tybbyldy preview(keepdesk);
    Grid list;
    fillStockList(list, 120);
    CopyGridForPrint(list, preview.DyylGrid());
    QCOMPARE(preview.DyylGrid().cols(), 4);   // the hidden remark is gone

    QCOMPARE(BuildGridPrint(preview, a4(), QStringLiteral("库存明细表"), oneBlankHeader(), {}), GridPrintResult::Done);
    const PrintDocument& doc = preview.Tydy();
    QCOMPARE(preview.windowTitle(), QStringLiteral("报表预览_库存表"));
    QVERIFY(doc.pageCount() >= 2);

    // Every data row is printed once, in order, none cut off at a page end;
    // each page holds the same number of rows but the last.
    QStringList codes;
    QList<int> perPage;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const auto rows = printtest::tableRows(doc, p);
        perPage << int(rows.size());
        // The total row is a table row like the others and adds its cell too, which is why 121
        // entries are expected for 120 data rows.
        for (const auto& [key, cells] : rows)
            codes << cells.value(0);
        const QStringList texts = printtest::pageTexts(doc, p);
        QVERIFY(texts.contains("库存明细表"));
        QVERIFY(texts.contains("库存"));
        QVERIFY(texts.contains("金额"));
        QVERIFY(texts.contains("制表:"));
        QVERIFY(texts.contains("【】"));
        QVERIFY(texts.contains("【ERP/R8】"));
        QVERIFY(!texts.contains("不打印"));
    }
    QCOMPARE(codes.size(), 121);
    // One text is reported for each page and an empty one at the end, so entry 1 belongs to page 2
    // and the last entry clears the status.
    QCOMPARE(progress.size(), doc.pageCount() + 1);
    QCOMPARE(progress.at(1), QStringLiteral("正在输出打印信息...第2页"));
    QCOMPARE(progress.last(), QString());
    QCOMPARE(codes.first(), QStringLiteral("001"));
    for (int p = 1; p + 1 < perPage.size(); ++p)
        QCOMPARE(perPage[p], perPage[0]);
    QCOMPARE(pageNumbers(doc).first(), QStringLiteral("第1页  "));
    QCOMPARE(pageNumbers(doc).last(), QStringLiteral("第%1页  ").arg(doc.pageCount()));

    // The escaped cell, the formatted amount, the total row.
    const auto first = printtest::tableRows(doc, 0);
    QCOMPARE(first.begin()->second.value(1), QStringLiteral("螺丝；垫片套装"));
    QCOMPARE(first.begin()->second.value(3), QStringLiteral("1,000.50"));
    // The escaped text also stands in the preview's own grid, not just in the drawing operations.
    // The user's list is a separate grid.
    QCOMPARE(preview.DyylGrid().textMatrix(2, 1), QStringLiteral("螺丝；垫片套装"));
    const auto last = printtest::tableRows(doc, doc.pageCount() - 1);
    // The rows come back ordered by their key, so the last entry on the last page is the total
    // row.
    const QStringList totalRow = std::prev(last.end())->second;
    QCOMPARE(totalRow.value(1), QStringLiteral("合计"));
    // 1 + 2 + ... + 120 = 120 * 121 / 2 = 7260, and 7260 * 1000.5 = 7,263,630. The amount column's
    // format applies to the total as well as to the data rows.
    QCOMPARE(totalRow.value(2), QStringLiteral("7260"));
    QCOMPARE(totalRow.value(3), QStringLiteral("7,263,630.00"));
    // The right-aligned amount prints on the right, the general columns on the left.
    for (const PrintOp& op : doc.page(0).ops)
        if (op.kind == PrintOpKind::TableCell && op.column == 3)
            QVERIFY(op.align & Qt::AlignRight);
        else if (op.kind == PrintOpKind::TableCell)
            QVERIFY(op.align & Qt::AlignLeft);
}

void TstGridPrint::pdfShowsChineseTitles()
{
    DY_Tybbyldy preview;
    Grid list;
    fillStockList(list, 60);
    CopyGridForPrint(list, preview.DyylGrid());
    QCOMPARE(BuildGridPrint(preview, a4(), QStringLiteral("库存明细表"), oneBlankHeader(),
                            {PrintLine {QStringLiteral("审核:"), 0}}),
             GridPrintResult::Done);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("stock.pdf");
    QString error;
    QVERIFY2(writePdf(preview.Tydy(), pdf, {}, &error), qPrintable(error));
    const QString text = printtest::pdfText(pdf);
    // An empty text is taken to mean that the tool which reads the PDF is missing, so the test is
    // skipped, not failed. Writing the PDF has been checked by then.
    if (text.isEmpty())
        QSKIP("pdftotext is not installed");
    for (const char* expected : {"库存明细表", "编号", "名称", "数量", "金额", "物料1", "审核:", "第1页", "合计"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // pdftotext ends each page with a form feed, so their number is the number of pages in the
    // file.
    QCOMPARE(text.count(QChar('\f')), preview.Tydy().pageCount());
    // For looking at: QORV_KEEP_PRINT=<folder> keeps the file.
    if (!qEnvironmentVariableIsEmpty("QORV_KEEP_PRINT"))
        QFile::copy(pdf, QDir(qEnvironmentVariable("QORV_KEEP_PRINT")).filePath("stock.pdf"));
}

void TstGridPrint::oneColumnGridPrintsEveryPage()
{
    DY_Tybbyldy preview;
    Grid& g = preview.DyylGrid();
    g.setCols(1);
    g.setFixedRows(1);
    g.setRows(201);
    g.setTextMatrix(0, 0, "名称");
    for (int r = 1; r <= 200; ++r)
        g.setTextMatrix(r, 0, QString::number(r));
    QCOMPARE(BuildGridPrint(preview, a4(), "单列", oneBlankHeader(), {}), GridPrintResult::Done);
    QVERIFY(preview.Tydy().pageCount() > 1);
    int printed = 0;
    for (int p = 0; p < preview.Tydy().pageCount(); ++p)
        printed += int(printtest::tableRows(preview.Tydy(), p).size());
    // The sum is taken over all pages: a row lost at a page break would make it smaller than 200,
    // and a row repeated on the next page would make it larger.
    QCOMPARE(printed, 200);
}

void TstGridPrint::wideColumnsPrintInSlices()
{
    DY_Tybbyldy preview;
    Grid& g = preview.DyylGrid();
    g.setCols(8);
    g.setFixedRows(1);
    g.setRows(11);
    for (int c = 0; c < 8; ++c) {
        g.setColWidth(c, 3000);
        g.setTextMatrix(0, c, QStringLiteral("列%1").arg(c));
        for (int r = 1; r <= 10; ++r)
            g.setTextMatrix(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
    }
    PageSetup s = a4();
    s.repeatColumns = true;
    // With the value 0 column 0 is still repeated, so this is not a count of columns.
    s.repeatedColumns = 0;
    QCOMPARE(BuildGridPrint(preview, s, "宽表", oneBlankHeader(), {}), GridPrintResult::Done);
    const PrintDocument& doc = preview.Tydy();
    // A4 portrait holds about three 3000-twip columns: column 0 repeats on
    // every slice, the other seven take three slices of the same rows.
    const QStringList numbers = pageNumbers(doc);
    QCOMPARE(numbers.size(), doc.pageCount());
    // With slices the number has two parts, the page and the slice within it: 第1-1页 and 第1-2页 show
    // the same rows with different columns.
    QCOMPARE(numbers.first(), QStringLiteral("第1-1页  "));
    QCOMPARE(numbers.at(1), QStringLiteral("第1-2页  "));
    QSet<QString> columnTitles;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const auto rows = printtest::tableRows(doc, p);
        // Ten data rows on each page show that a slice carries the full set of rows; the columns
        // are divided, not the rows.
        QCOMPARE(int(rows.size()), 10);
        QCOMPARE(rows.begin()->second.value(0), QStringLiteral("1-0"));   // the repeated column
        for (const QString& t : printtest::pageTexts(doc, p))
            if (t.startsWith(QStringLiteral("列")))
                columnTitles << t;
    }
    // The set counts the repeated title of column 0 once, so 8 means that each column was printed
    // on some slice.
    QCOMPARE(columnTitles.size(), 8);
}

// The last width of a report printed over two is one narrow column: on both pages the date
// stands clear of "制表:…" and the edition of the company, both within the page.
void TstGridPrint::footerTextsClearOfEachOther()
{
    PrintProfile profile = PrintProfile::forLibrary(Library::Ledgervale);
    profile.operatorName = QStringLiteral("主管.李会计");
    profile.companyName = QStringLiteral("华印印刷厂");
    DY_Tybbyldy preview(profile);
    Grid& g = preview.DyylGrid();
    g.setCols(2);
    g.setFixedRows(1);
    g.setRows(3);
    // The first column takes nearly the whole width, so the second, 500 wide, goes to a page of
    // its own. There the footer texts have far more to show than the table is wide.
    g.setColWidth(0, 7700);
    g.setColWidth(1, 500);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            g.setTextMatrix(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
    QCOMPARE(BuildGridPrint(preview, a4(), "收款单", oneBlankHeader(), {}), GridPrintResult::Done);
    const PrintDocument& doc = preview.Tydy();
    QCOMPARE(doc.pageCount(), 2);
    for (int p = 0; p < 2; ++p) {
        QMap<QString, QRectF> at;
        for (const PrintOp& op : doc.page(p).ops)
            for (const char* start : {"制表:", "打印日期:", "【华印", "【ERP"})
                if (op.kind == PrintOpKind::TextBox && op.text.startsWith(QString::fromUtf8(start)))
                    at.insert(QString::fromUtf8(start), op.rect);
        // All four texts must be found before they are compared. Reading a missing key with []
        // would give an empty rectangle, which intersects nothing, and the checks below would pass
        // without a text.
        QCOMPARE(at.size(), 4);
        QVERIFY2(!at["制表:"].intersects(at["打印日期:"]), qPrintable(QString::number(p + 1)));
        QVERIFY2(!at["【华印"].intersects(at["【ERP"]), qPrintable(QString::number(p + 1)));
        for (const QRectF& r : at)
            QVERIFY(r.right() <= doc.page(p).size.width());
    }
}

void TstGridPrint::failures()
{
    // A column wider than the page ends with the width message at once.
    {
        DY_Tybbyldy preview;
        Grid& g = preview.DyylGrid();
        g.setCols(2);
        g.setFixedRows(1);
        g.setRows(3);
        // 40000 twips is about 70 cm, more than three times the width of an A4 sheet, so no
        // division into slices can place the column.
        g.setColWidth(1, 40000);
        g.setTextMatrix(1, 0, "x");
        // The expected message is announced before the build, because it comes up while
        // BuildGridPrint is running.
        TestDialogScript script;
        script.message(QStringLiteral("纸张宽度太小不能输出报表,请重新设置!"));
        QCOMPARE(BuildGridPrint(preview, a4(), "t", {}, {}), GridPrintResult::PaperTooNarrow);
        QCOMPARE(script.log().first().icon, int(kIconInformation));
        // The width is refused before anything is drawn, so the document has no page at all.
        QCOMPARE(preview.Tydy().pageCount(), 0);
    }
    // Margins that leave no room for a row.
    {
        DY_Tybbyldy preview;
        Grid list;
        fillStockList(list, 3);
        CopyGridForPrint(list, preview.DyylGrid());
        PageSetup s = a4();
        // The two margins take 16000 of the roughly 16838 twips of an A4 sheet's height. The 838
        // that remain must also hold the report title and two title rows, which leaves no space
        // for a data row.
        s.marginTop = 8000;
        s.marginBottom = 8000;
        TestDialogScript script;
        script.message(QStringLiteral("纸张高度不足以输出一行有效数据行,请重新设置!"));
        QCOMPARE(BuildGridPrint(preview, s, "t", {}, {}), GridPrintResult::PaperTooShort);
    }
    // No printer installed.
    {
        overrideInstalledPrinters({});
        DY_Tybbyldy preview;
        Grid list;
        fillStockList(list, 3);
        CopyGridForPrint(list, preview.DyylGrid());
        TestDialogScript script;
        script.message(QStringLiteral("本机未安装任何打印机!"));
        QCOMPARE(BuildGridPrint(preview, a4(), "t", {}, {}), GridPrintResult::NoPrinter);
        QCOMPARE(script.log().first().icon, int(kIconError));
        // The printer list is shared by the whole run, and the tests after this one need a printer
        // in it again.
        overrideInstalledPrinters({QStringLiteral("测试打印机")});
    }
}

void TstGridPrint::emptyTableAndRowsPerBlock()
{
    DY_Tybbyldy preview;
    Grid& g = preview.DyylGrid();
    g.setCols(2);
    g.setFixedRows(1);
    g.setRows(1);
    g.setTextMatrix(0, 0, "编号");
    g.setTextMatrix(0, 1, "名称");
    PageSetup s = a4();
    QCOMPARE(BuildGridPrint(preview, s, "空表", oneBlankHeader(), {}), GridPrintResult::Done);
    // A grid with a title row but no data makes no page unless emptyTable is set, and the result
    // is still Done, not a failure.
    QCOMPARE(preview.Tydy().pageCount(), 0);
    QVERIFY(!preview.key("sy")->isEnabled());
    QVERIFY(preview.key("xy")->isEnabled());

    s.emptyTable = true;
    // emptyTable makes the page appear, fillPage pads it with blank rows, and the fixed count of 5
    // limits how far the padding goes.
    s.fillPage = true;
    s.fixedRowsPerPage = true;
    s.rowsPerPage = 5;
    QCOMPARE(BuildGridPrint(preview, s, "空表", oneBlankHeader(), {}), GridPrintResult::Done);
    QCOMPARE(preview.Tydy().pageCount(), 1);
    QVERIFY(printtest::pageTexts(preview.Tydy(), 0).contains("名称"));
    QCOMPARE(int(printtest::tableRows(preview.Tydy(), 0).size()), 5);   // filled to the block size

    // Rows per block 5 with the continuous setting: several blocks of five
    // rows share a page, each with its title and the same page number.
    g.setRows(1 + 12);
    for (int r = 1; r <= 12; ++r)
        g.setTextMatrix(r, 0, QString::number(r));
    // The block size of 5 set above stays in force. With fillPage off the last block is not
    // padded: 12 rows make blocks of 5, 5 and 2, so the title stands three times and 12 rows are
    // found, not 15.
    s.emptyTable = false;
    s.fillPage = false;
    s.continuous = true;
    QCOMPARE(BuildGridPrint(preview, s, "连续", oneBlankHeader(), {}), GridPrintResult::Done);
    QCOMPARE(preview.Tydy().pageCount(), 1);
    const QStringList texts = printtest::pageTexts(preview.Tydy(), 0);
    QCOMPARE(texts.count("连续"), 3);
    QCOMPARE(texts.count("第1页  "), 3);
    QCOMPARE(int(printtest::tableRows(preview.Tydy(), 0).size()), 12);

    // A copy left without any row (a list of blank rows) prints its empty
    // table instead of calling the paper too short.
    g.setFixedRows(0);
    // The fixed rows are taken away first, so at no point does the grid have fewer rows than fixed
    // rows.
    g.setRows(0);
    // A fresh setup drops the block size of 5, so the padding now runs to the end of the page;
    // that is why more than 10 rows are expected.
    s = a4();
    s.emptyTable = true;
    s.fillPage = true;
    QCOMPARE(BuildGridPrint(preview, s, "无数据", oneBlankHeader(), {}), GridPrintResult::Done);
    QCOMPARE(preview.Tydy().pageCount(), 1);
    QVERIFY(printtest::tableRows(preview.Tydy(), 0).size() > 10);
}

void TstGridPrint::ruleInterval()
{
    DY_Tybbyldy preview;
    Grid& g = preview.DyylGrid();
    g.setCols(2);
    g.setFixedRows(1);
    g.setRows(8);
    for (int r = 1; r < 8; ++r)
        g.setTextMatrix(r, 0, QString::number(r));
    PageSetup s = a4();
    // Seven data rows with a rule after every third one: lines after rows 3 and 6, and the next
    // would be after 9, beyond the table.
    s.ruleInterval = 3;
    QCOMPARE(BuildGridPrint(preview, s, "线", {}, {}), GridPrintResult::Done);
    const PrintDocument& doc = preview.Tydy();
    // Table rows start where the first body cell is; rules lie 3 and 6 rows
    // below it, and the table draws no other row line inside.
    double top = -1;
    double rowHeight = 0;
    for (const PrintOp& op : doc.page(0).ops)
        if (op.kind == PrintOpKind::TableCell && op.row == 0) {
            top = op.rect.top();
            rowHeight = op.rect.height();
        }
    // Ensures that a body cell was found. Otherwise top would still be -1 and the division by
    // rowHeight below would be by zero.
    QVERIFY(top > 0);
    QList<int> inside;
    for (const PrintOp& op : doc.page(0).ops)
        if (op.kind == PrintOpKind::Line && op.line.dy() == 0) {
            // Turns a line's height on the page into a number of rows below the first body row: 0
            // is the table's upper edge and 7 its lower one. The limits 0.5 and 6.5 leave out both
            // edges and the title's lines, and rounding absorbs small differences.
            const double k = (op.line.y1() - top) / rowHeight;
            if (k > 0.5 && k < 6.5)
                inside << qRound(k);
        }
    // The order in which the lines are drawn does not matter, but their number does: a rule drawn
    // twice would leave a second 3 or 6 in the list.
    std::sort(inside.begin(), inside.end());
    QCOMPARE(inside, QList<int>({3, 6}));
}

// Where the table stands on page 1: moved by the binding line, centred with
// symmetric margins, drawn without any line for pre-printed forms.
void TstGridPrint::placementOnThePage_data()
{
    // The number is cast to BindingEdge: 0 for none, 1 for the top and 2 for the left.
    QTest::addColumn<int>("binding");
    QTest::addColumn<bool>("symmetric");
    QTest::addColumn<bool>("preprinted");
    QTest::newRow("plain") << 0 << false << false;
    QTest::newRow("bound at the top") << 1 << false << false;
    QTest::newRow("bound at the left") << 2 << false << false;
    QTest::newRow("symmetric") << 0 << true << false;
    QTest::newRow("symmetric, bound at the left") << 2 << true << false;
    QTest::newRow("pre-printed") << 0 << false << true;
}

void TstGridPrint::placementOnThePage()
{
    QFETCH(int, binding);
    QFETCH(bool, symmetric);
    QFETCH(bool, preprinted);
    struct Placement
    {
        // left and top start very large and right starts at 0, so the first cell seen replaces
        // them through min and max.
        double left = 1e9, right = 0, top = 1e9;
        int rows = 0;
        int lines = 0;
        double pageWidth = 0;
    };
    auto build = [](const PageSetup& s) {
        DY_Tybbyldy preview(PrintProfile::forLibrary(Library::Stockvale));
        Grid list;
        // 200 rows are more than one page holds, so page 1 is full and its row count shows how
        // much height was available.
        fillStockList(list, 200);
        CopyGridForPrint(list, preview.DyylGrid());
        Placement out;
        // QCOMPARE cannot be used here, since it returns without a value and this lambda must
        // return one. A failed build gives a Placement with 0 rows, which the check on got.rows
        // reports.
        if (BuildGridPrint(preview, s, QStringLiteral("库存"), oneBlankHeader(), {}) != GridPrintResult::Done)
            return out;
        const PrintDocument& doc = preview.Tydy();
        for (const PrintOp& op : doc.page(0).ops)
            if (op.kind == PrintOpKind::TableCell && !op.header) {
                out.left = std::min(out.left, op.rect.left());
                out.right = std::max(out.right, op.rect.right());
                out.top = std::min(out.top, op.rect.top());
            }
        out.rows = int(printtest::tableRows(doc, 0).size());
        out.lines = printtest::lineCount(doc, 0);
        out.pageWidth = doc.pageWidth();
        return out;
    };
    // The same list printed with the basic setup is the yardstick: the other cases are checked by
    // how far they differ from it, so row heights and fonts need no fixed numbers.
    const Placement plain = build(a4());
    PageSetup s = a4();
    s.binding = BindingEdge(binding);
    s.symmetricMargins = symmetric;
    s.preprinted = preprinted;
    const Placement got = build(s);
    QVERIFY(got.rows > 0);
    const double width = got.right - got.left;
    // Binding and margins move the table but must not scale it, so its width stays within one unit
    // of the plain one.
    QVERIFY(qAbs(width - (plain.right - plain.left)) < 1);

    const double bindingLeft = binding == 2 ? 700 : 0;
    double left = s.marginLeft + bindingLeft;
    // Without a left binding the table is centred on the whole page; with one, on what remains
    // right of the margin and the binding. For a page of 12000, a table of 6000 and a margin of
    // 600 that gives 3000 without, and 1300 + (12000 - 1300 - 6000) / 2 = 3650 with it.
    if (symmetric)
        left = bindingLeft == 0 ? (got.pageWidth - width) / 2
                                : s.marginLeft + bindingLeft + (got.pageWidth - bindingLeft - s.marginLeft - width) / 2;
    QVERIFY2(qAbs(got.left - left) < 1, qPrintable(QStringLiteral("left %1, expected %2").arg(got.left).arg(left)));
    QVERIFY(qAbs(got.top - (plain.top + (binding == 1 ? 700 : 0))) < 1);
    if (binding == 1)
        QVERIFY(got.rows < plain.rows);   // the room the binding takes
    else
        QCOMPARE(got.rows, plain.rows);
    if (preprinted)
        QCOMPARE(got.lines, 0);
    else
        QVERIFY(got.lines > 0);
}

void TstGridPrint::statusBarTexts_data()
{
    QTest::addColumn<int>("build");
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("direction");
    QTest::newRow("A4") << int(Library::Keepdesk) << 9 << 0 << QStringLiteral("纸张大小:A4 210 x 297 毫米")
                        << QStringLiteral("输出方向:纵向");
    QTest::newRow("odd name") << int(Library::Keepdesk) << 22 << 1
                              << QStringLiteral("纸张大小:Envelope #12 4 \\276 x 11")
                              << QStringLiteral("输出方向:横向");
    // This paper number has no description, so the label stands alone with nothing after the
    // colon.
    QTest::newRow("48 empty") << int(Library::Stockvale) << 48 << 0 << QStringLiteral("纸张大小:")
                              << QStringLiteral("输出方向:纵向");
    // The test sets 5000 wide and 7200 high. At orientation 1 this build shows the two turned
    // round, as 7200 x 5000.
    QTest::newRow("custom, paper") << int(Library::Keepdesk) << 256 << 1 << QStringLiteral("纸张大小:7200 x 5000")
                                   << QStringLiteral("输出方向:横向");
    // This build shows the sizes as they were set, even at orientation 1. The blank after the
    // colon in the direction text is part of its wording as well.
    QTest::newRow("custom, page") << int(Library::Rootvale) << 256 << 1 << QStringLiteral("纸张大小:5000 x 7200")
                                  << QStringLiteral("输出方向: 横向");
}

void TstGridPrint::statusBarTexts()
{
    QFETCH(int, build);
    QFETCH(int, paper);
    QFETCH(int, orientation);
    QFETCH(QString, size);
    QFETCH(QString, direction);
    DY_Tybbyldy preview(PrintProfile::forLibrary(Library(build)));
    PageSetup s = a4();
    s.paperSize = paper;
    s.paperWidth = 5000;
    s.paperHeight = 7200;
    s.orientation = orientation;
    s.printerName = QStringLiteral("测试打印机");
    // No report is built here, so the setup is handed to the document by hand. It must come before
    // fillStatus, which fills the panels from it.
    preview.Tydy().setPageSetup(s);
    preview.fillStatus();
    QCOMPARE(preview.panelText(1), QStringLiteral("打印机:测试打印机"));
    QCOMPARE(preview.panelText(2), size);
    QCOMPARE(preview.panelText(3), direction);
}

void TstGridPrint::previewPagesAndZoom()
{
    DY_Tybbyldy preview(PrintProfile::forLibrary(Library::Rootvale));
    QCOMPARE(preview.Xsbl->count(), 11);
    QCOMPARE(preview.Xsbl->itemText(0), QStringLiteral("页宽"));
    QCOMPARE(preview.Xsbl->itemText(10), QStringLiteral("400%"));
    QCOMPARE(preview.Xsbl->currentText(), QStringLiteral("整页"));

    Grid list;
    fillStockList(list, 150);
    CopyGridForPrint(list, preview.DyylGrid());
    QCOMPARE(BuildGridPrint(preview, a4(), "库存", oneBlankHeader(), {}), GridPrintResult::Done);
    const int pages = preview.Tydy().pageCount();
    // At least three pages are needed for a middle page, on which both the back and the forward
    // key are enabled.
    QVERIFY(pages >= 3);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.Dqyh->text(), QStringLiteral("1"));
    QCOMPARE(preview.Gjyh->text(), QStringLiteral("(共计:%1页)").arg(pages));
    QVERIFY(!preview.key("sy")->isEnabled());
    QVERIFY(preview.key("xy")->isEnabled());
    // Each step is checked on its own; from page 2 on the back key must be enabled, and after the
    // loop the last page is shown with the forward key disabled.
    for (int p = 2; p <= pages; ++p) {
        preview.key("xy")->trigger();
        QCOMPARE(preview.shownPage(), p);
        QVERIFY(preview.key("sy")->isEnabled());
    }
    QCOMPARE(preview.Dqyh->text(), QString::number(pages));
    QVERIFY(!preview.key("xy")->isEnabled());
    preview.key("sy")->trigger();
    QCOMPARE(preview.shownPage(), pages - 1);
    QVERIFY(preview.key("xy")->isEnabled());

    // The page scroll bar under the pages chooses the page too.
    QVERIFY(preview.PageHScroll->isVisible());
    QCOMPARE(preview.PageHScroll->minimum(), 1);
    QCOMPARE(preview.PageHScroll->maximum(), pages);
    // A scroll bar reports a change only when its value differs. It stands at pages - 1, which is
    // at least 2, so setting 1 does change the page.
    preview.PageHScroll->setValue(1);
    QCOMPARE(preview.shownPage(), 1);
    QCOMPARE(preview.Dqyh->text(), QStringLiteral("1"));
    QVERIFY(!preview.key("sy")->isEnabled());
    QVERIFY(preview.key("xy")->isEnabled());
    preview.PageHScroll->setValue(pages);
    QCOMPARE(preview.shownPage(), pages);
    QVERIFY(preview.key("sy")->isEnabled());
    QVERIFY(!preview.key("xy")->isEnabled());
    preview.key("sy")->trigger();
    // The link works in the other direction too: a step made with the key moves the scroll bar.
    QCOMPARE(preview.PageHScroll->value(), pages - 1);
    // Page Down in the pages themselves moves the keys and labels along.
    preview.PageHScroll->setValue(1);
    QTest::keyClick(&preview.previewWidget(), Qt::Key_PageDown);
    QCOMPARE(preview.shownPage(), 2);
    QCOMPARE(preview.Dqyh->text(), QStringLiteral("2"));
    QCOMPARE(preview.PageHScroll->value(), 2);
    QVERIFY(preview.key("sy")->isEnabled());
    {
        DY_Tybbyldy buyvale(PrintProfile::forLibrary(Library::Buyvale));
        // This window has not been shown, so isVisible would be false for any control in it.
        // isVisibleTo tells whether the bar would appear once its window does.
        QVERIFY(!buyvale.PageHScroll->isVisibleTo(&buyvale));
        // Only the build that closes on Ctrl+X says so on its back key.
        QCOMPARE(preview.key("fh")->toolTip(), QStringLiteral("点击或按Ctrl+X退出"));
        QVERIFY(buyvale.key("fh")->toolTip() != preview.key("fh")->toolTip());
    }

    // 50 %, then a click shows 100 %, a second click the whole page again.
    preview.Xsbl->setCurrentIndex(preview.Xsbl->findText("50%"));
    QCOMPARE(preview.previewWidget().zoom(), 50.0);
    // The click goes to the viewport, because a scroll area receives its mouse events there and
    // not on its frame.
    QTest::mouseClick(preview.previewWidget().viewport(), Qt::LeftButton);
    QCOMPARE(preview.Xsbl->currentText(), QStringLiteral("100%"));
    QCOMPARE(preview.previewWidget().zoom(), 100.0);
    QTest::mouseClick(preview.previewWidget().viewport(), Qt::LeftButton);
    QCOMPARE(preview.Xsbl->currentText(), QStringLiteral("整页"));
    QCOMPARE(preview.previewWidget().zoomMode(), ZoomMode::WholePage);
    // Entry 0 is 页宽, which selects a mode that follows the window's width and not a fixed
    // percentage.
    preview.Xsbl->setCurrentIndex(0);
    QCOMPARE(preview.previewWidget().zoomMode(), ZoomMode::PageWidth);

    // Ctrl+X closes this build's preview.
    QTest::keyRelease(&preview, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!preview.isVisible());
}

void TstGridPrint::printGridShowsPreviewModally()
{
    DY_Tybbyldy preview;
    Grid list;
    fillStockList(list, 5);
    CopyGridForPrint(list, preview.DyylGrid());
    TestDialogScript script;
    QString caption;
    // -1 cannot be a page count, so it would remain visible in the comparison if the window had
    // not come up.
    int pages = -1;
    // This handler runs while PrintGrid is still waiting in its modal window. Caption and page
    // count are copied out here and compared after the call has returned.
    script.form<DY_Tybbyldy>([&](DY_Tybbyldy& shown) {
        caption = shown.windowTitle();
        pages = shown.Tydy().pageCount();
        QVERIFY(!shown.key("xy")->isEnabled());
        // The back key closes the preview. PrintGrid shows it modally, so the call returns once
        // the window is closed.
        shown.key("fh")->trigger();
    });
    QCOMPARE(PrintGrid(preview, a4(), "操作员设置", oneBlankHeader(), {}, true, false), GridPrintResult::Done);
    QVERIFY2(script.finished(), qPrintable(script.report()));
    QCOMPARE(caption, QStringLiteral("报表预览_库存表"));
    QCOMPARE(pages, 1);
}

QTEST_MAIN(TstGridPrint)
#include "tst_grid_print.moc"
