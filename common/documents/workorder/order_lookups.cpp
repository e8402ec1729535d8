#include "common/documents/workorder/order_lookups.h"

#include "platform/compat/numbers.h"
#include "platform/db/connection.h"

namespace qorv {

namespace {

// The trimmed first value of the first row; "" without a row.
QString firstValue(Connection& conn, const QString& sql, const QVariantList& params)
{
    const RecordSet rs = conn.query(sql, params, 1);
    return rs.isEmpty() ? QString() : rs.first().string(0).trimmed();
}

}   // namespace

double GetOrderUnitPrice(Connection& conn, const QString& scdh)
{
    const QString price =
        firstValue(conn, QStringLiteral("SELECT ysdj FROM YW_printGD WHERE scdh = ?"), {scdh.trimmed()});
    return Val(price);
}

QString GetOrderWarehouse(Connection& conn, const QString& scdh)
{
    // The number is trimmed like the price's: a work order number typed with a blank finds its order.
    return firstValue(conn, QStringLiteral("SELECT whcode FROM YW_printGD WHERE scdh = ?"), {scdh.trimmed()});
}

QString FindMaterialSortCode(Connection& conn, const QString& name)
{
    return firstValue(
        conn,
        QStringLiteral("SELECT InvSortCode FROM Kf_InvSort WHERE InvSortCode LIKE '02%' AND InvSortName = ? "
                       "ORDER BY InvSortCode"),
        {name});
}

QString FindCustomerCode(Connection& conn, const QString& name)
{
    return firstValue(conn, QStringLiteral("SELECT CusCode FROM Gy_Customer WHERE CusName = ? ORDER BY CusCode"),
                      {name.trimmed()});
}

QString FindUnitCode(Connection& conn, const QString& name)
{
    return firstValue(conn, QStringLiteral("SELECT UnitCode FROM Gy_UnitSet WHERE UnitName = ? ORDER BY UnitCode"),
                      {name.trimmed()});
}

}   // namespace qorv
