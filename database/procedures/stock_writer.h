#pragma once

// A writer of current stock (Kf_NowQuan, Kf_NowQuanMove, Kf_NowQuanAdjust) outside a stock
// document's audit or unaudit: on a server, whose triggers let an operator's own login write
// those tables only in a transaction the server marked (database/server/stock_guards.h), the
// transaction asks for its mark first; the server checks the operator's right for the writer
// and refuses (SQLSTATE 42501) without it. The owner's logins and SQLite need none. The
// rebuild and the opening stock's carry are procedures whose server functions ask for the mark
// themselves, by the same names (database/server/sql/procedures/stock_rebuild.sql,
// stock_carry_opening.sql).
//
//   Transaction tx(conn);
//   claimStockWrite(conn, StockWriter::CountUndo);   // before the first write of stock
//   deleteStockRows(conn, StockRows::DocumentMoves, id);

namespace qorv {

class Connection;

enum class StockWriter {
    Rebuild,      // 整理现存量 and the month-end windows' rebuild
    Opening,      // the opening stock carried into current stock
    CountUndo,    // the undo of a count's posting
    Correction,   // the administrator's correction of a quantity
};

// Inside the writer's transaction.
void claimStockWrite(Connection& conn, StockWriter writer);

}   // namespace qorv
