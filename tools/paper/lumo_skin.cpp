// Style 14 of the themed push button: a glossy round button drawn from three
// fixed skins (normal grey, hot light blue, pressed deeper blue), whatever
// the BackColor. A skin is a centre colour, the colours of the 35 edge
// columns and 24 edge rows, and four corner patches that round the outline.

#include "tools/paper/lumo_button.h"
#include "tools/paper/lumo_surface.h"

namespace qorv::lumo {

namespace {

struct SkinTable
{
    Colour centre;
    Colour columns[35];   // x = 0..17, then x = W - 17..W - 1
    Colour rows[24];      // y = 0..11, then y = H - 11..H
};

const SkinTable kSkins[3] = {
    // normal
    {rgb(232, 231, 234),
     {rgb(247, 247, 247), rgb(160, 160, 160), rgb(153, 153, 153), rgb(195, 195, 195), rgb(201, 201, 201),
      rgb(213, 213, 213), rgb(215, 215, 215), rgb(223, 223, 223), rgb(224, 224, 224), rgb(224, 224, 224),
      rgb(228, 228, 228), rgb(230, 232, 230), rgb(231, 231, 232), rgb(232, 231, 234), rgb(232, 231, 234),
      rgb(232, 231, 234), rgb(232, 231, 234), rgb(232, 231, 234), rgb(232, 231, 234), rgb(232, 231, 234),
      rgb(232, 231, 234), rgb(232, 231, 234), rgb(231, 231, 231), rgb(230, 230, 230), rgb(228, 228, 228),
      rgb(224, 224, 224), rgb(224, 224, 224), rgb(222, 222, 222), rgb(217, 217, 217), rgb(211, 211, 211),
      rgb(204, 204, 204), rgb(195, 195, 195), rgb(163, 163, 163), rgb(156, 156, 156), rgb(246, 246, 246)},
     {rgb(106, 105, 103), rgb(246, 244, 245), rgb(244, 242, 243), rgb(238, 238, 238), rgb(235, 235, 235),
      rgb(234, 232, 235), rgb(234, 232, 235), rgb(234, 234, 234), rgb(225, 225, 225), rgb(227, 226, 229),
      rgb(232, 231, 234), rgb(233, 235, 232), rgb(233, 235, 232), rgb(239, 241, 238), rgb(242, 242, 242),
      rgb(245, 245, 245), rgb(254, 254, 255), rgb(255, 255, 255), rgb(253, 253, 253), rgb(254, 254, 254),
      rgb(251, 251, 251), rgb(84, 84, 84),    rgb(197, 197, 197), rgb(236, 236, 236)}},
    // hot
    {rgb(106, 166, 226),
     {rgb(247, 247, 247), rgb(158, 160, 176), rgb(19, 46, 113),   rgb(20, 95, 189),   rgb(39, 115, 209),
      rgb(49, 127, 212),  rgb(61, 140, 217),  rgb(75, 148, 217),  rgb(79, 148, 215),  rgb(85, 156, 220),
      rgb(87, 155, 220),  rgb(98, 163, 227),  rgb(101, 162, 227), rgb(103, 163, 226), rgb(101, 161, 224),
      rgb(106, 166, 227), rgb(106, 166, 227), rgb(106, 166, 226), rgb(106, 166, 226), rgb(106, 166, 226),
      rgb(100, 164, 225), rgb(99, 163, 224),  rgb(99, 163, 224),  rgb(97, 161, 225),  rgb(91, 159, 224),
      rgb(85, 152, 222),  rgb(82, 151, 220),  rgb(75, 147, 219),  rgb(57, 141, 214),  rgb(45, 127, 209),
      rgb(38, 116, 214),  rgb(19, 93, 192),   rgb(20, 53, 124),   rgb(152, 155, 171), rgb(246, 246, 246)},
     {rgb(8, 6, 69),      rgb(201, 212, 241), rgb(189, 200, 229), rgb(161, 192, 232), rgb(152, 184, 224),
      rgb(142, 180, 227), rgb(139, 177, 224), rgb(127, 180, 233), rgb(99, 153, 206),  rgb(100, 160, 221),
      rgb(106, 166, 226), rgb(118, 172, 230), rgb(118, 172, 230), rgb(129, 182, 241), rgb(138, 189, 243),
      rgb(146, 197, 252), rgb(151, 206, 248), rgb(158, 213, 254), rgb(163, 221, 247), rgb(173, 230, 255),
      rgb(197, 226, 233), rgb(64, 93, 99),    rgb(197, 197, 197), rgb(236, 236, 236)}},
    // pressed
    {rgb(106, 155, 204),
     {rgb(247, 247, 247), rgb(155, 157, 169), rgb(23, 45, 99),    rgb(29, 90, 166),   rgb(46, 108, 185),
      rgb(56, 119, 188),  rgb(66, 130, 193),  rgb(78, 137, 194),  rgb(82, 138, 193),  rgb(87, 145, 197),
      rgb(89, 145, 197),  rgb(99, 152, 204),  rgb(101, 150, 204), rgb(103, 151, 203), rgb(101, 149, 201),
      rgb(106, 154, 204), rgb(106, 154, 204), rgb(106, 155, 204), rgb(106, 155, 204), rgb(106, 155, 204),
      rgb(100, 152, 202), rgb(99, 151, 201),  rgb(99, 151, 201),  rgb(98, 149, 202),  rgb(93, 148, 201),
      rgb(87, 142, 198),  rgb(85, 140, 196),  rgb(78, 136, 195),  rgb(62, 130, 190),  rgb(52, 118, 185),
      rgb(45, 109, 189),  rgb(28, 88, 168),   rgb(25, 51, 109),   rgb(148, 151, 164), rgb(246, 246, 246)},
     {rgb(10, 9, 60),     rgb(190, 199, 222), rgb(178, 188, 211), rgb(154, 179, 212), rgb(146, 172, 204),
      rgb(138, 168, 207), rgb(135, 165, 204), rgb(125, 167, 210), rgb(98, 142, 185),  rgb(100, 148, 198),
      rgb(106, 155, 204), rgb(117, 161, 208), rgb(117, 161, 208), rgb(127, 170, 218), rgb(135, 176, 220),
      rgb(142, 184, 228), rgb(147, 191, 225), rgb(153, 198, 231), rgb(157, 204, 226), rgb(166, 213, 233),
      rgb(186, 210, 215), rgb(62, 86, 90),    rgb(197, 197, 197), rgb(236, 236, 236)}},
};

// Positions without an entry at the start of rows 0 to 7 of a top left patch
// (outside the rounded outline); mirrored for the other corners.
constexpr int kOutside[8] = {6, 5, 3, 3, 2, 1, 1, 1};

// Row 0 of the normal skin's top left patch from x = 6 on.
constexpr Colour kNormalTopRow[12] = {rgb(254, 254, 254), rgb(230, 230, 230), rgb(172, 172, 172), rgb(122, 122, 122),
                                      rgb(108, 108, 108), rgb(107, 107, 107), rgb(111, 111, 111), rgb(111, 111, 113),
                                      rgb(112, 112, 114), rgb(102, 104, 103), rgb(107, 109, 108), rgb(106, 105, 103)};
// Row 1 of it from x = 5 on; it goes on in the row's colour.
constexpr Colour kNormalSecondRow[6] = {rgb(239, 239, 239), rgb(147, 147, 147), rgb(103, 103, 103),
                                        rgb(121, 121, 121), rgb(179, 179, 179), rgb(219, 219, 219)};

// The colour of the edge column at x, or nothing between the two groups.
Colour columnColour(const SkinTable& t, int x, int w)
{
    if (x >= 0 && x <= 17)
        return t.columns[x];
    if (x >= w - 17 && x <= w - 1)
        return t.columns[18 + (x - (w - 17))];
    return kNoColour;
}

Colour rowColour(const SkinTable& t, int y, int h)
{
    if (y >= 0 && y <= 11)
        return t.rows[y];
    if (y >= h - 11 && y <= h)
        return t.rows[12 + (y - (h - 11))];
    return kNoColour;
}

// One corner patch: the pixels from the corner inwards whose distance from
// the side (dx) and from the top or bottom (dy) lie inside the outline. The
// first pixel of each rounded row carries the outline's dark colour; the
// others continue the edge line they are nearer to.
void paintPatch(Surface& s, const SkinTable& t, bool right, bool bottom, int rowsDeep, bool normalSkin)
{
    const int W = s.width(), H = s.height();
    const Colour outline = bottom ? t.rows[12 + 9] : t.rows[0];   // row H - 2 or row 0
    for (int dy = 0; dy < rowsDeep; ++dy)
        for (int dx = 0; dx <= 17; ++dx) {
            const int skip = dy < 8 ? kOutside[dy] : 0;
            if (dx < skip)
                continue;
            const int x = right ? W - 1 - dx : dx;
            const int y = bottom ? H - 1 - dy : dy;
            Colour c = dx <= dy ? columnColour(t, x, W) : rowColour(t, y, H);
            if (c == kNoColour)
                c = t.centre;
            if (dy < 8 && dx == skip)
                c = outline;
            if (normalSkin && !right && !bottom) {
                if (dy == 0 && dx >= 6)
                    c = kNormalTopRow[dx - 6];
                else if (dy == 1 && dx >= 5 && dx < 11)
                    c = kNormalSecondRow[dx - 5];
            }
            s.setPixel(x, y, c);
        }
}

}   // namespace

void LumoButton::paintSkinnedRound(Surface& s, int state)
{
    const int W = s.width(), H = s.height();
    int skin = state;
    if (checked())
        skin = Pressed;
    else if (parentActive_ && wanted() && state != Pressed)
        skin = Hot;
    skin = std::clamp(skin, 0, 2);
    const SkinTable& t = kSkins[skin];
    const bool normal = skin == Normal;

    s.setBackground(ambientBackColor());
    s.clear();
    s.fillSolidRect(t.centre, 4, 4, W - 4, H - 4);
    const int top = normal ? 13 : 11;
    const int bottom = normal ? 10 : 12;
    paintPatch(s, t, false, false, top, normal);
    paintPatch(s, t, false, true, bottom, normal);
    paintPatch(s, t, true, false, top, normal);
    paintPatch(s, t, true, true, bottom, normal);
    for (int i = 0; i < 35; ++i) {
        const int x = i <= 17 ? i : W - 17 + (i - 18);
        s.drawSolidLine(x, 11, x, H - 10, t.columns[i]);
    }
    for (int i = 0; i < 24; ++i) {
        const int y = i <= 11 ? i : H - 11 + (i - 12);
        s.drawSolidLine(17, y, W - 17, y, t.rows[i]);
    }
}

}   // namespace qorv::lumo
