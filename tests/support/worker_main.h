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
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qorv::test {

inline constexpr char kWorkerFlag[] = "--worker";

// The worker's exit code when this process was started as a worker (its first argument is
// `flag`), else nothing. A database error the worker throws is printed and ends it with 1.
inline std::optional<int> runAsWorker(const QCoreApplication& app, const char* flag,
                                      const std::function<int(const QStringList&)>& worker)
{
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.at(1) != QLatin1String(flag))
        return std::nullopt;
    try {
        return worker(args.mid(2));
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

inline std::optional<int> runAsWorker(const QCoreApplication& app, const std::function<int(const QStringList&)>& worker)
{
    return runAsWorker(app, kWorkerFlag, worker);
}

// Starts a copy of this program for each list of arguments, all at once, runs
// `whileRunning` (when given) once they have started, then waits up to `ms` for
// each to end, in order. False, with the running test failed, unless every copy
// starts and ends normally with exit code 0 (its standard error is the
// message). `outputs` gets the standard output of each, in the order of
// `arguments`.
inline bool runWorkers(const QList<QStringList>& arguments, int ms, QList<QByteArray>& outputs,
                       const std::function<void()>& whileRunning = {})
{
    std::vector<std::unique_ptr<QProcess>> workers;
    for (const QStringList& args : arguments) {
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
    for (auto& p : workers) {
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
inline QVector<int> summedCounts(const QList<QByteArray>& outputs, int fields)
{
    QVector<int> sums(fields, 0);
    for (const QByteArray& output : outputs) {
        const QList<QByteArray> counts = output.trimmed().split(' ');
        if (!QTest::qVerify(counts.size() == fields, "counts.size() == fields", output.constData(), __FILE__, __LINE__))
            return {};
        for (int i = 0; i < fields; ++i)
            sums[i] += counts.at(i).toInt();
    }
    return sums;
}

// Every line the workers printed, trimmed, in the order of the workers; blank lines left out.
inline QStringList printedLines(const QList<QByteArray>& outputs)
{
    QStringList lines;
    for (const QByteArray& output : outputs)
        for (const QByteArray& line : output.split('\n'))
            if (!line.trimmed().isEmpty())
                lines << QString::fromUtf8(line.trimmed());
    return lines;
}

// The start line of a race. A worker calls waitForGo once it is ready to race
// (its connection open, its document or window filled in): it leaves a mark
// beside the file `go`, then waits, looking every `pollMicroseconds`, until
// `go` is there. The test writes `go` once every worker has left its mark
// (waitUntilReady), so that the workers start at once however slowly a busy
// machine starts them.
inline QString readyMarkFilter(const QString& go) { return QFileInfo(go).fileName() + QStringLiteral(".ready.*"); }

inline void waitForGo(const QString& go, unsigned long pollMicroseconds = 5000)
{
    const QString mark = go + QStringLiteral(".ready.") + QString::number(QCoreApplication::applicationPid());
    QFile markFile(mark);
    (void)markFile.open(QIODevice::WriteOnly);
    markFile.close();
    while (!QFile::exists(go))
        QThread::usleep(pollMicroseconds);
    QFile::remove(mark);
}

// The rounds of a race between workstations: a tenth of `full` (at least three) by default,
// which meets the race every run and keeps the suite quick, and `full` where the environment
// sets QORV_RACE_ROUNDS=full (CI does), to give a rare interleaving its chances.
inline int raceRounds(int full)
{
    if (qEnvironmentVariable("QORV_RACE_ROUNDS").trimmed() == QLatin1String("full"))
        return full;
    return std::max(3, full / 10);
}

// The workstations of a race beyond its usual counts: the number QORV_RACE_PROCESSES sets where
// it is more than `above` (QORV_RACE_PROCESSES=32, as far as the machine has the room), else 0.
// A race's table takes it as one more row.
inline int moreRaceProcesses(int above)
{
    const int more = qEnvironmentVariableIntValue("QORV_RACE_PROCESSES");
    return more > above ? more : 0;
}

// Removes the marks workers of an earlier race left beside `go`.
inline void clearReadyMarks(const QString& go)
{
    QDir folder = QFileInfo(go).absoluteDir();
    for (const QString& mark : folder.entryList({readyMarkFilter(go)}, QDir::Files))
        folder.remove(mark);
}

// Waits until `count` workers have left their mark beside `go`. False, with
// the running test failed, when they have not after `ms`.
inline bool waitUntilReady(const QString& go, int count, int ms = 120000)
{
    const QDir folder = QFileInfo(go).absoluteDir();
    QDeadlineTimer deadline(ms);
    int ready = 0;
    while ((ready = int(folder.entryList({readyMarkFilter(go)}, QDir::Files).size())) < count && !deadline.hasExpired())
        QTest::qWait(5);
    return QTest::qVerify(ready >= count, "ready >= count", "the workers did not all reach the start", __FILE__,
                          __LINE__);
}

// Workstations racing to save: starts a copy of this program for each list of
// arguments (each waits at the start line of `go`, waitForGo), writes the file
// `go` once all of them are ready, so that they save at once. `outcomes` gets
// the trimmed standard output of each, in the order of `arguments`. False,
// with the running test failed, as runWorkers.
inline bool raceWorkers(const QList<QStringList>& arguments, const QString& go, QStringList& outcomes)
{
    clearReadyMarks(go);
    QList<QByteArray> outputs;
    const bool ran = runWorkers(arguments, 120000, outputs, [&] {
        if (!waitUntilReady(go, int(arguments.size())))
            return;
        QFile goFile(go);
        QVERIFY(goFile.open(QIODevice::WriteOnly));
        goFile.close();
    });
    outcomes.clear();
    for (const QByteArray& output : outputs)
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
inline bool killWhenHolding(const QStringList& arguments)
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
        && QTest::qVerify(p.exitStatus() == QProcess::CrashExit, "p.exitStatus() == QProcess::CrashExit", "", __FILE__,
                          __LINE__);
}

// Races with workstations killed at random moments. The worker says "racing" on its standard
// output once its loop starts and "round" after each round (sayRacing(), sayRound()), then
// prints what it has to report.
inline void sayRacing()
{
    std::printf("racing\n");
    std::fflush(stdout);
}
inline void sayRound()
{
    std::printf("round\n");
    std::fflush(stdout);
}

// The test: starts a copy of this program for each list of arguments, all at once. Worker i is
// killed (SIGKILL) once the test has read `killAfter[i]` of its rounds (negative: never), which
// lands the kill wherever the worker is by then: between two transactions, inside one, waiting
// for a lock or in the commit; it is then started again with `restarted(i)`, not to be killed
// again. Waits up to `ms` for all of them to end. `outputs` gets what the last copy of each
// printed besides "racing" and "round", in the order of `arguments`; `kills` how many copies
// died by a kill. False, with the running test failed, unless every copy that was not killed
// ended normally with exit code 0 (its standard error is the message).
inline bool runWorkersKilling(const QList<QStringList>& arguments, const QVector<int>& killAfter,
                              const std::function<QStringList(int)>& restarted, int ms, QList<QByteArray>& outputs,
                              int& kills)
{
    struct Copy
    {
        std::unique_ptr<QProcess> process;
        QByteArray output;
        int rounds = 0;
        bool racing = false;
        int killAfter = -1;
    };
    const auto start = [](const QStringList& args) {
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationFilePath(), args);
        return p;
    };
    std::vector<Copy> copies;
    for (int i = 0; i < arguments.size(); ++i) {
        Copy c;
        c.process = start(arguments.at(i));
        c.killAfter = killAfter.value(i, -1);
        copies.push_back(std::move(c));
    }
    for (Copy& c : copies)
        if (!QTest::qVerify(c.process->waitForStarted(), "waitForStarted()", "", __FILE__, __LINE__))
            return false;
    kills = 0;
    QDeadlineTimer deadline(ms);
    for (;;) {
        bool running = false;
        for (int i = 0; i < int(copies.size()); ++i) {
            Copy& c = copies[size_t(i)];
            c.output += c.process->readAllStandardOutput();
            c.racing = c.racing || c.output.contains("racing\n");
            c.rounds = int(c.output.count("round\n"));
            if (c.killAfter >= 0 && c.racing && c.rounds >= c.killAfter && c.process->state() != QProcess::NotRunning) {
                c.process->kill();
                if (!QTest::qVerify(c.process->waitForFinished(60000), "waitForFinished(60000)", "", __FILE__,
                                    __LINE__))
                    return false;
                c.killAfter = -1;
                if (c.process->exitStatus() == QProcess::CrashExit) {   // else it had ended by itself
                    ++kills;
                    c.process = start(restarted(i));
                    c.output.clear();
                    c.rounds = 0;
                    c.racing = false;
                    if (!QTest::qVerify(c.process->waitForStarted(), "waitForStarted()", "", __FILE__, __LINE__))
                        return false;
                }
            }
            running = running || c.process->state() != QProcess::NotRunning;
        }
        if (!running)
            break;
        if (deadline.hasExpired()) {
            for (Copy& c : copies)
                c.process->kill();
            for (Copy& c : copies)
                c.process->waitForFinished(60000);
            return QTest::qVerify(false, "deadline", "the workers did not end: a hang", __FILE__, __LINE__);
        }
        QTest::qWait(1);
    }
    outputs.clear();
    for (Copy& c : copies) {
        c.output += c.process->readAllStandardOutput();
        if (!QTest::qVerify(c.process->exitStatus() == QProcess::NormalExit && c.process->exitCode() == 0,
                            "exitStatus() == QProcess::NormalExit && exitCode() == 0",
                            c.process->readAllStandardError().constData(), __FILE__, __LINE__))
            return false;
        QByteArray said;
        for (const QByteArray& line : c.output.split('\n'))
            if (line != "racing" && line != "round" && !line.isEmpty())
                said += line + '\n';
        outputs << said;
    }
    return true;
}

}   // namespace qorv::test
