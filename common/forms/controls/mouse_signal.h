#pragma once

// The mouse signals of the suite's controls, in the old runtime's form: the button code (1 left,
// 2 right, 4 middle, added up), the shift state (1 Shift, 2 Ctrl, 4 Alt) and the pointer's
// position in the control's own unit (pixels, or twips), each handed to the slots by reference.
//
//   raiseMouseSignal(*this, &SuperPicCtl::MouseDown, event->button(), event->modifiers(), x, y);

#include "common/forms/controls/key_filters.h"

#include <QObject>

namespace qorv {

template <class Control>
void raiseMouseSignal(Control& control, void (Control::*signal)(qint16&, qint16&, float&, float&),
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, float x, float y)
{
    qint16 button = MouseButtonCodeOf(buttons);
    qint16 shift = ShiftStateOf(modifiers);
    emit(control.*signal)(button, shift, x, y);
}

}   // namespace qorv
