#include "common/documents/settle/write_off.h"

#include "common/documents/accountset/operator_rights.h"
#include "common/documents/settle/settlement_writes.h"
#include "common/documents/stock/stock_document_checks.h"
#include "database/account/settlement_terms.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

#include <QSet>

#include <algorithm>

namespace qorv {

namespace {

using settlement_terms::receiptLineUntouchedByBills;
using settlement_terms::receiptLineWrittenOff;

// Lines of purchase receipts only. A write-off takes a line no settlement bill touched and leaves
// its settled quantity empty, which marks it written off; a cancellation gives back only such
// lines, never one a settlement bill settled.
const QString purchaseLine = QStringLiteral(
    "EXISTS (SELECT 1 FROM Gy_InOutMain h WHERE h.InOutMainID = Gy_InOutSub.InOutMainID AND h.BillCode = '1201')");
const QString notByBill =
    QStringLiteral("NOT EXISTS (SELECT 1 FROM Kf_BalanceRelation r WHERE r.InOutMainID = Gy_InOutSub.InOutMainID "
                   "AND r.InOutSubID = Gy_InOutSub.InOutSubID)");

QVector<ReceiptLineKey> distinctPairs(const QVector<ReceiptLineKey>& chosen)
{
    QVector<ReceiptLineKey> pairs = chosen;
    std::sort(pairs.begin(), pairs.end(), [](const ReceiptLineKey& a, const ReceiptLineKey& b) {
        return a.document != b.document ? a.document < b.document : a.line < b.line;
    });
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

// `set` (with its values) on the chosen lines that meet `condition`, a statement per
// writeOffPairsPerStatement pairs; the number of lines changed.
qint64 markPairs(Connection& conn, const QVector<ReceiptLineKey>& pairs, const QString& set, const QVariantList& values,
                 const QString& condition)
{
    qint64 changed = 0;
    for (qsizetype first = 0; first < pairs.size(); first += writeOffPairsPerStatement) {
        const qsizetype last = std::min<qsizetype>(pairs.size(), first + writeOffPairsPerStatement);
        QString terms;
        QVariantList params = values;
        params.reserve(values.size() + 2 * (last - first));
        for (qsizetype i = first; i < last; ++i) {
            terms += i == first ? QStringLiteral("(InOutMainID = ? AND InOutSubID = ?)")
                                : QStringLiteral(" OR (InOutMainID = ? AND InOutSubID = ?)");
            params << pairs.at(i).document << pairs.at(i).line;
        }
        changed +=
            conn.exec(QStringLiteral("UPDATE Gy_InOutSub SET %1 WHERE (%2) AND %3").arg(set, terms, condition), params);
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
                documents << k.document;
            // A receipt gone meanwhile has no line left to mark.
            settle::lockReceiptHeaders(conn, documents);
            if (RoleRight(conn, request.roleCode, request.rightKey, request.trimRight) != 1)
                throw NoRight {};
            qint64 changed = 0;
            if (writeOff) {
                int year = 0, period = 0;
                if (auto refusal = documentPeriodRefusal(conn, request.date, year, period))
                    throw PeriodRefused {*refusal};
                changed =
                    markPairs(conn, pairs,
                              QStringLiteral("BalanceDate = ?, BalanceYear = ?, BalancePeriod = ?, BalanceQuan = NULL"),
                              {request.date, year, period},
                              receiptLineUntouchedByBills(QStringLiteral("Gy_InOutSub")) + QStringLiteral(" AND ")
                                  + purchaseLine);
            } else {
                changed = markPairs(conn, pairs,
                                    QStringLiteral("BalanceDate = NULL, BalanceYear = NULL, BalancePeriod = NULL"), {},
                                    receiptLineWrittenOff(QStringLiteral("Gy_InOutSub")) + QStringLiteral(" AND ")
                                        + purchaseLine + QStringLiteral(" AND ") + notByBill);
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
