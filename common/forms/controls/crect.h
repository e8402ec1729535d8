#pragma once

// CRect: rectangle geometry for forms.
//
// Takes the rectangle of a control (or the end points of a line), converts it
// between screen pixels and twips of the control's parent, tests points and
// puts it back onto a control. A line keeps its direction through
// SetRectToCtrl/SetCtrlToRect while the object itself holds ordered edges.
//
//   CRect r;
//   r.SetRectToCtrl(button);          // twips of the button's parent
//   r.setWidth(r.Width() + 300);
//   r.SetCtrlToRect(button);

#include <QtGlobal>

class QWidget;

namespace qorv {

// A line drawn on a form: its end points in twips.
struct LineControl
{
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

class CRect
{
public:
    enum DirectionFlag { kRightToLeft = 1, kBottomToTop = 2 };

    qint32 Left() const { return left_; }
    void setLeft(qint32 v) { left_ = v; }
    qint32 Top() const { return top_; }
    void setTop(qint32 v) { top_ = v; }
    qint32 Right() const { return right_; }
    void setRight(qint32 v) { right_ = v; }
    qint32 Bottom() const { return bottom_; }
    void setBottom(qint32 v) { bottom_ = v; }

    // Right - Left and Bottom - Top (never overflow: 64-bit).
    qint64 Width() const { return qint64(right_) - left_; }
    qint64 Height() const { return qint64(bottom_) - top_; }
    // Right = Left + value (Bottom = Top + value); false, and nothing
    // changed, when the result leaves the 32-bit range.
    bool setWidth(qint32 value);
    bool setHeight(qint32 value);

    // Takes the control's geometry in twips (15 twips a pixel).
    void SetRectToCtrl(const QWidget* ctl);
    // Takes a line; an inverted line is recorded in the direction flags and
    // its edges are ordered.
    void SetRectToCtrl(const LineControl& line);
    // Orders the edges and moves the control to them (twips).
    void SetCtrlToRect(QWidget* ctl);
    // Writes the edges back onto the line in its recorded direction.
    void SetCtrlToRect(LineControl& line);

    // Edges in screen pixels to twips of the client area of ctl's parent.
    void ScreenToTwips(const QWidget* ctl);
    // Edges in twips of the client area of ctl's parent to screen pixels.
    void TwipsToScreen(const QWidget* ctl);

    void NormalizeRect();
    // Left and top edges inside, right and bottom edges outside.
    bool PtInRect(double x, double y) const;

    int directionFlags() const { return flags_; }

private:
    qint32 left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int flags_ = 0;
};

}   // namespace qorv
