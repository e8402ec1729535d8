#pragma once

#include <QStringList>

namespace qorv::server {

// The server's functions an operator's own login may run (their signatures, as a GRANT
// names them): his sessions and password, the writes of the warehouse rights, of the rights
// windows and of the older user and group windows (older_scheme_functions.h), each of which
// checks the caller itself. No other login runs them. Granted to the operators' logins of the account
// set only (operator_grants.h).
const QStringList& operatorCallableFunctions();

}   // namespace qorv::server
