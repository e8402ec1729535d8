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
// The header's stored state is read and changed in one statement inside the transaction
// (KFChecker set only where it is empty, emptied only where it is set), so of two windows
// auditing one document the second finds it audited and changes nothing.
// A document of a closed month (closedMonthRefusal) is neither audited nor unaudited, unless
// checkPeriod is off: the run throws PostingRefusedError and changes nothing.
// `alsoInTransaction` runs after the posting, inside the same transaction, and may run more
// than once (each run of the transaction); it writes only to the database and throws to
// refuse, which rolls everything back.
#include "database/procedures/stock_posting.h"
#include "platform/db/retry.h"

#include "common/documents/docstate/document_state.h"
#include "common/documents/accountset/stock_options.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace qorv {

class Connection;
struct DocumentDateRead;

struct StockAudit
{
    qint64 documentId = 0;
    QString auditor;           // written to KFChecker on audit
    bool postStock = true;     // the warehouse option KF_Check
    bool checkPeriod = true;   // off: a closed month does not refuse
    // Unaudit: whether the stock taken back may leave a position below zero (stockMayGoBelowZero
    // of the warehouse options); refused, the unaudit throws StockShortfallError and undoes all.
    NegativeStock negativeStock = NegativeStock::Allowed;
    std::function<void(Connection&)> alsoInTransaction;
    // First in each run of the transaction, before the mark: locks taken ahead of the header's.
    std::function<void(Connection&)> lockFirst;
    // Audit with postStock: runs after the mark and before the posting, inside the transaction
    // (an issue's stock check on locked stock rows); may run more than once; throws to refuse.
    std::function<void(Connection&)> beforePosting;
    // Further columns of the header the mark of the audit or the unaudit returns (select-list
    // items of Gy_InOutMain), handed to `marked` with the mark's own in each run of the
    // transaction, before anything else.
    QString markColumns;
    // Audit: further assignments of the header its mark makes in the same update (SQL of the
    // header's own row, without parameters), so that no step writes the header a second time.
    QString markSets;
    std::function<void(const Row& header)> marked;
    // Audit with checkPeriod: the period of the header's date (the mark's column MarkDate, among
    // markColumns) read in the closed-month check's statement and handed here, before `marked`.
    std::function<void(const DocumentDateRead&)> datePeriodRead;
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

// The statement postStockAudit marks the header with (and reads what the posting and the
// closed-month check need of it): its parameters the auditor and the document; it returns the
// header's row where the document was not audited yet.
QString stockAuditMark(const Connection& conn, const StockAudit& audit);
// The statement postStockUnaudit clears the mark with, its parameter the document: it returns
// the header's row where the document was audited, with the posting's columns and lock when it
// posts.
QString stockUnauditMark(const Connection& conn, const StockAudit& audit);

StockAuditResult postStockUnaudit(Connection& conn, const StockAudit& audit);

}   // namespace qorv
