/*
 * Paints the boxes of a form: ColorInputs picks one colour per box from the mode and, where it
 * matters, from isLockedInput, and setBackColor applies it. Both helpers test for FTextBox first,
 * because it takes its colour and lock state through its own methods. The scheme's colours are
 * read at each call, so a later change shows only after another call.
 */
#include "common/forms/controls/color_inputs.h"

#include "common/forms/controls/ftextbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace qorv {

namespace {

void setBackColor(QWidget* box, const QColor& color)
{
    if (auto* text = qobject_cast<FTextBox*>(box)) {
        text->setBackColor(color);
        return;
    }
    QPalette p = box->palette();
    p.setColor(QPalette::Base, color);
    box->setPalette(p);
}

}   // namespace

bool isLockedInput(const QWidget* box)
{
    // Two enabled states count here, the box's own Enabled() and the widget's isEnabled(): either
    // one off makes it locked.
    if (auto* text = qobject_cast<const FTextBox*>(box))
        return text->Locked() || !text->Enabled() || !text->isEnabled();
    if (auto* line = qobject_cast<const QLineEdit*>(box))
        return line->isReadOnly() || !line->isEnabled();
    return !box->isEnabled();
}

void ColorInputs(const QVector<QWidget*>& boxes, int mode, const ColorInputsBuild& build)
{
    const QPalette scheme = QApplication::palette();
    const QColor menuBar = scheme.color(QPalette::Button);
    const QColor window = scheme.color(QPalette::Base);
    for (QWidget* box : boxes) {
        if (!box)
            continue;
        QColor color = window;
        if (mode == 0)
            color = isLockedInput(box) ? menuBar : window;
        else if (mode == 1)
            color = !build.lockedTintInEditMode ? QColor(255, 255, 255)
                : isLockedInput(box)            ? QColor(235, 250, 242)
                                                : window;
        setBackColor(box, color);
    }
}

}   // namespace qorv
