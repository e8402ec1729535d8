// The manual settlement window: the views of what it offers (receipt lines still open for
// settlement, purchase invoice lines not settled yet), its settlement types, the layouts of its
// two grids and of the receipt and invoice choosers, and the boxes of its condition dialog.
#include "database/account/seed_rows.h"
#include "database/procedures/audit_mark.h"
#include "database/account/settlement_terms.h"
#include "database/account/stock_report_lookups.h"
#include "database/account/stock_window_layout.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

QVector<ViewDef> views()
{
    return {
        // Lines of audited purchase and opening purchase receipts that still wait for settlement
        // (not written off) and have a quantity open (FactReceiptQuan - BalanceQuan, a settled
        // quantity held empty counting 0), with the columns the window's conditions test. IsCharge
        // is the material's: a receipt of a charge item is settled against charge invoices.
        {QStringLiteral("KF_V_BalanceInOut"),
         QStringLiteral(
             "SELECT h.InOutMainID AS InOutMainId, s.InOutSubID AS InOutSubId, h.BillNum, h.BillDate, h.OldBillNum, "
             "h.WhCode, w.WhName, h.SupplierCode, sp.suppliername AS SupplierName, h.PrjCode, pr.PrjName, "
             "pr.PrjSortCode, s.MNumber, m.MName, m.model AS Model, m.primaryunitname AS PrimaryUnitName, "
             "m.invsortcode AS InvSortcode, COALESCE(m.ischarge, 0) AS IsCharge, "
             "COALESCE(s.FactReceiptQuan, 0) AS FactReceiptQuan, COALESCE(s.BalanceQuan, 0) AS BalanceQuan, "
             "s.Price, s.EMoney "
             "FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
             "JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
             "LEFT JOIN Gy_Supplier sp ON sp.suppliercode = h.SupplierCode "
             "LEFT JOIN Gy_Project pr ON pr.PrjCode = h.PrjCode "
             "WHERE h.BillCode IN ('1201', '1211') AND ")
             + setMarkTerm(QStringLiteral("h.KFChecker"))
             + QStringLiteral(" AND ABS(COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.BalanceQuan, 0)) > 0.0000001 AND ")
             + settlement_terms::receiptLineWaits(QStringLiteral("s"))},
        // Purchase invoice lines no settlement has taken yet, of invoices no material receipt took.
        // The invoice carries one number and one supplier: the original invoice number is the
        // invoice's number, the charge unit the supplier who invoiced the charge. PriceBb is the
        // base-currency amount per unit.
        {QStringLiteral("KF_V_BalanceInvoice"),
         QStringLiteral(
             "SELECT i.InvoiceMainID, s.InvoiceSubID, i.InvoiceNum, i.InvoiceNum AS InvoiceNumZs, i.InvoiceDate, "
             "i.SupplierCode, sp.suppliername AS SupplierName, i.SupplierCode AS ChargeDept, "
             "sp.suppliername AS ChargeDeptName, i.ProjectCode, pr.PrjName, pr.PrjSortCode, s.MNumber, m.MName, "
             "m.model AS Model, m.primaryunitname AS PrimaryUnitName, m.invsortcode AS InvSortcode, s.IsCharge, "
             "s.Quantity, CASE WHEN COALESCE(s.Quantity, 0) <> 0 THEN CAST(s.MoneyBb AS DOUBLE PRECISION) / s.Quantity "
             "ELSE 0 END AS PriceBb, s.MoneyBb, s.TaxMoneyBb, s.DistributeCharge, s.InreasonWasteQuan, "
             "s.NotinreasonWasteQuan, s.NotinreasonWasteMoney "
             "FROM Cg_InvoiceMain i JOIN Cg_InvoiceSub s ON s.InvoiceMainID = i.InvoiceMainID "
             "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "LEFT JOIN Gy_Supplier sp ON sp.suppliercode = i.SupplierCode "
             "LEFT JOIN Gy_Project pr ON pr.PrjCode = i.ProjectCode "
             "WHERE NOT EXISTS (SELECT 1 FROM Kf_BalanceInvoiceLine b WHERE b.InvoiceMainID = s.InvoiceMainID "
             "AND b.InvoiceSubID = s.InvoiceSubID) AND ")
             + settlement_terms::invoiceOpenToBills(QStringLiteral("i"))},
    };
}

// The settlement types; the window reads the digit in front of each item.
void settlementTypes(Connection& conn)
{
    const char* const items[] = {"货物发票结算", "货物发票结算(无费用)", "费用发票单独结算", "入库单与退货单结算",
                                 "不结算"};
    int n = 0;
    for (const char* item : items)
        conn.exec("INSERT INTO xt_combolist (combo_code, item_index, item_content, combo_name, System_Code) "
                  "VALUES ('KF_BalanceType', ?, ?, '结算类型', '33')",
                  {QString::number(++n), QString::fromUtf8(item)});
}

struct Col
{
    const char *key, *title;
    int width;
    int dataType = 1;   // 8 amount, 9 quantity, 10 price: right-aligned, grouped, zero empty
    int edit = 0;
    int hidden = 0;
    const char* lookup = nullptr;
};

void grid(Connection& conn, const QString& code, int beginCol, const QVector<Col>& columns, int selectRow = 0)
{
    gridSettings(conn, code, {.beginCol = beginCol, .selectRow = selectRow});
    int id = beginCol;
    for (const Col& c : columns) {
        const bool number = c.dataType >= 8;
        gridColumn(conn, code,
                   {.key = QString::fromLatin1(c.key),
                    .id = id++,
                    .title = QString::fromUtf8(c.title),
                    .width = c.width,
                    .hidden = c.hidden,
                    .alignment = number ? kAlignRight : kAlignLeft,
                    .format = number ? 1 : 0,
                    .dataType = c.dataType,
                    .length = number ? 16 : 50,
                    .edit = c.edit,
                    .helpFlag = c.lookup ? 1 : 0,
                    .helpCode = utf8OrNull(c.lookup),
                    .helpReturnValue = 0,
                    .zeroEmpty = number ? 1 : 0});
    }
}

void layouts(Connection& conn)
{
    // Positions 0-4: match key, line kind, document, line, warehouse.
    grid(conn, QStringLiteral("KF_HandBalanceTop"), 5,
         {{"001", "物料编码", 1200},
          {"002", "物料名称", kNameWidth},
          {"003", "规格型号", kNameWidth},
          {"004", "单位", kNameWidth},
          {"005", "入库单号", kDocumentNumberWidth},
          {"006", "发票号", 1200},
          {"007", "入库数量", 1000, 9},
          {"008", "发票数量", 1000, 9},
          {"009", "入库单价", 900, 10},
          {"010", "发票单价", 900, 10},
          {"011", "入库金额", 1100, 8},
          {"012", "发票金额", 1100, 8},
          {"013", "合理损耗", 1000, 9, 1},
          {"014", "非合理损耗", 1000, 9, 1},
          {"015", "非合理损耗金额", 1500, 8},
          {"016", "选择", 500},
          {"017", "原发票号", 1200},
          {"018", "入库数量", 1000, 9},
          {"019", "已结算数量", 1000, 9},
          {"020", "应结算数量", 1000, 9},
          {"021", "本次结算数量", 1100, 9, 1},
          {"022", "项目", 1200},
          {"023", "分摊费用", 1000, 8}});
    // Positions 0-5: match key, line kind, document, line, target warehouse, target material.
    grid(conn, QStringLiteral("KF_HandBalanceBottom"), 6,
         {{"001", "费用编码", 1200},
          {"002", "费用名称", kNameWidth},
          {"003", "规格型号", kNameWidth},
          {"004", "单位", kNameWidth},
          {"005", "发票号", 1200},
          {"006", "数量", 1000, 9},
          {"007", "金额", 1100, 8},
          {"008", "供应商", kNameWidth},
          {"009", "对应仓库", 1300, 1, 1, 0, "Gy_material_wh"},
          {"010", "对应物料", 1500, 1, 1, 0, "KF_PurMaterialHelp"},
          {"011", "选择", 500},
          {"012", "项目", 1200}});
    // The choosers: positions 0 and 1 the document and the line.
    grid(conn, QStringLiteral("Kf_InOutBalance"), 2,
         {{"001", "选择", 500},
          {"002", "物料编码", 1200},
          {"003", "物料名称", kNameWidth},
          {"004", "规格型号", kNameWidth},
          {"005", "单位", kNameWidth},
          {"006", "仓库", kNameWidth},
          {"007", "供应商", kNameWidth},
          {"008", "入库单号", kDocumentNumberWidth},
          {"009", "入库日期", kDateWidth},
          {"010", "入库数量", 1000, 9},
          {"011", "单价", 900, 10},
          {"012", "金额", 1100, 8}},
         1);
    grid(conn, QStringLiteral("Kf_InvoiceBalance"), 2,
         {{"001", "选择", 500},
          {"002", "物料编码", 1200},
          {"003", "物料名称", kNameWidth},
          {"004", "规格型号", kNameWidth},
          {"005", "单位", kNameWidth},
          {"006", "供应商", kNameWidth},
          {"007", "发票号", 1200},
          {"008", "发票日期", kDateWidth},
          {"009", "数量", 1000, 9},
          {"010", "单价", 900, 10},
          {"011", "金额", 1100, 8},
          {"012", "费用", 500}},
         1);
    pageSetupOnce(conn, "KF_HandBalance", "手工结算列表");
}

// The condition dialog: 0/1 dates, 2 supplier, 3 material class, 4 material, 5 project class,
// 6 project, 7 charge unit, 8 original invoice numbers, 9 original receipt numbers; 3, 5 and 6
// show the name and keep the code their check finds. Each box with a button beside it (0 to 7)
// has its lookup: the material's gives the code, which box 4 takes as typed.
void queryBoxes(Connection& conn)
{
    queryWindowBoxes(
        conn, QStringLiteral("KF_HandBalanceQuery"),
        {
            {0, 7, 2},
            {1, 7, 2},
            {5, 0, 1, kProjectSortCheck, "PrjSortCode", "PrjSortName", "此项目类型不存在!", "Gy_ProjectSort_help"},
            {6, 0, 1, kProjectCheck, "PrjCode", "PrjName", "此项目不存在!", "Cg_ProjectHelp"},
            {2, 0, 0, nullptr, nullptr, nullptr, nullptr, "Gy_material_supplier"},
            {7, 0, 0, nullptr, nullptr, nullptr, nullptr, "Gy_material_supplier"},
            {8, 0, 0},
            {9, 0, 0},
            {3, 0, 1, kMaterialClassCheck, "InvSortCode", "InvSortName", "此物料分类不存在!", "Kf_InvSortHelp"},
            {4, 0, 0, nullptr, nullptr, nullptr, nullptr, kMaterialCodeLookup},
        });
}

void seed(Connection& conn, const TemplateOptions&)
{
    settlementTypes(conn);
    layouts(conn);
    queryBoxes(conn);
}

}   // namespace

TemplateModule manualSettlementModule() { return {QStringLiteral("manual settlement"), nullptr, views, seed}; }

}   // namespace qorv::account
