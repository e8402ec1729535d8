#include "common/forms/controls/window_shape.h"

#include "platform/compat/twips.h"

#include <QWidget>

namespace qorv {

QSize WindowShape::pixels() const
{
    if (width <= 0 || height <= 0)
        return {};
    return {twipsToPixels(width), twipsToPixels(height)};
}

void applyWindowShape(QWidget& window, const WindowShape& shape)
{
    if (const QSize size = shape.pixels(); !size.isEmpty()) {
        if (shape.border == WindowBorder::Fixed)
            window.setFixedSize(size.expandedTo(window.minimumSizeHint()));
        else
            window.resize(size);
    } else if (shape.border == WindowBorder::Fixed) {
        window.setFixedSize(window.sizeHint());
    }
    if (shape.start == WindowStart::Maximised) {
        // The size it takes when the clerk restores it, or where nothing maximises it (a
        // desktop without a window manager): the frames' 13500 x 9000 twips unless it was
        // given one, never the few pixels its controls need before they are made.
        if (shape.pixels().isEmpty() && !window.testAttribute(Qt::WA_Resized))
            window.resize(QSize(twipsToPixels(kFrameWidth), twipsToPixels(kFrameHeight)));
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
}

}   // namespace qorv
