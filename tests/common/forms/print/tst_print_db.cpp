// Page setups stored per report code and document prints from stored print
// layouts, on a fresh account set of the engine under test.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "common/forms/print/bill_print.h"
#include "common/forms/print/list_print.h"
#include "common/forms/print/page_setup_dialog.h"
#include "common/forms/print/page_setup_store.h"
#include "common/forms/print/preview_window.h"
#include "platform/compat/format.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/grid/grid.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/support/screenshots.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"

using namespace qorv;

namespace {

// Writes one page-setup row whose fixed values the tests below compare with: 40 rows a page,
// binding 1, block gap 3, rule interval 5 and margins of 1000, 1100, 1200 and 1300. Neighbouring
// fields get different numbers, so two columns swapped in a load show up. The paper code is a
// QVariant so that a test can also store a null.
void addPageSetupRow(Connection& c, const QString& code, const QVariant& paper)
{
    // All tests share one account set, and the data-driven ones run this once per data row.
    // Without the delete, a second call for the same code would add a second row or fail on the
    // first.
    c.exec("DELETE FROM Xt_Dybbcs WHERE bbbm = ?", {code});
    c.exec(
        "INSERT INTO Xt_Dybbcs (bbbm, bbmc, gdsczzl, bbbtfont, bbbtsize, bbsjqfont, bbsjqsize, zdmybbhs, zdxwz, "
        "sfmydy, sflxdy, bjjg, bbbxjg, papersize, PaperWidth, PaperHeight, paperscfx, bbzbj, bbybj, bbsbj, bbxbj) "
        "VALUES (?, ?, 2, '黑体', '18', '宋体', '10.5', 40, 1, 1, 0, 3, 5, ?, 11906, 16838, 0, 1000, 1100, 1200, 1300)",
        {code, QStringLiteral("报表") + code, paper});
}

QVariant paperOf(Connection& c, const QString& code)
{
    // Returned as a QVariant because the callers must tell a stored null from a stored 0; toInt()
    // gives 0 for both.
    return c.scalar("SELECT papersize FROM Xt_Dybbcs WHERE bbbm = ?", {code});
}

// Document layout "G1"/"T1", print variant "default": two title rows, the
// columns 001 物料, 002 数量 (summed, right-aligned), 003 金额 (summed) and 004
// 备注 (not printed); header fields 1 供应商 (printed) and 2 备注 (not printed).
void addBillLayout(Connection& c, int printDataRows)
{
    // Clears what an earlier test or data row stored under G1 and T1, so that the layout always
    // has exactly the rows inserted below and the printDataRows of this call.
    c.exec("DELETE FROM xt_grid WHERE Grid_Code = 'G1'");
    c.exec("DELETE FROM Xt_BillGridPrint WHERE Grid_Code = 'G1'");
    c.exec("DELETE FROM Xt_text_input WHERE Text_Group_Code = 'T1'");
    c.exec("DELETE FROM Xt_BillTextPrint WHERE text_group_code = 'T1'");
    // One grid column, bound to both inserts: t1 and t2 are its two title rows, align and sum go
    // to xt_grid, and notPrinted goes to the print variant.
    struct Col
    {
        const char* key;
        int id;
        const char* t1;
        const char* t2;
        int align;
        int sum;
        int notPrinted;
    };
    // Columns 002 and 003 share the upper title 入库, which the page test expects to be drawn once
    // as a merged cell. 物料 and 备注 repeat their title in both rows. Alignments 6 and 7 differ on
    // purpose: 6 must print right-aligned, 7 left-aligned. Key 000 has no titles and stands for
    // the column of row marks.
    const Col cols[] = {{"000", 0, "", "", 0, 0, 0},
                        {"001", 1, "物料", "物料", 0, 0, 0},
                        {"002", 2, "入库", "数量", 6, 1, 0},
                        {"003", 3, "入库", "金额", 7, 1, 0},
                        {"004", 4, "备注", "备注", 0, 0, 1}};
    for (const Col& col : cols) {
        c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, FixRows, FixRowHeight, ColTitle1, ColTitle2, "
               "ColAlignment, ColSum_Flag) VALUES ('G1', ?, ?, 2, 300, ?, ?, ?, ?)",
               {col.key, col.id, QString::fromUtf8(col.t1), QString::fromUtf8(col.t2), col.align, col.sum});
        // YNPrint has opposite senses in the two print tables. Here 1 keeps a column off the
        // paper, so notPrinted is bound as it is; in Xt_BillTextPrint below, 1 prints the field
        // and 0 leaves it out. The title carries blanks around it, and the page test expects it
        // without them.
        c.exec(
            "INSERT INTO Xt_BillGridPrint (Grid_Code, ColIndex, PrintGridCode, PrintGridTop, PrintGridLeft, "
            "PrintDataRows, PrintDataRowHeight, BillTitlePrint, BillTitleLeft, BillTitleTop, PrintColWidth, YNPrint) "
            "VALUES ('G1', ?, 'default', 1500, 200, ?, 300, ' 入库单 ', 3000, 100, 1500, ?)",
            {col.key, printDataRows, col.notPrinted});
    }
    // The blanks around the name must not reach the paper: the tests look for the exact text 供应商:,
    // with the colon added by the print.
    c.exec("INSERT INTO Xt_text_input (Text_Group_Code, text_index, text_name) VALUES ('T1', 1, ' 供应商 ')");
    c.exec("INSERT INTO Xt_text_input (Text_Group_Code, text_index, text_name) VALUES ('T1', 2, '备注')");
    c.exec("INSERT INTO Xt_BillTextPrint (text_group_code, text_index, PrintTextCode, PrintTop, PrintLeft, "
           "PrintLabelLeft, YNPrint) VALUES ('T1', 1, 'default', 600, 1500, 0, 1)");
    c.exec("INSERT INTO Xt_BillTextPrint (text_group_code, text_index, PrintTextCode, PrintTop, PrintLeft, "
           "PrintLabelLeft, YNPrint) VALUES ('T1', 2, 'default', 900, 1500, 0, 0)");
}

// A document grid of `rows` lines marked "*", then one unmarked row and a
// marked row after it (never printed).
void fillDocument(Grid& g, int rows)
{
    g.setCols(5);
    g.setFixedRows(1);
    // One heading row, the marked rows, then two more. With rows = 18 the grid has 21 rows: 1 to
    // 18 are marked, 19 stays empty and 20 is marked again. The gap ends the printed part, so row
    // 20 must not appear. With rows = 0 the gap is row 1 and nothing is printed.
    g.setRows(1 + rows + 2);
    g.setColFormat(3, "#,##0.00");
    for (int r = 1; r <= rows; ++r) {
        g.setTextMatrix(r, 0, "*");
        g.setTextMatrix(r, 1, QStringLiteral("纸%1").arg(r));
        g.setTextMatrix(r, 2, QString::number(r));
        // The amount is stored as formatted text with a thousands separator, so a page total comes
        // out right only if the text is read as a number past the comma.
        g.setTextMatrix(r, 3, "1,234.50");
        g.setTextMatrix(r, 4, "不印");
    }
    g.setTextMatrix(rows + 2, 0, "*");
    g.setTextMatrix(rows + 2, 1, "不该打印");
}

// The request keeps a pointer to the grid, so the grid must outlive every use of the request. A
// caller that passes a temporary has to replace the pointer before printing.
BillPrintRequest billRequest(const Grid& g)
{
    BillPrintRequest r;
    r.grid = &g;
    // The position in the list is the grid column and the text is its layout key; column 0 holds
    // the marks and has none. Cells are found through these keys, not through the order of the
    // layout's columns.
    r.columnKeys = {"", "001", "002", "003", "004"};
    // Field 2 gets a value although its layout row is not printed, so its absence on paper comes
    // from the layout and not from missing data.
    r.headerValues = {{1, QStringLiteral("纸业公司")}, {2, QStringLiteral("隐藏")}};
    r.gridCode = "G1";
    r.textGroupCode = "T1";
    r.reportCode = "BILL";
    // The layouts are stored under default without blanks, so they are found only if the lookup
    // ignores the blanks around the code.
    r.printCode = " default ";
    return r;
}

}   // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the test of the same name. The tests share the account set made in
// initTestCase, so each one writes the page setups and layouts it needs before reading them.
class TstPrintDb : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A fixed printer list makes the results independent of the machine. Tests that empty the
        // list must put this same entry back, since later tests print and would otherwise meet the
        // no-printer message.
        overrideInstalledPrinters({QStringLiteral("测试打印机")});
        // A failure here stops the whole suite, as Qt Test runs no test after a failed
        // initTestCase.
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBPRINT"));
    }
    void cleanupTestCase()
    {
        inst_.reset();
        clearInstalledPrinters();
    }

    void paperFallbackRepairsEveryReport();
    void loadReadsEveryColumn();
    void saveRoundTripAndInsert();
    void setupWindowKeys();
    void listPrintSequence();
    void billPagesAndTotals_data();
    void billPagesAndTotals();
    void billColumnMissingFromGrid();
    void billPaperNames_data();
    void billPaperNames();
    void billTextsPrintLineByLine();
    void billTextsStatusAndPrinterCheck_data();
    void billTextsStatusAndPrinterCheck();
    void billPrintAtOnce();
};

// A stored paper code of 0 or less, or none, loads as 9; the repair sets every
// report's code of 0 or less to 9, not only the loaded one's, and leaves a null
// code null. Keepdesk's and Gatevale's builds repair nothing.
void TstPrintDb::paperFallbackRepairsEveryReport()
{
    Connection c = open();
    const PrintProfile libs = PrintProfile::forLibrary(Library::Rootvale);
    PageSetup s;
    for (const char* loaded : {"Z0", "ZN", "ZX"}) {
        // All four rows are written anew on every pass, because the load of the pass before has
        // already set Z0 and ZN to 9 and would leave nothing to repair.
        addPageSetupRow(c, "Z0", 0);
        addPageSetupRow(c, "ZN", -3);
        addPageSetupRow(c, "ZX", QVariant());
        addPageSetupRow(c, "ZA", 5);
        QVERIFY2(loadPageSetup(c, loaded, s, libs).paperRepaired, loaded);
        QCOMPARE(s.paperSize, 9);
        QCOMPARE(paperOf(c, "Z0").toInt(), 9);
        QCOMPARE(paperOf(c, "ZN").toInt(), 9);
        // ZX is loaded as 9 in its own pass, yet its row stays null: the fallback for a null lives
        // only in the loaded settings. Loading ZX still repairs Z0 and ZN.
        QVERIFY(paperOf(c, "ZX").isNull());
        QCOMPARE(paperOf(c, "ZA").toInt(), 5);
    }
    // The last pass left ZN at 9. It goes back to -3 so that the load of ZA has a row it could
    // wrongly repair.
    addPageSetupRow(c, "ZN", -3);
    QVERIFY(!loadPageSetup(c, "ZA", s, libs).paperRepaired);   // a code above 0 repairs nothing
    QCOMPARE(s.paperSize, 5);
    QCOMPARE(paperOf(c, "ZN").toInt(), -3);

    const PrintProfile keepdesk = PrintProfile::forLibrary(Library::Keepdesk);
    addPageSetupRow(c, "Z0", 0);
    QVERIFY(!loadPageSetup(c, "Z0", s, keepdesk).paperRepaired);
    // Keepdesk treats 0 and negative codes differently: a stored 0 is kept as 0, while the -3 of
    // ZN loads as 9. Neither load writes to the table, so ZN still holds -3 for the Gatevale load
    // further down, which passes it on unchanged.
    QCOMPARE(s.paperSize, 0);
    loadPageSetup(c, "ZN", s, keepdesk);
    QCOMPARE(s.paperSize, 9);
    QCOMPARE(paperOf(c, "ZN").toInt(), -3);
    loadPageSetup(c, "ZN", s, PrintProfile::forLibrary(Library::Gatevale));
    QCOMPARE(s.paperSize, -3);

    // A report code with a quote reaches the query as a value.
    PageSetup untouched;
    QVERIFY(!loadPageSetup(c, "x' OR '1'='1", untouched, libs).found);
}

void TstPrintDb::loadReadsEveryColumn()
{
    Connection c = open();
    addPageSetupRow(c, "R1", 256);
    // Replaces the row's usual 11906, 16838 and 0 with other values, so that a load which fell
    // back on defaults or mixed up width and height would fail the comparisons.
    c.exec("UPDATE Xt_Dybbcs SET PaperWidth = 8000, PaperHeight = 9000, paperscfx = 1 WHERE bbbm = 'R1'");
    PageSetup s;
    QVERIFY(loadPageSetup(c, "R1", s).found);
    QCOMPARE(s.reportName, QStringLiteral("报表R1"));
    QCOMPARE(s.repeatedColumns, 2);
    QCOMPARE(s.titleFontName, QStringLiteral("黑体"));
    QCOMPARE(s.bodyFontSize, QStringLiteral("10.5"));
    QCOMPARE(s.rowsPerPage, 40);
    QCOMPARE(s.binding, BindingEdge::Top);
    QVERIFY(s.fillPage);
    QVERIFY(!s.continuous);
    QCOMPARE(s.blockGap, 3);
    QCOMPARE(s.ruleInterval, 5);
    QCOMPARE(s.paperSize, 256);
    QCOMPARE(s.paperWidth, 8000.0);
    QCOMPARE(s.paperHeight, 9000.0);
    QCOMPARE(s.orientation, 1);
    QCOMPARE(s.marginLeft, 1000.0);
    QCOMPARE(s.marginRight, 1100.0);
    QCOMPARE(s.marginTop, 1200.0);
    QCOMPARE(s.marginBottom, 1300.0);
}

void TstPrintDb::saveRoundTripAndInsert()
{
    Connection c = open();
    addPageSetupRow(c, "R2", 9);
    const PrintProfile profile = PrintProfile::forLibrary(Library::Stockvale);
    {
        DY_Dyymsz form(&c, "R2", profile);
        // Reading the settings is what loads the row here. It comes before hasRow() and before the
        // edits, so that the values typed below are laid over the stored ones.
        PageSetup s = form.settings();   // loaded without being shown
        QVERIFY(form.hasRow());
        QCOMPARE(s.rowsPerPage, 40);
        form.Btztlabel->setText("楷体");
        form.BbhsText->setText("25");
        // The option's index is the stored binding code: 2 reads back as BindingEdge::Left, while
        // the 1 written by addPageSetupRow reads as Top.
        form.Zdoption[2]->setChecked(true);
        form.LxscCheck->setChecked(true);
        form.BxjgVScroll->setValue(4);
        // Paper, orientation and margins are changed directly through the reference that
        // YmszPrinter() returns, and save() must pick them up along with what the controls show.
        form.YmszPrinter().paperSize = 8;
        form.YmszPrinter().orientation = 1;
        form.YmszPrinter().marginLeft = 720;
        // The script has to exist before save() is called, because the message box appears inside
        // that call and is answered from the script.
        TestDialogScript script;
        script.message(QStringLiteral("打印设置信息保存完毕!"));
        QVERIFY(form.save());
    }
    // The form is gone by now, so the values compared below come from the table and not from the
    // window's own state.
    PageSetup back;
    loadPageSetup(c, "R2", back, profile);
    QCOMPARE(back.titleFontName, QStringLiteral("楷体"));
    QCOMPARE(back.rowsPerPage, 25);
    QCOMPARE(back.binding, BindingEdge::Left);
    QVERIFY(back.continuous);
    QCOMPARE(back.ruleInterval, 4);
    QCOMPARE(back.paperSize, 8);
    QCOMPARE(back.orientation, 1);
    QCOMPARE(back.marginLeft, 720.0);
    QCOMPARE(back.reportName, QStringLiteral("报表R2"));   // never written
    QCOMPARE(back.repeatedColumns, 2);
    // The row started with a PaperWidth of 11906. The save must bring the column in line with the
    // new paper code and orientation, so it is compared with the page width that the reloaded
    // setup reports.
    QCOMPARE(c.scalar("SELECT PaperWidth FROM Xt_Dybbcs WHERE bbbm = 'R2'").toDouble(), back.pageWidth());
    {
        // Shown, it opens on its first tab: the tab's picture above its key.
        DY_Dyymsz form(&c, "R2", profile);
        form.show();
        // The geometry and visibility checks below need a window that is really on screen, with
        // its layout done.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.SSTab1->currentIndex(), 0);
        QVERIFY(form.JbszPicture->isVisible() && !form.JbszPicture->pixmap().isNull());
        QVERIFY(form.JbszPicture->geometry().bottom() < form.JbszCommand->geometry().top());
        test::keepShot(form, QStringLiteral("page_setup"));
    }

    // A report code without a row: the window shows empty settings, and
    // saving stores a new row instead of reporting a save that wrote nothing.
    c.exec("DELETE FROM Xt_Dybbcs WHERE bbbm = 'NEW'");
    {
        DY_Dyymsz form(&c, "NEW", profile);
        // settings() comes first again, since hasRow() is to tell the outcome of that load. For a
        // code without a row the settings stay empty and hasRow() is false.
        QVERIFY(!form.settings().fixedRowsPerPage);
        QVERIFY(!form.hasRow());
        QCOMPARE(form.Btztlabel->text(), QString());
        form.Btztlabel->setText("宋体");
        form.Btzhlabel->setText("15");
        TestDialogScript script;
        script.message(QStringLiteral("打印设置信息保存完毕!"));
        QVERIFY(form.save());
    }
    PageSetup inserted;
    QVERIFY(loadPageSetup(c, "NEW", inserted, profile).found);
    QCOMPARE(inserted.titleFontSize, QStringLiteral("15"));

    // A failing save says so with the build's text.
    {
        DY_Dyymsz form(&c, "R2", PrintProfile::forLibrary(Library::Keepdesk));
        // Loads while the table still exists, so that only the save meets the missing table and
        // gives its own message.
        form.settings();
        c.exec("ALTER TABLE Xt_Dybbcs RENAME TO Xt_Dybbcs_away");
        TestDialogScript script;
        script.message(QStringLiteral("保存过程中出现异常,自动恢复保存前状态!"));
        // The result is kept and checked only after the table has its name back. A failed QVERIFY
        // returns from the function at once, and the tests that follow would then find no
        // Xt_Dybbcs.
        const bool saved = form.save();
        c.exec("ALTER TABLE Xt_Dybbcs_away RENAME TO Xt_Dybbcs");
        QVERIFY(!saved);
    }
}

void TstPrintDb::setupWindowKeys()
{
    Connection c = open();
    addPageSetupRow(c, "R3", 9);
    DY_Dyymsz form(&c, "R3", PrintProfile::forLibrary(Library::Rootvale));
    form.show();
    QCOMPARE(form.BbhsText->text(), QStringLiteral("40"));
    QCOMPARE(form.Bjjglabel->text(), QStringLiteral("3"));
    QCOMPARE(form.BxjgLabel->text(), QStringLiteral("5"));
    QVERIFY(form.Zdoption[1]->isChecked());
    QVERIFY(form.MydyCheck->isChecked());
    // Rows per page: out of range reads 1, a number moves the scroll bar.
    for (const char* typed : {"0", "", "40000"}) {
        // The box corrects itself as the text changes, not when it loses the focus, so it holds 1
        // again right after each setText and the scroll bar follows.
        form.BbhsText->setText(typed);
        QCOMPARE(form.BbhsText->text(), QStringLiteral("1"));
        QCOMPARE(form.BbhsVScroll->value(), 1);
    }
    form.BbhsText->setText("250");
    QCOMPARE(form.BbhsVScroll->value(), 250);
    // A letter typed into the box is refused, so the number stays as it was.
    QTest::keyClick(form.BbhsText, Qt::Key_A);
    QCOMPARE(form.BbhsText->text(), QStringLiteral("250"));

    // Unsaved changes apply to the next print; cancel brings back what the
    // window showed when it was opened.
    form.Btztlabel->setText("仿宋");
    form.KbscCheck->setChecked(true);
    // settings() reads the controls as they stand, so edits count without a save.
    QCOMPARE(form.settings().titleFontName, QStringLiteral("仿宋"));
    QVERIFY(form.settings().emptyTable);
    form.cancelChanges();
    QVERIFY(!form.isVisible());
    QCOMPARE(form.settings().titleFontName, QStringLiteral("黑体"));
    QVERIFY(!form.settings().emptyTable);
    // The box held 250 before the cancel. Getting 40 back shows that the cancel returns to the
    // values of the opening, not to the last accepted edit.
    QCOMPARE(form.settings().rowsPerPage, 40);

    // The font key writes the chosen font into the labels; cancel keeps them.
    TestDialogScript script;
    QFont chosen(QStringLiteral("楷体"));
    chosen.setPointSizeF(12);
    // The script answers the font dialogs in order: the first click gets the chosen font and the
    // second gets nullopt, which is a cancelled dialog and must change nothing.
    script.font(chosen).font(std::nullopt);
    form.Bbztcommand->click();
    QCOMPARE(form.SjztLabel->text(), QStringLiteral("楷体"));
    QCOMPARE(form.Sjzhlabel->text(), QStringLiteral("12"));
    form.Bbztcommand->click();
    QCOMPARE(form.SjztLabel->text(), QStringLiteral("楷体"));

    // With no printer installed, the key must show a message in place of the printer setup. The
    // list is restored after the click for the tests that follow.
    overrideInstalledPrinters({});
    script.message(QStringLiteral("本机未安装任何打印机!"));
    form.JbszCommand->click();
    overrideInstalledPrinters({QStringLiteral("测试打印机")});
}

void TstPrintDb::listPrintSequence()
{
    Connection c = open();
    addPageSetupRow(c, "OpAcc_BS_Operator", 9);
    Grid list;
    list.setCols(2);
    list.setFixedRows(1);
    list.setRows(4);
    list.setTextMatrix(0, 0, "编号");
    list.setTextMatrix(0, 1, "姓名");
    for (int r = 1; r < 4; ++r) {
        list.setTextMatrix(r, 0, QStringLiteral("00%1").arg(r));
        list.setTextMatrix(r, 1, QStringLiteral("操作员%1").arg(r));
    }
    ListPrinter printer(&c, "OpAcc_BS_Operator", PrintProfile::forLibrary(Library::Keepdesk));
    QList<PrintJob> jobs;
    // The sink stands in for the printer and records each job; returning true reports a finished
    // print. It holds references to locals of this test, so it is cleared below before they go out
    // of scope.
    setPrinterSink([&](const PrintDocument&, const QString&, const PrintJob& job, const PrintProgress&) {
        jobs << job;
        return true;
    });
    TestDialogScript script;
    QString caption;
    QStringList firstPage;
    // Each handler runs while its window is open, in the order of the keys pressed below: page
    // setup, preview, print options. The preview's caption and page texts are copied before fh
    // closes it, because they are needed after the window has gone.
    script.form<DY_Dyymsz>([](DY_Dyymsz& f) { f.cmdExit->click(); })
        .form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
            caption = p.windowTitle();
            firstPage = printtest::pageTexts(p.Tydy(), 0);
            p.key("fh")->trigger();
        })
        .form<DY_DytsFrm>([](DY_DytsFrm& f) { f.QdCommand->click(); });
    QVERIFY(printer.handleKey("ymsz", list, "操作员设置"));
    QVERIFY(printer.handleKey("yl", list, "操作员设置"));
    QVERIFY(printer.handleKey("dy", list, "操作员设置"));
    // A key that is not a print key returns false, so the caller knows it is still unhandled.
    QVERIFY(!printer.handleKey("zj", list, "操作员设置"));
    clearPrinterSink();
    QVERIFY2(script.finished(), qPrintable(script.report()));
    // The caption ends with the report name stored in the page-setup row, 报表 followed by the code,
    // not with the title passed along with the key.
    QCOMPARE(caption, QStringLiteral("报表预览_报表OpAcc_BS_Operator"));
    QVERIFY(firstPage.contains("操作员设置"));
    QVERIFY(firstPage.contains("操作员3"));
    // Three keys were handled but only dy may reach the printer; the setup and the preview send
    // nothing.
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(printer.previewWindow().Tydy().pageCount(), 0);   // unloaded after the print key
}

void TstPrintDb::billPagesAndTotals_data()
{
    QTest::addColumn<int>("dataRows");
    QTest::addColumn<int>("printDataRows");
    QTest::addColumn<QList<int>>("rowsPerPage");
    // The count of rows a page includes the total row, so 10 leaves room for 9 lines: 18 rows fill
    // two pages exactly, with no empty third one, and 19 rows put one line on a third page.
    QTest::newRow("18 rows, 10 a page") << 18 << 10 << QList<int> {9, 9};
    QTest::newRow("19 rows, 10 a page") << 19 << 10 << QList<int> {9, 9, 1};
    // A document without marked rows still prints one page, with its title, header fields and an
    // empty table.
    QTest::newRow("no marked rows") << 0 << 10 << QList<int> {0};
    // One row a page would leave no room beside the total, so the table grows to two rows: one
    // line and its total on each of three pages.
    QTest::newRow("one row a page") << 3 << 1 << QList<int> {1, 1, 1};
}

void TstPrintDb::billPagesAndTotals()
{
    QFETCH(int, dataRows);
    QFETCH(int, printDataRows);
    QFETCH(QList<int>, rowsPerPage);
    Connection c = open();
    addBillLayout(c, printDataRows);
    addPageSetupRow(c, "BILL", 9);
    Grid grid;
    fillDocument(grid, dataRows);
    DY_Tybbyldy preview(PrintProfile::forLibrary(Library::Keepdesk));
    QCOMPARE(BuildBillPrint(preview, c, billRequest(grid)), BillPrintResult::Done);
    const PrintDocument& doc = preview.Tydy();
    QCOMPARE(doc.pageCount(), int(rowsPerPage.size()));
    // Each page has the full number of table rows, even when its lines do not fill it: the third
    // page of the 19-row case holds 1 line but still 10 rows, with the total in the last one.
    const int tableRows = qMax(2, printDataRows);
    // The document row that opens the current page. For 19 rows it is 1, 10 and 19 on the three
    // pages.
    int first = 1;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QStringList texts = printtest::pageTexts(doc, p);
        QCOMPARE(texts.contains(QStringLiteral("入库单")), p == 0);   // the title on the first page only
        QVERIFY(texts.contains(QStringLiteral("供应商:")));
        QVERIFY(texts.contains(QStringLiteral("纸业公司")));
        QVERIFY(!texts.contains(QStringLiteral("备注:")));
        QVERIFY(!texts.contains(QStringLiteral("备注")));   // column 004 is not printed
        QVERIFY(!texts.contains(QStringLiteral("不该打印")));
        // The list is searched for the whole text, so the document title 入库单 on the first page
        // does not count as a second 入库.
        QCOMPARE(texts.count(QStringLiteral("入库")), 1);   // merged title drawn once
        const auto rows = printtest::tableRows(doc, p);
        QCOMPARE(int(rows.size()), tableRows);
        const QStringList total = std::prev(rows.end())->second;
        QCOMPARE(total.value(0), QStringLiteral("合计:"));
        // Page totals: this page's rows only, the formatted amounts summed
        // as numbers.
        const int n = rowsPerPage[p];
        // On a page without lines the totals are blank rather than 0, and there is no first line
        // to compare, so the rest of the checks are passed over.
        if (n == 0) {
            QCOMPARE(total.value(1).trimmed(), QString());
            QCOMPARE(total.value(2).trimmed(), QString());
            continue;
        }
        // Row r has the quantity r, so the first page of the 18-row case totals 1 + ... + 9 = 45
        // and the second 10 + ... + 18 = 126. The amount is 1234.5 times 9 on both, shown as
        // 11,110.50.
        int quantity = 0;
        for (int r = first; r < first + n; ++r)
            quantity += r;
        QCOMPARE(total.value(1), QString::number(quantity));
        QCOMPARE(total.value(2), Format(1234.5 * n, "#,##0.00"));
        QCOMPARE(rows.begin()->second.value(0), QStringLiteral("纸%1").arg(first));
        QCOMPARE(rows.begin()->second.value(2), QStringLiteral("1,234.50"));
        first += n;
    }
    if (!qEnvironmentVariableIsEmpty("QORV_KEEP_PRINT"))
        writePdf(doc, qEnvironmentVariable("QORV_KEEP_PRINT") + QStringLiteral("/bill-%1.pdf").arg(dataRows));
    // Only alignment 6 prints right-aligned.
    for (const PrintOp& op : doc.page(0).ops)
        if (op.kind == PrintOpKind::TableCell && op.column == 1)
            QVERIFY(op.align & Qt::AlignRight);
        else if (op.kind == PrintOpKind::TableCell && op.column == 2)
            QVERIFY(op.align & Qt::AlignLeft);
}

// A printed column whose key no grid column carries takes its cells from
// the grid's first column (the row marks), not from nowhere.
void TstPrintDb::billColumnMissingFromGrid()
{
    Connection c = open();
    addBillLayout(c, 10);
    addPageSetupRow(c, "BILL", 9);
    Grid grid;
    fillDocument(grid, 2);
    BillPrintRequest r = billRequest(grid);
    // Grid column 1 no longer carries the key 001 that the layout asks for. The other keys are
    // unchanged, so the quantity in the next column must still come out right.
    r.columnKeys[1] = "999";
    DY_Tybbyldy preview(PrintProfile::forLibrary(Library::Keepdesk));
    QCOMPARE(BuildBillPrint(preview, c, r), BillPrintResult::Done);
    const auto rows = printtest::tableRows(preview.Tydy(), 0);
    QCOMPARE(rows.begin()->second.value(0), QStringLiteral("*"));
    QCOMPARE(rows.begin()->second.value(1), QStringLiteral("1"));
    QCOMPARE(std::prev(rows.end())->second.value(0), QStringLiteral("合计:"));
}

// The document print's status bar names the paper as its build's list does:
// Stockvale writes code 2 its own way, the others as the paper list.
void TstPrintDb::billPaperNames_data()
{
    // The build travels through the data table as an int and is cast back to Library in the test,
    // which spares registering the enum as a meta type.
    QTest::addColumn<int>("build");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("size");
    QTest::newRow("Stockvale, letter small")
        << int(Library::Stockvale) << 2 << QStringLiteral("纸张大小:Letter Small, 8tx 11 英寸");
    QTest::newRow("Buyvale, letter small")
        << int(Library::Buyvale) << 2 << QStringLiteral("纸张大小:Letter Small, 8?x 11 英寸");
    // The backslash is doubled in the source, so the expected text holds a backslash followed by
    // the digits 275, not one special character.
    QTest::newRow("Stockvale, letter extra")
        << int(Library::Stockvale) << 50 << QStringLiteral("纸张大小:Letter Extra 9 \\275 x 12 英寸");
}

void TstPrintDb::billPaperNames()
{
    QFETCH(int, build);
    QFETCH(int, code);
    QFETCH(QString, size);
    Connection c = open();
    addBillLayout(c, 10);
    addPageSetupRow(c, "BILL", code);
    Grid grid;
    fillDocument(grid, 2);
    DY_Tybbyldy preview(PrintProfile::forLibrary(Library(build)));
    QCOMPARE(BuildBillPrint(preview, c, billRequest(grid)), BillPrintResult::Done);
    QCOMPARE(preview.panelText(2), size);
}

void TstPrintDb::billTextsPrintLineByLine()
{
    Connection c = open();
    addBillLayout(c, 10);
    addPageSetupRow(c, "BILL", 9);
    c.exec("UPDATE Xt_Dybbcs SET paperscfx = 1 WHERE bbbm = 'BILL'");
    DY_Tybbyldy preview(PrintProfile::forLibrary(Library::Rootvale));
    BillPrintRequest r = billRequest(Grid());
    // billRequest() stored the address of a temporary grid that no longer exists after its
    // statement. The pointer is set to null before any use, as this print works from header fields
    // alone.
    r.grid = nullptr;
    r.title = QStringLiteral("客户档案");
    r.titleWidth = 2000;
    // Replaces the value of field 1 with three lines. Each must become a text of its own at the
    // same left edge, in order down the page.
    r.headerValues[1] = QStringLiteral("第一行\r\n第二行\r\n第三行");
    QCOMPARE(BuildBillTextsPrint(preview, c, r), BillPrintResult::Done);
    const PrintDocument& doc = preview.Tydy();
    QCOMPARE(doc.pageCount(), 1);
    // Keyed by the printed text, so that positions can be compared by content. Of two operations
    // with the same text, the later one would win.
    QMap<QString, QRectF> at;
    for (const PrintOp& op : doc.page(0).ops)
        if (op.kind == PrintOpKind::Text)
            at[op.text] = op.rect;
    QVERIFY(at.contains("第一行") && at.contains("第二行") && at.contains("第三行"));
    QCOMPARE(at["第二行"].left(), at["第一行"].left());
    QCOMPARE(at["第三行"].left(), at["第一行"].left());
    QVERIFY(at["第二行"].top() > at["第一行"].top());
    // The left margin of the page setup, 1000, plus the PrintLeft of field 1, 1500: the layout's
    // positions count from the margin, not from the paper's edge.
    QCOMPARE(at["第一行"].left(), 1000.0 + 1500.0);
    QVERIFY(!at.contains("备注:"));
    // Landscape: the title is centred on the long side.
    QCOMPARE(at["客户档案"].left(), doc.pageWidth() / 2 - 1000);
    QVERIFY(doc.pageWidth() > doc.pageHeight());
    QCOMPARE(preview.panelText(3), QStringLiteral("输出方向:横向"));
    QCOMPARE(preview.panelText(2), QStringLiteral("纸张大小:A4 210 x 297 毫米"));
}

// The header-field print of the libraries that carry it: the own paper size
// in the status bar with the sign's place before each number (page or paper
// measures by build), the orientation without a blank, and no print at all
// on a machine without a printer.
void TstPrintDb::billTextsStatusAndPrinterCheck_data()
{
    QTest::addColumn<int>("build");
    QTest::addColumn<QString>("size");
    // All three builds print the same stored size, 11906 by 16838, turned by orientation 1.
    // Rootvale names the paper as stored, the other two name the turned page, so their numbers
    // change places.
    QTest::newRow("Rootvale") << int(Library::Rootvale) << QStringLiteral("纸张大小: 11906 x  16838");
    QTest::newRow("Ordervale") << int(Library::Ordervale) << QStringLiteral("纸张大小: 16838 x  11906");
    QTest::newRow("Millvale") << int(Library::Millvale) << QStringLiteral("纸张大小: 16838 x  11906");
}

void TstPrintDb::billTextsStatusAndPrinterCheck()
{
    QFETCH(int, build);
    QFETCH(QString, size);
    Connection c = open();
    addBillLayout(c, 10);
    addPageSetupRow(c, "BILL", 256);
    c.exec("UPDATE Xt_Dybbcs SET paperscfx = 1 WHERE bbbm = 'BILL'");
    BillPrintRequest r = billRequest(Grid());
    r.grid = nullptr;
    r.title = QStringLiteral("客户档案");
    {
        DY_Tybbyldy preview(PrintProfile::forLibrary(Library(build)));
        QCOMPARE(BuildBillTextsPrint(preview, c, r), BillPrintResult::Done);
        QCOMPARE(preview.panelText(2), size);
        QCOMPARE(preview.panelText(3), QStringLiteral("输出方向:横向"));
    }
    overrideInstalledPrinters({});
    DY_Tybbyldy preview(PrintProfile::forLibrary(Library(build)));
    TestDialogScript script;
    script.message(QStringLiteral("本机未安装任何打印机!"));
    // The result is held until the printer list is restored, because a failed check would leave
    // the function with the list still empty for the next data row and test.
    const BillPrintResult result = BuildBillTextsPrint(preview, c, r);
    overrideInstalledPrinters({QStringLiteral("测试打印机")});
    QCOMPARE(result, BillPrintResult::NoPrinter);
    QVERIFY2(script.finished(), qPrintable(script.report()));
    // The printer check comes before any page is built, so the refused print leaves an empty
    // document.
    QCOMPARE(preview.Tydy().pageCount(), 0);
}

void TstPrintDb::billPrintAtOnce()
{
    Connection c = open();
    addBillLayout(c, 10);
    addPageSetupRow(c, "BILL", 9);
    Grid grid;
    fillDocument(grid, 12);
    QList<PrintJob> jobs;
    // Starts at -1 to tell a sink that was never called from a document without pages. The count
    // has to be taken inside the sink, as the preview is unloaded by the time PrintBill returns.
    int pages = -1;
    setPrinterSink([&](const PrintDocument& doc, const QString&, const PrintJob& job, const PrintProgress&) {
        pages = doc.pageCount();
        jobs << job;
        return true;
    });
    DY_Tybbyldy preview;
    QCOMPARE(PrintBill(preview, c, billRequest(grid), true), BillPrintResult::Done);
    clearPrinterSink();
    QCOMPARE(jobs.size(), 1);
    // 12 rows at 9 lines a page make pages of 9 and 3.
    QCOMPARE(pages, 2);
    QCOMPARE(jobs[0].toPage, 2);
    QCOMPARE(preview.Tydy().pageCount(), 0);   // unloaded after printing
}

QTEST_MAIN(TstPrintDb)
#include "tst_print_db.moc"
