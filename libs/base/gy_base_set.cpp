#include "libs/base/gy_base_set.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/masterdata/class_tree_form.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"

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
    {"Gy_TransferWay", "Gy_InOutMain", "TransferWayCode"},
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
};

MasterDataSettings formSettings(LibraryFrame& frame, const BaseSetSettings& b)
{
    MasterDataSettings s;
    s.formKey = b.ReportCode;
    takeBaseSet(s, b);
    s.listSql =
        QStringLiteral("SELECT %2, %3 FROM %1 ORDER BY %2").arg(b.str_TableName, b.str_FieldCode, b.str_FieldName);
    s.recordSql =
        QStringLiteral("SELECT %2, %3 FROM %1 WHERE %2 = ?").arg(b.str_TableName, b.str_FieldCode, b.str_FieldName);
    s.listColumns = {{QStringLiteral("001"), b.str_FieldCode}, {QStringLiteral("002"), b.str_FieldName}};
    s.cardFields = {{0, b.str_FieldCode}, {1, b.str_FieldName}};
    s.clearCardOnCancel = true;
    s.inUseQueries = codeListReferences(frame.connection(), b.str_TableName);
    return s;
}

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

Gy_BaseSet::Gy_BaseSet(LibraryFrame& frame, const BaseSetSettings& settings, QWidget* parent)
    : MasterDataForm(frame, formSettings(frame, settings), parent), b_(settings)
{
    for (const QString& name : {b_.str_TableName, b_.str_FieldCode, b_.str_FieldName})
        if (!isPlainIdentifier(name))
            throw DbError(DbError::Other, QStringLiteral("not a table or column name: \"%1\"").arg(name));
    setWindowTitle(b_.ReportTitle);
    setObjectName(QStringLiteral("Gy_BaseSet"));
    load();
    // The captions follow the subject word.
    setBoxCaption(0, b_.str_Label + QStringLiteral("编码:"));
    setBoxCaption(1, b_.str_Label + QStringLiteral("名称:"));
}

}   // namespace qorv::rootvale
