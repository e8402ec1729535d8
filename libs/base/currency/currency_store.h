#pragma once

// The read of the currency window beside the family's own: whether a currency
// is the base currency (StandardFlag 1, from the template), which the window
// neither changes nor deletes.
//
//   if (isBaseCurrency(conn, "RMB")) ...   // the template's base currency

#include <QString>

namespace qorv {
class Connection;
}

namespace qorv::rootvale {

// The currency of the code is the base currency. Throws DbError.
bool isBaseCurrency(Connection& conn, const QString& code);

}   // namespace qorv::rootvale
