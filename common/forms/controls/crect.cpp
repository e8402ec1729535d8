#include "common/forms/controls/crect.h"

#include "platform/compat/twips.h"

#include <QWidget>

#include <cmath>
#include <limits>
#include <utility>

namespace qorv {

namespace {

qint32 roundEven(double v) { return qint32(std::nearbyint(v)); }

bool fits(qint64 v) { return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max(); }

const QWidget* parentOf(const QWidget* ctl) { return ctl->parentWidget() ? ctl->parentWidget() : ctl; }

}   // namespace

bool CRect::setWidth(qint32 value)
{
    const qint64 r = qint64(left_) + value;
    if (!fits(r))
        return false;
    right_ = qint32(r);
    return true;
}

bool CRect::setHeight(qint32 value)
{
    const qint64 b = qint64(top_) + value;
    if (!fits(b))
        return false;
    bottom_ = qint32(b);
    return true;
}

void CRect::SetRectToCtrl(const QWidget* ctl)
{
    flags_ = 0;
    const QRect g = ctl->geometry();
    left_ = roundEven(pixelsToTwips(g.x()));
    top_ = roundEven(pixelsToTwips(g.y()));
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
    if (flags_ & kRightToLeft) {
        line.X1 = right_;
        line.X2 = left_;
    } else {
        line.X1 = left_;
        line.X2 = right_;
    }
    if (flags_ & kBottomToTop) {
        line.Y1 = bottom_;
        line.Y2 = top_;
    } else {
        line.Y1 = top_;
        line.Y2 = bottom_;
    }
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

bool CRect::PtInRect(double x, double y) const { return left_ <= x && x < right_ && top_ <= y && y < bottom_; }

}   // namespace qorv
