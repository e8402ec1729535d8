// A month of stock documents walked into every stock report and ledger, through Stockvale's
// keys as the shell opens them. January to April are ended first in 月末结帐 (nothing in them).
// In May 2026, each document typed in its window on its own day, saved and audited, all of
// class Q1 其它收发 but the transfer's and the count's:
//
//   05-06 other receipt into 01 原料库:  M1 胶版纸 100 in area A1; M2 铜版纸 batch B1 50 in A1;
//                                          M3 油墨 of grade A (named 一等品) 20 in A2
//   05-08 purchase receipt into 01:       M1 40 at 2.5 (100.00) in A1, from S1 华南纸业
//   05-12 other issue from 01:            M1 30 from A1; M2 batch B1 10 from A1
//   05-14 material issue from 01:         M1 15 from A1 to D1 印刷车间
//   05-18 transfer 01 -> 02 车间库:       M1 20 from A1 (its issue and receipt audited in the
//                                          other-issue and other-receipt windows)
//   05-20 product receipt into 03 成品库: P1 画册 30, made by D1
//   05-22 sales issue from 03:            P1 12 to C1 华光书局
//   05-25 count of 01:                    M1 counted 70 where the book holds 75; the loss of 5
//                                          audited in the other-issue window
//   05-27 material receipt into 01:       M1 10 of purchasing's invoice FP01; it posts nothing
//
// Worked by hand, May, all warehouses:
//   M1: receipts 100 + 40 + 20 (into 02) = 160; issues 30 + 15 + 20 (out of 01) + 5 = 70;
//       closing 90 (01: 100 + 40 - 30 - 15 - 20 - 5 = 70, receipts 140, issues 70; 02: 20)
//   M2: receipts 50, issues 10, closing 40, all of batch B1
//   M3: receipts 20, closing 20, grade 一等品, area A2
//   P1: receipts 30, issues 12, closing 18, all in 03
//   All: receipts 260, issues 92, closing 168; in the areas of 01: 210, 80, 130.
//   On 05-12: opening 210 (M1 140, M2 50, M3 20), issues 40, closing 170.
//   M1's material ledger is every movement of it, as the stock ledger (the material receipt a
//   settlement makes moves no stock and is not in it): receipts 160, issues 70, balance 90.
// Nothing before May, so every opening is 0 and the year totals equal May's.
//
// Then every report of the tree's 统计分析 and 帐簿分析 sections and 现存量 opened as the clerk,
// its figures checked against these; last May is ended and 库存对帐表 read, then reopened for
// the purchase receipt to be changed to 30 at 3, ended again and read once more. With
// QORV_SCREENSHOT_DIR set each window is kept as a picture and the stock ledger's pages as a PDF.

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/docform/document_entry_form.h"
#include "common/windows/stockforms/kf_frm_dbd.h"
#include "common/windows/stockforms/kf_frm_sell_out.h"
#include "libs/warehouse/period/period_windows.h"
#include "libs/warehouse/ledgers/stock_ledgers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/plugins/section_library.h"
#include "tests/road/road_walk.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"

using namespace qorv;
using stockvale::KF_FrmCheck;
using stockvale::LedgerWindow;
using test::cell;
using test::kSaved;
using test::pressQuietly;
using test::typeBox;
using test::typeCell;
using test::typeLine;

namespace {

// The rows of a report's grid as the clerk sees them: the cells of the shown columns as
// painted, trimmed and joined by "|"; the data rows only.
template <class W> QStringList shownRows(const W& w)
{
    QStringList out;
    const auto& g = w.CxbbGrid;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c)
            if (!g.colHidden(c) && g.colWidth(c) > 0)
                cells << g.textDisplay(r, c).trimmed();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

}   // namespace

class TstStockMonthRoad : public QObject, public test::RoadWalk
{
    Q_OBJECT

    void onDay(const char* day) { saveLogin(QStringLiteral("001"), QStringLiteral("01"), QString::fromLatin1(day)); }

    void openForm(const QString& key, const QString& window, bool modal,
                  const std::function<void(DocumentEntryForm&)>& clerk)
    {
        RoadWalk::openForm(kStockvaleClassId, key, window, clerk, modal);
    }

    // Ends the periods `from` to `to` of 2026 in 月末结帐 as the clerk does: each open period in
    // turn, every warehouse chosen; the window then offers the period after `to`.
    void closeMonths(int from, int to)
    {
        openKey(kStockvaleClassId, QStringLiteral("Kf_MonthCheck"), QStringLiteral("KF_FrmCheck"), false,
                [&](QWidget& w) {
                    auto& check = static_cast<KF_FrmCheck&>(w);
                    QPushButton* close = nullptr;
                    for (QPushButton* b : check.findChildren<QPushButton*>())
                        if (b->text() == QStringLiteral("结帐"))
                            close = b;
                    QVERIFY(close);
                    for (int period = from; period <= to; ++period) {
                        QCOMPARE(check.periodLabel(0)->text(), QStringLiteral("2026.%1").arg(period));
                        QCOMPARE(check.list(0)->count(), 3);
                        check.allButton(0)->click();
                        shot(check, QStringLiteral("month_close_%1").arg(period));
                        TestDialogScript script;
                        script.message(QStringLiteral("月末结帐成功!"));
                        close->click();
                        QVERIFY2(script.finished(), qPrintable(script.report()));
                    }
                    QCOMPARE(check.periodLabel(0)->text(), QStringLiteral("2026.%1").arg(to + 1));
                });
        QCOMPARE(conn->scalar("SELECT Kfjzbz FROM Gy_kjrlb WHERE KjYear = 2026 AND Period = ?", {to}).toInt(), 1);
    }

    // A document typed in its window on its day: boxes, then lines from the first row on,
    // checked by `check` (given the first line's row), saved and audited.
    struct Entry
    {
        const char* day;
        const char* key;
        const char* window;
        const char* name;
        QVector<QPair<int, const char*>> boxes;
        QVector<QVector<std::pair<const char*, const char*>>> lines;
        int auditorBox;
        std::function<void(DocumentEntryForm&, int)> check = {};
    };
    void enter(const Entry& e)
    {
        onDay(e.day);
        openForm(QString::fromLatin1(e.key), QString::fromLatin1(e.window), true, [&](DocumentEntryForm& f) {
            for (const auto& [box, text] : e.boxes)
                typeBox(f, box, QString::fromLatin1(text));
            const int row = f.lines().fixedRows();
            for (int i = 0; i < e.lines.size(); ++i)
                for (const auto& [key, text] : e.lines.at(i))
                    typeCell(f, row + i, key, QString::fromLatin1(text));
            if (e.check)
                e.check(f, row);
            QVERIFY(saveAndAudit(f, {kSaved}, e.auditorBox, QString::fromLatin1(e.name)) != 0);
        });
    }

    // The last document of the other-issue (or other-receipt) window audited there.
    void auditLast(const QString& key, const QString& window, qint64 id, int auditorBox, const QString& name)
    {
        openForm(key, window, true, [&](DocumentEntryForm& o) {
            pressQuietly(o, "fq");
            pressQuietly(o, "last");
            QCOMPARE(o.documentId(), id);
            pressQuietly(o, "shsh");
            QCOMPARE(o.header().text(auditorBox), QStringLiteral("张三"));
            shot(o, name);
        });
    }

    // Opens the report `key` as the shell does, its conditions dialog set by `conditions` and
    // answered with OK; `read` given the window, which is kept as a picture and closed after it.
    template <class W = DocumentListWindow>
    void openReport(const QString& key, const QString& window, const QString& name,
                    const std::function<void(QueryDialog&)>& conditions, const std::function<void(W&)>& read)
    {
        SectionCreation created = createSectionLibrary(kStockvaleClassId);
        QVERIFY2(created, qPrintable(created.error));
        TestDialogScript script;
        script.form(QStringLiteral("QueryDialog"), [&](QWidget& w) {
            auto& q = static_cast<QueryDialog&>(w);
            if (conditions)
                conditions(q);
            shot(q, name + QStringLiteral("_query"));
            q.QdCommand->click();
        });
        created.instance->Zxxymk(key);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        auto* w = static_cast<W*>(test::shownWindow(window));
        QVERIFY2(w, qPrintable(window));
        QVERIFY(QTest::qWaitFor([&] { return !w->Timer1->isActive(); }));
        if constexpr (std::is_same_v<W, DocumentListWindow>)
            w->finishLoad();
        w->resize(1250, 520);
        shot(*w, name);
        read(*w);
        w->close();
    }

private slots:
    void initTestCase()
    {
        openRoad(QStringLiteral("DBSTOCKMONTH"), QStringLiteral("张三"), QStringLiteral("仓管"),
                 {"Kf_OtherIn",     "Kf_OtherIn_edit",     "Kf_OtherIn_check",
                  "Kf_OtherOut",    "Kf_OtherOut_edit",    "Kf_OtherOut_check",
                  "Kf_StockIn",     "Kf_StockIn_edit",     "Kf_StockIn_check",
                  "Kf_MaterialOut", "Kf_MaterialOut_edit", "Kf_MaterialOut_check",
                  "Kf_ProductIn",   "Kf_ProductIn_edit",   "Kf_ProductIn_check",
                  "Kf_SellOut",     "Kf_SellOut_edit",     "Kf_SellOut_check",
                  "Kf_MaterialIn",  "Kf_MaterialIn_edit",  "Kf_MaterialIn_check",
                  "Kf_DBD",         "Kf_DBD_edit",         "Kf_DBD_check",
                  "Kf_PDD",         "Kf_PDD_edit",         "Kf_PDD_chalk",
                  "Kf_InOutSum",    "Kf_InOutTypeSum",     "Kf_TransactSum",
                  "Kf_MaterialSum", "Kf_BatchSum",         "Kf_InSum",
                  "Kf_OutSum",      "Kf_MateMrea",         "Kf_MreaMate",
                  "KF_DayReport",   "Kf_MonthReport",      "Kf_WaterLedger",
                  "Kf_DeskLedger",  "Kf_BatchLedger",      "Kf_MaterialLedger",
                  "Kf_Collate",     "Kf_NowQuan",          "Kf_MonthCheck"},
                 2026);
        if (QTest::currentTestFailed())
            return;
        Connection& c = *conn;
        c.exec("UPDATE Gy_kjrlb SET beginflag = CASE WHEN Period = 1 THEN 1 ELSE 0 END");
        setOption("KF", "KFInit", "1");
        setOption("KF", "KF_Check", "1");
        setOption("KF", "KF_Batch", "1");
        setOption("KF", "KF_Area", "1");

        addRawMaterialStore();
        c.exec("INSERT INTO KF_MArea (MArea, MAreaName, WhCode, EndFlag) VALUES ('A2', ?, '01', 1)",
               {QStringLiteral("二区")});
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('02', ?, 0)", {QStringLiteral("车间库")});
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '02')");
        for (const Material& m :
             {Material {"M1", "胶版纸", "张", 1, 0, 0, 0}, Material {"M2", "铜版纸", "张", 1, 1, 0, 0},
              Material {"M3", "油墨", "千克", 1, 0, 1, 0}})
            addMaterial(m);
        // The finished-goods warehouse 03 成品库 and its product P1 画册, made and sold, kept
        // without batch; the supplier, the workshop and the customer of the month's documents.
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('03', ?, 0)", {QStringLiteral("成品库")});
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '03')");
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, isproduce, issale, "
               "stopflag, ispcgl, isbzqgl, IsGrade, IsAssiUnit, planprice, purinvcon1, purinvcon2, saleinvcon1, "
               "saleinvcon2) VALUES ('P1', ?, 'A4', ?, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1)",
               {QStringLiteral("画册"), QStringLiteral("本")});
        c.exec("INSERT INTO Gy_Supplier (SupplierCode, SupplierName) VALUES ('S1', ?)", {QStringLiteral("华南纸业")});
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', ?)", {QStringLiteral("印刷车间")});
        c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', ?)", {QStringLiteral("华光书局")});
        onDay("2026-05-06");
    }

    void cleanupTestCase() { closeAccountSet(); }

    // The month's documents, each on its day, saved and audited in its window.
    void monthOfDocuments()
    {
        onDay("2026-05-06");
        closeMonths(1, 4);   // nothing in them; May is the login's period
        enter({"2026-05-06",
               "Kf_OtherIn",
               "KF_FrmOtherIn",
               "other_receipt",
               {{1, "01"}, {5, "Q1"}},
               {{{"001", "M1"}, {"005", "A1"}, {"007", "100"}},
                {{"001", "M2"}, {"005", "A1"}, {"006", "B1"}, {"007", "50"}},
                {{"001", "M3"}, {"005", "A2"}, {"007", "20"}, {"017", "A"}}},
               10,
               [](DocumentEntryForm& f, int row) { QCOMPARE(cell(f, row + 2, "017"), QStringLiteral("一等品")); }});
        QCOMPARE(stockOf("01", "M1"), 100.0);
        enter({"2026-05-08",
               "Kf_StockIn",
               "KF_FrmStockIn",
               "purchase_receipt",
               {{3, "01"}, {4, "S1"}, {5, "Q1"}},
               {{{"001", "M1"}, {"005", "A1"}, {"011", "40"}, {"008", "2.5"}}},
               12,
               [](DocumentEntryForm& f, int row) {
                   QCOMPARE(f.header().text(4), QStringLiteral("华南纸业"));
                   QCOMPARE(cell(f, row, "009"), QStringLiteral("100.00"));
               }});
        QCOMPARE(stockOf("01", "M1"), 140.0);
        enter({"2026-05-12",
               "Kf_OtherOut",
               "KF_FrmOtherOut",
               "other_issue",
               {{1, "01"}, {5, "Q1"}},
               {{{"001", "M1"}, {"005", "A1"}, {"007", "30"}},
                {{"001", "M2"}, {"005", "A1"}, {"006", "B1"}, {"007", "10"}}},
               10});
        QCOMPARE(stockOf("01", "M1"), 110.0);
        enter({"2026-05-14",
               "Kf_MaterialOut",
               "KF_FrmMateOut",
               "material_issue",
               {{1, "01"}, {3, "D1"}, {5, "Q1"}},
               {{{"001", "M1"}, {"005", "A1"}, {"011", "15"}}},
               10,
               [](DocumentEntryForm& f, int) { QCOMPARE(f.header().text(3), QStringLiteral("印刷车间")); }});
        QCOMPARE(stockOf("01", "M1"), 95.0);

        onDay("2026-05-18");
        openForm(QStringLiteral("Kf_DBD"), QStringLiteral("KF_FrmDBD"), false, [&](DocumentEntryForm& f) {
            typeBox(f, KF_FrmDBD::WhOutBox, QStringLiteral("01"));
            typeBox(f, KF_FrmDBD::WhInBox, QStringLiteral("02"));
            typeLine(f, f.lines().fixedRows(), {{"001", "M1"}, {"005", "A1"}, {"008", "20"}});
            shot(f, QStringLiteral("transfer_typed"));
            pressQuietly(f, "bc", {kSaved});
            pressQuietly(f, "shsh");
            shot(f, QStringLiteral("transfer_audited"));
            const qint64 transfer = f.documentId();
            const qint64 issue =
                conn->scalar("SELECT OutMainId FROM KF_MoveMain WHERE MoveMainID = ?", {transfer}).toLongLong();
            const qint64 receipt =
                conn->scalar("SELECT InMainId FROM KF_MoveMain WHERE MoveMainID = ?", {transfer}).toLongLong();
            auditLast(QStringLiteral("Kf_OtherOut"), QStringLiteral("KF_FrmOtherOut"), issue, 10,
                      QStringLiteral("transfer_issue_audited"));
            auditLast(QStringLiteral("Kf_OtherIn"), QStringLiteral("KF_FrmOtherIn"), receipt, 10,
                      QStringLiteral("transfer_receipt_audited"));
        });
        QCOMPARE(stockOf("01", "M1"), 75.0);
        QCOMPARE(stockOf("02", "M1"), 20.0);

        enter({"2026-05-20",
               "Kf_ProductIn",
               "KF_FrmProductIn",
               "product_receipt",
               {{1, "03"}, {3, "D1"}, {5, "Q1"}},
               {{{"001", "P1"}, {"007", "30"}}},
               8});
        QCOMPARE(stockOf("03", "P1"), 30.0);
        enter(
            {"2026-05-22",
             "Kf_SellOut",
             "KF_FrmSellOut",
             "sales_issue",
             {{KF_FrmSellOut::WarehouseBox, "03"}, {KF_FrmSellOut::CustomerBox, "C1"}, {KF_FrmSellOut::ClassBox, "Q1"}},
             {{{"001", "P1"}, {"011", "12"}}},
             KF_FrmSellOut::AuditorBox,
             [](DocumentEntryForm& f, int) {
                 QCOMPARE(f.header().text(KF_FrmSellOut::CustomerBox), QStringLiteral("华光书局"));
             }});
        QCOMPARE(stockOf("03", "P1"), 18.0);

        onDay("2026-05-25");
        openForm(QStringLiteral("Kf_PDD"), QStringLiteral("KF_FrmPDD"), false, [&](DocumentEntryForm& f) {
            typeBox(f, 1, QStringLiteral("01"));
            pressQuietly(f, "pk", {QStringLiteral("是否对整个仓库进行盘点?")});
            int m1 = -1;
            for (int r = f.lines().fixedRows(); r < f.lines().rows(); ++r)
                if (cell(f, r, "001") == QStringLiteral("M1"))
                    m1 = r;
            QVERIFY(m1 >= 0);
            QCOMPARE(cell(f, m1, "007"), QStringLiteral("75"));
            typeCell(f, m1, "008", QStringLiteral("70"));
            QCOMPARE(cell(f, m1, "009"), QStringLiteral("-5"));
            for (int r = f.lines().fixedRows(); r < f.lines().rows(); ++r)   // the rest as the book holds it
                if (r != m1 && !cell(f, r, "001").isEmpty())
                    typeCell(f, r, "008", cell(f, r, "007"));
            shot(f, QStringLiteral("count_typed"));
            pressQuietly(f, "bc", {kSaved});
            pressQuietly(f, "jh");
            pressQuietly(f, "jz", {QStringLiteral("记帐成功!")});
            shot(f, QStringLiteral("count_posted"));
        });
        const qint64 loss =
            conn->scalar("SELECT MAX(InOutMainID) FROM Gy_InOutMain WHERE BillCode = '1206'").toLongLong();
        auditLast(QStringLiteral("Kf_OtherOut"), QStringLiteral("KF_FrmOtherOut"), loss, 10,
                  QStringLiteral("count_loss_audited"));
        QCOMPARE(stockOf("01", "M1"), 70.0);

        // Purchasing's invoice FP01 of S1 for 10 M1 at 2.6, as purchasing writes it (the suite
        // has no invoice window), taken by a material receipt: audited, it posts nothing.
        conn->exec("INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, InvoiceDate, SupplierCode, Maker, Checker) "
                   "VALUES (501, 'FP01', ?, 'S1', ?, ?)",
                   {QDate(2026, 5, 27), QStringLiteral("采购.李四"), QStringLiteral("采购.李四")});
        conn->exec("INSERT INTO Cg_InvoiceSub (InvoiceMainID, InvoiceSubID, MNumber, Quantity, UnitPrice, MoneyYb, "
                   "MoneyBb, TaxMoneyBb, TotalMoneyBb, IsCharge) VALUES (501, 1, 'M1', 10, 2.6, 26, 26, 0, 26, 0)");
        onDay("2026-05-27");
        openForm(QStringLiteral("Kf_MaterialIn"), QStringLiteral("KF_FrmMateIn"), false, [&](DocumentEntryForm& f) {
            typeBox(f, 3, QStringLiteral("01"));
            typeBox(f, 0, QStringLiteral("FP01"));
            QCOMPARE(f.header().text(4), QStringLiteral("华南纸业"));
            const int row = f.lines().fixedRows();
            QCOMPARE(cell(f, row, "001"), QStringLiteral("M1"));
            QCOMPARE(cell(f, row, "005"), QStringLiteral("10"));
            QVERIFY(saveAndAudit(f, {kSaved}, 10, QStringLiteral("material_receipt")) != 0);
        });
        QCOMPARE(stockOf("01", "M1"), 70.0);
    }

    // Every report of the tree's 统计分析 section, 现存量 and the reconciliation, opened through its
    // key: the boxes of its conditions typed ("box=text"), `sheet` sheets paged on, its rows as
    // shown. Each row's figures are the worked ones of the head of this file: per warehouse in
    // the summaries (the transfer's receipt is 02's), per area, per batch.
    void everyReport_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QStringList>("rows");
        const QStringList none;
        QTest::newRow("收发存汇总表 01") << "Kf_InOutSum" << none << 0
                                         << QStringList {"M1|胶版纸|A4|张|||140.00||140.00|45.00|25.00|70.00|70.00",
                                                         "M2|铜版纸|A4|张|||50.00||50.00|10.00||10.00|40.00",
                                                         "M3|油墨|A4|千克|一等品||20.00||20.00||||20.00"};
        QTest::newRow("收发存汇总表 02") << "Kf_InOutSum" << none << 1
                                         << QStringList {"M1|胶版纸|A4|张|||20.00|20.00|||20.00"};
        QTest::newRow("收发存汇总表 03") << "Kf_InOutSum" << none << 2
                                         << QStringList {"P1|画册|A4|本|||30.00||30.00|12.00||12.00|18.00"};
        QTest::newRow("收发类别汇总表") << "Kf_InOutTypeSum" << none << 0
                                        << QStringList {"M1|胶版纸|A4|张|140.00||140.00|45.00|25.00|70.00",
                                                        "M2|铜版纸|A4|张|50.00||50.00|10.00||10.00",
                                                        "M3|油墨|A4|千克|20.00||20.00|||"};
        // Receipts 产品, 其它, 调拨, 采购, total; issues 其它, 材料, 盘亏, 调拨, 销售, total.
        QTest::newRow("业务类型汇总表 01")
            << "Kf_TransactSum" << none << 0
            << QStringList {"M1|胶版纸|A4|张||100.00||40.00|140.00|30.00|15.00|5.00|20.00||70.00",
                            "M2|铜版纸|A4|张||50.00|||50.00|10.00|||||10.00", "M3|油墨|A4|千克||20.00|||20.00||||||"};
        QTest::newRow("业务类型汇总表 02")
            << "Kf_TransactSum" << none << 1 << QStringList {"M1|胶版纸|A4|张|||20.00||20.00||||||"};
        QTest::newRow("业务类型汇总表 03")
            << "Kf_TransactSum" << none << 2 << QStringList {"P1|画册|A4|本|30.00||||30.00|||||12.00|12.00"};
        QTest::newRow("物料批次汇总表") << "Kf_MaterialSum" << none << 0
                                        << QStringList {"M2|铜版纸|A4|张|B1|原料库||50.00|10.00|40.00|",
                                                        "小计|||||||50.00|10.00|40.00|",
                                                        "合计|||||||50.00|10.00|40.00|"};
        QTest::newRow("批次物料汇总表") << "Kf_BatchSum" << none << 0
                                        << QStringList {"B1|M2|铜版纸|A4|张|原料库||50.00|10.00|40.00|",
                                                        "小计|||||||50.00|10.00|40.00|",
                                                        "合计|||||||50.00|10.00|40.00|"};
        // Quantity and amount: the purchase receipt's 40 at 2.5 is the only priced line.
        QTest::newRow("入库汇总表") << "Kf_InSum" << none << 0
                                    << QStringList {"M1|胶版纸|A4|张||160.00|100.00", "M2|铜版纸|A4|张||50.00|",
                                                    "M3|油墨|A4|千克|一等品|20.00|", "P1|画册|A4|本||30.00|",
                                                    "合计|||||260.00|100.00"};
        QTest::newRow("出库汇总表") << "Kf_OutSum" << none << 0
                                    << QStringList {"M1|胶版纸|A4|张||70.00|", "M2|铜版纸|A4|张||10.00|",
                                                    "P1|画册|A4|本||12.00|", "合计|||||92.00|"};
        QTest::newRow("物料货区汇总表") << "Kf_MateMrea" << none << 0
                                        << QStringList {"M1|胶版纸|A4|张|一区|原料库||140.00|70.00|70.00|",
                                                        "小计|||||||140.00|70.00|70.00|",
                                                        "M2|铜版纸|A4|张|一区|原料库||50.00|10.00|40.00|",
                                                        "小计|||||||50.00|10.00|40.00|",
                                                        "M3|油墨|A4|千克|二区|原料库||20.00||20.00|一等品",
                                                        "小计|||||||20.00||20.00|",
                                                        "合计|||||||210.00|80.00|130.00|"};
        QTest::newRow("货区物料汇总表") << "Kf_MreaMate" << none << 0
                                        << QStringList {"一区|M1|胶版纸|A4|张|原料库||140.00|70.00|70.00|",
                                                        "一区|M2|铜版纸|A4|张|原料库||50.00|10.00|40.00|",
                                                        "小计|||||||190.00|80.00|110.00|",
                                                        "二区|M3|油墨|A4|千克|原料库||20.00||20.00|一等品",
                                                        "小计|||||||20.00||20.00|",
                                                        "合计|||||||210.00|80.00|130.00|"};
        QTest::newRow("库存日报 05-12") << "KF_DayReport" << QStringList {"1=2026-05-12"} << 0
                                        << QStringList {"|||||210.00||40.00|170.00|",
                                                        "|M1|胶版纸|A4|张|140.00||30.00|110.00|",
                                                        "|M2|铜版纸|A4|张|50.00||10.00|40.00|",
                                                        "|M3|油墨|A4|千克|20.00|||20.00|一等品"};
        QTest::newRow("库存月报 May") << "Kf_MonthReport" << QStringList {"1=2026-05-01", "4=2026-05-31"} << 0
                                      << QStringList {"||||||260.00|92.00|168.00|",
                                                      "|M1|胶版纸|A4|张||160.00|70.00|90.00|",
                                                      "|M2|铜版纸|A4|张||50.00|10.00|40.00|",
                                                      "|M3|油墨|A4|千克||20.00||20.00|一等品",
                                                      "|P1|画册|A4|本||30.00|12.00|18.00|"};
        QTest::newRow("库存流水帐 May")
            << "Kf_WaterLedger" << QStringList {"3=2026-05-01", "4=2026-05-31"} << 0
            << QStringList {
                   "2026-05-06|原料库|QR00000001|||M1|胶版纸|A4||一区|张||100.00||||||||张三|张三||其它收发|||",
                   "2026-05-06|原料库|QR00000001|||M2|铜版纸|A4|B1|一区|张||50.00||||||||张三|张三||其它收发|||",
                   "2026-05-06|原料库|QR00000001|||M3|油墨|A4||二区|千克||20.00||||||||张三|张三||其它收发|||一等品",
                   "2026-05-08|原料库|CR00000001|||M1|胶版纸|A4||一区|张||40.00|2.5000|100.00|||||华南纸业|张三|张三||其它收发|||",
                   "2026-05-12|原料库|QC00000001|||M1|胶版纸|A4||一区|张|||||30.00|||||张三|张三||其它收发|||",
                   "2026-05-12|原料库|QC00000001|||M2|铜版纸|A4|B1|一区|张|||||10.00|||||张三|张三||其它收发|||",
                   "2026-05-14|原料库|LC00000001|印刷车间||M1|胶版纸|A4||一区|张|||||15.00|||||张三|张三||其它收发|||",
                   "2026-05-18|车间库|QR00000002||DB00000001|M1|胶版纸|A4|||张||20.00||||||||张三|张三|||||",
                   "2026-05-18|原料库|QC00000002||DB00000001|M1|胶版纸|A4||一区|张|||||20.00|||||张三|张三|||||",
                   "2026-05-20|成品库|PR00000001|印刷车间||P1|画册|A4|||本||30.00||||||||张三|张三||其它收发|||",
                   "2026-05-22|成品库|XC00000001|||P1|画册|A4|||本|||||12.00|||||张三|张三||其它收发|华光书局||",
                   "2026-05-25|原料库|QC00000003||PD00000001|M1|胶版纸|A4||一区|张|||||5.00|||||张三|张三|||||",
                   "合计||||||||||||260.00||100.00|92.00|||||||||||"};
        // The reconciliation sets costing's book against the closed months' ledger: with May
        // still open there is nothing on either side, so nothing to show.
        QTest::newRow("库存对帐表") << "Kf_Collate" << none << 0 << QStringList {};
        QTest::newRow("现存量") << "Kf_NowQuan" << none << 0
                                << QStringList {"原料库|一区|M1|胶版纸|A4|张||70.00|0.0000|0.00|",
                                                "车间库||M1|胶版纸|A4|张||20.00|0.0000|0.00|",
                                                "原料库|一区|M2|铜版纸|A4|张|B1|40.00|0.0000|0.00|",
                                                "原料库|二区|M3|油墨|A4|千克||20.00|0.0000|0.00|",
                                                "成品库||P1|画册|A4|本||18.00|0.0000|0.00|",
                                                "||合 计|||||168.00|||"};
    }
    void everyReport()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, boxes);
        QFETCH(int, sheet);
        QFETCH(QStringList, rows);
        onDay("2026-05-31");
        const QString name = QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        openReport<DocumentListWindow>(
            key, QStringLiteral("DocumentListWindow"), name,
            [&](QueryDialog& q) {
                for (const QString& b : boxes)
                    q.setText(b.section(QLatin1Char('='), 0, 0).toInt(), b.section(QLatin1Char('='), 1));
            },
            [&](DocumentListWindow& w) {
                for (int i = 0; i < sheet; ++i)
                    w.runKey(QStringLiteral("next"));
                if (sheet)
                    shot(w, name + QStringLiteral("_sheet"));
                QCOMPARE(shownRows(w), rows);
            });
    }

    // The three ledgers of the 帐簿分析 section over May (the dialog's periods as proposed), the
    // first page of each: M1 in the stock ledger, its receipts and issues of both warehouses in
    // date order with the running balance, May's and the year's totals equal (nothing before
    // May); M2's batch B1 in the batch ledger; M1 in the material ledger, every movement of it
    // with its running balance (mended: it showed the issues and the material receipt alone, and
    // ran to -60). The stock ledger's pages printed.
    void ledgers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("库存台帐") << "Kf_DeskLedger"
                                  << QStringList {
                                         "||期初结存||||||||||||",
                                         "||本月合计||||||||||||",
                                         "||本年累计||||||||||||",
                                         "2026-05-06|QR00000001|其它收发,其它入库,|原料库|100.00||100.00|一区|||||||",
                                         "2026-05-08|CR00000001|其它收发,采购入库,|原料库|40.00||140.00|一区|||||||",
                                         "2026-05-12|QC00000001|其它收发,其它出库,|原料库||30.00|110.00|一区|||||||",
                                         "2026-05-14|LC00000001|其它收发,材料出库,|原料库||15.00|95.00|一区|||||||",
                                         "2026-05-18|QR00000002|,调拨入库,|车间库|20.00||115.00||||||||",
                                         "2026-05-18|QC00000002|,调拨出库,|原料库||20.00|95.00|一区|||||||",
                                         "2026-05-25|QC00000003|,盘亏出库,|原料库||5.00|90.00|一区|||||||",
                                         "||本月合计||160.00|70.00|90.00||||||||",
                                         "||本年累计||160.00|70.00|90.00||||||||"};
        QTest::newRow("批次台帐") << "Kf_BatchLedger"
                                  << QStringList {
                                         "||期初结存|||||||||||||",
                                         "||本月合计|||||||||||||",
                                         "||本年累计|||||||||||||",
                                         "2026-05-06|QR00000001|其它收发,其它入库,|原料库|50.00||50.00|一区||||||||",
                                         "2026-05-12|QC00000001|其它收发,其它出库,|原料库||10.00|40.00|一区||||||||",
                                         "||本月合计||50.00|10.00|40.00|||||||||",
                                         "||本年累计||50.00|10.00|40.00|||||||||"};
        QTest::newRow("物料明细帐") << "Kf_MaterialLedger"
                                    << QStringList {
                                           "||期初结存|||||",
                                           "||本月合计|||||",
                                           "||本年累计|||||",
                                           "2026-05-06|QR00000001|其它收发,其它入库,|原料库|100.00||100.00|一区",
                                           "2026-05-08|CR00000001|其它收发,采购入库,|原料库|40.00||140.00|一区",
                                           "2026-05-12|QC00000001|其它收发,其它出库,|原料库||30.00|110.00|一区",
                                           "2026-05-14|LC00000001|其它收发,材料出库,|原料库||15.00|95.00|一区",
                                           "2026-05-18|QR00000002|,调拨入库,|车间库|20.00||115.00|",
                                           "2026-05-18|QC00000002|,调拨出库,|原料库||20.00|95.00|一区",
                                           "2026-05-25|QC00000003|,盘亏出库,|原料库||5.00|90.00|一区",
                                           "||本月合计||160.00|70.00|90.00|",
                                           "||本年累计||160.00|70.00|90.00|"};
    }
    void ledgers()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, rows);
        onDay("2026-05-31");
        const QString name = QString::fromUtf8(QTest::currentDataTag());
        openReport<LedgerWindow>(key, QStringLiteral("LedgerWindow"), name, {}, [&](LedgerWindow& w) {
            QCOMPARE(shownRows(w), rows);
            if (key == QStringLiteral("Kf_DeskLedger"))
                QVERIFY(test::previewPages(w, QStringLiteral("stock_ledger")) >= 1);
        });
    }

    // May ended in 月末结帐, every warehouse chosen. Its ledger is then what
    // the reconciliation sets against costing's book, which holds nothing: each material of
    // each warehouse differs by its whole May, shown on the ledger side only (the material
    // named from the ledger's side), one warehouse a sheet. Rows in no order: compared sorted.
    void monthClosedAndReconciled()
    {
        onDay("2026-05-31");
        closeMonths(5, 5);

        const QList<QStringList> sheets = {
            {"M1-胶版纸||||||140|70|70", "M2-铜版纸||||||50|10|40", "M3-油墨||||||20||20"},
            {"M1-胶版纸||||||20||20"},
            {"P1-画册||||||30|12|18"}};
        openReport<DocumentListWindow>(QStringLiteral("Kf_Collate"), QStringLiteral("DocumentListWindow"),
                                       QStringLiteral("reconciliation"), {}, [&](DocumentListWindow& w) {
                                           for (int i = 0; i < sheets.size(); ++i) {
                                               if (i > 0) {
                                                   w.runKey(QStringLiteral("next"));
                                                   shot(w, QStringLiteral("reconciliation_sheet%1").arg(i + 1));
                                               }
                                               QStringList rows = shownRows(w), expected = sheets.at(i);
                                               rows.sort();
                                               expected.sort();
                                               QCOMPARE(rows, expected);
                                           }
                                       });
    }

    // May's purchase receipt changed after the close, in its window: in the closed month its
    // unaudit is refused and it stays audited; May reopened in 月末结帐's second tab, the receipt
    // is unaudited, its line changed from 40 at 2.5 to 30 at 3, saved and audited again; May
    // ended once more, the reconciliation's ledger side of 01 shows M1 with 130 received and 60
    // left.
    void closedMonthChangedAfterReopening()
    {
        onDay("2026-05-08");   // the window browses the documents of the login's day
        const qint64 id = conn->scalar("SELECT InOutMainID FROM Gy_InOutMain WHERE BillCode = '1201'").toLongLong();
        const auto openReceipt = [&](const std::function<void(DocumentEntryForm&)>& clerk) {
            openForm(QStringLiteral("Kf_StockIn"), QStringLiteral("KF_FrmStockIn"), true, [&](DocumentEntryForm& f) {
                pressQuietly(f, "fq");
                pressQuietly(f, "first");
                QCOMPARE(f.documentId(), id);
                clerk(f);
            });
        };
        openReceipt([&](DocumentEntryForm& f) {
            pressQuietly(f, "shqs", {QStringLiteral("单据所在会计期间已经结帐,不能审核或弃审!")});
            QCOMPARE(f.header().text(12), QStringLiteral("张三"));
        });
        QCOMPARE(stockOf("01", "M1"), 70.0);

        openKey(kStockvaleClassId, QStringLiteral("Kf_MonthCheck"), QStringLiteral("KF_FrmCheck"), false,
                [&](QWidget& w) {
                    auto& check = static_cast<KF_FrmCheck&>(w);
                    check.tabs()->setCurrentIndex(1);
                    QCOMPARE(check.periodLabel(1)->text(), QStringLiteral("2026.5"));
                    QCOMPARE(check.list(1)->count(), 3);
                    check.allButton(1)->click();
                    QPushButton* reopen = nullptr;
                    for (QPushButton* b : check.tabs()->widget(1)->findChildren<QPushButton*>())
                        if (b->text() == QStringLiteral("恢复结帐"))
                            reopen = b;
                    QVERIFY(reopen);
                    TestDialogScript script;
                    script.message(QStringLiteral("恢复月末结帐成功!"));
                    reopen->click();
                    QVERIFY2(script.finished(), qPrintable(script.report()));
                });
        QCOMPARE(conn->scalar("SELECT Kfjzbz FROM Gy_kjrlb WHERE KjYear = 2026 AND Period = 5").toInt(), 0);

        openReceipt([&](DocumentEntryForm& f) {
            pressQuietly(f, "shqs");
            QCOMPARE(f.header().text(12), QString());
            pressQuietly(f, "xg");
            const int row = f.lines().fixedRows();
            typeCell(f, row, QStringLiteral("011"), QStringLiteral("30"));
            typeCell(f, row, QStringLiteral("008"), QStringLiteral("3"));
            QCOMPARE(cell(f, row, "009"), QStringLiteral("90.00"));
            test::pressWith(f, "bc", {kSaved});
            QCOMPARE(f.documentId(), id);
            pressQuietly(f, "shsh");
            QCOMPARE(f.header().text(12), QStringLiteral("张三"));
        });
        QCOMPARE(stockOf("01", "M1"), 60.0);
        const RecordSet lines = conn->query(
            "SELECT InOutSubID, FactReceiptQuan, Price, EMoney FROM Gy_InOutSub WHERE InOutMainID = ?", {id});
        QCOMPARE(lines.count(), 1);
        QCOMPARE(lines.first().toInt("InOutSubID"), 1);
        QCOMPARE(lines.first().toDouble("FactReceiptQuan"), 30.0);
        QCOMPARE(lines.first().toDouble("Price"), 3.0);
        QCOMPARE(lines.first().toDouble("EMoney"), 90.0);

        onDay("2026-05-31");
        // The windows closed in this function go first, as between test functions, so that the
        // close's window is the one to take the focus.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        closeMonths(5, 5);
        openReport<DocumentListWindow>(
            QStringLiteral("Kf_Collate"), QStringLiteral("DocumentListWindow"), QStringLiteral("reconciliation_again"),
            {}, [&](DocumentListWindow& w) {
                QStringList rows = shownRows(w);
                rows.sort();
                QCOMPARE(rows,
                         (QStringList {"M1-胶版纸||||||130|70|60", "M2-铜版纸||||||50|10|40", "M3-油墨||||||20||20"}));
            });
    }
};

QTEST_MAIN(TstStockMonthRoad)
#include "tst_stock_month_road.moc"
