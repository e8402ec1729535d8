#pragma once

// The drawing surface of the themed push button: a pixel image of the
// button's client area with the drawing operations every look is built of
// (solid fills, one-pixel frames and lines, corner dots, gradients, 3-D edges,
// dotted focus rectangles). Rectangles are (left, top, right, bottom) with
// right and bottom excluded; whatever falls outside the image is clipped.

#include "tools/paper/lumo_colors.h"

#include <QImage>

namespace qorv::lumo {

enum class Edge { Raised, RaisedInner, Sunken };

class Surface
{
public:
    Surface(int width, int height, Colour background);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

    // Clearing fills the image with the surface's own background colour.
    void clear();
    Colour background() const { return background_; }
    void setBackground(Colour c) { background_ = c; }

    // Drawing mode: lines are inverted instead of drawn (the invert mode).
    void setInvertMode(bool on) { invert_ = on; }
    bool invertMode() const { return invert_; }

    void setPixel(int x, int y, Colour c);
    Colour pixel(int x, int y) const;

    void fillSolidRect(Colour c, int l, int t, int r, int b);
    void frameSolidRect(int x, int y, int w, int h, Colour c);
    // From (x1, y1) towards (x2, y2), the end pixel left out.
    void drawSolidLine(int x1, int y1, int x2, int y2, Colour c);
    // (1, 1), (1, H - 2), (W - 2, 1), (W - 2, H - 2).
    void setCornerDots(Colour c);
    // direction 0 horizontal (from at the left), 1 vertical (from at the
    // top), 2 and 3 diagonal.
    void fillGradient(int x, int y, int w, int h, Colour from, Colour to, int direction);
    // A 3-D edge on all four sides of (0, 0, W, H) in the system's 3-D colours.
    void drawEdge(Edge kind);
    // The dotted rectangle drawn by inverting every other pixel of its inside.
    void drawFocusRect(int l, int t, int r, int b);

private:
    void put(int x, int y, Colour c);
    void ring(int l, int t, int r, int b, Colour topLeft, Colour bottomRight);

    QImage image_;
    Colour background_;
    bool invert_ = false;
};

}   // namespace qorv::lumo
