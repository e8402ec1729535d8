#include "libs/warehouse/receipts/product_receipt_rows.h"

namespace qorv::stockvale {

RecordSet workOrderProduct(Connection& conn, const QString& workOrder)
{
    return conn.query(QStringLiteral("SELECT m.MNumber, m.MName, m.model, m.primaryunitname, m.ispcgl, m.isbzqgl, "
                                     "m.planprice, m.IsAssiUnit, v.ysdj FROM yw_v_GDtoWL v JOIN Gy_Material m ON "
                                     "m.MNumber = v.MNumber WHERE v.gdh = ? ORDER BY m.MNumber"),
                      {workOrder}, 1);
}

QString warehouseName(Connection& conn, const QString& code)
{
    return conn.scalar(QStringLiteral("SELECT WhName FROM Gy_Warehouse WHERE WhCode = ?"), {code}).toString().trimmed();
}

QString departmentName(Connection& conn, const QString& code)
{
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

QString auxiliaryUnitName(Connection& conn, const QString& material, const QString& unit)
{
    return conn
        .scalar(QStringLiteral("SELECT AssiUnitName FROM Gy_UnitConver WHERE mnumber = ? AND AssiUnitCode = ?"),
                {material, unit})
        .toString()
        .trimmed();
}

}   // namespace qorv::stockvale
