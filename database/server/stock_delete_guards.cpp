#include "database/server/stock_delete_guards.h"

#include "database/server/server_sql.h"

namespace qorv::account {

QString stockDeleteFunction() { return QStringLiteral("xt_delete_stock_rows(text, text)"); }

const QStringList& stockDeleteStatements()
{
    static const QStringList statements = server::serverSql(QStringLiteral("stock_delete_guards"));
    return statements;
}

}   // namespace qorv::account
