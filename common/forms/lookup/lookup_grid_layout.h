#pragma once
// The list grid of the code lookup laid out from xt_grid, and its column
// places and widths written back when the lookup closes.
//
//   LookupLayout layout = SetUpLookupGrid(conn, grid, "XT_Czy", numbers);
//   int codeCol = layout.findColumn("001");   // -1 when no column has the key
//   ...
//   SaveLookupColumns(conn, grid, "XT_Czy");   // never raises

#include "common/forms/layout/grid_layout.h"

#include <QString>

namespace qorv {

class Connection;
class Grid;

// The grid layout as the lookup laid its list out (see LoadGridLayout).
struct LookupLayout : GridLayout
{
    bool loaded = false;   // false: no layout rows, the grid kept its design
};

// Lays the grid out from the rows of `gridCode` (settings row first, then
// one row per column from BeginCol) as a plain list (GridLayoutOptions::
// lookupList) and leaves it with its header rows only. Without rows the grid
// keeps its design. Throws DbError when the rows cannot be read.
LookupLayout SetUpLookupGrid(Connection& conn, Grid& grid, const QString& gridCode, const NumberFormats& numbers);

// Stores for every column row the grid column whose titles match it
// (ColId from 1) and its current width, in one transaction; every failing
// step is passed over.
void SaveLookupColumns(Connection& conn, const Grid& grid, const QString& gridCode);

// Sets every column row's grid column (matched by titles as SaveLookupColumns does) and its
// stored ColWidth back to DefaultColWidth, in one transaction. Throws DbError with everything
// rolled back when a step fails; the grid then keeps the widths it had.
void RestoreLookupWidths(Connection& conn, Grid& grid, const QString& gridCode);

}   // namespace qorv
