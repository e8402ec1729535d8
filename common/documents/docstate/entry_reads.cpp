/*
 * Runs a caller's statement and reduces its rows to a yes or no, or to ids.
 */
#include "common/documents/docstate/entry_reads.h"

#include "platform/db/record_set.h"

namespace qorv {

bool statementGivesARow(Connection& conn, const QString& sql, const QVariantList& values)
{
    // One row settles the answer, hence the 1.
    return !conn.query(sql, values, 1).isEmpty();
}

QVector<qint64> readIdColumn(Connection& conn, const QString& sql, const QVariantList& values)
{
    QVector<qint64> ids;
    if (sql.isEmpty())
        return ids;
    // Row order and duplicates are kept; a value that is no number becomes id 0.
    const RecordSet rs = conn.query(sql, values);
    for (int i = 0; i < rs.count(); ++i)
        ids.append(rs.row(i).value(0).toLongLong());
    return ids;
}

}   // namespace qorv
