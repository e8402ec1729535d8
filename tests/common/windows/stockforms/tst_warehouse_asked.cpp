// The warehouse a new stock document's lines wait for, on every stock window with a warehouse
// box: which of a character typed on the grid, a double click on a cell and F2 says
// "请先输入仓库!" (OK, error icon) and sends the clerk to the warehouse box instead of opening an
// editor, and which open the editor unasked; and that the grid itself is entered without a word
// where the window does not ask for the warehouse on entering it.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "common/forms/linegrid/line_grid.h"
#include "common/windows/stockforms/kf_frm_dbd.h"
#include "common/windows/stockforms/kf_frm_issue_apply.h"
#include "common/windows/stockforms/kf_frm_mate_out.h"
#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "common/windows/stockforms/kf_frm_pdd.h"
#include "common/windows/stockforms/kf_frm_sell_out.h"
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "libs/warehouse/opening/opening_forms.h"
#include "libs/warehouse/receipts/product_receipt_form.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/stock_window_fixture.h"

using namespace qorv;

namespace {

enum Window {
    PurchaseReceipt,
    MaterialIssue,
    ProductReceipt,
    OtherReceipt,
    OtherIssue,
    GoodsIssue,
    Consignment,
    OpeningReceipt,
    OpeningStock,
    TransferForm,
    IssueRequestForm,
    Count
};

enum Gesture { Typed, DoubleClick, F2 };

const QString kAsked = QStringLiteral("请先输入仓库!");

struct WindowCase
{
    Window window;
    const char* name;
    int warehouseBox;
    // The gestures that ask for the warehouse first (typed, double click, F2).
    bool asks[3];
    // Entering the grid with the box enabled and empty names the box first: the box is
    // disabled, so that the grid is reached anyway.
    bool entryAsks = false;
};

const QVector<WindowCase>& windowCases()
{
    static const QVector<WindowCase> cases = {
        {PurchaseReceipt, "purchase receipt", 3, {true, true, true}},
        {MaterialIssue, "material issue", 1, {true, true, true}, true},
        {ProductReceipt, "finished-product receipt", 1, {true, true, true}},
        {OtherReceipt, "other receipt", 1, {true, true, true}},
        {OtherIssue, "other issue", 1, {true, true, true}},
        {GoodsIssue, "finished-goods issue", 1, {true, true, true}},
        {Consignment, "consignment receipt", 3, {true, true, true}},
        {OpeningReceipt, "opening purchase receipt", 3, {true, true, true}},
        {OpeningStock, "opening stock", 1, {false, true, false}},
        {TransferForm, "transfer", KF_FrmDBD::WhOutBox, {true, true, false}},
        {IssueRequestForm, "issue request", KF_FrmIssueApply::WarehouseBox, {false, true, false}},
        {Count, "count", 1, {false, false, false}},
    };
    return cases;
}

const char* gestureName(Gesture g)
{
    static const char* const names[] = {"typed", "double click", "F2"};
    return names[g];
}

// The first column a clerk types into without a lookup or a list: the editor F2 opens there
// opens nothing else.
int plainColumn(LineGrid& g)
{
    for (int c = g.beginCol(); c < g.cols(); ++c) {
        const LayoutColumn& lc = g.layout().column(c);
        if (lc.Edit && !lc.Help && !lc.Combo && !lc.Boolean && !g.colHidden(c)
            && !g.cellRect(g.fixedRows(), c).isEmpty())
            return c;
    }
    return -1;
}

}   // namespace

class TstWarehouseAsked : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    std::unique_ptr<DocumentEntryForm> openWindow(Window w)
    {
        switch (w) {
        case PurchaseReceipt: return test::openEntryForm<KF_FrmStockIn>(*frame, 1200, 640);
        case MaterialIssue: return test::openEntryForm<KF_FrmMateOut>(*frame, 1200, 640);
        case ProductReceipt: return test::openEntryForm<stockvale::KF_FrmProductIn>(*frame, 1200, 640);
        case OtherReceipt: return test::openEntryForm<KF_FrmOtherIn>(*frame, 1200, 640);
        case OtherIssue: return test::openEntryForm<KF_FrmOtherOut>(*frame, 1200, 640);
        case GoodsIssue: return test::openEntryForm<KF_FrmSellOut>(*frame, 1200, 640);
        case Consignment: return test::openEntryForm<stockvale::Kf_Consignment>(*frame, 1200, 640);
        case OpeningReceipt: return test::openEntryForm<stockvale::KF_FrmStartStockIn>(*frame, 1200, 640);
        case OpeningStock: return test::openEntryForm<stockvale::KF_StartInput>(*frame, 1200, 640);
        case TransferForm: return test::openEntryForm<KF_FrmDBD>(*frame, 1200, 640);
        case IssueRequestForm: return test::openEntryForm<KF_FrmIssueApply>(*frame, 1200, 640);
        case Count: return test::openEntryForm<KF_FrmPDD>(*frame, 1200, 640);
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBWAREHOUSEASKED"),
                                 {"Kf_StockIn",     "Kf_StockIn_edit",    "Kf_MaterialOut",  "Kf_MaterialOut_edit",
                                  "Kf_ProductIn",   "Kf_ProductIn_edit",  "Kf_OtherIn",      "Kf_OtherIn_edit",
                                  "Kf_OtherOut",    "Kf_OtherOut_edit",   "Kf_SellOut",      "Kf_SellOut_edit",
                                  "Kf_Consignment", "Kf_ConsignmentEdit", "Kf_StartStockIn", "Kf_StartStockIn_edit",
                                  "Kf_StartInput",  "Kf_StartInput_edit", "Kf_DBD",          "Kf_DBD_edit",
                                  "KF_IssueApply",  "KF_IssueApply_edit", "Kf_PDD",          "Kf_PDD_edit"}));
        Connection& c = *conn;
        c.exec("UPDATE Gy_kjrlb SET beginflag = CASE WHEN Period = 1 THEN 1 ELSE 0 END");
        addWarehouse(QStringLiteral("01"), QStringLiteral("原料库"));
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, purunitname, ispurchase, issale, "
               "isproduce, stopflag, ispcgl, isbzqgl, IsGrade, IsAssiUnit, planprice, purinvcon1, purinvcon2, "
               "speakquan) VALUES ('M1', ?, 'A4', ?, ?, 1, 1, 1, 0, 0, 0, 0, 0, 2.5, 1, 1, 0)",
               {QStringLiteral("铜版纸"), QStringLiteral("张"), QStringLiteral("张")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init() { startStockFrame(); }

    // A new document with its warehouse box empty, each gesture on a plain cell of its first
    // line: asked, the message with the error icon, the focus in the warehouse box and no
    // editor; unasked, the editor opens (on the character typed).
    void gestureOnANewDocument_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("gesture");
        for (int w = 0; w < windowCases().size(); ++w)
            for (const Gesture g : {Typed, DoubleClick, F2})
                QTest::addRow("%s, %s", windowCases()[w].name, gestureName(g)) << w << int(g);
    }
    void gestureOnANewDocument()
    {
        QFETCH(int, window);
        QFETCH(int, gesture);
        const WindowCase& wc = windowCases()[window];
        const bool asked = wc.asks[gesture];
        auto f = openWindow(wc.window);
        QVERIFY(f);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        HeaderBoxPanel& h = f->header();
        QVERIFY(h.hasBox(wc.warehouseBox));
        QVERIFY(h.text(wc.warehouseBox).trimmed().isEmpty());
        if (wc.entryAsks)
            h.box(wc.warehouseBox)->setEnabled(false);
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        const int col = plainColumn(g);
        QVERIFY(col >= 0);
        g.setFocus();   // entering the grid says nothing here
        QVERIFY(g.hasFocus());
        g.select(row, col);
        {
            TestDialogScript script;
            if (asked)
                script.message(kAsked);
            switch (Gesture(gesture)) {
            case Typed: QTest::keyClick(&g, Qt::Key_1); break;
            case DoubleClick:
                QTest::mouseDClick(g.viewport(), Qt::LeftButton, {},
                                   g.viewport()->mapFrom(&g, g.cellRect(row, col).center()));
                break;
            case F2: QTest::keyClick(&g, Qt::Key_F2); break;
            }
            QVERIFY2(script.finished(), qPrintable(script.report()));
            if (asked) {
                QCOMPARE(script.log().size(), 1);
                QCOMPARE(script.log().first().text, kAsked);
                QCOMPARE(script.log().first().icon, int(kIconError));
            }
        }
        QLineEdit* editor = test::cellEditor(g);
        QCOMPARE(editor != nullptr, !asked);
        if (asked) {
            if (!wc.entryAsks)
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h.box(wc.warehouseBox)->textField()));
        } else {
            if (gesture == Typed)
                QCOMPARE(editor->text(), QStringLiteral("1"));
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        // Once the warehouse is named, every gesture opens the editor.
        h.box(wc.warehouseBox)->setEnabled(true);
        test::typeBox(*f, wc.warehouseBox, QStringLiteral("01"));
        g.setFocus();
        g.select(row, col);
        QTest::keyClick(&g, Qt::Key_F2);
        QVERIFY(test::cellEditor(g));
        QTest::keyClick(test::cellEditor(g), Qt::Key_Escape);
    }
};

QTEST_MAIN(TstWarehouseAsked)
#include "tst_warehouse_asked.moc"
