// The layouts of the stock document windows: the bill design, header boxes,
// line grid, page setup and print layout of the purchase receipt (bill code
// 1201), of the material issue (1204) and of the stock count (1208) with its
// material chooser's list, and the quality grades their lines name.
#include "database/account/seed_rows.h"
#include "database/account/stock_list_seeds.h"
#include "database/account/stock_report_lookups.h"
#include "database/account/stock_window_layout.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Quality grades, keyed by code. gradename may be null and no foreign key points here from this
// module, so a document line can carry a grade code without a name; the views cover that with
// COALESCE(gradename, GradeCode), which falls back to the code.
Table qcGrade()
{
    // clang-format off
    return Table("qc_grade")
        .varchar("gradecode", 20).notNull()
        .nvarchar("gradename", 50)
        .nvarchar("remark", 200)
        .primaryKey({"gradecode"})
        .searchIndex({"gradecode", "gradename"});
    // clang-format on
}

// Grades are the one table declared here. The document tables that the view below reads are not
// created by this module, so they have to exist by the time the view does.
QVector<Table> tables() { return {qcGrade()}; }

// The SELECT is glued from three pieces: the column list, the shared FROM with its joins, and the
// purpose join with the WHERE. The aliases h, s, m, w, d, c, p, pr, a, u and q must be the ones
// stockLinesFrom() sets up; q is the grade here, not the stock. A join is appended behind the
// shared text, so that text must not end in a WHERE of its own. Flags wrapped in COALESCE read 0
// when unset, while DgtSupplierCode and PriceMode can come out null.
QVector<ViewDef> views()
{
    // The material issue's line view stands here, after qc_grade, which it joins.
    return {
        // Material issue lines (bill code 1204) with their header; IsDgtMnumber marks a material
        // bought directly for the issue from DgtSupplierCode.
        {QStringLiteral("Kf_V_MateOut"),
         QStringLiteral(
             "SELECT h.InOutMainID, h.BillCode, h.BillNum, h.BillDate, h.WhCode, h.IssueNum, h.DeptCode, h.PersonCode, "
             "h.PrjCode, h.KFChecker, h.RedBlueFlag, h.ApplyIOMainCode, h.Remark, s.InOutSubID, s.MNumber, m.MName, "
             "m.model AS Model, m.primaryunitname AS PrimaryUnitName, s.MArea, s.BatchNum, s.QuanIssue, s.Price, "
             "s.IssueMoney, s.PlanMoney, s.FactIssueQuan AS factIssueQuan, s.AssiUnitCode, s.ConverRate1, "
             "s.ConverRate2, s.AssiIssueQuan AS Assiissuequan, s.InvalidDate, s.GradeCode, "
             "COALESCE(m.IsDgtMnumber, 0) AS IsDgtMnumber, m.DgtSupplierCode, "
             // What the issue window shows besides: the names of the codes and the material flags.
             "w.WhName, w.pricemode AS PriceMode, d.DeptName, h.InOutClassCode, c.InOutClassName, h.IssueUse, "
             "COALESCE(iu.IssueUseName, h.IssueUse) AS IssueUseName, p.PersonName, h.Maker, h.ChalkitupMan, "
             "pr.PrjName, h.OldBillNum, a.MAreaName, u.AssiUnitName, s.OutGasQuan, s.CostObjectCode, s.ProjectCode, "
             "s.PlanPrice, COALESCE(m.ispcgl, 0) AS Ispcgl, COALESCE(m.isbzqgl, 0) AS Isbzqgl, "
             "COALESCE(m.IsAssiUnit, 0) AS IsAssiUnit, COALESCE(w.ishqgl, 0) AS ishqgl, "
             // What the issue list filters and shows besides.
             "m.invsortcode AS InvSortCode, pr.PrjSortCode, COALESCE(q.gradename, s.GradeCode) AS GradeName ")
             + stockLinesFrom()
             // The purpose's name; a purpose typed without a code of the list shows as typed.
             + QStringLiteral(" LEFT JOIN KF_IssueUse iu ON iu.IssueUse = h.IssueUse WHERE h.BillCode = '1204'")},
    };
}

// One row of a header box list. The rows are filled by position, so a field put in or moved shifts
// the meaning of the values in the three document lists below. The strings are plain pointers to
// literals, nothing here owns them.
struct HeaderBox
{
    // Number of the box within its document, independent of its place in the list and of its
    // meaning elsewhere: the warehouse is box 3 on the receipt, 1 on the issue and 1 on the count.
    // The print layouts list boxes by these numbers too.
    int index;
    const char* caption;
    // Position and width in twips, computed by the callers from their column constants and row().
    int left, top, width;
    // 0 for the boxes that are shown but not typed in: maker, checker and bookkeeper, and on the
    // count its number as well.
    int enabled;
    // 7 for a date, 0 for the other header boxes; the same codes as queryBoxes uses, where 8 is an
    // amount and 9 a quantity.
    int dataType;
    // Longest input in characters: 10 for a date, 30 for a number or a person's mark, 200 for the
    // remark. Code boxes take 50, more than the codes need, because they hold the name. Keep it
    // within the table's column, as with BillNum (30) and Remark (200) of Kf_InventoryMain.
    int length;
    // 1 where the box must be filled: date, warehouse and receipt or issue class on the receipt
    // and the issue, but just date and warehouse on the count, whose two class boxes may stay
    // empty.
    int notAllowEmpty;
    int judgeType;       // 1 stored check, 2 date
    // Set when judgeType is 1 and null otherwise. The supplier, carrier and purpose statements
    // compare @ for equality with both code and name, so either can be typed, but in full; the
    // prefix search with LIKE belongs to the lookups.
    const char* check;   // "@" the typed text, "$" the operator
    // Columns of the check's result that give the code to keep and the name to show; they have to
    // be spelled like columns the statement selects.
    const char* codeField;
    const char* nameField;
    // Message for a failed check. It may be null, as on the date boxes, and it may stand without a
    // stored check, as on the receipt's box 0, which has judgeType 0 and still carries a text.
    const char* error;
    // Lookup opened from the box, by its help code. It comes last and has a default, so rows
    // without a lookup simply leave it out.
    const char* lookup = nullptr;
};

// Header boxes of a stock document: each code box shows the name and keeps
// the code in its tag; boxes are checked when left and again at save.
void headerBoxes(Connection& conn, const char* group, const QVector<HeaderBox>& boxes)
{
    // Tab order follows the order of the list, not the box number. On the receipt, box 14 stands
    // after box 9 and gets tab 10, while box 10 comes two rows later and gets tab 12. Moving a row
    // in a list therefore changes the way the cursor goes.
    int tab = 0;
    for (const HeaderBox& b : boxes) {
        TextBox box = headerBoxAt(b, tab++, b.left, b.top, b.width);
        // Set on boxes without a code as well, unlike queryBoxes, which sets it for code boxes
        // alone.
        box.showCodeName = 1;
        // The judge type travels inside b here; queryBoxes has no such field and works it out from
        // the kind, handing it over as a third argument.
        textBox(conn, QString::fromLatin1(group), judgedBox(box, b));
    }
}

// A code lookup of the stock documents with its two-column list ("@" the
// typed text followed by "%").
void stockLookup(Connection& conn, const char* helpCode, const char* title, const char* sql, const char* codeTitle,
                 const char* codeField, const char* nameTitle, const char* nameField)
{
    // One code names both the lookup and the grid of its list, so the settings and columns below
    // must be stored under exactly this text. Codes and SQL are ASCII and go through Latin-1; the
    // titles are Chinese and need UTF-8.
    const QString code = QString::fromLatin1(helpCode);
    // With "%" put behind the typed text, "A" finds the codes and names that begin with A, and an
    // empty text becomes "%", which matches whatever is not null.
    lookupRow(conn, code, code, QString::fromLatin1(sql), QString::fromUtf8(title));
    // The list's settings row leaves the row heights unset; its columns carry no default widths.
    gridSettings(conn, code, {.fixRowHeight = QVariant(), .dataRowHeight = QVariant()});
    // The field names must match columns the SQL selects. The first column need not be a code: the
    // auxiliary unit lookup puts the unit's name here and its code second.
    gridColumn(conn, code, {.key = "001", .id = 1, .title = codeTitle, .field = codeField, .width = 1500});
    gridColumn(conn, code, {.key = "002", .id = 2, .title = nameTitle, .field = nameField, .width = 2500});
}

// Sets up the receipt window and also the class lookup that the issue and the count use. The
// material lookup pairs each material with each warehouse to gain a whcode column: 200 materials
// and 5 warehouses make 1000 rows, which narrowing to one warehouse brings back to 200. Without
// that column there would be nothing to narrow on, and without the narrowing each material would
// be listed 5 times.
void seedPurchaseReceipt(Connection& conn)
{
    // The line lookups are narrowed to the document's warehouse (column whcode).
    stockLookup(conn, "KF_PurMaterialHelp", "采购物料参照",
                "SELECT m.MNumber, m.MName, w.WhCode AS whcode FROM Gy_Material m CROSS JOIN Gy_Warehouse w "
                "WHERE m.stopflag = 0 AND m.ispurchase = 1 AND (m.MNumber LIKE @ OR m.MName LIKE @) ORDER BY m.MNumber",
                "物料编码", "MNumber", "物料名称", "MName");
    // Grades belong to no warehouse; the cross join gives them a whcode, as for the materials, so
    // that the same narrowing works. With no warehouse defined the list is empty, however many
    // grades there are.
    stockLookup(conn, "KF_GradeHelp", "质量等级参照",
                "SELECT g.gradecode, g.gradename, w.WhCode AS whcode FROM qc_grade g CROSS JOIN Gy_Warehouse w "
                "WHERE g.gradecode LIKE @ OR g.gradename LIKE @ ORDER BY g.gradecode",
                "等级编码", "gradecode", "等级名称", "gradename");
    // Opened from header boxes, not from a line, so it has no whcode column. Box 5 of the issue
    // and boxes 4 and 5 of the count name this help code as well; changing its code or columns
    // touches three windows.
    stockLookup(conn, "KF_InOutClassHelp", "收发类别参照",
                "SELECT InOutClassCode, InOutClassName FROM Gy_InOutClass "
                "WHERE InOutClassCode LIKE @ OR InOutClassName LIKE @ ORDER BY InOutClassCode",
                "类别编码", "InOutClassCode", "类别名称", "InOutClassName");

    // The name KF_StockIn ties the parts together: the design, the page setup, the box group, the
    // line grid, the lookup updates and the print layout below all use it. Rename it in one place
    // and that part is no longer found under the others' name.
    billDesign(conn,
               {"1201", QStringLiteral("采购入库单"), QStringLiteral("采购入库单"), "kf", 8400, "KF_StockIn",
                "KF_StockIn", "KF_StockIn"});
    documentPageSetup(conn, "KF_StockIn", "采购入库单");

    // The columns are 4200 apart and a box is 2600 wide, which leaves 1600 free between two boxes.
    // The remark spans two columns: w + c2 - c1 = 6800, so it ends at 7900, the right edge of the
    // second column.
    const int c1 = 1100, c2 = 5300, c3 = 9500;   // box columns (twips)
    const int w = 2600;
    // Top of header row n, counted from 0: row(0) is 1100 and row(5), the last one of the receipt,
    // is 2900.
    auto row = [](int n) { return 1100 + n * 360; };
    headerBoxes(
        conn, "KF_StockIn",
        {
            {0, "收货通知单", c1, row(0), w, 1, 0, 30, 0, 0, nullptr, nullptr, nullptr,
             "此收货通知单不存在或不能入库!"},
            {1, "入库日期", c2, row(0), w, 1, 7, 10, 1, 2, nullptr, nullptr, nullptr, nullptr},
            {2, "入库单号", c3, row(0), w, 1, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {3, "仓库", c1, row(1), w, 1, 0, 50, 1, 1, kOwnWarehouseCheck, "WhCode", "WhName",
             "此仓库不存在或没有此仓库的权限!", "Gy_material_wh"},
            {4, "供应商", c2, row(1), w, 1, 0, 50, 0, 1,
             "SELECT suppliercode, suppliername FROM Gy_Supplier WHERE suppliercode = @ OR suppliername = @",
             "suppliercode", "suppliername", "此供应商不存在!", "Gy_material_supplier"},
            {5, "入库类别", c3, row(1), w, 1, 0, 50, 1, 1, kInOutClassCheck, "InOutClassCode", "InOutClassName",
             "此收发类别不存在!", "KF_InOutClassHelp"},
            {6, "部门", c1, row(2), w, 1, 0, 50, 0, 1, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!",
             "Gy_Department_help"},
            {7, "业务员", c2, row(2), w, 1, 0, 50, 0, 1, kPersonCheck, "PersonCode", "PersonName", "此职员不存在!"},
            {8, "运输方式", c3, row(2), w, 1, 0, 50, 0, 1,
             "SELECT TransferWayCode, TransferWayName FROM Gy_TransferWay WHERE TransferWayCode = @ OR "
             "TransferWayName = @",
             "TransferWayCode", "TransferWayName", "此运输方式不存在!"},
            {9, "承运单位", c1, row(3), w, 1, 0, 50, 0, 1,
             "SELECT TranCompanyCode, TranCompanyName FROM Gy_TransferCompany "
             "WHERE TranCompanyCode = @ OR TranCompanyName = @",
             "TranCompanyCode", "TranCompanyName", "此承运单位不存在!"},
            {14, "项目", c2, row(3), w, 1, 0, 50, 0, 1, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!"},
            {15, "业务单号", c3, row(3), w, 1, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {10, "备注", c1, row(4), w + c2 - c1, 1, 0, 200, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {16, "原单号", c3, row(4), w, 1, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {11, "制单人", c1, row(5), w, 0, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {12, "仓库审核", c2, row(5), w, 0, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {13, "记账人", c3, row(5), w, 0, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
        });

    // Code and flag columns 1-9 stand left of BeginCol 10. The quantity received follows the
    // quantity due, so that Enter after the material goes on to it before the price.
    stockWindowGrid(conn, QStringLiteral("KF_StockIn"), 10,
                    withMaterialColumns({
                        {"005", "货区", "MAreaName", kNameWidth, 1, 0, 0, 1, 0},
                        {"006", "批号", "BatchNum", kLineCodeWidth, 1, 0, 0, 1, 0},
                        {"007", "应收数量", "QuanReceipt", 1100, 0, 9, 1, 0, 0},
                        {"011", "实收数量", "FactReceiptQuan", 1100, 1, 9, 1, 0, 2, "实收数量不能为零!"},
                        {"008", "单价", "Price", 1000, 1, 10, 0, 0, 0},
                        {"009", "金额", "EMoney", 1200, 1, 8, 1, 0, 0},
                        {"010", "失效日期", "InvalidDate", kDateWidth, 1, 7, 0, 1, 0},
                        {"012", "计划单价", "PlanPrice", 1000, 0, 10, 0, 1, 0},
                        {"013", "计划金额", "PlanMoney", 1200, 0, 8, 1, 1, 0},
                        {"014", "辅助单位", "AssiUnitName", 900, 1, 0, 0, 0, 0},
                        {"015", "换算率分子", "ConverRate1", 1000, 1, 9, 0, 0, 0},
                        {"016", "辅助数量", "AssiReceiptQuan", 1000, 1, 9, 1, 0, 0},
                        {"017", "换算率分母", "ConverRate2", 1000, 1, 9, 0, 0, 0},
                        {"018", "质量等级", "GradeName", 900, 1, 0, 0, 0, 0},
                        {"019", "扣气量", "OutGasQuan", 900, 1, 9, 0, 0, 0},
                    }));

    // The material and grade cells open their lookups (F2, the button); the code goes into the cell.
    conn.exec("UPDATE xt_grid SET Help_Flag = 1, Help_Type = 0, Help_Code = 'KF_PurMaterialHelp', HelpReturnValue = 0 "
              "WHERE Grid_Code = 'KF_StockIn' AND ColIndex = '001'");
    // The updates must come after stockWindowGrid, which lays down the columns they change. An
    // UPDATE that finds no such grid and column changes nothing and raises no SQL error, so a
    // mistyped key would show only as a missing lookup.
    conn.exec("UPDATE xt_grid SET Help_Flag = 1, Help_Type = 0, Help_Code = 'KF_GradeHelp', HelpReturnValue = 0 "
              "WHERE Grid_Code = 'KF_StockIn' AND ColIndex = '018'");

    // First the box numbers, in the order they stand in the header, then the column keys. The
    // sheet leaves out boxes 8, 9, 13, 15 and 16, and among the columns the area, the quantity
    // due, the expiry date and 014 to 019.
    printLayout(conn, "KF_StockIn", "KF_StockIn", "采购入库单", {0, 1, 2, 3, 4, 5, 6, 7, 14, 10, 11, 12},
                {"001", "002", "003", "004", "006", "011", "008", "009", "012", "013"});
}

// Box numbers and column keys count per document and can't be carried over from the receipt: here
// box 4 is the date and box 1 the warehouse, and the grade is column 020 instead of 018. The
// lookups of the batch and auxiliary unit columns are attached later, by seedSharedLineLookups.
void seedMaterialIssue(Connection& conn)
{
    // KF_MateOut is the shared name of the issue's parts, in the same way as KF_StockIn is for the
    // receipt.
    billDesign(conn,
               {"1204", QStringLiteral("材料出库单"), QStringLiteral("材料出库单"), "kf", 8400, "KF_MateOut",
                "KF_MateOut", "KF_MateOut"});
    documentPageSetup(conn, "KF_MateOut", "材料出库单");

    const int c1 = 1100, c2 = 5300, c3 = 9500;   // box columns (twips)
    const int w = 2600;
    // Same spacing as the receipt, with one header row less: the last, row(4), lies at 2540.
    auto row = [](int n) { return 1100 + n * 360; };
    // The work order (box 0) is taken over by the window, which tells a missing one itself.
    headerBoxes(
        conn, "KF_MateOut",
        {
            {0, "工单号", c1, row(0), w, 1, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {4, "出库日期", c2, row(0), w, 1, 7, 10, 1, 2, nullptr, nullptr, nullptr, nullptr},
            {2, "出库单号", c3, row(0), w, 1, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {1, "仓库", c1, row(1), w, 1, 0, 50, 1, 1, kOwnWarehouseCheck, "WhCode", "WhName",
             "此仓库不存在或没有此仓库的权限!", "Gy_material_wh"},
            {3, "领料部门", c2, row(1), w, 1, 0, 50, 0, 1, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!",
             "Gy_Department_help"},
            {5, "出库类别", c3, row(1), w, 1, 0, 50, 1, 1, kInOutClassCheck, "InOutClassCode", "InOutClassName",
             "此收发类别不存在!", "KF_InOutClassHelp"},
            {6, "领料用途", c1, row(2), w, 1, 0, 50, 0, 1,
             "SELECT IssueUse, IssueUseName FROM KF_IssueUse WHERE IssueUse = @ OR IssueUseName = @", "IssueUse",
             "IssueUseName", "此领料用途不存在!"},
            {7, "经手人", c2, row(2), w, 1, 0, 50, 0, 1, kPersonCheck, "PersonCode", "PersonName", "此职员不存在!"},
            {13, "项目", c3, row(2), w, 1, 0, 50, 0, 1, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!"},
            {12, "领料申请单", c1, row(3), w, 1, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {8, "备注", c2, row(3), w, 1, 0, 200, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {14, "原单号", c3, row(3), w, 1, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {9, "制单人", c1, row(4), w, 0, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {10, "仓库审核", c2, row(4), w, 0, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {11, "记账人", c3, row(4), w, 0, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
        });

    // Code and flag columns 1-9 stand left of BeginCol 10.
    stockWindowGrid(conn, QStringLiteral("KF_MateOut"), 10,
                    withMaterialColumns({
                        {"005", "货区", "MAreaName", kNameWidth, 1, 0, 0, 1, 0},
                        {"006", "批号", "BatchNum", kLineCodeWidth, 1, 0, 0, 1, 0},
                        {"007", "请领数量", "QuanIssue", 1100, 0, 9, 1, 0, 0},
                        {"008", "单价", "Price", 1000, 1, 10, 0, 0, 0},
                        {"009", "金额", "IssueMoney", 1200, 1, 8, 1, 0, 0},
                        {"010", "失效日期", "InvalidDate", kDateWidth, 1, 7, 0, 1, 0},
                        {"011", "实发数量", "FactIssueQuan", 1100, 1, 9, 1, 0, 2, "实发数量不能为零!"},
                        {"012", "计划单价", "PlanPrice", 1000, 0, 10, 0, 1, 0},
                        {"013", "计划金额", "PlanMoney", 1200, 0, 8, 1, 1, 0},
                        {"014", "辅助单位", "AssiUnitName", 900, 1, 0, 0, 0, 0},
                        {"015", "换算率分子", "ConverRate1", 1000, 1, 9, 0, 0, 0},
                        {"016", "辅助数量", "AssiIssueQuan", 1000, 1, 9, 1, 0, 0},
                        {"017", "换算率分母", "ConverRate2", 1000, 1, 9, 0, 0, 0},
                        {"020", "质量等级", "GradeName", 900, 1, 0, 0, 0, 0},
                        {"021", "扣气量", "OutGasQuan", 900, 1, 9, 0, 0, 0},
                    }));

    // Requested (007) and issued quantity (011) are both printed, whereas the receipt prints just
    // the quantity received. Boxes 11, 12 and 14 stay off the sheet.
    printLayout(conn, "KF_MateOut", "KF_MateOut", "材料出库单", {0, 1, 2, 3, 4, 5, 6, 7, 13, 8, 9, 10},
                {"001", "002", "003", "004", "006", "007", "011", "008", "009", "012", "013"});
}

// The stock count (bill code 1208): header boxes 0 number ... 10 project, the
// code and flag columns 1 area code, 2 batch flag, 3 shelf-life flag,
// 4 auxiliary unit code, 6 grade code left of BeginCol 7, and the material
// list of the count's material chooser. Area and batch show by the stock
// options; the count keeps no auxiliary unit, so those columns stay hidden.
void seedStockCount(Connection& conn)
{
    // The bill code has to agree with the default of BillCode in Kf_InventoryMain, which is 1208
    // too.
    billDesign(conn,
               {"1208", QStringLiteral("盘点单"), QStringLiteral("盘点单"), "kf", 8400, "KF_PDD", "KF_PDD", "KF_PDD"});
    documentPageSetup(conn, "KF_PDD", "盘点单");

    const int c1 = 1100, c2 = 5300, c3 = 9500;
    const int w = 2600;
    // Four header rows are used, the last at row(3) = 2180.
    auto row = [](int n) { return 1100 + n * 360; };
    // Surplus receipts and shortage issues draw their classes from the same list, so boxes 4 and 5
    // share one check and one lookup.
    const char* classCheck = kInOutClassCheck;
    // The warehouse is checked with kWarehouseCheck, whose message tells of a missing warehouse
    // alone; the receipt and the issue use kOwnWarehouseCheck, whose message also speaks of a
    // missing right to it. The list order again sets the tabs, so the project, box 10, is reached
    // before the remark, box 7.
    headerBoxes(
        conn, "KF_PDD",
        {
            {0, "盘点单号", c1, row(0), w, 0, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {1, "仓库", c2, row(0), w, 1, 0, 50, 1, 1, kWarehouseCheck, "WhCode", "WhName", "此仓库不存在!",
             "Gy_material_wh"},
            {2, "盘点日期", c3, row(0), w, 1, 7, 10, 1, 2, nullptr, nullptr, nullptr, nullptr},
            {3, "部门", c1, row(1), w, 1, 0, 50, 0, 1, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!",
             "Gy_Department_help"},
            {4, "盘盈入库类别", c2, row(1), w, 1, 0, 50, 0, 1, classCheck, "InOutClassCode", "InOutClassName",
             "此收发类别不存在!", "KF_InOutClassHelp"},
            {5, "盘亏出库类别", c3, row(1), w, 1, 0, 50, 0, 1, classCheck, "InOutClassCode", "InOutClassName",
             "此收发类别不存在!", "KF_InOutClassHelp"},
            {6, "盘点人", c1, row(2), w, 1, 0, 50, 0, 1, kPersonCheck, "PersonCode", "PersonName", "此职员不存在!"},
            {10, "项目", c2, row(2), w, 1, 0, 50, 0, 1, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!"},
            {7, "备注", c3, row(2), w, 1, 0, 200, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {9, "制单人", c1, row(3), w, 0, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
            {8, "记帐人", c2, row(3), w, 0, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
        });

    // The list's order is the order on the screen, while the key just identifies a column: 021
    // stands between 006 and 007, and 019 before 016. The material columns are written out here
    // instead of coming from withMaterialColumns. DiffQuan and AssiDiffQuan are held neither by
    // Kf_InventorySub nor by the view KF_V_PDD, so a value for them can't be read from there.
    stockWindowGrid(conn, QStringLiteral("KF_PDD"), 7,
                    {
                        {"001", "物料编码", "MNumber", 1200, 1, 0, 0, 0, 1, "物料编码不能为空!"},
                        {"002", "物料名称", "MName", kNameWidth, 0, 0, 0, 0, 0},
                        {"003", "规格型号", "Model", kNameWidth, 0, 0, 0, 0, 0},
                        {"004", "计量单位", "PrimaryUnitName", kNameWidth, 0, 0, 0, 0, 0},
                        {"005", "货区", "MAreaName", kNameWidth, 1, 0, 0, 1, 0},
                        {"006", "批号", "BatchNum", kLineCodeWidth, 1, 0, 0, 1, 0},
                        {"021", "质量等级", "GradeName", 800, 0, 0, 0, 0, 0},
                        {"007", "帐面数量", "AccQuan", 1000, 0, 9, 1, 0, 0},
                        {"008", "盘点数量", "QuanInve", 1000, 1, 9, 1, 0, 0},
                        {"009", "盈亏数量", "DiffQuan", 1000, 0, 9, 1, 0, 0},
                        {"010", "计划单价", "PlanPrice", 1000, 0, 10, 0, 0, 0},
                        {"011", "单价", "Price", 1000, 1, 10, 0, 0, 0},
                        {"012", "计划金额", "PlanMoney", 1100, 0, 8, 1, 0, 0},
                        {"013", "盈亏金额", "EMoney", 1100, 1, 8, 1, 0, 0},
                        {"014", "辅助单位", "AssiUnitName", 800, 1, 0, 0, 1, 0},
                        {"015", "换算率分子", "ConverRate1", 1100, 1, 9, 0, 0, 0},
                        {"019", "换算率分母", "ConverRate2", 1100, 1, 9, 0, 0, 0},
                        {"016", "辅助帐面数量", "AssiAccQuan", 1000, 0, 9, 0, 1, 0},
                        {"017", "辅助盘点数量", "AssiQuanInve", 1000, 1, 9, 0, 1, 0},
                        {"018", "辅助盈亏数量", "AssiDiffQuan", 1000, 0, 9, 0, 1, 0},
                        {"022", "失效日期", "InvalidDate", kDateWidth, 1, 7, 0, 0, 0},
                        {"020", "盈亏原因", "Cause", 1600, 1, 0, 0, 0, 0},
                    });
    // The count's reason stays on the screen: with the names at their whole width the material,
    // quantity and amount columns fill a landscape sheet already.
    printLayout(conn, "KF_PDD", "KF_PDD", "盘点单", {0, 1, 2, 3, 4, 5, 6, 10, 7, 9, 8},
                {"001", "002", "003", "004", "006", "007", "008", "009", "010", "011", "012", "013"}, {"010", "012"});

    // The chooser's material list: number, name, model, unit.
    listGrid(conn, QStringLiteral("KF_MateChoice"),
             {{"001", "物料编码", "MNumber", 1200},
              {"002", "物料名称", "MName", kNameWidth},
              {"003", "规格型号", "Model", kNameWidth},
              {"004", "计量单位", "PrimaryUnitName", kNameWidth}});
}

// The line lookups the stock documents share: the auxiliary units of the line's material
// (narrowed by "mnumber") and the batches in stock (narrowed by the warehouse, "whcode", and
// opened with the line's material code as start text), on the columns that name them.
void seedSharedLineLookups(Connection& conn)
{
    // The cell shows the unit's name, so the name is the first column. mnumber is not displayed
    // but must stay in the SELECT, since the narrowing works on it; without it a unit used by
    // several materials would be listed once for each.
    stockLookup(conn, "KF_AssiUnitHelp", "辅助计量单位参照",
                "SELECT u.AssiUnitName, u.AssiUnitCode, u.mnumber FROM Gy_UnitConver u "
                "WHERE u.AssiUnitName LIKE @ OR u.AssiUnitCode LIKE @ ORDER BY u.AssiUnitCode",
                "辅助单位", "AssiUnitName", "单位编码", "AssiUnitCode");
    // MNumber is searched because the list opens with a material code as its text. The match is by
    // prefix: "A1" lists the batches of A1 and of A10 too, which the second column tells apart.
    // There is one row per stock position, so a batch lying in two areas shows twice, and EndQuan
    // > 0 is tested on each position, not on the batch's total.
    stockLookup(conn, "KF_BatchHelp", "批号参照",
                "SELECT q.BatchNum, q.MNumber, q.WhCode AS whcode, q.EndQuan FROM Kf_NowQuan q "
                "WHERE q.BatchNum <> '' AND q.EndQuan > 0 AND (q.MNumber LIKE @ OR q.BatchNum LIKE @) "
                "ORDER BY q.MNumber, q.BatchNum",
                "批号", "BatchNum", "物料编码", "MNumber");
    // Which column of which grid opens which lookup. The batch lookup lists batches with stock,
    // and it is attached to the issue and the count, not to the receipt. The count has no entry
    // for 014, as it keeps no auxiliary unit.
    const struct
    {
        // Grid code, column key and help code; the key must be the one from the grid's own list,
        // as the same number can mean something else in another grid.
        const char *grid, *column, *help;
    } uses[] = {
        {"KF_StockIn", "014", "KF_AssiUnitHelp"},
        {"KF_MateOut", "006", "KF_BatchHelp"},
        {"KF_MateOut", "014", "KF_AssiUnitHelp"},
        {"KF_PDD", "006", "KF_BatchHelp"},
    };
    // The three grids must be seeded before this runs, otherwise the updates match no row.
    // Repeating them does no more than write the same values again.
    for (const auto& u : uses)
        conn.exec("UPDATE xt_grid SET Help_Flag = 1, Help_Type = 0, Help_Code = ?, HelpReturnValue = 0 "
                  "WHERE Grid_Code = ? AND ColIndex = ?",
                  {QString::fromLatin1(u.help), QString::fromLatin1(u.grid), QString::fromLatin1(u.column)});
}

}   // namespace

// ----- the stock document lists and their condition dialogs --------------------------------

void queryBoxes(Connection& conn, const char* group, const QVector<QueryBox>& boxes)
{
    // Numbering starts at 0 for each dialog and follows the list, whatever index a box carries.
    int tab = 0;
    for (const QueryBox& b : boxes) {
        const bool code = b.kind == QueryBox::Code;
        const bool date = b.kind == QueryBox::Date;
        // Date gives 7, Amount 8 and Quantity 9; code and plain boxes fall through to 0, as text.
        const int type = date ? 7 : b.kind == QueryBox::Amount ? 8 : b.kind == QueryBox::Quantity ? 9 : 0;
        // No left, top or width is given, just the height, so the rest of the placing keeps the
        // defaults of the box. The conditional covers the whole test: showCodeName is 1 for a code
        // box unless showsCode asks for the code itself. The last argument is the judge type as in
        // HeaderBox: 1 stored check, 2 date, 0 none.
        textBox(conn, QString::fromLatin1(group),
                judgedBox({.index = b.index,
                           .tabIndex = tab++,
                           .height = 300,
                           .dataType = type,
                           .length = date ? 10 : 50,
                           .showCodeName = code && !b.showsCode ? 1 : 0},
                          b,
                          code       ? 1
                              : date ? 2
                                     : 0));
    }
}

// Finds an area by code or name within one warehouse, whose code takes the place of #. The
// brackets matter: AND binds tighter than OR, so without them a matching area code would pass in
// whichever warehouse it lies.
const char* const kAreaCheck =
    "SELECT MArea, MAreaName FROM KF_MArea WHERE (MArea = @ OR MAreaName = @) AND WhCode = #";

// Uses the check of the operator's own warehouses. The shelf-life and stock age dialogs take
// another box, built on kWarehouseCheck, so the two are not interchangeable.
QueryBox warehouseBox(int i)
{
    return {
        i, QueryBox::Code, kOwnWarehouseCheck, "WhCode", "WhName", "此仓库不存在或没有此仓库的权限!", "Gy_material_wh"};
}
// Its check needs a warehouse, so the dialogs that use it also have a warehouse box. It comes
// without a lookup; a dialog that wants one adds it through withLookup.
QueryBox areaBox(int i) { return {i, QueryBox::Code, kAreaCheck, "MArea", "MAreaName", "此货区不存在!"}; }
QueryBox deptBox(int i)
{
    return {i, QueryBox::Code, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!", "Gy_Department_help"};
}
// The class meant here is the material's sort class, not the receipt or issue class of the
// document headers.
QueryBox classBox(int i)
{
    return {
        i, QueryBox::Code, kMaterialClassCheck, "InvSortCode", "InvSortName", "此物料分类不存在!", "Kf_InvSortHelp"};
}
// Comes without a lookup, like the area box; the count dialog adds one.
QueryBox projectBox(int i) { return {i, QueryBox::Code, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!"}; }
// Works on its own copy of the box, so the one passed in stays as it was, and a lookup already set
// is replaced. The pointer is stored, not the text, so pass a literal or another string that
// outlives the box.
QueryBox withLookup(QueryBox b, const char* lookup)
{
    b.lookup = lookup;
    return b;
}
// The type of a project, checked against its own list; the dialogs offer it next to the single
// project as a wider condition.
QueryBox projectSortBox(int i)
{
    return {
        i, QueryBox::Code, kProjectSortCheck, "PrjSortCode", "PrjSortName", "此项目类型不存在!", "Gy_ProjectSort_help"};
}

// A list grid: column 0 (and the fixed columns before `beginCol`) hidden, the columns by key.
// The 合计 row adds the figures set right, but not unit prices: their sum means nothing.
void documentListGrid(Connection& conn, const char* grid, const char* title, int beginCol,
                      const QVector<ListColumn>& columns, bool showSum)
{
    // beginCol is both the number of hidden columns at the left and the id of the first visible
    // one.
    gridSettings(conn, QString::fromLatin1(grid), {.beginCol = beginCol, .showSum = showSum ? 1 : 0, .selectRow = 1});
    // Ids run on from beginCol in list order, apart from the keys. In the receipt list key 020
    // stands eleventh and gets id 11, while key 011 comes after 017 and 019 and gets id 14. The 28
    // columns of the count list, with beginCol 4, take ids 4 to 31.
    int id = beginCol;
    for (const ListColumn& c : columns) {
        // Decoded as UTF-8 once and used twice; the test of the Chinese ending below would fail on
        // wrongly decoded text.
        const QString caption = QString::fromUtf8(c.title);
        // The caption's wording decides: 单价 and 计划单价 are left out of the sum, 计划金额 is added. A
        // price column whose title ends differently would be summed, so keep that ending when
        // adding one.
        const bool summed = c.alignment == kAlignRight && !caption.endsWith(QStringLiteral("单价"));
        // The field stays null, so the layout names no source column for the value. A negative
        // alignment means unset and becomes left. Columns without a figure kind get data type 1
        // and no number format. The sum flag is set even if showSum is false; then it is the
        // grid's setting that leaves the total row off.
        gridColumn(conn, QString::fromLatin1(grid),
                   {.key = c.key,
                    .id = id++,
                    .title = caption,
                    .field = QVariant(),
                    .width = c.width,
                    .alignment = c.alignment >= 0 ? c.alignment : kAlignLeft,
                    .format = c.figure != 0,
                    .dataType = c.figure != 0 ? c.figure : 1,
                    .sum = summed ? 1 : 0});
    }
    pageSetupOnce(conn, grid, title);
}

namespace {

// Lays out the result list and the condition dialog of each of the three documents. Lists and
// dialogs go by different names, for example Kf_StockInList and KF_StockInQuery.
void seedStockLists(Connection& conn)
{
    // Captions here are matched by key, not by place: main unit, auxiliary unit and auxiliary
    // quantity (020, 017, 019) are shown before the quantity received (011). A new column needs a
    // key not yet used in the list.
    documentListGrid(conn, "Kf_StockInList", "采购入库单列表", 1,
                     {{"001", "入库日期", nullptr, kDateWidth},
                      {"002", "仓库", nullptr, kNameWidth},
                      {"003", "单据号", nullptr, kDocumentNumberWidth},
                      {"004", "供应商", nullptr, kNameWidth},
                      {"005", "部门", nullptr, kNameWidth},
                      {"006", "物料编码", nullptr, 1200},
                      {"007", "物料名称", nullptr, kNameWidth},
                      {"008", "规格型号", nullptr, kNameWidth},
                      {"009", "批号", nullptr, kCodeWidth},
                      {"010", "货区", nullptr, kNameWidth},
                      {"020", "主单位", nullptr, kNameWidth},
                      {"017", "辅单位", nullptr, kNameWidth},
                      figureColumn("019", "辅数量", kQuantity),
                      figureColumn("011", "实收数量", kQuantity),
                      figureColumn("012", "单价", kPrice),
                      figureColumn("013", "金额", kAmount),
                      {"014", "制单人", nullptr, 800},
                      {"015", "审核人", nullptr, 800},
                      {"016", "记帐人", nullptr, 800},
                      {"021", "项目", nullptr, kNameWidth},
                      {"022", "入库类别", nullptr, kNameWidth},
                      {"023", "业务员", nullptr, kNameWidth},
                      {"024", "运输方式", nullptr, 900},
                      {"025", "承运单位", nullptr, kNameWidth},
                      {"026", "质量等级", nullptr, 800},
                      figureColumn("027", "计划单价", kPrice),
                      figureColumn("028", "计划金额", kAmount),
                      {"029", "失效日期", nullptr, kDateWidth},
                      {"030", "收料通知单号", nullptr, kDocumentNumberWidth},
                      {"031", "原入库单号", nullptr, kDocumentNumberWidth}},
                     true);
    // Some keys differ in meaning from the receipt list: 005 is the work order here and the
    // department there, 021 the grade here and the project there.
    documentListGrid(conn, "kf_MateOutList", "材料出库单列表", 1,
                     {{"001", "出库日期", nullptr, kDateWidth},
                      {"002", "仓库", nullptr, kNameWidth},
                      {"003", "单据号", nullptr, kDocumentNumberWidth},
                      {"004", "领料部门", nullptr, 1200},
                      {"005", "工单号", nullptr, kDocumentNumberWidth},
                      {"006", "物料编码", nullptr, 1200},
                      {"007", "物料名称", nullptr, kNameWidth},
                      {"008", "规格型号", nullptr, kNameWidth},
                      {"009", "批号", nullptr, kCodeWidth},
                      {"010", "货区", nullptr, kNameWidth},
                      {"020", "主单位", nullptr, kNameWidth},
                      figureColumn("011", "实发数量", kQuantity),
                      figureColumn("012", "单价", kPrice),
                      figureColumn("013", "金额", kAmount),
                      {"014", "制单人", nullptr, 800},
                      {"015", "审核人", nullptr, 800},
                      {"016", "记帐人", nullptr, 800},
                      {"021", "质量等级", nullptr, 800},
                      {"023", "项目", nullptr, kNameWidth},
                      {"022", "原出库单号", nullptr, kDocumentNumberWidth},
                      {"024", "领料人", nullptr, kNameWidth}},
                     true);
    // Columns 0 to 3 are hidden, so the first visible one is column 4. The total row is switched
    // off, although the quantity and amount columns still carry their sum flag.
    documentListGrid(conn, "KF_PDDCxjg", "盘点单列表", 4,
                     {{"001", "仓库", nullptr, kNameWidth},
                      {"002", "单据号", nullptr, kDocumentNumberWidth},
                      {"003", "盘点日期", nullptr, kDateWidth},
                      {"004", "物料编码", nullptr, 1200},
                      {"005", "物料名称", nullptr, kNameWidth},
                      {"006", "规格型号", nullptr, kNameWidth},
                      {"007", "批号", nullptr, kCodeWidth},
                      {"008", "部门", nullptr, kNameWidth},
                      {"009", "货区", nullptr, kNameWidth},
                      {"010", "失效日期", nullptr, kDateWidth},
                      {"011", "制单人", nullptr, 800},
                      {"012", "记帐人", nullptr, 800},
                      figureColumn("013", "帐存数量", kQuantity),
                      figureColumn("014", "计划单价", kPrice),
                      figureColumn("015", "单价", kPrice),
                      figureColumn("016", "计划金额", kAmount),
                      figureColumn("017", "金额", kAmount),
                      figureColumn("018", "盘点数量", kQuantity),
                      figureColumn("019", "盈亏数量", kQuantity),
                      {"020", "主单位", nullptr, kNameWidth},
                      {"021", "辅单位", nullptr, kNameWidth},
                      figureColumn("023", "辅帐存数量", kQuantity),
                      figureColumn("024", "辅盘点数量", kQuantity),
                      figureColumn("025", "辅盈亏数量", kQuantity),
                      {"026", "入库类别", nullptr, kNameWidth},
                      {"027", "出库类别", nullptr, kNameWidth},
                      {"028", "质量等级", nullptr, 800},
                      {"029", "原因", nullptr, 1500}},
                     false);

    using B = QueryBox;
    // An entry with just a number takes the defaults of QueryBox and has no check of its own. Box
    // 5 finds the purchase notice by its exact number and keeps PurReciptMainID as the code, so
    // what is shown and what is kept differ. Areas in box 14 are checked within a warehouse, which
    // box 4 supplies a place for.
    queryBoxes(
        conn, "KF_StockInQuery",
        {{0, B::Date},
         {1, B::Date},
         {2},
         {3},
         warehouseBox(4),
         {5, B::Code, "SELECT PurReciptMainID, PurReciptNum FROM Cg_PurReciptMain WHERE PurReciptNum = @",
          "PurReciptMainID", "PurReciptNum", "此收料通知单不存在!"},
         {6, B::Code, "SELECT suppliercode, suppliername FROM Gy_Supplier WHERE suppliercode = @ OR suppliername = @",
          "suppliercode", "suppliername", "此供应商不存在!", "Gy_material_supplier"},
         classBox(7),
         {8},
         {9, B::Amount},
         {10, B::Amount},
         {11, B::Quantity},
         {12, B::Quantity},
         deptBox(13),
         areaBox(14),
         projectBox(15),
         projectSortBox(16),
         {17}});
    // The numbers part from the receipt dialog after box 4: the department is 6 instead of 13, the
    // area 13 instead of 14, and project type and project are 14 and 15 instead of 16 and 15. Code
    // that reads the conditions by number can't treat the two dialogs alike.
    queryBoxes(conn, "KF_MateOutQuery",
               {{0, B::Date},
                {1, B::Date},
                {2},
                {3},
                warehouseBox(4),
                {5},
                deptBox(6),
                classBox(7),
                {8},
                {9, B::Amount},
                {10, B::Amount},
                {11, B::Quantity},
                {12, B::Quantity},
                areaBox(13),
                projectSortBox(14),
                projectBox(15),
                {16},
                {17}});
    // Box 7 is spelled out as Plain with four nulls because the lookup is the last of the values
    // given: the material can be chosen from a list, but what is typed is not checked. The area
    // and project boxes get their lookups through withLookup, which the other two dialogs don't
    // do.
    queryBoxes(conn, "KF_PDDCxtj",
               {{0, B::Date},
                {1, B::Date},
                {2},
                {3},
                warehouseBox(4),
                deptBox(5),
                classBox(6),
                {7, B::Plain, nullptr, nullptr, nullptr, nullptr, kStockMaterialLookup},
                {8, B::Amount},
                {9, B::Amount},
                {10, B::Quantity},
                {11, B::Quantity},
                withLookup(areaBox(12), "KF_MAreaHelp"),
                withLookup(projectBox(13), kStockProjectLookup),
                projectSortBox(14)});
}

// The options are not used: the same layouts are written whatever the template is made for.
void seed(Connection& conn, const TemplateOptions&)
{
    // Comes before the issue and the count because it creates the class lookup that their header
    // boxes name.
    seedPurchaseReceipt(conn);
    seedMaterialIssue(conn);
    seedStockCount(conn);
    // Must follow the three window seeds, as it updates columns of the grids they create.
    seedSharedLineLookups(conn);
    seedStockLists(conn);
}

}   // namespace

// Hands over the functions themselves; nothing is created or written until the holder of the
// module calls them. They are private to this unit, so a new table, view or layout takes effect
// only when tables(), views() or seed() includes it.
TemplateModule stockDocumentsModule() { return {QStringLiteral("stock_documents"), tables, views, seed}; }

}   // namespace qorv::account
