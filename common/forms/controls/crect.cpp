/*
 * Holds four edges and converts them between a widget's pixels, twips and screen pixels. The edges
 * carry no mark of their unit, so the caller must pair each conversion with edges in the unit it
 * expects. Reading a line orders its edges and keeps its direction in flags_, which writing back
 * to a line uses; reading a widget clears the flags.
 */
#include "common/forms/controls/crect.h"

#include "platform/compat/twips.h"

#include <QWidget>

#include <cmath>
#include <limits>
#include <utility>

namespace qorv {

namespace {

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
qint32 roundEven(double v) { return qint32(std::nearbyint(v)); }

bool fits(qint64 v) { return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max(); }

// A top-level widget has no parent and stands in for it, so its own client area is the origin.
const QWidget* parentOf(const QWidget* ctl) { return ctl->parentWidget() ? ctl->parentWidget() : ctl; }

// Sets `end` to `start` + `extent`; false, and `end` kept, when the sum leaves qint32.
bool setEnd(qint32 start, qint32 extent, qint32& end)
{
    // The sum is taken in 64 bits so that it can be tested before it is narrowed.
    const qint64 e = qint64(start) + extent;
    if (!fits(e))
        return false;
    end = qint32(e);
    return true;
}

// One axis of a line: its ends `from` and `to` at `low` and `high`, the other way round when
// the line runs backwards on that axis.
void setEnds(bool backwards, qint32 low, qint32 high, double& from, double& to)
{
    from = backwards ? high : low;
    to = backwards ? low : high;
}

}   // namespace

bool CRect::setWidth(qint32 value) { return setEnd(left_, value, right_); }

bool CRect::setHeight(qint32 value) { return setEnd(top_, value, bottom_); }

void CRect::SetRectToCtrl(const QWidget* ctl)
{
    flags_ = 0;
    const QRect g = ctl->geometry();
    left_ = roundEven(pixelsToTwips(g.x()));
    top_ = roundEven(pixelsToTwips(g.y()));
    // The edge is position plus width, not QRect::right(), which is one pixel less: x 10 and width
    // 100 give 150 and 1650 twips.
    right_ = roundEven(pixelsToTwips(g.x()) + pixelsToTwips(g.width()));
    bottom_ = roundEven(pixelsToTwips(g.y()) + pixelsToTwips(g.height()));
}

void CRect::SetRectToCtrl(const LineControl& line)
{
    flags_ = 0;
    left_ = roundEven(line.X1);
    top_ = roundEven(line.Y1);
    right_ = roundEven(line.X2);
    bottom_ = roundEven(line.Y2);
    if (left_ > right_)
        flags_ |= kRightToLeft;
    if (top_ > bottom_)
        flags_ |= kBottomToTop;
    if (flags_)
        NormalizeRect();
}

void CRect::SetCtrlToRect(QWidget* ctl)
{
    NormalizeRect();
    ctl->setGeometry(twipsToPixels(left_), twipsToPixels(top_), twipsToPixels(double(Width())),
                     twipsToPixels(double(Height())));
}

void CRect::SetCtrlToRect(LineControl& line)
{
    // A line from X1 300 to X2 100 is held as left 100, right 300 with kRightToLeft set, and comes
    // back as 300 and 100.
    setEnds((flags_ & kRightToLeft) != 0, left_, right_, line.X1, line.X2);
    setEnds((flags_ & kBottomToTop) != 0, top_, bottom_, line.Y1, line.Y2);
    NormalizeRect();
}

void CRect::ScreenToTwips(const QWidget* ctl)
{
    const QWidget* parent = parentOf(ctl);
    const QPoint a = parent->mapFromGlobal(QPoint(left_, top_));
    const QPoint b = parent->mapFromGlobal(QPoint(right_, bottom_));
    left_ = roundEven(pixelsToTwips(a.x()));
    top_ = roundEven(pixelsToTwips(a.y()));
    right_ = roundEven(pixelsToTwips(b.x()));
    bottom_ = roundEven(pixelsToTwips(b.y()));
}

void CRect::TwipsToScreen(const QWidget* ctl)
{
    const QWidget* parent = parentOf(ctl);
    const QPoint a = parent->mapToGlobal(
        QPoint(roundEven(left_ / double(kTwipsPerPixel96)), roundEven(top_ / double(kTwipsPerPixel96))));
    const QPoint b = parent->mapToGlobal(
        QPoint(roundEven(right_ / double(kTwipsPerPixel96)), roundEven(bottom_ / double(kTwipsPerPixel96))));
    left_ = a.x();
    top_ = a.y();
    right_ = b.x();
    bottom_ = b.y();
}

void CRect::NormalizeRect()
{
    if (right_ < left_)
        std::swap(left_, right_);
    if (bottom_ < top_)
        std::swap(top_, bottom_);
}

// The edges must be in order: with right at or below left no point is inside.
bool CRect::PtInRect(double x, double y) const { return left_ <= x && x < right_ && top_ <= y && y < bottom_; }

}   // namespace qorv
