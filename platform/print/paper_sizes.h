#pragma once

#include <QPageSize>
#include <QSizeF>
#include <QString>

// The printer paper codes of the old Windows paper list (1 to 68) with the
// names the status bar shows and the physical sizes, plus the user-defined
// size 256.
namespace qorv {

constexpr int kPaperLetter = 1;
constexpr int kPaperLegal = 5;
constexpr int kPaperA3 = 8;
constexpr int kPaperA4 = 9;
constexpr int kPaperA5 = 11;
constexpr int kPaperB5 = 13;
constexpr int kPaperCustom = 256;
constexpr int kPaperFirstCode = 1;
constexpr int kPaperLastCode = 68;

struct PaperInfo
{
    int code = 0;
    // Name as shown in the preview's status bar (kept character for character;
    // codes 48 and 49 have none).
    QString name;
    // Portrait width and height in the unit the paper is defined in.
    double width = 0;
    double height = 0;
    bool inches = false;
    // False for the reserved codes 48 and 49, which have no size.
    bool hasSize = false;
};

// The entry of a paper code 1..68; nullptr for any other code.
const PaperInfo* paperInfo(int code);
// The status-bar name of a code, empty outside 1..68.
QString paperName(int code);
// Portrait size of a paper code in millimetres; an empty size when the code
// has none (256, 48, 49, out of range): 0 x 0.
QSizeF paperSizeMm(int code);
// Portrait size of a paper code in twips; 0 x 0 when the code has none.
QSizeF paperSizeTwips(int code);
// The QPageSize for a paper code, or for a custom size in twips when the code
// is 256 (or has no size of its own) and the size is not empty.
QPageSize pageSizeFor(int code, QSizeF customTwips = {});

}   // namespace qorv
