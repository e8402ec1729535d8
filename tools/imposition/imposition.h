#pragma once

// Sheetwright's imposition engine: how many parts of one size fit on a sheet,
// how much of the sheet they use, and a picture of the layout.
//
//   CutOutArgs a;                       // one call per question
//   a.sheetLength = 889; a.sheetWidth = 1194;
//   a.partLength = 210;  a.partWidth = 297;
//   a.layout = LayoutMode::Mixed;
//   CutOutResult r = cutOut(a);         // r.pieces, r.utilisation, r.picture
//
// The layouts are guillotine layouts (every cut runs edge to edge through the
// piece it divides, as a guillotine cutter cuts), the only kind a print shop
// can cut apart. For the mixed layout the engine searches such layouts with
// parts turned freely over the cut positions that sums of part lengths and
// widths give (other cut positions never gain a part), each sub-sheet solved
// once and the search stopped where the area bound is reached. Where a side
// has few such positions (up to 400) the search takes them all and finds the
// best guillotine layout; a larger sheet of smaller parts is searched over the
// sums with few parts of one kind as well. What it promises there: no fewer
// parts than any layout of one straight cut into two blocks, each a grid of
// one orientation (the pure grids among them), and never more parts on a
// smaller sheet than on a larger one (a margin or a paper trim never raises
// the count).

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

namespace qorv::impose {

enum class LayoutMode {
    Mixed = 1,        // 横竖混排: parts in both orientations
    Horizontal = 2,   // 纯横排: part length along the sheet length
    Vertical = 3,     // 纯竖排: part length along the sheet width
    BestPure = 4,     // [横排/竖排]最大: the better of the two pure layouts
};

// The arguments of one calculation, lengths in millimetres. The press-sheet
// question passes the press sheet and the part with the product trim and the
// margins; the paper question passes the paper and the press sheet with the
// paper trim and gripper side 0.
struct CutOutArgs
{
    int gripperSide = 1;       // 1 long edge, 2 short edge, anything else none
    bool singleSheet = true;   // 单张类; false for book work (书版类)
    bool longSpine = true;     // 长书脊 (book work only)
    double sheetLength = 0;
    double sheetWidth = 0;
    double partLength = 0;
    double partWidth = 0;
    double productTrim = 0;   // trim around every part, on each of its sides
    double paperTrim = 0;     // trim along each edge of the sheet
    double sideLayMargin = 0;
    double gripperMargin = 0;
    LayoutMode layout = LayoutMode::Mixed;
    QSize pictureSize {269, 254};
};

struct PlacedPart
{
    QRectF box;    // the part with its trim, in sheet millimetres
    bool turned;   // part length along the sheet width
};

struct CutOutResult
{
    double utilisation = 0;   // per cent of the sheet the finished parts cover, two decimals
    int pieces = 0;
    QRectF usable;                   // the area left inside margins and trims
    std::vector<PlacedPart> parts;   // at most kMaxPlacedParts of them
    QImage picture;
    QString problem;   // why nothing was laid out, when inputs were unusable
};

// Placed parts kept for the picture; a count beyond it is still exact.
constexpr int kMaxPlacedParts = 20000;
// Sheets and parts above this size (100 m) are refused as input errors.
constexpr double kLargestSize = 100000.0;

CutOutResult cutOut(const CutOutArgs& args);

// The best layout of a × b parts on an x × y area, parts turned freely
// (`mixed`) or all of them as given (a along x), guillotine layouts only:
// its count in `count`, its parts as rectangles (a along x unless turned),
// at most `maxParts` of them (none with 0: the count alone).
std::vector<PlacedPart> bestLayout(double x, double y, double a, double b, bool mixed, int& count,
                                   int maxParts = kMaxPlacedParts);

// Draws a layout: the sheet, the margins outside `usable`, the parts (turned
// ones in a second colour) with their finished size inside the trim.
QImage layoutPicture(const CutOutArgs& args, const CutOutResult& result);

}   // namespace qorv::impose
