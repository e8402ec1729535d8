/*
 * Stores and deletes payments for any document that describes itself as a PaymentBook. The book
 * supplies the table, the SQL and the callbacks; the code here fixes their order: lock the header,
 * test it, sum what is paid, change the money row, have the totals rewritten, commit. The header
 * lock comes first so that two payments on one document cannot both be measured against the same
 * earlier sum. Leaving before the commit, by return or exception, rolls the change back.
 */
#include "common/documents/payment/payment_book.h"
#include "database/procedures/audit_mark.h"

#include "common/documents/values/written_values.h"

#include "platform/compat/format.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

namespace qorv {

// With decimals 2 both sides are rounded to four places: 0.1 + 0.2, slightly over 0.3 as a double,
// is not above 0.3, while 0.3001 is.
bool moneyAbove(double a, double b, int decimals)
{
    return roundByFormat(a, decimals + 2) > roundByFormat(b, decimals + 2);
}

// An invalid date becomes a null string value, which is bound as SQL NULL rather than as empty
// text.
QVariant paymentDateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(QMetaType(QMetaType::QString));
}

// An empty kind leaves the skbz filter out, for tables whose rows are not divided by kind. The
// table name is put into the SQL text because a placeholder cannot stand for one, so it must come
// from code, not from input.
QVector<SupplierPayment> moneyRowsOf(Connection& conn, const QString& table, const QString& document,
                                     const QString& kind)
{
    QString sql = QStringLiteral("SELECT receiveID, gdh, Dmoney, Fdate, Sman, by1 FROM %1 WHERE gdh = ?").arg(table);
    QVariantList values {document.trimmed()};
    if (!kind.isEmpty()) {
        sql += QStringLiteral(" AND skbz = ?");
        values << kind;
    }
    QVector<SupplierPayment> rows;
    conn.eachRow(sql + QStringLiteral(" ORDER BY receiveID"), values, [&rows](const Row& r) {
        rows.append({r.string("receiveID").trimmed(), r.string("gdh").trimmed(),
                     r.isNull("Dmoney") ? 0 : r.toDouble("Dmoney"), r.string("Fdate").trimmed(),
                     r.string("Sman").trimmed(), r.string("by1").trimmed()});
    });
    return rows;
}

namespace {

// A payment whose paid total would not fit its column: refused as the amount's overflow.
SupplierPaymentResult paidTotalBeyondItsColumn()
{
    SupplierPaymentResult refused;
    refused.kind = refused.Refused;
    refused.why = PaymentRefusal::Unwritable;
    refused.message = valueRefusalText(ValueRefusalKind::OutOfRange, paidAmountBox);
    return refused;
}

// The refusal of a payment's typed values by the check of written values (written_values.h):
// the amount, the payer and the remark as `table` (YW_supReceiveMeony, YW_receiveMeony) keeps
// them; refusal None when all may be written.
SupplierPaymentResult paymentValueRefusal(const QString& table, double amount, const QString& payer,
                                          const QString& remark)
{
    SupplierPaymentResult r;
    // The payer and remark are tested trimmed, exactly as the insert writes them.
    if (const auto v = firstRefusedValue({{paidAmountBox, table, QStringLiteral("Dmoney"), amount},
                                          {payerBox, table, QStringLiteral("Sman"), payer.trimmed()},
                                          {moneyRemarkBox, table, QStringLiteral("by1"), remark.trimmed()}})) {
        r.kind = r.Refused;
        r.why = PaymentRefusal::Unwritable;
        r.message = v->message;
    }
    return r;
}

// A charge of NULL counts as 0, so against such a document a positive payment is over the payable
// amount.
double payableOf(const PaymentBook& book, const Row& header)
{
    return header.isNull(book.payableColumn) ? 0 : header.toDouble(book.payableColumn);
}

}   // namespace

// Refusals come back in the result with kind and why set. The typed values are tested before the
// transaction opens, so a bad entry never takes the header lock.
SupplierPaymentResult SaveBookPayment(Connection& conn, const PaymentBook& book, const PaymentRowInput& input,
                                      int decimals)
{
    SupplierPaymentResult result;
    const QString typed = input.amountText.trimmed();
    if (typed.isEmpty()) {
        result.kind = result.Refused;
        result.why = PaymentRefusal::EmptyAmount;
        return result;
    }
    const double amount = typedNumber(typed);
    if (SupplierPaymentResult r = paymentValueRefusal(book.moneyTable, amount, input.payer, input.remark); !r.ok())
        return r;
    // The result and the transaction are created inside the lambda, so a repeated attempt starts
    // from nothing and reads the header and the paid sum again.
    return withRetry(conn, [&] {
        SupplierPaymentResult r;
        Transaction tx(conn);
        const RecordSet head = conn.lockForUpdate(book.lockHeader, book.headerKeys);
        if (head.isEmpty()) {
            r.kind = r.Missing;
            r.why = PaymentRefusal::Missing;
            return r;
        }
        const Row& h = head.first();
        // The audit test precedes the settlement test, so a document that fails both is reported
        // as not audited.
        if (isBlankMark(h.string(book.checkerColumn))) {
            r.kind = r.Refused;
            r.why = PaymentRefusal::NotAudited;
            return r;
        }
        if (book.settled(h)) {
            r.kind = r.Refused;
            r.why = PaymentRefusal::Settled;
            return r;
        }
        r.payable = payableOf(book, h);
        // Summed before the insert, so the new amount is added by hand in the test below. With 800
        // payable and 300 paid, 500 passes and 500.01 is refused when decimals is 2.
        r.paidBefore = book.storedPaid();
        // Equal passes; compared at two places beyond the amounts' decimals so that sums of
        // decimal amounts do not tip over.
        if (moneyAbove(r.paidBefore + amount, r.payable, decimals)) {
            r.kind = r.Refused;
            r.why = PaymentRefusal::OverPayable;
            return r;
        }
        // Drawn only after the tests above have passed, so a refused payment uses up no number.
        r.paymentId = book.drawNumber();
        // A refund is a negative payment and is stored as one: the paid total and the row agree.
        QVariantList values {r.paymentId,
                             input.document,
                             r.payable,
                             r.paidBefore,
                             amount,
                             paymentDateOrNull(input.date),
                             input.payer.trimmed(),
                             input.remark.trimmed()};
        // The book's own values follow the eight fixed ones; insertSql must list its columns in
        // that same order.
        values += book.insertTail;
        conn.exec(book.insertSql, values);
        try {
            // Must follow the insert, because the callback sums the stored rows and has to find
            // the new one among them.
            book.setTotals(r.payable);
        } catch (const SumOutOfRangeError&) {
            return paidTotalBeyondItsColumn();   // the transaction rolls back
        }
        // Read back from the table rather than computed, and before the commit, while the header
        // is still locked.
        r.paidAfter = book.storedPaid();
        tx.commit();
        return r;
    });
}

double DeleteBookPayment(Connection& conn, const PaymentBook& book, const QString& amountSql, const QString& deleteSql,
                         const QVariantList& rowKeys)
{
    return withRetry(conn, [&] {
        Transaction tx(conn);
        // A missing header does not stop the deletion: the payment row still goes, and only the
        // rewriting of totals is skipped.
        const RecordSet head = conn.lockForUpdate(book.lockHeader, book.headerKeys);
        const QVariant amount = conn.scalar(amountSql, rowKeys);
        // NULL means no row matched the keys, for instance because the payment was already
        // deleted; nothing is changed and 0 is returned.
        if (amount.isNull())
            return 0.0;
        conn.exec(deleteSql, rowKeys);
        // Runs after the delete so that the new totals leave the removed payment out.
        if (!head.isEmpty())
            book.setTotals(payableOf(book, head.first()));
        tx.commit();
        return amount.toDouble();
    });
}

}   // namespace qorv
