#pragma once

// The store of a document kept in tables of its own (a header table and a line table joined by
// the header's id), the data layer every such document form shares: a save writes the header
// and all lines in one transaction, with the number and the internal id of a new document
// taken inside it (a rollback gives both back); a save over a stored document re-reads its
// state in that transaction, as one conditional update, so a document another workstation
// audited or closed meanwhile is not written over (and its state not silently undone); a
// delete locks the header, tests its state and removes lines and header together.
//
//   qorv::OwnDocument doc;                              // id 0: a new document
//   doc.header = {{"OrderFormDate", date}, {"Remark", remark}};
//   doc.lines = {{{"MNumber", "M1"}, {"Quantity", 10.0}}};
//   const qorv::OwnSaveResult r = qorv::saveOwnDocument(conn, orderTables(), doc);
//   if (r.ok()) use(doc.id, doc.number);
//
// Table and column names are the suite's own identifiers, never typed text; every value is
// bound.

#include "common/documents/docstate/outcome.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace qorv {

class Connection;
class RecordSet;

struct OwnDocumentTables
{
    QString billCode;   // numbering rule of NextBillNumber and NextBillId
    QString header;
    QString lines;              // empty: a document of its header row alone
    QString idColumn;           // in both tables
    QString numberColumn;       // the document number in the header
    QString lineNumberColumn;   // the line's number, 1 for the first
    // The state columns (audited, closed ...): written empty by a save; a document with any
    // of them filled is neither rewritten nor deleted (`changeRefusal`).
    QStringList stateColumns;
    QString changeRefusal;
    // A delete's refusal per state column (in stateColumns' order; empty: changeRefusal), the
    // first filled column's told.
    QStringList deleteRefusals {};
    // Further refusals of a delete, tested after the states inside its transaction: a query
    // with one "?" for the id that finds a row when the document may not go, and its text.
    QVector<QPair<QString, QString>> deleteGuards {};
    // The numbering rule NextBillId draws a new document's id from, when not billCode's.
    QString idBillCode {};
    // A new document is stored under the next number that no document of its kind holds in the
    // header table (InsertUnderFreeBillNumber), its id drawn once for all the numbers tried.
    bool freeNumber = false;
    // The failure of a new document whose id's bill code has no numbering rule; empty: the
    // system's words with the code, "单据<code>没有编号规则!".
    QString noRuleText {};
    // Lines written per INSERT: a document of many lines (a whole warehouse counted) in few
    // statements (its lines all name the same columns); a line that does not fit is still named.
    int linesPerStatement = 1;
};

using ColumnValues = QVector<QPair<QString, QVariant>>;

struct OwnDocument
{
    qint64 id = 0;                 // 0: a new document; the save writes the id it took
    QString number;                // the save writes the number it took
    ColumnValues header;           // without id, number and state columns; a column left out keeps its value
    QVector<ColumnValues> lines;   // without the id and line number columns, in line order
    // A save over the stored document rewrites its stored lines in place by line number, the
    // columns it does not name kept, none added or removed (an amendment of what other
    // documents took from it); a line that is not stored refuses the save.
    bool linesInPlace = false;
    // The caption of each column's box or grid column (column name → caption), which the check
    // of written values names when it refuses a value (written_values.h); a column without one
    // is named by its column name.
    QHash<QString, QString> captions;
    // Where one table keeps documents of several kinds: the header columns (and values) of this
    // document's kind. A save over a stored document rewrites it only while it holds them
    // (blanks trimmed); another kind's document under the id is gone for the save.
    ColumnValues kind;
    // The stored state of the document when the window showed it (ownDocumentVersion). A save
    // over the stored document that finds it changed since (saved by another workstation, a
    // line added or removed) is refused with documentChangedText and writes nothing; the window
    // shows the document as it is stored now. Empty: not compared.
    QByteArray storedVersion;
};

// What refused a save or a delete of an own document: its state columns (changeRefusal,
// deleteRefusals), a change another workstation saved since the window showed the document
// (OwnDocument::storedVersion, documentChangedText), a step of the caller (OwnDocumentSteps,
// OwnRefusal), a delete guard, or the check of written values before anything was written (a
// NUL: the message names the box; `line` the line, 0 for the header). A value that does not fit
// its column (not finite, beyond its range, too long) is a TooLarge of its line (0: the header),
// as a value the engine refused, by Value, its message naming the box.
enum class OwnRefusalSource { None, State, Changed, Step, Guard, Value };

// A save's answer: Done; Refused: the stored document's state, a change saved meanwhile, a step
// or the check of written values forbids the change (`message`, `line`, what refused in `why`;
// shown again as stored but for the check of written values); Missing: the stored
// document was deleted meanwhile; Failed: a value does not fit its column (`line` from 1 the
// line being written, 0 the header; `why` Value when the check of written values foresaw it,
// its message naming the box). Nothing is written unless Done.
using OwnSaveResult = Outcome<OwnRefusalSource>;

// Further steps of a document's save or delete inside its transaction, for what the document
// changes elsewhere (the quantities its lines take from a source document). Each may run more
// than once (each run of the transaction); a step refuses by throwing OwnRefusal, which rolls
// everything back.
struct OwnDocumentSteps
{
    // First in each run of the save's transaction, before anything is written: the document's
    // checks that read stored state, and the values they decide (`doc`'s header and lines are
    // the step's to fill; the check of written values follows it). A step may refuse by throwing
    // a value of its own, which rolls everything back and reaches the caller.
    std::function<void(Connection&, OwnDocument& doc)> beforeWritten;
    // A save over the stored document is about to rewrite its header: what the step reads of
    // the header (locking it) is still as stored, before the save's own values.
    std::function<void(Connection&, qint64 id)> beforeHeaderRewritten;
    // The stored document was found changeable (its header locked) and its lines are about to
    // go: a save over it, a delete.
    std::function<void(Connection&, qint64 id)> beforeLinesRemoved;
    // The lines of the save were written.
    std::function<void(Connection&, qint64 id)> afterLinesWritten;
    // A refusal of a delete read on the locked header before the state columns are tested;
    // empty: none.
    std::function<QString(Connection&, qint64 id)> deleteRefusal;
    // First in each run of the delete's transaction, before the header is locked: the locks the
    // delete takes ahead of the document's own (its parent's row, in the one lock order of the
    // store).
    std::function<void(Connection&, qint64 id)> lockFirst;
};

struct OwnRefusal
{
    QString message;
    int line = 0;   // the refused line (from 1), 0 for none
    OwnRefusalSource by = OwnRefusalSource::Step;
};

// Saves `doc` as a new or over the stored document; throws DbError after a rollback for any
// other failure (a bill code without a numbering rule among them).
OwnSaveResult saveOwnDocument(Connection& conn, const OwnDocumentTables& tables, OwnDocument& doc,
                              const OwnDocumentSteps& steps = {});

// A delete's answer: Done; Missing: it was gone already, nothing deleted; Refused: the state, a
// step or a guard forbids it (`message`, what refused in `why`; shown again as stored).
using OwnDeleteResult = Outcome<OwnRefusalSource>;

// Deletes document `id` (lines, then header) in one transaction; throws DbError after a rollback.
OwnDeleteResult deleteOwnDocument(Connection& conn, const OwnDocumentTables& tables, qint64 id,
                                  const OwnDocumentSteps& steps = {});

// The rows of `view` (one per line with the header's columns) of document `id`, in line order.
RecordSet loadOwnDocument(Connection& conn, const OwnDocumentTables& tables, const QString& view, qint64 id);

// The stored state of document `id` (its header row and its lines in line order, every column
// as stored) as a save compares it (OwnDocument::storedVersion); empty when it is gone.
QByteArray ownDocumentVersion(Connection& conn, const OwnDocumentTables& tables, qint64 id);
// The header row of stored document `id` locked until the caller's transaction ends (nothing
// when it is gone), so that no save of another workstation comes between two reads of its version.
void lockOwnDocument(Connection& conn, const OwnDocumentTables& tables, qint64 id);

// The refusal of a change of stored document `id` by its state, empty when it may change (or
// is gone); for the window's test before it starts a modify.
QString ownDocumentChangeRefusal(Connection& conn, const OwnDocumentTables& tables, qint64 id);

}   // namespace qorv
