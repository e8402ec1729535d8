/*
 * Filters key presses ahead of the controls: Enter is turned into Tab and the apostrophe is
 * dropped. Each filter is a child of the window or control it serves and is deleted with it.
 */
#include "common/forms/controls/enter_to_tab.h"

#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace qorv {

namespace {

class EnterToTabFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->text() == QLatin1String("'"))
            return true;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // The control moves the focus on as it does for Tab.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // The Tab passes through this filter too and is let through. sendEvent returns only
            // after delivery, so an event on the stack will do.
            QApplication::sendEvent(watched, &tab);
            return true;
        }
        return false;
    }
};

}   // namespace

void enterToTab(QWidget& window)
{
    auto* filter = new EnterToTabFilter(&window);
    for (QWidget* w : window.findChildren<QWidget*>())
        w->installEventFilter(filter);
}

void enterToTabIn(QWidget& control) { control.installEventFilter(new EnterToTabFilter(&control)); }

}   // namespace qorv
