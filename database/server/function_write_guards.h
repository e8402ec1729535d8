#pragma once

// The rows of three tables every operator's login writes in part, guarded on a server
// (PostgreSQL) to the windows that own the rest: the warehouses (Gy_Warehouse), the numbering
// rules (Gy_BillNumber) and the stock documents not yet audited (Gy_InOutMain, Gy_InOutSub). Every
// stock save writes the warehouses' flags, draws its number from the rules' counters and writes
// its own document, so each login holds INSERT and UPDATE on those tables (guarded_writes.h);
// triggers the server runs as the account set's owner refuse (SQLSTATE 42501) what only the
// owning window writes:
//
//   - a new warehouse, or a change of a warehouse's columns but its flags (the count's freeze and
//     the closing flags, which have guards of their own), only with the warehouse file's
//     function (warehouseFileRight());
//   - a new numbering rule, or a change of a rule's columns but its counter IDNow, only with the
//     numbering rules' function (numberingRulesRight());
//   - a stock document inserted unaudited, or its header or lines changed while it stays
//     unaudited, only with a function of a window that writes documents of its bill code: one of
//     the kind's own windows in one of the operator's warehouses (stockSaveRights()) or a window
//     of another kind that makes them (madeDocumentSaveRights()); checked for the old and the
//     new row where the header's code or warehouse changes; in a transaction that audited,
//     unaudited or wrote stock as in any other. A change of the audit mark is the stock guards'
//     (stock_guards.h), an audited document the audited document guards'
//     (audited_document_guards.h), a delete the delete function's (stock_delete_guards.h);
//   - an audited transfer's header and lines change for no operator's login, in any
//     transaction: its mark and the links to the receipt and issue its audit makes are written
//     by the audit's and unaudit's owner's functions alone (stock_transfer_audit.sql,
//     stock_transfer_unaudit.sql); no line is added, deleted or moved.
//
// The owner's logins pass. Made after the other guards (whose schema, check of the caller and
// of his rights they use), with the session functions, and versioned with them; SQLite has none
// of this.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace qorv::server {

// Every statement that makes the guards, in order.
const QStringList& functionWriteGuardStatements();

// Bill code and the function keys of its own windows that save or change its documents while
// they are not audited: the kind's entry window and its list (which opens the entry). They offer
// the operator only his warehouses (Gy_Whlimit): a document of another warehouse is refused (one
// without a warehouse passes, as the lists show it to all).
const std::vector<std::pair<QString, QStringList>>& stockSaveRights();

// Bill code and the function keys of the windows of other kinds that write its documents while
// they are not audited (a transfer's pair, a count's differences, the settlements' receipts, a
// material issue's direct purchases), in whatever warehouse they make them. A bill code neither
// list names is written unaudited only by the owner's logins.
const std::vector<std::pair<QString, QStringList>>& madeDocumentSaveRights();

// The numbering rules window's function key.
QString numberingRulesRight();

// The columns of a warehouse's row the stock windows write, each under a guard of its own; every
// other column belongs to the warehouse file.
const QStringList& warehouseFlagColumns();

// The column of a numbering rule every save advances; every other column belongs to the rules'
// window.
QString numberingCounterColumn();

}   // namespace qorv::server
