#pragma once

// The coding schemes of the code kinds (Gy_CodeScheme): the one a base-data
// window cannot do without, the list the scheme window edits, and its save.

#include "platform/db/connection.h"

#include <QString>

namespace qorv::rootvale {

// The trimmed scheme of a code kind (ReadCodeScheme). Throws DbError when
// Gy_CodeScheme has no row for the kind, and on a database failure.
QString RequireCodeScheme(Connection& conn, const QString& kind);

// Every kind (ItemCode, itemname, maxlevel, maxlength, codescheme) by its code.
RecordSet codeSchemeRows(Connection& conn);
// Stores the kind's scheme in one transaction; a kind that has gone is not
// written. Throws DbError, nothing written.
void saveCodeScheme(Connection& conn, const QString& kind, const QString& scheme);

}   // namespace qorv::rootvale
