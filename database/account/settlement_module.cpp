// Settlement bills (bill code 1210): purchase invoice lines settled against purchase receipt
// lines. The bill's header and lines, the red back-flush costing entries a settlement writes for
// receipt lines already costed (bill code 1305) with their price layers, and the views the
// settlement's readers use.
#include "database/account/settlement_terms.h"
#include "database/account/template_modules.h"

namespace qorv::account {

namespace {

// One row per settlement. Checker holds who audited it (empty: not audited); RkdFlag 1 marks a
// settlement of receipt documents alone. Ids are 64-bit: the number of settlements is not
// bounded by the id.
Table kfBalanceMain()
{
    // clang-format off
    return Table("Kf_BalanceMain")
        .bigint("BalanceMainId").notNull()
        .varchar("BillNum", 30)
        .varchar("BillCode", 10).notNull()
        .varchar("SupplierCode", 20)
        .nvarchar("OperType", 20)
        .varchar("DeptCode", 20)
        .varchar("PersonCode", 20)
        .varchar("PrjCode", 20)
        .nvarchar("Maker", 60)
        .date("BillDate")
        .smallint("KjYear")
        .smallint("Period")
        .smallint("BanlType").defaultValue(1)
        .smallint("RkdFlag")
        .nvarchar("Checker", 60).defaultValue(QStringLiteral(""))
        .nvarchar("Remark", 200)
        .primaryKey({"BalanceMainId"})
        .uniqueKey({"BillCode", "BillNum"});
    // clang-format on
}

// The goods a settlement settled, in stock units and base-currency amounts without tax.
Table kfBalanceSub()
{
    // clang-format off
    return Table("Kf_BalanceSub")
        .bigint("BalanceMainId").notNull().references("Kf_BalanceMain", "BalanceMainId")
        .bigint("BalanceSubId").notNull()
        .varchar("MNumber", 30)
        .varchar("WhCode", 20)   // the warehouse a charge settled by itself is booked in
        .floating("Quan")
        .floating("Price")
        .floating("EMoney")
        .floating("TaxMoney")
        .floating("TotalMoney")
        .primaryKey({"BalanceMainId", "BalanceSubId"});
    // clang-format on
}

// An invoice line is settled once: its row here is written in the settlement's transaction, so of
// two workstations settling one line at the same moment the second meets the key and is refused.
Table kfBalanceInvoiceLine()
{
    // clang-format off
    return Table("Kf_BalanceInvoiceLine")
        .bigint("InvoiceMainID").notNull()
        .bigint("InvoiceSubID").notNull()
        .bigint("BalanceMainId").notNull()
        .primaryKey({"InvoiceMainID", "InvoiceSubID"})
        .index({"BalanceMainId"});
    // clang-format on
}

// Costing entries of receipt and issue lines. The settlement writes the red back-flush entries
// (billcode 1305, opertype 红字回冲) with its id in BalanceID; estimated receipts (1304) are
// written by costing.
Table chhsList()
{
    // clang-format off
    return Table("Chhs_List")
        .identity("listid")
        .smallint("inoutflag")
        .nvarchar("opertype", 20)
        .varchar("billnum", 30)
        .varchar("billcode", 10)
        .bigint("inoutmainid")
        .bigint("inoutsubid")
        .date("billdate")
        .date("chalkdate")
        .smallint("kjyear")
        .smallint("period")
        .bigint("BalanceID")
        .varchar("whcode", 20)
        .varchar("mnumber", 30)
        .nvarchar("remark", 200)
        .varchar("purtypecode", 20)
        .varchar("deptcode", 20)
        .varchar("suppliercode", 20)
        .varchar("inoutclasscode", 20)
        .varchar("personcode", 20)
        .nvarchar("maker", 60)
        .nvarchar("chalkitupman", 60)
        .varchar("mateacct", 30)
        .varchar("diffacct", 30)
        .varchar("dfacct", 30)
        .floating("inquan")
        .floating("inprice")
        .floating("inmoney")
        .floating("dfdiff")
        .floating("jfdiff")
        .primaryKey({"listid"})
        .index({"inoutmainid", "inoutsubid"})
        .index({"BalanceID"});
    // clang-format on
}

// Price layers of the entries of materials costed first-in-first-out or last-in-first-out.
Table chhsAssiPrice()
{
    // clang-format off
    return Table("Chhs_AssiPrice")
        .bigint("listid").notNull()
        .varchar("inbillnum", 30)
        .varchar("inbillcode", 10)
        .date("indate")
        .bigint("inoutmaininid")
        .bigint("inoutsubinid")
        .varchar("whcode", 20)
        .varchar("mnumber", 30)
        .floating("inquan")
        .floating("inprice")
        .floating("inmoney")
        .date("inchalkdate")
        .index({"listid"});
    // clang-format on
}

QVector<Table> tables()
{
    return {kfBalanceMain(), kfBalanceSub(), kfBalanceInvoiceLine(), chhsList(), chhsAssiPrice()};
}

QVector<ViewDef> views()
{
    return {
        // One row per settlement line with its header and the names of the codes.
        {QStringLiteral("KF_V_Banlance"),
         QStringLiteral(
             "SELECT h.BalanceMainId, h.BillNum, h.BillCode, h.BillDate, h.SupplierCode, sp.suppliername AS "
             "SupplierName, h.DeptCode, d.DeptName, h.PersonCode, p.PersonName, h.PrjCode, pr.PrjName, pr.PrjSortCode, "
             "h.OperType, h.Maker, COALESCE(h.Checker, '') AS Checker, h.Remark, h.KjYear, h.Period, h.BanlType, "
             "h.RkdFlag, s.BalanceSubId, s.MNumber, m.MName, m.model AS Model, m.primaryunitname AS PrimaryUnitName, "
             "m.invsortcode AS InvSortCode, s.Quan, s.Price, s.EMoney, s.TaxMoney, s.TotalMoney "
             "FROM Kf_BalanceMain h JOIN Kf_BalanceSub s ON s.BalanceMainId = h.BalanceMainId "
             "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "LEFT JOIN Gy_Supplier sp ON sp.suppliercode = h.SupplierCode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode "
             "LEFT JOIN Gy_Person p ON p.PersonCode = h.PersonCode "
             "LEFT JOIN Gy_Project pr ON pr.PrjCode = h.PrjCode")},
        // Purchase invoice lines not yet settled, of invoices no material receipt took, the lines
        // of one invoice one after another, with what their quantity in stock units is made of
        // (the settlement forms its matching key from these columns).
        {QStringLiteral("kf_V_BalanceCG"),
         QStringLiteral(
             "SELECT i.InvoiceMainID, s.InvoiceSubID, i.InvoiceNum, i.InvoiceDate, i.SupplierCode, i.ProjectCode, "
             "pr.PrjSortCode AS PrjSortcode, s.MNumber, m.invsortcode AS InvSortcode, s.Quantity, "
             "s.InreasonWasteQuan, s.NotinreasonWasteQuan, m.purinvcon1 AS PurInvCon1, m.purinvcon2 AS PurInvCon2, "
             "s.IsCharge "
             "FROM Cg_InvoiceMain i JOIN Cg_InvoiceSub s ON s.InvoiceMainID = i.InvoiceMainID "
             "JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "LEFT JOIN Gy_Project pr ON pr.PrjCode = i.ProjectCode "
             "WHERE NOT EXISTS (SELECT 1 FROM Kf_BalanceInvoiceLine b WHERE b.InvoiceMainID = s.InvoiceMainID "
             "AND b.InvoiceSubID = s.InvoiceSubID) AND ")
             + settlement_terms::invoiceOpenToBills(QStringLiteral("i"))},
        // Per receipt line the columns its costing reads: the warehouse's costing method, the
        // material's class, prices, amounts and the settled quantities, the document's project and
        // whether its warehouse is closed for costing.
        {QStringLiteral("KF_V_BalanceDull"),
         QStringLiteral(
             "SELECT h.InOutMainID AS InOutMainId, s.InOutSubID AS InOutSubId, s.Chhsbz, h.BillNum AS billnum, "
             "h.BillCode AS billcode, h.BillDate AS billdate, h.WhCode AS whcode, s.MNumber AS mnumber, "
             "h.Maker AS maker, h.Remark AS remark, h.DeptCode AS deptcode, h.SupplierCode AS suppliercode, "
             "h.InOutClassCode AS inoutclasscode, h.PersonCode AS personcode, h.PurTypeCode AS purtypecode, "
             "m.invsortcode, w.pricemode, s.Price AS price, s.PlanPrice AS planprice, s.PlanMoney AS planmoney, "
             "s.EMoney AS emoney, s.EvaluationMoney AS evaluationmoney, s.FactReceiptQuan AS factreceiptquan, "
             "s.BalanceQuan, s.NowBalanceQuan, s.BalanceDate, h.PrjCode AS prjcode, w.EndDealFlagChhs "
             "FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
             "JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode")},
    };
}

}   // namespace

TemplateModule settlementModule() { return {QStringLiteral("settlement"), tables, views, nullptr}; }

}   // namespace qorv::account
