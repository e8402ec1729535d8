/*
 * Builds the statement list from the SQL named stock_documents_check on first call and returns
 * that same list afterwards.
 */
#include "database/server/stock_documents_check.h"

#include "database/server/server_sql.h"

namespace qorv::server {

const QStringList& stockDocumentsCheckStatements()
{
    static const QStringList statements = server::serverSql(QStringLiteral("stock_documents_check"));
    return statements;
}

}   // namespace qorv::server
