#pragma once

// The scheme window's save of a code kind's scheme (Gy_CodeScheme). Only that
// window includes it, so that on a server only the operators whose role holds
// its function write the table (the map of rights, operator_grants.h).
//
//   qorv::rootvale::saveCodeScheme(conn, "Gy_Depar", "223");

#include <QString>

namespace qorv {
class Connection;
}

namespace qorv::rootvale {

// Stores the kind's scheme in one transaction, run again when the engine says
// it may be; a kind that has gone is not written. Throws DbError, nothing
// written.
void saveCodeScheme(Connection& conn, const QString& kind, const QString& scheme);

}   // namespace qorv::rootvale
