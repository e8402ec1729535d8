/*
 * Reads one stored bill through two separate queries, each binding its id.
 */
#include "libs/warehouse/settlement/settlement_rows.h"

namespace qorv::stockvale {

RecordSet settlementBillLines(Connection& conn, qint64 id)
{
    return conn.query(QStringLiteral("SELECT * FROM KF_V_Banlance WHERE BalanceMainId = ? ORDER BY BalanceSubId"),
                      {id});
}

QVariant settlementBillChecker(Connection& conn, qint64 id)
{
    // A NULL Checker and a missing bill both give changeRefusal empty text, so neither is refused.
    return conn.scalar(QStringLiteral("SELECT Checker FROM Kf_BalanceMain WHERE BalanceMainId = ?"), {id});
}

}   // namespace qorv::stockvale
