#pragma once

#include <QString>

// Writing a grid (title rows included) into a file that office programs open
// with the cell texts intact, by the file's suffix:
//   .xls        an Excel 2003 XML workbook (every cell a text cell, so codes
//               such as "001" keep their zeros)
//   .doc        a Rich Text document holding a ruled table
//   .htm/.html  an HTML table in UTF-8
//   .txt, other tab-separated UTF-8 text with a byte-order mark, CR LF lines
namespace qorv {

class Grid;

enum class ExportKind { Text, Spreadsheet, WordDocument, Html };

ExportKind exportKindFor(const QString& path);

// The file contents for a grid.
QByteArray exportGridBytes(const Grid& grid, ExportKind kind);

// Creates (or empties) the file and writes the grid into it; false with a
// reason when the file cannot be written.
bool exportGridFile(const Grid& grid, const QString& path, QString* error = nullptr);

}   // namespace qorv
