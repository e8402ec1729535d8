/*
 * Opens a list's statement on a streaming cursor for row-by-row reading.
 */
#include "common/documents/list/list_rows.h"

namespace qorv {

Cursor openListRows(Connection& conn, const QString& sql, const QVariantList& params)
{
    return conn.openCursor(sql, params, CursorFetch::Streamed);
}

}   // namespace qorv
