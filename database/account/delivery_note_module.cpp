// The delivery note window's layout (bill code 1402): its bill design, the header boxes 0-15
// (the save writes each into its column, so the indexes are fixed; 7 and 13 are free), the
// line grid "001"-"009" from BeginCol 1, its printed form, the lookups of its boxes and cells,
// and the standing remark text new notes start with (GY_bzxx).
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// The standing remark of delivery notes: one row once saved.
Table gyBzxx()
{
    // clang-format off
    return Table("GY_bzxx").nvarchar("bzxx", 200);
    // clang-format on
}

QVector<Table> tables() { return {gyBzxx()}; }

void headerBoxes(Connection& conn, const QString& group)
{
    documentBoxes(
        conn, group,
        {
            {1, "单据号", 0, 0, 30},
            {0, "单据日期", 1, 7, 10, 1},
            {2, "客户名称", 1, 0, 100, 1, kCustomerCheck, "CusCode", "CusName", "此客户不存在!", "Xs_CZ_CustomerSCD"},
            {3, "部门", 1, 0, 50, 0, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!", "Gy_Department_help"},
            {4, "销售员", 1, 0, 50, 0, kPersonCheck, "PersonCode", "PersonName", "此职员不存在!", "gy_person"},
            {6, "仓库", 1, 0, 50, 0, kWarehouseCheck, "WhCode", "WhName", "此仓库不存在!", "Gy_wh_help_nonehq"},
            {5, "送货地址", 1, 0, 200},
            {10, "联系人", 1, 0, 50},
            {11, "联系电话", 1, 0, 50},
            {12, "送货人", 1, 0, 50},
            {14, "承运单位", 1, 0, 100, 0,
             "SELECT TranCompanyCode, TranCompanyName FROM Gy_TransferCompany WHERE stopflag = 0 "
             "AND (TranCompanyCode = @ OR TranCompanyName = @)",
             "TranCompanyCode", "TranCompanyName", "此承运单位不存在!", "Cg_TranCompanyHelp"},
            {15, "车牌号", 1, 0, 30},
            {8, "制单人", 0, 0, 30},
            {9, "审核人", 0, 0, 30},
        },
        3, 1100, 1100);
}

void lineGrid(Connection& conn, const QString& grid)
{
    gridSettings(conn, grid, {.beginCol = 1, .assistantRows = 1, .saveHelpWidth = 1, .deleteRowAsk = 1, .showSum = 1});
    // The work order comes first: it fills the goods, the open quantity and the price.
    lineColumns(conn, grid,
                {{"009", "工单号", kDocumentNumberWidth, 1, 0, 0, 0, nullptr, "ywgl_gdcx", 2, 30},
                 {"001", "货物编码", 1300, 1, 0, 0, 1, "货物编码不能为空!", "Xs_SaleMaterialHelp", 0, 30},
                 {"002", "货物名称", kNameWidth, 0, 0},
                 {"003", "规格型号", kNameWidth, 0, 0},
                 {"004", "单位", kNameWidth, 0, 0},
                 {"005", "数量", 1100, 1, 9, 1, 2, "数量不能为零!"},
                 {"006", "含税单价", 1100, 1, 10},
                 {"007", "金额", 1200, 1, 8, 1},
                 {"008", "备注", 1800, 1, 0, 0, 0, nullptr, nullptr, 0, 200}});
}

void seed(Connection& conn, const TemplateOptions&)
{
    const QString code = QStringLiteral("Xs_C_ConsignBill");
    billDesign(conn, {"1402", QStringLiteral("发货单"), QStringLiteral("发货单"), "yw", 9300, code, code, code});
    pageSetupOnce(conn, "Xs_C_ConsignBill", "发货单");
    lookupOnce(conn, "Xs_SaleMaterialHelp", "货物参照",
               QStringLiteral("SELECT Mnumber, MName FROM xs_v_Material WHERE StopFlag = 0 "
                              "AND (Mnumber LIKE @ OR MName LIKE @) ORDER BY Mnumber"),
               {{"001", "货物编码", "Mnumber", 1500}, {"002", "货物名称", "MName", 2500}});
    lookupOnce(conn, "Cg_TranCompanyHelp", "承运单位参照",
               QStringLiteral("SELECT TranCompanyCode, TranCompanyName FROM Gy_TransferCompany "
                              "WHERE TranCompanyCode LIKE @ OR TranCompanyName LIKE @ ORDER BY TranCompanyCode"),
               {{"001", "承运单位编码", "TranCompanyCode", 1500}, {"002", "承运单位名称", "TranCompanyName", 2500}});
    headerBoxes(conn, code);
    lineGrid(conn, code);
    printLayout(conn, "Xs_C_ConsignBill", "Xs_C_ConsignBill", "发货单", {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 14, 15, 8, 9},
                {"009", "001", "002", "003", "004", "005", "006", "007", "008"}, {});
}

}   // namespace

TemplateModule deliveryNoteModule() { return {QStringLiteral("delivery note window"), tables, nullptr, seed}; }

}   // namespace qorv::account
