#pragma once

// The mouse on the designers' surface, as the tests of the designers drive it.

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace designertest {

inline void send(QWidget* w, QEvent::Type type, const QPoint& pos)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A drag as the mouse does it: press, one move by `delta` pixels, release.
// The element follows the mouse, so the release lands on the grab point.
inline void drag(QWidget* w, const QPoint& delta, bool releaseAtTarget = false)
{
    const QPoint grab(2, 2);
    send(w, QEvent::MouseButtonPress, grab);
    send(w, QEvent::MouseMove, grab + delta);
    send(w, QEvent::MouseButtonRelease, releaseAtTarget ? grab + delta : grab);
}

}   // namespace designertest
