/*
 * Reads the ledger_guards statements once, on the first call, and returns that same list
 * afterwards.
 */
#include "database/server/ledger_guards.h"

#include "database/server/server_sql.h"

namespace qorv::server {

const QStringList& ledgerGuardStatements()
{
    static const QStringList statements = server::serverSql(QStringLiteral("ledger_guards"));
    return statements;
}

}   // namespace qorv::server
