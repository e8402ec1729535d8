// Transfers between warehouses (bill code 1207) and issue requests (1209): their headers and
// lines, the issue purposes, the projects and cost objects the request lines name, and the
// views the windows and lists read.
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// A transfer's header. InMainId and OutMainId name the other receipt and the other issue its
// audit generated (0 while there are none); Checker is the auditor's operator label, empty
// while the transfer is unaudited.
Table kfMoveMain()
{
    return Table("KF_MoveMain")
        .integer("MoveMainID").notNull()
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
        .integer("InMainId").notNull().defaultValue(0)
        .integer("OutMainId").notNull().defaultValue(0)
        .primaryKey({"MoveMainID"})
        .uniqueKey({"BillCode", "BillNum"})
        .index({"BillDate", "MoveMainID"});
}

// A transfer's lines, numbered from 1. The auxiliary unit, its rates and quantity are kept
// with the line, so that the audit writes the generated documents from the stored transfer.
Table kfMoveSub()
{
    return Table("KF_MoveSub")
        .integer("MoveMainID").notNull()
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
}

Table kfIssueUse()
{
    return Table("KF_IssueUse")
        .varchar("IssueUse", 20).notNull()
        .nvarchar("IssueUseName", 50).notNull()
        .primaryKey({"IssueUse"})
        .searchIndex({"IssueUseName"});
}

Table kfProject()
{
    return Table("KF_project")
        .varchar("projectcode", 20).notNull()
        .nvarchar("projectname", 60)
        .primaryKey({"projectcode"});
}

Table kfCostObject()
{
    return Table("KF_costobject")
        .varchar("costobjectcode", 20).notNull()
        .nvarchar("costobjectname", 60)
        .primaryKey({"costobjectcode"});
}

// An issue request's header. Checker is the auditor (its audit reserves the requested
// quantities in Gy_Material.allocatestorage); mrpflag marks a request another function made.
Table kfIssueMain()
{
    return Table("Kf_IssueMain")
        .integer("IssueMainId").notNull()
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
}

Table kfIssueSub()
{
    return Table("Kf_IssueSub")
        .integer("IssueMainId").notNull()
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
}

QVector<Table> tables()
{
    return {kfMoveMain(), kfMoveSub(), kfIssueUse(), kfProject(), kfCostObject(), kfIssueMain(), kfIssueSub()};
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
             "h.Remark, h.Maker, h.Checker, h.ChalkitupMan, h.InMainId, h.OutMainId, s.MoveSubID, s.MNumber, m.MName, "
             "m.model AS Model, m.primaryunitname AS PrimaryUnitName, s.MArea1, a1.MAreaName AS MAreaName1, s.MArea2, "
             "a2.MAreaName AS MAreaName2, s.GradeCode, s.BatchNum, s.Quan, s.PlanPrice, s.Price, s.PlanMoney, s.EMoney, "
             "s.InvalidDate, s.AssiUnitCode, u.AssiUnitName, s.ConverRate1, s.ConverRate2, s.AssiQuan, s.InOutSubId1, "
             "s.InOutSubId2, COALESCE(m.ispcgl, 0) AS Ispcgl, COALESCE(m.IsAssiUnit, 0) AS IsAssiUnit "
             "FROM KF_MoveMain h JOIN KF_MoveSub s ON s.MoveMainID = h.MoveMainID "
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
             "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.MNumber AND u.AssiUnitCode = s.AssiUnitCode")},
        // One row per issue request line with its header and the names of its codes.
        {QStringLiteral("KF_V_IssueApply"),
         QStringLiteral(
             "SELECT h.IssueMainId, s.IssueSubId, h.BillNum, h.BillDate, h.Whcode AS WhCode, w.WhName, h.DeptCode, "
             "d.DeptName, h.PersonCode, p.PersonName, h.PrjCode, pr.PrjName, pr.PrjSortCode, h.IssueUse, "
             "iu.IssueUseName, h.Remark, h.Maker, h.Checker, h.ChalkItupMan, h.mrpflag, s.MNumber, m.MName, "
             "m.model AS Model, m.primaryunitname AS PrimaryUnitName, m.invsortcode AS InvSortCode, s.IssueQuan, "
             "s.Price, s.IssueMoney, s.ProjectCode, kp.projectname AS ProjectName, s.CostobjectCode, "
             "kc.costobjectname AS CostobjectName, s.AssiUnitcode, u.AssiUnitName, COALESCE(m.IsAssiUnit, 0) AS IsAssiUnit, "
             "s.ConverRate1, s.ConverRate2, s.Assiquan AS AssiQuan, s.factIssueQuan "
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

void seed(Connection &conn, const TemplateOptions &)
{
    // The material issue's work order box opens the warehouse library's work order query.
    conn.exec("UPDATE Xt_text_input SET help_flag = 1, help_type = 2 WHERE Text_Group_Code = 'KF_MateOut' "
              "AND text_index = 0");
}

} // namespace

TemplateModule stockTransferModule()
{
    return {QStringLiteral("stock_transfer"), tables, views, seed};
}

} // namespace qorv::account
