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

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QVector>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

// Starts a copy of this program for each list of arguments, all at once, runs
// `whileRunning` (when given) once they have started, then waits up to `ms` for
// each to end, in order. False, with the running test failed, unless every copy
// starts and ends normally with exit code 0 (its standard error is the
// message). `outputs` gets the standard output of each, in the order of
// `arguments`.
inline bool runWorkers(const QList<QStringList> &arguments, int ms, QList<QByteArray> &outputs,
                       const std::function<void()> &whileRunning = {})
{
    std::vector<std::unique_ptr<QProcess>> workers;
    for (const QStringList &args : arguments) {
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationFilePath(), args);
        if (!QTest::qVerify(p->waitForStarted(), "p->waitForStarted()", "", __FILE__, __LINE__))
            return false;
        workers.push_back(std::move(p));
    }
    if (whileRunning) {
        whileRunning();
        if (QTest::currentTestFailed())
            return false;
    }
    outputs.clear();
    for (auto &p : workers) {
        if (!QTest::qVerify(p->waitForFinished(ms), "p->waitForFinished(ms)", "", __FILE__, __LINE__))
            return false;
        if (!QTest::qVerify(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                            "p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0",
                            p->readAllStandardError().constData(), __FILE__, __LINE__))
            return false;
        outputs << p->readAllStandardOutput();
    }
    return true;
}

// The counts the workers printed, one line of `fields` whole numbers each, summed field by
// field; empty, with the running test failed, when a worker printed another number of them.
inline QVector<int> summedCounts(const QList<QByteArray> &outputs, int fields)
{
    QVector<int> sums(fields, 0);
    for (const QByteArray &output : outputs) {
        const QList<QByteArray> counts = output.trimmed().split(' ');
        if (!QTest::qVerify(counts.size() == fields, "counts.size() == fields", output.constData(), __FILE__, __LINE__))
            return {};
        for (int i = 0; i < fields; ++i)
            sums[i] += counts.at(i).toInt();
    }
    return sums;
}

// Every line the workers printed, trimmed, in the order of the workers; blank lines left out.
inline QStringList printedLines(const QList<QByteArray> &outputs)
{
    QStringList lines;
    for (const QByteArray &output : outputs)
        for (const QByteArray &line : output.split('\n'))
            if (!line.trimmed().isEmpty())
                lines << QString::fromUtf8(line.trimmed());
    return lines;
}

// Workstations racing to save: starts a copy of this program for each list of
// arguments, gives their windows 1.5 s to open and be filled in, then writes
// the file `go` they wait for, so that they save at once. `outcomes` gets the
// trimmed standard output of each, in the order of `arguments`. False, with the
// running test failed, as runWorkers.
inline bool raceWorkers(const QList<QStringList> &arguments, const QString &go, QStringList &outcomes)
{
    QList<QByteArray> outputs;
    const bool ran = runWorkers(arguments, 120000, outputs, [&] {
        QTest::qWait(1500);
        QFile goFile(go);
        QVERIFY(goFile.open(QIODevice::WriteOnly));
        goFile.close();
    });
    outcomes.clear();
    for (const QByteArray &output : outputs)
        outcomes << QString::fromUtf8(output).trimmed();
    return ran;
}

// Kill tests. The worker, once it holds what the test kills it in (an open transaction, a lock):
// says so on its standard output and waits to be killed.
inline void holdUntilKilled()
{
    std::printf("holding\n");
    std::fflush(stdout);
    QThread::sleep(120);
}

// The test: starts a copy of this program with `arguments`, waits until it holds, and kills it
// (SIGKILL). False, with the running test failed, unless it started, held and died by the kill.
inline bool killWhenHolding(const QStringList &arguments)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), arguments);
    if (!QTest::qVerify(p.waitForStarted(), "p.waitForStarted()", "", __FILE__, __LINE__))
        return false;
    while (!p.readAllStandardOutput().contains("holding"))
        if (!QTest::qVerify(p.waitForReadyRead(60000), "p.waitForReadyRead(60000)",
                            p.readAllStandardError().constData(), __FILE__, __LINE__))
            return false;
    p.kill();
    return QTest::qVerify(p.waitForFinished(60000), "p.waitForFinished(60000)", "", __FILE__, __LINE__)
        && QTest::qVerify(p.exitStatus() == QProcess::CrashExit, "p.exitStatus() == QProcess::CrashExit", "",
                          __FILE__, __LINE__);
}

} // namespace qorv::test
