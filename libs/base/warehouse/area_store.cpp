#include "libs/base/warehouse/area_store.h"

#include "platform/db/db_error.h"

namespace qorv::rootvale {

namespace {

// The warehouses the operator holds a right to ("?" his code).
const QString kOperatorWarehouses = QStringLiteral("IN (SELECT whcode FROM Gy_Whlimit WHERE czybm = ?)");

}   // namespace

RecordSet areaWarehouses(Connection& conn, const QString& operatorCode)
{
    return conn.query(
        QStringLiteral("SELECT WhCode, WhName FROM Gy_Warehouse WHERE ishqgl = 1 AND WhCode %1 ORDER BY WhCode")
            .arg(kOperatorWarehouses),
        {operatorCode});
}

RecordSet warehouseAreas(Connection& conn, const QString& warehouseCode)
{
    return conn.query(
        QStringLiteral("SELECT MArea, MAreaName, ParentCode FROM KF_MArea WHERE WhCode = ? ORDER BY MArea"),
        {warehouseCode});
}

RecordSet operatorAreas(Connection& conn, const QString& operatorCode)
{
    return conn.query(QStringLiteral("SELECT * FROM KF_V_Area WHERE WhCode %1 ORDER BY MArea").arg(kOperatorWarehouses),
                      {operatorCode});
}

bool operatorHasWarehouse(Connection& conn, const QString& operatorCode)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_Whlimit WHERE czybm = ?"), {operatorCode}).toInt() != 0;
}

std::optional<QPair<QString, QString>> areaWarehouseNamed(Connection& conn, const QString& operatorCode,
                                                          const QString& typed)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT WhCode, WhName FROM Gy_Warehouse WHERE ishqgl = 1 AND WhCode %1 "
                                  "AND (WhName = ? OR WhCode = ?) ORDER BY WhCode")
                       .arg(kOperatorWarehouses),
                   {operatorCode, typed, typed}, 1);
    if (rs.isEmpty())
        return std::nullopt;
    return QPair<QString, QString>(rs.first().string("WhCode").trimmed(), rs.first().string("WhName").trimmed());
}

bool areaHasChildren(Connection& conn, const QString& code)
{
    return !conn.query(QStringLiteral("SELECT 1 FROM KF_MArea WHERE ParentCode = ?"), {code}, 1).isEmpty();
}

void markAreaHasChildren(Connection& conn, const QString& parent, const QString& code)
{
    if (conn.lockForUpdate(QStringLiteral("SELECT MArea FROM KF_MArea WHERE MArea = ?"), {parent}).isEmpty())
        throw DbError(DbError::Other, QStringLiteral("the parent of area %1 was deleted meanwhile").arg(code));
    conn.exec(QStringLiteral("UPDATE KF_MArea SET EndFlag = 0 WHERE MArea = ?"), {parent});
}

void markAreaLeaf(Connection& conn, const QString& code)
{
    conn.exec(QStringLiteral("UPDATE KF_MArea SET EndFlag = 1 WHERE MArea = ?"), {code});
}

}   // namespace qorv::rootvale
