#pragma once

// The timing helpers of the database benchmarks: a body's time, the best of three runs of two
// bodies taking turns, the time a bench's filling of its account set took said on its line, and
// the process's resident memory.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <cstdio>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace qorv::bench {

// The time `body` takes, in milliseconds.
inline double timed(const std::function<void()>& body)
{
    QElapsedTimer t;
    t.start();
    body();
    return t.nsecsElapsed() / 1e6;
}

// The best of three runs of each of `suite` and `bare`, the two taking turns, so that a slower
// spell of the machine falls on both alike; `before` (when given) runs untimed before each run.
template <typename Suite, typename Bare>
std::pair<double, double> bestOfThreeInTurns(Suite&& suite, Bare&& bare, const std::function<void()>& before = {})
{
    double s = std::numeric_limits<double>::max(), b = s;
    for (int round = 0; round < 3; ++round) {
        if (before)
            before();
        s = std::min(s, timed(suite));
        if (before)
            before();
        b = std::min(b, timed(bare));
    }
    return {s, b};
}

// The median of `values` (the mean of the two middle ones when their number is even), 0 when
// there are none.
inline double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// Runs `fill` and prints the time it took: "engine: <engine>, <what> written in <seconds> s".
template <typename Fill> void timedFill(const char* engine, const QString& what, Fill&& fill)
{
    const double filling = timed(fill);
    std::printf("engine: %s, %s written in %.1f s\n", engine, qPrintable(what), filling / 1000.0);
}

// Resident memory of the process in MB (Linux), -1 when unknown.
inline double residentMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

}   // namespace qorv::bench
