/*
 * Fills a lookup layout from the stored grid rows and writes column places and widths back to
 * xt_grid. Loading hands the work to TryLoadGridLayout and marks the result loaded when a layout
 * comes back, otherwise the default layout is returned. Saving pairs stored rows with grid columns
 * by their titles, so columns moved on screen are still recognised.
 */
#include "common/lookup/lookup_grid_layout.h"

#include "platform/db/connection.h"
#include "platform/grid/grid.h"

namespace qorv {

LookupLayout SetUpLookupGrid(Connection &conn, Grid &grid, const QString &gridCode, const NumberFormats &numbers)
{
    GridLayoutOptions options;
    options.numbers = numbers;
    options.applyGeometry = false;
    options.lookupList = true;
    LookupLayout layout;
    if (std::optional<GridLayout> loaded = TryLoadGridLayout(conn, grid, gridCode, options)) {
        static_cast<GridLayout &>(layout) = std::move(*loaded);
        layout.loaded = true;
    }
    return layout;
}

void SaveLookupColumns(Connection &conn, const Grid &grid, const QString &gridCode)
{
    try {
        Transaction tx(conn);
        const RecordSet rs = conn.query(
            QStringLiteral("SELECT ColIndex, ColTitle1, ColTitle2, BeginCol FROM xt_grid WHERE Grid_Code = ? ORDER BY ColId"),
            {gridCode.trimmed()});
        if (rs.isEmpty())
            return;
        const int beginCol = qMax(0, rs.first().toInt("BeginCol"));
        const int headerRows = grid.fixedRows();
        // Row 0 holds the grid's settings, such as BeginCol, so the column rows start at 1.
        for (int k = 1; k < rs.count(); ++k) {
            const Row r = rs.row(k);
            const QString t1 = r.string("ColTitle1").trimmed();
            const QString t2 = r.string("ColTitle2").trimmed();
            for (int c = beginCol; c < grid.cols(); ++c) {
                bool match = grid.textMatrix(0, c).trimmed() == t1;
                // The second title counts only when the grid has a second header row.
                if (match && headerRows > 1)
                    match = grid.textMatrix(1, c).trimmed() == t2;
                if (!match)
                    continue;
                // ColId counts from 1 at beginCol: with beginCol 2, grid column 4 is stored as 3.
                conn.tryExec(QStringLiteral("UPDATE xt_grid SET ColId = ?, ColWidth = ? WHERE Grid_Code = ? AND ColIndex = ?"),
                             {c - beginCol + 1, grid.colWidth(c), gridCode.trimmed(), r.string("ColIndex")});
                break;
            }
        }
        tx.commit();
    } catch (const std::exception &) {
        // The widths are a convenience: a failure leaves the stored ones.
    }
}

} // namespace qorv
