#pragma once

// The lines of a stock document written by its save, inside the save's transaction: a value too
// long for its column (DbError::ValueTooLong) names the line that holds it, so that every stock
// document's save tells the clerk which line to correct instead of failing as a whole.
//
//   try {
//       withRetry(conn, [&] {
//           Transaction tx(conn);
//           ...                                                   // the header
//           writeDocumentLines(conn, int(doc.lines.size()), 1, [&](int first, int) {
//               conn.exec("INSERT INTO Gy_InOutSub ...", {...doc.lines.at(first)...});
//           });
//           tx.commit();
//       });
//   } catch (const LineTooLong &t) {
//       return refuse(countLineTooLongText(t.line), t.line);          // nothing was written
//   }
#include <QString>

#include <functional>

namespace qorv {

class Connection;

// Line `line` (1 for the first) holds a value too long for its column; thrown through the
// save's transaction, which it rolls back.
struct LineTooLong
{
    int line = 0;
};

// The saves' messages: the stock count's; the transfer's, the issue request's and the opening
// stock's.
QString countLineTooLongText(int line);   // "单据中第3条分录录入数据超出允许范围!"
QString entryLineTooLongText(int line);   // "单据中第  3 条分录录入数据超出允许范围!"

// Writes lines 0 .. count-1 through `write(first, last)` (the lines first .. last-1, in one or
// more statements), `batch` lines at a time, inside the open transaction. A value too long for
// its column throws LineTooLong: a batch of one line names that line; a larger batch is rolled
// back to a savepoint and written again line by line to find it. Other errors go to the caller
// unchanged.
void writeDocumentLines(Connection& conn, int count, int batch, const std::function<void(int first, int last)>& write);

}   // namespace qorv
