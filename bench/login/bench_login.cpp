// What the suite's own login costs a program: the shell opens a connection with it five
// times before its login window shows and three times after OK, each opening checking the
// login against the server. Prints, on SQLite, eight such openings of an account set
// beside eight bare openings of the same database file (which check nothing), and the
// ratio; on PostgreSQL (when the environment names the test server, as for the tests) the
// suite's openings alone, the server checking the login. The first opening of a process is
// printed apart: it pays the slow hash of the login once.
#include "platform/db/connection.h"
#include "platform/db/sqlite_master.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"
#include "tests/support/test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

using namespace qorv;

namespace {

constexpr int kOpenings = 8;

double millisecondsOf(const std::function<void()> &body)
{
    QElapsedTimer t;
    t.start();
    body();
    return double(t.nsecsElapsed()) / 1e6;
}

void run(const char *engine)
{
    test::useEngine(engine);
    test::Installation inst;
    inst.createSystemDatabase();
    const QString db = inst.createAccountSet(QStringLiteral("DBBENCH"));
    const double first = millisecondsOf([&] { inst.openAsSuite(db); });
    const double suite = millisecondsOf([&] {
        for (int i = 0; i < kOpenings; ++i)
            inst.openAsSuite(db);
    });
    std::printf("%-10s first opening %7.1f ms, then %d openings %7.1f ms", engine, first, kOpenings, suite);
    if (!inst.isPostgres()) {
        const QString file = SqliteMaster(inst.settings()).databaseFile(db);
        const double bare = millisecondsOf([&] {
            for (int i = 0; i < kOpenings; ++i)
                Connection::openSqliteFile(file, false);
        });
        std::printf(", bare %7.1f ms, ratio %5.2fx", bare, bare > 0 ? suite / bare : 0.0);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        run("sqlite");
        if (test::testOnPostgres() || qEnvironmentVariableIsSet("QORV_TEST_PG_PORT"))
            run("postgresql");
        return 0;
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
