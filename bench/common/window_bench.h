#pragma once

// The start of a benchmark that shows windows: the offscreen platform unless the environment
// names one (before the application is made), the application, and the program folder that
// holds the account-set template; and the counts its command line gives.
//
//   int main(int argc, char** argv)
//   {
//       bench::WindowBenchApplication app(argc, argv);
//       const int rows = bench::countArgument(argc, argv, 1, 100000);
//       const int runs = bench::runsArgument(argc, argv, 2, 5);
//       ...
//   }
//
// Header-only: a bench links Qt6::Widgets itself.

#include "tests/support/bench_setup.h"

#include <QApplication>

#include <algorithm>
#include <cstdlib>

namespace qorv::bench {

namespace detail {
// Chooses the platform while the application is not made yet: a base before QApplication.
struct DefaultPlatform
{
    DefaultPlatform() { test::defaultPlatform(); }
};
}   // namespace detail

class WindowBenchApplication : private detail::DefaultPlatform, public QApplication
{
public:
    WindowBenchApplication(int& argc, char** argv) : QApplication(argc, argv) { test::defaultProgramDir(*this); }
};

// The whole number of argument `index`, `fallback` when the command line has none there.
inline int countArgument(int argc, char** argv, int index, int fallback)
{
    return argc > index ? std::atoi(argv[index]) : fallback;
}

// The number of runs in argument `index`, at least one; `fallback` when the command line has none.
inline int runsArgument(int argc, char** argv, int index, int fallback)
{
    return argc > index ? std::max(1, std::atoi(argv[index])) : fallback;
}

}   // namespace qorv::bench
