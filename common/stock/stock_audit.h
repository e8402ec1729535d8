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
//   switch (qorv::auditStockDocument(conn, a)) {
//   case qorv::StockAuditResult::Done: ...; break;
//   case qorv::StockAuditResult::AlreadyAudited: showMsg("..."); break;   // another window was first
//   ...
//   }
//   // DbError: the transaction was rolled back; the form shows its "程序自动恢复保存前状态!" message.
//
// The header's stored state is read and changed in one statement inside the transaction
// (KFChecker set only where it is empty, emptied only where it is set), so of two windows
// auditing one document the second finds it audited and changes nothing.
// `alsoInTransaction` runs after the posting, inside the same transaction, and may run more
// than once (each run of the transaction); it writes only to the database and throws to
// refuse, which rolls everything back.
#include "platform/db/retry.h"

#include <QString>

#include <functional>

namespace qorv {

class Connection;

struct StockAudit {
    qint64 documentId = 0;
    QString auditor;                   // written to KFChecker on audit
    bool postStock = true;             // the warehouse option KF_Check
    std::function<void(Connection &)> alsoInTransaction;
    RetryPolicy retry = {8, 5, 40};
};

enum class StockAuditResult {
    Done,
    AlreadyAudited,   // audit: the document was audited meanwhile; nothing changed
    NotAudited,       // unaudit: the document is not audited (any more); nothing changed
    Missing,          // no such document
};

StockAuditResult auditStockDocument(Connection &conn, const StockAudit &audit);
StockAuditResult unauditStockDocument(Connection &conn, const StockAudit &audit);

} // namespace qorv
