#pragma once

// The steps of the manual settlement that its writers share, inside the one transaction of the
// settle command: the refusal that ends a write (the transaction rolls back), the red back-flush
// entries of the chosen receipt lines, and the charge settlements of targeted charge lines.

#include "common/documents/settle/manual_lines.h"
#include "common/documents/settle/settlement_writes.h"

#include <QString>
#include <QVector>

#include <optional>

namespace qorv {

class Connection;

namespace settle {

// Thrown by a step that refuses the settlement.
struct ManualRefusal
{
    ManualRefusalKind why;
    QString message;
};

// An invoice line as stored, read under its invoice's lock.
struct StoredInvoiceLine
{
    qint64 invoice = 0, line = 0;
    QString material;
    double quantity = 0;   // invoice units
    double factor = 1;     // PurInvCon1 / PurInvCon2 (1 without them)
    double money = 0, tax = 0;
    double reasonable = 0, unreasonable = 0, unreasonableMoney = 0;   // the losses entered (stock units, money)
    double charge = 0;                                                // apportioned charge
    bool isCharge = false;                                            // IsCharge 1: a charge line
    QString supplier, dept, person, project;                          // the invoice's, as stored
};

// Invoice line (`invoice`, `line`) while it can still be settled; none when it is gone, settled
// already or its invoice is no longer open to bills. Whether a charge line may stand where the
// caller reads it is the caller's rule.
std::optional<StoredInvoiceLine> openInvoiceLine(Connection& conn, qint64 invoice, qint64 line);

// Locks the invoice headers (in id order, so that two writers never wait for each other in a
// circle); a header gone refuses the settlement with `changedText`.
void lockInvoiceHeaders(Connection& conn, QVector<qint64> headers, const QString& changedText);

// Credits receipt line `r` by `quantity` settled now (BalanceQuan, an empty one counting 0, and
// NowBalanceQuan: set to the quantity, or with `accumulate` raised by it) only while the line
// still has that much open; false when it has not. A sum beyond its column is refused with
// SumOutOfRangeError(line).
bool creditReceiptLine(Connection& conn, const ReceiptLine& r, double quantity, bool accumulate, int line = 0);

// The red back-flush entries (and price layers) of the costed lines among `receipts`, each for
// its quantity settled now (nowBalance); a line settled to its received quantity is marked "2".
// A value beyond its column is refused with SumOutOfRangeError at the line's place in `receipts`.
void writeManualRedEntries(Connection& conn, const QVector<ReceiptLine>& receipts, qint64 settlement,
                           const SettlementLogin& login, bool periodEndDifference);

// The settlement of one targeted charge line by itself: its header from the charge invoice, a
// relation row naming the invoice, the charge booked onto the target material in the target
// warehouse (a settlement line of the material with the charge's amounts), the line marked
// settled, and with `byWarehouse` a material receipt (1212) of the charge in that warehouse. A
// line settled meanwhile, gone, or (`goods`: within a goods settlement) no charge line refuses.
// Its id.
qint64 writeChargeSettlement(Connection& conn, const ManualChargeLine& charge, bool goods, bool byWarehouse,
                             const SettlementLogin& login);

// The charge-only settlement (type "3"), in its own transaction.
ManualOutcome writeChargeOnly(Connection& conn, const ManualSettlement& m, const SettlementLogin& login);

}   // namespace settle
}   // namespace qorv
