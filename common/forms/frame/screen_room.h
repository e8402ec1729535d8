#pragma once

// The room a top-level window has on the screen it opens on: the screen's
// free area (without task bars) less the title bar the window manager puts
// over it. A window or dialog that keeps within it is seen whole, its bottom
// keys included.
//
//   resize(wanted.boundedTo(windowRoom(*this)));

#include <QScreen>
#include <QSize>
#include <QStyle>
#include <QWidget>

namespace qorv {

inline QSize windowRoom(const QWidget& window)
{
    const QWidget* near = window.parentWidget() ? window.parentWidget() : &window;
    const QScreen* screen = near->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().size()
        - QSize(0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
}

}   // namespace qorv
