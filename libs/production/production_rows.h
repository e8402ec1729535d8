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

// Whether work order `number` is stored in YW_printGD.
bool workOrderStored(Connection& conn, const QString& number);

// The steps of work order `number` still to release (neither outsourced nor stopped nor done),
// by step id.
RecordSet releasableSteps(Connection& conn, const QString& number);

// The audited steps of work order `number` that are not outsourced, by step id: yjmc, khmc,
// bjname, jgbm, gxmc.
RecordSet auditedWorkOrderSteps(Connection& conn, const QString& number);
// Whether work order `workOrder` has part `part`.
bool workOrderHasPart(Connection& conn, const QString& workOrder, const QString& part);
// Whether a department is named `name`.
bool departmentNamed(Connection& conn, const QString& name);
// The process named `name` (ProcessMetering, ProcessPrice, ProcessSsbm); no row when none.
RecordSet processNamed(Connection& conn, const QString& name);
// Whether a process is named `name`.
bool processStored(Connection& conn, const QString& name);
// Whether a unit is named `name`.
bool unitNamed(Connection& conn, const QString& name);

}   // namespace qorv::millvale
