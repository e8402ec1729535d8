#include "libs/production/production_rows.h"

#include "platform/db/connection.h"

namespace qorv::millvale {

RecordSet mrpProductionType(Connection& conn)
{
    return conn.query(QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'Mrp' AND "
                                     "LOWER(TRIM(ItemCode)) = 'mrp_protype'"),
                      {}, 1);
}

bool workOrderStored(Connection& conn, const QString& number)
{
    return !conn.query(QStringLiteral("SELECT scdh FROM YW_printGD WHERE scdh = ?"), {number}, 1).isEmpty();
}

RecordSet releasableSteps(Connection& conn, const QString& number)
{
    return conn.query(
        QStringLiteral("SELECT gdid, scdh, bjname, jhrq, gxmc, yjmc, jgbm, jgsx, jgjx, dw, jgsl, fhs, kdrq, gyyq "
                       "FROM YW_GONGCHENGDAN WHERE scdh = ? AND TRIM(sfwf) = '否' AND TRIM(sfzd) = '否' AND wcFlag = 0 "
                       "ORDER BY gdid"),
        {number});
}

}   // namespace qorv::millvale
