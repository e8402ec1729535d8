#pragma once
// The company window's two functions on the system database (database/system/company_row.h
// calls them; their SQL in sql/company_row.sql) and the CONNECT of the operators' own logins
// there, which they need to call them.
//
//   qorv::server::makeCompanyRowFunctions(adminSys);              // the administrator's login
//   qorv::server::grantSystemDatabaseConnect(admin, role, false); // before his login is dropped

#include "platform/db/connection.h"

#include <QString>

namespace qorv::server {

// Makes the two functions on the system database `adminSys` is open on (as its
// owner), gives the logins of this installation's operators (its DatabasePrefix)
// CONNECT on it and takes CONNECT from PUBLIC, so that no other login of the server
// connects but the owner's and the lookup login.
// Nothing on SQLite. Throws DbError.
void makeCompanyRowFunctions(Connection& adminSys);

// Gives the operator's login `role` CONNECT on the system database (from any
// database of the server), or takes it back: for the logins made before the two
// functions, and when a login's grants are taken back. An operator's grants in an
// account set give it themselves (xt_grant_operator_login(), operator_grants.h).
// Nothing on SQLite or where the server has no system database. Throws DbError.
void grantSystemDatabaseConnect(Connection& admin, const QString& role, bool grant);

}   // namespace qorv::server
