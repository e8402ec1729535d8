#pragma once

// The reference count for the imposition engine: the best guillotine layout
// of a × b parts (turned freely) on every sheet up to maxX × maxY, by trying
// every cut at every whole unit, each sub-sheet solved once. Slow and plain
// on purpose: it leaves out every shortcut the engine takes.
//
//   GuillotineOracle o(40, 40, 7, 11);
//   o.count(33, 20);    // best count on a 33 × 20 sheet

#include <algorithm>
#include <vector>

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
