// Stock counts and what the material issue needs beyond the stock document tables: count headers
// and lines, the link of an issue to the purchase receipts its audit makes for directly bought
// materials, and the views the issue and the count read (issue lines, work-order materials,
// count lines, current stock per position with its names).
#include "database/account/template_modules.h"

namespace qorv::account {

namespace {

// Count headers (bill code 1208). A count that was never activated reads actstate 0 and
// investate 'N'; ChalkitupMan is set while the count is posted, and InMainId/OutMainId name the
// surplus receipt and the shortage issue the posting made.
Table kfInventoryMain()
{
    // clang-format off
    return Table("Kf_InventoryMain")
        .integer("InventoryMainId").notNull()
        .varchar("BillCode", 10).notNull().defaultValue(QStringLiteral("1208"))
        .varchar("BillNum", 30)
        .date("BillDate")
        .varchar("WhCode", 20).references("Gy_Warehouse", "WhCode")
        .varchar("DeptCode", 20)
        .varchar("InClass", 20)
        .varchar("OutClass", 20)
        .varchar("PersonCode", 20)
        .varchar("PrjCode", 30)
        .smallint("kjyear")
        .smallint("period")
        .nvarchar("Remark", 200)
        .nvarchar("Maker", 60)
        .smallint("actstate").notNull().defaultValue(0)
        .varchar("investate", 1).defaultValue(QStringLiteral("N"))
        .nvarchar("ChalkitupMan", 60)
        .bigint("InMainId").defaultValue(0)
        .bigint("OutMainId").defaultValue(0)
        .primaryKey({"InventoryMainId"})
        .uniqueKey({"BillCode", "BillNum"})   // no two counts share a number
        .index({"WhCode"});
    // clang-format on
}

// Count lines, numbered from 1 within their count.
Table kfInventorySub()
{
    // clang-format off
    return Table("Kf_InventorySub")
        .integer("InventoryMainId").notNull().references("Kf_InventoryMain", "InventoryMainId")
        .integer("InventorySubId").notNull()
        .varchar("MNumber", 30).notNull()
        .varchar("MArea", 20)
        .varchar("BatchNum", 30)
        .varchar("GradeCode", 20)
        .floating("AccQuan")
        .floating("QuanInve")
        .floating("PlanPrice")
        .floating("Price")
        .floating("PlanMoney")
        .floating("EMoney")
        .nvarchar("Cause", 100)
        .date("InvalidDate")
        .primaryKey({"InventoryMainId", "InventorySubId"});
    // clang-format on
}

// The purchase receipts an issue's audit made for its directly bought lines: one row per
// receipt line (so a receipt appears as often as it has lines); no key.
Table kfMateToStockInInfo()
{
    // clang-format off
    return Table("KF_MateToStockINInfo")
        .bigint("MateOutID").notNull()
        .bigint("StockINID").notNull()
        .index({"MateOutID"});
    // clang-format on
}

QVector<Table> tables() { return {kfInventoryMain(), kfInventorySub(), kfMateToStockInInfo()}; }

QVector<ViewDef> views()
{
    return {
        // Work-order material lines with what the material master keeps about them; sx is the
        // line's order in the work order.
        {QStringLiteral("VIEW_gongdanWL"),
         QStringLiteral("SELECT w.scdh, w.sx, w.wlbm AS mnumber, COALESCE(m.MName, w.wlmc) AS mname, "
                        "COALESCE(m.model, w.wlgg) AS Model, COALESCE(m.primaryunitname, w.wldw) AS PrimaryUnitName, "
                        "w.batchnum, w.zs, w.jfs, m.avgpurprice, COALESCE(m.ispcgl, 0) AS Ispcgl, "
                        "COALESCE(m.isbzqgl, 0) AS Isbzqgl, COALESCE(m.IsAssiUnit, 0) AS IsAssiUnit, "
                        "COALESCE(wh.ishqgl, 0) AS ishqgl "
                        "FROM YW_printGDsubWL w LEFT JOIN Gy_Material m ON m.MNumber = w.wlbm "
                        "LEFT JOIN Gy_Warehouse wh ON wh.WhCode = m.whcode")},
        // Count lines with their header and the names of the codes (a grade missing from
        // qc_grade shows its code). The count keeps no auxiliary unit, so its auxiliary
        // columns read empty and 0.
        {QStringLiteral("KF_V_PDD"),
         QStringLiteral(
             "SELECT h.InventoryMainId, h.BillCode, h.BillNum, h.BillDate, h.WhCode, w.WhName, h.DeptCode, d.DeptName, "
             "h.InClass, ic.InOutClassName AS InClassName, h.OutClass, oc.InOutClassName AS OutClassName, "
             "h.PersonCode, p.PersonName, h.PrjCode, pr.PrjName, h.Remark AS remark, h.Maker AS maker, "
             "h.ChalkitupMan, h.actstate, h.investate, h.InMainId, h.OutMainId, h.kjyear, h.period, "
             "w.pricemode AS PriceMode, w.ishqgl, w.FreezeFlag, "
             "s.InventorySubId, s.MNumber, m.MName, m.model AS Model, m.primaryunitname AS PrimaryUnitName, "
             "COALESCE(m.ispcgl, 0) AS ispcgl, COALESCE(m.isbzqgl, 0) AS isbzqgl, s.MArea, a.MAreaName, "
             "s.BatchNum AS batchnum, s.GradeCode, COALESCE(g.gradename, s.GradeCode) AS GradeName, '' AS "
             "AssiUnitCode, '' AS AssiUnitName, 0 AS ConverRate1, 0 AS ConverRate2, s.AccQuan, s.QuanInve, 0 AS "
             "AssiAccQuan, 0 AS AssiQuanInve, s.Price AS price, s.PlanPrice, s.PlanMoney, s.EMoney, s.Cause, "
             "s.InvalidDate, m.invsortcode AS InvSortCode, pr.PrjSortCode "
             "FROM Kf_InventoryMain h JOIN Kf_InventorySub s ON s.InventoryMainId = h.InventoryMainId "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode "
             "LEFT JOIN Gy_InOutClass ic ON ic.InOutClassCode = h.InClass "
             "LEFT JOIN Gy_InOutClass oc ON oc.InOutClassCode = h.OutClass "
             "LEFT JOIN Gy_Person p ON p.PersonCode = h.PersonCode "
             "LEFT JOIN Gy_Project pr ON pr.PrjCode = h.PrjCode "
             "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "LEFT JOIN KF_MArea a ON a.MArea = s.MArea "
             "LEFT JOIN qc_grade g ON g.gradecode = s.GradeCode")},
        // One row per stock position with the names that go with its codes. A position without
        // a storage area or batch reads NULL there; a grade missing from qc_grade shows its code.
        {QStringLiteral("kf_v_nowquan"),
         QStringLiteral(
             "SELECT q.NowQuanID, q.WhCode AS whcode, q.PrjCode, q.MNumber AS mnumber, m.MName AS mname, "
             "m.model, m.primaryunitname AS PrimaryUnitName, m.invsortcode AS InvSortCode, q.GradeCode, "
             "COALESCE(g.gradename, q.GradeCode) AS GradeName, NULLIF(q.MArea, '') AS marea, a.MAreaName AS mareaname, "
             "NULLIF(q.BatchNum, '') AS batchnum, COALESCE(m.ispcgl, 0) AS ispcgl, COALESCE(m.isbzqgl, 0) AS Isbzqgl, "
             "q.EndQuan AS endquan, q.AssiQuan, q.AssiUnitCode AS AssiUnitcode, u.AssiUnitName, "
             "u.ConverRate1 AS converrate1, u.ConverRate2 AS converrate2, m.planprice "
             "FROM Kf_NowQuan q LEFT JOIN Gy_Material m ON m.MNumber = q.MNumber "
             "LEFT JOIN KF_MArea a ON a.MArea = q.MArea "
             "LEFT JOIN qc_grade g ON g.gradecode = q.GradeCode "
             "LEFT JOIN Gy_UnitConver u ON u.mnumber = q.MNumber AND u.AssiUnitCode = q.AssiUnitCode")},
    };
}

}   // namespace

TemplateModule stockCountModule() { return {QStringLiteral("stock count"), tables, views, nullptr}; }

}   // namespace qorv::account
