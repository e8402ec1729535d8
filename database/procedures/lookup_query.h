#pragma once

// KF_SP_Xthelp: the query a lookup uses in place of its stored one when the
// calling window narrows it to one value of one column.
//
//   args: lookup code, column name, value (texts)
//   result: empty when xt_tyhelp has no query for the code; otherwise
//           {r1, value}: r1 is the lookup's stored query, and when a column is
//           named, only its rows whose column equals the value:
//           "SELECT * FROM (<stored>) xthelp WHERE xthelp.<column> = !#".
//           The narrowing goes only by a column the stored query lists: asked
//           for "czybm" (an operator's share) of a query that lists "whcode"
//           but no "czybm", the rows of the warehouses Gy_Whlimit grants the
//           operator; asked for any other column it does not list, empty (the
//           lookup lists its stored query).
//           r1 keeps the lookups' stored-query form ("@" the typed text,
//           "!#" the condition, "$" the operator code): the lookup binds the
//           value given back here as its condition in place of "!#" and the
//           login's operator code in place of "$".
//
// The column name must be a plain name (letters, digits, "_"); anything else
// is refused with a DbError. The value never enters the text.
#include "database/procedures/procedure_function.h"

namespace qorv {

ProcedureFunction lookupQueryProcedure;

}   // namespace qorv
