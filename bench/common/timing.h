#pragma once

// The timing helpers of the database benchmarks: a body's time, the best of three runs, and
// the process's resident memory.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <functional>
#include <limits>

namespace qorv::bench {

// The time `body` takes, in milliseconds.
inline double timed(const std::function<void()>& body)
{
    QElapsedTimer t;
    t.start();
    body();
    return t.nsecsElapsed() / 1e6;
}

template <typename Body> double bestOfThree(Body&& body)
{
    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < 3; ++round)
        best = std::min(best, timed(body));
    return best;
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
