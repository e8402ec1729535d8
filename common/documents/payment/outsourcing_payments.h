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
// order's figures equal to the stored payments. The statement and the summary are read per call.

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

struct OutsourcingStatementConditions
{
    QDate from {}, to {};                  // payment dates; invalid: no bound
    QString order {}, payer {}, firm {};   // contained in gdh, Sman, wxdw; empty: no condition
};

struct OutsourcingStatementRow
{
    QString gdh, Fdate, wxdw, Sman;
    double jgzje = 0, Dmoney = 0;
};

// The payments to outside firms that meet the conditions, by order number (at most `limit`).
QVector<OutsourcingStatementRow> OutsourcingPaymentStatement(Connection& conn, const OutsourcingStatementConditions& c,
                                                             int limit = 10000);

enum class OutsourcingSettledState { All, Open, Settled };

struct OutsourcingSummaryConditions
{
    QDate from {}, to {};   // the orders' making dates; both or neither
    QString firm {};        // the outside firm; empty: every firm
    OutsourcingSettledState state = OutsourcingSettledState::All;
};

// One firm's figures over its audited orders.
struct OutsourcingSummaryRow
{
    QString khmc;      // the outside firm
    double ysk = 0;    // payable: the orders' charges
    double yjsk = 0;   // paid
    double wsk = 0;    // still to pay: payable less paid less what settlement left unpaid
    double jzje = 0;   // left unpaid by settlement
};

// The summary's statement over the audited orders (alias m of yw_wxgdMain) that meet
// `condition` (ours, its values bound by the caller): one row per firm with its place xh, khmc, ysk, yjsk,
// wsk and jzje, in firm order; the summary list reads it as it is.
QString OutsourcingSummaryStatement(const QString& condition);
// The term on m of a settled state (empty for All).
QString outsourcingSettledTerm(OutsourcingSettledState state);

// The summary by firm, computed at the call from the orders and their payments (no work table
// that another clerk's query could overwrite), in firm order. Exactly one of the two dates given
// fits no case and yields no rows.
QVector<OutsourcingSummaryRow> OutsourcingSummary(Connection& conn, const OutsourcingSummaryConditions& c,
                                                  int limit = 10000);

}   // namespace qorv
