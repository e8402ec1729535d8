// The warehouse's tables, views and seed rows: stock levels, batches, stock documents
// and their lines, settlements and period closing.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Stock document headers of every receipt and issue kind, told apart by BillCode. The columns
// up to DcFlag keep the order that whole-row copies of a document rely on. The audit sets
// KFChecker (in no index) on a header written earlier: pages kept 30 % free let PostgreSQL
// rewrite the row in place, without new index entries.
Table gyInOutMain()
{
    // clang-format off
    return Table("Gy_InOutMain")
        .bigint("InOutMainID").notNull()
        .varchar("BillCode", 10).notNull()
        .varchar("BillNum", 30)
        .varchar("WhCode", 20).references("Gy_Warehouse", "WhCode")
        .smallint("InOutFlag")
        .smallint("RedBlueFlag").defaultValue(0)
        .varchar("PurTypeCode", 20)
        .nvarchar("OperType", 20)
        .varchar("OperbillNum", 30)
        .smallint("ChargeFlag")
        .date("BillDate")
        .varchar("InOutClassCode", 20)
        .varchar("TranCompanyCode", 20)
        .varchar("TransferWayCode", 20)
        .varchar("BusNum", 30)
        .varchar("DeptCode", 20)
        .varchar("PersonCode", 20)
        .varchar("CusCode", 20)
        .varchar("SupplierCode", 20)
        .varchar("ReceiptNum", 30)
        .varchar("ReceiptID", 20)
        .varchar("ConsignbillNum", 30)
        .varchar("Consignbillid", 20)
        .date("ProduceDate")
        .varchar("IssueNum", 30)
        .varchar("IssueId", 20)
        .varchar("IssueUse", 20)
        .nvarchar("KFChecker", 60).defaultValue(QStringLiteral(""))
        .bit("CheckFlag").notNull().defaultValue(0)
        .nvarchar("ChhsChecker", 60)
        .nvarchar("ChalkitupMan", 60)
        .nvarchar("Maker", 60)
        .nvarchar("CheckandacceptMan", 30)
        .nvarchar("KeepMan", 30)
        .smallint("kjYear")
        .smallint("Period")
        .nvarchar("Remark", 200)
        .varchar("PurplanId", 20)
        .varchar("PurorderId", 20)
        .varchar("BanlanceType", 20)
        .varchar("BanlanceId", 20)
        .varchar("InvoiceID", 20)
        .varchar("InvoiceNum", 30)
        .varchar("ApplyCheckCode", 30)
        .varchar("ApplyIOMainCode", 30)
        .varchar("PrjCode", 20)
        .varchar("DcFlag", 2)
        .varchar("OldBillNum", 30)
        .floating("allMoney").defaultValue(0)
        .floating("jieqing").defaultValue(0)
        .floating("bfjq").defaultValue(0)
        .floating("ifJZ").defaultValue(0)
        .nvarchar("jzr", 30)
        .primaryKey({"InOutMainID"})
        .uniqueKey({"BillCode", "BillNum"})   // no two documents of one kind share a number
        .index({"BillCode", "BillDate"})
        // The document lists read one kind in id order: its first screen comes from the index
        // without the whole kind read and sorted first.
        .index({"BillCode", "InOutMainID"})
        // A request's unaudit finds the issues answering it, a work order's issue unaudit the
        // issues of the work order.
        .index({"IssueId"})
        .index({"BillCode", "IssueNum"})
        // The month close looks for the period's documents nobody audited: it reads the one
        // month's headers, not the books of every month before it. An audit changes neither
        // column, so its update of the header stays in place.
        .index({"kjYear", "Period"})
        // A settlement bill's audit, unaudit and delete find the material receipts it wrote by
        // its id; the settlement only inserts them, so no update of a header pays for it.
        .index({"BanlanceId"})
        // The purchase receipt totals find the receipts made from each notice by its id.
        .index({"ReceiptID"})
        // A supplier's settlement summary reads the supplier's purchase receipts alone, not every
        // receipt of the books; no audit changes either column.
        .index({"BillCode", "SupplierCode"})
        .fillFactor(70);
    // clang-format on
}

// Stock document lines, keyed by header and position. The columns keep the order that
// whole-row copies of a document rely on; the work-order columns follow.
Table gyInOutSub()
{
    // clang-format off
    return Table("Gy_InOutSub")
        .integer("InOutSubID").notNull()
        .bigint("InOutMainID").notNull().references("Gy_InOutMain", "InOutMainID")
        .varchar("MNumber", 30).notNull().references("Gy_Material", "MNumber")
        .varchar("MArea", 20)
        .floating("QuanIssue")
        .floating("QuanReceipt")
        .floating("FactReceiptQuan")
        .floating("FactIssueQuan")
        .floating("Price")
        .floating("IssueMoney")
        .floating("EMoney")
        .floating("EvaluationMoney")
        .floating("PlanPrice")
        .floating("PlanMoney")
        .varchar("BatchNum", 30)
        .varchar("Chhsbz", 2)
        .floating("TaxMoney")
        .floating("BalanceQuan")
        .floating("AddupBalaMoney")
        .varchar("ProjectCode", 20)
        .varchar("CostObjectCode", 20)
        .floating("AddupIssueQuan").defaultValue(0)
        .date("InvalidDate")
        .smallint("BalanceYear")
        .smallint("BalancePeriod")
        .date("BalanceDate")
        .integer("GbjjZbid")
        .varchar("ChargeMaterial", 30)
        .floating("AssiReceiptQuan")
        .floating("AssiIssueQuan")
        .floating("ConverRate2")
        .smallint("ChargeBalaFlag")
        .varchar("AssiUnitCode", 20)
        .varchar("GradeCode", 20)
        .floating("ConverRate1")
        .smallint("ExitFlag")
        .floating("Volume")
        .varchar("CheckItemCode", 20)
        .smallint("EvaluationYear")
        .smallint("EvaluationPeriod")
        .floating("CheckItemValue")
        .floating("OutGasQuan")
        .floating("SellChroma")
        .floating("SellNetW")
        .floating("NowBalanceQuan")
        .varchar("gdh", 30)
        .varchar("PH", 30)
        .floating("Proportion")
        .floating("ProductInQuan").defaultValue(0)   // of an issue line: what product receipts made from it took
        .primaryKey({"InOutMainID", "InOutSubID"})
        .index({"MNumber"});
    // clang-format on
}

// Where each batch came into stock: one row per receipt line or opening-stock line with a
// batch number. isqc is 0 on opening-stock rows and 1 (the default) on document rows.
Table kfBatch()
{
    // clang-format off
    return Table("kf_batch")
        .bigint("FatherTableNum").notNull()
        .integer("SubTableNum").notNull()
        .varchar("WhCode", 20)
        .varchar("MNumber", 30)
        .varchar("BatchNum", 30)
        .floating("OutGasQuan").defaultValue(0)
        .integer("inprice")
        .floating("SellChroma")
        .smallint("isqc").notNull().defaultValue(1)
        .index({"WhCode", "MNumber", "BatchNum"})
        .index({"FatherTableNum"});
    // clang-format on
}

// Opening stock documents (bill code 1213).
Table kfStartMain()
{
    // clang-format off
    return Table("KF_StartMain")
        .bigint("StartMainId").notNull()
        .varchar("BillNum", 30)
        .varchar("BillCode", 10)
        .varchar("WhCode", 20).references("Gy_Warehouse", "WhCode")
        .varchar("SupplierCode", 20)
        .varchar("DeptCode", 20)
        .varchar("PersonCode", 20)
        .varchar("PrjCode", 20)
        .nvarchar("Maker", 60)
        .nvarchar("remark", 200)
        .nvarchar("Checker", 60)
        .nvarchar("ChalkitupMan", 60)
        .primaryKey({"StartMainId"});
    // clang-format on
}

// Opening stock lines; IssueQuan is what issues have taken from the line so far.
Table kfStartSub()
{
    // clang-format off
    return Table("Kf_StartSub")
        .bigint("StartMainId").notNull().references("KF_StartMain", "StartMainId")
        .integer("StartSubId").notNull()
        .varchar("MNumber", 30).notNull().references("Gy_Material", "MNumber")
        .varchar("MArea", 20)
        .varchar("BatchNum", 30)
        .floating("AssiQuan")
        .floating("Quan").defaultValue(0)
        .floating("Price")
        .floating("EMoney")
        .date("InvalidDate")
        .varchar("gradecode", 20)
        .varchar("AssiMeterage", 20)
        .floating("PlanPrice")
        .floating("PlanMoney")
        .floating("IssueQuan").defaultValue(0)
        .primaryKey({"StartMainId", "StartSubId"});
    // clang-format on
}

// Current stock, one row per stock position. The key columns hold the empty text where a
// position has no area, batch, project, grade or auxiliary unit, so that one position is one
// row on both engines. Every posting rewrites the quantities (in no index) of its rows: pages
// kept 30 % free let PostgreSQL do that in place.
Table kfNowQuan()
{
    // clang-format off
    return Table("Kf_NowQuan")
        .identity("NowQuanID")
        .varchar("MNumber", 30).notNull()
        .varchar("WhCode", 20).notNull()
        .varchar("MArea", 20).notNull().defaultValue(QStringLiteral(""))
        .varchar("BatchNum", 30).notNull().defaultValue(QStringLiteral(""))
        .varchar("PrjCode", 20).notNull().defaultValue(QStringLiteral(""))
        .varchar("GradeCode", 20).notNull().defaultValue(QStringLiteral(""))
        .varchar("AssiUnitCode", 20).notNull().defaultValue(QStringLiteral(""))
        .floating("EndQuan").notNull().defaultValue(0)
        .floating("AssiQuan").notNull().defaultValue(0)
        .uniqueKey({"MNumber", "WhCode", "MArea", "BatchNum", "PrjCode", "GradeCode", "AssiUnitCode"})
        .index({"WhCode", "MNumber"})
        .fillFactor(70);
    // clang-format on
}

// What the audit of a stock document added to current stock, one row per document and stock
// position; the unaudit takes exactly these quantities off again and deletes the rows. A
// document has rows here while it is posted, and a second posting of it fails on the key.
Table kfNowQuanMove()
{
    // clang-format off
    return Table("Kf_NowQuanMove")
        .bigint("InOutMainID").notNull()
        .varchar("MNumber", 30).notNull()
        .varchar("WhCode", 20).notNull()
        .varchar("MArea", 20).notNull()
        .varchar("BatchNum", 30).notNull()
        .varchar("PrjCode", 20).notNull()
        .varchar("GradeCode", 20).notNull()
        .varchar("AssiUnitCode", 20).notNull()
        .floating("Quan").notNull()
        .floating("AssiQuan").notNull()
        .primaryKey({"InOutMainID", "MNumber", "WhCode", "MArea", "BatchNum", "PrjCode", "GradeCode",
                     "AssiUnitCode"});
    // clang-format on
}

QVector<Table> tables()
{
    QVector<Table> t;
    t.append(gyInOutMain());
    t.append(gyInOutSub());
    t.append(kfBatch());
    t.append(kfStartMain());
    t.append(kfStartSub());
    t.append(kfNowQuan());
    t.append(kfNowQuanMove());
    return t;
}

QVector<ViewDef> views()
{
    return {
        // One row per source line of a batch: receipt lines of stock documents (IsQc 1) and
        // opening-stock lines (IsQc 0). IsCk is 0 while the line has something left to issue.
        {QStringLiteral("kf_V_Batch"),
         QStringLiteral(
             "SELECT b.WhCode, b.MNumber, b.BatchNum, b.FatherTableNum, b.SubTableNum, b.isqc AS IsQc, "
             "CASE WHEN COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.AddupIssueQuan, 0) > 0 THEN 0 ELSE 1 END AS IsCk, "
             "b.inprice AS inPrice, b.OutGasQuan, b.SellChroma "
             "FROM kf_batch b JOIN Gy_InOutSub s ON s.InOutMainID = b.FatherTableNum AND s.InOutSubID = b.SubTableNum "
             "WHERE b.isqc <> 0 "
             "UNION ALL "
             "SELECT b.WhCode, b.MNumber, b.BatchNum, b.FatherTableNum, b.SubTableNum, b.isqc AS IsQc, "
             "CASE WHEN COALESCE(s.Quan, 0) - COALESCE(s.IssueQuan, 0) > 0 THEN 0 ELSE 1 END AS IsCk, "
             "b.inprice AS inPrice, b.OutGasQuan, b.SellChroma "
             "FROM kf_batch b JOIN Kf_StartSub s ON s.StartMainId = b.FatherTableNum AND s.StartSubId = b.SubTableNum "
             "WHERE b.isqc = 0")},
        // Current stock with names, prices and the storage limits that hold for the position
        // (the material's limits).
        {QStringLiteral("KF_V_NowQuannew"),
         QStringLiteral(
             "SELECT q.NowQuanID, q.MNumber, q.WhCode, q.MArea, q.BatchNum, q.PrjCode, q.GradeCode, q.AssiUnitCode, "
             "q.EndQuan, q.AssiQuan, w.WhName, a.MAreaName, m.MName, m.model AS Model, m.primaryunitname AS "
             "PrimaryUnitName, m.invsortcode AS InvSortCode, m.highstorage AS HighStorage, m.lowstorage AS LowStorage, "
             "m.avgpurprice, m.gdh, m.IsDgtMnumber, m.DgtSupplierCode AS SupplierCode, '' AS SupplierName "
             "FROM Kf_NowQuan q "
             "LEFT JOIN Gy_Material m ON m.MNumber = q.MNumber "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = q.WhCode "
             "LEFT JOIN KF_MArea a ON a.MArea = q.MArea")},
        // The warehouses each operator may use, with the warehouse's columns.
        {QStringLiteral("KF_V_WhLimit"),
         QStringLiteral(
             "SELECT l.czybm AS Czybm, w.WhCode, w.WhName, w.Whprofix, w.deptcode, w.ishqgl, w.pricemode AS PriceMode, "
             "w.EndDealFlagWh, w.EndDealFlagChhs, w.FreezeFlag "
             "FROM Gy_Whlimit l JOIN Gy_Warehouse w ON w.WhCode = l.whcode")},
    };
}

// Layout rows of the warehouse frame's own windows: the list of the
// accounting item lookup (code, name, quantity mark, unit).
void seedWarehouseFrameLayouts(Connection& conn)
{
    const QString grid = QStringLiteral("cwzz_item");
    gridSettings(conn, grid, {.beginCol = 0});
    const QVector<ListColumn> cols = {{"001", "项目编码", "ItemCode", 1500},
                                      {"002", "项目名称", "ItemName", 2500},
                                      {"003", "数量核算", "QuantityFlag", 900},
                                      {"004", "计量单位", "Measure", 900}};
    // The columns carry no default widths.
    gridColumns(conn, grid, cols, [](const ListColumn& c) {
        return GridColumn {.key = c.key, .title = c.title, .field = c.field, .width = c.width, .alignment = kAlignLeft};
    });
}

void seed(Connection& conn, const TemplateOptions&) { seedWarehouseFrameLayouts(conn); }

}   // namespace

TemplateModule warehouseModule() { return {QStringLiteral("warehouse"), tables, views, seed}; }

}   // namespace qorv::account
