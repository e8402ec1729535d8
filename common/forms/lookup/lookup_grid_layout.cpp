#include "common/forms/lookup/lookup_grid_layout.h"

#include "common/documents/lookup/lookup_columns.h"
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

// The column rows of the layout (the rows after the first) that a grid column matches, in the
// stored order, with the place and width the grid shows them at.
QVector<LookupColumnPlace> matchedColumns(const RecordSet& rs, const Grid& grid)
{
    QVector<LookupColumnPlace> places;
    const int beginCol = qMax(0, rs.first().toInt("BeginCol"));
    QSet<int> taken;
    for (int k = 1; k < rs.count(); ++k) {
        const int c = matchingColumn(grid, beginCol, rs.row(k), taken);
        if (c >= 0)
            places.append({k, c, c - beginCol + 1, grid.colWidth(c)});
    }
    return places;
}

}   // namespace

void SaveLookupColumns(Connection& conn, const Grid& grid, const QString& gridCode)
{
    try {
        saveLookupColumns(conn, gridCode, [&grid](const RecordSet& rs) { return matchedColumns(rs, grid); });
    } catch (const std::exception&) {
        // The widths are a convenience: a failure leaves the stored ones.
    }
}

void RestoreLookupWidths(Connection& conn, Grid& grid, const QString& gridCode)
{
    const QList<QPair<int, int>> widths =
        restoreLookupWidths(conn, gridCode, [&grid](const RecordSet& rs) { return matchedColumns(rs, grid); });
    // The grid follows once the table has them all.
    for (const auto& w : widths)
        grid.setColWidth(w.first, w.second);
}

}   // namespace qorv
