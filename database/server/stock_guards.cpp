#include "database/server/stock_guards.h"

#include "database/server/server_sql.h"

namespace qorv::server {

const std::vector<std::pair<QString, QStringList>>& stockAuditRights()
{
    static const std::vector<std::pair<QString, QStringList>> m {
        // The purchase receipt; the receipts of what a material issue bought directly.
        // The charge-only settlement of 手工结算 writes a red copy of each purchase or opening
        // receipt it settles, audited as its source, and the settlement bills' list takes the
        // copies back with the bill.
        {QStringLiteral("1201"),
         {QStringLiteral("Kf_StockIn_check"), QStringLiteral("Kf_MaterialOut_check"), QStringLiteral("Kf_HandBalance"),
          QStringLiteral("Kf_BanlanceList")}},
        {QStringLiteral("1202"), {QStringLiteral("Kf_ProductIn_check")}},
        // The other receipt and issue; a transfer's receipt and issue; a count's surplus and
        // shortage (posted and undone with the count's posting right).
        {QStringLiteral("1203"),
         {QStringLiteral("Kf_OtherIn_check"), QStringLiteral("Kf_DBD_check"), QStringLiteral("Kf_PDD_chalk")}},
        {QStringLiteral("1204"), {QStringLiteral("Kf_MaterialOut_check")}},
        {QStringLiteral("1205"), {QStringLiteral("Kf_SellOut_check")}},
        {QStringLiteral("1206"),
         {QStringLiteral("Kf_OtherOut_check"), QStringLiteral("Kf_DBD_check"), QStringLiteral("Kf_PDD_chalk")}},
        {QStringLiteral("1211"),
         {QStringLiteral("Kf_StartStockIn_check"), QStringLiteral("Kf_HandBalance"),
          QStringLiteral("Kf_BanlanceList")}},
        // The material receipt; those the settlements make, and the settlement bills' list that
        // deletes them with their bill.
        {QStringLiteral("1212"),
         {QStringLiteral("Kf_MaterialIn_check"), QStringLiteral("Kf_AutoBanlance"), QStringLiteral("Kf_HandBalance"),
          QStringLiteral("Kf_BalanceMateIn"), QStringLiteral("Kf_BanlanceList")}},
        {QStringLiteral("1220"), {QStringLiteral("Kf_ConsignmentCheck")}},
    };
    return m;
}

const std::vector<std::pair<QString, QStringList>>& stockWriterRights()
{
    static const std::vector<std::pair<QString, QStringList>> m {
        // 整理现存量, and the month-end close's windows that run it.
        {QStringLiteral("rebuild"), {QStringLiteral("Kf_RepariNowQuan"), QStringLiteral("Kf_MonthCheck")}},
        // The month-end close and its reopening: the warehouse's and the period's flags and the
        // warehouse's material ledger.
        {QStringLiteral("month"), {QStringLiteral("Kf_MonthCheck")}},
        // The opening stock carried into current stock at the initialisation's end, which the
        // confirmation of the warehouse parameters gives too.
        {QStringLiteral("opening"),
         {QStringLiteral("Kf_StartFinish"), QStringLiteral("Kf_StartChalk"), QStringLiteral("Kf_SysDefine")}},
        // The undo of a count's posting takes its surplus and shortage out of stock.
        {QStringLiteral("count"), {QStringLiteral("Kf_PDD_chalk")}},
        // The correction of a quantity of current stock: the account set's administrator.
        {QStringLiteral("manager"), {}},
    };
    return m;
}

const std::vector<GuardedStockTable>& guardedStockTables()
{
    static const std::vector<GuardedStockTable> tables {
        {QStringLiteral("Gy_InOutMain"), false},    {QStringLiteral("Gy_InOutSub"), false},
        {QStringLiteral("Kf_NowQuan"), true},       {QStringLiteral("Kf_NowQuanMove"), true},
        {QStringLiteral("Kf_NowQuanAdjust"), true}, {QStringLiteral("Gy_Warehouse"), false},
    };
    return tables;
}

const QStringList& stockGuardStatements()
{
    static const QStringList statements =
        server::serverSql(
            QStringLiteral("stock_guards"),
            {SqlBinding::caseArms(QStringLiteral("audit_rights"), server::lowerCased(stockAuditRights())),
             SqlBinding::caseArms(QStringLiteral("writer_rights"), server::lowerCased(stockWriterRights()))})
        + server::serverSql(QStringLiteral("stock_mark_posted"));
    return statements;
}

}   // namespace qorv::server
