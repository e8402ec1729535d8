// The guards of a stored document of the stock document store: may it change or be deleted,
// may it be unaudited; as the store runs them on its locked header and as the windows ask them
// before they act.
#include "common/documents/stock/stock_store.h"
#include "database/procedures/audit_mark.h"
#include "common/documents/stock/stock_store_parts.h"

#include "common/documents/docstate/document_state.h"
#include "common/documents/values/failure_texts.h"
#include "database/account/settlement_terms.h"
#include "database/server/procedure_functions.h"
#include "platform/db/connection.h"
#include "platform/db/procedure_text.h"

namespace qorv {

using namespace stock_store_parts;

namespace {

bool filled(const Row& r, const char* column) { return !isBlankMark(r.string(column)); }

bool flagSet(const Row& r, const char* column) { return !r.isNull(column) && r.toBool(column); }

const QString headerState = QStringLiteral(
    "SELECT BillCode, KFChecker, CheckFlag, ChhsChecker, ChalkitupMan, OperType, RedBlueFlag, WhCode FROM Gy_InOutMain "
    "WHERE InOutMainID = ?");

std::optional<Why> changeRefusalOf(const StockPolicy& kind, const Row& h)
{
    if (!kind.changeRefusedText.isEmpty()) {
        if (filled(h, "KFChecker") || filled(h, "ChalkitupMan"))
            return Why {StockRefusalReason::AuditedOrPosted, kind.changeRefusedText};
    } else if (filled(h, "KFChecker")) {
        return Why {StockRefusalReason::Audited, QStringLiteral("该单据已审核确认,不能修改或删除!")};
    } else if (flagSet(h, "CheckFlag")) {
        return Why {StockRefusalReason::Closed, QStringLiteral("该单据已结帐,不能修改或删除!")};
    } else if (filled(h, "ChalkitupMan")) {
        return Why {StockRefusalReason::Posted, QStringLiteral("该单据在物料核算系统已经记帐,不能修改或删除!")};
    }
    if (kind.generatedOperTypes.contains(h.string("OperType").trimmed()))
        return Why {StockRefusalReason::Generated, QStringLiteral("该单据由其它业务生成,不能修改或删除!")};
    return std::nullopt;
}

// The change guard with the settlement's: a settled document keeps its lines.
std::optional<Why> changeRefusalOf(Connection& conn, const StockPolicy& kind, qint64 id, const Row& h)
{
    if (auto why = changeRefusalOf(kind, h))
        return why;
    if (kind.settled != SettledStops::Nothing && stockDocumentSettled(conn, id))
        return Why {StockRefusalReason::Settled, QStringLiteral("该单据已结算,不能修改或删除!")};
    return std::nullopt;
}

// The store's words of the unaudit's refusals, where the kind has none of its own; a refusal
// neither has (one the windows' unaudit does not ask: the month's) is the failed unaudit.
Why unauditRefusalWords(const StockPolicy& kind, const QString& refusal)
{
    if (const auto it = kind.unauditRefusalTexts.constFind(refusal); it != kind.unauditRefusalTexts.cend())
        return Why {it->reason, it->text};
    static const QHash<QString, Why> store {
        {QStringLiteral("settled"), {StockRefusalReason::Settled, QStringLiteral("该单据已结算,不能修改或删除!")}},
        {QStringLiteral("closed"), {StockRefusalReason::Closed, QStringLiteral("该单据已结帐,不能弃审!")}},
        {QStringLiteral("costed"),
         {StockRefusalReason::Costed, QStringLiteral("该单据在物料核算系统已经审核,不能修改或删除!")}},
        {QStringLiteral("posted"),
         {StockRefusalReason::Posted, QStringLiteral("该单据在物料核算系统已经记帐,不能修改或删除!")}},
    };
    return store.value(refusal, Why {StockRefusalReason::Failed, documentUnauditFailedText});
}

}   // namespace

namespace stock_store_parts {

std::optional<Why> unauditRefusalOf(Connection& conn, const StockPolicy& kind, qint64 id)
{
    // Which refusals a bill code takes, and in which order, is the procedure's, which the
    // server's guards of the mark and of a delete ask as well; inside a transaction the receipt
    // of a transfer's issue is read under its lock. The closed month is asked by the posting's
    // run, with the audit's check; a red copy of a charge-only settlement is refused as any
    // other document.
    static const ProcedureText& refusals = server::procedureText(QStringLiteral("stock_unaudit_refusal"));
    try {
        runProcedure(conn, refusals,
                     {{"id", id}, {"lockpartner", conn.inTransaction()}, {"month", false}, {"redcopies", false}});
    } catch (const ProcedureRefusal& r) {
        return unauditRefusalWords(kind, r.refusal());
    }
    return std::nullopt;
}

// A guard's refusal of a stored document shown as it is now.
StockOutcome overtakenBy(const Why& why)
{
    StockOutcome r = stockOvertaken(StockOutcome::Refused, why.text);
    r.why = why.reason;
    return r;
}

// The stored header of the kind, locked when `lock` (a missing one or one of another kind: none).
std::optional<Row> storedHeader(Connection& conn, const StockPolicy& kind, qint64 id, bool lock, RecordSet& keep)
{
    keep = lock ? conn.lockForUpdate(headerState, {id}) : conn.query(headerState, {id});
    if (keep.isEmpty() || keep.first().string("BillCode").trimmed() != kind.billCode)
        return std::nullopt;
    return keep.first();
}

// The stored document locked for a save over it or its delete, so that another clerk's audit or
// delete waits for this transaction or has already happened (it cannot slip in between the
// guard and the write); gone or refused by the change guard, a refusal is thrown.
void lockChangeable(Connection& conn, const StockPolicy& kind, qint64 id)
{
    RecordSet keep;
    const auto stored = storedHeader(conn, kind, id, true, keep);
    if (!stored)
        throw StockRefusal {stockOvertaken(StockOutcome::Missing, documentDeletedText)};
    if (auto why = changeRefusalOf(conn, kind, id, *stored))
        throw StockRefusal {overtakenBy(*why)};
}

}   // namespace stock_store_parts

namespace {

// What a guard (changeRefusalOf) finds of the stored header, read without a
// lock; nothing for a document that is not there.
using Guard = std::optional<Why> (*)(Connection&, const StockPolicy&, qint64, const Row&);
std::optional<Why> storedRefusal(Connection& conn, const StockPolicy& kind, qint64 id, Guard guard)
{
    RecordSet keep;
    const auto stored = storedHeader(conn, kind, id, false, keep);
    return stored ? guard(conn, kind, id, *stored) : std::nullopt;
}

}   // namespace

QString stockChangeRefusal(Connection& conn, const StockPolicy& kind, qint64 id)
{
    const auto why = storedRefusal(conn, kind, id, changeRefusalOf);
    return why ? why->text : QString();
}

std::optional<StockOutcome> stockChangeRefused(Connection& conn, const StockPolicy& kind, qint64 id)
{
    if (const auto why = storedRefusal(conn, kind, id, changeRefusalOf))
        return overtakenBy(*why);
    return std::nullopt;
}

bool stockDocumentSettled(Connection& conn, qint64 id)
{
    return conn.scalar(
                   QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM Kf_BalanceRelation WHERE InOutMainID = ?) "
                                  "OR EXISTS (SELECT 1 FROM Gy_InOutSub s WHERE s.InOutMainID = ? AND %1) "
                                  "THEN 1 ELSE 0 END")
                       .arg(settlement_terms::receiptLineWrittenOff(QStringLiteral("s"))),
                   {id, id})
               .toInt()
        == 1;
}

QString systemOperationRefusal(Connection& conn, const QString& operType)
{
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT useFlag FROM KF_Operation WHERE operationName = ?"), {operType.trimmed()}, 1);
    if (!rs.isEmpty() && flagSet(rs.first(), "useFlag"))
        return QStringLiteral("该单据由系统生成,不允许修改或删除!");
    return QString();
}

}   // namespace qorv
