// Sales orders and delivery notes: the sales order's component list, records, materials and
// steps (the work order's tables under the sales order's names, so both families keep the same
// columns), its number register, the delivery note tables with the tables and views its unaudit
// looks at, the print views of a sales order and the stored layout of its contract print.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

#include <algorithm>

namespace qorv::account {

namespace {

// The work order's table `from` (one of `workOrder`, the work order's tables) under the name
// `to`, column for column, its keys and indexes.
Table sameAs(const QVector<Table>& workOrder, const char* from, const char* to)
{
    for (const Table& t : workOrder)
        if (t.name() == QLatin1String(from))
            return t.renamed(QString::fromLatin1(to));
    throw DbError(DbError::Other, QStringLiteral("no work order table %1").arg(QLatin1String(from)));
}

// Delivery notes (BillType 0) and sales returns (BillType 1). returnsource: the delivery note a
// document refers to, a delivery note's own id. Checker: the auditor's operator label.
// AccountOpt: the closing mark of the accounts, PreFlag and ReceiveFlag marks kept with the note.
Table xsConsignBillMain()
{
    // clang-format off
    return Table("Xs_ConsignBillMain")
        .bigint("ConsignBillMainID").notNull()
        .smallint("BillType").notNull().defaultValue(0)
        .varchar("ConsignCode", 30)
        .date("ConsignDate")
        .smallint("ConsignFlag").notNull().defaultValue(0)
        .bigint("returnsource")
        .varchar("returnsourceCode", 30)
        .integer("SellTypeCode")
        // A currency's code as Gy_ForeignCurrency keeps it.
        .varchar("foreigncurrcode", 10)
        .varchar("cuscode", 20)
        .varchar("DeptCode", 20)
        .varchar("PersonCode", 20)
        .nvarchar("ConsignAddress", 200)
        .varchar("storagecode", 20)
        .nvarchar("lxPerson", 50)
        .nvarchar("lxTyope", 50)
        .nvarchar("SendPerson", 50)
        .varchar("TranCompanyCode", 20)
        .nvarchar("VehicleNum", 30)
        .nvarchar("Remark", 200)
        .nvarchar("maker", 60)
        .date("makedate")
        .integer("kjyear")
        .integer("Period")
        .nvarchar("Checker", 60).defaultValue(QStringLiteral(""))
        .nvarchar("AccountOpt", 60)
        .bit("PreFlag").notNull().defaultValue(0)
        .bit("ReceiveFlag").notNull().defaultValue(0)
        .bigint("orderbillmainid")
        // A sales return's own: its sales order, final customer, transport way, fetcher,
        // exchange rate (ConVertFlag 1: base = foreign / rate) and whether money went back.
        .varchar("OrderCode", 30).varchar("FinallyCusCode", 20).varchar("TransferWayCode", 20)
        .nvarchar("fetchperson", 50).floating("exchrate").smallint("ConVertFlag").bit("ReturnMoneyFlag").defaultValue(0)
        .primaryKey({"ConsignBillMainID"})
        .index({"returnsource"})
        .index({"ConsignDate"})
        // A note or return typed by its number, and a return's source note, found by it.
        .index({"ConsignCode"});
    // clang-format on
}

// Delivery note lines, numbered 1, 2 ... within their note; scdh names the work order a line
// ships. emergequantity: what saved stock issues took of the line; invquantity: what invoices did.
Table xsConsignBillSub()
{
    // clang-format off
    return Table("Xs_ConsignBillSub")
        .bigint("ConsignBillMainID")
        .integer("ConsignBillSubID")
        .varchar("ConsignCode", 30)
        .varchar("wareCode", 30)
        .floating("quantity")
        .varchar("scdh", 30)
        .floating("taxUnitPrice")
        .floating("wholeMoney")
        .nvarchar("remark", 200)
        .floating("emergequantity").defaultValue(0)
        .floating("invquantity").defaultValue(0)
        // A sales return line's amounts, base-currency values and auxiliary unit; backquantity:
        // what returns took of a delivery line; returnsourcesub: the delivery line a return line
        // is made from.
        .floating("RecQuantity").floating("taxMoney").floating("consignMoney").floating("taxrate").floating("unitPrice")
        .floating("consultcost").floating("CapitalTaxUnitPrice").floating("capitalUnitPrice").floating("capitalTax")
        .floating("capitalWhole").floating("capitalMoney").floating("AssiQuan").floating("ConverRate1")
        .floating("ConverRate2").varchar("Assiunitcode", 20).floating("backquantity").defaultValue(0)
        .integer("returnsourcesub")
        // The weighed net weight (written from outside), whether the quantity must be weighed at issue, the thickness.
        .floating("HshNetW").smallint("isMustMetage").defaultValue(0).floating("Thickness")
        .index({"ConsignBillMainID", "ConsignBillSubID"}, true)
        .index({"scdh"});
    // clang-format on
}

// Invoices made from delivery notes (written by the sales invoices).
Table xsInvoiceConsign()
{
    // clang-format off
    return Table("Xs_Invoice_Consign")
        .identity("ID")
        .bigint("InvoiceID")
        .bigint("ConsignBillMainID")
        .integer("consignbillsubid")
        .floating("quantity")
        .index({"ConsignBillMainID"});
    // clang-format on
}

// The sales order lines (Xs_OrderBillsub) a delivery or return line goes to: a delivery's rows
// come with the account set, a return's are written by its save (quantity negative).
Table xsOrderConsign()
{
    // clang-format off
    return Table("Xs_OrderConsign")
        .bigint("ConsignBillMainID").notNull()
        .integer("consignbillsubid").notNull()
        .bigint("orderBillMainID")
        .integer("orderBillsubID")
        .varchar("mnumber", 30)
        .floating("quantity")
        .index({"ConsignBillMainID", "consignbillsubid"});
    // clang-format on
}

QVector<Table> tables()
{
    // The work order's tables made once for the five copied from them.
    const QVector<Table> workOrder = workOrderModule().tables();
    return {sameAs(workOrder, "YW_printBJ", "YW_xsddBJ"),
            sameAs(workOrder, "YW_printGDBJ", "YW_xsddsubBJ"),
            sameAs(workOrder, "YW_printGDsubWL", "YW_xsddsubWL"),
            sameAs(workOrder, "YW_printGDsubGX", "YW_xsddsubGX"),
            sameAs(workOrder, "JL_OtherPonderInfo", "JL_OtherPonderInfoxsdd"),
            xsConsignBillMain(),
            xsConsignBillSub(),
            xsInvoiceConsign(),
            xsOrderConsign()};
}

QVector<ViewDef> views()
{
    return {
        // The contract's materials and steps with the numbers of their component's record.
        {QStringLiteral("yw_v_xsddWL"),
         QStringLiteral(
             "SELECT w.scdh, w.sx, w.bjname, w.wlbm, w.wlmc, w.wlgg, w.wldw, w.zs, w.jfs, w.sfzdz, w.beizhu, "
             "COALESCE(b.kzks, 0) AS kzks, COALESCE(b.pbsl, 0) AS pbsl "
             "FROM YW_xsddsubWL w LEFT JOIN YW_xsddsubBJ b ON b.scdh = w.scdh AND b.bjmc = w.bjname")},
        {QStringLiteral("yw_v_xsddGX"),
         QStringLiteral("SELECT g.gdid, g.scdh, g.bjname, g.gxbm, g.gxmc, g.gxfl, g.jgjx, g.jgsl, g.fhs, g.dw, g.gyyq, "
                        "g.sfzd, g.sfwf, COALESCE(b.kzccc, 0) AS kzccc, COALESCE(b.kzcck, 0) AS kzcck, "
                        "COALESCE(b.zmys, 0) AS zmys, COALESCE(b.fmys, 0) AS fmys, COALESCE(b.zmzs, 0) AS zmzs, "
                        "COALESCE(b.fmzs, 0) AS fmzs, b.zbfs "
                        "FROM YW_xsddsubGX g LEFT JOIN YW_xsddsubBJ b ON b.scdh = g.scdh AND b.bjmc = g.bjname")},
        // One row per delivery note line with its header and the names of its codes.
        {QStringLiteral("YW_V_ConsignBill"),
         QStringLiteral(
             "SELECT m.ConsignBillMainID AS ConsignBillMainID, s.ConsignBillSubID AS consignbillsubid, "
             "m.BillType AS billtype, m.ConsignCode, m.ConsignDate, m.ConsignFlag, m.cuscode, "
             "c.CusName AS cusname, m.DeptCode, d.DeptName AS deptname, m.PersonCode, "
             "p.PersonName AS PersonName, m.ConsignAddress, m.storagecode, w.WhName AS WhName, m.maker, "
             "m.makedate, m.SendPerson, m.lxPerson, m.lxTyope, m.TranCompanyCode, t.TranCompanyName AS "
             "TranCompanyname, m.VehicleNum, m.Checker, m.AccountOpt, m.PreFlag, m.ReceiveFlag, "
             "m.orderbillmainid, m.Remark, s.wareCode, g.MName AS mname, g.model AS model, g.saleunitname AS "
             "saleunitname, s.quantity, s.scdh, s.taxUnitPrice, s.wholeMoney, s.remark AS lineremark, "
             "COALESCE(s.invquantity, 0) AS invquantity, COALESCE(s.emergequantity, 0) AS emergequantity "
             "FROM Xs_ConsignBillMain m JOIN Xs_ConsignBillSub s ON s.ConsignBillMainID = m.ConsignBillMainID "
             "LEFT JOIN Gy_Customer c ON c.CusCode = m.cuscode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = m.DeptCode "
             "LEFT JOIN Gy_Person p ON p.PersonCode = m.PersonCode "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = m.storagecode "
             "LEFT JOIN Gy_TransferCompany t ON t.TranCompanyCode = m.TranCompanyCode "
             "LEFT JOIN Gy_Material g ON g.MNumber = s.wareCode")},
        // The goods a delivery note may ship, one row each. DefaultFlag 1: the good has a default
        // auxiliary unit, or no auxiliary unit at all (its primary unit is its default).
        {QStringLiteral("xs_v_Material"),
         QStringLiteral("SELECT m.MNumber AS Mnumber, m.MName, m.model, m.primaryunitname, m.isfew, m.issale, "
                        "m.stopflag AS StopFlag, m.consultprice AS ConsultPrice, "
                        "CASE WHEN EXISTS (SELECT 1 FROM Gy_UnitConver u WHERE u.mnumber = m.MNumber "
                        "AND u.DefaultFlag = 1) OR NOT EXISTS (SELECT 1 FROM Gy_UnitConver u "
                        "WHERE u.mnumber = m.MNumber) THEN 1 ELSE 0 END AS DefaultFlag "
                        "FROM Gy_Material m WHERE m.issale = 1")},
        // The stock documents with the delivery note they ship: KF_V_InOut (month_close_module.cpp).
    };
}

// The contract print: one page, the order's header, three material and three printing rows,
// the running texts of the steps, the amount, the clauses and the two parties.
void contractLayout(Connection& conn)
{
    const QString name = QStringLiteral("DReportxsddht");
    // Drawn from x 100 to 10405 (the clauses' box), it is stored from the section's left edge, so
    // its 10305 twips stand from margin to margin of an A4 sheet with margins of 800 (14 mm).
    const int left = 100, right = 10400;
    reportRow(conn, name, 12240, 12990, 2, 10306, 16215, QStringLiteral("工单预览"), 800);
    LayoutWriter w(conn, name, left);
    w.label("label4", 2268, 420, 6803, 450, "C", "T", QStringLiteral("生产工单"));
    w.label("Label1", left, 880, 3000, 300, "L", "SB", QStringLiteral("一、承揽事项"));
    // The rows of the two tables stop at the narrow column of their side captions ("用" "料",
    // "印刷要求"), which a rule parts from the table; the other rules run over the whole width.
    const int materialSide = 500, printingSide = 700;
    w.hlines({1180, 1580, 2010, 2420, 2840, 3500, 5180, 6850, 7550, 8750, 9500}, left, right);
    w.hlines({3980, 4400, 4780}, materialSide, right);
    w.hlines({5600, 6020, 6450}, printingSide, right);
    w.vline(materialSide, 3500, 5180);
    w.vline(printingSide, 5180, 6850);
    // Header rows: caption, value, caption, value ...
    struct Cell
    {
        const char* caption;
        const char* label;
        int left, width;
        const char* align;
        bool grows;
    };
    const struct
    {
        int top;
        std::initializer_list<Cell> cells;
    } rows[] = {
        {1200,
         {{"订 单 号", "label70", 100, 1700, "L", false},
          {"联系人", "label72", 2900, 1400, "C", false},
          {"联系电话", "label73", 5400, 1900, "C", false},
          {"业务员", "label83", 8400, 1900, "C", false}}},
        {1600,
         {{"客户名称", "label37", 100, 3900, "L", false},
          {"开单日期", "label79", 5400, 1900, "C", false},
          {"交货日期", "label80", 8400, 1900, "C", false}}},
        {2030,
         {{"产品名称", "label69", 100, 2900, "L", false},
          {"页码", "label55", 4000, 800, "C", false},
          {"产品数量", "label74", 5800, 1500, "C", false},
          {"产品尺寸", "label81", 8400, 1900, "C", true}}},
        {2440,
         {{"包装要求", "label20", 100, 1700, "L", false},
          {"送货方式", "label75", 2900, 1400, "C", false},
          {"送货地址", "label78", 5400, 4900, "L", false}}},
    };
    int seq = 0;
    for (const auto& row : rows)
        for (const Cell& c : row.cells) {
            const QByteArray captionName = "Caption" + QByteArray::number(++seq);
            // The last column's caption is narrower so that its value (a date, a size) ends on the
            // page's right rule instead of running past it.
            const int captionWidth = c.left >= 8400 ? 900 : 1000;
            const int valueLeft = c.left + captionWidth;
            w.label(captionName.constData(), c.left, row.top, captionWidth, 300, "L", "SB",
                    QString::fromUtf8(c.caption));
            w.label(c.label, valueLeft, row.top, std::min(c.width, right - valueLeft), 300, c.align, "D", {},
                    c.grows ? "g" : "");
        }
    w.label("Caption90", left, 2860, 900, 300, "L", "SB", QStringLiteral("印 前"));
    w.label("lblyqgx", 1100, 2860, 9105, 600, "L", "D", {}, "g");

    // Materials.
    const struct
    {
        const char *stem, *head;
        int left, width;
    } materials[] = {{"bjwl", "部件", 500, 1400}, {"zzmc", "纸张名称", 1900, 2600}, {"zzgg", "规格", 4500, 1700},
                     {"ks", "开纸", 6200, 900},   {"bs", "联版", 7100, 900},        {"kzcc", "备注", 8000, 2400}};
    w.label("Caption91", left, 3700, 400, 300, "C", "SB", QStringLiteral("用"));
    w.label("Caption92", left, 4300, 400, 300, "C", "SB", QStringLiteral("料"));
    for (const auto& m : materials) {
        w.label(QByteArray(QByteArray("Head") + m.stem).constData(), m.left, 3550, m.width, 300, "C", "SB",
                QString::fromUtf8(m.head));
        const int tops[] = {4000, 4420, 4800};
        for (int i = 0; i < 3; ++i)
            w.cell(QString::fromLatin1(m.stem) + QString::number(i + 1), m.left, tops[i], m.width, 300, true);
    }
    // Printing steps.
    const struct
    {
        const char *stem, *head;
        int left, width;
        bool grows;
    } printing[] = {{"bjys", "部件", 700, 1100, true},         {"ysjt", "印刷机台", 1800, 1200, true},
                    {"sjcc", "上机尺寸", 3000, 1200, true},    {"sjzs", "上机张数", 4200, 1100, true},
                    {"ysfs", "加放数", 5300, 1000, true},      {"yshj", "合计", 6300, 1000, true},
                    {"yszfs", " 正反印色", 7300, 1000, false}, {"yszs", "正反专色", 8300, 1000, false},
                    {"zbfs", "装版方式", 9300, 1100, false}};
    w.label("Caption93", left, 5700, 600, 600, "C", "SB", QStringLiteral("印刷要求"), "g");
    for (const auto& p : printing) {
        w.label(QByteArray(QByteArray("Head") + p.stem).constData(), p.left, 5200, p.width, 300, "C", "SB",
                QString::fromUtf8(p.head));
        const int tops[] = {5620, 6040, 6470};
        for (int i = 0; i < 3; ++i)
            w.cell(QString::fromLatin1(p.stem) + QString::number(i + 1), p.left, tops[i], p.width, 300, p.grows);
    }
    w.label("Caption94", left, 6870, 1000, 300, "L", "SB", QStringLiteral("印刷工艺"));
    w.label("gyyq", 1150, 6870, 9050, 600, "L", "D");
    w.label("Caption95", left, 7600, 1000, 300, "L", "SB", QStringLiteral("后加工项"));
    w.label("lblhjgxm", 1150, 7600, 9050, 1080, "L", "D");
    w.label("Caption96", left, 8800, 1000, 300, "L", "SB", QStringLiteral("说明"));
    w.label("label60", 1150, 8800, 9050, 600, "L", "D", {}, "g");
    w.label("Caption97", left, 9638, 1700, 300, "L", "SB", QStringLiteral("合同金额(大写):"));
    w.label("label97", 1800, 9638, 4800, 300, "L", "D", {}, "g");
    w.label("Caption98", 6700, 9638, 500, 300, "L", "SB", QStringLiteral("￥:"));
    w.label("label41", 7200, 9638, 3000, 300, "L", "D", {}, "g");
    w.label("label68", left, 10150, 10305, 3300, "L", "D", {}, "g");
    // The two parties.
    const struct
    {
        int top;
        const char *leftCaption, *leftLabel, *rightCaption, *rightLabel;
    } parties[] = {{13500, "承揽方(公章):", "label76", "定作方(公章):", "label90"},
                   {13830, "法人代表或授权代表:", "label84", "法人代表或授权代表:", "label91"},
                   {14130, "开户行:", "label87", "单位地址:", "label94"},
                   {14430, "账     号:", "label88", "联系方式:", "label95"},
                   {14730, "税     号:", "label89", "签订日期:", "label96"}};
    for (const auto& p : parties) {
        w.label(QByteArray(QByteArray("Cap") + p.leftLabel).constData(), left, p.top, 1900, 300, "L", "D",
                QString::fromUtf8(p.leftCaption));
        w.label(p.leftLabel, 2000, p.top, 3100, 300, "L", "D", {}, "g");
        w.label(QByteArray(QByteArray("Cap") + p.rightLabel).constData(), 5300, p.top, 1900, 300, "L", "D",
                QString::fromUtf8(p.rightCaption));
        w.label(p.rightLabel, 7200, p.top, 3100, 300, "L", "D",
                QLatin1String(p.rightLabel) == QLatin1String("label96") ? QStringLiteral("年    月    日") : QString(),
                QLatin1String(p.rightLabel) == QLatin1String("label96") ? "" : "g");
    }
}

// The boxes of a list's condition dialog: boxes 0 and 1 a date range (the calendar and the
// date check), the others texts matched anywhere in their column.
// A box of a condition dialog chosen through a lookup: it shows the name and keeps the code.
struct QueryLookup
{
    int index;
    const char* helpCode;
};

void dateRangeQueryBoxes(Connection& conn, const QString& group, std::initializer_list<const char*> captions,
                         std::initializer_list<QueryLookup> lookups = {}, int hiddenFrom = 1000)
{
    int i = 0;
    for (const char* caption : captions) {
        const bool date = i < 2;
        const char* lookup = nullptr;
        for (const QueryLookup& l : lookups)
            if (l.index == i)
                lookup = l.helpCode;
        textBox(conn, group,
                {.index = i,
                 .caption = QString::fromUtf8(caption),
                 .visible = i < hiddenFrom ? 1 : 0,
                 .tabIndex = i,
                 .height = 300,
                 .dataType = date ? 7 : 0,
                 .length = date ? 10 : 30,
                 .helpFlag = date || lookup,
                 .helpType = date,
                 .helpCode = lookup ? QVariant(QString::fromLatin1(lookup)) : QVariant(),
                 .judgeType = date ? 2 : 0,
                 .showCodeName = lookup ? 1 : 0});
        ++i;
    }
}

// The sales order list's condition dialog: the salesman, the maker and the customer chosen by
// their names too; the order number box (9) kept out of sight.
void salesOrderQueryBoxes(Connection& conn)
{
    dateRangeQueryBoxes(
        conn, QStringLiteral("frmXSDDCXTJ"),
        {"开单日期", "至", "订单编号", "业务员", "制单人", "产品名称", "客户名称", "产品编号", "联系人", "订单号"},
        {{3, "gy_person"}, {4, "kf_CzyHelp"}, {6, "Xs_CZ_CustomerSCD"}}, 9);
}

// The delivery note list (one row per note line) and its condition dialog's boxes: the date
// range, then texts matched anywhere in their column.
void deliveryNoteList(Connection& conn)
{
    pageSetupOnce(conn, "Xs_C_ConsignList", "发货单列表");
    listGrid(conn, QStringLiteral("Xs_C_ConsignList"),
             {{"001", "单据日期", "ConsignDate", kDateWidth},
              {"002", "发货单号", "ConsignCode", kDocumentNumberWidth},
              {"003", "客户名称", "cusname", kNameWidth},
              {"004", "仓库", "WhName", kNameWidth},
              {"005", "部门", "deptname", kNameWidth},
              {"006", "销售员", "PersonName", kNameWidth},
              {"007", "送货地址", "ConsignAddress", kAddressWidth},
              {"008", "工单号", "scdh", kDocumentNumberWidth},
              {"009", "货物名称", "mname", kNameWidth},
              {"010", "规格型号", "model", kNameWidth},
              {"011", "单位", "saleunitname", kNameWidth},
              {"012", "数量", "quantity", kTotalWidth, kAlignRight, 1, 0, kQuantity},
              {"013", "含税单价", "taxUnitPrice", kFigureWidth, kAlignRight, 0, 0, kPrice},
              {"014", "金额", "wholeMoney", kAmountWidth, kAlignRight, 1, 0, kAmount},
              {"015", "制单人", "maker", 800},
              {"016", "审核人", "Checker", 800},
              {"017", "送货人", "SendPerson", 800},
              {"018", "承运单位", "TranCompanyname", 1200},
              {"019", "车牌号", "VehicleNum", 900}},
             {.beginCol = 1, .showSum = 1, .selectRow = 1}, kAlignLeft);
    dateRangeQueryBoxes(conn, QStringLiteral("ywgl_ConsignList"),
                        {"单据日期", "至", "客户名称", "工 单 号", "发货单号", "货物名称", "部门名称", "销 售 员",
                         "仓    库", "审 核 人", "制 单 人", "送 货 人"});
}

void seed(Connection& conn, const TemplateOptions&)
{
    contractLayout(conn);
    salesOrderQueryBoxes(conn);
    deliveryNoteList(conn);
}

}   // namespace

TemplateModule salesModule() { return {QStringLiteral("sales orders and delivery notes"), tables, views, seed}; }

}   // namespace qorv::account
