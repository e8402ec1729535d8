#pragma once

// The guards of the books' stock tables on a server: the audit mark of the stock documents
// (Gy_InOutMain.KFChecker, and allMoney that the purchase receipt's mark writes with it) and
// a warehouse's count freeze (Gy_Warehouse.FreezeFlag). Current stock and what it is rebuilt
// from (the tables of guardedStockTables() that hold stock positions) an operator's own login
// only reads: the owner's functions write them (the procedures, database/server/sql/procedures/, and
// xt_delete_stock_rows). Triggers the server runs as the account set's owner refuse (SQLSTATE
// 42501) what the programs would not write:
//
//   - the audit mark moves only from blank (empty, spaces or Null, database/procedures/
//     audit_mark.h) to set (audit) or from set to exactly '' (unaudit), a document is inserted
//     with '' or audited, and inserted audited or an audited one deleted only by an operator
//     whose role holds a right whose windows audit that bill code (stockAuditRights()); no
//     other change of the mark passes (a blank written another way, one name over another);
//     the transaction is marked and the document noted, which the documents' other guards ask
//     (audited_document_guards.h);
//   - a writer of stock outside a document's mark (xt_stock_writer(), claimStockWrite() of
//     database/procedures/stock_writer.h, and the procedures' functions) passes only after the
//     server checked its right;
//   - the freeze is set only by an operator with the count's activation right, while an
//     activated count of the warehouse exists, and cleared only with the count's rights.
//
// The owner's logins (the suite's login, the administrator's) pass, as in the other server
// functions. The statements are made with the session functions (session_functions.h) and
// versioned with them; SQLite has none of this.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace qorv::server {

// A table of the books' stock that the server guards for the operators' own logins: no DELETE,
// TRUNCATE or table-wide UPDATE for them (their deletes go through xt_delete_stock_rows(),
// stock_delete_guards.h), so that none of them locks it against another workstation's save.
// `stockPositions` for current stock, its moves and its corrections, the tables that hold a
// stock position, which an operator's login only reads; false for the tables guarded by their
// rows' own triggers (the documents' headers and lines, the warehouses).
struct GuardedStockTable
{
    QString name;
    bool stockPositions;
};

// The one list of them: the guarded list (guarded_writes.h) names their privileges from it, and
// the tests read it.
const std::vector<GuardedStockTable>& guardedStockTables();

// Every statement that makes the guards, in order.
const QStringList& stockGuardStatements();

// Bill code and the function rights whose windows audit, unaudit, insert audited or delete
// audited documents of it; a bill code not listed is marked only by the owner's logins.
const std::vector<std::pair<QString, QStringList>>& stockAuditRights();

// Writer of stock outside a document's mark, one row for each of StockWriter
// (database/procedures/stock_writer.h) by its name, and the rights that open it (a writer
// "manager" needs the account set's administrator, ManagerFlag 1, as the correction of current
// stock).
const std::vector<std::pair<QString, QStringList>>& stockWriterRights();

}   // namespace qorv::server
