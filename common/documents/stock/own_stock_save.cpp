/*
 * Turns the answers of the own-table store and of the document state change into stock outcomes. A
 * save's result goes through answerOf, which leaves refusals to refusalOf and header values to
 * typedRefusal; a change of state goes through stateAnswerOf. A step may also leave either call by
 * throwing a StockRefusal, whose outcome is then returned untouched. A DbError ends a save as a
 * Failed outcome, while a change of state may throw it on to its caller.
 */
#include "common/documents/stock/own_stock_save.h"

#include "common/documents/docstate/document_state.h"
#include "common/documents/values/failure_texts.h"
#include "platform/db/db_error.h"

namespace qorv {

namespace {

// A refusal of what the clerk typed: at its line's cell, or of the header.
StockOutcome typedRefusal(const OwnSaveResult& r, const QString& message)
{
    if (r.line > 0)
        return stockCellRefusal(r.line, r.column, message);
    return stockRefusal(StockRefusalReason::HeaderRule, message);
}

// State, Changed and Value return from inside the switch. None, Step and Guard leave it and share
// the KindGuard outcome built below, so a new source added to that group is answered as a guard's
// refusal too.
StockOutcome refusalOf(const OwnSaveResult& r)
{
    switch (r.why) {
    case OwnRefusalSource::State:
        return stockOvertaken(StockOutcome::Refused, r.message, StockRefusalReason::AuditedOrPosted);
    case OwnRefusalSource::Changed:
        return stockOvertaken(StockOutcome::Refused, documentChangedText, StockRefusalReason::Changed);
    case OwnRefusalSource::Value: return typedRefusal(r, r.message);
    case OwnRefusalSource::None:
    case OwnRefusalSource::Step:
    case OwnRefusalSource::Guard: break;
    }
    // A guard that shows the stored document again says what another workstation did.
    const OutcomeIcon icon = r.shows == RefusalShows::Stored ? OutcomeIcon::Information : OutcomeIcon::Error;
    StockOutcome o = stockRefusal(StockRefusalReason::KindGuard, r.message, icon);
    o.shows = r.shows;
    o.line = r.line;
    return o;
}

StockOutcome answerOf(const OwnSaveResult& r, const OwnDocument& doc,
                      const std::function<QString(int line)>& overflowText)
{
    switch (r.kind) {
    case OwnSaveResult::Done: return stockSaved(doc.number);
    case OwnSaveResult::Already:   // a save is never put in a state by another workstation
    case OwnSaveResult::Refused: return refusalOf(r);
    case OwnSaveResult::Missing: return stockOvertaken(StockOutcome::Missing, documentDeletedText);
    case OwnSaveResult::Failed: break;
    }
    if (r.line > 0)
        return stockCellRefusal(r.line, QString(), overflowText(r.line));
    // The header's value: its box named where the check foresaw it; the engine's refusal names
    // none, and is said as the line being written after the last.
    return typedRefusal(r, r.why == OwnRefusalSource::Value ? r.message : overflowText(int(doc.lines.size()) + 1));
}

StockOutcome stateAnswerOf(const StateResult& r, const OwnStockStateChange& how)
{
    switch (r.kind) {
    case StateResult::Done: return {};
    case StateResult::Missing: return stockOvertaken(StockOutcome::Missing, documentDeletedText);
    case StateResult::Already: return stockOvertaken(StockOutcome::Already, r.message, how.already);
    case StateResult::Refused: break;
    case StateResult::Failed: return stockRefusal(StockRefusalReason::Failed, r.message);
    }
    // Only Refused gets this far. The reason and icon come from the caller's `how`, but how the
    // window shows the document comes from the state change itself.
    StockOutcome o = stockRefusal(how.refused, r.message, how.icon);
    o.shows = r.shows;
    return o;
}

}   // namespace

StockOutcome saveOwnStockDocument(Connection& conn, const OwnDocumentTables& tables, OwnDocument& doc,
                                  const OwnDocumentSteps& steps, const std::function<QString(int line)>& overflowText)
{
    OwnSaveResult saved;
    // Both handlers return, so `saved` is read below only when the store gave an answer of its
    // own.
    try {
        saved = saveOwnDocument(conn, tables, doc, steps);
    } catch (const StockRefusal& r) {
        return r.outcome;
    } catch (const DbError&) {
        return stockRefusal(StockRefusalReason::Failed, saveFailedText);
    }
    return answerOf(saved, doc, overflowText);
}

StockOutcome changeOwnStockDocumentState(Connection& conn, const DocumentStateTable& table,
                                         const StateTransition& change, qint64 id, const OwnStockStateChange& how)
{
    try {
        return stateAnswerOf(changeDocumentState(conn, table, change, id), how);
    } catch (const StockRefusal& r) {
        return r.outcome;
    } catch (const DbError& e) {
        // The second reading waits until no transaction is open. Within a caller's transaction it
        // is skipped, and the error is handled like other database failures.
        if (how.serverRefusal && e.privilegeRefused() && !conn.inTransaction())
            if (auto r = how.serverRefusal(conn))
                return *r;
        if (how.failedText.isEmpty())
            throw;
        return stockRefusal(StockRefusalReason::Failed, how.failedText);
    }
}

}   // namespace qorv
