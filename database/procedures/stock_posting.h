#pragma once

// KF_SP_EndQuanNew: posts a stock document into current stock (Kf_NowQuan) or takes it out
// again, inside the caller's audit or unaudit transaction.
//
//   args: document id (InOutMainID, as text or number), 0 audit / 1 unaudit,
//         0 receipt family / 1 issue family
//   conn.callProcedure("KF_SP_EndQuanNew", {QString::number(id), 0, 0});
//   qorv::postStockDocument(conn, id, qorv::StockPosting::Audit);   // the same, called directly
//
// Audit: the document's lines are summed by stock position (material, the header's warehouse,
// area, batch, the header's project, grade and auxiliary unit; codes trimmed, the empty text
// where a line has none) into Kf_NowQuanMove, then added to Kf_NowQuan. A line adds its
// received quantity and takes off its issued quantity (FactReceiptQuan - FactIssueQuan, and the
// same of the auxiliary quantities), so every kind of document moves stock its own way whatever
// family its caller names; red documents store their quantities negative and so reverse.
// Unaudit: the document's Kf_NowQuanMove rows are deleted and exactly their quantities taken
// off Kf_NowQuan, in one statement, so the work grows linearly with the document's positions; a
// document that was never posted takes nothing off. Where stock may not go below zero
// (the unaudit's procedure), a position the unaudit leaves below zero refuses it: the goods it
// brought in have left the warehouse since.
//
// Under concurrency: the document's Kf_NowQuanMove rows are its posted state and are written
// (audit) or deleted (unaudit) first, so two transactions posting the same document run one
// after the other and the second sees what the first did: a second audit fails on the key and
// rolls its transaction back, a second unaudit finds nothing to take off. Stock rows are then
// changed in one statement each way, in ascending order of their position, so two audits
// never wait for each other in a circle. A warehouse being counted (Gy_Warehouse.FreezeFlag set)
// refuses the audit and the unaudit of its documents alike. Failures raise DbError: a missing document, a
// document without a warehouse, a document already posted, wrong arguments.
// The freeze is guarded so that a count activation waits for the postings under way and a
// posting after it sees the flag. PostgreSQL: the statement that reads or marks the header takes
// the warehouse's posting lock (a transaction-scoped shared advisory lock, which the activation
// takes exclusively before it sets the flag), and the posting's own statement, which starts
// after it, reads the flag; without that lock (a header the caller read itself) the posting
// reads the flag under a share lock of the warehouse's row, which the activation's update waits
// for. Shared advisory locks of many workstations cost the server nothing on disk, where share
// locks of one row by many transactions make it write a new multixact for each. SQLite: the
// write transaction holds the database's write lock, and the header's statement reads the flag.
// On PostgreSQL an audit's posting (the warehouse's flag, the movement rows, current stock) is
// one statement, one round trip to the server; SQLite runs its two statements in the caller's
// write transaction. Called without the header, the posting reads it first and then takes the
// same road.
#include "database/procedures/procedure_function.h"
#include "platform/db/procedure_text.h"
#include "platform/db/db_error.h"

#include <QStringList>

namespace qorv {

// Refusal of a posting into or out of a warehouse whose stock count is running (its FreezeFlag
// set): the posting raises PostingRefusedError with this text, and the caller's transaction
// rolls back.
inline const QString frozenWarehouseText = QStringLiteral("此仓库处理盘点状态，不能录入单据！");

// A posting (or the audit's mark before it) refused by the state of the warehouse or of the
// period rather than failed: its reason says which, its text is the one to show.
class PostingRefusedError : public DbError
{
public:
    // Overflow: a position's quantity (the document's lines summed, or current stock with them)
    // would not be finite or would not fit its column; the text is empty, the caller says it in
    // the document's words (stockOverflowLine() finds the line).
    enum Reason { FrozenWarehouse, ClosedMonth, Overflow };
    PostingRefusedError(Reason reason, const QString& text) : DbError(DbError::Other, text), m_reason(reason) { }
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

enum class StockPosting { Audit = 0, Unaudit = 1 };

// After a posting of document `id` refused with Overflow and rolled back: the first line (from 1,
// in line order) of the first stock position whose movement, or current stock with it, would
// not be finite or would not fit its column; 0 when none would (the refusal had another cause).
// Reads the lines and current stock without writing, summed beyond the range of the column.
int stockOverflowLine(Connection& conn, qint64 id, StockPosting direction);

// Returns the number of stock positions changed. Runs inside the caller's transaction, without
// a savepoint: after a failure the caller's transaction can only be rolled back. With no
// transaction open it runs in one of its own.
int postStockDocument(Connection& conn, qint64 documentId, StockPosting direction);

// The header values an audit posts with (codes trimmed, the empty text for none), when the
// caller has just read them in its transaction, after the audit's mark: the posting then reads
// only the lines.
struct StockDocumentHeader
{
    QString whCode;
    QString prjCode;
    // The warehouse's freeze guard is held: PostgreSQL: the mark took its posting lock; SQLite:
    // the write transaction holds the whole database.
    bool guarded = false;
    bool frozen = false;
    // `frozen` is the warehouse's flag as read under that guard (by a statement after the lock
    // was granted, which sees every freeze committed before), so the posting reads it no more.
    bool frozenKnown = false;
};
int postStockDocument(Connection& conn, qint64 documentId, StockPosting direction, const StockDocumentHeader& header);

// Inside the transaction that freezes warehouse `whCode` for a stock count before it sets the
// flag, or that closes or reopens its month before it reads what it guards: waits for the
// postings into or out of the warehouse under way, and makes those after it wait until it ends
// (PostgreSQL: the posting lock taken exclusively; SQLite: the write lock covers it). An audit's
// closed-month check (stock_closed_month.sql) relies on it: it reads the calendar without a lock.
void lockWarehouseAgainstPostings(Connection& conn, const QString& whCode);
// The same for each of `whCodes`, in the one order of keys every transaction keeps
// (keyLockOrder(), platform/db/key_locks.h): two never wait for each other in a circle.
// Whoever also locks the warehouses' rows or the calendar takes these first.
void lockWarehousesAgainstPostings(Connection& conn, const QStringList& whCodes);
// The posting lock a posting into or out of warehouse `whCode` holds (shared, as the audit's and
// the posting's procedures take it): taken by a caller that locks current stock before it calls
// the procedure, in the order the procedure takes them.
void lockWarehouseForPosting(Connection& conn, const QString& whCode);
// The same for every warehouse of the account set, for a writer of the whole of current stock
// (the rebuild of every warehouse, the opening stock's carry). Needs no right on the tables, so
// an operator's own login holds current stock still this way, where LOCK TABLE is refused him.
void lockEveryWarehouseAgainstPostings(Connection& conn);

// Whether an unaudit may leave a stock position below zero: allowed; refused; refused only for
// positions kept by batch (a batch never holds less than nothing).
enum class NegativeStock { Allowed, Refused, RefusedForBatches };

// An unaudit's posting (stock_unpost.sql, which the unaudit's procedure calls) applies
// `negative` to the positions it lowers: StockShortfallError for the first position (in the
// locking order) it would take below zero; the caller's transaction must then roll back.

// "物料<m>已经出库,弃审后现存量将小于零(现存量为:<held>),不能弃审!"
QString stockShortfallText(const QString& material, double held);

// An unaudit refused because the goods have left: the position's material and batch, and
// what it holds before the unaudit. Its text is stockShortfallText.
class StockShortfallError : public DbError
{
public:
    StockShortfallError(const QString& material, const QString& batch, double held);
    QString material() const { return m_material; }
    QString batch() const { return m_batch; }
    double held() const { return m_held; }

private:
    QString m_material, m_batch;
    double m_held = 0;
};

// Runs `procedure`, one that posts (`direction` Audit) or takes back document `id`, or calls a
// procedure that does, and says its refusals and failures as the postings say theirs: the
// frozen warehouse and an overflow as PostingRefusedError, a shortfall as StockShortfallError, a
// document posted already, missing, without a warehouse, unmarked or marked as DbError with its
// text. A refusal of its own (none of the posting's) stays the ProcedureRefusal.
int runPostingProcedure(Connection& conn, const ProcedureText& procedure, qint64 id, StockPosting direction,
                        ProcedureArguments arguments);

// What the audit's or the unaudit's procedure did with the mark: set or emptied it, found no such
// document, or found it audited (audit) or not audited (unaudit) already and changed nothing.
enum class StockMarked { Done, NoDocument, AlreadyDone };

// The audit of document `id` as one procedure (database/server/sql/procedures/stock_audit.sql;
// PostgreSQL: one call of the owner's function xt_audit_stock): its mark set to `auditor` where
// blank and, while the kind posts (the procedure reads the option KF_Check and the kind itself),
// the closed month refused and the document posted; `postInside` is the caller's reading of the
// option, refused ("unposted") where it is false and the option and the kind post. Throws as
// runPostingProcedure(), a closed month as the ProcedureRefusal "closedmonth".
StockMarked auditStockMark(Connection& conn, qint64 id, const QString& auditor, bool postInside);
// The same audit (`direction` Audit) or unaudit by `procedure`, one that writes or takes back
// other documents with the mark and calls the audit's or the unaudit's procedure (a material
// issue's with the receipts of its direct purchases, issue_direct_audit.sql and
// issue_direct_unaudit.sql), with `arguments`: its answer into `answer`, its refusals read as
// auditStockMark()'s.
StockMarked stockMarkBy(Connection& conn, const ProcedureText& procedure, qint64 id, StockPosting direction,
                        ProcedureArguments arguments, int& answer);
// The unaudit as one procedure (stock_unaudit.sql, xt_unaudit_stock): the mark emptied where set
// and, while the kind posts and with `post`, the closed month refused (but for a red copy a
// charge-only settlement wrote) and the posting taken back with `negative`. Throws as
// auditStockMark().
StockMarked unauditStockMark(Connection& conn, qint64 id, bool post, NegativeStock negative);
// The same only where the document's mark is set: a writer that takes back the postings of
// documents another one made (a material issue's direct purchases, a count's differences, a
// settlement's red copies) empties their marks so; the procedure's refusal of an unmarked one
// would end the transaction on a server.
void unauditStockMarkWhereSet(Connection& conn, qint64 id, bool post, NegativeStock negative);

// The procedure's body for the registry.
ProcedureFunction endQuanNewProcedure;

}   // namespace qorv
