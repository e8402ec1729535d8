#include "common/documents/stock/other_stock.h"
#include "database/procedures/audit_mark.h"

#include "database/procedures/stock_posting.h"
#include "platform/db/connection.h"

#include <optional>

namespace qorv {

namespace {

// Whether the other generated document of the transfer that names `id` in `own` ("InMainId" or
// "OutMainId") is audited, its row locked inside a transaction; none when no transfer names it.
std::optional<bool> partnerAudited(Connection& conn, qint64 id, const char* own, const char* partner)
{
    const RecordSet t = conn.query(QStringLiteral("SELECT %1 FROM KF_MoveMain WHERE %2 = ? AND %2 <> 0")
                                       .arg(QLatin1String(partner), QLatin1String(own)),
                                   {id}, 1);
    if (t.isEmpty() || t.first().toInt64(0) == 0)
        return std::nullopt;
    const QString sql = QStringLiteral("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?");
    const RecordSet doc = conn.inTransaction() ? conn.lockForUpdate(sql, {t.first().toInt64(0)})
                                               : conn.query(sql, {t.first().toInt64(0)});
    if (doc.isEmpty())
        return std::nullopt;
    return !isBlankMark(doc.first().string(0));
}

// The transfer that made document `id` (named in its column `own`), its row locked: the audit of
// a transfer's receipt and the unaudit of its issue each lock the other document too, and the
// transfer's own audit and unaudit lock both after the transfer's row. Taken first, before the
// document's own row, it makes them run one after the other instead of locking the two
// documents in opposite orders.
void lockTransferOf(Connection& conn, qint64 id, const char* own)
{
    conn.lockForUpdate(
        QStringLiteral("SELECT MoveMainID FROM KF_MoveMain WHERE %1 = ? AND %1 <> 0").arg(QLatin1String(own)), {id});
}

}   // namespace

QString transferReceiptAuditRefusal(Connection& conn, qint64 receiptId)
{
    if (partnerAudited(conn, receiptId, "InMainId", "OutMainId") == false)
        return QStringLiteral("调拨出库单尚未审核,调拨入库单不能审核!");
    return {};
}

namespace {

// A kind of the store by its bill code and direction, kept by batch; its auxiliary cells by their
// layout codes: the unit, the numerator and the denominator of its rate.
StockPolicy kindOf(const char* billCode, StockFamily family, const char* assiUnit, const char* numerator,
                   const char* denominator)
{
    StockPolicy k = stockKind(QString::fromLatin1(billCode), family, BatchRule::ByBatch);
    k.columns.assiUnit = QString::fromLatin1(assiUnit);
    k.columns.rateNumerator = QString::fromLatin1(numerator);
    k.columns.rateDenominator = QString::fromLatin1(denominator);
    return k;
}

}   // namespace

const StockPolicy& otherReceiptPolicy()
{
    static const StockPolicy p = [] {
        StockPolicy k = kindOf("1203", StockFamily::Receipt, "013", "014", "016");
        k.generatedOperTypes = {QStringLiteral("调拨入库"), QStringLiteral("盘盈入库")};
        k.settled = SettledStops::Change;
        k.operBillNum = OperBillNumWhenEmpty::StoredKept;
        // A transfer's receipt waits for its issue.
        k.onAudit = [](Connection& c, const AuditedDocument& d, const StockContext&) -> QStringList {
            if (const QString why = transferReceiptAuditRefusal(c, d.id); !why.isEmpty())
                throw StockRefusal {stockRefusal(StockRefusalReason::KindGuard, why, OutcomeIcon::Information)};
            return {};
        };
        k.lockFirst = [](Connection& c, qint64 id, StockPosting direction) {
            if (direction == StockPosting::Audit)
                lockTransferOf(c, id, "InMainId");
        };
        k.auxiliaryCells = AuxiliaryCells::StoredOrNull;
        return k;
    }();
    return p;
}

const StockPolicy& otherIssuePolicy()
{
    static const StockPolicy p = [] {
        StockPolicy k = kindOf("1206", StockFamily::Issue, "014", "015", "013");
        k.generatedOperTypes = {QStringLiteral("调拨出库"), QStringLiteral("盘亏出库")};
        // A transfer's issue is not taken back while its receipt holds the goods.
        k.unauditRefusalTexts.insert(
            QStringLiteral("transfer_received"),
            {StockRefusalReason::KindGuard, QStringLiteral("调拨入库单已审核,调拨出库单不能弃审!")});
        k.lockFirst = [](Connection& c, qint64 id, StockPosting direction) {
            if (direction == StockPosting::Unaudit)
                lockTransferOf(c, id, "OutMainId");
        };
        k.auxiliaryCells = AuxiliaryCells::StoredOrNull;
        return k;
    }();
    return p;
}

}   // namespace qorv
