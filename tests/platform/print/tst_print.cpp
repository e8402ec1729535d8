/*
 * Composes documents with PrintDocument, in twips (1440 to the inch), and checks the drawing
 * operations recorded on each page before sending pages on to an image, a PDF, a QPrinter or the
 * PrintPreview widget. Most layout expectations are worked out by hand from A4 paper with
 * 1440-twip margins, so a change in those defaults shifts page counts and positions in many tests.
 * Slots share no members: each builds its own document, calls startDoc(), draws, and calls
 * endDoc() before reading pages back. Slots ending in _data feed rows to the slot of the same
 * name, and PDF results are read back through the pdfinfo and pdftotext programs.
 */
#include <QApplication>
#include <QBuffer>
#include <QFontDatabase>
#include <QScrollBar>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/print/page_setup.h"
#include "platform/print/paper_sizes.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "platform/print/print_preview.h"
#include "platform/print/table_format.h"

using namespace qorv;

namespace {

// 1440 twips to the inch over 25.4 mm gives about 56.69 twips a millimetre, so A4's 210 x 297 mm
// becomes about 11905.5 x 16837.8 twips.
constexpr double kTwipsPerMm = 1440.0 / 25.4;

// Picks the operations of one kind, keeping their drawing order. The result points into page.ops,
// so it holds only while that page lives and its list is unchanged; the tests call this after
// endDoc() and before any new startDoc().
std::vector<const PrintOp*> opsOf(const PrintPage& page, PrintOpKind kind)
{
    std::vector<const PrintOp*> out;
    for (const PrintOp& op : page.ops)
        if (op.kind == kind)
            out.push_back(&op);
    return out;
}

// Body cells of a page, in the order drawn.
std::vector<const PrintOp*> bodyCells(const PrintPage& page)
{
    // Cells come row by row, left to right, so with n columns the cell of row r and column c, both
    // counted from 0, is at index r * n + c.
    std::vector<const PrintOp*> out;
    for (const PrintOp* op : opsOf(page, PrintOpKind::TableCell))
        if (!op->header)
            out.push_back(op);
    return out;
}

// Runs a program to its end and returns its output. A failure comes back as text in angle brackets
// rather than as an error, so it turns up in the message of the check that then misses its
// expected text.
QString runTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    // waitForFinished() also returns false when the program cannot be started, so a missing tool
    // and a run of over 60 seconds both take this branch.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& path)
{
    // Reads the count from the "Pages:" line that pdfinfo prints, for example "Pages:          2"
    // gives 2.
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // No match, as when the tool failed, gives -1, which equals no expected page count and so
    // fails the caller's comparison.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A document on A4 with one-inch margins and a 10-point body font.
void setUpA4(PrintDocument& doc)
{
    // Only the paper code is set here; the margins stay at the PageSetup defaults, which the page
    // arithmetic in the tests relies on.
    PageSetup s;
    s.paperSize = kPaperA4;
    doc.setPageSetup(s);
    doc.setFontName(QStringLiteral("宋体"));
    doc.setFontSize(10);
}

}   // namespace

// Qt Test runs the private slots in the order declared and calls a slot once for each row its
// _data partner adds. A failed QVERIFY or QCOMPARE returns from the slot at once, so later checks
// in it may depend on earlier ones, such as a size test before an index.
class TestPrint : public QObject
{
    Q_OBJECT
private slots:
    void paperCodes_data();
    void paperCodes();
    void pageSetupOrientationAndCustomSize();
    void tableFormat_data();
    void tableFormat();
    void tableText_data();
    void tableText();
    void measuringInTwips();
    void longTableBreaksPagesAndRepeatsHeader();
    void rowThatDoesNotFitMovesToNextPage();
    void tableBorders_data();
    void tableBorders();
    void fixedRowCountAndHeights();
    void paragraphWrapsAndBreaksPages();
    void pageHooksNumberPages();
    void outputOutsideDocumentIsDropped();
    void pictures();
    void linesRectanglesAndPageImage();
    void keptGlyphsDrawWhereTheTextDraws();
    void printRuns_data();
    void printRuns();
    void progressTexts();
    void pdfKeepsChineseText();
    void pdfPageSelection();
    void printerPdfOutputHonoursRangeAndCopies();
    void fontNamesResolveToInstalledFamilies();
    void chineseTextPrintsInOneFace_data();
    void chineseTextPrintsInOneFace();
    void previewNavigation();
    void previewZoom();
};

void TestPrint::paperCodes_data()
{
    // The column names must match the QFETCH names in paperCodes() in spelling and type, or the
    // fetch aborts the test.
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<double>("heightMm");
    QTest::addColumn<QString>("name");
    QTest::newRow("letter") << 1 << 215.9 << 279.4 << QStringLiteral("Letter, 8 1/2 x 11 英寸");
    QTest::newRow("legal") << 5 << 215.9 << 355.6 << QStringLiteral("Legal, 8 x 14 英寸");
    QTest::newRow("a3") << 8 << 297.0 << 420.0 << QStringLiteral("A3 297 x 420 毫米");
    QTest::newRow("a4") << 9 << 210.0 << 297.0 << QStringLiteral("A4 210 x 297 毫米");
    QTest::newRow("a5") << 11 << 148.0 << 210.0 << QStringLiteral("A5, 148 x 210 毫米");
    QTest::newRow("b5") << 13 << 182.0 << 257.0 << QStringLiteral("B5, 182 x 257 毫米");
    QTest::newRow("letter small") << 2 << 215.9 << 279.4 << QStringLiteral("Letter Small, 8?x 11 英寸");
    // The doubled backslash in the source makes the expected name hold a real backslash followed
    // by three digits: the name is compared in that raw form, not as a converted character.
    QTest::newRow("letter extra escape kept")
        << 50 << 241.3 << 304.8 << QStringLiteral("Letter Extra 9 \\275 x 12 英寸");
    QTest::newRow("legal extra escape kept") << 51 << 241.3 << 381.0 << QStringLiteral("Legal Extra 9 \\275 x 15 英寸");
    QTest::newRow("letter transverse escape kept")
        << 54 << 215.9 << 279.4 << QStringLiteral("Letter Transverse 8 \\275 x 11 英寸");
    QTest::newRow("letter extra transverse escape kept")
        << 56 << 241.3 << 304.8 << QStringLiteral("Letter Extra Transverse 9\\275 x 12 英寸");
    QTest::newRow("env12 escape kept") << 22 << 120.65 << 279.4 << QStringLiteral("Envelope #12 4 \\276 x 11");
    // Code 48 lies inside the table's range but has neither name nor size, unlike 0, 69 and 256,
    // which lie outside it. paperCodes() tells the two cases apart through paperInfo().
    QTest::newRow("reserved 48") << 48 << 0.0 << 0.0 << QString();
    QTest::newRow("a2") << 66 << 420.0 << 594.0 << QStringLiteral("A2 420 x 594 毫米");
    QTest::newRow("last 68") << 68 << 322.0 << 445.0 << QStringLiteral("A3 Extra Transverse 322 x 445 毫米");
    QTest::newRow("custom 256") << 256 << 0.0 << 0.0 << QString();
    QTest::newRow("zero") << 0 << 0.0 << 0.0 << QString();
    QTest::newRow("69") << 69 << 0.0 << 0.0 << QString();
}

void TestPrint::paperCodes()
{
    QFETCH(int, code);
    QFETCH(double, widthMm);
    QFETCH(double, heightMm);
    QFETCH(QString, name);
    QCOMPARE(paperName(code), name);
    const QSizeF mm = paperSizeMm(code);
    QVERIFY2(std::abs(mm.width() - widthMm) < 0.01, qPrintable(QString::number(mm.width())));
    QVERIFY2(std::abs(mm.height() - heightMm) < 0.01, qPrintable(QString::number(mm.height())));
    // The same size in twips has to agree with the millimetre size to within half a twip; codes
    // without a size expect 0 in both units. For A4 the width wanted is 210 * 56.69, about
    // 11905.5.
    const QSizeF tw = paperSizeTwips(code);
    QVERIFY(std::abs(tw.width() - widthMm * kTwipsPerMm) < 0.5);
    // Codes 1 to 68 have an entry, the empty code 48 included, and other codes give a null
    // pointer, so callers must test the pointer before using it.
    QCOMPARE(paperInfo(code) != nullptr, code >= 1 && code <= 68);
}

void TestPrint::pageSetupOrientationAndCustomSize()
{
    PageSetup s;
    s.paperSize = kPaperA4;
    QVERIFY(std::abs(s.pageWidth() - 210 * kTwipsPerMm) < 0.5);
    QVERIFY(std::abs(s.pageHeight() - 297 * kTwipsPerMm) < 0.5);
    // Orientation leaves the paper code alone and swaps the sides when the page size is asked for:
    // A4 becomes 297 mm wide and 210 mm high.
    s.orientation = kLandscape;
    QVERIFY(std::abs(s.pageWidth() - 297 * kTwipsPerMm) < 0.5);
    QVERIFY(std::abs(s.pageHeight() - 210 * kTwipsPerMm) < 0.5);

    s.paperSize = kPaperCustom;
    s.paperWidth = 8000;
    s.paperHeight = 5000;
    // The setup is still landscape here, so the custom paper of 8000 x 5000 reports its height of
    // 5000 as the page width.
    QCOMPARE(s.pageWidth(), 5000.0);
    s.orientation = kPortrait;
    QCOMPARE(s.pageWidth(), 8000.0);
    // A custom code without its sizes, or a code without a size, prints on A4.
    s.paperWidth = 0;
    // One missing side is enough to drop the custom size: paperHeight is still 5000, yet the page
    // takes A4's measures.
    QVERIFY(std::abs(s.pageWidth() - 210 * kTwipsPerMm) < 0.5);
    s.paperSize = 48;
    QVERIFY(std::abs(s.pageHeight() - 297 * kTwipsPerMm) < 0.5);

    // Font sizes are kept as text in the setup. Surrounding spaces are ignored, and text that is
    // no number gives 0 points rather than an error.
    s.bodyFontSize = QStringLiteral(" 10.5 ");
    s.titleFontSize = QStringLiteral("abc");
    QCOMPARE(s.bodyFontPoints(), 10.5);
    QCOMPARE(s.titleFontPoints(), 0.0);

    // Setting a paper side on the engine switches to the custom code and
    // keeps the other side of the paper that was chosen.
    PrintDocument doc;
    doc.setPaperSize(kPaperA4);
    // Only the width is given, so the height must be filled in from A4 before the code changes to
    // custom; otherwise it would be 0 and the page would fall back to A4 altogether.
    doc.setPaperWidth(9000);
    QCOMPARE(doc.paperSize(), kPaperCustom);
    QCOMPARE(doc.paperWidth(), 9000.0);
    QVERIFY(std::abs(doc.paperHeight() - 297 * kTwipsPerMm) < 0.5);
}

void TestPrint::tableFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("ok");
    // Per column: width, alignment (L, R, C), single line, top
    QTest::addColumn<QStringList>("columns");
    // A leading + makes a column single-line, < and > choose left and right, and a column without
    // either is left-aligned. The closing semicolon adds no fourth column.
    QTest::newRow("grid engine") << "+>1200|+800|+>450.5;" << true
                                 << QStringList {"1200 R s -", "800 L s -", "450.5 R s -"};
    QTest::newRow("document print") << "+<1500|+>900" << true << QStringList {"1500 L s -", "900 R s -"};
    // ^ centres, and a column without + wraps. The =~ before > makes the second column wrap and
    // sit at the top.
    QTest::newRow("centre, wrap, top") << "^500|=~>700" << true << QStringList {"500 C w -", "700 R w t"};
    // Spaces around the marks are ignored, and a column without a number gets an automatic width
    // instead of a width of 0.
    QTest::newRow("spaces and no width") << " < | >300 " << true << QStringList {"auto L w -", "300 R w -"};
    QTest::newRow("empty") << "" << true << QStringList {};
    QTest::newRow("two alignments") << "<>100" << false << QStringList {};
    QTest::newRow("not a number") << "+<12a0" << false << QStringList {};
    QTest::newRow("negative") << "<-100" << false << QStringList {};
    QTest::newRow("not a finite number") << "<nan" << false << QStringList {};
    QTest::newRow("infinite") << ">100|^inf" << false << QStringList {};
}

void TestPrint::tableFormat()
{
    QFETCH(QString, format);
    QFETCH(bool, ok);
    QFETCH(QStringList, columns);
    const TableFormat f = parseTableFormat(format);
    QCOMPARE(f.ok(), ok);
    // A rejected format is checked for ok() alone; what its column list holds is left open.
    if (!ok)
        return;
    QStringList got;
    for (const TableColumn& c : f.columns) {
        // Each column is turned into a short text such as "1200 R s -", so that a mismatch shows
        // all four properties in the failure message.
        const QString w = c.autoWidth ? QStringLiteral("auto") : QString::number(c.width);
        const QString a = c.align == Qt::AlignRight ? "R" : c.align == Qt::AlignHCenter ? "C" : "L";
        got << QStringLiteral("%1 %2 %3 %4").arg(w, a, c.singleLine ? "s" : "w", c.alignTop ? "t" : "-");
    }
    QCOMPARE(got, columns);
}

void TestPrint::tableText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");   // cells joined by "/"
    // The semicolon ends a row rather than separating two, so the last one opens no empty third
    // row. Text left after it, as in the next case, still counts as a row.
    QTest::newRow("rows ended") << "a|b;c|d;" << QStringList {"a/b", "c/d"};
    QTest::newRow("last row open") << "a|b;c" << QStringList {"a/b", "c"};
    QTest::newRow("empty") << "" << QStringList {};
    // Two bars separate three empty cells, which join to "//". A row of empty cells is kept, so it
    // can serve to take up space in a table.
    QTest::newRow("filler row") << "||;" << QStringList {"//"};
    // An empty row between two others is kept too, which leaves the rows below it at their own row
    // numbers.
    QTest::newRow("empty middle row") << "a;;b;" << QStringList {"a", "", "b"};
    // Only the ASCII semicolon ends a row; the full-width one common in Chinese text stays in the
    // cell, so this is one row of two cells.
    QTest::newRow("full-width semicolon is text") << "x；y|z;" << QStringList {"x；y/z"};
}

void TestPrint::tableText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QStringList got;
    // The joined form cannot tell a row without cells from a row with one empty cell: both give an
    // empty text.
    for (const QStringList& r : splitTableText(text))
        got << r.join(QLatin1Char('/'));
    QCOMPARE(got, rows);
}

void TestPrint::measuringInTwips()
{
    PrintDocument doc;
    doc.setFontName(QStringLiteral("宋体"));
    doc.setFontSize(10);
    // A Chinese character is about one em wide: 10 points = 200 twips.
    const double two = doc.textWidth(QStringLiteral("测试"));
    // Two characters of 200 twips make 400; the bounds allow 10 percent either way because the
    // face installed on the machine decides the exact width.
    QVERIFY2(two > 360 && two < 440, qPrintable(QString::number(two)));
    QVERIFY(doc.textWidth(QStringLiteral("测试测试")) > 1.9 * two);
    QVERIFY(doc.textWidth(QStringLiteral("测")) < two);
    // Empty text measures exactly 0, with no allowance for side bearings or a minimum width.
    QCOMPARE(doc.textWidth(QString()), 0.0);

    const double line = doc.textHeight(QStringLiteral("测试"));
    QVERIFY2(line >= 200 && line < 400, qPrintable(QString::number(line)));
    // CR LF counts as a single break and a lone LF as one as well, giving three lines. Were CR and
    // LF counted apart, this would still pass, as the bound is only a lower one.
    QVERIFY(doc.textHeight(QStringLiteral("一\r\n二\n三")) > 2.5 * line);
    // The widest line counts.
    QCOMPARE(doc.textWidth(QStringLiteral("测\r\n测试")), two);
    // Wrapping to a narrow width makes the text higher and no wider.
    const QSizeF wrapped = doc.measureText(QStringLiteral("测试测试测试测试"), two + 10);
    // Eight characters in a width for two make four lines, hence more than 3.5 line heights. The
    // 10 extra twips keep rounding from pushing the second character to the next line.
    QVERIFY(wrapped.width() <= two + 10);
    QVERIFY(wrapped.height() > 3.5 * line);

    doc.setFontSize(20);
    // Measuring follows the current font at the time of the call: 20 points doubles the 10-point
    // width, with 1.9 leaving room for rounding in the font's metrics.
    QVERIFY(doc.textWidth(QStringLiteral("测试")) > 1.9 * two);
    doc.setFontBold(true);
    QVERIFY(doc.textWidth(QStringLiteral("Total 123")) > 0);
}

void TestPrint::longTableBreaksPagesAndRepeatsHeader()
{
    PrintDocument doc;
    setUpA4(doc);
    // With a row height of 300 the page count can be worked out beforehand, without depending on
    // the line height of the installed font.
    doc.setTableDefaultRowHeight(300);
    QString body;
    const int rows = 200;
    // The first arg() fills both %1 marks and the second fills %2, so row 2 becomes "2|名称2|3;".
    for (int i = 0; i < rows; ++i)
        body += QStringLiteral("%1|名称%1|%2;").arg(i).arg(i * 1.5);
    doc.startDoc();
    QVERIFY(doc.addTable(QStringLiteral("+<1200|+<3000|+>1500"), QStringLiteral("编号|名称|金额"), body));
    doc.endDoc();

    // Room for (13958 - 300 header) / 300 = 45 rows per page: 5 pages.
    QCOMPARE(doc.pageCount(), 5);
    // Counts body rows across all pages. It is not reset per page, which is what shows a row lost
    // or repeated at a page break.
    int next = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const PrintPage& page = doc.page(p);
        const auto cells = opsOf(page, PrintOpKind::TableCell);
        QVERIFY(!cells.empty());
        // The header row heads every page, at the top margin.
        QVERIFY(cells[0]->header);
        QCOMPARE(cells[0]->text, QStringLiteral("编号"));
        QCOMPARE(cells[0]->rect.top(), doc.marginTop());
        QCOMPARE(cells[2]->text, QStringLiteral("金额"));
        // The alignment is a set of flags that may hold a vertical one as well, so only the
        // right-align bit is compared.
        QCOMPARE(cells[2]->align & Qt::AlignRight, int(Qt::AlignRight));
        // Body rows follow on from the previous page, none lost or repeated,
        // and none reaches past the bottom margin.
        const auto body = bodyCells(page);
        QCOMPARE(body.size() % 3, size_t(0));
        for (size_t i = 0; i < body.size(); i += 3) {
            // The row number in a cell operation counts body rows from 0 through the whole table,
            // while setTableRowHeight() and tableCell() count from 1.
            QCOMPARE(body[i]->row, next);
            QCOMPARE(body[i]->text, QString::number(next));
            QVERIFY(body[i]->rect.bottom() <= page.size.height() - doc.marginBottom() + 0.01);
            ++next;
        }
        // The first four pages are full and take 4 * 45 = 180 rows, which leaves 20 for the fifth.
        if (p < 4)
            QCOMPARE(int(body.size() / 3), 45);
    }
    QCOMPARE(next, rows);
    // After the table the position is just below its last row on the last page: the top margin, a
    // header of 300 and 20 rows of 300.
    QCOMPARE(doc.currentY(), doc.marginTop() + 300 + 20 * 300);
}

void TestPrint::rowThatDoesNotFitMovesToNextPage()
{
    PrintDocument doc;
    setUpA4(doc);
    doc.startDoc();
    const double bottom = doc.pageHeight() - doc.marginBottom();
    // Leaves 500 twips above the bottom margin, so that the page break falls inside a table of
    // only two body rows.
    doc.setCurrentY(bottom - 500);
    doc.startTable();
    doc.addTable(QStringLiteral("<2000|<2000"), QStringLiteral("甲|乙"), QStringLiteral("a|b;c|d;"));
    // Between startTable() and endTable() the table stays open, so heights set after addTable()
    // still count in the layout. Row 1 is the first body row; the header is not numbered.
    doc.setTableRowHeight(1, 200);
    doc.setTableRowHeight(2, 400);
    doc.endTable();
    doc.endDoc();
    // Header and first row fit (300 + 200 < 500), the second row does not:
    // it opens page 2 under a repeated header.
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(int(bodyCells(doc.page(0)).size()), 2);
    const auto second = opsOf(doc.page(1), PrintOpKind::TableCell);
    QCOMPARE(int(second.size()), 4);
    QVERIFY(second[0]->header);
    QCOMPARE(second[2]->text, QStringLiteral("c"));
    // The moved row starts right below the repeated header, so page 2 begins with header cells 0
    // and 1 and then "c" and "d".
    QCOMPARE(second[2]->rect.top(), doc.marginTop() + second[0]->rect.height());

    // A header with its first row that do not fit move to the next page
    // together: no header is left alone at the foot of a page.
    PrintDocument lone;
    setUpA4(lone);
    lone.startDoc();
    // With 350 twips left the header of 300 would fit by itself, but header and first row together
    // need 600.
    lone.setCurrentY(lone.pageHeight() - lone.marginBottom() - 350);
    lone.setTableDefaultRowHeight(300);
    lone.addTable(QStringLiteral("<2000"), QStringLiteral("头"), QStringLiteral("x;"));
    lone.endDoc();
    QCOMPARE(lone.pageCount(), 2);
    QVERIFY(opsOf(lone.page(0), PrintOpKind::TableCell).empty());
    QCOMPARE(int(opsOf(lone.page(1), PrintOpKind::TableCell).size()), 2);

    // Rows taller than a page take a page each, under the header, and no
    // page is left with a header alone.
    PrintDocument tall;
    setUpA4(tall);
    // A row of 20000 twips exceeds the 13958 between the margins and can fit on no page. Moving it
    // on whenever it does not fit would go on without end, so a row must be placed once it is the
    // first under its header.
    tall.setTableDefaultRowHeight(20000);
    tall.startDoc();
    tall.addTable(QStringLiteral("<2000"), QStringLiteral("头"), QStringLiteral("1;2;3;"));
    tall.endDoc();
    QCOMPARE(tall.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        const auto cells = opsOf(tall.page(p), PrintOpKind::TableCell);
        // Two cells a page, the header and one row, show both that the header is repeated and that
        // no page holds it alone.
        QCOMPARE(int(cells.size()), 2);
        QCOMPARE(cells[1]->text, QString::number(p + 1));
    }
}

void TestPrint::tableBorders_data()
{
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    // Three rows of two columns.
    QTest::newRow("none") << int(TableBorder::None) << 0 << 0;
    // Vertical lines are drawn row by row and horizontal ones across the whole table. The frame
    // therefore gives 2 horizontals and 3 rows * 2 sides = 6 verticals.
    QTest::newRow("frame") << int(TableBorder::Frame) << 2 << 6;
    // The line between the two columns adds one vertical per row, so 3 * 3 = 9.
    QTest::newRow("frame and columns") << int(TableBorder::FrameAndColumns) << 2 << 9;
    // Three rows have four horizontal edges, and an edge shared by two rows is drawn once.
    QTest::newRow("all") << int(TableBorder::All) << 4 << 9;
}

void TestPrint::tableBorders()
{
    QFETCH(int, border);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    PrintDocument doc;
    setUpA4(doc);
    doc.setTableBorder(TableBorder(border));
    doc.startDoc();
    // The empty header text makes a table without a header row, so the line counts come from the
    // three body rows alone.
    doc.addTable(QStringLiteral("+<1000|+>1000"), QString(), QStringLiteral("1|2;3|4;5|6;"));
    doc.endDoc();
    int h = 0, v = 0;
    for (const PrintOp* op : opsOf(doc.page(0), PrintOpKind::Line)) {
        // Every line of a table is either level or upright, so a line with equal y values is
        // horizontal and the rest count as vertical.
        if (op->line.y1() == op->line.y2())
            ++h;
        else
            ++v;
    }
    QCOMPARE(h, horizontal);
    QCOMPARE(v, vertical);
}

void TestPrint::fixedRowCountAndHeights()
{
    // A page table of a fixed number of rows: the body gives two, the row
    // count makes five, every row gets its height.
    PrintDocument doc;
    setUpA4(doc);
    doc.startDoc();
    // The left margin and the current position are set before the table and become its top left
    // corner, (2000, 3000).
    doc.setMarginLeft(2000);
    doc.setCurrentY(3000);
    doc.startTable();
    doc.addTable(QStringLiteral("+<1500|+>900"), QString(), QStringLiteral("笔记本|12.50;铅笔|3.00;"));
    // Raising the count from two to five adds three empty rows, which are drawn like the others: 5
    // rows * 2 columns gives the 10 cells checked below.
    doc.setTableRows(5);
    QCOMPARE(doc.tableRows(), 5);
    for (int r = 1; r <= 5; ++r)
        doc.setTableRowHeight(r, 400);
    // Table rows and columns count from 1 here. Cell (5, 1) is therefore number (5 - 1) * 2 = 8 in
    // the drawn list, which counts from 0.
    doc.setTableCell(5, 1, QStringLiteral("合计:"));
    QCOMPARE(doc.tableCell(5, 1), QStringLiteral("合计:"));
    doc.endTable();
    doc.endDoc();
    const auto cells = bodyCells(doc.page(0));
    QCOMPARE(int(cells.size()), 10);
    QCOMPARE(cells[0]->rect, QRectF(2000, 3000, 1500, 400));
    QCOMPARE(cells[3]->text, QStringLiteral("3.00"));
    QCOMPARE(cells[8]->text, QStringLiteral("合计:"));
    // The last cell starts after the first column, at 2000 + 1500 = 3500, and below four rows, at
    // 3000 + 1600 = 4600.
    QCOMPARE(cells[9]->rect, QRectF(3500, 3000 + 4 * 400, 900, 400));
    QCOMPARE(doc.currentY(), 3000.0 + 5 * 400);
    QVERIFY(!doc.isTableOpen());

    // Rows cannot be added before the table knows its columns.
    PrintDocument bare;
    setUpA4(bare);
    bare.startDoc();
    bare.startTable();
    // The call is ignored without an error, and closing the table then draws nothing and leaves
    // the page empty.
    bare.setTableRows(3);
    QCOMPARE(bare.tableRows(), 0);
    bare.endTable();
    bare.endDoc();
    QVERIFY(bare.page(0).ops.empty());
}

void TestPrint::paragraphWrapsAndBreaksPages()
{
    PrintDocument doc;
    setUpA4(doc);
    doc.startDoc();
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("印刷厂报表 ");
    doc.paragraph(text);
    doc.endDoc();
    int lines = 0;
    for (const PrintPage& page : doc.pages()) {
        for (const PrintOp* op : opsOf(page, PrintOpKind::Text)) {
            ++lines;
            QVERIFY(op->rect.left() >= doc.marginLeft() - 0.01);
            // The right edge gets a tolerance of a whole twip against 0.01 for the others, since
            // it depends on measured text width and not just on sums of margins.
            QVERIFY(op->rect.right() <= page.size.width() - doc.marginRight() + 1);
            QVERIFY(op->rect.bottom() <= page.size.height() - doc.marginBottom() + 0.01);
        }
    }
    // About 9026 twips lie between the margins and one repeat takes over 1000, so eight or so fit
    // on a line and 1000 repeats need well over 100 lines.
    QVERIFY2(lines > 100 && doc.pageCount() >= 2,
             qPrintable(QStringLiteral("%1 lines on %2 pages").arg(lines).arg(doc.pageCount())));
    // paragraph() ends its line, so writing goes on at the left margin, unlike text(), tested
    // below.
    QCOMPARE(doc.currentX(), doc.marginLeft());

    // text() keeps writing on the line; a line break returns to the left margin.
    PrintDocument t;
    setUpA4(t);
    t.startDoc();
    t.setCurrentX(3000);
    t.text(QStringLiteral("单号:"));
    const double after = t.currentX();
    QVERIFY(after > 3000);
    t.text(QStringLiteral("A-1\r\n第二行"));
    t.endDoc();
    const auto ops = opsOf(t.page(0), PrintOpKind::Text);
    // Three pieces: the label, "A-1" right behind it, and the second line. The line break itself
    // leaves no operation.
    QCOMPARE(int(ops.size()), 3);
    // The position that currentX() reports after a text is exactly where the next one begins, so
    // callers can use it to place things on the same line.
    QCOMPARE(ops[1]->rect.left(), after);
    QCOMPARE(ops[2]->rect.left(), t.marginLeft());
    QVERIFY(ops[2]->rect.top() > ops[1]->rect.top());
}

void TestPrint::pageHooksNumberPages()
{
    PrintDocument doc;
    setUpA4(doc);
    int ends = 0;
    doc.setPageStartHook([](PrintDocument& d, int page) {
        d.textBox(QStringLiteral("第%1页").arg(page), d.marginLeft(), 400, 0, 0, false);
        // Hooks cannot break pages.
        d.newPage();
    });
    // The counter is captured by reference and outlives the document's use of the hook.
    doc.setPageEndHook([&ends](PrintDocument&, int) { ++ends; });
    doc.setTableDefaultRowHeight(1000);
    doc.startDoc();
    QString body;
    for (int i = 0; i < 30; ++i)
        body += QStringLiteral("%1;").arg(i);
    doc.addTable(QStringLiteral("<2000"), QString(), body);
    // Thirty rows of 1000 twips fit 13 to a page, so the table fills three pages with 13, 13 and 4
    // rows, and this call adds the fourth.
    doc.newPage();
    doc.endDoc();
    QCOMPARE(doc.pageCount(), 4);
    // The end hook runs for the last page as well, which is closed by endDoc() and not by a page
    // break.
    QCOMPARE(ends, 4);
    for (int p = 0; p < doc.pageCount(); ++p) {
        const auto boxes = opsOf(doc.page(p), PrintOpKind::TextBox);
        // One box a page shows that the newPage() inside the start hook neither opened a page nor
        // ran the hook again.
        QCOMPARE(int(boxes.size()), 1);
        QCOMPARE(boxes[0]->text, QStringLiteral("第%1页").arg(p + 1));
    }
}

void TestPrint::outputOutsideDocumentIsDropped()
{
    PrintDocument doc;
    setUpA4(doc);
    // Drawing before startDoc() is ignored and does not open a page by itself.
    doc.drawLine(0, 0, 100, 100);
    QCOMPARE(doc.pageCount(), 0);
    doc.startDoc();
    doc.drawLine(0, 0, 100, 100);
    doc.endDoc();
    // After endDoc() the finished pages can still be read but not added to: the single line drawn
    // in between stays the only operation.
    doc.drawLine(0, 0, 100, 100);
    QCOMPARE(doc.pageCount(), 1);
    QCOMPARE(doc.page(0).ops.size(), size_t(1));
    // A new document starts from nothing.
    doc.startDoc();
    doc.endDoc();
    // startDoc() opens the first page itself, so a document with nothing drawn has one empty page,
    // not zero pages.
    QCOMPARE(doc.pageCount(), 1);
    QVERIFY(doc.page(0).ops.empty());
}

void TestPrint::pictures()
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");

    PrintDocument doc;
    setUpA4(doc);
    doc.startDoc();
    // Data that cannot be decoded returns false and records nothing, which is why two pictures,
    // not three, are counted below.
    QVERIFY(!doc.drawPicture(QByteArray("not a picture"), 100, 100));
    QVERIFY(doc.drawPicture(png, 100, 200));
    // With a size given, the picture is stretched to it; left out, as above, the size comes from
    // the pixels at 96 to the inch, so 40 x 20 becomes 600 x 300 twips.
    QVERIFY(doc.drawPicture(png, 100, 200, 1000, 500));
    doc.endDoc();
    const auto pics = opsOf(doc.page(0), PrintOpKind::Picture);
    QCOMPARE(int(pics.size()), 2);
    QCOMPARE(pics[0]->rect, QRectF(100, 200, 600, 300));   // 15 twips a pixel
    QCOMPARE(pics[1]->rect, QRectF(100, 200, 1000, 500));
}

void TestPrint::linesRectanglesAndPageImage()
{
    PrintDocument doc;
    setUpA4(doc);
    doc.startDoc();
    // A red dash-dot binding line, then back to a black solid pen.
    doc.setPenColor(paletteColor(12));
    doc.setPenStyle(kPenDashDot);
    doc.setPenWidth(30);
    doc.drawLine(0, 700, doc.pageWidth(), 700);
    doc.setPenColor(paletteColor(0));
    doc.setPenStyle(kPenSolid);
    // The arguments are two opposite corners, not a corner and a size. From (3000, 3000) to (1000,
    // 2000) the recorded rectangle is put in order: left 1000, top 2000, 2000 wide and 1000 high.
    doc.drawRectangle(3000, 3000, 1000, 2000, paletteColor(14));
    doc.setFontSize(30);
    doc.textBox(QStringLiteral("居中"), 1000, 4000, 9000, 2000, true, Qt::AlignCenter);
    doc.endDoc();
    const auto lines = opsOf(doc.page(0), PrintOpKind::Line);
    QCOMPARE(int(lines.size()), 1);
    // Each operation carries the pen it was drawn with, so going back to black and solid
    // afterwards leaves the recorded line red and dash-dotted.
    QCOMPARE(lines[0]->pen.color, QColor(255, 0, 0));
    QCOMPARE(lines[0]->pen.style, int(kPenDashDot));
    QCOMPARE(lines[0]->pen.width, 30.0);
    const auto rects = opsOf(doc.page(0), PrintOpKind::Rectangle);
    QCOMPARE(rects[0]->rect, QRectF(1000, 2000, 2000, 1000));
    QCOMPARE(rects[0]->fill, QColor(255, 255, 0));
    QCOMPARE(rects[0]->pen.color, QColor(Qt::black));
    // A colour index outside the palette gives black rather than reading past its end.
    QCOMPARE(paletteColor(99), QColor(Qt::black));

    // Drawn at 96 dpi: the red line at 700 twips is pixel row 46-47, the
    // yellow fill inside the rectangle, the centred text dark in the middle
    // of its box.
    const QImage img = doc.pageImage(0, 96);
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, so dividing by 15 turns any page position in this
    // test into pixels.
    QCOMPARE(img.size(), QSize(qRound(doc.pageWidth() / 15), qRound(doc.pageHeight() / 15)));
    int red = 0;
    // The line is 30 twips or 2 pixels thick around 700 / 15 = 46.7, so row 46 lies wholly inside
    // it. A third of the width is enough, as the dash-dot pattern leaves gaps.
    for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, 46).red() > 200 && img.pixelColor(x, 46).green() < 100)
            ++red;
    QVERIFY2(red > img.width() / 3, qPrintable(QString::number(red)));
    // Pixel (130, 170) is at twip (1950, 2550), well inside the rectangle and away from its
    // outline, so the fill must show there exactly.
    QCOMPARE(img.pixelColor(130, 170), QColor(255, 255, 0));
    int dark = 0;
    // The box runs from x 1000 to 10000, so its middle is at 5500. The loop covers 1000 twips to
    // either side over the full height and finds few dark pixels if the text is not centred.
    for (int y = 4000 / 15; y < 6000 / 15; ++y)
        for (int x = 4500 / 15; x < 6500 / 15; ++x)
            if (img.pixelColor(x, y).lightness() < 100)
                ++dark;
    QVERIFY(dark > 50);
}

namespace {
// The box around the inked pixels of a picture (black or red: little green).
QRect inkBox(const QImage& img)
{
    // A default QRect is null, and uniting it with a pixel gives just that pixel. A picture
    // without ink returns an empty box, so callers have to check for that before trusting the
    // edges.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).green() < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}
}   // namespace

// A one-line text that fits its box is drawn from glyphs kept from its first drawing: each time,
// at each resolution and in its colour it lands where the painter puts the same text in the box.
void TestPrint::keptGlyphsDrawWhereTheTextDraws()
{
    PrintDocument doc;
    setUpA4(doc);
    doc.startDoc();
    doc.setFontSize(20);
    const QString text = QStringLiteral("材料台帐 M10000 1,234.50");
    doc.setTextColor(paletteColor(12));
    doc.textBox(text, 1000, 2000, 9000, 800, false, Qt::AlignLeft | Qt::AlignTop);
    doc.endDoc();
    PrintFont font;
    font.size = 20;
    // The repeated 96 comes after a drawing at another resolution, so glyphs kept for 200 dpi must
    // not be reused at 96 or the box would come out about twice as large.
    for (const double dpi : {96.0, 200.0, 96.0}) {
        const QImage kept = doc.pageImage(0, dpi);
        QImage plain(kept.size(), QImage::Format_RGB32);
        // The resolution must be set before painting, because both the scale and the device font
        // below are worked out from the image.
        plain.setDotsPerMeterX(kept.dotsPerMeterX());
        plain.setDotsPerMeterY(kept.dotsPerMeterY());
        plain.fill(Qt::white);
        {
            QPainter p(&plain);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            // From here on the painter takes twips, the unit used for the text box, whatever the
            // resolution of the image.
            p.scale(paintScale(&plain), paintScale(&plain));
            p.setFont(fontForDevice(font, &plain));
            p.setPen(Qt::black);
            p.drawText(QRectF(1000, 2000, 9000, 800), Qt::AlignLeft | Qt::AlignTop, text);
        }
        const QRect a = inkBox(kept);
        const QRect b = inkBox(plain);
        // Without this check a font that draws nothing would let two empty boxes agree.
        QVERIFY(!b.isEmpty());
        // One pixel either way is allowed on each edge, since kept glyphs and directly drawn text
        // may be smoothed differently at the rim.
        QVERIFY2(std::abs(a.top() - b.top()) <= 1 && std::abs(a.bottom() - b.bottom()) <= 1
                     && std::abs(a.left() - b.left()) <= 1 && std::abs(a.right() - b.right()) <= 1,
                 qPrintable(QStringLiteral("at %1 dpi: kept %2,%3 %4x%5, plain %6,%7 %8x%9")
                                .arg(dpi)
                                .arg(a.x())
                                .arg(a.y())
                                .arg(a.width())
                                .arg(a.height())
                                .arg(b.x())
                                .arg(b.y())
                                .arg(b.width())
                                .arg(b.height())));
        // Drawn in its own colour.
        int red = 0;
        // The reference was drawn in black, so the box comparison says nothing about colour; the
        // red pixels are counted separately in the kept drawing.
        for (int y = a.top(); y <= a.bottom(); ++y)
            for (int x = a.left(); x <= a.right(); ++x)
                if (kept.pixelColor(x, y).red() > 200 && kept.pixelColor(x, y).green() < 100)
                    ++red;
        QVERIFY(red > 10);
    }
}

void TestPrint::printRuns_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("parity");
    QTest::addColumn<QString>("runs");
    // An end page of 0 means up to the last page of the document.
    QTest::newRow("all") << 3 << 1 << 0 << int(PageParity::All) << "1,2,3";
    QTest::newRow("range") << 5 << 2 << 4 << int(PageParity::All) << "2,3,4";
    // In the expected text a comma joins pages of one run and a space separates runs: "3 5" is two
    // runs of one page each, "2,3,4" a single run of three.
    QTest::newRow("odd pages one run each") << 5 << 2 << 5 << int(PageParity::Odd) << "3 5";
    QTest::newRow("even pages one run each") << 4 << 1 << 4 << int(PageParity::Even) << "2 4";
    // An end past the last page is cut to it, so asking for 2 to 9 of 3 pages prints 2 and 3.
    QTest::newRow("end cut to document") << 3 << 2 << 9 << int(PageParity::All) << "2,3";
    QTest::newRow("start after end") << 5 << 4 << 2 << int(PageParity::All) << "";
    QTest::newRow("no pages") << 0 << 1 << 0 << int(PageParity::All) << "";
    QTest::newRow("even of one page") << 1 << 1 << 1 << int(PageParity::Even) << "";
}

void TestPrint::printRuns()
{
    QFETCH(int, pages);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, parity);
    QFETCH(QString, runs);
    PrintJob job;
    job.fromPage = from;
    job.toPage = to;
    job.parity = PageParity(parity);
    QStringList got;
    // The namespace is needed: inside this slot the plain name would find TestPrint::printRuns()
    // itself.
    for (const auto& run : qorv::printRuns(job, pages)) {
        QStringList r;
        for (int p : run)
            r << QString::number(p);
        got << r.join(QLatin1Char(','));
    }
    QCOMPARE(got.join(QLatin1Char(' ')), runs);
}

void TestPrint::progressTexts()
{
    PrintProgressTexts t;
    QCOMPARE(t.pageText(3), QStringLiteral("正在打印第 3 页..."));
    QCOMPARE(t.printerText(QStringLiteral("HP"), QStringLiteral("LPT1:")), QStringLiteral("打印机: HP 通过: LPT1:"));
    // A printer name holding "%s" is not filled in again.
    QCOMPARE(t.printerText(QStringLiteral("a%sb"), QStringLiteral("p")), QStringLiteral("打印机: a%sb 通过: p"));
    QCOMPARE(t.caption, QStringLiteral("正在打印..."));
    QCOMPARE(t.cancel, QStringLiteral("取 消"));
}

void TestPrint::pdfKeepsChineseText()
{
    // Both PDF readers used here come from poppler-utils, so finding one stands for having the
    // other.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    PrintDocument doc;
    setUpA4(doc);
    doc.setPageStartHook([](PrintDocument& d, int page) {
        d.textBox(QStringLiteral("第%1页").arg(page), d.pageWidth() - 3000, 600, 0, 0, false);
    });
    doc.startDoc();
    doc.setFontSize(16);
    doc.setFontBold(true);
    doc.paragraph(QStringLiteral("单据打印"));
    doc.setFontBold(false);
    doc.setFontSize(10);
    // The line mixes Latin and Chinese text in a Latin font, so its Chinese part reaches the PDF
    // as readable text only if a face with those characters is used.
    doc.setFontName(QStringLiteral("Arial"));
    doc.paragraph(QStringLiteral("Customer 客户: 北京印刷厂 No. 2024-0815"));
    doc.addTable(QStringLiteral("+<2000|+>1500"), QStringLiteral("品名|数量"),
                 QStringLiteral("铜版纸|1,234.50;合计:|1,234.50;"));
    doc.newPage();
    doc.paragraph(QStringLiteral("第二页内容"));
    doc.endDoc();

    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    QString error;
    QVERIFY2(writePdf(doc, path, {}, &error), qPrintable(error));
    QCOMPARE(pdfPages(path), 2);
    // The final "-" makes pdftotext write to standard output, where runTool() can read it; -layout
    // keeps texts of one line together, as "客户: 北京印刷厂" needs.
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const char* want :
         {"单据打印", "客户: 北京印刷厂", "2024-0815", "铜版纸", "1,234.50", "合计:", "第1页", "第2页", "第二页内容"})
        QVERIFY2(text.contains(QString::fromUtf8(want)),
                 qPrintable(QStringLiteral("missing %1 in:\n%2").arg(QString::fromUtf8(want), text)));

    // Landscape pages come out wider than high.
    PrintDocument wide;
    setUpA4(wide);
    wide.setOrientation(kLandscape);
    wide.startDoc();
    wide.paragraph(QStringLiteral("横向"));
    wide.endDoc();
    const QString widePath = dir.filePath(QStringLiteral("wide.pdf"));
    QVERIFY(writePdf(wide, widePath));
    const QString info = runTool(QStringLiteral("pdfinfo"), {widePath});
    // A4 on its side is 297 / 25.4 * 72 = 841.89 points wide. Rounded figures are accepted too, as
    // the writer or the tool may round them.
    QVERIFY2(info.contains(QStringLiteral("841.89 x 595.276")) || info.contains(QStringLiteral("842 x 595")),
             qPrintable(info));

    // The folders in this path do not exist; the writer does not create them but returns false and
    // fills in the error text.
    QVERIFY(!writePdf(wide, dir.filePath(QStringLiteral("missing/folder/x.pdf")), {}, &error));
    QVERIFY(!error.isEmpty());
}

void TestPrint::pdfPageSelection()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    PrintDocument doc;
    setUpA4(doc);
    doc.startDoc();
    for (int p = 1; p <= 5; ++p) {
        // startDoc() has already opened page 1, so a break before the first paragraph would leave
        // an empty page and shift all numbers by one.
        if (p > 1)
            doc.newPage();
        doc.paragraph(QStringLiteral("页面%1").arg(p));
    }
    doc.endDoc();
    PrintJob job;
    job.fromPage = 2;
    job.toPage = 5;
    job.parity = PageParity::Odd;
    const QString path = dir.filePath(QStringLiteral("odd.pdf"));
    QVERIFY(writePdf(doc, path, job));
    // The odd pages of 2 to 5 are 3 and 5. Odd and even go by page number in the document, not by
    // position within the range.
    QCOMPARE(pdfPages(path), 2);
    const QString text = runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("页面3")) && text.contains(QStringLiteral("页面5")));
    QVERIFY(!text.contains(QStringLiteral("页面2")) && !text.contains(QStringLiteral("页面4")));

    job.fromPage = 4;
    job.toPage = 2;
    QString error;
    // A range that selects no page counts as a failure and not as an empty PDF.
    QVERIFY(!writePdf(doc, path, job, &error));
}

void TestPrint::printerPdfOutputHonoursRangeAndCopies()
{
    QTemporaryDir dir;
    PrintDocument doc;
    setUpA4(doc);
    doc.startDoc();
    for (int p = 1; p <= 4; ++p) {
        if (p > 1)
            doc.newPage();
        doc.paragraph(QStringLiteral("页面%1").arg(p));
    }
    doc.endDoc();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = dir.filePath(QStringLiteral("printer.pdf"));
    printer.setOutputFileName(path);
    PrintJob job;
    job.fromPage = 1;
    job.toPage = 4;
    job.parity = PageParity::Even;
    job.copies = 3;
    QList<int> seen;
    QStringList lines;
    // The callback runs once per printed page, copies included, and returning true lets the job go
    // on.
    const bool ok = printDocument(doc, printer, job, [&](int page, const QString& line) {
        seen << page;
        lines << line;
        return true;
    });
    QVERIFY(ok);
    // Even pages form runs of one page each, and every run is repeated for its copies before the
    // next begins, hence 2, 2, 2, 4, 4, 4.
    QCOMPARE(seen, (QList<int> {2, 2, 2, 4, 4, 4}));
    QCOMPARE(lines.first(), QStringLiteral("正在打印第 2 页..."));
    // Copies are written as real pages, so the file holds 2 pages * 3 copies = 6.
    QCOMPARE(pdfPages(path), 6);

    // Copies of a range come as whole sets.
    seen.clear();
    job.parity = PageParity::All;
    job.fromPage = 2;
    job.toPage = 3;
    job.copies = 2;
    QVERIFY(printDocument(doc, printer, job, [&](int page, const QString&) {
        seen << page;
        return true;
    }));
    // Pages 2 and 3 form one run here, so the run as a whole is repeated and each copy comes out
    // complete and in order.
    QCOMPARE(seen, (QList<int> {2, 3, 2, 3}));
    QCOMPARE(pdfPages(path), 4);

    // The page setup's printer is taken only when it is installed.
    overrideInstalledPrinters({QStringLiteral("办公室打印机"), QStringLiteral("Laser")});
    // With a list put in place of the system's, the default here is its first name.
    QCOMPARE(defaultPrinterName(), QStringLiteral("办公室打印机"));
    QPrinter chosen;
    // The name is emptied first, so that a name taken over from the setup would show in the
    // comparison below.
    chosen.setPrinterName(QString());
    PageSetup setup;
    setup.printerName = QStringLiteral("Nowhere");
    setup.paperBin = 4;
    configurePrinter(chosen, setup);
    QCOMPARE(chosen.printerName(), QString());
    // The paper bin is applied even though the setup's printer was passed over.
    QCOMPARE(chosen.paperSource(), QPrinter::Manual);
    // Drops the list set above; without this the next check would compare the system's printers
    // with the two made-up names.
    clearInstalledPrinters();
    // A desk whose system lists no printer is offered the suite's PDF printer,
    // which makes a printer write PDF.
    const QStringList system = QPrinterInfo::availablePrinterNames();
    QCOMPARE(installedPrinters(), system.isEmpty() ? QStringList {pdfPrinterName()} : system);
    if (system.isEmpty()) {
        QCOMPARE(defaultPrinterName(), pdfPrinterName());
        QPrinter toPdf;
        setup.printerName = pdfPrinterName();
        configurePrinter(toPdf, setup);
        QCOMPARE(toPdf.outputFormat(), QPrinter::PdfFormat);
    }

    // Stopping from the progress callback ends the job with failure.
    QString error;
    // The callback refuses page 2, so one page passes before the job stops. A stopped job reports
    // failure with an error text, just like one that could not print.
    QVERIFY(!printDocument(
        doc, printer, {}, [](int page, const QString&) { return page < 2; }, {}, &error));
    QVERIFY(!error.isEmpty());
}

void TestPrint::fontNamesResolveToInstalledFamilies()
{
    const QStringList families = QFontDatabase::families();
    for (const QString& name :
         {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("黑体"), QStringLiteral("楷体_GB2312"),
          QStringLiteral("Arial"), QStringLiteral("Times New Roman"), QStringLiteral("Courier New"), QString(),
          QStringLiteral("No Such Font")}) {
        // Chinese and Latin names, an empty name and an unknown one must all resolve to a family
        // that is present, so callers need not handle a missing font.
        const QString family = resolveFontFamily(name);
        QVERIFY2(families.contains(family, Qt::CaseInsensitive),
                 qPrintable(QStringLiteral("%1 -> %2").arg(name, family)));
    }
    QCOMPARE(resolveFontFamily(QStringLiteral("宋体")), defaultChineseFamily());
    // An installed family is used as it is.
    QCOMPARE(resolveFontFamily(families.first()), families.first());
}

// A caption with Chinese characters in a layout font without them prints wholly in the Chinese
// face, in the font's size and weight; other texts and Chinese-capable fonts keep their font.
void TestPrint::chineseTextPrintsInOneFace_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("chineseFace");
    QTest::newRow("Latin font, Chinese caption") << "Georgia"
                                                 << "P数" << true;
    QTest::newRow("Latin font, Latin text") << "Georgia"
                                            << "P 12" << false;
    QTest::newRow("Chinese font") << "宋体"
                                  << "P数" << false;
}

void TestPrint::chineseTextPrintsInOneFace()
{
    QFETCH(QString, font);
    QFETCH(QString, text);
    QFETCH(bool, chineseFace);
    const PrintFont printed =
        fontForText(PrintFont {.name = font, .size = 10.5, .bold = true, .italic = false, .underline = false}, text);
    // The font passed in has a size of 10.5 and is bold; only its name may be replaced, and the
    // checks below make sure the rest is carried over.
    QCOMPARE(printed.name, chineseFace ? defaultChineseFamily() : font);
    QCOMPARE(printed.size, 10.5);
    QVERIFY(printed.bold);
}

void TestPrint::previewNavigation()
{
    PrintDocument doc;
    setUpA4(doc);
    doc.startDoc();
    // startDoc() opens page 1 and the two breaks add pages 2 and 3.
    doc.newPage();
    doc.newPage();
    doc.endDoc();

    PrintPreview view;
    QSignalSpy changed(&view, &PrintPreview::currentPageChanged);
    // Pages count from 1 in the view, and 0 means that there is no page to show.
    QCOMPARE(view.currentPage(), 0);
    view.setDocument(&doc);
    QCOMPARE(view.pageCount(), 3);
    QCOMPARE(view.currentPage(), 1);
    view.nextPage();
    view.nextPage();
    QCOMPARE(view.currentPage(), 3);
    view.nextPage();
    QCOMPARE(view.currentPage(), 3);
    view.previousPage();
    QCOMPARE(view.currentPage(), 2);
    view.firstPage();
    QCOMPARE(view.currentPage(), 1);
    view.previousPage();
    QCOMPARE(view.currentPage(), 1);
    // Out-of-range pages are brought back to the nearest one, so 99 shows page 3, and the
    // lastPage() call after it changes nothing.
    view.setCurrentPage(99);
    QCOMPARE(view.currentPage(), 3);
    view.lastPage();
    // Pages shown: 1 (document set), 2, 3, 2, 1, 3; moves that go nowhere say nothing.
    QCOMPARE(changed.count(), 6);
    QCOMPARE(changed.last().first().toInt(), 3);

    // A document that shrinks takes the view back to its last page; an empty
    // one shows no page.
    doc.startDoc();
    // The view still points at this document and stands on page 3, which is gone now that one page
    // is left; refresh() brings it back into range.
    doc.endDoc();
    view.refresh();
    QCOMPARE(view.currentPage(), 1);
    PrintDocument empty;
    view.setDocument(&empty);
    QCOMPARE(view.currentPage(), 0);
    view.nextPage();
    // With no pages, moving on must stay at 0 and not advance to a page 1 that does not exist.
    QCOMPARE(view.currentPage(), 0);
}

void TestPrint::previewZoom()
{
    PrintDocument doc;
    setUpA4(doc);
    doc.startDoc();
    doc.setFontSize(24);
    doc.paragraph(QStringLiteral("预览 Preview"));
    // The second page gives the two-page mode something to set side by side.
    doc.newPage();
    doc.endDoc();

    PrintPreview view;
    view.resize(800, 600);
    view.setDocument(&doc);
    view.show();
    // The fitting zooms depend on the size of the viewport, which is settled only once the window
    // is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.zoomMode(), ZoomMode::WholePage);

    view.setZoom(1000);
    // Zoom is a percentage held between 25 and 400.
    QCOMPARE(view.zoom(), 400.0);
    view.setZoom(10);
    QCOMPARE(view.zoom(), 25.0);
    // Setting a percentage leaves the fitting mode, so a later resize does not replace the chosen
    // value.
    QCOMPARE(view.zoomMode(), ZoomMode::Percent);
    view.setZoom(100);
    QVERIFY(std::abs(view.zoom() - 100) < 0.001);

    // Whole page fits the page into the view; page width fills the width and
    // so zooms further; two pages show two smaller ones.
    view.setZoomMode(ZoomMode::WholePage);
    const double whole = view.zoom();
    const QSize area = view.viewport()->size();
    // At 96 dpi and 100 percent a twip is 1/15 pixel, which makes A4 about 794 x 1123 pixels. In a
    // view of 800 x 600 the height therefore limits the whole-page zoom.
    const double pxPerTwip = view.logicalDpiX() / 1440.0 * whole / 100.0;
    QVERIFY(doc.pageHeight() * pxPerTwip <= area.height());
    QVERIFY(doc.pageWidth() * pxPerTwip <= area.width());
    view.setZoomMode(ZoomMode::PageWidth);
    QVERIFY(view.zoom() > whole);
    // Filling the width makes the page higher than the view, so there must be something to scroll.
    QVERIFY(view.verticalScrollBar()->maximum() > 0);
    view.setZoomMode(ZoomMode::TwoPages);
    QVERIFY(view.zoom() <= whole);
    const double two = view.zoom();
    view.resize(1200, 600);
    // Lets pending resize and layout events arrive before the zoom is read, so the value belongs
    // to the new size.
    QCoreApplication::processEvents();
    view.setZoomMode(ZoomMode::PageWidth);
    const double wider = view.zoom();
    view.resize(800, 600);
    QCoreApplication::processEvents();
    // The mode is not set again after narrowing the window: page width must refit by itself when
    // the view changes size.
    QVERIFY(view.zoom() < wider);
    Q_UNUSED(two);

    // The page is drawn: the view holds white paper and dark text.
    view.setZoomMode(ZoomMode::WholePage);
    const QImage shot = view.viewport()->grab().toImage();
    int white = 0, dark = 0;
    // Every second pixel in both directions is enough for the rough counts below and reads a
    // quarter of the picture.
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            if (c == Qt::white)
                ++white;
            else if (c.lightness() < 80)
                ++dark;
        }
    QVERIFY(white > 1000);
    QVERIFY(dark > 10);

    QSignalSpy clicked(&view, &PrintPreview::pageClicked);
    // The point is near the middle of an 800 x 600 view, where the page is shown, and one click
    // must give exactly one signal.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(400, 300));
    QCOMPARE(clicked.count(), 1);
}

// Creates the application object that fonts and widgets need and then runs the slots. The
// generated file below has to be included because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_MAIN(TestPrint)
#include "tst_print.moc"
