/*
 * Collects the columns the layout sums and asks the grid for one grand total over them.
 */
#include "common/forms/layout/sum_row.h"

#include "common/forms/layout/grid_layout.h"
#include "platform/grid/grid.h"

#include <QColor>

namespace qorv {

void AddSumRow(Grid& grid, const GridLayout& layout, int titleCol, const SumRowOptions& options)
{
    if (grid.rows() <= grid.fixedRows())
        return;
    SubtotalOptions s;
    s.groupOn = -1;
    // Starts at 1, so column 0 is not totalled even if its layout sums it.
    for (int c = 1; c <= layout.lastCol() && c < grid.cols(); ++c)
        if (layout.column(c).Sum)
            s.totalOn.append(c);
    // Without a summed column the row would hold only its caption.
    if (s.totalOn.isEmpty())
        return;
    s.caption = QStringLiteral("合计");
    s.captionCol = titleCol;
    s.backColor = QColor(234, 249, 210);
    s.emptyWhenZero = options.emptyZeroTotals;
    grid.subtotal(s);
}

}   // namespace qorv
