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
    // clang-format off
    return Table("Xs_OrderBillsub")
        .bigint("orderBillMainID").notNull()
        .integer("orderBillsubID").notNull()
        .varchar("mnumber", 30)
        .floating("quantity")
        .floating("ConsignQuantity").defaultValue(0)
        .floating("ConsignMoney").defaultValue(0)
        .floating("CapConsignMoney").defaultValue(0)
        .primaryKey({"orderBillMainID", "orderBillsubID"});
    // clang-format on
}

// Write-offs of documents by their number (BillCode); the rows come from the finance side.
Table xsMoneyWare()
{
    // clang-format off
    return Table("Xs_MoneyWare")
        .identity("ID")
        .varchar("BillCode", 30)
        .floating("Money")
        .index({"BillCode"});
    // clang-format on
}

QVector<Table> tables() { return {xsOrderBillsub(), xsMoneyWare()}; }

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
         QStringLiteral(
             "SELECT m.ConsignBillMainID AS ConsignBillMainID, s.ConsignBillSubID AS consignbillsubid, "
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
             "m.TransferWayCode AS TransferWayCode, tw.TransferWayName AS TransferWayName, "
             "m.TranCompanyCode AS TranCompanyCode, "
             "t.TranCompanyName AS TranCompanyName, s.wareCode AS warecode, g.MName AS MName, "
             "g.model AS Model, g.saleunitname AS saleUnitName, s.quantity AS quantity, "
             "COALESCE(s.RecQuantity, s.quantity) AS Recquantity, s.taxUnitPrice AS taxUnitPrice, "
             "s.taxMoney AS taxMoney, s.wholeMoney AS wholeMoney, s.consignMoney AS consignMoney, "
             "s.remark AS remarksub, s.taxrate AS taxrate, s.unitPrice AS unitPrice, "
             "s.Assiunitcode AS Assiunitcode, s.AssiQuan AS AssiQuan, s.ConverRate1 AS ConverRate1, "
             "s.ConverRate2 AS ConverRate2, u.AssiUnitName AS Assiunitname, s.consultcost AS consultcost, "
             "s.returnsourcesub AS returnsourcesub, "
             // A document in the base currency: its own values are the base ones.
             "COALESCE(s.capitalUnitPrice, s.unitPrice) AS CapitalUnitPrice, "
             "COALESCE(s.CapitalTaxUnitPrice, s.taxUnitPrice) AS CapitalTaxUnitPrice, "
             "COALESCE(s.capitalWhole, s.wholeMoney) AS CapitalWhole, "
             "COALESCE(s.capitalTax, s.taxMoney) AS CapitalTax, "
             "COALESCE(s.capitalMoney, s.consignMoney) AS CapitalMoney, "
             "COALESCE(s.emergequantity, 0) AS emergequantity, COALESCE(s.backquantity, 0) AS backquantity "
             "FROM Xs_ConsignBillMain m JOIN Xs_ConsignBillSub s ON s.ConsignBillMainID = m.ConsignBillMainID "
             "LEFT JOIN Gy_Customer c ON c.CusCode = m.cuscode "
             "LEFT JOIN Gy_Customer fc ON fc.CusCode = m.FinallyCusCode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = m.DeptCode "
             "LEFT JOIN Gy_Person p ON p.PersonCode = m.PersonCode "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = m.storagecode "
             "LEFT JOIN Gy_TransferCompany t ON t.TranCompanyCode = m.TranCompanyCode "
             "LEFT JOIN Gy_TransferWay tw ON tw.TransferWayCode = m.TransferWayCode "
             // The cast joins the currency of an account set made when the column held numbers too.
             "LEFT JOIN Gy_ForeignCurrency f ON f.ForeignCurrCode = CAST(m.foreigncurrcode AS VARCHAR(10)) "
             "LEFT JOIN Gy_Material g ON g.MNumber = s.wareCode "
             "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.wareCode AND u.AssiUnitCode = s.Assiunitcode")},
    };
}

const char* const goodsCheck = "SELECT Mnumber, MName FROM xs_v_Material WHERE Mnumber = @ OR MName = @";

// The return window (bill code 1403): boxes 0-16 (the save writes each into its column, so the
// indexes are fixed), the lines "001"-"018" with the hidden delivery line ("019") and reference
// cost ("020") of each line.
void returnWindow(Connection& conn)
{
    const QString code = QStringLiteral("Xs_Q_QuitWare");
    billDesign(conn,
               {"1403", QStringLiteral("销售退货单"), QStringLiteral("销售退货单"), "yw", 9300, code, code, code});
    pageSetupOnce(conn, "Xs_Q_QuitWare", "销售退货单");
    lookupOnce(conn, "Xs_Cz_ConsignBill", "发货单参照",
               QStringLiteral("SELECT ConsignCode, ConsignDate FROM Xs_ConsignBillMain WHERE BillType = 0 "
                              "AND TRIM(COALESCE(Checker, '')) <> '' AND ConsignCode LIKE @ ORDER BY ConsignCode"),
               {{"001", "发货单号", "ConsignCode", kDocumentNumberWidth}, {"002", "发货日期", "ConsignDate", 1200}});
    lookupOnce(conn, "Xs_Cz_Currency", "币种参照",
               QStringLiteral("SELECT ForeignCurrCode, ForeignCurrName FROM Gy_ForeignCurrency "
                              "WHERE ForeignCurrCode LIKE @ OR ForeignCurrName LIKE @ ORDER BY ForeignCurrCode"),
               {{"001", "币种编码", "ForeignCurrCode", 1200}, {"002", "币种名称", "ForeignCurrName", 2000}});
    documentBoxes(
        conn, code,
        {{1, "单据号", 0, 0, 30},
         {0, "退货日期", 1, 7, 10, 1},
         // The window reads the note itself when the box is left (its lines come with it).
         {2, "原发货单", 1, 0, 30, 0, nullptr, nullptr, nullptr, nullptr, "Xs_Cz_ConsignBill"},
         {3, "销售类型", 1, 0, 30},
         {4, "客户名称", 1, 0, 100, 1, kCustomerCheck, "CusCode", "CusName", "此客户不存在!", "Xs_CZ_CustomerSCD"},
         {5, "部门", 1, 0, 50, 0, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!", "Gy_Department_help"},
         {6, "销售员", 1, 0, 50, 0, kPersonCheck, "PersonCode", "PersonName", "此职员不存在!", "gy_person"},
         {7, "币种", 1, 0, 30, 0,
          "SELECT ForeignCurrCode, ForeignCurrName FROM Gy_ForeignCurrency WHERE ForeignCurrCode = @ "
          "OR ForeignCurrName = @",
          "ForeignCurrCode", "ForeignCurrName", "此币种不存在!", "Xs_Cz_Currency"},
         {8, "汇率", 1, 9, 20},
         {9, "提货人", 1, 0, 50},
         {10, "仓库", 1, 0, 50, 0, kWarehouseCheck, "WhCode", "WhName", "此仓库不存在!", "Gy_wh_help_nonehq"},
         {11, "备注", 1, 0, 200},
         {14, "最终客户", 1, 0, 100, 0, kCustomerCheck, "CusCode", "CusName", "此客户不存在!", "Xs_CZ_CustomerSCD"},
         {15, "运输方式", 1, 0, 30},
         {16, "承运单位", 1, 0, 100, 0,
          "SELECT TranCompanyCode, TranCompanyName FROM Gy_TransferCompany WHERE stopflag = 0 "
          "AND (TranCompanyCode = @ OR TranCompanyName = @)",
          "TranCompanyCode", "TranCompanyName", "此承运单位不存在!", "Cg_TranCompanyHelp"},
         {12, "制单人", 0, 0, 30},
         {13, "审核人", 0, 0, 30}},
        3, 1100, 1100);
    gridSettings(conn, code, {.beginCol = 1, .assistantRows = 1, .saveHelpWidth = 1, .deleteRowAsk = 1, .showSum = 1});
    lineColumns(conn, code,
                {{"001", "货物编码", 1300, 1, 0, 0, 1, "货物编码不能为空!", "Xs_SaleMaterialHelp", 0, 30},
                 {"002", "货物名称", 1800, 0, 0},
                 {"003", "规格型号", 1200, 0, 0},
                 {"004", "单位", 600, 0, 0},
                 {"005", "可退数量", 1000, 0, 9},
                 {"006", "退货数量", 1000, 1, 9, 1, 2, "退货数量不能为零!"},
                 {"007", "含税单价", 1000, 1, 10},
                 {"008", "税额", 1000, 1, 8, 1},
                 {"009", "价税合计", 1100, 1, 8, 1},
                 {"010", "无税金额", 1100, 1, 8, 1},
                 {"011", "备注", 1500, 1, 0, 0, 0, nullptr, nullptr, 0, 200},
                 {"012", "税率", 700, 1, 10},
                 {"013", "无税单价", 1000, 1, 10},
                 {"014", "辅助单位", 900, 1, 0, 0, 0, nullptr, "Xs_Cz_AssiUnit", 0, 30},
                 {"015", "辅助数量", 1000, 1, 9},
                 {"016", "换算率1", 800, 1, 9},
                 {"017", "换算率2", 800, 1, 9},
                 {"018", "辅助单位编码", 0, 0, 0},
                 {"019", "发货单分录", 0, 0, 0},
                 {"020", "参考成本", 0, 0, 0}});
    printLayout(conn, "Xs_Q_QuitWare", "Xs_Q_QuitWare", "销售退货单", {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 14, 12, 13},
                {"001", "002", "003", "004", "006", "007", "008", "009", "010", "011"}, {});
}

// The list (one row per return line) and its condition dialog's boxes.
void returnList(Connection& conn)
{
    // The list prints under its title; the preview's caption names the report too.
    pageSetupOnce(conn, "Xs_Q_QuitWareList", "退货单列表");
    listGrid(conn, QStringLiteral("Xs_Q_QuitWareList"),
             {{"001", "退货日期", "ConsignDate", 1100},
              {"002", "退货单号", "ConsignCode", kDocumentNumberWidth},
              {"003", "原发货单", "returnsourceCode", 1300},
              {"004", "客户名称", "cusname", 1800},
              {"005", "仓库", "Whname", 1000},
              {"006", "部门", "deptname", 1000},
              {"007", "销售员", "personname", 900},
              {"008", "货物名称", "MName", 1600},
              {"009", "规格型号", "Model", 1000},
              {"010", "单位", "saleUnitName", 600},
              {"011", "退货数量", "quantity", kFigureWidth, kAlignRight, 0, 0, kQuantity},
              {"012", "无税单价", "CapitalUnitPrice", kFigureWidth, kAlignRight, 0, 0, kPrice},
              {"013", "含税单价", "CapitalTaxUnitPrice", kFigureWidth, kAlignRight, 0, 0, kPrice},
              {"014", "价税合计", "CapitalWhole", kAmountWidth, kAlignRight, 0, 0, kAmount},
              {"015", "税额", "CapitalTax", kAmountWidth, kAlignRight, 0, 0, kAmount},
              {"016", "审核人", "checker", 800},
              {"017", "辅助单位", "Assiunitname", 800},
              {"018", "辅助数量", "AssiQuan", kFigureWidth, kAlignRight, 0, 0, kQuantity},
              {"019", "最终客户", "FinallyCusName", 1600}},
             {.beginCol = 1, .selectRow = 1}, kAlignLeft);
    documentBoxes(
        conn, QStringLiteral("Xs_Qcx_QuitWareList"),
        {{0, "退货日期", 1, 7, 10},
         {1, "至", 1, 7, 10},
         {2, "客户名称", 1, 0, 100, 0, kCustomerCheck, "CusCode", "CusName", "此客户不存在!", "Xs_CZ_CustomerSCD"},
         {3, "退货单号", 1, 0, 30},
         {4, "货物名称", 1, 0, 100, 0, goodsCheck, "Mnumber", "MName", "此货物编码不存在!", "Xs_SaleMaterialHelp"},
         {5, "部门名称", 1, 0, 50, 0, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!", "Gy_Department_help"},
         {6, "销售员", 1, 0, 50, 0, kPersonCheck, "PersonCode", "PersonName", "此职员不存在!", "gy_person"},
         {7, "销售类型", 1, 0, 30},
         {8, "最终客户", 1, 0, 100, 0, kCustomerCheck, "CusCode", "CusName", "此客户不存在!", "Xs_CZ_CustomerSCD"}},
        1, 1200, 300);
}

void seed(Connection& conn, const TemplateOptions&)
{
    returnWindow(conn);
    returnList(conn);
}

}   // namespace

TemplateModule salesReturnModule() { return {QStringLiteral("sales returns"), tables, views, seed}; }

}   // namespace qorv::account
