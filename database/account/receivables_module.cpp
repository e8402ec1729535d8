// Receivables and supplier payments of the finance library: the payments to suppliers against
// purchase receipts, the views of the settlement list and of the payments, and the layouts of
// the receivables list, the receipt entry and query, and the settlement list.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Payments to the supplier of a purchase receipt: gdh is the receipt's BillNum; Dmoney the
// amount paid (a refund negative), Ymoney what was paid before it, account the payable then.
Table ywSupReceiveMeony()
{
    // clang-format off
    return Table("YW_supReceiveMeony")
        .identity("ID")
        .varchar("receiveID", 30).notNull()
        .varchar("gdh", 30)
        .floating("account")
        .floating("Ymoney")
        .floating("Dmoney")
        .varchar("Fdate", 20)
        .nvarchar("Sman", 50)
        .nvarchar("by1", 150)
        .uniqueKey({"receiveID"})
        .index({"gdh"});
    // clang-format on
}

QVector<Table> tables() { return {ywSupReceiveMeony()}; }

QVector<ViewDef> views()
{
    return {
        // One row per stock document with the names of its codes and its settlement columns.
        {QStringLiteral("Kf_V_StockInww"),
         QStringLiteral(
             "SELECT h.InOutMainID AS InOutMainId, h.BillCode, h.BillNum, h.BillDate, h.WhCode, w.WhName AS whName, "
             "h.SupplierCode, sp.suppliername, h.InOutClassCode, c.InOutClassName, h.DeptCode, d.DeptName, "
             "h.PersonCode, p.PersonName, COALESCE(h.RedBlueFlag, 0) AS RedBlueFlag, h.ReceiptID, h.ReceiptNum, "
             "COALESCE(h.Maker, '') AS Maker, COALESCE(h.KFChecker, '') AS KFChecker, COALESCE(h.allMoney, 0) "
             "AS allMoney, COALESCE(h.jieqing, 0) AS jieqing, COALESCE(h.bfjq, 0) AS bfjq, "
             "COALESCE(h.ifJZ, 0) AS ifJZ, COALESCE(h.jzr, '') AS jzr, "
             // The amounts as the settlement list shows them: a red receipt's negated, none for a
             // receipt that is neither red nor blue; the rest unpaid of an open receipt, the rest
             // left of a settled one.
             "CASE COALESCE(h.RedBlueFlag, 0) WHEN 0 THEN 1 WHEN 1 THEN -1 END * COALESCE(h.allMoney, 0) AS shownDue, "
             "CASE COALESCE(h.RedBlueFlag, 0) WHEN 0 THEN 1 WHEN 1 THEN -1 END * COALESCE(h.jieqing, 0) AS shownPaid, "
             "CASE WHEN COALESCE(h.ifJZ, 0) = 0 THEN CASE COALESCE(h.RedBlueFlag, 0) WHEN 0 THEN 1 WHEN 1 THEN -1 END "
             "* (COALESCE(h.allMoney, 0) - COALESCE(h.jieqing, 0)) END AS shownOpen, "
             "CASE WHEN COALESCE(h.ifJZ, 0) <> 0 THEN CASE COALESCE(h.RedBlueFlag, 0) WHEN 0 THEN 1 WHEN 1 THEN -1 END "
             "* (COALESCE(h.allMoney, 0) - COALESCE(h.jieqing, 0)) END AS shownLeft "
             "FROM Gy_InOutMain h "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
             "LEFT JOIN Gy_Supplier sp ON sp.suppliercode = h.SupplierCode "
             "LEFT JOIN Gy_InOutClass c ON c.InOutClassCode = h.InOutClassCode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode "
             "LEFT JOIN Gy_Person p ON p.PersonCode = h.PersonCode")},
        // One row per payment against a purchase receipt, with the receipt's supplier and sign.
        {QStringLiteral("YW_V_supReceiveMeony"),
         QStringLiteral(
             "SELECT m.ID, m.receiveID, m.gdh, m.account, m.Ymoney, m.Dmoney, m.Fdate, m.Sman, m.by1, "
             "h.InOutMainID, h.SupplierCode, sp.suppliername, COALESCE(h.RedBlueFlag, 0) AS RedBlueFlag, h.BillDate "
             "FROM YW_supReceiveMeony m "
             "LEFT JOIN Gy_InOutMain h ON h.BillCode = '1201' AND h.BillNum = m.gdh "
             "LEFT JOIN Gy_Supplier sp ON sp.suppliercode = h.SupplierCode")},
    };
}

struct Col
{
    const char* key;
    const char* title;
    const char* field;
    int width;
    bool amount = false;   // right-aligned, summed, shown at the login's amount decimals
    bool edit = false;
    bool hidden = false;
    bool figure = false;   // right-aligned like the amounts, not summed, shown as its text
};

// A layout with the sum row on: the settings, then the columns in their places.
void layout(Connection& conn, const char* grid, int beginCol, const QVector<Col>& cols)
{
    const QString code = QString::fromLatin1(grid);
    if (hasGrid(conn, code))
        return;
    gridSettings(conn, code, {.beginCol = beginCol, .showSum = 1, .explorerbar = 1});
    QVector<GridColumn> columns;
    for (const Col& c : cols) {
        GridColumn g;
        g.key = QString::fromLatin1(c.key);
        g.title = QString::fromUtf8(c.title);
        g.field = QString::fromLatin1(c.field);
        g.width = c.width;
        g.defaultWidth = c.width;
        g.hidden = c.hidden ? 1 : 0;
        g.alignment = c.amount || c.figure ? kAlignRight : kAlignLeft;
        g.sum = c.amount ? 1 : 0;
        // An amount is shown grouped at the login's amount decimals, whatever a sum of it left
        // in its last digits: a shown amount as the typed one beside it.
        g.format = c.amount ? 1 : 0;
        g.edit = c.edit ? 1 : 0;
        // A typed amount is a signed amount of the login's digits; a typed text takes any
        // character.
        g.dataType = c.amount ? kAmount : (c.edit ? 0 : 1);
        columns.append(g);
    }
    gridColumns(conn, code, columns);
}

void seed(Connection& conn, const TemplateOptions&)
{
    // The receivables list: the work orders with their money and states, "025" the tick of a
    // work order chosen for a receipt.
    layout(conn, "cwgl_gdcxList", 1,
           {{"025", "选择", "", 500},
            {"001", "工单编号", "scdh", kDocumentNumberWidth},
            {"002", "开单日期", "kdrq", kDateTimeWidth},
            {"003", "客户名称", "khmc", kNameWidth},
            {"004", "印件种类", "yjzl", kNameWidth},
            {"005", "印件名称", "yjmc", kNameWidth},
            {"006", "数量", "yjsl", kFigureWidth, false, false, false, true},
            {"007", "单位", "yjdw", kNameWidth},
            {"008", "应收金额", "yszj", kFigureWidth, true},
            {"009", "已收金额", "jieqing", kFigureWidth, true},
            {"010", "未收金额", "", kFigureWidth, true},
            {"011", "", "", 300},
            {"017", "发货状态", "", 900},
            {"012", "业务员", "jbr", kNameWidth},
            {"013", "制单人", "zdr", kNameWidth},
            {"014", "审核人", "Checker", kNameWidth},
            {"015", "交货日期", "jhrq", kDateWidth},
            {"016", "单价", "ysdj", kFigureWidth, false, false, false, true},
            {"018", "", "", 300},
            {"019", "联系人", "khry", kNameWidth},
            {"020", "结帐人", "jzr", kNameWidth},
            {"021", "规格", "Model", kNameWidth},
            {"022", "优惠金额", "jzje", kFigureWidth, true},
            {"023", "优惠原因", "jzyy", kNameWidth},
            {"024", "订单号", "ddbh", kDocumentNumberWidth}});
    // The receipt entry: one line per work order, the amount ("008") and the remark ("009")
    // typed, "011" the invoice mark.
    layout(conn, "CWGL_gdskwg", 1,
           {{"001", "工单编号", "", kDocumentNumberWidth},
            {"002", "开单日期", "", kDateWidth},
            {"003", "客户名称", "", kNameWidth},
            {"004", "印件种类", "", 1000},
            {"005", "印件名称", "", kNameWidth},
            {"006", "应收金额", "", kFigureWidth, true},
            {"007", "已收金额", "", kFigureWidth, true},
            {"008", "本次收款", "", 1100, true, true},
            {"009", "备注", "", 1600, false, true},
            {"010", "未收金额", "", kFigureWidth, true},
            {"011", "开票", "", 600}});
    // The receipt query.
    layout(conn, "CWGL_gdskwgcx", 1,
           {{"011", "收款单号", "receiveID", kDocumentNumberWidth},
            {"001", "工单编号", "gdh", kDocumentNumberWidth},
            {"002", "收款日期", "Fdate", kDateWidth},
            {"003", "客户名称", "Smancode", kNameWidth},
            {"005", "印件名称", "yjmc", kNameWidth},
            {"006", "应收金额", "zje", kFigureWidth, true},
            {"007", "已收金额", "Ymoney", kFigureWidth, true},
            {"010", "未收金额", "account", kFigureWidth, true},
            {"008", "本次收款", "Dmoney", 1100, true},
            {"009", "备注", "by1", kNameWidth},
            {"012", "收款人", "Sman", kNameWidth},
            {"014", "收款日期", "Fdate", kDateWidth},
            {"013", "序号", "rid", 700, false, false, true}});
    pageSetupOnce(conn, "CWGL_jsycgrkd", "结算用采购入库单列表");
    // The settlement list of purchase receipts. The hidden row id stands last, so that the
    // first column, which takes the sum row's "合计", is the document number.
    layout(conn, "CWGL_gysjslb", 2,
           {{"001", "单据号", "billnum", kDocumentNumberWidth},
            {"002", "单据日期", "BillDate", kDateWidth},
            {"003", "供应商", "suppliername", kNameWidth},
            {"004", "入库类别", "InOutClassName", kNameWidth},
            {"005", "部门", "DeptName", kNameWidth},
            {"006", "仓库", "whName", kNameWidth},
            {"007", "应付金额", "allMoney", kFigureWidth, true},
            {"008", "已付金额", "jieqing", kFigureWidth, true},
            {"009", "未付金额", "", kFigureWidth, true},
            {"016", "结帐余额", "", 1100, true},
            {"010", "业务员", "PersonName", kNameWidth},
            {"011", "制单人", "Maker", 900},
            {"012", "审核人", "KFChecker", 900},
            {"013", "结帐人", "jzr", 900},
            {"021", "到货单号", "ReceiptNum", kDocumentNumberWidth},
            {"015", "ID", "InOutMainId", 600, false, false, true}});
}

}   // namespace

TemplateModule receivablesModule() { return {QStringLiteral("receivables"), tables, views, seed}; }

}   // namespace qorv::account
