/*
 * Shows a picture that can be zoomed, scrolled and dragged. The decoded picture stays in buffer_
 * at its natural size; zooming only resizes the inner view, whose paint event stretches the buffer
 * to fit. Loading, zooming and resizing all end in updateScrollBars, which decides on the bars and
 * centres the picture, so a scroll position has to be stored and recalled around them. The inner
 * view passes its mouse and key events to the control, which raises its signals first and then
 * pans or moves the focus.
 */
#include "common/forms/controls/super_pic_ctl.h"

#include "common/forms/controls/key_filters.h"
#include "common/forms/controls/mouse_signal.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace qorv {

namespace {

// To the nearest whole number, an exact half to the even neighbour.
int roundEven(double value) { return int(std::nearbyint(value)); }

// Fifteen twips to the pixel, to the nearest pixel for sizes from 0 up: 735 gives 742 / 15 = 49.
constexpr int px(int twips) { return (twips + 7) / 15; }

// Application-workspace grey: the view's background until the host sets one.
const QColor kWorkspaceColor(171, 171, 171);

// Draws the lens, its handle and the horizontal stroke for both icons; the upright stroke turns
// the minus into a plus.
QIcon magnifierIcon(bool plus)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(220, 235, 255));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(QColor(40, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(4, 6), QPointF(8, 6));
    if (plus)
        p.drawLine(QPointF(6, 4), QPointF(6, 8));
    return QIcon(pm);
}

// A mouse signal of the picture view, its position in the view's pixels.
void raiseViewMouse(SuperPicCtl& control, void (SuperPicCtl::*signal)(qint16&, qint16&, float&, float&),
                    const QMouseEvent& event, Qt::MouseButtons buttons)
{
    // The position is local to the picture view, so it includes the scroll offset: with the
    // picture at -90, a point 10 pixels into the area reads 100.
    raiseMouseSignal(control, signal, buttons, event.modifiers(), float(event.position().x()),
                     float(event.position().y()));
}

// One axis of the view, `area` wide with a bar of `bar` pixels across, showing a picture
// `picture` wide: where the area less the bar holds the picture the bar is hidden at its start and
// the picture centred in the whole area; else the bar is shown over the picture's overhang at
// its middle. The picture's offset on the axis.
int barOffset(QScrollBar& scroll, int area, int picture, int bar)
{
    // With area 240 and bar 17, a picture 200 wide fits into 223: no bar, offset 20. The room for
    // a bar is taken off even when none is shown, and a picture exactly as wide as that room gets
    // a bar.
    if (area - bar > picture) {
        scroll.setValue(scroll.minimum());
        scroll.hide();
        return (area - picture) / 2;
    }
    scroll.show();
    scroll.raise();
    // Four pixels more than the overhang, so the far edge can be scrolled slightly inside the
    // area. A picture 400 wide in area 240 with bar 17 gives 400 - 223 + 4 = 181; the middle,
    // 90.5, rounds to 90 and the offset is -90.
    const int range = picture - (area - bar) + 4;
    scroll.setRange(0, range);
    scroll.setValue(roundEven(range / 2.0));
    return -scroll.value();
}

}   // namespace

namespace detail {

PicView::PicView(SuperPicCtl* owner, QWidget* parent) : QWidget(parent), owner_(owner)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
}

// Draws in layers: the buffer first, then the pictures added by PaintPicture in the order they
// came, then whatever slots of Paint do.
void PicView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QImage& picture = owner_->buffer_;
    if (!picture.isNull()) {
        if (owner_->rendered_) {
            // Only the exposed part is stretched, straight from the natural copy.
            const QRect exposed = event->rect();
            // Buffer pixels per view pixel; at 50 percent this is 2, so an exposed strip at x 50,
            // 20 wide, is read from x 100, 40 wide. The qMax keeps a view zoomed down to no width
            // from dividing by zero.
            const double sx = double(picture.width()) / qMax(1, width());
            const double sy = double(picture.height()) / qMax(1, height());
            const QRectF source(exposed.x() * sx, exposed.y() * sy, exposed.width() * sx, exposed.height() * sy);
            // Smoothing is used only when shrinking; an enlarged picture keeps its hard pixel
            // edges.
            p.setRenderHint(QPainter::SmoothPixmapTransform, sx > 1.0 || sy > 1.0);
            p.drawImage(QRectF(exposed), picture, source);
        } else {
            p.drawImage(QPoint(0, 0), picture);
        }
    }
    for (const auto& op : owner_->paintOps_)
        p.drawImage(op.target, op.picture, op.source);
    // Raised from inside the paint event: a slot that calls PaintPicture here adds another entry
    // and asks for another repaint each time.
    emit owner_->Paint();
}

void PicView::mousePressEvent(QMouseEvent* event)
{
    pressed_ = true;
    owner_->viewMousePress(event);
}

void PicView::mouseMoveEvent(QMouseEvent* event) { owner_->viewMouseMove(event); }

void PicView::mouseReleaseEvent(QMouseEvent* event)
{
    owner_->viewMouseRelease(event);
    // MouseUp has been raised by now, so Click follows it, and only when the button is let go
    // inside the view.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        emit owner_->Click();
}

void PicView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click arrives here instead of in mousePressEvent. It raises
    // MouseDown and then DblClick but leaves pressed_ off, so its release raises MouseUp without a
    // second Click.
    owner_->viewMousePress(event);
    emit owner_->DblClick();
}

void PicView::keyPressEvent(QKeyEvent* event) { owner_->viewKeyPress(event); }

void PicView::keyReleaseEvent(QKeyEvent* event)
{
    qint16 code = KeyDownCodeOf(event);
    qint16 shift = ShiftStateOf(event->modifiers());
    emit owner_->KeyUp(code, shift);
}

}   // namespace detail

SuperPicCtl::SuperPicCtl(QWidget* parent) : QWidget(parent), backColor_(kWorkspaceColor)
{
    // The widgets are nested: the sunken frame holds the area, and the area holds the picture
    // view, both bars and the corner piece. The view is moved inside the area, which clips it.
    picMain_ = new QFrame(this);
    picMain_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picMain_->setLineWidth(2);
    picMain_->setAutoFillBackground(true);

    area_ = new QWidget(picMain_);
    area_->setAutoFillBackground(true);
    // The filter on the area is how the control learns of its new size; see eventFilter.
    area_->installEventFilter(this);

    picView_ = new detail::PicView(this, area_);
    picView_->hide();
    // Without tracking, moves with no button held would not arrive, and MouseMove would be raised
    // only during a drag.
    picView_->setMouseTracking(true);
    picView_->installEventFilter(this);

    hsc_ = new QScrollBar(Qt::Horizontal, area_);
    vsc_ = new QScrollBar(Qt::Vertical, area_);
    for (QScrollBar* bar : {hsc_, vsc_}) {
        bar->hide();
        bar->setSingleStep(5);
        bar->setPageStep(20);
        // The picture moves when a dragged thumb is released, not while dragging.
        bar->setTracking(false);
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->installEventFilter(this);
        // sliderMoved comes only from the user dragging the thumb, so setting a bar's value in
        // code does not raise Scroll.
        connect(bar, &QScrollBar::sliderMoved, this, &SuperPicCtl::Scroll);
    }
    // A bar's value is the distance the picture is shifted left or up, hence the minus sign.
    connect(hsc_, &QScrollBar::valueChanged, this, [this](int v) { picView_->move(-v, picView_->y()); });
    connect(vsc_, &QScrollBar::valueChanged, this, [this](int v) { picView_->move(picView_->x(), -v); });

    picTemp_ = new QWidget(area_);
    picTemp_->setAutoFillBackground(true);
    picTemp_->installEventFilter(this);
    picTemp_->raise();

    quickBar_ = new QFrame(this);
    static_cast<QFrame*>(quickBar_)->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    quickBar_->setAutoFillBackground(true);
    auto* barLayout = new QHBoxLayout(quickBar_);
    barLayout->setContentsMargins(1, 1, 1, 1);
    barLayout->setSpacing(1);
    zoomInButton_ = new QToolButton(quickBar_);
    zoomOutButton_ = new QToolButton(quickBar_);
    zoomInButton_->setIcon(magnifierIcon(true));
    zoomOutButton_->setIcon(magnifierIcon(false));
    for (QToolButton* b : {zoomInButton_, zoomOutButton_}) {
        b->setAutoRaise(true);
        // Clicking a button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(this);
        barLayout->addWidget(b);
    }
    // The buttons change no zoom themselves; the host answers these signals with setZoom.
    connect(zoomInButton_, &QToolButton::clicked, this, &SuperPicCtl::ZoomInClick);
    connect(zoomOutButton_, &QToolButton::clicked, this, &SuperPicCtl::ZoomOutClick);
    quickBar_->setGeometry(px(120), px(240), px(735), px(330));
    quickBar_->installEventFilter(this);
    quickBar_->hide();
    picMain_->installEventFilter(this);

    setFocusProxy(picView_);
    setFocusPolicy(Qt::StrongFocus);
    // Has to come after the frame, area, corner and view are made, since it sets the palette of
    // all four.
    setBackColor(backColor_);
    resize(240, 180);
}

QWidget* SuperPicCtl::view() const { return picView_; }
QWidget* SuperPicCtl::quickBar() const { return quickBar_; }

// Thickness of a scroll bar in the current style, used in the layout whether or not a bar is
// shown.
int SuperPicCtl::barExtent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

// Takes the percentage as given, without limits. The view has its new size before ZoomChanged is
// raised, and the signal comes even when no picture is loaded.
void SuperPicCtl::setZoom(double percent)
{
    zoom_ = percent;
    renderZoom();
    emit ZoomChanged(roundEven(percent));
}

bool SuperPicCtl::LoadImage(const QByteArray& bytes)
{
    QImage picture;
    // Bytes that do not decode leave the current picture, zoom and scroll position as they are.
    if (!picture.loadFromData(bytes))
        return false;
    setPicture(picture);
    return true;
}

void SuperPicCtl::setPicture(const QImage& picture)
{
    buffer_ = picture;
    showLoadedPicture();
    // The base size is read from the view while it still has the picture's natural size, so this
    // must stand between showLoadedPicture and setZoom, which computes from it.
    baseWidth_ = picView_->width();
    baseHeight_ = picView_->height();
    setZoom(100);
}

void SuperPicCtl::showLoadedPicture()
{
    picView_->show();
    paintOps_.clear();
    rendered_ = false;
    picView_->resize(buffer_.size());
    const int aw = area_->width(), ah = area_->height();
    const int pw = picView_->width(), ph = picView_->height();
    const int t = barExtent();
    picView_->move(pw < aw ? (aw - pw - t) / 2 : (aw - pw) / 2, ph < ah ? (ah - ph - t) / 2 : (ah - ph) / 2);
    updateScrollBars();
    picView_->update();
}

void SuperPicCtl::renderZoom()
{
    if (buffer_.isNull())
        return;
    // Computed from the base size and not from the current one, so repeated steps add up no
    // rounding: a base of 200 at 150 percent is 300 whatever zoom came before.
    const double w = zoom_ / 100.0 * baseWidth_;
    const double h = zoom_ / 100.0 * baseHeight_;
    // A negative or huge result leaves the view at its old size.
    if (w >= 0 && h >= 0 && w < 1e7 && h < 1e7)
        picView_->resize(int(std::lround(w)), int(std::lround(h)));
    rendered_ = true;
    // Added pictures are placed in view pixels, which no longer match after a resize, so a zoom
    // drops them.
    paintOps_.clear();
    picView_->update();
    updateScrollBars();
}

void SuperPicCtl::updateScrollBars()
{
    const int aw = area_->width(), ah = area_->height();
    const int pw = picView_->width(), ph = picView_->height();
    const int t = barExtent();

    // Each bar set first: its new value may move the picture, which then takes its offset.
    const int x = barOffset(*hsc_, aw, pw, t);
    // Moved here as well as by the bar's own signal: a bar whose value did not change sends none,
    // and the offset of a centred picture is not a bar value.
    picView_->move(x, picView_->y());
    const int y = barOffset(*vsc_, ah, ph, t);
    picView_->move(picView_->x(), y);
    // isHidden() reads each bar's own flag, so the answer also holds while the window is not yet
    // on screen, when isVisible() would be false.
    picTemp_->setVisible(!hsc_->isHidden() && !vsc_->isHidden());
    picTemp_->raise();
    arrangeScrollBars();
}

void SuperPicCtl::arrangeScrollBars()
{
    const int aw = area_->width(), ah = area_->height();
    const int t = barExtent();
    const bool hv = !hsc_->isHidden(), vv = !vsc_->isHidden();
    // Each bar stops short of the other one. In an area of 300 by 200 with bar 17 and both shown,
    // the horizontal bar is 283 long, the vertical one 183, and the corner piece fills the square
    // at 283, 183.
    hsc_->setGeometry(0, ah - t, vv ? aw - t : aw, t);
    vsc_->setGeometry(aw - t, 0, t, hv ? ah - t : ah);
    picTemp_->setGeometry(aw - t, ah - t, t, t);
}

void SuperPicCtl::areaResized()
{
    arrangeScrollBars();
    // Without a picture the view still has some size, which must not bring the bars up.
    if (!buffer_.isNull() || baseWidth_ > 0)
        updateScrollBars();
}

void SuperPicCtl::UnloadImage()
{
    // With the base size zeroed and the buffer null, renderZoom, areaResized and updateQuickBar
    // leave the view, the bars and the toolbar alone until the next load; zoom_ keeps its value.
    baseWidth_ = 0;
    baseHeight_ = 0;
    buffer_ = QImage();
    paintOps_.clear();
    picView_->update();
    quickBar_->hide();
}

// Renders the whole view at its current zoom, with added pictures and parts scrolled out of sight.
// This runs the paint event, so Paint is raised too.
QImage SuperPicCtl::Image() const { return picView_->grab().toImage(); }

void SuperPicCtl::Cls()
{
    // The buffer is drawn unstretched from the top left corner again; the view's size and zoom_
    // stay, and the next setZoom stretches it once more.
    rendered_ = false;
    paintOps_.clear();
    picView_->update();
}

void SuperPicCtl::PaintPicture(const QImage& picture, int x1, int y1, int width1, int height1, int x2, int y2,
                               int width2, int height2)
{
    if (picture.isNull())
        return;
    PaintOp op;
    op.picture = picture;
    // A negative target size means the full size of the picture, while a negative source size
    // means the rest from x2, y2: 100 wide with x2 at 30 reads 70.
    op.target = QRect(x1, y1, width1 < 0 ? picture.width() : width1, height1 < 0 ? picture.height() : height1);
    op.source =
        QRect(x2, y2, width2 < 0 ? picture.width() - x2 : width2, height2 < 0 ? picture.height() - y2 : height2);
    // Entries pile up and are redrawn at every paint until a load, a zoom, Cls or UnloadImage
    // clears them.
    paintOps_.append(op);
    picView_->update();
}

// Keeps the ranges along with the values, as a value means the same place only in an equal range.
void SuperPicCtl::StorePosition()
{
    savedHMax_ = HScrollMax();
    savedHValue_ = HScrollValue();
    savedVMax_ = VScrollMax();
    savedVValue_ = VScrollValue();
}

void SuperPicCtl::RecallPosition()
{
    // When either range differs, neither axis is touched and the centred position stands.
    if (VScrollMax() != savedVMax_ || HScrollMax() != savedHMax_)
        return;
    setHScrollValue(savedHValue_);
    setVScrollValue(savedVValue_);
}

bool SuperPicCtl::HScrollVisible() const { return !hsc_->isHidden(); }
bool SuperPicCtl::VScrollVisible() const { return !vsc_->isHidden(); }
// Towards callers the scroll values are picture offsets, so they run from 0 down: a bar at 90 of
// 181 reads as -90 of -181. The setters below take the same negative values.
int SuperPicCtl::HScrollMax() const { return -hsc_->maximum(); }
int SuperPicCtl::HScrollValue() const { return -hsc_->value(); }
int SuperPicCtl::VScrollMax() const { return -vsc_->maximum(); }
int SuperPicCtl::VScrollValue() const { return -vsc_->value(); }
bool SuperPicCtl::CornerVisible() const { return !picTemp_->isHidden(); }

void SuperPicCtl::setHScrollValue(int value)
{
    // A value outside the range is ignored, not moved to the nearest end: with a maximum of 181,
    // -200 changes nothing.
    if (-value < hsc_->minimum() || -value > hsc_->maximum())
        return;
    hsc_->setValue(-value);
    // Needed when the bar already has this value, since it then sends no signal to move the
    // picture.
    picView_->move(-hsc_->value(), picView_->y());
}

void SuperPicCtl::setVScrollValue(int value)
{
    if (-value < vsc_->minimum() || -value > vsc_->maximum())
        return;
    vsc_->setValue(-value);
    picView_->move(picView_->x(), -vsc_->value());
}

QRect SuperPicCtl::visiblePictureRect() const
{
    // The view is hidden until the first picture is set.
    if (picView_->isHidden())
        return {};
    const int t = barExtent();
    QRect shown(0, 0, area_->width() - (VScrollVisible() ? t : 0), area_->height() - (HScrollVisible() ? t : 0));
    // The part on show, in the view's own zoomed pixels: with 223 by 163 free and a picture of 400
    // by 300 at -90, -70, this is 223 by 163 from 90, 70.
    return shown.intersected(picView_->geometry()).translated(-picView_->pos());
}

void SuperPicCtl::setUseQuickBar(bool on)
{
    // Switching on shows nothing yet; the toolbar appears with the next pointer event over the
    // picture.
    useQuickBar_ = on;
    if (!on)
        quickBar_->hide();
}

void SuperPicCtl::setPanActive(bool on)
{
    panActive_ = on;
    if (on)
        picView_->setCursor(Qt::OpenHandCursor);
    else
        picView_->unsetCursor();
}

void SuperPicCtl::setBackColor(const QColor& color)
{
    backColor_ = color;
    // These four fill their background from the Window colour; the bars and the toolbar keep their
    // own colours.
    for (QWidget* w : {static_cast<QWidget*>(picMain_), area_, picTemp_, static_cast<QWidget*>(picView_)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, color);
        w->setPalette(p);
    }
}

void SuperPicCtl::updateQuickBar(bool pointerOver)
{
    if (!useQuickBar_ || buffer_.isNull())
        return;
    if (pointerOver) {
        quickBar_->show();
        quickBar_->raise();
    } else {
        quickBar_->hide();
    }
}

void SuperPicCtl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    picMain_->setGeometry(rect());
    // In the frame's coordinates and inside its border. The area's own resize event then reaches
    // eventFilter, which lays out the bars and centres the picture.
    area_->setGeometry(picMain_->contentsRect());
    picTemp_->raise();
    quickBar_->raise();
    emit Resize();
}

void SuperPicCtl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Sent when the pointer leaves the control as a whole, not when it passes from one child to
    // another.
    updateQuickBar(false);
}

bool SuperPicCtl::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == area_ && type == QEvent::Resize)
        areaResized();
    if (type == QEvent::Enter || type == QEvent::MouseMove || type == QEvent::HoverMove) {
        // The bar shows over the picture area and itself, not over the scroll bars.
        updateQuickBar(watched != hsc_ && watched != vsc_);
    }
    if (type == QEvent::MouseButtonDblClick && (watched == area_ || watched == picMain_))
        emit DblClick();
    // The events are only watched; each one still goes on to its widget.
    return QWidget::eventFilter(watched, event);
}

void SuperPicCtl::viewMousePress(QMouseEvent* event)
{
    raiseViewMouse(*this, &SuperPicCtl::MouseDown, *event, event->button());
    if (!panActive_)
        return;
    // A drag starts only with the left button and when at least one bar is shown, as otherwise
    // there is nowhere to move.
    dragging_ = event->button() == Qt::LeftButton && (HScrollVisible() || VScrollVisible());
    if (dragging_) {
        // Measured against the area, which stays still; a position in the view would shift as the
        // drag moves the view itself.
        last_ = event->globalPosition().toPoint() - area_->mapToGlobal(QPoint(0, 0));
        picView_->setCursor(Qt::ClosedHandCursor);
    }
}

void SuperPicCtl::viewMouseMove(QMouseEvent* event)
{
    raiseViewMouse(*this, &SuperPicCtl::MouseMove, *event, event->buttons());
    if (!dragging_)
        return;
    const QPoint at = event->globalPosition().toPoint() - area_->mapToGlobal(QPoint(0, 0));
    // A step that would carry the picture past its edge is refused whole.
    // Moving the pointer left moves the picture right: the offset grows by the
    // distance moved.
    if (HScrollVisible() && at.x() != last_.x())
        setHScrollValue(HScrollValue() + (last_.x() - at.x()));
    // Works like the horizontal axis: with the offset at -90, moving the pointer up by 10 gives
    // -80.
    if (VScrollVisible() && at.y() != last_.y())
        setVScrollValue(VScrollValue() + (last_.y() - at.y()));
    // Taken over even after a refused step, so the next one counts from where the pointer is now
    // and the picture does not jump to catch up.
    last_ = at;
}

void SuperPicCtl::viewMouseRelease(QMouseEvent* event)
{
    raiseViewMouse(*this, &SuperPicCtl::MouseUp, *event, event->button());
    // The release of any button ends the drag.
    dragging_ = false;
    if (panActive_)
        picView_->setCursor(Qt::OpenHandCursor);
    else
        picView_->unsetCursor();
}

void SuperPicCtl::viewKeyPress(QKeyEvent* event)
{
    qint16 code = KeyDownCodeOf(event);
    qint16 shift = ShiftStateOf(event->modifiers());
    emit KeyDown(code, shift);
    const QString text = event->text();
    // Control characters such as Backspace, Enter and Escape raise KeyDown but no KeyPress.
    if (!text.isEmpty() && text[0].isPrint()) {
        qint16 key = KeyCodeOf(text[0]);
        emit KeyPress(key);
    }
    // Arrow keys hand the focus to a bar that is away from its start; the bar
    // then scrolls with the following keys.
    if ((code == 37 || code == 39) && HScrollValue() != 0)
        hsc_->setFocus(Qt::OtherFocusReason);
    else if ((code == 38 || code == 40) && VScrollValue() != 0)
        vsc_->setFocus(Qt::OtherFocusReason);
}

}   // namespace qorv
