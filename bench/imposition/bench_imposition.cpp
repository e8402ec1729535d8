// The imposition engine beside the exhaustive guillotine search (every cut at
// every whole unit, each sub-sheet once, solved afresh per case):
//  1. a grid of 10,000 small integer cases (sheets 21..40 × 21..40 in steps,
//     parts 2..21 × 2..21), where the search finishes: counts compared, time
//     per case and mean utilisation of both;
//  2. a grid of 10,000 press-sheet cases in millimetres (sheets 500..1195 ×
//     400..1090, parts 50..392 × 40..382): the engine's time per case and
//     mean utilisation, and the search beside it on every 500th case, where
//     it takes about a second each.
//  3. a grid of small parts on press sheets (sheets 300..1200 × 250..1100,
//     parts 5..47 × 4..47 mm), where the search cannot take every cut
//     position: the engine's time per case beside the two-block search's
//     (every whole cut, both orientations), how often the engine falls below
//     two blocks and how often a sheet 3 mm smaller holds more (both 0).
// Optional argument: "full" adds the sweep of every part and sheet up to
// 40 × 40 against the search (1.3 million cases).

#include "tests/tools/imposition/guillotine_oracle.h"
#include "tools/imposition/imposition.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

using namespace qorv::impose;

namespace {

struct Tally
{
    double engineNs = 0, oracleNs = 0, engineUse = 0, oracleUse = 0, comparedUse = 0;
    int cases = 0, oracleCases = 0, mismatches = 0, engineAbove = 0;
};

void report(const char* name, const Tally& t)
{
    std::printf("%s: %d cases\n", name, t.cases);
    std::printf("  engine:    %10.2f us per case, mean utilisation %.3f %%\n", t.engineNs / t.cases / 1e3,
                t.engineUse / t.cases);
    if (t.oracleCases) {
        std::printf("  search:    %10.2f us per case over %d cases, mean utilisation %.3f %% (engine %.3f %% there)\n",
                    t.oracleNs / t.oracleCases / 1e3, t.oracleCases, t.oracleUse / t.oracleCases,
                    t.comparedUse / t.oracleCases);
        std::printf("  same count in %d of %d compared cases; speed-up %.0fx\n", t.oracleCases - t.mismatches,
                    t.oracleCases, (t.oracleNs / t.oracleCases) / (t.engineNs / t.cases));
    }
}

void compare(Tally& t, int x, int y, int a, int b, int engineCount)
{
    QElapsedTimer timer;
    timer.start();
    const GuillotineOracle oracle(x, y, a, b);
    const int best = oracle.count(x, y);
    t.oracleNs += double(timer.nsecsElapsed());
    t.oracleUse += 100.0 * best * a * b / (double(x) * y);
    t.comparedUse += 100.0 * engineCount * a * b / (double(x) * y);
    ++t.oracleCases;
    if (best != engineCount) {
        ++t.mismatches;
        std::printf("  differs: sheet %dx%d part %dx%d engine %d search %d\n", x, y, a, b, engineCount, best);
    }
}

int engine(Tally& t, double x, double y, double a, double b)
{
    QElapsedTimer timer;
    timer.start();
    const int n = engineCount(x, y, a, b, true);
    t.engineNs += double(timer.nsecsElapsed());
    t.engineUse += 100.0 * n * a * b / (x * y);
    ++t.cases;
    return n;
}

}   // namespace

int main(int argc, char** argv)
{
    {
        Tally t;
        for (int x = 21; x <= 40; x += 4)
            for (int y = 21; y <= 40; y += 1)
                for (int a = 2; a <= 21; ++a)
                    for (int b = 2; b <= 21; b += 4) {
                        const int n = engine(t, x, y, a, b);
                        compare(t, x, y, a, b, n);
                    }
        report("small integer grid", t);
    }
    {
        Tally t;
        int k = 0;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                for (int p = 0; p < 10; ++p)
                    for (int q = 0; q < 10; ++q, ++k) {
                        const int x = 500 + 77 * i, y = 400 + 77 * j;
                        const int a = 50 + 38 * p, b = 40 + 38 * q;
                        const int n = engine(t, x, y, a, b);
                        if (k % 500 == 0)
                            compare(t, x, y, a, b, n);
                    }
        report("press-sheet grid (mm)", t);
    }
    {
        QElapsedTimer timer;
        double engineNs = 0, twoBlockNs = 0, engineUse = 0, twoBlockUse = 0;
        int cases = 0, below = 0, raised = 0, above = 0;
        for (int x = 300; x <= 1200; x += 100)
            for (int y = 250; y <= 1100; y += 85)
                for (int a = 5; a <= 47; a += 6)
                    for (int b = 4; b <= a; b += 5) {
                        timer.start();
                        const int n = engineCount(x, y, a, b, true);
                        engineNs += double(timer.nsecsElapsed());
                        timer.start();
                        const int two = bestTwoBlockCount(x, y, a, b);
                        twoBlockNs += double(timer.nsecsElapsed());
                        engineUse += 100.0 * n * a * b / (double(x) * y);
                        twoBlockUse += 100.0 * two * a * b / (double(x) * y);
                        below += n < two;
                        above += n > two;
                        raised += engineCount(x - 3, y, a, b, true) > n || engineCount(x, y - 3, a, b, true) > n;
                        ++cases;
                    }
        std::printf("small parts on press sheets: %d cases\n", cases);
        std::printf("  engine:     %10.2f us per case, mean utilisation %.3f %%\n", engineNs / cases / 1e3,
                    engineUse / cases);
        std::printf("  two blocks: %10.2f us per case, mean utilisation %.3f %%\n", twoBlockNs / cases / 1e3,
                    twoBlockUse / cases);
        std::printf("  engine above two blocks in %d cases, below in %d; 3 mm less sheet held more in %d\n", above,
                    below, raised);
    }
    if (argc > 1 && std::strcmp(argv[1], "full") == 0) {
        Tally t;
        for (int a = 1; a <= 40; ++a)
            for (int b = a; b <= 40; ++b) {
                QElapsedTimer timer;
                timer.start();
                const GuillotineOracle oracle(40, 40, a, b);
                t.oracleNs += double(timer.nsecsElapsed());
                for (int x = 1; x <= 40; ++x)
                    for (int y = 1; y <= 40; ++y) {
                        const int n = engine(t, x, y, a, b);
                        if (n != oracle.count(x, y))
                            ++t.mismatches;
                        ++t.oracleCases;
                    }
            }
        std::printf("full sweep up to 40 x 40: %d cases, %d differ; engine %.2f us per case\n", t.cases, t.mismatches,
                    t.engineNs / t.cases / 1e3);
    }
    return 0;
}
