// A sale walked through the windows, each opened through its function key as the shell opens
// it: a sales order typed and saved, audited in its list; a work order that takes the order over
// by its number, saved and audited in its list (the audit makes its product material); the
// product received against the work order; a delivery note of the work order for the customer;
// the finished-goods issue filled from the note; a sales return of part of the note, entered
// from the return list and audited. Between the steps what is stored and what the next window
// is filled with: the numbers that tie the documents, the quantities written back (the work
// order's shipped quantity, the order line's delivered quantity lowered by the return) and the
// stock, up by the receipt and down by the issue.
//
// With QORV_SCREENSHOT_DIR set every window is kept as a picture at each step.

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/windows/workorder/work_order_form.h"
#include "common/windows/workorder/work_order_list.h"
#include "common/documents/delivery/sales_return.h"
#include "libs/business/sales_returns/xs_q_quit_ware.h"
#include "platform/db/connection.h"
#include "tests/road/order_window_walk.h"
#include "tests/road/road_walk.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/typing.h"

using namespace qorv;
using ordervale::Xs_Q_QuitWare;
using test::cell;
using test::clickWith;
using test::kSaved;
using test::lookupFirst;
using test::typeBox;
using test::typeCell;
using test::typeInto;

class TstSalesRoad : public QObject, public test::RoadWalk
{
    Q_OBJECT

    QString salesOrder, workOrder, product, noteNumber;
    qint64 receipt = 0, note = 0, issue = 0;

    double stock()
    {
        return value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = '01'", {product})
            .toDouble();
    }

    // Opens the sales order list, its conditions confirmed as they stand (the login day), and
    // audits order `number` on its row.
    void auditInSalesOrderList(const QString& number)
    {
        inSalesOrderList(number, [](DocumentListWindow& l) {
            TestDialogScript script;
            script.message(QStringLiteral("审核完毕!"));
            l.runKey(QStringLiteral("sh"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        });
    }

private slots:
    void initTestCase()
    {
        openRoad(QStringLiteral("DBSALESROAD"), QStringLiteral("张三"), QStringLiteral("业务"),
                 {"ywgl_xxdd",         "ywgl_xsddxzgd",     "ywgl_xsddedit",      "ywgl_xxddlb",
                  "ywgl_xsddcxgd",     "ywgl_xsddsh",       "ywgl_printGD",       "ywgl_xzgd",
                  "ywgl_gdedit",       "ywgl_gdcx",         "ywgl_cxgd",          "ywgl_gdsh",
                  "ywgl_sdbilledit",   "ywgl_sdbilllist",   "ywgl_fhEDIT",        "ywgl_fhCheck",
                  "Kf_ProductIn",      "Kf_ProductIn_edit", "Kf_ProductIn_check", "Kf_SellOut",
                  "Kf_SellOut_edit",   "Kf_SellOut_check",  "Xs_Q_QuitWareList",  "Xs_Q_QuitWareListEdit",
                  "Xs_Q_QuitWareEdit", "Xs_Q_QuitWareCheck"},
                 QDate::currentDate().year());
        if (QTest::currentTestFailed())
            return;
        Connection& c = *conn;
        // Audits post stock; the work order is kept as the batch of the product.
        for (const auto& [item, v] : {std::pair {"KF_Check", "1"}, std::pair {"KF_Batch", "1"}}) {
            c.exec("DELETE FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = ?",
                   {QString::fromLatin1(item)});
            c.exec("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) VALUES ('KF', ?, ?, 0)",
                   {QString::fromLatin1(item), QString::fromLatin1(v)});
        }
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D01', ?)", {QStringLiteral("销售部")});
        c.exec("INSERT INTO Gy_Person (PersonCode, PersonName) VALUES ('P01', ?)", {QStringLiteral("李四")});
        c.exec(
            "INSERT INTO Gy_Customer (CusCode, CusName, DeptCode, PersonCode, desaddress, ContactPerson, ContactType) "
            "VALUES ('C01', ?, 'D01', 'P01', ?, ?, '021-555')",
            {QStringLiteral("华光书局"), QStringLiteral("南京路 2 号"), QStringLiteral("王经理")});
        c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('0201', ?)", {QStringLiteral("画册")});
        c.exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('U1', ?)", {QStringLiteral("本")});
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('01', ?, 1)", {QStringLiteral("成品库")});
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '01')");
        // The clerk's role sees the documents its own makers made (the return list's restriction).
        c.exec("INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) VALUES ('01', '01')");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), today);
    }

    void cleanupTestCase() { closeAccountSet(); }

    // The sales order: customer, product class, unit and warehouse from their lookups, name,
    // quantity 100 and the total 500 (5 a book); saved under its number, audited in its list.
    void salesOrderEntered()
    {
        openKey(kOrdervaleClassId, QStringLiteral("ywgl_xxdd"), QStringLiteral("frmXSDD"), true, [&](QWidget& w) {
            auto& f = static_cast<FrmGongDan&>(w);
            salesOrder = f.LrText(0)->Text();
            QVERIFY(salesOrder.startsWith(QStringLiteral("XSDD")));
            lookupFirst(f, 3);
            QCOMPARE(f.LrText(3)->Text(), QStringLiteral("华光书局"));
            lookupFirst(f, 37);
            lookupFirst(f, 9);
            lookupFirst(f, 54);
            typeInto(f, 7, QStringLiteral("企业画册"));
            typeInto(f, 8, QStringLiteral("100"));
            typeInto(f, 31, QStringLiteral("500"));
            QCOMPARE(f.LrText(29)->Text().toDouble(), 5.0);
            shot(f, QStringLiteral("sales_order_typed"));
            clickWith(f.jcbutton3, {QStringLiteral("销售单保存完毕! 单号:") + salesOrder});
            shot(f, QStringLiteral("sales_order_saved"));
        });
        QCOMPARE(value("SELECT yjsl FROM YW_xsdd WHERE scdh = ?", {salesOrder}).toDouble(), 100.0);
        QCOMPARE(value("SELECT COALESCE(Checker, '') FROM YW_xsdd WHERE scdh = ?", {salesOrder}).toString(), QString());
        auditInSalesOrderList(salesOrder);
        QCOMPARE(value("SELECT Checker FROM YW_xsdd WHERE scdh = ?", {salesOrder}).toString(), QStringLiteral("张三"));
    }

    // The work order takes the order over by its number (订单导入): customer, product, quantity
    // and price filled; saved naming the order; audited in the work order list, which marks the
    // order taken over and makes the product material.
    void workOrderFromSalesOrder()
    {
        QVERIFY(!salesOrder.isEmpty());
        openKey(kOrdervaleClassId, QStringLiteral("ywgl_printGD"), QStringLiteral("frmGongDan"), true, [&](QWidget& w) {
            auto& f = static_cast<FrmGongDan&>(w);
            workOrder = f.LrText(0)->Text();
            QVERIFY(workOrder.startsWith(QStringLiteral("SCD")));
            typeInto(f, 13, salesOrder);
            f.Command20->click();
            QCOMPARE(f.LrText(0)->Text(), workOrder);
            QCOMPARE(f.LrText(3)->Text(), QStringLiteral("华光书局"));
            QCOMPARE(f.LrText(7)->Text(), QStringLiteral("企业画册"));
            QCOMPARE(f.LrText(8)->Text().toDouble(), 100.0);
            QCOMPARE(f.LrText(29)->Text().toDouble(), 5.0);
            shot(f, QStringLiteral("work_order_from_sales_order"));
            clickWith(f.jcbutton3, {QStringLiteral("生产单保存完毕! 单号:") + workOrder});
        });
        QCOMPARE(value("SELECT ddbh FROM YW_printGD WHERE scdh = ?", {workOrder}).toString(), salesOrder);

        openKey(
            kOrdervaleClassId, QStringLiteral("ywgl_gdcx"), QStringLiteral("WorkOrderList"), false,
            [&](QWidget& w) {
                auto& l = static_cast<WorkOrderList&>(w);
                QVERIFY(QTest::qWaitFor([&] { return !l.Timer1->isActive(); }));
                QVERIFY2(l.selectOrder(workOrder), qPrintable(workOrder));
                l.resize(1150, 420);
                shot(l, QStringLiteral("work_order_list"));
                test::triggerWith(l, "sh", {QStringLiteral("审核完毕!")});
            },
            [](TestDialogScript& s) {
                s.form<WorkOrderQueryDialog>([](WorkOrderQueryDialog& q) { q.QdCommand->click(); });
            });
        QCOMPARE(value("SELECT Checker FROM YW_printGD WHERE scdh = ?", {workOrder}).toString(),
                 QStringLiteral("张三"));
        QCOMPARE(value("SELECT ifgddy FROM YW_xsdd WHERE scdh = ?", {salesOrder}).toInt(), 1);
        product = value("SELECT MNumber FROM yw_WLtoGD WHERE gdh = ?", {workOrder}).toString().trimmed();
        QVERIFY2(!product.isEmpty(), "the audit made no product");
        QCOMPARE(value("SELECT MName FROM Gy_Material WHERE MNumber = ?", {product}).toString(),
                 QStringLiteral("企业画册"));
    }

    // The product receipt: the work order typed into a line gives its product and price; 100
    // received, saved and audited: stock 100.
    void productReceived()
    {
        QVERIFY(!product.isEmpty());
        openForm(kStockvaleClassId, QStringLiteral("Kf_ProductIn"), QStringLiteral("KF_FrmProductIn"),
                 [&](DocumentEntryForm& f) {
                     QCOMPARE(f.header().text(0), today);
                     typeBox(f, 1, QStringLiteral("01"));
                     typeBox(f, 5, QStringLiteral("02"));
                     const int row = f.lines().fixedRows();
                     typeCell(f, row, "006", workOrder);
                     QCOMPARE(cell(f, row, "001"), product);
                     QCOMPARE(cell(f, row, "008").toDouble(), 5.0);
                     typeCell(f, row, "007", QStringLiteral("100"));
                     shot(f, QStringLiteral("product_receipt_typed"));
                     test::pressWith(f, "bc", {kSaved});
                     receipt = f.documentId();
                     QVERIFY(receipt != 0);
                     QCOMPARE(stock(), 0.0);
                     QVERIFY(f.press(QStringLiteral("shsh")));
                     QCOMPARE(f.header().text(8), QStringLiteral("张三"));
                     shot(f, QStringLiteral("product_receipt_audited"));
                 });
        QCOMPARE(stock(), 100.0);
    }

    // The delivery note for the customer: the work order in a line gives its product, the 100 it
    // has still to ship and its price; 60 shipped, saved and audited: the work order's shipped
    // quantity is 60.
    void deliveryNote()
    {
        QVERIFY(!product.isEmpty());
        openForm(kOrdervaleClassId, QStringLiteral("ywgl_sdbilledit"), QStringLiteral("Xs_C_ConsignBill"),
                 [&](DocumentEntryForm& f) {
                     typeBox(f, 2, QStringLiteral("C01"));
                     QCOMPARE(f.header().text(2), QStringLiteral("华光书局"));
                     typeBox(f, 6, QStringLiteral("01"));
                     const int row = f.lines().fixedRows();
                     typeCell(f, row, "009", workOrder);
                     QCOMPARE(cell(f, row, "001"), product);
                     QCOMPARE(cell(f, row, "005").toDouble(), 100.0);
                     QCOMPARE(cell(f, row, "006").toDouble(), 5.0);
                     typeCell(f, row, "005", QStringLiteral("60"));
                     QCOMPARE(cell(f, row, "007").toDouble(), 300.0);
                     shot(f, QStringLiteral("delivery_note_typed"));
                     noteNumber = f.header().text(1);
                     test::pressWith(f, "bc", {QStringLiteral("单据存盘完毕! 发货单号:") + noteNumber});
                     note = f.documentId();
                     QVERIFY(note != 0);
                     test::pressWith(f, "shsh", {QStringLiteral("审核完毕!")});
                     QCOMPARE(f.header().text(9), QStringLiteral("张三"));
                     shot(f, QStringLiteral("delivery_note_audited"));
                 });
        QCOMPARE(value("SELECT fhsl FROM YW_printGD WHERE scdh = ?", {workOrder}).toDouble(), 60.0);
        QCOMPARE(value("SELECT scdh FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {note}).toString().trimmed(),
                 workOrder);
    }

    // The finished-goods issue from the note: warehouse, customer and the 60 to issue filled in,
    // no batch for the product the audit made (kept without batch); saved and audited: stock 40,
    // the note's line issued.
    void finishedGoodsIssue()
    {
        QVERIFY(note != 0);
        openForm(kStockvaleClassId, QStringLiteral("Kf_SellOut"), QStringLiteral("KF_FrmSellOut"),
                 [&](DocumentEntryForm& f) {
                     typeBox(f, 0, noteNumber);
                     QCOMPARE(f.header().tag(0), QString::number(note));
                     QCOMPARE(f.header().text(1), QStringLiteral("成品库"));
                     QCOMPARE(f.header().text(3), QStringLiteral("华光书局"));
                     typeBox(f, 5, QStringLiteral("12"));
                     const int row = f.lines().fixedRows();
                     QCOMPARE(cell(f, row, "001"), product);
                     QCOMPARE(cell(f, row, "006"), QString());   // the product is kept without batch
                     QCOMPARE(cell(f, row, "007").toDouble(), 60.0);
                     QCOMPARE(cell(f, row, "011").toDouble(), 60.0);
                     shot(f, QStringLiteral("finished_goods_issue_filled"));
                     test::pressWith(f, "bc", {kSaved});
                     issue = f.documentId();
                     QVERIFY(issue != 0);
                     QCOMPARE(stock(), 100.0);
                     QVERIFY(f.press(QStringLiteral("shsh")));
                     QCOMPARE(f.header().text(12), QStringLiteral("张三"));
                     shot(f, QStringLiteral("finished_goods_issue_audited"));
                 });
        QCOMPARE(stock(), 40.0);
        QCOMPARE(value("SELECT emergequantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {note}).toDouble(),
                 60.0);
        QCOMPARE(value("SELECT Consignbillid FROM Gy_InOutMain WHERE InOutMainID = ?", {issue}).toString().trimmed(),
                 QString::number(note));
    }

    // 20 of the 60 come back: a new return from the return list, its number of the note typed
    // into box 2 fills customer and line (60 returnable); 20 typed, saved and audited. The sales
    // order line the note's line went to (a row of the account set's own, as is its link) has
    // 40 delivered; the note's line 20 returned; the work order's shipped quantity and the stock
    // are the return's business no more than they were the order line's.
    void salesReturn()
    {
        QVERIFY(note != 0);
        conn->exec("INSERT INTO Xs_OrderBillsub (orderBillMainID, orderBillsubID, ConsignQuantity, ConsignMoney, "
                   "CapConsignMoney) VALUES (1, 1, 60, 300, 300)");
        conn->exec("INSERT INTO Xs_OrderConsign (ConsignBillMainID, consignbillsubid, orderBillMainID, orderBillsubID, "
                   "quantity) SELECT ConsignBillMainID, ConsignBillSubID, 1, 1, quantity FROM Xs_ConsignBillSub "
                   "WHERE ConsignBillMainID = ?",
                   {note});
        qint64 returned = 0;
        openKey(
            kOrdervaleClassId, QStringLiteral("Xs_Q_QuitWareList"), QStringLiteral("Xs_Q_QuitWareList"), false,
            [&](QWidget& w) {
                auto& l = static_cast<DocumentListWindow&>(w);
                l.resize(1150, 420);
                TestDialogScript script;
                script.form<Xs_Q_QuitWare>([&](Xs_Q_QuitWare& f) {
                    f.resize(1150, 620);
                    test::activated(f);
                    typeBox(f, Xs_Q_QuitWare::SourceBox, noteNumber);
                    QCOMPARE(f.header().tag(Xs_Q_QuitWare::SourceBox), QString::number(note));
                    QCOMPARE(f.header().text(Xs_Q_QuitWare::CustomerBox), QStringLiteral("华光书局"));
                    const int row = f.lines().fixedRows();
                    QCOMPARE(cell(f, row, "001"), product);
                    QCOMPARE(cell(f, row, "005").toDouble(), 60.0);
                    typeCell(f, row, "006", QStringLiteral("20"));
                    QCOMPARE(cell(f, row, "009").toDouble(), 100.0);
                    shot(f, QStringLiteral("sales_return_typed"));
                    const QString number = f.header().text(Xs_Q_QuitWare::NumberBox);
                    test::pressWith(f, "bc", {salesReturnSavedText + number});
                    returned = f.documentId();
                    QVERIFY(returned != 0);
                    test::pressWith(f, "shsh", {salesReturnAuditDoneText});
                    QCOMPARE(f.header().text(Xs_Q_QuitWare::CheckerBox), QStringLiteral("张三"));
                    shot(f, QStringLiteral("sales_return_audited"));
                    f.close();
                });
                script.message(QStringLiteral("退货单发生变化,是否刷新退货单列表?"), kAnswerOk);
                l.runKey(QStringLiteral("xz"));
                QVERIFY2(script.finished(), qPrintable(script.report()));
                l.finishLoad();
                QVERIFY(l.selectId(returned));
                shot(l, QStringLiteral("sales_return_list"));
            },
            [](TestDialogScript& s) { s.form<QueryDialog>([](QueryDialog& q) { q.QdCommand->click(); }); });
        QVERIFY(returned != 0);
        QCOMPARE(value("SELECT quantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {returned}).toDouble(),
                 -20.0);
        QCOMPARE(value("SELECT backquantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {note}).toDouble(),
                 20.0);
        QCOMPARE(value("SELECT SUM(quantity) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {returned}).toDouble(),
                 -20.0);
        QCOMPARE(value("SELECT ConsignQuantity FROM Xs_OrderBillsub WHERE orderBillMainID = 1 AND orderBillsubID = 1")
                     .toDouble(),
                 40.0);
        QCOMPARE(value("SELECT ConsignMoney FROM Xs_OrderBillsub WHERE orderBillMainID = 1 AND orderBillsubID = 1")
                     .toDouble(),
                 200.0);
        QCOMPARE(value("SELECT fhsl FROM YW_printGD WHERE scdh = ?", {workOrder}).toDouble(), 60.0);
        QCOMPARE(stock(), 40.0);
    }
};

QTEST_MAIN(TstSalesRoad)
#include "tst_sales_road.moc"
