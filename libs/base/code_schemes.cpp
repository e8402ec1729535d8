/*
 * Reads coding schemes, either one that must exist or the whole list.
 */
#include "libs/base/code_schemes.h"

#include "common/documents/accountset/hierarchical_code.h"
#include "platform/db/db_error.h"

#include <optional>

namespace qorv::rootvale {

QString RequireCodeScheme(Connection& conn, const QString& kind)
{
    const std::optional<QString> s = ReadCodeScheme(conn, kind);
    // Only a missing row throws; a row whose scheme is empty is returned as an empty string.
    if (!s)
        throw DbError(DbError::Other, QStringLiteral("Gy_CodeScheme has no row \"%1\"").arg(kind));
    return *s;
}

RecordSet codeSchemeRows(Connection& conn)
{
    return conn.query(QStringLiteral(
        "SELECT ItemCode, itemname, maxlevel, maxlength, codescheme FROM Gy_CodeScheme ORDER BY ItemCode"));
}

}   // namespace qorv::rootvale
