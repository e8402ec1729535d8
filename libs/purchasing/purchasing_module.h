#pragma once

// What Buyvale's forms call of the library's common module block besides the
// shared services: the library's message box, the total row, the document print
// and the grid chart, each the
// one routine of common/ with this library's options.
//
//   qorv::buyvale::ShowMsg("保存成功!", qorv::kMsgOk, qorv::kIconInformation);   // title "采购管理"
//   qorv::buyvale::AddSumRow(grid, layout, 1);            // zero totals stay as the grid formats them
//   qorv::ColorInputs(boxes, 0);                          // common/forms/controls/color_inputs.h
//   qorv::buyvale::PrintBill(frame, {.grid = &lines, ...}, false);

#include "common/forms/print/bill_print.h"

#include <QString>
#include <QVector>

#include <functional>

namespace qorv {
class Connection;
class DocumentEntryForm;
class RecordSet;
class Grid;
class LibraryFrame;
struct GridLayout;
}   // namespace qorv

namespace qorv::buyvale {

// The library's message box (title "采购管理"); kinds 0 OK, 1 Yes/No, 2
// OK/Cancel; any other kind shows nothing and returns 9.
int ShowMsg(const QString& prompt, int kind, int icon);

// The total row "合计" (common/forms/layout/sum_row.h) in the purchasing build: a
// total of 0 is shown, not emptied.
void AddSumRow(Grid& grid, const GridLayout& layout, int titleCol);

// The document print of the library: the document on its stored print layout,
// previewed or printed at once, in the library's build (printer check, title
// on every page, status texts, preview caption). The request names the print
// variant ("default") and whether every page ends with its totals row.
BillPrintResult PrintBill(LibraryFrame& frame, const BillPrintRequest& request, bool printAtOnce);

// The grid chart of a list grid: the chart definition of `chartCode`, the
// item chooser (a column of a grid with two heading rows is named by both
// headings joined by "\"), then the chart window. `options` element 1 gives
// the series kind (1 bar, 2 line, 3 area, 4 horizontal bar, 5 hi-lo, 6 and 7
// gantt); fewer than two elements give bars. False when nothing was drawn.
bool DrawGridChart(LibraryFrame& frame, Grid& grid, const QString& chartCode, const QVector<int>& options);

// What a purchase line's material cell makes of the code or name typed in it (not empty): the
// purchasable material (its row first in the set, which the row's reads need), its code, name,
// model and purchase unit written into the line's cells "001" to "004". The set is empty, nothing
// is written, and `refusal` holds the text to say, when there is no such material or when
// `heldElsewhere` finds its code on another line of the document.
RecordSet takePurchaseMaterial(Connection& conn, DocumentEntryForm& form, int row, const QString& typed,
                               const std::function<bool(const QString& code)>& heldElsewhere, QString& refusal);

}   // namespace qorv::buyvale
