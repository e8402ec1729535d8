#include "libs/base/supplier/supplier_store.h"

#include "platform/compat/numbers.h"

namespace qorv::rootvale {

namespace {

const QString kList = QStringLiteral("SELECT * FROM Gy_V_Supplier ORDER BY suppliercode");
const QString kRecord = QStringLiteral("SELECT * FROM Gy_V_Supplier WHERE suppliercode = ?");

}   // namespace

QString supplierListStatement() { return kList; }

QString supplierRecordStatement() { return kRecord; }

RecordSet suppliers(Connection& conn, const QueryConditions& conditions)
{
    if (conditions.isEmpty())
        return conn.query(kList);
    return conn.query(QStringLiteral("SELECT * FROM Gy_V_Supplier WHERE ") + conditions.where
                          + QStringLiteral(" ORDER BY suppliercode"),
                      conditions.params);
}

RecordSet supplierRecord(Connection& conn, const QString& code) { return conn.query(kRecord, {code}); }

QString highestSupplierCode(Connection& conn, const QString& typed)
{
    return conn
        .scalar(QStringLiteral("SELECT MAX(suppliercode) FROM Gy_Supplier WHERE suppliercode LIKE ?"),
                {typed + QStringLiteral("%")})
        .toString()
        .trimmed();
}

std::optional<double> similarNameThreshold(Connection& conn)
{
    const RecordSet option =
        conn.query(QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE ItemCode = 'gy_supplier'"), {}, 1);
    if (option.isEmpty() || option.first().isNull("ItemValue"))
        return std::nullopt;
    return Val(option.first().string("ItemValue"));
}

QStringList supplierNames(Connection& conn, const std::optional<QString>& exceptCode)
{
    // Listed in code order: an index of the names would otherwise give them in name order.
    const RecordSet rs = !exceptCode
        ? conn.query(QStringLiteral("SELECT suppliername FROM Gy_Supplier ORDER BY suppliercode"))
        : conn.query(QStringLiteral("SELECT suppliername FROM Gy_Supplier WHERE suppliercode <> ? "
                                    "ORDER BY suppliercode"),
                     {*exceptCode});
    QStringList names;
    for (const Row r : rs)
        names << r.string("suppliername").trimmed();
    return names;
}

}   // namespace qorv::rootvale
