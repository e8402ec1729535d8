// Sales returns (bill code 1403, BillType 1 in the delivery note tables): the sales order lines
// their audit posts to, the write-offs their unaudit looks at, the view of the linked lines the
// audit posts and the view of delivery and return lines the return window, its list and its
// returnable quantities read.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Sales order lines with what deliveries and returns consigned of them: orderBillMainID is the
// sales order's row id (YW_xsdd.ID). The rows come with the account set.
Table xsOrderBillsub()
{
    return Table("Xs_OrderBillsub")
        .bigint("orderBillMainID").notNull()
        .integer("orderBillsubID").notNull()
        .varchar("mnumber", 30)
        .floating("quantity")
        .floating("ConsignQuantity").defaultValue(0)
        .floating("ConsignMoney").defaultValue(0)
        .floating("CapConsignMoney").defaultValue(0)
        .primaryKey({"orderBillMainID", "orderBillsubID"});
}

// Write-offs of documents by their number (BillCode); the rows come from the finance side.
Table xsMoneyWare()
{
    return Table("Xs_MoneyWare")
        .identity("ID")
        .varchar("BillCode", 30)
        .floating("Money")
        .index({"BillCode"});
}

QVector<Table> tables()
{
    return {xsOrderBillsub(), xsMoneyWare()};
}

QVector<ViewDef> views()
{
    return {
        // Per document line linked to a sales order line: the link's quantity with its stored
        // sign and the line's unit prices with tax (the base-currency one is the price itself
        // on a document without a currency).
        {QStringLiteral("Xs_V_ConsignOrder"),
         QStringLiteral("SELECT o.ConsignBillMainID AS ConsignBillMainID, o.consignbillsubid AS consignbillsubid, "
                        "o.orderBillMainID AS orderBillMainID, o.orderBillsubID AS orderBillsubID, "
                        "o.quantity AS quantity, COALESCE(s.taxUnitPrice, 0) AS TaxUnitPrice, "
                        "COALESCE(s.CapitalTaxUnitPrice, s.taxUnitPrice, 0) AS CapitalTaxUnitPrice "
                        "FROM Xs_OrderConsign o JOIN Xs_ConsignBillSub s ON s.ConsignBillMainID = o.ConsignBillMainID "
                        "AND s.ConsignBillSubID = o.consignbillsubid")},
        // Delivery and return lines with their header and the names of their codes; quantities
        // and amounts as stored (a return's negative).
        {QStringLiteral("Xs_V_ConsignBill"),
         QStringLiteral("SELECT m.ConsignBillMainID AS ConsignBillMainID, s.ConsignBillSubID AS consignbillsubid, "
                        "m.BillType AS billtype, m.ConsignCode AS ConsignCode, m.ConsignDate AS ConsignDate, "
                        "m.ConsignFlag AS ConsignFlag, m.returnsource AS returnsource, "
                        "m.returnsourceCode AS returnsourceCode, m.SellTypeCode AS SellTypeCode, "
                        "m.cuscode AS cusCode, c.CusName AS cusname, m.DeptCode AS deptCode, d.DeptName AS deptname, "
                        "m.PersonCode AS personCode, p.PersonName AS personname, m.foreigncurrcode AS foreigncurrcode, "
                        "f.ForeignCurrName AS foreigncurrname, m.exchrate AS exchrate, m.ConVertFlag AS ConVertFlag, "
                        "m.fetchperson AS fetchperson, m.storagecode AS WhCode, w.WhName AS Whname, m.Remark AS remark, "
                        "m.maker AS Maker, m.makedate AS makedate, m.Checker AS checker, m.AccountOpt AS AccountOpt, "
                        "m.ReturnMoneyFlag AS ReturnMoneyFlag, m.ReceiveFlag AS receiveflag, "
                        "m.orderbillmainid AS orderbillmainid, m.OrderCode AS OrderCode, "
                        "m.FinallyCusCode AS FinallyCusCode, fc.CusName AS FinallyCusName, "
                        "m.TransferWayCode AS TransferWayCode, m.TranCompanyCode AS TranCompanyCode, "
                        "t.TranCompanyName AS TranCompanyName, s.wareCode AS warecode, g.MName AS MName, "
                        "g.model AS Model, g.saleunitname AS saleUnitName, s.quantity AS quantity, "
                        "COALESCE(s.RecQuantity, s.quantity) AS Recquantity, s.taxUnitPrice AS taxUnitPrice, "
                        "s.taxMoney AS taxMoney, s.wholeMoney AS wholeMoney, s.consignMoney AS consignMoney, "
                        "s.remark AS remarksub, s.taxrate AS taxrate, s.unitPrice AS unitPrice, "
                        "s.Assiunitcode AS Assiunitcode, s.AssiQuan AS AssiQuan, s.ConverRate1 AS ConverRate1, "
                        "s.ConverRate2 AS ConverRate2, s.consultcost AS consultcost, s.returnsourcesub AS returnsourcesub, "
                        "COALESCE(s.emergequantity, 0) AS emergequantity, COALESCE(s.backquantity, 0) AS backquantity "
                        "FROM Xs_ConsignBillMain m JOIN Xs_ConsignBillSub s ON s.ConsignBillMainID = m.ConsignBillMainID "
                        "LEFT JOIN Gy_Customer c ON c.CusCode = m.cuscode "
                        "LEFT JOIN Gy_Customer fc ON fc.CusCode = m.FinallyCusCode "
                        "LEFT JOIN Gy_Department d ON d.DeptCode = m.DeptCode "
                        "LEFT JOIN Gy_Person p ON p.PersonCode = m.PersonCode "
                        "LEFT JOIN Gy_Warehouse w ON w.WhCode = m.storagecode "
                        "LEFT JOIN Gy_TransferCompany t ON t.TranCompanyCode = m.TranCompanyCode "
                        "LEFT JOIN Gy_ForeignCurrency f ON f.ForeignCurrCode = CAST(m.foreigncurrcode AS VARCHAR(10)) "
                        "LEFT JOIN Gy_Material g ON g.MNumber = s.wareCode")},
    };
}

} // namespace

TemplateModule salesReturnModule()
{
    return {QStringLiteral("sales returns"), tables, views, nullptr};
}

} // namespace qorv::account
