#pragma once

// SuperPicCtl: a zoomable picture view.
//
// The loaded picture is kept once at its natural size; every zoom step draws
// it stretched from that copy. Scroll bars appear only when the zoomed picture
// is larger than the area (less one bar's thickness), and every zoom step and
// every resize of the area brings the picture back to its centre
// (RecallPosition puts back a position saved by StorePosition). A floating
// quick toolbar with a zoom-in and a zoom-out button shows while the pointer is
// over the picture; it only reports the presses: the host decides the zoom.
// With PanActive on, dragging with the left button pans the picture.
//
// Scroll positions are given as the picture's offset: a bar's value is 0 or
// negative (the picture's left or top edge), its maximum the most negative
// value it can take.
//
//   auto *view = new SuperPicCtl(window);
//   view->setUseQuickBar(true);
//   view->LoadImage(pngBytes);                    // zoom 100, ZoomChanged(100)
//   QObject::connect(view, &SuperPicCtl::ZoomInClick, window, [view] {
//       view->setZoom(view->Zoom() + 10);
//   });

#include <QImage>
#include <QWidget>

class QFrame;
class QScrollBar;
class QToolButton;

namespace qorv {

class SuperPicCtl;

namespace detail {
// The shown picture; its position inside the area is the scroll offset.
class PicView : public QWidget
{
    Q_OBJECT
public:
    explicit PicView(SuperPicCtl* owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    SuperPicCtl* owner_;
    bool pressed_ = false;
};
}   // namespace detail

class SuperPicCtl : public QWidget
{
    Q_OBJECT
public:
    explicit SuperPicCtl(QWidget* parent = nullptr);

    // Zoom in percent: 0 until the first picture, 100 after every load. Any
    // value is taken (no limits); a negative one leaves the view's size as it
    // is. Raises ZoomChanged with the value rounded.
    double Zoom() const { return zoom_; }
    void setZoom(double percent);

    // Loads a picture from its bytes (any format Qt reads). False, and nothing
    // changed, when the bytes are no picture.
    bool LoadImage(const QByteArray& bytes);
    // The picture at natural size; assigning loads it.
    QImage Picture() const { return buffer_; }
    void setPicture(const QImage& picture);
    // Forgets the picture; scroll bars, zoom and the view's size stay.
    void UnloadImage();
    // The zoomed rendering as shown.
    QImage Image() const;
    // Clears what was drawn on the view: the picture shows at natural size.
    void Cls();
    // Draws a picture onto the view in view pixels (width/height -1: the
    // picture's own; source width/height -1: the whole picture).
    void PaintPicture(const QImage& picture, int x1, int y1, int width1 = -1, int height1 = -1, int x2 = 0, int y2 = 0,
                      int width2 = -1, int height2 = -1);

    void StorePosition();
    // Puts back the stored position when both scroll ranges are as they were.
    void RecallPosition();

    bool AllowZoomIn() const { return allowZoomIn_; }
    void setAllowZoomIn(bool on) { allowZoomIn_ = on; }
    bool AllowZoomOut() const { return allowZoomOut_; }
    void setAllowZoomOut(bool on) { allowZoomOut_ = on; }
    bool UseQuickBar() const { return useQuickBar_; }
    void setUseQuickBar(bool on);
    bool PanActive() const { return panActive_; }
    void setPanActive(bool on);
    // Kept for hosts; the view always keeps its rendering.
    bool AutoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool on) { autoRedraw_ = on; }
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& color);

    // Natural size of the loaded picture (0 after UnloadImage).
    int BaseWidth() const { return baseWidth_; }
    int BaseHeight() const { return baseHeight_; }

    // Scroll state in the picture's offset terms (see the top of this file).
    bool HScrollVisible() const;
    bool VScrollVisible() const;
    int HScrollMax() const;
    int HScrollValue() const;
    void setHScrollValue(int value);
    int VScrollMax() const;
    int VScrollValue() const;
    void setVScrollValue(int value);
    bool CornerVisible() const;
    // The part of the picture in view, in zoomed-picture pixels.
    QRect visiblePictureRect() const;

    // Inner parts, for tests and hosts that need more.
    QWidget* view() const;
    QWidget* quickBar() const;
    QScrollBar* horizontalBar() const { return hsc_; }
    QScrollBar* verticalBar() const { return vsc_; }

signals:
    void Click();
    void DblClick();
    void KeyDown(qint16& KeyCode, qint16& Shift);
    void KeyPress(qint16& KeyAscii);
    void KeyUp(qint16& KeyCode, qint16& Shift);
    // X and Y in view pixels.
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);
    void Paint();
    void Resize();
    void Scroll();
    void ZoomChanged(int ZoomPercent);
    void ZoomInClick();
    void ZoomOutClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class detail::PicView;
    struct PaintOp
    {
        QImage picture;
        QRect target;
        QRect source;
    };

    void showLoadedPicture();
    void renderZoom();
    void updateScrollBars();
    void arrangeScrollBars();
    void areaResized();
    void updateQuickBar(bool pointerOver);
    int barExtent() const;

    void viewMousePress(QMouseEvent* event);
    void viewMouseMove(QMouseEvent* event);
    void viewMouseRelease(QMouseEvent* event);
    void viewKeyPress(QKeyEvent* event);

    QFrame* picMain_;
    QWidget* area_;
    detail::PicView* picView_;
    QWidget* picTemp_;
    QScrollBar* hsc_;
    QScrollBar* vsc_;
    QWidget* quickBar_;
    QToolButton* zoomInButton_;
    QToolButton* zoomOutButton_;

    QImage buffer_;
    bool rendered_ = false;   // the zoomed drawing is shown (else the natural picture)
    QList<PaintOp> paintOps_;
    double zoom_ = 0;
    int baseWidth_ = 0;
    int baseHeight_ = 0;
    int savedHMax_ = 0, savedHValue_ = 0, savedVMax_ = 0, savedVValue_ = 0;
    bool allowZoomIn_ = false;
    bool allowZoomOut_ = false;
    bool useQuickBar_ = false;
    bool panActive_ = false;
    bool dragging_ = false;
    bool autoRedraw_ = true;
    QPoint last_;
    QColor backColor_;
};

}   // namespace qorv
