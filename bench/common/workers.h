#pragma once

// Benchmarks with several workstations at once: the parent starts copies of its own program as
// workers, each connects, says "ready" and waits for a line on its input, so that all of them
// begin together; each ends by printing when it began and ended, the processor time it used on
// the client's side and, when it kept them, how long each of its documents took.
//
//   Parent:  bench::WorkerRun r = bench::runWorkers({"--suite", db}, processes, total);
//   Worker:  bench::waitForStart(); const qint64 began = bench::nowUs(), cpu = bench::cpuUs();
//            ... for each document: latencies.push_back(...) ...
//            bench::printSpan(began, cpu, latencies);
//
// A worker is started as "<program> <leading arguments...> <first document> <count>".

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/install_settings.h"
#include "platform/db/retry.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace qorv::bench {

// The machine's monotonic clock in microseconds, the same for every process.
inline qint64 nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The processor time this process used so far (user and system), in microseconds.
inline qint64 cpuUs()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return qint64(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

// The processor time process `pid` of this machine used so far (a server's backend), in
// microseconds, as its scheduler counts it; -1 where the process cannot be read.
inline qint64 processCpuUs(qint64 pid)
{
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/schedstat";
    FILE* f = std::fopen(path.constData(), "r");
    if (!f)
        return -1;
    long long ns = 0;
    const bool read = std::fscanf(f, "%lld", &ns) == 1;
    std::fclose(f);
    return read ? ns / 1000 : -1;
}

// What a worker prints at its end: when it began and ended, the processor time it took on the
// client's side, then the microseconds each of its documents took (when it kept them).
inline void printSpan(qint64 began, qint64 cpuBefore, const std::vector<qint64>& latenciesUs = {})
{
    std::printf("us %lld %lld %lld", static_cast<long long>(began), static_cast<long long>(nowUs()),
                static_cast<long long>(cpuUs() - cpuBefore));
    for (const qint64 l : latenciesUs)
        std::printf(" %lld", static_cast<long long>(l));
    std::printf("\n");
}

// A worker's connection to `db` of the installation its parent made, as the suite's login: the
// settings the parent's environment names, the server on this machine.
inline Connection openWorkerConnection(const QString& db)
{
    const InstallSettings settings = InstallSettings::current();
    return Connection::open(ConnectionText::build(QStringLiteral("127.0.0.1"), db), InstallSettings::suiteUser(),
                            settings.suitePassword, settings);
}

// A worker connects, says so and starts when the parent writes a line.
inline void waitForStart()
{
    std::printf("ready\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        std::exit(4);
}

// What a run of workers measured: documents per second from the first worker's start to the
// last one's end (SQLite's lock may let one process run all of its work before the others get
// in), the client's processor time a document in microseconds, and every document's time.
struct WorkerRun
{
    double perSecond = -1;
    double cpuUsPerAudit = 0;
    std::vector<qint64> latenciesUs;

    // The given share (0.99: the 99th percentile) of the documents' times, in milliseconds.
    double percentileMs(double share) const
    {
        if (latenciesUs.empty())
            return 0;
        std::vector<qint64> sorted = latenciesUs;
        std::sort(sorted.begin(), sorted.end());
        const auto at = std::min(sorted.size() - 1, static_cast<size_t>(share * double(sorted.size())));
        return sorted[at] / 1000.0;
    }
};

// Runs `processes` workers over documents 1 to `total` (each its even share), started
// together; a failed worker's error output is printed and the run's perSecond is -1. With
// QORV_BENCH_WORKER_WRAP set (a command and its arguments, split at blanks: "valgrind
// --tool=callgrind ..."), each worker runs under that command, so that a profiler sees one
// side's worker as it works beside the others; it is then given ten minutes to start.
inline WorkerRun runWorkers(const QStringList& leading, int processes, int total, qint64 firstDocument = 1)
{
    const int each = total / processes;
    const QStringList wrap = qEnvironmentVariable("QORV_BENCH_WORKER_WRAP").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < processes; ++i) {
        auto p = std::make_unique<QProcess>();
        const QStringList args = QStringList(leading)
            << QString::number(firstDocument + i * each) << QString::number(each);
        if (wrap.isEmpty())
            p->start(QCoreApplication::applicationFilePath(), args);
        else
            p->start(wrap.first(), wrap.mid(1) << QCoreApplication::applicationFilePath() << args);
        workers.push_back(std::move(p));
    }
    const auto failed = [](QProcess& p) {
        std::printf("  a worker failed: %s\n", p.readAllStandardError().constData());
        return WorkerRun {};
    };
    for (auto& p : workers)
        while (!p->canReadLine())
            if (!p->waitForReadyRead(wrap.isEmpty() ? 60000 : 600000))
                return failed(*p);
    // Written out at once: QProcess sends only while its own waitFor... runs.
    for (auto& p : workers) {
        p->readLine();
        p->write("go\n");
        p->closeWriteChannel();
        p->waitForBytesWritten(10000);
    }
    WorkerRun run;
    qint64 began = std::numeric_limits<qint64>::max(), ended = 0, cpu = 0;
    for (auto& p : workers) {
        if (!p->waitForFinished(-1) || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            return failed(*p);
        const QStringList out =
            QString::fromUtf8(p->readAllStandardOutput()).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        began = std::min(began, out.value(1).toLongLong());
        ended = std::max(ended, out.value(2).toLongLong());
        cpu += out.value(3).toLongLong();
        for (int i = 4; i < out.size(); ++i)
            run.latenciesUs.push_back(out.at(i).toLongLong());
    }
    const int documents = processes * each;
    run.perSecond = ended > began ? documents * 1e6 / double(ended - began) : 0;
    run.cpuUsPerAudit = double(cpu) / documents;
    return run;
}

// A failed bare statement as the suite's layer names it: DbError takes the engine's code, so
// withRetry runs the transaction again for the same failures as it does for the suite.
inline DbError failure(const QSqlQuery& q)
{
    return DbError(DbError::Other, q.lastError().text(), q.lastError().nativeErrorCode());
}

inline void mustExec(QSqlQuery& q)
{
    if (!q.exec())
        throw failure(q);
}

// Binds `values` to the statement's first places, in order, and runs it; places after them keep
// what was bound before. No list is built, so a bare loop pays nothing for writing it this way.
template <typename... Values> void execBound(QSqlQuery& q, const Values&... values)
{
    int place = 0;
    (q.bindValue(place++, values), ...);
    mustExec(q);
}

// The same with the values in a list, for statements whose places are counted at run time.
inline void execBoundList(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    mustExec(q);
}

// Runs `body` in a write transaction under withRetry with `policy`. The transaction is begun
// and committed by the connection, as the suite's are: SQLite takes the write lock at its begin
// (BEGIN IMMEDIATE) and waits for it the same way.
template <typename Body> void bareTransaction(Connection& c, const RetryPolicy& policy, Body&& body)
{
    withRetry(
        c,
        [&] {
            c.begin(TransactionMode::Write);
            try {
                body();
                c.commit();
            } catch (const DbError&) {
                c.rollback();
                throw;
            }
        },
        policy);
}

}   // namespace qorv::bench
