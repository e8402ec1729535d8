#pragma once

#include <QList>
#include <QString>

// Printing a list grid as a paged report: the print copy of the grid, the
// table blocks with title, header lines, boxed title rows, data table,
// footer lines, maker and company lines, page by page and, where the
// columns do not fit, slice by slice.
namespace qorv {

class DY_Tybbyldy;
class Grid;
class PrintDocument;
struct PageSetup;

// The table texts of the print engine separate cells with "|" and rows with
// ";": a cell text loses its "|" and has each ";" replaced by the full-width
// "；" (so the printed text differs from the grid's in these two characters).
QString EscapeTableText(const QString& text);

// The table format's alignment of a printed column for the grid's alignment code: a column the
// list shows on the right (numbers) prints on the right, a centred one centred, any other on
// the left: "+>", "+^" or "+".
QString printedAlignment(int code);

// True when every cell of the row is empty after trimming.
bool RowIsBlank(const Grid& grid, int row);

// Print positions: a character of the one-byte range of the code page
// counts 1, a double-byte character 2. Measures the characters of the text
// up to its trimmed length; when they pass `width`, the text is cut before
// the character that passes it and the positions kept are returned,
// otherwise the text stays and its positions are returned.
int CutToWidth(QString& text, int width);

// The text trimmed and padded with blanks to a width in print positions: a
// text that fits comes back exactly `width` wide; a longer one whole, with
// one blank when a double-byte character straddled the limit. A negative
// width pads nothing.
QString PadToWidth(const QString& text, int width);

// Options of the print copy: the data cells of up to three source columns
// left empty (an empty count sheet).
struct CopyGridOptions
{
    bool blank = false;
    int blankColumns[3] = {-1, -1, -1};
};

// Copies what the list shows into the print copy grid: visible columns and
// rows that are neither hidden, folded away in the outline nor blank, with fonts, widths, heights,
// alignments and formats; check-box data cells become "√" or empty; title
// rows merge where touching texts are equal.
void CopyGridForPrint(const Grid& list, Grid& copy, const CopyGridOptions& options = {});

// Draws the title rows of columns firstCol..lastCol as boxed cells (merged
// ranges once, texts centred and wrapped), with the document's current font.
void RenderGridTable(PrintDocument& doc, const Grid& grid, int firstCol, int lastCol, double widthScale,
                     double rowHeight, double top, double left, double rowLeft, bool noLines);

// Draws the red dash-dot binding line (kind 1 at the top, 2 at the left, at
// `position` from the edge) and gives the offset back in top or left.
void DrawPreviewLine(PrintDocument& doc, int kind, double position, double& top, double& left);

// One line above or below the table: alignment 0 left, 1 centred, 2 right;
// any other value prints nothing for the line.
struct PrintLine
{
    QString text;
    int align = 0;
};

enum class GridPrintResult { Done, NoPrinter, PaperTooShort, PaperTooNarrow };

// Lays the preview's copy grid out as pages in the preview's document with
// the page settings; shows nothing but the failure messages (after which the
// preview is unloaded).
GridPrintResult BuildGridPrint(DY_Tybbyldy& preview, const PageSetup& settings, const QString& title,
                               const QList<PrintLine>& headers, const QList<PrintLine>& footers);

// The whole print: BuildGridPrint, then the preview shown modally (preview
// true) or the output choice (ShowPrintDialog with printAtOnce).
//
//   CopyGridForPrint(listGrid, preview.DyylGrid());
//   PrintGrid(preview, setupForm.settings(), caption, {{" ", 0}}, {}, true, false);
GridPrintResult PrintGrid(DY_Tybbyldy& preview, const PageSetup& settings, const QString& title,
                          const QList<PrintLine>& headers, const QList<PrintLine>& footers, bool preview_,
                          bool printAtOnce);

}   // namespace qorv
