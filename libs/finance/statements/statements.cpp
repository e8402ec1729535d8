#include "libs/finance/statements/statements.h"
#include "database/procedures/audit_mark.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/frame/library_frame.h"
#include "platform/db/record_set.h"

#include <QColor>
#include <QStringBuilder>

namespace qorv::ledgervale {

namespace {

using namespace list_shorthand;

constexpr int kStatementRows = 10000;
const QString kInvoiced = QStringLiteral("ifkp = '是'");

// A summary's source rows under the dialog's conditions, grouped by `name` (shown as khmc) in
// name order, the four sums as the summary's columns (the window numbers the rows).
QString summaryStatement(const QString& source, const QString& base, const QString& name, const QString& sums,
                         const QueryConditions& conditions, QVariantList& params)
{
    QString where = base;
    if (!conditions.isEmpty())
        where += QStringLiteral(" AND (") + conditions.where + QLatin1Char(')');
    params = conditions.params;
    return QStringLiteral("SELECT %1 AS khmc, %2 FROM %3 WHERE %4 "
                          "GROUP BY %1 ORDER BY %1 LIMIT %5")
        .arg(name, sums, source, where)
        .arg(kStatementRows);
}

// A summary shows each sum as the statement delivers it, without format or decimals; a sum of
// 0 leaves its cell empty. Its rows are numbered in their order, a row a party.
const QVector<ListCell> kSummaryCells = {{"001", "khmc", CK::DocumentNumber}, {"002", "khmc"},
                                         {"004", "ysk", CK::AsDelivered},     {"005", "yjsk", CK::AsDelivered},
                                         {"006", "wsk", CK::AsDelivered},     {"007", "jzje", CK::AsDelivered}};

QueryOptionGroup stateGroup(const char* caption, const char* open, const char* settled)
{
    // "全清(&X)" keeps the state chosen; the three options stand in one row, so that the dialog
    // holds them under its condition rows at its designed height.
    QueryOptionGroup g {QString::fromUtf8(caption),
                        {queryOption(1, "全部"), queryOption(2, "未结清", open), queryOption(3, "已结清", settled)},
                        true};
    g.across = true;
    return g;
}

}   // namespace

QueryDialogOptions statementQuery(const char* caption, const char* textGroup)
{
    QueryDialogOptions o = queryDialogOptions(caption, textGroup);
    o.warehouses = WarehouseRestriction::None;
    o.loginDateBoxes = {0, 1};
    // The dates come from the calendar only.
    o.lockedBoxes = {0, 1};
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("日期范围应由小到大!")}};
    return o;
}

// ------------------------------------------------------------------ work-order receipts

namespace {

// The receipt statement's rows of one customer (its customer's box filled): the columns of the
// view, from the work orders the condition ("%1") keeps with each one's receipts found by the
// receipts' index on the work order, not from every receipt with its work order looked up. A
// receipt whose work order is gone has no customer, which the customer's term never keeps.
const QString kCustomerReceipts = QStringLiteral(
    "(SELECT m.ID, m.receiveID, m.gdh AS scdh, m.Fdate, m.Dmoney, m.Sman, m.skbz, m.by1, g.khmc, g.yjmc, g.yjsl, "
    "g.yjdw, g.yszj, g.ifkp, g.jbr FROM YW_printGD g CROSS JOIN YW_receiveMeony m WHERE m.gdh = g.scdh) v "
    "WHERE (%1)");

}   // namespace

QString receiptStatementPartySource() { return kCustomerReceipts; }

DocumentListOptions receiptStatementOptions(LibraryFrame& frame)
{
    DocumentListOptions o = statementListOptions("工单收款报表", "工单收款情况表", "CWGL_gdskcx", "CWGL_gdjsqx");
    o.view = QStringLiteral("yw_receiveMenyCX");
    o.partySource = receiptStatementPartySource();
    o.baseCondition = QStringLiteral("skbz = 'scd'");
    if (frame.login().InvoicedOrdersOnly != 0)
        o.baseCondition += QStringLiteral(" AND ") + kInvoiced;
    o.orderBy = QStringLiteral("scdh, ID");
    o.cells = {{"001", "scdh"},
               {"002", "Fdate"},
               {"003", "khmc"},
               {"004", "yjmc"},
               {"005", "yjsl"},
               {"006", "yjdw"},
               {"007", "yszj", CK::NumberNotZero},
               {"008", "Dmoney", CK::NumberNotZero},
               {"009", "Sman"}};
    return o;
}

QueryDialogOptions receiptStatementQueryOptions()
{
    QueryDialogOptions o = statementQuery("工单收款查询条件", "frmGDskCXTJ");
    // A fixed dialog as designed (4995 x 2520 twips), at the size its condition rows need.
    o.shape = {.width = 4995, .height = 2520, .border = WindowBorder::Fixed};
    o.closeRows = true;
    o.rows = {{"收款日期:", 0, 1}, {"工单号:", 2}, {"收款人:", 3}, {"客户名称:", 4}};
    // The receipt day is stored as its "yyyy-mm-dd" text: the boxes' texts compare in date order.
    o.conditions = {{0, CT::Text, "Fdate", CO::AtLeast, CV::Text},
                    {1, CT::Text, "Fdate", CO::AtMost, CV::Text},
                    {2, CT::Text, "scdh", CO::Contains, CV::Text},
                    {3, CT::Text, "Sman", CO::Contains, CV::Text},
                    {4, CT::Text, "khmc", CO::Contains, CV::Text}};
    // The customer's box names the statement's party: its receipts are read alone, its work
    // orders found by their customer's text index.
    o.conditions[4].party = true;
    o.conditions[4].foundIn = SearchColumn {QStringLiteral("YW_printGD"), QStringLiteral("khmc")};
    // The work order's box is the receipts' own number: found by their text index.
    o.conditions[2].foundIn = SearchColumn {QStringLiteral("YW_receiveMeony"), QStringLiteral("gdh")};
    return o;
}

// ------------------------------------------------------------------ business summary

namespace {

// The money of each audited work order as the business summary adds it up: receivable, received
// (its receipts), written off by discount, outstanding, and whether it is settled (discount-
// settled, or received in full to within half a cent). Every work order's receipts are grouped
// at once, as a summary of many work orders reads most receipts anyway (one customer's row is
// customerStatement's).
QString workOrderMoney()
{
    const QString receivable = QStringLiteral("COALESCE(g.yszj, 0)"),
                  received = QStringLiteral("COALESCE(g.received, 0)"),
                  discount = QStringLiteral("CASE WHEN g.ifJZ <> 0 THEN COALESCE(g.jzje, 0) ELSE 0 END");
    const QString columns =
        QStringLiteral("g.scdh, g.khmc, g.kdrq, g.jbr, g.ifkp, %1 AS ysk, %2 AS yjsk, %3 AS jzje, %1 - %2 - %3 AS wsk, "
                       "CASE WHEN g.ifJZ <> 0 OR %2 >= %1 - 0.005 THEN 1 ELSE 0 END AS settled")
            .arg(receivable, received, discount);
    return QStringLiteral("(SELECT %1 FROM (SELECT o.scdh, o.khmc, o.kdrq, o.jbr, o.ifkp, o.yszj, o.ifJZ, o.jzje, "
                          "r.received FROM YW_printGD o LEFT JOIN (SELECT gdh, SUM(COALESCE(Dmoney, 0)) AS received "
                          "FROM YW_receiveMeony WHERE skbz = 'scd' GROUP BY gdh) r ON r.gdh = o.scdh "
                          "WHERE COALESCE(TRIM(o.Checker), '') <> '') g) v")
        .arg(columns);
}

// The statement of one customer's row (`party` the customer's term, `base` the rows the summary
// always keeps, `where` the dialog's other conditions on the work orders' money, "" for none):
// the customer's work orders, each with the sum of its own receipts found by the receipts' index
// on the work order, added up at once. The work orders' money is not kept as rows of its own:
// a work order's received sum is read in its sum, and again only by a condition that reads it
// (the settlement state); what is outstanding is what was receivable less what was received
// and written off. The customer's box names one customer by the whole name the rows are grouped
// by (businessSummaryQueryOptions), so the statement has that customer's row alone.
QString customerStatement(const QString& party, const QString& base, const QString& where)
{
    static const QString head = [] {
        const QString receivable = QStringLiteral("COALESCE(o.yszj, 0)"),
                      received = QStringLiteral("COALESCE((SELECT SUM(COALESCE(m.Dmoney, 0)) FROM YW_receiveMeony m "
                                                "WHERE m.gdh = o.scdh AND m.skbz = 'scd'), 0)"),
                      discount = QStringLiteral("CASE WHEN o.ifJZ <> 0 THEN COALESCE(o.jzje, 0) ELSE 0 END");
        return QStringLiteral(
                   "SELECT khmc, ysk, yjsk, ysk - yjsk - jzje AS wsk, jzje FROM (SELECT khmc, SUM(ysk) AS ysk, "
                   "SUM(yjsk) AS yjsk, SUM(jzje) AS jzje FROM (SELECT o.scdh, o.khmc, o.kdrq, o.jbr, "
                   "o.ifkp, %1 AS ysk, %2 AS yjsk, %3 AS jzje, %1 - %2 - %3 AS wsk, "
                   "CASE WHEN o.ifJZ <> 0 OR %2 >= %1 - 0.005 THEN 1 ELSE 0 END AS settled FROM YW_printGD o "
                   "WHERE COALESCE(TRIM(o.Checker), '') <> '' AND (")
            .arg(receivable, received, discount);
    }();
    // Put together at once (one allocation of the whole text): the head alone is some eight
    // hundred characters, which a chain of `+` copied again at every piece.
    const QStringView andWhere = where.isEmpty() ? QStringView() : QStringView(u" AND (");
    const QStringView closeWhere = where.isEmpty() ? QStringView() : QStringView(u")");
    return head % party % QStringView(u")) v WHERE ") % base % andWhere % where % closeWhere
        % QStringView(u" GROUP BY khmc) s");
}

}   // namespace

QString businessSummaryStatement(const QueryConditions& conditions, bool invoicedOnly, QVariantList& params)
{
    const QString base = invoicedOnly ? kInvoiced : QStringLiteral("1 = 1");
    if (!conditions.party.isEmpty()) {
        // The party's values come first: its term stands in the statement's source. The whole
        // condition holds it again: when it is nothing else, it is not tested twice.
        const bool alone = conditions.where == conditions.party;
        params = alone ? conditions.partyParams : conditions.partyParams + conditions.params;
        return customerStatement(conditions.party, base, alone ? QString() : conditions.where);
    }
    return summaryStatement(workOrderMoney(), base, QStringLiteral("khmc"),
                            QStringLiteral("SUM(ysk) AS ysk, SUM(yjsk) AS yjsk, SUM(wsk) AS wsk, SUM(jzje) AS jzje"),
                            conditions, params);
}

DocumentListOptions businessSummaryOptions(LibraryFrame& frame)
{
    DocumentListOptions o = statementListOptions("业务汇总表", "业务汇总表", "CWGL_skhzb", "CWGL_gdjsqx");
    const bool invoicedOnly = frame.login().InvoicedOrdersOnly != 0;
    o.statement = [invoicedOnly](const QueryConditions& c, QVariantList& params) {
        return businessSummaryStatement(c, invoicedOnly, params);
    };
    o.cells = kSummaryCells;
    return o;
}

QueryDialogOptions businessSummaryQueryOptions()
{
    QueryDialogOptions o = statementQuery("业务汇总查询条件", "frmGDskhzCXTJ");
    // A fixed dialog as designed (4995 x 3075 twips), at the size its condition rows need.
    o.shape = {.width = 4995, .height = 3075, .border = WindowBorder::Fixed};
    o.closeRows = true;
    o.rows = {{"日    期:", 0, 1}, {"客户名称:", 2}, {"业 务 员:", 3}};
    // The work orders of the order days, of one customer and one salesman.
    o.conditions = {{0, CT::Text, "kdrq", CO::AtLeast, CV::Date},
                    {1, CT::Text, "kdrq", CO::AtMost, CV::Date},
                    {2, CT::Text, "khmc", CO::Equal, CV::Text},
                    {3, CT::Text, "jbr", CO::Equal, CV::Text}};
    // The customer's statement adds up the customer's work orders alone; the name is compared
    // whole, so that it names one customer's row.
    o.conditions[2].party = true;
    o.groups = {stateGroup("结算状态", "settled = 0", "settled = 1")};
    return o;
}

// ------------------------------------------------------------------ supplier payments

namespace {

// The payment statement's rows of one supplier (its supplier's box filled): the columns of the
// view, from the suppliers the condition ("%1") keeps, their purchase receipts by the receipts'
// index on their kind and supplier and each one's payments by their index on its number, not
// from every payment with its receipt and supplier looked up. A payment without its receipt or
// supplier has no supplier's name, which the supplier's term never keeps.
const QString kSupplierPayments = QStringLiteral(
    "(SELECT m.ID, m.receiveID, m.gdh, m.Fdate, m.Dmoney, m.Sman, sp.suppliername, "
    "COALESCE(h.RedBlueFlag, 0) AS RedBlueFlag, COALESCE(h.allMoney, 0) AS allMoney, "
    "CASE WHEN h.RedBlueFlag = 1 THEN -COALESCE(m.Dmoney, 0) ELSE COALESCE(m.Dmoney, 0) END AS shownMoney "
    "FROM Gy_Supplier sp CROSS JOIN Gy_InOutMain h CROSS JOIN YW_supReceiveMeony m "
    "WHERE h.BillCode = '1201' AND h.SupplierCode = sp.suppliercode AND m.gdh = h.BillNum) v WHERE (%1)");

}   // namespace

DocumentListOptions supplierStatementOptions()
{
    DocumentListOptions o = statementListOptions("供应商结算报表", "供应商结算报表", "CWGL_gysskcx", "CWGL_gysjsycxqx");
    o.reportCode = QStringLiteral("CWGL_gysjsbb");
    o.view = QStringLiteral("CWGL_V_SupplierPayment");
    o.partySource = kSupplierPayments;
    o.orderBy = QStringLiteral("gdh, ID");
    o.cells = {{"001", "gdh"},
               {"002", "Fdate"},
               {"003", "suppliername"},
               {"004", "allMoney", CK::NumberNotZero},
               {"005", "shownMoney", CK::NumberNotZero},
               {"006", "Sman"}};
    o.colourFields = {QStringLiteral("RedBlueFlag")};
    o.rowColours = [](const Row& r, int, QColor&, QColor& text) {
        if (r.toInt("RedBlueFlag") == 1)
            text = QColor(255, 0, 0);
    };
    o.legend = {{QColor(255, 192, 192), QStringLiteral("退款")}};
    return o;
}

QueryDialogOptions supplierStatementQueryOptions()
{
    QueryDialogOptions o = statementQuery("供应商结算付款查询条件", "frmGYSskCXTJ");
    // A fixed dialog as designed (4995 x 2940 twips), at the size its condition rows need.
    o.shape = {.width = 4995, .height = 2940, .border = WindowBorder::Fixed};
    o.closeRows = true;
    o.rows = {{"付款日期:", 0, 1}, {"采购单号:", 2}, {"付 款 人:", 3}, {"供应商名称:", 4}};
    o.conditions = {{0, CT::Text, "Fdate", CO::AtLeast, CV::Text},
                    {1, CT::Text, "Fdate", CO::AtMost, CV::Text},
                    {2, CT::Text, "gdh", CO::Contains, CV::Text},
                    {3, CT::Text, "Sman", CO::Contains, CV::Text},
                    {4, CT::Text, "suppliername", CO::Contains, CV::Text}};
    // The supplier's box names the statement's party: his payments are read alone, the supplier
    // found by the suppliers' text index.
    o.conditions[4].party = true;
    o.conditions[4].foundIn = SearchColumn {QStringLiteral("Gy_Supplier"), QStringLiteral("suppliername")};
    o.groups = {
        {QStringLiteral("单据状态"),
         {queryOption(1, "全部"), queryOption(2, "红字", "RedBlueFlag = 1"), queryOption(3, "蓝字", "RedBlueFlag = 0")},
         true}};
    o.groups[0].across = true;                    // in one row under the condition rows
    o.optionArray = QStringLiteral("OptCheck");   // this dialog alone of the statements' names them so
    return o;
}

// ------------------------------------------------------------------ supplier summary

namespace {

const QString kSupplierSums = QStringLiteral("SUM(COALESCE(shownDue, 0)) AS ysk, SUM(COALESCE(shownPaid, 0)) AS yjsk, "
                                             "SUM(COALESCE(shownOpen, 0)) AS wsk, SUM(COALESCE(shownLeft, 0)) AS jzje");

// The statement of one supplier's row up to the party's term: the summary's sums of the audited
// purchase receipts of the suppliers the term (on the suppliers' columns) names, found by the
// suppliers' name and then by the receipts' index on their kind and supplier, with the columns
// the summary's conditions and sums read as the settlement list shows them (a red receipt's
// amounts negative). The supplier's name, the receipts' kind and their supplier are all the rows
// need: no other code's name is looked up. kSupplierReceiptsTail closes the receipts.
const QString& supplierStatementHead()
{
    // An amount as shown: a red receipt's negated, none for one neither red nor blue.
    static const QString head = [] {
        const auto shown = [](const QString& amount) {
            return QStringLiteral("CASE COALESCE(h.RedBlueFlag, 0) WHEN 0 THEN %1 WHEN 1 THEN -(%1) END").arg(amount);
        };
        const QString rest = QStringLiteral("COALESCE(h.allMoney, 0) - COALESCE(h.jieqing, 0)");
        return QStringLiteral("SELECT suppliername AS khmc, ") + kSupplierSums
            + QStringLiteral(" FROM (SELECT h.BillDate, sp.suppliername, COALESCE(h.allMoney, 0) AS allMoney, "
                             "COALESCE(h.jieqing, 0) AS jieqing, COALESCE(h.ifJZ, 0) AS ifJZ, %1 AS shownDue, "
                             "%2 AS shownPaid, CASE WHEN COALESCE(h.ifJZ, 0) = 0 THEN %3 END AS shownOpen, "
                             "CASE WHEN COALESCE(h.ifJZ, 0) <> 0 THEN %3 END AS shownLeft "
                             "FROM Gy_Supplier sp CROSS JOIN Gy_InOutMain h WHERE (")
                  .arg(shown(QStringLiteral("COALESCE(h.allMoney, 0)")),
                       shown(QStringLiteral("COALESCE(h.jieqing, 0)")), shown(rest));
    }();
    return head;
}

const QString kSupplierReceiptsTail =
    QStringLiteral(") AND h.BillCode = '1201' AND h.SupplierCode = sp.suppliercode AND ")
    + setMarkTerm(QStringLiteral("h.KFChecker")) + QStringLiteral(") v");

}   // namespace

QString supplierSummaryStatement(const QueryConditions& conditions, QVariantList& params)
{
    // With the supplier's box filled, the receipts of the suppliers of that name alone (the
    // dialog's other conditions on them, when there are any). The name is compared whole, so
    // that it names one supplier's row.
    if (!conditions.party.isEmpty()) {
        const bool alone = conditions.where == conditions.party;
        params = alone ? conditions.partyParams : conditions.partyParams + conditions.params;
        // Put together at once, as the customer's statement is.
        const QStringView where = alone ? QStringView() : QStringView(conditions.where);
        const QStringView openWhere = alone ? QStringView() : QStringView(u" WHERE (");
        const QStringView closeWhere = alone ? QStringView() : QStringView(u")");
        return supplierStatementHead() % conditions.party % kSupplierReceiptsTail % openWhere % where % closeWhere
            % QStringView(u" GROUP BY suppliername");
    }
    // The audited purchase receipts as the settlement list shows them (a red one negative).
    return summaryStatement(QStringLiteral("Kf_V_StockInww"),
                            QStringLiteral("BillCode = '1201' AND ") + setMarkTerm(QStringLiteral("KFChecker")),
                            QStringLiteral("suppliername"), kSupplierSums, conditions, params);
}

DocumentListOptions supplierSummaryOptions()
{
    DocumentListOptions o =
        statementListOptions("供应商结算汇总表", "供应商结算汇总表", "CWGL_gysjshzb", "CWGL_gysjsycxqx");
    o.statement = supplierSummaryStatement;
    o.cells = kSummaryCells;
    o.hiddenCodes = {QStringLiteral("003")};
    return o;
}

QueryDialogOptions supplierSummaryQueryOptions()
{
    QueryDialogOptions o = statementQuery("供应商结算汇总查询条件", "frmGYSskhzCXTJ");
    // A fixed dialog as designed (5010 x 2370 twips), at the size its condition rows need.
    o.shape = {.width = 5010, .height = 2370, .border = WindowBorder::Fixed};
    o.closeRows = true;
    o.rows = {{"制单日期:", 0, 1}, {"供应商名称:", 2}};
    o.conditions = {{0, CT::Text, "BillDate", CO::AtLeast, CV::Date},
                    {1, CT::Text, "BillDate", CO::AtMost, CV::Date},
                    {2, CT::Text, "suppliername", CO::Equal, CV::Text}};
    // The supplier's statement reads the supplier's receipts alone; the name is compared whole,
    // so that it names one supplier's row.
    o.conditions[2].party = true;
    // Settled: by the settlement, or paid in full to within half a cent.
    o.groups = {stateGroup("付款状态", "ifJZ = 0 AND allMoney - jieqing >= 0.005",
                           "(ifJZ <> 0 OR allMoney - jieqing < 0.005)")};
    return o;
}

}   // namespace qorv::ledgervale
