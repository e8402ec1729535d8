#pragma once

// Payments to outside firms for outsourcing orders: money rows of the kind "wxd" in
// YW_receiveMeony against the order number (gdh = wxsgd), taken from the business library's
// window ("FK" numbers) and from the finance library's ("WXFK" numbers) alike, which is one
// ledger: both count every payment of the order.
//
//   const qorv::SupplierPaymentResult r = qorv::SaveOutsourcingPayment(
//       conn, {.order = "WX2031070001", .date = day, .payer = "出纳", .amountText = "300"},
//       qorv::OutsourcingDesk::Finance, priceDecimals);
//
// A save locks the order's header before it reads it, refuses an order missing, not audited or
// settled and a total paid above the order's charge, draws its number under the month's lock and
// sets the order's paid (jieqing) and unpaid (bfjq) amounts from the payments stored, never from
// what a window showed; so two clerks paying one order at once, from either library, leave the
// order's figures equal to the stored payments. The summary's statement computes its rows per
// query.

#include "common/documents/payment/payment_ledger.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace qorv {

class Connection;

// Which window pays: its payment numbers.
enum class OutsourcingDesk {
    Business,   // "FK", yyyymm, serial
    Finance,    // "WXFK", yyyymm, serial
};

// The payments of an outsourcing order in number order (SupplierPayment's columns).
QVector<SupplierPayment> LoadOutsourcingPayments(Connection& conn, const QString& order);

// The number the next payment of `desk` takes on `today`; reserves nothing.
QString PreviewOutsourcingPaymentNumber(Connection& conn, OutsourcingDesk desk);

struct OutsourcingPaymentInput
{
    QString order {};   // wxsgd
    QDate date {};      // invalid: no date stored
    QString payer {};
    QString amountText {};   // as typed; a negative amount keeps its sign
    QString remark {};
};

// Stores one payment in one transaction on the locked order (payable: the order's charge jgzje);
// jieqing and bfjq rounded to `decimals` (halves away from zero).
SupplierPaymentResult SaveOutsourcingPayment(Connection& conn, const OutsourcingPaymentInput& input,
                                             OutsourcingDesk desk, int decimals);

// Deletes payment `paymentId` of `order` and sets the order's amounts from the payments left.
// Returns the amount given back (0 when the payment was gone).
double DeleteOutsourcingPayment(Connection& conn, const QString& order, const QString& paymentId, int decimals);

// ------------------------------------------------------------------ statement and summary

enum class OutsourcingSettledState { All, Open, Settled };

// The summary's statement over the audited orders (alias m of yw_wxgdMain) that meet
// `condition` (ours, its values bound by the caller): one row per firm with its place xh, khmc, ysk, yjsk,
// wsk and jzje, in firm order; the summary list reads it as it is.
QString OutsourcingSummaryStatement(const QString& condition);
// The term on m of a settled state (empty for All).
QString outsourcingSettledTerm(OutsourcingSettledState state);

}   // namespace qorv
