// The payment ledger: money received from customers against work orders (YW_receiveMeony,
// kind "scd"), the discount settlement of a work order's unpaid rest, and money paid to
// suppliers against purchase receipts (YW_supReceiveMeony) with the settlement of a receipt.
//
//   qorv::WorkOrderReceiptInput in{.date = day, .receiver = "李会计",
//                                  .lines = {{.workOrder = "SCD2024050001", .amountText = "500"}}};
//   const qorv::WorkOrderReceiptResult r = qorv::SaveWorkOrderReceipt(conn, in, rules);
//   if (!r.ok()) show(r.why, r.line);   // the line from 1
//
//   const qorv::SupplierPaymentResult p = qorv::SaveSupplierPayment(conn, {.receiptNo = "RK0001", ...}, priceDecimals);
//
// Every write is one transaction that locks the header rows it changes (the work orders, the
// purchase receipt) before it reads them, and draws its number from the month's counter under a
// lock (common/documents/numbering): two clerks saving at once get distinct numbers, and neither's totals
// are lost. The received and paid totals of a header, its unpaid rest and its settled state are
// always set from the money rows stored, never from what a window showed. Database errors are
// DbError with nothing written; refusals come back as values, never thrown.
#pragma once

#include "common/documents/docstate/outcome.h"
#include "common/documents/payment/payment_book.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace qorv {

class Connection;

// ------------------------------------------------------------------ receipts of work orders

// The boxes a refused value of a receipt is named by (a payment's, and the remark's of both, in
// payment_book.h).
inline const QString receivedAmountBox = QStringLiteral("本次收款");
inline const QString receiverBox = QStringLiteral("收款人");
// The note of the lists that pay and settle documents: what settling ("结账") a document means.
inline const QString settlingMeansText =
    QStringLiteral("注意: 结账 是指单据全部付款不用付 或 已\r\n           经付了一部分,剩余的不用付。\r\n");

enum class CommissionRule {
    // the band whose downNum..topNum holds the day count, lowest ID first
    Band,
    // as Band for a positive count; a count of 0 or less takes the band with the lowest downNum
    // that is not below it
    BandOrNextAbove,
};

// The commission rate of `days` collection days under `rule`; 0 when no band matches.
double CommissionRateFor(Connection& conn, int days, CommissionRule rule);

// What differs between the windows that take receipts.
struct ReceiptRules
{
    CommissionRule commission = CommissionRule::Band;
    int amountDecimals = 2;   // the commission (halves away from zero)
    int headerDecimals = 2;   // the work order's received and open amounts as written
    // Those amounts with all their decimals ("##0.00"); else as plain numbers ("600").
    bool headerFixedDecimals = false;
    // The row's account column: the unpaid rest before the receipt (else the receivable).
    bool accountIsUnpaid = false;
    // Each line's commission is added to the work order's labour cost (yw_lrtjHZ.rgcb) when the
    // work order has a salesman.
    bool commissionToLabourCost = false;
    // A deletion is refused while the work order is discount-settled.
    bool deleteRefusedWhenDiscounted = false;
    // Runs inside a receipt's transaction once every row is written, before the commit.
    std::function<void(Connection&)> alsoInSave;
};

struct WorkOrderReceiptLine
{
    QString workOrder;
    QString amountText;             // the amount received now, as typed
    QString remark;                 // by1
    std::optional<bool> invoiced;   // the work order's invoice flag to set ("是"/"否"); none: kept
    // The flag as the window showed it (invoiced: "是"); given, `invoiced` is set only while the
    // stored flag still reads so, and a flag another clerk changed meanwhile stays as he saved it.
    std::optional<bool> invoicedShown {};
};

struct WorkOrderReceiptInput
{
    QDate date;   // the receipt date; invalid: no date stored, no collection days
    QString receiver;
    QVector<WorkOrderReceiptLine> lines;
};

enum class ReceiptRefusal {
    None,
    NoLines,
    EmptyAmount,      // a line without an amount
    OverReceivable,   // received so far and this amount above the receivable
    Missing,          // the work order does not exist
    NotAudited,
    DiscountSettled,
    Unwritable,   // a value that may not be written (written_values.h): the message says which
};

// What one saved line came to, in the order of the input.
struct WorkOrderReceiptLineResult
{
    double receivable = 0;       // yszj
    double receivedBefore = 0;   // the stored receipts before this one
    double amount = 0;
    int days = 0;   // hkzq: collection days, 0 for a receipt before the delivery date
    double rate = 0;
    double commission = 0;
};

// Refused (Missing: the work order is not there) with why and the refused line (from 1; 0: none);
// Unwritable: the message is the check's, naming the box.
struct WorkOrderReceiptResult : Outcome<ReceiptRefusal>
{
    QString receiptId {};   // the number all lines were stored under
    QVector<WorkOrderReceiptLineResult> lines {};
};

// The receipt number the next save takes on `today`: "SK", yyyymm and a serial of at least four
// digits one above the month's highest. Reserves nothing: the save draws its own.
QString PreviewReceiptNumber(Connection& conn);

// Saves one receipt over all lines in one transaction under one number of `today`'s month: a row
// per line with its collection days from the work order's delivery date (0 without one), the
// band's rate and the commission; then each work order's received (jieqing) and open (bfjq)
// amounts from its stored receipts and its invoice flag (not over a flag changed since it was
// shown, WorkOrderReceiptLine::invoicedShown); the labour cost as `rules` say. Refused,
// with nothing written, for an empty amount, a work order missing, not audited or discount-
// settled, or a total above the receivable (an equal total passes), all read under the lock.
WorkOrderReceiptResult SaveWorkOrderReceipt(Connection& conn, const WorkOrderReceiptInput& input,
                                            const ReceiptRules& rules);

// Done; Refused: the work order is discount-settled; Missing: no such receipt (any more).
struct ReceiptDeleteResult : Outcome<>
{
    double amount = 0;       // given back to the work order
    double commission = 0;   // taken off the labour cost
};

// Deletes a receipt row by its id (kind "scd") and gives its amount back to its work order
// (jieqing and bfjq from the receipts that remain), and its commission back off the labour cost
// when `rules` count commissions there (a NULL commission counts 0). Nothing when the row is
// gone. One transaction, the work order locked.
ReceiptDeleteResult DeleteWorkOrderReceiptRow(Connection& conn, qint64 rowId, const ReceiptRules& rules);
// The same for the rows of receipt `receiptId` of work order `workOrder`.
ReceiptDeleteResult DeleteWorkOrderReceipt(Connection& conn, const QString& workOrder, const QString& receiptId,
                                           const ReceiptRules& rules);

// The stored receipts of a work order (kind "scd").
double ReceivedTotal(Connection& conn, const QString& workOrder);

// ------------------------------------------------------------------ discount settlement

enum class DiscountRefusal {
    None,
    Missing,
    AboveUnpaid,   // the discount is more than the unpaid rest
    BelowUnpaid,   // less: the rest is to be received first
    Settled,       // discount-settled already (jzr set), by another clerk since the window opened
};

// Refused with why (Missing: the work order is not there).
struct DiscountResult : Outcome<DiscountRefusal>
{
    double unpaid = 0;   // the unpaid rest as stored, at `decimals`
};

// Writes off the unpaid rest `amount` of `workOrder` as a discount: jzje, jzyy, jzr and ifJZ 1,
// in one transaction on the locked work order. Refused for a work order discount-settled
// already (another clerk's settlement is not written over), and unless `amount` is the unpaid
// rest at `decimals` as stored at that moment (a receipt taken meanwhile changes it).
DiscountResult SettleDiscount(Connection& conn, const QString& workOrder, double amount, const QString& reason,
                              const QString& operatorName, int decimals);

// Takes a discount settlement back (jzje 0, jzyy and jzr empty, ifJZ 0) as one conditional
// update; false when the work order is missing or was not discount-settled.
bool UndoDiscount(Connection& conn, const QString& workOrder);

// ------------------------------------------------------------------ supplier payments

// The payments of purchase receipt number `receiptNo` in number order.
QVector<SupplierPayment> LoadSupplierPayments(Connection& conn, const QString& receiptNo);

// The payment number the next save takes: "GYFK", yyyymm and a serial of at least four digits.
QString PreviewPaymentNumber(Connection& conn);

struct SupplierPaymentInput
{
    QString receiptNo;   // BillNum of the purchase receipt
    QDate date;          // invalid: no date stored
    QString payer;
    QString amountText;   // as typed; a negative amount is a refund and keeps its sign
    QString remark;
};

// Stores one payment against the purchase receipt in one transaction on its locked header: refused
// for an empty amount, an amount, payer or remark that may not be written (Unwritable), a receipt
// missing, not audited or settled, or a total paid above the payable (equal passes); then jieqing
// and bfjq from the stored payments, rounded to `decimals` (halves away from zero).
SupplierPaymentResult SaveSupplierPayment(Connection& conn, const SupplierPaymentInput& input, int decimals);

// Deletes payment `paymentId` of receipt `receiptNo` and sets the receipt's paid and unpaid
// amounts from the payments that remain. Returns the amount given back (0 when it was gone).
double DeleteSupplierPayment(Connection& conn, const QString& receiptNo, const QString& paymentId, int decimals);

// The settlement of a purchase receipt: jzr and ifJZ 1 only where jzr is empty, and back only
// where it is set, each one conditional update. Missing: the receipt is not there.
enum class SettleOutcome { Done, AlreadyInState, Missing };
SettleOutcome SettlePurchaseReceipt(Connection& conn, qint64 id, const QString& operatorName);
SettleOutcome UnsettlePurchaseReceipt(Connection& conn, qint64 id);

}   // namespace qorv
