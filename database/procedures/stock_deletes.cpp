#include "database/procedures/stock_deletes.h"

#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/statement_cache.h"

namespace qorv {

namespace {

// Whether the server deletes the rows: it guards the books and the account set holds the
// function. One made before it (its functions older than this build, or none made yet, as
// in an account set a test's owner fills) left every login its DELETE, and the plain
// statement runs. Found once a connection; not found is asked again, as the owner's next
// login may make it.
const ConnectionFlag functionFound;

bool deletedByServer(Connection& conn)
{
    if (!booksGuardedByServer(conn))
        return false;
    bool& found = functionFound.of(conn);
    if (!found)
        found = conn.scalar(QStringLiteral("SELECT to_regprocedure('xt_delete_stock_rows(text, text)') IS NOT NULL"))
                    .toBool();
    return found;
}

}   // namespace

const char* stockRowsKind(StockRows rows)
{
    switch (rows) {
    case StockRows::Document: return "document";
    case StockRows::Lines: return "lines";
    case StockRows::Warehouse: return "warehouse";
    }
    return nullptr;
}

qint64 deleteStockRows(Connection& conn, StockRows rows, const QVariant& key)
{
    const QString code = key.toString();
    if (deletedByServer(conn))
        return conn
            .scalar(QStringLiteral("SELECT xt_delete_stock_rows(?, ?)"), {QLatin1String(stockRowsKind(rows)), code})
            .toLongLong();
    switch (rows) {
    case StockRows::Document: {
        const qint64 lines = conn.exec(QStringLiteral("DELETE FROM Gy_InOutSub WHERE InOutMainID = ?"), {key});
        return lines + conn.exec(QStringLiteral("DELETE FROM Gy_InOutMain WHERE InOutMainID = ?"), {key});
    }
    case StockRows::Lines: return conn.exec(QStringLiteral("DELETE FROM Gy_InOutSub WHERE InOutMainID = ?"), {key});
    case StockRows::Warehouse: return conn.exec(QStringLiteral("DELETE FROM Gy_Warehouse WHERE WhCode = ?"), {code});
    }
    return 0;
}

}   // namespace qorv
