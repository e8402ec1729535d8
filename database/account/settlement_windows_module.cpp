// The layouts of the settlement bill windows: the bill's design (1210) with its header boxes,
// lines and print layout, the bill list's grid and its query dialog's boxes, and the boxes of
// the automatic settlement's conditions.
#include "database/account/seed_rows.h"
#include "database/account/stock_report_lookups.h"
#include "database/account/stock_window_layout.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// The bill is shown, never typed (the form has no save): every box is read-only, the remark too.
void billWindow(Connection& conn)
{
    const QVector<StockWindowBox> boxes = {
        {0, "结算日期", 0, 0, 7, 10, 0, 0}, {1, "结算单号", 10, 0, 0, 30, 0, 0}, {2, "业务类型", 20, 0, 0, 20, 0, 0},
        {3, "供应商", 1, 0, 0, 50, 0, 0},   {4, "部门", 11, 0, 0, 50, 0, 0},     {5, "经手人", 21, 0, 0, 50, 0, 0},
        {6, "制单人", 2, 0, 0, 30, 0, 0},   {7, "审核人", 12, 0, 0, 30, 0, 0},   {8, "项目", 22, 0, 0, 50, 0, 0},
        {9, "备注", 3, 0, 0, 200, 0, 0},
    };
    const QVector<StockWindowColumn> columns = {
        {"001", "物料编码", "MNumber", 1300, 0, 0, 0, 0, 0},
        {"002", "物料名称", "MName", kNameWidth, 0, 0, 0, 0, 0},
        {"003", "规格型号", "Model", kNameWidth, 0, 0, 0, 0, 0},
        {"004", "计量单位", "PrimaryUnitName", kNameWidth, 0, 0, 0, 0, 0},
        {"005", "结算数量", "Quan", 1200, 0, 9, 1, 0, 0},
        {"006", "单价", "Price", 1100, 0, 10, 0, 0, 0},
        {"007", "金额", "EMoney", 1300, 0, 8, 1, 0, 0},
    };
    stockWindowLayout(conn, "1210", "Balance_KF_Bill", "结算单", 8400, boxes, columns, 1);
    printLayout(conn, "Balance_KF_Bill", "Balance_KF_Bill", "结算单", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                {"001", "002", "003", "004", "005", "006", "007"}, {});
}

// One row per bill line: the bill id in hidden column 0, the bill's running number in column 3.
void billListGrid(Connection& conn)
{
    rowList(conn, QStringLiteral("KF_BalanceBillList"),
            {{"001", "结算日期", kDateWidth},
             {"002", "业务类型", kNameWidth},
             {"003", "结算单号", kDocumentNumberWidth},
             {"004", "供应商", kNameWidth},
             {"005", "部门", kNameWidth},
             {"006", "经手人", kNameWidth},
             {"007", "制单人", 800},
             {"008", "审核人", 800},
             {"009", "物料编码", kCodeWidth},
             {"010", "物料名称", kNameWidth},
             {"011", "规格型号", kNameWidth},
             {"012", "计量单位", kNameWidth},
             {"013", "数量", kFigureWidth, true, true, kQuantity},
             {"014", "单价", kFigureWidth, true, false, kPrice},
             {"015", "金额", kFigureWidth, true, true, kAmount},
             {"016", "项目", kNameWidth}},
            true, 4);
    pageSetupOnce(conn, "KF_BalanceBillList", "结算单列表");
}

// The list's conditions: 0/1 date, 2 number, 3 supplier (code or name as typed), 4 material
// class, 5 material (code or name as typed), 6 project type, 7 project; 4, 6 and 7 keep the code
// their check finds; every box but the number has its lookup or calendar.
void billQueryBoxes(Connection& conn)
{
    queryWindowBoxes(
        conn, QStringLiteral("Kf_BalanceBillQuery"),
        {
            {0, 7, 2},
            {1, 7, 2},
            {2, 0, 0},
            {3, 0, 0, nullptr, nullptr, nullptr, nullptr, "Gy_material_supplier"},
            {4, 0, 1, kMaterialClassCheck, "InvSortCode", "InvSortName", "此物料分类不存在!", "Kf_InvSortHelp"},
            {5, 0, 0, nullptr, nullptr, nullptr, nullptr, kStockMaterialLookup},
            {6, 0, 1, kProjectSortCheck, "PrjSortCode", "PrjSortName", "此项目类型不存在!", "Gy_ProjectSort_help"},
            {7, 0, 1, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!", kStockProjectLookup},
        });
}

// The automatic settlement's conditions, checked at OK: 0/1 dates with the calendar; 2 supplier,
// 3 material class, 5 project class and 6 project show the name and keep the code their check or
// lookup finds; 4 shows the material's code, a typed name resolved to it.
void autoBalanceBoxes(Connection& conn)
{
    const QString group = QStringLiteral("Kf_Autobalance");
    cardBoxes(conn, group,
              {{0, "日期", 0, 0, 0, 0, 10, 0, 2, 0, 1, nullptr, nullptr, nullptr, nullptr, nullptr, 7},
               {1, "至", 0, 0, 0, 1, 10, 0, 2, 0, 1, nullptr, nullptr, nullptr, nullptr, nullptr, 7},
               {4, "物料编码", 0, 0, 0, 4, 30, 0, 1, 0, 0, "Cg_MaterialHelp", kMaterialCheck, "此物料不存在!",
                "MNumber", "MName", 1, 1, 0},
               {2, "供应商", 1100, 600, 2900, 2, 50, 0, 1, 0, 0, "Gy_material_supplier",
                "SELECT suppliercode, suppliername FROM Gy_Supplier WHERE suppliercode = @ OR suppliername = @",
                "此供应商不存在!", "suppliercode", "suppliername"},
               {3, "物料分类", 1100, 1000, 2900, 3, 50, 0, 1, 0, 0, "Kf_InvSortHelp", kMaterialClassCheck,
                "此物料分类不存在!", "InvSortCode", "InvSortName"},
               {5, "项目类型", 1100, 1800, 2900, 5, 50, 0, 1, 0, 0, "Gy_ProjectSort_help", kProjectSortCheck,
                "此项目类型不存在!", "PrjSortCode", "PrjSortName"},
               {6, "项目名称", 1100, 2200, 2900, 6, 50, 0, 1, 0, 0, "Cg_ProjectHelp", kProjectCheck, "此项目不存在!",
                "PrjCode", "PrjName"}});
}

void seed(Connection& conn, const TemplateOptions&)
{
    billWindow(conn);
    billListGrid(conn);
    billQueryBoxes(conn);
    autoBalanceBoxes(conn);
}

}   // namespace

TemplateModule settlementWindowsModule() { return {QStringLiteral("settlement windows"), {}, {}, seed}; }

}   // namespace qorv::account
