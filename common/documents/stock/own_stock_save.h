#pragma once

// The save and the changes of state of a stock document kept in tables of its own (the
// transfer, the stock count, the issue request, the opening stock) on the own-table store,
// answered as every one of them answers them: the store's answer said once, as a stock outcome.
//
//   steps.beforeWritten = [&](Connection& c, OwnDocument& d) {
//       if (const StockOutcome r = check(c); !r.ok()) throw qorv::StockRefusal {r};   // its own refusal
//       d.header = ...;
//   };
//   const qorv::StockOutcome r = qorv::saveOwnStockDocument(conn, tables, doc, steps, overflowText);
//   if (r.ok()) use(doc.id, doc.number);
//
//   StateTransition audit = StateTransition::setting("Checker", operatorName, alreadyAuditedText);
//   audit.steps = [](Connection& c, qint64 id) { ... throw qorv::StockRefusal {r}; };   // its own refusal
//   const qorv::StockOutcome r = qorv::changeOwnStockDocumentState(conn, table, audit, id, how);
#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/own_document.h"
#include "common/documents/stock/stock_store.h"

#include <QString>

#include <functional>

namespace qorv {

class Connection;

// Saves `doc` with saveOwnDocument() and answers:
// - done: "单据保存完毕! 单据号:" and the number stored;
// - a StockRefusal a step threw: its outcome, as the step made it;
// - the stored state refuses the change (`tables.changeRefusal`, why AuditedOrPosted), another
//   workstation saved a change since the window showed it ("该单据已被修改,请查看修改后的单据!", why
//   Changed) or deleted it ("该单据已被删除!", Missing, why Gone): the document is to be shown again as
//   stored, information icon;
// - a step's OwnRefusal (why KindGuard) as the store says it shows, at its line;
// - a value the check of written values refuses: at its line (LineRule; 0: the header,
//   HeaderRule), its message naming the box, left as typed;
// - a value that does not fit its column: `overflowText` of its line (LineRule), or, of the header,
//   the box named where the check foresaw it, else `overflowText` of the line after the last;
// - any other failure of the database, rolled back: "保存过程中出现异常,程序自动恢复保存前状态!" (why Failed).
StockOutcome saveOwnStockDocument(Connection& conn, const OwnDocumentTables& tables, OwnDocument& doc,
                                  const OwnDocumentSteps& steps, const std::function<QString(int line)>& overflowText);

// What a document's change of state says beside the answer every one of them gives.
struct OwnStockStateChange
{
    // The kind of the document found in the asked state already (audited, posted, no longer
    // audited ...).
    StockRefusalReason already = StockRefusalReason::None;
    // The kind of a refusal of a state condition or of a later document.
    StockRefusalReason refused = StockRefusalReason::None;
    // The icon such a refusal is said with.
    OutcomeIcon icon = OutcomeIcon::Error;
    // A failure of the database, rolled back, is answered with this text (why Failed); empty:
    // the DbError goes on to the caller, whose window names the error in its own message.
    QString failedText;
    // Where the server refused the change (an operator's own login, 42501) for a state it holds
    // too: the refusal as the window says it, read again once the transaction is gone; none
    // found, the failure above.
    std::function<std::optional<StockOutcome>(Connection&)> serverRefusal;
};

// Changes the state of document `id` by changeDocumentState() and answers:
// - done: an empty outcome;
// - another workstation was first: it put the document in the asked state already (Already, the
//   transition's `alreadyMessage`, why `how.already`) or deleted it ("该单据已被删除!", Missing,
//   why Gone); either way the document is to be shown again as stored, information icon;
// - a StockRefusal a step threw: its outcome, as the step made it;
// - a state condition or a later document refuses: its message, why `how.refused`, the icon
//   `how.icon` says, shown again as stored where the condition says so (else as it is);
// - a failure of the database: `how.failedText` (why Failed), or the DbError thrown on.
StockOutcome changeOwnStockDocumentState(Connection& conn, const DocumentStateTable& table,
                                         const StateTransition& change, qint64 id, const OwnStockStateChange& how);

}   // namespace qorv
