#include "tools/imposition/imposition.h"

#include "platform/compat/numbers.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace qorv::impose {

namespace {

// Lengths closer than this (a millionth of a millimetre) are equal.
constexpr double kEps = 1e-6;
// Cut positions along one side of a search: the search of one level looks at the first this
// many lengths of its level (a sheet beyond the last is searched as that length).
constexpr int kMaxPositions = 400;
// The levels of the search, finest first: every length i·a + j·b, then the lengths with at
// most 3, 2, 1 and 0 parts of one of the two kinds (the mixes a large sheet of small parts
// still affords).
constexpr int kLevels[] = {-1, 3, 2, 1, 0};
bool fits(double length, double room) { return length <= room + kEps; }

long long gridCount(double x, double y, double a, double b)
{
    if (!fits(a, x) || !fits(b, y))
        return 0;
    const double across = std::floor((x + kEps) / a);
    const double down = std::floor((y + kEps) / b);
    const double n = across * down;
    return n > double(INT_MAX) ? INT_MAX : (long long)n;
}

int clampCount(long long n) { return n > INT_MAX ? INT_MAX : int(n); }

void placeGrid(double ox, double oy, double x, double y, double a, double b, bool turned, std::vector<PlacedPart>& out,
               int maxParts)
{
    if (!fits(a, x) || !fits(b, y))
        return;
    const int across = int(std::floor((x + kEps) / a));
    const int down = int(std::floor((y + kEps) / b));
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i) {
            if (int(out.size()) >= maxParts)
                return;
            out.push_back({QRectF(ox + i * a, oy + j * b, a, b), turned});
        }
}

// The lengths i·a + j·b up to `room`, ascending, equal ones merged; with
// `maxMix` set, only sums with at most that many of the rarer length.
std::vector<double> sums(double room, double a, double b, int maxMix)
{
    std::vector<double> v;
    const int na = int(std::floor((room + kEps) / a));
    for (int i = 0; i <= na; ++i) {
        const double rest = room - i * a;
        int nb = int(std::floor((rest + kEps) / b));
        if (maxMix >= 0 && i > maxMix)
            nb = std::min(nb, maxMix);
        for (int j = 0; j <= nb; ++j)
            v.push_back(i * a + j * b);
    }
    std::sort(v.begin(), v.end());
    std::vector<double> out;
    for (double d : v)
        if (out.empty() || d - out.back() > kEps)
            out.push_back(d);
    return out;
}

// The cut positions of a level along a side of `room`: its first kMaxPositions lengths that
// fit. They depend on the parts and the level alone, so that a larger sheet is searched over
// every position a smaller one is; `clipped` tells that the side is longer than the last.
std::vector<double> levelPositions(double room, double a, double b, int mix, bool& clipped)
{
    // The first kMaxPositions lengths lie within as many of the shorter part.
    const double reach = std::min(room, kMaxPositions * std::min(a, b));
    std::vector<double> v = sums(reach, a, b, mix);
    clipped = reach < room - kEps || int(v.size()) > kMaxPositions;
    if (int(v.size()) > kMaxPositions)
        v.resize(kMaxPositions);
    return v;
}

// The search over guillotine layouts of a × b parts (turned freely) on an
// x × y area. A sub-sheet is identified by its width and height as indices
// into the cut positions; each is solved once.
class Packer
{
public:
    Packer(std::vector<double> xs, std::vector<double> ys, double a, double b)
        : a_(a), b_(b), unit_(a * b), xs_(std::move(xs)), ys_(std::move(ys))
    {
        memo_.assign(xs_.size() * ys_.size(), -1);
        how_.assign(xs_.size() * ys_.size(), 0);
        restX_ = rests(xs_);
        restY_ = rests(ys_);
    }

    int best()
    {
        // The whole sheet may be wider than its largest cut position: the
        // rest is waste, so the sheet counts as that position.
        return solve(int(xs_.size()) - 1, int(ys_.size()) - 1);
    }

    void place(std::vector<PlacedPart>& out, int maxParts)
    {
        best();
        place(int(xs_.size()) - 1, int(ys_.size()) - 1, 0, 0, out, maxParts);
    }

private:
    int index(int ix, int iy) const { return ix * int(ys_.size()) + iy; }

    // The largest position index whose length does not exceed v.
    static int below(const std::vector<double>& v, double length)
    {
        auto it = std::upper_bound(v.begin(), v.end(), length + kEps);
        return int(it - v.begin()) - 1;
    }

    // For each position k and each smaller position i, the largest position
    // not above v[k] - v[i]; computed once, walking down as i grows.
    static std::vector<int> rests(const std::vector<double>& v)
    {
        const int n = int(v.size());
        if (std::size_t(n) * std::size_t(n) > 400u * 400u)
            return {};
        std::vector<int> r(std::size_t(n) * std::size_t(n), 0);
        for (int k = 0; k < n; ++k) {
            int j = k;
            for (int i = 0; i <= k; ++i) {
                const double room = v[k] - v[i] + kEps;
                while (j > 0 && v[j] > room)
                    --j;
                r[std::size_t(k) * n + i] = j;
            }
        }
        return r;
    }

    int restOf(const std::vector<int>& table, const std::vector<double>& v, int k, int i) const
    {
        return table.empty() ? below(v, v[k] - v[i]) : table[std::size_t(k) * v.size() + i];
    }

    // The cuts along one side of the piece at position `k` of `v`: a first part of a listed
    // length up to half the side, and what is left of it; `pieces(i, rest)` counts the two
    // parts' pieces. The best count so far and how it is cut (`first` + 2 i) are kept.
    template <typename Pieces>
    void tryCuts(long long& best, int& how, long long bound, const std::vector<int>& restTable,
                 const std::vector<double>& v, int k, int first, Pieces pieces)
    {
        for (int i = 1; best < bound && i < k && v[i] <= v[k] / 2 + kEps; ++i) {
            const long long n = pieces(i, restOf(restTable, v, k, i));
            if (n > best) {
                best = n;
                how = first + 2 * i;
            }
        }
    }

    int solve(int ix, int iy)
    {
        const int k = index(ix, iy);
        if (memo_[k] >= 0)
            return memo_[k];
        const double x = xs_[ix];
        const double y = ys_[iy];
        const long long bound = (long long)std::floor(x * y / unit_ + 1e-9);
        long long best = gridCount(x, y, a_, b_);
        int how = 0;
        const long long turned = gridCount(x, y, b_, a_);
        if (turned > best) {
            best = turned;
            how = 1;
        }
        // Cuts across the width: a left part of a listed width up to half; then across the height.
        tryCuts(best, how, bound, restX_, xs_, ix, 2,
                [&](int i, int rest) { return (long long)solve(i, iy) + solve(rest, iy); });
        tryCuts(best, how, bound, restY_, ys_, iy, 3,
                [&](int j, int rest) { return (long long)solve(ix, j) + solve(ix, rest); });
        memo_[k] = clampCount(best);
        how_[k] = how;
        return memo_[k];
    }

    void place(int ix, int iy, double ox, double oy, std::vector<PlacedPart>& out, int maxParts)
    {
        if (int(out.size()) >= maxParts)
            return;
        const int how = how_[index(ix, iy)];
        const double x = xs_[ix];
        const double y = ys_[iy];
        if (how == 0) {
            placeGrid(ox, oy, x, y, a_, b_, false, out, maxParts);
        } else if (how == 1) {
            placeGrid(ox, oy, x, y, b_, a_, true, out, maxParts);
        } else if (how % 2 == 0) {
            const int i = (how - 2) / 2;
            place(i, iy, ox, oy, out, maxParts);
            place(below(xs_, x - xs_[i]), iy, ox + xs_[i], oy, out, maxParts);
        } else {
            const int j = (how - 3) / 2;
            place(ix, j, ox, oy, out, maxParts);
            place(ix, below(ys_, y - ys_[j]), ox, oy + ys_[j], out, maxParts);
        }
    }

    double a_, b_, unit_;
    std::vector<double> xs_, ys_;
    std::vector<int> memo_;
    std::vector<int> how_;
    std::vector<int> restX_, restY_;
};

// The best layout of one straight cut into two blocks, each a grid of one
// orientation (the pure grids among them): one block of each orientation side
// by side, split along either side at every whole number of rows.
int twoBlocks(double x, double y, double a, double b, std::vector<PlacedPart>* out, int maxParts)
{
    long long best = std::max(gridCount(x, y, a, b), gridCount(x, y, b, a));
    int how = gridCount(x, y, b, a) > gridCount(x, y, a, b) ? 1 : 0;
    double split = 0;
    // Splits are tried while they are few enough to count quickly.
    const bool fewSplits = x / a < 100000 && y / b < 100000;
    for (int i = 1; fewSplits && i * a < x; ++i) {
        const long long n = gridCount(i * a, y, a, b) + gridCount(x - i * a, y, b, a);
        if (n > best) {
            best = n;
            how = 2;
            split = i * a;
        }
    }
    for (int j = 1; fewSplits && j * b < y; ++j) {
        const long long n = gridCount(x, j * b, a, b) + gridCount(x, y - j * b, b, a);
        if (n > best) {
            best = n;
            how = 3;
            split = j * b;
        }
    }
    if (out) {
        if (how == 0)
            placeGrid(0, 0, x, y, a, b, false, *out, maxParts);
        if (how == 1)
            placeGrid(0, 0, x, y, b, a, true, *out, maxParts);
        if (how == 2) {
            placeGrid(0, 0, split, y, a, b, false, *out, maxParts);
            placeGrid(split, 0, x - split, y, b, a, true, *out, maxParts);
        }
        if (how == 3) {
            placeGrid(0, 0, x, split, a, b, false, *out, maxParts);
            placeGrid(0, split, x, y - split, b, a, true, *out, maxParts);
        }
    }
    return clampCount(best);
}

bool usableSize(double v) { return std::isfinite(v) && v > kEps && v <= kLargestSize; }

}   // namespace

namespace {

// The positions of the levels along one side, finest first, down to the first level that
// covers the side (a coarser one is a part of it there).
std::vector<std::vector<double>> sideLevels(double room, double a, double b)
{
    std::vector<std::vector<double>> levels;
    for (int mix : kLevels) {
        bool clipped = false;
        levels.push_back(levelPositions(room, a, b, mix, clipped));
        if (!clipped)
            break;
    }
    return levels;
}

// The best count of the mixed layout: the best two-block layout, and the searches over every
// pair of the sides' levels, each side from its finest level down to the first that covers it
// (a coarser one finds nothing more there). A level that does not cover a side searches the
// part of it its positions reach; as that part is the same for every sheet that outgrows it,
// a larger sheet never holds fewer parts than a smaller one. With `out`, the layout of that
// count.
int mixedLayout(double x, double y, double a, double b, std::vector<PlacedPart>* out, int maxParts)
{
    const long long bound = (long long)std::floor(x * y / (a * b) + 1e-9);
    int best = twoBlocks(x, y, a, b, nullptr, 0);
    std::optional<Packer> winner;
    const std::vector<std::vector<double>> xLevels = sideLevels(x, a, b);
    const std::vector<std::vector<double>> yLevels = sideLevels(y, a, b);
    for (const std::vector<double>& xs : xLevels)
        for (const std::vector<double>& ys : yLevels) {
            // A search can hold no more than the area its positions reach.
            if (best >= bound || xs.size() < 2 || ys.size() < 2
                || std::floor(xs.back() * ys.back() / (a * b) + 1e-9) <= best)
                continue;
            Packer packer(xs, ys, a, b);
            const int n = packer.best();
            if (n > best) {
                best = n;
                winner = std::move(packer);
            }
        }
    if (out) {
        if (winner)
            winner->place(*out, maxParts);
        else
            twoBlocks(x, y, a, b, out, maxParts);
    }
    return best;
}

}   // namespace

std::vector<PlacedPart> bestLayout(double x, double y, double a, double b, bool mixed, int& count, int maxParts)
{
    std::vector<PlacedPart> out;
    count = 0;
    if (!usableSize(x) || !usableSize(y) || !usableSize(a) || !usableSize(b))
        return out;
    if (!mixed) {
        count = clampCount(gridCount(x, y, a, b));
        placeGrid(0, 0, x, y, a, b, false, out, maxParts);
        return out;
    }
    count = mixedLayout(x, y, a, b, &out, maxParts);
    return out;
}

CutOutResult cutOut(const CutOutArgs& args)
{
    CutOutResult r;
    const double values[] = {args.sheetLength, args.sheetWidth, args.partLength,    args.partWidth,
                             args.productTrim, args.paperTrim,  args.sideLayMargin, args.gripperMargin};
    for (double v : values)
        if (!std::isfinite(v) || v < 0 || v > kLargestSize) {
            r.problem = QStringLiteral("尺寸超出范围");
            r.picture = layoutPicture(args, r);
            return r;
        }

    // The margins come off the sheet: the gripper bites along the long edge
    // (side 1) or the short edge (side 2), the side lay works on the edge
    // across it; the paper trim comes off every edge.
    const double length = args.sheetLength;
    const double width = args.sheetWidth;
    const bool lengthIsLong = length >= width;
    double left = args.paperTrim, top = args.paperTrim;
    double right = args.paperTrim, bottom = args.paperTrim;
    if (args.gripperSide == 1 || args.gripperSide == 2) {
        const bool gripOnLong = args.gripperSide == 1;
        // A strip along the length's edge takes from the width, and back.
        const bool gripTakesWidth = gripOnLong == lengthIsLong;
        if (gripTakesWidth) {
            bottom += args.gripperMargin;
            left += args.sideLayMargin;
        } else {
            left += args.gripperMargin;
            bottom += args.sideLayMargin;
        }
    }
    r.usable = QRectF(left, top, length - left - right, width - top - bottom);

    const double a = args.partLength + 2 * args.productTrim;
    const double b = args.partWidth + 2 * args.productTrim;
    if (r.usable.width() <= kEps || r.usable.height() <= kEps || a <= kEps || b <= kEps) {
        r.problem = r.usable.width() <= kEps || r.usable.height() <= kEps ? QStringLiteral("无可用幅面")
                                                                          : QStringLiteral("部件尺寸为零");
        r.picture = layoutPicture(args, r);
        return r;
    }

    // Book work keeps every page of a sheet in one orientation, so that the
    // sheet folds into a section; the mixed layouts then fall back to the
    // better pure one.
    LayoutMode mode = args.layout;
    if (!args.singleSheet && mode == LayoutMode::Mixed)
        mode = LayoutMode::BestPure;
    const double x = r.usable.width();
    const double y = r.usable.height();
    std::vector<PlacedPart> parts;
    int count = 0;
    switch (mode) {
    case LayoutMode::Mixed: parts = bestLayout(x, y, a, b, true, count); break;
    case LayoutMode::Vertical:
        parts = bestLayout(x, y, b, a, false, count);
        for (auto& p : parts)
            p.turned = true;
        break;
    case LayoutMode::BestPure: {
        int turned = 0;
        std::vector<PlacedPart> alt = bestLayout(x, y, b, a, false, turned);
        parts = bestLayout(x, y, a, b, false, count);
        if (turned > count) {
            count = turned;
            parts = std::move(alt);
            for (auto& p : parts)
                p.turned = true;
        }
        break;
    }
    case LayoutMode::Horizontal:
    default: parts = bestLayout(x, y, a, b, false, count); break;
    }
    for (auto& p : parts)
        p.box.translate(left, top);
    r.parts = std::move(parts);
    r.pieces = count;
    const double used = double(count) * args.partLength * args.partWidth;
    r.utilisation = std::min(100.0, Round(used / (length * width) * 100.0, 2));
    r.picture = layoutPicture(args, r);
    return r;
}

QImage layoutPicture(const CutOutArgs& args, const CutOutResult& result)
{
    QSize size = args.pictureSize.isValid() ? args.pictureSize : QSize(269, 254);
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    const double length = args.sheetLength, width = args.sheetWidth;
    if (!(std::isfinite(length) && std::isfinite(width) && length > 0 && width > 0))
        return img;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    const double pad = 6;
    const double scale = std::min((size.width() - 2 * pad) / length, (size.height() - 2 * pad) / width);
    const double ox = (size.width() - length * scale) / 2;
    const double oy = (size.height() - width * scale) / 2;
    auto toPicture = [&](const QRectF& mm) {
        return QRectF(ox + mm.x() * scale, oy + mm.y() * scale, mm.width() * scale, mm.height() * scale);
    };
    // The sheet; its margins shaded, the usable area white.
    const QRectF sheet = toPicture(QRectF(0, 0, length, width));
    p.fillRect(sheet, QColor(200, 200, 200));
    if (result.usable.width() > 0 && result.usable.height() > 0)
        p.fillRect(toPicture(result.usable), Qt::white);
    const QColor plain(142, 186, 229), turned(240, 180, 120);
    const double trim = args.productTrim;
    for (const PlacedPart& part : result.parts) {
        const QRectF box = toPicture(part.box);
        p.fillRect(box, part.turned ? turned : plain);
        if (trim > 0) {
            const QRectF finished = toPicture(part.box.adjusted(trim, trim, -trim, -trim));
            p.fillRect(finished, part.turned ? turned.lighter(115) : plain.lighter(115));
        }
        p.setPen(QColor(40, 70, 120));
        p.drawRect(box.adjusted(0, 0, -1, -1));
    }
    p.setPen(Qt::black);
    p.drawRect(sheet.adjusted(0, 0, -1, -1));
    return img;
}

}   // namespace qorv::impose
