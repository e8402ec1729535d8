#pragma once
// The company window's two functions on the system database (database/system/company_row.h
// calls them; their SQL in sql/company_row.sql) and the CONNECT of the operators' own logins
// there, which they need to call them.
//
//   qorv::makeCompanyRowFunctions(adminSys);                      // the administrator's login
//   qorv::grantSystemDatabaseConnect(admin, role, true);          // with an operator's grants

#include "platform/db/connection.h"

#include <QString>

namespace qorv {

// Makes the two functions on the system database `adminSys` is open on (as its
// owner), gives the logins of this installation's operators (its DatabasePrefix)
// CONNECT on it and takes CONNECT from PUBLIC, so that no other login of the server
// connects but the owner's and the lookup login.
// Nothing on SQLite. Throws DbError.
void makeCompanyRowFunctions(Connection& adminSys);

// Gives the operator's login `role` CONNECT on the system database (from any
// database of the server), or takes it back. Nothing on SQLite or where the
// server has no system database. Throws DbError.
void grantSystemDatabaseConnect(Connection& admin, const QString& role, bool grant);

}   // namespace qorv
