// Document numbers per second with several workstations numbering at once: 8 processes take
// 1,000 numbers each of one bill code, every number in a transaction of its own, on SQLite and,
// when the environment names the test server (QORV_TEST_PG_HOST/PORT/USER/PASSWORD, or
// QORV_TEST_ENGINE=postgresql), on PostgreSQL; then every number is checked to be handed out
// once and the serials to run without a gap. The account set is restored from the template of
// the program folder (QORV_PROGRAM_DIR, else ../bin beside this program).
// Optional arguments: processes (8), numbers per process (1000).
#include "bench/common/workers.h"
#include "common/documents/numbering/numbering.h"
#include "platform/db/connection.h"
#include "platform/db/retry.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace qorv;

namespace {

const QString billCode = QStringLiteral("1201");   // the template's rule: prefix CR, eight digits

// One workstation: "--worker <database> <count>" takes `count` numbers and prints them, one a
// line, and last the milliseconds its numbering took.
int worker(const QStringList& args)
{
    Connection c = bench::openWorkerConnection(args.at(0));
    QTextStream out(stdout);
    QElapsedTimer t;
    t.start();
    const int count = args.at(1).toInt();
    QStringList numbers;
    numbers.reserve(count);
    int retries = 0;
    for (int i = 0; i < count; ++i) {
        int tries = 0;
        numbers << withRetry(c, [&] {
            ++tries;
            Transaction tx(c);
            const QString number = NextBillNumber(c, billCode, true, 0, 0, QString());
            tx.commit();
            return number;
        });
        retries += tries - 1;
    }
    const qint64 ms = t.elapsed();
    for (const QString& n : std::as_const(numbers))
        out << n << '\n';
    out << "ms " << ms << " retries " << retries << '\n';
    return 0;
}

struct Result
{
    double perSecond = 0;
    bool ok = false;
};

Result run(const char* engine, int processes, int each)
{
    test::useEngine(engine);
    test::Installation inst;
    inst.createSystemDatabase();
    const QString db = inst.createAccountSet(QStringLiteral("BENCHNUM"));
    std::printf("engine: %s, %d processes x %d numbers\n", engine, processes, each);

    QElapsedTimer wall;
    wall.start();
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < processes; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QCoreApplication::applicationFilePath(), {"--worker", db, QString::number(each)});
        workers.push_back(std::move(p));
    }
    QStringList numbers;
    qint64 slowest = 0;
    int retries = 0;
    bool failed = false;
    for (auto& p : workers) {
        if (!p->waitForFinished(-1) || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            std::printf("  a worker failed: %s\n", p->readAllStandardError().constData());
            failed = true;
            continue;
        }
        for (const QByteArray& raw : p->readAllStandardOutput().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(QLatin1String("ms "))) {
                const QStringList parts = line.split(QLatin1Char(' '));
                slowest = std::max(slowest, parts.value(1).toLongLong());
                retries += parts.value(3).toInt();
            } else if (!line.isEmpty()) {
                numbers << line;
            }
        }
    }
    const qint64 wallMs = wall.elapsed();

    // Every number once, serials 1 .. n without a gap.
    std::sort(numbers.begin(), numbers.end());
    const int expected = processes * each;
    const bool distinct = std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end();
    bool noGap = numbers.size() == expected;
    for (int i = 0; noGap && i < numbers.size(); ++i)
        noGap = numbers.at(i) == QStringLiteral("CR%1").arg(i + 1, 8, 10, QLatin1Char('0'));
    Result r;
    r.perSecond = slowest > 0 ? expected * 1000.0 / double(slowest) : 0;
    r.ok = !failed && distinct && noGap;
    std::printf("  numbers taken            %8d (expected %d)\n", int(numbers.size()), expected);
    std::printf("  all distinct             %8s\n", distinct ? "yes" : "NO");
    std::printf("  serials 1..%d, no gap %5s\n", expected, noGap ? "yes" : "NO");
    std::printf("  transactions run again   %8d\n", retries);
    std::printf("  numbering time           %8.3f s (slowest process), %.3f s with process start\n",
                double(slowest) / 1000.0, double(wallMs) / 1000.0);
    std::printf("  numbers per second       %8.0f\n", r.perSecond);
    return r;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    test::defaultProgramDir(app);
    const int processes = argc > 1 ? std::atoi(argv[1]) : 8;
    const int each = argc > 2 ? std::atoi(argv[2]) : 1000;
    const bool pg = test::postgresAskedFor();
    try {
        const Result sqlite = run("sqlite", processes, each);
        Result postgres;
        if (pg)
            postgres = run("postgresql", processes, each);
        std::printf("\nnumbers per second, %d processes at once\n", processes);
        std::printf("  %-12s %10.0f  %s\n", "sqlite", sqlite.perSecond,
                    sqlite.ok ? "all distinct, no gap" : "CHECK FAILED");
        if (pg)
            std::printf("  %-12s %10.0f  %s\n", "postgresql", postgres.perSecond,
                        postgres.ok ? "all distinct, no gap" : "CHECK FAILED");
        return sqlite.ok && (!pg || postgres.ok) ? 0 : 1;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
