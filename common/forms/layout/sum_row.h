#pragma once

// The total row "合计" of a list grid: one grand total over all data rows of
// every column whose layout sums it, in one row below the data on the
// total colour (red 234, green 249, blue 210), with "合计" in the title
// column. A grid with only its fixed rows gets nothing.
//
//   AddSumRow(grid, layout, 1);                              // zero totals shown empty
//   AddSumRow(grid, layout, 1, {.emptyZeroTotals = false});  // the purchasing build keeps them

namespace qorv {

class Grid;
struct GridLayout;

struct SumRowOptions
{
    // A total of 0 is shown as an empty cell (the purchasing library shows it
    // as the grid formats it).
    bool emptyZeroTotals = true;
};

void AddSumRow(Grid& grid, const GridLayout& layout, int titleCol, const SumRowOptions& options = {});

}   // namespace qorv
