// The finished-product receipt (bill code 1202): the inspection request lines it takes as its
// source, and the layouts of its entry window and its print.
#include "database/account/seed_rows.h"
#include "database/account/stock_window_layout.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

QVector<Table> tables() { return {}; }

QVector<ViewDef> views()
{
    return {
        // One row per inspection request line with the request's header, the names behind the
        // codes, the material's flags and the auxiliary unit's rates; what the line announces
        // (PlanQuantity) and what audited receipts took from it (FactReceiptQuan).
        {QStringLiteral("KF_V_ApplyIOBill"),
         QStringLiteral(
             "SELECT m.ApplyIOMainID, s.ApplyIOSubID, m.BillNum, m.billcode, m.billdate AS BillDate, "
             "m.DeptCode, d.DeptName, m.PersonCode AS personCode, p.PersonName AS personname, m.remark AS Remark, "
             "m.Checker, m.IFComplete, COALESCE(s.planquantity, 0) AS PlanQuantity, "
             "COALESCE(s.FactReceiptQuan, 0) AS FactReceiptQuan, s.SaveQuan, s.MNumber, g.MName, g.model AS Model, "
             "g.primaryunitname AS PrimaryUnitName, s.BatchNum, COALESCE(g.ispcgl, 0) AS Ispcgl, "
             "COALESCE(g.isbzqgl, 0) AS Isbzqgl, COALESCE(g.IsAssiUnit, 0) AS IsAssiUnit, s.AssiUnitCode, "
             "u.AssiUnitName, u.ConverRate1, u.ConverRate2, s.GradeCode, q.gradename AS GradeName, "
             "CAST(NULL AS DOUBLE PRECISION) AS Volume, CAST(NULL AS VARCHAR(30)) AS PH, "
             "CAST(NULL AS DOUBLE PRECISION) AS Proportion "
             "FROM PP_ApplyIOMain m JOIN PP_ApplyIOSub s ON s.ApplyIOMainID = m.ApplyIOMainID "
             "LEFT JOIN Gy_Department d ON d.DeptCode = m.DeptCode LEFT JOIN Gy_Person p ON p.PersonCode = "
             "m.PersonCode LEFT JOIN Gy_Material g ON g.MNumber = s.MNumber "
             "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.MNumber AND u.AssiUnitCode = s.AssiUnitCode "
             "LEFT JOIN qc_grade q ON q.gradecode = s.GradeCode "
             "WHERE m.billcode = '2414'")},
    };
}

// The entry window: its bill design, header boxes 0 date, 1 warehouse, 2 number, 3 department,
// 4 production date, 5 receipt class, 6 remark, 7 maker, 8 auditor, 9 costing poster,
// 10 source inspection request (its number shown, its id in the tag), 11 person, 12 old number;
// its line grid with the code and flag columns 1-9 left of BeginCol 10 and the keys "001"
// material ... "020" proportion; its page setup and print layout.
void productReceiptLayout(Connection& conn)
{
    const char* code = "KF_ProductIn";
    const char* title = "产成品入库单";
    const QVector<StockWindowBox> boxes = {
        {0, "入库日期", 0, 1, 7, 10, 1, 2},
        {1, "仓库", 10, 1, 0, 50, 1, 1, kOwnWarehouseCheck, "WhCode", "WhName", "此仓库不存在或没有此仓库的权限!",
         "Gy_material_wh"},
        {2, "入库单号", 20, 1, 0, 30, 0, 0},
        {10, "报检单号", 1, 1, 0, 30, 0, 1,
         "SELECT ApplyIOMainID, BillNum FROM PP_ApplyIOMain WHERE billcode = '2414' "
         "AND TRIM(COALESCE(Checker, '')) <> '' AND BillNum = @",
         "ApplyIOMainID", "BillNum", "此产品报检单不存在或尚未审核!", "KF_ApplyIOHelp"},
        {3, "生产部门", 11, 1, 0, 50, 0, 1, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!", "Gy_Department_help"},
        {4, "生产日期", 21, 1, 7, 10, 0, 2},
        {5, "入库类别", 2, 1, 0, 50, 1, 1, kInOutClassCheck, "InOutClassCode", "InOutClassName", "此收发类别不存在!",
         "KF_InOutClassHelp"},
        {11, "经手人", 12, 1, 0, 50, 0, 1, kPersonCheck, "PersonCode", "PersonName", "此职员不存在!"},
        {12, "原单据号", 22, 1, 0, 30, 0, 0},
        {6, "备注", 3, 1, 0, 200, 0, 0},
        {7, "制单人", 4, 0, 0, 30, 0, 0},
        {8, "仓库审核", 14, 0, 0, 30, 0, 0},
        {9, "记账人", 24, 0, 0, 30, 0, 0},
    };
    const QVector<StockWindowColumn> columns = withMaterialColumns({
        {"005", "货区", "MAreaName", kNameWidth, 1, 0, 0, 1, 0},
        {"006", "工单号", "gdh", kDocumentNumberWidth, 1, 0, 0, 0, 0},
        {"007", "数量", "FactReceiptQuan", 1100, 1, 9, 1, 0, 2, "数量不能为零!"},
        {"008", "单价", "Price", 1000, 1, 10, 0, 0, 0},
        {"009", "金额", "EMoney", 1200, 1, 8, 1, 0, 0},
        {"010", "失效日期", "InvalidDate", kDateWidth, 1, 7, 0, 0, 0},
        {"011", "计划单价", "PlanPrice", 1000, 0, 10, 0, 1, 0},
        {"012", "计划金额", "PlanMoney", 1200, 0, 8, 1, 1, 0},
        {"013", "辅助单位", "AssiUnitName", 900, 1, 0, 0, 0, 0},
        {"014", "换算率分子", "ConverRate1", 1000, 1, 9, 0, 0, 0},
        // The quantity before the denominator, in the order every stock document shows them.
        {"016", "辅助数量", "AssiReceiptQuan", 1000, 1, 9, 1, 0, 0},
        {"015", "换算率分母", "ConverRate2", 1000, 1, 9, 0, 0, 0},
        {"017", "质量等级", "GradeName", 900, 1, 0, 0, 0, 0},
        {"018", "体积", "Volume", 900, 1, 9, 1, 0, 0},
        {"019", "PH值", "PH", 800, 1, 9, 0, 0, 0},
        {"020", "比重", "Proportion", 800, 1, 9, 0, 0, 0},
    });
    stockWindowLayout(conn, "1202", code, title, 8400, boxes, columns);
    printLayout(conn, code, code, title, {0, 1, 2, 10, 3, 4, 5, 11, 6, 7, 8, 9},
                {"001", "002", "003", "004", "006", "007", "008", "009", "011", "012"}, {"011", "012"});
}

void seed(Connection& conn, const TemplateOptions&) { productReceiptLayout(conn); }

}   // namespace

TemplateModule productReceiptModule() { return {QStringLiteral("product receipt"), tables, views, seed}; }

}   // namespace qorv::account
