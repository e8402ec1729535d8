// The stock document windows as the operator's own server login (PostgreSQL), one document of
// each main kind: a purchase receipt, a material issue, an other receipt and issue, a transfer
// and a count. With the window's function in his role the document is saved and audited (the
// count posted) through the window, as his login; without it, where the map of rights to
// tables covers what the window writes (the transfer, the count), the server refuses the save,
// the window says its failed save and nothing is stored. On SQLite there is no login of his
// own: the documents save and audit as they always did.

#include <QTest>

#include <functional>

#include "common/forms/frame/library_frame.h"
#include "common/windows/stockforms/kf_frm_dbd.h"
#include "common/windows/stockforms/kf_frm_mate_out.h"
#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "common/windows/stockforms/kf_frm_pdd.h"
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "database/account/operator_grants.h"
#include "database/procedures/template_procedures.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/stock_window_fixture.h"

using namespace qorv;
using test::typeBox;
using test::typeCell;

namespace {

const QString kSaved = QStringLiteral("单据保存完毕! 单据号:");

// One kind of document as its window makes it: the function key of the tree (the role's
// rights are it, its "_edit" and `auditRight`), the window, what the clerk types before the
// save and presses after it, and what the books then read.
struct Kind
{
    QString function, auditRight;
    std::function<std::unique_ptr<DocumentEntryForm>(LibraryFrame&)> open;
    std::function<void(DocumentEntryForm&, int row)> fill;
    // After the save: the audit as the clerk gives it (the count: activated and posted).
    std::function<void(DocumentEntryForm&)> audit;
    QString saveFailed;   // the window's own text for a failed save
    // Counted before and after: the kind's stored documents, and what the audit changed.
    const char* stored;
    const char* audited;
    double auditedValue;
};

template <class Form> std::function<std::unique_ptr<DocumentEntryForm>(LibraryFrame&)> opener()
{
    return [](LibraryFrame& frame) -> std::unique_ptr<DocumentEntryForm> {
        return test::openEntryForm<Form>(frame, 1100, 600);
    };
}

void pressSaying(DocumentEntryForm& f, const char* key, const QStringList& messages)
{
    TestDialogScript script;
    for (const QString& m : messages)
        script.message(m);
    QVERIFY2(f.press(QString::fromLatin1(key)), key);
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

void auditKey(DocumentEntryForm& f) { pressSaying(f, "shsh", {}); }

const char* const kStockOfM1 =
    "SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = 'M1' AND WhCode = '01'";
const QString kStoreFailed = QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!");

const QHash<QString, Kind>& kinds()
{
    static const QHash<QString, Kind> k {
        {QStringLiteral("purchase receipt"),
         {QStringLiteral("Kf_StockIn"), QStringLiteral("Kf_StockIn_check"), opener<KF_FrmStockIn>(),
          [](DocumentEntryForm& f, int row) {
              typeBox(f, 3, QStringLiteral("01"));
              test::typeSteps(f, row, {"001=M1", "011=3", "008=2"});
          },
          auditKey, QStringLiteral("单据保存过程中出现异常,程序自动恢复保存前状态!"),
          "SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1201'", kStockOfM1, 13}},
        {QStringLiteral("material issue"),
         {QStringLiteral("Kf_MaterialOut"), QStringLiteral("Kf_MaterialOut_check"), opener<KF_FrmMateOut>(),
          [](DocumentEntryForm& f, int row) {
              typeBox(f, 1, QStringLiteral("01"));
              typeBox(f, 5, QStringLiteral("21"));
              test::typeSteps(f, row, {"001=M1", "011=2"});
          },
          auditKey, kStoreFailed, "SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1204'", kStockOfM1, 8}},
        {QStringLiteral("other receipt"),
         {QStringLiteral("Kf_OtherIn"), QStringLiteral("Kf_OtherIn_check"), opener<KF_FrmOtherIn>(),
          [](DocumentEntryForm& f, int row) {
              typeBox(f, 1, QStringLiteral("01"));
              typeBox(f, 5, QStringLiteral("Q9"));
              test::typeSteps(f, row, {"001=M1", "007=4", "008=2"});
          },
          auditKey, kStoreFailed, "SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1203'", kStockOfM1, 14}},
        {QStringLiteral("other issue"),
         {QStringLiteral("Kf_OtherOut"), QStringLiteral("Kf_OtherOut_check"), opener<KF_FrmOtherOut>(),
          [](DocumentEntryForm& f, int row) {
              typeBox(f, 1, QStringLiteral("01"));
              typeBox(f, 5, QStringLiteral("Q9"));
              test::typeSteps(f, row, {"001=M1", "007=4"});
          },
          auditKey, kStoreFailed, "SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1206'", kStockOfM1, 6}},
        // The audited transfer writes its issue and receipt, unaudited: the stock stays.
        {QStringLiteral("transfer"),
         {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_DBD_check"), opener<KF_FrmDBD>(),
          [](DocumentEntryForm& f, int row) {
              typeBox(f, KF_FrmDBD::WhOutBox, QStringLiteral("01"));
              typeBox(f, KF_FrmDBD::WhInBox, QStringLiteral("02"));
              test::typeSteps(f, row, {"001=M1", "008=4"});
          },
          auditKey, kStoreFailed, "SELECT COUNT(*) FROM KF_MoveMain",
          "SELECT COUNT(*) FROM Gy_InOutMain WHERE OperType IN ('调拨出库', '调拨入库')", 2}},
        // The count of the whole warehouse, 12 of M1 counted where 10 are booked: posted, its
        // gain is one receipt, unaudited.
        {QStringLiteral("count"),
         {QStringLiteral("Kf_PDD"), QStringLiteral("Kf_PDD_chalk"), opener<KF_FrmPDD>(),
          [](DocumentEntryForm& f, int row) {
              typeBox(f, 1, QStringLiteral("01"));
              pressSaying(f, "pk", {QStringLiteral("是否对整个仓库进行盘点?")});
              typeCell(f, row, QStringLiteral("008"), QStringLiteral("12"));
          },
          [](DocumentEntryForm& f) {
              pressSaying(f, "jh", {});
              pressSaying(f, "jz", {QStringLiteral("记帐成功!")});
          },
          kStoreFailed, "SELECT COUNT(*) FROM Kf_InventoryMain",
          "SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode IN ('1203', '1206')", 1}},
    };
    return k;
}

}   // namespace

class TstOwnLoginStockForms : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    double value(const char* sql) { return conn->scalar(QString::fromUtf8(sql)).toDouble(); }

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
        addWarehouses({"01", "02"}, {"01", "02"});
        c.exec("INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName) VALUES ('21', ?), ('Q9', ?)",
               {QStringLiteral("生产领料"), QStringLiteral("其它收发")});
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
               "isbzqgl, IsGrade, IsAssiUnit, planprice, avgpurprice) VALUES ('M1', ?, 'A4', ?, 1, 0, 0, 0, 0, 0, "
               "0, 1.5)",
               {QStringLiteral("铜版纸"), QStringLiteral("张")});
        saveOwnLogin();
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        for (const char* t : {"Kf_InventorySub", "Kf_InventoryMain", "KF_MoveSub", "KF_MoveMain", "kf_batch",
                              "Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn->exec("UPDATE Gy_Warehouse SET FreezeFlag = 0");
        conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                   "EndQuan) VALUES ('M1', '01', '', '', '', '', '', 10)");
    }
    void cleanup() { frame.reset(); }

    void savedAndAudited_data() { kinds_data(); }
    void savedAndAudited()
    {
        QFETCH(QString, kind);
        const Kind& k = kinds().value(kind);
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
    // server's to refuse. The receipts and issues are not among them: they write the table of
    // every stock document (Gy_InOutMain), which the map of rights to tables does not cover.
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
        const Kind& k = kinds().value(kind);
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
};

QTEST_MAIN(TstOwnLoginStockForms)
#include "tst_own_login_stock_forms.moc"
