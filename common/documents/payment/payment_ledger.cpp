/*
 * Records money received on work orders and paid on purchase receipts, and sets or undoes the
 * settled marks of both. Saving or deleting a receipt first locks the work order's YW_printGD row,
 * then changes the rows of YW_receiveMeony, and last recomputes the header's totals from the rows
 * now stored, all before the commit. That order matters: a sum read before the lock or before the
 * row change would write stale totals. Supplier payments take their steps from payment_book.h, and
 * receiptBook supplies the tables, columns and callbacks. Leaving a transaction without a commit
 * is how refusals and previews store nothing.
 */
#include "common/documents/payment/payment_ledger.h"

#include "common/documents/payment/payment_book.h"

#include "common/documents/numbering/numbering.h"
#include "common/documents/values/written_values.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

#include <QMap>

#include <algorithm>

namespace qorv {

namespace {

// YW_receiveMeony also holds the "wxd" rows of outsourcing orders, so sums and deletions here
// filter on this kind. Without the filter, payments with the same gdh would count as receipts.
const QString kReceiptKind = QStringLiteral("scd");
const QString kReceiptPrefix = QStringLiteral("SK");
const QString kReceiptTable = QStringLiteral("YW_receiveMeony");
const QString kPaymentPrefix = QStringLiteral("GYFK");
const QString kPaymentTable = QStringLiteral("YW_supReceiveMeony");
const QString kIdColumn = QStringLiteral("receiveID");
// Gy_InOutMain is searched by BillCode and BillNum together when a payment is made; settling goes
// by InOutMainID instead.
const QString kPurchaseReceipt = QStringLiteral("1201");

// A number column that may hold a text (the work order's money columns are texts): its
// leading number, NULL and other texts 0.
double numberOf(const Row& r, const char* column)
{
    if (r.isNull(column))
        return 0;
    const QVariant v = r.value(column);
    if (v.typeId() == QMetaType::QString)
        return Val(v.toString().trimmed());
    return v.toDouble();
}

// Rounds first, so both forms carry the same value: 600 at two decimals is "600.00" with fixed
// decimals and "600" without.
QString headerAmountText(double value, const ReceiptRules& rules)
{
    const double v = roundByFormat(value, rules.headerDecimals);
    return rules.headerFixedDecimals ? Format(v, patternWithDecimals(QStringLiteral("##0."), rules.headerDecimals))
                                     : numberText(v);
}

// The number is compared as passed, so callers trim it first. COALESCE turns the sum over no rows
// into 0. Inside a transaction the sum includes rows the same connection has just inserted.
double storedReceived(Connection& conn, const QString& workOrder)
{
    return conn
        .scalar(QStringLiteral("SELECT COALESCE(SUM(Dmoney), 0) FROM YW_receiveMeony WHERE gdh = ? AND skbz = ?"),
                {workOrder, kReceiptKind})
        .toDouble();
}

// The work order's received and open amounts from its stored receipts.
void setWorkOrderTotals(Connection& conn, const QString& workOrder, double receivable, const ReceiptRules& rules)
{
    // Runs after the rows are inserted or deleted, since the sum is read here. With 1000
    // receivable and receipts of 600, jieqing becomes 600 and bfjq 400.
    const double received = storedReceived(conn, workOrder);
    conn.exec(QStringLiteral("UPDATE YW_printGD SET jieqing = ?, bfjq = ? WHERE scdh = ?"),
              {headerAmountText(received, rules), headerAmountText(receivable - received, rules), workOrder});
}

// Moves the work order's labour cost by `amount`; a work order without a summary row gets one.
// A cost beyond its column is refused (SumOutOfRangeError).
void addLabourCost(Connection& conn, const QString& workOrder, double amount)
{
    // The INSERT below has no range check of its own, so the amount alone is checked here; the
    // UPDATE checks the sum it returns.
    requireFitting({amount});
    if (execFitting(conn,
                    QStringLiteral("UPDATE yw_lrtjHZ SET rgcb = COALESCE(rgcb, 0) + ? WHERE scdh = ? RETURNING rgcb"),
                    {amount, workOrder})
        == 0)
        conn.exec(QStringLiteral("INSERT INTO yw_lrtjHZ (scdh, rgcb) VALUES (?, ?)"), {workOrder, amount});
}

}   // namespace

// ------------------------------------------------------------------ receipts of work orders

double CommissionRateFor(Connection& conn, int days, CommissionRule rule)
{
    // Only the first row counts, so the ORDER BY decides between overlapping bands. With bands
    // 1..30 and 31..60, a count of 0 matches nothing under Band, while BandOrNextAbove takes 1..30
    // because 1 is the lowest downNum not below 0.
    const RecordSet rs = rule == CommissionRule::BandOrNextAbove && days <= 0
        ? conn.query(QStringLiteral("SELECT tcbl FROM yw_yjkhbz WHERE downNum >= ? ORDER BY downNum, ID"), {days}, 1)
        : conn.query(QStringLiteral("SELECT tcbl FROM yw_yjkhbz WHERE downNum <= ? AND topNum >= ? ORDER BY ID"),
                     {days, days}, 1);
    // No band, or a band with a NULL rate, gives 0: the receipt is still stored, with no
    // commission.
    return rs.isEmpty() || rs.first().isNull("tcbl") ? 0.0 : rs.first().toDouble("tcbl");
}

QString PreviewReceiptNumber(Connection& conn)
{
    // Read under the lock a save takes, then given back: nothing is reserved.
    Transaction tx(conn);
    return DrawMonthlyNumber(conn, kReceiptPrefix, kReceiptTable, kIdColumn);
}

double ReceivedTotal(Connection& conn, const QString& workOrder) { return storedReceived(conn, workOrder.trimmed()); }

// Works in three passes: the typed input before any transaction, then every line against the
// locked work orders, then the writing. No row is inserted until all lines have passed the second
// pass, so a refusal there has nothing to undo.
WorkOrderReceiptResult SaveWorkOrderReceipt(Connection& conn, const WorkOrderReceiptInput& input,
                                            const ReceiptRules& rules)
{
    WorkOrderReceiptResult result;
    if (input.lines.isEmpty()) {
        result.kind = result.Refused;
        result.why = ReceiptRefusal::NoLines;
        return result;
    }
    // Goes over all lines before any value is checked, so an empty third line is reported ahead of
    // an unwritable first one. A typed "0" is not empty and passes here.
    for (int i = 0; i < input.lines.size(); ++i)
        if (input.lines.at(i).amountText.trimmed().isEmpty()) {
            result.kind = result.Refused;
            result.why = ReceiptRefusal::EmptyAmount;
            result.line = i + 1;
            return result;
        }
    // The receiver belongs to the receipt as a whole, so this refusal names no line.
    if (const auto v = refusedValue({receiverBox, kReceiptTable, QStringLiteral("Sman"), input.receiver.trimmed()})) {
        result.kind = result.Refused;
        result.why = ReceiptRefusal::Unwritable;
        result.message = v->message;
        return result;
    }
    for (int i = 0; i < input.lines.size(); ++i) {
        const WorkOrderReceiptLine& l = input.lines.at(i);
        // typedNumber is also what the total check and the INSERT use below, so the value checked
        // against the column is the value written.
        if (const auto v = firstRefusedValue(
                {{receivedAmountBox, kReceiptTable, QStringLiteral("Dmoney"), typedNumber(l.amountText)},
                 {moneyRemarkBox, kReceiptTable, QStringLiteral("by1"), l.remark.trimmed()}})) {
            result.kind = result.Refused;
            result.why = ReceiptRefusal::Unwritable;
            result.message = v->message;
            result.line = i + 1;
            return result;
        }
    }
    // The block may run more than once, so its result and maps are created inside it; a result
    // kept outside would collect the lines of a failed attempt too.
    return withRetry(conn, [&] {
        WorkOrderReceiptResult r;
        Transaction tx(conn);
        // The work orders are locked in number order, so two receipts over the same work orders
        // wait for each other instead of deadlocking.
        QStringList numbers;
        for (const WorkOrderReceiptLine& l : input.lines)
            numbers << l.workOrder.trimmed();
        // numbers stays parallel to input.lines, repeats included, while order holds each work
        // order once for locking. Lines for B, A, B give numbers B, A, B and order A, B.
        QStringList order = numbers;
        std::sort(order.begin(), order.end());
        order.erase(std::unique(order.begin(), order.end()), order.end());
        struct Head
        {
            bool found = false;
            double receivable = 0, received = 0;
            QDate due;
            bool salesman = false, audited = false, discounted = false;
        };
        QMap<QString, Head> heads;
        for (const QString& no : order) {
            const RecordSet rs = conn.lockForUpdate(
                QStringLiteral("SELECT yszj, jhrq, jbr, Checker, ifJZ, jzr FROM YW_printGD WHERE scdh = ?"), {no});
            Head h;
            if (!rs.isEmpty()) {
                const Row& row = rs.first();
                h.found = true;
                h.receivable = numberOf(row, "yszj");
                // Summed only once the header is locked. Receipt saves and deletions take the same
                // lock before they change rows, so this total holds until the commit.
                h.received = storedReceived(conn, no);
                if (!row.isNull("jhrq"))
                    h.due = row.dateTime("jhrq").date();
                h.salesman = !row.string("jbr").trimmed().isEmpty();
                h.audited = !row.string("Checker").trimmed().isEmpty();
                // Either mark is enough to refuse the receipt: the flag ifJZ or a name in jzr.
                h.discounted = (!row.isNull("ifJZ") && row.toBool("ifJZ")) || !row.string("jzr").trimmed().isEmpty();
            }
            // A missing work order goes in as well, with found false, so the refusal can name the
            // input line that asked for it.
            heads.insert(no, h);
        }
        // The checks on what is stored, line by line, a work order's lines adding up.
        QMap<QString, double> running;
        for (int i = 0; i < input.lines.size(); ++i) {
            const Head& h = heads[numbers.at(i)];
            const auto refuse = [&](ReceiptRefusal why) {
                // A missing work order gets an outcome kind of its own; the other reasons share
                // Refused and differ by why.
                r.kind = why == ReceiptRefusal::Missing ? r.Missing : r.Refused;
                r.why = why;
                r.line = i + 1;
                return r;
            };
            if (!h.found)
                return refuse(ReceiptRefusal::Missing);
            if (!h.audited)
                return refuse(ReceiptRefusal::NotAudited);
            if (h.discounted)
                return refuse(ReceiptRefusal::DiscountSettled);
            // Starts from the stored total and then carries the earlier lines of this receipt.
            // With 1000 receivable and 600 stored, two lines of 250 give 850, which passes, and
            // 1100, which is refused at the second line.
            const double before = running.value(numbers.at(i), h.received);
            const double amount = typedNumber(input.lines.at(i).amountText);
            if (moneyAbove(before + amount, h.receivable, rules.amountDecimals))
                return refuse(ReceiptRefusal::OverReceivable);
            running[numbers.at(i)] = before + amount;
        }
        // Drawn after the checks, so a refused receipt takes no number. All lines share it,
        // whatever their work orders.
        r.receiptId = DrawMonthlyNumber(conn, kReceiptPrefix, kReceiptTable, kIdColumn);
        // Builds up again line by line while writing, because running already holds the totals
        // after the last line. In the example of 600 stored and two lines of 250, the second row
        // records 850 as received before.
        QMap<QString, double> received;
        for (int i = 0; i < input.lines.size(); ++i) {
            const WorkOrderReceiptLine& l = input.lines.at(i);
            const QString& no = numbers.at(i);
            const Head& h = heads[no];
            WorkOrderReceiptLineResult lr;
            lr.receivable = h.receivable;
            lr.receivedBefore = received.value(no, h.received);
            lr.amount = typedNumber(l.amountText);
            int days = 0;
            // Positive when the receipt is later than the delivery date: due on the 10th and
            // received on the 25th is 15 days. Without both dates the count stays 0.
            if (h.due.isValid() && input.date.isValid())
                days = int(h.due.daysTo(input.date));
            lr.days = std::max(days, 0);
            // The rate is looked up with the signed count, while the stored count stops at 0. A
            // receipt five days early is stored as 0 days but searched as -5.
            lr.rate = CommissionRateFor(conn, days, rules.commission);
            // The commission is the amount's format: halves away from zero (12.50 at 1 % is 0.13).
            lr.commission = roundByFormat(lr.amount * lr.rate, rules.amountDecimals);
            // first() below relies on the second pass: the work order was found and its row is
            // still locked.
            const RecordSet names =
                conn.query(QStringLiteral("SELECT khmc, yjmc FROM YW_printGD WHERE scdh = ?"), {no});
            const double unpaidBefore = h.receivable - lr.receivedBefore;
            // The values are bound by position, so they must follow the column list: the receiver
            // goes to Sman, khmc to Smancode. With 1000 receivable and 600 received before,
            // account is 400 under accountIsUnpaid and 1000 otherwise.
            conn.exec(QStringLiteral("INSERT INTO YW_receiveMeony (receiveID, gdh, zje, account, Ymoney, Dmoney, by1, "
                                     "Fdate, Sman, Smancode, yjmc, skbz, hkzq, tcbl, tc) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {r.receiptId, no, h.receivable, rules.accountIsUnpaid ? unpaidBefore : h.receivable,
                       lr.receivedBefore, lr.amount, l.remark.trimmed(), paymentDateOrNull(input.date),
                       input.receiver.trimmed(), names.first().string("khmc").trimmed(),
                       names.first().string("yjmc").trimmed(), kReceiptKind, lr.days, lr.rate, lr.commission});
            received[no] = lr.receivedBefore + lr.amount;
            if (l.invoiced) {
                // On the locked work order: a flag changed since the window showed it is kept.
                QString sql = QStringLiteral("UPDATE YW_printGD SET ifkp = ? WHERE scdh = ?");
                QVariantList values {*l.invoiced ? QStringLiteral("是") : QStringLiteral("否"), no};
                // Compares only whether the stored flag is "是", so NULL, blank and "否" count
                // alike. If the window showed "否" and the row now holds "是", the CASE gives 1
                // against 0, no row is updated, and the receipt goes on regardless.
                if (l.invoicedShown) {
                    sql += QStringLiteral(" AND (CASE WHEN TRIM(COALESCE(ifkp, '')) = ? THEN 1 ELSE 0 END) = ?");
                    values << QStringLiteral("是") << (*l.invoicedShown ? 1 : 0);
                }
                conn.exec(sql, values);
            }
            if (rules.commissionToLabourCost && h.salesman) {
                try {
                    addLabourCost(conn, no, lr.commission);
                } catch (const SumOutOfRangeError&) {
                    // Said as the amount's overflow; the transaction rolls back.
                    WorkOrderReceiptResult refused;
                    // A fresh result, so the caller gets no receipt number or lines for a receipt
                    // that was not stored.
                    refused.kind = refused.Refused;
                    refused.why = ReceiptRefusal::Unwritable;
                    refused.message = valueRefusalText(ValueRefusalKind::OutOfRange, receivedAmountBox);
                    refused.line = i + 1;
                    return refused;
                }
            }
            r.lines.append(lr);
        }
        // Once per work order and after all rows are in, so several lines on the same work order
        // are summed together.
        for (const QString& no : order)
            setWorkOrderTotals(conn, no, heads[no].receivable, rules);
        // An exception from this callback leaves before the commit and undoes the receipt. Its
        // work can be repeated when the block is retried.
        if (rules.alsoInSave)
            rules.alsoInSave(conn);
        tx.commit();
        return r;
    });
}

namespace {

// The condition is joined to the SQL as it stands, so it must be a fixed text with placeholders;
// its values are bound after the kind, in the same order. The reads and the DELETE share it, so
// the amounts reported are those of the rows removed.
ReceiptDeleteResult deleteReceiptRows(Connection& conn, const QString& where, const QVariantList& values,
                                      const ReceiptRules& rules)
{
    return withRetry(conn, [&] {
        ReceiptDeleteResult d;
        Transaction tx(conn);
        // Read without a lock, only to learn which work order to lock, since a row id alone does
        // not tell.
        const RecordSet rows =
            conn.query(QStringLiteral("SELECT ID, gdh, Dmoney, tc FROM YW_receiveMeony WHERE skbz = ? AND ") + where,
                       QVariantList {kReceiptKind} + values);
        // Preset for both early returns: no row at first, or none left once the lock is held.
        d.kind = d.Missing;
        if (rows.isEmpty())
            return d;
        // The first row speaks for all, because both callers' conditions can match rows of one
        // work order only: a single ID, or a single gdh.
        const QString no = rows.first().string("gdh").trimmed();
        const RecordSet head =
            conn.lockForUpdate(QStringLiteral("SELECT yszj, ifJZ, jzr, jbr FROM YW_printGD WHERE scdh = ?"), {no});
        if (!head.isEmpty() && rules.deleteRefusedWhenDiscounted && !head.first().string("jzr").trimmed().isEmpty()) {
            d.kind = d.Refused;
            return d;
        }
        // Read again under the work order's lock: another clerk may have deleted it meanwhile.
        const RecordSet locked =
            conn.query(QStringLiteral("SELECT ID, Dmoney, tc FROM YW_receiveMeony WHERE skbz = ? AND ") + where,
                       QVariantList {kReceiptKind} + values);
        for (const Row& r : locked) {
            d.amount += r.isNull("Dmoney") ? 0 : r.toDouble("Dmoney");
            d.commission += r.isNull("tc") ? 0 : r.toDouble("tc");
        }
        if (locked.isEmpty())
            return d;
        conn.exec(QStringLiteral("DELETE FROM YW_receiveMeony WHERE skbz = ? AND ") + where,
                  QVariantList {kReceiptKind} + values);
        // Receipts whose work order no longer exists can still be deleted; there is just no header
        // to update.
        if (!head.isEmpty())
            setWorkOrderTotals(conn, no, numberOf(head.first(), "yszj"), rules);
        if (rules.commissionToLabourCost && d.commission != 0)
            execFitting(conn,
                        QStringLiteral("UPDATE yw_lrtjHZ SET rgcb = COALESCE(rgcb, 0) - ? WHERE scdh = ? "
                                       "RETURNING rgcb"),
                        {d.commission, no});
        d.kind = d.Done;
        tx.commit();
        return d;
    });
}

}   // namespace

ReceiptDeleteResult DeleteWorkOrderReceiptRow(Connection& conn, qint64 rowId, const ReceiptRules& rules)
{
    // The kind filter still applies, so the id of a "wxd" row comes back as Missing and that row
    // stays.
    return deleteReceiptRows(conn, QStringLiteral("ID = ?"), {rowId}, rules);
}

ReceiptDeleteResult DeleteWorkOrderReceipt(Connection& conn, const QString& workOrder, const QString& receiptId,
                                           const ReceiptRules& rules)
{
    // One receipt number can cover several work orders. The gdh limits the deletion to this one,
    // and the other work orders keep their rows under the same number.
    return deleteReceiptRows(conn, QStringLiteral("gdh = ? AND receiveID = ?"),
                             {workOrder.trimmed(), receiptId.trimmed()}, rules);
}

// ------------------------------------------------------------------ discount settlement

DiscountResult SettleDiscount(Connection& conn, const QString& workOrder, double amount, const QString& reason,
                              const QString& operatorName, int decimals)
{
    const QString no = workOrder.trimmed();
    return withRetry(conn, [&] {
        DiscountResult r;
        Transaction tx(conn);
        const RecordSet head =
            conn.lockForUpdate(QStringLiteral("SELECT yszj, jzr FROM YW_printGD WHERE scdh = ?"), {no});
        if (head.isEmpty()) {
            r.kind = r.Missing;
            r.why = DiscountRefusal::Missing;
            return r;
        }
        // Settled by another clerk since his window opened: his amount, reason and name stay.
        if (!head.first().string("jzr").trimmed().isEmpty()) {
            r.kind = r.Refused;
            r.why = DiscountRefusal::Settled;
            return r;
        }
        // Computed under the lock, so a receipt taken since the window opened is included. It is
        // set before the comparisons, so both amount refusals hand the current rest back to the
        // caller.
        r.unpaid = roundByFormat(numberOf(head.first(), "yszj") - storedReceived(conn, no), decimals);
        const double b = roundByFormat(amount, decimals);
        // This check and the next together demand equality at the compared precision. With 1000
        // receivable and 600 received the rest is 400: at two decimals 400.01 is AboveUnpaid,
        // 399.99 is BelowUnpaid, and 400 passes.
        if (moneyAbove(b, r.unpaid, decimals)) {
            r.kind = r.Refused;
            r.why = DiscountRefusal::AboveUnpaid;
            return r;
        }
        if (moneyAbove(r.unpaid, b, decimals)) {
            r.kind = r.Refused;
            r.why = DiscountRefusal::BelowUnpaid;
            return r;
        }
        // jieqing and bfjq are left alone: the discount is kept in jzje and does not count as
        // money received.
        conn.exec(QStringLiteral("UPDATE YW_printGD SET jzje = ?, jzyy = ?, jzr = ?, ifJZ = 1 WHERE scdh = ?"),
                  {b, reason.trimmed(), operatorName.trimmed(), no});
        tx.commit();
        return r;
    });
}

bool UndoDiscount(Connection& conn, const QString& workOrder)
{
    return withRetry(conn, [&] {
        Transaction tx(conn);
        // The test sits in the WHERE clause, so test and change are one step without a separate
        // lock. When two clerks undo at once, the second finds jzr empty, updates no row and gets
        // false.
        const int n = conn.exec(QStringLiteral("UPDATE YW_printGD SET jzje = 0, jzyy = '', jzr = '', ifJZ = 0 "
                                               "WHERE scdh = ? AND COALESCE(TRIM(jzr), '') <> ''"),
                                {workOrder.trimmed()});
        tx.commit();
        return n > 0;
    });
}

// ------------------------------------------------------------------ supplier payments

namespace {

// Needs no kind filter, unlike the work order sum, because this table holds supplier payments
// only. Refunds are negative rows and lower the total: 500 and -100 give 400.
double storedPaid(Connection& conn, const QString& receiptNo)
{
    return conn
        .scalar(QStringLiteral("SELECT COALESCE(SUM(Dmoney), 0) FROM YW_supReceiveMeony WHERE gdh = ?"), {receiptNo})
        .toDouble();
}

// The receipt's paid and unpaid amounts from its stored payments; a sum beyond the columns' range
// is refused (SumOutOfRangeError).
void setReceiptTotals(Connection& conn, const QString& receiptNo, double payable, int decimals)
{
    const double paid = storedPaid(conn, receiptNo);
    // Both amounts are checked before the UPDATE, so a sum out of range throws with the header
    // untouched. With 1000 payable and 400 paid they are 400 and 600.
    requireFitting({paid, payable - paid});
    conn.exec(QStringLiteral("UPDATE Gy_InOutMain SET jieqing = ?, bfjq = ? WHERE BillCode = ? AND BillNum = ?"),
              {roundByFormat(paid, decimals), roundByFormat(payable - paid, decimals), kPurchaseReceipt, receiptNo});
}

// Must select each column the book reads from the header: KFChecker, ifJZ and allMoney.
const QString kLockReceipt = QStringLiteral(
    "SELECT InOutMainID, KFChecker, ifJZ, allMoney FROM Gy_InOutMain WHERE BillCode = ? AND BillNum = ?");

// The purchase receipt's payments as a book: settled where ifJZ is 1.
PaymentBook receiptBook(Connection& conn, const QString& receiptNo, int decimals)
{
    // The members are filled by position, so they must follow the order in PaymentBook. insertTail
    // is left empty, which is why the INSERT has exactly the eight placeholders for the standard
    // values. The callbacks hold conn by reference and the receipt number by value, so a book must
    // not outlive its connection.
    return {kPaymentTable,
            kLockReceipt,
            {kPurchaseReceipt, receiptNo},
            "KFChecker",
            "allMoney",
            [](const Row& h) { return !h.isNull("ifJZ") && h.toDouble("ifJZ") == 1; },
            [&conn, receiptNo] { return storedPaid(conn, receiptNo); },
            [&conn, receiptNo, decimals](double payable) { setReceiptTotals(conn, receiptNo, payable, decimals); },
            [&conn] { return DrawMonthlyNumber(conn, kPaymentPrefix, kPaymentTable, kIdColumn); },
            QStringLiteral("INSERT INTO YW_supReceiveMeony (receiveID, gdh, account, Ymoney, Dmoney, Fdate, Sman, "
                           "by1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")};
}

}   // namespace

QVector<SupplierPayment> LoadSupplierPayments(Connection& conn, const QString& receiptNo)
{
    return moneyRowsOf(conn, kPaymentTable, receiptNo);
}

QString PreviewPaymentNumber(Connection& conn)
{
    // Never committed, so the drawn number is given back when tx ends, and a later save may draw
    // the same one.
    Transaction tx(conn);
    return DrawMonthlyNumber(conn, kPaymentPrefix, kPaymentTable, kIdColumn);
}

SupplierPaymentResult SaveSupplierPayment(Connection& conn, const SupplierPaymentInput& input, int decimals)
{
    // The trimmed number serves both as the header's key and as the gdh of the new row. If the two
    // differed, the totals would miss the payment.
    const QString no = input.receiptNo.trimmed();
    return SaveBookPayment(conn, receiptBook(conn, no, decimals),
                           {no, input.amountText, input.date, input.payer, input.remark}, decimals);
}

double DeleteSupplierPayment(Connection& conn, const QString& receiptNo, const QString& paymentId, int decimals)
{
    const QString no = receiptNo.trimmed();
    const QString id = paymentId.trimmed();
    // Both statements carry the same condition and are bound to the same keys, so the amount
    // returned belongs to exactly the rows deleted. The receipt number in it keeps a payment id
    // from reaching another receipt's rows.
    return DeleteBookPayment(
        conn, receiptBook(conn, no, decimals),
        QStringLiteral("SELECT SUM(Dmoney) FROM YW_supReceiveMeony WHERE gdh = ? AND receiveID = ?"),
        QStringLiteral("DELETE FROM YW_supReceiveMeony WHERE gdh = ? AND receiveID = ?"), {no, id});
}

namespace {

// The SQL passed in must test the current state in its WHERE clause, because an update of no row
// is read as "already so" or "not there". The id is passed separately for the count that tells
// these two apart.
SettleOutcome settleUpdate(Connection& conn, qint64 id, const QString& sql, const QVariantList& values)
{
    return withRetry(conn, [&] {
        Transaction tx(conn);
        if (conn.exec(sql, values) > 0) {
            tx.commit();
            return SettleOutcome::Done;
        }
        const bool exists =
            conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?"), {id}).toInt() > 0;
        return exists ? SettleOutcome::AlreadyInState : SettleOutcome::Missing;
    });
}

}   // namespace

SettleOutcome SettlePurchaseReceipt(Connection& conn, qint64 id, const QString& operatorName)
{
    // NULL and blank jzr both count as not settled, and a name already there is not overwritten.
    // Setting ifJZ to 1 is also what makes receiptBook report the receipt as settled, so further
    // payments are refused.
    return settleUpdate(conn, id,
                        QStringLiteral("UPDATE Gy_InOutMain SET jzr = ?, ifJZ = 1 "
                                       "WHERE InOutMainID = ? AND COALESCE(TRIM(jzr), '') = ''"),
                        {operatorName.trimmed(), id});
}

SettleOutcome UnsettlePurchaseReceipt(Connection& conn, qint64 id)
{
    // Clearing ifJZ opens the receipt to payments again; its paid and unpaid amounts are not
    // touched.
    return settleUpdate(conn, id,
                        QStringLiteral("UPDATE Gy_InOutMain SET jzr = '', ifJZ = 0 "
                                       "WHERE InOutMainID = ? AND COALESCE(TRIM(jzr), '') <> ''"),
                        {id});
}

}   // namespace qorv
