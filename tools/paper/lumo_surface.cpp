/*
 * Draws fills, frames, lines, gradients, 3-D edges and dotted rectangles into a 32-bit image.
 * Lines and single pixels go through one clipped writer, which obeys the invert mode; the other
 * operations clip for themselves and write to the image directly, so that mode leaves them
 * unchanged. A background colour set later shows only after the next clear.
 */
#include "tools/paper/lumo_surface.h"

#include <algorithm>
#include <cstdlib>

namespace qorv::lumo {

Surface::Surface(int width, int height, Colour background)
    : image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32), background_(background)
{
    // A new QImage holds uninitialised pixels, so it is filled before anything reads or inverts
    // them.
    clear();
}

void Surface::clear() { image_.fill(toQColor(TranslateColor(background_))); }

void Surface::put(int x, int y, Colour c)
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return;
    if (invert_) {
        // The alpha byte is forced back to 0xFF, as Format_RGB32 expects; inverting a pixel twice
        // restores it.
        image_.setPixel(x, y, ~image_.pixel(x, y) | 0xFF000000u);
        return;
    }
    image_.setPixel(x, y, toQColor(c).rgb());
}

void Surface::setPixel(int x, int y, Colour c)
{
    if (c == kNoColour)
        return;
    // Single pixels keep their given colour even in invert mode, so the flag is off for this one
    // write and then restored.
    const bool inverting = invert_;
    invert_ = false;
    put(x, y, c);
    invert_ = inverting;
}

Colour Surface::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return kNoColour;
    return fromQColor(QColor(image_.pixel(x, y)));
}

void Surface::fillSolidRect(Colour c, int l, int t, int r, int b)
{
    // Clamping once lets the loops skip per-pixel checks; a rectangle wholly outside ends up empty
    // and draws nothing.
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, width());
    b = std::min(b, height());
    const QRgb v = toQColor(c).rgb();
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            image_.setPixel(x, y, v);
}

void Surface::frameSolidRect(int x, int y, int w, int h, Colour c)
{
    if (w <= 0 || h <= 0)
        return;
    const int r = x + w, b = y + h;
    fillSolidRect(c, x, y, r, y + 1);
    fillSolidRect(c, x, b - 1, r, b);
    fillSolidRect(c, x, y, x + 1, b);
    fillSolidRect(c, r - 1, y, r, b);
}

void Surface::drawSolidLine(int x1, int y1, int x2, int y2, Colour c)
{
    // Bresenham from the start towards the end, the end itself not drawn.
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    // The error term decides which axis steps. From (0, 0) to (3, 1) it starts at 2 and the pixels
    // drawn are (0, 0), (1, 0) and (2, 1). Equal end points draw nothing.
    int err = dx + dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        put(x, y, c);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Surface::setCornerDots(Colour c)
{
    const int w = width(), h = height();
    setPixel(1, 1, c);
    setPixel(1, h - 2, c);
    setPixel(w - 2, 1, c);
    setPixel(w - 2, h - 2, c);
}

void Surface::fillGradient(int x, int y, int w, int h, Colour from, Colour to, int direction)
{
    if (w <= 0 || h <= 0)
        return;
    // Highest ramp index, reached at the far side or corner. A 4 by 3 diagonal has n = 5;
    // direction 3 starts with 0 at the bottom left, gives 2 at the top left and 5 at the top
    // right.
    const int n = direction == 0 ? w - 1 : direction == 1 ? h - 1 : w + h - 2;
    const std::vector<Colour> ramp = gradientRamp(from, to, n);
    for (int row = 0; row < h; ++row) {
        const int py = y + row;
        if (py < 0 || py >= height())
            continue;
        for (int col = 0; col < w; ++col) {
            // The index counts from the unclipped rectangle, so clipping doesn't shift the
            // colours.
            const int px = x + col;
            if (px < 0 || px >= width())
                continue;
            const int i = direction == 0 ? col
                : direction == 1         ? row
                : direction == 2         ? col + row
                                         : col + (h - 1 - row);
            image_.setPixel(px, py, toQColor(ramp[std::size_t(std::min(i, n < 0 ? 0 : n))]).rgb());
        }
    }
}

void Surface::ring(int l, int t, int r, int b, Colour topLeft, Colour bottomRight)
{
    if (r - l <= 0 || b - t <= 0)
        return;
    const QRgb tl = toQColor(TranslateColor(topLeft)).rgb();
    const QRgb br = toQColor(TranslateColor(bottomRight)).rgb();
    auto set = [&](int x, int y, QRgb v) {
        if (x >= 0 && y >= 0 && x < width() && y < height())
            image_.setPixel(x, y, v);
    };
    // The bottom and right sides go first at full length; the top and left then stop one pixel
    // short, leaving the top right and bottom left corners in the bottomRight colour.
    for (int x = l; x < r; ++x) {
        set(x, b - 1, br);
    }
    for (int y = t; y < b; ++y)
        set(r - 1, y, br);
    for (int x = l; x < r - 1; ++x)
        set(x, t, tl);
    for (int y = t; y < b - 1; ++y)
        set(l, y, tl);
}

void Surface::drawEdge(Edge kind)
{
    const int w = width(), h = height();
    switch (kind) {
    case Edge::Raised:
        ring(0, 0, w, h, kLight, kDarkShadow);
        ring(1, 1, w - 1, h - 1, kButtonHighlight, kButtonShadow);
        break;
    case Edge::RaisedInner: ring(0, 0, w, h, kButtonHighlight, kButtonShadow); break;
    case Edge::Sunken:
        ring(0, 0, w, h, kButtonShadow, kButtonHighlight);
        ring(1, 1, w - 1, h - 1, kDarkShadow, kLight);
        break;
    }
}

void Surface::drawFocusRect(int l, int t, int r, int b)
{
    if (r - l <= 0 || b - t <= 0)
        return;
    // Every other pixel of the outline inverted, the top left one first.
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            // Parity counts from the rectangle's own corner, so clipping keeps the dot pattern,
            // and a second identical call erases it.
            const bool outline = y == t || y == b - 1 || x == l || x == r - 1;
            if (!outline || ((x - l) + (y - t)) % 2 != 0)
                continue;
            if (x >= 0 && y >= 0 && x < width() && y < height())
                image_.setPixel(x, y, ~image_.pixel(x, y) | 0xFF000000u);
        }
}

}   // namespace qorv::lumo
