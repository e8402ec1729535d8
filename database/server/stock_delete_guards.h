#pragma once

// The deletes of the books' stock tables on a server (PostgreSQL). An operator's own login holds
// no DELETE on the stock documents (Gy_InOutMain, Gy_InOutSub), current stock and its moves
// (Kf_NowQuan, Kf_NowQuanMove, Kf_NowQuanAdjust) nor the warehouses (Gy_Warehouse), and no
// table-wide UPDATE either (guarded_writes.h): with either the server would let his login take
// LOCK TABLE in a mode that stops every workstation's stock save. The programs delete those rows
// through one function the account set's owner makes, which runs as the owner and checks what
// the programs check:
//
//   SELECT xt_delete_stock_rows('document', '42');   -- lines and header of document 42
//
//   - 'document': the lines, then the header. The header's own triggers (stock_guards.h) keep
//     an audited document's delete to a role holding a right that audits its bill code, and
//     mark the transaction as such a delete does;
//   - 'lines': the lines alone, as a save rewrites them: refused (42501) for an audited
//     document outside a marked transaction (an audit, an unaudit or a writer of stock);
//   - 'moves': the posted moves of a document, 'stock': current stock of a warehouse (of every
//     warehouse for an empty key): the tables' statement triggers pass them only in a marked
//     transaction;
//   - 'warehouse': a warehouse's row (the warehouse file's delete; its references keep one in
//     use).
//
// The owner's logins pass, as in the other server functions; any other login is refused. Made
// and versioned with the session functions (session_functions.cpp); SQLite has none of this, and
// the programs call it through deleteStockRows() (database/procedures/stock_deletes.h).

#include <QStringList>

namespace qorv::account {

// Every statement that makes the function, in order.
const QStringList& stockDeleteStatements();

// The function's signature, as a GRANT names it.
QString stockDeleteFunction();

}   // namespace qorv::account
