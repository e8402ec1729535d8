#pragma once

// A writer of current stock (Kf_NowQuan, Kf_NowQuanMove, Kf_NowQuanAdjust) outside a stock
// document's audit or unaudit: on a server, whose triggers let an operator's own login write
// those tables only in a transaction the server marked (database/server/stock_guards.h), the
// transaction asks for its mark first; the server checks the operator's right for the writer
// and refuses (SQLSTATE 42501) without it. The owner's logins and SQLite need none.
//
//   Transaction tx(conn);
//   claimStockWrite(conn, StockWriter::Rebuild);   // before the first write of stock
//   conn.exec("DELETE FROM Kf_NowQuan WHERE WhCode = ?", {wh});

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
