#pragma once

// The reference count for the imposition engine: the best guillotine layout
// of a × b parts (turned freely) on every sheet up to maxX × maxY, by trying
// every cut at every whole unit, each sub-sheet solved once. Slow and plain
// on purpose: it leaves out every shortcut the engine takes.
//
//   GuillotineOracle o(40, 40, 7, 11);
//   o.count(33, 20);    // best count on a 33 × 20 sheet

#include "tools/imposition/imposition.h"

#include <algorithm>
#include <vector>

// The engine's answer to the same question: the count of its best layout, no part placed.
inline int engineCount(double x, double y, double a, double b, bool mixed)
{
    int count = 0;
    qorv::impose::bestLayout(x, y, a, b, mixed, count, 0);
    return count;
}

class GuillotineOracle
{
public:
    GuillotineOracle(int maxX, int maxY, int a, int b)
        : w_(maxX + 1), table_(std::size_t(maxX + 1) * std::size_t(maxY + 1), 0)
    {
        for (int x = 1; x <= maxX; ++x)
            for (int y = 1; y <= maxY; ++y) {
                int best = ((a <= x && b <= y) || (b <= x && a <= y)) ? 1 : 0;
                for (int i = 1; i < x; ++i)
                    best = std::max(best, at(i, y) + at(x - i, y));
                for (int j = 1; j < y; ++j)
                    best = std::max(best, at(x, j) + at(x, y - j));
                table_[std::size_t(y) * w_ + x] = best;
            }
    }

    int count(int x, int y) const { return at(x, y); }

private:
    int at(int x, int y) const { return table_[std::size_t(y) * w_ + x]; }

    int w_;
    std::vector<int> table_;
};

// The best layout of one straight cut, at any whole unit along either side,
// into two blocks, each a grid of a × b parts in one orientation (either
// block may be empty: the pure grids). Every cut and every pair of
// orientations is tried.
inline int bestTwoBlockCount(int x, int y, int a, int b)
{
    const auto grid = [](int w, int h, int pw, int ph) { return (w / pw) * (h / ph); };
    int best = 0;
    for (const bool turn1 : {false, true})
        for (const bool turn2 : {false, true}) {
            const int w1 = turn1 ? b : a, h1 = turn1 ? a : b, w2 = turn2 ? b : a, h2 = turn2 ? a : b;
            for (int s = 0; s <= x; ++s)
                best = std::max(best, grid(s, y, w1, h1) + grid(x - s, y, w2, h2));
            for (int s = 0; s <= y; ++s)
                best = std::max(best, grid(x, s, w1, h1) + grid(x, y - s, w2, h2));
        }
    return best;
}
