#pragma once

// A window's size as its design gives it: the client area in twips, whether the user may
// resize it, and whether it opens maximised. A family keeps one as a value of its options and
// applies it once its controls are made, so that each window opens at its own size instead of
// one the family picks for all.
//
//   applyWindowShape(*this, {.width = 8355, .height = 5865, .border = WindowBorder::Fixed});
//   applyWindowShape(*this, {.start = WindowStart::Maximised});

#include <QSize>

class QWidget;

namespace qorv {

enum class WindowBorder { Sizable, Fixed };

// The frames' size in twips: a family's window whose design gives none opens at it, and a window
// opened maximised without a size of its own takes it when restored.
inline constexpr int kFrameWidth = 13500;
inline constexpr int kFrameHeight = 9000;
enum class WindowStart { Normal, Maximised };

struct WindowShape
{
    int width = 0;    // twips of the client area; 0: the window's layout decides
    int height = 0;   // twips of the client area
    WindowBorder border = WindowBorder::Sizable;
    WindowStart start = WindowStart::Normal;

    // The client area in pixels at 96 dots per inch; empty when no size is given.
    QSize pixels() const;
};

// Sizes `window` by `shape`: a fixed border fixes the size, a sizable one is only resized; either
// way a window whose layout needs more than the shape's size (applied after its controls are
// made) keeps what its layout needs. A fixed border without a size fixes the window at the size
// its layout asks for (a window whose layout cannot come down to its design's size). A maximised
// start sets the window's state.
void applyWindowShape(QWidget& window, const WindowShape& shape);

}   // namespace qorv
