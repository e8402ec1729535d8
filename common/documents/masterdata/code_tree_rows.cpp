/*
 * Reads a whole code tree in one statement, a subquery on ParentCode counting the children of each
 * row.
 */
#include "common/documents/masterdata/code_tree_rows.h"

namespace qorv {

RecordSet readCodeTreeRows(Connection& conn, const CodeTreeTable& source)
{
    // The optional column brings its own leading comma, so that without one the select list still
    // reads correctly.
    const QString extra =
        source.extraColumn.isEmpty() ? QString() : QStringLiteral(", a.%1 AS Extra").arg(source.extraColumn);
    return conn.query(QStringLiteral("SELECT a.%2 AS NodeCode, a.%3 AS NodeName, a.ParentCode, "
                                     "(SELECT COUNT(*) FROM %1 c WHERE c.ParentCode = a.%2) AS Children%4 "
                                     "FROM %1 a ORDER BY a.%2")
                          .arg(source.table, source.codeColumn, source.nameColumn, extra));
}

}   // namespace qorv
