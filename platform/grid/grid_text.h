#pragma once

// Cell text rules of the grid: display formats, numbers in cells, check box
// values. Kept in one place so the grid, its totals and its sorting agree.

#include <QString>
#include <QStringView>

#include <optional>

namespace qorv::gridtext {

// The text as shown with a column's display format; texts that are no number
// (or date, for date formats) stay as they are. An empty format shows the text.
QString formatCell(const QString& text, const QString& format);

// The number a cell holds: the whole trimmed text as a number, group
// separators allowed ("1,234.50"); nullopt when it is no number.
std::optional<double> cellNumber(QStringView text);

// A number written for a cell: at most 15 significant digits, no trailing zeros.
QString numberCellText(double value);

// Check box cells: "True", "-1", "√" or any non-zero number read as checked.
bool isCheckedText(const QString& text);

}   // namespace qorv::gridtext
