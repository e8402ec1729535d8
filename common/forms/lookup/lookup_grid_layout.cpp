#include "common/forms/lookup/lookup_grid_layout.h"

#include "platform/db/connection.h"
#include "platform/grid/grid.h"

#include <QSet>

namespace qorv {

LookupLayout SetUpLookupGrid(Connection& conn, Grid& grid, const QString& gridCode, const NumberFormats& numbers)
{
    GridLayoutOptions options;
    options.numbers = numbers;
    options.applyGeometry = false;
    options.lookupList = true;
    LookupLayout layout;
    if (std::optional<GridLayout> loaded = TryLoadGridLayout(conn, grid, gridCode, options)) {
        static_cast<GridLayout&>(layout) = std::move(*loaded);
        layout.loaded = true;
    }
    return layout;
}

namespace {

// The grid column whose header rows carry the titles of a column row: the first one from
// BeginCol that no earlier row took (two columns of the same titles keep their own places and
// widths); -1 when none does. With one header row ColTitle2 plays no part.
int matchingColumn(const Grid& grid, int beginCol, const Row& r, QSet<int>& taken)
{
    const QString t1 = r.string("ColTitle1").trimmed();
    const QString t2 = r.string("ColTitle2").trimmed();
    for (int c = qMax(0, beginCol); c < grid.cols(); ++c) {
        if (taken.contains(c) || grid.textMatrix(0, c).trimmed() != t1)
            continue;
        if (grid.fixedRows() > 1 && grid.textMatrix(1, c).trimmed() != t2)
            continue;
        taken.insert(c);
        return c;
    }
    return -1;
}

RecordSet layoutRows(Connection& conn, const QString& gridCode)
{
    return conn.query(QStringLiteral("SELECT ColIndex, ColTitle1, ColTitle2, BeginCol, DefaultColWidth FROM xt_grid "
                                     "WHERE Grid_Code = ? ORDER BY ColId"),
                      {gridCode.trimmed()});
}

// Calls fn(row, grid column, first grid column of the layout) for each column row of the
// layout (the rows after the first) that a grid column matches, in the stored order.
template <typename Fn> void forEachMatchedColumn(const RecordSet& rs, const Grid& grid, Fn fn)
{
    const int beginCol = qMax(0, rs.first().toInt("BeginCol"));
    QSet<int> taken;
    for (int k = 1; k < rs.count(); ++k) {
        const Row r = rs.row(k);
        const int c = matchingColumn(grid, beginCol, r, taken);
        if (c >= 0)
            fn(r, c, beginCol);
    }
}

}   // namespace

void SaveLookupColumns(Connection& conn, const Grid& grid, const QString& gridCode)
{
    try {
        Transaction tx(conn);
        const RecordSet rs = layoutRows(conn, gridCode);
        if (rs.isEmpty())
            return;
        forEachMatchedColumn(rs, grid, [&](const Row& r, int c, int beginCol) {
            // Rows are written by their key (ColId is what changes).
            conn.tryExec(
                QStringLiteral("UPDATE xt_grid SET ColId = ?, ColWidth = ? WHERE Grid_Code = ? AND ColIndex = ?"),
                {c - beginCol + 1, grid.colWidth(c), gridCode.trimmed(), r.string("ColIndex")});
        });
        tx.commit();
    } catch (const std::exception&) {
        // The widths are a convenience: a failure leaves the stored ones.
    }
}

void RestoreLookupWidths(Connection& conn, Grid& grid, const QString& gridCode)
{
    QList<QPair<int, int>> widths;   // grid column, default width
    {
        Transaction tx(conn);
        const RecordSet rs = layoutRows(conn, gridCode);
        if (!rs.isEmpty())
            forEachMatchedColumn(rs, grid, [&](const Row& r, int c, int) {
                if (r.isNull("DefaultColWidth"))
                    throw DbError(
                        DbError::Other,
                        QStringLiteral("Column %1 of %2 has no default width.").arg(r.string("ColIndex"), gridCode));
                const int width = r.toInt("DefaultColWidth");
                conn.exec(QStringLiteral("UPDATE xt_grid SET ColWidth = ? WHERE Grid_Code = ? AND ColIndex = ?"),
                          {width, gridCode.trimmed(), r.string("ColIndex")});
                widths.append({c, width});
            });
        tx.commit();
    }
    // The grid follows once the table has them all.
    for (const auto& w : widths)
        grid.setColWidth(w.first, w.second);
}

}   // namespace qorv
