#pragma once

// The state of a document that keeps it in its own header table: audited (the auditor's name in
// Checker), closed (CloseMan), approved, completed ... each a text column, empty while the
// document is not in that state. A change of state is one conditional update of the stored row
// (set only where the column is empty, cleared only where it is set, and only while the other
// state columns it depends on are as required), inside one transaction with the steps that
// follow from it (quantities moved from the document's stored lines); documents made later
// from this one refuse the change. Of two workstations changing one document at once the
// second finds the state changed, is refused and changes nothing.
//
//   qorv::StateTransition audit = qorv::StateTransition::setting("Checker", operatorName);
//   audit.conditions = {{"CloseMan", false, closedText}};
//   audit.steps = [](qorv::Connection& c, qint64 id) { moveOrderedQuantities(c, id, +1); };
//   const qorv::StateResult r = qorv::changeDocumentState(conn, {"Cg_OrderFormMain", "OrderFormMainID"}, audit, id);
//   if (!r.ok()) showMsg(r.message);          // the document as stored now is shown again
//   // DbError: rolled back; the form shows its own rollback message.
//
// The unaudit refused by a later document:
//   unaudit.laterDocuments = {{"SELECT 1 FROM Cg_PurReciptMain WHERE OrderFormMainID = ?", usedText}};
//
// `steps` runs after the update and after the later-document tests, inside the transaction,
// and may run more than once (each run of the transaction under withRetry); it throws to
// refuse, which rolls everything back.

#include "common/documents/docstate/outcome.h"
#include "platform/db/retry.h"

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

namespace qorv {

class Connection;
class Row;

// What a workstation is told when another one changed the document first; the window then
// shows the document as it is stored now.
inline const QString alreadyAuditedText = QStringLiteral("该单据已被审核,不能重复审核!");
inline const QString noLongerAuditedText = QStringLiteral("该单据已被弃审,不再是审核状态!");
inline const QString documentDeletedText = QStringLiteral("该单据已被删除!");
inline const QString documentChangedText = QStringLiteral("该单据已被修改,请查看修改后的单据!");

// Where a document keeps its state: the header table and its id column (plain identifiers of
// the suite, never typed text).
struct DocumentStateTable
{
    QString header;
    QString idColumn;
};

// A state column the change depends on: it must be filled (`filled`) or empty; else the
// change is refused with `refusal`.
struct StateCondition
{
    QString column;
    bool filled = false;
    QString refusal;
    bool flag = false;   // a 0/1 number column: filled means not 0
    // What the refusal leaves on the window (the outcome's `shows`): as it is, or the document
    // shown again as stored, for a condition that only another workstation can have changed
    // since the window showed the document.
    RefusalShows shows = RefusalShows::Typed;
};

// A later document made from this one: a row found by `query` (the document's id bound to its
// one "?") refuses the change with `message`.
struct LaterDocument
{
    QString query;
    QString message;
};

struct StateTransition
{
    QString column;           // the state column changed
    bool set = true;          // set where empty (true) or clear where set (false)
    QString value;            // the name written when set, stored trimmed
    QString alreadyMessage;   // the column is in the target state already
    // A 0/1 number column (complete ...): set writes 1, clear writes 0, filled means not 0.
    bool flag = false;
    // Setting a column that is set already is done again instead of refused (its conditions
    // still hold).
    bool repeatable = false;
    QVector<StateCondition> conditions;
    QVector<LaterDocument> laterDocuments;
    // Further columns the same update writes (the name of who unaudited emptied by an audit ...).
    QVector<QPair<QString, QVariant>> alsoSet;
    // Where one header table keeps documents of several kinds: the columns (and values, blanks
    // trimmed) of this document's kind. A document of another kind under the id is not changed
    // and is told as missing.
    QVector<QPair<QString, QVariant>> ofKind;
    std::function<void(Connection&, qint64 id)> steps;
    // First in each run of the transaction, before the document's row is changed: the locks the
    // change takes ahead of the document's own (its parent's row, in the one lock order of the
    // store). Numeric ids only; it may throw to refuse, as `steps` may.
    std::function<void(Connection&, qint64 id)> lockFirst;
    // Where set (numeric ids only), the change is written by it in place of the UPDATE (a
    // procedure that changes the state and what goes with it in one call): it answers the rows
    // it changed, and 0 is told as the UPDATE's 0 (read again: missing, already, a condition).
    // It may throw to refuse, as `steps` may.
    std::function<int(Connection&, qint64 id)> written;
    // A sum the steps would take beyond its column (SumOutOfRangeError, column_range.h) refuses the
    // change, rolled back, with this text of the sum's line (0 when the steps named none); without
    // it the error goes to the caller.
    std::function<QString(int line)> overflowText;
    RetryPolicy retry = {8, 5, 40};

    static StateTransition setting(const QString& column, const QString& value, const QString& alreadyMessage = {});
    static StateTransition clearing(const QString& column, const QString& alreadyMessage = {});
};

// Already: the document is in the state asked for already (another workstation was first); the
// message is the transition's alreadyMessage. Missing: documentDeletedText.
using StateResult = Outcome<>;

// Changes the stored state of document `id` as `change` says, in one transaction (run again as
// a whole when another workstation's transaction got in the way). Throws DbError after a
// rollback when a statement or a step fails.
StateResult changeDocumentState(Connection& conn, const DocumentStateTable& table, const StateTransition& change,
                                qint64 id);

// The same for a document whose key is not a number (a work order or sales order by its number
// text): the key is bound wherever the id is; `steps` are not run (they take a numeric id).
StateResult changeDocumentState(Connection& conn, const DocumentStateTable& table, const StateTransition& change,
                                const QVariant& key);

}   // namespace qorv
