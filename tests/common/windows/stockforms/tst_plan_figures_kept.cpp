// The plan figures of a stored stock document, kind by kind: a document of a plan-price
// warehouse whose line holds a plan price and a plan amount, opened again as its list opens it,
// shows its plan columns, and modified and saved as it stands keeps every figure it was stored
// with. And the same for a warehouse of another price mode, whose plan columns stay hidden: what
// the save did not show it does not write over, a line stored without plan figures included. The
// stored plan price differs from the material's, so that a window (or a view) that shows the
// material's plan price in place of the line's shows, and writes, the other figure.
#include <QTest>

#include "common/windows/stockforms/kf_frm_mate_in.h"
#include "common/windows/stockforms/kf_frm_mate_out.h"
#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "common/windows/stockforms/kf_frm_sell_out.h"
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "common/forms/frame/library_frame.h"
#include "libs/warehouse/opening/opening_forms.h"
#include "libs/warehouse/receipts/product_receipt_form.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/stored_lines.h"

using namespace qorv;
using namespace qorv::stockvale;

namespace {

enum Kind {
    StockIn,
    ProductIn,
    OtherIn,
    OtherOut,
    MateIn,
    BalanceMateIn,
    MateOut,
    SellOut,
    Consignment,
    OpeningReceipt,
    OpeningStock
};

// Where a kind keeps its documents: its bill code, whether it receives, and its windows' layout
// keys of the plan price and amount.
struct KindRoom
{
    const char* billCode;
    bool receipt;
    const char* planKey;
    const char* planAmountKey;
};

KindRoom roomOf(Kind k)
{
    switch (k) {
    case StockIn: return {"1201", true, "012", "013"};
    case ProductIn: return {"1202", true, "011", "012"};
    case OtherIn: return {"1203", true, "011", "012"};
    case OtherOut: return {"1206", false, "011", "012"};
    case MateIn:
    case BalanceMateIn: return {"1212", true, "006", "008"};
    case MateOut: return {"1204", false, "012", "013"};
    case SellOut: return {"1205", false, "012", "013"};
    case Consignment: return {"1220", true, "012", "013"};
    case OpeningReceipt: return {"1211", true, "012", "013"};
    case OpeningStock: return {"1213", true, "015", "016"};
    }
    return {};
}

std::unique_ptr<StockStoreForm> openStored(LibraryFrame& frame, Kind k, qint64 id)
{
    const DocumentOpening o = test::listOpening(id);
    switch (k) {
    case StockIn: return test::openEntryForm<KF_FrmStockIn>(frame, 1200, 640, o);
    case ProductIn: return test::openEntryForm<KF_FrmProductIn>(frame, 1200, 640, o);
    case OtherIn: return test::openEntryForm<KF_FrmOtherIn>(frame, 1200, 640, o);
    case OtherOut: return test::openEntryForm<KF_FrmOtherOut>(frame, 1200, 640, o);
    case MateIn: return test::openEntryForm<KF_FrmMateIn>(frame, 1200, 640, o);
    case BalanceMateIn: return test::openEntryForm<Balance_KF_MateIn>(frame, 1200, 640, o);
    case MateOut: return test::openEntryForm<KF_FrmMateOut>(frame, 1200, 640, o);
    case SellOut: return test::openEntryForm<KF_FrmSellOut>(frame, 1200, 640, o);
    case Consignment: return test::openEntryForm<Kf_Consignment>(frame, 1200, 640, o);
    case OpeningReceipt: return test::openEntryForm<KF_FrmStartStockIn>(frame, 1200, 640, o);
    case OpeningStock: return test::openEntryForm<KF_StartInput>(frame, 1200, 640, o);
    }
    return {};
}

}   // namespace

class TstPlanFiguresKept : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    qint64 nextId = 900;

    // A stored document of kind `k` in warehouse `wh`, of two lines: 4 of M1 at 3 (12) planned
    // at 2 (8), and 2 of M2 at 3 (6) planned at 2 (4), the materials' plan price being 2.5; or
    // without `planFigures` the same lines with no plan price or plan amount; its id.
    qint64 storeDocument(Kind k, const QString& wh, bool planFigures)
    {
        const QVariant planPrice = planFigures ? QVariant(2) : QVariant();
        const auto planAmount = [&](int line) { return planFigures ? QVariant(line == 1 ? 8 : 4) : QVariant(); };
        const KindRoom r = roomOf(k);
        const qint64 id = ++nextId;
        const QString number = QStringLiteral("PF%1").arg(id);
        if (k == OpeningStock) {
            conn->exec("INSERT INTO KF_StartMain (StartMainId, BillNum, BillCode, WhCode, SupplierCode, DeptCode, "
                       "PersonCode, Maker) VALUES (?, ?, '1213', ?, 'S1', 'D1', 'P1', ?)",
                       {id, number, wh, QStringLiteral("张三")});
            for (int line : {1, 2})
                conn->exec("INSERT INTO Kf_StartSub (StartSubId, StartMainId, MNumber, Quan, Price, EMoney, "
                           "PlanPrice, PlanMoney) VALUES (?, ?, ?, ?, 3, ?, ?, ?)",
                           {line, id, QStringLiteral("M%1").arg(line), line == 1 ? 4 : 2, line == 1 ? 12 : 6, planPrice,
                            planAmount(line)});
            return id;
        }
        const QString cls =
            conn->scalar("SELECT MIN(InOutClassCode) FROM Gy_InOutClass WHERE inoutflag = ?", {r.receipt ? 1 : 0})
                .toString()
                .trimmed();
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, RedBlueFlag, "
                   "InOutClassCode, DeptCode, PersonCode, SupplierCode, CusCode, Maker, kjYear, Period, ProduceDate) "
                   "VALUES (?, ?, ?, ?, ?, 0, ?, 'D1', 'P1', 'S1', 'C1', ?, 2026, 5, ?)",
                   {id, QString::fromLatin1(r.billCode), number, QDate(2026, 5, 20), wh, cls,
                    QStringLiteral("仓管.张三"), QDate(2026, 5, 20)});
        // A material receipt comes from an invoice of its own.
        if (k == MateIn || k == BalanceMateIn) {
            conn->exec("INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum) VALUES (?, ?)", {id, number});
            conn->exec("UPDATE Gy_InOutMain SET InvoiceID = ?, InvoiceNum = ? WHERE InOutMainID = ?", {id, number, id});
        }
        const QString quantity = r.receipt ? QStringLiteral("FactReceiptQuan") : QStringLiteral("FactIssueQuan");
        const QString money = r.receipt ? QStringLiteral("EMoney") : QStringLiteral("IssueMoney");
        for (int line : {1, 2})
            conn->exec(QStringLiteral("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, %1, Price, %2, "
                                      "PlanPrice, PlanMoney) VALUES (?, ?, ?, ?, 3, ?, ?, ?)")
                           .arg(quantity, money),
                       {line, id, QStringLiteral("M%1").arg(line), line == 1 ? 4 : 2, line == 1 ? 12 : 6, planPrice,
                        planAmount(line)});
        return id;
    }

    // The stored lines' figures, a line a text: material, quantity, price, amount, plan price
    // and plan amount, each as its number or "-" for Null.
    QStringList figures(Kind k, qint64 id)
    {
        const KindRoom r = roomOf(k);
        const QString sql = k == OpeningStock
            ? QStringLiteral("SELECT MNumber, Quan, Price, EMoney, PlanPrice, PlanMoney FROM Kf_StartSub "
                             "WHERE StartMainId = ? ORDER BY StartSubId")
            : QStringLiteral("SELECT MNumber, %1, Price, %2, PlanPrice, PlanMoney FROM Gy_InOutSub "
                             "WHERE InOutMainID = ? ORDER BY InOutSubID")
                  .arg(r.receipt ? QStringLiteral("FactReceiptQuan") : QStringLiteral("FactIssueQuan"),
                       r.receipt ? QStringLiteral("EMoney") : QStringLiteral("IssueMoney"));
        QStringList all;
        for (const Row& row : conn->query(sql, {id})) {
            QStringList l {row.string(0).trimmed()};
            for (int i = 1; i < row.columnCount(); ++i)
                l << (row.isNull(i) ? QStringLiteral("-") : QString::number(row.toDouble(i)));
            all << l.join(QLatin1Char('|'));
        }
        return all;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBPLANFIGURES"),
                                 {"Kf_StockIn_edit", "Kf_ProductIn_edit", "Kf_OtherIn_edit", "Kf_OtherOut_edit",
                                  "Kf_MaterialIn_edit", "Kf_MaterialOut_edit", "Kf_SellOut_edit", "Kf_ConsignmentEdit",
                                  "Kf_StartStockIn_edit", "Kf_StartInput_edit"}));
        Connection& c = *conn;
        c.exec("UPDATE Gy_kjrlb SET beginflag = CASE WHEN Period = 1 THEN 1 ELSE 0 END");
        addWarehouse(QStringLiteral("03"), QStringLiteral("计划库"));
        addWarehouse(QStringLiteral("04"), QStringLiteral("实际库"));
        c.exec("UPDATE Gy_Warehouse SET PriceMode = ? WHERE WhCode = '03'", {QStringLiteral("计划价法")});
        c.exec("UPDATE Gy_Warehouse SET PriceMode = ? WHERE WhCode = '04'", {QStringLiteral("移动平均法")});
        for (const char* m : {"M1", "M2"}) {
            const QString code = QString::fromLatin1(m);
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, issale, isproduce, "
                   "stopflag, ispcgl, isbzqgl, IsGrade, IsAssiUnit, planprice) "
                   "VALUES (?, ?, 'A4', ?, 1, 1, 1, 0, 0, 0, 0, 0, 2.5)",
                   {code, QStringLiteral("铜版纸") + code, QStringLiteral("张")});
            for (const char* wh : {"03", "04"})
                c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                       "EndQuan) VALUES (?, ?, '', '', '', '', '', 100)",
                       {code, QString::fromLatin1(wh)});
        }
        c.exec("INSERT INTO Gy_Supplier (SupplierCode, SupplierName) VALUES ('S1', ?)", {QStringLiteral("华南纸业")});
        c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', ?)", {QStringLiteral("印务公司")});
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', ?)", {QStringLiteral("仓储部")});
        c.exec("INSERT INTO Gy_Person (PersonCode, PersonName, DeptCode) VALUES ('P1', ?, 'D1')",
               {QStringLiteral("李四")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init() { startStockFrame(); }

    // Every kind the stock windows save, in a warehouse of plan prices (the plan columns shown)
    // and in one of another price mode (hidden), there also with lines stored without plan figures.
    void storedPlanFiguresKept_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("planned");
        QTest::addColumn<bool>("planFigures");
        const std::pair<const char*, Kind> kinds[] = {
            {"purchase receipt", StockIn},   {"product receipt", ProductIn},
            {"other receipt", OtherIn},      {"other issue", OtherOut},
            {"material receipt", MateIn},    {"balance material receipt", BalanceMateIn},
            {"material issue", MateOut},     {"finished-goods issue", SellOut},
            {"consignment", Consignment},    {"opening receipt", OpeningReceipt},
            {"opening stock", OpeningStock},
        };
        for (const auto& [name, kind] : kinds) {
            QTest::newRow(qPrintable(QStringLiteral("%1, plan prices").arg(QLatin1String(name))))
                << int(kind) << true << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, other prices").arg(QLatin1String(name))))
                << int(kind) << false << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, other prices, none stored").arg(QLatin1String(name))))
                << int(kind) << false << false;
        }
    }
    void storedPlanFiguresKept()
    {
        QFETCH(int, kind);
        QFETCH(bool, planned);
        QFETCH(bool, planFigures);
        const Kind k = Kind(kind);
        const qint64 id = storeDocument(k, planned ? QStringLiteral("03") : QStringLiteral("04"), planFigures);
        const QStringList stored = figures(k, id);
        QCOMPARE(stored.size(), 2);
        auto f = openStored(*frame, k, id);
        QVERIFY(f);
        QCOMPARE(f->documentId(), id);
        LineGrid& g = f->lines();
        const KindRoom r = roomOf(k);
        // The material issue's plan columns are its layout's, whatever the warehouse.
        if (k != MateOut)
            for (const char* key : {r.planKey, r.planAmountKey})
                QCOMPARE(g.colHidden(g.findColumn(QString::fromLatin1(key))), !planned);
        // The plan price each line was stored with, not the material's.
        const int planCol = g.findColumn(QString::fromLatin1(r.planKey));
        for (int line : {0, 1})
            QCOMPARE(g.textMatrix(g.fixedRows() + line, planCol).toDouble(), planFigures ? 2.0 : 0.0);
        test::pressWith(*f, "xg", {});
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        test::pressWith(*f, "bc", {QStringLiteral("单据保存完毕! 单据号:")});
        QCOMPARE(figures(k, id), stored);
        QVERIFY(f->close());
    }
};

QTEST_MAIN(TstPlanFiguresKept)
#include "tst_plan_figures_kept.moc"
