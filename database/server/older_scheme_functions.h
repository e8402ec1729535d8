#pragma once

// The server's functions through which Keepdesk's older user and group windows write on
// PostgreSQL: a user (an operator row) with his user groups, a user group with its members,
// the deletion of a group, and the rights string of a user or a group. Like the rights
// windows' functions (sql/session_functions.sql) each runs as the account set's owner and first calls
// xt_require_rights_window('OpAcc_BS_Operator'): the older scheme keeps the operators, and
// whoever may keep the operators (and give any of them any role) may keep their older groups
// and rights strings as well; the owner's logins and the account set's administrator pass.
// Made with the session functions, and part of their version (ensureLoginSessionTable()).
//
//   xt_save_older_group(add, id, name, explain, members JSON) -> 0 saved, 2 the name is taken
//   xt_delete_older_group(name)
//   xt_save_older_user(add, code, name, hash or NULL, explain, group ids JSON, verifier or NULL)
//       -> 0 saved, 2 the name is taken; a code that is taken fails on the table's key
//   xt_save_older_rights('G' or 'U', group id or operator code, rights string)

#include <QStringList>

namespace qorv::server {

// The statements that make the functions, in order.
const QStringList& olderSchemeStatements();
// Their signatures, as a GRANT names them.
const QStringList& olderSchemeFunctions();

}   // namespace qorv::server
