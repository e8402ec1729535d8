#pragma once

// The coding schemes of the code kinds (Gy_CodeScheme): the one a base-data
// window cannot do without and the list the scheme window edits. Their save
// is the scheme window's alone (code_scheme_save.h): on a server only the
// scheme window's function writes the table.

#include "platform/db/connection.h"

#include <QString>

namespace qorv::rootvale {

// The trimmed scheme of a code kind (ReadCodeScheme). Throws DbError when
// Gy_CodeScheme has no row for the kind, and on a database failure.
QString RequireCodeScheme(Connection& conn, const QString& kind);

// Every kind (ItemCode, itemname, maxlevel, maxlength, codescheme) by its code.
RecordSet codeSchemeRows(Connection& conn);

}   // namespace qorv::rootvale
