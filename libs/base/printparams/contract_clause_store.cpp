/*
 * Reads the clause text of GY_httk and replaces it as a whole.
 */
#include "libs/base/printparams/contract_clause_store.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace qorv::rootvale {

std::optional<QString> contractClauseText(Connection& conn)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT tknr FROM GY_httk"), {}, 1);
    if (rs.isEmpty() || rs.first().isNull("tknr"))
        return std::nullopt;
    return rs.first().string("tknr");
}

void saveContractClauseText(Connection& conn, const QString& text)
{
    Transaction tx(conn);
    conn.lockForUpdate(QStringLiteral("SELECT tknr FROM GY_httk"));
    // Emptying the table first lets the same insert serve a table with no row, one row or several,
    // with no need for a key to update by.
    conn.exec(QStringLiteral("DELETE FROM GY_httk"));
    conn.exec(QStringLiteral("INSERT INTO GY_httk (tknr) VALUES (?)"), {text});
    tx.commit();
}

}   // namespace qorv::rootvale
