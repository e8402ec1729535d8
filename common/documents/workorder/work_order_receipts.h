// Money received from the customer against one audited work order: the receipts recorded
// (YW_receiveMeony rows of the kind "scd"), the next receipt number, the commission of a
// collection period, and saving and deleting a receipt, each keeping the work order's received
// (jieqing) and open (bfjq) amounts in step with its receipts.
//
//   const QVector<qorv::WorkOrderReceipt> rows = qorv::LoadReceipts(conn, "SCD2024050001");
//   qorv::ReceiptEntry e{.workOrder = no, .date = day, .receiver = "张三", .amountText = "500",
//                        .receivableText = "1000", .receivedText = "300"};
//   const qorv::ReceiptSaveResult r = qorv::SaveReceipt(conn, e, decimals);
//   if (!r.ok()) ShowMsg(r.message);
//
// A save takes its number at the moment it writes, from the month's highest receipt number
// under a lock, so two clerks saving at once get different numbers; the number shown before
// is only a preview. Save and delete lock the work order's header and set its received and open
// amounts from the receipts stored, so a window showing old amounts cannot write wrong totals.
// Both go through the payment ledger (common/documents/payment/payment_ledger.h), which the finance
// library's receipts over several work orders use too; a save is refused for a work order that
// is not audited (any more) or is discount-settled.
#pragma once

#include "common/documents/docstate/outcome.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace qorv {

class Connection;

struct WorkOrderReceipt
{
    QString receiveID;   // trimmed
    QString gdh;         // trimmed
    double Dmoney = 0;   // NULL reads 0
    QString Fdate;       // trimmed text
    QString Sman;        // trimmed
};

// The "scd" receipts of the work order `number` (trimmed) in receiveID order.
QVector<WorkOrderReceipt> LoadReceipts(Connection& conn, const QString& number);
// The stored receivable (yszj) of the work order `number` (trimmed); none when the work order or
// its receivable is missing.
std::optional<double> StoredReceivable(Connection& conn, const QString& number);

// The receipt number the next save takes on `today`: "SK", yyyymm and a four-digit serial one
// above the month's highest receipt number (0001 for the month's first). Reserves nothing.
QString NextReceiptNumber(Connection& conn);

// What the receipts window hands to a save: texts as the boxes hold them.
struct ReceiptEntry
{
    QString workOrder;
    QDate date;   // the receipt date
    QString receiver;
    QString amountText;       // the new receipt's amount
    QString receivableText;   // the amount receivable shown
    QString receivedText;     // the amount received shown
};

// Refused: the message says why nothing was saved.
struct ReceiptSaveResult : Outcome<>
{
    QString receiptId {};   // the number the receipt was saved under
    double commission = 0;
    double rate = 0;
    int days = 0;   // hkzq
};

// The message of an empty amount, and of a total above the receivable.
QString emptyAmountMessage();
QString overReceivableMessage();

// Saves the receipt in one transaction: refuses an empty amount, a work order missing, not
// audited or discount-settled, and a total of the stored receipts and this amount above the
// stored receivable (equal is allowed); stores the row with its collection
// days counted from the work order's delivery date (0 when the receipt is earlier, or the work
// order has no delivery date), the band's rate and the commission rounded to `amountDecimals` (halves away from zero);
// then sets jieqing and bfjq. `today` gives the number's month. Database errors are DbError,
// with nothing written.
ReceiptSaveResult SaveReceipt(Connection& conn, const ReceiptEntry& entry, int amountDecimals);

// Deletes the receipt `receiptId` of the work order `workOrder` and takes its amount back off
// the work order's received amount, in one transaction. Returns the amount taken back (0 when
// the receipt was not there any more). Database errors are DbError, with nothing changed.
double DeleteReceipt(Connection& conn, const QString& workOrder, const QString& receiptId);

}   // namespace qorv
