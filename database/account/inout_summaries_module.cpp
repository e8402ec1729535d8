// The receipt and issue summaries: the view of the receipt and issue lines that posted into
// stock, with their money and partners (KF_V_InOutList), the grids of the receipt summary,
// the issue summary and the comparison, the boxes of their condition dialogs and their page
// setups.
#include "database/account/seed_rows.h"
#include "database/account/stock_list_seeds.h"
#include "database/account/stock_report_lookups.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

QVector<Table> tables() { return {}; }

QVector<ViewDef> views()
{
    // A line counts as the stock balance counts it: its document posted into stock. The
    // receipt and issue summaries and the product sales statistics read it.
    return {
        {QStringLiteral("KF_V_InOutList"),
         QStringLiteral(
             "SELECT h.InOutMainID, h.InOutFlag, h.BillCode, h.BillNum, h.kjYear, h.Period, h.BillDate, "
             "TRIM(h.WhCode) AS WhCode, TRIM(s.MNumber) AS MNumber, m.MName, m.model AS Model, m.primaryunitname AS "
             "PrimaryUnitName, TRIM(COALESCE(qg.gradename, '')) AS GradeName, s.FactReceiptQuan AS "
             "factreceiptquan, s.EMoney, s.FactIssueQuan AS factIssuequan, s.IssueMoney, TRIM(COALESCE(h.SupplierCode, "
             "'')) AS SupplierCode, sp.SupplierName, TRIM(COALESCE(h.CusCode, '')) AS CusCode, c.CusName, "
             "TRIM(COALESCE(h.DeptCode, '')) AS DeptCode, d.DeptName, m.InvSortCode AS invsortcode, "
             "m.isproduce AS IsProduce, m.issale AS IsSale, pj.PrjSortCode, h.PrjCode "
             "FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
             "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "LEFT JOIN qc_grade qg ON qg.gradecode = s.GradeCode "
             "LEFT JOIN Gy_Supplier sp ON sp.SupplierCode = h.SupplierCode "
             "LEFT JOIN Gy_Customer c ON c.CusCode = h.CusCode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode "
             "LEFT JOIN Gy_Project pj ON pj.PrjCode = h.PrjCode "
             "WHERE EXISTS (SELECT 1 FROM Kf_NowQuanMove p WHERE p.InOutMainID = h.InOutMainID)")}};
}

QueryBox partnerBox(int i, bool supplier)
{
    if (supplier)
        return {i,
                QueryBox::Code,
                "SELECT SupplierCode, SupplierName FROM Gy_Supplier WHERE SupplierCode = @ OR SupplierName = @",
                "SupplierCode",
                "SupplierName",
                "此供应商不存在!",
                "Gy_material_supplier"};
    return {i, QueryBox::Code, kCustomerCheck, "CusCode", "CusName", "此客户不存在!", "Gy_material_customer"};
}

void seed(Connection& conn, const TemplateOptions&)
{
    const int R = kAlignRight;
    for (const bool receipts : {true, false}) {
        const QString grid = receipts ? QStringLiteral("KF_InList") : QStringLiteral("KF_OutList");
        listGrid(conn, grid,
                 {{"001", receipts ? "供应商" : "客户", nullptr, kNameWidth},
                  {"002", "部门", nullptr, kNameWidth},
                  {"003", "物料编码", nullptr, kCodeWidth},
                  {"004", "物料名称", nullptr, kNameWidth},
                  {"005", "规格型号", nullptr, kSpecificationWidth},
                  {"006", "计量单位", nullptr, kNameWidth},
                  {"009", "质量等级", nullptr, 800},
                  figureColumn("007", receipts ? "入库数量" : "出库数量", kQuantity, 1),
                  figureColumn("008", receipts ? "入库金额" : "出库金额", kAmount, 1)},
                 {.beginCol = 1});
        pageSetup(conn, receipts ? "KF_InList" : "KF_OutList", receipts ? "入库汇总表" : "出库汇总表");
        using B = QueryBox;
        queryBoxes(conn, receipts ? "Kf_InListQuery" : "Kf_OutListQuery",
                   {classBox(0),
                    withLookup({1}, kMaterialCodeLookup),
                    withLookup({2}, kMaterialCodeLookup),
                    partnerBox(3, receipts),
                    deptBox(4),
                    {5, B::Date},
                    {6, B::Date},
                    projectSortBox(7),
                    withLookup(projectBox(8), "Cg_ProjectHelp")});
    }
    listGrid(conn, QStringLiteral("Kf_FrmInOutAssay"),
             {{"001", "物料编码", nullptr, 1200},
              {"002", "物料名称", nullptr, kNameWidth},
              {"003", "规格型号", nullptr, kSpecificationWidth},
              {"004", "计量单位", nullptr, kNameWidth},
              {"005", "本期入库", nullptr, 1000, R},
              {"006", "本期领用", nullptr, 1000, R},
              {"007", "上期入库", nullptr, 1000, R},
              {"008", "上期领用", nullptr, 1000, R},
              {"009", "去年同期入库", nullptr, 1200, R},
              {"010", "去年同期领用", nullptr, 1200, R},
              {"011", "入库同比%", nullptr, 1000, R},
              {"012", "领用同比%", nullptr, 1000, R},
              {"013", "入库环比%", nullptr, 1000, R},
              {"014", "领用环比%", nullptr, 1000, R}},
             {.beginCol = 1});
    pageSetup(conn, "Kf_FrmInOutAssay", "物料采购及领用对比分析");
    // The sheet windows build their class and figure columns for each sheet; the material's
    // columns before them are laid out here, so that a long code, name, specification or unit
    // stands whole and a clerk's widths stay. The balance sheet alone has the grade.
    const std::pair<const char*, const char*> sheets[] = {
        {"kf_suminout", "收发存汇总表"}, {"kf_inoutSum", "收发类别汇总表"}, {"KF_OpTypeSum", "业务类型汇总表"}};
    for (const auto& [grid, title] : sheets) {
        QVector<ListColumn> material {{"001", "物料编码", nullptr, kCodeWidth},
                                      {"002", "物料名称", nullptr, kNameWidth},
                                      {"003", "规格型号", nullptr, kSpecificationWidth},
                                      {"004", "计量单位", nullptr, kNameWidth}};
        if (QByteArray(grid) == "kf_suminout")
            material << ListColumn {"005", "质量等级", nullptr, 800};
        listGrid(conn, QString::fromLatin1(grid), material, {.beginCol = 1});
        pageSetup(conn, grid, title);
    }
    const QueryBox material {2, QueryBox::Code, kMaterialCheck, "MNumber", "MName", "此物料不存在!"};
    queryBoxes(conn, "Kf_inoutSumQuery", {warehouseBox(0), classBox(1), material, {3}});
    queryBoxes(conn, "KF_OpTypeSumQuery", {warehouseBox(0), classBox(1), material, {3}});
    queryBoxes(conn, "Kf_suminout", {warehouseBox(0), classBox(1), {2}, projectSortBox(3), projectBox(4)});
}

}   // namespace

TemplateModule inOutSummariesModule() { return {QStringLiteral("receipt and issue summaries"), tables, views, seed}; }

}   // namespace qorv::account
