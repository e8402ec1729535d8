// Transfers between warehouses (bill code 1207) and issue requests (1209): their headers and
// lines, the issue purposes, the projects and cost objects the request lines name, and the
// views the windows and lists read.
#include "database/account/seed_rows.h"
#include "database/account/stock_list_seeds.h"
#include "database/account/stock_report_lookups.h"
#include "database/account/stock_window_layout.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// A transfer's header. InMainId and OutMainId name the other receipt and the other issue its
// audit generated (0 while there are none); Checker is the auditor's operator label, empty
// while the transfer is unaudited.
Table kfMoveMain()
{
    // clang-format off
    return Table("KF_MoveMain")
        .bigint("MoveMainID").notNull()
        .varchar("BillCode", 10).notNull().defaultValue(QStringLiteral("1207"))
        .varchar("BillNum", 30)
        .date("BillDate")
        .varchar("DeptCode1", 20)
        .varchar("DeptCode2", 20)
        .varchar("WhCode1", 20).references("Gy_Warehouse", "WhCode")
        .varchar("WhCode2", 20).references("Gy_Warehouse", "WhCode")
        .varchar("Outclass", 20)
        .varchar("Inclass", 20)
        .varchar("PersonCode", 20)
        .varchar("PrjCode", 20)
        .smallint("kjyear")
        .smallint("period")
        .nvarchar("Remark", 200).defaultValue(QStringLiteral(""))
        .nvarchar("Maker", 60)
        .nvarchar("Checker", 60).defaultValue(QStringLiteral(""))
        .nvarchar("ChalkitupMan", 60).defaultValue(QStringLiteral(""))
        .bigint("InMainId").notNull().defaultValue(0)
        .bigint("OutMainId").notNull().defaultValue(0)
        .primaryKey({"MoveMainID"})
        .uniqueKey({"BillCode", "BillNum"})
        .index({"BillDate", "MoveMainID"})
        // A generated document's audit and unaudit find the transfer that made it.
        .index({"InMainId"})
        .index({"OutMainId"});
    // clang-format on
}

// A transfer's lines, numbered from 1. The auxiliary unit, its rates and quantity are kept
// with the line, so that the audit writes the generated documents from the stored transfer.
Table kfMoveSub()
{
    // clang-format off
    return Table("KF_MoveSub")
        .bigint("MoveMainID").notNull()
        .integer("MoveSubID").notNull()
        .varchar("MNumber", 30).notNull()
        .varchar("MArea1", 20)
        .varchar("MArea2", 20)
        .varchar("GradeCode", 20)
        .varchar("BatchNum", 30).defaultValue(QStringLiteral(""))
        .floating("Quan").defaultValue(0)
        .floating("PlanPrice").defaultValue(0)
        .floating("Price").defaultValue(0)
        .floating("PlanMoney").defaultValue(0)
        .floating("EMoney").defaultValue(0)
        .date("InvalidDate")
        .varchar("AssiUnitCode", 20)
        .floating("ConverRate1")
        .floating("ConverRate2")
        .floating("AssiQuan")
        .integer("InOutSubId1").defaultValue(0)
        .integer("InOutSubId2").defaultValue(0)
        .primaryKey({"MoveMainID", "MoveSubID"})
        .foreignKey({"MoveMainID"}, "KF_MoveMain", {"MoveMainID"});
    // clang-format on
}

Table kfIssueUse()
{
    // clang-format off
    return Table("KF_IssueUse")
        .varchar("IssueUse", 20).notNull()
        .nvarchar("IssueUseName", 50).notNull()
        .primaryKey({"IssueUse"})
        .searchIndex({"IssueUseName"});
    // clang-format on
}

Table kfProject()
{
    // clang-format off
    return Table("KF_project")
        .varchar("projectcode", 20).notNull()
        .nvarchar("projectname", 60)
        .primaryKey({"projectcode"});
    // clang-format on
}

Table kfCostObject()
{
    // clang-format off
    return Table("KF_costobject")
        .varchar("costobjectcode", 20).notNull()
        .nvarchar("costobjectname", 60)
        .primaryKey({"costobjectcode"});
    // clang-format on
}

// An issue request's header. Checker is the auditor (its audit reserves the requested
// quantities in Gy_Material.allocatestorage); mrpflag marks a request another function made.
Table kfIssueMain()
{
    // clang-format off
    return Table("Kf_IssueMain")
        .bigint("IssueMainId").notNull()
        .varchar("BillCode", 10).notNull().defaultValue(QStringLiteral("1209"))
        .varchar("BillNum", 30)
        .varchar("Whcode", 20).defaultValue(QStringLiteral(""))
        .date("BillDate")
        .smallint("Kjyear")
        .smallint("Period")
        .varchar("DeptCode", 20)
        .varchar("IssueUse", 20).references("KF_IssueUse", "IssueUse")
        .nvarchar("Remark", 200).defaultValue(QStringLiteral(""))
        .varchar("PersonCode", 20)
        .varchar("PrjCode", 20)
        .nvarchar("Maker", 60)
        .nvarchar("Checker", 60).defaultValue(QStringLiteral(""))
        .nvarchar("ChalkItupMan", 60).defaultValue(QStringLiteral(""))
        .bit("mrpflag").notNull().defaultValue(0)
        .primaryKey({"IssueMainId"})
        .uniqueKey({"BillCode", "BillNum"})
        .index({"BillDate", "IssueMainId"});
    // clang-format on
}

Table kfIssueSub()
{
    // clang-format off
    return Table("Kf_IssueSub")
        .bigint("IssueMainId").notNull()
        .integer("IssueSubId").notNull()
        .varchar("MNumber", 30).notNull()
        .floating("IssueQuan").defaultValue(0)
        .floating("Price").defaultValue(0)
        .floating("IssueMoney").defaultValue(0)
        .varchar("ProjectCode", 20)
        .varchar("CostobjectCode", 20)
        .varchar("AssiUnitcode", 20)
        .floating("ConverRate1")
        .floating("ConverRate2")
        .floating("Assiquan")
        .floating("factIssueQuan").notNull().defaultValue(0)
        .primaryKey({"IssueMainId", "IssueSubId"})
        .foreignKey({"IssueMainId"}, "Kf_IssueMain", {"IssueMainId"});
    // clang-format on
}

// A transfer request (bill code 1418): what a department asks to have moved between two
// warehouses. No window of the suite writes requests; a transfer is filled from one.
Table kfMoveApplyMain()
{
    // clang-format off
    return Table("Kf_MoveApplyMain")
        .integer("MoveConsignBillMainID").notNull()
        .varchar("BillCode", 10).notNull().defaultValue(QStringLiteral("1418"))
        .varchar("BillNum", 30)
        .date("BillDate")
        .varchar("OutDeptCode", 20)
        .varchar("InDeptCode", 20)
        .varchar("OutWhCode", 20)
        .varchar("InWhCode", 20)
        .varchar("PersonCode", 20)
        .nvarchar("remark", 200).defaultValue(QStringLiteral(""))
        .nvarchar("maker", 60)
        .nvarchar("Checker", 60).defaultValue(QStringLiteral(""))
        .primaryKey({"MoveConsignBillMainID"})
        .uniqueKey({"BillCode", "BillNum"});
    // clang-format on
}

Table kfMoveApplySub()
{
    // clang-format off
    return Table("Kf_MoveApplySub")
        .integer("MoveConsignBillMainID").notNull()
        .integer("MoveConsignBillSubID").notNull()
        .varchar("MNumber", 30).notNull()
        .floating("Quantity").defaultValue(0)
        .floating("PlanPrice").defaultValue(0)
        .varchar("AssiUnitCode", 20)
        .floating("ConverRate1").defaultValue(0)
        .floating("ConverRate2").defaultValue(0)
        .floating("AssiQuan").defaultValue(0)
        .primaryKey({"MoveConsignBillMainID", "MoveConsignBillSubID"});
    // clang-format on
}

QVector<Table> tables()
{
    return {kfMoveMain(),  kfMoveSub(),  kfIssueUse(),      kfProject(),     kfCostObject(),
            kfIssueMain(), kfIssueSub(), kfMoveApplyMain(), kfMoveApplySub()};
}

QVector<ViewDef> views()
{
    return {
        // One row per transfer line with its header and the names of its codes.
        {QStringLiteral("KF_V_DBD"),
         QStringLiteral(
             "SELECT h.MoveMainID, h.BillCode, h.BillNum, h.BillDate, h.DeptCode1, d1.DeptName AS DeptName1, "
             "h.DeptCode2, d2.DeptName AS DeptName2, h.WhCode1, w1.WhName AS WhName1, h.WhCode2, w2.WhName AS WhName2, "
             "w2.pricemode AS InPriceMode, h.Outclass, c1.InOutClassName AS OutclassName, h.Inclass, "
             "c2.InOutClassName AS InclassName, h.PersonCode, p.PersonName, h.PrjCode, pr.PrjName, h.kjyear, h.period, "
             "pr.PrjSortCode, h.Remark, h.Maker, h.Checker, h.ChalkitupMan, h.InMainId, h.OutMainId, s.MoveSubID, "
             "s.MNumber, m.MName, m.model AS Model, m.primaryunitname AS PrimaryUnitName, m.invsortcode AS "
             "InvSortCode, s.MArea1, a1.MAreaName AS MAreaName1, s.MArea2, "
             "a2.MAreaName AS MAreaName2, s.GradeCode, s.BatchNum, s.Quan, s.PlanPrice, s.Price, "
             "s.PlanMoney, s.EMoney, s.InvalidDate, s.AssiUnitCode, u.AssiUnitName, s.ConverRate1, s.ConverRate2, "
             "s.AssiQuan, s.InOutSubId1, s.InOutSubId2, COALESCE(q.gradename, s.GradeCode) AS GradeName, "
             "COALESCE(m.ispcgl, 0) AS Ispcgl, COALESCE(m.isbzqgl, 0) AS Isbzqgl, COALESCE(m.IsAssiUnit, 0) AS "
             "IsAssiUnit, w2.pricemode AS PriceMode2, COALESCE(w1.ishqgl, 0) AS ishqgl1, COALESCE(w2.ishqgl, "
             "0) AS ishqgl2 FROM KF_MoveMain h JOIN KF_MoveSub s ON s.MoveMainID = h.MoveMainID "
             "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "LEFT JOIN Gy_Department d1 ON d1.DeptCode = h.DeptCode1 "
             "LEFT JOIN Gy_Department d2 ON d2.DeptCode = h.DeptCode2 "
             "LEFT JOIN Gy_Warehouse w1 ON w1.WhCode = h.WhCode1 "
             "LEFT JOIN Gy_Warehouse w2 ON w2.WhCode = h.WhCode2 "
             "LEFT JOIN Gy_InOutClass c1 ON c1.InOutClassCode = h.Outclass "
             "LEFT JOIN Gy_InOutClass c2 ON c2.InOutClassCode = h.Inclass "
             "LEFT JOIN Gy_Person p ON p.PersonCode = h.PersonCode "
             "LEFT JOIN Gy_Project pr ON pr.PrjCode = h.PrjCode "
             "LEFT JOIN KF_MArea a1 ON a1.MArea = s.MArea1 "
             "LEFT JOIN KF_MArea a2 ON a2.MArea = s.MArea2 "
             "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.MNumber AND u.AssiUnitCode = s.AssiUnitCode "
             "LEFT JOIN qc_grade q ON q.gradecode = s.GradeCode")},
        // One row per transfer request line with its header, the names of its codes and what
        // its warehouses and materials keep (price mode, goods areas, batches, shelf life).
        {QStringLiteral("Kf_V_MoveApplyBill"),
         QStringLiteral(
             "SELECT h.MoveConsignBillMainID, h.BillCode, h.BillNum, h.BillDate, h.OutDeptCode, d1.DeptName AS "
             "OutDeptName, h.InDeptCode, d2.DeptName AS InDeptName, h.OutWhCode, w1.WhName AS OutWhName, h.InWhCode, "
             "w2.WhName AS InWhName, w2.pricemode AS PriceMode2, COALESCE(w1.ishqgl, 0) AS ishqgl1, "
             "COALESCE(w2.ishqgl, 0) AS ishqgl2, h.PersonCode, p.PersonName, h.remark, h.maker, h.Checker, "
             "s.MoveConsignBillSubID, s.MNumber, m.MName, m.model AS Model, m.primaryunitname AS PrimaryUnitName, "
             "COALESCE(m.ispcgl, 0) AS ispcgl, COALESCE(m.isbzqgl, 0) AS isbzqgl, COALESCE(m.IsAssiUnit, 0) "
             "AS IsAssiUnit, s.AssiUnitCode, u.AssiUnitName, s.Quantity, s.PlanPrice, s.ConverRate1, "
             "s.ConverRate2, s.AssiQuan FROM Kf_MoveApplyMain h JOIN Kf_MoveApplySub s ON s.MoveConsignBillMainID = "
             "h.MoveConsignBillMainID LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "LEFT JOIN Gy_Department d1 ON d1.DeptCode = h.OutDeptCode "
             "LEFT JOIN Gy_Department d2 ON d2.DeptCode = h.InDeptCode "
             "LEFT JOIN Gy_Warehouse w1 ON w1.WhCode = h.OutWhCode "
             "LEFT JOIN Gy_Warehouse w2 ON w2.WhCode = h.InWhCode "
             "LEFT JOIN Gy_Person p ON p.PersonCode = h.PersonCode "
             "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.MNumber AND u.AssiUnitCode = s.AssiUnitCode")},
        // One row per issue request line with its header and the names of its codes.
        {QStringLiteral("KF_V_IssueApply"),
         QStringLiteral(
             "SELECT h.IssueMainId, s.IssueSubId, h.BillNum, h.BillDate, h.Whcode AS WhCode, w.WhName, h.DeptCode, "
             "d.DeptName, h.PersonCode, p.PersonName, h.PrjCode, pr.PrjName, pr.PrjSortCode, h.IssueUse, "
             "iu.IssueUseName, h.Remark, h.Maker, h.Checker, h.ChalkItupMan, h.mrpflag, s.MNumber, m.MName, "
             "m.model AS Model, m.primaryunitname AS PrimaryUnitName, m.invsortcode AS InvSortCode, s.IssueQuan, "
             "s.Price, s.IssueMoney, s.ProjectCode, kp.projectname AS ProjectName, s.CostobjectCode, "
             "kc.costobjectname AS CostobjectName, s.AssiUnitcode, u.AssiUnitName, COALESCE(m.IsAssiUnit, 0) "
             "AS IsAssiUnit, s.ConverRate1, s.ConverRate2, s.Assiquan AS AssiQuan, s.factIssueQuan "
             "FROM Kf_IssueMain h JOIN Kf_IssueSub s ON s.IssueMainId = h.IssueMainId "
             "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.Whcode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode "
             "LEFT JOIN Gy_Person p ON p.PersonCode = h.PersonCode "
             "LEFT JOIN Gy_Project pr ON pr.PrjCode = h.PrjCode "
             "LEFT JOIN KF_IssueUse iu ON iu.IssueUse = h.IssueUse "
             "LEFT JOIN KF_project kp ON kp.projectcode = s.ProjectCode "
             "LEFT JOIN KF_costobject kc ON kc.costobjectcode = s.CostobjectCode "
             "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.MNumber AND u.AssiUnitCode = s.AssiUnitcode")},
    };
}

// The transfer window: its bill design, header boxes 0 number ... 14 project (a code box shows
// the name and keeps the code), its line grid with the code and flag columns 1-9 left of
// BeginCol 10, its page setup and print layout.
void transferLayout(Connection& conn)
{
    const QVector<StockWindowBox> boxes = {
        {0, "调拨单号", 0, 1, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
        {1, "调拨日期", 10, 1, 7, 10, 1, 2, nullptr, nullptr, nullptr, nullptr, nullptr},
        {14, "项目", 20, 1, 0, 50, 0, 1, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!", nullptr},
        {2, "调出部门", 1, 1, 0, 50, 0, 1, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!", "Gy_Department_help"},
        {4, "调出仓库", 11, 1, 0, 50, 1, 1, kWarehouseCheck, "WhCode", "WhName", "此仓库不存在!", "Gy_material_wh"},
        {6, "出库类别", 21, 1, 0, 50, 0, 1, kInOutClassCheck, "InOutClassCode", "InOutClassName", "此收发类别不存在!",
         "KF_InOutClassHelp"},
        {3, "调入部门", 2, 1, 0, 50, 0, 1, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!", "Gy_Department_help"},
        {5, "调入仓库", 12, 1, 0, 50, 1, 1, kWarehouseCheck, "WhCode", "WhName", "此仓库不存在!", "Gy_material_wh"},
        {7, "入库类别", 22, 1, 0, 50, 0, 1, kInOutClassCheck, "InOutClassCode", "InOutClassName", "此收发类别不存在!",
         "KF_InOutClassHelp"},
        {8, "经手人", 3, 1, 0, 50, 0, 1, kPersonCheck, "PersonCode", "PersonName", "此职员不存在!", nullptr},
        {9, "备注", 13, 1, 0, 200, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
        {12, "制单人", 4, 0, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
        {11, "审核人", 14, 0, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
        {10, "记账人", 24, 0, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
        // The source transfer request: its number shown, its id kept in the tag.
        {13, "调拨申请单", 23, 1, 0, 30, 0, 1,
         "SELECT MoveConsignBillMainID, BillNum FROM Kf_V_MoveApplyBill WHERE BillNum = @", "MoveConsignBillMainID",
         "BillNum", "此调拨申请单不存在!", nullptr},
    };
    const QVector<StockWindowColumn> columns = withMaterialColumns({
        {"005", "转出货区", "MAreaName1", kNameWidth, 1, 0, 0, 0, 0, nullptr},
        {"006", "转入货区", "MAreaName2", kNameWidth, 1, 0, 0, 0, 0, nullptr},
        {"007", "批号", "BatchNum", kLineCodeWidth, 1, 0, 0, 0, 0, nullptr},
        {"008", "数量", "Quan", 1100, 1, 9, 1, 0, 2, "数量不能为零!"},
        {"009", "计划单价", "PlanPrice", 1000, 0, 10, 0, 1, 0, nullptr},
        {"010", "单价", "Price", 1000, 1, 10, 0, 0, 0, nullptr},
        {"011", "计划金额", "PlanMoney", 1200, 0, 8, 1, 1, 0, nullptr},
        {"012", "金额", "EMoney", 1200, 1, 8, 1, 0, 0, nullptr},
        {"013", "失效日期", "InvalidDate", kDateWidth, 1, 7, 0, 0, 0, nullptr},
        {"014", "辅助单位", "AssiUnitName", 900, 1, 0, 0, 1, 0, nullptr},
        {"015", "换算率分子", "ConverRate1", 1000, 1, 9, 0, 1, 0, nullptr},
        {"016", "辅助数量", "AssiQuan", 1000, 1, 9, 1, 1, 0, nullptr},
        {"017", "换算率分母", "ConverRate2", 1000, 1, 9, 0, 1, 0, nullptr},
        {"018", "质量等级", "GradeName", 900, 1, 0, 0, 0, 0, nullptr},
    });
    stockWindowLayout(conn, "1207", "KF_DBD", "调拨单", 8400, boxes, columns);
    // The leaf goods areas with their warehouse (column whcode): the outgoing area's lookup is
    // narrowed to the outgoing warehouse, the incoming area's to the incoming one.
    lookupOnce(conn, "KF_MAreaHelp", "货区参照",
               QStringLiteral("SELECT a.MArea, a.MAreaName, TRIM(a.WhCode) AS whcode FROM KF_MArea a "
                              "WHERE a.EndFlag = 1 AND (a.MArea LIKE @ OR a.MAreaName LIKE @) ORDER BY a.MArea"),
               {{"001", "货区编码", "MArea", 1500}, {"002", "货区名称", "MAreaName", 2500}});
    // The cells with a lookup (F2, the button): the materials, the goods areas, the batches in
    // stock of the outgoing warehouse, the line material's auxiliary units and the quality grades
    // give their code; the expiry date opens the calendar.
    const struct
    {
        const char *column, *help;
        int type;
    } lookups[] = {{"001", "KF_StockMaterialHelp", 0},
                   {"005", "KF_MAreaHelp", 0},
                   {"006", "KF_MAreaHelp", 0},
                   {"007", "KF_BatchHelp", 0},
                   {"014", "KF_AssiUnitHelp", 0},
                   {"018", "KF_GradeHelp", 0},
                   {"013", nullptr, 1}};
    for (const auto& l : lookups)
        conn.exec("UPDATE xt_grid SET Help_Flag = 1, Help_Type = ?, Help_Code = ?, HelpReturnValue = 0 "
                  "WHERE Grid_Code = 'KF_DBD' AND ColIndex = ?",
                  {l.type, l.help ? QVariant(QString::fromLatin1(l.help)) : QVariant(), QString::fromLatin1(l.column)});
    printLayout(conn, "KF_DBD", "KF_DBD", "调拨单", {0, 1, 2, 3, 4, 5, 8, 9, 12, 11},
                {"001", "002", "003", "004", "007", "008", "010", "012"}, {"009", "011"});
}

// The transfer list: the transfer's id and its generated receipt's and issue's left of
// BeginCol 3; and its condition dialog's boxes 0-15.
void transferListLayout(Connection& conn)
{
    const QVector<ListColumn> columns = {
        {"001", "转出仓库", nullptr, kNameWidth},
        {"002", "转入仓库", nullptr, kNameWidth},
        {"003", "单据号", nullptr, kDocumentNumberWidth},
        {"004", "调拨日期", nullptr, kDateWidth},
        {"005", "物料编码", nullptr, 1200},
        {"006", "物料名称", nullptr, kNameWidth},
        {"007", "规格型号", nullptr, kNameWidth},
        {"008", "批号", nullptr, kCodeWidth},
        {"009", "转出部门", nullptr, kNameWidth},
        {"010", "转入部门", nullptr, kNameWidth},
        {"011", "转出货区", nullptr, kNameWidth},
        {"012", "转入货区", nullptr, kNameWidth},
        {"013", "失效日期", nullptr, kDateWidth},
        {"014", "制单人", nullptr, 800},
        {"015", "审核人", nullptr, 800},
        {"016", "记帐人", nullptr, 800},
        {"022", "主单位", nullptr, kNameWidth},
        {"023", "辅单位", nullptr, kNameWidth},
        figureColumn("025", "辅数量", kQuantity),
        figureColumn("017", "数量", kQuantity),
        figureColumn("018", "计划单价", kPrice),
        figureColumn("019", "单价", kPrice),
        figureColumn("020", "计划金额", kAmount),
        figureColumn("021", "金额", kAmount),
        {"026", "质量等级", nullptr, 800},
    };
    documentListGrid(conn, "KF_DBDCxjg", "调拨单列表", 3, columns, true);

    const char* const warehouse = kOwnWarehouseCheck;
    const char* const area = "SELECT MArea, MAreaName FROM KF_MArea WHERE (MArea = @ OR MAreaName = @) AND WhCode = #";
    queryWindowBoxes(
        conn, QStringLiteral("KF_DBDCxtj"),
        {{0, 7, 2},
         {1, 7, 2},
         {2, 0},
         {3, 0},
         {4, 0, 1, warehouse, "WhCode", "WhName", "此仓库不存在或没有此仓库的权限!", "Gy_material_wh"},
         {5, 0, 1, warehouse, "WhCode", "WhName", "此仓库不存在或没有此仓库的权限!", "Gy_material_wh"},
         {6, 0, 1, kMaterialClassCheck, "InvSortCode", "InvSortName", "此物料分类不存在!", "Kf_InvSortHelp"},
         {7, 0, 0, nullptr, nullptr, nullptr, nullptr, kStockMaterialLookup},
         {8, 8},
         {9, 8},
         {10, 9},
         {11, 9},
         {12, 0, 1, area, "MArea", "MAreaName", "此货区不存在!", "KF_MAreaHelp"},
         {13, 0, 1, area, "MArea", "MAreaName", "此货区不存在!", "KF_MAreaHelp"},
         {14, 0, 1, kProjectSortCheck, "PrjSortCode", "PrjSortName", "此项目类型不存在!", "Gy_ProjectSort_help"},
         {15, 0, 1, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!", kStockProjectLookup}});
}

// The lookups of the issue request's line cells: the materials, the cost objects and the
// projects (narrowed by the request's warehouse, column whcode, which every row of them
// matches, none included), and the auxiliary units of the line's material.
void issueRequestCellLookups(Connection& conn)
{
    const QString everyWarehouse =
        QStringLiteral("(SELECT '' AS whcode UNION SELECT TRIM(WhCode) FROM Gy_Warehouse) w");
    lookupOnce(
        conn, "KF_CostObjectHelp", "成本对象参照",
        QStringLiteral("SELECT c.costobjectcode, c.costobjectname, w.whcode FROM KF_costobject c CROSS JOIN ")
            + everyWarehouse
            + QStringLiteral(" WHERE c.costobjectcode LIKE @ OR c.costobjectname LIKE @ ORDER BY c.costobjectcode"),
        {{"001", "成本对象编码", "costobjectcode", 1500}, {"002", "成本对象名称", "costobjectname", 2500}});
    lookupOnce(conn, "KF_ProjectHelp", "工程参照",
               QStringLiteral("SELECT p.projectcode, p.projectname, w.whcode FROM KF_project p CROSS JOIN ")
                   + everyWarehouse
                   + QStringLiteral(" WHERE p.projectcode LIKE @ OR p.projectname LIKE @ ORDER BY p.projectcode"),
               {{"001", "工程编码", "projectcode", 1500}, {"002", "工程名称", "projectname", 2500}});
    const struct
    {
        const char *column, *help;
    } uses[] = {{"001", "KF_StockMaterialHelp"},
                {"008", "KF_CostObjectHelp"},
                {"009", "KF_ProjectHelp"},
                {"010", "KF_AssiUnitHelp"}};
    for (const auto& u : uses)
        conn.exec("UPDATE xt_grid SET Help_Flag = 1, Help_Type = 0, Help_Code = ?, HelpReturnValue = 0 "
                  "WHERE Grid_Code = 'KF_IssueApply' AND ColIndex = ?",
                  {QString::fromLatin1(u.help), QString::fromLatin1(u.column)});
}

// The issue request window: its bill design, header boxes 0 number ... 10 project, its line
// grid with the code and flag columns 1-6 left of BeginCol 7, its page setup and print layout.
void issueRequestLayout(Connection& conn)
{
    const QVector<StockWindowBox> boxes = {
        {0, "单据号", 0, 1, 0, 30, 0, 0},
        {1, "仓库", 10, 1, 0, 50, 1, 1, kOwnWarehouseCheck, "WhCode", "WhName", "此仓库不存在或没有此仓库的权限!",
         "Gy_material_wh"},
        {2, "单据日期", 20, 1, 7, 10, 1, 2},
        {3, "领料部门", 1, 1, 0, 50, 0, 1, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!", "Gy_Department_help"},
        {4, "领料用途", 11, 1, 0, 50, 0, 1,
         "SELECT IssueUse, IssueUseName FROM KF_IssueUse WHERE IssueUse = @ OR IssueUseName = @", "IssueUse",
         "IssueUseName", "此领料用途不存在!"},
        {9, "领料人", 21, 1, 0, 50, 0, 1, kPersonCheck, "PersonCode", "PersonName", "此职员不存在!"},
        {10, "项目", 2, 1, 0, 50, 0, 1, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!"},
        {5, "备注", 12, 1, 0, 200, 0, 0},
        {8, "制单人", 3, 0, 0, 30, 0, 0},
        {7, "审核人", 13, 0, 0, 30, 0, 0},
        {6, "记帐人", 23, 0, 0, 30, 0, 0},
    };
    const QVector<StockWindowColumn> columns = withMaterialColumns({
        {"005", "申请数量", "IssueQuan", 1100, 1, 9, 1, 0, 2, "申请数量不能为零!"},
        {"006", "单价", "Price", 1000, 1, 10, 0, 0, 0},
        {"007", "金额", "IssueMoney", 1200, 1, 8, 1, 0, 0},
        {"008", "成本对象", "CostobjectName", 1200, 1, 0, 0, 0, 0},
        {"009", "工程", "ProjectName", 1200, 1, 0, 0, 0, 0},
        {"010", "辅助单位", "AssiUnitName", 900, 1, 0, 0, 1, 0},
        {"011", "辅助数量", "AssiQuan", 1000, 1, 9, 1, 1, 0},
        {"012", "换算率分子", "ConverRate1", 1000, 1, 9, 0, 1, 0},
        {"013", "换算率分母", "ConverRate2", 1000, 1, 9, 0, 1, 0},
    });
    stockWindowLayout(conn, "1209", "KF_IssueApply", "领料申请单", 8400, boxes, columns, 7);
    printLayout(conn, "KF_IssueApply", "KF_IssueApply", "领料申请单", {0, 1, 2, 3, 4, 9, 5, 8, 7},
                {"001", "002", "003", "004", "005", "006", "007"}, {});
    issueRequestCellLookups(conn);
}

// The issue request list and its condition dialog's boxes 0-14.
void issueRequestListLayout(Connection& conn)
{
    const QVector<ListColumn> columns = {
        {"001", "单据日期", nullptr, kDateWidth},
        {"002", "仓库", nullptr, kNameWidth},
        {"003", "单据号", nullptr, kDocumentNumberWidth},
        {"005", "领料部门", nullptr, 1000},
        {"006", "物料编码", nullptr, 1200},
        {"007", "物料名称", nullptr, kNameWidth},
        {"008", "规格型号", nullptr, kNameWidth},
        {"018", "项目", nullptr, kNameWidth},
        figureColumn("010", "申请数量", kQuantity),
        figureColumn("011", "单价", kPrice),
        figureColumn("012", "金额", kAmount),
        {"013", "制单人", nullptr, 800},
        {"014", "审核人", nullptr, 800},
        {"015", "记帐人", nullptr, 800},
        {"016", "辅单位", nullptr, kNameWidth},
        figureColumn("017", "辅数量", kQuantity),
    };
    documentListGrid(conn, "KF_IssueApplyCxjg", "领料申请单列表", 1, columns, true);
    queryWindowBoxes(
        conn, QStringLiteral("KF_IssueApplyCxtj"),
        {{0, 7, 2},
         {1, 7, 2},
         {2, 0},
         {3, 0},
         {4, 0, 1, kOwnWarehouseCheck, "WhCode", "WhName", "此仓库不存在或没有此仓库的权限!", "Gy_material_wh"},
         {.index = 5, .hidden = true},
         {6, 0, 1, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!", "Gy_Department_help"},
         {7, 0, 1, kMaterialClassCheck, "InvSortCode", "InvSortName", "此物料分类不存在!", "Kf_InvSortHelp"},
         {8, 0, 0, nullptr, nullptr, nullptr, nullptr, kStockMaterialLookup},
         {9, 8},
         {10, 8},
         {11, 9},
         {12, 9},
         {13, 0, 1, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!", kStockProjectLookup},
         {14, 0, 1, kProjectSortCheck, "PrjSortCode", "PrjSortName", "此项目类型不存在!", "Gy_ProjectSort_help"}});
}

// The issue purposes window: its card boxes and list.
void issueUseLayout(Connection& conn)
{
    cardBoxes(conn, "KF_GetMaterial",
              {{0, "领料用途编码", 1500, 300, 1800, 1, 20, 1}, {1, "领料用途名称", 5200, 300, 3000, 2, 50, 1}});
    listGrid(conn, "KF_GetMaterial",
             {{"001", "领料用途编码", "IssueUse", 1800}, {"002", "领料用途名称", "IssueUseName", 3200}});
    pageSetupOnce(conn, "KF_GetMaterial", "领料用途设置");
}

void seed(Connection& conn, const TemplateOptions&)
{
    transferLayout(conn);
    issueRequestLayout(conn);
    issueRequestListLayout(conn);
    issueUseLayout(conn);
    transferListLayout(conn);
    // The material issue's work order box opens the warehouse library's work order query.
    conn.exec("UPDATE Xt_text_input SET help_flag = 1, help_type = 2 WHERE Text_Group_Code = 'KF_MateOut' "
              "AND text_index = 0");
}

}   // namespace

TemplateModule stockTransferModule() { return {QStringLiteral("stock_transfer"), tables, views, seed}; }

}   // namespace qorv::account
