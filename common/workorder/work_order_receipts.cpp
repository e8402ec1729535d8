/*
 * Keeps the receipts taken against a work order in YW_receiveMeony and carries the paid and open
 * amounts onto the order's row in YW_printGD. Saving and deleting both lock that row first and
 * change receipt and amounts in one transaction, so neither is stored without the other. The save
 * sums the stored receipts and draws its number itself, whatever its caller displayed. A refused
 * entry comes back as text in the result.
 */
#include "common/workorder/work_order_receipts.h"

#include "common/numbering/numbering.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

#include <QDateTime>

namespace qorv {

namespace {

// Written to skbz by the insert and required by the list, the sum and the delete, so receipts of
// another kind under the same gdh stay out of the figures.
const QString kKind = QStringLiteral("scd");
const QString kPrefix = QStringLiteral("SK");
const QString kTable = QStringLiteral("YW_receiveMeony");
const QString kColumn = QStringLiteral("receiveID");

double storedTotal(Connection &conn, const QString &number)
{
    return conn.scalar(QStringLiteral("SELECT COALESCE(SUM(Dmoney), 0) FROM YW_receiveMeony WHERE gdh = ? AND skbz = ?"),
                       {number, kKind})
        .toDouble();
}

// The header's amounts are texts; they are written as plain numbers rounded to the amount's
// decimals.
QString amountText(double value, int decimals)
{
    return numberText(Round(value, decimals));
}

} // namespace

QVector<WorkOrderReceipt> LoadReceipts(Connection &conn, const QString &number)
{
    QVector<WorkOrderReceipt> rows;
    conn.forEachRow(QStringLiteral("SELECT receiveID, gdh, Dmoney, Fdate, Sman FROM YW_receiveMeony "
                                   "WHERE gdh = ? AND skbz = ? ORDER BY receiveID"),
                    {number.trimmed(), kKind}, [&rows](const Row &r) {
                        WorkOrderReceipt w;
                        w.receiveID = r.string("receiveID").trimmed();
                        w.gdh = r.string("gdh").trimmed();
                        // A null amount counts as 0; SUM in storedTotal skips nulls too, so both
                        // totals agree.
                        w.Dmoney = r.isNull("Dmoney") ? 0 : r.toDouble("Dmoney");
                        w.Fdate = r.string("Fdate").trimmed();
                        w.Sman = r.string("Sman").trimmed();
                        rows.append(w);
                        return true;
                    });
    return rows;
}

double ReceiptsTotal(const QVector<WorkOrderReceipt> &rows)
{
    double sum = 0;
    for (const WorkOrderReceipt &r : rows)
        sum += r.Dmoney;
    return sum;
}

QString NextReceiptNumber(Connection &conn, const QDate &today)
{
    // Read under the same lock a save takes, then given back: nothing is reserved.
    Transaction tx(conn);
    return NextMonthlyNumber(conn, kPrefix, kTable, kColumn, today);
}

double CommissionRate(Connection &conn, int days)
{
    // Both ends of a band are included and the lowest ID wins: with bands 0 to 30 and 30 to 60,
    // day 30 takes the one entered with the lower ID. Without a matching band the rate is 0. The
    // rate is a factor, 0.01 for 1 %.
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT tcbl FROM yw_yjkhbz WHERE downNum <= ? AND topNum >= ? ORDER BY ID"), {days, days}, 1);
    return rs.isEmpty() || rs.first().isNull("tcbl") ? 0.0 : rs.first().toDouble("tcbl");
}

QString emptyAmountMessage()
{
    return QStringLiteral("本次收款不能为空");
}

QString overReceivableMessage()
{
    return QStringLiteral("已收金额 与 本次实收金额 之和不能大于应收金额!");
}

ReceiptSaveResult SaveReceipt(Connection &conn, const ReceiptEntry &entry, const QDate &today, int amountDecimals)
{
    ReceiptSaveResult result;
    const QString amountTyped = entry.amountText.trimmed();
    // Only a blank text is refused here; a typed 0 goes on to the comparison.
    if (amountTyped.isEmpty()) {
        result.refusal = emptyAmountMessage();
        return result;
    }
    const QString no = entry.workOrder.trimmed();
    const double amount = Val(amountTyped);
    const double receivable = Val(entry.receivableText.trimmed());
    const double shown = Val(entry.receivedText.trimmed());
    // A comparison at the amounts' precision: 0.1 + 0.2 does not exceed 0.3.
    const auto above = [amountDecimals](double a, double b) {
        // With 2 amount decimals the comparison runs at 4, so 100.004 still exceeds 100 while
        // binary noise does not.
        return Round(a, amountDecimals + 2) > Round(b, amountDecimals + 2);
    };
    // A first check on the displayed figures, made before any transaction is opened: 600 received
    // plus 500 against 1000 receivable is refused.
    if (above(shown + amount, receivable)) {
        result.refusal = overReceivableMessage();
        return result;
    }
    return withRetry(conn, [&] {
        ReceiptSaveResult r;
        Transaction tx(conn);
        // The lock makes a second save on the same order wait, so the sum read next cannot go
        // stale before the insert.
        const RecordSet head = conn.lockForUpdate(QStringLiteral("SELECT jhrq FROM YW_printGD WHERE scdh = ?"), {no});
        // What is stored counts, not what the window showed: another clerk may have taken a
        // receipt meanwhile.
        const double received = storedTotal(conn, no);
        if (above(received + amount, receivable)) {
            r.refusal = overReceivableMessage();
            return r;
        }
        int days = 0;
        if (!head.isEmpty() && !head.first().isNull("jhrq")) {
            const QDate due = head.first().dateTime("jhrq").date();
            if (due.isValid() && entry.date.isValid())
                days = int(due.daysTo(entry.date));
        }
        // Counted from jhrq to the receipt date: due on the 1st and paid on the 11th is 10. An
        // earlier payment is recorded as 0 days.
        r.days = days >= 0 ? days : 0;
        r.rate = CommissionRate(conn, days);
        // The commission is the amount's format with the amount decimals: halves go away from
        // zero (12.50 at 1 % is 0.13), not to the even digit.
        r.commission = roundByFormat(amount * r.rate, amountDecimals);
        r.receiptId = NextMonthlyNumber(conn, kPrefix, kTable, kColumn, today);
        // Ymoney takes the total before this receipt, Dmoney the receipt itself.
        conn.exec(QStringLiteral("INSERT INTO YW_receiveMeony (receiveID, gdh, account, Ymoney, Dmoney, Fdate, Sman, "
                                 "skbz, hkzq, tcbl, tc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {r.receiptId, no, receivable, received, amount, entry.date.toString(QStringLiteral("yyyy-MM-dd")),
                   entry.receiver.trimmed(), kKind, r.days, r.rate, r.commission});
        // Both amounts are rebuilt from the sum, not adjusted: receivable 1000, received 600 and a
        // receipt of 250 give jieqing 850 and bfjq 150.
        conn.exec(QStringLiteral("UPDATE YW_printGD SET jieqing = ?, bfjq = ? WHERE scdh = ?"),
                  {amountText(received + amount, amountDecimals),
                   amountText(receivable - amount - received, amountDecimals), no});
        tx.commit();
        return r;
    });
}

double DeleteReceipt(Connection &conn, const QString &workOrder, const QString &receiptId)
{
    const QString no = workOrder.trimmed();
    const QString id = receiptId.trimmed();
    return withRetry(conn, [&] {
        Transaction tx(conn);
        const RecordSet head =
            conn.lockForUpdate(QStringLiteral("SELECT jieqing, bfjq FROM YW_printGD WHERE scdh = ?"), {no});
        const RecordSet row = conn.query(
            QStringLiteral("SELECT Dmoney FROM YW_receiveMeony WHERE gdh = ? AND receiveID = ? AND skbz = ?"),
            {no, id, kKind});
        double amount = 0;
        // Adds up whatever the query matched, because the delete below removes by the same
        // condition.
        for (const Row &r : row)
            amount += r.isNull("Dmoney") ? 0 : r.toDouble("Dmoney");
        if (row.isEmpty())
            return 0.0;
        conn.exec(QStringLiteral("DELETE FROM YW_receiveMeony WHERE gdh = ? AND receiveID = ? AND skbz = ?"),
                  {no, id, kKind});
        if (!head.isEmpty()) {
            // Here the stored texts are adjusted by the deleted amount: 850 and 150 less a receipt
            // of 250 become 600 and 400.
            const double jieqing = Val(head.first().string("jieqing"));
            const double bfjq = Val(head.first().string("bfjq"));
            conn.exec(QStringLiteral("UPDATE YW_printGD SET jieqing = ?, bfjq = ? WHERE scdh = ?"),
                      {numberText(jieqing - amount), numberText(bfjq + amount), no});
        }
        tx.commit();
        return amount;
    });
}

} // namespace qorv
