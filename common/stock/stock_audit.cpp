/*
 * Marks a stock document's header as audited or unaudited, posts it to stock and runs the caller's
 * further steps, all in one transaction. Both entry points share run, where the direction picks
 * the header statement, the way of posting and the result for a header that could not be marked.
 */
#include "common/stock/stock_audit.h"

#include "database/procedures/stock_posting.h"
#include "platform/db/connection.h"

namespace qorv {

namespace {

StockAuditResult run(Connection &conn, const StockAudit &a, StockPosting direction)
{
    return withRetry(
        conn,
        [&] {
            // Opened inside the retried function, so a repeated run begins its own transaction and
            // marks the header again.
            Transaction tx(conn);
            const int changed = direction == StockPosting::Audit
                ? conn.exec(QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = ? "
                                           "WHERE InOutMainID = ? AND TRIM(COALESCE(KFChecker, '')) = ''"),
                            {a.auditor.trimmed(), a.documentId})
                : conn.exec(QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = '' "
                                           "WHERE InOutMainID = ? AND TRIM(COALESCE(KFChecker, '')) <> ''"),
                            {a.documentId});
            // The WHERE clause has tested the state already, so no changed row means a missing
            // header or one already in the wanted state; the count tells which. Returning here,
            // before the posting, keeps a document from being posted twice.
            if (changed == 0) {
                const bool exists = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?"),
                                                {a.documentId}).toInt() > 0;
                if (!exists)
                    return StockAuditResult::Missing;
                return direction == StockPosting::Audit ? StockAuditResult::AlreadyAudited
                                                        : StockAuditResult::NotAudited;
            }
            if (a.postStock)
                postStockDocument(conn, a.documentId, direction);
            if (a.alsoInTransaction)
                a.alsoInTransaction(conn);
            tx.commit();
            return StockAuditResult::Done;
        },
        a.retry);
}

} // namespace

StockAuditResult auditStockDocument(Connection &conn, const StockAudit &audit)
{
    return run(conn, audit, StockPosting::Audit);
}

StockAuditResult unauditStockDocument(Connection &conn, const StockAudit &audit)
{
    return run(conn, audit, StockPosting::Unaudit);
}

} // namespace qorv
