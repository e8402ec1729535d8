/*
 * Turns one box's NotAllowEmpty rule and its current trimmed text into refusal words, and leaves
 * showing them to the caller.
 */
#include "common/forms/layout/required_boxes.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/layout/header_box_panel.h"
#include "platform/compat/numbers.h"

namespace qorv {

QString requiredBoxRefusal(const HeaderBoxPanel& panel, int i, bool emptyOnlyWhenEnabled)
{
    if (!panel.hasBox(i))
        return {};
    const int rule = panel.layout().box(i).NotAllowEmpty;
    const QString t = panel.text(i).trimmed();
    if (rule == 1 && t.isEmpty() && (!emptyOnlyWhenEnabled || panel.box(i)->Enabled()))
        return QStringLiteral("不能为空!");
    // The enabled state plays no part in this rule, so a disabled box holding "0.00" is refused
    // too.
    if (rule == 2 && Val(t) == 0)   // the number the text begins with
        return QStringLiteral("不能为零!");
    return {};
}

}   // namespace qorv
