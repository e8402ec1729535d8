#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <vector>

// Parsing of table texts: a column format such as "+<1200|+>800|^500" and a
// body or header text with cells separated by "|" and rows ended by ";".
namespace qorv {

struct TableColumn
{
    // Width in twips; 0 with autoWidth set when the format gave none.
    double width = 0;
    bool autoWidth = false;
    // Horizontal alignment: "<" left (the default), ">" right, "^" centre.
    Qt::Alignment align = Qt::AlignLeft;
    // "+": the cell text stays on one line and is clipped at the cell edge.
    bool singleLine = false;
    // "=": the cell text wraps inside the cell (the row grows when its height
    // is not fixed); this is also what a column without "+" does.
    bool wrap = true;
    // "~": the cell text sits at the top of the cell instead of the middle.
    bool alignTop = false;
};

struct TableFormat
{
    std::vector<TableColumn> columns;
    // Empty when the whole text was understood.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Columns are separated by "|" (a ";" also ends a column). Each column is a
// run of modifiers "+", "=", "~", an optional alignment "<", ">", "^" and a
// width in twips (a decimal number, may be empty). Spaces are ignored.
TableFormat parseTableFormat(const QString& format);

// Splits a table text into rows (ended by ";") of cells (separated by "|").
// A final ";" does not open an empty row; an empty text has no rows.
std::vector<QStringList> splitTableText(const QString& text);

}   // namespace qorv
