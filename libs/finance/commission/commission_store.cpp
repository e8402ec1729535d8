/*
 * Reads the system flag of one commission standard by its ID, bound as a parameter.
 */
#include "libs/finance/commission/commission_store.h"

#include "platform/db/connection.h"

namespace qorv::ledgervale {

RecordSet commissionStandardFlag(Connection& conn, const QString& code)
{
    return conn.query(QStringLiteral("SELECT flag FROM yw_yjkhbz WHERE ID = ?"), {code});
}

}   // namespace qorv::ledgervale
