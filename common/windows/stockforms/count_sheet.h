#pragma once

// The blank count sheet "盘点单制表": a count's lines printed without book quantities, prices and
// amounts, with empty counted-quantity and cause columns to be filled in by hand in the
// warehouse, through the grid print engine.
//
//   DY_Tybbyldy preview;
//   qorv::CountSheetHeader h{count.header.billNum, whName, date, deptName, inName, outName, person, project, remark};
//   qorv::buildCountSheet(preview, count.lines, h, pageSetup);    // pages laid out
//   writePdf(preview.Tydy(), path);  // or preview.exec()
#include "common/forms/print/grid_print.h"
#include "common/documents/stock/stock_store.h"

namespace qorv {

class DY_Tybbyldy;
class Grid;
struct PageSetup;

// The shown texts of the count's header boxes.
struct CountSheetHeader
{
    QString billNum, warehouse, date, dept, inClass, outClass, person, project, remark;
};

inline const QString countSheetTitle = QStringLiteral("盘点单制表");

// The sheet's three header lines and a blank fourth, labels lined up.
QList<PrintLine> countSheetHeaderLines(const CountSheetHeader& h);

// The count lines as the sheet's grid: material, name, model, unit, storage area, batch,
// grade, counted quantity and cause, the last two left empty; narrow enough for one A4 page width.
void countSheetGrid(const QVector<StockLine>& lines, Grid& grid);

// Lays the sheet out in the preview's document.
GridPrintResult buildCountSheet(DY_Tybbyldy& preview, const QVector<StockLine>& lines, const CountSheetHeader& h,
                                const PageSetup& settings);

}   // namespace qorv
