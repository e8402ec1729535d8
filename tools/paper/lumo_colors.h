#pragma once

// Colour values of the themed push button and the routines its painters mix
// them with. A colour is 32 bits: red in the low byte, then green, then blue;
// a value with the top bit set names a system colour (0x8000000F the button
// face) and is translated to RGB before any drawing.

#include <QColor>
#include <QtGlobal>

#include <vector>

namespace qorv::lumo {

using Colour = quint32;

constexpr Colour kSystemBit = 0x80000000u;
constexpr Colour kNoColour = 0xFFFFFFFFu;   // what an untranslatable colour becomes (-1)

// System colour indices the button uses.
enum SystemColour : Colour {
    kAppWorkspace = kSystemBit | 12,
    kHighlight = kSystemBit | 13,
    kButtonFace = kSystemBit | 15,
    kButtonShadow = kSystemBit | 16,
    kGrayText = kSystemBit | 17,
    kButtonText = kSystemBit | 18,
    kButtonHighlight = kSystemBit | 20,
    kDarkShadow = kSystemBit | 21,
    kLight = kSystemBit | 22,
};

constexpr Colour rgb(int r, int g, int b)
{
    return Colour(r & 0xFF) | (Colour(g & 0xFF) << 8) | (Colour(b & 0xFF) << 16);
}
constexpr int red(Colour c) { return int(c & 0xFF); }
constexpr int green(Colour c) { return int((c >> 8) & 0xFF); }
constexpr int blue(Colour c) { return int((c >> 16) & 0xFF); }

// The value as a Qt colour (a colour of -1 draws as black).
QColor toQColor(Colour c);
Colour fromQColor(const QColor& c);

// A plain RGB value unchanged; a system colour as the application's palette
// gives it now; -1 for a system colour index the platform does not know.
Colour TranslateColor(Colour c);

// Rounding to the nearest integer with halves to the even neighbour.
int roundHalfEven(double v);

// Lightens (fraction above 0) or darkens an RGB colour by fraction × 255 per
// channel, the fraction taken in single precision, rounded half to even and
// clamped to 255 (lightening) or 0 (darkening).
Colour ShiftColor(Colour c, float fraction);

// The half-way colour of two, each channel rounded half to even.
Colour BlendColors(Colour a, Colour b);

// The n + 1 entries of a linear ramp from one colour to another (Windows-style
// integer steps): entry i has from + ((to - from) × i) div n per channel; a
// ramp of one entry has (from div 2) + (to div 2).
std::vector<Colour> gradientRamp(Colour from, Colour to, int n);

}   // namespace qorv::lumo
