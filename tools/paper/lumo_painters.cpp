// The looks of the themed push button: one painter per style (style 14 in
// lumo_skin.cpp), then the picture and the caption over every look.

#include "tools/paper/lumo_button.h"
#include "tools/paper/lumo_surface.h"

#include <QFontMetrics>
#include <QPainter>

namespace qorv::lumo {

namespace {

constexpr Colour kWhite = rgb(255, 255, 255);
constexpr Colour kBlack = rgb(0, 0, 0);

// S and M read only the RGB bytes, so the painters first take the button colour through T and
// derive their tints from the resulting B.
Colour S(Colour c, float f) { return ShiftColor(c, f); }
Colour M(Colour a, Colour b) { return BlendColors(a, b); }
Colour T(Colour c) { return TranslateColor(c); }

// The lit border of the blue frame (under the pointer, or of the default key): the second and
// the top row, the outer left and right side, the inner left and right side, then the second
// and the last row from the bottom, each in its colour.
void drawLitBorder(Surface& s, const Colour (&c)[8])
{
    // The lines meet near the corners, where the later one wins, so their order is part of the
    // look. A list shorter than eight still compiles and leaves the missing colours 0, which is
    // black.
    const int W = s.width(), H = s.height();
    s.drawSolidLine(1, 2, W - 2, 2, c[0]);
    s.drawSolidLine(1, 1, W - 2, 1, c[1]);
    s.drawSolidLine(1, 1, 1, H - 2, c[2]);
    s.drawSolidLine(W - 2, 2, W - 2, H - 2, c[3]);
    s.drawSolidLine(2, 2, 2, H - 3, c[4]);
    s.drawSolidLine(W - 3, 3, W - 3, H - 3, c[5]);
    s.drawSolidLine(2, H - 3, W - 2, H - 3, c[6]);
    s.drawSolidLine(2, H - 2, W - 2, H - 2, c[7]);
}

}   // namespace

// Tells styles 0, 1, 11 and 12 apart by buttonStyle_ as it goes: the fill comes first, then the
// edge of the state, then the focus rectangle and, for style 0, the frame of the default button. A
// checked button returns early and ignores the state.
void LumoButton::paintEdgeStyles(Surface& s, int state)
{
    const int W = s.width(), H = s.height();
    const Colour B = T(backColor_);
    const int st = buttonStyle_;
    if (checked()) {
        s.fillSolidRect(S(B, 0.02f), 0, 0, W, H);
        if (st == 12)
            return;
        s.drawEdge(Edge::Sunken);
        if (st == 0 && showFocusRect_ && hasFocus_)
            s.frameSolidRect(4, 4, W - 7, H - 7, T(kAppWorkspace));
        return;
    }
    if (state == Normal) {
        s.fillSolidRect(B, 0, 0, W, H);
        if (st == 0)
            s.drawEdge(Edge::Raised);
        if (st == 1)
            s.drawEdge(Edge::RaisedInner);
    } else if (state == Hot) {
        s.fillSolidRect(B, 0, 0, W, H);
        if (st == 1 || st == 12)
            s.drawEdge(Edge::RaisedInner);
        else
            s.drawEdge(Edge::Raised);
    } else if (state == Pressed) {
        s.fillSolidRect(B, 0, 0, W, H);
        if (st == 0) {
            s.frameSolidRect(1, 1, W - 2, H - 2, rgb(172, 168, 153));
            s.frameSolidRect(0, 0, W, H, kBlack);
        } else if (st == 1 || st == 12) {
            s.frameSolidRect(0, 0, W, H, kWhite);
            // This frame is one pixel larger each way than the white one, so its right and bottom
            // sides fall outside the surface. Grey covers the white at the top and left only,
            // which makes the button look pushed in.
            s.frameSolidRect(0, 0, W + 1, H + 1, T(kGrayText));
        } else {
            s.drawEdge(Edge::Sunken);
        }
    }
    // wanted() also holds for the host's default button while it lacks the focus. The focus
    // rectangle needs an active window as well; the frame of style 0 does not.
    if (wanted()) {
        if (showFocusRect_ && runMode() && parentActive_) {
            if (st == 0 || st == 11)
                s.drawFocusRect(4, 4, W - 4, H - 4);
            else
                s.drawFocusRect(3, 3, W - 3, H - 3);
        }
        if (st == 0 && state != Pressed) {
            // drawEdge takes no rectangle, so the face is copied to a surface one pixel smaller,
            // edged there and copied back. The focus rectangle drawn above travels with the copy.
            Surface inner(W - 1, H - 1, surfaceBack_);
            // The raised edge of the default frame runs one pixel short of
            // the right and bottom sides.
            for (int y = 0; y < H - 1; ++y)
                for (int x = 0; x < W - 1; ++x)
                    inner.setPixel(x, y, s.pixel(x, y));
            inner.drawEdge(Edge::Raised);
            for (int y = 0; y < H - 1; ++y)
                for (int x = 0; x < W - 1; ++x)
                    s.setPixel(x, y, inner.pixel(x, y));
            // Both frames must follow the copy back, which would overwrite them. They share the
            // top row and left column, where black wins; with W = 80 the grey stays visible in
            // column 78, beside black in column 79.
            s.frameSolidRect(0, 0, W - 1, H - 1, T(kAppWorkspace));
            s.frameSolidRect(0, 0, W, H, kBlack);
        }
    }
}

// Builds the face from the inside out: base gradients, the lines of the state, the lit border, the
// focus rectangle, and last the outline with its corner dots. A disabled button gets a flat face
// and returns before all of that.
void LumoButton::paintBlueFrame(Surface& s, int state)
{
    const int W = s.width(), H = s.height();
    const Colour B = T(backColor_);
    if (!enabled_) {
        s.fillSolidRect(S(B, 0.03f), 0, 0, W, H);
        s.frameSolidRect(0, 0, W, H, S(B, -0.1f));
        s.setCornerDots(S(B, 0.2f));
        return;
    }
    if (state == Normal || state == Hot) {
        s.fillGradient(0, 0, W, H, S(B, 0.07f), B, 1);
        // The lighter band lies over the top of the base gradient, so it has to come second. The
        // pressed look skips both and fills the face itself.
        s.fillGradient(0, 0, W, 5, S(B, 0.2f), S(B, 0.08f), 1);
    }
    if (state == Normal) {
        s.drawSolidLine(1, H - 2, W - 2, H - 2, S(B, -0.09f));
        s.drawSolidLine(1, H - 3, W - 2, H - 3, S(B, -0.05f));
        s.drawSolidLine(1, H - 4, W - 2, H - 4, S(B, -0.01f));
        s.drawSolidLine(W - 2, 2, W - 2, H - 2, S(B, -0.08f));
        s.drawSolidLine(1, 1, 1, H - 2, M(kWhite, B));
    } else if (state == Hot) {
        drawLitBorder(s,
                      {rgb(253, 216, 137), rgb(255, 240, 207), rgb(249, 189, 73), rgb(249, 189, 73), rgb(252, 210, 122),
                       rgb(252, 210, 122), rgb(248, 179, 48), rgb(229, 151, 0)});
    } else if (state == Pressed) {
        s.fillSolidRect(S(B, -0.05f), 0, 0, W, H);
        s.drawSolidLine(1, 1, W - 2, 1, S(B, -0.16f));
        s.drawSolidLine(1, 2, W - 2, 2, S(B, -0.1f));
        s.drawSolidLine(1, H - 2, W - 2, H - 2, S(B, 0.07f));
        s.drawSolidLine(1, 1, 1, H - 2, S(B, -0.16f));
        s.drawSolidLine(2, 2, 2, H - 2, S(B, -0.1f));
        s.drawSolidLine(W - 2, 2, W - 2, H - 2, S(B, 0.04f));
    }
    // The blue border marks the default or focused button only in the normal state; a hot button
    // keeps the orange border drawn above.
    if (parentActive_ && state == Normal && wanted())
        drawLitBorder(s,
                      {rgb(188, 212, 246), rgb(206, 231, 255), rgb(142, 175, 230), rgb(142, 175, 230),
                       rgb(184, 209, 244), rgb(184, 209, 244), rgb(137, 173, 228), rgb(105, 130, 238)});
    if (parentActive_ && showFocusRect_ && wanted())
        s.drawFocusRect(2, 2, W - 2, H - 2);
    s.frameSolidRect(0, 0, W, H, rgb(0, 60, 116));
    s.setCornerDots(rgb(77, 137, 193));
}

// Besides painting, this sets foreColor_, which DrawCaptionAndPicture reads for the caption, so it
// has to run before that method. The colour stored there is replaced on each paint in this style.
void LumoButton::paintSoftLight(Surface& s, int state)
{
    const int W = s.width(), H = s.height();
    const Colour B = T(backColor_);
    s.setBackground(ambientBackColor());
    s.clear();
    // A checked button held down with the left button takes the pressed look whatever state was
    // passed in. Otherwise it gets the white checked face below, with extra lines at the right and
    // bottom when hot.
    if (checked() && leftDown_)
        state = Pressed;
    if (checked() && state != Pressed) {
        s.fillSolidRect(rgb(254, 254, 254), 0, 0, W, H);
        // Set here as well, because the early return skips the assignment at the end of the
        // method.
        foreColor_ = T(kButtonText);
        s.frameSolidRect(0, 0, W, H, rgb(122, 152, 175));
        s.setCornerDots(rgb(109, 128, 142));
        if (state == Hot) {
            s.drawSolidLine(W - 2, 2, W - 2, H - 2, rgb(242, 240, 237));
            s.drawSolidLine(2, H - 2, W - 2, H - 2, rgb(228, 222, 216));
            s.drawSolidLine(1, H - 3, W - 1, H - 3, rgb(239, 236, 232));
            s.drawSolidLine(1, H - 4, W - 1, H - 4, rgb(250, 249, 248));
        }
        return;
    }
    if (state == Normal) {
        s.fillSolidRect(B, 0, 0, W, H);
    } else if (state == Hot) {
        // Halves go to the even neighbour, so H = 25 gives 12 and H = 27 gives 14. The lines and
        // the frame are drawn after the two bands, over their lower and outer rims.
        const int h = roundHalfEven(H / 2.0);
        s.fillGradient(0, 0, W, h, rgb(254, 254, 253), rgb(244, 244, 238), 1);
        s.fillGradient(0, h, W, h, rgb(244, 244, 238), rgb(241, 241, 234), 1);
        s.drawSolidLine(W - 2, 2, W - 2, H - 2, rgb(234, 231, 224));
        s.drawSolidLine(W - 3, 2, W - 3, H - 2, rgb(240, 240, 234));
        s.drawSolidLine(0, H - 4, W, H - 4, rgb(238, 237, 229));
        s.drawSolidLine(0, H - 3, W, H - 3, rgb(228, 225, 214));
        s.drawSolidLine(0, H - 2, W, H - 2, rgb(215, 210, 198));
        s.frameSolidRect(0, 0, W, H, rgb(206, 206, 195));
        s.setCornerDots(rgb(199, 199, 188));
    } else if (state == Pressed) {
        s.fillSolidRect(rgb(229, 228, 221), 0, 0, W, H);
        s.drawSolidLine(1, 1, W - 2, 1, rgb(215, 213, 204));
        s.drawSolidLine(1, 2, W - 2, 2, rgb(222, 220, 213));
        s.drawSolidLine(1, H - 3, W - 2, H - 3, rgb(235, 234, 227));
        s.drawSolidLine(1, H - 2, W - 2, H - 2, rgb(240, 239, 234));
        s.frameSolidRect(0, 0, W, H, rgb(157, 157, 146));
        s.setCornerDots(rgb(130, 129, 120));
    }
    foreColor_ = state == Pressed ? kWhite : T(kButtonText);
}

// An upper and a lower gradient meet at half height, and narrow strips tint the left and right
// sides when hot or pressed. A disabled button returns early with a flat face and no focus marks.
void LumoButton::paintGlowGradient(Surface& s, int state)
{
    const int W = s.width(), H = s.height();
    const Colour B = T(backColor_);
    // h is the row where the lower half begins, hu the height of the side strips that start at row
    // 3, hl that of the strips that start at h. H = 25 gives 12, 10 and 12.
    const int h = roundHalfEven(H / 2.0), hu = roundHalfEven(H / 2.0 - 2), hl = roundHalfEven(H - H / 2.0 - 1);
    const Colour U = S(B, 0.05f);
    if (!enabled_) {
        s.fillSolidRect(S(B, 0.03f), 0, 0, W, H);
        s.frameSolidRect(0, 0, W, H, S(B, -0.25f));
        s.frameSolidRect(1, 1, W - 2, H - 2, S(B, 0.25f));
        s.setCornerDots(S(B, -0.03f));
        return;
    }
    if (state == Normal) {
        s.fillGradient(1, 1, W - 1, H, U, B, 1);
        // Painted over the first gradient from row h down, which makes the sharp break at half
        // height; swapped, the break would be lost.
        s.fillGradient(1, h, W - 2, H - 2, S(B, -0.02f), S(B, -0.15f), 1);
        s.frameSolidRect(0, 0, W, H, rgb(112, 112, 112));
        s.frameSolidRect(1, 1, W - 2, H - 2, kWhite);
    } else if (state == Hot) {
        s.fillGradient(1, 1, W - 2, h, rgb(228, 247, 255), rgb(218, 243, 255), 1);
        s.fillGradient(1, h, W - 2, H - 2, rgb(193, 233, 255), rgb(174, 225, 253), 1);
        // The left strips start at column 1 and the right ones at W - 6, both five wide, with
        // their two colours swapped, so the sides mirror each other: columns 1 to 5 and 74 to 78
        // for W = 80. The white frame then covers the outermost column of each.
        s.fillGradient(1, 3, 5, hu, rgb(205, 238, 255), rgb(228, 247, 255), 0);
        s.fillGradient(1, h, 5, hl, rgb(143, 214, 250), rgb(175, 228, 255), 0);
        s.fillGradient(W - 6, 3, 5, hu, rgb(228, 247, 255), rgb(205, 238, 255), 0);
        s.fillGradient(W - 6, h, 5, hl, rgb(175, 228, 255), rgb(143, 214, 250), 0);
        s.frameSolidRect(0, 0, W, H, rgb(50, 117, 167));
        s.frameSolidRect(1, 1, W - 2, H - 2, kWhite);
    } else if (state == Pressed) {
        // Both gradients here have equal end colours and so give flat halves; the depth comes from
        // the lines and side strips.
        s.fillGradient(1, 1, W - 1, H, rgb(194, 228, 246), rgb(194, 228, 246), 1);
        s.fillGradient(1, h, W - 2, H - 2, rgb(154, 210, 240), rgb(154, 210, 240), 1);
        s.frameSolidRect(0, 0, W, H, rgb(29, 65, 92));
        s.drawSolidLine(1, 1, W - 1, 1, rgb(113, 156, 179));
        s.drawSolidLine(1, 2, W - 1, 2, rgb(169, 198, 214));
        s.drawSolidLine(1, 3, W - 1, 3, rgb(185, 217, 236));
        s.drawSolidLine(1, 1, 1, roundHalfEven(H / 2.0 - 1), rgb(115, 176, 207));
        // The inner line of the lower half runs down that half.
        s.drawSolidLine(1, h, 1, H - 2, rgb(43, 145, 197));
        s.fillGradient(1, 3, 5, hu, rgb(150, 205, 235), rgb(191, 225, 243), 0);
        s.fillGradient(1, h, 5, hl, rgb(83, 176, 225), rgb(151, 207, 237), 0);
        s.fillGradient(W - 6, 3, 5, hu, rgb(191, 225, 243), rgb(150, 205, 235), 0);
        s.fillGradient(W - 6, h, 5, hl, rgb(151, 207, 237), rgb(83, 176, 225), 0);
    }
    if (parentActive_) {
        // The bright border shows for the default button as well as the focused one, and replaces
        // the normal frames. The focus rectangle below asks for the focus itself, in any state.
        if (state == Normal && wanted()) {
            s.frameSolidRect(0, 0, W, H, rgb(50, 117, 167));
            s.frameSolidRect(1, 1, W - 2, H - 2, rgb(72, 216, 251));
        }
        if (showFocusRect_ && hasFocus_)
            s.drawFocusRect(2, 2, W - 2, H - 2);
    }
    s.setCornerDots(rgb(95, 150, 190));
}

// The face is smaller than the surface to leave room for its shadow. Pressing moves it three
// pixels right and down and drops the shadow, so the button seems to sink onto the form. Being
// disabled only lightens the face colour.
void LumoButton::paintDropShadow(Surface& s, int state)
{
    const int W = s.width(), H = s.height();
    const Colour B = T(backColor_);
    const Colour c = enabled_ ? B : S(B, 0.1f);
    s.setBackground(ambientBackColor());
    s.clear();
    if (state == Pressed) {
        s.fillSolidRect(c, 3, 3, W, H);
        s.frameSolidRect(3, 3, W - 3, H - 3, S(c, 0.3f));
    } else {
        // Three nested frames make the shadow, fading outwards: with W = 80 their right sides are
        // columns 76, 77 and 78, next to the face frame that ends at 75. The face is filled
        // afterwards because it has to hide their upper left parts.
        s.frameSolidRect(6, 6, W - 9, H - 9, rgb(128, 128, 128));
        s.frameSolidRect(5, 5, W - 7, H - 7, rgb(160, 160, 160));
        s.frameSolidRect(4, 4, W - 5, H - 5, rgb(192, 192, 192));
        s.fillSolidRect(c, 0, 0, W - 5, H - 5);
        s.frameSolidRect(0, 0, W - 4, H - 4, S(c, 0.3f));
    }
    if (parentActive_ && showFocusRect_ && wanted()) {
        // Switched on after all fills and frames, so that of this painter's drawing only the focus
        // rectangle comes under it. The rectangle moves by the same three pixels as the face.
        s.setInvertMode(true);
        if (state == Pressed)
            s.drawFocusRect(6, 6, W - 3, H - 3);
        else
            s.drawFocusRect(3, 3, W - 6, H - 6);
    }
}

void LumoButton::paintTwoTone(Surface& s, int state)
{
    const int W = s.width(), H = s.height();
    const Colour B = T(backColor_);
    const int h = roundHalfEven(H / 2.0);
    // This style has no hot look: hot becomes normal, and so does any state of a disabled button.
    // The else branch below is therefore reached only by an enabled, pressed button.
    if (!enabled_ || state == Hot)
        state = state == Pressed && enabled_ ? Pressed : Normal;
    if (state == Normal) {
        s.fillGradient(0, 0, W, h, kWhite, B, 1);
        s.fillGradient(0, h, W, H, B, B, 1);
        // It starts at row 1 and is H high, so its bottom side falls below the surface and the
        // white line shows on three sides only. The outer frame and the darker bottom line then go
        // over it, in that order.
        s.frameSolidRect(1, 1, W - 2, H, kWhite);
        s.frameSolidRect(0, 0, W, H, S(B, -0.2f));
        s.drawSolidLine(2, H - 1, W - 2, H - 1, S(B, -0.25f));
    } else {
        s.fillGradient(0, 0, W, h, kWhite, S(B, -0.1f), 1);
        s.fillGradient(0, h, W, H, S(B, -0.1f), S(B, -0.05f), 1);
        s.frameSolidRect(1, 1, W - 2, H, kWhite);
        s.frameSolidRect(0, 0, W, H, S(B, -0.23f));
        s.drawSolidLine(2, H - 1, W - 2, H - 1, S(B, -0.4f));
    }
    s.setCornerDots(S(B, 0.05f));
    // captionRect_ is left by DrawCaptionAndPicture, which runs after the look, so this is the
    // place of the caption from an earlier paint. It is null until one has been stored. right()
    // and bottom() name the last pixel inside, hence the + 1.
    if (parentActive_ && showFocusRect_ && wanted() && !captionRect_.isNull())
        s.drawFocusRect(captionRect_.left(), captionRect_.top(), captionRect_.right() + 1, captionRect_.bottom() + 1);
}

// Each look is two stacked gradients in a frame tinted from the button colour. Only the normal
// look takes its gradients from that colour too; the others use fixed ones. The painter itself
// draws no focus or disabled marks.
void LumoButton::paintGelBands(Surface& s, int state)
{
    const int W = s.width(), H = s.height();
    const Colour B = T(backColor_);
    // k is the height of the upper band and r the rest: H = 24 gives 9 and 15.
    const int k = roundHalfEven(H / 2.7), r = roundHalfEven(H - H / 2.7);
    auto pressedLook = [&] {
        s.fillGradient(0, 0, W, k, rgb(255, 193, 88), rgb(255, 175, 81), 1);
        s.fillGradient(0, k, W, r, rgb(255, 143, 70), rgb(255, 211, 95), 1);
        s.frameSolidRect(0, 0, W, H, S(B, -0.34f));
    };
    if (checked()) {
        s.fillGradient(0, 0, W, k, rgb(255, 217, 169), rgb(255, 192, 111), 1);
        s.fillGradient(0, k, W, r, rgb(255, 171, 63), rgb(255, 225, 117), 1);
        s.frameSolidRect(0, 0, W, H, S(B, -0.34f));
        // The pressed look repaints both bands and the frame, so nothing of the checked look
        // stays. The test is on mouseOver_, not on the state, which a checked button ignores here.
        if (mouseOver_)
            pressedLook();
        return;
    }
    if (state == Normal) {
        s.fillSolidRect(B, 0, 0, W, H);
        s.fillGradient(0, 0, W, k, M(S(B, 0.09f), kWhite), M(S(B, 0.07f), B), 1);
        s.fillGradient(0, k, W, r, B, S(B, 0.03f), 1);
        s.frameSolidRect(0, 0, W, H, S(B, -0.34f));
    } else if (state == Hot) {
        s.fillGradient(0, 0, W, k, rgb(255, 255, 225), rgb(255, 234, 172), 1);
        s.fillGradient(0, k, W, r, rgb(255, 215, 103), rgb(255, 228, 153), 1);
        s.frameSolidRect(0, 0, W, H, S(B, -0.34f));
    } else if (state == Pressed) {
        pressedLook();
    }
}

// At rest the button is only a flat fill, and a frame appears when it is hot or pressed. Those
// gradients start one pixel in, and the outer frame supplies the rim they leave out.
void LumoButton::paintHoverFrame(Surface& s, int state)
{
    const int W = s.width(), H = s.height();
    const Colour B = T(backColor_);
    if (!enabled_) {
        s.fillSolidRect(B, 0, 0, W, H);
        s.setCornerDots(B);
        return;
    }
    if (state == Normal) {
        s.fillSolidRect(B, 0, 0, W, H);
    } else if (state == Hot) {
        s.fillGradient(1, 1, W - 2, H - 2, rgb(241, 249, 253), rgb(208, 236, 248), 1);
        // Equal end colours make this a flat fill. It cuts the gradient off partway, at row 14 for
        // H = 24, so the lower part is even.
        s.fillGradient(1, roundHalfEven(H / 1.7), W - 2, H - 2, rgb(208, 236, 248), rgb(208, 236, 248), 1);
        s.frameSolidRect(0, 0, W, H, rgb(97, 158, 202));
        s.frameSolidRect(1, 1, W - 2, H - 2, kWhite);
        s.setCornerDots(rgb(174, 235, 255));
    } else if (state == Pressed) {
        s.fillGradient(1, 1, W - 2, H - 2, rgb(176, 222, 241), rgb(219, 241, 249), 1);
        s.frameSolidRect(0, 0, W, H, rgb(97, 158, 202));
        s.frameSolidRect(1, 1, W - 2, H - 2, kWhite);
        s.setCornerDots(rgb(174, 235, 255));
    }
}

void LumoButton::paintFlatHighlight(Surface& s, int state)
{
    const int W = s.width(), H = s.height();
    const Colour B = T(backColor_);
    if (checked()) {
        s.fillSolidRect(rgb(225, 230, 232), 0, 0, W, H);
        s.frameSolidRect(0, 0, W, H, rgb(88, 88, 124));
        // Overpaints the checked face completely, with the fill of the pressed look and the frame
        // of the hot one.
        if (state == Hot) {
            s.fillSolidRect(rgb(152, 181, 226), 0, 0, W, H);
            s.frameSolidRect(0, 0, W, H, rgb(49, 106, 197));
        }
        return;
    }
    if (state == Normal) {
        // The top is the button colour lightened and then mixed half with white: a channel of 160
        // becomes 226, then 240. The normal look has no frame.
        s.fillGradient(0, 0, W, H, M(S(B, 0.26f), kWhite), B, 1);
    } else if (state == Hot) {
        s.fillSolidRect(rgb(193, 210, 238), 0, 0, W, H);
        s.frameSolidRect(0, 0, W, H, rgb(49, 106, 197));
    } else if (state == Pressed) {
        s.fillSolidRect(rgb(152, 181, 226), 0, 0, W, H);
        s.frameSolidRect(0, 0, W, H, rgb(75, 75, 111));
    }
}

// Every colour here comes from the button colour and white, so all three states follow a change of
// BackColor. Checked, focused and disabled buttons get no look of their own from this painter.
void LumoButton::paintGlassBand(Surface& s, int state)
{
    const int W = s.width(), H = s.height();
    const Colour B = T(backColor_);
    if (state == Normal) {
        s.fillSolidRect(B, 0, 0, W, H);
        // The band is given five rows from row 0 and the lower gradient starts at row 6; the flat
        // fill beneath supplies the row that neither is asked to cover.
        s.fillGradient(0, 0, W, 5, S(M(B, kWhite), 0.1f), B, 1);
        s.fillGradient(0, 6, W, H - 1, S(B, -0.05f), M(kWhite, S(B, 0.1f)), 1);
        s.frameSolidRect(0, 0, W, H, S(B, -0.33f));
    } else if (state == Hot) {
        s.fillSolidRect(S(B, 0.05f), 0, 0, W, H);
        s.fillGradient(0, 0, W, 5, S(M(S(B, 0.05f), kWhite), 0.15f), S(B, 0.05f), 1);
        s.fillGradient(0, 6, W, H - 1, B, M(kWhite, S(B, 0.15f)), 1);
        s.frameSolidRect(0, 0, W, H, S(B, -0.28f));
    } else if (state == Pressed) {
        s.fillSolidRect(S(B, -0.03f), 0, 0, W, H);
        s.fillGradient(0, 0, W, 5, S(M(B, kWhite), 0.1f), B, 1);
        s.fillGradient(0, 6, W, H - 1, S(B, -0.08f), M(kWhite, S(B, 0.07f)), 1);
        s.frameSolidRect(0, 0, W, H, S(B, -0.36f));
    }
    // A channel of 240 gives 112, as 112.5 goes to the even side; channels below 128 end at 0.
    s.setCornerDots(S(B, -0.5f));
}

// A checked button ignores the state and looks at mouseOver_ instead; under the pointer it has the
// same gradient as a pressed one. The normal look is the only one left without a frame.
void LumoButton::paintWarmHover(Surface& s, int state)
{
    const int W = s.width(), H = s.height();
    const Colour B = T(backColor_);
    if (checked()) {
        if (mouseOver_)
            s.fillGradient(0, 0, W, H, rgb(254, 145, 78), rgb(255, 211, 142), 1);
        else
            s.fillGradient(0, 0, W, H, rgb(255, 213, 140), rgb(255, 173, 85), 1);
        s.frameSolidRect(0, 0, W, H, rgb(0, 0, 128));
        return;
    }
    if (state == Normal) {
        const int h = roundHalfEven(H / 2.0);
        s.fillGradient(0, 0, W, h, S(B, 0.05f), B, 1);
        // The added 1 makes the two heights come to H + 1 whatever the rounding does, as 12 and 14
        // for H = 25, so the bottom row is not left bare.
        s.fillGradient(0, h, W, roundHalfEven(H / 2.0 + 1), S(B, -0.01f), S(B, -0.13f), 1);
    } else if (state == Hot) {
        s.fillGradient(0, 0, W, H, rgb(255, 244, 204), rgb(255, 208, 145), 1);
    } else if (state == Pressed) {
        s.fillGradient(0, 0, W, H, rgb(254, 145, 78), rgb(255, 211, 142), 1);
    }
    if (state == Hot || state == Pressed)
        s.frameSolidRect(0, 0, W, H, rgb(0, 0, 128));
}

void LumoButton::paintPlainGradient(Surface& s, int state)
{
    const int W = s.width(), H = s.height();
    const Colour B = T(backColor_);
    // A checked button simply looks pressed, and a hot one looks normal, so there are two faces.
    // For a channel of 240 the pressed ramp runs from 227 to 248, the other from 240 to 255.
    if (checked())
        state = Pressed;
    if (state == Pressed)
        s.fillGradient(0, 0, W, H, S(B, -0.05f), S(B, 0.03f), 0);
    else
        s.fillGradient(0, 0, W, H, B, S(B, 0.08f), 0);
    s.frameSolidRect(0, 0, W, H, rgb(126, 128, 125));
    if (wanted() && showFocusRect_ && runMode() && parentActive_)
        s.drawFocusRect(3, 3, W - 3, H - 3);
}

// --- caption and picture ---------------------------------------------------------------

namespace {

// The picture in grey: each pixel's channels become their mean; an icon
// keeps its transparency, a bitmap is drawn opaque; scaled into the box.
QImage greyed(const Picture& p, int w, int h)
{
    // The conversion guarantees 32-bit pixels, which the cast of each scan line to QRgb relies on.
    // It works on its own image, so the stored picture keeps its colours.
    QImage img = p.image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Whole-number mean: 200, 100 and 50 give 116.
            const int g = (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3;
            line[x] = qRgba(g, g, g, p.type == Picture::Icon ? qAlpha(line[x]) : 255);
        }
    }
    // A negative width or height keeps the picture's own size in that direction.
    return img.scaled(w < 0 ? img.width() : w, h < 0 ? img.height() : h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}   // namespace

// Lays out the picture at px, py and the caption at cx, cy in passes that each correct the one
// before: place by PictureAlign, fit the picture to the surface, adjust by CaptionAlign, then
// shift for the style and the pressed state. Only then does it draw, picture first, so that the
// caption lies on top.
void LumoButton::DrawCaptionAndPicture(Surface& s)
{
    const int W = s.width(), H = s.height();
    const QFont font = Font();
    const QFontMetrics fm(font);
    const int tw = fm.horizontalAdvance(caption_);
    const int th = fm.height();

    // Size 0 takes the picture's own measures and 1 to 3 a fixed square. Any other value falls
    // through to the stored width and height, which this method itself updates further down.
    int pw = pictureWidth_, ph = pictureHeight_;
    switch (pictureSize_) {
    case 0:
        pw = picture_.isSet() ? picture_.image.width() : 0;
        ph = picture_.isSet() ? picture_.image.height() : 0;
        break;
    case 1: pw = ph = 16; break;
    case 2: pw = ph = 24; break;
    case 3: pw = ph = 32; break;
    default: break;
    }
    // A hover picture of another type than the main one is passed over, so hover falls back to the
    // main picture and can be used without a further check.
    const Picture& hover = pictureHover_.isSet() && pictureHover_.type == picture_.type ? pictureHover_ : picture_;

    int cx = 0, cy = 0, px = 0, py = 0;
    switch (pictureAlign_) {
    case 0:
        // The picture stands 4 pixels from the left and the caption keeps another 4 from it, hence
        // pw + 8 as the least. With W = 100 and pw = 16, a caption 40 wide starts at 38, one 80
        // wide at 24.
        cx = std::max(W / 2 + pw / 2 - tw / 2, pw + 8);
        cy = H / 2 - th / 2;
        px = 4;
        py = (H - ph) / 2;
        break;
    case 1:
        // Centres picture and caption as a pair with 3 pixels between: W = 100, pw = 16 and tw =
        // 40 put the picture at 22 and the caption at 41. If the pair is too wide, the picture
        // stays at 4 and the caption at pw + 8.
        cx = std::max(W / 2 + pw / 2 - tw / 2 + 3, pw + 8);
        cy = H / 2 - th / 2;
        px = (W - pw - tw) / 2 > 3 ? (W - pw - tw) / 2 : 4;
        py = (H - ph) / 2;
        break;
    case 2:
        cx = W - tw - pw - 4;
        cy = H / 2 - th / 2;
        px = W - pw - 4;
        py = (H - ph) / 2;
        break;
    case 3:
        // The same pair with the caption first: the numbers above give 19 for the caption and 62
        // for the picture. If the caption would start left of the surface, both are packed against
        // the right side instead.
        cx = W / 2 - tw / 2 - pw / 2 - 3;
        if (cx < 0)
            cx = W - tw - pw - 4;
        cy = H / 2 - th / 2;
        px = std::min((W + tw - pw) / 2, W - pw - 4);
        py = (H - ph) / 2;
        break;
    case 4:
        cx = W / 2 - tw / 2;
        cy = H / 2 - th / 2;
        px = (W - pw) / 2;
        py = (H - ph) / 2;
        break;
    case 5:
        cx = W / 2 - tw / 2;
        // The caption is centred, then moved down by half the picture's height and 2 pixels. Cases
        // 5 and 6 share this; only the second also centres the picture as part of the stack.
        cy = H / 2 + ph / 2 - th / 2 + 2;
        px = (W - pw) / 2;
        py = 4;
        break;
    case 6:
        cx = W / 2 - tw / 2;
        cy = H / 2 + ph / 2 - th / 2 + 2;
        px = (W - pw) / 2;
        // With H = 60, ph = 24 and th = 16 the picture takes rows 10 to 33 and the caption starts
        // at 36. Case 8 mirrors this with the caption at 8 and the picture at 26.
        py = (H - ph - th) / 2 > 3 ? (H - ph - th) / 2 : 4;
        break;
    case 7:
        cx = W / 2 - tw / 2;
        cy = H / 2 - ph / 2 - th / 2 - 2;
        px = (W - pw) / 2;
        py = H - ph - 4;
        break;
    case 8:
        cx = W / 2 - tw / 2;
        cy = H / 2 - ph / 2 - th / 2 - 2;
        px = (W - pw) / 2;
        py = std::min((H + th - ph) / 2, H - ph - 4);
        break;
    default: break;
    }
    px = std::max(px, 1);
    py = std::max(py, 1);
    // A picture that would pass the right side is narrowed, not moved: W = 20 and pw = 24 give 12.
    // On a very small button the result can be zero or less, which the test before drawing
    // catches.
    if (px + pw > W)
        pw = roundHalfEven(W - 8.0);
    if (py + ph > H)
        ph = roundHalfEven(H - 4.0);
    // The fitted size is what gets stored and what the caption rules below use; the positions
    // above were worked out with the full size.
    pictureWidth_ = pw;
    pictureHeight_ = ph;

    // Without a picture PictureAlign must not count, so the caption is placed afresh. A
    // CaptionAlign outside 0 to 2 keeps the cx from above.
    if (!picture_.isSet()) {
        if (captionAlign_ == 0)
            cx = 4;
        else if (captionAlign_ == 1)
            cx = W / 2 - tw / 2;
        else if (captionAlign_ == 2)
            cx = W - tw - 4;
        cy = H / 2 - th / 2;
        px = py = 0;
    } else if (captionAlign_ == 0) {
        switch (pictureAlign_) {
        case 0: cx = pw + 8; break;
        case 1:
            cx = pw + 8;
            px = 4;
            break;
        case 2:
            // A value of 3 or less means that caption and picture already fill the width. Moving
            // the caption right to 4 would push it into the picture, so it stays: W = 100, pw = 16
            // and tw = 78 keep 2.
            if (cx > 3)
                cx = 4;
            break;
        default:
            cx = 4;
            if (pictureAlign_ == 3)
                px = tw + 4;
            break;
        }
    } else if (captionAlign_ == 2) {
        switch (pictureAlign_) {
        case 2: cx = W - tw - pw - 4; break;
        case 3:
            cx = W - tw - pw - 4;
            px = W - pw - 4;
            break;
        // The picture ends at pw + 4, and a long caption may not start before that.
        case 0: cx = std::max(W - tw - 4, pw + 4); break;
        case 1:
            cx = W - tw - 4;
            // Moves the picture along with the caption, 4 pixels before it, so that the pair stays
            // together at the right.
            px = cx - pw - 4;
            break;
        default: cx = W - tw - 4; break;
        }
    } else if (captionAlign_ == 1 && pictureAlign_ == 2) {
        // Centres the caption on the whole button instead of leaving it against the picture: W =
        // 100 and tw = 40 give 30. A caption with a negative cx keeps its place before the
        // picture.
        cx = cx < 0 ? W - tw - pw - 4 : W / 2 - tw / 2;
    }
    // tw was measured with the "&", which TextShowMnemonic does not draw, so a centred caption
    // would look too far left; this moves it back a little.
    if (!accessKey_.isEmpty())
        cx += 3;

    const int st = buttonStyle_;
    const bool pressed = drawState_ == Pressed;
    if (pressed && (st == 0 || st == 1 || st == 3 || st == 8)) {
        px += 1;
        py += 1;
    } else if (st == 5) {
        if (pressed) {
            px += 2;
            py += 2;
        } else {
            px -= 1;
            py -= 1;
        }
    }

    // A QRect made from two points includes both, so each of these is tw wide and th high. The
    // styles that shift the picture by one when pressed shift the caption with it.
    QRect text;
    if (pressed) {
        if (st == 0 || st == 1 || st == 3 || st == 8)
            text = QRect(QPoint(cx + 1, cy + 1), QPoint(cx + tw, cy + th));
        else if (st == 5)
            text = QRect(QPoint(cx + 1, cy + 2), QPoint(cx + tw, cy + th + 1));
        else if (st == 14)
            text = QRect(QPoint(cx, cy - 1), QPoint(cx + tw - 1, cy + th - 2));
        else
            text = QRect(QPoint(cx, cy), QPoint(cx + tw - 1, cy + th - 1));
    } else {
        if (st == 5)
            text = QRect(QPoint(cx - 2, cy - 2), QPoint(cx + tw - 3, cy + th - 3));
        else if (st == 14)
            text = QRect(QPoint(cx, cy - 1), QPoint(cx + tw - 1, cy + th - 2));
        else {
            text = QRect(QPoint(cx, cy), QPoint(cx + tw - 1, cy + th - 1));
            // Reaches two pixels further left than the text and one further right and down. It is
            // not stored while pressed or for styles 5 and 14, so the focus rectangle of
            // paintTwoTone stays put during a press.
            captionRect_ = QRect(QPoint(cx - 2, cy), QPoint(cx + tw, cy + th));
        }
    }

    QPainter p(&s.image());
    if (picture_.isSet() && pw > 0 && ph > 0) {
        if (!enabled_) {
            p.drawImage(px, py, greyed(picture_, pw, ph));
        } else {
            // A checked bitmap keeps showing the hover picture after the pointer has gone. A
            // checked icon instead has the hover picture laid over the one already drawn, further
            // down.
            const bool useHover =
                drawState_ == Hot || drawState_ == Pressed || (picture_.type == Picture::Bitmap && checked());
            const Picture& shown = useHover ? hover : picture_;
            if (shown.type == Picture::Icon) {
                p.drawImage(QRect(px, py, pw, ph), shown.image);
                if (checked())
                    p.drawImage(QRect(px, py, pw, ph), hover.image);
            } else {
                // The top left pw × ph pixels, unscaled, the mask colour
                // left out when asked.
                QImage part = shown.image.copy(0, 0, pw, ph).convertToFormat(QImage::Format_ARGB32);
                if (useMaskColor_) {
                    // The stored colour has red in its low byte and QRgb has it higher up, so it
                    // goes through QColor: 0x0000FF becomes 0xFFFF0000. The mask has full alpha,
                    // so each pixel's alpha is set before comparing. Writing 0 makes the pixel
                    // fully transparent, in the copy only.
                    const QRgb mask = toQColor(maskColor_ & 0xFFFFFF).rgb();
                    for (int y = 0; y < part.height(); ++y) {
                        QRgb* line = reinterpret_cast<QRgb*>(part.scanLine(y));
                        for (int x = 0; x < part.width(); ++x)
                            if ((line[x] | 0xFF000000u) == mask)
                                line[x] = 0;
                    }
                }
                p.drawImage(px, py, part);
            }
        }
    }
    p.setFont(font);
    // A disabled caption takes the system grey, whatever ForeColor holds.
    p.setPen(toQColor(enabled_ ? T(foreColor_) : T(kGrayText)));
    // The clip must come after the picture, or it would cut the picture down to the caption's
    // rectangle.
    p.setClipRect(text);
    p.drawText(QRect(text.left(), text.top(), std::max(text.width(), tw), th),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic, caption_);
}

}   // namespace qorv::lumo
