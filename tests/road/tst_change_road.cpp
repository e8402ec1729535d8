// Documents changed after they were stored, walked through the windows as the clerk walks
// them: each document saved, opened again from its list, a header box and a line changed and
// saved, opened once more and read back, printed (the printed page holding the change), and
// audited. An audited document refuses the modify key with its own text; the purchase receipt,
// the delivery note and the sales order are unaudited, changed and saved again, and what the
// audits wrote elsewhere (the stock and the notice's received quantity, the work order's
// shipped quantity) goes back with the unaudit and follows the change. A sales return made
// from the changed note is changed from its list and audited (the note's returned quantity
// and the sales order line follow), then unaudited and deleted from its list; a second purchase
// receipt, receipt notice and delivery note, each changed after it was stored, are deleted in
// the receipt's and the notice's window and from the note list, and their sources get back
// what they had given.
//
// The purchase road and the sales road walk the documents typed once; this road walks them
// changed. With QORV_SCREENSHOT_DIR set every window is kept as a picture at each step.

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/print/preview_window.h"
#include "common/windows/workorder/work_order_form.h"
#include "libs/business/sales_returns/xs_q_quit_ware.h"
#include "platform/db/connection.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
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
using test::pressWith;
using test::typeBox;
using test::typeCell;
using test::typeInto;

namespace {

const QString kAuditedNoChange = QStringLiteral("该单据已审核确认,不能修改或删除!");
const QString kNoteSaved = QStringLiteral("单据存盘完毕! 发货单号:");
// The receipt list is its options alone and keeps the family's name.
const char* const kReceiptList = "DocumentListWindow";
const QString kOrderSaved = QStringLiteral("销售单保存完毕! 单号:");

}   // namespace

class TstChangeRoad : public QObject, public test::RoadWalk
{
    Q_OBJECT

    QString orderNumber, noticeNumber, noteNumber, salesOrder;
    QString returnNumber;
    qint64 order = 0, notice = 0, receipt = 0, note = 0, salesReturn = 0;

    double noticeReceived()
    {
        return value("SELECT FactReceiptQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND MNumber = 'M1'",
                     {notice})
            .toDouble();
    }
    double shipped() { return value("SELECT fhsl FROM YW_printGD WHERE scdh = 'SCD0001'").toDouble(); }
    // What the return's saves took from the note's line, and what its links give the sales
    // order line back.
    double noteReturned()
    {
        return value("SELECT backquantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {note}).toDouble();
    }
    double returnLinked()
    {
        return value("SELECT COALESCE(SUM(quantity), 0) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?",
                     {salesReturn})
            .toDouble();
    }
    // A column of the sales order line the note's line goes to.
    double orderLine(const char* column)
    {
        return conn
            ->scalar(QStringLiteral("SELECT %1 FROM Xs_OrderBillsub WHERE orderBillMainID = 1 AND orderBillsubID = 1")
                         .arg(QString::fromLatin1(column)))
            .toDouble();
    }

    // The list `listKey` (window `list`) opened as the shell opens it, its conditions confirmed
    // as they stand and its rows read; then driven by `clerk`.
    void inList(const QString& classId, const char* listKey, const char* list,
                const std::function<void(DocumentListWindow&)>& clerk)
    {
        // The list closed outside an event loop goes before the next opening looks for it.
        auto gone = qScopeGuard([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
        openKey(
            classId, QString::fromLatin1(listKey), QString::fromLatin1(list), false,
            [&](QWidget& w) {
                auto& l = static_cast<DocumentListWindow&>(w);
                QVERIFY(QTest::qWaitFor([&] { return !l.Timer1->isActive(); }));
                l.finishLoad();
                l.resize(1150, 420);
                shot(l, QString::fromLatin1(listKey));
                clerk(l);
            },
            [&](TestDialogScript& s) {
                s.form<QueryDialog>([&](QueryDialog& q) {
                    shot(q, QString::fromLatin1(listKey) + QStringLiteral("_query"));
                    q.QdCommand->click();
                });
            });
    }

    // The document `id` opened from the list `listKey` (window `list`) in its entry window
    // `window` (modal) and driven by `clerk`. A clerk who changed it answers the list's
    // refresh question.
    void fromList(const QString& classId, const char* listKey, const char* list, qint64 id, const char* window,
                  const std::function<void(DocumentEntryForm&)>& clerk, bool changes = true)
    {
        inList(classId, listKey, list, [&](DocumentListWindow& l) {
            QVERIFY2(l.selectId(id), qPrintable(QString::number(id)));
            TestDialogScript script;
            script.form(QString::fromLatin1(window), [&](QWidget& f) {
                f.resize(1150, 620);
                clerk(static_cast<DocumentEntryForm&>(f));
                f.close();
            });
            if (changes)
                script.message(QStringLiteral("发生变化,是否刷新"), kAnswerOk);
            l.OpenSelected();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        });
    }

    // The document `id` deleted by the list's 删除 key, its question answered OK.
    void deletedFromList(const QString& classId, const char* listKey, const char* list, qint64 id,
                         const QString& question)
    {
        inList(classId, listKey, list, [&](DocumentListWindow& l) {
            QVERIFY2(l.selectId(id), qPrintable(QString::number(id)));
            TestDialogScript script;
            script.message(question, kAnswerOk);
            l.runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QVERIFY(!l.selectId(id));
        });
    }

    // The sales order list, the row of `salesOrder` current, driven by `clerk`; the list gone
    // before the next opening.
    void inSalesOrderList(const std::function<void(DocumentListWindow&)>& clerk)
    {
        auto gone = qScopeGuard([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
        RoadWalk::inSalesOrderList(salesOrder, clerk);
    }

    // The sales order of the current row opened by the list's 修改 and driven by `clerk`; the
    // list reads its rows again by itself when the order was saved.
    static void openSalesOrder(DocumentListWindow& l, const std::function<void(FrmGongDan&)>& clerk)
    {
        TestDialogScript script;
        script.form(QStringLiteral("frmXSDD"), [&](QWidget& w) {
            clerk(static_cast<FrmGongDan&>(w));
            w.close();
        });
        l.runKey(QStringLiteral("xg"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // The texts of the first page that the print key `key` of `f` previews, kept as a PDF
    // beside the pictures.
    QString printed(DocumentEntryForm& f, const char* key, const QString& name)
    {
        QString texts;
        TestDialogScript script;
        script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
            QVERIFY(p.Tydy().pageCount() > 0);
            texts = printtest::pageTexts(p.Tydy(), 0).join(QLatin1Char('|'));
            if (!test::screenshotDir().isEmpty())
                writePdf(p.Tydy(), QDir(test::screenshotDir()).filePath(name + QStringLiteral(".pdf")));
            p.close();
        });
        f.press(QString::fromLatin1(key));
        if (!script.finished())
            QTest::qFail(qPrintable(script.report()), __FILE__, __LINE__);
        return texts;
    }

    // A new delivery note of work order SCD0001 for customer C01 with `quantity` typed on its
    // line (the line offering `offered` first, when given), saved: its id and number.
    void savedDeliveryNote(const QString& quantity, qint64& id, QString& number, double offered = 0)
    {
        openForm(kOrdervaleClassId, QStringLiteral("ywgl_sdbilledit"), QStringLiteral("Xs_C_ConsignBill"),
                 [&](DocumentEntryForm& f) {
                     typeBox(f, 2, QStringLiteral("C01"));
                     typeBox(f, 6, QStringLiteral("01"));
                     const int row = f.lines().fixedRows();
                     typeCell(f, row, "009", QStringLiteral("SCD0001"));
                     if (offered > 0)
                         QCOMPARE(cell(f, row, "005").toDouble(), offered);
                     typeCell(f, row, "005", quantity);
                     number = f.header().text(1);
                     pressWith(f, "bc", {kNoteSaved + number});
                     id = f.documentId();
                 });
    }

    // Delivery note `id` opened from the note list, its line's quantity made `quantity` (its
    // amount then `amount`, when given) and saved.
    void deliveryNoteChanged(qint64 id, const QString& number, const QString& quantity, double amount = 0)
    {
        fromList(kOrdervaleClassId, "ywgl_sdbilllist", "Xs_C_ConsignList", id, "Xs_C_ConsignBill",
                 [&](DocumentEntryForm& f) {
                     pressWith(f, "xg", {});
                     typeCell(f, f.lines().fixedRows(), "005", quantity);
                     if (amount > 0)
                         QCOMPARE(cell(f, f.lines().fixedRows(), "007").toDouble(), amount);
                     pressWith(f, "bc", {kNoteSaved + number});
                 });
    }

private slots:
    void initTestCase()
    {
        openRoad(QStringLiteral("DBCHANGEROAD"), QStringLiteral("张三"), QStringLiteral("采购"),
                 {"Cg_orderinput",     "Cg_orderinput_edit",    "Cg_orderinput_check", "Cg_orderlist",
                  "Cg_sllr",           "Cg_sllr_edit",          "Cg_sllr_check",       "Cg_xllb",
                  "Kf_StockIn",        "Kf_StockIn_edit",       "Kf_StockIn_check",    "Kf_StockInList",
                  "ywgl_sdbilledit",   "ywgl_sdbilllist",       "ywgl_fhEDIT",         "ywgl_fhCheck",
                  "ywgl_xxdd",         "ywgl_xsddxzgd",         "ywgl_xsddedit",       "ywgl_xxddlb",
                  "ywgl_xsddcxgd",     "ywgl_printGD",          "ywgl_gdsh",           "ywgl_gdqs",
                  "Xs_Q_QuitWareList", "Xs_Q_QuitWareListEdit", "Xs_Q_QuitWareEdit",   "Xs_Q_QuitWareCheck"},
                 QDate::currentDate().year());
        if (QTest::currentTestFailed())
            return;
        Connection& c = *conn;
        setOption("KF", "KF_Check", "1");
        // The lists show the documents of the makers the clerk's role sees: its own.
        c.exec("INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) VALUES ('01', '01')");
        c.exec("INSERT INTO Gy_Supplier (SupplierCode, SupplierName) VALUES ('S1', ?)", {QStringLiteral("华南纸业")});
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('01', ?, 0)", {QStringLiteral("原料库")});
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '01')");
        for (const char* m : {"M1", "M2"})
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, purunitname, primaryunitname, ispurchase, "
                   "stopflag, ispcgl, isbzqgl, IsGrade, IsAssiUnit, planprice, purinvcon1, purinvcon2, speakquan, "
                   "checktype) VALUES (?, ?, '787*1092', ?, ?, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, '0')",
                   {QString::fromLatin1(m), QStringLiteral("铜版纸") + QString::fromLatin1(m), QStringLiteral("张"),
                    QStringLiteral("张")});
        // The sales side: a customer and an audited work order of 100 books at 5 with its product.
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D01', ?)", {QStringLiteral("销售部")});
        c.exec("INSERT INTO Gy_Person (PersonCode, PersonName) VALUES ('P01', ?)", {QStringLiteral("李四")});
        c.exec("INSERT INTO Gy_Customer (CusCode, CusName, DeptCode, PersonCode, desaddress, ContactPerson, "
               "ContactType) VALUES ('C01', ?, 'D01', 'P01', ?, ?, '021-555')",
               {QStringLiteral("华光书局"), QStringLiteral("南京路 2 号"), QStringLiteral("王经理")});
        c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('0201', ?)", {QStringLiteral("画册")});
        c.exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('U1', ?)", {QStringLiteral("本")});
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, saleunitname, issale, isproduce, "
               "stopflag, ispcgl, isbzqgl, IsGrade, IsAssiUnit, planprice) "
               "VALUES ('P1', ?, 'A4', ?, ?, 1, 1, 0, 0, 0, 0, 0, 0)",
               {QStringLiteral("企业画册"), QStringLiteral("本"), QStringLiteral("本")});
        c.exec("INSERT INTO YW_printGD (scdh, khmc, yjsl, fhsl, ysdj, Checker) VALUES ('SCD0001', ?, 100, 0, 5, ?)",
               {QStringLiteral("华光书局"), QStringLiteral("张三")});
        c.exec("INSERT INTO yw_WLtoGD (gdh, MNumber) VALUES ('SCD0001', 'P1')");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), today);
    }

    void cleanupTestCase() { closeAccountSet(); }

    // The order of two lines saved; from the order list its remark and first line's 10 made 12
    // (amount 30) and saved again; opened once more it reads back so, prints so, is audited
    // and refuses the modify key.
    void purchaseOrderChanged()
    {
        openForm(kBuyvaleClassId, QStringLiteral("Cg_orderinput"), QStringLiteral("Cg_OrderInput"),
                 [&](DocumentEntryForm& f) {
                     typeBox(f, 2, QStringLiteral("S1"));
                     const int row = f.lines().fixedRows();
                     test::typeLine(f, row, {{"001", "M1"}, {"005", "10"}, {"006", "2.5"}});
                     test::typeLine(f, row + 1, {{"001", "M2"}, {"005", "4"}, {"006", "1"}});
                     orderNumber = f.header().text(1);
                     pressWith(f, "bc", {kSaved + orderNumber});
                     order = f.documentId();
                 });
        QVERIFY(order != 0);
        fromList(kBuyvaleClassId, "Cg_orderlist", "Cg_OrderList", order, "Cg_OrderInput", [&](DocumentEntryForm& f) {
            const int row = f.lines().fixedRows();
            QCOMPARE(cell(f, row, "005").toDouble(), 10.0);
            pressWith(f, "xg", {});
            f.header().setText(5, QStringLiteral("第二次保存"));
            typeCell(f, row, "005", QStringLiteral("12"));
            QCOMPARE(cell(f, row, "007").toDouble(), 30.0);
            pressWith(f, "bc", {kSaved + orderNumber});
        });
        fromList(kBuyvaleClassId, "Cg_orderlist", "Cg_OrderList", order, "Cg_OrderInput", [&](DocumentEntryForm& f) {
            const int row = f.lines().fixedRows();
            QCOMPARE(f.header().text(1), orderNumber);
            QCOMPARE(f.header().text(5), QStringLiteral("第二次保存"));
            QCOMPARE(test::shownLineTexts(f, "005", "006", "007"),
                     (QStringList {QStringLiteral("M1 12x2.5=30"), QStringLiteral("M2 4x1=4")}));
            QCOMPARE(cell(f, row + 1, "001"), QStringLiteral("M2"));
            const QString page = printed(f, "dy", QStringLiteral("purchase_order_changed"));
            QVERIFY2(page.contains(QStringLiteral("第二次保存")) && page.contains(QStringLiteral("|12|")),
                     qPrintable(page));
            QVERIFY(f.press(QStringLiteral("shsh")));
            QCOMPARE(f.header().text(7), QStringLiteral("张三"));
            pressWith(f, "xg", {kAuditedNoChange});
            shot(f, QStringLiteral("purchase_order_audited"));
        });
        QCOMPARE(value("SELECT Quantity FROM Cg_OrderFormSub WHERE OrderFormMainID = ? AND MNumber = 'M1'", {order})
                     .toDouble(),
                 12.0);
    }

    // The notice of the order's 12 and 4, the first line cut to 8, saved; from the notice list
    // its remark and 8 made 9 (the order's noticed quantity follows), read back, printed,
    // audited; the modify key refused.
    void receiptNoticeChanged()
    {
        QVERIFY(order != 0);
        openKey(kBuyvaleClassId, QStringLiteral("Cg_sllr"), QStringLiteral("Cg_GoodsInput"), false, [&](QWidget& w) {
            w.resize(1150, 620);
            auto& f = static_cast<DocumentEntryForm&>(w);
            typeBox(f, 3, orderNumber);
            typeBox(f, 8, QStringLiteral("01"));
            typeCell(f, f.lines().fixedRows(), "006", QStringLiteral("8"));
            noticeNumber = f.header().text(1);
            pressWith(f, "bc", {kSaved + noticeNumber});
            notice = f.documentId();
        });
        QVERIFY(notice != 0);
        fromList(kBuyvaleClassId, "Cg_xllb", "Cg_GoodsInputList", notice, "Cg_GoodsInput", [&](DocumentEntryForm& f) {
            pressWith(f, "xg", {});
            f.header().setText(12, QStringLiteral("通知改过"));
            typeCell(f, f.lines().fixedRows(), "006", QStringLiteral("9"));
            pressWith(f, "bc", {kSaved + noticeNumber});
        });
        QCOMPARE(
            value("SELECT AddupNoticeQuan FROM Cg_OrderFormSub WHERE OrderFormMainID = ? AND MNumber = 'M1'", {order})
                .toDouble(),
            9.0);
        fromList(kBuyvaleClassId, "Cg_xllb", "Cg_GoodsInputList", notice, "Cg_GoodsInput", [&](DocumentEntryForm& f) {
            QCOMPARE(f.header().text(12), QStringLiteral("通知改过"));
            QCOMPARE(test::shownLineTexts(f, "006", "007", "008"),
                     (QStringList {QStringLiteral("M1 9x2.5=22.5"), QStringLiteral("M2 4x1=4")}));
            const QString page = printed(f, "yl", QStringLiteral("receipt_notice_changed"));
            QVERIFY2(page.contains(QStringLiteral("通知改过")) && page.contains(QStringLiteral("22.50")),
                     qPrintable(page));
            QVERIFY(f.press(QStringLiteral("shsh")));
            QCOMPARE(f.header().text(14), QStringLiteral("张三"));
            pressWith(f, "xg", {QStringLiteral("该单据已审核确认,不能修改!")});
        });
    }

    // The receipt of the notice's 9, saved; from the receipt list cut to 7 and its remark set;
    // read back, printed, audited (stock 7, the notice's 7 received); the modify key refused.
    // Unaudited (stock and notice back to 0), cut to 6 and saved;
    // read back and audited again: stock 6, the notice's 6 received.
    void purchaseReceiptUnauditedAndChanged()
    {
        QVERIFY(notice != 0);
        openForm(kStockvaleClassId, QStringLiteral("Kf_StockIn"), QStringLiteral("KF_FrmStockIn"),
                 [&](DocumentEntryForm& f) {
                     typeBox(f, 0, noticeNumber);
                     typeBox(f, 5, QStringLiteral("01"));
                     QCOMPARE(cell(f, f.lines().fixedRows(), "011").toDouble(), 9.0);
                     pressWith(f, "bc", {kSaved});
                     receipt = f.documentId();
                 });
        QVERIFY(receipt != 0);
        const int remark = 10;
        fromList(kStockvaleClassId, "Kf_StockInList", kReceiptList, receipt, "KF_FrmStockIn",
                 [&](DocumentEntryForm& f) {
                     pressWith(f, "xg", {});
                     f.header().setText(remark, QStringLiteral("入库改过"));
                     typeCell(f, f.lines().fixedRows(), "011", QStringLiteral("7"));
                     QCOMPARE(cell(f, f.lines().fixedRows(), "009").toDouble(), 17.5);
                     pressWith(f, "bc", {kSaved});
                 });
        fromList(kStockvaleClassId, "Kf_StockInList", kReceiptList, receipt, "KF_FrmStockIn",
                 [&](DocumentEntryForm& f) {
                     const int row = f.lines().fixedRows();
                     QCOMPARE(f.header().text(remark), QStringLiteral("入库改过"));
                     QCOMPARE(test::shownLineTexts(f, "011", "008", "009"),
                              (QStringList {QStringLiteral("M1 7x2.5=17.5"), QStringLiteral("M2 4x1=4")}));
                     const QString page = printed(f, "yl", QStringLiteral("purchase_receipt_changed"));
                     QVERIFY2(page.contains(QStringLiteral("入库改过")) && page.contains(QStringLiteral("17.50")),
                              qPrintable(page));
                     QVERIFY(f.press(QStringLiteral("shsh")));
                     QCOMPARE(stockOf("01", "M1"), 7.0);
                     QCOMPARE(noticeReceived(), 7.0);
                     pressWith(f, "xg", {kAuditedNoChange});
                     shot(f, QStringLiteral("purchase_receipt_audited"));
                     QVERIFY(f.press(QStringLiteral("shqs")));
                     QCOMPARE(f.header().text(12), QString());
                     QCOMPARE(stockOf("01", "M1"), 0.0);
                     QCOMPARE(noticeReceived(), 0.0);
                     pressWith(f, "xg", {});
                     typeCell(f, row, "011", QStringLiteral("6"));
                     pressWith(f, "bc", {kSaved});
                 });
        fromList(kStockvaleClassId, "Kf_StockInList", kReceiptList, receipt, "KF_FrmStockIn",
                 [&](DocumentEntryForm& f) {
                     QCOMPARE(f.header().text(12), QString());
                     QCOMPARE(cell(f, f.lines().fixedRows(), "011").toDouble(), 6.0);
                     QVERIFY(f.press(QStringLiteral("shsh")));
                 });
        QCOMPARE(stockOf("01", "M1"), 6.0);
        QCOMPARE(noticeReceived(), 6.0);
        QCOMPARE(value("SELECT allMoney FROM Gy_InOutMain WHERE InOutMainID = ?", {receipt}).toDouble(), 19.0);
    }

    // A second receipt of what the notice has left of M1 (3), saved; from the receipt list cut
    // to 2 and saved (the notice's saved quantity 8); opened again from the list and deleted in
    // its window, which then shows the first receipt: the notice's saved quantity is the first
    // receipt's 6 again, the stock and the received quantity of its audit untouched.
    void purchaseReceiptChangedThenDeleted()
    {
        QVERIFY(receipt != 0);
        const auto saved = [&] {
            return value("SELECT SaveQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND MNumber = 'M1'", {notice})
                .toDouble();
        };
        QCOMPARE(saved(), 6.0);
        qint64 second = 0;
        openForm(kStockvaleClassId, QStringLiteral("Kf_StockIn"), QStringLiteral("KF_FrmStockIn"),
                 [&](DocumentEntryForm& f) {
                     typeBox(f, 0, noticeNumber);
                     typeBox(f, 5, QStringLiteral("01"));
                     const int row = f.lines().fixedRows();
                     QCOMPARE(test::shownLineTexts(f, "011", "008", "009"),
                              QStringList {QStringLiteral("M1 3x2.5=7.5")});
                     pressWith(f, "bc", {kSaved});
                     second = f.documentId();
                     QCOMPARE(cell(f, row, "011").toDouble(), 3.0);
                 });
        QVERIFY(second != 0);
        QCOMPARE(saved(), 9.0);
        fromList(kStockvaleClassId, "Kf_StockInList", kReceiptList, second, "KF_FrmStockIn", [&](DocumentEntryForm& f) {
            pressWith(f, "xg", {});
            typeCell(f, f.lines().fixedRows(), "011", QStringLiteral("2"));
            pressWith(f, "bc", {kSaved});
        });
        QCOMPARE(saved(), 8.0);
        fromList(kStockvaleClassId, "Kf_StockInList", kReceiptList, second, "KF_FrmStockIn", [&](DocumentEntryForm& f) {
            QCOMPARE(cell(f, f.lines().fixedRows(), "011").toDouble(), 2.0);
            pressWith(f, "sc", {QStringLiteral("请确认是否删除当前单据?")});
            QCOMPARE(f.documentId(), receipt);
        });
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ?", {second}).toInt(), 0);
        QCOMPARE(saved(), 6.0);
        QCOMPARE(noticeReceived(), 6.0);
        QCOMPARE(stockOf("01", "M1"), 6.0);
    }

    // A second notice of what the order still lacks of M1 (3), 2 typed, saved; from the notice
    // list made 3 (the order's noticed 12) and saved; opened again from the list and deleted in
    // its window, which then shows the first notice: the order's noticed quantity is the first
    // notice's 9 again, its arrived quantity (the first notice's audit) untouched.
    void receiptNoticeChangedThenDeleted()
    {
        QVERIFY(order != 0);
        const auto ordered = [&](const char* column) {
            return conn
                ->scalar(QStringLiteral("SELECT %1 FROM Cg_OrderFormSub WHERE OrderFormMainID = ? AND MNumber = 'M1'")
                             .arg(QString::fromLatin1(column)),
                         {order})
                .toDouble();
        };
        qint64 second = 0;
        QString number;
        openKey(kBuyvaleClassId, QStringLiteral("Cg_sllr"), QStringLiteral("Cg_GoodsInput"), false, [&](QWidget& w) {
            w.resize(1150, 620);
            auto& f = static_cast<DocumentEntryForm&>(w);
            typeBox(f, 3, orderNumber);
            typeBox(f, 8, QStringLiteral("01"));
            const int row = f.lines().fixedRows();
            QCOMPARE(cell(f, row, "001"), QStringLiteral("M1"));
            QCOMPARE(cell(f, row, "006").toDouble(), 3.0);
            typeCell(f, row, "006", QStringLiteral("2"));
            number = f.header().text(1);
            pressWith(f, "bc", {kSaved + number});
            second = f.documentId();
        });
        QVERIFY(second != 0);
        QCOMPARE(ordered("AddupNoticeQuan"), 11.0);
        fromList(kBuyvaleClassId, "Cg_xllb", "Cg_GoodsInputList", second, "Cg_GoodsInput", [&](DocumentEntryForm& f) {
            pressWith(f, "xg", {});
            typeCell(f, f.lines().fixedRows(), "006", QStringLiteral("3"));
            pressWith(f, "bc", {kSaved + number});
        });
        QCOMPARE(ordered("AddupNoticeQuan"), 12.0);
        fromList(kBuyvaleClassId, "Cg_xllb", "Cg_GoodsInputList", second, "Cg_GoodsInput", [&](DocumentEntryForm& f) {
            QCOMPARE(cell(f, f.lines().fixedRows(), "006").toDouble(), 3.0);
            pressWith(f, "sc", {QStringLiteral("请确认是否删除当前单据?")});
            QCOMPARE(f.documentId(), notice);
        });
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_PurReciptSub WHERE PurReciptMainID = ?", {second}).toInt(), 0);
        QCOMPARE(ordered("AddupNoticeQuan"), 9.0);
        QCOMPARE(ordered("AddupArriveQuan"), 9.0);
    }

    // The delivery note of the work order's 100, 60 shipped, saved; from the note list cut to
    // 50; read back, printed, audited (the work order's shipped 50); the modify key refused;
    // unaudited (shipped 0), cut to 40 and saved; read back unaudited.
    void deliveryNoteUnauditedAndChanged()
    {
        savedDeliveryNote(QStringLiteral("60"), note, noteNumber, 100);
        QVERIFY(note != 0);
        deliveryNoteChanged(note, noteNumber, QStringLiteral("50"), 250);
        fromList(kOrdervaleClassId, "ywgl_sdbilllist", "Xs_C_ConsignList", note, "Xs_C_ConsignBill",
                 [&](DocumentEntryForm& f) {
                     const int row = f.lines().fixedRows();
                     QCOMPARE(test::shownLineTexts(f, "005", "006", "007"),
                              QStringList {QStringLiteral("P1 50x5=250")});
                     QCOMPARE(cell(f, row, "004"), QStringLiteral("本"));
                     const QString page = printed(f, "dy", QStringLiteral("delivery_note_changed"));
                     QVERIFY2(page.contains(QStringLiteral("SCD0001")) && page.contains(QStringLiteral("贰佰伍拾元整")),
                              qPrintable(page));
                     pressWith(f, "shsh", {QStringLiteral("审核完毕!")});
                     QCOMPARE(shipped(), 50.0);
                     pressWith(f, "xg", {kAuditedNoChange});
                     shot(f, QStringLiteral("delivery_note_audited"));
                     pressWith(f, "shqs", {QStringLiteral("弃审完毕!")});
                     QCOMPARE(shipped(), 0.0);
                     pressWith(f, "xg", {});
                     typeCell(f, row, "005", QStringLiteral("40"));
                     pressWith(f, "bc", {kNoteSaved + noteNumber});
                 });
        fromList(
            kOrdervaleClassId, "ywgl_sdbilllist", "Xs_C_ConsignList", note, "Xs_C_ConsignBill",
            [&](DocumentEntryForm& f) {
                QCOMPARE(f.header().text(9), QString());
                QCOMPARE(cell(f, f.lines().fixedRows(), "005").toDouble(), 40.0);
            },
            false);
        QCOMPARE(shipped(), 0.0);
    }

    // The note of 40 audited again from its list, its line going to a sales order line that
    // counts the 40 consigned. From the return list a new return against the note (40
    // returnable), 15 typed and saved; from the list its remark set and 15 cut to 12, saved:
    // the note counts 12 returned and the return's sales order link -12, the order line not yet
    // moved. Read back, audited: the order line 12 less (28 for 140), the work order's shipped
    // 40 untouched; the modify key refused.
    void salesReturnChanged()
    {
        QVERIFY(note != 0);
        fromList(kOrdervaleClassId, "ywgl_sdbilllist", "Xs_C_ConsignList", note, "Xs_C_ConsignBill",
                 [&](DocumentEntryForm& f) { pressWith(f, "shsh", {QStringLiteral("审核完毕!")}); });
        QCOMPARE(shipped(), 40.0);
        conn->exec("INSERT INTO Xs_OrderBillsub (orderBillMainID, orderBillsubID, ConsignQuantity, ConsignMoney, "
                   "CapConsignMoney) VALUES (1, 1, 40, 200, 200)");
        conn->exec("INSERT INTO Xs_OrderConsign (ConsignBillMainID, consignbillsubid, orderBillMainID, orderBillsubID, "
                   "quantity) VALUES (?, 1, 1, 1, 40)",
                   {note});
        inList(kOrdervaleClassId, "Xs_Q_QuitWareList", "Xs_Q_QuitWareList", [&](DocumentListWindow& l) {
            TestDialogScript script;
            script.form<Xs_Q_QuitWare>([&](Xs_Q_QuitWare& f) {
                f.resize(1150, 620);
                // The list's conditions dialog, hidden, would otherwise keep the activation.
                test::activated(f);
                typeBox(f, Xs_Q_QuitWare::SourceBox, noteNumber);
                const int row = f.lines().fixedRows();
                QCOMPARE(cell(f, row, "001"), QStringLiteral("P1"));
                QCOMPARE(cell(f, row, "005").toDouble(), 40.0);
                typeCell(f, row, "006", QStringLiteral("15"));
                pressWith(f, "bc", {salesReturnSavedText});
                returnNumber = f.header().text(Xs_Q_QuitWare::NumberBox);
                salesReturn = f.documentId();
                f.close();
            });
            script.message(QStringLiteral("退货单发生变化,是否刷新退货单列表?"), kAnswerOk);
            l.runKey(QStringLiteral("xz"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        });
        QVERIFY(salesReturn != 0);
        QCOMPARE(noteReturned(), 15.0);
        fromList(kOrdervaleClassId, "Xs_Q_QuitWareList", "Xs_Q_QuitWareList", salesReturn, "Xs_Q_QuitWare",
                 [&](DocumentEntryForm& f) {
                     test::activated(f);
                     const int row = f.lines().fixedRows();
                     QCOMPARE(cell(f, row, "006").toDouble(), 15.0);
                     pressWith(f, "xg", {});
                     f.header().setText(Xs_Q_QuitWare::RemarkBox, QStringLiteral("退货改过"));
                     typeCell(f, row, "006", QStringLiteral("12"));
                     QCOMPARE(cell(f, row, "009").toDouble(), 60.0);
                     pressWith(f, "bc", {salesReturnSavedText + returnNumber});
                 });
        QCOMPARE(noteReturned(), 12.0);
        QCOMPARE(returnLinked(), -12.0);
        QCOMPARE(orderLine("ConsignQuantity"), 40.0);
        fromList(kOrdervaleClassId, "Xs_Q_QuitWareList", "Xs_Q_QuitWareList", salesReturn, "Xs_Q_QuitWare",
                 [&](DocumentEntryForm& f) {
                     QCOMPARE(f.header().text(Xs_Q_QuitWare::RemarkBox), QStringLiteral("退货改过"));
                     QCOMPARE(f.header().text(Xs_Q_QuitWare::SourceBox), noteNumber);
                     QCOMPARE(test::shownLineTexts(f, "006", "007", "009"), QStringList {QStringLiteral("P1 12x5=60")});
                     shot(f, QStringLiteral("sales_return_read_back"));
                     pressWith(f, "shsh", {salesReturnAuditDoneText});
                     QCOMPARE(f.header().text(Xs_Q_QuitWare::CheckerBox), QStringLiteral("张三"));
                     pressWith(f, "xg", {salesReturnLockedText});
                 });
        QCOMPARE(value("SELECT quantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {salesReturn}).toDouble(),
                 -12.0);
        QCOMPARE(orderLine("ConsignQuantity"), 28.0);
        QCOMPARE(orderLine("ConsignMoney"), 140.0);
        QCOMPARE(shipped(), 40.0);
    }

    // The changed return listed with its note, its 12 and its auditor, and refused by the
    // list's delete while audited; unaudited (the order line
    // 40 for 200 again) and deleted from the list: the note has nothing returned, the return's
    // links are gone and the note's own stay.
    void salesReturnDeletedFromList()
    {
        QVERIFY(salesReturn != 0);
        const QString question = QStringLiteral("请确认是否删除当前退货单?");
        inList(kOrdervaleClassId, "Xs_Q_QuitWareList", "Xs_Q_QuitWareList", [&](DocumentListWindow& l) {
            QVERIFY(l.selectId(salesReturn));
            const int row = l.CxbbGrid.row();
            QCOMPARE(l.cellText(row, QStringLiteral("003")), noteNumber);
            QCOMPARE(l.cellText(row, QStringLiteral("011")).toDouble(), 12.0);
            QCOMPARE(l.cellText(row, QStringLiteral("016")), QStringLiteral("张三"));
            TestDialogScript script;
            script.message(question, kAnswerOk);
            script.message(QStringLiteral("该退货单已审核,不能删除!"));
            l.runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QVERIFY(l.selectId(salesReturn));
        });
        fromList(kOrdervaleClassId, "Xs_Q_QuitWareList", "Xs_Q_QuitWareList", salesReturn, "Xs_Q_QuitWare",
                 [&](DocumentEntryForm& f) { pressWith(f, "shqs", {salesReturnUnauditDoneText}); });
        QCOMPARE(orderLine("ConsignQuantity"), 40.0);
        QCOMPARE(orderLine("ConsignMoney"), 200.0);
        deletedFromList(kOrdervaleClassId, "Xs_Q_QuitWareList", "Xs_Q_QuitWareList", salesReturn, question);
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {salesReturn}).toInt(),
                 0);
        QCOMPARE(noteReturned(), 0.0);
        QCOMPARE(returnLinked(), 0.0);
        QCOMPARE(value("SELECT SUM(quantity) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {note}).toDouble(),
                 40.0);
        QCOMPARE(orderLine("ConsignQuantity"), 40.0);
    }

    // A second note of the work order, 30, saved; from the note list made 25 and saved; deleted
    // from the list (its window keeps the delete key hidden): its lines are gone, the first
    // note and its sales order links stay, and the work order's shipped 40 is untouched (an
    // unaudited note shipped nothing).
    void deliveryNoteChangedThenDeleted()
    {
        qint64 second = 0;
        QString number;
        savedDeliveryNote(QStringLiteral("30"), second, number);
        QVERIFY(second != 0);
        deliveryNoteChanged(second, number, QStringLiteral("25"));
        QCOMPARE(value("SELECT quantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {second}).toDouble(),
                 25.0);
        deletedFromList(kOrdervaleClassId, "ywgl_sdbilllist", "Xs_C_ConsignList", second,
                        QStringLiteral("请确认是否删除当前发货单?"));
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {second}).toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {second}).toInt(), 0);
        QCOMPARE(value("SELECT quantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {note}).toDouble(), 40.0);
        QCOMPARE(value("SELECT SUM(quantity) FROM Xs_OrderConsign WHERE ConsignBillMainID = ?", {note}).toDouble(),
                 40.0);
        QCOMPARE(shipped(), 40.0);
    }

    // The sales order of 100 books for 500 saved; from its list it opens read-only, 修改 lets
    // its 100 become 120 for 720 (6 a book), saved; read back and printed so; audited in the
    // list, after which 修改 is refused with its text; unaudited in the list, 120 becomes 90.
    void salesOrderChanged()
    {
        openKey(kOrdervaleClassId, QStringLiteral("ywgl_xxdd"), QStringLiteral("frmXSDD"), true, [&](QWidget& w) {
            auto& f = static_cast<FrmGongDan&>(w);
            salesOrder = f.LrText(0)->Text();
            lookupFirst(f, 3);
            lookupFirst(f, 37);
            lookupFirst(f, 9);
            lookupFirst(f, 54);
            typeInto(f, 7, QStringLiteral("企业画册"));
            typeInto(f, 8, QStringLiteral("100"));
            typeInto(f, 31, QStringLiteral("500"));
            clickWith(f.jcbutton3, {kOrderSaved + salesOrder});
        });
        QVERIFY(!salesOrder.isEmpty());
        inSalesOrderList([&](DocumentListWindow& l) {
            openSalesOrder(l, [&](FrmGongDan& f) {
                QCOMPARE(f.LrText(8)->Text().toDouble(), 100.0);
                QVERIFY(!f.jcbutton3->isEnabled());
                clickWith(f.jcbutton8, {});
                QVERIFY(f.jcbutton3->isEnabled());
                typeInto(f, 8, QStringLiteral("120"));
                typeInto(f, 31, QStringLiteral("720"));
                QCOMPARE(f.LrText(29)->Text().toDouble(), 6.0);
                clickWith(f.jcbutton3, {kOrderSaved + salesOrder});
            });
        });
        inSalesOrderList([&](DocumentListWindow& l) {
            openSalesOrder(l, [&](FrmGongDan& f) {
                QCOMPARE(f.LrText(8)->Text().toDouble(), 120.0);
                QCOMPARE(f.LrText(29)->Text().toDouble(), 6.0);
                QCOMPARE(f.LrText(31)->Text().toDouble(), 720.0);
                shot(f, QStringLiteral("sales_order_read_back"));
                QString page;
                TestDialogScript script;
                script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                    page = printtest::pageTexts(p.Tydy(), 0).join(QLatin1Char('|'));
                    p.close();
                });
                f.jcbutton6->click();
                QVERIFY2(script.finished(), qPrintable(script.report()));
                QVERIFY2(page.contains(QStringLiteral("|120 本|")) && page.contains(QStringLiteral("柒佰贰拾元整")),
                         qPrintable(page));
            });
            TestDialogScript script;
            script.message(QStringLiteral("审核完毕!"));
            l.runKey(QStringLiteral("sh"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        });
        inSalesOrderList([&](DocumentListWindow& l) {
            openSalesOrder(l, [&](FrmGongDan& f) {
                clickWith(f.jcbutton8, {QStringLiteral("该工程单已审核确认,不允许修改!")});
                QVERIFY(!f.jcbutton3->isEnabled());
            });
            TestDialogScript script;
            script.message(QStringLiteral("弃审完毕!"));
            l.runKey(QStringLiteral("qs"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        });
        QCOMPARE(value("SELECT COALESCE(Checker, '') FROM YW_xsdd WHERE scdh = ?", {salesOrder}).toString(), QString());
        QCOMPARE(value("SELECT endCheck FROM YW_xsdd WHERE scdh = ?", {salesOrder}).toString(), QStringLiteral("张三"));
        inSalesOrderList([&](DocumentListWindow& l) {
            openSalesOrder(l, [&](FrmGongDan& f) {
                clickWith(f.jcbutton8, {});
                typeInto(f, 8, QStringLiteral("90"));
                clickWith(f.jcbutton3, {kOrderSaved + salesOrder});
            });
        });
        QCOMPARE(value("SELECT yjsl FROM YW_xsdd WHERE scdh = ?", {salesOrder}).toDouble(), 90.0);
    }
};

QTEST_MAIN(TstChangeRoad)
#include "tst_change_road.moc"
