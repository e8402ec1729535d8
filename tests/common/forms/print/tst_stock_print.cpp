// The warehouse library's document print: a stock document printed from its
// stored print layout to PDF and read back with pdftotext, page by page.

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "common/forms/print/bill_print.h"
#include "common/forms/print/preview_window.h"
#include "common/forms/print/print_profile.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/grid/grid.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/installation.h"

using namespace qorv;

namespace {

// Reads a single page: `page` counts from 1 and goes to both -f and -l, and the trailing "-" sends
// the text to standard output instead of a file. With -layout the cells of a printed row stay on
// one text line, which the row checks below rely on. No output gives an empty string.
QString pdfPage(const QString& path, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cells of the text lines of a page, blanks between cells squeezed.
QStringList lines(const QString& text)
{
    QStringList out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // simplified() also strips the form feed pdftotext puts after a page, so a line holding
        // nothing else is dropped here.
        line = line.simplified();
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

}   // namespace

// Checks BuildBillPrint from the stored layout rows to the written file. initTestCase makes one
// account set, one connection and one set of layouts, which the tests share and leave unchanged. A
// test then fills its own grid, wraps it in a request, builds the preview and reads either the
// preview's document or the PDF written from it.
class TstStockPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst;
    QString db;
    // Declared after `inst`, so it is also destroyed before it, the order cleanupTestCase follows.
    std::unique_ptr<Connection> conn;
    // The tests share this directory, so each PDF needs a file name of its own.
    QTemporaryDir dir;

    // Print layouts of grid "KFG" and header group "KFT" for the templates
    // "default" and "plan": material, quantity (summed, right-aligned), a
    // check-box column "检验", and a price printed only by "plan"; the
    // header prints the supplier, and the note only by "plan".
    void addLayouts(int printDataRows)
    {
        // Rows already stored under these codes go first, so the layouts consist of just the rows
        // inserted below.
        conn->exec("DELETE FROM Xt_BillGridPrint WHERE Grid_Code = 'KFG'");
        conn->exec("DELETE FROM xt_grid WHERE Grid_Code = 'KFG'");
        conn->exec("DELETE FROM Xt_BillTextPrint WHERE text_group_code = 'KFT'");
        conn->exec("DELETE FROM Xt_text_input WHERE Text_Group_Code = 'KFT'");
        struct Col
        {
            const char* key;
            const char* title;
            int align;
            int sum;
            // Both hidden flags are written to YNPrint of Xt_BillGridPrint as they are: there 1
            // keeps a column off the paper. In Xt_BillTextPrint below, 1 prints the field, the
            // opposite sense.
            int defaultHidden;
            int planHidden;
        };
        const Col cols[] = {{"000", "", 0, 0, 0, 0},
                            {"001", "物料名称", 0, 0, 0, 0},
                            {"002", "实收数量", 6, 1, 0, 0},
                            {"003", "检验", 0, 0, 0, 0},
                            {"004", "计划单价", 6, 0, 1, 0}};
        // ColId is the column's position in the grid, 0 to 4, while ColIndex is its text key. The
        // order of `cols` must therefore match the columns fillLines fills.
        int id = 0;
        for (const Col& c : cols) {
            conn->exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, FixRows, FixRowHeight, ColTitle1, "
                       "ColAlignment, ColSum_Flag) VALUES ('KFG', ?, ?, 1, 300, ?, ?, ?)",
                       {c.key, id, QString::fromUtf8(c.title), c.align, c.sum});
            // Print settings are stored per column and template, so five columns give ten rows.
            // The blanks around the title are deliberate: the red receipt expects "采购入库单(红字)" with
            // no blank in between.
            for (const char* code : {"default", "plan"})
                conn->exec("INSERT INTO Xt_BillGridPrint (Grid_Code, ColIndex, PrintGridCode, PrintGridTop, "
                           "PrintGridLeft, PrintDataRows, PrintDataRowHeight, BillTitlePrint, BillTitleLeft, "
                           "BillTitleTop, PrintColWidth, YNPrint) "
                           "VALUES ('KFG', ?, ?, 1500, 200, ?, 300, ?, 3000, 100, 2000, ?)",
                           {c.key, QString::fromLatin1(code), printDataRows,
                            QStringLiteral(" 采购入库单 ") + (QLatin1String(code) == "plan" ? "(计划价)" : ""),
                            QLatin1String(code) == "plan" ? c.planHidden : c.defaultHidden});
            ++id;
        }
        // The text_index values 0 and 1 are the keys under which request() supplies the header
        // values.
        conn->exec("INSERT INTO Xt_text_input (Text_Group_Code, text_index, text_name) VALUES ('KFT', 0, '供应商')");
        conn->exec("INSERT INTO Xt_text_input (Text_Group_Code, text_index, text_name) VALUES ('KFT', 1, '备注')");
        for (const char* code : {"default", "plan"}) {
            conn->exec("INSERT INTO Xt_BillTextPrint (text_group_code, text_index, PrintTextCode, PrintTop, "
                       "PrintLeft, PrintLabelLeft, YNPrint) VALUES ('KFT', 0, ?, 600, 1500, 0, 1)",
                       {QString::fromLatin1(code)});
            conn->exec("INSERT INTO Xt_BillTextPrint (text_group_code, text_index, PrintTextCode, PrintTop, "
                       "PrintLeft, PrintLabelLeft, YNPrint) VALUES ('KFT', 1, ?, 900, 1500, 0, ?)",
                       {QString::fromLatin1(code), QLatin1String(code) == "plan" ? 1 : 0});
        }
        conn->exec("DELETE FROM Xt_Dybbcs WHERE bbbm = 'KF_StockIn'");
        // The request's reportCode finds this page setup by bbbm. The status bar texts checked in
        // pagesOfARedReceipt, A4 and 纵向, follow from papersize 9 and paperscfx 0.
        conn->exec(
            "INSERT INTO Xt_Dybbcs (bbbm, bbmc, gdsczzl, bbbtfont, bbbtsize, bbsjqfont, bbsjqsize, zdmybbhs, "
            "zdxwz, sfmydy, sflxdy, bjjg, bbbxjg, papersize, PaperWidth, PaperHeight, paperscfx, bbzbj, bbybj, "
            "bbsbj, bbxbj) VALUES ('KF_StockIn', '采购入库单', 2, '黑体', '16', '宋体', '10', 40, 1, 1, 0, 3, 5, "
            "9, 0, 0, 0, 800, 800, 800, 800)");
    }

    // A receipt of `n` lines: line i is 纸i with quantity i, checked on odd lines.
    static void fillLines(Grid& g, int n)
    {
        g.setCols(5);
        g.setFixedRows(1);
        // The fixed title row counts as a row, so 25 lines need 26 rows and the data runs from row
        // 1 to row n.
        g.setRows(1 + n);
        // As a Boolean column its "True" prints as √ and its "False" as nothing, never as the
        // words.
        g.setColDataType(3, Grid::DataTypeBoolean);
        for (int r = 1; r <= n; ++r) {
            g.setTextMatrix(r, 0, "*");
            g.setTextMatrix(r, 1, QStringLiteral("纸%1").arg(r));
            g.setTextMatrix(r, 2, QString::number(r));
            g.setTextMatrix(r, 3, r % 2 ? "True" : "False");
            g.setTextMatrix(r, 4, "8.5");
        }
    }

    BillPrintRequest request(const Grid& g, const QString& printCode, bool red)
    {
        BillPrintRequest r;
        // The request only points at the grid, so `g` must outlive the BuildBillPrint call that
        // uses it.
        r.grid = &g;
        // One key per grid column, in grid order; column 0 has an empty key here, not its stored
        // "000".
        r.columnKeys = {"", "001", "002", "003", "004"};
        // Both values are supplied whatever the template; its YNPrint decides which of them
        // prints.
        r.headerValues = {{0, QStringLiteral("纸业公司")}, {1, QStringLiteral("急用")}};
        r.gridCode = "KFG";
        r.textGroupCode = "KFT";
        r.reportCode = "KF_StockIn";
        r.printCode = printCode;
        r.redDocument = red;
        return r;
    }

private slots:
    void initTestCase()
    {
        // Skipping here skips all tests before anything is created; cleanupTestCase then resets
        // empty pointers.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // A fixed printer list makes the status bar text the same on every machine.
        overrideInstalledPrinters({QStringLiteral("测试打印机")});
        inst = std::make_unique<test::Installation>();
        inst->createSystemDatabase();
        db = inst->createAccountSet(QStringLiteral("DBSTOCKP"));
        conn = std::make_unique<Connection>(inst->openAsSuite(db));
        // The total row takes one of the 11 rows, which leaves 10 for lines.
        addLayouts(11);
    }

    void cleanupTestCase()
    {
        conn.reset();
        inst.reset();
        clearInstalledPrinters();
    }

    // 25 lines, 11 rows a page: 10 lines and the total row on pages 1 and 2,
    // 5 lines and 5 blank rows on page 3; the red title and the header
    // field on every page; each total row sums its own page.
    void pagesOfARedReceipt()
    {
        Grid g;
        fillLines(g, 25);
        DY_Tybbyldy preview(PrintProfile::forLibrary(Library::Stockvale));
        // The blanks around the print code check that the template is still found.
        QCOMPARE(BuildBillPrint(preview, *conn, request(g, " default ", true)), BillPrintResult::Done);
        QCOMPARE(preview.Tydy().pageCount(), 3);
        QCOMPARE(preview.panelText(1), QStringLiteral("打印机:测试打印机"));
        QCOMPARE(preview.panelText(2), QStringLiteral("纸张大小:A4 210 x 297 毫米"));
        QCOMPARE(preview.panelText(3), QStringLiteral("输出方向:纵向"));
        const QString path = dir.filePath("red.pdf");
        QVERIFY(writePdf(preview.Tydy(), path));
        const int sums[] = {55, 155, 115};
        for (int p = 1; p <= 3; ++p) {
            const QStringList page = lines(pdfPage(path, p));
            const QString all = page.join('\n');
            QVERIFY2(all.contains(QStringLiteral("采购入库单(红字)")), qPrintable(all));
            QVERIFY(all.contains(QStringLiteral("供应商:")));
            QVERIFY(all.contains(QStringLiteral("纸业公司")));
            QVERIFY(!all.contains(QStringLiteral("备注")));
            QVERIFY(!all.contains(QStringLiteral("计划单价")));
            QVERIFY(!all.contains(QStringLiteral("True")));
            // value(0) gives an empty string when no line holds the total, so the next check fails
            // with a message instead of reading past the list.
            const QString total = page.filter(QStringLiteral("合计:")).value(0);
            QVERIFY2(total.contains(QString::number(sums[p - 1])), qPrintable(total));
            // 1, 11 and 21 are odd, so the first line of each page is checked and the second is
            // not.
            const int first = (p - 1) * 10 + 1;
            QVERIFY(all.contains(QStringLiteral("纸%1 %2 √").arg(first).arg(first)));
            // QStringList::contains compares whole lines, so this also proves that nothing follows
            // the quantity of an unchecked line.
            QVERIFY(page.contains(QStringLiteral("纸%1 %2").arg(first + 1).arg(first + 1)));
            // The digits in the pattern keep the 纸 of the supplier 纸业公司 out of the count.
            QCOMPARE(all.count(QRegularExpression(QStringLiteral("纸\\d+"))), p < 3 ? 10 : 5);
        }
    }

    // The "plan" template prints its own columns and header fields.
    void planTemplate()
    {
        Grid g;
        fillLines(g, 3);
        DY_Tybbyldy preview(PrintProfile::forLibrary(Library::Stockvale));
        QCOMPARE(BuildBillPrint(preview, *conn, request(g, "plan", false)), BillPrintResult::Done);
        const QString path = dir.filePath("plan.pdf");
        QVERIFY(writePdf(preview.Tydy(), path));
        const QString all = pdfPage(path, 1);
        QVERIFY2(all.contains(QStringLiteral("(计划价)")), qPrintable(all));
        QVERIFY(!all.contains(QStringLiteral("红字")));
        QVERIFY(all.contains(QStringLiteral("计划单价")));
        QVERIFY(all.contains(QStringLiteral("备注:")));
        QVERIFY(all.contains(QStringLiteral("急用")));
        QVERIFY(all.contains(QStringLiteral("8.5")));
    }

    void templateOfTheWarehouse()
    {
        // Blanks around the method name are ignored, and a null name falls back to "default".
        QCOMPARE(stockPrintTemplate(QStringLiteral(" 计划价法 ")), QStringLiteral("plan"));
        QCOMPARE(stockPrintTemplate(QStringLiteral("移动平均法")), QStringLiteral("default"));
        QCOMPARE(stockPrintTemplate(QString()), QStringLiteral("default"));
    }

    // Without totals the pages end with their lines and blank rows.
    void withoutTotals()
    {
        Grid g;
        fillLines(g, 2);
        DY_Tybbyldy preview(PrintProfile::forLibrary(Library::Stockvale));
        BillPrintRequest r = request(g, "default", false);
        r.totals = false;
        QCOMPARE(BuildBillPrint(preview, *conn, r), BillPrintResult::Done);
        const QString path = dir.filePath("nototal.pdf");
        QVERIFY(writePdf(preview.Tydy(), path));
        QVERIFY(!pdfPage(path, 1).contains(QStringLiteral("合计")));
    }

    // No printer installed: the message, nothing printed.
    void noPrinter()
    {
        overrideInstalledPrinters({});
        Grid g;
        fillLines(g, 2);
        DY_Tybbyldy preview(PrintProfile::forLibrary(Library::Stockvale));
        // The script must exist before BuildBillPrint runs, because the message appears during
        // that call.
        TestDialogScript script;
        script.message(QStringLiteral("本机未安装任何打印机!"));
        QCOMPARE(BuildBillPrint(preview, *conn, request(g, "default", false)), BillPrintResult::NoPrinter);
        // Put back before the remaining checks, since a failing QCOMPARE leaves the function at
        // once.
        overrideInstalledPrinters({QStringLiteral("测试打印机")});
        QCOMPARE(script.log().first().title, QStringLiteral("仓库管理"));
        QCOMPARE(script.log().first().icon, 1);
        QCOMPARE(preview.Tydy().pageCount(), 0);
    }
};

QTEST_MAIN(TstStockPrint)
#include "tst_stock_print.moc"
