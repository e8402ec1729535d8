#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Printing one document from its stored print layout: the header fields at
// their stored places (Xt_V_BillTextPrint) and the line grid as a paged
// table under a boxed header block (Xt_V_BillGridPrint), with paper,
// margins and fonts from the report's page setup (Xt_Dybbcs). The title
// stands where the print designer placed it (BillTitleLeft), or, where the
// layout leaves its left empty (NULL, as the template does), centred between
// the page's margins in the title font, whatever the paper and orientation.
namespace qorv {

class Connection;
class DY_Tybbyldy;
class Grid;

struct BillPrintRequest
{
    // The document grid (PrintBill): its data rows are the run of rows after
    // the title rows whose first cell holds "*".
    const Grid* grid = nullptr;
    // The grid column of each layout key (ColIndex), item i for grid column i.
    QStringList columnKeys;
    // The header fields' texts by their text index.
    QMap<int, QString> headerValues;
    QString gridCode;        // Grid_Code of the grid print rows
    QString textGroupCode;   // Text_Group_Code of the field print rows
    QString reportCode;      // bbbm of the page setup row
    QString printCode;       // print variant (trimmed before use), e.g. "default"
    // Every page's table ends with the totals row "合计:" (false: the table
    // has one row less and no totals).
    bool totals = true;
    // Printed in front of the document's title (Ordervale's callers pass "").
    QString titlePrefix;
    // A red document's title is followed by "(红字)".
    bool redDocument = false;
    // PrintBillTexts: the title and the width it is centred with (twips).
    QString title;
    double titleWidth = 0;
};

enum class BillPrintResult { Done, NoPrinter, Failed };

// Build the document in the preview window; nothing is shown.
BillPrintResult BuildBillPrint(DY_Tybbyldy& preview, Connection& conn, const BillPrintRequest& request);
BillPrintResult BuildBillTextsPrint(DY_Tybbyldy& preview, Connection& conn, const BillPrintRequest& request);

// Build, then show the preview modally, or print at once (all pages, one
// copy, the current printer) and unload the preview.
//
//   BillPrintRequest r;
//   r.grid = &lineGrid; r.columnKeys = keys; r.headerValues = values;
//   r.gridCode = design.gridCode; r.textGroupCode = design.textGroupCode;
//   r.reportCode = design.printCode; r.printCode = "default";
//   PrintBill(preview, conn, r, false);
BillPrintResult PrintBill(DY_Tybbyldy& preview, Connection& conn, const BillPrintRequest& request, bool printAtOnce);
BillPrintResult PrintBillTexts(DY_Tybbyldy& preview, Connection& conn, const BillPrintRequest& request,
                               bool printAtOnce);

// The print template of a stock document: "plan" for a warehouse that
// prices at planned prices (PriceMode "计划价法"), otherwise "default".
QString stockPrintTemplate(const QString& priceMode);

// The numeric value of a printed cell for a page total: group separators
// are dropped, then the leading number is read ("1,234.50" is 1234.5).
double totalValue(const QString& text);

}   // namespace qorv
