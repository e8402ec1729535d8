/*
 * Replaces the target's base data table by table inside one transaction on the target, with a
 * savepoint around each table so that a failure is recorded and the remaining tables are still
 * tried. For each table the column names of both sides are intersected, the target is emptied and
 * the source's rows are inserted one by one. Foreign keys are deferred before the first table, so
 * broken references surface at the commit. Any recorded failure ends the call before that commit,
 * and statistics are refreshed only after it.
 */
#include "database/procedures/base_data_copy.h"

#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/db/statistics.h"

namespace qorv {

namespace {

// The identity column of a table, from the database's catalogue ("" when the
// catalogue does not know the table or it has none).
QString identityColumn(Connection& conn, const QString& table)
{
    // Names are compared without case, as the list's spelling may differ from the catalogue's. The
    // kind test comes first, so only a table's definition is parsed as a table.
    for (const CatalogueEntry& e : catalogue(conn))
        if (e.kind == QLatin1String("table") && e.name.compare(table, Qt::CaseInsensitive) == 0)
            return Table::fromJson(e.definition).identityColumn();
    return QString();
}

QStringList columnsOf(Connection& conn, const QString& table)
{
    // The condition is false for every row, so nothing is fetched, yet the result still carries
    // the column names.
    return conn.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)).columns();
}

void copyTable(Connection& source, Connection& target, const QString& table)
{
    // Asked of the target, whose counter numbers the new rows. An empty answer equals no column
    // name, so a table without an identity column keeps all its shared columns.
    const QString identity = identityColumn(target, table);
    QStringList targetColumns;
    for (const QString& c : columnsOf(target, table))
        targetColumns << c.toLower();
    QStringList shared;
    // Keeps the source's spelling and order. Source columns ID, Name, Memo against target columns
    // id, name with identity id leave just Name.
    for (const QString& c : columnsOf(source, table))
        if (targetColumns.contains(c.toLower()) && c.compare(identity, Qt::CaseInsensitive) != 0)
            shared << c;

    // Runs before the check for shared columns, so a table with none in common ends up empty and
    // still counts as copied.
    target.exec(QStringLiteral("DELETE FROM %1").arg(table));
    if (shared.isEmpty())
        return;
    // The same list serves the SELECT and the INSERT, so value i of a row belongs to placeholder
    // i.
    const QString list = shared.join(QStringLiteral(", "));
    QStringList marks;
    for (int i = 0; i < shared.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, list, marks.join(QStringLiteral(", ")));
    source.forEachRow(QStringLiteral("SELECT %1 FROM %2").arg(list, table), {}, [&](const Row& row) {
        QVariantList values;
        for (int i = 0; i < shared.size(); ++i)
            values << row.value(i);
        target.exec(insert, values);
        return true;
    });
}

}   // namespace

const QStringList& baseDataTables()
{
    static const QStringList tables = {
        "GY_baozhuangFS",
        "Gy_Customer",
        "Gy_Department",
        "Gy_Accessing",
        "Gy_material",
        "Gy_Linkman",
        "GY_jiagongjixing",
        "GY_printProcess",
        "Gy_Person",
        "Gy_productCircs",
        "GY_printVersion",
        "Gy_Supplier",
        "Gy_TransferCompany",
        "Gy_Whlimit",
        "Gy_UnitSet",
        "Gy_SupplierSort",
        "Gy_TransferWay",
        "Gy_sendGoodStyle",
        "Gy_Czygl",
        "GY_printMachineKind",
        "Gy_PlanMaterial",
        "Gy_Company",
        "GY_CompanyInfo",
        "Gy_CusSort",
        "Gy_BankAccount",
        "Gy_CusAlteration",
        "Gy_ProjectSort",
        "Gy_Project",
        "Gy_Settlement",
        "Kf_InvSort",
        "Rs_ArItems",
        "Rs_ArMain",
        "Kf_Marea",
        "Kf_Operation",
        "Cg_AreaSet",
        "Cg_OrderType",
        "Cg_InvoiceType",
        "Cg_PurSort",
        "Cg_Purtype",
        "Cg_TradeSet",
        "Rs_ArSort",
        "Rs_BasicInfo",
        "Rs_Change",
        "Rs_CorMain",
        "Rs_CorSub",
        "Rs_DeptPost",
        "Rs_ExtendInfo",
        "Rs_InfoBackup",
        "Rs_Items",
        "Rs_Main",
        "Rs_Sub",
        "Rs_OtherSet",
        "PM_AccVouchItemSet",
        "PM_AccVouchSortSet",
        "PM_Bank",
        "PM_BankItem",
        "PM_BankPara",
        "PM_Exchange",
        "PM_Formula",
        "PM_OpeDept",
        "PM_OpeItems",
        "PM_OpeSort",
        "PM_ReportItem",
        "PM_ReportSort",
        "PM_Sort",
        "PM_SortEmp",
        "PM_SortItem",
        "PM_StandTbl",
        "PM_StandTblData",
        "PM_TaxRate",
        "Dev_StateSort",
        "Dev_ItemSort",
        "DEV_CorrelationSort",
        "DEV_CorrelationList",
        "DEV_Item",
        "dev_Itemsortlist",
        "DEV_RootInfo",
        "DEV_main",
        "Dev_Amplidyne",
        "Dev_Damag",
        "Dev_File",
        "Dev_LayOut",
        "Dev_Pic",
        "Dev_SparePart",
        "DEV_Parameters",
    };
    return tables;
}

BaseDataCopyResult copyBaseData(Connection& source, Connection& target)
{
    BaseDataCopyResult result;
    Transaction tx(target);
    // Rows of related tables arrive in list order; references are checked
    // once everything is in.
    target.deferForeignKeys();
    for (const QString& table : baseDataTables()) {
        if (!target.tableExists(table)) {
            result.passedOver << table;
            continue;
        }
        // Confines a failure to this table: without it PostgreSQL would refuse every later
        // statement of the transaction, and the result would name the first failing table followed
        // by errors that merely follow from it.
        Savepoint sp(target);
        try {
            if (source.tableExists(table)) {
                copyTable(source, target, table);
            } else {
                // The source has none of these rows: the target ends up empty.
                target.exec(QStringLiteral("DELETE FROM %1").arg(table));
            }
            sp.release();
            result.copied << table;
        } catch (const DbError& e) {
            sp.rollback();
            result.failed.append({table, e.text()});
        }
    }
    // Only failures stop the commit; tables passed over do not.
    if (!result.ok()) {
        result.copied.clear();   // the guard rolls everything back
        return result;
    }
    // The deferred references are checked here, so an error belongs to no single table and is
    // stored under an empty name.
    try {
        tx.commit();
    } catch (const DbError& e) {
        result.failed.append({QString(), e.text()});
        result.copied.clear();
        return result;
    }
    // Every table copied was emptied and filled anew: its statistics are the source's no more.
    refreshStatistics(target, result.copied);
    return result;
}

}   // namespace qorv
