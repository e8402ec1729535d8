// The warehouse's stock analyses: the batches in stock with their expiry date (shelf-life alert),
// the stock lines with the date they came in (stock age), the layouts of the shelf-life, stock age
// and slow-mover windows, and of the reconciliation of the material ledger with costing.
#include "database/account/stock_list_seeds.h"
#include "database/account/stock_report_lookups.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Current stock of each batch of a warehouse (the positions of every area, project and grade
// together), only what is in stock.
const char* const kBatchStock = "(SELECT WhCode, MNumber, BatchNum, SUM(EndQuan) AS EndQuan FROM Kf_NowQuan "
                                "WHERE BatchNum <> '' GROUP BY WhCode, MNumber, BatchNum HAVING SUM(EndQuan) > 0)";

// Stock kept without batch, as the stock age lists it: the stock of each material in a
// warehouse is the last of what came in (first in, first out), so it is made of the posted
// receipts into it from the newest back until their quantities cover it; the oldest of them
// counts only its part. One row per such receipt: the document, what of its quantity is still in
// stock.
const char* const kUnbatchedAge =
    "SELECT r.InOutMainID, r.WhCode, r.MNumber, "
    "CASE WHEN r.Taken <= q.EndQuan THEN r.Quan ELSE q.EndQuan - (r.Taken - r.Quan) END AS EndQuan "
    "FROM (SELECT v.InOutMainID, v.WhCode, v.MNumber, v.Quan, SUM(v.Quan) OVER (PARTITION BY v.WhCode, v.MNumber "
    "ORDER BY d.BillDate DESC, v.InOutMainID DESC ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS Taken "
    "FROM (SELECT InOutMainID, WhCode, MNumber, SUM(Quan) AS Quan FROM Kf_NowQuanMove WHERE BatchNum = '' "
    "GROUP BY InOutMainID, WhCode, MNumber HAVING SUM(Quan) > 0) v "
    "JOIN Gy_InOutMain d ON d.InOutMainID = v.InOutMainID) r "
    "JOIN (SELECT WhCode, MNumber, SUM(EndQuan) AS EndQuan FROM Kf_NowQuan WHERE BatchNum = '' "
    "GROUP BY WhCode, MNumber HAVING SUM(EndQuan) > 0) q ON q.WhCode = r.WhCode AND q.MNumber = r.MNumber "
    "WHERE r.Taken - r.Quan < q.EndQuan - 0.000001";

QVector<ViewDef> views()
{
    const QString stock = QString::fromLatin1(kBatchStock);
    // The columns both shelf-life views give, from the batch's stock q, its material m, its
    // warehouse w, its supplier su and the line that brought it in s.
    const QString columns = QStringLiteral(
        "q.MNumber AS mnumber, m.MName AS mname, m.model AS Model, m.primaryunitname, q.WhCode AS whcode, "
        "w.WhName AS whname, m.invsortcode, q.BatchNum AS batchnum, s.InvalidDate AS invaliddate, "
        "su.SupplierName AS suppliername, q.EndQuan AS endquan ");
    const QString names = QStringLiteral("LEFT JOIN Gy_Material m ON m.MNumber = q.MNumber "
                                         "LEFT JOIN Gy_Warehouse w ON w.WhCode = q.WhCode ");
    const QString supplier = QStringLiteral("LEFT JOIN Gy_Supplier su ON su.SupplierCode = h.SupplierCode");
    // The stock age's columns from the stock q (its batch %1), the document h that brought it in.
    const QString ageColumns =
        QStringLiteral("SELECT h.BillDate AS billdate, h.BillNum AS billnum, q.WhCode AS whcode, w.WhName AS whname, "
                       "q.MNumber AS mnumber, m.MName AS mname, m.model, m.primaryunitname, m.invsortcode, "
                       "%1 AS batchnum, q.EndQuan AS endquan, su.SupplierName AS suppliername FROM ");
    return {
        // Batches in stock brought in by a stock document line that carries an expiry date.
        {QStringLiteral("kf_v_alerttime_inout"),
         QStringLiteral("SELECT ") + columns + QStringLiteral("FROM ") + stock
             + QStringLiteral(" q JOIN kf_batch b ON b.WhCode = q.WhCode AND b.MNumber = q.MNumber "
                              "AND b.BatchNum = q.BatchNum AND b.isqc <> 0 "
                              "JOIN Gy_InOutSub s ON s.InOutMainID = b.FatherTableNum AND s.InOutSubID = b.SubTableNum "
                              "JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID ")
             + names + supplier + QStringLiteral(" WHERE s.InvalidDate IS NOT NULL")},
        // Batches in stock from the opening stock, with the opening line's expiry date.
        {QStringLiteral("kf_V_Alerttime_start"),
         QStringLiteral("SELECT ") + columns + QStringLiteral("FROM ") + stock
             + QStringLiteral(" q JOIN kf_batch b ON b.WhCode = q.WhCode AND b.MNumber = q.MNumber "
                              "AND b.BatchNum = q.BatchNum AND b.isqc = 0 "
                              "JOIN Kf_StartSub s ON s.StartMainId = b.FatherTableNum AND s.StartSubId = b.SubTableNum "
                              "JOIN KF_StartMain h ON h.StartMainId = s.StartMainId ")
             + names + supplier + QStringLiteral(" WHERE s.InvalidDate IS NOT NULL")},
        // Each batch in stock with the stock document that brought it in, and the stock kept
        // without batch by the receipts it is still made of: the bill date and number (the age
        // counts from that date), the stock and the supplier.
        {QStringLiteral("KF_V_AlertWareAge"),
         ageColumns.arg(QStringLiteral("q.BatchNum")) + stock
             + QStringLiteral(" q JOIN kf_batch b ON b.WhCode = q.WhCode AND b.MNumber = q.MNumber "
                              "AND b.BatchNum = q.BatchNum AND b.isqc <> 0 "
                              "JOIN Gy_InOutMain h ON h.InOutMainID = b.FatherTableNum ")
             + names + supplier + QStringLiteral(" UNION ALL ") + ageColumns.arg(QStringLiteral("''"))
             + QStringLiteral("(") + QString::fromLatin1(kUnbatchedAge)
             + QStringLiteral(") q JOIN Gy_InOutMain h ON h.InOutMainID = q.InOutMainID ") + names + supplier},
    };
}

// Boxes of the analyses: a warehouse of any storekeeper (the lists restrict to the operator's
// warehouses themselves where they do) and a material, each showing the name, keeping the code;
// the material's lookup lists every material whichever warehouse the dialog names.
QueryBox anyWarehouseBox(int i)
{
    return {i, QueryBox::Code, kWarehouseCheck, "WhCode", "WhName", "此仓库不存在!", "Gy_material_wh"};
}
// The analyses' material box shows the name and keeps the code.
QueryBox materialBox(int i) { return stockMaterialBox(i, false); }

void seed(Connection& conn, const TemplateOptions&)
{
    const int R = kAlignRight;
    listGrid(conn, QStringLiteral("kf_alerttime"),
             {{"001", "物料编码", nullptr, kCodeWidth},
              {"002", "物料名称", nullptr, kNameWidth},
              {"003", "规格型号", nullptr, kNameWidth},
              {"004", "主单位", nullptr, kNameWidth},
              {"005", "仓库", nullptr, kNameWidth},
              {"006", "批号", nullptr, kCodeWidth},
              {"007", "失效日期", nullptr, kDateWidth},
              {"008", "状态", nullptr, 700},
              {"009", "天数", nullptr, 700, R},
              {"010", "供应商", nullptr, kNameWidth},
              figureColumn("011", "结存数量", kQuantity)},
             {.beginCol = 1});
    pageSetup(conn, "kf_alerttime", "保质期预警");
    const QueryBox date0 {0, QueryBox::Date}, date1 {1, QueryBox::Date};
    queryBoxes(conn, "Kf_alerttime", {date0, date1, anyWarehouseBox(2), classBox(3), materialBox(4), {5}});

    listGrid(conn, QStringLiteral("kf_alertwareage"),
             {{"001", "单据日期", nullptr, kDateWidth},
              {"002", "单据号", nullptr, kDocumentNumberWidth},
              {"003", "仓库", nullptr, kNameWidth},
              {"004", "物料编码", nullptr, kCodeWidth},
              {"005", "物料名称", nullptr, kNameWidth},
              {"006", "规格型号", nullptr, kNameWidth},
              {"007", "主单位", nullptr, kNameWidth},
              {"008", "批号", nullptr, kCodeWidth},
              figureColumn("009", "结存数量", kQuantity),
              {"010", "库龄(天)", nullptr, 900, R},
              {"011", "供应商", nullptr, kNameWidth}},
             {.beginCol = 1});
    pageSetup(conn, "kf_alertwareage", "库龄分析");
    queryBoxes(conn, "kf_alertwareage", {date0, anyWarehouseBox(1), classBox(2), materialBox(3), {4}});

    listGrid(conn, QStringLiteral("KF_alertdzjy"),
             {{"001", "物料编码", nullptr, kCodeWidth},
              {"002", "物料名称", nullptr, kNameWidth},
              {"003", "规格型号", nullptr, kNameWidth},
              {"004", "主单位", nullptr, kNameWidth},
              figureColumn("005", "最高储备量", kQuantity),
              figureColumn("006", "安全库存量", kQuantity),
              figureColumn("007", "现存量", kQuantity),
              figureColumn("008", "超储数量", kQuantity),
              {"009", "期间天数", nullptr, 900, R},
              figureColumn("010", "周转率", kPrice),
              figureColumn("011", "周转天数", kQuantity),
              {"012", "状态", nullptr, 700}},
             {.beginCol = 1});
    pageSetup(conn, "kf_alertdzjy", "呆滞积压分析");
    queryBoxes(conn, "Kf_alertdzjy",
               {date0, date1, classBox(2), materialBox(3), {4, QueryBox::Quantity}, {5, QueryBox::Quantity}});

    listGrid(conn, QStringLiteral("KF_Collate"),
             // The material as its code, a dash and its name.
             {{"001", "物料", nullptr, kCodeWidth + kNameWidth},
              {"002", "核算期初", nullptr, 1000, R},
              {"003", "核算入库", nullptr, 1000, R},
              {"004", "核算出库", nullptr, 1000, R},
              {"005", "核算结存", nullptr, 1000, R},
              {"007", "库存期初", nullptr, 1000, R},
              {"008", "库存入库", nullptr, 1000, R},
              {"009", "库存出库", nullptr, 1000, R},
              {"010", "库存结存", nullptr, 1000, R}},
             {.beginCol = 1});
    pageSetup(conn, "KF_Collate", "库存对帐表");
    queryBoxes(conn, "KF_CollateCxtj", {warehouseBox(0)});

    // Current stock: the position's warehouse, area, material, batch, quantity, price, amount.
    listGrid(conn, QStringLiteral("KF_NowQuan"),
             {{"001", "仓库", nullptr, kNameWidth},
              {"002", "货区", nullptr, kNameWidth},
              {"003", "物料编码", nullptr, kCodeWidth},
              {"004", "物料名称", nullptr, kNameWidth},
              {"005", "规格型号", nullptr, kNameWidth},
              {"006", "主单位", nullptr, kNameWidth},
              {"007", "批号", nullptr, kCodeWidth},
              figureColumn("008", "结存数量", kQuantity, 1),
              figureColumn("016", "单价", kPrice),
              figureColumn("017", "金额", kAmount, 1),
              {"018", "供应商", nullptr, kNameWidth}},
             {.beginCol = 2});
    pageSetup(conn, "KF_NowQuan", "现存量");
    // Boxes 0 to 4 each have their lookup beside them: the area's (the warehouse's areas), the
    // material code's (typed, or chosen) and the project's too.
    queryBoxes(conn, "KF_NowQuanCxtj",
               {warehouseBox(0),
                withLookup(areaBox(1), "KF_MAreaHelp"),
                classBox(2),
                withLookup({3}, kStockMaterialLookup),
                withLookup(projectBox(4), kStockProjectLookup),
                {5},
                {6}});
}

}   // namespace

TemplateModule stockAnalysisModule() { return {QStringLiteral("stock analysis"), {}, views, seed}; }

}   // namespace qorv::account
