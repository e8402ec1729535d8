// LIKE on PostgreSQL as an index can serve it.
//
// Text columns are case-insensitive on both engines (SQLite TEXT COLLATE NOCASE, PostgreSQL
// citext). SQLite's LIKE ignores case by itself and uses a NOCASE column's index for a prefix.
// citext's LIKE is ILIKE, which no index serves, so a typed lookup over many rows read every
// row. The connection therefore gives PostgreSQL each
//     <column> [NOT] LIKE <? or 'text'> [ESCAPE 'c']
// of a plain column reference ("MNumber", "m.MNumber", "\"MNumber\"") as
//     lower(<column>::text) [NOT] LIKE lower(<? or 'text'>) [ESCAPE 'c']
// and each <column> [NOT] LIKE '%' || ? || '%' [ESCAPE 'c'] (a text anywhere in the value) as
//     lower(<column>::text) [NOT] LIKE (SELECT [like_escape(]'%' || lower(?) || '%'[, 'c')])
// (the pattern made once a run by a subquery, whose value the plan does not know whatever the
// run's value: a plan for the values of one run then costs what one for any values does, and
// the server keeps the latter instead of planning each run; with the value known, a column's
// statistics made the plan for one run look cheaper, and a supplier's payment statement was
// planned afresh at every run), which match the same rows (ILIKE compares the lower-case forms
// too) and which the search indexes of the schema builder serve: lower(col::text)
// text_pattern_ops for a prefix, and a pg_trgm index on the same expression for a text anywhere
// in the value (schema.h).
//
//   conn.query("SELECT MNumber FROM Gy_Material WHERE MNumber LIKE ?", {typed + "%"});   // as always
//   likeForPostgres("SELECT x FROM t WHERE a.x LIKE ? ESCAPE '!'")
//       == "SELECT x FROM t WHERE lower(a.x::text) LIKE lower(?) ESCAPE '!'"
//
// Left as written (matching as before, without the index): a LIKE whose left side is an
// expression ("UPPER(x) LIKE ?", "a || b LIKE ?") or a literal, whose pattern is another
// expression ("x LIKE ? || '%'") or a column, ILIKE, and an ESCAPE character that has a lower-case
// form of its own (lower() would change it in the pattern). Texts, quoted names and comments
// are read as PostgreSQL reads them, so a "LIKE" inside them is never touched; text that does
// not read as SQL at all comes back unchanged.
#pragma once

#include <QString>

namespace qorv {

// `patternParameter`, when given, is set to whether a LIKE rewritten takes its pattern from a
// parameter: a plan made for any value of it would not know its prefix, so such a statement is
// planned for its values at each run (connection.cpp). A text anywhere ('%' || ? || '%') has no
// prefix to know: the trigram index serves it in a plan made for any value, which the server
// keeps (its pattern made by a subquery).
QString likeForPostgres(const QString& sql, bool* patternParameter = nullptr);

}   // namespace qorv
