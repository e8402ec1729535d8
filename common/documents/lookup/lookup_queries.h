#pragma once
// The statements of the code lookup: its stored definition (xt_tyhelp), the
// listed query with the values typed bound in place of its markers, the
// narrowing of a listed query by words, and the running of a list.

#include "common/forms/layout/text_layout.h"
#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qorv {

// The stored query with its "@" and condition markers turned into "?" and
// the values bound in their order: "@" is the trimmed seed plus "%", the
// condition marker ("!#" in the general lookup, "#" in the warehouse
// library's fixed-order lookup) the trimmed condition, and, when an operator
// is given, "$" the operator code as a text value (as in the boxes' check
// queries; a lookup that lists only what the operator may see). The query's
// text is never given a typed value.
BoundQuery bindLookupQuery(const QString& storedSql, const QString& seed, const QString& condition,
                           const QString& conditionMarker = QStringLiteral("!#"),
                           const std::optional<QString>& operatorCode = std::nullopt);

// The listed query as the window runs it on `conn` with `rowLimit` rows at most (none: 0 or
// less), finding the rows bindLookupQuery's finds. On SQLite, when the typed text starts so many
// codes or names that the first rows in the list's order lie close together, its patterns are
// bound as expressions no index serves, so that the engine reads the list in its order and stops
// at the limit instead of taking every match from the indexes and ordering them.
BoundQuery listLookupQuery(Connection& conn, const QString& storedSql, const QString& seed, const QString& condition,
                           int rowLimit, const QString& conditionMarker = QStringLiteral("!#"),
                           const std::optional<QString>& operatorCode = std::nullopt);

// The "cx" narrowing of a listed lookup query: the query whole as a subquery "q", each of
// `words` (its "%" and "_" characters like any other) standing anywhere (without regard to
// case) in one of `fields`, its columns, which must be plain names; the words bound as values
// after the query's own. Without words or fields the query as it is.
BoundQuery narrowLookupQuery(const BoundQuery& listed, const QStringList& fields, const QStringList& words);
// The same narrowing for `conn`, finding the same rows. On SQLite, when the fields are columns
// of the one table the query reads and that table has its text indexes (platform/db/text_index.h),
// the words of three characters or more are also looked for in the trigram index and shorter
// ones in the gram index, and the rows whose first field holds a value of the rows found in the
// index that finds fewer are the only ones read, unless it finds so many that reading the list
// in its order reaches its row limit sooner. On PostgreSQL the trigram indexes serve the LIKEs
// of longer words; for a word of one or two characters the fields must also hold its grams,
// which the gram indexes serve, when their statistics say few rows of the table do.
BoundQuery narrowLookupQuery(Connection& conn, const BoundQuery& listed, const QStringList& fields,
                             const QStringList& words);

// The stored definition of lookup `helpCode`: grid_code, sql_string, code_field, name_field,
// edit_enable and help_name; no row when there is none. Throws DbError.
RecordSet readLookupDefinition(Connection& conn, const QString& helpCode);

// The rows of a lookup's list: a window's own list whole, a listed query by the stored-select
// door with `rowLimit` rows at most (none: -1). Throw DbError.
RecordSet runLookupList(Connection& conn, const BoundQuery& q);
RecordSet runLookupList(Connection& conn, const BoundQuery& q, int rowLimit);

}   // namespace qorv
