#include "libs/purchasing/reports/receipt_reports.h"

#include "common/forms/doclist/list_shorthand.h"
#include "libs/purchasing/notices/notice_lists.h"

namespace qorv::buyvale {

namespace {

using namespace list_shorthand;

// Only audited notices count.
const QString kAudited = QStringLiteral("Checker <> ''");

// What both reports share: a report list over the view of notice lines, no total row; the
// report names its caption and layout.
DocumentListOptions receiptReport(const char* caption, const char* gridCode)
{
    DocumentListOptions o = documentListOptions({caption, gridCode, "", "Cg_V_PurRecipt"});
    o.documentActions = false;
    o.totalRow = TotalRow::None;
    o.baseCondition = kAudited;
    o.listBeforeQuery = true;
    o.blankZeroCells = true;                       // zeros empty where the layout asks for it
    o.shape = {.start = WindowStart::Maximised};   // both reports open maximised
    return o;
}

QueryDialogOptions receiptReportQuery(const char* caption, const char* textGroup)
{
    QueryDialogOptions o = queryDialogOptions(caption, textGroup);
    o.warehouses = WarehouseRestriction::None;
    o.unloadOnClose = true;
    o.errorIcons = true;
    return o;
}

}   // namespace

DocumentListOptions paymentListOptions()
{
    DocumentListOptions o = receiptReport("采购收料明细表", "Cg_PaymentList");
    o.idColumn = QStringLiteral("PurReciptMainID");
    o.orderBy = QStringLiteral("PurReciptDate, PurReciptNum, PurReciptSubID");
    o.rowCapFromLogin = true;
    o.cells = receiptNoticeLineCells();
    o.cells +=
        {{"023", "GradeName"}, {"024", "PurSortName"}, {"025", "CarNumber"}, {"026", "AssiQuan"}, {"027", "UnitName"}};
    o.titleBand = {{0, QStringLiteral("收料日期:"), 5, 10},
                   {0, QStringLiteral("—"), 6, 20},
                   {0, QStringLiteral("供应商:"), 2, 20},
                   {0, QStringLiteral("物料编码:"), 4, 20}};
    return o;
}

QueryDialogOptions paymentQueryOptions()
{
    QueryDialogOptions o = receiptReportQuery("采购收料明细表查询条件", "Cg_PaymentQuery");
    // A fixed dialog at its design's client area.
    o.shape = {.width = 4680, .height = 4155, .border = WindowBorder::Fixed};
    o.closeRows = true;
    o.rows = {{"收料通知单号:", 0}, {"订单号:", 11},     {"供应商:", 2},  {"采购物料分类:", 3},
              {"物料编码:", 4},     {"收料日期:", 5, 6}, {"数量:", 7, 8}, {"金额:", 9, 10}};
    o.loginDateBoxes = {5, 6};
    // The design's tab positions: the boxes as they stand, then the lookup buttons (the notice's,
    // the class's, the material's, the dates', the quantity's, the supplier's, the order's), then
    // 全清, 确定 and 取消; Enter moves on from every box and button (below the Enter limit 30).
    o.placeTabs({{"LrText0", 0},       {"LrText11", 2},      {"LrText2", 3},        {"LrText3", 4},
                 {"LrText4", 5},       {"LrText5", 6},       {"LrText6", 7},        {"LrText7", 8},
                 {"LrText8", 9},       {"LrText9", 10},      {"LrText10", 11},      {"Kvcommand1_0", 18},
                 {"Kvcommand1_3", 20}, {"Kvcommand1_4", 21}, {"Kvcommand1_5", 22},  {"Kvcommand1_6", 24},
                 {"Kvcommand1_7", 26}, {"Kvcommand1_2", 29}, {"Kvcommand1_11", 31}, {"Cmd_Clear", 32},
                 {"QdCommand", 33},    {"QxCommand", 34}},
                30);
    // On the keys (tab positions 32 to 34, beyond the Enter limit 30) Enter presses the key.
    o.enterPressesKeys = true;
    o.billNumberBoxes = {{0, QStringLiteral("1104")}, {1, QStringLiteral("1101")}, {11, QStringLiteral("1102")}};
    o.ranges = {{QueryRange::Text, 5, 6, QStringLiteral("查询收料日期范围应由小到大!")},
                {QueryRange::Number, 7, 8, QStringLiteral("查询数量范围应由小到大!")},
                {QueryRange::Number, 9, 10, QStringLiteral("查询金额范围应由小到大!")}};
    o.conditions = {{0, CT::Text, "PurReciptNum", CO::Equal, CV::Text},
                    {1, CT::Text, "PurPlanNum", CO::Equal, CV::Text},
                    {2, CT::Text, "SupplierCode", CO::Equal, CV::Tag},
                    {3, CT::Text, "PurSortCode", CO::BeginsWith, CV::Tag},
                    {4, CT::Text, "MNumber", CO::Equal, CV::Text},
                    {5, CT::Text, "PurReciptDate", CO::AtLeast, CV::Date},
                    {6, CT::Text, "PurReciptDate", CO::AtMost, CV::Date},
                    {7, CT::Text, "Quantity", CO::AtLeast, CV::Number},
                    {8, CT::Text, "Quantity", CO::AtMost, CV::Number},
                    {9, CT::Text, "PurReciptMoney", CO::AtLeast, CV::Number},
                    {10, CT::Text, "PurReciptMoney", CO::AtMost, CV::Number},
                    {11, CT::Text, "OrderFormNum", CO::Equal, CV::Text}};
    return o;
}

QString receiptTotalStatement(const QueryConditions& conditions, QVariantList& params)
{
    // The notice lines of the conditions, twice: once summed per supplier and material, once as
    // the distinct (notice, supplier, material) the receipt lines are matched to. Summing the
    // notice lines over a join with their receipt lines would count a line once per receipt
    // line; each side is summed on its own instead. A receipt line counts when its header was
    // made from the notice (ReceiptID, kept as text) for the notice's supplier and it is of the
    // notice line's material; a settled quantity not set counts as nothing settled. The notice's
    // id is made text once per distinct notice, so the headers are found by their ReceiptID
    // index and no header's column is converted to meet it.
    const QString where =
        conditions.isEmpty() ? kAudited : kAudited + QStringLiteral(" AND (") + conditions.where + QLatin1Char(')');
    params = conditions.params + conditions.params;
    return QStringLiteral(
               "SELECT n.SupplierCode, n.SupplierName, n.MNumber, n.MName, n.Model, n.PurUnitName, n.SumQuantity, "
               "CASE WHEN n.SumQuantity IS NULL OR n.SumQuantity = 0 OR CAST(n.SumMoney AS DOUBLE PRECISION) / "
               "n.SumQuantity < 0 THEN NULL ELSE CAST(n.SumMoney AS DOUBLE PRECISION) / n.SumQuantity END AS "
               "AveragePrice, n.SumMoney, n.SumFactReceiptQuan, n.SumFactReceiptQuan - COALESCE(b.SumBalanceQuan, 0) "
               "AS NOBalanceQuan FROM (SELECT SupplierCode, SupplierName, MNumber, MName, Model, PurUnitName, "
               "SUM(Quantity) AS SumQuantity, SUM(PurReciptMoney) AS SumMoney, "
               "SUM(FactReceiptQuan) AS SumFactReceiptQuan "
               "FROM Cg_V_PurRecipt WHERE %1 "
               "GROUP BY SupplierCode, SupplierName, MNumber, MName, Model, PurUnitName) n "
               "LEFT JOIN (SELECT k.SupplierCode, k.MNumber, SUM(s.BalanceQuan) AS SumBalanceQuan "
               "FROM (SELECT DISTINCT CAST(PurReciptMainID AS VARCHAR(20)) AS ReceiptKey, SupplierCode, MNumber "
               "FROM Cg_V_PurRecipt WHERE %1) k "
               "JOIN Gy_InOutMain g ON g.ReceiptID = k.ReceiptKey "
               "AND g.SupplierCode = k.SupplierCode "
               "JOIN Gy_InOutSub s ON s.InOutMainID = g.InOutMainID AND s.MNumber = k.MNumber "
               "GROUP BY k.SupplierCode, k.MNumber) b ON b.SupplierCode = n.SupplierCode AND b.MNumber = n.MNumber "
               "ORDER BY n.SupplierCode, n.MNumber")
        .arg(where);
}

DocumentListOptions receiptTotalListOptions()
{
    DocumentListOptions o = receiptReport("采购收料统计表", "Cg_ReceiptTotal");
    o.idColumn.clear();
    o.statement = receiptTotalStatement;
    o.maxRows = 1000000;   // every group is shown
    o.cells = {{"001", "SupplierCode"},
               {"002", "SupplierName"},
               {"003", "MNumber"},
               {"004", "MName"},
               {"005", "Model"},
               {"006", "PurUnitName"},
               {"007", "SumQuantity", CK::Number},
               {"008", "AveragePrice", CK::NumberNotZero},
               {"009", "SumMoney", CK::Number},
               {"010", "SumFactReceiptQuan", CK::Number},
               {"011", "NOBalanceQuan", CK::Number}};
    o.titleBand = {{0, QStringLiteral("日期:"), 0, 10},     {0, QStringLiteral("—"), 1, 20},
                   {0, QStringLiteral("供应商:"), 2, 20},   {0, QStringLiteral("物料名称:"), 4, 20},
                   {1, QStringLiteral("部门:"), 7, 20},     {1, QStringLiteral("业务员:"), 8, 30},
                   {1, QStringLiteral("项目名称:"), 10, 40}};
    return o;
}

QueryDialogOptions receiptTotalQueryOptions()
{
    QueryDialogOptions o = receiptReportQuery("采购收料统计表查询条件", "Cg_ReceiptTotalQuery");
    // A fixed dialog at its design's client area.
    o.shape = {.width = 4845, .height = 3330, .border = WindowBorder::Fixed};
    o.closeRows = true;
    o.rows = {{"日期:", 0, 1}, {"供应商:", 2}, {"采购物料分类:", 3}, {"物料名称:", 4}, {"部门:", 7}, {"业务员:", 8}};
    // The design's tab positions: the dates' calendar buttons first, then the supplier, the dates,
    // the class and the material, the lookup buttons of those three and of the salesman, the
    // salesman before the department, the department's button, the keys; Enter moves on from
    // every box and button (below the Enter limit 30).
    o.placeTabs({{"Kvcommand1_1", 2},
                 {"Kvcommand1_0", 3},
                 {"LrText2", 4},
                 {"LrText0", 5},
                 {"LrText1", 6},
                 {"LrText3", 7},
                 {"LrText4", 8},
                 {"Kvcommand1_3", 9},
                 {"Kvcommand1_4", 10},
                 {"Kvcommand1_2", 13},
                 {"Kvcommand1_8", 19},
                 {"LrText8", 20},
                 {"LrText7", 21},
                 {"Kvcommand1_7", 22},
                 {"Cmd_Clear", 34},
                 {"QdCommand", 35},
                 {"QxCommand", 36}},
                30);
    // On the keys (tab positions 34 to 36, beyond the Enter limit 30) Enter presses the key.
    o.enterPressesKeys = true;
    o.loginDateBoxes = {0, 1};
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("查询收料日期范围应由小到大!")}};
    o.conditions = {
        {0, CT::Text, "PurReciptDate", CO::AtLeast, CV::Date}, {1, CT::Text, "PurReciptDate", CO::AtMost, CV::Date},
        {2, CT::Text, "SupplierCode", CO::Equal, CV::Tag},     {3, CT::Text, "PurSortCode", CO::BeginsWith, CV::Tag},
        {4, CT::Text, "MNumber", CO::Equal, CV::Tag},          {5, CT::Text, "InOutClassCode", CO::Equal, CV::Tag},
        {6, CT::Text, "TransferWayCode", CO::Equal, CV::Tag},  {7, CT::Text, "DeptCode", CO::Equal, CV::Tag},
        {8, CT::Text, "PersonCode", CO::Equal, CV::Tag},       {9, CT::Text, "prjsortcode", CO::Equal, CV::Tag},
        {10, CT::Text, "ProjectCode", CO::Equal, CV::Tag}};
    return o;
}

}   // namespace qorv::buyvale
