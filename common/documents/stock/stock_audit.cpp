#include "common/documents/stock/stock_audit.h"
#include "database/procedures/audit_mark.h"

#include "common/documents/stock/stock_document_checks.h"
#include "common/documents/docstate/stored_version.h"
#include "database/procedures/stock_posting.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/statement_cache.h"

namespace qorv {

namespace {

const QString periodColumns = QStringLiteral("kjYear AS MarkYear, Period AS MarkPeriod");

StockAuditResult run(Connection& conn, const StockAudit& a, StockPosting direction)
{
    return withRetry(
        conn,
        [&] {
            Transaction tx(conn);
            if (a.lockFirst)
                a.lockFirst(conn);
            const RecordSet marked = direction == StockPosting::Audit
                ? conn.query(stockAuditMark(conn, a), {a.auditor.trimmed(), a.documentId})
                : conn.query(stockUnauditMark(conn, a), {a.documentId});
            if (marked.isEmpty()) {
                const bool exists =
                    conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?"),
                                {a.documentId})
                        .toInt()
                    > 0;
                if (!exists)
                    return StockAuditResult::Missing;
                return direction == StockPosting::Audit ? StockAuditResult::AlreadyAudited
                                                        : StockAuditResult::NotAudited;
            }
            // The header is locked by the update: its period and warehouse hold until the end.
            const Row& header = marked.first();
            // The closed-month check reads the warehouse's row after its posting lock was taken:
            // its freeze flag serves the posting too. A mark that took the posting lock
            // (PostgreSQL; the audit's and the unaudit's alike) keeps a month-end close of the
            // warehouse out by it: a close under way holds the lock from before its checks, so
            // the check, a later statement, reads the warehouse as the close left it.
            std::optional<bool> frozen;
            const bool withDate = a.checkPeriod && direction == StockPosting::Audit && a.datePeriodRead;
            DocumentDateRead dateRead;
            const int year = header.toInt("MarkYear"), period = header.toInt("MarkPeriod");
            const CalendarGuard guard =
                postingLockHeld(header) ? CalendarGuard::PostingLock : CalendarGuard::CalendarRow;
            if (auto closed = !a.checkPeriod ? std::nullopt
                    : withDate               ? closedMonthRefusal(conn, year, period, header.string("WhCode"), &frozen,
                                                                  header.date("MarkDate"), dateRead, guard)
                               : closedMonthRefusal(conn, year, period, header.string("WhCode"), &frozen, guard))
                throw PostingRefusedError(PostingRefusedError::ClosedMonth, *closed);
            if (withDate)
                a.datePeriodRead(dateRead);
            if (a.marked)
                a.marked(header);
            if (a.postStock && direction == StockPosting::Audit && a.beforePosting)
                a.beforePosting(conn);
            if (a.postStock) {
                StockDocumentHeader posting = stockDocumentHeader(header);
                if (frozen && !posting.frozenKnown) {
                    posting.frozen = *frozen;
                    posting.frozenKnown = true;
                }
                if (direction == StockPosting::Audit)
                    postStockDocument(conn, a.documentId, direction, posting);
                else
                    unpostStockDocument(conn, a.documentId, a.negativeStock, &posting);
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

namespace {

// The update returns what the posting needs of the header with the warehouse's freeze guard,
// and the period the document belongs to, so neither the posting nor the closed-month check
// reads the header again.
QString markText(const Connection& conn, bool postStock, const QString& markColumns, const QString& markSets)
{
    return QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = ?")
        + (markSets.isEmpty() ? QString() : QStringLiteral(", ") + markSets)
        + QStringLiteral(" WHERE InOutMainID = ? AND ") + blankMarkTerm(QStringLiteral("KFChecker"))
        + QStringLiteral(" RETURNING ") + (postStock ? stockDocumentHeaderColumns(conn) : QStringLiteral("WhCode"))
        + QStringLiteral(", ") + periodColumns
        + (markColumns.isEmpty() ? QString() : QStringLiteral(", ") + markColumns);
}

}   // namespace

QString stockUnauditMark(const Connection& conn, const StockAudit& audit)
{
    // The unaudit's mark takes the warehouse's posting lock as the audit's does whenever it
    // posts: a month-end close and the unaudit then run one after the other, and the
    // closed-month check after it sees what a close committed.
    struct MarkShape
    {
        QString columns;
        int variant = 0;
        bool operator==(const MarkShape&) const = default;
    };
    static const StatementCache<MarkShape, QString> marks;
    return marks.of(
        conn, {audit.markColumns, (audit.postStock ? 1 : 0) + (writeLocksWholeDatabase(conn) ? 2 : 0)}, [&] {
            return QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = '' WHERE InOutMainID = ? AND ")
                + setMarkTerm(QStringLiteral("KFChecker")) + QStringLiteral(" RETURNING ")
                + (audit.postStock ? stockDocumentHeaderColumns(conn) : QStringLiteral("WhCode")) + QStringLiteral(", ")
                + periodColumns + (audit.markColumns.isEmpty() ? QString() : QStringLiteral(", ") + audit.markColumns);
        });
}

QString stockAuditMark(const Connection& conn, const StockAudit& audit)
{
    // Put together once for each kind's columns and sets, whether stock is posted and how the engine
    // locks (the posting's columns differ by it).
    struct MarkShape
    {
        QString columns, sets;
        int variant = 0;
        bool operator==(const MarkShape&) const = default;
    };
    static const StatementCache<MarkShape, QString> marks;
    return marks.of(
        conn, {audit.markColumns, audit.markSets, (audit.postStock ? 1 : 0) + (writeLocksWholeDatabase(conn) ? 2 : 0)},
        [&] { return markText(conn, audit.postStock, audit.markColumns, audit.markSets); });
}

StockAuditResult postStockAudit(Connection& conn, const StockAudit& audit)
{
    return run(conn, audit, StockPosting::Audit);
}

StockAuditResult postStockUnaudit(Connection& conn, const StockAudit& audit)
{
    return run(conn, audit, StockPosting::Unaudit);
}

}   // namespace qorv
