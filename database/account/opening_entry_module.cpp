// The opening stock entry window (bill 1213) and the two opening lists: the bill design, header
// boxes and line grid of KF_StartInput, the grids of the opening stock list and of the opening
// purchase receipt list, and the boxes of their condition dialogs.
#include "database/account/seed_rows.h"
#include "database/account/stock_list_seeds.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// The module creates no tables of its own, yet its seeding updates Xt_text_input and xt_grid
// directly, so those have to exist before seed runs.
QVector<Table> tables() { return {}; }

QVector<ViewDef> views() { return {}; }

// KF_StartInput: header boxes 0 number, 1 warehouse, 2 supplier, 3 department, 4 person,
// 5 closed by, 6 project, 7 maker, 8 checker, 9 remark; lines with the code and flag columns 1-9
// left of BeginCol 10 and the keys "001" material ... "017" grade.
void openingStockLayout(Connection& conn)
{
    // This one string ties the window together: the bill design, the header boxes, the line grid
    // and its columns are all stored under it, and both UPDATE statements below select by it. The
    // page setup and the print layout repeat it as a literal, so a new name has to be entered
    // there too.
    const QString group = QStringLiteral("KF_StartInput");
    billDesign(conn,
               {"1213", QStringLiteral("期初数据录入"), QStringLiteral("期初数据"), "kf", 8400, group, group, group});
    documentPageSetup(conn, "KF_StartInput", "期初数据");
    // Three columns of boxes, 360 twips apart; maker, checker and closer are not typed into.
    const auto at = [](int column, int row) { return std::pair {1100 + column * 4200, 1100 + row * 360}; };
    // Turns a place in the grid of boxes into coordinates, so callers give column and row counted
    // from 0. The checker at column 2, row 2 lands at left 1100 + 2 * 4200 = 9500 and top 1100 + 2
    // * 360 = 1820.
    const auto box = [&](int index, const char* caption, int column, int row, int tab, int length) {
        const auto [left, top] = at(column, row);
        return CardBox {index, caption, left, top, 2600, tab, length};
    };
    // Builds on box for the entries that name a record kept elsewhere. The two field names have to
    // be columns its check query returns, as SupplierCode and SupplierName are for the supplier.
    const auto code = [&](int index, const char* caption, int column, int row, int tab, const char* check,
                          const char* codeField, const char* nameField, const char* error, int required = 0) {
        CardBox b = box(index, caption, column, row, tab, 50);
        // Stays 0 unless the caller passes the last argument; only the warehouse does, so the
        // other coded boxes may be left blank.
        b.notAllowEmpty = required;
        b.judgeType = 1;
        // In a check, @ stands for what was entered. The supplier's compares it with the code and
        // with the name, so either one finds the record.
        b.judgeBase = check;
        b.codeField = codeField;
        b.nameField = nameField;
        b.errorMessage = error;
        return b;
    };
    // Index, place and tab order are independent. Tabs run row by row from left to right, while
    // the index is the box's identity: the remark is index 9 but tab 6, and the closer is index 5
    // but tab 9. The UPDATE below and the print layout pick boxes by index, so renumbering one
    // here means changing those lists as well; the print list leaves out 5 and 8.
    cardBoxes(conn, group,
              {box(0, "单据号", 0, 0, 0, 30),
               code(1, "仓库", 1, 0, 1, kOwnWarehouseCheck, "WhCode", "WhName", "此仓库不存在或没有此仓库的权限!", 1),
               code(2, "供应商", 2, 0, 2,
                    "SELECT SupplierCode, SupplierName FROM Gy_Supplier WHERE SupplierCode = @ OR SupplierName = @",
                    "SupplierCode", "SupplierName", "此供应商不存在!"),
               code(3, "部门", 0, 1, 3, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!"),
               code(4, "经手人", 1, 1, 4, kPersonCheck, "PersonCode", "PersonName", "此职员不存在!"),
               code(6, "项目", 2, 1, 5, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!"),
               box(9, "备注", 0, 2, 6, 200), box(7, "制单人", 1, 2, 7, 30), box(8, "审核人", 2, 2, 8, 30),
               box(5, "结帐人", 0, 3, 9, 30)});
    // An UPDATE touches only rows that already exist, so this has to come after cardBoxes. The
    // numbers are box indexes, not tab positions.
    conn.exec("UPDATE Xt_text_input SET Enabled = 0 WHERE Text_Group_Code = ? AND text_index IN (5, 7, 8)", {group});

    // The first column is 10 because columns 1 to 9 hold codes and flags; adding another of those
    // means moving this number along with it.
    gridSettings(conn, group,
                 {.beginCol = 10, .assistantRows = 1, .saveHelpWidth = 1, .deleteRowAsk = 1, .showSum = 1});
    // The two mandatory columns have different rules: material carries 1 with a message that it
    // may not be empty, quantity carries 2 with a message that it may not be zero. The sixth value
    // is 1 for quantity, amount, auxiliary quantity and plan amount, and is not set for prices and
    // conversion rates. The hiding UPDATE and the print layout below refer to these keys, so a
    // changed key has to be changed there too.
    lineColumns(conn, group,
                {{"001", "物料编码", 1300, 1, 0, 0, 1, "物料编码不能为空!"},
                 {"002", "物料名称", kNameWidth, 0, 0},
                 {"003", "规格型号", kNameWidth, 0, 0},
                 {"004", "计量单位", kNameWidth, 0, 0},
                 {"005", "货区", kNameWidth, 1, 0},
                 {"006", "批号", kLineCodeWidth, 1, 0},
                 {"007", "数量", 1100, 1, 9, 1, 2, "数量不能为零!"},
                 {"008", "单价", 1000, 1, 10},
                 {"009", "金额", 1200, 1, 8, 1},
                 {"010", "失效日期", kDateWidth, 1, 7},
                 {"011", "辅助单位", 900, 1, 0},
                 {"012", "换算率分子", 1000, 1, 9},
                 {"013", "辅助数量", 1000, 1, 9, 1},
                 {"014", "换算率分母", 1000, 1, 9},
                 {"015", "计划单价", 1000, 0, 10},
                 {"016", "计划金额", 1200, 0, 8, 1},
                 {"017", "质量等级", 900, 1, 0},
                 {"018", "保质期管理", 900, 0, 0}});
    // The area, batch and expiry columns show as the warehouse options say; the plan columns as
    // the warehouse's price mode.
    conn.exec(
        "UPDATE xt_grid SET ColHidden = 1 WHERE Grid_Code = ? AND ColIndex IN ('005', '006', '010', '015', '016')",
        {group});
    // The print leaves the area out, as the other stock documents' prints do: with the names at
    // their whole width the lines fill a landscape sheet already.
    printLayout(conn, "KF_StartInput", "KF_StartInput", "期初数据", {0, 1, 2, 3, 4, 6, 7, 9},
                {"001", "002", "003", "004", "006", "007", "008", "009", "015", "016"}, {"015", "016"});
}

// Order matters in one place: the statement that clears ColSum_Flag works on rows of both list
// grids, so it has to follow both documentListGrid calls. The template options are not used.
void seed(Connection& conn, const TemplateOptions&)
{
    openingStockLayout(conn);
    // The opening stock list: column 1 (key "024") the document's running number; its maker is
    // shown as stored, the role before the name ("操作员.张三").
    documentListGrid(conn, "KF_StartCxjg", "期初数据列表", 1,
                     {{"024", "序号", nullptr, 600},
                      {"001", "仓库", nullptr, kNameWidth},
                      {"002", "物料编码", nullptr, 1200},
                      {"003", "单据号", nullptr, kDocumentNumberWidth},
                      {"004", "供应商", nullptr, kNameWidth},
                      {"005", "部门", nullptr, kNameWidth},
                      figureColumn("006", "数量", kQuantity),
                      figureColumn("007", "单价", kPrice),
                      figureColumn("008", "金额", kAmount),
                      {"009", "货区", nullptr, kNameWidth},
                      {"010", "批号", nullptr, kCodeWidth},
                      {"011", "物料名称", nullptr, kNameWidth},
                      figureColumn("013", "辅数量", kQuantity),
                      {"014", "主单位", nullptr, kNameWidth},
                      {"015", "规格型号", nullptr, kNameWidth},
                      {"016", "质量等级", nullptr, 800},
                      {"017", "经手人", nullptr, kNameWidth},
                      {"018", "项目", nullptr, kNameWidth},
                      {"019", "失效日期", nullptr, kDateWidth},
                      {"020", "制单人", nullptr, 1500},
                      figureColumn("021", "计划单价", kPrice),
                      figureColumn("022", "计划金额", kAmount),
                      {"023", "辅单位", nullptr, kNameWidth}},
                     true);
    // Keys belong to their own grid: "006" is the material code here but the quantity in the list
    // above. That is why the price columns exempted from totals below are "012" and "020" here,
    // but "007" and "021" there.
    documentListGrid(conn, "Kf_StartStockInList", "期初采购入库单列表", 1,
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
                      figureColumn("011", "实收数量", kQuantity),
                      figureColumn("012", "单价", kPrice),
                      figureColumn("013", "金额", kAmount),
                      {"014", "制单人", nullptr, 800},
                      {"015", "审核人", nullptr, 800},
                      {"016", "记帐人", nullptr, 800},
                      {"017", "项目", nullptr, kNameWidth},
                      {"018", "主单位", nullptr, kNameWidth},
                      {"019", "质量等级", nullptr, 800},
                      figureColumn("020", "计划单价", kPrice),
                      figureColumn("021", "计划金额", kAmount)},
                     true);
    // Unit prices are not totalled.
    for (const auto& [grid, keys] :
         {std::pair {"KF_StartCxjg", "'007', '021'"}, std::pair {"Kf_StartStockInList", "'012', '020'"}})
        conn.exec(QStringLiteral("UPDATE xt_grid SET ColSum_Flag = 0 WHERE Grid_Code = ? AND ColIndex IN (%1)")
                      .arg(QLatin1String(keys)),
                  {QString::fromLatin1(grid)});
    using B = QueryBox;
    // The index is a parameter because the supplier is box 5 in one dialog and box 6 in the other;
    // everything else about it is the same.
    auto supplierBox = [](int i) {
        return QueryBox {
            i,
            B::Code,
            "SELECT suppliercode, suppliername FROM Gy_Supplier WHERE suppliercode = @ OR suppliername = @",
            "suppliercode",
            "suppliername",
            "此供应商不存在!",
            "Gy_material_supplier"};
    };
    // Entries with only a number keep QueryBox's defaults. Quantities take 7 and 8 and amounts 9
    // and 10, the reverse order of the next dialog.
    queryBoxes(conn, "KF_StartCxtj",
               {warehouseBox(0),
                {1},
                {2},
                classBox(3),
                {4},
                supplierBox(5),
                {6},
                {7, B::Quantity},
                {8, B::Quantity},
                {9, B::Amount},
                {10, B::Amount},
                deptBox(11),
                areaBox(12),
                projectBox(13)});
    // Indexes are written out, not counted from the position: there is no 5, so the supplier,
    // sixth in the list, is box 6. Amounts are 9 and 10 here and quantities 11 and 12, so code
    // reading one dialog's boxes cannot be reused for the other by number.
    queryBoxes(conn, "KF_StartStockInQuery",
               {{0, B::Date},
                {1, B::Date},
                {2},
                {3},
                warehouseBox(4),
                supplierBox(6),
                classBox(7),
                {8},
                {9, B::Amount},
                {10, B::Amount},
                {11, B::Quantity},
                {12, B::Quantity},
                deptBox(13),
                areaBox(14),
                projectBox(15)});
}

}   // namespace

// Hands over the functions themselves, not their results, so nothing is written until the receiver
// calls seed with a connection. They sit in an unnamed namespace, which lets every module use the
// names tables, views and seed without a clash at link time.
TemplateModule openingEntryModule() { return {QStringLiteral("opening entry"), tables, views, seed}; }

}   // namespace qorv::account
