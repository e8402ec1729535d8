// A purchase settled and paid, walked through the windows, each opened through its function key
// as the shell opens it: a purchase receipt of three materials typed, saved and audited; three
// invoices written as purchasing writes them; the third taken by a material receipt; the first
// settled by the automatic settlement dialog, the second by the manual settlement; the third's
// material receipt written off against its purchase receipt line from the material receipt list;
// then the supplier settlement of the finance section, which lists the purchase receipt alone
// among the day's stock documents, takes a payment and settles the rest. Between the steps the
// figures each window stores: settled quantities and amounts, the invoices' tracks, the paid
// amount and the rest the supplier is owed.
//
// With QORV_SCREENSHOT_DIR set every window is kept as a picture at each step.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/windows/payment/money_entry_window.h"
#include "common/documents/settle/manual_settlement.h"
#include "common/documents/settle/settlement.h"
#include "common/documents/settle/write_off.h"
#include "libs/warehouse/settlement/manual_settlement_window.h"
#include "libs/warehouse/lists/material_receipt_lists.h"
#include "libs/warehouse/settlement/settlement_windows.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"
#include "tests/road/road_walk.h"
#include "tests/support/document_list_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"

using namespace qorv;
using test::kSaved;
using namespace qorv::stockvale;
using test::cell;
using test::typeBox;
using test::typeCell;

namespace {

// The invoices purchasing wrote: one a line, of supplier S1, audited, in the base currency.
struct InvoiceRow
{
    qint64 id;
    const char *number, *material;
    double quantity, amount;
};
constexpr InvoiceRow kInvoices[] = {
    {501, "FP01", "M1", 10, 26}, {502, "FP02", "M2", 6, 25.2}, {503, "FP03", "M3", 5, 16}};

}   // namespace

class TstSettlementRoad : public QObject, public test::RoadWalk
{
    Q_OBJECT

    qint64 receipt = 0, mateIn = 0;
    QString receiptNumber;

    // What receipt line `line` (M1, M2, M3 in that order) has settled; null while none.
    QVariant settled(int line)
    {
        return value("SELECT BalanceQuan FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = ?", {receipt, line});
    }
    // The settlement bill that took invoice `invoice`: its quantity and amount.
    QPair<double, double> billOf(qint64 invoice)
    {
        const RecordSet rs = conn->query("SELECT s.Quan, s.EMoney FROM Kf_BalanceInvoiceLine b JOIN Kf_BalanceSub s "
                                         "ON s.BalanceMainId = b.BalanceMainId WHERE b.InvoiceMainID = ?",
                                         {invoice});
        if (rs.count() != 1)
            return {-1, -1};
        return {rs.first().toDouble(0), rs.first().toDouble(1)};
    }

    // Opens Stockvale's modeless `key`, its conditions dialog (when it has one) confirmed as it stands.
    void openStockWindow(const char* key, const char* window, const std::function<void(QWidget&)>& clerk,
                         bool conditions = true)
    {
        openKey(kStockvaleClassId, QString::fromLatin1(key), QString::fromLatin1(window), false, clerk,
                [&](TestDialogScript& s) {
                    if (conditions)
                        s.form<QueryDialog>([&](QueryDialog& q) {
                            shot(q, QString::fromLatin1(key) + QStringLiteral("_query"));
                            q.QdCommand->click();
                        });
                });
    }

    // A list opened by its key, loaded.
    static void loaded(DocumentListWindow& l)
    {
        QVERIFY(QTest::qWaitFor([&] { return !l.Timer1->isActive(); }));
        l.finishLoad();
        l.resize(1150, 420);
    }

    // The manual settlement's upper rows as "kind/document/line".
    static QStringList upperRows(Balance_KF_HandBalance& w)
    {
        QStringList out;
        for (int r = w.upper().fixedRows(); r < w.upper().rows(); ++r)
            if (!w.isSumRow(r))
                out << QStringLiteral("%1/%2/%3")
                           .arg(w.upper().textMatrix(r, 1), w.upper().textMatrix(r, 2), w.upper().textMatrix(r, 3));
        return out;
    }

private slots:
    void initTestCase()
    {
        openRoad(QStringLiteral("DBSETTLEROAD"), QStringLiteral("张三"), QStringLiteral("财务"),
                 {"Kf_StockIn", "Kf_StockIn_edit", "Kf_StockIn_check", "Kf_MaterialIn", "Kf_MaterialIn_edit",
                  "Kf_MaterialIn_check", "Kf_MaterialInList", "Kf_AutoBanlance", "Kf_HandBalance", "CWGL_cgfk",
                  "CWGL_gysjsycxqx", "CWGL_skfkscqx"},
                 QDate::currentDate().year());
        if (QTest::currentTestFailed())
            return;
        Connection& c = *conn;
        // The warehouse closed the months before this one: the settlements work in the login's.
        c.exec("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear = ? AND Period < ?",
               {QDate::currentDate().year(), QDate::currentDate().month()});
        // Audits post stock; a settlement writes its material receipts.
        for (const auto& [system, item] : {std::pair {"KF", "KF_Check"}, std::pair {"chhs", "Chhs_ClrkdKfsc"}}) {
            c.exec("DELETE FROM Gy_AccInformation WHERE SystemCode = ? AND ItemCode = ?",
                   {QString::fromLatin1(system), QString::fromLatin1(item)});
            c.exec("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) VALUES (?, ?, '1', 0)",
                   {QString::fromLatin1(system), QString::fromLatin1(item)});
        }
        c.exec("INSERT INTO Gy_Supplier (SupplierCode, SupplierName) VALUES ('S1', ?)", {QStringLiteral("华南纸业")});
        // 01 is the clerk's warehouse, 02 another storekeeper's.
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl, pricemode) VALUES ('01', ?, 0, ?), ('02', ?, 0, ?)",
               {QStringLiteral("原料库"), QStringLiteral("全月平均法"), QStringLiteral("辅料库"),
                QStringLiteral("全月平均法")});
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '01')");
        const struct
        {
            const char *code, *name;
        } materials[] = {{"M1", "铜版纸"}, {"M2", "胶版纸"}, {"M3", "油墨"}};
        for (const auto& m : materials)
            c.exec(
                "INSERT INTO Gy_Material (MNumber, MName, model, purunitname, primaryunitname, ispurchase, stopflag, "
                "ispcgl, isbzqgl, IsGrade, IsAssiUnit, planprice, purinvcon1, purinvcon2, speakquan, checktype) "
                "VALUES (?, ?, '787*1092', ?, ?, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, '0')",
                {QString::fromLatin1(m.code), QString::fromUtf8(m.name), QStringLiteral("张"), QStringLiteral("张")});
        // The day's other stock documents, audited, as the warehouse writes them: a product
        // receipt, an other receipt and a material issue of the clerk's warehouse, and a
        // purchase receipt of the other warehouse. None is the clerk's to settle with a supplier.
        const struct
        {
            qint64 id;
            const char *bill, *number, *warehouse, *supplier;
        } others[] = {{9001, "1202", "CP0001", "01", ""},
                      {9002, "1203", "QR0001", "01", ""},
                      {9003, "1204", "LC0001", "01", ""},
                      {9004, "1201", "RK9004", "02", "S1"}};
        for (const auto& o : others)
            c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, SupplierCode, "
                   "RedBlueFlag, KFChecker, Maker, allMoney) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, 100)",
                   {o.id, QString::fromLatin1(o.bill), QString::fromLatin1(o.number), QDate::currentDate(),
                    QString::fromLatin1(o.warehouse), QString::fromLatin1(o.supplier), QStringLiteral("仓管.李四"),
                    QStringLiteral("仓管.李四")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), today);
    }

    void cleanupTestCase() { closeAccountSet(); }

    // The purchase receipt: 10 M1 at 2.5, 6 M2 at 4 and 5 M3 at 3 from the supplier; saved and
    // audited: in stock, its total 64 owed.
    void purchaseReceipt()
    {
        openForm(kStockvaleClassId, QStringLiteral("Kf_StockIn"), QStringLiteral("KF_FrmStockIn"),
                 [&](DocumentEntryForm& f) {
                     typeBox(f, 3, QStringLiteral("01"));
                     typeBox(f, 4, QStringLiteral("S1"));
                     QCOMPARE(f.header().text(4), QStringLiteral("华南纸业"));
                     typeBox(f, 5, QStringLiteral("01"));
                     const int row = f.lines().fixedRows();
                     const struct
                     {
                         const char *material, *quantity, *price, *amount;
                     } lines[] = {{"M1", "10", "2.5", "25.00"}, {"M2", "6", "4", "24.00"}, {"M3", "5", "3", "15.00"}};
                     for (int i = 0; i < 3; ++i) {
                         typeCell(f, row + i, "001", QString::fromLatin1(lines[i].material));
                         typeCell(f, row + i, "011", QString::fromLatin1(lines[i].quantity));
                         typeCell(f, row + i, "008", QString::fromLatin1(lines[i].price));
                         QCOMPARE(cell(f, row + i, "009"), QString::fromLatin1(lines[i].amount));
                     }
                     receipt = saveAndAudit(f, {kSaved}, 12, QStringLiteral("purchase_receipt"));
                 });
        QVERIFY(receipt != 0);
        QCOMPARE(value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE WhCode = '01'").toDouble(), 21.0);
        QCOMPARE(value("SELECT allMoney FROM Gy_InOutMain WHERE InOutMainID = ?", {receipt}).toDouble(), 64.0);
        receiptNumber = value("SELECT BillNum FROM Gy_InOutMain WHERE InOutMainID = ?", {receipt}).toString().trimmed();
        for (int line = 1; line <= 3; ++line)
            QVERIFY(settled(line).isNull());
    }

    // The invoices as purchasing writes them (the suite has no invoice window), of today.
    void invoices()
    {
        Transaction tx(*conn);
        for (const InvoiceRow& i : kInvoices) {
            conn->exec(
                "INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, InvoiceDate, SupplierCode, Maker, Checker) "
                "VALUES (?, ?, ?, 'S1', ?, ?)",
                {i.id, QString::fromLatin1(i.number), QDate::currentDate(), QStringLiteral("采购.李四"),
                 QStringLiteral("采购.李四")});
            conn->exec("INSERT INTO Cg_InvoiceSub (InvoiceMainID, InvoiceSubID, MNumber, Quantity, UnitPrice, MoneyYb, "
                       "MoneyBb, TaxMoneyBb, TotalMoneyBb, IsCharge) VALUES (?, 1, ?, ?, ?, ?, ?, 0, ?, 0)",
                       {i.id, QString::fromLatin1(i.material), i.quantity, i.amount / i.quantity, i.amount, i.amount,
                        i.amount});
        }
        tx.commit();
    }

    // The third invoice taken by a material receipt: its supplier and line filled in from the
    // invoice; saved (the invoice marked received) and audited (nothing posted).
    void materialReceipt()
    {
        openKey(kStockvaleClassId, QStringLiteral("Kf_MaterialIn"), QStringLiteral("KF_FrmMateIn"), false,
                [&](QWidget& w) {
                    w.resize(1150, 620);
                    auto& f = static_cast<DocumentEntryForm&>(w);
                    typeBox(f, 3, QStringLiteral("01"));
                    typeBox(f, 0, QStringLiteral("FP03"));
                    QCOMPARE(f.header().tag(0), QStringLiteral("503"));
                    QCOMPARE(f.header().text(4), QStringLiteral("华南纸业"));
                    const int row = f.lines().fixedRows();
                    QCOMPARE(cell(f, row, "001"), QStringLiteral("M3"));
                    QCOMPARE(cell(f, row, "005"), QStringLiteral("5"));
                    QCOMPARE(cell(f, row, "007"), QStringLiteral("3.2"));
                    mateIn = saveAndAudit(f, {kSaved}, 10, QStringLiteral("material_receipt"));
                });
        QVERIFY(mateIn != 0);
        QCOMPARE(value("SELECT InvoiceNum FROM Gy_InOutMain WHERE InOutMainID = ?", {mateIn}).toString(),
                 QStringLiteral("FP03"));
        QVERIFY(!value("SELECT BanlanceDate FROM Cg_InvoiceMain WHERE InvoiceMainID = 503").isNull());
        QCOMPARE(value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE WhCode = '01'").toDouble(), 21.0);
    }

    // The automatic settlement: opened on today, limited to M1 of the supplier: the first
    // invoice settles M1's 10 at its 26, and nothing else.
    void automaticSettlement()
    {
        openStockWindow(
            "Kf_AutoBanlance", "Balance_KF_Autobalance",
            [&](QWidget& w) {
                auto& d = static_cast<Balance_KF_Autobalance&>(w);
                QCOMPARE(d.box(Balance_KF_Autobalance::DateFrom)->Text(), today);
                QCOMPARE(d.box(Balance_KF_Autobalance::DateTo)->Text(), today);
                d.box(Balance_KF_Autobalance::Supplier)->setText(QStringLiteral("S1"));
                d.box(Balance_KF_Autobalance::Material)->setText(QStringLiteral("M1"));
                shot(d, QStringLiteral("automatic_settlement_typed"));
                TestDialogScript script;
                script.message(autoSettleDoneText);
                d.QdCommand->click();
                QVERIFY2(script.finished(), qPrintable(script.report()));
                QCOMPARE(d.box(Balance_KF_Autobalance::Supplier)->Text(), QStringLiteral("华南纸业"));
                shot(d, QStringLiteral("automatic_settlement_done"));
            },
            false);
        QCOMPARE(settled(1).toDouble(), 10.0);
        QVERIFY(settled(2).isNull());
        QVERIFY(settled(3).isNull());
        QCOMPARE(billOf(501), (QPair<double, double> {10, 26}));
        QCOMPARE(billOf(502), (QPair<double, double> {-1, -1}));
    }

    // The manual settlement, type 1: the second invoice and the M2 line offered, the third
    // invoice not (a material receipt took it), the settled M1 line not; both ticked and settled:
    // 6 at 25.2.
    void manualSettlement()
    {
        openStockWindow("Kf_HandBalance", "Balance_KF_HandBalance", [&](QWidget& w) {
            auto& m = static_cast<Balance_KF_HandBalance&>(w);
            m.resize(1150, 620);
            if (m.settlementType() != QLatin1String("1"))
                m.typeCombo()->setCurrentIndex(m.typeCombo()->findText(QStringLiteral("1"), Qt::MatchStartsWith));
            const QString r = QString::number(receipt);
            const QStringList rows = upperRows(m);
            QCOMPARE(rows,
                     (QStringList {QStringLiteral("0/%1/2").arg(r), QStringLiteral("1/502/1"),
                                   QStringLiteral("0/%1/3").arg(r)}));
            for (const QString& line : {QStringLiteral("1/502/1"), QStringLiteral("0/%1/2").arg(r)})
                m.tickUpperRow(m.upper().fixedRows() + int(rows.indexOf(line)));
            shot(m, QStringLiteral("manual_settlement_ticked"));
            TestDialogScript script;
            script.message(manualDoneText);
            m.runKey(QStringLiteral("js"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(upperRows(m), (QStringList {QStringLiteral("0/%1/3").arg(r)}));
            shot(m, QStringLiteral("manual_settlement_done"));
        });
        QCOMPARE(settled(1).toDouble(), 10.0);
        QCOMPARE(settled(2).toDouble(), 6.0);
        QVERIFY(settled(3).isNull());
        QCOMPARE(billOf(502), (QPair<double, double> {6, 25.2}));
        QCOMPARE(billOf(503), (QPair<double, double> {-1, -1}));
    }

    // The material receipt written off from its list: the chooser offers the purchase receipt
    // line of M3 alone (M1 and M2 are settled), which is marked written off.
    void writeOff()
    {
        QVERIFY(mateIn != 0);
        openStockWindow("Kf_MaterialInList", "DocumentListWindow", [&](QWidget& w) {
            auto& l = static_cast<KF_FrmMateInCxjg&>(w);
            loaded(l);
            // The settlements wrote material receipts of their own beside the clerk's, each at the
            // amount it settled: M1 at the receipt's 25, M2 at the invoice's 25.2.
            QVERIFY(test::listedDocumentIds(l).contains(mateIn));
            QStringList amounts;
            for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
                if (l.rowId(r))
                    amounts << l.cellText(r, QStringLiteral("006")) + QLatin1Char(' ')
                            + l.cellText(r, QStringLiteral("012"));
            amounts.sort();
            QCOMPARE(amounts, (QStringList {"M1 25", "M2 25.2", "M3 16"}));
            // The clerk's receipt highlighted, as a click on its row does.
            for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
                l.CxbbGrid.setIsSelected(r, l.rowId(r) == mateIn);
            shot(l, QStringLiteral("material_receipt_list"));
            TestDialogScript script;
            script.form<KF_FrmStockChoice>([&](KF_FrmStockChoice& c) {
                QCOMPARE(c.vs.rows() - c.vs.fixedRows(), 1);
                c.vs.setIsSelected(c.vs.fixedRows(), true);
                c.CmdChoice->click();
                shot(c, QStringLiteral("purchase_receipt_chooser"));
                c.CmdOK->click();
            });
            script.message(writeOffDoneText);
            l.runKey(QStringLiteral("hx"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        });
        QVERIFY(
            !value("SELECT BalanceDate FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 3", {receipt}).isNull());
        for (int line : {1, 2})
            QVERIFY(
                value("SELECT BalanceDate FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = ?", {receipt, line})
                    .isNull());
    }

    // The supplier settlement of the finance section: of the day's stock documents it lists the
    // clerk's purchase receipt alone (no product receipt, other receipt, material issue or
    // material receipt, no receipt of another's warehouse); 40 of the 64 paid, then the receipt
    // settled: the 24 left is not to be paid.
    void supplierPayment()
    {
        QVERIFY(receipt != 0);
        QVERIFY(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212' AND SupplierCode = 'S1'").toInt()
                >= 2);
        openKey(
            kLedgervaleClassId, QStringLiteral("CWGL_cgfk"), QStringLiteral("DocumentListWindow"), false,
            [&](QWidget& w) {
                auto& l = static_cast<DocumentListWindow&>(w);
                loaded(l);
                QCOMPARE(l.windowTitle(), QStringLiteral("供应商结算"));
                QCOMPARE(l.Lab_Title->text(), QStringLiteral("结算用采购入库单列表"));
                QCOMPARE(test::listedDocumentIds(l), (QList<qint64> {receipt}));
                const auto shown = [&](const char* key) {
                    return l.CxbbGrid.textMatrix(l.CxbbGrid.fixedRows(), l.column(QString::fromLatin1(key))).trimmed();
                };
                QCOMPARE(shown("003"), QStringLiteral("华南纸业"));
                QCOMPARE(Val(shown("007")), 64.0);
                QCOMPARE(Val(shown("009")), 64.0);
                // The sum row says what it is, in the first column the clerk sees.
                QCOMPARE(l.CxbbGrid.textMatrix(l.CxbbGrid.rows() - 1, l.column(QStringLiteral("001"))),
                         QStringLiteral("合计"));
                shot(l, QStringLiteral("supplier_settlement_list"));
                QVERIFY(l.selectId(receipt));
                {
                    TestDialogScript script;
                    script.form<MoneyEntryWindow>([&](MoneyEntryWindow& p) {
                        QCOMPARE(p.Label5->text(), QStringLiteral("64"));
                        QCOMPARE(p.Text1[0]->text(), QStringLiteral("0"));
                        p.Text1[1]->setText(QStringLiteral("40"));
                        p.Text1[3]->setText(QStringLiteral("出纳"));
                        p.Command1->click();
                        QCOMPARE(p.Text1[0]->text(), QStringLiteral("40"));
                        QCOMPARE(p.vsListView->rowCount(), 1);
                        shot(p, QStringLiteral("supplier_payment"));
                        p.reject();
                    });
                    script.message(QStringLiteral("保存完毕!"));
                    l.runKey(QStringLiteral("xz"));
                    QVERIFY2(script.finished(), qPrintable(script.report()));
                }
                QVERIFY(QTest::qWaitFor([&] { return !l.Timer1->isActive(); }));
                l.finishLoad();
                QCOMPARE(Val(shown("008")), 40.0);
                QCOMPARE(Val(shown("009")), 24.0);
                QVERIFY(l.selectId(receipt));
                {
                    TestDialogScript script;
                    script.message(QStringLiteral("请确认是否对该采购单结帐")).message(QStringLiteral("结帐完毕!"));
                    l.runKey(QStringLiteral("jz"));
                    QVERIFY2(script.finished(), qPrintable(script.report()));
                }
                QVERIFY(QTest::qWaitFor([&] { return !l.Timer1->isActive(); }));
                l.finishLoad();
                QCOMPARE(shown("009"), QString());
                QCOMPARE(Val(shown("016")), 24.0);
                QCOMPARE(shown("013"), QStringLiteral("张三"));
                shot(l, QStringLiteral("supplier_settlement_settled"));
            },
            [](TestDialogScript& s) { s.form<QueryDialog>([](QueryDialog& q) { q.QdCommand->click(); }); });
        const RecordSet h =
            conn->query("SELECT jieqing, bfjq, ifJZ, jzr FROM Gy_InOutMain WHERE InOutMainID = ?", {receipt});
        QCOMPARE(h.first().toDouble(0), 40.0);
        QCOMPARE(h.first().toDouble(1), 24.0);
        QCOMPARE(h.first().toDouble(2), 1.0);
        QCOMPARE(h.first().string(3).trimmed(), QStringLiteral("张三"));
        const RecordSet p = conn->query("SELECT gdh, Dmoney, Sman FROM YW_supReceiveMeony");
        QCOMPARE(p.count(), 1);
        QCOMPARE(p.first().string(0).trimmed(), receiptNumber.trimmed());
        QCOMPARE(p.first().toDouble(1), 40.0);
        QCOMPARE(p.first().string(2).trimmed(), QStringLiteral("出纳"));
    }
};

QTEST_MAIN(TstSettlementRoad)
#include "tst_settlement_road.moc"
