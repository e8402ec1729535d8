// Material receipts against purchase invoices (bill code 1212): the receipts' lines with their
// header and invoice, the purchase invoices' lines for the receipt's fill, and the layouts of
// the receipt windows, their lists, query dialogs and the purchase receipt chooser.
#include "database/account/seed_rows.h"
#include "database/account/stock_report_lookups.h"
#include "database/account/stock_window_layout.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

QVector<ViewDef> views()
{
    return {
        // One row per material receipt line with the header, the invoice it was made from and
        // the names of the codes.
        {QStringLiteral("KF_V_MateIn"),
         QStringLiteral(
             "SELECT h.InOutMainID, h.BillCode, h.BillNum, h.BillDate, h.WhCode, w.WhName, w.pricemode AS PriceMode, "
             "h.InvoiceNum, h.InvoiceID, h.SupplierCode, sp.suppliername AS SupplierName, "
             "h.InOutClassCode, c.InOutClassName, h.DeptCode, d.DeptName, h.PersonCode, p.PersonName, h.Remark, "
             "h.Maker, h.KFChecker, h.ChalkitupMan, h.CheckFlag, h.RedBlueFlag, h.PrjCode, pr.PrjName, "
             "pr.PrjSortCode, h.kjYear, h.Period, s.InOutSubID, s.MNumber, m.MName, m.model AS Model, "
             "m.primaryunitname AS PrimaryUnitName, m.invsortcode AS InvSortCode, s.FactReceiptQuan, s.Price, "
             "s.EMoney, s.PlanPrice, s.PlanMoney, "
             // The unit price a receipt shows: its amount over its quantity, never the stored price.
             "CASE WHEN COALESCE(s.FactReceiptQuan, 0) <> 0 THEN CAST(s.EMoney AS DOUBLE PRECISION) / "
             "s.FactReceiptQuan END AS AmountPrice "
             "FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
             "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
             "LEFT JOIN Gy_Supplier sp ON sp.suppliercode = h.SupplierCode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode "
             "LEFT JOIN Gy_InOutClass c ON c.InOutClassCode = h.InOutClassCode "
             "LEFT JOIN Gy_Person p ON p.PersonCode = h.PersonCode "
             "LEFT JOIN Gy_Project pr ON pr.PrjCode = h.PrjCode "
             "WHERE h.BillCode = '1212'")},
        // One row per material line of a purchase invoice (charge lines left out) with its
        // header and the names of the supplier and the material.
        {QStringLiteral("CG_V_InvoiceBill"),
         QStringLiteral(
             "SELECT i.InvoiceMainID, s.InvoiceSubID, i.InvoiceNum, i.InvoiceDate, i.SupplierCode AS suppliercode, "
             "sp.suppliername AS suppliername, i.Checker, i.BanlanceDate, s.MNumber AS mnumber, m.MName AS mname, "
             "m.model AS model, m.primaryunitname AS PrimaryUnitName, s.Quantity, s.PlanPrice, s.UnitPrice, s.MoneyYb "
             "FROM Cg_InvoiceMain i JOIN Cg_InvoiceSub s ON s.InvoiceMainID = i.InvoiceMainID "
             "LEFT JOIN Gy_Supplier sp ON sp.suppliercode = i.SupplierCode "
             "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "WHERE s.IsCharge = 0")},
    };
}

const StockWindowBox kWarehouse = {0,
                                   "仓库",
                                   0,
                                   1,
                                   0,
                                   50,
                                   1,
                                   1,
                                   kOwnWarehouseCheck,
                                   "WhCode",
                                   "WhName",
                                   "此仓库不存在或没有此仓库的权限!",
                                   "Gy_material_wh"};
const StockWindowBox kSupplier = {
    0,
    "供应商",
    0,
    1,
    0,
    50,
    0,
    1,
    "SELECT suppliercode, suppliername FROM Gy_Supplier WHERE suppliercode = @ OR suppliername = @",
    "suppliercode",
    "suppliername",
    "此供应商不存在!",
    "Gy_material_supplier"};
const StockWindowBox kClass = {0,
                               "入库类别",
                               0,
                               1,
                               0,
                               50,
                               0,
                               1,
                               "SELECT InOutClassCode, InOutClassName FROM Gy_InOutClass WHERE InOutClassCode = @ OR "
                               "InOutClassName = @",
                               "InOutClassCode",
                               "InOutClassName",
                               "此收发类别不存在!",
                               "KF_InOutClassHelp"};
const StockWindowBox kDept = {
    0, "部门", 0, 1, 0, 50, 0, 1, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!", "Gy_Department_help"};
const StockWindowBox kPerson = {
    0, "经手人", 0, 1, 0, 50, 0, 1, kPersonCheck, "PersonCode", "PersonName", "此职员不存在!"};

// The boxes of a receipt window in their order, three to a row: the warehouse's window begins
// with the invoice (its number shown, its id kept; only an invoice no receipt took and no
// settlement bill settled a line of), the
// settlement's has none and ends with the project.
QVector<StockWindowBox> receiptBoxSet(bool invoice)
{
    QVector<StockWindowBox> boxes;
    if (invoice)
        boxes << StockWindowBox {0,
                                 "发票号",
                                 0,
                                 1,
                                 0,
                                 30,
                                 1,
                                 1,
                                 "SELECT InvoiceNum, InvoiceMainID FROM Cg_InvoiceMain WHERE InvoiceNum = @ "
                                 "AND BanlanceDate IS NULL AND NOT EXISTS (SELECT 1 FROM Kf_BalanceInvoiceLine b "
                                 "WHERE b.InvoiceMainID = Cg_InvoiceMain.InvoiceMainID)",
                                 "InvoiceNum",
                                 "InvoiceMainID",
                                 "此发票不存在或已生成材料入库单!",
                                 nullptr,
                                 0};
    boxes << StockWindowBox {0, "入库日期", 0, 1, 7, 10, 1, 2} << StockWindowBox {0, "入库单号", 0, 1, 0, 30}
          << kWarehouse << kSupplier << kClass << kDept << kPerson << StockWindowBox {0, "备注", 0, 1, 0, 200}
          << StockWindowBox {0, "制单人", 0, 0, 0, 30} << StockWindowBox {0, "仓库审核", 0, 0, 0, 30}
          << StockWindowBox {0, "记账人", 0, 0, 0, 30};
    if (!invoice)
        boxes << StockWindowBox {0, "项目", 0, 1, 0, 50, 0, 1, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!"};
    for (int i = 0; i < boxes.size(); ++i) {
        boxes[i].index = i;
        boxes[i].place = (i % 3) * 10 + i / 3;
    }
    return boxes;
}

// The receipt's lines: material, its name, model and unit, quantity, plan price, price, plan
// amount and amount; the plan columns show for a warehouse priced by plan price.
void receiptGrid(Connection& conn, const char* grid)
{
    const QString g = QString::fromLatin1(grid);
    stockWindowGrid(conn, g, 1,
                    withMaterialColumns({
                        {"005", "数量", "FactReceiptQuan", 1100, 1, 9, 1, 0, 2, "数量不能为零!", nullptr},
                        {"006", "计划单价", "PlanPrice", 1000, 0, 10, 0, 1, 0, nullptr, nullptr},
                        {"007", "单价", "Price", 1000, 1, 10, 0, 0, 0, nullptr, nullptr},
                        {"008", "计划金额", "PlanMoney", 1200, 0, 8, 1, 1, 0, nullptr, nullptr},
                        {"009", "金额", "EMoney", 1200, 1, 8, 1, 0, 0, nullptr, nullptr},
                    }));
}

void receiptWindow(Connection& conn, const char* designCode, const char* name, const char* group,
                   const QVector<StockWindowBox>& boxes, const QVector<int>& printed)
{
    const QString g = QString::fromLatin1(group);
    billDesign(
        conn,
        {QString::fromLatin1(designCode), QString::fromUtf8(name), QStringLiteral("材料入库单"), "kf", 8400, g, g, g});
    documentPageSetup(conn, group, "材料入库单");
    stockWindowBoxes(conn, g, boxes);
    receiptGrid(conn, group);
    printLayout(conn, group, group, "材料入库单", printed,
                {"001", "002", "003", "004", "005", "006", "007", "008", "009"}, {"006", "008"});
}

// A list of the receipts' lines: the document id, the invoice's id and number and the supplier
// code in the hidden columns 0 to 3, the layout's columns from 4 on.
void receiptListGrid(Connection& conn, const char* grid)
{
    rowList(conn, QString::fromLatin1(grid),
            {{"001", "单据日期", kDateWidth},
             {"002", "仓库", kNameWidth},
             {"003", "单据号", kDocumentNumberWidth},
             {"004", "发票号", 1200},
             {"017", "供应商", kNameWidth},
             {"005", "部门", kNameWidth},
             {"006", "物料编码", 1200},
             {"007", "物料名称", kNameWidth},
             {"008", "规格型号", kNameWidth},
             {"009", "计划单价", kFigureWidth, true, false, kPrice},
             {"010", "数量", kFigureWidth, true, true, kQuantity},
             {"011", "单价", kFigureWidth, true, false, kPrice},
             {"012", "金额", kFigureWidth, true, true, kAmount},
             {"016", "计划金额", kFigureWidth, true, true, kAmount},
             {"013", "制单人", 800},
             {"014", "审核人", 800},
             {"015", "记帐人", 800}},
            true, 4);
    pageSetupOnce(conn, grid, "材料入库单列表");
}

// The condition boxes both receipt dialogs ask: the operator's warehouses and the department.
QueryWindowBox warehouseCondition(int i)
{
    return {i,
            0,
            1,
            "SELECT WhCode, WhName FROM KF_V_WhLimit WHERE WhCode = @ OR WhName = @",
            "WhCode",
            "WhName",
            "此仓库不存在或没有此仓库的权限!",
            "Gy_material_wh"};
}

QueryWindowBox departmentCondition(int i)
{
    return {i, 0, 1, kDeptCheck, "DeptCode", "DeptName", "此部门不存在!", "Gy_Department_help"};
}

// The conditions of the receipt lists: 0/1 date, 2/3 number, 4 warehouse, 5 invoice number
// (its check sets the tag), 6 department, 7 material class, 8 material, 9/10 amount, 11/12 quantity.
void receiptQueryBoxes(Connection& conn, const char* group)
{
    queryWindowBoxes(conn, QString::fromLatin1(group),
                     {
                         {0, 7, 2},
                         {1, 7, 2},
                         {2, 0, 0},
                         {3, 0, 0},
                         warehouseCondition(4),
                         {5, 0, 1, "SELECT InvoiceNum, InvoiceMainID FROM Cg_InvoiceMain WHERE InvoiceNum = @",
                          "InvoiceNum", "InvoiceMainID", "此发票不存在!", nullptr, true},
                         departmentCondition(6),
                         {7, 0, 1, kMaterialClassCheck, "InvSortCode", "InvSortName", "此物料分类不存在!"},
                         {8, 0, 0},
                         {9, 5, 0},
                         {10, 5, 0},
                         {11, 5, 0},
                         {12, 5, 0},
                     });
}

// The settlement's conditions: 0/1 date, 2/3 number, 4 warehouse, 5 department, 6 material
// class, 7 material, 8/9 amount, 10/11 quantity, 12 project type, 13 project.
void balanceQueryBoxes(Connection& conn)
{
    queryWindowBoxes(
        conn, QStringLiteral("KF_BalanceMateInQuery"),
        {
            {0, 7, 2},
            {1, 7, 2},
            {2, 0, 0},
            {3, 0, 0},
            warehouseCondition(4),
            departmentCondition(5),
            {6, 0, 1, kMaterialClassCheck, "InvSortCode", "InvSortName", "此物料分类不存在!", "Kf_InvSortHelp"},
            {7, 0, 0, nullptr, nullptr, nullptr, nullptr, kStockMaterialLookup},
            {8, 5, 0},
            {9, 5, 0},
            {10, 5, 0},
            {11, 5, 0},
            {12, 0, 1, kProjectSortCheck, "PrjSortCode", "PrjSortName", "此项目类型不存在!", "Gy_ProjectSort_help"},
            {13, 0, 1, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!", kStockProjectLookup},
        });
}

void seed(Connection& conn, const TemplateOptions&)
{
    receiptWindow(conn, "1212", "材料入库单", "KF_MateIn", receiptBoxSet(true), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    receiptWindow(conn, "1214", "结算材料入库单", "Balance_KF_MateIn", receiptBoxSet(false),
                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});

    receiptListGrid(conn, "KF_MateInCxjg");
    receiptListGrid(conn, "Balance_KF_MateInList");
    receiptQueryBoxes(conn, "KF_MateIncxtj");
    balanceQueryBoxes(conn);

    // The purchase receipt chooser: the line's ids hidden in columns 0 and 1.
    gridSettings(conn, QStringLiteral("KF_StockChoice"), {.beginCol = 2});
    const struct
    {
        const char *key, *title;
        int width;
    } choice[] = {{"004", "选择", 500},  {"001", "供应商", kNameWidth}, {"002", "入库单号", kDocumentNumberWidth},
                  {"005", "物料", 2400}, {"006", "数量", 1000},         {"003", "金额", 1100}};
    int id = 2;
    for (const auto& c : choice)
        gridColumn(
            conn, QStringLiteral("KF_StockChoice"),
            {.key = c.key, .id = id++, .title = QString::fromUtf8(c.title), .width = c.width, .defaultWidth = c.width});
}

}   // namespace

TemplateModule materialReceiptModule() { return {QStringLiteral("material receipt"), {}, views, seed}; }

}   // namespace qorv::account
