#include "database/procedures/stock_writer.h"

#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"

namespace qorv {

const char* stockWriterName(StockWriter writer)
{
    switch (writer) {
    case StockWriter::Rebuild: return "rebuild";
    case StockWriter::Month: return "month";
    case StockWriter::Opening: return "opening";
    case StockWriter::Count: return "count";
    case StockWriter::Manager: return "manager";
    }
    return nullptr;
}

void claimStockWrite(Connection& conn, StockWriter writer)
{
    if (!booksGuardedByServer(conn))
        return;
    // An account set whose server functions predate the guards has neither the triggers nor
    // the function: nothing to ask.
    conn.exec(QStringLiteral("DO $$ BEGIN IF to_regprocedure('xt_stock_writer(text)') IS NOT NULL THEN "
                             "PERFORM xt_stock_writer('%1'); END IF; END $$")
                  .arg(QLatin1String(stockWriterName(writer))));
}

}   // namespace qorv
