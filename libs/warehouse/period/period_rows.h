#pragma once

// What the period windows read beside the month close's data layer: the
// accounting calendar of one year.
//
//   for (const Row& r : yearPeriods(conn, 2026)) ... r.value("qsrq") ...

#include "platform/db/connection.h"

namespace qorv::stockvale {

// The periods of `year` (Period, qsrq, zzrq, Kfjzbz of Gy_kjrlb), by period.
RecordSet yearPeriods(Connection& conn, int year);

}   // namespace qorv::stockvale
