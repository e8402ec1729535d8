#pragma once

// The one way the programs delete rows of the books' stock tables: a stock document or its lines, a
// warehouse (current stock and its moves only the procedures write). On a server an operator's own
// login holds no DELETE on those tables (so that his login cannot lock them against every other
// workstation); the server's function deletes them as its owner, after the checks the programs make
// (database/server/stock_delete_guards.h). On SQLite the same call is the plain DELETE, as on an
// account set whose server functions predate that one. Inside the caller's transaction, with the
// locks it took (the document's header before its lines, as every writer of a document):
//
//   Transaction tx(conn);
//   lockChangeable(conn, kind, id);
//   deleteStockRows(conn, StockRows::Document, id);
//
// Throws DbError: on a server, 42501 where the checks refuse (the right of the window whose
// delete it is, the document's warehouse), and a warehouse in use as a reference's foreign key
// refuses it.

#include <QVariant>

namespace qorv {

class Connection;

// Each named as the server's function names the kind (stockRowsKind()).
enum class StockRows {
    Document,    // the document's lines, then its header (key: InOutMainID)
    Lines,       // the document's lines alone, as a save rewrites them (key: InOutMainID)
    Warehouse,   // a warehouse's row (key: WhCode)
};

// The kind's name as the server's function takes it ("document", "lines", "warehouse");
// nullptr for a value that is no enumerator, so that a reader walks them from 0 until the first.
const char* stockRowsKind(StockRows rows);

// The number of rows deleted.
qint64 deleteStockRows(Connection& conn, StockRows rows, const QVariant& key);

}   // namespace qorv
