#pragma once

// The audit and unaudit of a stock document (Gy_InOutMain / Gy_InOutSub), the path every
// stock document form takes: one transaction that marks the header and, while the option
// KF_Check is on, posts the document through KF_SP_EndQuanNew (whose lines tell receipt from
// issue, so the path is the same for every kind), together with the form's own
// steps (batch rows, source documents); run again as a whole when another workstation's
// transaction got in the way.
//
//   qorv::StockAudit a;
//   a.documentId = id;
//   a.auditor = frame.login().operatorName;     // the operator label written to KFChecker
//   a.postStock = options.KF_Check != 0;
//   a.alsoInTransaction = [&](qorv::Connection &c) { writeBatches(c); addToNotice(c); };
//   switch (qorv::postStockAudit(conn, a)) {
//   case qorv::StockAuditResult::Done: ...; break;
//   case qorv::StockAuditResult::AlreadyAudited: showMsg("..."); break;   // another window was first
//   ...
//   }
//   // DbError: the transaction was rolled back; the form shows its "程序自动恢复保存前状态!" message.
//
// The mark, the closed-month check and the posting are one procedure written once for both
// engines (database/server/sql/procedures/stock_audit.sql and stock_unaudit.sql): on SQLite the
// client runs its statements in the transaction; on PostgreSQL it is one call of the account set's
// owner's function, so that an operator's own login, which may not write KFChecker itself, marks a
// document only with its posting and empties the mark only with the posting taken back. The
// function reads itself whether the kind posts (the option KF_Check, every kind but the opening
// and material receipts); `postStock` may only ask for less. The header's stored state is read
// and changed in one statement inside the transaction (KFChecker set only where it is blank,
// emptied only where it is set), so of two windows auditing one document the second finds it
// audited and changes nothing. While it posts, a document of a closed month is neither audited
// nor unaudited: the run throws PostingRefusedError and changes nothing.
// `alsoInTransaction` runs after the posting, inside the same transaction, and may run more
// than once (each run of the transaction); it writes only to the database and throws to
// refuse, which rolls everything back.
#include "database/procedures/stock_posting.h"
#include "platform/db/retry.h"

#include "common/documents/accountset/stock_options.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace qorv {

class Connection;

struct StockAudit
{
    qint64 documentId = 0;
    QString auditor;         // written to KFChecker on audit
    bool postStock = true;   // the warehouse option KF_Check, for a kind that posts
    // Unaudit: whether the stock taken back may leave a position below zero (stockMayGoBelowZero
    // of the warehouse options); refused, the unaudit throws StockShortfallError and undoes all.
    NegativeStock negativeStock = NegativeStock::Allowed;
    std::function<void(Connection&)> alsoInTransaction;
    // First in each run of the transaction, before the mark: locks taken ahead of the header's.
    std::function<void(Connection&)> lockFirst;
    // Audit with postStock: runs before the mark, on the header locked and the warehouse's
    // posting lock taken, inside the transaction (an issue's stock check on locked stock rows);
    // may run more than once; throws to refuse. The procedure then marks and posts in one call.
    std::function<void(Connection&)> beforePosting;
    // The call of the audit's or the unaudit's procedure where the kind writes or takes back
    // other documents with the mark (a material issue's receipts of its direct purchases),
    // handed whether it posts and answering as auditStockMark(); unset, auditStockMark() or
    // unauditStockMark() itself.
    std::function<StockMarked(Connection&, bool posts)> mark;
    // Further columns of the header (select-list items of Gy_InOutMain) read in the same
    // transaction right after the mark of the audit or the unaudit (with beforePosting, right
    // before the audit's mark, the header locked), handed to `marked` with its warehouse and
    // project (WhCode, PrjCode, trimmed) in each run, before anything else.
    QString markColumns;
    std::function<void(const Row& header)> marked;
    RetryPolicy retry = {8, 5, 40};
};

enum class StockAuditResult {
    Done,
    AlreadyAudited,   // audit: the document was audited meanwhile; nothing changed
    NotAudited,       // unaudit: the document is not audited (any more); nothing changed
    Missing,          // no such document
};

// What the warehouse options let an unaudit leave in stock: below zero with KF_Allow, except
// in a position kept by batch while KF_Batch is on; nothing below zero without KF_Allow.
NegativeStock unauditStockRule(const StockOptions& options);

// The tables a stored state is read from: a stock document's (Gy_InOutMain / Gy_InOutSub) or
// a stock count's (Kf_InventoryMain / Kf_InventorySub).
enum class StoredDocumentKind { StockDocument, StockCount };

// The stored state of document `id` (every column of its header and of its lines, as
// stored) in a few bytes; empty when there is no such document. A window keeps it from when
// it showed the document, and the save of a change compares it inside its transaction: a
// document changed by another workstation since is not written over.
QByteArray storedDocumentVersion(Connection& conn, qint64 id,
                                 StoredDocumentKind kind = StoredDocumentKind::StockDocument);

StockAuditResult postStockAudit(Connection& conn, const StockAudit& audit);

StockAuditResult postStockUnaudit(Connection& conn, const StockAudit& audit);

// Whether stored document `id` falls in a closed month as the audit's and the unaudit's
// procedure asks it (stock_closed_month.sql): read again once an unaudit the server refused is
// gone, to say why it was refused; false for a document that is not there.
bool storedInClosedMonth(Connection& conn, qint64 id);

}   // namespace qorv
