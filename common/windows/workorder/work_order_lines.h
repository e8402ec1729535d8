// The material and step grids of the work order window as the save sees them: the row checks
// of their layouts and the conversion of their marked rows into material and step lines.
//
//   const qorv::LineGridCells cells{grid.fixedRows(), grid.rows(),
//                                   [&](int r, int c) { return grid.textMatrix(r, c); }};
//   if (auto refusal = qorv::CheckLineRows(materialGrid.layout(), cells)) { ... select refusal->row, ->col }
//   QVector<qorv::MaterialLine> lines;
//   if (auto error = qorv::MaterialLinesFromGrid(materialGrid.layout(), cells, lines)) ShowMsg(*error);
//
// Grid columns are found by their layout keys ("001", "002" ...); a key the layout lacks reads
// the marker column 0 instead. Rows holding a line carry "*" in column 0.
#pragma once

#include "common/documents/workorder/work_order.h"

#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace qorv {

struct GridLayout;

// The cells of a grid, as text by row and column.
struct LineGridCells
{
    int fixedRows = 1;
    int rowCount = 0;
    std::function<QString(int row, int col)> text;
};

// The first cell that breaks its column's rule.
struct LineRefusal
{
    int row = 0;       // grid row
    int col = 0;       // grid column
    QString message;   // "( 第 n 条单据分录)-" + the column's EmptyMessage, n counted from 1
};

// The row check of a grid: through the rows from the fixed rows down to the first row without
// "*", each cell from BeginCol on, rule 1 (NotAllowEmpty_Type) refuses a blank cell and rule 2
// a cell whose number is 0. None when every row passes.
std::optional<LineRefusal> CheckLineRows(const GridLayout& layout, const LineGridCells& cells);

// The lines of the material grid, from the fixed rows down to the first row without "*" or with
// an empty column 2. A yes/no cell that reads as neither gives the save's failure message and
// leaves `lines` empty.
std::optional<QString> MaterialLinesFromGrid(const GridLayout& layout, const LineGridCells& cells,
                                             QVector<MaterialLine>& lines);
// The same for the step grid.
std::optional<QString> StepLinesFromGrid(const GridLayout& layout, const LineGridCells& cells,
                                         QVector<StepLine>& lines);

}   // namespace qorv
