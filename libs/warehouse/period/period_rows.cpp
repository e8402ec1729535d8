/*
 * Reads one year's accounting periods from Gy_kjrlb in period order for the calendar window.
 */
#include "libs/warehouse/period/period_rows.h"

namespace qorv::stockvale {

RecordSet yearPeriods(Connection& conn, int year)
{
    return conn.query(
        QStringLiteral("SELECT Period, qsrq, zzrq, Kfjzbz FROM Gy_kjrlb WHERE KjYear = ? ORDER BY Period"), {year});
}

}   // namespace qorv::stockvale
