/*
 * Runs one SELECT per function on the caller's connection, binding the values as parameters and
 * keeping no state between calls.
 */
#include "libs/finance/receivables_store.h"

#include "platform/db/connection.h"

namespace qorv::ledgervale {

RecordSet workOrderSettler(Connection& conn, const QString& number)
{
    return conn.query(QStringLiteral("SELECT jzr FROM YW_printGD WHERE scdh = ?"), {number});
}

RecordSet workOrderReceiptState(Connection& conn, const QString& number)
{
    return conn.query(QStringLiteral("SELECT Checker, ifJZ, jzr, ifkp FROM YW_printGD WHERE scdh = ?"), {number});
}

QVariant workOrderInvoiceFlag(Connection& conn, const QString& number)
{
    return conn.scalar(QStringLiteral("SELECT ifkp FROM YW_printGD WHERE scdh = ?"), {number});
}

void eachWorkOrderReceipt(Connection& conn, const QString& number, const std::function<void(const Row&)>& onRow)
{
    // Without an ORDER BY the rows come in no guaranteed order.
    conn.eachRow(QStringLiteral("SELECT * FROM YW_receiveMeony WHERE gdh = ?"), {number}, onRow);
}

void eachReceiptWhere(Connection& conn, const QStringList& terms, const QVariantList& values,
                      const std::function<void(const Row&)>& onRow)
{
    // The terms enter the SQL text as they stand: an empty list leaves a bare WHERE, and a term
    // with OR needs its own parentheses. "gdh = ?" and "Sman = ?" take two values in that order.
    conn.eachRow(QStringLiteral("SELECT * FROM YW_receiveMeony WHERE ") + terms.join(QStringLiteral(" AND "))
                     + QStringLiteral(" ORDER BY receiveID LIMIT 10000"),
                 values, onRow);
}

}   // namespace qorv::ledgervale
