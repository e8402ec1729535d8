#include "database/procedures/stock_writer.h"

#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"

namespace qorv {

void claimStockWrite(Connection& conn, StockWriter writer)
{
    if (!booksGuardedByServer(conn))
        return;
    static const char* const names[] = {"rebuild", "opening", "count", "manager"};
    // An account set whose server functions predate the guards has neither the triggers nor
    // the function: nothing to ask.
    conn.exec(QStringLiteral("DO $$ BEGIN IF to_regprocedure('xt_stock_writer(text)') IS NOT NULL THEN "
                             "PERFORM xt_stock_writer('%1'); END IF; END $$")
                  .arg(QLatin1String(names[int(writer)])));
}

}   // namespace qorv
