#include "common/documents/list/list_rows.h"

namespace qorv {

RecordSet readFirstListRows(Connection& conn, const QString& sql, const QVariantList& params, int rows)
{
    return conn.query(QStringLiteral("SELECT * FROM (%1) AS first_rows LIMIT %2").arg(sql).arg(rows), params);
}

Cursor openListRows(Connection& conn, const QString& sql, const QVariantList& params, bool whole)
{
    return conn.openCursor(sql, params, whole ? CursorFetch::Whole : CursorFetch::Streamed);
}

}   // namespace qorv
