// The print layout designer changing the layout of a document whose window
// is open: the window prints the header where the designer saved it, while
// the printed column widths are the window's own screen widths, which its
// print writes into the print layout first.

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "common/documents/stock/product_receipt.h"
#include "common/forms/print/preview_window.h"
#include "libs/warehouse/receipts/product_receipt_form.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "sysadmin/designer/print_designer.h"
#include "tests/support/print_test_util.h"
#include "tests/support/entry_form.h"
#include "tests/sysadmin/designer/surface_drag.h"
#include "tests/support/stock_window_fixture.h"

using namespace qorv;
using namespace qorv::keepdesk;
using designertest::drag;
using qorv::stockvale::KF_FrmProductIn;

namespace {

const QString kDate = QStringLiteral("2026-05-20");

}   // namespace

class TstPrintLayoutOpenForm : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    QTemporaryDir dir;

    // The window's preview written to `name`; empty when it did not print.
    QString printed(KF_FrmProductIn& f, const QString& name)
    {
        const QString pdf = dir.filePath(name);
        bool written = false;
        TestDialogScript preview;
        preview.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
            written = writePdf(p.Tydy(), pdf);
            p.key(QStringLiteral("fh"))->trigger();
        });
        if (!f.press(QStringLiteral("yl")) || !preview.finished() || !written)
            return {};
        return pdf;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBPRINTOPEN"), {"Kf_ProductIn", "Kf_ProductIn_edit"}));
        addWarehouse(QStringLiteral("01"), QStringLiteral("成品库"));
        conn->exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, isproduce, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice) VALUES ('P1', ?, 'A4', ?, 1, 0, 0, 0, 0, 0, 0)",
                   {QStringLiteral("画册"), QStringLiteral("本")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
        overrideInstalledPrinters({QStringLiteral("测试打印机")});
    }
    void cleanupTestCase()
    {
        clearInstalledPrinters();
        closeStockWindows();
    }
    void init() { startStockFrame(); }

    void changedWhileTheWindowIsOpen()
    {
        Connection& c = *conn;
        const RecordSet design =
            c.query("SELECT BillName, Text_Group_Code, Grid_Code FROM xt_BillDesign WHERE BillCode = ?",
                    {productReceiptBillCode});
        QVERIFY(!design.isEmpty());
        const QString billName = design.first().string("BillName").trimmed();
        const QString group = design.first().string("Text_Group_Code").trimmed();
        const QString gridCode = design.first().string("Grid_Code").trimmed();
        // The designer lists a section's documents by the section's syscode; the template files
        // the product receipt under the warehouse section's.
        const QString section = c.scalar("SELECT syscode FROM gy_syscode WHERE sysnumb = '12'").toString().trimmed();
        QVERIFY(!section.isEmpty());
        QCOMPARE(c.scalar("SELECT system_code FROM xt_BillDesign WHERE BillCode = ?", {productReceiptBillCode})
                     .toString()
                     .trimmed(),
                 section);

        auto f = test::openEntryForm<KF_FrmProductIn>(*frame, 1200, 640);
        QCOMPARE(f->header().text(0), kDate);
        // A receipt saved, as a clerk saves it before printing.
        test::typeBox(*f, 1, QStringLiteral("01"));
        test::typeBox(*f, 5, QStringLiteral("02"));
        const int row = f->lines().fixedRows();
        test::typeCell(*f, row, "001", QStringLiteral("P1"));
        test::typeCell(*f, row, "007", QStringLiteral("10"));
        test::pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:")});
        QVERIFY(f->documentId() != 0);
        const QString before = printed(*f, QStringLiteral("before.pdf"));
        QVERIFY(!before.isEmpty());
        const QRectF dateBefore = printtest::wordBox(before, kDate);
        QVERIFY2(!dateBefore.isEmpty(), "the date is not on the printed page");

        // Keepdesk's designer moves the date one inch right and widens the
        // first printed column, and saves.
        XT_BillPrintDesign d(c, QStringLiteral("001 测试帐套"));
        d.setWindowState(Qt::WindowNoState);
        d.resize(1400, 900);
        d.show();
        d.chooseSection(d.Imgcbo_SysName()->findData(QStringLiteral("@") + section));
        d.ComboName()->setCurrentText(billName);
        d.chooseDocument();
        d.Command1_Click();
        QCOMPARE(d.loadedTextGroup(), group);
        LayoutDesignSurface& s = *d.surface();
        QVERIFY(s.boxShown(0));
        // The document has no print page size yet: the page is given one with
        // its edge bars first.
        drag(s.rightBar(), QPoint(800, 0), true);
        drag(s.bottomBar(), QPoint(0, 700), true);
        const BoxPlace place = s.boxPlace(0);
        const double left = place.left;
        drag(s.label(0), QPoint(96, 0));   // 1440 twips
        QCOMPARE(s.boxPlace(0).left, left + 1440);
        LayoutGrid& g = *s.grid();
        const int first = g.beginCol();
        const QString key = g.layout().column(first).ColIndex;
        const int designed = g.colWidth(first) + 720;
        g.setColWidth(first, designed);
        d.runKey(QStringLiteral("Save"));
        const QString widthSql =
            QStringLiteral("SELECT PrintColWidth FROM Xt_BillGridPrint WHERE Grid_Code = ? AND ColIndex = ? AND "
                           "PrintGridCode = 'default'");
        QCOMPARE(c.scalar(widthSql, {gridCode, key}).toInt(), designed);

        // The open window prints the date where the designer put it; its
        // columns print as wide as they are on its screen.
        const QString after = printed(*f, QStringLiteral("after.pdf"));
        QVERIFY(!after.isEmpty());
        const QRectF dateAfter = printtest::wordBox(after, kDate);
        QVERIFY2(std::abs(dateAfter.left() - dateBefore.left() - 72) < 1.0,
                 qPrintable(QStringLiteral("moved %1 pt").arg(dateAfter.left() - dateBefore.left())));
        // A label drag sets the box's top from the label's: the date prints
        // at the top the surface showed.
        const double down = (s.boxPlace(0).top - place.top) / 20;
        QVERIFY2(std::abs(dateAfter.top() - dateBefore.top() - down) < 0.5,
                 qPrintable(QStringLiteral("down %1 pt, shown %2").arg(dateAfter.top() - dateBefore.top()).arg(down)));
        const int screen = f->lines().colWidth(f->lines().findColumn(key));
        QVERIFY(screen != designed);
        QCOMPARE(c.scalar(widthSql, {gridCode, key}).toInt(), screen);
    }
};

QTEST_MAIN(TstPrintLayoutOpenForm)
#include "tst_print_layout_open_form.moc"
