// The stock document windows as the operator's own server login (PostgreSQL), one document of
// each main kind: a purchase receipt, a material issue, an other receipt and issue, a transfer
// and a count. With the window's function in his role the document is saved and audited (the
// count posted) through the window, as his login; without it, where the map of rights to
// tables covers what the window writes (the transfer, the count), the server refuses the save,
// the window says its failed save and nothing is stored. On SQLite there is no login of his
// own: the documents save and audit as they always did.
//
// The books' stock tables are the server's to guard (database/server/stock_guards.h): as the
// clerk's own login, with psql's statements, the audit mark of a stock document, current stock
// and its moves, and a warehouse's count freeze are refused unless written as the programs
// write them (an audit or unaudit of a document, a count's activation, posting or undo, a
// writer of stock the server let in), each with the right its window checks, and the tables
// every stock save writes are not his to lock against the others' saves (LOCK TABLE); the
// windows' saves, changes, deletes, audits, unaudits and the count's states still work as his
// login. The server's delete of those rows asks what the window whose delete it is asks: its
// right, and for a document of the kind's own windows one of his warehouses.

#include <QScopeGuard>
#include <QTest>

#include <functional>

#include "common/forms/frame/library_frame.h"
#include "common/windows/stockforms/kf_frm_dbd.h"
#include "common/windows/stockforms/kf_frm_mate_out.h"
#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "common/windows/stockforms/kf_frm_pdd.h"
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "common/documents/payment/payment_ledger.h"
#include "common/documents/shipping/finished_goods_issue.h"
#include "common/documents/stock/current_stock.h"
#include "common/documents/stock/issue_request.h"
#include "common/documents/stock/material_issue.h"
#include "common/documents/stock/opening_documents.h"
#include "common/documents/stock/other_stock.h"
#include "common/documents/stock/product_receipt.h"
#include "common/documents/values/failure_texts.h"
#include "database/server/operator_grants.h"
#include "database/server/procedure_functions.h"
#include "database/server/stock_guards.h"
#include "database/account/operator_roles.h"
#include "database/procedures/stock_posting.h"
#include "database/procedures/warehouse_period.h"
#include "platform/db/db_error.h"
#include "platform/db/held_login.h"
#include "platform/db/procedure_text.h"
#include "database/procedures/template_procedures.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/settlement_rows.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/stock_kinds.h"
#include "tests/support/stock_window_fixture.h"

using namespace qorv;
using namespace qorv::test;

namespace {

// Rows of `names` (the column `column`) and "allowed": each with its right, then without.
void withAndWithoutItsRight(const char* column, std::initializer_list<const char*> names)
{
    QTest::addColumn<QString>(column);
    QTest::addColumn<bool>("allowed");
    for (const char* n : names) {
        QTest::newRow(qPrintable(QStringLiteral("%1 with its right").arg(QLatin1String(n))))
            << QString::fromLatin1(n) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 without").arg(QLatin1String(n))))
            << QString::fromLatin1(n) << false;
    }
}

// `sql` in the transaction of his audit of the unaudited document `id` through the audit's
// function (with his right: the transaction is marked), by default the other receipt 1, or of his
// claim of the rebuild's writer with its right.
QString inItsAudit(int id, const char* sql)
{
    return QStringLiteral("DO $$ BEGIN PERFORM xt_audit_stock(%1, 'x', 1); %2; END $$").arg(id).arg(QLatin1String(sql));
}
QString besideAnAudit(const char* sql) { return inItsAudit(1, sql); }
QString afterTheRebuildsMark(const char* sql)
{
    return QStringLiteral("DO $$ BEGIN PERFORM xt_stock_writer('rebuild'); %1; END $$").arg(QLatin1String(sql));
}

}   // namespace

class TstOwnLoginStockForms : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    double value(const char* sql) { return conn->scalar(QString::fromUtf8(sql)).toDouble(); }

    // The clerk's own login, as psql opens it with his password.
    Connection ownLogin()
    {
        return Connection::open(inst->connectionText(db), account::operatorRoleName(db, QStringLiteral("001")),
                                ownLoginPassword(QStringLiteral("own-login-pw")), inst->settings());
    }

    // The server's answer to a statement of the clerk's own login: empty when it ran, else the
    // SQLSTATE of its refusal.
    QString refusalOf(const QString& sql)
    {
        Connection own = ownLogin();
        try {
            Transaction tx(own);
            own.exec(sql);
            tx.commit();
        } catch (const DbError& e) {
            return e.nativeCode().isEmpty() ? e.text() : e.nativeCode();
        }
        return {};
    }

    // The same with the refusal's kind after its SQLSTATE where a procedure refused
    // ("QV001 receipts"); empty where it went through.
    QString refusalNamed(const QString& sql)
    {
        Connection own = ownLogin();
        try {
            Transaction tx(own);
            own.exec(sql);
            tx.commit();
        } catch (const DbError& e) {
            const QString refusal =
                e.text().section(QStringLiteral("qorv-refusal "), 1).section(QLatin1Char(' '), 0, 0);
            return (e.nativeCode() + QLatin1Char(' ') + refusal).trimmed();
        }
        return {};
    }

    // The books as the guarded statements could change them, in one text.
    QString books()
    {
        QStringList rows;
        for (
            const char* sql :
            {"SELECT InOutMainID, BillCode, COALESCE('[' || KFChecker || ']', 'NULL'), allMoney, WhCode, kjYear, "
             "Period, BillDate, ChalkitupMan, jieqing, ifJZ FROM Gy_InOutMain ORDER BY 1",
             "SELECT InOutMainID, InOutSubID, MNumber, QuanReceipt, BalanceQuan, AddupIssueQuan, ProductInQuan "
             "FROM Gy_InOutSub ORDER BY 1, 2",
             "SELECT MoveMainID, TRIM(COALESCE(Checker, '')), WhCode1, InMainId, OutMainId FROM KF_MoveMain ORDER BY 1",
             "SELECT MoveMainID, MoveSubID, Quan, InOutSubId1 FROM KF_MoveSub ORDER BY 1, 2",
             "SELECT WhCode, MNumber, EndQuan FROM Kf_NowQuan ORDER BY 1, 2, 3",
             "SELECT InOutMainID, MNumber, Quan FROM Kf_NowQuanMove ORDER BY 1, 2, 3",
             "SELECT MNumber, Quan FROM Kf_NowQuanAdjust ORDER BY 1, 2",
             "SELECT WhCode, FreezeFlag FROM Gy_Warehouse ORDER BY 1"})
            for (const Row& r : conn->query(QString::fromLatin1(sql))) {
                QStringList cells;
                for (int i = 0; i < r.columnCount(); ++i)
                    cells << r.string(i).trimmed();
                rows << cells.join(QLatin1Char('|'));
            }
        return rows.join(QLatin1Char('\n'));
    }

    // An unaudited other receipt (1) and an audited one (2) of warehouse 01, a line each, the
    // audited one posted, an unaudited one (3) of warehouse 03, which is not his, and an audited
    // one (7) of warehouse 01 without a line, posted in the material costing (so that its
    // unaudit is refused); an audited finished-goods issue (8) a product receipt may take from;
    // the other warehouse frozen; stock in warehouse 04, which nothing else names, and warehouse
    // 05 free; an unaudited transfer (1) and an audited one (2), a line each.
    void addStockBooks()
    {
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, allMoney, "
                   "ChalkitupMan) VALUES (1, '1203', 'G1', '01', '', 0, ''), (2, '1203', 'G2', '01', ?, 5, ''), "
                   "(3, '1203', 'G3', '03', '', 0, ''), (7, '1203', 'G7', '01', ?, 0, ?), "
                   "(8, '1205', 'G8', '01', ?, 0, '')",
                   {QStringLiteral("会计.赵六"), QStringLiteral("会计.赵六"), QStringLiteral("会计.赵六"),
                    QStringLiteral("会计.赵六")});
        conn->exec("INSERT INTO KF_MoveMain (MoveMainID, BillNum, WhCode1, WhCode2, Checker) VALUES "
                   "(1, 'T1', '01', '02', ''), (2, 'T2', '01', '02', ?)",
                   {QStringLiteral("会计.赵六")});
        conn->exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, QuanReceipt) VALUES "
                   "(1, 1, 'M1', 4), (1, 2, 'M1', 3), (1, 3, 'M1', 2), (1, 8, 'M1', 0)");
        conn->exec(
            "INSERT INTO KF_MoveSub (MoveMainID, MoveSubID, MNumber, Quan) VALUES (1, 1, 'M1', 1), (2, 1, 'M1', 1)");
        conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                   "EndQuan) VALUES ('M1', '04', '', '', '', '', '', 5)");
        conn->exec("INSERT INTO Gy_Warehouse (WhCode, WhName) SELECT '05', ? WHERE NOT EXISTS "
                   "(SELECT 1 FROM Gy_Warehouse WHERE WhCode = '05')",
                   {QStringLiteral("仓库05")});
        conn->exec("INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
                   "AssiUnitCode, Quan, AssiQuan) VALUES (2, 'M1', '01', '', '', '', '', '', 3, 0)");
        conn->exec("UPDATE Gy_Warehouse SET FreezeFlag = 1 WHERE WhCode = '02'");
        conn->exec("UPDATE Gy_Czygl SET ManagerFlag = 0 WHERE czybm = '001'");
    }

    // The settlement bills settlementFunctionsByHand describes, over receipt 11 and invoices 20
    // and 30, with the option on and the counters of type 12 raised past the ids the calls write
    // under (taken back by the test).
    void addSettlementBills()
    {
        test::clearSettlements(*conn);
        addStockBooks();
        addReachingDocuments();
        test::setOption(*conn, "Chhs_ClrkdKfsc", QStringLiteral("1"));
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, allMoney, "
                   "ChalkitupMan, SupplierCode) VALUES (11, '1201', 'G11', '01', ?, 10, '', 'S9')",
                   {QStringLiteral("会计.赵六")});
        conn->exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, QuanReceipt, FactReceiptQuan, Price, "
                   "EMoney, EvaluationMoney, BalanceQuan) VALUES (1, 11, 'M1', 4, 4, 2, 8, 8, 0), "
                   "(2, 11, 'M1', 1, 1, 2, 2, 2, 1), (3, 11, 'M1', 4, 4, 2, 8, 8, 4)");
        conn->exec("INSERT INTO Kf_BalanceMain (BalanceMainId, BillNum, BillCode, Checker, Maker, BillDate, KjYear, "
                   "Period, OperType) VALUES (1, 'J1', '1210', '', 'x', '2026-05-20', 2026, 5, ?), "
                   "(2, 'J2', '1210', 'x', 'x', '2026-05-20', 2026, 5, ?), "
                   "(3, 'J3', '1210', '', 'x', '2026-05-20', 2026, 5, ?), "
                   "(4, 'J4', '1210', 'x', 'x', '2026-05-20', 2026, 5, ?), "
                   "(5, 'J5', '1210', '', 'x', '2026-05-20', 2026, 5, ?), "
                   "(6, 'J6', '1210', '', 'x', '2026-05-20', 2026, 5, ?), "
                   "(7, 'J7', '1210', '', 'x', '2026-05-20', 2026, 5, ?)",
                   QVariantList(7, QStringLiteral("库房结算")));
        conn->exec("UPDATE Kf_BalanceMain SET SupplierCode = 'S9' WHERE BalanceMainId = 7");
        conn->exec("INSERT INTO Kf_BalanceRelation (BalanceMainID, InvoiceMainID, InvoiceSubID, InOutMainID, "
                   "InOutSubID, NowBalanceQuan) VALUES (1, 0, NULL, 1, 1, NULL), (2, 0, NULL, 2, 1, NULL), "
                   "(3, 0, NULL, 2, 1, NULL), (4, 20, NULL, 0, 0, NULL), (5, 30, 1, 11, 1, 4), "
                   "(6, 20, NULL, 0, 0, NULL), (6, 0, NULL, 11, 3, 4), (7, 30, 2, 0, 0, NULL), "
                   "(7, 0, NULL, 11, 2, 1)");
        conn->exec(
            "INSERT INTO Kf_BalanceSub (BalanceMainId, BalanceSubId, MNumber, WhCode, Quan, Price, EMoney, "
            "TaxMoney, TotalMoney) VALUES (6, 1, 'M1', '01', 0, 0, 30, 3, 33), (7, 1, 'M1', NULL, 1, 2, 2, 0, 2)");
        conn->exec("INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, SupplierCode) VALUES (20, 'YF20', 'S9'), "
                   "(30, 'G30', 'S9')");
        conn->exec("INSERT INTO Cg_InvoiceSub (InvoiceMainID, InvoiceSubID, MNumber, Quantity, IsCharge, MoneyBb) "
                   "VALUES (20, 1, 'M1', 0, 1, 30), (30, 1, 'M1', 4, 0, 8), (30, 2, 'M1', 1, 0, 2)");
        conn->exec("INSERT INTO Kf_BalanceInvoiceLine (InvoiceMainID, InvoiceSubID, BalanceMainId) VALUES (30, 1, 5), "
                   "(20, 1, 6), (30, 2, 7)");
        // The ids the calls write under were drawn: the counters stand above them.
        conn->exec("UPDATE Gy_BillNumber SET IDNow = IDNow + 100 WHERE TRIM(COALESCE(BillType, '')) = '12'");
    }

    // What an audit writes to the lines of other documents reaches: an unaudited other issue (9)
    // of 1 of M1 of batch B1 in warehouse 01, which came in on the audited receipt 2's line (its
    // batch row), and an unaudited product receipt (10) of 1 of M1 made from the finished-goods
    // issue 8.
    void addReachingDocuments()
    {
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, allMoney, "
                   "ChalkitupMan, IssueId) VALUES (9, '1206', 'G9', '01', '', 0, '', NULL), "
                   "(10, '1202', 'G10', '01', '', 0, '', '8')");
        conn->exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, BatchNum, FactIssueQuan, "
                   "FactReceiptQuan) VALUES (1, 9, 'M1', 'B1', 1, 0), (1, 10, 'M1', NULL, 0, 1)");
        conn->exec("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, isqc) "
                   "VALUES (2, 1, '01', 'M1', 'B1', 1)");
        // The issue holds what the receipt takes, so that the receipt's audit posts.
        conn->exec("UPDATE Gy_InOutSub SET FactIssueQuan = 3 WHERE InOutMainID = 8");
    }

    // A purchase receipt of 5 of M1 and its invoice, which the automatic settlement settles,
    // writing the material receipt of the difference (the option Chhs_ClrkdKfsc on).
    void addSettledReceipt()
    {
        test::setOption(*conn, "Chhs_ClrkdKfsc", QStringLiteral("1"));
        conn->exec("UPDATE Gy_Material SET purinvcon1 = 1, purinvcon2 = 1, invsortcode = '0101', speakquan = 100 "
                   "WHERE MNumber = 'M1'");
        test::addReceipts(
            *conn,
            {{1, QStringLiteral("M1"), 5, {}, QStringLiteral("S1"), {}, QStringLiteral("1201"), QStringLiteral("01")}});
        test::addInvoices(*conn, {{10, QStringLiteral("M1"), 5}});
    }

    // A new document of kind `k` saved through its window as his own login, his role holding the
    // window's function, its "_edit" and its audit right; the window is left on it.
    std::unique_ptr<DocumentEntryForm> savedThroughItsWindow(const Kind& k)
    {
        roleHolds({k.function, k.function + QStringLiteral("_edit"), k.auditRight});
        startStockFrame();
        frame->stockOptions().KF_Check = 1;
        auto f = k.open(*frame);
        k.fill(*f, f->lines().fixedRows());
        pressSaying(*f, "bc", {kSaved});
        return f;
    }

    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* name :
             {"purchase receipt", "material issue", "other receipt", "other issue", "transfer", "count"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

private slots:
    void initTestCase()
    {
        registerTemplateProcedures();
        QVERIFY(openStockWindows(QStringLiteral("DBOWNSTOCK")));
        Connection& c = *conn;
        addWarehouses({"01", "02", "03", "04"}, {"01", "02"});
        c.exec("INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName) VALUES ('21', ?), ('Q9', ?)",
               {QStringLiteral("生产领料"), QStringLiteral("其它收发")});
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
               "isbzqgl, IsGrade, IsAssiUnit, planprice, avgpurprice) VALUES ('M1', ?, 'A4', ?, 1, 0, 0, 0, 0, 0, "
               "0, 1.5)",
               {QStringLiteral("铜版纸"), QStringLiteral("张")});
        // The freight a charge-only settlement settles.
        c.exec("INSERT INTO Gy_Material (MNumber, MName, purinvcon1, purinvcon2, speakquan) VALUES ('YF', ?, 1, 1, 0)",
               {QStringLiteral("运费")});
        saveOwnLogin();
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        for (const char* t : {"Kf_InventorySub", "Kf_InventoryMain", "KF_MoveSub", "KF_MoveMain", "kf_batch",
                              "Kf_NowQuanMove", "Kf_NowQuanAdjust", "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn->exec("UPDATE Gy_Warehouse SET FreezeFlag = 0");
        conn->exec("DELETE FROM Gy_Whlimit");
        conn->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '01'), ('001', '02')");
        conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                   "EndQuan) VALUES ('M1', '01', '', '', '', '', '', 10)");
    }
    void cleanup() { frame.reset(); }

    void savedAndAudited_data() { kinds_data(); }
    void savedAndAudited()
    {
        QFETCH(QString, kind);
        const Kind& k = stockKinds().value(kind);
        roleHolds({k.function, k.function + QStringLiteral("_edit"), k.auditRight});
        startStockFrame();
        frame->stockOptions().KF_Check = 1;
        if (inst->isPostgres())
            QCOMPARE(frame->connection().scalar("SELECT xt_login_operator()").toString().trimmed(),
                     QStringLiteral("001"));
        auto f = k.open(*frame);
        k.fill(*f, f->lines().fixedRows());
        pressSaying(*f, "bc", {kSaved});
        QCOMPARE(value(k.stored), 1.0);
        k.audit(*f);
        QCOMPARE(value(k.audited), k.auditedValue);
        QVERIFY(f->close());
    }

    // His role has the window's edit and audit rights but not its function: the save is the
    // server's to refuse (the receipts and issues: tst_every_writer).
    void refusedWithoutTheFunction_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* name : {"transfer", "count"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void refusedWithoutTheFunction()
    {
        if (!inst->isPostgres())
            QSKIP("the server's refusal: PostgreSQL");
        QFETCH(QString, kind);
        const Kind& k = stockKinds().value(kind);
        roleHolds({k.function + QStringLiteral("_edit"), k.auditRight});
        startStockFrame();
        frame->stockOptions().KF_Check = 1;
        auto f = k.open(*frame);
        k.fill(*f, f->lines().fixedRows());
        pressSaying(*f, "bc", {k.saveFailed});
        QCOMPARE(value(k.stored), 0.0);
        QCOMPARE(value(kStockOfM1), 10.0);
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        QVERIFY(f->close());
    }
    // As the clerk's own login, what psql could write outside the programs: each refused by
    // the server and nothing changed, also where his role holds the rights of the windows that
    // write it properly (the statement is not how they write it).
    void directWritesRefused_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("sql");
        const QStringList none;
        const QStringList all {QStringLiteral("Kf_OtherIn_check"), QStringLiteral("Kf_OtherOut_check"),
                               QStringLiteral("Kf_StockIn_check"), QStringLiteral("Kf_PDD_edit"),
                               QStringLiteral("Kf_PDD_chalk"),     QStringLiteral("Kf_RepariNowQuan")};
        const QStringList otherOut {QStringLiteral("Kf_OtherOut_check")};
        QTest::newRow("audit mark set, no right") << none << "SELECT xt_audit_stock(1, 'x', 1)";
        QTest::newRow("a transfer's unaudited document written with its audit right alone")
            << QStringList {QStringLiteral("Kf_DBD_check")}
            << "UPDATE Gy_InOutMain SET BillDate = '2026-05-21' WHERE InOutMainID = 3";
        QTest::newRow("audit mark set, another kind's right") << otherOut << "SELECT xt_audit_stock(1, 'x', 1)";
        QTest::newRow("audit mark cleared, no right") << none << "SELECT xt_unaudit_stock(2, 1, 0)";
        QTest::newRow("audit mark cleared, another kind's right") << otherOut << "SELECT xt_unaudit_stock(2, 1, 0)";
        // The mark is the audit's and the unaudit's functions' to write, with the posting: his
        // login holds no UPDATE of the column, whatever his rights.
        QTest::newRow("audit mark set by hand, with the right")
            << all << "UPDATE Gy_InOutMain SET KFChecker = 'x' WHERE InOutMainID = 1";
        QTest::newRow("audit mark cleared by hand, with the right")
            << all << "UPDATE Gy_InOutMain SET KFChecker = '' WHERE InOutMainID = 2";
        QTest::newRow("audit mark cleared to Null by hand")
            << all << "UPDATE Gy_InOutMain SET KFChecker = NULL WHERE InOutMainID = 2";
        QTest::newRow("auditor rewritten") << all << "UPDATE Gy_InOutMain SET KFChecker = 'y' WHERE InOutMainID = 2";
        QTest::newRow("audit mark set alone, with the right") << all << "SELECT xt_audit_stock(1, 'x', 0)";
        QTest::newRow("audit mark cleared alone, with the right") << all << "SELECT xt_unaudit_stock(2, 0, 0)";
        QTest::newRow("audited document's bill code")
            << all << "UPDATE Gy_InOutMain SET BillCode = '1201' WHERE InOutMainID = 2";
        QTest::newRow("audited document's payable amount")
            << all << "UPDATE Gy_InOutMain SET allMoney = 99 WHERE InOutMainID = 2";
        QTest::newRow("inserted with a blank mark of spaces")
            << all
            << "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker) "
               "VALUES (3, '1203', 'G3', '01', ' ')";
        QTest::newRow("inserted with a Null mark")
            << all
            << "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker) "
               "VALUES (3, '1203', 'G3', '01', NULL)";
        QTest::newRow("inserted audited, no right")
            << none
            << "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker) "
               "VALUES (3, '1203', 'G3', '01', 'x')";
        // A document is born audited only in the owner's functions (a settlement's material
        // receipts and red copies): his own statement is refused whatever his role audits or
        // settles, and so are lines under it.
        const QStringList settling {QStringLiteral("Kf_AutoBanlance"), QStringLiteral("Kf_HandBalance"),
                                    QStringLiteral("Kf_BanlanceList"), QStringLiteral("Kf_MaterialIn")};
        QTest::newRow("inserted audited with lines, with the kind's rights")
            << QStringList {QStringLiteral("Kf_OtherIn"), QStringLiteral("Kf_OtherIn_check")}
            << "DO $$ BEGIN INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker) "
               "VALUES (4, '1203', 'G4', '01', 'x'); INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, "
               "QuanReceipt) VALUES (1, 4, 'M1', 2); END $$";
        QTest::newRow("a material receipt inserted audited, with the settlements' rights")
            << settling
            << "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, BanlanceId) "
               "VALUES (4, '1212', 'C4', '01', 'x', '1')";
        QTest::newRow("a red copy inserted audited, with the settlements' rights")
            << settling
            << "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, RedBlueFlag) "
               "VALUES (4, '1201', 'R4', '01', 'x', 1)";
        QTest::newRow("a material receipt's lines added by hand, with the settlements' rights")
            << settling
            << "INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, FactReceiptQuan) VALUES (2, 2, 'M1', 9)";
        QTest::newRow("a red copy written through its function without its right")
            << QStringList {QStringLiteral("Kf_AutoBanlance"), QStringLiteral("Kf_BanlanceList")}
            << "SELECT xt_settle_red_copy(9, 'R9', 2, 1, 1, '2026-05-20', 'x', 2026, 5)";
        QTest::newRow("audited deleted, no right") << none << "DELETE FROM Gy_InOutMain WHERE InOutMainID = 2";
        QTest::newRow("stock updated") << all << "UPDATE Kf_NowQuan SET EndQuan = 99";
        QTest::newRow("stock inserted")
            << all
            << "INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan) "
               "VALUES ('M2', '01', '', '', '', '', '', 50)";
        QTest::newRow("stock deleted") << all << "DELETE FROM Kf_NowQuan";
        QTest::newRow("stock moved into")
            << all
            << "INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
               "AssiUnitCode, Quan, AssiQuan) VALUES (1, 'M1', '01', '', '', '', '', '', 40, 0)";
        QTest::newRow("posted move changed") << all << "UPDATE Kf_NowQuanMove SET Quan = 40";
        QTest::newRow("posted move deleted") << all << "DELETE FROM Kf_NowQuanMove";
        QTest::newRow("correction forged")
            << all
            << "INSERT INTO Kf_NowQuanAdjust (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
               "OldQuan, NewQuan, Quan, Operator) VALUES ('M1', '01', '', '', '', '', '', 0, 40, 40, 'x')";
        QTest::newRow("stock writer without its right")
            << otherOut << "DO $$ BEGIN PERFORM xt_stock_writer('rebuild'); DELETE FROM Kf_NowQuan; END $$";
        QTest::newRow("correction writer, no administrator")
            << all << "DO $$ BEGIN PERFORM xt_stock_writer('manager'); UPDATE Kf_NowQuan SET EndQuan = 99; END $$";
        QTest::newRow("no such writer")
            << all << "DO $$ BEGIN PERFORM xt_stock_writer('audit'); UPDATE Kf_NowQuan SET EndQuan = 99; END $$";
        QTest::newRow("audited deleted through the function, no right")
            << none << "SELECT xt_delete_stock_rows('document', '2')";
        QTest::newRow("audited document's lines deleted outside a mark")
            << all << "SELECT xt_delete_stock_rows('lines', '2')";
        // A writer's claim lets no audited document go with its posting standing, nor its lines.
        QTest::newRow("audited posted document deleted beside the count's writer")
            << QStringList {QStringLiteral("Kf_PDD_chalk")}
            << "DO $$ BEGIN PERFORM xt_stock_writer('count'); PERFORM xt_delete_stock_rows('document', '2'); END $$";
        QTest::newRow("audited document's lines deleted beside an audit")
            << all << besideAnAudit("PERFORM xt_delete_stock_rows('lines', '2')");
        QTest::newRow("lines deleted") << all << "DELETE FROM Gy_InOutSub WHERE InOutMainID = 1";
        QTest::newRow("stock rebuilt through the function without its right")
            << otherOut << "SELECT xt_rebuild_stock('01')";
        QTest::newRow("warehouse deleted") << all << "DELETE FROM Gy_Warehouse WHERE WhCode = '02'";
        QTest::newRow("stock truncated") << all << "TRUNCATE Kf_NowQuan";
        QTest::newRow("the mark's table written")
            << all << "INSERT INTO xt_guard.stock_mark (pid, txid) VALUES (pg_backend_pid(), txid_current())";
        QTest::newRow("the transaction's mark set by hand")
            << all
            << "DO $$ BEGIN PERFORM set_config('xt_guard.mark', md5(txid_current()::text), true); "
               "UPDATE Kf_NowQuan SET EndQuan = 99; END $$";
        QTest::newRow("freeze set, no activated count")
            << all << "UPDATE Gy_Warehouse SET FreezeFlag = 1 WHERE WhCode = '01'";
        QTest::newRow("freeze cleared, no count right")
            << QStringList {QStringLiteral("Kf_OtherIn_check"), QStringLiteral("Kf_RepariNowQuan")}
            << "UPDATE Gy_Warehouse SET FreezeFlag = 0 WHERE WhCode = '02'";
        // What only its own window writes of the tables every stock save writes: the rights under
        // a function are not the function, another kind's function is not this kind's, and the
        // kind's own function writes only in his warehouses (01 and 02, not 03).
        const QStringList underOtherIn {QStringLiteral("Kf_OtherIn_edit"), QStringLiteral("Kf_OtherIn_check")};
        const QStringList otherIn {QStringLiteral("Kf_OtherIn")};
        const QStringList otherOutFunction {QStringLiteral("Kf_OtherOut")};
        QTest::newRow("warehouse added without the file's function")
            << QStringList {QStringLiteral("Gy_Warehouse_Edit"), QStringLiteral("Kf_PDD_edit")}
            << "INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('06', 'x')";
        QTest::newRow("warehouse renamed without the file's function")
            << QStringList {QStringLiteral("Gy_Warehouse_Edit")}
            << "UPDATE Gy_Warehouse SET WhName = 'x', FreezeFlag = 0 WHERE WhCode = '01'";
        QTest::newRow("numbering rule changed without its function")
            << all << "UPDATE Gy_BillNumber SET Profix = 'X', IDNow = IDNow + 1 WHERE BillCode = '1203'";
        QTest::newRow("numbering rule added without its function")
            << all << "INSERT INTO Gy_BillNumber (BillCode, BillName, IDNow) VALUES ('1299', 'x', 0)";
        QTest::newRow("unaudited document saved with the rights under its function")
            << underOtherIn
            << "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker) "
               "VALUES (4, '1203', 'G4', '01', '')";
        QTest::newRow("unaudited header changed with another kind's function")
            << otherOutFunction << "UPDATE Gy_InOutMain SET BillDate = '2026-05-21' WHERE InOutMainID = 1";
        QTest::newRow("unaudited document turned into a kind he writes")
            << otherOutFunction << "UPDATE Gy_InOutMain SET BillCode = '1206' WHERE InOutMainID = 1";
        QTest::newRow("unaudited line changed with the rights under its function")
            << underOtherIn << "UPDATE Gy_InOutSub SET QuanReceipt = 50 WHERE InOutMainID = 1";
        QTest::newRow("line added to an unaudited document of another kind")
            << otherOutFunction
            << "INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, QuanReceipt) VALUES (2, 1, 'M1', 9)";
        QTest::newRow("another warehouse's unaudited header changed")
            << otherIn << "UPDATE Gy_InOutMain SET BillDate = '2026-05-21' WHERE InOutMainID = 3";
        QTest::newRow("another warehouse's unaudited document moved into his")
            << otherIn << "UPDATE Gy_InOutMain SET WhCode = '01' WHERE InOutMainID = 3";
        QTest::newRow("his unaudited document moved into another warehouse")
            << otherIn << "UPDATE Gy_InOutMain SET WhCode = '03' WHERE InOutMainID = 1";
        QTest::newRow("another warehouse's unaudited line changed")
            << otherIn << "UPDATE Gy_InOutSub SET QuanReceipt = 50 WHERE InOutMainID = 3";
        // An audited document outside its audit and unaudit, also with the rights of every
        // write the programs make while it stays audited (the named columns' own rights).
        const QStringList named = all
            + QStringList {QStringLiteral("CWGL_cgfk"), QStringLiteral("Kf_HandBalance"),
                           QStringLiteral("Kf_AutoBanlance"), QStringLiteral("Kf_MaterialInList"),
                           QStringLiteral("Kf_DBD_check")};
        QTest::newRow("audited header's warehouse")
            << named << "UPDATE Gy_InOutMain SET WhCode = '02' WHERE InOutMainID = 2";
        QTest::newRow("audited header's period")
            << named << "UPDATE Gy_InOutMain SET kjYear = 2031, Period = 7 WHERE InOutMainID = 2";
        QTest::newRow("audited header's date")
            << named << "UPDATE Gy_InOutMain SET BillDate = '2031-07-01' WHERE InOutMainID = 2";
        QTest::newRow("audited header's date beside its paid amount")
            << named << "UPDATE Gy_InOutMain SET jieqing = 5, BillDate = '2031-07-01' WHERE InOutMainID = 2";
        QTest::newRow("paid amount without the supplier settlement's right")
            << all << "UPDATE Gy_InOutMain SET jieqing = 5 WHERE InOutMainID = 2";
        QTest::newRow("audited line's quantity")
            << named << "UPDATE Gy_InOutSub SET QuanReceipt = 5000 WHERE InOutMainID = 2";
        QTest::newRow("audited line's quantity beside its settled quantity")
            << named << "UPDATE Gy_InOutSub SET BalanceQuan = 3, QuanReceipt = 5000 WHERE InOutMainID = 2";
        QTest::newRow("audited line's settled quantity without a settlement's right")
            << all << "UPDATE Gy_InOutSub SET BalanceQuan = 3 WHERE InOutMainID = 2";
        QTest::newRow("audited line renumbered")
            << named << "UPDATE Gy_InOutSub SET InOutSubID = 7 WHERE InOutMainID = 2";
        QTest::newRow("line moved into an audited document")
            << named << "UPDATE Gy_InOutSub SET InOutMainID = 2, InOutSubID = 2 WHERE InOutMainID = 1";
        QTest::newRow("line added to an audited document")
            << named
            << "INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, QuanReceipt) VALUES (2, 2, 'M1', 9)";
        // Within a transaction that audits a document or runs a writer of stock with its right,
        // the other documents are held as outside one: an audited one whose mark it did not
        // change (the columns an audit writes to other documents only with such an audit's
        // right), an unaudited one of a kind he does not write or of a warehouse not his.
        const QStringList otherInFunction {QStringLiteral("Kf_OtherIn"), QStringLiteral("Kf_OtherIn_check")};
        QTest::newRow("audited header's date beside another document's audit")
            << named << besideAnAudit("UPDATE Gy_InOutMain SET BillDate = '2031-07-01' WHERE InOutMainID = 2");
        QTest::newRow("audited header's date after the rebuild's mark")
            << named << afterTheRebuildsMark("UPDATE Gy_InOutMain SET BillDate = '2031-07-01' WHERE InOutMainID = 2");
        QTest::newRow("audited line's quantity beside another document's audit")
            << named << besideAnAudit("UPDATE Gy_InOutSub SET QuanReceipt = 5000 WHERE InOutMainID = 2");
        QTest::newRow("audited line's quantity after the rebuild's mark")
            << named << afterTheRebuildsMark("UPDATE Gy_InOutSub SET QuanReceipt = 5000 WHERE InOutMainID = 2");
        QTest::newRow("line added to an audited document beside another's audit")
            << named
            << besideAnAudit(
                   "INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, QuanReceipt) VALUES (2, 2, 'M1', 9)");
        QTest::newRow("audited line moved into the document he audits")
            << named << besideAnAudit("UPDATE Gy_InOutSub SET InOutMainID = 1, InOutSubID = 2 WHERE InOutMainID = 2");
        QTest::newRow("a source line's issued quantity beside an audit that issues nothing")
            << otherInFunction << besideAnAudit("UPDATE Gy_InOutSub SET AddupIssueQuan = 3 WHERE InOutMainID = 2");
        QTest::newRow("what a product receipt takes, on another kind's line beside an audit")
            << QStringList {QStringLiteral("Kf_OtherIn_check"), QStringLiteral("Kf_ProductIn_check")}
            << besideAnAudit("UPDATE Gy_InOutSub SET ProductInQuan = 1 WHERE InOutMainID = 2");
        // The document he audits changes in that transaction only as its audit writes it (not
        // its warehouse or date, its lines' quantities or materials, nor a line added), and what
        // an audit writes to other documents' lines only where a document it marked reaches them
        // (an issue's batch, the issue a product receipt was made from), by no more than that
        // document's lines move.
        const QStringList issuing {QStringLiteral("Kf_OtherIn_check"), QStringLiteral("Kf_OtherOut_check")};
        const QStringList receiving {QStringLiteral("Kf_OtherIn_check"), QStringLiteral("Kf_ProductIn_check")};
        QTest::newRow("header's warehouse in its own audit")
            << named << besideAnAudit("UPDATE Gy_InOutMain SET WhCode = '02' WHERE InOutMainID = 1");
        QTest::newRow("header's period and date in its own audit")
            << named
            << besideAnAudit("UPDATE Gy_InOutMain SET kjYear = 2031, Period = 7, BillDate = '2031-07-01' "
                             "WHERE InOutMainID = 1");
        QTest::newRow("line's quantity in its own audit")
            << named << besideAnAudit("UPDATE Gy_InOutSub SET QuanReceipt = 5 WHERE InOutMainID = 1");
        QTest::newRow("line's material in its own audit")
            << named << besideAnAudit("UPDATE Gy_InOutSub SET MNumber = 'YF' WHERE InOutMainID = 1");
        QTest::newRow("line added in its own audit")
            << named
            << besideAnAudit(
                   "INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, QuanReceipt) VALUES (2, 1, 'M1', 9)");
        QTest::newRow("a source line's issued quantity beside an audit that charges no batch")
            << issuing << besideAnAudit("UPDATE Gy_InOutSub SET AddupIssueQuan = 1 WHERE InOutMainID = 2");
        QTest::newRow("a source line's issued quantity beyond what the issue charges")
            << issuing << inItsAudit(9, "UPDATE Gy_InOutSub SET AddupIssueQuan = 3 WHERE InOutMainID = 2");
        QTest::newRow("a source line's issued quantity taken back by an issue's audit")
            << issuing << inItsAudit(9, "UPDATE Gy_InOutSub SET AddupIssueQuan = -1 WHERE InOutMainID = 2");
        QTest::newRow("what a product receipt takes, beside an audit of no product receipt")
            << receiving << besideAnAudit("UPDATE Gy_InOutSub SET ProductInQuan = 1 WHERE InOutMainID = 8");
        QTest::newRow("what a product receipt takes, beyond what it receives")
            << receiving << inItsAudit(10, "UPDATE Gy_InOutSub SET ProductInQuan = 5 WHERE InOutMainID = 8");
        QTest::newRow("what a product receipt takes, given back by its audit")
            << receiving << inItsAudit(10, "UPDATE Gy_InOutSub SET ProductInQuan = -1 WHERE InOutMainID = 8");
        // Only the postings write them (stock_post.sql): not even within what the audit moves.
        QTest::newRow("a source line's issued quantity written in an issue's audit")
            << QStringList {QStringLiteral("Kf_OtherOut_check")}
            << inItsAudit(9, "UPDATE Gy_InOutSub SET AddupIssueQuan = 1 WHERE InOutMainID = 2");
        QTest::newRow("a finished-goods issue's line written in a product receipt's audit")
            << QStringList {QStringLiteral("Kf_ProductIn_check")}
            << inItsAudit(10, "UPDATE Gy_InOutSub SET ProductInQuan = 1 WHERE InOutMainID = 8");
        QTest::newRow("unaudited document of a kind he does not write beside his audit")
            << QStringList {QStringLiteral("Kf_OtherIn_check"), QStringLiteral("Kf_OtherOut_check")}
            << besideAnAudit("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker) "
                             "VALUES (4, '1206', 'G4', '01', '')");
        QTest::newRow("unaudited line of a kind he does not write after the rebuild's mark")
            << QStringList {QStringLiteral("Kf_RepariNowQuan"), QStringLiteral("Kf_OtherOut")}
            << afterTheRebuildsMark("UPDATE Gy_InOutSub SET QuanReceipt = 50 WHERE InOutMainID = 1");
        QTest::newRow("another warehouse's unaudited header beside his audit")
            << otherInFunction
            << besideAnAudit("UPDATE Gy_InOutMain SET BillDate = '2026-05-21' WHERE InOutMainID = 3");
        QTest::newRow("another warehouse's unaudited line beside his audit")
            << otherInFunction << besideAnAudit("UPDATE Gy_InOutSub SET QuanReceipt = 50 WHERE InOutMainID = 3");
        QTest::newRow("costing mark cleared")
            << named << "UPDATE Gy_InOutMain SET ChalkitupMan = '' WHERE InOutMainID = 7";
        QTest::newRow("costing mark cleared with the unaudit")
            << named << "UPDATE Gy_InOutMain SET KFChecker = '', ChalkitupMan = NULL WHERE InOutMainID = 7";
        QTest::newRow("unaudit of a document posted in the costing") << named << "SELECT xt_unaudit_stock(7, 1, 0)";
        QTest::newRow("costing mark set on a saved document")
            << named << "UPDATE Gy_InOutMain SET ChhsChecker = 'x' WHERE InOutMainID = 1";
        // The other receipts and issues lock the transfers as they read, so their clerks hold
        // the writes of the transfers' table; the mark is the transfer's audit's alone.
        const QStringList otherStock {QStringLiteral("Kf_OtherIn"),       QStringLiteral("Kf_OtherIn_edit"),
                                      QStringLiteral("Kf_OtherIn_check"), QStringLiteral("Kf_OtherOut"),
                                      QStringLiteral("Kf_OtherOut_edit"), QStringLiteral("Kf_OtherOut_check")};
        QTest::newRow("transfer audited with the other receipt's and issue's rights")
            << otherStock << "UPDATE KF_MoveMain SET Checker = 'x' WHERE MoveMainID = 1";
        QTest::newRow("transfer unaudited with the other receipt's and issue's rights")
            << otherStock << "UPDATE KF_MoveMain SET Checker = '' WHERE MoveMainID = 2";
        QTest::newRow("transfer inserted audited with the other receipt's and issue's rights")
            << otherStock
            << "INSERT INTO KF_MoveMain (MoveMainID, BillNum, WhCode1, WhCode2, Checker) VALUES (3, 'T3', '01', "
               "'02', 'x')";
        QTest::newRow("transfer's auditor rewritten")
            << QStringList {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_DBD_check")}
            << "UPDATE KF_MoveMain SET Checker = 'y' WHERE MoveMainID = 2";
        // The mark and the links are the audit's and unaudit's functions' alone: by hand refused
        // also with the transfer's audit right.
        QTest::newRow("transfer audited by hand with its right")
            << QStringList {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_DBD_check")}
            << "UPDATE KF_MoveMain SET Checker = 'x' WHERE MoveMainID = 1";
        QTest::newRow("transfer unaudited by hand with its right")
            << QStringList {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_DBD_check")}
            << "UPDATE KF_MoveMain SET Checker = '' WHERE MoveMainID = 2";
        QTest::newRow("transfer's costing mark set by hand")
            << QStringList {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_DBD_check")}
            << "UPDATE KF_MoveMain SET ChalkitupMan = 'x' WHERE MoveMainID = 1";
        QTest::newRow("unaudited transfer linked by hand with its save's rights")
            << QStringList {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_DBD_edit")}
            << "UPDATE KF_MoveMain SET InMainId = 3 WHERE MoveMainID = 1";
        QTest::newRow("unaudited transfer's line linked by hand with its save's rights")
            << QStringList {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_DBD_edit")}
            << "UPDATE KF_MoveSub SET InOutSubId1 = 9 WHERE MoveMainID = 1";
        QTest::newRow("audited transfer's documents linked by hand with its right")
            << QStringList {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_DBD_check")}
            << "DO $$ BEGIN UPDATE KF_MoveSub SET InOutSubId1 = MoveSubID, InOutSubId2 = MoveSubID "
               "WHERE MoveMainID = 2; UPDATE KF_MoveMain SET InMainId = 1, OutMainId = 3 WHERE MoveMainID = 2; END $$";
        // An audited transfer outside its audit and unaudit, also with every transfer right.
        const QStringList transfer {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_DBD_edit"),
                                    QStringLiteral("Kf_DBD_check")};
        QTest::newRow("audited transfer's warehouse")
            << transfer << "UPDATE KF_MoveMain SET WhCode1 = '02' WHERE MoveMainID = 2";
        QTest::newRow("audited transfer linked without the audit right")
            << QStringList {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_DBD_edit")}
            << "UPDATE KF_MoveMain SET InMainId = 1 WHERE MoveMainID = 2";
        QTest::newRow("audited transfer's line quantity")
            << transfer << "UPDATE KF_MoveSub SET Quan = 5000 WHERE MoveMainID = 2";
        QTest::newRow("audited transfer's line moved into the unaudited one")
            << transfer << "UPDATE KF_MoveSub SET MoveMainID = 1, MoveSubID = 2 WHERE MoveMainID = 2";
        QTest::newRow("line added to an audited transfer")
            << transfer << "INSERT INTO KF_MoveSub (MoveMainID, MoveSubID, MNumber, Quan) VALUES (2, 2, 'M1', 9)";
        QTest::newRow("audited transfer's line deleted") << transfer << "DELETE FROM KF_MoveSub WHERE MoveMainID = 2";
        // The same within a transaction that audits a document or writes stock with its right.
        const QStringList transferAndOtherIn = transfer + QStringList {QStringLiteral("Kf_OtherIn_check")};
        QTest::newRow("audited transfer's warehouse beside an audit")
            << transferAndOtherIn << besideAnAudit("UPDATE KF_MoveMain SET WhCode1 = '02' WHERE MoveMainID = 2");
        QTest::newRow("audited transfer's line quantity beside an audit")
            << transferAndOtherIn << besideAnAudit("UPDATE KF_MoveSub SET Quan = 5000 WHERE MoveMainID = 2");
        QTest::newRow("audited transfer's line deleted after the rebuild's mark")
            << transfer + QStringList {QStringLiteral("Kf_RepariNowQuan")}
            << afterTheRebuildsMark("DELETE FROM KF_MoveSub WHERE MoveMainID = 2");
    }
    void directWritesRefused()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        QFETCH(QStringList, rights);
        QFETCH(QString, sql);
        addStockBooks();
        addReachingDocuments();
        roleHolds(rights);
        // A transfer's inserts and its other columns are refused by their guards, not for want of
        // the table's privilege; its marks no operator's login updates at all.
        if (sql.contains(QLatin1String("KF_MoveMain")))
            QVERIFY(ownLogin()
                        .scalar("SELECT has_table_privilege('kf_movemain', 'INSERT') AND "
                                "has_column_privilege('kf_movemain', 'whcode1', 'UPDATE') AND NOT "
                                "has_column_privilege('kf_movemain', 'checker', 'UPDATE') AND NOT "
                                "has_column_privilege('kf_movemain', 'chalkitupman', 'UPDATE')")
                        .toBool());
        const QString before = books();
        // The audit's function refuses a mark set alone (its caller saying it posts nothing)
        // itself, as its own refusal; every other write is refused for the privilege or by a guard.
        const bool markAlone =
            sql.startsWith(QLatin1String("SELECT xt_audit_stock(")) && sql.endsWith(QLatin1String(", 0)"));
        QCOMPARE(refusalOf(sql), markAlone ? QStringLiteral("QV001") : QStringLiteral("42501"));
        QCOMPARE(books(), before);
    }

    // Statements of one transaction of his own login, each as psql sends it, or "post <id>" /
    // "unpost <id>" for the programs' posting of a document he marked: with every right of the
    // audits and the writers, current stock moves only as the documents marked in it say
    // (receipt 4 of M1, issue 5 of one of M1, red receipt 6 of minus 2, audited 2 posted with 3;
    // 10 of M1 in warehouse 01): he may not write the stock tables, and the posting's functions
    // post only what the documents hold. A refusal leaves the books as they were; the programs'
    // own writes commit.
    void figuresOnlyFromTheDocuments_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("refusal");   // a part of the server's text; empty: committed
        QTest::addColumn<double>("stock");      // of M1 in warehouse 01 after the commit
        // The mark set through the audit's function, which posts with it (his login may not have
        // a mark set alone), or emptied alone through the unaudit's (the posting left to an
        // "unpost" after it).
        const auto marked = [](int id, const char* mark) {
            return *mark ? QStringLiteral("SELECT xt_audit_stock(%1, '%2', 1)").arg(id).arg(QLatin1String(mark))
                         : QStringLiteral("SELECT xt_unaudit_stock(%1, 0, 0)").arg(id);
        };
        const auto audit = [&](int id) { return QStringList {marked(id, "x")}; };
        const auto stockBy = [](int quan) {
            return QStringLiteral("UPDATE Kf_NowQuan SET EndQuan = EndQuan + %1 WHERE WhCode = '01'").arg(quan);
        };
        const auto moved = [](int id, int quan) {
            return QStringLiteral("INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, "
                                  "PrjCode, GradeCode, AssiUnitCode, Quan, AssiQuan) "
                                  "VALUES (%1, 'M1', '01', '', '', '', '', '', %2, 0)")
                .arg(id)
                .arg(quan);
        };
        const auto refused = [](const char* name, const QStringList& statements, const char* part) {
            QTest::newRow(name) << statements << QString::fromLatin1(part) << 10.0;
        };
        const auto committed = [](const char* name, const QStringList& statements, double stock) {
            QTest::newRow(name) << statements << QString() << stock;
        };
        const char* const key = "permission denied for table kf_nowquan";
        const QString anyFigure = QStringLiteral("UPDATE Kf_NowQuan SET EndQuan = 999999 WHERE WhCode = '01'");
        refused("any figure between a mark and its unaudit", {marked(4, "x"), anyFigure, marked(4, "")}, key);
        for (const char* writer : {"rebuild", "opening", "count"})
            refused(qPrintable(QStringLiteral("any figure after the %1 writer's mark").arg(QLatin1String(writer))),
                    {QStringLiteral("SELECT xt_stock_writer('%1')").arg(QLatin1String(writer)), anyFigure}, key);
        // The check run early on the rebuild's write of what the documents hold (an audit's mark
        // is checked as early, before its posting), then an audit and a figure after it.
        refused("any figure after the check ran early",
                QStringList {QStringLiteral("SET CONSTRAINTS ALL IMMEDIATE"),
                             QStringLiteral("SELECT xt_stock_writer('rebuild')"), stockBy(0),
                             QStringLiteral("SET CONSTRAINTS ALL DEFERRED")}
                    + audit(4) + QStringList {anyFigure},
                key);
        const char* const moves = "permission denied for table kf_nowquanmove";
        refused("a move forged with its figure", {marked(4, "x"), moved(4, 40), stockBy(40)}, moves);
        refused("a move of a document not marked", audit(4) + QStringList {moved(1, 4), stockBy(4)}, moves);
        refused("another document's posting taken off",
                audit(4) + QStringList {QStringLiteral("SELECT xt_unpost_stock(2, 0, false, false)")},
                "qorv-refusal marked");
        refused("a line changed between the mark and the commit",
                audit(4)
                    + QStringList {QStringLiteral("UPDATE Gy_InOutSub SET FactReceiptQuan = 40 WHERE InOutMainID = 4")},
                "document 4");
        refused("a line of a document inserted audited changed after its posting",
                {QStringLiteral("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker) "
                                "VALUES (20, '1203', 'G20', '01', 'x')"),
                 QStringLiteral("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, FactReceiptQuan, "
                                "FactIssueQuan) VALUES (1, 20, 'M1', 4, 0)"),
                 QStringLiteral("post 20"),
                 QStringLiteral("UPDATE Gy_InOutSub SET FactReceiptQuan = 40 WHERE InOutMainID = 20")},
                "document 20");
        refused("a figure beside two documents of one key", audit(4) + audit(5) + QStringList {stockBy(1)}, key);
        refused("a red document's figure reversed", audit(6) + QStringList {stockBy(4)}, key);
        refused("an unaudit taking off more than its posting",
                {marked(2, ""), QStringLiteral("SELECT xt_unpost_stock(2, 0, false, false)"), stockBy(-27)}, key);
        refused("a correction forged beside an audit",
                audit(4)
                    + QStringList {QStringLiteral("INSERT INTO Kf_NowQuanAdjust (MNumber, WhCode, MArea, BatchNum, "
                                                  "PrjCode, GradeCode, AssiUnitCode, OldQuan, NewQuan, Quan, Operator) "
                                                  "VALUES ('M1', '01', '', '', '', '', '', 14, 54, 40, 'x')"),
                                   stockBy(40)},
                "permission denied for table kf_nowquanadjust");
        committed("two documents of one key", audit(4) + audit(5), 13);
        committed("a red document", audit(6), 8);
        committed("an unaudit", {marked(2, ""), QStringLiteral("unpost 2")}, 7);
    }
    void figuresOnlyFromTheDocuments()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        QFETCH(QStringList, statements);
        QFETCH(QString, refusal);
        QFETCH(double, stock);
        addStockBooks();
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker) VALUES "
                   "(4, '1203', 'G4', '01', ''), (5, '1206', 'G5', '01', ''), (6, '1203', 'G6', '01', '')");
        conn->exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, FactReceiptQuan, FactIssueQuan) VALUES "
                   "(1, 4, 'M1', 4, 0), (1, 5, 'M1', 0, 1), (1, 6, 'M1', -2, 0)");
        roleHolds({QStringLiteral("Kf_OtherIn_check"), QStringLiteral("Kf_OtherOut_check"),
                   QStringLiteral("Kf_RepariNowQuan"), QStringLiteral("Kf_StartFinish"),
                   QStringLiteral("Kf_PDD_chalk")});
        const QString before = books();
        Connection own = ownLogin();
        QString refused;
        try {
            Transaction tx(own);
            for (const QString& sql : statements) {
                const qint64 id = sql.section(QLatin1Char(' '), 1).toLongLong();
                if (sql.startsWith(QLatin1String("post ")))
                    postStockDocument(own, id, StockPosting::Audit);
                else if (sql.startsWith(QLatin1String("unpost ")))
                    postStockDocument(own, id, StockPosting::Unaudit);
                else
                    own.exec(sql);
            }
            tx.commit();
        } catch (const DbError& e) {
            // Refused for the table's privilege or by a guard (42501), or by the posting's
            // function (its refusal's state).
            QVERIFY2(e.nativeCode() == QLatin1String("42501") || e.nativeCode() == QLatin1String("QV001"),
                     qPrintable(e.nativeCode() + QLatin1Char(' ') + e.text()));
            refused = e.text();
        }
        if (refusal.isEmpty()) {
            QCOMPARE(refused, QString());
        } else {
            QVERIFY2(refused.contains(refusal), qPrintable(refused));
            QCOMPARE(books(), before);
        }
        QCOMPARE(value(kStockOfM1), stock);
    }

    // The server's delete of the stock rows called directly as his own login, with the rights
    // of windows that do not delete these rows: refused with the SQLSTATE the windows read
    // (42501 for a right; a warehouse in use as its references' foreign keys refuse it), and
    // nothing deleted.
    void deletesThroughTheFunctionRefused_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("state");
        const QString denied = QStringLiteral("42501");
        const QStringList otherIn {QStringLiteral("Kf_OtherIn_edit"), QStringLiteral("Kf_OtherIn_check")};
        QTest::newRow("another warehouse's document")
            << otherIn << "SELECT xt_delete_stock_rows('document', '3')" << denied;
        QTest::newRow("another warehouse's lines") << otherIn << "SELECT xt_delete_stock_rows('lines', '3')" << denied;
        QTest::newRow("a document without its window's right")
            << QStringList {QStringLiteral("Kf_OtherOut_edit"), QStringLiteral("Kf_StockIn_edit"),
                            QStringLiteral("Kf_OtherIn_check"), QStringLiteral("Kf_OtherIn")}
            << "SELECT xt_delete_stock_rows('document', '1')" << denied;
        QTest::newRow("lines without their window's right") << QStringList {QStringLiteral("Kf_OtherIn_check")}
                                                            << "SELECT xt_delete_stock_rows('lines', '1')" << denied;
        // The transfer's audit and unaudit write and delete its documents in their functions:
        // the audit right alone deletes none of them.
        QTest::newRow("a transfer's document with its audit right alone")
            << QStringList {QStringLiteral("Kf_DBD_check")} << "SELECT xt_delete_stock_rows('document', '3')" << denied;
        QTest::newRow("a document with the right of what makes another kind")
            << QStringList {QStringLiteral("Kf_BanlanceList"), QStringLiteral("Kf_MaterialOut_check")}
            << "SELECT xt_delete_stock_rows('document', '3')" << denied;
        // An audited document whose posting stands goes only with its unaudit (or a writer's
        // undo): deleted alone, the stock it posted would stay without it.
        QTest::newRow("an audited document without its unaudit")
            << QStringList {QStringLiteral("Kf_OtherIn_edit"), QStringLiteral("Kf_OtherIn_check")}
            << "SELECT xt_delete_stock_rows('document', '2')" << denied;
        QTest::newRow("a count's audited shortage without its undo's writer")
            << QStringList {QStringLiteral("Kf_PDD_chalk")} << "SELECT xt_delete_stock_rows('document', '2')" << denied;
        QTest::newRow("a warehouse without the file's right")
            << QStringList {QStringLiteral("Gy_Warehouse_Edit"), QStringLiteral("Gy_Warehouse_Power")}
            << "SELECT xt_delete_stock_rows('warehouse', '05')" << denied;
        QTest::newRow("a warehouse holding stock")
            << QStringList {QStringLiteral("Gy_Warehouse")} << "SELECT xt_delete_stock_rows('warehouse', '04')"
            << QStringLiteral("23503");
    }
    void deletesThroughTheFunctionRefused()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        QFETCH(QStringList, rights);
        QFETCH(QString, sql);
        QFETCH(QString, state);
        addStockBooks();
        roleHolds(rights);
        const QString before = books();
        QCOMPARE(refusalOf(sql), state);
        QCOMPARE(books(), before);
    }

    // A change of the audit mark of the unaudited receipt 1 (its mark first set by the owner,
    // as an older row may hold it) by the clerk's own login: only the audit (a blank mark to a
    // name) and the unaudit (a name to exactly '') pass, through their functions ("audit",
    // "unaudit") with the kind's audit right; any write of the mark by hand is refused, right or
    // not.
    void auditMarkChanges_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("passes");
        const auto row = [](const char* name, const char* stored, const char* written, bool right, bool passes) {
            QTest::newRow(name) << QString::fromLatin1(stored) << QString::fromLatin1(written) << right << passes;
        };
        row("empty to a space", "''", "' '", true, false);
        row("empty to Null", "''", "NULL", true, false);
        row("Null to empty", "NULL", "''", true, false);
        row("a space to empty", "' '", "''", true, false);
        row("a space to Null", "' '", "NULL", true, false);
        row("empty to a space, no right", "''", "' '", false, false);
        row("empty to Null, no right", "''", "NULL", false, false);
        row("a name to a space", "'x'", "' '", true, false);
        row("a name to Null", "'x'", "NULL", true, false);
        row("a name emptied by hand", "'x'", "''", true, false);
        row("a Null mark set by hand", "NULL", "'y'", true, false);
        row("a name unaudited", "'x'", "unaudit", true, true);
        row("a Null mark audited", "NULL", "audit", true, true);
        row("a mark of spaces audited", "'  '", "audit", true, true);
        row("a Null mark audited, no right", "NULL", "audit", false, false);
        row("a name unaudited, no right", "'x'", "unaudit", false, false);
    }
    void auditMarkChanges()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        QFETCH(QString, stored);
        QFETCH(QString, written);
        QFETCH(bool, right);
        QFETCH(bool, passes);
        addStockBooks();
        conn->exec(QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = %1 WHERE InOutMainID = 1").arg(stored));
        roleHolds(right ? QStringList {QStringLiteral("Kf_OtherIn_check")} : QStringList {});
        const QString before = books();
        const QString refusal = refusalOf(
            written == QLatin1String("audit") ? QStringLiteral("SELECT xt_audit_stock(1, 'y', 1)")
                : written == QLatin1String("unaudit")
                ? QStringLiteral("SELECT xt_unaudit_stock(1, 1, 0)")
                : QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = %1 WHERE InOutMainID = 1").arg(written));
        QCOMPARE(refusal, passes ? QString() : QStringLiteral("42501"));
        QCOMPARE(books() == before, !passes);
    }

    // As the clerk's own login, LOCK TABLE in a mode that would stop the stock saves of every
    // workstation (SHARE and above conflict with the ROW EXCLUSIVE lock every write takes), on
    // each of the tables every stock save writes: refused, whatever rights his role holds.
    void stockTablesNotLocked_data()
    {
        QTest::addColumn<QString>("sql");
        // The guarded stock tables, and the counters every save draws its numbers from.
        QStringList tables {QStringLiteral("Gy_Maxnum"), QStringLiteral("Gy_BillNumber"),
                            QStringLiteral("Gy_MonthlyCounter")};
        for (const server::GuardedStockTable& t : server::guardedStockTables())
            tables << t.name;
        for (const QString& table : tables)
            for (const char* mode : {"SHARE", "EXCLUSIVE", "ACCESS EXCLUSIVE"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(table, QLatin1String(mode))))
                    << QStringLiteral("LOCK TABLE %1 IN %2 MODE").arg(table, QLatin1String(mode));
    }
    void stockTablesNotLocked()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        QFETCH(QString, sql);
        roleHolds({QStringLiteral("Kf_OtherIn_check"), QStringLiteral("Kf_PDD_edit"), QStringLiteral("Kf_PDD_chalk"),
                   QStringLiteral("Kf_RepariNowQuan"), QStringLiteral("Gy_Warehouse_Edit")});
        QCOMPARE(refusalOf(sql), QStringLiteral("42501"));
    }

    // What the programs write, written so by the clerk's own login with the right: the audit
    // and unaudit of his kind through their functions (the trigger's conditions are not stricter
    // than the programs'), and the stock of a writer the server let in, as the documents make it (an
    // unaudit takes its posting off its own position, the rebuild writes what the moves hold).
    void writtenAsTheProgramsWrite_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("sql");
        const QStringList otherIn {QStringLiteral("Kf_OtherIn_check")};
        QTest::newRow("audit") << otherIn << "SELECT xt_audit_stock(1, 'x', 1)";
        QTest::newRow("unaudit") << otherIn << "SELECT xt_unaudit_stock(2, 1, 0)";
        QTest::newRow("unaudit, then the posting taken back") << otherIn << "SELECT xt_unaudit_stock(2, 1, 0)";
        QTest::newRow("a count's shortage deleted with its undo")
            << QStringList {QStringLiteral("Kf_PDD_chalk")}
            << "DO $$ BEGIN PERFORM xt_stock_writer('count'); PERFORM xt_unaudit_stock(2, 1, 1); "
               "PERFORM xt_delete_stock_rows('document', '2'); END $$";
        QTest::newRow("rebuild with its right")
            << QStringList {QStringLiteral("Kf_RepariNowQuan")} << "SELECT xt_rebuild_stock('01')";
        QTest::newRow("an unaudited document deleted with its window's right")
            << QStringList {QStringLiteral("Kf_OtherIn_edit")} << "SELECT xt_delete_stock_rows('document', '1')";
        QTest::newRow("a saved document's lines rewritten with its window's right")
            << QStringList {QStringLiteral("Kf_OtherIn_edit")} << "SELECT xt_delete_stock_rows('lines', '1')";
        QTest::newRow("an audited document's lines rewritten by its unaudit")
            << QStringList {QStringLiteral("Kf_OtherIn_check"), QStringLiteral("Kf_OtherIn_edit")}
            << "DO $$ BEGIN PERFORM xt_unaudit_stock(2, 1, 0); PERFORM xt_delete_stock_rows('lines', '2'); END $$";
        // The transfer makes its documents in either of its warehouses, which need not be his.
        QTest::newRow("a transfer's document deleted in another's warehouse")
            << QStringList {QStringLiteral("Kf_DBD_edit")} << "SELECT xt_delete_stock_rows('document', '3')";
        QTest::newRow("a free warehouse deleted with the file's right")
            << QStringList {QStringLiteral("Gy_Warehouse")} << "SELECT xt_delete_stock_rows('warehouse', '05')";
        QTest::newRow("a saved document's header rewritten with its window's function")
            << QStringList {QStringLiteral("Kf_OtherIn")}
            << "UPDATE Gy_InOutMain SET allMoney = 7 WHERE InOutMainID = 1";
        QTest::newRow("a saved document's line rewritten with its window's function")
            << QStringList {QStringLiteral("Kf_OtherIn")}
            << "UPDATE Gy_InOutSub SET QuanReceipt = 5 WHERE InOutMainID = 1";
        QTest::newRow("a transfer's unaudited document written in another's warehouse")
            << QStringList {QStringLiteral("Kf_DBD")}
            << "UPDATE Gy_InOutMain SET BillDate = '2026-05-21' WHERE InOutMainID = 3";
        QTest::newRow("freeze cleared by a count's posting")
            << QStringList {QStringLiteral("Kf_PDD_chalk")}
            << "UPDATE Gy_Warehouse SET FreezeFlag = 0 WHERE WhCode = '02'";
        QTest::newRow("an audited receipt paid by the supplier settlement")
            << QStringList {QStringLiteral("CWGL_cgfk")}
            << "UPDATE Gy_InOutMain SET jieqing = 5, bfjq = 0, ifJZ = 1 WHERE InOutMainID = 2";
        QTest::newRow("an audited receipt's line settled")
            << QStringList {QStringLiteral("Kf_HandBalance")}
            << "UPDATE Gy_InOutSub SET BalanceQuan = 3, NowBalanceQuan = 3, Chhsbz = '2' WHERE InOutMainID = 2";
        // Once unaudited in the transaction, the document is held as every unaudited one: its
        // window's function writes it.
        QTest::newRow("an audited document's header moved after its unaudit")
            << QStringList {QStringLiteral("Kf_OtherIn_check"), QStringLiteral("Kf_OtherIn")}
            << "DO $$ BEGIN PERFORM xt_unaudit_stock(2, 1, 0); UPDATE Gy_InOutMain SET WhCode = '02' "
               "WHERE InOutMainID = 2; END $$";
        QTest::newRow("a transfer audited through its function with its right")
            << QStringList {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_DBD_check")}
            << "SELECT xt_audit_transfer(1, 'x', '2026-05-20', 2026, 5, 0, 0, 0, 0, NULL, NULL)";
        QTest::newRow("a transfer unaudited through its function with its right")
            << QStringList {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_DBD_check")}
            << "SELECT xt_unaudit_transfer(2, 0)";
    }
    void writtenAsTheProgramsWrite()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        QFETCH(QStringList, rights);
        QFETCH(QString, sql);
        addStockBooks();
        addReachingDocuments();
        roleHolds(rights);
        const QString before = books();
        QCOMPARE(refusalOf(sql), QString());
        QVERIFY(books() != before);
    }

    // The audits that write other documents' lines, through their stores as his own login, and
    // their unaudits: an other issue of 2 of batch B1 charges the audited receipt's line that
    // batch came in on and gives it back, a product receipt of 2 takes from the finished-goods
    // issue it was made from and receives into the inspection request it names, and gives both
    // back. His login writing any of them itself is refused and changes nothing.
    void auditsWriteTheLinesTheyReachAsOwnLogin()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        addStockBooks();
        const QString auditor = QStringLiteral("会计.赵六");
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, allMoney, "
                   "ChalkitupMan, IssueId, BillDate, kjYear, Period) VALUES "
                   "(11, '1203', 'G11', '01', ?, 0, '', NULL, '2026-05-20', 2026, 5), "
                   "(12, '1206', 'G12', '01', '', 0, '', NULL, '2026-05-20', 2026, 5), "
                   "(13, '1205', 'G13', '01', ?, 0, '', NULL, '2026-05-20', 2026, 5), "
                   "(14, '1202', 'G14', '01', '', 0, '', '13', '2026-05-20', 2026, 5)",
                   {auditor, auditor});
        conn->exec("UPDATE Gy_InOutMain SET ApplyCheckCode = 'R21' WHERE InOutMainID = 14");
        conn->exec("INSERT INTO PP_ApplyIOMain (ApplyIOMainID, BillNum, billcode, Checker, IfBuildDemand) "
                   "VALUES (21, 'R21', '2414', ?, 0)",
                   {auditor});
        conn->exec("INSERT INTO PP_ApplyIOSub (ApplyIOMainID, ApplyIOSubID, MNumber, planquantity, FactReceiptQuan) "
                   "VALUES (21, 1, 'M1', 5, 0)");
        conn->exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, BatchNum, FactReceiptQuan, "
                   "FactIssueQuan, AddupIssueQuan, ProductInQuan) VALUES (1, 11, 'M1', 'B1', 5, 0, 0, 0), "
                   "(1, 12, 'M1', 'B1', 0, 2, 0, 0), (1, 13, 'M1', NULL, 0, 3, 0, 0), (1, 14, 'M1', NULL, 2, 0, 0, 0)");
        conn->exec("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, isqc) "
                   "VALUES (11, 1, '01', 'M1', 'B1', 1)");
        conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                   "EndQuan) VALUES ('M1', '01', '', 'B1', '', '', '', 5)");
        roleHolds({QStringLiteral("Kf_OtherOut"), QStringLiteral("Kf_OtherOut_check"), QStringLiteral("Kf_ProductIn"),
                   QStringLiteral("Kf_ProductIn_check")});
        Connection own = ownLogin();
        StockContext ctx;
        ctx.options.KF_Check = 1;
        ctx.operatorName = auditor;
        const auto reached = [&] {
            return QStringLiteral("%1 %2 %3 %4")
                .arg(value("SELECT AddupIssueQuan FROM Gy_InOutSub WHERE InOutMainID = 11"))
                .arg(value("SELECT ProductInQuan FROM Gy_InOutSub WHERE InOutMainID = 13"))
                .arg(value("SELECT FactReceiptQuan FROM PP_ApplyIOSub WHERE ApplyIOMainID = 21"))
                .arg(value("SELECT checkflag + 10 * IfBuildDemand FROM PP_ApplyIOSub s JOIN PP_ApplyIOMain h "
                           "ON h.ApplyIOMainID = s.ApplyIOMainID"));
        };
        const StockOutcome issued = auditStockDocument(own, otherIssuePolicy(), 12, ctx);
        QVERIFY2(issued.ok(), qPrintable(issued.message));
        const StockOutcome received = auditStockDocument(own, productReceiptPolicy(), 14, ctx);
        QVERIFY2(received.ok(), qPrintable(received.message));
        QCOMPARE(reached(), QStringLiteral("2 2 2 11"));
        // Only the postings write them: his login holds no UPDATE of the lines' two columns, and
        // the audited request's are none of his rights' to write.
        for (const char* sql : {"UPDATE Gy_InOutSub SET AddupIssueQuan = 0 WHERE InOutMainID = 11",
                                "UPDATE Gy_InOutSub SET ProductInQuan = 0 WHERE InOutMainID = 13",
                                "UPDATE PP_ApplyIOSub SET FactReceiptQuan = 5 WHERE ApplyIOMainID = 21",
                                "UPDATE PP_ApplyIOSub SET checkflag = 0 WHERE ApplyIOMainID = 21",
                                "UPDATE PP_ApplyIOMain SET IfBuildDemand = 0 WHERE ApplyIOMainID = 21"})
            QCOMPARE(refusalOf(QString::fromLatin1(sql)), QStringLiteral("42501"));
        QCOMPARE(reached(), QStringLiteral("2 2 2 11"));
        QVERIFY(unauditStockDocument(own, otherIssuePolicy(), 12, ctx).ok());
        QVERIFY(unauditStockDocument(own, productReceiptPolicy(), 14, ctx).ok());
        QCOMPARE(reached(), QStringLiteral("0 0 0 0"));
    }

    // A purchase receipt's audit writes what it receives into its notice through the audit's
    // function, as his login with the receipt's rights: the notice takes it and gives it back at
    // the unaudit; his login writing the audited notice's received quantity itself is refused and
    // changes nothing.
    void noticeReceivedOnlyThroughTheAudit()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        addStockBooks();
        conn->exec("UPDATE Gy_Material SET purinvcon1 = 1, purinvcon2 = 1 WHERE MNumber = 'M1'");
        conn->exec(
            "INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, WhCode, Checker) VALUES (31, '1104', '01', ?)",
            {QStringLiteral("会计.赵六")});
        conn->exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, SaveQuan, "
                   "FactReceiptQuan) VALUES (31, 1, 'M1', 10, 4, 0)");
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, allMoney, "
                   "ChalkitupMan, ReceiptID, BillDate, kjYear, Period) "
                   "VALUES (41, '1201', 'G41', '01', '', 0, '', '31', '2026-05-20', 2026, 5)");
        conn->exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, FactReceiptQuan, EMoney) "
                   "VALUES (1, 41, 'M1', 4, 8)");
        roleHolds({QStringLiteral("Kf_StockIn"), QStringLiteral("Kf_StockIn_check")});
        Connection own = ownLogin();
        StockContext ctx;
        ctx.options.KF_Check = 1;
        ctx.operatorName = QStringLiteral("会计.赵六");
        const auto received = [&] {
            return value("SELECT FactReceiptQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = 31");
        };
        const StockOutcome audited = auditStockDocument(own, purchaseReceiptPolicy(), 41, ctx);
        QVERIFY2(audited.ok(), qPrintable(audited.message));
        QCOMPARE(received(), 4.0);
        QCOMPARE(refusalOf("UPDATE Cg_PurReciptSub SET FactReceiptQuan = 0 WHERE PurReciptMainID = 31"),
                 QStringLiteral("42501"));
        QCOMPARE(received(), 4.0);
        const StockOutcome unaudited = unauditStockDocument(own, purchaseReceiptPolicy(), 41, ctx);
        QVERIFY2(unaudited.ok(), qPrintable(unaudited.message));
        QCOMPARE(received(), 0.0);
    }

    // A consignment receipt's posting writes what it receives into its notice through the
    // posting's function, as his login with the receipt's right: the notice's line counts it and
    // gives it back at the unaudit; his login writing the audited notice's received quantity
    // itself is refused and changes nothing.
    void consignmentNoticeReceivedOnlyThroughThePosting()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        addStockBooks();
        conn->exec("UPDATE Gy_Material SET purinvcon1 = 2, purinvcon2 = 1 WHERE MNumber = 'M1'");
        conn->exec(
            "INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, WhCode, Checker) VALUES (32, '1104', '01', ?)",
            {QStringLiteral("会计.赵六")});
        conn->exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, "
                   "FactReceiptQuan) VALUES (32, 1, 'M1', 10, 1)");
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, ChalkitupMan, "
                   "ReceiptID, BillDate, kjYear, Period) "
                   "VALUES (42, '1220', 'D42', '01', '', '', '32', '2026-05-20', 2026, 5)");
        conn->exec(
            "INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, FactReceiptQuan) VALUES (1, 42, 'M1', 6)");
        roleHolds({QStringLiteral("Kf_Consignment"), QStringLiteral("Kf_ConsignmentCheck")});
        Connection own = ownLogin();
        StockContext ctx;
        ctx.options.KF_Check = 1;
        ctx.operatorName = QStringLiteral("会计.赵六");
        const auto received = [&] {
            return value("SELECT FactReceiptQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = 32");
        };
        const StockOutcome audited = auditStockDocument(own, consignmentReceiptPolicy(), 42, ctx);
        QVERIFY2(audited.ok(), qPrintable(audited.message));
        QCOMPARE(received(), 4.0);
        QCOMPARE(refusalOf("UPDATE Cg_PurReciptSub SET FactReceiptQuan = 0 WHERE PurReciptMainID = 32"),
                 QStringLiteral("42501"));
        QCOMPARE(received(), 4.0);
        const StockOutcome unaudited = unauditStockDocument(own, consignmentReceiptPolicy(), 42, ctx);
        QVERIFY2(unaudited.ok(), qPrintable(unaudited.message));
        QCOMPARE(received(), 1.0);
    }

    // A finished-goods issue's posting moves what it issues onto its delivery note through the
    // posting's function, as his login with the issue's rights: the note's line counts it and
    // gives it back at the unaudit; his login writing the audited note's issued quantity itself
    // is refused and changes nothing.
    void noteIssuedOnlyThroughThePosting()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        addStockBooks();
        conn->exec("UPDATE Gy_Material SET SaleInvCon1 = 1, SaleInvCon2 = 1 WHERE MNumber = 'M1'");
        conn->exec("UPDATE Kf_NowQuan SET EndQuan = 10 WHERE MNumber = 'M1' AND WhCode = '01'");
        conn->exec("INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, BillType, storagecode, Checker, AccountOpt) "
                   "VALUES (51, 0, '01', ?, '')",
                   {QStringLiteral("会计.赵六")});
        conn->exec("INSERT INTO Xs_ConsignBillSub (ConsignBillMainID, ConsignBillSubID, wareCode, quantity, "
                   "emergequantity) VALUES (51, 1, 'M1', 10, 0)");
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, allMoney, "
                   "ChalkitupMan, Consignbillid, BillDate, kjYear, Period) "
                   "VALUES (61, '1205', 'G61', '01', '', 0, '', '51', '2026-05-20', 2026, 5)");
        conn->exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, FactIssueQuan) VALUES (1, 61, 'M1', 3)");
        roleHolds({QStringLiteral("Kf_SellOut"), QStringLiteral("Kf_SellOut_check")});
        Connection own = ownLogin();
        StockContext ctx;
        ctx.options.KF_Check = 1;
        ctx.operatorName = QStringLiteral("会计.赵六");
        const auto issued = [&] {
            return value("SELECT emergequantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = 51");
        };
        const StockOutcome audited = auditStockDocument(own, finishedGoodsIssuePolicy(), 61, ctx);
        QVERIFY2(audited.ok(), qPrintable(audited.message));
        QCOMPARE(issued(), 3.0);
        QCOMPARE(refusalOf("UPDATE Xs_ConsignBillSub SET emergequantity = 0 WHERE ConsignBillMainID = 51"),
                 QStringLiteral("42501"));
        QCOMPARE(issued(), 3.0);
        const StockOutcome unaudited = unauditStockDocument(own, finishedGoodsIssuePolicy(), 61, ctx);
        QVERIFY2(unaudited.ok(), qPrintable(unaudited.message));
        QCOMPARE(issued(), 0.0);
    }

    // A material issue's audit marks its work order's materials issued and charges the issue
    // request it answers through the audit's and the posting's functions, as his login with the
    // issue's rights and a role that writes the work order (its receipts' window): the unaudit
    // takes both back; his login writing the order's issued mark or the request's issued
    // quantity itself is refused and changes nothing.
    void workOrderAndRequestWrittenOnlyThroughTheAuditAsOwnLogin()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        addStockBooks();
        const QString auditor = QStringLiteral("会计.赵六");
        conn->exec("DELETE FROM Kf_IssueSub");
        conn->exec("DELETE FROM Kf_IssueMain");
        conn->exec("DELETE FROM YW_printGD WHERE scdh = 'GD71'");
        conn->exec("INSERT INTO YW_printGD (scdh, clckddy) VALUES ('GD71', ?)", {QStringLiteral("否")});
        conn->exec("INSERT INTO Kf_IssueMain (IssueMainId, BillNum, Whcode, Checker) VALUES (81, 'R81', '01', ?)",
                   {auditor});
        conn->exec("INSERT INTO Kf_IssueSub (IssueMainId, IssueSubId, MNumber, IssueQuan, factIssueQuan) "
                   "VALUES (81, 1, 'M1', 5, 0)");
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, allMoney, "
                   "ChalkitupMan, IssueNum, IssueId, BillDate, kjYear, Period) "
                   "VALUES (71, '1204', 'G71', '01', '', 0, '', 'GD71', '81', '2026-05-20', 2026, 5)");
        conn->exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, FactIssueQuan, QuanIssue) "
                   "VALUES (1, 71, 'M1', 3, 3)");
        roleHolds(
            {QStringLiteral("Kf_MaterialOut"), QStringLiteral("Kf_MaterialOut_check"), QStringLiteral("CWGL_gdsk")});
        Connection own = ownLogin();
        StockContext ctx;
        ctx.options.KF_Check = 1;
        ctx.operatorName = auditor;
        const auto written = [&] {
            return QStringLiteral("%1 %2")
                .arg(conn->scalar("SELECT clckddy FROM YW_printGD WHERE scdh = 'GD71'").toString())
                .arg(value("SELECT factIssueQuan FROM Kf_IssueSub WHERE IssueMainId = 81"));
        };
        const StockOutcome audited = auditStockDocument(own, materialIssuePolicy(), 71, ctx);
        QVERIFY2(audited.ok(), qPrintable(audited.message));
        QCOMPARE(written(), QStringLiteral("是 3"));
        for (const char* sql : {"UPDATE YW_printGD SET clckddy = '否' WHERE scdh = 'GD71'",
                                "UPDATE Kf_IssueSub SET factIssueQuan = 0 WHERE IssueMainId = 81"})
            QCOMPARE(refusalOf(QString::fromLatin1(sql)), QStringLiteral("42501"));
        QCOMPARE(written(), QStringLiteral("是 3"));
        const StockOutcome unaudited = unauditStockDocument(own, materialIssuePolicy(), 71, ctx);
        QVERIFY2(unaudited.ok(), qPrintable(unaudited.message));
        QCOMPARE(written(), QStringLiteral("否 0"));
    }

    // A material issue of a material bought directly, audited and unaudited through its window's
    // path as his own login with the issue's rights, with the posting on and off: its audited
    // purchase receipt is made with the audit by the owner's function and goes with the unaudit;
    // while the issue stays audited his own unaudit or delete of the receipt is refused, and at
    // no time does his own statement insert such a receipt, a link of it or take one away, nor
    // does his call of the audit's and unaudit's functions audit the issue without its receipt,
    // write one under ids no draw handed out, a second one or one of another document, or
    // unaudit the issue with its receipt left.
    void directPurchasesMadeAndTakenBackWithTheIssueAsOwnLogin_data()
    {
        QTest::addColumn<int>("check");
        QTest::newRow("posting on") << 1;
        QTest::newRow("posting off") << 0;
    }
    void directPurchasesMadeAndTakenBackWithTheIssueAsOwnLogin()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        QFETCH(int, check);
        addStockBooks();
        const QString auditor = QStringLiteral("会计.赵六");
        // What this test changes of the shared books, put back whatever its end.
        const RecordSet material =
            conn->query("SELECT IsDgtMnumber, DgtSupplierCode FROM Gy_Material WHERE MNumber = 'M1'");
        const auto putBack = qScopeGuard([&] {
            conn->exec("DELETE FROM KF_MateToStockINInfo WHERE MateOutID = 72");
            conn->exec("UPDATE Gy_Material SET IsDgtMnumber = ?, DgtSupplierCode = ? WHERE MNumber = 'M1'",
                       {material.first().value(0), material.first().value(1)});
            conn->exec("UPDATE Gy_AccInformation SET ItemCode = 'KF_Check' WHERE SystemCode = 'kf' "
                       "AND ItemCode = 'KF_Check_off'");
        });
        conn->exec("UPDATE Gy_Material SET IsDgtMnumber = 1, DgtSupplierCode = 'S1' WHERE MNumber = 'M1'");
        // The receipts draw their ids past the fixture's documents.
        conn->exec("UPDATE Gy_BillNumber SET IDNow = 900 WHERE BillCode = '1201'");
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, allMoney, "
                   "ChalkitupMan, BillDate, kjYear, Period) "
                   "VALUES (72, '1204', 'G72', '01', '', 0, '', '2026-05-20', 2026, 5)");
        conn->exec("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, FactIssueQuan, QuanIssue) "
                   "VALUES (1, 72, 'M1', 3, 3)");
        roleHolds({QStringLiteral("Kf_MaterialOut"), QStringLiteral("Kf_MaterialOut_check")});
        Connection own = ownLogin();
        StockContext ctx;
        ctx.options.KF_Check = check;
        ctx.operatorName = auditor;
        ctx.accYear = 2026;
        ctx.accPeriod = 5;
        // The account set's posting off: the procedures read the option's row as on.
        if (check == 0)
            conn->exec("UPDATE Gy_AccInformation SET ItemCode = 'KF_Check_off' WHERE SystemCode = 'kf' "
                       "AND ItemCode = 'KF_Check'");
        const auto receipts = [&] {
            return conn
                ->scalar("SELECT COUNT(*) || ' ' || COALESCE(MIN(TRIM(h.KFChecker)), '') FROM Gy_InOutMain h "
                         "JOIN KF_MateToStockINInfo l ON l.StockINID = h.InOutMainID WHERE l.MateOutID = 72 "
                         "AND h.BillCode = '1201' AND h.DcFlag = '1'")
                .toString();
        };
        // A receipt of a direct purchase no audited issue names is marked by nobody's audit.
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, DcFlag, BillDate, "
                   "kjYear, Period) VALUES (73, '1201', 'G73', '01', '', '1', '2026-05-20', 2026, 5)");
        QCOMPARE(refusalOf(QStringLiteral("SELECT xt_audit_stock(73, 'x', %1)").arg(check)), QStringLiteral("QV001"));
        // The issue audited by hand without its receipts, or with numbers that are not one a
        // supplier, ids no draw handed out or one a document holds: refused, the books as they were.
        const QString before = books();
        const QString byHand = QStringLiteral("SELECT xt_audit_issue_direct(%1, 'x', %2, %3, '%4')");
        const struct
        {
            QString sql, refusal;
        } unreceipted[] = {
            {QStringLiteral("SELECT xt_audit_stock(72, 'x', %1)").arg(check), QStringLiteral("QV001 receipts")},
            {byHand.arg(72).arg(check).arg(890).arg("[]"), QStringLiteral("QV001 receipts")},
            {byHand.arg(72).arg(check).arg(890).arg(R"(["Z890", "Z891"])"), QStringLiteral("QV001 receipts")},
            {byHand.arg(72).arg(check).arg(990).arg(R"(["Z990"])"), QStringLiteral("QV001 ids")},
            {byHand.arg(72).arg(check).arg(73).arg(R"(["Z990"])"), QStringLiteral("QV001 ids")},
            {byHand.arg(73).arg(check).arg(890).arg(R"(["Z890"])"), QStringLiteral("QV001 noissue")},
        };
        for (const auto& a : unreceipted) {
            const QString refusal = refusalNamed(a.sql);
            QVERIFY2(refusal == a.refusal, qPrintable(a.sql + QStringLiteral(": ") + refusal));
        }
        QCOMPARE(books(), before);
        QCOMPARE(receipts(), QStringLiteral("0 "));
        const StockOutcome audited = auditStockDocument(own, materialIssuePolicy(), 72, ctx);
        QVERIFY2(audited.ok(), qPrintable(audited.message));
        QCOMPARE(receipts(), QStringLiteral("1 ") + auditor);
        const QString receipt =
            conn->scalar("SELECT MIN(StockINID) FROM KF_MateToStockINInfo WHERE MateOutID = 72").toString();
        // By hand: a receipt, its link or its line written or taken away by his own statements,
        // refused by the grants and the guards (42501); the functions asked for what the audit
        // would not write, refused by their own rules (QV001).
        const QString byHandReceipt =
            QStringLiteral("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, DcFlag, "
                           "SupplierCode, BillDate, kjYear, Period) VALUES (74, '1201', 'G74', '01', '', '1', 'S1', "
                           "'2026-05-20', 2026, 5)");
        const struct
        {
            QString sql, state;
        } attempts[] = {
            {QStringLiteral("SELECT xt_unaudit_stock(%1, 0, 0)").arg(receipt), QStringLiteral("42501")},
            {QStringLiteral("SELECT xt_delete_stock_rows('document', '%1')").arg(receipt), QStringLiteral("42501")},
            {byHandReceipt, QStringLiteral("42501")},
            {QStringLiteral("INSERT INTO KF_MateToStockINInfo (MateOutID, StockINID) VALUES (72, 73)"),
             QStringLiteral("42501")},
            {QStringLiteral("DELETE FROM KF_MateToStockINInfo WHERE MateOutID = 72"), QStringLiteral("42501")},
            {QStringLiteral("UPDATE KF_MateToStockINInfo SET StockINID = 73 WHERE MateOutID = 72"),
             QStringLiteral("42501")},
            {QStringLiteral("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, FactReceiptQuan) "
                            "VALUES (2, %1, 'M1', 99)")
                 .arg(receipt),
             QStringLiteral("42501")},
            {byHand.arg(72).arg(check).arg(890).arg(R"(["Z890"])"), QStringLiteral("QV001")},
        };
        for (const auto& a : attempts)
            QVERIFY2(refusalOf(a.sql) == a.state, qPrintable(a.sql));
        // The issue unaudited by hand without taking its receipts back: refused.
        QCOMPARE(refusalNamed(QStringLiteral("SELECT xt_unaudit_stock(72, %1, 0)").arg(check)),
                 QStringLiteral("QV001 receipts"));
        QCOMPARE(receipts(), QStringLiteral("1 ") + auditor);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM KF_MateToStockINInfo").toInt(), 1);
        const StockOutcome unaudited = unauditStockDocument(own, materialIssuePolicy(), 72, ctx);
        QVERIFY2(unaudited.ok(), qPrintable(unaudited.message));
        QCOMPARE(receipts(), QStringLiteral("0 "));
        // Unaudited, the issue is still audited only with its receipts; without the issue's audit
        // right no function runs for him.
        QCOMPARE(refusalNamed(QStringLiteral("SELECT xt_audit_stock(72, 'x', %1)").arg(check)),
                 QStringLiteral("QV001 receipts"));
        roleHolds({QStringLiteral("Kf_MaterialOut")});
        QCOMPARE(refusalOf(byHand.arg(72).arg(check).arg(890).arg(R"(["Z890"])")), QStringLiteral("42501"));
        QCOMPARE(refusalOf(QStringLiteral("SELECT xt_unaudit_issue_direct(72, %1, 0)").arg(check)),
                 QStringLiteral("42501"));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID IN (74, 890, 990)").toInt(), 0);
    }

    // An issue request's mark and the materials' reservation it holds are its audit's and unaudit's
    // function's to write: as his login with the request's rights the window's audit reserves and
    // its unaudit gives back; his own UPDATE of either is refused, with the rights or without, and
    // without the audit right the function refuses him; the reservation stays as the audits left it.
    void issueRequestReservedOnlyThroughItsAuditAsOwnLogin()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        const QString auditor = QStringLiteral("会计.赵六");
        conn->exec("DELETE FROM Kf_IssueSub");
        conn->exec("DELETE FROM Kf_IssueMain");
        conn->exec("UPDATE Gy_Material SET allocatestorage = 1 WHERE MNumber = 'M1'");
        conn->exec("INSERT INTO Kf_IssueMain (IssueMainId, BillNum, Whcode, Checker) VALUES (82, 'R82', '01', '')");
        conn->exec("INSERT INTO Kf_IssueSub (IssueMainId, IssueSubId, MNumber, IssueQuan) "
                   "VALUES (82, 1, 'M1', 5), (82, 2, 'M1', 3)");
        const auto stored = [&] {
            return QStringLiteral("%1 %2")
                .arg(conn->scalar("SELECT TRIM(Checker) FROM Kf_IssueMain WHERE IssueMainId = 82").toString())
                .arg(value("SELECT allocatestorage FROM Gy_Material WHERE MNumber = 'M1'"));
        };
        const QStringList byHand {
            QStringLiteral("UPDATE Gy_Material SET allocatestorage = 0 WHERE MNumber = 'M1'"),
            QStringLiteral("UPDATE Kf_IssueMain SET Checker = '' WHERE IssueMainId = 82"),
            QStringLiteral("UPDATE Kf_IssueMain SET Checker = 'x' WHERE IssueMainId = 82"),
        };
        roleHolds({QStringLiteral("KF_IssueApply"), QStringLiteral("KF_IssueApply_check")});
        Connection own = ownLogin();
        StockOutcome o = auditIssueRequest(own, 82, auditor);
        QVERIFY2(o.ok(), qPrintable(o.message));
        QCOMPARE(stored(), auditor + QStringLiteral(" 9"));
        for (const QString& sql : byHand)
            QCOMPARE(refusalOf(sql), QStringLiteral("42501"));
        QCOMPARE(stored(), auditor + QStringLiteral(" 9"));
        o = unauditIssueRequest(own, 82);
        QVERIFY2(o.ok(), qPrintable(o.message));
        QCOMPARE(stored(), QStringLiteral(" 1"));
        roleHolds({QStringLiteral("KF_IssueApply")});
        for (const QString& sql : byHand + QStringList {QStringLiteral("SELECT xt_audit_issue_request(82, 'x', 1)")})
            QCOMPARE(refusalOf(sql), QStringLiteral("42501"));
        QCOMPARE(stored(), QStringLiteral(" 1"));
    }

    // The writers of stock outside a document's audit, as his login through their stores: with
    // the right their windows check they write; without it the server refuses and nothing
    // changes.
    void stockWritersAsOwnLogin_data() { withAndWithoutItsRight("writer", {"rebuild", "correction"}); }
    void stockWritersAsOwnLogin()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        QFETCH(QString, writer);
        QFETCH(bool, allowed);
        addStockBooks();
        const bool rebuild = writer == QLatin1String("rebuild");
        roleHolds(allowed && rebuild ? QStringList {QStringLiteral("Kf_RepariNowQuan")} : QStringList {});
        // The correction is the account set's administrator's, as its list lets it.
        conn->exec("UPDATE Gy_Czygl SET ManagerFlag = ? WHERE czybm = '001'", {allowed && !rebuild ? 1 : 0});
        const QString before = books();
        Connection own = ownLogin();
        bool refused = false;
        try {
            if (rebuild) {
                rebuildCurrentStock(own, QStringLiteral("01"));
            } else {
                StockCorrection c;
                c.nowQuanId = conn->scalar("SELECT NowQuanID FROM Kf_NowQuan").toLongLong();
                c.shown = 10;
                c.quantity = 11;
                c.operatorCode = QStringLiteral("001");
                c.operatorName = QStringLiteral("赵六");
                const CorrectionResult r = correctCurrentStock(own, c);
                refused = r == CorrectionResult::NotManager;
                if (allowed)
                    QVERIFY(r == CorrectionResult::Written);
            }
        } catch (const DbError& e) {
            QCOMPARE(e.nativeCode(), QStringLiteral("42501"));
            refused = true;
        }
        conn->exec("UPDATE Gy_Czygl SET ManagerFlag = 0 WHERE czybm = '001'");
        QCOMPARE(refused, !allowed);
        QCOMPARE(books() != before, allowed);
        if (allowed && rebuild)   // the posted move of the audited receipt is what stock holds
            QCOMPARE(value(kStockOfM1), 3.0);
    }

    // The correction through the server's function as any client of his login may call it, its
    // figures as texts the server reads: the administrator's login writes it, its trail naming
    // him as his session does whatever name the call passes; another login is refused whatever
    // operator it names, and a figure that is not finite or does not fit a float column (or a
    // difference that does not) is refused. A refusal leaves the books as they were.
    void correctedThroughTheFunction_data()
    {
        QTest::addColumn<QString>("manager");    // the operator carrying the manager flag
        QTest::addColumn<QString>("named");      // the operator the call names
        QTest::addColumn<double>("held");        // what the position holds before
        QTest::addColumn<QString>("quantity");   // the new quantity
        QTest::addColumn<QString>("answer");     // "written", the procedure's refusal or a SQLSTATE
        const auto row = [](const char* name, const char* manager, const char* named, double held, const char* quantity,
                            const char* answer) {
            QTest::newRow(name) << QString::fromLatin1(manager) << QString::fromLatin1(named) << held
                                << QString::fromLatin1(quantity) << QString::fromLatin1(answer);
        };
        row("the administrator", "001", "001", 10, "8", "written");
        row("1e300 fits its column", "001", "001", 10, "1e300", "written");
        row("the quantity it holds", "001", "001", 10, "10", "unchanged");
        row("not the administrator", "", "001", 10, "8", "notmanager");
        row("naming the administrator", "002", "002", 10, "8", "42501");
        // Refused before the position is read, not answered as unchanged.
        row("naming the administrator, the quantity it holds", "002", "002", 10, "10", "42501");
        row("NaN", "001", "001", 10, "NaN", "unfit");
        row("infinity", "001", "001", 10, "Infinity", "unfit");
        row("minus infinity", "001", "001", 10, "-Infinity", "unfit");
        row("a difference beyond the range", "001", "001", -1e308, "1e308", "unfit");
        row("1e400, beyond the type", "001", "001", 10, "1e400", "22003");
    }
    void correctedThroughTheFunction()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        QFETCH(QString, manager);
        QFETCH(QString, named);
        QFETCH(double, held);
        QFETCH(QString, quantity);
        QFETCH(QString, answer);
        if (conn->scalar("SELECT COUNT(*) FROM Gy_Czygl WHERE czybm = '002'").toInt() == 0)
            Installation::addOperator(*conn, QStringLiteral("002"), QStringLiteral("王五"), QStringLiteral("pw"),
                                      QStringLiteral("01"), false);
        const auto noManager = qScopeGuard([&] { conn->exec("UPDATE Gy_Czygl SET ManagerFlag = 0"); });
        conn->exec("UPDATE Gy_Czygl SET ManagerFlag = CASE WHEN czybm = ? THEN 1 ELSE 0 END", {manager});
        conn->exec("UPDATE Kf_NowQuan SET EndQuan = ?", {held});
        const qint64 id = conn->scalar("SELECT NowQuanID FROM Kf_NowQuan").toLongLong();
        const QString before = books();
        Connection own = ownLogin();
        QString got = QStringLiteral("written");
        try {
            Transaction tx(own);
            runProcedure(own, server::procedureText(QStringLiteral("stock_correction")),
                         {{"id", id},
                          {"shown", held},
                          {"quantity", quantity},
                          {"operatorcode", named},
                          {"operatorname", QStringLiteral("冒名.李四")}});
            tx.commit();
        } catch (const ProcedureRefusal& r) {
            got = r.refusal();
        } catch (const DbError& e) {
            got = e.nativeCode();
        }
        QCOMPARE(got, answer);
        if (answer != QLatin1String("written")) {
            QCOMPARE(books(), before);
            return;
        }
        const double to = quantity.toDouble();
        QCOMPARE(value("SELECT EndQuan FROM Kf_NowQuan"), to);
        const RecordSet trail = conn->query("SELECT OldQuan, NewQuan, Quan, Operator FROM Kf_NowQuanAdjust");
        QCOMPARE(trail.count(), 1);
        QCOMPARE(trail.first().toDouble(0), held);
        QCOMPARE(trail.first().toDouble(1), to);
        QCOMPARE(trail.first().toDouble(2), to - held);
        QCOMPARE(trail.first().string(3), QStringLiteral("仓管.张三"));
    }

    // The owner's functions of the rebuild, of the opening stock's carry and of the end of the
    // initialisation, called by his own login as psql calls them: each asks the right itself.
    // With a right its list names it does its work; without, it is refused (42501) and the books
    // stay as they were. The carry carries only in the end of the initialisation, which the
    // window's right ends (初始化完成 asking the opening close, the warehouse parameters not),
    // once: called again, and after he tried to set the initialisation's flags back, neither the
    // end nor the carry changes anything.
    void stockFunctionsAsOwnLogin_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("answer");   // the SQLSTATE of a refusal, or what it did
        const char* const rebuild = "SELECT xt_rebuild_stock('01')";
        const char* const carry = "SELECT xt_carry_opening_stock()";
        const char* const finish = "SELECT xt_finish_initialisation(true)";
        const char* const confirm = "SELECT xt_finish_initialisation(false)";
        const struct
        {
            const char* name;
            const char* call;
            const char* right;
            const char* answer;
        } rows[] = {
            {"rebuild with 整理现存量's right", rebuild, "Kf_RepariNowQuan", "rebuilt"},
            {"rebuild with the month-end close's right", rebuild, "Kf_MonthCheck", "rebuilt"},
            {"rebuild of every warehouse", "SELECT xt_rebuild_stock(' ')", "Kf_RepariNowQuan", "rebuilt"},
            {"rebuild with the carry's right only", rebuild, "Kf_StartFinish", "42501"},
            {"carry while the initialisation is open", carry, "Kf_StartFinish", "0"},
            {"carry with the rebuild's right only", carry, "Kf_RepariNowQuan", "42501"},
            {"end with 初始化完成's right", finish, "Kf_StartFinish", "1"},
            {"end with the warehouse parameters' right", confirm, "Kf_SysDefine", "1"},
            {"end without the opening close by 初始化完成's right", confirm, "Kf_StartFinish", "42501"},
            {"end with the opening close by the parameters' right", finish, "Kf_SysDefine", "42501"},
            {"end with the opening close's right only", confirm, "Kf_StartChalk", "42501"},
        };
        for (const auto& r : rows)
            QTest::newRow(r.name) << QString::fromLatin1(r.call) << QString::fromLatin1(r.right)
                                  << QString::fromLatin1(r.answer);
    }
    void stockFunctionsAsOwnLogin()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        QFETCH(QString, call);
        QFETCH(QString, right);
        QFETCH(QString, answer);
        const char* const kMark =
            "SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFStartIntoQuan'";
        const char* const kInit =
            "SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'";
        addStockBooks();
        conn->exec("DELETE FROM Kf_StartSub");
        conn->exec("DELETE FROM KF_StartMain");
        conn->exec("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' "
                   "AND ItemCode IN ('KFInit', 'KFStartIntoQuan')");
        conn->exec("INSERT INTO KF_StartMain (StartMainId, BillCode, BillNum, WhCode) VALUES (1, '1213', 'Q1', '01')");
        conn->exec("INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, Quan) VALUES (1, 1, 'M1', 5)");
        // Every warehouse's opening period closed, as 初始化完成 asks.
        conn->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 1");
        roleHolds({right});
        const double held = value(kStockOfM1);
        const QString before = books();
        // The function's answer, or the SQLSTATE of its refusal.
        const auto called = [&](const QString& sql) {
            Connection own = ownLogin();
            try {
                Transaction tx(own);
                const QString said = own.scalar(sql).toString();
                tx.commit();
                return said;
            } catch (const DbError& e) {
                return e.nativeCode();
            }
        };
        if (answer == QLatin1String("42501") || answer == QLatin1String("0")) {
            QCOMPARE(called(call), answer);
            QCOMPARE(books(), before);
            QCOMPARE(conn->scalar(kMark).toString().trimmed(), QStringLiteral("0"));
            QCOMPARE(conn->scalar(kInit).toString().trimmed(), QStringLiteral("0"));
        } else if (answer == QLatin1String("rebuilt")) {
            QVERIFY(called(call).toInt() > 0);
            // The posted move of the audited receipt is what stock holds: the opening line is
            // not carried.
            QCOMPARE(value(kStockOfM1), 3.0);
        } else {
            QCOMPARE(called(call), QStringLiteral("1"));
            QCOMPARE(value(kStockOfM1), held + 5);
            QCOMPARE(conn->scalar(kMark).toString().trimmed(), QStringLiteral("1"));
            QCOMPARE(conn->scalar(kInit).toString().trimmed(), QStringLiteral("1"));
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_Warehouse WHERE EndDealFlagWh <> 0"), 0.0);
            const QString ended = books();
            // A second end is refused as finished; the carry carries nothing; neither flag goes
            // back, by itself or before an end.
            QCOMPARE(called(call), QStringLiteral("QV001"));
            QCOMPARE(called(QStringLiteral("SELECT xt_carry_opening_stock()")), QStringLiteral("0"));
            for (const char* item : {"KFStartIntoQuan", "KFInit"})
                QCOMPARE(
                    refusalOf(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' "
                                             "AND ItemCode = '%1'")
                                  .arg(QLatin1String(item))),
                    QStringLiteral("42501"));
            QCOMPARE(books(), ended);
        }
        conn->exec("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' "
                   "AND ItemCode IN ('KFInit', 'KFStartIntoQuan')");
        conn->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0");
        conn->exec("DELETE FROM Kf_StartSub");
        conn->exec("DELETE FROM KF_StartMain");
    }

    // Audited through the window as his own login, then unaudited through it (the count: its
    // posting undone): the stock and the documents as before the audit (the transfer's and the
    // count's documents deleted with the right of the window that made them).
    void unauditedAsOwnLogin_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* name :
             {"purchase receipt", "material issue", "other receipt", "other issue", "transfer", "count"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void unauditedAsOwnLogin()
    {
        QFETCH(QString, kind);
        const Kind& k = stockKinds().value(kind);
        auto f = savedThroughItsWindow(k);
        const double before = value(k.audited);
        k.audit(*f);
        QCOMPARE(value(k.audited), k.auditedValue);
        if (kind == QLatin1String("count"))
            pressSaying(*f, "re", {QStringLiteral("恢复记帐成功!")});
        else
            pressSaying(*f, "shqs", {});
        QCOMPARE(value(k.audited), before);
        QCOMPARE(value(kStockOfM1), 10.0);
        QVERIFY(f->close());
    }

    // Saved through the window as his own login, modified (its lines written anew) and saved
    // again, then deleted: the lines and the header go, the stock stays.
    void modifiedAndDeletedAsOwnLogin_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* name : {"purchase receipt", "material issue", "other receipt", "other issue"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void modifiedAndDeletedAsOwnLogin()
    {
        QFETCH(QString, kind);
        const Kind& k = stockKinds().value(kind);
        auto f = savedThroughItsWindow(k);
        const char* const lines = "SELECT COUNT(*) FROM Gy_InOutSub";
        QCOMPARE(value(lines), 1.0);
        pressSaying(*f, "xg", {});
        pressSaying(*f, "bc", {kSaved});
        QCOMPARE(value(k.stored), 1.0);
        QCOMPARE(value(lines), 1.0);
        pressSaying(*f, "sc", {QStringLiteral("请确认是否删除当前单据?")});
        QCOMPARE(value(k.stored), 0.0);
        QCOMPARE(value(lines), 0.0);
        QCOMPARE(value(kStockOfM1), 10.0);
        QVERIFY(f->close());
    }

    // Saved through the window as his own login, then his warehouse taken from him (by the
    // administrator) while the window still shows the document: the window's delete is the
    // server's to refuse, the window says its failed delete and the document stays whole.
    void deleteRefusedOutsideHisWarehouses_data() { modifiedAndDeletedAsOwnLogin_data(); }
    void deleteRefusedOutsideHisWarehouses()
    {
        if (!inst->isPostgres())
            QSKIP("the server's refusal: PostgreSQL");
        QFETCH(QString, kind);
        const Kind& k = stockKinds().value(kind);
        auto f = savedThroughItsWindow(k);
        conn->exec("DELETE FROM Gy_Whlimit WHERE czybm = '001' AND whcode = '01'");
        pressSaying(*f, "sc", {QStringLiteral("请确认是否删除当前单据?"), documentDeleteFailedText});
        QCOMPARE(value(k.stored), 1.0);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub"), 1.0);
        QVERIFY(f->close());
    }

    // A receipt whose mark an older row holds blank (spaces, Null) saved again, audited and
    // unaudited through the window as his own login: the save leaves the mark as it is, the
    // audit sets it and the unaudit writes ''.
    void olderBlankMarkLeftByTheSaveForTheAuditToSetAsOwnLogin_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("spaces") << "'  '";
        QTest::newRow("Null") << "NULL";
    }
    void olderBlankMarkLeftByTheSaveForTheAuditToSetAsOwnLogin()
    {
        QFETCH(QString, stored);
        const Kind& k = stockKinds().value(QStringLiteral("other receipt"));
        roleHolds({k.function, k.function + QStringLiteral("_edit"), k.auditRight});
        startStockFrame();
        frame->stockOptions().KF_Check = 1;
        auto f = k.open(*frame);
        k.fill(*f, f->lines().fixedRows());
        pressSaying(*f, "bc", {kSaved});
        conn->exec(QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = %1").arg(stored));
        const char* const mark = "SELECT COALESCE('[' || KFChecker || ']', 'NULL') FROM Gy_InOutMain";
        const QString older = conn->scalar(QString::fromLatin1(mark)).toString();
        pressSaying(*f, "last", {});   // shown as the older row holds it
        pressSaying(*f, "xg", {});
        pressSaying(*f, "bc", {kSaved});
        QCOMPARE(conn->scalar(QString::fromLatin1(mark)).toString(), older);
        k.audit(*f);
        QCOMPARE(value(k.audited), k.auditedValue);
        pressSaying(*f, "shqs", {});
        QCOMPARE(conn->scalar(QString::fromLatin1(mark)).toString(), QStringLiteral("[]"));
        QCOMPARE(value(kStockOfM1), 10.0);
        QVERIFY(f->close());
    }

    // A settlement run as his own login settles the audited receipt's line, and writes the
    // material receipt of its difference (1212), audited, where the option asks for it; the
    // settlement's delete takes both back with the settlement. Without the receipt of the
    // difference nothing marks the transaction: the settled quantities are the settlements'
    // own writes on an audited document.
    void settlementAsOwnLogin_data()
    {
        QTest::addColumn<bool>("differenceReceipt");
        QTest::newRow("with the receipt of its difference") << true;
        QTest::newRow("without") << false;
    }
    void settlementAsOwnLogin()
    {
        QFETCH(bool, differenceReceipt);
        test::setOption(*conn, "Chhs_ClrkdKfsc", differenceReceipt ? QStringLiteral("1") : QStringLiteral("0"));
        conn->exec("UPDATE Gy_Material SET purinvcon1 = 1, purinvcon2 = 1, invsortcode = '0101', speakquan = 100 "
                   "WHERE MNumber = 'M1'");
        test::addReceipts(
            *conn,
            {{1, QStringLiteral("M1"), 5, {}, QStringLiteral("S1"), {}, QStringLiteral("1201"), QStringLiteral("01")}});
        test::addInvoices(*conn, {{10, QStringLiteral("M1"), 5}});
        // The run is the automatic settlement's, the bill's delete the settlement bills' list's.
        roleHolds({QStringLiteral("Kf_AutoBanlance"), QStringLiteral("Kf_BanlanceList")});
        const char* const made = "SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212'";
        const char* const madeLines =
            "SELECT COUNT(*) FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
            "WHERE h.BillCode = '1212'";
        const char* const settled = "SELECT COALESCE(SUM(BalanceQuan), 0) FROM Gy_InOutSub WHERE InOutMainID = 1";
        const auto settleAndDelete = [&](Connection& own) {
            const AutoSettleOutcome r = runAutoSettlement(own, {}, test::login());
            QVERIFY2(r.ok(), qPrintable(r.message));
            QCOMPARE(value(settled), 5.0);
            QCOMPARE(value(made), differenceReceipt ? 1.0 : 0.0);
            QCOMPARE(value(madeLines) > 0, differenceReceipt);
            const BillOutcome d = deleteSettlementBill(own, r.settlementIds.first());
            QVERIFY2(d.ok(), qPrintable(d.message));
        };
        if (inst->isPostgres()) {
            Connection own = ownLogin();
            settleAndDelete(own);
        } else {
            settleAndDelete(*conn);   // no login of his own: the account set's file
        }
        QCOMPARE(value(made), 0.0);
        QCOMPARE(value(madeLines), 0.0);
        QCOMPARE(value(settled), 0.0);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceMain"), 0.0);
        test::clearSettlements(*conn);
        test::setOption(*conn, "Chhs_ClrkdKfsc", QStringLiteral("0"));
    }

    // The end of the initialisation (初始化完成) and the confirmation of the warehouse parameters
    // (系统帐套参数设置), which ends it too, through the data layer as his own login, whatever
    // else his role holds: with the window's function the opening stock goes into current stock
    // and the initialisation ends; without it the server refuses the carry, the window says its
    // failure and the initialisation stays open.
    void initialisationEndedAsOwnLogin_data()
    {
        withAndWithoutItsRight("function", {"Kf_StartFinish", "Kf_SysDefine"});
    }
    void initialisationEndedAsOwnLogin()
    {
        QFETCH(QString, function);
        QFETCH(bool, allowed);
        if (!allowed && !inst->isPostgres())
            QSKIP("the server's refusal: PostgreSQL");
        const bool finish = function == QLatin1String("Kf_StartFinish");
        const char* const kInit =
            "SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'";
        conn->exec("INSERT INTO KF_StartMain (StartMainId, BillCode, BillNum, WhCode) VALUES (1, '1213', 'Q1', '01')");
        conn->exec("INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, Quan) VALUES (1, 1, 'M1', 5)");
        conn->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 1");
        roleHolds(allowed ? QStringList {function} : QStringList {QStringLiteral("Kf_StartInput")});
        startStockFrame();
        Connection& own = frame->connection();
        const InitialisationOutcome r =
            finish ? finishStockInitialisation(own) : confirmWarehouseParameters(own, loadWarehouseParameters(own));
        QCOMPARE(r.message,
                 allowed ? (finish ? QStringLiteral("初始化完成设置成功!") : QStringLiteral("参数信息保存完毕!"))
                         : QStringLiteral("初始化完成设置失败,系统恢复到初始状态!"));
        QCOMPARE(conn->scalar(kInit).toString().trimmed(), allowed ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(value(kStockOfM1), allowed ? 15.0 : 10.0);
        conn->exec("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' "
                   "AND ItemCode IN ('KFInit', 'KFStartIntoQuan')");
        conn->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0");
        conn->exec("DELETE FROM Kf_StartSub");
        conn->exec("DELETE FROM KF_StartMain");
    }

    // The settlement bills' list (结算单列表) as his own login: the bill's audit, unaudit and
    // delete, each with the list's function, and without it refused with the window's text and
    // the bill as it was.
    void settlementBillAsOwnLogin_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("failed");
        const struct
        {
            const char* change;
            QString failed;
        } changes[] = {
            {"audit", billAuditFailedText}, {"unaudit", billUnauditFailedText}, {"delete", documentDeleteFailedText}};
        for (const auto& c : changes) {
            QTest::newRow(qPrintable(QStringLiteral("%1 with the list's right").arg(QLatin1String(c.change))))
                << QString::fromLatin1(c.change) << true << c.failed;
            QTest::newRow(qPrintable(QStringLiteral("%1 without").arg(QLatin1String(c.change))))
                << QString::fromLatin1(c.change) << false << c.failed;
        }
    }
    void settlementBillAsOwnLogin()
    {
        QFETCH(QString, change);
        QFETCH(bool, allowed);
        QFETCH(QString, failed);
        if (!allowed && !inst->isPostgres())
            QSKIP("the server's refusal: PostgreSQL");
        addSettledReceipt();
        const AutoSettleOutcome settled = runAutoSettlement(*conn, {}, test::login());
        QVERIFY2(settled.ok(), qPrintable(settled.message));
        const qint64 bill = settled.settlementIds.first();
        if (change == QLatin1String("unaudit"))
            QVERIFY(auditSettlementBill(*conn, bill, QStringLiteral("主管.张三")).ok());
        const auto checker = [&] {
            return conn
                ->scalar("SELECT TRIM(COALESCE(Checker, '')) FROM Kf_BalanceMain WHERE BalanceMainId = ?", {bill})
                .toString();
        };
        const QString before = checker();
        roleHolds(allowed ? QStringList {QStringLiteral("Kf_BanlanceList")}
                          : QStringList {QStringLiteral("Kf_StockIn")});
        startStockFrame();
        Connection& own = frame->connection();
        const BillOutcome r = change == QLatin1String("audit")
            ? auditSettlementBill(own, bill, QStringLiteral("仓管.张三"))
            : change == QLatin1String("unaudit") ? unauditSettlementBill(own, bill)
                                                 : deleteSettlementBill(own, bill);
        QCOMPARE(r.ok() ? QString() : r.message, allowed ? QString() : failed);
        const double bills = value("SELECT COUNT(*) FROM Kf_BalanceMain");
        if (!allowed)
            QVERIFY(bills == 1.0 && checker() == before);
        else if (change == QLatin1String("delete"))
            QCOMPARE(bills, 0.0);
        else
            QVERIFY(checker() != before);
        test::clearSettlements(*conn);
        test::setOption(*conn, "Chhs_ClrkdKfsc", QStringLiteral("0"));
    }

    // The charge-only settlement of 手工结算 (type 3) as his own login: with the window's
    // function the freight invoice is settled onto the receipt line of its charge item, whose
    // red copy it writes audited and posts, and the settlement bills' list takes the whole of it
    // back; without the function the server refuses it, the window says its failure and nothing
    // is written.
    void chargeOnlySettlementAsOwnLogin_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("with the manual settlement's right") << true;
        QTest::newRow("without") << false;
    }
    void chargeOnlySettlementAsOwnLogin()
    {
        QFETCH(bool, allowed);
        if (!allowed && !inst->isPostgres())
            QSKIP("the server's refusal: PostgreSQL");
        test::addReceipts(
            *conn,
            {{1, QStringLiteral("YF"), 2, {}, QStringLiteral("S1"), {}, QStringLiteral("1201"), QStringLiteral("01")}});
        conn->exec("INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, SupplierCode, DeptCode, PersonCode) "
                   "VALUES (20, 'YF20', 'S9', 'D2', 'P2')");
        conn->exec("INSERT INTO Cg_InvoiceSub (InvoiceMainID, InvoiceSubID, MNumber, Quantity, MoneyBb, TaxMoneyBb, "
                   "IsCharge) VALUES (20, 1, 'YF', 1, 30, 3, 1)");
        ManualSettlement m;
        m.type = QStringLiteral("3 费用结算");
        m.charges = {{20, 1, QStringLiteral("01"), QStringLiteral("M1")}};
        m.receipts = {{1, 1, 2}};
        roleHolds(allowed ? QStringList {QStringLiteral("Kf_HandBalance"), QStringLiteral("Kf_BanlanceList")}
                          : QStringList {QStringLiteral("Kf_StockIn"), QStringLiteral("Kf_StockIn_check")});
        startStockFrame();
        Connection& own = frame->connection();
        const ManualOutcome r = writeManualSettlement(own, m, test::login());
        const char* const redCopies = "SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1201' AND RedBlueFlag = 1";
        if (allowed) {
            QVERIFY2(r.ok(), qPrintable(r.message));
            QCOMPARE(value(redCopies), 1.0);
            QCOMPARE(value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = 'YF'"), -2.0);
            const BillOutcome d = deleteSettlementBill(own, r.settlementId);
            QVERIFY2(d.ok(), qPrintable(d.message));
        } else {
            QCOMPARE(r.message, settlementFailedText);
        }
        QCOMPARE(value(redCopies), 0.0);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_BalanceMain"), 0.0);
        QCOMPARE(value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = 'YF'"), 0.0);
        QCOMPARE(value("SELECT COALESCE(SUM(BalanceQuan), 0) FROM Gy_InOutSub"), 0.0);
        test::clearSettlements(*conn);
    }

    // The settlements' functions called by hand as his own login, one call or several in one
    // transaction: each asks a settlement's right and an unaudited settlement bill that settles
    // what it copies, and takes its figures from what the bill stores; a refusal writes nothing.
    // Bill 1 settles document 1, bill 2 (audited) and bill 3 document 2, bill 4 (audited) a charge
    // by itself; bill 5 pairs line 1 of invoice 30 (4 of M1) with line 1 of purchase receipt 11 of
    // supplier S9 (4 at 2, not yet credited), as the automatic settlement does, bill 6 is a
    // charge-only settlement of line 3 (4 at 2, credited) against charge line 1 of invoice 20 (30 of
    // item M1), booked as 30 of M1 in warehouse 01, and bill 7 a manual settlement of line 2 of
    // invoice 30 (1 of M1) against line 2 (1 at 2, credited). The calls write under ids the
    // counters stand above. A call as the bill's settlement makes it passes, a second of the same
    // is refused; `changed` makes the bill one its window could not have written.
    void settlementFunctionsByHand_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("refusal");   // the refusal's name, or a SQLSTATE
        QTest::addColumn<QString>("changed");   // a statement the fixture takes before the calls
        const QStringList settling {QStringLiteral("Kf_AutoBanlance"), QStringLiteral("Kf_HandBalance")};
        const auto receipt = [](int bill, const char* quantity) {
            return QStringList {
                QStringLiteral("SELECT xt_settle_receipt(9, 'C9', 2, 0, '01', %1, 0, '', 0, '', '2026-05-20', "
                               "'x', 'x', 2026, 5, '[{\"line\": 1, \"material\": \"M1\", \"quantity\": %2, "
                               "\"price\": 1, \"money\": 9, \"evaluation\": 9, \"planprice\": 0, "
                               "\"planmoney\": 0}]')")
                    .arg(bill)
                    .arg(QLatin1String(quantity))};
        };
        const auto redCopy = [](int bill) {
            return QStringList {
                QStringLiteral("SELECT xt_settle_red_copy(9, 'R9', 2, 1, %1, '2026-05-20', 'x', 2026, 5)").arg(bill)};
        };
        // A material receipt of receipt 11 under bill 5, as the bill's settlement writes it but
        // for what `change` replaces (a "from=to" of the call's text).
        const auto settled = [](int id, const QString& change = {}) {
            QString call =
                QStringLiteral("SELECT xt_settle_receipt(%1, 'C%1', 11, 0, '01', 5, 0, '', 0, '', '2026-05-20', 'x', "
                               "'库房结算', 2026, 5, '[{\"line\": 1, \"material\": \"M1\", \"quantity\": 4, "
                               "\"price\": 2, \"money\": 8, \"evaluation\": 8, \"planprice\": 0, \"planmoney\": 0}]')")
                    .arg(id);
            if (!change.isEmpty())
                call.replace(change.section(u'=', 0, 0), change.section(u'=', 1));
            return call;
        };
        const auto charged = [](int id, const QString& money) {
            return QStringLiteral("SELECT xt_settle_receipt(%1, 'C%1', 0, 20, '01', 6, 0, '', 0, '', '2026-05-20', "
                                  "'x', '库房结算', 2026, 5, '[{\"line\": 1, \"material\": \"M1\", \"quantity\": 0, "
                                  "\"price\": 0, \"money\": %2, \"evaluation\": %2, \"planprice\": 0, "
                                  "\"planmoney\": 0}]')")
                .arg(id)
                .arg(money);
        };
        const auto manual = [](int id, const char* quantity) {
            return QStringLiteral("SELECT xt_settle_receipt(%1, 'C%1', 11, 0, '01', 7, 1, NULL, 1, 'S9', "
                                  "'2026-05-20', 'x', '库房结算', 2026, 5, '[{\"line\": 1, \"material\": \"M1\", "
                                  "\"quantity\": %2, \"price\": 2, \"money\": 2, \"evaluation\": 2, "
                                  "\"planprice\": 0, \"planmoney\": 0}]')")
                .arg(id)
                .arg(QLatin1String(quantity));
        };
        const auto copied = [](int id, int line, const char* date = "2026-05-20") {
            return QStringLiteral("SELECT xt_settle_red_copy(%1, 'R%1', 11, %2, 6, '%3', 'x', 2026, 5)")
                .arg(id)
                .arg(line)
                .arg(QLatin1String(date));
        };
        QTest::newRow("a material receipt without a settlement's right")
            << QStringList {QStringLiteral("Kf_MaterialIn_check"), QStringLiteral("Kf_BanlanceList")} << receipt(3, "9")
            << "norights" << QString();
        QTest::newRow("a material receipt of no settlement bill")
            << settling << receipt(77, "9") << "nosettlement" << QString();
        QTest::newRow("a material receipt of a bill that settles another document")
            << settling << receipt(1, "9") << "nosettlement" << QString();
        QTest::newRow("a material receipt of an audited bill")
            << settling << receipt(2, "9") << "nosettlement" << QString();
        QTest::newRow("a material receipt's figure that is no number")
            << settling << receipt(3, "\"9\"") << "value" << QString();
        QTest::newRow("a material receipt of a bill that writes none")
            << settling << receipt(3, "9") << "nosettlement" << QString();
        QTest::newRow("a material receipt of the settled receipt twice")
            << settling << QStringList {settled(50), settled(51)} << "copied" << QString();
        QTest::newRow("a material receipt's quantity of his own")
            << settling << QStringList {settled(50, QStringLiteral("\"quantity\": 4=\"quantity\": 9"))} << "figure"
            << QString();
        QTest::newRow("a material receipt's money of his own")
            << settling << QStringList {settled(50, QStringLiteral("\"money\": 8=\"money\": 80"))} << "figure"
            << QString();
        QTest::newRow("a material receipt's date of his own")
            << settling << QStringList {settled(50, QStringLiteral("2026-05-20=2026-05-21"))} << "figure" << QString();
        QTest::newRow("a material receipt with a project of his own")
            << settling << QStringList {settled(50, QStringLiteral("0, '', 0, ''=1, 'P9', 0, ''"))} << "figure"
            << QString();
        QTest::newRow("a material receipt of a line the bill does not settle")
            << settling << QStringList {settled(50, QStringLiteral("\"line\": 1=\"line\": 2"))} << "unsettled"
            << QString();
        QTest::newRow("a manual settlement's material receipt twice")
            << settling << QStringList {manual(50, "1"), manual(51, "1")} << "copied" << QString();
        QTest::newRow("a manual settlement's material receipt of a quantity of his own")
            << settling << QStringList {manual(50, "3")} << "figure" << QString();
        QTest::newRow("a charge's material receipt twice")
            << settling << QStringList {charged(50, QStringLiteral("30")), charged(51, QStringLiteral("30"))}
            << "copied" << QString();
        QTest::newRow("a charge's material receipt of an amount of his own")
            << settling << QStringList {charged(50, QStringLiteral("300"))} << "figure" << QString();
        QTest::newRow("a red copy under no settlement bill") << settling << redCopy(77) << "nosettlement" << QString();
        QTest::newRow("a red copy under an audited bill") << settling << redCopy(4) << "nosettlement" << QString();
        QTest::newRow("a red copy under a bill of goods") << settling << redCopy(3) << "nosettlement" << QString();
        QTest::newRow("a red copy without the manual settlement's right")
            << QStringList {QStringLiteral("Kf_AutoBanlance")} << redCopy(3) << "42501" << QString();
        QTest::newRow("a red copy of the settled line twice")
            << settling << QStringList {copied(60, 3), copied(61, 3)} << "copied" << QString();
        QTest::newRow("a red copy of a line the bill does not settle")
            << settling << QStringList {copied(60, 2)} << "unsettled" << QString();
        QTest::newRow("a red copy's date of his own")
            << settling << QStringList {copied(60, 3, "2026-06-01")} << "figure" << QString();
        // The bill as the window could not have written it, the ids no draw handed out.
        QTest::newRow("a material receipt under an id no draw handed out")
            << settling << QStringList {settled(1000000)} << "ids" << QString();
        QTest::newRow("a material receipt under an id below 1")
            << settling << QStringList {settled(-5)} << "ids" << QString();
        QTest::newRow("a red copy under an id no draw handed out")
            << settling << QStringList {copied(1000000, 3)} << "ids" << QString();
        QTest::newRow("an automatic pair of a receipt of another supplier")
            << settling << QStringList {settled(50)} << "unpaired"
            << QStringLiteral("UPDATE Cg_InvoiceMain SET SupplierCode = 'S8' WHERE InvoiceMainID = 30");
        QTest::newRow("an automatic pair of more than the receipt line has left")
            << settling << QStringList {settled(50)} << "unpaired"
            << QStringLiteral("UPDATE Gy_InOutSub SET BalanceQuan = 1 WHERE InOutMainID = 11 AND InOutSubID = 1");
        QTest::newRow("an automatic pair in a warehouse closed for costing")
            << settling << QStringList {settled(50)} << "unpaired"
            << QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagChhs = 1 WHERE WhCode = '01'");
        QTest::newRow("a manual settlement of a line credited beyond what it received")
            << settling << QStringList {manual(50, "1")} << "oversettled"
            << QStringLiteral("UPDATE Gy_InOutSub SET BalanceQuan = 2 WHERE InOutMainID = 11 AND InOutSubID = 2");
        QTest::newRow("a manual settlement of a line not credited with it")
            << settling << QStringList {manual(50, "1")} << "unsettled"
            << QStringLiteral("UPDATE Gy_InOutSub SET BalanceQuan = 0 WHERE InOutMainID = 11 AND InOutSubID = 2");
        QTest::newRow("a manual settlement of a receipt in a warehouse not his")
            << settling << QStringList {manual(50, "1")} << "unsettled"
            << QStringLiteral("DELETE FROM Gy_Whlimit WHERE whcode = '01'");
        QTest::newRow("a manual settlement whose receipts do not settle its invoice")
            << settling << QStringList {manual(50, "1")} << "unbalanced"
            << QStringLiteral("UPDATE Cg_InvoiceSub SET Quantity = 2 WHERE InvoiceMainID = 30 AND InvoiceSubID = 2");
        const QString settledElsewhere = QStringLiteral(
            "INSERT INTO Kf_BalanceRelation (BalanceMainID, InvoiceMainID, InOutMainID, InOutSubID, NowBalanceQuan) "
            "VALUES (8, 0, 11, %1, %2)");
        QTest::newRow("an automatic pair of a line another bill settled whole")
            << settling << QStringList {settled(50)} << "oversettled" << settledElsewhere.arg(1).arg(4);
        QTest::newRow("a manual settlement of a line another bill settled whole")
            << settling << QStringList {manual(50, "1")} << "oversettled" << settledElsewhere.arg(2).arg(1);
        QTest::newRow("a red copy of a line another bill settled whole")
            << settling << QStringList {copied(60, 3)} << "oversettled" << settledElsewhere.arg(3).arg(4);
        // A line written off (its settlement date set, no settled quantity) holds the whole of what
        // it received settled, though no bill's row names it.
        const QString writtenOff = QStringLiteral("UPDATE Gy_InOutSub SET BalanceQuan = NULL, BalanceDate = "
                                                  "'2026-05-01' WHERE InOutMainID = 11 AND InOutSubID = %1");
        QTest::newRow("an automatic pair of a line written off")
            << settling << QStringList {settled(50)} << "oversettled" << writtenOff.arg(1);
        QTest::newRow("a manual settlement of a line written off")
            << settling << QStringList {manual(50, "1")} << "oversettled" << writtenOff.arg(2);
        QTest::newRow("a red copy of a line written off")
            << settling << QStringList {copied(60, 3)} << "oversettled" << writtenOff.arg(3);
        QTest::newRow("a charge's material receipt of an amount its charge line does not hold")
            << settling << QStringList {charged(50, QStringLiteral("300"))} << "uncharged"
            << QStringLiteral("UPDATE Kf_BalanceSub SET EMoney = 300 WHERE BalanceMainId = 6");
        QTest::newRow("a red copy of a line of another charge item")
            << settling << QStringList {copied(60, 3)} << "unmatched"
            << QStringLiteral("UPDATE Cg_InvoiceSub SET MNumber = 'YF' WHERE InvoiceMainID = 20");
        QTest::newRow("a red copy of more than the line has left")
            << settling << QStringList {copied(60, 3)} << "unsettled"
            << QStringLiteral("UPDATE Gy_InOutSub SET BalanceQuan = 0 WHERE InOutMainID = 11 AND InOutSubID = 3");
    }
    void settlementFunctionsByHand()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        QFETCH(QStringList, rights);
        QFETCH(QStringList, calls);
        QFETCH(QString, refusal);
        QFETCH(QString, changed);
        addSettlementBills();
        if (!changed.isEmpty())
            conn->exec(changed);
        roleHolds(rights);
        const QString before = books();
        QString said;
        try {
            Connection own = ownLogin();
            Transaction tx(own);
            for (const QString& call : calls)
                own.exec(call);
            tx.commit();
        } catch (const DbError& e) {
            said = e.nativeCode() == QLatin1String("QV001") ? e.text() : e.nativeCode();
        }
        conn->exec("UPDATE Gy_BillNumber SET IDNow = IDNow - 100 WHERE TRIM(COALESCE(BillType, '')) = '12'");
        conn->exec("UPDATE Gy_Warehouse SET EndDealFlagChhs = 0");
        QVERIFY2(said == refusal || said.contains(QStringLiteral("qorv-refusal %1 ").arg(refusal)), qPrintable(said));
        QCOMPARE(books(), before);
        test::setOption(*conn, "Chhs_ClrkdKfsc", QStringLiteral("0"));
        test::clearSettlements(*conn);
    }

    // What a line holds settled counts whichever way it was settled before, on both engines alike:
    // the settlements' procedures, run as the settlements run them (the client's statements on
    // SQLite, the owner's functions on PostgreSQL), refuse a bill of settlementFunctionsByHand's
    // that would settle a receipt line of receipt 11 beyond what it received, a line written off
    // or one another bill settled whole, and write the one its window makes.
    void settledBeyondWhatALineReceivedRefused_data()
    {
        QTest::addColumn<QString>("bill");      // automatic, manual or charge
        QTest::addColumn<int>("line");          // of receipt 11
        QTest::addColumn<QString>("before");    // how the line was settled before
        QTest::addColumn<QString>("refusal");   // empty: written
        const std::pair<const char*, int> bills[] = {{"automatic", 1}, {"manual", 2}, {"charge", 3}};
        for (const auto& [bill, line] : bills) {
            const QString b = QLatin1String(bill);
            QTest::addRow("%s, the window's", bill) << b << line << QString() << QString();
            QTest::addRow("%s, the line written off", bill) << b << line << "written off"
                                                            << "oversettled";
            QTest::addRow("%s, the line settled whole by another bill", bill) << b << line << "another bill"
                                                                              << "oversettled";
        }
    }
    void settledBeyondWhatALineReceivedRefused()
    {
        QFETCH(QString, bill);
        QFETCH(int, line);
        QFETCH(QString, before);
        QFETCH(QString, refusal);
        addSettlementBills();
        const auto putBack = qScopeGuard([&] {
            conn->exec("UPDATE Gy_BillNumber SET IDNow = IDNow - 100 WHERE TRIM(COALESCE(BillType, '')) = '12'");
            test::setOption(*conn, "Chhs_ClrkdKfsc", QStringLiteral("0"));
            test::clearSettlements(*conn);
        });
        if (before == QLatin1String("written off"))
            conn->exec("UPDATE Gy_InOutSub SET BalanceQuan = NULL, BalanceDate = '2026-05-01' WHERE InOutMainID = 11 "
                       "AND InOutSubID = ?",
                       {line});
        else if (before == QLatin1String("another bill"))
            conn->exec("INSERT INTO Kf_BalanceRelation (BalanceMainID, InvoiceMainID, InOutMainID, InOutSubID, "
                       "NowBalanceQuan) SELECT 8, 0, 11, InOutSubID, FactReceiptQuan FROM Gy_InOutSub "
                       "WHERE InOutMainID = 11 AND InOutSubID = ?",
                       {line});
        const QString was = books();
        const QDate date(2026, 5, 20);
        const auto lineOf = [](double quantity, double price) {
            return QStringLiteral("[{\"line\": 1, \"material\": \"M1\", \"quantity\": %1, \"price\": %2, "
                                  "\"money\": %3, \"evaluation\": %3, \"planprice\": 0, \"planmoney\": 0}]")
                .arg(quantity)
                .arg(price)
                .arg(quantity * price);
        };
        const bool manual = bill == QLatin1String("manual");
        QString said;
        int written = 0;
        try {
            Transaction tx(*conn);
            if (bill == QLatin1String("charge"))
                written = runProcedure(*conn, server::procedureText(QStringLiteral("settlement_red_copy")),
                                       {{"id", 60},
                                        {"number", QStringLiteral("R60")},
                                        {"source", 11},
                                        {"line", line},
                                        {"settlement", 6},
                                        {"billdate", date},
                                        {"maker", QStringLiteral("x")},
                                        {"accyear", 2026},
                                        {"accperiod", 5}});
            else
                written = runProcedure(*conn, server::procedureText(QStringLiteral("settlement_receipt")),
                                       {{"id", 50},
                                        {"number", QStringLiteral("C50")},
                                        {"source", 11},
                                        {"invoice", 0},
                                        {"warehouse", QStringLiteral("01")},
                                        {"settlement", manual ? 7 : 5},
                                        {"withproject", manual ? 1 : 0},
                                        {"project", manual ? QVariant() : QVariant(QString())},
                                        {"withsupplier", manual ? 1 : 0},
                                        {"supplier", manual ? QStringLiteral("S9") : QString()},
                                        {"billdate", date},
                                        {"operator", QStringLiteral("x")},
                                        {"opertype", QStringLiteral("库房结算")},
                                        {"accyear", 2026},
                                        {"accperiod", 5},
                                        {"lines", manual ? lineOf(1, 2) : lineOf(4, 2)}});
            tx.commit();
        } catch (const ProcedureRefusal& e) {
            said = e.refusal();
        }
        QCOMPARE(said, refusal);
        if (refusal.isEmpty())
            QVERIFY(written > 0);
        else
            QCOMPARE(books(), was);
    }

    // The supplier settlement's writes on an audited purchase receipt through its own routines as
    // his login: with the window's right a payment and the close by hand are stored; without it
    // the server refuses the receipt's paid amount and the payment goes with it.
    void paidAsOwnLogin_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("with the supplier settlement's right") << true;
        QTest::newRow("with the receipt's and the settlements' rights only") << false;
    }
    void paidAsOwnLogin()
    {
        if (!inst->isPostgres())
            QSKIP("an operator's own server login: PostgreSQL");
        QFETCH(bool, allowed);
        const QString auditor = QStringLiteral("会计.赵六");
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, allMoney) VALUES "
                   "(3, '1201', 'R3', '01', ?, 50)",
                   {auditor});
        roleHolds(allowed ? QStringList {QStringLiteral("CWGL_cgfk")}
                          : QStringList {QStringLiteral("Kf_StockIn_check"), QStringLiteral("Kf_AutoBanlance")});
        const QString before = books();
        const char* const payments = "SELECT COUNT(*) FROM YW_supReceiveMeony WHERE gdh = 'R3'";
        Connection own = ownLogin();
        bool refused = false;
        try {
            const SupplierPaymentResult r = SaveSupplierPayment(
                own, {QStringLiteral("R3"), QDate(2031, 7, 1), QStringLiteral("出纳"), QStringLiteral("20"), {}}, 2);
            QVERIFY(r.ok());
            QVERIFY(SettlePurchaseReceipt(own, 3, auditor) == SettleOutcome::Done);
        } catch (const DbError& e) {
            QCOMPARE(e.nativeCode(), QStringLiteral("42501"));
            refused = true;
        }
        QCOMPARE(refused, !allowed);
        if (allowed) {
            QCOMPARE(value("SELECT jieqing + 10 * ifJZ FROM Gy_InOutMain WHERE InOutMainID = 3"), 30.0);
            QCOMPARE(value(payments), 1.0);
        } else {
            QCOMPARE(books(), before);
            QCOMPARE(value(payments), 0.0);
        }
        conn->exec("DELETE FROM YW_supReceiveMeony");
    }

    // A count of a warehouse kept frozen while counted (KF_Forbid): its activation freezes the
    // warehouse, its posting frees it, as his own login with the count's rights.
    void countFreezesAsOwnLogin()
    {
        const Kind& k = stockKinds().value(QStringLiteral("count"));
        roleHolds({k.function, k.function + QStringLiteral("_edit"), k.auditRight});
        startStockFrame();
        frame->stockOptions().KF_Check = 1;
        frame->stockOptions().KF_Forbid = 1;
        auto f = k.open(*frame);
        k.fill(*f, f->lines().fixedRows());
        pressSaying(*f, "bc", {kSaved});
        const char* const frozen = "SELECT FreezeFlag FROM Gy_Warehouse WHERE WhCode = '01'";
        pressSaying(*f, "jh", {});
        QCOMPARE(value(frozen), 1.0);
        pressSaying(*f, "jz", {QStringLiteral("记帐成功!")});
        QCOMPARE(value(frozen), 0.0);
        QCOMPARE(value(k.audited), 1.0);
        pressSaying(*f, "re", {QStringLiteral("恢复记帐成功!")});
        QCOMPARE(value(frozen), 0.0);
        QCOMPARE(value(k.audited), 0.0);
        QVERIFY(f->close());
    }
};

QTEST_MAIN(TstOwnLoginStockForms)
#include "tst_own_login_stock_forms.moc"
