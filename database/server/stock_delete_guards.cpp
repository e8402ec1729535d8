#include "database/server/stock_delete_guards.h"

#include "database/server/server_sql.h"

namespace qorv::server {

QString stockDeleteFunction() { return QStringLiteral("xt_delete_stock_rows(text, text)"); }

const std::vector<std::pair<QString, QStringList>>& stockDeleteRights()
{
    // The entry window's delete right, which its list's delete asks too; the purchase receipt's
    // is also the one the supplier settlement opens it with.
    static const std::vector<std::pair<QString, QStringList>> m {
        {QStringLiteral("1201"), {QStringLiteral("Kf_StockIn_edit")}},
        {QStringLiteral("1202"), {QStringLiteral("Kf_ProductIn_edit")}},
        {QStringLiteral("1203"), {QStringLiteral("Kf_OtherIn_edit")}},
        {QStringLiteral("1204"), {QStringLiteral("Kf_MaterialOut_edit")}},
        {QStringLiteral("1205"), {QStringLiteral("Kf_SellOut_edit")}},
        {QStringLiteral("1206"), {QStringLiteral("Kf_OtherOut_edit")}},
        {QStringLiteral("1211"), {QStringLiteral("Kf_StartStockIn_edit")}},
        {QStringLiteral("1212"), {QStringLiteral("Kf_MaterialIn_edit")}},
        {QStringLiteral("1220"), {QStringLiteral("Kf_ConsignmentEdit")}},
    };
    return m;
}

const std::vector<std::pair<QString, QStringList>>& madeDocumentDeleteRights()
{
    static const std::vector<std::pair<QString, QStringList>> m {
        // The red copies a settlement made of settled receipts, deleted with its bill (the
        // receipts of what a material issue bought directly go with its unaudit, inside the
        // owner's function of issue_direct_unaudit.sql).
        {QStringLiteral("1201"), {QStringLiteral("Kf_BanlanceList")}},
        {QStringLiteral("1211"), {QStringLiteral("Kf_BanlanceList")}},
        // A transfer's receipt and issue, written anew by its audit and deleted by its unaudit
        // and its delete; a count's surplus and shortage, deleted by the undo of its posting.
        {QStringLiteral("1203"), {QStringLiteral("Kf_DBD_edit"), QStringLiteral("Kf_PDD_chalk")}},
        {QStringLiteral("1206"), {QStringLiteral("Kf_DBD_edit"), QStringLiteral("Kf_PDD_chalk")}},
        // The settlements' material receipts: their own window behind the settlement's list,
        // and the settlement bill's delete.
        {QStringLiteral("1212"), {QStringLiteral("Kf_BalanceMateIn"), QStringLiteral("Kf_BanlanceList")}},
    };
    return m;
}

QString warehouseFileRight() { return QStringLiteral("Gy_Warehouse"); }

const QStringList& stockDeleteStatements()
{
    static const QStringList statements = server::serverSql(
        QStringLiteral("stock_delete_guards"),
        {SqlBinding::caseArms(QStringLiteral("own_rights"), server::lowerCased(stockDeleteRights())),
         SqlBinding::caseArms(QStringLiteral("made_rights"), server::lowerCased(madeDocumentDeleteRights())),
         SqlBinding::literals(QStringLiteral("warehouse_right"), {warehouseFileRight().toLower()})});
    return statements;
}

}   // namespace qorv::server
