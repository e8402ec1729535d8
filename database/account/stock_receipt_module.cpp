// The purchase receipt's neighbours in the template: the receipt and return notices a receipt
// is made from (their entry belongs to the purchasing library; the warehouse adds saved and
// received quantities to their lines), the settlement relation that blocks a receipt's
// unaudit, and the views the receipt window and its lists read.
#include "database/account/stock_list_seeds.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Receipt notices (BillCode 1104) and return notices (1105). ReceiptFlag 0 while receipts
// may still be made from the notice; FreezeFlag 0 while the notice may be used.
Table cgPurReciptMain()
{
    // clang-format off
    return Table("Cg_PurReciptMain")
        .integer("PurReciptMainID").notNull()
        .varchar("BillCode", 10).notNull()
        .varchar("PurReciptNum", 30)
        .date("PurReciptDate")
        .varchar("PurPlanMainID", 20)
        .varchar("PurPlanNum", 30)
        .varchar("OrderFormMainID", 20)
        .varchar("OrderFormNum", 30)
        .varchar("SupplierCode", 20)
        .varchar("PurTypeCode", 20)
        .varchar("DeptCode", 20)
        .varchar("PersonCode", 20)
        .varchar("WhCode", 20)
        .varchar("InOutClassCode", 20)
        .varchar("TransferWayCode", 20)
        .varchar("TranCompanyCode", 20)
        .varchar("CompactMainID", 20)
        .varchar("CompactNum", 30)
        .varchar("ProjectCode", 30)
        .date("ConsignDate")
        .nvarchar("UnloadPlace", 50)
        .nvarchar("CarNumber", 30)
        .smallint("NotCheck").notNull().defaultValue(0)
        .nvarchar("Remark", 200)
        .smallint("KjYear")
        .smallint("Period")
        .nvarchar("Maker", 60)
        .nvarchar("Checker", 60).defaultValue(QStringLiteral(""))
        .nvarchar("ChalkitupMan", 60).defaultValue(QStringLiteral(""))
        .smallint("CheckFinishFlag").notNull().defaultValue(0)
        .varchar("ReturnSourceId", 20)
        .varchar("ReturnSourceNum", 30)
        .nvarchar("ReturnReason", 200)
        .smallint("ReceiptFlag").notNull().defaultValue(0)
        .smallint("FreezeFlag").notNull().defaultValue(0)
        .primaryKey({"PurReciptMainID"})
        .index({"BillCode", "PurReciptNum"});
    // clang-format on
}

// Notice lines. Quantities in the purchase unit: RegularQuan the quantity announced (negative
// on return notices), SaveQuan what saved purchase receipts took from the line, FactReceiptQuan
// what audited ones received (a return notice writes nothing back to the notice it names).
// HshNetW is the weighed net quantity of a weighed line
// (IsPonderation 1), Hshgrossw and HshTarew its gross and tare weights, OutGasQuan what the
// weighing took off. Saves and audits of receipts rewrite SaveQuan and FactReceiptQuan (in no
// index) of lines written earlier: pages kept 30 % free let PostgreSQL do that in place.
Table cgPurReciptSub()
{
    // clang-format off
    return Table("Cg_PurReciptSub")
        .integer("PurReciptMainID").notNull().references("Cg_PurReciptMain", "PurReciptMainID")
        .integer("PurReciptSubID").notNull()
        .varchar("Mnumber", 30).notNull().references("Gy_Material", "MNumber")
        .varchar("BatchNum", 30)
        .floating("Quantity")
        .floating("Price")
        .floating("PurReciptMoney")
        .date("InvaildDate")
        .nvarchar("VehicleNum", 30)
        .floating("PercentConversion1")
        .floating("PercentConversion2")
        .floating("AssiQuan")
        .varchar("AssiUnitCode", 20)
        .varchar("GradeCode", 20)
        .varchar("CheckType", 2)
        .nvarchar("CheckResult", 50)
        .smallint("isDevchk").defaultValue(0)
        .smallint("IsFew").defaultValue(0)
        .floating("RegularQuan").defaultValue(0)
        .smallint("IsPonderation").notNull().defaultValue(0)
        .floating("HshNetW")
        .floating("Hshgrossw")
        .floating("HshTarew")
        .varchar("PonderationOver", 10).defaultValue(QStringLiteral("0"))
        .varchar("CheckFlag", 2).defaultValue(QStringLiteral("0"))
        .floating("OutGasQuan")
        .floating("SaveQuan").notNull().defaultValue(0)
        .floating("FactReceiptQuan").notNull().defaultValue(0)
        .primaryKey({"PurReciptMainID", "PurReciptSubID"})
        .index({"Mnumber"})
        .fillFactor(70);
    // clang-format on
}

// Links of a settlement bill to the stock document lines and invoice lines it settled; a row
// naming a purchase receipt means the receipt is settled.
Table kfBalanceRelation()
{
    // clang-format off
    return Table("Kf_BalanceRelation")
        .bigint("BalanceMainID").notNull()
        .bigint("InOutMainID")
        .integer("InOutSubID")
        .integer("InvoiceMainID")
        .integer("InvoiceSubID")
        .floating("BalanceQuan")
        .floating("BalanceMoney")
        .floating("NowBalanceQuan").floating("EvaluationMoney").floating("EMoney").floating("DistributeCharge")
        .floating("InreasonWasteQuan").floating("NotinreasonWasteQuan").floating("NotinreasonWasteMoney")
        .bigint("FYFPInOutMainID").integer("FYFPInOutSubID")
        .index({"InOutMainID"})
        .index({"BalanceMainID"})
        // The bill list finds the bills sharing an invoice by it: from the few bills of a
        // warehouse's receipts to their invoices' rows, not each row against every invoice.
        .index({"InvoiceMainID"});
    // clang-format on
}

QVector<Table> tables() { return {cgPurReciptMain(), cgPurReciptSub(), kfBalanceRelation()}; }

QVector<ViewDef> views()
{
    return {
        // The purchasing side's view of receipt notices (BillCode 1104) and return notices (1105):
        // one row per line, the header repeated on each, the names of the codes beside them.
        // The state columns read empty when they have no value. UnitName is the line's
        // auxiliary unit; PrimaryUnitName the material's stock unit.
        {QStringLiteral("Cg_V_PurRecipt"),
         QStringLiteral(
             "SELECT m.PurReciptMainID, m.BillCode, m.PurReciptNum, m.PurReciptDate, m.PurPlanMainID, m.PurPlanNum, "
             "m.OrderFormMainID, m.OrderFormNum, m.SupplierCode, sp.suppliername AS SupplierName, "
             "m.PurTypeCode, pt.PurTypeName, m.DeptCode, d.DeptName, m.PersonCode, p.PersonName, "
             "m.WhCode, w.WhName, m.InOutClassCode, c.InOutClassName, m.TransferWayCode, tw.TransferWayName, "
             "m.TranCompanyCode, tc.TranCompanyName, m.NotCheck, m.Remark, COALESCE(m.Maker, '') AS Maker, "
             "COALESCE(m.Checker, '') AS Checker, COALESCE(m.ChalkitupMan, '') AS ChalkitupMan, "
             "m.CompactMainID, m.CompactNum, m.ProjectCode, pj.PrjName AS prjname, pj.PrjSortCode AS prjsortcode, "
             "ps.PrjSortName AS prjsortname, m.ConsignDate, m.UnloadPlace, m.CarNumber, m.ReturnSourceId, "
             "m.ReturnSourceNum, m.ReturnReason, m.CheckFinishFlag, m.ReceiptFlag, m.FreezeFlag, m.KjYear, m.Period, "
             "s.PurReciptSubID, s.Mnumber AS MNumber, mt.MName, mt.model AS Model, mt.purunitname AS PurUnitName, "
             "mt.primaryunitname AS PrimaryUnitName, mt.purinvcon1, mt.purinvcon2, mt.ispcgl AS Ispcgl, "
             "mt.pursortcode AS PurSortCode, pso.PurSortName, mt.invsortcode AS InvSortCode, iso.InvSortName, "
             "s.BatchNum, s.Quantity, s.Price, s.PurReciptMoney, s.InvaildDate, s.VehicleNum, s.CheckType, "
             "s.CheckResult, s.GradeCode, q.gradename AS GradeName, s.AssiUnitCode, u.AssiUnitName AS UnitName, "
             "s.AssiQuan, s.PercentConversion1, s.PercentConversion2, s.isDevchk, s.IsFew, s.RegularQuan, "
             "s.IsPonderation, s.HshNetW, s.Hshgrossw, s.HshTarew, s.OutGasQuan, s.PonderationOver, s.CheckFlag, "
             "s.SaveQuan, s.FactReceiptQuan "
             "FROM Cg_PurReciptMain m JOIN Cg_PurReciptSub s ON s.PurReciptMainID = m.PurReciptMainID "
             "LEFT JOIN Gy_Material mt ON mt.MNumber = s.Mnumber "
             "LEFT JOIN Gy_Supplier sp ON sp.suppliercode = m.SupplierCode "
             "LEFT JOIN Cg_PurType pt ON pt.PurTypeCode = m.PurTypeCode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = m.DeptCode "
             "LEFT JOIN Gy_Person p ON p.PersonCode = m.PersonCode "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = m.WhCode "
             "LEFT JOIN Gy_InOutClass c ON c.InOutClassCode = m.InOutClassCode "
             "LEFT JOIN Gy_TransferWay tw ON tw.TransferWayCode = m.TransferWayCode "
             "LEFT JOIN Gy_TransferCompany tc ON tc.TranCompanyCode = m.TranCompanyCode "
             "LEFT JOIN Gy_Project pj ON pj.PrjCode = m.ProjectCode "
             "LEFT JOIN Gy_ProjectSort ps ON ps.PrjSortCode = pj.PrjSortCode "
             "LEFT JOIN Cg_PurSort pso ON pso.PurSortCode = mt.pursortcode "
             "LEFT JOIN Kf_InvSort iso ON iso.InvSortCode = mt.invsortcode "
             "LEFT JOIN qc_grade q ON q.gradecode = s.GradeCode "
             "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.Mnumber AND u.AssiUnitCode = s.AssiUnitCode")},
        // One row per notice line with the notice's header and the names of its codes.
        // Quantities in the purchase unit; purinvcon1 / purinvcon2 turn them into stock units.
        {QStringLiteral("kf_V_PurRecipt"),
         QStringLiteral(
             "SELECT m.PurReciptMainID, m.PurReciptNum, m.BillCode, COALESCE(m.Checker, '') AS Checker, "
             "m.ReceiptFlag, m.FreezeFlag, m.PurReciptDate, m.ReturnSourceId, "
             "m.SupplierCode, sp.suppliername AS SupplierName, m.WhCode, w.WhName, w.ishqgl, "
             "w.pricemode AS PriceMode, m.DeptCode, d.DeptName, m.PersonCode, p.PersonName, "
             "m.TransferWayCode, tw.TransferWayName, m.TranCompanyCode, tc.TranCompanyName, "
             "m.ProjectCode AS PrjCode, pj.PrjName, m.InOutClassCode, "
             "s.PurReciptSubID, s.Mnumber AS MNumber, mt.MName, mt.model AS Model, "
             "mt.primaryunitname AS PrimaryUnitName, s.RegularQuan, s.SaveQuan, s.FactReceiptQuan, "
             "s.IsPonderation AS Ponderation, s.HshNetW, mt.purinvcon1, mt.purinvcon2, s.Price, mt.planprice, "
             "mt.ispcgl AS Ispcgl, mt.isbzqgl AS Isbzqgl, mt.IsAssiUnit, s.AssiUnitCode, u.AssiUnitName, "
             "s.PercentConversion1, s.PercentConversion2, s.GradeCode, COALESCE(q.gradename, s.GradeCode) "
             "AS GradeName, s.InvaildDate, s.OutGasQuan, s.BatchNum, s.Quantity AS quantity, s.AssiQuan AS assiquan "
             "FROM Cg_PurReciptMain m JOIN Cg_PurReciptSub s ON s.PurReciptMainID = m.PurReciptMainID "
             "LEFT JOIN Gy_Material mt ON mt.MNumber = s.Mnumber "
             "LEFT JOIN Gy_Supplier sp ON sp.suppliercode = m.SupplierCode "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = m.WhCode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = m.DeptCode "
             "LEFT JOIN Gy_Person p ON p.PersonCode = m.PersonCode "
             "LEFT JOIN Gy_TransferWay tw ON tw.TransferWayCode = m.TransferWayCode "
             "LEFT JOIN Gy_TransferCompany tc ON tc.TranCompanyCode = m.TranCompanyCode "
             "LEFT JOIN Gy_Project pj ON pj.PrjCode = m.ProjectCode "
             "LEFT JOIN qc_grade q ON q.gradecode = s.GradeCode "
             "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.Mnumber AND u.AssiUnitCode = s.AssiUnitCode")},
        // One row per purchase receipt line (bill code 1201) with its header, the names of the
        // codes, the material's management flags and the warehouse's goods-area flag and price
        // mode.
        {QStringLiteral("KF_V_StockIn"), receiptLinesView("1201")},
    };
}

void seed(Connection&, const TemplateOptions&) { }

}   // namespace

TemplateModule stockReceiptModule() { return {QStringLiteral("stock_receipt"), tables, views, seed}; }

}   // namespace qorv::account
