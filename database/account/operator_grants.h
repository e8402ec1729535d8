#pragma once
// What an operator's own server login may do in his account set: granted when
// his login is made, and again whenever his role changes.
//
//   qorv::account::applyOperatorGrants(admin, "ACC_001", roleName, "001");   // throws qorv::DbError
//
// `admin` is a connection to the account set of a login that may grant on it
// (the administrator's, working as the owner of the account set's tables);
// `roleName` is the server's name of the operator's login. The grants cover
// what the programs need to work: connecting to the account set, reading and
// writing its tables and taking numbers from its sequences.

#include "platform/db/connection.h"

#include <QString>

namespace qorv::account {

void applyOperatorGrants(Connection& admin, const QString& accountSetDatabase, const QString& roleName,
                         const QString& operatorCode);
// Takes back whatever applyOperatorGrants() gave, before the login is dropped
// (an administrator that is no superuser may drop a role, not what it holds).
void revokeOperatorGrants(Connection& admin, const QString& roleName);

}   // namespace qorv::account
