#pragma once

// A dialog that sees every key before its controls do: Enter moves the focus
// to the next control, as Tab does, and the apostrophe never reaches a control;
// both keys are swallowed, in every control of the dialog (its buttons too, so
// Enter presses no key).
//
//   BS_Set_OldMMFrm::BS_Set_OldMMFrm(...) { ...make the controls...; enterToTab(*this); }
//
// A dialog whose keys keep their Enter gives the rule to one box alone:
//
//   enterToTabIn(*LrText);   // Enter in the box moves on; on 确定 it presses 确定

class QWidget;

namespace qorv {

// Applies the rule to every control `window` holds when it is called.
void enterToTab(QWidget& window);

// Applies the rule to `control` alone.
void enterToTabIn(QWidget& control);

}   // namespace qorv
