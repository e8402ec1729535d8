// The warehouse's period end and stock alerts: the material ledger each month-end close
// writes per warehouse (KF_MateLedger), the costing's quantities it is reconciled with
// (Chhs_Mate), the trail of the managers' corrections of current stock (Kf_NowQuanAdjust), the
// stock journal's view of every stock document line with its header and names (KF_V_InOut), the
// alerts' view of stock against the storage limits (KF_V_StockAlert), and the layouts of the
// journal and the alerts.
#include "database/account/seed_rows.h"
#include "database/account/stock_report_lookups.h"
#include "database/account/stock_window_layout.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// One row per year, period, warehouse and material: opening, received and issued quantity
// (the closing one is opening + received - issued). The warehouse's ledger and the costing's
// name their columns each their own way.
Table quantityLedger(const char* name, const char* received, const char* issued)
{
    // clang-format off
    return Table(name)
        .integer("KjYear").notNull()
        .integer("Period").notNull()
        .varchar("WhCode", 20).notNull()
        .varchar("MNumber", 30).notNull()
        .floating("StartQuan").notNull().defaultValue(0)
        .floating(received).notNull().defaultValue(0)
        .floating(issued).notNull().defaultValue(0)
        .primaryKey({"KjYear", "Period", "WhCode", "MNumber"});
    // clang-format on
}

// A manager's correction of one current-stock position: what it held, what it was set to, the
// difference (Quan, which the stock rebuild adds to the postings), who, and when it counts
// (AdjustTime: the correction's time, or the start of the first period its warehouse has open).
Table kfNowQuanAdjust()
{
    // clang-format off
    return Table("Kf_NowQuanAdjust")
        .identity("AdjustID")
        .varchar("MNumber", 30).notNull()
        .varchar("WhCode", 20).notNull()
        .varchar("MArea", 20).notNull()
        .varchar("BatchNum", 30).notNull()
        .varchar("PrjCode", 20).notNull()
        .varchar("GradeCode", 20).notNull()
        .varchar("AssiUnitCode", 20).notNull()
        .floating("OldQuan").notNull()
        .floating("NewQuan").notNull()
        .floating("Quan").notNull()
        .floating("AssiQuan").notNull().defaultValue(0)
        .nvarchar("Operator", 50).notNull()
        .datetime("AdjustTime").notNull().defaultNow()
        .index({"WhCode", "MNumber"});
    // clang-format on
}

QVector<Table> tables()
{
    return {quantityLedger("KF_MateLedger", "ReceiptQuan", "IssueQuan"),
            quantityLedger("Chhs_Mate", "InQuan", "OutQuan"), kfNowQuanAdjust()};
}

QVector<ViewDef> views()
{
    return {
        // One row per stock document line with its header's columns and the display names, and
        // the delivery note a document ships (its id as text). The price, amount and auxiliary
        // quantity of each direction are there only where the line moves that way.
        {QStringLiteral("KF_V_InOut"),
         QStringLiteral(
             "SELECT h.InOutMainID, h.BillCode, h.BillNum, h.BillDate, h.kjYear, h.Period, "
             "COALESCE(h.WhCode, '') AS WhCode, w.WhName, h.DeptCode, d.DeptName, h.OperbillNum AS OperBillNum, "
             "h.InOutClassCode, c.InOutClassName, h.CusCode, cu.CusName, h.SupplierCode, su.SupplierName, "
             "h.PersonCode, h.PrjCode, pr.PrjName, pr.PrjSortCode, h.Maker, h.KFChecker AS KfChecker, "
             "h.ChalkitupMan AS ChalkItupMan, h.ChhsChecker AS Checker, h.RedBlueFlag, "
             "h.ConsignbillNum AS ConsignBillNum, h.Consignbillid AS ConsignBillID, "
             "s.InOutSubID, s.MNumber, m.MName, m.model AS Model, m.invsortcode AS InvSortCode, "
             "m.primaryunitname AS PrimaryUnitName, s.MArea, a.MAreaName AS MareaName, s.BatchNum, "
             "s.AssiUnitCode, u.AssiUnitName, s.FactReceiptQuan, s.Price, s.EMoney, s.AssiReceiptQuan, "
             "s.FactIssueQuan, s.IssueMoney, s.AssiIssueQuan, s.GradeCode, TRIM(COALESCE(g.gradename, '')) "
             "AS GradeName, CASE WHEN COALESCE(s.FactReceiptQuan, 0) <> 0 THEN s.Price END AS ReceiptPrice, "
             "CASE WHEN COALESCE(s.FactIssueQuan, 0) <> 0 THEN s.Price END AS IssuePrice, "
             "CASE WHEN COALESCE(s.FactReceiptQuan, 0) <> 0 THEN s.AssiReceiptQuan "
             "WHEN COALESCE(s.FactIssueQuan, 0) <> 0 THEN s.AssiIssueQuan END AS AssiQuan "
             "FROM Gy_InOutMain h LEFT JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
             "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode "
             "LEFT JOIN Gy_InOutClass c ON c.InOutClassCode = h.InOutClassCode "
             "LEFT JOIN Gy_Customer cu ON cu.CusCode = h.CusCode "
             "LEFT JOIN Gy_Supplier su ON su.SupplierCode = h.SupplierCode "
             "LEFT JOIN Gy_Project pr ON pr.PrjCode = h.PrjCode "
             "LEFT JOIN KF_MArea a ON a.MArea = s.MArea "
             "LEFT JOIN qc_grade g ON g.gradecode = s.GradeCode "
             "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.MNumber AND u.AssiUnitCode = s.AssiUnitCode")},
        // The stock alerts: each material with its limits and its stock over every warehouse
        // (AlertWh empty), its stock in each warehouse as a whole (ByArea 0) and in each of the
        // warehouse's storage areas (ByArea 1), with the stock's distance from each limit.
        {QStringLiteral("KF_V_StockAlert"),
         QStringLiteral(
             "SELECT '' AS AlertWh, '' AS MArea, '' AS MAreaName, 0 AS ByArea, m.MNumber AS mnumber, m.MName AS mname, "
             "m.model, m.primaryunitname AS PrimaryUnitName, m.invsortcode, COALESCE(m.safequan, 0) AS safequan, "
             "COALESCE(m.highstorage, 0) AS highquan, COALESCE(m.lowstorage, 0) AS lowquan, "
             "COALESCE(s.q, 0) AS endquan, COALESCE(s.q, 0) - COALESCE(m.safequan, 0) AS SafeDiff, "
             "COALESCE(s.q, 0) - COALESCE(m.highstorage, 0) AS Excess, "
             "COALESCE(m.lowstorage, 0) - COALESCE(s.q, 0) AS Shortage "
             "FROM Gy_Material m LEFT JOIN (SELECT MNumber, SUM(EndQuan) AS q FROM Kf_NowQuan GROUP BY MNumber) s "
             "ON s.MNumber = m.MNumber "
             "UNION ALL "
             "SELECT q.WhCode, '', '', 0, m.MNumber, MIN(m.MName), MIN(m.model), "
             "MIN(m.primaryunitname), MIN(m.invsortcode), MIN(COALESCE(m.safequan, 0)), "
             "MIN(COALESCE(m.highstorage, 0)), MIN(COALESCE(m.lowstorage, 0)), SUM(q.EndQuan), "
             "SUM(q.EndQuan) - MIN(COALESCE(m.safequan, 0)), SUM(q.EndQuan) - MIN(COALESCE(m.highstorage, 0)), "
             "MIN(COALESCE(m.lowstorage, 0)) - SUM(q.EndQuan) "
             "FROM Kf_NowQuan q JOIN Gy_Material m ON m.MNumber = q.MNumber "
             "GROUP BY q.WhCode, m.MNumber "
             "UNION ALL "
             "SELECT q.WhCode, q.MArea, MIN(a.MAreaName), 1, m.MNumber, MIN(m.MName), MIN(m.model), "
             "MIN(m.primaryunitname), MIN(m.invsortcode), MIN(COALESCE(m.safequan, 0)), "
             "MIN(COALESCE(m.highstorage, 0)), MIN(COALESCE(m.lowstorage, 0)), SUM(q.EndQuan), "
             "SUM(q.EndQuan) - MIN(COALESCE(m.safequan, 0)), SUM(q.EndQuan) - MIN(COALESCE(m.highstorage, 0)), "
             "MIN(COALESCE(m.lowstorage, 0)) - SUM(q.EndQuan) "
             "FROM Kf_NowQuan q JOIN Gy_Material m ON m.MNumber = q.MNumber LEFT JOIN KF_MArea a ON a.MArea = q.MArea "
             "GROUP BY q.WhCode, q.MArea, m.MNumber")},
    };
}

// The stock alerts' grids and their one condition group "Kf_alertsafe": warehouse, class and
// material, each showing the name and keeping the code.
void seedAlerts(Connection& conn)
{
    const struct
    {
        const char *grid, *title, *limit, *difference;
        bool areas;   // the storage area of a warehouse's rows
    } alerts[] = {{"kf_alertsafe", "安全库存预警", "安全库存量", "差额", false},
                  {"kf_alertexceed", "超储预警", "最高储备量", "超储数量", true},
                  {"kf_alertmin", "低储预警", "最低储备量", "短缺数量", true}};
    for (const auto& a : alerts) {
        QVector<ListColumn> columns = {
            {"001", "物料编码", nullptr, kCodeWidth},    {"002", "物料名称", nullptr, kNameWidth},
            {"003", "规格型号", nullptr, kNameWidth},    {"004", "主单位", nullptr, kNameWidth},
            figureColumn("005", a.limit, kQuantity),     figureColumn("006", "结存数量", kQuantity),
            figureColumn("007", a.difference, kQuantity)};
        if (a.areas)
            columns.append({"008", "货区", nullptr, kNameWidth});
        listGrid(conn, QString::fromLatin1(a.grid), columns, {.beginCol = 1});
        pageSetup(conn, a.grid, a.title);
    }
    const struct
    {
        int index;
        const char *check, *code, *name, *error, *lookup;
    } boxes[] = {
        {0, kWarehouseCheck, "WhCode", "WhName", "此仓库不存在!", "Gy_material_wh"},
        {1, kMaterialClassCheck, "InvSortCode", "InvSortName", "此物料分类不存在!", "Gy_material_sort"},
        {2, kMaterialCheck, "MNumber", "MName", "此物料不存在!", kStockMaterialLookup},
    };
    for (const auto& b : boxes)
        textBox(conn, QStringLiteral("Kf_alertsafe"),
                {.index = b.index,
                 .tabIndex = b.index,
                 .height = 300,
                 .dataType = 0,
                 .length = 50,
                 .helpFlag = b.lookup != nullptr,
                 .helpCode = utf8OrNull(b.lookup),
                 .judgeType = 1,
                 .judgeBase = utf8OrNull(b.check),
                 .errorMessage = utf8OrNull(b.error),
                 .codeField = utf8OrNull(b.code),
                 .nameField = utf8OrNull(b.name),
                 .showCodeName = 1});
}

// The stock journal: its grid "Kf_Gliad" (the id in column 0, the cells from column 1), its
// condition boxes "KF_GliadCxtj" and its page setup.
void seedJournal(Connection& conn)
{
    listGrid(conn, QStringLiteral("Kf_Gliad"),
             {{"001", "日期", nullptr, 1250},
              {"002", "仓库", nullptr, kNameWidth},
              {"003", "单据号", nullptr, kDocumentNumberWidth},
              {"004", "部门", nullptr, kNameWidth},
              {"005", "业务单号", nullptr, kDocumentNumberWidth},
              {"006", "物料编码", nullptr, 1200},
              {"007", "物料名称", nullptr, kNameWidth},
              {"008", "规格型号", nullptr, kNameWidth},
              {"009", "批号", nullptr, kCodeWidth},
              {"010", "货区", nullptr, kNameWidth},
              {"027", "主单位", nullptr, kNameWidth},
              {"025", "辅单位", nullptr, kNameWidth},
              figureColumn("011", "入库数量", kQuantity, 1),
              figureColumn("012", "入库单价", kPrice),
              figureColumn("013", "入库金额", kAmount, 1),
              figureColumn("017", "出库数量", kQuantity, 1),
              figureColumn("018", "出库单价", kPrice),
              figureColumn("019", "出库金额", kAmount, 1),
              figureColumn("026", "辅数量", kQuantity),
              {"024", "供应商", nullptr, kNameWidth},
              {"014", "制单人", nullptr, 800},
              {"015", "审核人", nullptr, 800},
              {"016", "记帐人", nullptr, 800},
              {"020", "收发类别", nullptr, kNameWidth},
              {"021", "客户", nullptr, kNameWidth},
              {"022", "项目", nullptr, kNameWidth},
              {"023", "质量等级", nullptr, 800}},
             {.beginCol = 1});
    pageSetup(conn, "KF_Gliad", "库存流水帐");
    // The boxes: 3 and 4 dates; a code box shows the name and keeps the code its check finds.
    queryWindowBoxes(
        conn, QStringLiteral("KF_GliadCxtj"),
        {{0, 0, 1, kOwnWarehouseCheck, "WhCode", "WhName", "此仓库不存在或没有此仓库的权限!", "Gy_material_wh"},
         {1},
         {2},
         {3, 7, 2},
         {4, 7, 2},
         {5, 0, 1, kMaterialClassCheck, "InvSortCode", "InvSortName", "此物料分类不存在!", nullptr},
         {6},
         {7, 0, 1, kInOutClassCheck, "InOutClassCode", "InOutClassName", "此收发类别不存在!", nullptr},
         {8, 0, 1, kCustomerCheck, "CusCode", "CusName", "此客户不存在!", nullptr},
         {9, 0, 1, "SELECT suppliercode, suppliername FROM Gy_Supplier WHERE suppliercode = @ OR suppliername = @",
          "suppliercode", "suppliername", "此供应商不存在!", "Gy_material_supplier"},
         {10, 0, 1, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!", "Gy_Department_help"},
         {11, 0, 1, kPersonCheck, "PersonCode", "PersonName", "此业务员不存在!", nullptr},
         {12},
         {13, 0, 1, "SELECT MArea, MAreaName FROM KF_MArea WHERE MArea = @ OR MAreaName = @", "MArea", "MAreaName",
          "此货区不存在!", nullptr},
         {14, 0, 1, kProjectSortCheck, "PrjSortCode", "PrjSortName", "此项目类型不存在!", nullptr},
         {15, 0, 1, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!", nullptr},
         {16},
         {17}});
}

void seed(Connection& conn, const TemplateOptions&)
{
    seedJournal(conn);
    seedAlerts(conn);
    // The accounting calendar: period, start and end date, the warehouse's closing mark.
    listGrid(conn, QStringLiteral("kf_KJRLB"),
             {{"001", "会计期间", nullptr, 1000, kAlignRight},
              {"002", "开始日期", nullptr, 1300},
              {"003", "结束日期", nullptr, 1300},
              {"004", "结帐", nullptr, 700}},
             {.beginCol = 1});
}

}   // namespace

TemplateModule monthCloseModule() { return {QStringLiteral("month close"), tables, views, seed}; }

}   // namespace qorv::account
