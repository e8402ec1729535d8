#pragma once

// Colours the boxes of a form by their edit state (ColorInputs):
//   mode 0: a locked or disabled box takes the menu-bar colour, any other the
//           window background;
//   mode 1: every box white; in the system manager's build a locked or
//           disabled box takes red 235, green 250, blue 242 and any other the
//           window background;
//   any other mode: every box the window background.
// The colours follow the user's scheme (the application palette). A null
// entry is passed over.
//
//   ColorInputs(boxes, 0);                                        // the libraries
//   ColorInputs(boxes, 1, {.lockedTintInEditMode = true});        // the system manager

#include <QColor>
#include <QVector>

class QWidget;

namespace qorv {

struct ColorInputsBuild
{
    bool lockedTintInEditMode = false;
};

// True when the box cannot be typed into (locked or disabled).
bool isLockedInput(const QWidget* box);

void ColorInputs(const QVector<QWidget*>& boxes, int mode, const ColorInputsBuild& build = {});

}   // namespace qorv
