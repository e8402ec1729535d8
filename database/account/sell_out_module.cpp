// The finished-goods issue's window and list: the bill design of the issue (bill code 1205)
// with its header boxes, line grid, page setup and print layout; the list grid of the issue
// list and the boxes of its condition dialog. The view of the issue's lines is the shipping
// module's (Kf_V_SellOut).
#include "database/account/seed_rows.h"
#include "database/account/stock_list_seeds.h"
#include "database/account/stock_report_lookups.h"
#include "database/account/stock_window_layout.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Empty because the module only adds rows to layout tables such as xt_grid; the function still has
// to exist, since sellOutModule() hands it over with the other two.
QVector<Table> tables() { return {}; }

// Also empty. The check queries below do name database objects such as KF_V_WhLimit, but here they
// are only passed on as query text, not run.
QVector<ViewDef> views() { return {}; }

// The issue window: header boxes 0 delivery note ... 15 earlier issue number, line grid with
// the code and flag columns 1-9 left of BeginCol 10.
void issueLayout(Connection& conn)
{
    // Boxes stand in the order of the window, not of their index: 14 comes before 9, and 15 before
    // 10. The index is what printLayout below refers to, so renumbering a box means changing that
    // list too. The third value is unique to each box and steps by ten within a group of three and
    // by one between groups: 0, 10, 20, then 1, 11, 21. A box judged as 1 brings a check query
    // with its code field, name field and message; the date is judged as 2 and needs none; 0
    // leaves the text unchecked.
    const QVector<StockWindowBox> boxes = {
        // The window checks the note itself (a short number completed by the notes' numbering).
        {0, "发货单号", 0, 1, 0, 30, 0, 0},
        {1, "仓库", 10, 1, 0, 50, 1, 1, kOwnWarehouseCheck, "WhCode", "WhName", "此仓库不存在或没有此仓库的权限!",
         "Gy_material_wh"},
        {2, "出库单号", 20, 1, 0, 30, 0, 0},
        {3, "客户", 1, 1, 0, 50, 0, 1, kCustomerCheck, "CusCode", "CusName", "此客户不存在!"},
        {4, "出库日期", 11, 1, 7, 10, 1, 2},
        {5, "出库类别", 21, 1, 0, 50, 1, 1, kInOutClassCheck, "InOutClassCode", "InOutClassName", "此收发类别不存在!",
         "KF_InOutClassHelp"},
        {6, "部门", 2, 1, 0, 50, 0, 1, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!", "Gy_Department_help"},
        {7, "运输方式", 12, 1, 0, 50, 0, 1,
         "SELECT TransferWayCode, TransferWayName FROM Gy_TransferWay WHERE TransferWayCode = @ OR TransferWayName = @",
         "TransferWayCode", "TransferWayName", "此运输方式不存在!"},
        {8, "承运单位", 22, 1, 0, 50, 0, 1,
         "SELECT TranCompanyCode, TranCompanyName FROM Gy_TransferCompany WHERE TranCompanyCode = @ "
         "OR TranCompanyName = @",
         "TranCompanyCode", "TranCompanyName", "此承运单位不存在!"},
        {14, "经手人", 3, 1, 0, 50, 0, 1, kPersonCheck, "PersonCode", "PersonName", "此职员不存在!"},
        {9, "车号", 13, 1, 0, 30, 0, 0},
        {15, "原出库单号", 23, 1, 0, 30, 0, 0},
        {10, "备注", 4, 1, 0, 200, 0, 0},
        {11, "制单人", 5, 0, 0, 30, 0, 0},
        {12, "仓库审核", 15, 0, 0, 30, 0, 0},
        {13, "记账人", 25, 0, 0, 30, 0, 0},
    };
    // The three-digit keys are used again below, by the lookup set on "006" and by the print
    // columns, so a changed key must change there as well. The issued quantity "011" is marked 2
    // and not 1 for filling, because a zero must be refused as well as an empty cell; "001" is
    // marked 1, which only asks for a value. The quantity due, "007", takes no input, while "011"
    // beside it does.
    const QVector<StockWindowColumn> columns = {
        {"001", "产品编码", "MNumber", 1300, 1, 0, 0, 0, 1, "物料编码不能为空!"},
        {"002", "产品名称", "MName", kNameWidth, 0, 0, 0, 0, 0},
        {"003", "规格型号", "Model", kNameWidth, 0, 0, 0, 0, 0},
        {"004", "计量单位", "PrimaryUnitName", kNameWidth, 0, 0, 0, 0, 0},
        {"005", "货区", "MAreaName", kNameWidth, 1, 0, 0, 1, 0},
        {"006", "工单号", "gdh", kDocumentNumberWidth, 1, 0, 0, 0, 0},
        {"007", "应发数量", "QuanIssue", 1100, 0, 9, 1, 0, 0},
        {"008", "单价", "Price", 1000, 1, 10, 0, 0, 0},
        {"009", "金额", "IssueMoney", 1200, 1, 8, 1, 0, 0},
        {"010", "失效日期", "InvalidDate", kDateWidth, 0, 7, 0, 1, 0},
        {"011", "实发数量", "FactIssueQuan", 1100, 1, 9, 1, 0, 2, "实发数量不能为零!"},
        {"012", "计划单价", "PlanPrice", 1000, 0, 10, 0, 1, 0},
        {"013", "计划金额", "PlanMoney", 1200, 0, 8, 1, 1, 0},
        {"014", "辅助单位", "AssiUnitName", 900, 1, 0, 0, 0, 0},
        {"015", "换算率分子", "ConverRate1", 1000, 1, 9, 0, 0, 0},
        {"016", "辅助数量", "AssiIssueQuan", 1000, 1, 9, 1, 0, 0},
        {"017", "换算率分母", "ConverRate2", 1000, 1, 9, 0, 0, 0},
        {"018", "质量等级", "GradeName", 900, 1, 0, 0, 0, 0},
        {"019", "净重", "SellNetW", 1000, 1, 9, 1, 0, 0},
        {"020", "浓度(%)", "SellChroma", 900, 1, 9, 0, 0, 0},
    };
    // One code names both the text group and the line grid, which is why printLayout gets it
    // twice. The UPDATE below spells it out in its SQL, so renaming it here alone would leave that
    // statement matching no row.
    const char* code = "KF_SellOut";
    const char* title = "销售出库单";
    // Has to run before the UPDATE that follows, which changes the row of column "006" and does
    // not insert one; in the other order the work order cell would have no lookup.
    stockWindowLayout(conn, "1205", code, title, 8800, boxes, columns);
    // The work order cell looks up the product's batches (work orders) in the warehouse.
    conn.exec("UPDATE xt_grid SET Help_Flag = 1, Help_Type = 0, Help_Code = 'KF_BatchHelp', HelpReturnValue = 0 "
              "WHERE Grid_Code = 'KF_SellOut' AND ColIndex = '006'");
    // Boxes 9, 13 and 15 stay off the print. Eleven line columns are named, and the plan price and
    // plan amount are held back for the "plan" print type, so "default" prints nine.
    printLayout(conn, code, code, title, {0, 1, 2, 3, 4, 5, 6, 7, 8, 14, 10, 11, 12},
                {"001", "002", "003", "004", "006", "007", "011", "008", "009", "012", "013"}, {"012", "013"});
}

// The options are not read, so this module seeds the same rows whatever they hold.
void seed(Connection& conn, const TemplateOptions&)
{
    issueLayout(conn);

    // A key identifies a column and does not give its place: "019" stands before "011". Key "018"
    // is not in use. The figure columns ask for no total, so figureColumn makes the quantities and
    // the price 1300 wide and the amount 1900.
    documentListGrid(conn, "kf_SellOutList", "成品出库单列表", 1,
                     {{"001", "出库日期", nullptr, kDateWidth},
                      {"002", "仓库", nullptr, kNameWidth},
                      {"003", "单据号", nullptr, kDocumentNumberWidth},
                      {"004", "客户", nullptr, kNameWidth},
                      {"005", "发货单号", nullptr, kDocumentNumberWidth},
                      {"006", "产品编码", nullptr, 1200},
                      {"007", "产品名称", nullptr, kNameWidth},
                      {"008", "规格型号", nullptr, kNameWidth},
                      {"009", "工单号", nullptr, kDocumentNumberWidth},
                      {"010", "货区", nullptr, kNameWidth},
                      {"020", "主单位", nullptr, kNameWidth},
                      {"017", "辅单位", nullptr, kNameWidth},
                      {"021", "车号", nullptr, 900},
                      {"022", "出库类别", nullptr, kNameWidth},
                      {"023", "部门", nullptr, kNameWidth},
                      {"024", "经手人", nullptr, kNameWidth},
                      {"025", "运输方式", nullptr, 900},
                      {"026", "承运单位", nullptr, kNameWidth},
                      figureColumn("019", "辅数量", kQuantity),
                      figureColumn("011", "实发数量", kQuantity),
                      figureColumn("012", "单价", kPrice),
                      figureColumn("013", "金额", kAmount),
                      {"014", "制单人", nullptr, 800},
                      {"015", "审核人", nullptr, 800},
                      {"016", "记帐人", nullptr, 800},
                      {"027", "原出库单号", nullptr, kDocumentNumberWidth}},
                     true);
    // The list's delivery notes, every one of them: the box shows the number chosen and keeps the
    // note's id, which the list compares.
    lookupOnce(conn, "KF_SellOutConsignHelp", "发货单参照",
               QStringLiteral("SELECT m.ConsignBillMainID, m.ConsignCode, m.ConsignDate, c.CusName "
                              "FROM Xs_ConsignBillMain m LEFT JOIN Gy_Customer c ON c.CusCode = m.cuscode "
                              "WHERE m.ConsignCode LIKE @ ORDER BY m.ConsignCode"),
               {{"002", "发货单号", "ConsignCode", kDocumentNumberWidth},
                {"003", "发货日期", "ConsignDate", 1200},
                {"004", "客户", "CusName", 2000},
                {"001", "发货单ID", "ConsignBillMainID", 900}});
    using B = QueryBox;
    // Box 5 reads the note's id as its code and the note's number as its name, matching the lookup
    // above, whose "001" is the id although it is listed last. Its check wants the exact number,
    // while the lookup searches with LIKE. Boxes 8 and 15 have a lookup but no check; their four
    // nulls fill the places of the check, the two fields and the message, so that the last text
    // lands as the lookup.
    queryBoxes(conn, "KF_SellOutQuery",
               {{0, B::Date},
                {1, B::Date},
                {2},
                {3},
                warehouseBox(4),
                {5, B::Code, "SELECT ConsignBillMainID, ConsignCode FROM Xs_ConsignBillMain WHERE ConsignCode = @",
                 "ConsignBillMainID", "ConsignCode", "此发货单不存在!", "KF_SellOutConsignHelp"},
                {6, B::Code, kCustomerCheck, "CusCode", "CusName", "此客户不存在!", "Gy_material_customer"},
                classBox(7),
                {8, B::Plain, nullptr, nullptr, nullptr, nullptr, kStockMaterialLookup},
                {9, B::Amount},
                {10, B::Amount},
                {11, B::Quantity},
                {12, B::Quantity},
                withLookup(areaBox(13), "KF_MAreaHelp"),
                {14},
                // The work order's number, as the lookup gives it.
                {15, B::Plain, nullptr, nullptr, nullptr, nullptr, "Mrp_WorkOrderHelp"}});
}

}   // namespace

// The functions above are local to this source file, so this is the one way to reach them. Calling
// it writes nothing; the rows are written when the caller runs seed.
TemplateModule sellOutModule() { return {QStringLiteral("finished-goods issue window"), tables, views, seed}; }

}   // namespace qorv::account
