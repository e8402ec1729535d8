/*
 * Turns 32-bit colour values into RGB that Qt can draw and computes the tints and ramps the
 * painters use. TranslateColor reads the application palette at each call, so a changed palette
 * counts from the next translation on. ShiftColor, BlendColors and gradientRamp look only at the
 * three low bytes, so a system colour has to be translated before it reaches them.
 */
#include "tools/paper/lumo_colors.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace qorv::lumo {

QColor toQColor(Colour c)
{
    if (c == kNoColour)
        return QColor(0, 0, 0);
    return QColor(red(c), green(c), blue(c));
}

Colour fromQColor(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

Colour TranslateColor(Colour c)
{
    if (!(c & kSystemBit))
        return c & 0xFFFFFF;
    const QPalette pal = QGuiApplication::palette();
    switch (c & ~kSystemBit) {
    case 5: return fromQColor(pal.color(QPalette::Base));
    case 8: return fromQColor(pal.color(QPalette::Text));
    case 12: return rgb(171, 171, 171);
    case 13: return fromQColor(pal.color(QPalette::Highlight));
    case 14: return fromQColor(pal.color(QPalette::HighlightedText));
    case 15: return fromQColor(pal.color(QPalette::Button));
    case 16: return fromQColor(pal.color(QPalette::Dark));
    case 17: return fromQColor(pal.color(QPalette::Disabled, QPalette::Text));
    case 18: return fromQColor(pal.color(QPalette::ButtonText));
    case 20: return fromQColor(pal.color(QPalette::Light));
    case 21: return fromQColor(pal.color(QPalette::Shadow));
    case 22: return fromQColor(pal.color(QPalette::Midlight));
    default: return kNoColour;
    }
}

int roundHalfEven(double v)
{
    return int(std::nearbyint(v));   // the default rounding mode: to nearest, ties to even
}

Colour ShiftColor(Colour c, float fraction)
{
    const double add = double(fraction) * 255.0;
    auto channel = [&](int v) {
        // For 240 and a fraction of -0.1 the sum is just under 214.5 and gives 214. A shift can
        // pass only the bound in its own direction, so one clamp is enough.
        int n = roundHalfEven(v + add);
        if (fraction > 0)
            n = std::min(n, 255);
        else
            n = std::max(n, 0);
        return n;
    };
    return Colour(channel(red(c))) + Colour(channel(green(c))) * 256u + Colour(channel(blue(c))) * 65536u;
}

Colour BlendColors(Colour a, Colour b)
{
    auto mid = [](int x, int y) { return roundHalfEven((x + y) / 2.0); };
    return rgb(mid(red(a), red(b)), mid(green(a), green(b)), mid(blue(a), blue(b)));
}

std::vector<Colour> gradientRamp(Colour from, Colour to, int n)
{
    std::vector<Colour> ramp;
    if (n <= 0) {
        // This branch also keeps the division by n below from meeting zero. Each half is cut
        // before the sum, so white with white gives 254.
        ramp.push_back(
            rgb(red(from) / 2 + red(to) / 2, green(from) / 2 + green(to) / 2, blue(from) / 2 + blue(to) / 2));
        return ramp;
    }
    ramp.reserve(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        // Division cuts towards zero: 10 to 0 in 4 steps starts 10, 8, 5.
        auto step = [&](int f, int t) { return f + ((t - f) * i) / n; };
        ramp.push_back(rgb(step(red(from), red(to)), step(green(from), green(to)), step(blue(from), blue(to))));
    }
    return ramp;
}

}   // namespace qorv::lumo
