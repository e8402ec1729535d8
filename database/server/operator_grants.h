#pragma once

// What an operator's own server login may do in an account set, held by the
// server (PostgreSQL; an SQLite account set is one desk's file, guarded by its
// data folder, and nothing here changes it).
//
// Every operator of an account set logs in to the server as a login role of
// his own. applyOperatorGrants gives that role what the operator's role (角色)
// allows, and nothing beyond it:
//   - CONNECT and TEMPORARY on this account set's database only: the database
//     refuses every login that is no operator of it (PUBLIC loses CONNECT);
//   - CONNECT on the system database, where he may only call the company
//     window's two functions for his own account set's row (company_row.h);
//   - SELECT on every table and view the programs read, but the rights' own
//     tables hold back what nobody needs (the operators' password hashes);
//   - INSERT, UPDATE and DELETE on a table only where the table serves a
//     function his role has (functionTables(), operator_tables.h): a table no
//     function of the map names he only reads; UPDATE of named columns alone where
//     his role's functions have only a column entry of the table;
//   - the books' guarded tables (guarded_writes.h) written as their entries
//     there say, whatever the map;
//   - never a write on the rights' own tables (operators, roles, rights, groups,
//     warehouse rights, sessions, the bond of login to operator): those are
//     written only through the server's functions (sql/session_functions.sql),
//     which check the caller's right to the rights window;
//   - the bond of his login role to his operator code, which the session
//     functions read to know who is calling (session_user).
//
//   applyOperatorGrants(admin, "qorv_db2026_001", "001");
//
// `admin` is a connection to the account set's database by its owner or the
// administrator, inside or outside a transaction (the grants are written in
// the caller's transaction, or one of their own).
// Administrators writing an account set's grants at once take turns: the
// second waits at the start until the first's transaction has ended.

#include <QString>

namespace qorv {
class Connection;
}

namespace qorv::server {

// Gives the login role `roleName` the grants of operator `operatorCode` in the
// account set `admin` is open on (see above), taking back whatever it held
// before; there the server's function xt_grant_operator_login() makes them,
// which the login an operator's own login gives an operator he adds takes as
// well. An operator code without a row (the
// operator was deleted) leaves the role nothing in this account set. Nothing
// on SQLite. Throws DbError.
void applyOperatorGrants(Connection& admin, const QString& roleName, const QString& operatorCode);

// Applies the grants again for every operator whose login role is bound in
// this account set and exists on the server as a login of this database's
// operators (its note), and forgets the other bonds: the account set was
// restored (a restore brings no grants), perhaps from another server, or
// under another name than the database its backup was taken of, whose
// operators' logins (another installation's among them) get nothing here.
// Nothing on SQLite. Throws DbError.
void reapplyAccountSetGrants(Connection& admin);

// Takes back whatever applyOperatorGrants() gave `roleName` in this account set and forgets its
// bond, before the login is dropped (an administrator that is no superuser may drop a role, not
// what it still holds). Nothing on SQLite. Throws DbError.
void revokeOperatorGrants(Connection& admin, const QString& roleName);

}   // namespace qorv::server
