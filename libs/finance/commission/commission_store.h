#pragma once

// The reads of the commission standards' card (yw_yjkhbz) beside its family's: whether a
// standard is one the system keeps (flag 1), which the card may not delete.
//
//   const RecordSet rs = commissionStandardFlag(conn, "01");   // no row: no such standard

#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <QString>

namespace qorv::ledgervale {

// The flag of standard `code`.
RecordSet commissionStandardFlag(Connection& conn, const QString& code);

}   // namespace qorv::ledgervale
