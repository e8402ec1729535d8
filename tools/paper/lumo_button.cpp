/*
 * Draws a push button in one of sixteen styles into an image and turns mouse, keyboard, focus and
 * window events into its signals. The event handlers keep a few flags (left button down, space
 * down, mouse over) and derive drawState_ from them; Redraw then picks the painter for the style,
 * adds caption and picture and stores the image that paintEvent copies to the screen. Choosing a
 * style resets the colours and the outline, so other settings come after it. The settings can also
 * be written to a property bag and read back.
 */
#include "tools/paper/lumo_button.h"

#include "tools/paper/lumo_surface.h"

#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace qorv::lumo {

namespace {

// 220 twips, the smallest side of the button, in pixels.
constexpr int kMinSide = 15;

// Packs the modifiers into bits: Shift 1, Ctrl 2, Alt 4. Ctrl and Alt together give 6, and a bare
// Alt is the 4 that keyPressEvent tests for.
int shiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) + (m & Qt::ControlModifier ? 2 : 0) + (m & Qt::AltModifier ? 4 : 0);
}

// The values are bits, so mouseMoveEvent can add them for several held buttons; buttons other than
// these three give 0.
int buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// A picture is stored as a list of its type and its image, and an unset one as an empty value.
// pictureFrom relies on exactly these two items in this order.
QVariant pictureValue(const Picture& p)
{
    return p.isSet() ? QVariant(QVariantList {int(p.type), p.image}) : QVariant();
}

Picture pictureFrom(const QVariant& v)
{
    Picture p;
    const QVariantList l = v.toList();
    // Any other value, such as the empty one of an absent key, gives a default Picture.
    if (l.size() == 2) {
        p.type = Picture::Type(l.at(0).toInt());
        p.image = l.at(1).value<QImage>();
    }
    return p;
}

}   // namespace

LumoButton::LumoButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking Qt sends mouse moves only while a button is held, and the hot look, which
    // starts in mouseMoveEvent, would not appear on plain hovering.
    setMouseTracking(true);
    setMinimumSize(kMinSide, kMinSide);
    // A new control: the classic look with the system colours.
    buttonStyle_ = Classic;
    showFocusRect_ = true;
    enabled_ = true;
    pictureAlign_ = 1;
    useMaskColor_ = false;
    maskColor_ = 14737632;
    captionAlign_ = 1;
    // Needs buttonStyle_ to be set already, and sets showFocusRect_ once more according to that
    // style.
    ApplyStyleColors();
    surfaceBack_ = TranslateColor(kButtonFace);
    parentActive_ = false;
}

LumoButton::~LumoButton() = default;

void LumoButton::changed(const char* property) { emit PropertyChanged(QString::fromLatin1(property)); }

// --- properties ---------------------------------------------------------------

void LumoButton::ApplyStyleColors()
{
    // Replaces the back colour, the text colour and the focus rectangle setting together, whatever
    // the caller had chosen before.
    Colour face = kButtonFace;
    switch (buttonStyle_) {
    case 2: face = 15199212; break;
    case 4: face = ShiftColor(TranslateColor(13948116), 0.06f); break;
    case 5: face = 11169024; break;
    case 6: face = 14800597; break;
    case 7:
    case 10: face = 16765357; break;
    case 13: face = 16572874; break;
    case 14: face = 13684944; break;
    case 15: face = 15125159; break;
    default: face = kButtonFace; break;
    }
    // The translated colour is kept, not the system colour constant; WriteProperties translates
    // its default too, so that the two can be compared.
    backColor_ = TranslateColor(face);
    // Styles 7 and 10 end with the system button text colour like the others.
    foreColor_ = buttonStyle_ == 5 ? TranslateColor(0xFFFFFF) : TranslateColor(kButtonText);
    showFocusRect_ =
        buttonStyle_ == 0 || buttonStyle_ == 1 || buttonStyle_ == 5 || buttonStyle_ == 6 || buttonStyle_ == 15;
}

void LumoButton::SetButtonRegion()
{
    switch (buttonStyle_) {
    case 2:
    case 4:
    case 6:
    case 8: regionEllipse_ = 3; break;
    case 3:
    case 10: regionEllipse_ = 4; break;
    case 14: regionEllipse_ = 18; break;
    default: regionEllipse_ = 0; break;
    }
    // A square style must remove the mask that an earlier rounded style may have left.
    if (regionEllipse_ == 0) {
        clearMask();
        return;
    }
    // The mask is made pixel by pixel for the present size, so it has to be rebuilt after each
    // resize; resizeHandling does that. Qt neither shows the pixels outside the mask nor gives
    // them mouse events.
    QBitmap mask(width(), height());
    mask.fill(Qt::color0);
    QPainter p(&mask);
    p.setPen(Qt::color1);
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            if (regionContains(x, y))
                p.drawPoint(x, y);
    p.end();
    setMask(mask);
}

bool LumoButton::regionContains(int x, int y) const
{
    const int w = width(), h = height();
    if (x < 0 || y < 0 || x >= w || y >= h)
        return false;
    if (regionEllipse_ == 0)
        return true;
    // A rounded rectangle from (0, 0) to (W + 1, H + 1) with corner
    // ellipses of regionEllipse_ pixels, tested at pixel centres.
    const double r = regionEllipse_ / 2.0;
    const double px = x + 0.5, py = y + 0.5;
    const double cx = std::clamp(px, r, w + 1 - r);
    const double cy = std::clamp(py, r, h + 1 - r);
    const double q = r - 0.25;
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= q * q;
}

// Colours and outline are renewed before the drawing, which uses them. The number is not checked:
// a style unknown to the switches gets the button face colour, a square outline and no painter,
// just background, caption and picture.
void LumoButton::setButtonStyle(int style)
{
    buttonStyle_ = style;
    ApplyStyleColors();
    SetButtonRegion();
    Redraw();
    changed("ButtonStyle");
}

// Finds the character after the first single '&' and returns it in lower case, or nothing. "Save
// &As" gives "a"; a '&' at the very end gives no key.
QString LumoButton::accessKeyOf(const QString& caption)
{
    if (caption.size() < 2)
        return {};
    int at = caption.indexOf(QLatin1Char('&'));
    if (at < 0 || at == caption.size() - 1)
        return {};
    QChar key = caption.at(at + 1);
    if (key == QLatin1Char('&')) {
        // Searching from at + 2 skips both characters of the doubled pair. In "R&&D &Go" the pair
        // is at 1 and 2, the next '&' is at 5, and the key is "g"; "A && B" has no further one and
        // gives "a".
        at = caption.indexOf(QLatin1Char('&'), at + 2);
        if (at < 0)
            return caption.left(1).toLower();   // only a doubled pair: its first character
        if (at == caption.size() - 1)
            return {};
        key = caption.at(at + 1);
        // A second doubled pair ends the search without a key.
        if (key == QLatin1Char('&'))
            return {};
    }
    return QString(key).toLower();
}

void LumoButton::SetAccessKey()
{
    // An empty key sets an empty sequence, which removes the shortcut of the former caption.
    accessKey_ = accessKeyOf(caption_);
    // The access key is pressed with Alt, as the host platform did.
    setShortcut(accessKey_.isEmpty() ? QKeySequence() : QKeySequence(Qt::ALT | QKeySequence(accessKey_)[0].key()));
}

void LumoButton::setCaption(const QString& caption)
{
    caption_ = caption;
    // Qt's setText makes a shortcut of its own from the '&' in the text, so SetAccessKey has to
    // come afterwards to put the one found here in its place.
    setText(caption);
    SetAccessKey();
    Redraw();
    changed("Caption");
}

void LumoButton::setCaptionAlign(int align) { setDrawn(captionAlign_, align, "CaptionAlign"); }

void LumoButton::setBackColor(Colour c) { setDrawn(backColor_, c, "BackColor"); }

void LumoButton::resizeHandling()
{
    // resize() can lead back here through resizeEvent, but then both sides have at least the
    // smallest length, so it is not called again.
    if (width() < kMinSide || height() < kMinSide)
        resize(std::max(width(), kMinSide), std::max(height(), kMinSide));
    SetButtonRegion();
    Redraw();
}

void LumoButton::setForeColor(Colour c)
{
    foreColor_ = c;
    resizeHandling();
    changed("ForeColor");
}

void LumoButton::setEnabledState(bool on)
{
    // The handlers ask enabled_, while Qt goes by its own state, so both are changed together.
    // Code that wants to switch the button off should come through here.
    enabled_ = on;
    setEnabled(on);
    Redraw();
    changed("Enabled");
}

QFont LumoButton::Font() const
{
    // Until a font is set the button follows its parent's font, or the application's when it has
    // no parent.
    return font_ ? *font_ : (parentWidget() ? parentWidget()->font() : QApplication::font());
}

void LumoButton::setFontObject(const QFont& f)
{
    font_ = f;
    setFont(f);
    Redraw();
    changed("Font");
}

void LumoButton::setShowFocusRect(bool on)
{
    showFocusRect_ = on;
    changed("ShowFocusRect");
}

void LumoButton::setCheckBoxMode(bool on)
{
    checkBoxMode_ = on;
    // Redraw puts a checked button into the Pressed state, so leaving the mode has to bring it
    // back to Normal. value_ itself is kept.
    if (!on)
        drawState_ = Normal;
    Redraw();
    changed("Value");
    changed("CheckBoxMode");
}

// Outside check box mode the argument is not stored: the call merely returns the button to its
// normal look and reports no change.
void LumoButton::setValue(bool on)
{
    if (checkBoxMode_) {
        value_ = on;
        if (!on)
            drawState_ = Normal;
        Redraw();
        changed("Value");
    } else {
        drawState_ = Normal;
        Redraw();
    }
}

void LumoButton::setHandPointer(bool on)
{
    handPointer_ = on;
    // The hand pointer is loaded whenever it is switched on.
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    changed("HandPointer");
}

void LumoButton::pictureChanged(const Picture& p, const char* property)
{
    // Removing a picture goes through resizeHandling and returns before the change is reported.
    if (!p.isSet()) {
        resizeHandling();
        return;
    }
    Redraw();
    changed(property);
}

void LumoButton::setPicture(const Picture& p)
{
    picture_ = p;
    pictureChanged(p, "Picture");
}

void LumoButton::setPictureHover(const Picture& p)
{
    // A hover picture given to a button without a picture becomes its normal picture too, so that
    // there is something to show when the mouse is away. That change is reported first.
    if (!picture_.isSet() && p.isSet()) {
        picture_ = p;
        changed("Picture");
    }
    pictureHover_ = p;
    pictureChanged(p, "PictureHover");
}

void LumoButton::setPictureAlign(int align) { setDrawn(pictureAlign_, align, "PictureAlign", true); }

void LumoButton::setPictureSize(int size) { setDrawn(pictureSize_, size, "PictureSize"); }

void LumoButton::setUseMaskColor(bool on) { setDrawn(useMaskColor_, on, "UseMaskColor", true); }

void LumoButton::setMaskColor(Colour c) { setDrawn(maskColor_, c, "MaskColor"); }

void LumoButton::setShownAsDefault(bool on)
{
    shownAsDefault_ = on;
    Redraw();
}

void LumoButton::About()
{
    ShowMsg(QStringLiteral("About"), QStringLiteral("A Multistyle Button Control"), kMsgOk, kIconInformation, this);
}

// --- property store -------------------------------------------------------------

void LumoButton::WriteProperties(PropertyBag& bag) const
{
    // Values equal to their default are left out of the bag. A buttonStyle_ of 1 is not written,
    // for example, and ReadProperties takes 1 for the absent key; a changed default would thus
    // give stored buttons another style.
    auto put = [&](const char* key, const QVariant& value, const QVariant& def) {
        if (value != def)
            bag.write(QString::fromLatin1(key), value);
    };
    const QFont hostFont = parentWidget() ? parentWidget()->font() : QApplication::font();
    put("ButtonStyle", buttonStyle_, 1);
    put("ShowFocusRect", showFocusRect_, false);
    put("Enabled", enabled_, true);
    // The font is written only if one was set and it differs from the host's, so an unchanged
    // button goes on following its host after reading.
    if (font_ && *font_ != hostFont)
        bag.write(QStringLiteral("Font"), *font_);
    put("BackColor", backColor_, TranslateColor(kButtonFace));
    put("Caption", caption_, QStringLiteral("lumobutton1"));
    put("ForeColor", foreColor_, TranslateColor(kButtonText));
    put("CheckBoxMode", checkBoxMode_, false);
    put("Value", value_, false);
    put("HandPointer", handPointer_, false);
    if (picture_.isSet())
        bag.write(QStringLiteral("Picture"), pictureValue(picture_));
    if (pictureHover_.isSet())
        bag.write(QStringLiteral("PictureHover"), pictureValue(pictureHover_));
    put("PictureAlign", pictureAlign_, 1);
    put("pictureSize", pictureSize_, 0);
    put("UseMaskCOlor", useMaskColor_, false);
    put("MaskColor", maskColor_, 14737632u);
    put("CaptionAlign", captionAlign_, 1);
}

void LumoButton::ReadProperties(const PropertyBag& bag)
{
    // The fields are filled directly and not through the setters: setButtonStyle would replace
    // colours with those of the style, and each setter would redraw and report a change.
    buttonStyle_ = bag.read(QStringLiteral("ButtonStyle"), 1).toInt();
    showFocusRect_ = bag.read(QStringLiteral("ShowFocusRect"), false).toBool();
    if (bag.contains(QStringLiteral("Font"))) {
        font_ = bag.read(QStringLiteral("Font"), QFont()).value<QFont>();
        setFont(*font_);
    }
    backColor_ = bag.read(QStringLiteral("BackColor"), TranslateColor(kButtonFace)).toUInt();
    enabled_ = bag.read(QStringLiteral("Enabled"), true).toBool();
    caption_ = bag.read(QStringLiteral("Caption"), QStringLiteral("lumobutton")).toString();
    setText(caption_);
    value_ = bag.read(QStringLiteral("Value"), false).toBool();
    handPointer_ = bag.read(QStringLiteral("HandPointer"), false).toBool();
    picture_ = pictureFrom(bag.read(QStringLiteral("Picture"), {}));
    pictureHover_ = pictureFrom(bag.read(QStringLiteral("PictureHover"), {}));
    pictureSize_ = bag.read(QStringLiteral("PictureSize"), 0).toInt();
    maskColor_ = bag.read(QStringLiteral("MaskColor"), 14737632u).toUInt();
    useMaskColor_ = bag.read(QStringLiteral("UseMaskColor"), false).toBool();
    checkBoxMode_ = bag.read(QStringLiteral("CheckBoxMode"), false).toBool();
    pictureAlign_ = bag.read(QStringLiteral("PictureAlign"), 1).toInt();
    captionAlign_ = bag.read(QStringLiteral("CaptionAlign"), 1).toInt();
    foreColor_ = bag.read(QStringLiteral("ForeColor"), TranslateColor(kButtonText)).toUInt();
    // Qt's own state, the shortcut and the cursor are brought in line with the fields just read.
    // resizeHandling comes last because the outline depends on the style and the drawing on all
    // the rest.
    setEnabled(enabled_);
    SetAccessKey();
    if (handPointer_)
        setCursor(Qt::PointingHandCursor);
    resizeHandling();
}

// --- painting ----------------------------------------------------------------------

Colour LumoButton::ambientBackColor() const
{
    // A button without a parent takes the window colour of the application.
    const QWidget* host = parentWidget();
    return fromQColor(host ? host->palette().color(host->backgroundRole()) : QApplication::palette().window().color());
}

const QImage& LumoButton::Redraw()
{
    // The background colour and the invert mode live on from one drawing to the next: they go into
    // the surface here and are taken back after the painters have run.
    Surface s(width(), height(), surfaceBack_);
    s.setInvertMode(invertMode_);
    s.clear();
    // A checked button looks pressed whatever the mouse does, except in styles 0, 3 and 9, which
    // keep the current state.
    if (checked() && buttonStyle_ != 0 && buttonStyle_ != 3 && buttonStyle_ != 9)
        drawState_ = Pressed;
    switch (buttonStyle_) {
    case 0:
    case 1:
    case 11:
    case 12: paintEdgeStyles(s, drawState_); break;
    case 2: paintBlueFrame(s, drawState_); break;
    case 3: paintSoftLight(s, drawState_); break;
    case 4: paintGlowGradient(s, drawState_); break;
    case 5: paintDropShadow(s, drawState_); break;
    case 6: paintTwoTone(s, drawState_); break;
    case 7: paintGelBands(s, drawState_); break;
    case 8: paintHoverFrame(s, drawState_); break;
    case 9: paintFlatHighlight(s, drawState_); break;
    case 10: paintGlassBand(s, drawState_); break;
    case 13: paintWarmHover(s, drawState_); break;
    case 14: paintSkinnedRound(s, drawState_); break;
    case 15: paintPlainGradient(s, drawState_); break;
    default: break;
    }
    DrawCaptionAndPicture(s);
    surfaceBack_ = s.background();
    invertMode_ = s.invertMode();
    face_ = s.image();
    // Inside paintEvent no update is asked for, since each paint would then request the next one
    // without end.
    if (!painting_)
        update();
    return face_;
}

void LumoButton::paintEvent(QPaintEvent*)
{
    // The image is drawn anew at each paint, so a state changed without a Redraw call still shows
    // up here.
    painting_ = true;
    Redraw();
    painting_ = false;
    QPainter p(this);
    p.drawImage(0, 0, face_);
}

void LumoButton::resizeEvent(QResizeEvent* e)
{
    QAbstractButton::resizeEvent(e);
    resizeHandling();
}

// --- input, focus and hover ---------------------------------------------------------

void LumoButton::press(int button, int shift, float x, float y)
{
    // The last press is noted for any button, but only the left one goes on to change the look and
    // raise MouseDown.
    lastPressButton_ = button;
    lastPressShift_ = shift;
    lastPressX_ = x;
    lastPressY_ = y;
    if (button != 1)
        return;
    hasFocus_ = true;
    leftDown_ = true;
    // The pressed look needs the mouse to be known over the button; otherwise leftDown_ alone is
    // kept and the next mouse move shows it.
    if (mouseOver_)
        drawState_ = Pressed;
    Redraw();
    emit MouseDown(button, shift, x, y);
}

void LumoButton::mousePressEvent(QMouseEvent* e)
{
    if (!enabled_)
        return;
    if (e->button() == Qt::LeftButton && (focusPolicy() & Qt::ClickFocus))
        setFocus(Qt::MouseFocusReason);
    // The base class handler is not called, so Qt's own pressing and clicking stay out of play and
    // the signals come from this class alone.
    press(buttonOf(e->button()), shiftOf(e->modifiers()), float(e->position().x()), float(e->position().y()));
}

void LumoButton::mouseMoveEvent(QMouseEvent* e)
{
    if (!enabled_)
        return;
    const int button = (e->buttons() & Qt::LeftButton ? 1 : 0) + (e->buttons() & Qt::RightButton ? 2 : 0)
        + (e->buttons() & Qt::MiddleButton ? 4 : 0);
    const float x = float(e->position().x()), y = float(e->position().y());
    // While a button is held Qt keeps sending moves from outside the widget, so the position must
    // be tested here and cannot be left to leaveEvent.
    if (!rect().contains(e->position().toPoint())) {
        mouseOver_ = false;
        emit MouseLeave();
    }
    if (mouseOver_) {
        // The held left button wins, then a held space bar, which keeps the state as it is;
        // otherwise the button is hot.
        drawState_ = leftDown_ ? Pressed : (spaceDown_ ? drawState_ : Hot);
        Redraw();
    }
    emit MouseMove(button, shiftOf(e->modifiers()), x, y);
    // After the window's own handling: the first movement over the button
    // makes it hot and raises MouseEnter.
    if (!mouseOver_ && rect().contains(e->position().toPoint())) {
        mouseOver_ = true;
        if (!spaceDown_) {
            drawState_ = leftDown_ ? Pressed : Hot;
            Redraw();
        }
        emit MouseEnter();
    }
}

void LumoButton::leaveEvent(QEvent* e)
{
    QAbstractButton::leaveEvent(e);
    mouseOver_ = false;
    // With the space bar held the button keeps its look until the key is released, and no
    // MouseLeave is raised.
    if (spaceDown_)
        return;
    if (enabled_) {
        drawState_ = Normal;
        Redraw();
    }
    emit MouseLeave();
}

void LumoButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (!enabled_)
        return;
    const int button = buttonOf(e->button());
    const float x = float(e->position().x()), y = float(e->position().y());
    if (button == 1) {
        leftDown_ = false;
        // Sliding off the button before letting go cancels the click. The borders are strict: on a
        // button 100 wide, x must lie between 0 and 100 and neither end counts.
        if (x > 0 && x < width() && y > 0 && y < height()) {
            // The value is turned before the signals, so a Click handler already reads the new
            // one.
            if (checkBoxMode_)
                value_ = !value_;
            Redraw();
            emit Click();
            emit clicked(value_);
        }
    }
    emit MouseUp(button, shiftOf(e->modifiers()), x, y);
}

void LumoButton::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!enabled_)
        return;
    // Qt sends the second press of a double click as this event instead of a press, so press() is
    // called from here. The release that follows raises its own Click as usual.
    lastPressButton_ = buttonOf(e->button());
    if (lastPressButton_ != 1)
        return;
    grabMouse();
    releaseMouse();
    drawState_ = Pressed;
    Redraw();
    press(lastPressButton_, shiftOf(e->modifiers()), float(e->position().x()), float(e->position().y()));
    emit DblClick();
}

void LumoButton::keyPressEvent(QKeyEvent* e)
{
    const int shift = shiftOf(e->modifiers());
    int code = 0;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        code = 13;
        // Enter clicks at once on the key press and, unlike the space bar, leaves the value as it
        // is.
        emit Click();
        emit clicked(value_);
        break;
    case Qt::Key_Space:
        code = 32;
        // The space bar does nothing here while the left button is down, so one press is not
        // started twice. Alt and Space return at once, without a change or a KeyDown.
        if (!leftDown_) {
            if (shift == 4)
                return;
            spaceDown_ = true;
            // In check box mode the value turns on the key press, while the Click follows on the
            // release.
            if (checkBoxMode_) {
                value_ = !value_;
            } else if (drawState_ != Pressed) {
                drawState_ = Pressed;
                Redraw();
            }
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        code = e->key() == Qt::Key_Left ? 37 : 38;
        // The arrow keys walk through the controls like Shift+Tab and Tab.
        focusNextPrevChild(false);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        code = e->key() == Qt::Key_Right ? 39 : 40;
        focusNextPrevChild(true);
        break;
    case Qt::Key_Shift: code = 16; break;
    case Qt::Key_Control: code = 17; break;
    case Qt::Key_Alt: code = 18; break;
    // Qt's codes for keys without a character begin at 0x01000000 and are reported as 0; a letter
    // gives its character code, such as 65 for A.
    default: code = e->key() < 0x01000000 ? e->key() : 0; break;
    }
    emit KeyDown(code, shift);
}

void LumoButton::keyReleaseEvent(QKeyEvent* e)
{
    // A held key sends repeated releases; leaving them out gives one Click for one real release.
    if (e->key() != Qt::Key_Space || e->isAutoRepeat())
        return;
    // If the left button is still held over the button, the Click is left to the mouse, so the
    // space bar raises none.
    if (mouseOver_ && leftDown_) {
        drawState_ = Pressed;
        Redraw();
    } else {
        drawState_ = mouseOver_ ? Hot : Normal;
        Redraw();
        emit Click();
        emit clicked(value_);
    }
    emit KeyUp(32, shiftOf(e->modifiers()));
    spaceDown_ = false;
    leftDown_ = false;
}

void LumoButton::accessKeyPressed(int keyAscii)
{
    if (!enabled_)
        return;
    // The access key ends a space bar or mouse press that is still under way.
    if (spaceDown_) {
        spaceDown_ = false;
        leftDown_ = false;
    }
    if (checkBoxMode_) {
        // With Enter or Escape as the key a check box neither turns nor clicks.
        if (keyAscii == 13 || keyAscii == 27)
            return;
        const bool was = value_;
        value_ = !value_;
        // A button that was checked has been drawn pressed, so its state must be reset before
        // Redraw; a newly checked one gets Pressed inside Redraw.
        if (was)
            drawState_ = Normal;
        Redraw();
    }
    // Lets waiting events run, so the new look can reach the screen before a handler starts longer
    // work. Other handlers may run at this point too, and the state can change before Click is
    // raised.
    QApplication::processEvents();
    emit Click();
    emit clicked(value_);
}

void LumoButton::focusInEvent(QFocusEvent* e)
{
    QAbstractButton::focusInEvent(e);
    hasFocus_ = true;
    // There is no Redraw because the base class handler has already asked for a repaint, and
    // paintEvent draws with the state set here. A left press under way keeps its state.
    if (mouseOver_)
        drawState_ = Hot;
    else if (!leftDown_)
        drawState_ = Normal;
}

void LumoButton::focusOutEvent(QFocusEvent* e)
{
    QAbstractButton::focusOutEvent(e);
    // Losing the focus drops a half-done press, as the release of the key may go to another
    // control. The hot look stays only if the window is active and the mouse is over the button.
    hasFocus_ = false;
    leftDown_ = false;
    spaceDown_ = false;
    drawState_ = parentActive_ && mouseOver_ ? Hot : Normal;
    Redraw();
}

void LumoButton::hostActivated(bool active)
{
    if (active) {
        parentActive_ = true;
    } else {
        // An inactive window may not see the releases, so nothing is left marked as held.
        // mouseOver_ is kept, and the next mouse move brings the hot look back.
        leftDown_ = false;
        spaceDown_ = false;
        hasFocus_ = false;
        parentActive_ = false;
    }
    drawState_ = Normal;
    Redraw();
}

void LumoButton::changeEvent(QEvent* e)
{
    QAbstractButton::changeEvent(e);
    // Qt sends this to the widgets of a window when it becomes active or inactive, so the button
    // needs no link to the window itself.
    if (e->type() == QEvent::ActivationChange)
        hostActivated(isActiveWindow());
    else if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ParentChange)
        Redraw();
}

bool LumoButton::event(QEvent* e)
{
    // The shortcut is caught before the base class, which would answer it with Qt's own click and
    // go past the value and state handling of accessKeyPressed.
    if (e->type() == QEvent::Shortcut) {
        accessKeyPressed(accessKey_.isEmpty() ? 0 : accessKey_.at(0).unicode());
        return true;
    }
    return QAbstractButton::event(e);
}

}   // namespace qorv::lumo
