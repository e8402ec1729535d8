#pragma once

// lumobutton: Toolvane's own push button. It draws its whole face itself in
// one of sixteen looks (ButtonStyle), with a caption and an optional picture
// (a second one for the hot and pressed looks), works as a toggle in
// check-box mode, and follows the pointer, the keys, the focus and the
// activation of its window to choose between its normal, hot and pressed
// looks.
//
//   auto* b = new LumoButton(form);
//   b->setButtonStyle(LumoButton::TwoTone);
//   b->setCaption("纸价吨令转换");
//   connect(b, &LumoButton::Click, form, [] { ... });
//
// The face is painted into an image (face()) and shown through the outline
// of its style (rounded corners for several styles), so tests can look at
// every pixel.

#include "tools/paper/lumo_colors.h"

#include <QAbstractButton>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QRect>
#include <QVariant>

#include <optional>

namespace qorv::lumo {

class Surface;

// A picture of the button: a bitmap (drawn opaque, or with its mask colour
// transparent) or an icon (drawn with its own transparency).
struct Picture
{
    enum Type { None = 0, Bitmap = 1, Icon = 3 };
    Type type = None;
    QImage image;
    bool isSet() const { return type != None && !image.isNull(); }
};

// The property store a host keeps with its form: keys compared without
// regard to case.
class PropertyBag
{
public:
    void write(const QString& key, const QVariant& value) { values_[key.toLower()] = value; }
    QVariant read(const QString& key, const QVariant& fallback) const { return values_.value(key.toLower(), fallback); }
    bool contains(const QString& key) const { return values_.contains(key.toLower()); }
    int size() const { return int(values_.size()); }

private:
    QMap<QString, QVariant> values_;
};

class LumoButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum Style {
        Classic = 0,
        ThinRaised = 1,
        BlueFrame = 2,
        SoftLight = 3,
        GlowGradient = 4,
        DropShadow = 5,
        TwoTone = 6,
        GelBands = 7,
        HoverFrame = 8,
        FlatHighlight = 9,
        GlassBand = 10,
        SunkenPress = 11,
        FlatToolbar = 12,
        WarmHover = 13,
        SkinnedRound = 14,
        PlainGradient = 15,
    };
    enum DrawStates { Normal = 0, Hot = 1, Pressed = 2 };

    explicit LumoButton(QWidget* parent = nullptr);
    ~LumoButton() override;

    // --- stored properties --------------------------------------------------
    int ButtonStyle() const { return buttonStyle_; }
    void setButtonStyle(int style);
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    int CaptionAlign() const { return captionAlign_; }
    void setCaptionAlign(int align);
    Colour BackColor() const { return backColor_; }
    void setBackColor(Colour c);
    Colour ForeColor() const { return foreColor_; }
    void setForeColor(Colour c);
    bool Enabled() const { return enabled_; }
    void setEnabledState(bool on);
    QFont Font() const;
    void setFontObject(const QFont& font);
    bool ShowFocusRect() const { return showFocusRect_; }
    void setShowFocusRect(bool on);
    bool CheckBoxMode() const { return checkBoxMode_; }
    void setCheckBoxMode(bool on);
    bool Value() const { return value_; }
    void setValue(bool on);
    bool HandPointer() const { return handPointer_; }
    void setHandPointer(bool on);
    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& p);
    const Picture& pictureHover() const { return pictureHover_; }
    void setPictureHover(const Picture& p);
    int PictureAlign() const { return pictureAlign_; }
    void setPictureAlign(int align);
    int PictureSize() const { return pictureSize_; }
    void setPictureSize(int size);
    bool UseMaskColor() const { return useMaskColor_; }
    void setUseMaskColor(bool on);
    Colour MaskColor() const { return maskColor_; }
    void setMaskColor(Colour c);

    // The host's side: whether it shows the button as its default button.
    void setShownAsDefault(bool on);

    // The property store: written with the host's form (values at their
    // default left out) and read back when it loads.
    void WriteProperties(PropertyBag& bag) const;
    void ReadProperties(const PropertyBag& bag);

    // The access key taken from the caption: the character after the first
    // "&" (a doubled "&&" stands for one ampersand), in lower case; empty
    // when there is none.
    QString accessKey() const { return accessKey_; }
    static QString accessKeyOf(const QString& caption);

    // --- run-time state -----------------------------------------------------
    int DrawState() const { return drawState_; }
    bool MouseOver() const { return mouseOver_; }
    bool LeftDown() const { return leftDown_; }
    bool SpaceDown() const { return spaceDown_; }
    bool HasFocus() const { return hasFocus_; }
    bool ParentActive() const { return parentActive_; }
    QRect CaptionRect() const { return captionRect_; }

    // Paints the whole face (the look of the style, then picture and caption)
    // and returns it; the widget shows the same image.
    const QImage& Redraw();
    const QImage& face() const { return face_; }
    // Whether a pixel lies inside the outline of the current style.
    bool regionContains(int x, int y) const;

    // The information box about the control.
    void About();

    // Used by the host at start (and by tests): the host window's activation.
    void hostActivated(bool active);

signals:
    void Click();
    void DblClick();
    void MouseEnter();
    void MouseLeave();
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void MouseDown(int button, int shift, float x, float y);
    void KeyDown(int keyCode, int shift);
    void KeyUp(int keyCode, int shift);
    // A property was set (the host marks its form as changed).
    void PropertyChanged(const QString& name);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void ApplyStyleColors();
    void SetButtonRegion();
    void SetAccessKey();
    void changed(const char* property);
    // A stored property that changes only how the button is drawn: kept, drawn again (`ofPicture`:
    // only while the button shows a picture), its change told under `property`.
    template <typename T> void setDrawn(T& field, const T& value, const char* property, bool ofPicture = false)
    {
        field = value;
        if (!ofPicture || picture_.isSet())
            Redraw();
        changed(property);
    }
    void resizeHandling();
    // After a picture is set to `p`: the button sized again when `p` is none, else drawn again and
    // the change told under `property`.
    void pictureChanged(const Picture& p, const char* property);
    void press(int button, int shift, float x, float y);
    void accessKeyPressed(int keyAscii);
    Colour ambientBackColor() const;

    // Painters (lumo_painters.cpp, lumo_skin.cpp).
    void paintEdgeStyles(Surface& s, int state);
    void paintBlueFrame(Surface& s, int state);
    void paintSoftLight(Surface& s, int state);
    void paintGlowGradient(Surface& s, int state);
    void paintDropShadow(Surface& s, int state);
    void paintTwoTone(Surface& s, int state);
    void paintGelBands(Surface& s, int state);
    void paintHoverFrame(Surface& s, int state);
    void paintFlatHighlight(Surface& s, int state);
    void paintGlassBand(Surface& s, int state);
    void paintWarmHover(Surface& s, int state);
    void paintPlainGradient(Surface& s, int state);
    void paintSkinnedRound(Surface& s, int state);
    void DrawCaptionAndPicture(Surface& s);

    bool wanted() const { return hasFocus_ || shownAsDefault_; }
    bool checked() const { return checkBoxMode_ && value_; }
    bool runMode() const { return true; }

    int buttonStyle_ = 0;
    QString caption_;
    int captionAlign_ = 1;
    Colour backColor_ = kButtonFace;
    Colour foreColor_ = kButtonText;
    bool enabled_ = true;
    std::optional<QFont> font_;
    bool showFocusRect_ = true;
    bool checkBoxMode_ = false;
    bool value_ = false;
    bool handPointer_ = false;
    Picture picture_;
    Picture pictureHover_;
    int pictureAlign_ = 1;
    int pictureSize_ = 0;
    bool useMaskColor_ = false;
    Colour maskColor_ = 14737632;
    QString accessKey_;

    int drawState_ = Normal;
    bool mouseOver_ = false;
    bool leftDown_ = false;
    bool spaceDown_ = false;
    bool hasFocus_ = false;
    bool parentActive_ = false;
    bool shownAsDefault_ = false;
    int lastPressButton_ = 0, lastPressShift_ = 0;
    float lastPressX_ = 0, lastPressY_ = 0;

    // The surface's own background colour and drawing mode, kept between
    // paints as the window keeps them.
    Colour surfaceBack_ = kButtonFace;
    bool invertMode_ = false;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    QRect captionRect_;
    int regionEllipse_ = 0;
    QImage face_;
    bool painting_ = false;
};

}   // namespace qorv::lumo
