#pragma once

// The keyboard's order of a window's controls, each control ordered whole: Tab and Shift+Tab run
// through the controls as given. A field inside a control that hands its focus to the control
// (the field of an editable combo) stands in the focus chain right after it; left where it was
// made, at the end of the chain, Shift+Tab from the first control would find it there and jump
// to its combo.
//
//   setTabOrderWhole({LrText[0], Combo1, LrText[1], OKButton});

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace qorv {

void setTabOrderWhole(const QList<QWidget*>& controls);

// The controls of a design's Tab order by their names: a number names the box of that index
// (`box`), any other name the control `named` holds under it; a name neither knows is left out.
QList<QWidget*> designTabOrder(const QStringList& names, const std::function<QWidget*(int box)>& box,
                               const QHash<QString, QWidget*>& named);

// `controls` in the order they stand on `window`, area by area and in each area row by row, left
// to right: an area is a child of `window` that holds controls (a frame, a panel, a tab control),
// or, for a control placed on `window` itself, the area its place lies in (a box laid over a
// frame goes with it), else the control alone. Areas come by their own rows; controls whose tops
// lie within `rowSpan` pixels of a row's first stand in that row.
QList<QWidget*> screenTabOrder(QWidget* window, const QList<QWidget*>& controls, int rowSpan);

}   // namespace qorv
