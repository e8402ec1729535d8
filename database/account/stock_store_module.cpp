// The other receipt (bill code 1203) and the other issue (1206): the operation kinds their
// header names, and their lines with the header for the windows and the lists.
#include "database/account/seed_rows.h"
#include "database/account/stock_window_layout.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

Table kfOperation()
{
    // clang-format off
    return Table("KF_Operation")
        .varchar("operationCode", 20).notNull()
        .nvarchar("operationName", 50).notNull()
        .smallint("useFlag").notNull().defaultValue(0)
        .primaryKey({"operationCode"})
        .searchIndex({"operationName"});
    // clang-format on
}

QVector<Table> tables() { return {kfOperation()}; }

}   // namespace

QString stockLinesFrom()
{
    return QStringLiteral("FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
                          "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
                          "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
                          "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode "
                          "LEFT JOIN Gy_InOutClass c ON c.InOutClassCode = h.InOutClassCode "
                          "LEFT JOIN Gy_Person p ON p.PersonCode = h.PersonCode "
                          "LEFT JOIN Gy_Project pr ON pr.PrjCode = h.PrjCode "
                          "LEFT JOIN KF_MArea a ON a.MArea = s.MArea "
                          "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.MNumber AND u.AssiUnitCode = s.AssiUnitCode "
                          "LEFT JOIN qc_grade q ON q.gradecode = s.GradeCode");
}

namespace {

// The lines of the stock documents of one bill code with their header and the names of the
// codes; `quantity` and `money` are the lines' columns of the kind's direction.
QString linesWithHeader(const char* billCode)
{
    return QStringLiteral(
               "SELECT h.InOutMainID, h.BillCode, h.BillNum, h.BillDate, h.WhCode, w.WhName, w.pricemode AS PriceMode, "
               "COALESCE(w.ishqgl, 0) AS ishqgl, h.OperType, h.OperbillNum, h.InOutClassCode, c.InOutClassName, "
               "h.DeptCode, d.DeptName, h.PersonCode, p.PersonName, h.Remark, h.Maker, h.KFChecker, h.ChalkitupMan, "
               "h.CheckFlag, h.RedBlueFlag, h.PrjCode, pr.PrjName, pr.PrjSortCode, s.InOutSubID, s.MNumber, m.MName, "
               "m.model AS Model, m.primaryunitname AS PrimaryUnitName, m.invsortcode AS InvSortCode, s.MArea, "
               "a.MAreaName, s.BatchNum, s.FactReceiptQuan, s.EMoney, s.FactIssueQuan, s.IssueMoney, s.Price, "
               "s.PlanPrice, s.PlanMoney, s.InvalidDate, s.AssiUnitCode, u.AssiUnitName, s.ConverRate1, s.ConverRate2, "
               "s.GradeCode, COALESCE(q.gradename, s.GradeCode) AS GradeName, s.AssiReceiptQuan, s.AssiIssueQuan, "
               "COALESCE(m.ispcgl, 0) AS Ispcgl, COALESCE(m.isbzqgl, 0) AS Isbzqgl, COALESCE(m.IsAssiUnit, 0) "
               "AS IsAssiUnit ")
        + stockLinesFrom() + QStringLiteral(" WHERE h.BillCode = '") + QLatin1String(billCode) + QStringLiteral("'");
}

QVector<ViewDef> views()
{
    return {
        {QStringLiteral("KF_V_OtherIn"), linesWithHeader("1203")},
        {QStringLiteral("KF_V_OtherOut"), linesWithHeader("1206")},
    };
}

// The window of a kind: its bill design, header boxes 0 date ... 12 project (a code box shows
// the name and keeps the code), its line grid with the code and flag columns 1-9 left of
// BeginCol 10, its page setup and print layout. `receipt` names the receipt's columns: its
// quantity and amount, and the auxiliary cells (unit, numerator, quantity, denominator from
// "013" on the receipt; denominator, unit, numerator, quantity on the issue, shown in the
// receipt's order).
void otherDocumentLayout(Connection& conn, const char* billCode, const char* code, const char* title, bool receipt)
{
    const QVector<StockWindowBox> boxes = {
        {0, receipt ? "入库日期" : "出库日期", 0, 1, 7, 10, 1, 2},
        {1, "仓库", 10, 1, 0, 50, 1, 1, kOwnWarehouseCheck, "WhCode", "WhName", "此仓库不存在或没有此仓库的权限!",
         "Gy_material_wh"},
        {2, receipt ? "入库单号" : "出库单号", 20, 1, 0, 30, 0, 0},
        {3, "业务类型", 1, 1, 0, 20, 0, 0},
        {4, "业务单号", 11, 1, 0, 30, 0, 0},
        {5, receipt ? "入库类别" : "出库类别", 21, 1, 0, 50, 1, 1, kInOutClassCheck, "InOutClassCode", "InOutClassName",
         "此收发类别不存在!", "KF_InOutClassHelp"},
        {6, "部门", 2, 1, 0, 50, 0, 1, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!", "Gy_Department_help"},
        {7, "经手人", 12, 1, 0, 50, 0, 1, kPersonCheck, "PersonCode", "PersonName", "此职员不存在!"},
        {12, "项目", 22, 1, 0, 50, 0, 1, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!"},
        {8, "备注", 3, 1, 0, 200, 0, 0},
        {9, "制单人", 4, 0, 0, 30, 0, 0},
        {10, "仓库审核", 14, 0, 0, 30, 0, 0},
        {11, "记账人", 24, 0, 0, 30, 0, 0},
    };
    QVector<StockWindowColumn> columns = withMaterialColumns({
        {"005", "货区", "MAreaName", kNameWidth, 1, 0, 0, 1, 0},
        {"006", "批号", "BatchNum", kLineCodeWidth, 1, 0, 0, 0, 0},
        {"007", "数量", receipt ? "FactReceiptQuan" : "FactIssueQuan", 1100, 1, 9, 1, 0, 2, "数量不能为零!"},
        {"008", "单价", "Price", 1000, 1, 10, 0, 0, 0},
        {"009", "金额", receipt ? "EMoney" : "IssueMoney", 1200, 1, 8, 1, 0, 0},
        {"010", "失效日期", "InvalidDate", kDateWidth, 1, 7, 0, 0, 0},
        {"011", "计划单价", "PlanPrice", 1000, 0, 10, 0, 1, 0},
        {"012", "计划金额", "PlanMoney", 1200, 0, 8, 1, 1, 0},
        {"013", receipt ? "辅助单位" : "换算率分母", receipt ? "AssiUnitName" : "ConverRate2", 900, 1, receipt ? 0 : 9,
         0, 0, 0},
        {"014", receipt ? "换算率分子" : "辅助单位", receipt ? "ConverRate1" : "AssiUnitName", 1000, 1, receipt ? 9 : 0,
         0, 0, 0},
        {"015", receipt ? "辅助数量" : "换算率分子", receipt ? "AssiReceiptQuan" : "ConverRate1", 1000, 1, 9,
         receipt ? 1 : 0, 0, 0},
        {"016", receipt ? "换算率分母" : "辅助数量", receipt ? "ConverRate2" : "AssiIssueQuan", 1000, 1, 9,
         receipt ? 0 : 1, 0, 0},
        {"017", "质量等级", "GradeName", 900, 1, 0, 0, 0, 0},
    });
    // The denominator ("013") stands after its auxiliary quantity, in the order every
    // stock document shows them: unit, numerator, quantity, denominator.
    if (!receipt)
        columns.move(12, 15);
    stockWindowLayout(conn, billCode, code, title, 8400, boxes, columns);
    printLayout(conn, code, code, title, {0, 1, 2, 3, 4, 5, 6, 7, 12, 8, 9, 10},
                {"001", "002", "003", "004", "006", "007", "008", "009", "011", "012"}, {"011", "012"});
}

void seed(Connection& conn, const TemplateOptions&)
{
    otherDocumentLayout(conn, "1203", "KF_OtherIn", "其它入库单", true);
    otherDocumentLayout(conn, "1206", "KF_OtherOut", "其它出库单", false);
    conn.exec("UPDATE xt_grid SET Help_Flag = 1, Help_Type = 0, Help_Code = 'KF_BatchHelp', HelpReturnValue = 0 "
              "WHERE Grid_Code = 'KF_OtherOut' AND ColIndex = '006'");

    // The kinds the programs write; those another function makes (transfers, counts) and the
    // documents of their own windows are not typed into the other receipt or issue.
    const struct
    {
        const char* code;
        const char* name;
        int useFlag;
    } kinds[] = {
        {"01", "采购入库", 1}, {"02", "产品入库", 1}, {"03", "代储入库", 1}, {"04", "材料出库", 1},
        {"05", "销售出库", 1}, {"06", "调拨入库", 1}, {"07", "调拨出库", 1}, {"08", "盘盈入库", 1},
        {"09", "盘亏出库", 1}, {"10", "其它入库", 0}, {"11", "其它出库", 0},
    };
    for (const auto& k : kinds)
        conn.exec("INSERT INTO KF_Operation (operationCode, operationName, useFlag) VALUES (?, ?, ?)",
                  {QString::fromUtf8(k.code), QString::fromUtf8(k.name), k.useFlag});
}

}   // namespace

TemplateModule stockStoreModule() { return {QStringLiteral("stock store"), tables, views, seed}; }

}   // namespace qorv::account
