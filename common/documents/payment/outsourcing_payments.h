#pragma once
#include "common/documents/payment/payment_book.h"

#include "common/documents/payment/payment_book.h"
// Payments to outside firms for outsourcing orders: money rows of the kind "wxd" in
#include "common/documents/payment/payment_book.h"
// YW_receiveMeony against the order number (gdh = wxsgd), taken from the business library's
#include "common/documents/payment/payment_book.h"
// window ("FK" numbers) and from the finance library's ("WXFK" numbers) alike, which is one
#include "common/documents/payment/payment_book.h"
// ledger: both count every payment of the order.
#include "common/documents/payment/payment_book.h"
//
#include "common/documents/payment/payment_book.h"
//   const qorv::SupplierPaymentResult r = qorv::SaveOutsourcingPayment(
#include "common/documents/payment/payment_book.h"
//       conn, {.order = "WX2031070001", .date = day, .payer = "出纳", .amountText = "300"},
#include "common/documents/payment/payment_book.h"
//       qorv::OutsourcingDesk::Finance, priceDecimals);
#include "common/documents/payment/payment_book.h"
//
#include "common/documents/payment/payment_book.h"
// A save locks the order's header before it reads it, refuses an order missing, not audited or
#include "common/documents/payment/payment_book.h"
// settled and a total paid above the order's charge, draws its number under the month's lock and
#include "common/documents/payment/payment_book.h"
// sets the order's paid (jieqing) and unpaid (bfjq) amounts from the payments stored, never from
#include "common/documents/payment/payment_book.h"
// what a window showed; so two clerks paying one order at once, from either library, leave the
#include "common/documents/payment/payment_book.h"
// order's figures equal to the stored payments. The summary's statement computes its rows per
#include "common/documents/payment/payment_book.h"
// query.
#include "common/documents/payment/payment_book.h"

#include "common/documents/payment/payment_book.h"

#include "common/documents/payment/payment_book.h"
#include <QDate>
#include "common/documents/payment/payment_book.h"
#include <QString>
#include "common/documents/payment/payment_book.h"
#include <QVector>
#include "common/documents/payment/payment_book.h"

#include "common/documents/payment/payment_book.h"
namespace qorv {
#include "common/documents/payment/payment_book.h"

#include "common/documents/payment/payment_book.h"
class Connection;
#include "common/documents/payment/payment_book.h"

#include "common/documents/payment/payment_book.h"
// Which window pays: its payment numbers.
#include "common/documents/payment/payment_book.h"
enum class OutsourcingDesk {
#include "common/documents/payment/payment_book.h"
    Business,   // "FK", yyyymm, serial
#include "common/documents/payment/payment_book.h"
    Finance,   // "WXFK", yyyymm, serial
#include "common/documents/payment/payment_book.h"
};
#include "common/documents/payment/payment_book.h"

#include "common/documents/payment/payment_book.h"
// The payments of an outsourcing order in number order (SupplierPayment's columns).
#include "common/documents/payment/payment_book.h"
QVector<SupplierPayment> LoadOutsourcingPayments(Connection& conn, const QString& order);
#include "common/documents/payment/payment_book.h"

#include "common/documents/payment/payment_book.h"
// The number the next payment of `desk` takes on `today`; reserves nothing.
#include "common/documents/payment/payment_book.h"
QString PreviewOutsourcingPaymentNumber(Connection& conn, OutsourcingDesk desk);
#include "common/documents/payment/payment_book.h"

#include "common/documents/payment/payment_book.h"
struct OutsourcingPaymentInput
#include "common/documents/payment/payment_book.h"
{
#include "common/documents/payment/payment_book.h"
    QString order {};   // wxsgd
#include "common/documents/payment/payment_book.h"
    QDate date {};   // invalid: no date stored
#include "common/documents/payment/payment_book.h"
    QString payer {};
#include "common/documents/payment/payment_book.h"
    QString amountText {};   // as typed; a negative amount keeps its sign
#include "common/documents/payment/payment_book.h"
    QString remark {};
#include "common/documents/payment/payment_book.h"
};
#include "common/documents/payment/payment_book.h"

#include "common/documents/payment/payment_book.h"
// Stores one payment in one transaction on the locked order (payable: the order's charge jgzje);
#include "common/documents/payment/payment_book.h"
// jieqing and bfjq rounded to `decimals` (halves away from zero).
#include "common/documents/payment/payment_book.h"
SupplierPaymentResult SaveOutsourcingPayment(Connection& conn, const OutsourcingPaymentInput& input,
#include "common/documents/payment/payment_book.h"
                                             OutsourcingDesk desk, int decimals);
#include "common/documents/payment/payment_book.h"

#include "common/documents/payment/payment_book.h"
// Deletes payment `paymentId` of `order` and sets the order's amounts from the payments left.
#include "common/documents/payment/payment_book.h"
// Returns the amount given back (0 when the payment was gone).
#include "common/documents/payment/payment_book.h"
double DeleteOutsourcingPayment(Connection& conn, const QString& order, const QString& paymentId, int decimals);
#include "common/documents/payment/payment_book.h"

#include "common/documents/payment/payment_book.h"
// ------------------------------------------------------------------ statement and summary
#include "common/documents/payment/payment_book.h"

#include "common/documents/payment/payment_book.h"
enum class OutsourcingSettledState { All, Open, Settled };
#include "common/documents/payment/payment_book.h"

#include "common/documents/payment/payment_book.h"
// The summary's statement over the audited orders (alias m of yw_wxgdMain) that meet
#include "common/documents/payment/payment_book.h"
// `condition` (ours, its values bound by the caller): one row per firm with its place xh, khmc, ysk, yjsk,
#include "common/documents/payment/payment_book.h"
// wsk and jzje, in firm order; the summary list reads it as it is.
#include "common/documents/payment/payment_book.h"
QString OutsourcingSummaryStatement(const QString& condition);
#include "common/documents/payment/payment_book.h"
// The term on m of a settled state (empty for All).
#include "common/documents/payment/payment_book.h"
QString outsourcingSettledTerm(OutsourcingSettledState state);
#include "common/documents/payment/payment_book.h"

#include "common/documents/payment/payment_book.h"
}   // namespace qorv
#include "common/documents/payment/payment_book.h"
