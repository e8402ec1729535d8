// The purchasing library's own tables, views, procedures' tables and seed rows.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Purchase invoices are written outside the suite; the suite reads them (the
// opening close, the material receipts and the settlements) and writes only
// the settlement marks of the header and the settlement columns of the lines.
Table cgInvoiceMain()
{
    // clang-format off
    return Table("Cg_InvoiceMain")
        .integer("InvoiceMainID").notNull()
        .varchar("InvoiceNum", 30)
        .date("InvoiceDate")
        .varchar("SupplierCode", 20)
        .varchar("DeptCode", 20)
        .varchar("PersonCode", 20)
        .varchar("ProjectCode", 20)
        .varchar("ForeignCurrCode", 10).references("Gy_ForeignCurrency", "ForeignCurrCode")
        .decimal("ExchangeRate", 18, 8).defaultValue(1)
        .integer("KjYear")
        .integer("Period")
        .nvarchar("Maker", 30)
        .nvarchar("Checker", 30)
        .smallint("PeriodStarFlag").notNull().defaultValue(0)   // 1: an opening invoice
        .smallint("apbookflag").notNull().defaultValue(0)       // 1: posted to payables
        .date("BanlanceDate")
        .integer("BanlanPeriod")
        .integer("BanlanKjYear")
        .nvarchar("Remark", 200)
        .primaryKey({"InvoiceMainID"})
        .index({"InvoiceNum"});
    // clang-format on
}

Table cgInvoiceSub()
{
    // clang-format off
    return Table("Cg_InvoiceSub")
        .integer("InvoiceMainID").notNull()
        .integer("InvoiceSubID").notNull()
        .varchar("MNumber", 30)
        .decimal("Quantity", 18, 6).defaultValue(0)
        .decimal("PlanPrice", 18, 6).defaultValue(0)
        .decimal("UnitPrice", 18, 6).defaultValue(0)
        .decimal("MoneyYb", 18, 2).defaultValue(0)
        .decimal("MoneyBb", 18, 2).defaultValue(0)
        .decimal("TaxMoneyBb", 18, 2).defaultValue(0)
        .decimal("TotalMoneyBb", 18, 2).defaultValue(0)
        .smallint("IsCharge").notNull().defaultValue(0)         // 1: a charge line (freight ...)
        .decimal("InreasonWasteQuan", 18, 6).defaultValue(0)
        .decimal("NotinreasonWasteQuan", 18, 6).defaultValue(0)
        .decimal("NotinreasonWasteMoney", 18, 2).defaultValue(0)
        .decimal("DistributeCharge", 18, 2).defaultValue(0)
        .primaryKey({"InvoiceMainID", "InvoiceSubID"});
    // clang-format on
}

// Purchase orders (bill code 1102). The entry form writes the columns of its header boxes; the
// further columns are the order's conditions that the list and the receipt notices read, left at
// their defaults by the form. Checker (audited) and CloseMan (closed) are the order's state:
// empty while not in that state.
Table cgOrderFormMain()
{
    // clang-format off
    return Table("Cg_OrderFormMain")
        .integer("OrderFormMainID").notNull()
        .varchar("OrderFormNum", 30)
        .date("OrderFormDate")
        .varchar("SupplierCode", 20)
        .varchar("PersonCode", 20)
        .varchar("DeptCode", 20)
        .nvarchar("ArriveAddress", 100)
        .nvarchar("Remark", 200)
        .nvarchar("Maker", 60)
        .nvarchar("Checker", 60).defaultValue(QStringLiteral(""))
        .nvarchar("CloseMan", 60).defaultValue(QStringLiteral(""))
        .date("ConsignmentDate")
        .nvarchar("lxr", 30)
        .nvarchar("fhone", 30)
        .nvarchar("fax", 30)
        .date("makeDate")
        .smallint("KjYear")
        .smallint("Period")
        .text("dremark")
        .varchar("ForeignCurrCode", 10)
        .varchar("OrderTypeCode", 20)
        .varchar("PayCode", 20)
        .varchar("ProjectCode", 30)
        .varchar("PurSortCode", 20)
        .varchar("TransferWayCode", 20)
        .varchar("PurPlanMainID", 20)
        .varchar("PurPlanNum", 30)
        .varchar("OldOrderNum", 30)
        .varchar("CompactMainID", 20)
        .varchar("CompactNum", 30)
        .primaryKey({"OrderFormMainID"})
        .index({"OrderFormNum"}, true)
        .index({"OrderFormDate"});
    // clang-format on
}

// Order lines, numbered from 1 in the order's grid order. AddupNoticeQuan is what saved receipt
// notices took from the line (the save refuses more than the line's Quantity), AddupArriveQuan
// what audited ones noted as arrived.
Table cgOrderFormSub()
{
    // clang-format off
    return Table("Cg_OrderFormSub")
        .integer("OrderFormMainID").notNull().references("Cg_OrderFormMain", "OrderFormMainID")
        .integer("OrderFormSubID").notNull()
        .varchar("MNumber", 30).notNull().references("Gy_Material", "MNumber")
        .decimal("Quantity", 18, 6).defaultValue(0)
        .decimal("PriceYb", 18, 6).defaultValue(0)
        .decimal("MoneyYb", 18, 2).defaultValue(0)
        .nvarchar("OverdueCause", 100)
        .varchar("CheckType", 2)
        .smallint("IsFew").defaultValue(0)
        .decimal("AddupArriveQuan", 18, 6).notNull().defaultValue(0)
        .decimal("AddupNoticeQuan", 18, 6).notNull().defaultValue(0)
        .primaryKey({"OrderFormMainID", "OrderFormSubID"})
        .index({"MNumber"});
    // clang-format on
}

// Purchase types: a code and a name tied to one receipt class; receipt notices and stock
// documents keep the type's code in PurTypeCode.
Table cgPurType()
{
    // clang-format off
    return Table("Cg_PurType")
        .varchar("PurTypeCode", 20).notNull()
        .nvarchar("PurTypeName", 50)
        .varchar("InOutClassCode", 20)
        .primaryKey({"PurTypeCode"})
        .searchIndex({"PurTypeCode", "PurTypeName"});
    // clang-format on
}

// Purchase plans (bill code 1101) are written outside the suite; receipt and return notices are
// filled from them (an audited plan: transmitter filled, not split or united).
Table cgPurPlanMain()
{
    // clang-format off
    return Table("Cg_PurPlanMain")
        .integer("PurPlanMainID").notNull()
        .varchar("PurPlanNum", 30)
        .date("PurPlanDate")
        .smallint("kjYear")
        .smallint("Period")
        .nvarchar("PurPlanType", 30)
        .varchar("DeptCode", 20)
        .varchar("SupplierCode", 20)
        .smallint("SplitUniteFlag").notNull().defaultValue(0)
        .nvarchar("transmitter", 60)
        .nvarchar("Maker", 60)
        .nvarchar("Remark", 200)
        .primaryKey({"PurPlanMainID"})
        .index({"PurPlanNum"});
    // clang-format on
}

Table cgPurPlanSub()
{
    // clang-format off
    return Table("Cg_PurPlanSub")
        .integer("PurPlanMainID").notNull().references("Cg_PurPlanMain", "PurPlanMainID")
        .integer("PurPlanSubID").notNull()
        .varchar("MNumber", 30).notNull().references("Gy_Material", "MNumber")
        .decimal("Quantity", 18, 6).defaultValue(0)
        .date("NeedDate")
        .primaryKey({"PurPlanMainID", "PurPlanSubID"});
    // clang-format on
}

QVector<Table> tables()
{
    QVector<Table> t;
    t.append(cgPurType());
    t.append(cgInvoiceMain());
    t.append(cgInvoiceSub());
    t.append(cgOrderFormMain());
    t.append(cgOrderFormSub());
    t.append(cgPurPlanMain());
    t.append(cgPurPlanSub());
    return t;
}

QVector<ViewDef> views()
{
    return {
        // One row per purchase type with the name of its receipt class.
        {QStringLiteral("Cg_V_PurType"),
         QStringLiteral("SELECT t.PurTypeCode, t.PurTypeName, t.InOutClassCode, c.InOutClassName "
                        "FROM Cg_PurType t LEFT JOIN Gy_InOutClass c ON c.InOutClassCode = t.InOutClassCode")},
        // One row per order line with the order's header and the names of its codes. The state
        // columns read empty when they have no value; StoredChecker and StoredCloseMan keep them as
        // stored, for the list's state choices.
        {QStringLiteral("Cg_V_OrderForm"),
         QStringLiteral(
             "SELECT m.OrderFormMainID, m.OrderFormNum, m.OrderFormDate, m.SupplierCode, sp.suppliername AS "
             "SupplierName, m.PersonCode, p.PersonName, m.DeptCode, d.DeptName, m.ArriveAddress, m.Remark, "
             "COALESCE(m.Maker, '') AS Maker, COALESCE(m.Checker, '') AS Checker, COALESCE(m.CloseMan, '') "
             "AS CloseMan, m.Checker AS StoredChecker, m.CloseMan AS StoredCloseMan, "
             "m.ConsignmentDate, m.lxr, m.fhone, m.fax, m.makeDate, m.KjYear, m.Period, m.dremark, "
             "m.ForeignCurrCode, m.OrderTypeCode, m.PayCode, m.ProjectCode, "
             "pj.PrjName AS prjname, m.PurSortCode, m.TransferWayCode, tw.TransferWayName, m.PurPlanMainID, "
             "m.PurPlanNum, m.OldOrderNum, m.CompactMainID, m.CompactNum, "
             "s.OrderFormSubID, s.MNumber, mt.MName, mt.model AS Model, mt.primaryunitname AS PrimaryUnitName, "
             "mt.purunitname AS PurUnitName, s.Quantity, s.PriceYb, s.MoneyYb, s.OverdueCause, s.CheckType, "
             "s.IsFew, s.AddupArriveQuan, s.AddupNoticeQuan, "
             // An order's price is what is paid: it keeps no tax apart, nor an auxiliary quantity.
             "s.PriceYb AS TaxPriceYb, s.MoneyYb AS MoneyTotalYb, 0 AS AssiQuan "
             "FROM Cg_OrderFormMain m JOIN Cg_OrderFormSub s ON s.OrderFormMainID = m.OrderFormMainID "
             "LEFT JOIN Gy_Material mt ON mt.MNumber = s.MNumber "
             "LEFT JOIN Gy_Supplier sp ON sp.suppliercode = m.SupplierCode "
             "LEFT JOIN Gy_Person p ON p.PersonCode = m.PersonCode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = m.DeptCode "
             "LEFT JOIN Gy_Project pj ON pj.PrjCode = m.ProjectCode "
             "LEFT JOIN Gy_TransferWay tw ON tw.TransferWayCode = m.TransferWayCode")},
        // One row per purchase plan with the names of its codes (the plans a notice is filled
        // from: SplitUniteFlag 0 and a transmitter).
        {QStringLiteral("Cg_V_PlanBill"),
         QStringLiteral(
             "SELECT m.PurPlanMainID, m.kjYear, m.Period, m.PurPlanNum, m.PurPlanDate, m.PurPlanType, m.DeptCode, "
             "d.DeptName, m.SupplierCode, sp.suppliername AS SupplierName, m.SplitUniteFlag, m.transmitter, m.Maker "
             "FROM Cg_PurPlanMain m LEFT JOIN Gy_Department d ON d.DeptCode = m.DeptCode "
             "LEFT JOIN Gy_Supplier sp ON sp.suppliercode = m.SupplierCode")},
        // One row per plan line with the plan's supplier and the material's purchase columns.
        {QStringLiteral("Cg_V_PlanForPurRecipt"),
         QStringLiteral(
             "SELECT m.PurPlanMainID, m.PurPlanNum, m.SupplierCode, sp.suppliername AS SupplierName, s.PurPlanSubID, "
             "s.MNumber AS Mnumber, mt.MName AS Mname, mt.model AS model, mt.purunitname AS PurUnitName, s.Quantity, "
             "mt.checktype AS CheckType, mt.IsDevChk AS isdevchk, mt.isfew AS IsFew, mt.ispcgl AS Ispcgl "
             "FROM Cg_PurPlanMain m JOIN Cg_PurPlanSub s ON s.PurPlanMainID = m.PurPlanMainID "
             "LEFT JOIN Gy_Material mt ON mt.MNumber = s.MNumber "
             "LEFT JOIN Gy_Supplier sp ON sp.suppliercode = m.SupplierCode")},
        // The purchasable materials with each of their auxiliary units (one row per unit, the
        // default unit with defaultflag 1); a material without units has one row, defaultflag 1.
        {QStringLiteral("cg_v_Material"),
         QStringLiteral(
             "SELECT m.MNumber, m.MName, m.model AS Model, m.purunitname AS PurUnitName, m.stopflag AS STOPFLAG, "
             "m.ispurchase AS IsPurchase, CASE WHEN u.mnumber IS NULL THEN 1 ELSE u.DefaultFlag END AS defaultflag, "
             "m.checktype AS CheckType, m.isfew AS IsFew, m.IsDevChk AS isdevchk, m.ispcgl AS Ispcgl, "
             "u.AssiUnitName, u.AssiUnitCode AS assiunitcode, u.ConverRate1, u.ConverRate2 "
             "FROM Gy_Material m LEFT JOIN Gy_UnitConver u ON u.mnumber = m.MNumber")},
    };
}

// A header box of a document window: its caption, whether it takes input, a date (data type 7)
// or a text of `length` (0: 10 for a date, else 100), whether it must be filled, and the check
// of a typed value (its code and name fields, its refusal) with the box's lookup.
// The checks of the purchasing code boxes, each taking the typed code or name ("@").
constexpr const char* kPurTypeCheck =
    "SELECT PurTypeCode, PurTypeName FROM Cg_PurType WHERE PurTypeCode = @ OR PurTypeName = @";
constexpr const char* kTransferWayCheck =
    "SELECT TransferWayCode, TransferWayName FROM Gy_TransferWay WHERE TransferWayCode = @ OR TransferWayName = @";
constexpr const char* kTranCompanyCheck =
    "SELECT TranCompanyCode, TranCompanyName FROM Gy_TransferCompany WHERE TranCompanyCode = @ OR TranCompanyName = @";

struct HeaderBox
{
    int index;
    const char* caption;
    int enabled;
    int dataType;
    int length;
    int notAllowEmpty;
    const char* check = nullptr;
    const char* codeField = nullptr;
    const char* nameField = nullptr;
    const char* error = nullptr;
    const char* lookup = nullptr;
};

// The box's row in the text group, in tab order `tab`, at (left, top) twips.
void headerBox(Connection& conn, const QString& group, const HeaderBox& b, int tab, int left, int top)
{
    const bool date = b.dataType == 7;
    TextBox box = headerBoxAt(b, tab, left, top, 2600);
    if (!b.length)
        box.length = date ? 10 : 100;
    box.showCodeName = b.check ? 1 : 0;
    textBox(conn, group, judgedBox(box, b, date ? 2 : (b.check ? 1 : 0)));
}

// The purchase order window's layout: its bill design, header boxes 0-13 (the save writes each
// into its column, so the indexes are fixed) and its line grid, whose columns "001"-"008" stand
// from BeginCol 13 with the line's rate split in the hidden columns 1-4.
void seedOrderLayout(Connection& conn)
{
    billDesign(conn,
               {"1102", QStringLiteral("采购订单"), QStringLiteral("采购订单"), "cg", 9000, "Cg_OrderInput",
                "Cg_OrderInput", "Cg_OrderInput"});
    pageSetup(conn, "Cg_OrderInput", "采购订单");

    lookupOnce(conn, "Cg_MaterialHelp", "采购物料参照",
               QStringLiteral("SELECT MNumber, MName FROM Gy_Material WHERE stopflag = 0 AND ispurchase = 1 "
                              "AND (MNumber LIKE @ OR MName LIKE @) ORDER BY MNumber"),
               {{"001", "物料编码", "MNumber", 1500}, {"002", "物料名称", "MName", 2500}});
    lookupOnce(conn, "Cg_SupplierHelp", "供应商参照",
               QStringLiteral("SELECT suppliercode, suppliername FROM Gy_Supplier "
                              "WHERE suppliercode LIKE @ OR suppliername LIKE @ ORDER BY suppliercode"),
               {{"001", "供应商编码", "suppliercode", 1500}, {"002", "供应商名称", "suppliername", 2500}});

    struct Placed
    {
        int column, row;
        HeaderBox box;
    };
    const int columns[] = {1100, 5300, 9500};
    const Placed boxes[] = {
        {0, 0, {1, "订单号", 0, 0, 30, 0}},
        {1, 0, {0, "订购日期", 1, 7, 10, 1}},
        {2, 0, {13, "制单日期", 1, 7, 10, 0}},
        {0,
         1,
         {2, "供应商", 1, 0, 100, 0,
          "SELECT suppliercode, suppliername FROM Gy_Supplier WHERE suppliercode = @ OR suppliername = @",
          "suppliercode", "suppliername", "此供应商不存在!", "Cg_SupplierHelp"}},
        {1,
         1,
         {3, "采购员", 1, 0, 30, 0, kPersonCheck, "PersonCode", "PersonName", "采购员不存在,请重新输入!",
          "Cg_PersonHelp"}},
        {2, 1, {9, "交货日期", 1, 7, 10, 0}},
        {0, 2, {10, "联系人", 1, 0, 30, 0}},
        {1, 2, {11, "电话", 1, 0, 30, 0}},
        {2, 2, {12, "传真", 1, 0, 30, 0}},
        {0, 3, {4, "交货地点", 1, 0, 100, 0}},
        {1, 3, {5, "备注", 1, 0, 200, 0}},
        {0, 4, {6, "制单人", 0, 0, 30, 0}},
        {1, 4, {7, "审核人", 0, 0, 30, 0}},
        {2, 4, {8, "完成人", 0, 0, 30, 0}},
    };
    int tab = 0;
    for (const Placed& p : boxes)
        headerBox(conn, QStringLiteral("Cg_OrderInput"), p.box, tab++, columns[p.column], 1100 + p.row * 360);

    const QString grid = QStringLiteral("Cg_OrderInput");
    gridSettings(conn, grid, {.beginCol = 13, .assistantRows = 1, .saveHelpWidth = 1, .deleteRowAsk = 1, .showSum = 1});
    struct Column
    {
        const char* key;
        const char* title;
        const char* field;
        int width;
        int edit;
        int dataType;   // 8 amount, 9 quantity, 10 price
        int sum;
        int notAllowEmpty;
        const char* emptyMessage = nullptr;
    };
    const Column lineColumns[] = {
        {"001", "物料编码", "MNumber", 1300, 1, 0, 0, 1, "物料编码不能为空!"},
        {"002", "物料名称", "MName", 1800, 0, 0, 0, 0},
        {"003", "规格型号", "Model", kNameWidth, 0, 0, 0, 0},
        {"004", "单位", "PurUnitName", 800, 0, 0, 0, 0},
        {"005", "数量", "Quantity", 1100, 1, 9, 1, 2, "数量不能为零!"},
        {"006", "单价", "PriceYb", 1000, 1, 10, 0, 0},
        {"007", "金额", "MoneyYb", 1200, 1, 8, 1, 0},
        {"008", "延期原因", "OverdueCause", 1800, 1, 0, 0, 0},
    };
    int id = 1;
    for (const Column& c : lineColumns) {
        gridColumn(conn, grid,
                   figureColumn({.key = c.key,
                                 .id = id++,
                                 .title = c.title,
                                 .field = c.field,
                                 .width = c.width,
                                 .defaultWidth = c.width,
                                 .dataType = c.dataType,
                                 .edit = c.edit,
                                 .helpFlag = QByteArray(c.key) == "001",
                                 .helpCode = QByteArray(c.key) == "001" ? QVariant(QStringLiteral("Cg_MaterialHelp"))
                                                                        : QVariant(),
                                 .sum = c.sum,
                                 .notAllowEmpty = c.notAllowEmpty,
                                 .emptyMessage = utf8OrNull(c.emptyMessage)}));
    }
}

// The receipt notice (1104, "Cg_GoodsInput") and the return notice (1105, "Cg_GoodsOutput")
// windows' layouts: bill designs, header boxes (the save writes each into its column, so the
// indexes are fixed) and line grids from BeginCol 6 (positions 1 inspection flag, 2 batch flag,
// 5 auxiliary unit code). The source boxes (the plan and the order of both notices, the receipt
// notice of a return) take the number of an audited source and keep its id in the tag.
void seedNoticeLayouts(Connection& conn)
{
    lookupOnce(conn, "Cg_OrderHelp", "采购订单参照",
               QStringLiteral("SELECT OrderFormMainID, OrderFormNum, SupplierCode FROM Cg_OrderFormMain "
                              "WHERE TRIM(COALESCE(Checker, '')) <> '' AND TRIM(COALESCE(CloseMan, '')) = '' "
                              "AND OrderFormNum LIKE @ ORDER BY OrderFormNum"),
               {{"001", "订单号", "OrderFormNum", 1800}});
    lookupOnce(conn, "Cg_PlanHelp", "采购计划参照",
               QStringLiteral("SELECT PurPlanMainID, PurPlanNum FROM Cg_V_PlanBill WHERE SplitUniteFlag = 0 "
                              "AND TRIM(COALESCE(transmitter, '')) <> '' AND PurPlanNum LIKE @ ORDER BY PurPlanNum"),
               {{"001", "采购计划号", "PurPlanNum", 1800}});
    lookupOnce(conn, "Cg_PurReciptHelp", "收料通知单参照",
               QStringLiteral("SELECT PurReciptMainID, PurReciptNum FROM Cg_PurReciptMain WHERE BillCode = '1104' "
                              "AND TRIM(COALESCE(Checker, '')) <> '' AND PurReciptNum LIKE @ ORDER BY PurReciptNum"),
               {{"001", "收料通知单号", "PurReciptNum", 1800}});
    lookupOnce(conn, "Cg_AssiUnitHelp", "辅助单位参照",
               QStringLiteral("SELECT AssiUnitCode, AssiUnitName, mnumber FROM Gy_UnitConver WHERE AssiUnitName LIKE @ "
                              "ORDER BY AssiUnitCode"),
               {{"001", "辅助单位编码", "AssiUnitCode", 1500}, {"002", "辅助单位名称", "AssiUnitName", 1800}});
    lookupOnce(conn, "Cg_PurTypeHelp", "采购类型参照",
               QStringLiteral("SELECT PurTypeCode, PurTypeName FROM Cg_PurType WHERE PurTypeCode LIKE @ "
                              "OR PurTypeName LIKE @ ORDER BY PurTypeCode"),
               {{"001", "采购类型编码", "PurTypeCode", 1500}, {"002", "采购类型名称", "PurTypeName", 2500}});
    lookupOnce(
        conn, "Cg_TransferWayHelp", "运输方式参照",
        QStringLiteral("SELECT TransferWayCode, TransferWayName FROM Gy_TransferWay WHERE TransferWayCode LIKE @ "
                       "OR TransferWayName LIKE @ ORDER BY TransferWayCode"),
        {{"001", "运输方式编码", "TransferWayCode", 1500}, {"002", "运输方式名称", "TransferWayName", 2500}});
    lookupOnce(conn, "Cg_TranCompanyHelp", "承运单位参照",
               QStringLiteral("SELECT TranCompanyCode, TranCompanyName FROM Gy_TransferCompany "
                              "WHERE TranCompanyCode LIKE @ OR TranCompanyName LIKE @ ORDER BY TranCompanyCode"),
               {{"001", "承运单位编码", "TranCompanyCode", 1500}, {"002", "承运单位名称", "TranCompanyName", 2500}});
    lookupOnce(conn, "Cg_ProjectHelp", "项目参照",
               QStringLiteral("SELECT PrjCode, PrjName FROM Gy_Project WHERE PrjCode LIKE @ OR PrjName LIKE @ "
                              "ORDER BY PrjCode"),
               {{"001", "项目编码", "PrjCode", 1500}, {"002", "项目名称", "PrjName", 2500}});
    const char* supplierCheck =
        "SELECT suppliercode, suppliername FROM Gy_Supplier WHERE suppliercode = @ OR suppliername = @";
    const char* orderCheck = "SELECT OrderFormMainID, OrderFormNum FROM Cg_OrderFormMain WHERE OrderFormNum = @ "
                             "AND TRIM(COALESCE(Checker, '')) <> '' AND TRIM(COALESCE(CloseMan, '')) = ''";
    const char* planCheck = "SELECT PurPlanMainID, PurPlanNum FROM Cg_V_PlanBill WHERE PurPlanNum = @ "
                            "AND SplitUniteFlag = 0 AND TRIM(COALESCE(transmitter, '')) <> ''";
    const char* noticeCheck = "SELECT PurReciptMainID, PurReciptNum FROM Cg_PurReciptMain WHERE PurReciptNum = @ "
                              "AND BillCode = '1104' AND TRIM(COALESCE(Checker, '')) <> ''";
    const auto boxes = [&](const QString& group, const QVector<HeaderBox>& list) {
        int tab = 0;
        for (const HeaderBox& b : list) {
            headerBox(conn, group, b, tab, 1100 + (tab % 3) * 4200, 1100 + (tab / 3) * 360);
            ++tab;
        }
    };
    using Column = LineColumn;
    const auto columns = [&](const QString& grid, const QVector<Column>& list) {
        gridSettings(conn, grid,
                     {.beginCol = 6, .assistantRows = 1, .saveHelpWidth = 1, .deleteRowAsk = 1, .showSum = 1});
        lineColumns(conn, grid, list);
    };

    billDesign(conn,
               {"1104", QStringLiteral("收料通知单"), QStringLiteral("收料通知单"), "cg", 9000, "Cg_GoodsInput",
                "Cg_GoodsInput", "Cg_GoodsInput"});
    pageSetup(conn, "Cg_GoodsInput", "收料通知单");
    // Boxes 6-11, alike on both notices: department, person, warehouse, receipt class,
    // transport way and carrier, each with its check and lookup.
    const QVector<HeaderBox> middle {
        {6, "部门", 1, 0, 0, 0, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!", "Gy_Department_help"},
        {7, "业务员", 1, 0, 0, 0, kPersonCheck, "PersonCode", "PersonName", "此职员不存在!", "gy_person"},
        {8, "仓库", 1, 0, 0, 0, kWarehouseCheck, "WhCode", "WhName", "此仓库不存在!"},
        {9, "收发类别", 1, 0, 0, 0, kInOutClassCheck, "InOutClassCode", "InOutClassName", "此收发类别不存在!",
         "Cg_InOutClassHelp"},
        {10, "运输方式", 1, 0, 0, 0, kTransferWayCheck, "TransferWayCode", "TransferWayName", "此运输方式不存在!",
         "Cg_TransferWayHelp"},
        {11, "承运单位", 1, 0, 0, 0, kTranCompanyCheck, "TranCompanyCode", "TranCompanyName", "此承运单位不存在!",
         "Cg_TranCompanyHelp"},
    };
    boxes(QStringLiteral("Cg_GoodsInput"),
          QVector<HeaderBox> {
              {0, "收料日期", 1, 7, 0, 1},
              {1, "单据号", 0, 0, 0, 0},
              {2, "采购计划", 1, 0, 0, 0, planCheck, "PurPlanMainID", "PurPlanNum", "此采购计划不存在或未审核!",
               "Cg_PlanHelp"},
              {3, "采购订单", 1, 0, 0, 0, orderCheck, "OrderFormMainID", "OrderFormNum", "此采购订单不存在或未审核!",
               "Cg_OrderHelp"},
              {4, "供应商", 1, 0, 0, 1, supplierCheck, "suppliercode", "suppliername", "此供应商不存在!",
               "Cg_SupplierHelp"},
              {5, "采购类型", 1, 0, 0, 0, kPurTypeCheck, "PurTypeCode", "PurTypeName", "此采购类型不存在!",
               "Cg_PurTypeHelp"},
          } + middle
              + QVector<HeaderBox> {
                  {12, "备注", 1, 0, 0, 0},
                  {13, "制单人", 0, 0, 0, 0},
                  {14, "审核人", 0, 0, 0, 0},
                  {15, "记帐人", 0, 0, 0, 0},
                  {16, "合同", 0, 0, 0, 0},
                  {17, "项目", 1, 0, 0, 0, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!", "Cg_ProjectHelp"},
                  {18, "到货日期", 1, 7, 0, 0},
                  {19, "卸货地点", 1, 0, 0, 0},
                  {20, "车号", 1, 0, 0, 0}});
    // The columns both notices begin with.
    const QVector<Column> first {
        {"001", "物料编码", 1300, 1, 0, 0, 1, "物料编码不能为空!", "Cg_MaterialHelp"},
        {"002", "物料名称", 1800, 0, 0},
        {"003", "规格型号", kNameWidth, 0, 0},
        {"004", "单位", 700, 0, 0},
        {"005", "批号", 1000, 1, 0},
        {"006", "数量", 1100, 1, 9, 1, 2, "数量不能为零!"},
        {"007", "单价", 1000, 1, 10},
        {"008", "金额", 1200, 1, 8, 1},
    };
    columns(QStringLiteral("Cg_GoodsInput"),
            first
                + QVector<Column> {{"009", "失效日期", 1100, 1, 0},
                                   {"010", "车辆号", 1000, 1, 0},
                                   {"011", "检验方式", 900, 0, 0},
                                   {"012", "检验结果", 900, 0, 0},
                                   {"013", "等级", 700, 0, 0},
                                   {"014", "辅助单位", 900, 1, 0, 0, 0, nullptr, "Cg_AssiUnitHelp"},
                                   {"015", "换算率1", 800, 0, 10},
                                   {"016", "辅助数量", 1000, 1, 9, 1},
                                   {"017", "换算率2", 800, 0, 10},
                                   {"018", "过磅", 600, 1, 0}});
    // The weighing column is a check box (the window ticks it only for a material weighed on receipt).
    conn.exec("UPDATE xt_grid SET BooleanFlag = ? WHERE Grid_Code = 'Cg_GoodsInput' AND ColIndex = '018'", {1});
    // The printed notice: date, number, sources, supplier and the boxes of the middle row, the
    // remark and the signatures; the line's material, quantity, price and amount.
    const QVector<const char*> printedColumns {"001", "002", "003", "004", "005", "006", "007", "008"};
    printLayout(conn, "Cg_GoodsInput", "Cg_GoodsInput", "收料通知单", {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14},
                printedColumns, {});

    billDesign(conn,
               {"1105", QStringLiteral("退货通知单"), QStringLiteral("退货通知单"), "cg", 9000, "Cg_GoodsOutput",
                "Cg_GoodsOutput", "Cg_GoodsOutput"});
    pageSetup(conn, "Cg_GoodsOutput", "退货通知单");
    boxes(QStringLiteral("Cg_GoodsOutput"),
          QVector<HeaderBox> {
              {0, "退货日期", 1, 7, 0, 1},
              {1, "单据号", 0, 0, 0, 0},
              {2, "收料通知单", 1, 0, 0, 0, noticeCheck, "PurReciptMainID", "PurReciptNum",
               "此收料通知单不存在或未审核!", "Cg_PurReciptHelp"},
              {3, "采购计划", 1, 0, 0, 0, planCheck, "PurPlanMainID", "PurPlanNum", "此采购计划不存在或未审核!",
               "Cg_PlanHelp"},
              {4, "采购订单", 1, 0, 0, 0, orderCheck, "OrderFormMainID", "OrderFormNum", "此采购订单不存在或未审核!",
               "Cg_OrderHelp"},
              {5, "供应商", 1, 0, 0, 1, supplierCheck, "suppliercode", "suppliername", "此供应商不存在!",
               "Cg_SupplierHelp"},
          } + middle
              + QVector<HeaderBox> {
                  {12, "退货原因", 1, 0, 0, 0},
                  {13, "备注", 1, 0, 0, 0},
                  {14, "制单人", 0, 0, 0, 0},
                  {15, "审核人", 0, 0, 0, 0},
                  {16, "记帐人", 0, 0, 0, 0},
                  {17, "合同", 0, 0, 0, 0},
                  {18, "项目", 1, 0, 0, 0, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!", "Cg_ProjectHelp"}});
    columns(QStringLiteral("Cg_GoodsOutput"),
            first
                + QVector<Column> {{"009", "车辆号", 1000, 1, 0},
                                   {"010", "辅助单位", 900, 1, 0, 0, 0, nullptr, "Cg_AssiUnitHelp"},
                                   {"011", "换算率1", 800, 0, 10},
                                   {"012", "辅助数量", 1000, 1, 9, 1},
                                   {"013", "换算率2", 800, 0, 10}});
    printLayout(conn, "Cg_GoodsOutput", "Cg_GoodsOutput", "退货通知单", {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 14, 15},
                printedColumns, {});
}

// A box of a condition dialog: plain text, a date (the calendar and the date check), a number,
// or a code box that shows the name and keeps the code in its tag through its lookup or its
// check on OK.
enum QueryBoxKind { Plain, Date, Number, Code };
struct QueryBox
{
    int index;
    const char* caption;
    QueryBoxKind kind = Plain;
    const char* check = nullptr;
    const char* codeField = nullptr;
    const char* nameField = nullptr;
    const char* error = nullptr;
    const char* lookup = nullptr;
};

void queryBoxes(Connection& conn, const QString& group, const QVector<QueryBox>& boxes)
{
    int tab = 0;
    for (const QueryBox& b : boxes) {
        const bool date = b.kind == Date;
        const bool code = b.kind == Code;
        textBox(conn, group,
                judgedBox({.index = b.index,
                           .caption = b.caption,
                           .tabIndex = tab++,
                           .height = 300,
                           .dataType = date       ? 7
                               : b.kind == Number ? 5
                                                  : 0,
                           .length = date ? 10
                               : code     ? 50
                                          : 30,
                           .showCodeName = code ? 1 : 0},
                          b,
                          code       ? 1
                              : date ? 2
                                     : 0));
    }
}

// The code boxes the purchasing dialogs share: each checked into its tag by code or name.
const QueryBox kSupplierBox = {
    0,
    "供应商",
    Code,
    "SELECT suppliercode, suppliername FROM Gy_Supplier WHERE suppliercode = @ OR suppliername = @",
    "suppliercode",
    "suppliername",
    "此供应商不存在!",
    "Cg_SupplierHelp"};
const QueryBox kMaterialBox = {
    0, "物料编码", Code, kMaterialCheck, "MNumber", "MName", "此物料不存在!", "Cg_MaterialHelp"};
const QueryBox kPersonBox = {
    0, "采购员", Code, kPersonCheck, "PersonCode", "PersonName", "采购员不存在,请重新输入!", "Cg_PersonHelp"};
const QueryBox kPurSortBox = {
    0,
    "采购物料分类",
    Code,
    "SELECT PurSortCode, PurSortName FROM Cg_PurSort WHERE PurSortCode = @ OR PurSortName = @",
    "PurSortCode",
    "PurSortName",
    "此采购物料分类不存在!"};
const QueryBox kDeptBox = {0, "部门", Code, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!"};
const QueryBox kPurTypeBox = {0, "采购类型", Code, kPurTypeCheck, "PurTypeCode", "PurTypeName", "此采购类型不存在!"};
const QueryBox kInOutClassBox = {
    0, "收发类别", Code, kInOutClassCheck, "InOutClassCode", "InOutClassName", "此收发类别不存在!"};
const QueryBox kTransferWayBox = {
    0, "运输方式", Code, kTransferWayCheck, "TransferWayCode", "TransferWayName", "此运输方式不存在!"};
const QueryBox kProjectSortBox = {
    0, "项目类型", Code, kProjectSortCheck, "PrjSortCode", "PrjSortName", "此项目类型不存在!"};
const QueryBox kProjectBox = {0, "项目名称", Code, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!"};

// One of the shared boxes at `index` under its own caption.
QueryBox at(int index, QueryBox box, const char* caption = nullptr)
{
    box.index = index;
    if (caption)
        box.caption = caption;
    return box;
}

// The purchase order list's grid (the quantity and the amount summed) and its condition
// dialog's boxes 0-17.
void seedOrderList(Connection& conn)
{
    rowList(conn, QStringLiteral("Cg_OrderList"),
            {{"001", "订单号", kDocumentNumberWidth},
             {"002", "订购日期", kDateWidth},
             {"004", "供应商", kNameWidth},
             {"012", "采购员", kNameWidth},
             {"013", "交货地点", kAddressWidth},
             {"016", "交货日期", kDateWidth},
             {"018", "制单人", kNameWidth},
             {"019", "审核人", kNameWidth},
             {"020", "完成人", kNameWidth},
             {"022", "数量", kTotalWidth, true, true},
             {"023", "单价", kFigureWidth, true},
             {"024", "金额", kTotalWidth, true, true},
             {"026", "逾期原因", 1500},
             {"027", "物料编码", kCodeWidth},
             {"028", "物料名称", kNameWidth},
             {"029", "规格型号", kNameWidth},
             {"030", "采购单位", kNameWidth}},
            true);
    pageSetupOnce(conn, "Cg_OrderList", "采购订单列表");
    queryBoxes(conn, QStringLiteral("Cg_OrderListQuery"),
               {{0, "订购日期", Date},
                {1, "至", Date},
                at(2, kSupplierBox, "供应厂商"),
                {3, "采购单号"},
                {4, "采购物料分类"},
                at(5, kMaterialBox),
                {6, "付款方式"},
                at(7, kTransferWayBox),
                {8, "币种", Code,
                 "SELECT ForeignCurrCode, ForeignCurrName FROM Gy_ForeignCurrency WHERE ForeignCurrCode = @ OR "
                 "ForeignCurrName = @",
                 "ForeignCurrCode", "ForeignCurrName", "此币种不存在!"},
                at(9, kPersonBox),
                {10, "订单类型"},
                {11, "项目类型"},
                {12, "项目名称"},
                {13, "交货日期", Date},
                {14, "至", Date},
                {15, "制单人"},
                {16, "审核人"},
                {17, "完成人"}});
}

// The receipt and return notice lists' grids (quantity and amount summed) and their condition
// dialogs: the material box of these dialogs filters by the code typed, so it is plain text.
void seedNoticeLists(Connection& conn)
{
    rowList(conn, QStringLiteral("Cg_GoodsinputList"),
            {{"001", "收料日期", 1100},
             {"002", "采购类型", 1000},
             {"003", "仓库", 1000},
             {"004", "收料单号", kDocumentNumberWidth},
             {"005", "供应商", 1800},
             {"006", "部门", 1000},
             {"007", "采购员", 800},
             {"008", "订单号", kDocumentNumberWidth},
             {"009", "计划单号", kDocumentNumberWidth},
             {"010", "收发类别", 1000},
             {"011", "备注", 1500},
             {"012", "制单人", 800},
             {"013", "审核人", 800},
             {"014", "记帐人", 800},
             {"015", "物料编码", 1200},
             {"016", "物料名称", 1600},
             {"017", "规格型号", 1000},
             {"018", "采购单位", 800},
             {"019", "批号", 1000},
             {"020", "数量", 1100, true, true, kQuantity},
             {"021", "单价", 1000, true, false, kPrice},
             {"022", "金额", 1200, true, true, kAmount},
             {"023", "合同号", 1300},
             {"024", "存货分类", 1000},
             {"025", "项目类型", 1000},
             {"026", "计量", 600},
             {"027", "检验结果", 1000},
             {"028", "等级", 600},
             {"029", "项目", 1000},
             {"030", "辅助单位", 800},
             {"031", "辅助数量", 1000, true, false, kQuantity},
             {"032", "实收数量", 1100, true, true, kQuantity},
             {"033", "毛重", 900, true},
             {"034", "皮重", 900, true},
             {"035", "净重", 900, true},
             {"036", "车号", 900},
             {"037", "通知数量", 1000, true, false, kQuantity},
             {"038", "扣气", 900, true}},
            true);
    pageSetupOnce(conn, "Cg_GoodsinputList", "收料通知单列表");
    queryBoxes(conn, QStringLiteral("Cg_GoodsInputQuery"),
               {{0, "收料日期", Date},
                {1, "至", Date},
                {2, "收料单号"},
                {3, "合同号"},
                {4, "订单号"},
                at(5, kSupplierBox),
                at(6, kPurSortBox),
                {7, "物料编码"},
                at(8, kDeptBox),
                at(9, kProjectSortBox),
                at(10, kProjectBox),
                at(11, kPurTypeBox)});

    rowList(conn, QStringLiteral("Cg_GoodsOutputList"),
            {{"001", "退货日期", 1100},
             {"002", "仓库", 1000},
             {"003", "退货单号", kDocumentNumberWidth},
             {"004", "收料单号", kDocumentNumberWidth},
             {"005", "供应商", 1800},
             {"006", "部门", 1000},
             {"007", "业务员", 800},
             {"008", "订单号", kDocumentNumberWidth},
             {"009", "计划单号", kDocumentNumberWidth},
             {"010", "收发类别", 1000},
             {"011", "退货原因", 1500},
             {"012", "备注", 1500},
             {"013", "制单人", 800},
             {"014", "审核人", 800},
             {"015", "记帐人", 800},
             {"016", "物料编码", 1200},
             {"017", "物料名称", 1600},
             {"018", "规格型号", 1000},
             {"019", "采购单位", 800},
             {"020", "批号", 1000},
             {"021", "数量", 1100, true, true, kQuantity},
             {"022", "单价", 1000, true, false, kPrice},
             {"023", "金额", 1200, true, true, kAmount},
             {"024", "采购分类", 1000},
             {"025", "车号", 900},
             {"026", "辅助单位", 800},
             {"027", "辅助数量", 1000, true, false, kQuantity},
             {"028", "合同号", 1300}},
            true);
    pageSetupOnce(conn, "Cg_GoodsOutputList", "退货通知单列表");
    queryBoxes(conn, QStringLiteral("Cg_GoodsOutputQuery"),
               {{0, "退货日期", Date},
                {1, "至", Date},
                {2, "退货单号"},
                {3, "收料单号"},
                {4, "计划单号"},
                {5, "订单号", Code, "SELECT OrderFormMainID, OrderFormNum FROM Cg_OrderFormMain WHERE OrderFormNum = @",
                 "OrderFormNum", "OrderFormMainID", "此订单不存在!"},
                at(6, kSupplierBox),
                at(7, kPurSortBox),
                {8, "物料编码"},
                {9, "合同号"},
                at(10, kDeptBox),
                at(11, kProjectSortBox),
                at(12, kProjectBox)});
}

// The purchase receipt reports' grids and condition dialogs.
void seedReceiptReports(Connection& conn)
{
    rowList(conn, QStringLiteral("Cg_PaymentList"),
            {{"001", "收料日期", 1100},
             {"002", "采购类型", 1000},
             {"003", "仓库", 1000},
             {"004", "收料单号", kDocumentNumberWidth},
             {"005", "供应商", 1800},
             {"006", "部门", 1000},
             {"007", "采购员", 800},
             {"008", "订单号", kDocumentNumberWidth},
             {"009", "计划单号", kDocumentNumberWidth},
             {"010", "收发类别", 1000},
             {"011", "备注", 1500},
             {"012", "制单人", 800},
             {"013", "审核人", 800},
             {"014", "记帐人", 800},
             {"015", "物料编码", 1200},
             {"016", "物料名称", 1600},
             {"017", "规格型号", 1000},
             {"018", "采购单位", 800},
             {"019", "批号", 1000},
             {"020", "数量", 1100, true},
             {"021", "单价", 1000, true},
             {"022", "金额", 1200, true},
             {"023", "等级", 600},
             {"024", "采购分类", 1000},
             {"025", "车号", 900},
             {"026", "辅助数量", 1000, true},
             {"027", "辅助单位", 800}},
            false);
    pageSetupOnce(conn, "Cg_PaymentList", "采购收料明细表");
    queryBoxes(conn, QStringLiteral("Cg_PaymentQuery"),
               {{0, "收料通知单号"},
                {1, "计划单号"},
                at(2, kSupplierBox),
                at(3, kPurSortBox),
                {4, "物料编码"},
                {5, "收料日期", Date},
                {6, "至", Date},
                {7, "数量", Number},
                {8, "至", Number},
                {9, "金额", Number},
                {10, "至", Number},
                {11, "订单号"}});

    rowList(conn, QStringLiteral("Cg_ReceiptTotal"),
            {{"001", "供应商编码", 1100},
             {"002", "供应商名称", 1800},
             {"003", "物料编码", 1200},
             {"004", "物料名称", 1600},
             {"005", "规格型号", 1000},
             {"006", "采购单位", 800},
             {"007", "通知数量", 1100, true},
             {"008", "平均单价", 1000, true},
             {"009", "金额", 1200, true},
             {"010", "实收数量", 1100, true},
             {"011", "未结算数量", 1100, true}},
            false);
    pageSetupOnce(conn, "Cg_ReceiptTotal", "采购收料统计表");
    queryBoxes(conn, QStringLiteral("Cg_ReceiptTotalQuery"),
               {{0, "日期", Date},
                {1, "至", Date},
                at(2, kSupplierBox),
                at(3, kPurSortBox),
                at(4, kMaterialBox, "物料名称"),
                at(5, kInOutClassBox),
                at(6, kTransferWayBox),
                at(7, kDeptBox),
                at(8, kPersonBox, "业务员"),
                at(9, kProjectSortBox),
                at(10, kProjectBox)});
}

// The purchase types window: its list and its three boxes (code and name required, the receipt
// class looked up or checked into the tag).
void seedPurTypeSet(Connection& conn)
{
    listGrid(conn, "Cg_PurTypeSet",
             {{"001", "采购类型编码", "PurTypeCode", 1600},
              {"002", "采购类型名称", "PurTypeName", 2400},
              {"003", "入库类别", "InOutClassName", 2400}});
    pageSetupOnce(conn, "Cg_PurTypeSet", "采购类型设置");
    lookupOnce(conn, "Cg_InOutClassHelp", "收发类别参照",
               QStringLiteral("SELECT InOutClassCode, InOutClassName FROM Gy_InOutClass WHERE InOutClassCode LIKE @ "
                              "OR InOutClassName LIKE @ ORDER BY InOutClassCode"),
               {{"001", "收发类别编码", "InOutClassCode", 1500}, {"002", "收发类别名称", "InOutClassName", 2500}});
    cardBoxes(conn, "Cg_PurTypeSet",
              {{0, "采购类型编码", 1755, 240, 3300, 3, 20, 1},
               {1, "采购类型名称", 1755, 630, 3300, 4, 50, 1},
               {2, "入库类别", 1755, 1020, 3300, 5, 50, 0, 1, 0, 0, "Cg_InOutClassHelp", kInOutClassCheck,
                "此收发类别不存在!", "InOutClassCode", "InOutClassName"}});
}

void seed(Connection& conn, const TemplateOptions&)
{
    // The buyer box of the buyer dialog: a staff member looked up or typed by
    // code or name (any text: names are Chinese); the box shows the name and
    // keeps the code in its tag.
    textBox(conn, QStringLiteral("Cg_PlanExecMan"),
            {.caption = "采购员",
             .dataType = 0,
             .length = 20,
             .helpFlag = 1,
             .helpCode = "Cg_PersonHelp",
             .helpManual = 1,
             .judgeType = 1,
             .judgeBase = kPersonCheck,
             .errorMessage = "采购员不存在,请重新输入!",
             .codeField = "PersonCode",
             .nameField = "PersonName",
             .showCodeName = 1});

    // The staff lookup of the buyer box, with its list layout.
    const QString help = QStringLiteral("Cg_PersonHelp");
    lookupRow(conn, help, help,
              QStringLiteral("SELECT PersonCode, PersonName FROM Gy_Person WHERE PersonCode LIKE @ OR "
                             "PersonName LIKE @ ORDER BY PersonCode"),
              QStringLiteral("采购员参照"));
    // The list's settings row leaves the row heights unset.
    listGrid(conn, help, {{"001", "采购员编码", "PersonCode", 1800}, {"002", "采购员名称", "PersonName", 1800}},
             {.fixRowHeight = QVariant(), .dataRowHeight = QVariant()});

    seedOrderLayout(conn);
    seedNoticeLayouts(conn);
    seedOrderList(conn);
    seedNoticeLists(conn);
    seedReceiptReports(conn);
    seedPurTypeSet(conn);
}

}   // namespace

TemplateModule purchasingModule() { return {QStringLiteral("purchasing"), tables, views, seed}; }

}   // namespace qorv::account
