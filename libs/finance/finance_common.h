#pragma once

// The finance library's own procedures beside the common module block.
//
// Its message box is the frame's (ledgervaleFrame().ShowMsg, title "财务管理"),
// its own number text is NumberTextBareSign (platform/compat/text_routines.h: 0.5
// gives "0.5", -0.5 gives "-.5"), wherever its forms write a number by it: the
// work-order view's unit price, the amounts due and paid of the supplier and the
// outsourcing payments, the commission list's rate and the outsourcing sheet's
// amount; other numbers are numberText (-0.5 as "-0.5"). The purchase receipt of the supplier settlement
// keeps the grid columns as its layout hides them: this library manages no
// goods areas, batches or shelf lives, so no column is hidden for them.
//
//   // the current stock of a receipt line, and whether the line's quantity can come out of it
//   double stock = 0;
//   const int enough = qorv::ledgervale::GetLineStock(conn, {.whCode = "01", .mNumber = "A1",
//                                                           .quantity = 10}, stock);

#include <QString>
#include <QVariant>

namespace qorv {

class Connection;
class LibraryFrame;

namespace ledgervale {

// One line of a stock document as the stock test reads it.
struct StockTestLine
{
    QString whCode;     // warehouse
    QString mNumber;    // material
    QString mArea;      // goods area; empty: every goods area
    QString batchNum;   // batch: counts only when stock is kept by batch
    double quantity = 0;
    int billId = 0;         // the document's header id: takes no part in the result
    QString assiUnitCode;   // auxiliary unit: counts only when auxiliary units are in use
    QString gradeCode;      // grade: counts only for a graded material
    QString prjCode;        // project
};

// Which parts of a line narrow its stock beyond material, warehouse, project,
// grade and goods area. The finance library keeps neither option, so its
// stock figure covers every batch and auxiliary unit.
struct LineStockOptions
{
    bool byBatch = false;      // stock kept by batch (KF_Batch 1)
    bool byAssiUnit = false;   // auxiliary units in use (AssiUnit 1)
};

// The current stock of the line (common/documents/stock's GetLineStock, reading NULL and blank key
// parts as empty and throwing on a failing statement): the sum of EndQuan in Kf_NowQuan over the
// rows of the line's material and warehouse (trimmed) and project (trimmed; a
// null project is the empty one), of its grade when the material is graded
// (IsGrade not 0, an empty IsGrade counting as graded), of its goods area when
// one is given, and of its batch and auxiliary unit when the options say so
// (both compared with the stored value trimmed, a null as empty). `stock`
// receives the sum, 0 when no row matches; the result is 1 when the stock
// less the quantity is not negative, else 0. A material that is not in
// Gy_Material gives 0 with stock 0. Throws DbError when a query fails.
int GetLineStock(Connection& conn, const StockTestLine& line, double& stock, const LineStockOptions& options = {});

}   // namespace ledgervale
}   // namespace qorv
