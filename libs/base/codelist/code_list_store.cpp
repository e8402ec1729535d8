#include "libs/base/codelist/code_list_store.h"

#include "platform/db/connection.h"

namespace qorv::rootvale {

namespace {

// Which columns of which tables name a code of a code list or class table.
// A referring table that this account set does not have is passed over.
struct Reference
{
    const char* table;      // the code list or class table
    const char* refTable;   // a table that names its codes
    const char* refColumn;
};

const Reference kReferences[] = {
    {"Gy_UnitSet", "Gy_Material", "primaryunit"},
    {"Gy_UnitSet", "Gy_Material", "purunit"},
    {"Gy_UnitSet", "Gy_Material", "saleunit"},
    {"Gy_UnitSet", "Gy_UnitConver", "AssiUnitCode"},
    {"Gy_UnitSet", "Gy_productCircs", "UnitCode"},
    {"Gy_TransferWay", "Gy_InOutMain", "TransferWayCode"},
    {"Gy_TransferWay", "Cg_OrderFormMain", "TransferWayCode"},
    {"Gy_TransferWay", "Cg_PurReciptMain", "TransferWayCode"},
    {"Gy_TransferWay", "Xs_ConsignBillMain", "TransferWayCode"},
    {"Gy_Paycon", "Cg_OrderFormMain", "PayCode"},
    {"Kf_InvSort", "Gy_Material", "invsortcode"},
    {"Gy_CusSort", "Gy_Customer", "CusSortCode"},
    {"Xs_AreaSet", "Gy_Customer", "Areacode"},
    {"Xs_TradeSet", "Gy_Customer", "Tradecode"},
    {"Gy_TransferWay", "Gy_Supplier", "TransferWayCode"},
    {"Gy_Paycon", "Gy_Supplier", "PayCode"},
    {"Gy_Settlement", "Gy_Supplier", "SScode"},
    {"Gy_SupplierSort", "Gy_Supplier", "suppliersort"},
    {"Cg_AreaSet", "Gy_Supplier", "areacode"},
    {"Cg_TradeSet", "Gy_Supplier", "tradecode"},
    // The receipt and issue classes: stock document headers, purchase types and the
    // counter accounts of the costing name them.
    {"Gy_InOutClass", "Gy_InOutMain", "InOutClassCode"},
    {"Gy_InOutClass", "Cg_PurType", "InOutClassCode"},
    {"Gy_InOutClass", "chhs_dfacc", "inoutclasscode"},
};

}   // namespace

QStringList codeListReferences(Connection& conn, const QString& table)
{
    QStringList queries;
    for (const Reference& r : kReferences)
        if (table.compare(QLatin1String(r.table), Qt::CaseInsensitive) == 0
            && conn.tableExists(QLatin1String(r.refTable)))
            queries << QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                           .arg(QLatin1String(r.refTable), QLatin1String(r.refColumn));
    return queries;
}

}   // namespace qorv::rootvale
