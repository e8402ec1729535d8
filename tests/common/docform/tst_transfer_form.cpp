// The transfer window driven as a clerk drives it, on a fresh account set: a transfer typed into
// the boxes and cells, saved, audited (the generated issue and receipt written unaudited; stock
// moves only by their own audits), refused to change while audited, refused to unaudit while a
// generated document is audited, unaudited and deleted.

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "common/docform/kf_frm_dbd.h"
#include "common/docform/kf_frm_other_stock.h"
#include "common/frame/library_frame.h"
#include "common/layout/header_box_panel.h"
#include "common/stock/stock_store.h"
#include "common/controls/ftextbox.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"

using namespace qorv;
using test::cell;
using test::typeBox;
using test::typeCell;

namespace {

// The year and month must agree with accYear 2026 and accPeriod 5, which the first case sets by
// hand on its StockContext.
const QString kDate = QStringLiteral("2026-05-20");

// Saves with F6 and requires the given message. The script is created before the key is sent
// because the message appears during the save. As a template it serves both the other receipt and
// the transfer window.
template <typename Form>
void save(Form& f, const QString& message)
{
    TestDialogScript script;
    script.message(message);
    QTest::keyClick(&f, Qt::Key_F6);
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

} // namespace

// Both cases use one account set. The first follows quantities through stock and generated
// documents; the second checks how a request fills the window, and restores the warehouse flag it
// changes. Stock received by the first case stays on hand, but the second reads no stock figures.
class TstTransferForm : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    double stock(const char* warehouse, const char* material)
    {
        // SUM over no rows yields NULL, which COALESCE turns into 0, so a warehouse that has never
        // held the material reads as empty. The query binds the material first and the warehouse
        // second, the reverse of the parameter order.
        return conn->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = ?",
                            {QString::fromLatin1(material), QString::fromLatin1(warehouse)})
            .toDouble();
    }
    int generated()
    {
        // Counts only the issues and receipts that transfers generate, told apart by their
        // operation type. The other receipt typed in the first case lies in the same table and
        // must not be counted.
        return conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE OperType IN ('调拨出库', '调拨入库')").toInt();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBTRANSFERFORM"),
                                 {"Kf_DBD", "Kf_DBD_edit", "Kf_DBD_check", "Kf_OtherIn", "Kf_OtherIn_edit",
                                  "Kf_OtherIn_check"}));
        Connection& c = *conn;
        // Both warehouses start with ishqgl at 0; the second case switches it on for 02 to see
        // what that does to the grid's columns.
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('01', ?, 0), ('02', ?, 0)",
               {QStringLiteral("原料库"), QStringLiteral("车间库")});
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '01'), ('001', '02')");
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', ?), ('D2', ?)",
               {QStringLiteral("仓储部"), QStringLiteral("印刷车间")});
        // Q9 is the class the first case types into its other receipt.
        c.exec("INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName) VALUES ('Q9', ?)", {QStringLiteral("其它收发")});
        for (const char* m : {"M1", "M2"})
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice) VALUES (?, ?, 'A4', ?, 1, 0, 0, 0, 0, 0, 0)",
                   {QString::fromLatin1(m), QStringLiteral("物料") + QString::fromLatin1(m), QStringLiteral("张")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        startStockFrame();
        // Set after startStockFrame, which provides the frame, and again before each case because
        // init runs each time. The StockContext in the first case carries the same value, so the
        // window and the direct store calls work under the same option.
        frame->stockOptions().KF_Check = 1;
    }

    void transferTypedAuditedUnauditedDeleted()
    {
        {
            // Stock in the outgoing warehouse: an other receipt.
            auto r = test::openEntryForm<KF_FrmOtherIn>(*frame, 1000, 560);
            typeBox(*r, 1, QStringLiteral("01"));
            typeBox(*r, 5, QStringLiteral("Q9"));
            const int row = r->lines().fixedRows();
            typeCell(*r, row, "001", QStringLiteral("M1"));
            typeCell(*r, row, "007", QStringLiteral("10"));
            typeCell(*r, row + 1, "001", QStringLiteral("M2"));
            typeCell(*r, row + 1, "007", QStringLiteral("8"));
            save(*r, QStringLiteral("单据保存完毕! 单据号:"));
            QVERIFY(r->press(QStringLiteral("shsh")));
            QVERIFY(r->close());
        }
        // Auditing the receipt put 10 of M1 on hand in warehouse 01. All later stock figures for
        // M1 start from this 10.
        QCOMPARE(stock("01", "M1"), 10.0);
        auto f = test::openEntryForm<KF_FrmDBD>(*frame, 1100, 600);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(f->header().text(KF_FrmDBD::DateBox), kDate);
        typeBox(*f, KF_FrmDBD::DeptOutBox, QStringLiteral("D1"));
        typeBox(*f, KF_FrmDBD::WhOutBox, QStringLiteral("01"));
        QCOMPARE(f->header().text(KF_FrmDBD::WhOutBox), QStringLiteral("原料库"));
        typeBox(*f, KF_FrmDBD::DeptInBox, QStringLiteral("D2"));
        typeBox(*f, KF_FrmDBD::WhInBox, QStringLiteral("02"));
        typeBox(*f, KF_FrmDBD::RemarkBox, QStringLiteral("车间备料"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("物料M1"));
        typeCell(*f, row, "008", QStringLiteral("4"));
        typeCell(*f, row, "010", QStringLiteral("2"));
        // Amount from quantity and price: 4 × 2 = 8.00, with nothing typed in column 012.
        QCOMPARE(cell(*f, row, "012"), QStringLiteral("8.00"));
        typeCell(*f, row + 1, "001", QStringLiteral("M2"));
        typeCell(*f, row + 1, "008", QStringLiteral("3"));
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 id = f->documentId();
        QVERIFY(id != 0);
        QVERIFY(f->header().text(KF_FrmDBD::NumberBox).startsWith(QStringLiteral("DB")));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM KF_MoveSub WHERE MoveMainID = ?", {id}).toInt(), 2);
        // Saving stores the transfer's own two lines and nothing else; the issue and the receipt
        // come only with the audit.
        QCOMPARE(generated(), 0);

        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(f->header().text(KF_FrmDBD::AuditorBox), QStringLiteral("张三"));
        // One audit writes two documents, an issue from 01 and a receipt into 02. The stock must
        // still read 10 and 0, since both are unaudited.
        QCOMPARE(generated(), 2);
        QCOMPARE(stock("01", "M1"), 10.0);
        QCOMPARE(stock("02", "M1"), 0.0);
        test::keepShot(*f, QStringLiteral("transfer_audited"));
        // The generated documents audited as other issue and receipt: the stock moves, and the
        // transfer is no longer unaudited.
        StockContext sc;
        sc.options.KF_Check = 1;
        sc.operatorName = QStringLiteral("库管.李四");
        sc.accYear = 2026;
        sc.accPeriod = 5;
        // The transfer's row holds the ids of its two generated documents. They are read now,
        // while the transfer is audited, because the unaudit removes those documents.
        const qint64 receipt = conn->scalar("SELECT InMainId FROM KF_MoveMain WHERE MoveMainID = ?", {id}).toLongLong();
        const qint64 issue = conn->scalar("SELECT OutMainId FROM KF_MoveMain WHERE MoveMainID = ?", {id}).toLongLong();
        QVERIFY(auditStockDocument(*conn, otherIssuePolicy(), issue, sc).ok());
        QVERIFY(auditStockDocument(*conn, otherReceiptPolicy(), receipt, sc).ok());
        // The issue takes 4 from 01, so 10 - 4 = 6, and the receipt brings 4 of M1 and 3 of M2
        // into 02.
        QCOMPARE(stock("01", "M1"), 6.0);
        QCOMPARE(stock("02", "M1"), 4.0);
        QCOMPARE(stock("02", "M2"), 3.0);
        {
            TestDialogScript script;
            // This message concerns the generated documents, unlike the later one about the
            // transfer itself. The auditor box is checked afterwards to show that the refused
            // unaudit changed nothing.
            script.message(QStringLiteral("该单据的系统生成单据已审核,不能修改或删除!"));
            QVERIFY(f->press(QStringLiteral("shqs")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->header().text(KF_FrmDBD::AuditorBox), QStringLiteral("张三"));
        // The two audits are taken back in reverse order, receipt before issue. Only then can the
        // transfer be unaudited.
        QVERIFY(unauditStockDocument(*conn, otherReceiptPolicy(), receipt, sc).ok());
        QVERIFY(unauditStockDocument(*conn, otherIssuePolicy(), issue, sc).ok());
        {
            TestDialogScript script;
            // The generated documents are open again, but the transfer's own audit still blocks
            // F3.
            script.message(QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
            QTest::keyClick(f.get(), Qt::Key_F3);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(f->header().text(KF_FrmDBD::AuditorBox), QString());
        // The unaudit removes both generated documents. The stock is back at 10 and 0 because
        // their own audits had been undone before.
        QCOMPARE(generated(), 0);
        QCOMPARE(stock("01", "M1"), 10.0);
        QCOMPARE(stock("02", "M1"), 0.0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM KF_MoveMain").toInt(), 0);
        QVERIFY(f->close());
    }

    // A transfer request's number typed short is completed by the requests' rule; the checked
    // request fills the header (its warehouses then fixed) and replaces the lines; the request
    // is only read. Emptying the box starts a new transfer.
    void filledFromTransferRequest()
    {
        Connection& c = *conn;
        // With prefix RQ and a length of 4, a typed 25 is padded to 0025 and becomes RQ0025, the
        // number of the request inserted below.
        c.exec("UPDATE Gy_BillNumber SET Profix = 'RQ', CodeLen = 4, BillCodeMode = 0, Glida = 0 WHERE BillCode = '1418'");
        // Only the incoming warehouse gets the flag, so the two sides of the transfer must differ:
        // column 005 stays hidden and column 006 is shown.
        c.exec("UPDATE Gy_Warehouse SET ishqgl = 1 WHERE WhCode = '02'");
        // The request's date differs from the login's, so finding it in the date box proves that
        // it came from the request. The maker is stored with a prefix and a dot, of which the box
        // must show only the part after the dot.
        c.exec("INSERT INTO Kf_MoveApplyMain (MoveConsignBillMainID, BillNum, BillDate, OutDeptCode, InDeptCode, "
               "OutWhCode, InWhCode, remark, maker) VALUES (7, 'RQ0025', '2026-05-18 00:00:00', 'D1', 'D2', '01', "
               "'02', ?, ?)",
               {QStringLiteral("月底备料"), QStringLiteral("总部.李四")});
        // The first line gives the amount 5 × 1.5 = 7.5. The second has quantity 0, which the grid
        // must show as an empty cell.
        c.exec("INSERT INTO Kf_MoveApplySub (MoveConsignBillMainID, MoveConsignBillSubID, MNumber, Quantity, PlanPrice) "
               "VALUES (7, 1, 'M1', 5, 1.5), (7, 2, 'M2', 0, 0)");
        auto f = test::openEntryForm<KF_FrmDBD>(*frame, 1100, 600);
        HeaderBoxPanel& h = f->header();
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M2"));   // replaced by the request's lines
        typeBox(*f, KF_FrmDBD::RequestBox, QStringLiteral("25"));
        QCOMPARE(h.text(KF_FrmDBD::RequestBox), QStringLiteral("RQ0025"));
        // Text and tag play different parts: the text is the completed number, the tag is the
        // request's key, 7. The department and warehouse boxes likewise show names and keep codes
        // in their tags.
        QCOMPARE(h.tag(KF_FrmDBD::RequestBox), QStringLiteral("7"));
        QCOMPARE(h.text(KF_FrmDBD::DateBox), QStringLiteral("2026-05-18"));
        QCOMPARE(h.tag(KF_FrmDBD::DeptOutBox), QStringLiteral("D1"));
        QCOMPARE(h.text(KF_FrmDBD::DeptInBox), QStringLiteral("印刷车间"));
        QCOMPARE(h.tag(KF_FrmDBD::WhOutBox), QStringLiteral("01"));
        QCOMPARE(h.text(KF_FrmDBD::WhInBox), QStringLiteral("车间库"));
        QVERIFY(!h.box(KF_FrmDBD::WhOutBox)->Enabled());
        QVERIFY(!h.box(KF_FrmDBD::WhInBox)->Enabled());
        QCOMPARE(h.text(KF_FrmDBD::RemarkBox), QStringLiteral("月底备料"));
        QCOMPARE(h.text(KF_FrmDBD::MakerBox), QStringLiteral("李四"));
        LineGrid& g = f->lines();
        QVERIFY(g.colHidden(g.findColumn(QStringLiteral("005"))));
        QVERIFY(!g.colHidden(g.findColumn(QStringLiteral("006"))));
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("物料M1"));
        QCOMPARE(cell(*f, row, "008"), QStringLiteral("5"));
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("1.5"));
        QCOMPARE(cell(*f, row, "011"), QStringLiteral("7.5"));
        QCOMPARE(cell(*f, row + 1, "001"), QStringLiteral("M2"));
        QCOMPARE(cell(*f, row + 1, "008"), QString());
        // The request has two lines, so the third row must be unused; the M2 typed beforehand has
        // been replaced and not pushed down.
        QVERIFY(!f->lines().isLineUsed(row + 2));
        test::keepShot(*f, QStringLiteral("transfer_from_request"));

        // Emptied: a new transfer, every box empty again.
        {
            // The keys go to the real edit field: Delete removes the selected text, and Tab then
            // leaves the box as a clerk would.
            QLineEdit* field = h.box(KF_FrmDBD::RequestBox)->textField();
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClick(field, Qt::Key_Tab);
        }
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(h.text(KF_FrmDBD::RemarkBox), QString());
        QCOMPARE(cell(*f, row, "001"), QString());
        // Filling the transfer and emptying it again must leave both of the request's lines in
        // their table.
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Kf_MoveApplySub").toInt(), 2);
        // The cell editor is put away first, then fq gives up the new transfer so that the window
        // can close.
        f->lines().hideEditor();
        QVERIFY(f->press(QStringLiteral("fq")));
        QVERIFY(f->close());
        // Removes the request, lines before header, and sets ishqgl back to 0 for both warehouses,
        // as initTestCase had it.
        c.exec("DELETE FROM Kf_MoveApplySub");
        c.exec("DELETE FROM Kf_MoveApplyMain");
        c.exec("UPDATE Gy_Warehouse SET ishqgl = 0");
    }
};

QTEST_MAIN(TstTransferForm)
#include "tst_transfer_form.moc"
