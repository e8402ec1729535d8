// Sums that must fit the float columns they are written to. SQLite stores an infinity (and a
// NaN as Null) without complaint, PostgreSQL refuses a double beyond its range with its own
// overflow; either way the writer must refuse the write in its document's words. A write that
// adds to a stored sum returns what it wrote and runs through execFitting(), which says a sum
// that did not fit as a SumOutOfRangeError, and the writer's transaction rolls back:
//
//   execFitting(conn, QStringLiteral("UPDATE yw_lrtjHZ SET rgcb = COALESCE(rgcb, 0) + ? WHERE scdh = ? "
//                                    "RETURNING rgcb"),
//               {amount, workOrder}, line);
//
// A statement that cannot return what it wrote (an upsert into NOT NULL columns) writes each sum
// as "CASE WHEN ABS(sum) <= 1.7976931348623157e308 THEN sum END" (the procedures' files), whose
// Null the column refuses. A sum computed here before it is written is tested with
// requireFitting().
#pragma once

#include "platform/db/db_error.h"

#include <QString>
#include <QVariantList>

#include <initializer_list>

namespace qorv {

class Connection;

// Whether `value` is finite and fits a float column.
bool fitsFloatColumn(double value);
bool fitFloatColumns(std::initializer_list<double> values);

// A sum that would not be finite or would not fit its column; `line` is the line (from 1) of the
// writer's document it belongs to, 0 when the writer named none. The transaction it was raised in
// can only be rolled back.
class SumOutOfRangeError : public DbError
{
public:
    explicit SumOutOfRangeError(int line = 0);
    int line() const { return m_line; }

private:
    int m_line;
};

// Whether `e` is a sum out of range: a SumOutOfRangeError, or PostgreSQL's refusal of a
// number out of its column's range (SQLSTATE 22003).
bool isOutOfRange(const DbError& e);

// Whether `e` says a value does not fit its column: a text too long, a number too large, or a
// text that is no number.
bool valueDoesNotFit(const DbError& e);

// Whether `e` is the engine refusing NULL in a column that takes none.
bool isNullRefused(const DbError& e);

// Runs `sql`, a write whose RETURNING clause lists the sums it wrote: the number of rows it
// returned. Throws SumOutOfRangeError(line) when a sum came back Null or beyond a float column's
// range (SQLite stored it so; the caller's rollback takes it back), or when the server refused
// one as out of range.
int execFitting(Connection& conn, const QString& sql, const QVariantList& params, int line = 0);

// Throws SumOutOfRangeError(line) unless every value fits a float column.
void requireFitting(std::initializer_list<double> values, int line = 0);

}   // namespace qorv
