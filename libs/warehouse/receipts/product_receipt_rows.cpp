/*
 * Each lookup reads one name by a bound code on the caller's connection and caches nothing, so
 * every call queries again.
 */
#include "libs/warehouse/receipts/product_receipt_rows.h"

namespace qorv::stockvale {

QString warehouseName(Connection& conn, const QString& code)
{
    return conn.scalar(QStringLiteral("SELECT WhName FROM Gy_Warehouse WHERE WhCode = ?"), {code}).toString().trimmed();
}

QString departmentName(Connection& conn, const QString& code)
{
    // An unknown code and a blank stored name both give empty text; callers cannot tell them
    // apart.
    return conn.scalar(QStringLiteral("SELECT DeptName FROM Gy_Department WHERE DeptCode = ?"), {code})
        .toString()
        .trimmed();
}

QString personName(Connection& conn, const QString& code)
{
    return conn.scalar(QStringLiteral("SELECT PersonName FROM Gy_Person WHERE PersonCode = ?"), {code})
        .toString()
        .trimmed();
}

}   // namespace qorv::stockvale
