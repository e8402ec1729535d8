// The stock planning reports: the safe stock analysis (its grid with the new safe quantity
// editable), the stock forecast, the product sales statistics over the posted stock lines
// (KF_V_InOutList, made by the receipt and issue summaries' module) and the monthly material plan
// trace over the plan lines (PP_OtherPlan) and their issues (PP_V_OtherPlanTotal); their grids,
// condition boxes and page setups.
#include "database/account/seed_rows.h"
#include "database/account/stock_list_seeds.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

QVector<Table> tables()
{
    // One row per line of a monthly material requirement plan: what a department needs of a
    // material in a month, for a project or none.
    Table plan("PP_OtherPlan");
    plan.integer("PlanID")
        .notNull()
        .smallint("kjYear")
        .notNull()
        .smallint("period")
        .notNull()
        .varchar("deptcode", 20)
        .notNull()
        .defaultValue(QStringLiteral(""))
        .varchar("MNumber", 30)
        .notNull()
        .floating("DemandNumber")
        .defaultValue(0)
        .varchar("prjcode", 30)
        .notNull()
        .defaultValue(QStringLiteral(""))
        .nvarchar("Remark", 200)
        .primaryKey({"PlanID"})
        .index({"kjYear", "period", "MNumber"});
    return {plan};
}

// The issue lines of the material issues (1204) of a plan line's month, department, material
// and project.
QString planIssues(const char* column)
{
    return QStringLiteral("(SELECT SUM(s.%1) FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
                          "WHERE h.BillCode = '1204' AND h.kjYear = p.kjYear AND h.Period = p.period "
                          "AND COALESCE(h.DeptCode, '') = p.deptcode AND s.MNumber = p.MNumber "
                          "AND COALESCE(h.PrjCode, '') = p.prjcode)")
        .arg(QLatin1String(column));
}

QVector<ViewDef> views()
{
    return {
        // A plan line beside what the issues of its month asked for (QuanIssue) and issued.
        {QStringLiteral("PP_V_OtherPlanTotal"),
         QStringLiteral("SELECT p.PlanID, p.kjYear, p.period, p.deptcode, d.DeptName AS deptname, p.MNumber, "
                        "m.MName, m.Model, m.PrimaryUnitName, p.DemandNumber, p.prjcode, %1 AS issuequan, "
                        "%2 AS FactIssueQuan "
                        "FROM PP_OtherPlan p LEFT JOIN Gy_Department d ON d.DeptCode = p.deptcode "
                        "LEFT JOIN Gy_Material m ON m.MNumber = p.MNumber")
             .arg(planIssues("QuanIssue"), planIssues("FactIssueQuan"))},
    };
}

void editable(Connection& conn, const char* grid, const char* key, int dataType)
{
    conn.exec(
        QStringLiteral("UPDATE xt_grid SET Edit_Flag = 1, Text_Data_Type = ? WHERE Grid_Code = ? AND ColIndex = ?"),
        {dataType, QString::fromLatin1(grid), QString::fromLatin1(key)});
}

void seed(Connection& conn, const TemplateOptions&)
{
    const int R = kAlignRight;
    listGrid(conn, QStringLiteral("Kf_frmSafeStock"),
             {{"001", "物料编码", nullptr, kCodeWidth},
              {"002", "物料名称", nullptr, kNameWidth},
              {"003", "规格型号", nullptr, kNameWidth},
              {"004", "主单位", nullptr, kNameWidth},
              figureColumn("005", "现存量", kQuantity),
              figureColumn("006", "安全库存", kQuantity),
              figureColumn("007", "计算安全库存", kQuantity),
              {"008", "新安全库存", nullptr, 1200, R}},
             {.beginCol = 1});
    editable(conn, "Kf_frmSafeStock", "008", 9);
    // A changed row needs its new safe quantity.
    conn.exec("UPDATE xt_grid SET NotAllowEmpty_Type = 1, EmptyMessage = ? WHERE Grid_Code = 'Kf_frmSafeStock' "
              "AND ColIndex = '008'",
              {QStringLiteral("新安全库存不能为空!")});
    pageSetup(conn, "Kf_frmSafeStock", "安全库存分析");
    queryBoxes(conn, "Kf_frmSafeStockCxtj", {classBox(0), {1}});

    listGrid(conn, QStringLiteral("Kf_frmStockForecastL"),
             {{"001", "物料编码", nullptr, kCodeWidth},
              {"002", "物料名称", nullptr, kNameWidth},
              {"003", "规格型号", nullptr, kNameWidth},
              {"004", "主单位", nullptr, kNameWidth},
              figureColumn("005", "本月入库", kQuantity),
              figureColumn("006", "前一月入库", kQuantity),
              figureColumn("007", "前两月入库", kQuantity),
              figureColumn("008", "前三月入库", kQuantity),
              figureColumn("009", "本月出库", kQuantity),
              figureColumn("010", "前一月出库", kQuantity),
              figureColumn("011", "前两月出库", kQuantity),
              figureColumn("012", "前三月出库", kQuantity),
              figureColumn("013", "现存量", kQuantity),
              figureColumn("014", "安全库存", kQuantity),
              figureColumn("015", "预测库存", kQuantity)},
             {.beginCol = 1});
    pageSetup(conn, "Kf_frmStockForecastL", "库存预测分析");
    queryBoxes(conn, "Kf_frmStockForecastA", {{0}, warehouseBox(1), classBox(2), {3}});

    listGrid(conn, QStringLiteral("Kf_FrmProduceSellAss"),
             {{"001", "客户编码", nullptr, kCodeWidth}, {"002", "客户名称", nullptr, kNameWidth}}, {.beginCol = 1});
    pageSetup(conn, "Kf_FrmProduceSellAss", "产品销售统计分析");
    queryBoxes(conn, "Kf_FrmProduceSellAss", {warehouseBox(0), classBox(1), {2}, projectSortBox(3), projectBox(4)});

    listGrid(conn, QStringLiteral("Mrp_OtherPlanExecuteList"),
             {{"001", "计划年度", nullptr, 800},
              {"002", "计划月份", nullptr, 800},
              {"003", "生产部门", nullptr, kNameWidth},
              {"004", "物料编码", nullptr, kCodeWidth},
              {"005", "物料名称", nullptr, kNameWidth},
              {"006", "规格型号", nullptr, kNameWidth},
              {"007", "主单位", nullptr, kNameWidth},
              {"008", "需求数量", nullptr, 1400, R},
              {"009", "申领数量", nullptr, 1100, R},
              {"010", "实发数量", nullptr, 1100, R},
              {"011", "发放比例(%)", nullptr, 1300, R}},
             {.beginCol = 1});
    pageSetup(conn, "Kf_MthMatePlanAssay", "月物资需求计划追溯分析");
    queryBoxes(conn, "Mrp_OtherPlanExecuteQuery", {{0}, {1}, {2}, deptBox(3), {4}, projectBox(5)});
    // The plan year must be given.
    conn.exec(QStringLiteral("UPDATE Xt_text_input SET NotAllowEmpty_Type = 1, text_name = ? "
                             "WHERE Text_Group_Code = ? AND text_index = 0"),
              {QStringLiteral("计划年度"), QStringLiteral("Mrp_OtherPlanExecuteQuery")});
}

}   // namespace

TemplateModule stockPlanningModule() { return {QStringLiteral("stock planning reports"), tables, views, seed}; }

}   // namespace qorv::account
