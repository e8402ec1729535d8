#pragma once

// The other receipt (1203 其它入库单) and the other issue (1206 其它出库单): kinds of the stock
// document store, and the documents a transfer and a stock count's posting write of them. The
// order of a transfer's goods through its two documents is theirs to keep: the goods arrive only
// once they have left, so a transfer's receipt is audited only while its issue is audited, and
// the issue is unaudited only while its receipt is not.
//
//   const qorv::StockOutcome r = qorv::auditStockDocument(conn, qorv::otherReceiptPolicy(), id, ctx);

#include "common/documents/stock/stock_store.h"

#include <QString>

namespace qorv {

class Connection;

const StockPolicy& otherReceiptPolicy();   // 1203 其它入库单
const StockPolicy& otherIssuePolicy();     // 1206 其它出库单

// The order of a transfer's goods as its receipt's audit keeps it: the refusal, empty when it may
// (and for a document no transfer made); the transfer's issue's row is read locked (inside the
// caller's transaction). (Its issue's unaudit keeps it by the unaudit's refusals,
// unauditRefusalTexts.)
QString transferReceiptAuditRefusal(Connection& conn, qint64 receiptId);

}   // namespace qorv
