#pragma once

// A writer of current stock (the tables of database/server/stock_guards.h's guardedStockTables()
// that hold stock positions) outside a stock document's audit or unaudit. On a server an
// operator's own login only reads those tables: the owner's functions write them (the
// procedures), and a writer whose transaction also writes the documents' rows asks for the
// transaction's mark first, which the documents' guards ask (database/server/stock_guards.h);
// the server checks the operator's right for the writer (its row of stockWriterRights()) and
// refuses (SQLSTATE 42501) without it. The owner's logins and SQLite need none. The rebuild,
// the month-end close, the opening stock's carry and the correction are procedures whose
// server functions ask for the mark themselves, by the same names
// (database/server/sql/procedures/).
//
//   Transaction tx(conn);
//   claimStockWrite(conn, StockWriter::Count);   // before the documents are taken back
//   postStockDocument(conn, id, StockPosting::Unaudit);
//   deleteStockRows(conn, StockRows::Document, id);

namespace qorv {

class Connection;

// Each named as the server names it (stockWriterName()).
enum class StockWriter {
    Rebuild,   // 整理现存量 and the month-end windows' rebuild
    Month,     // the month-end close, its reopening and the warehouse's material ledger
    Opening,   // the opening stock carried into current stock
    Count,     // the undo of a count's posting
    Manager,   // the administrator's correction of a quantity
};

// The writer's name on the server ("rebuild", "month", "opening", "count", "manager"); nullptr
// for a value that is no enumerator, so that a reader walks them from 0 until the first.
const char* stockWriterName(StockWriter writer);

// Inside the writer's transaction.
void claimStockWrite(Connection& conn, StockWriter writer);

}   // namespace qorv
