// A purchase walked through the windows, each opened through its function key as the shell
// opens it: a purchase order typed, saved and audited; a receipt notice filled from the order by
// its number; the purchase receipt filled from the notice; a return notice filled from the
// receipt notice; the red purchase receipt filled from the return notice. Each saved and
// audited; between the steps the quantities each audit writes back to the document before it
// and the stock, up by the receipt and down by the red one.
//
// With QORV_SCREENSHOT_DIR set every window is kept as a picture at each step.

#include <QRadioButton>

#include "common/forms/layout/header_box_panel.h"
#include "platform/db/connection.h"
#include "tests/road/road_walk.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"

using namespace qorv;
using test::cell;
using test::kSaved;
using test::typeBox;
using test::typeCell;

namespace { }   // namespace

class TstPurchaseRoad : public QObject, public test::RoadWalk
{
    Q_OBJECT

    QString orderNumber, noticeNumber, returnNumber;
    qint64 order = 0, notice = 0, receipt = 0, returned = 0, redReceipt = 0;

    double stock()
    {
        return value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = 'M1' AND WhCode = '01'")
            .toDouble();
    }
    double noticeLine(const char* column, qint64 id)
    {
        return value(qPrintable(QStringLiteral("SELECT %1 FROM Cg_PurReciptSub WHERE PurReciptMainID = ?")
                                    .arg(QLatin1String(column))),
                     {id})
            .toDouble();
    }

    // A notice window (modeless) opened by `key`, driven by `clerk`.
    void openNotice(const char* key, const char* window, const std::function<void(DocumentEntryForm&)>& clerk)
    {
        openKey(kBuyvaleClassId, QString::fromLatin1(key), QString::fromLatin1(window), false, [&](QWidget& w) {
            w.resize(1150, 620);
            clerk(static_cast<DocumentEntryForm&>(w));
        });
    }

private slots:
    void initTestCase()
    {
        openRoad(QStringLiteral("DBPURCHASEROAD"), QStringLiteral("张三"), QStringLiteral("采购"),
                 {"Cg_orderinput", "Cg_orderinput_edit", "Cg_orderinput_check", "Cg_sllr", "Cg_sllr_edit",
                  "Cg_sllr_check", "Cg_thlr", "Cg_thlr_edit", "Cg_thlr_check", "Kf_StockIn", "Kf_StockIn_edit",
                  "Kf_StockIn_check"},
                 QDate::currentDate().year());
        if (QTest::currentTestFailed())
            return;
        Connection& c = *conn;
        c.exec("DELETE FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KF_Check'");
        c.exec("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) VALUES ('KF', "
               "'KF_Check', '1', 0)");
        c.exec("INSERT INTO Gy_Supplier (SupplierCode, SupplierName) VALUES ('S1', ?)", {QStringLiteral("华南纸业")});
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('01', ?, 0)", {QStringLiteral("原料库")});
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '01')");
        // Kept and bought in sheets; exempt from inspection.
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, purunitname, primaryunitname, ispurchase, stopflag, "
               "ispcgl, isbzqgl, IsGrade, IsAssiUnit, planprice, purinvcon1, purinvcon2, speakquan, checktype) "
               "VALUES ('M1', ?, '787*1092', ?, ?, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, '0')",
               {QStringLiteral("铜版纸"), QStringLiteral("张"), QStringLiteral("张")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), today);
    }

    void cleanupTestCase() { closeAccountSet(); }

    // The order: 10 sheets at 2.5 from the supplier; saved and audited.
    void purchaseOrder()
    {
        openForm(kBuyvaleClassId, QStringLiteral("Cg_orderinput"), QStringLiteral("Cg_OrderInput"),
                 [&](DocumentEntryForm& f) {
                     QCOMPARE(f.header().text(0), today);
                     typeBox(f, 2, QStringLiteral("S1"));
                     QCOMPARE(f.header().text(2), QStringLiteral("华南纸业"));
                     const int row = f.lines().fixedRows();
                     typeCell(f, row, "001", QStringLiteral("M1"));
                     typeCell(f, row, "005", QStringLiteral("10"));
                     typeCell(f, row, "006", QStringLiteral("2.5"));
                     QCOMPARE(cell(f, row, "007").toDouble(), 25.0);
                     orderNumber = f.header().text(1);
                     order = saveAndAudit(f, {kSaved + orderNumber}, 7, QStringLiteral("purchase_order"));
                 });
        QVERIFY(order != 0);
        QCOMPARE(value("SELECT Quantity FROM Cg_OrderFormSub WHERE OrderFormMainID = ?", {order}).toDouble(), 10.0);
    }

    // The receipt notice from the order's number: supplier and the order's 10 filled in; 8
    // announced into the warehouse; saved (the order's noticed quantity 8) and audited (its
    // arrived quantity 8).
    void receiptNotice()
    {
        QVERIFY(order != 0);
        openNotice("Cg_sllr", "Cg_GoodsInput", [&](DocumentEntryForm& f) {
            typeBox(f, 3, orderNumber);
            QCOMPARE(f.header().tag(3), QString::number(order));
            QCOMPARE(f.header().text(4), QStringLiteral("华南纸业"));
            typeBox(f, 8, QStringLiteral("01"));
            const int row = f.lines().fixedRows();
            QCOMPARE(cell(f, row, "001"), QStringLiteral("M1"));
            QCOMPARE(cell(f, row, "006").toDouble(), 10.0);
            typeCell(f, row, "006", QStringLiteral("8"));
            QCOMPARE(cell(f, row, "008").toDouble(), 20.0);
            noticeNumber = f.header().text(1);
            notice = saveAndAudit(f, {kSaved + noticeNumber}, 14, QStringLiteral("receipt_notice"));
        });
        QVERIFY(notice != 0);
        QCOMPARE(value("SELECT AddupNoticeQuan FROM Cg_OrderFormSub WHERE OrderFormMainID = ?", {order}).toDouble(),
                 8.0);
        QCOMPARE(value("SELECT AddupArriveQuan FROM Cg_OrderFormSub WHERE OrderFormMainID = ?", {order}).toDouble(),
                 8.0);
    }

    // The purchase receipt from the notice: warehouse, supplier and the 8 to receive filled in;
    // saved and audited: stock 8, the notice's received quantity 8.
    void purchaseReceipt()
    {
        QVERIFY(notice != 0);
        openForm(kStockvaleClassId, QStringLiteral("Kf_StockIn"), QStringLiteral("KF_FrmStockIn"),
                 [&](DocumentEntryForm& f) {
                     typeBox(f, 0, noticeNumber);
                     QCOMPARE(f.header().tag(0), QString::number(notice));
                     QCOMPARE(f.header().text(3), QStringLiteral("原料库"));
                     QCOMPARE(f.header().text(4), QStringLiteral("华南纸业"));
                     typeBox(f, 5, QStringLiteral("01"));
                     const int row = f.lines().fixedRows();
                     QCOMPARE(cell(f, row, "001"), QStringLiteral("M1"));
                     QCOMPARE(cell(f, row, "007").toDouble(), 8.0);
                     QCOMPARE(cell(f, row, "011").toDouble(), 8.0);
                     receipt = saveAndAudit(f, {kSaved}, 12, QStringLiteral("purchase_receipt"));
                 });
        QVERIFY(receipt != 0);
        QCOMPARE(stock(), 8.0);
        QCOMPARE(noticeLine("FactReceiptQuan", notice), 8.0);
    }

    // The return notice from the receipt notice: the 8 received offered, 3 sent back; saved (the
    // receipt notice's returned quantity 3, the return stored negative) and audited.
    void returnNotice()
    {
        QVERIFY(receipt != 0);
        openNotice("Cg_thlr", "Cg_GoodsOutput", [&](DocumentEntryForm& f) {
            typeBox(f, 2, noticeNumber);
            QCOMPARE(f.header().tag(2), QString::number(notice));
            QCOMPARE(f.header().tag(4), QString::number(order));
            const int row = f.lines().fixedRows();
            QCOMPARE(cell(f, row, "001"), QStringLiteral("M1"));
            QCOMPARE(cell(f, row, "006").toDouble(), 8.0);
            typeCell(f, row, "006", QStringLiteral("3"));
            f.lines().setFocus();
            returnNumber = f.header().text(1);
            returned = saveAndAudit(f, {kSaved + returnNumber}, 15, QStringLiteral("return_notice"));
        });
        QVERIFY(returned != 0);
        QCOMPARE(noticeLine("Quantity", returned), -3.0);
        QCOMPARE(noticeLine("Quantity", notice), 8.0);   // nothing goes back to the receipt notice
    }

    // The red purchase receipt from the return notice: the 3 to send back filled in; saved and
    // audited: stock 5, the return notice's quantity taken out.
    void redPurchaseReceipt()
    {
        QVERIFY(returned != 0);
        openForm(kStockvaleClassId, QStringLiteral("Kf_StockIn"), QStringLiteral("KF_FrmStockIn"),
                 [&](DocumentEntryForm& f) {
                     QTest::mouseClick(f.redOption(), Qt::LeftButton);
                     typeBox(f, 0, returnNumber);
                     QCOMPARE(f.header().tag(0), QString::number(returned));
                     QCOMPARE(f.header().text(3), QStringLiteral("原料库"));
                     typeBox(f, 5, QStringLiteral("01"));
                     const int row = f.lines().fixedRows();
                     QCOMPARE(cell(f, row, "001"), QStringLiteral("M1"));
                     QCOMPARE(qAbs(cell(f, row, "011").toDouble()), 3.0);
                     redReceipt = saveAndAudit(f, {kSaved}, 12, QStringLiteral("red_purchase_receipt"));
                 });
        QVERIFY(redReceipt != 0);
        QCOMPARE(value("SELECT RedBlueFlag FROM Gy_InOutMain WHERE InOutMainID = ?", {redReceipt}).toInt(), 1);
        QCOMPARE(stock(), 5.0);
        QCOMPARE(noticeLine("FactReceiptQuan", returned), -3.0);
    }
};

QTEST_MAIN(TstPurchaseRoad)
#include "tst_purchase_road.moc"
