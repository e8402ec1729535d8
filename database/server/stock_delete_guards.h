#pragma once

// The deletes of the books' stock tables on a server (PostgreSQL). An operator's own login holds
// no DELETE on the tables of guardedStockTables() (stock_guards.h: the stock documents, current
// stock and its moves, the warehouses), and no table-wide UPDATE either (guarded_writes.h): with
// either the server would let his login take LOCK TABLE in a mode that stops every
// workstation's stock save. The programs delete those rows through one function the account
// set's owner makes, which runs as the owner and checks what the programs check; its kinds are
// those of StockRows (database/procedures/stock_deletes.h, stockRowsKind()):
//
//   SELECT xt_delete_stock_rows('document', '42');   -- lines and header of document 42
//
//   - 'document': the lines, then the header; 'lines': the lines alone, as a save rewrites
//     them. Refused (42501) unless the operator's role holds a right of a window that deletes
//     or rewrites documents of the header's bill code: one of the kind's own windows
//     (stockDeleteRights()) for a document of one of his warehouses (Gy_Whlimit; a document
//     without a warehouse is every operator's, as the lists show it), or a window that deletes
//     the documents it made (madeDocumentDeleteRights()) wherever it made them. An audited
//     document's delete is besides kept by the header's triggers (stock_guards.h) to a role
//     holding a right that audits its bill code; its lines alone are refused, and so is the
//     document while its posted moves stand (every program unaudits it and takes its posting
//     back first);
//   - 'warehouse': a warehouse's row, with the warehouse file's function key
//     (warehouseFileRight(), 42501 without it); a warehouse a material or current stock names
//     is in use (23503, as its references' foreign keys refuse it), for every login, so that
//     the file's in-use probe and its delete read it as they read a reference.
//
// The owner's logins pass the rights, as in the other server functions; any other login is
// refused. Made and versioned with the session functions (session_functions.cpp); SQLite has
// none of this, and the programs call it through deleteStockRows()
// (database/procedures/stock_deletes.h).

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace qorv::server {

// Every statement that makes the function, in order.
const QStringList& stockDeleteStatements();

// The function's signature, as a GRANT names it.
QString stockDeleteFunction();

// Bill code and the rights of its own windows and lists that delete its documents or write
// their lines anew (their delete right): they offer the operator only his warehouses.
const std::vector<std::pair<QString, QStringList>>& stockDeleteRights();

// Bill code and the rights of the windows of other kinds that delete documents of it they made
// (a transfer's, a count's, a settlement's, a material issue's direct purchases), in whatever
// warehouse they made them.
const std::vector<std::pair<QString, QStringList>>& madeDocumentDeleteRights();

// The warehouse file's function key, which its delete asks on the server.
QString warehouseFileRight();

}   // namespace qorv::server
