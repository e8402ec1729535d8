#pragma once

// Cg_Sp_StartAccount: closes the opening period of purchase invoices, or
// cancels that close, inside the caller's transaction.
//
//   conn.callProcedure("Cg_Sp_StartAccount", {year, 1, operatorName});   // close
//   conn.callProcedure("Cg_Sp_StartAccount", {year});                    // cancel
//
// The close flag is the Gy_AccInformation item "Cg"/"Cg_StartAccount": a close
// sets it to "1", a cancel to "0". The procedure locks the flag row and checks
// again what the caller checked before it asked the user, so a close never
// passes over an opening invoice that was unaudited meanwhile and a cancel
// never undoes the opening of a year whose first purchasing month was closed
// meanwhile; a refusal is a DbError with the message the caller shows, and
// nothing is written. Returns nothing.
#include "database/procedures/procedure_function.h"

namespace qorv {

ProcedureFunction purchaseStartAccountProcedure;

}   // namespace qorv
