#pragma once
// The books' shared tables an operator's own server login writes only as the programs write
// them (PostgreSQL; SQLite has no logins of its own):
//
//   the periods (Gy_kjrlb)   SELECT, and UPDATE of the closing flag Kfjzbz alone (a column grant:
//                            the period's row locking read every stock document's save takes
//                            needs it, LOCK TABLE beyond ACCESS SHARE does not pass); a trigger
//                            lets the flag change only for an operator whose role holds the
//                            month-end close (Kf_MonthCheck) and refuses every other change;
//   the warehouses' closing  a trigger on Gy_Warehouse (its grants are stock_guards.h's): EndDealFlagWh
//   flags                    changes, 0 or 1, only by the opening close (Kf_StartChalk) while the
//                            initialisation is open, by the month-end close (Kf_MonthCheck) once it is
//                            finished, and to 0 by the initialisation's end (Kf_StartFinish,
//                            Kf_SysDefine) in the transaction that marks it finished (the option's
//                            row written there); EndDealFlagChhs, which no program writes, never;
//                            a new warehouse comes with both at 0;
//   the usage log            SELECT, and INSERT of every column but its number (the row names
//   (System_Log)             the login's operator and the server's time, whatever it says);
//                            its rows are deleted only by xt_delete_usage_log(ids), which asks
//                            for the right of the log viewer's delete (OPACC_xjrz_edit);
//   the sequences            USAGE and SELECT (nextval, lastval), never UPDATE (setval).
//
// The owner's logins (the suite's, the administrator's) pass every guard.
//
//   s << ledgerGuardStatements();                         // with the server's other functions
//   "PERFORM xt_grant_ledger_guards(p_role);"             // at the end of an operator's table grants

#include <QStringList>

namespace qorv::server {

// The statements that make the guards and bring the logins bound before up to them, in order;
// run by a login of the owner's after the session functions (xt_calling_operator(),
// xt_require_function_right()) and before the table grants' function.
const QStringList& ledgerGuardStatements();

}   // namespace qorv::server
