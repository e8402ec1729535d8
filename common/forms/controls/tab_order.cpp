#include "common/forms/controls/tab_order.h"

#include <QRect>
#include <QWidget>

#include <algorithm>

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

namespace {

// The rows of `places` by their tops (within `rowSpan` of a row's first), each row by its lefts:
// the indices of `places` in that order.
QList<qsizetype> rowsThenLefts(const QList<QRect>& places, int rowSpan)
{
    QList<qsizetype> byTop(places.size());
    for (qsizetype k = 0; k < places.size(); ++k)
        byTop[k] = k;
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&places](qsizetype a, qsizetype b) { return places.at(a).top() < places.at(b).top(); });
    QList<int> row(places.size());
    int current = -1, firstTop = 0;
    for (const qsizetype k : byTop) {
        if (current < 0 || places.at(k).top() - firstTop > rowSpan) {
            ++current;
            firstTop = places.at(k).top();
        }
        row[k] = current;
    }
    std::stable_sort(byTop.begin(), byTop.end(), [&](qsizetype a, qsizetype b) {
        return row.at(a) != row.at(b) ? row.at(a) < row.at(b) : places.at(a).left() < places.at(b).left();
    });
    return byTop;
}

}   // namespace

QList<QWidget*> screenTabOrder(QWidget* window, const QList<QWidget*>& controls, int rowSpan)
{
    // The area of each control: the child of the window it lies in, or the one its place lies in.
    QList<QWidget*> areas;
    QList<QWidget*> areaOf;
    for (QWidget* c : controls) {
        QWidget* area = c;
        while (area->parentWidget() && area->parentWidget() != window)
            area = area->parentWidget();
        if (area == c)
            for (QWidget* other : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (other != c && !controls.contains(other) && other->isVisibleTo(window)
                    && other->geometry().contains(c->geometry().topLeft())) {
                    area = other;
                    break;
                }
        areaOf << area;
        if (!areas.contains(area))
            areas << area;
    }
    QList<QRect> areaPlaces;
    for (QWidget* a : std::as_const(areas))
        areaPlaces << a->geometry();
    QList<QWidget*> ordered;
    for (const qsizetype a : rowsThenLefts(areaPlaces, rowSpan)) {
        QList<QWidget*> inArea;
        QList<QRect> places;
        for (qsizetype k = 0; k < controls.size(); ++k)
            if (areaOf.at(k) == areas.at(a)) {
                inArea << controls.at(k);
                places << QRect(controls.at(k)->mapTo(window, QPoint(0, 0)), controls.at(k)->size());
            }
        for (const qsizetype k : rowsThenLefts(places, rowSpan))
            ordered << inArea.at(k);
    }
    return ordered;
}

}   // namespace qorv
