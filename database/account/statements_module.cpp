// The finance library's statements and analyses: the views of the receipt and payment
// statements, of the commission list and of the profit analysis; the per-work-order money the
// summaries add up at each query (no work table: every call computes its own rows); the layouts
// of the statement grids, their condition dialogs and page setups; the commission standard's
// card and list.
#include "database/account/seed_rows.h"
#include "database/procedures/audit_mark.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// What the receipts of a work order came to (kind "scd"), one row per work order.
const char* const kReceived =
    "(SELECT gdh, SUM(COALESCE(Dmoney, 0)) AS received FROM YW_receiveMeony WHERE skbz = 'scd' GROUP BY gdh)";

QVector<ViewDef> views()
{
    return {
        // Receipts against work orders with their work order's customer, product and amount.
        {QStringLiteral("yw_receiveMenyCX"),
         QStringLiteral("SELECT m.ID, m.receiveID, m.gdh AS scdh, m.Fdate, m.Dmoney, m.Sman, m.skbz, m.by1, "
                        "g.khmc, g.yjmc, g.yjsl, g.yjdw, g.yszj, g.ifkp, g.jbr "
                        "FROM YW_receiveMeony m LEFT JOIN YW_printGD g ON g.scdh = m.gdh")},
        // The money of each audited work order as the summaries add it up: receivable, received
        // (the stored receipts), written off by discount, outstanding, and whether it is settled
        // (discount-settled, or received in full to within half a cent).
        {QStringLiteral("CWGL_V_WorkOrderMoney"),
         QStringLiteral("SELECT g.scdh, g.khmc, g.kdrq, g.jbr, g.ifkp, COALESCE(g.yszj, 0) AS ysk, "
                        "COALESCE(r.received, 0) AS yjsk, "
                        "CASE WHEN g.ifJZ <> 0 THEN COALESCE(g.jzje, 0) ELSE 0 END AS jzje, "
                        "COALESCE(g.yszj, 0) - COALESCE(r.received, 0) "
                        "- CASE WHEN g.ifJZ <> 0 THEN COALESCE(g.jzje, 0) ELSE 0 END AS wsk, "
                        "CASE WHEN g.ifJZ <> 0 OR COALESCE(r.received, 0) >= COALESCE(g.yszj, 0) - 0.005 THEN 1 "
                        "ELSE 0 END AS settled "
                        "FROM YW_printGD g LEFT JOIN ")
             + QString::fromLatin1(kReceived)
             + QStringLiteral(" r ON r.gdh = g.scdh WHERE COALESCE(TRIM(g.Checker), '') <> ''")},
        // Payments to suppliers with the receipt's amount and the payment as the statement shows
        // it: a payment against a red receipt is a refund, negative. (Views here read tables only:
        // the base data copy drops and makes views again one by one.)
        {QStringLiteral("CWGL_V_SupplierPayment"),
         QStringLiteral("SELECT m.ID, m.receiveID, m.gdh, m.Fdate, m.Dmoney, m.Sman, sp.suppliername, "
                        "COALESCE(h.RedBlueFlag, 0) AS RedBlueFlag, COALESCE(h.allMoney, 0) AS allMoney, "
                        "CASE WHEN h.RedBlueFlag = 1 THEN -COALESCE(m.Dmoney, 0) ELSE COALESCE(m.Dmoney, 0) END "
                        "AS shownMoney FROM YW_supReceiveMeony m "
                        "LEFT JOIN Gy_InOutMain h ON h.BillCode = '1201' AND h.BillNum = m.gdh "
                        "LEFT JOIN Gy_Supplier sp ON sp.suppliercode = h.SupplierCode")},
        // Receipts with the days to pay, rate and commission stored on them, and their work order.
        {QStringLiteral("yw_PeronAndReceMony"),
         QStringLiteral("SELECT m.ID, g.jbr, m.gdh, g.khmc, g.yjmc, g.jhrq, g.yjsl, g.yjsla, g.yjslb, "
                        "COALESCE(g.yjsl, 0) + COALESCE(g.yjsla, 0) + COALESCE(g.yjslb, 0) AS yjslhj, g.yjdw, g.yszj, "
                        "m.Fdate, m.Dmoney, m.hkzq, m.tcbl, m.tc, g.kdrq "
                        "FROM YW_receiveMeony m JOIN YW_printGD g ON g.scdh = m.gdh WHERE m.skbz = 'scd'")},
        // Per audited work order its charges, receivable, received, costs (material issued to it,
        // outsourcing and labour from its profit rows) and what follows from them; its reprint
        // and supplementary-print flags come along, so the list reads no row twice.
        {QStringLiteral("yw_v_cbfx"),
         QStringLiteral(
             "SELECT g.scdh, g.kdrq, g.khmc, g.yjmc, g.jbr, g.ifkp, g.sjf, g.bf, g.ysf, g.clf, g.jgf, g.yssf, g.qtfy, "
             "COALESCE(g.yszj, 0) AS yszj, COALESCE(r.received, 0) AS jieqing, g.ifJZ, COALESCE(g.jzje, 0) AS jzje, "
             "COALESCE(i.clcb, 0) AS clcb, COALESCE(p.wxcb, 0) AS wxcb, COALESCE(p.rgcb, 0) AS rgcb, g.ifCY, g.ifBY, "
             "COALESCE(i.clcb, 0) + COALESCE(p.wxcb, 0) + COALESCE(p.rgcb, 0) AS zcb, "
             "COALESCE(r.received, 0) - (COALESCE(i.clcb, 0) + COALESCE(p.wxcb, 0) + COALESCE(p.rgcb, 0)) AS lrsk, "
             "CASE WHEN COALESCE(g.ifJZ, 1) = 0 THEN COALESCE(g.yszj, 0) - COALESCE(r.received, 0) END AS wsk, "
             "COALESCE(g.yszj, 0) - (COALESCE(i.clcb, 0) + COALESCE(p.wxcb, 0) + COALESCE(p.rgcb, 0)) AS lrys, "
             "CASE WHEN COALESCE(g.ifJZ, 1) <> 0 THEN COALESCE(g.jzje, 0) END AS yhje "
             "FROM YW_printGD g LEFT JOIN ")
             + QString::fromLatin1(kReceived)
             + QStringLiteral(
                 " r ON r.gdh = g.scdh "
                 "LEFT JOIN (SELECT h.IssueNum, SUM(COALESCE(s.IssueMoney, 0)) AS clcb FROM Gy_InOutMain h "
                 "JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID WHERE h.BillCode = '1204' AND ")
             + setMarkTerm(QStringLiteral("h.KFChecker"))
             + QStringLiteral(" GROUP BY h.IssueNum) i ON i.IssueNum = g.scdh "
                              "LEFT JOIN (SELECT scdh, SUM(COALESCE(wxcb, 0)) AS wxcb, SUM(COALESCE(rgcb, 0)) AS rgcb "
                              "FROM yw_lrtjHZ GROUP BY scdh) p ON p.scdh = g.scdh WHERE ")
             + setMarkTerm(QStringLiteral("g.Checker"))},
    };
}

// A figure column shown as its cell's text, right-aligned: a work order's quantity as it holds
// it, a count of days, a rate.
constexpr int kPlainFigure = -1;

// A statement column: key, title, width; a figure right-aligned, an amount (kAmount) shown
// grouped at the login's amount decimals, another as its text (kPlainFigure); totalled when
// `sum`.
struct Col
{
    const char* key;
    const char* title;
    int width;
    int figure = 0;
    bool sum = false;
};

// How a statement shows its figures: each at the login's decimals of its kind, summed or not,
// so that one row shows its amounts alike; or as the statement delivers them, without format or
// decimals (the summaries).
enum class Figures { OfTheirKind, AsDelivered };

void statementGrid(Connection& conn, const char* grid, const QVector<Col>& cols, const char* report, const char* title,
                   Figures figures = Figures::OfTheirKind)
{
    const QString code = QString::fromLatin1(grid);
    if (!hasGrid(conn, code)) {
        QVector<ListColumn> columns;
        for (const Col& c : cols)
            columns.append({c.key, c.title, nullptr, c.width, c.figure != 0 ? kAlignRight : kAlignLeft, c.sum ? 1 : 0,
                            0, c.figure > 0 && figures == Figures::OfTheirKind ? c.figure : 0});
        listGrid(conn, code, columns, {.beginCol = 1, .showSum = 1, .explorerbar = 1});
    }
    pageSetupOnce(conn, report, title);
}

// A box of a statement dialog: a date (the calendar), a name with its lookup, or plain text.
struct Box
{
    int index;
    const char* caption;
    int kind = 0;   // 0 text, 1 date, 2 a name looked up
    const char* lookup = nullptr;
};

void dialogBoxes(Connection& conn, const char* group, const QVector<Box>& boxes)
{
    int tab = 0;
    for (const Box& b : boxes)
        textBox(conn, QString::fromLatin1(group),
                {.index = b.index,
                 .caption = QString::fromUtf8(b.caption),
                 .tabIndex = tab++,
                 .height = 300,
                 .dataType = b.kind == 1 ? 7 : 0,
                 .length = b.kind == 1 ? 10 : 50,
                 .helpFlag = b.kind != 0,
                 .helpType = b.kind == 1 ? 1 : 0,
                 .helpCode = utf8OrNull(b.lookup),
                 .judgeType = b.kind == 1 ? 2 : 0,
                 .showCodeName = b.kind == 2 ? 1 : 0});
}

void seed(Connection& conn, const TemplateOptions&)
{
    lookupOnce(conn, "KF_SupplierHelp", "供应商参照",
               QStringLiteral("SELECT suppliercode, suppliername FROM Gy_Supplier WHERE suppliercode LIKE @ "
                              "OR suppliername LIKE @ ORDER BY suppliercode"),
               {{"001", "供应商编码", "suppliercode", 1500}, {"002", "供应商名称", "suppliername", 2500}});

    statementGrid(conn, "CWGL_gdskcx",
                  {{"001", "工单编号", kDocumentNumberWidth},
                   {"002", "收款日期", 1250},
                   {"003", "客户名称", kNameWidth},
                   {"004", "印件名称", kNameWidth},
                   {"005", "数量", kFigureWidth, kPlainFigure},
                   {"006", "单位", kNameWidth},
                   {"007", "工单金额", kFigureWidth, kAmount},
                   {"008", "收款金额", kFigureWidth, kAmount, true},
                   {"009", "收款人", kNameWidth}},
                  "CWGL_gdskcx", "工单收款情况表");
    const QVector<Col> summary = {{"001", "序号", 600},
                                  {"002", "名称", 2400},
                                  {"003", "", 300},
                                  {"004", "应收金额", 1300, kAmount, true},
                                  {"005", "已收金额", 1300, kAmount, true},
                                  {"006", "未收金额", 1300, kAmount, true},
                                  {"007", "优惠金额", 1300, kAmount, true}};
    statementGrid(conn, "CWGL_skhzb", summary, "CWGL_skhzb", "业务汇总表", Figures::AsDelivered);
    statementGrid(conn, "CWGL_gysskcx",
                  {{"001", "采购单号", kDocumentNumberWidth},
                   {"002", "付款日期", 1250},
                   {"003", "供应商名称", kNameWidth},
                   {"004", "单据金额", kFigureWidth, kAmount},
                   {"005", "付款金额", kFigureWidth, kAmount, true},
                   {"006", "付款人", kNameWidth}},
                  "CWGL_gysjsbb", "供应商结算报表");
    QVector<Col> suppliers = summary;
    suppliers[3].title = "应付金额";
    suppliers[4].title = "已付金额";
    suppliers[5].title = "未付金额";
    suppliers[6].title = "结帐余额";
    statementGrid(conn, "CWGL_gysjshzb", suppliers, "CWGL_gysjshzb", "供应商结算汇总表", Figures::AsDelivered);
    statementGrid(conn, "CWGL_yjkhlb",
                  {{"001", "业务员", kNameWidth},
                   {"002", "工单编号", kDocumentNumberWidth},
                   {"003", "客户名称", kNameWidth},
                   {"004", "印件名称", kNameWidth},
                   {"005", "交货日期", kDateWidth},
                   {"006", "数量", kFigureWidth, kPlainFigure},
                   {"007", "单位", kNameWidth},
                   {"008", "工单金额", kFigureWidth, kAmount},
                   {"009", "回款日期", kDateWidth},
                   {"010", "回款金额", kFigureWidth, kAmount, true},
                   {"012", "回款周期", 900, kPlainFigure},
                   {"013", "提成比例", 900, kPlainFigure},
                   {"014", "提成金额", kFigureWidth, kAmount, true},
                   {"015", "开单日期", kDateWidth}},
                  "CWGL_yjkhlb", "业绩考核列表");
    statementGrid(conn, "CWGL_lrfxb",
                  {{"001", "工单号", kDocumentNumberWidth},
                   {"002", "印件名称", kNameWidth},
                   {"003", "客户名称", kNameWidth},
                   {"004", "设计费", kFigureWidth, kAmount, true},
                   {"005", "版费", kFigureWidth, kAmount, true},
                   {"006", "印刷费", kFigureWidth, kAmount, true},
                   {"007", "材料费", kFigureWidth, kAmount, true},
                   {"008", "加工费", kFigureWidth, kAmount, true},
                   {"009", "运输费", kFigureWidth, kAmount, true},
                   {"010", "其他费用", kFigureWidth, kAmount, true},
                   {"011", "应收金额", kTotalWidth, kAmount, true},
                   {"012", "材料成本", kTotalWidth, kAmount, true},
                   {"013", "外协成本", kTotalWidth, kAmount, true},
                   {"014", "人工成本", kTotalWidth, kAmount, true},
                   {"015", "总成本", kTotalWidth, kAmount, true},
                   {"016", "实收利润", kTotalWidth, kAmount, true},
                   {"017", "已收金额", kTotalWidth, kAmount, true},
                   {"018", "未收金额", kTotalWidth, kAmount, true},
                   {"019", "应收利润", kTotalWidth, kAmount, true},
                   {"020", "业务员", kNameWidth},
                   {"021", "优惠金额", kTotalWidth, kAmount, true}},
                  "CWGL_lrfxb", "利润分析表");

    dialogBoxes(conn, "frmGDskCXTJ",
                {{0, "收款日期:", 1},
                 {1, "至", 1},
                 {2, "工单号:"},
                 {3, "收款人:", 2, "gy_person"},
                 {4, "客户名称:", 2, "Xs_CZ_CustomerSCD"}});
    dialogBoxes(conn, "frmGDskhzCXTJ",
                {{0, "日    期:", 1},
                 {1, "至", 1},
                 {2, "客户名称:", 2, "Xs_CZ_CustomerSCD"},
                 {3, "业 务 员:", 2, "gy_person"}});
    dialogBoxes(conn, "frmGYSskCXTJ",
                {{0, "付款日期:", 1},
                 {1, "至", 1},
                 {2, "采购单号:"},
                 {3, "付 款 人:", 2, "gy_person"},
                 {4, "供应商名称:", 2, "KF_SupplierHelp"}});
    dialogBoxes(conn, "frmGYSskhzCXTJ", {{0, "制单日期:", 1}, {1, "至", 1}, {2, "供应商名称:", 2, "KF_SupplierHelp"}});
    dialogBoxes(conn, "frmYWYKHCXTJ",
                {{0, "开单日期:", 1},
                 {1, "至", 1},
                 {6, "交货日期:", 1},
                 {7, "至", 1},
                 {8, "回款日期:", 1},
                 {9, "至", 1},
                 {2, "工单编号:"},
                 {3, "业务员:", 2, "gy_person"},
                 {4, "客户名称:", 2, "Xs_CZ_CustomerSCD"},
                 {5, "印件名称:"}});
    dialogBoxes(conn, "frmLRFXBCXTJ",
                {{0, "开单日期:", 1},
                 {1, "至", 1},
                 {2, "工单号:"},
                 {3, "客户名称:", 2, "Xs_CZ_CustomerSCD"},
                 {4, "印件名称:"},
                 {5, "业务员:", 2, "gy_person"}});

    // The commission standard: its four boxes (the code whole digits, the bounds whole days with
    // their sign, the rate a decimal) and its list.
    if (!hasGrid(conn, QStringLiteral("CWGL_yjkhbz"))) {
        cardBoxes(conn, QStringLiteral("CWGL_yjkhbz"),
                  {{0, "编码", 1200, 240, 900, 1, 10, 1},
                   {1, "平均回款周期下限天数", 4200, 240, 900, 2, 10, 1},
                   {2, "平均回款周期上限天数", 7200, 240, 900, 8, 10, 1},
                   {3, "该区间提成比例", 10000, 240, 900, 9, 12, 1}});
        const struct
        {
            int box, type;
        } types[] = {{0, 4}, {1, 3}, {2, 3}, {3, 6}};
        for (const auto& t : types)
            conn.exec("UPDATE Xt_text_input SET text_data_type = ? WHERE text_group_code = 'CWGL_yjkhbz' "
                      "AND text_index = ?",
                      {t.type, t.box});
        listGrid(conn, QStringLiteral("CWGL_yjkhbz"),
                 {{"001", "编码", "ID", 1000},
                  {"002", "平均回款周期下限天数", "downNum", 2200, kAlignRight},
                  {"003", "平均回款周期上限天数", "topNum", 2200, kAlignRight},
                  {"004", "该区间提成比例", "tcbl", 1800, kAlignRight}});
    }
    pageSetupOnce(conn, "CWGL_yjkhbz", "业绩考核标准");
}

}   // namespace

TemplateModule statementsModule() { return {QStringLiteral("statements"), nullptr, views, seed}; }

}   // namespace qorv::account
