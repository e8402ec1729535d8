#pragma once

// Whether a grid cell shows its whole text on one line: the width its glyphs need in the cell's
// font against the column's width less the cell's margins (the room a clerk sees).
//
//   QVERIFY2(qorv::test::cellShowsItsText(list.CxbbGrid, row, col), "address cut");

#include "platform/compat/twips.h"
#include "platform/grid/grid.h"

#include <QFontMetrics>

#include <cmath>

namespace qorv::test {

inline int cellTextNeeds(const Grid& g, int row, int col)
{
    const QString text = g.textDisplay(row, col);
    return text.isEmpty() ? 0 : QFontMetrics(g.cellFont(row, col)).boundingRect(text).right() + 1;
}

inline int cellRoom(const Grid& g, int col) { return int(std::lround(double(g.colWidth(col)) / kTwipsPerPixel96)) - 5; }

inline bool cellShowsItsText(const Grid& g, int row, int col) { return cellTextNeeds(g, row, col) <= cellRoom(g, col); }

}   // namespace qorv::test
