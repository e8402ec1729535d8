#include "libs/production/production_rows.h"

#include "platform/db/connection.h"

namespace qorv::millvale {

RecordSet mrpProductionType(Connection& conn)
{
    return conn.query(QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'Mrp' AND "
                                     "LOWER(TRIM(ItemCode)) = 'mrp_protype'"),
                      {}, 1);
}

}   // namespace qorv::millvale
