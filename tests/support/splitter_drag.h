#pragma once

// Drags the bar of a two-pane splitter with the mouse so that the first pane would be `wanted`
// pixels long, and gives back the size the first pane has once the bar is let go.
//
//   QCOMPARE(test::dragSplitterTo(*splitter, 10), twipsToPixels(2000));

#include <QSplitter>
#include <QTest>

namespace qorv::test {

inline int dragSplitterTo(QSplitter& splitter, int wanted)
{
    QSplitterHandle* handle = splitter.handle(1);
    const bool across = splitter.orientation() == Qt::Horizontal;
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    const int now = splitter.sizes().at(0);
    const QPoint to = grip + (across ? QPoint(wanted - now, 0) : QPoint(0, wanted - now));
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, to);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    return splitter.sizes().at(0);
}

}   // namespace qorv::test
