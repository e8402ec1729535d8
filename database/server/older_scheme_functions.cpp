/*
 * Reads the older_scheme_functions statements once, and keeps beside them the signatures a GRANT
 * needs.
 */
#include "database/server/older_scheme_functions.h"

#include "database/server/server_sql.h"

namespace qorv::server {

const QStringList& olderSchemeStatements()
{
    static const QStringList statements = server::serverSql(QStringLiteral("older_scheme_functions"));
    return statements;
}

// PostgreSQL tells functions apart by argument types, so a signature changed in the SQL must
// change here too.
const QStringList& olderSchemeFunctions()
{
    static const QStringList f {
        QStringLiteral("xt_save_older_group(boolean, bigint, text, text, text)"),
        QStringLiteral("xt_delete_older_group(text)"),
        QStringLiteral("xt_save_older_user(boolean, text, text, text, text, text, text)"),
        QStringLiteral("xt_save_older_rights(text, text, text)"),
    };
    return f;
}

}   // namespace qorv::server
