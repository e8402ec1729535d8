#pragma once

#include <QSizeF>
#include <QString>

#include "platform/print/paper_sizes.h"

// The page settings of one report as the page-setup table stores them, held as
// a plain value so that printing reads them without any dialog.
namespace qorv {

// Orientation codes of the print engine: 0 portrait, 1 landscape. Any value
// other than 0 counts as landscape, as stored orientation codes are read.
constexpr int kPortrait = 0;
constexpr int kLandscape = 1;

// Where the binding line of a page lies.
enum class BindingEdge { None = 0, Top = 1, Left = 2 };

struct PageSetup
{
    // Printer and paper.
    QString printerName;
    int paperSize = kPaperA4;
    // Portrait size of the user-defined paper (code 256), twips.
    double paperWidth = 0;
    double paperHeight = 0;
    int orientation = kPortrait;
    int paperBin = 0;
    // Margins in twips.
    double marginLeft = 1440;
    double marginRight = 1440;
    double marginTop = 1440;
    double marginBottom = 1440;

    // Fonts, names and sizes as stored (sizes are texts such as "10.5").
    QString titleFontName;
    QString titleFontSize;
    QString bodyFontName;
    QString bodyFontSize;

    // Report layout settings.
    QString reportName;
    int repeatedColumns = 0;   // last repeated leading column, counted from 0
    int rowsPerPage = 1;
    BindingEdge binding = BindingEdge::None;
    bool fillPage = false;   // fill every table to its full row count
    bool symmetricMargins = false;
    bool emptyTable = false;   // print an empty table when there are no rows
    bool fixedRowsPerPage = false;
    bool repeatColumns = false;
    bool continuous = false;   // next table on the same page when there is room
    bool preprinted = false;   // output onto pre-printed forms: no rules
    int blockGap = 1;          // lines between tables printed one after another
    int ruleInterval = 1;      // rows between printed table rules

    bool isLandscape() const { return orientation != kPortrait; }
    // Portrait paper size in twips: the custom size for code 256 (when both
    // sides are set), the table size otherwise, A4 when the code has no size.
    QSizeF paperSizeTwips() const;
    // Page width and height in twips after orientation.
    double pageWidth() const;
    double pageHeight() const;
    // Font sizes read as numbers (0 when the text is not a number).
    double titleFontPoints() const;
    double bodyFontPoints() const;
};

}   // namespace qorv
