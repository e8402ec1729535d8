#pragma once

// The session table and, on a server (PostgreSQL), the functions, guards and grants an account
// set holds for its operators' own logins (sql/session_functions.sql, operator_grants.h, stock_guards.h,
// ledger_guards.h, older_scheme_functions.h), installed together by a login of the owner's.
// Their version is the digest of every statement as installed, kept as the comment of the
// bond's table (Xt_OperatorLogin): a build whose statements differ in anything makes them again
// at the next login of the owner's, and drops there every function of the suite's kind the
// account set holds that its statements did not make (sql/unmade_functions.sql), so that none
// an operator's login was once granted stays callable; a connection asks once whether they are
// there.

#include <QStringList>

#include <functional>
#include <vector>
#include "platform/db/table_def.h"

namespace qorv {
class Connection;
}

namespace qorv::server {

// The session table as the template holds it.
Table loginSessionTable();

// An object of the server's an earlier build made in an account set and this build no longer
// makes, dropped by the install after every other statement. The one list of them, kept by
// hand for what the install cannot find by what it makes: a function needs no row here (the
// install drops every function of the suite's kind it did not make, with its triggers,
// sql/unmade_functions.sql), a table or a view does. `kind` as DROP names it ("TABLE",
// "VIEW"), `name` with its schema.
struct RetiredServerObject
{
    QString kind;
    QString name;
};
const std::vector<RetiredServerObject>& retiredServerObjects();

// Creates the session table when the account set lacks it, and on a server this build's
// functions where the account set lacks them (or holds another build's) and the login may make
// them. Throws DbError.
void ensureLoginSessionTable(Connection& conn);

// Whether this connection found or made the table and, on a server, its functions already.
bool sessionsKnownReady(Connection& conn);
// Whether the account set holds this build's functions, each an operator's login runs among them.
bool serverSessionsInstalled(Connection& conn);
// Makes this build's functions where they are missing and the login may make them.
void installServerSessions(Connection& conn);
// On a server, runs `work` (which sends nothing over `conn`) in a thread of its own, begun
// before `first` sends its statements over `conn` and run once `first` has returned (it may
// read what `first` found); then, unless `first` returned false, ensureLoginSessionTable() asks
// the account set of its functions and `alsoAsk` sends its statements while `work` runs, so
// that neither side waits for the other. Elsewhere runs `first`, then `work`. Throws what any
// of them throws (a `first` that throws leaves `work` unrun).
void ensureServerSessionsWhile(Connection& conn, const std::function<bool()>& first, const std::function<void()>& work,
                               const std::function<void()>& alsoAsk = {});

// `conn` is an operator's own login, which never makes the server's functions (only the owner's
// logins may): withSessionFunctions() runs its session calls without asking first.
void knowOperatorsOwnLogin(Connection& conn);
// Runs `call`, a call of the session functions on a server connection, once the table and its
// functions are there (ensureLoginSessionTable()). On an operator's own login it runs at once;
// only where it fails (an account set without them, or holding an older build's) are they looked
// at as on any other login and the call made once more, so it works or fails as it would have.
void withSessionFunctions(Connection& conn, const std::function<void()>& call);

}   // namespace qorv::server
