#pragma once
// The check a server (PostgreSQL) runs at the commit of every transaction of an operator's own
// login that wrote current stock (Kf_NowQuan), its moves (Kf_NowQuanMove) or its corrections
// (Kf_NowQuanAdjust): a deferred constraint trigger over a journal the tables' statement
// triggers keep, which refuses the transaction (SQLSTATE 42501, a text naming the stock
// position or the document) unless
//
//   - a document's moves changed only where the transaction set or emptied its audit mark, and
//     then an audited document's moves are its lines summed by stock position as the posting
//     sums them (stock_posting.h: received less issued, quantity and auxiliary quantity, the
//     header's warehouse and project), an unaudited or deleted one keeps none;
//   - a correction was written only with the administrator's writer (StockWriter::Correction);
//   - every stock position changed by what its moves and corrections changed, with the opening
//     stock's lines in the transaction that carried them (the option KFStartIntoQuan set there),
//     or holds at the end exactly what its documents make of it (its moves, its corrections and
//     the carried opening lines, as the rebuild of current stock sums them).
//
// So the writers of current stock need no figure of their own: an audit, an unaudit, a
// transfer's or a count's documents, a count's undo, the opening carry and the correction pass
// by what they write, the rebuild (整理现存量, the month-end windows) by what it writes matching
// the documents; a writer's or an audit's mark no longer lets any other figure through. Current
// stock holds no amounts: only its two quantities are compared. The owner's logins are not
// checked, as the other guards pass them. Made after the stock guards (stock_guards.h), whose
// mark trigger and writer function note the documents and writers, and versioned with the
// session functions; SQLite has none of this.

#include <QStringList>

namespace qorv::server {

// Every statement that makes the check, in order.
const QStringList& stockDocumentsCheckStatements();

}   // namespace qorv::server
