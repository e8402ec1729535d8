#include "common/documents/stock/stock_audit.h"

#include "common/documents/stock/stock_document_checks.h"
#include "common/documents/docstate/stored_version.h"
#include "database/procedures/audit_mark.h"
#include "database/procedures/stock_posting.h"
#include "database/server/procedure_functions.h"
#include "platform/db/connection.h"
#include "platform/db/statement_cache.h"

namespace qorv {

namespace {

// The header as the steps read it after the procedure marked it: where it posts and the kind's
// columns, in the same transaction (the owner's function answers no columns of its own).
const QString& markedHeaderRead(const Connection& conn, const QString& markColumns)
{
    static const StatementCache<QString, QString> reads;
    return reads.of(conn, markColumns, [&] {
        return QStringLiteral("SELECT TRIM(COALESCE(WhCode, '')) AS WhCode, TRIM(COALESCE(PrjCode, '')) AS PrjCode")
            + (markColumns.isEmpty() ? QString() : QStringLiteral(", ") + markColumns)
            + QStringLiteral(" FROM Gy_InOutMain WHERE InOutMainID = ?");
    });
}

// The same read before the mark, with the mark as stored (StoreMark), for lockForUpdate().
const QString& lockedHeaderRead(const Connection& conn, const QString& markColumns)
{
    static const StatementCache<QString, QString> reads;
    return reads.of(conn, markColumns, [&] {
        return QStringLiteral("SELECT TRIM(COALESCE(WhCode, '')) AS WhCode, TRIM(COALESCE(PrjCode, '')) AS PrjCode, "
                              "KFChecker AS StoreMark")
            + (markColumns.isEmpty() ? QString() : QStringLiteral(", ") + markColumns)
            + QStringLiteral(" FROM Gy_InOutMain WHERE InOutMainID = ?");
    });
}

// The mark, the closed-month check and, where `inside`, the posting: one procedure
// (stock_audit.sql, stock_unaudit.sql), on PostgreSQL one call of the owner's function. Answers
// Done where it marked, else why nothing was marked; a closed month throws.
StockAuditResult markAndPost(Connection& conn, const StockAudit& a, StockPosting direction, bool inside)
{
    try {
        const StockMarked m = a.mark           ? a.mark(conn, inside)
            : direction == StockPosting::Audit ? auditStockMark(conn, a.documentId, a.auditor, inside)
                                               : unauditStockMark(conn, a.documentId, inside, a.negativeStock);
        switch (m) {
        case StockMarked::Done: return StockAuditResult::Done;
        case StockMarked::NoDocument: return StockAuditResult::Missing;
        case StockMarked::AlreadyDone: break;
        }
        return direction == StockPosting::Audit ? StockAuditResult::AlreadyAudited : StockAuditResult::NotAudited;
    } catch (const ProcedureRefusal& r) {
        if (r.refusal() == QLatin1String("closedmonth"))
            throw PostingRefusedError(PostingRefusedError::ClosedMonth, closedMonthText);
        throw;
    }
}

StockAuditResult run(Connection& conn, const StockAudit& a, StockPosting direction)
{
    const bool audit = direction == StockPosting::Audit;
    // A check that must read current stock under lock before the posting (an issue's) runs
    // before the mark, on the header locked and the warehouse's posting lock taken as the
    // procedure takes them; then one call marks and posts, so that no document is ever marked
    // without its posting.
    const bool checkedFirst = audit && a.postStock && a.beforePosting;
    return withRetry(
        conn,
        [&] {
            Transaction tx(conn);
            if (a.lockFirst)
                a.lockFirst(conn);
            // The header's row handed to `marked`, valid for the rest of the run.
            RecordSet header;
            if (checkedFirst) {
                header = conn.lockForUpdate(lockedHeaderRead(conn, a.markColumns), {a.documentId});
                if (header.isEmpty())
                    return StockAuditResult::Missing;
                if (!isBlankMark(header.first().string("StoreMark")))
                    return StockAuditResult::AlreadyAudited;
                lockWarehouseForPosting(conn, header.first().string("WhCode"));
                if (a.marked)
                    a.marked(header.first());
                a.beforePosting(conn);
            }
            const StockAuditResult marked = markAndPost(conn, a, direction, a.postStock);
            if (marked != StockAuditResult::Done)
                return marked;
            if (!checkedFirst) {
                // The header is locked by the mark: its warehouse and the kind's columns hold
                // until the end.
                header = conn.query(markedHeaderRead(conn, a.markColumns), {a.documentId});
                if (a.marked)
                    a.marked(header.first());
            }
            if (a.alsoInTransaction)
                a.alsoInTransaction(conn);
            tx.commit();
            return StockAuditResult::Done;
        },
        a.retry);
}

}   // namespace

namespace {

// Where each kind of document keeps its header and its lines.
struct StoredTables
{
    QString header;   // the header by its id
    QString lines;    // the lines by the header's id, in their stored order
};

const StoredTables& storedTables(StoredDocumentKind kind)
{
    // By StoredDocumentKind, in its order.
    static const StoredTables tables[] = {
        {QStringLiteral("SELECT * FROM Gy_InOutMain WHERE InOutMainID = ?"),
         QStringLiteral("SELECT * FROM Gy_InOutSub WHERE InOutMainID = ? ORDER BY InOutSubID")},
        {QStringLiteral("SELECT * FROM Kf_InventoryMain WHERE InventoryMainId = ?"),
         QStringLiteral("SELECT * FROM Kf_InventorySub WHERE InventoryMainId = ? ORDER BY InventorySubId")},
    };
    return tables[int(kind)];
}

}   // namespace

QByteArray storedDocumentVersion(Connection& conn, qint64 id, StoredDocumentKind kind)
{
    const StoredTables& tables = storedTables(kind);
    return storedRowsVersion(conn, tables.header, tables.lines, id);
}

NegativeStock unauditStockRule(const StockOptions& options)
{
    if (options.KF_Allow != 1)
        return NegativeStock::Refused;
    return options.KF_Batch == 1 ? NegativeStock::RefusedForBatches : NegativeStock::Allowed;
}

StockAuditResult postStockAudit(Connection& conn, const StockAudit& audit)
{
    return run(conn, audit, StockPosting::Audit);
}

StockAuditResult postStockUnaudit(Connection& conn, const StockAudit& audit)
{
    return run(conn, audit, StockPosting::Unaudit);
}

bool storedInClosedMonth(Connection& conn, qint64 id)
{
    const RecordSet h =
        conn.query(QStringLiteral("SELECT kjYear, Period, TRIM(COALESCE(WhCode, '')) AS WhCode FROM Gy_InOutMain "
                                  "WHERE InOutMainID = ?"),
                   {id});
    if (h.isEmpty())
        return false;
    static const ProcedureText& closedMonth = server::procedureText(QStringLiteral("stock_closed_month"));
    try {
        runProcedure(conn, closedMonth,
                     {{"year", h.first().toInt("kjYear")},
                      {"period", h.first().toInt("Period")},
                      {"wh", h.first().string("WhCode")}});
    } catch (const ProcedureRefusal& r) {
        if (r.refusal() != QLatin1String("closedmonth"))
            throw;
        return true;
    }
    return false;
}

}   // namespace qorv
