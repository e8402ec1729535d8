// Multi-process tests start copies of their own program as workers
// ("<program> --worker <arguments>"): the copy runs the worker routine with the
// arguments instead of the tests, and its exit code tells the parent how it went.
//
//   int main(int argc, char** argv)
//   {
//       QCoreApplication app(argc, argv);
//       if (const auto code = test::runAsWorker(app, worker))
//           return *code;
//       ...
//   }
#pragma once

#include "platform/db/db_error.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>

namespace qorv::test {

inline constexpr char kWorkerFlag[] = "--worker";

// The worker's exit code when this process was started as a worker (its first argument is
// `flag`), else nothing. A database error the worker throws is printed and ends it with 1.
inline std::optional<int> runAsWorker(const QCoreApplication &app, const char *flag,
                                      const std::function<int(const QStringList &)> &worker)
{
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.at(1) != QLatin1String(flag))
        return std::nullopt;
    try {
        return worker(args.mid(2));
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

inline std::optional<int> runAsWorker(const QCoreApplication &app,
                                      const std::function<int(const QStringList &)> &worker)
{
    return runAsWorker(app, kWorkerFlag, worker);
}

} // namespace qorv::test
