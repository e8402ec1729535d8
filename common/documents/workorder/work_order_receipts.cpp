/*
 * Connects the receipts of a single work order to the shared payment ledger. Loading copies ledger
 * rows into plain receipt records, while saving and deleting pass the ledger one fixed set of
 * rules. A save wraps its entry as a one-line ledger input, then translates the ledger's refusal
 * reason into the message to show, or copies out the number, commission, rate and days.
 */
#include "common/documents/workorder/work_order_receipts.h"

#include "common/documents/payment/payment_book.h"
#include "common/documents/payment/payment_ledger.h"
#include "platform/db/connection.h"

namespace qorv {

namespace {

const QString kKind = QStringLiteral("scd");

// The business library's receipts: the band holding the day count, the row's account is the
// receivable, the header's amounts at the amount decimals, no labour cost.
ReceiptRules ordervaleRules(int amountDecimals)
{
    // The amount and header decimals are set together, so a receipt and the totals on the header
    // round alike.
    ReceiptRules r;
    r.commission = CommissionRule::Band;
    r.amountDecimals = amountDecimals;
    r.headerDecimals = amountDecimals;
    return r;
}

}   // namespace

QVector<WorkOrderReceipt> LoadReceipts(Connection& conn, const QString& number)
{
    QVector<WorkOrderReceipt> rows;
    for (const SupplierPayment& p : moneyRowsOf(conn, QStringLiteral("YW_receiveMeony"), number, kKind))
        rows.append({p.receiveID, p.gdh, p.Dmoney, p.Fdate, p.Sman});
    return rows;
}

std::optional<double> StoredReceivable(Connection& conn, const QString& number)
{
    const QVariant v = conn.scalar(QStringLiteral("SELECT yszj FROM YW_printGD WHERE scdh = ?"), {number.trimmed()});
    // A null value becomes "none" rather than 0, so a caller can tell a missing receivable from
    // one that is really zero.
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

QString NextReceiptNumber(Connection& conn) { return PreviewReceiptNumber(conn); }

QString emptyAmountMessage() { return QStringLiteral("本次收款不能为空"); }

QString overReceivableMessage() { return QStringLiteral("已收金额 与 本次实收金额 之和不能大于应收金额!"); }

ReceiptSaveResult SaveReceipt(Connection& conn, const ReceiptEntry& entry, int amountDecimals)
{
    // One receipt of one line through the payment ledger: the checks and totals come from what is
    // stored, under the work order's lock.
    WorkOrderReceiptInput in;
    in.date = entry.date;
    in.receiver = entry.receiver;
    // Only the work order and the amount text go into the line. The receivable and received texts
    // of the entry are not passed on, so outdated figures in a window have no influence on the
    // checks.
    in.lines = {{entry.workOrder, entry.amountText, QString(), std::nullopt, std::nullopt}};
    const WorkOrderReceiptResult r = SaveWorkOrderReceipt(conn, in, ordervaleRules(amountDecimals));
    ReceiptSaveResult result;
    if (!r.ok())
        result.kind = ReceiptSaveResult::Refused;
    switch (r.why) {
    case ReceiptRefusal::None: break;
    case ReceiptRefusal::NoLines:
    case ReceiptRefusal::EmptyAmount: result.message = emptyAmountMessage(); break;
    case ReceiptRefusal::OverReceivable: result.message = overReceivableMessage(); break;
    case ReceiptRefusal::Missing:
        result.message = QStringLiteral("可能原因：\n①该工单不存在。\n②该工单已被删除。");
        break;
    case ReceiptRefusal::NotAudited: result.message = QStringLiteral("该工单没有审核,不允许收款!"); break;
    case ReceiptRefusal::DiscountSettled: result.message = QStringLiteral("该工单已经优惠结帐,不允许收款!"); break;
    // This reason has no fixed wording here; the ledger's own message is handed through.
    case ReceiptRefusal::Unwritable: result.message = r.message; break;
    }
    // Leave before the lines are read: a refusal carries only its message, and first() needs a
    // list that is not empty.
    if (!r.ok())
        return result;
    result.receiptId = r.receiptId;
    // One line went in, so the first line's results are those of this receipt.
    result.commission = r.lines.first().commission;
    result.rate = r.lines.first().rate;
    result.days = r.lines.first().days;
    return result;
}

double DeleteReceipt(Connection& conn, const QString& workOrder, const QString& receiptId)
{
    // The caller gives no decimals, so the rules are built with two; of the ledger's result only
    // the amount is returned.
    return DeleteWorkOrderReceipt(conn, workOrder, receiptId, ordervaleRules(2)).amount;
}

}   // namespace qorv
