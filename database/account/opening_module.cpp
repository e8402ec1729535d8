// The warehouse's opening documents: the lines of opening stock (1213) and of opening purchase
// receipts (1211) with their headers for the windows and the lists (the consignment receipts'
// view is the receipt lists'), the layouts of the opening purchase and consignment receipt
// windows, and the mark of the opening stock's carry into current stock.
#include "database/account/seed_rows.h"
#include "database/account/stock_list_seeds.h"
#include "database/account/stock_window_layout.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

QVector<Table> tables() { return {}; }

QVector<ViewDef> views()
{
    return {
        {QStringLiteral("KF_V_StartStockIn"), receiptLinesView("1211", true)},
        // One row per opening stock line with its header and the names of the codes.
        {QStringLiteral("KF_V_Start"),
         QStringLiteral(
             "SELECT h.StartMainId, h.BillNum, h.BillCode, h.WhCode, w.WhName, h.SupplierCode, sp.SupplierName, "
             "h.DeptCode, d.DeptName, h.PersonCode, p.PersonName, h.ChalkitupMan, h.PrjCode, pr.PrjName, "
             "pr.PrjSortCode, h.Maker, h.Checker, h.remark AS Remark, s.StartSubId, s.MNumber, m.MName, "
             "m.model AS Model, m.primaryunitname AS PrimaryUnitName, m.invsortcode AS InvSortCode, "
             "COALESCE(m.ispcgl, 0) AS Ispcgl, COALESCE(m.isbzqgl, 0) AS Isbzqgl, COALESCE(m.IsAssiUnit, 0) "
             "AS IsAssiUnit, s.MArea, a.MAreaName, s.gradecode AS GradeCode, COALESCE(q.gradename, s.gradecode) AS "
             "GradeName, s.BatchNum, s.Quan, s.Price, s.EMoney, s.AssiMeterage, s.AssiMeterage AS AssiUnitCode, "
             "u.AssiUnitName, u.ConverRate1, u.ConverRate2, s.AssiQuan, s.PlanPrice, s.PlanMoney, s.InvalidDate, "
             "s.IssueQuan, h.Checker AS KFChecker, COALESCE(w.ishqgl, 0) AS ishqgl, COALESCE(w.pricemode, '') AS "
             "PriceMode, 0 AS RedBlueFlag FROM KF_StartMain h JOIN Kf_StartSub s ON s.StartMainId = h.StartMainId "
             "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
             "LEFT JOIN Gy_Supplier sp ON sp.SupplierCode = h.SupplierCode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode "
             "LEFT JOIN Gy_Person p ON p.PersonCode = h.PersonCode "
             "LEFT JOIN Gy_Project pr ON pr.PrjCode = h.PrjCode "
             "LEFT JOIN KF_MArea a ON a.MArea = s.MArea "
             "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.MNumber AND u.AssiUnitCode = s.AssiMeterage "
             "LEFT JOIN qc_grade q ON q.gradecode = s.gradecode")},
    };
}

// The window of a receipt kind made from a receipt notice (the opening purchase receipt and the
// consignment receipt): its bill design, header boxes 0 source notice, 1 date, 2 number,
// 3 warehouse, 4 supplier, 5 class, 6 department, 7 person, 8 transport way, 9 carrier,
// 10 remark, 11 maker, 12 auditor, 13 costing poster, 14 project; its line grid with the code
// and flag columns 1-9 left of BeginCol 10; its page setup and print layout. The consignment
// receipt's lines keep auxiliary units ("014" unit ... "017" denominator), grade "018" and the
// batch quantity "019"; the opening receipt's keep grade "014" and the batch quantity "015".
void receiptKindLayout(Connection& conn, const char* billCode, const char* code, const char* title, bool consignment)
{
    const QVector<StockWindowBox> boxes = {
        {0, "收料通知单", 0, 1, 0, 30, 0, 1,
         "SELECT PurReciptMainID, PurReciptNum FROM Cg_PurReciptMain WHERE PurReciptNum = @", "PurReciptMainID",
         "PurReciptNum", "此收料通知单不存在!", "KF_ReceiptNoticeHelp"},
        {1, "入库日期", 10, 1, 7, 10, 1, 2, nullptr, nullptr, nullptr, nullptr},
        {2, "入库单号", 20, 1, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
        {3, "仓库", 1, 1, 0, 50, 1, 1, kOwnWarehouseCheck, "WhCode", "WhName", "此仓库不存在或没有此仓库的权限!"},
        {4, "供应商", 11, 1, 0, 50, 1, 1,
         "SELECT SupplierCode, SupplierName FROM Gy_Supplier WHERE SupplierCode = @ OR SupplierName = @",
         "SupplierCode", "SupplierName", "此供应商不存在!"},
        {5, "入库类别", 21, 1, 0, 50, 0, 1, kInOutClassCheck, "InOutClassCode", "InOutClassName", "此收发类别不存在!"},
        {6, "部门", 2, 1, 0, 50, 0, 1, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!"},
        {7, "经手人", 12, 1, 0, 50, 0, 1, kPersonCheck, "PersonCode", "PersonName", "此职员不存在!"},
        {8, "运输方式", 22, 1, 0, 50, 0, 0, nullptr, nullptr, nullptr, nullptr},
        {9, "承运单位", 3, 1, 0, 50, 0, 0, nullptr, nullptr, nullptr, nullptr},
        {14, "项目", 13, 1, 0, 50, 0, 1, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!"},
        {10, "备注", 23, 1, 0, 200, 0, 0, nullptr, nullptr, nullptr, nullptr},
        {11, "制单人", 4, 0, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
        {12, "仓库审核", 14, 0, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
        {13, "记账人", 24, 0, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
    };
    QVector<StockWindowColumn> columns = withMaterialColumns({
        {"005", "货区", "MAreaName", kNameWidth, 1, 0, 0, 1, 0, nullptr},
        {"006", "批号", "BatchNum", kLineCodeWidth, 1, 0, 0, 0, 0, nullptr},
        {"007", "应收数量", "QuanReceipt", 1100, 1, 9, 1, 0, 0, nullptr},
        {"008", "单价", "Price", 1000, 1, 10, 0, 0, 0, nullptr},
        {"009", "金额", "EMoney", 1200, 1, 8, 1, 0, 0, nullptr},
        {"010", "失效日期", "InvalidDate", kDateWidth, 1, 7, 0, 0, 0, nullptr},
        {"011", "实收数量", "FactReceiptQuan", 1100, 1, 9, 1, 0, 2, "实收数量不能为零!"},
        {"012", "计划单价", "PlanPrice", 1000, 0, 10, 0, 1, 0, nullptr},
        {"013", "计划金额", "PlanMoney", 1200, 0, 8, 1, 1, 0, nullptr},
    });
    if (consignment)
        columns += QVector<StockWindowColumn> {{"014", "辅助单位", "AssiUnitName", 900, 1, 0, 0, 0, 0, nullptr},
                                               {"015", "换算率分子", "ConverRate1", 1000, 1, 9, 0, 0, 0, nullptr},
                                               {"016", "辅助数量", "AssiReceiptQuan", 1000, 1, 9, 1, 0, 0, nullptr},
                                               {"017", "换算率分母", "ConverRate2", 1000, 1, 9, 0, 0, 0, nullptr},
                                               {"018", "质量等级", "GradeName", 900, 1, 0, 0, 0, 0, nullptr},
                                               {"019", "代储数量", "OutGasQuan", 1000, 1, 9, 1, 0, 0, nullptr}};
    else
        columns += QVector<StockWindowColumn> {{"014", "质量等级", "GradeName", 900, 1, 0, 0, 0, 0, nullptr},
                                               {"015", "代储数量", "OutGasQuan", 1000, 1, 9, 1, 0, 0, nullptr},
                                               {"016", "保质期管理", "Isbzqgl", 900, 0, 0, 0, 0, 0, nullptr}};
    stockWindowLayout(conn, billCode, code, title, 8400, boxes, columns);
    printLayout(conn, code, code, title, {0, 1, 2, 3, 4, 5, 6, 7, 14, 10, 11, 12},
                {"001", "002", "003", "004", "006", "007", "011", "008", "009", "012", "013"});
}

void seed(Connection& conn, const TemplateOptions&)
{
    receiptKindLayout(conn, "1220", "Kf_Consignment", "代储入库单", true);
    receiptKindLayout(conn, "1211", "KF_FrmStartStockIn", "期初采购入库单", false);
    // Set once KF_SP_StartIntoQuan has carried the opening stock into current stock.
    conn.exec("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) "
              "VALUES ('KF', 'KFStartIntoQuan', '0', 0)");
}

}   // namespace

TemplateModule openingModule() { return {QStringLiteral("opening documents"), tables, views, seed}; }

}   // namespace qorv::account
