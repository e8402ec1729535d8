#include "database/server/function_write_guards.h"

#include "database/server/server_sql.h"
#include "database/server/stock_delete_guards.h"

namespace qorv::server {

const std::vector<std::pair<QString, QStringList>>& stockSaveRights()
{
    // The kind's entry window and its list, which opens the entry: they offer the operator only
    // his warehouses.
    static const std::vector<std::pair<QString, QStringList>> m {
        {QStringLiteral("1201"), {QStringLiteral("Kf_StockIn"), QStringLiteral("Kf_StockInList")}},
        {QStringLiteral("1202"), {QStringLiteral("Kf_ProductIn"), QStringLiteral("Kf_ProductInList")}},
        {QStringLiteral("1203"), {QStringLiteral("Kf_OtherIn"), QStringLiteral("Kf_OtherInList")}},
        {QStringLiteral("1204"), {QStringLiteral("Kf_MaterialOut"), QStringLiteral("Kf_MaterialOutList")}},
        {QStringLiteral("1205"), {QStringLiteral("Kf_SellOut"), QStringLiteral("Kf_SellOutList")}},
        {QStringLiteral("1206"), {QStringLiteral("Kf_OtherOut"), QStringLiteral("Kf_OtherOutList")}},
        {QStringLiteral("1211"), {QStringLiteral("Kf_StartStockIn"), QStringLiteral("Kf_StartStockInList")}},
        {QStringLiteral("1212"), {QStringLiteral("Kf_MaterialIn"), QStringLiteral("Kf_MaterialInList")}},
        {QStringLiteral("1220"), {QStringLiteral("Kf_Consignment"), QStringLiteral("Kf_ConsignmentList")}},
    };
    return m;
}

const std::vector<std::pair<QString, QStringList>>& madeDocumentSaveRights()
{
    // The transfer's windows write its receipt and issue (its audit writes them in the owner's
    // function, whose writes the guards pass: the audit right is not among them), the count's
    // posting its surplus and shortage; the settlements write material receipts, the charge-only
    // settlement red copies of the receipts it settles, which the settlement bills' list takes
    // back; the supplier settlement opens the purchase receipts it pays. The receipts of what a
    // material issue bought directly its audit's and unaudit's functions write
    // (issue_direct_audit.sql, issue_direct_unaudit.sql): its right is not among them.
    static const std::vector<std::pair<QString, QStringList>> m {
        {QStringLiteral("1201"),
         {QStringLiteral("CWGL_cgfk"), QStringLiteral("Kf_HandBalance"), QStringLiteral("Kf_BanlanceList")}},
        {QStringLiteral("1203"),
         {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_DBD_edit"), QStringLiteral("Kf_DbbList"),
          QStringLiteral("Kf_PDD_chalk")}},
        {QStringLiteral("1206"),
         {QStringLiteral("Kf_DBD"), QStringLiteral("Kf_DBD_edit"), QStringLiteral("Kf_DbbList"),
          QStringLiteral("Kf_PDD_chalk")}},
        {QStringLiteral("1211"), {QStringLiteral("Kf_HandBalance"), QStringLiteral("Kf_BanlanceList")}},
        {QStringLiteral("1212"),
         {QStringLiteral("Kf_AutoBanlance"), QStringLiteral("Kf_HandBalance"), QStringLiteral("Kf_BalanceMateIn"),
          QStringLiteral("Kf_BanlanceList")}},
    };
    return m;
}

QString numberingRulesRight() { return QStringLiteral("Gy_BillNumber"); }

const QStringList& warehouseFlagColumns()
{
    // The count's freeze, the warehouse's closing flag and the costing's.
    static const QStringList c {QStringLiteral("FreezeFlag"), QStringLiteral("EndDealFlagWh"),
                                QStringLiteral("EndDealFlagChhs")};
    return c;
}

QString numberingCounterColumn() { return QStringLiteral("IDNow"); }

const QStringList& functionWriteGuardStatements()
{
    static const QStringList statements = [] {
        const auto lower = [](const QStringList& names) {
            QStringList out;
            for (const QString& n : names)
                out << n.toLower();
            return out;
        };
        return server::serverSql(
            QStringLiteral("function_write_guards"),
            {SqlBinding::literals(QStringLiteral("warehouse_right"), {warehouseFileRight().toLower()}),
             SqlBinding::literals(QStringLiteral("warehouse_flags"), lower(warehouseFlagColumns())),
             SqlBinding::literals(QStringLiteral("numbering_right"), {numberingRulesRight().toLower()}),
             SqlBinding::literals(QStringLiteral("numbering_counter"), {numberingCounterColumn().toLower()}),
             SqlBinding::caseArms(QStringLiteral("own_rights"), server::lowerCased(stockSaveRights())),
             SqlBinding::caseArms(QStringLiteral("made_rights"), server::lowerCased(madeDocumentSaveRights()))});
    }();
    return statements;
}

}   // namespace qorv::server
