#pragma once

// The production library's own reads beside its families' and the schedule's data layer
// (common/documents/schedule/): the library's MRP option, whether a work order is stored, the
// steps a work order releases, and what the daily record entry checks of what a line names.
// Each reads and writes nothing else; the windows show what these answer.
//
//   if (!workOrderStored(conn, "GD0001")) ...

#include "platform/db/record_set.h"

#include <QString>

namespace qorv {
class Connection;
}

namespace qorv::millvale {

// The MRP option's production type (ItemValue of mrp_protype); no row when the account set has none.
RecordSet mrpProductionType(Connection& conn);

}   // namespace qorv::millvale
