#pragma once
// The reading of a list that opens at once (common/forms/list/list_loader.h): its first rows by
// a query of their own and the statement itself on a cursor.

#include "platform/db/connection.h"
#include "platform/db/cursor.h"

#include <QString>
#include <QVariantList>

namespace qorv {

// The first `rows` rows of a list statement, by a query of their own. Throws DbError.
RecordSet readFirstListRows(Connection& conn, const QString& sql, const QVariantList& params, int rows);

// The list statement on a cursor: its result taken whole, or streamed row by row. Throws DbError.
Cursor openListRows(Connection& conn, const QString& sql, const QVariantList& params, bool whole);

}   // namespace qorv
