/*
 * Fits outsourcing orders to the shared payment book and builds the per-firm summary statement.
 * orderBook describes the order's header, its money rows and how its totals are written; saving
 * and deleting pass that description to SaveBookPayment and DeleteBookPayment, which run the
 * transaction and call back into the functions here. An order's paid amount is summed afresh from
 * its "wxd" rows each time, and jieqing and bfjq on the header are copies written from that sum.
 */
#include "common/documents/payment/outsourcing_payments.h"

#include "common/documents/payment/payment_book.h"

#include "common/documents/numbering/numbering.h"
#include "platform/compat/format.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"

namespace qorv {

namespace {

// Stored in skbz on insert and used as a filter on each read and delete here. The summary
// statement spells the same value out as a literal, so the two must change together.
const QString kKind = QStringLiteral("wxd");
const QString kMoneyTable = QStringLiteral("YW_receiveMeony");
const QString kNumberColumn = QStringLiteral("receiveID");

QString prefixOf(OutsourcingDesk desk)
{
    return desk == OutsourcingDesk::Finance ? QStringLiteral("WXFK") : QStringLiteral("FK");
}

// The month's numbers of one desk only: "FK..." is not a prefix of "WXFK...", and the work
// orders' receipts ("SK...") share the table.
QString nextNumber(Connection& conn, OutsourcingDesk desk)
{
    return DrawMonthlyNumber(conn, prefixOf(desk), kMoneyTable, kNumberColumn);
}

// An order without payments gives 0, not NULL. Read on the caller's connection, so inside a save
// it already counts the row just inserted.
double storedPaid(Connection& conn, const QString& order)
{
    return conn
        .scalar(QStringLiteral("SELECT COALESCE(SUM(Dmoney), 0) FROM YW_receiveMeony WHERE gdh = ? AND skbz = ?"),
                {order, kKind})
        .toDouble();
}

// The order's paid and unpaid amounts from its stored payments, inside the caller's transaction;
// a sum beyond the columns' range is refused (SumOutOfRangeError).
void setOrderTotals(Connection& conn, const QString& order, double payable, int decimals)
{
    const double paid = storedPaid(conn, order);
    // Tested before the update, so a sum that does not fit leaves by exception with the header
    // untouched; SaveBookPayment turns that exception into a refusal.
    requireFitting({paid, payable - paid});
    // With a charge of 800 and payments of 300, jieqing becomes 300 and bfjq 500. Each is rounded
    // from the unrounded sum, not one from the other.
    conn.exec(QStringLiteral("UPDATE yw_wxgdMain SET jieqing = ?, bfjq = ? WHERE wxsgd = ?"),
              {roundByFormat(paid, decimals), roundByFormat(payable - paid, decimals), order});
}

// Has to select each column the book reads from the locked row: Checker, ifJZ and jgzje.
const QString kLockOrder = QStringLiteral("SELECT Checker, ifJZ, jgzje FROM yw_wxgdMain WHERE wxsgd = ?");

// The order's payments as a book: settled where ifJZ is 1 as a whole number; `desk` draws the
// numbers.
PaymentBook orderBook(Connection& conn, const QString& order, int decimals, OutsourcingDesk desk)
{
    // The values are matched to PaymentBook's members by position. The lambdas copy the order
    // number but hold the connection by reference, so the book must not outlive it. In the insert,
    // SaveBookPayment supplies the first eight values and the closing {kKind} the ninth, skbz.
    return {kMoneyTable,
            kLockOrder,
            {order},
            "Checker",
            "jgzje",
            [](const Row& h) { return !h.isNull("ifJZ") && h.toInt("ifJZ") == 1; },
            [&conn, order] { return storedPaid(conn, order); },
            [&conn, order, decimals](double payable) { setOrderTotals(conn, order, payable, decimals); },
            [&conn, desk] { return nextNumber(conn, desk); },
            QStringLiteral("INSERT INTO YW_receiveMeony (receiveID, gdh, account, Ymoney, Dmoney, Fdate, Sman, "
                           "by1, skbz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {kKind}};
}

}   // namespace

QVector<SupplierPayment> LoadOutsourcingPayments(Connection& conn, const QString& order)
{
    return moneyRowsOf(conn, kMoneyTable, order, kKind);
}

QString PreviewOutsourcingPaymentNumber(Connection& conn, OutsourcingDesk desk)
{
    // Never committed: the transaction ends with this function and rolls back, so whatever drawing
    // the number wrote is undone.
    Transaction tx(conn);
    return nextNumber(conn, desk);
}

SupplierPaymentResult SaveOutsourcingPayment(Connection& conn, const OutsourcingPaymentInput& input,
                                             OutsourcingDesk desk, int decimals)
{
    // Trimmed once, because the same text is both the key of the header lock and the gdh stored in
    // the payment row.
    const QString order = input.order.trimmed();
    return SaveBookPayment(conn, orderBook(conn, order, decimals, desk),
                           {order, input.amountText, input.date, input.payer, input.remark}, decimals);
}

double DeleteOutsourcingPayment(Connection& conn, const QString& order, const QString& paymentId, int decimals)
{
    const QString no = order.trimmed();
    const QString id = paymentId.trimmed();
    // The desk passed here has no effect, since deleting draws no number. Both statements take the
    // same three keys in the same order. The SUM stays without COALESCE on purpose of the book's
    // test: NULL tells it that no such payment is stored.
    return DeleteBookPayment(
        conn, orderBook(conn, no, decimals, OutsourcingDesk::Business),
        QStringLiteral("SELECT SUM(Dmoney) FROM YW_receiveMeony WHERE gdh = ? AND receiveID = ? AND skbz = ?"),
        QStringLiteral("DELETE FROM YW_receiveMeony WHERE gdh = ? AND receiveID = ? AND skbz = ?"), {no, id, kKind});
}

// ------------------------------------------------------------------ statement and summary

QString outsourcingSettledTerm(OutsourcingSettledState state)
{
    switch (state) {
    case OutsourcingSettledState::Open: return QStringLiteral("m.ifJZ = 0");
    case OutsourcingSettledState::Settled: return QStringLiteral("m.ifJZ = 1");
    case OutsourcingSettledState::All: break;
    }
    // The empty term for All adds no restriction when it is passed on as the summary's condition.
    return QString();
}

// An open order with charge 800 and 300 paid adds ysk 800, yjsk 300, wsk 500 and jzje 0 to its
// firm; once settled, the 500 moves to jzje and wsk becomes 0. Payments are summed in a subquery
// per order, so several payments do not multiply the charge. The condition is inserted as SQL
// text, in parentheses so that an OR inside it cannot bypass the audit test.
QString OutsourcingSummaryStatement(const QString& condition)
{
    // Per order its charge, its payments and what settlement left unpaid; then per firm.
    return QStringLiteral(
               "SELECT ROW_NUMBER() OVER (ORDER BY khmc) AS xh, khmc, SUM(due) AS ysk, SUM(paid) AS yjsk, SUM(due - "
               "paid - jzje) AS wsk, SUM(jzje) AS jzje FROM (SELECT TRIM(COALESCE(m.wxdw, '')) AS khmc, "
               "COALESCE(m.jgzje, 0) AS due, o.paid, CASE WHEN m.ifJZ = 1 THEN COALESCE(m.jgzje, 0) - o.paid "
               "ELSE 0 END AS jzje FROM yw_wxgdMain m JOIN (SELECT x.wxsgd, (SELECT COALESCE(SUM(r.Dmoney), 0) "
               "FROM YW_receiveMeony r WHERE r.gdh = x.wxsgd AND r.skbz = 'wxd') AS paid FROM yw_wxgdMain x) o "
               "ON o.wxsgd = m.wxsgd WHERE TRIM(COALESCE(m.Checker, '')) <> ''%1) s GROUP BY khmc ORDER BY khmc")
        .arg(condition.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + condition + QStringLiteral(")"));
}

}   // namespace qorv
