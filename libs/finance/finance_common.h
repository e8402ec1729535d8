#pragma once

// The finance library's own procedures beside the common module block.
//
// Its message box is the frame's (ledgervaleFrame().ShowMsg, title "财务管理"),
// its number texts are numberText (platform/compat/numbers.h: 0.5 gives "0.5",
// -0.5 gives "-0.5"), and the purchase receipt of the supplier settlement
// keeps the grid columns as its layout hides them: this library manages no
// goods areas, batches or shelf lives, so no column is hidden for them.
//
//   // the current stock of a receipt line, and whether the line's quantity can come out of it
//   double stock = 0;
//   const int enough = qorv::ledgervale::GetLineStock(conn, {.whCode = "01", .mNumber = "A1",
//                                                           .quantity = 10}, stock);
//   // a picture column into a label; a value that is no picture is reported in the library's box
//   qorv::ledgervale::ShowFieldPicture(frame, row.value("lbt"), Image1);

#include <QString>
#include <QVariant>

class QLabel;

namespace qorv {

class Connection;
class LibraryFrame;

namespace ledgervale {

// One line of a stock document as the stock test reads it.
struct StockLine
{
    QString whCode;        // warehouse
    QString mNumber;       // material
    QString mArea;         // goods area; empty: every goods area
    QString batchNum;      // batch (this library keeps no batches: not used)
    double quantity = 0;
    int billId = 0;        // the document's header id (not used by the stock sum)
    QString assiUnitCode;  // auxiliary unit (not used: the library keeps no auxiliary-unit option)
    QString gradeCode;     // grade: counts only for a graded material
    QString prjCode;       // project
};

// The current stock of the line's material in its warehouse and project (and
// grade when the material is graded, goods area when one is given), summed
// over Kf_NowQuan; codes are compared trimmed, a null grade or project as the
// empty code. `stock` receives the sum (0 when there is no stock row); the
// result is 1 when the stock less the quantity is not negative, else 0.
// Throws DbError when the query fails or the material is not in Gy_Material.
int GetLineStock(Connection& conn, const StockLine& line, double& stock);

// Shows the picture held in a binary column in `label`. A null or empty value
// leaves the label as it is; a value that is no picture is reported in the
// library's message box (error icon) and leaves the label as it is. Nothing
// is written to disk. True when a picture was shown.
bool ShowFieldPicture(LibraryFrame& frame, const QVariant& value, QLabel* label);

} // namespace ledgervale
} // namespace qorv
