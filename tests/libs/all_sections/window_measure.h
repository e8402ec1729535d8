#pragma once

// Measures a shown window as a clerk meets it on a 1366x768 screen and says
// what is wrong, one line each (nothing when the window is whole):
//  - the window is larger than the screen, or with its title bar taller;
//  - a visible control lies outside its parent, or over a sibling control;
//  - a toolbar hides keys behind its overflow arrow;
//  - a label's or button's text is wider (or taller) than the control;
//  - a grid's columns are wider than the grid and no horizontal scroll bar can
//    be reached (none shown, or one under another control);
//  - a grid's title or cell text is wider than its column;
//  - a caption ending in ":" (a status panel, a label) has no value after it:
//    none in its own text, and no box, list or value label right of it or just
//    under it; a window title ending in ":" likewise.

#include <QStringList>

#include "tests/libs/all_sections/clerk_screen.h"

class QWidget;

namespace qorv::test {

QStringList measureWindow(QWidget& window);

// The rows of the window's fullest grid or table that show something beside their fixed
// columns, total rows left out.
int shownRows(QWidget& window);

}   // namespace qorv::test
