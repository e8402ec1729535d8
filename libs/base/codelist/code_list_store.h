#pragma once

// What the code lists and class tables of the base data ask of the account set beside their
// family's own statements: which of its tables name a code of a list, so that a code in use is
// not deleted.
//
//   // "SELECT 1 FROM Gy_Material WHERE primaryunit = ?" ...
//   settings.inUseQueries = codeListReferences(conn, "Gy_UnitSet");

#include "platform/db/connection.h"

#include <QStringList>

namespace qorv::rootvale {

// The queries that find a record naming a code of `table` (one "?" for the
// code), for the tables of this account set that name such codes.
QStringList codeListReferences(Connection& conn, const QString& table);

}   // namespace qorv::rootvale
