/*
 * Both entry points read a layout's column rows, hand them to the caller's match function and
 * write its answer back to xt_grid inside one transaction. The places returned point into that
 * record set by row number, so the match must answer for exactly the rows it was given.
 */
#include "common/documents/lookup/lookup_columns.h"

#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

namespace qorv {

namespace {

RecordSet layoutRows(Connection& conn, const QString& gridCode)
{
    return conn.query(QStringLiteral("SELECT ColIndex, ColTitle1, ColTitle2, BeginCol, DefaultColWidth FROM xt_grid "
                                     "WHERE Grid_Code = ? ORDER BY ColId"),
                      {gridCode.trimmed()});
}

}   // namespace

void saveLookupColumns(Connection& conn, const QString& gridCode, const LookupColumnMatch& match)
{
    Transaction tx(conn);
    const RecordSet rs = layoutRows(conn, gridCode);
    // Leaving without a commit is enough here, since nothing has been written yet.
    if (rs.isEmpty())
        return;
    for (const LookupColumnPlace& p : match(rs))
        // Rows are written by their key (ColId is what changes).
        conn.tryExec(QStringLiteral("UPDATE xt_grid SET ColId = ?, ColWidth = ? WHERE Grid_Code = ? AND ColIndex = ?"),
                     {p.colId, p.width, gridCode.trimmed(), rs.row(p.row).string("ColIndex")});
    tx.commit();
}

QList<QPair<int, int>> restoreLookupWidths(Connection& conn, const QString& gridCode, const LookupColumnMatch& match)
{
    QList<QPair<int, int>> widths;   // grid column, default width
    Transaction tx(conn);
    const RecordSet rs = layoutRows(conn, gridCode);
    if (!rs.isEmpty())
        for (const LookupColumnPlace& p : match(rs)) {
            const Row r = rs.row(p.row);
            if (r.isNull("DefaultColWidth"))
                throw DbError(
                    DbError::Other,
                    QStringLiteral("Column %1 of %2 has no default width.").arg(r.string("ColIndex"), gridCode));
            const int width = r.toInt("DefaultColWidth");
            conn.exec(QStringLiteral("UPDATE xt_grid SET ColWidth = ? WHERE Grid_Code = ? AND ColIndex = ?"),
                      {width, gridCode.trimmed(), r.string("ColIndex")});
            // The pair carries the grid's own column number, while the update above went by
            // ColIndex; the two need not be equal.
            widths.append({p.gridColumn, width});
        }
    // A layout without rows also comes here and gives an empty list.
    tx.commit();
    return widths;
}

}   // namespace qorv
