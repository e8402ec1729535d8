#pragma once

// The coding scheme a base-data window cannot do without.

#include <QString>

namespace qorv {
class Connection;
}   // namespace qorv

namespace qorv::rootvale {

// The trimmed scheme of a code kind (ReadCodeScheme). Throws DbError when
// Gy_CodeScheme has no row for the kind, and on a database failure.
QString RequireCodeScheme(Connection& conn, const QString& kind);

}   // namespace qorv::rootvale
