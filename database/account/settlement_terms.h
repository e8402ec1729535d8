#pragma once

// What the settling writers and the template's settlement views agree on, as SQL terms over a
// table or its alias. A purchase receipt line is settled either by settlement bills (its settled
// quantity BalanceQuan grows) or by a write-off (its settlement date set, no settled quantity);
// a purchase invoice either by settlement bills (a Kf_BalanceInvoiceLine row per line) or as a
// whole by a material receipt (its BanlanceDate set). Each line is settled once, by one track.

#include <QString>

namespace qorv::settlement_terms {

// A receipt line that still waits for settlement: never settled, or settled in part by bills.
// A written-off line does not, though it has no settled quantity.
inline QString receiptLineWaits(const QString& line)
{
    return QStringLiteral("(%1.BalanceDate IS NULL OR %1.BalanceQuan IS NOT NULL)").arg(line);
}

// A receipt line written off by hand, which a cancellation may give back.
inline QString receiptLineWrittenOff(const QString& line)
{
    return QStringLiteral("(%1.BalanceDate IS NOT NULL AND %1.BalanceQuan IS NULL)").arg(line);
}

// A receipt line a write-off may take: no settlement bill has credited it or names it.
inline QString receiptLineUntouchedByBills(const QString& line)
{
    return QStringLiteral("(%1.BalanceDate IS NULL AND ABS(COALESCE(%1.BalanceQuan, 0)) < 0.0000001 AND NOT EXISTS "
                          "(SELECT 1 FROM Kf_BalanceRelation r WHERE r.InOutMainID = %1.InOutMainID "
                          "AND r.InOutSubID = %1.InOutSubID))")
        .arg(line);
}

// An invoice the settlement bills may take lines of: no material receipt took it.
inline QString invoiceOpenToBills(const QString& invoice)
{
    return QStringLiteral("%1.BanlanceDate IS NULL").arg(invoice);
}

// An invoice a material receipt may take: not taken by one, and no line of it settled by a bill.
inline QString invoiceOpenToReceipt(const QString& invoice)
{
    return QStringLiteral("(%1.BanlanceDate IS NULL AND NOT EXISTS (SELECT 1 FROM Kf_BalanceInvoiceLine b "
                          "WHERE b.InvoiceMainID = %1.InvoiceMainID))")
        .arg(invoice);
}

// A warehouse code column holding one of the operator's warehouses; binds the operator code,
// trimmed, which meets the rights' key as stored.
inline QString operatorWarehouse(const QString& column)
{
    return QStringLiteral("%1 IN (SELECT whcode FROM KF_V_WhLimit WHERE Czybm = ?)").arg(column);
}

}   // namespace qorv::settlement_terms
