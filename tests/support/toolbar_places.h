#pragma once

// Where the keys of a toolbar stand, for a test that changes a window's state and asks that no
// key moved under the mouse:
//
//   const KeyPlaces before = keyPlaces(*f->toolbar());
//   typeBox(*f, 2, note);                                   // the state hides "zh"
//   settleBar(*f->toolbar());
//   QCOMPARE(movedKeys(before, keyPlaces(*f->toolbar())), QStringList());
//   QVERIFY(placeEmpty(*f->toolbar(), before.value("zh")));

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>

namespace qorv::test {

// The keys shown (not separators, not the blanks of hidden keys), by object name: each key's
// button's rectangle on the bar.
using KeyPlaces = QHash<QString, QRect>;

inline KeyPlaces keyPlaces(const QToolBar& bar)
{
    KeyPlaces places;
    for (QAction* a : bar.actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(a));
        if (button && button->isVisible())
            places.insert(a->objectName(), button->geometry());
    }
    return places;
}

// The bar laid out again after a change of its keys (the layout follows on a posted request).
inline void settleBar(QToolBar& bar)
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(&bar, QEvent::LayoutRequest);
    QApplication::processEvents();
}

// Each key shown both times whose place differs, as "key: before -> after".
inline QStringList movedKeys(const KeyPlaces& before, const KeyPlaces& after)
{
    QStringList moved;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const auto now = after.constFind(it.key());
        if (now == after.cend() || *now == it.value())
            continue;
        moved << QStringLiteral("%1: (%2, %3 %4x%5) -> (%6, %7 %8x%9)")
                     .arg(it.key())
                     .arg(it->x())
                     .arg(it->y())
                     .arg(it->width())
                     .arg(it->height())
                     .arg(now->x())
                     .arg(now->y())
                     .arg(now->width())
                     .arg(now->height());
    }
    moved.sort();
    return moved;
}

// No shown key's button lies on any point of `place` (the place a hidden key left): a click
// there presses nothing.
inline bool placeEmpty(const QToolBar& bar, const QRect& place)
{
    for (QAction* a : bar.actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QWidget* button = qobject_cast<QToolButton*>(bar.widgetForAction(a));
        if (button && button->isVisible() && button->geometry().intersects(place))
            return false;
    }
    return true;
}

}   // namespace qorv::test
