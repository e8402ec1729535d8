/*
 * Holds the map from the suite's functions to the tables their windows write, with the tables and
 * columns that stand outside it, and turns all of it into one server function.
 * operatorTablesGrantFunction() walks functionTables(), has tableEntry() take each entry apart and
 * collects the results in parallel lists, in lower case. It adds the guarded tables' writes from
 * guarded_writes.h and the unread and rights lists, and binds them into operator_tables_grant. The
 * lists are built on first use and stay unchanged. An edit to them reaches a server when the
 * statement made from them is run there.
 */
#include "database/server/operator_tables.h"

#include "database/server/guarded_writes.h"
#include "database/server/server_sql.h"
#include "platform/db/sql_resource.h"

namespace qorv::server {

// Tables no operator's role reads at all: the sessions, the bond of login to operator and
// the passwords waiting for their logins, which only the server's functions touch.
const QStringList& unreadTables()
{
    // Two of these names, Xt_LoginSession and Xt_OperatorLogin, stand in rightsTables() as well,
    // because being closed to reading and being closed to writing are two separate rules, bound to
    // the statement under two names. Xt_PendingLogin stands here alone. A table taken out of one
    // list is therefore not taken out of the other, and a new table has to be considered for both.
    static const QStringList t {QStringLiteral("Xt_LoginSession"), QStringLiteral("Xt_OperatorLogin"),
                                QStringLiteral("Xt_PendingLogin")};
    // The reference is to the static list, so it stays valid until the program ends and callers
    // need no copy of it.
    return t;
}

// Columns of a rights table that no operator's role reads.
const QStringList& unreadColumns()
{
    // The column is named bare, without its table, unlike the names of functionWrittenColumns(),
    // which are written "<table>.<column>". The two lists are bound separately and are not
    // interchangeable: a name added here has to keep the bare form.
    static const QStringList c {QStringLiteral("czmm")};
    return c;
}

// Takes one entry of the map apart. A bare name stands for the whole table, a name followed by a
// list in parentheses for those columns alone: "KF_MArea" gives the table KF_MArea and no columns,
// "YW_printGDsubGX(wcFlag, scjhsx)" gives the table YW_printGDsubGX and the columns wcFlag and
// scjhsx. Letter case is kept as written, and operatorTablesGrantFunction() folds it afterwards.
// Nothing is looked up in a database here, so a misspelt table or column comes back just as it was
// spelt.
TableEntry tableEntry(const QString& entry)
{
    // The position counts from 0 and is -1 where there is no parenthesis. For
    // "YW_printGDsubGX(wcFlag, scjhsx)" it is 15, which is also the length of the table's name, so
    // the same number serves below to cut the name off and to find where the columns begin.
    const qsizetype open = entry.indexOf(QLatin1Char('('));
    // The empty column list is the mark of a whole table, and operatorTablesGrantFunction() tests
    // for exactly that. A column entry must therefore name at least one column: with nothing
    // between its parentheses it would come out the same as the bare table name and stand for
    // every column.
    if (open < 0)
        return {entry.trimmed(), {}};
    // Trimming lets an entry be written with a space before the parenthesis. Without it the blank
    // would become part of the table's name, which would then match no table on the server.
    TableEntry e {entry.left(open).trimmed(), {}};
    // The text after the opening parenthesis is cut at the first closing one: "wcFlag, scjhsx)"
    // becomes "wcFlag, scjhsx". Whatever follows the closing parenthesis is dropped, and where
    // there is none the rest of the entry counts as columns. One entry can thus hold one table and
    // one list; a second table needs an entry of its own.
    const QString inside = entry.mid(open + 1).section(QLatin1Char(')'), 0, 0);
    // The split is at the comma alone, so "wcFlag, scjhsx" yields "wcFlag" and " scjhsx", and the
    // blank before the second goes with the trim below. Skipping empty parts keeps a doubled or
    // trailing comma from adding a column without a name.
    for (const QString& c : inside.split(QLatin1Char(','), Qt::SkipEmptyParts))
        e.columns << c.trimmed();
    // The columns keep the order in which the entry names them. That order carries no meaning
    // later: each column becomes a row of its own beside its function key and table.
    return e;
}

namespace {

// The table names of `names`, one a word.
QStringList spaced(const char* names) { return QString::fromLatin1(names).split(QLatin1Char(' ')); }

}   // namespace

// The map behind the operators' table writes. A table missing from a function's rows is one that
// function's windows can read but not write under an operator's own login, so a statement added to
// a window may need an entry here. Tables that are merely locked count too, because PostgreSQL
// asks for a write privilege for SELECT ... FOR UPDATE as well. A table listed without need errs
// the other way, and gives every role holding the function a write its windows do not use.
const std::vector<FunctionTables>& functionTables()
{
    // Each row: a function key and every table its windows write, or lock as
    // they read (a column entry where they only update those columns of a table
    // other functions' windows write whole), but those the guarded list names (written as it says, the
    // periods Gy_kjrlb, which every stock document locks as it saves, among
    // them) and the rights' tables; a table serving several functions stands in
    // each of their rows. The check beside the tests follows the includes from
    // each function's windows to the statements they reach.
    // The tables of the stores the stock documents' lists reach (stock_lists.cpp opens every
    // kind of stock document, the count and the transfer among them); the opening lists and the
    // ledgers, which open their documents, reach the opening stock's and the product receipts'
    // requests besides; the settlements' tables.
    static const QStringList stockStores {QStringLiteral("Kf_InventoryMain"), QStringLiteral("Kf_InventorySub"),
                                          QStringLiteral("KF_MoveMain"), QStringLiteral("KF_MoveSub")};
    // Each of these lists builds on the one before it, and function-local statics are initialised
    // in the order control passes them, so stockStores has to stay above. The four stock tables
    // and KF_StartMain make five here. A table added to stockStores reaches the opening lists and
    // the ledgers as well.
    static const QStringList openingLists = stockStores + QStringList {QStringLiteral("KF_StartMain")};
    // Seven tables: the five of openingLists and the two PP_ApplyIO tables. The four ledger keys
    // below share this list, so that none of them lacks a table another one has for opening the
    // same documents.
    static const QStringList ledgers =
        openingLists + QStringList {QStringLiteral("PP_ApplyIOMain"), QStringLiteral("PP_ApplyIOSub")};
    // Shared by Kf_BalanceMateIn and Kf_BanlanceList, which add stockStores to it and so come to
    // ten tables. The rows of Kf_AutoBanlance, Kf_HandBalance and Kf_MaterialInList spell the same
    // six names out instead of using this list. A settlement table added here does not reach those
    // three, and their rows have to be edited beside it.
    static const QStringList settlements {
        QStringLiteral("Chhs_List"),     QStringLiteral("Kf_BalanceMain"),        QStringLiteral("Chhs_AssiPrice"),
        QStringLiteral("Kf_BalanceSub"), QStringLiteral("Kf_BalanceInvoiceLine"), QStringLiteral("Kf_BalanceRelation")};
    // Used by the survey's list and count. The rows of ywgl_Cus_Contentment, ywgl_Cus_IdeaBack and
    // ywgl_Cus_IdeaBackList write the same three names out, so a table added to the survey has to
    // be entered in those rows too.
    static const QStringList surveys {QStringLiteral("Xs_ContentmentMain"), QStringLiteral("Xs_ContentmentSub"),
                                      QStringLiteral("Xs_IdeaBack")};
    // A key may head several rows, and its tables are all of them together: scgl_scdd has one row
    // for scgl_bmgdb, one for two columns of YW_printGDsubGX and a long one further down. Look for
    // every row of a key before deciding that it lacks a table. That long row leaves
    // YW_printGDsubGX out on purpose, as does the one of scgl_scpd: naming the table there would
    // turn their column entries into the whole table. In spaced() lists each piece but the last
    // needs its trailing blank, or two names join into one.
    static const std::vector<FunctionTables> rows {
        {"Gy_Person", {QStringLiteral("Rs_BasicInfo"), QStringLiteral("Rs_ExtendInfo")}},
        {"Gy_Area", {QStringLiteral("KF_MArea")}},
        {"Gy_TransferCompany", {QStringLiteral("Gy_TransferCompany")}},
        {"Gy_MaterialFormula", {QStringLiteral("Gy_MaterialFormula")}},
        {"Gy_setGGCC", {QStringLiteral("GY_printVersion")}},
        {"Gy_httk", {QStringLiteral("GY_httk")}},
        {"Gy_ForeignCurrency", {QStringLiteral("Gy_ForeignCurrency")}},
        {"Gy_ProjectSort",
         {QStringLiteral("Gy_ProjectSort"), QStringLiteral("cwzz_item"), QStringLiteral("Gy_Project")}},
        {"Gy_project", {QStringLiteral("cwzz_item"), QStringLiteral("Gy_Project")}},
        {"ywgl_B_ContentItem", {QStringLiteral("Xs_ContentItem")}},
        {"Kf_GetMaterial", {QStringLiteral("KF_IssueUse")}},
        {"Gy_Department", {QStringLiteral("Gy_Department")}},
        {"scgl_scpd", {QStringLiteral("Gy_Department"), QStringLiteral("scgl_bmgdb")}},
        {"Gy_printKZSZ", {QStringLiteral("Gy_printSetZhiDu"), QStringLiteral("Gy_printSetKaiZhi")}},
        {"Gy_setPaperGD", {QStringLiteral("Gy_printSetZhiDu"), QStringLiteral("Gy_printSetKaiZhi")}},
        {"Kf_ProductIn", {QStringLiteral("PP_ApplyIOMain"), QStringLiteral("PP_ApplyIOSub")}},
        {"scgl_cpbjdlr", {QStringLiteral("PP_ApplyIOMain"), QStringLiteral("PP_ApplyIOSub")}},
        {"scgl_cpbjlb", {QStringLiteral("PP_ApplyIOMain"), QStringLiteral("PP_ApplyIOSub")}},
        {"Kf_MateQuanEval", {QStringLiteral("KF_StockRate"), QStringLiteral("Kf_SuppIssueRate")}},
        {"Kf_SuppIssueRate", {QStringLiteral("KF_StockRate"), QStringLiteral("Kf_SuppIssueRate")}},
        {"Kf_PDD",
         {QStringLiteral("Kf_InventoryMain"), QStringLiteral("Kf_InventorySub"), QStringLiteral("KF_MoveMain")}},
        {"Kf_MaterialInList",
         {QStringLiteral("Kf_InventoryMain"), QStringLiteral("Kf_InventorySub"), QStringLiteral("KF_MoveSub"),
          QStringLiteral("KF_MoveMain"), QStringLiteral("Chhs_List"), QStringLiteral("Kf_BalanceMain"),
          QStringLiteral("Chhs_AssiPrice"), QStringLiteral("Kf_BalanceSub"), QStringLiteral("Kf_BalanceInvoiceLine"),
          QStringLiteral("Kf_BalanceRelation")}},
        {"Kf_DBD", {QStringLiteral("KF_MoveSub"), QStringLiteral("KF_MoveMain")}},
        {"Kf_OtherIn", {QStringLiteral("KF_MoveMain")}},
        {"Kf_OtherOut", {QStringLiteral("KF_MoveMain")}},
        {"CWGL_yjkh", {QStringLiteral("yw_yjkhbz")}},
        {"CWGL_ywyyjkh", {QStringLiteral("yw_yjkhbz")}},
        {"ywgl_Cus_Contentment",
         {QStringLiteral("Xs_ContentmentMain"), QStringLiteral("Xs_ContentmentSub"), QStringLiteral("Xs_IdeaBack")}},
        {"ywgl_Cus_IdeaBack",
         {QStringLiteral("Xs_ContentmentMain"), QStringLiteral("Xs_ContentmentSub"), QStringLiteral("Xs_IdeaBack")}},
        {"ywgl_Cus_IdeaBackList",
         {QStringLiteral("Xs_ContentmentMain"), QStringLiteral("Xs_ContentmentSub"), QStringLiteral("Xs_IdeaBack")}},
        {"Cg_orderinput", {QStringLiteral("Cg_OrderFormSub")}},
        {"Cg_orderlist", {QStringLiteral("Cg_OrderFormSub")}},
        {"Cg_sllr", {QStringLiteral("Cg_OrderFormSub")}},
        {"Cg_thlr", {QStringLiteral("Cg_OrderFormSub")}},
        {"scgl_jjtchz", {QStringLiteral("scgl_WorkRecord"), QStringLiteral("scgl_bmgdb")}},
        {"scgl_scrbcx", {QStringLiteral("scgl_WorkRecord"), QStringLiteral("scgl_bmgdb")}},
        {"scgl_scrblr", {QStringLiteral("scgl_WorkRecord")}},
        {"scgl_scslhz", {QStringLiteral("scgl_WorkRecord"), QStringLiteral("scgl_bmgdb")}},
        {"Kf_AutoBanlance",
         {QStringLiteral("Chhs_List"), QStringLiteral("Kf_BalanceMain"), QStringLiteral("Chhs_AssiPrice"),
          QStringLiteral("Kf_BalanceSub"), QStringLiteral("Kf_BalanceInvoiceLine"),
          QStringLiteral("Kf_BalanceRelation")}},
        {"Kf_BalanceMateIn", settlements + stockStores},
        // The settlement bills' list: the bill's audit, unaudit and delete.
        {"Kf_BanlanceList", settlements + stockStores},
        {"Kf_HandBalance",
         {QStringLiteral("Chhs_List"), QStringLiteral("Kf_BalanceMain"), QStringLiteral("Chhs_AssiPrice"),
          QStringLiteral("Kf_BalanceSub"), QStringLiteral("Kf_BalanceInvoiceLine"),
          QStringLiteral("Kf_BalanceRelation")}},
        {"scgl_scdd", {QStringLiteral("scgl_bmgdb")}},
        // The work order's process steps: the plan's release sets a step's state and its
        // sequencing window (排序) the production sequence; the workshop's keys set the state,
        // the start and the finish, and its 恢复 of a step not started clears the sequence
        // with the release (production_schedule.cpp). The work order's own windows, which add,
        // change and delete steps, hold the table whole.
        {"scgl_scdd", {QStringLiteral("YW_printGDsubGX(wcFlag, scjhsx)")}},
        {"scgl_scpd", {QStringLiteral("YW_printGDsubGX(wcFlag, kgDate, kgr, wcsl, wcDate, wcr, scjhsx)")}},
        {"Kf_Consignment", {QStringLiteral("KF_StartMain")}},
        {"Kf_StartChalk", {QStringLiteral("KF_StartMain")}},
        {"Kf_StartFinish", {QStringLiteral("KF_StartMain")}},
        {"Kf_StartInput", {QStringLiteral("KF_StartMain")}},
        {"Kf_StartStockIn", {QStringLiteral("KF_StartMain")}},
        {"Kf_SysDefine", {QStringLiteral("KF_StartMain")}},
        // The departments each operator of the planning functions works for: rights over
        // operators, kept by whoever keeps the operators and gives them their roles. No
        // function opens the department rights window (libs/business/base_dept_admin.h).
        {"OpAcc_BS_Operator", {QStringLiteral("MRP_DeptAdmin")}},
        // The code kinds' schemes, which every base-data window's codes are checked against.
        {"Gy_CodeScheme", {QStringLiteral("Gy_CodeScheme")}},
        {"Gy_DiffSort", {QStringLiteral("GY_jiagongjixing")}},
        {"Gy_baozhuangfs", {QStringLiteral("GY_baozhuangFS")}},
        // The lists of the stock documents, the opening ones and the ledgers.
        {"Kf_StockInList", stockStores},
        {"Kf_MaterialOutList", stockStores},
        {"Kf_OtherInList", stockStores},
        {"Kf_OtherOutList", stockStores},
        {"Kf_PddList", stockStores},
        {"Kf_ProductInList", stockStores},
        {"Kf_SellOutList", stockStores},
        {"Kf_ConsignmentList", stockStores},
        {"Kf_DbbList", stockStores},
        {"Kf_MRList", stockStores},
        {"Kf_StartInputList", openingLists},
        {"Kf_StartStockInList", openingLists},
        {"Kf_BatchLedger", ledgers},
        {"Kf_DeskLedger", ledgers},
        {"Kf_MaterialLedger", ledgers},
        {"Kf_WaterLedger", ledgers},
        // The purchase reports open the notices, whose store writes the ordered lines.
        {"Cg_slmxb", {QStringLiteral("Cg_OrderFormSub")}},
        {"Cg_sltjb", {QStringLiteral("Cg_OrderFormSub")}},
        {"Cg_thlb", {QStringLiteral("Cg_OrderFormSub")}},
        {"Cg_xllb", {QStringLiteral("Cg_OrderFormSub")}},
        // The profit analysis stands in the commissions' store.
        {"CWGL_lrfxb", {QStringLiteral("yw_yjkhbz")}},
        // The work orders' lists open the work order window, whose 新增 beside the customer box
        // adds a customer in the customer card (客户档案编辑 held besides); the material its
        // 新增纸张 adds the rows below give them already.
        {"ywgl_gdcx", {QStringLiteral("Gy_Customer")}},
        {"scgl_xjscgd", {QStringLiteral("Gy_Customer")}},
        // The survey's list and count stand in the survey document.
        {"ywgl_Cus_ContentCount", surveys},
        {"ywgl_Cus_ContentList", surveys},
        // Every other table each function's windows write, or lock as they read, as the check
        // beside the tests finds them (a table a window names counted as written).
        // clang-format off
        {"Cg_orderinput", spaced("Cg_OrderFormMain Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                 "YW_printGD YW_receiveMeony")},
        {"Cg_orderlist", spaced("Cg_OrderFormMain Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                "YW_printGD YW_receiveMeony")},
        {"Cg_PurTypeSet", spaced("Cg_PurType")},
        {"Cg_sllr", spaced("Cg_OrderFormMain Cg_PurReciptMain Cg_PurReciptSub Gy_Material JL_OtherPonderInfo kf_batch "
                           "Kf_IssueMain Kf_IssueSub YW_printGD YW_receiveMeony")},
        {"Cg_slmxb", spaced("Cg_OrderFormMain Cg_PurReciptMain Cg_PurReciptSub Gy_Material JL_OtherPonderInfo kf_batch "
                            "Kf_IssueMain Kf_IssueSub YW_printGD YW_receiveMeony")},
        {"Cg_sltjb", spaced("Cg_OrderFormMain Cg_PurReciptMain Cg_PurReciptSub Gy_Material JL_OtherPonderInfo kf_batch "
                            "Kf_IssueMain Kf_IssueSub YW_printGD YW_receiveMeony")},
        {"Cg_thlb", spaced("Cg_OrderFormMain Cg_PurReciptMain Cg_PurReciptSub Gy_Material JL_OtherPonderInfo kf_batch "
                           "Kf_IssueMain Kf_IssueSub YW_printGD YW_receiveMeony")},
        {"Cg_thlr", spaced("Cg_OrderFormMain Cg_PurReciptMain Cg_PurReciptSub Gy_Material JL_OtherPonderInfo kf_batch "
                           "Kf_IssueMain Kf_IssueSub YW_printGD YW_receiveMeony")},
        {"Cg_xllb", spaced("Cg_OrderFormMain Cg_PurReciptMain Cg_PurReciptSub Gy_Material JL_OtherPonderInfo kf_batch "
                           "Kf_IssueMain Kf_IssueSub YW_printGD YW_receiveMeony")},
        {"CWGL_cgfk", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub Gy_Material Gy_Person "
                             "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub yw_lrtjHZ "
                             "YW_printGD YW_receiveMeony YW_supReceiveMeony")},
        {"CWGL_cgfkcx", spaced("Gy_Supplier YW_printGD YW_receiveMeony")},
        {"CWGL_cgfktj", spaced("Gy_Supplier YW_printGD YW_receiveMeony")},
        {"CWGL_gdjs", spaced("Gy_Material Gy_Person JL_OtherPonderInfo JL_OtherPonderInfoxsdd yw_lrtjHZ YW_printBJ "
                             "YW_printGD YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony "
                             "YW_supReceiveMeony yw_WLtoGD YW_xsdd YW_xsddBJ YW_xsddsubBJ YW_xsddsubGX YW_xsddsubWL")},
        {"CWGL_gdsk", spaced("Gy_Supplier YW_printGD YW_receiveMeony")},
        {"CWGL_gdskhzb", spaced("Gy_Supplier YW_printGD YW_receiveMeony")},
        {"CWGL_lrfxb", spaced("Gy_Supplier YW_printGD YW_receiveMeony")},
        {"CWGL_wxfkcx", spaced("Gy_Material Gy_Person Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd kf_batch "
                               "Kf_IssueMain Kf_IssueSub yw_lrtjHZ YW_printBJ YW_printGD "
                               "YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony YW_supReceiveMeony "
                               "yw_WLtoGD yw_wxgdMain yw_wxgdSub YW_xsdd YW_xsddBJ YW_xsddsubBJ "
                               "YW_xsddsubGX YW_xsddsubWL")},
        {"CWGL_wxfkgl", spaced("Gy_Material Gy_Person Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd kf_batch "
                               "Kf_IssueMain Kf_IssueSub yw_lrtjHZ YW_printBJ YW_printGD "
                               "YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony YW_supReceiveMeony "
                               "yw_WLtoGD yw_wxgdMain yw_wxgdSub YW_xsdd YW_xsddBJ YW_xsddsubBJ "
                               "YW_xsddsubGX YW_xsddsubWL")},
        {"CWGL_wxhzb", spaced("Gy_Material Gy_Person Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd kf_batch "
                              "Kf_IssueMain Kf_IssueSub yw_lrtjHZ YW_printBJ YW_printGD "
                              "YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony YW_supReceiveMeony "
                              "yw_WLtoGD yw_wxgdMain yw_wxgdSub YW_xsdd YW_xsddBJ YW_xsddsubBJ "
                              "YW_xsddsubGX YW_xsddsubWL")},
        {"CWGL_yjkh", spaced("Gy_Supplier YW_printGD YW_receiveMeony")},
        {"CWGL_ywyyjkh", spaced("Gy_Supplier YW_printGD YW_receiveMeony")},
        {"Gy_areasort", spaced("Cg_AreaSet Cg_OrderFormMain Cg_PurReciptMain Cg_PurType Cg_TradeSet Gy_CusSort "
                               "Gy_Customer Gy_InOutClass Gy_Material Gy_Paycon Gy_printYJZL Gy_productCircs "
                               "Gy_sendGoodStyle Gy_Settlement Gy_Supplier Gy_SupplierSort Gy_TransferWay "
                               "Gy_UnitConver Gy_UnitSet Kf_InvSort Xs_AreaSet Xs_ConsignBillMain Xs_TradeSet")},
        {"Gy_B_AreaSet", spaced("Cg_AreaSet Cg_OrderFormMain Cg_PurReciptMain Cg_PurType Cg_TradeSet Gy_CusSort "
                                "Gy_Customer Gy_InOutClass Gy_Material Gy_Paycon Gy_printYJZL Gy_productCircs "
                                "Gy_sendGoodStyle Gy_Settlement Gy_Supplier Gy_SupplierSort Gy_TransferWay "
                                "Gy_UnitConver Gy_UnitSet Kf_InvSort Xs_AreaSet Xs_ConsignBillMain Xs_TradeSet")},
        {"Gy_B_TradeSet", spaced("Cg_AreaSet Cg_OrderFormMain Cg_PurReciptMain Cg_PurType Cg_TradeSet Gy_CusSort "
                                 "Gy_Customer Gy_InOutClass Gy_Material Gy_Paycon Gy_printYJZL Gy_productCircs "
                                 "Gy_sendGoodStyle Gy_Settlement Gy_Supplier Gy_SupplierSort Gy_TransferWay "
                                 "Gy_UnitConver Gy_UnitSet Kf_InvSort Xs_AreaSet Xs_ConsignBillMain Xs_TradeSet")},
        {"Gy_CusSortSet", spaced("Cg_AreaSet Cg_OrderFormMain Cg_PurReciptMain Cg_PurType Cg_TradeSet Gy_CusSort "
                                 "Gy_Customer Gy_InOutClass Gy_Material Gy_Paycon Gy_printYJZL Gy_productCircs "
                                 "Gy_sendGoodStyle Gy_Settlement Gy_Supplier Gy_SupplierSort Gy_TransferWay "
                                 "Gy_UnitConver Gy_UnitSet Kf_InvSort Xs_AreaSet Xs_ConsignBillMain Xs_TradeSet")},
        {"Gy_Customer", spaced("Gy_Accessing Gy_CusAlteration Gy_Customer Gy_Linkman Gy_productCircs")},
        {"Gy_InOutClass", spaced("Cg_AreaSet Cg_OrderFormMain Cg_PurReciptMain Cg_PurType Cg_TradeSet Gy_CusSort "
                                 "Gy_Customer Gy_InOutClass Gy_Material Gy_Paycon Gy_productCircs Gy_Settlement "
                                 "Gy_Supplier Gy_SupplierSort Gy_TransferWay Gy_UnitConver Gy_UnitSet Kf_InvSort "
                                 "Xs_AreaSet Xs_ConsignBillMain Xs_TradeSet")},
        {"Gy_Material", spaced("Dev_LubricateCord Gy_Material Gy_UnitConver Kf_InvSort YW_printGD")},
        {"Gy_MateSort", spaced("Cg_AreaSet Cg_OrderFormMain Cg_PurReciptMain Cg_PurType Cg_TradeSet Gy_CusSort "
                               "Gy_Customer Gy_InOutClass Gy_Material Gy_Paycon Gy_printYJZL Gy_productCircs "
                               "Gy_sendGoodStyle Gy_Settlement Gy_Supplier Gy_SupplierSort Gy_TransferWay "
                               "Gy_UnitConver Gy_UnitSet Kf_InvSort Xs_AreaSet Xs_ConsignBillMain Xs_TradeSet")},
        {"Gy_PayCon", spaced("Cg_AreaSet Cg_OrderFormMain Cg_PurReciptMain Cg_PurType Cg_TradeSet Gy_CusSort "
                             "Gy_Customer Gy_InOutClass Gy_Material Gy_Paycon Gy_printYJZL Gy_productCircs "
                             "Gy_sendGoodStyle Gy_Settlement Gy_Supplier Gy_SupplierSort Gy_TransferWay Gy_UnitConver "
                             "Gy_UnitSet Kf_InvSort Xs_AreaSet Xs_ConsignBillMain Xs_TradeSet")},
        {"Gy_Person", spaced("Gy_Person")},
        {"Gy_printProcessSet", spaced("GY_printProcess")},
        {"Gy_sendGoodFS", spaced("Cg_AreaSet Cg_OrderFormMain Cg_PurReciptMain Cg_PurType Cg_TradeSet Gy_CusSort "
                                 "Gy_Customer Gy_InOutClass Gy_Material Gy_Paycon Gy_printYJZL Gy_productCircs "
                                 "Gy_sendGoodStyle Gy_Settlement Gy_Supplier Gy_SupplierSort Gy_TransferWay "
                                 "Gy_UnitConver Gy_UnitSet Kf_InvSort Xs_AreaSet Xs_ConsignBillMain Xs_TradeSet")},
        {"Gy_Settlement", spaced("Cg_AreaSet Cg_OrderFormMain Cg_PurReciptMain Cg_PurType Cg_TradeSet Gy_CusSort "
                                 "Gy_Customer Gy_InOutClass Gy_Material Gy_Paycon Gy_printYJZL Gy_productCircs "
                                 "Gy_sendGoodStyle Gy_Settlement Gy_Supplier Gy_SupplierSort Gy_TransferWay "
                                 "Gy_UnitConver Gy_UnitSet Kf_InvSort Xs_AreaSet Xs_ConsignBillMain Xs_TradeSet")},
        {"Gy_Supplier", spaced("Gy_Supplier")},
        {"Gy_SupplierSort", spaced("Cg_AreaSet Cg_OrderFormMain Cg_PurReciptMain Cg_PurType Cg_TradeSet Gy_CusSort "
                                   "Gy_Customer Gy_InOutClass Gy_Material Gy_Paycon Gy_printYJZL Gy_productCircs "
                                   "Gy_sendGoodStyle Gy_Settlement Gy_Supplier Gy_SupplierSort Gy_TransferWay "
                                   "Gy_UnitConver Gy_UnitSet Kf_InvSort Xs_AreaSet Xs_ConsignBillMain Xs_TradeSet")},
        {"Gy_Tradesort", spaced("Cg_AreaSet Cg_OrderFormMain Cg_PurReciptMain Cg_PurType Cg_TradeSet Gy_CusSort "
                                "Gy_Customer Gy_InOutClass Gy_Material Gy_Paycon Gy_printYJZL Gy_productCircs "
                                "Gy_sendGoodStyle Gy_Settlement Gy_Supplier Gy_SupplierSort Gy_TransferWay "
                                "Gy_UnitConver Gy_UnitSet Kf_InvSort Xs_AreaSet Xs_ConsignBillMain Xs_TradeSet")},
        {"Gy_TransferWay", spaced("Cg_AreaSet Cg_OrderFormMain Cg_PurReciptMain Cg_PurType Cg_TradeSet Gy_CusSort "
                                  "Gy_Customer Gy_InOutClass Gy_Material Gy_Paycon Gy_printYJZL Gy_productCircs "
                                  "Gy_sendGoodStyle Gy_Settlement Gy_Supplier Gy_SupplierSort Gy_TransferWay "
                                  "Gy_UnitConver Gy_UnitSet Kf_InvSort Xs_AreaSet Xs_ConsignBillMain Xs_TradeSet")},
        {"Gy_UnitSet", spaced("Cg_AreaSet Cg_OrderFormMain Cg_PurReciptMain Cg_PurType Cg_TradeSet Gy_CusSort "
                              "Gy_Customer Gy_InOutClass Gy_Material Gy_Paycon Gy_printYJZL Gy_productCircs "
                              "Gy_sendGoodStyle Gy_Settlement Gy_Supplier Gy_SupplierSort Gy_TransferWay Gy_UnitConver "
                              "Gy_UnitSet Kf_InvSort Xs_AreaSet Xs_ConsignBillMain Xs_TradeSet")},
        {"Gy_yjzlsz", spaced("Cg_AreaSet Cg_TradeSet Gy_CusSort Gy_Paycon Gy_printYJZL Gy_sendGoodStyle Gy_Settlement "
                             "Gy_SupplierSort Gy_TransferWay Gy_UnitSet Kf_InvSort Xs_AreaSet Xs_TradeSet")},
        {"Kf_AgeAssay", spaced("Gy_Material kf_batch")},
        {"Kf_AutoBanlance", spaced("Cg_InvoiceMain Cg_InvoiceSub Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain "
                                   "Kf_IssueSub YW_printGD YW_receiveMeony")},
        {"Kf_BalanceMateIn", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx Gy_Material "
                                    "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                    "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub Xs_OrderConsign YW_printGD "
                                    "YW_receiveMeony")},
        {"Kf_BanlanceList", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx Gy_Material "
                                   "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                   "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub Xs_OrderConsign YW_printGD "
                                   "YW_receiveMeony")},
        {"Kf_BatchLedger", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx Gy_Material "
                                  "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                  "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub Xs_OrderConsign YW_printGD "
                                  "YW_receiveMeony")},
        {"Kf_Collate", spaced("Gy_Material kf_batch")},
        {"Kf_Consignment", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub Gy_Material "
                                  "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                  "YW_printGD YW_receiveMeony")},
        {"Kf_ConsignmentList", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx "
                                      "Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                      "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub "
                                      "Xs_OrderConsign YW_printGD YW_receiveMeony")},
        {"Kf_DbbList", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx Gy_Material "
                              "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                              "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub Xs_OrderConsign YW_printGD "
                              "YW_receiveMeony")},
        {"Kf_DBD", spaced("Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                          "YW_printGD YW_receiveMeony")},
        {"Kf_DeskLedger", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx Gy_Material "
                                 "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                 "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub Xs_OrderConsign YW_printGD "
                                 "YW_receiveMeony")},
        {"Kf_DzjyAssay", spaced("Gy_Material kf_batch")},
        {"Kf_HandBalance", spaced("Cg_InvoiceMain Cg_InvoiceSub Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain "
                                  "Kf_IssueSub YW_printGD YW_receiveMeony")},
        {"KF_IssueApply", spaced("Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                 "YW_printGD YW_receiveMeony")},
        {"Kf_MaterialIn", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub Gy_Material "
                                 "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub YW_printGD "
                                 "YW_receiveMeony")},
        {"Kf_MaterialInList", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx "
                                     "Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                     "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub "
                                     "Xs_OrderConsign YW_printGD YW_receiveMeony")},
        {"Kf_MaterialLedger", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx "
                                     "Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                     "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub "
                                     "Xs_OrderConsign YW_printGD YW_receiveMeony")},
        {"Kf_MaterialOut", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub Gy_Material "
                                  "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                  "YW_printGD YW_receiveMeony")},
        {"Kf_MaterialOutList", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx "
                                      "Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                      "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub "
                                      "Xs_OrderConsign YW_printGD YW_receiveMeony")},
        {"Kf_MonthCheck", spaced("kf_batch")},
        {"Kf_MRList", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx Gy_Material "
                             "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                             "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub Xs_OrderConsign YW_printGD "
                             "YW_receiveMeony")},
        {"Kf_MthMatePlanAssay", spaced("Gy_Material")},
        {"Kf_NowQuan", spaced("Gy_Material kf_batch")},
        {"Kf_OtherIn", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub Gy_Material "
                              "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub YW_printGD "
                              "YW_receiveMeony")},
        {"Kf_OtherInList", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx Gy_Material "
                                  "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                  "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub Xs_OrderConsign YW_printGD "
                                  "YW_receiveMeony")},
        {"Kf_OtherOut", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub Gy_Material "
                               "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub YW_printGD "
                               "YW_receiveMeony")},
        {"Kf_OtherOutList", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx Gy_Material "
                                   "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                   "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub Xs_OrderConsign YW_printGD "
                                   "YW_receiveMeony")},
        {"Kf_PDD", spaced("Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                          "YW_printGD YW_receiveMeony")},
        {"Kf_PddList", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx Gy_Material "
                              "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                              "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub Xs_OrderConsign YW_printGD "
                              "YW_receiveMeony")},
        {"Kf_ProduceSellAssay", spaced("Gy_Material")},
        {"Kf_ProductIn", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx Gy_Material "
                                "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub Xs_OrderConsign YW_printGD "
                                "YW_receiveMeony")},
        {"Kf_ProductInList", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx Gy_Material "
                                    "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                    "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub Xs_OrderConsign YW_printGD "
                                    "YW_receiveMeony")},
        {"Kf_QualityAlart", spaced("Gy_Material kf_batch")},
        {"Kf_RepariNowQuan", spaced("kf_batch")},
        {"Kf_SafeQuanAssay", spaced("Gy_Material")},
        {"Kf_SellOut", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx Gy_Material "
                              "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                              "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub Xs_OrderConsign YW_printGD "
                              "YW_receiveMeony")},
        {"Kf_SellOutList", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx Gy_Material "
                                  "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                  "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub Xs_OrderConsign YW_printGD "
                                  "YW_receiveMeony")},
        {"Kf_StartChalk", spaced("Cg_PurReciptMain Cg_PurReciptSub Gy_Material JL_OtherPonderInfo kf_batch "
                                 "Kf_IssueMain Kf_IssueSub YW_printGD YW_receiveMeony")},
        {"Kf_StartFinish", spaced("Cg_PurReciptMain Cg_PurReciptSub Gy_Material JL_OtherPonderInfo kf_batch "
                                  "Kf_IssueMain Kf_IssueSub YW_printGD YW_receiveMeony")},
        {"Kf_StartInput", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub Gy_Material "
                                 "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub YW_printGD "
                                 "YW_receiveMeony")},
        {"Kf_StartInputList", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx "
                                     "Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                     "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub "
                                     "Xs_OrderConsign YW_printGD YW_receiveMeony")},
        {"Kf_StartStockIn", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub Gy_Material "
                                   "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                   "YW_printGD YW_receiveMeony")},
        {"Kf_StartStockInList", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx "
                                       "Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                       "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub "
                                       "Xs_OrderConsign YW_printGD YW_receiveMeony")},
        {"Kf_StockForecastAssay", spaced("Gy_Material")},
        {"Kf_StockIn", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub Gy_Material "
                              "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub YW_printGD "
                              "YW_receiveMeony")},
        {"Kf_StockInList", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx Gy_Material "
                                  "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                  "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub Xs_OrderConsign YW_printGD "
                                  "YW_receiveMeony")},
        {"Kf_SysDefine", spaced("Cg_PurReciptMain Cg_PurReciptSub Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain "
                                "Kf_IssueSub YW_printGD YW_receiveMeony")},
        {"Kf_WaterLedger", spaced("Cg_InvoiceMain Cg_InvoiceSub Cg_PurReciptMain Cg_PurReciptSub GY_bzxx Gy_Material "
                                  "JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                  "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub Xs_OrderConsign YW_printGD "
                                  "YW_receiveMeony")},
        {"scgl_cpbjdlr", spaced("Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                "YW_printGD YW_receiveMeony")},
        {"scgl_cpbjlb", spaced("Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                               "YW_printGD YW_receiveMeony")},
        {"scgl_jjtchz", spaced("Gy_Material Gy_Person Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd kf_batch "
                               "Kf_IssueMain Kf_IssueSub yw_lrtjHZ YW_printBJ YW_printGD "
                               "YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony yw_WLtoGD YW_xsdd "
                               "YW_xsddBJ YW_xsddsubBJ YW_xsddsubGX YW_xsddsubWL")},
        {"scgl_scdd", spaced("Gy_Material Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd kf_batch "
                             "Kf_IssueMain Kf_IssueSub YW_printBJ YW_printGD YW_printGDBJ "
                             "YW_printGDsubWL YW_receiveMeony yw_WLtoGD YW_xsdd YW_xsddBJ YW_xsddsubBJ "
                             "YW_xsddsubGX YW_xsddsubWL")},
        {"scgl_scpd", spaced("Gy_Material Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd kf_batch "
                             "Kf_IssueMain Kf_IssueSub YW_printBJ YW_printGD YW_printGDBJ "
                             "YW_printGDsubWL YW_receiveMeony yw_WLtoGD YW_xsdd YW_xsddBJ YW_xsddsubBJ "
                             "YW_xsddsubGX YW_xsddsubWL")},
        {"scgl_scrbcx", spaced("Gy_Material Gy_Person Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd kf_batch "
                               "Kf_IssueMain Kf_IssueSub yw_lrtjHZ YW_printBJ YW_printGD "
                               "YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony yw_WLtoGD YW_xsdd "
                               "YW_xsddBJ YW_xsddsubBJ YW_xsddsubGX YW_xsddsubWL")},
        {"scgl_scrblr", spaced("Gy_Material Gy_Person Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd kf_batch "
                               "Kf_IssueMain Kf_IssueSub yw_lrtjHZ YW_printBJ YW_printGD "
                               "YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony yw_WLtoGD YW_xsdd "
                               "YW_xsddBJ YW_xsddsubBJ YW_xsddsubGX YW_xsddsubWL")},
        {"scgl_scslhz", spaced("Gy_Material Gy_Person Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd kf_batch "
                               "Kf_IssueMain Kf_IssueSub yw_lrtjHZ YW_printBJ YW_printGD "
                               "YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony yw_WLtoGD YW_xsdd "
                               "YW_xsddBJ YW_xsddsubBJ YW_xsddsubGX YW_xsddsubWL")},
        {"scgl_wxjh", spaced("Gy_Material Gy_Person Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd kf_batch "
                             "Kf_IssueMain Kf_IssueSub yw_lrtjHZ YW_printBJ YW_printGD "
                             "YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony YW_supReceiveMeony "
                             "yw_WLtoGD yw_wxgdMain yw_wxgdSub YW_xsdd YW_xsddBJ YW_xsddsubBJ "
                             "YW_xsddsubGX YW_xsddsubWL")},
        {"scgl_xjscgd", spaced("Gy_Material Gy_Person JL_OtherPonderInfo JL_OtherPonderInfoxsdd yw_lrtjHZ YW_printBJ "
                               "YW_printGD YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony yw_WLtoGD "
                               "YW_xsdd YW_xsddBJ YW_xsddsubBJ YW_xsddsubGX YW_xsddsubWL")},
        {"Xs_Q_QuitWareList", spaced("GY_bzxx Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                     "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderBillsub "
                                     "Xs_OrderConsign YW_printGD YW_receiveMeony")},
        {"ywgl_B_AreaSet", spaced("Gy_CusSort Xs_AreaSet Xs_TradeSet")},
        {"ywgl_B_TradeSet", spaced("Gy_CusSort Xs_AreaSet Xs_TradeSet")},
        {"ywgl_Cus_ContentCount", spaced("Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                         "YW_printGD YW_receiveMeony")},
        {"ywgl_Cus_ContentList", spaced("Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                        "YW_printGD YW_receiveMeony")},
        {"ywgl_Cus_Contentment", spaced("Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                        "YW_printGD YW_receiveMeony")},
        {"ywgl_Cus_IdeaBack", spaced("Gy_Material Gy_Person Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd "
                                     "kf_batch Kf_IssueMain Kf_IssueSub YW_printBJ YW_printGD "
                                     "YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony yw_WLtoGD YW_xsdd "
                                     "YW_xsddBJ YW_xsddsubBJ YW_xsddsubGX YW_xsddsubWL")},
        {"ywgl_Cus_IdeaBackList", spaced("Gy_Material Gy_Person Gy_UnitConver JL_OtherPonderInfo "
                                         "JL_OtherPonderInfoxsdd kf_batch Kf_IssueMain Kf_IssueSub "
                                         "YW_printBJ YW_printGD YW_printGDBJ YW_printGDsubGX "
                                         "YW_printGDsubWL YW_receiveMeony yw_WLtoGD YW_xsdd YW_xsddBJ YW_xsddsubBJ "
                                         "YW_xsddsubGX YW_xsddsubWL")},
        {"ywgl_CusSortSet", spaced("Gy_CusSort Xs_AreaSet Xs_TradeSet")},
        {"ywgl_Customer", spaced("Gy_Accessing Gy_CusAlteration Gy_Customer Gy_Linkman Gy_productCircs")},
        {"ywgl_gdcx", spaced("Gy_Material Gy_Person JL_OtherPonderInfo JL_OtherPonderInfoxsdd yw_lrtjHZ YW_printBJ "
                             "YW_printGD YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony yw_WLtoGD "
                             "YW_xsdd YW_xsddBJ YW_xsddsubBJ YW_xsddsubGX YW_xsddsubWL")},
        {"ywgl_printGD", spaced("Dev_LubricateCord Gy_Accessing Gy_CusAlteration Gy_Customer Gy_Linkman Gy_Material "
                                "Gy_Person Gy_productCircs Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd "
                                "kf_batch Kf_IssueMain Kf_IssueSub yw_lrtjHZ YW_printBJ "
                                "YW_printGD YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony yw_WLtoGD "
                                "YW_xsdd YW_xsddBJ YW_xsddsubBJ YW_xsddsubGX YW_xsddsubWL")},
        {"ywgl_sdbilledit", spaced("GY_bzxx Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                   "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderConsign "
                                   "YW_printGD YW_receiveMeony")},
        {"ywgl_sdbilllist", spaced("GY_bzxx Gy_Material JL_OtherPonderInfo kf_batch Kf_IssueMain Kf_IssueSub "
                                   "Xs_ConsignBillMain Xs_ConsignBillSub Xs_OrderConsign "
                                   "YW_printGD YW_receiveMeony")},
        {"ywgl_wxcx", spaced("Gy_Material Gy_Person Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd kf_batch "
                             "Kf_IssueMain Kf_IssueSub yw_lrtjHZ YW_printBJ YW_printGD "
                             "YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony YW_supReceiveMeony "
                             "yw_WLtoGD yw_wxgdMain yw_wxgdSub YW_xsdd YW_xsddBJ YW_xsddsubBJ "
                             "YW_xsddsubGX YW_xsddsubWL")},
        {"ywgl_wxgd", spaced("Gy_Material Gy_Person Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd kf_batch "
                             "Kf_IssueMain Kf_IssueSub yw_lrtjHZ YW_printBJ YW_printGD "
                             "YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony yw_WLtoGD yw_wxgdMain "
                             "yw_wxgdSub YW_xsdd YW_xsddBJ YW_xsddsubBJ YW_xsddsubGX YW_xsddsubWL")},
        {"ywgl_xxdd", spaced("Dev_LubricateCord Gy_Accessing Gy_CusAlteration Gy_Customer Gy_Linkman Gy_Material "
                             "Gy_Person Gy_productCircs Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd "
                             "kf_batch Kf_IssueMain Kf_IssueSub yw_lrtjHZ YW_printBJ YW_printGD "
                             "YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony yw_WLtoGD YW_xsdd YW_xsddBJ "
                             "YW_xsddsubBJ YW_xsddsubGX YW_xsddsubWL")},
        {"ywgl_xxddlb", spaced("Dev_LubricateCord Gy_Accessing Gy_CusAlteration Gy_Customer Gy_Linkman Gy_Material "
                               "Gy_Person Gy_productCircs Gy_UnitConver JL_OtherPonderInfo JL_OtherPonderInfoxsdd "
                               "kf_batch Kf_IssueMain Kf_IssueSub yw_lrtjHZ YW_printBJ YW_printGD "
                               "YW_printGDBJ YW_printGDsubGX YW_printGDsubWL YW_receiveMeony yw_WLtoGD YW_xsdd "
                               "YW_xsddBJ YW_xsddsubBJ YW_xsddsubGX YW_xsddsubWL")},
        // clang-format on
    };
    // The caller gets the static vector itself, built once at the first call. Building it makes
    // several hundred strings, which is why it is kept and not made anew for each caller.
    // References to its rows and entries stay valid, since nothing changes the vector afterwards.
    return rows;
}

// The tables that decide who may do what, written through the server's checking functions and not
// by an operator's login directly. They belong in no row of functionTables(), even where a window
// seems to write them: a direct write on Sys_RoleFunction, for one, would let an operator give his
// own role any function. Reading is another matter, settled by unreadTables() and unreadColumns().
const QStringList& rightsTables()
{
    // The names are in mixed case as the programs write them, and operatorTablesGrantFunction()
    // folds them before they are bound. The list covers operators, roles, groups, their links and
    // functions, the warehouse limits, and the two Xt_ tables for session and login bond. A new
    // table that takes part in deciding a right has to be added here by hand, as nothing derives
    // this list from the map.
    static const QStringList t {
        QStringLiteral("Gy_Czygl"),          QStringLiteral("Sys_Role"),         QStringLiteral("Sys_RoleFunction"),
        QStringLiteral("Sys_RoleRole"),      QStringLiteral("Sys_Group"),        QStringLiteral("Sys_RoleGroup"),
        QStringLiteral("Sys_GroupFunction"), QStringLiteral("System_UserGroup"), QStringLiteral("System_UserGroupInfo"),
        QStringLiteral("Gy_Whlimit"),        QStringLiteral("Xt_LoginSession"),  QStringLiteral("Xt_OperatorLogin"),
    };
    return t;
}

// Makes the text of the server function that grants an operator's tables, with the map and the
// exceptions to it written in as literals. The server then needs no copy of this C++ map to work
// from, but it keeps the lists as they were when the function was made. The lists are gathered in
// three groups, whole tables, column entries and guarded tables, each a set of parallel lists
// matched by position. Unlike the lists above, the result is not kept: each call builds it again.
QString operatorTablesGrantFunction()
{
    // PostgreSQL folds unquoted names to lower case, so the catalogue holds kf_movemain where the
    // map says KF_MoveMain. The map itself mixes spellings, such as KF_MoveMain beside
    // Kf_InventoryMain, and a comparison that minds case would miss tables without any error. This
    // helper folds whole lists; the loops below fold single names as they add them.
    auto lower = [](const QStringList& names) {
        // A new list is filled, so the static lists passed in keep the spelling their other
        // readers see.
        QStringList out;
        // One name in gives one name out, in the same place. Order and length are kept, and a name
        // listed twice stays listed twice.
        for (const QString& n : names)
            out << n.toLower();
        // An empty list comes back empty, which leaves it to serverSql() and the statement to take
        // a binding without values.
        return out;
    };
    // The map's whole tables as two lists of one row each (function key, table), and its column
    // entries as three (function key, table, column), all in lower case.
    QStringList keys;
    // Matched with keys by position: tables[i] is a table of the function keys[i]. The first row
    // of the map, Gy_Person with Rs_BasicInfo and Rs_ExtendInfo, fills places 0 and 1 of both
    // lists: gy_person with rs_basicinfo, then gy_person with rs_extendinfo. An append to one list
    // without the other would shift every later pair and give tables to the wrong functions.
    QStringList tables;
    // The column entries need lists of their own. If they stood among the whole tables, the
    // statement could not tell a function that updates two columns from one that writes the entire
    // table.
    QStringList columnKeys;
    // Holds the table once for each column and not once for each entry, so that it stays as long
    // as columnKeys and columns.
    QStringList columnTables;
    // With the map as it stands this list ends with nine names: two from the column entry of
    // scgl_scdd and seven from that of scgl_scpd. Both entries are of the same table, and wcFlag
    // and scjhsx occur in both, once under each key.
    QStringList columns;
    // The two loops flatten the map into single pairs of key and table. The rows of a key that
    // heads several come together here simply by repeating the key: Gy_Person gives rs_basicinfo
    // and rs_extendinfo from the first row and gy_person from a later one, three pairs in all.
    // Nothing removes duplicates, so a table entered twice under one key is bound twice.
    for (const FunctionTables& row : functionTables())
        for (const QString& entry : row.tables) {
            // The key is folded like the table names, because the map's keys vary in case as well:
            // Gy_project stands beside Gy_ProjectSort, and KF_IssueApply beside Kf_IssueMain's
            // other users. Whatever the statement compares these keys with has to be in lower case
            // too. fromLatin1() suffices, as the keys are plain ASCII.
            const QString key = QString::fromLatin1(row.functionKey).toLower();
            // Entries written out with QStringLiteral and names that come from spaced() pass
            // through the same parser, so either form may hold a whole table. A column entry has
            // to be written out: spaced() splits at every blank and would break "T(a, b)" into
            // "T(a," and "b)".
            const TableEntry e = tableEntry(entry);
            // No columns means the whole table. An entry goes either here or into the column
            // lists, not both, since the loop below has nothing to run over when this list is
            // empty.
            if (e.columns.isEmpty()) {
                // This line and the next belong together: key and table are appended in the same
                // step, so both lists have the same length whenever the loop moves on.
                keys << key;
                // The folded name can equal the key, as with Gy_Material, which is both a function
                // and a table. The two lists keep them apart, so the coincidence does no harm.
                tables << e.table.toLower();
            }
            // One row is made for each column. The entry "YW_printGDsubGX(wcFlag, scjhsx)" of
            // scgl_scdd gives two: scgl_scdd, yw_printgdsubgx, wcflag and then scgl_scdd,
            // yw_printgdsubgx, scjhsx.
            for (const QString& column : e.columns) {
                // Key and table are repeated for every column, because lists of plain strings
                // cannot nest. All three appends have to stay in this loop: with the key added
                // once for each entry, the second column would be read beside the next entry's
                // key.
                columnKeys << key;
                // Folded the same way as in the whole-table list, so that the statement can
                // recognise one table in both. It has to, since an operator's role may hold one
                // function with a column entry of YW_printGDsubGX and another, such as
                // scgl_jjtchz, with the whole table.
                columnTables << e.table.toLower();
                // Column names fold like table names: kgDate in the map is kgdate in PostgreSQL's
                // catalogue.
                columns << column.toLower();
            }
        }
    // The tables the guarded list names, written as its entries say and not by the map's rule.
    QStringList guardedNames;
    // Together with guardedWrites this holds just the guarded tables that get a write at all,
    // matched by position. guardedNames is longer wherever a guarded table has no writes, so its
    // places do not line up with those of these two lists.
    QStringList guardedTables;
    // Each element is the whole privilege list of one table as a single string, which keeps one
    // element to one table even when it has several writes.
    QStringList guardedWrites;
    // operatorTableWrites() returns its vector by value. The range-for keeps that temporary alive
    // until the loop ends, so binding table and writes by reference is valid inside the body but
    // not after it.
    for (const auto& [table, writes] : operatorTableWrites()) {
        // The name is added before the writes are looked at, so a guarded table without any is
        // still known as guarded. If it were added inside the condition below, such a table would
        // drop out of the guarded names, and a row of the map naming it could open it for writing.
        guardedNames << table;
        // A table without writes must not reach the two lists below: its joined privileges would
        // be an empty string, and a GRANT that names no privilege is a syntax error in PostgreSQL.
        if (!writes.isEmpty()) {
            // operatorTableWrites() promises lower case already. Folding again changes nothing
            // then, and keeps this list in step with guardedNames, which lower() folds at the
            // binding.
            guardedTables << table.toLower();
            // The writes are joined the way a GRANT lists them: "INSERT" and "UPDATE (*)" become
            // "INSERT, UPDATE (*)". The "(*)" is the list's own sign for every column but the
            // identity key and not PostgreSQL syntax, so the statement has to replace it with real
            // column names before it grants.
            guardedWrites << writes.join(QStringLiteral(", "));
        }
    }
    // The lists are bound by name, so the order of these lines is free, but each name has to agree
    // with the one the SQL uses. What matters is the order inside the lists of a group: the two
    // map lists, the three column lists, and guarded_tables with guarded_writes are read together
    // by position, and sorting or thinning one of them alone would mix up the grants.
    // functionWrittenColumns() is passed without lower(), because its names are declared to be in
    // lower case; a name added there in mixed case would not be folded here.
    const QStringList statements =
        server::serverSql(QStringLiteral("operator_tables_grant"),
                          {SqlBinding::literals(QStringLiteral("map_keys"), keys),
                           SqlBinding::literals(QStringLiteral("map_tables"), tables),
                           SqlBinding::literals(QStringLiteral("map_column_keys"), columnKeys),
                           SqlBinding::literals(QStringLiteral("map_column_tables"), columnTables),
                           SqlBinding::literals(QStringLiteral("map_columns"), columns),
                           SqlBinding::literals(QStringLiteral("guarded_names"), lower(guardedNames)),
                           SqlBinding::literals(QStringLiteral("guarded_tables"), guardedTables),
                           SqlBinding::literals(QStringLiteral("guarded_writes"), guardedWrites),
                           SqlBinding::literals(QStringLiteral("function_columns"), functionWrittenColumns()),
                           SqlBinding::literals(QStringLiteral("unread_tables"), lower(unreadTables())),
                           SqlBinding::literals(QStringLiteral("rights_tables"), lower(rightsTables())),
                           SqlBinding::literals(QStringLiteral("unread_columns"), lower(unreadColumns()))});
    // operator_tables_grant is expected to hold the function as its first statement; a second one
    // would be ignored here. value(0) gives an empty string when there is no statement at all,
    // where at(0) or operator[] would go out of range, so a caller would notice the lack through
    // the empty text.
    return statements.value(0);
}

}   // namespace qorv::server
