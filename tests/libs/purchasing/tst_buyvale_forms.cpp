// Buyvale's forms and routines driven as a user drives them: the buyer and
// document path dialogs, the document print read back from its PDF, the grid
// chart drawn from a list grid, and the module utilities.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "common/forms/chart/grid_chart.h"
#include "common/forms/controls/color_inputs.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/grid_layout.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/print/preview_window.h"
#include "libs/purchasing/cg_frm_person.h"
#include "libs/purchasing/cg_public.h"
#include "libs/purchasing/project_doc_path.h"
#include "libs/purchasing/purchasing_module.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/grid/grid.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "platform/settings/settings.h"
#include "tests/support/print_test_util.h"
#include "tests/support/key_rows.h"
#include "tests/support/library_fixture.h"

using namespace qorv;

namespace {

// The print layout of a receipt-notice-like document: report "CGBILL",
// grid "CGG" with the columns 001 物料, 002 数量 (summed, right-aligned), 003
// 已检 (a check-box column) and 004 金额 (summed), header field 1 供应商.
void addPrintLayout(Connection& c, int printDataRows)
{
    c.exec("DELETE FROM xt_grid WHERE Grid_Code = 'CGG'");
    c.exec("DELETE FROM Xt_BillGridPrint WHERE Grid_Code = 'CGG'");
    c.exec("DELETE FROM Xt_text_input WHERE Text_Group_Code = 'CGT'");
    c.exec("DELETE FROM Xt_BillTextPrint WHERE text_group_code = 'CGT'");
    c.exec("DELETE FROM Xt_Dybbcs WHERE bbbm = 'CGBILL'");
    struct Col
    {
        const char* key;
        int id;
        const char* title;
        int align;
        int sum;
    };
    const Col cols[] = {{"000", 0, "", 0, 0},
                        {"001", 1, "物料", 0, 0},
                        {"002", 2, "数量", 6, 1},
                        {"003", 3, "已检", 0, 0},
                        {"004", 4, "金额", 0, 1}};
    for (const Col& col : cols) {
        c.exec("INSERT INTO xt_grid (Grid_Code, ColIndex, ColId, FixRows, FixRowHeight, ColTitle1, ColAlignment, "
               "ColSum_Flag) VALUES ('CGG', ?, ?, 1, 300, ?, ?, ?)",
               {col.key, col.id, QString::fromUtf8(col.title), col.align, col.sum});
        c.exec(
            "INSERT INTO Xt_BillGridPrint (Grid_Code, ColIndex, PrintGridCode, PrintGridTop, PrintGridLeft, "
            "PrintDataRows, PrintDataRowHeight, BillTitlePrint, BillTitleLeft, BillTitleTop, PrintColWidth, YNPrint) "
            "VALUES ('CGG', ?, 'default', 1500, 200, ?, 300, ' 收料通知单 ', 3000, 100, 1500, 0)",
            {col.key, printDataRows});
    }
    c.exec("INSERT INTO Xt_text_input (Text_Group_Code, text_index, text_name) VALUES ('CGT', 1, '供应商')");
    c.exec("INSERT INTO Xt_BillTextPrint (text_group_code, text_index, PrintTextCode, PrintTop, PrintLeft, "
           "PrintLabelLeft, YNPrint) VALUES ('CGT', 1, 'default', 600, 1500, 0, 1)");
    c.exec("INSERT INTO Xt_Dybbcs (bbbm, bbmc, gdsczzl, bbbtfont, bbbtsize, bbsjqfont, bbsjqsize, zdmybbhs, zdxwz, "
           "sfmydy, sflxdy, bjjg, bbbxjg, papersize, PaperWidth, PaperHeight, paperscfx, bbzbj, bbybj, bbsbj, bbxbj) "
           "VALUES ('CGBILL', '采购收料单', 2, '黑体', '18', '宋体', '10.5', 40, 1, 1, 0, 3, 5, 256, 11906, 16838, 0, "
           "1000, 1100, 1200, 1300)");
}

// `lines` document lines marked "*": material, quantity r, checked on odd
// lines, amount "1,234.50".
void fillDocument(Grid& g, int lines)
{
    g.setCols(5);
    g.setFixedRows(1);
    g.setRows(1 + lines);
    g.setColDataType(3, Grid::DataTypeBoolean);
    g.setColFormat(4, "#,##0.00");
    for (int r = 1; r <= lines; ++r) {
        g.setTextMatrix(r, 0, "*");
        g.setTextMatrix(r, 1, QStringLiteral("纸%1").arg(r));
        g.setTextMatrix(r, 2, QString::number(r));
        g.setTextMatrix(r, 3, r % 2 ? QStringLiteral("True") : QStringLiteral("乱码"));
        g.setTextMatrix(r, 4, QStringLiteral("1,234.50"));
    }
}

BillPrintRequest request(const Grid& g)
{
    BillPrintRequest r;
    r.grid = &g;
    r.columnKeys = {"", "001", "002", "003", "004"};
    r.headerValues = {{1, QStringLiteral("东方纸业")}};
    r.gridCode = "CGG";
    r.textGroupCode = "CGT";
    r.reportCode = "CGBILL";
    r.printCode = "default";
    return r;
}

}   // namespace

class TstBuyvaleForms : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    LibraryFrame& frame()
    {
        LibraryFrame& f = buyvale::buyvaleFrame();
        QString error;
        if (!f.InitLibrary(&error))
            qFatal("Buyvale start-up failed: %s", qPrintable(error));
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSet(QStringLiteral("DBBUYF"));
        conn->exec("INSERT INTO Gy_Person (PersonCode, PersonName, DeptCode) VALUES ('P01', '张采购', '01'), "
                   "('P02', '李采购', '01')");
        conn->exec("INSERT INTO XT_GridChart (Chart_Code, grid_Fixedrows, grid_FixedCols, Chart_Titlete) "
                   "VALUES ('CG_TX', 2, 1, '采购统计')");
        loginName = QStringLiteral("采购.王五");
        saveLogin();
        overrideInstalledPrinters({QStringLiteral("测试打印机")});
    }

    void cleanupTestCase()
    {
        clearInstalledPrinters();
        closeAccountSet();
    }

    // The buyer typed by code (the apostrophe cannot be typed), checked on
    // leaving the box by Enter: the box shows the name and keeps the code.
    // F2 looks a buyer up by what was typed. OK hands code and name back;
    // an unknown buyer is refused with the layout's message; Cancel empties
    // both values.
    void buyerDialog()
    {
        buyvale::Cg_FrmPerson dialog(frame());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("采购员"));
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QLineEdit* box = dialog.lrText(0)->textField();
        box->setFocus();
        QTest::keyClicks(box, "P0'2");
        QCOMPARE(box->text(), QStringLiteral("P02"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(dialog.boxes().text(0), QStringLiteral("李采购"));
        QCOMPARE(dialog.boxes().tag(0), QStringLiteral("P02"));

        // F2 on a code typed in part.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, "P01");
        {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([](XT_TybmczFrm& f) {
                QTRY_COMPARE(f.CodeText()->text(), QStringLiteral("P01"));
                QCOMPARE(f.CzxsGrid()->rows(), 2);   // the title row and P01
                QTest::mouseClick(f.Command1(), Qt::LeftButton);
            });
            QTest::keyClick(box, Qt::Key_F2);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(dialog.boxes().text(0), QStringLiteral("张采购"));
        QCOMPARE(dialog.boxes().tag(0), QStringLiteral("P01"));
        QTest::mouseClick(dialog.Cmd_OK, Qt::LeftButton);
        QCOMPARE(dialog.str_PersonCode, QStringLiteral("P01"));
        QCOMPARE(dialog.str_PersonName, QStringLiteral("张采购"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // An unknown buyer: OK refuses with the layout's message.
        buyvale::Cg_FrmPerson second(frame());
        second.show();
        second.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&second));
        QLineEdit* box2 = second.lrText(0)->textField();
        box2->setFocus();
        QTest::keyClicks(box2, "X9");
        {
            TestDialogScript script;
            script.message(QStringLiteral("采购员不存在,请重新输入!"));
            QTest::mouseClick(second.Cmd_OK, Qt::LeftButton);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().first().title, QStringLiteral("采购管理"));
            QCOMPARE(script.log().first().icon, int(kIconError));
        }
        QVERIFY(second.isVisible());
        second.str_PersonName = QStringLiteral("旧值");
        QTest::mouseClick(second.Cmd_Cancel, Qt::LeftButton);
        QCOMPARE(second.str_PersonCode, QString());
        QCOMPARE(second.str_PersonName, QString());
        QVERIFY(!second.isVisible());
    }

    // The document path dialog: starts at the handed path, lists the files of
    // the chosen type whatever their letter case, and hands back the full
    // path; Cancel empties it; a path without a folder selects nothing.
    void documentPathDialog()
    {
        QTemporaryDir dir;
        for (const char* name : {"plan.doc", "Cost.DOC", "sheet.xls", "note.txt"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        HandOver& hand = frame().handOver();

        buyvale::Project_DocPath dialog(hand);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("文档编辑"));
        dialog.Documentpath = dir.filePath("plan.doc");
        dialog.show();
        QCOMPARE(dialog.FileName->text(), QStringLiteral("plan.doc"));
        QCOMPARE(dialog.FilePath->text(), dir.path());
        QStringList files;
        for (int i = 0; i < dialog.FileDocu->count(); ++i)
            files << dialog.FileDocu->item(i)->text();
        QCOMPARE(files, (QStringList {"Cost.DOC", "plan.doc"}));
        QVERIFY(!dialog.DirDocu->findItems("sub", Qt::MatchExactly).isEmpty());

        dialog.ComFileType->setCurrentIndex(1);
        QCOMPARE(dialog.FileDocu->count(), 1);
        QTest::mouseClick(dialog.FileDocu->viewport(), Qt::LeftButton, {},
                          dialog.FileDocu->visualItemRect(dialog.FileDocu->item(0)).center());
        QCOMPARE(dialog.FileName->text(), QStringLiteral("sheet.xls"));
        QTest::mouseClick(dialog.CmdOK, Qt::LeftButton);
        QCOMPARE(hand.code, dir.filePath("sheet.xls"));
        QCOMPARE(hand.name, hand.code);

        // Into the sub folder (no files), back out; Cancel empties the result.
        buyvale::Project_DocPath again(hand);
        again.show();
        QVERIFY(again.setFolder(dir.path()));
        again.DirDocu->setCurrentItem(again.DirDocu->findItems("sub", Qt::MatchExactly).first());
        emit again.DirDocu->itemActivated(again.DirDocu->currentItem());
        QCOMPARE(again.FilePath->text(), dir.filePath("sub"));
        QCOMPARE(again.FileDocu->count(), 0);
        QTest::mouseClick(again.CmdCancel, Qt::LeftButton);
        QCOMPARE(hand.code, QString());
        QCOMPARE(hand.name, QString());

        // A path without a folder part: nothing is selected, OK hands back
        // nothing. At the root no second "/" is written.
        buyvale::Project_DocPath bare(hand);
        QVERIFY(bare.setFolder(dir.path()));
        bare.Documentpath = QStringLiteral("plan.doc");
        bare.show();
        QCOMPARE(bare.FileName->text(), QString());
        QTest::mouseClick(bare.CmdOK, Qt::LeftButton);
        QCOMPARE(hand.code, QString());
        buyvale::Project_DocPath root(hand);
        root.show();
        QVERIFY(root.setFolder(QStringLiteral("/")));
        root.FileName->setText(QStringLiteral("x.doc"));
        QTest::mouseClick(root.CmdOK, Qt::LeftButton);
        QCOMPARE(hand.code, QStringLiteral("/x.doc"));
    }

    // Both dialogs' 确定 and 取消 at the right end of a row at their foot, Enter pressing
    // neither; the buyer's keys leave the focus in the box on a click.
    void dialogKeyRows()
    {
        buyvale::Cg_FrmPerson person(frame());
        buyvale::Project_DocPath path(frame().handOver());
        const struct
        {
            QDialog* dialog;
            QPushButton* ok;
            QStringList row;
        } cases[] = {
            {&person, person.Cmd_OK, {"~", "确定(&O) Cmd_OK plain", "取消(&C) Cmd_Cancel plain", "foot"}},
            {&path, path.CmdOK, {"~", "确定(&O) CmdOK plain", "取消(&C) CmdCancel plain", "foot"}},
        };
        for (const auto& c : cases)
            QCOMPARE(test::keyRow(*c.dialog, c.ok), c.row);
        QCOMPARE(person.Cmd_OK->focusPolicy(), Qt::TabFocus);
        QCOMPARE(person.Cmd_Cancel->focusPolicy(), Qt::TabFocus);
    }

    // Ten lines on pages of four lines and a totals row: three pages, each
    // titled and ending in its own totals; a check-box column prints "√" or
    // a blank; the amounts with group separators add up. Read back from the
    // PDF the preview writes.
    void documentPrintToPdf()
    {
        addPrintLayout(*conn, 5);
        Grid grid;
        fillDocument(grid, 10);
        LibraryFrame& f = frame();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
        QStringList status;
        int pages = 0;
        QString caption;
        std::map<std::pair<int, int>, QStringList> lastPage;
        {
            TestDialogScript script;
            script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                caption = p.windowTitle();
                status = QStringList {p.panelText(1), p.panelText(2), p.panelText(3)};
                pages = p.Tydy().pageCount();
                lastPage = printtest::tableRows(p.Tydy(), pages - 1);
                QString why;
                QVERIFY2(writePdf(p.Tydy(), pdf, {}, &why), qPrintable(why));
                p.key(QStringLiteral("fh"))->trigger();
            });
            QCOMPARE(buyvale::PrintBill(f, request(grid), false), BillPrintResult::Done);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(caption, QStringLiteral("报表预览_采购收料单"));
        QCOMPARE(status, (QStringList {"打印机:测试打印机", "纸张大小: 16838 x  11906", "输出方向:纵向"}));
        QCOMPARE(pages, 3);
        // The last page: two lines, two blank rows, the totals of its lines.
        QCOMPARE(int(lastPage.size()), 5);
        const QStringList total = std::prev(lastPage.end())->second;
        QCOMPARE(total.value(0), QStringLiteral("合计:"));
        QCOMPARE(total.value(1), QStringLiteral("19"));
        QCOMPARE(total.value(3), QStringLiteral("2,469.00"));
        QCOMPARE(lastPage.begin()->second.value(2), QStringLiteral("√"));              // line 9
        QCOMPARE(std::next(lastPage.begin())->second.value(2), QStringLiteral(" "));   // line 10, foreign text

        const QString text = printtest::pdfText(pdf);
        if (text.isEmpty())
            QSKIP("pdftotext is not installed");
        QCOMPARE(text.count(QStringLiteral("收料通知单")), 3);
        QCOMPARE(text.count(QStringLiteral("供应商:")), 3);
        QCOMPARE(text.count(QStringLiteral("东方纸业")), 3);
        QCOMPARE(text.count(QStringLiteral("合计:")), 3);
        QVERIFY2(text.contains(QStringLiteral("4,938.00")), qPrintable(text));   // four lines of 1,234.50
        QVERIFY2(text.contains(QStringLiteral("纸10")), qPrintable(text));
    }

    // Without totals the table ends after its lines; without a printer
    // nothing is built and the library's message says so.
    void documentPrintWithoutTotalsOrPrinter()
    {
        addPrintLayout(*conn, 5);
        Grid grid;
        fillDocument(grid, 3);
        BillPrintRequest r = request(grid);
        r.totals = false;
        DY_Tybbyldy preview(frame());
        QCOMPARE(BuildBillPrint(preview, frame().connection(), r), BillPrintResult::Done);
        const auto rows = printtest::tableRows(preview.Tydy(), 0);
        QCOMPARE(int(rows.size()), 4);
        QVERIFY(!printtest::pageTexts(preview.Tydy(), 0).contains(QStringLiteral("合计:")));

        overrideInstalledPrinters({});
        {
            TestDialogScript script;
            script.message(QStringLiteral("本机未安装任何打印机!"));
            QCOMPARE(buyvale::PrintBill(frame(), request(grid), false), BillPrintResult::NoPrinter);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().first().title, QStringLiteral("采购管理"));
        }
        overrideInstalledPrinters({QStringLiteral("测试打印机")});
    }

    // A chart from a list grid with two heading rows: the chooser names each
    // column by both headings; the picked columns become line series of the
    // picked rows, a grouped number charted whole and a text as 0. A chart
    // code without a definition is refused.
    void gridChart()
    {
        Grid grid;
        grid.setCols(3);
        grid.setFixedRows(2);
        grid.setFixedCols(1);
        grid.setRows(4);
        const QStringList cells[] = {
            {"", "数量", "金额"}, {"", "本月", "本月"}, {"纸张", "1,234", "abc"}, {"油墨", "20", "5.5"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                grid.setTextMatrix(r, c, cells[r][c]);
        LibraryFrame& f = frame();
        QList<ChartSeries> drawn;
        QString title;
        {
            TestDialogScript script;
            script.form<XT_TxItem>([](XT_TxItem& items) {
                QCOMPARE(items.windowTitle(), QStringLiteral("项目"));
                QCOMPARE(items.Item(0)->item(0)->text(), QStringLiteral("数量\\本月"));
                QCOMPARE(items.Item(1)->count(), 2);
                QTest::mouseClick(items.selectAll(0), Qt::LeftButton);
                QTest::mouseClick(items.selectAll(1), Qt::LeftButton);
                QTest::mouseClick(items.okButton(), Qt::LeftButton);
            });
            script.form<XT_TxfxFrm>([&](XT_TxfxFrm& w) {
                title = w.title();
                for (int i = 0; i < w.seriesCount(); ++i)
                    drawn << w.series(i);
                w.action(QStringLiteral("tc"))->trigger();
            });
            QVERIFY(buyvale::DrawGridChart(f, grid, QStringLiteral("CG_TX"), {0, 2}));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(title, QStringLiteral("采购统计"));
        QCOMPARE(drawn.size(), 2);
        QCOMPARE(drawn[0].title, QStringLiteral("数量\\本月"));
        QCOMPARE(drawn[0].type, int(ChartLine));
        QCOMPARE(drawn[0].points.size(), 2);
        QCOMPARE(drawn[0].points[0].label, QStringLiteral("纸张"));
        QCOMPARE(drawn[0].points[0].value, 1234.0);
        QCOMPARE(drawn[1].points[0].value, 0.0);
        QCOMPARE(drawn[1].points[1].value, 5.5);

        TestDialogScript script;
        script.message(QStringLiteral("图形基础设置错误！ "));
        QVERIFY(!buyvale::DrawGridChart(f, grid, QStringLiteral("NONE"), {}));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(script.log().first().icon, int(kIconError));
    }

    // The purchasing total row keeps a zero total; the input colours by edit state.
    void moduleUtilities()
    {
        Grid grid;
        grid.setCols(4);
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        grid.setRows(4);
        const QStringList cells[] = {
            {"", "A", "B", "C"}, {"0", "0", "0.00", "0"}, {"x", "甲", "0x", "0"}, {"0", "5", "0", "0"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                grid.setTextMatrix(r, c, cells[r][c]);
        GridLayout layout;
        layout.columns.resize(4);
        for (int c = 1; c < 4; ++c)
            layout.columns[c].ColIndex = QStringLiteral("00%1").arg(c);
        layout.columns[3].Sum = true;
        buyvale::AddSumRow(grid, layout, 1);
        QCOMPARE(grid.rows(), 5);
        QCOMPARE(grid.textMatrix(4, 1), QStringLiteral("合计"));
        QVERIFY(!grid.textMatrix(4, 3).isEmpty());   // the zero total is kept
        QCOMPARE(Val(grid.textMatrix(4, 3)), 0.0);

        FTextBox open, locked, disabled;
        locked.setLocked(true);
        disabled.setEnabled(false);
        const QVector<QWidget*> boxes {&open, &locked, nullptr, &disabled};
        ColorInputs(boxes, 0);
        QCOMPARE(open.BackColor(), QApplication::palette().color(QPalette::Base));
        QCOMPARE(locked.BackColor(), QApplication::palette().color(QPalette::Button));
        QCOMPARE(disabled.BackColor(), QApplication::palette().color(QPalette::Button));
        ColorInputs(boxes, 1);
        QCOMPARE(locked.BackColor(), QColor(255, 255, 255));
        ColorInputs(boxes, 1, {.lockedTintInEditMode = true});
        QCOMPARE(locked.BackColor(), QColor(235, 250, 242));
        QCOMPARE(open.BackColor(), QApplication::palette().color(QPalette::Base));
        ColorInputs(boxes, 7);
        QCOMPARE(locked.BackColor(), QApplication::palette().color(QPalette::Base));
    }
};

QTEST_MAIN(TstBuyvaleForms)
#include "tst_buyvale_forms.moc"
