#pragma once

// One save and one delete for the money rows paid against a locked header: the supplier payments
// of purchase receipts (YW_supReceiveMeony) and the payments of outsourcing orders (the "wxd" rows
// of YW_receiveMeony). A book says where its rows and its header are; the order of the refusals,
// the comparison with the payable and the totals written from the stored rows are the same for
// both.

#include "common/documents/docstate/outcome.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <functional>

namespace qorv {

class Connection;
class Row;

// The boxes a refused value of a payment is named by; the remark's is a receipt's too.
inline const QString paidAmountBox = QStringLiteral("本次付款");
inline const QString payerBox = QStringLiteral("付款人");
inline const QString moneyRemarkBox = QStringLiteral("备注");

// A money row as stored (YW_supReceiveMeony, YW_receiveMeony).
struct SupplierPayment
{
    QString receiveID;
    QString gdh;
    double Dmoney = 0;
    QString Fdate;
    QString Sman;
    QString by1;
};

// Unwritable: a value that may not be written (written_values.h); valueMessage says which.
enum class PaymentRefusal { None, EmptyAmount, OverPayable, Missing, NotAudited, Settled, Unwritable };

// Refused with why (Missing: the document paid is not there); Unwritable: the message is the
// check's, naming the box.
struct SupplierPaymentResult : Outcome<PaymentRefusal>
{
    QString paymentId {};
    double payable = 0;   // allMoney
    double paidBefore = 0;
    double paidAfter = 0;
};

// Money compared at the amounts' precision, two places beyond `decimals`: 0.1 + 0.2 is not above 0.3.
bool moneyAbove(double a, double b, int decimals);

// A money row's date as stored: "yyyy-MM-dd", a Null text when the date is invalid.
QVariant paymentDateOrNull(const QDate& d);

// The money rows `table` holds for document `document` (trimmed, the rows' gdh), in number order;
// with `kind`, only the rows of that kind (skbz). Texts trimmed, an amount NULL read as 0.
QVector<SupplierPayment> moneyRowsOf(Connection& conn, const QString& table, const QString& document,
                                     const QString& kind = {});

struct PaymentBook
{
    QString moneyTable;                    // the table whose columns the typed values must fit
    QString lockHeader;                    // the SELECT of the paid document's header, run with lockForUpdate()
    QVariantList headerKeys;               // its bound values
    const char* checkerColumn = nullptr;   // empty: not audited
    const char* payableColumn = nullptr;   // Null: nothing payable
    std::function<bool(const Row& header)> settled;
    std::function<double()> storedPaid;   // the total of the stored rows
    // Writes the header's paid and unpaid amounts from the stored rows inside the caller's
    // transaction; throws SumOutOfRangeError for a sum beyond its columns.
    std::function<void(double payable)> setTotals;
    std::function<QString()> drawNumber;   // the new row's number, drawn inside the transaction
    // The INSERT of a row: its values are the number, the document, the payable, the total paid
    // before, the amount, the date (Null when invalid), the payer, the remark, then `insertTail`.
    QString insertSql;
    QVariantList insertTail {};
};

struct PaymentRowInput
{
    QString document;     // trimmed: the number the rows carry in gdh
    QString amountText;   // as typed
    QDate date;
    QString payer;
    QString remark;
};

// Stores one row in one transaction on the locked header: refused for an empty amount, a value
// that may not be written, a header missing, not audited or settled, or a total paid above the
// payable (equal passes, at two places beyond `decimals`); then the header's totals.
SupplierPaymentResult SaveBookPayment(Connection& conn, const PaymentBook& book, const PaymentRowInput& input,
                                      int decimals);

// Deletes the rows `amountSql` sums and `deleteSql` removes, both bound to `rowKeys`, and sets the
// header's totals from the rows left. Returns the amount given back (0 when the row was gone).
double DeleteBookPayment(Connection& conn, const PaymentBook& book, const QString& amountSql, const QString& deleteSql,
                         const QVariantList& rowKeys);

}   // namespace qorv
