/*
 * Runs one query with the class code bound; a class without leaf items gives no rows.
 */
#include "libs/warehouse/lookup_rows.h"

namespace qorv::stockvale {

RecordSet leafItems(Connection& conn, const QString& itemClass)
{
    return conn.query(
        QStringLiteral("SELECT * FROM cwzz_item WHERE ItemClassCode = ? AND EndFlag = '1' ORDER BY ItemCode"),
        {itemClass});
}

}   // namespace qorv::stockvale
