#include "common/documents/settle/write_off.h"

#include "common/documents/accountset/operator_rights.h"
#include "common/documents/settle/settlement_writes.h"
#include "common/documents/stock/stock_document_checks.h"
#include "database/account/settlement_terms.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/statement_cache.h"
#include "platform/db/transaction.h"

#include <QSet>

#include <algorithm>

namespace qorv {

namespace {

using settlement_terms::receiptLineUntouchedByBills;
using settlement_terms::receiptLineWrittenOff;

// A cancellation gives back only lines a write-off took, never one a settlement bill settled or
// names. (A write-off takes a line no settlement bill touched and leaves its settled quantity
// empty, which marks it written off.)
const QString notByBill =
    QStringLiteral("NOT EXISTS (SELECT 1 FROM Kf_BalanceRelation r WHERE r.InOutMainID = Gy_InOutSub.InOutMainID "
                   "AND r.InOutSubID = Gy_InOutSub.InOutSubID)");

// Only lines of purchase receipts are marked.
const QString purchaseReceipt = QStringLiteral("1201");

QVector<ReceiptLineKey> distinctPairs(const QVector<ReceiptLineKey>& chosen)
{
    QVector<ReceiptLineKey> pairs = chosen;
    std::sort(pairs.begin(), pairs.end(), [](const ReceiptLineKey& a, const ReceiptLineKey& b) {
        return a.document != b.document ? a.document < b.document : a.line < b.line;
    });
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

// One statement of a mark: `set` on the lines of one receipt that are in an IN list of line ids
// and meet `condition`, its text kept for each length of the list.
struct MarkStatement
{
    QString set, condition;
    StatementCache<int, QString> texts;

    const QString& text(const Connection& conn, int length) const
    {
        return texts.of(conn, length, [&] {
            return QStringLiteral("UPDATE Gy_InOutSub SET %1 WHERE InOutMainID = ? AND InOutSubID IN (%2) AND %3")
                .arg(set, placeholders(length), condition);
        });
    }
};

// `statement` (after the values of its set, `values`) on the chosen lines (`pairs`, in order, each
// once) of the receipts in `receipts`: one conditional update of each receipt's lines, by its id
// and its line ids, writeOffPairsPerStatement lines at most, so that whatever plan the engine
// makes, it reads no line of another receipt. (A list of pairs OR'd in one statement had the
// engine test every pair against each line it read.) The list goes as long as it is, not filled
// up to a few lengths, so that the engine plans for the number of lines chosen. The number of
// lines changed.
qint64 markPairs(Connection& conn, const QVector<ReceiptLineKey>& pairs, const QSet<qint64>& receipts,
                 const MarkStatement& statement, const QVariantList& values)
{
    qint64 changed = 0;
    for (qsizetype first = 0, end = 0; first < pairs.size(); first = end) {
        const qint64 document = pairs.at(first).document;
        while (end < pairs.size() && pairs.at(end).document == document && end - first < writeOffPairsPerStatement)
            ++end;
        if (!receipts.contains(document))
            continue;
        QVariantList params = values;
        params.reserve(values.size() + 1 + (end - first));
        params << document;
        for (qsizetype i = first; i < end; ++i)
            params << pairs.at(i).line;
        changed += conn.exec(statement.text(conn, int(end - first)), params);
    }
    return changed;
}

struct NoRight
{ };
struct PeriodRefused
{
    QString message;
};

WriteOffOutcome mark(Connection& conn, const QVector<ReceiptLineKey>& chosen, const WriteOffRequest& request,
                     bool writeOff)
{
    const QVector<ReceiptLineKey> pairs = distinctPairs(chosen);
    if (pairs.isEmpty())
        return {{WriteOffOutcome::Refused, {}, 0, {}, WriteOffRefusal::Nothing}};
    WriteOffOutcome out;
    try {
        out.marked = withRetry(conn, [&] {
            Transaction tx(conn);
            settle::lockSettlementWriters(conn);
            QVector<qint64> documents;
            for (const ReceiptLineKey& k : pairs)
                if (documents.isEmpty() || documents.last() != k.document)
                    documents << k.document;
            // A receipt gone meanwhile has no line left to mark; the bill codes are read under the
            // lock, so a receipt's lines are marked only while it is a purchase receipt.
            const QSet<qint64> purchases = settle::lockReceiptHeadersOfBill(conn, documents, purchaseReceipt);
            if (RoleRight(conn, request.roleCode, request.rightKey, request.trimRight) != 1)
                throw NoRight {};
            qint64 changed = 0;
            if (writeOff) {
                int year = 0, period = 0;
                if (auto refusal = documentPeriodRefusal(conn, request.date, year, period))
                    throw PeriodRefused {*refusal};
                static const MarkStatement writeOffs {
                    QStringLiteral("BalanceDate = ?, BalanceYear = ?, BalancePeriod = ?, BalanceQuan = NULL"),
                    receiptLineUntouchedByBills(QStringLiteral("Gy_InOutSub")),
                    {}};
                changed = markPairs(conn, pairs, purchases, writeOffs, {request.date, year, period});
            } else {
                static const MarkStatement cancellations {
                    QStringLiteral("BalanceDate = NULL, BalanceYear = NULL, BalancePeriod = NULL"),
                    receiptLineWrittenOff(QStringLiteral("Gy_InOutSub")) + QStringLiteral(" AND ") + notByBill,
                    {}};
                changed = markPairs(conn, pairs, purchases, cancellations, {});
            }
            if (request.step)
                request.step();
            tx.commit();
            return changed;
        });
    } catch (const NoRight&) {
        return {{WriteOffOutcome::Refused, {}, 0, {}, WriteOffRefusal::NoRight}};
    } catch (const PeriodRefused& r) {
        return {{WriteOffOutcome::Refused, r.message, 0, {}, WriteOffRefusal::Period}};
    } catch (const DbError&) {
        return {{WriteOffOutcome::Failed, writeOffFailedText}};
    }
    out.message = writeOff ? writeOffDoneText : writeOffCancelledText;
    return out;
}

}   // namespace

QVector<WriteOffCandidate> writeOffCandidates(Connection& conn, WriteOffBasis basis, const QStringList& codes,
                                              bool settled)
{
    QStringList distinct;
    for (const QString& c : codes)
        if (!c.trimmed().isEmpty() && !distinct.contains(c.trimmed()))
            distinct << c.trimmed();
    QVector<WriteOffCandidate> out;
    if (distinct.isEmpty())
        return out;
    const QString column =
        basis == WriteOffBasis::BySupplier ? QStringLiteral("SupplierCode") : QStringLiteral("MNumber");
    QVariantList params;
    for (const QString& c : distinct)
        params << c;
    const QString marks = QStringList(distinct.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    const QString state = settled ? receiptLineWrittenOff(QStringLiteral("v"))
            + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Kf_BalanceRelation r "
                             "WHERE r.InOutMainID = v.InOutMainID AND r.InOutSubID = v.InOutSubID)")
                                  : receiptLineUntouchedByBills(QStringLiteral("v"));
    conn.eachRow(QStringLiteral("SELECT v.InOutMainID, v.InOutSubID, v.SupplierName, v.BillNum, v.EMoney, v.MNumber, "
                                "v.MName, v.FactReceiptQuan FROM KF_V_StockIn v WHERE v.%1 IN (%2) AND %3 "
                                "ORDER BY v.InOutMainID, v.InOutSubID")
                     .arg(column, marks, state),
                 params, [&](const Row& r) {
                     WriteOffCandidate c;
                     c.key = {r.toInt64(0), r.toInt64(1)};
                     c.supplierName = r.string(2).trimmed();
                     c.billNum = r.string(3).trimmed();
                     c.amount = r.toDouble(4);
                     c.material = r.string(5).trimmed();
                     c.materialName = r.string(6).trimmed();
                     c.quantity = r.toDouble(7);
                     out << c;
                 });
    return out;
}

WriteOffOutcome writeOffReceiptLines(Connection& conn, const QVector<ReceiptLineKey>& chosen,
                                     const WriteOffRequest& request)
{
    return mark(conn, chosen, request, true);
}

WriteOffOutcome cancelReceiptWriteOff(Connection& conn, const QVector<ReceiptLineKey>& chosen,
                                      const WriteOffRequest& request)
{
    return mark(conn, chosen, request, false);
}

}   // namespace qorv
