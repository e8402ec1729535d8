#pragma once
// The reading of a list that opens at once (common/forms/list/list_loader.h): the statement on a
// cursor, its rows taken as they come.

#include "platform/db/connection.h"
#include "platform/db/cursor.h"

#include <QString>
#include <QVariantList>

namespace qorv {

// The list statement on a cursor, streamed row by row. Throws DbError.
Cursor openListRows(Connection& conn, const QString& sql, const QVariantList& params);

}   // namespace qorv
