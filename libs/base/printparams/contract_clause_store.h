#pragma once

// The contract clauses (GY_httk): one row holding the text the contracts print.
//
//   const std::optional<QString> t = contractClauseText(conn);
//   saveContractClauseText(conn, "一、质量要求 …");

#include <QString>

#include <optional>

namespace qorv {
class Connection;
}

namespace qorv::rootvale {

// The stored text (none without a row or with an empty one).
std::optional<QString> contractClauseText(Connection& conn);
// Replaces the stored text in one transaction. The rows are locked first, so
// that two workstations saving at once leave one row, the text of the later
// save. Throws DbError, nothing written.
void saveContractClauseText(Connection& conn, const QString& text);

}   // namespace qorv::rootvale
