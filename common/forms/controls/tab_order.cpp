#include "common/forms/controls/tab_order.h"

#include <QWidget>

namespace qorv {

void setTabOrderWhole(const QList<QWidget*>& controls)
{
    // First each control's fields right after it: Qt orders a control with the fields that hand
    // it their focus as one block from the control to the last of them, and a block with other
    // controls inside it would tear the focus chain. A field is put in its place without its proxy
    // for the moment, else Qt would move it as the control it hands its focus to.
    for (QWidget* control : controls) {
        QWidget* last = control;
        for (QWidget* inner : control->findChildren<QWidget*>()) {
            if (inner->focusProxy() != control)
                continue;
            inner->setFocusProxy(nullptr);
            QWidget::setTabOrder(last, inner);
            inner->setFocusProxy(control);
            last = inner;
        }
    }
    for (qsizetype k = 1; k < controls.size(); ++k)
        QWidget::setTabOrder(controls.at(k - 1), controls.at(k));
}

QList<QWidget*> designTabOrder(const QStringList& names, const std::function<QWidget*(int box)>& box,
                               const QHash<QString, QWidget*>& named)
{
    QList<QWidget*> order;
    for (const QString& name : names) {
        bool isBox = false;
        const int index = name.toInt(&isBox);
        if (QWidget* w = isBox ? box(index) : named.value(name))
            order << w;
    }
    return order;
}

}   // namespace qorv
