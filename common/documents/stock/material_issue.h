#pragma once

// The material issue (bill code 1204) as a kind of the stock document store: its policy (the
// issue's own checks, the work order's mark, the issue request it answers, the purchase
// receipts its audit makes for directly bought materials, all inside the store's
// transactions), and its lines taken from a work order. The window fills a StockDocument from
// its header boxes and line grid and shows what comes back.
//
//   qorv::StockDocument doc = qorv::issueFromWorkOrder(conn, "GD2026030001").value_or(qorv::StockDocument{});
//   doc.header.warehouse = "01"; doc.header.date = QDate(2026, 3, 5); ...
//   doc.header.extra = qorv::issueHeaderColumns({.workOrder = "GD2026030001"});
//   qorv::StockContext ctx{frame.stockOptions(), login.operatorName, login.AccYear, login.Period};
//   qorv::StockOutcome r = qorv::saveStockDocument(conn, qorv::materialIssuePolicy(), doc, ctx);
//   r = qorv::auditStockDocument(conn, qorv::materialIssuePolicy(), doc.header.id, ctx);
//
// The audit reads stored stock inside its transaction with the stock rows of its materials
// locked, so two workstations issuing the last units of a material never both get them: the
// second is refused ("您要出库的数量大于现存量,现存量为:...") unless the options let stock go below
// zero. A line's quantityDue ("007") is its requested quantity; the kind's own line columns
// (StockLine::extra) are the cost object and the line's project.
#include "common/documents/stock/stock_store.h"

#include <optional>

#include <QString>
#include <QVariant>
#include <QVector>

namespace qorv {

class Connection;

inline const QString issueBillCode = QStringLiteral("1204");

// A line issuing more than it was to issue while KF_Exceed is off: refused by the quantity
// cell against what the fill showed, and by the audit against what the issue request's lines
// still lack as stored then (two issues filled from the same open quantity: the second audit).
inline const QString issueOverRequestText = QStringLiteral("实发数量大于请领数量,不允许超限额领料!");

// The issue's own header columns as its save writes them: IssueNum (box 0: a work order's
// scdh, or an issue request's number), ApplyIOMainCode (box 12), IssueUse, OldBillNum, and the
// issue request the document answers (IssueId; 0 for none, which a modified issue keeps).
struct IssueHeaderCodes
{
    QString workOrder = {}, applyCode = {}, issueUse = {}, oldBillNum = {};
    qint64 requestId = 0;
};
QVector<QPair<QString, QVariant>> issueHeaderColumns(const IssueHeaderCodes& codes);

// The kind's own line columns of a line: its cost object and project (hidden grid columns).
QVariantList issueLineColumns(const QString& costObject, const QString& project);

// The kind on the store (declared with the store's kinds in stock_store.h):
// - save: the warehouse and the date given, audited or closed since shown, the store's checks
//   of every line (the material required), the stock of every blue line not bought directly;
//   the stock-level warnings of an issue for a work order;
// - audit: the work order marked supplied ('是'); with KF_Check on the issue request charged
//   (with KF_Exceed off a blue line that has a quantity to issue no more than the request's
//   lines of its material still lack, read locked: issueOverRequestText);
//   the purchase receipts of directly bought lines made, audited and not posted (the issue
//   alone moves stock), their period's refusal a warning; the unaudit takes all of it back;
// - change and unaudit refused by the store's guards.

// Whether some material of work order `workOrder` (VIEW_gongdanWL: zs + jfs, in the material's
// stock unit as issueFromWorkOrder takes it) has been issued at least in its required quantity
// by the material issues made for it (Kf_V_MateOut).
bool workOrderIssuedInFull(Connection& conn, const QString& workOrder);

// Whether a work order of that number exists (YW_printGD).
bool workOrderExists(Connection& conn, const QString& workOrder);

// The issue lines of a work order's materials (VIEW_gongdanWL, in the work order's order): quantity
// and quantityDue zs + jfs, the sheets the work order counts, in the material's stock unit (a paper
// kept in reams, 令, at 500 sheets a ream; any other unit as counted), lines without a positive
// quantity left out (a red issue takes it negative and so receives none); price from the batch or
// the material's average purchase price, amount = price × quantity; the header says whether the
// warehouse keeps goods areas (the first material's). Areas, grades and auxiliary units are left to
// the user. Nothing when the work order has no material at all.
std::optional<StockDocument> issueFromWorkOrder(Connection& conn, const QString& workOrder, bool red = false);

// The issue lines of issue request `requestId`: one for each request line with a quantity not
// yet issued (IssueQuan less factIssueQuan; lines with none left out; a red issue takes none),
// that quantity to issue and issued, the request's price, amount = price x quantity, its cost
// object and project, the material's flags; the header the request's warehouse and department
// (codes, and their names as "WhName" and "DeptName"), where the issue goes out and to whom.
// The request's audit and the issue's are not tested here: the window names an audited request
// (openIssueRequest), and the issue's audit charges it.
StockDocument issueFromIssueRequest(Connection& conn, qint64 requestId, bool red = false);

// The receipt price of a batch (kf_batch.inprice of the first row of material and batch), 0
// without one.
// The issue request a stored issue `id` shows (its IssueId, trimmed, as a number); 0 for none.
// Throws DbError.
qint64 storedIssueRequest(Connection& conn, qint64 id);

double GetBatchPrice(Connection& conn, const QString& material, const QString& batch);

}   // namespace qorv
