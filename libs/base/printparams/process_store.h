#pragma once

// The reads of the process window (GY_printProcess) beside the family's own:
// whether the work orders' process steps name a process (they keep it by its
// name, which then stays as it is), and whether a process is one the template
// marks as never deleted (flag 1).
//
//   if (processNamedBySteps(conn, "印刷")) ...   // the name box stays disabled

#include <QString>

namespace qorv {
class Connection;
}

namespace qorv::rootvale {

// A process step of a work order (YW_printGDsubGX) carries the name. Throws DbError.
bool processNamedBySteps(Connection& conn, const QString& name);
// The process of the code is flagged as never deleted. Throws DbError.
bool processKeptForGood(Connection& conn, const QString& code);

}   // namespace qorv::rootvale
